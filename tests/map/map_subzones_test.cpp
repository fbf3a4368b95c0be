// The three subzone layers: the full build, the block updates and the link
// connections.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "locomotion/tube.h"
#include "zone_grid_fixture.h"

namespace {

// Both coordinates are even, so At(0, 0) and At(1, 0) share a 2 x 2 block of layer 0 and At(2, 0)
// starts the next one. The tests pick their offsets by this; an odd corner would shift all the
// block edges they count on.
const Cell Corner(32, 32);

Cell At(int32_t column, int32_t row)
{
    return Cell(Corner.X + column, Corner.Y + row);
}

class SubzonesTest : public ZoneGridTest {
protected:
    // Tubes is global and outlives the test. The loop ends only because deleting a tube also takes
    // it out of Tubes.
    ~SubzonesTest() override
    {
        while (Tubes.Count() > 0) {
            delete Tubes[Tubes.Count() - 1];
        }
    }

    // Zones come first, then subzones. Tests that change one cell keep the same order, with
    // Update_Subzones in place of the full build.
    static void Build()
    {
        TheMap.Build_Zones();
        TheMap.Build_Subzones();
    }

    // 0 means that no subzone holds the cell in this layer; Record then returns the dummy at the
    // head of the layer.
    static int32_t Number(const Cell& cell, int32_t layer) { return Sub(cell).Subzone[layer]; }
    // Looks the number up anew on each call, so ask again after a build or an update, which may
    // give the cell another record.
    static SubzoneTrackingStruct& Record(const Cell& cell, int32_t layer)
    {
        return TheMap.SubzoneLayers[layer][Number(cell, layer)];
    }
    // Reads only the list of a. A link is held once on either side, so a test of both directions
    // has to ask twice with the cells swapped.
    static bool Connected(const Cell& a, const Cell& b, int32_t layer)
    {
        const auto& list = Record(a, layer).Connections;
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (list[i].Subzone == uint32_t(Number(b, layer))) {
                return true;
            }
        }
        return false;
    }

    // A tube at the cell, listed in Tubes, coming out at `exit`.
    static TubeClass& Tube_At(const Cell& cell, const Cell& exit, int32_t face)
    {
        // Nobody frees the tube here; the fixture's destructor does, by way of Tubes.
        auto* tube = new TubeClass(cell, face);
        tube->ExitCell = exit;
        return *tube;
    }

    // The layer as cells: each subzone named by its first cell in index
    // order, and the pairs of touching subzones by those names (-1 for a
    // number no cell holds).
    struct Shape {
        // Grid index to the first index of its subzone. An update and a full build number the same
        // subzones differently, so raw numbers cannot be compared: number 7 on entries 40 and 41
        // becomes 40 for both, whatever the number was.
        std::map<int32_t, int32_t> Subzone;
        // The pairs are ordered, so a link missing on one side shows up as a difference. Being a
        // set it hides duplicates, and CrossColumn is not part of it.
        std::set<std::pair<int32_t, int32_t>> Touching;
        bool operator==(const Shape&) const = default;
    };
    static Shape Layer_Shape(int32_t layer)
    {
        Shape shape;
        std::map<int32_t, int32_t> name;
        for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
            const int32_t number = TheMap.SubzoneGrid[i].Subzone[layer];
            if (number != 0) {
                // The index only rises and emplace leaves an existing name alone, so the name
                // stays the lowest index that holds the number.
                name.emplace(number, i);
                shape.Subzone[i] = name[number];
            }
        }
        // Walks only the numbers found on cells. The records an update has abandoned stay in the
        // layer and would otherwise count as differences.
        for (const auto& [number, first] : name) {
            const auto& list = TheMap.SubzoneLayers[layer][number].Connections;
            for (int32_t k = 0; k < list.Count(); ++k) {
                // A subzone no cell holds any more: an abandoned record.
                const auto other = name.find(int32_t(list[k].Subzone));
                shape.Touching.insert({first, other != name.end() ? other->second : -1});
            }
        }
        return shape;
    }
};

