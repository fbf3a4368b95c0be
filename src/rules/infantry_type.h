#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "foundation/type_list.h"
#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// Which frames of the shape one action of a soldier plays: the first, how
// many, how far to step per facing, and the facing the frames start at (-1
// for none).
struct SequenceRecord {
    int32_t StartFrame = 0;
    int32_t FrameCount = 0;
    int32_t FacingStep = 0;
    int32_t Facing = -1;
};

// A kind of infantry soldier.
class InfantryTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("AE8B33D8-061C-11D2-ACA4-006008055BB5");

    // Joins InfantryTypeRegistry after the techno types and keeps its index there
    // (HeapID, -1 when the append failed). A null name is a nameless type, as
    // the class factory makes it.
    explicit InfantryTypeClass(const char* name = nullptr);
    // Every holder lets go, then it leaves InfantryTypeRegistry; the types after it
    // move down and keep their HeapID.
    ~InfantryTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static InfantryTypeClass* Find_Or_Make(const char* name);
    // The index of the type with that ID; -1 when none, for a null name and
    // for "none" and "<none>" (any case). Makes nothing.
    static int32_t From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_INFANTRYTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The object comes with its class; null (not placed) until then.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    bool Create_And_Place(Cell cell, HouseClass* house) override;

    // The actions of a soldier, in record order.
    static constexpr int32_t SEQUENCE_COUNT = 38;
    static constexpr int32_t FACING_COUNT = 8;
    // The sequence entry names in record order.
    static std::span<const char* const> Sequence_Names();
    // The key rows of the type's own section and of its art section (named
    // by ImageName), each in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();
    // Pip colours: "green" 1 ... "blue" 5 (case ignored); 1 for any other
    // name.
    static int32_t Pip_From_Name(const char* name);

    // The techno record, then the three lists (each a count and its
    // entries) and the sequence records. A count past the data fails the
    // load.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // The bytes Save writes.
    HRESULT GetSizeMax(uint64_t* size) override;
    void Detach(AbstractClass* target, bool all) override;
    // The techno type's, then every own field in declaration order.
    void Compute_CRC(CRCAccumulator& crc) const override;
    bool Read_INI(GameINIClass& ini) override;
    // Raised to the ground when below it.
    Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const override;
    void Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const override;
    int32_t Repair_Step_Cost() const override { return 0; }
    int32_t Repair_Step() const override;

    // The records named by the art section's "Sequence" section; a missing
    // entry leaves its record as it is.
    void Read_Sequence();

    // The index in InfantryTypeRegistry given when the type was made; it does not
    // follow later removals.
    int32_t HeapID;
    int32_t Pip;
    std::array<SequenceRecord, SEQUENCE_COUNT> Sequence;
    int32_t FireUp;
    int32_t FireProne;
    TypeList<AnimTypeClass*> DeadBodies;
    TypeList<AnimTypeClass*> DeathAnims;
    // Sound numbers (indices of Vocs).
    TypeList<int32_t> VoiceComment;
    int32_t EnterWaterSound;
    int32_t LeaveWaterSound;
    bool Cyborg;
    bool NotHuman;
    bool Tavo;
    int32_t DetectionDistance;
    bool Occupier;
    bool Assaulter;
    bool Fearless;
    bool Crawls;
    bool Infiltrate;
    bool Fraidycat;
    bool XeloriteProof;
    bool Civilian;
    bool C4;
    bool Engineer;
    bool Agent;
    bool Thief;
    bool VehicleThief;
    bool Doggie;
    bool Deployer;
};
