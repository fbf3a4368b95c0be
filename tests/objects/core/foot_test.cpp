// The foot object's data: its lists, speed fraction, fitness for combat,
// docks, saved record and digest, and its fall.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/com_error.h"
#include "foundation/crc.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/object_rows.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/units/aircraft.h"
#include "platform/memory_stream_ref.h"
#include "record_layout.h"
#include "rules/building_type.h"
#include "rules/unit_type.h"
#include "slot_check.h"
#include "world/test_locomotor.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Registers the object's present address under its save key. After a load, Resolve can then turn
// that key, read from the record, back into this same object, so a test can compare loaded
// pointers with its own locals.
void Announce(AbstractClass* object)
{
    SwizzleManager.Here_I_Am(SwizzleManager.Save_Key(object), object);
}

// Runs the object's own Compute_CRC into a fresh accumulator. Remaining timer counts go into a
// foot's digest, so two digests compare fairly only when taken at the same GameFrame.
int32_t Digest(const AbstractClass& object)
{
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

// Gives each test a freshly loaded "tiny" world, the TANK type and the house Azure. GameFrame, the
// swizzle tables and other globals outlive a test, so the fixture resets some of them and the
// tests put back the rest themselves.
class FootTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // A type or house missing from the world data stops the test here, before Make hands a
        // null pointer to a foot.
        ASSERT_TRUE(Tank && Azure);
        // Countdowns measure from GameFrame, so the remaining counts the tests expect hold only
        // from a known start frame.
        GameFrame = 0;
    }
    void TearDown() override
    {
        // Requests and registrations hold addresses of objects that were locals of the test body
        // and are gone by now. A later Resolve must not meet them.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        GameFrame = 0;
    }

    std::unique_ptr<TestFoot> Make() { return std::make_unique<TestFoot>(Tank, Azure); }

    // World must stay declared ahead of Tank and Azure: members are initialised in declaration
    // order, and both of the others are looked up through it.
    TestWorld World{"tiny"};
    UnitTypeClass* Tank = World.Type<UnitTypeClass>("TANK");
    HouseClass* Azure = World.House("Azure");
};

// ---- Life ----

TEST_F(FootTest, LivesInFootHeapAndTheTeamTrackers)
{
    auto foot = Make();
    // Both pointers are taken while the object lives, since reset() empties the unique_ptr. After
    // that they serve merely as values to look up in the lists and are never followed.
    FootClass* const raw = foot.get();
    AbstractClass* const as_abstract = raw;
    EXPECT_TRUE(foot->IsFoot);
    EXPECT_GE(FootHeap.ID(raw), 0);
    EXPECT_GE(TeamTrackers.ID(as_abstract), 0);
    EXPECT_EQ(foot->Loco().Owner, raw);
    // The constructor used before a load must enter the object in the heap as well, although it
    // sets up no type or house.
    TestFoot loaded{NoInitClass()};
    EXPECT_GE(FootHeap.ID(&loaded), 0);

    foot.reset();
    EXPECT_EQ(FootHeap.ID(raw), -1);
    EXPECT_EQ(TeamTrackers.ID(as_abstract), -1);
}

TEST_F(FootTest, StartsAtItsDefaults)
{
    // Set before Make so that a Started of 40 shows the timers took the frame at construction. At
    // frame 0 a timer that was merely zeroed would look the same.
    GameFrame = 40;
    const auto foot = Make();
    EXPECT_EQ(foot->CurrentWaypointPath, -1);
    EXPECT_EQ(foot->PathRetries, 10);
    EXPECT_EQ(foot->TubeIndex, -1);
    EXPECT_EQ(foot->MegaMission, MISSION_NONE);
    EXPECT_EQ(foot->SpeedFactor, 1.0);
    EXPECT_EQ(foot->SpeedFraction, 0.0);
    EXPECT_TRUE(foot->IsAllowedToSelect);
    EXPECT_TRUE(foot->Is_Allowed_To_Select());
    // A first step of -1 means an empty path; the hand-made record further down fills its unused
    // steps with the same value.
    EXPECT_EQ(foot->Path[0], -1);
    EXPECT_EQ(foot->DestinationQueue.Growth_Step(), 10);
    EXPECT_EQ(foot->PlannedQueue.Growth_Step(), 10);
    for (const FrameCountdown* timer :
         {&foot->PathDelayTimer, &foot->AuxTimer, &foot->SightTimer, &foot->BlockageTimer, &foot->HoldTimer}) {
        EXPECT_EQ(timer->Started, 40);
        EXPECT_EQ(timer->Duration, 0);
    }
}

// ---- Small operations ----

TEST_F(FootTest, SpeedFractionStaysWithinZeroAndOne)
{
    const auto foot = Make();
    // Values outside the range land on the nearer limit, 1.5 on 1.0 and -0.2 on 0.0, while the
    // limits themselves and 0.5 pass unchanged. Each result is a limit or the very number given,
    // so exact comparison of doubles holds.
    const struct {
        double Given, Kept;
    } cases[] = {{1.5, 1.0}, {-0.2, 0.0}, {0.5, 0.5}, {1.0, 1.0}, {0.0, 0.0}};
    for (const auto& c : cases) {
        foot->Set_Speed(c.Given);
        EXPECT_EQ(foot->SpeedFraction, c.Kept) << c.Given;
    }
}

