// Whether a techno may shoot: the reach of its weapons over the map, the
// fire check's reasons in their order, taking and dropping targets, and the
// rail beam.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/wall_type_fixture.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/combat.h"
#include "rules/building_type.h"
#include "techno_weapon_fixture.h"
#include "world/test_world.h"

namespace {

// Puts a few tanks on a small test world, changes weapon, type and rule values in place, and
// compares the techno's answers with expected ones. Most range tests pass In_Range_Of a computed
// firing point, so the firer itself need not move; others go through In_Range, which measures from
// where the tank stands. The weapon, tank type and rule objects are shared by the rows of a test,
// so a loop has to set again whatever an earlier row may have changed. The fire check goes further
// and builds fresh tanks for each row, then cleans the map cells they stood on. Targeting,
// disengaging and the rail beam are checked by the state they leave on the technos.
Coordinate Offset(const Coordinate& c, int32_t dx, int32_t dy, int32_t dz)
{
    return Coordinate(c.X + dx, c.Y + dy, c.Z + dz);
}

using TechnoFireTest = TechnoWeaponTest;

// A techno in its cell's ground chain, as the concrete kinds put themselves
// there when placed, while the guard lives.
struct Chained {
    // Left implicit because the arrays below build their guards from {*tank}, which is
    // copy-list-initialisation and would not compile with an explicit constructor.
    Chained(TechnoClass& techno)
        : Object(techno)
    {
        Object.Get_Cell_Ptr()->Add_Object(&Object, false);
    }
    // The cell is looked up again here, not remembered, so the techno must still stand in the cell
    // it was added to. The guard must also be declared after the techno's owner, so that it is
    // destroyed first and the reference is still good.
    ~Chained() { Object.Get_Cell_Ptr()->Remove_Object(&Object, false); }
    ObjectClass& Object;
};

// Walks a table of distances against one target and varies the range, minimum, air bonus and
// target height. The firer stays in its cell throughout, because only the point passed to
// In_Range_Of counts.
TEST_F(TechnoFireTest, ReachOfStraightShots)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 6, 6);
    const Coordinate to = enemy->Center_Coord();
    ASSERT_EQ(Cannon->Range, 1472);
    struct Case {
        const char* Name;
        // In leptons, 256 to a cell, so 1472 is 5.75 cells. The value -512 means unlimited and
        // overrides the minimum too: the row at distance 0 passes although its minimum is 300.
        int32_t Range;
        int32_t Minimum;
        // Added to the range only against a target in the air: 1472 + 256 = 1728, so a flyer at
        // 1700 is in reach and one at 1731 is not, while a target on the ground at 1600 stays out.
        int32_t AirBonus;
        int32_t Height;  // of the target
        int32_t Distance;
        bool Expected;
    };
    // Distances go through the single-precision table root: a lepton past
    // the range may still truncate to it.
    const Case cases[] = {
        {"at the range", 1472, 0, 0, 0, 1472, true},
        {"past it", 1472, 0, 0, 0, 1475, false},
        {"below the minimum", 1472, 300, 0, 0, 299, false},
        {"at the minimum", 1472, 300, 0, 0, 300, true},
        {"unlimited below the minimum", -512, 300, 0, 0, 0, true},
        {"unlimited far away", -512, 0, 0, 0, 100000, true},
        {"a flyer within the air bonus", 1472, 0, 256, 1000, 1700, true},
        {"a flyer past it", 1472, 0, 256, 1000, 1731, false},
        {"the air bonus on the ground", 1472, 0, 256, 0, 1600, false},
        // 50,000 squared overflows 32 bits into something in reach.
        {"far, in 64 bits", 45000, 0, 0, 0, 50000, false},
        {"far, within", 60000, 0, 0, 0, 50000, true},
    };
    for (const Case& c : cases) {
        Cannon->Range = c.Range;
        Cannon->MinimumRange = c.Minimum;
        Tank->AirRangeBonus = c.AirBonus;
        // The height must be set before the centre is read below, since the firing point is placed
        // level with that centre.
        enemy->Set_Height(c.Height);
        const Coordinate target = enemy->Center_Coord();
        // Level with the target, so that only the flat distance counts.
        const Coordinate from = Offset(target, -c.Distance, 0, 0);
        EXPECT_EQ(tank->In_Range_Of(from, enemy.get(), Cannon), c.Expected) << c.Name;
    }
    // The last row left a range of 60000 and no minimum, so distance cannot be what refuses these
    // two calls; the null target and the null weapon are.
    EXPECT_FALSE(tank->In_Range_Of(to, nullptr, Cannon));
    EXPECT_FALSE(tank->In_Range_Of(to, enemy.get(), nullptr));
}

