/*
 * Tests the abstract base object through a small concrete class: its default answers, the
 * interfaces it hands out, its saved record and its IDs. Save writes the object's key and then its
 * fields, with pointers turned into keys. Load reads the key, announces the object to
 * SwizzleManager under it and files a request for each pointer field. Those pointers stay null
 * until Reset matches requests with announcements, so the objects a record refers to have to be
 * announced first. The record tests share one byte image, whose offsets also place the simulated
 * stream failures.
 */
#include "objects/core/abstract.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/core/core_objects.h"

namespace {

using Bytes = std::vector<uint8_t>;
using AbstractTest = CoreTest;

TEST_F(AbstractTest, BaseSlotsAnswerTheirDefaults)
{
    TestAbstract object;
    EXPECT_EQ(object.ID, -1);
    // The OR of the three flags is 0 only if each of them is 0.
    EXPECT_EQ(object.IsTechno | object.IsObject | object.IsFoot, 0);
    EXPECT_EQ(object.Reserved1, nullptr);
    EXPECT_EQ(object.Reserved2, 0);
    // S_FALSE means no unsaved change and S_OK means dirty. Both are success codes, so SUCCEEDED
    // could not tell them apart.
    EXPECT_EQ(object.IsDirty(), S_FALSE);
    EXPECT_EQ(object.Owner_House_Index(), -1);
    EXPECT_EQ(object.Owner_House(), nullptr);
    EXPECT_EQ(object.Get_Heap_ID(), 0);
    EXPECT_TRUE(object.Is_Inactive());
    EXPECT_FALSE(object.On_Ground());
    EXPECT_FALSE(object.In_Air());
    EXPECT_FALSE(object.Receive_Notice(1, 2));
    EXPECT_EQ(object.Center_Coord(), Coordinate());
    EXPECT_EQ(object.Target_Coord(true), Coordinate());
    EXPECT_EQ(object.Render_Coord(), Coordinate());
}

TEST_F(AbstractTest, QueryInterfaceAnswersFourInterfaces)
{
    TestAbstract object;
    object.ID = 77;
    void* const primary = static_cast<IPersistStream*>(&object);
    void* const kind_info = static_cast<IRTTITypeInfo*>(&object);
    // The two bases have to sit at different addresses, or the table below could not show which
    // one a query returned.
    ASSERT_NE(kind_info, primary);
    const IID other = Make_GUID("0BADF00D-0000-0000-0000-000000000000");
    const struct {
        const IID& iid;
        void* expected;
    } cases[] = {
        {IID_IUnknown, primary},
        {IID_IPersistStream, primary},
        {IID_IPersist, primary},
        {IID_IRTTITypeInfo, kind_info},
        {IID_IStream, nullptr},
        {IID_ISwizzle, nullptr},
        {other, nullptr},
    };
    for (const auto& c : cases) {
        // The non-null start value shows that a refused query writes null to the output instead of
        // leaving it alone.
        void* answer = &answer;
        EXPECT_EQ(object.QueryInterface(c.iid, &answer), c.expected != nullptr ? S_OK : E_NOINTERFACE);
        EXPECT_EQ(answer, c.expected);
        // The notice interfaces are never handed out.
        EXPECT_NE(answer, static_cast<void*>(static_cast<INoticeSink*>(&object)));
        EXPECT_NE(answer, static_cast<void*>(static_cast<INoticeSource*>(&object)));
    }
    EXPECT_EQ(object.QueryInterface(IID_IUnknown, nullptr), E_POINTER);

    auto* info = static_cast<IRTTITypeInfo*>(kind_info);
    EXPECT_EQ(info->Fetch_ID(), 77);
    EXPECT_EQ(info->What_Kind(), RTTI_BULLET);
    void* back = nullptr;
    // COM identity: asking for IUnknown through any interface of an object has to give the same
    // pointer, here the IPersistStream one.
    ASSERT_EQ(info->QueryInterface(IID_IUnknown, &back), S_OK);
    EXPECT_EQ(back, primary);

    // Ten releases without a matching AddRef still answer 1, so the calls do not count down to a
    // deletion, which would be fatal for an object on the stack.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(info->Release(), 1u);
        EXPECT_EQ(object.Release(), 1u);
    }
    EXPECT_EQ(object.AddRef(), 1u);
}

