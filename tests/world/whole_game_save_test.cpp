// A running battle saved and loaded: the loaded game goes on as one game,
// in this process and in another.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/theater/isometric_tile_type.h"
#include "display/tactical.h"
#include "net/session/session.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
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

    // The summary's game type is the loaded game's; the menus' artwork is
    // let go after the load's refresh.
    Session.Type = GAME_SKIRMISH;
    static int refreshes = 0;
    refreshes = 0;
    SaveGameRows.UI_Art_Refresh = [] { ++refreshes; };
    ASSERT_TRUE(Load_Game("world.sav"));
    SaveGameRows.UI_Art_Refresh = nullptr;
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(Session.Type, GAME_NORMAL);
    EXPECT_EQ(world.State_Digest(false), before);
    EXPECT_EQ(Next_Trail(world), first);

    EXPECT_EQ(*child, first);
}

// Whatever part of "CONTENTS" a load meets cut short, no half-read game is
// left: every registry is empty and no fix-up waits.
TEST(WholeGameSave, ContentsCutAnywhereLeaveAnEmptyGame)
{
    TestWorld world("tiny");
    Start_Battle(world);
    if (TacticalMap == nullptr) {
        TacticalMap = new Tactical();
    }
    SwizzleManager.Start_Save();
    StreamRef whole;
    ASSERT_TRUE(Put_All(whole));
    const std::vector<uint8_t> bytes = whole->Bytes();
    constexpr std::size_t CUTS = 40;
    for (std::size_t i = 0; i < CUTS; ++i) {
        const std::size_t cut = bytes.size() * i / CUTS;
        SCOPED_TRACE(cut);
        StreamRef stream(std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut));
        EXPECT_FALSE(Get_All(stream));
        for (const SavedRegistry& registry : Saved_Registries()) {
            if (registry.Count != nullptr) {
                EXPECT_EQ(registry.Count(), 0) << registry.Class;
            }
        }
        EXPECT_EQ(Objects.Count(), 0);
        // The theater's tiles outlive a scenario; the view is a new one.
        int32_t tiles = 0;
        for (int32_t t = 0; t < IsoTileTypes.Count(); ++t) {
            for (const IsometricTileTypeClass* tile = IsoTileTypes[t]; tile != nullptr; tile = tile->NextVariant) {
                ++tiles;
            }
        }
        EXPECT_EQ(AbstractTypes.Count(), tiles);
        EXPECT_NE(TacticalMap, nullptr);
        EXPECT_EQ(PlayerPtr, nullptr);
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
    }
}

}  // namespace
