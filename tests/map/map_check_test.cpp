// The connectivity report, written into a folder of the test's own.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/theater/tile_sets.h"
#include "map/map.h"
#include "rules/movement_zone_type.h"
#include "world/test_world.h"

namespace {

// The test runs in a fresh temporary folder, removed after it.
class MapCheckTest : public testing::Test {
protected:
    MapCheckTest()
    {
        char pattern[] = "/tmp/map_check_XXXXXX";
        Folder = mkdtemp(pattern);
        Home = std::filesystem::current_path();
        std::filesystem::current_path(Folder);
    }
    ~MapCheckTest() override
    {
        std::filesystem::current_path(Home);
        std::filesystem::remove_all(Folder);
    }
    static std::string Report()
    {
        std::ifstream in("MapCheck.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path Folder;
    std::filesystem::path Home;
};

// Clear ground, a plateau ringed by rock with its ramp on the east, water
// and a bridge across it.
const char* const Picture =
    "world check\n"
    "picture\n"
    "..|||.....\n"
    "..|^/.....\n"
    "..|||.....\n"
    "...~~~~...\n"
    "..~~~~~~..\n"
    "...~~~~...\n"
    "..........\n";

// A bridge along row 4 laid by hand, one cell of a piece each: the near
// head's centre, the middle pieces' cells beside their anchors, the far
// head's anchor; no deck yet.
void Lay_Pieces(TestWorld& w)
{
    const auto tile = [&w](int32_t col, int32_t tile, int32_t sub) {
        w.Cell(col, 4).IsoTileTypeIndex = BridgeSet + tile;
        w.Cell(col, 4).IsoTileSubIndex = uint8_t(sub);
    };
    tile(2, 0, 7);
    for (int32_t col = 3; col <= 6; ++col) {
        tile(col, 6, 5);
    }
    tile(7, 2, 4);
    EXPECT_TRUE(TheMap.Rebuild_Zone_Data());
}

// The deck over the water, along X, is set by hand, as the bridge code
// will.
void Lay_Deck(TestWorld& w)
{
    for (int32_t col = 3; col <= 6; ++col) {
        w.Cell(col, 4).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
    }
    EXPECT_TRUE(TheMap.Rebuild_Zone_Data());
}

TEST_F(MapCheckTest, AConnectedWorldWritesAnEmptyReport)
{
    TestWorld w = TestWorld::From_Text(Picture);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    Lay_Pieces(w);
    {
        std::ofstream earlier("MapCheck.txt");
        earlier << "an earlier report\n";
    }
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(w.At(0, 6), w.At(3, 1), MZONE_NORMAL, false, false, false));
    EXPECT_TRUE(TheMap.Map_Check()) << Report();
    EXPECT_EQ(Report(), "");

    // With the deck, the ground movers cross it and reach it from both
    // banks. Ships take its cells for the ends of the link, on land and
    // so both in the blocked zone, which the zones call one: the cells of
    // one half against those of the other are reported.
    Lay_Deck(w);
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(w.At(0, 6), w.At(4, 4), MZONE_NORMAL, false, true, false));
    EXPECT_FALSE(TheMap.Map_Check());
    std::string expected;
    for (const int32_t near : {3, 4}) {
        for (const char* zone : {"Water", "WaterBeach"}) {
            for (const int32_t far : {5, 6}) {
                const Cell a = w.At(near, 4);
                const Cell b = w.At(far, 4);
                expected += "Failure: (" + std::to_string(a.X) + "," + std::to_string(a.Y) + ")->(" +
                            std::to_string(b.X) + "," + std::to_string(b.Y) + ") ; (bridge->bridge) ; MZONE " + zone +
                            "\n";
            }
        }
    }
    EXPECT_EQ(Report(), expected);
}

TEST_F(MapCheckTest, AConnectionTheZonesKeepIsReported)
{
    TestWorld w = TestWorld::From_Text(Picture);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    Lay_Pieces(w);
    // The finest layer forgets that two subzones of the open ground touch.
    const Cell a = w.At(8, 6);
    const int32_t sa = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(a)].Subzone[0];
    auto& connections = TheMap.SubzoneLayers[0][sa].Connections;
    ASSERT_GT(connections.Count(), 0);
    const uint32_t sb = connections[0].Subzone;
    connections.Clear();
    auto& back = TheMap.SubzoneLayers[0][sb].Connections;
    for (int32_t i = back.Count() - 1; i >= 0; --i) {
        if (back[i].Subzone == uint32_t(sa)) {
            back.Delete(i);
        }
    }
    EXPECT_FALSE(TheMap.Map_Check());
    const std::string report = Report();
    EXPECT_NE(report.find("; (ground->ground) ; MZONE Normal\n"), std::string::npos) << report;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        char kind[32] = {};
        char zone[32] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "Failure: (%d,%d)->(%d,%d) ; (%31[^)]) ; MZONE %31s", &x1, &y1, &x2, &y2,
                              kind, zone),
                  6)
            << line;
        const int32_t s1 = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(Cell(x1, y1))].Subzone[0];
        const int32_t s2 = TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(Cell(x2, y2))].Subzone[0];
        EXPECT_TRUE(s1 == sa || s2 == sa) << line;
    }
}

TEST_F(MapCheckTest, AReportThatCannotBeOpenedChecksNothing)
{
    TestWorld w = TestWorld::From_Text(Picture);
    ASSERT_TRUE(w.Loaded()) << w.Error();
    Lay_Pieces(w);
    std::filesystem::create_directory("MapCheck.txt");
    EXPECT_FALSE(TheMap.Map_Check());
    EXPECT_TRUE(std::filesystem::is_directory("MapCheck.txt"));
}

}  // namespace

namespace {

// Every pair of cells of the standard worlds, up to four searches a pair
// for each movement zone: far too slow for CI (about two minutes for
// "tiny"; the others grow with the square of their cell counts, to hours
// for "demo4"), so run by hand:
//   map_map_check_test --gtest_also_run_disabled_tests --gtest_filter='*Standard*'
TEST_F(MapCheckTest, DISABLED_StandardWorlds)
{
    for (const char* name : {"tiny", "demo2", "demo4", "battle"}) {
        SCOPED_TRACE(name);
        TestWorld w(name);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_TRUE(TheMap.Map_Check()) << Report();
    }
}

}  // namespace
