#pragma once
#include <chrono>
#include <cstdint>

// Time spent in a few costly steps of a frame, summed while Counting is set
// (benchmarks set it; a game never does, and then nothing reads the clock).
// Only ever read as a figure: nothing the game decides depends on it.
struct PhaseTimes {
    bool Counting = false;
    int64_t PathNs = 0;
    int64_t ThreatNs = 0;
    int64_t LogicNs = 0;

    void Reset()
    {
        PathNs = 0;
        ThreatNs = 0;
        LogicNs = 0;
    }
};
inline PhaseTimes Phases;

// Adds the time of its scope to one of Phases' sums. A scope entered again
// from inside itself (a nested search) counts once, at the outer one.
class PhaseTimer {
public:
    explicit PhaseTimer(int64_t PhaseTimes::*sum)
    {
        if (Phases.Counting && Depth(sum) == 0) {
            Sum = sum;
            Depth(sum) = 1;
            Start = std::chrono::steady_clock::now();
        }
    }
    ~PhaseTimer()
    {
        if (Sum != nullptr) {
            Phases.*Sum += std::chrono::nanoseconds(std::chrono::steady_clock::now() - Start).count();
            Depth(Sum) = 0;
        }
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    static int32_t& Depth(int64_t PhaseTimes::*sum)
    {
        static int32_t path = 0;
        static int32_t threat = 0;
        static int32_t logic = 0;
        return sum == &PhaseTimes::PathNs ? path : sum == &PhaseTimes::ThreatNs ? threat : logic;
    }

    int64_t PhaseTimes::*Sum = nullptr;
    std::chrono::steady_clock::time_point Start;
};
