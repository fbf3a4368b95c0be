// An explosion's reach: who is hurt and in which order, who is spared, what
// the pass answers; the animation a hit picks; the flash; the pitch of a lob.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/techno_tracker.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat.h"
#include "objects/effects/combat_rows.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Each hit it takes, in order: who, at what distance, how much.
struct Hit {
    std::string Name;
    int32_t Distance;
    int32_t Damage;
    // Compares all three members, which lets a test check a whole list of hits, order included, in
    // one go.
    bool operator==(const Hit&) const = default;
};
// GoogleTest finds this function by its name and argument type and uses it to print hits when a
// comparison fails.
void PrintTo(const Hit& hit, std::ostream* out)
{
    *out << hit.Name << " at " << hit.Distance << " for " << hit.Damage;
}
// One list for all targets, so it also records the order in which different targets were hit.
// SetUp empties it.
std::vector<Hit> Hits;

// A foot object that notes its hits instead of taking them; it can hover
// (filed with the techno tracker) and be made invulnerable.
class Target : public TestFoot {
public:
    // The kind is handed in so that one class can stand for a vehicle or an aircraft.
    Target(const std::string& name, TechnoTypeClass* type, HouseClass* house, RTTIType kind)
        : TestFoot(type, house, kind)
        , Name(name)
    {
    }
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass*, TechnoClass*, bool,
                                 bool) override
    {
        Hits.push_back({Name, distance, damage});
        // The damage is noted but neither changed nor taken, so a target survives each pass and
        // cannot alter what the later ones receive.
        return RESULT_LIGHT;
    }
    bool In_Air() const override { return Airborne; }

    std::string Name;
    // Tells Put and TearDown where the target is filed: with the techno tracker when set, else in
    // its cell's ground chain.
    bool Airborne = false;
};

// Members are public because the cases of WhoIsHurtInWhichOrder set themselves up through a plain
// CombatArea reference, which could not reach protected ones.
class CombatArea : public ::testing::Test {
public:
    // Also called by hand before each case of a table, so it must write again each warhead value
    // that a case may have changed.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        ASSERT_TRUE(Tank && Azure);
        Warhead = WarheadTypeClass::Find_Or_Make("AreaTestWarhead");
        for (double& share : Warhead->Verses) {
            // No armor reduces the damage, and with PercentAtMax at 1 distance does not either. A
            // blast of 50 is therefore noted as 50 wherever the target stands.
            share = 1.0;
        }
        Warhead->CellSpread = 1.0f;
        Warhead->PercentAtMax = 1.0f;
        Rules->MaxDamage = 1000;
        Hits.clear();
    }
    void TearDown() override
    {
        // Each target must leave the place Put filed it in before it is destroyed, or the tracker
        // or the cell would keep a dead pointer. With the list emptied at the end, a second call
        // finds nothing to do.
        for (auto& target : Targets) {
            if (target->Airborne) {
                TechnoTracker.Remove(target.get());
            } else {
                target->Get_Cell_Ptr()->Remove_Object(target.get(), false);
            }
            target->Remove_From_Map();
        }
        Targets.clear();
        // SetUp does not touch these switches, so they are cleared here; otherwise an inert case
        // would leave the next ones without hits.
        Scen->Special.IsInert = false;
        Scen->Special.IsHarvesterImmune = false;
        Rules->HarvesterUnit.Clear();
    }

    // A target at picture cell (col, row) moved by (dx, dy) leptons; in the
    // air `height` leptons up, else in its cell's ground chain.
    Target& Put(const char* name, int32_t col, int32_t row, int32_t dx = 0, int32_t dy = 0, int32_t height = 0,
                RTTIType kind = RTTI_UNIT)
    {
        auto target = std::make_unique<Target>(name, Tank, Azure, kind);
        target->Init();
        EXPECT_TRUE(World.Place(*target, col, row));
        const Coordinate c = target->Center_Coord();
        // The offsets count from the centre of the cell, so with none the target stands exactly
        // there.
        target->Set_Coord(Coordinate(c.X + dx, c.Y + dy, c.Z + height));
        if (height > 0) {
            target->Airborne = true;
            // Lifting a mobile object marks it again where it now stands.
            target->Get_Cell_Ptr()->Remove_Object(target.get(), false);
            TechnoTracker.Add(target.get());
        } else {
            target->Get_Cell_Ptr()->Add_Object(target.get(), false);
        }
        Targets.push_back(std::move(target));
        // The vector holds pointers, so the reference stays good when later calls make it grow.
        return *Targets.back();
    }
    Coordinate Centre(int32_t col, int32_t row, int32_t height = 0)
    {
        const Coordinate c = World.Cell(col, row).Center_Coord();
        return Coordinate(c.X, c.Y, c.Z + height);
    }

    TestWorld World{"battle"};
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    WarheadTypeClass* Warhead = nullptr;
    std::vector<std::unique_ptr<Target>> Targets;
};

