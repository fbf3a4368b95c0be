// An object's life on the tiny world: construction and the global lists,
// detach, end of life and deferred deletion, the checksum, the saved record,
// falling and landing, distances and the list helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "foundation/byte_order.h"
#include "foundation/crc.h"
#include "foundation/fast_math.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "objects/core/object_rows.h"
#include "objects/core/swizzle.h"
#include "objects/effects/bomb.h"
#include "platform/com/memory_stream.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/tag.h"
#include "world/test_object.h"
#include "world/test_world.h"

namespace {

// A tag or bomb that can be made: persistence is not asked of it here.
template <class Head>
struct Made : Head {
    // Both overrides return a failure code, so a test that did try to save or load a Made object
    // would see FAILED and not an empty success.
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
};

// The hooks set by RowsGuard are lambdas without captures, so they have no state of their own and
// record what they receive in these file-level lists. The entries are bare addresses and own
// nothing.
std::vector<std::pair<TagClass*, int32_t>> TagCounts;
std::vector<ObjectClass*> BombsReleased;
std::vector<LineTrail*> TrailsReleased;

// The rows a test fills, put back afterwards.
struct RowsGuard {
    // This member initializer copies the rows before the constructor body runs, so the copy holds
    // the state from before the test's hooks went in.
    ObjectStepRows Saved = ObjectRows;
    RowsGuard()
    {
        // The lists are emptied on entry and not on exit, so a test that builds a guard starts
        // from zero whatever an earlier test recorded.
        TagCounts.clear();
        BombsReleased.clear();
        TrailsReleased.clear();
        // The three hooks only note their arguments. They neither change the tag's count nor free
        // a bomb or trail, which is why tests can pass stack objects and even a made-up trail
        // address.
        ObjectRows.Tag_Attach_Count = [](TagClass& tag, int32_t delta) { TagCounts.push_back({&tag, delta}); };
        ObjectRows.Release_Bomb = [](ObjectClass& object) { BombsReleased.push_back(&object); };
        ObjectRows.Release_Trail = [](LineTrail& trail) { TrailsReleased.push_back(&trail); };
    }
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test body
    // early.
    ~RowsGuard() { ObjectRows = Saved; }
};

// A trail that is never looked into.
LineTrail* const SomeTrail = reinterpret_cast<LineTrail*>(uintptr_t{0x7000});

// GoogleTest builds a new fixture for each test, so each one gets its own tiny world. Session,
// SwizzleManager and the object lists are globals that outlive it, so SetUp and TearDown reset the
// first two by hand.
class ObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so tests can use World, Tank
        // and Player without checking them again.
        ASSERT_TRUE(World.Loaded()) << World.Error();
        // Test objects here may claim a vehicle's kind: no real vehicle
        // may hold them.
        World.Clear_Vehicles();
        Tank = World.Type<UnitTypeClass>("TANK");
        ASSERT_NE(Tank, nullptr);
        Player = World.House("Azure");
        ASSERT_NE(Player, nullptr);
        // Requests are pointers waiting for a key, and registrations are keys with their objects.
        // Leftovers from another test would let a stale key resolve here or point the fix-up at an
        // object that no longer exists.
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }
    void TearDown() override
    {
        // The checksum test changes the session type, and later tests must not inherit a
        // multiplayer session.
        Session.Type = GAME_NORMAL;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
    }

    // The object returned is not on the map: its coordinate is written straight into the field.
    // Tests that need it on a cell call World.Place afterwards. The caller owns it, and as a local
    // of the test body it is destroyed before the fixture's World.
    std::unique_ptr<TestObject> Make(int32_t x = 0, int32_t y = 0, int32_t z = 0)
    {
        auto object = std::make_unique<TestObject>(Tank, Player);
        object->Coord = Coordinate(x, y, z);
        return object;
    }

    TestWorld World{"tiny"};
    UnitTypeClass* Tank = nullptr;
    HouseClass* Player = nullptr;
};

// Gives the position of the first match, or -1. Only addresses are compared and nothing is read
// through them, so the search also works with the address of an object that has already been
// destroyed.
int32_t Index_In(const DynamicVectorClass<AbstractClass*>& list, const ObjectClass* object)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] == object) {
            return i;
        }
    }
    return -1;
}

// Same address-only search for lists whose elements are ObjectClass pointers.
bool Listed(const DynamicVectorClass<ObjectClass*>& list, const ObjectClass* object)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] == object) {
            return true;
        }
    }
    return false;
}

