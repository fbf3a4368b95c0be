#pragma once
#include "foundation/coordinate.h"
#include "foundation/countdown.h"

// One of the map's crate records: a crate lying on a cell and its life.
class CrateClass {
public:
    // Stopped, it keeps the time left in its duration.
    FrameCountdown Timer;
    // (0, 0): the record is free.
    Cell Location;
};
