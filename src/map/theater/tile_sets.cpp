/*
 * Defines the theater's tile globals and the tables that tie INI key names to them, and fetches
 * and frees theater files. The theater reader walks the tables through the four span functions, so
 * a key of an existing kind is added as a table row and not as reading code. Fetch_Theater_File
 * and Free_Theater_File belong together: the allocated flag from the first must be handed to the
 * second.
 */
#include "map/theater/tile_sets.h"

#include "io/file/bare_name.h"
#include "io/file/game_file.h"

// Entry s is the first tile of set s. The extra entry is for the end of the last set, so the size
// of set s is entry s + 1 less entry s.
int32_t TileSetStart[MAX_TILE_SETS + 1];
int32_t TileSetCount = 0;

// From here to DestroyableCliffs, a global named in SetKeys holds the index of its set's first
// tile after a theater is read, or its default when no set matches.
int32_t RampBase = -1, RampSmooth = -1, MMRampBase = -1;
int32_t ClearTile = -1, RoughTile = -1, SandTile = -1, GreenTile = -1, PaveTile = -1, MiscPaveTile = -1;
int32_t ClearToRoughLat = -1, ClearToSandLat = -1, ClearToGreenLat = -1, ClearToPaveLat = -1;
int32_t HeightBase = -1, BlackTile = -1;
int32_t BridgeSet = -1, WoodBridgeSet = -1, WaterBridge = -1;
int32_t CliffSet = -1, ShorePieces = -1, WaterSet = -1, WaterCliffs = -1, WaterCaves = -1, Rocks = -1;
int32_t SlopeSetPieces = -1, SlopeSetPieces2 = -1, MonorailSlopes = -1, CliffRamps = -1;
int32_t Tunnels = -1, TrackTunnels = -1, DirtTunnels = -1, DirtTrackTunnels = -1;
int32_t WaterfallEast = -1, WaterfallWest = -1, WaterfallNorth = -1, WaterfallSouth = -1;
int32_t PavedRoads = -1, PavedRoadEnds = -1, PavedRoadSlopes = -1, Medians = -1, RoughGround = -1;
int32_t DirtRoadJunction = -1, DirtRoadCurve = -1, DirtRoadStraight = -1, DirtRoadSlopes = -1;
// The same default stands in the SetKeys row, from which Read_Sets restores it; change both
// together.
int32_t DestroyableCliffs = -2;

int32_t BridgeTopLeft1 = -1, BridgeTopLeft2 = -1, BridgeBottomRight1 = -1, BridgeBottomRight2 = -1,
        BridgeTopRight1 = -1, BridgeTopRight2 = -1, BridgeBottomLeft1 = -1, BridgeBottomLeft2 = -1,
        BridgeMiddle1 = -1, BridgeMiddle2 = -1;

// First tile indexes of the shadow caster sets, in the order they are read. Init_Theater zeroes
// them for each theater.
int32_t ShadowCasterSets[SHADOW_CASTER_SETS] = {};

PaletteClass IsoPalette;
// Filled and deleted by the holders in theater_tiles.cpp; other code only borrows these pointers.
ShapeFile* CliffShadowShape = nullptr;
ShapeFile* RampDepthShapes[RAMP_DEPTH_SHAPES] = {};

