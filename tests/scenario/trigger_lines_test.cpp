// The [Triggers], [Events] and [Tags] lines: reading, writing, and the
// bounds kept on what a scenario file from elsewhere may hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/team_type.h"
#include "rules/house_type.h"
#include "scenario/comma_tokens.h"
#include "scenario/t_action.h"
#include "trigger_fixture.h"
#include "world/test_world.h"

namespace {

using TriggerLines = TriggerTest;

// A team type to name in an event; team types are read elsewhere.
struct NamedTeamType : TeamTypeClass {
    explicit NamedTeamType(const char* id) { std::strcpy(IniName, id); }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

std::string Event_Line(const TEventClass& event)
{
    char line[64] = "";
    event.Write_INI(line, sizeof(line));
    return line;
}

TEST_F(TriggerLines, EventFieldsReadAndWriteBack)
{
    NamedTeamType team("ESCORT");
    static TeamTypeClass* known = nullptr;
    known = &team;
    TriggerRows.Team_Type_From_Name = [](const char* name) {
        return std::strcmp(name, "ESCORT") == 0 ? known : nullptr;
    };
    const struct {
        const char* Line;
        int32_t Event;
        int32_t Value;
        bool Team;
        const char* Written;
    } cases[] = {
        {"27,0,5", 27, 5, false, "27,0,5"},
        {"1,0,-1", 1, -1, false, "1,0,-1"},
        {"23,1,ESCORT", 23, 0, true, "23,1,ESCORT"},
        // An unknown team type, and an argument of another kind, are dropped.
        {"23,1,NOBODY", 23, 0, false, "23,0,0"},
        // A name is matched whole: a longer one is not its first characters.
        {"23,1,ESCORT                  TAIL", 23, 0, false, "23,0,0"},
        {"5,7,99", 5, 0, false, "5,0,0"},
        {"12,0,3x", 12, 3, false, "12,0,3"},
        {"12,0,x", 12, 0, false, "12,0,0"},
    };
    for (const auto& c : cases) {
        TEventClass event;
        CommaTokens tokens(c.Line);
        event.Read_INI(tokens);
        EXPECT_EQ(event.Event, c.Event) << c.Line;
        EXPECT_EQ(event.Value, c.Value) << c.Line;
        EXPECT_EQ(event.TeamType != nullptr, c.Team) << c.Line;
        EXPECT_EQ(Event_Line(event), c.Written) << c.Line;
    }
    // The team type's removal reaches the event that names it.
    TEventClass event;
    event.TeamType = &team;
    Detach_This_From_All(&team, true);
    EXPECT_EQ(event.TeamType, nullptr);
}

// An event names a team type by its ID or its Name, case ignored, and makes
// none: the list written afterwards is the list read.
TEST_F(TriggerLines, EventsFindTeamTypesByIdOrNameAndMakeNone)
{
    GameINIClass& ini = Ini("[TeamTypes]\n0=ALPHA\n[ALPHA]\nName=Alpha team\n"
                            "[Triggers]\nT=Azure,<none>,T,0,1,1,1,0\n"
                            "[Events]\nT=2,23,1,alpha team,23,1,NOBODY\n");
    const int32_t before = TeamTypes.Count();
    TeamTypeClass::Read_Scenario_INI(ini, false);
    TriggerTypeClass::Read_Scenario_INI(ini);
    TeamTypeClass* const alpha = TeamTypeClass::From_Name("ALPHA");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(TeamTypes.Count(), before + 1);
    EXPECT_EQ(TeamTypeClass::From_Name("NOBODY"), nullptr);

    // Read in reverse: the list starts with the line's last event.
    const TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->Events, nullptr);
    ASSERT_NE(type->Events->Next, nullptr);
    EXPECT_EQ(type->Events->TeamType, nullptr);
    EXPECT_EQ(type->Events->Next->TeamType, alpha);

    GameINIClass written;
    TeamTypeClass::Write_Scenario_INI(written, false);
    std::vector<std::string> listed;
    for (int32_t i = 0; i < written.Entry_Count("TeamTypes"); ++i) {
        listed.push_back(Value(written, "TeamTypes", written.Get_Entry("TeamTypes", i)));
    }
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "ALPHA"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "alpha team"), 0);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "NOBODY"), 0);
    Clear_Triggers();
    delete alpha;
}

