#pragma once
#include <cstdint>

// A row of the mouse control table (display/mouse_table.h), the cursors the
// interface asks for.
enum MouseType : int32_t {
    MOUSE_NORMAL = 0,
    // Edge scrolling, north and clockwise.
    MOUSE_N,
    MOUSE_NE,
    MOUSE_E,
    MOUSE_SE,
    MOUSE_S,
    MOUSE_SW,
    MOUSE_W,
    MOUSE_NW,
    // The same edges where the view cannot scroll further.
    MOUSE_NO_N,
    MOUSE_NO_NE,
    MOUSE_NO_E,
    MOUSE_NO_SE,
    MOUSE_NO_S,
    MOUSE_NO_SW,
    MOUSE_NO_W,
    MOUSE_NO_NW,
    MOUSE_SELECT,  // 17
    MOUSE_MOVE,
    MOUSE_NO_MOVE,
    MOUSE_ATTACK_IN_RANGE,
    MOUSE_ATTACK,
    MOUSE_GUARD_AREA,
    MOUSE_ROW_23,
    MOUSE_ROW_24,
    MOUSE_ENTER,  // 25
    MOUSE_NO_ENTER,
    MOUSE_SELF,
    MOUSE_NO_DEPLOY,
    MOUSE_ROW_29,
    MOUSE_SELL,  // 30
    MOUSE_SELL_UNIT,
    MOUSE_NO_SELL,
    MOUSE_GREPAIR,
    MOUSE_EATEN,
    MOUSE_NO_REPAIR,  // 35
    MOUSE_ROW_36,
    MOUSE_ROW_37,
    MOUSE_TAVO_BOMB,
    MOUSE_ROW_39,
    MOUSE_ROW_40,  // 40
    MOUSE_ROW_41,
    MOUSE_ROW_42,
    MOUSE_ROW_43,
    MOUSE_ROW_44,
    MOUSE_ROW_45,  // 45
    MOUSE_ROW_46,
    MOUSE_PARA_DROP,
    MOUSE_ROW_48,
    MOUSE_ROW_49,
    MOUSE_LIGHTNING_STORM,  // 50
    MOUSE_ROW_51,
    MOUSE_SABOTAGE,
    MOUSE_NUKE,
    MOUSE_ROW_54,
    MOUSE_ROW_55,  // 55
    MOUSE_ROW_56,
    MOUSE_IRON_CURTAIN,
    MOUSE_CHRONO,
    MOUSE_DISARM_BOMB,
    // The waypoint actions; its frame is also the waypoint flag.
    MOUSE_WAYPOINT,  // 60
    // Drag scrolling: free, then blocked north, north and east, ... west
    // and north.
    MOUSE_DRAG_FREE,
    MOUSE_DRAG_N,
    MOUSE_DRAG_NE,
    MOUSE_DRAG_E,
    MOUSE_DRAG_SE,  // 65
    MOUSE_DRAG_S,
    MOUSE_DRAG_SW,
    MOUSE_DRAG_W,
    MOUSE_DRAG_NW,
    MOUSE_ROW_70,  // 70
    MOUSE_ATTACK_MOVE,
    MOUSE_ROW_72,
    MOUSE_ROW_73,
    MOUSE_ROW_74,
    MOUSE_ROW_75,  // 75
    MOUSE_ROW_76,
    MOUSE_ROW_77,
    MOUSE_PLACE_BEACON,
    MOUSE_COUNT  // 79
};
