#pragma once
#include <cstdint>

// Stopwatch of 16-ms ticks (Get_Tick_Count).  Three 32-bit words, saved as
// they stand: the start tick (-1 while stopped), a spare word, and the ticks
// gathered by earlier runs.
class TickTimer {
public:
    TickTimer() = default;

    // Starts counting from now; nothing while already running.
    void Start();
    // Adds the current run to Accumulated and stops; nothing while stopped.
    void Stop();
    bool Is_Running() const { return Started != -1; }
    // Accumulated ticks plus, while running, the ticks of the current run.
    int32_t Value() const;

    int32_t Started = -1;
    int32_t Reserved = 0;
    int32_t Accumulated = 0;
};

static_assert(sizeof(TickTimer) == 12);

// The program's running stopwatch, started at program start: the time base of
// packet stamps, lobby timers and message expiry (ticks).
extern TickTimer TickCount;

// Busy-waits until the given number of ticks has passed.
void Delay_Ticks(int32_t ticks);
