// A scenario's map section read into the map and written back: [Map], the
// theater and its set-up rows, the home view and the packed cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "display/map_section_rows.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "foundation/debug.h"
#include "map/cell_flags.h"
#include "map/iso_map_pack.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_ini_writer.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "objects/core/game_flags.h"
#include "rules/rules_land.h"
#include "rules/type_art_fixture.h"
#include "scenario/end_game.h"
#include "scenario/scenario.h"

namespace {

using Bytes = std::vector<uint8_t>;

// One log shared by the mono sink and the traced set-up rows; the sink's lines start with "log "
// so that they can be told apart.
std::vector<std::string>& Trace()
{
    static std::vector<std::string> lines;
    return lines;
}

// A theater INI of sets named by [General] keys.
Bytes Theater_INI(std::vector<std::pair<std::string, int32_t>> general,
                  std::initializer_list<std::pair<const char*, int32_t>> sets)
{
    // The values in `general` name a set by its position in `sets`: {"WaterSet", 1} means the
    // second one.
    TheaterImage theater;
    theater.General = std::move(general);
    for (const auto& [name, tiles] : sets) {
        TheaterSetImage set;
        std::snprintf(set.Section.SetName, sizeof(set.Section.SetName), "%s", name);
        // The set's name doubles as its file name, so the files from Add_Tile_Files must be made
        // with the same name.
        std::snprintf(set.Section.FileName, sizeof(set.Section.FileName), "%s", name);
        set.Section.TilesInSet = tiles;
        theater.Sets.push_back(set);
    }
    std::string text;
    EXPECT_TRUE(Build_Theater_INI(theater, text));
    return Bytes(text.begin(), text.end());
}

// The tile files of a set: 2 x 2 sub-tiles of clear ground each, so that
// the map's attribute pass keeps the tiles and sub-tiles a map names.
void Add_Tile_Files(std::vector<MixMember>& files, const char* set, int32_t tiles, const char* extension)
{
    TileImage tile;
    tile.Width = 2;
    tile.Height = 2;
    for (int32_t i = 0; i < 4; ++i) {
        TileSubTileImage sub;
        // Sub-tiles run row by row: i = 2 gives column 0, row 1.
        Default_SubTile_Box(i % 2, i / 2, 2, sub.X, sub.Y);
        tile.SubTiles.push_back(sub);
    }
    Bytes bytes;
    EXPECT_TRUE(Build_Tile_Image(tile, bytes));
    // File numbers start at 1, though tile indices start at 0: three tiles of "water" become
    // water01.tem to water03.tem.
    for (int32_t t = 1; t <= tiles; ++t) {
        char name[32];
        std::snprintf(name, sizeof(name), "%s%02d.%s", set, int(t), extension);
        files.push_back({name, bytes});
    }
}

// Tiles are numbered through the sets in order, which fixes the numbers the tests expect.
// Temperate has clear at 0 and 1 and water at 2 to 4; snow has ice at 0 to 3 and snow at 4. Both
// come to five tiles, and water starts at 2 in one and at 0 in the other. Urban gets no file on
// purpose.
std::vector<MixMember> Theater_Files()
{
    // Temperate: clear ground (2 tiles), then water (3); snow has its water
    // (4 tiles) first.
    std::vector<MixMember> files = {
        {"TEMPERAT.INI", Theater_INI({{"ClearTile", 0}, {"WaterSet", 1}}, {{"clear", 2}, {"water", 3}})},
        {"SNOW.INI", Theater_INI({{"WaterSet", 0}, {"ClearTile", 1}}, {{"ice", 4}, {"snow", 1}})}};
    Add_Tile_Files(files, "clear", 2, "tem");
    Add_Tile_Files(files, "water", 3, "tem");
    Add_Tile_Files(files, "ice", 4, "sno");
    Add_Tile_Files(files, "snow", 1, "sno");
    return files;
}

// Gives each test its own scenario and theater files, and keeps copies of the global row tables so
// that a test may overwrite their steps.
class MapSectionTest : public MapTest {
protected:
    MapSectionTest()
        : Theaters(Theater_Files())
    {
        std::copy(std::begin(TheaterSetupRows), std::end(TheaterSetupRows), SavedRows);
        SavedSectionRows = MapSectionRows;
        // No theater counts as loaded, so the first read of a test sets one up as a change.
        LastMapTheater = -1;
        EndGame = EndGameRecord();
        Scenario = std::make_unique<ScenarioClass>();
        // Scen only borrows the object; the destructor clears it before the Scenario member is
        // destroyed.
        Scen = Scenario.get();
        Trace().clear();
        Set_Mono_Sink([](const char* text) { Trace().push_back(std::string("log ") + text); });
    }
    ~MapSectionTest() override
    {
        Set_Mono_Sink(nullptr);
        std::copy(std::begin(SavedRows), std::end(SavedRows), TheaterSetupRows);
        MapSectionRows = SavedSectionRows;
        LastMapTheater = -1;
        EndGame = EndGameRecord();
        Scen = nullptr;
        TacticalMap = nullptr;
        MapEditing = false;
        // The loop ends because deleting a type takes it out of the list; going from the back
        // leaves the other indices alone.
        while (IsoTileTypes.Count() > 0) {
            delete IsoTileTypes[IsoTileTypes.Count() - 1];
        }
    }

