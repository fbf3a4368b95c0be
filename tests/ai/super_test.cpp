// A house's super weapon: granting, charging, holding, the charge-drain
// cycle, the clock and captions the sidebar reads, and the house's firestorm.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "ai/super.h"
#include "ai/super_rows.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/countdown.h"
#include "foundation/crc.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "objects/effects/anim.h"
#include "rules/super_weapon_type.h"

namespace {

std::vector<std::string> Spoken;

std::u16string Caption(const SuperClass& super)
{
    const WideChar* text = super.Status_Text();
    return text != nullptr ? std::u16string(text) : u"(clock)";
}

// Three super weapon types, a house holding one super of each, the status
// captions in the string table and the announcer recorded.
class SuperTest : public HouseTest {
protected:
    SuperTest()
    {
        Write_Bytes(Folder / "game.csf", Write_CSF_Image({{"TXT_HOLD", {{u"On Hold", ""}}},
                                                          {"TXT_READY", {{u"Ready", ""}}},
                                                          {"TXT_CHARGING", {{u"Charging", ""}}},
                                                          {"TXT_FIRESTORM_ON", {{u"Firestorm On", ""}}}}));
        StringTable_Load((Folder / "game.str").c_str());
        Strike = Make_Type("Strike", SUPER_MULTI_MISSILE);
        Storm = Make_Type("Firewall", SUPER_IRON_CURTAIN);
        Storm->UseChargeDrain = true;
        Wall = Make_Type("Firewall2", SUPER_IRON_CURTAIN);
        Wall->UseChargeDrain = true;
        Owner = new HouseClass(Country("Alpha"));
        SavedRows = SuperRows;
        Spoken.clear();
        SuperRows.Speak = [](const char* name) { Spoken.push_back(name); };
        TestRules.ChargeToDrainRatio = 2.0;
        GameFrame = 1000;
        GameMap.TargetingWeapon = -1;
    }
    ~SuperTest() override
    {
        SuperRows = SavedRows;
        for (SuperWeaponTypeClass* type : Types) {
            delete type;
        }
        StringTable_Shutdown();
        GameFrame = 0;
        GameMap.TargetingWeapon = -1;
    }

    SuperWeaponTypeClass* Make_Type(const char* name, SuperWeaponKind kind)
    {
        auto* type = new SuperWeaponTypeClass(name);
        type->UIText = u"Name";
        type->Type = kind;
        type->RechargeTime = 900;
        type->UseChargeDrain = false;
        type->ManualControl = false;
        type->ShowTimer = true;
        Types.push_back(type);
        return type;
    }
    SuperClass& Super(const SuperWeaponTypeClass* type) const { return *Owner->Supers[type->HeapID]; }

