// Regions and zones of the passability grid: the build, the queries, the
// patches, and the limits of the region word and of the flood's depth.
#include <gtest/gtest.h>

#include <pthread.h>

#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "map/map_rows.h"
#include "zone_grid_fixture.h"

namespace {

constexpr int32_t NORMAL = 0;
constexpr int32_t AMPHIBIOUS = 5;
constexpr int32_t SUBTERANNEAN = 6;

const Cell Corner(30, 30);

Cell At(int32_t column, int32_t row)
{
    return Cell(Corner.X + column, Corner.Y + row);
}

class ZonesTest : public ZoneGridTest {};

TEST_F(ZonesTest, AGridWithoutRegions)
{
    EXPECT_EQ(TheMap.Build_Zones(), -1);
    EXPECT_EQ(TheMap.RegionCount, 1);
    for (int32_t m = 0; m < MapClass::MOVEMENT_ZONES; ++m) {
        EXPECT_EQ(TheMap.ZoneTables[m][0], 0xFFFF);
        EXPECT_EQ(Zone(At(0, 0), m), 0xFFFF);
    }
}

TEST_F(ZonesTest, RegionsAndZonesOfSmallPictures)
{
    const struct {
        const char* Name;
        std::vector<std::string> Picture;
        int32_t Regions;
        // The movement zone asked, and whether the first and last cell of
        // the first row share its zone; Blocked: the last cell's zone is 1.
        int32_t MovementZone;
        bool Together;
        bool Blocked = false;
    } cases[] = {
        {"one level up", {"01"}, 1, NORMAL, true},
        // Above each other; along a row the rightward run takes steps below 4.
        {"two levels up", {"0", "2"}, 2, NORMAL, false},
        {"two levels up, flying", {"0", "2"}, 2, 9, false},
        {"two levels up along a row", {"02"}, 1, NORMAL, true},
        {"ground by water, amphibious", {".~"}, 2, AMPHIBIOUS, true},
        {"ground by water, ground unit", {".~"}, 2, NORMAL, false, true},
        {"rock at levels 0 and 5", {"rR"}, 2, SUBTERANNEAN, true},
        {"a diagonal joins", {".x", "x."}, 1, NORMAL, true},
        {"a wall between", {".c."}, 3, NORMAL, false},
        {"a wall crushed", {".c."}, 3, 1, true},
        {"beach is for ships on beaches", {"~b"}, 2, 11, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ZoneGridTest::Make_Grid(SIDE);
        Draw(Corner, c.Picture);
        const Cell first = At(0, 0);
        const Cell last = At(int32_t(c.Picture[0].size()) - 1, int32_t(c.Picture.size()) - 1);
        TheMap.Build_Zones();
        EXPECT_EQ(TheMap.RegionCount, c.Regions + 1) << Regions(Corner, 3, 2);
        EXPECT_EQ(Zone(first, c.MovementZone) == Zone(last, c.MovementZone), c.Together);
        if (c.Blocked) {
            EXPECT_GE(Zone(first, c.MovementZone), 2);
            EXPECT_EQ(Zone(last, c.MovementZone), 1);
        }
    }
    // Two levels apart: no movement zone that enters ground joins them.
    ZoneGridTest::Make_Grid(SIDE);
    Draw(Corner, {"0", "2"});
    TheMap.Build_Zones();
    for (int32_t m = 0; m < MapClass::MOVEMENT_ZONES; ++m) {
        if (Movement_Zone_Table[m][PASSABILITY_OPEN] == 1) {
            EXPECT_NE(Zone(At(0, 0), m), Zone(At(0, 1), m)) << m;
        }
    }
}

TEST_F(ZonesTest, TheLargestRegionIsReturned)
{
    Draw(Corner, {"..x...", "..x...", "xxxxxx", "......."});
    EXPECT_EQ(TheMap.Build_Zones(), 3);
    EXPECT_EQ(TheMap.Region_At(At(0, 0)), 1);
    EXPECT_EQ(TheMap.Region_At(At(3, 0)), 2);
    EXPECT_EQ(TheMap.Region_At(At(0, 3)), 3);
}

TEST_F(ZonesTest, ARightRunThatFallsTooFarStopsAtItsSeed)
{
    // Leftward the run descends one level a step; rightward the seed itself
    // lies four above the last level taken.
    Draw(Corner, {"01234"});
    int32_t right = 0;
    const int32_t count = TheMap.Flood_Region(&TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(At(4, 0))], 7, right);
    EXPECT_EQ(right, -1);
    EXPECT_EQ(count, 4);
    for (int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(TheMap.Region_At(At(x, 0)), 7);
    }
}

TEST_F(ZonesTest, ReachabilityAndItsShortcuts)
{
    Draw(Corner, {"..x..", "..x.."});
    TheMap.Build_Zones();
    const Cell left = At(0, 0);
    const Cell right = At(4, 1);
    const Cell outside(40, 2);
    ASSERT_TRUE(TheMap.In_Map(outside));
    ASSERT_FALSE(TheMap.In_Local_Area(outside, true));

    EXPECT_FALSE(TheMap.Is_Zone_Reachable(left, right, NORMAL, false, false, false));
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(left, At(1, 1), NORMAL, false, false, false));
    // No movement zone: always.
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(left, right, -1, false, false, false));
    // From outside the local area, or leniently to it: no zones compared.
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(outside, right, NORMAL, false, false, false));
    EXPECT_FALSE(TheMap.Is_Zone_Reachable(left, outside, NORMAL, false, false, false));
    EXPECT_TRUE(TheMap.Is_Zone_Reachable(left, outside, NORMAL, false, false, true));

    // A movement zone out of range, or a map never built: no zone.
    EXPECT_EQ(Zone(left, 12), 0xFFFF);
    EXPECT_EQ(Zone(left, -1), 0xFFFF);
    MapClass fresh;
    EXPECT_EQ(fresh.Zone_At(left, NORMAL, false), 0xFFFF);
}