// Two separate rules: a building is reached from further off according to its foundation, and a
// bridge deck over the firer cuts off what is at deck height or higher.
TEST_F(TechnoFireTest, BuildingsAndBridgeDecks)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto factory = Make(World.Type<BuildingTypeClass>("FACTORY"), Crimson, 8, 4);
    // The static_cast on the next line is only valid if the object really is a building.
    ASSERT_EQ(factory->Get_RTTI(), RTTI_BUILDING);
    const auto* type = static_cast<BuildingTypeClass*>(factory->Techno_Type_Class());
    // A quarter of a cell for each cell of width and of height, which is half the average side. A
    // 3 x 2 foundation, for example, would add (3 + 2) * 64 = 320 leptons.
    const int32_t extra = (Foundation_Width(type->Foundation) + Foundation_Height(type->Foundation)) * 64;
    const Coordinate centre = factory->Center_Coord();
    EXPECT_TRUE(tank->In_Range_Of(Offset(centre, -(1472 + extra), 0, 0), factory.get(), Cannon));
    EXPECT_FALSE(tank->In_Range_Of(Offset(centre, -(1475 + extra), 0, 0), factory.get(), Cannon));

    // Under a deck nothing at or above it is in reach.
    auto enemy = Make_Tank(Crimson, 6, 6);
    const Coordinate ground = enemy->Center_Coord();
    // 300 leptons is more than one cell, so the firing point falls in another cell than the
    // target. The deck flag can then be set over the firer alone, which the assertion below
    // confirms.
    const Coordinate from = Offset(ground, -300, 0, 0);
    CellClass& below = *TheMap.Cell_At_Coord(from);
    ASSERT_NE(&below, enemy->Get_Cell_Ptr());
    // The deck lies 416 leptons, four levels of 104, above the ground under the firing point.
    const int32_t deck = TheMap.Get_Height_At(from) + 416;
    // Brings the target's centre exactly to deck height, the lowest height that the deck hides.
    enemy->Set_Height(deck - ground.Z);
    // Asked before the flag is set, so that the refusal after it can only come from the deck.
    EXPECT_TRUE(tank->In_Range_Of(from, enemy.get(), Cannon));
    below.Flags2 |= CELL2_BRIDGE_DECK;
    EXPECT_FALSE(tank->In_Range_Of(from, enemy.get(), Cannon));
    // From deck height the firer is no longer below the deck, and the same target is in reach
    // again.
    EXPECT_TRUE(tank->In_Range_Of(Offset(from, 0, 0, deck - from.Z), enemy.get(), Cannon));
    // One lepton under the deck is enough to be reachable from the ground, with the deck flag
    // still set.
    enemy->Set_Height(deck - ground.Z - 1);
    EXPECT_TRUE(tank->In_Range_Of(from, enemy.get(), Cannon));
}

// For an arcing projectile the height difference matters as well as the distance: 1000 leptons up
// is in reach from 500 away but not from 2000.
TEST_F(TechnoFireTest, ArcingShots)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 6, 6);
    ASSERT_TRUE(Artillery->Projectile->Arcing);
    ASSERT_EQ(Artillery->Range, 2304);
    // The launch arc depends on gravity, so it is fixed here to keep the expected results
    // independent of the loaded rules.
    Rules->Gravity = 6;
    const Coordinate to = enemy->Center_Coord();
    struct Case {
        const char* Name;
        int32_t Distance;
        int32_t Below;  // leptons the firer stands below the target
        bool Floater;
        // Marks the target's own cell as carrying a deck. The shot is then refused from three
        // levels below (3 * 104 = 312) and allowed from 311, although the arc would reach in both
        // rows.
        bool Bridge;
        bool Expected;
    };
    // Launched to carry 2304 leptons on the flat, the shell rises about
    // 1382 straight up.
    const Case cases[] = {
        {"at the range", 2304, 0, false, false, true},
        {"past it", 2307, 0, false, false, false},
        {"too high to reach", 2000, 1000, false, false, false},
        {"high but near", 500, 1000, false, false, true},
        {"straight up", 0, 1300, false, false, true},
        {"straight up, too high", 0, 1400, false, false, false},
        {"floater", 2304, 0, true, false, true},
        {"onto a deck three levels up", 100, 312, false, true, false},
        {"onto a deck less than that", 100, 311, false, true, true},
    };
    for (const Case& c : cases) {
        Artillery->Projectile->Floater = c.Floater;
        CellClass& cell = *enemy->Get_Cell_Ptr();
        // The cell outlives the row, so the flag is cleared as well as set; otherwise a bridge row
        // would affect those after it.
        cell.Flags2 = c.Bridge ? (cell.Flags2 | CELL2_BRIDGE_DECK) : (cell.Flags2 & ~CELL2_BRIDGE_DECK);
        // The firing point is lowered instead of the target being raised, so the target stays on
        // the ground and is not treated as a flyer.
        const Coordinate from = Offset(to, -c.Distance, 0, -c.Below);
        EXPECT_EQ(tank->In_Range_Of(from, enemy.get(), Artillery), c.Expected) << c.Name;
    }
}

