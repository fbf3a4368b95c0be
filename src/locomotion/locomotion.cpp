/*
 * Supplies what locomotors share: an allow-list of class IDs, COM identity and counting, default
 * matrices and positions taken from the attached unit, and saving and loading. Creation and
 * loading both go by the allow-list. A load runs in two stages: Read_Image parses a record into an
 * Image without touching the object's state, then Take_Image applies it and passes the saved keys
 * to SwizzleManager. PiggybackLocomotionClass adds one carried locomotor, written after the
 * carrier's own record. Owner and LinkedTo are plain pointers, set by attaching or loading, and
 * the defaults here cope with null.
 */
#include "locomotion/locomotion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "display/tactical.h"
#include "foundation/com_error.h"
#include "foundation/float_to_long.h"
#include "graphics/voxel/slope_matrices.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/drop_pod_locomotion.h"
#include "locomotion/fly_locomotion.h"
#include "locomotion/hover_locomotion.h"
#include "locomotion/jumpjet_locomotion.h"
#include "locomotion/mech_locomotion.h"
#include "locomotion/rocket_locomotion.h"
#include "locomotion/ship_locomotion.h"
#include "locomotion/teleport_locomotion.h"
#include "locomotion/tunnel_locomotion.h"
#include "locomotion/walk_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/com/class_objects.h"
#include "platform/com/memory_stream.h"
#include "rules/rules.h"

// Seeds the list behind Locomotor_Class_IDs. CreateInstance refuses a class absent from here
// unless Allow_Test_Locomotor_Class has added it.
const CLSID LocomotorClassIDs[11] = {
    DriveLocomotionClass::ClassID,    HoverLocomotionClass::ClassID,    TunnelLocomotionClass::ClassID,
    WalkLocomotionClass::ClassID,     DropPodLocomotionClass::ClassID,  FlyLocomotionClass::ClassID,
    TeleportLocomotionClass::ClassID, MechLocomotionClass::ClassID,     ShipLocomotionClass::ClassID,
    JumpjetLocomotionClass::ClassID,  RocketLocomotionClass::ClassID,
};

namespace {

// The eleven, then the test classes; stays the eleven in the game.
std::vector<CLSID>& Slot_Class_IDs()
{
    static std::vector<CLSID> ids(std::begin(LocomotorClassIDs), std::end(LocomotorClassIDs));
    return ids;
}

// Contexts that ask for a server outside the process; everything is made in
// process all the same.
constexpr uint32_t OUT_OF_PROCESS_CONTEXT = CLSCTX_LOCAL_SERVER | 0x10u;

// One step of rotation: a 32nd of a turn.
constexpr double FACING_STEP_RADIANS = -0.19634954084936207;

// The body facing of `object` to the nearest 32nd of a turn; north for a
// locomotor not attached yet.
int32_t Facing32(const FootClass* object)
{
    const uint16_t raw = object != nullptr ? object->BodyFacing.Current().Get_Raw() : 0;
    // Keeps the top six bits, a 64th of a turn, then adds one and halves to round to the nearest
    // 32nd. The mask wraps the last half step back to north: 0xFC00 gives 63, then 32, then 0,
    // while 0x4000 gives 16, then 8.
    return (((raw >> 10) + 1) >> 1) & 31;
}

void Turn_To_Facing(Matrix3D& matrix, int32_t facing)
{
    // Facing 8 leaves the matrix unrotated. Facing 0 is -8 steps of a negative angle, so a
    // positive quarter turn of about 1.571 radians.
    matrix.Rotate_Z(static_cast<float>((facing - 8) * FACING_STEP_RADIANS));
}

// Keys grow by shifting in their bits; -1 turns caching off and stays.
void Widen_Key(int32_t* key, int32_t shift, int32_t bits)
{
    // The bits are not masked, so a value must fit in its shift or it spills into the earlier
    // ones. From a key of 0, slope 3 shifted in by 6 gives 3, then facing 8 shifted in by 5 gives
    // 3 * 32 + 8 = 104.
    if (key != nullptr && *key != -1) {
        *key = static_cast<int32_t>((static_cast<uint32_t>(*key) << shift) | static_cast<uint32_t>(bits));
    }
}

// Depth of carried records being loaded: a carrier inside another carries
// nothing.
thread_local int32_t CarriedLoadDepth = 0;

// A flag byte of a record: 0 or 1, anything else fails the read.
bool Read_Flag(LoadStream& in, bool& flag)
{
    uint8_t byte = 0;
    if (FAILED(in.Read(byte))) {
        return false;
    }
    // The read itself worked, so the stream's result shows no failure here; callers report this
    // case as E_FAIL. The flag keeps its old value.
    if (byte > 1) {
        return false;
    }
    flag = byte != 0;
    return true;
}

// Gives null for an object that is not a FootClass. Take_Image passes it along with the two
// pointer slots, which are handed over as untyped void**, so the address has to be that of the
// FootClass.
void* As_Foot(AbstractClass* object)
{
    return dynamic_cast<FootClass*>(object);
}

}  // namespace

