// A harvester's way back to a refinery and its dump there, on the battle
// world's bases.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/particle_system.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_harvest_rows.h"
#include "rules/building_type.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "objects/core/game_flags.h"
#include "objects/units/building_frames.h"
#include "world/test_world.h"

namespace {

// Walks harvesters through return, docking and dump by calling the mission steps directly; no
// world frames run here, so the tests set by hand what time and turning would have brought about,
// such as Stage and BodyFacing. The fixture loads the battle world, finds Azure's refinery and
// hands out full harvesters that it owns. A harvester and a refinery are tied by radio contact,
// opened with RADIO_HELLO and ended with RADIO_GOODBYE. The refinery has a single dock, so a
// contact must end before another harvester can have it. Rules, types, houses and the session are
// shared state, which the tests change and then put back.
class UnitHarvestDockTest : public ::testing::Test {
protected:
    // The fatal checks come first because the later lines dereference Harv, Refinery and Azure.
    // Registering the factories here is paired with revoking them in TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Harv && Refinery && Azure);
        Register_Class_Factories();
        World.Set_Player(Azure);
        // The refinery has to be the first entry in the harvester's dock list, so that the
        // building found below is one this harvester can return to.
        ASSERT_EQ(Harv->Dock.Index_Of(Refinery), 0);
        Yours = Find(Refinery, Azure);
        ASSERT_NE(Yours, nullptr);
    }
    // Units still on the map are taken off before their owner frees them, while the world they
    // stand on is still alive. A unit that a test has already removed is in limbo and is skipped.
    void TearDown() override
    {
        for (auto& unit : Units) {
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
        }
        Units.clear();
        PlayerPtr = nullptr;
        Revoke_Class_Factories();
    }

    // Returns the first match in the global building list, or null when the house has no building
    // of that type, so callers check the result.
    static BuildingClass* Find(const BuildingTypeClass* type, const HouseClass* house)
    {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            if (Buildings[i]->Type == type && Buildings[i]->Owner == house) {
                return Buildings[i];
            }
        }
        return nullptr;
    }
    // The fixture keeps ownership, and the raw pointer stays good until TearDown even when the
    // vector grows, since only the unique_ptr moves. The load is all of type 0, filled to Storage.
    // Status 2 is the step of Mission_Harvest that looks for a refinery, so a test can start there
    // without gathering first.
    UnitClass* Full_Harvester(int32_t col, int32_t row)
    {
        Units.push_back(World.Make_Unit(Harv, Azure, col, row));
        UnitClass* unit = Units.back().get();
        unit->ResourceLoad.Amounts[0] = float(Harv->Storage);
        unit->Set_Mission(MISSION_HARVEST);
        unit->Status = 2;
        return unit;
    }

    // World must stay the first member: the initializers below look up their types and house in
    // it. Members are destroyed in reverse order, so it also outlives Units.
    TestWorld World{"battle"};
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    HouseClass* Azure = World.House("Azure");
    BuildingClass* Yours = nullptr;
    // Hides the global unit list of the same name inside the tests; the global one is written
    // ::Units.
    std::vector<std::unique_ptr<UnitClass>> Units;
};

// The dock cell beside the Azure refinery (its foundation's east middle).
constexpr int32_t DOCK_COL = 3, DOCK_ROW = 20;

