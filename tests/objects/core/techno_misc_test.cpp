// The techno's voices, crew, guard range, blast tilt, self-repair, entering
// another object and the small answers, on the tiny world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/house.h"
#include "foundation/countdown.h"
#include "foundation/fast_math.h"
#include "foundation/random.h"
#include "game/selection.h"
#include "graphics/voxel/vox_lib.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_misc_rows.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Members initialise in order of declaration, so World has to stay ahead of the lookups that call
// it. SetUp checks Tank and Rifle for every test. Psi is not checked there, so a test that uses it
// must assert it itself.
class TechnoMiscTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(Tank, nullptr);
        ASSERT_NE(Rifle, nullptr);
    }

    TestWorld World{"tiny"};
    HouseClass* Azure = World.House("Azure");
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    InfantryTypeClass* Rifle = World.Type<InfantryTypeClass>("RIFLE");
    InfantryTypeClass* Psi = World.Type<InfantryTypeClass>("PSI");
};

// Whether `call` drew once from the unsynchronised generator.
template <class Call>
bool Draws_Once(Call call)
{
    // The copy holds the generator's state from before the call. After it is stepped once, the two
    // agree on their next value if the call drew exactly once. With no draw, the live generator is
    // one value behind. The comparison itself draws from the live generator, so each use of this
    // helper moves it on.
    R250RandomClass probe = NonSync_Random;
    call();
    probe();
    return NonSync_Random() == probe();
}

TEST_F(TechnoMiscTest, VoicesOnlyWithResponseAndSounds)
{
    TestTechno tank(Tank, Azure);
    const bool kept_response = UnitResponse;
    using Voice = void (TechnoClass::*)();
    using List = TypeList<int32_t> TechnoTypeClass::*;
    // Each voice method is paired with the sound list it reads, both as member pointers, so one
    // loop can run the same three checks on every pair.
    const std::pair<Voice, List> voices[] = {{&TechnoClass::Voice_Select, &TechnoTypeClass::VoiceSelect},
                                             {&TechnoClass::Voice_Move, &TechnoTypeClass::VoiceMove},
                                             {&TechnoClass::Voice_Attack, &TechnoTypeClass::VoiceAttack}};
    for (const auto& [voice, list] : voices) {
        // This is a reference into the shared unit type, not a copy, which is why the original
        // list is kept and assigned back at the end of each pass.
        TypeList<int32_t>& sounds = Tank->*list;
        const TypeList<int32_t> kept = sounds;
        sounds.Clear();
        UnitResponse = true;
        EXPECT_FALSE(Draws_Once([&] { (tank.*voice)(); })) << "no sounds";
        sounds.Add(0);
        sounds.Add(1);
        // The list is already filled here, so the missing draw can only come from the response
        // switch. The first check does the reverse, with the switch on and the list empty.
        UnitResponse = false;
        EXPECT_FALSE(Draws_Once([&] { (tank.*voice)(); })) << "response off";
        UnitResponse = true;
        EXPECT_TRUE(Draws_Once([&] { (tank.*voice)(); }));
        sounds = kept;
    }
    UnitResponse = kept_response;
}