std::span<const CLSID> Locomotor_Class_IDs()
{
    return Slot_Class_IDs();
}

bool Is_Locomotor_Class_ID(const CLSID& class_id)
{
    const std::span<const CLSID> ids = Locomotor_Class_IDs();
    return std::find(ids.begin(), ids.end(), class_id) != ids.end();
}

void Allow_Test_Locomotor_Class(const CLSID& class_id)
{
    if (!Is_Locomotor_Class_ID(class_id)) {
        // Growing the vector can move its storage, so a span obtained earlier from
        // Locomotor_Class_IDs must not be used after this call.
        Slot_Class_IDs().push_back(class_id);
    }
}

HRESULT Load_Locomotor(IStream* stream, ComPtr<ILocomotion>& held)
{
    // Lets go of the former locomotor first, so held no longer refers to it even when the load
    // fails.
    held.Reset();
    return OleLoadFromStream(stream, IID_ILocomotion, held.Put_Void(), Locomotor_Class_IDs());
}

template <>
HRESULT ComPtr<ILocomotion>::CreateInstance(const CLSID& class_id, IUnknown* outer, uint32_t context)
{
    Reset();
    if (!Is_Locomotor_Class_ID(class_id)) {
        Com_Issue_Error(E_ACCESSDENIED);
    }
    HRESULT result = S_OK;
    // On this path the object is first made as a plain IUnknown and put into the running state,
    // and only then asked for ILocomotion. A context of 1 shares no bit with the mask and asks for
    // ILocomotion directly.
    if ((context & OUT_OF_PROCESS_CONTEXT) != 0) {
        ComPtr<IUnknown> made;
        result = CoCreateInstance(class_id, outer, context, IID_IUnknown, made.Put_Void());
        if (SUCCEEDED(result)) {
            OleRun(made.Get());
            result = made->QueryInterface(IID_ILocomotion, Put_Void());
        }
    } else {
        result = CoCreateInstance(class_id, outer, context, IID_ILocomotion, Put_Void());
    }
    // E_NOINTERFACE is let through here, but it leaves Pointer null, so the next check reports it
    // as E_POINTER instead.
    if (FAILED(result) && result != E_NOINTERFACE) {
        Com_Issue_Error(result);
    }
    if (Pointer == nullptr) {
        Com_Issue_Error(E_POINTER);
    }
    return result;
}

// ---------------------------------------------------------------------------
// COM identity and counting

