// A unit taking a crate: the kind drawn from the shares, the bounded
// vehicle draw, promotions, and the pick-up on the tiny world.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <set>
#include <string>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "display/display.h"
#include "game/layer.h"
#include "map/objects/xelorite.h"
#include "rules/super_weapon_type.h"
#include "rules/warhead_type.h"
#include "scenario/tag.h"
#include "scenario/trigger_rows.h"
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

// Clears every weight of the standard table before setting two, so the running sums are known
// exactly: with 50 and 20 they reach 50 at money and 70 at unit. The rest of the table keeps its
// standard values.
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
    // Draws count from 1. With shares 50 and 20, draws 1 to 50 give money and 51 to 70 give a
    // unit. With 0 and 20, money's running sum of 0 lies below draw 1, so the draw passes on to
    // the unit.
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
    // A twin with the same seed: if the call below consumed even one number, the two generators
    // would differ at the next comparison.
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
    // The comma expression counts the question and then answers it, so asked shows how often the
    // predicate ran, whatever it returned.
    EXPECT_EQ(Crate_Unit_Draw(0, random, [&](int32_t) { return ++asked, true; }), -1);
    EXPECT_EQ(asked, 0) << "an empty registry draws nothing";

    // Every type is refused, so the loop can end only at its bound: exactly CRATE_UNIT_DRAWS
    // questions, then -1.
    EXPECT_EQ(Crate_Unit_Draw(5, random, [&](int32_t) { return ++asked, false; }), -1);
    EXPECT_EQ(asked, CRATE_UNIT_DRAWS);

    // This relies on index 3 coming up within CRATE_UNIT_DRAWS draws of the generator seeded
    // above. Changing the seed, the bound or the number of earlier draws can change the outcome.
    const int32_t index = Crate_Unit_Draw(5, random, [](int32_t i) { return i == 3; });
    EXPECT_EQ(index, 3);
}

TEST(CratePromoteTest, PromotesOncePerWholeNumberBelowTheDataAtMostTwice)
{
    // Data 0.5 has one whole number below it, 0, and so promotes once; 2.0 has 0 and 1 and
    // promotes twice; 0.0 and -1.0 have none. A promotion goes to the next whole rank instead of
    // adding one: 1.5 becomes 2.0 and -0.25 becomes 0.0. The huge 1e12 still stops at 2.0.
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

// Finds a type's registry index by pointer, because a cell stores its overlay as an index. An
// unregistered type gives -1, the same value a cell holds once its crate is gone.
int32_t Overlay_Index(const OverlayTypeClass* type)
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        if (OverlayTypeRegistry[i] == type) {
            return i;
        }
    }
    return -1;
}

// Builds the tiny world for each test and keeps copies of the globals that pick-ups depend on.
// Members are initialised in declaration order, so World has to stay first: the ones after it look
// up houses and types in it and read through Rules.
class CratePickupTest : public ::testing::Test {
protected:
    // The restoring sits here because a failed ASSERT leaves the test body at once and would skip
    // any clean-up there. The body runs before the members are destroyed, so World still exists
    // while Rules is written. The session type and the bases option go back to fixed values, not
    // saved ones.
    ~CratePickupTest() override
    {
        PowerupTable = Saved;
        Session.Type = GAME_NORMAL;
        Session.Options.Bases = false;
        Rules->UnitCrateType = SavedCrateType;
        Rules->CrateRadius = SavedRadius;
        HouseRows = SavedRows;
    }

    // Writes the crate straight into the cell's overlay fields. The content byte is the kind to
    // hand out, and since a pick-up empties the cell, a test calls this again before each further
    // crate.
    void Put_Crate(int32_t col, int32_t row, uint8_t content)
    {
        CellClass& cell = World.Cell(col, row);
        cell.OverlayTypeIndex = Overlay_Index(Rules->CrateImg);
        cell.OverlayData = content;
    }

    TestWorld World{"tiny"};
    PowerupTableRecord Saved = PowerupTable;
    UnitTypeClass* SavedCrateType = Rules->UnitCrateType;
    int32_t SavedRadius = Rules->CrateRadius;
    HouseRowTable SavedRows = HouseRows;
    HouseClass* Azure = World.House("Azure");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
};

