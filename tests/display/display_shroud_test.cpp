/*
 * Tests how the display opens and regrows the shroud and the fog over map cells. GameMap's calls
 * change cell flags and frames, and the tests read the result back through TheMap, so both work on
 * the same cells. Tests usually begin from Cover_All, open a few cells around Middle, run one slot
 * and compare bits and frames, where frame -1 stands for fully clear and -2 for solid. The
 * recursive forms in the nested namespace act as the reference: a randomised test runs both forms
 * from one snapshot and compares the whole map. The last test drives the fog spread over a large
 * map on a small thread stack.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <random>
#include <vector>

#include "display/display.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"

namespace {

constexpr uint32_t SHROUD_OPEN = CELL_MAPPED | CELL_SEEN;
constexpr uint32_t FOG_OPEN = CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;

// What the slots write on a cell.
struct CellState {
    // Holds the four fields that the nested forms write. A field written by either form but absent
    // here would be neither compared nor put back, so a new one has to be added to this struct, to
    // Snapshot and to Restore.
    uint32_t Flags;
    uint32_t Flags2;
    int8_t ShroudFrame;
    int8_t FogFrame;
    bool operator==(const CellState&) const = default;
};

// Records the cells in iterator order and stores no coordinates, so a snapshot fits only the map
// it was taken from.
std::vector<CellState> Snapshot()
{
    std::vector<CellState> out;
    // The iterator's position lives in TheMap itself, so each walk has to reset it first, and two
    // walks cannot be interleaved.
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        out.push_back({cell->Flags, cell->Flags2, cell->ShroudFrame, cell->FogFrame});
    }
    return out;
}

// Matches states to cells purely by position in the walk. The index is not checked, so the map
// must not be rebuilt between Snapshot and Restore.
void Restore(const std::vector<CellState>& states)
{
    size_t i = 0;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell(), ++i) {
        cell->Flags = states[i].Flags;
        cell->Flags2 = states[i].Flags2;
        cell->ShroudFrame = states[i].ShroudFrame;
        cell->FogFrame = states[i].FogFrame;
    }
}

// Takes a direction from 0 to 7. Direction 0 is north, and the even directions are the four sides,
// which the fog regrowth test relies on.
Cell Step(const Cell& cell, int32_t direction)
{
    Cell out = cell;
    out += AdjacentCellOffsets[direction];
    return out;
}

// The nested forms of Map_Cell and Fog_Cell, written as they read, for the
// comparison with the display's own.
namespace nested {

// Describes one cover through member pointers, so that Store and Neighbour serve both shroud and
// fog. Opened is the bit for a cell that is uncovered at all, and Clear the bit for one whose
// frame came out as -1, with no edge left to draw.
struct Half {
    uint32_t CellClass::*Word;
    uint32_t Opened, Clear;
    int8_t CellClass::*Frame;
    bool Fog;
};
constexpr Half Shroud{&CellClass::Flags, CELL_MAPPED, CELL_SEEN, &CellClass::ShroudFrame, false};
constexpr Half Fog{&CellClass::Flags2, CELL2_FOG_CLEAR, CELL2_FOG_EDGELESS, &CellClass::FogFrame, true};

// Recomputes a cell's own frame and reports whether the frame moved. Setting the Clear bit does
// not count as a change by itself. The Opened bits have to be set before this call, because
// Map_Cell wants the frame of the cell as opened.
bool Store(CellClass& cell, const Cell& at, const Half& h)
{
    const int8_t frame = Tactical::Cell_Shroud_Frame(at, h.Fog);
    const bool changed = frame != cell.*h.Frame;
    cell.*h.Frame = frame;
    if (frame == -1) {
        cell.*h.Word |= h.Clear;
    }
    return changed;
}

// Declared ahead because Neighbour and Map_Cell call each other.
bool Map_Cell(const Cell& at);

// Brings one neighbour up to date after a cell was opened. Self, the null cell and cells already
// clear are skipped. A computed frame of -2 writes nothing, so a stale stored frame stays as it
// was, and the display's form must reproduce that too.
void Neighbour(CellClass& self, const Cell& at, const Half& h)
{
    CellClass* n = TheMap[at];
    if (n == &self || n == &MapClass::NullCell || (n->*h.Word & h.Clear) != 0) {
        return;
    }
    const int8_t frame = Tactical::Cell_Shroud_Frame(at, h.Fog);
    if (frame == -1) {
        // A covered neighbour with nothing left to hide is opened in full, on both covers. This
        // recursion ends because Map_Cell sets both Opened bits first and nothing here takes them
        // away, so a cell is entered this way at most once.
        if ((n->*h.Word & h.Opened) == 0) {
            Map_Cell(at);
            return;
        }
        n->*h.Word |= h.Clear;
        // Only the frames around the newly clear cell are refreshed. A cell that comes out as -1
        // here does not get its Clear bit, and the spread goes no further from it.
        for (int32_t d = 0; d < 8; ++d) {
            CellClass* m = TheMap[Step(at, d)];
            if (m != n && m != &MapClass::NullCell) {
                m->*h.Frame = Tactical::Cell_Shroud_Frame(Step(at, d), h.Fog);
            }
        }
    } else if (frame != -2) {
        n->*h.Frame = frame;
    }
}

bool Map_Cell(const Cell& at)
{
    CellClass& cell = *TheMap[at];
    // Has to be read before the two bits are set below; afterwards it would be false on every
    // call.
    bool changed = (cell.Flags2 & CELL2_FOG_CLEAR) == 0 || (cell.Flags & CELL_MAPPED) == 0;
    cell.Flags2 = (cell.Flags2 | CELL2_FOG_CLEAR) & ~CELL2_FOG_RETURN;
    cell.Flags |= CELL_MAPPED;
    // Store stands on the left of || so that it runs even when changed is already true. Swapped
    // round, the short circuit would skip the frame update.
    changed = Store(cell, at, Shroud) || changed;
    changed = Store(cell, at, Fog) || changed;
    for (int32_t d = 0; d < 8; ++d) {
        // Shroud goes before fog within each direction. The shroud step may open the neighbour on
        // both covers, and the fog step then sees that result.
        Neighbour(cell, Step(at, d), Shroud);
        Neighbour(cell, Step(at, d), Fog);
    }
    return changed;
}

// Covers a cell with fog again and spreads to neighbours whose frame turns solid. The cell gets
// its -2 before the loop, and a cell at -2 is neither entered nor rewritten, so each is entered at
// most once and the recursion ends.
void Fog_Cell(const Cell& at)
{
    CellClass& cell = *TheMap[at];
    if (!TheMap.In_Map(at) || &cell == &MapClass::NullCell) {
        return;
    }
    cell.Flags2 &= ~FOG_OPEN;
    cell.FogFrame = -2;
    for (int32_t d = 0; d < 8; ++d) {
        CellClass* n = TheMap[Step(at, d)];
        if (n == &MapClass::NullCell) {
            continue;
        }
        // Computed inside the loop, since a recursive call for an earlier direction may already
        // have covered cells around this one.
        const int8_t frame = Tactical::Cell_Shroud_Frame(Step(at, d), true);
        if (frame == -2 && n->FogFrame != -2) {
            Fog_Cell(Step(at, d));
        } else if (frame >= 0 && ((n->Flags2 & CELL2_FOG_EDGELESS) != 0 || frame != n->FogFrame) &&
                   n->FogFrame >= -1) {
            // The neighbour stays open but now borders fog, so it loses the edgeless bit and takes
            // the edge frame. A stored frame of -2 never reaches this line, which keeps fogged
            // cells fogged.
            n->Flags2 = (n->Flags2 & ~CELL2_FOG_EDGELESS) | CELL2_FOG_CLEAR;
            n->FogFrame = frame;
        }
    }
}

}  // namespace nested

// Builds a 16 x 16 map for each test. The cells' starting cover is not assumed, so tests that
// depend on it call Cover_All first.
class DisplayShroudTest : public MapTest {
protected:
    DisplayShroudTest() { Make_Map(16, 16); }

    // Every cell covered, frames solid.
    static void Cover_All()
    {
        TheMap.Reset_Cell_Iterator();
        for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            cell->Flags &= ~SHROUD_OPEN;
            // The gap, return and remembered-object marks go as well, so one loop case cannot leak
            // into the next. GapCount and ShroudCount are untouched, and a test that depends on
            // them sets them itself.
            cell->Flags2 &= ~(FOG_OPEN | CELL2_GAP_SHROUDED | CELL2_FOG_RETURN | CELL2_FOGGED_OBJECTS);
            cell->ShroudFrame = -2;
            cell->FogFrame = -2;
        }
    }

    static CellClass& At(int32_t x, int32_t y) { return *TheMap[Cell(x, y)]; }
    static CellClass& At(const Cell& c) { return *TheMap[c]; }

    static constexpr Cell Middle{12, 12};
};

TEST_F(DisplayShroudTest, MapCellOpensBothCoversOnceAmongOpenNeighbours)
{
    Cover_All();
    // With all eight neighbours open beforehand, the middle has no covered side, so a single call
    // can take both of its frames to -1.
    for (int32_t d = 0; d < 8; ++d) {
        CellClass& n = At(Step(Middle, d));
        n.Flags |= CELL_MAPPED;
        n.Flags2 |= CELL2_FOG_CLEAR;
    }
    EXPECT_TRUE(GameMap.Map_Cell(Middle, nullptr));
    const CellClass& cell = At(Middle);
    EXPECT_EQ(cell.Flags & SHROUD_OPEN, SHROUD_OPEN);
    EXPECT_EQ(cell.Flags2 & FOG_OPEN, FOG_OPEN);
    EXPECT_EQ(cell.ShroudFrame, -1);
    EXPECT_EQ(cell.FogFrame, -1);
    // The neighbours' frames now see the middle open: the north one, whose
    // only open neighbours lie south, shows the edge of the covered north.
    EXPECT_EQ(At(Step(Middle, 0)).ShroudFrame, Tactical::Cell_Shroud_Frame(Step(Middle, 0), false));
    // The comparison above would also hold if both frames were solid; this rules that out.
    EXPECT_NE(At(Step(Middle, 0)).ShroudFrame, -2);
    // The second call finds the bits set and the frames unchanged, so it reports no change.
    EXPECT_FALSE(GameMap.Map_Cell(Middle, nullptr));
}

TEST_F(DisplayShroudTest, EachSlotOpensItsOwnCover)
{
    // Flags and Flags2 are the cover bits expected after the call. Neither ever includes CELL_SEEN
    // or CELL2_FOG_EDGELESS, because a lone opened cell still has covered neighbours.
    struct Case {
        const char* Name;
        bool (*Run)(const Cell&);
        uint32_t Flags, Flags2;
    };
    for (const Case& c : {
             Case{"map", [](const Cell& at) { return GameMap.Map_Cell(at, nullptr); }, CELL_MAPPED, CELL2_FOG_CLEAR},
             Case{"reveal", [](const Cell& at) { return GameMap.Reveal_Cell(at, nullptr); }, CELL_MAPPED, 0},
             Case{"clear fog", [](const Cell& at) { return GameMap.Clear_Fog_Cell(at, nullptr); }, 0,
                  CELL2_FOG_CLEAR},
             Case{"sight", [](const Cell& at) { return GameMap.Sight_Cell(at, nullptr, true); }, 0,
                  CELL2_FOG_CLEAR},
         }) {
        Cover_All();
        // Set after Cover_All, which would clear it. Slots that open the fog must remove this
        // mark, while the reveal slot must leave it.
        At(Middle).Flags2 |= CELL2_FOG_RETURN;
        EXPECT_TRUE(c.Run(Middle)) << c.Name;
        const CellClass& cell = At(Middle);
        EXPECT_EQ(cell.Flags & SHROUD_OPEN, c.Flags) << c.Name;
        EXPECT_EQ(cell.Flags2 & FOG_OPEN, c.Flags2) << c.Name;
        // Alone in the cover: solid black on the covers it opened.
        EXPECT_EQ(cell.ShroudFrame, -2) << c.Name;
        EXPECT_EQ(cell.FogFrame, -2) << c.Name;
        EXPECT_EQ(cell.Flags2 & CELL2_FOG_RETURN, c.Flags2 != 0 ? 0u : CELL2_FOG_RETURN) << c.Name;
    }
}

TEST_F(DisplayShroudTest, SightCellMovesTheCountAndLeavesTheNeighbours)
{
    Cover_All();
    CellClass& cell = At(Middle);
    cell.GapCount = 5;
    cell.ShroudCount = 0;
    At(Step(Middle, 2)).ShroudFrame = 7;  // stale on purpose
    At(Step(Middle, 2)).Flags |= CELL_MAPPED;

    EXPECT_TRUE(GameMap.Sight_Cell(Middle, nullptr, true));
    EXPECT_EQ(cell.ShroudCount, 1);
    EXPECT_EQ(cell.Flags2 & CELL2_GAP_SHROUDED, CELL2_GAP_SHROUDED);
    EXPECT_EQ(cell.Flags & CELL_MAPPED, 0u);
    EXPECT_EQ(At(Step(Middle, 2)).ShroudFrame, 7);

    // Down to uncovered: mapped and clear by the count.
    EXPECT_TRUE(GameMap.Sight_Cell(Middle, nullptr, false));
    // The count goes from 0 to 1 on the first call and then to -1, not back to 0, on the second.
    EXPECT_EQ(cell.ShroudCount, -1);
    EXPECT_EQ(cell.Flags & SHROUD_OPEN, SHROUD_OPEN);
    EXPECT_EQ(At(Step(Middle, 2)).ShroudFrame, 7);
}

TEST_F(DisplayShroudTest, FogLiftDropsRememberedImagesOnlyUnderFogOfWar)
{
    ScenarioClass scenario;
    Scen = &scenario;
    for (bool fog_of_war : {false, true}) {
        scenario.Special.IsFogOfWar = fog_of_war;
        for (bool opened_before : {false, true}) {
            Cover_All();
            // With the fog-clear bit already set there is no fog to lift. Of the four
            // combinations, only fog of war on with the bit unset drops the images.
            At(Middle).Flags2 |= CELL2_FOGGED_OBJECTS | (opened_before ? CELL2_FOG_CLEAR : 0);
            GameMap.Clear_Fog_Cell(Middle, nullptr);
            const bool dropped = fog_of_war && !opened_before;
            EXPECT_EQ((At(Middle).Flags2 & CELL2_FOGGED_OBJECTS) == 0, dropped) << fog_of_war << opened_before;
        }
    }
    // The scenario is a local, so the global pointer has to be cleared before it goes out of
    // scope. A failed EXPECT does not return early, so this line is still reached.
    Scen = nullptr;
}

TEST_F(DisplayShroudTest, PositionWithoutACellChangesNothing)
{
    const Cell outside(0, 0);
    ASSERT_FALSE(TheMap.Cell_Exists(outside));
    // NullCell is one shared object that lookups can return in place of a real cell. A write to it
    // would show up at other positions, so its flags are compared before and after.
    const uint32_t flags = MapClass::NullCell.Flags;
    const uint32_t flags2 = MapClass::NullCell.Flags2;
    EXPECT_FALSE(GameMap.Map_Cell(outside, nullptr));
    EXPECT_FALSE(GameMap.Reveal_Cell(outside, nullptr));
    EXPECT_FALSE(GameMap.Clear_Fog_Cell(outside, nullptr));
    EXPECT_FALSE(GameMap.Sight_Cell(outside, nullptr, true));
    EXPECT_EQ(MapClass::NullCell.Flags, flags);
    EXPECT_EQ(MapClass::NullCell.Flags2, flags2);
}

TEST_F(DisplayShroudTest, ShroudRegrowsOverEdgeCells)
{
    Cover_All();
    // A 5 x 5 opened block: the inner 3 x 3 ends shroud-clear.
    for (int32_t y = -2; y <= 2; ++y) {
        for (int32_t x = -2; x <= 2; ++x) {
            GameMap.Map_Cell(Cell(Middle.X + x, Middle.Y + y), nullptr);
        }
    }
    ASSERT_EQ(At(Middle).Flags & SHROUD_OPEN, SHROUD_OPEN);
    // The outer ring touches covered cells, so it is mapped but not seen, and that makes it the
    // edge the regrowth takes.
    ASSERT_EQ(At(Middle.X + 2, Middle.Y).Flags & SHROUD_OPEN, CELL_MAPPED);
    // A mark set elsewhere is taken in the same pass.
    At(Middle.X - 1, Middle.Y).Flags2 |= CELL2_GAP_SHROUDED;

    GameMap.Shroud_Regrow();
    for (int32_t y = -2; y <= 2; ++y) {
        for (int32_t x = -2; x <= 2; ++x) {
            const CellClass& cell = At(Middle.X + x, Middle.Y + y);
            // The ring gives 16 cells and the marked cell at (-1, 0) one more, so 17 of the 25 are
            // covered again.
            const bool border = x == -2 || x == 2 || y == -2 || y == 2 || (x == -1 && y == 0);
            EXPECT_EQ((cell.Flags & CELL_MAPPED) == 0, border) << x << "," << y;
            // No cell keeps the seen bit. The middle touches the marked cell at (-1, 0), and the
            // other inner cells touch the covered ring.
            EXPECT_EQ(cell.Flags & CELL_SEEN, 0u) << x << "," << y;
            EXPECT_EQ(cell.Flags2 & CELL2_GAP_SHROUDED, 0u);
        }
    }
}

TEST_F(DisplayShroudTest, FogRegrowsFromTheBorderAndSpreadsWhereSolid)
{
    Cover_All();
    for (int32_t y = -2; y <= 2; ++y) {
        for (int32_t x = -2; x <= 2; ++x) {
            GameMap.Map_Cell(Cell(Middle.X + x, Middle.Y + y), nullptr);
        }
    }
    // A fog-clear cell whose four sides are open but not clear: a plus.
    // Anywhere on the map apart from the block.
    Cell plus;
    // A default Cell means not found yet, and the loop stops at the first x that fits. The limit
    // is x < 8, so the plus reaches column 8 at most, while the block begins at column 10.
    for (int32_t x = 0; x < Middle.X - 4 && plus == Cell(); ++x) {
        bool inside = true;
        for (int32_t d = 0; d < 8; ++d) {
            inside = inside && TheMap.In_Map(Step(Cell(x, Middle.Y), d));
        }
        plus = inside ? Cell(x, Middle.Y) : plus;
    }
    ASSERT_NE(plus, Cell());
    At(plus).Flags2 |= FOG_OPEN;
    At(plus).FogFrame = -1;
    for (int32_t d = 0; d < 8; d += 2) {
        At(Step(plus, d)).Flags2 |= CELL2_FOG_CLEAR;
        At(Step(plus, d)).FogFrame = 5;
    }

    GameMap.Fog_Regrow();
    for (int32_t y = -2; y <= 2; ++y) {
        for (int32_t x = -2; x <= 2; ++x) {
            const CellClass& cell = At(Middle.X + x, Middle.Y + y);
            const bool border = x == -2 || x == 2 || y == -2 || y == 2;
            // Only the 16 border cells lose their fog opening. The inner cells stay open even
            // though eight of them now show an edge.
            EXPECT_EQ((cell.Flags2 & CELL2_FOG_CLEAR) == 0, border) << x << "," << y;
            EXPECT_EQ(cell.FogFrame == -2, border) << x << "," << y;
            EXPECT_EQ(cell.Flags2 & CELL2_FOG_RETURN, 0u);
        }
    }
    // The inner ring now shows edges; the middle stays clear.
    EXPECT_EQ(At(Middle).Flags2 & FOG_OPEN, FOG_OPEN);
    EXPECT_EQ(At(Middle).FogFrame, -1);
    EXPECT_EQ(At(Middle.X + 1, Middle.Y + 1).Flags2 & FOG_OPEN, CELL2_FOG_CLEAR);
    EXPECT_EQ(At(Middle.X + 1, Middle.Y + 1).FogFrame, Tactical::Cell_Shroud_Frame(Cell(13, 13), true));
    // The plus's middle was clear, but once its sides went it is solid.
    EXPECT_EQ(At(plus).Flags2 & FOG_OPEN, 0u);
    EXPECT_EQ(At(plus).FogFrame, -2);
}

TEST_F(DisplayShroudTest, PlacementFootprintNeedsEveryCellMapped)
{
    Cover_All();
    const Cell list[] = {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1), DisplayClass::LIST_END};
    for (const Cell& offset : list) {
        // The loop also visits the end marker, which is not an offset and must not be added to
        // Middle.
        if (offset != DisplayClass::LIST_END) {
            At(Middle.X + offset.X, Middle.Y + offset.Y).Flags |= CELL_MAPPED;
        }
    }
    BuildingTypeClass hall("HALL");
    EXPECT_TRUE(Placement_Footprint_Unshrouded(hall, 0, list, Middle));
    // One covered cell out of the four is enough to refuse the footprint.
    At(Middle.X + 1, Middle.Y + 1).Flags &= ~CELL_MAPPED;
    EXPECT_FALSE(Placement_Footprint_Unshrouded(hall, 0, list, Middle));
    // A building that lays its own tile goes over shroud.
    IsometricTileTypeClass tile;
    hall.ToTile = &tile;
    EXPECT_TRUE(Placement_Footprint_Unshrouded(hall, 0, list, Middle));
    // The tile is declared after the building and is destroyed first, so the pointer is dropped
    // before that happens.
    hall.ToTile = nullptr;
}

// Random flags and stale frames; the display's forms against the nested
// ones, call by call.
TEST_F(DisplayShroudTest, WorkListsMatchTheNestedForms)
{
    // The fixed seed gives the same rounds on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random(48);
    std::vector<Cell> cells;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        cells.push_back(cell->MapCoords);
    }
    for (int32_t round = 0; round < 40; ++round) {
        for (const Cell& at : cells) {
            CellClass& cell = At(at);
            const uint32_t r = random();
            // Clear is only drawn together with open, so a clear but covered cell never occurs.
            // For r = 43, bits 0 and 1 give mapped and seen, bit 2 is 0 so bit 3 is ignored and
            // the fog stays closed, and the frames come out as 2 - 2 = 0 for shroud and 0 - 2 = -2
            // for fog.
            cell.Flags = (r & 1) ? CELL_MAPPED | ((r & 2) ? CELL_SEEN : 0) : 0;
            cell.Flags2 = (r & 4) ? CELL2_FOG_CLEAR | ((r & 8) ? CELL2_FOG_EDGELESS : 0) : 0;
            cell.ShroudFrame = static_cast<int8_t>(int32_t((r >> 4) % 8) - 2);
            cell.FogFrame = static_cast<int8_t>(int32_t((r >> 8) % 8) - 2);
        }
        const std::vector<CellState> before = Snapshot();
        const Cell target = cells[random() % cells.size()];
        // Odd rounds test the fog and even rounds the opening, 20 of each.
        const bool fog = round % 2 == 1;

        if (fog) {
            nested::Fog_Cell(target);
        } else {
            nested::Map_Cell(target);
        }
        const std::vector<CellState> expected = Snapshot();
        // Both forms must start from identical cells, stale frames included, since some stored
        // frames are read or left standing.
        Restore(before);
        if (fog) {
            GameMap.Fog_Cell(target);
        } else {
            GameMap.Map_Cell(target, nullptr);
        }
        // Compares every cell, so a write far from the target is caught as well.
        EXPECT_TRUE(Snapshot() == expected) << "round " << round;
    }
}

// A fog that runs over the whole of a 255 x 255 map nests once per cell in
// the nested form; here it runs on a thread whose stack holds a few
// thousand frames at most.
TEST_F(DisplayShroudTest, FogRunsOverALargeMapOnASmallStack)
{
    Make_Map(255, 255);
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        cell->Flags2 &= ~FOG_OPEN;
        // With every cell covered, the computed frame differs from the stored -1, so the spread
        // keeps going from cell to cell.
        cell->FogFrame = -1;  // stale: every neighbour follows
    }
    // Static so that the thread's lambda can use it without a capture; a lambda with captures
    // would not convert to the function pointer pthread_create takes.
    static Cell start;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        if (TheMap.In_Map(cell->MapCoords)) {
            start = cell->MapCoords;
            break;
        }
    }

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Spread over 255 x 255 = 65025 nested calls, 256 KiB would leave about 4 bytes a call.
    // Running out of stack would end the whole test process, not just fail an expectation.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attr,
                  [](void*) -> void* {
                      GameMap.Fog_Cell(start);
                      return nullptr;
                  },
                  nullptr),
              0);
    // The join must come before the count below, so that the thread's writes are finished and
    // visible.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    int32_t left = 0;
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        // Cells outside In_Map are left out of the count, as the fog is only expected to cover
        // those inside.
        left += TheMap.In_Map(cell->MapCoords) && cell->FogFrame != -2 ? 1 : 0;
    }
    EXPECT_EQ(left, 0);
}

}  // namespace