TEST_F(TechnoMiscTest, CrewBySideAndByChance)
{
    ASSERT_NE(Psi, nullptr);
    ASSERT_NE(Scen, nullptr);
    // The test overwrites crew entries in the rules, a flag on the unit type and the sides of the
    // house and its country. Everything kept here and below is written back at the end.
    InfantryTypeClass* const kept[] = {Rules->AlliedCrew, Rules->SovietCrew, Rules->Technician};
    InfantryTypeClass* const technician = World.Type<InfantryTypeClass>("ENGINEER");
    ASSERT_NE(technician, nullptr);
    Rules->AlliedCrew = Rifle;
    Rules->SovietCrew = Psi;
    Rules->Technician = technician;
    const bool kept_crewed = Tank->Crewed;
    const int32_t kept_side = Azure->SideIndex;
    const int32_t kept_country_side = Azure->Type->Side;

    TestTechno tank(Tank, Azure);
    // The technician's chance applies to an armed techno, so without a weapon in slot 0 the
    // expected draws below would not match.
    ASSERT_TRUE(TechnoClass::Is_Armed_Record(tank.Get_Weapon(0)));
    struct Case {
        bool Crewed;
        int32_t Side;
        int32_t CountrySide;
        InfantryTypeClass* Crew;  // before the technician's chance
    };
    // An uncrewed techno gives no crew at all. Side 0 gives the Allied entry, side 1 the Soviet
    // one, and side 2 falls through to the technician. In the last row the country side of -1
    // gives the technician even though the house's own side is 0.
    const Case cases[] = {
        {false, 0, 0, nullptr}, {true, 0, 0, Rifle},           {true, 1, 1, Psi},
        {true, 2, 2, technician}, {true, 0, -1, technician},
    };
    for (const Case& c : cases) {
        Tank->Crewed = c.Crewed;
        Azure->SideIndex = c.Side;
        Azure->Type->Side = c.CountrySide;
        // An armed techno with a country side draws its 15 in 100.
        R250RandomClass probe = Scen->RandomNumber;
        InfantryTypeClass* expected = c.Crew;
        // The order of the conditions matters: the probe must draw only when the techno is crewed
        // and the country has a side. A roll of 0 to 14 out of 0 to 99 is the 15 in 100. Drawing
        // in the other rows would put the probe one step ahead and fail the comparison of the
        // generators below.
        if (c.Crewed && c.CountrySide != -1 && probe(0, 99) < 15) {
            expected = technician;
        }
        EXPECT_EQ(tank.Crew_Type(), expected) << c.Side << " " << c.CountrySide;
        EXPECT_EQ(Scen->RandomNumber(), probe()) << "one draw at most";
    }
    // The chance does come up: a hundred crews of side 0 give technicians.
    Tank->Crewed = true;
    Azure->SideIndex = 0;
    Azure->Type->Side = 0;
    int32_t technicians = 0;
    // The comparison binds tighter than the addition, so each technician adds 1. About 15 in 100
    // are expected, and the wide bounds of 1 to 49 leave room for whatever state the generator is
    // in.
    for (int32_t i = 0; i < 100; ++i) technicians += tank.Crew_Type() == technician;
    EXPECT_GT(technicians, 0);
    EXPECT_LT(technicians, 50);

    Tank->Crewed = kept_crewed;
    Azure->SideIndex = kept_side;
    Azure->Type->Side = kept_country_side;
    Rules->AlliedCrew = kept[0];
    Rules->SovietCrew = kept[1];
    Rules->Technician = kept[2];
}

TEST_F(TechnoMiscTest, GuardRangeByMode)
{
    TestTechno tank(Tank, Azure);
    WeaponTypeClass* weapon = tank.Get_Weapon(0)->Weapon;
    ASSERT_NE(weapon, nullptr);
    const int32_t kept_range = weapon->Range;
    const int32_t kept_guard = Tank->GuardRange;
    WeaponTypeClass* const kept_secondary = Tank->Weapons[1].Weapon;
    // With the second weapon gone, the range set on the first one is the only weapon range that
    // can affect the answer.
    Tank->Weapons[1].Weapon = nullptr;
    struct Case {
        int32_t Guard;
        int32_t Range;
        int32_t Mode;
        int32_t Answer;
    };
    // Mode -1 answers -1 and mode 0 gives the type's own guard range, even when it is 0. Mode 1
    // doubles the weapon range, 768 to 1536. The mode 2 answers fit a doubling held between 1792
    // and 4096: 1536 rises to 1792, 2048 stands, and 6000 drops to 4096. In the last row the guard
    // range of 1000 is doubled instead of the weapon's 768.
    const Case cases[] = {
        {0, 768, -1, -1},   {1000, 768, 0, 1000}, {0, 768, 0, 0},       {0, 768, 1, 1536},
        {0, 768, 2, 1792},  {0, 1024, 2, 2048},   {0, 3000, 2, 4096},   {1000, 768, 3, 2000},
    };
    for (const Case& c : cases) {
        Tank->GuardRange = c.Guard;
        weapon->Range = c.Range;
        EXPECT_EQ(tank.Guard_Range(c.Mode), c.Answer) << c.Guard << " " << c.Range << " " << c.Mode;
    }
    weapon->Range = kept_range;
    Tank->GuardRange = kept_guard;
    Tank->Weapons[1].Weapon = kept_secondary;
}

