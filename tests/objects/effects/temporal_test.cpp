// Temporal effects: how long a chain takes to erase its target, who lets go
// when, which targets are refused, and the chain's damaged forms.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "objects/core/detach.h"
#include "objects/effects/bullet.h"
#include "objects/effects/temporal.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class TemporalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Rifle && Azure && Crimson);
        Warhead = WarheadTypeClass::Find_Or_Make("TestTemporal");
        Warhead->Temporal = true;
        Gun = WeaponTypeClass::Find_Or_Make("TestChrono");
        Gun->Warhead = Warhead;
        Gun->Damage = 100;
        ASSERT_NE(Tank->Weapon_Record(0), nullptr);
        Tank->Weapon_Record(0)->Weapon = Gun;
        Tank->Trainable = true;
        Rifle->Warpable = true;
    }
    void TearDown() override
    {
        Owners.clear();
        for (InfantryClass* target : Targets) {
            if (target->IsActive) {
                target->Remove_From_Map();
                delete target;
            }
        }
        Delete_Dead_Objects();
    }
    // An owner with its own helper; `damage` as its first weapon's.
    TemporalClass& Owner(int32_t col, int32_t row)
    {
        Owners.push_back(World.Make(Tank, Azure, col, row));
        TemporalClass* const temporal = Owners.back()->TemporalImUsing;
        EXPECT_NE(temporal, nullptr);
        return *temporal;
    }
    InfantryClass& Target(int32_t col, int32_t row)
    {
        auto* const target = new InfantryClass(Rifle, Crimson);
        EXPECT_TRUE(World.Place(*target, col, row));
        Targets.push_back(target);
        return *target;
    }
    // Frames of the target's own logic until it is gone; -1 past `most`.
    static int32_t Frames_To_Erase(TechnoClass& target, int32_t most = 200)
    {
        for (int32_t frame = 1; frame <= most; ++frame) {
            target.AI();
            if (!target.IsActive) {
                return frame;
            }
        }
        return -1;
    }

    TestWorld World{"battle"};
    UnitTypeClass* Tank = nullptr;
    InfantryTypeClass* Rifle = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    WarheadTypeClass* Warhead = nullptr;
    WeaponTypeClass* Gun = nullptr;
    std::vector<std::unique_ptr<TechnoClass>> Owners;
    std::vector<InfantryClass*> Targets;
};

// Strength 125 counts 1,250: one owner of 100 takes ceil(12.5) frames, two
// of 100 and 150 together ceil(5); when the first stops after two frames the
// second goes on from 750 alone.
TEST_F(TemporalTest, AChainErasesInTheSumOfItsRates)
{
    struct Case {
        const char* Name;
        int32_t Second;    // the second owner's damage; 0 for none
        int32_t LetGoAt;   // frames after which the first lets go; 0 never
        int32_t Frames;
    };
    const Case cases[] = {
        {"alone", 0, 0, 13},
        {"two together", 150, 0, 5},
        {"the second takes over", 150, 2, 2 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Gun->Damage = 100;
        TemporalClass& first = Owner(4, 4);
        InfantryClass& target = Target(10, 10);
        first.Fire(&target);
        ASSERT_EQ(target.TemporalTargetingMe, &first);
        EXPECT_TRUE(target.Is_Being_Warped());
        EXPECT_EQ(first.WarpRemaining, 1250);
        TemporalClass* second = nullptr;
        if (c.Second > 0) {
            // The rate is the owner's weapon's as each frame finds it.
            auto* const gun = WeaponTypeClass::Find_Or_Make("TestChrono2");
            gun->Warhead = Warhead;
            gun->Damage = c.Second;
            UnitTypeClass* const other = World.Type<UnitTypeClass>("APC");
            ASSERT_NE(other, nullptr);
            other->Weapon_Record(0)->Weapon = gun;
            Owners.push_back(World.Make(other, Azure, 5, 4));
            second = Owners.back()->TemporalImUsing;
            ASSERT_NE(second, nullptr);
            second->Fire(&target);
            EXPECT_EQ(first.NextTemporal, second);
            EXPECT_EQ(second->PrevTemporal, &first);
        }
        int32_t frames = 0;
        if (c.LetGoAt > 0) {
            frames = Frames_To_Erase(target, c.LetGoAt);
            ASSERT_EQ(frames, -1);
            first.Let_Go();
            EXPECT_EQ(target.TemporalTargetingMe, second);
            EXPECT_EQ(second->WarpRemaining, 1250 - 2 * 250);
            frames = c.LetGoAt;
        }
        frames += Frames_To_Erase(target);
        EXPECT_EQ(frames, c.Frames);
        EXPECT_FALSE(target.IsActive);
        EXPECT_EQ(first.Target, nullptr);
        if (second != nullptr) {
            EXPECT_EQ(second->Target, nullptr);
        }
        // Erasing trains the owner it was left to.
        TechnoClass* const trained = c.LetGoAt > 0 ? Owners.back().get() : Owners.front().get();
        EXPECT_GT(trained->Veterancy.Value, 0.0);
        Owners.clear();
    }
}

// Refused: a protected target, an unwarpable one, and any target of an owner
// that is itself being erased. The owner's former target is let go all the
// same, as it is when the owner turns to a new one.
TEST_F(TemporalTest, ANewOrRefusedTargetReleasesTheFormer)
{
    TemporalClass& effect = Owner(4, 4);
    InfantryClass& former = Target(10, 10);
    InfantryClass& next = Target(12, 10);
    effect.Fire(&former);
    effect.Fire(&next);
    EXPECT_EQ(former.TemporalTargetingMe, nullptr);
    EXPECT_FALSE(former.Is_Being_Warped());
    EXPECT_EQ(next.TemporalTargetingMe, &effect);

    struct Case {
        const char* Name;
        void (*Refuse)(InfantryClass& target, TechnoClass& owner);
        void (*Undo)(InfantryClass& target, TechnoClass& owner);
    };
    static TemporalClass* other = nullptr;
    const Case cases[] = {
        {"protected", [](InfantryClass& t, TechnoClass&) { t.IronCurtainTimer.Start(100); },
         [](InfantryClass& t, TechnoClass&) { t.IronCurtainTimer.Start(0); }},
        {"unwarpable", [](InfantryClass& t, TechnoClass&) { t.Techno_Type_Class()->Warpable = false; },
         [](InfantryClass& t, TechnoClass&) { t.Techno_Type_Class()->Warpable = true; }},
        {"owner being erased", [](InfantryClass&, TechnoClass& o) { o.TemporalTargetingMe = other; },
         [](InfantryClass&, TechnoClass& o) { o.TemporalTargetingMe = nullptr; }},
    };
    TechnoClass& owner = *Owners.front();
    InfantryClass& refused = Target(14, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        other = &effect;
        effect.Fire(&next);
        ASSERT_EQ(next.TemporalTargetingMe, &effect);
        c.Refuse(refused, owner);
        effect.Fire(&refused);
        EXPECT_EQ(refused.TemporalTargetingMe, nullptr);
        EXPECT_FALSE(refused.Is_Being_Warped());
        EXPECT_EQ(next.TemporalTargetingMe, nullptr);
        EXPECT_EQ(effect.Target, nullptr);
        c.Undo(refused, owner);
    }
}

// A techno caught by a temporal weapon lets go of what it was erasing.
TEST_F(TemporalTest, AWarpedTechnoReleasesItsOwnTarget)
{
    TemporalClass& hunter = Owner(4, 4);
    TemporalClass& hunted = Owner(6, 4);
    InfantryClass& target = Target(10, 10);
    Tank->Warpable = true;
    hunted.Fire(&target);
    ASSERT_EQ(target.TemporalTargetingMe, &hunted);
    hunter.Fire(Owners[1].get());
    EXPECT_EQ(Owners[1]->TemporalTargetingMe, &hunter);
    EXPECT_EQ(target.TemporalTargetingMe, nullptr);
    EXPECT_FALSE(target.Is_Being_Warped());
    // The erased techno takes no damage meanwhile.
    int32_t damage = 50;
    Owners[1]->Take_Damage(damage, 0, Warhead, nullptr, false, false);
    EXPECT_EQ(damage, 0);
}

// A building under a temporal weapon is erased in its own frames.
TEST_F(TemporalTest, ABuildingIsErasedByItsOwnLogic)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    power->Warpable = true;
    std::unique_ptr<TechnoClass> building = World.Make(power, Crimson, 14, 14);
    ASSERT_NE(building, nullptr);
    TemporalClass& effect = Owner(4, 4);
    Crimson->RecalcNeeded = false;
    effect.Fire(building.get());
    ASSERT_EQ(building->TemporalTargetingMe, &effect);
    EXPECT_TRUE(Crimson->RecalcNeeded);
    const int32_t expected = (power->Strength * 10 + Gun->Damage - 1) / Gun->Damage;
    EXPECT_EQ(Frames_To_Erase(*building, expected + 5), expected);
    // The game deletes what it erased.
    building.release();
}

