// Script lines, script types and their lists, running scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ai/ai_fixture.h"
#include "ai/ai_type_list.h"
#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "rules/type_registry.h"

namespace {

class Scripts_ : public testing::Test {
protected:
    void TearDown() override
    {
        // The loop ends only because deleting a script takes it out of Scripts. Scripts go before
        // the types, since each one points to its type; those made as locals in a test are already
        // gone by now.
        while (Scripts.Count() > 0) {
            delete Scripts[Scripts.Count() - 1];
        }
        Empty_Registry(ScriptTypes);
        Empty_Registry(TeamTypes);
        // Requests and registrations left by a test would otherwise still be there when the next
        // one saves or loads.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
    GameINIClass Ini;
};

using ScriptLines = Scripts_;
using ScriptTypes_ = Scripts_;
using RunningScripts = Scripts_;

TEST(ScriptLine, ParsesTwoIntegersAndFormatsThemBack)
{
    // Blanks before a number are skipped, but a blank before the comma is not: "0 ,7" stops after
    // the first integer and gives the empty line {-1, 0}.
    const struct {
        const char* Text;
        ScriptLineStruct Line;
    } cases[] = {
        {"5,20", {5, 20}},
        {"18,-3", {18, -3}},
        {" 0, 7", {0, 7}},
        {"0 ,7", {-1, 0}},
        // Anything short of two integers is no line.
        {"7", {-1, 0}},
        {"x,3", {-1, 0}},
        {"", {-1, 0}},
    };
    for (const auto& c : cases) {
        // Starting from {4, 4} shows that a failed parse overwrites the line and does not just
        // leave it alone.
        ScriptLineStruct line{4, 4};
        line.Parse(c.Text);
        EXPECT_EQ(line, c.Line) << c.Text;
    }
    ScriptLineStruct kept{3, 9};
    // Null is handled differently from empty text: the line keeps what it had.
    kept.Parse(nullptr);
    EXPECT_EQ(kept, (ScriptLineStruct{3, 9}));

    char text[ScriptLineStruct::TEXT_SIZE];
    // Eleven characters for the lowest 32-bit number, one for the comma and two for -1 make 14.
    // The lowest number is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ((ScriptLineStruct{-2147483647 - 1, -1}).Format(text), 14);
    EXPECT_STREQ(text, "-2147483648,-1");
    EXPECT_EQ(kept.Format(nullptr), 0);
}

TEST(NumberKey, WritesTheNumberInDecimal)
{
    // The lowest number is the hard case, because its positive counterpart does not fit in 32 bits
    // and simply negating it would overflow.
    for (const int32_t number : {0, 7, 49, 1234567, -1, -2147483647 - 1, 2147483647}) {
        EXPECT_EQ(std::string(ai_type_list::NumberKey(number).Text), std::to_string(number));
    }
}

TEST_F(ScriptTypes_, LinesAreReadByKeyNumberUpToFortyNine)
{
    Read_Text(Ini, "[S]\nName=Guard\n0=5,20\n2=0,1\n5=3,4\n7=\n50=6,6\n[Empty]\nName=Nothing\n");
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    ASSERT_TRUE(type->Read_INI(Ini));
    EXPECT_STREQ(type->Name, "Guard");
    ASSERT_EQ(type->LineCount, 3);
    EXPECT_EQ(type->Lines[0], (ScriptLineStruct{5, 20}));
    EXPECT_EQ(type->Lines[1], (ScriptLineStruct{0, 1}));
    EXPECT_EQ(type->Lines[2], (ScriptLineStruct{3, 4}));

    // A missing section keeps the lines.
    type->IniName[0] = 'T';
    EXPECT_FALSE(type->Read_INI(Ini));
    EXPECT_EQ(type->LineCount, 3);

    ScriptTypeClass* const empty = ScriptTypeClass::Find_Or_Make("Empty");
    ASSERT_TRUE(empty->Read_INI(Ini));
    EXPECT_EQ(empty->LineCount, 0);
    // A type without lines is valid to run: the script has no current line, cannot advance, and
    // answers with the default line.
    ScriptClass script(empty);
    EXPECT_FALSE(script.Has_Current_Line());
    EXPECT_FALSE(script.Next_Line());
    EXPECT_EQ(script.Get_Current_Line(), ScriptLineStruct());
}

TEST_F(ScriptTypes_, WritingLeavesOnlyTheLinesKeys)
{
    Read_Text(Ini, "[S]\nName=Old\n0=1,1\n3=9,9\n49=9,9\nJunk=1\n");
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    std::strcpy(type->Name, "Move");
    type->LineCount = 3;
    type->Lines[0] = {3, 0};
    type->Lines[1] = {5, 10};
    type->Lines[2] = {6, 1};
    // This line lies past LineCount, so it must not reach the file as key 3.
    type->Lines[3] = {7, 7};
    ASSERT_TRUE(type->Write_INI(Ini));
    // Name and three lines make 4 entries. The old keys 3, 49 and Junk are gone, so the section is
    // replaced and not merged; otherwise old lines would come back on the next read.
    EXPECT_EQ(Ini.Entry_Count("S"), 4);
    EXPECT_EQ(Value_Of(Ini, "S", "Name"), "Move");
    EXPECT_EQ(Value_Of(Ini, "S", "0"), "3,0");
    EXPECT_EQ(Value_Of(Ini, "S", "1"), "5,10");
    EXPECT_EQ(Value_Of(Ini, "S", "2"), "6,1");
    EXPECT_FALSE(Ini.Is_Present("S", "3"));
}

TEST_F(ScriptTypes_, ListsOfBothSourcesMakeTypesOnceAndMarkTheLastSource)
{
    GameINIClass ai;
    Read_Text(ai, "[ScriptTypes]\n0=A\n1=none\n2=<NONE>\n3=B\n4=\n[A]\nName=Alpha\n0=1,1\n[B]\nName=Beta\n0=2,2\n");
    // Entries that are empty or say none in either spelling make no type and leave no gap, so A
    // and B get heap IDs 0 and 1 though B is listed under 3.
    ScriptTypeClass::Read_Scenario_INI(ai, true);
    ASSERT_EQ(ScriptTypes.Count(), 2);
    EXPECT_EQ(ScriptTypes[0]->IsGlobal, 1);
    EXPECT_EQ(ScriptTypes[0]->HeapID, 0);
    EXPECT_EQ(ScriptTypes[1]->HeapID, 1);

    // The scenario lists A without a section and B with one, and a type of
    // its own.
    Read_Text(Ini, "[ScriptTypes]\n0=a\n1=B\n2=C\n[B]\nName=Beta2\n0=4,4\n1=5,5\n[C]\nName=Gamma\n");
    // Names match without regard to case, so "a" finds A and no second type is made. Being listed
    // is enough to mark a type as the scenario's, even for A, which has no section here.
    ScriptTypeClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(ScriptTypes.Count(), 3);
    ScriptTypeClass* const a = ScriptTypes[0];
    ScriptTypeClass* const b = ScriptTypes[1];
    EXPECT_EQ(a->IsGlobal, 0);
    EXPECT_EQ(a->LineCount, 1) << "no section: the AI lines stay";
    EXPECT_EQ(b->IsGlobal, 0);
    EXPECT_EQ(b->LineCount, 2);
    EXPECT_EQ(b->Lines[1], (ScriptLineStruct{5, 5}));

    // From_Name accepts either the section name or the full name, in any case. From_Full_Name does
    // not accept the section name, so "C", whose full name is Gamma, finds nothing.
    EXPECT_EQ(ScriptTypeClass::From_Name("beta2"), b);
    EXPECT_EQ(ScriptTypeClass::From_Name("c"), ScriptTypes[2]);
    EXPECT_EQ(ScriptTypeClass::From_Full_Name("C"), nullptr);
    EXPECT_EQ(ScriptTypeClass::From_Name(nullptr), nullptr);
    EXPECT_EQ(ScriptTypeClass::Find_Or_Make("None"), nullptr);
}

// A scenario written by the game lists and holds its own script types (and
// not the AI definitions'), so its team types find them when it is read
// back.
TEST_F(ScriptTypes_, TheScenarioWritesItsOwnTypesAndReadsThemBack)
{
    GameINIClass ai;
    Read_Text(ai, "[ScriptTypes]\n0=AI1\n[AI1]\nName=Global\n0=1,1\n");
    ScriptTypeClass::Read_Scenario_INI(ai, true);
    Read_Text(Ini, "[ScriptTypes]\n0=OLD\n1=S1\n2=S2\n[OLD]\nName=Gone\n[S1]\nName=One\n0=5,20\n"
                   "[S2]\nName=Two\n0=0,1\n1=0,5\n");
    ScriptTypeClass::Read_Scenario_INI(Ini, false);
    delete ScriptTypeClass::From_Name("OLD");

    // With false, only types not marked global are written. OLD was deleted after the read, so its
    // section and entry must go from the text as well, and the list is numbered anew: S1 and S2
    // move from keys 1 and 2 to 0 and 1.
    ScriptTypeClass::Write_Scenario_INI(Ini, false);
    EXPECT_EQ(Ini.Entry_Count("ScriptTypes"), 2);
    EXPECT_EQ(Value_Of(Ini, "ScriptTypes", "0"), "S1");
    EXPECT_EQ(Value_Of(Ini, "ScriptTypes", "1"), "S2");
    EXPECT_EQ(Ini.Find_Section("OLD"), nullptr);
    EXPECT_EQ(Ini.Find_Section("AI1"), nullptr);

    // The registry is emptied so that the types checked below can come only from the text just
    // written.
    Empty_Registry(ScriptTypes);
    ScriptTypeClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(ScriptTypes.Count(), 2);
    EXPECT_STREQ(ScriptTypes[1]->Name, "Two");
    ASSERT_EQ(ScriptTypes[1]->LineCount, 2);
    EXPECT_EQ(ScriptTypes[1]->Lines[1], (ScriptLineStruct{0, 5}));
}

TEST_F(ScriptTypes_, RemovingATeamTypeRenumbersTeamTypeArguments)
{
    TeamTypeClass* const teams[] = {new TeamTypeClass("T0"), new TeamTypeClass("T1"), new TeamTypeClass("T2")};
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    // The argument of an action 18 line is an index into TeamTypes, so it has to follow when an
    // earlier team type goes. The action 17 line carries the same number, to show that other
    // arguments are left alone.
    type->LineCount = 5;
    type->Lines[0] = {18, 0};
    type->Lines[1] = {18, 1};
    type->Lines[2] = {18, 2};
    type->Lines[3] = {17, 2};
    type->Lines[4] = {18, 7};
    type->Lines[5] = {18, 2};  // past LineCount

    type->Detach(nullptr, true);
    type->Detach(type, true);
    EXPECT_EQ(type->Lines[2].Argument, 2) << "no team type, nothing changes";

    // T1 is still listed at index 1, which is how Detach knows where to start: arguments from 1 up
    // drop by one, so 1, 2 and 7 become 0, 1 and 6, while 0 stays.
    type->Detach(teams[1], true);
    EXPECT_EQ(type->Lines[0].Argument, 0);
    EXPECT_EQ(type->Lines[1].Argument, 0);
    EXPECT_EQ(type->Lines[2].Argument, 1);
    EXPECT_EQ(type->Lines[3].Argument, 2) << "not a team-type action";
    EXPECT_EQ(type->Lines[4].Argument, 6);
    EXPECT_EQ(type->Lines[5].Argument, 2) << "past the script";

    // A team type that is no longer listed renumbers nothing.
    delete teams[1];
    // Deleting T1 has moved T2 down to index 1, so the argument, now 1, falls to 0. The index is
    // looked up at the time of the call and is not remembered.
    type->Detach(teams[2], true);
    EXPECT_EQ(type->Lines[2].Argument, 0) << "T2 is at 1 now";
    TeamTypeClass stray("X");
    // Taken out of the list while the object still exists, so Detach gets a valid team type that
    // has no index.
    TeamTypes.Delete(&stray);
    type->Lines[4].Argument = 5;
    type->Detach(&stray, true);
    EXPECT_EQ(type->Lines[4].Argument, 5);
}

TEST_F(RunningScripts, StepsJumpsAndLooksAheadWithinItsLines)
{
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    type->LineCount = 3;
    type->Lines[0] = {3, 0};
    type->Lines[1] = {5, 10};
    type->Lines[2] = {6, 1};
    ScriptClass script(type);
    ASSERT_EQ(Scripts.Count(), 1);
    EXPECT_EQ(script.CurrentLine, -1);

    const ScriptLineStruct none;
    // The steps run in order on one script, each from where the last one left it. Set_Line takes
    // any number and returns true, even for 60 and -5; the range is checked when a line is read,
    // and outside it the default line comes back. Running out returns false but still moves on,
    // from 2 to 3.
    const struct {
        const char* Step;
        bool (*Move)(ScriptClass&);
        bool Answer;
        int32_t Current;
        ScriptLineStruct Line, Next;
        bool Has;
    } steps[] = {
        {"fresh", [](ScriptClass&) { return true; }, true, -1, none, {3, 0}, false},
        {"next", [](ScriptClass& s) { return s.Next_Line(); }, true, 0, {3, 0}, {5, 10}, true},
        {"jump", [](ScriptClass& s) { return s.Set_Line(2); }, true, 2, {6, 1}, none, true},
        {"run out", [](ScriptClass& s) { return s.Next_Line(); }, false, 3, none, none, false},
        {"past the end", [](ScriptClass& s) { return s.Set_Line(60); }, true, 60, none, none, false},
        {"below the start", [](ScriptClass& s) { return s.Set_Line(-5); }, true, -5, none, none, false},
        {"reset", [](ScriptClass& s) { return s.Reset(); }, true, -1, none, {3, 0}, false},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.Move(script), step.Answer) << step.Step;
        EXPECT_EQ(script.CurrentLine, step.Current) << step.Step;
        EXPECT_EQ(script.Get_Current_Line(), step.Line) << step.Step;
        EXPECT_EQ(script.Get_Next_Line(), step.Next) << step.Step;
        EXPECT_EQ(script.Has_Current_Line(), step.Has) << step.Step;
    }
}

TEST_F(RunningScripts, RecordsLoadBackWithTheirTypeAndChecksums)
{
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    std::strcpy(type->Name, "Guard");
    type->IsGlobal = 1;
    type->LineCount = 2;
    type->Lines[0] = {5, 20};
    type->Lines[1] = {6, 0};
    // Past LineCount, yet expected back after loading: the record holds the whole array and not
    // just the lines in use.
    type->Lines[49] = {9, 9};
    ScriptClass* const script = new ScriptClass(type);
    script->Set_Line(1);

    SwizzleManager.Start_Save();
    const std::vector<uint8_t> type_bytes = Saved_Record(*type);
    const std::vector<uint8_t> script_bytes = Saved_Record(*script);
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();
    ScriptTypeClass* const type_copy = new ScriptTypeClass();
    ScriptClass* const script_copy = new ScriptClass();
    StreamRef type_in(type_bytes);
    StreamRef script_in(script_bytes);
    ASSERT_EQ(type_copy->Load(type_in), S_OK);
    ASSERT_EQ(script_copy->Load(script_in), S_OK);
    // The script's record can only refer to the type as it was saved. Resolve turns that reference
    // into a pointer to the loaded copy, so it has to run after both loads.
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(script_copy->Type, type_copy);
    EXPECT_EQ(script_copy->Get_Current_Line(), (ScriptLineStruct{6, 0}));
    EXPECT_STREQ(type_copy->IniName, "S");
    EXPECT_EQ(type_copy->IsGlobal, 1);
    EXPECT_EQ(type_copy->Lines[49], (ScriptLineStruct{9, 9}));
    EXPECT_EQ(Crc_Of(*type_copy), Crc_Of(*type));
    EXPECT_EQ(Crc_Of(*script_copy), Crc_Of(*script));

    // A cut record, or a line count past the lines, fails the load and
    // leaves nothing with the fix-up manager.
    StreamRef short_in(std::vector<uint8_t>(script_bytes.begin(), script_bytes.end() - 2));
    ScriptClass* const short_copy = new ScriptClass();
    EXPECT_NE(short_copy->Load(short_in), S_OK);
    EXPECT_EQ(short_copy->Type, nullptr);
    std::vector<uint8_t> long_count = type_bytes;
    // The record ends with MAX_LINES lines of 8 bytes each, and the 4-byte line count stands right
    // before them. A field added after the count would make this offset wrong.
    const size_t count_at = long_count.size() - ScriptTypeClass::MAX_LINES * 8 - 4;
    // The count was 2, so its higher bytes are zero and changing the low byte alone makes it 51.
    long_count[count_at] = 51;
    StreamRef long_in(long_count);
    ScriptTypeClass* const long_copy = new ScriptTypeClass();
    EXPECT_NE(long_copy->Load(long_in), S_OK);
    EXPECT_EQ(long_copy->LineCount, 0);
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    EXPECT_EQ(SwizzleManager.Registrations.Count(), 0);
}

TEST_F(RunningScripts, ChecksumsFoldTheCountsNotTheLines)
{
    ScriptTypeClass* const type = ScriptTypeClass::Find_Or_Make("S");
    std::strcpy(type->Name, "Guard");
    type->ID = 77;
    type->Dirty = true;
    type->LineCount = 2;
    ScriptClass script(type);
    script.ID = 78;
    script.Dirty = false;
    script.CurrentLine = 1;

    // The order of these calls is part of the checksum: the same values added in another order
    // give another result.
    CRCAccumulator type_crc;
    type_crc.Add_Long(77);
    type_crc.Add_Bool(true);
    type_crc.Add_String("S");
    type_crc.Add_String("Guard");
    type_crc.Add_String("");
    type_crc.Add_Long(2);
    EXPECT_EQ(Crc_Of(*type), type_crc.Value());
    CRCAccumulator script_crc;
    script_crc.Add_Long(78);
    script_crc.Add_Bool(false);
    script_crc.Add_Long(1);
    EXPECT_EQ(Crc_Of(script), script_crc.Value());
    // Changing a line leaves the checksum as it was, so two types that differ only in their lines
    // cannot be told apart by it.
    type->Lines[0] = {1, 2};
    EXPECT_EQ(Crc_Of(*type), type_crc.Value());

    // The checks above use the same accumulator on both sides and would pass even if its
    // arithmetic changed; these fixed numbers would not.
    EXPECT_EQ(Crc_Of(*type), -113775116);
    EXPECT_EQ(Crc_Of(script), 82880821);
}

}  // namespace
