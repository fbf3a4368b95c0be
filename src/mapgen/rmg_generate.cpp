/*
 * Builds a random map over the live TheMap and Scen by running a fixed table of steps, then
 * reports progress and redraws the dialog's preview between them. RMG_Generate is the driver: it
 * seeds the random numbers, has RMG_Init_Map size the empty map and allocate RMG_Grid, then runs
 * water, regions, land, starts, resources, hills and cover in that order. The steps pass their
 * results on through shared globals: the cells, the grid's records, RMG_Regions and the settings
 * object. A table row with a null call is passed over as a success, so the driver runs to its end
 * with any of the later steps empty. RMG_Compute_Radar_Image frees the grid at the end, so nothing
 * after it may read a record. RMG_Start_From_Seed is the game-start entry; a preview enters
 * through RMG_Generate with its flag set.
 */
#include "mapgen/rmg_generate.h"

#include <algorithm>
#include <cstdio>

#include "app/clear_lists.h"
#include "app/globals.h"
#include "app/theater_setup.h"
#include "display/map_section_rows.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "game/game_loop.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "map/objects/xelorite.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/tile_sets.h"
#include "mapgen/map_region.h"
#include "mapgen/rmg_sea.h"
#include "mapgen/rmg_settings.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "ai/house.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/smudge_type.h"
#include "rules/terrain_type.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "scenario/scenario_file.h"

void (*RMG_Progress_Callback)() = nullptr;
// Both counters only go up here; a reader has to compare the values before and after a preview.
RMGPreviewCounters RMG_Preview_Counters;
RMGDialogRowTable RMGDialogRows;

namespace {

// The owner labels go out with the rows that have no call, through RMG_Missing_Steps and
// RMG_Dialog_Missing_Rows.
constexpr const char* RMG_III =
    "Random maps III: lakes, rivers, waterfalls, cliffs, ramps, bridges, region links; cliff collapse";
constexpr const char* RMG_IV =
    "Random maps IV: start areas, resources, tech buildings, hills, cover; random-map dialog; preview cache";
constexpr const char* TOURNAMENT =
    "Tournament screens: territories, voice-overs, map layout, selection screen, faction choice";

// Whether the generation running is a preview (the table's calls take no
// flag of their own).
bool GeneratingPreview = false;

// The Run_ wrappers give step functions of differing signatures the one type the table holds.
// Those round a call without an answer return true; only the two per-region wrappers pass a real
// answer on.
bool Run_Init_Map(const RMGStepArgs& args)
{
    RMG_Init_Map(args.Generator, GeneratingPreview);
    return true;
}

bool Run_Read_Ini(const RMGStepArgs& args)
{
    RMG_Read_Ini(args.Generator);
    return true;
}

bool Run_Seed_Water(const RMGStepArgs& args)
{
    RMG_Seed_Water(args.Generator);
    return true;
}

bool Run_Finish_Water(const RMGStepArgs& args)
{
    RMG_Finish_Water(args.Generator);
    return true;
}

bool Run_Init_Regions(const RMGStepArgs&)
{
    RMG_Init_Regions();
    return true;
}

// Region and Passes are filled only by the driver's loop over water regions; for other steps they
// stay null and 0.
bool Run_Shape_Region(const RMGStepArgs& args)
{
    return RMG_Shape_Region(args.Region, args.Passes);
}

bool Run_Finish_Region(const RMGStepArgs& args)
{
    return RMG_Finish_Region(args.Region);
}

bool Run_Assign_Leftover_Regions(const RMGStepArgs&)
{
    RMG_Assign_Leftover_Regions(false);
    return true;
}

bool Run_Prepare_Land(const RMGStepArgs& args)
{
    RMG_Prepare_Land(args.Generator);
    return true;
}

bool Run_Growth_Setup(const RMGStepArgs&)
{
    XeloriteClass::Init_Growth_All();
    XeloriteClass::Init_Spread_All();
    return true;
}

// The rows must stand in the order of RMGStepID, since Run indexes the table with it. Order is a
// coarser number shared by several rows and is used only by Clear_From.
RMGStep Steps[RMG_STEP_COUNT] = {
    {3, "RMG_Init_Map", Run_Init_Map, nullptr},
    {4, "RMG_Read_Ini", Run_Read_Ini, nullptr},
    {4, "RMG_Seed_Water", Run_Seed_Water, nullptr},
    {4, "RMG_Seed_Lakes", nullptr, RMG_III},
    {4, "RMG_Finish_Water", Run_Finish_Water, nullptr},
    {5, "RMG_Init_Regions", Run_Init_Regions, nullptr},
    {5, "RMG_Shape_Region", Run_Shape_Region, nullptr},
    {5, "RMG_Finish_Region", Run_Finish_Region, nullptr},
    {5, "RMG_Assign_Leftover_Regions", Run_Assign_Leftover_Regions, nullptr},
    {6, "RMG_Seed_Regions", nullptr, RMG_III},
    {6, "RMG_Make_Regions", nullptr, RMG_III},
    {6, "RMG_Make_Region_Edges", nullptr, RMG_III},
    {6, "the map's region fill", nullptr, RMG_III},
    {6, "RMG_Finish_Regions", nullptr, RMG_III},
    {7, "RMG_Prepare_Land", Run_Prepare_Land, nullptr},
    {8, "RMG_Choose_Start_Positions", nullptr, RMG_IV},
    {8, "RMG_Create_Starting_Points", nullptr, RMG_IV},
    {9, "RMG_Add_Tech_Buildings", nullptr, RMG_IV},
    {10, "RMG_Create_Xelorite", nullptr, RMG_IV},
    {12, "RMG_Create_Hills", nullptr, RMG_IV},
    {13, "RMG_Set_Cover_Chances", nullptr, RMG_IV},
    {13, "RMG_Decorate", nullptr, RMG_IV},
    {13, "RMG_Decorate_Other", nullptr, RMG_IV},
    {14, "XeloriteClass::Init_Growth_All, Init_Spread_All", Run_Growth_Setup, nullptr},
};

// Runs a step when it exists: its answer, true for a missing one.
bool Run(RMGStepID id, RMGSettingsClass& generator, MapRegionClass* region = nullptr, int32_t passes = 0)
{
    const RMGStep& step = Steps[id];
    // Counting an empty row as a success keeps the driver from logging a failure for something
    // that never ran.
    if (step.Run == nullptr) {
        return true;
    }
    return step.Run(RMGStepArgs{generator, region, passes});
}

void Callback()
{
    if (RMG_Progress_Callback != nullptr) {
        RMG_Progress_Callback();
    }
}

void Log(const char* line)
{
    Mono_Printf("%s\n", line);
}

// Outside a preview neither row is called, so the null dialog of a game start never reaches the
// refresh. The picture is redrawn before it is uploaded.
void Preview_Refresh(RMGSettingsClass& generator, bool preview, void* dialog)
{
    if (!preview) {
        return;
    }
    if (RMGDialogRows.Preview_Refresh != nullptr) {
        RMGDialogRows.Preview_Refresh(generator, dialog);
    }
    if (RMGDialogRows.Upload_Preview != nullptr) {
        RMGDialogRows.Upload_Preview();
    }
}

// Walks the map with TheMap's own iterator, which is shared state: nothing called for a cell may
// reset it or the walk is disturbed.
void Recalculate()
{
    Log("RMG: Recalculating cell attributes");
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->Recalc_Attributes(-1);
    }
}

