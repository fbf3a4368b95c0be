// The tile-set tests of cells and of the map, and the tile variant a cell
// shows.
#include <initializer_list>

#include "app/globals.h"
#include "foundation/random.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"

namespace {

// The tile counts each test takes a set to have.
constexpr int32_t WATER_TILES = 14;
constexpr int32_t SHORE_TILES = 42;
constexpr int32_t WATERFALL_TILES = 4;
constexpr int32_t CLIFF_TILES = 40;
constexpr int32_t CLIFF_RAMP_TILES = 20;
constexpr int32_t BRIDGE_TILES = 16;
constexpr int32_t TRANSITION_TILES = 16;

// A set's first tile, held by reference to its variable, and its length. The lists live only as
// long as the call they are written in, so no SetRange may be kept.
struct SetRange {
    const int32_t& Start;
    int32_t Count;
};

bool In_Any(int32_t tile, std::initializer_list<SetRange> sets)
{
    for (const SetRange& set : sets) {
        if (In_Tile_Set(tile, set.Start, set.Count)) {
            return true;
        }
    }
    return false;
}

// NOT_CLIFF is a final answer from a set that holds the tile, while NONE lets the caller go on to
// other sets.
enum class Verdict { NONE, CLIFF, NOT_CLIFF };

// A waterfall set: its two middle tiles are cliffs; its end tiles are not
// on the two sides given.
Verdict Waterfall(int32_t tile, int32_t side, int32_t start, int32_t open_a, int32_t open_b)
{
    if (!In_Tile_Set(tile, start, WATERFALL_TILES)) {
        return Verdict::NONE;
    }
    const int32_t piece = tile - start;
    if (piece == 1 || piece == 2) {
        return Verdict::CLIFF;
    }
    // With WaterfallEast (open sides 0 and 4), the last tile is no cliff on side 4 but is one on
    // side 1.
    return side == open_a || side == open_b ? Verdict::NOT_CLIFF : Verdict::CLIFF;
}

// The cliff and waterfall rules shared by cells and the map; NONE when no
// set holds the tile.
Verdict Cliff_Or_Waterfall(int32_t tile, int32_t side)
{
    if (In_Tile_Set(tile, CliffSet, CLIFF_TILES)) {
        return Verdict::CLIFF;
    }
    for (const Verdict verdict : {Waterfall(tile, side, WaterfallEast, 0, 4), Waterfall(tile, side, WaterfallWest, 1, 3),
                                  Waterfall(tile, side, WaterfallSouth, 0, 1),
                                  Waterfall(tile, side, WaterfallNorth, 2, 3)}) {
        if (verdict != Verdict::NONE) {
            return verdict;
        }
    }
    return In_Tile_Set(tile, CliffRamps, CLIFF_RAMP_TILES) ? Verdict::CLIFF : Verdict::NONE;
}

// The variation of tile variants: a fixed 4 x 4 table for tiles with up to
// four (SmallVariation), else an 8 x 8 grid drawn once with no value next to
// itself.
const int8_t* Variation_Grid()
{
    // Drawn at the first request for more than four variants and then shared by all cells for the
    // rest of the run.
    static int8_t grid[64];
    static bool built = false;
    if (!built) {
        constexpr int32_t neighbours[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
        // -1 marks entries not yet drawn; draws are 0 to 7, so such an entry never clashes.
        for (int8_t& value : grid) {
            value = -1;
        }
        for (int32_t i = 0; i < 64; ++i) {
            int32_t value = 0;
            // Eight neighbours can hold all eight values, so the tries are limited; after the 64th
            // the last draw stays, clash or not.
            for (int32_t attempt = 0; attempt < 64; ++attempt) {
                value = int32_t(GlobalRandom() & 7);
                bool clash = false;
                for (const auto& step : neighbours) {
                    // Adding 64 keeps the index from going negative: entry 0 with step (-1, -1)
                    // gives 55.
                    const int32_t at = (i + step[0] + 8 * step[1] + 64) % 64;
                    clash = clash || grid[at] == value;
                }
                if (!clash) {
                    break;
                }
            }
            grid[i] = int8_t(value);
        }
        built = true;
    }
    return grid;
}

}  // namespace

// Judged by the tile set alone, so LandType has no say and a tile outside the water set counts as
// ground.
bool CellClass::On_Ground() const
{
    return !Is_Water_Set_Tile();
}

bool CellClass::Is_Clear_Tile() const
{
    return IsoTileTypeIndex == 0 || IsoTileTypeIndex == CLEAR_TILE;
}

bool CellClass::Is_Water_Set_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, WaterSet, WATER_TILES);
}

bool CellClass::Is_Ramp_Tile() const
{
    return In_Any(IsoTileTypeIndex, {{RampBase, 20}, {RampSmooth, 12}});
}