    SuperWeaponTypeClass* Strike = nullptr;
    SuperWeaponTypeClass* Storm = nullptr;
    SuperWeaponTypeClass* Wall = nullptr;
    HouseClass* Owner = nullptr;
    std::vector<SuperWeaponTypeClass*> Types;
    SuperRowTable SavedRows;
    TempFolder Folder;
};

TEST_F(SuperTest, EnablingGrantsOnceAndListsTheCountdown)
{
    SuperClass& strike = Super(Strike);
    EXPECT_EQ(std::u16string(strike.UIName), u"");
    strike.Enable(false, true, false);
    EXPECT_TRUE(strike.IsPresent);
    EXPECT_EQ(strike.UIName, Strike->UIText);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
    EXPECT_EQ(EnabledSupers.ID(&strike), 0);

    GameFrame += 300;
    const FrameCountdown timer = strike.RechargeTimer;
    strike.Enable(true, true, true);
    EXPECT_FALSE(strike.IsOneTime);
    EXPECT_FALSE(strike.IsSuspended);
    EXPECT_FALSE(strike.IsReady);
    EXPECT_EQ(strike.RechargeTimer.Started, timer.Started);
    EXPECT_EQ(strike.RechargeTimer.Duration, timer.Duration);
    EXPECT_EQ(EnabledSupers.Count(), 1);
    EXPECT_TRUE(Spoken.empty());

    EXPECT_TRUE(strike.Remove());
    EXPECT_FALSE(strike.Remove());
    EXPECT_FALSE(strike.IsPresent);
    EXPECT_LT(EnabledSupers.ID(&strike), 0);
}

// No countdown on the map for a type without a timer, nor for a passive
// country's super.
TEST_F(SuperTest, OnlyTimedSupersOfActiveCountriesAreListed)
{
    Storm->ShowTimer = false;
    Super(Storm).Enable(false, false, false);
    HouseTypeClass* watcher = Country("Watcher");
    watcher->MultiplayPassive = true;
    auto* passive = new HouseClass(watcher);
    passive->Supers[Strike->HeapID]->Enable(false, false, false);
    EXPECT_EQ(EnabledSupers.Count(), 0);
}

// A held super keeps its time left and resumes from it; holding what is
// held, or holding a one-time or permanent super, changes nothing.
TEST_F(SuperTest, AHeldSuperKeepsItsTimeLeft)
{
    SuperClass& strike = Super(Strike);
    EXPECT_FALSE(strike.Suspend(true)) << "not present";
    strike.Enable(false, false, false);
    GameFrame += 300;
    EXPECT_TRUE(strike.Suspend(true));
    EXPECT_FALSE(strike.Suspend(true));
    GameFrame += 5000;
    EXPECT_FALSE(strike.AI(true));
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 600);
    EXPECT_EQ(Caption(strike), u"On Hold");
    EXPECT_TRUE(strike.Suspend(false));
    GameFrame += 200;
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 400);

    strike.IsBuildingBound = false;
    EXPECT_FALSE(strike.Suspend(true));
    strike.IsBuildingBound = true;
    strike.IsOneTime = true;
    EXPECT_FALSE(strike.Suspend(true));
}

// Granted while the house's power is low, a super waits on hold with its
// full time; granted again after a removal while held, it resumes.
TEST_F(SuperTest, GrantedOnHoldAndResumedWhenGrantedAgain)
{
    SuperClass& strike = Super(Strike);
    strike.Enable(false, false, true);
    EXPECT_TRUE(strike.IsSuspended);
    GameFrame += 400;
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
    strike.Remove();
    strike.Enable(false, false, false);
    EXPECT_FALSE(strike.IsSuspended);
    EXPECT_EQ(strike.RechargeTimer.Started, GameFrame);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
}

// A hand-worked type waits with its full time until something starts its
// countdown; resuming it keeps it stopped.
TEST_F(SuperTest, AManualControlSuperWaitsWithItsFullTime)
{
    Strike->ManualControl = true;
    SuperClass& strike = Super(Strike);
    strike.Enable(false, false, false);
    GameFrame += 2000;
    EXPECT_FALSE(strike.AI(true));
    EXPECT_EQ(strike.RechargeTimer.Started, -1);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
    EXPECT_TRUE(strike.Suspend(true));
    EXPECT_TRUE(strike.Suspend(false));
    EXPECT_EQ(strike.RechargeTimer.Started, -1);

    strike.RechargeTimer.Start(strike.RechargeTimer.Duration);
    EXPECT_TRUE(strike.AI(true));
    EXPECT_TRUE(strike.Suspend(true));
    EXPECT_TRUE(strike.Suspend(false));
    EXPECT_EQ(strike.RechargeTimer.Started, -1) << "resuming a hand-worked super stops its countdown";
}

TEST_F(SuperTest, AOneTimeSuperIsReadyAtOnce)
{
    SuperClass& strike = Super(Strike);
    strike.Enable(true, true, true);
    EXPECT_TRUE(strike.IsReady);
    EXPECT_TRUE(strike.IsOneTime);
    EXPECT_FALSE(strike.IsSuspended) << "a one-time super is never held";
    EXPECT_TRUE(strike.Can_Fire());
    EXPECT_FALSE(strike.Shows_Progress());
    EXPECT_EQ(strike.Anim_Stage(), 54);
    EXPECT_EQ(Caption(strike), u"Ready");
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_NuclearMissileReady"});
}

