// The shared test world: generated worlds loaded through the game's readers,
// addressed by picture coordinates, torn down to the start state, dumped
// back to world text and checksummed the same in two processes.
#include "world/test_world.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "foundation/countdown.h"
#include "game/game_loop.h"
#include "io/temp_folder.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_game.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"

namespace {

// The ground of every picture cell: tile, sub-tile, level.
std::vector<std::array<int32_t, 3>> Picture_Ground(const TestWorld& world)
{
    std::vector<std::array<int32_t, 3>> ground;
    const content::WorldGeometry& g = world.Picture().Geometry;
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            const CellClass& cell = world.Cell(c, r);
            ground.push_back({cell.IsoTileTypeIndex, cell.IsoTileSubIndex, cell.Level});
        }
    }
    return ground;
}

std::vector<std::string> Nonempty_Registries()
{
    std::vector<std::string> left;
    for (const WorldRegistry& registry : World_Registries()) {
        if (registry.Count() != 0) {
            left.push_back(registry.Name);
        }
    }
    return left;
}

TEST(TestWorld, LoadsAStandardWorldThroughTheReaders)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    EXPECT_TRUE(GameActive);
    ASSERT_NE(Rules, nullptr);
    EXPECT_EQ(ScenarioInit, 0);
    const content::WorldGeometry& g = w.Picture().Geometry;
    EXPECT_EQ(TheMap.MapRect, TRect<int32_t>(0, 0, g.Width, g.Height));
    // Every picture cell is playable, raised ones included.
    for (int32_t r = 0; r < g.Rows; ++r) {
        for (int32_t c = 0; c < g.Columns; ++c) {
            ASSERT_TRUE(TheMap.In_Local_Area(w.At(c, r), true)) << c << "," << r << "\n" << w.Dump();
            ASSERT_EQ(&w.Cell(c, r), TheMap[w.At(c, r)]);
        }
    }
    // The rules came from the generated RULES.INI, under their fixed IDs.
    EXPECT_NE(w.Type<UnitTypeClass>("TANK"), nullptr);
    EXPECT_NE(w.Type<WarheadTypeClass>("AP"), nullptr);
    EXPECT_EQ(w.Type<UnitTypeClass>("AP"), nullptr);
    EXPECT_EQ(w.Type<UnitTypeClass>("NOSUCH"), nullptr);
    // The houses of the world, its first the player's.
    EXPECT_EQ(Houses.Count(), 5);
    ASSERT_NE(w.House("Azure"), nullptr);
    EXPECT_EQ(PlayerPtr, w.House("Azure"));
    EXPECT_NE(w.House("Special"), nullptr);
    EXPECT_EQ(w.House("Nobody"), nullptr);
}

// A game that ended left its end flags behind (no game loop cleared them):
// the next game, of either start, plays its frames all the same.
TEST(TestWorld, AGameAfterOneThatEndedPlaysItsFrames)
{
    const std::vector<std::function<TestWorld()>> starts = {
        [] { return TestWorld("tiny"); },
        [] { return TestWorld::Start_Skirmish("demo2", 1); },
    };
    for (size_t start = 0; start < starts.size(); ++start) {
        SCOPED_TRACE(start);
        PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = true;
        TestWorld w = starts[start]();
        ASSERT_TRUE(w.Loaded()) << w.Error();
        w.Frame(3);
        EXPECT_EQ(GameFrame, 3);
        EXPECT_EQ(w.Crc_Trail().size(), 3u);
    }
}

TEST(TestWorld, CellsOutsideThePictureCopyItsEdge)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const content::WorldGeometry& g = w.Picture().Geometry;
    const auto ground = [&](int32_t c, int32_t r) {
        const CellClass& cell = w.Cell(c, r);
        return std::array<int32_t, 2>{cell.IsoTileTypeIndex, cell.Level};
    };
    for (int32_t r = 0; r < g.Rows; ++r) {
        SCOPED_TRACE(r);
        ASSERT_NE(TheMap[w.At(-1, r)], nullptr);
        EXPECT_EQ(ground(-1, r), ground(0, r));
        EXPECT_EQ(ground(g.Columns, r), ground(g.Columns - 1, r));
    }
}

