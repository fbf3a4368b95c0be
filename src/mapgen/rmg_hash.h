#pragma once
#include <cstdint>

// A checksum of what a generated map holds: every cell's position, tile (0
// and the clear tile count alike), sub-tile, level, slope, overlay and
// overlay data in map walk order; the waypoints; the terrain objects and
// buildings in list order (type, cell, owner's country); the local
// rectangle and the scenario's lighting. Two generations of one seed give
// one value; nothing in it depends on addresses or time.
int32_t RMG_Map_Hash();
