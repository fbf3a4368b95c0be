#pragma once
#include <cstdint>

#include "foundation/countdown.h"

// The flash a techno shows when it is hit or targeted.
class FlasherClass {
public:
    // Frames of flashing still to show; bit 1 picks the bright frames.
    int32_t FlashCount = 0;
    // This frame draws highlighted.
    bool FlashPhase = false;

    // One frame of flashing: the count goes down and the phase alternates,
    // ending unlit. False when there was nothing left to show.
    bool Advance_Flash()
    {
        if (FlashCount <= 0) {
            return false;
        }
        --FlashCount;
        FlashPhase = (FlashCount & 1) != 0;
        return true;
    }
};

// A stepping animation counter: a stage advanced every few frames. When the
// timer has run out and StageRate is not 0, Stage moves by StageStep and the
// timer restarts with StageRate.
class StageClass {
public:
    StageClass() { StageTimer.Start(0); }

    void Advance_Stage()
    {
        if (StageTimer.Expired() && StageRate != 0) {
            Stage += StageStep;
            StageTimer.Start(StageRate);
        }
    }

    int32_t Stage = 0;
    FrameCountdown StageTimer;
    int32_t StageRate = 0;
    int32_t StageStep = 1;
};
