// The harvester's gathering step and its harvest mission's states.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

// Puts one harvester on or near a single resource cell of a small map and checks what a loading
// step takes and how the harvest mission moves from state to state. The fixture gives the player's
// house a refinery by count alone and fixes the hold at 10 units, so the loads in the tables can
// be read against that number. Tests write load, status or destination straight into the unit,
// call one method, then read back the load, the cell's overlay stage and the queued mission.
constexpr int32_t FIELD_COL = 6, FIELD_ROW = 6;

class UnitHarvestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Harv && Refinery && Azure);
        Register_Class_Factories();
        World.Set_Player(Azure);
        Harv->Storage = 10;
        Harv->Dock.Clear();
        Harv->Dock.Add(Refinery);
        // Only the ownership count is raised; no building is placed. HarvestStates lowers the same
        // count to make the harvester believe its house has no refinery.
        Azure->BuildingsOwned.Increment(BuildingTypeRegistry.Index_Of(Refinery));
        ASSERT_TRUE(Field().Place_Xelorite(0, 3));
        ASSERT_EQ(Field().LandType, LAND_XELORITE);
    }
    void TearDown() override
    {
        Harv->Storage = Storage;
        Harv->Weeder = false;
        Harv->Dock.Clear();
        GameActive = false;
        Revoke_Class_Factories();
    }

    CellClass& Field() const { return World.Cell(FIELD_COL, FIELD_ROW); }
    // The unit starts with the harvest mission already set. The caller owns it, so a unit made
    // inside a block is gone before the next block puts another on the same cell.
    std::unique_ptr<UnitClass> Harvester(int32_t col = FIELD_COL, int32_t row = FIELD_ROW)
    {
        auto unit = World.Make_Unit(Harv, Azure, col, row);
        unit->Set_Mission(MISSION_HARVEST);
        return unit;
    }

    // World must stay the first member: members are initialized in declaration order, and the
    // pointers below are looked up in it.
    TestWorld World{"tiny"};
    UnitTypeClass* Harv = World.Type<UnitTypeClass>("HARV");
    BuildingTypeClass* Refinery = World.Type<BuildingTypeClass>("REFINERY");
    HouseClass* Azure = World.House("Azure");
    // Read while the fixture is built, before SetUp writes 10 over it, so that TearDown can
    // restore the type's own capacity.
    const int32_t Storage = Harv->Storage;
};

TEST_F(UnitHarvestTest, LoadStepTakesAWholeUnitWhileThereIsRoom)
{
    struct Case {
        const char* Name;
        float Load;
        int32_t Storage;
        bool OffField, Driving;
        bool Loads;
        float After;
    } cases[] = {
        {"empty on the field", 0.0f, 10, false, false, true, 1.0f},
        {"one unit of room left", 9.0f, 10, false, false, true, 10.0f},
        {"full", 10.0f, 10, false, false, false, 10.0f},
        {"no storage counts as full", 0.0f, 0, false, false, false, 0.0f},
        {"off the field", 0.0f, 10, true, false, false, 0.0f},
        {"still driving", 0.0f, 10, false, true, true, 0.0f},
    };
    for (const auto& c : cases) {
        Harv->Storage = c.Storage;
        auto unit = Harvester(c.OffField ? FIELD_COL + 3 : FIELD_COL, FIELD_ROW);
        unit->ResourceLoad.Amounts[0] = c.Load;
        if (c.Driving) {
            unit->Destination = &Field();
        }
        // Read again for every case, because the cases share one field: the first two each take a
        // stage from it.
        const int32_t stage_before = Field().OverlayData;
        EXPECT_EQ(unit->Load_Step(), c.Loads) << c.Name;
        EXPECT_FLOAT_EQ(unit->ResourceLoad.Get_Amount(0), c.After) << c.Name;
        // Derived from the table: 9.0 to 10.0 means a unit was taken and the cell must lose
        // exactly one stage. The driving case returns true yet takes nothing, so neither its load
        // nor the field may change.
        const bool took = c.After > c.Load;
        EXPECT_EQ(Field().OverlayData, took ? stage_before - 1 : stage_before) << c.Name;
        if (took) {
            EXPECT_EQ(unit->StageRate, Rules->HarvesterLoadRate) << c.Name;
        } else if (!c.Driving) {
            EXPECT_EQ(unit->StageRate, 0) << c.Name;
        }
        unit->Destination = nullptr;
    }
}

