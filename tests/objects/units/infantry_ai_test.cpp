// How an infantry moves: the move verdict of a cell, its sub-cell spot,
// the prone speed and stepping aside.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/random.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules_land.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "objects/units/placed_infantry.h"
#include "world/test_world.h"

namespace {

// Fixture for the move tests. TearDown only revokes the class factories, so a test that changes a
// shared type, warhead or land table keeps the old value in a local and writes it back before it
// ends.
class InfantryMoveTest : public ::testing::Test {
protected:
    // The member initialisers have already looked up the types and houses by the time this runs,
    // so a name that was not found shows up here as null. A fatal failure in SetUp makes gtest
    // skip the test body, which is why the tests use these pointers without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Engineer && Tank && Azure && Crimson);
        World.Set_Player(Azure);
        // Paired with the revoke in TearDown, which gtest calls even when an assertion in SetUp
        // failed.
        Register_Class_Factories();
        // Armed as the techno asks it: its default slot holds a weapon.
        Rifle->Weapon_Record(1)->Weapon = Rifle->Weapon_Record(0)->Weapon;
        Tank->Weapon_Record(1)->Weapon = Tank->Weapon_Record(0)->Weapon;
    }
    void TearDown() override { Revoke_Class_Factories(); }

    using Placed = PlacedInfantry;
    // Calling this twice with the same col and row puts two soldiers into one cell on different
    // spots; the crowding tests depend on that.
    Placed Make(InfantryTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Place_Infantry(World, type, house, col, row);
    }

    // Must stay the first member: the initialisers below call into it, and C++ runs them in
    // declaration order.
    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Engineer = World.Type<InfantryTypeClass>("ENGINEER");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
};

// Bit n of OccupyFlags stands for spot n. Soldiers on spots 2 and 3, for example, give (1 << 2) |
// (1 << 3) = 12.
TEST_F(InfantryMoveTest, PlacementTakesACornerSpotAndMarksIt)
{
    Placed one = Make(Rifle, Azure, 5, 7);
    Placed two = Make(Rifle, Azure, 5, 7);
    CellClass& cell = World.Cell(5, 7);
    const int32_t first = CellClass::Spot_Index(one->Coord);
    const int32_t second = CellClass::Spot_Index(two->Coord);
    // Spots 0 and 1 are not handed out on placement; ACrowdedCellOfAllies fills the cell with bits
    // 2, 3 and 4 alone.
    EXPECT_GE(first, 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(cell.OccupyFlags & OCCUPY_SPOTS, (1 << first) | (1 << second));
    EXPECT_EQ(one->WaterState, InfantryClass::WATER_UNKNOWN);

    one->Clear_Occupy_Bit(one->Coord);
    EXPECT_EQ(cell.OccupyFlags & OCCUPY_SPOTS, 1 << second);
    // The bit goes back before the removal below, so that the soldier leaves the map from the same
    // state in which it was placed.
    one->Set_Occupy_Bit(one->Coord);
    // Set by hand so that the removal has something to undo: leaving the map must both clear the
    // flag and return the sequence to ready.
    one->IsProne = true;
    one->Remove_From_Map();
    EXPECT_FALSE(one->IsProne);
    EXPECT_EQ(one->Sequence, SEQUENCE_READY);
}

// Asks for verdicts without moving anyone, so the rows do not depend on each other. Facings 0 to 7
// are eighths of a turn, 8 asks to go into a tube and -1 gives no direction.
TEST_F(InfantryMoveTest, MoveVerdictOfTheGround)
{
    Placed rifle = Make(Rifle, Azure, 4, 6);
    Placed engineer = Make(Engineer, Azure, 4, 8);
    ASSERT_TRUE(rifle->Has_Weapon());
    // The wall row further down counts on this: with no weapon to break the wall, the answer has
    // to be a plain refusal.
    ASSERT_FALSE(engineer->Has_Weapon());
    struct Case {
        const char* What;
        InfantryClass* Man;
        int32_t Col, Row;
        int32_t Facing;
        int32_t Level;
        int32_t Expected;
    };
    // The two height rows pin the limit from both sides. Over a water cell at level 0, a mover at
    // level 4 is still refused as if it stood on the water, while one at level 5 passes above it.
    const Case cases[] = {
        {"clear ground", rifle.get(), 5, 7, 3, -1, MOVE_OK},
        {"water", rifle.get(), 20, 7, 2, -1, MOVE_NO},
        {"into a cell without a tube", rifle.get(), 5, 7, 8, -1, MOVE_NO},
        {"far above water", rifle.get(), 20, 7, 2, World.Cell(20, 7).Level + 5, MOVE_OK},
        {"four levels above water", rifle.get(), 20, 7, 2, World.Cell(20, 7).Level + 4, MOVE_NO},
        {"a wall, unarmed", engineer.get(), 9, 23, 4, -1, MOVE_NO},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Man->Can_Enter_Cell(&World.Cell(c.Col, c.Row), c.Facing, c.Level, 0, 1), c.Expected) << c.What;
    }

    // A tube whose mouth at (5,7) faces east: a move 3 to 5 eighths off its
    // direction, into its cell or on from it, is refused.
    auto tube = std::make_unique<TubeClass>(World.At(5, 7), 2);
    struct Tube_Case {
        const char* What;
        int32_t Col;
        int32_t Facing;
        int32_t Expected;
    };
    // The row with column 6 asks about the neighbouring cell, so there the tube that decides lies
    // in the cell being left, not in the one entered. Facing 6 against the tube's 2 is four
    // eighths off, the middle of the refused range.
    const Tube_Case tube_cases[] = {
        {"into a tube without its exit", 5, 8, MOVE_NO},
        {"into its cell, the way it faces", 5, 2, MOVE_OK},
        {"into its cell, the other way", 5, 6, MOVE_NO},
        {"on from its cell, the way it faces", 6, 2, MOVE_NO},
        {"facing none", 5, -1, MOVE_OK},
    };
    for (const Tube_Case& c : tube_cases) {
        EXPECT_EQ(rifle->Can_Enter_Cell(&World.Cell(c.Col, 7), c.Facing, -1, 0, 1), c.Expected) << c.What;
    }
    // The same question as the first tube row, which was refused; the exit cell is all that has
    // changed.
    tube->ExitCell = World.At(9, 7);
    EXPECT_EQ(rifle->Can_Enter_Cell(&World.Cell(5, 7), 8, -1, 0, 1), MOVE_OK) << "into the tube";
    // The cell's link and the entry in Tubes both go while the tube is still alive, so neither
    // refers to it once the unique_ptr frees it at the end of the test.
    World.Cell(5, 7).TubeIndex = -1;
    Tubes.Delete_Item(tube.get());
}