TEST_F(UnitHarvestDockTest, ReturnTakesAFreeRefineryInReachElseHeadsForItsQueueingCell)
{
    {
        SCOPED_TRACE("a free refinery in reach takes it");
        UnitClass* unit = Full_Harvester(6, 24);
        // The first call makes radio contact and moves Status from 2 to 3; the second, from Status
        // 3, queues MISSION_ENTER.
        unit->Mission_Harvest();
        EXPECT_EQ(unit->Status, 3);
        EXPECT_TRUE(Yours->Is_Contact(unit));
        unit->Mission_Harvest();
        EXPECT_EQ(unit->MissionQueue, MISSION_ENTER);
        // Gives the dock back, since the busy cases below need it for another harvester.
        unit->Transmit_To_Contact(RADIO_GOODBYE);
    }
    // One dock: a harvester in contact keeps the others out. A full dock
    // refuses the room query, so the search that takes busy docks does
    // not find it either: busy, the harvester waits wherever it is.
    UnitClass* docked = Full_Harvester(8, 22);
    // Both distances are saved because each case overwrites them in the shared rules.
    const int32_t too_far = Rules->HarvesterTooFarDistance;
    const int32_t chrono_too_far = Rules->ChronoHarvTooFarDistance;
    const struct {
        const char* Name;
        int32_t Col, Row;
        bool Teleporter, Busy;
        // Written to both the ordinary and the teleporter distance, so a case need not say which
        // of the two applies to it.
        int32_t Reach;
        bool Heads_Off;
    } cases[] = {
        {"free but out of reach, far: to the queueing cell", 7, 24, false, false, 1, true},
        {"free but out of reach, near: waits", 5, 21, false, false, 1, false},
        {"a teleporter out of reach queues from anywhere", 5, 21, true, false, 0, true},
        {"busy and near: waits", 5, 21, false, true, too_far, false},
        {"busy and far: waits", 7, 24, false, true, too_far, false},
    };
    for (const auto& c : cases) {
        Harv->Teleporter = c.Teleporter;
        Rules->HarvesterTooFarDistance = Rules->ChronoHarvTooFarDistance = c.Reach;
        if (c.Busy) {
            // Only the busy cases let the second harvester take the dock; in the others it stands
            // by without contact.
            ASSERT_EQ(docked->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER) << c.Name;
        }
        UnitClass* unit = Full_Harvester(c.Col, c.Row);
        unit->Mission_Harvest();
        // Status stays 2 whether the harvester drives off or waits, so it will search again on its
        // next turn. A destination is what tells the two outcomes apart.
        EXPECT_EQ(unit->Status, 2) << c.Name;
        EXPECT_FALSE(Yours->Is_Contact(unit)) << c.Name;
        EXPECT_EQ(unit->Destination != nullptr, c.Heads_Off) << c.Name;
        if (unit->Destination != nullptr) {
            EXPECT_EQ(unit->Destination->Get_RTTI(), RTTI_CELL) << c.Name;
        }
        // Cells are used again by later cases, (5, 21) by three of them, so the unit has to leave
        // the map before the next one is placed.
        unit->Remove_From_Map();
        docked->Transmit_To_Contact(RADIO_GOODBYE);
    }
    Harv->Teleporter = false;
    Rules->HarvesterTooFarDistance = too_far;
    Rules->ChronoHarvTooFarDistance = chrono_too_far;
}

// Docked, the harvester turns to the dock's facing, hands its load over
// type by type while the refinery plays its docking, pouring and
// undocking animations, and goes back to work.
// Let in while already standing on the dock with nowhere to drive (pushed
// there on its way in), it docks: no arrival would ever come, and the
// refinery would stay taken.
TEST_F(UnitHarvestDockTest, EntrantAlreadyOnTheDockDocksWithoutDriving)
{
    // The unit is made on the dock cell itself, so it has no destination from the start.
    UnitClass* unit = Full_Harvester(DOCK_COL, DOCK_ROW);
    ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER);
    unit->Set_Mission(MISSION_ENTER);
    ASSERT_EQ(unit->Destination, nullptr);
    // Three passes are the limit, so a harvester that never leaves MISSION_ENTER ends the loop and
    // fails the check after it instead of hanging the test.
    for (int32_t pass = 0; pass < 3 && unit->Get_Mission() == MISSION_ENTER; ++pass) {
        unit->Mission_Enter();
        // A queued mission becomes the current one only through Commence, which the test calls
        // itself because no frame does it.
        if (unit->MissionQueue != MISSION_NONE && unit->Ready_To_Commence()) {
            unit->Commence();
        }
    }
    EXPECT_NE(unit->Get_Mission(), MISSION_ENTER);
    // Unloading may be current or still queued when the loop ends; both count as docked.
    EXPECT_EQ(unit->Get_Mission() == MISSION_UNLOAD || unit->MissionQueue == MISSION_UNLOAD, true);
    EXPECT_EQ(unit->Destination, nullptr);
    EXPECT_TRUE(Yours->Is_Contact(unit));
}

