#pragma once
#include <cstdint>
#include <vector>

#include "audio/audio_handle.h"
#include "foundation/row_owner.h"
#include "objects/core/com_identity.h"
#include "objects/core/object.h"
#include "objects/core/stage.h"
#include "objects/effects/bounce.h"

// A shape animation played on the map: explosions, fires, smoke, glints.
//
// It is made with (type, coordinate, delay, loops, flags, z adjust), joins
// AnimList and the map at once and from then on lives through its AI: after
// `delay` frames it starts (start sound), moves its stage every `StageRate`
// frames, deals the type's "Damage" as it goes, and at the end of a pass
// loops, turns (PingPong), chains to the type's "Next" for one pass, or
// removes itself. Glued to an object (Attach_To) its coordinate is an offset
// from that object's centre, and the object going away ends it.
//
//   auto* boom = new AnimClass(type, coord, 0, 1, 0x600, 0);
//   boom->Attach_To(tank);
//
// Stage counts are taken from the type's picture on first use (halved for
// "Shadow") and kept in the type; without a picture the animation plays
// invisibly and ends at its first stage step.
class AnimClass : public ObjectClass, public StageClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC3-9C0F-11D1-B709-00A024DDAFD1");
    // The drawing flags of an ordinary animation.
    static constexpr uint32_t DEFAULT_FLAGS = 0x600;
    // A ground mark is left only by types of fewer stages.
    static constexpr int32_t MARK_STAGE_LIMIT = 30;

    // Load form: the creation defaults without a type or a place; it joins
    // AnimList, the load places it.
    AnimClass();
    // Registered and placed on the map; loops below 2 count as 1, a z
    // adjust of 0 takes the type's.
    AnimClass(AnimTypeClass* type, const Coordinate& coord, int32_t delay, int32_t loops, uint32_t flags,
              int32_t z_adjust);
    // Tells the object it was glued to (when no other animation holds it),
    // leaves the layers, AnimList (SecondaryAnims for ID -2) and stops its
    // sounds.
    ~AnimClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object part, then the own fields; the converter as its index in
    // ColorSchemes. The type and the glued object come back as typed
    // fix-ups; a load without a type fails.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Letting go of the glued object ends the animation at its next pass.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_ANIM; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The stored coordinate, an offset from the glued object's centre.
    Coordinate Center_Coord() const override;
    void AI() override;
    int32_t Get_Layer() const override;
    ObjectTypeClass* Get_Type() const override;
    int32_t Sort_Y() const override;
    // Glued to an object, the animation's place is an offset from it.
    bool Sort_Y_Follows() const override { return AttachedTo != nullptr; }
    bool Remove_From_Map() override;
    // Lets go of the glued object, stops the kept sound, plays the stop
    // sound, then the object's end of life.
    void Un_Init() override;
    // The one cell under the centre.
    const Cell* Occupy_List(bool placement) const override;
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;
    int32_t Get_Z() const override;

    // One step of a bouncing flight: 0 flying, 1 or 2 for a contact with
    // the ground. The flight is AnimRows.Bounce_AI's; without it 0.
    virtual int32_t Bounce_AI();
    // The type's stage count (-1 while its picture is missing).
    virtual int32_t Stage_Count() const;

    // Glues the animation to the object; null lets go.
    void Attach_To(ObjectClass* object);
    // The delay is over: the start sound, and the chain reaction.
    void Start();
    // The scorch or crater under the animation.
    void Ground_Mark();
    void Pause() { IsPaused = true; }
    void Unpause() { IsPaused = false; }
    // Every animation glued to the object ends after its current pass.
    static void Stop_Loops_On(ObjectClass* object);
    // The rules' AtomDamage with NukeWarhead at the centre of the cell.
    static void Atom_Damage_At(const Cell& cell);
    // Every resource glint ("IsAnimatedXelorite") standing on a resource
    // takes the converter of that resource's colour scheme.
    static void Recolour_Xelorite_Anims();
    // A landed bouncer of a "XeloriteSpawnType" type seeds fields of that
    // resource along a walk of "XeloriteSpreadRadius" random one-cell steps
    // from the cell under it (anim_xelorite.cpp).
    void Spawn_Xelorite();
    // The flags the frame is drawn with: the creation flags, translucency
    // by stage or by the type's "Translucency", and 0x800 unless bit 0 is
    // set.
    uint32_t Drawing_Flags() const;

    AnimTypeClass* Type;
    ObjectClass* AttachedTo;
    int32_t Reserved7;
    ConvertClass* Converter;
    // ColorSchemes index of Converter, -1 for none; what the save keeps.
    int32_t ConverterIndex;
    bool Reserved8;
    int32_t Brightness;
    int32_t ZAdjust;
    int32_t YSortAdjust;
    // Where a burning infantry walks to; (0,0,0) for nowhere.
    Coordinate Destination;
    int32_t Reserved9;
    // Set for an animation an event made for a house not the player's.
    bool IsForeign;
    bool IsTranslucentBoost;
    // Made by a cell for itself (Recalc_Attributes); the cell set-up pass
    // deletes these and the cells make them again.
    bool IsCellAnim;
    bool Reserved11;
    int32_t Reserved12;
    BounceClass Bounce;
    int32_t Delay;
    double Accum;
    uint32_t DrawFlags;
    bool IsBouncing;
    uint8_t Loops;
    // Cleared by the object it is glued to when that object lands.
    bool IsAirborne;
    bool Reserved13;
    bool IsSilent;
    bool IsFogHidden;
    bool IsFlamingStarted;
    bool IsFinished;
    bool IsFirstPass;
    bool IsHidden;
    bool IsPaused;
    AudioHandle KeptSound;
    AudioHandle SecondSound;

    // The type's stage count and LoopEnd, from its picture, when unknown.
    void Compute_Stages();

