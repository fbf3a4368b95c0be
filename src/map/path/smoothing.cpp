// The two passes that straighten a found path before it is handed out:
// right-angle corners become diagonal steps (Smooth_Corners, on the finder's
// own list), then short stretches become straight lines (Straighten_Path,
// which leaves the final list in the caller's buffer as well). Every new step
// is asked of the mover, so smoothing never makes a step the search would not
// have taken.
//
// While the passes walk a list, CurrentLevel holds the level of the cell the
// rewritten stretch starts from; the bridge rule of the search (Step_Level)
// gives the level of every later cell, and a rewrite must arrive at the level
// the old stretch arrived at, so the rest of the path stays as it was.
#include <algorithm>
#include <cstdlib>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"

namespace {

// Straighten_Path looks back over at most this many list entries, and no
// farther than LOOKBACK_CELLS cells (on either axis) from where it stands.
constexpr int32_t STRAIGHTEN_WINDOW = 20;
constexpr int32_t LOOKBACK_CELLS = 10;
// An entry that a straight line replaced; gone when Straighten_Path ends.
constexpr int32_t REPLACED = -2;
// A mover this slow keeps its moves as they were found.
constexpr float SLOWEST_SMOOTHED = 0.00001f;

bool Is_Step(int32_t direction)
{
    return direction >= 0 && direction < DIRECTION_TUBE;
}

bool Is_Straight(int32_t direction)
{
    return Is_Step(direction) && (direction & 1) == 0;
}

bool Is_Right_Angle(int32_t a, int32_t b)
{
    const int32_t turn = (b - a) & 7;
    return turn == 2 || turn == 6;
}

// The diagonal between two straight directions a right angle apart.
int32_t Corner_Diagonal(int32_t a, int32_t b)
{
    if (std::min(a, b) == 0 && std::max(a, b) == 6) {
        return 7;
    }
    return (a + b) / 2;
}

bool Smoothable(const FootClass* mover)
{
    return mover != nullptr && mover->SpeedFactor > SLOWEST_SMOOTHED;
}

// The level the path starts at, as the cell search took it.
int32_t Start_Level(const Cell& start, FootClass* mover)
{
    const CellClass& cell = *TheMap[start];
    int32_t level = cell.Level;
    if (mover != nullptr && mover->OnBridge && mover->Get_RTTI() != RTTI_AIRCRAFT) {
        level += AStarPathFinderClass::BRIDGE_LEVELS;
    }
    return level;
}

// The directions before the end mark, at most Length - 1 of them.
int32_t Direction_Count(const int32_t* list, int32_t length)
{
    const int32_t limit = std::clamp(length - 1, 0, AStarPathFinderClass::MAX_DIRECTIONS);
    int32_t count = 0;
    while (count < limit && list[count] != DIRECTION_END) {
        ++count;
    }
    return count;
}

// One entry of a list taken from `at` at `level`; a replaced entry stays.
void Step(Cell& at, int32_t& level, int32_t direction)
{
    if (direction == DIRECTION_TUBE) {
        Tube_Exit(at, at);
    } else if (Is_Step(direction)) {
        at = Cell_Plus(at, AdjacentCellOffsets[direction]);
    } else {
        return;
    }
    level = AStarPathFinderClass::Step_Level(*TheMap[at], level);
}

int32_t Cells_Apart(const Cell& a, const Cell& b)
{
    return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
}

// The straight-line run to an offset: the diagonal of its quadrant first,
// then the straight direction of its octant.
int32_t Run_Diagonal(int32_t x, int32_t y)
{
    if (x >= 0) {
        return y >= 0 ? 3 : 1;
    }
    return y >= 0 ? 5 : 7;
}

int32_t Run_Straight(int32_t x, int32_t y)
{
    if (x - y > 0) {
        return x + y > 0 ? 2 : 0;
    }
    return x + y > 0 ? 4 : 6;
}

}  // namespace

