/*
 * Searches the map for a mover's route with A*, on two levels per cell: the ground and a bridge
 * deck above it. A request resets the shared state, picks the zones and the goal, and tries a
 * coarse corridor of subzones first; the cell search then stays inside that corridor or, without
 * one, runs free. A corridor attempt that fails forbids some transitions and the corridor is
 * sought again, up to a fixed count. Marks hold the number of the search that wrote them, so a
 * reset is one increment instead of clearing whole grids. The result is the finder's one path
 * record, overwritten by the next path built, and the grids must be sized for the map before a
 * search can run.
 */
#include "map/path/astar.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "foundation/fast_math.h"
#include "foundation/phase_time.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/path/path_request.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/unit_type.h"

// Indexed by the result of Can_Enter_Cell, before CostScale and the direction's bias. Entry 7 is
// never paid in the cell search, which drops such steps; the other high entries leave a step
// possible but make a detour cheaper.
const float Move_Cost_Table[8] = {1.0f, 1000.0f, 1.0f, 1.0f, 60.0f, 20.0f, 8.0f, 10000.0f};
// Straight steps carry less than diagonal ones; within each kind 0, 2, 4, 6
// and 1, 3, 5, 7.
const float Facing_Bias_Table[8] = {0.001f, 0.005f, 0.002f, 0.006f, 0.003f, 0.007f, 0.004f, 0.008f};

