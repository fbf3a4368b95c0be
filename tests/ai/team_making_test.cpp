#include <gtest/gtest.h>
#include <cstdio>
#include "ai/house.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "ai/ai_trigger_type.h"
#include "app/globals.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "world/test_world.h"

TEST(Probe, Skirmish)
{
    TestWorld world = TestWorld::Start_Skirmish("demo2", 2);
    ASSERT_TRUE(world.Loaded());
    UnitTypeClass* tank = world.Type<UnitTypeClass>("TANK");
    auto dump = [&] {
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            HouseClass* h = Houses[i];
            std::printf("house %s human=%d enemy=%d ait=%d diff=%d side=%d tech=%d timer=%d buildings=%d teams=%d cantank=%d\n", h->IniName, h->Is_Human_Control(), h->Enemy,
                        h->AITriggersActive, h->Difficulty, h->SideIndex, h->TechLevel, h->TeamDelayTimer.Remaining(), h->BuildingsActive.Total(), h->Team_Count(nullptr),
                        tank->Who_Can_Build_Me(true, false, true, h) != nullptr);
        }
        for (int32_t i = 0; i < Buildings.Count(); ++i) std::printf(" b %s %s\n", Buildings[i]->Type->IniName, Buildings[i]->Owner->IniName);
        std::printf("teams %d ait %d\n", Teams.Count(), AITriggerTypes.Count());
        for (int32_t i = 0; i < Teams.Count(); ++i) std::printf(" t %s %s members=%d\n", Teams[i]->Type->IniName, Teams[i]->House->IniName, Teams[i]->MemberCount);
    };
    dump();
    HouseClass* computer = Houses[1];
    Cell home;
    for (int32_t i = 0; i < Units.Count(); ++i) if (Units[i]->Owner == computer) home = Units[i]->Get_Cell();
    for (const char* id : {"YARD", "POWER", "FACTORY", "BARRACKS", "POWER"}) {
        BuildingTypeClass* b = world.Type<BuildingTypeClass>(id);
        bool placed = false;
        for (int32_t r = 4; r < 20 && !placed; ++r)
            for (int32_t dx = -r; dx <= r && !placed; dx += 2)
                for (int32_t dy = -r; dy <= r && !placed; dy += 2)
                    placed = b->Create_And_Place(Cell(home.X + dx, home.Y + dy), computer);
        std::printf("placed %s %d\n", id, placed);
    }
    computer->Adjust_Anger(1, Houses[0]);
    computer->TeamDelayTimer.Start(1);
    dump();
    world.Frame(1500);
    dump();
    world.Frame(2500);
    dump();
}
