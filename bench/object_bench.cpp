// The per-frame work of idle objects and their share of the game-state CRC.
// - ObjectClass::AI over 2,000 idle objects on the map against a loop of as
//   many empty virtual calls;
// - Compute_CRC of 5,000 objects against CRCAccumulator::Add_Buffer over as
//   many bytes as the objects feed.
// "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/crc.h"
#include "record_object.h"
#include "time_ratio.h"

namespace {

constexpr int32_t IDLE_OBJECTS = 2000;
constexpr int32_t CRC_OBJECTS = 5000;
// What one object without links feeds in a single-player game: the common
// part (5 bytes), strength and IsDown, the two local flags, six flags and
// the coordinate.
constexpr int32_t CRC_BYTES_PER_OBJECT = 5 + 5 + 2 + 6 + 12;

// The reference: a virtual call that does nothing.
struct Idle {
    virtual ~Idle() = default;
    virtual void AI() {}
};

std::vector<std::unique_ptr<RecordObject>> Make_Objects(int32_t count)
{
    std::vector<std::unique_ptr<RecordObject>> objects;
    for (int32_t i = 0; i < count; ++i) {
        auto object = std::make_unique<RecordObject>();
        object->InLimbo = false;
        object->IsDown = true;
        object->Coord = Coordinate(128 + 256 * (i % 100), 128 + 256 * (i / 100), 0);
        objects.push_back(std::move(object));
    }
    return objects;
}

void BM_Object_AI_vs_empty_calls(benchmark::State& state)
{
    const auto objects = Make_Objects(IDLE_OBJECTS);
    std::vector<ObjectClass*> ours;
    std::vector<std::unique_ptr<Idle>> idle;
    std::vector<Idle*> reference;
    for (const auto& object : objects) {
        ours.push_back(object.get());
        idle.push_back(std::make_unique<Idle>());
        reference.push_back(idle.back().get());
    }
    Time_Ratio(
        state,
        [&] {
            for (ObjectClass* object : ours) {
                benchmark::DoNotOptimize(object);
                object->AI();
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (Idle* each : reference) {
                benchmark::DoNotOptimize(each);
                each->AI();
            }
            benchmark::ClobberMemory();
        });
}
BENCHMARK(BM_Object_AI_vs_empty_calls);

void BM_Object_CRC_vs_Add_Buffer(benchmark::State& state)
{
    const auto objects = Make_Objects(CRC_OBJECTS);
    std::vector<uint8_t> bytes(CRC_OBJECTS * CRC_BYTES_PER_OBJECT, 0x5A);
    Time_Ratio(
        state,
        [&] {
            CRCAccumulator crc;
            for (const auto& object : objects) {
                object->Compute_CRC(crc);
            }
            benchmark::DoNotOptimize(crc.Value());
        },
        [&] {
            CRCAccumulator crc;
            crc.Add_Buffer(bytes.data(), static_cast<int32_t>(bytes.size()));
            benchmark::DoNotOptimize(crc.Value());
        });
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Object_CRC_vs_Add_Buffer);

}  // namespace
