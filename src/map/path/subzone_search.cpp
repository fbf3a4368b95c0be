// The corridor search over the map's three subzone layers, coarse to fine,
// and the estimates and retries built on it.
#include <algorithm>
#include <cstdlib>
#include <new>

#include "ai/house.h"
#include "foundation/map_constants.h"
#include "foundation/phase_time.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"

// By the neighbour's passability class.
const float Subzone_Class_Factor[8] = {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f};

namespace {

// Every step between subzones weighs one block; a diagonal one (into the
// next block column, flagged by the subzone build) also carries the map's
// cost of the step and a little extra, so straight steps win ties. Were the
// map's cost the whole weight of a diagonal step, it would be free on the
// finest layer (and wherever the values are 0): the search would then take
// every subzone reachable by diagonal steps before it paid for one straight
// step, and run out of nodes a few blocks from its start.
constexpr float BLOCK_STEP = 1.0f;
constexpr float CROSS_COLUMN_EXTRA = 0.001f;

// The pair as stored: the smaller number first.
uint64_t Pair_Key(uint32_t a, uint32_t b)
{
    return Subzone_Pair_Key(std::min(a, b), std::max(a, b));
}

// The values the map weighs a cross-column step with: the threat the
// mover's house knows per 4 x 4 cells. None without a house.
const int32_t* Step_Values(const FootClass* mover)
{
    static const int32_t None[HouseClass::REGION_COUNT] = {};
    const HouseClass* house = mover != nullptr ? mover->Owner : nullptr;
    return house != nullptr ? house->RegionValues : None;
}

}  // namespace

void AStarPathFinderClass::Clear_Cache()
{
    for (int32_t layer = 0; layer < LAYERS; ++layer) {
        std::free(SubzoneMark[layer]);
        std::free(SubzoneCost[layer]);
        std::free(SubzoneAux[layer]);
        const int32_t count = std::max(TheMap.SubzoneCount[layer], TheMap.SubzoneLayers[layer].Count());
        SubzoneEntries[layer] = 0;
        SubzoneMark[layer] = Zeroed_Array<uint32_t>(size_t(count));
        SubzoneCost[layer] = Zeroed_Array<float>(size_t(count));
        SubzoneAux[layer] = Zeroed_Array<int32_t>(size_t(count));
        if (SubzoneMark[layer] != nullptr && SubzoneCost[layer] != nullptr && SubzoneAux[layer] != nullptr) {
            SubzoneEntries[layer] = count;
        }
        CorridorLength[layer] = 0;
    }
}

