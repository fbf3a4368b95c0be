/*
 * Runs the random-map generator from seed to finished map and checks what it leaves in the game's
 * globals. Apart from the size test, each test first gets a world from TestWorld::From_Seed; some
 * then call RMG_Generate again on the global RMG_Settings, as a game start or as a preview.
 * Results are read from TheMap, Scen, RMG_Grid and the object lists, and whole maps are compared
 * through RMG_Map_Hash. Progress is watched through hooks in globals, which the SeedStart fixture
 * puts back after each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/globals.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/generator/rmg_grid.h"
#include "map/generator/rmg_random.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "map/theater/tile_sets.h"
#include "mapgen/rmg_generate.h"
#include "mapgen/rmg_hash.h"
#include "mapgen/rmg_settings.h"
#include "mapgen_fixture.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// The size is a step used for both width and height, from 0 to 3 in these tests, and not a number
// of cells. Theater and Time keep the values of a new MapSeedClass unless a test sets them.
MapSeedClass Settings(int32_t players, int32_t size, int32_t map_type, int32_t seed)
{
    MapSeedClass s;
    s.NumPlayers = players;
    s.Width = size;
    s.Height = size;
    s.MapType = map_type;
    s.Seed = seed;
    return s;
}

// The factor is the size step over 3 and mixes a lower and an upper width. 5 players at step 1
// give 53.33 + 30 = 83.33, cut to 83. Map types 1 and 2 add 0.2 to the factor: 6 players at step 2
// give 12 + 86.67 = 98.67, cut to 98.
TEST(RMGSizes, PlayersSizeAndMapTypeGiveTheLocalSize)
{
    const struct {
        int32_t Players, Size, MapType, Width;
    } cases[] = {
        {2, 0, 3, 70},   // factor 0
        {8, 3, 3, 120},  // factor 1
        {8, 3, 1, 124},  // water maps: factor 1.2 at most
        {2, 0, 1, 72},   // water maps: the offset
        {5, 1, 4, 83},   // 80 * 2/3 + 90 / 3
        {6, 2, 2, 98},   // 90 * (1/3 - 0.2) + 100 * (2/3 + 0.2), truncated
    };
    for (const auto& c : cases) {
        RMG_Settings_Init();
        // The cast assigns just the MapSeedClass part, so the other settings keep what
        // RMG_Settings_Init gave them.
        static_cast<MapSeedClass&>(RMG_Settings) = Settings(c.Players, c.Size, c.MapType, 1);
        RMG_Compute_Local_Size(RMG_Settings);
        EXPECT_EQ(RMG_Settings.LocalWidth, c.Width) << c.Players << " " << c.Size << " " << c.MapType;
        EXPECT_EQ(RMG_Settings.LocalHeight, c.Width) << c.Players << " " << c.Size << " " << c.MapType;
    }
    RMG_Settings_Init();
}

// The generation as the game runs it: a seed file started as a skirmish.
class SeedStart : public ::testing::Test {
protected:
    // The hooks sit in globals and write to statics of single tests, so they are taken out before
    // another test can trigger them. A test's own TestWorld is already gone when this runs.
    void TearDown() override
    {
        RMG_Progress_Callback = nullptr;
        RMGDialogRows = RMGDialogRowTable();
        SessionRows.Loading_Screen = nullptr;
        RMG_Settings_Init();
    }
    UserFolderScope Folder;
};

// Joins row and owner into one string, so that a whole list is compared in one check and a
// mismatch prints readable text.
std::vector<std::string> Names(const std::vector<RowOwner>& rows)
{
    std::vector<std::string> names;
    for (const RowOwner& row : rows) {
        names.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    return names;
}

TEST_F(SeedStart, TwoSlotsGiveAFlatClearMapAtBaseLevel)
{
    // A lambda without captures can still reach a static. The vector outlives the test, so it is
    // emptied first in case the test runs again in the same process.
    static std::vector<bool> active;
    active.clear();
    RMG_Progress_Callback = [] { active.push_back(RandomMapActive); };
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    EXPECT_TRUE(Scen->IsRandom);
    EXPECT_STREQ(Scen->ScenarioName, "RANDMAP.SED");
    // The 70 x 70 playable part sits inside a larger map: 2 columns on each side make 74, and 5
    // rows above and 7 below make 82.
    EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, 74, 82));
    EXPECT_EQ(TheMap.LocalRect, TRect<int32_t>(2, 5, 70, 70));
    int32_t cells = 0;
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* const cell = TheMap.Next_Cell()) {
        ++cells;
        ASSERT_EQ(cell->Level, 4);
        ASSERT_TRUE(cell->Is_Clear_Tile());
        ASSERT_EQ(cell->OverlayTypeIndex, -1);
    }
    // The rows of an isometric map are staggered, so it holds more cells than width times height,
    // here 6068.
    EXPECT_GT(cells, 74 * 82);
    // The start view: waypoints 99 and 98 at the centre, marked.
    Cell centre;
    Scen->Get_Waypoint_Location(centre, 99);
    // Half the width plus half the height is 37 + 41 = 78, which is y; x is one more, 79.
    EXPECT_EQ(centre, Cell(79, 78));
    EXPECT_TRUE(Scen->Get_Waypoint_Cell(98)->Flags2 & CELL2_START_WAYPOINT);
    // Set while generating, clear after; nothing of the generation is left.
    ASSERT_FALSE(active.empty());
    // An empty list would pass this count as well, which is why the line before asserts that
    // reports came in.
    EXPECT_EQ(std::count(active.begin(), active.end(), false), 0);
    EXPECT_FALSE(RandomMapActive);
    EXPECT_EQ(RMG_Grid, nullptr);
    EXPECT_EQ(RMG_Regions.Count(), 0);
    EXPECT_EQ(RMG_Region_Counter, 0);
    EXPECT_EQ(RMGCell_Get_Value(centre), -1);

    // The starting forces were made once, after the map: one more set-up
    // doubles them.
    const int32_t forces = Units.Count() + Infantry.Count() + Buildings.Count();
    EXPECT_GT(forces, 0);
    // If the start had already run this set-up twice, one more run would take the total from two
    // shares to three and not double it.
    Post_Read_Setup(true);
    EXPECT_EQ(Units.Count() + Infantry.Count() + Buildings.Count(), 2 * forces);

    // The steps of later parts are skipped and listed with their owners.
    const std::string iii =
        "Random maps III: lakes, rivers, waterfalls, cliffs, ramps, bridges, region links; cliff collapse";
    const std::string iv =
        "Random maps IV: start areas, resources, tech buildings, hills, cover; random-map dialog; preview cache";
    // Names, owners and order must all match, so giving a step its code, moving it or changing its
    // owner means changing this list too.
    EXPECT_EQ(Names(RMG_Missing_Steps()), (std::vector<std::string>{
                                              "RMG_Seed_Lakes <- " + iii,
                                              "RMG_Seed_Regions <- " + iii,
                                              "RMG_Make_Regions <- " + iii,
                                              "RMG_Make_Region_Edges <- " + iii,
                                              "the map's region fill <- " + iii,
                                              "RMG_Finish_Regions <- " + iii,
                                              "RMG_Choose_Start_Positions <- " + iv,
                                              "RMG_Create_Starting_Points <- " + iv,
                                              "RMG_Add_Tech_Buildings <- " + iv,
                                              "RMG_Create_Xelorite <- " + iv,
                                              "RMG_Create_Hills <- " + iv,
                                              "RMG_Set_Cover_Chances <- " + iv,
                                              "RMG_Decorate <- " + iv,
                                              "RMG_Decorate_Other <- " + iv,
                                          }));
    const std::string tournament =
        "Tournament screens: territories, voice-overs, map layout, selection screen, faction choice";
    EXPECT_EQ(Names(RMG_Missing_Rows()),
              (std::vector<std::string>{"Radar_Free <- Radar", "Radar_Init <- Radar", "Radar_Compute <- Radar",
                                        "Tournament_Territory_Lookup <- " + tournament}));
    EXPECT_EQ(Names(RMG_Dialog_Missing_Rows()),
              (std::vector<std::string>{"Progress_Begin <- " + iv, "Progress_Update <- " + iv,
                                        "Progress_End <- " + iv, "Preview_Refresh <- " + iv,
                                        "Upload_Preview <- " + tournament}));
}

// A good start comes first, so the failure has a loaded world behind it. The settings are not
// rolled back: they still hold theater 2 of the seed that failed.
TEST_F(SeedStart, ATheaterWithoutItsFilesFailsCleanly)
{
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    MapSeedClass urban = Settings(2, 0, 3, 7);
    urban.Theater = 2;
    ASSERT_TRUE(urban.Save_File("URBAN.SED", nullptr));
    EXPECT_FALSE(RMG_Start_From_Seed("URBAN.SED"));
    EXPECT_FALSE(RandomMapActive);
    EXPECT_EQ(RMG_Grid, nullptr);
    EXPECT_EQ(RMG_Settings.Theater, 2);
}

// The whole progress of a game-start generation outside a scenario start,
// and of one inside it (99 + percent, halved by the loading screen for a
// random map).
TEST_F(SeedStart, ProgressOfBothPaths)
{
    static std::vector<int32_t> bar;
    static std::vector<int32_t> screen;
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();

    bar.clear();
    screen.clear();
    // The hooks go in after From_Seed, so the reports of that first generation are not recorded.
    RMGDialogRows.Progress_Update = [](int32_t percent) { bar.push_back(percent); };
    SessionRows.Loading_Screen = [](int32_t percent) { screen.push_back(percent); };
    ASSERT_FALSE(Scen->LoadingScenario);
    ASSERT_TRUE(RMG_Generate(RMG_Settings, false, nullptr));
    // The tail is common to the game start and the preview; after 100 a 0 comes as the last
    // report.
    const std::vector<int32_t> tail = {55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 0};
    std::vector<int32_t> expected = {1, 40, 45, 50};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bar, expected);

    bar.clear();
    screen.clear();
    // With this flag set the reports go to the loading screen and the dialog's bar gets none.
    Scen->LoadingScenario = true;
    ASSERT_TRUE(RMG_Generate(RMG_Settings, false, nullptr));
    Scen->LoadingScenario = false;
    EXPECT_TRUE(bar.empty());
    // The scenario reader's own reports come between: only the generator's
    // (above 100) are looked at.
    std::vector<int32_t> generator;
    for (int32_t value : screen) {
        if (value > 50) {
            generator.push_back(value);
        }
    }
    std::vector<int32_t> loading;
    // The division is whole: 40 gives 139 / 2 = 69 and 100 gives 199 / 2 = 99. Reports of 1 and 0
    // would come out as 50 and 49, which the filter above drops, so they are not listed here.
    for (int32_t p : {40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}) {
        loading.push_back((99 + p) / 2);
    }
    EXPECT_EQ(generator, loading);

    // A preview reports its own steps.
    bar.clear();
    ASSERT_TRUE(RMG_Generate(RMG_Settings, true, nullptr));
    // A preview reports steps from 2 to 35 where the game start goes from 1 straight to 40.
    expected = {1, 2, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(bar, expected);
}

// One seed generated twice, with unrelated draws between, gives one map.
TEST_F(SeedStart, OneSeedGivesOneMapWhateverCameBefore)
{
    TestWorld world = TestWorld::From_Seed(Settings(3, 1, 1, 99), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    const int32_t first = RMG_Map_Hash();
    // These draws move both generators on, so an equal hash shows that a generation seeds itself
    // and does not carry on from where the last draw stopped.
    for (int32_t i = 0; i < 37; ++i) {
        RMG_Random();
        Scen->RandomNumber();
    }
    ASSERT_TRUE(RMG_Generate(RMG_Settings, false, nullptr));
    EXPECT_EQ(RMG_Map_Hash(), first);
    // The game start and a preview of the same settings build the same
    // map, lit alike.
    Scen->Clear_All_Waypoints();
    // Waypoints and ground light are spoiled so that leftovers can show. The order preview, game,
    // preview lets each kind follow the other, and the last two maps are compared.
    Scen->Ground = 100;
    ASSERT_TRUE(RMG_Generate(RMG_Settings, true, nullptr));
    ASSERT_TRUE(RMG_Generate(RMG_Settings, false, nullptr));
    const int32_t game = RMG_Map_Hash();
    ASSERT_TRUE(RMG_Generate(RMG_Settings, true, nullptr));
    EXPECT_EQ(RMG_Map_Hash(), game);
}

// A second preview of the same settings keeps the rules and tile types but
// resets the cells, waypoints and grid; a new theater reloads them.
TEST_F(SeedStart, APreviewReloadsOnlyWhatChanged)
{
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_TRUE(RMG_Generate(RMG_Settings, true, nullptr));
    // The copy takes just the MapSeedClass part and records what the last preview was made from.
    // It equals the current settings, so the next preview finds nothing changed.
    RMG_Settings.Previous = new MapSeedClass(RMG_Settings);
    // Copied after the first preview, so the comparison below measures the second one alone.
    const RMGPreviewCounters before = RMG_Preview_Counters;
    // Things a preview must put back.
    TheMap.Reset_Cell_Iterator();
    // This pointer is used again after the next preview, so that preview has to reset the cell in
    // place and not put a new one there.
    CellClass* const some = TheMap.Next_Cell();
    some->Level = 9;
    some->OverlayTypeIndex = 2;
    Scen->Set_Waypoint(98, Cell(3, 3));
    ASSERT_TRUE(RMG_Generate(RMG_Settings, true, nullptr));
    EXPECT_EQ(RMG_Preview_Counters.RulesReads, before.RulesReads);
    EXPECT_EQ(RMG_Preview_Counters.TileTypeResets, before.TileTypeResets);
    EXPECT_EQ(some->Level, 4);
    EXPECT_EQ(some->OverlayTypeIndex, -1);
    Cell view;
    Scen->Get_Waypoint_Location(view, 98);
    EXPECT_EQ(view, Cell(79, 78));
    EXPECT_EQ(RMG_Grid, nullptr);
}

}  // namespace

namespace {

TEST_F(SeedStart, TheScenarioTextOfTheEmptyMap)
{
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // A reference to the global itself: the lists filled here replace what the data gave and do
    // not depend on the tuning file.
    RMGSettingsClass& g = RMG_Settings;
    g.TemperateAmbientLight.Clear();
    g.SnowAmbientLight.Clear();
    g.LevelLight.Clear();
    for (int32_t v : {100, 90, 80, 70}) {
        g.TemperateAmbientLight.Add(v);
    }
    for (int32_t v : {60, 50, 40, 30}) {
        g.SnowAmbientLight.Add(v);
    }
    for (int32_t v : {5, 99, 150, 250}) {
        g.LevelLight.Add(v);
    }
    // A level light below 100 gives level 0.
    const struct {
        // Time picks the entry in each list: time 1 takes 90 and 99, time 3 takes 30 and 250. The
        // ambient value keeps its fraction, 0.9 and 0.3, while the level drops it, so 250 gives 2
        // and not 2.5.
        int32_t Theater, Time;
        const char* Name;
        const char* Ambient;
        const char* Level;
    } cases[] = {
        {0, 1, "TEMPERATE", "0.900000", "0.000000"},
        {1, 3, "SNOW", "0.300000", "2.000000"},
    };
    for (const auto& c : cases) {
        g.Theater = c.Theater;
        g.Time = c.Time;
        RMG_Compute_Local_Size(g);
        // Each case gets a new INI, so no key of the case before can stay in the text.
        GameINIClass ini;
        RMG_Build_Scenario_INI(g, ini);
        ASSERT_TRUE(Save_Map_Folder_File(ini, "TEXT.MAP", false));
        const std::string a = c.Ambient;
        // The whole file is compared byte for byte, with its key order, blank lines, CRLF line
        // ends and six decimals. The ambient value is written twice, as Ambient and as IonAmbient.
        EXPECT_EQ(Folder.Read("TEXT.MAP"),
                  std::string("[Map]\r\nTheater=") + c.Name +
                      "\r\nSize=0,0,74,82\r\nLocalSize=2,5,70,70\r\nLevel=4\r\n\r\n"
                      "[Azure]\r\nTechLevel=0\r\n\r\n[Basic]\r\nPlayer=Azure\r\n\r\n"
                      "[Lighting]\r\nAmbient=" + a + "\r\nRedTint=1.000000\r\nGreenTint=1.000000\r\n"
                      "BlueTint=1.000000\r\nGround=0.000000\r\nLevel=" + c.Level + "\r\nIonAmbient=" + a +
                      "\r\nIonRed=0.300000\r\nIonGreen=0.400000\r\nIonBlue=0.750000\r\n"
                      "IonGround=0.000000\r\nIonLevel=0.000000\r\n\r\n")
            << c.Name;
    }
}

}  // namespace

namespace {

// Without a grid no step may run: the generation answers false and the
// seed start fails as for a file that cannot be read.
TEST_F(SeedStart, AGridThatCannotBeHadRunsNoStep)
{
    TestWorld world = TestWorld::From_Seed(Settings(2, 0, 3, 7), "tiny", 2);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    static int32_t ran = 0;
    ran = 0;
    RMGStepScope scope;
    // Replaces the step's body with a counter that succeeds just when a grid exists, so the first
    // generation below proves that the step is reached and has its grid.
    RMG_Steps()[RMG_STEP_PREPARE_LAND].Run = [](const RMGStepArgs&) {
        ++ran;
        return RMG_Grid != nullptr;
    };
    ASSERT_TRUE(RMG_Generate(RMG_Settings, false, nullptr));
    EXPECT_EQ(ran, 1);

    const int64_t kept = RMG_Grid_Max_Records;
    // A limit of 0 records makes the grid unavailable. The counter then stays at 1 through both
    // attempts, the direct one and the one from a seed file, so the generation stops before this
    // step.
    RMG_Grid_Max_Records = 0;
    EXPECT_FALSE(RMG_Generate(RMG_Settings, false, nullptr));
    ASSERT_TRUE(RMG_Settings.Save_File("NOGRID.SED", nullptr));
    EXPECT_FALSE(RMG_Start_From_Seed("NOGRID.SED"));
    RMG_Grid_Max_Records = kept;
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(RandomMapActive);

    // Later rows cleared: only the map's initialisation is left.
    scope.Clear_From(4);
    int32_t left = 0;
    for (const RMGStep& step : RMG_Steps()) {
        // A step without a body has a null Run, so this counts the rows that can still do
        // something.
        left += step.Run != nullptr ? 1 : 0;
    }
    EXPECT_EQ(left, 1);
}

}  // namespace

namespace {

// The demo data as a player gets them: its tuning file, its own string
// table, both theaters it ships. A skirmish makes the starting forces once,
// after the map; single player makes none.
TEST_F(SeedStart, DemoSeedsStartInEitherTheater)
{
    // Zero slots is the single-player case, which leaves the loop early once it has shown that no
    // forces were made.
    const struct {
        int32_t Theater, Time, Slots;
        TheaterType Expected;
        const char* Suffix;
    } cases[] = {
        {0, 1, 4, THEATER_TEMPERATE, ".TEM"},
        {1, 3, 4, THEATER_SNOW, ".SNO"},
        {1, 0, 0, THEATER_SNOW, ".SNO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theater " << c.Theater << ", " << c.Slots << " slots");
        MapSeedClass seed = Settings(4, 1, 3, 11);
        seed.Theater = c.Theater;
        seed.Time = c.Time;
        TestWorld world = TestWorld::From_Seed(seed, "demo4", c.Slots);
        ASSERT_TRUE(world.Loaded()) << world.Error();
        EXPECT_TRUE(Scen->IsRandom);
        EXPECT_EQ(Scen->Theater, c.Expected);
        // The demo's tuning file was read, not the defaults.
        EXPECT_EQ(RMG_Settings.MinimumXelorite, 2000);
        // The defaults without a file are 2500, 500 and no lamps, so these three checks cannot
        // pass on defaults.
        EXPECT_EQ(RMG_Settings.MaxTrees, 400);
        EXPECT_EQ(RMG_Settings.TemperateOrePatchLamps.Count(), 2);
        // The theater's own tiles; the first 8 of the water set are 2 x 2
        // blocks, the rest single cells.
        for (int32_t i = 0; i < 14; ++i) {
            IsometricTileTypeClass* const water = IsoTileTypes[WaterSet + i];
            // Asserted and not just expected, because the next lines go through the pointer.
            ASSERT_NE(water, nullptr);
            EXPECT_NE(std::strstr(water->FileName, c.Suffix), nullptr) << water->FileName;
            ASSERT_NE(water->Get_Image(), nullptr) << water->FileName;
            EXPECT_EQ(water->Width * water->Height, i < 8 ? 4 : 1) << water->FileName;
        }
        // 4 players on a medium inland map, flat and clear.
        EXPECT_EQ(TheMap.LocalRect.Width, RMG_Settings.LocalWidth);
        TheMap.Reset_Cell_Iterator();
        int32_t uneven = 0;
        while (const CellClass* const cell = TheMap.Next_Cell()) {
            // The conditional takes the whole || test as its condition. Counting first gives one
            // failure with a number and not one for each bad cell.
            uneven += cell->Level != 4 || !cell->Is_Clear_Tile() ? 1 : 0;
        }
        EXPECT_EQ(uneven, 0);
        const int32_t forces = Units.Count() + Infantry.Count() + Buildings.Count();
        if (c.Slots == 0) {
            EXPECT_EQ(forces, 0);
            continue;
        }
        // A set counts a house once however much it owns. Infantry is not looked at, so each
        // slot's house must own at least one unit or building.
        std::set<const HouseClass*> owners;
        for (int32_t i = 0; i < Units.Count(); ++i) {
            owners.insert(Units[i]->Owner_House());
        }
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            owners.insert(Buildings[i]->Owner_House());
        }
        EXPECT_EQ(int32_t(owners.size()), c.Slots);
    }
}

}  // namespace
