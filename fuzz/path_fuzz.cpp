// Path searches on a grid painted from any bytes (bench/path_map.h):
//   byte 0, 1   map width and height, 8 + (b & 31) each
//   byte 2      the exits of the two tubes: the local cells numbered by its
//               low and high nibble times 7
//   byte 3      the picture's length P - 1
//   then P bytes of picture, one per local cell in walk order (repeated
//               when they run out): class in bits 0..2, level in bits 3..4,
//               a bridge deck over the cell in bit 5 (along X with bit 6),
//               the path mark of another search in bit 6, a tube entrance
//               in bit 7 (index bits 5..6: 0 and 1 name the two tubes, 2
//               and 3 none)
//   then 8-byte searches (at most 32): the start and the goal, each a
//               local cell numbered by two bytes (low first), reservation
//               mode (b % 3), expansion limit (0: the default, else 4 b),
//               the mover on a bridge (bit 0) and the goal taken on its
//               bridge by the estimate (bit 1), and an edit before the
//               search: bits 1..3 a class given to the local cell bits
//               4..7 past the start, whose blocks are then rebuilt
// Each answer is null or a path of at most MAX_DIRECTIONS steps, ended by
// -1, from the start to the goal (a search from or to a deck plans with the
// bridge's end, and only the form of its answer is checked); no cell's path
// mark changes; the buffer holds exactly PATH_BUFFER_SIZE entries.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "../bench/path_map.h"
#include "app/globals.h"
#include "fuzz_check.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"

namespace {

constexpr std::size_t MAX_SEARCHES = 32;

std::vector<uint32_t> Path_Marks()
{
    std::vector<uint32_t> marks;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        marks.push_back(cell->Flags2 & CELL2_PATH_RESERVED);
    }
    return marks;
}

void Check_Path(const PathRecord* path, const int32_t* moves, const Cell& from, const Cell& to, bool on_bridge)
{
    if (path == nullptr) {
        return;
    }
    Check(path->Moves == moves);
    Check(path->Length >= 2 && path->Length - 1 <= AStarPathFinderClass::MAX_DIRECTIONS);
    Check(path->Cost >= 1);
    Check(moves[path->Length - 1] == DIRECTION_END);
    for (int32_t i = 0; i < path->Length - 1; ++i) {
        Check(moves[i] >= 0 && moves[i] <= DIRECTION_TUBE);
    }
    const bool deck_goal = (TheMap[to]->Flags2 & CELL2_BRIDGE_DECK) != 0;
    if (!on_bridge) {
        Check(path->Start == from);
    }
    if (!on_bridge && !deck_goal) {
        Check(Follow_Path(path->Start, path->Length - 1, moves) == to);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Make_Grid_Map makes the cells on the first input.
    static const bool ready = (std::atexit([] { TheMap.Free_Cells(), TheMap.Free_Zones(); }), true);
    (void)ready;
    if (size < 5) {
        return 0;
    }
    Make_Grid_Map(8 + (data[0] & 31), 8 + (data[1] & 31));
    const uint8_t* picture = data + 4;
    const std::size_t picture_size = std::min<std::size_t>(data[3] + 1u, size - 4);
    std::size_t at = 0;
    std::vector<Cell> local;
    Paint_Grid_Map([&](CellClass& cell) {
        local.push_back(cell.MapCoords);
        const uint8_t value = picture[at++ % picture_size];
        Set_Grid_Cell(cell, PassabilityType(value & 7), (value >> 3) & 3);
        if ((value & 0x20) != 0) {
            cell.Flags2 |= CELL2_BRIDGE_DECK | ((value & 0x40) != 0 ? CELL2_BRIDGE_AXIS : 0);
        }
        if ((value & 0x40) != 0) {
            cell.Flags2 |= CELL2_PATH_RESERVED;
        }
        if ((value & 0x80) != 0) {
            cell.TubeIndex = int16_t((value >> 5) & 3);
        }
    });
    if (local.empty()) {
        return 0;
    }
    const auto local_cell = [&](std::size_t number) { return local[number % local.size()]; };
    GridTube tubes[2];
    tubes[0].ExitCell = local_cell(7u * (data[2] & 15));
    tubes[1].ExitCell = local_cell(7u * (data[2] >> 4));
    Tubes.Clear();
    Tubes.Add(&tubes[0]);
    Tubes.Add(&tubes[1]);

    GridFoot foot;
    const auto moves = std::make_unique<int32_t[]>(AStarPathFinderClass::PATH_BUFFER_SIZE);
    const uint8_t* searches = picture + picture_size;
    const std::size_t search_bytes = size - std::size_t(searches - data);
    for (std::size_t s = 0; s + 8 <= search_bytes && s < 8 * MAX_SEARCHES; s += 8) {
        const uint8_t* search = searches + s;
        const std::size_t start = search[0] | std::size_t(search[1]) << 8;
        const Cell from = local_cell(start);
        const Cell to = local_cell(search[2] | std::size_t(search[3]) << 8);
        if ((search[7] & 0x0E) != 0) {
            CellClass& edited = *TheMap[local_cell(start + (search[7] >> 4))];
            Set_Grid_Cell(edited, PassabilityType((search[7] >> 1) & 7), edited.Level);
            TheMap.Build_Zones();
            TheMap.Update_Subzones(edited.MapCoords);
        }
        foot.Coord = Coordinate(from.X * 256 + 128, from.Y * 256 + 128, 0);
        foot.OnBridge = (search[6] & 1) != 0;
        const int32_t limit = search[5] == 0 ? -1 : 4 * search[5];
        const std::vector<uint32_t> marks = Path_Marks();
        const PathRecord* path = PathFinder.Find_Path(&from, &to, &foot, moves.get(), MZONE_NORMAL, -1,
                                                      search[4] % 3, limit);
        Check_Path(path, moves.get(), from, to, foot.OnBridge);
        Check(Path_Marks() == marks);
        const int32_t estimate =
            PathFinder.Find_Path_Regular(&from, &to, &foot, foot.OnBridge, (search[6] & 2) != 0, MZONE_NORMAL);
        Check(estimate >= 0);
    }
    Tubes.Clear();
    return 0;
}
