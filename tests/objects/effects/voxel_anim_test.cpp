// Bouncing bodies and voxel debris on the battle world: how a body turns off
// flat and sloped ground and a bridge deck and comes to rest, how meteors
// arrive, how pieces end (splash, expiry, spawning within the list's cap),
// whom a bounce hurts, when trailers appear, the start-motion draws of
// hostile type values, a flying piece through a save, bouncing
// animations, and the debris of barrels and dead vehicles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/random.h"
#include "graphics/voxel/slope_matrices.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/effects/anim.h"
#include "objects/effects/bounce.h"
#include "objects/effects/combat_rows.h"
#include "objects/effects/voxel_anim.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t COL = 10, ROW = 10;

struct Hit {
    const void* Target;
    int32_t Damage;
};
std::vector<Hit> Hits;

class Target : public TestFoot {
public:
    using TestFoot::TestFoot;
    DamageResultType Take_Damage(int32_t& damage, int32_t, WarheadTypeClass*, TechnoClass*, bool, bool) override
    {
        Hits.push_back({this, damage});
        return RESULT_LIGHT;
    }
};

class VoxelAnims : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Clear_Buildings();
        Chunk = World.Type<VoxelAnimTypeClass>("Chunk");
        Meteor = World.Type<VoxelAnimTypeClass>("Meteor");
        ASSERT_TRUE(Chunk && Meteor);
        Hits.clear();
        Cell = &World.Cell(COL, ROW);
        SavedSlope = Cell->SlopeType;
        SavedLand = Cell->LandType;
        SavedFlags2 = Cell->Flags2;
        Cell->SlopeType = 0;
        Cell->LandType = LAND_CLEAR;
        Cell->Flags2 &= ~CELL2_BRIDGE_DECK;
        Ground = TheMap.Get_Height_At(Cell->Center_Coord());
    }
    void TearDown() override
    {
        VoxelAnimClass::Delete_All();
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        for (auto& target : Targets) {
            if (CellClass* cell = target->Get_Cell_Ptr()) {
                cell->Remove_Object(target.get(), false);
            }
            target->Remove_From_Map();
        }
        Targets.clear();
        // A load makes the cells anew.
        Cell = &World.Cell(COL, ROW);
        Cell->SlopeType = SavedSlope;
        Cell->LandType = SavedLand;
        Cell->Flags2 = SavedFlags2;
    }

    Coordinate Centre() const { return Cell->Center_Coord(); }
    // A piece flying at `at` with `velocity`, no spin, no gravity unless
    // given, for `frames` more frames.
    VoxelAnimClass* Flying(VoxelAnimTypeClass* type, const Coordinate& at, const Vector3& velocity, int32_t frames,
                           double gravity = 0.0)
    {
        VoxelAnimClass* piece = VoxelAnimClass::Create(type, at, nullptr);
        EXPECT_NE(piece, nullptr);
        piece->BounceClass::Init(at, 0.5, gravity, 0.0, velocity, 0.0);
        piece->Duration = frames;
        return piece;
    }
    int32_t Count(const AnimTypeClass* type) const
    {
        int32_t n = 0;
        for (int32_t i = 0; i < AnimList.Count(); ++i) {
            n += AnimList[i]->Type == type ? 1 : 0;
        }
        return n;
    }
    Target& Put(const Coordinate& at)
    {
        auto target = std::make_unique<Target>(World.Type<UnitTypeClass>("TANK"), World.House("Azure"), RTTI_UNIT);
        target->Init();
        EXPECT_TRUE(World.Place(*target, COL, ROW));
        target->Coord = at;
        target->Get_Cell_Ptr()->Add_Object(target.get(), false);
        Targets.push_back(std::move(target));
        return *Targets.back();
    }

    TestWorld World{"battle"};
    VoxelAnimTypeClass* Chunk = nullptr;
    VoxelAnimTypeClass* Meteor = nullptr;
    CellClass* Cell = nullptr;
    uint8_t SavedSlope = 0;
    LandType SavedLand = LAND_CLEAR;
    uint32_t SavedFlags2 = 0;
    int32_t Ground = 0;
    std::vector<std::unique_ptr<Target>> Targets;
};

