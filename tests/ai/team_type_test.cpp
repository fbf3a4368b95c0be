// The team type record: defaults, its lists, look-ups by ID and name; its
// section, movement data, removal, saved record; the rules' [Teams] and the
// generated AI definitions; a world's team types through a save.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/generated_ai.h"
#include "ai/house_fixture.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "scenario/tag_type.h"
#include "world/test_world.h"

namespace {

TEST(TeamTypeRecord, StartsWithItsDefaultsInBothListsAndLeavesThem)
{
    TeamTypeClass* const first = TeamTypeClass::Find_Or_Make("ESCORT");
    ASSERT_NE(first, nullptr);
    TeamTypeClass* const second = TeamTypeClass::Find_Or_Make("Raid");
    EXPECT_EQ(first->HeapID, 0);
    EXPECT_EQ(second->HeapID, 1);
    EXPECT_EQ(first->Get_Heap_ID(), 0);
    EXPECT_GE(TypeTrackers.Index_Of(first), 0);
    EXPECT_EQ(first->Group, -1);
    EXPECT_EQ(first->VeteranLevel, 1);
    EXPECT_EQ(first->Priority, 7);
    EXPECT_EQ(first->Max, -1);
    EXPECT_EQ(first->Waypoint, -1);
    EXPECT_EQ(first->TransportWaypoint, -1);
    EXPECT_EQ(first->MovementZone, 9);
    EXPECT_TRUE(first->CheckZones);
    EXPECT_TRUE(first->AreTeamMembersRecruitable);
    EXPECT_FALSE(first->Autocreate);
    EXPECT_EQ(first->Owner, nullptr);
    EXPECT_EQ(first->Script, nullptr);
    EXPECT_EQ(first->TaskForce, nullptr);

    std::strcpy(second->Name, "Big raid");
    const struct {
        const char* Text;
        TeamTypeClass* Found;
    } names[] = {{"escort", first}, {"RAID", second}, {"big RAID", second}, {"none", nullptr}, {nullptr, nullptr}};
    for (const auto& n : names) {
        EXPECT_EQ(TeamTypeClass::From_Name(n.Text), n.Found) << (n.Text != nullptr ? n.Text : "null");
    }
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("escort"), first);
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("<None>"), nullptr);
    EXPECT_EQ(TeamTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(TeamTypes.Count(), 2);

    delete first;
    EXPECT_EQ(TeamTypes.Count(), 1);
    EXPECT_EQ(TeamTypes[0], second);
    EXPECT_EQ(second->HeapID, 1) << "kept when an earlier one goes";
    EXPECT_EQ(TypeTrackers.Index_Of(second) >= 0, true);
    delete second;
    EXPECT_EQ(TypeTrackers.Count(), 0);
}

// Houses of two countries and a scenario with waypoints; every AI type the
// test makes goes after it.
class TeamTypes_ : public HouseTest {
protected:
    TeamTypes_()
    {
        Ghana = new HouseClass(Country("Ghana"));
        Mali = new HouseClass(Country("Mali"));
    }
    ~TeamTypes_() override
    {
        Empty_Registry(TeamTypes);
        Empty_Registry(ScriptTypes);
        Empty_Registry(TaskForces);
        Empty_Registry(TagTypes);
        // The countries that "House" made.
        for (int32_t i = HouseTypeRegistry.Count() - 1; i >= 0; --i) {
            if (std::find(Countries.begin(), Countries.end(), HouseTypeRegistry[i]) == Countries.end()) {
                delete HouseTypeRegistry[i];
            }
        }
    }

    // The section's lines, "key=value" each, in order.
    std::string Section_Text(const char* section) const
    {
        std::string text;
        for (int32_t i = 0; i < Ini.Entry_Count(section); ++i) {
            const char* const key = Ini.Get_Entry(section, i);
            text += std::string(key) + "=" + Value_Of(const_cast<GameINIClass&>(Ini), section, key) + "\n";
        }
        return text;
    }

    HouseClass* Ghana = nullptr;
    HouseClass* Mali = nullptr;
    GameINIClass Ini;
};