TEST_F(CratePickupTest, NoCrateOrNoPickerChangesNothing)
{
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    CellClass& cell = World.Cell(5, 4);
    const int32_t credits = Azure->Credits;
    // True means the picker may go on with its move. A cell without a crate and a missing picker
    // both give it, and neither pays anything.
    EXPECT_TRUE(cell.Crate_Pickup(tank.get()));
    Put_Crate(5, 4, POWERUP_MONEY);
    EXPECT_TRUE(cell.Crate_Pickup(nullptr));
    EXPECT_EQ(Azure->Credits, credits);
    EXPECT_GE(cell.OverlayTypeIndex, 0) << "the crate is still there";
}

TEST_F(CratePickupTest, SoloSilverCratePaysTheSoloMoneyAndGoes)
{
    // The content byte below is 0, so the kind comes from the rules' silver crate setting, and the
    // payment is the fixed solo amount instead of a drawn one.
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
    // The payment is random, so several crates are tried. With data 500 it may lie anywhere from
    // 500 to 1400, that is, up to 900 above the data.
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

// The rules' number is outside input: one past the 32-bit range pays the
// most money there is instead of wrapping into a debt.
TEST_F(CratePickupTest, AHugeMoneyNumberStaysWithinRange)
{
    Session.Type = GAME_SKIRMISH;
    PowerupTable.Data[POWERUP_MONEY] = 1e12;
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    // Starting from nothing makes the balance equal to the payment. The bound below allows for the
    // random part of up to 900, and a wrapped sum would show up as a negative balance.
    Azure->Credits = 0;
    Put_Crate(5, 4, POWERUP_MONEY);
    World.Cell(5, 4).Crate_Pickup(tank.get());
    EXPECT_GE(Azure->Credits, std::numeric_limits<int32_t>::max() - 900);
}

TEST_F(CratePickupTest, MultiplayerTurnsWastedKindsIntoMoney)
{
    Session.Type = GAME_SKIRMISH;
    PowerupTable.Data[POWERUP_MONEY] = 100.0;
    PowerupTable.Data[POWERUP_ARMOR] = 1.5;
    auto tank = World.Make_Unit(Tank, Azure, 4, 4);
    // Each row is a kind that would be wasted: a vehicle on a beach, a squad, armor for a picker
    // whose factor is already raised, and promotion on water. Credits have to rise, and the armor
    // factor has to stay as it was, so the third row must not go from 1.5 to 2.25.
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
    // Distances are in 256ths of a cell, so this is three cells. The crate at column 5 reaches the
    // tanks at columns 4 and 6, one cell away, but not the one at column 14, nine cells away.
    Rules->CrateRadius = 3 * 256;
    Put_Crate(5, 4, POWERUP_ARMOR);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_DOUBLE_EQ(picker->ArmorMultiplier, 1.5);
    // Already at 1.5 before the crate, this tank is passed over; multiplying it again would give
    // 2.25.
    EXPECT_DOUBLE_EQ(raised->ArmorMultiplier, 1.5);
    EXPECT_DOUBLE_EQ(far->ArmorMultiplier, 1.0);
}

// The speech hook captures nothing, so it reports through this variable, which the test zeroes
// before installing the hook.
int32_t Spoken = 0;

TEST_F(CratePickupTest, APlayersUpgradesAreAnnouncedOnce)
{
    // The announcement is for the player's house, so Azure has to be the player before the
    // pick-up.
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
    // The second tank is upgraded as well, which shows that one crate speaks once and not once per
    // tank.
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
    // Naming the crate vehicle in the rules settles which type is placed, so the result does not
    // depend on a random draw.
    Rules->UnitCrateType = Tank;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    // Counted after the picker is made, so the rise by one can only be the crate's vehicle.
    const int32_t units = Azure->CurUnits;
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_FALSE(World.Cell(5, 4).Crate_Pickup(picker.get())) << "the picker's move ends";
    EXPECT_EQ(Azure->CurUnits, units + 1);
    Rules->UnitCrateType = saved;
}

TEST_F(CratePickupTest, UnitCrateWithNoFittingTypePaysMoneyInstead)
{
    UnitTypeClass* const saved = Rules->UnitCrateType;
    // Without a fixed vehicle the type has to be drawn, and with no type marked as a crate goodie
    // each draw is refused. Crate_Unit_Draw then gives -1 at its bound, and the pick-up falls back
    // to money and lets the picker move on.
    Rules->UnitCrateType = nullptr;
    for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
        UnitTypeHeap[i]->CrateGoodie = false;
    }
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    const int32_t units = Azure->CurUnits;
    const int32_t credits = Azure->Credits;
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get())) << "the draw gives up instead of hanging";
    EXPECT_EQ(Azure->CurUnits, units);
    EXPECT_GT(Azure->Credits, credits) << "money in its place";
    Rules->UnitCrateType = saved;
}

