/*
 * Answers identity and interface queries for the shared root of saved objects and supplies the
 * plain defaults that derived classes override. Save_Common and Load_Common handle the head of
 * each record. They must keep the same field order, because values are read back by position
 * alone. Load_Common also announces the object under its saved key, so that pointers to it can be
 * resolved.
 */
#include "objects/core/abstract.h"

#include "foundation/crc.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "scenario/scenario.h"

namespace {

// The three kind flags share one byte of the record.
constexpr uint8_t TECHNO_BIT = 0x01;
constexpr uint8_t OBJECT_BIT = 0x02;
constexpr uint8_t FOOT_BIT = 0x04;

}  // namespace

AbstractClass::AbstractClass()
    : ID(-1)
    , IsTechno(0)
    , IsObject(0)
    , IsFoot(0)
    , Reserved1(nullptr)
    , Reserved2(0)
    , Dirty(false)
{
}

AbstractClass::~AbstractClass() = default;

HRESULT AbstractClass::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // IUnknown is reached through two bases, so one of them has to be picked. Handing out the
    // IPersistStream side each time keeps the IUnknown pointer of an object the same for every
    // query.
    if (iid == IID_IUnknown || iid == IID_IPersistStream || iid == IID_IPersist) {
        *object = static_cast<IPersistStream*>(this);
    } else if (iid == IID_IRTTITypeInfo) {
        *object = static_cast<IRTTITypeInfo*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t AbstractClass::AddRef()
{
    return 1;
}

uint32_t AbstractClass::Release()
{
    return 1;
}

HRESULT AbstractClass::IsDirty()
{
    return Dirty ? S_OK : S_FALSE;
}

HRESULT AbstractClass::GetSizeMax(uint64_t* size)
{
    if (size == nullptr) {
        return E_POINTER;
    }
    // The record is the object plus its 4-byte key.
    *size = static_cast<uint32_t>(Size_Of() + 4);
    return S_OK;
}

RTTIType AbstractClass::What_Kind()
{
    return Get_RTTI();
}

int32_t AbstractClass::Fetch_ID()
{
    return ID;
}

int32_t AbstractClass::Create_ID()
{
    // Without a scenario the ID becomes 0, not the -1 set by the constructor.
    ID = Scen != nullptr ? Scen->Get_Unique_ID() : 0;
    return ID;
}

bool AbstractClass::Receive_Notice(int32_t, int32_t)
{
    return false;
}

void AbstractClass::Post_Notice(int32_t) {}

void AbstractClass::Init() {}

void AbstractClass::Detach(AbstractClass*, bool) {}

void AbstractClass::Compute_CRC(CRCAccumulator& crc) const
{
    crc.Add_Long(ID);
    crc.Add_Bool(Dirty);
}

int32_t AbstractClass::Owner_House_Index() const
{
    return -1;
}

HouseClass* AbstractClass::Owner_House() const
{
    return nullptr;
}

int32_t AbstractClass::Get_Heap_ID() const
{
    return 0;
}

bool AbstractClass::Is_Inactive() const
{
    return true;
}

Coordinate AbstractClass::Center_Coord() const
{
    return Coordinate(0, 0, 0);
}

Coordinate AbstractClass::Target_Coord(bool) const
{
    // Goes through the virtual call, so a class that overrides only Center_Coord moves this point
    // as well.
    return Center_Coord();
}

bool AbstractClass::On_Ground() const
{
    return false;
}

bool AbstractClass::In_Air() const
{
    return false;
}

Coordinate AbstractClass::Render_Coord() const
{
    return Center_Coord();
}

void AbstractClass::AI() {}

HRESULT AbstractClass::Save_Common(SaveStream& stream, bool clear_dirty)
{
    // Packs the bit-fields into one byte: IsTechno and IsObject set with IsFoot clear gives 0x01 |
    // 0x02 = 0x03.
    const uint8_t flags = static_cast<uint8_t>((IsTechno ? TECHNO_BIT : 0) | (IsObject ? OBJECT_BIT : 0) |
                                               (IsFoot ? FOOT_BIT : 0));
    stream.Write_Pointer(this);
    stream.Write(ID);
    stream.Write(flags);
    stream.Write_Pointer(Reserved1);
    stream.Write(Reserved2);
    stream.Write(Dirty);
    const HRESULT result = stream.Result();
    if (SUCCEEDED(result) && clear_dirty) {
        // Cleared after the write, so the record holds the value Dirty had before the save.
        Dirty = false;
    }
    return result;
}

HRESULT AbstractClass::Load_Common(LoadStream& stream)
{
    int32_t key = 0;
    const HRESULT result = stream.Read(key);
    if (FAILED(result)) {
        return result;
    }
    // Registers before the other fields are read. A failure further down returns with the
    // registration made, which is why CaptureManagerClass::Load takes its FixupMark before calling
    // here.
    SwizzleManager.Here_I_Am(key, this);

    uint8_t flags = 0;
    int32_t reserved2 = 0;  // Reserved2 keeps what it held before the load
    stream.Read(ID);
    stream.Read(flags);
    stream.Read_Pointer(Reserved1);
    // Read into a local only to move the stream past the field; skipping it would shift Dirty and
    // all that follows.
    stream.Read(reserved2);
    stream.Read(Dirty);
    if (FAILED(stream.Result())) {
        return stream.Result();
    }
    // The kind flags are the class's own, set by its construction: a damaged
    // record must not have the object taken for a kind it is not.
    (void)flags;
    return S_OK;
}