TEST_F(ObjectTest, ANewObjectJoinsEveryListAndItsDestructorLeavesThemAll)
{
    RowsGuard rows;
    const int32_t objects = Objects.Count();
    // Null type and owner are accepted at construction, so the defaults checked below do not come
    // from a unit type.
    auto object = std::make_unique<TestObject>(nullptr, nullptr);
    EXPECT_TRUE(object->InLimbo);
    EXPECT_TRUE(object->IsActive);
    EXPECT_FALSE(object->IsDown);
    EXPECT_EQ(object->Strength, 255);
    EXPECT_EQ(object->CustomSound, -1);
    EXPECT_EQ(object->Layer, -1);
    EXPECT_TRUE(object->IsObject);
    EXPECT_EQ(object->AmbientSoundHandle.Tag, AudioHandle::MARKER);
    EXPECT_EQ(object->CustomSoundHandle.Tag, AudioHandle::MARKER);
    // Appended at the end of each.
    ASSERT_EQ(Objects.Count(), objects + 1);
    EXPECT_EQ(Objects[objects], object.get());
    for (DynamicVectorClass<AbstractClass*>* list : {&ObjectTrackers, &TypeTrackers, &TagTrackers}) {
        // Index_In returns the first match, so a result equal to the last index shows both that
        // the object was appended and that it is not listed a second time further up.
        EXPECT_EQ(Index_In(*list, object.get()), list->Count() - 1);
    }

    // Destroyed while listed as dead (twice) and holding a trail.
    DeadObjects.Add(object.get());
    // The second entry catches a destructor that removes just the first match: one entry would
    // remain and Index_In would find it below.
    DeadObjects.Add(object.get());
    object->Trail = SomeTrail;
    // The address has to be copied before reset, which leaves the smart pointer null.
    ObjectClass* const gone = object.get();
    object.reset();
    EXPECT_EQ(Objects.Count(), objects);
    EXPECT_FALSE(Listed(Objects, gone));
    for (DynamicVectorClass<AbstractClass*>* list : {&ObjectTrackers, &TypeTrackers, &TagTrackers, &DeadObjects}) {
        EXPECT_EQ(Index_In(*list, gone), -1);
    }
    EXPECT_EQ(TrailsReleased, std::vector<LineTrail*>{SomeTrail});
}

TEST_F(ObjectTest, DetachDropsTheTagAndCutsTheCargoSuccessorOnlyForAll)
{
    RowsGuard rows;
    auto first = Make();
    auto second = Make();
    auto third = Make();
    // Builds the chain first, second, third, so that cutting out the middle one can be told apart
    // from dropping the rest of the chain.
    first->Next = second.get();
    second->Next = third.get();
    Made<TagClass> tag;
    first->AttachedTag = &tag;

    // Two calls that must change nothing: a null target, and the successor itself without the
    // "all" flag.
    first->Detach(nullptr, true);
    first->Detach(second.get(), false);
    EXPECT_EQ(first->Next, second.get());
    // With the flag set, Next takes over the removed object's own Next and does not become null,
    // so third stays reachable from first.
    first->Detach(second.get(), true);
    EXPECT_EQ(first->Next, third.get());
    EXPECT_EQ(first->AttachedTag, &tag);

    // The tag is dropped even with the flag false, unlike the successor. The hook must see exactly
    // one call with -1; the direct assignment of AttachedTag above counted nothing.
    first->Detach(&tag, false);
    EXPECT_EQ(first->AttachedTag, nullptr);
    ASSERT_EQ(TagCounts.size(), 1u);
    EXPECT_EQ(TagCounts[0], std::make_pair(static_cast<TagClass*>(&tag), -1));
}

// Counts what the end of life asks of it, and what its deletion sees.
class Retiring : public TestObject {
public:
    Retiring(ObjectTypeClass* type, HouseClass* owner, RTTIType kind, std::vector<bool>& deleted_active)
        : TestObject(type, owner, kind)
        , DeletedActive(deleted_active)
    {
    }
    // A derived destructor runs before those of its bases, so IsActive is read exactly as the
    // deleting code left it. The value goes into a vector owned by the test because the object
    // itself is about to vanish.
    ~Retiring() override { DeletedActive.push_back(IsActive); }
    bool Remove_From_Map() override
    {
        // Counts the call and then lets the base version do the real removal, so the test can
        // check both the number of calls and the resulting limbo state.
        ++Removals;
        return ObjectClass::Remove_From_Map();
    }

    std::vector<bool>& DeletedActive;
    int32_t Removals = 0;
};

TEST_F(ObjectTest, UnInitDetachesRemovesAndFilesTheObjectForDeletion)
{
    RowsGuard rows;
    // The stand-in claims a techno kind it is not: no building may take it
    // for one when it is detached from all.
    World.Clear_Buildings();
    std::vector<bool> deleted_active;
    // A unit-kind object that is no UnitClass, and one of another kind.
    for (const RTTIType kind : {RTTI_UNIT, RTTI_SMUDGE}) {
        SCOPED_TRACE(kind);
        // A raw new on purpose: Un_Init files the object in DeadObjects and Delete_Dead_Objects
        // deletes it. A smart pointer here would delete it a second time.
        auto* object = new Retiring(Tank, Player, kind, deleted_active);
        auto holder = Make();
        // The object has no successor of its own, so cutting it out of this chain must leave
        // holder->Next null.
        holder->Next = object;
        Made<BombClass> bomb;
        object->AttachedBomb = &bomb;
        ASSERT_TRUE(World.Place(*object, 4, 6));

        // Un_Init ends the object's life but does not free it. The checks that follow read its
        // fields, which is valid only until Delete_Dead_Objects runs.
        object->Un_Init();
        EXPECT_EQ(BombsReleased, std::vector<ObjectClass*>{object});
        EXPECT_EQ(holder->Next, nullptr);
        EXPECT_EQ(object->Removals, 1);
        EXPECT_TRUE(object->InLimbo);
        EXPECT_FALSE(object->IsActive);
        ASSERT_GT(DeadObjects.Count(), 0);
        EXPECT_EQ(DeadObjects[DeadObjects.Count() - 1], object);
        EXPECT_EQ(object->Layer, -1);

        // Emptied for the second round, which again expects a list with just its own object in it.
        BombsReleased.clear();
        Delete_Dead_Objects();
        EXPECT_EQ(DeadObjects.Count(), 0);
    }
    // Only the exact techno classes are deleted as live objects.
    EXPECT_EQ(deleted_active, (std::vector<bool>{false, false}));
}