TEST_F(TeamTypes_, ASectionWithoutHouseKeepsNoOwnerAndIsWrittenInItsKeyOrder)
{
    Read_Text(Ini, "[TT]\nName=Raid\nPriority=3\nFull=yes\nWhiner=true\nIsBaseDefense=1\n"
                   "Waypoint=B\nTag=TAGX\nScript=SCR\nTaskForce=TF\nGroup=-2\n");
    TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
    ASSERT_TRUE(type->Read_INI(Ini));
    EXPECT_EQ(type->Owner, nullptr);
    EXPECT_STREQ(type->Name, "Raid");
    EXPECT_EQ(type->Priority, 3);
    EXPECT_TRUE(type->Full);
    EXPECT_TRUE(type->Whiner);
    EXPECT_TRUE(type->IsBaseDefense);
    EXPECT_EQ(type->Waypoint, 1);
    EXPECT_EQ(type->TransportWaypoint, -1);
    EXPECT_EQ(type->Group, -2);
    // Unknown names make empty types of them.
    ASSERT_NE(type->Tag, nullptr);
    EXPECT_STREQ(type->Tag->IniName, "TAGX");
    ASSERT_EQ(ScriptTypes.Count(), 1);
    EXPECT_EQ(type->Script, ScriptTypes[0]);
    ASSERT_EQ(TaskForces.Count(), 1);
    EXPECT_EQ(type->TaskForce, TaskForces[0]);

    ASSERT_TRUE(type->Write_INI(Ini));
    EXPECT_EQ(Section_Text("TT"),
              "Name=Raid\n"
              "VeteranLevel=1\n"
              "Loadable=no\n"
              "Full=yes\n"
              "Annoyance=no\n"
              "GuardSlower=no\n"
              "House=<none>\n"
              "Recruiter=no\n"
              "Autocreate=no\n"
              "Prebuild=no\n"
              "Reinforce=no\n"
              "Droppod=no\n"
              "UseTransportOrigin=no\n"
              "Whiner=yes\n"
              "LooseRecruit=no\n"
              "Aggressive=no\n"
              "Suicide=no\n"
              "Priority=3\n"
              "Max=-1\n"
              "TechLevel=0\n"
              "Group=-2\n"
              "OnTransOnly=no\n"
              "AvoidThreats=no\n"
              "IonImmune=no\n"
              "TransportsReturnOnUnload=no\n"
              "AreTeamMembersRecruitable=yes\n"
              "IsBaseDefense=yes\n"
              "OnlyTargetHouseEnemy=no\n"
              "Tag=TAGX\n"
              "Waypoint=B\n"
              "TransportWaypoint=\n"
              "Script=SCR\n"
              "TaskForce=TF\n");

    // Without a section nothing changes.
    TeamTypeClass* const other = TeamTypeClass::Find_Or_Make("OTHER");
    other->Priority = 9;
    EXPECT_FALSE(other->Read_INI(Ini));
    EXPECT_EQ(other->Priority, 9);
}

// "House" and the waypoint keys over a type that has an owner and
// waypoints already.
TEST_F(TeamTypes_, HousesAndWaypointsByName)
{
    const struct {
        const char* Line;  // the key's line; empty: no key
        HouseClass* Owner;
        int32_t Waypoint;
    } cases[] = {
        {"", Ghana, 4},
        {"House=Mali", Mali, 4},
        {"House=mali", Mali, 4},
        {"House=<none>", Ghana, 4},  // no country: the owner stays
        {"House=Nowhere", nullptr, 4},  // a country without a house
        {"Waypoint=B", Ghana, 1},
        {"Waypoint=aa", Ghana, 26},
        {"Waypoint=AZ", Ghana, 51},
        {"Waypoint=", Ghana, 4},
        {"Waypoint=7", Ghana, -1},
    };
    for (const auto& c : cases) {
        Read_Text(Ini, std::string("[TT]\n") + c.Line + "\n");
        TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
        type->Owner = Ghana;
        type->Waypoint = 4;
        ASSERT_TRUE(type->Read_INI(Ini)) << c.Line;
        EXPECT_EQ(type->Owner, c.Owner) << c.Line;
        EXPECT_EQ(type->Waypoint, c.Waypoint) << c.Line;
    }

    TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
    type->Owner = Mali;
    type->Waypoint = 26;
    type->TransportWaypoint = -1;
    type->Write_INI(Ini);
    EXPECT_EQ(Value_Of(Ini, "TT", "House"), "Mali");
    EXPECT_EQ(Value_Of(Ini, "TT", "Waypoint"), "AA");
    EXPECT_TRUE(Ini.Is_Present("TT", "TransportWaypoint"));
    EXPECT_EQ(Value_Of(Ini, "TT", "TransportWaypoint"), "");

    Scen->Set_Waypoint(26, Cell(12, 30));
    EXPECT_EQ(type->Waypoint_Cell(), Cell(12, 30));
    EXPECT_EQ(type->Transport_Waypoint_Cell(), Cell());
    type->TransportWaypoint = 26;
    EXPECT_EQ(type->Transport_Waypoint_Cell(), Cell(12, 30));
}

