/*
 * Runs a house through creation, lookup by number, name and country, handicap, production
 * bookkeeping, detaching and deletion, and checks the fields it leaves behind. Most cases share a
 * pattern: Country makes a country, a HouseClass is built on it, and the test reads the house
 * together with global lists such as Houses, SuperHeap and the tracker lists. Those lists, along
 * with PlayerPtr, Session, Scen and GameFrame, are shared state, so the order in which houses are
 * made decides their IDs and the order of their records. Table-driven cases put their inputs into
 * SCOPED_TRACE so that a failure names its row.
 */
#include "ai/house.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house_fixture.h"
#include "ai/super.h"
#include "ai/team_type.h"
#include "app/connection_point.h"
#include "display/mouse.h"
#include "objects/core/core_objects.h"
#include "objects/units/building.h"
#include "rules/super_weapon_type.h"
#include "scenario/tag.h"
#include "scenario/waypoint_path.h"

namespace {

// The lists hold AbstractClass pointers and a house has several base classes, so the cast picks
// the base address that is compared. ID gives a position, and a negative one means the house is
// not in the list.
bool Listed(const DynamicVectorClass<AbstractClass*>& list, HouseClass* house)
{
    return list.ID(static_cast<AbstractClass*>(house)) >= 0;
}

TEST_F(HouseTest, CreationNumbersHousesAndGivesEachTheOthersRecords)
{
    HouseTypeClass* const alpha = Country("Alpha", 0, 4);
    HouseTypeClass* const beta = Country("AVeryLongCountryNameOfMoreThanTwenty", 1);
    HouseTypeClass* const gamma = Country("Gamma", 2);
    alpha->UIText = u"Alpha Land";

    auto* first = new HouseClass(alpha);
    // The first house is checked while it is alone: it starts without records and gains one for
    // each house made later, which the table below confirms.
    EXPECT_EQ(first->ID, 0);
    EXPECT_EQ(first->Angers.Count(), 0);
    EXPECT_EQ(first->Scouts.Count(), 0);
    auto* second = new HouseClass(beta);
    auto* third = new HouseClass(gamma);
    EXPECT_EQ(third->ID, 2);

    // The others are given in creation order, because both record arrays are compared slot by
    // slot. For the second house, slot 0 is the first house and slot 1 the third.
    const struct {
        HouseClass* house;
        std::vector<HouseClass*> others;
        int32_t side;
    } cases[] = {
        {first, {second, third}, 0},
        {second, {first, third}, 1},
        {third, {first, second}, -1},  // only sides 0 and 1 are kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.house->IniName);
        ASSERT_EQ(c.house->Angers.Count(), 2);
        ASSERT_EQ(c.house->Scouts.Count(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(c.house->Angers[i].House, c.others[i]);
            EXPECT_EQ(c.house->Angers[i].Anger, 0);
            EXPECT_EQ(c.house->Scouts[i].House, c.others[i]);
            EXPECT_FALSE(c.house->Scouts[i].IsScouted);
        }
        EXPECT_EQ(c.house->SideIndex, c.side);
        // A new house shares vision with itself alone, one bit per house number: house 0 holds 1,
        // house 1 holds 2 and house 2 holds 4.
        EXPECT_EQ(c.house->VisionShare, 1u << c.house->ID);
        EXPECT_TRUE(c.house->ReservedFlags2[2]);
        for (auto* list : {&ObjectTrackers, &TypeTrackers, &FactoryTrackers, &TagTrackers, &WaypointTrackers}) {
            EXPECT_TRUE(Listed(*list, c.house));
        }
        // A house joins the five lists above but not the one for tracking houses.
        EXPECT_FALSE(Listed(HouseTrackers, c.house));
    }
    EXPECT_STREQ(first->IniName, "Alpha");
    EXPECT_EQ(std::u16string(first->WideUIName), u"Alpha Land");
    EXPECT_EQ(first->ColorSchemeIndex, 4);
    EXPECT_STREQ(second->IniName, "AVeryLongCountryName") << "cut to 20 characters";
    EXPECT_EQ(Houses.Count(), 3);
}

TEST_F(HouseTest, AHouseWithoutCountryHasNoRecordsNamesOrSide)
{
    // Made first so that the bare house gets number 1, and so that the test can see whether an
    // existing house receives a record for it.
    auto* other = new HouseClass(Country("Alpha", 0));
    // The tallies are sized from the heap's count while the house is built, so two empty entries
    // are enough to expect a size of 2. They are cleared right after, and the tallies keep their
    // size.
    UnitTypeHeap.Add(nullptr);
    UnitTypeHeap.Add(nullptr);
    auto* bare = new HouseClass(nullptr);
    UnitTypeHeap.Clear();

    EXPECT_EQ(bare->ID, 1);
    EXPECT_EQ(bare->Angers.Count(), 0);
    EXPECT_EQ(other->Angers.Count(), 0) << "no record for a house without a country";
    EXPECT_STREQ(bare->IniName, "");
    EXPECT_EQ(bare->WideUIName[0], 0);
    EXPECT_EQ(bare->SideIndex, -1);
    EXPECT_EQ(bare->ColorSchemeIndex, 0);
    EXPECT_FALSE(bare->ReservedFlags2[2]);
    // Tallies and the connection point come all the same.
    EXPECT_EQ(bare->UnitsEverOwned.Size(), 2);
    EXPECT_EQ(bare->UnitsKilled.Size(), 2);
    EXPECT_EQ(bare->KindStatistics.Size(), HouseClass::STATISTICS_KINDS);
    ASSERT_EQ(bare->ConnectionPoints.Count(), 1);
    EXPECT_EQ(bare->ConnectionPoints[0], bare->EventPoint);
}

TEST_F(HouseTest, EveryHouseTakesOneSuperPerType)
{
    // Each joins SuperWeaponTypeHeap as it is made.
    Concrete<SuperWeaponTypeClass> first;
    Concrete<SuperWeaponTypeClass> second;
    auto* house = new HouseClass(Country("Alpha"));
    // Emptied only once the house is built, because construction walks this heap to make one super
    // per type. The supers still point at both types afterwards.
    SuperWeaponTypeHeap.Clear();

    ASSERT_EQ(house->Supers.Count(), 2);
    EXPECT_EQ(house->Supers[0]->Type, &first);
    EXPECT_EQ(house->Supers[1]->Type, &second);
    EXPECT_EQ(house->Supers[0]->House, house);
    EXPECT_EQ(SuperHeap.Count(), 2);
    delete house;
    EXPECT_EQ(SuperHeap.Count(), 0) << "the house deletes its supers";
}

// Both runs must draw the same delay, which holds only if the draw depends on the scenario's own
// state and not on a generator that runs on between them. The delay lies between 450 * 5 = 2250
// and 1800 * 5 = 9000, both ends included.
TEST_F(HouseTest, TheAttackDelayIsDrawnFromTheScenario)
{
    HouseTypeClass* const country = Country("Alpha");
    std::vector<int32_t> delays;
    for (int32_t run = 0; run < 2; ++run) {
        Scenario = std::make_unique<ScenarioClass>();
        // Scen is a plain pointer, and the assignment above has just destroyed the scenario it
        // pointed at in the previous run, so it has to be set again before a house is built.
        Scen = Scenario.get();
        auto* house = new HouseClass(country);
        delays.push_back(house->AttackDelay);
        // The timer starts at the current frame with the full delay, so the first attack is
        // counted from the house's creation.
        EXPECT_EQ(house->AttackDelayTimer.Duration, house->AttackDelay);
        EXPECT_EQ(house->AttackDelayTimer.Started, GameFrame);
        delete house;
    }
    EXPECT_EQ(delays[0], delays[1]);
    EXPECT_GE(delays[0], 450 * 5);
    EXPECT_LE(delays[0], 1800 * 5);
}

TEST_F(HouseTest, AsPointerFindsTheFirstHouseOfACountry)
{
    HouseTypeClass* const alpha = Country("Alpha");
    HouseTypeClass* const beta = Country("Beta");
    Country("Gamma");
    new HouseClass(alpha);
    auto* first_beta = new HouseClass(beta);
    new HouseClass(beta);
    EXPECT_EQ(HouseClass::As_Pointer(beta->CountryIndex), first_beta);
    // Three houses numbered 0 to 2 exist, yet 2 finds nothing: the argument is a country index,
    // not a house number. Two houses share Beta, and the earlier one is returned.
    EXPECT_EQ(HouseClass::As_Pointer(2), nullptr);
    EXPECT_EQ(HouseClass::As_Pointer(-1), nullptr);
}

// A house's ID is not its position in Houses. Once the first house is deleted, the second stands
// at position 0 with ID 1 and the third at position 1 with ID 2, so every lookup here can tell the
// two apart.
TEST_F(HouseTest, HouseNumbersStayWhenAnEarlierHouseLeaves)
{
    HouseTypeClass* const country = Country("Alpha");
    auto* first = new HouseClass(country);
    auto* second = new HouseClass(country);
    auto* third = new HouseClass(country);
    // All three houses take their name from the same country, so two are renamed to make the
    // search by name unambiguous.
    strcpy(second->IniName, "Second");
    strcpy(third->IniName, "Third");
    delete first;
    EXPECT_EQ(Houses[0], second);
    EXPECT_EQ(second->ID, 1);
    EXPECT_EQ(HouseClass::Find_By_ID(2), third);
    EXPECT_EQ(HouseClass::Find_By_ID(0), nullptr);
    // The result is the house's ID, 2, and not its position in the list, which is now 1.
    EXPECT_EQ(HouseClass::Find_By_Name("Third"), 2);
    EXPECT_EQ(HouseClass::Find_By_Name("third"), -1) << "letter case counts";
    EXPECT_EQ(HouseClass::Find_By_Name(nullptr), -1);
    // Alliances by number find the house, wherever it stands in Houses.
    {
        ScenarioInitScope setting_up;
        // The argument is the third house's ID. Houses holds just two entries at this point, so
        // using 2 as a position would run past the end.
        second->Make_Ally(2);
    }
    EXPECT_TRUE(second->Is_Ally(third));
    second->Make_Enemy(2);
    EXPECT_FALSE(second->Is_Ally(third));
    // A new house takes the count, which an earlier house may hold.
    auto* fourth = new HouseClass(country);
    // Two houses are left, so the new one gets number 2 although the third house already has it.
    // IDs can therefore repeat after a deletion, and Find_By_ID returns the house that stands
    // earlier in the list.
    EXPECT_EQ(fourth->ID, 2);
    EXPECT_EQ(HouseClass::Find_By_ID(2), third);
}

TEST_F(HouseTest, HandicapTakesTheCountryOnlyInMultiplayerGames)
{
    HouseTypeClass* const country = Country("Alpha");
    // Each country factor differs from 1.0 and from the difficulty's factor, so a factor that is
    // left out or applied twice changes the product.
    country->Firepower = 2.0;
    country->Groundspeed = 3.0;
    country->Cost = 0.5;
    country->BuildTime = 4.0;
    TestRules.GameSpeedBias = 1.5;
    TestRules.Difficulties[2].FirePower = 1.25;
    TestRules.Difficulties[2].Groundspeed = 2.0;
    TestRules.Difficulties[2].Cost = 0.8;
    TestRules.Difficulties[2].BuildTime = 1.1;
    TestRules.Difficulties[2].RepairDelay = 0.05;
    TestRules.TeamDelays.Add(100);
    TestRules.TeamDelays.Add(200);
    // This house only takes number 0, so that the one under test has number 1.
    new HouseClass(country);
    auto* house = new HouseClass(country);

    // The game speed bias of 1.5 enters ground speed and build time in every game type, but not
    // firepower or cost. For difficulty 2 in a skirmish, ground speed is 2.0 * 1.5 * 3.0 = 9.0 and
    // cost 0.8 * 0.5 = 0.4; in a normal game the country's factors drop out, leaving 3.0 and 0.8.
    // Records 0 and 1 are left unset and act as factors of 1.0.
    const struct {
        GameType game;
        int32_t asked;
        int32_t used;
        double firepower;
        double groundspeed;
        double cost;
        double build_time;
        int32_t team_delay;
    } cases[] = {
        {GAME_NORMAL, 2, 2, 1.25, 2.0 * 1.5, 0.8, 1.1 * 1.5, 0 + 175},
        {GAME_SKIRMISH, 2, 2, 1.25 * 2.0, 2.0 * 1.5 * 3.0, 0.8 * 0.5, 1.1 * 1.5 * 4.0, 175},
        // Out of range numbers use the nearest record; a short team delay
        // list counts 0.
        {GAME_SKIRMISH, 5, 2, 1.25 * 2.0, 2.0 * 1.5 * 3.0, 0.8 * 0.5, 1.1 * 1.5 * 4.0, 175},
        {GAME_NORMAL, -3, 0, 1.0, 1.5, 1.0, 1.5, 100 + 175},
        {GAME_NORMAL, 1, 1, 1.0, 1.5, 1.0, 1.5, 200 + 175},
    };
    int32_t before = house->Difficulty;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " difficulty " << c.asked);
        Session.Type = c.game;
        // Moving the clock on for each row shows that every call restarts the team timer; a start
        // left over from the row before would be 10 frames old.
        GameFrame += 10;
        // The call returns the difficulty it replaces. After asking for 5 the stored value is 2,
        // so the next call returns 2, not 5.
        EXPECT_EQ(house->Assign_Handicap(c.asked), before);
        before = c.used;
        EXPECT_EQ(house->Difficulty, c.used);
        // The products may be multiplied in another order than in the table, so the comparison
        // allows for a last-digit rounding difference.
        EXPECT_DOUBLE_EQ(house->FirepowerBias, c.firepower);
        EXPECT_DOUBLE_EQ(house->GroundspeedBias, c.groundspeed);
        EXPECT_DOUBLE_EQ(house->CostBias, c.cost);
        EXPECT_DOUBLE_EQ(house->BuildTimeBias, c.build_time);
        EXPECT_DOUBLE_EQ(house->RepairDelay, TestRules.Difficulties[c.used].RepairDelay);
        EXPECT_EQ(house->TeamDelayTimer.Duration, c.team_delay);
        EXPECT_EQ(house->TeamDelayTimer.Started, GameFrame);
    }
}

