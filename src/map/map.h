#pragma once
#include "display/gscreen.h"

// The cell grid and the map rectangles: the screen layer that holds the map.
class MapClass : public GScreenClass {
};
