// The computer player's base plan: its generator, the types it may take,
// its keys in a house section and its checksum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ai/base.h"
#include "ai/base_rows.h"
#include "ai/house.h"
#include "ai/house_fixture.h"
#include "ai/super.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "io/text/game_ini.h"
#include "net/session/session.h"
#include "rules/building_type.h"
#include "rules/prerequisite_group.h"
#include "rules/rules_types.h"
#include "rules/super_weapon_type.h"
#include "objects/units/building.h"
#include "scenario/scenario_ini_rows.h"
#include "world/test_world.h"

namespace {

// A hand-built computer house with a small technology tree: YARD and POWER need nothing, BARR and
// REF need the power group, WEAP needs REF and TECH needs WEAP. Tests bend single fields of these
// types or of the house, run the generator through Planned() and compare the resulting order by
// name.
class BasePlanTest : public HouseTest {
protected:
    BasePlanTest()
    {
        Azure = new HouseClass(Country("Azure", 0));
        Azure->TechLevel = 10;
        // At difficulty 2 the plan holds a single refinery, so the plain plans below stay free of
        // the extra ones.
        Azure->Difficulty = 2;
        Yard = Type("YARD");
        Power = Type("POWER");
        Barracks = Type("BARR", {PREREQ_POWER});
        Refinery = Type("REF", {PREREQ_POWER});
        // A prerequisite on one given type is its heap ID, so the type must exist first; this
        // fixes the order in which the tree is made.
        Weapons = Type("WEAP", {Refinery->Get_Heap_ID()});
        Tech = Type("TECH", {Weapons->Get_Heap_ID()});
        TestRules.BuildConst.Add(Yard);
        TestRules.BuildPower.Add(Power);
        TestRules.BuildBarracks.Add(Barracks);
        TestRules.BuildRefinery.Add(Refinery);
        TestRules.BuildWeapons.Add(Weapons);
        // Planning draws on the scenario's generator, so a fixed seed makes the expected orders
        // repeatable.
        Scen->RandomNumber = R250RandomClass(7);
        // The row table is a global that a test may alter; it is set to its defaults both here and
        // at teardown so that no change leaks into another test.
        BasePlanRows = BasePlanRowTable();
    }
    ~BasePlanTest() override
    {
        delete Azure;
        // Each deletion must also take the type out of the registry, as the loop ends only when
        // the count reaches 0. Going from the end keeps the remaining entries in place.
        while (BuildingTypeRegistry.Count() > 0) {
            delete BuildingTypeRegistry[BuildingTypeRegistry.Count() - 1];
        }
        while (SuperWeaponTypeHeap.Count() > 0) {
            delete SuperWeaponTypeHeap[SuperWeaponTypeHeap.Count() - 1];
        }
        BasePlanRows = BasePlanRowTable();
    }

    // A type every country owns, planned by the computer, at tech level 1.
    static BuildingTypeClass* Type(const char* name, std::vector<int32_t> prerequisites = {})
    {
        auto* type = new BuildingTypeClass(name);
        type->Owner = 0xFFFFFFFFu;
        type->TechLevel = 1;
        type->AIBuildThis = true;
        // An entry is either a building type's heap ID or one of the PREREQ_ group values, which a
        // member of the matching rules list can meet.
        for (const int32_t p : prerequisites) {
            type->Prerequisite.Add(p);
        }
        return type;
    }

    // The plan as type IDs, "-1" for a placeholder.
    std::vector<std::string> Plan() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < Azure->Base.Nodes.Count(); ++i) {
            const int32_t type = Azure->Base.Nodes[i].Type;
            names.push_back(type >= 0 ? std::string(BuildingTypeRegistry[type]->IniName) : std::to_string(type));
        }
        return names;
    }

    // Planning replaces the earlier nodes instead of adding to them, so a test may call this
    // repeatedly. The random generator runs on between calls unless the test seeds it again.
    std::vector<std::string> Planned()
    {
        Azure->AI_Base_Planning();
        return Plan();
    }

    HouseClass* Azure = nullptr;
    BuildingTypeClass* Yard = nullptr;
    BuildingTypeClass* Power = nullptr;
    BuildingTypeClass* Barracks = nullptr;
    BuildingTypeClass* Refinery = nullptr;
    BuildingTypeClass* Weapons = nullptr;
    BuildingTypeClass* Tech = nullptr;
};