TEST_F(UnitHarvestDockTest, DumpTurnsHandsOverAndReturnsToHarvest)
{
    // Indices into the refinery's AnimSlots.
    constexpr int32_t SLOT_DOCKING = 7, SLOT_UNDOCKING = 8, SLOT_POURING = 10;
    UnitClass* unit = Full_Harvester(DOCK_COL, DOCK_ROW);
    // Two types are loaded, 6 and 4, to show that one pour empties one type and not the entire
    // load.
    unit->ResourceLoad.Amounts[0] = 6.0f;
    unit->ResourceLoad.Amounts[1] = 4.0f;
    unit->Set_Mission(MISSION_UNLOAD);
    ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER);
    const int32_t tally = Azure->HarvestedTally;
    const int32_t credits = Azure->Credits;
    // Static, so that the lambda below can reach it without a capture. It is cleared because a
    // static keeps its contents if the test is repeated in one process.
    static std::vector<bool> smoke;
    smoke.clear();
    // Swaps the smoke step for a recorder, which leaves the order of starts and stops to check and
    // makes no particle systems.
    UnitHarvestRows.Refinery_Smoke = [](BuildingClass&, bool start) { smoke.push_back(start); };

    // With the body not yet at the dock's facing, this call only orders the turn and returns 5;
    // dumping has not begun.
    EXPECT_EQ(unit->Dump_Load(), 5);
    EXPECT_EQ(unit->BodyFacing.Desired().Get_Raw(), 16384);
    EXPECT_FALSE(unit->IsDumping);
    // Finishes the turn at once. Until the facing is reached, the next call could not start the
    // dump.
    unit->BodyFacing.Set_Immediate(DirStruct(16384));

    // Now facing the right way, the harvester starts dumping and the docking animation appears,
    // but no load has been handed over yet.
    unit->Dump_Load();
    EXPECT_TRUE(unit->IsDumping);
    EXPECT_EQ(unit->Status, 3);
    EXPECT_NE(Yours->AnimSlots[SLOT_DOCKING], nullptr);
    // The pour waits HarvesterDumpRate.
    unit->Dump_Load();
    EXPECT_EQ(Azure->HarvestedTally, tally);

    // The product is cut to a whole number: a rate of 0.016 would give 14.4 and so a wait of 14.
    const int32_t wait = int32_t(Rules->HarvesterDumpRate * 900.0);
    // The values are what is left of type 1 after each pour. The first pour takes the 6 of type 0
    // and leaves 4; the second takes those 4. Stage returns to 0 after a pour, so it must be wound
    // forward again each time.
    for (const float left_of_second : {4.0f, 0.0f}) {
        unit->Stage = wait;
        unit->Dump_Load();
        EXPECT_NE(Yours->AnimSlots[SLOT_POURING], nullptr);
        EXPECT_EQ(unit->Stage, 0);
        EXPECT_FLOAT_EQ(unit->ResourceLoad.Get_Amount(1), left_of_second);
    }
    // The tally grows by 5 for each unit of load: (6 + 4) * 5 = 50.
    EXPECT_EQ(Azure->HarvestedTally, tally + 50);
    EXPECT_GT(Azure->Credits, credits);
    // An empty load does not end the dump at once; that takes one more full wait.
    EXPECT_EQ(unit->Status, 3);

    // The wait that finds nothing left moves on to Status 4, clears the docking and pouring
    // animations and starts the undocking one.
    unit->Stage = wait;
    unit->Dump_Load();
    EXPECT_EQ(unit->Status, 4);
    EXPECT_EQ(Yours->AnimSlots[SLOT_DOCKING], nullptr);
    EXPECT_NE(Yours->AnimSlots[SLOT_UNDOCKING], nullptr);
    EXPECT_EQ(Yours->AnimSlots[SLOT_POURING], nullptr);
    // Smoke rises with each pour and goes with the last.
    EXPECT_EQ(smoke, (std::vector<bool>{true, true, true, false}));
    // Puts a default table back, so that later tests do not call the recorder.
    UnitHarvestRows = UnitHarvestRowTable();

    // The last step ends the contact as well, which frees the dock for the next harvester.
    unit->Dump_Load();
    EXPECT_FALSE(unit->IsDumping);
    EXPECT_EQ(unit->Mission, MISSION_HARVEST);
    EXPECT_FALSE(Yours->Is_Contact(unit));
}

