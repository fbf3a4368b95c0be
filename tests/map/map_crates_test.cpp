// The map's crate records: placing, removing, their lives and the
// per-frame replacement of crates whose life ran out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/globals.h"
#include "cell_world_fixture.h"
#include "slot_check.h"
#include "foundation/countdown.h"
#include "game/logic.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/crate.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "scenario/scenario.h"

namespace {

// The rules' three crates on a 20 x 20 map of open ground, a scenario for
// the draws.
class CrateTest : public CellWorldTest {
protected:
    CrateTest()
    {
        Set_Land(LAND_CLEAR, 1.0f);
        OverlayTypeClass* crates[3];
        for (OverlayTypeClass*& type : crates) {
            type = &Add_Overlay();
            type->Crate = true;
        }
        RulesObject.WoodCrateImg = crates[0];
        RulesObject.CrateImg = crates[1];
        RulesObject.WaterCrateImg = crates[2];
        RulesObject.CrateRegen = 2.0;
        Scen = &Scenario;
        GameFrame = 0;
        Free_Records();
    }
    ~CrateTest() override
    {
        Free_Records();
        Delete_Dead_Objects();
        Session.Type = GAME_NORMAL;
        Session.Options.Goodies = false;
        GameFrame = 0;
    }

    static void Free_Records()
    {
        for (CrateClass& crate : TheMap.Crates) {
            crate = CrateClass{};
        }
    }

    static int32_t Records_In_Use()
    {
        return int32_t(std::count_if(std::begin(TheMap.Crates), std::end(TheMap.Crates),
                                     [](const CrateClass& crate) { return crate.Location != Cell(); }));
    }

    static bool Holds_Crate(const Cell& cell)
    {
        const int32_t index = TheMap[cell]->OverlayTypeIndex;
        return index >= 0 && OverlayTypeRegistry[index]->Crate;
    }

