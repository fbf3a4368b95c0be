/*
 * Gives object types their defaults, reads them from the rules and art texts, and saves and loads
 * their common fields. Reading goes in stages that feed each other: the rules keys settle
 * ImageName, ImageName picks the art section, and the art keys decide whether a shape picture is
 * loaded. A saved record holds plain values only, so loading drops pictures, models and caches and
 * fetches just the alpha shape again. The remaining methods are plain answers for derived types to
 * override.
 */
#include "objects/core/object_type.h"

#include <cstring>

#include "app/globals.h"
#include "foundation/map_constants.h"
#include "foundation/type_list.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "objects/core/detach.h"
#include "objects/core/save_stream.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/type_key.h"
#include "scenario/scenario.h"

namespace {

using O = ObjectTypeClass;

// The one cell of a type that covers no more.
constexpr Cell SingleCell[] = {Cell(0, 0), Cell(0x7FFF, 0x7FFF)};

template <auto Field>
void Read_Name(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // Must stay a reference to the array: as a pointer, sizeof below would give the pointer's
    // size. The present name is also passed as the default.
    auto& name = type_key::Field_Of<Field>(type);
    ini.Get_String(section, key, name, name, sizeof(name));
}

void Read_Armor(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // The cast is unchecked, so this row may only be used on an ObjectTypeClass. The present
    // armour is handed over as the fallback.
    ArmorType& armor = static_cast<O&>(type).Armor;
    armor = Get_Armor(ini, section, key, armor);
}

constexpr TypeKey ObjectKeys[] = {
    {"Image", TypeKeyForm::NAME, RTTI_NONE, &Read_Name<&O::ImageName>},
    {"AlphaImage", TypeKeyForm::NAME, RTTI_NONE, &Read_Name<&O::AlphaImageName>},
    Sound_Key<&O::CrushSound>("CrushSound"),
    Sound_Key<&O::AmbientSound>("AmbientSound"),
    Plain_Key<&O::Crushable>("Crushable"),
    Plain_Key<&O::Bombable>("Bombable"),
    Plain_Key<&O::NoSpawnAlt>("NoSpawnAlt"),
    Plain_Key<&O::AlternateArcticArt>("AlternateArcticArt"),
    Plain_Key<&O::RadarInvisible>("RadarInvisible"),
    Plain_Key<&O::Selectable>("Selectable"),
    Plain_Key<&O::LegalTarget>("LegalTarget"),
    {"Armor", TypeKeyForm::ARMOR, RTTI_NONE, &Read_Armor},
    Plain_Key<&O::Strength>("Strength"),
    Plain_Key<&O::Immune>("Immune"),
    Plain_Key<&O::Insignificant>("Insignificant"),
    Plain_Key<&O::HasRadialIndicator>("HasRadialIndicator"),
    Plain_Key<&O::RadialColor>("RadialColor"),
    Plain_Key<&O::IgnoresFirestorm>("IgnoresFirestorm"),
};

constexpr TypeKey ObjectArtKeys[] = {
    Plain_Key<&O::UseLineTrail>("UseLineTrail"),
    Plain_Key<&O::LineTrailColor>("LineTrailColor"),
    Plain_Key<&O::LineTrailColorDecrement>("LineTrailColorDecrement"),
    Plain_Key<&O::Theater>("Theater"),
    Plain_Key<&O::NewTheater>("NewTheater"),
    Plain_Key<&O::Voxel>("Voxel"),
};

template <std::size_t N>
void Copy_Name(char (&destination)[N], const char* source)
{
    // Cuts a long name to fit and leaves room for the terminator: with N of 25, a 30-character
    // source keeps its first 24. The source must not be null.
    const std::size_t length = strnlen(source, N - 1);
    std::memmove(destination, source, length);
    destination[length] = '\0';
}

// The fields saved after the type part, in declaration order; what was
// loaded or drawn (pictures, models, caches) is not saved.
template <class Stream, class Type>
void Transfer_Fields(Stream& stream, Type& o)
{
    // The fold over the comma runs strictly left to right, so the order of the arguments is the
    // order in the stream.
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    // Saving and loading share this list, which keeps the two in step. Adding, removing or moving
    // a field changes the record's layout, and records written before no longer line up.
    all(o.RadialColor.Red, o.RadialColor.Green, o.RadialColor.Blue, o.Armor, o.Strength, o.NoSpawnAlt,
        o.MaxDimension, o.CrushSound, o.AmbientSound, o.ImageName, o.AlternateArcticArt, o.ArcticArtInUse,
        o.AlphaImageName, o.Theater, o.Crushable, o.Bombable, o.RadarInvisible, o.Selectable, o.LegalTarget,
        o.Insignificant, o.Immune, o.CellMarkingFlag, o.Voxel, o.NewTheater, o.HasRadialIndicator,
        o.IgnoresFirestorm, o.UseLineTrail, o.LineTrailColor.Red, o.LineTrailColor.Green, o.LineTrailColor.Blue,
        o.LineTrailColorDecrement);
}

}  // namespace