TEST(TestWorld, ASecondWorldWhileOneLivesFails)
{
    TestWorld first("tiny");
    ASSERT_TRUE(first.Loaded()) << first.Error();
    const int32_t crc = first.Crc();
    EXPECT_NONFATAL_FAILURE({ TestWorld second("tiny"); }, "one world at a time");
    EXPECT_NONFATAL_FAILURE({ TestWorld second = TestWorld::From_Text(first.Dump()); }, "one world at a time");
    // The refused one took nothing down with it.
    EXPECT_TRUE(GameActive);
    EXPECT_EQ(first.Crc(), crc);
}

TEST(TestWorld, TeardownRestoresTheStartAndASecondLoadEqualsTheFirst)
{
    int32_t crc = 0;
    std::string dump;
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_FALSE(Nonempty_Registries().empty());
        crc = w.Crc();
        dump = w.Dump();
        // What the world changes must not reach the next one.
        Scen->Set_Waypoint(40, Cell(5, 5));
        w.Cell(0, 0).Level = 7;
    }
    EXPECT_EQ(Nonempty_Registries(), std::vector<std::string>{});
    EXPECT_FALSE(GameActive);
    EXPECT_EQ(Rules, nullptr);
    EXPECT_EQ(PlayerPtr, nullptr);
    EXPECT_EQ(TheMap.MapRect, TRect<int32_t>());

    TestWorld again("tiny");
    ASSERT_TRUE(again.Loaded()) << again.Error();
    EXPECT_EQ(again.Crc(), crc);
    EXPECT_EQ(again.Dump(), dump);
}

// A program of many worlds (a fuzz run) makes one save folder, which each
// world leaves empty, and a program that ends leaves no folder behind.
TEST(TestWorld, WorldsShareOneSaveFolderAndTheProgramLeavesNoFolder)
{
    std::string folder;
    std::string text;
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        folder = Save_Folder();
        text = w.Dump();
        ASSERT_TRUE(w.Save_Load());
        EXPECT_TRUE(std::filesystem::exists(folder + "/world.sav"));
    }
    std::error_code error;
    EXPECT_TRUE(std::filesystem::is_empty(folder, error)) << folder << ": " << error.message();
    {
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(Save_Folder(), folder);
    }
    TempFolder temporary;
    EXPECT_NE(Program_Output("TMPDIR=" + temporary.Path.string() + " " + WORLD_CRC_PROGRAM + " tiny"), "");
    EXPECT_TRUE(std::filesystem::is_empty(temporary.Path, error)) << error.message();
}

// A team is folded into the CRC and dumped as comment lines, which a world
// made from the dump reads past; the teardown leaves no team.
TEST(TestWorld, TeamsGoIntoTheCrcAndTheDumpAsComments)
{
    std::string dump;
    {
        TestWorld w("tiny");
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_GT(TeamTypes.Count(), 0);
        const int32_t crc = w.Crc();
        TeamClass* team = w.Make_Team(TeamTypes[0], Houses[0]);
        ASSERT_EQ(Teams.Count(), 1);
        EXPECT_NE(w.Crc(), crc);
        dump = w.Dump();
        EXPECT_NE(dump.find(std::string("// team ") + TeamTypes[0]->IniName + " house=" + Houses[0]->IniName),
                  std::string::npos)
            << dump;
        EXPECT_NE(w.Team_Dump().find("members=0"), std::string::npos) << w.Team_Dump();
        team->IsWeak = false;
        EXPECT_EQ(w.Team_Dump().find(" weak"), std::string::npos) << w.Team_Dump();
    }
    EXPECT_EQ(Nonempty_Registries(), std::vector<std::string>{});
    TestWorld back = TestWorld::From_Text(dump);
    ASSERT_TRUE(back.Loaded()) << back.Error();
    EXPECT_EQ(Teams.Count(), 0);
}

