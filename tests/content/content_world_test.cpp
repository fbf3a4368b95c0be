// Generated worlds loaded through the game's readers: the pieces the
// generator picks, seen in the decoded cells.
#include "world/test_world.h"

#include <gtest/gtest.h>

#include <string>

#include "map/cell.h"
#include "map/theater/tile_sets.h"

namespace {

// A rock cell takes the cliff piece of the corners it shares with higher
// neighbours: a neighbour across a side shares two corners, one across a
// corner shares one (bits: 1 north, 2 east, 4 south, 8 west).
TEST(ContentWorldCells, RockTakesTheCliffPieceOfItsRaisedCorners)
{
    struct Case {
        const char* Rows[3];
        int32_t Corners;
    };
    const Case cases[] = {
        {{"...", ".|.", "..."}, 0},  {{"^..", ".|.", "..."}, 1},  {{"..^", ".|.", "..."}, 2},
        {{".^.", ".|.", "..."}, 3},  {{"...", ".|.", "..^"}, 4},  {{"^..", ".|.", "..^"}, 5},
        {{"...", ".|^", "..."}, 6},  {{".^.", ".|.", "..^"}, 7},  {{"...", ".|.", "^.."}, 8},
        {{"...", "^|.", "..."}, 9},  {{"..^", ".|.", "^.."}, 10}, {{".^.", ".|.", "^.."}, 11},
        {{"...", ".|.", ".^."}, 12}, {{"...", "^|.", "..^"}, 13}, {{"...", ".|^", "^.."}, 14},
        {{".^.", ".|.", ".^."}, 15},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("world cliff\npicture\n") + c.Rows[0] + "\n" + c.Rows[1] + "\n" +
                                 c.Rows[2] + "\n";
        TestWorld w = TestWorld::From_Text(text);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const CellClass& cell = w.Cell(1, 1);
        EXPECT_EQ(cell.IsoTileTypeIndex, CliffSet + c.Corners) << text;
        EXPECT_EQ(cell.Level, 0) << text;
    }
}

}  // namespace
