// The production, placement, power, sale and surrender orders of a player
// on the battle world, queued as the sidebar and the mouse queue them and
// executed on their frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "app/globals.h"
#include "game/event.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/target.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// A generous limit on frames for one production.
constexpr int32_t BUILD_FRAMES = 20000;

// Picture cells of the battle bases.
constexpr int32_t AZURE_PLANT_COL = 5, AZURE_PLANT_ROW = 16;
constexpr int32_t CRIMSON_PLANT_COL = 41, CRIMSON_PLANT_ROW = 16;
// Open ground north of Azure's base.
constexpr int32_t FREE_COL = 6, FREE_ROW = 10;

// The first overlay type that is a wall; -1 when none.
int32_t Wall_Overlay()
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        if (OverlayTypeRegistry[i] != nullptr && OverlayTypeRegistry[i]->Wall) {
            return i;
        }
    }
    return -1;
}

FactoryClass* Factory_For(const HouseClass& house, const TechnoTypeClass& type)
{
    return house.Fetch_Factory(type.Get_RTTI(), type.Naval,
                               HouseClass::Get_Build_Category(type.Get_RTTI(), type.Get_Heap_ID()));
}

EventClass Production_Event(const HouseClass& house, EventType type, const TechnoTypeClass& what)
{
    return EventClass(house.ID, type, uint32_t(what.Get_RTTI()), uint32_t(what.Get_Heap_ID()), 0u);
}

class ProductionEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Azure != nullptr && Crimson != nullptr && Tank != nullptr && Power != nullptr && Wall != nullptr);
        ASSERT_EQ(PlayerPtr, Azure);
        // One frame for the houses to count their power.
        World.Logic_Step();
    }

    BuildingClass* Building_At(int32_t col, int32_t row) const
    {
        return dynamic_cast<BuildingClass*>(World.Cell(col, row).Cell_Building());
    }

    // The order, queued, and the frame that executes it.
    void Send(const EventClass& event)
    {
        ASSERT_TRUE(OutList.Add(event));
        World.Logic_Step();
    }

    // Frames until the house's production of the type has its object
    // complete (or has let it go); false past the limit.
    bool Build(const TechnoTypeClass& type)
    {
        for (int32_t frame = 0; frame < BUILD_FRAMES; ++frame) {
            const FactoryClass* const factory = Factory_For(*Azure, type);
            if (factory == nullptr || factory->Has_Completed()) {
                return true;
            }
            World.Logic_Step();
        }
        return false;
    }

    int32_t Spent(int32_t before) const { return before - Azure->Available_Money(); }

    // Makes the battle's wall posts raise wall pieces of an overlay.
    int32_t Walls_Raise_Overlays()
    {
        const int32_t overlay = Wall_Overlay();
        EXPECT_GE(overlay, 0);
        Wall->ToOverlay = overlay >= 0 ? OverlayTypeRegistry[overlay] : nullptr;
        return overlay;
    }

    void Lay_Wall(int32_t col, int32_t row, int32_t overlay, const HouseClass& owner) const
    {
        CellClass& cell = World.Cell(col, row);
        cell.OverlayTypeIndex = overlay;
        cell.OverlayOwnerIndex = owner.ID;
    }

    TestWorld World{"battle"};
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Wall = World.Type<BuildingTypeClass>("WALL");
};

// A tank is paid for stage by stage while the factory works on it.
TEST_F(ProductionEvents, ProducePaysOverFramesUntilTheTankIsDone)
{
    const int32_t before = Azure->Available_Money();
    const int32_t price = Tank->Cost_Of(Azure);
    ASSERT_GT(price, 0);
    ASSERT_GE(before, price);
    ASSERT_TRUE(World.Order_Produce(Azure, Tank));
    World.Logic_Step();
    FactoryClass* const factory = Factory_For(*Azure, *Tank);
    ASSERT_NE(factory, nullptr);
    ASSERT_NE(factory->Get_Object(), nullptr);
    EXPECT_EQ(factory->Get_Object()->Techno_Type_Class(), Tank);

    World.Logic_Step(50);
    EXPECT_GT(Spent(before), 0);
    EXPECT_LT(Spent(before), price);
    ASSERT_TRUE(Build(*Tank));
    EXPECT_EQ(Spent(before), price);
}