TEST_F(SubzonesTest, AnImpassableGridHasOnlyTheDummies)
{
    Build();
    // Number 0 belongs to the dummy, so a layer without subzones still counts 1 and real subzones
    // are numbered from 1.
    for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
        EXPECT_EQ(TheMap.SubzoneCount[layer], 1);
        ASSERT_EQ(TheMap.SubzoneLayers[layer].Count(), 1);
        EXPECT_EQ(TheMap.SubzoneLayers[layer][0].Passability, uint32_t(PASSABILITY_OUTSIDE));
    }
}

TEST_F(SubzonesTest, OneEntryMakesOneSubzonePerLayerWithItsParents)
{
    const Cell cell = At(5, 6);
    Draw(cell, {"."});
    Build();
    for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(TheMap.SubzoneCount[layer], 2);
        EXPECT_EQ(Number(cell, layer), 1);
        const SubzoneTrackingStruct& record = Record(cell, layer);
        EXPECT_EQ(record.Connections.Count(), 0);
        EXPECT_EQ(record.CoarseIndex, uint32_t(MapClass::Region_Index(cell)));
        EXPECT_EQ(record.Passability, uint32_t(PASSABILITY_OPEN));
        // The parent is the number of the enclosing subzone one layer up, here 1 because it is the
        // first there too. Layer 2 has no layer above it and keeps 0.
        EXPECT_EQ(record.Parent, layer == 2 ? 0u : 1u);
    }
}

TEST_F(SubzonesTest, BlocksSplitByLevelsAndClassesAndTouchAcrossEdges)
{
    // Within one 2 x 2 block: two levels apart along a row (one region) are
    // two subzones that do not touch; ground beside water two that touch.
    Draw(At(0, 0), {"02"});
    Draw(At(0, 4), {".~"});
    Build();
    // A region's run along a row takes steps of less than four levels, so levels 0 and 2 share a
    // region. The subzones must part them even so: an equal region does not mean an equal subzone.
    EXPECT_EQ(TheMap.Region_At(At(0, 0)), TheMap.Region_At(At(1, 0)));
    EXPECT_NE(Number(At(0, 0), 0), Number(At(1, 0), 0));
    EXPECT_FALSE(Connected(At(0, 0), At(1, 0), 0));
    EXPECT_NE(Number(At(0, 4), 0), Number(At(1, 4), 0));
    EXPECT_TRUE(Connected(At(0, 4), At(1, 4), 0));
    EXPECT_TRUE(Connected(At(1, 4), At(0, 4), 0));
    EXPECT_NE(Record(At(0, 4), 0).Passability, Record(At(1, 4), 0).Passability);
}

TEST_F(SubzonesTest, OnlyADiagonalIntoTheNextBlockColumnCrossesColumns)
{
    // Layer 0: the run of the first block ends at its edge, beside the next
    // block; the lone cell below right is met diagonally first.
    Draw(At(0, 8), {"....", "  x."});
    Draw(At(0, 12), {"..x", "xx."});
    Build();
    // Gives the CrossColumn mark of the link from a to b, or -1 without a link, so that a missing
    // link cannot pass for an unmarked one.
    auto flag = [&](const Cell& a, const Cell& b) {
        const auto& list = Record(a, 0).Connections;
        for (int32_t i = 0; i < list.Count(); ++i) {
            if (list[i].Subzone == uint32_t(Number(b, 0))) {
                return int(list[i].CrossColumn);
            }
        }
        return -1;
    };
    // Columns 1 and 2 are side by side in row 8 but in different blocks: a straight step, so no
    // mark. In the second picture (1, 12) and (2, 13) meet only at a corner across the same block
    // edge, which sets the mark on both sides.
    EXPECT_EQ(flag(At(1, 8), At(2, 8)), 0);
    EXPECT_EQ(flag(At(1, 12), At(2, 13)), 1);
    EXPECT_EQ(flag(At(2, 13), At(1, 12)), 1);
}

