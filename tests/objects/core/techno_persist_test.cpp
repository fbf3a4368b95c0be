// The techno's saved record, its digest and the letting go of objects that
// leave the game: one techno, every techno, and a transport's passengers.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/mission_type.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/temporal.h"
#include "objects/effects/wave.h"
#include "platform/memory_stream_ref.h"
#include "record_layout.h"
#include "rules/unit_type.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the object into a fresh memory stream and hands back its bytes. A failed save is reported
// with EXPECT, since ASSERT needs a function returning void; the bytes written so far are still
// returned.
Bytes Save_Bytes(AbstractClass& object)
{
    StreamRef stream;
    EXPECT_EQ(object.Save(stream, 1), S_OK);
    return stream->Bytes();
}

// The result is handed back unchecked, so that the tests of damaged records can expect a failure.
// After a successful load the references are still open requests, which a later Resolve fills in.
HRESULT Load_Bytes(AbstractClass& object, const Bytes& bytes)
{
    StreamRef stream(bytes);
    return object.Load(stream);
}

// Registers the object under the same key the saved record holds for it, which is what a loaded
// reference asks for. Announcing an object under another object's key has to be done by hand, as
// DamagedRecordsAreRefused does.
void Announce(AbstractClass* object)
{
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
}

// The fields the techno owns or that stand for stack objects here: cleared
// before it goes, so that nothing is freed twice.
void Let_Go(TechnoClass& techno)
{
    techno.CaptureManager = nullptr;
    techno.SpawnManager = nullptr;
    techno.TemporalImUsing = nullptr;
    techno.AttachedEffect = nullptr;
    techno.Cargo = CargoClass{};
}

// Starts from a new accumulator each time, so two results can be compared directly and neither
// depends on an earlier call.
int32_t Digest(const TechnoClass& techno)
{
    CRCAccumulator crc;
    techno.Compute_CRC(crc);
    return crc.Value();
}

// The 25 references in their record order.
std::vector<const void*> References(const TechnoClass& t)
{
    // Owner, the 8 effect pointers and the 16 listed below make the 25. Each address is taken from
    // a field of the same type on both technos, so the plain addresses can be compared.
    // Hand_Layout lays its keys in this order too, so a new reference has to be added in both
    // places.
    std::vector<const void*> refs{t.Owner};
    refs.insert(refs.end(), std::begin(t.EffectPointers), std::end(t.EffectPointers));
    for (const void* p : {(const void*)t.TransporterLink, (const void*)t.EnterTarget, (const void*)t.Target,
                          (const void*)t.SuspendedTarget, (const void*)t.CaptureManager,
                          (const void*)t.TeamToRejoin, (const void*)t.SpawnManager, (const void*)t.MindControlledBy,
                          (const void*)t.SpawnOwner, (const void*)t.DisguiseType, (const void*)t.DisguiseHouse,
                          (const void*)t.TemporalImUsing, (const void*)t.TemporalTargetingMe,
                          (const void*)t.Cargo.First, (const void*)t.WaveEffect, (const void*)t.AttachedEffect}) {
        refs.push_back(p);
    }
    return refs;
}

// Gives each test a fresh tiny world and puts back the globals these tests change: the frame, the
// session type, the swizzle lists and the step rows. World is declared before Tank, Azure and
// Crimson because their initialisers ask it for them, and members are initialised in order of
// declaration.
class TechnoPersistTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the bodies may use Tank, Azure
        // and Crimson without checking them. TearDown runs all the same.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        ASSERT_TRUE(Tank && Azure && Crimson);
        GameFrame = 0;
        Session.Type = GAME_NORMAL;
    }
    void TearDown() override
    {
        // What is left in these two lists belongs to the finished test; kept, it would be counted
        // by the next test's Resolve and by its checks for 0 requests.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        TechnoPersistRows = SavedRows;
        Session.Type = GAME_NORMAL;
        GameFrame = 0;
    }

    // Built directly with a type and a house and no cell. Tests that need the techno on the map
    // use World.Make, which takes coordinates.
    std::unique_ptr<TestTechno> Make(HouseClass* house) { return std::make_unique<TestTechno>(Tank, house); }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
    HouseClass* Crimson = World.House("Crimson");
    TechnoPersistStepRows SavedRows = TechnoPersistRows;
};

// ---- Digest ----

// A techno whose digested fields all differ from their defaults.
void Set_Digest_Fields(TechnoClass& t)
{
    // The ID is part of the values set here because the expected digest of a whole techno must not
    // depend on how many objects were created before it.
    t.ID = 77;
    t.Group = 3;
    t.OriginalSide = 1;
    t.ArmorMultiplier = 1.5;
    t.FirepowerMultiplier = 0.25;
    // Start counts from the current GameFrame, so what this countdown adds to the digest depends
    // on the frame at the time of this call as well as at the time of the digest.
    t.CountdownB.Start(40);
    t.PipsVisibleTo = 0x6;
    t.CloakState = 2;
    t.CloakDelayTimer.Start(9);
    t.PhaseValue = 0.75f;
    t.SightPending = true;
    t.LastSightRange = 6;
    t.WordI = 2.5f;
    t.RearmTimer.Start(12);
    t.Ammo = 4;
    t.ReloadTimer.Start(30);
    t.WordK = -8;
    t.TiltPitch = 0.125f;
    t.TiltRoll = -0.5f;
    t.TiltPitchRate = 1.0f;
    t.TiltRollRate = -2.0f;
    t.IsToProtect = true;
    t.CanCloak = true;
    t.IsDockedB = true;
    t.IsDiscoveredByPlayer = true;
    t.FlagF = true;
    t.EMPLockRemaining = 17;
    t.CountdownTicks = 250;
    t.FlagG = true;
    t.LastSightHeight = -3;
}