using Names = std::vector<std::string>;

// BARR and REF need only the POWER of the start and come in the first pass; WEAP waits for REF and
// so for the second pass, TECH waits for WEAP and so for the third.
TEST_F(BasePlanTest, PassesTakeOnlyWhatTheEarlierPassesAllow)
{
    // The power plant of the start stays a candidate: a second one follows.
    // Barracks and weapons factory lead the candidates, and a type enables
    // another only in the next pass.
    EXPECT_EQ(Planned(), (Names{"YARD", "POWER", "BARR", "REF", "POWER", "WEAP", "TECH"}));
    // The generator settles only types and their order; every node leaves it with the default cell
    // and zeroed flag and counter.
    for (int32_t i = 0; i < Azure->Base.Nodes.Count(); ++i) {
        const BaseNodeClass& node = Azure->Base.Nodes[i];
        EXPECT_EQ(node.Where, Cell());
        EXPECT_EQ(node.Flag, 0);
        EXPECT_EQ(node.Counter, 0);
    }
    // A candidate whose prerequisite never comes is left out.
    Type("LOST", {Yard->Get_Heap_ID() + 100});
    EXPECT_EQ(Planned(), (Names{"YARD", "POWER", "BARR", "REF", "POWER", "WEAP", "TECH"}));
}

TEST_F(BasePlanTest, PlugIsPlannedOnceWhenAPassAddsNothingElse)
{
    // With these lists empty nothing is moved to the front, and the candidates come in the order
    // they were made: POWER, BARR, REF, WEAP, TECH.
    TestRules.BuildBarracks.Clear();
    TestRules.BuildWeapons.Clear();
    BuildingTypeClass* const plug = Type("gaPlug");
    // LOCK can follow only once the plug is planned. STUCK asks for a heap ID that no type has, so
    // a candidate is still waiting at the end, and the plug must not be added a second time for
    // its sake.
    Type("LOCK", {plug->Get_Heap_ID()});
    Type("STUCK", {Tech->Get_Heap_ID() + 100});
    // The technology centre comes in a pass of its own before the plug.
    EXPECT_EQ(Planned(), (Names{"YARD", "POWER", "POWER", "BARR", "REF", "WEAP", "TECH", "gaPlug", "LOCK"}));
}

TEST_F(BasePlanTest, StartPowerPlantStandsThoughNoCandidate)
{
    Power->AIBuildThis = false;
    // Without prerequisites these two do not depend on POWER, so the single POWER in the result
    // can come only from the start of the plan.
    Barracks->Prerequisite.Clear();
    Refinery->Prerequisite.Clear();
    EXPECT_EQ(Planned(), (Names{"YARD", "POWER", "BARR", "REF", "WEAP", "TECH"}));
    // A construction yard that is no candidate is not planned, and the
    // count of the passes, one below the candidates, leaves the last out.
    Yard->AIBuildThis = false;
    // Of the four candidates BARR, REF, WEAP and TECH, three are taken; TECH is missing although
    // its prerequisite WEAP is planned.
    EXPECT_EQ(Planned(), (Names{"POWER", "BARR", "REF", "WEAP"}));
}

