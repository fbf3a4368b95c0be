// AI trigger types: the line read field by field and written back, the two
// sections, the checksum and the saved record, alone and through the save's
// registry walk.
#include "ai/ai_trigger_type.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "ai/ai_fixture.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "net/session/session.h"
#include "objects/core/core_objects.h"
#include "objects/core/save_game.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Both names are used for reading and for writing back: the first section holds one line per type,
// the second one yes or no per type ID.
constexpr const char* SECTION = "AITriggerTypes";
constexpr const char* ENABLE = "AITriggerTypesEnable";
// The condition field is written as 64 hex digits, two for each of its 32 bytes. A line that gives
// 16 digits comes back with these 48 zeros behind them, for the 24 bytes it left alone.
const std::string ZEROS_48(48, '0');

// An entry that is not there comes back as the empty string, through the default passed to
// Get_String, so a line that was never written fails a comparison with its expected text.
std::string Line_Of(GameINIClass& ini, const char* key, const char* section = SECTION)
{
    char text[512];
    ini.Get_String(section, key, "", text, sizeof(text));
    return text;
}

// Two countries; a rifleman, a tank, a plane and a yard, and "DUAL", which
// names both an infantry and a building type; two team types whose task
// forces need levels 4 and 6.
class AITriggerTypes_ : public CoreTest {
protected:
    void SetUp() override
    {
        // The order of making counts: Azure becomes country 0 and Crimson country 1, and the tests
        // below compare OwnerCountry with these numbers.
        new HouseTypeClass("Azure");
        new HouseTypeClass("Crimson");
        Rifle = new InfantryTypeClass("RIFLE");
        // Made as infantry here and as a building further down, so that the name tests can tell
        // which kind wins when both bear the same ID.
        Dual = new InfantryTypeClass("DUAL");
        Tank = new UnitTypeClass("TANK");
        Plane = new AircraftTypeClass("PLANE");
        Yard = new BuildingTypeClass("YARD");
        new BuildingTypeClass("DUAL");
        // These two levels are what the trigger types' own TechLevel is worked out from: TEAM1
        // needs 4 through the rifleman alone, TEAM2 needs 6 because its tank outranks its
        // rifleman.
        Rifle->TechLevel = 4;
        Tank->TechLevel = 6;
        TaskForceClass* const foot = new TaskForceClass("FOOT");
        foot->MemberCount = 1;
        foot->Members[0] = {3, Rifle};
        TaskForceClass* const armour = new TaskForceClass("ARMOUR");
        armour->MemberCount = 2;
        armour->Members[0] = {1, Rifle};
        armour->Members[1] = {2, Tank};
        Team1 = TeamTypeClass::Find_Or_Make("TEAM1");
        Team1->TaskForce = foot;
        Team2 = TeamTypeClass::Find_Or_Make("TEAM2");
        Team2->TaskForce = armour;
    }
    void TearDown() override
    {
        // Types that point at others go before those they point at: triggers before teams, teams
        // before task forces, task forces before their members. Emptying also keeps the IDs of one
        // test from being found by the next.
        Empty_Types(AITriggerTypes);
        Empty_Types(TeamTypes);
        Empty_Types(TaskForces);
        Empty_Types(InfantryTypeRegistry);
        Empty_Types(UnitTypeHeap);
        Empty_Types(AircraftTypeRegistry);
        Empty_Types(BuildingTypeRegistry);
        Empty_Types(HouseTypeRegistry);
        // The session is global, and the test of the two sections switches it to skirmish. Putting
        // it back here also covers a test that stops early on a failed ASSERT.
        Session.Type = GAME_NORMAL;
    }

    // The type of that ID after reading its one line.
    AITriggerTypeClass* Read_Line(const std::string& line, bool* read = nullptr)
    {
        Read_Text(Ini, "[AITriggerTypes]\nT=" + line + "\n");
        AITriggerTypeClass* const type = AITriggerTypeClass::Find_Or_Make("T");
        const bool result = type->Read_INI(Ini);
        if (read != nullptr) {
            *read = result;
        }
        return type;
    }

    InfantryTypeClass* Rifle = nullptr;
    InfantryTypeClass* Dual = nullptr;
    UnitTypeClass* Tank = nullptr;
    AircraftTypeClass* Plane = nullptr;
    BuildingTypeClass* Yard = nullptr;
    TeamTypeClass* Team1 = nullptr;
    TeamTypeClass* Team2 = nullptr;
    GameINIClass Ini;
};

