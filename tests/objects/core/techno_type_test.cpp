/*
 * Checks what a combat type computes from its fields, then how it is saved, loaded and summed into
 * a checksum. The first group sets fields by hand and asks for prices, pips, weapons, cameos and
 * smoke offsets, changing global state such as the session, the player and the tactical view along
 * the way. The second fills a type with known entries, saves it to bytes and loads those into
 * another type. Loaded pointers start out as save keys, so the objects must be announced and the
 * keys resolved before a pointer is compared. The damaged records and the hand-built checksum pin
 * the layout and the order of fields.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_fixture.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/byte_order.h"
#include "graphics/shape/shape.h"
#include "net/session/session.h"
#include "objects/core/techno_type_fixture.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/particle_system_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/weapon_type.h"

namespace {

// ---- Prices, owners, pips, weapons and cameos ----

class TechnoOperationsTest : public HouseTest {
protected:
    // The vehicle cost multiplier is written to the country, not to the house, and being human is
    // a flag of the house itself. Prices depend on the first, refunds on both.
    HouseClass* House(bool human, float vehicle_cost = 1.0f)
    {
        HouseTypeClass* country = Country(human ? "PEOPLE" : "MACHINE");
        country->CostUnitsMult = vehicle_cost;
        auto* house = new HouseClass(country);
        house->IsHuman = human;
        return house;
    }
};

TEST_F(TechnoOperationsTest, PricesRefundsAndRepairs)
{
    TestTechnoType tank;
    tank.Cost = 1000;
    tank.Strength = 300;
    EXPECT_EQ(tank.Raw_Cost(), 1000);
    EXPECT_EQ(tank.Scaled_Cost(), 900);
    EXPECT_EQ(tank.Repair_Step(), 5);
    // Worked out under the repair step of 5 that the test rules start with; the table below
    // changes that step, so it has to come last.
    EXPECT_EQ(tank.Repair_Step_Cost(), 4);

    HouseClass* human = House(true);
    HouseClass* computer = House(false, 1.5f);
    // Without a house there is no multiplier and the plain price is given; for the computer's
    // country it is 1000 * 1.5 = 1500.
    EXPECT_EQ(tank.Cost_Of(nullptr), 1000);
    EXPECT_EQ(tank.Cost_Of(computer), 1500);
    // No house and a human house get half the price back, 500. The flag in the second argument
    // raises a human's refund to the full 1000, and a computer house gets its full price of 1500
    // without it.
    EXPECT_EQ(tank.Refund_Amount(nullptr, false), 500);
    EXPECT_EQ(tank.Refund_Amount(human, false), 500);
    EXPECT_EQ(tank.Refund_Amount(human, true), 1000);
    EXPECT_EQ(tank.Refund_Amount(computer, false), 1500);
    // A Soylent value replaces the price as the base of the refund. The human gets 300 with no
    // halving, and the computer 300 * 1.5 = 450.
    tank.Soylent = 300;
    EXPECT_EQ(tank.Refund_Amount(human, false), 300);
    EXPECT_EQ(tank.Refund_Amount(computer, false), 450);

    // Other kinds take their own multiplier: none for an aircraft here.
    TestTechnoType plane("PLANE", RTTI_AIRCRAFTTYPE);
    // The kind passed to the fixture picks the multiplier, so the 1.5 set for vehicles leaves an
    // aircraft at 1000.
    plane.Cost = 1000;
    EXPECT_EQ(plane.Cost_Of(computer), 1000);

    // The cost of a step has a floor of 1, so a repair is not free. The last two rows are the
    // cases where dividing by the step, or by the number of whole steps (3 / 5 = 0), would be a
    // division by zero.
    const struct {
        int32_t Cost;
        int32_t Strength;
        int32_t Step;
        int32_t Expected;
    } repairs[] = {
        {1000, 300, 5, 4},
        {10, 300, 5, 1},
        {1000, 300, 0, 1},  // no step
        {1000, 3, 5, 1},    // a step larger than the strength
    };
    for (const auto& r : repairs) {
        tank.Cost = r.Cost;
        tank.Strength = r.Strength;
        TestRules.RepairStep = r.Step;
        EXPECT_EQ(tank.Repair_Step_Cost(), r.Expected) << r.Cost << " " << r.Strength << " " << r.Step;
    }
}

TEST_F(TechnoOperationsTest, FlightLevelOwnersAndPips)
{
    TestTechnoType tank;
    TestRules.FlightLevel = 600;
    // A fresh type has no flight level of its own and takes the one from the rules. A level of 0
    // is a real setting, so it must not be mistaken for a missing one.
    EXPECT_EQ(tank.Get_Flight_Level(), 600);
    tank.FlightLevel = 0;
    EXPECT_EQ(tank.Get_Flight_Level(), 0);

    tank.Owner = 0b11;
    tank.DoubleOwned = true;
    // DoubleOwned changes nothing until the session is a skirmish; then the 31 low bits are set in
    // place of the type's own owners.
    EXPECT_EQ(tank.Get_Ownable(), 0b11u);
    Session.Type = GAME_SKIRMISH;
    EXPECT_EQ(tank.Get_Ownable(), 0x7FFFFFFFu);
    tank.DoubleOwned = false;
    EXPECT_EQ(tank.Get_Ownable(), 0b11u);

    tank.Ammo = 6;
    tank.Passengers = 3;
    // Indexed by PipScale: scale 1 follows the ammunition (6) and scale 3 the passengers (3),
    // while 5 and 10 match neither field. Scales 0 and 5 have no pips.
    const int32_t pips[] = {0, 6, 5, 3, 10, 0};
    for (int32_t scale = 0; scale < 6; ++scale) {
        tank.PipScale = scale;
        EXPECT_EQ(tank.Max_Pips(), pips[scale]) << scale;
    }
}

TEST_F(TechnoOperationsTest, WeaponRecordsAndShots)
{
    // Declared before the type, so the weapons are destroyed after it and its slots do not outlive
    // what they point to.
    WeaponTypeClass gun("GUN");
    WeaponTypeClass cannon("CANNON");
    WeaponTypeClass burst("BURST");
    burst.Burst = 2;
    TestTechnoType tank;
    EXPECT_FALSE(tank.Fires_Two_Shots());
    EXPECT_FALSE(tank.Can_Attack_Move());

    // Two shots need a primary weapon, and then either the same weapon in both slots or a burst
    // above 1 in one of them. A burst weapon in the second slot alone is not enough.
    const struct {
        WeaponTypeClass* Primary;
        WeaponTypeClass* Secondary;
        bool TwoShots;
    } shots[] = {
        {&gun, &gun, true},
        {&gun, &cannon, false},
        {&gun, &burst, true},
        {&burst, nullptr, true},
        {nullptr, &burst, false},
    };
    for (const auto& s : shots) {
        tank.Weapons[0].Weapon = s.Primary;
        tank.Weapons[1].Weapon = s.Secondary;
        EXPECT_EQ(tank.Fires_Two_Shots(), s.TwoShots);
    }

    tank.Weapons[0].Weapon = &gun;
    EXPECT_TRUE(tank.Can_Attack_Move());
    // Having a primary weapon allows the attack move, and this flag overrules it.
    tank.PreventAttackMove = true;
    EXPECT_FALSE(tank.Can_Attack_Move());

    // Slots run from 0 to 14. A number outside gives null instead of a record, so callers have to
    // test the result.
    EXPECT_EQ(tank.Weapon_Record(14), &tank.Weapons[14]);
    EXPECT_EQ(tank.Elite_Weapon_Record(0), &tank.EliteWeapons[0]);
    EXPECT_EQ(tank.Weapon_Record(15), nullptr);
    EXPECT_EQ(tank.Elite_Weapon_Record(-1), nullptr);

    // The turret comes first and the weapon slot second. Slots 15 and -1 are outside the table,
    // and those two calls must be ignored.
    tank.Set_Weapon_Turret(2, 14);
    tank.Set_Weapon_Turret(3, 15);
    tank.Set_Weapon_Turret(3, -1);
    EXPECT_EQ(tank.Get_Weapon_Turret(14), 2);
    // -1 stands for a slot without a turret and is also the answer for a slot number out of range.
    EXPECT_EQ(tank.Get_Weapon_Turret(0), -1);
    EXPECT_EQ(tank.Get_Weapon_Turret(15), -1);
    EXPECT_EQ(tank.Get_Weapon_Turret(-1), -1);
    // Walks the whole table to make sure the refused calls did not write turret 3 into some other
    // slot.
    for (int32_t turret : tank.WeaponTurretIndex) {
        EXPECT_TRUE(turret == -1 || turret == 2);
    }
}

TEST_F(TechnoOperationsTest, CameoOfThePlayersVeterans)
{
    // Empty shapes are enough, since only their addresses are compared.
    ShapeFile cameo(nullptr, 0);
    ShapeFile veteran(nullptr, 0);
    TestTechnoType soldier("E1", RTTI_INFANTRYTYPE);
    TestTechnoType tank("MTNK", RTTI_UNITTYPE);
    for (TestTechnoType* type : {&soldier, &tank}) {
        type->CameoImage = &cameo;
        type->AltCameoImage = &veteran;
    }
    // No player is set yet, so the ordinary picture is given.
    EXPECT_EQ(soldier.Get_Cameo(), &cameo);

    PlayerPtr = House(true);
    // The flags go by kind: this one changes the soldier's picture and leaves the tank's alone
    // until the vehicle flag is set as well.
    PlayerPtr->InfantryStartVeteran = true;
    EXPECT_EQ(soldier.Get_Cameo(), &veteran);
    EXPECT_EQ(tank.Get_Cameo(), &cameo);
    PlayerPtr->VehiclesStartVeteran = true;
    EXPECT_EQ(tank.Get_Cameo(), &veteran);
    // A type that cannot be trained does not show the veteran picture, even for a player whose
    // vehicles start as veterans.
    tank.Trainable = false;
    EXPECT_EQ(tank.Get_Cameo(), &cameo);
    // Without a veteran picture the ordinary one is used, so the result is not null.
    soldier.AltCameoImage = nullptr;
    EXPECT_EQ(soldier.Get_Cameo(), &cameo);

    // The shapes are locals of this test, so the types let go of them before their destructors
    // run.
    for (TestTechnoType* type : {&soldier, &tank}) {
        type->CameoImage = nullptr;
        type->AltCameoImage = nullptr;
    }
}

TEST_F(TechnoOperationsTest, ScreenRelativeSmokeThroughTheTacticalView)
{
    TestTechnoType tank;
    tank.DamageSmokeOffset = Coordinate(10, 20, 3);
    Coordinate out;
    // Without the screen-relative flag the offset is returned as it stands, and no tactical view
    // is needed.
    EXPECT_EQ(tank.Damage_Smoke_Offset(out), Coordinate(10, 20, 3));

    tank.DamSmkOffScrnRel = true;
    Tactical view;
    TacticalMap = &view;
    // Pixels (10, 20) are leptons (213, 128); 10z = 30 and 0.58 sqrt(2 * 30^2)
    // is 24.6.
    EXPECT_EQ(tank.Damage_Smoke_Offset(out), Coordinate(183, 98, -24));
    // A negative height moves the point the other way: 213 + 30 = 243 and 128 + 30 = 158. The 24.6
    // is cut toward zero on both sides, giving -24 above and 24 here.
    tank.DamageSmokeOffset.Z = -3;
    EXPECT_EQ(tank.Damage_Smoke_Offset(out), Coordinate(243, 158, 24));
    // The view is a local, so the global pointer must not be left pointing at it.
    TacticalMap = nullptr;
}

// ---- Persistence and checksum ----

class TechnoSaveTest : public TechnoTypeTest {
protected:
    // A type whose every list holds something but DestroyParticleSystems
    // and PrerequisiteOverride, which stay empty.
    void Fill(TechnoTypeClass& t)
    {
        t.Dock.Add(&Pad);
        t.Dock.Add(&Depot);
        t.DebrisTypes.Add(&Debris);
        t.DebrisAnims.Add(&Fire);
        // The sound numbers run from 1 to 9 without repeating, so an entry that lands in the wrong
        // list can be noticed.
        t.VoiceSelect.Add(1);
        t.VoiceMove.Add(2);
        t.VoiceMove.Add(3);
        t.VoiceAttack.Add(4);
        t.VoiceSpecialAttack.Add(5);
        t.VoiceDie.Add(6);
        t.VoiceFeedback.Add(7);
        t.MoveSound.Add(8);
        t.DieSound.Add(9);
        t.Explosion.Add(&Fire);
        t.Explosion.Add(&Smoke);
        t.DestroyAnim.Add(&Smoke);
        t.DebrisMaximums.Add(3);
        // Prerequisites may be negative, and they are saved as plain numbers, not as keys of
        // objects.
        t.Prerequisite.Add(-1);
        t.Prerequisite.Add(4);
        t.DamageParticleSystems.Add(&Sparks);
        t.Weapons[0].Weapon = &Gun;
        t.Weapons[0].FLH = Coordinate(1, -2, 3);
        t.EliteWeapons[14].Weapon = &Gun;
        t.EliteWeapons[14].TurretLocked = true;
        t.DeathWeapon = &Gun;
        t.DeploysInto = &Pad;
        t.NaturalParticleSystem = &Sparks;
        t.TurretRecoilData = {5, 6, 7, 8};
        // The fourth value is HoldFrames, the 12 looked for after loading.
        t.BarrelRecoilData = {9, 10, 11, 12};
        t.VeteranAbilities[ABILITY_SIGHT] = true;
        t.Locomotor = Make_GUID("4A582741-9839-11D1-B709-00A024DDAFD1");
        // Uses the highest bit as well as the lowest, to show that the full 32 bits survive and
        // enter the checksum as a signed number.
        t.Owner = 0x80000001u;
        t.GapRadiusInCells = -5;
        t.JumpjetWobbles = 0.5f;
        t.MovementZone = MZONE_WATER;
        t.TurretCount = 2;
    }

    // The object each saved key stands for: itself.
    void Announce_All()
    {
        // Anything Fill points to belongs in this list too; otherwise its save key has no object
        // when Resolve runs.
        for (AbstractClass* object : std::initializer_list<AbstractClass*>{&Pad, &Depot, &Debris, &Fire, &Smoke,
                                                                          &Sparks, &Gun}) {
            Announce(object, object);
        }
    }

    // The objects are members of the fixture, so they exist before the types of a test body and
    // are destroyed after them.
    BuildingTypeClass Pad{"GAPILE"};
    BuildingTypeClass Depot{"GADEPT"};
    Concrete<VoxelAnimTypeClass> Debris;
    AnimTypeClass Fire{"FIRE"};
    AnimTypeClass Smoke{"SMOKE"};
    Concrete<ParticleSystemTypeClass> Sparks;
    WeaponTypeClass Gun{"GUN"};
};

TEST_F(TechnoSaveTest, RoundTripKeepsEveryListAndFetchesThePictures)
{
    // Pictures are not carried in the saved bytes but fetched again on loading, so the archive and
    // the art text must be in place until then.
    const ArtArchive archive({{"XXICON.SHP", type_art::Shape(2, 2)}, {"TANKICON.SHP", type_art::Shape(3, 3)}});
    const ArtText art("[TANK]\nCameo=TANKICON\n");
    TestTechnoType tank;
    Fill(tank);
    std::strcpy(tank.CameoName, "TANKICON");
    const Bytes saved = Saved(tank);
    ASSERT_FALSE(saved.empty());
    uint64_t size = 0;
    ASSERT_EQ(tank.GetSizeMax(&size), S_OK);
    // The record takes Size_Of() + 4 bytes, followed by 18 list counts and the 20 entries that
    // Fill adds, at 4 bytes each: 72 + 80 = 152 bytes of lists.
    EXPECT_EQ(size, uint64_t(tank.Size_Of() + 4) + 18 * 4 + 4 * 20);

    TestTechnoType loaded("OTHER");
    // The target is already registered, so loading has to change it in place: the count stays the
    // same and it keeps its position as the last type.
    const int32_t listed = TechnoTypeRegistry.Count();
    ASSERT_EQ(Load_Bytes(loaded, saved), S_OK);
    // The order matters: the load files requests for its pointers, the announcements supply the
    // objects, and Resolve joins the two. Before that the pointer fields are not usable.
    Announce_All();
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(TechnoTypeRegistry.Count(), listed);
    EXPECT_EQ(TechnoTypeRegistry.Index_Of(&loaded), listed - 1);

    EXPECT_STREQ(loaded.IniName, "TANK");
    // The name does not come back, yet the picture is there, because the cameo was looked up again
    // in the art text.
    EXPECT_STREQ(loaded.CameoName, "");
    ASSERT_NE(loaded.CameoImage, nullptr);
    const void* icon = nullptr;
    int32_t icon_size = 0;
    Fetch_Cached_Shape("TANKICON.SHP", icon, icon_size);
    EXPECT_EQ(loaded.CameoImage->Data, icon);
    EXPECT_EQ(loaded.AltCameoImage, nullptr);
    ASSERT_EQ(loaded.Explosion.Count(), 2);
    EXPECT_EQ(loaded.Explosion[1], &Smoke);
    EXPECT_EQ(loaded.Dock[0], &Pad);
    EXPECT_EQ(loaded.DebrisTypes[0], &Debris);
    EXPECT_EQ(loaded.DamageParticleSystems[0], &Sparks);
    EXPECT_EQ(loaded.DestroyParticleSystems.Count(), 0);
    EXPECT_EQ(loaded.PrerequisiteOverride.Count(), 0);
    EXPECT_EQ(loaded.BarrelRecoilData.HoldFrames, 12);
    EXPECT_EQ(loaded.EliteWeapons[14].Weapon, &Gun);

    // Everything else the record holds comes back as it was.
    std::strcpy(loaded.CameoName, "TANKICON");
    // Comparing the two saves byte for byte also covers the fields that are not checked one by
    // one. The name cleared by the load has to be put back first.
    EXPECT_EQ(Saved(loaded), saved);
}

// The lists' part laid out by hand after a record whose lists were all
// empty: a count, then each entry in 4 bytes, sound numbers as they are and
// types as save keys.
TEST_F(TechnoSaveTest, ListsAreCountsAndEntriesInTheirOrder)
{
    TestTechnoType tank;
    tank.Dock.Add(&Pad);  // gives Pad the first key after the type's
    Bytes bytes = Saved(tank);
    // Keys are handed out in sequence: the type, then Pad, then Fire. The key after Fire's is
    // still free and is used for Smoke below.
    const uint32_t pad_key = static_cast<uint32_t>(SwizzleManager.Save_Key(&Pad));
    const uint32_t fire_key = static_cast<uint32_t>(SwizzleManager.Save_Key(&Fire));
    // The empty record ends with 17 counts of 0 after the Dock list of one.
    bytes.resize(bytes.size() - 18 * 4 - 4);
    // Append_List writes the count and then that many consecutive values from the given start: a
    // count of 7 from 100 gives 100 to 106.
    Append_List(bytes, 1, pad_key);  // Dock
    Append_List(bytes, 0, 0);        // DebrisTypes
    Append_List(bytes, 1, fire_key);  // DebrisAnims
    // The eight sound lists get lengths 0 to 7, so reading two of them in the wrong order shows up
    // in their counts.
    for (uint32_t voice = 0; voice < 8; ++voice) {
        Append_List(bytes, voice, 100);  // VoiceSelect ... DieSound
    }
    Append_List(bytes, 0, 0);      // Explosion
    Append_List(bytes, 2, fire_key);  // DestroyAnim: Fire, then the next key
    Append_List(bytes, 1, 77);     // DebrisMaximums
    // Written word by word because -3 and 5 are not consecutive.
    Append_LE32(bytes, 2);         // Prerequisite
    Append_LE32(bytes, uint32_t(-3));
    Append_LE32(bytes, 5);
    Append_List(bytes, 0, 0);      // PrerequisiteOverride
    Append_List(bytes, 0, 0);      // DamageParticleSystems
    Append_List(bytes, 0, 0);      // DestroyParticleSystems

    TestTechnoType loaded("LOADED");
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    Announce(&Pad, &Pad);
    Announce(&Fire, &Fire);
    // Smoke was not saved, so its key is made up as the one after Fire's and announced by hand.
    SwizzleManager.Here_I_Am(static_cast<int32_t>(fire_key + 1), static_cast<AbstractClass*>(&Smoke));
    EXPECT_EQ(SwizzleManager.Resolve(), SwizzleFaults());
    EXPECT_EQ(loaded.Dock[0], &Pad);
    EXPECT_EQ(loaded.DebrisAnims[0], &Fire);
    EXPECT_EQ(loaded.VoiceSelect.Count(), 0);
    ASSERT_EQ(loaded.DieSound.Count(), 7);
    EXPECT_EQ(loaded.DieSound[6], 106);
    ASSERT_EQ(loaded.DestroyAnim.Count(), 2);
    EXPECT_EQ(loaded.DestroyAnim[1], &Smoke);
    EXPECT_EQ(loaded.DebrisMaximums[0], 77);
    ASSERT_EQ(loaded.Prerequisite.Count(), 2);
    EXPECT_EQ(loaded.Prerequisite[0], -3);
}

// A cut record, a count past the data or the bound, and counts the weapon
// records cannot hold all fail, and take back their fix-up requests.
TEST_F(TechnoSaveTest, DamagedRecordsAreRefused)
{
    TestTechnoType tank;
    Fill(tank);
    const Bytes saved = Saved(tank);
    // DestroyParticleSystems is the last list: its count is the last word.
    const auto with_last_count = [&saved](uint32_t count, uint32_t entries = 0) {
        // Overwrites the last count and then adds the requested entries as zeros, so the count can
        // be made to disagree with the data or to agree with it.
        Bytes bytes = saved;
        Write_LE32(bytes.data() + bytes.size() - 4, count);
        bytes.resize(bytes.size() + 4 * entries);
        return bytes;
    };
    // The TurretCount of the record, found where a save with another count
    // differs.
    Bytes turrets = saved;
    // Two saves that differ in one field show where that field lies, with no need to know the
    // layout. 13 and 2 differ in the low byte, which comes first, so the search stops at the start
    // of the count.
    tank.TurretCount = 13;
    const Bytes marked = Saved(tank);
    ASSERT_EQ(marked.size(), saved.size());
    size_t at = 0;
    while (at < saved.size() && saved[at] == marked[at]) {
        ++at;
    }
    ASSERT_EQ(saved[at], 2);
    // 16 is one more than the 15 weapon slots, so the load has to refuse it.
    Write_LE32(turrets.data() + at, 16);

    const Bytes damaged[] = {
        Bytes(saved.begin(), saved.end() - 1),
        Bytes(saved.begin(), saved.begin() + saved.size() / 2),
        with_last_count(1),
        with_last_count(0x7FFFFFFF),
        // Whole, but longer than any list a reading makes.
        with_last_count(TechnoTypeClass::MAX_SAVED_LIST + 1, TechnoTypeClass::MAX_SAVED_LIST + 1),
        turrets,
    };
    for (const Bytes& bytes : damaged) {
        // Starting from an empty list, a count of 0 after the failure means that the load withdrew
        // the requests it had filed before it noticed the damage.
        SwizzleManager.Requests.Clear();
        TestTechnoType loaded("LOADED");
        EXPECT_TRUE(FAILED(Load_Bytes(loaded, bytes))) << bytes.size();
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    }
    TestTechnoType whole("WHOLE");
    // The bound itself is accepted: MAX_SAVED_LIST entries load, and one more is refused above.
    EXPECT_EQ(Load_Bytes(whole, with_last_count(TechnoTypeClass::MAX_SAVED_LIST, TechnoTypeClass::MAX_SAVED_LIST)),
              S_OK);
}

TEST_F(TechnoSaveTest, ChecksumInItsOrderAndGoldenValue)
{
    TestTechnoType tank;
    Fill(tank);
    tank.Cost = 700;
    tank.Sight = 6;
    tank.SpeedType = SPEED_HOVER;
    tank.Turret = true;
    tank.DistributedFire = true;

    // Built by hand, value by value. The sum depends on the order and on the width of what is
    // added, so moving a field or changing its type breaks the comparison.
    CRCAccumulator expected;
    expected.Add_Long(tank.ID);
    expected.Add_Bool(tank.Dirty);
    expected.Add_String("TANK");
    expected.Add_String("TANK");
    expected.Add_String("");
    expected.Add_Double(0.0);  // ThreatAvoidanceCoefficient
    expected.Add_Long(500);
    expected.Add_Double(0.002);
    expected.Add_Double(0.03);
    expected.Add_Long(7);
    // Lists enter the sum by their length only; two types with different entries but equal counts
    // add the same here.
    for (int32_t count : {1, 1, 2, 1}) {  // DebrisTypes, DebrisAnims, Dock, DebrisMaximums
        expected.Add_Long(count);
    }
    // The class id is summed as it lies in memory: its first three parts in little-endian order
    // (9839 becomes 39 98), the last eight bytes as they are written.
    uint8_t locomotor[16];
    Write_LE32(locomotor, 0x4A582741);
    const uint8_t rest[] = {0x39, 0x98, 0xD1, 0x11, 0xB7, 0x09, 0x00, 0xA0, 0x24, 0xDD, 0xAF, 0xD1};
    std::memcpy(locomotor + 4, rest, sizeof(rest));
    expected.Add_Buffer(locomotor, 16);
    for (double value : {1.0, 2.0, 1.0, 0.0}) {  // Weight, PhysicalSize, Size, SizeLimit
        expected.Add_Double(value);
    }
    for (int i = 0; i < 4; ++i) {  // HoverAttack, ImmuneToVeins, XeloriteHeal, TargetLaser
        expected.Add_Bool(false);
    }
    // Both angles are taken from the type itself, so this part pins their place in the order and
    // not their value.
    expected.Add_Double(tank.RollAngle);
    expected.Add_Double(tank.PitchAngle);
    expected.Add_Double(0.25);
    for (int32_t value : {-1, INT32_MAX, -1}) {  // FlightLevel, BuildLimit, Category
        expected.Add_Long(value);
    }
    expected.Add_Double(0.0);  // DeployTime
    expected.Add_Long(8);      // FireAngle
    expected.Add_Long(0);      // PipScale
    // The first eight are the sound lists from VoiceSelect to DieSound, with VoiceMove holding
    // two; then one damage system and no destroy system.
    for (int32_t count : {1, 2, 1, 1, 1, 1, 1, 1, 1, 0}) {  // voices and sounds, particle systems
        expected.Add_Long(count);
    }
    // Sight 6, Cost 700 and SPEED_HOVER are set above. The zone, the owners and the list counts 2,
    // 0, 2 and 1 come from Fill, and the other values are those of a fresh type.
    for (int32_t value : {int32_t(MZONE_WATER), 0, 0, 0, 0, 6, 700, 0, 255, 2, 0, 0, 0, 0, int32_t(SPEED_HOVER), -1,
                          0, int32_t(0x80000001u), -1, 0, 0, 0, 2, 1, 0, 0}) {
        // MovementZone ... Passengers, Sight, Cost, Soylent, TechLevel, the
        // prerequisite counts, ThreatPosed, Points, Speed, SpeedType, Ammo,
        // AirRangeBonus, Owner, AIBasePlanningSide, RotCount, ROT,
        // TurretOffset, Explosion and DestroyAnim counts, ShadowIndex, Storage
        expected.Add_Long(value);
    }
    // IsTrain ... GapGenerator: Disableable, Turret and Repairable are set.
    for (bool flag : {false, false, false, true, false, false, false, false, false, false, true, true, false, false,
                      false, false}) {
        expected.Add_Bool(flag);
    }
    // Added as a single byte, 251 for -5, and not as a long.
    expected.Add_Char(uint8_t(-5));
    expected.Add_Char(0);
    // Teleporter ... DistributedFire: MobileFire is set by default.
    for (bool flag : {false, false, false, false, false, false, false, false, false, false, false, true, false, true}) {
        expected.Add_Bool(flag);
    }
    EXPECT_EQ(CRC_Of(tank), expected.Value());

    TestTechnoType golden("GOLD");
    // A fixed number for an untouched type catches a changed default that the list above would
    // follow unnoticed. The name and the ID are part of the sum, so giving this object another
    // name or ID changes it too.
    EXPECT_EQ(static_cast<uint32_t>(CRC_Of(golden)), 408097635u);
}

}  // namespace