// In a normal game either flag, IsHuman or IsPlayerControl, makes both answers true, and being
// PlayerPtr does not matter. In the other game types tested, player control means being PlayerPtr
// and human control means IsHuman, so a remote human is human but not the player, and a local
// house without the flag is the reverse.
TEST_F(HouseTest, ControlByGameType)
{
    auto* house = new HouseClass(Country("Alpha"));
    auto* other = new HouseClass(Country("Beta"));
    const struct {
        GameType game;
        bool human;
        bool player_control;
        bool is_local;
        bool expect_player;
        bool expect_human;
    } cases[] = {
        {GAME_NORMAL, false, true, false, true, true},
        {GAME_NORMAL, true, false, false, true, true},
        {GAME_NORMAL, false, false, true, false, false},
        {GAME_IPX, false, true, false, false, false},
        {GAME_IPX, true, false, false, false, true},
        {GAME_SKIRMISH, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.game << " " << c.human << c.player_control << c.is_local);
        Session.Type = c.game;
        house->IsHuman = c.human;
        house->IsPlayerControl = c.player_control;
        PlayerPtr = c.is_local ? house : other;
        EXPECT_EQ(house->Is_Player_Control(), c.expect_player);
        EXPECT_EQ(house->Is_Human_Control(), c.expect_human);
    }
}