// Suspending holds the money where it is, a second PRODUCE resumes, and
// abandoning gives back all that was paid.
TEST_F(ProductionEvents, SuspendHoldsProduceResumesAbandonRefunds)
{
    const int32_t before = Azure->Available_Money();
    ASSERT_TRUE(World.Order_Produce(Azure, Tank));
    World.Logic_Step(50);
    Send(Production_Event(*Azure, EventType::SUSPEND, *Tank));
    const int32_t held = Spent(before);
    EXPECT_GT(held, 0);
    World.Logic_Step(50);
    EXPECT_EQ(Spent(before), held);

    ASSERT_TRUE(World.Order_Produce(Azure, Tank));
    World.Logic_Step(50);
    EXPECT_GT(Spent(before), held);
    EXPECT_EQ(Factory_For(*Azure, *Tank)->Get_Object()->Techno_Type_Class(), Tank);

    Send(Production_Event(*Azure, EventType::ABANDON, *Tank));
    EXPECT_EQ(Spent(before), 0);
    EXPECT_EQ(Factory_For(*Azure, *Tank), nullptr);
}

// The yard's power plant goes down where the player puts it, once it is
// done; a placement before then or on a taken cell leaves it waiting.
TEST_F(ProductionEvents, PlacedPowerPlantJoinsTheBase)
{
    const int32_t built = Azure->BuildingsBuilt.Value(Power->Get_Heap_ID());
    ASSERT_TRUE(World.Order_Produce(Azure, Power));
    World.Logic_Step();
    ASSERT_NE(Factory_For(*Azure, *Power), nullptr);
    ASSERT_TRUE(World.Order_Place(Azure, Power, FREE_COL, FREE_ROW));
    World.Logic_Step();
    EXPECT_EQ(Building_At(FREE_COL, FREE_ROW), nullptr) << "placed before it was done";

    ASSERT_TRUE(Build(*Power));
    ASSERT_NE(Factory_For(*Azure, *Power), nullptr);
    ASSERT_TRUE(World.Order_Place(Azure, Power, AZURE_PLANT_COL, AZURE_PLANT_ROW));
    World.Logic_Step();
    ASSERT_NE(Factory_For(*Azure, *Power), nullptr) << "placed on a plant";

    ASSERT_TRUE(World.Order_Place(Azure, Power, FREE_COL, FREE_ROW));
    World.Logic_Step();
    BuildingClass* const plant = Building_At(FREE_COL, FREE_ROW);
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->Type, Power);
    EXPECT_EQ(plant->Owner, Azure);
    EXPECT_EQ(Building_At(FREE_COL + 1, FREE_ROW + 1), plant);
    EXPECT_EQ(Factory_For(*Azure, *Power), nullptr);
    EXPECT_EQ(Azure->BuildingsBuilt.Value(Power->Get_Heap_ID()), built + 1);
}

// A wall post put down closes the line to the house's nearest piece.
TEST_F(ProductionEvents, PlacedWallPostFillsTheLine)
{
    const int32_t overlay = Walls_Raise_Overlays();
    ASSERT_GE(overlay, 0);
    Wall->GuardRange = 3 * 256;
    Lay_Wall(FREE_COL + 3, FREE_ROW, overlay, *Azure);
    ASSERT_TRUE(World.Order_Produce(Azure, Wall));
    World.Logic_Step();
    ASSERT_TRUE(Build(*Wall));
    ASSERT_TRUE(World.Order_Place(Azure, Wall, FREE_COL, FREE_ROW));
    World.Logic_Step();
    for (int32_t col = FREE_COL; col <= FREE_COL + 3; ++col) {
        EXPECT_EQ(World.Cell(col, FREE_ROW).OverlayTypeIndex, overlay) << col;
        EXPECT_EQ(World.Cell(col, FREE_ROW).OverlayOwnerIndex, Azure->ID) << col;
    }
    EXPECT_EQ(World.Cell(FREE_COL - 1, FREE_ROW).OverlayTypeIndex, -1);
}