void AStarPathFinderClass::Smooth_Corners(PathRecord& path, FootClass* mover)
{
    int32_t* const list = path.Facings;
    if (list == nullptr || !Smoothable(mover)) {
        return;
    }
    int32_t count = Direction_Count(list, path.Length);
    // The cell and level before entry i, and before entry i - 1.
    Cell at = path.Start;
    int32_t level = Start_Level(at, mover);
    int32_t back_level = level;
    int32_t previous = DIRECTION_END;
    int32_t run_start = 0;
    int32_t run_length = 0;
    for (int32_t i = 0; i < count;) {
        const int32_t direction = list[i];
        if (Is_Straight(previous) && Is_Straight(direction) && Is_Right_Angle(previous, direction)) {
            int32_t second_length = 1;
            while (i + second_length < count && list[i + second_length] == direction) {
                ++second_length;
            }
            CurrentLevel = back_level;
            Cut_Corner(list, run_start, run_length, second_length, mover, at);
            if (list[i - 1] != previous) {
                // The pair is one diagonal step now; entry i is the next one.
                --count;
                Step(at, level, direction);
                previous = list[i - 1];
                run_start = i - 1;
                run_length = 1;
                continue;
            }
        }
        if (direction == previous) {
            ++run_length;
        } else {
            run_start = i;
            run_length = 1;
        }
        previous = direction == DIRECTION_TUBE ? DIRECTION_END : direction;
        back_level = level;
        Step(at, level, direction);
        ++i;
    }
    path.Length = count + 1;
}

void AStarPathFinderClass::Cut_Corner(int32_t* list, int32_t first_index, int32_t first_length,
                                      int32_t second_length, FootClass* mover, const Cell& corner)
{
    if (first_length < 1 || second_length < 1 || mover == nullptr) {
        return;
    }
    // The last step of the first leg and the first of the second.
    const int32_t pair = first_index + first_length - 1;
    if (pair == 0 && Is_Train(mover)) {
        return;
    }
    const int32_t a = list[pair];
    const int32_t b = list[pair + 1];
    if (!Is_Straight(a) || !Is_Straight(b) || !Is_Right_Angle(a, b)) {
        return;
    }
    const int32_t diagonal = Corner_Diagonal(a, b);
    CellClass& to = *TheMap[Adjacent_Cell(corner, b)];
    if (&to == &MapClass::NullCell) {
        return;
    }
    const int32_t old_level = Step_Level(to, Step_Level(*TheMap[corner], CurrentLevel));
    const int32_t new_level = Step_Level(to, CurrentLevel);
    if (new_level != old_level || (to.Flags2 & CELL2_PATH_RESERVED) != 0 ||
        mover->Can_Enter_Cell(&to, diagonal, new_level, 0, EnterFlag) != 0) {
        return;
    }
    list[pair] = diagonal;
    for (int32_t i = pair + 1; i < MAX_DIRECTIONS; ++i) {
        list[i] = list[i + 1];
        if (list[i] == DIRECTION_END) {
            break;
        }
    }
}