TEST_F(AITriggerTypes_, ANewTypeHasItsDefaultsAndItsPlaceInTheList)
{
    AITriggerTypeClass* const first = AITriggerTypeClass::Find_Or_Make("Rush");
    AITriggerTypeClass* const second = AITriggerTypeClass::Find_Or_Make("Defend");
    // IDs are matched without regard to case, so this makes no second type; the count of 2 below
    // depends on it.
    EXPECT_EQ(AITriggerTypeClass::Find_Or_Make("RUSH"), first);
    // Both spellings of "none" stand for no type at all: nothing is made and the caller gets null,
    // which code that uses the result at once has to allow for.
    EXPECT_EQ(AITriggerTypeClass::Find_Or_Make("none"), nullptr);
    EXPECT_EQ(AITriggerTypeClass::Find_Or_Make("<None>"), nullptr);
    ASSERT_EQ(AITriggerTypes.Count(), 2);
    EXPECT_EQ(first->ConditionType, -1);
    EXPECT_EQ(first->OwnerCountry, -1);
    EXPECT_FALSE(first->IsEnabled);
    EXPECT_EQ(first->Weight, 1.0);
    EXPECT_EQ(first->MaxWeight, 1.0);
    EXPECT_TRUE(first->IsForEasy && first->IsForNormal && first->IsForDifficult);
    EXPECT_EQ(first->ConditionNumber(), 0);
    // Deleting a type takes it out of the list and closes the gap, so "Defend" moves from index 1
    // to index 0. An index kept across a deletion no longer means the same type.
    delete first;
    ASSERT_EQ(AITriggerTypes.Count(), 1);
    EXPECT_EQ(AITriggerTypes[0], second);
}

// A line written by hand, every field given, read field by field; fields 4
// and 12 are not read.
TEST_F(AITriggerTypes_, AHandWrittenLineReadsFieldByField)
{
    bool read = false;
    // Eighteen fields in all. The 99 is field 4 and the 7 is field 12, both given values that
    // would show up if they were read.
    AITriggerTypeClass* const t = Read_Line(
        "Tank rush,TEAM1,Crimson,99,0,TANK,05000000030000000000000000000000000000000000000000000000000000ff,"
        "40,10,60,1,7,2,1,team2,0,1,0",
        &read);
    ASSERT_TRUE(read);
    EXPECT_STREQ(t->Name, "Tank rush");
    EXPECT_EQ(t->TeamType1, Team1);
    EXPECT_EQ(t->OwnerKind, 1);
    EXPECT_EQ(t->OwnerCountry, 1);
    EXPECT_EQ(t->TechLevel, 6) << "the higher of the two task forces, not the 99 of the line";
    EXPECT_EQ(t->ConditionType, 0);
    EXPECT_EQ(t->ConditionObject, Tank);
    // The condition's first four bytes are the number and the next four the operator, each with
    // its low byte first: 05 00 00 00 gives 5 and 03 00 00 00 gives 3. The closing ff is byte 31,
    // the last one.
    EXPECT_EQ(t->ConditionNumber(), 5);
    EXPECT_EQ(t->ConditionOperator(), 3);
    EXPECT_EQ(t->ConditionData[31], 0xFF);
    EXPECT_EQ(t->Weight, 40.0);
    EXPECT_EQ(t->MinWeight, 10.0);
    EXPECT_EQ(t->MaxWeight, 60.0);
    EXPECT_TRUE(t->IsForSkirmish);
    EXPECT_EQ(t->Side, 2);
    EXPECT_TRUE(t->Reserved14);
    EXPECT_EQ(t->TeamType2, Team2);
    EXPECT_FALSE(t->IsForEasy);
    EXPECT_TRUE(t->IsForNormal);
    EXPECT_FALSE(t->IsForDifficult);
    EXPECT_FALSE(t->IsEnabled) << "the line does not say";

    ASSERT_TRUE(t->Write_INI(Ini));
    // Writing normalises the line: field 4 carries the derived level 6 in place of 99, field 12
    // becomes 0, the weights get six decimals, and "team2" comes out as the ID in its own
    // spelling.
    EXPECT_EQ(Line_Of(Ini, "T"),
              "Tank rush,TEAM1,Crimson,6,0,TANK,05000000030000000000000000000000000000000000000000000000000000ff,"
              "40.000000,10.000000,60.000000,1,0,2,1,TEAM2,0,1,0");
    EXPECT_EQ(Ini.Find_Section("T"), nullptr) << "no section of its own";
}

TEST_F(AITriggerTypes_, AShortLineKeepsTheDefaultsOfWhatItDoesNotGive)
{
    bool read = false;
    // Seven fields, up to and including the condition, are the least that counts as a full
    // reading. TEAM1 is the sole team here, so the level is 4.
    AITriggerTypeClass* t = Read_Line("Seven,TEAM1,<all>,0,-1,<none>,0300000001000000", &read);
    EXPECT_TRUE(read);
    EXPECT_EQ(t->Weight, 1.0);
    EXPECT_EQ(t->MinWeight, 1.0);
    EXPECT_EQ(t->MaxWeight, 1.0);
    EXPECT_TRUE(t->IsForEasy && t->IsForNormal && t->IsForDifficult);
    EXPECT_EQ(t->TeamType2, nullptr);
    EXPECT_EQ(t->TechLevel, 4);
    EXPECT_EQ(t->ConditionNumber(), 3);
    EXPECT_EQ(t->ConditionOperator(), 1);
    ASSERT_TRUE(t->Write_INI(Ini));
    EXPECT_EQ(Line_Of(Ini, "T"), "Seven,TEAM1,<all>,4,-1,<none>,0300000001000000" + ZEROS_48 +
                                     ",1.000000,1.000000,1.000000,0,0,0,0,<none>,1,1,1");
    // Without this the six-field line below would be read into the same type, and the level of 4
    // left from here would hide that none was worked out.
    delete t;

    // Six fields: what came is read, the rest is not, and the line fails.
    t = Read_Line("Six,TEAM2,<all>,0,4,TANK", &read);
    EXPECT_FALSE(read);
    EXPECT_STREQ(t->Name, "Six");
    EXPECT_EQ(t->TeamType1, Team2);
    EXPECT_EQ(t->ConditionObject, Tank);
    EXPECT_EQ(t->TechLevel, 0) << "not worked out";
    delete t;

    // Two ways of having no line: "T" is present with an empty value, "U" has no entry. Both make
    // Read_INI return false, though Find_Or_Make has already put the types in the list.
    Read_Text(Ini, "[AITriggerTypes]\nT=\n");
    EXPECT_FALSE(AITriggerTypeClass::Find_Or_Make("T")->Read_INI(Ini));
    EXPECT_FALSE(AITriggerTypeClass::Find_Or_Make("U")->Read_INI(Ini));
}

