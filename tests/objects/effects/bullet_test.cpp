// Bullets on the battle world: how each kind of projectile flies, where it
// goes off and what it leaves, the scatter and shrapnel bounds, the nuclear
// wait, and the saved record.
#include "objects/effects/bullet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/fast_math.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "platform/com/class_objects.h"
#include "platform/memory_stream_ref.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Flies bullets over a loaded battle world and checks where they go, where they explode, what they
// leave behind and how they are saved. A test takes a projectile type from the world, sets the
// fields it is about, then creates and launches a bullet, often through the fixture's Fire. AI is
// then called by hand, one call a frame, or through Fly, which stops once the bullet has left
// Bullets or turned inactive. Bullets, AnimList, Rules, Scen and the class factories are global,
// so the fixture's SetUp and TearDown must bracket each test that makes bullets.
bool Is_Live(const BulletClass* bullet)
{
    // The pointer is compared but not followed, so a bullet that has already been deleted can
    // still be asked about.
    for (int32_t i = 0; i < Bullets.Count(); ++i) {
        if (Bullets[i] == bullet) {
            return true;
        }
    }
    return false;
}

// The battle world with the class factories registered, a fixed seed, an
// Azure tank at (10, 24) and a Crimson one at (20, 24).
class BulletTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but GoogleTest still calls TearDown, which
        // therefore has to cope with a half-built fixture.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Register_Class_Factories();
        // Scatter draws from this generator, so a fixed seed gives the same flights and explosions
        // on each run.
        Scen->RandomNumber = R250RandomClass(51);
        Tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_NE(Tank, nullptr);
        // Picture cell (10, 24) puts the shooter's centre at 10112,13696. The victim ten cells on
        // stands 10 * 256 = 2560 leptons further along X, at 12672,13696.
        Shooter = World.Make(Tank, World.House("Azure"), 10, 24);
        Victim = World.Make(Tank, World.House("Crimson"), 20, 24);
        Cannon = World.Type<WeaponTypeClass>("Cannon");
        ASSERT_NE(Cannon, nullptr);
    }
    void TearDown() override
    {
        // The loop ends because a bullet's destructor takes it out of Bullets. TearDown runs
        // before the fixture's members are destroyed, so the tanks and the world still exist while
        // the bullets go.
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
        ScalableBullets.Clear();
        Revoke_Class_Factories();
    }

    // The type is shared by the bullets made from it, so a field that a test writes through this
    // pointer also holds for the later shots of that test.
    BulletTypeClass* Projectile(const char* id) const { return World.Type<BulletTypeClass>(id); }

    // A bullet of `type` from 128 leptons above the shooter's centre at `target` with the
    // cannon's damage and warhead.
    BulletClass* Fire(BulletTypeClass* type, AbstractClass* target, const TPoint3D<double>& velocity,
                      int32_t speed = 40)
    {
        // The last argument becomes the bullet's IsBright, and 60 its Strength.
        BulletClass* bullet = type->Create_Bullet(target, Shooter.get(), 60, Cannon->Warhead, speed, false);
        if (bullet == nullptr) {
            // ASSERT macros return without a value and cannot be used in a function that returns a
            // pointer, so the failure is recorded by hand and callers check for null.
            ADD_FAILURE() << "no bullet";
            return nullptr;
        }
        // The weapon must be known before the launch: flak scatter is spread over the weapon's
        // Range and has already moved TargetCoord when Fire returns.
        bullet->Set_Weapon(Cannon);
        Coordinate muzzle = Shooter->Center_Coord();
        muzzle.Z += 128;
        if (!bullet->Launch_At_Coord(muzzle, velocity)) {
            ADD_FAILURE() << "not launched";
        }
        return bullet;
    }

    // Positions frame by frame until the bullet goes (or `frames` pass).
    std::vector<Coordinate> Fly(BulletClass* bullet, int32_t frames)
    {
        std::vector<Coordinate> trace;
        // Is_Live comes first, so IsActive is not read from a deleted bullet. A null bullet is not
        // found in Bullets either and gives an empty trace.
        for (int32_t i = 0; i < frames && Is_Live(bullet) && bullet->IsActive; ++i) {
            // The position is noted before AI moves the bullet. The first entry is thus the launch
            // point, and the last is where the bullet stood before its final AI call, which need
            // not be where it exploded.
            trace.push_back(bullet->Coord);
            bullet->AI();
            ++GameFrame;
        }
        return trace;
    }

    // Declared before the tanks, the world is destroyed after them, since members go in reverse
    // order.
    TestWorld World{"battle"};
    UnitTypeClass* Tank = nullptr;
    // The fixture owns both tanks, while the type pointers around them are borrowed from the world
    // and are not deleted here.
    std::unique_ptr<TechnoClass> Shooter;
    std::unique_ptr<TechnoClass> Victim;
    WeaponTypeClass* Cannon = nullptr;
};