    // Parses the text into a fresh INI, so no keys carry over from an earlier read. False means
    // that the map was refused.
    static bool Read(const std::string& text)
    {
        GameINIClass ini;
        Load_Text(ini, text);
        return GameMap.Read_INI(ini);
    }

    // The cells' tile, sub-tile and level, in walk order.
    static std::vector<std::array<int32_t, 3>> Ground()
    {
        std::vector<std::array<int32_t, 3>> ground;
        // The walk's position is kept in TheMap, so it has to be reset first, and two walks cannot
        // be nested.
        TheMap.Reset_Cell_Iterator();
        for (const CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
            ground.push_back({cell->IsoTileTypeIndex, cell->IsoTileSubIndex, cell->Level});
        }
        return ground;
    }

    // Counts the lines that contain `part` anywhere, whether they came from the log or from a
    // traced row.
    static int Log_Lines(const std::string& part)
    {
        return int(std::count_if(Trace().begin(), Trace().end(),
                                 [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }

    ArtArchive Theaters;
    TheaterSetupRow SavedRows[THEATER_SETUP_ROWS];
    MapSectionRowTable SavedSectionRows;
    std::unique_ptr<ScenarioClass> Scenario;
};

TEST_F(MapSectionTest, AnEmptySectionGivesTheDefaultMap)
{
    ASSERT_TRUE(Read(""));
    EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, 50, 50));
    EXPECT_EQ(TheMap.LocalRect, TRect<int32_t>(2, 2, 46, 42));
    EXPECT_EQ(Scen->Theater, 0);
    EXPECT_EQ(LastMapTheater, 0);
    EXPECT_EQ(IsoTileTypes.Count(), 5);
    const auto ground = Ground();
    EXPECT_EQ(int(ground.size()), Diamond_Size());
    for (const auto& cell : ground) {
        // 0xFFFF is the tile index of a cell that was given no tile; it stands for clear ground
        // here.
        ASSERT_EQ(cell, (std::array<int32_t, 3>{0xFFFF, 0, 0}));
    }
    // Leaving the theater out is not an error, unlike naming an unknown one.
    EXPECT_EQ(Log_Lines("theater"), 0);
}

TEST_F(MapSectionTest, FillLevelAndTheater)
{
    // Only the whole word "water" fills with water, in either case, so "Waterfall" leaves clear
    // ground. The tile is the first of the theater's water set: 2 in temperate, 0 in snow. A level
    // of -1 is kept as a signed value.
    const struct {
        std::string Keys;
        int32_t Theater;
        int32_t Tile;
        int8_t Level;
        int Complaints;
    } cases[] = {
        {"", 0, 0xFFFF, 0, 0},
        {"Fill=water\n", 0, 2, 0, 0},
        {"Fill=WATER\nLevel=3\n", 0, 2, 3, 0},
        {"Fill=Waterfall\n", 0, 0xFFFF, 0, 0},
        {"Fill=Clear\nLevel=-1\n", 0, 0xFFFF, -1, 0},
        {"Theater=snow\nFill=Water\n", 1, 0, 0, 0},
        {"Theater=SNOW\n", 1, 0xFFFF, 0, 0},
        // No such theater: the first, with a line in the log.
        {"Theater=DESERT\nFill=Water\n", 0, 2, 0, 1},
        // Urban has no theater file here: no water set, so clear ground.
        {"Theater=Urban\nFill=Water\n", 2, 0xFFFF, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        Trace().clear();
        // A first read, with a water set left from before the theater is
        // set up.
        LastMapTheater = -1;
        // With no water set known beforehand, a fill can only give tile 2 if the theater is set up
        // before the cells are filled.
        WaterSet = -1;
        ASSERT_TRUE(Read("[Map]\nSize=0,0,20,12\n" + c.Keys));
        EXPECT_EQ(Scen->Theater, c.Theater);
        for (const auto& cell : Ground()) {
            ASSERT_EQ(cell, (std::array<int32_t, 3>{c.Tile, 0, c.Level}));
        }
        EXPECT_EQ(Log_Lines("theater"), c.Complaints);
    }
}

TEST_F(MapSectionTest, TheViewStartsAtTheHomeWaypoint)
{
    TacticalMap = new Tactical();
    MapEditing = true;
    // Works out the expected centre with a second Tactical instead of fixed pixel numbers. A cell
    // is 256 units wide, so the middle of cell 35 is 35 * 256 + 128 = 9088.
    const auto view_at = [](Cell cell) {
        Tactical reference;
        reference.Set_Tactical_Position(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0));
        return reference.Get_Tactical_Centre();
    };
    const struct {
        const char* Waypoints;  // what the scenario's waypoint reader finds
        bool Alternate;
        Cell Home;
    } cases[] = {
        // No valid home waypoint: the middle, (w + h) / 2 both ways.
        {"", false, Cell(35, 35)},
        {"98=30,40", false, Cell(30, 40)},
        {"98=30,40 5=33,33", true, Cell(33, 33)},
        // Without its own waypoint the alternate start has no cell.
        {"98=30,40", true, Cell()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Waypoints);
        // The same scenario serves all the cases, so waypoints of the previous one must go first.
        Scen->Clear_All_Waypoints();
        Scen->AltHomeCell = 5;
        // The first global value chooses between waypoint 98 and the alternate start, which is
        // waypoint 5 here.
        EndGame.GlobalValues[0] = c.Alternate;
        // Static so that the lambda, which captures nothing, can read it; it is assigned
        // separately because a static's initialiser would run only for the first case.
        static const char* waypoints;
        waypoints = c.Waypoints;
        MapSectionRows.Read_Waypoints = [](GameINIClass&) {
            int number = 0;
            int x = 0;
            int y = 0;
            // Each pass reads one "number=x,y" and moves past the next space. "98=30,40 5=33,33"
            // gives two waypoints, and an empty text gives none because sscanf matches nothing.
            for (const char* at = waypoints; std::sscanf(at, "%d=%d,%d", &number, &x, &y) == 3;) {
                Scen->Set_Waypoint(number, Cell(x, y));
                at = std::strchr(at, ' ');
                if (at == nullptr) {
                    break;
                }
                ++at;
            }
        };
        ASSERT_TRUE(Read("[Map]\nSize=0,0,40,30\n"));
        for (const Cell& bookmark : Scen->ViewBookmarks) {
            EXPECT_EQ(bookmark, c.Home);
        }
        EXPECT_EQ(TacticalMap->Get_Tactical_Centre(), view_at(c.Home));
        // Holds even for the case with no waypoints, so the read itself fills in the home waypoint
        // when the scenario has none.
        EXPECT_TRUE(Scen->Is_Valid_Waypoint(98));
    }
    delete TacticalMap;
}

TEST_F(MapSectionTest, WaypointsAreReadBeforeTheHomeViewAndWrittenAfterTheMap)
{
    TacticalMap = new Tactical();
    // A waypoint is stored as Y * 1000 + X: 40030 is cell (30,40) and 12034 is cell (34,12).
    ASSERT_TRUE(Read("[Map]\nSize=0,0,40,30\n[Waypoints]\n98=40030\n3=12034\n"));
    // The home waypoint came from the file, so the view's bookmarks are there
    // and not in the middle.
    EXPECT_EQ(Scen->ViewBookmarks[0], Cell(30, 40));
    // The cell carries its flag although the waypoints are in a section of their own, so the read
    // must have marked the finished map.
    EXPECT_NE(TheMap[Cell(34, 12)]->Flags & CELL_WAYPOINT, 0u);

    GameINIClass ini;
    ASSERT_TRUE(GameMap.Write_INI(ini));
    EXPECT_EQ(ini.Get_Int("Waypoints", "98", 0), 40030);
    EXPECT_EQ(ini.Get_Int("Waypoints", "3", 0), 12034);
    // Just the two that were read: nothing is written for waypoints that are not set.
    EXPECT_EQ(ini.Entry_Count("Waypoints"), 2);
    delete TacticalMap;
}

TEST_F(MapSectionTest, RectanglesThatGiveNoMapAreRefused)
{
    ASSERT_TRUE(Read("[Map]\nSize=0,0,30,20\nTheater=SNOW\n"));
    // A mark that a rebuilt map would lose, to show that a refused read leaves the old cells in
    // place.
    TheMap[Cell(25, 10)]->IsoTileTypeIndex = 3;
    // The refused texts cover empty and negative sizes, negative or far origins, and a width near
    // the 32-bit limit that could overflow when added to. 300 + 212 = 512 is one more than the 256
    // + 255 = 511 accepted below. The last two have a playable area that only touches the map's
    // edge, such as one starting at column 20 of a map 20 wide.
    const char* refused[] = {
        "Size=0,0,0,20", "Size=0,0,20,-3", "Size=0,0,300,212", "Size=-1,0,20,20", "Size=0,-5,20,20",
        "Size=500,0,20,20", "Size=0,500,20,20", "Size=2147483647,0,20,20",
        "Size=0,0,20,20\nLocalSize=20,0,5,5", "Size=4,4,20,20\nLocalSize=0,0,4,40",
    };
    for (const char* keys : refused) {
        SCOPED_TRACE(keys);
        Trace().clear();
        EXPECT_FALSE(Read(std::string("[Map]\nTheater=URBAN\n") + keys + "\n"));
        EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, 30, 20));
        EXPECT_EQ(TheMap[Cell(25, 10)]->IsoTileTypeIndex, 3);
        // The refused text asks for URBAN, so the rectangles have to be checked before the theater
        // is changed.
        EXPECT_EQ(Scen->Theater, 1);
        EXPECT_EQ(Trace().size(), 1u);
    }
    // The largest map the walk allows, and a playable area cut to the map.
    ASSERT_TRUE(Read("[Map]\nSize=0,0,256,255\nLocalSize=200,0,100,100\n"));
    // The right side is cut two columns inside the map, 254 - 200 = 54, while the top moves from 0
    // to 2 and the height stays 100.
    EXPECT_EQ(TheMap.LocalRect, TRect<int32_t>(200, 2, 54, 100));
    // An empty one anywhere is no playable area.
    ASSERT_TRUE(Read("[Map]\nSize=0,0,20,20\nLocalSize=30,3,0,9\n"));
    // The zero width alone makes the area empty, so its place outside the map is no reason to
    // refuse it.
    EXPECT_EQ(TheMap.LocalRect, TRect<int32_t>(2, 2, 0, 0));
}