TEST_F(TriggerLines, TriggerFieldsByCase)
{
    const struct {
        const char* Value;
        const char* House;  // null: no country
        const char* Next;   // null: none
        const char* Name;
        bool Enabled, Easy, Medium, Hard, Survivor;
    } cases[] = {
        {"Crimson,<none>,Ambush,0,1,0,1,1", "Crimson", nullptr, "Ambush", true, true, false, true, true},
        // "<none>" reads as the first country, although it is written for none.
        {"<none>,LATER,Wave,1,0,1,0,0", "Azure", "LATER", "Wave", false, false, true, false, false},
        {"Crimson , LATER ,  Spaced,0,1,1,1,0", "Crimson", "LATER", "Spaced", true, true, true, true, false},
        {"Nowhere,none,X,0,1,1,1,0", nullptr, nullptr, "X", true, true, true, true, false},
        {"<random>,<none>,X,0,1,1,1,0", nullptr, nullptr, "X", true, true, true, true, false},
        // Seven fields leave the survivor flag; three leave a disabled type
        // allowed at no difficulty.
        {"Azure,<none>,Seven,0,1,1,1", "Azure", nullptr, "Seven", true, true, true, true, false},
        {"Azure,<none>,Three", "Azure", nullptr, "Three", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        Read(std::string("[Triggers]\nT=") + c.Value + "\n");
        TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
        ASSERT_NE(type, nullptr) << c.Value;
        EXPECT_STREQ(type->House != nullptr ? type->House->IniName : nullptr, c.House) << c.Value;
        EXPECT_STREQ(type->Next != nullptr ? type->Next->IniName : nullptr, c.Next) << c.Value;
        EXPECT_STREQ(type->Name, c.Name);
        EXPECT_EQ(type->IsEnabled, c.Enabled) << c.Value;
        EXPECT_EQ(type->Easy, c.Easy) << c.Value;
        EXPECT_EQ(type->Medium, c.Medium) << c.Value;
        EXPECT_EQ(type->Hard, c.Hard) << c.Value;
        EXPECT_EQ(type->PassesTagToSurvivor, c.Survivor) << c.Value;
        Clear_Triggers();
    }
}

TEST_F(TriggerLines, ShortLinesAndNoneKeysAreSkipped)
{
    // A long key whose first characters are "none" and blanks names none
    // either.
    Read("[Triggers]\nT=Azure,<none>\n<none>=Azure,<none>,N,0,1,1,1,0\n"
         "none                    X=Azure,<none>,N,0,1,1,1,0\n"
         "[Tags]\nG=2,Name\nnone=0,N,<none>\nnone                    X=0,N,<none>\n");
    ASSERT_EQ(TriggerTypes.Count(), 1);
    EXPECT_STREQ(TriggerTypes[0]->Name, "T") << "the short line leaves the type as made";
    EXPECT_TRUE(TriggerTypes[0]->IsEnabled);
    ASSERT_EQ(TagTypes.Count(), 1);
    EXPECT_EQ(TagTypes[0]->Persistence, 0);
    EXPECT_EQ(TriggerTypeClass::Find_Or_Make("NONE"), nullptr);
    EXPECT_EQ(TagTypeClass::Find_Or_Make("<None>"), nullptr);
}

// Lines list IDs between commas, and IDs keep INI_NAME_LENGTH characters:
// a key with a comma names no type, and a longer name the type of its
// first characters, however often it is named.
TEST_F(TriggerLines, IdsStayWhatALineCanName)
{
    Read("[Triggers]\nA,B=Azure,<none>,N,0,1,1,1,0\n[Tags]\nC,D=0,N,<none>\n");
    EXPECT_EQ(TriggerTypes.Count(), 0);
    EXPECT_EQ(TagTypes.Count(), 0);
    const char* const longer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_TAIL";
    TriggerTypeClass* const trigger = TriggerTypeClass::Find_Or_Make(longer);
    EXPECT_EQ(TriggerTypeClass::Find_Or_Make(longer), trigger);
    EXPECT_STREQ(trigger->IniName, "ABCDEFGHIJKLMNOPQRSTUVWX");
    TagTypeClass* const tag = TagTypeClass::Find_Or_Make(longer);
    EXPECT_EQ(TagTypeClass::Find_Or_Make(longer), tag);
    EXPECT_EQ(TriggerTypes.Count(), 1);
    EXPECT_EQ(TagTypes.Count(), 1);
    // A cut that ends in blanks names what the line reads back: the name
    // without them, or none.
    EXPECT_EQ(TriggerTypeClass::Find_Or_Make("ABCDEFGHIJKLMNOPQRSTUVWX"), trigger);
    EXPECT_EQ(TriggerTypeClass::Find_Or_Make("SHORT                   TAIL"), TriggerTypeClass::Find_Or_Make("SHORT"));
    EXPECT_EQ(TagTypeClass::Find_Or_Make("SHORT                   TAIL"), TagTypeClass::Find_Or_Make("SHORT"));
    EXPECT_EQ(TriggerTypeClass::Find_Or_Make("<none>                  TAIL"), nullptr);
    EXPECT_EQ(TagTypeClass::Find_Or_Make("none                    TAIL"), nullptr);
}

// A tag name cut to its length loses the blanks the cut leaves at its end,
// so that the written line reads back to the same name.
TEST_F(TriggerLines, TagNamesCutToTheirLengthEndInNoBlank)
{
    const std::string kept(AbstractTypeClass::NAME_LENGTH - 1, 'N');
    Read("[Tags]\nG=0," + kept + "\tTAIL,<none>\n");
    ASSERT_EQ(TagTypes.Count(), 1);
    EXPECT_EQ(std::string(TagTypes[0]->Name), kept);
}

TEST_F(TriggerLines, EventsAreReadReversedAndWrittenInListOrder)
{
    Read("[Triggers]\nT=Azure,<none>,T,0,1,1,1,0\n[Events]\nT=2,27,0,5,13,0,4\n");
    TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->Events, nullptr);
    EXPECT_EQ(type->Events->Event, 13);
    ASSERT_NE(type->Events->Next, nullptr);
    EXPECT_EQ(type->Events->Next->Event, 27);

    GameINIClass written;
    TriggerTypeClass::Write_Scenario_INI(written);
    EXPECT_EQ(Value(written, "Events", "T"), "2,13,0,4,27,0,5");
    EXPECT_EQ(Value(written, "Triggers", "T"), "Azure,<none>,T,0,1,1,1,0");
}

