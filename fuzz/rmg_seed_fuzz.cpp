// Any bytes as a seed file, started as a scenario over the tiny world: the
// file is read and clamped and its map generated. A generation ends in
// bounded time (a watchdog stops the run otherwise), leaves no grid, no
// region and no generation flag behind, and gives a map whose local view
// lies inside it.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "map/generator/rmg_grid.h"
#include "map/map.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_settings.h"
#include "objects/core/game_flags.h"
#include "world/test_world.h"

namespace {

constexpr auto GENERATION_LIMIT = std::chrono::seconds(20);

// Aborts the run when one generation takes longer than the limit.
class Watchdog {
public:
    Watchdog()
        : Thread([this] { Watch(); })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(Mutex);
            Done = true;
        }
        Changed.notify_all();
        Thread.join();
    }
    void Arm()
    {
        std::lock_guard lock(Mutex);
        Armed = true;
        ++Round;
        Changed.notify_all();
    }
    void Disarm()
    {
        std::lock_guard lock(Mutex);
        Armed = false;
        Changed.notify_all();
    }

private:
    void Watch()
    {
        std::unique_lock lock(Mutex);
        while (!Done) {
            if (!Armed) {
                Changed.wait(lock);
                continue;
            }
            const uint64_t round = Round;
            if (!Changed.wait_for(lock, GENERATION_LIMIT, [&] { return Done || !Armed || Round != round; })) {
                std::fprintf(stderr, "watchdog: a generation ran past its limit\n");
                std::abort();
            }
        }
    }

    std::mutex Mutex;
    std::condition_variable Changed;
    bool Armed = false;
    bool Done = false;
    uint64_t Round = 0;
    std::thread Thread;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static TestWorld world("tiny");
    static Watchdog watchdog;
    Check(world.Loaded());

    std::vector<uint8_t> text(data, data + size);
    std::vector<uint8_t> image;
    if (!Build_Mix_Image({{"FUZZ.SED", text}}, {}, image)) {
        return 0;
    }
    auto archive = std::make_unique<MixFileClass>("RMGSEED.MIX", image, nullptr);
    const int32_t depth = ScenarioInit;
    watchdog.Arm();
    const bool generated = RMG_Start_From_Seed("FUZZ.SED");
    watchdog.Disarm();
    Check(RMG_Grid == nullptr);
    Check(RMG_Regions.Count() == 0);
    Check(!RandomMapActive);
    Check(ScenarioInit == depth);
    if (generated) {
        const TRect<int32_t>& map = TheMap.MapRect;
        const TRect<int32_t>& local = TheMap.LocalRect;
        Check(local.Width > 0 && local.Height > 0);
        Check(local.X >= 0 && local.Y >= 0);
        Check(local.X + local.Width <= map.Width && local.Y + local.Height <= map.Height);
    }
    return 0;
}
