#pragma once
#include <cstdint>
#include <span>

#include "foundation/sorted_index.h"
#include "graphics/color/rgb.h"
#include "objects/core/abstract_type.h"
#include "rules/armor_type.h"

class FileClass;

// The type of everything that can be placed on the map; every object type is
// also listed among all object types (ObjectTypes, in construction order).
//
// Its picture is a shape file or a voxel model. File names are built from
// ImageName, which comes from the rules text: only a bare name (no folder, no
// "..", at most 24 characters) is looked for, in the archives and the data
// folder; anything else is not found.
//
// A shape fetched from a cached archive lies in the archive's memory; one
// read from a file is the type's own (ImageAllocated) and freed with it.
// Either is held as a ShapeFile view, which checks every frame against the
// file's size.
class ObjectTypeClass : public AbstractTypeClass {
public:
    // Vehicles with several turrets keep a model per turret.
    static constexpr int32_t MAX_TURRETS = 15;
    static constexpr int32_t VOXEL_CACHE_COUNT = 4;
    // Which of VoxelImageCaches keeps what.
    enum VoxelCacheKind : int32_t { CACHE_BODY, CACHE_TURRET, CACHE_BARREL, CACHE_SHADOW };
    // Longest name of an art file without its extension.
    static constexpr int32_t IMAGE_NAME_LENGTH = INI_NAME_LENGTH;

    // A voxel body or piece: the model and its motion, both owned; either
    // may be null.
    struct VoxelModel {
        VoxLibClass* Voxel = nullptr;
        MotLibClass* Motion = nullptr;
    };

    // Drawn images of the voxel model by key; the images live in ImageArena.
    using VoxelImageCache = SortedIndexClass<void*>;

    // The shapes every object shares (pips and the talk bubble).
    enum SharedShapeType : int32_t {
        SHARED_PIP_BOARD,
        SHARED_PIPS,
        SHARED_PIPS2,
        SHARED_TALK_BUBBLE,
        SHARED_SHAPE_COUNT,
    };
    struct SharedShape {
        const char* FileName;
        ShapeFile* Shape;
        // The bytes were read here and are freed with the shape; otherwise
        // they lie in a cached archive.
        bool Allocated;
    };
    static SharedShape SharedShapes[SHARED_SHAPE_COUNT];

    // ImageName is the ID; the type joins ObjectTypes (a failed append
    // leaves it out).
    explicit ObjectTypeClass(const char* name = nullptr);
    // Load form: no picture, no models, empty caches; the rest is for Load.
    explicit ObjectTypeClass(const NoInitClass& marker);
    // Leaves ObjectTypes and frees the picture it owns, the caches and every
    // model.
    ~ObjectTypeClass() override;

    // The type's keys, then (unless the type has a voxel picture) its shape
    // and, when named, its alpha shape. False, reading nothing, without the
    // type's section.
    bool Read_INI(GameINIClass& ini) override;

    virtual Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const;
    // The houses that may own the type, one bit each.
    virtual uint32_t Get_Ownable() const;
    virtual int32_t Max_Pips() const;
    virtual void Get_Dimensions(int32_t& x, int32_t& y, int32_t& z) const;
    // One cell by two height levels, in leptons.
    virtual void Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const;
    // A new object of the type for the house, not placed; null here.
    virtual ObjectClass* Create_One_Of(HouseClass* house);
    virtual int32_t Cost_Of(HouseClass* house) const;
    virtual int32_t Scaled_Cost() const;
    virtual bool Create_And_Place(Cell cell, HouseClass* house);
    // The cells the object covers, relative to its own, ended by
    // (0x7FFF, 0x7FFF); the one cell (0, 0) here.
    virtual const Cell* Occupy_List(bool placement = false) const;
    // The house's building that can produce the type: out of limbo, not
    // being sold, making this kind, sharing an owner with the type, naval
    // only for naval vehicles; with require_flag IsFactoryReady, with
    // ask_house the house's Can_Build above 0; a docking aircraft needs a
    // free contact slot unless docking is ignored. The primary factory at
    // once, else the last found; null when none.
    virtual BuildingClass* Who_Can_Build_Me(bool ignore_docking, bool require_flag, bool ask_house,
                                            HouseClass* house) const;
    virtual const ShapeFile* Get_Cameo() const;
    virtual const ShapeFile* Get_Image();

    // The shape picture for the scenario's theater (see Load_Image_For).
    void Load_Image();
    // The voxel body named by ImageName and, when their files exist, its
    // pieces: "TUR" and "BARL"; a model per turret ("TUR", "TUR1" ...,
    // "BARL", "BARL1" ..., all needed) for a vehicle with a turret count; for
    // a vehicle without a turret only its alternate turret ("W" for "APC",
    // then "WO" with NoSpawnAlt). A missing or bad body, or a bad piece,
    // frees the body and the turret models and answers false.
    bool Load_Voxel();
    // The "TUR" and "BARL" pieces, when their files exist, of a vehicle with a
    // turret that is drawn as a shape (it has an image).
    void Load_Turret_Barrel();
    // A voxel piece of turret `index` (0 to 14): "TUR" and "BARL", then the
    // number for turrets after the first. True only when the file was there
    // and both parts built; otherwise the slot is left empty.
    bool Load_Turret_Voxel(int32_t index);
    bool Load_Barrel_Voxel(int32_t index);
    void Free_Turret_Voxels();