TEST_F(ZonesTest, PatchesJoinANeighbourOrRebuild)
{
    const Cell far = At(8, 8);
    auto rebuilt = [&] {
        // A build renumbers every entry, so a marked far entry loses its mark.
        return Entry(far).Region != 999;
    };

    // A cell opened beside one region takes its number.
    Draw(Corner, {"...", ".x.", "..."});
    TheMap.Build_Zones();
    Entry(far).Region = 999;
    Set(At(1, 1), PASSABILITY_OPEN, 0);
    TheMap.Patch_Zone_Passable(At(1, 1));
    EXPECT_FALSE(rebuilt());
    EXPECT_EQ(TheMap.Region_At(At(1, 1)), TheMap.Region_At(At(0, 0)));

    // The same cell, now water: Passable wants an open cell and rebuilds.
    Set(At(1, 1), PASSABILITY_WATER, 0);
    TheMap.Patch_Zone_Passable(At(1, 1));
    EXPECT_TRUE(rebuilt());
    Entry(far).Region = 999;
    // Same finds no water around it and rebuilds too.
    TheMap.Patch_Zone_Same(At(1, 1));
    EXPECT_TRUE(rebuilt());

    // Eight neighbours alternating between two zones: more than 3 changes.
    ZoneGridTest::Make_Grid(SIDE);
    Draw(Corner, {".~.", "~x~", ".~."});
    TheMap.Build_Zones();
    Entry(far).Region = 999;
    Set(At(1, 1), PASSABILITY_OPEN, 0);
    TheMap.Patch_Zone_Passable(At(1, 1));
    EXPECT_TRUE(rebuilt());
}

// A thread with a small stack runs the build.
void Build_On_Small_Stack(size_t stack_bytes)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_bytes);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void*) -> void* {
                      TheMap.Build_Zones();
                      return nullptr;
                  },
                  nullptr),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(ZonesTest, ASerpentineRegionFloodsOnASmallStack)
{
    // Columns of open cells joined alternately at the top and the bottom:
    // every row run is one cell, and each leads to the next.
    ZoneGridTest::Make_Grid(200);
    const int32_t side = 400;
    for (int32_t x = 1; x < side - 1; ++x) {
        for (int32_t y = 1; y < side - 1; ++y) {
            const bool column = x % 2 == 1;
            const bool joint = (x / 2) % 2 == 0 ? y == 1 : y == side - 2;
            if (column || joint) {
                Set(Cell(x, y), PASSABILITY_OPEN, 0);
            }
        }
    }
    Build_On_Small_Stack(256 * 1024);
    EXPECT_EQ(TheMap.RegionCount, 2);
    EXPECT_EQ(TheMap.Region_At(Cell(1, 1)), 1);
    EXPECT_EQ(TheMap.Region_At(Cell(side - 3, side / 2)), 1);
}

