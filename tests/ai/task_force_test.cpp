// Task force members, task forces and their lists, on the tiny world; the
// generated AI definitions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/ai_fixture.h"
#include "ai/generated_ai.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "scenario/tag_type.h"
#include "world/test_world.h"

namespace {

// The fixture runs each test on a freshly loaded "tiny" world and leaves the shared lists as it
// found them. SetUp notes how many task forces the world brought, and TearDown deletes those a
// test added beyond that count. The tests feed INI text through the reading, writing and saving
// code, then compare the task forces, the tag types and the SwizzleManager's tables with what the
// text says.
class TaskForces_ : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // The world's own, from its AI definitions, stay as they are.
        Kept = TaskForces.Count();
        // The tests count requests and registrations from zero, so entries left over from loading
        // the world must go first.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
    void TearDown() override
    {
        // Deleting from the end spares the world's own task forces at the front. The loop ends
        // only because a deleted task force leaves the list.
        while (TaskForces.Count() > Kept) {
            delete TaskForces[TaskForces.Count() - 1];
        }
        while (TagTypes.Count() > 0) {
            delete TagTypes[TagTypes.Count() - 1];
        }
        // The tech level test switches to a skirmish; later tests must start in the normal game
        // again.
        Session.Type = GAME_NORMAL;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    TechnoTypeClass* Tank() const { return World.Type<UnitTypeClass>("TANK"); }
    TechnoTypeClass* Rifle() const { return World.Type<InfantryTypeClass>("RIFLE"); }

    // As a member, the world is built before SetUp and destroyed after TearDown, so its types
    // still exist while the added task forces are deleted.
    TestWorld World{"tiny"};
    int32_t Kept = 0;
    GameINIClass Ini;
};

TEST_F(TaskForces_, MembersNameInfantryVehiclesAndAircraftOnly)
{
    // The count survives an unknown or unsuitable name: "1,YARD" names a building and gives 1 with
    // no type. Without both a number and a name the count is 0 as well, even for "5,". Names match
    // in any case and end at a space.
    const struct {
        const char* Text;
        int32_t Count;
        const char* Type;  // null: none found
    } cases[] = {
        {"2,RIFLE", 2, "RIFLE"},
        {"3,tank", 3, "TANK"},
        {"1,TANK extra", 1, "TANK"},
        {"1,YARD", 1, nullptr},
        {"4,NOSUCH", 4, nullptr},
        {"TANK", 0, nullptr},
        {"5,", 0, nullptr},
        {"", 0, nullptr},
    };
    for (const auto& c : cases) {
        // The entry starts with a count of 9 and a type, so a parse that leaves either untouched
        // shows up.
        TaskForceEntryStruct entry{9, Tank()};
        entry.Parse(c.Text);
        EXPECT_EQ(entry.Count, c.Count) << c.Text;
        if (c.Type == nullptr) {
            EXPECT_EQ(entry.Type, nullptr) << c.Text;
        } else {
            ASSERT_NE(entry.Type, nullptr) << c.Text;
            EXPECT_STREQ(entry.Type->IniName, c.Type);
        }
    }
    TaskForceEntryStruct entry{9, Tank()};
    entry.Parse(nullptr);
    EXPECT_EQ(entry.Type, nullptr);
    EXPECT_STREQ((TaskForceEntryStruct{12, Rifle()}).Format(), "12,RIFLE");
}

TEST_F(TaskForces_, UnknownMembersGiveWayToTheNextAndWritingRemovesStaleKeys)
{
    // Rejected members leave no gap: NOSUCH is dropped and the tank of key 2 lands in slot 1. Key
    // 6 is not read as a member, so two remain, 2 + 3 = 5 units in total.
    Read_Text(Ini, "[F]\nName=Mixed\n0=2,RIFLE\n1=1,NOSUCH\n2=3,TANK\n3=1,YARD\n6=1,TANK\nGroup=4\n");
    TaskForceClass* const force = TaskForceClass::Find_Or_Make("F");
    ASSERT_TRUE(force->Read_INI(Ini));
    ASSERT_EQ(force->MemberCount, 2);
    EXPECT_EQ(force->Members[0].Type, Rifle());
    EXPECT_EQ(force->Members[1].Type, Tank());
    EXPECT_EQ(force->Members[1].Count, 3);
    EXPECT_EQ(force->Group, 4);
    EXPECT_EQ(force->Total_Count(), 5);

    // The section now holds keys 2 and 5, which the two-member force does not use, and another
    // group. After writing, only Name, 0, 1 and Group are left, hence 4 entries.
    Read_Text(Ini, "[F]\n2=1,TANK\n5=1,TANK\nGroup=9\n");
    ASSERT_TRUE(force->Write_INI(Ini));
    EXPECT_EQ(Ini.Entry_Count("F"), 4);
    EXPECT_EQ(Value_Of(Ini, "F", "0"), "2,RIFLE");
    EXPECT_EQ(Value_Of(Ini, "F", "1"), "3,TANK");
    EXPECT_EQ(Value_Of(Ini, "F", "Group"), "4");
    EXPECT_FALSE(Ini.Is_Present("F", "2"));

    // A missing section changes nothing.
    TaskForceClass* const other = TaskForceClass::Find_Or_Make("G");
    EXPECT_FALSE(other->Read_INI(Ini));
    EXPECT_EQ(other->Group, -1);
}

TEST_F(TaskForces_, TheTechLevelIsTheHighestAndUnbuildableAsksForElevenOutsideSinglePlayer)
{
    TechnoTypeClass* const tank = Tank();
    TechnoTypeClass* const rifle = Rifle();
    TechnoTypeClass* const engineer = World.Type<InfantryTypeClass>("ENGINEER");
    // The types are shared with the world, so their levels are put back at the end. Only EXPECT
    // checks stand in between, as a failing ASSERT would return before that.
    const int32_t kept[] = {tank->TechLevel, rifle->TechLevel, engineer->TechLevel};
    tank->TechLevel = 3;
    rifle->TechLevel = 7;
    engineer->TechLevel = -1;
    TaskForceClass force("F");
    force.MemberCount = 2;
    force.Members[0] = {1, tank};
    force.Members[1] = {1, rifle};
    EXPECT_EQ(force.Tech_Level(), 7);
    force.Members[2] = {1, engineer};
    force.MemberCount = 3;
    EXPECT_EQ(force.Tech_Level(), 7) << "single player";
    Session.Type = GAME_SKIRMISH;
    // Outside single player the engineer's -1 counts as 11, so the highest of 3, 7 and 11 is 11.
    EXPECT_EQ(force.Tech_Level(), 11);
    rifle->TechLevel = 12;
    // The unbuildable type now comes before the one of level 12, so a search that stopped at the
    // first -1 would give 11.
    force.Members[1] = {1, engineer};
    force.Members[2] = {1, rifle};
    EXPECT_EQ(force.Tech_Level(), 12) << "a later level above 11 still counts";
    tank->TechLevel = kept[0];
    rifle->TechLevel = kept[1];
    engineer->TechLevel = kept[2];
}

TEST_F(TaskForces_, ListsAnnounceDistinctNumbersAndWriteOnlyTheirOwnSource)
{
    // A tag type took number 0A000000 first; "X" spells no number.
    Read_Text(Ini, "[Tags]\n0A000000=0,Guard,<none>\n");
    TagTypeClass::Read_Scenario_INI(Ini);
    ASSERT_EQ(SwizzleManager.Registrations.Count(), 1);
    // Five entries make three task forces: "none" makes nothing and 0b000000 is 0B000000 again in
    // another case. 0A000000 has no section of its own but is still made.
    Read_Text(Ini, "[TaskForces]\n0=0A000000\n1=0B000000\n2=X\n3=none\n4=0b000000\n"
                   "[0B000000]\nName=Tanks\n0=2,TANK\n[X]\nName=Riflemen\n0=1,RIFLE\n");
    TaskForceClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(TaskForces.Count(), Kept + 3);
    TaskForceClass* const tanks = TaskForceClass::From_Name("0b000000");
    ASSERT_NE(tanks, nullptr);
    EXPECT_EQ(tanks->IsGlobal, 0);
    EXPECT_EQ(TaskForceClass::From_Full_Name("riflemen"), TaskForceClass::From_Name("X"));
    ASSERT_EQ(SwizzleManager.Registrations.Count(), 2) << "only 0B000000 is new";
    EXPECT_EQ(SwizzleManager.Registrations[1].Key, 0x0B000000);
    EXPECT_EQ(SwizzleManager.Registrations[1].Object, tanks);

    // In the reading's own order, task forces first: a tag type of a number
    // a task force took is not announced again.
    Read_Text(Ini, "[Tags]\n0B000000=0,Late,<none>\n0C000000=0,Own,<none>\n");
    TagTypeClass::Read_Scenario_INI(Ini);
    ASSERT_EQ(SwizzleManager.Registrations.Count(), 3);
    EXPECT_EQ(SwizzleManager.Registrations[2].Key, 0x0C000000);
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());