TEST_F(SubzonesTest, UpdatesRenumberTheBlockAndGrowTheLayers)
{
    // Two subzones of a block joined by opening the cell between them.
    Draw(At(0, 0), {".x.", "xx.", "..."});
    Build();
    const Cell gap = At(1, 0);
    // Layer 1 is asked because its block holds the whole picture. In layer 0 columns 0 and 2 lie
    // in different 2 x 2 blocks and would keep different numbers even when joined.
    const int32_t left = Number(At(0, 0), 1);
    const int32_t right = Number(At(2, 0), 1);
    ASSERT_NE(left, right);
    const int32_t counts[] = {TheMap.SubzoneCount[0], TheMap.SubzoneCount[1], TheMap.SubzoneCount[2]};

    Set(gap, PASSABILITY_OPEN, 0);
    TheMap.Build_Zones();
    TheMap.Update_Subzones(gap);
    EXPECT_EQ(Number(gap, 1), Number(At(0, 0), 1));
    // New subzones are appended, so the lowest number they can get is the count from before the
    // update. The records left and right remain, but no cell holds them.
    EXPECT_GE(Number(gap, 1), counts[1]);
    // An abandoned record must lose its own links, and the loop below checks that no record of the
    // layer still links to it.
    EXPECT_EQ(TheMap.SubzoneLayers[1][left].Connections.Count(), 0);
    for (int32_t i = 0; i < TheMap.SubzoneLayers[1].Count(); ++i) {
        const auto& list = TheMap.SubzoneLayers[1][i].Connections;
        for (int32_t k = 0; k < list.Count(); ++k) {
            EXPECT_NE(list[k].Subzone, uint32_t(left));
            EXPECT_NE(list[k].Subzone, uint32_t(right));
        }
    }
    // The same cell again: the block's subzones are numbered anew.
    const int32_t after[] = {TheMap.SubzoneCount[0], TheMap.SubzoneCount[1], TheMap.SubzoneCount[2]};
    TheMap.Update_Subzones(gap);
    for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
        // Nothing changed on the grid, yet the counts rise again: an update does not reuse
        // numbers, so the layers grow until the next full build.
        EXPECT_GT(after[layer], counts[layer]);
        EXPECT_GT(TheMap.SubzoneCount[layer], after[layer]);
        EXPECT_EQ(TheMap.SubzoneLayers[layer].Count(), TheMap.SubzoneCount[layer]);
    }
    // Outside the local area nothing happens.
    TheMap.Update_Subzones(Cell(40, 2));
    EXPECT_EQ(TheMap.SubzoneCount[0], TheMap.SubzoneLayers[0].Count());
}

TEST_F(SubzonesTest, UpdatesAfterRandomEditsMatchAFullBuild)
{
    // The fixed seed makes a failing edit come back on the next run, and the trace gives its
    // number.
    std::mt19937 random(262);
    // Open is listed twice to make it twice as likely as the others, which gives larger subzones
    // to join and split.
    const PassabilityType classes[] = {PASSABILITY_OPEN, PASSABILITY_OPEN, PASSABILITY_WATER, PASSABILITY_ROCK,
                                       PASSABILITY_OUTSIDE};
    const int32_t columns = 14;
    const int32_t rows = 14;
    auto paint = [&](const Cell& cell) { Set(cell, classes[random() % std::size(classes)], int32_t(random() % 2)); };
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            paint(At(c, r));
        }
    }
    Build();
    for (int32_t edit = 0; edit < 60; ++edit) {
        SCOPED_TRACE(edit);
        const Cell cell = At(int32_t(random() % columns), int32_t(random() % rows));
        paint(cell);
        TheMap.Build_Zones();
        TheMap.Update_Subzones(cell);
        // The shapes must be taken before Build_Subzones, which replaces the layers they are read
        // from.
        Shape updated[3];
        for (int32_t layer = 0; layer < 3; ++layer) {
            updated[layer] = Layer_Shape(layer);
        }
        // The full build is also the starting point of the next edit, so each round tests one
        // update on fresh layers and not a long chain of them.
        TheMap.Build_Subzones();
        for (int32_t layer = 0; layer < 3; ++layer) {
            ASSERT_TRUE(Layer_Shape(layer) == updated[layer]) << "layer " << layer;
        }
    }
}