// Kind, naval and category together choose a slot, and an object's kind and its type's kind are
// both accepted. Naval matters for units only: the aircraft row passes naval and category 5 and
// still gets the aircraft factory. Category 5 sends a building to the defence factory, while both
// building rows share one counter.
TEST_F(HouseTest, FactoriesFlagsAndCountersByKind)
{
    auto* house = new HouseClass(Country("Alpha"));
    Concrete<FactoryClass> factories[6];
    house->AircraftFactory = &factories[0];
    house->InfantryFactory = &factories[1];
    house->UnitFactory = &factories[2];
    house->NavalFactory = &factories[3];
    house->BuildingFactory = &factories[4];
    house->DefenseFactory = &factories[5];
    const struct {
        RTTIType kind;
        bool naval;
        int32_t category;
        const FactoryClass* factory;
        // A pointer to member lets a row name the counter without knowing the house. The test then
        // compares addresses, since Production_Counter hands back the house's own field and not a
        // copy.
        int32_t HouseClass::*counter;
    } cases[] = {
        {RTTI_UNIT, false, 0, &factories[2], &HouseClass::UnitFactories},
        {RTTI_UNITTYPE, true, 0, &factories[3], &HouseClass::NavalFactories},
        {RTTI_AIRCRAFTTYPE, true, 5, &factories[0], &HouseClass::AircraftFactories},
        {RTTI_INFANTRY, false, 0, &factories[1], &HouseClass::InfantryFactories},
        {RTTI_BUILDINGTYPE, false, 4, &factories[4], &HouseClass::BuildingFactories},
        {RTTI_BUILDING, false, 5, &factories[5], &HouseClass::BuildingFactories},
        {RTTI_HOUSE, false, 0, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " naval " << c.naval << " category " << c.category);
        EXPECT_EQ(house->Fetch_Factory(c.kind, c.naval, c.category), c.factory);
        EXPECT_EQ(house->Production_Counter(c.kind, c.naval, c.category),
                  c.counter != nullptr ? &(house->*c.counter) : nullptr);
        // For a kind without a slot, here RTTI_HOUSE, setting and clearing do nothing and reading
        // gives false.
        house->Set_Production_Flag(c.kind, c.naval, c.category);
        EXPECT_EQ(house->Get_Production_Flag(c.kind, c.naval, c.category), c.factory != nullptr);
        house->Clear_Production_Flag(c.kind, c.naval, c.category);
        EXPECT_FALSE(house->Get_Production_Flag(c.kind, c.naval, c.category));
    }
    // Raising the defence flag through Put_Production_Flag must not touch the building flag,
    // although both have the same kind.
    house->Put_Production_Flag(RTTI_BUILDING, false, 5, true);
    EXPECT_TRUE(house->ProductionFlags[HouseClass::SLOT_DEFENSE]);
    EXPECT_FALSE(house->ProductionFlags[HouseClass::SLOT_BUILDING]);
}