TEST_F(BulletTest, CreatedThroughTheClassFactoryOnly)
{
    BulletTypeClass* const straight = Projectile("ProjStraight");
    ASSERT_NE(straight, nullptr);
    // Without a registered factory, creation must fail cleanly: a null result, and no entry left
    // in Bullets.
    Revoke_Class_Factories();
    EXPECT_EQ(straight->Create_Bullet(Victim.get(), Shooter.get(), 60, Cannon->Warhead, 40, false), nullptr);
    EXPECT_EQ(Bullets.Count(), 0);

    Register_Class_Factories();
    // This time the bright argument is true, so the IsBright check below shows that it is passed
    // on. The other checks read the state before any launch.
    BulletClass* const bullet = straight->Create_Bullet(Victim.get(), Shooter.get(), 60, Cannon->Warhead, 40, true);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(Bullets.Count(), 1);
    EXPECT_EQ(bullet->Type, straight);
    EXPECT_EQ(bullet->Strength, 60);
    EXPECT_EQ(bullet->Speed, 40);
    EXPECT_TRUE(bullet->IsBright);
    EXPECT_TRUE(bullet->IsCourseLocked);
    EXPECT_EQ(bullet->ColorScheme, -1);
    EXPECT_EQ(bullet->DamageScale, 256);
    EXPECT_EQ(bullet->LastCell, Cell(-1, -1));
    EXPECT_EQ(bullet->Get_RTTI(), RTTI_BULLET);

    // Objects holds it, so the world's CRC and dump reach it.
    const int32_t before = World.Crc();
    // The checksum in `before` was taken with the bullet created but not launched, so the change
    // below comes from the launch.
    ASSERT_TRUE(bullet->Launch_At_Coord(Shooter->Center_Coord(), {40.0, 0.0, 0.0}));
    EXPECT_TRUE(bullet->IsInLogic);  // the logic pass flies it
    EXPECT_NE(World.Crc(), before);
    EXPECT_NE(World.Dump().find("Bullet"), std::string::npos) << World.Dump();
}


std::string Text(const Coordinate& c)
{
    // There are no blanks inside a position, because the golden strings use a blank to part one
    // position from the next.
    return std::to_string(c.X) + "," + std::to_string(c.Y) + "," + std::to_string(c.Z);
}

// Each kind of flight from the shooter at the victim, 10 cells east: the
// first positions, the last one and the frames flown.
TEST_F(BulletTest, FlightsFollowTheirGoldenPaths)
{
    // Expected holds every fourth position from the launch on, then the last position and the
    // number of frames.
    struct Case {
        const char* Name;
        const char* Projectile;
        int32_t Rot;
        bool Vertical;
        TPoint3D<double> Velocity;
        int32_t Speed;
        const char* Expected;
    };
    // Worked from the straight shot: its fall grows by 3 a frame, so after 4 frames it is 3 + 6 +
    // 9 + 12 = 30 lower, at 98, and 4 * 40 = 160 further on, at 10272. The invisible one is
    // already on the victim in its first entry, since its launch puts it there.
    const Case cases[] = {
        {"straight", "ProjStraight", 0, false, {40.0, 0.0, 0.0}, 40,
         "10112,13696,128 10272,13696,98 10432,13696,20 10592,13696,-106 10752,13696,-280 "
         "last 10832,13696,-385 frames 19"},
        {"arcing", "ProjArc", 0, false, {40.0, 0.0, 40.0}, 40,
         "10112,13696,128 10272,13696,258 10432,13696,340 10592,13696,374 10752,13696,360 "
         "10912,13696,298 11072,13696,188 11232,13696,30 11392,13696,-176 last "
         "11512,13696,-362 frames 36"},
        {"homing", "ProjHoming", 20, false, {0.0, -30.0, 10.0}, 30,
         "10112,13696,128 10112,13663,138 10112,13585,158 10150,13504,264 10238,13512,424 "
         "10339,13520,528 10463,13528,528 10587,13536,528 10711,13544,528 10835,13552,528 "
         "10959,13560,528 11083,13568,528 11207,13577,528 11331,13587,528 11455,13597,528 "
         "11577,13606,462 11700,13617,420 11822,13626,354 11943,13636,320 12055,13644,272 "
         "12167,13652,223 12279,13661,174 12391,13671,124 12503,13681,75 last "
         "12531,13683,62 frames 94"},
        {"vertical", "ProjStraight", 0, true, {0.0, 0.0, 10.0}, 40,
         "10112,13696,128 10112,13696,198 10112,13696,316 10112,13696,473 last 10112,13696,593 frames 16"},
        {"invisible", "ProjInstant", 0, false, {100.0, 0.0, 0.0}, 100,
         "12672,13696,0 last 12672,13696,0 frames 1"},
    };
    for (const Case& c : cases) {
        BulletTypeClass* const type = Projectile(c.Projectile);
        ASSERT_NE(type, nullptr) << c.Projectile;
        // Each round writes these fields afresh, which lets the straight and the vertical case
        // share ProjStraight. The vertical one is last seen at 593, the last frame below the
        // detonation altitude of 600.
        type->Vertical = c.Vertical;
        type->ROT = c.Rot;
        type->DetonationAltitude = 600;
        BulletClass* const bullet = Fire(type, Victim.get(), c.Velocity, c.Speed);
        ASSERT_NE(bullet, nullptr);
        // The longest flight in the table takes 94 frames, so the limit of 200 just keeps a bullet
        // that fails to explode from looping on.
        const std::vector<Coordinate> trace = Fly(bullet, 200);
        std::string seen;
        for (size_t i = 0; i < trace.size(); i += 4) {
            seen += Text(trace[i]) + " ";
        }
        // The size counts AI calls. The straight shot's 19 frames hold 18 moves before the last
        // entry: 10112 + 18 * 40 = 10832.
        seen += "last " + Text(trace.back()) + " frames " + std::to_string(trace.size());
        EXPECT_EQ(seen, c.Expected) << c.Name;
        // The type outlives the round, so the vertical flight is switched off again for whoever
        // uses it next.
        type->Vertical = false;
        World.Logic_Step();
    }
}