// The checksum of the object part, fed by hand in its order.
int32_t Hand_Crc(const ObjectClass& o, int32_t next_id, int32_t tag_id, bool local)
{
    // Uses the same accumulator as the code under test, so this comparison checks which fields are
    // folded, in what order and how wide. An ID of -1 stands for "no such object" and folds
    // nothing at all, not even a zero.
    CRCAccumulator crc;
    crc.Add_Long(o.ID);
    crc.Add_Bool(o.Dirty);
    if (next_id != -1) {
        crc.Add_Long(next_id);
    }
    if (tag_id != -1) {
        crc.Add_Long(tag_id);
    }
    crc.Add_Long(o.Strength);
    crc.Add_Bool(o.IsDown);
    // These two flags are folded between IsDown and the other flags, and are left out entirely
    // when local is false.
    if (local) {
        crc.Add_Bool(o.IsToDisplay);
        crc.Add_Bool(o.IsSelected);
    }
    for (const bool flag : {o.InLimbo, o.HasParachute, o.OnBridge, o.IsFalling, o.IsFatalFall, o.IsActive}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Long(o.Coord.X);
    crc.Add_Long(o.Coord.Y);
    crc.Add_Long(o.Coord.Z);
    return crc.Value();
}

int32_t Crc_Of(const ObjectClass& object)
{
    // A fresh accumulator for each call keeps one object's sum from carrying over into the next.
    CRCAccumulator crc;
    object.Compute_CRC(crc);
    return crc.Value();
}

TEST_F(ObjectTest, ChecksumFoldsSelectionAndRedrawOnlyInSinglePlayerAndSkirmish)
{
    auto object = Make(0x1234, 0x5678, 416);
    auto next = Make();
    Made<TagClass> tag;
    // The IDs are set by hand so that the sum does not depend on how many objects were made
    // earlier; the pinned number below relies on 77, 12 and 40.
    object->ID = 77;
    next->ID = 12;
    tag.ID = 40;
    object->Strength = 300;
    object->IsSelected = true;
    object->OnBridge = true;

    Session.Type = GAME_NORMAL;
    // First without successor and tag, then with both, so the optional parts are checked in each
    // state.
    EXPECT_EQ(Crc_Of(*object), Hand_Crc(*object, -1, -1, true));
    object->Next = next.get();
    object->AttachedTag = &tag;
    EXPECT_EQ(Crc_Of(*object), Hand_Crc(*object, 12, 40, true));
    // Pinned: a change of order or width shows here.
    EXPECT_EQ(Crc_Of(*object), 1239434033);

    object->IsSelected = false;
    struct Case {
        GameType Type;
        bool Local;
    };
    for (const Case c : {Case{GAME_NORMAL, true}, Case{GAME_SKIRMISH, true}, Case{GAME_IPX, false},
                         Case{GAME_INTERNET, false}, Case{GAME_MODEM, false}}) {
        // The object stays the same through the loop and only the session type changes, so a
        // difference in the sum can come only from the two local flags.
        Session.Type = c.Type;
        EXPECT_EQ(Crc_Of(*object), Hand_Crc(*object, 12, 40, c.Local)) << c.Type;
    }
    // Two clear flags still make the sums differ.
    Session.Type = GAME_NORMAL;
    // The object is no longer selected here, yet the sums have to differ: a false flag is still
    // fed to the accumulator in single player, while a network game feeds nothing in its place.
    const int32_t single = Crc_Of(*object);
    Session.Type = GAME_INTERNET;
    EXPECT_NE(Crc_Of(*object), single);
}

// The record of a TestObject as its layout gives it: save key 1, Next's key
// 2, no tag, no bomb, no type, no owner.
std::vector<uint8_t> Hand_Record()
{
    // The fields follow one another without padding: the object part takes 83 bytes and
    // TestObject's own fields 12 more, 95 in all. Other tests rely on these offsets, so a change
    // of layout has to be carried over to them.
    std::vector<uint8_t> b;
    Append_LE32(b, 1);  // save key
    Append_LE32(b, 77);  // ID
    b.push_back(0x02);  // IsObject
    Append_LE32(b, 0);  // Reserved1
    Append_LE32(b, 0);  // Reserved2
    b.push_back(1);  // Dirty
    Append_LE32(b, 5);  // Reserved3
    Append_LE32(b, 6);  // Reserved4
    // Negative numbers are stored in two's complement: -3 is 0xFFFFFFFD, and the Y coordinate -256
    // further down is 0xFFFFFF00.
    Append_LE32(b, 0xFFFFFFFD);  // FallRate -3
    Append_LE32(b, 2);  // Next
    // A null pointer is written as key 0, while a real one is written as the key of the object it
    // points to.
    Append_LE32(b, 0);  // AttachedTag
    Append_LE32(b, 0);  // AttachedBomb
    Append_LE32(b, 9);  // CustomSound
    b.push_back(1);  // IsBombed
    Append_LE32(b, 180);  // Strength
    Append_LE32(b, 33);  // EstimatedStrength
    // IsDown, IsToDisplay, InLimbo, IsSelected, HasParachute, OnBridge,
    // IsFalling, HasAttachedAnim, IsFatalFall, IsActive, IsInLogic, IsVisible.
    for (const uint8_t flag : {1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1}) {
        b.push_back(flag);
    }
    Append_LE32(b, 2);  // Layer
    Append_LE32(b, 1000);  // Coord
    Append_LE32(b, 0xFFFFFF00);
    Append_LE32(b, 832);
    // The last 12 bytes belong to TestObject and not to ObjectClass; the test of cut records
    // subtracts them.
    Append_LE32(b, 0);  // TestObject: Type, Owner, Kind
    Append_LE32(b, 0);
    Append_LE32(b, RTTI_SMUDGE);
    return b;
}

// Sets just the fields whose values in Hand_Record differ from those of a new object. IsActive and
// IsVisible, for example, are 1 in the record and are left as the constructor made them, so a
// changed default shows up as a record mismatch.
void Set_Hand_Fields(ObjectClass& o)
{
    o.ID = 77;
    o.Dirty = true;
    o.Reserved3 = 5;
    o.Reserved4 = 6;
    o.FallRate = -3;
    o.CustomSound = 9;
    o.IsBombed = true;
    o.Strength = 180;
    o.EstimatedStrength = 33;
    o.IsDown = true;
    // Has to be cleared explicitly, since a new object starts in limbo.
    o.InLimbo = false;
    o.IsSelected = true;
    o.HasParachute = true;
    o.IsFalling = true;
    o.IsFatalFall = true;
    o.Layer = 2;
    o.Coord = Coordinate(1000, -256, 832);
}

std::vector<uint8_t> Saved(ObjectClass& object)
{
    MemoryStream* stream = MemoryStream::Create();
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions can be used only in functions
    // returning void.
    EXPECT_EQ(object.Save(stream, 0), S_OK);
    // The bytes are copied out before Release, after which the stream may no longer be touched.
    std::vector<uint8_t> bytes = stream->Bytes();
    stream->Release();
    return bytes;
}

HRESULT Load_From(ObjectClass& object, const std::vector<uint8_t>& bytes)
{
    MemoryStream* stream = MemoryStream::Create(bytes);
    // The result is kept so that the stream is released on failure as well as on success.
    const HRESULT result = object.Load(stream);
    stream->Release();
    return result;
}

TEST_F(ObjectTest, RecordSavesAndLoadsAsItsLayoutWithNextFixedUp)
{
    auto object = std::make_unique<TestObject>(nullptr, nullptr);
    auto next = std::make_unique<TestObject>(nullptr, nullptr);
    Set_Hand_Fields(*object);
    object->Next = next.get();
    // The record has no field for the trail. Setting one here shows that it does not alter the
    // saved bytes, and the loaded object must end up with none.
    object->Trail = SomeTrail;
    // Hand_Record expects key 1 for the first object and key 2 for its successor, so the numbering
    // has to start afresh just before the first save.
    SwizzleManager.Start_Save();
    EXPECT_EQ(Saved(*object), Hand_Record());
    // Saved in the same numbering session, so this record carries the very key 2 that the first
    // record stored for Next.
    const std::vector<uint8_t> next_record = Saved(*next);

    // The braces matter: with round brackets, TestObject loaded(NoInitClass()) would declare a
    // function.
    TestObject loaded{NoInitClass()};
    TestObject loaded_next{NoInitClass()};
    // The object that points is loaded before the one it points to. Its Next can be filled in only
    // once both keys are known, so it is checked after Reset and not before.
    ASSERT_EQ(Load_From(loaded, Hand_Record()), S_OK);
    ASSERT_EQ(Load_From(loaded_next, next_record), S_OK);
    EXPECT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(loaded.Next, &loaded_next);
    EXPECT_EQ(loaded.ID, 77);
    EXPECT_TRUE(loaded.IsObject);
    EXPECT_TRUE(loaded.Dirty);
    EXPECT_EQ(loaded.Reserved3, 5);
    EXPECT_EQ(loaded.Reserved4, 6);
    EXPECT_EQ(loaded.FallRate, -3);
    EXPECT_EQ(loaded.CustomSound, 9);
    EXPECT_TRUE(loaded.IsBombed);
    EXPECT_EQ(loaded.Strength, 180);
    EXPECT_EQ(loaded.EstimatedStrength, 33);
    EXPECT_TRUE(loaded.IsDown && loaded.IsSelected && loaded.HasParachute && loaded.IsFalling &&
                loaded.IsFatalFall && loaded.IsActive && loaded.IsVisible);
    EXPECT_FALSE(loaded.IsToDisplay || loaded.InLimbo || loaded.OnBridge || loaded.HasAttachedAnim || loaded.IsInLogic);
    EXPECT_EQ(loaded.Layer, 2);
    EXPECT_EQ(loaded.Coord, Coordinate(1000, -256, 832));
    EXPECT_EQ(loaded.Trail, nullptr);
    EXPECT_EQ(loaded.CustomSoundHandle.Tag, AudioHandle::MARKER);
    EXPECT_EQ(loaded.Kind, RTTI_SMUDGE);
}

TEST_F(ObjectTest, ACutRecordFailsAndLeavesTheObjectAndTheFixUpAsTheyWere)
{
    const std::vector<uint8_t> record = Hand_Record();
    // The object part ends before TestObject's own 12 bytes.
    for (size_t length = 0; length < record.size() - 12; ++length) {
        SCOPED_TRACE(length);
        // The starting values 5, 44 and (1, 2, 3) all differ from the record's 77, 180 and (1000,
        // -256, 832), so a field overwritten before the failure is noticed.
        auto object = Make(1, 2, 3);
        auto other = Make();
        object->ID = 5;
        object->Next = other.get();
        object->Strength = 44;
        // A cut record must leave no trace in the manager either. At length 34, for instance, the
        // key for Next is complete and the tag's is cut off; a request kept from that attempt
        // would later write into an object whose load had failed.
        const int32_t requests = SwizzleManager.Requests.Count();
        const int32_t registrations = SwizzleManager.Registrations.Count();

        EXPECT_TRUE(FAILED(Load_From(*object, std::vector<uint8_t>(record.begin(), record.begin() + length))));
        EXPECT_EQ(object->ID, 5);
        EXPECT_TRUE(object->IsObject);
        EXPECT_FALSE(object->Dirty);
        EXPECT_EQ(object->Next, other.get());
        EXPECT_EQ(object->Strength, 44);
        EXPECT_EQ(object->FallRate, 0);
        EXPECT_TRUE(object->InLimbo);
        EXPECT_EQ(object->Coord, Coordinate(1, 2, 3));
        EXPECT_EQ(SwizzleManager.Requests.Count(), requests);
        EXPECT_EQ(SwizzleManager.Registrations.Count(), registrations);
    }
}

TEST_F(ObjectTest, PointersOfAnotherKindFailTheFixUp)
{
    std::vector<uint8_t> record = Hand_Record();
    // Next, AttachedTag and AttachedBomb (at 30, 34 and 38) name keys 2, 3, 4.
    Write_LE32(record.data() + 34, 3);
    // In the hand-made record the tag and the bomb are null. Giving them keys 3 and 4 makes all
    // three pointers wait for the fix-up.
    Write_LE32(record.data() + 38, 4);
    auto thing = Make();
    Made<TagClass> tag;
    Made<BombClass> bomb;

    struct Case {
        const char* Name;
        // Announced under keys 2, 3 and 4.
        AbstractClass* Announced[3];
        // How many of the three pointers name an object of the wrong kind. Such a pointer must end
        // up null while the other two still resolve.
        int32_t WrongClass;
        // What Next, AttachedTag and AttachedBomb hold after the fix-up.
        AbstractClass* Held[3];
    };
    const Case cases[] = {
        {"every kind right", {thing.get(), &tag, &bomb}, 0, {thing.get(), &tag, &bomb}},
        {"a tag as the next object", {&tag, &tag, &bomb}, 1, {nullptr, &tag, &bomb}},
        {"an object as the tag", {thing.get(), thing.get(), &bomb}, 1, {thing.get(), nullptr, &bomb}},
        {"a tag as the bomb", {thing.get(), &tag, &tag}, 1, {thing.get(), &tag, nullptr}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestObject loaded{NoInitClass()};
        // The load leaves three open requests, for keys 2, 3 and 4. Announcing the objects under
        // those keys by hand takes the place of loading their records.
        ASSERT_EQ(Load_From(loaded, record), S_OK);
        for (int32_t i = 0; i < 3; ++i) {
            SwizzleManager.Here_I_Am(2 + i, c.Announced[i]);
        }
        const SwizzleFaults faults = SwizzleManager.Resolve();
        EXPECT_EQ(faults.WrongClass, c.WrongClass);
        // Every key was announced, so a wrong kind must be counted under WrongClass and not be
        // mistaken for an unknown key.
        EXPECT_EQ(faults.Unresolved, 0);
        // The pointers have different static types, so each is converted to the common base before
        // it is compared with the table.
        EXPECT_EQ(static_cast<AbstractClass*>(loaded.Next), c.Held[0]);
        EXPECT_EQ(static_cast<AbstractClass*>(loaded.AttachedTag), c.Held[1]);
        EXPECT_EQ(static_cast<AbstractClass*>(loaded.AttachedBomb), c.Held[2]);
    }
    // Keys nobody announced are faults as well.
    TestObject loaded{NoInitClass()};
    ASSERT_EQ(Load_From(loaded, record), S_OK);
    // Keys 2, 3 and 4 were announced in the loop above. That they now count as unknown also shows
    // that Resolve forgets the announcements it has handled.
    EXPECT_EQ(SwizzleManager.Resolve().Unresolved, 3);
}

// Heights the fall went through, one per frame, and the rates after each.
struct FallTrace {
    std::vector<int32_t> Heights;
    std::vector<int32_t> Rates;
};

// Runs AI until the object lands or the frames run out. Each entry is taken after AI, so the
// landing frame is included and the last height is the one on the ground. The frame count keeps a
// fall that never ends from hanging the test.
FallTrace Fall_Frames(ObjectClass& object, int32_t frames)
{
    FallTrace trace;
    for (int32_t i = 0; i < frames && object.IsFalling; ++i) {
        object.AI();
        trace.Heights.push_back(object.Get_Height());
        trace.Rates.push_back(object.FallRate);
    }
    return trace;
}

TEST_F(ObjectTest, AFallingObjectSpeedsUpToItsLimitAndLandsUnharmed)
{
    ASSERT_NE(Rules, nullptr);
    for (const bool parachute : {false, true}) {
        SCOPED_TRACE(parachute);
        // Fall rates are negative, so the limit is the smallest value the rate may reach.
        const int32_t limit = parachute ? Rules->ParachuteMaxFallRate : Rules->NoParachuteMaxFallRate;
        auto object = Make();
        ASSERT_TRUE(World.Place(*object, 4, 6));
        // High enough to reach the limit before landing.
        const int32_t start = -limit * (1 - limit);
        object->Set_Height(start);
        object->IsFalling = true;
        object->HasParachute = parachute;

        const FallTrace trace = Fall_Frames(*object, 100000);
        ASSERT_FALSE(object->IsFalling);
        // The first frame keeps the height; each later one falls by the rate
        // of the frame before, one lepton faster up to the limit.
        int32_t height = start;
        int32_t rate = 0;
        // Leaves out the last frame, in which the object lands; its height is checked separately
        // below. The height is advanced with the old rate before the rate changes, the order the
        // expected sequence depends on.
        for (size_t i = 0; i + 1 < trace.Heights.size(); ++i) {
            height += rate;
            rate = std::max(rate - 1, limit);
            ASSERT_EQ(trace.Heights[i], height) << i;
            ASSERT_EQ(trace.Rates[i], rate) << i;
        }
        EXPECT_EQ(trace.Heights.back(), 0);
        // The minimum equals the limit only if the fall both reached it and never went past it.
        EXPECT_EQ(*std::min_element(trace.Rates.begin(), trace.Rates.end()), limit);
        EXPECT_EQ(object->Strength, Tank->Strength);
        EXPECT_TRUE(object->IsDown);
        EXPECT_EQ(object->Layer, object->Get_Layer());
        // Takes the object off its cell before it is destroyed, and before the second round places
        // another one on the same cell.
        EXPECT_TRUE(object->Remove_From_Map());
    }
}

// A damaged save can hold any height and rate: the fall still ends on the
// ground rather than wrapping round to the sky.
TEST_F(ObjectTest, AFallFromADamagedSaveLandsInsteadOfWrapping)
{
    auto object = Make();
    ASSERT_TRUE(World.Place(*object, 4, 6));
    // Added in 32 bits, this height and the rate set next would give -4294967291, which wraps to
    // 5. The object would then seem to be above the ground and go on falling.
    object->Set_Z(std::numeric_limits<int32_t>::min() + 5);
    object->FallRate = std::numeric_limits<int32_t>::min();
    object->IsFalling = true;
    object->AI();
    EXPECT_FALSE(object->IsFalling);
    EXPECT_EQ(object->Get_Height(), 0);
    // The ground height plus this height cannot exceed the largest 32-bit value, so Z stops there.
    // The height read back is therefore smaller by the height of the ground.
    object->Set_Height(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(object->Get_Z(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(object->Get_Height(), std::numeric_limits<int32_t>::max() - TheMap.Get_Height_At(object->Coord));
    EXPECT_TRUE(object->Remove_From_Map());
}

// What the landing asks of damage.
class Faller : public TestObject {
public:
    using TestObject::TestObject;
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override
    {
        // Recorded before the base version runs, because damage is passed by reference and may be
        // changed by the call. Forwarding afterwards makes the object really lose its strength.
        Asked.push_back({damage, distance, warhead, source, forced, flag});
        return ObjectClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    }
    struct Ask {
        int32_t Damage, Distance;
        WarheadTypeClass* Warhead;
        TechnoClass* Source;
        bool Forced, Flag;
        // The defaulted comparison works member by member and is what lets a whole vector of calls
        // be compared at once.
        bool operator==(const Ask&) const = default;
    };
    std::vector<Ask> Asked;
};

TEST_F(ObjectTest, FallLandsAndDestroysWithTheC4Warhead)
{
    WarheadTypeClass* const ap = World.Type<WarheadTypeClass>("AP");
    ASSERT_NE(ap, nullptr);
    WarheadTypeClass* const saved = Rules->C4Warhead;
    // A warhead known to the test is put into the shared rules, so that the recorded call can be
    // matched by address. The old one is put back at the end.
    Rules->C4Warhead = ap;

    Faller object(Tank, Player);
    ASSERT_TRUE(World.Place(object, 4, 6));
    object.Set_Height(300);
    // Fall only starts the descent: the object is still marked as down and has a layer, and damage
    // comes when it reaches the ground.
    object.Fall();
    EXPECT_TRUE(object.IsFalling);
    EXPECT_TRUE(object.IsFatalFall);
    EXPECT_TRUE(object.IsDown);
    EXPECT_NE(object.Layer, -1);
    Fall_Frames(object, 1000);
    EXPECT_FALSE(object.IsFalling);
    // Exactly one call is expected, made at landing: the type's full strength as damage at
    // distance 0, with no source and both flags set. That is enough to bring the strength to 0.
    EXPECT_EQ(object.Asked, (std::vector<Faller::Ask>{{Tank->Strength, 0, ap, nullptr, true, true}}));
    EXPECT_EQ(object.Strength, 0);

    Rules->C4Warhead = saved;
    // The object lives on the stack, so it has to leave the map before the test body ends and
    // destroys it.
    object.Remove_From_Map();
}

TEST_F(ObjectTest, DistancesHoldFarApartAndSaturate)
{
    // 500 cells of 256 leptons are 128000, whose square, 16384000000, does not fit in 32 bits. The
    // distance itself does, so it must come out right while the squared distance stops at INT_MAX.
    constexpr int32_t far = 500 * 256;
    auto origin = Make(0, 0, 0);
    auto building = std::make_unique<TestObject>(World.Type<BuildingTypeClass>("POWER"), Player, RTTI_BUILDING);
    ASSERT_NE(building->Type, nullptr);
    struct Case {
        const char* Name;
        Coordinate At;
        ObjectClass* Other;
        int32_t Distance, Horizontal, Squared;
    };
    // Uses the game's own Fast_Sqrt and drops the fraction, so the expected values share its
    // rounding and can be compared exactly.
    const auto root = [](double square) { return static_cast<int32_t>(Fast_Sqrt(square)); };
    // The leading 1.0 turns the whole product into double arithmetic; far * far on its own would
    // overflow an int.
    const int32_t straight = root(1.0 * far * far);
    const int32_t diagonal = root(2.0 * far * far);
    const int32_t lifted = root(2.0 * far * far + 416.0 * 416.0);
    const Case cases[] = {
        {"500 cells east", Coordinate(far, 0, 0), nullptr, straight, straight, INT_MAX},
        {"500 cells both ways, raised", Coordinate(far, far, 416), nullptr, lifted, diagonal, INT_MAX},
        {"near", Coordinate(3, 4, 0), nullptr, root(25), root(25), 25},
        {"the whole range", Coordinate(INT_MIN, INT_MIN, INT_MIN), nullptr, INT_MAX, INT_MAX, INT_MAX},
        // A 2 x 2 foundation is reached 256 leptons early, never below 0.
        {"a building 500 cells east", Coordinate(far, 0, 0), building.get(), straight - 256, straight - 256, INT_MAX},
        {"a building next door", Coordinate(100, 0, 0), building.get(), 0, 0, 10000},
    };
    auto plain = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ObjectClass* const other = c.Other != nullptr ? c.Other : plain.get();
        if (c.At.X == INT_MIN) {
            // With the other object at INT_MIN, each axis differs by 4294967295, more than a
            // signed 32-bit subtraction can hold.
            origin->Coord = Coordinate(INT_MAX, INT_MAX, INT_MAX);
        } else {
            origin->Coord = Coordinate(0, 0, 0);
        }
        other->Coord = c.At;
        EXPECT_EQ(origin->Distance_To(other), c.Distance);
        EXPECT_EQ(origin->Horizontal_Distance_To(other), c.Horizontal);
        // The squared distance ignores the foundation: for the building 100 leptons away it is
        // 10000, although both plain distances are 0.
        EXPECT_EQ(origin->Distance_Squared_To(other), c.Squared);
        EXPECT_EQ(origin->Distance_Squared_To_Coord(c.At), c.Squared);
    }
    // A null object gives 0, the same result as an object at the same spot.
    EXPECT_EQ(origin->Distance_To(nullptr), 0);
    EXPECT_EQ(origin->Distance_Squared_To(nullptr), 0);
}

TEST_F(ObjectTest, DirectionToGrowsClockwiseFromNorth)
{
    // Starts well away from the origin so that all four targets keep positive coordinates.
    auto from = Make(25600, 25600, 0);
    auto to = Make();
    struct Case {
        int32_t Dx, Dy;
        int32_t Raw;
    };
    // North is toward smaller Y. The raw value covers a full circle in 65536 steps, so east lies
    // near 16384, south near 32768 and west near 49152; the expected numbers are one step off
    // those, and the check allows one more.
    for (const Case c : {Case{0, -1000, 0}, Case{1000, 0, 16383}, Case{0, 1000, 32767}, Case{-1000, 0, 49153}}) {
        to->Coord = Coordinate(25600 + c.Dx, 25600 + c.Dy, 0);
        EXPECT_NEAR(from->Direction_To(to.get()).Get_Raw(), c.Raw, 1) << c.Dx << "," << c.Dy;
    }
}

TEST_F(ObjectTest, ListHelpersOverEmptyTiedAndLargeLists)
{
    DynamicVectorClass<ObjectClass*> list;
    // An empty list gives a zero point, a null object and an empty rectangle, so the mean never
    // divides by a count of zero.
    EXPECT_EQ(ObjectClass::Centroid_Of(list), Coordinate(0, 0, 0));
    EXPECT_EQ(ObjectClass::Nearest_To(list, Coordinate(0, 0, 0)), nullptr);
    EXPECT_EQ(ObjectClass::Bounding_Rect_Of(list), TRect<int32_t>(0, 0, 0, 0));

    // Two at the same distance: the later entry.
    auto west = Make(-300, 0, 0);
    auto east = Make(300, 0, 0);
    auto far = Make(5000, 5000, 0);
    list.Add(west.get());
    list.Add(east.get());
    list.Add(far.get());
    // West and east are both 300 away. The later entry wins, so a search that replaced its
    // candidate only for a strictly smaller distance would fail here.
    EXPECT_EQ(ObjectClass::Nearest_To(list, Coordinate(0, 0, 0)), east.get());
    // Width and height are plain differences: 5000 - (-300) = 5300, with nothing added for the
    // last column.
    EXPECT_EQ(ObjectClass::Bounding_Rect_Of(list), TRect<int32_t>(-300, 0, 5300, 5000));

    // Sums beyond 32 bits; the mean truncates toward zero.
    west->Coord = Coordinate(INT_MAX, -1, INT_MIN);
    east->Coord = Coordinate(INT_MAX, -2, INT_MIN);
    far->Coord = Coordinate(INT_MAX, 0, INT_MIN);
    // The X values add up to 6442450941, about three times what 32 bits can hold, and still have
    // to divide back to INT_MAX. Y is -3 / 3 = -1.
    EXPECT_EQ(ObjectClass::Centroid_Of(list), Coordinate(INT_MAX, -1, INT_MIN));
    // Squares beyond 32 bits: the one 2^31 away is nearer than the one 2^32 away.
    far->Coord = Coordinate(INT_MIN, 0, 0);
    west->Coord = Coordinate(0, INT_MIN, 0);
    east->Coord = Coordinate(INT_MIN, INT_MIN, 0);
    // In 32 bits the X difference to east would wrap to -1 and make it look one lepton away.
    // Computed in full it is 4294967295, against 2147483647 for west.
    EXPECT_EQ(ObjectClass::Nearest_To(list, Coordinate(INT_MAX, INT_MIN, 0)), west.get());
}

TEST_F(ObjectTest, DetachAllKeepsThePlayersSelectionUnlessAllAndStopsTheFollow)
{
    RowsGuard rows;
    HouseClass* const other = World.House("Special");
    ASSERT_NE(other, nullptr);
    struct Case {
        const char* Name;
        HouseClass* Owner;
        bool All;
        bool StaysSelected;
    };
    const Case cases[] = {
        {"the player's, all", Player, true, false},
        {"the player's", Player, false, true},
        {"another house's", other, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Declared before holder, so holder is destroyed first and its Next never outlives the
        // object it names.
        auto object = std::make_unique<TestObject>(Tank, c.Owner);
        auto holder = Make();
        holder->Next = object.get();
        // The flag and the entry in CurrentObjects describe the same selection and are set
        // together here; the checks below expect them to change together too.
        object->IsSelected = true;
        CurrentObjects.Add(object.get());
        object->Trail = SomeTrail;
        GameMap.Set_Follow_Object(object.get());

        // The three cases differ in owner and flag alone. The selection survives only for the
        // player's own object without the flag, while the camera's follow and the trail end in
        // every case.
        object->Detach_All(c.All);
        EXPECT_EQ(object->IsSelected, c.StaysSelected);
        EXPECT_EQ(Listed(CurrentObjects, object.get()), c.StaysSelected);
        EXPECT_EQ(GameMap.Follow_Object(), nullptr);
        EXPECT_EQ(object->Trail, nullptr);
        EXPECT_EQ(TrailsReleased, std::vector<LineTrail*>{SomeTrail});
        // The holders let go only when the object leaves for good.
        EXPECT_EQ(holder->Next, c.All ? nullptr : object.get());
        // In the case that keeps the selection, CurrentObjects still holds the object. It has to
        // be taken out before the object is destroyed at the end of the round.
        object->Unselect();
        TrailsReleased.clear();
    }
}

// Marks recorded, never carried out.
class Marker : public TestObject {
public:
    using TestObject::TestObject;
    // Returns true without calling the base version, so the map is never touched. That lets a test
    // set IsDown by hand on an object that was never placed.
    bool Mark(MarkType kind) override
    {
        Marks.push_back(kind);
        return true;
    }
    std::vector<MarkType> Marks;
};

TEST_F(ObjectTest, SetZMarksAnObjectOnTheMapUpAndDownAround)
{
    Marker object(Tank, Player);
    // While the object is not down, a new height is just stored and no marking is asked for.
    object.Set_Z(40);
    EXPECT_TRUE(object.Marks.empty());
    object.IsDown = true;
    object.Set_Z(80);
    // The order is part of the check: the object is taken up first and put down again afterwards,
    // once each.
    EXPECT_EQ(object.Marks, (std::vector<MarkType>{MARK_UP, MARK_DOWN}));
    EXPECT_EQ(object.Coord.Z, 80);
}

}  // namespace
