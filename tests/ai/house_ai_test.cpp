// A house's frame: what recalculates and in which order, the decay of
// anger, pending ends taking effect, the multiplayer defeat test, the local
// player's low-power message, the computer player's base flag and its
// choosers by production mode, and the bounded wait for the announcer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_ai_rows.h"
#include "ai/house_end_rows.h"
#include "ai/house_rows.h"
#include "ai/team_fixture.h"
#include "foundation/clock.h"
#include "game/game_loop.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

std::vector<std::string>& Speech()
{
    static std::vector<std::string> lines;
    return lines;
}

// The plain world of the team fixture: Azure the local player's house,
// Crimson a computer house whose reviews and team creation wait.
class HouseAITest : public TeamFixture {
protected:
    void SetUp() override
    {
        TeamFixture::SetUp();
        Yard = World.Type<BuildingTypeClass>("YARD");
        Refinery = World.Type<BuildingTypeClass>("SILO");
        Power = World.Type<BuildingTypeClass>("POWER");
        ASSERT_TRUE(Yard && Refinery && Power);
        KeptType = Session.Type;
        Session.Type = GAME_NORMAL;
        Speech().clear();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Speech().push_back(name); };
        HouseRows.Add_Message = [](const char*, int32_t, const WideChar*, int32_t, uint32_t, int32_t, bool) {
            Speech().push_back("message");
        };
        HouseEndRows.Is_Cooperative_Win = nullptr;
        Rules->BuildConst.Clear();
        Rules->BuildConst.Add(Yard);
        PlayerPtr = Azure;
        PlayerWins = PlayerLoses = false;
        LowPowerShown = false;
        ObserverMode = false;
        GameFrame = 0;
        for (HouseClass* house : {Azure, Crimson}) {
            house->ChooserTimer.Start(100000);
            house->TeamDelayTimer.Start(100000);
        }
    }
    void TearDown() override
    {
        for (auto& object : Objects) {
            if (!object->InLimbo) {
                object->Remove_From_Map();
            }
        }
        Objects.clear();
        Crimson->Base.Nodes.Clear();
        HouseRows = KeptRows;
        HouseEndRows = KeptEndRows;
        HouseAIRows = HouseAIRowTable();
        Set_Clock_Source(nullptr);
        Session.Type = KeptType;
        Scen->Special.IsHarvesterImmune = false;
        PlayerWins = PlayerLoses = false;
        LowPowerShown = false;
        ObserverMode = false;
        GameFrame = 0;
        TeamFixture::TearDown();
    }

    BuildingClass* Make(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        Objects.push_back(World.Make(type, house, col, row));
        return static_cast<BuildingClass*>(Objects.back().get());
    }

    BuildingTypeClass* Yard = nullptr;
    BuildingTypeClass* Refinery = nullptr;
    BuildingTypeClass* Power = nullptr;
    GameType KeptType = GAME_NORMAL;
    const HouseRowTable KeptRows = HouseRows;
    const HouseEndRowTable KeptEndRows = HouseEndRows;
    std::vector<std::unique_ptr<TechnoClass>> Objects;
};

// The power recalculation flags the radar, which the same frame updates:
// with a free radar the local player's radar comes on, unless the player
// only watches; a radar blackout's last frame flags it too.
TEST_F(HouseAITest, PowerAndBlackoutsRecalculateTheRadarTheSameFrame)
{
    const struct {
        const char* Name;
        bool PowerRecalc;
        int32_t RadarBlackout;  // frames left; 0 for none
        bool Observer;
        bool Radar;
    } cases[] = {
        {"nothing flagged", false, 0, false, false},
        {"power recalculated", true, 0, false, true},
        {"power recalculated, watching", true, 0, true, false},
        {"a blackout's last frame", false, 1, false, true},
        {"a blackout with two frames left", false, 2, false, false},
    };
    Scen->FreeRadar = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        RadarAvailable = false;
        ObserverMode = c.Observer;
        Azure->PowerRecalcNeeded = c.PowerRecalc;
        Azure->RadarRecalcNeeded = false;
        Azure->RadarBlackoutTimer = FrameCountdown();
        if (c.RadarBlackout > 0) {
            Azure->RadarBlackoutTimer.Start(c.RadarBlackout);
        }
        Azure->AI();
        EXPECT_EQ(RadarAvailable, c.Radar);
        EXPECT_FALSE(Azure->PowerRecalcNeeded);
    }
    Scen->FreeRadar = false;
    RadarAvailable = false;
}