// A firer standing higher gains range in whole steps of ElevationIncrement levels. The test checks
// the flat bonus, the full bonus that includes the height, and then their effect on an actual
// range check.
TEST_F(TechnoFireTest, ElevationBonusFromThePlateau)
{
    auto high = Make_Tank(Azure, 11, 11);
    auto low = Make_Tank(Crimson, 11, 16);
    const int32_t levels = high->Get_Cell_Ptr()->Level - low->Get_Cell_Ptr()->Level;
    ASSERT_EQ(levels, 1) << "the plateau stands one level up";
    struct Case {
        const char* Name;
        int32_t Increment;
        double Bonus;
        double Cap;
        int32_t Flat;
        int32_t Full;
    };
    // One level with an increment of 1 is one step. At 1.0 cell a step that gives 256 flat; at 3.0
    // cells the cap of 0.5 cuts it to 128, and the root of 128^2 + 104^2 gives 164. An increment
    // of 2 leaves no whole step, and here the full bonus is then 0 too, unlike
    // Map_Elevation_Range_Bonus, which still returns the height.
    const Case cases[] = {
        {"a cell a level", 1, 1.0, 10.0, 256, 276},  // root of 256^2 + 104^2
        {"capped", 1, 3.0, 0.5, 128, 164},
        {"a step of two levels", 2, 1.0, 10.0, 0, 0},
        {"no increment", 0, 1.0, 10.0, 0, 0},
        {"negative increment", -1, 1.0, 10.0, 0, 0},
    };
    for (const Case& c : cases) {
        Rules->ElevationIncrement = c.Increment;
        Rules->ElevationIncrementBonus = c.Bonus;
        Rules->ElevationBonusCap = c.Cap;
        EXPECT_EQ(high->Elevation_Range_Bonus_2D(low.get()), c.Flat) << c.Name;
        EXPECT_EQ(high->Elevation_Range_Bonus(low.get()), c.Full) << c.Name;
        // The bonus is one-sided: the lower tank gains nothing and loses nothing.
        EXPECT_EQ(low->Elevation_Range_Bonus(high.get()), 0) << c.Name << ": uphill";
    }

    // The bonus lengthens the reach of weapons subject to elevation.
    Rules->ElevationIncrement = 1;
    Rules->ElevationIncrementBonus = 1.0;
    Rules->ElevationBonusCap = 10.0;
    const Coordinate from = high->Center_Coord();
    // The straight distance including height, taken with the same table root that range checks
    // use. The differences are widened to 64 bits before squaring so that the products cannot
    // overflow.
    const int32_t distance = static_cast<int32_t>(Fast_Sqrt(double(
        (int64_t(from.X) - low->Center_Coord().X) * (int64_t(from.X) - low->Center_Coord().X) +
        (int64_t(from.Y) - low->Center_Coord().Y) * (int64_t(from.Y) - low->Center_Coord().Y) +
        (int64_t(from.Z) - low->Center_Coord().Z) * (int64_t(from.Z) - low->Center_Coord().Z))));
    // 200 leptons short of the target. The bonus of 276 from the first row more than covers the
    // gap, but only once the projectile is subject to elevation.
    Cannon->Range = distance - 200;
    EXPECT_FALSE(high->In_Range_Of(from, low.get(), Cannon));
    Cannon->Projectile->SubjectToElevation = true;
    EXPECT_TRUE(high->In_Range_Of(from, low.get(), Cannon));

    // A flyer gets none.
    high->Set_Height(1000);
    EXPECT_EQ(high->Elevation_Range_Bonus(low.get()), 0);
}

// In_Range and In_Range_Of differ for a firer in the air, and In_Range also looks at walls on the
// line of fire. The same weapon and target are used for both parts.
TEST_F(TechnoFireTest, FlyersMeasureOnTheFlatAndWallsBlock)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 8, 6);
    const Coordinate to = enemy->Center_Coord();
    const Coordinate home = tank->Center_Coord();
    // 1400 leptons away on the flat and 1000 up is about 1720 in a straight line. That is within
    // 1472 only when the height is ignored, as In_Range does for a flyer.
    tank->Set_Coord(Offset(to, -1400, 0, 1000));
    ASSERT_TRUE(tank->In_Air());
    EXPECT_TRUE(tank->In_Range(enemy.get(), 0));
    EXPECT_FALSE(tank->In_Range_Of(tank->Center_Coord(), enemy.get(), Cannon));
    // A null target counts as in range here, whereas In_Range_Of refuses one.
    EXPECT_TRUE(tank->In_Range(nullptr, 0));
    EXPECT_FALSE(tank->In_Range(enemy.get(), 1));  // no weapon there

    // Back on the ground, a wall on the line between stops a shot that
    // walls stop.
    tank->Set_Coord(home);
    ASSERT_TRUE(tank->In_Range(enemy.get(), 0));
    Wall_Type(5);
    // Halfway between the tank at (4, 6) and the enemy at (8, 6). The index must match the one
    // passed to Wall_Type.
    World.Cell(6, 6).OverlayTypeIndex = 5;
    // The wall alone changes nothing; the projectile must also be subject to walls.
    EXPECT_TRUE(tank->In_Range(enemy.get(), 0));
    Cannon->Projectile->SubjectToWalls = true;
    EXPECT_FALSE(tank->In_Range(enemy.get(), 0));
    EXPECT_FALSE(tank->In_Range_Of_Target(enemy.get()));
    // Cell (3, 6) lies on the tank's other side, so the wall is not on that line and the shot is
    // allowed with the flag still set.
    EXPECT_TRUE(tank->Can_Fire_At_Coord(World.Cell(3, 6).Center_Coord(), 0));
}