TEST_F(TechnoPersistTest, DigestFoldsTheItemsInOrder)
{
    auto t = Make(Azure);
    auto a = Make(Crimson), b = Make(Crimson);
    a->ID = 501;
    b->ID = 502;
    Set_Digest_Fields(*t);
    GameFrame = 5;  // every countdown started at 0 has run 5 frames
    // Targets and values are two parallel lists: 90 belongs to the techno with ID 501 and 40 to
    // the one with ID 502. They must be filled in the same order.
    t->CandidateTargets.Add(a.get());
    t->CandidateTargets.Add(b.get());
    t->CandidateValues.Add(90);
    t->CandidateValues.Add(40);
    t->FiredAtTargets.Add(b.get());

    CRCAccumulator expected;
    // The qualified name bypasses the virtual call and folds just the base part. The techno's own
    // items follow by hand, in the order Compute_CRC must keep, since the same values in another
    // order give another digest.
    t->RadioClass::Compute_CRC(expected);
    expected.Add_Long(3);
    expected.Add_Long(1);
    // Add_Eight_Bytes takes an address, so the two doubles need storage of their own.
    const double multipliers[2] = {1.5, 0.25};
    expected.Add_Eight_Bytes(&multipliers[0]);
    expected.Add_Eight_Bytes(&multipliers[1]);
    // CountdownB has 40 - 5 = 35 frames left. In the same way CloakDelayTimer gives 9 - 5 = 4,
    // RearmTimer 12 - 5 = 7 and ReloadTimer 30 - 5 = 25 further down.
    expected.Add_Long(35);
    expected.Add_Long(6);
    expected.Add_Long(2);
    expected.Add_Long(4);
    expected.Add_Float(0.75f);
    expected.Add_Bool(true);
    expected.Add_Long(6);
    expected.Add_Float(2.5f);
    expected.Add_Long(7);
    expected.Add_Long(4);
    expected.Add_Long(25);
    expected.Add_Long(-8);
    for (const float tilt : {0.125f, -0.5f, 1.0f, -2.0f}) {
        expected.Add_Float(tilt);
    }
    // IsSinking, IsToProtect, FlagE, WasAttackedByEnemy, CanCloak,
    // IsPrimaryFactory, NoPlayerSelection, IsSightEnabled, IsDockedA, IsDockedB
    for (const bool flag : {false, true, false, false, true, false, false, false, false, true}) {
        expected.Add_Bool(flag);
    }
    expected.Add_Bool(true);  // owned by the player (Azure)
    expected.Add_Bool(true);
    expected.Add_Bool(false);
    expected.Add_Bool(true);
    expected.Add_Long(17);
    expected.Add_Long(250);
    // FlagG goes in as a whole word, unlike the flags before it, which go in as bools. Changing
    // the width changes the digest.
    expected.Add_Long(1);
    // LastSightHeight is folded as one byte: -3 is 256 - 3 = 253, or 0xFD.
    expected.Add_Char(0xFD);
    // Each list starts with its count. Candidates follow as pairs of ID and value, so 2, 501, 90,
    // 502, 40; the targets fired at are IDs alone, so 1, 502. IDs are folded and not addresses,
    // which differ from run to run.
    for (const int32_t word : {2, 501, 90, 502, 40, 1, 502}) {
        expected.Add_Long(word);
    }
    t->IsOwnedByPlayer = true;
    EXPECT_EQ(Digest(*t), expected.Value());

    // The whole fold of a bare techno, pinned.
    TestTechno bare(nullptr, nullptr);
    // The frame is already 5 here, so the countdowns start at 5 and the pinned value folds their
    // full 40, 9, 12 and 30 frames. Moving this call to another frame than the one below would
    // change the result. Without a type or a house, nothing is taken from the tiny world's rules
    // either.
    Set_Digest_Fields(bare);
    GameFrame = 5;
    // The fold above is written by hand and can be changed together with the code; this constant
    // can't follow such a change unnoticed. A new, dropped or reordered item needs a new constant.
    EXPECT_EQ(static_cast<uint32_t>(Digest(bare)), 0x709128CCu);
}

// Countdowns count by their time left, whether or not they were started.
TEST_F(TechnoPersistTest, DigestOfCountdownsIsTheirTimeLeft)
{
    // A Started of -1 marks a countdown that isn't running, and its Duration is then the time
    // left. A running one has Duration - (frame - Started) left, but not less than 0: 50 - (120 -
    // 100) = 30, and 10 - (120 - 0) counts as 0.
    struct Case {
        int32_t Started, Duration;  // at frame 120
        int32_t OtherStarted, OtherDuration;
        bool Equal;
    };
    const Case cases[] = {
        {100, 50, -1, 30, true},   // 30 left both ways
        {0, 10, -1, 0, true},      // run out: 0 left
        {100, 50, -1, 31, false},  // one frame apart
    };
    // Pointers to members let one loop try every case on each of the four countdowns.
    FrameCountdown TechnoClass::* const countdowns[] = {&TechnoClass::CountdownB, &TechnoClass::CloakDelayTimer,
                                                       &TechnoClass::RearmTimer, &TechnoClass::ReloadTimer};
    GameFrame = 120;
    auto a = Make(Azure), b = Make(Azure);
    // Made equal so that the countdown under test is the one thing that can tell the two technos
    // apart.
    b->ID = a->ID;
    for (FrameCountdown TechnoClass::* const field : countdowns) {
        for (const Case& c : cases) {
            (a.get()->*field).Started = c.Started;
            (a.get()->*field).Duration = c.Duration;
            (b.get()->*field).Started = c.OtherStarted;
            (b.get()->*field).Duration = c.OtherDuration;
            EXPECT_EQ(Digest(*a) == Digest(*b), c.Equal) << c.Started << "/" << c.Duration;
        }
        // The last case leaves the two a frame apart. Unless the field is levelled here, every
        // comparison for the next countdown would come out unequal.
        a.get()->*field = b.get()->*field;
    }
}

