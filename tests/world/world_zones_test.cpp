// The zones of a generated world, read through the real readers: the
// plateau's ramp joins it to the plain, the water strip is the ships', a
// bridge joins the banks of a river.
#include <gtest/gtest.h>

#include <string>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "rules/house_type.h"
#include "world/test_world.h"

namespace {

constexpr int32_t NORMAL = 0;
constexpr int32_t WATER = 10;

TEST(WorldZones, ThePlateauRampAndTheWaterStrip)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const Cell plain = w.At(0, 0);
    const Cell plateau = w.At(11, 11);
    const Cell ramp = w.At(11, 8);
    const Cell water = w.At(20, 5);
    EXPECT_EQ(w.Cell(11, 11).Level, 1) << w.Dump();
    EXPECT_NE(w.Cell(11, 8).SlopeType, 0) << w.Dump();
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(plain, plateau, NORMAL, false, false, false)) << w.Dump_Regions();
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(ramp, plateau, NORMAL, false, false, false));
    EXPECT_EQ(TheMap.Zone_At(water, NORMAL, false), 1);
    EXPECT_GE(TheMap.Zone_At(water, WATER, false), 2);
    EXPECT_EQ(TheMap.Zone_At(plain, WATER, false), 1);
    EXPECT_FALSE(TheMap.ZonesOverflowed);
    EXPECT_GT(TheMap.SubzoneCount[0], TheMap.SubzoneCount[1]) << w.Dump_Regions(0);
    EXPECT_GT(TheMap.SubzoneCount[1], TheMap.SubzoneCount[2]);
}

// The reader builds the zones once, from the cells' own ground: building
// them again numbers every region and subzone alike.
TEST(WorldZones, AReadWorldHoldsTheZonesItsGroundGives)
{
    for (const char* name : {"tiny", "battle"}) {
        SCOPED_TRACE(name);
        TestWorld w(name);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const auto zones = [&w] {
            std::string all;
            for (int32_t layer = -1; layer < MapClass::SUBZONE_LAYERS; ++layer) {
                all += w.Dump_Regions(layer) + "\n";
            }
            for (int32_t layer = 0; layer < MapClass::SUBZONE_LAYERS; ++layer) {
                all += std::to_string(TheMap.SubzoneLayers[layer].Count()) + " ";
            }
            return all + std::to_string(TheMap.ZoneConnections.Count());
        };
        const std::string read = zones();
        ASSERT_TRUE(TheMap.Rebuild_Zone_Data());
        EXPECT_EQ(zones(), read);
    }
}

// A run of '=' is a high bridge: a head, a middle piece over the river and
// a far head. Their link cells (the near head's centre, the middle piece's
// pier and the far head's anchor) are joined piece by piece; only the links
// join the banks across the open water beside the pier.
TEST(WorldZones, ABridgeJoinsTheBanksOfARiver)
{
    struct Case {
        const char* Picture;
        int32_t NearCol, NearRow, PierCol, PierRow, FarCol, FarRow;
    };
    const Case cases[] = {
        {"..~~~~~..\n..~~~~~..\n.=======.\n..~~~~~..\n..~~~~~..\n", 2, 2, 4, 2, 6, 2},
        {".....\n..=..\n~~=~~\n~~=~~\n~~=~~\n~~=~~\n~~=~~\n..=..\n.....\n", 2, 2, 2, 4, 2, 6},
    };
    for (const Case& c : cases) {
        TestWorld w = TestWorld::From_Text(std::string("world bridge\npicture\n") + c.Picture);
        ASSERT_TRUE(w.Loaded()) << w.Error();
        const Cell near = w.At(c.NearCol, c.NearRow);
        const Cell far = w.At(c.FarCol, c.FarRow);
        const Cell pier = w.At(c.PierCol, c.PierRow);
        const Cell deck = w.At(c.PierCol + (c.PierRow == c.NearRow ? 1 : 0), c.PierRow + (c.PierRow == c.NearRow ? 0 : 1));
        const Cell first_bank = w.At(0, 0);
        const Cell other_bank = w.At(w.Picture().Geometry.Columns - 1, w.Picture().Geometry.Rows - 1);
        ASSERT_EQ(TheMap.ZoneConnections.Count(), 2) << c.Picture;
        EXPECT_EQ(TheMap.ZoneConnections[0], (ZoneConnectionClass{near, pier, true, ZoneConnectionClass::BRIDGE}));
        EXPECT_EQ(TheMap.ZoneConnections[1], (ZoneConnectionClass{pier, far, true, ZoneConnectionClass::BRIDGE}));
        EXPECT_EQ(TheMap.Zone_At(deck, NORMAL, false), 1) << w.Dump_Regions();
        EXPECT_TRUE(TheMap.Is_Zone_Reachable(first_bank, other_bank, NORMAL, false, false, false)) << w.Dump_Regions();

        EXPECT_TRUE(TheMap.Bridge_Links_Down(deck));
        TheMap.Build_Zones();
        EXPECT_FALSE(TheMap.Is_Zone_Reachable(first_bank, other_bank, NORMAL, false, false, false)) << c.Picture;
    }
}