// The bonus: purifier buildings at full power, times PurifierBonus, times
// the load; a computer house in a skirmish adds its difficulty's count.
TEST_F(UnitHarvestDockTest, PurifierBonusByPowerAndHouse)
{
    // The power plant type stands in as the purifier by having its flag switched on. The factor of
    // 2 below counts on Azure having two of them.
    BuildingTypeClass* power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    const float bonus = Rules->PurifierBonus;
    const float load = float(Harv->Storage);
    const struct {
        const char* Name;
        bool Purifiers;
        // Zero keeps the house's own drain; 100000 pushes it below full power, which cancels the
        // bonus altogether.
        int32_t Drain;
        float Expected;
    } cases[] = {
        {"no purifier", false, 0, load},
        {"two purifiers at full power", true, 0, load * (1.0f + 2.0f * bonus)},
        {"purifiers below full power", true, 100000, load},
    };
    const int32_t drain = Azure->Drain;
    for (const auto& c : cases) {
        power->OrePurifier = c.Purifiers;
        // The saved drain is used here, not the current one, so a case is not affected by the one
        // before it.
        Azure->Drain = c.Drain != 0 ? c.Drain : drain;
        UnitClass* unit = Full_Harvester(DOCK_COL, DOCK_ROW);
        unit->Set_Mission(MISSION_UNLOAD);
        ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER) << c.Name;
        unit->BodyFacing.Set_Immediate(DirStruct(16384));
        unit->Dump_Load();
        // Read after the first Dump_Load, which starts the dump without handing anything over, so
        // the difference covers exactly one pour.
        const int32_t tally = Azure->HarvestedTally;
        unit->Stage = int32_t(Rules->HarvesterDumpRate * 900.0);
        unit->Dump_Load();
        // For example, a load of 40 with a bonus of 0.25 and two purifiers counts as 40 * 1.5 =
        // 60, which adds 300 to the tally; without the bonus it adds 200.
        EXPECT_EQ(Azure->HarvestedTally - tally, int32_t(c.Expected * 5.0f)) << c.Name;
        unit->Transmit_To_Contact(RADIO_GOODBYE);
        unit->Remove_From_Map();
    }
    // Must be off again before the Crimson part, which expects no bonus from real purifiers.
    power->OrePurifier = false;
    Azure->Drain = drain;

    // Crimson, a computer house, in a skirmish: its difficulty's count.
    HouseClass* crimson = World.House("Crimson");
    BuildingClass* theirs = Find(Refinery, crimson);
    ASSERT_TRUE(crimson && theirs);
    // A reference, so the edits below reach the rules themselves; the copy on the next line is
    // what restores them.
    TypeList<int32_t>& virtual_purifiers = Rules->AIVirtualPurifiers;
    const TypeList<int32_t> kept = virtual_purifiers;
    virtual_purifiers.Clear();
    // Three different counts, so that reading the wrong entry would show. Difficulty 1 picks the
    // second, 3.
    for (const int32_t count : {1, 3, 5}) {
        virtual_purifiers.Add(count);
    }
    const GameType game = Session.Type;
    const int32_t difficulty = crimson->Difficulty;
    crimson->Difficulty = 1;
    for (const GameType type : {GAME_NORMAL, GAME_SKIRMISH}) {
        Session.Type = type;
        const ::Cell dock = Cell_Of(theirs->Exit_Coord(0));
        // Made at a throwaway position first, because the dock is known here as a map cell and not
        // as the column and row that Make_Unit takes.
        Units.push_back(World.Make_Unit(Harv, crimson, 0, 0));
        UnitClass* unit = Units.back().get();
        unit->Remove_From_Map();
        // A cell is 256 wide and 128 is its middle: X 10 becomes 2688.
        ASSERT_TRUE(unit->Place_On_Map(Coordinate(dock.X * 256 + 128, dock.Y * 256 + 128, 0), 0));
        unit->ResourceLoad.Amounts[0] = load;
        unit->Set_Mission(MISSION_UNLOAD);
        ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, theirs), RADIO_ROGER);
        unit->BodyFacing.Set_Immediate(DirStruct(16384));
        unit->Dump_Load();
        const int32_t tally = crimson->HarvestedTally;
        unit->Stage = int32_t(Rules->HarvesterDumpRate * 900.0);
        unit->Dump_Load();
        // Only the skirmish adds the count. With a load of 40 and a bonus of 0.25 the tally grows
        // by 40 * 1.75 * 5 = 350, against 200 in the normal game.
        const float factor = type == GAME_SKIRMISH ? 3.0f : 0.0f;
        EXPECT_EQ(crimson->HarvestedTally - tally, int32_t(load * (1.0f + factor * bonus) * 5.0f)) << int(type);
        unit->Transmit_To_Contact(RADIO_GOODBYE);
        unit->Remove_From_Map();
    }
    Session.Type = game;
    crimson->Difficulty = difficulty;
    virtual_purifiers = kept;
}

