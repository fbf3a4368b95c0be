#pragma once
#include <cstdint>
#include <span>

#include "foundation/point.h"
#include "game/layer_type.h"
#include "objects/core/com_identity.h"
#include "objects/core/object_type.h"

// A kind of shape animation: explosions, fire, smoke, debris, deaths. How it
// is drawn and timed, what it spawns, damages, sounds and becomes next. Its
// picture is loaded per theater, or on first use (DemandLoad) and then
// freed again after playing (FreeAfterPlaying).
//
// Picture file names: the base name is ImageName, the ID when that is empty;
// a Theater type takes the theater's extension (falling back to ".SHP"), any
// other ".SHP" with the theater letter for a NewTheater type (falling back to
// the generic letter).
class AnimTypeClass : public ObjectTypeClass {
public:
    static constexpr CLSID ClassID = Make_GUID("AE8B33DA-061C-11D2-ACA4-006008055BB5");

    // Joins AnimTypeRegistry (keeping its index) and the holders of type
    // pointers. A null name is a nameless type, as the class factory makes
    // it.
    explicit AnimTypeClass(const char* name = nullptr);
    // Frees a picture it owns; every holder lets go; it leaves the registry
    // and the holders.
    ~AnimTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static AnimTypeClass* Find_Or_Make(const char* name);
    // The registry index of that ID; -1 for none or a null name.
    static int32_t From_Name(const char* name);
    // The ID at that index; the empty text out of range.
    static const char* Name_From_Index(int32_t index);
    // The rows of the rules section, then those of the art section, each in
    // reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();
    // Theater set-up: every type's theater picture (Init_For_Theater), or,
    // for the theater loaded last, only the NewTheater types' pictures.
    static void Init(int32_t theater);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The object type's record, then the own fields; type pointers as keys.
    // A layer that is none of the layers fails the load.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // Every own type field that is the target becomes null.
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_ANIMTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The object type's part, then the own fields in key order (a type as
    // its ID when set).
    void Compute_CRC(CRCAccumulator& crc) const override;
    int32_t Get_Heap_ID() const override { return HeapID; }
    // The theater picture of a Theater type that is not demand loaded (an
    // owned one freed first), and the picture of a NewTheater type.
    void Init_For_Theater(int32_t theater) override;
    // False, reading nothing, without the type's section.
    bool Read_INI(GameINIClass& ini) override;
    // The picture; a DemandLoad type reads it (its own copy) on first use.
    const ShapeFile* Get_Image() override;

    // After playing: a DemandLoad, FreeAfterPlaying type frees a picture it
    // owns, to read it again when next used.
    void Free_Image();

    int32_t HeapID;
    bool Shadow;
    LayerType Layer;
    bool AltPalette;
    bool Flat;
    bool Flamer;
    bool Normalized;
    bool Translucent;
    bool Scorch;
    bool Crater;
    bool ForceBigCraters;
    bool PingPong;
    bool Reverse;
    bool PsiWarning;
    bool XeloriteChainReaction;
    // Frames between pictures.
    int32_t Rate;
    double Damage;
    int32_t Start;
    int32_t LoopStart;
    int32_t LoopEnd;
    int32_t LoopCount;
    AnimTypeClass* Next;
    int32_t DetailLevel;
    int32_t TranslucencyDetailLevel;
    Point2D RandomLoopDelay;
    int32_t Translucency;
    bool IsXelorite;
    bool HideIfNoOre;
    int32_t YSortAdjust;
    bool DemandLoad;
    bool FreeAfterPlaying;
    double Elasticity;
    double MaxXYVel;
    double MinZVel;
    AnimTypeClass* Spawns;
    int32_t SpawnCount;
    bool IsMeteor;
    bool IsVeins;
    int32_t XeloriteSpreadRadius;
    OverlayTypeClass* XeloriteSpawnType;
    bool IsAnimatedXelorite;
    bool ShouldFogRemove;
    bool IsFlamingGuy;
    int32_t RunningFrames;
    int32_t YDrawOffset;
    int32_t ZAdjust;
    // Sound numbers (indices of Vocs), -1 for none.
    int32_t StartSound;
    int32_t Report;
    int32_t StopSound;
    AnimTypeClass* BounceAnim;
    AnimTypeClass* ExpireAnim;
    AnimTypeClass* TrailerAnim;
    int32_t TrailerSeperation;
    int32_t DamageRadius;
    WarheadTypeClass* Warhead;
    bool Bouncer;
    bool Tiled;
    bool ShouldUseCellDrawer;
    bool UseNormalLight;
    // Bounds of a random delay between pictures, as Rate; -1 for none.
    Point2D RandomRate;
    // From the picture on first use by an animation, not saved: the stage
    // count (frames, halved for Shadow; -1 until known) and the frame of
    // greatest area.
    int32_t Stages = -1;
    int32_t LargestFrame = 0;

private:
    // The file names of the picture for the theater: the name, then the one
    // tried when it is missing (empty when none).
    void Picture_Names(int32_t theater, char (&name)[32], char (&fallback)[32]) const;

    // The theater Init loaded last; -1 before the first.
    static int32_t LoadedTheater;
};
