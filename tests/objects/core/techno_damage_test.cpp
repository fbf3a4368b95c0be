// A combat object's damage: what armour, veterancy and the immunities make
// of a hit; readiness; the delayed kill; sounds and debris of a death; what
// a kill is worth; the steps later work fills.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "objects/core/techno.h"
#include "objects/core/object_rows.h"
#include "objects/core/techno_damage.h"
#include "objects/effects/combat.h"
#include "map/cell.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "scenario/tag.h"
#include "techno_weapon_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Sound numbers in the order they were played, filled by the lambda in SetUp, so tests can check
// the order as well as the choice.
std::vector<int32_t> Sounds;

// Gives each test a tank type of 400 strength and a warhead that passes damage on unchanged, so
// the expected numbers can be worked out by hand. TearDown restores only TechnoDamageRows; a test
// that changes type flags or other row tables puts them back itself.
class TechnoDamage : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Azure && Crimson);
        Warhead = WarheadTypeClass::Find_Or_Make("DamageTestWarhead");
        // A share of 1.0 against each armour, together with a PercentAtMax of 1.0 below, leaves
        // neither armour type nor distance to alter a hit until a test asks for it.
        for (double& share : Warhead->Verses) {
            share = 1.0;
        }
        Warhead->CellSpread = 1.0f;
        Warhead->PercentAtMax = 1.0f;
        Rules->MaxDamage = 10000;
        // A quarter of 400 is 100, so a tank left with 90 is in the red.
        Rules->ConditionRed = 0.25;
        Tank->Strength = 400;
        Sounds.clear();
        TechnoDamageRows.Sound_At = [](int32_t sound, const Coordinate&) { Sounds.push_back(sound); };
    }
    void TearDown() override { TechnoDamageRows = Saved; }

    using Made = TechnoWeaponTest::Made;
    Made Make(HouseClass* house, int32_t col = 10, int32_t row = 10)
    {
        // Ownership passes from the world's pointer to the Made, which the caller then holds.
        Made techno(World.Make(Tank, house, col, row).release());
        // Set by hand and not left to the type, so a tank made while the type's strength is 0
        // still starts with 400.
        techno->Strength = 400;
        return techno;
    }

    TestWorld World{"battle"};
    TechnoDamageStepRows Saved = TechnoDamageRows;
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    WarheadTypeClass* Warhead = nullptr;
};

