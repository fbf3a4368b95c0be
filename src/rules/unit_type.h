#pragma once
#include <cstdint>

#include <span>

#include "foundation/coordinate.h"
#include "objects/core/com_identity.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_type.h"

// A kind of vehicle.
class UnitTypeClass : public TechnoTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("DCBD42EA-0546-11D2-ACA4-006008055BB5");

    // Joins UnitTypeHeap after the techno types and keeps its index there
    // (HeapID, -1 when the append failed). A null name is a nameless type, as
    // the class factory makes it.
    explicit UnitTypeClass(const char* name = nullptr);
    // Every holder lets go, then it leaves UnitTypeHeap; the types after it
    // move down and keep their HeapID.
    ~UnitTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static UnitTypeClass* Find_Or_Make(const char* name);
    // The index of the type with that ID, -1 when none or the name is null;
    // makes nothing.
    static int32_t From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_UNITTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The object comes with its class; null (not placed) until then.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    bool Create_And_Place(Cell cell, HouseClass* house) override;

    // Makes what all vehicle types share, each once: the 256x256 surface
    // that shape and voxel drawing compose on, cleared to colour 0, its
    // converter over the game palette, and the two visceroid shapes.
    static void One_Time();
    static BSurface* ShapeBuffer;
    static ConvertClass* ShapeBufferConvert;
    // Archive bytes; null when no cached archive holds them.
    static const void* SmallVisceroidShape;
    static const void* LargeVisceroidShape;

    // The key rows of the type's own section and of its art section (named
    // by ImageName), each in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();

    // The techno record, then the own fields; AltImageShape is fetched again
    // from AltImage.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // The bytes Save writes.
    HRESULT GetSizeMax(uint64_t* size) override;
    // The techno type's, then MovementRestrictedTo and nine flags.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // False, reading nothing of its own, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // Raised to the ground when below it.
    Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const override;
    // Three quarters of the largest voxel section, at most 60.
    void Get_Dimensions(int32_t& x, int32_t& y, int32_t& z) const override;

    // The index in UnitTypeHeap given when the type was made; it does not
    // follow later removals.
    int32_t HeapID;
    // A land index; -1 for none.
    int32_t MovementRestrictedTo;
    Coordinate HalfDamageSmokeLocation;
    bool Passive;
    bool CrateGoodie;
    bool Harvester;
    bool Weeder;
    bool HoldsFiringState;
    // Not Turret: the vehicle does not turn a turret toward its target.
    bool IsTurretLocked;
    bool DeployToFire;
    bool IsSimpleDeployer;
    bool IsTilter;
    bool UseTurretShadow;
    bool TooBigToFitUnderBridge;
    bool CanBeach;
    bool SmallVisceroid;
    bool LargeVisceroid;
    bool CarriesCrate;
    bool NonVehicle;
    // The frame layout of a shape-drawn vehicle: frames per facing, and the
    // first frame of each pose (-1 until a reading computes it).
    int32_t StandingFrames;
    int32_t DeathFrames;
    // At least 1.
    int32_t DeathFrameRate;
    int32_t StartStandFrame;
    int32_t StartWalkFrame;
    int32_t StartFiringFrame;
    int32_t StartDeathFrame;
    int32_t MaxDeathCounter;
    int32_t Facings;
    int32_t FiringSyncFrame[2];
    int32_t BurstDelay[4];
    // AltImage + ".SHP" from the cached archives; owned view.
    ShapeFile* AltImageShape;
    int8_t WalkFrames;
    int8_t FiringFrames;
    char AltImage[IMAGE_NAME_LENGTH + 1];
    // What a new vehicle of the type does: Harvest for harvesters, else
    // Hunt; set by each reading.
    MissionType DefaultMission;

private:
    void Fetch_Alt_Image();
    // The weapon-to-turret pairs only the type "FV" reads.
    void Read_Turret_Pairs(const GameINIClass& ini);
};