TEST_F(CratePickupTest, HealBaseMendsTheHouseOnlyAndExplosionHurtsThePicker)
{
    HouseClass* const crimson = World.House("Crimson");
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    // This tank stands seven columns from the crate, so its healing shows that no radius applies.
    auto friend_far = World.Make_Unit(Tank, Azure, 12, 7);
    auto enemy = World.Make_Unit(Tank, crimson, 12, 6);
    const int32_t full = Tank->Strength;
    // Half strength has to differ clearly from full strength, or the healing checks below would
    // prove nothing.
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
    // The picker was just healed to full strength, so any loss after this crate comes from the
    // explosion.
    Put_Crate(5, 4, POWERUP_EXPLOSION);
    World.Cell(5, 4).Crate_Pickup(picker.get());
    EXPECT_LT(picker->Strength, full);
}

// Cloak reaches every placed techno within the radius, whatever its
// house; speed reaches the movers there still at their standard factor.
TEST_F(CratePickupTest, CloakAndSpeedReachOnlyTheRadius)
{
    HouseClass* const crimson = World.House("Crimson");
    Rules->CrateRadius = 3 * 256;
    PowerupTable.Data[POWERUP_SPEED] = 1.5;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    auto enemy = World.Make_Unit(Tank, crimson, 6, 4);
    auto fast = World.Make_Unit(Tank, Azure, 5, 5);
    // Five cells from the crate and so outside the radius of three, while the enemy and the fast
    // tank are one cell away.
    auto far = World.Make_Unit(Tank, Azure, 10, 4);
    fast->SpeedFactor = 2.0;

    Put_Crate(5, 4, POWERUP_CLOAK);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_TRUE(picker->CanCloak);
    EXPECT_TRUE(enemy->CanCloak);
    EXPECT_FALSE(far->CanCloak);

    Put_Crate(5, 4, POWERUP_SPEED);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_DOUBLE_EQ(picker->SpeedFactor, 1.5);
    EXPECT_DOUBLE_EQ(enemy->SpeedFactor, 1.5);
    EXPECT_DOUBLE_EQ(fast->SpeedFactor, 2.0) << "a factor already raised stays";
    EXPECT_DOUBLE_EQ(far->SpeedFactor, 1.0);

    // In a multiplayer game a picker already sped up takes money instead.
    Session.Type = GAME_SKIRMISH;
    // The first speed crate left the picker at 1.5, so this one turns into money. Nobody nearby
    // gains from it either: the enemy stays at 1.5 instead of going to 2.25.
    Put_Crate(5, 4, POWERUP_SPEED);
    const int32_t credits = Azure->Credits;
    World.Cell(5, 4).Crate_Pickup(picker.get());
    EXPECT_GT(Azure->Credits, credits);
    EXPECT_DOUBLE_EQ(enemy->SpeedFactor, 1.5);
}

// Reveal and darkness act for the player's own pick only.
TEST_F(CratePickupTest, RevealAndDarknessAreThePlayersOnly)
{
    World.Set_Player(Azure);
    HouseClass* const crimson = World.House("Crimson");
    auto other = World.Make_Unit(Tank, crimson, 4, 4);
    auto own = World.Make_Unit(Tank, Azure, 6, 4);
    // Starts from a known state, so the flag can only turn true through a crate. The other house
    // picks first each time: its crate must leave the flag alone before the player's crate changes
    // it.
    PlayerPtr->IsMapRevealed = false;
    Put_Crate(5, 4, POWERUP_REVEAL);
    World.Cell(5, 4).Crate_Pickup(other.get());
    EXPECT_FALSE(PlayerPtr->IsMapRevealed);
    Put_Crate(5, 4, POWERUP_REVEAL);
    World.Cell(5, 4).Crate_Pickup(own.get());
    EXPECT_TRUE(PlayerPtr->IsMapRevealed);

    // The map is revealed at this point, which the darkness checks need, so this half depends on
    // the order above.
    Put_Crate(5, 4, POWERUP_DARKNESS);
    World.Cell(5, 4).Crate_Pickup(other.get());
    EXPECT_TRUE(PlayerPtr->IsMapRevealed);
    Put_Crate(5, 4, POWERUP_DARKNESS);
    World.Cell(5, 4).Crate_Pickup(own.get());
    EXPECT_FALSE(PlayerPtr->IsMapRevealed);
}

