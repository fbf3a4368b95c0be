// The demo rules give a computer house of a demo4 skirmish a whole base to
// plan: its yard and power plant, barracks and weapons factory first, then
// its refineries, defences, walls and gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/base.h"
#include "ai/house.h"
#include "rules/building_type.h"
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
        // Normal difficulty: one refinery more, three defences to choose.
        const auto count = [&plan](const char* name) { return std::count(plan.begin(), plan.end(), name); };
        EXPECT_EQ(count("REFINERY"), 2) << text;
        EXPECT_EQ(count("-1"), 3) << text;
        for (const char* type : {"TURRET", "WALL", "GATE"}) {
            EXPECT_EQ(count(type), 1) << type << " in " << text;
        }
    }
    EXPECT_EQ(computers, 2);
}

}  // namespace