// A body dropped straight onto each ramp leaves it downhill and upward,
// having kept the elasticity's share of its whole speed; flat ground and a
// deck turn the fall straight over.
TEST_F(VoxelAnims, BounceReflectsOffFlatAndEverySlope)
{
    std::vector<Point2D> points;
    for (int32_t y = 32; y < 256; y += 32) {
        for (int32_t x = 32; x < 256; x += 32) {
            points.push_back({x, y});
        }
    }
    for (int32_t slope = 0; slope <= 20; ++slope) {
        Cell->SlopeType = uint8_t(slope);
        const Coordinate corner((Centre().X & ~0xFF), (Centre().Y & ~0xFF), 0);
        const auto ground = [&](int32_t x, int32_t y) {
            return double(TheMap.Get_Height_At({corner.X + x, corner.Y + y, 0}));
        };
        // A point of the cell where the ground leans (any, on flat ground).
        Point2D at = points[24];
        double dx = 0.0, dy = 0.0;
        for (const Point2D& p : points) {
            dx = ground(p.X - 32, p.Y) - ground(p.X + 32, p.Y);
            dy = ground(p.X, p.Y - 32) - ground(p.X, p.Y + 32);
            at = p;
            if (dx != 0.0 || dy != 0.0) {
                break;
            }
        }
        BounceClass body;
        const double height = ground(at.X, at.Y);
        body.Init({corner.X + at.X, corner.Y + at.Y, int32_t(height) + 20}, 0.5, 0.0, 0.0, Vector3(0, 0, -60), 0.0);
        ASSERT_EQ(body.AI(), BounceClass::BOUNCED) << slope;
        const Vector3 v = body.Velocity;
        EXPECT_NEAR(std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z), 30.0, 1e-3) << slope;
        EXPECT_GT(v.Z, 0.0f) << slope;
        EXPECT_NEAR(body.Position.Z, height, 1.0) << "put back on the surface " << slope;
        // The fall turned over about the ramp's normal, halved.
        const Vector3 up = Facing_Matrix(slope).Rotate_Vector(Vector3(0, 0, 1));
        const Vector3 normal(up.X, -up.Y, up.Z);
        const double into = -60.0 * normal.Z;
        const Vector3 expected(float(0.5 * -2.0 * into * normal.X), float(0.5 * -2.0 * into * normal.Y),
                               float(0.5 * (-60.0 - 2.0 * into * normal.Z)));
        EXPECT_NEAR(v.X, expected.X, 1e-3) << slope;
        EXPECT_NEAR(v.Y, expected.Y, 1e-3) << slope;
        EXPECT_NEAR(v.Z, expected.Z, 1e-3) << slope;
        if (slope == 0) {
            EXPECT_EQ(v, Vector3(0, 0, 30));
        } else if (slope <= 4) {
            // The four plain ramps: away downhill, on the ground's own heights.
            ASSERT_TRUE(dx != 0.0 || dy != 0.0) << slope;
            const double horizontal = std::hypot(v.X, v.Y);
            EXPECT_GT(v.X * dx + v.Y * dy, 0.9 * horizontal * std::hypot(dx, dy)) << slope;
        }
    }
    // A deck over the cell takes a body coming down from above it, flat.
    Cell->SlopeType = 3;
    Cell->Flags2 |= CELL2_BRIDGE_DECK;
    const int32_t ramp = TheMap.Get_Height_At(Centre());
    BounceClass body;
    body.Init({Centre().X, Centre().Y, ramp + 416 + 20}, 0.5, 0.0, 0.0, Vector3(0, 0, -60), 0.0);
    ASSERT_EQ(body.AI(), BounceClass::BOUNCED);
    EXPECT_EQ(body.Velocity, Vector3(0, 0, 30));
    EXPECT_EQ(body.Position.Z, float(ramp + 416));
    // One below the deck falls through to the ground.
    body.Init({Centre().X, Centre().Y, ramp + 300}, 0.5, 0.0, 0.0, Vector3(0, 0, -60), 0.0);
    EXPECT_EQ(body.AI(), BounceClass::FLYING);
}

