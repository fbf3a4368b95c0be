// How an infantry takes a hit and fights: fear, prone damage, the death
// effects and the fire checks.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "ai/house.h"
#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "rules/anim_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "world/test_world.h"

namespace {

// Puts single RIFLE soldiers on a small test world, drives them through damage, fear and firing
// calls, and compares the state they end in. The tests change type, warhead and weapon records
// that the soldiers share, so a change reaches every man of the type. SetUp keeps a copy of five
// type fields and TearDown writes them back; warhead and weapon values are put back by the test
// that changes them. Soldiers expected to live come from Make, those hit to death from Loose, and
// both go through Hit for damage.
class InfantryCombatTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Rifle && Azure && Crimson);
        World.Set_Player(Azure);
        Register_Class_Factories();
        // With one weapon in both slots, the warhead read on the next line holds for either slot.
        Rifle->Weapon_Record(1)->Weapon = Rifle->Weapon_Record(0)->Weapon;
        Warhead = Rifle->Weapon_Record(0)->Weapon->Warhead;
        ASSERT_NE(Warhead, nullptr);
        // Calls the operator= of Flags that takes an infantry type, so just the five fields listed
        // there are kept, not the whole type.
        Saved = *Rifle;
    }
    void TearDown() override
    {
        Rifle->Fearless = Saved.Fearless;
        Rifle->Fraidycat = Saved.Fraidycat;
        Rifle->NotHuman = Saved.NotHuman;
        Rifle->Cyborg = Saved.Cyborg;
        Rifle->DeathAnims = Saved.DeathAnims;
        // Ends only because deleting an anim takes it out of AnimList; index 0 is then the next
        // one. It runs before the class factories are revoked.
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        Revoke_Class_Factories();
    }

    // A soldier the world deletes once Take_Damage hands it to DeadObjects.
    InfantryClass* Loose(HouseClass* house, int32_t col, int32_t row)
    {
        auto* const man = new InfantryClass(Rifle, house);
        EXPECT_TRUE(World.Place(*man, col, row));
        return man;
    }
    // For soldiers that outlive the test's hits: the caller owns the man and takes him off the map
    // before the pointer goes. A failed placement is reported with EXPECT, since ASSERT cannot be
    // used in a function that returns a value.
    std::unique_ptr<InfantryClass> Make(HouseClass* house, int32_t col, int32_t row)
    {
        auto man = std::make_unique<InfantryClass>(Rifle, house);
        EXPECT_TRUE(World.Place(*man, col, row));
        return man;
    }
    // A hit of `damage` points; the damage the hit did is handed back.
    int32_t Hit(InfantryClass& man, int32_t damage, TechnoClass* source, bool forced = false)
    {
        // Take_Damage writes the damage done back into its first argument, which is why the local
        // copy is returned: 10 points on a prone man with ProneDamage 0.5 come back as 5.
        man.Take_Damage(damage, 0, Warhead, source, forced, false);
        return damage;
    }

    // Must stay the first member: the pointers below are initialised from it in order of
    // declaration.
    TestWorld World{"tiny"};
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    WarheadTypeClass* Warhead = nullptr;
    struct Flags {
        bool Fearless, Fraidycat, NotHuman, Cyborg;
        TypeList<AnimTypeClass*> DeathAnims;
        Flags& operator=(const InfantryTypeClass& type)
        {
            Fearless = type.Fearless;
            Fraidycat = type.Fraidycat;
            NotHuman = type.NotHuman;
            Cyborg = type.Cyborg;
            DeathAnims = type.DeathAnims;
            return *this;
        }
    } Saved{};
};

