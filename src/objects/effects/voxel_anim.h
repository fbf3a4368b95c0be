#pragma once
#include <cstdint>
#include <vector>

#include "audio/audio_handle.h"
#include "foundation/row_owner.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/effects/bounce.h"

// A voxel model thrown off an explosion, tumbling and bouncing: wreckage,
// meteors, resource chunks. It flies on its bounce state for the type's
// "Duration" frames (fewer when it comes to rest or bounces onto water),
// leaves trailers on even frames, hurts what it bounces onto, and when its
// time is up explodes, splashes, spawns more debris or seeds resource, and
// removes itself in the same frame.
//
//   if (auto* piece = VoxelAnimClass::Create(type, centre, owner)) { ... }
//
// A meteor ("IsMeteor") flies straight: it starts "Duration" frames (less a
// draw of up to 19) away along its velocity and reaches the coordinate as
// its time runs out.
//
// Saved after the object part: the bounce state (elasticity, gravity, the
// reserved value, position, velocity, orientation, spin), the reserved
// word, the type, the attached system and the owner as save keys, the
// to-remove flag, the no-draw flag and the duration. Sounds are not saved.
class VoxelAnimClass : public ObjectClass, public BounceClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC1-9C0F-11D1-B709-00A024DDAFD1");
    // VoxelAnimList holds no more: a type spawning itself would otherwise
    // multiply without end. Creation past it is skipped.
    static constexpr int32_t LIST_CAP = 1024;
    // A piece this far above the ground when its time runs out explodes,
    // even over water.
    static constexpr int32_t HIGH_ABOVE = 416;
    static constexpr double GRAVITY = 1.4;

    // Load form: no type, not placed; it joins VoxelAnimList.
    VoxelAnimClass();
    // Placed and flying, with the draws of its start motion; joins
    // VoxelAnimList and the logic pass. Past LIST_CAP use Create.
    VoxelAnimClass(VoxelAnimTypeClass* type, const Coordinate& coord, HouseClass* owner);
    // Leaves VoxelAnimList and the map; the attached system goes too.
    ~VoxelAnimClass() override;

    // A new piece, or null without a type or once VoxelAnimList is full.
    static VoxelAnimClass* Create(VoxelAnimTypeClass* type, const Coordinate& coord, HouseClass* owner);
    // Deletes every piece (the scenario is cleared).
    static void Delete_All();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // A record without a type fails.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_VOXELANIM; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    void AI() override;
    int32_t Get_Layer() const override;
    ObjectTypeClass* Get_Type() const override;
    // Covers no cell.
    const Cell* Occupy_List(bool placement) const override;
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;
    bool Remove_From_Map() override;
    // The attached system or the owner going is forgotten.
    void Detach(AbstractClass* target, bool all) override;

    // The time ran out: expiry animation, damage and light; or the splash;
    // spawned pieces and resource; then the piece removes itself.
    void Expire();

    int32_t ReservedWord;
    VoxelAnimTypeClass* Type;
    ParticleSystemClass* AttachedSystem;
    HouseClass* OwnerHouse;
    bool IsToRemove;
    AudioHandle KeptSound;
    AudioHandle SecondSound;
    bool IsInvisible;
    int32_t Duration;

private:
    // The start motion of ordinary debris and of a meteor, with their draws.
    void Throw(const Coordinate& coord);
    void Launch_Meteor(const Coordinate& coord);
    // The bounce's contact: a splash ends it on water, otherwise the bounce
    // animation and the hits on the cell's ground objects.
    void Bounced();
    // Resource into the cell (the eight around it for a meteor).
    void Seed_Xelorite();
};

// The piece's "AttachedSystem": at its coordinate, aimed at the cell there,
// owned by the piece (objects/effects/particle_rows.cpp).
ParticleSystemClass* Voxel_Anim_Attach_System(ParticleSystemTypeClass& type, const Coordinate& coord,
                                              VoxelAnimClass& owner);

// Steps of voxel debris that other parts of the game carry out. While an
// entry is null its step is skipped: no particle system follows a piece.
struct VoxelAnimStepRows {
    // A particle system of `type` at `coord` owned by the piece, aimed at
    // the cell there; null when none was made.
    ParticleSystemClass* (*Attach_System)(ParticleSystemTypeClass& type, const Coordinate& coord,
                                          VoxelAnimClass& owner) = Voxel_Anim_Attach_System;
};
extern VoxelAnimStepRows VoxelAnimRows;

std::vector<RowOwner> Voxel_Anim_Missing_Rows();

// The unsigned truncation of a type value taken as a modulus; values below
// 1 (and ones past 32 bits) count as 1, so the draw still gives 0.
int32_t Voxel_Modulus(double value);
