// A techno's weapons: the records it takes from its type by rank and index,
// the weapon it picks for a target, ammunition and the damage estimate.
#include <gtest/gtest.h>

#include "map/cell.h"
#include "map/land_type.h"
#include "objects/core/mission_type.h"
#include "rules/speed_type.h"
#include "techno_weapon_fixture.h"
#include "world/test_world.h"

namespace {

// Places technos from the fixture's tiny world, writes to their type, weapon and warhead objects,
// and checks what the techno answers. Those objects are shared: the firer and the enemy are both
// of type Tank, so a change meant for one also reaches the other. Changes stay in force until the
// same test overwrites them, so the order of the steps matters.
TEST_F(TechnoWeaponTest, RecordsByIndexAndRank)
{
    auto tank = Make_Tank(Azure, 4, 6);
    // Slots 0 to 14 give the type's own record, compared by address; an index outside them gives
    // null.
    EXPECT_EQ(tank->Get_Weapon(-1), nullptr);
    EXPECT_EQ(tank->Get_Weapon(0), Tank->Weapon_Record(0));
    EXPECT_EQ(tank->Get_Weapon(14), Tank->Weapon_Record(14));
    // A weapon index from a save may lie anywhere.
    EXPECT_EQ(tank->Get_Weapon(15), nullptr);
    EXPECT_EQ(tank->Get_Weapon(-2), nullptr);
    EXPECT_EQ(tank->Get_Weapon(1000000), nullptr);

    // An elite without an elite weapon uses the normal record.
    tank->Veterancy.Set_Elite(true);
    EXPECT_EQ(tank->Get_Weapon(0), Tank->Weapon_Record(0));
    // Only the weapon inside the elite record is set here, and that alone switches the elite from
    // the normal record to the elite one.
    Tank->Elite_Weapon_Record(0)->Weapon = Gun;
    EXPECT_EQ(tank->Get_Weapon(0), Tank->Elite_Weapon_Record(0));
    // Leaves elite rank, so slot 0 is the normal record with the Cannon again, although the elite
    // record still holds the Gun.
    tank->Veterancy.Set_Veteran(true);
    EXPECT_EQ(tank->Get_Weapon(0)->Weapon, Cannon);

    EXPECT_TRUE(tank->Has_Current_Weapon());
    EXPECT_EQ(tank->Get_Weapon_Slot(), Tank->Weapon_Record(0));
    // With the current weapon at 0, Get_Weapon_Slot gives record 0 while Get_Weapon_Record gives
    // record 1.
    EXPECT_EQ(tank->Get_Weapon_Record(), Tank->Weapon_Record(1));
    EXPECT_FALSE(tank->Has_Area_Fire_Weapon());
    Tank->Weapon_Record(1)->Weapon = Gun;
    Gun->AreaFire = true;
    EXPECT_TRUE(tank->Has_Area_Fire_Weapon());
    EXPECT_EQ(tank->Type_Speed(), Tank->Speed);
}

TEST_F(TechnoWeaponTest, MultiWeaponTypesSelectByIndex)
{
    auto tank = Make_Tank(Azure, 4, 6);
    // While the type is not a multi-weapon one, -1, 0 and 1 pass and 2 is refused.
    for (int32_t index : {-1, 0, 1}) {
        EXPECT_TRUE(tank->Is_Valid_Weapon_Index(index)) << index;
    }
    EXPECT_FALSE(tank->Is_Valid_Weapon_Index(2));
    EXPECT_EQ(tank->Current_Weapon_Index(), 0);

    Tank->TurretCount = 3;
    Tank->WeaponCount = 3;
    EXPECT_TRUE(tank->Is_Valid_Weapon_Index(2));
    EXPECT_FALSE(tank->Is_Valid_Weapon_Index(3));
    EXPECT_FALSE(tank->Is_Valid_Weapon_Index(-2));

    // The turret number comes first and the weapon index second: weapon 0 sits on turret 4, weapon
    // 2 on turret 6.
    Tank->Set_Weapon_Turret(4, 0);
    Tank->Set_Weapon_Turret(6, 2);
    tank->Select_Weapon(2);
    EXPECT_EQ(tank->CurrentWeaponIndex, 2);
    EXPECT_EQ(tank->Get_Turret_Number(), 6);
    EXPECT_EQ(tank->Current_Weapon_Index(), 2);
    // Asking also clears the change, so the second call in a row answers false.
    EXPECT_TRUE(tank->Turret_Number_Changed());
    EXPECT_FALSE(tank->Turret_Number_Changed());
    // An index out of range falls back to weapon 0 and its turret 4. Weapon 2 is selected first in
    // each round, so the 0 comes from the bad index and is not left over.
    for (int32_t index : {15, -1, 99}) {
        tank->Select_Weapon(2);
        tank->Select_Weapon(index);
        EXPECT_EQ(tank->CurrentWeaponIndex, 0) << index;
        EXPECT_EQ(tank->Get_Turret_Number(), 4) << index;
    }
    // A charge turret keeps what it has.
    Tank->IsChargeTurret = true;
    // Index 2 was accepted above, so the 0 left by the loop shows that this call changed nothing.
    tank->Select_Weapon(2);
    EXPECT_EQ(tank->CurrentWeaponIndex, 0);
}

TEST_F(TechnoWeaponTest, AmmunitionAndDamageEstimate)
{
    auto tank = Make_Tank(Azure, 4, 6);
    // Ammo before and after one shot: -1 and 0 stay as they are, other counts drop by one.
    const int32_t ammo[][2] = {{-1, -1}, {0, 0}, {1, 0}, {5, 4}};
    for (const auto& row : ammo) {
        tank->Ammo = row[0];
        tank->Decrease_Ammo();
        EXPECT_EQ(tank->Ammo, row[1]) << row[0];
    }

    Cannon->Damage = 60;
    Cannon->AmbientDamage = 4;
    Gun->Damage = 15;
    Gun->AmbientDamage = 0;
    // Damage and ambient damage are added: 60 + 4 = 64.
    EXPECT_EQ(tank->Combat_Damage(0), 64);
    EXPECT_EQ(tank->Combat_Damage(1), 0);  // empty slot
    // Index -1 averages over the filled slots only, so one weapon gives 64 and not 32.
    EXPECT_EQ(tank->Combat_Damage(-1), 64);
    Tank->Weapon_Record(1)->Weapon = Gun;
    // The division is in whole numbers: 79 / 2 gives 39.
    EXPECT_EQ(tank->Combat_Damage(-1), (64 + 15) / 2);
    Tank->Weapon_Record(0)->Weapon = nullptr;
    EXPECT_EQ(tank->Combat_Damage(-1), 15);
    Tank->Weapon_Record(1)->Weapon = nullptr;
    // With both slots empty there is nothing to average and the estimate is 0.
    EXPECT_EQ(tank->Combat_Damage(-1), 0);
    // A multi-weapon type estimates its current weapon.
    Tank->TurretCount = 2;
    // Slots 0 and 1 are still empty, so the 15 can only come from slot 2.
    Tank->Weapon_Record(2)->Weapon = Gun;
    tank->CurrentWeaponIndex = 2;
    EXPECT_EQ(tank->Combat_Damage(-1), 15);
}

TEST_F(TechnoWeaponTest, WeaponForTheTarget)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto enemy = Make_Tank(Crimson, 6, 6);
    CellClass& target_cell = *enemy->Get_Cell_Ptr();
    Tank->Weapon_Record(1)->Weapon = Gun;
    WarheadTypeClass* const ap = Cannon->Warhead;
    WarheadTypeClass* const sa = Gun->Warhead;
    // The harmless cases zero an entry in one warhead; were it shared, both weapons would become
    // harmless at once.
    ASSERT_NE(ap, sa);