bool AStarPathFinderClass::Hierarchical_Search(const Cell* start, const Cell* goal, int32_t zone, FootClass* mover)
{
    if (start == nullptr || goal == nullptr || zone < 0 || zone >= MapClass::MOVEMENT_ZONES ||
        TheMap.SubzoneGrid == nullptr || SubzoneNodes == nullptr) {
        return false;
    }
    const float speed = mover != nullptr ? mover->SpeedFactor : 1.0f;
    const int32_t* values = Step_Values(mover);
    const int32_t start_index = TheMap.Zone_Grid_Index(*start);
    const int32_t goal_index = TheMap.Zone_Grid_Index(*goal);

    for (int32_t layer = LAYERS - 1; layer >= 0; --layer) {
        CorridorLength[layer] = 0;
        SubzoneOpen.Clear();
        SubzoneNodeCount = 0;
        const auto& records = TheMap.SubzoneLayers[layer];
        const int32_t entries = std::min(SubzoneEntries[layer], records.Count());
        uint32_t* marks = SubzoneMark[layer];
        float* costs = SubzoneCost[layer];
        // A finer search keeps to what the coarser one reached on and beside
        // its corridor: all it reached spreads as far around its start as
        // its goal lies, and would prune nothing.
        const int32_t* parent_marks = layer + 1 < LAYERS ? SubzoneAux[layer + 1] : nullptr;
        const int32_t parent_entries = layer + 1 < LAYERS ? SubzoneEntries[layer + 1] : 0;
        const int32_t s = TheMap.SubzoneGrid[start_index].Subzone[layer];
        const int32_t g = TheMap.SubzoneGrid[goal_index].Subzone[layer];
        if (s <= 0 || g <= 0 || s >= entries || g >= entries) {
            return false;
        }
        marks[s] = Stamp;
        costs[s] = 0.0f;
        int32_t* kept = SubzoneAux[layer];
        // The corridor subzone and the reached subzones next to it.
        const auto keep = [&](int32_t subzone) {
            kept[subzone] = int32_t(Stamp);
            const auto& around = records[subzone].Connections;
            for (int32_t i = 0; i < around.Count(); ++i) {
                const uint32_t n = around[i].Subzone;
                if (int64_t(n) < entries && marks[n] == Stamp) {
                    kept[n] = int32_t(Stamp);
                }
            }
        };
        if (s == g) {
            Corridor[layer][0] = uint32_t(s);
            CorridorLength[layer] = 1;
            keep(s);
            continue;
        }
        // A subzone the movement zone may not enter is not left either (a
        // deck the map knows no end of plans with the ground under it), so
        // a search from it answers as the search toward it does.
        if (Movement_Zone_Table[zone][std::min<uint32_t>(records[s].Passability, PASSABILITY_OUTSIDE)] != 1) {
            return false;
        }
        SubzoneNodes[0] = SubzoneSearchNode{-1, s, 0.0f, 0};
        SubzoneNodeCount = 1;
        SubzoneOpen.Insert(&SubzoneNodes[0]);
        bool done = false;
        while (!done) {
            SubzoneSearchNode* node = SubzoneOpen.Pop();
            if (node == nullptr) {
                return false;
            }
            if (node->Subzone == g) {
                // A corridor past its end fails like no route.
                if (node->Steps + 1 > CORRIDOR_MAX) {
                    return false;
                }
                CorridorLength[layer] = node->Steps + 1;
                for (const SubzoneSearchNode* walk = node; walk != nullptr;
                     walk = walk->ParentIndex >= 0 ? &SubzoneNodes[walk->ParentIndex] : nullptr) {
                    Corridor[layer][walk->Steps] = uint32_t(walk->Subzone);
                    keep(walk->Subzone);
                }
                done = true;
                break;
            }
            const auto& connections = records[node->Subzone].Connections;
            for (int32_t i = 0; i < connections.Count(); ++i) {
                const uint32_t n = connections[i].Subzone;
                if (n == 0 || int64_t(n) >= entries) {
                    continue;
                }
                const SubzoneTrackingStruct& next = records[int32_t(n)];
                if (parent_marks != nullptr
                    && (int64_t(next.Parent) >= parent_entries || uint32_t(parent_marks[next.Parent]) != Stamp)) {
                    continue;
                }
                const uint32_t k = std::min<uint32_t>(next.Passability, PASSABILITY_OUTSIDE);
                if (Movement_Zone_Table[zone][k] != 1) {
                    continue;
                }
                if (Is_Transition_Blocked(uint32_t(node->Subzone), n, layer)) {
                    continue;
                }
                float step = BLOCK_STEP;
                float extra = 0.0f;
                if (connections[i].CrossColumn) {
                    step += float(int32_t(float(Subzone_Estimate(values, layer, node->Subzone, int32_t(n))) * speed));
                    extra = CROSS_COLUMN_EXTRA;
                }
                const float cost = node->SubzoneCostSoFar + Subzone_Class_Factor[k] * step + extra;
                if (marks[n] == Stamp && costs[n] <= cost) {
                    continue;
                }
                // A search that would outgrow the pool fails like no route.
                if (SubzoneNodeCount >= SUBZONE_POOL) {
                    return false;
                }
                const int32_t parent = int32_t(node - SubzoneNodes);
                SubzoneSearchNode& added = SubzoneNodes[SubzoneNodeCount++];
                added = SubzoneSearchNode{parent, int32_t(n), cost, node->Steps + 1};
                SubzoneOpen.Insert(&added);
                marks[n] = Stamp;
                costs[n] = cost;
            }
        }
    }
    return true;
}