// The water steps keep their body numbers in the same Region field, so the driver clears the
// records before regions are made, and again before the hills. The value is -1, not the 0 that
// means free to the water steps.
void Reset_Records()
{
    if (RMG_Grid == nullptr) {
        return;
    }
    // The grid is square, one record for each pair of coordinates; the product is taken in 64 bits
    // so that it cannot overflow.
    const int64_t count = int64_t(RMG_Grid_Width) * RMG_Grid_Width;
    for (int64_t i = 0; i < count; ++i) {
        RMG_Grid[i].Region = -1;
        RMG_Grid[i].Zone = -1;
    }
}

// Waypoint 99 at the map's centre and the start view (98) with it.
void Set_Centre_Waypoints()
{
    // Each side is halved on its own, rounding down: a MapRect of 74 x 82 gives 37 + 41 = 78 and
    // the cell (79, 78).
    const int32_t m = TheMap.MapRect.Width / 2 + TheMap.MapRect.Height / 2;
    const Cell centre(m + 1, m);
    Scen->Set_Waypoint(99, centre);
    Cell view;
    Scen->Get_Waypoint_Location(view, 99);
    Scen->Set_Waypoint(ScenarioClass::DEFAULT_HOME_CELL, view);
    CellClass* const cell = Scen->Get_Waypoint_Cell(ScenarioClass::DEFAULT_HOME_CELL);
    // The shared NullCell must not be marked, or the start flag would show for whatever else
    // resolves to it.
    if (cell != nullptr && cell != &MapClass::NullCell) {
        cell->Flags2 |= CELL2_START_WAYPOINT;
    }
    // The view is moved last, because its position is read back from the home waypoint set above.
    if (TacticalMap != nullptr) {
        Coordinate coord;
        TacticalMap->Set_Tactical_Position(Scen->Get_Waypoint_Coord(coord, ScenarioClass::DEFAULT_HOME_CELL));
    }
}