// The verdict on a wall depends on three shared values: the warhead's Wall flag, the overlay's
// owner and the land's speed. The test sets all three itself, so the map and rules data decide
// nothing here.
TEST_F(InfantryMoveTest, WallsByWeaponAndAlliance)
{
    Placed rifle = Make(Rifle, Azure, 9, 21);
    CellClass& wall = World.Cell(9, 23);
    // Checked before anything is changed, so a failure here leaves no shared value altered.
    ASSERT_GE(wall.OverlayTypeIndex, 0);
    // SetUp put the same weapon into slots 0 and 1, so this one warhead answers for whichever of
    // the two slots the verdict looks at.
    WarheadTypeClass* const warhead = rifle->Get_Weapon(0)->Weapon->Warhead;
    const bool breaks = warhead->Wall;
    const int32_t owner = wall.OverlayOwnerIndex;
    const float speed = LandCharacteristics[wall.LandType].Speeds[Rifle->SpeedType];
    // Wall ground is closed to every mover: the overlay's own rule shows
    // where the ground lets it.
    LandCharacteristics[wall.LandType].Speeds[Rifle->SpeedType] = 1.0f;

    warhead->Wall = false;
    EXPECT_EQ(rifle->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_NO);
    warhead->Wall = true;
    // Once the warhead can break walls, the owner picks the answer: Crimson's wall may be shot
    // down, while Azure's own gets a verdict of its own instead of a plain refusal.
    wall.OverlayOwnerIndex = Crimson->ID;
    EXPECT_EQ(rifle->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_DESTROYABLE);
    wall.OverlayOwnerIndex = Azure->ID;
    EXPECT_EQ(rifle->Can_Enter_Cell(&wall, 4, -1, 0, 1), MOVE_ALLIED_WALL);

    // The checks above are EXPECTs, which carry on after a failure, so these three lines are
    // reached and later tests see the old values.
    warhead->Wall = breaks;
    wall.OverlayOwnerIndex = owner;
    LandCharacteristics[wall.LandType].Speeds[Rifle->SpeedType] = speed;
}

