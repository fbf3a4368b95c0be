/*
 * Keeps the overlay types of the rules: reads them from the INI files, finds their pictures, draws
 * them, gives their radar colour and saves and loads them. Types enter a shared registry when
 * constructed and leave it when destroyed. Read_INI fills the fields and fetches pictures that
 * need no theater, then Init fetches the theater-dependent ones, so Init has to follow the rules
 * reading and run again for a new theater. Types marked DemandLoad skip both and get their picture
 * in Get_Image on first use. Placing an overlay on the map goes through the OverlayRows function
 * table, which is filled elsewhere.
 */
#include "rules/overlay_type.h"

#include <new>
#include <string_view>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "map/theater/theater.h"
#include "objects/core/save_stream.h"
#include "rules/anim_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/type_fields.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"

template <>
struct RegistryTraits<OverlayTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<OverlayTypeClass*>* Registry = &OverlayTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t OverlayTypeClass::*HeapField = &OverlayTypeClass::ArrayIndex;
    // It holds an animation type (CellAnim), which may go first.
    static constexpr HolderMoment Holders = HolderMoment::AFTER_APPEND;
};

namespace {

using Registry = TypeRegistry<OverlayTypeClass>;
using O = OverlayTypeClass;

constexpr int32_t OVERLAY_DRAW_FLAGS = 0x600;
// Full light for a picture drawn without a cell's lighting.
constexpr int32_t OVERLAY_DRAW_INTENSITY = 1000;
// The frame header bytes that hold its radar colour.
constexpr int32_t RADAR_COLOR_AT = 12;

// The current Land is passed as the default, so a section without the key, or with an empty value,
// leaves the field as it was.
void Read_Land(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    ::LandType& land = static_cast<O&>(type).Land;
    land = ::LandType(Get_LandType(ini, section, key, land));
}

// The order matters: Read_INI splits this table at LATE_KEYS_START and reads the first part before
// the picture and the rest after it. A new key belongs in the part whose moment it needs, and an
// insertion in the first part moves the split.
constexpr TypeKey OverlayKeys[] = {
    {"Land", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Land},
    Plain_Key<&O::Wall>("Wall"),
    Plain_Key<&O::Xelorite>("Xelorite"),
    Plain_Key<&O::Crate>("Crate"),
    Plain_Key<&O::CrateTrigger>("CrateTrigger"),
    Plain_Key<&O::Explodes>("Explodes"),
    Plain_Key<&O::Overrides>("Overrides"),
    Plain_Key<&O::CellAnim>("CellAnim", RTTI_ANIMTYPE),
    // Read after the picture.
    Plain_Key<&O::NoUseTileLandType>("NoUseTileLandType"),
    Plain_Key<&O::IsVeinholeMonster>("IsVeinholeMonster"),
    Plain_Key<&O::IsVeins>("IsVeins"),
    Plain_Key<&O::ChainReaction>("ChainReaction"),
    Plain_Key<&O::DrawFlat>("DrawFlat"),
    Plain_Key<&O::IsARock>("IsARock"),
    Plain_Key<&O::IsRubble>("IsRubble"),
};
// Stops the build when the table and LATE_KEYS_START no longer agree on where the late part
// begins.
static_assert(std::string_view(OverlayKeys[O::LATE_KEYS_START].Key) == "NoUseTileLandType");

constexpr TypeKey OverlayArtKeys[] = {
    Plain_Key<&O::DamageLevels>("DamageLevels"),
    Plain_Key<&O::DemandLoad>("DemandLoad"),
};

// One field list serves both directions, so saving and loading cannot drift apart. Overlay is
// const when saving and mutable when loading.
template <class Stream, class Overlay>
void Transfer_Fields(Stream& stream, Overlay& o)
{
    const auto all = [&stream](auto&... fields) { (Transfer(stream, fields), ...); };
    // This order is the layout of the saved record; adding, removing or moving a field makes
    // earlier records unreadable.
    all(o.ArrayIndex, o.Land, o.CellAnim, o.DamageLevels, o.Wall, o.Xelorite, o.Crate, o.CrateTrigger,
        o.NoUseTileLandType, o.IsVeinholeMonster, o.IsVeins, o.DemandLoad, o.Explodes, o.ChainReaction, o.Overrides,
        o.DrawFlat, o.IsRubble, o.IsARock);
}

void Save_Fields(SaveStream& out, ObjectTypeClass& type)
{
    Transfer_Fields(out, static_cast<const O&>(type));
}

void Load_Fields(LoadStream& in, ObjectTypeClass& type)
{
    Transfer_Fields(in, static_cast<O&>(type));
}

// The picture's file name for the theater: the image name with the
// theater's extension for a Theater type, else with ".SHP" and, for a
// NewTheater type, the theater's letter. False for a name that is no bare
// name or a Theater type without a theater.
bool Picture_Name(const OverlayTypeClass& type, int32_t theater, char* name, int32_t size)
{
    if (type.Theater) {
        // The theater's suffix takes the place of "SHP" here, and NewTheater is not looked at when
        // Theater is set.
        const TheaterRecord* const record = Theater_Record(theater);
        return record != nullptr && Art_File_Name(name, size, type.ImageName, "", record->Suffix);
    }
    if (!Art_File_Name(name, size, type.ImageName, "", "SHP")) {
        return false;
    }
    // The fixup rewrites the finished file name in place, so it has to come after Art_File_Name.
    if (type.NewTheater) {
        ObjectTypeClass::Theater_Fixup(name, theater);
    }
    return true;
}

}  // namespace