TEST_F(TechnoFireTest, AreaFireRangeInWholeCells)
{
    auto tank = Make_Tank(Azure, 4, 6);
    // Is_In_Area_Fire_Range takes no weapon index, and it must find the area-fire weapon in the
    // second slot.
    Tank->Weapon_Record(1)->Weapon = Gun;
    Gun->AreaFire = true;
    Gun->Warhead->CellSpread = 3.0f;
    // The inset is taken off the spread: 3 - 1 leaves 2 cells. The offsets (2, 0) and (2, 2) are
    // therefore in range, while (3, 0) and (2, 3) are not.
    Gun->Warhead->CellInset = 1.0f;
    const Cell own = tank->Get_Cell();
    const struct {
        int32_t DX, DY;
        bool Expected;
    } cases[] = {{0, 0, true}, {2, 0, true}, {3, 0, false}, {1, 1, true}, {2, 2, true}, {2, 3, false}, {0, -2, true}};
    for (const auto& c : cases) {
        CellClass* const cell = TheMap[Cell(own.X + c.DX, own.Y + c.DY)];
        EXPECT_EQ(tank->Is_In_Area_Fire_Range(cell), c.Expected) << c.DX << "," << c.DY;
    }
    Gun->AreaFire = false;
    EXPECT_FALSE(tank->Is_In_Area_Fire_Range(tank->Get_Cell_Ptr()));
}