TEST_F(HouseAITest, AngerDecaysEveryHundredFramesButNeverBelowOne)
{
    Crimson->Angers.Clear();
    Crimson->Angers.Add({Azure, 1});
    Crimson->Angers.Add({Crimson, 5});
    GameFrame = 99;
    Crimson->AI();
    EXPECT_EQ(Crimson->Angers[1].Anger, 5);
    GameFrame = 100;
    Crimson->AI();
    EXPECT_EQ(Crimson->Angers[0].Anger, 1);
    EXPECT_EQ(Crimson->Angers[1].Anger, 4);
}

// A pending end takes effect once BorrowedTime has run out: who wins by it
// depends on the game and the house.
TEST_F(HouseAITest, PendingEndsDecideThePlayersFate)
{
    const struct {
        const char* Name;
        GameType Game;
        bool Computer;  // Crimson's end, else Azure's
        char End;       // W win, L loss
        int32_t WinBlocks;
        bool Together;  // the mode wins together
        const char* Result;  // W PlayerWins, L PlayerLoses
        bool StillPending;
    } cases[] = {
        {"campaign: the player wins", GAME_NORMAL, false, 'W', 0, false, "W", false},
        {"campaign: a computer wins", GAME_NORMAL, true, 'W', 0, false, "L", false},
        {"campaign: a computer's win is blocked", GAME_NORMAL, true, 'W', 1, false, "", true},
        {"campaign: the player loses", GAME_NORMAL, false, 'L', 0, false, "L", true},
        {"campaign: a computer loses", GAME_NORMAL, true, 'L', 0, false, "W", true},
        {"skirmish: another house loses", GAME_SKIRMISH, true, 'L', 0, false, "W", true},
        {"skirmish: blocks do not hold a win", GAME_SKIRMISH, true, 'W', 1, false, "L", false},
        {"skirmish: the player loses", GAME_SKIRMISH, false, 'L', 0, false, "L", true},
        {"network: a human ally wins together", GAME_IPX, true, 'W', 0, true, "W", false},
        {"network: a human ally wins alone", GAME_IPX, true, 'W', 0, false, "L", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Session.Type = c.Game;
        PlayerWins = PlayerLoses = false;
        HouseEndRows.Is_Cooperative_Win = c.Together ? +[] { return true; } : nullptr;
        HouseClass* const house = c.Computer ? Crimson : Azure;
        // The ally of the network cases is a human at another machine.
        const bool human = house->IsHuman;
        house->IsHuman = c.Game == GAME_IPX || human;
        house->WinBlockCount = c.WinBlocks;
        house->BorrowedTime = FrameCountdown();
        house->IsToWin = c.End == 'W';
        house->IsToLose = c.End == 'L';
        house->AI();
        EXPECT_EQ(std::string(PlayerWins ? "W" : "") + (PlayerLoses ? "L" : ""), c.Result);
        EXPECT_EQ(c.End == 'W' ? house->IsToWin : house->IsToLose, c.StillPending);
        house->IsHuman = human;
        house->WinBlockCount = 0;
        house->IsToWin = house->IsToLose = false;
    }
}

TEST_F(HouseAITest, AnEndWaitsForTheAnnouncerAtMostItsBound)
{
    static uint32_t msec = 0;
    static int32_t lines = 0;
    Set_Clock_Source([] { return msec += 16; });
    const struct {
        const char* Name;
        int32_t Lines;  // reads that answer "speaking"
        uint32_t Least, Most;  // ticks waited
    } cases[] = {
        {"silent", 0, 0, 2},
        {"a short line", 3, 3, 6},
        {"an endless line", 1 << 30, HouseClass::END_SPEECH_WAIT, HouseClass::END_SPEECH_WAIT + 2},
    };
    HouseAIRows.Is_Speaking = [] { return lines-- > 0; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        lines = c.Lines;
        Azure->BorrowedTime = FrameCountdown();
        Azure->IsToWin = true;
        const uint32_t start = Get_Tick_Count();
        Azure->AI();
        const uint32_t waited = Get_Tick_Count() - start;
        EXPECT_GE(waited, c.Least);
        EXPECT_LE(waited, c.Most);
        EXPECT_TRUE(PlayerWins);
        PlayerWins = false;
    }
}

// Without buildings, aircraft or infantry a multiplayer house is beaten
// when it has no vehicles, or with harvester immunity only harvesters.
TEST_F(HouseAITest, HarvesterImmunityDefeatsAHarvesterOnlyHouse)
{
    const struct {
        const char* Name;
        bool Immune;
        bool Harvester;  // its one vehicle is a harvester, else a tank
        int32_t Infantry;
        bool Defeated;
    } cases[] = {
        {"immune, a harvester", true, true, 0, true},
        {"not immune, a harvester", false, true, 0, false},
        {"immune, a tank", true, false, 0, false},
        {"immune, a harvester and a soldier", true, true, 1, false},
    };
    Session.Type = GAME_SKIRMISH;
    Rules->HarvesterUnit.Clear();
    Rules->HarvesterUnit.Add(Harv);
    GameFrame = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Scen->Special.IsHarvesterImmune = c.Immune;
        const int32_t type = (c.Harvester ? Harv : Tank)->Get_Heap_ID();
        Crimson->IsDefeated = false;
        Crimson->CurUnits = 1;
        Crimson->CurInfantry = c.Infantry;
        Crimson->UnitsOwned.Increment(type);
        Crimson->AI();
        EXPECT_EQ(Crimson->IsDefeated, c.Defeated);
        Crimson->UnitsOwned.Decrement(type);
        Crimson->CurUnits = Crimson->CurInfantry = 0;
    }
    Crimson->IsDefeated = false;
    PlayerWins = PlayerLoses = false;
}

