// A techno's shot: burst and rearm, the muzzle flash, the launch velocity
// (pitch, radial fan, scatter), the lead on a mover, the predicted damage,
// the death weapon, and the detach notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "objects/core/game_flags.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/combat.h"
#include "rules/anim_type.h"
#include "scenario/scenario.h"
#include "techno_weapon_fixture.h"
#include "world/test_world.h"

namespace {

// Fires tanks at one another through Fire_At and checks the returned bullet's velocity, the
// firer's burst, rearm, ammo and target state, and the flash left in AnimList. Other tests call
// the steps around a shot directly: elevation, lead, predicted damage, death weapon, recoil and
// Detach. Tanks and bullets take their values from type records that a whole test shares, so tests
// set fields on Tank, Cannon or Artillery before firing, and many put them back at the end.
// Bullets, AnimList, the scenario's random generator and TechnoFireRows are global, which is why
// SetUp seeds and registers while TearDown empties and restores.
class TechnoShotTest : public TechnoWeaponTest {
public:
    void SetUp() override
    {
        TechnoWeaponTest::SetUp();
        Register_Class_Factories();
        // A fixed seed makes the random rearm delays and scatter repeat from run to run.
        Scen->RandomNumber = R250RandomClass(51);
    }
    void TearDown() override
    {
        // Shots and flashes go before the technos that made them.
        while (Bullets.Count() > 0) {
            // Deleting a bullet must take it out of Bullets, or this loop would never end. Going
            // from the back leaves the indices of the others alone.
            delete Bullets[Bullets.Count() - 1];
        }
        while (AnimList.Count() > 0) {
            // The same holds here: the destructor is what shortens AnimList.
            delete AnimList[AnimList.Count() - 1];
        }
        Revoke_Class_Factories();
        // Undoes the movement and speed functions a test may have put in, so that the next test
        // starts with the original rows.
        TechnoFireRows = SavedFireRows;
        TechnoWeaponTest::TearDown();
    }

    // The heading of a launch velocity in radians, counter-clockwise from
    // east with y growing south.
    static double Heading(const BulletClass& bullet) { return std::atan2(-bullet.Velocity.Y, bullet.Velocity.X); }
    static double Length(const TPoint3D<double>& v) { return std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z); }

    // Copied while the fixture object is built, before SetUp and the test body can change the
    // rows. GoogleTest builds a new fixture for each test, so the copy is taken afresh.
    TechnoFireStepRows SavedFireRows = TechnoFireRows;
};

// With Burst at 3 the index runs 1, 2 and back to 0. The first two delays are short, 3 to 5
// frames, and the shot that closes the burst brings the long one of 50 to 52.
TEST_F(TechnoShotTest, BurstRearmsQuicklyUntilItsLastShot)
{
    Cannon->Burst = 3;
    struct Case {
        const char* Name;
        int32_t FirstDelay;  // the unit type's BurstDelay0; -1 for none
        // Inclusive bounds by shot number. Equal bounds demand an exact delay, as the 7 taken from
        // BurstDelay[0] in the second case.
        int32_t Low[3];
        int32_t High[3];
    };
    const Case cases[] = {
        {"random within the burst", -1, {3, 3, 50}, {5, 5, 52}},
        {"the unit's own first delay", 7, {7, 3, 50}, {7, 5, 52}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what the previous case left, so that just the first delay can differ from the
        // random ones.
        for (int32_t& delay : Tank->BurstDelay) {
            delay = -1;
        }
        Tank->BurstDelay[0] = c.FirstDelay;
        // A new tank for each case begins its burst at index 0.
        auto tank = Make_Tank(Azure, 4, 6);
        auto enemy = Make_Tank(Crimson, 7, 6);
        tank->Assign_Target(enemy.get());
        const int32_t indices[] = {1, 2, 0};
        for (int32_t shot = 0; shot < 3; ++shot) {
            // Fire_At does not itself wait for the rearm timer: all three shots leave without a
            // frame passing between them. Whoever calls it has to check readiness first.
            ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr) << "shot " << shot;
            EXPECT_EQ(tank->CurrentBurstIndex, indices[shot]);
            EXPECT_GE(tank->LastRearmDelay, c.Low[shot]) << "shot " << shot;
            EXPECT_LE(tank->LastRearmDelay, c.High[shot]) << "shot " << shot;
            // No frame has passed since the shot, so the timer still holds the whole delay.
            EXPECT_EQ(tank->RearmTimer.Remaining(), tank->LastRearmDelay);
        }
    }
}