// Time is used as an index into lists that may be shorter or empty: with three entries, index 3 or
// -1 gives the fallback.
int32_t Entry_Or(const TypeList<int32_t>& list, int32_t index, int32_t fallback)
{
    return index >= 0 && index < list.Count() ? list[index] : fallback;
}

// A light list without the Time entry reads full light; the level light
// none.
constexpr int32_t MISSING_LIGHT = 100;
constexpr int32_t MISSING_LEVEL_LIGHT = 0;

// Theater 0 takes the temperate list and every other theater the snow one; the result is in
// hundredths.
int32_t Ambient_Of(const RMGSettingsClass& g)
{
    return Entry_Or(g.Theater == 0 ? g.TemperateAmbientLight : g.SnowAmbientLight, g.Time, MISSING_LIGHT);
}

// The number is clamped before the lookup, and a null record still yields a usable name.
const char* Theater_Name(int32_t theater)
{
    const TheaterRecord* const record = Theater_Record(std::clamp(theater, 0, 2));
    return record != nullptr ? record->Name : "TEMPERATE";
}

const char* First_Country_ID()
{
    return HouseTypeRegistry.Count() > 0 && HouseTypeRegistry[0] != nullptr ? HouseTypeRegistry[0]->IniName
                                                                             : nullptr;
}

// The theater the tile types were last set up for by a preview.
int32_t TileTypesTheater = -1;

// Works from the end, so an entry that leaves the list with its object does not shift those still
// to come. The inner test covers a deletion that takes others along: if deleting entry 4 of 0 to 4
// leaves two, indices 3 and 2 are passed over and the loop resumes at 1.
template <class T>
void Delete_Backwards(DynamicVectorClass<T*>& list)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        if (i < list.Count()) {
            delete list[i];
        }
    }
}

