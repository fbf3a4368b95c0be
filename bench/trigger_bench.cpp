// The trigger system's two costs a player meets: the logic pass offering
// every per-frame tag its events, and a scenario's trigger sections read
// through the type lookups. Each reports "time_ratio" (ours over the
// reference).
//
// - 300 tags of 1 to 4 triggers with 1 to 4 events each (none of them met,
//   so every event is tested), offered events 13 and 51 as every frame
//   offers them, against a loop of 300 empty virtual calls.
// - [Triggers], [Events] and [Tags] of 1,000 trigger types and 1,000 tag
//   types (each tag naming a trigger type before its line, half of the
//   trigger types naming the next) parsed and read, against parsing the
//   same text alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/swizzle.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"
#include "time_ratio.h"

namespace {

constexpr int32_t TAGS = 300;
constexpr int32_t TYPES = 1000;

struct Empty {
    virtual ~Empty() = default;
    virtual void AI() {}
};

void Load(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

void Clear_Triggers()
{
    while (TagTypes.Count() > 0) {
        delete TagTypes[0];
    }
    while (TriggerTypes.Count() > 0) {
        delete TriggerTypes[0];
    }
    Delete_Dead_Objects();
    SwizzleManager.Registrations.Clear();
}

// Events that are never met: a far timer, a variable past the variables,
// a far game time and a crate report.
constexpr const char* Unmet[] = {"13,0,100000", "27,0,99", "47,0,1000000", "49,0,0"};

std::string Walk_Text()
{
    std::string triggers = "[Triggers]\n";
    std::string events = "[Events]\n";
    std::string tags = "[Tags]\n";
    int32_t id = 0;
    for (int32_t t = 0; t < TAGS; ++t) {
        const int32_t chain = 1 + t % 4;
        for (int32_t c = 0; c < chain; ++c, ++id) {
            const std::string name = "T" + std::to_string(id);
            const std::string next = c + 1 < chain ? "T" + std::to_string(id + 1) : "<none>";
            triggers += name + "=<none>," + next + "," + name + ",0,1,1,1,0\n";
            const int32_t count = 1 + (t + c) % 4;
            events += name + "=" + std::to_string(count);
            for (int32_t e = 0; e < count; ++e) {
                events += std::string(",") + Unmet[e];
            }
            events += "\n";
        }
        tags += "G" + std::to_string(t) + "=2,G,T" + std::to_string(id - chain) + "\n";
    }
    return triggers + events + tags;
}

std::string Reading_Text()
{
    std::string tags = "[Tags]\n";
    std::string triggers = "[Triggers]\n";
    std::string events = "[Events]\n";
    for (int32_t i = 0; i < TYPES; ++i) {
        const std::string name = "T" + std::to_string(i);
        tags += "G" + std::to_string(i) + "=1,G," + name + "\n";
        const std::string next = i % 2 == 0 ? "T" + std::to_string(i + 1) : "<none>";
        triggers += name + "=<none>," + next + "," + name + ",0,1,1,1,0\n";
        events += name + "=2,13,0,4,27,0,3\n";
    }
    return tags + triggers + events;
}

void BM_Tag_Walk_Against_Empty_Calls(benchmark::State& state)
{
    GameINIClass ini;
    Load(ini, Walk_Text());
    TriggerTypeClass::Read_Scenario_INI(ini);
    TagTypeClass::Read_Scenario_INI(ini);
    std::vector<TagClass*> tags;
    std::vector<std::unique_ptr<Empty>> empties;
    for (int32_t i = 0; i < TagTypes.Count(); ++i) {
        tags.push_back(TagClass::Find_Or_Make(TagTypes[i]));
        empties.push_back(std::make_unique<Empty>());
    }
    if (int32_t(tags.size()) != TAGS) {
        state.SkipWithError("the tag types were not all read");
        Clear_Triggers();
        return;
    }
    Time_Ratio(
        state,
        [&] {
            for (TagClass* const tag : tags) {
                benchmark::DoNotOptimize(tag->Spring(EVENT_ELAPSED_TIME) || tag->Spring(EVENT_RANDOM_DELAY));
            }
        },
        [&] {
            for (const auto& empty : empties) {
                Empty* const object = empty.get();
                benchmark::DoNotOptimize(object);
                object->AI();
            }
        });
    Clear_Triggers();
}
BENCHMARK(BM_Tag_Walk_Against_Empty_Calls);

// Timed by hand: the types made by one reading are deleted between the two
// timed parts, outside both.
void BM_Trigger_Reading_Against_Parsing(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const std::string text = Reading_Text();
    Clock::duration ours{};
    Clock::duration reference{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        {
            GameINIClass ini;
            Load(ini, text);
            TriggerTypeClass::Read_Scenario_INI(ini);
            TagTypeClass::Read_Scenario_INI(ini);
            benchmark::DoNotOptimize(TriggerTypes.Count());
        }
        const auto t1 = Clock::now();
        state.PauseTiming();
        Clear_Triggers();
        state.ResumeTiming();
        const auto t2 = Clock::now();
        {
            GameINIClass ini;
            Load(ini, text);
            benchmark::DoNotOptimize(ini.Entry_Count("Triggers"));
        }
        const auto t3 = Clock::now();
        ours += t1 - t0;
        reference += t3 - t2;
    }
    if (reference.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(reference.count());
    }
}
BENCHMARK(BM_Trigger_Reading_Against_Parsing);

}  // namespace
