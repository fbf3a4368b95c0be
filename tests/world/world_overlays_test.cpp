// Overlays and smudges of generated worlds, read through the real readers:
// resource fields settled by their neighbours, walls joined and in the
// zones, crates and smudges from their world lines, all back in the dump.
#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t NORMAL = 0;

std::string Overlay_Id(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index]->IniName : "-";
}

std::string Smudge_Id(const CellClass& cell)
{
    const int32_t index = cell.SmudgeTypeIndex;
    return index >= 0 && index < SmudgeTypeHeap.Count() ? SmudgeTypeHeap[index]->IniName : "-";
}

// tiny's 3 x 3 field by the water settles by its neighbours; its wall line
// along the south edge is joined end to end, has no owner without
// buildings, and the zones go round it.
TEST(WorldOverlays, TinyHasASettledFieldAndAJoinedWall)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const struct {
        int32_t Col, Row, Stage;
    } fields[] = {{17, 1, 4}, {18, 1, 7}, {18, 2, 11}, {19, 3, 4}, {17, 2, 7}};
    for (const auto& f : fields) {
        const CellClass& cell = w.Cell(f.Col, f.Row);
        EXPECT_EQ(cell.Get_Xelorite_Type(), 0) << f.Col << "," << f.Row;
        EXPECT_EQ(cell.OverlayData, f.Stage) << f.Col << "," << f.Row;
    }
    EXPECT_EQ(w.Cell(18, 2).Get_Xelorite_Value(), 12 * 25);

    const struct {
        int32_t Col;
        uint8_t Joins;
    } walls[] = {{8, 0x2}, {9, 0xA}, {12, 0x8}};
    for (const auto& wall : walls) {
        const CellClass& cell = w.Cell(wall.Col, 23);
        EXPECT_TRUE(cell.Has_Wall_Overlay()) << wall.Col;
        EXPECT_EQ(cell.OverlayData & 0x0F, wall.Joins) << wall.Col;
        EXPECT_EQ(cell.OverlayOwnerIndex, -1);
    }
    EXPECT_NE(TheMap.Zone_At(w.At(10, 23), NORMAL, false), TheMap.Zone_At(w.At(10, 22), NORMAL, false));
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(w.At(7, 23), w.At(13, 23), NORMAL, false, false, false));

    const std::string dump = w.Dump();
    EXPECT_NE(dump.find("...........::::.2$$$~~..\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("........#####.......~~..\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("// stages .................7b7....\n"), std::string::npos) << dump;
}

// Crate and smudge lines make their crates and marks; a crate on water is
// the water crate; the dump gives the lines back and loads to itself.
TEST(WorldOverlays, CrateAndSmudgeLinesComeBackInTheDump)
{
    const std::string text =
        "world marks\n"
        "crate 1,1 5\n"
        "crate 3,0\n"
        "crate 5,2\n"
        "smudge CR2 0,2\n"
        "smudge SC1 4,0\n"
        "picture\n"
        ".....~\n"
        "..$$.~\n"
        "..#..~\n"
        "......\n";
    std::string dump;
    {
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        EXPECT_EQ(Overlay_Id(w.Cell(1, 1)), "WCRATE");
        EXPECT_EQ(w.Cell(1, 1).OverlayData, 5);
        EXPECT_EQ(Overlay_Id(w.Cell(3, 0)), "WCRATE");
        EXPECT_EQ(w.Cell(3, 0).OverlayData, 0xFF);
        EXPECT_EQ(Overlay_Id(w.Cell(5, 2)), "WWCRATE");
        // The 2 x 2 crater covers four cells, piece by piece.
        const struct {
            int32_t Col, Row, Piece;
        } pieces[] = {{0, 2, 0}, {1, 2, 1}, {0, 3, 2}, {1, 3, 3}};
        for (const auto& p : pieces) {
            EXPECT_EQ(Smudge_Id(w.Cell(p.Col, p.Row)), "CR2") << p.Col << "," << p.Row;
            EXPECT_EQ(w.Cell(p.Col, p.Row).SmudgeData, p.Piece) << p.Col << "," << p.Row;
        }
        EXPECT_EQ(Smudge_Id(w.Cell(4, 0)), "SC1");
        dump = w.Dump();
    }
    for (const char* line : {"crate 1,1 5\n", "crate 3,0\n", "crate 5,2\n", "smudge CR2 0,2\n", "smudge SC1 4,0\n",
                             "..$$.~\n", "..#..~\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    }
    TestWorld back = TestWorld::From_Text(dump);
    ASSERT_TRUE(back.Loaded()) << back.Error() << "\n" << dump;
    EXPECT_EQ(back.Dump(), dump);
}

}  // namespace
