// A building changing hands, spies getting in, its garrison going back to
// the civilians and the crew it lets out.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "foundation/random.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/units/building.h"
#include "objects/units/building_frames.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// Places buildings in a small world, lets them be captured, spied on or emptied, and checks the
// money, lists, masks and spoken lines that follow. Hooks in HouseRows catch calls to speech, the
// sidebar and super weapon charging and write them to the globals here; the speech hook serves all
// tests, the other two only the infiltration table. SetUp clears vehicles and buildings and gives
// both houses 1000 credits. TearDown restores the saved type and rule values and resets all hooks,
// while a test that changes anything else puts it back itself.
std::vector<std::string> Spoken;
// Filled only while the infiltration table's hook is installed, which takes the place of the real
// reset.
std::vector<SuperClass*> Reset_Supers;
int32_t Sidebar_Redraws = 0;

class BuildingCaptureTest : public ::testing::Test {
protected:
    // Starts from an empty map, so buildings a test finds are its own. The values saved here are
    // those that several tests change freely without restoring them.
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Yard && Power && Silo && CivHouse && Azure && Crimson);
        World.Clear_Vehicles();
        Delete_All_Buildings();
        Register_Class_Factories();
        Spoken.clear();
        HouseRows.Speak_Name = [](const char* name, int32_t, int32_t) { Spoken.push_back(name); };
        // The braces fill the struct in order of declaration: cash, delay, tech, crewed. Its tech
        // member holds NeedsEngineer.
        Saved_Power = {Power->ProduceCashStartup, Power->ProduceCashDelay, Power->NeedsEngineer, Power->Crewed};
        Saved_Yard_Crewed = Yard->Crewed;
        Saved_Allied = Rules->AlliedSurvivorDivisor;
        Saved_Soviet = Rules->SovietSurvivorDivisor;
        Saved_Session = Session.Type;
        Saved_Rules = {Rules->SpyPowerBlackout, Rules->SpyMoneyStealPercent};
        Reset_Supers.clear();
        Sidebar_Redraws = 0;
        Azure->Credits = 1000;
        Crimson->Credits = 1000;
    }
    void TearDown() override
    {
        Power->ProduceCashStartup = Saved_Power.cash;
        Power->ProduceCashDelay = Saved_Power.delay;
        Power->NeedsEngineer = Saved_Power.tech;
        Power->Crewed = Saved_Power.crewed;
        Yard->Crewed = Saved_Yard_Crewed;
        Rules->AlliedSurvivorDivisor = Saved_Allied;
        Rules->SovietSurvivorDivisor = Saved_Soviet;
        Session.Type = Saved_Session;
        Rules->SpyPowerBlackout = Saved_Rules.blackout;
        Rules->SpyMoneyStealPercent = Saved_Rules.steal;
        // A fresh table drops every hook at once, including those that a single test installed.
        HouseRows = HouseRowTable();
        // Deletes the buildings still standing, so a test needs to delete one only when it wants
        // the cell again.
        Clear_Buildings_And(Units);
        Revoke_Class_Factories();
        PlayerPtr = nullptr;
    }

    BuildingClass* Put(BuildingTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Put_Building(World, type, house, col, row, false);
    }
    // ID gives a position in the list, or -1 when the building is not in it.
    static bool Owns(HouseClass* house, BuildingClass* building)
    {
        return house->BuildingLists[HouseClass::OwnedBuildings].ID(building) != -1;
    }

    TestWorld World{"tiny"};
    BuildingTypeClass* Yard = World.Type<BuildingTypeClass>("YARD");
    BuildingTypeClass* Power = World.Type<BuildingTypeClass>("POWER");
    BuildingTypeClass* Silo = World.Type<BuildingTypeClass>("SILO");
    BuildingTypeClass* CivHouse = World.Type<BuildingTypeClass>("CIVHOUSE");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    std::vector<std::unique_ptr<UnitClass>> Units;
    struct {
        int32_t cash, delay;
        bool tech, crewed;
    } Saved_Power{};
    bool Saved_Yard_Crewed = false;
    int32_t Saved_Allied = 0;
    int32_t Saved_Soviet = 0;
    GameType Saved_Session = GAME_NORMAL;
    struct {
        int32_t blackout;
        float steal;
    } Saved_Rules{};
};