TEST_F(TechnoDamage, WhatAHitDoes)
{
    struct Case {
        const char* Name;
        std::function<void(TechnoDamage&, TechnoClass& victim)> Setup;
        int32_t Damage;
        bool Forced;
        bool SameTypeSource;  // else an enemy's
        DamageResultType Result;
        int32_t Applied;   // the damage as it comes back
        int32_t Strength;  // afterwards, from 400 (300 before a repair)
    };
    const auto armour = [](double factor) {
        // The factor is captured by value, because the lambda returned here is called long after
        // armour itself has ended.
        return [factor](TechnoDamage&, TechnoClass& victim) { victim.ArmorMultiplier = factor; };
    };
    // Results depend on what is left of 400: 190 is under half, 90 is under the red quarter, and
    // 500 is cut to the 400 there was to lose. Armour divides the hit but never below 1, so 1
    // against 2.0 stays 1.
    const std::vector<Case> cases = {
        {"a plain hit", armour(1.0), 40, false, false, RESULT_LIGHT, 40, 360},
        {"armour 2.0 halves it", armour(2.0), 40, false, false, RESULT_LIGHT, 20, 380},
        {"armour 2.0 still lets 1 through", armour(2.0), 1, false, false, RESULT_LIGHT, 1, 399},
        {"forced ignores the armour", armour(2.0), 40, true, false, RESULT_LIGHT, 40, 360},
        {"half strength", armour(1.0), 210, false, false, RESULT_HALF, 210, 190},
        {"the red condition", armour(1.0), 310, false, false, RESULT_MAJOR, 310, 90},
        {"destroyed", armour(1.0), 500, false, false, RESULT_DESTROYED, 400, 0},
        {"the same type of the same owner spares a TypeImmune type",
         [](TechnoDamage& t, TechnoClass& victim) {
             t.Tank->TypeImmune = true;
             // The armour shows the order of the steps: 40 comes back as 20, so it is halved
             // before the type immunity stops it. The iron curtain and the other immunities bring
             // back 0 instead.
             victim.ArmorMultiplier = 2.0;
         },
         40, false, true, RESULT_NONE, 20, 400},
        {"forced ignores the type immunity", [](TechnoDamage& t, TechnoClass&) { t.Tank->TypeImmune = true; }, 40,
         true, true, RESULT_LIGHT, 40, 360},
        {"the iron curtain turns it away",
         [](TechnoDamage&, TechnoClass& victim) { victim.IronCurtainTimer.Start(100); }, 40, false, false,
         RESULT_NONE, 0, 400},
        {"forced goes through the iron curtain",
         [](TechnoDamage&, TechnoClass& victim) { victim.IronCurtainTimer.Start(100); }, 40, true, false,
         RESULT_LIGHT, 40, 360},
        {"radiation against the immune, forced or not",
         [](TechnoDamage& t, TechnoClass&) {
             // Run with a forced hit: forcing goes past armour, type immunity and iron curtain,
             // but not past this.
             t.Warhead->Radiation = true;
             t.Tank->ImmuneToRadiation = true;
         },
         40, true, false, RESULT_NONE, 0, 400},
        {"psychic damage against the immune",
         [](TechnoDamage& t, TechnoClass&) {
             t.Warhead->PsychicDamage = true;
             t.Tank->ImmuneToPsionics = true;
         },
         40, false, false, RESULT_NONE, 0, 400},
        {"a repair is neither armoured nor reduced",
         [](TechnoDamage&, TechnoClass& victim) {
             victim.ArmorMultiplier = 2.0;
             // Below full strength, so there is room for the repair: 300 and 30 make 330, and the
             // armour of 2.0 does not turn the 30 into 15.
             victim.Strength = 300;
         },
         -30, false, false, RESULT_NONE, -30, 330},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto victim = Make(Azure);
        // Both sources are tanks, so the type is the same in either case and only the owner
        // decides whether type immunity applies.
        auto source = Make(c.SameTypeSource ? Azure : Crimson, 11, 10);
        c.Setup(*this, *victim);
        // Take_Damage writes the applied damage back into its argument, so it needs a fresh
        // variable and not the table's own number.
        int32_t damage = c.Damage;
        EXPECT_EQ(victim->Take_Damage(damage, 0, Warhead, source.get(), c.Forced, false), c.Result);
        EXPECT_EQ(damage, c.Applied);
        EXPECT_EQ(victim->Strength, c.Strength);
        // Setup switches these on in the type and the warhead, which all cases share. Left on,
        // they would spoil the cases that follow.
        Tank->TypeImmune = false;
        Tank->ImmuneToRadiation = false;
        Tank->ImmuneToPsionics = false;
        Warhead->Radiation = false;
        Warhead->PsychicDamage = false;
    }
}

TEST_F(TechnoDamage, ReadinessFallsWithStrength)
{
    Tank->DamageReducesReadiness = true;
    Tank->ReadinessReductionMultiplier = 1.0f;
    Tank->Ammo = 10;
    auto victim = Make(Azure);
    // The rounds are set on the techno as well as the type, so the loss starts from a full ten:
    // 200 of 400 strength takes half of them.
    victim->Ammo = 10;
    int32_t damage = 200;  // half the type's strength: half the rounds
    victim->Take_Damage(damage, 0, Warhead, nullptr, false, false);
    EXPECT_EQ(victim->Ammo, 5);

    // A type without strength has no share to lose, and no worth to tell.
    Tank->Strength = 0;
    // An enemy source makes the hit go through the reckoning of the victim's worth too, which must
    // also cope with a type strength of 0.
    auto source = Make(Crimson, 11, 10);
    damage = 50;
    // The hit still lands, 200 less 50 being 150, while the rounds stay at 5.
    victim->Take_Damage(damage, 0, Warhead, source.get(), true, false);
    EXPECT_EQ(victim->Ammo, 5);
    EXPECT_EQ(victim->Strength, 150);
    Tank->DamageReducesReadiness = false;
}