// Maps too small for the margins of the playable area are written with an
// empty one, and read back with it.
TEST_F(MapSectionTest, SmallMapsReadBackTheirPlayableArea)
{
    for (int32_t width = 1; width <= 10; ++width) {
        for (int32_t height = 1; height <= 12; ++height) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
            Make_Map(width, height);
            const TRect<int32_t> local = TheMap.LocalRect;
            GameINIClass ini;
            ASSERT_TRUE(GameMap.Write_INI(ini));
            // Spoils the rectangle, so that a match afterwards has to come from the read.
            TheMap.LocalRect = TRect<int32_t>(1, 1, 1, 1);
            ASSERT_TRUE(GameMap.Read_INI(ini));
            EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, width, height));
            EXPECT_EQ(TheMap.LocalRect, local);
        }
    }
    // What the writer made before an empty area had one form.
    ASSERT_TRUE(Read("[Map]\nSize=0,0,10,6\nLocalSize=2,2,6,0\n"));
    // One zero side makes both zero, so an empty area has a single form whatever the other side
    // said.
    EXPECT_EQ(TheMap.LocalRect, TRect<int32_t>(2, 2, 0, 0));
}

// The rows as they were before a test traced them.
TheaterSetupRow RealRows[THEATER_SETUP_ROWS];