TEST_F(ZonesTest, RegionsPastTheWordAreLeftUnnumbered)
{
    // Each cell a region of its own: its eight neighbours lie at least four
    // levels away.
    ZoneGridTest::Make_Grid(200);
    const int32_t side = 400;
    int32_t cells = 0;
    for (int32_t y = 1; y < side - 1; ++y) {
        for (int32_t x = 1; x < side - 1 && cells < MapClass::MAX_REGIONS + 10; ++x, ++cells) {
            Set(Cell(x, y), PASSABILITY_OPEN, 4 * (x % 2 + 2 * (y % 2)));
        }
    }
    TheMap.Build_Zones();
    EXPECT_TRUE(TheMap.ZonesOverflowed);
    EXPECT_EQ(TheMap.RegionCount, MapClass::MAX_REGIONS + 1);
    // The last cells drawn: unnumbered and reachable from nowhere.
    int32_t unnumbered = 0;
    for (int32_t i = 0; i < TheMap.PassabilityGridSize; ++i) {
        const PassabilityEntry& entry = TheMap.PassabilityGrid[i];
        if (entry.Passability != PASSABILITY_OUTSIDE && entry.Region == 0) {
            ++unnumbered;
        }
    }
    EXPECT_EQ(unnumbered, 10);

    // Fewer cells: no complaint.
    ZoneGridTest::Make_Grid(SIDE);
    Draw(Corner, {"."});
    TheMap.Build_Zones();
    EXPECT_FALSE(TheMap.ZonesOverflowed);
}

// The zones again, by union-find over the cells: for each movement zone,
// cells it may enter join their eight neighbours that it may enter when the
// two join by the level rule of `joins`.
template <class Joins>
void Check_Against_Union_Find(const Cell& corner, int32_t columns, int32_t rows, Joins joins)
{
    std::vector<int32_t> parent(size_t(columns * rows));
    auto find = [&](int32_t i) {
        while (parent[size_t(i)] != i) {
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        }
        return i;
    };
    auto entry = [&](int32_t c, int32_t r) -> const PassabilityEntry& {
        return TheMap.PassabilityGrid[TheMap.Zone_Grid_Index(Cell(corner.X + c, corner.Y + r))];
    };
    for (int32_t m = 0; m < MapClass::MOVEMENT_ZONES; ++m) {
        std::iota(parent.begin(), parent.end(), 0);
        auto enters = [&](int32_t c, int32_t r) {
            return Movement_Zone_Table[m][entry(c, r).Passability] == 1;
        };
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 1}, {0, 1}, {1, 1}}) {
                    const int32_t c2 = c + dc;
                    const int32_t r2 = r + dr;
                    if (c2 >= 0 && c2 < columns && r2 < rows && enters(c, r) && enters(c2, r2) &&
                        joins(entry(c, r), entry(c2, r2))) {
                        parent[size_t(find(r * columns + c))] = find(r2 * columns + c2);
                    }
                }
            }
        }
        std::map<int32_t, int32_t> zone_of_root;
        std::map<int32_t, int32_t> root_of_zone;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                if (!enters(c, r)) {
                    continue;
                }
                const int32_t zone = TheMap.Zone_At(Cell(corner.X + c, corner.Y + r), m, false);
                const int32_t root = find(r * columns + c);
                ASSERT_GE(zone, 2);
                ASSERT_EQ(zone_of_root.emplace(root, zone).first->second, zone) << m << " at " << c << "," << r;
                ASSERT_EQ(root_of_zone.emplace(zone, root).first->second, root) << m << " at " << c << "," << r;
            }
        }
    }
}

TEST_F(ZonesTest, ZonesAgreeWithAUnionFindOnRandomPictures)
{
    std::mt19937 random(44);
    const PassabilityType classes[] = {PASSABILITY_OPEN,  PASSABILITY_OPEN,      PASSABILITY_CRUSHABLE,
                                       PASSABILITY_BEACH, PASSABILITY_WATER,     PASSABILITY_INFANTRY,
                                       PASSABILITY_ROCK,  PASSABILITY_OUTSIDE,   PASSABILITY_DESTROYABLE};
    const int32_t columns = 16;
    const int32_t rows = 16;
    const Cell corner(32, 32);
    for (int32_t round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ZoneGridTest::Make_Grid(SIDE);
        // Levels 0 and 1 join everything; levels 0 and 5 only what lies
        // level (no rock then: a rock region's links depend on the order).
        const bool cliffs = round % 2 == 1;
        for (int32_t r = 0; r < rows; ++r) {
            for (int32_t c = 0; c < columns; ++c) {
                PassabilityType type = classes[random() % std::size(classes)];
                if (cliffs && type == PASSABILITY_ROCK) {
                    type = PASSABILITY_OPEN;
                }
                const int32_t level = cliffs ? 5 * int32_t(random() % 2) : int32_t(random() % 2);
                Set(Cell(corner.X + c, corner.Y + r), type, level);
            }
        }
        TheMap.Build_Zones();
        Check_Against_Union_Find(corner, columns, rows, [](const PassabilityEntry& a, const PassabilityEntry& b) {
            return std::abs(a.Level - b.Level) < 2;
        });
    }
}

}  // namespace