TEST_F(HouseTest, DetachDropsWhatGoesAway)
{
    auto* house = new HouseClass(Country("Alpha"));
    Concrete<FactoryClass> factory;
    Concrete<BuildingClass> building;
    auto* tag = new Concrete<TagClass>;
    auto* path = new WaypointPathClass(0);
    // One factory fills two slots, so a Detach that stopped at the first match would leave the
    // second pointing at it.
    house->UnitFactory = &factory;
    house->DefenseFactory = &factory;
    house->LastAttacker = &building;
    house->Tags.Add(tag);
    // The path is made with 0 but stored in slot 3, so it has to be found by its pointer and not
    // by its number.
    house->WaypointPaths[3] = path;
    for (auto& list : house->BuildingLists) {
        list.Add(&building);
    }

    // The second argument tells whether the object is gone for good. With false the attacker is
    // forgotten at once but the building stays listed; the same call with true empties every list.
    house->Detach(&building, false);
    EXPECT_EQ(house->LastAttacker, nullptr);
    EXPECT_EQ(house->BuildingLists[1].Count(), 1) << "buildings leave the lists only for good";
    house->Detach(&building, true);
    for (auto& list : house->BuildingLists) {
        EXPECT_EQ(list.Count(), 0);
    }
    house->Detach(&factory, true);
    EXPECT_EQ(house->UnitFactory, nullptr);
    EXPECT_EQ(house->DefenseFactory, nullptr);
    // Unlike buildings, a tag leaves the house's list even when the argument is false.
    house->Detach(tag, false);
    EXPECT_EQ(house->Tags.Count(), 0);
    delete tag;
    // Deleting the path tells the house through the tracker lists.
    delete path;
    EXPECT_EQ(house->WaypointPaths[3], nullptr);
}

