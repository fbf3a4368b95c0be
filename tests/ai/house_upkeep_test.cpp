// A house's upkeep from its buildings: power and drain, the supers that
// follow low power, the radar, and paying from the ore its buildings hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "map/objects/xelorite.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/super_weapon_type.h"
#include "world/test_world.h"

namespace {

// Tests in this file replace rows of the global HouseRows table and write to type objects
// directly. gtest builds a new fixture for each test, so the world and these pointers are made
// anew, while HouseRows outlives the fixture and has to be put back by hand.
class HouseUpkeepTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Power = World.Type<BuildingTypeClass>("POWER");
        Barracks = World.Type<BuildingTypeClass>("BARRACKS");
        Refinery = World.Type<BuildingTypeClass>("REFINERY");
        Turret = World.Type<BuildingTypeClass>("TURRET");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these five
        // pointers without checking them for null.
        ASSERT_TRUE(Azure && Power && Barracks && Refinery && Turret);
        Saved = HouseRows;
    }
    void TearDown() override { HouseRows = Saved; }

    // The cast is unchecked, so pass only objects made from a building type. The unique_ptr keeps
    // ownership, and the returned pointer is good only as long as it lives.
    BuildingClass* Building(const std::unique_ptr<TechnoClass>& techno) const
    {
        return static_cast<BuildingClass*>(techno.get());
    }

    // Objects made in a test body are held by local unique_ptrs, so they are destroyed before this
    // world, which lives as long as the fixture.
    TestWorld World{"tiny"};
    HouseClass* Azure = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Barracks = nullptr;
    BuildingTypeClass* Refinery = nullptr;
    BuildingTypeClass* Turret = nullptr;
    HouseRowTable Saved;
};