// Low power with a construction yard is announced once, and again only
// after the power has sufficed for a frame; without a yard never.
TEST_F(HouseAITest, LowPowerIsAnnouncedOncePerPeriod)
{
    Azure->PowerRecalcNeeded = false;
    const auto frame = [&](int32_t power, int32_t drain) {
        Azure->PowerRecalcNeeded = false;
        Azure->Power = power;
        Azure->Drain = drain;
        Azure->AI();
        const size_t said = Speech().size();
        Speech().clear();
        return said;
    };
    EXPECT_EQ(frame(0, 10), 0u) << "no yard";
    Azure->BuildingsActive.Increment(Yard->Get_Heap_ID());
    EXPECT_EQ(frame(0, 10), 2u) << "spoken and shown";
    EXPECT_EQ(Speech().size(), 0u);
    EXPECT_EQ(frame(5, 10), 0u) << "still low";
    EXPECT_EQ(frame(0, 0), 0u) << "nothing drains";
    EXPECT_EQ(frame(0, 10), 2u) << "a new period";
    EXPECT_EQ(frame(10, 10), 0u) << "enough";
    EXPECT_FALSE(LowPowerShown);
    Azure->BuildingsActive.Decrement(Yard->Get_Heap_ID());
}

// A started computer house without an active construction yard wants a
// base once its deploy delay is over; a yard clears the wish.
TEST_F(HouseAITest, AComputerHouseWantsABaseWithoutAYard)
{
    const struct {
        const char* Name;
        bool Started;
        int32_t Delay;
        bool Yard;
        bool Wanted;
    } cases[] = {
        {"waiting", true, 50, false, false},
        {"delay over", true, 0, false, true},
        {"not started", false, 0, false, false},
        {"a yard", true, 0, true, false},
    };
    Rules->Production = 100;  // no start by IQ
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Crimson->IsAIActive = Crimson->IsStarted = c.Started;
        Crimson->IsBaseNeeded = c.Yard;
        Crimson->AutoDeployTimer.Start(c.Delay);
        if (c.Yard) {
            Crimson->BuildingsActive.Increment(Yard->Get_Heap_ID());
        }
        Crimson->AI();
        EXPECT_EQ(Crimson->IsBaseNeeded, c.Wanted);
        if (c.Yard) {
            Crimson->BuildingsActive.Decrement(Yard->Get_Heap_ID());
        }
    }
    // The wish is made once per delay: the vehicle's spot search takes it
    // back, and the house asks again only when the delay is over again.
    Crimson->IsAIActive = Crimson->IsStarted = true;
    Crimson->IsBaseNeeded = false;
    Crimson->Difficulty = 0;
    Rules->AIAutoDeployFrameDelay.Clear();
    Rules->AIAutoDeployFrameDelay.Add(40);
    Crimson->AutoDeployTimer.Start(0);
    Crimson->AI();
    EXPECT_TRUE(Crimson->IsBaseNeeded);
    EXPECT_EQ(Crimson->AutoDeployTimer.Remaining(), 40);
    Crimson->IsBaseNeeded = false;
    Crimson->AI();
    EXPECT_FALSE(Crimson->IsBaseNeeded) << "asked again before the delay is over";

    Azure->IsBaseNeeded = false;
    Azure->AutoDeployTimer.Start(0);
    Azure->IsStarted = true;
    Azure->AI();
    EXPECT_FALSE(Azure->IsBaseNeeded) << "the player's house";
}