// The fire check: each case sets the one condition that answers first from
// a techno that may fire.
TEST_F(TechnoFireTest, FireCheckInOrder)
{
    // What a row may change before the check runs. The closures capture nothing, so they reach the
    // fixture's weapons and types through T.
    struct Setup {
        TechnoFireTest& T;
        TechnoClass& Tank;
        TechnoClass& Enemy;
        // Kept apart from Enemy so that a row can aim at a cell or at nothing.
        AbstractClass* Target;
        int32_t Index;
        bool CheckRange;
    };
    struct Case {
        const char* Name;
        std::function<void(Setup&)> Set;
        FireError Expected;
    };
    // Static, so that captureless closures can read these, including the ones stored in
    // TechnoWeaponRows, which run after the row's Set has returned.
    static int32_t Frame = -1;
    static bool Answer = false;
    const std::vector<Case> cases = {
        {"may fire", [](Setup&) {}, FIRE_OK},
        {"unlimited ammunition", [](Setup& s) { s.Tank.Ammo = -1; }, FIRE_OK},
        {"no target", [](Setup& s) { s.Target = nullptr; }, FIRE_ILLEGAL},
        {"warping in, even empty", [](Setup& s) { s.Tank.IsWarpingIn = true; s.Tank.Ammo = 0; }, FIRE_REARM},
        {"being warped", [](Setup& s) { s.Tank.IsBeingWarped = true; }, FIRE_ILLEGAL},
        {"sinking", [](Setup& s) { s.Tank.IsSinking = true; }, FIRE_ILLEGAL},
        {"target untargetable", [](Setup& s) { s.Enemy.IsUntargetable = true; }, FIRE_ILLEGAL},
        {"target hidden",
         [](Setup& s) {
             TechnoWeaponRows.Hidden_From = [](const TechnoClass&, const HouseClass*) { return true; };
             s.Enemy.IsUntargetable = false;
         },
         FIRE_CANT},
        {"target hidden in a sensed cell",
         [](Setup& s) {
             TechnoWeaponRows.Hidden_From = [](const TechnoClass&, const HouseClass*) { return true; };
             // The sensor belongs to the firer's house and overrides the hidden answer. It stays
             // on the cell after the tanks are gone, so the loop removes it.
             s.Enemy.Get_Cell_Ptr()->Sensor_Add(s.Tank.Owner->ID_Number());
         },
         FIRE_OK},
        {"falling", [](Setup& s) { s.Tank.IsFalling = true; }, FIRE_ILLEGAL},
        {"paralysed", [](Setup& s) { s.Tank.EMPLockRemaining = 10; }, FIRE_CANT},
        {"paralysed visceroid", [](Setup& s) { s.T.Tank->SmallVisceroid = true; s.Tank.EMPLockRemaining = 10; }, FIRE_OK},
        {"no weapon", [](Setup& s) { s.Index = 1; }, FIRE_CANT},
        {"target being warped", [](Setup& s) { s.Enemy.IsBeingWarped = true; }, FIRE_ILLEGAL},
        {"temporal at a target being warped",
         [](Setup& s) {
             s.Enemy.IsBeingWarped = true;
             s.T.Cannon->Warhead->Temporal = true;
         },
         FIRE_OK},
        {"spawner without spawn manager", [](Setup& s) { s.T.Cannon->Spawner = true; }, FIRE_CANT},
        {"the other weapon's effect runs",
         [](Setup& s) {
             s.T.Tank->Weapon_Record(1)->Weapon = s.T.Gun;
             s.T.Gun->UseFireParticles = true;
             s.Tank.EffectPointers[0] = &s.Enemy;
             // A running rearm timer alone would give FIRE_REARM. Getting FIRE_CANT shows that the
             // other weapon's effect is looked at first.
             s.Tank.RearmTimer.Start(100);
         },
         FIRE_CANT},
        {"a flyer without anti-air", [](Setup& s) { s.Enemy.Set_Height(1000); }, FIRE_ILLEGAL},
        {"a flyer with anti-air",
         [](Setup& s) {
             s.Enemy.Set_Height(1000);
             s.T.Cannon->Projectile->AA = true;
             // An unlimited range takes distance out of the question, so the row depends on the
             // anti-air flag alone.
             s.T.Cannon->Range = -512;
         },
         FIRE_OK},
        {"naval target without a naval weapon",
         [](Setup& s) {
             s.Enemy.Get_Cell_Ptr()->LandType = LAND_WATER;
             s.T.Tank->NavalTargeting = 6;
         },
         FIRE_ILLEGAL},
        {"naval target with one",
         [](Setup& s) {
             s.Enemy.Get_Cell_Ptr()->LandType = LAND_BEACH;
             s.T.Tank->NavalTargeting = 5;
             // This setting refuses a land target in the next row, so passing here shows that a
             // target on a beach is judged as a naval one.
             s.T.Tank->LandTargeting = 1;
         },
         FIRE_OK},
        {"land target, water only", [](Setup& s) { s.T.Tank->LandTargeting = 1; }, FIRE_ILLEGAL},
        {"cell without ground attack",
         [](Setup& s) {
             s.Target = s.Enemy.Get_Cell_Ptr();
             s.T.Cannon->Projectile->AG = false;
         },
         FIRE_ILLEGAL},
        {"land cell, water only",
         [](Setup& s) {
             s.Target = s.Enemy.Get_Cell_Ptr();
             s.T.Tank->LandTargeting = 1;
         },
         FIRE_ILLEGAL},
        {"water cell, water only",
         [](Setup& s) {
             s.Target = s.Enemy.Get_Cell_Ptr();
             s.Enemy.Get_Cell_Ptr()->LandType = LAND_WATER;
             s.T.Tank->LandTargeting = 1;
         },
         FIRE_OK},
        {"rearming, even empty", [](Setup& s) { s.Tank.RearmTimer.Start(100); s.Tank.Ammo = 0; }, FIRE_REARM},
        {"rearming on the firing frame",
         [](Setup& s) {
             s.Tank.RearmTimer.Start(100);
             // Reaching the sync frame lets the shot go although the timer still has 100 frames to
             // run. The row after this one has no timer running, and being on frame 4 instead of 5
             // is enough to hold fire.
             s.T.Tank->FiringSyncFrame[0] = 5;
             Frame = 5;
             TechnoWeaponRows.Vehicle_Frame = [](const TechnoClass&) { return Frame; };
         },
         FIRE_OK},
        {"waiting for the firing frame",
         [](Setup& s) {
             s.T.Tank->FiringSyncFrame[0] = 5;
             Frame = 4;
             TechnoWeaponRows.Vehicle_Frame = [](const TechnoClass&) { return Frame; };
         },
         FIRE_REARM},
        {"second shot of a burst on its frame",
         [](Setup& s) {
             s.Tank.RearmTimer.Start(100);
             s.T.Cannon->Burst = 3;
             // The index wraps at the burst length: 4 % 3 = 1, the second shot, which uses
             // FiringSyncFrame[1].
             s.Tank.CurrentBurstIndex = 4;
             s.T.Tank->FiringSyncFrame[1] = 7;
             Frame = 7;
             TechnoWeaponRows.Vehicle_Frame = [](const TechnoClass&) { return Frame; };
         },
         FIRE_OK},
        {"third shot waits for the countdown",
         [](Setup& s) {
             s.Tank.RearmTimer.Start(100);
             s.T.Cannon->Burst = 3;
             // Index 2 of a burst of 3 is the third shot. Both sync frames match the current
             // frame, yet neither applies to it, so the timer decides.
             s.Tank.CurrentBurstIndex = 2;
             s.T.Tank->FiringSyncFrame[0] = 7;
             s.T.Tank->FiringSyncFrame[1] = 7;
             Frame = 7;
             TechnoWeaponRows.Vehicle_Frame = [](const TechnoClass&) { return Frame; };
         },
         FIRE_REARM},
        {"own effect runs",
         [](Setup& s) {
             s.T.Cannon->UseSparkParticles = true;
             // The weapon's own effect gives FIRE_REARM, a wait, where the other weapon's effect
             // gives FIRE_CANT.
             s.Tank.EffectPointers[1] = &s.Enemy;
         },
         FIRE_REARM},
        {"empty", [](Setup& s) { s.Tank.Ammo = 0; }, FIRE_AMMO},
        {"empty and cloaked", [](Setup& s) { s.Tank.Ammo = 0; s.T.Cannon->DecloakToFire = true; s.Tank.CloakState = 2; },
         FIRE_AMMO},
        {"cloaked", [](Setup& s) { s.T.Cannon->DecloakToFire = true; s.Tank.CloakState = 1; }, FIRE_CLOAKED},
        {"hunter seeker", [](Setup& s) { s.T.Tank->HunterSeeker = true; }, FIRE_RANGE},
        {"parasite refused",
         [](Setup& s) {
             s.T.Cannon->Warhead->Parasite = true;
             Answer = true;
             TechnoWeaponRows.Parasite_Refuses = [](const TechnoClass&, AbstractClass&) { return Answer; };
         },
         FIRE_ILLEGAL},
        {"parasite far below", [](Setup& s) { s.T.Cannon->Warhead->Parasite = true; s.Enemy.Set_Height(209); s.T.Cannon->Projectile->AA = true; },
         FIRE_ILLEGAL},
        {"mind control without a manager", [](Setup& s) { s.T.Cannon->Warhead->MindControl = true; }, FIRE_ILLEGAL},
        {"harmless warhead",
         [](Setup& s) { s.T.Cannon->Warhead->Verses[s.Enemy.Techno_Type_Class()->Armor] = 0.0; },
         FIRE_ILLEGAL},
        {"disarming an unbombed target", [](Setup& s) { s.T.Cannon->Warhead->BombDisarm = true; }, FIRE_ILLEGAL},
        {"disarming a bombed one",
         [](Setup& s) {
             s.T.Cannon->Warhead->BombDisarm = true;
             s.Enemy.IsBombed = true;
         },
         FIRE_OK},
        {"bombing a bombed target",
         [](Setup& s) {
             s.T.Cannon->Warhead->TavoBomb = true;
             s.Enemy.IsBombed = true;
         },
         FIRE_ILLEGAL},
        {"target sinking", [](Setup& s) { s.Enemy.IsSinking = true; }, FIRE_ILLEGAL},
        {"deck and ground of one bridge",
         [](Setup& s) {
             s.Tank.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             s.Enemy.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             // Only the enemy is on the deck while the tank is on the ground of a bridge cell, so
             // the deck separates them. With both on the deck, as in the next row, the shot is
             // allowed.
             s.Enemy.OnBridge = true;
         },
         FIRE_ILLEGAL},
        {"both on the deck",
         [](Setup& s) {
             s.Tank.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             s.Enemy.Get_Cell_Ptr()->Flags2 |= CELL2_BRIDGE_DECK;
             s.Tank.OnBridge = true;
             s.Enemy.OnBridge = true;
         },
         FIRE_OK},
        {"out of range", [](Setup& s) { s.T.Cannon->Range = 10; }, FIRE_RANGE},
        {"out of range, unchecked",
         [](Setup& s) {
             s.T.Cannon->Range = 10;
             s.CheckRange = false;
         },
         FIRE_OK},
    };

    // The harmless-warhead row zeroes one entry of the shared warhead, so the loaded values are
    // kept and copied back before each row.
    double verses[ARMOR_COUNT];
    std::copy(std::begin(Cannon->Warhead->Verses), std::end(Cannon->Warhead->Verses), verses);
    const bool aa = Cannon->Projectile->AA;
    const bool ag = Cannon->Projectile->AG;
    for (const Case& c : cases) {
        // Resets happen before a row, so it starts from a known state whatever the previous one
        // did. A new row that changes another shared field needs that field reset here as well.
        TechnoWeaponRows = SavedRows;
        Tank->Weapon_Record(1)->Weapon = nullptr;
        Tank->SmallVisceroid = false;
        Tank->NavalTargeting = 0;
        Tank->LandTargeting = 0;
        Tank->HunterSeeker = false;
        // With -1 there is no frame to wait for, which the plain "may fire" row relies on.
        Tank->FiringSyncFrame[0] = Tank->FiringSyncFrame[1] = -1;
        Cannon->Range = 1472;
        Cannon->Burst = 1;
        Cannon->Spawner = Cannon->UseSparkParticles = Cannon->DecloakToFire = false;
        Gun->UseFireParticles = false;
        std::copy(std::begin(verses), std::end(verses), Cannon->Warhead->Verses);
        Cannon->Warhead->Temporal = Cannon->Warhead->Parasite = Cannon->Warhead->MindControl = false;
        Cannon->Warhead->BombDisarm = Cannon->Warhead->TavoBomb = false;
        Cannon->Projectile->AA = aa;
        Cannon->Projectile->AG = ag;

        // New tanks each time, so fields set on a techno need no reset. The cells under them are
        // the same ones again and are restored at the end of the loop.
        auto tank = Make_Tank(Azure, 4, 6);
        auto enemy = Make_Tank(Crimson, 6, 6);
        tank->Ammo = 5;
        Setup s{*this, *tank, *enemy, enemy.get(), 0, true};
        // Set may replace the target, the weapon index or the range switch, so the check below
        // reads them from s and not from the local variables.
        c.Set(s);
        EXPECT_EQ(tank->Can_Fire(s.Target, s.Index, s.CheckRange), c.Expected) << c.Name;

        // These may point at the enemy, so they are cleared while both tanks still exist.
        tank->EffectPointers[0] = tank->EffectPointers[1] = nullptr;
        tank->OnBridge = enemy->OnBridge = false;
        tank->Get_Cell_Ptr()->Flags2 &= ~CELL2_BRIDGE_DECK;
        enemy->Get_Cell_Ptr()->Flags2 &= ~CELL2_BRIDGE_DECK;
        enemy->Get_Cell_Ptr()->LandType = LAND_CLEAR;
        // Only the sensed-cell row adds a sensor; removing without this test would take away one
        // that was never added.
        if (enemy->Get_Cell_Ptr()->Count_Is_Positive(Azure->ID_Number())) {
            enemy->Get_Cell_Ptr()->Sensor_Remove(Azure->ID_Number());
        }
    }
}

