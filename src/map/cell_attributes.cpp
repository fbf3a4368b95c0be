// A cell's tile smoothing and the attributes it derives from its tile,
// overlay and objects.
#include <array>

#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_sets.h"
#include "map/zone_records.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "rules/rules_land.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"

namespace {

constexpr Cell NORTH(0, -1);
constexpr Cell EAST(1, 0);
constexpr Cell SOUTH(0, 1);
constexpr Cell WEST(-1, 0);

// A run of tiles: the set's first tile (through its global) and how many
// count.
struct TileRun {
    // Kept as an address so that each call reads the global's current value; the table below is
    // built once. Null marks an unused slot, and Holds dereferences this without a check, so
    // Is_Ground tests for null first.
    const int32_t* Start;
    int32_t Count;

    bool Holds(int32_t tile) const { return In_Tile_Set(tile, *Start, Count); }
};

// One ground kind of the smoothing: its base tile, its 16 transitions, and
// the other sets that count as the same ground.
struct GroundStep {
    TileRun Base;
    TileRun Lat;
    // Slots a row leaves out are value-initialised, so their Start is null.
    std::array<TileRun, 3> Also;

    bool Is_Ground(int32_t tile) const
    {
        if (Base.Holds(tile) || Lat.Holds(tile)) {
            return true;
        }
        for (const TileRun& run : Also) {
            if (run.Start != nullptr && run.Holds(tile)) {
                return true;
            }
        }
        return false;
    }
};

// Recalc_LAT passes one tile index through these rows in order, so a later row sees what an
// earlier one chose.
const GroundStep GroundSteps[] = {
    {{&RoughTile, 1}, {&ClearToRoughLat, 16}, {}},
    {{&SandTile, 1}, {&ClearToSandLat, 16}, {}},
    {{&GreenTile, 1}, {&ClearToGreenLat, 16}, {{{&ShorePieces, 42}, {&WaterBridge, 2}, {nullptr, 0}}}},
    {{&PaveTile, 1}, {&ClearToPaveLat, 16}, {{{&MiscPaveTile, 14}, {&Medians, 14}, {&PavedRoads, 21}}}},
};

constexpr int32_t RAMP_BASE_TILES = 20;
constexpr int32_t RAMP_SMOOTH_TILES = 12;

// The cells whose height over this one makes it ground behind a cliff.
constexpr Cell CliffBackOffsets[] = {{0, -1}, {-1, 0}, {2, 2}, {1, 1}, {-1, 1}, {1, -1}};
constexpr int32_t CLIFF_HEIGHT = 4;

// The tunnel sets; a tile's place in its set gives its tube's facing.
const int32_t* const TunnelSets[] = {&Tunnels, &TrackTunnels, &DirtTunnels, &DirtTrackTunnels};
// Indexed by the tile's distance from the start of its set: with a set starting at 100, tile 102
// gives entry 2, facing 6.
constexpr int32_t TunnelFacings[4] = {2, 4, 6, 0};

bool Valid_Tile(int32_t tile)
{
    return tile >= 0 && tile < IsoTileTypes.Count() && IsoTileTypes[tile] != nullptr;
}

// Slope types past the table, or negative ones, are flat.
int32_t Slope_Of(int32_t ramp)
{
    return ramp >= 0 && ramp <= CellClass::LAST_SLOPE ? ramp : 0;
}

int32_t Neighbour_Tile(const Cell& at, const Cell& step)
{
    return TheMap[Cell_Plus(at, step)]->IsoTileTypeIndex;
}

// Takes the tile when it is one of the list; reports a change.
bool Choose_Tile(int32_t& tile, int32_t chosen)
{
    // An invalid choice leaves the tile as it was, so whatever is stored here can be used to index
    // IsoTileTypes.
    if (!Valid_Tile(chosen) || chosen == tile) {
        return false;
    }
    tile = chosen;
    return true;
}

const OverlayTypeClass* Overlay_Type(int32_t index)
{
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

bool Is_Resource_Overlay(int32_t index)
{
    // A negative answer means the overlay is no resource; without the hook, no overlay counts as
    // one.
    return MapRows.Overlay_Resource != nullptr && MapRows.Overlay_Resource(index) >= 0;
}

bool Below_Cliff(const CellClass& cell)
{
    for (const Cell& offset : CliffBackOffsets) {
        // The difference must reach the full CLIFF_HEIGHT: a cell at level 2 is behind a cliff
        // when a listed cell stands at 6 or higher.
        if (TheMap[Cell_Plus(cell.MapCoords, offset)]->Level >= cell.Level + CLIFF_HEIGHT) {
            return true;
        }
    }
    return false;
}

bool Cliff_Back_Rock(const CellClass& cell)
{
    return Rules != nullptr && Rules->CliffBackImpassability == 2 && Below_Cliff(cell);
}

}  // namespace

// Picks the tile that blends this ground into its four neighbours and returns whether the index
// changed. Only this cell is rewritten, so a change can leave the neighbours' own transitions due
// for another pass.
bool CellClass::Recalc_LAT()
{
    const int32_t before = IsoTileTypeIndex;
    for (const GroundStep& step : GroundSteps) {
        // A negative start skips the row. Only base and transition tiles are rewritten: tiles from
        // the Also sets count as matching ground for a neighbour but are not themselves replaced.
        if (*step.Lat.Start < 0 || !(step.Base.Holds(IsoTileTypeIndex) || step.Lat.Holds(IsoTileTypeIndex))) {
            continue;
        }
        int32_t mask = 0;
        const Cell sides[4] = {NORTH, EAST, SOUTH, WEST};
        for (int32_t bit = 0; bit < 4; ++bit) {
            // Bits 0 to 3 stand for north, east, south and west, and are set where the neighbour
            // is different ground. North and west differing give 1 + 8 = 9, the transition at Lat
            // start + 9; a mask of 0 takes the base tile instead.
            if (!step.Is_Ground(Neighbour_Tile(MapCoords, sides[bit]))) {
                mask |= 1 << bit;
            }
        }
        Choose_Tile(IsoTileTypeIndex, mask == 0 ? *step.Base.Start : *step.Lat.Start + mask);
    }
    if (IsoTileTypeIndex == before) {
        return false;
    }
    IsoTileTypes[IsoTileTypeIndex]->Get_Image();
    return true;
}

bool CellClass::Smooth_Tile()
{
    // Read before Recalc_LAT so that the result covers a change made by either step.
    const int32_t before = IsoTileTypeIndex;
    Recalc_LAT();

    // Tested after Recalc_LAT because it must see the tile that step left. SlopeType has to be
    // current too, which is why Recalc_Attributes sets it before calling here.
    const bool ramp = In_Tile_Set(IsoTileTypeIndex, RampBase, RAMP_BASE_TILES) ||
                      In_Tile_Set(IsoTileTypeIndex, RampSmooth, RAMP_SMOOTH_TILES);
    // A ramp tile without a slope, or one past the table, keeps its tile.
    if (ramp && SlopeType >= 1 && SlopeType <= LAST_SLOPE) {
        // Per slope type 1..4: the neighbours across the ramp (bit 1, bit 2)
        // and the first of its smoothed tiles less one.
        struct Across {
            Cell First;
            Cell Second;
            // Added to bits of 1 to 3, the four values cover offsets 0-2, 3-5, 6-8 and 9-11,
            // exactly the RAMP_SMOOTH_TILES tiles.
            int32_t Base;
        };
        constexpr Across across[4] = {{WEST, EAST, -1}, {NORTH, SOUTH, 2}, {EAST, WEST, 5}, {SOUTH, NORTH, 8}};
        int32_t bits = 0;
        if (SlopeType <= 4) {
            const Across& sides = across[SlopeType - 1];
            // A bit is set where that neighbour is flat. Slope 2 with only its south side flat
            // gives bits 2, so the tile is RampSmooth + 2 + 2.
            bits |= TheMap[Cell_Plus(MapCoords, sides.First)]->SlopeType == 0 ? 1 : 0;
            bits |= TheMap[Cell_Plus(MapCoords, sides.Second)]->SlopeType == 0 ? 2 : 0;
        }
        // Non-zero bits imply a slope of 1 to 4, which keeps the index into `across` in range.
        // Steeper types always take the plain ramp tile below.
        if (bits != 0) {
            if (RampSmooth >= 0) {
                Choose_Tile(IsoTileTypeIndex, RampSmooth + across[SlopeType - 1].Base + bits);
            }
        } else if (RampBase >= 0) {
            Choose_Tile(IsoTileTypeIndex, RampBase + SlopeType - 1);
        }
    }
    if (IsoTileTypeIndex == before) {
        return false;
    }
    IsoTileTypes[IsoTileTypeIndex]->Get_Image();
    return true;
}

// Settles slope, tile and land first, then passability, which reads the land, and last the zone
// grids, which copy the passability and level. A `level` of -1 keeps the present height.
void CellClass::Recalc_Attributes(int32_t level)
{
    if (this == &MapClass::NullCell) {
        return;
    }

    const OverlayTypeClass* overlay = Overlay_Type(OverlayTypeIndex);
    if (overlay != nullptr) {
        LandType = overlay->Land;
        // For these overlays the overlay's land stands and the tile's is not consulted. This path
        // returns early, so `level`, tubes, tile animations and shadows are not handled on it.
        if (LandType == LAND_WALL || LandType == LAND_RAILROAD || overlay->NoUseTileLandType) {
            if (Valid_Tile(IsoTileTypeIndex)) {
                SlopeType = uint8_t(Slope_Of(IsoTileTypes[IsoTileTypeIndex]->SubTile_Ramp(IsoTileSubIndex)));
            }
            // Recalc_Passability looks the overlay up again by index, so after this removal it
            // judges the cell as having none.
            if (SlopeType != 0 && overlay->Xelorite) {
                OverlayTypeIndex = -1;
                OverlayData = 0;
            }
            // Here any land type turns to rock, while the check at the end of the method converts
            // only four.
            if (Cliff_Back_Rock(*this)) {
                LandType = LAND_ROCK;
            }
            Smooth_Tile();
            Recalc_Passability();
            Write_Zone_Grids();
            return;
        }
    }

    if (!Valid_Tile(IsoTileTypeIndex)) {
        IsoTileTypeIndex = CLEAR_TILE;
    }
    if (IsoTileTypeIndex == CLEAR_TILE) {
        LandType = overlay != nullptr && overlay->NoUseTileLandType ? overlay->Land : LAND_CLEAR;
        SlopeType = 0;
    } else if (!IsoTileTypes[IsoTileTypeIndex]->Has_SubTile(IsoTileSubIndex, false) &&
               !IsoTileTypes[IsoTileTypeIndex]->Has_SubTile(IsoTileSubIndex, true)) {
        // Reached when neither lookup finds the sub-tile; the cell becomes plain clear ground.
        IsoTileTypeIndex = CLEAR_TILE;
        IsoTileSubIndex = 0;
        LandType = LAND_CLEAR;
        SlopeType = 0;
    } else {
        SlopeType = uint8_t(Slope_Of(IsoTileTypes[IsoTileTypeIndex]->SubTile_Ramp(IsoTileSubIndex)));
        Smooth_Tile();
        // Fetched only after Smooth_Tile, which may have changed the index; land, record,
        // animation and shadows must all come from the final tile.
        IsometricTileTypeClass& tile = *IsoTileTypes[IsoTileTypeIndex];
        const ::LandType tile_land = tile.SubTile_Land_Type(IsoTileSubIndex);

        if (overlay == nullptr) {
            LandType = tile_land;
        } else if (Is_Resource_Overlay(OverlayTypeIndex)) {
            // Slopes 1 to 4 keep their resource; on higher types it is removed and the tile's land
            // applies. A kept resource whose land is not clear retains the overlay land assigned
            // at the top.
            if (SlopeType > 4) {
                OverlayTypeIndex = -1;
                OverlayData = 0;
                LandType = tile_land;
            } else if (overlay->Land == LAND_CLEAR) {
                LandType = LAND_XELORITE;
            }
        } else if (!overlay->NoUseTileLandType) {
            LandType = tile_land;
        }

        // A cell whose TubeIndex already names an entry in Tubes keeps that tube.
        if (LandType == LAND_TUNNEL && (TubeIndex < 0 || TubeIndex >= Tubes.Count()) &&
            MapRows.Create_Tube != nullptr) {
            for (const int32_t* set : TunnelSets) {
                if (In_Tile_Set(IsoTileTypeIndex, *set, 4)) {
                    MapRows.Create_Tube(*this, TunnelFacings[IsoTileTypeIndex - *set]);
                    break;
                }
            }
        }

        if (level != -1) {
            Level = int8_t(level);
        }

        const uint8_t* const record = tile.SubTile_Record(IsoTileSubIndex);
        if (record != nullptr) {
            // A Y of 60 gives (60 - 30) / 15 = 2.
            TileHeightOffset = int8_t((TileFileView::Field(record, TileFileView::Y) - 30) / 15);
        }

        // The flag limits this to one animation per cell however often the attributes are
        // recalculated, and only the sub-tile the animation attaches to creates it.
        if ((Flags2 & CELL2_ANIMATED) == 0 && tile.AnimIndex != -1 && IsoTileSubIndex == tile.AnimAttachesTo &&
            MapRows.Create_Tile_Animation != nullptr) {
            MapRows.Create_Tile_Animation(*this, tile);
            Flags2 |= CELL2_ANIMATED;
        }

        if (const Cell* shadow = tile.Shadow_Cells(); shadow != nullptr) {
            // Either pair, (0x7FFF, 0x7FFF) or (0, 0), ends the list, so an entry can never name
            // the cell itself.
            for (; !(shadow->X == 0x7FFF && shadow->Y == 0x7FFF) && !(shadow->X == 0 && shadow->Y == 0); ++shadow) {
                const Cell at = Cell_Plus(MapCoords, *shadow);
                if (TheMap.Cell_Exists(at)) {
                    // Written to other cells, and only ever set here: recalculating this cell with
                    // another tile does not clear marks left earlier.
                    TheMap[at]->Flags2 |= CELL2_SHADOWED;
                }
            }
        }
    }

    // Must precede Recalc_Passability, which would otherwise class the cell by its old land.
    if ((LandType == LAND_CLEAR || LandType == LAND_WATER || LandType == LAND_BEACH || LandType == LAND_ICE) &&
        Cliff_Back_Rock(*this)) {
        LandType = LAND_ROCK;
    }
    Recalc_Passability();
    Write_Zone_Grids();
}

void CellClass::Write_Zone_Grids()
{
    const int32_t index = TheMap.Zone_Grid_Index(MapCoords);
    // Zone_Grid_Index does not clamp to an upper bound when the grid size is 0, so the size
    // comparison is what stops a write into an empty grid.
    if (TheMap.PassabilityGrid == nullptr || TheMap.SubzoneGrid == nullptr || index >= TheMap.PassabilityGridSize) {
        return;
    }
    TheMap.PassabilityGrid[index].Passability = PassabilityType(PassabilityClass);
    TheMap.PassabilityGrid[index].Level = uint8_t(Level);
    TheMap.SubzoneGrid[index].Level = uint8_t(Level);
}

// The first matching rule wins: outside the map, then overlay, then land, then objects. A
// crushable wall is therefore crushable, and rubble makes the cell open whatever its land or
// objects.
void CellClass::Recalc_Passability()
{
    if (!TheMap.In_Local_Area(MapCoords, true)) {
        PassabilityClass = PASSABILITY_OUTSIDE;
        return;
    }
    if (const OverlayTypeClass* overlay = Overlay_Type(OverlayTypeIndex); overlay != nullptr) {
        if (overlay->Crushable) {
            PassabilityClass = PASSABILITY_CRUSHABLE;
            return;
        }
        if (overlay->Wall) {
            PassabilityClass = PASSABILITY_DESTROYABLE;
            return;
        }
        // Judges the overlay type's own land, not the cell's LandType, which may have come from
        // the tile.
        if (Land_Speed(overlay->Land, SPEED_WHEEL) == 0.0f || overlay->IsARock) {
            PassabilityClass = PASSABILITY_ROCK;
            return;
        }
        if (overlay->IsRubble) {
            PassabilityClass = PASSABILITY_OPEN;
            return;
        }
    }
    if (LandType == LAND_WATER) {
        PassabilityClass = PASSABILITY_WATER;
        return;
    }
    if (LandType == LAND_BEACH) {
        PassabilityClass = PASSABILITY_BEACH;
        return;
    }
    if (Land_Speed(LandType, SPEED_WHEEL) <= 0.01f) {
        PassabilityClass = PASSABILITY_ROCK;
        return;
    }

    // Held back rather than returned because a terrain object later in the chain overrides it.
    // Among several buildings, the last with a non-negative answer counts.
    int32_t building = -1;
    for (const ObjectClass* object = FirstObject; object != nullptr; object = object->Next) {
        const RTTIType kind = object->Get_RTTI();
        if (kind == RTTI_TERRAIN && MapRows.Terrain_Occupation_Bits != nullptr) {
            PassabilityClass =
                MapRows.Terrain_Occupation_Bits(*object) == 7 ? PASSABILITY_DESTROYABLE : PASSABILITY_INFANTRY;
            return;
        }
        if (kind == RTTI_BUILDING && MapRows.Building_Passability != nullptr) {
            if (const int32_t passability = MapRows.Building_Passability(*object); passability >= 0) {
                building = passability;
            }
        }
    }
    PassabilityClass = building >= 0 ? building : PASSABILITY_OPEN;
}

bool CellClass::Can_Hold_Xelorite(const XeloriteClass* /*type*/) const
{
    if (!TheMap.Cell_In_Local_Area(*this, true) || (Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_GAP)) != 0) {
        return false;
    }
    // Objects block the resource only while the game is active; the land, overlay and slope tests
    // below always apply.
    if (GameActive) {
        const ObjectClass* building = Cell_Building();
        if (building != nullptr && MapRows.Building_Blocks_Resource != nullptr &&
            MapRows.Building_Blocks_Resource(*building)) {
            return false;
        }
        const ObjectClass* terrain = Cell_Terrain(false);
        if (terrain != nullptr && MapRows.Terrain_Spawns_Xelorite != nullptr &&
            MapRows.Terrain_Spawns_Xelorite(*terrain)) {
            return false;
        }
    }
    if (!Land_Buildable(LandType) || OverlayTypeIndex != -1 || SlopeType != 0) {
        return false;
    }
    // A cell without a valid tile is accepted; Recalc_Attributes treats such a cell as clear
    // ground.
    return !Valid_Tile(IsoTileTypeIndex) || IsoTileTypes[IsoTileTypeIndex]->AllowXelorite;
}

int32_t MapClass::Zone_Grid_Index(const Cell& cell) const
{
    // Rows are Width + Height + 1 entries long: for a 50 by 60 map the stride is 111, so cell (5,
    // 2) has index 227. Indices outside the grid are clamped to its first or last entry, so
    // distinct outlying cells can share one.
    const int32_t index = (MapRect.Width + MapRect.Height + 1) * cell.Y + cell.X;
    if (index < 0) {
        return 0;
    }
    return PassabilityGridSize > 0 && index >= PassabilityGridSize ? PassabilityGridSize - 1 : index;
}