// Explosion animations made since `before` entries of AnimList.
std::vector<Coordinate> Anims_Since(int32_t before)
{
    std::vector<Coordinate> made;
    // New animations are appended, so those at or after the old count are the new ones. This holds
    // as long as no earlier entry is removed in between.
    for (int32_t i = before; i < AnimList.Count(); ++i) {
        made.push_back(AnimList[i]->Coord);
    }
    return made;
}

TEST_F(BulletTest, ClusterScattersTheLaterExplosions)
{
    BulletTypeClass* const type = Projectile("ProjInstant");
    // Three explosions are expected: the first exactly on the target, the other two thrown around
    // it.
    type->Cluster = 3;
    AnimTypeClass* const boom = AnimTypeClass::Find_Or_Make("BULLETBOOM");
    // With a single entry in the list, whatever the damage picks is this animation, so the number
    // of new animations equals the number of explosions.
    Cannon->Warhead->AnimList.Clear();
    Cannon->Warhead->AnimList.Add(boom);
    const int32_t before = AnimList.Count();
    BulletClass* const bullet = Fire(type, Victim.get(), {}, 100);
    ASSERT_NE(bullet, nullptr);
    // One frame is enough, as an invisible bullet stands on its target from the launch and
    // explodes in its first AI call.
    Fly(bullet, 1);
    const std::vector<Coordinate> made = Anims_Since(before);
    // This check must be fatal, because made[0] is read right after it.
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0], Victim->Center_Coord());
    for (size_t i = 1; i < made.size(); ++i) {
        const int32_t dx = made[i].X - made[0].X;
        const int32_t dy = made[i].Y - made[0].Y;
        // The distance is taken on the ground plane, leaving out height. A cluster point may lie
        // neither on the target nor more than about two cells from it.
        const double distance = std::sqrt(double(dx) * dx + double(dy) * dy);
        EXPECT_GE(distance, 250.0) << i;
        EXPECT_LE(distance, 520.0) << i;
    }

    type->Cluster = 0;  // no explosion at all
    const int32_t after = AnimList.Count();
    Fly(Fire(type, Victim.get(), {}, 100), 1);
    EXPECT_EQ(AnimList.Count(), after);
}

// A negative ShrapnelCount throws its magnitude less the cells to the firer;
// the weapon's range looks no further than the 11 rings of the cell table.
TEST_F(BulletTest, ShrapnelCountsDownWithTheFirersDistance)
{
    BulletTypeClass* const type = Projectile("ProjInstant");
    BulletTypeClass* const piece = Projectile("ProjStraight");
    WeaponTypeClass* const shrapnel = WeaponTypeClass::Find_Or_Make("TestShrapnel");
    // The pieces fly as visible ProjStraight bullets, so each one thrown can be counted in
    // Bullets.
    shrapnel->Projectile = piece;
    shrapnel->Damage = 5;
    shrapnel->Warhead = Cannon->Warhead;
    shrapnel->Speed = 20;
    type->ShrapnelWeapon = shrapnel;
    type->ShrapnelCount = -4;
    // Cell chains are filled by hand: test technos do not mark their cells.
    std::vector<std::unique_ptr<TechnoClass>> enemies;
    // With the victim this makes four possible targets, more than the largest count expected
    // below, so a lack of enemies does not hide a wrong count in the first three cases.
    for (int32_t col : {21, 22, 23}) {
        enemies.push_back(World.Make(Tank, World.House("Crimson"), col, 26));
    }
    std::vector<TechnoClass*> chained{Victim.get()};
    for (const auto& enemy : enemies) {
        chained.push_back(enemy.get());
    }
    for (TechnoClass* techno : chained) {
        // The false flag files the tank in the cell's ground chain rather than the bridge deck's.
        techno->Get_Cell_Ptr()->Add_Object(techno, false);
    }
    struct Case {
        int32_t FirerCol;
        int32_t Range;
        int32_t Expected;
    };
    // The victim stands in column 20. A firer in column 18 is 2 cells off and leaves 4 - 2 = 2
    // pieces, while one in column 15 would leave 4 - 5 = -1, which counts as none. In the last row
    // 4 - 1 = 3 pieces are allowed, but the search finds just one target.
    const Case cases[] = {
        {18, 5 * 256, 2},    // 4 - 2 cells
        {15, 5 * 256, 0},    // 4 - 5 cells
        {19, 40 * 256, 3},   // a range past the table's last ring
        {19, -512, 1},       // the centre cell alone: the victim
    };
    for (const Case& c : cases) {
        shrapnel->Range = c.Range;
        std::unique_ptr<TechnoClass> firer = World.Make(Tank, World.House("Azure"), c.FirerCol, 24);
        BulletClass* const bullet = type->Create_Bullet(Victim.get(), firer.get(), 60, Cannon->Warhead, 100, false);
        ASSERT_NE(bullet, nullptr);
        ASSERT_TRUE(bullet->Launch_At_Coord(firer->Center_Coord(), {}));
        // Counted after the parent bullet was made, so the difference holds the pieces alone.
        const int32_t before = Bullets.Count();
        // Called directly and not through AI, so neither flight nor explosion plays a part in the
        // count.
        bullet->Shrapnel();
        EXPECT_EQ(Bullets.Count() - before, c.Expected) << c.FirerCol << " " << c.Range;
        // The parent and the pieces are deleted while their firer still exists; the firer itself
        // goes at the end of the round.
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
        firer->Remove_From_Map();
    }
    for (TechnoClass* techno : chained) {
        // The chains were filled by hand and must be emptied by hand, or the cells would go on
        // pointing at tanks that are destroyed when this test ends.
        techno->Get_Cell_Ptr()->Remove_Object(techno, false);
    }
    for (const auto& enemy : enemies) {
        enemy->Remove_From_Map();
    }
}