HRESULT LocomotionClass::QueryInterface(const IID& iid, void** object)
{
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    // IUnknown is answered through the ILocomotion base, so it is the same address each time; COM
    // compares objects by that address.
    if (iid == IID_IUnknown || iid == IID_ILocomotion) {
        *object = static_cast<ILocomotion*>(this);
    } else if (iid == IID_IPersistStream || iid == IID_IPersist) {
        *object = static_cast<IPersistStream*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t LocomotionClass::AddRef()
{
    return static_cast<uint32_t>(RefCount.fetch_add(1) + 1);
}

uint32_t LocomotionClass::Release()
{
    // The count is kept in a local because the object's members may not be read once it has
    // deleted itself.
    const int32_t left = RefCount.fetch_sub(1) - 1;
    if (left == 0) {
        delete this;
    }
    return static_cast<uint32_t>(left);
}

// ---------------------------------------------------------------------------
// Base behaviour

HRESULT LocomotionClass::Attach_To_Object(IUnknown* object)
{
    // A null object detaches: both pointers become null and the call succeeds. On an error return
    // both keep their former values.
    FootClass* foot = nullptr;
    if (object != nullptr) {
        // A game object's IUnknown is its IPersistStream face.
        IPersistStream* persist = nullptr;
        const HRESULT found = object->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist));
        if (FAILED(found)) {
            return found;
        }
        AbstractClass* abstract = static_cast<AbstractClass*>(persist);
        // The reference is given back at once, so Owner and LinkedTo do not keep the unit alive.
        persist->Release();
        if (!abstract->IsFoot) {
            return E_INVALIDARG;
        }
        foot = static_cast<FootClass*>(abstract);
    }
    Owner = foot;
    LinkedTo = foot;
    return S_OK;
}

Coordinate LocomotionClass::Get_Next_Position()
{
    return LinkedTo != nullptr ? LinkedTo->Center_Coord() : Coordinate();
}

Matrix3D LocomotionClass::Get_Body_Matrix(int32_t* key)
{
    Matrix3D matrix;
    matrix.Make_Identity();
    const int32_t facing = Facing32(LinkedTo);
    Turn_To_Facing(matrix, facing);
    Widen_Key(key, 5, facing);
    return matrix;
}

Matrix3D LocomotionClass::Get_Shadow_Matrix(int32_t* key)
{
    const int32_t slope = LinkedTo != nullptr ? TheMap.Cell_At_Coord(LinkedTo->Center_Coord())->SlopeType : 0;
    Matrix3D matrix = Facing_Matrix(slope);
    const int32_t facing = Facing32(LinkedTo);
    Turn_To_Facing(matrix, facing);
    // Slope goes in before facing, giving an 11-bit group with facing in the low five bits. The
    // slope is part of the key because it chooses the starting matrix.
    Widen_Key(key, 6, slope);
    Widen_Key(key, 5, facing);
    return matrix;
}

Point2D LocomotionClass::Get_Shadow_Offset()
{
    return Point2D(0, LinkedTo != nullptr ? Tactical::Z_To_Pixels(LinkedTo->Get_Height()) : 0);
}

bool LocomotionClass::Power_On()
{
    Powered = true;
    return Is_Powered();
}

bool LocomotionClass::Power_Off()
{
    Powered = false;
    return Is_Powered();
}

int32_t LocomotionClass::Get_Apparent_Speed()
{
    return Owner != nullptr ? Owner->Get_Speed() : 0;
}

// ---------------------------------------------------------------------------
// Persistence

HRESULT LocomotionClass::IsDirty()
{
    return Dirty ? S_OK : S_FALSE;
}

HRESULT LocomotionClass::GetSizeMax(uint64_t* size)
{
    if (size == nullptr) {
        return E_POINTER;
    }
    *size = static_cast<uint64_t>(Size_Of()) + 4;
    return S_OK;
}

HRESULT LocomotionClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Write_Image(stream, clear_dirty != 0);
}

HRESULT LocomotionClass::Load(IStream* stream)
{
    Image image;
    const HRESULT result = Read_Image(stream, image);
    if (SUCCEEDED(result)) {
        Take_Image(image);
    }
    return result;
}

HRESULT LocomotionClass::Write_Image(IStream* stream, bool clear_dirty)
{
    // The order and widths here must match Read_Image field by field. The two flag bytes and the
    // 16-bit zero together fill four bytes.
    SaveStream out(stream);
    out.Write(SwizzleManager.Save_Key(this));
    // The two interface table words, written as zeros.
    out.Write(uint32_t(0));
    out.Write(uint32_t(0));
    out.Write_Pointer(Owner);
    out.Write_Pointer(LinkedTo);
    out.Write(Powered);
    out.Write(Dirty);
    out.Write(uint16_t(0));
    // The count is the live one's business.
    out.Write(int32_t(0));
    // An override must write exactly Size_Of() - BASE_SIZE bytes, since Read_Image takes that
    // many; a different amount would shift whatever follows in the stream.
    Save_Fields(out);
    const HRESULT result = out.Result();
    // The flag was written before this point, so the record holds its value from before clearing.
    // A failed save leaves the object dirty.
    if (SUCCEEDED(result) && clear_dirty) {
        Dirty = false;
    }
    return result;
}