TEST_F(BuildingCaptureTest, CaptureMovesListsPaysStartupCashAndTellsTheCaptor)
{
    Power->ProduceCashStartup = 500;
    Power->ProduceCashDelay = 90;
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    // Set by hand so that the test can see the capture take it away.
    plant->IsPrimaryFactory = true;
    World.Set_Player(Crimson);

    // A change to the present owner is refused and pays nothing, even though startup cash is set.
    EXPECT_FALSE(plant->Change_Owner(Azure, true));
    EXPECT_EQ(Crimson->Credits, 1000);

    ASSERT_TRUE(plant->Change_Owner(Crimson, true));
    EXPECT_EQ(plant->Owner, Crimson);
    EXPECT_FALSE(Owns(Azure, plant));
    EXPECT_TRUE(Owns(Crimson, plant));
    // The 500 of startup cash is added to the captor's 1000, and the loser pays none of it.
    EXPECT_EQ(Crimson->Credits, 1500);
    EXPECT_EQ(Azure->Credits, 1000);
    EXPECT_EQ(plant->CashTimer.Remaining(), 90);
    EXPECT_FALSE(plant->IsPrimaryFactory);
    EXPECT_TRUE(Azure->PowerRecalcNeeded);
    // Spoken has not been cleared since SetUp, so a single entry also shows that the refused
    // change above said nothing.
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_BuildingCaptured"});
}

TEST_F(BuildingCaptureTest, CaptureNoticesByTypeAndSide)
{
    struct Case {
        bool tech;
        bool player_is_loser;
        std::vector<std::string> spoken;
    };
    // Crimson is the captor in each case; only the building's kind and the side the player is on
    // change. The loser of an ordinary building hears nothing.
    const Case cases[] = {
        {false, false, {"EVA_BuildingCaptured"}},
        {false, true, {}},
        {true, false, {"EVA_TechBuildingCaptured"}},
        {true, true, {"EVA_TechBuildingLost"}},
    };
    int32_t col = 4;
    for (const Case& c : cases) {
        Power->NeedsEngineer = c.tech;
        BuildingClass* plant = Put(Power, Azure, col, 8);
        // Captured buildings stay on the map, so each case moves three columns on: 4, 7, 10, 13.
        col += 3;
        World.Set_Player(c.player_is_loser ? Azure : Crimson);
        Spoken.clear();
        ASSERT_TRUE(plant->Change_Owner(Crimson, true));
        EXPECT_EQ(Spoken, c.spoken) << "tech " << c.tech << " loser " << c.player_is_loser;
    }
}

TEST_F(BuildingCaptureTest, MultiplayerCaptureFromAHumanRefundsEveryUpgrade)
{
    for (GameType game : {GAME_NORMAL, GAME_IPX}) {
        Session.Type = game;
        Azure->IsHuman = true;
        // The first building is still standing in the second round, so that one goes to another
        // column.
        BuildingClass* plant = Put(Power, Azure, game == GAME_NORMAL ? 4 : 8, 6);
        // The upgrades are written straight into the building, with the level to match, and
        // nothing is paid for them.
        plant->Upgrades[0] = Silo;
        plant->Upgrades[1] = Silo;
        plant->UpgradeLevel = 2;
        Azure->Credits = 1000;
        ASSERT_TRUE(plant->Change_Owner(Crimson, false));
        if (game == GAME_NORMAL) {
            EXPECT_EQ(plant->UpgradeLevel, 2);
            EXPECT_EQ(Azure->Credits, 1000);
        } else {
            EXPECT_EQ(plant->UpgradeLevel, 0);
            EXPECT_EQ(plant->Upgrades[0], nullptr);
            // The refund goes to the old owner, one silo's refund for each of the two upgrades. In
            // a normal game, the branch above, the upgrades stay with the building.
            EXPECT_EQ(Azure->Credits, 1000 + 2 * Silo->Refund_Amount(Azure, false));
        }
    }
    Azure->IsHuman = false;
}