TEST_F(BulletTest, DegeneratingBulletWearsDownToFive)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    type->Degenerates = true;
    // A strength of 8 loses one a frame and meets the floor of 5 in the third, so the five frames
    // show both the loss and the stop.
    BulletClass* const bullet = type->Create_Bullet(Victim.get(), Shooter.get(), 8, Cannon->Warhead, 40, false);
    Coordinate muzzle = Shooter->Center_Coord();
    // Starting 400 up and climbing leaves the bullet room to stay in flight for all five AI calls.
    muzzle.Z += 400;
    ASSERT_TRUE(bullet->Launch_At_Coord(muzzle, {20.0, 0.0, 30.0}));
    std::vector<int32_t> damage;
    for (int32_t i = 0; i < 5; ++i) {
        bullet->AI();
        damage.push_back(bullet->Strength);
    }
    EXPECT_EQ(damage, (std::vector<int32_t>{7, 6, 5, 5, 5}));
}

TEST_F(BulletTest, MissileWithoutTargetClimbsToSafetyAndExplodes)
{
    BulletTypeClass* const type = Projectile("ProjHoming");
    type->ROT = 20;
    Rules->MissileSafetyAltitude = 600;
    BulletClass* const bullet = Fire(type, Victim.get(), {0.0, -30.0, 10.0}, 30);
    ASSERT_NE(bullet, nullptr);
    // Five frames with a target first, so the loss of it is met in mid-flight and not at the
    // launch.
    Fly(bullet, 5);
    bullet->Set_Target(nullptr);  // the target died in the air
    Coordinate last;
    for (int32_t i = 0; i < 200 && bullet->IsActive; ++i) {
        // `last` keeps the position before each AI call, so after the loop it is the one before
        // the explosion.
        last = bullet->Coord;
        bullet->AI();
    }
    EXPECT_FALSE(bullet->IsActive);
    // Together the two checks pin the frame: the bullet was still below 600 above the ground one
    // call earlier and has reached it now.
    EXPECT_GE(bullet->Coord.Z - TheMap.Get_Height_At(bullet->Coord), 600);
    EXPECT_LT(last.Z - TheMap.Get_Height_At(last), 600);
}

TEST_F(BulletTest, LeavingTheMapExplodesAtTheBorder)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    // Without gravity the shot keeps its height, so the border and not the ground ends the flight.
    Rules->Gravity = 0;
    BulletClass* const bullet = Fire(type, Victim.get(), {0.0, -200.0, 0.0}, 200);
    ASSERT_NE(bullet, nullptr);
    for (int32_t i = 0; i < 400 && bullet->IsActive; ++i) {
        bullet->AI();
    }
    ASSERT_FALSE(bullet->IsActive);
    // The bullet explodes at its last position inside the map. One more step of 200 north, which
    // is towards lower Y, would have left it, as the next check shows.
    EXPECT_TRUE(TheMap.In_Map_Coord(bullet->Coord));
    Coordinate beyond = bullet->Coord;
    beyond.Y -= 200;
    EXPECT_FALSE(TheMap.In_Map_Coord(beyond));
}

TEST_F(BulletTest, NuclearWarheadWaitsForItsFireball)
{
    WarheadTypeClass* const nuke = WarheadTypeClass::Find_Or_Make("NUKE");
    BulletTypeClass* const type = Projectile("ProjInstant");
    // Without the fireball's type it goes off at once.
    BulletClass* plain = type->Create_Bullet(Victim.get(), Shooter.get(), 10, nuke, 100, false);
    ASSERT_TRUE(plain->Launch_At_Coord(Shooter->Center_Coord(), {}));
    // This shot has to come before NUKEBALL is made below, since the existence of that type is
    // what turns the waiting on.
    plain->AI();
    EXPECT_FALSE(plain->IsActive);

    AnimTypeClass* const ball = AnimTypeClass::Find_Or_Make("NUKEBALL");
    ASSERT_NE(ball, nullptr);
    BulletClass* const bullet = type->Create_Bullet(Victim.get(), Shooter.get(), 10, nuke, 100, false);
    ASSERT_TRUE(bullet->Launch_At_Coord(Shooter->Center_Coord(), {}));
    // The first AI call reaches the target but starts the fireball instead of exploding, and files
    // the bullet in AnimTrackers so that it hears of the animation's end.
    bullet->AI();
    ASSERT_TRUE(bullet->IsActive);
    ASSERT_TRUE(bullet->IsWaiting);
    ASSERT_NE(bullet->WaitAnim, nullptr);
    EXPECT_GE(AnimTrackers.ID(bullet), 0);
    // While the fireball plays, a further AI call must change nothing.
    bullet->AI();
    EXPECT_TRUE(bullet->IsActive);

    // The fireball's end tells the bullet through AnimTrackers.
    AnimClass* const anim = bullet->WaitAnim;
    // The animation's end clears WaitAnim, which is why the pointer was copied first. The
    // explosion itself follows in the bullet's next AI call, and that also takes it out of
    // AnimTrackers.
    anim->Un_Init();
    EXPECT_EQ(bullet->WaitAnim, nullptr);
    bullet->AI();
    EXPECT_FALSE(bullet->IsActive);
    EXPECT_LT(AnimTrackers.ID(bullet), 0);
}