// The clock climbs to 53 and shows 54 only once the super is ready; the
// player alone hears that it is.
TEST_F(SuperTest, TheClockStaysBelowFullUntilReady)
{
    SuperClass& strike = Super(Strike);
    Strike->RechargeTime = 901;
    strike.Enable(false, false, false);
    int32_t redraws = 0;
    int32_t last = -1;
    for (int32_t frame = 0; frame < 901; ++frame) {
        redraws += strike.AI(false) ? 1 : 0;
        EXPECT_LE(strike.Anim_Stage(), 53) << frame;
        EXPECT_GE(strike.Anim_Stage(), last) << frame;
        last = strike.Anim_Stage();
        ++GameFrame;
    }
    EXPECT_FALSE(strike.IsReady);
    EXPECT_EQ(strike.Anim_Stage(), 53);
    EXPECT_EQ(redraws, 54) << "one redraw for each stage 0..53";
    EXPECT_TRUE(strike.AI(false));
    EXPECT_TRUE(strike.IsReady);
    EXPECT_EQ(strike.Anim_Stage(), 54);
    EXPECT_FALSE(strike.AI(false)) << "a ready super is left alone";
    EXPECT_TRUE(Spoken.empty());

    SuperClass& other = Super(Storm);
    Storm->UseChargeDrain = false;
    Storm->RechargeTime = 0;
    other.Enable(false, false, false);
    EXPECT_TRUE(other.AI(true));
    EXPECT_EQ(Spoken, std::vector<std::string>{"EVA_IronCurtainReady"});
}

// Stages at points of the charge, and the stage of an absent super.
TEST_F(SuperTest, TheClockStageTable)
{
    SuperClass& strike = Super(Strike);
    EXPECT_EQ(strike.Anim_Stage(), 0) << "absent";
    strike.Enable(false, false, false);
    const struct {
        int32_t Elapsed;
        int32_t Stage;
    } cases[] = {{0, 0}, {16, 0}, {17, 1}, {450, 27}, {883, 52}, {884, 53}, {899, 53}};
    const int32_t start = GameFrame;
    for (const auto& c : cases) {
        GameFrame = start + c.Elapsed;
        EXPECT_EQ(strike.Anim_Stage(), c.Stage) << c.Elapsed;
    }
}

// A ready super put on hold cannot fire and says so; resumed, it can again.
TEST_F(SuperTest, AReadySuperOnHoldCannotFire)
{
    SuperClass& strike = Super(Strike);
    strike.Enable(false, false, false);
    strike.Force_Charged(false);
    EXPECT_TRUE(strike.Can_Fire());
    EXPECT_TRUE(strike.Suspend(true));
    EXPECT_FALSE(strike.Can_Fire());
    EXPECT_EQ(Caption(strike), u"On Hold");
    EXPECT_TRUE(strike.Suspend(false));
    EXPECT_TRUE(strike.Can_Fire());
    EXPECT_EQ(Caption(strike), u"Ready");
    EXPECT_TRUE(Spoken.empty());
}