TEST_F(TechnoDamage, DelayedKillFrames)
{
    Warhead->DelayKillFrames = 100;
    // At the edge of the spread the frames are multiplied by this, so 100 falls towards 50.
    Warhead->DelayKillAtMax = 0.5f;
    struct Case {
        float CellSpread;
        int32_t Distance;
        int32_t Frames;
    };
    // A cell is 256 units across, so a spread of 2.0 reaches 512. At 256, half-way, the factor is
    // 0.75 and 100 frames become 75.
    const Case cases[] = {
        {2.0f, 0, 100},
        {2.0f, 256, 75},
        {2.0f, 512, 50},
        // Under one cell there is no spread to fall off over.
        {0.5f, 100, 100},
        {0.0f, 0, 100},
    };
    for (const Case& c : cases) {
        Warhead->CellSpread = c.CellSpread;
        EXPECT_EQ(Delay_Kill_Frames(*Warhead, c.Distance), c.Frames) << c.CellSpread << " at " << c.Distance;
    }
}

TEST_F(TechnoDamage, SoundsOfHitsAndDeath)
{
    Tank->DamageSound = 7;
    // Each list is emptied and given a single entry, so whichever entry is picked the sound is
    // known.
    Tank->DieSound.Clear();
    Tank->DieSound.Add(8);
    Tank->VoiceDie.Clear();
    Tank->VoiceDie.Add(9);
    auto victim = Make(Azure);
    int32_t damage = 10;
    victim->Take_Damage(damage, 0, Warhead, nullptr, false, false);
    EXPECT_EQ(Sounds, std::vector<int32_t>{7});  // once

    // The player's own techno says its dying words, then the death sounds.
    Sounds.clear();
    // Set again because the first hit wrote its own result into the variable; 1000 is far more
    // than the 390 strength left.
    damage = 1000;
    EXPECT_EQ(victim->Take_Damage(damage, 0, Warhead, nullptr, false, false), RESULT_DESTROYED);
    EXPECT_EQ(Sounds, (std::vector<int32_t>{9, 8}));

    // The computer's says nothing.
    Sounds.clear();
    auto enemy = Make(Crimson, 12, 10);
    damage = 1000;
    enemy->Take_Damage(damage, 0, Warhead, nullptr, false, false);
    EXPECT_EQ(Sounds, std::vector<int32_t>{8});
    Tank->DamageSound = -1;
    Tank->DieSound.Clear();
    Tank->VoiceDie.Clear();
}

TEST_F(TechnoDamage, DebrisCountDrawnWithBoundsReversed)
{
    // Static, so the lambda can count without a capture, and set to 0 on its own line because the
    // initial value would apply only once.
    static int32_t pieces;
    pieces = 0;
    TechnoDamageRows.Voxel_Debris = [](VoxelAnimTypeClass&, const Coordinate&, HouseClass*) { ++pieces; };
    // Equal bounds of 2 are the telling case: the draw runs from the minimum to one less than the
    // maximum, which is from 2 to 1.
    Tank->MinDebris = 2;
    Tank->MaxDebris = 2;
    Tank->DebrisTypes.Clear();
    Tank->DebrisTypes.Add(reinterpret_cast<VoxelAnimTypeClass*>(Tank));  // never looked into
    Tank->DebrisMaximums.Clear();
    // More than the draw can give, so the limit for this debris type does not cut the count.
    Tank->DebrisMaximums.Add(5);
    auto victim = Make(Crimson);
    // A copy draws the same numbers as the scenario's generator without moving it on. The forecast
    // holds only while the debris count is the first number drawn in the death, so a new draw
    // placed before it would upset this test.
    R250RandomClass copy = Scen->RandomNumber;
    const int32_t expected = copy(2, 1);
    int32_t damage = 1000;
    victim->Take_Damage(damage, 0, Warhead, nullptr, false, false);
    EXPECT_EQ(pieces, expected);
    Tank->MinDebris = 0;
    Tank->MaxDebris = 0;
    Tank->DebrisTypes.Clear();
    Tank->DebrisMaximums.Clear();
}