TEST_F(BasePlanTest, ExtraRefineriesByDifficulty)
{
    // Many seeds are tried because the counts and the place of the first refinery must hold
    // whatever is drawn.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        for (const int32_t difficulty : {0, 1, 2}) {
            Scen->RandomNumber = R250RandomClass(seed);
            Azure->Difficulty = difficulty;
            const Names plan = Planned();
            const auto first = std::find(plan.begin(), plan.end(), "REF");
            ASSERT_NE(first, plan.end());
            EXPECT_EQ(std::count(plan.begin(), plan.end(), "REF"), 3 - difficulty) << seed;
            // Seven entries are the plan of the first test; difficulty 0 adds two refineries for
            // 9, difficulty 1 adds one for 8, difficulty 2 none.
            EXPECT_EQ(plan.size(), 7u + 2 - difficulty);
            // The others go after the first.
            EXPECT_EQ(first - plan.begin(), 3);
        }
    }
    // A refinery only last in the order gets no company.
    Azure->Difficulty = 0;
    // The dependency is turned round: REF now waits for WEAP, and with TECH off nothing follows
    // it. Even difficulty 0, which otherwise gives three refineries, then leaves one.
    Refinery->Prerequisite.Clear();
    Refinery->Prerequisite.Add(Weapons->Get_Heap_ID());
    Weapons->Prerequisite.Clear();
    Tech->AIBuildThis = false;
    EXPECT_EQ(Planned(), (Names{"YARD", "POWER", "BARR", "WEAP", "POWER", "REF"}));
}

TEST_F(BasePlanTest, DefencePlaceholdersNeverAmongTheFirstFour)
{
    // The lists are indexed by difficulty. With one entry each, only difficulty 0 has a count: 6
    // for the house's first side and 2 for side 1.
    TestRules.AlliedBaseDefenseCounts.Add(6);
    TestRules.SovietBaseDefenseCounts.Add(2);
    Azure->Difficulty = 0;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Scen->RandomNumber = R250RandomClass(seed);
        const Names plan = Planned();
        EXPECT_EQ(std::count(plan.begin(), plan.end(), "-1"), 6);
        // Placeholders land at drawn places, so the limit is checked over many seeds. Taking the
        // first four is valid as the plan has 15 entries here: nine buildings and six
        // placeholders.
        EXPECT_EQ(std::count(plan.begin(), plan.begin() + 4, "-1"), 0) << seed;
    }
    Azure->SideIndex = 1;
    const Names plan = Planned();
    EXPECT_EQ(std::count(plan.begin(), plan.end(), "-1"), 2);
    // No entry for the difficulty: no defences.
    Azure->Difficulty = 1;
    const Names none = Planned();
    EXPECT_EQ(std::count(none.begin(), none.end(), "-1"), 0);
}

TEST_F(BasePlanTest, ShortPlansGetNoPlaceholders)
{
    // Plans of up to three entries take what there is and no defence; a
    // fourth entry lets them in after it.
    TestRules.AlliedBaseDefenseCounts.Add(3);
    // Difficulty 0 would also ask for extra refineries, but each case switches REF off, so only
    // the placeholders can lengthen these plans.
    Azure->Difficulty = 0;
    struct Case {
        std::vector<BuildingTypeClass*> Off;
        Names Plan;
    };
    const std::vector<Case> cases = {
        {{Yard, Power, Barracks, Refinery, Weapons, Tech}, {}},
        {{Yard, Barracks, Refinery, Weapons, Tech}, {"POWER"}},
        {{Barracks, Refinery, Weapons, Tech}, {"YARD", "POWER", "POWER"}},
        {{Refinery, Weapons, Tech}, {"YARD", "POWER", "BARR", "POWER", "-1", "-1", "-1"}},
    };
    for (const Case& c : cases) {
        for (BuildingTypeClass* type : c.Off) {
            // An owner mask of 0 holds no country's bit, which makes the type unavailable to the
            // house. The loop after the check restores it, so the cases do not build on one
            // another.
            type->Owner = 0;
        }
        EXPECT_EQ(Planned(), c.Plan);
        for (BuildingTypeClass* type : c.Off) {
            type->Owner = 0xFFFFFFFFu;
        }
    }
}

