// Supers in a running world: granted by a building, charged by the frames,
// and the countdown list kept in its order through a saved game.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "objects/core/save_game.h"
#include "objects/effects/anim.h"
#include "rules/rules.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/super_weapon_type.h"
#include "world/test_world.h"

namespace {

// The owners of the listed countdowns, in list order.
std::vector<std::string> Countdown_Owners()
{
    std::vector<std::string> owners;
    for (int32_t i = 0; i < EnabledSupers.Count(); ++i) {
        const SuperClass* super = EnabledSupers[i];
        owners.push_back(super->House != nullptr ? super->House->Type->IniName : "?");
    }
    return owners;
}

// A building that grants the super makes the house's next refresh enable
// it; the frames then charge it until it is ready.
TEST(SuperWorld, ABuildingGrantsItsSuperAndTheFramesChargeIt)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    BuildingTypeClass* const turret = world.Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(turret, nullptr);
    ASSERT_GE(turret->SuperWeapon, 0);
    SuperWeaponTypeClass* const strike = SuperWeaponTypeHeap[turret->SuperWeapon];
    strike->RechargeTime = 30;
    strike->IsPowered = false;
    // The house keeps its power balance: a draining turret alone would
    // grant the super on hold.
    turret->PowerDrain = 0;
    HouseClass* const house = Houses[0];
    SuperClass* const super = house->Supers[turret->SuperWeapon];
    ASSERT_FALSE(super->IsPresent);
    auto building = world.Make(turret, house, 20, 20);
    house->RecalcNeeded = true;
    world.Frame(1);
    EXPECT_TRUE(super->IsPresent);
    EXPECT_FALSE(super->IsReady);
    EXPECT_FALSE(house->RecalcNeeded) << "the refresh is done";
    world.Frame(31);
    EXPECT_TRUE(super->IsReady);
    EXPECT_EQ(super->Anim_Stage(), 54);
}

// The player loses the last building that grants a super: the super goes,
// and so does a target pick the map view had started for it, not one for
// another super.
TEST(SuperWorld, LosingTheGrantingBuildingCancelsThePlayersTargetPick)
{
    std::string text = "world bare\nrules tiny\nplayer Azure\n"
                       "house Azure country=Azure credits=0 control=player\npicture\n";
    for (int32_t row = 0; row < 20; ++row) {
        text += std::string(20, '.') + "\n";
    }
    TestWorld world = TestWorld::From_Text(text);
    ASSERT_TRUE(world.Loaded()) << world.Error();
    BuildingTypeClass* const turret = world.Type<BuildingTypeClass>("TURRET");
    ASSERT_NE(turret, nullptr);
    const int32_t index = turret->SuperWeapon;
    ASSERT_GE(index, 0);
    SuperWeaponTypeHeap[index]->IsPowered = false;
    HouseClass* const house = world.House("Azure");
    ASSERT_EQ(house, PlayerPtr);
    for (const int32_t picked : {index, index + 1}) {
        SCOPED_TRACE(picked == index ? "picking for the super" : "picking for another");
        auto building = world.Make(turret, house, 8, 8);
        house->RecalcNeeded = true;
        world.Frame(1);
        ASSERT_TRUE(house->Supers[index]->IsPresent);
        GameMap.TargetingWeapon = picked;
        building.reset();
        house->RecalcNeeded = true;
        world.Frame(1);
        EXPECT_FALSE(house->Supers[index]->IsPresent);
        EXPECT_EQ(GameMap.TargetingWeapon, picked == index ? -1 : picked);
    }
    GameMap.TargetingWeapon = -1;
}

// The ChronoSphere's mark: an animation of the rules' "ChronoPlacement"
// played once, a little above the point; a new mark ends the old one, and
// without the rules' animation there is none.
TEST(SuperWorld, ThePlacementAnimationPlaysOnceAboveThePoint)
{
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_GT(AnimTypeRegistry.Count(), 0);
    AnimTypeClass* const kept = Rules->ChronoPlacement;
    Rules->ChronoPlacement = AnimTypeRegistry[0];
    SuperClass* const super = Houses[0]->Supers[0];
    const Coordinate where(20 * 256 + 128, 20 * 256 + 128, 0);
    super->Create_Placement_Anim(where);
    AnimClass* const first = super->Anim;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Type, AnimTypeRegistry[0]);
    EXPECT_EQ(first->Center_Coord().Z, where.Z + 5);
    EXPECT_EQ(first->Loops, 1);
    EXPECT_GE(AnimTrackers.ID(super), 0);
    super->Create_Placement_Anim(where);
    EXPECT_NE(super->Anim, first);
    EXPECT_EQ(first->Loops, 0) << "the old mark ends after its loop";
    Rules->ChronoPlacement = nullptr;
    super->Create_Placement_Anim(where);
    EXPECT_EQ(super->Anim, nullptr);
    EXPECT_LT(AnimTrackers.ID(super), 0);
    Rules->ChronoPlacement = kept;
}

TEST(SuperWorld, TheCountdownListKeepsItsOrderThroughASavedGame)
{
    for (const RowOwner& row : Save_Game_Missing_Rows()) {
        if (std::string(row.Row) == "rules" || std::string(row.Row) == "map") {
            GTEST_SKIP() << "the " << row.Row << " step of the save is still empty";
        }
    }
    TestWorld world("battle");
    ASSERT_TRUE(world.Loaded()) << world.Error();
    ASSERT_GE(Houses.Count(), 2);
    ASSERT_GE(SuperWeaponTypeHeap.Count(), 1);
    const int32_t timed = [] {
        for (int32_t i = 0; i < SuperWeaponTypeHeap.Count(); ++i) {
            if (SuperWeaponTypeHeap[i]->ShowTimer) {
                return i;
            }
        }
        return -1;
    }();
    ASSERT_GE(timed, 0) << "no super weapon type shows a countdown";
    for (int32_t i = Houses.Count() - 1; i >= 0; --i) {
        if (!Houses[i]->Type->MultiplayPassive) {
            Houses[i]->Supers[timed]->Enable(false, false, false);
        }
    }
    const std::vector<std::string> before = Countdown_Owners();
    ASSERT_GE(before.size(), 2u);
    world.Frame(5);
    ASSERT_TRUE(world.Save_Load());
    EXPECT_EQ(Countdown_Owners(), before);
    for (int32_t i = 0; i < EnabledSupers.Count(); ++i) {
        EXPECT_GE(SuperHeap.ID(EnabledSupers[i]), 0);
        EXPECT_EQ(EnabledSupers[i]->FlashTime, 0u);
    }
}

}  // namespace
