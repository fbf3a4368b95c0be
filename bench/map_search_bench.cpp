// Find_Nearby_Cell on a 100 x 100 map, from the middle of the diamond:
// - typical: the centre is free and seen, the search ends after ring 0;
// - worst: every cell of the 32 rings is taken, all of them are tried.
// The reference walks the same cells ring by ring with the bare clear test
// and stops at the first clear one. "time_ratio" is our time over the
// reference's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "rules/movement_zone_type.h"
#include "rules/rules_land.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 100;
constexpr int32_t RINGS = 32;
const Cell Centre(SIDE, SIDE);

struct World {
    explicit World(bool blocked)
        : SavedSpeed(LandCharacteristics[LAND_CLEAR].Speeds[SPEED_TRACK])
    {
        LandCharacteristics[LAND_CLEAR].Speeds[SPEED_TRACK] = 1.0f;
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Free_Cells();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        if (blocked) {
            for (int32_t dy = -RINGS; dy <= RINGS; ++dy) {
                for (int32_t dx = -RINGS; dx <= RINGS; ++dx) {
                    TheMap[Cell(Centre.X + dx, Centre.Y + dy)]->OccupyFlags = OCCUPY_VEHICLE;
                }
            }
        }
    }
    ~World()
    {
        TheMap.Free_Cells();
        TheMap.MapRect = TRect<int32_t>();
        TheMap.LocalRect = TRect<int32_t>();
        LandCharacteristics[LAND_CLEAR].Speeds[SPEED_TRACK] = SavedSpeed;
    }
    float SavedSpeed;
};

// The first clear cell of the rings, square by square.
Cell Plain_Ring_Search()
{
    for (int32_t r = 0; r < RINGS; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            for (int32_t dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dy)) != r) {
                    continue;
                }
                const Cell cell(Centre.X + dx, Centre.Y + dy);
                if (TheMap[cell]->Is_Clear_To_Move(SPEED_TRACK, false, false, -1, MZONE_NORMAL, -1, false)) {
                    return cell;
                }
            }
        }
    }
    return Cell();
}

void Nearby_vs_plain(benchmark::State& state, bool blocked)
{
    World world(blocked);
    Cell sink;
    Time_Ratio(
        state,
        [&] {
            sink = TheMap.Find_Nearby_Cell(Centre, SPEED_TRACK, -1, MZONE_NORMAL, false, 1, 1, false, false, false,
                                           true, Cell(), false);
            benchmark::DoNotOptimize(sink);
        },
        [&] {
            sink = Plain_Ring_Search();
            benchmark::DoNotOptimize(sink);
        });
}

void BM_Find_Nearby_Cell_free_centre(benchmark::State& state)
{
    Nearby_vs_plain(state, false);
}
BENCHMARK(BM_Find_Nearby_Cell_free_centre);

void BM_Find_Nearby_Cell_32_blocked_rings(benchmark::State& state)
{
    Nearby_vs_plain(state, true);
}
BENCHMARK(BM_Find_Nearby_Cell_32_blocked_rings)->Unit(benchmark::kMicrosecond);

}  // namespace