TEST_F(TeamTypes_, TheGroupComesFromTheTaskForceOnlyForMinusOne)
{
    TaskForceClass* const force = TaskForceClass::Find_Or_Make("TF");
    force->Group = 3;
    TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
    const struct {
        int32_t Group;
        TaskForceClass* Force;
        int32_t Value;
    } cases[] = {{-1, force, 3}, {-2, force, -2}, {5, force, 5}, {-1, nullptr, -1}};
    for (const auto& c : cases) {
        type->Group = c.Group;
        type->TaskForce = c.Force;
        EXPECT_EQ(type->Group_Value(), c.Value) << c.Group;
    }
}

// The zone every member can use; naval members and base defence decide
// whether the AI checks that the bases are linked.
TEST_F(TeamTypes_, TheMovementZoneIsTheOneEveryMemberCanUse)
{
    UnitTypeClass hover("HOVER");  // a naval transport that crosses the shore
    hover.Naval = true;
    hover.Passengers = 4;
    hover.MovementZone = MZONE_AMPHIBIOUS;
    UnitTypeClass boat("BOAT");  // on water only
    boat.Naval = true;
    boat.Passengers = 0;
    boat.MovementZone = MZONE_WATER;
    UnitTypeClass ferry("FERRY");
    ferry.Naval = true;
    ferry.Passengers = 6;
    ferry.MovementZone = MZONE_WATER;
    UnitTypeClass tank("TANK");
    tank.MovementZone = MZONE_NORMAL;
    ASSERT_EQ(Common_Movement_Zone(MZONE_WATER, MZONE_NORMAL), -1) << "water and land share no zone";

    const struct {
        const char* What;
        std::vector<TechnoTypeClass*> Members;
        bool BaseDefence;
        int32_t Zone;
        bool CheckZones;
        bool Naval;
    } cases[] = {
        {"naval transport and a vehicle", {&hover, &tank}, false, MZONE_NORMAL, true, true},
        {"ship without passengers", {&boat}, false, MZONE_WATER, false, false},
        {"a vehicle", {&tank}, false, MZONE_NORMAL, true, false},
        {"base defence", {&tank}, true, MZONE_NORMAL, false, false},
        // No common zone: the zone found before the vehicle stays.
        {"water transport and a vehicle", {&ferry, &tank}, false, MZONE_WATER, false, true},
        {"no members", {}, false, MZONE_FLY, true, false},
    };
    TaskForceClass* const force = TaskForceClass::Find_Or_Make("TF");
    TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
    type->TaskForce = force;
    for (const auto& c : cases) {
        force->MemberCount = static_cast<int32_t>(c.Members.size());
        for (size_t i = 0; i < c.Members.size(); ++i) {
            force->Members[i] = {1, c.Members[i]};
        }
        type->IsBaseDefense = c.BaseDefence;
        type->MovementZone = -7;
        type->CheckZones = !c.CheckZones;
        type->HasNavalTransport = !c.Naval;
        TeamTypeClass::Compute_All_Movement_Zones();
        EXPECT_EQ(type->MovementZone, c.Zone) << c.What;
        EXPECT_EQ(type->CheckZones, c.CheckZones) << c.What;
        EXPECT_EQ(type->HasNavalTransport, c.Naval) << c.What;
    }
    // A member slot past the count or without a type is not looked at.
    force->MemberCount = 1;
    force->Members[0] = {1, nullptr};
    force->Members[1] = {1, &boat};
    type->IsBaseDefense = false;
    type->Compute_Movement_Zone();
    EXPECT_EQ(type->MovementZone, MZONE_FLY);
    EXPECT_TRUE(type->CheckZones);
    type->TaskForce = nullptr;
    type->Compute_Movement_Zone();
    EXPECT_EQ(type->MovementZone, MZONE_FLY);
    EXPECT_TRUE(type->CheckZones);
}