    // The world's task forces are the AI definitions': not written.
    ASSERT_GT(Kept, 0);
    // A stale list entry with its section shows that writing removes the sections the old list
    // named, not just the list. The three local task forces are then numbered from 0.
    Ini.Put_String("TaskForces", "9", "STALE");
    Ini.Put_String("STALE", "Name", "Old");
    TaskForceClass::Write_Scenario_INI(Ini, false);
    EXPECT_EQ(Ini.Find_Section("STALE"), nullptr);
    EXPECT_EQ(Ini.Entry_Count("TaskForces"), 3);
    EXPECT_EQ(Value_Of(Ini, "TaskForces", "0"), "0A000000");
    EXPECT_EQ(Value_Of(Ini, "TaskForces", "2"), "X");
    EXPECT_EQ(Value_Of(Ini, "0B000000", "0"), "2,TANK");
}

TEST_F(TaskForces_, RecordsLoadBackWithTheirMembersAndChecksums)
{
    TaskForceClass* const force = new TaskForceClass("F");
    std::strcpy(force->Name, "Mixed");
    force->Group = 3;
    force->IsGlobal = 1;
    force->MemberCount = 2;
    force->Members[0] = {2, Tank()};
    force->Members[1] = {3, Rifle()};

    SwizzleManager.Start_Save();
    const std::vector<uint8_t> bytes = Saved_Record(*force);
    // Cleared after saving, so that the tables hold just what the load asks for.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    TaskForceClass* const copy = new TaskForceClass();
    StreamRef in(bytes);
    ASSERT_EQ(copy->Load(in), S_OK);
    for (TechnoTypeClass* type : {Tank(), Rifle()}) {
        // The load leaves requests for the member types by their saved keys. Announcing each type
        // under the same key lets Resolve fill in the pointers.
        SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(type), static_cast<AbstractClass*>(type));
    }
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(copy->Members[0].Type, Tank());
    EXPECT_EQ(copy->Members[1].Type, Rifle());
    EXPECT_EQ(copy->Members[2].Type, nullptr);
    EXPECT_EQ(copy->Total_Count(), 5);
    EXPECT_EQ(copy->IsGlobal, 1);
    EXPECT_EQ(Crc_Of(*copy), Crc_Of(*force));

    // A member count past the members fails the load.
    std::vector<uint8_t> bad = bytes;
    // The position is counted from the end of the record: 8 bytes for each member slot, then 8
    // more back to the low byte of the count. A change to the saved layout moves it.
    bad[bad.size() - TaskForceClass::MAX_MEMBERS * 8 - 8] = 7;
    StreamRef bad_in(bad);
    TaskForceClass* const bad_copy = new TaskForceClass();
    EXPECT_NE(bad_copy->Load(bad_in), S_OK);
    EXPECT_EQ(bad_copy->MemberCount, 0);
    EXPECT_EQ(bad_copy->Members[0].Type, nullptr);
    // A failed load must leave no request behind, since a later Resolve would write into the
    // rejected object.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);

    force->ID = 90;
    force->Dirty = false;
    // The sum is rebuilt by hand in its exact order. Member types and their counts are not part of
    // it, so equal checksums alone do not prove equal members.
    CRCAccumulator crc;
    crc.Add_Long(90);
    crc.Add_Bool(false);
    crc.Add_String("F");
    crc.Add_String("Mixed");
    crc.Add_String("");
    crc.Add_Long(3);
    crc.Add_Long(2);
    EXPECT_EQ(Crc_Of(*force), crc.Value());
    // The fixed number also catches a change in the accumulator itself, which would alter both
    // sides of the check above alike.
    EXPECT_EQ(Crc_Of(*force), -2107715892);
}