TEST_F(UnitHarvestTest, WeederLoadsFullVeinsAndEmptiesTheCell)
{
    Harv->Weeder = true;
    CellClass& veins = World.Cell(FIELD_COL + 2, FIELD_ROW);
    veins.OverlayTypeIndex = 126;
    veins.OverlayData = 48;
    auto unit = Harvester(FIELD_COL + 2, FIELD_ROW);
    veins.LandType = LAND_WEEDS;
    ASSERT_TRUE(unit->Load_Step());
    EXPECT_FLOAT_EQ(unit->ResourceLoad.Get_Amount(0), 1.0f);
    // A weeder's loading step runs at three times the ordinary rate.
    EXPECT_EQ(unit->StageRate, 3 * Rules->HarvesterLoadRate);
    EXPECT_NE(veins.LandType, LAND_WEEDS);

    // A resource field is not a weeder's.
    auto other = Harvester();
    EXPECT_FALSE(other->Load_Step());
    EXPECT_FLOAT_EQ(other->ResourceLoad.Get_Amount(0), 0.0f);
}

// Status holds the mission's state between calls: here 1 is gathering, 2 going back, 3 dealing
// with the refinery and 4 having given up.
TEST_F(UnitHarvestTest, HarvestStates)
{
    {
        SCOPED_TRACE("without a refinery the harvester guards");
        Azure->BuildingsOwned.Decrement(BuildingTypeRegistry.Index_Of(Refinery));
        auto unit = Harvester();
        EXPECT_EQ(unit->Mission_Harvest(), 1);
        EXPECT_EQ(unit->MissionQueue, MISSION_GUARD);
        Azure->BuildingsOwned.Increment(BuildingTypeRegistry.Index_Of(Refinery));
    }
    {
        SCOPED_TRACE("full at look goes back");
        auto unit = Harvester();
        unit->ResourceLoad.Amounts[0] = 10.0f;
        EXPECT_EQ(unit->Mission_Harvest(), 1);
        EXPECT_EQ(unit->Status, 2);
    }
    {
        SCOPED_TRACE("a field in reach starts gathering");
        auto unit = Harvester(FIELD_COL + 2, FIELD_ROW);
        EXPECT_EQ(unit->Mission_Harvest(), 1);
        EXPECT_EQ(unit->Status, 1);
        EXPECT_TRUE(unit->IsHarvesting);
        EXPECT_EQ(unit->Destination, &Field());
        EXPECT_EQ(unit->StageRate, 2);
    }
    {
        SCOPED_TRACE("gathering: exactly full returns, 0.999 looks for more");
        // With a hold of 1000, a load of 999 is 0.999 full and must keep gathering; only 1000 /
        // 1000 sends it back.
        Harv->Storage = 1000;
        for (const float load : {1000.0f, 999.0f}) {
            auto unit = Harvester(FIELD_COL + 1, FIELD_ROW);
            unit->Status = 1;
            unit->ResourceLoad.Amounts[0] = load;
            unit->Stage = 9;
            unit->StageRate = 1;
            EXPECT_EQ(unit->Mission_Harvest(), 1);
            EXPECT_EQ(unit->Status, load == 1000.0f ? 2 : 1) << load;
            EXPECT_EQ(unit->IsHarvesting, load != 1000.0f) << load;
        }
        Harv->Storage = 10;
    }
    {
        SCOPED_TRACE("nothing to gather gives up");
        Field().Reduce_Xelorite(100);
        const int32_t far_scan = Rules->XeloriteFarScan;
        // 256 leptons are one cell, so the scan cannot find resources elsewhere on the map.
        Rules->XeloriteFarScan = 256;
        auto unit = Harvester();
        Azure->HarvesterBlock = false;
        EXPECT_EQ(unit->Mission_Harvest(), 105);
        EXPECT_EQ(unit->Status, 4);
        EXPECT_TRUE(unit->IsNoResourceFound);
        EXPECT_TRUE(Azure->HarvesterBlock);
        // The first call only records the failure, on the unit and on its house; the second,
        // starting from state 4, queues the guard mission.
        unit->Mission_Harvest();
        EXPECT_EQ(unit->MissionQueue, MISSION_GUARD);
        Azure->HarvesterBlock = false;
        Rules->XeloriteFarScan = far_scan;
    }
    {
        SCOPED_TRACE("accepted by the refinery it enters");
        auto unit = Harvester();
        unit->Status = 3;
        EXPECT_EQ(unit->Mission_Harvest(), 1);
        EXPECT_EQ(unit->MissionQueue, MISSION_ENTER);
    }
}

}  // namespace