TEST_F(BasePlanTest, EligibilityOfTypes)
{
    TypeList<BuildingTypeClass*> list;
    // Tech stands first and Weapons second, so the answer tells the outcome: Tech if it passes the
    // changed condition, Weapons if the search had to move on.
    list.Add(Tech);
    list.Add(Weapons);
    HouseTypeClass& azure = *Azure->Type;
    const int32_t own = azure.CountryIndex;
    struct Case {
        const char* Name;
        void (*Change)(BuildingTypeClass& type, int32_t own);
        BuildingTypeClass* Expected;  // null: Tech refused, Weapons taken
    };
    const Case cases[] = {
        {"owned", [](BuildingTypeClass&, int32_t) {}, Tech},
        {"not owned", [](BuildingTypeClass& t, int32_t own) { t.Owner = ~(1u << own); }, nullptr},
        {"required", [](BuildingTypeClass& t, int32_t own) { t.RequiredHouses = 1u << own; }, Tech},
        {"not required", [](BuildingTypeClass& t, int32_t own) { t.RequiredHouses = ~(1u << own); }, nullptr},
        {"forbidden", [](BuildingTypeClass& t, int32_t own) { t.ForbiddenHouses = 1u << own; }, nullptr},
        {"side", [](BuildingTypeClass& t, int32_t) { t.AIBasePlanningSide = 0; }, Tech},
        {"other side", [](BuildingTypeClass& t, int32_t) { t.AIBasePlanningSide = 1; }, nullptr},
    };
    for (const Case& c : cases) {
        c.Change(*Tech, own);
        EXPECT_EQ(Azure->First_Buildable_Type(list), c.Expected != nullptr ? c.Expected : Weapons) << c.Name;
        // All bits set is the neutral value of all three masks. For ForbiddenHouses too it means
        // no restriction, not that everyone is forbidden: the side case after the first reset
        // still expects Tech.
        Tech->Owner = 0xFFFFFFFFu;
        Tech->RequiredHouses = 0xFFFFFFFFu;
        Tech->ForbiddenHouses = 0xFFFFFFFFu;
        Tech->AIBasePlanningSide = -1;
    }
    // The owner bit is the parent country's.
    Country("Parent");
    std::snprintf(azure.ParentCountry, sizeof(azure.ParentCountry), "%s", "Parent");
    // Only the parent's bit is set, not that of the house's own country, so Tech can be found only
    // by way of the parent.
    Tech->Owner = 1u << HouseTypeClass::From_Name("Parent");
    EXPECT_EQ(Azure->First_Buildable_Type(list), Tech);
    EXPECT_EQ(Azure->First_Owned_Type(list), Tech);
    // A country numbered 32 or more has no bit and owns nothing.
    azure.ParentCountry[0] = '\0';
    // The masks have 32 bits, numbered 0 to 31, and shifting a 32-bit value by 40 is undefined in
    // C++; the bit must therefore come back as 0 without a shift.
    azure.CountryIndex = 40;
    EXPECT_EQ(Azure->Parent_Country_Bit(), 0u);
    EXPECT_EQ(Azure->First_Buildable_Type(list), nullptr);
    EXPECT_EQ(Azure->First_Owned_Type(list), nullptr);
    azure.CountryIndex = own;
}

TEST_F(BasePlanTest, ShellSwitchedSuperIsFoundByKind)
{
    // A house fills its list of supers when it is constructed, so it has to be made anew once the
    // two super weapon types exist.
    delete Azure;
    auto* plain = new SuperWeaponTypeClass("PLAIN");
    auto* shell = new SuperWeaponTypeClass("SHELL");
    plain->Type = static_cast<SuperWeaponKind>(0);
    shell->Type = static_cast<SuperWeaponKind>(1);
    shell->DisableableFromShell = true;
    Azure = new HouseClass(Countries[0]);
    // Only the second kind's super: the house's list no longer follows the
    // type numbers.
    ASSERT_EQ(Azure->Supers.Count(), 2);
    // The object is deleted before its entry is dropped. The shell super then sits at index 0
    // while its type is number 1, so using the type number as an index would miss it.
    delete Azure->Supers[0];
    Azure->Supers.Delete(0);
    Tech->SuperWeapon = shell->Get_Heap_ID();
    TypeList<BuildingTypeClass*> list;
    list.Add(Tech);
    Session.Options.SuperWeaponsAllowed = false;
    EXPECT_EQ(Azure->First_Buildable_Type(list), nullptr);
    Session.Options.SuperWeaponsAllowed = true;
    EXPECT_EQ(Azure->First_Buildable_Type(list), Tech);
    Session.Options.SuperWeaponsAllowed = false;
    // The plain super is not marked as switchable from the shell, so the option being off does not
    // bar the building that carries it.
    Tech->SuperWeapon = plain->Get_Heap_ID();
    EXPECT_EQ(Azure->First_Buildable_Type(list), Tech);
}