// Poison gas hurts the crate cell and its eight neighbours, nothing
// further; without a "GAS" warhead it hurts nobody.
TEST_F(CratePickupTest, GasCoversNineCells)
{
    PowerupTable.Data[POWERUP_GAS] = 40.0;
    auto picker = World.Make_Unit(Tank, Azure, 5, 4);
    std::vector<std::unique_ptr<UnitClass>> ring;
    for (int32_t dy = -1; dy <= 1; ++dy) {
        for (int32_t dx = -1; dx <= 1; ++dx) {
            if (dx != 0 || dy != 0) {
                ring.push_back(World.Make_Unit(Tank, Azure, 5 + dx, 4 + dy));
            }
        }
    }
    auto outside = World.Make_Unit(Tank, Azure, 8, 4);
    const int32_t full = Tank->Strength;

    // The case without the warhead has to come first, because Find_Or_Make below creates it and
    // the type then exists for the rest of the test.
    Put_Crate(5, 4, POWERUP_GAS);
    World.Cell(5, 4).Crate_Pickup(picker.get());
    EXPECT_EQ(picker->Strength, full) << "no gas warhead, no harm";

    WarheadTypeClass* const gas = WarheadTypeClass::Find_Or_Make("GAS");
    // A full verse against each armor keeps the tank's armor class from cancelling the damage.
    for (double& verse : gas->Verses) {
        verse = 1.0;
    }
    // A small spread keeps each cell's cloud local. The nearest gassed column is 6, and the
    // outside tank at column 8 has to stay unharmed.
    gas->CellSpread = 0.5f;
    Put_Crate(5, 4, POWERUP_GAS);
    World.Cell(5, 4).Crate_Pickup(picker.get());
    EXPECT_LT(picker->Strength, full);
    for (const auto& unit : ring) {
        EXPECT_LT(unit->Strength, full) << unit->Get_Cell().X << "," << unit->Get_Cell().Y;
    }
    EXPECT_EQ(outside->Strength, full);
}

// A resource crate seeds its own cell and 10..20 more stages scattered
// within three cells of it.
TEST_F(CratePickupTest, XeloriteSeedsTheCrateCellAndItsSurroundings)
{
    ASSERT_GT(Xelorites.Count(), 0);
    auto picker = World.Make_Unit(Tank, Azure, 5, 5);
    // Collects the cells that hold a resource. Comparing the set before and after the pick-up
    // singles out the newly seeded cells, since the world may already contain some.
    const auto resource_cells = [&] {
        std::set<std::pair<int32_t, int32_t>> cells;
        for (int32_t row = 0; row < 16; ++row) {
            for (int32_t col = 0; col < 16; ++col) {
                if (World.Cell(col, row).Get_Xelorite_Type() >= 0) {
                    cells.insert({col, row});
                }
            }
        }
        return cells;
    };
    const auto before = resource_cells();
    Put_Crate(5, 5, POWERUP_XELORITE);
    EXPECT_TRUE(World.Cell(5, 5).Crate_Pickup(picker.get()));
    EXPECT_GE(World.Cell(5, 5).Get_Xelorite_Type(), 0);
    int32_t seeded = 0;
    for (const auto& [col, row] : resource_cells()) {
        if (before.count({col, row}) == 0) {
            ++seeded;
            EXPECT_LE(std::abs(col - 5), 4) << col << "," << row;
            EXPECT_LE(std::abs(row - 5), 4) << col << "," << row;
        }
    }
    // Stages and cells are not the same: several stages can land on one cell or on a cell that
    // already had a resource. The upper limit of 21 is the crate cell plus 20 scattered stages,
    // each on a new cell, and the lower one only asks that something was scattered.
    EXPECT_GE(seeded, 2);
    EXPECT_LE(seeded, 21);
}

// The missile crate grants the house a one-time missile, ready at once,
// and offers it on the sidebar only when it was not there already.
int32_t Offered = -1;