// Adds a body at a fixed place and facing, with a unit type that has a voxel model and a weight of
// 1, since the blast tilt needs both. Tests may change the type freely, because TearDown restores
// it.
class TechnoTiltTest : public TechnoMiscTest {
protected:
    void SetUp() override
    {
        TechnoMiscTest::SetUp();
        KeptVoxel = Tank->MainVoxel.Voxel;
        KeptWeight = Tank->Weight;
        Tank->MainVoxel.Voxel = &Model;
        Tank->Weight = 1.0;
        Body.Coord = Coordinate{2560, 2560, 0};
        Body.BodyFacing.Set_Immediate(DirStruct(16384));  // east
    }
    // Runs before the fixture's members are destroyed, so the unit type does not keep a pointer to
    // Model after Model is gone.
    void TearDown() override
    {
        Tank->MainVoxel.Voxel = KeptVoxel;
        Tank->Weight = KeptWeight;
    }

    VoxLibClass Model;
    VoxLibClass* KeptVoxel = nullptr;
    double KeptWeight = 0.0;
    TestTechno Body{Tank, Azure};
};

TEST_F(TechnoTiltTest, BlastTiltAwayFromTheBlast)
{
    struct Case {
        const char* Name;
        Coordinate Blast;
        double Weight;
        bool Voxel;
        bool Tilts;
    };
    // Only the first row tilts, and each other row changes one thing from it. At 1300 leptons the
    // linear falloff used below would still leave 0.04 - 0.0325 = 0.0075, so the zero there shows
    // a distance cut-off rather than the falloff running out.
    const Case cases[] = {
        {"west of it", {2304, 2560, 0}, 1.0, true, true},
        {"at its own position", {2560, 2560, 0}, 1.0, true, false},
        {"too far to be felt", {2560 - 1300, 2560, 0}, 1.0, true, false},
        {"weightless", {2304, 2560, 0}, 0.0, true, false},
        {"negative weight", {2304, 2560, 0}, -1.0, true, false},
        {"no voxel model", {2304, 2560, 0}, 1.0, false, false},
    };
    for (const Case& c : cases) {
        // The check looks for any rate other than zero, so the tilt from an earlier row has to be
        // cleared first.
        Body.TiltPitchRate = Body.TiltRollRate = 0.0f;
        Tank->Weight = c.Weight;
        Tank->MainVoxel.Voxel = c.Voxel ? &Model : nullptr;
        Body.Apply_Blast_Tilt(c.Blast, 1.0f);
        EXPECT_EQ(Body.TiltRollRate != 0.0f || Body.TiltPitchRate != 0.0f, c.Tilts) << c.Name;
    }
    // 256 leptons west, facing east: a roll of half the base, almost no pitch.
    Tank->Weight = 1.0;
    Tank->MainVoxel.Voxel = &Model;
    Body.Apply_Blast_Tilt(Coordinate{2304, 2560, 0}, 1.0f);
    // The factor is about -pi/32767, which turns facing units into radians, and 16383 stands for a
    // quarter turn. East is 16384, one unit past it, so the angle is about -0.0001 radians instead
    // of zero. That is why the pitch is compared with a tolerance.
    const float a = float(16384 - 16383) * -9.587672516830327e-05f;
    // The falloff at 256 leptons gives 0.04 - 0.0064 = 0.0336, so the expected roll rate is about
    // 0.0168.
    const float base = 0.04f - 256.0f * 2.5e-05f;
    EXPECT_FLOAT_EQ(Body.TiltRollRate, float(Fast_Cos(a)) * base * 0.5f);
    EXPECT_NEAR(Body.TiltPitchRate, 0.0f, 1e-5f);
    // A strong blast is capped.
    Body.Apply_Blast_Tilt(Coordinate{2304, 2560, 0}, 100.0f);
    // The cap of 0.05 applies before the halving, so the rate ends near 0.025. The 0.0168 left by
    // the first blast does not push it any higher.
    EXPECT_FLOAT_EQ(Body.TiltRollRate, float(Fast_Cos(a)) * 0.05f * 0.5f);
}

