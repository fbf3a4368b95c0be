// A resource type's growth pass, spread pass and queue rebuild over the
// largest square map, densely seeded, against std::priority_queue doing the
// same queue work with the same keys.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <queue>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "level_map.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;
constexpr int32_t RUN = 27;

using Entry = std::pair<float, int32_t>;
using Reference = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

// One resource drawn by the overlay run at 27; every other cell a field.
class Field {
public:
    Field()
    {
        Scen = Scenario.get();
        Scen->XeloriteGrowthEnabled = true;
        Scen->Special.IsXSpread = true;
        while (OverlayTypeRegistry.Count() < RUN + XeloriteClass::STAGES) {
            OverlayTypeClass* const type = new OverlayTypeClass(nullptr);
            type->Xelorite = type->ArrayIndex >= RUN;
        }
        Ore = new XeloriteClass("Ore");
        Ore->Image = OverlayTypeRegistry[RUN];
        Ore->NumFrames = Ore->NumImages = XeloriteClass::STAGES;
        Ore->GrowthPercentage = Ore->SpreadPercentage = 1.0;
        Make_Level_Map(SIDE);
        int32_t i = 0;
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            if (++i % 2 == 0) {
                cell->OverlayTypeIndex = RUN + i % XeloriteClass::STAGES;
                cell->OverlayData = 0;
                Fields.push_back(cell);
            }
        }
        Ore->Init_Growth();
        Ore->Init_Spread();
    }
    ~Field()
    {
        delete Ore;
        while (OverlayTypeRegistry.Count() > 0) {
            delete OverlayTypeRegistry[OverlayTypeRegistry.Count() - 1];
        }
        TheMap.Free_Cells();
        Scen = nullptr;
    }

    // The fields young again, so a pass always finds cells to grow.
    void Replant()
    {
        for (CellClass* cell : Fields) {
            cell->OverlayData = 0;
        }
    }

    std::unique_ptr<ScenarioClass> Scenario = std::make_unique<ScenarioClass>();
    XeloriteClass* Ore = nullptr;
    std::vector<CellClass*> Fields;
};

// A full queue of the fields' cells, keyed as a rebuild keys them.
Reference Reference_Queue(const Field& field)
{
    Reference queue;
    for (size_t i = 0; i < field.Fields.size(); ++i) {
        queue.emplace(0.0f, int32_t(i));
    }
    return queue;
}

// The queue work of one pass: the most a pass takes, each cell put back
// with a later key.
void Reference_Pass(Reference& queue, int32_t passes)
{
    for (int32_t i = 0; i < passes && !queue.empty(); ++i) {
        const Entry top = queue.top();
        queue.pop();
        queue.emplace(top.first + 25.0f, top.second);
    }
}

// One pass of ours against the most records the pass may take, each put
// back, on the reference.
void Pass_Vs_Reference(benchmark::State& state, void (XeloriteClass::*pass)(), int32_t most)
{
    Field field;
    Reference queue = Reference_Queue(field);
    Time_Ratio(
        state,
        [&field, pass] {
            (field.Ore->*pass)();
            benchmark::DoNotOptimize(field.Ore->GrowthCount + field.Ore->SpreadCount);
        },
        [&queue, most] { Reference_Pass(queue, most); });
    benchmark::DoNotOptimize(queue.size());
}

void BM_GrowthPassVsPriorityQueue(benchmark::State& state)
{
    Pass_Vs_Reference(state, &XeloriteClass::Growth_Pass, 50);
}
BENCHMARK(BM_GrowthPassVsPriorityQueue)->Unit(benchmark::kMicrosecond);

void BM_SpreadPassVsPriorityQueue(benchmark::State& state)
{
    Pass_Vs_Reference(state, &XeloriteClass::Spread_Pass, 25);
}
BENCHMARK(BM_SpreadPassVsPriorityQueue)->Unit(benchmark::kMicrosecond);

// A rebuild walks the whole map and queues every young field.
void BM_RebuildVsPriorityQueue(benchmark::State& state)
{
    Field field;
    Time_Ratio(
        state,
        [&field] {
            field.Replant();
            field.Ore->Rebuild_Growth_Queue();
            benchmark::DoNotOptimize(field.Ore->GrowthHeap->Count);
        },
        [&field] {
            field.Replant();
            Reference queue;
            TheMap.Reset_Cell_Iterator();
            int32_t i = 0;
            while (CellClass* cell = TheMap.Next_Cell()) {
                if (cell->OverlayTypeIndex != -1 && cell->OverlayData < XeloriteClass::STAGES - 1) {
                    queue.emplace(0.0f, i);
                }
                ++i;
            }
            benchmark::DoNotOptimize(queue.size());
        });
}
BENCHMARK(BM_RebuildVsPriorityQueue)->Unit(benchmark::kMillisecond);

}  // namespace