TEST_F(BulletTest, ScalableBulletsSlowTheTrailer)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    type->Scalable = true;
    type->SpawnDelay = 3;
    std::vector<int32_t> delays;
    for (int32_t i = 0; i < 11; ++i) {
        BulletClass* const bullet = type->Create_Bullet(Victim.get(), Shooter.get(), 10, Cannon->Warhead, 40, false);
        // These bullets are never launched, so they are registered by hand.
        bullet->Register_Scalable();
        delays.push_back(type->ScaledSpawnDelay);
    }
    // The delay depends on how many bullets are registered: it stays at the type's own 3 up to the
    // seventh, is 4 from the eighth and 5 at the eleventh.
    EXPECT_EQ(delays, (std::vector<int32_t>{3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 5}));
    EXPECT_EQ(ScalableBullets.Count(), 11);
    // A bullet that goes leaves the list; the delay stays.
    Bullets[0]->Un_Init();
    EXPECT_EQ(ScalableBullets.Count(), 10);
    EXPECT_EQ(type->ScaledSpawnDelay, 5);
}

// Flak scatter is spread over the weapon's range: without a positive range
// the point stays and nothing is drawn.
TEST_F(BulletTest, FlakScatterNeedsAPositiveRange)
{
    BulletTypeClass* const type = Projectile("ProjInstant");
    type->FlakScatter = true;
    // The scatter distance is the same in each round, so the weapon's range alone decides whether
    // the point moves.
    Rules->BallisticScatter = 256;
    for (const int32_t range : {0, -512, 1280}) {
        Cannon->Range = range;
        // A copy of the whole generator is kept, because a single draw changes its state and shows
        // up in the byte comparison below.
        const R250RandomClass before = Scen->RandomNumber;
        BulletClass* const bullet = Fire(type, Victim.get(), {}, 100);
        ASSERT_NE(bullet, nullptr);
        const bool drew = std::memcmp(&before, &Scen->RandomNumber, sizeof(before)) != 0;
        if (range > 0) {
            EXPECT_TRUE(drew);
            EXPECT_NE(bullet->TargetCoord, Victim->Center_Coord());
        } else {
            EXPECT_FALSE(drew) << range;
            EXPECT_EQ(bullet->TargetCoord, Victim->Center_Coord()) << range;
        }
    }
}

// The homing rate is one byte of 256ths of a turn: a larger ROT turns as
// fast as 255 does, never by what a wrapped angle would give.
TEST_F(BulletTest, HomingRateIsClampedToOneByte)
{
    BulletTypeClass* const type = Projectile("ProjHoming");
    // Set to zero for both rates, so ROT is all that differs between the two rounds.
    Rules->MissileROTVar = 0.0;
    for (const int32_t rot : {255, 300}) {
        type->ROT = rot;
        // Heading north at full speed; the victim lies east.
        BulletClass* const bullet = Fire(type, Victim.get(), {0.0, -40.0, 0.0}, 40);
        ASSERT_NE(bullet, nullptr);
        // Written again after the launch, so that the bullet heads exactly north before its one AI
        // call, whatever the launch made of the velocity.
        bullet->Velocity = {0.0, -40.0, 0.0};
        bullet->AI();
        // Y grows to the south, so it is negated to make east 0 and north a quarter turn. That
        // quarter is 64 of 256 steps, within reach of 255 in one frame. Wrapped to a byte, 300
        // would be 44 steps, about 62 degrees, and would leave the bullet some 28 degrees short.
        const double heading = Fast_Atan2(-bullet->Velocity.Y, bullet->Velocity.X);
        EXPECT_NEAR(heading, 0.0, 0.05) << rot;  // straight at the victim
    }
}

// A flat shot along a row through a tank standing five cells on: which
// occupants stop it and where it then goes off. Enemies and the target stop
// it within 128 leptons, on the ground's chain or the bridge deck's; allies
// and anything farther let it pass. Only an Inaccurate shot goes off at the
// new position rather than the one it flew from.
TEST_F(BulletTest, OccupantsOfTheNewCellStopTheFlight)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    // No gravity, so the shot keeps the height it was launched at and its distance to the tank
    // depends on X alone.
    Rules->Gravity = 0;
    struct Case {
        const char* Name;
        const char* House;
        bool IsTarget;
        bool Deck;
        int32_t Height;
        bool Inaccurate;
        int32_t StopsAt;  // lepton X less the tank's; 0: flies past
    };
    // From 300 short of the tank at 40 a frame, 50 above it: 100 short is
    // the first step within 128 (sqrt(100^2 + 50^2) < 128 < sqrt(140^2 + 50^2)).
    const Case cases[] = {
        {"enemy", "Crimson", false, false, 50, false, -140},
        {"enemy, inaccurate", "Crimson", false, false, 50, true, -100},
        {"enemy on the deck", "Crimson", false, true, 50, false, -140},
        {"ally", "Azure", false, false, 50, false, 0},
        {"ally as target", "Azure", true, false, 50, false, -140},
        {"enemy passed overhead", "Crimson", false, false, 200, false, 0},
    };
    for (const Case& c : cases) {
        type->Inaccurate = c.Inaccurate;
        std::unique_ptr<TechnoClass> tank = World.Make(Tank, World.House(c.House), 15, 24);
        CellClass* const cell = tank->Get_Cell_Ptr();
        cell->Add_Object(tank.get(), c.Deck);
        const Coordinate centre = tank->Center_Coord();
        // When the tank is not the target, the shot is aimed at the victim five cells beyond it,
        // so the tank is merely in the way.
        AbstractClass* const target = c.IsTarget ? static_cast<AbstractClass*>(tank.get()) : Victim.get();
        BulletClass* const bullet = type->Create_Bullet(target, Shooter.get(), 60, Cannon->Warhead, 40, false);
        ASSERT_NE(bullet, nullptr);
        bullet->Set_Weapon(Cannon);
        ASSERT_TRUE(bullet->Launch_At_Coord({centre.X - 300, centre.Y, centre.Z + c.Height}, {40.0, 0.0, 0.0}));
        Fly(bullet, 200);
        EXPECT_FALSE(bullet->IsActive) << c.Name;
        if (c.StopsAt != 0) {
            // The target's own stop puts the bullet onto it.
            const int32_t expected = c.IsTarget ? 0 : c.StopsAt;
            EXPECT_EQ(bullet->Coord.X - centre.X, expected) << c.Name;
        } else {
            // Being past the 128 lepton radius on the far side proves that the tank did not stop
            // the shot.
            EXPECT_GT(bullet->Coord.X - centre.X, 128) << c.Name;
        }
        // The tank leaves its chain and the map before it is destroyed at the end of the round,
        // and the bullets, one of which targets it, are deleted before that too.
        cell->Remove_Object(tank.get(), c.Deck);
        tank->Remove_From_Map();
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
    }
}