// The entries stand in the order of SharedShapeType; change both together.
ObjectTypeClass::SharedShape ObjectTypeClass::SharedShapes[SHARED_SHAPE_COUNT] = {
    {"PIPBRD.SHP", nullptr, false},
    {"PIPS.SHP", nullptr, false},
    {"PIPS2.SHP", nullptr, false},
    {"TALKBUBL.SHP", nullptr, false},
};

ObjectTypeClass::ObjectTypeClass(const char* name)
    : AbstractTypeClass(name)
    , RadialColor()
    , Armor(ARMOR_NONE)
    , Strength(0)
    , Image(nullptr)
    , ImageAllocated(false)
    , AlphaImage(nullptr)
    , NoSpawnAlt(false)
    , MaxDimension(0)
    , CrushSound(-1)
    , AmbientSound(-1)
    , ImageName()
    , AlternateArcticArt(false)
    , ArcticArtInUse(false)
    , AlphaImageName()
    , Theater(false)
    , Crushable(false)
    , Bombable(true)
    , RadarInvisible(false)
    , Selectable(true)
    , LegalTarget(true)
    , Insignificant(false)
    , Immune(false)
    , CellMarkingFlag(true)
    , Voxel(false)
    , NewTheater(false)
    , HasRadialIndicator(false)
    , IgnoresFirestorm(false)
    , UseLineTrail(false)
    , LineTrailColor(128, 128, 128)
    , LineTrailColorDecrement(16)
{
    // The ID is the first picture name, so a type without an Image key uses the art section and
    // files of its own ID.
    Copy_Name(ImageName, IniName);
    Add_Growing(ObjectTypes, static_cast<ObjectTypeClass*>(this));
}

// The pointers are nulled because Load_Record frees what they hold before fetching anew. Plain
// fields such as Strength have no usable value until the record is read.
ObjectTypeClass::ObjectTypeClass(const NoInitClass& marker)
    : AbstractTypeClass(marker)
    , Image(nullptr)
    , ImageAllocated(false)
    , AlphaImage(nullptr)
{
}

ObjectTypeClass::~ObjectTypeClass()
{
    // Leaves the list first, so that a walk over ObjectTypes cannot meet a type whose pictures and
    // models are already gone.
    Unlist_Type(ObjectTypes, this);
    Free_Image_Data();
    delete AlphaImage;
    AlphaImage = nullptr;
    Empty_Voxel_Caches();
    Free_Models();
}

// Overwrites the five fields outright, so it belongs before the keys are read; called later, it
// would undo what the rules set.
void ObjectTypeClass::Effect_Defaults()
{
    RadarInvisible = true;
    Selectable = false;
    LegalTarget = false;
    Insignificant = true;
    Immune = true;
}

bool ObjectTypeClass::Read_INI(GameINIClass& ini)
{
    return Read_Object_INI(ini, true);
}