// The old owner loses what only the captured factory could make.
TEST_F(BuildingCaptureTest, CaptureOfTheLastFactoryLosesItsProduct)
{
    BuildingTypeClass* const factory_type = World.Type<BuildingTypeClass>("FACTORY");
    auto* const tank = World.Type<UnitTypeClass>("TANK");
    ASSERT_TRUE(factory_type && tank);
    const int32_t level = tank->TechLevel;
    // The tank's level is brought below the house's 10 and the house is given plenty of money, so
    // neither can be why production is refused.
    tank->TechLevel = 1;
    Azure->TechLevel = 10;
    Azure->Credits = 100000;
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another factory stays" : "the last factory");
        BuildingClass* const captured = Put(factory_type, Azure, 4, 8);
        captured->IsFactoryReady = true;
        if (another) {
            Put(factory_type, Azure, 10, 8)->IsFactoryReady = true;
        }
        ASSERT_EQ(Azure->Begin_Production(RTTI_UNITTYPE, tank->Get_Heap_ID(), false, false),
                  HouseClass::PRODUCTION_ACCEPTED);
        ASSERT_NE(Azure->UnitFactory, nullptr);
        ASSERT_TRUE(captured->Change_Owner(Crimson, false));
        // The product survives exactly when another ready factory of the old owner remains.
        EXPECT_EQ(Azure->UnitFactory != nullptr, another);
        Delete_All_Buildings();
        // Relies on a factory taking itself out of the list when deleted; otherwise the loop would
        // not end. The house's pointer is cleared afterwards so that it does not refer to a
        // deleted factory in the next round.
        while (Factories.Count() > 0) {
            delete Factories[Factories.Count() - 1];
        }
        Azure->UnitFactory = nullptr;
    }
    tank->TechLevel = level;
}

// What a spy's house gained and its victim lost, in a few words.
std::string Spy_Effects(const HouseClass& victim, const HouseClass& spy, int32_t victim_money)
{
    // Words are added in a fixed order, so a table entry has to list them in that order too:
    // "vehicles options sidebar" matches, "sidebar options vehicles" would not.
    std::string out;
    auto add = [&out](bool yes, const std::string& what) {
        if (yes) {
            out += (out.empty() ? "" : " ") + what;
        }
    };
    add(victim.RadarBlackoutTimer.Remaining() > 0, "radar");
    add(victim.PowerBlackoutTimer.Remaining() > 0, "power");
    add(!Reset_Supers.empty(), "super");
    add(spy.HasStolenAlliedTech, "allied");
    add(spy.HasStolenSovietTech, "soviet");
    // Compares with the money counted before the spy went in: 1000 before and 750 after reads
    // "cash 250".
    add(victim_money != victim.Available_Money(), "cash " + std::to_string(victim_money - victim.Available_Money()));
    add(spy.VehiclesStartVeteran, "vehicles");
    add(spy.InfantryStartVeteran, "infantry");
    add(spy.RecalcNeeded, "options");
    add(Sidebar_Redraws > 0, "sidebar");
    return out;
}