// A refused shot returns null and must leave no trace: no bullet in the list and no step of the
// burst index.
TEST_F(TechnoShotTest, NothingIsFiredWithoutWeaponTargetOrArc)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    tank->Assign_Target(enemy.get());
    EXPECT_EQ(tank->Fire_At(nullptr, 0), nullptr);
    EXPECT_EQ(tank->Fire_At(enemy.get(), 5), nullptr);  // no weapon there
    // While this flag is up even a valid shot at a valid target is refused.
    ObjectPlacementActive = true;
    EXPECT_EQ(tank->Fire_At(enemy.get(), 0), nullptr);
    ObjectPlacementActive = false;
    EXPECT_EQ(Bullets.Count(), 0);
    EXPECT_EQ(tank->CurrentBurstIndex, 0);

    // A shell that cannot climb to a target far above: released, no rearm.
    Tank->Weapon_Record(0)->Weapon = Artillery;
    // At this height no arc reaches the target; ElevationForLobbedShots gets the special answer
    // 0xE000 for the same height. The refusal comes after the weapon was accepted, so the rearm
    // delay is checked as well.
    enemy->Set_Height(20000);
    EXPECT_EQ(tank->Fire_At(enemy.get(), 0), nullptr);
    EXPECT_EQ(Bullets.Count(), 0);
    EXPECT_EQ(tank->LastRearmDelay, 0);
    Tank->Weapon_Record(0)->Weapon = Cannon;
}

// With eight entries the facing is rounded to the nearest octant and moved on by one, wrapping at
// eight. 0x6000 is octant 3 and gives entry 4; 0xE000 is octant 7 and wraps to 0; 0xF000 rounds up
// to north, octant 0, and gives 1. The shorter lists here give their first entry whatever the
// facing.
TEST_F(TechnoShotTest, MuzzleFlashByFiringFacing)
{
    std::vector<AnimTypeClass*> flashes;
    // The number in the name equals the index in the list, so Expected can be used directly as an
    // index into flashes.
    for (int32_t i = 0; i < 8; ++i) {
        flashes.push_back(AnimTypeClass::Find_Or_Make(("MUZZ" + std::to_string(i)).c_str()));
    }
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    tank->Assign_Target(enemy.get());
    struct Case {
        int32_t Entries;
        int32_t Facing;
        int32_t Expected;
    };
    // Octant f of the facing picks entry f + 1.
    const Case cases[] = {{8, 0x0000, 1}, {8, 0x2000, 2}, {8, 0x6000, 4}, {8, 0xE000, 0},
                          {8, 0xF000, 1}, {3, 0x6000, 0}, {1, 0xE000, 0}};
    for (const Case& c : cases) {
        Cannon->Anim.Clear();
        for (int32_t i = 0; i < c.Entries; ++i) {
            Cannon->Anim.Add(flashes[i]);
        }
        tank->BodyFacing.Set_Immediate(DirStruct(c.Facing));
        tank->RearmTimer.Start(0);
        // Flashes of earlier cases stay in AnimList until TearDown, so the check is for one more
        // than before, and the new one is the last.
        const int32_t before = AnimList.Count();
        ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr);
        ASSERT_EQ(AnimList.Count(), before + 1) << c.Entries << " entries, facing " << c.Facing;
        AnimClass* flash = AnimList[AnimList.Count() - 1];
        EXPECT_EQ(flash->Type, flashes[c.Expected]) << c.Entries << " entries, facing " << c.Facing;
        EXPECT_EQ(flash->AttachedTo, tank.get());
    }
    Cannon->Anim.Clear();
}