// Weights are whole numbers of 0 to 5000; a negative text no longer turns
// into some four thousand million.
TEST_F(AITriggerTypes_, WeightsAreCutToWholeNumbersWithinTheirRange)
{
    // A leading number is enough, so "30abc" is 30, while text without one is 0. The fraction is
    // dropped, not rounded: 50.9 becomes 50 and 0.99 becomes 0. Overflowing text goes to the
    // nearer end of the range, 1e400 to 5000 and -1e400 to 0, and "nan" to 0.
    const struct {
        const char* Text;
        double Weight;
    } cases[] = {
        {"50.9", 50}, {" +12.7", 12}, {"0.99", 0}, {"-3", 0}, {"-4294967295", 0}, {"5000", 5000},
        {"7000.5", 5000}, {"1e400", 5000}, {"-1e400", 0}, {"1e-400", 0}, {"x", 0}, {"nan", 0}, {"30abc", 30},
    };
    for (const auto& c : cases) {
        // The same text stands in all three weight fields, which shows that each is cut by the
        // same rule and that none is adjusted to fit the others.
        AITriggerTypeClass* const t =
            Read_Line(std::string("W,TEAM1,<all>,0,-1,<none>,00,") + c.Text + "," + c.Text + "," + c.Text);
        EXPECT_EQ(t->Weight, c.Weight) << c.Text;
        EXPECT_EQ(t->MinWeight, c.Weight) << c.Text;
        EXPECT_EQ(t->MaxWeight, c.Weight) << c.Text;
        delete t;
    }

    // Weights set or loaded beyond the range are written as a reading would
    // keep them, so that the line stays short.
    AITriggerTypeClass* const t = AITriggerTypeClass::Find_Or_Make("T");
    // Set directly, these values bypass the reader's limits. Printed in full with decimals, 1e300
    // alone would take over 300 characters.
    t->Weight = 1e300;
    t->MinWeight = -8;
    t->MaxWeight = 20.5;
    // A name filled to its full length makes the size check below work on a long line, not just on
    // one with tame weights.
    std::memset(t->Name, 'N', AbstractTypeClass::NAME_LENGTH);
    ASSERT_TRUE(t->Write_INI(Ini));
    const std::string line = Line_Of(Ini, "T");
    // The writer limits the range but keeps the fraction: 1e300 becomes 5000 and -8 becomes 0, yet
    // 20.5 stays 20.500000. The cut to whole numbers happens on reading.
    EXPECT_NE(line.find(",5000.000000,0.000000,20.500000,"), std::string::npos) << line;
    EXPECT_LT(line.size(), 300u);
}