void AStarPathFinderClass::Straighten_Path(PathRecord& path, FootClass* mover)
{
    if (path.Facings == nullptr) {
        return;
    }
    int32_t* const list = path.Moves != nullptr ? path.Moves : path.Facings;
    const int32_t old_count = Direction_Count(path.Facings, path.Length);
    if (list != path.Facings) {
        std::copy(path.Facings, path.Facings + old_count, list);
    }
    list[old_count] = DIRECTION_END;

    if (Smoothable(mover)) {
        // A train's first direction is the one its facing allowed.
        const int32_t kept_first = Is_Train(mover) ? 1 : 0;
        // The cell and level before each entry; entry old_count is the end.
        Cell cells[PATH_BUFFER_SIZE];
        int32_t levels[PATH_BUFFER_SIZE];
        cells[0] = path.Start;
        levels[0] = Start_Level(path.Start, mover);
        for (int32_t i = 0; i < old_count; ++i) {
            cells[i + 1] = cells[i];
            levels[i + 1] = levels[i];
            Step(cells[i + 1], levels[i + 1], list[i]);
            if (!Is_Step(list[i])) {
                continue;
            }
            const int32_t lowest = std::max(kept_first, i + 1 - STRAIGHTEN_WINDOW);
            Cell from;
            const int32_t first = Find_Lookback(list, i, cells[i + 1], lowest, LOOKBACK_CELLS, from);
            if (first >= i) {
                continue;
            }
            CurrentLevel = levels[first];
            if (Try_Straight_Line(from, cells[i + 1].X - from.X, cells[i + 1].Y - from.Y, list + first,
                                  i - first + 1, mover, true)) {
                for (int32_t p = first; p <= i; ++p) {
                    cells[p + 1] = cells[p];
                    levels[p + 1] = levels[p];
                    Step(cells[p + 1], levels[p + 1], list[p]);
                }
            }
        }
    }

    int32_t kept = 0;
    for (int32_t i = 0; i < old_count && list[i] != DIRECTION_END; ++i) {
        if (list[i] != REPLACED) {
            list[kept++] = list[i];
        }
    }
    std::fill(list + kept, list + old_count + 1, DIRECTION_END);
    if (list != path.Facings) {
        std::copy(list, list + old_count + 1, path.Facings);
    }
    path.Length = kept + 1;
}

int32_t AStarPathFinderClass::Find_Lookback(const int32_t* list, int32_t start_index, const Cell& start_cell,
                                            int32_t lowest_index, int32_t limit, Cell& cell)
{
    cell = start_cell;
    int32_t index = start_index;
    for (; index >= lowest_index; --index) {
        const int32_t direction = list[index];
        if (direction == REPLACED) {
            continue;
        }
        // A tube step cannot be walked back.
        if (!Is_Step(direction)) {
            break;
        }
        const Cell before = Cell_Plus(cell, AdjacentCellOffsets[(direction + 4) & 7]);
        if (Cells_Apart(before, start_cell) > limit) {
            break;
        }
        cell = before;
    }
    return index + 1;
}

bool AStarPathFinderClass::Try_Straight_Line(const Cell& start, int32_t x, int32_t y, int32_t* list, int32_t count,
                                             FootClass* mover, bool lenient)
{
    if (mover == nullptr || count < 1) {
        return false;
    }
    int32_t old_steps = 0;
    Cell at = start;
    int32_t old_level = CurrentLevel;
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] == REPLACED) {
            continue;
        }
        if (!Is_Step(list[i])) {
            return false;
        }
        ++old_steps;
        Step(at, old_level, list[i]);
    }
    const int32_t shorter = std::min(std::abs(x), std::abs(y));
    const int32_t longer = std::max(std::abs(x), std::abs(y));
    if (longer >= old_steps) {
        return false;
    }
    const int32_t diagonal = Run_Diagonal(x, y);
    const int32_t straight = Run_Straight(x, y);

    at = start;
    int32_t level = CurrentLevel;
    for (int32_t i = 0; i < longer; ++i) {
        const int32_t direction = i < shorter ? diagonal : straight;
        at = Cell_Plus(at, AdjacentCellOffsets[direction]);
        CellClass& cell = *TheMap[at];
        if (&cell == &MapClass::NullCell) {
            return false;
        }
        level = Step_Level(cell, level);
        const int32_t result = mover->Can_Enter_Cell(&cell, direction, level, 0, EnterFlag);
        const bool reserved = (cell.Flags2 & CELL2_PATH_RESERVED) != 0;
        const bool passes = result == 0 ? lenient || !reserved : lenient && result <= 3 && !reserved;
        if (!passes) {
            return false;
        }
    }
    if (level != old_level) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        list[i] = i < longer ? (i < shorter ? diagonal : straight) : REPLACED;
    }
    return true;
}
