#include "foundation/facing.h"

FacingClass::FacingClass(int rate)
{
    Set_Turn_Rate(rate);
    Timer.Start(0);
}

void FacingClass::Set_Turn_Rate(int rate)
{
    if (rate > 127) {
        rate = 127;
    }
    if (rate < 0) {
        rate = 0;
    }
    Rate = static_cast<int16_t>(rate * 256);
}

bool FacingClass::Set_Target(DirStruct dir)
{
    if (dir == Target) {
        return false;
    }
    Start = Current();
    Target = dir;
    int32_t frames = 0;
    if (Rate > 0) {
        int32_t span = Start.Difference_To(Target);
        if (span < 0) {
            span = -span;
        }
        frames = span / Rate;
    }
    Timer.Start(frames);
    return true;
}

void FacingClass::Set_Immediate(DirStruct dir)
{
    Target = dir;
    Start = dir;
    Timer.Start(0);
}

DirStruct FacingClass::Current() const
{
    int32_t left = Timer.Remaining();
    if (left <= 0 || Timer.Duration <= 0) {
        return Target;
    }
    if (left > Timer.Duration) {
        left = Timer.Duration; // frame counter went back (a new game)
    }
    const int32_t span = Start.Difference_To(Target);
    // Remaining share of the turn.
    const int32_t back = static_cast<int32_t>(static_cast<int64_t>(span) * left / Timer.Duration);
    return DirStruct(Target.Raw - back);
}