// The player's discovery counts only where no other machine plays along.
TEST_F(TechnoPersistTest, DiscoveryCountsOnlyInCampaignAndSkirmish)
{
    auto a = Make(Azure), b = Make(Azure);
    b->ID = a->ID;
    bool TechnoClass::* const flags[] = {&TechnoClass::IsOwnedByPlayer, &TechnoClass::IsDiscoveredByPlayer,
                                         &TechnoClass::IsDiscoveredByComputer};
    // Walks every value from GAME_NORMAL to GAME_SKIRMISH, so the session types in between are
    // covered without being named. The digest must ignore the three flags in each of those, as
    // machines playing together would otherwise disagree about them.
    for (int32_t type = GAME_NORMAL; type <= GAME_SKIRMISH; ++type) {
        Session.Type = static_cast<GameType>(type);
        for (bool TechnoClass::* const flag : flags) {
            // Set to the opposite of the other techno's flag, so the two differ whatever the
            // constructor chose. Levelling them afterwards keeps the flags from mixing.
            a.get()->*flag = !(b.get()->*flag);
            EXPECT_EQ(Digest(*a) != Digest(*b), type == GAME_NORMAL || type == GAME_SKIRMISH) << type;
            a.get()->*flag = b.get()->*flag;
        }
    }
}

// ---- Saved record ----

// A head that stands for its class; its own record is no part of these tests.
template <class T>
struct Head : T {
    // Neither method touches the stream, so a Head can be pointed at and announced under a key,
    // but nothing of it is written or read back.
    HRESULT Load(IStream*) override { return S_OK; }
    HRESULT Save(IStream*, int32_t) override { return S_OK; }
};

// Every reference of a tank mid-fight points at an object of its class; the
// loaded tank takes each back from the object announced under its key.
struct Referenced {
    // The objects are held by value and go with this struct. A techno pointed at them must have
    // its owning fields cleared with Let_Go before it is destroyed.
    explicit Referenced(TechnoTypeClass* type, HouseClass* enemy)
        : Carrier(type, enemy)
        , Enemy(type, enemy)
        , Passenger(type, enemy)
    {
    }
    Head<ParticleSystemClass> Systems[8];
    TestTechno Carrier;
    TestTechno Enemy;
    TestFoot Passenger;
    CaptureManagerClass Capture;
    Head<TeamClass> Team;
    Head<SpawnManagerClass> Spawner;
    Head<TemporalClass> TemporalA, TemporalB;
    Head<WaveClass> Wave;
    AnimClass Effect;

    void Point(TechnoClass& t, HouseClass* owner, HouseClass* disguise, ObjectTypeClass* type)
    {
        t.Owner = owner;
        for (int i = 0; i < 8; ++i) {
            t.EffectPointers[i] = &Systems[i];
        }
        t.TransporterLink = &Carrier;
        t.EnterTarget = &Carrier;
        t.Target = &Enemy;
        t.SuspendedTarget = &Carrier;
        t.CaptureManager = &Capture;
        t.TeamToRejoin = &Team;
        t.SpawnManager = &Spawner;
        t.MindControlledBy = &Enemy;
        t.SpawnOwner = &Carrier;
        t.DisguiseType = type;
        t.DisguiseHouse = disguise;
        // Two separate objects, so a loader that mixed up the two temporal fields would show in
        // the comparison of references.
        t.TemporalImUsing = &TemporalA;
        t.TemporalTargetingMe = &TemporalB;
        // Attach sets the count along with the head, and the pair must agree: a record with a
        // count but no head is refused on loading.
        t.Cargo.Attach(&Passenger);
        t.WaveEffect = &Wave;
        t.AttachedEffect = &Effect;
    }
    void Announce_All(HouseClass* a, HouseClass* b, AbstractClass* type)
    {
        // Each object is announced once, however many fields point at it. The type and the houses
        // also serve the keys the test class writes for itself after the techno part. The casts
        // give the list one element type and convert each pointer to its AbstractClass base.
        for (AbstractClass* object :
             {(AbstractClass*)a, (AbstractClass*)b, type, (AbstractClass*)&Carrier, (AbstractClass*)&Enemy,
              (AbstractClass*)&Passenger, (AbstractClass*)&Capture, (AbstractClass*)&Team,
              (AbstractClass*)&Spawner, (AbstractClass*)&TemporalA, (AbstractClass*)&TemporalB,
              (AbstractClass*)&Wave, (AbstractClass*)&Effect}) {
            Announce(object);
        }
        for (auto& system : Systems) {
            Announce(&system);
        }
    }
};

