/*
 * Checks the table of class objects, the saving and loading of persistent objects through a
 * stream, and the counting pointer ComPtr. The fixture registers two factories, one whose records
 * are persistent and one whose records are not. A creation runs from CoCreateInstance to the
 * factory, which makes a record and asks it for the wanted interface. Counters in the factories
 * and a count of live records show whether a refused call made anything or left anything behind.
 * Registrations outlast a single test, so TearDown revokes them through the cookies kept in the
 * fixture.
 */
#include "platform/com/class_objects.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "platform/com/class_factory.h"
#include "platform/com/com_ptr.h"
#include "platform/memory_stream_ref.h"

namespace {

constexpr CLSID RECORD_ID = Make_GUID("11223344-5566-7788-99AA-BBCCDDEEFF00");
constexpr CLSID PLAIN_ID = Make_GUID("0F0E0D0C-0B0A-0908-0706-050403020100");
constexpr CLSID NOWHERE_ID = Make_GUID("DEADBEEF-0000-0000-0000-000000000001");

// The Record constructor raises this and its destructor lowers it. SetUp clears it and TearDown
// expects zero, so a record leaked by a fixture test shows up there.
int LiveObjects = 0;

// A counted object that saves one 32-bit value; the plain kind is no
// persistent object at all.
class Record final : public IPersistStream {
public:
    // A new record has a count of zero and belongs to nobody. Its maker has to call AddRef before
    // anything can release it, as the factory does.
    explicit Record(bool persistent)
        : Persistent(persistent)
    {
        ++LiveObjects;
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        const bool persist = iid == IID_IPersist || iid == IID_IPersistStream;
        // A plain record answers for IID_IUnknown alone, although its C++ class derives from
        // IPersistStream. That is how one class serves as both kinds.
        if (iid != IID_IUnknown && !(Persistent && persist)) {
            return E_NOINTERFACE;
        }
        *object = static_cast<IPersistStream*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++Count; }
    uint32_t Release() override
    {
        // The count is copied first because the member is gone once the object has deleted itself.
        const uint32_t left = --Count;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    HRESULT GetClassID(CLSID* id) override
    {
        *id = RECORD_ID;
        return S_OK;
    }
    HRESULT IsDirty() override { return S_OK; }
    HRESULT Load(IStream* stream) override
    {
        uint8_t bytes[4];
        uint32_t done = 0;
        const HRESULT result = stream->Read(bytes, 4, &done);
        // A read can succeed and still bring fewer bytes, so the count is checked as well. With
        // two bytes left in the stream the result is E_FAIL, while an error from the stream itself
        // is passed on unchanged.
        if (FAILED(result) || done != 4) {
            return FAILED(result) ? result : E_FAIL;
        }
        Value = Read_LE32(bytes);
        return S_OK;
    }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        uint8_t bytes[4];
        Write_LE32(bytes, Value);
        // Keeps the flag so that a test can see whether the saver asked for the dirty state to be
        // cleared.
        Cleared = clear_dirty != 0;
        return stream->Write(bytes, 4, nullptr);
    }
    HRESULT GetSizeMax(uint64_t* size) override
    {
        *size = 4;
        return S_OK;
    }

    uint32_t Value = 0;
    bool Cleared = false;

private:
    // Being private, it leaves Release as the way to end a record: a record on the stack or a
    // delete from outside does not compile.
    ~Record() { --LiveObjects; }

    bool Persistent;
    uint32_t Count = 0;
};

// A static factory whose count and creations the tests read.
class RecordFactory final : public IClassFactory {
public:
    explicit RecordFactory(bool persistent)
        : Persistent(persistent)
    {
    }
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IClassFactory) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++Count; }
    // Reaching zero deletes nothing, because the factories are fixture members or locals. Their
    // count can therefore still be read after the last release.
    uint32_t Release() override { return --Count; }
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override
    {
        ++Made;
        Record* record = new Record(Persistent);
        // Holds the record while it is asked for the interface. On success the count goes 1, 2 and
        // back to 1, which is the caller's reference. On refusal it goes from 1 to 0 and the
        // record deletes itself, though Made has still gone up.
        record->AddRef();
        const HRESULT result = record->QueryInterface(iid, object);
        record->Release();
        return result;
    }
    HRESULT LockServer(int32_t) override { return S_OK; }

    bool Persistent;
    uint32_t Count = 0;
    int Made = 0;
};

// Not a class factory at all.
struct Stranger final : IUnknown {
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }
};