TEST_F(TechnoDamage, WhatAKillIsWorth)
{
    static int32_t booked;
    // No kill is worth -1, so a kill booked at 0 can be told from one that was not booked at all.
    booked = -1;
    TechnoDamageRows.Book_Kill = [](TechnoClass&, TechnoClass*, int32_t value) { booked = value; };
    Tank->Cost = 500;
    struct Case {
        const char* Name;
        double Veterancy;
        bool Ally;
        int32_t Value;
    };
    // The worth goes up in whole steps, once, twice and three times the cost. A veterancy of 1.5
    // counts as a plain veteran, and an ally is worth nothing whatever its rank.
    const Case cases[] = {
        {"a rookie", 0.0, false, 500},
        {"a veteran", 1.5, false, 1000},
        {"an elite", 2.0, false, 1500},
        {"an ally", 2.0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto victim = Make(Azure);
        auto killer = Make(c.Ally ? Azure : Crimson, 11, 10);
        victim->Veterancy.Value = c.Veterancy;
        // The house may pay a price other than the type's 500, so the table's values are scaled by
        // it: a veteran is worth twice whatever the cost is.
        const int32_t cost = Tank->Cost_Of(Azure);
        EXPECT_EQ(Kill_Value(*victim, *killer), c.Value * cost / 500);
        victim->Record_Death(killer.get());
        EXPECT_EQ(booked, c.Value * cost / 500);
    }
    // A trainable killer learns from it.
    Tank->Trainable = true;
    auto victim = Make(Azure);
    auto killer = Make(Crimson, 11, 10);
    // Compared with its own earlier value, since the test claims only that the killer gains and
    // not how much.
    const double before = killer->Veterancy.Value;
    victim->Record_Death(killer.get());
    EXPECT_GT(killer->Veterancy.Value, before);
    // Without a killer the houses still count the loss.
    booked = -1;
    victim->Record_Death(nullptr);
    // Book_Kill is still called when nobody did the killing, with a value of 0 in place of the -1
    // set above.
    EXPECT_EQ(booked, 0);
}

TEST_F(TechnoDamage, AnExplodingTechnoTakesItsPassengers)
{
    // Keeps who was booked and to whom, in order, so an extra booking fails the comparison as
    // surely as a missing one.
    static std::vector<std::pair<TechnoClass*, TechnoClass*>> booked;
    booked.clear();
    TechnoDamageRows.Book_Kill = [](TechnoClass& victim, TechnoClass* killer, int32_t) {
        booked.emplace_back(&victim, killer);
    };
    auto victim = Make(Azure);
    auto killer = Make(Crimson, 11, 10);
    // The world deletes the passenger once it has left the game.
    auto* const passenger = new TestFoot(Tank, Azure);
    passenger->Init();
    victim->Cargo.Attach(passenger);

    Tank->Explodes = false;
    int32_t damage = 100;
    // The first hit leaves 300 of 400 strength, so the victim lives and the passenger must stay
    // aboard.
    victim->Take_Damage(damage, 0, Warhead, killer.get(), false, false);
    EXPECT_EQ(victim->Cargo.Count, 1);  // hurt, and no explosion yet

    Tank->Explodes = true;
    damage = 1000;
    EXPECT_EQ(victim->Take_Damage(damage, 0, Warhead, killer.get(), false, false), RESULT_DESTROYED);
    EXPECT_EQ(victim->Cargo.Count, 0);
    // The passenger has left the game but is not deleted yet, so the pointer can still be read
    // here.
    EXPECT_FALSE(passenger->IsActive);
    // One entry only: the passenger goes to the victim's killer, and Take_Damage does not book the
    // victim itself.
    const std::vector<std::pair<TechnoClass*, TechnoClass*>> expected = {{passenger, killer.get()}};
    EXPECT_EQ(booked, expected);
    Tank->Explodes = false;
}

TEST_F(TechnoDamage, AreaDamageThroughArmour)
{
    // Two tanks in their cells' chains; one of an armour outside the table,
    // which counts as none.
    Warhead->Verses[ARMOR_NONE] = 0.5;
    Warhead->Verses[ARMOR_HEAVY] = 0.25;
    Warhead->PercentAtMax = 0.5f;
    auto near = Make(Crimson, 10, 10);
    auto next = Make(Crimson, 11, 10);
    // Area damage finds its victims through the cells' object chains, so both tanks are linked in
    // by hand.
    near->Get_Cell_Ptr()->Add_Object(near.get(), false);
    next->Get_Cell_Ptr()->Add_Object(next.get(), false);
    const ArmorType armour = Tank->Armor;
    // The armour belongs to the type, so the change affects both tanks. The expected losses use
    // the ARMOR_NONE share of 0.5 and not a read past the end of the table.
    Tank->Armor = ArmorType(42);
    EXPECT_EQ(Combat_Damage_Area(near->Center_Coord(), 200, nullptr, Warhead, false), 0);
    EXPECT_EQ(near->Strength, 400 - 100);  // whole, at the point: half through no armour
    EXPECT_EQ(next->Strength, 400 - 50);   // at the spread's edge: PercentAtMax of it
    Tank->Armor = ARMOR_HEAVY;
    // Doubling the spread moves the second tank from the edge to half-way, where the factor is
    // 0.75 and no longer 0.5.
    Warhead->CellSpread = 2.0f;
    EXPECT_EQ(Combat_Damage_Area(near->Center_Coord(), 200, nullptr, Warhead, false), 0);
    EXPECT_EQ(near->Strength, 300 - 50);
    EXPECT_EQ(next->Strength, 350 - 37);  // 200 falls to 150 at one cell of two, a quarter of it
    Tank->Armor = armour;
    // Both come out of the chains before their owners delete them, or the cells would keep
    // pointers to dead tanks.
    near->Get_Cell_Ptr()->Remove_Object(near.get(), false);
    next->Get_Cell_Ptr()->Remove_Object(next.get(), false);
}

TEST_F(TechnoDamage, RestoreFullStrength)
{
    static int32_t repaired;
    repaired = 0;
    TechnoDamageRows.Building_Repaired = [](TechnoClass&) { ++repaired; };
    auto tank = Make(Azure);
    tank->Strength = 17;
    // The estimate starts at a different wrong value, so the test shows that it is set to full in
    // its own right and not left behind.
    tank->EstimatedStrength = 5;
    tank->Restore_Full_Strength();
    EXPECT_EQ(tank->Strength, 400);
    EXPECT_EQ(tank->EstimatedStrength, 400);
    EXPECT_EQ(repaired, 0);  // only buildings
    Made building(World.Make(World.Type<BuildingTypeClass>("POWER"), Azure, 14, 14).release());
    building->Strength = 1;
    building->Restore_Full_Strength();
    EXPECT_EQ(building->Strength, World.Type<BuildingTypeClass>("POWER")->Strength);
    EXPECT_EQ(repaired, 1);
    TechnoDamageRows.Building_Repaired = ::Building_Repaired;
}

// A tag with no content: the stream methods refuse, as the test needs only an object for
// AttachedTag to point to.
struct FakeTag : TagClass {
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

TEST_F(TechnoDamage, TagEventsOfADeath)
{
    static std::vector<std::pair<int32_t, TechnoClass*>> sprung;
    sprung.clear();
    // The fixture does not look after ObjectRows, so this test keeps its own copy and puts it back
    // at the end.
    const ObjectStepRows saved = ObjectRows;
    ObjectRows.Spring_Event = [](TagClass&, int32_t event, ObjectClass&, TechnoClass* by) {
        sprung.emplace_back(event, by);
    };
    FakeTag tag;
    auto victim = Make(Azure);
    auto killer = Make(Crimson, 11, 10);
    victim->AttachedTag = &tag;
    TechnoClass* const by = killer.get();
    using Sprung = std::vector<std::pair<int32_t, TechnoClass*>>;
    // A vehicle reports 7, 48 and 29 from its own step.
    const struct {
        RTTIType Kind;
        // Killed is what is sprung when there is a killer, Lost when there is none. Order counts
        // in both, and without a killer the events that remain carry a null techno.
        Sprung Killed, Lost;
    } kinds[] = {
        {RTTI_INFANTRY, {{6, by}, {4, by}, {7, by}, {48, by}, {29, by}}, {{48, nullptr}, {29, nullptr}}},
        {RTTI_AIRCRAFT, {{6, by}, {4, by}, {7, by}, {48, by}, {29, by}}, {{48, nullptr}, {29, nullptr}}},
        {RTTI_UNIT, {{6, by}, {4, by}}, {}},
    };
    // The books are not this test's: a tank booked as infantry is no kill.
    TechnoDamageRows.Book_Kill = nullptr;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.Kind);
        // One tank plays each kind in turn. The cast relies on the world's tanks being TestTechno
        // objects, whose kind can be changed.
        static_cast<TestTechno&>(*victim).Kind = k.Kind;
        sprung.clear();
        victim->Record_Death(killer.get());
        EXPECT_EQ(sprung, k.Killed);
        sprung.clear();
        victim->Record_Death(nullptr);
        EXPECT_EQ(sprung, k.Lost);
    }

    // An event that ends the techno's life ends the list.
    sprung.clear();
    ObjectRows.Spring_Event = [](TagClass&, int32_t event, ObjectClass& object, TechnoClass* by) {
        sprung.emplace_back(event, by);
        // Clearing IsActive is how an event ends the techno here. The tank is still a unit from
        // the last turn of the loop, so two events would be sprung if Record_Death did not check
        // after the first.
        object.IsActive = false;
    };
    victim->Record_Death(killer.get());
    EXPECT_EQ(sprung.size(), 1u);
    // The tag is a local variable, so the tank lets go of it before either is destroyed.
    victim->AttachedTag = nullptr;
    ObjectRows = saved;
}