// Count says how many leading entries of the list are taken as present. With YARD, POWER, REF, a
// count of 1 shows only YARD and fails the power group, while 2 includes POWER and meets it. Every
// prerequisite must be met, and a count of 99 stops at the list's three entries.
TEST_F(BasePlanTest, PrerequisitesMetByTheFirstEntries)
{
    DynamicVectorClass<BuildingTypeClass*> list;
    list.Add(Yard);
    list.Add(Power);
    list.Add(Refinery);
    struct Case {
        std::vector<int32_t> Prerequisites;
        int32_t Count;
        bool Met;
    };
    const int32_t yard = Yard->Get_Heap_ID();
    const Case cases[] = {
        {{}, 0, true},
        {{yard}, 1, true},
        {{yard}, 0, false},
        {{PREREQ_POWER}, 1, false},
        {{PREREQ_POWER}, 2, true},
        {{PREREQ_POWER, PREREQ_PROC}, 2, false},
        {{PREREQ_POWER, PREREQ_PROC}, 3, true},
        {{PREREQ_POWER, PREREQ_PROC}, 99, true},
        {{PREREQ_RADAR}, 3, false},  // an empty group
        {{-7}, 3, false},
        {{Tech->Get_Heap_ID() + 50}, 3, false},
    };
    BuildingTypeClass* const probe = Type("PROBE");
    for (const Case& c : cases) {
        probe->Prerequisite.Clear();
        for (const int32_t p : c.Prerequisites) {
            probe->Prerequisite.Add(p);
        }
        EXPECT_EQ(Azure->Prerequisites_Met_By(probe, list, c.Count), c.Met)
            << (c.Prerequisites.empty() ? 0 : c.Prerequisites[0]) << " " << c.Count;
    }
    EXPECT_FALSE(Azure->Prerequisites_Met_By(nullptr, list, 3));
}

// Gives the key at a position in the section as "key=value", or an empty string past the last key,
// so a test can check both the order of keys and where they end.
std::string Entry(const GameINIClass& ini, const char* section, int32_t index)
{
    char value[128];
    const char* const key = ini.Get_Entry(section, index);
    if (key == nullptr) {
        return "";
    }
    ini.Get_String(section, key, "", value, sizeof(value));
    return std::string(key) + "=" + value;
}

TEST_F(BasePlanTest, HouseSectionKeysRoundTrip)
{
    BaseClass& base = Azure->Base;
    base.PercentBuilt = 40;
    BaseNodeClass node;
    node.Type = Yard->Get_Heap_ID();
    node.Where = Cell(3, 4);
    base.Nodes.Add(node);
    base.Nodes.Add(BaseNodeClass());
    node.Type = Power->Get_Heap_ID();
    // A negative coordinate checks that the sign survives writing and reading.
    node.Where = Cell(7, -2);
    base.Nodes.Add(node);
    GameINIClass ini;
    ScenarioINIRows.Write_Base(*Azure, ini);
    const char* const section = Azure->IniName;
    // Five keys are expected; the sixth lookup must come back empty, which shows that nothing more
    // was written.
    const Names written = {Entry(ini, section, 0), Entry(ini, section, 1), Entry(ini, section, 2),
                           Entry(ini, section, 3), Entry(ini, section, 4), Entry(ini, section, 5)};
    EXPECT_EQ(written, (Names{"PercentBuilt=40", "NodeCount=3", "000=YARD,3,4", "001=-1,0,0", "002=POWER,7,-2", ""}));

    // The nodes are copied before the reset because base refers to the house's own plan. The stray
    // node added after it must vanish on reading, or the count would be 4 instead of 3.
    const DynamicVectorClass<BaseNodeClass> nodes = base.Nodes;
    base = BaseClass();
    base.Nodes.Add(BaseNodeClass());
    ScenarioINIRows.Read_Base(*Azure, ini);
    ASSERT_EQ(base.Nodes.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(base.Nodes[i], nodes[i]) << i;
    }
    EXPECT_EQ(base.PercentBuilt, 40);
}

