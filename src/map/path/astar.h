#pragma once
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "foundation/binary_heap.h"
#include "foundation/coordinate.h"
#include "foundation/rect.h"
#include "foundation/vector.h"

class CellClass;
class FootClass;
class ObjectClass;

// Finds the cell paths of movers in two stages: a search over the map's
// three subzone layers, coarse to fine, gives a corridor of subzones
// (subzone_search.cpp); an A* search over single cells, kept inside the
// subzones that corridor search reached, gives the path, which two passes
// then smooth (smoothing.cpp).
//
//   int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE];
//   Cell from = mover.Get_Cell(), to(40, 52);
//   if (PathRecord* path = PathFinder.Find_Path(&from, &to, &mover, moves, -1, -1, 0)) {
//       // moves[0 .. path->Length - 2] are directions, moves[path->Length - 1] is -1.
//   }
//
// Every per-cell and per-subzone mark carries the number of the search that
// set it (Stamp), so nothing is cleared between searches. The pools, the
// open lists and the stamp arrays are allocated once (the constructor,
// Set_Map_Size, Clear_Cache); a search that would need more records than
// they hold fails. Main thread only.

// All-zero storage for the finder's pools and marks, freed with std::free.
// Large blocks come from the system already zero and cost nothing until a
// search first reaches into them; every program holds the one finder.
template <typename T>
T* Zeroed_Array(size_t count)
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

// A cell of the cell search at one level.
struct AStarCellNode {
    CellClass* MapCell = nullptr;
    int32_t Level = 0;
    // Null at the start.
    AStarCellNode* Parent = nullptr;
    // The cell's passability-grid entry.
    int32_t GridIndex = 0;
    int32_t Spare[2] = {};
};

// An open-list entry of the cell search.
struct AStarNode {
    AStarCellNode* CellRecord = nullptr;
    float CostSoFar = 0.0f;
    // CostSoFar plus the straight distance to the goal: the open-list key.
    float Estimate = 0.0f;
    // Cells from the start, the start counted (1 there).
    int32_t Steps = 0;
};

// An entry of the subzone search.
struct SubzoneSearchNode {
    // Index of the parent in the pool; -1 at the start.
    int32_t ParentIndex = -1;
    int32_t Subzone = 0;
    // The open-list key.
    float SubzoneCostSoFar = 0.0f;
    // Steps from the start subzone (0 there).
    int32_t Steps = 0;
};

template <>
struct BinaryHeapKey<AStarNode> {
    float operator()(const AStarNode& record) const { return record.Estimate; }
};
template <>
struct BinaryHeapKey<SubzoneSearchNode> {
    float operator()(const SubzoneSearchNode& record) const { return record.SubzoneCostSoFar; }
};

// The answer of a search: one record of the finder, overwritten by every
// successful search. Moves holds Length - 1 directions from Start, then -1.
struct PathRecord {
    Cell Start;
    // The goal's Estimate cut toward zero, at least 1.
    int32_t Cost = 0;
    // Cells of the path, the start counted.
    int32_t Length = 0;
    // The caller's buffer.
    int32_t* Moves = nullptr;
    int32_t Spare1 = 0;
    // The finder's own copy of the directions.
    int32_t* Facings = nullptr;
    Cell Spare2;
    int32_t Spare3 = 0;
};

class AStarPathFinderClass {
public:
    static constexpr int32_t NODE_POOL = 65536;
    static constexpr int32_t SUBZONE_POOL = 10000;
    static constexpr int32_t CORRIDOR_MAX = 500;
    static constexpr int32_t LAYERS = 3;
    // The directions a path may hold; a direction buffer holds them and the
    // terminator.
    static constexpr int32_t MAX_DIRECTIONS = 2000;
    static constexpr int32_t PATH_BUFFER_SIZE = MAX_DIRECTIONS + 1;
    // The expansion limit that a negative limit stands for.
    static constexpr int32_t DEFAULT_EXPANSIONS = 65527;
    // The attempts of Find_Path with a corridor (retries included), and
    // without one.
    static constexpr int32_t CORRIDOR_ATTEMPTS = 5;
    static constexpr int32_t PLAIN_ATTEMPTS = 1;
    // A bridge deck lies this many levels above its cell.
    static constexpr int32_t BRIDGE_LEVELS = 4;
    static constexpr int32_t NO_ROUTE = 0x7FFFFFFF;