TEST_F(TechnoTiltTest, TiltSwingsBackToExactlyLevel)
{
    Body.Apply_Blast_Tilt(Coordinate{2560, 2304, 0}, 1.0f);  // a pitch
    ASSERT_NE(Body.TiltPitchRate, 0.0f);
    bool settled = false;
    // The frame limit keeps a swing that never dies down from hanging the test. Both rates must
    // reach exactly zero to count as settled.
    for (int32_t frame = 0; frame < 2000 && !settled; ++frame) {
        Body.Update_Tilt();
        // The limit is pi/4, or 45 degrees, and it has to hold on every frame of the swing, not
        // just at the end.
        ASSERT_LE(std::fabs(Body.TiltPitch), 0.78539819f);
        settled = Body.TiltPitchRate == 0.0f && Body.TiltRollRate == 0.0f;
    }
    ASSERT_TRUE(settled);
    // Exact equality is meant here: the tilt must land on zero, not merely come close. The further
    // update below shows that a level body stays level.
    EXPECT_EQ(Body.TiltPitch, 0.0f);
    EXPECT_EQ(Body.TiltRoll, 0.0f);
    Body.Update_Tilt();
    EXPECT_EQ(Body.TiltPitch, 0.0f);

    // A violent swing stops at the limit.
    Body.TiltPitchRate = 2.0f;
    // A rate of 2.0 would pass the limit in a single step, so the angle has to be cut to 0.785
    // within this one call.
    Body.Update_Tilt();
    EXPECT_EQ(Body.TiltPitch, 0.78539819f);

    // Rocking integrates freely.
    Body.IsRocking = true;
    Body.TiltPitch = 0.0f;
    Body.TiltPitchRate = 0.3f;
    // Four steps of 0.3 reach 1.2, well beyond the 0.785 limit, and the rate is still 0.3
    // afterwards. While rocking, neither the limit nor the damping applies.
    for (int i = 0; i < 4; ++i) Body.Update_Tilt();
    EXPECT_FLOAT_EQ(Body.TiltPitch, 1.2f);
    EXPECT_EQ(Body.TiltPitchRate, 0.3f);
}

TEST_F(TechnoTiltTest, SinkingRollsByFacing)
{
    Body.IsSinking = true;
    struct Case {
        int32_t Facing;
        float Step;
    };
    // The facings are sixteenths of a 65536-unit turn taken in hex, so 0x2000 is 45 degrees and
    // 0xA000 is 225. The rows place the changes of sign between 0x0000 and 0x2000 and between
    // 0xA000 and 0xC000.
    const Case cases[] = {{0x0000, -0.01f}, {0x2000, 0.01f}, {0xA000, 0.01f}, {0xC000, -0.01f}, {0xE000, -0.01f}};
    for (const Case& c : cases) {
        Body.BodyFacing.Set_Immediate(DirStruct(c.Facing));
        Body.TiltRoll = 0.0f;
        // A pitch rate is set on purpose: an ordinary update would move the pitch, while a sinking
        // body must ignore it.
        Body.TiltPitchRate = 0.5f;
        Body.Update_Tilt();
        EXPECT_FLOAT_EQ(Body.TiltRoll, c.Step) << c.Facing;
        EXPECT_EQ(Body.TiltPitch, 0.0f) << "nothing else moves";
    }
    // The facing is still 0xE000 from the last row, so a further step would give 0.79. An
    // unchanged 0.8 shows that the roll has stopped.
    Body.TiltRoll = 0.8f;
    Body.Update_Tilt();
    EXPECT_EQ(Body.TiltRoll, 0.8f) << "leaned over";
}

