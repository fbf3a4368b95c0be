/*
 * Extends the 32-bit millisecond counter to a 64-bit clock and keeps interval statistics for
 * periodic work. The clock is lock-free: callers share one atomic pair and advance it by compare
 * and exchange. A timing record is initialised, given its period and then any other limits; its
 * owner asks whether it is due and reports each run, and the formatter prints the figures.
 */
#include "audio/audio_timing.h"

#include <atomic>
#include <cstdio>

#include "foundation/clock.h"

namespace {

std::atomic<bool> ClockStarted{false};
// High word: the wraps of the millisecond clock (from 1); low word: its last
// reading.
std::atomic<uint64_t> ClockPair{0};

constexpr char SPINNER[] = "|/-\\";

}  // namespace

void Audio_Clock_Init()
{
    // Stored before the flag, so a thread that sees the clock started also sees a valid pair.
    // Wraps count from 1, so a started clock never reads 0.
    ClockPair.store((uint64_t{1} << 32) | Get_Msec_Count());
    ClockStarted.store(true);
}

uint64_t Audio_Clock()
{
    if (!ClockStarted.load()) {
        return 0;
    }
    uint64_t last = ClockPair.load();
    for (;;) {
        // Read after the pair, so that a reading older than the stored one
        // cannot pass for a wrap.
        const uint32_t msec = Get_Msec_Count();
        uint64_t high = last >> 32;
        // A smaller reading means a wrap: FFFFFFF0 followed by 10 (hex) raises the high word. One
        // wrap of about 49.7 days is noticed only if the clock is read before the counter passes
        // its old value again.
        if (msec < uint32_t(last)) {
            ++high;
        }
        const uint64_t pair = (high << 32) | msec;
        // A failed exchange reloads last, and the counter is then read afresh.
        if (pair == last || ClockPair.compare_exchange_weak(last, pair)) {
            return pair;
        }
    }
}

void AudioTiming_Init(AudioTiming* timing)
{
    // The reset limit survives, so the record must already hold a defined value here.
    const uint64_t reset_limit = timing->ResetLimit;
    *timing = AudioTiming{};
    timing->ResetLimit = reset_limit;
    timing->ReportInterval = 5000;
}

void AudioTiming_Set_Period(AudioTiming* timing, uint64_t period)
{
    timing->Period = period;
    timing->LateLimit = period;
    timing->ResetLimit = period / 10;
}

void AudioTiming_Set_Late_Limit(AudioTiming* timing, uint64_t limit)
{
    timing->LateLimit = limit;
}

void AudioTiming_Set_Reset_Limit(AudioTiming* timing, uint64_t limit)
{
    timing->ResetLimit = limit;
}

bool AudioTiming_Is_Due(const AudioTiming* timing, uint64_t now)
{
    // Unsigned, so now must not be older than the last update. A fresh record has LastUpdate 0 and
    // is due at once on a started clock.
    return now - timing->LastUpdate >= timing->Period;
}

void AudioTiming_Update(AudioTiming* timing, uint64_t now)
{
    const uint64_t interval = now - timing->LastUpdate;
    timing->LastInterval = interval;
    ++timing->UpdateCount;
    // A peak above the limit lasts one update: with a limit of 165, 200 is dropped when 34
    // arrives, while a peak of 40 stays until a larger one.
    if (timing->RecentMax > timing->ResetLimit) {
        timing->RecentMax = 0;
    }
    if (interval > timing->RecentMax) {
        timing->RecentMax = interval;
    }
    if (interval > timing->LateLimit) {
        ++timing->LateCount;
    }
    if (interval > timing->Max) {
        timing->Max = interval;
    }
    timing->LastUpdate = now;
}

void AudioTiming_Format(AudioTiming* timing, char* text, size_t size)
{
    // The spinner turns only if updates came since the last report, so a still one shows stalled
    // work.
    if (timing->UpdateCount != timing->ReportedCount) {
        if (++timing->Spinner >= sizeof(SPINNER) - 1) {
            timing->Spinner = 0;
        }
        timing->ReportedCount = timing->UpdateCount;
    }
    const uint64_t now = Audio_Clock();
    if (now > timing->ReportStamp + timing->ReportInterval) {
        // The maximum starts again from the period once the report interval has passed, before
        // this report is printed.
        timing->Max = timing->Period;
        timing->ReportStamp = now;
    }
    std::snprintf(text, size, "%05dms (%04d,%04d,%04d,~%2d) %c \n", int32_t(timing->Period),
                  int32_t(timing->LastInterval), int32_t(timing->Max), int32_t(timing->RecentMax),
                  int32_t(timing->LateCount), SPINNER[timing->Spinner % (sizeof(SPINNER) - 1)]);
}