// Resets the live map in place instead of reading the scenario text. The costly parts, resizing
// the map and setting up the types again, depend on a comparison with g.Previous; deleting
// objects, flattening cells and setting waypoints happen for every preview. It returns with
// ScenarioInit raised by one, which RMG_Init_Map takes back.
void Preview_Path(RMGSettingsClass& g, const GameINIClass& ini)
{
    static bool told = false;
    if (!told) {
        told = true;
        Mono_Printf("RMG: a preview makes no skirmish set-up\n");
    }
    RMG_Report_Progress(2);

    const MapSeedClass* const previous = g.Previous;
    const bool changed = previous == nullptr || previous->Width != g.Width || previous->Height != g.Height ||
                         previous->Theater != g.Theater || previous->NumPlayers != g.NumPlayers;
    const int32_t old_theater = previous != nullptr ? previous->Theater : Scen->Theater;
    Callback();
    // With a previous seed old_theater is that seed's theater, so a different theater already
    // counts in changed; without one both flags are true.
    const bool reload = previous == nullptr || g.Theater != old_theater || changed;

    if (reload) {
        ++RMG_Preview_Counters.TileTypeResets;
        // The tile types outlive the emptying of the lists.
        for (int32_t i = AbstractTypes.Count() - 1; i >= 0; --i) {
            // The tile types are only taken off the list, not destroyed. Going backwards matters
            // because Delete closes the gap at i.
            if (AbstractTypes[i] != nullptr && AbstractTypes[i]->Get_RTTI() == RTTI_ISOTILETYPE) {
                AbstractTypes.Delete(i);
            }
        }
        Clear_Object_Lists();
        // IsoTileTypes is the source for putting them back, so it has to keep its entries through
        // the clearing above.
        for (int32_t i = 0; i < IsoTileTypes.Count(); ++i) {
            AbstractTypes.Add(IsoTileTypes[i]);
        }
    }
    RMG_Report_Progress(5);
    Callback();

    if (changed) {
        GameMap.Init_Clear();
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        // Size and playable rectangle must match what RMG_Build_Scenario_INI writes, or the
        // preview would show another map than the game start makes.
        TheMap.Resize_Map(TRect<int32_t>(0, 0, g.LocalWidth + 4, g.LocalHeight + 12), true, 0, true);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(2, 5, g.LocalWidth, g.LocalHeight));
        // The pointer must be valid again before Set_Centre_Waypoints, which moves the view
        // through it.
        delete TacticalMap;
        TacticalMap = new Tactical();
        Tactical::Clear_Dirty_Areas();
    }

    RMG_Report_Progress(10);
    // An unchanged size keeps the old map, so what stands on it has to go before the cells below
    // are flattened.
    Delete_Backwards(Units);
    Delete_Backwards(Infantry);
    Delete_Backwards(Buildings);
    Delete_Backwards(Terrains);
    Callback();

    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->SlopeType = 0;
        // The same level RMG_Init_Map gives the cells again later, since it sets BaseLevel to this
        // default.
        cell->Level = int8_t(RMGSettingsClass::DEFAULT_BASE_LEVEL);
        cell->IsoTileTypeIndex = 0;
        cell->IsoTileSubIndex = 0;
        cell->OverlayTypeIndex = -1;
        cell->OverlayData = 0;
    }
    Callback();
    RMG_Report_Progress(15);

    // Links and zones are worked out from the cells, so they come after the reset; done earlier
    // they would describe the old terrain.
    TheMap.Find_Bridge_Links();
    TheMap.Build_Zones();
    TheMap.Build_Subzones();
    RMG_Report_Progress(20);
    Callback();

    // Clearing has to come first, as it would wipe the two waypoints set next.
    Scen->Clear_All_Waypoints();
    Set_Centre_Waypoints();
    RMG_Report_Progress(25);
    Callback();

    // Left raised on return; RMG_Init_Map lowers it for both of its branches.
    ++ScenarioInit;
    if (g.Theater != Scen->Theater) {
        Init_Theater(TheaterType(g.Theater));
        // Updated before the type set-up below, which reads the theater from Scen and not from g.
        Scen->Theater = g.Theater;
    }
    RMG_Report_Progress(30);
    Callback();

    if (reload) {
        ++RMG_Preview_Counters.RulesReads;
        if (Rules != nullptr) {
            Rules->Initialize(RulesINI);
        }
        Scen->Read_Global_Variable_Names(RulesINI);
    }
    RMG_Report_Progress(35);
    Callback();

    if (reload) {
        GameINIClass& text = const_cast<GameINIClass&>(ini);
        // Houses are made only when there are none, one for each registered type, so a later
        // reload does not double them.
        if (Houses.Count() == 0) {
            for (int32_t i = 0; i < HouseTypeRegistry.Count(); ++i) {
                HouseClass* const house = new HouseClass(HouseTypeRegistry[i]);
                house->Read_INI(text);
            }
        }
        Callback();
        TerrainTypeClass::Init(Scen->Theater);
        // TileTypesTheater starts at -1, so the first preview always does the full set-up; a
        // reload in the same theater only clears the loaded flags.
        if (Scen->Theater != TileTypesTheater) {
            IsometricTileTypeClass::Init_Theater(Scen->Theater, true);
        } else {
            IsometricTileTypeClass::Clear_Loaded_Flags();
        }
        OverlayTypeClass::Init(Scen->Theater);
        Callback();
        Callback();
        Callback();
        BuildingTypeClass::Init(Scen->Theater);
        Callback();
        AnimTypeClass::Init(Scen->Theater);
        Callback();
        SmudgeTypeClass::Init(Scen->Theater);
        Callback();
        IsometricTileTypeClass::Report_Loaded(false, true);
    }
    TileTypesTheater = Scen->Theater;
}

}  // namespace

// Hands out the live table, not a copy: a call changed through the span changes the next
// generation. An RMGStepScope round the change puts it back.
std::span<RMGStep> RMG_Steps()
{
    return Steps;
}

// Goes by the table as it stands, so rows emptied by Clear_From are listed too.
std::vector<RowOwner> RMG_Missing_Steps()
{
    std::vector<RowOwner> missing;
    for (const RMGStep& step : Steps) {
        if (step.Run == nullptr) {
            missing.push_back({step.Name, step.Owner});
        }
    }
    return missing;
}

// Copies the whole table, so changes made through RMG_Steps inside the scope are undone as well.
RMGStepScope::RMGStepScope() : Saved(std::begin(Steps), std::end(Steps)) {}

RMGStepScope::~RMGStepScope()
{
    std::copy(Saved.begin(), Saved.end(), std::begin(Steps));
}

// Compares Order, not the index: Clear_From(5) leaves the five rows of orders 3 and 4 and empties
// everything from RMG_Init_Regions on.
void RMGStepScope::Clear_From(int32_t order)
{
    for (RMGStep& step : Steps) {
        if (step.Order >= order) {
            step.Run = nullptr;
        }
    }
}