TEST_F(FootTest, UnfitForCombatWithoutWeaponTechLevelOrSpeed)
{
    const auto foot = Make();
    // The first case expects a fit object, which needs a weapon in slot 0. Without one the cases
    // would say nothing about speed, tech level or deploying.
    ASSERT_NE(foot->Get_Weapon(0), nullptr);
    ASSERT_NE(foot->Get_Weapon(0)->Weapon, nullptr);
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    // The cases write to the tank type itself, which the foot reads through its type pointer, so
    // the original values are kept here and put back after the loop.
    const int32_t speed = Tank->Speed, tech_level = Tank->TechLevel;
    BuildingTypeClass* const deploys = Tank->DeploysInto;
    struct Case {
        const char* Name;
        int32_t Speed;
        int32_t TechLevel;
        BuildingTypeClass* DeploysInto;
        bool Unarmed;
        bool Unfit;
    };
    // The first row is the fit baseline and each later row changes one thing in it, so a wrong
    // answer points at one condition. Speeds 14 and 13 sit on either side of the limit.
    const Case cases[] = {
        {"speed 14", 14, 1, nullptr, false, false},
        {"speed 13", 13, 1, nullptr, false, true},
        {"tech level -1", 14, -1, nullptr, false, true},
        {"deploys", 14, 1, power, false, true},
        {"unarmed", 14, 1, nullptr, true, true},
    };
    for (const Case& c : cases) {
        Tank->Speed = c.Speed;
        Tank->TechLevel = c.TechLevel;
        Tank->DeploysInto = c.DeploysInto;
        WeaponStruct* const primary = Tank->Weapon_Record(0);
        // Remembered on each pass and restored right after the check, so the case after an unarmed
        // one would start armed again. EXPECT_EQ carries on after a failure, so the restoring
        // still happens.
        WeaponTypeClass* const weapon = primary->Weapon;
        if (c.Unarmed) {
            primary->Weapon = nullptr;
        }
        EXPECT_EQ(foot->Is_Unfit_For_Combat(), c.Unfit) << c.Name;
        primary->Weapon = weapon;
    }
    Tank->Speed = speed;
    Tank->TechLevel = tech_level;
    Tank->DeploysInto = deploys;
}

// A team takes in an object of its house, on the map, in no team, on a
// mission teams may take over, and recruitable by its own flag.
TEST_F(FootTest, RecruitableOnlyWhenFreeForATeam)
{
    auto foot = Make();
    struct Case {
        const char* Name;
        // A plain function pointer is enough because the lambdas capture nothing; each receives
        // the foot to change as its argument.
        void (*Change)(TestFoot& foot);
        bool Recruitable;
    };
    const Case cases[] = {
        {"free", [](TestFoot&) {}, true},
        {"in limbo", [](TestFoot& f) { f.InLimbo = true; }, false},
        {"in a team", [](TestFoot& f) { f.Team = reinterpret_cast<TeamClass*>(&f); }, false},
        {"not recruitable", [](TestFoot& f) { f.IsRecruitableA = false; }, false},
        {"held by its mission", [](TestFoot& f) { MissionControl[f.Mission].Recruitable = false; }, false},
    };
    // The last case clears the flag in the row of f.Mission, so the mission must be the guard
    // mission whose row the loop resets and the end of the test restores.
    foot->Mission = MISSION_GUARD;
    // MissionControl is a global table shared with other tests, hence a copy of the whole row to
    // put back at the end.
    const MissionControlClass control = MissionControl[MISSION_GUARD];
    for (const Case& c : cases) {
        // Each pass starts from a recruitable foot, so the change made by one case does not carry
        // over into the next.
        foot->InLimbo = false;
        foot->Team = nullptr;
        foot->IsRecruitableA = true;
        MissionControl[MISSION_GUARD].Recruitable = true;
        c.Change(*foot);
        EXPECT_EQ(foot->Is_Recruitable(Azure), c.Recruitable) << c.Name;
        // A null house leaves out the ownership question, so the answer matches the one for the
        // owner. Another house is refused in each case, even when the foot is free.
        EXPECT_EQ(foot->Is_Recruitable(nullptr), c.Recruitable) << c.Name;
        EXPECT_FALSE(foot->Is_Recruitable(World.House("Crimson"))) << c.Name;
    }
    foot->Team = nullptr;
    MissionControl[MISSION_GUARD] = control;
}

// Without a building of the type counted for the owner no building is
// looked at: one listed but uncounted is not found.
TEST_F(FootTest, NoDockWhenTheOwnerCountsNoneOfTheType)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    const auto foot = Make();
    // The building is added to the global list by hand, but the owner's count for its type stays
    // 0, which the assertion below confirms. That count alone has to end the search.
    TestBuilding dock(power, Azure);
    Buildings.Add(&dock);
    const int32_t index = BuildingTypeRegistry.Index_Of(power);
    ASSERT_EQ(Azure->BuildingsOwned.Value(index), 0);
    // An arbitrary number that must survive the call: when no dock is found, the caller's distance
    // is left as it was.
    int32_t distance = 77;
    EXPECT_EQ(foot->Find_Dock_Of_Type(power, 0, true, &distance), nullptr);
    EXPECT_EQ(distance, 77);
    EXPECT_EQ(foot->Find_Nearest_Dock(power, 0, true), nullptr);
    // The list keeps a plain pointer to a local, so the entry has to go before the building does.
    Buildings.Delete_Item(&dock);
}

// A building that answers the room query as told.
class Dock : public TestBuilding {
public:
    // Puts the building on the map and into the global list at once. A test that wants a dock in
    // limbo has to set InLimbo after construction, because the constructor clears it.
    Dock(TechnoTypeClass* type, HouseClass* owner, const Coordinate& at, bool accepting)
        : TestBuilding(type, owner)
        , Accepting(accepting)
    {
        Coord = at;
        InLimbo = false;
        Buildings.Add(this);
    }
    // Takes the building out of the list as it dies, so a test needs no clean-up of its own even
    // when an ASSERT leaves it early.
    ~Dock() override { Buildings.Delete_Item(this); }

    // Says yes to the room query alone, and then only while Accepting is set; any other message
    // gets a negative. Tests flip Accepting to open or close a dock between searches.
    int32_t Receive_Message(RadioClass*, int32_t message, int32_t&) override
    {
        return message == RADIO_ROOM_QUERY && Accepting ? RADIO_ROGER : RADIO_NEGATIVE;
    }

    bool Accepting;
};