// Row N noted with what it is given and the counter, making five objects
// before its own step runs.
template <int N>
void Traced_Row(const TheaterSetupState& state)
{
    // Logs before the real step runs, so the number is the counter as this row found it. N is a
    // template argument because a step is a plain function pointer and cannot carry a row number.
    Trace().push_back(std::string(RealRows[N].Row) + " " + std::to_string(state.Theater) +
                      (state.Changed ? " changed " : " ") + std::to_string(Scen->UniqueID));
    // Stands for the objects a row creates, which makes the counter's course through the rows
    // visible.
    Scen->UniqueID += 5;
    if (RealRows[N].Step != nullptr) {
        RealRows[N].Step(state);
    }
}

TEST_F(MapSectionTest, TheaterSetUpRunsItsRowsInOrder)
{
    // Must come before the steps are replaced: a copy made later would hold the traced functions,
    // which would then call themselves.
    std::copy(std::begin(TheaterSetupRows), std::end(TheaterSetupRows), RealRows);
    // All but the counter's own step.
    void (*const traced[THEATER_SETUP_ROWS])(const TheaterSetupState&) = {
        Traced_Row<0>, Traced_Row<1>, nullptr, Traced_Row<3>, Traced_Row<4>, Traced_Row<5>, Traced_Row<6>,
        Traced_Row<7>};
    // Row 2 is left alone because it is the step that moves the counter.
    for (int i = 0; i < THEATER_SETUP_ROWS; ++i) {
        if (traced[i] != nullptr) {
            TheaterSetupRows[i].Step = traced[i];
        }
    }
    // Each row as it saw the counter, less what it was as the set-up began.
    const auto read = [](const char* theater) {
        Trace().clear();
        EXPECT_TRUE(Read(std::string("[Map]\nSize=0,0,20,20\nTheater=") + theater + "\n"));
        std::vector<std::string> rows;
        int32_t start = -1;
        for (const std::string& line : Trace()) {
            if (line.rfind("log", 0) == 0) {
                continue;
            }
            // The counter is the last word of the line: "AnimTypeClass::Init 1 changed 10010" is
            // cut after "changed " and the number is read from there.
            const size_t number = line.rfind(' ') + 1;
            const int32_t counter = std::stoi(line.substr(number));
            if (start < 0) {
                // Later reads start from a higher counter, so the rows are compared by their
                // distance from the first one.
                start = counter;
            }
            rows.push_back(line.substr(0, number) + "+" + std::to_string(counter - start));
        }
        // Rows 0 and 1 add 10, but row 2 brings the counter to exactly 10000 past the start,
        // however many objects came before it. The five rows after it add 25.
        EXPECT_EQ(Scen->UniqueID, start + 10000 + 25);
        return rows;
    };
    EXPECT_EQ(read("SNOW"), (std::vector<std::string>{
                                "TerrainTypeClass::Init 1 changed +0",
                                "IsometricTileTypeClass::Init_Theater 1 changed +5",
                                "OverlayTypeClass::Init 1 changed +10000",
                                "BuildingTypeClass::Init 1 changed +10005",
                                "AnimTypeClass::Init 1 changed +10010",
                                "SmudgeTypeClass::Init 1 changed +10015",
                                "VeinholeMonsterClass::Init_Theater 1 changed +10020",
                            }));
    // The traced rows still run the real steps, so the snow catalogue is there: 4 ice tiles and 1
    // snow tile.
    EXPECT_EQ(IsoTileTypes.Count(), 5);
    // The same theater again keeps its catalogue; a saved game's load
    // forgets it.
    EXPECT_EQ(read("SNOW")[1], "IsometricTileTypeClass::Init_Theater 1 +5");
    // Entry 1 is the tile catalogue's row, the one whose "changed" mark tells whether it is
    // rebuilt.
    EXPECT_EQ(read("TEMPERATE")[1], "IsometricTileTypeClass::Init_Theater 0 changed +5");
    LastMapTheater = -1;
    EXPECT_EQ(read("TEMPERATE")[1], "IsometricTileTypeClass::Init_Theater 0 changed +5");
}