    // Set is a plain function pointer, so its lambdas cannot capture and get the fixture and both
    // technos as arguments.
    struct Case {
        const char* Name;
        void (*Set)(TechnoWeaponTest& t, TechnoClass& tank, TechnoClass& enemy);
        AbstractClass* Target;
        int32_t Expected;
    };
    // Expected is 0 for the primary and 1 for the secondary; a multi-weapon type returns its
    // current index, here 5, with -1 turned into 0.
    const Case cases[] = {
        {"plain", [](auto&, auto&, auto&) {}, enemy.get(), 0},
        {"no target", [](auto&, auto&, auto&) {}, nullptr, 0},
        {"cell target", [](auto&, auto&, auto&) {}, &target_cell, 0},
        {"no secondary", [](auto& t, auto&, auto&) { t.Tank->Weapon_Record(1)->Weapon = nullptr; }, enemy.get(), 0},
        {"secondary never used", [](auto& t, auto&, auto&) { t.Gun->NeverUse = true; }, enemy.get(), 0},
        {"multi-weapon current", [](auto& t, auto& tank, auto&) { t.Tank->TurretCount = 2; tank.CurrentWeaponIndex = 5; },
         enemy.get(), 5},
        {"multi-weapon none current", [](auto& t, auto& tank, auto&) { t.Tank->TurretCount = 2; tank.CurrentWeaponIndex = -1; },
         enemy.get(), 0},
        {"area fire while unloading",
         [](auto& t, auto& tank, auto&) {
             t.Gun->AreaFire = true;
             tank.Set_Mission(MISSION_UNLOAD);
         },
         nullptr, 1},
        {"secondary harmless",
         [](auto& t, auto&, auto& enemy) { t.Gun->Warhead->Verses[enemy.Techno_Type_Class()->Armor] = 0.0; },
         enemy.get(), 0},
        {"primary harmless",
         [](auto& t, auto&, auto& enemy) { t.Cannon->Warhead->Verses[enemy.Techno_Type_Class()->Armor] = 0.0; },
         enemy.get(), 1},
        {"anti-air secondary at a flyer",
         [](auto& t, auto&, auto& enemy) {
             // The height matters as much as the flag: the next case sets AA alone and stays with
             // the primary.
             t.Gun->Projectile->AA = true;
             enemy.Set_Height(1000);
         },
         enemy.get(), 1},
        {"anti-air secondary at the ground", [](auto& t, auto&, auto&) { t.Gun->Projectile->AA = true; }, enemy.get(), 0},
        {"naval target, secondary by table",
         [](auto& t, auto&, auto& enemy) {
             enemy.Get_Cell_Ptr()->LandType = LAND_WATER;
             // Underwater on the shared type marks the enemy as well, which gives the table's row
             // for 1 and underwater: the secondary.
             t.Tank->NavalTargeting = 1;
             t.Tank->Underwater = true;
         },
         enemy.get(), 1},
        {"naval target, none by table",
         [](auto& t, auto&, auto& enemy) {
             enemy.Get_Cell_Ptr()->LandType = LAND_BEACH;
             // For 6 the table answers -1, and the pick then comes out as the primary.
             t.Tank->NavalTargeting = 6;
             t.Gun->Projectile->AA = true;
         },
         enemy.get(), 0},
    };
    const double ap_verses = ap->Verses[Tank->Armor];
    const double sa_verses = sa->Verses[Tank->Armor];
    // Every field a case may change is put back before the next one. A new case that writes to
    // another field needs a reset here too, or it leaks into the cases after it.
    for (const Case& c : cases) {
        Tank->Weapon_Record(1)->Weapon = Gun;
        Tank->TurretCount = 0;
        Tank->NavalTargeting = 0;
        Tank->Underwater = false;
        Gun->NeverUse = false;
        Gun->AreaFire = false;
        Gun->Projectile->AA = false;
        ap->Verses[Tank->Armor] = ap_verses;
        sa->Verses[Tank->Armor] = sa_verses;
        tank->CurrentWeaponIndex = 0;
        tank->Set_Mission(MISSION_GUARD);
        enemy->Set_Height(0);
        target_cell.LandType = LAND_CLEAR;
        c.Set(*this, *tank, *enemy);
        EXPECT_EQ(tank->Get_Weapon_Index(c.Target), c.Expected) << c.Name;
    }
}