// The nearest of the owner's docks of the type that takes the object and
// that it can drive to, unless a later one is preferred.
TEST_F(FootTest, FindsTheNearestDockItCanReach)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    HouseClass* const crimson = World.House("Crimson");
    ASSERT_TRUE(power && crimson);
    const auto centre = [this](int32_t col, int32_t row) { return World.Cell(col, row).Center_Coord(); };
    const int32_t index = BuildingTypeRegistry.Index_Of(power);
    // The search gives up at once when the owner's count for the type is 0, and listing a Dock
    // does not raise that count, so it is raised by hand here and lowered again at the end.
    Azure->BuildingsOwned.Increment(index);

    auto foot = Make();
    foot->Coord = centre(2, 5);
    // The docks that must be passed over are listed ahead of the right one. From (2, 5), limbo and
    // stranger are one cell away and refusing two, as near as the dock called near or nearer, so
    // distance alone would choose wrongly.
    Dock across_water(power, Azure, centre(23, 3), true);
    Dock limbo(power, Azure, centre(3, 5), true);
    limbo.InLimbo = true;
    Dock stranger(power, crimson, centre(2, 6), true);
    Dock refusing(power, Azure, centre(2, 7), true);
    refusing.Accepting = false;
    Dock near(power, Azure, centre(4, 5), true);
    Dock far(power, Azure, centre(8, 6), true);

    // The distance works both ways: -1 going in sets no limit, and the squared distance of the
    // dock found comes out. Passing 1 afterwards sets a limit that near, two cells away, cannot
    // beat.
    int32_t distance = -1;
    EXPECT_EQ(foot->Find_Dock_Of_Type(power, 0, true, &distance), &near);
    EXPECT_EQ(distance, foot->Distance_Squared_To(&near));
    // A value to beat that none beats.
    distance = 1;
    EXPECT_EQ(foot->Find_Dock_Of_Type(power, 0, true, &distance), nullptr);
    // The primary mark outweighs distance: far, six columns away, is now chosen over near, two
    // columns away.
    far.IsPrimaryFactory = true;
    EXPECT_EQ(foot->Find_Nearest_Dock(power, 0, true), &far);
    TypeList<BuildingTypeClass*> types;
    // The dock found is of the second type in the list, so a type that yields no dock does not
    // make the whole search fail.
    types.Add(World.Type<BuildingTypeClass>("BARRACKS"));
    types.Add(power);
    EXPECT_EQ(foot->Find_Dock(types, 0, true), &far);

    // An aircraft flies over the water.
    far.IsPrimaryFactory = false;
    // With near closed, far at column 8 is still closer than across_water at column 23, so an
    // aircraft takes far first and crosses the water only once far refuses too.
    near.Accepting = false;
    foot->Kind = RTTI_AIRCRAFT;
    EXPECT_EQ(foot->Find_Nearest_Dock(power, 0, true), &far);
    far.Accepting = false;
    EXPECT_EQ(foot->Find_Nearest_Dock(power, 0, true), &across_water);
    // The docks are unchanged and only the kind goes back to a ground unit. The one accepting dock
    // lies across the water, so the search now ends with null.
    foot->Kind = RTTI_UNIT;
    EXPECT_EQ(foot->Find_Nearest_Dock(power, 0, true), nullptr);
    Azure->BuildingsOwned.Decrement(index);
}

// An aircraft of the registry, for the landing pads it heads for.
struct Plane : AircraftClass {
    // Passes interface queries to the common base. Together with the two counters below, this
    // makes the aircraft complete enough to be created as a local.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return AbstractClass::QueryInterface(iid, object);
    }
    // The count is a constant 1, so no Release can bring it to zero and delete an object that
    // lives on the stack.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

// A dock is free when nobody stands on it (or the object itself, or its
// radio contact) and no other aircraft heads for it.
TEST_F(FootTest, UsesADockThatIsFreeOrItsOwn)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    CellClass& cell = World.Cell(4, 5);
    auto foot = Make();
    Dock pad(power, Azure, cell.Center_Coord(), true);
    // A null dock is answered with false rather than followed, so callers may pass on a failed
    // search result directly.
    EXPECT_FALSE(foot->Can_Use_Dock(nullptr));
    EXPECT_TRUE(foot->Can_Use_Dock(&pad));

    Plane plane;
    // To claim the dock, the aircraft has to be in the Aircraft list, on the map and heading for
    // it. Putting it back in limbo is enough to free the dock, even though its Destination still
    // points there.
    plane.InLimbo = false;
    plane.IsActive = true;
    plane.Destination = &pad;
    Aircraft.Add(&plane);
    EXPECT_FALSE(foot->Can_Use_Dock(&pad));
    plane.InLimbo = true;
    EXPECT_TRUE(foot->Can_Use_Dock(&pad));
    // Removed before the occupant checks, so that their result depends on the cell alone, and
    // before the local plane goes out of scope.
    Aircraft.Delete_Item(&plane);

    TestFoot other(Tank, Azure);
    // Both objects stand on the pad's cell in turn. The foot does not block itself, while another
    // foot of the same type and house does, hence the expected value occupant == foot.get().
    for (TestFoot* occupant : {foot.get(), &other}) {
        occupant->Coord = cell.Center_Coord();
        cell.Add_Object(occupant, false);
        EXPECT_EQ(foot->Can_Use_Dock(&pad), occupant == foot.get());
        // Each occupant leaves before the next arrives; otherwise the cell would still list the
        // foot while the other one is tested.
        cell.Remove_Object(occupant, false);
    }
}