TEST_F(MapSectionTest, RowsStillMissing)
{
    std::vector<std::string> missing;
    for (const MapSectionRowOwner& row : Map_Section_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // Compares with an empty list instead of a count, so a failure prints the names of the rows.
    EXPECT_EQ(missing, (std::vector<std::string>{}));
}

TEST_F(MapSectionTest, WrittenMapsReadBackTheSame)
{
    // Origin, playable area, theater, level and fill all differ from the defaults, so a value lost
    // on the way shows up.
    ASSERT_TRUE(Read("[Map]\nSize=3,1,60,41\nLocalSize=5,4,40,30\nTheater=SNOW\nLevel=2\nFill=water\n"));
    std::mt19937 random(14);
    TheMap.Reset_Cell_Iterator();
    for (CellClass* cell = TheMap.Next_Cell(); cell != nullptr; cell = TheMap.Next_Cell()) {
        // About a third of the cells keep the fill, which mixes plain and changed cells in the
        // pack.
        if (random() % 3 != 0) {
            // The values stay within what the snow files offer, five tiles of four sub-tiles, so
            // that the cells come back unchanged from the read.
            cell->IsoTileTypeIndex = int32_t(random() % 5);
            cell->IsoTileSubIndex = uint8_t(random() % 4);
            cell->Level = int8_t(random() % 9);
        }
    }
    const auto ground = Ground();
    const TRect<int32_t> map = TheMap.MapRect;
    const TRect<int32_t> local = TheMap.LocalRect;

    GameINIClass ini;
    // A leftover key: if the writer kept it, the file would go on asking for a level that the
    // packed cells already hold.
    ini.Put_String("Map", "Level", "7");
    ASSERT_TRUE(GameMap.Write_INI(ini));
    EXPECT_FALSE(ini.Is_Present("Map", "Level"));
    EXPECT_FALSE(ini.Is_Present("Map", "Fill"));
    char theater[16];
    ini.Get_String("Map", "Theater", "", theater, sizeof(theater));
    EXPECT_STREQ(theater, "SNOW");
    // The two rectangles and the theater; the fill keys are gone.
    EXPECT_EQ(ini.Entry_Count("Map"), 3);
    EXPECT_TRUE(ini.Is_Present("IsoMapPack5", "1"));

    // Puts a different theater and map in place, so the comparisons below cannot pass on
    // leftovers.
    Scen->Theater = 0;
    Make_Map(10, 10);
    ASSERT_TRUE(GameMap.Read_INI(ini));
    EXPECT_EQ(Scen->Theater, 1);
    EXPECT_EQ(TheMap.MapRect, map);
    EXPECT_EQ(TheMap.LocalRect, local);
    EXPECT_EQ(Ground(), ground);
}

TEST_F(MapSectionTest, PackedSectionsApplyInVersionOrder)
{
    // Version 2 by hand: one literal run of LCW, the records and 101 end
    // marks.
    Bytes raw;
    for (const auto& [x, y, tile] : {std::tuple{20, 15, 1}, {22, 15, 3}}) {
        Append_LE16(raw, uint16_t(x));
        Append_LE16(raw, uint16_t(y));
        Append_LE32(raw, uint32_t(tile));
        raw.push_back(0);
        raw.push_back(1);
    }
    // Two records of 10 bytes and 404 zero bytes make 424 raw bytes.
    raw.insert(raw.end(), 4 * 101, 0);
    Bytes v2;
    // A literal command holds its length in six bits, so it covers at most 63 bytes. The 424 bytes
    // take six runs of 63, each opened by 0xBF, and one of 46, opened by 0xAE.
    for (size_t at = 0; at < raw.size(); at += 63) {
        const size_t run = std::min<size_t>(63, raw.size() - at);
        v2.push_back(uint8_t(0x80 | run));
        v2.insert(v2.end(), raw.begin() + long(at), raw.begin() + long(at + run));
    }
    // A literal command of length zero ends the stream.
    v2.push_back(0x80);
    Bytes section;
    // The block starts with the packed size and then the raw size, here 424 + 7 + 1 = 432 and 424.
    Append_LE16(section, uint16_t(v2.size()));
    Append_LE16(section, uint16_t(raw.size()));
    section.insert(section.end(), v2.begin(), v2.end());

    // Shares cell (20,15) with the version 2 records but gives tile 4 and level 2 instead of tile
    // 1 and level 1.
    const IsoMapPackRecord v5[] = {{Cell(20, 15), 4, 1, 2, 0}};
    GameINIClass ini;
    Load_Text(ini, "[Map]\nSize=0,0,30,20\n");
    // Version 5 is stored first although it is to be applied last, so the result cannot come from
    // the order in the file.
    ASSERT_TRUE(Store_IsoMapPack5(ini, v5, 1));
    ASSERT_TRUE(ini.Put_UUBlock("IsoMapPack2", section.data(), int32_t(section.size())));
    ASSERT_TRUE(GameMap.Read_INI(ini));
    EXPECT_EQ(TheMap[Cell(20, 15)]->IsoTileTypeIndex, 4);
    EXPECT_EQ(TheMap[Cell(20, 15)]->Level, 2);
    // Only version 2 names this cell, so its tile survives the later section.
    EXPECT_EQ(TheMap[Cell(22, 15)]->IsoTileTypeIndex, 3);

    // A block cut short fails the load.
    Bytes packed;
    ASSERT_TRUE(Encode_IsoMapPack5(v5, 1, packed));
    // The headers still promise the full size, so the decoder runs out of input one byte early.
    packed.pop_back();
    ASSERT_TRUE(ini.Put_UUBlock("IsoMapPack5", packed.data(), int32_t(packed.size())));
    Trace().clear();
    EXPECT_FALSE(GameMap.Read_INI(ini));
    EXPECT_EQ(Log_Lines("IsoMapPack5"), 1);
}

}  // namespace

