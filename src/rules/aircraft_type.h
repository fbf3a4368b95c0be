#pragma once
#include <cstdint>
#include <span>

#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// A kind of aircraft.
class AircraftTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("AE8B33D9-061C-11D2-ACA4-006008055BB5");

    // Joins AircraftTypeRegistry after the techno types and keeps its index there
    // (HeapID, -1 when the append failed). A null name is a nameless type, as
    // the class factory makes it.
    explicit AircraftTypeClass(const char* name = nullptr);
    // Every holder lets go, then it leaves AircraftTypeRegistry; the types after it
    // move down and keep their HeapID.
    ~AircraftTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static AircraftTypeClass* Find_Or_Make(const char* name);
    // The index of the type with that ID, -1 when none or the name is null;
    // "none" is looked up like any name. Makes nothing.
    static int32_t From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_AIRCRAFTTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The object comes with its class; null (not placed) until then.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    bool Create_And_Place(Cell cell, HouseClass* house) override;

    // Fetches the rotor shapes from the cached archives.
    static void One_Time();
    // Archive bytes; null when no cached archive holds them.
    static const void* LeftRotor;
    static const void* RightRotor;

    // The key rows of the type's own section and of its art section (named
    // by ImageName), each in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();

    // The techno record, then the own fields.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // The bytes Save writes.
    HRESULT GetSizeMax(uint64_t* size) override;
    void Detach(AbstractClass* target, bool all) override;
    // The techno type's, then the five flags and HeapID.
    void Compute_CRC(CRCAccumulator& crc) const override;
    bool Read_INI(GameINIClass& ini) override;
    bool Is_Ground_Foot_Type() const override { return false; }
    bool Can_Attack_Move() const override { return false; }

    // The index in AircraftTypeRegistry given when the type was made; it does not
    // follow later removals.
    int32_t HeapID;
    bool Carryall;
    AnimTypeClass* Trailer;
    int32_t SpawnDelay;
    bool Rotors;
    bool CustomRotor;
    bool Landable;
    bool AirportBound;
    bool Fighter;
};
