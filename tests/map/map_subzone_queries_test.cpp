// The path finder's and the movers' questions about bridge ends, split
// subzones and coarse estimates.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "bridge_fixture.h"
#include "rules/unit_type.h"

namespace {

class BridgeQueriesTest : public BridgeWorldTest {
protected:
    // Water between X 11 and 17, a bridge along X over it from (10, 20)
    // to (18, 20), and a second lane beside it at Y 21.
    BridgeQueriesTest()
    {
        Water_Band_X(11, 17);
        Lay_Bridge_X(Cell(10, 20), 8);
        for (int32_t x = 11; x <= 17; ++x) {
            At(Cell(x, 21)).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
        }
        EXPECT_TRUE(TheMap.Rebuild_Zone_Data());
    }
};

TEST_F(BridgeQueriesTest, NearestEndsAndTies)
{
    const Cell deck(14, 20);
    // Equal distances: the forward (+X) end.
    EXPECT_EQ(TheMap.Nearest_Bridge_End(deck, deck), Cell(18, 20));
    EXPECT_EQ(TheMap.Nearest_Bridge_End(deck, Cell(11, 20)), Cell(10, 20));
    // Off the deck: the cell itself.
    EXPECT_EQ(TheMap.Nearest_Bridge_End(Cell(14, 25), deck), Cell(14, 25));
    // The second lane ends on water tiles: no usable end.
    EXPECT_EQ(TheMap.Nearest_Bridge_End(Cell(14, 21), deck), Cell());
}

TEST_F(BridgeQueriesTest, UnitsAndThePathFinderReachDifferently)
{
    // Beside the link's line by one: a unit takes the plain end nearer to
    // where it comes from; the path finder the end in its own lane (a tie
    // gives B).
    EXPECT_EQ(TheMap.Bridge_End_For_Unit(Cell(14, 21), Cell(11, 21)), Cell(10, 20));
    CellClass& lane = At(Cell(12, 21));
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(lane, true), Cell(10, 21));
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(At(Cell(14, 21)), true), Cell(18, 21));
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(lane, false), Cell(12, 21));

    // Two off the line: only the path finder still finds the link.
    At(Cell(14, 22)).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(At(Cell(14, 22)), true), Cell(18, 22));
    EXPECT_EQ(TheMap.Bridge_End_For_Unit(Cell(14, 22), Cell(11, 22)), Cell(14, 22));

    // An inactive link: the deck leads on to the far head, a usable end;
    // the second lane ends on plain ground, which sends it back to A.
    TheMap.ZoneConnections[0].Active = false;
    EXPECT_EQ(TheMap.Bridge_End_For_Unit(Cell(14, 20), Cell(11, 20)), Cell(18, 20));
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(At(Cell(14, 20)), true), Cell(18, 20));
    EXPECT_EQ(TheMap.Bridge_Cell_For_Path(lane, true), Cell(10, 21));
}

TEST_F(BridgeQueriesTest, EndsInASubzoneForwardFirst)
{
    const Cell deck(14, 20);
    for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
        SCOPED_TRACE(layer);
        const int32_t ahead = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(Cell(18, 20))].Subzone[layer];
        const int32_t behind = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(Cell(10, 20))].Subzone[layer];
        ASSERT_NE(ahead, behind);
        EXPECT_EQ(TheMap.Bridge_End_In_Subzone(deck, layer, ahead), Cell(18, 20));
        EXPECT_EQ(TheMap.Bridge_End_In_Subzone(deck, layer, behind), Cell(10, 20));
        EXPECT_EQ(TheMap.Bridge_End_In_Subzone(deck, layer, 99999), Cell());
    }
    // The side cells of the forward end come before the backward end.
    const int32_t side = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(Cell(18, 19))].Subzone[0];
    EXPECT_EQ(TheMap.Bridge_End_In_Subzone(deck, 0, side), Cell(18, 19));
    EXPECT_EQ(TheMap.Bridge_End_In_Subzone(Cell(5, 30), 0, side), Cell(5, 30));
}

// A ground mover that will not enter a cell something stands in.
class Mover : public MapObject {
public:
    Mover() { Type.MovementZone = MZONE_NORMAL; }
    TechnoTypeClass* Techno_Type_Class() const override { return &Type; }
    int32_t Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t) override
    {
        return cell->OccupyFlags != 0 ? 1 : 0;
    }
    mutable Concrete<UnitTypeClass> Type;
};

class SplitTest : public BridgeWorldTest {};

TEST_F(SplitTest, StandingUnitsSplitASubzoneAndTerrainDoesNot)
{
    // The layer-1 block (8..11, 20..23): ground, its right half beyond a
    // line of standing units.
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    Mover mover;
    CellClass& start = At(Cell(8, 20));
    DynamicVectorClass<uint32_t> unreachable;
    EXPECT_FALSE(TheMap.Check_Subzone_Split(start, 1, unreachable, mover));
    EXPECT_EQ(unreachable.Count(), 0);

    for (int32_t y = 20; y < 24; ++y) {
        At(Cell(9, y)).OccupyFlags = OCCUPY_VEHICLE;
    }
    EXPECT_TRUE(TheMap.Check_Subzone_Split(start, 1, unreachable, mover));

    // Units in water the mover cannot enter anyway split nothing; the
    // neighbours past them are the ones it cannot step into.
    for (int32_t y = 20; y < 24; ++y) {
        At(Cell(9, y)).OccupyFlags = 0;
    }
    for (int32_t y = 16; y < 28; ++y) {
        Tile(Cell(12, y), WATER);
        At(Cell(12, y)).OccupyFlags = OCCUPY_VEHICLE;
    }
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    EXPECT_FALSE(TheMap.Check_Subzone_Split(start, 1, unreachable, mover));
    EXPECT_EQ(unreachable.Count(), 0);
}

TEST(SubzoneEstimate, CoarseBlocksAndTheirFacingCorners)
{
    std::vector<int32_t> values(130 * 132);
    std::iota(values.begin(), values.end(), 1000);
    auto& layer1 = TheMap.SubzoneLayers[1];
    auto& layer2 = TheMap.SubzoneLayers[2];
    layer1.Clear();
    layer2.Clear();
    SubzoneTrackingStruct record;
    for (const Cell& cell : {Cell(0, 0), Cell(32, 32), Cell(36, 36), Cell(34, 33)}) {
        record.CoarseIndex = uint32_t(MapClass::Region_Index(cell));
        layer1.Add(record);
        layer2.Add(record);
    }
    auto at = [&](const Cell& cell) { return values[size_t(MapClass::Region_Index(cell))]; };
    EXPECT_EQ(Subzone_Estimate(values.data(), 0, 1, 2), 0);
    EXPECT_EQ(Subzone_Estimate(values.data(), 1, 1, 2), at(Cell(36, 36)));
    // One coarse block: its value.
    EXPECT_EQ(Subzone_Estimate(values.data(), 2, 1, 3), at(Cell(32, 32)));
    // Diagonal neighbours (d = 3): corner 3 of the first, corner 0 of the
    // second; mirrored the other way round.
    const int32_t expected = (at(Cell(36, 36)) + at(Cell(32, 32))) >> 1;
    EXPECT_EQ(Subzone_Estimate(values.data(), 2, 1, 2), expected);
    EXPECT_EQ(Subzone_Estimate(values.data(), 2, 2, 1), expected);
    layer1.Clear();
    layer2.Clear();
}

}  // namespace