// Both sources' lists: "none" entries are skipped, IDs of up to 31
// characters are read, the last source marks the type; the scenario's
// writer lists only its own types, numbered from "0".
TEST_F(TeamTypes_, ListsOfBothSourcesAndTheScenarioWriter)
{
    Read_Text(Ini, "[TeamTypes]\n0=GLOBAL1\n1=none\n2=<none>\n3=\nX=SHARED\n4=GLOBAL2\n"
                   "[GLOBAL1]\nPriority=2\n[SHARED]\nPriority=4\n[GLOBAL2]\n");
    TeamTypeClass::Read_Scenario_INI(Ini, true);
    ASSERT_EQ(TeamTypes.Count(), 3);
    EXPECT_STREQ(TeamTypes[0]->IniName, "GLOBAL1");
    EXPECT_EQ(TeamTypes[0]->Priority, 2);
    EXPECT_EQ(TeamTypes[1]->IsGlobal, 1);

    Read_Text(Ini, "[TeamTypes]\n0=shared\n1=LOCAL\n[SHARED]\nMax=3\n[LOCAL]\nName=Here\n"
                   "[OLD]\nPriority=1\n");
    Ini.Put_String("TeamTypes", "2", "OLD");
    TeamTypeClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(TeamTypes.Count(), 5);
    EXPECT_EQ(TeamTypes[1]->IsGlobal, 0) << "read last from the scenario";
    EXPECT_EQ(TeamTypes[1]->Priority, 4);
    EXPECT_EQ(TeamTypes[1]->Max, 3);
    TeamTypes[4]->IsGlobal = 1;  // OLD, as if from the definitions

    TeamTypeClass::Write_Scenario_INI(Ini, false);
    EXPECT_EQ(Section_Text("TeamTypes"), "0=SHARED\n1=LOCAL\n");
    EXPECT_EQ(Ini.Find_Section("OLD"), nullptr) << "the old list's sections go";
    EXPECT_EQ(Ini.Find_Section("GLOBAL1"), nullptr);
    EXPECT_EQ(Value_Of(Ini, "LOCAL", "Name"), "Here");

    Read_Text(Ini, "[TeamTypes]\n0=ID_OF_TWENTY_FOUR_CHARS_\n[ID_OF_TWENTY_FOUR_CHARS_]\nMax=6\n");
    TeamTypeClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(TeamTypes.Count(), 6);
    EXPECT_STREQ(TeamTypes[5]->IniName, "ID_OF_TWENTY_FOUR_CHARS_");
    EXPECT_EQ(TeamTypes[5]->Max, 6);
}

// Definitions the writer could not give back: a type named like a list
// section, whose keys would be written into that list, and an ID whose cut
// to its length ends in a blank, which the list reads back trimmed. Each
// text reads, writes, and reads back to what it wrote.
TEST_F(TeamTypes_, WhatIsWrittenReadsBackToTheSameTypes)
{
    const struct {
        const char* Text;
        std::vector<std::string> IDs;
        std::string List;
    } cases[] = {
        {"[TeamTypes]\n0=TeamTypes\n1=ALPHA\n2=scripttypes\n[ALPHA]\nScript=TaskForces\nTaskForce=AITriggerTypes\n",
         {"ALPHA"},
         "0=ALPHA\n"},
        {"[TeamTypes]\n0=ABCDEFGHIJKLMNOPQRSTUVW TAIL\n1=ABCDEFGHIJKLMNOPQRSTUVW\n"
         "[ABCDEFGHIJKLMNOPQRSTUVW]\nPriority=3\n",
         {"ABCDEFGHIJKLMNOPQRSTUVW"},
         "0=ABCDEFGHIJKLMNOPQRSTUVW\n"},
    };
    for (const auto& c : cases) {
        Read_Text(Ini, c.Text);
        TeamTypeClass::Read_Scenario_INI(Ini, false);
        std::vector<std::string> ids;
        for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
            ids.push_back(TeamTypes[i]->IniName);
            EXPECT_EQ(TeamTypes[i]->Script, nullptr) << c.Text;
            EXPECT_EQ(TeamTypes[i]->TaskForce, nullptr) << c.Text;
        }
        EXPECT_EQ(ids, c.IDs) << c.Text;
        EXPECT_EQ(ScriptTypes.Count(), 0) << c.Text;
        EXPECT_EQ(TaskForces.Count(), 0) << c.Text;
        TeamTypeClass::Write_Scenario_INI(Ini, false);
        const std::string once = Section_Text("TeamTypes");
        EXPECT_EQ(once, c.List) << c.Text;
        Empty_Registry(TeamTypes);
        TeamTypeClass::Read_Scenario_INI(Ini, false);
        EXPECT_EQ(TeamTypes.Count(), int32_t(c.IDs.size())) << c.Text;
        TeamTypeClass::Write_Scenario_INI(Ini, false);
        EXPECT_EQ(Section_Text("TeamTypes"), once) << c.Text;
        Empty_Registry(TeamTypes);
    }
    // A type made some other way with such an ID is left out of the list.
    TeamTypeClass named("TaskForces");
    Ini.Clear();
    TeamTypeClass::Write_Scenario_INI(Ini, false);
    EXPECT_EQ(Ini.Find_Section("TeamTypes"), nullptr);
    EXPECT_EQ(Ini.Find_Section("TaskForces"), nullptr);
}