namespace {

// The global's name is also the INI key, so renaming a global changes the key that is read.
#define SET_KEY(name) TheaterSetKey{#name, &name, -1}

constexpr TheaterSetKey SetKeys[] = {
    SET_KEY(RampBase),         SET_KEY(RampSmooth),       SET_KEY(MMRampBase),
    SET_KEY(ClearTile),        SET_KEY(RoughTile),        SET_KEY(SandTile),
    SET_KEY(GreenTile),        SET_KEY(PaveTile),         SET_KEY(MiscPaveTile),
    SET_KEY(ClearToRoughLat),  SET_KEY(ClearToSandLat),   SET_KEY(ClearToGreenLat),
    SET_KEY(ClearToPaveLat),   SET_KEY(HeightBase),       SET_KEY(BlackTile),
    SET_KEY(BridgeSet),        SET_KEY(WoodBridgeSet),    SET_KEY(CliffSet),
    SET_KEY(ShorePieces),      SET_KEY(WaterSet),         SET_KEY(SlopeSetPieces),
    SET_KEY(SlopeSetPieces2),  SET_KEY(MonorailSlopes),   SET_KEY(Tunnels),
    SET_KEY(TrackTunnels),     SET_KEY(DirtTunnels),      SET_KEY(DirtTrackTunnels),
    SET_KEY(WaterfallEast),    SET_KEY(WaterfallWest),    SET_KEY(WaterfallNorth),
    SET_KEY(WaterfallSouth),   SET_KEY(CliffRamps),       SET_KEY(PavedRoads),
    SET_KEY(PavedRoadEnds),    SET_KEY(Medians),          SET_KEY(RoughGround),
    SET_KEY(DirtRoadJunction), SET_KEY(DirtRoadCurve),    SET_KEY(DirtRoadStraight),
    TheaterSetKey{"DestroyableCliffs", &DestroyableCliffs, -2},
    SET_KEY(WaterCaves),       SET_KEY(WaterCliffs),      SET_KEY(PavedRoadSlopes),
    SET_KEY(DirtRoadSlopes),   SET_KEY(Rocks),            SET_KEY(WaterBridge),
};
// A row added or lost stops the build until this count is changed too.
static_assert(std::size(SetKeys) == 46);

constexpr TheaterSetKey BridgeKeys[] = {
    SET_KEY(BridgeTopLeft1),    SET_KEY(BridgeTopLeft2),  SET_KEY(BridgeBottomRight1), SET_KEY(BridgeBottomRight2),
    SET_KEY(BridgeTopRight1),   SET_KEY(BridgeTopRight2), SET_KEY(BridgeBottomLeft1),  SET_KEY(BridgeBottomLeft2),
    SET_KEY(BridgeMiddle1),     SET_KEY(BridgeMiddle2),
};

#undef SET_KEY

using S = TileSetSection;

// Each row sets one of the three member pointers, and Read_Set_Section tests Integer, then Flag,
// then takes Text. ShadowCaster must stay ahead of ShadowTiles, which is read only when the flag
// is set.
constexpr TileSetSectionKey SectionKeys[] = {
    {"TilesInSet", &S::TilesInSet},
    {"LastTilesInSet", &S::LastTilesInSet},
    {"SetName", nullptr, nullptr, &S::SetName},
    {"FileName", nullptr, nullptr, &S::FileName},
    {"MarbleMadness", &S::MarbleMadness},
    {"NonMarbleMadness", &S::NonMarbleMadness},
    {"Morphable", nullptr, &S::Morphable},
    {"AllowToPlace", nullptr, &S::AllowToPlace},
    {"AllowBurrowing", nullptr, &S::AllowBurrowing},
    {"AllowXelorite", nullptr, &S::AllowXelorite},
    {"RequiredForRMG", nullptr, &S::RequiredForRMG},
    {"ToSnowTheater", &S::ToSnowTheater},
    {"ToTemperateTheater", &S::ToTemperateTheater},
    {"ShadowCaster", nullptr, &S::ShadowCaster},
    {"ShadowTiles", &S::ShadowTiles},
};

// The name row must stay first: Read_Tile_Anim takes it by position, and it has no integer field.
constexpr TileAnimKey AnimKeys[] = {
    {"Tile%02dAnim", nullptr},
    {"Tile%02dXOffset", &TileAnimSection::XOffset},
    {"Tile%02dYOffset", &TileAnimSection::YOffset},
    {"Tile%02dAttachesTo", &TileAnimSection::AttachesTo},
    {"Tile%02dZAdjust", &TileAnimSection::ZAdjust},
};

}  // namespace

std::span<const TheaterSetKey> Theater_Set_Keys()
{
    return SetKeys;
}

std::span<const TheaterSetKey> Theater_Bridge_Keys()
{
    return BridgeKeys;
}

std::span<const TileSetSectionKey> Tile_Set_Section_Keys()
{
    return SectionKeys;
}

std::span<const TileAnimKey> Tile_Anim_Keys()
{
    return AnimKeys;
}

bool Fetch_Theater_File(const char* name, const void*& data, int32_t& size, bool& allocated)
{
    data = nullptr;
    size = 0;
    allocated = false;
    if (!Is_Bare_File_Name(name, THEATER_FILE_NAME_LENGTH)) {
        return false;
    }
    GameFileClass file(name);
    // An empty file counts as missing.
    if (!file.Is_Available() || file.Size() <= 0) {
        return false;
    }
    // size can be set even when the load then fails, so callers go by the result.
    size = file.Size();
    data = Load_File_Data(name, allocated);
    return data != nullptr;
}

void Free_Theater_File(const void* data, bool allocated)
{
    // Bytes that were not allocated for the caller are left alone. Others must come from new[] of
    // uint8_t, as the copy in HeldShape does.
    if (allocated) {
        delete[] static_cast<const uint8_t*>(data);
    }
}