// Loading takes precedence over the dialog's bar: 40 reaches the loading screen as 139, the bar as
// 40.
void RMG_Report_Progress(int32_t percent)
{
    if (Scen != nullptr && Scen->LoadingScenario) {
        SessionClass::Loading_Callback(99 + percent);
    } else if (RMGDialogRows.Progress_Update != nullptr) {
        RMGDialogRows.Progress_Update(percent);
    }
}

// Blends between the LOW and HIGH entry for the player count, by a third of Width and Height. Two
// players on a land map get 70 at Width 0 and 80 at Width 3; eight players at Width 2 get 113.33,
// cut to 113.
void RMG_Compute_Local_Size(RMGSettingsClass& g)
{
    // Local sizes at factor 0 and 1, by player count.
    static constexpr int32_t LOW[7] = {70, 70, 70, 80, 90, 100, 100};
    static constexpr int32_t HIGH[7] = {80, 80, 80, 90, 100, 110, 120};
    // Water maps come out a little larger.
    static constexpr double OFFSET_A = 0.2;
    static constexpr double OFFSET_B = 0.2;
    double a = double(g.Width) / 3.0;
    double b = double(g.Height) / 3.0;
    if (!RMG_Is_Land_Map_Type(g.MapType)) {
        // A factor above 1 runs past the HIGH entry: two players at Width 3 on a water map get
        // 1.2, so 70 x -0.2 + 80 x 1.2 = 82.
        a = std::min(a + OFFSET_A, 1.2);
        b = std::min(b + OFFSET_B, 1.2);
    }
    // The tables have seven entries, for 2 to 8 players; counts outside that use the nearest end.
    const int32_t i = std::clamp(g.NumPlayers, 2, 8) - 2;
    g.LocalWidth = int32_t(double(LOW[i]) * (1.0 - a) + double(HIGH[i]) * a);
    g.LocalHeight = int32_t(double(LOW[i]) * (1.0 - b) + double(HIGH[i]) * b);
}

// Needs LocalWidth, LocalHeight and BaseLevel already set; RMG_Init_Map does so just before
// calling it.
void RMG_Build_Scenario_INI(const RMGSettingsClass& g, GameINIClass& ini)
{
    ini.Put_String("Map", "Theater", Theater_Name(g.Theater));
    // The whole map is larger than its playable part: a local size of 70 x 70 gives 74 x 82,
    // leaving 2 columns on either side, 5 rows above and 7 below.
    ini.Put_Rect("Map", "Size", TRect<int32_t>(0, 0, g.LocalWidth + 4, g.LocalHeight + 12));
    ini.Put_Rect("Map", "LocalSize", TRect<int32_t>(2, 5, g.LocalWidth, g.LocalHeight));
    ini.Put_Int("Map", "Level", g.BaseLevel);
    // With no country registered, both the tech level and the player entry are left out.
    if (const char* const country = First_Country_ID()) {
        ini.Put_String(country, "TechLevel", "0");
        ini.Put_String("Basic", "Player", country);
    }
    const double ambient = double(Ambient_Of(g)) / 100.0;
    ini.Put_Double("Lighting", "Ambient", ambient);
    ini.Put_Double("Lighting", "RedTint", 1.0);
    ini.Put_Double("Lighting", "GreenTint", 1.0);
    ini.Put_Double("Lighting", "BlueTint", 1.0);
    ini.Put_Double("Lighting", "Ground", 0.0);
    ini.Put_Double("Lighting", "Level", double(Entry_Or(g.LevelLight, g.Time, MISSING_LEVEL_LIGHT) / 100));
    ini.Put_Double("Lighting", "IonAmbient", ambient);
    ini.Put_Double("Lighting", "IonRed", 0.3);
    ini.Put_Double("Lighting", "IonGreen", 0.4);
    ini.Put_Double("Lighting", "IonBlue", 0.75);
    ini.Put_Double("Lighting", "IonGround", 0.0);
    ini.Put_Double("Lighting", "IonLevel", 0.0);
}