// In production mode 1 the vehicle chooser runs only while no building is
// chosen or no building of the house can make the chosen one.
TEST_F(HouseAITest, ModeOneChoosesVehiclesOnlyWhenNoBuildingCanBeMade)
{
    const struct {
        const char* Name;
        bool Plan;   // a barracks node waits in the plan
        bool Ready;  // the yard is ready to make it
        bool Vehicle;
    } cases[] = {
        {"a building the yard makes", true, true, false},
        {"a building the yard is not ready for", true, false, true},
        {"no building chosen", false, true, true},
    };
    Session.Type = GAME_SKIRMISH;
    Rules->BuildRefinery.Clear();
    Rules->BuildRefinery.Add(Refinery);
    Rules->HarvesterUnit.Clear();
    Rules->HarvesterUnit.Add(Harv);
    Rules->HarvestersPerRefinery = 2;
    Rules->Harvester = 1;
    Rules->AIRestrictReplaceTime = 0;
    Harv->Owner = ~0u;
    Refinery->Owner = ~0u;
    Harv->TechLevel = 1;
    Crimson->TechLevel = 10;
    Crimson->CurrentIQ = 1;
    Crimson->SideIndex = 0;
    Crimson->Credits = 100000;
    BuildingTypeClass* const Barracks = World.Type<BuildingTypeClass>("BARRACKS");
    ASSERT_NE(Barracks, nullptr);
    BuildingClass* const yard = Make(Yard, Crimson, 2, 2);
    Crimson->BuildingsActive.Increment(Refinery->Get_Heap_ID());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Crimson->AIMode = 1;
        Crimson->BuildStructure = Crimson->BuildUnit = -1;
        Crimson->Base.Nodes.Clear();
        if (c.Plan) {
            BaseNodeClass node;
            node.Type = Barracks->Get_Heap_ID();
            Crimson->Base.Nodes.Add(node);
        }
        yard->IsFactoryReady = c.Ready;
        Crimson->PowerRecalcNeeded = false;
        Crimson->Power = 1000;
        Crimson->Drain = 0;
        Crimson->AI();
        EXPECT_EQ(Crimson->BuildStructure != -1, c.Plan);
        EXPECT_EQ(Crimson->BuildUnit == Harv->Get_Heap_ID(), c.Vehicle);
    }
    Crimson->BuildingsActive.Decrement(Refinery->Get_Heap_ID());
}