HRESULT LocomotionClass::Read_Image(IStream* stream, Image& image)
{
    if (stream == nullptr) {
        return E_POINTER;
    }
    LoadStream in(stream);
    uint32_t ignored = 0;
    uint16_t alignment = 0;
    in.Read(image.Key);
    in.Read(ignored);
    in.Read(ignored);
    in.Read(image.OwnerKey);
    in.Read(image.LinkedToKey);
    if (FAILED(in.Result())) {
        return in.Result();
    }
    if (!Read_Flag(in, image.Powered) || !Read_Flag(in, image.Dirty)) {
        return FAILED(in.Result()) ? in.Result() : E_FAIL;
    }
    in.Read(alignment);
    in.Read(ignored);
    const int32_t derived = Size_Of() - BASE_SIZE;
    image.Fields.assign(static_cast<size_t>(std::max(derived, 0)), 0);
    if (derived > 0) {
        in.Read_Bytes(image.Fields.data(), static_cast<uint32_t>(derived));
    }
    if (FAILED(in.Result())) {
        return in.Result();
    }
    // The derived fields are checked on their own bytes, changing nothing.
    MemoryStream* bytes = MemoryStream::Create(image.Fields);
    if (bytes == nullptr) {
        return E_OUTOFMEMORY;
    }
    LoadStream fields(bytes);
    // With false this is a trial run: an override must read its fields as usual but store nothing.
    // Take_Image repeats the read with true to keep the values.
    Load_Fields(fields, false);
    bytes->Release();
    return fields.Result();
}

// Call this only with an image that Read_Image accepted, as it has no way to report an error.
void LocomotionClass::Take_Image(const Image& image)
{
    SwizzleManager.Here_I_Am(image.Key, static_cast<void*>(this));
    SwizzleManager.Swizzle(image.LinkedToKey, reinterpret_cast<void**>(&LinkedTo), As_Foot);
    SwizzleManager.Swizzle(image.OwnerKey, reinterpret_cast<void**>(&Owner), As_Foot);
    Powered = image.Powered;
    Dirty = image.Dirty;
    MemoryStream* bytes = MemoryStream::Create(image.Fields);
    if (bytes != nullptr) {
        LoadStream fields(bytes);
        Load_Fields(fields, true);
        bytes->Release();
    }
}

void LocomotionClass::Save_Fields(SaveStream&) const {}

void LocomotionClass::Load_Fields(LoadStream&, bool) {}

// ---------------------------------------------------------------------------
// Carriers

HRESULT PiggybackLocomotionClass::QueryInterface(const IID& iid, void** object)
{
    const HRESULT result = LocomotionClass::QueryInterface(iid, object);
    // Goes on only when the base did not know the interface, so a null object pointer has already
    // returned E_POINTER before the write below.
    if (result != E_NOINTERFACE || iid != IID_IPiggyback) {
        return result;
    }
    *object = static_cast<IPiggyback*>(this);
    AddRef();
    return S_OK;
}

HRESULT PiggybackLocomotionClass::Begin_Piggyback(ILocomotion* carried)
{
    if (carried == nullptr) {
        return E_POINTER;
    }
    // Refuses a second passenger and carrying itself, which would make a reference cycle. A
    // carrier that is empty may still be carried.
    if (CarriedLocomotor || carried == static_cast<ILocomotion*>(this)) {
        return E_FAIL;
    }
    // One deep: a locomotor that carries stays the object's own.
    ComPtr<IPiggyback> carrier;
    if (SUCCEEDED(carried->QueryInterface(IID_IPiggyback, carrier.Put_Void())) && carrier->Is_Piggybacking()) {
        return E_FAIL;
    }
    CarriedLocomotor = ComPtr<ILocomotion>(carried);
    return S_OK;
}

