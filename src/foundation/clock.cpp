#include "foundation/clock.h"

#include <atomic>
#include <chrono>

namespace {

uint32_t Steady_Msec()
{
    using namespace std::chrono;
    static const steady_clock::time_point zero = steady_clock::now();
    return uint32_t(duration_cast<milliseconds>(steady_clock::now() - zero).count());
}

std::atomic<ClockSource> Source{&Steady_Msec};

}  // namespace

void Set_Clock_Source(ClockSource source)
{
    Source.store(source != nullptr ? source : &Steady_Msec);
}

uint32_t Get_Msec_Count()
{
    return Source.load()();
}

uint32_t Get_Tick_Count()
{
    return Get_Msec_Count() >> 4;
}

uint32_t Ticks_Since(uint32_t start_msec)
{
    // 64-bit product: ms × 3 would wrap after about 16 days.
    return uint32_t(uint64_t(Get_Msec_Count() - start_msec) * 3 / 50);
}