TEST_F(CombatArea, WhoIsHurtInWhichOrder)
{
    struct Case {
        const char* Name;
        std::function<void(CombatArea&)> Setup;
        int32_t Height;  // of the explosion
        std::vector<Hit> Expected;
        // In the table, 0 goes with somebody being hurt, 1 with nobody and 2 with the invulnerable
        // target.
        int32_t Result;
    };
    // Distances are measured in three dimensions and lose their fraction. With the blast 100 up,
    // "own" at 20 to the side is at sqrt(20^2 + 100^2) = 101, and "ring1" one cell away at
    // sqrt(256^2 + 100^2) = 274. The aircraft is 101 - 1 = 100 above its blast and counts as 50.
    const std::vector<Case> cases = {
        {"the air first, then the rings nearest first",
         [](CombatArea& t) {
             t.Warhead->CellSpread = 2.0f;
             t.Put("ring1", 11, 10);
             t.Put("own", 10, 10, 20);
             t.Put("flyer", 10, 10, 0, 0, 300);
         },
         100,
         {{"flyer", 200, 50}, {"own", 101, 50}, {"ring1", 274, 50}},
         0},
        {"the source is spared",
         [](CombatArea& t) {
             t.Put("source", 10, 10);
             t.Put("other", 10, 10, 30);
         },
         0,
         {{"other", 30, 50}},
         0},
        {"an inert scenario hurts nobody",
         [](CombatArea& t) {
             t.Put("own", 10, 10);
             Scen->Special.IsInert = true;
         },
         0,
         {},
         1},
        {"harvesters are immune when the scenario says so",
         [](CombatArea& t) {
             t.Put("harvester", 10, 10);
             Rules->HarvesterUnit.Add(t.Tank);
             Scen->Special.IsHarvesterImmune = true;
         },
         0,
         {},
         1},
        {"a small explosion on an invulnerable target hurts nobody else",
         [](CombatArea& t) {
             t.Warhead->CellSpread = 0.5f;
             t.Put("other", 10, 10, 40);
             t.Put("curtained", 10, 10, 10).IronCurtainTimer.Start(100);
         },
         0,
         {{"curtained", 10, 50}},
         2},
        {"an aircraft in the air counts at half its distance",
         [](CombatArea& t) { t.Put("aircraft", 10, 10, 0, 0, 101, RTTI_AIRCRAFT); },
         1,
         {{"aircraft", 50, 50}},
         0},
        {"beyond the spread nobody is hurt",
         [](CombatArea& t) { t.Put("far", 12, 10); },
         0,
         {},
         1},
        // 20 cells of spread: the rings stop at 11 cells all the same.
        {"the rings end at eleven cells",
         [](CombatArea& t) {
             t.Warhead->CellSpread = 20.0f;
             t.Put("eleven", 21, 10);
             t.Put("twelve", 22, 10);
         },
         0,
         {{"eleven", 11 * 256, 50}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // GoogleTest has already run SetUp once; this call and the TearDown at the end of the loop
        // give each case its own targets and an empty list of hits.
        SetUp();
        c.Setup(*this);
        TechnoClass* source = nullptr;
        for (auto& target : Targets) {
            // The source is found by its name, so cases without a target called that explode with
            // no source.
            if (target->Name == "source") {
                source = target.get();
            }
        }
        EXPECT_EQ(Combat_Damage_Area(Centre(10, 10, c.Height), 50, source, Warhead, false), c.Result);
        EXPECT_EQ(Hits, c.Expected);
        TearDown();
    }
}

TEST_F(CombatArea, NothingWithoutDamageOrWarhead)
{
    // The target stands right at the explosion, so the empty list below is due to the zero damage
    // and the null warhead, and not to its distance.
    Put("own", 10, 10);
    EXPECT_EQ(Combat_Damage_Area(Centre(10, 10), 0, nullptr, Warhead, false), 1);
    EXPECT_EQ(Combat_Damage_Area(Centre(10, 10), 50, nullptr, nullptr, false), 1);
    EXPECT_TRUE(Hits.empty());
}

TEST_F(CombatArea, AnimationForDamage)
{
    AnimTypeClass* const small = AnimTypeClass::Find_Or_Make("AreaSmall");
    AnimTypeClass* const medium = AnimTypeClass::Find_Or_Make("AreaMedium");
    AnimTypeClass* const large = AnimTypeClass::Find_Or_Make("AreaLarge");
    AnimTypeClass* const splash_small = AnimTypeClass::Find_Or_Make("AreaSplashSmall");
    AnimTypeClass* const splash_big = AnimTypeClass::Find_Or_Make("AreaSplashBig");
    Warhead->AnimList.Clear();
    Warhead->AnimList.Add(small);
    Warhead->AnimList.Add(medium);
    Warhead->AnimList.Add(large);
    Warhead->Conventional = true;
    Rules->SplashList.Clear();
    Rules->SplashList.Add(splash_small);
    Rules->SplashList.Add(splash_big);
    const Coordinate land = Centre(10, 10);
    const Coordinate water = Centre(23, 16);  // the river
    // The water rows need a real water cell, so the place on the map is checked before they rely
    // on it.
    ASSERT_EQ(World.Cell(23, 16).LandType, LAND_WATER);

    struct Case {
        int32_t Damage;
        LandType Land;
        Coordinate Where;
        AnimTypeClass* Expected;
    };
    // Each 25 points of damage move one entry up the warhead's list, and the last entry takes all
    // that is above: 24 gives the first, 25 / 25 = 1 the second, 5000 the third. The two splashes
    // change over at 35.
    const Case cases[] = {
        {1, LAND_CLEAR, land, small},
        {24, LAND_CLEAR, land, small},
        {25, LAND_CLEAR, land, medium},
        {49, LAND_CLEAR, land, medium},
        {50, LAND_CLEAR, land, large},
        {5000, LAND_CLEAR, land, large},
        {-30, LAND_CLEAR, land, small},  // a healing hit
        {0, LAND_CLEAR, land, nullptr},
        {34, LAND_WATER, water, splash_small},
        {35, LAND_WATER, water, splash_big},
        {500, LAND_WATER, water, splash_big},
        {-30, LAND_WATER, water, splash_small},
        // High over the water the warhead's own list plays.
        {35, LAND_WATER, Coordinate(water.X, water.Y, water.Z + 208), medium},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Combat_Anim_For_Damage(c.Damage, Warhead, c.Land, c.Where), c.Expected)
            << c.Damage << " on land " << c.Land;
    }
    EXPECT_EQ(Combat_Anim_For_Damage(50, nullptr, LAND_CLEAR, land), nullptr);

    // The storm's warhead plays its bolt explosion; an empty list nothing.
    WarheadTypeClass* const saved = Rules->LightningWarhead;
    Rules->LightningWarhead = Warhead;
    // The same damage picked the large animation above, so the lightning warhead's explosion takes
    // precedence over its list.
    EXPECT_EQ(Combat_Anim_For_Damage(50, Warhead, LAND_CLEAR, land), Rules->WeatherConBoltExplosion);
    Rules->LightningWarhead = saved;
    Warhead->AnimList.Clear();
    EXPECT_EQ(Combat_Anim_For_Damage(50, Warhead, LAND_CLEAR, land), nullptr);
    Rules->SplashList.Clear();
    EXPECT_EQ(Combat_Anim_For_Damage(50, Warhead, LAND_WATER, water), nullptr);

    // EMEffect warheads draw their entry from the game's generator.
    Warhead->AnimList.Add(small);
    Warhead->AnimList.Add(medium);
    Warhead->EMEffect = true;
    const R250RandomClass before = Scen->RandomNumber;
    // The copy is made before the call, so its first draw between 0 and 1 is the one the call must
    // get from the game's generator for a list of two.
    R250RandomClass copy = before;
    AnimTypeClass* const drawn = Combat_Anim_For_Damage(50, Warhead, LAND_CLEAR, land);
    EXPECT_EQ(drawn, Warhead->AnimList[copy(0, 1)]);
    Warhead->EMEffect = false;
}

TEST_F(CombatArea, ExplosionsHurtThenPlay)
{
    AnimTypeClass* const boom = AnimTypeClass::Find_Or_Make("AreaBoom");
    Warhead->AnimList.Clear();
    Warhead->AnimList.Add(boom);
    Put("own", 10, 10, 30);
    const int32_t before = AnimList.Count();
    Combat_Explode_At(Centre(10, 10), 50, nullptr, Warhead, false);
    ASSERT_EQ(AnimList.Count(), before + 1);
    // The new animation is the last in the list, at the index that was the old count.
    AnimClass* const anim = AnimList[before];
    EXPECT_EQ(anim->Type, boom);
    EXPECT_EQ(anim->Coord, Centre(10, 10));
    EXPECT_EQ(Hits, (std::vector<Hit>{{"own", 30, 50}}));
    // Deleting it brings the list back to the old count, on which the second half of the test
    // relies.
    delete anim;

    Hits.clear();
    Combat_Warhead_Explosion(50, Warhead, Centre(10, 10));
    ASSERT_EQ(AnimList.Count(), before + 1);
    EXPECT_EQ(Hits, (std::vector<Hit>{{"own", 30, 50}}));
    delete AnimList[before];
}

TEST_F(CombatArea, LightSpots)
{
    struct Spot {
        int32_t Size;
        int32_t Flags;
        bool operator==(const Spot&) const = default;
    };
    // The two lambdas below capture nothing, so they can reach these variables because they are
    // static. Being static they also outlive the test, hence the reset.
    static std::vector<Spot> spots;
    static bool spent;
    spots.clear();
    spent = false;
    // The rows are shared by the whole program, so the full set is kept and put back at the end.
    const CombatStepRows saved = CombatRows;
    CombatRows.Light_Spot = [](const Coordinate&, int32_t size, int32_t flags) { spots.push_back({size, flags}); };
    CombatRows.Light_Budget_Spent = [] { return spent; };

    const Coordinate at = Centre(10, 10);
    Warhead->Bright = false;
    Warhead->CombatLightSize = 0.0f;
    Combat_Light(400, Warhead, at, false, 0);  // not bright: nothing
    Combat_Light(400, Warhead, at, true, 0);   // forced: 100 clamped to 63
    Combat_Light(40, Warhead, at, true, 0);    // 10 raised to 21
    Warhead->Bright = true;
    // From here the size comes from the warhead and not from the damage: 0.5 of the full 63 is 31
    // after dropping the fraction.
    Warhead->CombatLightSize = 0.5f;
    Combat_Light(40, Warhead, at, false, 4);
    Warhead->CombatLightSize = 3.0f;
    Combat_Light(40, Warhead, at, false, 0);  // capped at 1.0
    spent = true;
    Combat_Light(40, Warhead, at, false, 0);  // no light left for a plain one
    Combat_Light(40, Warhead, at, false, 1);
    // Seven calls leave five spots. The first is dropped because the warhead is not bright, and
    // the sixth because the budget is spent and its flags are 0; the last passes with flag 1.
    const std::vector<Spot> expected = {{63, 0}, {21, 0}, {31, 4}, {63, 0}, {63, 1}};
    EXPECT_EQ(spots, expected);
    CombatRows = saved;
}

// Rows of an explosion that later work fills, by the title of that work.
TEST(CombatRows, StepsStillMissing)
{
    // The expected list is empty, so any row that Combat_Missing_Rows still names fails the test.
    const std::vector<std::pair<std::string, std::string>> expected = {
    };
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : Combat_Missing_Rows()) {
        missing.emplace_back(row.Row, row.Owner);
    }
    EXPECT_EQ(missing, expected);
}