    ScenarioClass Scenario;
};

// Every life lies between CrateRegen x 450 and x 1800 frames, the one draw
// scaled in double and rounded to the nearest frame.
TEST_F(CrateTest, LivesLieBetween450And1800TimesTheRegen)
{
    int32_t shortest = INT32_MAX;
    int32_t longest = 0;
    for (int32_t n = 0; n < 200; ++n) {
        R250RandomClass copy = Scenario.RandomNumber;
        const int32_t draw = copy(0, 0x7FFFFFFE);
        CrateClass crate;
        ASSERT_TRUE(crate.Put_Crate(Cell(20, 20)));
        const double exact = 900.0 + 2700.0 * double(draw) / double(0x7FFFFFFE);
        EXPECT_EQ(crate.Timer.Duration, int32_t(std::lround(exact))) << draw;
        EXPECT_EQ(crate.Timer.Started, GameFrame);
        shortest = std::min(shortest, crate.Timer.Duration);
        longest = std::max(longest, crate.Timer.Duration);
        ASSERT_TRUE(crate.Remove_It());
        EXPECT_FALSE(Holds_Crate(Cell(20, 20)));
    }
    EXPECT_GE(shortest, 900);
    EXPECT_LE(longest, 3600);
    EXPECT_LT(shortest, 1200);
    EXPECT_GT(longest, 3300);
}

// A crate overlay goes only where the placement put one: a refused cell
// gives false and the record stays free.
TEST_F(CrateTest, APlacementTheCellRefusesHoldsNoRecord)
{
    Set_Land(LAND_CLEAR, 0.0f);
    CrateClass crate;
    EXPECT_FALSE(CrateClass::Put_Crate_Overlay(Cell(20, 20)));
    EXPECT_EQ(TheMap[Cell(20, 20)]->OverlayTypeIndex, -1);
    EXPECT_FALSE(crate.Put_Crate(Cell(20, 20)));
    EXPECT_EQ(crate.Location, Cell());

    // No crate on a cell outside the local area or one holding an overlay.
    Set_Land(LAND_CLEAR, 1.0f);
    EXPECT_FALSE(CrateClass::Put_Crate_Overlay(Cell(20, 1)));
    TheMap[Cell(20, 20)]->OverlayTypeIndex = 0;
    EXPECT_FALSE(CrateClass::Put_Crate_Overlay(Cell(20, 20)));
}

TEST_F(CrateTest, ContentOfAPlacedCrate)
{
    const struct {
        int32_t Content;
        uint8_t Data;
    } cases[] = {{20, 0xFF}, {5, 5}, {0, 0}};
    for (const auto& c : cases) {
        ASSERT_TRUE(TheMap.Place_Crate(Cell(20, 20), c.Content));
        const Cell where = TheMap.Crates[0].Location;
        ASSERT_TRUE(Holds_Crate(where));
        EXPECT_EQ(TheMap[where]->OverlayData, c.Data) << c.Content;
        ASSERT_TRUE(TheMap.Crates[0].Remove_It());
    }
}

// With every record in use no crate is placed, at a cell or at random.
TEST_F(CrateTest, The257thCrateIsRefused)
{
    for (int32_t n = 0; n < MapClass::CRATE_COUNT; ++n) {
        TheMap.Crates[n].Location = Cell(1, 1);
    }
    EXPECT_FALSE(TheMap.Place_Crate(Cell(20, 20), 20));
    EXPECT_FALSE(TheMap.Place_Random_Crate());
    EXPECT_EQ(TheMap[Cell(20, 20)]->OverlayTypeIndex, -1);
    TheMap.Crates[MapClass::CRATE_COUNT - 1].Location = Cell();
    EXPECT_TRUE(TheMap.Place_Crate(Cell(20, 20), 20));
    EXPECT_EQ(Records_In_Use(), MapClass::CRATE_COUNT);
}

// Single-player: the cell's crate goes. Multiplayer: only through its
// record; a crate without one stays.
TEST_F(CrateTest, RemovingACrateByGameType)
{
    const Cell cell(20, 20);
    ASSERT_TRUE(CrateClass::Put_Crate_Overlay(cell));
    EXPECT_TRUE(TheMap.Remove_Crate(cell));
    EXPECT_FALSE(Holds_Crate(cell));
    EXPECT_FALSE(TheMap.Remove_Crate(cell));

    Session.Type = GAME_IPX;
    ASSERT_TRUE(CrateClass::Put_Crate_Overlay(cell));
    EXPECT_FALSE(TheMap.Remove_Crate(cell));
    EXPECT_TRUE(Holds_Crate(cell));

    ASSERT_TRUE(TheMap.Crates[3].Put_Crate(Cell(22, 22)));
    EXPECT_TRUE(TheMap.Remove_Crate(Cell(22, 22)));
    EXPECT_FALSE(Holds_Crate(Cell(22, 22)));
    EXPECT_EQ(Records_In_Use(), 0);
}

// Crates whose life ran out are replaced in record order in a multiplayer
// game with crates on; a single-player game keeps them.
TEST_F(CrateTest, TimedOutCratesAreReplaced)
{
    ASSERT_TRUE(TheMap.Crates[0].Put_Crate(Cell(18, 18)));
    ASSERT_TRUE(TheMap.Crates[1].Put_Crate(Cell(22, 22)));
    TheMap.Crates[1].Timer.Start(5000);
    GameFrame = 4000;

    LogicRows.Crate_AI();
    EXPECT_EQ(TheMap.Crates[0].Location, Cell(18, 18));

    Session.Type = GAME_SKIRMISH;
    TheMap.Crate_AI();
    EXPECT_EQ(TheMap.Crates[0].Location, Cell(18, 18)) << "crates are off";

    Session.Options.Goodies = true;
    LogicRows.Crate_AI();
    // The first record's crate went and the same record, first free, took
    // the new one; the second lives on.
    EXPECT_NE(TheMap.Crates[0].Location, Cell());
    EXPECT_EQ(TheMap.Crates[0].Timer.Started, 4000);
    EXPECT_TRUE(Holds_Crate(TheMap.Crates[0].Location));
    EXPECT_EQ(TheMap.Crates[1].Location, Cell(22, 22));
    EXPECT_EQ(Records_In_Use(), 2);
    if (TheMap.Crates[0].Location != Cell(18, 18)) {
        EXPECT_FALSE(Holds_Crate(Cell(18, 18)));
    }
}

// The callers of crates still to come, with the work that brings them. The
// scenario start's random crates (Place_Random_Crate once per crate) come
// with "Team types, AI trigger types, the scenario file, start and clear,
// multiplayer set-up".
TEST(CrateCallers, LaterOwners)
{
    const slot_check::Slot slots[] = {
        BUILT(CellClass, Crate_Pickup),
    };
    slot_check::Expect_Slots(slots);
}

}  // namespace
