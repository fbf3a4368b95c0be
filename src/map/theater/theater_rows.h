#pragma once
#include <vector>

#include "map/map_rows.h"

// The tile lighting (map/theater/light_source.cpp): Recalc_Lighting of the
// tile types; every tile light converter deleted and every cell's dropped.
void Recalc_Tile_Lighting();
void Drop_Tile_Light_Converts();

// Steps of the theater's tiles that the tile lighting carries out. While an
// entry is null its step is skipped: the tile light converters stay as they
// are.
struct TheaterStepRows {
    // Init_Theater, after the palette: the tile light converters rebuilt and
    // every cell's converter dropped.
    void (*Recalc_Lighting)() = Recalc_Tile_Lighting;
    // A tile type's load, first: every tile light converter deleted and its
    // slot emptied (the lighting rebuilds them after the load).
    void (*Drop_Tile_Light_Converts)() = ::Drop_Tile_Light_Converts;
};
extern TheaterStepRows TheaterRows;

// An entry still null and the work that fills it.
std::vector<MapRowOwner> Theater_Missing_Rows();
