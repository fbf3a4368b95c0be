// Damage, repair, health bands, tags and the two messages of an object on
// the tiny world: a type of strength 200 and a red condition of a quarter.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "objects/core/object_rows.h"
#include "objects/core/radio_message_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/tag.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

// Records what damage asks of the object instead of doing it.
class DamageSpy : public TestObject {
public:
    DamageSpy(ObjectTypeClass* type, HouseClass* owner, int32_t strength)
        : TestObject(type, owner)
    {
        Strength = strength;
    }

    void Flash(int32_t hook) override { Hooks.push_back(hook); }
    void Destroyed_By(TechnoClass* source) override { DestroyedBy.push_back(source); }
    void Detach_All(bool all) override { DetachedAll.push_back(all); }
    bool Mark(MarkType kind) override
    {
        Marks.push_back(kind);
        return true;
    }

    std::vector<int32_t> Hooks;
    std::vector<TechnoClass*> DestroyedBy;
    std::vector<bool> DetachedAll;
    std::vector<MarkType> Marks;
};

// A tag of the tests: the triggers it would carry are the rows'.
struct FakeTag : TagClass {
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// A source that is only passed along, never used.
TechnoClass* const Attacker = reinterpret_cast<TechnoClass*>(uintptr_t{0x5000});

struct Event {
    int32_t Number;
    TechnoClass* Source;
    bool operator==(const Event&) const = default;
};
std::vector<Event> Sprung;
std::vector<std::pair<TagClass*, int32_t>> Counted;

// The rows this file fills for a test, put back afterwards.
struct RowsGuard {
    ObjectStepRows Saved = ObjectRows;
    RowsGuard()
    {
        Sprung.clear();
        Counted.clear();
    }
    ~RowsGuard() { ObjectRows = Saved; }
};

void Record_Event(TagClass&, int32_t event, ObjectClass&, TechnoClass* source)
{
    Sprung.push_back({event, source});
}

class ObjectDamageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Type = World.Type<UnitTypeClass>("TANK");
        ASSERT_NE(Type, nullptr);
        Type->Strength = 200;
        Type->Armor = ARMOR_HEAVY;
        Type->Immune = false;
        Warhead = World.Type<WarheadTypeClass>("HE");
        ASSERT_NE(Warhead, nullptr);
        Warhead->PercentAtMax = 1.0f;
        Warhead->Verses[ARMOR_HEAVY] = 0.5;
        Rules->ConditionRed = 0.25;
        Rules->ConditionYellow = 0.5;
        Rules->MaxDamage = 1000;
        Owner = World.House("Azure");
        ASSERT_NE(Owner, nullptr);
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Type = nullptr;
    WarheadTypeClass* Warhead = nullptr;
    HouseClass* Owner = nullptr;
};

// Forced hits on full strength: the result bands, the damage written back
// and what a destruction asks for.
TEST_F(ObjectDamageTest, ResultBandsAndDestruction)
{
    struct Case {
        int32_t Damage;
        DamageResultType Result;
        int32_t Done;  // written back
        int32_t Left;
    };
    const Case cases[] = {
        {101, RESULT_HALF, 101, 99},         // below the half
        {100, RESULT_LIGHT, 100, 100},       // at the half is not below it
        {160, RESULT_MAJOR, 160, 40},        // below the red condition
        {200, RESULT_DESTROYED, 200, 0},
        {250, RESULT_DESTROYED, 200, 0},     // lowered to what was left
        {1, RESULT_LIGHT, 1, 199},
    };
    for (const Case& c : cases) {
        DamageSpy object(Type, Owner, 200);
        object.IsSelected = true;
        int32_t damage = c.Damage;
        EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, Attacker, true, false), c.Result) << c.Damage;
        EXPECT_EQ(damage, c.Done) << c.Damage;
        EXPECT_EQ(object.Strength, c.Left) << c.Damage;
        const bool destroyed = c.Result == RESULT_DESTROYED;
        EXPECT_EQ(object.DestroyedBy, destroyed ? std::vector<TechnoClass*>{Attacker} : std::vector<TechnoClass*>{})
            << c.Damage;
        EXPECT_EQ(object.DetachedAll, destroyed ? std::vector<bool>{true} : std::vector<bool>{}) << c.Damage;
        EXPECT_EQ(object.Marks, std::vector<MarkType>{MARK_CHANGE}) << c.Damage;
    }

    // A half already passed is not reported again; nothing hurts the dead.
    DamageSpy hurt(Type, Owner, 99);
    int32_t damage = 10;
    EXPECT_EQ(hurt.Take_Damage(damage, 0, Warhead, nullptr, true, false), RESULT_LIGHT);
    DamageSpy dead(Type, Owner, 0);
    EXPECT_EQ(dead.Take_Damage(damage, 0, Warhead, nullptr, true, false), RESULT_NONE);
    EXPECT_EQ(dead.Strength, 0);
    EXPECT_TRUE(dead.Marks.empty());
}

