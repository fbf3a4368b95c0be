#pragma once
#include <cstdint>
#include <span>

#include "graphics/color/palette.h"
#include "objects/core/forward.h"

// The theater's tile catalogue numbers, rebuilt by every
// IsometricTileTypeClass::Init_Theater.
//
// A tile index is a position in IsoTileTypes; the tiles of all sets count in
// set order. TileSetStart[S] is the first tile index of set S; the entry
// after the last set holds the total number of tiles, so at most
// MAX_TILE_SETS sets are made.
inline constexpr int32_t MAX_TILE_SETS = 255;
inline constexpr int32_t SHADOW_CASTER_SETS = 5;
// "MarbleMadness" and "NonMarbleMadness" when there is no other set.
inline constexpr int32_t NO_TILE_SET = 65535;

extern int32_t TileSetStart[MAX_TILE_SETS + 1];
extern int32_t TileSetCount;

// The set values: one per [General] key that names a set, each the first
// tile index of that set, -1 when the key is missing or names no set
// (-2 for DestroyableCliffs).
extern int32_t RampBase, RampSmooth, MMRampBase;
extern int32_t ClearTile, RoughTile, SandTile, GreenTile, PaveTile, MiscPaveTile;
extern int32_t ClearToRoughLat, ClearToSandLat, ClearToGreenLat, ClearToPaveLat;
extern int32_t HeightBase, BlackTile;
extern int32_t BridgeSet, WoodBridgeSet, WaterBridge;
extern int32_t CliffSet, ShorePieces, WaterSet, WaterCliffs, WaterCaves, Rocks;
extern int32_t SlopeSetPieces, SlopeSetPieces2, MonorailSlopes, CliffRamps;
extern int32_t Tunnels, TrackTunnels, DirtTunnels, DirtTrackTunnels;
extern int32_t WaterfallEast, WaterfallWest, WaterfallNorth, WaterfallSouth;
extern int32_t PavedRoads, PavedRoadEnds, PavedRoadSlopes, Medians, RoughGround;
extern int32_t DirtRoadJunction, DirtRoadCurve, DirtRoadStraight, DirtRoadSlopes;
extern int32_t DestroyableCliffs;

// The bridge keys' numbers as written (1-based tiles of the bridge set).
extern int32_t BridgeTopLeft1, BridgeTopLeft2, BridgeBottomRight1, BridgeBottomRight2, BridgeTopRight1,
    BridgeTopRight2, BridgeBottomLeft1, BridgeBottomLeft2, BridgeMiddle1, BridgeMiddle2;

// The first tile index of each "ShadowCaster" set in set order; 0 where
// unused.
extern int32_t ShadowCasterSets[SHADOW_CASTER_SETS];

// The theater's tile palette (8 bits per component).
extern PaletteClass IsoPalette;
// "C_SHADOW.SHP", drawn under cliffs and slopes; null without one.
extern ShapeFile* CliffShadowShape;
// The depth shapes of ramp types 1 to 4 ("SLOP01Z" to "SLOP04Z" with the
// theater's extension), by ramp type - 1; null where the theater has none.
inline constexpr int32_t RAMP_DEPTH_SHAPES = 4;
extern ShapeFile* RampDepthShapes[RAMP_DEPTH_SHAPES];

// Theater files (tile files, the INI, the palette, the cliff shadows) are
// named by bare names of at most this many characters and looked for in the
// open archives and the data folder only.
inline constexpr int32_t THEATER_FILE_NAME_LENGTH = 13;
// A whole theater file: its bytes (an archive's, or a new block when
// `allocated`) and size; false for a missing or empty file or a name that is
// no bare name of at most THEATER_FILE_NAME_LENGTH characters.
bool Fetch_Theater_File(const char* name, const void*& data, int32_t& size, bool& allocated);
// Frees what Fetch_Theater_File allocated.
void Free_Theater_File(const void* data, bool allocated);

// True when tile lies in the `count` tiles of the set that starts at
// `start`; a missing set (start below 0) holds no tile.
constexpr bool In_Tile_Set(int32_t tile, int32_t start, int32_t count)
{
    return start >= 0 && tile >= start && tile - start < count;
}

// A [General] key of the theater INI and the global it fills.
struct TheaterSetKey {
    const char* Name;
    int32_t* Global;
    int32_t Default;
};
// The keys that name a set, in reading order.
std::span<const TheaterSetKey> Theater_Set_Keys();
// The bridge keys, in reading order.
std::span<const TheaterSetKey> Theater_Bridge_Keys();

// One "TileSet%04d" section of the theater INI, with the defaults of a key
// that is missing.
struct TileSetSection {
    static constexpr int32_t TEXT_SIZE = 64;

    int32_t TilesInSet = -1;
    int32_t LastTilesInSet = -1;
    char SetName[TEXT_SIZE] = "No Name";
    char FileName[TEXT_SIZE] = "TILE";
    int32_t MarbleMadness = NO_TILE_SET;
    int32_t NonMarbleMadness = NO_TILE_SET;
    bool Morphable = false;
    bool AllowToPlace = true;
    bool AllowBurrowing = true;
    bool AllowXelorite = false;
    bool RequiredForRMG = false;
    int32_t ToSnowTheater = -1;
    int32_t ToTemperateTheater = -1;
    bool ShadowCaster = false;
    // Read only for a shadow caster.
    int32_t ShadowTiles = 0;
};

// A key of the set section and its field (one of the three is set).
struct TileSetSectionKey {
    const char* Name;
    int32_t TileSetSection::*Integer = nullptr;
    bool TileSetSection::*Flag = nullptr;
    char (TileSetSection::*Text)[TileSetSection::TEXT_SIZE] = nullptr;
};
// The set section's keys in reading order; "TilesInSet" first (-1 ends
// the sets), "ShadowTiles" last.
std::span<const TileSetSectionKey> Tile_Set_Section_Keys();

// The animation keys of one tile, read from the section named by the set's
// "SetName"; the other four only when the animation names a type.
struct TileAnimSection {
    static constexpr int32_t ANIM_SIZE = 128;

    char Anim[ANIM_SIZE] = "";
    int32_t XOffset = 0;
    int32_t YOffset = 0;
    int32_t AttachesTo = -1;
    int32_t ZAdjust = 0;
};
// A per-tile key: its format (with the 1-based tile number, "%02d") and
// its field; the first row is the animation's name.
struct TileAnimKey {
    const char* Format;
    int32_t TileAnimSection::*Integer;
};
std::span<const TileAnimKey> Tile_Anim_Keys();