TEST_F(TechnoPersistTest, MidFightRoundTripResolvesEveryReference)
{
    auto tank = Make(Azure);
    Referenced refs(Tank, Crimson);
    refs.Point(*tank, Azure, Crimson, Tank);
    tank->Ammo = 3;
    tank->RearmTimer.Start(14);
    tank->Veterancy.Set_Veteran(true);
    tank->CandidateTargets.Add(&refs.Enemy);
    tank->CandidateValues.Add(60);
    tank->FiredAtTargets.Add(&refs.Enemy);
    // These two are set against the values expected after loading, here and again on the loaded
    // techno. The load has to end with 1 and 0 whatever the record or the object held.
    tank->TurretSoundIdle = 0;
    tank->IsTurretTurning = 1;

    SwizzleManager.Start_Save();
    const Bytes record = Save_Bytes(*tank);
    // Announced before the load here, and after it in RecordMatchesItsLayoutBothWays. Both orders
    // work, because requests and announcements are brought together in Resolve.
    refs.Announce_All(Azure, Crimson, Tank);

    TestTechno loaded{NoInitClass()};
    // Already listed twice, and holding scan results of its own.
    AnimTrackers.Add(&loaded);
    AnimTrackers.Add(&loaded);
    loaded.CandidateTargets.Add(&refs.Carrier);
    loaded.CandidateValues.Add(5);
    loaded.FiredAtTargets.Add(&refs.Carrier);
    loaded.TurretSoundIdle = 0;
    loaded.IsTurretTurning = 1;
    ASSERT_EQ(Load_Bytes(loaded, record), S_OK);
    // A total of 0 means that every key asked for was announced, and by an object of the right
    // class.
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);

    EXPECT_EQ(References(loaded), References(*tank));
    EXPECT_EQ(loaded.Cargo.Count, 1);
    // Counted by hand, because a search for the first entry wouldn't show a duplicate. Two entries
    // were there before the load and the effect calls for one, so the load must drop the old ones
    // and not merely add its own.
    int32_t listed = 0;
    for (int32_t i = 0; i < AnimTrackers.Count(); ++i) {
        listed += AnimTrackers[i] == &loaded ? 1 : 0;
    }
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(loaded.CandidateTargets.Count(), 0);
    EXPECT_EQ(loaded.CandidateValues.Count(), 0);
    EXPECT_EQ(loaded.FiredAtTargets.Count(), 0);
    EXPECT_EQ(loaded.TurretSoundIdle, 1);
    EXPECT_EQ(loaded.IsTurretTurning, 0);
    EXPECT_EQ(loaded.PlanningToken, nullptr);
    EXPECT_EQ(loaded.Ammo, 3);
    EXPECT_EQ(loaded.RearmTimer.Remaining(), 14);
    // Saved scan results are gone: the digest folds two empty lists.
    tank->CandidateTargets.Clear();
    tank->CandidateValues.Clear();
    tank->FiredAtTargets.Clear();
    // The lists have to be emptied on the saved tank first, since the digest folds their counts
    // and entries. The frame is the same for both, so the countdowns agree as well.
    EXPECT_EQ(Digest(loaded), Digest(*tank));

    // Without an effect nothing joins the list.
    while (AnimTrackers.Delete_Item(&loaded)) {
    }
    tank->AttachedEffect = nullptr;
    SwizzleManager.Start_Save();
    const Bytes plain = Save_Bytes(*tank);
    TestTechno plain_loaded{NoInitClass()};
    ASSERT_EQ(Load_Bytes(plain_loaded, plain), S_OK);
    EXPECT_EQ(AnimTrackers.ID(&plain_loaded), -1);
    // This load is never resolved. Its requests are dropped while plain_loaded still exists, so
    // none is left for an object that is gone.
    SwizzleManager.Requests.Clear();
    SwizzleManager.Registrations.Clear();

    // Locals are destroyed in reverse order, so refs goes before tank. What tank owned by pointer
    // has to be cleared while refs still stands.
    Let_Go(*tank);
    Let_Go(loaded);
    Let_Go(plain_loaded);
}

// A tank with a few fields set and everything else at a known value.
void Set_Record_Fields(TechnoClass& t)
{
    // Puts every countdown into its default state, which Hand_Layout writes as -1 and 0. One
    // started by the constructor would otherwise bring its own frame into the record.
    for (FrameCountdown* c : {&t.StageTimer, &t.CountdownB, &t.RadarFlashTimer, &t.TargetScanTimer,
                              &t.IronCurtainTimer, &t.IronCurtainEffectTimer, &t.DisguiseBlockTimer,
                              &t.DisguiseExposeTimer, &t.ReloadTimer, &t.CloakTimer, &t.CloakDelayTimer,
                              &t.RearmTimer, &t.TargetLaserTimer, &t.BarrelFacing.Timer, &t.BodyFacing.Timer,
                              &t.FacingC.Timer}) {
        *c = FrameCountdown();
    }
    t.BarrelFacing.Rate = 768;
    t.BodyFacing.Rate = 0;
    t.FacingC.Rate = 0;
    t.FlashCount = 3;
    t.CurrentWeaponIndex = 1;
    t.OriginalSide = 0;
    t.Veterancy.Value = 1.5;
    t.ArmorMultiplier = 0.75;
    // Written straight into the fields, so that the record holds exactly 5 and 40, where Start
    // would store the current frame.
    t.CountdownB.Started = 5;
    t.CountdownB.Duration = 40;
    t.Group = 4;
    t.CloakState = 2;
    t.PhaseValue = 0.5f;
    t.SightCoord = Coordinate(100, 200, 300);
    t.Ammo = 7;
    t.TiltRoll = 0.25f;
    t.ResourceLoad.Amounts[1] = 12.5f;
    t.TransitionA.State = TimedTransitionClass::FORWARD;
    t.TransitionA.Duration = 30.0;
    t.TransitionA.Position = 7.5;
    t.BodyFacing.Target.Raw = 0x4000;
    t.CurrentBurstIndex = 2;
    // Above 0x7FFF on purpose of range: the value is laid as 16 bits and must come back as 0xBEEF,
    // without its top bit being taken for a sign.
    t.RandomPhase = 0xBEEF;
    t.ZAdjust = -12;
    t.IsSinking = true;
    t.TurretRecoil.State = 2;
    t.IsDiscoveredByComputer = true;
    t.CountdownTicks = 200;
    t.LastSightHeight = -3;
    t.WaypointPatrolMode = true;
    t.LastTargetScanFrame = 0;
    t.EMPLockRemaining = 33;
    t.AutoTargetFlag = true;
    t.IsAvoidingShroud = true;
}