TEST_F(HouseUpkeepTest, PowerFromTheCountedBuildings)
{
    // Static because the lambdas below capture nothing and could not reach an ordinary local. It
    // keeps its contents between calls, so it is cleared before each step that is checked.
    static std::vector<std::string> told;
    HouseRows.Super_Suspend = [](SuperClass&, bool hold) {
        told.push_back(hold ? "hold" : "resume");
        return true;
    };
    HouseRows.Super_Remove = [](SuperClass&) {
        told.push_back("remove");
        return true;
    };
    // GameActive is not part of HouseRows, so TearDown does not restore it; the last line of this
    // test does.
    const bool was_active = GameActive;
    GameActive = true;
    auto plant = World.Make(Power, Azure, 4, 4);
    auto barracks = World.Make(Barracks, Azure, 8, 4);
    auto turret = World.Make(Turret, Azure, 16, 6);
    // The turret type names its super by an index into the house's Supers. The flags set next make
    // that super present, tied to a building and dependent on power, all without granting it
    // through the house.
    SuperClass* const strike = Azure->Supers[Turret->SuperWeapon];
    strike->IsPresent = true;
    strike->IsBuildingBound = true;
    strike->Type->IsPowered = true;
    // With no drain from the turret, the expected Drain of each row is the barracks' figure alone.
    Turret->PowerDrain = 0;
    struct Case {
        const char* Name;
        int32_t Output;
        int32_t Drain;
        bool Human = false;
        bool Counted = true;   // the player-counted flag of the plant
        bool Blackout = false;
        int32_t Power, Total;  // Power and Drain after
        // Low means Power below Drain: 99 against 100 is low, while 100 against 100 and 0 against
        // 0 are not.
        bool Low;
        std::vector<std::string> Told;  // the strike super's change
    };
    // The rows run in order on one house and one super, and the held state carries over. "one
    // short" holds the super, so "back up" resumes it, and "nothing either way" then tells nothing
    // because the super already runs. Moving or removing a row changes what the next one must
    // expect.
    const Case cases[] = {
        {"balanced", 100, 100, false, true, false, 100, 100, false, {}},
        {"one short", 99, 100, false, true, false, 99, 100, true, {"hold"}},
        {"back up", 100, 100, false, true, false, 100, 100, false, {"resume"}},
        {"nothing either way", 0, 0, false, true, false, 0, 0, false, {}},
        {"blackout", 100, 50, false, true, true, 0, 50, true, {"hold"}},
        {"after the blackout", 100, 50, false, true, false, 100, 50, false, {"resume"}},
        // A single-player human's building counts once it is its player's.
        {"human, plant not counted", 100, 50, true, false, false, 0, 50, true, {"hold"}},
        {"human, plant counted", 100, 50, true, true, false, 100, 50, false, {"resume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Power->PowerOutput = c.Output;
        Barracks->PowerDrain = c.Drain;
        Azure->IsHuman = c.Human;
        // Only the plant's flag varies. The barracks stays counted, so the row with the uncounted
        // plant loses its output of 100 but keeps the drain of 50, which makes power low.
        Building(plant)->IsPlayerCounted = c.Counted;
        Building(barracks)->IsPlayerCounted = true;
        Building(turret)->IsPlayerCounted = true;
        if (c.Blackout) {
            Azure->PowerBlackoutTimer.Start(100);
        } else {
            // A fresh countdown ends the blackout of an earlier row; without it the row after the
            // blackout would still find 0 power.
            Azure->PowerBlackoutTimer = FrameCountdown();
        }
        told.clear();
        // Both flags start opposite to what is checked below, so each row shows that Update_Power
        // clears its own request and raises the one for the radar, even in rows where the super is
        // told nothing.
        Azure->PowerRecalcNeeded = true;
        Azure->RadarRecalcNeeded = false;
        Azure->Update_Power();
        EXPECT_EQ(Azure->Power, c.Power);
        EXPECT_EQ(Azure->Drain, c.Total);
        EXPECT_EQ(Azure->Is_Low_Power(), c.Low);
        EXPECT_EQ(told, c.Told);
        EXPECT_FALSE(Azure->PowerRecalcNeeded);
        EXPECT_TRUE(Azure->RadarRecalcNeeded);
    }
    // The last building that grants the super goes: the super goes too.
    told.clear();
    turret->Remove_From_Map();
    // The check covers this call and the removal before it together: between them the super may be
    // removed only once.
    Azure->Update_Super_Weapons();
    EXPECT_EQ(told, (std::vector<std::string>{"remove"}));
    GameActive = was_active;
}

TEST_F(HouseUpkeepTest, RadarNeedsAPoweredRadarBuilding)
{
    World.Set_Player(Azure);
    Session.Type = GAME_SKIRMISH;
    auto plant = World.Make(Power, Azure, 4, 4);
    // One building is both the power plant and the radar here, so the test needs no second type.
    Power->Radar = true;
    Power->PowerOutput = 100;
    Azure->Update_Power();
    Azure->Update_Radar();
    EXPECT_TRUE(RadarAvailable);
    Building(plant)->IsDisabled = true;
    // Update_Power is not called again after the building is disabled, so the lost radar has to
    // come from IsDisabled and not from totals refreshed by the test.
    Azure->Update_Radar();
    EXPECT_FALSE(RadarAvailable);
    // The building works again before the blackout starts, so in the next check only the timer can
    // keep the radar away.
    Building(plant)->IsDisabled = false;
    Azure->RadarBlackoutTimer.Start(10);
    Azure->Update_Radar();
    EXPECT_FALSE(RadarAvailable);
    Azure->RadarBlackoutTimer = FrameCountdown();
    // The end of paralysis asks for the radar again.
    Azure->RadarRecalcNeeded = false;
    TechnoAIRows.Recheck_Radar(*Azure);
    EXPECT_TRUE(Azure->RadarRecalcNeeded);
    Power->Radar = false;
    Session.Type = GAME_NORMAL;
}

TEST_F(HouseUpkeepTest, PaymentTakesStoredOreUnitByUnit)
{
    ASSERT_GT(Xelorites.Count(), 0);
    // Ore kinds are shared data that the fixture does not save, so the value is kept here and put
    // back at the end.
    const int32_t saved_value = Xelorites[0]->Value;
    Xelorites[0]->Value = 25;
    Azure->Type->IncomeMult = 1.0;
    auto refinery = World.Make(Refinery, Azure, 4, 5);
    // The house's OreStorage is a total kept beside the loads of its buildings. Loading the
    // building directly bypasses that total, so the test clears it and adds the same 2 units by
    // hand to keep both in step.
    Building(refinery)->ResourceLoad.Increase_Amount(2.0f, 0);
    Azure->OreStorage = StorageClass();
    Azure->OreStorage.Increase_Amount(2.0f, 0);
    Azure->Credits = 60;
    Azure->CreditsSpent = 0;
    // Credits of 60 leave 40 to find. Ore goes in whole units of 25, so two units bring in 50, and
    // 60 + 50 - 100 leaves 10 credits with both stores empty.
    Azure->Spend_Money(100);
    EXPECT_EQ(Azure->Credits, 10);
    EXPECT_EQ(Azure->CreditsSpent, 100);
    EXPECT_EQ(Building(refinery)->ResourceLoad.Get_Total_Amount(), 0.0f);
    EXPECT_EQ(Azure->OreStorage.Get_Total_Amount(), 0.0f);
    // More than there is: what there was.
    Building(refinery)->ResourceLoad.Increase_Amount(1.0f, 0);
    Azure->OreStorage.Increase_Amount(1.0f, 0);
    // The 10 credits left and one unit worth 25 make 35, so only 35 of the 500 is paid.
    // CreditsSpent counts what was really paid, 100 + 35 = 135, and Credits stop at 0 instead of
    // going negative.
    Azure->Spend_Money(500);
    EXPECT_EQ(Azure->Credits, 0);
    EXPECT_EQ(Azure->CreditsSpent, 135);
    Xelorites[0]->Value = saved_value;
}

TEST_F(HouseUpkeepTest, StorageBuildingsByRoomAndFillLevel)
{
    Refinery->Storage = 100;
    Power->Storage = 0;
    auto first = World.Make(Refinery, Azure, 4, 5);
    auto second = World.Make(Refinery, Azure, 15, 5);
    auto plant = World.Make(Power, Azure, 4, 10);
    // Both refineries are empty, so the tie goes to the first. After 10 units go into it, it has
    // room for 90 against 100, and the second is chosen.
    EXPECT_EQ(Azure->Emptiest_Storage_Building(), first.get());
    Building(first)->ResourceLoad.Increase_Amount(10.0f, 0);
    EXPECT_EQ(Azure->Emptiest_Storage_Building(), second.get());

    // The rows fit a level of 4 * total / capacity + 0.5, cut to a whole number: 37 of 100 gives
    // 1.98, level 1, and 40 gives 2.1, level 2. A redraw is due only when the old and new levels
    // differ, so 37 to 30 needs none.
    const struct {
        int32_t OldTotal, OldCapacity, Total, Capacity;
        bool Redrawn;
    } cases[] = {
        {37, 100, 37, 100, false},  // 37 % shows level 1
        {37, 100, 30, 100, false},  // 1.7 is still 1
        {37, 100, 40, 100, true},   // 2.1 is 2
        {12, 100, 13, 100, true},   // 0.98 to 1.02
        {37, 0, 0, 100, false},     // no capacity is level 0
        {50, 100, 50, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.OldTotal << "/" << c.OldCapacity << " to " << c.Total << "/"
                                        << c.Capacity);
        // Silo_Redraw_Check takes the old figures as arguments and reads the new ones from the
        // house, so OreStorage and Capacity must be set before the call.
        Azure->OreStorage = StorageClass();
        Azure->OreStorage.Increase_Amount(float(c.Total), 0);
        Azure->Capacity = c.Capacity;
        for (auto* building : {first.get(), second.get(), plant.get()}) {
            building->IsToDisplay = false;
        }
        Azure->Silo_Redraw_Check(c.OldTotal, c.OldCapacity);
        EXPECT_EQ(first->IsToDisplay, c.Redrawn);
        EXPECT_EQ(second->IsToDisplay, c.Redrawn);
        // The plant's type stores nothing, so it shows no fill level and is not redrawn even when
        // the level changes.
        EXPECT_FALSE(plant->IsToDisplay);
    }
    Refinery->Storage = 0;
}

TEST_F(HouseUpkeepTest, JoiningAndLeavingTheHouse)
{
    // Set before Make, because joining the house is what adds the building's storage to Capacity.
    Refinery->Storage = 100;
    // Counts are compared with their values before the building joined, so the test does not
    // depend on what the house starts with.
    const int32_t capacity = Azure->Capacity;
    const int32_t active = Azure->BuildingsActive.Value(Refinery->Get_Heap_ID());
    auto refinery = World.Make(Refinery, Azure, 4, 5);
    EXPECT_EQ(Azure->Capacity, capacity + 100);
    EXPECT_EQ(Azure->BuildingsActive.Value(Refinery->Get_Heap_ID()), active + 1);
    EXPECT_TRUE(Azure->PowerRecalcNeeded);
    // Sold: its ore is paid out.
    Xelorites[0]->Value = 25;
    Azure->Type->IncomeMult = 1.0;
    Building(refinery)->ResourceLoad.Increase_Amount(4.0f, 0);
    Azure->OreStorage = StorageClass();
    Azure->OreStorage.Increase_Amount(4.0f, 0);
    Azure->Credits = 0;
    const int32_t tally = Azure->HarvestedTally;
    // The 4 units at 25 pay 100 credits and raise the tally by 20. The building itself stays on
    // the map; only the house is told that it is gone.
    Azure->Object_Removed(refinery.get(), true);
    EXPECT_EQ(Azure->Credits, 100);
    EXPECT_EQ(Azure->HarvestedTally, tally + 20);
    EXPECT_EQ(Azure->OreStorage.Get_Total_Amount(), 0.0f);
    // The house has just been told to drop this building, so it is entered again first.
    // Remove_From_Map then takes off a building that the house counts, and the totals come back to
    // where they began.
    Azure->Object_Added(refinery.get(), false);
    // Taken off the map: the counts go back.
    refinery->Remove_From_Map();
    EXPECT_EQ(Azure->Capacity, capacity);
    EXPECT_EQ(Azure->BuildingsActive.Value(Refinery->Get_Heap_ID()), active);
    Refinery->Storage = 0;
}

TEST_F(HouseUpkeepTest, GrantedSupersAndTheSpySatellite)
{
    static std::vector<std::string> told;
    told.clear();
    // This replacement has to set IsPresent itself, since the second grant below relies on that
    // flag to find the super already there.
    HouseRows.Super_Enable = [](SuperClass& super, bool one_time, bool announce, bool hold) {
        told.push_back(std::string("enable ") + (one_time ? "once " : "") + (announce ? "announced " : "") +
                       (hold ? "held" : "running"));
        super.IsPresent = true;
        return true;
    };
    HouseRows.Sidebar_Add_Super = [](int32_t) { told.push_back("sidebar"); };
    HouseRows.Play_Sound = [](int32_t, float, int32_t) { told.push_back("sound"); };
    World.Set_Player(Azure);
    Session.Type = GAME_SKIRMISH;
    auto turret = World.Make(Turret, Azure, 16, 6);
    // The totals are written by hand to low power, 0 against 10, which is why the super is
    // expected to start held and not running.
    Azure->Power = 0;
    Azure->Drain = 10;
    Azure->Grant_Super_Weapons();
    EXPECT_EQ(told, (std::vector<std::string>{"enable announced held", "sidebar"}));
    // Present: not granted again; a defeated house gets none.
    told.clear();
    Azure->Grant_Super_Weapons();
    // The super is made absent again, so in the next call only the defeat can stop the grant.
    Azure->Supers[Turret->SuperWeapon]->IsPresent = false;
    Azure->IsDefeated = true;
    Azure->Grant_Super_Weapons();
    EXPECT_TRUE(told.empty());
    Azure->IsDefeated = false;

    Turret->SpySat = true;
    Azure->Update_Spy_Sat();
    EXPECT_TRUE(Azure->IsSpySatActive);
    // A building queued for selling no longer provides the satellite, though it still stands on
    // the map.
    Building(turret)->MissionQueue = MISSION_SELLING;
    Azure->Update_Spy_Sat();
    EXPECT_FALSE(Azure->IsSpySatActive);
    // One sound for each change of state, on and then off. The list was empty before, as checked
    // above.
    EXPECT_EQ(told, (std::vector<std::string>{"sound", "sound"}));
    Turret->SpySat = false;
    Session.Type = GAME_NORMAL;
}

TEST_F(HouseUpkeepTest, FactoryCountsAndTheBasePlan)
{
    auto* const factory = World.Type<BuildingTypeClass>("FACTORY");
    auto yard = World.Make(factory, Azure, 4, 5);
    // Read after Make, so anything the yard added by joining is already included.
    const int32_t units = Azure->UnitFactories;
    const int32_t naval = Azure->NavalFactories;
    Azure->Factory_Count_Add(Building(yard));
    EXPECT_EQ(Azure->UnitFactories, units + 1);
    // The counter is chosen from the type's Naval flag at the time of the call. The flag therefore
    // stays set until the matching Factory_Count_Remove, which must lower the naval count and not
    // the unit one.
    factory->Naval = true;
    Azure->Factory_Count_Add(Building(yard));
    EXPECT_EQ(Azure->NavalFactories, naval + 1);
    Azure->Factory_Count_Remove(Building(yard));
    EXPECT_EQ(Azure->NavalFactories, naval);
    factory->Naval = false;

    // The node of the building keeps its cell; others at that cell lose it.
    const Cell where = Building(yard)->Top_Left_Cell();
    const int32_t type = factory->Get_Heap_ID();
    // Starting from an empty plan gives the nodes added here the fixed indices 0 to 3 that the
    // checks use.
    Azure->Base.Nodes.Clear();
    Azure->Base.Nodes.Add(BaseNodeClass{type, where, 0, 0});
    Azure->Base.Nodes.Add(BaseNodeClass{Power->Get_Heap_ID(), where, 0, 0});
    Azure->Base.Nodes.Add(BaseNodeClass{Power->Get_Heap_ID(), Cell(1, 1), 0, 0});
    yard->Remove_From_Map();
    EXPECT_EQ(Azure->Base.Nodes[0].Where, where);
    EXPECT_EQ(Azure->Base.Nodes[1].Where, Cell());
    EXPECT_EQ(Azure->Base.Nodes[2].Where, Cell(1, 1));
    // A base defence's node is free again in a game of several players.
    Session.Type = GAME_SKIRMISH;
    auto turret = World.Make(Turret, Azure, 16, 6);
    Azure->Base.Nodes.Add(BaseNodeClass{Turret->Get_Heap_ID(), Building(turret)->Top_Left_Cell(), 0, 0});
    // Unlike the yard's node, the turret's own node is emptied, with type -1 and a default cell.
    // It stays in the list, so the nodes after it would keep their indices.
    turret->Remove_From_Map();
    EXPECT_EQ(Azure->Base.Nodes[3].Type, -1);
    EXPECT_EQ(Azure->Base.Nodes[3].Where, Cell());
    Session.Type = GAME_NORMAL;
}

}  // namespace