// Facing and level play no part here; what changes from check to check is the occupant's state.
// Each state is put back before the next one is tried, so that two causes never mix.
TEST_F(InfantryMoveTest, MoveVerdictOfWhoStandsThere)
{
    Placed rifle = Make(Rifle, Azure, 4, 6);
    Placed engineer = Make(Engineer, Azure, 4, 8);

    // An enemy soldier: the infantry-house rule, unless it is cloaked or
    // shows this house's colours.
    Placed enemy = Make(Rifle, Crimson, 6, 6);
    CellClass& enemy_cell = World.Cell(6, 6);
    EXPECT_EQ(rifle->Can_Enter_Cell(&enemy_cell, 2, -1, 0, 1), MOVE_DESTROYABLE) << "armed";
    EXPECT_EQ(engineer->Can_Enter_Cell(&enemy_cell, 2, -1, 0, 1), MOVE_NO) << "unarmed";
    // The same state on the vehicle below changes its verdict to MOVE_CLOAKED_ENEMY, but on a
    // soldier it makes no difference.
    enemy->CloakState = 2;
    EXPECT_EQ(rifle->Can_Enter_Cell(&enemy_cell, 2, -1, 0, 1), MOVE_DESTROYABLE)
        << "the infantry-house rule still counts it";
    enemy->CloakState = 0;
    enemy->IsDisguised = true;
    // The disguise needs both the flag and the house. Shown as Azure's, the enemy is judged like
    // an ally standing still.
    enemy->DisguiseHouse = Azure;
    EXPECT_EQ(rifle->Can_Enter_Cell(&enemy_cell, 2, -1, 0, 1), MOVE_STANDING_FRIEND) << "disguised to it";
    enemy->IsDisguised = false;
    enemy->DisguiseHouse = nullptr;

    // A cloaked enemy vehicle.
    auto tank = World.Make_Unit(Tank, Crimson, 8, 6);
    CellClass& tank_cell = World.Cell(8, 6);
    tank->CloakState = 2;
    EXPECT_EQ(rifle->Can_Enter_Cell(&tank_cell, 2, -1, 0, 1), MOVE_CLOAKED_ENEMY);
    tank->CloakState = 0;
    EXPECT_EQ(rifle->Can_Enter_Cell(&tank_cell, 2, -1, 0, 1), MOVE_DESTROYABLE) << "an enemy vehicle";
    // Takes the tank off the map only; the object itself lives until its owning pointer goes at
    // the end of the test.
    tank->Remove_From_Map();

    // An allied vehicle: standing still, or under way.
    auto ally = World.Make_Unit(Tank, Azure, 8, 7);
    CellClass& ally_cell = World.Cell(8, 7);
    EXPECT_EQ(rifle->Can_Enter_Cell(&ally_cell, 4, -1, 0, 1), MOVE_STANDING_FRIEND) << "standing";
    // Being under way is set up with two values, a destination and the locomotor's flag, and both
    // are reset before the vehicle leaves the map.
    ally->Destination = &World.Cell(9, 9);
    ally->LocomotorFlagA = true;
    EXPECT_EQ(rifle->Can_Enter_Cell(&ally_cell, 4, -1, 0, 1), MOVE_MOVING_FRIEND) << "under way";
    ally->Destination = nullptr;
    ally->LocomotorFlagA = false;
    ally->Remove_From_Map();
}

// Three soldiers fill a cell. The verdict rests both on the spot bits and on how many soldiers are
// listed there, and the test makes the two disagree on purpose.
TEST_F(InfantryMoveTest, ACrowdedCellOfAllies)
{
    Placed rifle = Make(Rifle, Azure, 4, 6);
    Placed a = Make(Rifle, Azure, 6, 6);
    Placed b = Make(Rifle, Azure, 6, 6);
    CellClass& cell = World.Cell(6, 6);
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 2, -1, 0, 1), MOVE_OK) << "a spot is still free";
    // The third spot taken by someone who is not listed there (on the way
    // in): two standing allies make it a moving crowd.
    const uint8_t before = cell.OccupyFlags;
    // Bits 2 to 4 together make 0x1C. With all three set but only two soldiers listed, the third
    // spot counts as taken by someone still arriving, so waiting may help and the answer is a
    // moving friend.
    cell.OccupyFlags |= 0x04 | 0x08 | 0x10;
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 2, -1, 0, 1), MOVE_MOVING_FRIEND);
    // The third soldier needs a free spot bit in order to be placed here.
    cell.OccupyFlags = before;
    Placed c = Make(Rifle, Azure, 6, 6);
    EXPECT_EQ(cell.OccupyFlags & (0x04 | 0x08 | 0x10), 0x04 | 0x08 | 0x10);
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 2, -1, 0, 1), MOVE_STANDING_FRIEND) << "three standing allies";
}

