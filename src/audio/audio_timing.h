#pragma once
#include <cstddef>
#include <cstdint>

// The audio clock: the program's millisecond clock widened to 64 bits. The
// high word starts at 1 and rises whenever the millisecond clock comes back
// lower than the last reading. The pair is one atomic word, so any thread
// may read the clock. 0 until Audio_Clock_Init.
void Audio_Clock_Init();
uint64_t Audio_Clock();

// How regularly a periodic job runs: intervals between its updates, the
// largest of them, and how many came late.
struct AudioTiming {
    uint64_t Period;
    uint64_t LateLimit;
    uint64_t LastInterval;
    // Largest interval since it last passed the reset limit.
    uint64_t RecentMax;
    uint64_t ResetLimit;
    uint64_t LastUpdate;
    uint64_t Max;
    uint64_t ReportStamp;
    uint64_t ReportInterval;
    uint32_t UpdateCount;
    uint32_t LateCount;
    uint32_t ReportedCount;
    uint32_t Spinner;
};

// Clears every field but the reset limit; a report every 5000 ms.
void AudioTiming_Init(AudioTiming* timing);
// Period and late limit p; reset limit p / 10.
void AudioTiming_Set_Period(AudioTiming* timing, uint64_t period);
void AudioTiming_Set_Late_Limit(AudioTiming* timing, uint64_t limit);
void AudioTiming_Set_Reset_Limit(AudioTiming* timing, uint64_t limit);
// A period or more has passed since the last update.
bool AudioTiming_Is_Due(const AudioTiming* timing, uint64_t now);
void AudioTiming_Update(AudioTiming* timing, uint64_t now);
// The report line, "00033ms (0034,0040,0036,~ 0) | \n": period, last
// interval, maximum, recent maximum, late count, and a spinner that turns
// once for each report that follows new updates. The maximum falls back to
// the period once per report interval.
void AudioTiming_Format(AudioTiming* timing, char* text, size_t size);
