// The event queue's per-frame work:
// - Execute_DoList over a full DoList of events due now, spread over eight
//   houses that people play, against one linear scan that marks each record
//   done (the house-by-house walk goes over the ring once per house);
// - Compute_Game_CRC over 2,000 objects in the ground layer against
//   CRCAccumulator::Add_Buffer over the same bytes (each object's X, Y and
//   kind).
// "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/display.h"
#include "foundation/crc.h"
#include "game/event.h"
#include "game/game_crc.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "objects/core/object.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "bench_world.h"
#include "time_ratio.h"

namespace {

constexpr int32_t HOUSES = 8;
constexpr int32_t OBJECTS = 2000;

// Eight houses that people play.
struct World : BenchWorld {
    World()
    {
        for (int32_t i = 0; i < HOUSES; ++i) {
            auto* house = new HouseClass(Country);
            house->IsHuman = true;
        }
    }
};

void Clear_Marks()
{
    for (int32_t i = 0; i < DoList.Count; ++i) {
        DoList[i].Set_Executed(false);
    }
}

void BM_Execute_DoList_vs_linear_scan(benchmark::State& state)
{
    World world;
    GameFrame = 100;
    DoList.Clear();
    for (int32_t i = 0; DoList.Add(EventClass(Houses[i % HOUSES]->ID, EventType::FRAMESYNC)); ++i) {
    }
    Time_Ratio(
        state,
        [] {
            Clear_Marks();
            Execute_DoList(false, nullptr);
        },
        [] {
            Clear_Marks();
            for (int32_t i = 0; i < DoList.Count; ++i) {
                EventClass& record = DoList[i];
                if (!record.Is_Executed() && record.Frame() <= GameFrame && record.ID() >= 0) {
                    record.Set_Executed(true);
                }
            }
            benchmark::ClobberMemory();
        });
    DoList.Clear();
    GameFrame = 0;
}
BENCHMARK(BM_Execute_DoList_vs_linear_scan);

// An object with a place and nothing else.
class Still : public ObjectClass {
public:
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_TERRAIN; }
    int32_t Size_Of() const override { return sizeof(*this); }
};

void BM_Compute_Game_CRC_vs_Add_Buffer(benchmark::State& state)
{
    World world;
    std::vector<std::unique_ptr<Still>> objects;
    std::vector<int32_t> bytes;
    LayerClass& layer = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = 0; i < OBJECTS; ++i) {
        objects.push_back(std::make_unique<Still>());
        objects.back()->Coord = Coordinate(128 + 256 * (i % 100), 128 + 256 * (i / 100), 0);
        layer.Add(objects.back().get());
        bytes.push_back(objects.back()->Coord.X);
        bytes.push_back(objects.back()->Coord.Y);
        bytes.push_back(RTTI_TERRAIN);
    }
    Time_Ratio(
        state, [] { Compute_Game_CRC(); },
        [&bytes] {
            CRCAccumulator crc;
            crc.Add_Buffer(bytes.data(), static_cast<int32_t>(bytes.size() * sizeof(int32_t)));
            benchmark::DoNotOptimize(crc.Value());
        });
    layer.Clear();
}
BENCHMARK(BM_Compute_Game_CRC_vs_Add_Buffer);

}  // namespace