// A straight shot flies level while the height difference is at most 200
// leptons, and climbs by atan((h - 20) / distance) beyond; a voxel
// projectile aimed below the firer flies straight down.
TEST_F(TechnoShotTest, PitchOfStraightShots)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 8, 6);
    tank->Assign_Target(enemy.get());
    const Coordinate from = tank->Fire_Coord(0);
    double level = 0.0;
    // Height 0 has to come first, since it records the level speed that the later shots are
    // compared with.
    for (const int32_t height : {0, 150, 600, 900}) {
        SCOPED_TRACE(height);
        enemy->Set_Height(height);
        const Coordinate to = enemy->Target_Coord();
        // Measured from the muzzle to the target point, not from the ground. The height set above
        // is therefore not the difference that chooses between level and pitched flight.
        const double dz = to.Z - from.Z;
        BulletClass* shot = tank->Fire_At(enemy.get(), 0);
        ASSERT_NE(shot, nullptr);
        const double pitch = std::atan2(shot->Velocity.Z, std::hypot(shot->Velocity.X, shot->Velocity.Y));
        if (std::fabs(dz) <= 200) {
            EXPECT_EQ(shot->Velocity.Z, 0.0);
        } else {
            // With a difference of 600 over a distance of 1000 this is atan(580 / 1000), about 30
            // degrees. The sign of the difference is applied afterwards, because the 20 comes off
            // its size.
            const double expected = std::atan((std::fabs(dz) - 20.0) / std::hypot(to.X - from.X, to.Y - from.Y));
            EXPECT_NEAR(pitch, dz > 0 ? expected : -expected, 0.01);
        }
        // Pitched, the shot keeps its speed.
        if (height == 0) {
            level = Length(shot->Velocity);
            EXPECT_GT(level, 0.0);
        }
        EXPECT_NEAR(Length(shot->Velocity), level, 1e-3);
    }

    Cannon->Projectile->Voxel = true;
    enemy->Set_Height(0);
    // The firer is now above its target, and the target is still cells away, so a normal shot
    // would have a horizontal part.
    tank->Set_Height(600);
    BulletClass* down = tank->Fire_At(enemy.get(), 0);
    // Put back before the assertion below, which would leave the test at once if it failed.
    Cannon->Projectile->Voxel = false;
    ASSERT_NE(down, nullptr);
    EXPECT_NEAR(down->Velocity.X, 0.0, 0.01);
    EXPECT_NEAR(down->Velocity.Y, 0.0, 0.01);
    EXPECT_LT(down->Velocity.Z, 0.0);
}

// Four segments give headings 0, 45, 90 and 135 degrees from the start of the fan. The index then
// returns to 0, and the fifth shot repeats the first.
TEST_F(TechnoShotTest, RadialFanTurnsByAnEighthAndStartsOver)
{
    Tank->RadialFireSegments = 4;
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 8, 6);
    tank->Assign_Target(enemy.get());
    tank->BodyFacing.Set_Immediate(DirStruct(0x4000));
    std::vector<double> headings;
    for (int32_t shot = 0; shot < 5; ++shot) {
        BulletClass* bullet = tank->Fire_At(enemy.get(), 0);
        ASSERT_NE(bullet, nullptr);
        headings.push_back(Heading(*bullet));
        EXPECT_EQ(tank->RadialFireIndex, (shot + 1) % 4);
    }
    // The fan begins a quarter turn clockwise from the body's direction and turns
    // counter-clockwise from there, in the sense that Heading measures.
    const double base = DirStruct(0x4000).Radians() - M_PI / 2;
    for (int32_t shot = 0; shot < 5; ++shot) {
        // The remainder folds the difference into the range from -pi to pi, so headings a full
        // turn apart count as equal.
        EXPECT_NEAR(std::remainder(headings[shot] - (base + M_PI / 4 * (shot % 4)), 2 * M_PI), 0.0, 0.01)
            << "shot " << shot;
    }
    Tank->RadialFireSegments = 0;
}

