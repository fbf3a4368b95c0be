#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "content/content_gen.h"
#include "game/game_services.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/mp_setup.h"
#include "scenario/scenario.h"
#include "scenario/scenario_ini_rows.h"
#include "world/test_world.h"

namespace {

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

void Set_Name(NodeNameType& player, const std::string& name)
{
    std::memset(player.Name, 0, sizeof(player.Name));
    const std::u16string wide = Wide(name);
    std::copy(wide.begin(), wide.end(), player.Name);
}

int32_t Country(const char* name)
{
    return HouseTypeClass::From_Name(name);
}

// The houses made after the map's own, in Houses order.
std::vector<HouseClass*> Houses_From(int32_t first)
{
    std::vector<HouseClass*> made;
    for (int32_t i = first; i < Houses.Count(); ++i) {
        made.push_back(Houses[i]);
    }
    return made;
}

std::vector<TechnoClass*> Owned(const HouseClass* house)
{
    std::vector<TechnoClass*> owned;
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        if (Technos[i]->Owner == house) {
            owned.push_back(Technos[i]);
        }
    }
    return owned;
}

int32_t Crates_On_Map()
{
    int32_t count = 0;
    for (const CrateClass& crate : TheMap.Crates) {
        count += crate.Location == Cell() ? 0 : 1;
    }
    return count;
}

// The demo map in a skirmish: its own houses (one per country) stand, the
// session is filled in by each test before the set-up runs as the scenario
// reader runs it, inside the loading scope.
class MPSetup : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // Loaded as a campaign map, the first house is the player's: in a
        // skirmish the map's houses are the computer's.
        World.Set_Player(nullptr);
        MapHouses = Houses.Count();
        World.Session_Setup(GAME_SKIRMISH, 0, 1, 0);
        Session.GameMode = nullptr;
        Session.Options.Credits = 1000;
        Scen->RandomNumber = R250RandomClass(17);
    }
    void TearDown() override
    {
        PlayerPtr = nullptr;
        Scen->Special.IsCaptureTheFlag = 0;
    }

    // `colors` human players of the Azure country, the first the local one,
    // and computers of the given difficulties in slots 0, 1, ...
    void Players(const std::vector<int32_t>& colors, const std::vector<int32_t>& computers = {})
    {
        World.Session_Setup(GAME_SKIRMISH, 0, int32_t(colors.size()), int32_t(computers.size()));
        Session.GameMode = nullptr;
        for (size_t i = 0; i < colors.size(); ++i) {
            Session.Players[int32_t(i)]->Color = colors[i];
            Session.Players[int32_t(i)]->Country = Country("Azure");
        }
        for (size_t slot = 0; slot < computers.size(); ++slot) {
            Session.Options.AISlotKind[slot] = computers[slot];
            Session.Options.AISlotCountry[slot] = Country(slot % 2 == 0 ? "Crimson" : "Cobalt");
            Session.Options.AISlotColor[slot] = 6 - int32_t(slot);
        }
    }
    void Assign()
    {
        ScenarioInitScope loading;
        Assign_Houses();
    }
    void Set_Up(bool official = true)
    {
        ScenarioInitScope loading;
        Assign_Houses();
        Post_Read_Setup(official);
    }
    // Only these types start a force, at these prices; every country may own
    // them.
    void Only_Starting(const std::vector<std::pair<const char*, int32_t>>& prices)
    {
        for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
            UnitTypeHeap[i]->AllowedToStartInMultiplayer = false;
        }
        for (int32_t i = 0; i < InfantryTypeRegistry.Count(); ++i) {
            InfantryTypeRegistry[i]->AllowedToStartInMultiplayer = false;
        }
        for (const auto& [id, price] : prices) {
            TechnoTypeClass* const type = World.Type<TechnoTypeClass>(id);
            ASSERT_NE(type, nullptr) << id;
            type->AllowedToStartInMultiplayer = true;
            type->Cost = price;
            type->Owner = ~0u;
        }
    }

    TestWorld World{"demo4"};
    int32_t MapHouses = 0;
};