// The techno part of a record and the places in it that other tests overwrite. The offsets count
// from the start of that part, so the length of whatever precedes it in the whole record has to be
// added.
struct RecordLayout {
    Bytes Techno;
    size_t CargoCount = 0;    // offset of Cargo.Count
    size_t Transition = 0;    // offset of TransitionA.State
    size_t CloakState = 0;    // offset of CloakState
};

// Owner and Target by key, the rest of the references null.
RecordLayout Hand_Layout(int32_t owner_key, int32_t target_key)
{
    // The bytes are laid value by value and not through the techno's own saving code, so a changed
    // order or width shows up as a difference. The values must match Set_Record_Fields, and fields
    // it leaves alone appear with their defaults.
    Layout l;
    RecordLayout r;
    l.I32(owner_key);
    for (int i = 0; i < 10; ++i) {  // 8 effects, TransporterLink, EnterTarget
        l.I32(0);
    }
    l.I32(target_key);
    for (int i = 0; i < 13; ++i) {  // SuspendedTarget .. AttachedEffect
        l.I32(0);
    }
    l.I32(3);        // FlashCount
    l.B(0);          // FlashPhase
    l.I32(0);        // Stage
    // A countdown is laid as Started, then Duration.
    l.Countdown(-1, 0);
    l.I32(0);        // StageRate
    l.I32(1);        // StageStep
    // Taken before the value is added, so the offset is that of its first byte.
    r.CargoCount = l.At();
    l.I32(0);        // Cargo.Count
    l.I32(-1);       // CurrentTurretNumber
    l.I32(-1);       // PreviousTurretNumber
    l.I32(1);        // CurrentWeaponIndex
    l.I32(-1);       // LastVeterancyRank
    l.I32(0);        // OriginalSide
    l.F64(1.5);      // Veterancy
    l.F64(0.75);     // ArmorMultiplier
    l.F64(1.0);      // FirepowerMultiplier
    l.Countdown(5, 40);  // CountdownB
    for (int i = 0; i < 4; ++i) {
        l.Countdown(-1, 0);
    }
    l.I32(0);        // IronCurtainState
    l.B(0);          // IsDisguised
    l.I32(0);        // DisguiseStartFrame
    l.Countdown(-1, 0);
    l.Countdown(-1, 0);
    l.B(0);          // IsUnlimboing
    l.Countdown(-1, 0);  // ReloadTimer
    l.I32(0);        // RadarRecordX
    l.I32(0);        // RadarRecordY
    l.I32(0);        // PipsVisibleTo
    l.I32(4);        // Group
    r.CloakState = l.At();
    l.I32(2);        // CloakState
    l.I32(0);        // CloakStage
    l.Countdown(-1, 0);
    l.I32(0);        // CloakRate
    l.I32(1);        // CloakStep
    l.Countdown(-1, 0);  // CloakDelayTimer
    l.F32(0.5f);     // PhaseValue
    l.B(0);          // SightPending
    l.I32(100);
    l.I32(200);
    l.I32(300);
    l.I32(0);        // LastSightRange
    l.I32(0);        // WordA
    l.B(0);          // FlagA
    l.B(0);          // IsGapActive
    l.I32(0);        // GapRadius
    l.B(0);          // IsBeingWarped
    l.B(0);          // IsWarpingIn
    l.B(0);          // FlagB
    l.B(0);          // IsUntargetable
    l.I32(0);        // WordB
    l.I32(0);        // WordC
    l.I32(0);
    l.I32(0);
    l.I32(0);        // CoordB
    l.F32(0.0f);     // WordI
    l.Countdown(-1, 0);  // RearmTimer
    l.I32(0);        // LastRearmDelay
    l.I32(7);        // Ammo
    l.I32(0);        // WordK
    l.F32(0.0f);
    l.F32(0.25f);
    l.F32(0.0f);
    l.F32(0.0f);     // tilt
    l.I32(-1);       // WordL
    l.F32(0.0f);
    l.F32(12.5f);
    l.F32(0.0f);
    l.F32(0.0f);     // ResourceLoad
    r.Transition = l.At();
    l.I32(1);
    l.F64(30.0);
    l.F64(7.5);      // TransitionA
    // Barrel, body and FacingC in turn, each as target, a second angle, countdown and rate. The
    // barrel has the rate 768 and the body the target 0x4000; both come from Set_Record_Fields.
    for (const auto& [target, rate] : {std::pair{0, 768}, std::pair{0x4000, 0}, std::pair{0, 0}}) {
        l.I16(target);
        l.I16(0);
        l.Countdown(-1, 0);
        l.I16(rate);
    }
    l.I32(2);        // CurrentBurstIndex
    l.Countdown(-1, 0);  // TargetLaserTimer
    l.I16(0xBEEF);
    l.I16(-12);      // ZAdjust
    // The single 1 is IsSinking.
    for (const int flag : {0, 1, 0, 0, 0, 0, 0, 0, 0, 0}) {  // FlagC .. IsSightEnabled
        l.B(flag);
    }
    for (const int state : {2, 0}) {  // turret, barrel recoil
        // Each recoil takes eight words, with its state as the seventh. The turret has 2 there and
        // the barrel 0.
        for (const int word : {2, 1, 1, 1, 0, 0, state, 0}) {
            l.I32(word);
        }
    }
    // The single 1 is IsDiscoveredByComputer.
    for (const int flag : {0, 0, 0, 0, 1, 0}) {  // IsDockedA .. FlagF
        l.B(flag);
    }
    // One unsigned byte, so 200 fits; LastSightHeight below takes a byte too, with -3 as 0xFD.
    l.B(200);        // CountdownTicks
    l.B(0);          // FlagG
    l.B(0xFD);       // LastSightHeight
    // The first two are on by default and not touched by Set_Record_Fields; the last is
    // WaypointPatrolMode, which is.
    for (const int flag : {1, 1, 0, 0, 0, 0, 0, 0, 0, 1}) {  // IsRecruitableA .. WaypointPatrolMode
        l.B(flag);
    }
    l.I32(0);        // RadialFireIndex
    l.I32(0);        // LastTargetScanFrame
    l.I32(33);       // EMPLockRemaining
    l.I32(0);        // ThreatContribution
    l.B(1);          // AutoTargetFlag
    // Added after the record: ArchiveTarget (the target here) and
    // DestinationMarker, then IsLeaving and IsAvoidingShroud.
    l.I32(target_key);
    l.I32(0);
    for (const int flag : {0, 1}) {
        l.B(flag);
    }
    r.Techno = std::move(l.Out);
    return r;
}