// A full build reads the local area of each entry once, from its cell; a
// layer built on its own asks the cell at each touching pair. Over raised
// and sloped cells at every edge of the local area, and entries where no
// cell stands, both number and link the same.
TEST_F(SubzonesTest, AFullBuildAnswersAsEachLayerBuiltOnItsOwn)
{
    std::mt19937 random(4242);
    const PassabilityType classes[] = {PASSABILITY_OPEN, PASSABILITY_OPEN, PASSABILITY_OPEN, PASSABILITY_WATER,
                                       PASSABILITY_ROCK, PASSABILITY_OUTSIDE};
    // The whole grid, an area set in from the edges and a small one, so that the border of the
    // local area falls in different places.
    const TRect<int32_t> locals[] = {{0, 0, SIDE, SIDE}, {3, 2, 30, 27}, {10, 12, 5, 4}};
    const int32_t side = 2 * SIDE + 1;
    for (const TRect<int32_t>& area : locals) {
        TheMap.Set_Map_Dimensions(area);
        for (int32_t y = 1; y + 1 < side; ++y) {
            for (int32_t x = 1; x + 1 < side; ++x) {
                const Cell cell(x, y);
                Set(cell, classes[random() % std::size(classes)], int32_t(random() % 3));
                // An entry can lie where no cell stands. It is painted all the same, and only the
                // level and slope are skipped.
                if (CellClass** slot = TheMap.Cell_Slot(cell); slot != nullptr && *slot != nullptr) {
                    (*slot)->Level = int8_t(random() % 5);
                    (*slot)->SlopeType = uint8_t(random() % 2 == 0 ? 0 : random() % (CellClass::LAST_SLOPE + 1));
                }
            }
        }
        TheMap.Build_Zones();

        std::vector<uint8_t> flags;
        TheMap.Local_Area_Flags(flags);
        ASSERT_EQ(flags.size(), size_t(TheMap.PassabilityGridSize));
        int32_t asked = 0;
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                const uint8_t flag = flags[size_t(side * y + x)];
                const bool outside = TheMap.PassabilityGrid[side * y + x].Passability == PASSABILITY_OUTSIDE;
                // Flag 0 stands for entries that need no answer: impassable ones or those without
                // a cell. Of the others, 2 means inside the local area and any other value outside
                // it.
                if (flag == 0) {
                    EXPECT_TRUE(outside || !TheMap.Cell_Exists(Cell(x, y))) << x << "," << y;
                    continue;
                }
                ++asked;
                EXPECT_EQ(flag == 2, TheMap.In_Local_Area(Cell(x, y), true)) << x << "," << y;
            }
        }
        // Keeps the loop above from passing because nearly all flags were 0.
        EXPECT_GT(asked, SIDE * SIDE / 2);

        std::vector<int32_t> numbers[MapClass::SUBZONE_LAYERS];
        std::vector<std::vector<std::pair<uint32_t, bool>>> links[MapClass::SUBZONE_LAYERS];
        std::vector<std::vector<uint32_t>> records[MapClass::SUBZONE_LAYERS];
        // Copies a layer out in plain vectors. The links keep their order and their CrossColumn
        // mark, so the comparison is stricter than that of Layer_Shape.
        auto take = [&](int32_t layer) {
            numbers[layer].clear();
            links[layer].clear();
            records[layer].clear();
            for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
                numbers[layer].push_back(TheMap.SubzoneGrid[i].Subzone[layer]);
            }
            for (int32_t n = 0; n < TheMap.SubzoneLayers[layer].Count(); ++n) {
                const SubzoneTrackingStruct& record = TheMap.SubzoneLayers[layer][n];
                records[layer].push_back({record.Parent, record.Passability, record.CoarseIndex});
                links[layer].emplace_back();
                for (int32_t k = 0; k < record.Connections.Count(); ++k) {
                    links[layer].back().emplace_back(record.Connections[k].Subzone, record.Connections[k].CrossColumn);
                }
            }
        };
        TheMap.Build_Subzone_Layers();
        for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
            take(layer);
        }
        // Runs from the top layer down, since the records of a layer name their parents by numbers
        // of the layer above.
        for (int32_t layer = MapClass::SUBZONE_LAYERS - 1; layer >= 0; --layer) {
            SCOPED_TRACE(layer);
            // Copies, because take writes the second result into the same vectors.
            const auto full_numbers = numbers[layer];
            const auto full_links = links[layer];
            const auto full_records = records[layer];
            TheMap.SubzoneLayers[layer].Clear();
            TheMap.Build_Subzone_Layer(layer);
            take(layer);
            EXPECT_GT(full_records.size(), 2u);
            EXPECT_TRUE(numbers[layer] == full_numbers);
            EXPECT_TRUE(records[layer] == full_records);
            EXPECT_TRUE(links[layer] == full_links);
        }
    }
}