// Humans by ascending colour (ties keep the session's order), with
// generated names, the session's credits and tech level; the first player
// of the session is the local one wherever its colour puts it.
TEST_F(MPSetup, HumansByColourWithGeneratedNames)
{
    Players({5, 2, 5});
    Set_Name(*Session.Players[0], "Ann");
    Set_Name(*Session.Players[1], "Bob");
    Set_Name(*Session.Players[2], "Cy");
    Assign();
    const std::vector<HouseClass*> made = Houses_From(MapHouses);
    ASSERT_EQ(made.size(), 5u);
    const char* const names[] = {"Bob", "Ann", "Cy"};
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(made[i]->WideUIName), Wide(names[i]));
        EXPECT_STREQ(made[i]->IniName, ("Player" + std::to_string(i + 1)).c_str());
        EXPECT_TRUE(made[i]->IsHuman);
        EXPECT_EQ(made[i]->Credits, 1000);
        EXPECT_EQ(made[i]->TechLevel, TechLevel_Setting);
        EXPECT_EQ(made[i]->Difficulty, 1);
        EXPECT_EQ(made[i]->Type->CountryIndex, Country("Azure"));
    }
    EXPECT_EQ(PlayerPtr, made[1]);
    EXPECT_TRUE(made[1]->IsPlayerControl);
    EXPECT_FALSE(made[0]->IsPlayerControl);
    EXPECT_EQ(Session.Players[0]->ID, made[1]->ID);
    EXPECT_EQ(Session.Players[1]->ID, made[0]->ID);
    EXPECT_EQ(Session.Players[2]->ID, made[2]->ID);
    EXPECT_STREQ(made[3]->Type->IniName, "Neutral");
    EXPECT_STREQ(made[4]->Type->IniName, "Special");
}

// A player's name never becomes a house name: in an internet game "]", "=",
// ",", a line break or another house's name would break the written file
// or make Find_By_Name answer another house. Names in use are skipped.
TEST_F(MPSetup, PlayerNamesStayOutOfHouseNames)
{
    Players({0, 1, 2}, {1});
    Session.Type = GAME_INTERNET;
    Set_Name(*Session.Players[0], "Special");
    Set_Name(*Session.Players[1], "a]b=c,d");
    Set_Name(*Session.Players[2], "Computer\nX");
    std::strcpy(Houses[0]->IniName, "Player1");
    Assign();
    const std::vector<HouseClass*> made = Houses_From(MapHouses);
    ASSERT_EQ(made.size(), 6u);
    EXPECT_STREQ(made[0]->IniName, "Player2");
    EXPECT_STREQ(made[1]->IniName, "Player3");
    EXPECT_STREQ(made[2]->IniName, "Player4");
    EXPECT_EQ(std::u16string(made[0]->WideUIName), Wide("Special"));
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(HouseClass::Find_By_Name(made[i]->IniName), made[i]->ID);
    }
    EXPECT_STREQ(made[3]->IniName, "Computer");

    GameINIClass ini;
    HouseClass::Write_Scenario_INI(ini);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_NE(ini.Find_Section(made[i]->IniName), nullptr) << made[i]->IniName;
    }
    EXPECT_EQ(ini.Find_Section("a]b=c,d"), nullptr);
}