TEST_F(CratePickupTest, MissileCrateGrantsAOneTimeMissile)
{
    // The grant needs the Super_Enable row, so the row must not be listed among those still
    // missing.
    const std::vector<HouseRowOwner> missing = House_Missing_Rows();
    EXPECT_TRUE(std::none_of(missing.begin(), missing.end(),
                             [](const HouseRowOwner& row) { return std::string(row.Row) == "Super_Enable"; }));

    SuperWeaponTypeClass* const strike = SuperWeaponTypeClass::From_Action(ActionType::Nuke);
    if (strike == nullptr || strike->Type != SUPER_MULTI_MISSILE) {
        GTEST_SKIP() << "the world has no missile super";
    }
    World.Set_Player(Azure);
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    // The missile is looked up by its heap ID, so the house's list has to be long enough before it
    // is indexed.
    ASSERT_GT(Azure->Supers.Count(), strike->Get_Heap_ID());
    SuperClass* const missile = Azure->Supers[strike->Get_Heap_ID()];
    Offered = -1;
    HouseRows.Sidebar_Add_Super = [](int32_t index) { Offered = index; };
    Put_Crate(5, 4, POWERUP_ICBM);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_TRUE(missile->IsPresent && missile->IsOneTime && missile->IsReady);
    EXPECT_EQ(Offered, strike->Get_Heap_ID());
    // Reset so that a second offer would show. The missile from the first crate is still present,
    // so this crate must not add it to the sidebar again.
    Offered = -1;
    Put_Crate(5, 4, POWERUP_ICBM);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_EQ(Offered, -1) << "offered once, when it became available";
}

// A multiplayer house with no building, money and no base vehicle gets one
// whatever the crate held; otherwise a house with a refinery and no
// harvester gets a harvester; the rules' crate vehicle overrides both.
TEST_F(CratePickupTest, FreeBaseVehicleAndHarvesterChoices)
{
    UnitTypeClass* const mcv = World.Type<UnitTypeClass>("MCV");
    UnitTypeClass* const harv = World.Type<UnitTypeClass>("HARV");
    ASSERT_NE(mcv, nullptr);
    ASSERT_NE(harv, nullptr);
    // Clears both kinds of object before the picker is made, since clearing vehicles later would
    // take the picker too. The house then owns no base vehicle, no harvester and no building.
    World.Clear_Vehicles();
    World.Clear_Buildings();
    Rules->UnitCrateType = nullptr;
    auto picker = World.Make_Unit(Tank, Azure, 4, 4);
    const auto owned = [&](UnitTypeClass* type) { return Azure->UnitsOwned.Value(type->Get_Heap_ID()); };

    Session.Type = GAME_SKIRMISH;
    // Together with the multiplayer session, the bases option and the lack of buildings, this
    // meets the conditions for a free base vehicle. The crate holds money, yet the house gets the
    // MCV and the picker's move ends.
    Azure->Credits = 5000;
    Session.Options.Bases = true;
    Put_Crate(5, 4, POWERUP_MONEY);
    EXPECT_FALSE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_EQ(owned(mcv), 1);

    // With its base vehicle it gets what the crate holds.
    const int32_t credits = Azure->Credits;
    Put_Crate(5, 4, POWERUP_MONEY);
    EXPECT_TRUE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_GT(Azure->Credits, credits);

    // Outside multiplayer the free base vehicle no longer applies, which leaves the harvester
    // choice to be tested on its own.
    Session.Type = GAME_NORMAL;
    auto refinery = World.Make(World.Type<TechnoTypeClass>("REFINERY"), Azure, 8, 5);
    ASSERT_GT(Azure->BuildingsOwned.Value(refinery->Techno_Type_Class()->Get_Heap_ID()), 0);
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_FALSE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_EQ(owned(harv), 1);

    Rules->UnitCrateType = Tank;
    // The picker is itself a tank, so the count is taken beforehand and only the rise by one is
    // checked. The harvester count staying at 1 shows that the rules' vehicle took its place.
    const int32_t tanks = owned(Tank);
    Put_Crate(5, 4, POWERUP_UNIT);
    EXPECT_FALSE(World.Cell(5, 4).Crate_Pickup(picker.get()));
    EXPECT_EQ(owned(Tank), tanks + 1);
    EXPECT_EQ(owned(harv), 1);
}