// Bounces lose height until the body lies on the ground: from then on each
// step answers AT_REST with the body on the surface. A body lying on the
// ground without gravity is no bounce. A fast one sliding along is not at
// rest.
TEST_F(VoxelAnims, BounceComesToRest)
{
    BounceClass body;
    body.Init({Centre().X, Centre().Y, Ground + 10}, 0.5, 1.4, 0.0, Vector3(1, 0, 6), 0.0);
    std::vector<int32_t> results;
    for (int32_t step = 0; step < 200 && (results.empty() || results.back() != BounceClass::AT_REST); ++step) {
        results.push_back(body.AI());
    }
    ASSERT_EQ(results.back(), BounceClass::AT_REST);
    EXPECT_GT(std::count(results.begin(), results.end(), BounceClass::BOUNCED), 1);
    EXPECT_LT(results.size(), 40u);
    EXPECT_NEAR(body.Position.Z, Ground, 2.5);

    body.Init({Centre().X, Centre().Y, Ground}, 0.5, 0.0, 0.0, Vector3(0, 0, -0.0001f), 0.0);
    EXPECT_EQ(body.AI(), BounceClass::AT_REST);
    EXPECT_EQ(body.Velocity.Z, 0.0f) << "lying";
    body.Init({Centre().X, Centre().Y, Ground}, 0.5, 0.0, 0.0, Vector3(5, 0, 0), 0.0);
    EXPECT_EQ(body.AI(), BounceClass::FLYING);
}

// A meteor starts Duration - |r mod 20| frames of straight flight back along
// its velocity (toward increasing x + y) and ends within one step of the
// coordinate as its duration runs out, with its expiry there.
TEST_F(VoxelAnims, MeteorArrivesAsItsDurationRunsOut)
{
    Meteor->SpawnCount = 0;
    Meteor->IsXelorite = false;
    Meteor->MaxXYVel = 4.0;
    Meteor->MinZVel = -6.0;
    Meteor->Duration = 45;
    Meteor->ExpireAnim = World.Type<AnimTypeClass>("EXPMED");
    const Coordinate target(Centre().X, Centre().Y, Ground + 40);
    for (int32_t round = 0; round < 4; ++round) {
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t n = 8;
        const float vx = float(Random_Abs(copy, n) - 4.0), vy = float(Random_Abs(copy, n) - 4.0);
        const int32_t frames = 45 - Random_Abs(copy, 20);
        VoxelAnimClass* meteor = VoxelAnimClass::Create(Meteor, target, nullptr);
        ASSERT_NE(meteor, nullptr);
        EXPECT_EQ(meteor->Duration, frames);
        EXPECT_GE(meteor->Velocity.X + meteor->Velocity.Y, 0.0f);
        EXPECT_EQ(std::abs(meteor->Velocity.X), std::abs(vx));
        EXPECT_EQ(std::abs(meteor->Velocity.Y), std::abs(vy));
        const int32_t booms = Count(Meteor->ExpireAnim);
        for (int32_t frame = 1; frame < frames; ++frame) {
            meteor->AI();
            ASSERT_TRUE(meteor->IsActive) << frame;
        }
        EXPECT_NEAR(meteor->Position.X, target.X, 6.0);
        EXPECT_NEAR(meteor->Position.Y, target.Y, 6.0);
        EXPECT_NEAR(meteor->Position.Z, target.Z, 7.0);
        meteor->AI();
        EXPECT_FALSE(meteor->IsActive);
        EXPECT_EQ(Count(Meteor->ExpireAnim), booms + 1);
    }
}

