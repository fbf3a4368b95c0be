#pragma once
#include <cstdint>

// Multimedia timers: each periodic event is its own thread, which calls the
// callback every period on the steady clock (a late call is not made up
// for). Tests switch new events to manual stepping: the thread then calls the
// callback only when Step_Timer_Event asks, so time never has to pass.

using LPTIMECALLBACK = void (*)(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1,
                                uintptr_t reserved2);

constexpr uint32_t TIME_ONESHOT = 0x0;
constexpr uint32_t TIME_PERIODIC = 0x1;

constexpr uint32_t TIMERR_NOERROR = 0;
constexpr uint32_t TIMERR_NOCANDO = 0x61;

// Period and delay limits in milliseconds.
constexpr uint32_t TIMER_PERIOD_MIN = 1;
constexpr uint32_t TIMER_PERIOD_MAX = 1000000;

// Starts an event that calls callback (id, 0, user, 0, 0) every delay
// milliseconds on the event's own thread, until killed. Only TIME_PERIODIC
// events are offered; the resolution is not used. Returns the event's id, or
// 0 when it cannot be started.
uint32_t timeSetEvent(uint32_t delay, uint32_t resolution, LPTIMECALLBACK callback, uintptr_t user,
                      uint32_t flags);
// Stops the event and waits for a running call to end (from within its own
// callback the event just stops after it). TIMERR_NOCANDO for an unknown id.
uint32_t timeKillEvent(uint32_t id);

// Requests for a timer resolution, counted so that every begin can be
// matched by an end; the steady clock needs no change. TIMERR_NOCANDO for a
// period outside the limits or an end without its begin.
uint32_t timeBeginPeriod(uint32_t period);
uint32_t timeEndPeriod(uint32_t period);
// Begins not yet ended, over all periods.
uint32_t Timer_Period_Requests();

// Events started from now on wait for Step_Timer_Event (true) or run by the
// clock (false, the start).
void Set_Timer_Events_Manual(bool manual);
// While set, timeSetEvent refuses every event, as a system out of timers
// does.
void Set_Timer_Events_Refused(bool refused);
// Has a manual event's thread make one call, and returns when it has ended.
// False for an unknown or clock-driven event. Never from the event's own
// callback.
bool Step_Timer_Event(uint32_t id);
// Events started and not killed.
uint32_t Timer_Event_Count();