// The test class appends its type, house and kind after the techno part.
constexpr size_t TEST_TAIL = 12;

TEST_F(TechnoPersistTest, RecordMatchesItsLayoutBothWays)
{
    auto tank = Make(Azure);
    auto enemy = Make(Crimson);
    Set_Record_Fields(*tank);
    tank->Target = enemy.get();
    tank->ArchiveTarget = enemy.get();
    SwizzleManager.Start_Save();
    const Bytes record = Save_Bytes(*tank);
    const RecordLayout hand =
        Hand_Layout(SwizzleManager.Save_Key(Azure), SwizzleManager.Save_Key(enemy.get()));
    // The part saved by the base classes comes before the techno part. If the record were shorter,
    // the subtraction on the next line would wrap round to a huge offset.
    ASSERT_GT(record.size(), hand.Techno.size() + TEST_TAIL);
    // Found from the end, since the test knows the length of the tail and of its own layout but
    // not that of the base part.
    const size_t start = record.size() - TEST_TAIL - hand.Techno.size();
    EXPECT_EQ(Bytes(record.begin() + start, record.end() - TEST_TAIL), hand.Techno);

    // The hand-laid part read back, with other values in a few fields.
    Bytes edited = record;
    // Overwrites four bytes, lowest first, at an offset within the techno part.
    const auto put32 = [&edited, start](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            edited[start + at + i] = static_cast<uint8_t>(v >> (8 * i));
        }
    };
    // The highest cloak state shown to be accepted; DamagedRecordsAreRefused has 4 turned down.
    put32(hand.CloakState, 3);
    TestTechno loaded{NoInitClass()};
    ASSERT_EQ(Load_Bytes(loaded, edited), S_OK);
    Announce(Azure);
    Announce(enemy.get());
    Announce(Tank);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);
    EXPECT_EQ(loaded.Owner, Azure);
    EXPECT_EQ(loaded.Target, enemy.get());
    EXPECT_EQ(loaded.CloakState, 3);
    EXPECT_EQ(loaded.Veterancy.Value, 1.5);
    EXPECT_EQ(loaded.SightCoord, Coordinate(100, 200, 300));
    EXPECT_EQ(loaded.ResourceLoad.Amounts[1], 12.5f);
    EXPECT_EQ(loaded.BodyFacing.Target.Raw, 0x4000);
    EXPECT_EQ(loaded.RandomPhase, 0xBEEF);
    EXPECT_EQ(loaded.LastSightHeight, -3);
    EXPECT_EQ(loaded.TurretRecoil.State, 2);
    EXPECT_TRUE(loaded.AutoTargetFlag);
    EXPECT_EQ(loaded.ArchiveTarget, enemy.get());
    EXPECT_TRUE(loaded.IsAvoidingShroud && !loaded.IsLeaving);
    // Back to the saved value, as the cloak state is part of the digest.
    loaded.CloakState = 2;
    EXPECT_EQ(Digest(loaded), Digest(*tank));
}