// Every member of the generated AI definitions names a type of the rules,
// in every profile; the world read them (tiny), the others are read here
// against the same rules, which the demo's hold too.
TEST_F(TaskForces_, TheGeneratedDefinitionsResolveEveryMember)
{
    for (const char* const profile : {"tiny", "demo"}) {
        std::string error;
        const std::string text = Generated_AI_Text(profile, error);
        ASSERT_FALSE(text.empty()) << error;
        Read_Text(Ini, text);
        const int32_t listed = Ini.Entry_Count("TaskForces");
        ASSERT_GT(listed, 0) << profile;
        for (int32_t i = 0; i < listed; ++i) {
            const std::string id = Value_Of(Ini, "TaskForces", Ini.Get_Entry("TaskForces", i));
            TaskForceClass force(id.c_str());
            ASSERT_TRUE(force.Read_INI(Ini)) << profile << " " << id;
            // Reading drops members it cannot resolve, so the count falls short if one is unknown.
            // The 2 stands for the Name and Group entries: a section of four entries must give two
            // members.
            EXPECT_EQ(force.MemberCount, Ini.Entry_Count(id.c_str()) - 2) << profile << " " << id;
        }
        EXPECT_GT(Ini.Entry_Count("ScriptTypes"), 0) << profile;
    }
    // The world read the tiny definitions before its scenario.
    EXPECT_EQ(Kept, 3);
    EXPECT_EQ(ScriptTypes.Count(), 4);
    TaskForceClass* const mixed = TaskForceClass::From_Full_Name("Tanks and riflemen");
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->Total_Count(), 5);
    EXPECT_EQ(mixed->IsGlobal, 1);
}

}  // namespace