// An inaccurate shell lands around its target, the same way on every
// machine; flak scatter grows with the distance over the weapon's range,
// and a weapon of no range or unlimited range scatters nothing.
TEST_F(TechnoShotTest, ScatterOfInaccurateShells)
{
    Tank->Weapon_Record(0)->Weapon = Artillery;
    BulletTypeClass& shell = *Artillery->Projectile;
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 9, 6);
    tank->Assign_Target(enemy.get());
    // Fires one shell with the given settings and returns its velocity. The settings stay on the
    // shared types after the call, so they are reset at the end of the test.
    auto velocity = [&](bool inaccurate, bool flak, int32_t range) {
        shell.Inaccurate = inaccurate;
        shell.FlakScatter = flak;
        Artillery->Range = range;
        // Reseeded before each shot so that equal settings draw equal numbers. Without it the
        // repeated shot below would scatter differently from the first.
        Scen->RandomNumber = R250RandomClass(51);
        BulletClass* bullet = tank->Fire_At(enemy.get(), 0);
        EXPECT_NE(bullet, nullptr);
        // A fatal assertion cannot be used in a function that returns a value, so a missing bullet
        // yields a zero velocity and the test goes on.
        return bullet != nullptr ? bullet->Velocity : TPoint3D<double>{};
    };
    const TPoint3D<double> straight = velocity(false, false, 2304);
    const TPoint3D<double> scattered = velocity(true, false, 2304);
    EXPECT_NE(scattered, straight);
    // Golden: seed 51, Howitzer from (4, 6) at (9, 6).
    EXPECT_NEAR(scattered.X, 53.8413, 1e-3);
    EXPECT_NEAR(scattered.Y, 4.8446, 1e-3);
    EXPECT_NEAR(scattered.Z, 39.5809, 1e-3);
    // Compared exactly, not within a tolerance: the same seed and settings must give the same
    // doubles.
    EXPECT_EQ(velocity(true, false, 2304), scattered);

    EXPECT_NE(velocity(true, true, 2304), straight);
    // Both scatter flags remain on here; the range alone turns the scatter off, which also avoids
    // a division by zero.
    EXPECT_EQ(velocity(true, true, 0), straight);
    EXPECT_EQ(velocity(true, true, -512), straight);
    shell.Inaccurate = false;
    shell.FlakScatter = false;
    Artillery->Range = 2304;
    Tank->Weapon_Record(0)->Weapon = Cannon;
}

TEST_F(TechnoShotTest, ElevationForLobbedShots)
{
    Tank->Weapon_Record(0)->Weapon = Artillery;
    Tank->FireAngle = 12;
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 9, 6);
    DirStruct out;
    // Without a target the type's FireAngle is used, in steps of 256 raw units: 12 becomes 3072 of
    // 65536, about 17 degrees.
    EXPECT_EQ(tank->Fire_Elevation(out, nullptr).Get_Raw(), 12 * 256);
    tank->Assign_Target(enemy.get());
    // Launched at the speed that carries it 1.2 times the distance, v^2 =
    // 1.2 g d: tan(pitch) = 1.2 -/+ sqrt(1.2^2 - 1), the lower root unless
    // lobbed.
    const double root = std::sqrt(1.2 * 1.2 - 1.0);
    // The root is about 0.663, so the low arc is atan(0.537), near 28 degrees, and the lobbed one
    // atan(1.863), near 62. The two add up to 90 degrees.
    EXPECT_NEAR(tank->Fire_Elevation(out, enemy.get()).Radians(), std::atan(1.2 - root), 0.03);
    Artillery->Lobber = true;
    EXPECT_NEAR(tank->Fire_Elevation(out, enemy.get()).Radians(), std::atan(1.2 + root), 0.03);
    Artillery->Lobber = false;
    enemy->Set_Height(20000);
    // The answer for a target that no arc reaches, not an angle to fire at. Fire_At gives no
    // bullet for a target at this height.
    EXPECT_EQ(tank->Fire_Elevation(out, enemy.get()).Get_Raw(), 0xE000);
    Tank->Weapon_Record(0)->Weapon = Cannon;
    Tank->FireAngle = 0;
}