TEST(TestWorld, TheCrcSeesCellsScenarioAndTypes)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const int32_t crc = w.Crc();
    EXPECT_EQ(w.Crc(), crc) << "taking the CRC changed the world";

    CellClass& cell = w.Cell(1, 1);
    ++cell.Level;
    EXPECT_NE(w.Crc(), crc);
    --cell.Level;

    ++Scen->Difficulty;
    EXPECT_NE(w.Crc(), crc);
    --Scen->Difficulty;

    UnitTypeClass* const tank = w.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    ++tank->Cost;
    EXPECT_NE(w.Crc(), crc);
    --tank->Cost;
    EXPECT_EQ(w.Crc(), crc);

    // The resource queues count too, and the dump names their sizes.
    ASSERT_GT(Xelorites.Count(), 0);
    XeloriteClass& resource = *Xelorites[0];
    ASSERT_NE(resource.GrowthHeap, nullptr);
    ASSERT_GT(resource.GrowthHeap->Count, 0) << "the tiny world's field queues its cells";
    const std::string queued = " growth=" + std::to_string(resource.GrowthHeap->Count);
    EXPECT_NE(w.Dump().find(queued), std::string::npos) << w.Dump();
    --resource.GrowthHeap->Count;
    EXPECT_NE(w.Crc(), crc);
    ++resource.GrowthHeap->Count;
    EXPECT_EQ(w.Crc(), crc);
}

TEST(TestWorld, TheDumpedPictureLoadsToTheSameCells)
{
    const std::string hand_made =
        "world hills\n"
        "picture\n"
        ".,:\"_~~\n"
        ".|||..~\n"
        ".|^|0.~\n"
        ".|/|..1\n"
        "levels\n"
        "0000000\n"
        "0000000\n"
        "0000022\n"
        "0000022\n";
    const struct {
        const char* Name;  // a standard world, or null for the text above
    } cases[] = {{"tiny"}, {"battle"}, {nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name != nullptr ? c.Name : "hand-made");
        std::vector<std::array<int32_t, 3>> ground;
        std::string dump;
        std::array<Cell, 10> waypoints;
        {
            TestWorld w = c.Name != nullptr ? TestWorld(c.Name) : TestWorld::From_Text(hand_made);
            ASSERT_TRUE(w.Loaded()) << w.Error();
            ground = Picture_Ground(w);
            dump = w.Dump();
            for (int32_t n = 0; n < 10; ++n) {
                Scen->Get_Waypoint_Location(waypoints[size_t(n)], n);
            }
        }
        EXPECT_EQ(dump.find('?'), std::string::npos) << dump;
        TestWorld back = TestWorld::From_Text(dump);
        ASSERT_TRUE(back.Loaded()) << back.Error() << "\n" << dump;
        EXPECT_EQ(Picture_Ground(back), ground) << dump << "\n---\n" << back.Dump();
        for (int32_t n = 0; n < 10; ++n) {
            Cell where;
            Scen->Get_Waypoint_Location(where, n);
            EXPECT_EQ(where, waypoints[size_t(n)]) << "waypoint " << n;
        }
        EXPECT_EQ(back.Dump(), dump);
    }
}

// Blanks around a picture row and lines of blanks are no cells: the test
// world addresses the cells the generator drew.
TEST(TestWorld, AnIndentedPictureKeepsItsCells)
{
    const char* const rows[] = {"~.......", "........", "........", "........", "........", "...:....",
                                "........", "........", "........", "........", ".......^"};
    std::string plain = "world flat\npicture\n";
    std::string indented = "world flat\npicture\n  \t \n";
    for (const char* row : rows) {
        plain += std::string(row) + "\n";
        indented += std::string("   ") + row + "  \n\t\n";
    }
    std::vector<std::array<int32_t, 3>> ground;
    std::string dump;
    {
        TestWorld w = TestWorld::From_Text(plain);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ground = Picture_Ground(w);
        dump = w.Dump();
    }
    TestWorld w = TestWorld::From_Text(indented);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    EXPECT_EQ(w.Picture().Geometry.Columns, 8);
    EXPECT_EQ(w.Picture().Geometry.Rows, 11);
    EXPECT_EQ(Picture_Ground(w), ground);
    EXPECT_EQ(w.Dump(), dump);
    for (const char* row : {rows[0], rows[5], rows[10]}) {
        EXPECT_NE(w.Dump().find(std::string("\n") + row + "\n"), std::string::npos) << row << "\n" << w.Dump();
    }
}