// Every piece of both bridge sets holds the sub-tiles at which the link
// finder looks for its near and far heads (by place in the set; -1 none),
// and none of them is rock.
TEST(WorldZones, BridgePiecesHoldTheirHeadSubTiles)
{
    constexpr int32_t NearHead[16] = {7, 7, -1, 7, 7, -1, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2};
    constexpr int32_t FarHead[16] = {-1, -1, 4, -1, -1, 2, 4, 4, 4, 4, 4, 2, 2, 2, 2, 2};
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    for (const int32_t set : {BridgeSet, WoodBridgeSet}) {
        ASSERT_GE(set, 0);
        for (int32_t piece = 0; piece < 16; ++piece) {
            IsometricTileTypeClass& tile = *IsoTileTypes[set + piece];
            for (const int32_t sub : {NearHead[piece], FarHead[piece]}) {
                if (sub >= 0) {
                    EXPECT_TRUE(tile.Has_SubTile(sub, true)) << set << " piece " << piece << " sub-tile " << sub;
                    EXPECT_NE(tile.SubTile_Land_Type(sub), LAND_ROCK) << set << " piece " << piece;
                }
            }
        }
    }
}

HouseClass* Answering = nullptr;

TEST(WorldZones, ACellsBaseSectorComesFromTheFirstHouseWithOne)
{
    TestWorld w("tiny");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    const auto saved = MapRows.Base_Sector;
    int32_t value = -7;
    int32_t sector = -7;
    const Cell cell = w.At(5, 5);
    // Nobody answers while the row is empty.
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));

    MapRows.Base_Sector = [](HouseClass& house, const Cell&) { return &house == Answering ? 3 : -1; };
    HouseClass& azure = *w.House("Azure");
    HouseClass& crimson = *w.House("Crimson");
    Answering = &crimson;
    azure.BaseCenter = Coordinate(256, 256, 0);
    // A house without a base is not asked.
    crimson.BaseCenter = Coordinate();
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));
    EXPECT_EQ(sector, -1);
    crimson.BaseCenter = Coordinate(512, 512, 0);
    EXPECT_TRUE(TheMap.Cell_Base_Sector(cell, value, sector));
    EXPECT_EQ(sector, 3);
    EXPECT_EQ(value, crimson.Type->CountryIndex);
    EXPECT_FALSE(TheMap.Cell_Base_Sector(Cell(), value, sector));
    crimson.IsDefeated = true;
    EXPECT_FALSE(TheMap.Cell_Base_Sector(cell, value, sector));
    crimson.IsDefeated = false;
    MapRows.Base_Sector = saved;
    Answering = nullptr;
}

}  // namespace
