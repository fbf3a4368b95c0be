#pragma once
#include <cstdint>

#include "foundation/countdown.h"

// Holds the system timer at millisecond resolution while it lives; one object
// for the whole run.
class TimerPeriodClass {
public:
    TimerPeriodClass();
    ~TimerPeriodClass();

    TimerPeriodClass(const TimerPeriodClass&) = delete;
    TimerPeriodClass& operator=(const TimerPeriodClass&) = delete;

    // Milliseconds since the system started.
    uint32_t Get_Time() const;
};

// A millisecond countdown whose clock holds the timer resolution for as long
// as the countdown lives. It starts, with nothing to count, at the moment its
// clock is up.
class TimerPeriodCountdown : public MsecCountdown {
public:
    TimerPeriodCountdown() { Start(0); }

    TimerPeriodClass Clock;
};