    AStarPathFinderClass();
    ~AStarPathFinderClass();
    AStarPathFinderClass(const AStarPathFinderClass&) = delete;
    AStarPathFinderClass& operator=(const AStarPathFinderClass&) = delete;

    // The path from start to goal for the mover, its directions written
    // into `moves` (PATH_BUFFER_SIZE entries). Movement zones -1 take the
    // mover type's; reservation mode 1 or 2 lets other movers' cells weigh
    // (2 more so). Null: same cell and level, zones not connected, no path,
    // a limit or pool reached, or a path longer than MAX_DIRECTIONS. A negative
    // expansion limit is DEFAULT_EXPANSIONS.
    PathRecord* Find_Path(const Cell* start, const Cell* goal, FootClass* mover, int32_t* moves, int32_t zone,
                          int32_t second_zone, int32_t reservation_mode, int32_t limit = -1);
    // The length in cells of a route, estimated from the subzone corridor
    // alone; NO_ROUTE when the corridor search finds none.
    int32_t Find_Path_Regular(const Cell* start, const Cell* goal, FootClass* mover, bool start_on_bridge,
                              bool goal_on_bridge, int32_t zone);
    // The stride and the stamp arrays for the map rectangle.
    void Set_Map_Size(const TRect<int32_t>& map_rect);
    // The per-subzone arrays sized for the map's subzone layers, all 0.
    void Clear_Cache();

    // The steps of a search.
    void Reset_Search();
    bool Is_Reached(int32_t grid_index, bool ground) const;
    PathRecord* Find_Cell_Path(const Cell* start, const Cell* goal, FootClass* mover, int32_t* moves, int32_t limit,
                               bool unrestricted);
    PathRecord* Build_Path(AStarNode* goal, int32_t* moves);
    float Step_Cost(CellClass& cell, int32_t move_result) const;
    // Flips the reservation mark of the cells that other movers near the
    // mover stand in or step into next; a second walk restores them.
    void Mark_Reservations(FootClass* mover);

    // The level a step onto the cell arrives at from `from_level`: the deck
    // level of a bridge cell when within one of it, else the ground.
    static int32_t Step_Level(const CellClass& cell, int32_t from_level);
    // A train never leaves its start backward or sideways, and smoothing
    // keeps its first direction.
    static bool Is_Train(const FootClass* mover);

    // Subzone search (subzone_search.cpp).
    bool Hierarchical_Search(const Cell* start, const Cell* goal, int32_t zone, FootClass* mover);
    void Block_Failed_Transitions(FootClass* mover);
    void Block_Next_Transition(int32_t layer, int32_t subzone);
    bool Is_Transition_Blocked(uint32_t a, uint32_t b, int32_t layer) const;
    void Block_Transition(uint32_t a, uint32_t b, int32_t layer);

    // Smoothing (smoothing.cpp).
    void Smooth_Corners(PathRecord& path, FootClass* mover);
    void Cut_Corner(int32_t* list, int32_t first_index, int32_t first_length, int32_t second_length,
                    FootClass* mover, const Cell& corner);
    void Straighten_Path(PathRecord& path, FootClass* mover);
    // The index where the backward walk stopped; `cell` its cell.
    int32_t Find_Lookback(const int32_t* list, int32_t start_index, const Cell& start_cell, int32_t lowest_index,
                          int32_t limit, Cell& cell);
    bool Try_Straight_Line(const Cell& start, int32_t x, int32_t y, int32_t* list, int32_t count, FootClass* mover,
                           bool lenient);

