#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "locomotion/locomotion_interface.h"
#include "platform/com/com.h"
#include "platform/com/com_ptr.h"

class FootClass;
class LoadStream;
class SaveStream;

// The common base of the locomotors: a COM object saved with the object it
// moves, never made by itself. Its face for IUnknown is ILocomotion;
// IPersistStream and IPersist give the primary face. A new locomotor has a
// count of 0 and lives once somebody has queried it; the last Release
// deletes it.
//
// Saved record (Save, Load), little-endian: the locomotor's 32-bit save key,
// then the image of Size_Of() bytes: two zero words (where the interface
// tables would lie), Owner and LinkedTo as save keys, Powered and Dirty one
// byte each (0 or 1), two zero bytes, a zero word (the count stays live),
// then the derived fields. A carrier (PiggybackLocomotionClass) follows
// with one byte, 1 when a carried locomotor follows as its 16-byte class id
// and its own record.
//
//   a locomotor under key 7 moving the object of key 3, powered, dirty:
//   07 00 00 00  00 00 00 00  00 00 00 00  03 00 00 00  03 00 00 00
//   01 01 00 00  00 00 00 00  derived fields ...
//
// A load reads the whole record into a copy and checks it before the
// locomotor takes anything: a short or malformed record (a flag other than
// 0 or 1, a carried class that is no locomotor class) leaves the locomotor
// as it was, announces and queues nothing, and answers the failure (the
// stream's, E_FAIL for a short read or a bad flag).
class LocomotionClass : public IPersistStream, public ILocomotion {
public:
    // The image's bytes before the derived fields.
    static constexpr int32_t BASE_SIZE = 24;

    LocomotionClass() = default;
    // Public for the class factory, which deletes an object that does not
    // answer what it was asked for; everything else lets Release do it.
    virtual ~LocomotionClass() = default;
    LocomotionClass(const LocomotionClass&) = delete;
    LocomotionClass& operator=(const LocomotionClass&) = delete;

    // IUnknown, one implementation for both faces.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    // IPersistStream; GetClassID is each locomotor's own.
    HRESULT IsDirty() override;
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Size_Of() + 4: the key and the image, not what a carrier adds.
    HRESULT GetSizeMax(uint64_t* size) override;

    // The byte size of the image Save writes after the key, BASE_SIZE and
    // the derived fields.
    virtual int32_t Size_Of() const = 0;

    // ILocomotion: the behaviour every locomotor has unless it overrides it.
    // Get_Layer is each locomotor's own.
    HRESULT Attach_To_Object(IUnknown* object) override;
    bool Is_Moving() override { return false; }
    Coordinate Get_Destination() override { return Coordinate(); }
    Coordinate Get_Next_Position() override;
    MoveType Can_Enter_Cell(Cell) override { return MOVE_OK; }
    bool Casts_Shadow() override { return true; }
    Matrix3D Get_Body_Matrix(int32_t* key) override;
    Matrix3D Get_Shadow_Matrix(int32_t* key) override;
    Point2D Get_Body_Offset() override { return Point2D(); }
    Point2D Get_Shadow_Offset() override;
    int32_t Get_Visual_Mode(bool) override { return 0; }
    int32_t Get_Z_Adjust() override { return 0; }
    int32_t Get_Z_Gradient() override { return 2; }
    bool Process_Movement() override { return true; }
    void Move_To(Coordinate) override {}
    void Stop_Moving() override {}
    void Turn_To(DirStruct) override {}
    void On_Unlimbo() override {}
    void Reserved_Notify() override {}
    bool Power_On() override;
    bool Power_Off() override;
    bool Is_Powered() override { return Powered; }
    bool Is_Ion_Storm_Sensitive() override { return false; }
    bool Push_Toward(DirStruct) override { return false; }
    bool Shove_Toward(DirStruct) override { return false; }
    void Set_Track(int32_t, Coordinate) override {}
    void Set_Immediate_Destination(Coordinate) override {}
    void Set_Slope(int32_t) override {}
    bool Is_Moving_Now() override { return Is_Moving(); }
    int32_t Get_Apparent_Speed() override;
    bool Is_Drop_Active() override { return false; }
    int32_t Get_Action_Override() override { return 0; }
    int32_t Get_Flight_Status() override { return 0; }
    void Select_Random_Target() override {}
    bool Is_Emerging() override { return false; }
    void Mark_Occupation(int32_t) override {}
    bool Is_Moving_Into_Cell_Of(Coordinate) override { return false; }
    bool Will_Jump_Track() override { return false; }
    bool Is_Stepping() override { return Is_Moving_Now(); }
    void Stop_Stepping() override {}
    void Forbid_Piggyback_End() override {}
    void Allow_Piggyback_End() override {}
    int32_t Get_Track_Number() override { return -1; }
    int32_t Get_Track_Index() override { return -1; }
    int32_t Get_Speed_Accum() override { return -1; }