// Ownership passes to the caller, who must release the pointer, and the carrier is left empty.
// With nothing carried the result is S_FALSE, which SUCCEEDED accepts although the output is
// untouched, so test for S_OK.
HRESULT PiggybackLocomotionClass::End_Piggyback(ILocomotion** carried)
{
    if (carried == nullptr) {
        return E_POINTER;
    }
    if (!CarriedLocomotor) {
        return S_FALSE;
    }
    *carried = CarriedLocomotor.Detach();
    return S_OK;
}

bool PiggybackLocomotionClass::Can_End_Piggyback()
{
    return !Is_Moving() && Is_Piggybacking();
}

HRESULT PiggybackLocomotionClass::Get_Piggyback_Class_ID(CLSID* class_id)
{
    if (class_id == nullptr) {
        return E_POINTER;
    }
    // An empty carrier answers with its own class ID, so the result names the carried locomotor
    // only while there is one.
    if (!CarriedLocomotor) {
        return GetClassID(class_id);
    }
    ComPtr<IPersist> persist;
    if (FAILED(CarriedLocomotor->QueryInterface(IID_IPersist, persist.Put_Void()))) {
        return E_FAIL;
    }
    return persist->GetClassID(class_id);
}

void PiggybackLocomotionClass::Save_Fields(SaveStream& out) const
{
    // Where the IPiggyback table would lie.
    out.Write(uint32_t(0));
}

void PiggybackLocomotionClass::Load_Fields(LoadStream& in, bool)
{
    uint32_t ignored = 0;
    in.Read(ignored);
}

HRESULT PiggybackLocomotionClass::Save(IStream* stream, int32_t clear_dirty)
{
    HRESULT result = Write_Image(stream, clear_dirty != 0);
    if (FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    // The flag byte follows the carrier's record and tells Load whether a class ID and a carried
    // record come next.
    out.Write(uint8_t(CarriedLocomotor ? 1 : 0));
    if (FAILED(out.Result()) || !CarriedLocomotor) {
        return out.Result();
    }
    ComPtr<IPersistStream> persist;
    if (FAILED(CarriedLocomotor->QueryInterface(IID_IPersistStream, persist.Put_Void()))) {
        // Read back as nothing carried.
        return WriteClassStm(stream, CLSID());
    }
    return OleSaveToStream(persist.Get(), stream);
}

HRESULT PiggybackLocomotionClass::Load(IStream* stream)
{
    Image image;
    HRESULT result = Read_Image(stream, image);
    if (FAILED(result)) {
        return result;
    }
    LoadStream in(stream);
    bool carrying = false;
    if (!Read_Flag(in, carrying)) {
        return FAILED(in.Result()) ? in.Result() : E_FAIL;
    }
    ComPtr<ILocomotion> carried;
    if (carrying) {
        // A nested carrier may load only with its flag at 0, which matches the one-deep rule in
        // Begin_Piggyback and bounds the recursion.
        if (CarriedLoadDepth > 0) {
            return E_FAIL;
        }
        CLSID class_id;
        result = ReadClassStm(stream, &class_id);
        if (FAILED(result)) {
            return result;
        }
        if (class_id != CLSID()) {
            ++CarriedLoadDepth;
            result = Load_Class_From_Stream(stream, class_id, IID_ILocomotion, carried.Put_Void(),
                                            Locomotor_Class_IDs());
            // Lowered before the result is checked, so a failed load does not leave the thread
            // refusing later carriers.
            --CarriedLoadDepth;
            if (FAILED(result)) {
                return result;
            }
        }
    }
    // Nothing in this object changes until both records have been read, so a failed load keeps the
    // old state. An empty carried pointer then clears any former passenger.
    Take_Image(image);
    CarriedLocomotor = carried;
    return S_OK;
}

// PathDelay is in minutes, at 900 frames each: 0.5 gives 450 frames. Without rules loaded the
// delay is 0.
int32_t Path_Delay_Frames()
{
    constexpr double FRAMES_PER_MINUTE = 900.0;
    return Rules != nullptr ? int32_t(Float_To_Long(Rules->PathDelay * FRAMES_PER_MINUTE)) : 0;
}
