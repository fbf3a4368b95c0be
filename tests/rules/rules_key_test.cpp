/*
 * Feeds short INI texts to the key, type, list and step readers of the rules and checks what they
 * store or make. Plain values go into a RulesClass and are read back as text. Type readers work on
 * Probe, whose registry is global: looking up a name may add a type to it, so the tests compare
 * its order and contents to tell finding from making. The last tests run the readers in sequence,
 * where an earlier mention of a type decides its index.
 */
#include "rules/rules_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/rules.h"
#include "rules/rules_steps.h"
#include "rules/rules_types.h"

namespace {

class RulesKeyTest : public CoreTest {
protected:
    // The registry outlives a test, so types left in it would show up in the next test's IDs() and
    // shift the indices. A destructor also runs when an ASSERT ends the body early.
    ~RulesKeyTest() override { Probe::Registry::Empty(); }

    // Names in registry order, which is the order the types were first made in.
    static std::vector<std::string> IDs()
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < Probe::Types.Count(); ++i) {
            ids.push_back(Probe::Types[i]->IniName);
        }
        return ids;
    }

    // Names in the list's own order. Unlike the registry, a list may hold the same type twice.
    static std::vector<std::string> IDs(const TypeList<Probe*>& list)
    {
        std::vector<std::string> ids;
        for (int32_t i = 0; i < list.Count(); ++i) {
            ids.push_back(list[i]->IniName);
        }
        return ids;
    }
};

struct KindCase {
    const char* Key;
    // An unrecognised word such as "x" leaves a switch at its constructor value: 1 for
    // RevealByHeight, 0 for AllowShroudedSubteranneanMoves.
    const char* Value;  // null: the key is absent
    // The field written back as text, not the INI text. A distance is stored in 256ths:
    // CameraRange=4.5 gives 4.5 x 256 = 1152.
    const char* Stored;
};

// Each from the constructor's values.
const KindCase KindCases[] = {
    {"AircraftFogReveal", "$1F", "31"},
    {"AircraftFogReveal", "1Fh", "31"},
    {"AircraftFogReveal", "-12", "-12"},
    {"AircraftFogReveal", nullptr, "6"},
    {"XeloriteHeal", "50%", "0.5"},
    {"XeloriteHeal", "0.25", "0.25"},
    {"MinLowPowerProductionSpeed", "75%", "0.75"},
    {"AllowShroudedSubteranneanMoves", "T", "1"},
    {"AllowShroudedSubteranneanMoves", "yes", "1"},
    {"RevealByHeight", "0", "0"},
    {"RevealByHeight", "No", "0"},
    {"RevealByHeight", "x", "1"},
    {"AllowShroudedSubteranneanMoves", "x", "0"},
    {"CameraRange", "4.5", "1152"},
    {"CameraRange", nullptr, "2304"},
    {"TeamDelays", "10,$20,-3", "10,32,-3"},
    {"TeamDelays", nullptr, ""},
};

TEST_F(RulesKeyTest, EachValueKindReadsItsForms)
{
    for (const KindCase& test : KindCases) {
        // A new object for each case, or an absent key would show the value of the case before it.
        RulesClass rules;
        GameINIClass ini;
        // The unrelated key keeps [General] present when the tested key is absent, so those cases
        // test a missing key and not a missing section.
        std::string text = "[General]\nUnrelated=1\n";
        if (test.Value != nullptr) {
            text += std::string(test.Key) + "=" + test.Value + "\n";
        }
        Load_Text(ini, text);
        EXPECT_TRUE(Read_Keys(rules, ini, "General", General_Keys()));
        EXPECT_EQ(Field_Text(rules, test.Key), test.Stored)
            << test.Key << "=" << (test.Value != nullptr ? test.Value : "(absent)");
    }
}

// All three reads go to one object. The list 7 replaces 4,5,6 as a whole, leaving no tail, and a
// section without the key changes nothing.
TEST_F(RulesKeyTest, AnIntegerListIsReplacedOrKept)
{
    RulesClass rules;
    GameINIClass first;
    Load_Text(first, "[General]\nTeamDelays=4,5,6\n");
    Read_Keys(rules, first, "General", General_Keys());
    GameINIClass shorter;
    Load_Text(shorter, "[General]\nTeamDelays=7\n");
    Read_Keys(rules, shorter, "General", General_Keys());
    EXPECT_EQ(Field_Text(rules, "TeamDelays"), "7");
    GameINIClass silent;
    Load_Text(silent, "[General]\nZoomInFactor=3\n");
    Read_Keys(rules, silent, "General", General_Keys());
    EXPECT_EQ(Field_Text(rules, "TeamDelays"), "7");
}

// The last argument is the value to fall back on. Passing a real type there tells "none", which
// gives null, from an empty or absent value, which gives the fallback.
TEST_F(RulesKeyTest, ATypeReferenceFindsMakesOrKeeps)
{
    GameINIClass ini;
    Load_Text(ini, "[S]\nPlain=Tank\nNone=none\nBracketed=<NONE>\nEmpty=\n");
    Probe* const kept = Probe::Find_Or_Make("Kept");
    Probe* const tank = Read_Type<Probe>(ini, "S", "Plain", kept);
    ASSERT_NE(tank, nullptr);
    EXPECT_STREQ(tank->IniName, "Tank");
    EXPECT_EQ(Read_Type<Probe>(ini, "S", "Plain", nullptr), tank);
    EXPECT_EQ(Read_Type<Probe>(ini, "S", "None", kept), nullptr);
    EXPECT_EQ(Read_Type<Probe>(ini, "S", "Bracketed", kept), nullptr);
    EXPECT_EQ(Read_Type<Probe>(ini, "S", "Empty", kept), kept);
    EXPECT_EQ(Read_Type<Probe>(ini, "S", "Absent", kept), kept);
    // Only Plain made a type; neither spelling of none was taken as a name.
    EXPECT_EQ(IDs(), (std::vector<std::string>{"Kept", "Tank"}));
}