TEST_F(TechnoPersistTest, DamagedRecordsAreRefused)
{
    auto tank = Make(Azure);
    auto enemy = Make(Crimson);
    Set_Record_Fields(*tank);
    tank->Target = enemy.get();
    tank->AttachedEffect = nullptr;
    SwizzleManager.Start_Save();
    const Bytes record = Save_Bytes(*tank);
    // The same record with a radio contact, whose slot a refused techno
    // part must not leave behind.
    tank->RadioContacts = VectorClass<TechnoClass*>(1);
    tank->RadioContacts[0] = enemy.get();
    const Bytes in_contact = Save_Bytes(*tank);
    tank->RadioContacts = VectorClass<TechnoClass*>();
    const RecordLayout hand =
        Hand_Layout(SwizzleManager.Save_Key(Azure), SwizzleManager.Save_Key(enemy.get()));
    // In this test the hand-laid part serves for its size and offsets alone. Its bytes aren't
    // compared, and ArchiveTarget is left unset on the tank.
    const size_t start = record.size() - TEST_TAIL - hand.Techno.size();

    // Cut anywhere in the techno part: refused, no request left, the
    // object as it was.
    const size_t contact_start = in_contact.size() - TEST_TAIL - hand.Techno.size();
    // The first cut comes right after the base part, so the radio contact has been read by the
    // time the load fails. A step of 7 shares no factor with widths of 4 or 8, so cuts fall inside
    // values as well as between them.
    for (size_t cut = contact_start; cut < in_contact.size() - TEST_TAIL; cut += 7) {
        TestTechno loaded{NoInitClass()};
        loaded.Ammo = 99;
        loaded.Target = nullptr;
        StreamRef stream(in_contact);
        stream->Short_Reads_At(cut);
        EXPECT_TRUE(FAILED(loaded.Load(stream))) << cut;
        // A request left behind would outlive the loaded techno, which goes at the end of each
        // round.
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << cut;
        EXPECT_EQ(SwizzleManager.Registrations.Count(), 0) << cut;
        EXPECT_EQ(loaded.RadioContacts.Length(), 0) << cut;
        EXPECT_EQ(loaded.Ammo, 99) << cut;
    }

    // Values no techno holds.
    struct Damage {
        const char* What;
        size_t At;
        uint32_t Value;
    };
    // Cargo.First has the key 0 in this record, so a count of 1 contradicts it. 0xFFFFFFFF reads
    // as -1 in a signed word.
    const Damage damages[] = {
        {"passengers without a head", hand.CargoCount, 1},
        {"negative passenger count", hand.CargoCount, 0xFFFFFFFF},
        {"transition state", hand.Transition, 7},
        {"cloak state", hand.CloakState, 4},
    };
    for (const Damage& d : damages) {
        // A new copy each time, so that every record carries one damage and the refusal can be put
        // down to it.
        Bytes bad = record;
        for (int i = 0; i < 4; ++i) {
            bad[start + d.At + i] = static_cast<uint8_t>(d.Value >> (8 * i));
        }
        TestTechno loaded{NoInitClass()};
        EXPECT_TRUE(FAILED(Load_Bytes(loaded, bad))) << d.What;
        EXPECT_EQ(SwizzleManager.Requests.Count(), 0) << d.What;
    }

    // A house field given a techno, and a key nobody announces: the fields
    // stay null and the resolution reports both.
    TestTechno loaded{NoInitClass()};
    ASSERT_EQ(Load_Bytes(loaded, record), S_OK);
    // Puts a techno under the key of a house. The key of the enemy itself is never announced.
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(Azure), enemy.get());
    Announce(Tank);
    const SwizzleFaults faults = SwizzleManager.Resolve();
    // The test class's own house key lands on the techno as well.
    EXPECT_EQ(faults.WrongClass, 2);
    // Target alone asks for the enemy's key, as ArchiveTarget is null here. Announcing Tank above
    // keeps the type's key out of this count.
    EXPECT_EQ(faults.Unresolved, 1);
    EXPECT_EQ(loaded.Owner, nullptr);
    EXPECT_EQ(loaded.Target, nullptr);
}

// ---- Letting go ----

struct RowLog {
    // Shared by the whole program and not reset by the fixture, so each test clears it before the
    // calls it wants to count.
    static inline std::vector<std::string> Calls;
    static void Patrol(TechnoClass&) { Calls.push_back("patrol"); }
    static void Team(TeamClass&, AbstractClass*) { Calls.push_back("team"); }
    static void Leave(FootClass&) { Calls.push_back("leave"); }
};

TEST_F(TechnoPersistTest, DetachKeepsSensedAndOwnTargetsAndListsInStep)
{
    auto tank = World.Make(Tank, Azure, 4, 6);
    auto enemy = World.Make(Tank, Crimson, 6, 6);
    auto friendly = World.Make(Tank, Azure, 5, 7);
    CellClass* cell = TheMap.Cell_At_Coord(enemy->Center_Coord());
    ASSERT_NE(cell, nullptr);

    // Sensed by the owner: kept until everything lets go of it.
    cell->Sensor_Add(Azure->ID);
    // With a sensor of Azure on the enemy's cell, a Detach with false leaves the target alone;
    // once the sensor is removed, the same call clears it. That is why the technos here stand on
    // the map.
    tank->Assign_Target(enemy.get());
    tank->Detach(enemy.get(), false);
    EXPECT_EQ(tank->Target, enemy.get());
    cell->Sensor_Remove(Azure->ID);
    tank->Detach(enemy.get(), false);
    EXPECT_EQ(tank->Target, nullptr);

    // One of its own house stays unless everything lets go.
    tank->Assign_Target(friendly.get());
    // No sensor covers this one, so belonging to the same house is what keeps it. Passing true
    // overrides that.
    tank->Detach(friendly.get(), false);
    EXPECT_EQ(tank->Target, friendly.get());
    tank->Detach(friendly.get(), true);
    EXPECT_EQ(tank->Target, nullptr);

    // Values go with their candidates.
    tank->CandidateTargets.Add(friendly.get());
    tank->CandidateTargets.Add(enemy.get());
    tank->CandidateTargets.Add(tank.get());
    for (const int32_t value : {10, 20, 30}) {
        tank->CandidateValues.Add(value);
    }
    tank->FiredAtTargets.Add(enemy.get());
    tank->FiredAtTargets.Add(friendly.get());
    tank->Detach(enemy.get(), true);
    ASSERT_EQ(tank->CandidateTargets.Count(), 2);
    ASSERT_EQ(tank->CandidateValues.Count(), 2);
    // Before the call the pairs are friendly 10, enemy 20 and tank 30. Taking out the enemy moves
    // the tank to index 1, and its value has to move along; if the values stayed put, index 1
    // would read 20.
    EXPECT_EQ(tank->CandidateTargets[1], tank.get());
    EXPECT_EQ(tank->CandidateValues[1], 30);
    ASSERT_EQ(tank->FiredAtTargets.Count(), 1);
    EXPECT_EQ(tank->FiredAtTargets[0], friendly.get());
}