TEST_F(AbstractTest, SizeMaxIsTheObjectAndItsKey)
{
    TestAbstract object(RTTI_BULLET, 148);
    // All bits start set, so a GetSizeMax that wrote only the low 32 bits would leave the high
    // half at 0xFFFFFFFF. The expected size is 148 plus the four-byte key, 152.
    uint64_t size = 0xFFFFFFFFFFFFFFFFull;
    ASSERT_EQ(object.GetSizeMax(&size), S_OK);
    EXPECT_EQ(size, 152u);  // high half 0
    EXPECT_EQ(object.GetSizeMax(nullptr), E_POINTER);
}

// An object whose record points at another object and at itself.
struct SavedPair : AbstractTest {
    SavedPair()
    {
        object.ID = 0x12345678;
        object.IsTechno = 1;
        object.IsFoot = 1;
        object.Reserved1 = &partner;
        object.Reserved2 = static_cast<int32_t>(0xCAFEF00Du);
        object.Dirty = true;
        object.Partner = &object;
        object.Value = -2;
    }

    TestAbstract partner;
    TestAbstract object;
};

// Numbers are little-endian. Offsets: key 0, ID 4, flags 8, Reserved1 9, Reserved2 13, Dirty 17,
// Partner 18, Value 22, for 24 bytes in all. Flags 0x05 has bits 0 and 2 set.
const Bytes Golden = {
    0x01, 0x00, 0x00, 0x00,  // the object's key: the first asked for
    0x78, 0x56, 0x34, 0x12,  // ID
    0x05,                    // IsTechno, IsFoot
    0x02, 0x00, 0x00, 0x00,  // Reserved1: the partner's key
    0x0D, 0xF0, 0xFE, 0xCA,  // Reserved2
    0x01,                    // Dirty
    0x01, 0x00, 0x00, 0x00,  // Partner: the object itself
    0xFE, 0xFF,              // Value
};

TEST_F(SavedPair, RecordIsTheKeyThenTheFieldsAndLoadsBack)
{
    StreamRef stream;
    ASSERT_EQ(object.Save(stream, false), S_OK);
    EXPECT_EQ(stream->Bytes(), Golden);
    EXPECT_EQ(object.IsDirty(), S_OK);
    ASSERT_EQ(object.Save(stream, true), S_OK);
    EXPECT_EQ(object.IsDirty(), S_FALSE);
    // The second record still holds Dirty as 1, so Save clears the flag only after writing it.
    EXPECT_EQ(Bytes(stream->Bytes().begin() + Golden.size(), stream->Bytes().end()), Golden);  // same keys

    TestAbstract loaded;
    // Reserved2 has to keep 99, because Load does not take the record's 0xCAFEF00D. Partner starts
    // non-null so that the null checked later must come from Load.
    loaded.Reserved2 = 99;
    loaded.Partner = &partner;
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.ID, 0x12345678);
    // The kind flags stay the class's: the record's claim of a techno and
    // foot does not make this plain object one.
    EXPECT_EQ(loaded.IsTechno, 0);
    EXPECT_EQ(loaded.IsObject, 0);
    EXPECT_EQ(loaded.IsFoot, 0);
    EXPECT_EQ(loaded.Reserved2, 99);
    EXPECT_TRUE(loaded.Dirty);
    EXPECT_EQ(loaded.Value, -2);

    // Announced under its key; both pointer fields wait null for resolution.
    ASSERT_EQ(SwizzleManager.Registrations.Count(), 1);
    EXPECT_EQ(SwizzleManager.Registrations[0].Key, 1);
    EXPECT_EQ(SwizzleManager.Registrations[0].Pointer, static_cast<AbstractClass*>(&loaded));
    // A request keeps the address of the field itself, so loaded must stay in place until Reset
    // has written there.
    ASSERT_EQ(SwizzleManager.Requests.Count(), 2);
    EXPECT_EQ(SwizzleManager.Requests[0].Key, 2);
    EXPECT_EQ(SwizzleManager.Requests[0].Pointer, &loaded.Reserved1);
    EXPECT_EQ(SwizzleManager.Requests[1].Key, 1);
    EXPECT_EQ(SwizzleManager.Requests[1].Pointer, &loaded.Partner);
    EXPECT_EQ(loaded.Reserved1, nullptr);
    EXPECT_EQ(loaded.Partner, nullptr);

    // The load announced key 1 itself. Key 2 belongs to the partner, which was not loaded, so it
    // is announced by hand.
    SwizzleManager.Here_I_Am(2, static_cast<AbstractClass*>(&partner));
    ASSERT_EQ(SwizzleManager.Reset(), S_OK);
    EXPECT_EQ(loaded.Reserved1, &partner);
    // The self-reference follows key 1 to the loaded copy, not to the object that was saved.
    EXPECT_EQ(loaded.Partner, &loaded);
}