// A chain whose head has a predecessor (a damaged save makes one) is
// dissolved and the target freed; a cyclic chain ends without looping.
TEST_F(TemporalTest, BrokenAndCyclicChainsAreDissolved)
{
    TemporalClass& head = Owner(4, 4);
    TemporalClass& next = Owner(5, 4);
    InfantryClass& target = Target(10, 10);
    head.Fire(&target);
    next.Fire(&target);
    head.PrevTemporal = &next;
    next.NextTemporal = &head;
    target.AI();
    EXPECT_TRUE(target.IsActive);
    EXPECT_EQ(target.TemporalTargetingMe, nullptr);
    EXPECT_FALSE(target.Is_Being_Warped());
    for (const TemporalClass* effect : {&head, &next}) {
        EXPECT_EQ(effect->Target, nullptr);
        EXPECT_EQ(effect->PrevTemporal, nullptr);
        EXPECT_EQ(effect->NextTemporal, nullptr);
    }

    std::vector<std::unique_ptr<TemporalClass>> ring;
    for (int32_t i = 0; i < 3 * TemporalClass::CHAIN_LIMIT; ++i) {
        ring.push_back(std::make_unique<TemporalClass>(nullptr));
    }
    for (size_t i = 0; i < ring.size(); ++i) {
        ring[i]->NextTemporal = ring[(i + 1) % ring.size()].get();
        ring[i]->PrevTemporal = ring[(i + ring.size() - 1) % ring.size()].get();
    }
    ring[0]->Stop_Chain();
    EXPECT_EQ(ring[0]->NextTemporal, nullptr);
    EXPECT_EQ(ring[1]->PrevTemporal, nullptr);
    EXPECT_EQ(ring.back()->NextTemporal, nullptr);
}

// The bullet of a temporal weapon hands its target to the firer's helper.
TEST_F(TemporalTest, ATemporalShellStartsTheErasing)
{
    TemporalClass& effect = Owner(4, 4);
    InfantryClass& target = Target(10, 10);
    BulletRows.Temporal(*Owners.front(), target);
    EXPECT_EQ(target.TemporalTargetingMe, &effect);
    EXPECT_TRUE(Owners.front()->Has_Temporal_Target());
    // The owner leaving the game lets go of the target.
    Detach_This_From_All(Owners.front().get(), true);
    EXPECT_EQ(target.TemporalTargetingMe, nullptr);
    EXPECT_FALSE(target.Is_Being_Warped());
}

}  // namespace
