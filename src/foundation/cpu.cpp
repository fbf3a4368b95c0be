#include "foundation/cpu.h"

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define XE_HAVE_TSC 1
#endif

int32_t Measure_CPU_Clock()
{
#ifdef XE_HAVE_TSC
    using Clock = std::chrono::steady_clock;
    constexpr auto window = std::chrono::milliseconds(20);

    const Clock::time_point start = Clock::now();
    const unsigned long long start_cycles = __rdtsc();
    Clock::time_point now;
    do {
        now = Clock::now();
    } while (now - start < window);
    const unsigned long long cycles = __rdtsc() - start_cycles;

    const double microseconds = std::chrono::duration<double, std::micro>(now - start).count();
    return static_cast<int32_t>(static_cast<double>(cycles) / microseconds + 0.5);
#else
    return 0;
#endif
}

int32_t Processor_Speed_MHz()
{
    static const int32_t speed = Measure_CPU_Clock();
    return speed;
}