// The type's Crawls flag turns the prone change around: a type that crawls slows to two thirds,
// one that does not speeds up to one and a half. The division is whole-number, so a standing speed
// of 10 would give 6 and 15.
TEST_F(InfantryMoveTest, ProneSpeed)
{
    Placed rifle = Make(Rifle, Azure, 4, 6);
    const bool crawls = Rifle->Crawls;
    Rifle->Crawls = false;
    rifle->Set_Speed(1.0);
    // Measured before the soldier goes prone, as the base for both comparisons. It has to be above
    // zero, or both would hold trivially as 0 == 0.
    const int32_t standing = rifle->Get_Speed();
    ASSERT_GT(standing, 0);
    rifle->IsProne = true;
    EXPECT_EQ(rifle->Get_Speed(), standing * 3 / 2);
    Rifle->Crawls = true;
    EXPECT_EQ(rifle->Get_Speed(), standing * 2 / 3);
    Rifle->Crawls = crawls;
}

// Which neighbour is chosen may differ from seed to seed, so the test checks only what must hold
// for any draw: one cell away at most, not the cell it stands on, and a move queued.
TEST_F(InfantryMoveTest, ScatterFromAThreatTakesANeighbouringCell)
{
    for (int32_t seed = 0; seed < 8; ++seed) {
        Placed rifle = Make(Rifle, Azure, 10, 10);
        const Cell here = rifle->Get_Cell();
        // Seeded after the placement, so Scatter starts from the seed itself whatever the placing
        // may have drawn.
        Scen->RandomNumber = R250RandomClass(seed);
        // 512 units are two cells of 256 along X, so the threat lies outside the soldier's own
        // cell.
        const Coordinate threat(rifle->Coord.X - 512, rifle->Coord.Y, rifle->Coord.Z);
        rifle->Scatter(threat, true, true);
        ASSERT_NE(rifle->Destination, nullptr) << "seed " << seed;
        // The cast is unchecked and takes the destination to be a cell; the assertion above has
        // already ruled out null.
        const Cell to = static_cast<CellClass*>(rifle->Destination)->MapCoords;
        EXPECT_LE(std::abs(to.X - here.X), 1);
        EXPECT_LE(std::abs(to.Y - here.Y), 1);
        EXPECT_NE(to, here);
        EXPECT_EQ(rifle->MissionQueue, MISSION_MOVE);
    }
}

} // namespace

namespace {

// A soldier inside a tube whose mouth is at picture cell (5,7) facing east
// and which comes out at (9,7).
class InfantryTubeTest : public InfantryMoveTest {
protected:
    // Puts a placed soldier into the tube by hand. Its marks come off the cell first, while it
    // still counts as standing there; then it gets the tube's index, step 0 and its own centre as
    // the starting point.
    void Enter(InfantryClass& man)
    {
        man.Mark(MARK_UP);
        man.TubeIndex = int8_t(Tubes.Index_Of(Tube.get()));
        man.TubeStep = 0;
        man.AuxCoord = man.Center_Coord();
    }
    // Frames until it is out; -1 when it is still inside after `limit`.
    int32_t Travel(InfantryClass& man, int32_t limit)
    {
        // Counts from 1, so a soldier that leaves on the first call gives 1. A TubeIndex of -1 is
        // the sign that it is out.
        for (int32_t frame = 1; frame <= limit; ++frame) {
            man.Tube_AI();
            if (man.TubeIndex == -1) {
                return frame;
            }
        }
        return -1;
    }
    // Unlinks the tube from the cell and the list before the base class tears down. The tube
    // object is freed later, together with the fixture.
    void TearDown() override
    {
        World.Cell(5, 7).TubeIndex = -1;
        Tubes.Delete_Item(Tube.get());
        InfantryMoveTest::TearDown();
    }

