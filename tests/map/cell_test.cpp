// The cell record: heights, centres, levels, claims, tags and detach.
#include "map/cell.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "map/cell_flags.h"
#include "map/objects/fogged_object.h"
#include "map_fixture.h"
#include "objects/core/foot.h"
#include "scenario/tag.h"

namespace {

class CellTest : public MapTest {};

// A minimal foot object for the jumpjet claim. It fills in the three functions needed to create
// one and reports itself as a unit.
struct JumpjetUnit : Concrete<FootClass> {
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

TEST_F(CellTest, HeightOnEverySlope)
{
    // Height is level * 104 plus the slope's rise at the offset. One unit of offset rises 104 /
    // 256 = 0.40625, and fractions are dropped. Slopes 13 to 16 climb two levels across the
    // diagonal: (255 + 255) * 0.40625 = 207.19 gives 207. Slopes 17 to 20 give 52, half a level,
    // at the points tried.
    const struct {
        uint8_t Slope;
        int8_t Level;
        int32_t X;
        int32_t Y;
        int32_t Height;
    } cases[] = {
        {0, 3, 0, 0, 312},
        {0, 3, 255, 255, 312},
        // 255 * 0.40625 = 103.59.
        {1, 0, 0, 77, 0},
        {1, 0, 255, 77, 103},
        {2, 0, 77, 255, 103},
        {3, 0, 0, 9, 104},
        {3, 0, 255, 9, 0},
        {4, 1, 9, 0, 208},
        {4, 1, 9, 255, 104},
        {5, 0, 128, 128, 0},
        {5, 0, 255, 255, 103},
        {6, 0, 0, 255, 103},
        {7, 0, 0, 0, 104},
        {8, 0, 255, 0, 103},
        // 121.9 is clamped to one level.
        {9, 1, 200, 100, 208},
        {9, 0, 0, 0, 0},
        {10, 0, 255, 0, 0},
        {11, 0, 255, 255, 0},
        {11, 0, 0, 0, 104},
        {12, 0, 0, 255, 0},
        {13, 0, 255, 255, 207},
        {13, 0, 0, 0, 0},
        {14, 0, 0, 255, 207},
        {15, 0, 0, 0, 208},
        {16, 0, 255, 0, 207},
        {17, 0, 0, 0, 52},
        {18, 2, 255, 255, 260},
        {19, 0, 100, 30, 52},
        {20, 0, 200, 200, 52},
        // Past the table: flat.
        {21, 2, 255, 255, 208},
        {255, 0, 100, 100, 0},
        // Half a level toward zero.
        {0, -2, 10, 10, -207},
    };
    // One cell serves all cases, since each overwrites both fields that the height depends on.
    CellClass cell;
    for (const auto& c : cases) {
        cell.SlopeType = c.Slope;
        cell.Level = c.Level;
        // Only the offsets inside the cell count.
        EXPECT_EQ(cell.Height_At(Coordinate(7 * 256 + c.X, 300 * 256 + c.Y, 999)), c.Height)
            << "slope " << int(c.Slope) << " at " << c.X << "," << c.Y;
    }
}

TEST_F(CellTest, CentreRenderPointAndLevels)
{
    CellClass cell;
    cell.MapCoords = Cell(10, 20);
    cell.Level = 3;
    // 10 * 256 + 128 = 2688, 20 * 256 + 128 = 5248 and 3 * 104 = 312.
    EXPECT_EQ(cell.Center_Coord(), Coordinate(2688, 5248, 312));
    EXPECT_EQ(cell.Cell_Center_Coord(), cell.Center_Coord());
    EXPECT_EQ(cell.Render_Coord(), cell.Center_Coord());
    EXPECT_EQ(cell.Effective_Level(), 3);
    EXPECT_EQ(cell.Has_Bridge_Deck(), 0);

    cell.Level = 2;
    cell.Flags2 = CELL2_BRIDGE_DECK;
    // The deck bit lifts the drawing point by 416, which is four levels, but leaves the effective
    // level at 2.
    EXPECT_EQ(cell.Render_Coord(), Coordinate(2688, 5248, 208 + 416));
    EXPECT_EQ(cell.Has_Bridge_Deck(), 1);
    EXPECT_EQ(cell.Effective_Level(), 2);

    cell.Level = 3;
    cell.Flags2 = CELL2_BRIDGE_LEVEL;
    // The other bridge bit works the opposite way: it adds four to the effective level, 3 + 4 = 7,
    // and the drawing height stays at the ground's 312.
    EXPECT_EQ(cell.Effective_Level(), 7);
    EXPECT_EQ(cell.Render_Coord().Z, 312);
}

TEST_F(CellTest, DefaultsAndIdentity)
{
    CellClass cell;
    // The tile index is unsigned, so its default is 0xFFFF where the signed indexes below use -1.
    EXPECT_EQ(cell.IsoTileTypeIndex, 0xFFFF);
    EXPECT_EQ(cell.OverlayTypeIndex, -1);
    EXPECT_EQ(cell.TubeIndex, -1);
    EXPECT_EQ(cell.ShroudFrame, -2);
    EXPECT_EQ(cell.FogFrame, -2);
    EXPECT_EQ(cell.ShroudCount, 1);
    EXPECT_EQ(cell.DrawStamp, 0xFF);
    EXPECT_EQ(cell.LightScale, 0x10000);
    EXPECT_EQ(cell.Intensity, 1000);
    EXPECT_EQ(cell.DirtyFrame, -1);
    EXPECT_EQ(cell.Get_RTTI(), RTTI_CELL);
    EXPECT_EQ(cell.What_Kind(), RTTI_CELL);
    CLSID id{};
    EXPECT_EQ(cell.GetClassID(&id), S_OK);
    EXPECT_EQ(id, CellClass::ClassID);
    // A null result pointer must be answered with an error code, not written through.
    EXPECT_EQ(cell.GetClassID(nullptr), E_POINTER);
}

TEST_F(CellTest, NeighbourCells)
{
    Make_Map(20, 20);
    CellClass* cell = TheMap[Cell(10, 12)];
    EXPECT_EQ(cell->Adjacent_Cell(0), TheMap[Cell(10, 11)]);
    EXPECT_EQ(cell->Adjacent_Cell(3), TheMap[Cell(11, 13)]);
    EXPECT_EQ(cell->Adjacent_Cell(7), TheMap[Cell(9, 11)]);
    // Directions outside 0 to 7 give back the cell itself. Here 8 is one of them, whereas the free
    // function of the same name takes it as a tube step.
    for (const int32_t direction : {8, 9, -1, -8}) {
        EXPECT_EQ(cell->Adjacent_Cell(direction), cell) << direction;
    }
    // Off the diamond: the null cell, reading back the neighbour.
    CellClass* edge = TheMap[Cell(1, 20)];
    // Positions off the diamond share one null cell, which takes on the coordinates asked for.
    // Read them before the next such lookup replaces them.
    EXPECT_EQ(edge->Adjacent_Cell(6), &MapClass::NullCell);
    EXPECT_EQ(MapClass::NullCell.MapCoords, Cell(0, 20));
}

TEST_F(CellTest, OneJumpjetHoldsTheAir)
{
    CellClass cell;
    JumpjetUnit first;
    JumpjetUnit second;
    EXPECT_TRUE(cell.Set_Jumpjet(&first));
    // The holder may claim again, and a refused claim leaves the holder in place. Passing null
    // releases the air for the next unit.
    EXPECT_TRUE(cell.Set_Jumpjet(&first));
    EXPECT_FALSE(cell.Set_Jumpjet(&second));
    EXPECT_EQ(cell.Jumpjet, &first);
    EXPECT_TRUE(cell.Set_Jumpjet(nullptr));
    EXPECT_EQ(cell.Jumpjet, nullptr);
    EXPECT_TRUE(cell.Set_Jumpjet(&second));
    EXPECT_EQ(cell.Jumpjet, &second);
}

// Every tagging lists the cell, even twice; untagging leaves it listed; only
// Detach takes the entry out, and the tag's count follows each change.
TEST_F(CellTest, TagsListTheCellAndDetachUnlistsIt)
{
    Make_Map(20, 20);
    // Static, so the lambda needs no capture; it is set to 0 below because a static keeps its
    // value if the test is repeated.
    static int32_t count;
    count = 0;
    MapRows.Count_Tag = [](TagClass&, int32_t change) { count += change; };
    Concrete<TagClass> tag;
    Concrete<TagClass> other;
    CellClass* cell = TheMap[Cell(10, 12)];
    cell->Set_Tag(&tag);
    cell->Set_Tag(&tag);
    // Setting the same tag twice leaves a net count of one, though the cell is now listed twice.
    EXPECT_EQ(count, 1);
    ASSERT_EQ(TheMap.TaggedCells.Count(), 2);
    cell->Set_Tag(nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(cell->AttachedTag, nullptr);
    EXPECT_EQ(TheMap.TaggedCells.Count(), 2);

    cell->Set_Tag(&other);
    TheMap[Cell(11, 12)]->Set_Tag(&tag);
    ASSERT_EQ(TheMap.TaggedCells.Count(), 4);
    // An arbitrary start value, so that a change in either direction would show.
    count = 5;
    // This cell now carries the other tag, so detaching the first does nothing here, although a
    // neighbour still holds it.
    cell->Detach(&tag, true);
    EXPECT_EQ(cell->AttachedTag, &other);
    EXPECT_EQ(TheMap.TaggedCells.Count(), 4);
    EXPECT_EQ(count, 5);
    cell->Detach(&other, true);
    EXPECT_EQ(cell->AttachedTag, nullptr);
    // Detaching the attached tag lowers the count by one, from 5 to 4.
    EXPECT_EQ(count, 4);
    // The first entry of the cell went; the others moved down.
    ASSERT_EQ(TheMap.TaggedCells.Count(), 3);
    // The list was three entries for 10,12 and then one for 11,12, so the neighbour's entry moves
    // from index 3 to 2.
    EXPECT_EQ(TheMap.TaggedCells[0], Cell(10, 12));
    EXPECT_EQ(TheMap.TaggedCells[2], Cell(11, 12));
}

TEST_F(CellTest, DetachDropsTheBridgeOwnerAndFoggedObjects)
{
    CellClass cell;
    CellClass owner;
    Concrete<FoggedObjectClass> fogged;
    Concrete<FoggedObjectClass> kept;
    MapObject stranger;
    cell.BridgeOwnerCell = &owner;
    cell.FoggedObjects = new DynamicVectorClass<FoggedObjectClass*>();
    cell.FoggedObjects->Add(&fogged);
    cell.FoggedObjects->Add(&kept);
    // The same object is listed a second time to show how many entries one detach removes.
    cell.FoggedObjects->Add(&fogged);

    // An object the cell doesn't refer to must leave both the owner and the list as they were.
    cell.Detach(&stranger, true);
    EXPECT_EQ(cell.BridgeOwnerCell, &owner);
    EXPECT_EQ(cell.FoggedObjects->Count(), 3);
    cell.Detach(&owner, true);
    EXPECT_EQ(cell.BridgeOwnerCell, nullptr);
    cell.Detach(&fogged, true);
    ASSERT_EQ(cell.FoggedObjects->Count(), 2);
    // Just the first matching entry went: kept moved from index 1 to 0 and the second fogged entry
    // from 2 to 1.
    EXPECT_EQ((*cell.FoggedObjects)[0], &kept);
    EXPECT_EQ((*cell.FoggedObjects)[1], &fogged);
}

}  // namespace