TEST_F(TechnoMiscTest, SelfHealingPeriodStrengthAndRank)
{
    TestTechno tank(Tank, Azure);
    const bool kept_healing = Tank->SelfHealing;
    const double kept_rate = Rules->RepairRate;
    const AbilityFlags kept_abilities = Tank->VeteranAbilities;
    const int32_t full = Tank->Strength;
    // The rows use a strength of 10 as damaged, which holds only if full strength is greater.
    ASSERT_GT(full, 10);
    struct Case {
        const char* Name;
        bool SelfHealing;
        double Rank;
        double RepairRate;
        int32_t Strength;
        int32_t Frame;
        bool Heals;
    };
    // RepairRate 0.1 minutes: every 90 frames.
    const Case cases[] = {
        {"damaged, on the period", true, 0.0, 0.1, 10, 180, true},
        {"between periods", true, 0.0, 0.1, 10, 181, false},
        {"full strength", true, 0.0, 0.1, full, 180, false},
        {"destroyed", true, 0.0, 0.1, 0, 180, false},
        {"not self-healing", false, 0.0, 0.1, 10, 180, false},
        {"veteran with the ability", false, 1.0, 0.1, 10, 180, true},
        {"elite through the veteran ability", false, 2.0, 0.1, 10, 180, true},
        {"period below one frame", true, 0.0, 0.0001, 10, 180, false},
        {"no period", true, 0.0, 0.0, 10, 180, false},
        {"negative rate", true, 0.0, -1.0, 10, 180, false},
        {"period beyond the frame counter", true, 0.0, 1e12, 10, 0, true},
    };
    // Self-healing is the only veteran ability left set, so in the rows where the type does not
    // heal by itself, rank alone decides. Rank 0 gets nothing, while ranks 1 and 2 both heal.
    Tank->VeteranAbilities = {};
    Tank->VeteranAbilities[ABILITY_SELF_HEAL] = true;
    // A rate of 0.1 giving 90 frames means 900 frames to the minute. Frame 180 is a multiple of 90
    // and 181 is not. A rate of 0.0001 comes to 0.09 of a frame, which must answer no instead of
    // dividing by zero. The huge rate is tried at frame 0, which is a multiple of any period.
    for (const Case& c : cases) {
        Tank->SelfHealing = c.SelfHealing;
        tank.Veterancy.Value = c.Rank;
        Rules->RepairRate = c.RepairRate;
        tank.Strength = c.Strength;
        GameFrame = c.Frame;
        EXPECT_EQ(tank.Should_Self_Heal(), c.Heals) << c.Name;
    }
    GameFrame = 0;
    Tank->SelfHealing = kept_healing;
    Tank->VeteranAbilities = kept_abilities;
    Rules->RepairRate = kept_rate;
}

// A host that answers the radio as scripted and keeps what it heard.
template <class Base>
class Scripted : public Base {
public:
    using Base::Base;
    // Every message is recorded before it is answered, so Heard gives the full order of the
    // conversation. Messages other than the two scripted ones get a roger, including goodbyes and
    // boarding requests.
    int32_t Receive_Message(RadioClass*, int32_t message, int32_t&) override
    {
        Heard.push_back(message);
        if (message == RADIO_HELLO) return HelloAnswer;
        if (message == RADIO_ROOM_QUERY) return RoomAnswer;
        return RADIO_ROGER;
    }
    int32_t HelloAnswer = RADIO_ROGER;
    int32_t RoomAnswer = RADIO_ROGER;
    std::vector<int32_t> Heard;
};
using ScriptedHost = Scripted<TestTechno>;