// Computer slots: the slot's country, colour and difficulty, rules IQ, the
// session's count; a second human lowers the difficulty only when the rules
// ask for it.
TEST_F(MPSetup, ComputerSlotsAndTheirDifficulty)
{
    Rules->MaxIQLevels = 4;
    struct Case {
        int32_t Humans;
        bool Fine;
        std::vector<int32_t> Difficulties;
    };
    for (const Case& c : {Case{1, true, {2, 1}}, Case{2, false, {2, 1}}, Case{2, true, {1, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.Humans << " humans, fine " << c.Fine);
        while (Houses.Count() > MapHouses) {
            delete Houses[Houses.Count() - 1];
        }
        Rules->FineDiffControl = c.Fine;
        Players(std::vector<int32_t>(size_t(c.Humans), 0), {2, 0, 1});
        // Slot 1 stays empty, and only two computers are asked for.
        Session.Options.AISlotCountry[1] = -1;
        Session.Options.AIPlayers = 2;
        Assign();
        const std::vector<HouseClass*> made = Houses_From(MapHouses + c.Humans);
        ASSERT_EQ(made.size(), 4u);
        for (int32_t i = 0; i < 2; ++i) {
            const int32_t slot = i * 2;
            EXPECT_FALSE(made[i]->IsHuman);
            EXPECT_STREQ(made[i]->IniName, "Computer");
            EXPECT_EQ(made[i]->IQ, 4);
            EXPECT_EQ(made[i]->CurrentIQ, 4);
            EXPECT_EQ(made[i]->Difficulty, c.Difficulties[i]);
            EXPECT_EQ(made[i]->Type->CountryIndex, Session.Options.AISlotCountry[slot]);
            EXPECT_EQ(made[i]->Credits, 1000);
            EXPECT_EQ(made[i]->TechLevel, TechLevel_Setting);
        }
        EXPECT_STREQ(made[2]->Type->IniName, "Neutral");
        EXPECT_STREQ(made[3]->Type->IniName, "Special");
    }
}

// The two passive houses take "LightGrey"; no house is made past 32.
TEST_F(MPSetup, PassiveHousesAndTheHouseLimit)
{
    const int32_t grey = ColorScheme::Find_Index_Or_Add("LightGrey", HSVClass(0, 0, 200), UnitPalette,
                                                        GamePalette, 1);
    Players({0});
    Assign();
    ASSERT_EQ(Houses.Count(), MapHouses + 3);
    EXPECT_EQ(Houses[MapHouses + 1]->ColorSchemeIndex, grey);
    EXPECT_EQ(Houses[MapHouses + 2]->ColorSchemeIndex, grey);

    while (Houses.Count() < HouseClass::MAX_HOUSES - 2) {
        new HouseClass(HouseTypeClass::From_Index(Country("Civilian")));
    }
    Players({0, 1}, {1, 1});
    Assign();
    EXPECT_EQ(Houses.Count(), HouseClass::MAX_HOUSES);
    EXPECT_TRUE(Houses[HouseClass::MAX_HOUSES - 1]->IsHuman);
}

// The computers get their IQ, the triggers, the deploy wait and the money
// bonus of their difficulty; every house records its number, owns walls
// unless passive and is allied with the Special house both ways.
TEST_F(MPSetup, PostReadFinishesEveryHouse)
{
    Rules->AIAutoDeployFrameDelay.Clear();
    Rules->AIAutoDeployFrameDelay.Add(30);
    Rules->AIAutoDeployFrameDelay.Add(60);
    Rules->MultiplayerAICM.Clear();
    Rules->MultiplayerAICM.Add(0);
    Rules->MultiplayerAICM.Add(50);
    Session.Options.UnitCount = 0;
    Players({0}, {1, 2});
    Set_Up();
    HouseClass* const special = HouseClass::As_Pointer(Country("Special"));
    ASSERT_NE(special, nullptr);
    int32_t computers = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        SCOPED_TRACE(house->IniName);
        EXPECT_EQ(house->SetupID, house->ID);
        EXPECT_EQ(house->Type->WallOwner, !house->Type->MultiplayPassive);
        if (house != special) {
            EXPECT_TRUE(house->Is_Ally(special));
            EXPECT_TRUE(special->Is_Ally(house));
        }
        // The map's playing houses stay beside computer players, and play
        // as computers.
        EXPECT_EQ(house->AITriggersActive, !house->IsHuman && !house->Type->MultiplayPassive);
        if (std::strcmp(house->IniName, "Computer") != 0) {
            continue;
        }
        ++computers;
        if (house->Difficulty == 1) {
            EXPECT_EQ(house->AutoDeployTimer.Remaining(), 60);
            EXPECT_EQ(house->Credits, 1500);
        } else {
            // Past the lists' ends: no wait and no bonus.
            EXPECT_EQ(house->AutoDeployTimer.Remaining(), 0);
            EXPECT_EQ(house->Credits, 1000);
        }
    }
    EXPECT_EQ(computers, 2);
    EXPECT_EQ(PlayerPtr->Credits, 1000);
}

// Without computer players the map's own playing houses go, with their
// objects; with one they stay.
TEST_F(MPSetup, MapHousesGoWithoutComputerPlayers)
{
    HouseClass* const crimson = World.House("Crimson");
    ASSERT_NE(crimson, nullptr);
    // The set-up deletes it with its house.
    World.Make_Unit(World.Type<UnitTypeClass>("TANK"), crimson, 20, 20).release();
    ASSERT_EQ(Units.Count(), 1);
    Session.Options.UnitCount = 0;
    Session.Options.Bases = false;
    Players({0});
    Set_Up();
    EXPECT_EQ(World.House("Azure"), nullptr);
    EXPECT_EQ(World.House("Crimson"), nullptr);
    EXPECT_NE(World.House("Civilian"), nullptr);
    EXPECT_EQ(Units.Count(), 0);
}

TEST_F(MPSetup, MapHousesStayBesideComputerPlayers)
{
    Session.Options.UnitCount = 0;
    Players({0}, {1});
    Set_Up();
    EXPECT_NE(World.House("Azure"), nullptr);
}

// Crates: the rules' least count or one per player, at most the rules'
// maximum; none without the option.
TEST_F(MPSetup, CratesOfTheOption)
{
    struct Case {
        bool Goodies;
        int32_t Minimum;
        int32_t Maximum;
        int32_t Crates;
    };
    for (const Case& c : {Case{false, 3, 9, 0}, Case{true, 1, 9, 2}, Case{true, 4, 9, 4}, Case{true, 4, 3, 3}}) {
        SCOPED_TRACE(testing::Message() << c.Goodies << " " << c.Minimum << ".." << c.Maximum);
        for (CrateClass& crate : TheMap.Crates) {
            crate.Remove_It();
        }
        Session.Options.UnitCount = 0;
        Players({0, 1});
        Session.Options.Goodies = c.Goodies;
        Rules->CrateMinimum = c.Minimum;
        Rules->CrateMaximum = c.Maximum;
        ScenarioInitScope loading;
        Post_Read_Setup(true);
        EXPECT_EQ(Crates_On_Map(), c.Crates);
    }
}

// Unit count 10 with bases: a base unit and nine average prices, two thirds
// in vehicles, the rest in infantry; humans guard, computers guard the area.
// The first house draws its start waypoint, the second takes the farthest.
TEST_F(MPSetup, ForcesOfTheBudget)
{
    Only_Starting({{"TANK", 600}, {"RIFLE", 200}});
    Session.Options.UnitCount = 10;
    Session.Options.Bases = true;
    Players({0}, {1});
    Scen->Special.IsCaptureTheFlag = 1;
    Set_Up();
    std::vector<HouseClass*> playing;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (!Houses[i]->Type->MultiplayPassive) {
            playing.push_back(Houses[i]);
        }
    }
    for (HouseClass* const house : playing) {
        SCOPED_TRACE(house->IniName);
        if (house->BaseCenter == Coordinate()) {
            // Four start waypoints for five playing houses.
            EXPECT_TRUE(Owned(house).empty());
            continue;
        }
        int32_t tanks = 0;
        int32_t rifles = 0;
        int32_t bases = 0;
        for (TechnoClass* const techno : Owned(house)) {
            const char* const id = techno->Techno_Type_Class()->IniName;
            if (std::strcmp(id, "TANK") == 0) {
                ++tanks;
            } else if (std::strcmp(id, "RIFLE") == 0) {
                ++rifles;
            } else {
                ++bases;
                EXPECT_EQ(house->FlagHolder, techno);
                continue;
            }
            EXPECT_EQ(techno->Get_Mission(), house->Is_Human_Control() ? MISSION_GUARD : MISSION_AREA_GUARD);
        }
        // 9 x 400: 4 tanks reach two thirds, 6 rifles the rest.
        EXPECT_EQ(tanks, 4);
        EXPECT_EQ(rifles, 6);
        EXPECT_EQ(bases, 1);
    }
    const Cell first(playing[0]->BaseCenter.X / 256, playing[0]->BaseCenter.Y / 256);
    int32_t farthest = -1;
    Cell across;
    for (int32_t i = 0; i < 4; ++i) {
        Cell cell;
        Scen->Get_Waypoint_Location(cell, i);
        const int32_t d = (cell.X - first.X) * (cell.X - first.X) + (cell.Y - first.Y) * (cell.Y - first.Y);
        if (d > farthest) {
            farthest = d;
            across = cell;
        }
    }
    const HouseClass* second = playing[1];
    EXPECT_EQ(second->BaseCenter.X / 256, across.X);
    EXPECT_EQ(second->BaseCenter.Y / 256, across.Y);
}

