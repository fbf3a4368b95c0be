// A running battle saved and loaded: the loaded game goes on as one game,
// in this process and in another.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/house.h"
#include "objects/core/save_game.h"
#include "objects/units/unit.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

constexpr int32_t FRAMES = 1000;

// Whether a step the whole game needs is still empty.
bool Whole_Game_Incomplete(std::string& which)
{
    for (const RowOwner& row : Save_Game_Missing_Rows()) {
        if (std::string(row.Row) == "rules" || std::string(row.Row) == "map") {
            which = row.Row;
            return true;
        }
    }
    return false;
}

// The battle fought for FRAMES frames, hunting on both sides.
void Start_Battle(TestWorld& world)
{
    ASSERT_TRUE(world.Loaded()) << world.Error();
    for (int32_t i = 0; i < Units.Count(); ++i) {
        Units[i]->Assign_Mission(MISSION_HUNT, true);
    }
    world.Frame(FRAMES);
}

// The checksums of the next FRAMES frames.
std::vector<uint32_t> Next_Trail(TestWorld& world)
{
    const std::size_t from = world.Crc_Trail().size();
    world.Frame(FRAMES);
    return std::vector<uint32_t>(world.Crc_Trail().begin() + from, world.Crc_Trail().end());
}

TEST(WholeGameSave, ALoadedBattleGoesOnAsOneGameInEveryProcess)
{
    std::string which;
    if (Whole_Game_Incomplete(which)) {
        GTEST_SKIP() << "the " << which << " step of the save is still empty";
    }
    // The same game saved and loaded in another process, first: one world
    // lives at a time.
    const std::optional<std::vector<uint32_t>> child = Trail_From_Child([] {
        TestWorld other("battle");
        Start_Battle(other);
        if (!other.Save_Load()) {
            return std::vector<uint32_t>{};
        }
        return Next_Trail(other);
    });
    ASSERT_TRUE(child.has_value());

    TestWorld world("battle");
    Start_Battle(world);
    const uint32_t before = world.State_Digest(false);
    const int32_t objects = Objects.Count();
    ASSERT_TRUE(world.Save_Load());
    // The generator restarts: only the rest of the state is the same.
    EXPECT_EQ(world.State_Digest(false), before);
    EXPECT_EQ(Objects.Count(), objects);
    const std::vector<uint32_t> first = Next_Trail(world);

    ASSERT_TRUE(Load_Game("world.sav"));
    EXPECT_EQ(world.State_Digest(false), before);
    EXPECT_EQ(Next_Trail(world), first);

    EXPECT_EQ(*child, first);
}

}  // namespace
