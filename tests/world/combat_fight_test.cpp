// Two enemy tanks on the battle world shoot at each other until one is
// destroyed: every shot, flight, explosion and hit is game state, so the
// frame checksums agree from run to run and in another process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "rules/anim_type.h"
#include "rules/bullet_type.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

struct Fight {
    std::vector<uint32_t> Trail;
    int32_t Shots = 0;
    int32_t Frames = 0;
    bool Ended = false;
};

// Each frame a tank that may fire at the other does; then one logic step.
Fight Run_Fight()
{
    Fight fight;
    TestWorld world("battle");
    EXPECT_TRUE(world.Loaded()) << world.Error();
    Register_Class_Factories();
    Scen->RandomNumber = R250RandomClass(51);
    UnitTypeClass* tank = world.Type<UnitTypeClass>("TANK");
    // Shells: a lobbed shot comes down on its target.
    world.Type<WeaponTypeClass>("Cannon")->Projectile->Arcing = true;
    std::unique_ptr<TechnoClass> azure = world.Make(tank, world.House("Azure"), 10, 24);
    std::unique_ptr<TechnoClass> crimson = world.Make(tank, world.House("Crimson"), 14, 24);
    // In their cells' ground chains, as the concrete kinds put themselves
    // there when placed: the explosions find them there.
    for (TechnoClass* techno : {azure.get(), crimson.get()}) {
        techno->Get_Cell_Ptr()->Add_Object(techno, false);
    }
    azure->Assign_Target(crimson.get());
    crimson->Assign_Target(azure.get());
    for (; fight.Frames < 3000 && !fight.Ended; ++fight.Frames) {
        for (auto [shooter, victim] : {std::pair{azure.get(), crimson.get()}, std::pair{crimson.get(), azure.get()}}) {
            if (shooter->Can_Fire(victim, 0, true) == FIRE_OK && shooter->Fire_At(victim, 0) != nullptr) {
                ++fight.Shots;
            }
        }
        world.Logic_Step(1);
        fight.Ended = azure->Strength <= 0 || crimson->Strength <= 0;
    }
    fight.Trail = world.Crc_Trail();
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    for (TechnoClass* techno : {azure.get(), crimson.get()}) {
        techno->Get_Cell_Ptr()->Remove_Object(techno, false);
        techno->Remove_From_Map();
    }
    azure.reset();
    crimson.reset();
    Revoke_Class_Factories();
    return fight;
}

TEST(CombatFight, TwoTanksFightToTheEndTheSameWayTwiceAndInAnotherProcess)
{
    const Fight first = Run_Fight();
    ASSERT_TRUE(first.Ended) << first.Shots << " shots in " << first.Frames << " frames";
    // Several shells each way before one tank falls.
    EXPECT_GT(first.Shots, 4);
    ASSERT_EQ(first.Trail.size(), static_cast<size_t>(first.Frames));
    EXPECT_EQ(Run_Fight().Trail, first.Trail);

    const auto theirs = Trail_From_Child([] { return Run_Fight().Trail; });
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*theirs, first.Trail);
}

// A shot in flight and its muzzle flash are map objects: the world's
// checksum and dump see them.
TEST(CombatFight, BulletsAndAnimationsAreInTheWorldState)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    // The shot's flash is the only animation: the buildings that play
    // theirs go.
    world.Clear_Buildings();
    ASSERT_EQ(AnimList.Count(), 0);
    Register_Class_Factories();
    Scen->RandomNumber = R250RandomClass(51);
    UnitTypeClass* tank = world.Type<UnitTypeClass>("TANK");
    WeaponTypeClass* cannon = world.Type<WeaponTypeClass>("Cannon");
    AnimTypeClass* flash = AnimTypeClass::Find_Or_Make("FIGHTFLASH");
    cannon->Anim.Add(flash);
    std::unique_ptr<TechnoClass> azure = world.Make(tank, world.House("Azure"), 10, 24);
    std::unique_ptr<TechnoClass> crimson = world.Make(tank, world.House("Crimson"), 14, 24);
    azure->Assign_Target(crimson.get());
    const int32_t before = world.Crc();
    const std::string quiet = world.Dump();

    BulletClass* shot = azure->Fire_At(crimson.get(), 0);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(AnimList.Count(), 1);
    EXPECT_GE(Objects.ID(shot), 0);
    EXPECT_GE(Objects.ID(AnimList[0]), 0);
    EXPECT_NE(world.Crc(), before);
    const std::string loud = world.Dump();
    EXPECT_NE(loud.find("Bullet"), std::string::npos) << loud;
    EXPECT_NE(loud.find("Anim"), std::string::npos) << loud;
    EXPECT_EQ(quiet.find("Bullet"), std::string::npos);

    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    cannon->Anim.Clear();
    for (TechnoClass* techno : {azure.get(), crimson.get()}) {
        techno->Remove_From_Map();
    }
    Revoke_Class_Factories();
}

}  // namespace