TEST_F(AITriggerTypes_, ConditionDigitsFillTheBytesFromTheFirst)
{
    // Spaces are passed over even inside a pair, so "0 2" is the one byte 02. A lone last digit is
    // a byte by itself: "1b2" gives 1B and 02. The first character that is neither digit nor space
    // ends the field, so "01zz02" yields just 01.
    const struct {
        const char* Text;
        Bytes Data;  // the first bytes; the others stay 0xEE
    } cases[] = {
        {"0300000001000000", {3, 0, 0, 0, 1, 0, 0, 0}},
        {"03 00 00 00 0 2", {3, 0, 0, 0, 2}},
        {"A", {0x0A}},
        {"1b2", {0x1B, 0x02}},
        {"01zz02", {0x01}},
        {"zz", {}},
    };
    for (const auto& c : cases) {
        AITriggerTypeClass* const t = AITriggerTypeClass::Find_Or_Make("T");
        // The filling has to come between making the type and reading the line, which is why
        // Read_Line cannot be used here. With 0xEE in place, a byte the reader skipped differs
        // from one it set to zero.
        std::memset(t->ConditionData, 0xEE, sizeof(t->ConditionData));
        Read_Text(Ini, std::string("[AITriggerTypes]\nT=C,TEAM1,<all>,0,0,TANK,") + c.Text + "\n");
        ASSERT_TRUE(t->Read_INI(Ini)) << c.Text;
        for (size_t i = 0; i < sizeof(t->ConditionData); ++i) {
            EXPECT_EQ(t->ConditionData[i], i < c.Data.size() ? c.Data[i] : 0xEE) << c.Text << " byte " << i;
        }
        delete t;
    }

    // 64 bytes of digits fill the 32 bytes and no more.
    AITriggerTypeClass* const t = Read_Line("C,TEAM1,<all>,0,0,TANK," + std::string(64, 'f') + "0102");
    // The 64 digits set all 32 bytes to FF, so the first four read as a signed number give -1. The
    // trailing "0102" must not run past the array.
    EXPECT_EQ(t->ConditionNumber(), -1);
    t->Set_Condition_Number(0x04030201);
    t->Set_Condition_Operator(5);
    // Low byte first again: 0x04030201 is stored as 1, 2, 3, 4, and the operator 5 follows in
    // bytes 4 to 7 as 5, 0, 0, 0.
    EXPECT_EQ(Bytes(t->ConditionData, t->ConditionData + 8), (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(t->ConditionOperator(), 5);
}

TEST_F(AITriggerTypes_, NamesFindTheirOwnersTeamsAndObjects)
{
    // Kind 2 is all countries, 1 a named country and 0 none. The country expected with "<all>" and
    // "<NONE>" is the 7 set beforehand, since those words leave it untouched, whereas a name that
    // finds no country sets it to -1.
    const struct {
        const char* Owner;
        int32_t Kind;
        int32_t Country;
        const char* Written;
    } owners[] = {
        {"<all>", 2, 7, "<all>"},       {"<NONE>", 0, 7, "<none>"},       {"crimson", 1, 1, "Crimson"},
        {"Nowhere", 0, -1, "<none>"},   {"<random>", 0, -1, "<none>"},
    };
    for (const auto& o : owners) {
        AITriggerTypeClass* const t = AITriggerTypeClass::Find_Or_Make("T");
        // An index that belongs to neither country, so that an untouched field can be told from
        // one the reader has set to 0, 1 or -1.
        t->OwnerCountry = 7;
        Read_Text(Ini, std::string("[AITriggerTypes]\nT=O,TEAM1,") + o.Owner + ",0,0,TANK,00\n");
        ASSERT_TRUE(t->Read_INI(Ini));
        EXPECT_EQ(t->OwnerKind, o.Kind) << o.Owner;
        EXPECT_EQ(t->OwnerCountry, o.Country) << o.Owner;
        ASSERT_TRUE(t->Write_INI(Ini));
        // "O,TEAM1," is 8 characters long, so the owner field starts at index 8.
        EXPECT_EQ(Line_Of(Ini, "T").substr(8, std::strlen(o.Written)), o.Written) << o.Owner;
        delete t;
    }

    // Gives Team2 a Name that differs from its ID, so that the look-up by Name is tried too.
    std::strcpy(Team2->Name, "Armoured column");
    const struct {
        const char* Name;
        AbstractTypeClass* Team;
        AbstractTypeClass* Object;
    } names[] = {
        {"  team1 ", Team1, nullptr},
        {"<None>", nullptr, nullptr},
        {"Armoured column", Team2, nullptr},
        {"RIFLE", nullptr, Rifle},
        {" tank", nullptr, Tank},
        {"PLANE", nullptr, Plane},
        {"YARD", nullptr, Yard},
        {"DUAL", nullptr, Dual},
        {"TANKxxxxxxxxxxxxxxxxxxxTANK", nullptr, nullptr},
        {"NOSUCH", nullptr, nullptr},
    };
    for (const auto& n : names) {
        // One text serves as first team, condition object and second team. A team's name must
        // therefore find no object and an object's name no team, and both team fields must follow
        // the same rules.
        AITriggerTypeClass* const t = Read_Line(std::string("N,") + n.Name + ",<all>,0,0," + n.Name + ",00,1,1,1,0,0,0,0," +
                                                n.Name);
        EXPECT_EQ(t->TeamType1, n.Team) << n.Name;
        EXPECT_EQ(t->TeamType2, n.Team) << n.Name;
        // ConditionObject is brought to the base class that the table holds, because its entries
        // are infantry, unit, aircraft and building types alike.
        EXPECT_EQ(static_cast<AbstractTypeClass*>(t->ConditionObject), n.Object) << n.Name;
        delete t;
    }
    // Cut to 23 characters before the look-up.
    TeamTypeClass* const long_team = TeamTypeClass::Find_Or_Make("ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(Read_Line("L,ABCDEFGHIJKLMNOPQRSTUVWXYZ,<all>,0,0,TANK,00")->TeamType1, long_team);
}

// The section reader looks team types up once per reading: it answers as
// From_Name does, the first type whose ID or Name is the text.
TEST_F(AITriggerTypes_, TheSectionReaderFindsTeamTypesAsFromNameDoes)
{
    // Team1 now bears, but for case, the ID of Team2 as its Name. "TEAM2" thus fits both, and the
    // earlier type in the list has to win.
    std::strcpy(Team1->Name, "Team2");
    TeamTypeClass* const unnamed = TeamTypeClass::Find_Or_Make("TEAM3");
    // With an empty Name this type can be found by its ID alone.
    unnamed->Name[0] = '\0';
    const char* const names[] = {"TEAM2", "team1", "Team3", "NOSUCH"};
    std::string text = "[AITriggerTypes]\n";
    for (const char* const name : names) {
        // Each name is also the key of its line, so the trigger types are made in the order of the
        // array and index i below fits both. The spaces around the last field check that it is
        // trimmed.
        text += std::string(name) + "=N," + name + ",<all>,0,-1,<none>,00,1,1,1,0,0,0,0,  " + name + " \n";
    }
    Read_Text(Ini, text);
    AITriggerTypeClass::Read_Scenario_INI(Ini, false);
    ASSERT_EQ(AITriggerTypes.Count(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(AITriggerTypes[i]->TeamType1, TeamTypeClass::From_Name(names[i])) << names[i];
        EXPECT_EQ(AITriggerTypes[i]->TeamType2, AITriggerTypes[i]->TeamType1) << names[i];
    }
    EXPECT_EQ(AITriggerTypes[0]->TeamType1, Team1) << "an earlier Name comes before a later ID";
    EXPECT_EQ(AITriggerTypes[2]->TeamType1, unnamed);
}

// An empty field is skipped, so that those after it move up; the debug
// output names the line.
TEST_F(AITriggerTypes_, EmptyFieldsAreSkippedAndTheLineIsNamed)
{
    // Collects the debug output, so it has to exist before the line is read.
    MonoLines log;
    bool read = false;
    // With the empty field gone, the line is Gap, TEAM1, <all>, 0, TANK, 00, 20. The 0 lands in
    // the unread field 4, "TANK" in the kind, "00" in the object and "20" in the condition, and
    // nothing is left for the weight.
    AITriggerTypeClass* const t = Read_Line("Gap,TEAM1,<all>,,0,TANK,00,20", &read);
    EXPECT_TRUE(read) << "seven fields are left";
    EXPECT_EQ(t->ConditionType, 0) << "\"TANK\" is read as the kind";
    EXPECT_EQ(t->ConditionObject, nullptr) << "\"00\" names no object";
    EXPECT_EQ(t->ConditionNumber(), 0x20) << "\"20\" is read as the condition";
    EXPECT_EQ(t->Weight, 1.0);
    ASSERT_EQ(MonoLines::Lines().size(), 1u);
    EXPECT_NE(MonoLines::Lines()[0].find("AI trigger type T:"), std::string::npos) << MonoLines::Lines()[0];

    // Drops the message of the faulty line; otherwise the check on the complete line would still
    // find it.
    MonoLines::Lines().clear();
    Read_Line("Full,TEAM1,<all>,0,0,TANK,00");
    EXPECT_TRUE(MonoLines::Lines().empty());
}

// The AI definitions (flag 1), then the scenario (flag 0) with its
// switches; then the scenario written back.
TEST_F(AITriggerTypes_, TheSectionsReadBothSourcesAndTheScenarioSwitchesThem)
{
    for (const GameType game : {GAME_NORMAL, GAME_SKIRMISH}) {
        SCOPED_TRACE(game);
        Session.Type = game;
        Read_Text(Ini, "[AITriggerTypes]\nG1=Global one,TEAM1,<all>,0,-1,<none>,00\n"
                       "G2=Global two,TEAM2,<all>,0,-1,<none>,00\nnone=x,TEAM1,<all>,0,-1,<none>,00\n");
        AITriggerTypeClass::Read_Scenario_INI(Ini, true);
        // Three lines but two types: the key "none" makes nothing, so the reader has to get past a
        // null from Find_Or_Make.
        ASSERT_EQ(AITriggerTypes.Count(), 2);
        // Types from the AI definitions are switched on by being read, without any entry in the
        // enabling section.
        EXPECT_TRUE(AITriggerTypes[0]->IsEnabled && AITriggerTypes[1]->IsEnabled);
        EXPECT_EQ(AITriggerTypes[0]->IsGlobal, 1);

        // "g2" finds the existing G2, which keeps its place at index 1 and takes the new contents,
        // while S1 is added behind it at index 2.
        Read_Text(Ini, "[AITriggerTypes]\nS1=Own,TEAM2,<all>,0,-1,<none>,00,30\n"
                       "g2=Taken over,TEAM1,<all>,0,-1,<none>,00\n"
                       "[AITriggerTypesEnable]\nG1=no\nS1=yes\ng2=maybe\nNOSUCH=yes\n");
        AITriggerTypeClass::Read_Scenario_INI(Ini, false);
        ASSERT_EQ(AITriggerTypes.Count(), 3) << "the switches make nothing";
        AITriggerTypeClass* const g1 = AITriggerTypes[0];
        AITriggerTypeClass* const g2 = AITriggerTypes[1];
        AITriggerTypeClass* const s1 = AITriggerTypes[2];
        EXPECT_EQ(g1->IsGlobal, 1);
        EXPECT_EQ(g2->IsGlobal, 0) << "read last from the scenario";
        EXPECT_STREQ(g2->Name, "Taken over");
        EXPECT_EQ(s1->Weight, 30.0);
        const bool single = game == GAME_NORMAL;
        // In skirmish the switch leaves g1 as the definitions set it; the "no" takes effect under
        // GAME_NORMAL.
        EXPECT_EQ(g1->IsEnabled, !single) << "\"no\" holds in single player only";
        EXPECT_EQ(g2->IsEnabled, !single) << "an unreadable value is false";
        EXPECT_TRUE(s1->IsEnabled);

        // Only the scenario's own lines, but every type switched.
        Ini.Put_String(SECTION, "OLD", "stale");
        Ini.Put_String(ENABLE, "OLD", "yes");
        AITriggerTypeClass::Write_Scenario_INI(Ini, false);
        EXPECT_EQ(Ini.Entry_Count(SECTION), 2);
        // Entries follow the order of the type list: G2 at index 1 comes before S1 at index 2, and
        // G1 is left out because it is still global.
        EXPECT_EQ(std::string(Ini.Get_Entry(SECTION, 0)), "G2");
        EXPECT_EQ(std::string(Ini.Get_Entry(SECTION, 1)), "S1");
        // The line of S1 gave a weight of 30 and no limits. Both limits stay at their default of
        // 1.0, even though the weight then lies above the maximum.
        EXPECT_EQ(Line_Of(Ini, "S1"), "Own,TEAM2,<all>,6,-1,<none>," + ZEROS_48 + std::string(16, '0') +
                                          ",30.000000,1.000000,1.000000,0,0,0,0,<none>,1,1,1");
        EXPECT_EQ(Ini.Entry_Count(ENABLE), 3);
        const std::string flag = single ? "no" : "yes";
        EXPECT_EQ(Line_Of(Ini, "G1", ENABLE), flag);
        EXPECT_EQ(Line_Of(Ini, "g2", ENABLE), flag);
        EXPECT_EQ(Line_Of(Ini, "S1", ENABLE), "yes");

        // The definitions' writer leaves the switches alone.
        AITriggerTypeClass::Write_Scenario_INI(Ini, true);
        // Reading G2 from the scenario moved it out of the definitions, so G1 is the one type left
        // to write here.
        EXPECT_EQ(Ini.Entry_Count(SECTION), 1);
        EXPECT_EQ(std::string(Ini.Get_Entry(SECTION, 0)), "G1");
        EXPECT_EQ(Ini.Entry_Count(ENABLE), 3);
        // The second turn of the loop counts from an empty list; with S1 left over, its first
        // count would be 3.
        Empty_Types(AITriggerTypes);
    }
}

TEST_F(AITriggerTypes_, WrittenLinesReadBackToTheSameLines)
{
    // Three depths of line: A gives all 18 fields, B stops after the weights and C after the
    // condition.
    Read_Text(Ini, "[AITriggerTypes]\nA=Alpha,TEAM1,Azure,0,1,RIFLE,0200000004000000,25.5,5,5000,1,0,1,0,TEAM2,1,0,1\n"
                   "B=Beta,<none>,<none>,3,7,YARD,ff,0,0,0\nC=Gamma,TEAM2,<all>,0,2,<none>,1\n");
    AITriggerTypeClass::Read_Scenario_INI(Ini, false);
    GameINIClass first;
    // The first writing already differs from the source text, for instance 25.5 has become 25 and
    // A's level 0 has become 6. The comparison is therefore between two written forms, which must
    // no longer change.
    AITriggerTypeClass::Write_Scenario_INI(first, false);
    // Forces the second reading to build the types from the written text alone, with no values
    // left over from the first.
    Empty_Types(AITriggerTypes);
    AITriggerTypeClass::Read_Scenario_INI(first, false);
    ASSERT_EQ(AITriggerTypes.Count(), 3);
    GameINIClass second;
    AITriggerTypeClass::Write_Scenario_INI(second, false);
    for (const char* const id : {"A", "B", "C"}) {
        EXPECT_EQ(Line_Of(second, id), Line_Of(first, id)) << id;
        EXPECT_EQ(Line_Of(second, id, ENABLE), Line_Of(first, id, ENABLE)) << id;
    }
    // Two missing lines would also compare equal, so the start of one is held against a literal.
    // Its level is 6, the higher of TEAM1's 4 and TEAM2's 6.
    EXPECT_EQ(Line_Of(first, "A").substr(0, 40), "Alpha,TEAM1,Azure,6,1,RIFLE,020000000400");
}

// The checksum by hand: the type part, then the fields in their order; the
// condition's operands only for the kinds that compare.
TEST_F(AITriggerTypes_, TheChecksumTakesTheFieldsInItsOrder)
{
    AITriggerTypeClass* const t = AITriggerTypeClass::Find_Or_Make("T");
    // The checksum starts with the type part, which includes this number, so it is fixed here to
    // be repeated in the sum by hand.
    t->ID = 77;
    t->Dirty = false;
    std::strcpy(t->Name, "Check");
    t->IsGlobal = 1;
    t->OwnerKind = 1;
    t->OwnerCountry = 1;
    t->TechLevel = 6;
    t->Side = 2;
    t->Weight = 40;
    t->MinWeight = 10;
    t->MaxWeight = 60;
    t->IsForSkirmish = true;
    t->IsForNormal = false;
    t->Reserved14 = true;
    t->Set_Condition_Number(5);
    t->Set_Condition_Operator(3);
    for (const int32_t kind : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
        t->ConditionType = kind;
        CRCAccumulator crc;
        crc.Add_Long(77);
        crc.Add_Bool(false);
        crc.Add_String("T");
        crc.Add_String("Check");
        crc.Add_String("");
        // In order: condition kind, IsGlobal, OwnerKind, OwnerCountry and TechLevel.
        for (const int32_t value : {kind, 1, 1, 1, 6}) {
            crc.Add_Long(value);
        }
        // For the other kinds the number 5 and the operator 3 are still set in the type but must
        // not enter the sum.
        if (kind == 0 || kind == 1 || kind == 4 || kind == 7) {
            crc.Add_Long(5);
            crc.Add_Long(3);
        }
        crc.Add_Double(40);
        crc.Add_Double(10);
        crc.Add_Double(60);
        // Skirmish, easy, normal and difficult; normal is the one cleared above. Nothing is added
        // for IsEnabled, the teams, the condition object or the outcome counts, so equal checksums
        // say nothing about those.
        for (const bool flag : {true, true, false, true}) {
            crc.Add_Bool(flag);
        }
        crc.Add_Long(2);
        crc.Add_Bool(true);
        EXPECT_EQ(Crc_Of(*t), crc.Value()) << kind;
    }
}

// Appends the low byte first, whatever the byte order of the machine: 0x04030201 becomes 1, 2, 3,
// 4.
void Put32(Bytes& bytes, uint32_t value)
{
    for (int32_t i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void Put64(Bytes& bytes, uint64_t value)
{
    // The low half goes first, which together with Put32 gives eight bytes from lowest to highest.
    Put32(bytes, static_cast<uint32_t>(value));
    Put32(bytes, static_cast<uint32_t>(value >> 32));
}

// Fills a type with values that mostly differ from the defaults, so that a field lost on saving or
// loading shows up. The pointers are stored as passed and a team may be null. The new type belongs
// to the global list, not to the caller.
AITriggerTypeClass* Rich_Type(TechnoTypeClass* object, TeamTypeClass* team1, TeamTypeClass* team2)
{
    AITriggerTypeClass* const t = AITriggerTypeClass::Find_Or_Make("RICH");
    std::strcpy(t->Name, "Rich");
    t->ConditionType = 1;
    t->IsGlobal = 1;
    t->OwnerKind = 2;
    t->IsEnabled = true;
    t->OwnerCountry = -1;
    t->Side = 1;
    t->TechLevel = 6;
    t->Weight = 37.5;
    t->MinWeight = 2;
    t->MaxWeight = 90;
    t->IsForSkirmish = true;
    t->IsForEasy = false;
    t->ConditionObject = object;
    t->TeamType1 = team1;
    t->TeamType2 = team2;
    t->Set_Condition_Number(-2);
    t->Set_Condition_Operator(4);
    t->ConditionData[31] = 0x5A;
    t->SuccessCount = 3;
    t->OutcomeCount = 8;
    return t;
}

// The record after the type part, byte by byte from its layout.
TEST_F(AITriggerTypes_, TheRecordKeepsEveryFieldAndLoadsBack)
{
    AITriggerTypeClass* const t = Rich_Type(Tank, Team1, nullptr);
    const Bytes bytes = Saved_Record(*t);
    Bytes tail;
    // Condition kind, IsGlobal and OwnerKind, four bytes each; the single byte after them is
    // IsEnabled, followed by OwnerCountry, Side and TechLevel.
    for (const uint32_t value : {1u, 1u, 2u}) {
        Put32(tail, value);
    }
    tail.push_back(1);
    for (const int32_t value : {-1, 1, 6}) {
        Put32(tail, static_cast<uint32_t>(value));
    }
    for (const double weight : {37.5, 2.0, 90.0}) {
        Put64(tail, std::bit_cast<uint64_t>(weight));
    }
    // One byte per flag: skirmish, normal and difficult are set, while IsForEasy and Reserved14
    // are clear.
    for (const uint8_t flag : {1, 0, 0, 1, 1}) {
        tail.push_back(flag);
    }
    // Pointers are saved as keys that the swizzle manager turns back into addresses after loading;
    // a null pointer, here the second team, is saved as 0.
    Put32(tail, static_cast<uint32_t>(SwizzleManager.Save_Key(Tank)));
    Put32(tail, static_cast<uint32_t>(SwizzleManager.Save_Key(Team1)));
    Put32(tail, 0);
    // The 32 condition bytes: -2 as a 32-bit number, the operator 4, then 23 zeros and the 0x5A
    // set in byte 31, which is 4 + 4 + 23 + 1.
    Put32(tail, 0xFFFFFFFEu);
    Put32(tail, 4);
    tail.insert(tail.end(), 23, 0);
    tail.push_back(0x5A);
    Put32(tail, 3);
    Put32(tail, 8);
    ASSERT_GT(bytes.size(), tail.size());
    // The record is compared from its end, because the type part in front of it is not spelled out
    // here.
    EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);

    AITriggerTypeClass* const copy = new AITriggerTypeClass();
    StreamRef in(bytes);
    ASSERT_EQ(copy->Load(in), S_OK);
    // Loading only queues requests for the pointers. Each object has to be announced under its
    // saved key before Resolve can fill them in, so the pointers are not checked until after that
    // call.
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Tank), static_cast<AbstractClass*>(Tank));
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Team1), static_cast<AbstractClass*>(Team1));
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(copy->ConditionObject, Tank);
    EXPECT_EQ(copy->TeamType1, Team1);
    EXPECT_EQ(copy->TeamType2, nullptr);
    EXPECT_EQ(copy->SuccessCount, 3);
    EXPECT_EQ(copy->OutcomeCount, 8);
    EXPECT_TRUE(copy->IsEnabled);
    // The condition bytes, pointers, counts and IsEnabled are compared one by one because the
    // checksum below does not cover them in full.
    EXPECT_EQ(std::memcmp(copy->ConditionData, t->ConditionData, sizeof(t->ConditionData)), 0);
    EXPECT_EQ(Crc_Of(*copy), Crc_Of(*t));

    // Cut short: the queued pointers go and nothing is held.
    const Bytes cut(bytes.begin(), bytes.end() - 20);
    StreamRef cut_in(cut);
    AITriggerTypeClass* const broken = new AITriggerTypeClass();
    EXPECT_NE(broken->Load(cut_in), S_OK);
    EXPECT_EQ(broken->ConditionObject, nullptr);
    EXPECT_EQ(broken->TeamType1, nullptr);
    // A request left in the queue would let a later Resolve write into a type whose loading has
    // failed.
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
}

// Registry 23 of the save: written and read through the class factory, in
// order, with the weights and outcome counts of the game so far.
TEST_F(AITriggerTypes_, TheSavesRegistryWalkCarriesThemWithTheirWeightsAndCounts)
{
    // The destructor revokes the factories even when a failed ASSERT leaves the test early, so
    // they do not stay registered for the tests that follow.
    struct Factories {
        Factories() { Register_Class_Factories(); }
        ~Factories() { Revoke_Class_Factories(); }
    } factories;
    AITriggerTypeClass* const rich = Rich_Type(Rifle, Team2, Team1);
    AITriggerTypeClass* const plain = AITriggerTypeClass::Find_Or_Make("PLAIN");
    plain->Weight = 4;
    plain->OutcomeCount = 1;
    // Both checksums are taken before the list is emptied, since the two types are gone after that
    // and their pointers must not be used again.
    const int32_t rich_crc = Crc_Of(*rich);
    const int32_t plain_crc = Crc_Of(*plain);
    // Registries are numbered from 1 and the array from 0, so number 23 sits at index 22; the
    // check below catches a shift in the table.
    const SavedRegistry& registry = Saved_Registries()[22];
    ASSERT_EQ(registry.Number, 23);
    StreamRef out;
    ASSERT_EQ(Save_Vector(out, registry), S_OK);
    // Rifle and the teams are not emptied, so after loading the same objects can be announced
    // under the keys they were saved with.
    const int32_t keys[] = {SwizzleManager.Save_Key(Rifle), SwizzleManager.Save_Key(Team1),
                            SwizzleManager.Save_Key(Team2)};
    Empty_Types(AITriggerTypes);

    StreamRef in(out->Bytes());
    ASSERT_EQ(Load_Vector(in, registry), S_OK);
    SwizzleManager.Here_I_Am(keys[0], static_cast<AbstractClass*>(Rifle));
    SwizzleManager.Here_I_Am(keys[1], static_cast<AbstractClass*>(Team1));
    SwizzleManager.Here_I_Am(keys[2], static_cast<AbstractClass*>(Team2));
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    ASSERT_EQ(AITriggerTypes.Count(), 2);
    const AITriggerTypeClass& loaded = *AITriggerTypes[0];
    EXPECT_STREQ(loaded.IniName, "RICH");
    // A look-up that missed the loaded ID would make a new type, and the result would not be the
    // one at index 1.
    EXPECT_EQ(AITriggerTypeClass::Find_Or_Make("PLAIN"), AITriggerTypes[1]) << "found under its saved ID";
    EXPECT_EQ(loaded.Weight, 37.5);
    EXPECT_EQ(loaded.SuccessCount, 3);
    EXPECT_EQ(loaded.OutcomeCount, 8);
    EXPECT_EQ(loaded.TeamType1, Team2);
    EXPECT_EQ(loaded.TeamType2, Team1);
    EXPECT_EQ(static_cast<AbstractTypeClass*>(loaded.ConditionObject), Rifle);
    EXPECT_EQ(Crc_Of(loaded), rich_crc);
    // The outcome count needs its own check, as the checksum below would be the same without it.
    EXPECT_EQ(AITriggerTypes[1]->OutcomeCount, 1);
    EXPECT_EQ(Crc_Of(*AITriggerTypes[1]), plain_crc);
}

}  // namespace