TEST_F(BasePlanTest, HandWrittenHouseSection)
{
    // Entries naming no type or a number below the placeholders are passed
    // over, as are missing ones; a count past the entries reads no further.
    GameINIClass ini;
    // Entry 000 matches YARD despite its lower case. NOSUCH, -9 and the nameless 007 are dropped
    // and 004 is missing, while -4 still counts as a placeholder. That leaves 000, 001, 005 and
    // 006, moved together as nodes 0 to 3.
    Load_Text(ini,
              "[Azure]\r\nPercentBuilt=25\r\nNodeCount=99999999\r\n000=yard,10,12\r\n001=-1,0,0\r\n"
              "002=NOSUCH,1,1\r\n003=-9,0,0\r\n005=-4,70000,-5\r\n006=POWER\r\n007=,1,2\r\n");
    Azure->Base.Read_INI(ini, "Azure");
    const BaseClass& base = Azure->Base;
    EXPECT_EQ(base.PercentBuilt, 25);
    ASSERT_EQ(base.Nodes.Count(), 4);
    EXPECT_EQ(base.Nodes[0].Type, Yard->Get_Heap_ID());
    EXPECT_EQ(base.Nodes[0].Where, Cell(10, 12));
    EXPECT_EQ(base.Nodes[1].Type, -1);
    EXPECT_EQ(base.Nodes[1].Where, Cell(0, 0));
    EXPECT_EQ(base.Nodes[2].Type, -4);
    // The column 70000 is held at 32767, the largest 16-bit value, instead of wrapping round to
    // 4464.
    EXPECT_EQ(base.Nodes[2].Where, Cell(32767, -5));
    EXPECT_EQ(base.Nodes[3].Type, Power->Get_Heap_ID());
    EXPECT_EQ(base.Nodes[3].Where, Cell(0, 0));
    // Without keys the plan is empty and the percentage stays.
    GameINIClass empty;
    Azure->Base.Read_INI(empty, "Azure");
    EXPECT_EQ(base.Nodes.Count(), 0);
    EXPECT_EQ(base.PercentBuilt, 25);
}

TEST_F(BasePlanTest, NextBuildableNodeAsksTheServices)
{
    // Types and placeholders alternate, so a search that skips placeholders gives other indices
    // than one that accepts them.
    for (const int32_t type : {Yard->Get_Heap_ID(), -1, Power->Get_Heap_ID(), -1}) {
        BaseNodeClass node;
        node.Type = type;
        Azure->Base.Nodes.Add(node);
    }
    const BaseClass& base = Azure->Base;
    // The search starts after the given index, so -1 or anything lower starts at node 0, and -1 as
    // the answer means that no node is left. By default a placeholder counts as buildable, hence
    // node 1 after node 0.
    EXPECT_EQ(base.Next_Buildable_Node(-1), 0);
    EXPECT_EQ(base.Next_Buildable_Node(0), 1);
    EXPECT_EQ(base.Next_Buildable_Node(3), -1);
    EXPECT_EQ(base.Next_Buildable_Node(-5), 0);
    // With this row placeholders no longer qualify: after node 0 the search passes node 1 and
    // finds POWER at 2, and after node 2 only a placeholder remains.
    BasePlanRows.Node_Worth_Building = [](const HouseClass&, const BaseNodeClass& node) { return node.Type >= 0; };
    EXPECT_EQ(base.Next_Buildable_Node(0), 2);
    EXPECT_EQ(base.Next_Buildable_Node(2), -1);
    // Nothing stands on an unplaced node.
    EXPECT_FALSE(base.Is_Node_Built(0));
    EXPECT_FALSE(base.Is_Node_Built(9));
    EXPECT_EQ(base.Node_Building(base.Nodes[0]), nullptr);
    EXPECT_EQ(Azure->Base.Node_Of(nullptr), nullptr);
}