// Unforced hits pass through the warhead against the armour; forced ones
// ignore both and immunity.
TEST_F(ObjectDamageTest, ArmourImmunityAndForce)
{
    struct Case {
        bool Immune;
        bool Forced;
        DamageResultType Result;
        int32_t Done;
    };
    const Case cases[] = {
        {false, false, RESULT_LIGHT, 50},  // Verses 0.5 against heavy armour
        {false, true, RESULT_LIGHT, 100},
        {true, false, RESULT_NONE, 100},   // untouched, nothing written back
        {true, true, RESULT_LIGHT, 100},
    };
    for (const Case& c : cases) {
        Type->Immune = c.Immune;
        DamageSpy object(Type, Owner, 200);
        int32_t damage = 100;
        EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, nullptr, c.Forced, false), c.Result);
        EXPECT_EQ(damage, c.Done);
        EXPECT_EQ(object.Strength, c.Result == RESULT_NONE ? 200 : 200 - c.Done);
    }

    // A warhead that takes everything away from this armour does nothing.
    Type->Immune = false;
    Warhead->Verses[ARMOR_HEAVY] = 0.0;
    DamageSpy object(Type, Owner, 200);
    int32_t damage = 100;
    EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, nullptr, false, false), RESULT_NONE);
    EXPECT_EQ(damage, 0);
    EXPECT_EQ(object.Strength, 200);
}

TEST_F(ObjectDamageTest, RepairsUpToTheTypeStrength)
{
    struct Case {
        int32_t Full;
        int32_t Before;
        int32_t Repair;
        int32_t After;
    };
    const Case cases[] = {
        {200, 150, -30, 180},
        {200, 190, -30, 200},                          // capped
        {200, 200, -30, 200},                          // nothing to do: no hook
        {200, 255, -30, 255},                          // above the type: not lowered
        {0, 50, -30, 50},                              // a type without strength
        {INT32_MAX, INT32_MAX - 5, -INT32_MAX, INT32_MAX},  // no overflow
    };
    for (const Case& c : cases) {
        Type->Strength = c.Full;
        DamageSpy object(Type, Owner, c.Before);
        object.IsSelected = true;
        int32_t damage = c.Repair;
        EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, nullptr, true, false), RESULT_NONE) << c.Before;
        EXPECT_EQ(object.Strength, c.After) << c.Before;
        EXPECT_EQ(object.Hooks, c.After != c.Before ? std::vector<int32_t>{7} : std::vector<int32_t>{}) << c.Before;
        EXPECT_TRUE(object.Marks.empty());
    }
}

TEST_F(ObjectDamageTest, HealthBands)
{
    struct Case {
        int32_t Strength;
        bool Red, Yellow, Green;
        int32_t Level;
    };
    const Case cases[] = {
        {200, false, false, true, 2}, {101, false, false, true, 2}, {100, false, true, false, 1},
        {51, false, true, false, 1},  {50, true, false, false, 0},  {1, true, false, false, 0},
        {0, false, false, false, 2},  // the dead are no longer red
    };
    for (const Case& c : cases) {
        const DamageSpy object(Type, Owner, c.Strength);
        EXPECT_EQ(object.Is_Red(), c.Red) << c.Strength;
        EXPECT_EQ(object.Is_Yellow(), c.Yellow) << c.Strength;
        EXPECT_EQ(object.Is_Green(), c.Green) << c.Strength;
        EXPECT_EQ(object.Health_Level(), c.Level) << c.Strength;
    }
}