namespace {

constexpr int32_t MOVE_BLOCKED = 7;
// A search whose goal comes off after this many expansions fails too.
constexpr int32_t EXPANSION_CUTOFF = 10000;
// No single step costs less than 1.001: a level reached at most this much
// above the record being expanded cannot be improved.
constexpr float NO_IMPROVEMENT_MARGIN = 1.009f;
// The squares around the mover whose movers mark their cells.
constexpr int32_t RESERVATION_REACH = 2;

bool Carries_Bridge(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// The map's cell at the position, or null where it has none.
CellClass* Cell_Or_Null(const Cell& cell)
{
    CellClass** slot = TheMap.Cell_Slot(cell);
    return slot != nullptr ? *slot : nullptr;
}

const TechnoTypeClass* Type_Of(const FootClass* mover)
{
    return mover != nullptr ? mover->Techno_Type_Class() : nullptr;
}

// A vehicle of a passive type must take its goal off the open list.
bool Is_Passive_Vehicle(const FootClass* mover)
{
    if (mover == nullptr || mover->Get_RTTI() != RTTI_UNIT) {
        return false;
    }
    const auto* type = dynamic_cast<const UnitTypeClass*>(Type_Of(mover));
    return type != nullptr && type->Passive;
}

}  // namespace

// Three things hang on this: a train gets no corridor, pays the plain cost for every step it may
// take, and may not set off backwards. A null mover is no train.
bool AStarPathFinderClass::Is_Train(const FootClass* mover)
{
    const TechnoTypeClass* type = Type_Of(mover);
    return type != nullptr && type->IsTrain;
}

// The record pools have a fixed size and last as long as the finder; the grids come with
// Set_Map_Size. A cell pool that could not be allocated stays null, and Find_Cell_Path then
// returns null.
AStarPathFinderClass::AStarPathFinderClass()
{
    for (auto& list : BlockedTransitions) {
        list.Set_Growth_Step(10);
    }
    // A search writes every record before it reads it.
    CellNodes = Zeroed_Array<AStarCellNode>(NODE_POOL);
    OpenNodes = Zeroed_Array<AStarNode>(NODE_POOL);
    SubzoneNodes = Zeroed_Array<SubzoneSearchNode>(SUBZONE_POOL);
    Path.Facings = Facings;
}

AStarPathFinderClass::~AStarPathFinderClass()
{
    std::free(CellNodes);
    std::free(OpenNodes);
    std::free(SubzoneNodes);
    CellNodes = nullptr;
    OpenNodes = nullptr;
    SubzoneNodes = nullptr;
    // The list holds reference wrappers, so the assignment clears the members themselves and not
    // copies of the pointers.
    for (uint32_t*& marks : {std::ref(GroundMark), std::ref(BridgeMark)}) {
        std::free(marks);
        marks = nullptr;
    }
    for (float*& costs : {std::ref(GroundCost), std::ref(BridgeCost)}) {
        std::free(costs);
        costs = nullptr;
    }
    for (int32_t layer = 0; layer < LAYERS; ++layer) {
        std::free(SubzoneMark[layer]);
        std::free(SubzoneCost[layer]);
        std::free(SubzoneAux[layer]);
        SubzoneMark[layer] = nullptr;
        SubzoneCost[layer] = nullptr;
        SubzoneAux[layer] = nullptr;
    }
}

// The old grids go first, so a refused size leaves null grids and a stride of 0. Grid_Entry then
// gives -1 for every cell and Find_Cell_Path finds nothing.
void AStarPathFinderClass::Set_Map_Size(const TRect<int32_t>& map_rect)
{
    std::free(GroundMark);
    std::free(BridgeMark);
    std::free(GroundCost);
    std::free(BridgeCost);
    GroundMark = BridgeMark = nullptr;
    GroundCost = BridgeCost = nullptr;
    GridStride = 0;
    GridEntries = 0;

    // X and Y both run 0..Width + Height: a map of 50 by 60 gives a side of 111 and 12321 entries
    // per grid. A corridor search also needs the map's passability grid to have this same number
    // of entries.
    const int32_t side = map_rect.Width + map_rect.Height + 1;
    if (map_rect.Width < 0 || map_rect.Height < 0 || side > MapClass::GRID_SIDE) {
        return;
    }
    const auto entries = size_t(side) * size_t(side);
    GroundMark = Zeroed_Array<uint32_t>(entries);
    BridgeMark = Zeroed_Array<uint32_t>(entries);
    GroundCost = Zeroed_Array<float>(entries);
    BridgeCost = Zeroed_Array<float>(entries);
    if (GroundMark == nullptr || BridgeMark == nullptr || GroundCost == nullptr || BridgeCost == nullptr) {
        // The negative size frees whichever grids were allocated and returns at the range check,
        // so the recursion is one call deep.
        Set_Map_Size(TRect<int32_t>(0, 0, -1, -1));
        return;
    }
    GridStride = side;
    GridEntries = side * side;
    const int32_t s = side;
    // Same order as AdjacentCellOffsets, starting at Y - 1 and turning towards X + 1.
    // Find_Cell_Path takes the neighbour's cell from that table and its index from this one, so
    // the two must agree entry by entry.
    const int32_t offsets[8] = {-s, 1 - s, 1, s + 1, s, s - 1, -1, -1 - s};
    std::copy(std::begin(offsets), std::end(offsets), GridOffsets);
}

// Needed before every cell search, since Find_Cell_Path takes the record counts, the open list and
// the marks as it finds them. The corridor's subzone marks are compared with the same Stamp, so a
// reset after the corridor is found would also drop the corridor.
void AStarPathFinderClass::Reset_Search()
{
    CellNodeCount = 0;
    OpenNodeCount = 0;
    CellOpen.Clear();
    SubzoneOpen.Clear();
    ++Stamp;
    if (Stamp == 0) {
        // The stamp wrapped: marks of 2^32 searches ago would look current.
        std::fill_n(GroundMark, GroundMark != nullptr ? GridEntries : 0, 0u);
        std::fill_n(BridgeMark, BridgeMark != nullptr ? GridEntries : 0, 0u);
        for (int32_t layer = 0; layer < LAYERS; ++layer) {
            if (SubzoneMark[layer] != nullptr) {
                std::fill_n(SubzoneMark[layer], SubzoneEntries[layer], 0u);
                std::fill_n(SubzoneCost[layer], SubzoneEntries[layer], 0.0f);
                std::fill_n(SubzoneAux[layer], SubzoneEntries[layer], 0);
            }
        }
        // Leaves the stamp at 1, because 0 is the value of an entry that was never marked.
        ++Stamp;
    }
}

// With a stride of 111, cell (5, 2) has entry 2 * 111 + 5 = 227. Both coordinates are tested by
// themselves, as X = 111 would otherwise pass for column 0 of the next row.
int32_t AStarPathFinderClass::Grid_Entry(const Cell& cell) const
{
    if (cell.X < 0 || cell.Y < 0 || cell.X >= GridStride || cell.Y >= GridStride) {
        return -1;
    }
    return cell.Y * GridStride + cell.X;
}

bool AStarPathFinderClass::Is_Reached(int32_t grid_index, bool ground) const
{
    const uint32_t* marks = ground ? GroundMark : BridgeMark;
    if (marks == nullptr || grid_index < 0 || grid_index >= GridEntries) {
        return false;
    }
    return marks[grid_index] == Stamp;
}

// Checks neither the index nor the grids; callers pass an index that Grid_Entry has already
// accepted.
void AStarPathFinderClass::Mark_Level(int32_t grid_index, bool ground, float cost)
{
    (ground ? GroundMark : BridgeMark)[grid_index] = Stamp;
    (ground ? GroundCost : BridgeCost)[grid_index] = cost;
}

// Costs are not cleared between searches, so the value means something only once Is_Reached is
// true for the same index and level.
float AStarPathFinderClass::Level_Cost(int32_t grid_index, bool ground) const
{
    return (ground ? GroundCost : BridgeCost)[grid_index];
}

// Any cell under the building counts as arrival, not just the goal cell, but only at ground level:
// a deck over the building does not.
bool AStarPathFinderClass::Is_Entry_Cell(const CellClass& cell, int32_t level) const
{
    return EntryGoal != nullptr && level == cell.Level && cell.Cell_Building() == EntryGoal;
}

// Picks the level on which a mover arrives. From within one level of the deck it steps onto the
// bridge; from further below it passes underneath, on the cell's own level.
int32_t AStarPathFinderClass::Step_Level(const CellClass& cell, int32_t from_level)
{
    const int32_t deck = cell.Level + BRIDGE_LEVELS;
    if (Carries_Bridge(cell) && std::abs(from_level - deck) <= 1) {
        return deck;
    }
    return cell.Level;
}

float AStarPathFinderClass::Step_Cost(CellClass& cell, int32_t move_result) const
{
    float cost = Move_Cost_Table[std::clamp(move_result, 0, 7)];
    // In reservation mode 2, result 2 costs as much as result 1 instead of the usual 1.
    if (move_result == 2 && ReservationMode == 2) {
        cost = 1000.0f;
    }
    // The factor comes on top of the result's cost: result 4 on a reserved cell costs 60 * 4 =
    // 240.
    if ((cell.Flags2 & CELL2_PATH_RESERVED) != 0) {
        cost *= 4.0f;
    }
    return cost;
}

// Toggles the flags instead of setting them, so a second call with the same movers in place undoes
// the first. Find_Cell_Path brackets its search with the two calls, and an early return between
// them would leave flags behind on the map.
void AStarPathFinderClass::Mark_Reservations(FootClass* mover)
{
    if (!MarkReservations || mover == nullptr) {
        return;
    }
    const Cell centre = mover->Get_Cell();
    for (int32_t dy = -RESERVATION_REACH; dy <= RESERVATION_REACH; ++dy) {
        for (int32_t dx = -RESERVATION_REACH; dx <= RESERVATION_REACH; ++dx) {
            CellClass* cell = Cell_Or_Null(Cell_Plus(centre, Cell(dx, dy)));
            if (cell == nullptr) {
                continue;
            }
            // Movers on the ground and on the deck hang in separate lists of the cell; both kinds
            // count.
            for (const bool deck : {false, true}) {
                for (ObjectClass* object = deck ? cell->AltObject : cell->FirstObject; object != nullptr;
                     object = object->Next) {
                    if (object == mover || !object->IsFoot) {
                        continue;
                    }
                    // Where it stands and where its path goes next.
                    const Cell held = object->Get_Cell();
                    if (CellClass* here = Cell_Or_Null(held)) {
                        here->Flags2 ^= CELL2_PATH_RESERVED;
                    }
                    // Only the first step of the other mover's path is used. A value outside
                    // 0..DIRECTION_TUBE is no step, and then only the cell it stands on is
                    // toggled.
                    const int32_t next = static_cast<FootClass*>(object)->Path[0];
                    if (next >= 0 && next <= DIRECTION_TUBE) {
                        if (CellClass* ahead = Cell_Or_Null(Adjacent_Cell(held, next))) {
                            ahead->Flags2 ^= CELL2_PATH_RESERVED;
                        }
                    }
                }
            }
        }
    }
}

// Takes one record from each pool without checking for room, which is the caller's task. The level
// comes from CurrentLevel and not from an argument, so that member must hold the new cell's level
// at the time of the call.
AStarNode* AStarPathFinderClass::Make_Node(CellClass* cell, int32_t grid_index, AStarNode* parent, float step_cost,
                                           const Cell& goal)
{
    AStarCellNode& record = CellNodes[CellNodeCount++];
    AStarNode& node = OpenNodes[OpenNodeCount++];
    node.CellRecord = &record;
    record.MapCell = cell;
    record.GridIndex = grid_index;
    record.Parent = parent != nullptr ? parent->CellRecord : nullptr;
    record.Level = CurrentLevel;
    if (parent != nullptr) {
        node.CostSoFar = parent->CostSoFar + step_cost;
        node.Steps = parent->Steps + 1;
    } else {
        node.CostSoFar = 0.0f;
        // Steps counts cells, the start included, so a path of three moves ends with Steps at 4.
        node.Steps = 1;
    }
    const int32_t dx = goal.X - cell->MapCoords.X;
    const int32_t dy = goal.Y - cell->MapCoords.Y;
    // Cost so far plus the straight distance to the goal: a cell 3 across and 4 down from it adds
    // 5.
    node.Estimate = node.CostSoFar + Fast_Sqrt(float(dx * dx + dy * dy));
    return &node;
}

// Null means no path, bad input, or a mover already on the goal cell at the goal's level. With
// unrestricted false, the subzone marks of the current Stamp must already describe the corridor.
PathRecord* AStarPathFinderClass::Find_Cell_Path(const Cell* start, const Cell* goal, FootClass* mover,
                                                 int32_t* moves, int32_t limit, bool unrestricted)
{
    if (start == nullptr || goal == nullptr || moves == nullptr || mover == nullptr || GroundMark == nullptr ||
        CellNodes == nullptr || OpenNodes == nullptr) {
        return nullptr;
    }
    CellClass* start_cell = Cell_Or_Null(*start);
    CellClass* goal_cell = Cell_Or_Null(*goal);
    if (start_cell == nullptr || goal_cell == nullptr) {
        return nullptr;
    }
    const bool aircraft = mover->Get_RTTI() == RTTI_AIRCRAFT;
    // A goal cell with a bridge means its deck, never the ground below, except for aircraft, for
    // which bridges do not count.
    GoalLevel = goal_cell->Level + (!aircraft && Carries_Bridge(*goal_cell) ? BRIDGE_LEVELS : 0);
    CurrentLevel = start_cell->Level + (!aircraft && mover->OnBridge ? BRIDGE_LEVELS : 0);
    // The level is compared too: going from under a bridge to the deck of the same cell is a real
    // search.
    if (start_cell == goal_cell && CurrentLevel == GoalLevel) {
        return nullptr;
    }
    const int32_t start_index = Grid_Entry(*start);
    if (start_index < 0) {
        return nullptr;
    }
    // The corridor test looks up the map's subzone grid with this finder's index, so the two grids
    // must match in size.
    if (!unrestricted && (TheMap.SubzoneGrid == nullptr || TheMap.PassabilityGridSize != GridEntries)) {
        return nullptr;
    }
    // One before the first corridor entry, so that entry 0 is the first that can be matched.
    CorridorProgress = -1;
    FarthestCell = *start;
    const bool reserving = ReservationMode != 0;
    if (reserving) {
        Mark_Reservations(mover);
    }

    const bool train = Is_Train(mover);
    if (train) {
        // Rounds the facing to the nearest of eight directions: raw 0x6000 gives 6, then 7 >> 1 =
        // 3; 0xF000 gives 15, then 8, which the mask turns into 0.
        const int32_t facing = (((mover->BodyFacing.Current().Raw >> 12) + 1) >> 1) & 7;
        for (int32_t d = 0; d < 8; ++d) {
            // Differences of 3, 4 and 5 are the three directions to the rear, with no wrapping
            // needed: facing 1 gives 4, 5 and 6, facing 6 gives 1, 2 and 3.
            const int32_t turn = std::abs(facing - d);
            if (turn < 3 || turn > 5) {
                continue;
            }
            const Cell at = Cell_Plus(*start, AdjacentCellOffsets[d]);
            CellClass* behind = Cell_Or_Null(at);
            const int32_t index = Grid_Entry(at);
            if (behind != nullptr && index >= 0) {
                // A mark with cost 0 can never be improved on, so the search will not enter these
                // cells on that level and the train cannot start by reversing.
                Mark_Level(index, !(CurrentLevel > behind->Level), 0.0f);
            }
        }
    }
    if (limit < 0) {
        limit = DEFAULT_EXPANSIONS;
    }
    // With early stop, the search ends as soon as the goal is put on the open list, without
    // waiting for it to come off as the cheapest.
    const bool early_stop = !Is_Passive_Vehicle(mover);
    const uint32_t* finest = unrestricted ? nullptr : SubzoneMark[0];
    const int32_t finest_entries = SubzoneEntries[0];

    int32_t expansions = 0;
    AStarNode* found = nullptr;
    bool overflow = OpenNodeCount >= NODE_POOL;
    if (!overflow) {
        CellOpen.Insert(Make_Node(start_cell, start_index, nullptr, 0.0f, *goal));
    }
    AStarNode* record = nullptr;
    while (!overflow && found == nullptr && expansions < limit && (record = CellOpen.Pop()) != nullptr) {
        const AStarCellNode& here = *record->CellRecord;
        // A record coming off the list must match the goal's level exactly, unlike the early stop
        // below, which accepts one level of difference.
        if ((here.MapCell == goal_cell && here.Level == GoalLevel) || Is_Entry_Cell(*here.MapCell, here.Level)) {
            found = record;
            break;
        }
        // Nine records at most per expansion.
        if (OpenNodeCount > NODE_POOL - 9) {
            overflow = true;
            break;
        }
        CurrentLevel = here.Level;
        const Cell from = here.MapCell->MapCoords;
        for (int32_t d = 0; d <= DIRECTION_TUBE && found == nullptr; ++d) {
            Cell to;
            if (d < DIRECTION_TUBE) {
                to = Cell_Plus(from, AdjacentCellOffsets[d]);
            } else if (!Tube_Exit(from, to)) {
                continue;
            }
            CellClass* next = Cell_Or_Null(to);
            if (next == nullptr) {
                continue;
            }
            // Tested on X and Y, not on the sum: a neighbour off the grid's
            // side would wrap to the other side of the row.
            if (Grid_Entry(to) < 0) {
                continue;
            }
            // The offset table holds only the eight neighbours; a tube's exit can lie anywhere, so
            // its index is worked out from the cell.
            const int32_t index = d < DIRECTION_TUBE ? here.GridIndex + GridOffsets[d] : Grid_Entry(to);
            const int32_t level = Step_Level(*next, CurrentLevel);
            // Chooses the ground or the bridge grid for the marks below, so the deck and the
            // ground under it are reached independently at one index.
            const bool ground = level == next->Level;
            // A step onto a deck stands on the bridge, which the corridor
            // does not cover; nor does it cover the building walked into.
            const bool entry = Is_Entry_Cell(*next, level);
            if (finest != nullptr && ground && !entry) {
                const int32_t subzone = TheMap.SubzoneGrid[index].Subzone[0];
                if (subzone < 0 || subzone >= finest_entries || finest[subzone] != Stamp) {
                    continue;
                }
            }
            const bool reached = Is_Reached(index, ground);
            if (reached && Level_Cost(index, ground) <= record->CostSoFar + NO_IMPROVEMENT_MARGIN) {
                continue;
            }
            int32_t result = mover->Can_Enter_Cell(next, d, level, 0, EnterFlag ? 1 : 0);
            // A train ignores whatever merely makes a step dear; only a blocked result stops it.
            if (train && result < MOVE_BLOCKED) {
                result = 0;
            }
            float step = 0.0f;
            if (d < DIRECTION_TUBE) {
                // The bias settles ties between equal routes by direction: with a scale of 1, a
                // free step in direction 2 costs 1.002 and one in direction 1 costs 1.005.
                step = Step_Cost(*next, result) * CostScale + Facing_Bias_Table[d];
            } else {
                // A tube costs the longer of its two extents, whatever is at its exit: 6 across
                // and 2 down costs 6.
                step = float(std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y)));
            }
            if (result >= MOVE_BLOCKED || reached) {
                continue;
            }
            // Make_Node reads the level here. It is put back at once, because the remaining
            // directions still start from the expanded cell's level.
            CurrentLevel = level;
            AStarNode* node = Make_Node(next, index, record, step, *goal);
            CurrentLevel = here.Level;
            CellOpen.Insert(node);
            Mark_Level(index, ground, node->CostSoFar);

            // Progress moves one corridor entry at a time and in order: touching entry 2 before
            // entry 1 changes nothing. FarthestCell is the cell that made the latest advance.
            const int32_t progress = CorridorProgress + 1;
            if (progress >= 0 && progress < CorridorLength[0]
                && uint32_t(TheMap.SubzoneGrid[index].Subzone[0]) == Corridor[0][progress]) {
                CorridorProgress = progress;
                FarthestCell = to;
            }
            if (early_stop && ((next == goal_cell && std::abs(level - GoalLevel) <= 1) || entry)) {
                found = node;
            }
        }
        if (found == nullptr) {
            ++expansions;
        }
    }

    PathRecord* result = nullptr;
    // A single-cell result, as when the start already lies under the building to be entered, holds
    // no move and counts as no path.
    if (found != nullptr && !overflow && expansions != limit && expansions != EXPANSION_CUTOFF && found->Steps >= 2) {
        result = Build_Path(found, moves);
        if (result != nullptr) {
            Smooth_Corners(*result, mover);
            Straighten_Path(*result, mover);
        }
    }
    if (reserving) {
        Mark_Reservations(mover);
    }
    return result;
}