// How a piece ends, by where it is: on land (or high above water) the
// expiry animation; low over water the splash instead (a meteor's the last
// of the list, other debris the wake and the first), nothing spawned.
TEST_F(VoxelAnims, EndsBySplashOrExpiry)
{
    ASSERT_GT(Rules->SplashList.Count(), 0);
    AnimTypeClass* const first_splash = Rules->SplashList[0];
    AnimTypeClass* const last_splash = Rules->SplashList[Rules->SplashList.Count() - 1];
    AnimTypeClass* const wake = Rules->Wake;
    Meteor->ExpireAnim = Chunk->ExpireAnim;
    Meteor->IsXelorite = false;
    Meteor->SpawnCount = 0;
    struct Case {
        VoxelAnimTypeClass* Type;
        bool Water;
        int32_t Height;
        bool Expires;
    };
    const Case cases[] = {
        {Chunk, false, 0, true}, {Chunk, true, 0, false}, {Chunk, true, 416, true},
        {Meteor, true, 100, false}, {Meteor, false, 0, true},
    };
    for (const Case& c : cases) {
        Cell->LandType = c.Water ? LAND_WATER : LAND_CLEAR;
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        VoxelAnimClass* piece = Flying(c.Type, {Centre().X, Centre().Y, Ground + c.Height}, Vector3(), 1);
        piece->AI();
        const std::string what = std::string(c.Type->IniName) + (c.Water ? " water " : " land ") +
                                 std::to_string(c.Height);
        EXPECT_FALSE(piece->IsActive) << what;
        EXPECT_EQ(Count(c.Type->ExpireAnim), c.Expires ? 1 : 0) << what;
        const bool splash = !c.Expires;
        if (c.Type->IsMeteor) {
            EXPECT_EQ(Count(last_splash) > 0, splash) << what;
        } else {
            EXPECT_EQ(Count(first_splash) > 0, splash) << what;
            if (wake != nullptr && wake != c.Type->ExpireAnim) {
                EXPECT_EQ(Count(wake) > 0, splash) << what;
            }
        }
    }
    // A bounce onto water ends the flight at once.
    Cell->LandType = LAND_WATER;
    VoxelAnimClass* piece = Flying(Chunk, {Centre().X, Centre().Y, Ground + 5}, Vector3(0, 0, -20), 50);
    piece->AI();
    EXPECT_EQ(piece->Duration, 0);
}

// A bounce hurts the objects of its cell within "DamageRadius" by the
// Manhattan distance: a diagonal reach is shorter than one along an axis.
TEST_F(VoxelAnims, ContactDamageByManhattanDistance)
{
    Chunk->DamageRadius = 100;
    Chunk->Damage = 20;
    const Coordinate c = Centre();
    struct Case {
        int32_t Dx, Dy;
        bool Hurt;
    };
    const Case cases[] = {{0, 0, true}, {100, 0, true}, {0, -100, true}, {60, 40, true},
                          {60, 60, false}, {-71, 71, false}, {101, 0, false}};
    std::vector<const Target*> targets;
    for (const Case& k : cases) {
        targets.push_back(&Put({c.X + k.Dx, c.Y + k.Dy, Ground}));
    }
    const int32_t bounces = Count(Chunk->BounceAnim);
    VoxelAnimClass* piece = Flying(Chunk, {c.X, c.Y, Ground + 5}, Vector3(0, 0, -20), 50);
    piece->AI();
    EXPECT_EQ(Count(Chunk->BounceAnim), bounces + 1);
    for (size_t i = 0; i < targets.size(); ++i) {
        int32_t hits = 0;
        for (const Hit& h : Hits) {
            hits += h.Target == targets[i] && h.Damage == 20 ? 1 : 0;
        }
        EXPECT_EQ(hits, cases[i].Hurt ? 1 : 0) << cases[i].Dx << "," << cases[i].Dy;
    }
    // Flying without touching the ground hurts nobody.
    Hits.clear();
    VoxelAnimClass* high = Flying(Chunk, {c.X, c.Y, Ground + 300}, Vector3(0, 0, -20), 50);
    high->AI();
    EXPECT_TRUE(Hits.empty());
}

