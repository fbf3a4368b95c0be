#include "foundation/millisecond_timer.h"

#include "foundation/clock.h"

MillisecondTimerClass::MillisecondTimerClass() : StartMsec(Get_Msec_Count()) {}

double MillisecondTimerClass::Get_Time() const
{
    // Unsigned difference: the millisecond clock wraps every 49 days.
    return double(Get_Msec_Count() - StartMsec);
}

MillisecondTimerClass MillisecondTimer;