// A house that goes leaves no team type naming it as the house of its
// teams; the others keep theirs.
TEST_F(HouseTest, AHouseThatGoesLeavesNoTeamTypeNamingIt)
{
    auto* going = new HouseClass(Country("Alpha"));
    auto* staying = new HouseClass(Country("Beta"));
    std::unique_ptr<TeamTypeClass> teams[] = {std::make_unique<TeamTypeClass>("ONE"),
                                              std::make_unique<TeamTypeClass>("TWO"),
                                              std::make_unique<TeamTypeClass>("THREE")};
    // The deleted house is named on both sides of the other, so the clean-up has to carry on past
    // its first match.
    teams[0]->Owner = going;
    teams[1]->Owner = staying;
    teams[2]->Owner = going;
    delete going;
    EXPECT_EQ(teams[0]->Owner, nullptr);
    EXPECT_EQ(teams[1]->Owner, staying);
    EXPECT_EQ(teams[2]->Owner, nullptr);
}

TEST_F(HouseTest, ComFacesAndTheConnectionPoint)
{
    auto* house = new HouseClass(Country("Alpha"));
    void* face = nullptr;
    EXPECT_EQ(house->QueryInterface(IID_IConnectionPointContainer, &face), S_OK);
    EXPECT_EQ(face, static_cast<IConnectionPointContainer*>(house));
    // The house inherits IUnknown along several paths, and COM identifies an object by its
    // IUnknown pointer, so the same face has to come back each time. IPersist and IPersistStream
    // share it.
    for (const IID& iid : {IID_IUnknown, IID_IPersist, IID_IPersistStream}) {
        EXPECT_EQ(house->QueryInterface(iid, &face), S_OK);
        EXPECT_EQ(face, static_cast<IPersistStream*>(house));
    }
    EXPECT_EQ(house->QueryInterface(IID_IHouse, &face), S_OK);
    EXPECT_EQ(face, static_cast<IHouse*>(house));
    EXPECT_EQ(house->QueryInterface(IID_IPublicHouse, &face), S_OK);
    EXPECT_EQ(face, static_cast<IPublicHouse*>(house));
    // The house is a source of these events and does not implement them itself, so they are
    // reached through the connection point. The pointer still held the last face, so null shows
    // that a failed query clears it.
    EXPECT_EQ(house->QueryInterface(IID_IHouseEvents, &face), E_NOINTERFACE);
    EXPECT_EQ(face, nullptr);
    EXPECT_EQ(house->QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    IConnectionPoint* point = nullptr;
    ASSERT_EQ(house->FindConnectionPoint(IID_IHouseEvents, &point), S_OK);
    EXPECT_EQ(point, house->EventPoint);
    IConnectionPointContainer* container = nullptr;
    EXPECT_EQ(point->GetConnectionPointContainer(&container), S_OK);
    EXPECT_EQ(container, static_cast<IConnectionPointContainer*>(house));
    // FindConnectionPoint hands out a counted reference. Each one is given back so that the count
    // at the end can be 1.
    point->Release();
    // Any non-null value will do here: it shows that the failed search overwrites the pointer. It
    // is never followed.
    point = reinterpret_cast<IConnectionPoint*>(house);
    EXPECT_EQ(house->FindConnectionPoint(IID_IHouse, &point), HouseClass::NO_CONNECTION_POINT);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(house->FindConnectionPoint(IID_IHouseEvents, nullptr), E_POINTER);

    IEnumConnectionPoints* points = nullptr;
    ASSERT_EQ(house->EnumConnectionPoints(&points), S_OK);
    IConnectionPoint* fetched[2] = {};
    uint32_t count = 0;
    // Two are asked for and one exists, so the count, not the result code, tells how many slots
    // were filled.
    EXPECT_EQ(points->Next(2, fetched, &count), S_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(fetched[0], house->EventPoint);
    fetched[0]->Release();
    points->Release();
    EXPECT_EQ(house->EventPoint->References.load(), 1) << "only the house holds its point";
}

TEST_F(HouseTest, WhatTheAutomationFacesReport)
{
    HouseTypeClass* const country = Country("Alpha");
    strcpy(country->Name, "A country named with more than thirty-two letters");
    auto* house = new HouseClass(country);
    // The expected cell is what 256 units to a cell and rounding toward zero give: -300 / 256
    // becomes -1, where rounding down would give -2, and 1000 / 256 becomes 3. The height plays no
    // part.
    house->BaseCenter = Coordinate(-300, 1000, 77);
    house->Power = 40;
    house->Drain = 50;
    EXPECT_EQ(house->ID_Number(), 0);
    // The name is cut to 32 characters, which ends it after the first letter of "thirty".
    EXPECT_EQ(Text(house->Name()), u"A country named with more than t");
    EXPECT_EQ(house->Base_Center(), Cell(-1, 3));
    EXPECT_FALSE(house->Has_Enough_Power());
    // Power equal to the drain is already enough; 40 against 50 is not.
    house->Drain = 40;
    EXPECT_TRUE(house->Has_Enough_Power());
    // A house without a country answers with an empty name. This one is a temporary and is gone at
    // the end of the statement.
    EXPECT_EQ(Text(HouseClass(nullptr).Name()), u"");
}

TEST_F(HouseTest, ModesThatNeedABuildingAskThePlayersHouse)
{
    GameMap.SellModeOn = false;
    GameMap.Sell_Mode_Control(1);
    EXPECT_FALSE(GameMap.SellModeOn) << "no player house";
    PlayerPtr = new HouseClass(Country("Alpha"));
    GameMap.Sell_Mode_Control(1);
    EXPECT_FALSE(GameMap.SellModeOn) << "no building";
    // Only the counter is raised and no building is made, so the mode is decided by CurBuildings.
    // Code that lets this total drift would also change when selling is possible.
    PlayerPtr->CurBuildings = 1;
    GameMap.Sell_Mode_Control(1);
    EXPECT_TRUE(GameMap.SellModeOn);
    // GameMap is global, so the mode is switched off again for the tests that follow.
    GameMap.Sell_Mode_Control(0);
}

// The rows are compared whole and in order. Adding, removing, renaming or moving a row in
// House_Missing_Rows needs the same change here.
TEST(HouseRows, StepsStillMissingWithTheirOwners)
{
    std::vector<std::string> missing;
    for (const HouseRowOwner& row : House_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    const std::string sidebar = "Power bar, sidebar, cameo clicks, sidebar drawing";
    EXPECT_EQ(missing, (std::vector<std::string>{"Speak_Name: speech",
                                                 "Radar_Event: Radar",
                                                 "Play_Sound: Sound definitions, audio events, play lists, "
                                                 "sound effects",
                                                 "Sidebar_Factory_Link: " + sidebar,
                                                 "Sidebar_Abandon: " + sidebar, "Sidebar_Flag_Strip: " + sidebar,
                                                 "Sidebar_Add_Super: " + sidebar,
                                                 "Super_Strip_Redraw: " + sidebar,
                                                 "Sidebar_Redraw: " + sidebar}));
}

}  // namespace