// A weeder loads a vein cell whole and empties it; at its weeder building
// the load goes into the house's weed store, up to WeedCapacity.
TEST_F(UnitHarvestDockTest, WeederLoadsVeinsAndFillsTheWeedStore)
{
    UnitTypeClass* weeder = World.Type<UnitTypeClass>("WEEDER");
    BuildingTypeClass* bay = World.Type<BuildingTypeClass>("WEEDBAY");
    ASSERT_TRUE(weeder && bay);
    ASSERT_TRUE(weeder->Weeder && bay->Weeder);
    // This building is not owned by the fixture, so the test removes and deletes it at the end.
    BuildingClass* building = Put_Building(World, bay, Azure, 14, 4, false);
    CellClass& veins = World.Cell(16, 7);
    veins.OverlayTypeIndex = 126;
    veins.OverlayData = 48;
    Units.push_back(World.Make_Unit(weeder, Azure, 16, 7));
    UnitClass* unit = Units.back().get();
    veins.LandType = LAND_WEEDS;
    unit->Set_Mission(MISSION_HARVEST);
    // One step is enough to empty the cell: the load becomes 1 and the land is no longer weeds.
    ASSERT_TRUE(unit->Load_Step());
    EXPECT_FLOAT_EQ(unit->ResourceLoad.Get_Amount(0), 1.0f);
    EXPECT_NE(veins.LandType, LAND_WEEDS);
    unit->Remove_From_Map();

    const int32_t capacity = Rules->WeedCapacity;
    // Set below the load of 5, so that the store fills up during the pour.
    Rules->WeedCapacity = 3;
    unit->ResourceLoad.Amounts[0] = 5.0f;
    ASSERT_TRUE(World.Place(*unit, 16, 4));
    unit->Set_Mission(MISSION_UNLOAD);
    ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, building), RADIO_ROGER);
    unit->BodyFacing.Set_Immediate(DirStruct(16384));
    const int32_t tally = Azure->HarvestedTally;
    unit->Dump_Load();
    unit->Stage = int32_t(Rules->HarvesterDumpRate * 900.0);
    unit->Dump_Load();
    // The store stops at 3, yet the harvester ends up empty: the 2 units that do not fit are lost.
    EXPECT_FLOAT_EQ(Azure->SecondaryStorage.Get_Total_Amount(), 3.0f);
    EXPECT_FLOAT_EQ(unit->ResourceLoad.Get_Total_Amount(), 0.0f);
    // Weeds go to the store and leave the harvested tally alone.
    EXPECT_EQ(Azure->HarvestedTally, tally);
    Rules->WeedCapacity = capacity;
    unit->Transmit_To_Contact(RADIO_GOODBYE);
    building->Remove_From_Map();
    delete building;
}