// A bouncing shell dropped straight onto a ramp leaves it downhill, measured
// on the ground's own heights; at elasticity 1 it keeps its speed. Flat
// ground turns the fall straight over, scaled.
TEST_F(BulletTest, BouncyShellsLeaveSlopesDownhill)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    type->Bouncy = true;
    // Gravity would change the speed during the frame; without it the bounce alone does.
    Rules->Gravity = 0;
    struct Case {
        uint8_t Slope;
        int32_t X;  // point in the cell, leptons
        int32_t Y;
        double Elasticity;
    };
    const Case cases[] = {
        {0, 128, 128, 0.5}, {1, 128, 128, 1.0}, {2, 128, 128, 1.0}, {3, 128, 128, 1.0},
        {4, 128, 128, 1.0}, {5, 192, 192, 1.0}, {7, 64, 64, 1.0},   {3, 128, 128, 0.5},
    };
    Coordinate origin = Shooter->Center_Coord();
    origin.X += 3 * 256;
    CellClass* const cell = TheMap.Cell_At_Coord(origin);
    ASSERT_NE(cell, nullptr);
    // The cell belongs to the world, so its own slope is kept and put back after the cases.
    const uint8_t slope = cell->SlopeType;
    for (const Case& c : cases) {
        cell->SlopeType = c.Slope;
        type->Elasticity = c.Elasticity;
        // Clearing the low eight bits gives the cell's corner, to which the point inside the cell
        // is added. For example 10880 becomes 10752, and 10752 + 192 = 10944.
        Coordinate at{(origin.X & ~0xFF) + c.X, (origin.Y & ~0xFF) + c.Y, 0};
        const auto ground = [&](int32_t dx, int32_t dy) {
            return double(TheMap.Get_Height_At({at.X + dx, at.Y + dy, 0}));
        };
        // Starting 30 above the ground and falling 60 a frame, the shell meets the ground in its
        // first AI call.
        at.Z = int32_t(ground(0, 0)) + 30;
        BulletClass* const bullet = type->Create_Bullet(Victim.get(), Shooter.get(), 60, Cannon->Warhead, 60, false);
        ASSERT_NE(bullet, nullptr);
        ASSERT_TRUE(bullet->Launch_At_Coord(at, {0.0, 0.0, -60.0}));
        bullet->AI();
        ASSERT_TRUE(bullet->IsActive) << int(c.Slope);
        const TPoint3D<double> v = bullet->Velocity;
        if (c.Slope == 0) {
            // Half of the 60 it fell with comes back upwards, and nothing sideways.
            EXPECT_EQ(v, (TPoint3D<double>{0.0, 0.0, 30.0}));
        } else {
            // Height on the west side less height on the east side is positive where the ground
            // falls to the east, so the pair points downhill. The points 32 to either side stay
            // inside the cell even for 192 and 64.
            const double downhill_x = ground(-32, 0) - ground(32, 0);
            const double downhill_y = ground(0, -32) - ground(0, 32);
            const double horizontal = std::hypot(v.X, v.Y);
            ASSERT_GT(std::hypot(downhill_x, downhill_y), 0.0) << int(c.Slope);  // a point on the ramp
            EXPECT_GT(v.Z, 0.0) << int(c.Slope);
            // The dot product must exceed 0.9 of the product of the lengths, so the shell may
            // leave at most about 26 degrees off the steepest way down.
            EXPECT_GT(v.X * downhill_x + v.Y * downhill_y, 0.9 * horizontal * std::hypot(downhill_x, downhill_y))
                << int(c.Slope) << " " << v.X << "," << v.Y;
            if (c.Elasticity == 1.0) {
                EXPECT_NEAR(std::hypot(horizontal, v.Z), 60.0, 1e-3) << int(c.Slope);
            } else {
                EXPECT_LT(std::hypot(horizontal, v.Z), 60.0 * 0.9) << int(c.Slope);
            }
        }
        delete bullet;
    }
    cell->SlopeType = slope;
}