TEST(TestWorld, TextErrorsFailTheTestNamingTheirLine)
{
    EXPECT_NONFATAL_FAILURE(
        {
            TestWorld w = TestWorld::From_Text("world bad\npicture\n..\n.Q\n");
            EXPECT_FALSE(w.Loaded());
        },
        "(1,1)");
    EXPECT_NONFATAL_FAILURE({ TestWorld w("nosuchworld"); }, "nosuchworld");
    // A failed world leaves nothing behind.
    EXPECT_EQ(Nonempty_Registries(), std::vector<std::string>{});
    EXPECT_FALSE(GameActive);
}

// The CRC of a world in another process, from the world_crc program.
std::string Child_Crc(const char* world)
{
    return Program_Output(std::string(WORLD_CRC_PROGRAM) + " " + world);
}

TEST(TestWorld, TwoLoadsAndAnotherProcessAgreeOnTheCrc)
{
    for (const char* name : {"tiny", "battle"}) {
        SCOPED_TRACE(name);
        int32_t first = 0;
        {
            TestWorld w(name);
            ASSERT_TRUE(w.Loaded()) << w.Error();
            first = w.Crc();
        }
        TestWorld w(name);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(w.Crc(), first);
        EXPECT_EQ(Child_Crc(name), std::to_string(first) + "\n");
    }
}

// The cells' bytes fed to the CRC as they are saved give what gathering
// them whole gives; a world read from the generator's folder, here or in
// world_crc, checksums as the generated one.
TEST(TestWorld, FastCrcAndFolderLoadsAgreeWithThePlainOnes)
{
    for (const std::string name : {"tiny", "battle"}) {
        SCOPED_TRACE(name);
        int32_t generated = 0;
        {
            TestWorld w(name);
            ASSERT_TRUE(w.Loaded()) << w.Error();
            generated = w.Crc();
            EXPECT_EQ(w.Crc(TestWorld::CellBytes::COLLECTED), generated);
        }
        TempFolder data;
        const std::string folder = data / name;
        std::string error;
        ASSERT_TRUE(content::Generate_Profile_To_Folder(name, folder, &error)) << error;
        {
            TestWorld w = TestWorld::From_Folder(name, folder);
            ASSERT_TRUE(w.Loaded()) << w.Error();
            EXPECT_EQ(w.Crc(), generated);
            EXPECT_EQ(w.Crc(TestWorld::CellBytes::COLLECTED), generated);
        }
        EXPECT_EQ(Program_Output(std::string(WORLD_CRC_PROGRAM) + " " + name + " --from " + folder),
                  std::to_string(generated) + "\n");
        // After a folder's world a generated one reads its own files again.
        TestWorld again(name);
        ASSERT_TRUE(again.Loaded()) << again.Error();
        EXPECT_EQ(again.Crc(), generated);
    }
}

TEST(TestWorld, AFolderWithoutTheFilesFailsSayingWhy)
{
    EXPECT_NONFATAL_FAILURE({ TestWorld w = TestWorld::From_Folder("tiny", "/nonexistent/xe"); },
                            "cannot list /nonexistent/xe");
    TempFolder empty;
    EXPECT_NONFATAL_FAILURE({ TestWorld w = TestWorld::From_Folder("tiny", empty.Path.string()); }, "RULES.INI");
    EXPECT_EQ(Nonempty_Registries(), std::vector<std::string>{});
    EXPECT_FALSE(GameActive);

    const std::string program = WORLD_CRC_PROGRAM;
    EXPECT_EQ(Program_Output(program + " tiny --from /nonexistent/xe 2>/dev/null"), "exit 256: ");
    for (const char* arguments : {"", " tiny --from", " tiny --objects --objects", " tiny --form x"}) {
        EXPECT_EQ(Program_Output(program + arguments + " 2>/dev/null"), "exit 512: ") << arguments;
    }
}

}  // namespace