// The sub-index serves as the side. A waterfall's NOT_CLIFF ends the test, and only a tile without
// a verdict is looked up in the caves, bridges and further cliff sets.
bool CellClass::Is_Cliff_Like() const
{
    switch (Cliff_Or_Waterfall(IsoTileTypeIndex, IsoTileSubIndex)) {
    case Verdict::CLIFF:
        return true;
    case Verdict::NOT_CLIFF:
        return false;
    case Verdict::NONE:
        break;
    }
    return In_Any(IsoTileTypeIndex, {{WaterCaves, 4},
                                     {BridgeSet, BRIDGE_TILES},
                                     {WoodBridgeSet, BRIDGE_TILES},
                                     {DestroyableCliffs, 2},
                                     {WaterCliffs, 28}});
}

bool CellClass::Is_Shore_Tile() const
{
    return MapClass::Is_Shore_Tile(IsoTileTypeIndex);
}

// Takes whole waterfall sets whatever the sub-index, so a tile can count as water here and as a
// cliff in Is_Cliff_Like.
bool CellClass::Is_Water_Or_Shore_Tile() const
{
    return In_Any(IsoTileTypeIndex, {{ShorePieces, SHORE_TILES},
                                     {WaterSet, WATER_TILES},
                                     {WaterfallEast, WATERFALL_TILES},
                                     {WaterfallWest, WATERFALL_TILES},
                                     {WaterfallSouth, WATERFALL_TILES},
                                     {WaterfallNorth, WATERFALL_TILES}});
}

bool CellClass::Is_Misc_Pave_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, MiscPaveTile, 14);
}

bool CellClass::Is_Pave_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, PaveTile, 16);
}

bool CellClass::Is_Dirt_Road_Tile() const
{
    return In_Any(IsoTileTypeIndex, {{DirtRoadJunction, 11}, {DirtRoadCurve, 24}, {DirtRoadStraight, 66}});
}

bool CellClass::Is_Paved_Road_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, PavedRoads, 15);
}

bool CellClass::Is_Paved_Road_End_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, PavedRoadEnds, 4);
}

bool CellClass::Is_Paved_Road_Slope_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, PavedRoadSlopes, 4);
}

bool CellClass::Is_Median_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, Medians, 14);
}

bool CellClass::Is_Bridge_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, BridgeSet, BRIDGE_TILES);
}

bool CellClass::Is_Wood_Bridge_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, WoodBridgeSet, BRIDGE_TILES);
}

bool CellClass::Is_Clear_To_Sand_Tile() const
{
    return In_Tile_Set(IsoTileTypeIndex, ClearToSandLat, TRANSITION_TILES);
}

bool CellClass::Is_Green_Tile() const
{
    return In_Any(IsoTileTypeIndex, {{GreenTile, 1}, {ClearToGreenLat, TRANSITION_TILES}});
}

bool CellClass::Is_Destroyable_Cliff() const
{
    return In_Tile_Set(IsoTileTypeIndex, DestroyableCliffs, 2);
}

int32_t CellClass::Tile_Variant(int32_t tile, int32_t count) const
{
    if (count <= 0) {
        return 0;
    }
    int32_t x = MapCoords.X;
    int32_t y = MapCoords.Y;
    // A sub-index above 0 is traced back to the tile's first cell, and the position is then
    // counted in tile sizes. In a 2 x 2 tile, cell (11, 21) with sub-index 3 gives x = (11 - 1) /
    // 2 = 5 and y = (21 - 1) / 2 = 10, and cell (10, 21) with sub-index 2 gives the same.
    if (IsoTileSubIndex != 0) {
        // The type is needed only for its size; without a usable one the answer is variant 0.
        if (tile < 0 || tile >= IsoTileTypes.Count() || IsoTileTypes[tile]->Get_Image() == nullptr) {
            return 0;
        }
        const IsometricTileTypeClass& type = *IsoTileTypes[tile];
        if (type.Width <= 0 || type.Height <= 0) {
            return 0;
        }
        x = (x - IsoTileSubIndex % type.Width) / type.Width;
        y = (y - IsoTileSubIndex / type.Width) / type.Height;
    }
    if (count <= 4) {
        // With x = 5 and y = 10 this reads entry 2 * 4 + 1 = 9, and the grid below would read
        // entry 2 * 8 + 5 = 21. `count` only picks the table and does not bound the value.
        return SmallVariation[(y & 3) * 4 + (x & 3)];
    }
    return Variation_Grid()[(y & 7) * 8 + (x & 7)];
}

bool MapClass::Is_Shore_Tile(int32_t tile)
{
    return In_Tile_Set(tile, ShorePieces, SHORE_TILES);
}

// Narrower than Is_Cliff_Like: a tile that gets no verdict is not looked up in the cave, bridge
// and further cliff sets, and counts as no cliff.
bool MapClass::Is_Cliff_Tile(int32_t tile, int32_t side)
{
    return Cliff_Or_Waterfall(tile, side) == Verdict::CLIFF;
}
