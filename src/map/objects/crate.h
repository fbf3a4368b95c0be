#pragma once
#include "foundation/coordinate.h"
#include "foundation/countdown.h"

// One of the map's crate records: a crate lying on a cell and its life.
class CrateClass {
public:
    // Puts a crate on the cell (after taking away the one the record held)
    // and starts its life: a draw between CrateRegen x 450 and x 1800
    // frames. False when the cell took no crate.
    bool Put_Crate(const Cell& cell);
    // Takes the record's crate off its cell and frees the record; false for
    // a free record.
    bool Remove_It();

    // A wood crate (a water crate on water) on a cell of the local area
    // without an overlay, placed with the full checks even while a
    // scenario is set up. True only when the cell then holds a crate.
    static bool Put_Crate_Overlay(const Cell& cell);
    // Takes the overlay off a cell of the map when it is one of the three
    // crates the rules name.
    static bool Remove_Crate_Overlay(const Cell& cell);

    // Stopped, it keeps the time left in its duration.
    FrameCountdown Timer;
    // (0, 0): the record is free.
    Cell Location;
};