// Little-endian record bytes, written by hand from the layout.
struct Bytes {
    std::vector<uint8_t> Data;
    Bytes& U8(uint8_t v)
    {
        Data.push_back(v);
        return *this;
    }
    // The cast to unsigned comes before the shift, so a negative value gives its plain two's
    // complement bytes: -1 becomes FF FF.
    Bytes& I16(int16_t v) { return U8(uint8_t(v)).U8(uint8_t(uint16_t(v) >> 8)); }
    Bytes& I32(int32_t v)
    {
        // The lowest byte goes first, so 0x7FFFFFFF is written as FF FF FF 7F.
        for (int shift = 0; shift < 32; shift += 8) {
            U8(uint8_t(uint32_t(v) >> shift));
        }
        return *this;
    }
    Bytes& F64(double v)
    {
        uint64_t bits;
        // Copying takes the bit pattern unchanged. 1.5 is 3FF8000000000000 in hexadecimal and is
        // written as six zero bytes, then F8 and 3F.
        std::memcpy(&bits, &v, sizeof(bits));
        for (int shift = 0; shift < 64; shift += 8) {
            U8(uint8_t(bits >> shift));
        }
        return *this;
    }
};

// The bullet's own record after the object part: the fuse, then its fields.
std::vector<uint8_t> Own_Record(int32_t type, int32_t owner, int32_t target, int32_t warhead, int32_t weapon,
                                int32_t wait_anim, bool waiting = false)
{
    // Apart from the keys and the waiting flag, the values are the ones the record test sets on
    // its bullet, so both places must change together. The fields follow one another without
    // padding and take 153 bytes.
    Bytes b;
    b.I32(7).I32(0).I32(0x7FFFFFFF).I32(7).I32(0).I32(5);     // Timer, ArmTimer
    b.I32(12672).I32(13696).I32(0).I32(1234);                  // Location, Risk
    b.I32(type).I32(owner).U8(1);                              // Type, Owner, IsBright
    b.F64(1.5).F64(-2.0).F64(0.25);                            // Velocity
    b.U8(0).I32(3).I32(target).I32(40).I32(-1);                // lock, counter, Target, Speed, ColorScheme
    b.F64(0.0).F64(0.0).I32(warhead).U8(2).U8(9).I32(weapon);  // homing state, Warhead, frames, Weapon
    b.I32(10112).I32(13696).I32(128);                          // SourceCoord
    b.I32(12672).I32(13696).I32(0);                            // TargetCoord
    b.I16(39).I16(53).I32(256).I32(wait_anim).U8(waiting);     // LastCell, DamageScale, WaitAnim, IsWaiting
    return b.Data;
}