// Every 15th frame whatever stands on a house's flag cell is pushed off and,
// still there, destroyed.
TEST_F(HouseAITest, TheFlagCellIsKeptClear)
{
    ASSERT_NE(Rules->C4Warhead, nullptr);
    const struct {
        const char* Name;
        int32_t Frame;
        bool Flag;
        bool Destroyed;
    } cases[] = {
        {"a check frame", 15, true, true},
        {"between checks", 16, true, false},
        {"no flag", 15, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<UnitClass> tank = World.Make_Unit(Tank, Azure, 6, 6);
        ASSERT_NE(tank, nullptr);
        Crimson->FlagLocation = c.Flag ? tank->Get_Cell() : Cell();
        GameFrame = c.Frame;
        Crimson->AI();
        EXPECT_EQ(tank->InLimbo || tank->Strength <= 0, c.Destroyed);
        if (tank->InLimbo) {
            // The game deletes what dies.
            static_cast<void>(tank.release());
        } else {
            tank->Remove_From_Map();
        }
    }
    Crimson->FlagLocation = Cell();
}

// A skirmish of demo2 for 300 frames with the local player's house, or
// another's, as PlayerPtr (as on two machines of one game): the trail of
// checksums. The computer house plays from the first frame. The other
// machine's player is a house that plays no part here: a computer house is
// never any machine's own.
std::vector<uint32_t> Skirmish_Trail(bool other_local)
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    EXPECT_TRUE(world.Loaded()) << world.Error();
    HouseClass* computer = nullptr;
    HouseClass* other = nullptr;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i]->Is_Human_Control()) {
            continue;
        }
        HouseClass*& slot = Houses[i]->Type->MultiplayPassive ? other : computer;
        if (slot == nullptr) {
            slot = Houses[i];
        }
    }
    if (computer == nullptr || other == nullptr) {
        ADD_FAILURE() << "no computer house or no passive house";
        return {};
    }
    if (other_local) {
        PlayerPtr = other;
    }
    world.Frame(1);
    EXPECT_TRUE(computer->IsStarted && computer->IsAIActive);
    world.Frame(299);
    return world.Crc_Trail();
}

TEST(HouseAISkirmish, EveryMachineKeepsTheSameChecksums)
{
    // The first skirmish world of a process plays from the session's
    // defaults, later ones from what the one before left in the session:
    // both compared runs come after a first.
    Skirmish_Trail(false);
    const std::vector<uint32_t> trail = Skirmish_Trail(false);
    ASSERT_EQ(trail.size(), 300u);
    EXPECT_EQ(Skirmish_Trail(true), trail);
}

TEST_F(HouseAITest, MissingRowsNameTheirOwners)
{
    HouseRows = HouseRowTable();
    const std::vector<RowOwner> rows = House_AI_Missing_Rows();
    std::vector<std::string> names;
    for (const RowOwner& row : rows) {
        names.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Is_Speaking: Speech, music themes, audio content",
                         "Flash_Money: Command bar, credits counter, planning model and building plans",
                         "Speak_Name: Speech, music themes, audio content",
                         "Super_Strip_Redraw: Power bar, sidebar, cameo clicks, sidebar drawing",
                         "Sidebar_Redraw: Power bar, sidebar, cameo clicks, sidebar drawing",
                     }));
}

}  // namespace