OverlayTypeRows OverlayRows;

std::vector<RowOwner> Overlay_Type_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, OverlayRows, Make_Overlay,
                     "Overlays, walls, resource cells, smudges, crates on the map, cell set-up pass");
    return missing;
}

// The vertical shift adds up from independent tests. A wall gives -12, a wall on railroad land
// -13, a plain railroad overlay -1, and the veins overlay -12 - 1 = -13.
Point2D Overlay_Draw_Offset(const OverlayTypeClass& type)
{
    // The veins overlay sits like the raised overlays and one higher still.
    constexpr int32_t VEINS = 126;
    const bool raised = type.Xelorite || type.Wall || type.Crate || type.ArrayIndex == VEINS;
    int32_t dy = raised ? -12 : 0;
    if (type.Land == LAND_RAILROAD) {
        --dy;
    }
    if (type.ArrayIndex == VEINS) {
        --dy;
    }
    return Point2D(0, dy);
}

OverlayTypeClass::OverlayTypeClass(const char* name)
    : ObjectTypeClass(name)
    , ArrayIndex(-1)
    , Land(LAND_CLEAR)
    , CellAnim(nullptr)
    , DamageLevels(1)
    , Wall(false)
    , Xelorite(false)
    , Crate(false)
    , CrateTrigger(false)
    , NoUseTileLandType(true)
    , IsVeinholeMonster(false)
    , IsVeins(false)
    , DemandLoad(false)
    , Explodes(false)
    , ChainReaction(false)
    , Overrides(false)
    , DrawFlat(true)
    , IsRubble(false)
    , IsARock(false)
{
    Strength = 1;
    RadarInvisible = true;
    Selectable = false;
    Insignificant = true;
    // Overlays are not drawn as cell markings.
    CellMarkingFlag = false;
    // Entering comes last, after the initialiser list has set ArrayIndex to -1, so the index given
    // on registration is not overwritten.
    Registry::Enter(this);
}

OverlayTypeClass::~OverlayTypeClass()
{
    Registry::Leave(this);
}

OverlayTypeClass* OverlayTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t OverlayTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

std::span<const TypeKey> OverlayTypeClass::Keys()
{
    return OverlayKeys;
}