TEST_F(SubzonesTest, TubeLinksNeedTheirSideTubes)
{
    // Two islands; a tube from one to the other, facing east.
    Draw(At(0, 0), {"..", "..", ".."});
    Draw(At(8, 0), {"..", "..", ".."});
    const Cell a = At(1, 1);
    const Cell b = At(8, 1);
    Tube_At(a, b, 2);
    TheMap.ZoneConnections.Add({a, b, true, ZoneConnectionClass::TUBE});
    Build();
    // The zone build accepts the connection as it stands, while the subzone build leaves it out
    // until both side tubes exist. So the ends share a zone without a subzone link.
    EXPECT_FALSE(Connected(a, b, 0));
    EXPECT_EQ(TheMap.Zone_At(a, 0, false), TheMap.Zone_At(b, 0, false));

    // With the two side tubes (north and south of the face) it joins the
    // ends and the side tubes' exits.
    Tube_At(At(1, 0), At(8, 0), 2);
    Tube_At(At(1, 2), At(8, 2), 2);
    Build();
    EXPECT_TRUE(Connected(a, b, 0));
    EXPECT_TRUE(Connected(b, a, 2));

    // Down twice removes the pair once; up twice adds it twice.
    const ZoneConnectionClass link = TheMap.ZoneConnections[0];
    // Counts duplicates too. The island reaches into the block below, so a's list still holds that
    // neighbour, and list[0] exists, when the link's own pairs are gone.
    auto pairs = [&] {
        const auto& list = Record(a, 0).Connections;
        return std::count_if(&list[0], &list[0] + list.Count(),
                             [&](const SubzoneConnectionStruct& c) { return c.Subzone == uint32_t(Number(b, 0)); });
    };
    ASSERT_EQ(pairs(), 1);
    TheMap.Disconnect_Link_Subzones(link);
    TheMap.Disconnect_Link_Subzones(link);
    EXPECT_EQ(pairs(), 0);
    TheMap.Reconnect_Link_Subzones(link);
    TheMap.Reconnect_Link_Subzones(link);
    // Reconnecting does not look for an existing pair, so calls that are not matched by a
    // disconnect leave duplicates in the list.
    EXPECT_EQ(pairs(), 2);
}

TEST_F(SubzonesTest, ALargeMapNumbersPastSixteenBits)
{
    // Columns five levels apart: two subzones in every 2 x 2 block.
    ZoneGridTest::Make_Grid(255);
    int32_t cells = 0;
    for (int32_t y = 0; y < 511; ++y) {
        for (int32_t x = 0; x < 511; ++x) {
            const Cell cell(x, y);
            if (TheMap.In_Local_Area(cell, true)) {
                // Levels 0 and 5 alternate by column, so neighbouring columns never join. A block
                // wholly inside the area has four cells and two subzones, or about one number for
                // every two cells.
                Set(cell, PASSABILITY_OPEN, 5 * (x % 2));
                ++cells;
            }
        }
    }
    Build();
    // 32767 is the largest signed 16-bit value; below it the rest of the test would prove nothing.
    ASSERT_GT(TheMap.SubzoneCount[0], 32767);
    EXPECT_EQ(TheMap.SubzoneLayers[0].Count(), TheMap.SubzoneCount[0]);
    int32_t numbered = 0;
    for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
        const int32_t number = TheMap.SubzoneGrid[i].Subzone[0];
        if (TheMap.PassabilityGrid[i].Passability != PASSABILITY_OUTSIDE) {
            ASSERT_GT(number, 0);
            ASSERT_LT(number, TheMap.SubzoneCount[0]);
            ++numbered;
        }
    }
    EXPECT_EQ(numbered, cells);
    // The last subzones touch their neighbours by their own numbers.
    const SubzoneTrackingStruct& last = TheMap.SubzoneLayers[0][TheMap.SubzoneCount[0] - 1];
    ASSERT_GT(last.Connections.Count(), 0);
    // A link kept in 16 signed bits would fail here: 40000, for one, would come back as -25536.
    EXPECT_GT(last.Connections[0].Subzone, 32767u);
}

}  // namespace