// The expected values fix the order of the steps: firepower multiplies, the target's armour
// multiplier divides, the result is raised to at least 1, and the warhead comes last. Damage of 1
// against a multiplier of 4 would be 0.25, yet 1 reaches the warhead. Zero and negative damage
// skip all of this, so -5 with doubled firepower stays -5.
TEST_F(TechnoShotTest, PredictedDamage)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    // A warhead that takes every armour whole.
    WarheadTypeClass* ap = WarheadTypeClass::Find_Or_Make("Whole");
    WarheadTypeClass* const cannon_warhead = Cannon->Warhead;
    Cannon->Warhead = ap;
    // Both tanks are of the same type, so this is also the target's armour.
    const ArmorType heavy = Tank->Armor;
    struct Case {
        const char* Name;
        int32_t Damage;
        double Firepower;
        double TargetArmor;
        int32_t Expected;
    };
    const Case cases[] = {
        {"plain", 60, 1.0, 1.0, Combat_Modify_Damage(60, ap, heavy, 0)},
        {"doubled firepower", 60, 2.0, 1.0, Combat_Modify_Damage(120, ap, heavy, 0)},
        {"halved by armour", 60, 1.0, 2.0, Combat_Modify_Damage(30, ap, heavy, 0)},
        {"at least 1 before the warhead", 1, 1.0, 4.0, Combat_Modify_Damage(1, ap, heavy, 0)},
        {"no damage is what it is", 0, 1.0, 1.0, 0},
        {"a repair is what it is", -5, 2.0, 1.0, -5},
    };
    for (const Case& c : cases) {
        Cannon->Damage = c.Damage;
        tank->FirepowerMultiplier = c.Firepower;
        enemy->ArmorMultiplier = c.TargetArmor;
        EXPECT_EQ(tank->Predicted_Damage(enemy.get(), Cannon), c.Expected) << c.Name;
    }
    // Shows that this warhead leaves 1 as 1, so the case for the minimum above really expects 1
    // and not 0.
    EXPECT_EQ(Combat_Modify_Damage(1, ap, heavy, 0), 1);
    EXPECT_EQ(tank->Predicted_Damage(nullptr, Cannon), 0);
    // The last case left -5 here. A positive damage is needed for the sonic check to prove that
    // the flag causes the 0.
    Cannon->Damage = 60;
    Cannon->IsSonic = true;
    EXPECT_EQ(tank->Predicted_Damage(enemy.get(), Cannon), 0);
    Cannon->IsSonic = false;
    Cannon->Warhead = cannon_warhead;
}

// A moving vehicle is led by the time the shot needs to reach it; a
// weapon of no speed aims where the target is.
TEST_F(TechnoShotTest, LeadOnAMovingVehicle)
{
    // Replaces the rows that answer for the target's movement, so the tank need not really drive.
    // TearDown puts the originals back.
    TechnoFireRows.Is_Moving = [](const TechnoClass&) { return true; };
    TechnoFireRows.Current_Speed = [](const TechnoClass&) { return 10; };
    BulletTypeClass* missile = BulletTypeClass::Find_Or_Make("LeadMissile");
    missile->ROT = 8;
    WeaponTypeClass* launcher = WeaponTypeClass::Find_Or_Make("LeadLauncher");
    launcher->Projectile = missile;
    launcher->Warhead = Cannon->Warhead;
    launcher->Damage = 10;
    Tank->Weapon_Record(0)->Weapon = launcher;
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 8, 6);
    // Facing north means moving towards smaller y, so the lead changes Y and leaves X alone.
    enemy->BodyFacing.Set_Immediate(DirStruct(0));  // north
    tank->Assign_Target(enemy.get());
    const Coordinate at = enemy->Render_Coord();
    const int32_t distance = tank->Distance_To(enemy.get());
    Coordinate out;

    launcher->Speed = 40;
    tank->Lead_Coordinate(out);
    // The flight time is the distance over nine tenths of the weapon's speed, times the target's
    // speed of 10. Over 1024 leptons that is 1024 / 36, about 28.4 frames, and a lead of 284.
    const int32_t lead = static_cast<int32_t>(distance / (40 * 0.9) * 10);
    EXPECT_EQ(out.X, at.X);
    EXPECT_NEAR(out.Y, at.Y - lead, 1);
    EXPECT_EQ(out.Z, at.Z);

    // With no speed there is no flight time to compute, and the division must not happen.
    launcher->Speed = 0;
    EXPECT_EQ(tank->Lead_Coordinate(out), at);

    TechnoFireRows.Is_Moving = [](const TechnoClass&) { return false; };
    launcher->Speed = 40;
    EXPECT_EQ(tank->Lead_Coordinate(out), at);
    tank->Assign_Target(nullptr);
    // Without a target the result is the zero coordinate, not the last one written to out.
    EXPECT_EQ(tank->Lead_Coordinate(out), Coordinate{});
    Tank->Weapon_Record(0)->Weapon = Cannon;
}

