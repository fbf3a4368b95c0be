// A factory building lets its house's finished products out: a weapons
// factory drives its vehicles out through the door once the way is clear,
// other factories put them at their exit, and a product that cannot leave
// now tries again after the house's placement delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "foundation/debug.h"
#include "locomotion/tracks.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "world/test_world.h"

namespace {

std::vector<std::string>& Printed()
{
    static std::vector<std::string> lines;
    return lines;
}

// Picture cells of Azure's base in the battle world.
constexpr int32_t FACTORY_COL = 4, FACTORY_ROW = 26;
constexpr int32_t BARRACKS_COL = 1, BARRACKS_ROW = 26;

class BuildingFactoryTest : public testing::Test {
protected:
    void SetUp() override
    {
        Azure = World.House("Azure");
        Tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_TRUE(Azure != nullptr && Tank != nullptr);
        Azure->Credits = 100000;
        Azure->TechLevel = 10;
        Tank->BuildLimit = 0x7FFFFFFF;
        Tank->Prerequisite.Clear();
        Factory = Standing("FACTORY");
        Barracks = Standing("BARRACKS");
        ASSERT_TRUE(Factory != nullptr && Barracks != nullptr);
        Factory->IsFactoryReady = true;
        Printed().clear();
        Set_Mono_Sink([](const char* text) { Printed().emplace_back(text); });
    }
    void TearDown() override { Set_Mono_Sink(nullptr); }

    // Azure's building of the type that the world placed.
    BuildingClass* Standing(const char* id) const
    {
        for (int32_t i = 0; i < Buildings.Count(); ++i) {
            BuildingClass* const building = Buildings[i];
            if (building->Owner == Azure && building->Type == World.Type<BuildingTypeClass>(id)) {
                return building;
            }
        }
        return nullptr;
    }

    // A tank of Azure's house, in limbo.
    std::unique_ptr<UnitClass> Loose_Tank() { return std::make_unique<UnitClass>(Tank, Azure); }

    bool Printed_Line(const std::string& line) const
    {
        return std::find(Printed().begin(), Printed().end(), line) != Printed().end();
    }

    TestWorld World{"battle"};
    HouseClass* Azure = nullptr;
    UnitTypeClass* Tank = nullptr;
    BuildingClass* Factory = nullptr;
    BuildingClass* Barracks = nullptr;
};

TEST_F(BuildingFactoryTest, ProducedTankClearsTheBibAndDrivesOutOnTheExitTrack)
{
    // One of Azure's tanks stands in the lane before the door.
    const Cell exit = Factory->Weapons_Factory_Exit_Cell();
    auto parked = World.Make_Unit(Tank, Azure, FACTORY_COL + 4, FACTORY_ROW + 1);
    ASSERT_EQ(parked->Get_Cell().Y, exit.Y);

    ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, Tank->Get_Heap_ID(), false, false),
              HouseClass::PRODUCTION_ACCEPTED);
    FactoryClass* const production = Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0);
    ASSERT_NE(production, nullptr);
    auto* const product = static_cast<UnitClass*>(production->Get_Object());
    int32_t frames = 0;
    while (Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0) != nullptr && frames++ < 60 * 255) {
        World.Logic_Step();
    }
    ASSERT_EQ(Azure->Fetch_Factory(RTTI_UNITTYPE, false, 0), nullptr) << "never left the factory";

    // Inside the factory, in contact with it, waiting on the bib.
    EXPECT_FALSE(product->InLimbo);
    EXPECT_EQ(TheMap[product->Get_Cell()]->Cell_Building(), Factory);
    EXPECT_EQ(Factory->Contact_With(0), product);
    EXPECT_EQ(product->ArchiveTarget, Factory);
    EXPECT_TRUE(Factory->IsUnitWaiting);
    EXPECT_EQ(Azure->UnitsBuilt.Value(Tank->Get_Heap_ID()), 1);

    for (frames = 0; product->Locomotor->Get_Track_Number() != TRACK_FACTORY_EXIT && frames < 900; ++frames) {
        World.Logic_Step();
    }
    ASSERT_EQ(product->Locomotor->Get_Track_Number(), TRACK_FACTORY_EXIT);
    const auto cleared = std::find(Printed().begin(), Printed().end(), "Weapons factory clearing TANK from bib\n");
    const auto kicked = std::find(Printed().begin(), Printed().end(), "Weapons factory bib clear - kicking out unit\n");
    EXPECT_LT(cleared, kicked);
    EXPECT_NE(kicked, Printed().end());
    EXPECT_NE(parked->Get_Cell(), Cell(FACTORY_COL + 4, FACTORY_ROW + 1)) << "the parked tank stayed";

    for (frames = 0; Factory->IsUnitWaiting && frames < 900; ++frames) {
        World.Logic_Step();
    }
    EXPECT_FALSE(Factory->IsUnitWaiting);
    EXPECT_EQ(Factory->Get_Mission(), MISSION_GUARD);
    EXPECT_EQ(Factory->Contact_With(0), nullptr);
    EXPECT_EQ(product->Get_Cell(), exit);
}

}  // namespace