// The objects block's vehicles are read as the scenario's [Units], and the
// dump writes them back as objects lines that load to the same vehicles.
TEST(TestWorld, ObjectsLinesLoadAsVehiclesAndDumpBack)
{
    const std::string text = "world cars\nplayer Azure\nhouse Azure country=Azure control=player\n"
                             "house Crimson country=Crimson control=computer\n"
                             "objects\nAzure TANK 1,1\nCrimson APC 4,3 Guard 0 128\n"
                             "picture\n......\n......\n......\n......\n......\n......\n";
    std::string dump;
    {
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_EQ(Units.Count(), 2);
        EXPECT_EQ(Units[0]->Get_Cell(), w.At(1, 1));
        EXPECT_STREQ(Units[0]->Owner->IniName, "Azure");
        EXPECT_EQ(Units[0]->Strength, Units[0]->Type->Strength);
        EXPECT_EQ(Units[1]->Get_Cell(), w.At(4, 3));
        EXPECT_STREQ(Units[1]->Type->IniName, "APC");
        EXPECT_EQ(Units[1]->Strength, Units[1]->Type->Strength / 2);
        dump = w.Dump();
        EXPECT_NE(dump.find("\nobjects\nAzure TANK 1,1 Guard 0 256\nCrimson APC 4,3 Guard 0 128\npicture\n"),
                  std::string::npos)
            << dump;
    }
    TestWorld back = TestWorld::From_Text(dump);
    ASSERT_TRUE(back.Loaded()) << back.Error() << "\n" << dump;
    EXPECT_EQ(Units.Count(), 2);
    EXPECT_EQ(back.Dump(), dump);
}

// A [Structures] line's upgrades go into its building as the scenario is
// read, as in a game; the upgrades leave no building of their own.
TEST(TestWorld, AStructuresLineInstallsItsUpgrades)
{
    std::string text = "world base\nplayer Azure\nhouse Azure country=Azure control=player\n"
                       "ini Basic NewINIFormat=4\nini YARD Upgrades=2\nini TURRET PowersUpBuilding=YARD\n"
                       "picture\n........\n........\n........\n........\n........\n........\n"
                       "........\n........\n";
    WorldPicture picture;
    std::string error;
    ASSERT_TRUE(Scan_World(text, picture, error)) << error;
    int32_t x = 0;
    int32_t y = 0;
    picture.Geometry.Picture_To_Cell(1, 1, x, y);
    text.insert(text.find("picture\n"), "ini Structures 0=Azure,YARD,256," + std::to_string(x) + "," +
                                             std::to_string(y) + ",0,None,0,0,1,2,1,TURRET,TURRET\n");
    TestWorld w = TestWorld::From_Text(text);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(Buildings.Count(), 1);
    const BuildingClass& yard = *Buildings[0];
    const BuildingTypeClass* const turret = w.Type<BuildingTypeClass>("TURRET");
    EXPECT_EQ(yard.UpgradeLevel, 2);
    EXPECT_EQ(yard.Upgrades[0], turret);
    EXPECT_EQ(yard.Upgrades[1], turret);
    EXPECT_EQ(w.House("Azure")->CurBuildings, 1);
}

// Building lines of the objects block are read as the scenario's
// [Structures] at their top-left cells and dump back the same.
TEST(TestWorld, ObjectsLinesOfBuildingsLoadAsStructuresAndDumpBack)
{
    const std::string text = "world base\nplayer Azure\nhouse Azure country=Azure control=player\n"
                             "house Crimson country=Crimson control=computer\n"
                             "objects\nAzure YARD 1,1\nCrimson POWER 5,4 Guard 0 128\n"
                             "picture\n........\n........\n........\n........\n........\n........\n"
                             "........\n........\n";
    std::string dump;
    {
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        ASSERT_EQ(Buildings.Count(), 2);
        EXPECT_EQ(Buildings[0]->Top_Left_Cell(), w.At(1, 1));
        EXPECT_STREQ(Buildings[0]->Type->IniName, "YARD");
        EXPECT_EQ(Buildings[0]->Strength, Buildings[0]->Type->Strength);
        EXPECT_EQ(w.Cell(2, 2).Cell_Building(), Buildings[0]);
        EXPECT_STREQ(Buildings[1]->Owner->IniName, "Crimson");
        EXPECT_EQ(Buildings[1]->Strength, Buildings[1]->Type->Strength / 2);
        EXPECT_EQ(Units.Count(), 0);
        dump = w.Dump();
        EXPECT_NE(dump.find("\nobjects\nAzure YARD 1,1 Guard 0 256\nCrimson POWER 5,4 Guard 0 128\npicture\n"),
                  std::string::npos)
            << dump;
    }
    TestWorld back = TestWorld::From_Text(dump);
    ASSERT_TRUE(back.Loaded()) << back.Error() << "\n" << dump;
    EXPECT_EQ(Buildings.Count(), 2);
    EXPECT_EQ(back.Dump(), dump);
}