// A refinery built in play releases its free harvester, which harvests;
// one placed while the scenario is set up does not.
TEST_F(UnitHarvestDockTest, RefineryBuiltInPlayReleasesItsHarvester)
{
    ASSERT_EQ(Refinery->FreeUnit, Harv);
    // Counts Azure's harvesters on the map from the global list, because a released one never
    // enters the fixture's own list. Those in limbo are left out.
    auto harvesters = [this] {
        int32_t count = 0;
        for (int32_t i = 0; i < ::Units.Count(); ++i) {
            count += ::Units[i]->Type == Harv && ::Units[i]->Owner == Azure && !::Units[i]->InLimbo ? 1 : 0;
        }
        return count;
    };
    const int32_t before = harvesters();
    BuildingClass* built = Put_Building(World, Refinery, Azure, 12, 8, true);
    {
        // Setup lasts until the closing brace, so the same call on the same building first runs
        // during setup and then in play.
        ScenarioInitScope setting_up;
        built->On_Construction_Complete();
    }
    EXPECT_EQ(harvesters(), before);
    built->On_Construction_Complete();
    ASSERT_EQ(harvesters(), before + 1);
    // The newest unit is taken from the end of the global list; the type check guards that choice.
    UnitClass* freed = ::Units[::Units.Count() - 1];
    EXPECT_EQ(freed->Type, Harv);
    EXPECT_TRUE(freed->Mission == MISSION_HARVEST || freed->MissionQueue == MISSION_HARVEST);
    // Nothing else here owns the released harvester, so the test takes it off the map and deletes
    // it, then does the same with the refinery.
    freed->Remove_From_Map();
    delete freed;
    built->Remove_From_Map();
    delete built;
}

