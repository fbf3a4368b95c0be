// Bridge and tube links: finding them, matching cells to them, switching
// them, and the zones they join.
#include <gtest/gtest.h>

#include "bridge_fixture.h"

namespace {

constexpr int32_t NORMAL = 0;

class LinksTest : public BridgeWorldTest {};

TEST_F(LinksTest, ABridgeAlongXMatchesItsSpanWithinReach)
{
    Lay_Bridge_X(Cell(10, 20), 8);
    TheMap.Find_Bridge_Links();
    ASSERT_EQ(TheMap.ZoneConnections.Count(), 1);
    const ZoneConnectionClass link = TheMap.ZoneConnections[0];
    EXPECT_EQ(link, (ZoneConnectionClass{Cell(10, 20), Cell(18, 20), true, ZoneConnectionClass::BRIDGE}));
    for (int32_t x = 8; x <= 20; ++x) {
        for (int32_t y = 17; y <= 23; ++y) {
            const bool inside = x >= 10 && x <= 18 && y >= 19 && y <= 21;
            EXPECT_EQ(TheMap.Find_Bridge_Link(Cell(x, y), 1, 0), inside ? 0 : -1) << x << "," << y;
        }
    }
    EXPECT_EQ(TheMap.Find_Bridge_Link(Cell(10, 20), 1, 1), -1);
}

TEST_F(LinksTest, ADeckCellWithoutTileOrBitMakesAnInactiveLink)
{
    Lay_Bridge_Y(Cell(12, 14), 6, WOOD_BRIDGE);
    At(Cell(12, 17)).Flags2 &= ~CELL2_BRIDGE_DECK;
    TheMap.Find_Bridge_Links();
    ASSERT_EQ(TheMap.ZoneConnections.Count(), 1);
    EXPECT_EQ(TheMap.ZoneConnections[0], (ZoneConnectionClass{Cell(12, 14), Cell(12, 20), false, 0}));
}

TEST_F(LinksTest, ATubeGivesOneLinkThatBridgeSearchesSkip)
{
    // Each end the middle of three entrances in a row, each leading to the
    // other end; the lone entrance at (8, 16) qualifies for nothing.
    for (int32_t x = 12; x <= 14; ++x) {
        Tube_At(Cell(x, 12), x == 13 ? Cell(13, 24) : Cell(x, 12));
        Tube_At(Cell(x, 24), x == 13 ? Cell(13, 12) : Cell(x, 24));
    }
    Tube_At(Cell(8, 16), Cell(13, 12));
    TheMap.Find_Bridge_Links();
    ASSERT_EQ(TheMap.ZoneConnections.Count(), 1);
    EXPECT_EQ(TheMap.ZoneConnections[0], (ZoneConnectionClass{Cell(13, 12), Cell(13, 24), true, 1}));
    EXPECT_EQ(TheMap.Find_Bridge_Link(Cell(13, 12), 3, 0), -1);
}

TEST_F(LinksTest, SwitchingABridgeOverWater)
{
    Water_Band_X(11, 17);
    Lay_Bridge_X(Cell(10, 20), 8);
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    const Cell near(10, 20);
    const Cell far(18, 20);
    const Cell deck(14, 20);
    ASSERT_EQ(TheMap.ZoneConnections.Count(), 1);
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(near, far, NORMAL, false, false, false));
    // On the deck: the zone of the near end; under it: the water's.
    EXPECT_EQ(TheMap.Zone_At(deck, NORMAL, true), TheMap.Zone_At(near, NORMAL, false));
    EXPECT_EQ(TheMap.Zone_At(deck, NORMAL, false), 1);

    EXPECT_TRUE(TheMap.Bridge_Links_Down(deck));
    EXPECT_FALSE(TheMap.Bridge_Links_Down(deck));
    // Not rebuilt yet: the ends still share a zone, so switching back on
    // asks for nothing.
    EXPECT_FALSE(TheMap.Bridge_Links_Up(deck));
    EXPECT_TRUE(TheMap.Bridge_Links_Down(deck));
    TheMap.Build_Zones();
    EXPECT_FALSE(TheMap.Is_Zone_Reachable(near, far, NORMAL, false, false, false));
    // An inactive link: the deck walks on toward +X and ends on the far
    // head, a bridge tile of clear ground.
    EXPECT_EQ(TheMap.Zone_At(deck, NORMAL, true), TheMap.Zone_At(far, NORMAL, false));
    EXPECT_TRUE(TheMap.Bridge_Links_Up(deck));
    TheMap.Build_Zones();
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(near, far, NORMAL, false, false, false));

    // No link near a cell: one search of the whole map, then false.
    EXPECT_FALSE(TheMap.Bridge_Links_Down(Cell(20, 30)));
    EXPECT_EQ(TheMap.ZoneConnections.Count(), 1);
}

TEST_F(LinksTest, ADeckWithoutALinkHasNoZone)
{
    Lay_Bridge_X(Cell(10, 20), 8, WOOD_BRIDGE);
    At(Cell(20, 30)).Flags2 |= CELL2_BRIDGE_DECK;
    ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
    EXPECT_EQ(TheMap.Zone_At(Cell(20, 30), NORMAL, true), -1);
    EXPECT_GE(TheMap.Zone_At(Cell(20, 30), NORMAL, false), 2);
}

}  // namespace