// A price of 0 counts as 1, so free types still use the budget up; a house
// that may start with no type gets nothing.
TEST_F(MPSetup, FreeTypesAndHousesWithoutTypes)
{
    Only_Starting({{"TANK", 0}, {"RIFLE", 12}});
    World.Type<TechnoTypeClass>("RIFLE")->Owner = 0;
    Session.Options.UnitCount = 2;
    Session.Options.Bases = false;
    Players({0});
    Set_Up();
    // Twice the average of 0 and 12: twelve tanks at 1 each, vehicles on
    // past two thirds for want of infantry.
    EXPECT_EQ(Owned(PlayerPtr).size(), 12u);

    for (TechnoClass* const techno : Owned(PlayerPtr)) {
        techno->Remove_From_Map();
        delete techno;
    }
    World.Type<TechnoTypeClass>("TANK")->Owner = 0;
    Create_Units(true);
    EXPECT_TRUE(Owned(PlayerPtr).empty());
}

// The session's game mode makes the forces, with the loading count at 0,
// and runs its two closing steps at the end.
class SpyMode : public MultiplayerGameMode {
public:
    SpyMode() : MultiplayerGameMode(WideString(), WideString(), "", "standard", true, 1) {}
    bool Assign_Start_Points(bool official) override
    {
        Calls.push_back(std::string("Assign_Start_Points ") + (official ? "1" : "0") + " init " +
                        std::to_string(ScenarioInit));
        return true;
    }
    bool Make_Alliances() override
    {
        Calls.push_back("Make_Alliances");
        return true;
    }
    bool Game_Started() override
    {
        Calls.push_back("Game_Started");
        return true;
    }
    std::vector<std::string> Calls;
};

