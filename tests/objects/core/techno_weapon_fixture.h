#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "ai/house.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/core/techno_weapon_rows.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

// The tiny world with its tanks (Cannon: 5.75 cells of a straight shot with
// AP), the weapons of its rules and a howitzer, and the weapon rows put back as they were
// after each test.
class TechnoWeaponTest : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Cannon = World.Type<WeaponTypeClass>("Cannon");
        Gun = World.Type<WeaponTypeClass>("MachineGun");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Cannon && Gun && Azure && Crimson);
        // No type of the tiny rules carries a shell: one made here.
        Artillery = WeaponTypeClass::Find_Or_Make("Howitzer");
        Artillery->Range = 2304;
        Artillery->Damage = 80;
        Artillery->Projectile = BulletTypeClass::Find_Or_Make("Shell");
        Artillery->Projectile->Arcing = true;
        Artillery->Warhead = Cannon->Warhead;
        ASSERT_EQ(Tank->Weapon_Record(0)->Weapon, Cannon);
    }
    void TearDown() override { TechnoWeaponRows = SavedRows; }

    // Going, a techno leaves the map first: the display layers list what
    // is placed.
    struct Unplace {
        void operator()(TechnoClass* techno) const
        {
            techno->Remove_From_Map();
            delete techno;
        }
    };
    using Made = std::unique_ptr<TechnoClass, Unplace>;

    // A placed techno of the type at picture cell (col, row).
    Made Make(TechnoTypeClass* type, HouseClass* house, int32_t col, int32_t row)
    {
        return Made(World.Make(type, house, col, row).release());
    }
    Made Make_Tank(HouseClass* house, int32_t col, int32_t row) { return Make(Tank, house, col, row); }

    TestWorld World{"tiny"};
    TechnoWeaponStepRows SavedRows = TechnoWeaponRows;
    UnitTypeClass* Tank = nullptr;
    WeaponTypeClass* Cannon = nullptr;
    WeaponTypeClass* Gun = nullptr;
    WeaponTypeClass* Artillery = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};