TEST_F(BuildingCaptureTest, InfiltrationByBuildingKind)
{
    BuildingTypeClass* const depot = World.Type<BuildingTypeClass>("DEPOT");
    BuildingTypeClass* const refinery = World.Type<BuildingTypeClass>("REFINERY");
    BuildingTypeClass* const factory = World.Type<BuildingTypeClass>("FACTORY");
    BuildingTypeClass* const barracks = World.Type<BuildingTypeClass>("BARRACKS");
    ASSERT_TRUE(depot && refinery && factory && barracks);
    // The table depends on these two: the silo must have a super weapon to reset, and Azure must
    // be side 0 for its technology to count as allied.
    ASSERT_GE(Silo->SuperWeapon, 0);
    ASSERT_EQ(Azure->SideIndex, 0);
    Rules->SpyPowerBlackout = 300;
    Rules->SpyMoneyStealPercent = 0.25f;
    // Only notes which super was to be reset, and does not reset it. The real reset has a test of
    // its own.
    HouseRows.Super_Reset_Charge = [](SuperClass& super) { Reset_Supers.push_back(&super); };
    HouseRows.Sidebar_Redraw = [] { ++Sidebar_Redraws; };
    const int32_t storage = refinery->Storage;
    const bool radar = Power->Radar;

    struct Case {
        const char* what;
        BuildingTypeClass* type;
        HouseClass* victim;
        bool radar;
        bool build_tech;
        std::string effects;
        std::vector<std::string> victim_hears;
        std::vector<std::string> spy_hears;
    };
    // Each row sets up one reason for a spy to gain something. The second gives a power plant
    // radar as well, and shows that the radar effect then takes the place of the power cut.
    const Case cases[] = {
        {"radar", depot, Azure, true, false, "radar", {"EVA_RadarSabotaged"}, {"EVA_BuildingInfRadarSabotaged"}},
        {"radar and power plant: radar only", Power, Azure, true, false, "radar", {"EVA_RadarSabotaged"},
         {"EVA_BuildingInfRadarSabotaged"}},
        {"power plant", Power, Azure, false, false, "power", {"EVA_PowerSabotaged"},
         {"EVA_BuildingInfiltrated", "EVA_EnemyBasePoweredDown"}},
        {"super weapon site", Silo, Azure, false, false, "super", {}, {"EVA_BuildingInfiltrated"}},
        {"side 0 technology", depot, Azure, false, true, "allied options", {"EVA_TechnologyStolen"},
         {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"}},
        {"side 1 technology", depot, Crimson, false, true, "soviet options", {"EVA_TechnologyStolen"},
         {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"}},
        {"storage", refinery, Azure, false, false, "cash 250", {"EVA_CashStolen"}, {"EVA_BuildingInfCashStolen"}},
        {"vehicle factory", factory, Azure, false, false, "vehicles options sidebar", {"EVA_TechnologyStolen"},
         {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"}},
        {"infantry factory", barracks, Azure, false, false, "infantry options sidebar", {"EVA_TechnologyStolen"},
         {"EVA_BuildingInfiltrated", "EVA_NewTechnologyAcquired"}},
        {"nothing to take", depot, Azure, false, false, "", {}, {}},
    };
    for (const Case& c : cases) {
        // Every case runs twice, once with the player as victim and once as spy. The effects must
        // be the same both times; only the lines heard differ.
        for (const bool player_is_victim : {true, false}) {
            HouseClass* const victim = c.victim;
            HouseClass* const spy = victim == Azure ? Crimson : Azure;
            // Both houses are reset, because each is the victim in some cases and the spy in
            // others.
            for (HouseClass* house : {Azure, Crimson}) {
                house->RadarBlackoutTimer.Start(0);
                house->PowerBlackoutTimer.Start(0);
                house->HasStolenAlliedTech = house->HasStolenSovietTech = false;
                house->VehiclesStartVeteran = house->InfantryStartVeteran = false;
                house->RecalcNeeded = false;
                house->Credits = 1000;
            }
            Reset_Supers.clear();
            Sidebar_Redraws = 0;
            // Written on each pass, so a radar set for one case does not reach the next.
            Power->Radar = depot->Radar = c.radar;
            refinery->Storage = 1000;
            // Added for this pass and removed at its end. If the depot stayed in the list, the
            // last case, a depot with nothing to take, would still yield technology.
            if (c.build_tech) {
                Rules->BuildTech.Add(depot);
            }
            BuildingClass* building = Put(c.type, victim, 6, 6);
            World.Set_Player(player_is_victim ? victim : spy);
            Spoken.clear();
            const int32_t money = victim->Available_Money();

            building->Infiltrated_By(spy);
            EXPECT_EQ(Spy_Effects(*victim, *spy, money), c.effects) << c.what;
            EXPECT_EQ(Spoken, player_is_victim ? c.victim_hears : c.spy_hears) << c.what;
            // Each house has one bit, at the position of its ID.
            EXPECT_EQ(building->SpiedBy, 1u << spy->ID) << c.what;
            if (c.effects == "super") {
                EXPECT_EQ(Reset_Supers, std::vector<SuperClass*>{victim->Supers[Silo->SuperWeapon]});
            }
            if (c.effects == "cash 250") {
                // A quarter of the victim's 1000 is 250, added to the spy's own 1000.
                EXPECT_EQ(spy->Available_Money(), 1250);
            }
            if (c.build_tech) {
                Rules->BuildTech.Delete_Item(depot);
            }
            // The next pass puts its building on the same cell.
            delete building;
        }
    }
    Power->Radar = depot->Radar = radar;
    refinery->Storage = storage;
}

// A spy in the victim's super weapon site makes its super charge again from
// nothing.
TEST_F(BuildingCaptureTest, ASpyInASuperWeaponSiteResetsItsCharge)
{
    SuperClass* const super = Azure->Supers[Silo->SuperWeapon];
    // Makes the super available and fully charged first, so that losing the charge can be seen. No
    // hook is installed here, so the default reset runs.
    super->Enable(false, false, false);
    super->Force_Charged(false);
    ASSERT_TRUE(super->IsReady);
    BuildingClass* building = Put(Silo, Azure, 6, 6);
    building->Infiltrated_By(Crimson);
    EXPECT_FALSE(super->IsReady);
    EXPECT_EQ(super->RechargeTimer.Remaining(), super->Type->RechargeTime);
    delete building;
}

TEST_F(BuildingCaptureTest, CashTheftTakesNoMoreThanTheVictimHas)
{
    BuildingTypeClass* const refinery = World.Type<BuildingTypeClass>("REFINERY");
    const int32_t storage = refinery->Storage;
    refinery->Storage = 1000;
    BuildingClass* building = Put(refinery, Azure, 6, 6);
    // A share of 2.0 asks for 2000 from a house with 1000 and gets 1000. A share of -0.5 takes
    // nothing, and does not move money from the spy to the victim.
    for (const float share : {2.0f, -0.5f}) {
        Azure->Credits = Crimson->Credits = 1000;
        const int32_t before = Azure->Available_Money();
        Rules->SpyMoneyStealPercent = share;
        building->Infiltrated_By(Crimson);
        const int32_t taken = before - Azure->Available_Money();
        EXPECT_EQ(taken, share > 1 ? before : 0) << share;
        // What the victim loses is what the spy gains, with nothing made or lost on the way.
        EXPECT_EQ(Crimson->Available_Money() - 1000, taken) << share;
    }
    refinery->Storage = storage;
}

TEST_F(BuildingCaptureTest, SpiedByBitsAndTheRadarMask)
{
    BuildingTypeClass* const depot = World.Type<BuildingTypeClass>("DEPOT");
    HouseClass* const neutral = World.House("Neutral");
    ASSERT_TRUE(depot && neutral);
    const bool radar = depot->Radar;
    depot->Radar = true;
    BuildingClass* dish = Put(depot, Azure, 6, 6);
    BuildingClass* other = Put(depot, Azure, 10, 6);
    other->Infiltrated_By(neutral);
    dish->Infiltrated_By(Crimson);
    dish->Infiltrated_By(neutral);
    EXPECT_EQ(dish->SpiedBy, (1u << Crimson->ID) | (1u << neutral->ID));
    // The owner's mask joins the bits of all its radar buildings. One has the neutral bit, the
    // other both, so the union equals the second building's mask.
    EXPECT_EQ(Azure->RadarSpiedBy, dish->SpiedBy);

    // A house numbered past the mask leaves no bit.
    const int32_t id = neutral->ID;
    neutral->ID = 40;
    other->SpiedBy = 0;
    other->Infiltrated_By(neutral);
    // The real number comes back before the house is used again, as masks and lookups depend on
    // it.
    neutral->ID = id;
    EXPECT_EQ(other->SpiedBy, 0u);

    // The captor's bit goes; the old owner keeps the bits of the radar it
    // still has, the captor's mask counts the captured one.
    other->Infiltrated_By(neutral);
    ASSERT_TRUE(dish->Change_Owner(Crimson, false));
    EXPECT_EQ(dish->SpiedBy, 1u << neutral->ID);
    EXPECT_EQ(Azure->RadarSpiedBy, 1u << neutral->ID);
    EXPECT_EQ(Crimson->RadarSpiedBy, 1u << neutral->ID);
    // The captor is the spy itself, so the building's last bit goes. Azure has no radar left, and
    // its mask falls to zero.
    ASSERT_TRUE(other->Change_Owner(neutral, false));
    EXPECT_EQ(other->SpiedBy, 0u);
    EXPECT_EQ(Azure->RadarSpiedBy, 0u);
    depot->Radar = radar;
}

TEST_F(BuildingCaptureTest, WhoMaySpy)
{
    BuildingTypeClass* const depot = World.Type<BuildingTypeClass>("DEPOT");
    const bool spyable = depot->Spyable;
    depot->Spyable = true;
    BuildingClass* building = Put(depot, Azure, 6, 6);
    World.Set_Player(Crimson);
    TheMap.Shroud_Whole_Map();
    EXPECT_FALSE(building->Can_Spy(Crimson)) << "under the player's shroud";
    EXPECT_TRUE(building->Can_Spy(World.House("Neutral"))) << "the map keeps no shroud of others";
    TheMap.Reveal_Map_Quick();
    EXPECT_TRUE(building->Can_Spy(Crimson));
    EXPECT_FALSE(building->Can_Spy(Azure)) << "its own house";
    EXPECT_FALSE(building->Can_Spy(nullptr));
    // Only Crimson's own list of allies is changed, so it is the spying house's view of the
    // alliance that stops it.
    Crimson->Allies |= (1u << Azure->ID);
    EXPECT_FALSE(building->Can_Spy(Crimson)) << "an ally";
    Crimson->Allies &= ~(1u << Azure->ID);
    depot->Spyable = false;
    EXPECT_FALSE(building->Can_Spy(Crimson)) << "not Spyable";
    depot->Spyable = spyable;
}

TEST_F(BuildingCaptureTest, EmptiedGarrisonGoesBackToTheCivilians)
{
    BuildingClass* hut = Put(CivHouse, Azure, 6, 6);
    World.Set_Player(Azure);
    HouseClass* const civilians = World.House("Civilian");
    ASSERT_NE(civilians, nullptr);
    // No civilian house: nobody to hand the building to.
    char name[sizeof(civilians->Type->IniName)];
    std::memcpy(name, civilians->Type->IniName, sizeof(name));
    std::strcpy(civilians->Type->IniName, "Nobody");
    hut->Garrison_Update();
    std::memcpy(civilians->Type->IniName, name, sizeof(name));
    EXPECT_EQ(hut->Owner, Azure);
    EXPECT_TRUE(Spoken.empty());

    // The world's civilians take it back.
    hut->Garrison_Update();
    EXPECT_EQ(hut->Owner, civilians);
    EXPECT_TRUE(Owns(civilians, hut));
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_StructureAbandoned"});
}

TEST_F(BuildingCaptureTest, SurvivorCount)
{
    Power->Crewed = true;
    BuildingClass* plant = Put(Power, Azure, 6, 6);
    const int32_t value = Power->Refund_Amount(Azure, false);
    // Below 8, rounding would upset the table. With a value of 7, a quarter is 1, doubled 2, and 7
    // / 2 gives 3 survivors where the reduced case expects 2.
    ASSERT_GE(value, 8);
    struct Case {
        const char* what;
        bool crewed;
        int32_t divisor;
        bool reduced;
        bool released;
        int32_t count;
    };
    // With a value of 800: a divisor of 400 gives 2; a divisor of 200 is doubled to 400 and also
    // gives 2; 801 gives 0, raised to 1; and 1 gives 800, held to 5. A divisor of zero or less
    // gives none, so there is no division by zero.
    const Case cases[] = {
        {"half the value", true, value / 2, false, false, 2},
        {"reduced doubles the divisor", true, value / 4, true, false, 2},
        {"at least one", true, value + 1, false, false, 1},
        {"at most five", true, 1, false, false, 5},
        {"no crew", false, 1, false, false, 0},
        {"no divisor", true, 0, false, false, 0},
        {"negative divisor", true, -3, false, false, 0},
        {"already released", true, 1, false, true, 0},
    };
    for (const Case& c : cases) {
        Power->Crewed = c.crewed;
        Rules->AlliedSurvivorDivisor = c.divisor;
        // Azure is on the allied side. If the soviet divisor were read by mistake, the first case
        // would give 5 and not 2.
        Rules->SovietSurvivorDivisor = 1;
        plant->ReducedSurvivors = c.reduced;
        plant->SurvivorsReleased = c.released;
        EXPECT_EQ(plant->Survivor_Count(), c.count) << c.what;
    }
    // A soviet owner counts by its own divisor.
    plant->ReducedSurvivors = plant->SurvivorsReleased = false;
    Power->Crewed = true;
    // With an allied divisor of 0 the count would be 0, so the 3 can only come from the soviet
    // one.
    Rules->AlliedSurvivorDivisor = 0;
    Rules->SovietSurvivorDivisor = value / 3;
    const int32_t side = Azure->SideIndex;
    Azure->SideIndex = 1;
    EXPECT_EQ(plant->Survivor_Count(), 3);
    Azure->SideIndex = side;
}

TEST_F(BuildingCaptureTest, ConstructionYardCrewIsAnEngineerOneTimeInFour)
{
    ASSERT_NE(Rules->Engineer, nullptr);
    Yard->Crewed = true;
    Power->Crewed = true;
    BuildingClass* yard = Put(Yard, Azure, 4, 4);
    BuildingClass* plant = Put(Power, Azure, 9, 4);
    // A fixed seed gives the same draws in each run, so the counts below cannot fail by chance now
    // and then.
    Scen->RandomNumber = R250RandomClass(77);
    int32_t engineers = 0;
    constexpr int32_t TRIES = 400;
    for (int32_t i = 0; i < TRIES; ++i) {
        engineers += yard->Crew_Type() == Rules->Engineer;
        // The power plant is asked in the same loop, and must not yield an engineer even once.
        EXPECT_NE(plant->Crew_Type(), Rules->Engineer);
    }
    // One in four of 400 is 100. The bounds are 60 and 140, wide enough for chance but not for
    // odds such as one in two or one in ten.
    EXPECT_GT(engineers, TRIES * 15 / 100);
    EXPECT_LT(engineers, TRIES * 35 / 100);

    yard->ReducedSurvivors = true;
    // At one in four, fifty tries without an engineer would happen by luck less than once in a
    // million, so none here means that reduced survivors rule engineers out.
    for (int32_t i = 0; i < 50; ++i) {
        EXPECT_NE(yard->Crew_Type(), Rules->Engineer);
    }
}

}  // namespace