    // Built after the base fixture's members, so World can already be asked for the mouth cell.
    // The exit stays unset until a test gives one.
    std::unique_ptr<TubeClass> Tube = std::make_unique<TubeClass>(World.At(5, 7), 2);
};

TEST_F(InfantryTubeTest, ATubeWithoutStepsLetsItOutAtOnce)
{
    Tube->ExitCell = World.At(9, 7);
    Tube->DirCount = 0;
    // A step is stored although the count is 0. Leaving on the first call shows that the count
    // decides and not what the slot holds.
    Tube->Directions[0] = 2;
    Placed man = Make(Rifle, Azure, 5, 7);
    Enter(*man.get());
    EXPECT_EQ(Travel(*man.get(), 1), 1);
    EXPECT_EQ(man->Get_Cell(), World.At(9, 7));
    EXPECT_NE(World.Cell(9, 7).OccupyFlags & (1 << CellClass::Spot_Index(man->Coord)), 0);
}

TEST_F(InfantryTubeTest, TravelStopsAtTheRecordsCountWithoutItsEndMark)
{
    Tube->ExitCell = World.At(9, 7);
    // Every slot holds a step: only the count says where it ends.
    for (int32_t& dir : Tube->Directions) {
        dir = 2;
    }
    // Four steps east lead from column 5 to column 9, where the exit lies.
    Tube->DirCount = 4;
    Placed man = Make(Rifle, Azure, 5, 7);
    Enter(*man.get());
    // The limit merely keeps a failing run from looping forever; how many frames the trip takes is
    // left open.
    EXPECT_GT(Travel(*man.get(), 2000), 0);
    EXPECT_EQ(man->Get_Cell(), World.At(9, 7));
}

// With no steps to walk, the soldier is at the exit at once, so the tank standing there is what
// holds it back. It must stay in the tube with its speed at zero.
TEST_F(InfantryTubeTest, AFullExitKeepsItWaitingInside)
{
    Tube->ExitCell = World.At(9, 7);
    Tube->DirCount = 0;
    Placed man = Make(Rifle, Azure, 5, 7);
    auto blocker = World.Make_Unit(Tank, Crimson, 9, 7);
    Enter(*man.get());
    EXPECT_EQ(Travel(*man.get(), 3), -1);
    EXPECT_EQ(man->SpeedFraction, 0.0);
    blocker->Remove_From_Map();
}

} // namespace

namespace {

// Three independent checks of the soldier's per-frame step; the first two share one soldier, the
// last needs its own.
TEST_F(InfantryMoveTest, PerFrameStep)
{
    // A soldier at no strength lives on until a death sequence takes it.
    Placed weak = Make(Rifle, Azure, 4, 6);
    weak->Strength = 0;
    weak->AI();
    EXPECT_EQ(weak->Strength, 1);
    EXPECT_TRUE(weak->IsActive);

    // A firing flag whose sequence never started is dropped.
    weak->VehicleFlagC = true;
    weak->StageRate = 0;
    weak->AI();
    EXPECT_FALSE(weak->VehicleFlagC);

    // A guard without a team outside the playable area leaves the game.
    Cell outside;
    bool found = false;
    for (int32_t row = -3; row < 3 && !found; ++row) {
        for (int32_t col = -3; col < 3 && !found; ++col) {
            const Cell at = World.At(col, row);
            // The null test comes first, so the two area tests are asked only about cells that
            // exist. The cell wanted lies on the map but outside its playable part.
            if (TheMap[at] != nullptr && TheMap.In_Map(at) && !TheMap.In_Local_Area(at, true)) {
                outside = at;
                found = true;
            }
        }
    }
    ASSERT_TRUE(found);
    // A raw pointer, as the step below takes the soldier out of the game. The object can still be
    // read afterwards, which the last check relies on.
    auto* const stray = new InfantryClass(Rifle, Azure);
    // A cell is 256 units wide and 128 reaches its middle: cell 10 gives 10 * 256 + 128 = 2688.
    // The ground height is looked up at this point and replaces the zero Z.
    const Coordinate centre(outside.X * 256 + 128, outside.Y * 256 + 128, 0);
    ASSERT_TRUE(stray->Place_On_Map(Coordinate(centre.X, centre.Y, TheMap.Get_Height_At(centre)), 0));
    stray->Assign_Mission(MISSION_GUARD, false);
    stray->Commence();
    stray->AI();
    EXPECT_FALSE(stray->IsActive);
}

} // namespace

namespace {

// One building on one cell is asked about four times, with a single change before each new
// question, so every change in the verdict has one cause.
TEST_F(InfantryMoveTest, MoveVerdictOfBuildings)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    Placed rifle = Make(Rifle, Azure, 10, 10);
    auto enemy = World.Make(power, Crimson, 12, 12);
    CellClass& cell = World.Cell(12, 12);
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 3, -1, 0, 1), MOVE_DESTROYABLE) << "a stranger's building";
    power->BridgeRepairHut = true;
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 3, -1, 0, 1), MOVE_NO) << "a stranger's bridge-repair hut";
    power->BridgeRepairHut = false;
    enemy->Change_Owner(Azure, false);
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 3, -1, 0, 1), MOVE_NO) << "an allied building";
    // The owner is still Azure, so the flag alone turns the refusal into a free cell.
    power->InvisibleInGame = true;
    EXPECT_EQ(rifle->Can_Enter_Cell(&cell, 3, -1, 0, 1), MOVE_OK) << "one the game does not show";
    power->InvisibleInGame = false;
    enemy->Remove_From_Map();
}

} // namespace
