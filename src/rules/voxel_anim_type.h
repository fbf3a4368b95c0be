#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

class AnimTypeClass;
class ParticleSystemTypeClass;
class TechnoTypeClass;
class WarheadTypeClass;

// The piece of a techno type's model a voxel animation borrows.
enum VoxelSharePiece : int32_t {
    VOXEL_SHARE_BODY,
    VOXEL_SHARE_TURRET,
    VOXEL_SHARE_BARREL,
};

// A kind of voxel debris or voxel animation: the ranges each piece draws its
// start motion from, its life, sounds and animations, the damage it does when
// it expires, and its model. The model is its own (the image's ".VXL", no
// motion) or the body, turret or barrel model of a techno type, which stays
// the source's: the type frees only a model it owns, and drops a borrowed one
// when the source goes.
class VoxelAnimTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("2EBB6D66-0D4D-11D2-8172-006008055BB5");

    // Joins VoxelAnimTypeHeap and the holders of type pointers. A null name
    // is a nameless type, as the class factory makes it.
    explicit VoxelAnimTypeClass(const char* name = nullptr);
    // A borrowed model is let go first, so the source keeps it.
    ~VoxelAnimTypeClass() override;

    // The type with that ID, made when there is none; null for "none",
    // "<none>" (any case) and the empty text.
    static VoxelAnimTypeClass* Find_Or_Make(const char* name);
    // The registry index of the type with that ID, -1 for none. Makes nothing.
    static int32_t From_Name(const char* name);
    // The rows of the rules section, in reading order ("ShareSource" is read
    // with the share flags, after them).
    static std::span<const TypeKey> Keys();
    // Every sharing type takes its source's model again: run once a load's
    // pointers are fixed up (the models are not saved).
    static void Share_After_Load();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, the own fields in declaration order, then the
    // share source and piece.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Each of the six type pointers that is the target becomes null; the
    // share source's going drops the borrowed model.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_VOXELANIMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The object type's keys, then the own rows, then the model. False,
    // reading nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // The pieces are made by the effects code, never by the type.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    bool Create_And_Place(Cell cell, HouseClass* house) override;

    // The model of the share source's piece, or none without a source.
    void Share_Model();
    // What the type's values would do wrong, one line each: a draw range
    // below 1 (it counts as 1, so the draw adds nothing) and a "Spawns"
    // chain that comes back to the type. Read_INI logs them.
    std::vector<std::string> Problems() const;

    bool Normalized;
    bool Translucent;
    bool IsSharing;
    int32_t VoxelIndex;
    int32_t Duration;
    double Elasticity;
    // Radians; the rules give degrees.
    double MinAngularVelocity;
    double MaxAngularVelocity;
    double MinZVel;
    double MaxZVel;
    double MaxXYVel;
    bool IsMeteor;
    VoxelAnimTypeClass* Spawns;
    int32_t SpawnCount;
    // Sound numbers (indices of Vocs), -1 for none.
    int32_t StartSound;
    int32_t StopSound;
    AnimTypeClass* BounceAnim;
    AnimTypeClass* ExpireAnim;
    AnimTypeClass* TrailerAnim;
    int32_t Damage;
    int32_t DamageRadius;
    WarheadTypeClass* Warhead;
    ParticleSystemTypeClass* AttachedSystem;
    bool IsXelorite;
    // The techno type whose model a sharing type borrows, and which piece.
    TechnoTypeClass* ShareSource;
    int32_t SharePiece;
    // MainVoxel is the type's own and freed with it. Not saved: a load
    // builds or borrows the model again.
    bool OwnsModel;

private:
    // Frees an owned model, lets go of a borrowed one.
    void Release_Model();
    // ImageName with ".VXL", when that is a bare name found in the archives
    // or the data folder; no motion.
    void Load_Own_Model();
};