// Both branches end with an empty, sized map and ScenarioInit raised by one; the common part after
// them allocates the grid, sets the water state and lights the map. Sizes and base level come
// before the text because the text is written from them.
void RMG_Init_Map(RMGSettingsClass& g, bool preview)
{
    RMG_Read_Ini(g);
    RMG_Compute_Local_Size(g);
    g.BaseLevel = RMGSettingsClass::DEFAULT_BASE_LEVEL;
    GameINIClass ini;
    RMG_Build_Scenario_INI(g, ini);

    if (!Scen->LoadingScenario) {
        RMG_Report_Progress(1);
    }
    Callback();
    // Growth and spread data belong to the cells about to be replaced; the last step of the driver
    // sets them up anew.
    XeloriteClass::Clear_Growth_All();
    XeloriteClass::Clear_Spread_All();

    if (!preview) {
        ++ScenarioInit;
        Scen->Set_Scenario_Name("");
        if (MapEditing) {
            Clear_Scenario();
        }
        // The starting forces wait for the start positions: the scenario
        // start sets them up once the map is made.
        if (!Read_Scenario_INI(ini, true)) {
            Mono_Printf("RMG: the map's scenario text was refused\n");
        }
        Set_Centre_Waypoints();
    } else {
        Preview_Path(g, ini);
    }

    // Pairs with the increment in the branch above or, for a preview, the one inside Preview_Path.
    --ScenarioInit;
    RMG_Report_Progress(40);
    Callback();

    const int32_t width = TheMap.MapRect.Width + TheMap.MapRect.Height;
    // Needs the final MapRect, so it follows both branches. A failure leaves RMG_Grid null, which
    // RMG_Generate tests.
    if (!RMG_Grid_Alloc_For_Map()) {
        Mono_Printf("RMG: no grid of %d x %d records\n", width, width);
    }
    TheMap.Reset_Cell_Iterator();
    while (CellClass* const cell = TheMap.Next_Cell()) {
        cell->Level = int8_t(g.BaseLevel);
    }

    RMG_Report_Progress(45);
    Callback();
    RMG_Remove_All_Regions();
    g.WaterCounter = 0;
    g.WaterBodies = 0;
    // True for about one map in four. The draw is taken for every map type; skipping or moving it
    // would shift all later random numbers of the same seed.
    g.WaterFlag = RMG_Random_Unit() < 0.25;

    // Freed before the dimensions change and set up again after them, so that the radar is built
    // for the new size; each row may be null.
    if (RMGRows.Radar_Free != nullptr) {
        RMGRows.Radar_Free();
    }
    TheMap.Set_Map_Dimensions(TRect<int32_t>(2, 5, g.LocalWidth, g.LocalHeight));
    if (RMGRows.Radar_Init != nullptr) {
        RMGRows.Radar_Init();
    }
    if (RMGRows.Radar_Compute != nullptr) {
        RMGRows.Radar_Compute();
    }

    const bool temperate = g.Theater == 0;
    Scen->Ambient = Ambient_Of(g);
    Scen->Level = Entry_Or(g.LevelLight, g.Time, MISSING_LEVEL_LIGHT);
    Scen->Red = Entry_Or(temperate ? g.TemperateAmbientRed : g.SnowAmbientRed, g.Time, MISSING_LIGHT);
    Scen->Green = Entry_Or(temperate ? g.TemperateAmbientGreen : g.SnowAmbientGreen, g.Time, MISSING_LIGHT);
    Scen->Blue = Entry_Or(temperate ? g.TemperateAmbientBlue : g.SnowAmbientBlue, g.Time, MISSING_LIGHT);
    // As the scenario text says, so that a preview lights its map as the
    // game start does.
    Scen->Ground = 0;
    Scen->IonAmbient = 87;
    // Hundredths here, fractions in the scenario text: 30, 40 and 75 match its 0.3, 0.4 and 0.75.
    Scen->IonRed = 30;
    Scen->IonGreen = 40;
    Scen->IonBlue = 75;
    Scen->IonGround = 0;
    Scen->IonLevel = 0;

    RMG_Report_Progress(50);
    // Only an empty description is filled in; one that came with the settings stays.
    if (g.Description[0] == 0) {
        g.Reset_Description();
    }
}

// May run only when no step needs the grid or the regions any more, since both are given up first.
// The radar is computed last, from the finished cells.
void RMG_Compute_Radar_Image(RMGSettingsClass& g)
{
    Log("RMG: Cleanup");
    g.WaterCounter = 0;
    g.WaterBodies = 0;
    RMG_Grid_Free();
    RMG_Remove_All_Regions();
    TheMap.Setup_Cell_States();
    Log("RMG: Compute Radar Image");
    TheMap.Set_Map_Dimensions(TheMap.LocalRect);
    if (RMGRows.Radar_Compute != nullptr) {
        RMGRows.Radar_Compute();
    }
}