TEST_F(ObjectDamageTest, HealthRatio)
{
    struct Case {
        int32_t Full;
        double Ratio;
        int32_t Strength;
    };
    const Case cases[] = {
        {200, 0.5, 100},   {200, 0.001, 1},  // a sliver still lives
        {200, 0.0, 0},     {200, -1.0, 0},
        {200, 1e300, INT32_MAX},             // saturated
        {0, 0.5, 1},       {-10, 0.5, 1},    // a type without strength
        {0, 0.0, 0},
    };
    for (const Case& c : cases) {
        Type->Strength = c.Full;
        DamageSpy object(Type, Owner, 77);
        object.Set_Health_Ratio(c.Ratio);
        EXPECT_EQ(object.Strength, c.Strength) << c.Full << " " << c.Ratio;
    }

    Type->Strength = 200;
    EXPECT_DOUBLE_EQ(DamageSpy(Type, Owner, 50).Health_Ratio(), 0.25);
    Type->Strength = 0;
    EXPECT_DOUBLE_EQ(DamageSpy(Type, Owner, 50).Health_Ratio(), 1.0);
    Type->Strength = -5;
    EXPECT_DOUBLE_EQ(DamageSpy(Type, Owner, 50).Health_Ratio(), 1.0);
}

TEST_F(ObjectDamageTest, BaseMessages)
{
    struct Case {
        int32_t Strength;
        int32_t Message;
        int32_t Reply;
        bool Redrawn;
    };
    const Case cases[] = {
        {200, 13, RADIO_ROGER, true},  {200, 34, RADIO_NEGATIVE, false},  // whole: no repair wanted
        {199, 34, RADIO_ROGER, false}, {200, 5, RADIO_STATIC, false},
    };
    for (const Case& c : cases) {
        DamageSpy object(Type, Owner, c.Strength);
        int32_t parameter = 0;
        EXPECT_EQ(object.Receive_Message(nullptr, c.Message, parameter), c.Reply) << c.Message;
        EXPECT_EQ(object.Marks, c.Redrawn ? std::vector<MarkType>{MARK_CHANGE} : std::vector<MarkType>{}) << c.Message;
    }
}

TEST_F(ObjectDamageTest, AttachTagKeepsTheCount)
{
    RowsGuard rows;
    ObjectRows.Tag_Attach_Count = [](TagClass& tag, int32_t delta) { Counted.push_back({&tag, delta}); };
    FakeTag first;
    FakeTag second;
    DamageSpy object(Type, Owner, 200);

    EXPECT_TRUE(object.Attach_Tag(&first));
    EXPECT_TRUE(object.Attach_Tag(&first));  // again: down and up
    EXPECT_TRUE(object.Attach_Tag(&second));
    EXPECT_EQ(object.AttachedTag, &second);
    EXPECT_FALSE(object.Attach_Tag(nullptr));
    EXPECT_EQ(object.AttachedTag, nullptr);
    EXPECT_FALSE(object.Attach_Tag(nullptr));
    const std::vector<std::pair<TagClass*, int32_t>> expected = {
        {&first, 1}, {&first, -1}, {&first, 1}, {&first, -1}, {&second, 1}, {&second, -1},
    };
    EXPECT_EQ(Counted, expected);
}