TEST_F(FootTest, AsksItsLocomotorForItsOtherFaces)
{
    const auto foot = Make();
    ComPtr<IPersist> persist;
    ASSERT_EQ(persist.Query_From(foot->Locomotor.Get()), S_OK);
    CLSID id{};
    EXPECT_EQ(persist->GetClassID(&id), S_OK);
    EXPECT_EQ(id, TestLocomotor::ClassID);
    ComPtr<IPiggyback> carrier;
    EXPECT_EQ(carrier.Query_From(foot->Locomotor.Get()), S_OK);
    EXPECT_FALSE(carrier->Is_Piggybacking());
    // A failed query and a null one leave the holder empty.
    EXPECT_EQ(carrier.Query_From(static_cast<IPersistStream*>(foot.get())), E_NOINTERFACE);
    EXPECT_EQ(carrier.Get(), nullptr);
    EXPECT_EQ(persist.Query_From(nullptr), E_NOINTERFACE);
    EXPECT_EQ(persist.Get(), nullptr);
    // Nothing is called through an empty holder.
    try {
        // The holder's arrow operator throws E_POINTER before any call is made. The line after it
        // runs only if nothing was thrown, and then fails the test.
        carrier->Is_Piggybacking();
        ADD_FAILURE() << "called through an empty holder";
    } catch (const ComErrorException& error) {
        EXPECT_EQ(error.Code(), E_POINTER);
    }
}

// ---- Saved record ----

struct FootFields {
    int32_t DestinationKey = 0;
    int32_t DestinationCount = 0;
    std::vector<int32_t> DestinationKeys;
    int32_t PlannedCount = 0;
    int32_t MegaMission = MISSION_NONE;
    int32_t FirstStep = 2;
};

// Destination by key, the other references null; a few fields set; the
// queues as given; no locomotor (a null class id).
Bytes Foot_Part(const FootFields& f)
{
    Layout l;
    l.I32(f.DestinationKey);
    for (int i = 0; i < 8; ++i) {  // SuspendedDestination .. Parasite
        l.I32(0);
    }
    l.I32(3);              // CurrentWaypointPath
    l.I16(1), l.I16(-2);   // WaypointOffset
    l.I16(10), l.I16(11);  // WaypointCell
    l.F64(0.5);            // ThreatAvoidance
    l.I32(9);              // WalkFrameCounter
    l.B(1);                // IsMoveSoundPlaying
    l.I32(3);              // MoveSoundDelay
    l.I16(4), l.I16(5);    // LastPathCell
    l.I16(6), l.I16(7);    // LastCell
    l.I16(8), l.I16(9);    // TrackedCell
    l.I32(100), l.I32(200), l.I32(300);  // HeadTo
    l.F64(0.25);           // SpeedFraction
    l.F64(2.0);            // SpeedFactor
    l.I32(f.MegaMission);
    l.B(1);                // IsMegaMissionHeld
    l.I32(f.FirstStep);    // Path
    l.I32(8);
    // Two steps are already written, so 22 more make up the fixed 24 entries of the path.
    for (int i = 2; i < 24; ++i) {
        l.I32(-1);
    }
    // A start of -1 marks a countdown that is not running: its full duration stays, so the reading
    // test expects 50 left at frame 0, not 49.
    l.Countdown(-1, 50);   // PathDelayTimer
    l.I32(7);              // PathRetries
    l.Countdown(-1, 0);    // AuxTimer
    l.Countdown(-1, 0);    // SightTimer
    l.Countdown(-1, 12);   // BlockageTimer
    l.I32(-5), l.I32(6), l.I32(-7);  // AuxCoord
    l.B(2);                // TubeIndex
    // A single signed byte: 0xFF comes back as -1, just as 0xFE for DrawAdjust comes back as -2.
    l.B(0xFF);             // TubeStep
    l.B(4);                // CurrentWaypoint
    // IsToScatterOnIdle, IsThreatSearchForced, ReservedFlag, LocomotorFlagA,
    // LocomotorFlagB, VehicleFlagA, IsNoAutoReturn, IsAttackingOnArrival
    for (const int flag : {0, 1, 0, 0, 1, 0, 0, 1}) {
        l.B(flag);
    }
    l.I32(0x1234);         // ReservedWord
    l.Countdown(-1, 0);    // HoldTimer
    // IsToSkipMove, VehicleFlagB, VehicleFlagC, IsPlannedLoop, SettleFlag,
    // IsInIdleMode
    for (const int flag : {0, 0, 1, 0, 0, 0}) {
        l.B(flag);
    }
    l.B(0xFE);             // DrawAdjust
    // LocomotorFlagC, IsAllowedToSelect, IsPathBlocked, VehicleFlagD,
    // IsBridgeChange
    for (const int flag : {0, 0, 1, 0, 1}) {
        l.B(flag);
    }
    l.B(1);                // IsCrashing
    l.I32(0);              // AuxTarget
    // HasJoined, HasLeftTeam, HasGivenUpTarget
    for (const int flag : {1, 0, 1}) {
        l.B(flag);
    }
    l.I32(f.DestinationCount);
    for (const int32_t key : f.DestinationKeys) {
        l.I32(key);
    }
    l.I32(f.PlannedCount);
    // Sixteen zero bytes in place of a class id say that there is no locomotor, so neither a key
    // nor an image follows them.
    for (int i = 0; i < 16; ++i) {  // the null class id
        l.B(0);
    }
    return l.Out;
}

// The whole record of `techno`'s class: its techno part as saved, the foot
// part given, then the test class's tail (type, house, kind).
Bytes Record(TestFoot& source, const Bytes& foot_part)
{
    StreamRef techno;
    // The qualified call writes the techno part alone; a virtual one would add the foot part and
    // the tail, which are put together by hand below.
    EXPECT_EQ(source.TechnoClass::Save(techno, 1), S_OK);
    Layout l;
    l.Append(techno->Bytes());
    l.Append(foot_part);
    // The tail is three 32-bit values, 12 bytes. The cut lengths in the test of damaged records
    // count on that size.
    l.I32(SwizzleManager.Save_Key(source.Type));
    l.I32(SwizzleManager.Save_Key(source.Owner));
    l.I32(RTTI_UNIT);
    return l.Out;
}

// Load is called virtually, so a TestFoot reads its own tail too and consumes the whole record.
HRESULT Load_Bytes(AbstractClass& object, const Bytes& bytes)
{
    StreamRef stream(bytes);
    return object.Load(stream);
}