// Runs the steps in table order, with callbacks between them to keep the program responsive. The
// answers of most steps are ignored; the only early way out is a grid that could not be had.
bool RMG_Generate(RMGSettingsClass& g, bool preview, void* dialog)
{
    // A seed file may say anything: nothing indexes a table unchecked.
    g.Clamp();
    // Put back on both returns, so a call made while the flag was already set does not clear it.
    const bool was_active = RandomMapActive;
    RandomMapActive = true;
    GeneratingPreview = preview;

    Callback();
    // Has to come before the first step, because RMG_Init_Map already draws a number.
    RMG_Random_Reseed(uint32_t(g.Seed));
    Callback();

    // Decided once, so that the bar's begin and end agree even if the loading state changes in
    // between.
    const bool show_bar = Scen == nullptr || !Scen->LoadingScenario;
    if (show_bar && RMGDialogRows.Progress_Begin != nullptr) {
        RMGDialogRows.Progress_Begin(dialog);
    }
    auto end_bar = [&] {
        if (show_bar) {
            RMG_Report_Progress(0);
            if (RMGDialogRows.Progress_End != nullptr) {
                RMGDialogRows.Progress_End();
            }
        }
    };

    Callback();
    Log("RMG: Init random map");
    Run(RMG_STEP_INIT_MAP, g);
    Callback();
    // Later code indexes the grid without a test. The check stands before the ScenarioInit
    // increment, so leaving here keeps that count balanced.
    if (RMG_Grid == nullptr) {
        Log("RMG: no grid: the map is not generated");
        RMG_Remove_All_Regions();
        end_bar();
        RandomMapActive = was_active;
        return false;
    }
    ++ScenarioInit;
    Preview_Refresh(g, preview, dialog);
    Callback();

    Run(RMG_STEP_READ_INI, g);
    Log("RMG: Seeding water");
    // Water maps are seeded whatever WaterAmount says; land maps get lakes only when it is not 0.
    // The finishing step runs for both.
    if (!RMG_Is_Land_Map_Type(g.MapType)) {
        Run(RMG_STEP_SEED_WATER, g);
    } else if (g.WaterAmount != 0) {
        Run(RMG_STEP_SEED_LAKES, g);
    }
    Run(RMG_STEP_FINISH_WATER, g);
    RMG_Report_Progress(55);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();
    RMG_Report_Progress(60);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();

    Log("RMG: Init regions");
    // The water steps are done with their body numbers by now; the region steps start from unowned
    // records and an empty region list.
    Reset_Records();
    RMG_Remove_All_Regions();
    Run(RMG_STEP_INIT_REGIONS, g);
    // Count is read afresh on each turn, so a region added to the end during the loop would be
    // visited as well.
    for (int32_t i = 0; i < RMG_Regions.Count(); ++i) {
        MapRegionClass* const region = RMG_Regions[i];
        if (region == nullptr || !region->IsWater) {
            continue;
        }
        // A land map's region of 8000 gets 4 passes and one of 8001 gets 5; on a water map the
        // same sizes get 5 and 6.
        const int32_t passes = 4 + (region->Size > 8000 ? 1 : 0) + (RMG_Is_Land_Map_Type(g.MapType) ? 0 : 1);
        Run(RMG_STEP_SHAPE_REGION, g, region, passes);
        Run(RMG_STEP_FINISH_REGION, g, region);
    }
    Run(RMG_STEP_ASSIGN_LEFTOVER_REGIONS, g);
    RMG_Report_Progress(65);
    Callback();

    Log("RMG: Making regions");
    if (RMG_Is_Land_Map_Type(g.MapType)) {
        Run(RMG_STEP_SEED_REGIONS, g);
        Run(RMG_STEP_MAKE_REGIONS, g);
        Run(RMG_STEP_MAKE_REGION_EDGES, g);
        Run(RMG_STEP_FILL_REGIONS, g);
        Run(RMG_STEP_FINISH_REGIONS, g);
    }
    RMG_Report_Progress(70);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();

    Run(RMG_STEP_PREPARE_LAND, g);
    // Brings the cell attributes up to date with the prepared land before start positions are
    // chosen on it.
    Recalculate();
    Callback();
    RMG_Report_Progress(75);

    Log("RMG: Creating starting points");
    // Both answer true once they have run.
    if (!Run(RMG_STEP_CHOOSE_START_POSITIONS, g) || !Run(RMG_STEP_CREATE_STARTING_POINTS, g)) {
        Log("RMG: the start positions were not all made");
    }

    Log("RMG: Adding tech buildings");
    // Map type 0 gets no tech buildings.
    if (g.MapType != 0) {
        Run(RMG_STEP_ADD_TECH_BUILDINGS, g);
    }
    Callback();

    Log("RMG: Creating xelorite");
    Run(RMG_STEP_CREATE_XELORITE, g);
    Callback();

    // Hills and cover start without region numbers; a step that needs the regions has to run above
    // this point.
    Reset_Records();
    RMG_Remove_All_Regions();
    Recalculate();
    RMG_Report_Progress(80);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();
    RMG_Report_Progress(85);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();
    Recalculate();
    Callback();

    Log("RMG: Creating hills");
    Run(RMG_STEP_CREATE_HILLS, g);
    RMG_Report_Progress(90);
    Callback();
    Preview_Refresh(g, preview, dialog);
    Callback();

    Log("RMG: Creating LATs, rocks etc");
    if (g.Theater == 0) {
        Run(RMG_STEP_SET_COVER_CHANCES, g);
        Run(RMG_STEP_DECORATE, g);
    } else {
        // Other theaters get the same two chances in every record, in place of the step that sets
        // them for theater 0. They must be filled before the decorating step that follows.
        const int64_t count = int64_t(RMG_Grid_Width) * RMG_Grid_Width;
        for (int64_t i = 0; i < count; ++i) {
            RMG_Grid[i].Chance2 = 0.001;
            RMG_Grid[i].Chance3 = 0.005;
        }
        Run(RMG_STEP_DECORATE_OTHER, g);
    }
    Callback();
    RMG_Report_Progress(95);
    Callback();
    Preview_Refresh(g, preview, dialog);

    // Takes back the increment made after the grid check, before the last recalculation and the
    // growth set-up.
    --ScenarioInit;
    Callback();
    Recalculate();
    Callback();
    // Comes after the last change to the cells, since growth and spread are set up from the
    // finished map.
    Run(RMG_STEP_GROWTH_SETUP, g);

    RMG_Compute_Radar_Image(g);
    RMG_Report_Progress(100);

    Log("RMG: Done");
    // Sets the bar back to 0 and closes it; during a scenario load it does nothing, and the last
    // report stays 199.
    end_bar();
    RandomMapActive = was_active;
    return true;
}

