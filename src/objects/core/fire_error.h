#pragma once
#include <cstdint>

// Why a techno may or may not fire at a target now.
enum FireError : int32_t {
    FIRE_OK = 0,
    FIRE_AMMO = 1,      // no ammunition
    FIRE_FACING = 2,    // must turn to the target first
    FIRE_REARM = 3,     // must wait
    FIRE_ROTATING = 4,  // the turret is still turning
    FIRE_ILLEGAL = 5,   // may never fire at this target
    FIRE_CANT = 6,      // cannot fire now for a reason outside the target
    FIRE_MOVING = 7,    // cannot fire on the move
    FIRE_RANGE = 8,     // out of range
    FIRE_CLOAKED = 9,   // must decloak first
    FIRE_BUSY = 10,     // its spawns are under control
    FIRE_DEPLOY = 11,   // must deploy to fire and cannot deploy here
};