// The speed is the travel divided by the frames as integers, so 7 over 2 gives 3 and -4 over 2
// gives -2. A stroke lasts at least one frame, which also keeps a count of 0 from dividing. No
// travel starts nothing and leaves the state at 0.
TEST(TechnoRecoil, FireStartsTheCompressStroke)
{
    struct Case {
        int32_t Travel;
        int32_t Compress;
        int32_t State;
        int32_t Frames;
        int32_t Speed;
    };
    const Case cases[] = {{0, 3, 0, 0, 0}, {6, 0, 1, 1, 6}, {7, 2, 1, 2, 3}, {-4, 2, 1, 2, -2}};
    for (const Case& c : cases) {
        RecoilStruct recoil;
        recoil.RecoilData.Travel = c.Travel;
        recoil.RecoilData.CompressFrames = c.Compress;
        TechnoClass::Recoil_Fire(recoil);
        EXPECT_EQ(recoil.State, c.State) << c.Travel << "/" << c.Compress;
        EXPECT_EQ(recoil.FramesLeft, c.Frames) << c.Travel << "/" << c.Compress;
        EXPECT_EQ(recoil.Speed, c.Speed) << c.Travel << "/" << c.Compress;
    }
}

TEST_F(TechnoShotTest, SideEffectsOfAShot)
{
    Tank->DistributedFire = true;
    Tank->TurretRecoil = true;
    Tank->TurretRecoilData.Travel = 4;
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    tank->Ammo = 2;
    tank->Assign_Target(enemy.get());
    ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr);
    EXPECT_EQ(tank->Ammo, 1);
    EXPECT_EQ(tank->TurretRecoil.State, 1);
    // Equal to the whole travel of 4, so the stroke takes a single frame.
    EXPECT_EQ(tank->TurretRecoil.Speed, 4);
    // The next shot of a distributed-fire type picks another target.
    EXPECT_EQ(tank->Target, nullptr);
    ASSERT_EQ(tank->FiredAtTargets.Count(), 1);
    EXPECT_EQ(tank->FiredAtTargets[0], enemy.get());
    Tank->DistributedFire = false;
    Tank->TurretRecoil = false;

    // A suicide weapon destroys its bearer and fires nothing.
    Cannon->Suicide = true;
    // The target is passed explicitly, since the distributed shot above cleared the tank's own.
    // Null here does not mean that nothing happened: the bearer has been destroyed.
    EXPECT_EQ(tank->Fire_At(enemy.get(), 0), nullptr);
    Cannon->Suicide = false;
    EXPECT_LE(tank->Strength, 0);
    // The one bullet is that of the first shot.
    EXPECT_EQ(Bullets.Count(), 1);
}

// A shot that will land counts against its target at once; one fired on the
// move or by an inaccurate projectile may miss, so it does not.
TEST_F(TechnoShotTest, ShotsThatWillLandLowerTheTargetsEstimate)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    // Taken before any shot, as the exact amount by which a sure hit must lower the estimate.
    const int32_t predicted = tank->Predicted_Damage(enemy.get(), Cannon);
    ASSERT_GT(predicted, 0);
    struct Case {
        const char* Name;
        bool Moving;
        bool Inaccurate;
        int32_t Lowered;
    };
    const Case cases[] = {
        {"standing", false, false, predicted},
        {"on the move", true, false, 0},
        {"inaccurate", false, true, 0},
    };
    BulletTypeClass& projectile = *Cannon->Projectile;
    const bool inaccurate = projectile.Inaccurate;
    for (const Case& c : cases) {
        // The plus signs turn the lambdas into plain function pointers. Without them the two
        // branches would have different closure types.
        TechnoFireRows.Is_Moving = c.Moving ? +[](const TechnoClass&) { return true; }
                                            : +[](const TechnoClass&) { return false; };
        projectile.Inaccurate = c.Inaccurate;
        // Reset for each case, since a counted shot has already lowered it.
        enemy->EstimatedStrength = 300;
        tank->Assign_Target(enemy.get());
        tank->Ammo = -1;
        ASSERT_NE(tank->Fire_At(enemy.get(), 0), nullptr) << c.Name;
        EXPECT_EQ(enemy->EstimatedStrength, 300 - c.Lowered) << c.Name;
        tank->RearmTimer.Stop();
    }
    projectile.Inaccurate = inaccurate;
}