// Switching a plant off takes its output from the house's power, switching
// it on gives it back; a type that may not be switched stays on.
TEST_F(ProductionEvents, PowerSwitchRecountsThePower)
{
    BuildingClass* const plant = Building_At(AZURE_PLANT_COL, AZURE_PLANT_ROW);
    ASSERT_NE(plant, nullptr);
    ASSERT_EQ(plant->Type, Power);
    // The house's own pass recounts when asked to.
    Azure->Update_Power();
    const int32_t output = Azure->Power_Output();
    ASSERT_GT(output, 0);
    Send(EventClass(Azure->ID, EventType::POWEROFF, TargetClass(plant)));
    EXPECT_FALSE(plant->IsPowered);
    ASSERT_TRUE(Azure->PowerRecalcNeeded);
    Azure->Update_Power();
    EXPECT_EQ(Azure->Power_Output(), output - Power->PowerOutput);
    Send(EventClass(Azure->ID, EventType::POWERON, TargetClass(plant)));
    EXPECT_TRUE(plant->IsPowered);
    ASSERT_TRUE(Azure->PowerRecalcNeeded);
    Azure->Update_Power();
    EXPECT_EQ(Azure->Power_Output(), output);

    Power->TogglePower = false;
    Send(EventClass(Azure->ID, EventType::POWEROFF, TargetClass(plant)));
    EXPECT_TRUE(plant->IsPowered);
}

// REPAIR and SELL reach the player's own buildings.
TEST_F(ProductionEvents, RepairAndSellABuilding)
{
    BuildingClass* const plant = Building_At(AZURE_PLANT_COL, AZURE_PLANT_ROW);
    ASSERT_NE(plant, nullptr);
    plant->Strength = Power->Strength / 2;
    Send(EventClass(Azure->ID, EventType::REPAIR, TargetClass(plant)));
    EXPECT_TRUE(plant->IsRepairing);
    Send(EventClass(Azure->ID, EventType::SELL, TargetClass(plant)));
    World.Logic_Step();
    EXPECT_EQ(plant->Get_Mission(), MISSION_SELLING);
}

// SELLCELL takes the player's own wall piece off its cell.
TEST_F(ProductionEvents, SellCellTakesAnOwnedWall)
{
    const int32_t overlay = Walls_Raise_Overlays();
    ASSERT_GE(overlay, 0);
    Lay_Wall(FREE_COL, FREE_ROW, overlay, *Azure);
    Send(EventClass(Azure->ID, EventType::SELLCELL, World.At(FREE_COL, FREE_ROW)));
    EXPECT_EQ(World.Cell(FREE_COL, FREE_ROW).OverlayTypeIndex, -1);
    EXPECT_EQ(World.Cell(FREE_COL, FREE_ROW).OverlayOwnerIndex, -1);
}

TEST_F(ProductionEvents, DestructFlagsTheHouseToDie)
{
    ASSERT_FALSE(Azure->IsToDie);
    Send(EventClass(Azure->ID, EventType::DESTRUCT));
    EXPECT_TRUE(Azure->IsToDie);
    EXPECT_FALSE(Crimson->IsToDie);
}