std::span<const TypeKey> OverlayTypeClass::Art_Keys()
{
    return OverlayArtKeys;
}

// Renews the pictures that depend on the theater; the others keep what Read_INI gave them.
void OverlayTypeClass::Init(int32_t theater)
{
    for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
        OverlayTypeClass* const type = OverlayTypeRegistry[i];
        if (type->DemandLoad) {
            // A loaded picture belongs to the former theater. Once it is freed, the next Get_Image
            // call reads the one for the current theater.
            if ((type->Theater || type->NewTheater) && type->ImageAllocated) {
                type->Free_Image_Data();
            }
            continue;
        }
        if (!type->Theater && !type->NewTheater) {
            continue;
        }
        char name[IMAGE_NAME_LENGTH + 16];
        const void* data = nullptr;
        int32_t size = 0;
        // Freed before the lookup, so a type whose new picture cannot be named or found ends up
        // with none rather than the former theater's.
        type->Free_Image_Data();
        if (!Picture_Name(*type, theater, name, sizeof(name))) {
            continue;
        }
        bool found = Fetch_Cached_Shape(name, data, size);
        if (!found) {
            // Second try under the generic name, which replaces the theater's name in the same
            // buffer.
            Generic_Fixup(name);
            found = Fetch_Cached_Shape(name, data, size);
        }
        if (found) {
            type->Set_Image(data, size, false);
        }
    }
}

// Reads in a fixed order: object fields, early keys, art keys, picture, late keys. DemandLoad
// comes from the art section, so that section must be read before the picture is decided on.
bool OverlayTypeClass::Read_INI(GameINIClass& ini)
{
    if (!Read_Object_INI(ini, false)) {
        return false;
    }
    const std::span<const TypeKey> keys = Keys();
    Read_Type_Keys(*this, ini, IniName, keys.first(LATE_KEYS_START));
    Read_Type_Keys(*this, ArtINI, ImageName, OverlayArtKeys);
    // A Xelorite overlay gets wood armour whatever was set before. Its land changes only from
    // clear, even if the INI says clear outright; any other land stays.
    if (Xelorite) {
        Armor = ARMOR_WOOD;
        if (Land == LAND_CLEAR) {
            Land = LAND_XELORITE;
        }
    }
    // Theater types wait for Init, which knows the theater. A NewTheater type gets the picture
    // without the theater's letter here, and Init replaces it.
    if (!Theater && !DemandLoad) {
        char name[IMAGE_NAME_LENGTH + 16];
        const void* data = nullptr;
        int32_t size = 0;
        if (Art_File_Name(name, sizeof(name), ImageName, "", "SHP") && Fetch_Cached_Shape(name, data, size)) {
            Set_Image(data, size, false);
        } else {
            Free_Image_Data();
        }
    }
    Read_Type_Keys(*this, ini, IniName, keys.subspan(LATE_KEYS_START));
    return true;
}

// The house is ignored. The result is false when the row is not filled or the row makes no
// overlay.
bool OverlayTypeClass::Create_And_Place(Cell cell, HouseClass*)
{
    return OverlayRows.Make_Overlay != nullptr && OverlayRows.Make_Overlay(*this, cell) != nullptr;
}

ObjectClass* OverlayTypeClass::Create_One_Of(HouseClass*)
{
    // The overlay is made at cell 0,0, as the caller gives no place.
    return OverlayRows.Make_Overlay != nullptr ? OverlayRows.Make_Overlay(*this, Cell(0, 0)) : nullptr;
}

// Returns the picture, reading it first for a DemandLoad type that has none. A failed read leaves
// Image null, so null is returned and the next call tries again.
const ShapeFile* OverlayTypeClass::Get_Image()
{
    if (Image != nullptr || !DemandLoad) {
        return Image;
    }
    Mono_Printf("Demand loading image for %s\n", IniName);
    char name[IMAGE_NAME_LENGTH + 16];
    int32_t size = 0;
    if (!Picture_Name(*this, Current_Theater(), name, sizeof(name))) {
        return nullptr;
    }
    // Through the archives and the data folder.
    GameFileClass file(name);
    if (uint8_t* const data = Read_Whole_File(file, size)) {
        // The buffer was read for this type alone, hence true, where cached shapes are set with
        // false; Init later frees such a picture if it depends on the theater.
        Set_Image(data, size, true);
    }
    return Image;
}