// The parent links lead from the goal to the start, so the arrays are filled from the back. Three
// moves give a Length of 4: directions in 0..2 and DIRECTION_END in 3. The caller's array
// therefore needs room for MAX_DIRECTIONS + 1 entries; longer paths are refused.
PathRecord* AStarPathFinderClass::Build_Path(AStarNode* goal, int32_t* moves)
{
    if (goal == nullptr || moves == nullptr || goal->Steps < 1 || goal->Steps - 1 > MAX_DIRECTIONS) {
        return nullptr;
    }
    // The fraction is dropped: 3.006 is stored as 3.
    Path.Cost = int32_t(goal->Estimate);
    Path.Length = goal->Steps;
    Path.Moves = moves;
    Path.Spare1 = 0;
    Path.Spare2 = Cell();
    Path.Facings = Facings;
    int32_t position = Path.Length - 1;
    moves[position] = DIRECTION_END;
    Facings[position] = DIRECTION_END;
    const AStarCellNode* child = goal->CellRecord;
    while (child->Parent != nullptr && position > 0) {
        --position;
        const int32_t direction = Facing_Between(child->MapCell->MapCoords, child->Parent->MapCell->MapCoords);
        moves[position] = direction;
        Facings[position] = direction;
        child = child->Parent;
    }
    Path.Start = child->MapCell->MapCoords;
    if (Path.Cost == 0) {
        Path.Cost = 1;
    }
    return &Path;
}

