#pragma once
#include <cstdint>

// A row of the mouse control table, the cursors the interface asks for.
enum MouseType : int32_t {
    MOUSE_NORMAL = 0,
};
