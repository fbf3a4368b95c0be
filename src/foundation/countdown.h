#pragma once
#include <cstdint>

#include "foundation/clock.h"

// The game frame counter: raised once per logic frame.  Every FrameCountdown
// counts it, so countdowns in game logic stay in step across players.
inline int32_t GameFrame = 0;

// Clock policies.  A countdown's clock is part of its type, so a frame count
// can never be compared with a tick count by mistake.
struct FrameClock {  // game frames (GameFrame)
    static int32_t Now() { return GameFrame; }
};
struct TickClock {  // 16-ms ticks (Get_Tick_Count)
    static int32_t Now() { return int32_t(Get_Tick_Count()); }
};
struct MsecClock {  // milliseconds (Get_Msec_Count)
    static int32_t Now() { return int32_t(Get_Msec_Count()); }
};

// A countdown of three 32-bit words, saved as they stand: the start stamp
// (-1 while not started), a spare word, and the duration, all in the units of
// Clock.  Remaining is the duration while not started, else the duration less
// the time since the start, never below 0.
template <class Clock>
class BasicCountdown {
public:
    // Not started, duration 0: remaining 0.
    BasicCountdown() = default;
    // Started now for the given duration.
    explicit BasicCountdown(int32_t duration) { Start(duration); }

    // (Re)starts from now.
    void Start(int32_t duration)
    {
        Started = Clock::Now();
        Duration = duration;
    }

    // Keeps the time left in Duration and stops counting.
    void Stop()
    {
        Duration = Remaining();
        Started = -1;
    }

    int32_t Remaining() const
    {
        if (Started == -1) return Duration;
        // Unsigned difference: the clocks wrap.
        int32_t elapsed = int32_t(uint32_t(Clock::Now()) - uint32_t(Started));
        int64_t left = int64_t(Duration) - elapsed;
        return left > 0 ? int32_t(left) : 0;
    }

    bool Expired() const { return Remaining() == 0; }

    int32_t Started = -1;
    int32_t Reserved = 0;
    int32_t Duration = 0;
};

using FrameCountdown = BasicCountdown<FrameClock>;  // game frames
using TickCountdown = BasicCountdown<TickClock>;    // 16-ms ticks
using MsecCountdown = BasicCountdown<MsecClock>;    // milliseconds

static_assert(sizeof(FrameCountdown) == 12);
static_assert(sizeof(TickCountdown) == 12);
static_assert(sizeof(MsecCountdown) == 12);

// Time left on a countdown, in its own clock's units.
template <class Clock>
int32_t Countdown_Remaining(const BasicCountdown<Clock>& countdown)
{
    return countdown.Remaining();
}