// Random crates: the same seed takes the same crates, the same world after.
TEST(CrateRunsTest, TwoRunsOfRandomCratesAreEqual)
{
    std::string dumps[2];
    for (std::string& dump : dumps) {
        TestWorld world{"tiny"};
        Session.Type = GAME_SKIRMISH;
        // The seed is set after the world is built, so both runs start their crates from the same
        // generator state.
        Scen->RandomNumber = R250RandomClass(1234);
        HouseClass* const azure = world.House("Azure");
        auto picker = world.Make_Unit(world.Type<UnitTypeClass>("TANK"), azure, 4, 4);
        std::ostringstream out;
        for (int32_t i = 0; i < 40; ++i) {
            // The column repeats every 6 steps and the row every 5, so the first 30 crates lie on
            // different cells and the last 10 return to the earliest ones.
            CellClass& cell = world.Cell(5 + i % 6, 6 + i % 5);
            cell.OverlayTypeIndex = Overlay_Index(Rules->CrateImg);
            // No fixed kind: this content makes the pick-up draw one, which is what the two runs
            // have to agree on.
            cell.OverlayData = 0xFF;
            out << cell.Crate_Pickup(picker.get()) << ' ' << azure->Credits << ' ' << picker->Strength << '\n';
            // A crate can destroy the picker, and the run ends there. Both runs have to stop at
            // the same crate, or their texts differ in length.
            if (!picker->IsActive) {
                break;
            }
        }
        // Joins the outcome of each step with the final state, so a difference that later evens
        // out is still caught.
        dump = out.str() + world.Dump() + std::to_string(world.Crc());
        Session.Type = GAME_NORMAL;
        picker.reset();
    }
    EXPECT_EQ(dumps[0], dumps[1]);
}

// A trigger crate springs event 49 on the picker's tag and raises the
// scenario's crate-taken flag; a picker that its trigger kills leaves the
// crate where it was.
int32_t Fired = 0;
// Tells the trigger hook to deactivate the picker, as a trigger action that kills it would.
bool Kill = false;

TEST(CrateTriggerTest, SpringsThePickersTagAndADeadPickerLeavesTheCrate)
{
    // The tank's Crate tag leads to trigger T1, whose event is 49. Two crates are laid so that the
    // surviving picker and the dying one each get their own.
    TestWorld world = TestWorld::From_Text(
        "world crates\nrules tiny\nplayer Azure\nhouse Azure country=Azure credits=100 control=player\n"
        "objects\nAzure TANK 1,1 tag=Crate\n"
        "crate 2,1 0\ncrate 3,1 0\n"
        "triggers\n"
        "Triggers T1=Azure,<none>,Crate,0,1,1,1,0\nEvents T1=1,49,0,0\nTags Crate=2,Crate,T1\n"
        "picture\n......\n......\n......\n");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_EQ(Units.Count(), 1);
    UnitClass* const picker = Units[0];
    ASSERT_NE(picker->AttachedTag, nullptr);
    const TriggerStepRows saved = TriggerRows;
    Fired = 0;
    // Replaces the trigger's actions with a counter, so the test sees that the trigger sprang
    // without running any real action.
    TriggerRows.Fire_Actions = [](TriggerClass&, HouseClass*, ObjectClass* object, const Cell&) {
        ++Fired;
        if (Kill && object != nullptr) {
            object->IsActive = false;
        }
        return true;
    };
    const bool was_trigger = Rules->WoodCrateImg->CrateTrigger;
    Rules->WoodCrateImg->CrateTrigger = true;

    Kill = false;
    // Cleared first, so a true value afterwards can only come from this pick-up.
    Scen->CellEventPending = false;
    EXPECT_TRUE(world.Cell(2, 1).Crate_Pickup(picker));
    EXPECT_EQ(Fired, 1) << world.Tags();
    EXPECT_TRUE(Scen->CellEventPending);
    EXPECT_EQ(world.Cell(2, 1).OverlayTypeIndex, -1);

    Kill = true;
    const int32_t credits = picker->Owner_House()->Credits;
    // The trigger springs before the crate is removed or paid out. A picker that is no longer
    // active ends the pick-up right there: the overlay stays, the credits do not change, and the
    // result is false.
    EXPECT_FALSE(world.Cell(3, 1).Crate_Pickup(picker));
    EXPECT_GE(world.Cell(3, 1).OverlayTypeIndex, 0) << "the crate stays";
    EXPECT_EQ(picker->Owner_House()->Credits, credits);
    // The hook only cleared the flag and the unit is still in the world, so it is set active again
    // before the world is torn down.
    picker->IsActive = true;

    Rules->WoodCrateImg->CrateTrigger = was_trigger;
    TriggerRows = saved;
}

}  // namespace