// The enemy is eight cells, 2048 leptons, away with a range of 10, so the two entry points can
// only disagree about distance.
TEST_F(TechnoFireTest, FireCheckWithoutRange)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 12, 6);
    Cannon->Range = 10;
    EXPECT_EQ(tank->Can_Fire(enemy.get(), 0, true), FIRE_RANGE);
    EXPECT_EQ(tank->Can_Fire_Without_Range(enemy.get(), 0), FIRE_OK);
}

// Assign_Target may store something other than what it is given: a techno aiming at itself gets
// its own cell, and a target that cannot be used becomes none.
TEST_F(TechnoFireTest, AssigningTargets)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 6, 6);

    tank->Assign_Target(tank.get());
    EXPECT_EQ(tank->Target, tank->Get_Cell_Ptr());

    tank->Assign_Target(enemy.get());
    EXPECT_EQ(tank->Target, enemy.get());
    // The same target again only clears the automatic flag.
    tank->AutoTargetFlag = true;
    // A burst in progress must survive being given the same target again, but not the loss of the
    // target.
    tank->CurrentBurstIndex = 3;
    tank->Assign_Target(enemy.get());
    EXPECT_FALSE(tank->AutoTargetFlag);
    EXPECT_EQ(tank->CurrentBurstIndex, 3);
    // None ends the burst.
    tank->Assign_Target(nullptr);
    EXPECT_EQ(tank->Target, nullptr);
    EXPECT_EQ(tank->CurrentBurstIndex, 0);

    // A dead or inactive target is none.
    enemy->Strength = 0;
    tank->Assign_Target(enemy.get());
    EXPECT_EQ(tank->Target, nullptr);
    enemy->Strength = 100;
    enemy->IsActive = false;
    tank->Assign_Target(enemy.get());
    EXPECT_EQ(tank->Target, nullptr);
    enemy->IsActive = true;

    // The rows of the mobile kinds refuse theirs.
    TechnoWeaponRows.Infantry_Dying = [](const ObjectClass&) { return true; };
    tank->Assign_Target(enemy.get());
    EXPECT_EQ(tank->Target, enemy.get()) << "a vehicle never plays a dying sequence";
}