TEST_F(BasePlanTest, ChecksumFeedsCountTypesAndCells)
{
    BaseClass base;
    BaseNodeClass node;
    node.Type = 5;
    node.Where = Cell(-3, 9);
    // Flag, counter, percentage and centre cell get values other than zero although the expected
    // feed below leaves them out; if one entered the checksum, the two values would differ.
    node.Flag = 1;
    node.Counter = 77;
    base.Nodes.Add(node);
    node.Type = -1;
    node.Where = Cell(300, 2);
    base.Nodes.Add(node);
    base.PercentBuilt = 12;
    base.CenterCell = Cell(4, 4);

    CRCAccumulator crc;
    base.Compute_CRC(crc);
    CRCAccumulator fed;
    // The order is the node count, then type, column and row for each node. The column -3 goes in
    // as its 16-bit pattern, 65533.
    fed.Add_Long(2);
    fed.Add_Long(5);
    fed.Add_Short(static_cast<uint16_t>(-3));
    fed.Add_Short(9);
    fed.Add_Long(-1);
    fed.Add_Short(300);
    fed.Add_Short(2);
    EXPECT_EQ(crc.Value(), fed.Value());
    // The fixed number also catches a change in the accumulator itself, which would alter both
    // sides of the comparison above alike.
    EXPECT_EQ(static_cast<uint32_t>(crc.Value()), 0xC0835F28u);
}

// The services judge the plan's nodes by default.
TEST(BasePlanRows, TheServicesJudgeTheNodes)
{
    BasePlanRows = BasePlanRowTable();
    EXPECT_TRUE(Base_Plan_Missing_Rows().empty());
}

TEST(BasePlanNodes, BuildingsStandOnTheirNodes)
{
    BasePlanRows = BasePlanRowTable();
    TestWorld world("tiny");
    HouseClass* const azure = world.House("Azure");
    BuildingTypeClass* const yard = world.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* const power = world.Type<BuildingTypeClass>("POWER");
    ASSERT_TRUE(azure && yard && power);
    // The pointer returned by Make owns the building and must outlive the checks; the cast below
    // only borrows it.
    const std::unique_ptr<TechnoClass> placed = world.Make(power, azure, 6, 6);
    auto* const building = static_cast<BuildingClass*>(placed.get());
    BaseClass& base = azure->Base;
    base.Nodes.Clear();
    BaseNodeClass node;
    node.Type = yard->Get_Heap_ID();
    node.Where = building->Top_Left_Cell();
    base.Nodes.Add(node);  // another type in its cell
    node.Type = power->Get_Heap_ID();
    base.Nodes.Add(node);  // its own
    node.Where = Cell();
    base.Nodes.Add(node);  // one more, unplaced

    EXPECT_EQ(base.Node_Building(base.Nodes[0]), nullptr);
    EXPECT_EQ(base.Node_Building(base.Nodes[1]), building);
    EXPECT_EQ(base.Node_Building(base.Nodes[2]), nullptr);
    // A node counts as built only if a building of its own type stands on its cell: node 0 has the
    // cell but the wrong type, node 2 the type but no cell.
    EXPECT_EQ((std::vector<bool>{base.Is_Node_Built(0), base.Is_Node_Built(1), base.Is_Node_Built(2)}),
              (std::vector<bool>{false, true, false}));
    EXPECT_EQ(base.Node_Of(building), &base.Nodes[1]);
    EXPECT_EQ(base.Next_Buildable_Node(-1), 0);
    // Node 1 is passed over because its building already stands, so the unplaced POWER node comes
    // next.
    EXPECT_EQ(base.Next_Buildable_Node(0), 2);
}

}  // namespace