TEST_F(TechnoDamage, DelayedKillOfABuilding)
{
    static int32_t delay;
    delay = -1;
    TechnoDamageRows.Delay_Kill = [](TechnoClass&, int32_t frames) { delay = frames; };
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    power->EligibleForDelayKill = true;
    Warhead->CausesDelayKill = true;
    Warhead->DelayKillFrames = 90;
    // A factor that would change the result if it were used: with a spread under one cell it is
    // not, and 90 frames stay 90 although the hit is 50 away from the centre.
    Warhead->DelayKillAtMax = 2.0f;
    Warhead->CellSpread = 0.5f;  // under a cell: no falloff to divide
    Made building(World.Make(power, Crimson, 14, 14).release());
    // Weak enough that the hit of 100 is deadly, since the delay replaces a death and not mere
    // damage.
    building->Strength = 10;
    int32_t damage = 100;
    // The deadly hit is turned into a wait: the building is left with 1 strength and stays active,
    // and the frames go to the Delay_Kill row.
    EXPECT_EQ(building->Take_Damage(damage, 50, Warhead, nullptr, false, false), RESULT_REMOVED);
    EXPECT_EQ(delay, 90);
    EXPECT_EQ(building->Strength, 1);
    EXPECT_TRUE(building->IsActive);

    // A building that is not eligible dies at once.
    power->EligibleForDelayKill = false;
    // Back to -1, so that a second call of the row would show even if it passed the same 90
    // frames.
    delay = -1;
    damage = 100;
    EXPECT_EQ(building->Take_Damage(damage, 50, Warhead, nullptr, false, false), RESULT_DESTROYED);
    EXPECT_EQ(delay, -1);
    Warhead->CausesDelayKill = false;
}

// Steps of damage and death that later work fills, by its title.
TEST(TechnoDamageRows, StepsStillMissing)
{
    // Two of the rows below wait for the same piece of work, so its title is written once.
    const char* const particles = "Particles, particle systems, bouncing and voxel debris";
    const char* const parasites = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Refresh_Radar_Statistics", "Radar"},
        {"Parasite_Hit", parasites},
        {"Parasite_Let_Go", parasites},
    };
    std::vector<std::pair<std::string, std::string>> missing;
    for (const RowOwner& row : Techno_Damage_Missing_Rows()) {
        missing.emplace_back(row.Row, row.Owner);
    }
    // Names, owners and order must all agree, so whoever fills one of these rows also takes it out
    // of the list above.
    EXPECT_EQ(missing, expected);
}

}  // namespace