TEST_F(FootTest, ReadsARecordLaidOutByHand)
{
    auto source = Make();
    TestFoot target(Tank, Azure), queued_a(Tank, Azure), queued_b(Tank, Azure);
    // Starts a new set of keys. It has to come before the first Save_Key, since the record and the
    // later registrations must agree on the same keys.
    SwizzleManager.Start_Save();
    const int32_t target_key = SwizzleManager.Save_Key(&target);
    const int32_t a_key = SwizzleManager.Save_Key(&queued_a);
    const int32_t b_key = SwizzleManager.Save_Key(&queued_b);
    // The key of queued_b appears twice, around that of queued_a: the queue must keep both its
    // order and its duplicates.
    const Bytes record = Record(*source, Foot_Part({target_key, 3, {b_key, a_key, b_key}}));
    // Whatever the record refers to has to be registered before Resolve, the type and the house
    // included, or its key would be left without an object.
    for (AbstractClass* object : {(AbstractClass*)&target, (AbstractClass*)&queued_a, (AbstractClass*)&queued_b,
                                  (AbstractClass*)Tank, (AbstractClass*)Azure}) {
        Announce(object);
    }

    TestFoot loaded{NoInitClass()};
    // Set beforehand so that the null found afterwards shows that Load clears the field. The
    // record has no entry for it.
    loaded.PendingDestination = &target;
    ASSERT_EQ(Load_Bytes(loaded, record), S_OK);
    // Until this call the loaded references are not yet real pointers; a total of 0 means that no
    // key was left unresolved.
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);

    EXPECT_EQ(loaded.Destination, &target);
    EXPECT_EQ(loaded.SuspendedDestination, nullptr);
    ASSERT_EQ(loaded.DestinationQueue.Count(), 3);
    EXPECT_EQ(loaded.DestinationQueue[0], &queued_b);
    EXPECT_EQ(loaded.DestinationQueue[1], &queued_a);
    EXPECT_EQ(loaded.DestinationQueue[2], &queued_b);
    EXPECT_EQ(loaded.PlannedQueue.Count(), 0);
    // The record carries just a count and keys for a queue, so the growth step of 10 has to be set
    // again by the load.
    EXPECT_EQ(loaded.PlannedQueue.Growth_Step(), 10);
    EXPECT_EQ(loaded.CurrentWaypointPath, 3);
    EXPECT_EQ(loaded.WaypointOffset, Cell(1, -2));
    EXPECT_EQ(loaded.WaypointCell, Cell(10, 11));
    EXPECT_EQ(loaded.ThreatAvoidance, 0.5);
    EXPECT_EQ(loaded.WalkFrameCounter, 9);
    EXPECT_EQ(loaded.LastPathCell, Cell(4, 5));
    EXPECT_EQ(loaded.LastCell, Cell(6, 7));
    EXPECT_EQ(loaded.Get_Tracked_Cell(), Cell(8, 9));
    EXPECT_EQ(loaded.HeadTo, Coordinate(100, 200, 300));
    EXPECT_EQ(loaded.SpeedFraction, 0.25);
    EXPECT_EQ(loaded.SpeedFactor, 2.0);
    EXPECT_EQ(loaded.MegaMission, MISSION_NONE);
    EXPECT_TRUE(loaded.IsMegaMissionHeld);
    EXPECT_EQ(loaded.Path[0], 2);
    EXPECT_EQ(loaded.Path[1], 8);
    EXPECT_EQ(loaded.Path[2], -1);
    EXPECT_EQ(loaded.PathDelayTimer.Remaining(), 50);
    EXPECT_EQ(loaded.PathRetries, 7);
    EXPECT_EQ(loaded.BlockageTimer.Remaining(), 12);
    EXPECT_EQ(loaded.AuxCoord, Coordinate(-5, 6, -7));
    EXPECT_EQ(loaded.TubeIndex, 2);
    EXPECT_EQ(loaded.TubeStep, -1);
    EXPECT_EQ(loaded.CurrentWaypoint, 4);
    EXPECT_TRUE(loaded.IsThreatSearchForced && loaded.LocomotorFlagB && loaded.IsAttackingOnArrival);
    EXPECT_FALSE(loaded.IsToScatterOnIdle || loaded.LocomotorFlagA || loaded.IsNoAutoReturn);
    EXPECT_EQ(loaded.ReservedWord, 0x1234);
    EXPECT_TRUE(loaded.VehicleFlagC);
    EXPECT_EQ(loaded.DrawAdjust, -2);
    EXPECT_FALSE(loaded.Is_Allowed_To_Select());
    EXPECT_TRUE(loaded.IsPathBlocked && loaded.IsBridgeChange && loaded.IsCrashing);
    EXPECT_FALSE(loaded.VehicleFlagD);
    EXPECT_TRUE(loaded.HasJoined && loaded.HasGivenUpTarget);
    EXPECT_FALSE(loaded.HasLeftTeam);
    // Never from the record: no pending destination, no move sound, and
    // here no locomotor.
    EXPECT_EQ(loaded.PendingDestination, nullptr);
    // The record holds 1 for the playing flag and 3 for the delay, so false and 0 show that both
    // are read past and then reset.
    EXPECT_FALSE(loaded.IsMoveSoundPlaying);
    EXPECT_EQ(loaded.MoveSoundDelay, 0);
    EXPECT_EQ(loaded.Locomotor.Get(), nullptr);
    EXPECT_EQ(loaded.Type, Tank);
}