TEST_F(TechnoWeaponTest, NavalTargetingTable)
{
    auto tank = Make_Tank(Azure, 4, 6);
    auto other = Make_Tank(Crimson, 6, 6);
    TechnoTypeClass* const other_type = other->Techno_Type_Class();
    struct Case {
        int32_t Naval;
        bool Underwater;
        int32_t Cloak;
        bool Organic;
        ::SpeedType Speed;
        int32_t Expected;
    };
    // An answer of -1 means neither weapon. Under 0 it takes both underwater and cloak state 2 to
    // get it; under 4 a tracked target gives 1, but a hovering or organic one gives 0.
    const Case cases[] = {
        {0, false, 0, false, SPEED_TRACK, 0},  {0, true, 0, false, SPEED_TRACK, 0},
        {0, true, 2, false, SPEED_TRACK, -1},  {0, false, 2, false, SPEED_TRACK, 0},
        {1, true, 0, false, SPEED_TRACK, 1},   {1, false, 0, false, SPEED_TRACK, 0},
        {2, true, 0, false, SPEED_TRACK, 0},   {2, false, 0, false, SPEED_TRACK, -1},
        {3, false, 0, true, SPEED_TRACK, 1},   {3, false, 0, false, SPEED_TRACK, 0},
        {4, false, 0, false, SPEED_TRACK, 1},  {4, false, 0, false, SPEED_HOVER, 0},
        {4, false, 0, true, SPEED_TRACK, 0},   {5, true, 2, true, SPEED_TRACK, 0},
        {6, false, 0, false, SPEED_TRACK, -1}, {7, true, 0, false, SPEED_TRACK, 0},
        {-1, true, 0, false, SPEED_TRACK, 0},
    };
    // The table reads the firer's type and the target's, which are one here.
    for (const Case& c : cases) {
        Tank->NavalTargeting = c.Naval;
        other_type->Underwater = c.Underwater;
        other_type->Organic = c.Organic;
        other_type->SpeedType = c.Speed;
        // The cloak state belongs to the target itself, while the four values above are written to
        // the type.
        other->CloakState = c.Cloak;
        EXPECT_EQ(tank->Naval_Weapon_Index(other.get()), c.Expected)
            << c.Naval << " underwater " << c.Underwater << " cloak " << c.Cloak << " organic " << c.Organic;
    }
    // The last row left NavalTargeting at -1, which gave 0 for a techno, so these -1 answers come
    // from the target being null or a cell.
    EXPECT_EQ(tank->Naval_Weapon_Index(nullptr), -1);
    EXPECT_EQ(tank->Naval_Weapon_Index(other->Get_Cell_Ptr()), -1);
}

}  // namespace