TEST_F(MPSetup, TheGameModeMakesTheForces)
{
    SpyMode mode;
    Only_Starting({{"TANK", 600}});
    Session.Options.UnitCount = 3;
    Players({0});
    Session.GameMode = &mode;
    Set_Up(false);
    EXPECT_EQ(mode.Calls, (std::vector<std::string>{"Assign_Start_Points 0 init 0", "Make_Alliances",
                                                    "Game_Started"}));
    // No start point was given, so the mode placed nothing.
    EXPECT_TRUE(Owned(PlayerPtr).empty());
    EXPECT_EQ(ScenarioInit, 0);
    Session.GameMode = nullptr;
}

// Read_Basic outside single player gives the players their houses.
TEST_F(MPSetup, ReadBasicAssignsTheHouses)
{
    EXPECT_EQ(ScenarioINIRows.Assign_Houses, &Assign_Houses);
    for (const ScenarioINIRowOwner& row : Scenario_INI_Missing_Rows()) {
        EXPECT_STRNE(row.Row, "Assign_Houses");
    }
    Players({3});
    GameINIClass ini;
    {
        ScenarioInitScope loading;
        Scen->Read_Basic(ini);
    }
    ASSERT_NE(PlayerPtr, nullptr);
    EXPECT_EQ(PlayerPtr, Houses[MapHouses]);
    EXPECT_EQ(Houses.Count(), MapHouses + 3);
}

