#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "map/theater/tile_sets.h"

// The animation of one tile of a set: Tile is its 1-based number.
struct TheaterTileAnim {
    int32_t Tile = 1;
    TileAnimSection Keys;
};

// One tile set to be written as "TileSet%04d"; its tile animations go to
// the section named by its SetName.
struct TheaterSetImage {
    TileSetSection Section;
    std::vector<TheaterTileAnim> Anims;
};

// A set of `tiles` tiles named `set_name` whose files' names start with
// `file_name`, the other keys at their defaults (texts cut to fit).
TheaterSetImage Theater_Set(const char* set_name, const char* file_name, int32_t tiles);

// A theater INI to be written: the [General] keys (set keys with a set
// number, bridge keys with their raw number), then the sets in order.
struct TheaterImage {
    std::vector<std::pair<std::string, int32_t>> General;
    std::vector<TheaterSetImage> Sets;
};

// Writes the theater INI text that Init_Theater reads: [General], then every
// set's section with all its keys ("ShadowTiles" only for a shadow caster),
// then the animation sections. False (out empty, `error` saying why) for a
// [General] key that is none of the theater's, more than 255 sets, a set
// with a negative tile count, or an animation of a tile outside its set.
bool Build_Theater_INI(const TheaterImage& theater, std::string& out, std::string* error = nullptr);