// A removal clears the pointers to it (a house's is told directly: houses
// tell only their own holders); a removed team type renumbers each script
// that team types name once, however many name it.
TEST_F(TeamTypes_, ARemovalClearsPointersAndRenumbersEachScriptOnce)
{
    ScriptTypeClass* const shared = ScriptTypeClass::Find_Or_Make("SHARED");
    ScriptTypeClass* const own = ScriptTypeClass::Find_Or_Make("OWN");
    ScriptTypeClass* const unused = ScriptTypeClass::Find_Or_Make("UNUSED");
    for (ScriptTypeClass* script : {shared, own, unused}) {
        script->LineCount = 2;
        script->Lines[0] = {ScriptTypeClass::ACTION_TEAM_TYPE, 3};
        script->Lines[1] = {ScriptTypeClass::ACTION_TEAM_TYPE, 1};
    }
    TeamTypeClass* const teams[] = {TeamTypeClass::Find_Or_Make("T0"), TeamTypeClass::Find_Or_Make("T1"),
                                    TeamTypeClass::Find_Or_Make("T2"), TeamTypeClass::Find_Or_Make("T3")};
    teams[0]->Script = shared;
    teams[2]->Script = shared;
    teams[3]->Script = shared;
    teams[1]->Script = own;  // the removed one's own script

    delete teams[1];
    for (ScriptTypeClass* script : {shared, own}) {
        EXPECT_EQ(script->Lines[0].Argument, 2) << script->IniName;
        EXPECT_EQ(script->Lines[1].Argument, 0) << script->IniName;
    }
    EXPECT_EQ(unused->Lines[0].Argument, 3) << "no team type names it";

    // The pointers to a removed tag, house, task force or script go.
    TeamTypeClass* const type = teams[2];
    type->Tag = TagTypeClass::Find_Or_Make("TAG");
    type->Owner = Mali;
    type->TaskForce = TaskForceClass::Find_Or_Make("TF");
    delete type->Tag;
    EXPECT_EQ(type->Tag, nullptr);
    type->Detach(Ghana, true);
    EXPECT_EQ(type->Owner, Mali);
    type->Detach(Mali, true);
    EXPECT_EQ(type->Owner, nullptr);
    delete type->TaskForce;
    EXPECT_EQ(type->TaskForce, nullptr);
    delete shared;
    EXPECT_EQ(type->Script, nullptr);
    EXPECT_EQ(teams[0]->Script, nullptr);
    EXPECT_EQ(Detach_Removal_Number(), 0u) << "outside a removal";
}