// A zone of -1 stands for the movement zone of the mover's type. The first zone decides whether
// start and goal are connected, the second goes to the corridor search.
PathRecord* AStarPathFinderClass::Find_Path(const Cell* start, const Cell* goal, FootClass* mover, int32_t* moves,
                                            int32_t zone, int32_t second_zone, int32_t reservation_mode, int32_t limit)
{
    const PhaseTimer timer(&PhaseTimes::PathNs);
    CorridorUsable = true;
    ReservationMode = reservation_mode;
    Reset_Search();
    // Emptied once per request and not in Reset_Search, so what a failed attempt forbids still
    // holds for the next attempt of the same request.
    for (auto& list : BlockedTransitions) {
        list.Clear();
    }
    if (start == nullptr || goal == nullptr || mover == nullptr || moves == nullptr) {
        return nullptr;
    }
    CellClass* start_cell = Cell_Or_Null(*start);
    CellClass* goal_cell = Cell_Or_Null(*goal);
    if (start_cell == nullptr || goal_cell == nullptr) {
        return nullptr;
    }
    const TechnoTypeClass* type = Type_Of(mover);
    const int32_t own_zone = type != nullptr ? int32_t(type->MovementZone) : 0;
    const int32_t z1 = zone != -1 ? zone : own_zone;
    const int32_t z2 = second_zone != -1 ? second_zone : own_zone;

    // A building walked into stands on cells the zones count as rock: the
    // route is judged to the cell beside it nearest the start.
    Cell goal_at = *goal;
    EntryGoal = nullptr;
    if (const BuildingClass* const entry = Entry_Building(*mover, *goal)) {
        const Cell beside = Entry_Approach(*entry, *start, z1, mover->OnBridge);
        // An empty cell means there is no approach; the building's own cell then stays the goal
        // and EntryGoal stays null.
        if (beside != Cell()) {
            goal_at = beside;
            EntryGoal = entry;
        }
    }
    CellClass* const goal_at_cell = TheMap[goal_at];
    const bool goal_on_bridge = Carries_Bridge(*goal_at_cell);
    const int32_t start_zone = TheMap.Zone_At(*start, z1, mover->OnBridge);
    const int32_t goal_zone = TheMap.Zone_At(goal_at, z1, goal_on_bridge);
    const Cell from = mover->OnBridge ? TheMap.Bridge_Cell_For_Path(*start_cell, true) : *start;
    const Cell to = goal_on_bridge ? TheMap.Bridge_Cell_For_Path(*goal_at_cell, true) : goal_at;
    PathRecord* const found = Find_Path_Between(start, goal, from, to, start_zone, goal_zone, mover, moves, z2, limit);
    // Is_Entry_Cell reads this pointer, so it must not outlive the request that set it.
    EntryGoal = nullptr;
    return found;
}