TEST_F(SavedPair, FailedOrShortReadsFailTheLoad)
{
    const struct {
        uint64_t at;
        bool short_read;  // else the read fails with STG_E_READFAULT
        bool announced;
    } cases[] = {
        {0, false, false}, {2, true, false},   // the key
        {4, false, true},  {10, true, true},   // ID, Reserved1
        {17, false, true}, {17, true, true},   // Dirty
        {22, true, true},                      // the object's own field
    };
    for (const auto& c : cases) {
        // Announced cases follow one another and each expects exactly one registration, so none
        // may be left over from the load before.
        Clean();
        StreamRef stream(Golden);
        if (c.short_read) {
            stream->Short_Reads_At(c.at);
        } else {
            stream->Fail_Reads_At(c.at, STG_E_READFAULT);
        }
        TestAbstract loaded;
        // A stream error is passed on unchanged, while a read that succeeds with too few bytes
        // becomes E_FAIL.
        EXPECT_EQ(loaded.Load(stream), c.short_read ? E_FAIL : STG_E_READFAULT) << c.at;
        EXPECT_EQ(SwizzleManager.Registrations.Count(), c.announced ? 1 : 0) << c.at;
        if (!c.announced) {
            EXPECT_EQ(loaded.ID, -1);  // untouched
        }
    }
    EXPECT_EQ(object.Load(nullptr), E_POINTER);
}

TEST_F(SavedPair, FailedWriteLeavesDirty)
{
    // The writes fail at the key, at Reserved1 and at the Dirty byte. The same object serves all
    // three passes, so each failure has to leave it dirty for the next.
    for (uint64_t at : {0u, 9u, 17u}) {
        StreamRef stream;
        stream->Fail_Writes_At(at, STG_E_MEDIUMFULL);
        EXPECT_EQ(object.Save(stream, true), STG_E_MEDIUMFULL) << at;
        EXPECT_EQ(object.IsDirty(), S_OK) << at;
    }
    EXPECT_EQ(object.Save(nullptr, true), E_POINTER);
    EXPECT_EQ(object.IsDirty(), S_OK);
}

TEST_F(AbstractTest, CreateIDTakesTheScenarioSequenceAndLoadingTakesNone)
{
    TestAbstract object;
    // Without a scenario there is no sequence to draw from, and the ID becomes 0 rather than
    // staying -1.
    EXPECT_EQ(object.Create_ID(), 0);
    EXPECT_EQ(object.ID, 0);

    ScenarioClass scenario;
    Scen = &scenario;
    EXPECT_EQ(object.Create_ID(), 1000001);
    IRTTITypeInfo* info = &object;
    // The call through the interface reaches the same object and draws the next number of the same
    // sequence.
    EXPECT_EQ(info->Create_ID(), 1000002);
    EXPECT_EQ(object.ID, 1000002);

    StreamRef stream;
    ASSERT_EQ(object.Save(stream, false), S_OK);
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    // The braces matter: with parentheses this line would declare a function.
    TestAbstract loaded{NoInitClass()};
    ASSERT_EQ(loaded.Load(stream), S_OK);
    EXPECT_EQ(loaded.ID, 1000002);
    // UniqueID holds the last number given out. It is still 1000002, so neither constructing nor
    // loading the second object drew one.
    EXPECT_EQ(scenario.UniqueID, 1000002);
}

}  // namespace