// A known source lifts fear from 0 straight to 100, or to 300 for a fraidycat. From 100 it adds
// only 12, the same as a hit without a source. The top is 300, so 295 + 12 = 307 ends as 300.
TEST_F(InfantryCombatTest, AHitFrightens)
{
    auto enemy = Make(Crimson, 8, 7);
    struct Case {
        const char* What;
        bool Fearless, Fraidycat;
        bool Source;
        int32_t Before;
        int32_t After;
    };
    // A strength of 125 hit by 10 stays above ConditionYellow: the rise
    // without a known source is halved.
    const Case cases[] = {
        {"known source", false, false, true, 0, 100},
        {"known source, a fraidycat", false, true, true, 0, 300},
        {"already scared", false, false, true, 100, 112},
        {"no source", false, false, false, 0, 12},
        {"capped", false, false, false, 295, 300},
        {"fearless", true, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        Rifle->Fearless = c.Fearless;
        Rifle->Fraidycat = c.Fraidycat;
        // A new man for each case: six hits of 10 on one man would add up to 60 of his 125
        // strength, and lower health could change the rise.
        auto man = Make(Azure, 4, 6);
        man->Fear = c.Before;
        Hit(*man, 10, c.Source ? enemy.get() : nullptr);
        EXPECT_EQ(man->Fear, c.After) << c.What;
        man->Remove_From_Map();
    }
    enemy->Remove_From_Map();
}

// Fear_AI takes one point of fear per call and picks the sequence from what is left. The checks
// build on one another, as the same man is used throughout.
TEST_F(InfantryCombatTest, FearMakesItLieDownAndRun)
{
    auto man = Make(Azure, 4, 6);
    ASSERT_GT(Rifle->Sequence[SEQUENCE_DOWN].FrameCount, 0);
    man->Fear = 60;
    man->Fear_AI();
    EXPECT_EQ(man->Fear, 59);
    EXPECT_EQ(man->Sequence, SEQUENCE_DOWN);
    EXPECT_TRUE(man->IsProne);

    // Down over, it lies; eleven frames after the scare it gets up, when
    // fear is below 50.
    man->Do_Action(SEQUENCE_PRONE, true);
    // Starts at 1 for the Fear_AI call already made above. Ten more calls take fear from 59 to 49,
    // the first value below 50, which gives 11. The limit of 40 keeps a soldier who never rises
    // from hanging the test.
    int32_t frames = 1;
    while (man->Sequence != SEQUENCE_UP && frames < 40) {
        man->Fear_AI();
        ++frames;
    }
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(man->Fear, 49);
    EXPECT_FALSE(man->IsProne);
    man->Do_Action(SEQUENCE_READY, true);

    // Fear is spent and the rounds come back.
    man->Fear = 1;
    // The call that brings fear from 1 to 0 also refills the ammo to the type's full count.
    man->Ammo = 0;
    man->Fear_AI();
    EXPECT_EQ(man->Ammo, Rifle->Ammo);

    // A fearless one keeps its fear (no hit raises it); a fraidycat never
    // lies down but runs.
    Rifle->Fearless = true;
    man->Fear = 60;
    man->Fear_AI();
    EXPECT_EQ(man->Fear, 60);
    // Back on its feet with fear still at 60, the value that made a plain soldier lie down at the
    // start, so any difference comes from Fraidycat.
    man->Do_Action(SEQUENCE_READY, true);
    man->IsProne = false;
    Rifle->Fearless = false;
    Rifle->Fraidycat = true;
    man->Fear_AI();
    EXPECT_NE(man->Sequence, SEQUENCE_DOWN);
    EXPECT_NE(man->Destination, nullptr) << "it runs";
    man->Remove_From_Map();
}

TEST_F(InfantryCombatTest, ProneDamageIsAtLeastOne)
{
    auto man = Make(Azure, 4, 6);
    // Kept here because Saved holds fields of the infantry type, not of the warhead.
    const double prone = Warhead->ProneDamage;
    man->IsProne = true;
    // 10 * 0.0 would be no damage at all; the result is raised to 1.
    Warhead->ProneDamage = 0.0;
    EXPECT_EQ(Hit(*man, 10, nullptr), 1);
    Warhead->ProneDamage = 0.5;
    EXPECT_EQ(Hit(*man, 10, nullptr), 5);
    // Still prone with a factor of 0.5, yet the full 10 goes through because a forced hit skips
    // the reduction.
    EXPECT_EQ(Hit(*man, 10, nullptr, true), 10) << "a forced hit is whole";
    Warhead->ProneDamage = prone;
    man->Remove_From_Map();
}

TEST_F(InfantryCombatTest, DeathEffects)
{
    AnimTypeClass* const first = AnimTypeClass::Find_Or_Make("INFDEATHA");
    AnimTypeClass* const second = AnimTypeClass::Find_Or_Make("INFDEATHB");
    const int32_t death = Warhead->InfDeath;
    struct Case {
        const char* What;
        int32_t InfDeath;
        bool NotHuman, Cyborg, Forced, DeathAnims;
        // A body sequence (it stays) or none.
        int32_t Sequence;
        // Type of the first anim expected in AnimList; null means that no anim may appear.
        AnimTypeClass* Anim;
    };
    // InfDeath counts from zero in the type's own DeathAnims: with two entries, 1 picks the
    // second, and 9 lies past the end and falls back to the first. Without a list it selects a
    // body sequence, and a type that is not human gets SEQUENCE_DIE1 even for 2.
    const Case cases[] = {
        {"Die1", 1, false, false, false, false, SEQUENCE_DIE1, nullptr},
        {"Die2", 2, false, false, false, false, SEQUENCE_DIE2, nullptr},
        {"not human", 2, true, false, false, false, SEQUENCE_DIE1, nullptr},
        {"its own entry", 1, false, false, false, true, SEQUENCE_NONE, second},
        {"out of its list", 9, false, false, false, true, SEQUENCE_NONE, first},
        {"a cyborg blown up", 1, false, true, true, false, SEQUENCE_NONE, Rules->InfantryExplode},
        {"no such effect", 0, false, false, false, false, SEQUENCE_NONE, nullptr},
    };
    for (const Case& c : cases) {
        Warhead->InfDeath = c.InfDeath;
        Rifle->NotHuman = c.NotHuman;
        Rifle->Cyborg = c.Cyborg;
        Rifle->DeathAnims.Clear();
        if (c.DeathAnims) {
            Rifle->DeathAnims.Add(first);
            Rifle->DeathAnims.Add(second);
        }
        // Emptied before the hit so that AnimList[0] below can only come from this case.
        while (AnimList.Count() > 0) {
            delete AnimList[0];
        }
        InfantryClass* const man = Loose(Azure, 4, 6);
        man->IsSecondLifeUsed = true;
        EXPECT_EQ(Hit(*man, 10000, nullptr, c.Forced) > 0, true) << c.What;
        if (c.Sequence != SEQUENCE_NONE) {
            EXPECT_EQ(man->Sequence, c.Sequence) << c.What;
            EXPECT_TRUE(man->IsActive) << c.What << ": it stays for its body";
            // A man with a body sequence is still active after the hit, so the test has to end him
            // itself. In the other branch Take_Damage has already done so.
            man->Remove_From_Map();
            man->Un_Init();
        } else {
            EXPECT_FALSE(man->IsActive) << c.What;
        }
        const AnimTypeClass* made = AnimList.Count() > 0 ? AnimList[0]->Type : nullptr;
        EXPECT_EQ(made, c.Anim) << c.What;
    }
    Warhead->InfDeath = death;
}

TEST_F(InfantryCombatTest, FireChecks)
{
    auto man = Make(Azure, 4, 6);
    auto enemy = Make(Crimson, 5, 6);
    // The sequence is set directly, without Do_Action, so that only the firing check is under
    // test.
    man->Sequence = SEQUENCE_DIE1;
    EXPECT_EQ(man->Can_Fire(enemy.get(), 0, false), FIRE_CANT) << "dying";
    man->Sequence = SEQUENCE_READY;
    man->SpeedFraction = 0.5;
    EXPECT_EQ(man->Can_Fire(enemy.get(), 0, false), FIRE_MOVING);
    man->SpeedFraction = 0.0;

    // A healer keeps only a hurt soldier in its sights.
    WeaponTypeClass* const weapon = Rifle->Weapon_Record(0)->Weapon;
    const int32_t damage = weapon->Damage;
    // Negative damage makes the weapon a healer. Can_Fire then refuses a target at full strength,
    // and Fire_AI drops it as a target.
    weapon->Damage = -50;
    EXPECT_EQ(man->Can_Fire(enemy.get(), 0, false), FIRE_ILLEGAL) << "a healthy target";
    man->Target = enemy.get();
    man->Fire_AI();
    EXPECT_EQ(man->Target, nullptr);
    enemy->Strength = 10;
    man->Target = enemy.get();
    man->Fire_AI();
    EXPECT_EQ(man->Target, enemy.get()) << "a hurt one";
    // The weapon record is shared and not part of Saved, so the damage is put back here.
    weapon->Damage = damage;
    man->Target = nullptr;
    man->Remove_From_Map();
    enemy->Remove_From_Map();
}

} // namespace