    // The theater's letter into the second character of a name that begins
    // with G, N or C and then A or T (any case); nothing for theater -1.
    static void Theater_Fixup(char* name, int32_t theater);
    // "G" into the second character, the name tried when the theater's is
    // missing.
    static void Generic_Fixup(char* name);
    static void Load_Shared_Shapes();
    static void Free_Shared_Shapes();
    // Empties every type's caches and rewinds ImageArena.
    static void Clear_Voxel_Caches();
    // Off: drawings key no voxel part, so none is kept or looked up.
    static inline bool CacheVoxels = true;
    // The scenario's theater, -1 without a scenario.
    static int32_t Current_Theater();

    // The rows of the rules section, then those of the art section (named by
    // ImageName), each in reading order.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();

    RGBClass RadialColor;
    ArmorType Armor;
    int32_t Strength;
    ShapeFile* Image;
    bool ImageAllocated;
    ShapeFile* AlphaImage;
    VoxelModel MainVoxel;
    VoxelModel TurretVoxel;
    VoxelModel BarrelVoxel;
    VoxelModel TurretVoxels[MAX_TURRETS];
    VoxelModel BarrelVoxels[MAX_TURRETS];
    bool NoSpawnAlt;
    int32_t MaxDimension;
    // Sound numbers (indices of Vocs), -1 for none.
    int32_t CrushSound;
    int32_t AmbientSound;
    char ImageName[IMAGE_NAME_LENGTH + 1];
    bool AlternateArcticArt;
    // ImageName carries the arctic "A".
    bool ArcticArtInUse;
    char AlphaImageName[IMAGE_NAME_LENGTH + 1];
    bool Theater;
    bool Crushable;
    bool Bombable;
    bool RadarInvisible;
    bool Selectable;
    bool LegalTarget;
    bool Insignificant;
    bool Immune;
    bool CellMarkingFlag;
    bool Voxel;
    bool NewTheater;
    bool HasRadialIndicator;
    bool IgnoresFirestorm;
    bool UseLineTrail;
    RGBClass LineTrailColor;
    int32_t LineTrailColorDecrement;
    VoxelImageCache VoxelImageCaches[VOXEL_CACHE_COUNT];
    // Objects of the type join Logic when placed. No key and not saved: the
    // constructors of the types whose objects think set it.
    bool IsLogicObject = false;

protected:
    // Read_INI with or without loading the shape picture (the alpha shape is
    // fetched either way).
    bool Read_Object_INI(GameINIClass& ini, bool load_picture);
    // The shape picture: the arctic name in snow, then ImageName with ".SHP"
    // (or the theater's extension for a Theater type; the theater letter for
    // a NewTheater one) from the cached archives. The old picture goes first.
    void Load_Image_For(int32_t theater);
    // Replaces the picture: a view over the bytes, owned or not.
    void Set_Image(const void* data, int32_t size, bool allocated);
    // The picture of a theater set-up: the ID with the theater's extension
    // from the cached archives; none when it is not there.
    void Fetch_Theater_Image(const char* extension);
    // What the types of effects (animations, projectiles) change of the
    // defaults: not on the radar, not selectable, no target, insignificant,
    // immune.
    void Effect_Defaults();
    // ImageName without the arctic "A" it carries.
    void Drop_Arctic_Letter();
    void Free_Image_Data();
    void Empty_Voxel_Caches();
    void Free_Models();
    // The AlphaImage of AlphaImageName, from the cached archives.
    void Fetch_Alpha_Image();

    // The concrete classes' records: the type part, the object type's
    // fields, then the class's own through `fields`. The load clears what was
    // drawn or loaded first and fetches the alpha shape again; an armour that
    // is none of the armours fails it.
    using SaveFields = void (*)(SaveStream& stream, ObjectTypeClass& type);
    using LoadFields = void (*)(LoadStream& stream, ObjectTypeClass& type);
    HRESULT Save_Record(IStream* stream, int32_t clear_dirty, SaveFields fields);
    HRESULT Load_Record(IStream* stream, LoadFields fields);
};

// A file name of the art: `base` + `suffix` + "." + `extension` into `out`.
// False, with `out` empty, when `base` is no bare name of at most
// IMAGE_NAME_LENGTH characters or the whole does not fit.
bool Art_File_Name(char* out, int32_t size, const char* base, const char* suffix, const char* extension);

// The whole file, in a block of its own (size in `size`, to be freed with
// delete[]); null when it cannot be read whole.
uint8_t* Read_Whole_File(FileClass& file, int32_t& size);

// A whole shape file from the cached archives: its bytes (the archive's) and
// size; false when no cached archive holds it.
bool Fetch_Cached_Shape(const char* file_name, const void*& data, int32_t& size);
