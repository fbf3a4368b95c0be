// The cell set-up pass and the clearing of resource around a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "app/globals.h"
#include "cell_world_fixture.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "scenario/tag.h"

namespace {

class CellSetupTest : public CellWorldTest {
protected:
    ~CellSetupTest() override
    {
        while (AnimList.Count() > 0) {
            AnimClass* const anim = AnimList[AnimList.Count() - 1];
            anim->Remove_From_Map();
            delete anim;
        }
        while (Xelorites.Count() > 0) {
            delete Xelorites[Xelorites.Count() - 1];
        }
    }

    // A resource of 12 stages drawn by a run of 12 overlay types, and one
    // wall type; returns the run's first overlay number.
    int32_t Make_Resource_And_Wall()
    {
        const int32_t first = OverlayTypeRegistry.Count();
        for (int32_t stage = 0; stage < XeloriteClass::STAGES; ++stage) {
            Add_Overlay().Xelorite = true;
        }
        auto* resource = new XeloriteClass("XEL");
        resource->Image = OverlayTypeRegistry[first];
        resource->NumImages = XeloriteClass::STAGES;
        resource->Value = 25;
        OverlayTypeClass& wall = Add_Overlay();
        wall.Wall = true;
        Wall = OverlayTypeRegistry.Count() - 1;
        return first;
    }

    int32_t Wall = -1;
};

// Which tags' events mark which line. The whole bounds row or column is
// marked; its positions without a cell mark the null cell, which the
// walks never read as a cell of the map, and a second pass without the tag
// clears what the first marked.
TEST_F(CellSetupTest, TaggedCellsMarkTheirRowOrColumn)
{
    struct Case {
        std::set<int32_t> Events;
        uint32_t Expected;
    };
    const Case cases[] = {
        {{25}, CELL2_ROW_EVENT},
        {{26}, CELL2_COLUMN_EVENT},
        {{25, 26}, CELL2_ROW_EVENT},
        {{24}, 0},
    };
    static const std::set<int32_t>* events;
    MapRows.Tag_Has_Event = [](const TagClass&, int32_t event) { return events->count(event) != 0; };
    // A cell near the edge of the diamond: its row and column run far past
    // the map's cells.
    const Cell tagged(15, 8);
    ASSERT_TRUE(TheMap.Cell_Exists(tagged));
    for (const Case& c : cases) {
        events = &c.Events;
        Concrete<TagClass> tag;
        At(tagged.X, tagged.Y).Set_Tag(&tag);
        TheMap.NullCell.Flags2 = 0;
        TheMap.Setup_Cell_States();

        int32_t marked = 0;
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            const uint32_t bits = cell->Flags2 & (CELL2_ROW_EVENT | CELL2_COLUMN_EVENT);
            const bool on_line = c.Expected == CELL2_ROW_EVENT      ? cell->MapCoords.Y == tagged.Y
                                 : c.Expected == CELL2_COLUMN_EVENT ? cell->MapCoords.X == tagged.X
                                                                    : false;
            EXPECT_EQ(bits, on_line ? c.Expected : 0u) << cell->MapCoords.X << "," << cell->MapCoords.Y;
            marked += bits != 0 ? 1 : 0;
        }
        if (c.Expected != 0) {
            EXPECT_GT(marked, 1);
            EXPECT_LT(marked, TheMap.CellBounds.Width);
            EXPECT_EQ(TheMap.NullCell.Flags2 & c.Expected, c.Expected);
        }

        At(tagged.X, tagged.Y).Set_Tag(nullptr);
        TheMap.Setup_Cell_States();
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            EXPECT_EQ(cell->Flags2 & (CELL2_ROW_EVENT | CELL2_COLUMN_EVENT), 0u);
        }
        TheMap.TaggedCells.Clear();
    }
}

