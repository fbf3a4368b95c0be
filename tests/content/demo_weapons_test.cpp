// Every weapon a demo type carries, fired at a still enemy tank as far off
// as the weapon reaches, lands on it and damages it: a shell falls under the
// rules' gravity on its way, so its flight has to come down on the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/class_factories.h"
#include "map/map.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/core/techno_type.h"
#include "objects/units/unit.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

struct Armed {
    TechnoTypeClass* Type;
    int32_t Slot;
    WeaponTypeClass* Weapon;
};

// Every slot of the profile's types that holds a damaging weapon (one that
// takes a mind or erases its target damages nothing).
std::vector<Armed> Damaging_Weapons()
{
    std::vector<Armed> armed;
    for (int32_t i = 0; i < AbstractTypes.Count(); ++i) {
        auto* const type = dynamic_cast<TechnoTypeClass*>(AbstractTypes[i]);
        if (type == nullptr) {
            continue;
        }
        for (int32_t slot = 0; slot < 2; ++slot) {
            WeaponTypeClass* const weapon = type->Weapon_Record(slot)->Weapon;
            if (weapon != nullptr && weapon->Damage > 1 && weapon->Warhead != nullptr &&
                !weapon->Warhead->MindControl && !weapon->Warhead->Temporal) {
                armed.push_back({type, slot, weapon});
            }
        }
    }
    return armed;
}

TEST(DemoWeapons, EachWeaponHitsAStillTankAtItsFullRange)
{
    TestWorld world("demo2");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    Register_Class_Factories();
    auto* const tank = world.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    const std::vector<Armed> armed = Damaging_Weapons();
    std::vector<std::string> names;
    for (const Armed& a : armed) {
        names.push_back(a.Weapon->IniName);
    }
    // The direct-fire weapons are among them.
    for (const char* weapon : {"Cannon", "MachineGun"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), weapon), names.end()) << weapon;
    }
    for (const Armed& a : armed) {
        SCOPED_TRACE(std::string(a.Weapon->IniName) + " of " + a.Type->IniName);
        std::unique_ptr<UnitClass> victim = world.Make_Unit(tank, world.House("Crimson"), 4, 8);
        ASSERT_NE(victim, nullptr);
        // The firer stands due west of the tank, exactly its range away.
        const Coordinate at = victim->Center_Coord();
        const Coordinate from{at.X - a.Weapon->Range, at.Y, at.Z};
        std::unique_ptr<TechnoClass> firer = world.Make(a.Type, world.House("Azure"), 2, 8);
        ASSERT_NE(firer, nullptr);
        firer->Remove_From_Map();
        ASSERT_TRUE(firer->Place_On_Map(from, 0));
        ASSERT_EQ(firer->Distance_To(victim.get()), a.Weapon->Range);
        const int32_t strength = victim->Strength;
        firer->Assign_Target(victim.get());
        ASSERT_NE(firer->Fire_At(victim.get(), a.Slot), nullptr);
        for (int32_t frame = 0; frame < 200 && Bullets.Count() > 0; ++frame) {
            world.Logic_Step();
        }
        EXPECT_EQ(Bullets.Count(), 0);
        EXPECT_LT(victim->Strength, strength);
        firer->Remove_From_Map();
        victim->Remove_From_Map();
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
    }
    Revoke_Class_Factories();
}

}  // namespace
