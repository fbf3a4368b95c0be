/*
 * Checks how veins spread, shrink and attack on map cells, in a small generated world that the
 * fixture builds anew for each test. Tests write a cell's overlay, land or slope directly, call
 * one vein method and then read back the cell and its neighbours. The methods lean on one
 * another's results: the neighbour mask counts full veins only, and growing or removing a vein
 * reshapes the tendrils beside it from that mask. Growth also depends on the test for whether a
 * cell can hold veins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/objects/smudge.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/detach.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/core/veterancy.h"
#include "objects/effects/anim.h"
#include "objects/units/unit.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "map/field_world.h"
#include "world/test_world.h"

namespace {

// In a veins cell OverlayData below 48 is a tendril, mask * 3 plus one of three frames: mask 4
// gives 12 to 14, and the highest mask, 15, ends at 47. Full veins start at 48, with 48 to 50 on
// flat ground and 55 or 56 on a ramp.
constexpr int32_t VEINS = VeinholeMonsterClass::VEIN_OVERLAY;
// A wall of the generated overlay list: no veins.
constexpr int32_t WALL = 2;

class CellVeinsTest : public FieldWorldTest {
protected:
    CellVeinsTest()
        : FieldWorldTest("world veins\nhouse Azure country=Azure control=player\n")
    {
        // A fixed seed makes the random draws repeat from run to run.
        Scen->RandomNumber = R250RandomClass(7);
    }
    ~CellVeinsTest() override
    {
        // Deleting from the end relies on each animation leaving AnimList as it is destroyed; the
        // loop ends only because the count drops. This runs before the base fixture is torn down.
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
        Delete_Dead_Objects();
    }

    // Writes the overlay fields only. Land type and neighbours stay as they were, so a test that
    // needs them current must call Recalc_Attributes or set them itself.
    CellClass& Vein(int32_t x, int32_t y, uint8_t data)
    {
        CellClass& cell = At(x, y);
        cell.OverlayTypeIndex = VEINS;
        cell.OverlayData = data;
        return cell;
    }

};

TEST_F(CellVeinsTest, MaskCountsFullVeinsOnTheFourSides)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Vein(2, 1, 48);  // north
    Vein(3, 2, 50);  // east
    Vein(2, 3, 47);  // south: a tendril is no full vein
    Vein(3, 1, 49);  // diagonal: not a side
    // North is 1 and east is 2, so the mask is 3; south would add 4 and west 8.
    EXPECT_EQ(At(2, 2).Vein_Neighbour_Mask(), 3);
    // A sloped neighbour counts only through a veins overlay type.
    At(1, 2).OverlayTypeIndex = WALL;
    At(1, 2).SlopeType = 2;
    EXPECT_EQ(At(2, 2).Vein_Neighbour_Mask(), 3);
    Vein(1, 2, 55);
    // 55 is a full ramp vein, so the sloped west cell now counts: 3 + 8 = 11.
    EXPECT_EQ(At(2, 2).Vein_Neighbour_Mask(), 11);
}

TEST_F(CellVeinsTest, GrowingReshapesEmptySidesAndLeavesFullOnes)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    Vein(3, 2, 49);
    At(3, 2).Recalc_Attributes(-1);
    // The west neighbour already shows the tendril of its new mask (east
    // bit, 2): it keeps its frame.
    Vein(1, 2, 3 * 2 + 2);
    CellClass& grown = At(2, 2);
    grown.Grow_Veins();
    EXPECT_EQ(grown.OverlayTypeIndex, VEINS);
    EXPECT_GE(grown.OverlayData, 48);
    EXPECT_LE(grown.OverlayData, 50);
    EXPECT_EQ(grown.LandType, LAND_ROUGH);
    // North sees the grown cell to its south (bit 2), south to its north
    // (bit 0).
    EXPECT_EQ(At(2, 1).OverlayTypeIndex, VEINS);
    // Dividing by 3 drops the frame and leaves the mask, so the check holds whichever frame was
    // drawn.
    EXPECT_EQ(At(2, 1).OverlayData / 3, 4);
    EXPECT_EQ(At(2, 3).OverlayTypeIndex, VEINS);
    EXPECT_EQ(At(2, 3).OverlayData / 3, 1);
    EXPECT_EQ(At(1, 2).OverlayData, 8);
    EXPECT_EQ(At(3, 2).OverlayData, 49);
    // Diagonals are no sides.
    EXPECT_EQ(At(1, 1).OverlayTypeIndex, -1);
}

TEST_F(CellVeinsTest, RampGrowsFullRampVeinsAndTouchesNoNeighbour)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    CellClass& ramp = At(2, 2);
    ramp.SlopeType = 2;
    ramp.Grow_Veins();
    EXPECT_EQ(ramp.OverlayTypeIndex, VEINS);
    EXPECT_TRUE(ramp.OverlayData == 55 || ramp.OverlayData == 56) << int(ramp.OverlayData);
    // A flat cell would have given its four sides tendrils; after a ramp grows, all eight
    // neighbours stay bare.
    for (int32_t direction = 0; direction < 8; ++direction) {
        EXPECT_EQ(ramp.Adjacent_Cell(direction)->OverlayTypeIndex, -1) << direction;
    }
}

TEST_F(CellVeinsTest, RefusedCells)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    struct Case {
        const char* What;
        int32_t X, Y;  // the cell changed, from the tested one
        LandType Land;
        uint8_t Slope;
        int32_t Overlay;
        bool Holds;
    };
    // Offset 0, 0 changes the tested cell itself, and an overlay of -1 means none. Slopes up to 4
    // can hold veins, steeper ones cannot. A bad side neighbour refuses the cell too, unless it is
    // steep and already carries veins; diagonals have no say.
    const Case cases[] = {
        {"plain", 0, 0, LAND_CLEAR, 0, -1, true},
        {"simple ramp", 0, 0, LAND_CLEAR, 4, -1, true},
        {"steep", 0, 0, LAND_CLEAR, 5, -1, false},
        {"water", 0, 0, LAND_WATER, 0, -1, false},
        {"rock", 0, 0, LAND_ROCK, 0, -1, false},
        {"ice", 0, 0, LAND_ICE, 0, -1, false},
        {"beach", 0, 0, LAND_BEACH, 0, -1, false},
        {"weeds", 0, 0, LAND_WEEDS, 0, -1, true},
        {"a wall", 0, 0, LAND_CLEAR, 0, WALL, false},
        {"veins already", 0, 0, LAND_CLEAR, 0, VEINS, true},
        {"water north", 0, -1, LAND_WATER, 0, -1, false},
        {"beach west", -1, 0, LAND_BEACH, 0, -1, false},
        {"a wall south", 0, 1, LAND_CLEAR, 0, WALL, false},
        {"a wall diagonal", 1, 1, LAND_CLEAR, 0, WALL, true},
        {"steep east", 1, 0, LAND_CLEAR, 7, -1, false},
        {"steep east with veins", 1, 0, LAND_CLEAR, 7, VEINS, true},
    };
    for (const Case& c : cases) {
        CellClass& changed = At(2 + c.X, 2 + c.Y);
        const LandType land = changed.LandType;
        changed.LandType = c.Land;
        changed.SlopeType = c.Slope;
        changed.OverlayTypeIndex = c.Overlay;
        EXPECT_EQ(At(2, 2).Can_Hold_Veins(), c.Holds) << c.What;
        // Undone after each case, or a changed neighbour would go on refusing the cell in later
        // rows.
        changed.LandType = land;
        changed.SlopeType = 0;
        changed.OverlayTypeIndex = -1;
    }
    // A refused cell grows nothing.
    At(2, 2).LandType = LAND_WATER;
    At(2, 2).Grow_Veins();
    EXPECT_EQ(At(2, 2).OverlayTypeIndex, -1);
    EXPECT_EQ(At(2, 1).OverlayTypeIndex, -1);
}

TEST_F(CellVeinsTest, RemovingLeavesATendrilOnlyBesideFullVeins)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    CellClass& alone = At(2, 2);
    Vein(2, 2, 49);
    Vein(2, 1, 4 * 3);  // a tendril pointing at it
    alone.Remove_Veins();
    // The tendril to the north is no full vein, so the mask is 0 and the overlay goes entirely.
    EXPECT_EQ(alone.OverlayTypeIndex, -1);
    EXPECT_EQ(alone.OverlayData, 0);
    // The tendril lost its only full neighbour.
    EXPECT_EQ(At(2, 1).OverlayTypeIndex, -1);

    Vein(6, 2, 48);
    Vein(5, 2, 50);
    At(5, 2).Remove_Veins();
    EXPECT_EQ(At(5, 2).OverlayTypeIndex, VEINS);
    // The full vein at (6, 2) remains to the east, so the cell falls back to a tendril of mask 2,
    // data 6 to 8.
    EXPECT_EQ(At(5, 2).OverlayData / 3, 2);  // the east bit
    EXPECT_EQ(At(6, 2).OverlayData, 48);
}

TEST_F(CellVeinsTest, AttackStartsOneAnimationPerQualifyingTechno)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    ASSERT_GT(AnimTypeRegistry.Count(), 0);
    AnimTypeClass* const saved = Rules->VeinAttack;
    Rules->VeinAttack = AnimTypeRegistry[0];
    TechnoTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    HouseClass* const azure = World.House("Azure");
    const Cell at = Cell(Origin.X + 2, Origin.Y + 2);
    int32_t col = 0;
    int32_t row = 0;
    World.Picture_Of(at, col, row);
    std::unique_ptr<TechnoClass> first = World.Make(tank, azure, col, row);
    std::unique_ptr<TechnoClass> second = World.Make(tank, azure, col, row);
    std::unique_ptr<TechnoClass> flying = World.Make(tank, azure, col, row);
    std::unique_ptr<TechnoClass> proof = World.Make(tank, azure, col, row);
    ASSERT_TRUE(first && second && flying && proof);
    flying->Set_Height(6);
    // All four tanks share one type, so the ability set on it below protects only this one, the
    // sole veteran.
    proof->Veterancy.Set_Veteran(true);
    const bool vein_proof = tank->VeteranAbilities[ABILITY_VEIN_PROOF];
    tank->VeteranAbilities[ABILITY_VEIN_PROOF] = true;
    // The chain by hand: units do not mark themselves into cells yet.
    SmudgeClass mark;
    CellClass& cell = Vein(2, 2, 48);
    // The smudge sits between the tanks to show that the walk passes over an object that is no
    // techno and carries on.
    ObjectClass* const chain[] = {first.get(), &mark, flying.get(), second.get(), proof.get()};
    for (ObjectClass* object : chain) {
        cell.Add_Object(object, false);
    }

    const int32_t before = AnimList.Count();
    cell.Vein_Attack();
    // Only first and second qualify: flying is off the ground and proof is immune.
    EXPECT_EQ(AnimList.Count(), before + 2);
    EXPECT_NE(cell.Flags2 & CELL2_ANIMATED, 0u);
    cell.Vein_Attack();
    // The animated flag set by the first call holds back a second round.
    EXPECT_EQ(AnimList.Count(), before + 2);

    // Immune types and tendrils are never attacked.
    cell.Flags2 &= ~CELL2_ANIMATED;
    tank->ImmuneToVeins = true;
    cell.Vein_Attack();
    EXPECT_EQ(AnimList.Count(), before + 2);
    // Immunity is lifted again so that the tendril data alone explains the next refusal.
    tank->ImmuneToVeins = false;
    cell.OverlayData = 47;
    cell.Vein_Attack();
    EXPECT_EQ(AnimList.Count(), before + 2);
    EXPECT_EQ(cell.Flags2 & CELL2_ANIMATED, 0u);

    // The cell must let go of these objects before they are destroyed at the end of the test.
    for (ObjectClass* object : chain) {
        cell.Remove_Object(object, false);
    }
    tank->VeteranAbilities[ABILITY_VEIN_PROOF] = vein_proof;
    Rules->VeinAttack = saved;
}

TEST_F(CellVeinsTest, WeedsLoseOnlyFullVeins)
{
    ASSERT_TRUE(World.Loaded()) << World.Error();
    // The three cells lie apart, so none is another's side neighbour. Each of the other two misses
    // one condition: young has weeds land but is a tendril at 47, rough is full but not weeds
    // land.
    CellClass& weeds = Vein(2, 2, 48);
    weeds.LandType = LAND_WEEDS;
    CellClass& young = Vein(5, 2, 47);
    young.LandType = LAND_WEEDS;
    CellClass& rough = Vein(2, 5, 50);
    rough.LandType = LAND_ROUGH;

    young.Reduce_Weeds();
    rough.Reduce_Weeds();
    EXPECT_EQ(young.OverlayData, 47);
    EXPECT_EQ(rough.OverlayData, 50);
    weeds.Reduce_Weeds();
    EXPECT_EQ(weeds.OverlayTypeIndex, -1);
}

}  // namespace