bool ObjectTypeClass::Read_Object_INI(GameINIClass& ini, bool load_picture)
{
    if (!AbstractTypeClass::Read_INI(ini)) {
        return false;
    }
    // The arctic "A" is the picture loader's: the name read is the one
    // without it, so a second reading comes to the same name.
    Drop_Arctic_Letter();
    // The rules come first because the Image key can change ImageName: a type ABC with Image=XYZ
    // reads its art keys from section XYZ.
    Read_Type_Keys(*this, ini, IniName, ObjectKeys);
    Read_Type_Keys(*this, ArtINI, ImageName, ObjectArtKeys);
    // Voxel is an art key, so it can be tested only after both readings.
    if (!Voxel && load_picture) {
        Load_Image();
    }
    if (AlphaImageName[0] != '\0') {
        Fetch_Alpha_Image();
    }
    return true;
}

Coordinate& ObjectTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    // No shift here. Place_On_Map stands the object at the result, so an override decides where it
    // really comes to rest.
    out = coord;
    return out;
}

uint32_t ObjectTypeClass::Get_Ownable() const
{
    // All 32 bits set: no house is ruled out unless a derived type narrows it.
    return 0xFFFFFFFFu;
}

int32_t ObjectTypeClass::Max_Pips() const
{
    return 0;
}

void ObjectTypeClass::Get_Dimensions(int32_t& x, int32_t& y, int32_t& z) const
{
    x = 10;
    y = 10;
    z = 10;
}

void ObjectTypeClass::Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const
{
    x = 256;
    y = 256;
    z = 2 * LevelHeight;
}

ObjectClass* ObjectTypeClass::Create_One_Of(HouseClass*)
{
    return nullptr;
}

int32_t ObjectTypeClass::Cost_Of(HouseClass*) const
{
    return 0;
}

int32_t ObjectTypeClass::Scaled_Cost() const
{
    return 0;
}

bool ObjectTypeClass::Create_And_Place(Cell, HouseClass*)
{
    return false;
}

const Cell* ObjectTypeClass::Occupy_List(bool) const
{
    return SingleCell;
}

const ShapeFile* ObjectTypeClass::Get_Cameo() const
{
    return nullptr;
}

const ShapeFile* ObjectTypeClass::Get_Image()
{
    // The type keeps ownership, and the pointer goes stale when the picture is replaced or freed,
    // as on loading.
    return Image;
}

int32_t ObjectTypeClass::Current_Theater()
{
    return Scen != nullptr ? Scen->Theater : -1;
}

std::span<const TypeKey> ObjectTypeClass::Keys()
{
    return ObjectKeys;
}

std::span<const TypeKey> ObjectTypeClass::Art_Keys()
{
    return ObjectArtKeys;
}

HRESULT ObjectTypeClass::Save_Record(IStream* stream, int32_t clear_dirty, SaveFields fields)
{
    SaveStream out(stream);
    if (FAILED(Save_Type(out, false))) {
        return out.Result();
    }
    Transfer_Fields(out, *this);
    fields(out, *this);
    // Only a record written whole clears Dirty; after a failed save the type still counts as
    // changed.
    if (SUCCEEDED(out.Result()) && clear_dirty != 0) {
        Dirty = false;
    }
    return out.Result();
}

HRESULT ObjectTypeClass::Load_Record(IStream* stream, LoadFields fields)
{
    Empty_Voxel_Caches();
    Free_Models();
    LoadStream in(stream);
    const HRESULT result = Load_Type(in);
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    // Runs before the stream's result is checked, so the function must not rely on the values it
    // has just read.
    fields(in, *this);
    if (FAILED(in.Result())) {
        return in.Result();
    }
    // The armour picks an entry of every warhead's table.
    if (Armor < ARMOR_NONE || Armor >= ARMOR_COUNT) {
        return E_FAIL;
    }
    // The picture comes again from the derived type; the alpha shape now.
    Free_Image_Data();
    delete AlphaImage;
    AlphaImage = nullptr;
    if (AlphaImageName[0] != '\0') {
        Fetch_Alpha_Image();
    }
    return S_OK;
}