TEST_F(TeamTypes_, RecordsLoadBackWithTheirPointersAndChecksums)
{
    TeamTypeClass* const type = TeamTypeClass::Find_Or_Make("TT");
    std::strcpy(type->Name, "Raid");
    type->Owner = Ghana;
    type->Tag = TagTypeClass::Find_Or_Make("TAG");
    type->Script = ScriptTypeClass::Find_Or_Make("SCR");
    type->TaskForce = TaskForceClass::Find_Or_Make("TF");
    type->Group = 4;
    type->Suicide = true;
    type->OnlyTargetHouseEnemy = true;
    type->Waypoint = 3;
    type->TeamCount = 2;
    type->IsGlobal = 1;
    type->MovementZone = MZONE_WATER;
    type->CheckZones = false;
    type->HasNavalTransport = true;

    SwizzleManager.Start_Save();
    const std::vector<uint8_t> bytes = Saved_Record(*type);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    TeamTypeClass* const copy = new TeamTypeClass();
    StreamRef in(bytes);
    ASSERT_EQ(copy->Load(in), S_OK);
    EXPECT_EQ(SwizzleManager.Requests.Count(), 4);
    for (AbstractClass* held : std::initializer_list<AbstractClass*>{Ghana, type->Tag, type->Script,
                                                                     type->TaskForce}) {
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(held), held);
    }
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_STREQ(copy->IniName, "TT");
    EXPECT_STREQ(copy->Name, "Raid");
    EXPECT_EQ(copy->Owner, Ghana);
    EXPECT_EQ(copy->Tag, type->Tag);
    EXPECT_EQ(copy->Script, type->Script);
    EXPECT_EQ(copy->TaskForce, type->TaskForce);
    EXPECT_EQ(copy->Group, 4);
    EXPECT_TRUE(copy->Suicide);
    EXPECT_TRUE(copy->OnlyTargetHouseEnemy);
    EXPECT_EQ(copy->Waypoint, 3);
    EXPECT_EQ(copy->TeamCount, 2);
    EXPECT_EQ(copy->IsGlobal, 1);
    EXPECT_EQ(copy->MovementZone, MZONE_WATER);
    EXPECT_FALSE(copy->CheckZones);
    EXPECT_TRUE(copy->HasNavalTransport);
    EXPECT_EQ(Crc_Of(*copy), Crc_Of(*type));
    copy->TeamCount = 3;
    EXPECT_NE(Crc_Of(*copy), Crc_Of(*type));

    // A cut record, or a movement zone no zone table has, fails the load and
    // leaves nothing with the fix-up manager.
    StreamRef short_in(std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    TeamTypeClass* const cut = new TeamTypeClass();
    EXPECT_NE(cut->Load(short_in), S_OK);
    EXPECT_EQ(cut->Owner, nullptr);
    EXPECT_EQ(cut->TaskForce, nullptr);
    // The zone is the 4-byte field before the last eight bools.
    std::vector<uint8_t> bad_zone = bytes;
    bad_zone[bad_zone.size() - 12] = 12;
    StreamRef bad_in(bad_zone);
    TeamTypeClass* const bad = new TeamTypeClass();
    EXPECT_NE(bad->Load(bad_in), S_OK);
    EXPECT_EQ(bad->Script, nullptr);
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
}

// [Teams]: values of up to 127 characters name team types, each read from
// its section in the same INI.
TEST_F(TeamTypes_, TheRulesTeamsSectionMakesAndReadsTeamTypes)
{
    const std::string long_id(40, 'L');
    Read_Text(Ini, "[Teams]\n0=ALPHA\nX=ALPHA\n1=\n2=none\n3=" + long_id +
                       "\n4=BETA\n[ALPHA]\nPriority=2\n[BETA]\nHouse=Mali\n[" + long_id.substr(0, 24) +
                       "]\nMax=5\n");
    EXPECT_TRUE(TestRules.Teams(Ini));
    ASSERT_EQ(TeamTypes.Count(), 3);
    EXPECT_STREQ(TeamTypes[0]->IniName, "ALPHA");
    EXPECT_EQ(TeamTypes[0]->Priority, 2);
    EXPECT_EQ(TeamTypes[1]->IniName, long_id.substr(0, 24));
    EXPECT_EQ(TeamTypes[1]->Max, 5);
    EXPECT_EQ(TeamTypes[2]->Owner, Mali);
    EXPECT_EQ(TeamTypes[0]->IsGlobal, 0) << "the rules' list sets no source";

    Read_Text(Ini, "[General]\n");
    EXPECT_FALSE(TestRules.Teams(Ini));
    EXPECT_EQ(TeamTypes.Count(), 3);
}

