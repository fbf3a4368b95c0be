/*
 * Measures elapsed clock ticks as the difference between a stored start tick and the current one,
 * summed over runs.
 */
#include "foundation/tick_timer.h"

#include <thread>

#include "foundation/clock.h"

namespace {

int32_t Now()
{
    return int32_t(Get_Tick_Count());
}

// Ticks since a start tick; unsigned difference because the clock wraps.
int32_t Since(int32_t start)
{
    return int32_t(uint32_t(Now()) - uint32_t(start));
}

TickTimer Started_Now()
{
    TickTimer timer;
    timer.Start();
    return timer;
}

}  // namespace

void TickTimer::Start()
{
    // A repeated Start keeps the first start tick, or the ticks run so far would be lost.
    if (Started == -1) Started = Now();
}

void TickTimer::Stop()
{
    if (Started == -1) return;
    Accumulated = int32_t(uint32_t(Accumulated) + uint32_t(Since(Started)));
    Started = -1;
}

int32_t TickTimer::Value() const
{
    if (Started == -1) return Accumulated;
    return int32_t(uint32_t(Accumulated) + uint32_t(Since(Started)));
}

TickTimer TickCount = Started_Now();

void Delay_Ticks(int32_t ticks)
{
    // Compared in 64 bits, so a negative count returns at once instead of turning into a huge
    // unsigned wait.
    uint32_t start = Get_Tick_Count();
    while (int64_t(Get_Tick_Count() - start) < ticks) std::this_thread::yield();
}
