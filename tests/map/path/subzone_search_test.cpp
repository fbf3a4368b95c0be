// The corridor over the subzone layers: its ends, its refusals, forbidden
// steps, the length estimate and the retry around a step the cell search
// could not take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>
#include <vector>

#include "map/zone_records.h"
#include "path_world.h"
#include "world/test_world.h"

namespace {

constexpr int32_t NORMAL = 0;

class SubzoneSearchTest : public PathWorldTest {
protected:
    bool Search(int32_t from_col, int32_t from_row, int32_t to_col, int32_t to_row)
    {
        PathFinder.Reset_Search();
        const Cell from = At(from_col, from_row), to = At(to_col, to_row);
        return PathFinder.Hierarchical_Search(&from, &to, NORMAL, Mover.get());
    }
    static std::vector<uint32_t> Corridor(int32_t layer)
    {
        return std::vector<uint32_t>(PathFinder.Corridor[layer],
                                     PathFinder.Corridor[layer] + PathFinder.CorridorLength[layer]);
    }
    int32_t Subzone(int32_t col, int32_t row, int32_t layer) const
    {
        return TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(At(col, row))].Subzone[layer];
    }
    int32_t Regular(int32_t from_col, int32_t from_row, int32_t to_col, int32_t to_row)
    {
        const Cell from = At(from_col, from_row), to = At(to_col, to_row);
        return PathFinder.Find_Path_Regular(&from, &to, nullptr, false, false, NORMAL);
    }
};

TEST_F(SubzoneSearchTest, CorridorEnds)
{
    Load(Field(16, 12) + "~~~~~~~~~~~~~~~~\n" + Field(16, 3));
    // One finest subzone: every layer's corridor is that one subzone.
    int32_t col = 4, row = 4;
    while (Subzone(col + 1, row, 0) != Subzone(col, row, 0)) {
        ++col;
    }
    ASSERT_TRUE(Search(col, row, col + 1, row));
    for (int32_t layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(Corridor(layer), (std::vector<uint32_t>{uint32_t(Subzone(col, row, layer))}));
    }
    // Across the field: the corridor runs from the start's subzone to the
    // goal's, each step between connected subzones.
    ASSERT_TRUE(Search(1, 1, 14, 10));
    for (int32_t layer = 0; layer < 3; ++layer) {
        const std::vector<uint32_t> corridor = Corridor(layer);
        ASSERT_FALSE(corridor.empty());
        EXPECT_EQ(corridor.front(), uint32_t(Subzone(1, 1, layer)));
        EXPECT_EQ(corridor.back(), uint32_t(Subzone(14, 10, layer)));
        for (size_t i = 1; i < corridor.size(); ++i) {
            const auto& links = TheMap.SubzoneLayers[layer][int32_t(corridor[i - 1])].Connections;
            EXPECT_NE(links.ID(SubzoneConnectionStruct{corridor[i], false}), -1) << layer << " step " << i;
        }
    }
    // The goal's subzone is water: never entered.
    EXPECT_FALSE(Search(1, 1, 5, 12));
    // Beyond the water: no corridor, and no estimate.
    EXPECT_FALSE(Search(1, 1, 5, 14));
    EXPECT_EQ(Regular(1, 1, 5, 14), AStarPathFinderClass::NO_ROUTE);
}

TEST_F(SubzoneSearchTest, TheEstimateIsNeverBelowTheStraightDistance)
{
    Load(Field(16, 12));
    // Neighbours in two subzones.
    int32_t col = 2;
    while (Subzone(col + 1, 3, 0) == Subzone(col, 3, 0)) {
        ++col;
    }
    EXPECT_GE(Regular(col, 3, col + 1, 3), 1);
    for (const auto& [fc, fr, tc, tr] : {std::tuple{1, 1, 14, 10}, std::tuple{3, 9, 12, 2}, std::tuple{0, 5, 15, 5}}) {
        const int32_t estimate = Regular(fc, fr, tc, tr);
        EXPECT_EQ(estimate, std::max({std::abs(tc - fc), std::abs(tr - fr), 2 * (PathFinder.CorridorLength[0] - 1)}));
        EXPECT_GE(estimate, std::max(std::abs(tc - fc), std::abs(tr - fr)));
    }
}

// Decks whose ends are no bridge pieces: the map plans with the deck cell
// itself, and the estimate is the same both ways: none from or onto the deck
// over water, one from or onto the deck over land.
TEST_F(SubzoneSearchTest, AnEstimateToADeckIsTheEstimateFromIt)
{
    Load(".........\n.........\n.~~~~~~~.\n.~~~~~~~.\n.........\n");
    for (int32_t col = 2; col <= 6; ++col) {
        World->Cell(col, 2).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
        World->Cell(col, 4).Flags2 |= CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS;
    }
    const Cell ground = At(0, 0);
    for (const auto& [deck, expect_route] : {std::pair{At(4, 2), false}, std::pair{At(4, 4), true}}) {
        ASSERT_EQ(TheMap.Bridge_Cell_For_Path(*TheMap[deck], true), deck);
        const int32_t onto = PathFinder.Find_Path_Regular(&ground, &deck, nullptr, false, true, NORMAL);
        const int32_t off = PathFinder.Find_Path_Regular(&deck, &ground, nullptr, true, false, NORMAL);
        EXPECT_EQ(onto, off) << deck.X << "," << deck.Y;
        EXPECT_EQ(off != AStarPathFinderClass::NO_ROUTE, expect_route) << deck.X << "," << deck.Y;
    }
}