TEST(MPSetupRows, LaterOwnersAreListed)
{
    EXPECT_TRUE(MP_Setup_Missing_Rows().empty());
}

// A sea with one cell of land under start waypoint 0: the base unit takes
// it, and the first vehicle that finds no room ends the force.
TEST(MPSetupCrowded, AnObjectWithoutRoomEndsTheForce)
{
    std::string text = "world islet\nrules tiny\n"
                       "house Azure country=Azure credits=0 control=player\n"
                       "picture\n";
    for (int row = 0; row < 16; ++row) {
        text += row == 8 ? std::string(8, '~') + "0" + std::string(7, '~') + "\n" : std::string(16, '~') + "\n";
    }
    TestWorld world = TestWorld::From_Text(text);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    world.Session_Setup(GAME_SKIRMISH, 0, 1, 0);
    Session.GameMode = nullptr;
    HouseClass* const azure = world.House("Azure");
    ASSERT_NE(azure, nullptr);
    Session.Options.UnitCount = 4;
    Session.Options.Bases = true;
    Scen->RandomNumber = R250RandomClass(5);
    Create_Units(true);
    const std::vector<TechnoClass*> owned = Owned(azure);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_GE(Rules->BaseUnit.ID(dynamic_cast<UnitTypeClass*>(owned[0]->Techno_Type_Class())), 0);
}

// Houses, forces and crates of a seeded skirmish, as the world's CRC sees
// them.
int32_t Seeded_Setup_Crc()
{
    TestWorld world("demo4");
    if (!world.Loaded()) {
        return 0;
    }
    world.Session_Setup(GAME_SKIRMISH, 0, 2, 2);
    Session.GameMode = nullptr;
    for (int32_t slot = 0; slot < 2; ++slot) {
        Session.Options.AISlotCountry[slot] = HouseTypeClass::From_Name("Crimson");
        Session.Options.AISlotColor[slot] = 4 + slot;
    }
    Session.Options.Credits = 5000;
    Session.Options.UnitCount = 6;
    Session.Options.Goodies = true;
    Scen->RandomNumber = R250RandomClass(77);
    {
        ScenarioInitScope loading;
        Assign_Houses();
        Post_Read_Setup(true);
    }
    const int32_t crc = world.Crc();
    PlayerPtr = nullptr;
    return crc;
}

TEST(MPSetupRuns, TwoRunsAgree)
{
    const int32_t first = Seeded_Setup_Crc();
    ASSERT_NE(first, 0);
    EXPECT_EQ(Seeded_Setup_Crc(), first);
}

}  // namespace

namespace {

struct SkirmishStart {
    int32_t Crc;
    std::vector<std::string> Houses;
    std::vector<int32_t> Forces;
};

SkirmishStart Start_Demo4()
{
    SkirmishStart start;
    TestWorld world = TestWorld::Start_Skirmish("demo4", 4);
    EXPECT_TRUE(world.Loaded()) << world.Error();
    if (!world.Loaded()) {
        return start;
    }
    start.Crc = world.Crc();
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        start.Houses.push_back(Houses[i]->IniName);
        start.Forces.push_back(static_cast<int32_t>(Owned(Houses[i]).size()));
    }
    return start;
}

}  // namespace

// A skirmish started by name, as the game starts one: the map's houses give
// way to the player's and the computers', each with its starting force, and
// every start of it is the same.
TEST(MPSetupSkirmish, AStartedSkirmishGivesEveryPlayerAHouseAndAForce)
{
    const SkirmishStart first = Start_Demo4();
    ASSERT_EQ(first.Houses,
              (std::vector<std::string>{"Player1", "Computer", "Computer", "Computer", "Neutral", "Special"}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(first.Forces[i], 0) << first.Houses[i];
    }
    EXPECT_EQ(first.Forces[4], 0);
    EXPECT_EQ(first.Forces[5], 0);
    const SkirmishStart second = Start_Demo4();
    EXPECT_EQ(second.Crc, first.Crc);
    EXPECT_EQ(second.Forces, first.Forces);
}