// Registers the record factories for the test and revokes them after.
class ClassObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LiveObjects = 0;
        ASSERT_EQ(CoRegisterClassObject(RECORD_ID, &Persistent, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                        &PersistentCookie),
                  S_OK);
        ASSERT_EQ(CoRegisterClassObject(PLAIN_ID, &Plain, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &PlainCookie),
                  S_OK);
    }
    void TearDown() override
    {
        // Revokes by the cookie in the field, so a test that registers the class again has to
        // store the new cookie there.
        CoRevokeClassObject(PersistentCookie);
        CoRevokeClassObject(PlainCookie);
        EXPECT_EQ(LiveObjects, 0);
    }

    // Builds the expected stream: 16 bytes of class id, then the value in four little-endian
    // bytes. The first three id fields are little-endian too and the last eight bytes keep their
    // order, so RECORD_ID begins 44 33 22 11 66 55 88 77.
    static std::vector<uint8_t> Saved(const CLSID& id, uint32_t value)
    {
        std::vector<uint8_t> bytes(20);
        Write_LE32(bytes.data(), id.Data1);
        Write_LE16(bytes.data() + 4, id.Data2);
        Write_LE16(bytes.data() + 6, id.Data3);
        std::copy(id.Data4, id.Data4 + 8, bytes.data() + 8);
        Write_LE32(bytes.data() + 16, value);
        return bytes;
    }

    // The table keeps pointers to these two, and they outlive their registrations because TearDown
    // runs before the members are destroyed.
    RecordFactory Persistent{true};
    RecordFactory Plain{false};
    uint32_t PersistentCookie = 0;
    uint32_t PlainCookie = 0;
};

