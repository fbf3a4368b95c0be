#pragma once
#include <cstdint>

// A transition between two rest states (a door, a deploy ramp) that takes a
// given number of game frames and is advanced once per frame by Update.
// Position runs from 0 (idle, closed, undeployed) to Duration (done, open,
// deployed); Progress gives it as a fraction for drawing.
class TimedTransitionClass {
public:
    enum StateType : int32_t {
        IDLE = 0,     // at rest at the start
        FORWARD = 1,  // opening, deploying
        DONE = 2,     // at rest at the end
        REVERSE = 3,  // closing, undeploying
    };

    TimedTransitionClass() = default;

    // Runs toward the end over a full run of duration frames, from where the
    // transition stands; nothing when already there or on the way.
    void Start(double duration);
    // Runs back toward the start likewise.
    void Start_Reverse(double duration);
    // One frame's step of a running transition.
    void Update();

    bool Is_Idle() const { return State == IDLE; }
    bool Is_Done() const { return State == DONE; }
    bool Is_Running() const { return State == FORWARD || State == REVERSE; }
    // 0 at the start, 1 at the end.
    double Progress() const;

    StateType State = IDLE;
    double Duration = 0;  // frames for a full run
    double Position = 0;  // frames from the start, 0..Duration
};