// The events the tag springs for each kind of hit, in order; only the last
// damage event of a first hit and the attack events name the source.
TEST_F(ObjectDamageTest, TagEvents)
{
    RowsGuard rows;
    ObjectRows.Spring_Event = Record_Event;
    FakeTag tag;
    const Event attacked[] = {{6, Attacker}, {44, Attacker}};
    struct Case {
        int32_t Before;
        int32_t Damage;
        TechnoClass* Source;
        DamageResultType Result;
        std::vector<Event> Events;
    };
    const Case cases[] = {
        {200, 101, Attacker, RESULT_HALF,
         {{39, nullptr}, {42, nullptr}, {38, nullptr}, {41, nullptr}, {41, Attacker}, attacked[0], attacked[1]}},
        {200, 101, nullptr, RESULT_HALF, {{42, nullptr}, {41, nullptr}}},
        {200, 160, Attacker, RESULT_MAJOR,
         {{40, nullptr}, {43, nullptr}, {38, nullptr}, {41, nullptr}, {41, Attacker}, attacked[0], attacked[1]}},
        {200, 300, Attacker, RESULT_DESTROYED,
         {{40, nullptr}, {43, nullptr}, {38, nullptr}, {41, nullptr}, {41, Attacker}}},
        {150, 20, Attacker, RESULT_LIGHT, {attacked[0], attacked[1]}},
        {150, 20, nullptr, RESULT_LIGHT, {}},
    };
    for (const Case& c : cases) {
        Sprung.clear();
        DamageSpy object(Type, Owner, c.Before);
        object.AttachedTag = &tag;
        int32_t damage = c.Damage;
        EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, c.Source, true, false), c.Result) << c.Damage;
        EXPECT_EQ(Sprung, c.Events) << c.Before << " " << c.Damage;
    }

    // Without a tag nothing is sprung.
    Sprung.clear();
    DamageSpy untagged(Type, Owner, 200);
    int32_t damage = 101;
    untagged.Take_Damage(damage, 0, Warhead, Attacker, true, false);
    EXPECT_TRUE(Sprung.empty());
}

// A trigger that ends the object's life, or takes its last strength, stops
// the damage: nothing of the object is touched after it.
TEST_F(ObjectDamageTest, EventThatEndsTheObjectStopsTheDamage)
{
    RowsGuard rows;
    // The event on which the trigger acts, and whether it kills instead of
    // ending the object's life.
    static int32_t end_on = 0;
    static bool kills = false;
    ObjectRows.Spring_Event = [](TagClass&, int32_t event, ObjectClass& object, TechnoClass* source) {
        Sprung.push_back({event, source});
        if (event == end_on) {
            if (kills) {
                object.Strength = 0;
            } else {
                object.Un_Init();
            }
        }
    };
    struct Case {
        int32_t EndOn;
        bool Kills;
        int32_t Before;
        int32_t Damage;
        DamageResultType Result;
        std::vector<Event> Events;
    };
    const Case cases[] = {
        {39, false, 200, 101, RESULT_REMOVED, {{39, nullptr}}},
        {41, false, 200, 160, RESULT_REMOVED, {{40, nullptr}, {43, nullptr}, {38, nullptr}, {41, nullptr}}},
        {42, true, 200, 101, RESULT_REMOVED,
         {{39, nullptr}, {42, nullptr}, {38, nullptr}, {41, nullptr}, {41, Attacker}}},
        // The attack events only stop; the result stands.
        {6, false, 150, 20, RESULT_LIGHT, {{6, Attacker}}},
    };
    FakeTag tag;
    for (const Case& c : cases) {
        Sprung.clear();
        end_on = c.EndOn;
        kills = c.Kills;
        auto* object = new DamageSpy(Type, Owner, c.Before);
        object->AttachedTag = &tag;
        object->IsSelected = true;
        int32_t damage = c.Damage;
        EXPECT_EQ(object->Take_Damage(damage, 0, Warhead, Attacker, true, false), c.Result) << c.EndOn;
        EXPECT_EQ(Sprung, c.Events) << c.EndOn;
        EXPECT_EQ(object->IsActive, c.Kills) << c.EndOn;
        EXPECT_TRUE(object->DestroyedBy.empty()) << c.EndOn;
        EXPECT_TRUE(object->Marks.empty()) << c.EndOn;
        delete object;
    }
}

// An infantry's second life turns a death into a major hit.
TEST_F(ObjectDamageTest, SecondLifeInsteadOfDeath)
{
    RowsGuard rows;
    static bool asked_forced = true;
    ObjectRows.Second_Life = [](ObjectClass& object, bool forced) {
        asked_forced = forced;
        object.Strength = 50;
        return true;
    };
    DamageSpy object(Type, Owner, 120);
    int32_t damage = 300;  // 150 through the armour
    EXPECT_EQ(object.Take_Damage(damage, 0, Warhead, Attacker, false, false), RESULT_MAJOR);
    EXPECT_FALSE(asked_forced);
    EXPECT_EQ(object.Strength, 50);
    EXPECT_TRUE(object.DestroyedBy.empty());
    EXPECT_TRUE(object.DetachedAll.empty());
}

}  // namespace
