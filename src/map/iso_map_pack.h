#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "objects/core/forward.h"

// The packed terrain of a scenario: for each cell its tile, sub-tile, height
// level and (version 5) its third pack byte, in INI sections "IsoMapPack"
// ("IsoMapPack", "IsoMapPack2" ... "IsoMapPack5") of Base64 lines. The map's
// readers are MapClass::Read_IsoMapPack to Read_IsoMapPack5; only version 5
// is written.
//
// Version 1: LCW blocks of three planes over a 128 x 128 grid (X fastest):
// 16384 uint16 tiles, 16384 sub-tiles, 16384 levels. Versions 2 to 5:
// records of cell X, cell Y (int16), tile (int32), sub-tile, level and, in
// version 5, the pack byte, ended by the cell (0, 0); version 2 adds 100
// more end marks. Version 2 is LCW-blocked, 3 plain, 4 and 5 LZO-blocked,
// all blocks of ISO_PACK_BLOCK bytes.
//
// Tile numbers: a theater whose tile sets grew ("TileInserts") numbers its
// tiles past each insert higher than maps made before it did. A section
// holding the entry ISO_PACK_CURRENT_TILES=yes beside its numbered lines
// holds current numbers, read as they are; one without it holds old
// numbers, which pass through IsometricTileTypeClass::Remap_Old_Index.
// Store_IsoMapPack5 writes the entry; readers of the lines alone skip it.

// One cell as the version-5 encoder takes it: no game state involved.
struct IsoMapPackRecord {
    Cell Position;
    int32_t Tile = 0xFFFF;
    uint8_t SubTile = 0;
    int8_t Level = 0;
    uint8_t Extra = 0;
};

inline constexpr int32_t ISO_PACK_BLOCK = 0x2000;
inline constexpr int32_t ISO_PACK_VERSIONS = 5;
// Section names by version - 1.
extern const char* const IsoMapPackSections[ISO_PACK_VERSIONS];
// The entry that marks a section's tile numbers as current.
inline constexpr const char* ISO_PACK_CURRENT_TILES = "CurrentTiles";

// Record and end-mark sizes of versions 2 to 5.
inline constexpr int32_t ISO_PACK_RECORD = 10;
inline constexpr int32_t ISO_PACK5_RECORD = 11;
inline constexpr int32_t ISO_PACK_END_MARK = 4;
// Version 1's grid side.
inline constexpr int32_t ISO_PACK1_SIDE = 128;

// The most bytes that a version-5 section of `count` records can take,
// block headers and the codec's worst case included.
int32_t IsoMapPack5_Worst_Case(int32_t count);

// Puts the records and the end mark through an LZO block pipe chained to
// `pipe`, then flushes it. Answers the bytes put into the first pipe, or -1
// when the chain refused any of them or the coder failed.
int32_t Write_IsoMapPack5_Records(const IsoMapPackRecord* records, int32_t count, Pipe& pipe);

// The version-5 bytes of the records, in a buffer of their worst case;
// false (out emptied) when the coder fails.
bool Encode_IsoMapPack5(const IsoMapPackRecord* records, int32_t count, std::vector<uint8_t>& out);

// Removes every "IsoMapPack" section from the INI and stores the records,
// whose tiles are current numbers, as "IsoMapPack5" with its mark (no
// records but the end mark still make a section). False when encoding or
// any put fails.
bool Store_IsoMapPack5(INIClass& ini, const IsoMapPackRecord* records, int32_t count);

// The map's cells that a section keeps, in the cell vector's order: inside
// the diamond, not (0, 0), and not clear ground at level 0 or below.
std::vector<IsoMapPackRecord> IsoMapPack_Records(const MapClass& map);

// The reader of a version (1 to 5) on the straw; false for another number.
bool Read_IsoMapPack_Version(MapClass& map, int32_t version, Straw& straw, bool current_tiles = false);

// Decodes the section's Base64 lines into a buffer sized from their text
// and applies it to the map through the version's reader, with current
// tile numbers when the section is marked so. Answers 1 when
// it was applied, 0 when the section is absent or empty, -1 when its data
// were refused (the block or the records were cut): the cells it reached
// keep what it gave them.
int32_t Read_IsoMapPack_Section(MapClass& map, const INIClass& ini, int32_t version);