private:
    // The rate of the type: its random range, when it has one.
    int32_t Type_Rate() const;
    // The stage moved: damage, the mark, the end of a pass.
    void Stage_Moved();
    void End_Of_Pass();
    // Tells `object` that its last glued animation (other than this) ends.
    void Release_Object(ObjectClass* object);
    void Let_Go_Of_Building();
    // Animations glued to this one let go of it.
    void Release_Glued();
};

// The ground marks (map/objects/smudge.h).
void Smudge_Scorch(const Coordinate& coord, int32_t size);
void Smudge_Crater(const Coordinate& coord, int32_t size);

// The resource steps (anim_xelorite.cpp). The chain reaction of a type with
// "XeloriteChainReaction" on a resource cell: the field redrawn, a further
// explosion of the same type 10 leptons higher one time in three after a
// short random delay, the rules' XeloriteExplosionDamage with C4Warhead at
// the cell, then the cell's attributes and zones. Whether the cell under
// the animation holds a resource.
void Anim_Chain_Reaction(AnimClass& anim);
bool Anim_Cell_Has_Resource(const AnimClass& anim);

// A "PsiWarning" over a cell shrouded for the local player is hidden
// (objects/units/building_draw.cpp).
bool Building_Psi_Warning_Hidden(const AnimClass& anim);

// Steps of an animation that other parts of the game carry out. While an
// entry is null its step is skipped: nothing bounces, marks the ground,
// reacts to resource or warns, burning infantry stands, and a "Normalized"
// rate is used as it is.
// A burning soldier runs, at FLAMING_GUY_SPEED leptons a frame, to a point
// 256..512 leptons from where it caught fire, over the ground
// (objects/units/infantry_rows.cpp).
constexpr int32_t FLAMING_GUY_SPEED = 8;
void Infantry_Flaming_Guy(AnimClass& anim);

// A bouncing type's placement and flight (objects/effects/bounce.cpp).
void Anim_Bounce_Init(AnimClass& anim, const Coordinate& coord);
int32_t Anim_Bounce_AI(AnimClass& anim);

struct AnimStepRows {
    // A bouncing type ("IsMeteor", "Bouncer"): its place and flight at
    // creation, with their draws, and one flight step (0 flying, 1 or 2
    // landed, with the follow-up animations and damage).
    void (*Bounce_Init)(AnimClass& anim, const Coordinate& coord) = ::Anim_Bounce_Init;
    int32_t (*Bounce_AI)(AnimClass& anim) = ::Anim_Bounce_AI;
    // The ground mark of "Scorch" and "Crater" types at the largest frame.
    void (*Scorch)(const Coordinate& coord, int32_t size) = ::Smudge_Scorch;
    void (*Crater)(const Coordinate& coord, int32_t size) = ::Smudge_Crater;
    // "XeloriteChainReaction" at the start; "IsAnimatedXelorite" and
    // "HideIfNoOre": the cell under the animation holds its resource.
    void (*Chain_Reaction)(AnimClass& anim) = ::Anim_Chain_Reaction;
    bool (*Cell_Has_Resource)(const AnimClass& anim) = ::Anim_Cell_Has_Resource;
    // "PsiWarning": hidden from the player.
    bool (*Psi_Warning_Hidden)(const AnimClass& anim) = ::Building_Psi_Warning_Hidden;
    // "IsFlamingGuy": the burning infantry's run.
    void (*Flaming_Guy)(AnimClass& anim) = ::Infantry_Flaming_Guy;
};
extern AnimStepRows AnimRows;

std::vector<RowOwner> Anim_Missing_Rows();

// The rows of animations that other tables call: the objects' landing and
// parachute, the map's resize and tile animations, the event, the reload.
void Anims_Landed(ObjectClass& object);
void Anim_Landed(ObjectClass& object);
void Attach_Parachute(ObjectClass& object, const Coordinate& coord);
void Shift_Animations(const Coordinate& shift);
void Create_Tile_Animation(CellClass& cell, IsometricTileTypeClass& tile);
void Event_Animation(AnimTypeClass* type, HouseClass* owner, int32_t x, int32_t y);
// After a load: the glued animations' objects know again that they hold
// one.
void Anims_Post_Load();