PathRecord* AStarPathFinderClass::Find_Path_Between(const Cell* start, const Cell* goal, const Cell& from,
                                                    const Cell& to, int32_t start_zone, int32_t goal_zone,
                                                    FootClass* mover, int32_t* moves, int32_t z2, int32_t limit)
{
    // Trains keep to their tracks wherever the corridor would lead; cells
    // outside the local area have no subzones worth trusting.
    bool corridor = !Is_Train(mover) && TheMap.In_Local_Area(from, true) && TheMap.In_Local_Area(to, true);
    // Different zones end the request without a search, but only where a corridor is allowed;
    // trains and cells outside the local area go straight to the cell search.
    if (corridor && start_zone != goal_zone) {
        return nullptr;
    }
    if (corridor && !Hierarchical_Search(&from, &to, z2, mover)) {
        corridor = false;
    }
    int32_t attempts = 0;
    const int32_t attempt_limit = corridor ? CORRIDOR_ATTEMPTS : PLAIN_ATTEMPTS;
    for (;;) {
        // The limit applies to each attempt anew, not to the request as a whole.
        if (PathRecord* path = Find_Cell_Path(start, goal, mover, moves, limit, !corridor)) {
            return path;
        }
        if (!corridor) {
            return nullptr;
        }
        ++attempts;
        // Comes before the reset, while the records and marks of the failed search are still
        // current.
        Block_Failed_Transitions(mover);
        Reset_Search();
        // Once the corridor attempts are used up the request fails; the search without a corridor
        // is run only when the corridor gives out earlier.
        if (attempts >= attempt_limit) {
            return nullptr;
        }
        // Forbidden steps can leave no corridor where a path still exists
        // (the coarse searches spread only as far as their own goals): the
        // cell search then goes on without one, as when the corridor has
        // nothing left to offer.
        if (!CorridorUsable || !Hierarchical_Search(&from, &to, z2, mover)) {
            corridor = false;
        }
    }
}

void Map_Path_Map_Size(const TRect<int32_t>& map_rect)
{
    PathFinder.Set_Map_Size(map_rect);
}

void Map_Path_Clear_Cache()
{
    PathFinder.Clear_Cache();
}

// Set_Map_Size replaces the cell grids and does not clear the cache itself, hence the two calls.
void Path_Finder_Refresh()
{
    PathFinder.Set_Map_Size(TheMap.MapRect);
    PathFinder.Clear_Cache();
}