// The animation a cell made for its tile goes and the cell makes a new
// one; an animation of anything else stays.
TEST_F(CellSetupTest, CellAnimationsAreMadeAgainOthersSurvive)
{
    AnimTypeClass* const splash = AnimTypeClass::Find_Or_Make("SPLASH");
    IsometricTileTypeClass& road = *IsoTileTypes[cell_world::ROAD];
    road.AnimIndex = splash->HeapID;
    road.AnimAttachesTo = 0;
    CellClass& cell = At(20, 20);
    cell.IsoTileTypeIndex = cell_world::ROAD;
    cell.Recalc_Attributes(-1);
    ASSERT_EQ(AnimList.Count(), 1);
    AnimClass* const made = AnimList[0];
    EXPECT_TRUE(made->IsCellAnim);
    // Marked to tell it from the one made again.
    made->YSortAdjust = 777;
    auto* const other = new AnimClass(splash, cell.Center_Coord(), 0, 1, AnimClass::DEFAULT_FLAGS, 0);

    TheMap.Setup_Cell_States();

    ASSERT_EQ(AnimList.Count(), 2);
    EXPECT_NE(AnimList.Index_Of(other), -1);
    const AnimClass* const again = AnimList[0] == other ? AnimList[1] : AnimList[0];
    EXPECT_TRUE(again->IsCellAnim);
    EXPECT_NE(again->YSortAdjust, 777);
    EXPECT_NE(cell.Flags2 & CELL2_ANIMATED, 0u);
    EXPECT_FALSE(other->IsCellAnim);
    road.AnimIndex = -1;
}

// Fields settle by their neighbours; a wall without buildings around has
// no owner.
TEST_F(CellSetupTest, FieldsSettleAndWallsGetTheirOwners)
{
    const int32_t resource = Make_Resource_And_Wall();
    for (int x = 20; x <= 22; ++x) {
        for (int y = 20; y <= 22; ++y) {
            At(x, y).OverlayTypeIndex = resource;
            At(x, y).OverlayData = 0;
        }
    }
    CellClass& wall = At(25, 25);
    wall.OverlayTypeIndex = Wall;
    wall.OverlayOwnerIndex = 3;

    TheMap.Setup_Cell_States();

    // Eight neighbours of the same resource: full grown; five: 7; three: 4.
    EXPECT_EQ(At(21, 21).OverlayData, 11);
    EXPECT_EQ(At(20, 20).OverlayData, 4);
    EXPECT_EQ(At(21, 20).OverlayData, 7);
    EXPECT_EQ(wall.OverlayOwnerIndex, -1);
}

// Each cell less than six cells from the centre loses one unit: a field of
// stage 0 there is gone, the rest of an 11 x 11 square keeps its own.
TEST_F(CellSetupTest, ClearingTakesOneUnitFrom109Cells)
{
    const int32_t resource = Make_Resource_And_Wall();
    const Cell centre(20, 20);
    for (int dx = -5; dx <= 5; ++dx) {
        for (int dy = -5; dy <= 5; ++dy) {
            CellClass& cell = At(centre.X + dx, centre.Y + dy);
            cell.OverlayTypeIndex = resource;
            cell.OverlayData = 0;
        }
    }

    TheMap.Clear_Xelorite_Area(centre);

    int32_t cleared = 0;
    for (int dx = -5; dx <= 5; ++dx) {
        for (int dy = -5; dy <= 5; ++dy) {
            cleared += At(centre.X + dx, centre.Y + dy).OverlayTypeIndex == -1 ? 1 : 0;
        }
    }
    EXPECT_EQ(cleared, 109);
    const struct {
        int Dx, Dy;
        bool Cleared;
    } edges[] = {{5, 3, true}, {4, 4, true}, {5, 4, false}, {-5, 0, true}, {0, -5, true}, {-5, -5, false}};
    for (const auto& e : edges) {
        EXPECT_EQ(At(centre.X + e.Dx, centre.Y + e.Dy).OverlayTypeIndex == -1, e.Cleared) << e.Dx << "," << e.Dy;
    }

    // At the top corner of the diamond most positions hold no cell: the
    // cells there still lose theirs.
    At(21, 1).OverlayTypeIndex = resource;
    At(21, 1).OverlayData = 1;
    TheMap.Clear_Xelorite_Area(Cell(20, 1));
    EXPECT_EQ(At(21, 1).OverlayData, 0);
    EXPECT_EQ(TheMap.NullCell.OverlayTypeIndex, -1);
}

}  // namespace