TEST_F(TechnoMiscTest, EnterTargetHandshake)
{
    TestTechno rider(Rifle, Azure);
    ScriptedHost host(Tank, Azure);
    // An inactive host is dropped without a word, as the end of this test shows, so the handshake
    // needs this set first.
    host.IsActive = true;
    struct Case {
        const char* Name;
        int32_t Hello;
        int32_t Room;
        // This is the expected return value, and it does not mean the rider got in. A refusal for
        // lack of room also counts as settled: the rider says goodbye and forgets the host. Only
        // an unanswered hello returns false and keeps the target.
        bool Settled;
        MissionType Queued;
        bool Kept;
        std::vector<int32_t> Heard;
    };
    const Case cases[] = {
        {"taken in", RADIO_ROGER, RADIO_ROGER, true, MISSION_ENTER, false, {RADIO_HELLO, RADIO_ROOM_QUERY}},
        {"no room", RADIO_ROGER, RADIO_NEGATIVE, true, MISSION_NONE, false,
         {RADIO_HELLO, RADIO_ROOM_QUERY, RADIO_GOODBYE}},
        {"not answered", RADIO_STATIC, RADIO_ROGER, false, MISSION_NONE, true, {RADIO_HELLO}},
    };
    for (const Case& c : cases) {
        rider.MissionQueue = MISSION_NONE;
        host.HelloAnswer = c.Hello;
        host.RoomAnswer = c.Room;
        host.Heard.clear();
        rider.EnterTarget = &host;
        EXPECT_EQ(rider.Process_Enter_Target(), c.Settled) << c.Name;
        EXPECT_EQ(rider.MissionQueue, c.Queued) << c.Name;
        EXPECT_EQ(rider.EnterTarget != nullptr, c.Kept) << c.Name;
        EXPECT_EQ(host.Heard, c.Heard) << c.Name;
        // Ends any contact the handshake opened, so the next row starts with a fresh hello. The
        // host hears this goodbye too, but its record is cleared before the next row.
        rider.Transmit_To(RADIO_GOODBYE, &host);
    }
    // Nothing to enter, or a host that left the game: dropped, untold.
    rider.EnterTarget = nullptr;
    EXPECT_FALSE(rider.Process_Enter_Target());
    host.IsActive = false;
    host.Heard.clear();
    rider.EnterTarget = &host;
    EXPECT_FALSE(rider.Process_Enter_Target());
    EXPECT_EQ(rider.EnterTarget, nullptr);
    EXPECT_TRUE(host.Heard.empty());
}

// Refused at a pad that only reloads, an aircraft asks to board it.
TEST_F(TechnoMiscTest, RefusedAircraftAsksReloadPadToBoard)
{
    auto* pad_type = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(pad_type, nullptr);
    const bool kept_reload = pad_type->UnitReload;
    const bool kept_repair = pad_type->UnitRepair;
    Scripted<TestBuilding> pad(pad_type, Azure);
    pad.IsActive = true;
    // The hello is always refused here, which is the only way to reach the boarding request.
    pad.HelloAnswer = RADIO_NEGATIVE;
    struct Case {
        RTTIType Rider;
        bool Reload;
        bool Repair;
        bool Asks;
    };
    // All three conditions are needed: the rider is an aircraft, the pad reloads, and the pad does
    // not repair. Each of the other rows breaks one of them.
    const Case cases[] = {
        {RTTI_AIRCRAFT, true, false, true},
        {RTTI_AIRCRAFT, true, true, false},
        {RTTI_AIRCRAFT, false, false, false},
        {RTTI_UNIT, true, false, false},
    };
    for (const Case& c : cases) {
        // The rider is built from the tank type in every row, and only the kind passed last makes
        // it count as an aircraft or a unit.
        TestTechno rider(Tank, Azure, c.Rider);
        pad_type->UnitReload = c.Reload;
        pad_type->UnitRepair = c.Repair;
        pad.Heard.clear();
        rider.EnterTarget = &pad;
        EXPECT_FALSE(rider.Process_Enter_Target());
        const std::vector<int32_t> heard =
            c.Asks ? std::vector<int32_t>{RADIO_HELLO, RADIO_BOARDING_REQUEST} : std::vector<int32_t>{RADIO_HELLO};
        EXPECT_EQ(pad.Heard, heard) << c.Rider << c.Reload << c.Repair;
        // The target stays set and the answer stays false even in the row where the pad answers
        // the boarding request with a roger.
        EXPECT_EQ(rider.EnterTarget, &pad);
    }
    pad_type->UnitReload = kept_reload;
    pad_type->UnitRepair = kept_repair;
}