TEST_F(ClassObjectsTest, TableHoldsOneReferencePerClassUntilRevoked)
{
    EXPECT_NE(PersistentCookie, 0u);
    EXPECT_NE(PersistentCookie, PlainCookie);
    EXPECT_EQ(Persistent.Count, 1u);

    RecordFactory other(true);
    // Any non-zero start would do: the zero expected below then proves that the refused call wrote
    // to it.
    uint32_t cookie = 77;
    EXPECT_EQ(CoRegisterClassObject(RECORD_ID, &other, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              CO_E_OBJISREG);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(other.Count, 0u);
    EXPECT_EQ(CoRegisterClassObject(NOWHERE_ID, nullptr, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
              E_INVALIDARG);
    EXPECT_EQ(CoRegisterClassObject(NOWHERE_ID, &other, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, nullptr),
              E_INVALIDARG);

    // The context is not looked at: the save game asks for 7.
    ComPtr<IUnknown> made;
    ASSERT_EQ(CoCreateInstance(RECORD_ID, nullptr, 7, IID_IUnknown, made.Put_Void()), S_OK);
    EXPECT_EQ(Persistent.Made, 1);
    // Back to the table's single reference, so whatever the creation took on the factory was given
    // back.
    EXPECT_EQ(Persistent.Count, 1u);
    made.Reset();

    EXPECT_EQ(CoRevokeClassObject(PersistentCookie), S_OK);
    EXPECT_EQ(Persistent.Count, 0u);
    EXPECT_EQ(CoRevokeClassObject(PersistentCookie), CO_E_OBJNOTREG);
    void* out = &other;
    EXPECT_EQ(CoCreateInstance(RECORD_ID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CoCreateInstance(RECORD_ID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, nullptr), E_POINTER);

    // Registered again, it gets a cookie never given before.
    uint32_t again = 0;
    ASSERT_EQ(CoRegisterClassObject(RECORD_ID, &Persistent, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &again), S_OK);
    EXPECT_NE(again, PersistentCookie);
    EXPECT_NE(again, PlainCookie);
    // The old cookie no longer names a registration. Without this line TearDown could not revoke
    // the new one, and the table would keep a pointer to a destroyed factory.
    PersistentCookie = again;
}

TEST_F(ClassObjectsTest, ClassObjectMustBeAFactory)
{
    Stranger stranger;
    uint32_t cookie = 0;
    // Registration takes any IUnknown. That the object is no factory comes out at creation, as
    // E_NOINTERFACE.
    ASSERT_EQ(CoRegisterClassObject(NOWHERE_ID, &stranger, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    void* out = nullptr;
    EXPECT_EQ(CoCreateInstance(NOWHERE_ID, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
    EXPECT_EQ(OleRun(&stranger), S_OK);
}

TEST_F(ClassObjectsTest, SavedObjectLoadsBackThroughItsClassID)
{
    ComPtr<IPersistStream> record;
    ASSERT_EQ(CoCreateInstance(RECORD_ID, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream, record.Put_Void()),
              S_OK);
    // The cast holds because the factory behind RECORD_ID makes nothing but Record objects.
    static_cast<Record*>(record.Get())->Value = 0xA1B2C3D4u;
    StreamRef stream;
    ASSERT_EQ(OleSaveToStream(record.Get(), stream), S_OK);
    EXPECT_TRUE(static_cast<Record*>(record.Get())->Cleared);
    EXPECT_EQ(stream->Bytes(), Saved(RECORD_ID, 0xA1B2C3D4u));

    // After the save the position is at the end of the 20 bytes, so the load has to start from the
    // beginning again.
    ASSERT_EQ(stream->Seek(0, STREAM_SEEK_SET, nullptr), S_OK);
    ComPtr<IPersistStream> loaded;
    const CLSID allowed[] = {PLAIN_ID, RECORD_ID};
    ASSERT_EQ(OleLoadFromStream(stream, IID_IPersistStream, loaded.Put_Void(), allowed), S_OK);
    EXPECT_NE(loaded.Get(), record.Get());
    EXPECT_EQ(static_cast<Record*>(loaded.Get())->Value, 0xA1B2C3D4u);
    EXPECT_EQ(OleSaveToStream(nullptr, stream), E_POINTER);
    EXPECT_EQ(OleSaveToStream(record.Get(), nullptr), E_POINTER);
}

// A refused load leaves a null out pointer and no object behind; an id
// outside the allow-list or unknown makes nothing at all.
TEST_F(ClassObjectsTest, LoadRefusals)
{
    const CLSID records_only[] = {RECORD_ID};
    const CLSID everything[] = {RECORD_ID, PLAIN_ID, NOWHERE_ID};
    std::vector<uint8_t> short_id = Saved(RECORD_ID, 1);
    // One byte short of a whole class id.
    short_id.resize(15);
    std::vector<uint8_t> short_record = Saved(RECORD_ID, 1);
    // The id is whole, but just two of the value's four bytes are left, so the record is made
    // first and then fails to load.
    short_record.resize(18);
    const struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        // A view into the arrays above, which have to live as long as the cases do.
        std::span<const CLSID> Allowed;
        HRESULT Result;
        // How many creations the case may cause: 0 where the load is refused before a factory is
        // reached, 1 where the record exists and is then given up.
        int Made;
    } cases[] = {
        {"outside the allow-list", Saved(PLAIN_ID, 1), records_only, E_ACCESSDENIED, 0},
        {"empty allow-list", Saved(RECORD_ID, 1), {}, E_ACCESSDENIED, 0},
        {"allowed but unknown", Saved(NOWHERE_ID, 1), everything, REGDB_E_CLASSNOTREG, 0},
        {"id cut short", short_id, everything, STG_E_READFAULT, 0},
        {"record cut short", short_record, everything, E_FAIL, 1},
        {"no persistent object", Saved(PLAIN_ID, 1), everything, E_NOINTERFACE, 1},
    };
    for (const Case& c : cases) {
        // The factories' counts run on from case to case, so each case is judged by the
        // difference.
        const int made_before = Persistent.Made + Plain.Made;
        StreamRef stream(c.Bytes);
        void* out = &stream;
        EXPECT_EQ(OleLoadFromStream(stream, IID_IUnknown, &out, c.Allowed), c.Result) << c.Name;
        EXPECT_EQ(out, nullptr) << c.Name;
        EXPECT_EQ(Persistent.Made + Plain.Made - made_before, c.Made) << c.Name;
        EXPECT_EQ(LiveObjects, 0) << c.Name;
    }

    StreamRef failing(Saved(RECORD_ID, 1));
    // One less than STG_E_READFAULT, the code a short id gives, so the check below shows that the
    // stream's own error comes through and is not replaced.
    failing->Fail_Reads_At(0, STG_E_READFAULT - 1);
    void* out = nullptr;
    EXPECT_EQ(OleLoadFromStream(failing, IID_IUnknown, &out, everything), STG_E_READFAULT - 1);
    EXPECT_EQ(OleLoadFromStream(nullptr, IID_IUnknown, &out, everything), E_POINTER);
    EXPECT_EQ(OleLoadFromStream(failing, IID_IUnknown, nullptr, everything), E_POINTER);
}

// It does not delete itself, so the count can be checked after the last holder is gone.
struct Counted final : IUnknown {
    HRESULT QueryInterface(const IID&, void**) override { return E_NOINTERFACE; }
    uint32_t AddRef() override { return ++Count; }
    uint32_t Release() override { return --Count; }
    uint32_t Count = 0;
};

TEST(ComPtr, HoldsExactlyOneReferencePerHolder)
{
    Counted object;
    {
        ComPtr<Counted> first(&object);
        EXPECT_EQ(object.Count, 1u);
        ComPtr<Counted> copy = first;
        EXPECT_EQ(object.Count, 2u);
        ComPtr<Counted> moved = std::move(copy);
        // Moving hands the reference over: the source ends up empty and the count stays at 2.
        EXPECT_FALSE(copy);
        EXPECT_EQ(object.Count, 2u);
        // The assignment takes a reference and gives back the one held before. Both are on the
        // same object, so the count is 2 again.
        moved = first;
        EXPECT_EQ(object.Count, 2u);
        moved.Reset();
        EXPECT_EQ(object.Count, 1u);

        // Detach gives the pointer away without a release and Attach takes it without an AddRef,
        // so the count stays at 1 throughout.
        Counted* handed = first.Detach();
        EXPECT_EQ(handed, &object);
        EXPECT_EQ(object.Count, 1u);
        first.Attach(handed);
        EXPECT_EQ(object.Count, 1u);

        // An out parameter's old reference is given back first.
        Counted** slot = first.Put();
        EXPECT_EQ(object.Count, 0u);
        EXPECT_EQ(*slot, nullptr);
        // Plays the part of a function that fills an out parameter and adds the reference for its
        // caller. Without it the holder's release at the end of the scope would take the count
        // below zero.
        object.AddRef();
        *slot = &object;
        EXPECT_EQ(first.Get(), &object);
    }
    EXPECT_EQ(object.Count, 0u);
}

}  // namespace