TEST_F(SubzoneSearchTest, AForbiddenStepIsNeverTakenEitherWay)
{
    Load(Field(16, 12));
    ASSERT_TRUE(Search(1, 1, 14, 10));
    const std::vector<uint32_t> first = Corridor(0);
    ASSERT_GE(first.size(), 3u);
    // Forbidden the other way round: the pair counts, not its order.
    PathFinder.Block_Transition(first[2], first[1], 0);
    PathFinder.Block_Transition(first[1], first[1], 0);
    EXPECT_EQ(PathFinder.BlockedTransitions[0].Count(), 1);
    EXPECT_TRUE(PathFinder.Is_Transition_Blocked(first[1], first[2], 0));
    ASSERT_TRUE(Search(1, 1, 14, 10));
    const std::vector<uint32_t> second = Corridor(0);
    for (size_t i = 1; i < second.size(); ++i) {
        EXPECT_FALSE((second[i - 1] == first[1] && second[i] == first[2]) ||
                     (second[i - 1] == first[2] && second[i] == first[1]));
    }
    // Find_Path starts with no forbidden steps.
    const Cell from = At(1, 1), to = At(14, 10);
    Stand(1, 1);
    ASSERT_NE(PathFinder.Find_Path(&from, &to, Mover.get(), Moves, -1, -1, 0), nullptr);
    EXPECT_EQ(PathFinder.BlockedTransitions[0].Count(), 0);
}

TEST_F(SubzoneSearchTest, BlockingTheNextStep)
{
    Load(Field(16, 12));
    ASSERT_TRUE(Search(1, 1, 14, 10));
    const std::vector<uint32_t> corridor = Corridor(0);
    ASSERT_GE(corridor.size(), 3u);
    // The step after the subzone; at the corridor's end the one before.
    PathFinder.Block_Next_Transition(0, int32_t(corridor[1]));
    PathFinder.Block_Next_Transition(0, int32_t(corridor.back()));
    EXPECT_TRUE(PathFinder.Is_Transition_Blocked(corridor[1], corridor[2], 0));
    EXPECT_TRUE(PathFinder.Is_Transition_Blocked(corridor[corridor.size() - 2], corridor.back(), 0));
    EXPECT_EQ(PathFinder.BlockedTransitions[0].Count(), 2);
    EXPECT_TRUE(PathFinder.CorridorUsable);
    // A subzone off the corridor leaves nothing to block.
    PathFinder.Block_Next_Transition(0, 0);
    EXPECT_FALSE(PathFinder.CorridorUsable);
}

// The corridor leads through the near gap of a wall, where something the
// subzones do not know stops the mover: the failed cell searches forbid
// the steps there until the corridor search, kept near the coarse
// corridors, finds none, and the cell search without a corridor goes by
// the other gap.
TEST_F(SubzoneSearchTest, ARetryGoesAroundTheStepThatFailed)
{
    std::string picture;
    for (int32_t row = 0; row < 48; ++row) {
        picture += row == 2 || row == 44 ? "................\n" : "........~.......\n";
    }
    Load(picture);
    ASSERT_TRUE(Search(6, 3, 11, 3));
    const std::vector<uint32_t> corridor = Corridor(0);
    ASSERT_NE(std::find(corridor.begin(), corridor.end(), uint32_t(Subzone(8, 2, 0))), corridor.end());
    Mover->Blocked.insert({At(8, 2).X, At(8, 2).Y});

    const PathRecord* path = Find(6, 3, 11, 3);
    ASSERT_NE(path, nullptr);
    EXPECT_GT(PathFinder.BlockedTransitions[0].Count(), 0);
    const std::vector<Cell> cells = Cells_Of(*path);
    EXPECT_NE(std::find(cells.begin(), cells.end(), At(8, 44)), cells.end());
    EXPECT_EQ(cells.back(), At(11, 3));
}

// The corridor holds 500 subzones a layer: a search that needs more fails
// instead of writing past it (the node pool: painted_map_test.cpp).
TEST_F(SubzoneSearchTest, SearchesPastTheLimitsFail)
{
    // Over 500 finest subzones from end to end.
    Load(Serpent(20));
    EXPECT_NE(Regular(1, 0, 1, 8), AStarPathFinderClass::NO_ROUTE);
    EXPECT_EQ(Regular(1, 0, 1, 40), AStarPathFinderClass::NO_ROUTE);
    EXPECT_LT(PathFinder.SubzoneNodeCount, AStarPathFinderClass::SUBZONE_POOL);

    // An open field of 14,400 finest subzones, corner to corner: the coarse
    // corridors keep the finest search to a few nodes a block.
    Load(Field(240, 240));
    const int32_t estimate = Regular(2, 2, 237, 237);
    EXPECT_GE(estimate, 235);
    EXPECT_LE(estimate, 235 + 2);
    EXPECT_LT(PathFinder.SubzoneNodeCount, 16 * 120);
}

}  // namespace
