/*
 * Reads a scenario's map from its INI data into the cells and writes it back. Read_INI checks the
 * rectangles, resizes the map, runs the theater set-up rows, lays the fill, places the home view,
 * unpacks the cell sections and last builds the zones. That order matters, because the fill tile
 * comes from the theater set-up and the zones come from the finished cells. The set-up steps share
 * one TheaterSetupState, and the two row tables hold function pointers that may be null, in which
 * case the step is skipped. Write_INI stores the same section, the waypoints, the cell tags and
 * the packed cells.
 */
#include <cstdint>
#include <vector>

#include "display/display.h"
#include "display/map_section_rows.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "foundation/text_ops.h"
#include "game/game_loop.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/iso_map_pack.h"
#include "map/objects/veinhole_monster.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/tile_sets.h"
#include "net/session/session.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"
#include "rules/terrain_type.h"
#include "scenario/end_game.h"
#include "scenario/scenario.h"

namespace {

constexpr const char* MAP = "Map";
// These texts are the owners named beside each row; Map_Section_Missing_Rows hands them out with
// the rows that have no function.
constexpr const char* TERRAIN_TYPES = "Overlay, smudge, terrain, particle and voxel-animation types";
constexpr const char* BUILDING_TYPES = "Building, vehicle, infantry and aircraft types";
constexpr const char* OBJECT_TYPES = "Object types, weapons, warheads, projectiles and animation types";
constexpr const char* VEINHOLES = "Resource growth, terrain objects, veins and veinholes, area queries, wall lines";
constexpr const char* MAP_SECTION = "Theater, tile files, packed map sections and the [Map] section";
constexpr const char* SCENARIO_BASICS = "Content generator, scenario basics and house sections, test world v1";

// The object counter leaves room for the objects the set-up makes.
constexpr int32_t SETUP_COUNTER_STEP = 10000;
// "Fill" is read to this many characters, the terminator included.
constexpr int32_t FILL_LENGTH = 32;

void Raise_Object_Counter(const TheaterSetupState& state)
{
    // The counter is set from its value before any step ran, not raised from its present one: 500
    // before the set-up gives 10500, whatever the rows ahead of this one used up.
    Scen->UniqueID = state.CounterBefore + SETUP_COUNTER_STEP;
}

// A theater read before keeps its catalogue; only the use counts restart.
void Setup_Tile_Types(const TheaterSetupState& state)
{
    // Changed compares the theater with that of the last map read to the end. A full Init_Theater
    // runs only on a change.
    if (state.Changed) {
        IsometricTileTypeClass::Init_Theater(state.Theater, true);
    } else {
        IsometricTileTypeClass::Clear_Loaded_Flags();
    }
}

void Init_Building_Types(const TheaterSetupState& state)
{
    BuildingTypeClass::Init(state.Theater);
}

void Init_Anim_Types(const TheaterSetupState& state)
{
    AnimTypeClass::Init(state.Theater);
}

// A theater set up again keeps the terrain pictures it has.
void Init_Terrain_Types(const TheaterSetupState& state)
{
    TerrainTypeClass::Init(state.Theater, state.Changed);
}

void Init_Overlay_Types(const TheaterSetupState& state)
{
    OverlayTypeClass::Init(state.Theater);
}

void Init_Smudge_Types(const TheaterSetupState& state)
{
    SmudgeTypeClass::Init(state.Theater);
}

void Init_Veinholes(const TheaterSetupState& state)
{
    VeinholeMonsterClass::Init(state.Theater);
}

// The map rectangle must give a map (W + H within the walk) inside the
// 512 x 512 grid.
bool Good_Map_Rect(const TRect<int32_t>& rect)
{
    // The sums are taken in 64 bits, as extreme numbers from the file would overflow 32. A 50 x 50
    // map at (1, 1) passes with a W + H of 100, while 256 x 256 is refused because its W + H
    // reaches 512.
    const int64_t x = rect.X;
    const int64_t y = rect.Y;
    const int64_t w = rect.Width;
    const int64_t h = rect.Height;
    return w >= 1 && h >= 1 && w + h < MapClass::GRID_SIDE && x >= 0 && y >= 0 && x + w <= MapClass::GRID_SIDE &&
           y + h <= MapClass::GRID_SIDE;
}

void Read_Scenario_Waypoints(GameINIClass& ini)
{
    // Scen is not tested here because Read_INI has already returned when it is null. The writer
    // below does test it, since Write_INI also runs without a scenario.
    Scen->Read_Waypoints(ini);
}

void Write_Scenario_Waypoints(GameINIClass& ini)
{
    if (Scen != nullptr) {
        Scen->Write_Waypoints(ini);
    }
}

}  // namespace