// Blanks count as part of a name, so "A, B" makes a third type " B" beside "B". The empty piece in
// "A,,B" is skipped, and a repeated name stays repeated in the list.
TEST_F(RulesKeyTest, ATypeListSplitsAtEveryCommaWithoutTrimming)
{
    GameINIClass ini;
    Load_Text(ini, "[S]\nDouble=A,,B\nBlank=A, B\nTwice=B,A,B\nNone=none\nEmpty=\n");
    TypeList<Probe*> list;
    Read_Type_List(ini, "S", "Double", list);
    EXPECT_EQ(IDs(list), (std::vector<std::string>{"A", "B"}));
    Read_Type_List(ini, "S", "Blank", list);
    EXPECT_EQ(IDs(list), (std::vector<std::string>{"A", " B"}));
    Read_Type_List(ini, "S", "Twice", list);
    EXPECT_EQ(IDs(list), (std::vector<std::string>{"B", "A", "B"}));

    // "none" empties the list; an empty or absent value keeps it.
    Read_Type_List(ini, "S", "Empty", list);
    Read_Type_List(ini, "S", "Absent", list);
    EXPECT_EQ(list.Count(), 3);
    Read_Type_List(ini, "S", "None", list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(IDs(), (std::vector<std::string>{"A", "B", " B"}));
}

// The names a list section hands to its maker.
std::vector<std::string> Made;

// Notes the name as it arrives, so a test sees what the section reader passed on and not what the
// type kept of it.
AbstractTypeClass* Note_And_Make(const char* name)
{
    Made.push_back(name);
    return Probe::Find_Or_Make(name);
}

// Only the values matter, not the entry keys: X=a finds A, as names match without regard to case.
TEST_F(RulesKeyTest, AListSectionMakesItsTypesInOrderOnce)
{
    GameINIClass ini;
    Load_Text(ini,
              "[VehicleTypes]\n0=A\n1=B\n2=A\nX=a\n"
              "[Skips]\n0=none\n1=\n2=<none>\n3=C\n"
              "[Long]\n0=ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n"
              "[Nothing]\n");
    EXPECT_TRUE(Read_List_Section<Probe>(ini, "VehicleTypes"));
    EXPECT_EQ(IDs(), (std::vector<std::string>{"A", "B"}));

    EXPECT_TRUE(Read_List_Section<Probe>(ini, "Skips"));
    // A and B are still there from the section before; of the four entries only C adds a type.
    EXPECT_EQ(IDs(), (std::vector<std::string>{"A", "B", "C"}));

    Made.clear();
    EXPECT_TRUE(Read_List_Section(ini, "Long", Note_And_Make));
    // The name is cut from 36 characters to its first 31.
    EXPECT_EQ(Made, (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"}));

    // A section that is present but has no entries reads as false, just like an absent one.
    EXPECT_FALSE(Read_List_Section<Probe>(ini, "Nothing"));
    EXPECT_FALSE(Read_List_Section<Probe>(ini, "Absent"));
}

// PadUnit makes B first, at index 0. The list then finds B and does not move it, so A comes second
// although it is listed first.
TEST_F(RulesKeyTest, ATypeNamedBeforeItsListEntryKeepsItsIndex)
{
    GameINIClass ini;
    Load_Text(ini, "[General]\nPadUnit=B\n[VehicleTypes]\n0=A\n1=B\n");
    Read_Type<Probe>(ini, "General", "PadUnit", nullptr);
    Read_List_Section<Probe>(ini, "VehicleTypes");
    EXPECT_EQ(IDs(), (std::vector<std::string>{"B", "A"}));
}

// Gives a maker for one class and null for the others, which lets the steps run with some list
// sections unreadable.
TypeMaker Probe_Vehicles(RTTIType kind)
{
    return kind == RTTI_UNITTYPE ? &Make_Type<Probe> : nullptr;
}

TEST_F(RulesKeyTest, TheStepsReadAListSectionOnceItsClassHasAMaker)
{
    GameINIClass ini;
    Load_Text(ini, "[VehicleTypes]\n0=Tank\n1=Jeep\n[BuildingTypes]\n0=Yard\n[General]\nFlightLevel=900\n");
    RulesClass rules;
    // [BuildingTypes] has no maker here, so Yard is not made, yet the steps still go on to read
    // [General].
    Run_Rules_Steps(rules, ini, Probe_Vehicles);
    EXPECT_EQ(IDs(), (std::vector<std::string>{"Tank", "Jeep"}));
    EXPECT_EQ(rules.FlightLevel, 900);

    std::vector<int32_t> missing;
    for (const RulesStep* step : Missing_Rules_Steps(Probe_Vehicles)) {
        missing.push_back(step->Number);
    }
    EXPECT_EQ(std::count(missing.begin(), missing.end(), 10), 0);
    EXPECT_EQ(std::count(missing.begin(), missing.end(), 9), 1);
}

}  // namespace
