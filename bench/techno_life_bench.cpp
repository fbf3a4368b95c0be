// Making and ending combat objects: 10,000 technos created and then
// destroyed in creation order (joining and leaving Technos, HouseTrackers
// and the object lists, all growing by 10), as "time_ratio" against the same
// count of pointers pushed onto a std::vector and erased from it in the same
// order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "record_techno.h"
#include "time_ratio.h"

namespace {

constexpr int32_t COUNT = 10000;

void BM_Create_Destroy_Technos(benchmark::State& state)
{
    std::vector<RecordTechno*> made;
    made.reserve(COUNT);
    // The reference's entries: addresses that are there, none dereferenced.
    std::vector<int32_t> slots(COUNT);
    Time_Ratio(
        state,
        [&] {
            for (int32_t i = 0; i < COUNT; ++i) {
                made.push_back(new RecordTechno());
            }
            for (RecordTechno* techno : made) {
                delete techno;
            }
            made.clear();
            benchmark::ClobberMemory();
        },
        [&] {
            std::vector<int32_t*> registry;
            for (int32_t& slot : slots) {
                registry.push_back(&slot);
            }
            for (int32_t& slot : slots) {
                registry.erase(std::find(registry.begin(), registry.end(), &slot));
            }
            benchmark::DoNotOptimize(registry.data());
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Create_Destroy_Technos)->Unit(benchmark::kMillisecond);

}  // namespace
