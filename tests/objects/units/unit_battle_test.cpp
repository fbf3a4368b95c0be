// The battle world's two forces of vehicles hunt each other until one side
// is gone: the same frames checksum alike from run to run and in another
// process, and no destroyed vehicle is left in any list.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/display.h"
#include "game/logic.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/units/unit.h"
#include "rules/bullet_type.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/child_trail.h"
#include "world/test_world.h"

namespace {

// The last survivors chase each other for a while: room for that.
constexpr int32_t FRAME_LIMIT = 20000;

struct Battle {
    std::vector<uint32_t> Trail;
    int32_t Frames = 0;
    int32_t Azure = 0;
    int32_t Crimson = 0;
    // Vehicles listed in Logic or a layer but not in Units.
    int32_t Strays = 0;
};

int32_t Count_Of(const HouseClass* house)
{
    int32_t count = 0;
    for (int32_t i = 0; i < Units.Count(); ++i) {
        count += Units[i]->Owner == house ? 1 : 0;
    }
    return count;
}

bool Is_Listed(const ObjectClass* object)
{
    for (int32_t i = 0; i < Units.Count(); ++i) {
        if (Units[i] == object) {
            return true;
        }
    }
    return false;
}

int32_t Strays()
{
    int32_t strays = 0;
    auto check = [&strays](const ObjectClass* object) {
        strays += object->Get_RTTI() == RTTI_UNIT && !Is_Listed(object) ? 1 : 0;
    };
    for (int32_t i = 0; i < Logic.Count(); ++i) {
        check(Logic[i]);
    }
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
        for (int32_t i = 0; i < DisplayClass::Layer[layer].Count(); ++i) {
            check(DisplayClass::Layer[layer][i]);
        }
    }
    return strays;
}

Battle Run_Battle()
{
    Battle battle;
    TestWorld world("battle");
    EXPECT_TRUE(world.Loaded()) << world.Error();
    // The vehicles' fight: the squads stay out of it.
    world.Clear_Infantry();
    // A seed whose battle (the hurt tanks smoking and sparking) ends.
    Scen->RandomNumber = R250RandomClass(52);
    // Shells: a lobbed shot comes down on its target.
    world.Type<WeaponTypeClass>("Cannon")->Projectile->Arcing = true;
    HouseClass* const azure = world.House("Azure");
    HouseClass* const crimson = world.House("Crimson");
    EXPECT_EQ(Count_Of(azure), 8);
    EXPECT_EQ(Count_Of(crimson), 8);
    for (int32_t i = 0; i < Units.Count(); ++i) {
        Units[i]->Assign_Mission(MISSION_HUNT, true);
    }
    for (; battle.Frames < FRAME_LIMIT; ++battle.Frames) {
        world.Logic_Step(1);
        battle.Strays += Strays();
        if (Count_Of(azure) == 0 || Count_Of(crimson) == 0) {
            ++battle.Frames;
            break;
        }
    }
    battle.Azure = Count_Of(azure);
    battle.Crimson = Count_Of(crimson);
    battle.Trail = world.Crc_Trail();
    while (Bullets.Count() > 0) {
        delete Bullets[Bullets.Count() - 1];
    }
    while (AnimList.Count() > 0) {
        delete AnimList[AnimList.Count() - 1];
    }
    return battle;
}

TEST(UnitBattle, TwoForcesFightUntilOneIsGoneTheSameWayTwiceAndInAnotherProcess)
{
    const Battle first = Run_Battle();
    ASSERT_TRUE(first.Azure == 0 || first.Crimson == 0)
        << first.Azure << " and " << first.Crimson << " left after " << first.Frames << " frames";
    EXPECT_EQ(first.Strays, 0);
    ASSERT_EQ(first.Trail.size(), static_cast<size_t>(first.Frames));
    const Battle second = Run_Battle();
    EXPECT_EQ(second.Trail, first.Trail);
    EXPECT_EQ(second.Azure + second.Crimson, first.Azure + first.Crimson);

    const auto theirs = Trail_From_Child([] { return Run_Battle().Trail; });
    ASSERT_TRUE(theirs.has_value());
    EXPECT_EQ(*theirs, first.Trail);
}

// A vehicle without a turret already in range of a building, facing away:
// the attack keeps it where it stands, so it turns and fires instead of
// being sent from cell to cell. Cases: the building east, then west.
TEST(UnitBattle, AnAttackerInRangeStaysToTurnAndFire)
{
    for (const int32_t offset : {3, -4}) {
        SCOPED_TRACE(offset);
        TestWorld world("battle");
        ASSERT_TRUE(world.Loaded()) << world.Error();
        world.Clear_Vehicles();
        world.Clear_Infantry();
        Scen->RandomNumber = R250RandomClass(51);
        auto apc = world.Make_Unit(world.Type<UnitTypeClass>("APC"), world.House("Azure"), 20, 24);
        auto target = world.Make(world.Type<BuildingTypeClass>("POWER"), world.House("Crimson"), 20 + offset, 24);
        ASSERT_NE(apc, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(apc->In_Range_Of_Target(target.get()));
        DirStruct away;
        away.Set_Facing(offset > 0 ? 192 : 64);
        apc->BodyFacing.Set_Immediate(away);
        apc->Assign_Target(target.get());
        apc->Assign_Mission(MISSION_ATTACK, true);
        const int32_t full = target->Strength;
        int32_t moves = 0;
        ::Cell last = apc->Get_Cell();
        for (int32_t frame = 0; frame < 600 && target->Strength == full; ++frame) {
            world.Logic_Step(1);
            moves += apc->Get_Cell() != last ? 1 : 0;
            last = apc->Get_Cell();
        }
        EXPECT_LT(target->Strength, full) << moves << " cell changes";
        EXPECT_LE(moves, 1);
        while (Bullets.Count() > 0) {
            delete Bullets[Bullets.Count() - 1];
        }
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
    }
}

}  // namespace
