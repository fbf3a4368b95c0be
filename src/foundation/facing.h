#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/dir_struct.h"

// A direction that turns toward a target at a fixed rate, one step per game
// frame.  The turn is kept as start, target and a frame countdown; the
// present direction is interpolated from them, so no per-frame update is
// needed.  A rate of 0 takes every new target at once.
class FacingClass {
public:
    FacingClass() : FacingClass(0) {}
    // Rate in 256ths of a turn per frame, 0..127 (larger values become 127).
    explicit FacingClass(int rate);

    // Starts turning from the present direction toward `dir`.  False (and no
    // change) when `dir` already is the target.
    bool Set_Target(DirStruct dir);
    // Faces `dir` at once; any turn in progress ends.
    void Set_Immediate(DirStruct dir);
    void Set_Turn_Rate(int rate);

    DirStruct Current() const;
    DirStruct Desired() const { return Target; }
    // Target minus the present direction (16 bits; read as signed for the
    // turn's sense).
    DirStruct Difference() const { return Target - Current(); }

    bool Is_Turning() const { return Timer.Remaining() > 0; }
    bool Is_Turning_Positive() const { return Is_Turning() && Current().Difference_To(Target) > 0; }
    bool Is_Turning_Negative() const { return Is_Turning() && Current().Difference_To(Target) < 0; }

    // Saved as they stand.
    DirStruct Target;
    DirStruct Start;
    FrameCountdown Timer;
    int16_t Rate = 0; // direction units per frame: turn rate * 256
};
