#pragma once
#include <cstdint>

// Milliseconds since the timer was made, as a double, on the program's
// millisecond clock (Get_Msec_Count).  Used to keep per-frame work within a
// time budget.
class MillisecondTimerClass {
public:
    MillisecondTimerClass();

    double Get_Time() const;

private:
    uint32_t StartMsec;
};

extern MillisecondTimerClass MillisecondTimer;