TEST_F(TechnoMiscTest, ApproachEnterTargetOrDropIt)
{
    auto rider = World.Make(Rifle, Azure, 4, 6);
    auto host = World.Make(Tank, Azure, 8, 6);
    struct Case {
        const char* Name;
        bool Limbo;
        bool Active;
        bool Heads;
    };
    const Case cases[] = {
        {"on the map", false, true, true},
        {"left the map", true, true, false},
        {"left the game", false, false, false},
    };
    for (const Case& c : cases) {
        // The mission and queue are reset for each row, because a move queued by the first row
        // would otherwise look like one queued by the next.
        rider->Mission = MISSION_GUARD;
        rider->MissionQueue = MISSION_NONE;
        rider->EnterTarget = host.get();
        host->InLimbo = c.Limbo;
        host->IsActive = c.Active;
        EXPECT_EQ(rider->Approach_Enter_Target(), c.Heads) << c.Name;
        EXPECT_EQ(rider->MissionQueue, c.Heads ? MISSION_MOVE : MISSION_NONE) << c.Name;
        EXPECT_EQ(rider->EnterTarget, c.Heads ? host.get() : nullptr) << c.Name;
    }
    // The host is made valid again first, so the false answer below can only come from the missing
    // target.
    host->InLimbo = false;
    host->IsActive = true;
    rider->EnterTarget = nullptr;
    EXPECT_FALSE(rider->Approach_Enter_Target());
}

TEST_F(TechnoMiscTest, SmallAnswers)
{
    TestTechno tank(Tank, Azure);
    TestTechno other(Tank, Azure);
    tank.Coord = Coordinate{1000, 2000, 0};
    other.Coord = Coordinate{3000, 4000, 0};
    Coordinate focus;
    // The focus moves to the target only when the mission is attack and a target is set. Guarding
    // with a target, or attacking without one, gives the tank's own position.
    tank.Mission = MISSION_GUARD;
    tank.Target = &other;
    EXPECT_EQ(tank.Focus_Coord(focus), tank.Coord);
    tank.Mission = MISSION_ATTACK;
    EXPECT_EQ(tank.Focus_Coord(focus), other.Render_Coord());
    tank.Target = nullptr;
    EXPECT_EQ(tank.Focus_Coord(focus), tank.Coord);

    EXPECT_EQ(tank.Exit_Cell(0), Cell_Of(tank.Coord));
    EXPECT_TRUE(tank.Can_Reach_Coord(Coordinate{}));
    EXPECT_EQ(tank.Get_Queued_Mission(), MISSION_NONE);
    // The extra parentheses keep the macro from splitting the braced value at its commas.
    EXPECT_EQ(tank.Queued_Mission_Destination(), (Coordinate{-1, -1, -1}));
    EXPECT_FALSE(tank.Has_Temporal_Target());

    GameFrame = 50;
    tank.CountdownB.Start(10);
    EXPECT_FALSE(tank.Is_Countdown_B_Expired());
    // A countdown of 10 started on frame 50 has run out on frame 60 itself, not one frame later.
    GameFrame = 60;
    EXPECT_TRUE(tank.Is_Countdown_B_Expired());
    // A state other than zero is planted first, to show that starting the iron curtain resets it
    // as well as setting the timer.
    tank.IronCurtainState = 2;
    tank.Iron_Curtain(30);
    EXPECT_EQ(tank.IronCurtainState, 0);
    EXPECT_EQ(tank.IronCurtainTimer.Remaining(), 30);
    GameFrame = 0;

    struct Division {
        Coordinate Coord;
        int32_t Divisor;
        Coordinate Answer;
    };
    // Division cuts toward zero, so -10 by 3 gives -3 and 7 by 3 gives 2. A divisor of 0 gives a
    // zero coordinate. INT32_MIN by -1 does not fit in 32 bits and is undefined as plain C++
    // division, so it needs its own handling; the expected answer is INT32_MIN again.
    const Division divisions[] = {
        {{10, -10, 7}, 3, {3, -3, 2}},
        {{10, -10, 7}, 0, {0, 0, 0}},
        {{INT32_MIN, 256, -256}, -1, {INT32_MIN, -256, 256}},
    };
    for (const Division& d : divisions) {
        EXPECT_EQ(TechnoClass::Coord_Divide(d.Coord, d.Divisor), d.Answer) << d.Divisor;
    }

    const bool warp_cases[][2] = {{false, false}, {true, false}, {false, true}};
    for (const auto& w : warp_cases) {
        tank.IsBeingWarped = w[0];
        tank.IsWarpingIn = w[1];
        EXPECT_EQ(tank.Is_Being_Warped(), w[0]);
        EXPECT_EQ(tank.Is_Warping_In(), w[1]);
        EXPECT_EQ(tank.Is_Not_Warping(), !w[0] && !w[1]);
    }
}