// Stop has to undo state held in several places: the target and burst on the tank, the radio
// contact on both sides, and the selection in both the flag and the list.
TEST_F(TechnoFireTest, DisengagingDropsTargetContactsAndSelection)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto apc = Make(World.Type<UnitTypeClass>("APC"), Azure, 5, 6);
    auto enemy = Make_Tank(Crimson, 6, 6);
    ASSERT_EQ(tank->Transmit_To(RADIO_HELLO, apc.get()), RADIO_ROGER);
    ASSERT_TRUE(tank->Is_Contact(apc.get()));
    tank->Assign_Target(enemy.get());
    tank->CurrentBurstIndex = 2;
    // Selected as the player's selection list holds it.
    CurrentObjects.Add(tank.get());
    // The flag and the list entry are set by hand and must agree, because Stop is expected to
    // clear both.
    tank->IsSelected = true;

    tank->Stop();
    EXPECT_EQ(tank->Target, nullptr);
    EXPECT_EQ(tank->CurrentBurstIndex, 0);
    EXPECT_FALSE(tank->Is_Contact(apc.get()));
    EXPECT_FALSE(apc->Is_Contact(tank.get()));
    EXPECT_FALSE(tank->IsSelected);
    EXPECT_EQ(CurrentObjects.Count(), 0);
}