// The steps run from top to bottom, and the texts serve only for reporting. A row with a null step
// is passed over by Read_INI and listed by Map_Section_Missing_Rows.
TheaterSetupRow TheaterSetupRows[THEATER_SETUP_ROWS] = {
    {"TerrainTypeClass::Init", TERRAIN_TYPES, Init_Terrain_Types},
    {"IsometricTileTypeClass::Init_Theater", MAP_SECTION, Setup_Tile_Types},
    {"ScenarioClass::UniqueID", MAP_SECTION, Raise_Object_Counter},
    {"OverlayTypeClass::Init", TERRAIN_TYPES, Init_Overlay_Types},
    {"BuildingTypeClass::Init", BUILDING_TYPES, Init_Building_Types},
    {"AnimTypeClass::Init", OBJECT_TYPES, Init_Anim_Types},
    {"SmudgeTypeClass::Init", TERRAIN_TYPES, Init_Smudge_Types},
    {"VeinholeMonsterClass::Init_Theater", VEINHOLES, Init_Veinholes},
};

MapSectionRowTable MapSectionRows{Read_Scenario_Waypoints, Write_Scenario_Waypoints, Read_Cell_Tags_Section,
                                  Write_Cell_Tags_Section};
// It starts at -1 so that the first map read counts as a theater change.
int32_t LastMapTheater = -1;