namespace {

// The cells of the diamond as version-5 records, each level from `level`.
template <class Level>
std::vector<IsoMapPackRecord> Records(int32_t width, int32_t height, Level level)
{
    std::vector<IsoMapPackRecord> records;
    // The loops run over more than the diamond, and the test inside picks its cells.
    for (int32_t y = 0; y < 2 * (width + height); ++y) {
        for (int32_t x = 0; x < width + height + 1; ++x) {
            const Cell cell(x, y);
            // For a map of 30 by 20 the sum X + Y runs from 31 to 70 and the difference stays
            // below 30 either way: (25,10) is in, (30,0) is not.
            if (x + y > width && x + y <= width + 2 * height && std::abs(x - y) < width) {
                records.push_back({cell, 0, 0, int8_t(level(cell)), 0});
            }
        }
    }
    return records;
}

TEST_F(MapSectionTest, TheZonesAreRebuiltLastFromTheCellsRead)
{
    // A line of cells four levels up parts the ground; the local area ends
    // before the bottom rows.
    const LandCharacteristicsStruct saved = LandCharacteristics[LAND_CLEAR];
    // Clear ground is made passable at all speeds, so that only the raised line and the local
    // area's border can part the zones.
    for (float& speed : LandCharacteristics[LAND_CLEAR].Speeds) {
        speed = 1.0f;
    }
    // The line at X = 25 lies between `left` at 22 and `right` at 28.
    const auto records = Records(30, 20, [](const Cell& cell) { return cell.X == 25 ? 4 : 0; });
    GameINIClass ini;
    Load_Text(ini, "[Map]\nSize=0,0,30,20\nLocalSize=2,2,26,10\n");
    ASSERT_TRUE(Store_IsoMapPack5(ini, records.data(), int32_t(records.size())));
    ASSERT_TRUE(GameMap.Read_INI(ini));

    const Cell left(22, 20);
    const Cell right(28, 20);
    const Cell below(30, 35);
    // Checks the choice of cells first: two inside the playable area, and one on the map but below
    // it.
    ASSERT_TRUE(TheMap.In_Local_Area(left, true) && TheMap.In_Local_Area(right, true));
    ASSERT_TRUE(TheMap.In_Map(below) && !TheMap.In_Local_Area(below, true));
    // The two sides can differ only if the zones are built after the packed levels are applied; on
    // the flat ground from before they would be one.
    EXPECT_NE(TheMap.Zone_At(left, 1, false), TheMap.Zone_At(right, 1, false));
    EXPECT_EQ(TheMap.Zone_At(left, 1, false), TheMap.Zone_At(Cell(22, 18), 1, false));
    EXPECT_EQ(TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(below)].Passability, PASSABILITY_OUTSIDE);
    // A cell outside the playable area belongs to no zone, which reads as 0xFFFF.
    EXPECT_EQ(TheMap.Zone_At(below, 1, false), 0xFFFF);
    EXPECT_GT(TheMap.SubzoneCount[0], 1);
    LandCharacteristics[LAND_CLEAR] = saved;
}

TEST_F(MapSectionTest, AMapOfTooManyRegionsIsRefused)
{
    // Every cell four levels from each of its eight neighbours: a region
    // each, more than the region word numbers.
    const auto records = Records(200, 200, [](const Cell& cell) { return 4 * (cell.X % 2 + 2 * (cell.Y % 2)); });
    GameINIClass ini;
    Load_Text(ini, "[Map]\nSize=0,0,200,200\n");
    ASSERT_TRUE(Store_IsoMapPack5(ini, records.data(), int32_t(records.size())));
    // The size itself is allowed, 200 + 200 = 400 being under the limit of 511, so the refusal
    // comes from the regions, as the log lines confirm.
    EXPECT_FALSE(GameMap.Read_INI(ini));
    EXPECT_EQ(Log_Lines("regions"), 2);
}

}  // namespace
