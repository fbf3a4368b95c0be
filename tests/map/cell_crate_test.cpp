// A unit taking a crate: the kind drawn from the shares, the bounded
// vehicle draw, promotions, and the pick-up on the tiny world.
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/cell_crate.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/techno.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

PowerupTableRecord Shares(int32_t money, int32_t unit)
{
    PowerupTableRecord table = Standard_Powerups();
    for (int32_t& weight : table.Weight) {
        weight = 0;
    }
    table.Weight[POWERUP_MONEY] = money;
    table.Weight[POWERUP_UNIT] = unit;
    return table;
}

TEST(CrateKindTest, DrawReachesTheFirstRunningSumAtOrAboveIt)
{
    const struct {
        int32_t Money, Unit, Draw;
        PowerupType Kind;
    } cases[] = {
        {50, 20, 1, POWERUP_MONEY},  {50, 20, 50, POWERUP_MONEY}, {50, 20, 51, POWERUP_UNIT},
        {50, 20, 70, POWERUP_UNIT},  {0, 20, 1, POWERUP_UNIT},    // a kind of no share is never drawn
        {0, 0, 1, POWERUP_MONEY},                                  // nothing to reach
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Crate_Kind_For_Draw(Shares(c.Money, c.Unit), c.Draw), c.Kind)
            << c.Money << "/" << c.Unit << " draw " << c.Draw;
    }
}

TEST(CrateKindTest, NoSharesAtAllGiveMoneyWithoutDrawing)
{
    R250RandomClass random(7);
    R250RandomClass untouched(7);
    EXPECT_EQ(Crate_Random_Kind(Shares(0, 0), random), POWERUP_MONEY);
    EXPECT_EQ(random(), untouched()) << "the generator stays in step";

    // The largest shares everywhere still stay in range of the draw.
    PowerupTableRecord full = Standard_Powerups();
    for (int32_t& weight : full.Weight) {
        weight = RulesClass::MAX_POWERUP_SHARE;
    }
    for (int32_t i = 0; i < 200; ++i) {
        const PowerupType kind = Crate_Random_Kind(full, random);
        EXPECT_GE(kind, POWERUP_MONEY);
        EXPECT_LT(kind, POWERUP_COUNT);
    }
}

TEST(CrateUnitDrawTest, StopsAfterItsBoundWhenNoTypeFits)
{
    R250RandomClass random(3);
    int32_t asked = 0;
    EXPECT_EQ(Crate_Unit_Draw(0, random, [&](int32_t) { return ++asked, true; }), -1);
    EXPECT_EQ(asked, 0) << "an empty registry draws nothing";

    EXPECT_EQ(Crate_Unit_Draw(5, random, [&](int32_t) { return ++asked, false; }), -1);
    EXPECT_EQ(asked, CRATE_UNIT_DRAWS);

    const int32_t index = Crate_Unit_Draw(5, random, [](int32_t i) { return i == 3; });
    EXPECT_EQ(index, 3);
}

TEST(CratePromoteTest, PromotesOncePerWholeNumberBelowTheDataAtMostTwice)
{
    const struct {
        double From, Data, To;
    } cases[] = {
        {0.0, 1.0, 1.0},  {0.0, 2.0, 2.0}, {0.0, 0.5, 1.0}, {0.5, 0.0, 0.5},  {0.0, -1.0, 0.0},
        {1.5, 1.0, 2.0},  {2.0, 1.0, 2.0}, {-0.25, 1.0, 0.0}, {0.0, 1e12, 2.0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Crate_Promote(c.From, c.Data), c.To) << c.From << " with " << c.Data;
    }
}

int32_t Overlay_Index(const OverlayTypeClass* type)
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        if (OverlayTypeRegistry[i] == type) {
            return i;
        }
    }
    return -1;
}

class CratePickupTest : public ::testing::Test {
protected:
    ~CratePickupTest() override
    {
        PowerupTable = Saved;
        Session.Type = GAME_NORMAL;
    }

    void Put_Crate(int32_t col, int32_t row, uint8_t content)
    {
        CellClass& cell = World.Cell(col, row);
        cell.OverlayTypeIndex = Overlay_Index(Rules->CrateImg);
        cell.OverlayData = content;
    }

    TestWorld World{"tiny"};
    PowerupTableRecord Saved = PowerupTable;
    HouseClass* Azure = World.House("Azure");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
};

TEST_F(CratePickupTest, NoCrateOrNoPickerChangesNothing)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    CellClass& cell = World.Cell(5, 4);
    const int32_t credits = Azure->Credits;
    EXPECT_TRUE(cell.Crate_Pickup(tank.get()));
    Put_Crate(5, 4, POWERUP_MONEY);
    EXPECT_TRUE(cell.Crate_Pickup(nullptr));
    EXPECT_EQ(Azure->Credits, credits);
    EXPECT_GE(cell.OverlayTypeIndex, 0) << "the crate is still there";
}

TEST_F(CratePickupTest, SoloSilverCratePaysTheSoloMoneyAndGoes)
{
    Rules->SilverCrate = POWERUP_MONEY;
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    Put_Crate(5, 4, 0);
    const int32_t credits = Azure->Credits;
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(tank.get()));
    EXPECT_EQ(Azure->Credits, credits + Rules->SoloCrateMoney);
    EXPECT_EQ(World.Cell(5, 4).OverlayTypeIndex, -1);
}