namespace {

// A world's own templates come after the AI definitions': a task force of
// the definitions that the scenario lists again ends as the scenario's, with
// the scenario's members, and a script type of its own joins the rest.
TEST(AITemplatesWorld, TheScenarioReadsItsTemplatesAfterTheDefinitions)
{
    // The scenario lists 02000000, which the definitions already hold, and a new script type
    // 0C000000. So the task forces stay at 3 while the script types grow from 4 to 5.
    TestWorld w = TestWorld::From_Text(
        "world local\nplayer Azure\nhouse Azure country=Azure control=player\n"
        "ini ScriptTypes 0=0C000000\nini 0C000000 Name=Patrol\nini 0C000000 0=3,1\nini 0C000000 1=6,0\n"
        "ini TaskForces 0=02000000\nini 02000000 Name=Heavy\nini 02000000 0=4,TANK\nini 02000000 Group=2\n"
        "picture\n....\n....\n....\n....\n");
    ASSERT_TRUE(w.Loaded()) << w.Error();
    ASSERT_EQ(ScriptTypes.Count(), 5);
    // Script types are found here by their Name entry, while the task force below is found by its
    // section name.
    ScriptTypeClass* const patrol = ScriptTypeClass::From_Name("Patrol");
    ASSERT_NE(patrol, nullptr);
    EXPECT_EQ(patrol->IsGlobal, 0);
    EXPECT_EQ(patrol->LineCount, 2);
    EXPECT_EQ(ScriptTypes[0]->IsGlobal, 1);
    ASSERT_EQ(TaskForces.Count(), 3);
    TaskForceClass* const heavy = TaskForceClass::From_Name("02000000");
    ASSERT_NE(heavy, nullptr);
    EXPECT_STREQ(heavy->Name, "Heavy");
    // Being read again from the scenario also makes the task force local; "Engineers", which the
    // scenario does not list, stays global.
    EXPECT_EQ(heavy->IsGlobal, 0);
    EXPECT_EQ(heavy->Group, 2);
    EXPECT_EQ(heavy->Total_Count(), 4);
    EXPECT_EQ(TaskForceClass::From_Full_Name("Engineers")->IsGlobal, 1);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0) << "the reading's fix-ups are resolved";
}

}  // namespace