// Charging, ready, draining (the house's firestorm up, the clock running
// down over the longer drain), run out, charging again.
TEST_F(SuperTest, TheChargeDrainCycle)
{
    SuperClass& storm = Super(Storm);
    storm.Enable(false, true, false);
    EXPECT_EQ(storm.DrainState, SuperClass::DRAIN_CHARGING);
    EXPECT_EQ(Caption(storm), u"Charging");
    EXPECT_FALSE(storm.Can_Fire());
    EXPECT_TRUE(storm.Shows_Progress());
    GameFrame += 900;
    EXPECT_TRUE(storm.AI(true));
    EXPECT_EQ(storm.DrainState, SuperClass::DRAIN_READY);
    EXPECT_TRUE(storm.IsReady);
    EXPECT_EQ(Caption(storm), u"Ready");
    EXPECT_EQ(storm.Anim_Stage(), 53);
    EXPECT_TRUE(storm.Can_Fire());
    EXPECT_TRUE(storm.Shows_Progress());
    EXPECT_FALSE(Owner->IsFirestormActive);
    EXPECT_TRUE(Spoken.empty()) << "a charge-drain super is not announced";

    storm.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    storm.RechargeTimer.Start(1800);
    EXPECT_TRUE(Owner->IsFirestormActive);
    EXPECT_EQ(Caption(storm), u"Firestorm On");
    EXPECT_TRUE(storm.Can_Fire());
    EXPECT_EQ(storm.Anim_Stage(), 53);
    GameFrame += 900;
    EXPECT_EQ(storm.Anim_Stage(), 27);
    GameFrame += 900;
    EXPECT_TRUE(storm.AI(true));
    EXPECT_EQ(storm.DrainState, SuperClass::DRAIN_CHARGING);
    EXPECT_FALSE(Owner->IsFirestormActive);
    EXPECT_EQ(storm.RechargeTimer.Remaining(), 900);
    EXPECT_EQ(Caption(storm), u"Charging");
}

// The rules' drain ratio of 0 or less counts as 1.
TEST_F(SuperTest, ADrainRatioOfZeroOrLessCountsAsOne)
{
    SuperClass& storm = Super(Storm);
    storm.Enable(false, false, false);
    storm.Force_Charged(false);
    storm.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    storm.RechargeTimer.Start(450);
    for (const double ratio : {0.0, -3.0, 1.0}) {
        TestRules.ChargeToDrainRatio = ratio;
        EXPECT_EQ(storm.Anim_Stage(), 27) << ratio;
    }
}

// No charge time is a full charge: ready at the first step, the clock full.
TEST_F(SuperTest, ARechargeTimeOfZeroIsReady)
{
    for (SuperWeaponTypeClass* type : {Strike, Storm}) {
        SCOPED_TRACE(type->IniName);
        type->RechargeTime = 0;
        SuperClass& super = Super(type);
        super.Enable(false, false, false);
        EXPECT_EQ(super.Anim_Stage(), 54);
        EXPECT_TRUE(super.AI(false));
        EXPECT_TRUE(super.IsReady);
        EXPECT_EQ(super.Anim_Stage(), 54);
    }
    SuperClass& storm = Super(Storm);
    storm.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    EXPECT_EQ(storm.Anim_Stage(), 54);
}

// A spy's reset starts the charge again from nothing and leaves a hold on.
TEST_F(SuperTest, ResetChargeKeepsAHold)
{
    SuperClass& strike = Super(Strike);
    strike.Enable(false, false, false);
    GameFrame += 600;
    strike.Suspend(true);
    strike.Reset_Charge();
    EXPECT_TRUE(strike.IsSuspended);
    EXPECT_EQ(strike.RechargeTimer.Started, -1);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
    EXPECT_EQ(strike.LastStage, -1);
    strike.Suspend(false);

    strike.Force_Charged(false);
    strike.Reset_Charge();
    EXPECT_FALSE(strike.IsReady);
    EXPECT_EQ(strike.RechargeTimer.Started, GameFrame);
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
}

// Recharge restarts only a present super that is neither ready nor held.
TEST_F(SuperTest, RechargeRestartsOnlyAnIdleSuper)
{
    SuperClass& strike = Super(Strike);
    strike.Recharge();
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 0) << "absent";
    strike.Enable(false, false, false);
    GameFrame += 600;
    strike.Suspend(true);
    strike.Recharge();
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 300);
    strike.Suspend(false);
    strike.Recharge();
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
    strike.Force_Charged(false);
    strike.Recharge();
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 0);
    strike.Set_Ready(false);
    strike.Recharge();
    EXPECT_EQ(strike.RechargeTimer.Remaining(), 900);
}