// The beam damages what stands along it, not just its target. The tank in row 6 is on the line,
// while the one in row 4 is two cells, 512 leptons, off it and well outside the radius of 100.
TEST_F(TechnoFireTest, RailBeamOnFlatGround)
{
    Rules->RailgunDamageRadius = 100;
    Gun->AmbientDamage = 30;
    auto tank = Make_Tank(Azure, 2, 6);
    auto target = Make_Tank(Crimson, 8, 6);
    auto on_line = Make_Tank(Crimson, 5, 6);
    auto off_line = Make_Tank(Crimson, 5, 4);
    const int32_t full = on_line->Strength;
    // The expected loss goes through the same damage formula at distance 0, so it follows the
    // warhead and armour values in the rules.
    const int32_t hurt = full - Combat_Modify_Damage(30, Gun->Warhead, Tank->Armor, 0);
    // If the armour absorbed the whole hit, struck and untouched tanks could not be told apart
    // below.
    ASSERT_LT(hurt, full);

    Coordinate end;
    const Chained chained[] = {{*on_line}, {*off_line}, {*target}};
    tank->Trace_Rail_Beam(end, tank->Center_Coord(), target.get(), Gun);
    EXPECT_EQ(end, target->Center_Coord());
    EXPECT_EQ(target->Strength, hurt);
    EXPECT_EQ(on_line->Strength, hurt) << "hit once though sampled in several cells";
    EXPECT_EQ(off_line->Strength, full);
    EXPECT_EQ(tank->Strength, full);

    // No target: nothing traced.
    const Coordinate start = Offset(tank->Center_Coord(), 5, 5, 0);
    // Without a target the start point is returned. It is shifted by (5, 5) so that it cannot be
    // mistaken for the tank's centre, and the unchanged strength below shows that no second beam
    // was fired.
    EXPECT_EQ(tank->Trace_Rail_Beam(end, start, nullptr, Gun), start);
    EXPECT_EQ(on_line->Strength, hurt);
}

// A beam that runs into rising ground stops there and hurts nobody.
TEST_F(TechnoFireTest, RailBeamIntoTheHill)
{
    // Wide enough to cover the tank one cell (256 leptons) from the firer, so its full strength at
    // the end means no damage was dealt, not that it stood too far off.
    Rules->RailgunDamageRadius = 1000;
    Gun->AmbientDamage = 30;
    auto tank = Make_Tank(Azure, 11, 17);
    auto target = Make_Tank(Crimson, 11, 11);
    auto near = Make_Tank(Crimson, 11, 16);
    const Chained chained[] = {{*near}, {*target}};
    const int32_t full = target->Strength;
    // From the foot of the cliff, below the plateau's top.
    const Coordinate start = Offset(tank->Center_Coord(), 0, 0, -50);
    Coordinate end;
    tank->Trace_Rail_Beam(end, start, target.get(), Gun);
    EXPECT_NE(end, target->Center_Coord());
    // The end point lies below the surface at its own position: the beam stopped inside the hill.
    EXPECT_LT(end.Z, TheMap.Get_Height_At(end));
    EXPECT_EQ(target->Strength, full);
    EXPECT_EQ(near->Strength, full);
}

// Compares the list of rows and their owners as text, in order. Adding, removing, renaming or
// reordering an entry in Techno_Weapon_Missing_Rows means changing the expected list too.
TEST(TechnoWeaponRows, StepsLeftForTheirOwners)
{
    std::vector<std::string> rows;
    for (const RowOwner& row : Techno_Weapon_Missing_Rows()) {
        rows.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::vector<std::string> expected = {
        "Spawn_Ready: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
        "Parasite_Refuses: Ion blasts, alpha-light shapes, building lights, parasites and grapple",
        "Aircraft_Secondary: Aircraft I and the fly locomotor",
        "Spawn_Drop_Target: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
        "Spawn_Recall: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
        "Collapse_Cliff: Random maps III: lakes, rivers, waterfalls, cliffs, ramps, bridges, region links; cliff "
        "collapse",
    };
    EXPECT_EQ(rows, expected);
}

}  // namespace
