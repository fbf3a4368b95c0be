// The demo rules give a computer house of a demo4 skirmish a whole base to
// plan: its yard and power plant, barracks and weapons factory first, then
// its refineries, defences, walls and gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ai/base.h"
#include "content/content_gen.h"
#include "io/temp_folder.h"
#include "ai/house.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

std::vector<std::string> Plan_Of(const HouseClass& house)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < house.Base.Nodes.Count(); ++i) {
        const int32_t type = house.Base.Nodes[i].Type;
        names.push_back(type >= 0 && type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[type]->IniName
                                                                          : std::to_string(type));
    }
    return names;
}

TEST(DemoComputerBase, EachComputerHouseOfDemo4PlansTheBaseTypesFirstThenDefences)
{
    TestWorld world = TestWorld::Start_Skirmish("demo4", 3);
    ASSERT_TRUE(world.Loaded());
    int32_t computers = 0;
    for (int32_t h = 0; h < Houses.Count(); ++h) {
        HouseClass& house = *Houses[h];
        if (house.IsHuman || !house.AITriggersActive) {
            continue;
        }
        ++computers;
        house.AI_Base_Planning();
        const std::vector<std::string> plan = Plan_Of(house);
        std::string text;
        for (const std::string& name : plan) {
            text += name + " ";
        }
        ASSERT_GE(plan.size(), 4u) << text;
        EXPECT_EQ(std::vector<std::string>(plan.begin(), plan.begin() + 4),
                  (std::vector<std::string>{"YARD", "POWER", "BARRACKS", "FACTORY"}))
            << text;
        // Normal difficulty: one refinery more, one defence to choose.
        const auto count = [&plan](const char* name) { return std::count(plan.begin(), plan.end(), name); };
        EXPECT_EQ(count("REFINERY"), 2) << text;
        EXPECT_EQ(count("-1"), 1) << text;
        for (const char* type : {"TURRET", "WALL", "GATE"}) {
            EXPECT_EQ(count(type), 1) << type << " in " << text;
        }
    }
    EXPECT_EQ(computers, 2);
}

// Whatever the draws put where, a house's plan holds its refinery among
// the first six nodes, so that it earns before its money runs out.
TEST(DemoComputerBase, EveryPlanHoldsARefineryEarlyOnEverySeed)
{
    TestWorld world = TestWorld::Start_Skirmish("demo4", 4);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        Scen->RandomNumber = R250RandomClass(seed);
        for (int32_t h = 0; h < Houses.Count(); ++h) {
            HouseClass& house = *Houses[h];
            if (house.IsHuman || !house.AITriggersActive) {
                continue;
            }
            house.AI_Base_Planning();
            const std::vector<std::string> plan = Plan_Of(house);
            std::string text;
            for (const std::string& name : plan) {
                text += name + " ";
            }
            const auto six = plan.begin() + std::min<ptrdiff_t>(6, ptrdiff_t(plan.size()));
            EXPECT_NE(std::find(plan.begin(), six, "REFINERY"), six) << "seed " << seed << ": " << text;
        }
    }
}

// The demo rules with one more building type: "GAPLUG", a copy of the power
// plant the computer may build, which its planner takes only once a pass
// finds nothing else to add.
std::string With_Plug(std::string rules)
{
    rules.erase(std::remove(rules.begin(), rules.end(), '\r'), rules.end());
    const size_t list = rules.find("[BuildingTypes]\n");
    const size_t list_end = rules.find("\n[", list + 1);
    const size_t power = rules.find("\n[POWER]\n");
    if (list == std::string::npos || list_end == std::string::npos || power == std::string::npos) {
        return {};
    }
    const size_t power_end = rules.find("\n[", power + 1);
    std::string plug = "\n[GAPLUG]" + rules.substr(power + 8, power_end - power - 8);
    const size_t build = plug.find("\nAIBuildThis=");
    plug.replace(build, plug.find('\n', build + 1) - build, "\nAIBuildThis=yes");
    std::string text = rules;
    text.insert(text.size(), plug + "\n");
    text.insert(list_end, "\n99=GAPLUG");
    return text;
}

TEST(DemoComputerBase, APlugTypeOfATestVariantIsPlannedOnceAfterEverythingElse)
{
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(content::Generate_Profile_To_Folder("demo", folder.Path.string(), &error)) << error;
    std::string rules;
    {
        std::ifstream in(folder / "RULES.INI", std::ios::binary);
        rules.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const std::string variant = With_Plug(rules);
    ASSERT_FALSE(variant.empty());
    std::ofstream(folder / "RULES.INI", std::ios::binary | std::ios::trunc) << variant;

    TestWorld world = TestWorld::From_Folder("demo4", folder.Path.string());
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_NE(world.Type<BuildingTypeClass>("GAPLUG"), nullptr);
    HouseClass* const house = Houses.Count() > 0 ? Houses[0] : nullptr;
    ASSERT_NE(house, nullptr);
    house->AI_Base_Planning();
    const std::vector<std::string> plan = Plan_Of(*house);
    std::string text;
    for (const std::string& name : plan) {
        text += name + " ";
    }
    const auto plug = std::find(plan.begin(), plan.end(), "GAPLUG");
    ASSERT_NE(plug, plan.end()) << text;
    EXPECT_EQ(std::count(plan.begin(), plan.end(), "GAPLUG"), 1) << text;
    // Only the extra refineries and the defence placeholders, drawn into
    // the plan afterwards, may follow it.
    for (auto after = plug + 1; after != plan.end(); ++after) {
        EXPECT_TRUE(*after == "REFINERY" || *after == "-1") << *after << " after the plug in " << text;
    }
    EXPECT_NE(std::find(plan.begin(), plug, "GATE"), plug) << text;
}

}  // namespace