// Damaged records are refused, and nothing stays queued for fix-up into
// the refused object.
TEST_F(FootTest, RefusesDamagedRecords)
{
    auto source = Make();
    TestFoot target(Tank, Azure);
    SwizzleManager.Start_Save();
    const int32_t key = SwizzleManager.Save_Key(&target);
    const int32_t over = FootClass::QUEUE_LIMIT + 1;
    struct Case {
        const char* Name;
        FootFields Fields;
        // Whole parts counted from the end: 12 bytes of tail, 16 of class id, 4 of planned count.
        size_t Cut;  // bytes taken off the end
    };
    const Case cases[] = {
        {"a queue count beyond the limit", {key, over, std::vector<int32_t>(over, 0), 0}, 0},
        {"a huge queue count", {key, 0x7FFFFFFF, {}, 0}, 0},
        {"a negative queue count", {key, -1, {}, 0}, 0},
        {"more entries counted than the stream holds", {key, 5, {key, key}, 0}, 4 + 16 + 12},
        {"a planned count beyond the limit", {key, 0, {}, 5000}, 0},
        {"a mission other than attack-move", {key, 0, {}, 0, MISSION_GUARD}, 0},
        {"a path step outside the directions", {key, 0, {}, 0, MISSION_NONE, 9}, 0},
        {"a record ending in the class id", {key, 0, {}, 0}, 8 + 12},
    };
    for (const Case& c : cases) {
        Bytes record = Record(*source, Foot_Part(c.Fields));
        record.resize(record.size() - c.Cut);
        TestFoot loaded{NoInitClass()};
        // Destination's key is the first item of the foot part, ahead of each damaged value. An
        // equal count after the failure shows that requests made on the way were withdrawn; one
        // left behind would point into an object that dies at the end of this pass.
        const int32_t requests = SwizzleManager.Requests.Count();
        StreamRef stream(record);
        // The qualified call ends with the foot part, so the refusal has to come from there and
        // not from a missing tail.
        EXPECT_TRUE(FAILED(loaded.FootClass::Load(stream))) << c.Name;
        EXPECT_EQ(SwizzleManager.Requests.Count(), requests) << c.Name;
        EXPECT_EQ(loaded.Locomotor.Get(), nullptr) << c.Name;
    }
    // The same record with an attack-move order and a legal count loads.
    TestFoot loaded{NoInitClass()};
    // The counterpart to the refusals: the same builder with legal values is accepted, so it is
    // the damage that gets the others refused.
    EXPECT_EQ(Load_Bytes(loaded, Record(*source, Foot_Part({key, 1, {key}, 0, MISSION_ATTACK_MOVE}))), S_OK);
    EXPECT_EQ(loaded.DestinationQueue.Count(), 1);
}

// A round trip through the writer keeps every saved field (the digest
// covers most of them) and brings back a locomotor of the same class with
// its own state, owned by the loaded object.
TEST_F(FootTest, RoundTripKeepsTheQueuesAndTheLocomotor)
{
    auto foot = Make();
    TestFoot a(Tank, Azure), b(Tank, Azure), c(Tank, Azure);
    foot->ID = 41;
    // Added in the order b, a, c, which differs from the order of creation, so a queue rebuilt in
    // some other order would show.
    foot->DestinationQueue.Add(&b);
    foot->DestinationQueue.Add(&a);
    foot->DestinationQueue.Add(&c);
    foot->Destination = &c;
    // This and the two sound fields are given values that a load must not bring back; left at
    // their defaults, the checks below would prove nothing.
    foot->PendingDestination = &a;
    foot->IsMoveSoundPlaying = true;
    foot->MoveSoundDelay = 2;
    foot->SpeedFraction = 0.75;
    foot->ThreatAvoidance = 0.125;
    foot->LastPathCell = Cell(30, 40);
    foot->HeadTo = Coordinate(1000, 2000, 30);
    foot->AuxCoord = Coordinate(-300, 400, 0);
    foot->TubeIndex = 3;
    foot->IsNoAutoReturn = true;
    foot->DrawAdjust = -4;
    foot->Path[0] = 5;
    foot->HasLeftTeam = true;
    // Two distinct values in the locomotor itself, to tell a restored locomotor from a newly
    // created one of the same class.
    foot->Loco().FramesPerCell = 6;
    foot->Loco().TrackNumber = 12;

    SwizzleManager.Start_Save();
    StreamRef stream;
    ASSERT_EQ(foot->Save(stream, 1), S_OK);
    for (AbstractClass* object : {(AbstractClass*)&a, (AbstractClass*)&b, (AbstractClass*)&c, (AbstractClass*)Tank,
                                  (AbstractClass*)Azure}) {
        Announce(object);
    }
    TestFoot loaded{NoInitClass()};
    ASSERT_EQ(Load_Bytes(loaded, stream->Bytes()), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);

    ASSERT_EQ(loaded.DestinationQueue.Count(), 3);
    EXPECT_EQ(loaded.DestinationQueue[0], &b);
    EXPECT_EQ(loaded.DestinationQueue[1], &a);
    EXPECT_EQ(loaded.DestinationQueue[2], &c);
    EXPECT_EQ(loaded.PlannedQueue.Count(), 0);
    EXPECT_EQ(loaded.PendingDestination, nullptr);
    EXPECT_FALSE(loaded.IsMoveSoundPlaying);
    ASSERT_NE(loaded.Locomotor.Get(), nullptr);
    // The loaded foot must have a locomotor of its own, and its Owner must name the new foot.
    // Sharing the old one would leave two feet steering through one object.
    EXPECT_NE(loaded.Locomotor.Get(), foot->Locomotor.Get());
    EXPECT_EQ(loaded.Loco().FramesPerCell, 6);
    EXPECT_EQ(loaded.Loco().TrackNumber, 12);
    EXPECT_EQ(loaded.Loco().Owner, &loaded);
    // The team flags are outside the digest.
    EXPECT_TRUE(loaded.HasLeftTeam);
    EXPECT_FALSE(loaded.HasJoined || loaded.HasGivenUpTarget);
    EXPECT_EQ(Digest(loaded), Digest(*foot));
}

// A stream that takes the foot's fields but not all of its locomotor: the
// save says so.
TEST_F(FootTest, SaveReportsAFailedLocomotorSave)
{
    auto foot = Make();
    SwizzleManager.Start_Save();
    StreamRef whole;
    // Saved without the test class's tail, so the locomotor's image is the last thing in the
    // stream and the offsets below can be counted back from the end.
    ASSERT_EQ(foot->FootClass::Save(whole, 1), S_OK);
    const uint64_t size = whole->Bytes().size();
    const uint64_t locomotor = 4 + foot->Loco().Size_Of();  // its key and image
    // In its last field, in its key, in its class id.
    for (const uint64_t at : {size - 1, size - locomotor, size - locomotor - 8}) {
        SwizzleManager.Start_Save();
        StreamRef cut;
        cut->Fail_Writes_At(at, STG_E_MEDIUMFULL);
        EXPECT_TRUE(FAILED(foot->FootClass::Save(cut, 1))) << at;
    }
}