// The firestorm is up while a present charge-drain super of the house
// drains, whichever it is.
TEST_F(SuperTest, TheFirestormFollowsTheDrainingSupers)
{
    SuperClass& storm = Super(Storm);
    SuperClass& wall = Super(Wall);
    SuperClass& strike = Super(Strike);
    for (SuperClass* super : {&storm, &wall, &strike}) {
        super->Enable(false, false, false);
    }
    strike.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    EXPECT_FALSE(Owner->IsFirestormActive) << "not a charge-drain type";
    storm.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    wall.Set_Drain_State(SuperClass::DRAIN_ACTIVE);
    EXPECT_TRUE(Owner->IsFirestormActive);
    storm.Set_Drain_State(SuperClass::DRAIN_READY);
    EXPECT_TRUE(Owner->IsFirestormActive);
    wall.Remove();
    EXPECT_FALSE(Owner->IsFirestormActive) << "a removed super drains nothing";
}

// The placement animation: released, it ends after its loop and the super
// leaves the animation holders; paused while no warp is being aimed; a
// dying animation leaves the super tracked until released.
TEST_F(SuperTest, ThePlacementAnimation)
{
    auto* anim = new AnimClass();
    anim->Loops = 3;
    SuperClass& strike = Super(Strike);
    strike.Anim = anim;
    AnimTrackers.Add(&strike);
    GameMap.TargetingWeapon = Storm->HeapID;
    strike.AI(false);
    EXPECT_TRUE(anim->IsPaused);
    anim->Unpause();
    Storm->Type = SUPER_CHRONO_WARP;
    strike.AI(false);
    EXPECT_FALSE(anim->IsPaused) << "the warp's destination is being chosen";

    strike.Release_Anim();
    EXPECT_EQ(anim->Loops, 0);
    EXPECT_EQ(strike.Anim, nullptr);
    EXPECT_LT(AnimTrackers.ID(&strike), 0);

    strike.Anim = anim;
    AnimTrackers.Add(&strike);
    strike.Detach(anim, true);
    EXPECT_EQ(strike.Anim, nullptr);
    EXPECT_TRUE(strike.IsAnimTracked);
    EXPECT_GE(AnimTrackers.ID(&strike), 0);
    strike.Release_Anim();
    EXPECT_FALSE(strike.IsAnimTracked);
    EXPECT_LT(AnimTrackers.ID(&strike), 0);

    anim->Loops = 2;
    auto* doomed = new SuperClass(Strike, Owner);
    doomed->Anim = anim;
    delete doomed;
    EXPECT_EQ(anim->Loops, 0) << "a super that goes releases its animation";
    delete anim;
}

// The checksum's fields in order after the common part, and a fixed value.
TEST_F(SuperTest, TheChecksumFieldByField)
{
    SuperClass& strike = Super(Strike);
    strike.Enable(false, false, false);
    strike.IsAnimTracked = true;
    strike.LastStage = 12;
    auto* anim = new AnimClass();
    anim->Loops = 4;
    strike.Anim = anim;

    CRCAccumulator by_hand;
    strike.AbstractClass::Compute_CRC(by_hand);
    for (const uint8_t byte : {1, 0, 0}) {
        by_hand.Add_Char(byte);
    }
    by_hand.Add_Long(12);
    by_hand.Add_Long(-1);  // no drain state for this type
    by_hand.Add_Char(1);
    by_hand.Add_Char(1);
    by_hand.Add_Char(4);
    by_hand.Add_Long(anim->ID);
    CRCAccumulator crc;
    strike.Compute_CRC(crc);
    EXPECT_EQ(crc.Value(), by_hand.Value());
    strike.Anim = nullptr;
    delete anim;

    SuperClass fixed;
    fixed.ID = 77;
    fixed.IsPresent = true;
    fixed.IsReady = true;
    fixed.LastStage = 54;
    fixed.DrainState = SuperClass::DRAIN_READY;
    CRCAccumulator golden;
    fixed.Compute_CRC(golden);
    EXPECT_EQ(uint32_t(golden.Value()), 1729350468u);
}

TEST(SuperRows, StepsStillMissingWithTheirOwners)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Super_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>{"Speak: Speech, music themes, audio content"});
}

}  // namespace