// An aircraft that goes back to patrolling when its target leaves starts
// its patrol afresh.
TEST_F(TechnoPersistTest, AircraftBackOnPatrolClearsItsStatus)
{
    TechnoPersistRows.Clear_Patrol_Flag = RowLog::Patrol;
    RowLog::Calls.clear();
    auto enemy = Make(Crimson);
    struct Case {
        RTTIType Kind;
        MissionType Suspended;
        bool Cleared;
    };
    // Both conditions are needed: an aircraft, and a patrol to go back to. The second case fails
    // the first condition and the third case the second.
    for (const Case& c : {Case{RTTI_AIRCRAFT, MISSION_PATROL, true}, Case{RTTI_UNIT, MISSION_PATROL, false},
                          Case{RTTI_AIRCRAFT, MISSION_GUARD, false}}) {
        // The target can be lost through the techno's own Detach or through the static call that
        // goes over every techno, and both must end alike.
        for (const bool globally : {false, true}) {
            TestTechno plane(Tank, Azure, c.Kind);
            plane.Mission = MISSION_ATTACK;
            plane.SuspendedMission = c.Suspended;
            // Any value but 0 would do, so that a reset can be told from a status left alone.
            plane.Status = 3;
            plane.Target = enemy.get();
            RowLog::Calls.clear();
            if (globally) {
                TechnoClass::Forget_Target_Globally(enemy.get());
            } else {
                plane.Detach(enemy.get(), true);
            }
            // The suspended mission is taken up again in every case; what differs is the status
            // and the call to the row.
            EXPECT_EQ(plane.Mission, c.Suspended);
            EXPECT_EQ(plane.Target, nullptr);
            EXPECT_EQ(plane.Status, c.Cleared ? 0 : 3) << c.Kind << " " << globally;
            EXPECT_EQ(RowLog::Calls, c.Cleared ? std::vector<std::string>{"patrol"} : std::vector<std::string>{});
        }
    }
}

TEST_F(TechnoPersistTest, ForgetTargetGloballyRestoresMissionsAndTellsTeams)
{
    TechnoPersistRows.Team_Forget_Target = RowLog::Team;
    RowLog::Calls.clear();
    auto gone = Make(Crimson), other = Make(Crimson);
    auto suspended = Make(Azure), plain = Make(Azure), elsewhere = Make(Azure);
    // Its suspended target is the same object: taken back up, then dropped.
    suspended->Mission = MISSION_ATTACK;
    suspended->SuspendedMission = MISSION_GUARD;
    suspended->SuspendedTarget = gone.get();
    suspended->Target = gone.get();
    plain->Target = gone.get();
    // Aims at something else, so it must keep both its mission and its target although it has a
    // mission to go back to.
    elsewhere->Mission = MISSION_ATTACK;
    elsewhere->SuspendedMission = MISSION_GUARD;
    elsewhere->Target = other.get();
    // Teams list themselves.
    Head<TeamClass> first, second;

    TechnoClass::Forget_Target_Globally(gone.get());

    EXPECT_EQ(suspended->Mission, MISSION_GUARD);
    EXPECT_EQ(suspended->Target, nullptr);
    EXPECT_EQ(plain->Target, nullptr);
    EXPECT_EQ(elsewhere->Mission, MISSION_ATTACK);
    EXPECT_EQ(elsewhere->Target, other.get());
    // One call for each of the two teams, though neither was given a target: the row is called for
    // every team and left to decide.
    EXPECT_EQ(RowLog::Calls, (std::vector<std::string>{"team", "team"}));
}

// A passenger that notes its death and its end.
class Passenger : public TestFoot {
public:
    // The log is held by reference, because it is read after the passengers are gone; it has to
    // outlive them.
    Passenger(TechnoTypeClass* type, HouseClass* house, std::vector<std::string>& log)
        : TestFoot(type, house)
        , Log(log)
    {
    }
    ~Passenger() override { Log.push_back("gone"); }
    void Record_Death(TechnoClass* killer) override
    {
        Log.push_back(killer != nullptr ? "killed" : "died");
        EXPECT_EQ(Next, nullptr);  // unlinked before it is booked
    }
    std::vector<std::string>& Log;
};

TEST_F(TechnoPersistTest, DestroyCargoBooksAndFreesEveryPassenger)
{
    TechnoPersistRows.Leave_Team = RowLog::Leave;
    RowLog::Calls.clear();
    std::vector<std::string> log;
    auto transport = Make(Azure), killer = Make(Crimson);
    // Allocated with new and never deleted here, because Destroy_Cargo takes each passenger's
    // life; a stack object would not do.
    transport->Cargo.Attach(new Passenger(Tank, Azure, log));
    transport->Cargo.Attach(new Passenger(Tank, Azure, log));
    ASSERT_EQ(transport->Cargo.Count, 2);

    transport->Destroy_Cargo(killer.get());
    EXPECT_EQ(transport->Cargo.Count, 0);
    EXPECT_EQ(transport->Cargo.First, nullptr);
    // Each passenger is booked and freed before the next one is touched. Booking both first would
    // give killed, killed, gone, gone. With no killer the entries would read died.
    EXPECT_EQ(log, (std::vector<std::string>{"killed", "gone", "killed", "gone"}));
    EXPECT_EQ(RowLog::Calls, (std::vector<std::string>{"leave", "leave"}));
}

TEST(TechnoPersistRows, StepsStillMissing)
{
    // The list is compared as a whole, so a row that gets its step, or a new one without a step,
    // has to be reflected in the expectation below.
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Persist_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Clear_Patrol_Flag: Aircraft I and the fly locomotor",
                       }));
}

}  // namespace
