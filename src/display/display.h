#pragma once
#include "map/map.h"

// The map view layer of the screen: object layers, placement cursor, mouse
// modes and the map's mouse actions.
class DisplayClass : public MapClass {
};