TEST_F(CratePickupTest, MultiplayerMoneyLiesInItsRangeAndAPassiveHouseLeavesTheCrate)
{
    Session.Type = GAME_SKIRMISH;
    PowerupTable.Data[POWERUP_MONEY] = 500.0;
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    for (int32_t i = 0; i < 20; ++i) {
        Put_Crate(5, 4, POWERUP_MONEY);
        const int32_t credits = Azure->Credits;
        World.Cell(5, 4).Crate_Pickup(tank.get());
        EXPECT_GE(Azure->Credits - credits, 500);
        EXPECT_LE(Azure->Credits - credits, 1400);
    }

    Azure->Type->MultiplayPassive = true;
    const int32_t credits = Azure->Credits;
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(tank.get()));
    Azure->Type->MultiplayPassive = false;
    EXPECT_EQ(Azure->Credits, credits);
}

TEST_F(CratePickupTest, MultiplayerTurnsWastedKindsIntoMoney)
{
    Session.Type = GAME_SKIRMISH;
    PowerupTable.Data[POWERUP_MONEY] = 100.0;
    PowerupTable.Data[POWERUP_ARMOR] = 1.5;
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    const struct {
        PowerupType Kind;
        LandType Land;
        double Armor;
    } cases[] = {
        {POWERUP_UNIT, LAND_BEACH, 1.0},
        {POWERUP_SQUAD, LAND_CLEAR, 1.0},
        {POWERUP_ARMOR, LAND_CLEAR, 1.5},
        {POWERUP_VETERAN, LAND_WATER, 1.0},  // no WaterOK
    };
    for (const auto& c : cases) {
        CellClass& cell = World.Cell(5, 4);
        const LandType land = cell.LandType;
        cell.LandType = c.Land;
        tank->ArmorMultiplier = c.Armor;
        Put_Crate(5, 4, uint8_t(c.Kind));
        const int32_t credits = Azure->Credits;
        cell.Crate_Pickup(tank.get());
        cell.LandType = land;
        EXPECT_GT(Azure->Credits, credits) << PowerupNames[c.Kind];
        EXPECT_EQ(tank->ArmorMultiplier, c.Armor) << PowerupNames[c.Kind];
    }
}

TEST_F(CratePickupTest, ArmorRaisesOnlyStandardFactorsNearTheCrate)
{
    PowerupTable.Data[POWERUP_ARMOR] = 1.5;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    auto raised = World.Make_Unit(Tank, Azure, 6, 4);
    auto far = World.Make_Unit(Tank, Azure, 14, 4);
    raised->ArmorMultiplier = 1.5;
    Rules->CrateRadius = 3 * 256;
    Put_Crate(5, 4, POWERUP_ARMOR);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_DOUBLE_EQ(picker->ArmorMultiplier, 1.5);
    EXPECT_DOUBLE_EQ(raised->ArmorMultiplier, 1.5);
    EXPECT_DOUBLE_EQ(far->ArmorMultiplier, 1.0);
}

int32_t Spoken = 0;

TEST_F(CratePickupTest, APlayersUpgradesAreAnnouncedOnce)
{
    World.Set_Player(Azure);
    const HouseRowTable saved = HouseRows;
    Spoken = 0;
    HouseRows.Speak_Name = [](const char* line, int32_t, int32_t) {
        EXPECT_STREQ(line, "EVA_UnitFirePowerUpgraded");
        ++Spoken;
    };
    PowerupTable.Data[POWERUP_FIREPOWER] = 2.0;
    Rules->CrateRadius = 3 * 256;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    auto other = World.Make_Unit(Tank, Azure, 6, 4);
    Put_Crate(5, 4, POWERUP_FIREPOWER);
    World.Cell(5, 4).Crate_Pickup(picker.get());
    HouseRows = saved;
    EXPECT_DOUBLE_EQ(other->FirepowerMultiplier, 2.0);
    EXPECT_EQ(Spoken, 1);
}

TEST_F(CratePickupTest, UnitCratePlacesItsVehicleAndStopsThePicker)
{
    UnitTypeClass* const saved = Rules->UnitCrateType;
    Rules->UnitCrateType = Tank;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    const int32_t units = Azure->CurUnits;
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_FALSE(World.Cell(5, 4).Crate_Pickup(picker.get())) << "the picker's move ends";
    EXPECT_EQ(Azure->CurUnits, units + 1);
    Rules->UnitCrateType = saved;
}

TEST_F(CratePickupTest, UnitCrateWithNoFittingTypeEndsWithoutAVehicle)
{
    UnitTypeClass* const saved = Rules->UnitCrateType;
    Rules->UnitCrateType = nullptr;
    for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
        UnitTypeHeap[i]->CrateGoodie = false;
    }
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    const int32_t units = Azure->CurUnits;
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get())) << "the draw gives up instead of hanging";
    EXPECT_EQ(Azure->CurUnits, units);
    Rules->UnitCrateType = saved;
}

TEST_F(CratePickupTest, HealBaseMendsTheHouseOnlyAndExplosionHurtsThePicker)
{
    HouseClass* const crimson = World.House("Crimson");
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    auto friend_far = World.Make_Unit(Tank, Azure, 12, 8);
    auto enemy = World.Make_Unit(Tank, crimson, 12, 6);
    const int32_t full = Tank->Strength;
    ASSERT_GT(full, 10);
    for (UnitClass* unit : {picker.get(), friend_far.get(), enemy.get()}) {
        unit->Strength = full / 2;
    }
    Put_Crate(5, 4, POWERUP_HEAL_BASE);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_EQ(picker->Strength, full);
    EXPECT_EQ(friend_far->Strength, full) << "the whole house, wherever it stands";
    EXPECT_EQ(enemy->Strength, full / 2);

    PowerupTable.Data[POWERUP_EXPLOSION] = 7.0;
    Put_Crate(5, 4, POWERUP_EXPLOSION);
    World.Cell(5, 4).Crate_Pickup(picker.get());
    EXPECT_LT(picker->Strength, full);
}

}  // namespace
