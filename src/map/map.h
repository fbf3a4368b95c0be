#pragma once
#include "display/gscreen.h"
#include "foundation/rect.h"

// The cell grid and the map rectangles: the screen layer that holds the map.
class MapClass : public GScreenClass {
public:
    // The diamond: X and Y are 0, Width and Height its size in cells.
    TRect<int32_t> MapRect;
    // The playable area: X and Width count map-rectangle columns, Y and
    // Height pairs of rows.
    TRect<int32_t> LocalRect;
};