TEST_F(TechnoShotTest, DeathWeaponDamage)
{
    WeaponTypeClass* bang = WeaponTypeClass::Find_Or_Make("DeathBang");
    bang->Projectile = Cannon->Projectile;
    bang->Warhead = Cannon->Warhead;
    bang->Damage = 100;
    Tank->DeathWeapon = bang;
    Tank->DeathWeaponDamageModifier = 0.5f;
    auto tank = Make_Tank(Azure, 4, 6);
    // The weapon's 100 is halved by the modifier and the given 20 is added unscaled: 20 + 50 = 70.
    // Scaling the sum would give 60.
    EXPECT_EQ(tank->Fire_Death_Weapon(20), 70);
    EXPECT_EQ(Bullets.Count(), 0);
    Tank->DeathWeapon = nullptr;
    Tank->DeathWeaponDamageModifier = 1.0f;
}

TEST_F(TechnoShotTest, DetachDropsEveryReference)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 7, 6);
    auto friend_ = Make_Tank(Azure, 5, 6);
    auto other = Make_Tank(Crimson, 8, 6);

    tank->Assign_Target(friend_.get());
    // The second argument decides for a friendly target: false keeps it, true drops it. An enemy
    // is dropped even with false, as checked further down.
    tank->Detach(friend_.get(), false);
    EXPECT_EQ(tank->Target, friend_.get()) << "a target of the own house stays";
    tank->Detach(friend_.get(), true);
    EXPECT_EQ(tank->Target, nullptr);

    tank->Assign_Target(enemy.get());
    tank->SuspendedTarget = enemy.get();
    tank->EffectPointers[1] = enemy.get();
    tank->Detach(enemy.get(), false);
    EXPECT_EQ(tank->Target, nullptr);
    EXPECT_EQ(tank->SuspendedTarget, nullptr);
    EXPECT_EQ(tank->EffectPointers[1], nullptr);

    // The candidate values stay in step with their candidates.
    for (TechnoClass* t : {enemy.get(), other.get(), friend_.get()}) {
        tank->CandidateTargets.Add(t);
        tank->FiredAtTargets.Add(t);
    }
    // Values match candidates by index, so 20 belongs to the other tank in the middle. Detaching
    // that tank must remove 20 and leave 10 and 30; otherwise the friend would inherit the wrong
    // value.
    for (const int32_t value : {10, 20, 30}) {
        tank->CandidateValues.Add(value);
    }
    tank->Detach(other.get(), true);
    ASSERT_EQ(tank->CandidateTargets.Count(), 2);
    EXPECT_EQ(tank->CandidateTargets[1], friend_.get());
    ASSERT_EQ(tank->CandidateValues.Count(), 2);
    EXPECT_EQ(tank->CandidateValues[0], 10);
    EXPECT_EQ(tank->CandidateValues[1], 30);
    EXPECT_EQ(tank->FiredAtTargets.ID(other.get()), -1);
    EXPECT_EQ(tank->FiredAtTargets.Count(), 2);

    // The notice can also name the owning house, which clears the owner and the player flag that
    // depends on it.
    tank->Detach(tank->Owner, true);
    EXPECT_EQ(tank->Owner, nullptr);
    EXPECT_FALSE(tank->IsOwnedByPlayer);
    // The tank lives on until the end of the test, so it gets its owner back before it is
    // destroyed.
    tank->Owner = Azure;
}

TEST_F(TechnoShotTest, AttachedEffectLeavesWithItsTechno)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto* marker = new AnimClass(AnimTypeClass::Find_Or_Make("MARKER"), tank->Center_Coord(), 0, 1, 0x600, 0);
    tank->AttachedEffect = marker;
    AnimTrackers.Add(tank.get());
    tank.reset();
    // The marker is queued in DeadObjects when its tank is destroyed. The search compares the
    // pointer and does not read the object.
    EXPECT_GE(DeadObjects.ID(marker), 0);
}

TEST(TechnoFireRows, StepsStillMissing)
{
    // The whole list is compared, order included, so supplying a step or adding a missing one
    // means changing the expected list too.
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Fire_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string spawns = "Aircraft II, rocket locomotor, kamikaze tracker, spawn manager";
    const std::string waves = "Waves and screen effect lines";
    EXPECT_EQ(missing,
              (std::vector<std::string>{
                  "Spawn_Set_Target: " + spawns,
                  "Make_Wave: " + waves,
                  "Beam_Effect: " + waves,
                  "Parasite_Launch: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
                  "Spawn_Detach: " + spawns,
                  "Parasite_Detach: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
              }));
}

}  // namespace