TEST_F(BulletTest, RecordSavesFieldByFieldAndLoadsWithTypedFixUps)
{
    BulletTypeClass* const type = Projectile("ProjStraight");
    BulletClass* const bullet = type->Create_Bullet(Victim.get(), Shooter.get(), 60, Cannon->Warhead, 40, true);
    ASSERT_NE(bullet, nullptr);
    bullet->Set_Weapon(Cannon);
    bullet->Timer = {};
    // A timer takes three numbers in the record: its start, a zero and its duration.
    bullet->Timer.Started = 7;
    bullet->Timer.Duration = 0x7FFFFFFF;
    bullet->ArmTimer.Started = 7;
    bullet->ArmTimer.Duration = 5;
    bullet->Location = {12672, 13696, 0};
    bullet->Risk = 1234;
    bullet->Velocity = {1.5, -2.0, 0.25};
    bullet->IsCourseLocked = false;
    bullet->CourseLockCounter = 3;
    bullet->AnimFrame = 2;
    bullet->AnimCountdown = 9;
    bullet->SourceCoord = {10112, 13696, 128};
    bullet->TargetCoord = {12672, 13696, 0};
    bullet->LastCell = Cell(39, 53);

    // Saving must be started before any key is asked for. The expected record below asks Save_Key
    // for the same objects and relies on getting the keys that Save has written.
    SwizzleManager.Start_Save();
    StreamRef saved;
    ASSERT_EQ(bullet->Save(saved, 0), S_OK);
    const std::vector<uint8_t> own =
        Own_Record(SwizzleManager.Save_Key(type), SwizzleManager.Save_Key(Shooter.get()),
                   SwizzleManager.Save_Key(Victim.get()), SwizzleManager.Save_Key(Cannon->Warhead),
                   SwizzleManager.Save_Key(Cannon), 0);
    const std::vector<uint8_t>& bytes = saved->Bytes();
    ASSERT_GT(bytes.size(), own.size());
    // The object part's length is not fixed here; it is whatever comes before the bullet's own
    // bytes, counted from the end.
    const std::vector<uint8_t> head(bytes.begin(), bytes.end() - own.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - own.size(), bytes.end()), own);

    // The object part as saved, then the own part by hand with keys of its own.
    std::vector<uint8_t> record = head;
    const std::vector<uint8_t> hand = Own_Record(71, 72, 73, 74, 75, 0);
    record.insert(record.end(), hand.begin(), hand.end());
    // Settles what is pending so far, so the counts returned below speak of the loads that follow.
    SwizzleManager.Resolve();
    {
        BulletClass loaded;
        StreamRef stream(record);
        ASSERT_EQ(loaded.Load(stream), S_OK);
        // Load leaves requests for keys 71 to 75. The objects are announced afterwards, as
        // pointers to their common base, and Resolve then fills the fields.
        SwizzleManager.Here_I_Am(71, static_cast<AbstractClass*>(type));
        SwizzleManager.Here_I_Am(72, static_cast<AbstractClass*>(Shooter.get()));
        SwizzleManager.Here_I_Am(73, static_cast<AbstractClass*>(Victim.get()));
        SwizzleManager.Here_I_Am(74, static_cast<AbstractClass*>(Cannon->Warhead));
        SwizzleManager.Here_I_Am(75, static_cast<AbstractClass*>(Cannon));
        EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
        EXPECT_EQ(loaded.Type, type);
        EXPECT_EQ(loaded.Owner, Shooter.get());
        EXPECT_EQ(loaded.Target, Victim.get());
        EXPECT_EQ(loaded.Warhead, Cannon->Warhead);
        EXPECT_EQ(loaded.Weapon, Cannon);
        // Strength is not among the bullet's own bytes, so this value shows that the object part
        // was read as well.
        EXPECT_EQ(loaded.Strength, 60);
        EXPECT_TRUE(loaded.IsBright);
        EXPECT_EQ(loaded.Velocity, (TPoint3D<double>{1.5, -2.0, 0.25}));
        EXPECT_EQ(loaded.ArmTimer.Duration, 5);
        EXPECT_EQ(loaded.Risk, 1234);
        EXPECT_EQ(loaded.AnimCountdown, 9);
        EXPECT_EQ(loaded.LastCell, Cell(39, 53));
        EXPECT_EQ(loaded.TargetCoord, (Coordinate{12672, 13696, 0}));
    }

    // Keys of the wrong kind leave their fields null.
    {
        BulletClass crossed;
        // Five fields get the key of an object of another class, such as the warhead's 74 for
        // Type. Target keeps its proper 73 and must still be filled.
        const std::vector<uint8_t> swapped = Own_Record(74, 71, 73, 72, 71, 75);
        std::vector<uint8_t> wrong = head;
        wrong.insert(wrong.end(), swapped.begin(), swapped.end());
        StreamRef stream(wrong);
        ASSERT_EQ(crossed.Load(stream), S_OK);
        SwizzleManager.Here_I_Am(71, static_cast<AbstractClass*>(type));
        SwizzleManager.Here_I_Am(72, static_cast<AbstractClass*>(Shooter.get()));
        SwizzleManager.Here_I_Am(73, static_cast<AbstractClass*>(Victim.get()));
        SwizzleManager.Here_I_Am(74, static_cast<AbstractClass*>(Cannon->Warhead));
        SwizzleManager.Here_I_Am(75, static_cast<AbstractClass*>(Cannon));
        EXPECT_EQ(SwizzleManager.Resolve().WrongClass, 5);
        EXPECT_EQ(crossed.Type, nullptr);
        EXPECT_EQ(crossed.Owner, nullptr);
        EXPECT_EQ(crossed.Warhead, nullptr);
        EXPECT_EQ(crossed.Weapon, nullptr);
        EXPECT_EQ(crossed.WaitAnim, nullptr);
        EXPECT_EQ(crossed.Target, Victim.get());
    }

    // A bullet saved while it waited for its fireball listens for it again.
    const AbstractClass* gone = nullptr;
    {
        BulletClass waiting;
        // Just the address is kept, to look it up in AnimTrackers after the bullet has been
        // destroyed.
        gone = &waiting;
        std::vector<uint8_t> record_waiting = head;
        const std::vector<uint8_t> own_waiting = Own_Record(0, 0, 0, 0, 0, 0, true);
        record_waiting.insert(record_waiting.end(), own_waiting.begin(), own_waiting.end());
        StreamRef stream(record_waiting);
        ASSERT_EQ(waiting.Load(stream), S_OK);
        EXPECT_TRUE(waiting.IsWaiting);
        EXPECT_GE(AnimTrackers.ID(&waiting), 0);
    }
    EXPECT_EQ(AnimTrackers.ID(const_cast<AbstractClass*>(gone)), -1);  // and leaves with it
    SwizzleManager.Resolve();

    // A record cut anywhere fails and leaves no request behind.
    for (size_t cut = head.size(); cut < record.size(); ++cut) {
        // Each length from the end of the object part to one byte short of the whole record is
        // tried, 153 cuts in all.
        BulletClass loaded;
        StreamRef stream(record);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(loaded.Load(stream))) << cut;
        // Checked while the bullet still exists, so the failed Load itself must have withdrawn its
        // requests, and not the destructor.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
    }
    SwizzleManager.Resolve();

    // Saved games name the class; only a bullet's may be made here.
    StreamRef whole;
    ASSERT_EQ(OleSaveToStream(bullet, whole), S_OK);
    const CLSID bullets[] = {BulletClass::ClassID};
    const CLSID anims[] = {AnimClass::ClassID};
    for (const auto& [allowed, expected] :
         {std::pair{std::span<const CLSID>(bullets), S_OK}, std::pair{std::span<const CLSID>(anims), E_ACCESSDENIED}}) {
        // Both rounds read the same stream, so it is rewound before each.
        whole->Seek(0, 0, nullptr);
        IUnknown* object = nullptr;
        EXPECT_EQ(OleLoadFromStream(whole, IID_IUnknown, reinterpret_cast<void**>(&object), allowed), expected);
        if (object != nullptr) {
            // The interface pointer is cast back to the full bullet, so that delete runs on the
            // complete object.
            delete dynamic_cast<BulletClass*>(static_cast<IPersistStream*>(object));
        }
    }
    SwizzleManager.Resolve();
}

TEST(BulletRows, LaterOwnersAreListed)
{
    // The whole list is compared in order, so a row added to or dropped from Bullet_Missing_Rows
    // must be matched here.
    std::vector<std::string> listed;
    for (const RowOwner& row : Bullet_Missing_Rows()) {
        listed.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "Parasite: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                      }));
}

}  // namespace