// The harvester's answers in the vehicle's reactions.
TEST_F(UnitHarvestDockTest, HarvesterReactions)
{
    {
        SCOPED_TRACE("hit: a loaded harvester at yellow health heads into its dock");
        // Health exactly at ConditionYellow already counts as yellow. The other two cases each
        // lack one condition: an empty load, or full health.
        const struct {
            float Load;
            double Health;
            bool Enters;
        } cases[] = {{10.0f, Rules->ConditionYellow, true}, {0.0f, Rules->ConditionYellow, false}, {10.0f, 1.0, false}};
        for (const auto& c : cases) {
            UnitClass* unit = Full_Harvester(6, 24);
            unit->ResourceLoad.Amounts[0] = c.Load;
            unit->Set_Health_Ratio(c.Health);
            // Replaces the harvest mission set by Full_Harvester, so that a queued MISSION_ENTER
            // can only come from the hit.
            unit->Set_Mission(MISSION_GUARD);
            Harvester_Hit(*unit);
            EXPECT_EQ(Yours->Is_Contact(unit), c.Enters) << c.Load << " " << c.Health;
            EXPECT_EQ(unit->MissionQueue == MISSION_ENTER, c.Enters) << c.Load << " " << c.Health;
            if (c.Enters) {
                unit->Transmit_To_Contact(RADIO_GOODBYE);
            }
            unit->Remove_From_Map();
        }
    }
    {
        SCOPED_TRACE("called away while dumping: stops and harvests");
        UnitClass* unit = Full_Harvester(DOCK_COL, DOCK_ROW);
        unit->Set_Mission(MISSION_UNLOAD);
        // Set directly, since only the reaction to the message matters here and not the steps that
        // lead to a dump.
        unit->IsDumping = true;
        int32_t parameter = 0;
        unit->Receive_Message(Yours, RADIO_LEAVE, parameter);
        EXPECT_FALSE(unit->IsDumping);
        EXPECT_TRUE(unit->Mission == MISSION_HARVEST || unit->MissionQueue == MISSION_HARVEST);
        unit->Remove_From_Map();
    }
    {
        SCOPED_TRACE("off the refinery: goodbye unless entering or unloading");
        // The same unit position and contact are tried under three missions; only the harvesting
        // one loses its contact.
        for (const MissionType mission : {MISSION_HARVEST, MISSION_ENTER, MISSION_UNLOAD}) {
            UnitClass* unit = Full_Harvester(6, 24);
            unit->Set_Mission(mission);
            ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER);
            Harvester_Cell(*unit);
            EXPECT_EQ(Yours->Is_Contact(unit), mission != MISSION_HARVEST) << int(mission);
            unit->Transmit_To_Contact(RADIO_GOODBYE);
            unit->Remove_From_Map();
        }
    }
    {
        SCOPED_TRACE("idle: harvest, but a human house's harvester off a field guards");
        // The third case is the base: guarding, no contact, not at the start, off a field. Each of
        // the others changes one of these, so a failure points at one condition. MISSION_NONE
        // means that the current mission is kept.
        const struct {
            const char* Name;
            MissionType Mission;
            bool Contact, Initial, On_Field;
            MissionType Wanted;
        } cases[] = {
            {"in contact keeps its mission", MISSION_GUARD, true, false, false, MISSION_NONE},
            {"harvesting keeps it", MISSION_HARVEST, false, false, false, MISSION_NONE},
            {"off a field guards", MISSION_GUARD, false, false, false, MISSION_GUARD},
            {"at the start harvests", MISSION_GUARD, false, true, false, MISSION_HARVEST},
            {"on a field harvests", MISSION_GUARD, false, false, true, MISSION_HARVEST},
        };
        for (const auto& c : cases) {
            // The world's field by the Azure base.
            UnitClass* unit = Full_Harvester(c.On_Field ? 3 : 6, c.On_Field ? 13 : 24);
            unit->Set_Mission(c.Mission);
            if (c.Contact) {
                ASSERT_EQ(unit->Transmit_To(RADIO_HELLO, Yours), RADIO_ROGER) << c.Name;
            }
            // The answer is the returned mission, so the check reads that and not the unit's
            // queue.
            EXPECT_EQ(Harvester_Idle(*unit, c.Initial), c.Wanted) << c.Name;
            if (c.Contact) {
                unit->Transmit_To_Contact(RADIO_GOODBYE);
            }
            unit->Remove_From_Map();
        }
    }
}

// Needs no world, so it runs without the fixture.
TEST(UnitHarvestRows, EveryDumpStepIsFilled)
{
    EXPECT_TRUE(Unit_Harvest_Missing_Rows().empty());
}

