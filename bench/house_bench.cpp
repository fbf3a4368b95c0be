// The house's threat map and checksum, as the cell code and every frame's
// game-state CRC use them.
// - Adjust_Threat against the same nine-entry update of a plain array with
//   no bounds or range checks;
// - Compute_CRC of eight houses with base plans against zlib's crc32 over as
//   many bytes as the houses feed.
// "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "bench_world.h"
#include "time_ratio.h"

namespace {

constexpr int32_t HOUSES = 8;
constexpr int32_t NODES = 12;
// What one house feeds: the common part (5 bytes), difficulty and country,
// nine biases, five flags, twenty-two words, then the plan's count and 8
// bytes a node.
constexpr int32_t CRC_BYTES_PER_HOUSE = 5 + 8 + 9 * 8 + 5 + 22 * 4 + 4 + NODES * 8;

using World = BenchWorld;

void BM_Adjust_Threat_vs_array(benchmark::State& state)
{
    World world;
    auto* house = new HouseClass(world.Country);
    std::vector<int32_t> plain(HouseClass::REGION_COUNT);
    constexpr int32_t OFFSETS[9] = {-131, -130, -129, -1, 0, 1, 129, 130, 131};
    constexpr int32_t SHIFTS[9] = {2, 1, 2, 1, 0, 1, 2, 1, 2};
    int32_t region = 131;
    Time_Ratio(
        state,
        [&] {
            for (int32_t i = 0; i < 1000; ++i) {
                house->Adjust_Threat(region + i, (i & 1) != 0 ? 40 : -20);
            }
            benchmark::DoNotOptimize(house->RegionValues[region]);
        },
        [&] {
            for (int32_t i = 0; i < 1000; ++i) {
                const int32_t amount = (i & 1) != 0 ? 40 : -20;
                for (int32_t j = 0; j < 9; ++j) {
                    plain[region + i + OFFSETS[j]] += amount >> SHIFTS[j];
                }
            }
            benchmark::DoNotOptimize(plain[region]);
        });
}
BENCHMARK(BM_Adjust_Threat_vs_array);

void BM_House_CRC_vs_zlib(benchmark::State& state)
{
    World world;
    for (int32_t i = 0; i < HOUSES; ++i) {
        auto* house = new HouseClass(world.Country);
        house->Credits = 1000 * i;
        for (int32_t n = 0; n < NODES; ++n) {
            house->Base.Nodes.Add(BaseNodeClass{n, Cell(n, i), 0, 0});
        }
    }
    std::vector<uint8_t> bytes(HOUSES * CRC_BYTES_PER_HOUSE, 0x5A);
    Time_Ratio(
        state,
        [&] {
            CRCAccumulator crc;
            for (int32_t i = 0; i < Houses.Count(); ++i) {
                Houses[i]->Compute_CRC(crc);
            }
            benchmark::DoNotOptimize(crc.Value());
        },
        [&] {
            benchmark::DoNotOptimize(crc32(crc32(0L, Z_NULL, 0), bytes.data(), uInt(bytes.size())));
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_House_CRC_vs_zlib);

}  // namespace