// The generated AI definitions: every team type names a script type and a
// task force that the definitions hold, and every AI trigger line has its
// eighteen fields and names a team type of the definitions.
TEST(GeneratedTeamTypes, NameTheDefinitionsOwnTemplates)
{
    for (const char* const profile : {"tiny", "demo"}) {
        std::string error;
        const std::string text = Generated_AI_Text(profile, error);
        ASSERT_FALSE(text.empty()) << error;
        GameINIClass ini;
        Read_Text(ini, text);
        ScriptTypeClass::Read_Scenario_INI(ini, true);
        TaskForceClass::Read_Scenario_INI(ini, true);
        const int32_t scripts = ScriptTypes.Count();
        const int32_t forces = TaskForces.Count();
        TeamTypeClass::Read_Scenario_INI(ini, true);
        EXPECT_EQ(ScriptTypes.Count(), scripts) << profile << ": a team type names an unknown script";
        EXPECT_EQ(TaskForces.Count(), forces) << profile << ": a team type names an unknown task force";
        ASSERT_GE(TeamTypes.Count(), 2) << profile;
        int32_t defence = 0;
        for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
            EXPECT_NE(TeamTypes[i]->Script, nullptr) << profile << " " << TeamTypes[i]->IniName;
            EXPECT_NE(TeamTypes[i]->TaskForce, nullptr) << profile << " " << TeamTypes[i]->IniName;
            defence += TeamTypes[i]->IsBaseDefense ? 1 : 0;
        }
        EXPECT_GE(defence, 1) << profile;

        const int32_t lines = ini.Entry_Count("AITriggerTypes");
        EXPECT_EQ(lines, std::string(profile) == "demo" ? 8 : 9);
        std::set<int32_t> kinds;
        for (int32_t i = 0; i < lines; ++i) {
            const char* const key = ini.Get_Entry("AITriggerTypes", i);
            char text[512];
            ini.Get_String("AITriggerTypes", key, "", text, sizeof(text));
            std::vector<std::string> fields(1);
            for (const char* c = text; *c != '\0'; ++c) {
                if (*c == ',') {
                    fields.emplace_back();
                } else {
                    fields.back() += *c;
                }
            }
            ASSERT_EQ(fields.size(), 18u) << profile << " " << text;
            EXPECT_NE(TeamTypeClass::From_Name(fields[1].c_str()), nullptr) << text;
            EXPECT_EQ(fields[6].size(), 64u) << text;
            kinds.insert(std::atoi(fields[4].c_str()));
        }
        if (std::string(profile) == "tiny") {
            EXPECT_EQ(kinds, (std::set<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7})) << "a trigger of every condition kind";
        }
        Empty_Registry(TeamTypes);
        Empty_Registry(ScriptTypes);
        Empty_Registry(TaskForces);
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
}

// A world's team types, read from its AI definitions, come back from a save
// as they were, pointers and all.
TEST(TeamTypesWorld, SurviveASaveAndLoad)
{
    TestWorld world("tiny");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    TeamTypeClass::Read_Scenario_INI(AIINI, true);
    TeamTypeClass::Compute_All_Movement_Zones();
    ASSERT_EQ(TeamTypes.Count(), 2);
    TeamTypes[1]->Owner = Houses[0];
    TeamTypes[1]->TeamCount = 1;
    std::vector<std::string> before;
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        const TeamTypeClass& t = *TeamTypes[i];
        before.push_back(std::string(t.IniName) + " " + t.Name + " " + t.Script->IniName + " " +
                         t.TaskForce->IniName + " " + std::to_string(t.Owner != nullptr ? t.Owner->ID : -1) +
                         " " + std::to_string(t.MovementZone) + " " + std::to_string(t.IsBaseDefense));
    }
    const uint32_t digest = world.State_Digest(false);

    ASSERT_TRUE(world.Save_Load());
    ASSERT_EQ(TeamTypes.Count(), 2);
    for (int32_t i = 0; i < TeamTypes.Count(); ++i) {
        const TeamTypeClass& t = *TeamTypes[i];
        ASSERT_NE(t.Script, nullptr);
        ASSERT_NE(t.TaskForce, nullptr);
        EXPECT_GE(ScriptTypes.Index_Of(t.Script), 0) << "a loaded script type";
        EXPECT_EQ(std::string(t.IniName) + " " + t.Name + " " + t.Script->IniName + " " + t.TaskForce->IniName +
                      " " + std::to_string(t.Owner != nullptr ? t.Owner->ID : -1) + " " +
                      std::to_string(t.MovementZone) + " " + std::to_string(t.IsBaseDefense),
                  before[i]);
    }
    EXPECT_EQ(TeamTypes[1]->Owner, Houses[0]);
    EXPECT_EQ(TeamTypes[1]->TeamCount, 1);
    EXPECT_EQ(world.State_Digest(false), digest);
}

}  // namespace