// Orders that name what the house does not own, or kinds, types and cells
// that do not exist, change nothing anywhere.
TEST_F(ProductionEvents, ForeignAndInvalidOrdersChangeNothing)
{
    const int32_t overlay = Walls_Raise_Overlays();
    ASSERT_GE(overlay, 0);
    // A human opponent, whose walls are sold by its own orders only.
    Crimson->IsHuman = true;
    Lay_Wall(FREE_COL, FREE_ROW, overlay, *Crimson);
    BuildingClass* const theirs = Building_At(CRIMSON_PLANT_COL, CRIMSON_PLANT_ROW);
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->Owner, Crimson);
    theirs->Strength = Power->Strength / 2;
    const TargetClass plant(theirs);
    const int32_t id = Azure->ID;
    const uint32_t tank = uint32_t(Tank->Get_Heap_ID());
    const struct {
        const char* Name;
        EventClass Event;
    } cases[] = {
        {"power off", EventClass(id, EventType::POWEROFF, plant)},
        {"primary", EventClass(id, EventType::PRIMARY, plant)},
        {"repair", EventClass(id, EventType::REPAIR, plant)},
        {"sell", EventClass(id, EventType::SELL, plant)},
        {"sell their wall", EventClass(id, EventType::SELLCELL, World.At(FREE_COL, FREE_ROW))},
        {"sell an empty cell", EventClass(id, EventType::SELLCELL, World.At(FREE_COL + 1, FREE_ROW))},
        {"sell off the map", EventClass(id, EventType::SELLCELL, Cell(-5, 30000))},
        {"produce no type", EventClass(id, EventType::PRODUCE, uint32_t(RTTI_UNITTYPE), 9999u, 0u)},
        {"produce no kind", EventClass(id, EventType::PRODUCE, uint32_t(RTTI_HOUSE), tank, 0u)},
        {"produce, no house", EventClass(id + 77, EventType::PRODUCE, uint32_t(RTTI_UNITTYPE), tank, 0u)},
        {"abandon nothing", EventClass(id, EventType::ABANDON, uint32_t(RTTI_UNITTYPE), tank, 0u)},
        {"suspend nothing", EventClass(id, EventType::SUSPEND, uint32_t(RTTI_UNITTYPE), tank, 0u)},
        {"place nothing", EventClass(id, EventType::PLACE, RTTI_BUILDINGTYPE, Power->Get_Heap_ID(),
                                     World.At(FREE_COL, FREE_ROW))},
        {"place off the map", EventClass(id, EventType::PLACE, RTTI_BUILDINGTYPE, Power->Get_Heap_ID(),
                                         Cell(30000, 2))},
    };
    const int32_t crc = World.Crc();
    for (const auto& c : cases) {
        c.Event.Execute();
        EXPECT_EQ(World.Crc(), crc) << c.Name;
    }
    EXPECT_TRUE(theirs->IsPowered);
    EXPECT_FALSE(theirs->IsRepairing);
    EXPECT_NE(theirs->Get_Mission(), MISSION_SELLING);
    EXPECT_EQ(World.Cell(FREE_COL, FREE_ROW).OverlayTypeIndex, overlay);
}

// The same orders on the same world lead to the same frames and state.
std::vector<uint32_t> Run_Orders()
{
    TestWorld world("battle");
    EXPECT_TRUE(world.Loaded()) << world.Error();
    HouseClass* const azure = world.House("Azure");
    auto* const tank = world.Type<UnitTypeClass>("TANK");
    auto* const power = world.Type<BuildingTypeClass>("POWER");
    Scen->RandomNumber = R250RandomClass(51);
    world.Order_Produce(azure, tank);
    world.Order_Produce(azure, power);
    world.Logic_Step(400);
    OutList.Add(Production_Event(*azure, EventType::SUSPEND, *tank));
    world.Order_Place(azure, power, FREE_COL, FREE_ROW);
    world.Logic_Step(50);
    auto* const plant = dynamic_cast<BuildingClass*>(world.Cell(AZURE_PLANT_COL, AZURE_PLANT_ROW).Cell_Building());
    if (plant != nullptr) {
        OutList.Add(EventClass(azure->ID, EventType::POWEROFF, TargetClass(plant)));
    }
    world.Logic_Step(100);
    std::vector<uint32_t> state = world.Crc_Trail();
    state.push_back(static_cast<uint32_t>(world.Crc()));
    return state;
}

TEST(ProductionEventRuns, TwoRunsAgree)
{
    const std::vector<uint32_t> first = Run_Orders();
    EXPECT_EQ(Run_Orders(), first);
}

}  // namespace
