#pragma once
#include <cstdint>

// An object's verdict on entering a cell. Between free and never lie the
// obstacles that the path finder weighs, each at its own cost.
enum MoveType : int32_t {
    MOVE_OK = 0,
    MOVE_CLOAKED_ENEMY = 1,
    MOVE_MOVING_FRIEND = 2,
    MOVE_CLOSED_GATE = 3,
    MOVE_ALLIED_WALL = 4,
    MOVE_DESTROYABLE = 5,
    MOVE_STANDING_FRIEND = 6,
    MOVE_NO = 7,
    MOVE_COUNT = 8,
};