// ---- Digest ----

TEST_F(FootTest, DigestFoldsTheItemsInOrder)
{
    // No type and no house are needed, since the digest is computed from the fields set here and
    // from the techno part.
    TestFoot foot(nullptr, nullptr), destination(nullptr, nullptr), team_mate(nullptr, nullptr);
    foot.ID = 7;
    destination.ID = 301;
    team_mate.ID = 302;
    foot.ThreatAvoidance = 0.5;
    // Cells and coordinates enter the digest as lengths: (3, 4) gives 5 and (2, 3, 6) gives the
    // root of 4 + 9 + 36, which is 7. Whole results avoid any question of rounding.
    foot.LastPathCell = Cell(3, 4);    // 5
    foot.HeadTo = Coordinate(2, 3, 6);  // 7
    foot.SpeedFraction = 0.75;
    foot.SpeedFactor = 1.25;
    // References go in by the ID of the object they point to, here 301 and 302, so the digest does
    // not depend on where objects lie in memory.
    foot.Destination = &destination;
    foot.NextTeamMember = &team_mate;
    foot.PathDelayTimer.Start(30);
    foot.PathRetries = 4;
    foot.AuxTimer.Start(9);
    foot.AuxCoord = Coordinate(0, 0, 11);
    foot.TubeIndex = -1;
    foot.TubeStep = 2;
    foot.ReservedFlag = true;
    foot.IsNoAutoReturn = true;
    foot.SettleFlag = true;
    foot.DrawAdjust = -3;
    // Outside the digest.
    foot.IsBridgeChange = true;
    foot.IsPathBlocked = true;
    foot.IsCrashing = true;
    foot.AuxTarget = &destination;
    foot.HasJoined = true;
    foot.HasLeftTeam = true;
    foot.HasGivenUpTarget = true;
    foot.ArchiveTarget = &destination;
    foot.IsLeaving = true;
    foot.PendingDestination = &team_mate;
    foot.WalkFrameCounter = 99;
    // Moved on after the timers were started at frame 0, so the digest sees what remains: 30 - 5 =
    // 25 and 9 - 5 = 4.
    GameFrame = 5;

    CRCAccumulator expected;
    foot.TechnoClass::Compute_CRC(expected);
    expected.Add_Double(0.5);
    expected.Add_Short(5);
    expected.Add_Long(7);
    expected.Add_Double(0.75);
    expected.Add_Double(1.25);
    expected.Add_Long(301);
    expected.Add_Long(302);
    expected.Add_Long(25);
    // The two equal values are different items: first PathRetries, set to 4, then the 4 frames
    // left on AuxTimer.
    expected.Add_Long(4);
    expected.Add_Long(4);
    expected.Add_Long(11);
    expected.Add_Char(0xFF);
    expected.Add_Char(2);
    // IsThreatSearchForced .. IsNoAutoReturn, VehicleFlagB .. IsInIdleMode
    for (const bool flag : {false, true, false, false, false, true, false, false, false, true, false}) {
        expected.Add_Bool(flag);
    }
    // DrawAdjust goes in as one byte, so -3 becomes 0xFD, just as the TubeIndex of -1 became 0xFF
    // above.
    expected.Add_Char(0xFD);
    EXPECT_EQ(Digest(foot), expected.Value());
    // The whole fold, pinned.
    EXPECT_EQ(static_cast<uint32_t>(Digest(foot)), 0x0DF2C135u);
}

// ---- Fall ----

TEST_F(FootTest, FallLetsGoOfTheCellsOfAMoveOrOfItsSpot)
{
    auto foot = Make();
    foot->Init();
    ASSERT_TRUE(World.Place(*foot, 4, 6));
    CellClass& cell = *foot->Get_Cell_Ptr();
    // With a locomotor destination elsewhere, the fall releases the cells of the move and leaves
    // the bit of the present spot set. Without one it clears the bit here. Hence the expected
    // state equals moving.
    for (const bool moving : {true, false}) {
        // Set again on each pass, so both cases start from an occupied cell whatever the previous
        // fall did.
        foot->Set_Occupy_Bit(foot->Coord);
        ASSERT_NE(cell.OccupyFlags & OCCUPY_OBJECT, 0);
        foot->Loco().Destination = moving ? Coordinate(5000, 5000, 0) : Coordinate();
        ObjectRows.Foot_Fall(*foot);
        EXPECT_EQ((cell.OccupyFlags & OCCUPY_OBJECT) != 0, moving) << moving;
    }
    foot->Loco().Destination = Coordinate();
    foot->Remove_From_Map();
}

TEST_F(FootTest, ParalysisEndsByPoweringTheLocomotor)
{
    auto foot = Make();
    // Switched off by hand first, so that finding it powered afterwards is the work of the row's
    // Power_On.
    foot->Locomotor->Power_Off();
    TechnoAIRows.Power_On(*foot);
    EXPECT_TRUE(foot->Locomotor->Is_Powered());
}

// ---- Slots ----

