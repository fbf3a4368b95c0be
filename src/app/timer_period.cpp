/*
 * Requests one-millisecond system timer resolution for the object's lifetime, pairing each request
 * with its release.
 */
#include "app/timer_period.h"

#include "foundation/clock.h"
#include "platform/win32/mm_timer.h"

TimerPeriodClass::TimerPeriodClass()
{
    timeBeginPeriod(1);
}

TimerPeriodClass::~TimerPeriodClass()
{
    timeEndPeriod(1);
}

uint32_t TimerPeriodClass::Get_Time() const
{
    return Get_Msec_Count();
}