namespace {

// The theater's INI is found loose, or in the theater's own archive, which
// is opened only while that theater is the current one.
bool Theater_INI_Available(const TheaterRecord& theater)
{
    char ini_name[32];
    std::snprintf(ini_name, sizeof(ini_name), "%s.INI", theater.Root);
    if (GameFileClass(ini_name).Is_Available()) {
        return true;
    }
    char archive_name[32];
    std::snprintf(archive_name, sizeof(archive_name), "%s.MIX", theater.Root);
    // Without the archive there is nothing to open, so the answer is no at once.
    if (!GameFileClass(archive_name).Is_Available()) {
        return false;
    }
    // The archive is a local and closes on return, so the second lookup for the INI has to be made
    // while it is in scope.
    MixFileClass archive(archive_name, &FastKey);
    return archive.Is_Loaded() && GameFileClass(ini_name).Is_Available();
}

}  // namespace

bool RMG_Start_From_Seed(const char* name)
{
    if (!RMG_Settings.Load_Seed(name)) {
        return false;
    }
    // RMG_Generate clamps again, but the theater number is used before that: the record it selects
    // is dereferenced just below.
    RMG_Settings.Clamp();
    // A theater whose files are missing gives no map, as a scenario's would.
    char ini_name[32];
    std::snprintf(ini_name, sizeof(ini_name), "%s.INI", Theater_Record(RMG_Settings.Theater)->Root);
    if (!Theater_INI_Available(*Theater_Record(RMG_Settings.Theater))) {
        Mono_Printf("RMG: the theater %s has no %s\n", Theater_Name(RMG_Settings.Theater), ini_name);
        return false;
    }
    if (!RMG_Generate(RMG_Settings, false, nullptr)) {
        return false;
    }
    // Follows the generation because the starting forces need the start positions of the finished
    // map.
    if (Session.Type != GAME_NORMAL) {
        Post_Read_Setup(true);
    }
    return true;
}

// The rows are listed by hand: one added to RMGDialogRowTable is reported only once it has its
// line here.
std::vector<RowOwner> RMG_Dialog_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, RMGDialogRows, Progress_Begin, RMG_IV);
    LIST_MISSING_ROW(missing, RMGDialogRows, Progress_Update, RMG_IV);
    LIST_MISSING_ROW(missing, RMGDialogRows, Progress_End, RMG_IV);
    LIST_MISSING_ROW(missing, RMGDialogRows, Preview_Refresh, RMG_IV);
    LIST_MISSING_ROW(missing, RMGDialogRows, Upload_Preview, TOURNAMENT);
    return missing;
}