TEST(FootSlots, EveryOperationOfTheFootData)
{
    // Operations that FootClass overrides from its bases. The comments in between name those it
    // leaves to a base, so a gap in the list is deliberate; an override added to or taken from the
    // class should be matched here.
    const slot_check::Slot overrides[] = {
        BUILT(FootClass, Load),
        BUILT(FootClass, Save),
        BUILT(FootClass, Compute_CRC),
        BUILT(FootClass, Detach),
        BUILT(FootClass, Target_Coord),
        BUILT(FootClass, AI),
        BUILT(FootClass, In_Air),
        BUILT(FootClass, Mouse_Action),
        BUILT(FootClass, Get_Image),
        BUILT(FootClass, What_Action_Cell),
        BUILT(FootClass, What_Action_Object),
        BUILT(FootClass, Get_Layer),
        BUILT(FootClass, Is_Docked_Close),
        BUILT(FootClass, Bridge_Level),
        BUILT(FootClass, Is_Allowed_To_Select),
        BUILT(FootClass, Remove_From_Map),
        BUILT(FootClass, Place_On_Map),
        BUILT(FootClass, Detach_All),
        BUILT(FootClass, Un_Init),
        BUILT(FootClass, Draw_It),
        BUILT(FootClass, Mark),
        BUILT(FootClass, Active_Click_With_Cell),
        BUILT(FootClass, Active_Click_With_Object),
        BUILT(FootClass, Iron_Curtain),
        BUILT(FootClass, Take_Damage),
        BUILT(FootClass, Per_Cell_Process),
        BUILT(FootClass, Receive_Message),
        BUILT(FootClass, Sell_Back),
        BUILT(FootClass, Set_Waypoint_Path),
        BUILT(FootClass, Can_Enter_Cell),
        BUILT(FootClass, Cell_Entry_Check),
        BUILT(FootClass, Set_Coord),
        BUILT(FootClass, Override_Mission),
        BUILT(FootClass, Restore_Mission),
        BUILT(FootClass, Mission_Attack),
        BUILT(FootClass, Mission_Capture),
        BUILT(FootClass, Mission_Eaten),
        BUILT(FootClass, Mission_Guard),
        BUILT(FootClass, Mission_Area_Guard),
        BUILT(FootClass, Mission_Hunt),
        BUILT(FootClass, Mission_Move),
        BUILT(FootClass, Mission_Retreat),
        // Mission_Unload keeps the base handler.
        BUILT(FootClass, Mission_Enter),
        BUILT(FootClass, Mission_Rescue),
        BUILT(FootClass, Mission_Patrol),
        // Can_Cloak is the techno's Is_Cloakable slot.
        BUILT(FootClass, Is_Cloakable),
        BUILT(FootClass, In_Team),
        BUILT(FootClass, Can_Reach_Object),
        BUILT(FootClass, Is_Reachable),
        BUILT(FootClass, Get_Z_Adjust),
        BUILT(FootClass, Get_Z_Gradient),
        BUILT(FootClass, Get_Tracked_Cell),
        BUILT(FootClass, Set_Tracked_Cell),
        BUILT(FootClass, Can_Exit_Map),
        BUILT(FootClass, Advance_Waypoint),
        BUILT(FootClass, Is_Held),
        BUILT(FootClass, Stop),
        BUILT(FootClass, Announce_Lost),
        BUILT(FootClass, Greatest_Threat),
        BUILT(FootClass, Change_Owner),
        BUILT(FootClass, Crash),
        BUILT(FootClass, Get_Head_To_Coord),
        BUILT(FootClass, Draw_Target_Lines),
        BUILT(FootClass, Draw_Body),
        BUILT(FootClass, Set_Pending_Destination),
        BUILT(FootClass, Assign_Destination),
        BUILT(FootClass, Enter_Idle_Mode),
        BUILT(FootClass, Clear_Queued_Mission),
        BUILT(FootClass, Has_Queued_Mission),
        BUILT(FootClass, Queued_Mission_Flag),
        BUILT(FootClass, Get_Queued_Mission),
        BUILT(FootClass, Queued_Mission_Destination),
        // Is_Ground_Foot_Type keeps the techno's answer (the type's).
        BUILT(FootClass, Is_Queued_Attack_Move),
        BUILT(FootClass, Update_Queued_Mission),
        BUILT(FootClass, Queued_Attack_Move_Scan),
        // Is_Excluded_From_Plans keeps the techno's answer (false).
    };
    slot_check::Expect_Slots(overrides);
    // Kept apart from the overrides above but put through the same check. A new operation of the
    // class belongs in this list, unless a base already declares it.
    const slot_check::Slot slots[] = {
        BUILT(FootClass, Passenger_Entered),
        BUILT(FootClass, Passenger_Left),
        BUILT(FootClass, Can_Leave_Map),
        BUILT(FootClass, Is_Unfit_For_Combat),
        BUILT(FootClass, Vehicle_Query),
        BUILT(FootClass, Sensors_On),
        BUILT(FootClass, Sensors_Off),
        BUILT(FootClass, Get_Exit_Coord),
        BUILT(FootClass, Stop_Hunting),
        BUILT(FootClass, Walk_Query),
        BUILT(FootClass, Start_Driver),
        BUILT(FootClass, Stop_Driver),
        BUILT(FootClass, Check_Idle),
        BUILT(FootClass, Draw_Forwarded),
        BUILT(FootClass, Team_Hook_A),
        BUILT(FootClass, Team_Hook_B),
        BUILT(FootClass, Team_Hook_C),
        BUILT(FootClass, Team_Hook_D),
        BUILT(FootClass, Spare_Query),
        BUILT(FootClass, Find_Dock),
        BUILT(FootClass, Find_Dock_Of_Type),
        BUILT(FootClass, Find_Nearest_Dock),
        BUILT(FootClass, Locomotor_Hook),
        BUILT(FootClass, Get_Speed),
        BUILT(FootClass, Approach_Target),
        BUILT(FootClass, Path_Found),
        BUILT(FootClass, Set_Speed),
        BUILT(FootClass, Walk_Hook_A),
        BUILT(FootClass, Walk_Hook_B),
        BUILT(FootClass, Can_Use_Dock),
        BUILT(FootClass, On_Path_Blocked),
        // The hold's hooks and the target rating, which no base declares.
        BUILT(FootClass, Attach_Passenger),
        BUILT(FootClass, Detach_Passenger),
        BUILT(FootClass, Detach_First_Passenger),
        BUILT(FootClass, Target_Rating),
    };
    slot_check::Expect_Slots(slots);
}

}  // namespace