TEST_F(TriggerLines, EventCountsAreBoundedByTheFieldsAndTheLatchMask)
{
    std::string many = "33";
    for (int32_t i = 0; i < 33; ++i) {
        many += ",8,0," + std::to_string(i);
    }
    const struct {
        std::string Events;
        int32_t Read;
    } cases[] = {
        {"5,27,0,1", 1},
        {"3,27,0,1,28,0,2", 2},
        {"-1,27,0,1", 0},
        {"0,27,0,1", 0},
        {many, TriggerTypeClass::MAX_EVENTS},
    };
    for (const auto& c : cases) {
        Read("[Triggers]\nT=Azure,<none>,T,0,1,1,1,0\n[Events]\nT=" + c.Events + "\n");
        TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->Event_Count(), c.Read) << c.Events;
        Clear_Triggers();
    }
}

TEST_F(TriggerLines, TagFieldsAndTheirChain)
{
    Read("[Tags]\nG=2,Guard,FIRST\nV=0,Bare,<none>\n"
         "[Triggers]\nFIRST=Azure,SECOND,F,0,1,1,1,0\n");
    TagTypeClass* const guard = TagTypeClass::From_Name("Guard");
    ASSERT_NE(guard, nullptr);
    EXPECT_STREQ(guard->IniName, "G");
    EXPECT_EQ(guard->Persistence, TagTypeClass::PERSISTENT);
    ASSERT_NE(guard->FirstTriggerType, nullptr);
    ASSERT_NE(guard->FirstTriggerType->Next, nullptr) << "a trigger type named before its line is made";
    EXPECT_STREQ(guard->FirstTriggerType->Next->IniName, "SECOND");

    GameINIClass written;
    TagTypeClass::Write_Scenario_INI(written);
    EXPECT_EQ(Value(written, "Tags", "G"), "2,Guard,FIRST");
    EXPECT_EQ(Value(written, "Tags", "V"), "0,Bare,<none>");
}

