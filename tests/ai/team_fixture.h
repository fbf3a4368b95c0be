#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/script.h"
#include "ai/script_type.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "objects/core/rtti.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// A plain 20 x 20 world on the tiny rules with Azure (the player) and
// Crimson, a task force of two tanks, a script that holds, and a team type
// of priority 5 over both. Teams, foot objects and vehicles made through
// the fixture go before the world: teams first (their members let go),
// then the objects, taken off the map.
class TeamFixture : public testing::Test {
protected:
    static std::string Plain_Text()
    {
        std::string text = "world teams\nrules tiny\nplayer Azure\n"
                           "house Azure country=Azure credits=0 control=player\n"
                           "house Crimson country=Crimson credits=0 control=computer\npicture\n";
        for (int32_t row = 0; row < 20; ++row) {
            text += std::string(20, '.') + "\n";
        }
        return text;
    }

    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Apc && Harv && Rifle && Azure && Crimson);
        Force = new TaskForceClass("TEAMFORCE");
        Force->Members[0] = {2, Tank};
        Force->MemberCount = 1;
        Hold = new ScriptTypeClass("TEAMSCRIPT");
        Hold->Lines[0] = {2, 0};
        Hold->LineCount = 1;
        Type = New_Type("TEAMTYPE", 5);
        // Vehicles take their locomotors from the class factories.
        Register_Class_Factories();
    }
    void TearDown() override
    {
        Clear();
        Revoke_Class_Factories();
    }

    // What the test made goes; the world and the types stay.
    void Clear()
    {
        for (TeamClass* team : Made) {
            team->Release_All();
            delete team;
        }
        Made.clear();
        for (auto& foot : Feet) {
            if (!foot->InLimbo) {
                foot->Remove_From_Map();
            }
        }
        Feet.clear();
        for (UnitClass* unit : Vehicles) {
            if (!unit->InLimbo) {
                unit->Remove_From_Map();
            }
            delete unit;
        }
        Vehicles.clear();
    }

    TeamTypeClass* New_Type(const char* id, int32_t priority)
    {
        TeamTypeClass* const type = new TeamTypeClass(id);
        type->TaskForce = Force;
        type->Script = Hold;
        type->Priority = priority;
        return type;
    }
    TeamClass* Make_Team(TeamTypeClass* type, HouseClass* house)
    {
        Made.push_back(new TeamClass(type, house));
        return Made.back();
    }
    // A foot object of the tests placed at the centre of picture cell
    // (col, row); with col -1 it stays off the map.
    TestFoot& Foot(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row, RTTIType kind = RTTI_UNIT)
    {
        Feet.push_back(std::make_unique<TestFoot>(type, house, kind));
        TestFoot& foot = *Feet.back();
        foot.Init();
        if (col >= 0) {
            EXPECT_TRUE(World.Place(foot, col, row));
        }
        return foot;
    }
    // A real vehicle off the map (in limbo) at the coordinate.
    UnitClass& Vehicle_At(UnitTypeClass* type, HouseClass* house, const Coordinate& coord, int32_t group = -1)
    {
        Vehicles.push_back(new UnitClass(type, house));
        UnitClass& unit = *Vehicles.back();
        unit.Coord = coord;
        unit.Group = group;
        return unit;
    }
    // The centre of the map cell, at the ground.
    static Coordinate Centre(const Cell& cell) { return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0); }

    TestWorld World = TestWorld::From_Text(Plain_Text());
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    UnitTypeClass* Apc = World.Type<UnitTypeClass>("APC");
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    TaskForceClass* Force = nullptr;
    ScriptTypeClass* Hold = nullptr;
    TeamTypeClass* Type = nullptr;
    std::vector<TeamClass*> Made;
    std::vector<std::unique_ptr<TestFoot>> Feet;
    std::vector<UnitClass*> Vehicles;
};