RGBClass OverlayTypeClass::Radar_Color(int32_t frame) const
{
    // Image is read directly, so asking for a radar colour does not load a DemandLoad picture;
    // without one the cell animation's picture stands in.
    const ShapeFile* shape = Image;
    if (shape == nullptr && CellAnim != nullptr) {
        shape = CellAnim->Image;
    }
    // The unsigned comparison also turns away negative frames: -1 becomes 4294967295, beyond the
    // frame count. The default colour is returned then.
    if (shape == nullptr || uint32_t(frame) >= uint32_t(shape->Get_Frame_Count())) {
        return RGBClass();
    }
    const ShapeFrameHeader* const header = shape->Get_Frame_Header(frame);
    if (header == nullptr) {
        return RGBClass();
    }
    // Extra is indexed from header byte 9, so 12 - 9 = 3 and the colour is Extra[3], Extra[4] and
    // Extra[5].
    constexpr int32_t at = RADAR_COLOR_AT - 9;
    const uint8_t red = header->Extra[at];
    const uint8_t green = header->Extra[at + 1];
    const uint8_t blue = header->Extra[at + 2];
    // The resource runs keep their colours in the other order.
    if ((ArrayIndex >= 127 && ArrayIndex <= 138) || (ArrayIndex >= 147 && ArrayIndex <= 158)) {
        // Green and blue change places: bytes 10, 20, 30 give the colour 10, 30, 20.
        return RGBClass(red, blue, green);
    }
    return RGBClass(red, green, blue);
}

void OverlayTypeClass::Draw_It(const Point2D& point, const TRect<int>& window, int32_t frame)
{
    const ShapeFile* const image = Get_Image();
    if (image == nullptr) {
        return;
    }
    // A point is relative to the tactical view: with TacticalRect at 0,16 the point 100,50 is
    // drawn at 130,81. Overlay_Draw_Offset is not applied here, so the caller has to add it.
    const Point2D at(point.X + TacticalRect.X + 30, point.Y + TacticalRect.Y + 15);
    Draw_Shape_Frame(DrawingSurface, PaletteDrawer, image, frame, &at, &window, ShapeFlags(OVERLAY_DRAW_FLAGS),
                     nullptr, 0, 0, OVERLAY_DRAW_INTENSITY, nullptr, 0, 0, 0);
}

void OverlayTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    // CellAnim points to a type held in another registry, so the pointer must not outlive that
    // type.
    type_fields::Drop(CellAnim, target);
}

void OverlayTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractTypeClass::Compute_CRC(crc);
    // Strength is folded here because the call above goes to AbstractTypeClass, past the direct
    // base. Changing the fields or their order changes the checksum.
    type_fields::Fold_Fields(crc, ArrayIndex, Land, DamageLevels, Strength, Wall, Xelorite, Crate, CrateTrigger,
                             Explodes);
}

HRESULT OverlayTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    return Save_Record(stream, clear_dirty, &Save_Fields);
}

HRESULT OverlayTypeClass::Load(IStream* stream)
{
    const HRESULT result = Load_Record(stream, &Load_Fields);
    if (FAILED(result)) {
        return result;
    }
    // The cells index their land tables by it.
    if (Land < LAND_NONE || Land >= LAND_COUNT) {
        // A record with a land outside the range is refused; LAND_NONE passes.
        return E_FAIL;
    }
    // DemandLoad types stay without a picture until Get_Image asks for it.
    if (!DemandLoad) {
        Load_Image();
    }
    return S_OK;
}