TEST_F(TriggerLines, TagKeysAnnounceTheirHexadecimalValueOnce)
{
    Read("[Tags]\n0A1B2C3D=0,A,<none>\nGHIJ=0,B,<none>\n1f=0,C,<none>\n1Fz=0,D,<none>\n");
    ASSERT_EQ(TagTypes.Count(), 4);
    std::vector<std::pair<int32_t, AbstractClass*>> announced;
    for (int32_t i = 0; i < SwizzleManager.Registrations.Count(); ++i) {
        announced.push_back({SwizzleManager.Registrations[i].Key, SwizzleManager.Registrations[i].Object});
    }
    // No digits announce nothing; a key spelling a value met already is
    // not announced again.
    EXPECT_EQ(announced, (std::vector<std::pair<int32_t, AbstractClass*>>{{0x0A1B2C3D, TagTypes[0]},
                                                                          {0x1F, TagTypes[2]}}));
}

TEST_F(TriggerLines, WrittenSectionsReadBackTheSame)
{
    const std::string text = "[Triggers]\nA=Crimson,B,Alpha,1,1,0,1,1\nB=<none>,<none>,Beta,0,0,1,1,0\n"
                             "[Events]\nA=3,1,0,-1,27,0,4,51,0,9\nB=1,8,0,0\n"
                             "[Tags]\n00000010=1,Pair,A\n00000020=2,Lone,<none>\n";
    Read(text);
    GameINIClass first;
    TriggerTypeClass::Write_Scenario_INI(first);
    TagTypeClass::Write_Scenario_INI(first);
    Clear_Triggers();
    TriggerTypeClass::Read_Scenario_INI(first);
    TagTypeClass::Read_Scenario_INI(first);
    GameINIClass second;
    TriggerTypeClass::Write_Scenario_INI(second);
    TagTypeClass::Write_Scenario_INI(second);
    for (const char* section : {"Triggers", "Tags"}) {
        ASSERT_EQ(first.Entry_Count(section), second.Entry_Count(section)) << section;
        for (int32_t i = 0; i < first.Entry_Count(section); ++i) {
            const char* const key = first.Get_Entry(section, i);
            EXPECT_EQ(Value(first, section, key), Value(second, section, key)) << section << " " << key;
        }
    }
    // The events of A come back in the order they were written: one round
    // reverses them, the next restores them.
    EXPECT_EQ(Value(first, "Events", "A"), "3,51,0,9,27,0,4,1,0,-1");
    EXPECT_EQ(Value(second, "Events", "A"), "3,1,0,-1,27,0,4,51,0,9");
}

// Lines longer than any buffer a reader might hold (40 actions, the most
// events) read back whole: what is written reads back to the same lines.
TEST_F(TriggerLines, LongLinesReadBackWhole)
{
    std::string actions = "40";
    for (int32_t i = 0; i < 40; ++i) {
        actions += ",1,0," + std::to_string(1000000 + i) + ",0,0,0,0,A";
    }
    std::string events = std::to_string(TriggerTypeClass::MAX_EVENTS);
    for (int32_t i = 0; i < TriggerTypeClass::MAX_EVENTS; ++i) {
        events += ",27,0," + std::to_string(-2147483000 - i);
    }
    ASSERT_GT(actions.size(), 800u);
    ASSERT_GT(events.size(), 512u);
    Read("[Triggers]\nT=Azure,<none>,T,0,1,1,1,0\n[Events]\nT=" + events + "\n[Actions]\nT=" + actions + "\n");
    const TriggerTypeClass* const type = TriggerTypeClass::From_Name("T");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(TActions.Count(), 40);
    EXPECT_EQ(TEvents.Count(), TriggerTypeClass::MAX_EVENTS);
    ASSERT_NE(type->Events, nullptr);
    EXPECT_EQ(type->Events->Value, -2147483000 - (TriggerTypeClass::MAX_EVENTS - 1)) << "the line's last event";

    GameINIClass first;
    TriggerTypeClass::Write_Scenario_INI(first);
    EXPECT_EQ(Value(first, "Actions", "T"), actions);
    Clear_Triggers();
    TriggerTypeClass::Read_Scenario_INI(first);
    EXPECT_EQ(TActions.Count(), 40);
    GameINIClass second;
    TriggerTypeClass::Write_Scenario_INI(second);
    EXPECT_EQ(Value(second, "Actions", "T"), actions);
    // Events come back reversed by each round: two restore the line.
    EXPECT_EQ(Value(second, "Events", "T"), events);
}

TEST(TriggerRowsTest, StepsLeftToLaterWork)
{
    std::vector<std::string> missing;
    for (const TriggerRowOwner& row : Trigger_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