    bool Flags[3] = {};
    // False: Mark_Reservations does nothing.
    bool MarkReservations = true;
    float CostScale = 1.0f;
    // The last argument of every Can_Enter_Cell of the cell search.
    bool EnterFlag = true;
    AStarCellNode* CellNodes = nullptr;
    int32_t CellNodeCount = 0;
    AStarNode* OpenNodes = nullptr;
    int32_t OpenNodeCount = 0;
    KeyedBinaryHeapClass<AStarNode> CellOpen{NODE_POOL};
    uint32_t* GroundMark = nullptr;
    uint32_t* BridgeMark = nullptr;
    float* BridgeCost = nullptr;
    float* GroundCost = nullptr;
    // S * S entries each; S = W + H + 1.
    int32_t GridStride = 0;
    int32_t GridEntries = 0;
    // Grid-index offsets of the neighbour in each direction.
    int32_t GridOffsets[8] = {};
    uint32_t Stamp = 0xFFFFFFFF;
    int32_t Spare = -1;
    int32_t CurrentLevel = 0;
    int32_t GoalLevel = 0;
    bool CorridorUsable = true;
    int32_t ReservationMode = 0;
    // The building a Find_Path mover walks into (Entry_Building), null for
    // any other goal: the cell search ends in the first of its cells that it
    // reaches, and the corridor leads to the cell beside it.
    const ObjectClass* EntryGoal = nullptr;
    uint32_t* SubzoneMark[LAYERS] = {};
    float* SubzoneCost[LAYERS] = {};
    // The stamp of the subzones on each layer's corridor and of those beside
    // it that the search reached: the next finer layer searches only their
    // children.
    int32_t* SubzoneAux[LAYERS] = {};
    // Entries of each layer's arrays.
    int32_t SubzoneEntries[LAYERS] = {};
    SubzoneSearchNode* SubzoneNodes = nullptr;
    int32_t SubzoneNodeCount = 0;
    KeyedBinaryHeapClass<SubzoneSearchNode> SubzoneOpen{SUBZONE_POOL};
    int32_t CorridorProgress = -1;
    Cell FarthestCell;
    DynamicVectorClass<uint64_t> BlockedTransitions[LAYERS];
    uint32_t Corridor[LAYERS][CORRIDOR_MAX] = {};
    int32_t CorridorLength[LAYERS] = {};
    // The finder's own direction list, PathRecord::Facings.
    int32_t Facings[PATH_BUFFER_SIZE] = {};
    PathRecord Path;

private:
    // Find_Path's searches once the zones of both ends are known: `from` and
    // `to` are where the corridor runs.
    PathRecord* Find_Path_Between(const Cell* start, const Cell* goal, const Cell& from, const Cell& to,
                                  int32_t start_zone, int32_t goal_zone, FootClass* mover, int32_t* moves,
                                  int32_t z2, int32_t limit);
    // A cell of EntryGoal at the level of its ground.
    bool Is_Entry_Cell(const CellClass& cell, int32_t level) const;
    // The cell's entry of the stamp arrays; -1 off the grid.
    int32_t Grid_Entry(const Cell& cell) const;
    AStarNode* Make_Node(CellClass* cell, int32_t grid_index, AStarNode* parent, float step_cost, const Cell& goal);
    // Stamps the level of the entry with the current search and its cost.
    void Mark_Level(int32_t grid_index, bool ground, float cost);
    float Level_Cost(int32_t grid_index, bool ground) const;
};

// Tie-breaking and move costs of the cell search.
extern const float Move_Cost_Table[8];
extern const float Facing_Bias_Table[8];
extern const float Subzone_Class_Factor[8];

// The one path finder of all movers.
extern AStarPathFinderClass PathFinder;

// After a load: the path finder sized for the map's rectangle, then for its
// subzones.
void Path_Finder_Refresh();