bool AStarPathFinderClass::Is_Transition_Blocked(uint32_t a, uint32_t b, int32_t layer) const
{
    const auto& list = BlockedTransitions[layer];
    const uint64_t key = Pair_Key(a, b);
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        if (list[i] == key) {
            return true;
        }
    }
    return false;
}

void AStarPathFinderClass::Block_Transition(uint32_t a, uint32_t b, int32_t layer)
{
    if (a != b && layer >= 0 && layer < LAYERS) {
        BlockedTransitions[layer].Add(Pair_Key(a, b));
    }
}

void AStarPathFinderClass::Block_Next_Transition(int32_t layer, int32_t subzone)
{
    const int32_t length = CorridorLength[layer];
    if (length <= 1) {
        CorridorUsable = false;
        return;
    }
    const uint32_t* corridor = Corridor[layer];
    const uint32_t* at = std::find(corridor, corridor + length, uint32_t(subzone));
    if (at == corridor + length) {
        CorridorUsable = false;
        return;
    }
    const int32_t i = int32_t(at - corridor);
    if (i + 1 < length) {
        Block_Transition(corridor[i], corridor[i + 1], layer);
    } else {
        Block_Transition(corridor[i - 1], corridor[i], layer);
    }
}

void AStarPathFinderClass::Block_Failed_Transitions(FootClass*)
{
    if (TheMap.SubzoneGrid == nullptr) {
        CorridorUsable = false;
        return;
    }
    for (int32_t layer = 0; layer < LAYERS; ++layer) {
        // The cell's own subzone, then its neighbours'; the first of them on
        // the corridor is where the search got stuck.
        int32_t around[9];
        around[0] = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(FarthestCell)].Subzone[layer];
        for (int32_t d = 0; d < 8; ++d) {
            const Cell next = Cell_Plus(FarthestCell, AdjacentCellOffsets[d]);
            around[d + 1] = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(next)].Subzone[layer];
        }
        const uint32_t* corridor = Corridor[layer];
        const uint32_t* end = corridor + CorridorLength[layer];
        const int32_t* stuck = std::find_if(std::begin(around), std::end(around), [&](int32_t subzone) {
            return std::find(corridor, end, uint32_t(subzone)) != end;
        });
        Block_Next_Transition(layer, stuck != std::end(around) ? *stuck : around[0]);
    }
}

int32_t AStarPathFinderClass::Find_Path_Regular(const Cell* start, const Cell* goal, FootClass* mover,
                                                bool start_on_bridge, bool goal_on_bridge, int32_t zone)
{
    const PhaseTimer timer(&PhaseTimes::PathNs);
    CorridorUsable = true;
    Reset_Search();
    for (auto& list : BlockedTransitions) {
        list.Clear();
    }
    if (start == nullptr || goal == nullptr) {
        return NO_ROUTE;
    }
    CellClass** start_slot = TheMap.Cell_Slot(*start);
    CellClass** goal_slot = TheMap.Cell_Slot(*goal);
    if (start_slot == nullptr || *start_slot == nullptr || goal_slot == nullptr || *goal_slot == nullptr) {
        return NO_ROUTE;
    }
    const auto bridge_cell = [](CellClass& cell, bool on_bridge) {
        return on_bridge && (cell.Flags2 & CELL2_BRIDGE_DECK) != 0 ? TheMap.Bridge_Cell_For_Path(cell, true)
                                                                    : cell.MapCoords;
    };
    const Cell from = bridge_cell(**start_slot, start_on_bridge);
    const Cell to = bridge_cell(**goal_slot, goal_on_bridge);
    if (zone == -1) {
        const TechnoTypeClass* type = mover != nullptr ? mover->Techno_Type_Class() : nullptr;
        if (type == nullptr) {
            return NO_ROUTE;
        }
        zone = int32_t(type->MovementZone);
    }
    if (!Hierarchical_Search(&from, &to, zone, mover)) {
        return NO_ROUTE;
    }
    const int32_t straight = std::max(std::abs(to.X - from.X), std::abs(to.Y - from.Y));
    return std::max(straight, 2 * (CorridorLength[0] - 1));
}