// Trailers come on even frames only, at the piece.
TEST_F(VoxelAnims, TrailersOnEvenFrames)
{
    ASSERT_NE(Chunk->TrailerAnim, nullptr);
    VoxelAnimClass* piece = Flying(Chunk, {Centre().X, Centre().Y, Ground + 300}, Vector3(), 50);
    const int32_t before = Count(Chunk->TrailerAnim);
    const int32_t start = GameFrame;
    std::vector<int32_t> made;
    for (int32_t frame = 11; frame <= 16; ++frame) {
        GameFrame = frame;
        const int32_t had = Count(Chunk->TrailerAnim);
        piece->AI();
        made.push_back(Count(Chunk->TrailerAnim) - had);
    }
    GameFrame = start;
    EXPECT_EQ(made, (std::vector<int32_t>{0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(Count(Chunk->TrailerAnim), before + 3);
}

// A meteor that spawns itself fills VoxelAnimList no further than its cap:
// past it the count is still drawn, the same on every machine, and no
// piece is made.
TEST_F(VoxelAnims, SpawningStopsAtTheCap)
{
    Meteor->IsXelorite = false;
    EXPECT_EQ(Meteor->Spawns, Meteor);
    EXPECT_EQ(Meteor->SpawnCount, 2);
    VoxelAnimClass* meteor = Flying(Meteor, {Centre().X, Centre().Y, Ground + 40}, Vector3(), 1);
    while (VoxelAnimList.Count() < VoxelAnimClass::LIST_CAP) {
        ASSERT_NE(VoxelAnimClass::Create(Chunk, Centre(), nullptr), nullptr);
    }
    EXPECT_EQ(VoxelAnimClass::Create(Chunk, Centre(), nullptr), nullptr);
    R250RandomClass copy = Scen->RandomNumber;
    copy(0, 2);
    copy(0, 2);
    meteor->AI();
    EXPECT_FALSE(meteor->IsActive);
    EXPECT_EQ(VoxelAnimList.Count(), VoxelAnimClass::LIST_CAP);
    EXPECT_EQ(Scen->RandomNumber(), copy()) << "two draws, and no piece's own";

    // Below the cap the spawned meteors come, each with its draws.
    VoxelAnimClass::Delete_All();
    int32_t spawned = 0;
    for (int32_t round = 0; round < 6; ++round) {
        VoxelAnimClass* parent = Flying(Meteor, {Centre().X, Centre().Y, Ground + 40}, Vector3(), 1);
        R250RandomClass peek = Scen->RandomNumber;
        const int32_t count = peek(0, 2) + peek(0, 2);
        const int32_t had = VoxelAnimList.Count();
        parent->AI();
        EXPECT_EQ(VoxelAnimList.Count(), had + count);
        spawned += count;
    }
    EXPECT_GT(spawned, 0);
}

// Hostile type values never divide by zero: each draw range below 1 counts
// as 1, its term is 0, and all seven draws are still made in order. The
// type lists what it would do wrong.
TEST_F(VoxelAnims, DrawRangesBelowOneCountAsOne)
{
    struct Case {
        double MaxXY, MinZ, MaxZ, MinSpin, MaxSpin;
        size_t Problems;
    };
    const Case cases[] = {
        {0.3, 2.0, 2.5, 0.25, 0.5, 1},   // 2 x 0.3 truncates to 0
        {0.0, 5.0, 1.0, 0.5, -2.0, 3},   // every range empty or negative
        {-4.0, 1e12, -1e12, 0.0, 0.0, 2},
        {4.0, 2.0, 5.0, 0.1, 0.6, 0},    // the spin range is under a radian: k = 1
    };
    Chunk->Spawns = nullptr;
    for (const Case& c : cases) {
        Chunk->MaxXYVel = c.MaxXY;
        Chunk->MinZVel = c.MinZ;
        Chunk->MaxZVel = c.MaxZ;
        Chunk->MinAngularVelocity = c.MinSpin;
        Chunk->MaxAngularVelocity = c.MaxSpin;
        EXPECT_EQ(Chunk->Problems().size(), c.Problems) << c.MaxXY;
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t n = Voxel_Modulus(2.0 * c.MaxXY);
        const float x = float(Random_Abs(copy, n) - c.MaxXY);
        const float y = float(Random_Abs(copy, n) - c.MaxXY);
        const float z = float(Random_Abs(copy, Voxel_Modulus(c.MaxZ - c.MinZ + 1.0)) + c.MinZ);
        Random_Abs(copy, 1);
        for (int32_t axis = 0; axis < 3; ++axis) {
            copy(-32767, 32767);
        }
        VoxelAnimClass* piece = VoxelAnimClass::Create(Chunk, Centre(), nullptr);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->Velocity, Vector3(x, y, z)) << c.MaxXY;
        if (n == 1) {
            EXPECT_EQ(piece->Velocity.X, float(-c.MaxXY));
        }
        EXPECT_EQ(Scen->RandomNumber(), copy()) << "seven draws " << c.MaxXY;
    }
    // Spinning "less than a radian apart" spins at exactly the least speed.
    EXPECT_EQ(Voxel_Modulus(0.6 - 0.1 + 1.0), 1);
    // A chain back to the type is reported, as a direct one is.
    VoxelAnimTypeClass* const turret = World.Type<VoxelAnimTypeClass>("TurretBits");
    Chunk->Spawns = turret;
    turret->Spawns = Chunk;
    Chunk->MaxXYVel = 4.0;
    Chunk->MinZVel = 2.0;
    Chunk->MaxZVel = 5.0;
    const std::vector<std::string> problems = Chunk->Problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("spawns itself"), std::string::npos);
    EXPECT_EQ(Meteor->Problems().size(), 1u) << "the generated meteor spawns itself";
    turret->Spawns = nullptr;
    Chunk->Spawns = nullptr;
}

// A saved game with debris in flight loads with the same state and flies on.
TEST_F(VoxelAnims, SaveLoadKeepsAFlyingPiece)
{
    VoxelAnimClass* piece = VoxelAnimClass::Create(Chunk, Centre(), World.House("Azure"));
    ASSERT_NE(piece, nullptr);
    for (int32_t frame = 0; frame < 3; ++frame) {
        World.Logic_Step();
    }
    ASSERT_EQ(VoxelAnimList.Count(), 1);
    const BounceClass flight = *VoxelAnimList[0];
    const int32_t duration = VoxelAnimList[0]->Duration;
    const uint32_t before = World.State_Digest(false);
    ASSERT_TRUE(World.Save_Load());
    EXPECT_EQ(World.State_Digest(false), before);
    ASSERT_EQ(VoxelAnimList.Count(), 1);
    VoxelAnimClass* loaded = VoxelAnimList[0];
    EXPECT_EQ(loaded->Type, World.Type<VoxelAnimTypeClass>("Chunk"));
    EXPECT_EQ(loaded->OwnerHouse, World.House("Azure"));
    EXPECT_EQ(loaded->Duration, duration);
    EXPECT_EQ(loaded->Position, flight.Position);
    EXPECT_EQ(loaded->Velocity, flight.Velocity);
    EXPECT_EQ(loaded->Orientation, flight.Orientation);
    EXPECT_EQ(loaded->Spin, flight.Spin);
    World.Logic_Step();
    EXPECT_EQ(loaded->Duration, duration - 1) << "in the logic pass again";
}

// A meteor animation starts 51 to 70 frames up its straight flight toward
// increasing x + y, lands at its first contact about then, and ends with
// its expiry; a bouncer bounces (its bounce animation) before it rests.
TEST_F(VoxelAnims, BouncingAnimationsFlyAndLand)
{
    AnimTypeClass* const meteor = World.Type<AnimTypeClass>("EXPSMALL");
    AnimTypeClass* const expiry = World.Type<AnimTypeClass>("EXPMED");
    AnimTypeClass* const bounce = World.Type<AnimTypeClass>("EXPLARGE");
    ASSERT_TRUE(meteor && expiry && bounce);
    meteor->IsMeteor = true;
    meteor->MaxXYVel = 3.0;
    meteor->MinZVel = -8.0;
    meteor->ExpireAnim = expiry;
    meteor->LoopCount = 255;
    const Coordinate target(Centre().X, Centre().Y, Ground);
    for (int32_t round = 0; round < 4; ++round) {
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t r1 = Random_Abs(copy, 6), r2 = Random_Abs(copy, 6);
        const int32_t frames = 70 - Random_Abs(copy, 20);
        auto* anim = new AnimClass(meteor, target, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        ASSERT_TRUE(anim->IsBouncing);
        const Vector3 v = anim->Bounce.Velocity;
        EXPECT_EQ(std::abs(v.X), std::abs(float(r2 - 3.0)));
        EXPECT_EQ(std::abs(v.Y), std::abs(float(r1 - 3.0)));
        EXPECT_GE(v.X + v.Y, 0.0f);
        EXPECT_NEAR(anim->Coord.Z, target.Z + 8 * frames, 1.0);
        const int32_t booms = Count(expiry);
        int32_t flown = 0;
        while (anim->IsActive && flown < 100) {
            anim->AI();
            ++flown;
        }
        EXPECT_GE(flown, frames) << round;
        EXPECT_LE(flown, frames + 1) << round;
        EXPECT_EQ(Count(expiry), booms + 1);
    }

    meteor->IsMeteor = false;
    meteor->Bouncer = true;
    meteor->MinZVel = 2.0;
    meteor->Elasticity = 0.5;
    meteor->BounceAnim = bounce;
    auto* bouncer = new AnimClass(meteor, Centre(), 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    EXPECT_GE(bouncer->Bounce.Velocity.Z, 2.0f);
    EXPECT_LT(bouncer->Bounce.Velocity.Z, 2.0f + 3.5f);
    EXPECT_EQ(bouncer->Bounce.Position.Z, float(bouncer->Center_Coord().Z + 10)) << "thrown from 10 up";
    const int32_t booms = Count(expiry);
    int32_t flown = 0;
    while (bouncer->IsActive && flown < 200) {
        bouncer->AI();
        ++flown;
    }
    EXPECT_FALSE(bouncer->IsActive);
    EXPECT_GT(Count(bounce), 0);
    EXPECT_EQ(Count(expiry), booms + 1);
}

// An exploded barrel throws each "BarrelDebris" type at 15 % and starts the
// "BarrelParticle" system at 25 %, every draw made in that order.
TEST_F(VoxelAnims, BarrelDebrisDrawsEachPieceAndTheSystem)
{
    static int32_t systems;
    systems = 0;
    CombatRows.Barrel_Particle = [](ParticleSystemTypeClass&, const Coordinate&) { ++systems; };
    ASSERT_EQ(Rules->BarrelDebris.Count(), 2);
    ASSERT_NE(Rules->BarrelParticle, nullptr);
    VoxelAnimTypeClass* const first = Rules->BarrelDebris[0];
    VoxelAnimTypeClass* const second = Rules->BarrelDebris[1];
    int32_t thrown = 0;
    for (int32_t round = 0; round < 80; ++round) {
        R250RandomClass copy = Scen->RandomNumber;
        const int32_t a = copy(0, 99);
        const int32_t pieces = VoxelAnimList.Count();
        const int32_t had = systems;
        Voxel_Barrel_Debris(Centre());
        const bool first_thrown = VoxelAnimList.Count() > pieces && VoxelAnimList[pieces]->Type == first;
        EXPECT_EQ(first_thrown, a < 15) << round;
        if (a >= 15) {
            // No piece drew in between: the next two draws are the plain ones.
            const int32_t b = copy(0, 99);
            const bool second_thrown = VoxelAnimList.Count() > pieces && VoxelAnimList[pieces]->Type == second;
            EXPECT_EQ(second_thrown, b < 15) << round;
            if (b >= 15) {
                EXPECT_EQ(systems - had, copy(0, 99) < 25 ? 1 : 0) << round;
            }
        }
        thrown += VoxelAnimList.Count() - pieces;
        VoxelAnimClass::Delete_All();
    }
    EXPECT_GT(thrown, 0);
    EXPECT_GT(systems, 0);
    CombatRows = CombatStepRows();
}

// A dead carrier throws its "DebrisTypes" pieces for its owner, as many as
// its debris count drew.
TEST_F(VoxelAnims, ADeadCarrierThrowsItsDebris)
{
    UnitTypeClass* const apc = World.Type<UnitTypeClass>("APC");
    ASSERT_EQ(apc->DebrisTypes.Count(), 2);
    HouseClass* const owner = World.House("Crimson");
    int32_t total = 0;
    for (int32_t round = 0; round < 4; ++round) {
        auto carrier = World.Make(apc, owner, COL + 2 * round, ROW + 3);
        ASSERT_NE(carrier, nullptr);
        int32_t damage = carrier->Strength;
        carrier->Take_Damage(damage, 0, Chunk->Warhead, nullptr, true, false);
        const int32_t pieces = VoxelAnimList.Count() - total;
        EXPECT_GE(pieces, 1);
        EXPECT_LE(pieces, 2);
        for (int32_t i = total; i < VoxelAnimList.Count(); ++i) {
            EXPECT_EQ(VoxelAnimList[i]->OwnerHouse, owner);
            EXPECT_TRUE(VoxelAnimList[i]->Type == apc->DebrisTypes[0] || VoxelAnimList[i]->Type == apc->DebrisTypes[1]);
        }
        total = VoxelAnimList.Count();
    }
}

// A piece in view, flying beside a tank, is drawn; its no-draw flag hides
// it again.
TEST_F(VoxelAnims, DrawnInViewUnlessHidden)
{
    const auto redrawn = [this] {
        GameMap.Flag_To_Redraw(2);
        return World.Render(800, 600);
    };
    const uint32_t empty = redrawn();
    ASSERT_NE(TacticalMap, nullptr);
    int32_t col = -1, row = -1;
    for (int32_t y = 0; y < 40 && col < 0; ++y) {
        for (int32_t x = 0; x < 40 && col < 0; ++x) {
            Point2D point;
            if (TacticalMap->Coord_To_Client(World.Cell(x, y).Center_Coord(), point) && point.X > 200 &&
                point.X < 600 && point.Y > 200 && point.Y < 400 && World.Cell(x, y).LandType != LAND_WATER) {
                col = x;
                row = y;
            }
        }
    }
    ASSERT_GE(col, 0);
    auto tank = World.Make(World.Type<UnitTypeClass>("TANK"), World.House("Azure"), col, row);
    const uint32_t with_tank = redrawn();
    EXPECT_NE(with_tank, empty);
    const Coordinate at = World.Cell(col, row).Center_Coord();
    VoxelAnimClass* piece = Flying(Chunk, {at.X, at.Y, TheMap.Get_Height_At(at) + 60}, Vector3(), 50);
    piece->Set_Coord(piece->Get_Coord());
    EXPECT_NE(redrawn(), with_tank);
    piece->IsInvisible = true;
    EXPECT_EQ(redrawn(), with_tank);
}

}  // namespace