TEST_F(TechnoMiscTest, IdleModeAsksPlanningAndAnswersFalse)
{
    TestTechno tank(Tank, Azure);
    const TechnoMiscStepRows kept = TechnoMiscRows;
    // Being static, the list can be used by the lambda without a capture. It also outlives the
    // test, so it is cleared in case the test runs more than once in a process.
    static std::vector<std::string> calls;
    calls.clear();
    TechnoMiscRows.Next_Planned_Order = [](TechnoClass&, bool first, bool second) {
        calls.push_back(std::to_string(first) + std::to_string(second));
    };
    EXPECT_FALSE(tank.Enter_Idle_Mode(true, false));
    // The two flags are joined as digits, so \"10\" shows one call with true and then false, in
    // the order they were passed.
    EXPECT_EQ(calls, (std::vector<std::string>{"10"}));
    TechnoMiscRows = kept;
}

TEST(TechnoMiscActions, AlternateModeSubstitutesAttackMoves)
{
    const TechnoMiscStepRows kept = TechnoMiscRows;
    static bool alternate = false;
    // The lambda reads the static flag each time it is called, so the loop can switch modes
    // without replacing the row again.
    TechnoMiscRows.Alternate_Mode_On = [] { return alternate; };
    struct Case {
        ActionType Action;
        ActionType Normal;
        ActionType Alternate;
    };
    const Case cases[] = {
        {ActionType::Move, ActionType::Move, ActionType::AttackMoveNav},
        {ActionType::Attack, ActionType::Attack, ActionType::AttackMoveTar},
        {ActionType::NoMove, ActionType::NoMove, ActionType::NoMove},
    };
    // NoMove comes out unchanged in both modes, which shows that only certain actions are
    // substituted.
    for (const Case& c : cases) {
        alternate = false;
        EXPECT_EQ(TechnoClass::Substitute_Action(c.Action), c.Normal) << int(c.Action);
        alternate = true;
        EXPECT_EQ(TechnoClass::Substitute_Action(c.Action), c.Alternate) << int(c.Action);
    }
    TechnoMiscRows = kept;
}

TEST(TechnoMiscRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Misc_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    // The whole list is compared, order and owner text included, so adding, removing or rewording
    // a missing row means changing this expectation too.
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Next_Planned_Order: Command bar, credits counter, planning model and building plans",
                           "Alternate_Mode_On: Command bar, credits counter, planning model and building plans",
                       }));
}

}  // namespace