std::vector<MapSectionRowOwner> Map_Section_Missing_Rows()
{
    std::vector<MapSectionRowOwner> missing;
    for (const TheaterSetupRow& row : TheaterSetupRows) {
        if (row.Step == nullptr) {
            missing.push_back({row.Row, row.Owner});
        }
    }
// The macro turns the member's name into the reported text, so the pointer tested and the name
// listed cannot drift apart.
#define SECTION_ROW(name, owner)           \
    if (MapSectionRows.name == nullptr) {  \
        missing.push_back({#name, owner}); \
    }
    SECTION_ROW(Read_Waypoints, SCENARIO_BASICS)
    SECTION_ROW(Write_Waypoints, SCENARIO_BASICS)
#undef SECTION_ROW
    return missing;
}

bool DisplayClass::Read_INI(GameINIClass& ini)
{
    if (Scen == nullptr) {
        return false;
    }
    // Both rectangles are checked before anything changes.
    TRect<int32_t> size;
    // Without a Size key the map is 50 x 50 at (1, 1).
    ini.Get_Rect(size, MAP, "Size", TRect<int32_t>(1, 1, 50, 50));
    if (!Good_Map_Rect(size)) {
        Mono_Printf("Map: Size %d,%d,%d,%d gives no map\n", static_cast<int>(size.X), static_cast<int>(size.Y),
                    static_cast<int>(size.Width), static_cast<int>(size.Height));
        return false;
    }
    // An empty playable area is applied as it is: a map too small for the
    // margins is written with one.
    TRect<int32_t> local;
    // Size is the default, so a missing LocalSize makes the whole map playable.
    ini.Get_Rect(local, MAP, "LocalSize", size);
    if (local.Is_Valid()) {
        // A playable area that hangs over the edge is clipped: 40,40,20,20 on a map of 0,0,50,50
        // becomes 40,40,10,10. Only one with no part on the map is refused.
        local = Rect_Intersect(local, size);
        if (!local.Is_Valid()) {
            Mono_Printf("Map: LocalSize lies off the map\n");
            return false;
        }
    }

    // From here on the map is being changed, so a later false leaves it partly read. Refusals that
    // must leave everything as it was belong above this line.
    Init_Cells();
    // The zones are built once, below, from the cells' own ground.
    if (!Resize_Map(size, true, 0, false)) {
        return false;
    }
    Init_Zone_Grids(false);

    const int32_t level = ini.Get_Int(MAP, "Level", 0);
    char fill[FILL_LENGTH];
    ini.Get_String(MAP, "Fill", "Clear", fill, sizeof(fill));
    const bool water = text_ops::Equal(fill, "Water", true);

    char name[64];
    int32_t theater = THEATER_TEMPERATE;
    // A missing or empty key takes the first theater silently; only a name that matches no theater
    // is logged.
    if (ini.Get_String(MAP, "Theater", "", name, sizeof(name)) > 0) {
        theater = Theater_From_Name(name);
        if (theater == THEATER_NONE) {
            Mono_Printf("Map: no theater is named \"%s\"; the first is used\n", name);
            theater = THEATER_TEMPERATE;
        }
    }
    Scen->Theater = theater;
    Init(0);
    SessionClass::Loading_Callback(63);
    Call_Back();

    TheaterSetupState setup;
    setup.Theater = theater;
    setup.Changed = theater != LastMapTheater;
    // This has to be taken before the loop, because Raise_Object_Counter counts from it.
    setup.CounterBefore = Scen->UniqueID;
    for (const TheaterSetupRow& row : TheaterSetupRows) {
        if (row.Step != nullptr) {
            row.Step(setup);
        }
    }
    Call_Back();

    // The fill tile is the set-up's, so it is laid only now.
    const int32_t fill_tile = water && WaterSet >= 0 ? WaterSet : CellClass::CLEAR_TILE;
    // The walk keeps its place inside the map, so it has to be reset before the first Next_Cell;
    // it ends on null.
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->IsoTileTypeIndex = fill_tile;
        cell->IsoTileSubIndex = 0;
        // Level is added to the cell's own height, not put in its place. The packed sections are
        // read later and can still give cells other values.
        cell->Level = static_cast<int8_t>(cell->Level + level);
    }

    if (MapSectionRows.Read_Waypoints != nullptr) {
        MapSectionRows.Read_Waypoints(ini);
    }
    // A scenario without a valid home waypoint gets one in the centre of the map diamond: a 50 x
    // 50 map gives cell (50, 50). This must come after the waypoints are read and before the home
    // view is looked up.
    if (!Scen->Is_Valid_Waypoint(Scen->HomeCell)) {
        const int32_t middle = (MapRect.Width + MapRect.Height) / 2;
        Scen->Set_Waypoint(Scen->HomeCell, Cell(middle, middle));
    }
    Cell home;
    Scen->Get_Waypoint_Location(home, EndGame.GlobalValues[0] ? Scen->AltHomeCell : Scen->HomeCell);
    // Each bookmark starts at the home cell, so none points at a place on the previous map.
    for (Cell& bookmark : Scen->ViewBookmarks) {
        bookmark = home;
    }
    if (TacticalMap != nullptr) {
        // A cell is 256 units wide and 128 reaches its centre, so cell 50 becomes 12928 on that
        // axis.
        TacticalMap->Set_Tactical_Position(Coordinate(home.X * 256 + 128, home.Y * 256 + 128, 0));
    }

    if (MapSectionRows.Read_Cell_Tags != nullptr) {
        MapSectionRows.Read_Cell_Tags(ini);
    }
    Call_Back();

    // Versions are read in rising order, so where two sections give the same cell, the later one
    // has the last word. The names array starts at 0, hence version - 1 in the message.
    for (int32_t version = 1; version <= ISO_PACK_VERSIONS; ++version) {
        if (Read_IsoMapPack_Section(*this, ini, version) < 0) {
            Mono_Printf("Map: %s is cut short\n", IsoMapPackSections[version - 1]);
            // The cells read so far stay, so the zones are still built to match them before the
            // read is given up.
            Rebuild_Zone_Data();
            return false;
        }
    }
    Call_Back();

    IsometricTileTypeClass::Report_Loaded(false, false);
    SessionClass::Loading_Callback(69);
    Call_Back();

    // The playable area is set only once the cells have their final contents, and the zone build
    // follows it.
    Set_Map_Dimensions(local);
    if (!Rebuild_Zone_Data()) {
        Mono_Printf("Map: the passability regions could not all be numbered (more than %d, or no memory)\n",
                    MAX_REGIONS);
        return false;
    }
    // This is reached only by a complete read; the early returns leave the earlier value.
    LastMapTheater = theater;
    return true;
}

bool DisplayClass::Write_INI(GameINIClass& ini)
{
    // The section is emptied first so that old keys do not survive. Fill and Level are not written
    // back: the cells themselves go into the packed section, and a missing Level reads as 0.
    ini.Clear(MAP);
    bool written = true;
    // A scenario without a theater leaves the key out: it reads as the first.
    const int32_t theater = Scen != nullptr ? Scen->Theater : THEATER_NONE;
    if (Theater_Record(theater) != nullptr) {
        // The &= does not short-circuit, so the remaining puts still run after one fails, and the
        // failure stays in the result.
        written &= Put_TheaterType(ini, MAP, "Theater", theater);
    }
    written &= ini.Put_Rect(MAP, "Size", MapRect);
    written &= ini.Put_Rect(MAP, "LocalSize", LocalRect);
    if (MapSectionRows.Write_Waypoints != nullptr) {
        // The waypoint and cell tag writers report nothing back, so the result covers only the
        // keys put here and the packed cells.
        MapSectionRows.Write_Waypoints(ini);
    }
    if (MapSectionRows.Write_Cell_Tags != nullptr) {
        MapSectionRows.Write_Cell_Tags(ini);
    }
    // The vector owns the records and has to live until Store_IsoMapPack5 returns, as that call
    // gets only a pointer and a count.
    const std::vector<IsoMapPackRecord> records = IsoMapPack_Records(*this);
    written &= Store_IsoMapPack5(ini, records.data(), static_cast<int32_t>(records.size()));
    return written;
}