TEST_F(UnitHarvestDockTest, ThePourSmokesAtBothPointsOnceAndStopsBoth)
{
    ParticleSystemTypeClass& puff = *ParticleSystemTypeClass::Find_Or_Make("PsRefnPuff");
    puff.BehavesLike = PARTICLE_SYSTEM_BEHAVIOUR_SMOKE;
    ParticleSystemTypeClass& spark = *ParticleSystemTypeClass::Find_Or_Make("PsRefnSpark");
    spark.BehavesLike = PARTICLE_SYSTEM_BEHAVIOUR_SPARK;
    // The list and both offsets belong to the refinery type, not to one building, so they are
    // saved here and restored at the end.
    const TypeList<ParticleSystemTypeClass*> kept = Refinery->DamageParticleSystems;
    const Coordinate one = Refinery->RefnSmokeOffsetOne, two = Refinery->RefnSmokeOffsetTwo;
    Refinery->DamageParticleSystems.Clear();
    // The spark goes in first, so that simply taking the first entry of the list would choose
    // wrongly.
    Refinery->DamageParticleSystems.Add(&spark);
    Refinery->DamageParticleSystems.Add(&puff);
    Refinery->RefnSmokeOffsetOne = Coordinate(40, -20, 90);
    Refinery->RefnSmokeOffsetTwo = Coordinate(-60, 30, 120);
    // Holds the addresses of the refinery's two dock effect slots, so that later reads through
    // them see what each call has changed.
    ObjectClass** const points[2] = {&Yours->EffectPointers[BuildingClass::DOCK_EFFECTS[0]],
                                     &Yours->EffectPointers[BuildingClass::DOCK_EFFECTS[1]]};
    std::vector<ObjectClass*> made;

    Refinery_Pour_Smoke(*Yours, true);
    const Coordinate offsets[2] = {Refinery->RefnSmokeOffsetOne, Refinery->RefnSmokeOffsetTwo};
    for (int32_t i = 0; i < 2; ++i) {
        auto* const system = dynamic_cast<ParticleSystemClass*>(*points[i]);
        ASSERT_NE(system, nullptr) << i;
        // Sparks never pour: only the smoke system is chosen.
        EXPECT_EQ(system->Type, &puff);
        EXPECT_EQ(system->Owner, Yours);
        // The offset is added axis by axis: a refinery at (1000, 2000, 0) has its first system at
        // (1040, 1980, 90).
        EXPECT_EQ(system->Coord, Coordinate(Yours->Coord.X + offsets[i].X, Yours->Coord.Y + offsets[i].Y,
                                            Yours->Coord.Z + offsets[i].Z));
        made.push_back(system);
    }
    // A later pour keeps the standing systems and fills only an empty point.
    *points[0] = nullptr;
    Refinery_Pour_Smoke(*Yours, true);
    EXPECT_NE(*points[0], nullptr);
    EXPECT_NE(*points[0], made[0]);
    EXPECT_EQ(*points[1], made[1]);
    // The list now holds the two first systems and then the replacement. The first one was dropped
    // from its slot by hand, so this list is what still reaches it for deletion.
    made.push_back(*points[0]);

    // Stopping empties both slots but only marks the systems as done; they still exist, which is
    // why their flags can be read and why the test deletes them itself.
    Refinery_Pour_Smoke(*Yours, false);
    EXPECT_EQ(*points[0], nullptr);
    EXPECT_EQ(*points[1], nullptr);
    EXPECT_TRUE(static_cast<ParticleSystemClass*>(made[1])->IsDone);
    EXPECT_TRUE(static_cast<ParticleSystemClass*>(made[2])->IsDone);

    // A refinery without smoke systems pours clean.
    Refinery->DamageParticleSystems.Clear();
    Refinery->DamageParticleSystems.Add(&spark);
    Refinery_Pour_Smoke(*Yours, true);
    EXPECT_EQ(*points[0], nullptr);
    EXPECT_EQ(*points[1], nullptr);

    for (ObjectClass* system : made) {
        delete system;
    }
    Refinery->DamageParticleSystems = kept;
    Refinery->RefnSmokeOffsetOne = one;
    Refinery->RefnSmokeOffsetTwo = two;
}

}  // namespace