    // The moved object; the locomotor holds no reference to it.
    FootClass* Owner = nullptr;
    // The object whose facing, position and height the base reads; set
    // together with Owner.
    FootClass* LinkedTo = nullptr;
    bool Powered = true;
    // Cleared only by a save asked to clear it.
    bool Dirty = true;
    std::atomic<int32_t> RefCount{0};

protected:
    // The record of a load before the locomotor takes it.
    struct Image {
        int32_t Key = 0;
        int32_t OwnerKey = 0;
        int32_t LinkedToKey = 0;
        bool Powered = true;
        bool Dirty = true;
        // The derived fields as they came, Size_Of() - BASE_SIZE bytes.
        std::vector<uint8_t> Fields;
    };

    // Reads the key and the image and checks them; nothing changes.
    HRESULT Read_Image(IStream* stream, Image& image);
    // Announces the locomotor under its saved key, queues Owner and
    // LinkedTo for fix-up and takes the fields.
    void Take_Image(const Image& image);
    // Writes the key and the image.
    HRESULT Write_Image(IStream* stream, bool clear_dirty);

    // The derived fields, Size_Of() - BASE_SIZE bytes in record order.
    virtual void Save_Fields(SaveStream& out) const;
    // Reads them from `in` into the locomotor when `commit`, else only
    // checks them; a failure is left on `in`. Called to check, then, once
    // the whole record has passed, to commit.
    virtual void Load_Fields(LoadStream& in, bool commit);
};

// A locomotor that can carry another one (the object's own) for a while and
// hand it back. Its derived fields begin with a zero word where its
// IPiggyback table would lie; its record ends in the carried locomotor.
//
// Carriers nest one deep: a locomotor that carries is never carried
// (Begin_Piggyback refuses it, and a record holding one is refused). A
// carried record needs a locomotor class id; a null class id reads as
// nothing carried, and a carried locomotor that cannot be saved is written
// so.
class PiggybackLocomotionClass : public LocomotionClass, public IPiggyback {
public:
    // The derived bytes the carrier's part adds.
    static constexpr int32_t PIGGYBACK_SIZE = 4;

    // IUnknown: the base's faces, then IPiggyback.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return LocomotionClass::AddRef(); }
    uint32_t Release() override { return LocomotionClass::Release(); }

    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;

    HRESULT Begin_Piggyback(ILocomotion* carried) override;
    HRESULT End_Piggyback(ILocomotion** carried) override;
    // Not moving and carrying; a carrier with a condition of its own adds it.
    bool Can_End_Piggyback() override;
    HRESULT Get_Piggyback_Class_ID(CLSID* class_id) override;
    bool Is_Piggybacking() override { return static_cast<bool>(CarriedLocomotor); }

    ComPtr<ILocomotion> CarriedLocomotor;

protected:
    void Save_Fields(SaveStream& out) const override;
    void Load_Fields(LoadStream& in, bool commit) override;
};

// The eleven locomotor classes in the program's table order (drive, hover,
// tunnel, walk, drop pod, fly, teleport, mech, ship, jump-jet, rocket).
extern const CLSID LocomotorClassIDs[11];

// What a locomotor slot accepts (a type's "Locomotor" key, creation, a saved
// or carried locomotor): the eleven, and in test programs the classes they
// add with Allow_Test_Locomotor_Class.
std::span<const CLSID> Locomotor_Class_IDs();
bool Is_Locomotor_Class_ID(const CLSID& class_id);
// Test programs only: lets a locomotor slot take a test class too.
void Allow_Test_Locomotor_Class(const CLSID& class_id);

// Reads a locomotor saved with OleSaveToStream into `held` (what it held is
// released first); only a locomotor class is made. On failure `held` is
// empty.
HRESULT Load_Locomotor(IStream* stream, ComPtr<ILocomotion>& held);

// The frames of the rules' "PathDelay" (minutes) that a locomotor waits
// before it asks its object for a path again; 0 without rules.
int32_t Path_Delay_Frames();