TEST(CombatBallistics, Pitches)
{
    const double quarter = std::numbers::pi / 4;
    double angle = 0.0;
    // No distance: a 45 degree lob, whatever else.
    EXPECT_TRUE(Combat_Ballistic_Angle(false, 0.0, 500.0, 0.0, 10.0, angle));
    EXPECT_NEAR(angle, quarter, 1e-3);
    // A negative distance is treated like none, and here the pitch asked for and the gravity
    // differ from the call above without changing the answer.
    EXPECT_TRUE(Combat_Ballistic_Angle(true, -5.0, 0.0, 10.0, 10.0, angle));
    EXPECT_NEAR(angle, quarter, 1e-3);
    // Out of reach.
    EXPECT_FALSE(Combat_Ballistic_Angle(true, 1000.0, 0.0, 10.0, 1.0, angle));
    // Starts from a value that no case expects, to show that a shot out of reach leaves the facing
    // untouched.
    DirStruct facing(1234);
    EXPECT_FALSE(Combat_Ballistic_Facing(false, 1000.0, 0.0, 10.0, 1.0, facing));
    EXPECT_EQ(facing.Raw, 1234);

    // At the longest reach on the flat both roots meet at 45 degrees.
    EXPECT_TRUE(Combat_Ballistic_Angle(true, 100.0, 0.0, 10.0, 1.0, angle));
    // The reach on the flat is speed squared over gravity, 10 * 10 / 1 = 100, exactly the distance
    // asked for.
    EXPECT_NEAR(angle, quarter, 1e-3);

    struct Case {
        bool High;
        double Distance, Height, Speed, Gravity;
        double Angle;      // radians
        // A full turn has 65536 steps, and pitching up lowers the value from the level 16384.
        uint16_t Facing;   // the binary direction: 16384 is level
    };
    // Golden values of the table roots and arc tangents; on the flat the low
    // and high roots add up to a right angle.
    const Case cases[] = {
        {false, 50.0, 0.0, 10.0, 1.0, 0.2618, 13656},
        {true, 50.0, 0.0, 10.0, 1.0, 1.3090, 2730},
        {false, 1000.0, 200.0, 120.0, 6.0, 0.4238, 11963},
        {true, 1000.0, 200.0, 120.0, 6.0, 1.3448, 2357},
        {false, 1000.0, 0.0, 50.0, 0.0, 0.0, 16384},  // no gravity: straight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.High << " " << c.Distance << " " << c.Height);
        ASSERT_TRUE(Combat_Ballistic_Angle(c.High, c.Distance, c.Height, c.Speed, c.Gravity, angle));
        EXPECT_NEAR(angle, c.Angle, 1e-3);
        // The facing is compared exactly, unlike the angle, so any change to the tables or the
        // rounding behind it shows up here.
        ASSERT_TRUE(Combat_Ballistic_Facing(c.High, c.Distance, c.Height, c.Speed, c.Gravity, facing));
        EXPECT_EQ(facing.Raw, c.Facing);
    }
}

}  // namespace
