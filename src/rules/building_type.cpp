/*
 * Reads building types from the rules and art, saves, loads and checksums them, and holds the
 * foundation cell tables and theater pictures they use. Read_INI drives tables of key rows whose
 * readers take the current field as default, then derives the cell lists, pictures, animation
 * records and docks in an order that matters. Visit_Fields is the one field list behind Save, Load
 * and Compute_CRC, while list pointers and pictures are rebuilt after a load. Pictures are either
 * views over cached archive bytes or own their memory, and Picture::Allocated tells which. The
 * remaining methods answer cost, size and placement questions, partly through the TechnoRows
 * function table.
 */
#include "rules/building_type.h"
#include "rules/techno_type_rows.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <new>
#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/debug.h"
#include "foundation/map_constants.h"
#include "foundation/saturate.h"
#include "foundation/text_ops.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "io/file/game_file.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "ai/house.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater.h"
#include "objects/core/object.h"
#include "rules/aircraft_type.h"
#include "rules/bullet_type.h"
#include "rules/ini_getters.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/super_weapon_type.h"
#include "rules/techno_subtype.h"
#include "rules/type_key.h"
#include "rules/type_registry.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

// Tells TypeRegistry which list holds the building types and which field gets the index. The
// specialization has to stand before the first use of TypeRegistry<BuildingTypeClass>, or the
// default traits would be instantiated instead.
template <>
struct RegistryTraits<BuildingTypeClass> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<BuildingTypeClass*>* Registry = &BuildingTypeRegistry;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t BuildingTypeClass::*HeapField = &BuildingTypeClass::HeapID;
};

namespace {

// Declared ahead because the destructor and Load free pictures well before the definitions, which
// stand in a later block of the same unnamed namespace.
bool Load_Picture(const char* name, BuildingTypeClass::Picture& picture, bool read);
void Free_Picture(BuildingTypeClass::Picture& picture);
bool Theater_File_Name(char* name, int32_t size, const char* base, const char* extension, int32_t theater);

using Registry = TypeRegistry<BuildingTypeClass>;
using B = BuildingTypeClass;
using type_key::Field_Of;

// ---- Foundations ----

struct FoundationShape {
    const char* Name;
    int32_t Width;
    int32_t Height;
};

// The position of a row is the foundation number that the Foundation field holds and Save writes,
// so a new shape goes at the end, with FOUNDATION_COUNT raised. Row 0 must stay 1x1: the
// constructor starts there and Read_Foundation treats 0 as the value that does not override.
constexpr FoundationShape Foundations[FOUNDATION_COUNT] = {
    {"1x1", 1, 1}, {"2x1", 2, 1}, {"1x2", 1, 2}, {"2x2", 2, 2}, {"2x3", 2, 3}, {"3x2", 3, 2},
    {"3x3", 3, 3}, {"3x5", 3, 5}, {"4x2", 4, 2}, {"3x3Refinery", 3, 3}, {"1x3", 1, 3}, {"3x1", 3, 1},
    {"4x3", 4, 3}, {"1x4", 1, 4}, {"1x5", 1, 5}, {"2x6", 2, 6}, {"2x5", 2, 5}, {"5x3", 5, 3},
    {"4x4", 4, 4}, {"3x4", 3, 4}, {"6x4", 6, 4}, {"0x0", 0, 0},
};

// Row numbers of the shapes that need special cell lists. They must agree with the table above:
// "3x3Refinery" is the tenth row, hence 9, and "0x0" the last, hence 21.
enum : int32_t {
    FOUNDATION_3X3 = 6,
    FOUNDATION_3X3_REFINERY = 9,
    FOUNDATION_4X3 = 12,
    FOUNDATION_2X6 = 15,
    FOUNDATION_2X5 = 16,
    FOUNDATION_4X4 = 18,
    FOUNDATION_3X4 = 19,
    FOUNDATION_6X4 = 20,
    FOUNDATION_0X0 = 21,
};

using CellList = std::array<Cell, FOUNDATION_LIST_SIZE>;

// Collects cell offsets at compile time for one foundation. Count is both the number of cells so
// far and the slot where the next one, or the terminator, goes.
struct CellListBuilder {
    CellList List{};
    int32_t Count = 0;
    // There is no bound check here, but the tables are constexpr, so a list that outgrows
    // FOUNDATION_LIST_SIZE stops the build instead of writing past the array. The longest occupy
    // list, 6x4, needs 24 cells and one more slot for the terminator.
    constexpr void Add(int x, int y) { List[Count++] = Cell(x, y); }
    constexpr CellList Finish()
    {
        // Walkers stop at the offset whose X and Y are both CELL_LIST_END, so the pair has to
        // follow the last cell even in an empty list.
        List[Count] = Cell(CELL_LIST_END, CELL_LIST_END);
        return List;
    }
};

// Lists the cells the building stands on, row by row from its top left cell. The refinery shape
// leaves out (2,1), the middle cell of its right column, and so occupies 8 cells where the plain
// 3x3 occupies 9.
constexpr CellList Make_Occupy(int32_t foundation)
{
    CellListBuilder list;
    const FoundationShape& shape = Foundations[foundation];
    for (int y = 0; y < shape.Height; ++y) {
        for (int x = 0; x < shape.Width; ++x) {
            if (foundation != FOUNDATION_3X3_REFINERY || x != 2 || y != 1) {
                list.Add(x, y);
            }
        }
    }
    return list.Finish();
}

// The ring one cell outside a width x height rectangle, row by row; the
// side cells of row `skip_row` left out when it is not -2.
constexpr void Add_Ring(CellListBuilder& list, int width, int height, int skip_row = -2)
{
    // Without a skipped row the ring has 2 * (width + height) + 4 cells: 8 round a 1x1, 14 round a
    // 3x2. The default of -2 lies above the first row visited, -1, and so matches nothing.
    for (int y = -1; y <= height; ++y) {
        for (int x = -1; x <= width; ++x) {
            const bool inside = x >= 0 && x < width && y >= 0 && y < height;
            const bool skipped = y == skip_row && (x == -1 || x == width);
            if (!inside && !skipped) {
                list.Add(x, y);
            }
        }
    }
}

// Lists the cells outside or inside the footprint that go into the overlap list. Most shapes take
// the full ring; the cases here differ from it, and their exact cells are data that other code
// walks, so a shape should not be moved to the default case for tidiness.
constexpr CellList Make_Overlap(int32_t foundation)
{
    CellListBuilder list;
    const FoundationShape& shape = Foundations[foundation];
    switch (foundation) {
    case FOUNDATION_3X3_REFINERY:
        list.Add(0, 0);
        break;
    case FOUNDATION_4X3:
        Add_Ring(list, 3, 3);
        break;
    case FOUNDATION_2X6:
    case FOUNDATION_2X5:
        // Row 4 loses its side cells: for 2x6 these are (-1,4) and (2,4), which leaves 18 of the
        // 20 ring cells.
        Add_Ring(list, shape.Width, shape.Height, 4);
        break;
    case FOUNDATION_3X4:
        Add_Ring(list, shape.Width, shape.Height, 3);
        break;
    case FOUNDATION_4X4:
        // The corners (-1,4) and (4,4) stand twice.
        for (int x = -1; x <= 4; ++x) {
            list.Add(x, -1);
        }
        for (int x = -1; x <= 4; ++x) {
            list.Add(x, 4);
        }
        for (int y = 0; y <= 4; ++y) {
            list.Add(-1, y);
        }
        for (int y = 0; y <= 4; ++y) {
            list.Add(4, y);
        }
        break;
    case FOUNDATION_6X4:
        list.Add(2, -1);
        break;
    // This case cannot fall to the default: Add_Ring with width and height 0 would still add the
    // four cells from (-1,-1) to (0,0), since none of them counts as inside.
    case FOUNDATION_0X0:
        break;
    default:
        Add_Ring(list, shape.Width, shape.Height);
        break;
    }
    return list.Finish();
}

// Runs the given maker for each foundation number. The maker is a template argument, so the occupy
// and overlap tables share this loop, and both are finished at compile time.
template <CellList (*Make)(int32_t)>
constexpr std::array<CellList, FOUNDATION_COUNT> Make_Table()
{
    std::array<CellList, FOUNDATION_COUNT> table{};
    for (int32_t i = 0; i < FOUNDATION_COUNT; ++i) {
        table[i] = Make(i);
    }
    return table;
}

// These tables live as long as the program, so a type can keep a bare pointer into them and has
// nothing to free. The pointer itself is not saved; Load looks it up again from the foundation
// number.
constexpr std::array<CellList, FOUNDATION_COUNT> OccupyLists = Make_Table<&Make_Occupy>();
constexpr std::array<CellList, FOUNDATION_COUNT> OverlapLists = Make_Table<&Make_Overlap>();
// Just the terminator. It stands in for the list of a bad foundation number, so a caller can walk
// the result without testing for null.
constexpr Cell EmptyList[1] = {Cell(CELL_LIST_END, CELL_LIST_END)};

// Guards the table lookups below, and Load uses it to refuse a record whose foundation number lies
// outside the table.
bool Is_Foundation(int32_t foundation)
{
    return foundation >= 0 && foundation < FOUNDATION_COUNT;
}

// ---- Key readers with conversions of their own ----

constexpr int32_t TEXT_SIZE = 128;
constexpr int32_t WORD_SIZE = 32;
// Marks a point that the ini does not give. An ini that really says 65535,65535 is therefore taken
// as absent.
constexpr Point2D NOT_GIVEN(65535, 65535);

constexpr struct {
    const char* Name;
    int32_t Value;
} BuildCatNames[] = {
    {"DontCare", B::BUILDCAT_DONTCARE}, {"Tech", B::BUILDCAT_TECH},
    {"Power", B::BUILDCAT_POWER},       {"Resource", B::BUILDCAT_RESOURCE},
    {"Infrastructure", B::BUILDCAT_INFRASTRUCTURE}, {"Combat", B::BUILDCAT_COMBAT},
};

// The current category is turned into its name to serve as the default, so an absent key converts
// back to the same value. A word that matches no row gives BUILDCAT_DONTCARE.
void Read_BuildCat(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = static_cast<B&>(type).BuildCat;
    char text[WORD_SIZE];
    ini.Get_String(section, key, B::Name_From_BuildCat(field), text, sizeof(text));
    field = B::BuildCat_From_Name(text);
}

// WaterBound has no field of its own; it is kept in SpeedType. The default is whether the speed is
// already SPEED_FLOAT. The constructor starts with SPEED_FOOT, so a false answer does not leave
// the speed alone but sets SPEED_NONE.
void Read_WaterBound(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    ::SpeedType& speed = static_cast<B&>(type).SpeedType;
    speed = ini.Get_Bool(section, key, speed == SPEED_FLOAT) ? SPEED_FLOAT : SPEED_NONE;
}

// Works like Read_BuildCat: the present kind is written out as a name for the default and the
// answer is converted back.
void Read_Factory(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    RTTIType& field = static_cast<B&>(type).Factory;
    char text[WORD_SIZE];
    ini.Get_String(section, key, Name_From_RTTI(field), text, sizeof(text));
    field = RTTI_From_Name(text);
}

// The super weapon type's index by ID; the current one's ID is the default.
template <auto Field>
void Read_Super_Weapon(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    // The field holds an index, not a pointer, so it passes through the ID in both directions. An
    // index without a name offers the empty text as default.
    int32_t& field = Field_Of<Field>(type);
    const char* const current = SuperWeaponTypeClass::Name_From_Index(field);
    char text[WORD_SIZE];
    ini.Get_String(section, key, current != nullptr ? current : "", text, sizeof(text));
    field = SuperWeaponTypeClass::From_Name(text);
}

// The field is stored as 32 times the ini number. The starting value 64 offers 2 as default, which
// comes back as 64; a key of 3 gives 96. The product is formed in 64 bits so that a huge number
// saturates instead of overflowing.
void Read_Barrel_Pitch(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = static_cast<B&>(type).BarrelStartPitch;
    field = Saturate_32(int64_t(ini.Get_Int(section, key, field >> 5)) * 32);
}

// Stores a real number as whole thousandths. The 0.1 added before the cut makes up for products
// that land just under a whole number: 0.35 becomes about 350.1 and is cut to 350.
template <auto Field>
void Read_Thousandths(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& field = Field_Of<Field>(type);
    // The default keeps the fraction, so an absent key leaves the field.
    field = Truncate_Saturated(ini.Get_Double(section, key, field / 1000.0) * 1000.0 + 0.1);
}

// InvisibleInGame forces two further fields that are not its own. A false value leaves Invisible
// and RadarVisible as they were, so this row has to run after the base class has read its keys, or
// those would overwrite the result.
void Read_Invisible(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    B& building = static_cast<B&>(type);
    building.InvisibleInGame = ini.Get_Bool(section, key, building.InvisibleInGame);
    if (building.InvisibleInGame) {
        building.Invisible = true;
        building.RadarVisible = false;
    }
}

// A non-empty value replaces the text; absent or empty keeps it.
template <auto Field>
void Read_Word(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    auto& field = Field_Of<Field>(type);
    // The buffer has exactly the size of the field, so the text read cannot be longer than the
    // field. strncpy also fills the rest of the field with zeros, which clears what a longer
    // former name left behind, and the whole array goes into the saved record.
    char text[sizeof(field)];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        std::strncpy(field, text, sizeof(field));
    }
}

// A drain past int (-2147483648) saturates.
void Split_Power(int32_t value, int32_t& output, int32_t& drain)
{
    // At most one of the two is above zero: 100 gives output 100 and drain 0, while -50 gives
    // output 0 and drain 50. The negation is done in 64 bits because the lowest int has no
    // positive counterpart.
    output = value >= 0 ? value : 0;
    drain = value >= 0 ? 0 : Saturate_32(-int64_t(value));
}

// One signed key feeds two fields. To offer a default, the pair is joined again: an output above
// zero as it is, otherwise the drain negated, so a drain of 50 offers -50 and an absent key
// changes neither field.
template <auto Output, auto Drain>
void Read_Power(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    int32_t& output = Field_Of<Output>(type);
    int32_t& drain = Field_Of<Drain>(type);
    // A turret turns in 32 steps whatever the rules say.
    if constexpr (Output == &B::PowerOutput) {
        // Done in the "Power" row but not in the "ExtraPower" row, as both use this template. It
        // relies on Turret having been read by the base class before the building rows run.
        static_cast<B&>(type).RotCount = static_cast<B&>(type).Turret ? 32 : 1;
    }
    Split_Power(ini.Get_Int(section, key, output > 0 ? output : -drain), output, drain);
}

void Read_Height(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    B& building = static_cast<B&>(type);
    building.BuildingHeight = ini.Get_Int(section, key, building.BuildingHeight);
    // The default is the building height just read, not the former OccupyHeight. With Height=4 and
    // no OccupyHeight key, both become 4.
    building.OccupyHeight = ini.Get_Int(section, "OccupyHeight", building.BuildingHeight);
}

// The image section first, then the section of the type's ID, which
// replaces it only with a foundation other than 1x1.
void Read_Foundation(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    B& building = static_cast<B&>(type);
    building.Foundation = Get_Foundation(ini, section, key, building.Foundation);
    // The value found in the image section is the default here. Result 0, the 1x1 shape, is not
    // taken: with 3x2 (5) in the image section and 1x1 (0) under the ID, the foundation stays 5.
    const int32_t by_id = Get_Foundation(ini, building.IniName, key, building.Foundation);
    if (by_id != 0) {
        building.Foundation = by_id;
    }
}

template <auto Field>
void Read_Pair(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    Point2D& field = Field_Of<Field>(type);
    field = ini.Get_Point(section, key, field);
}

// One row reads two numbered families of keys, so the key name passed in is ignored. Unlike most
// readers this one offers NOT_GIVEN, not the current point, so a second reading clears offsets
// that are no longer in the ini.
void Read_Occupancy(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char*)
{
    B& building = static_cast<B&>(type);
    for (int32_t i = 0; i < B::OCCUPY_OFFSET_COUNT; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "AddOccupy%d", static_cast<int>(i));
        building.AddOccupy[i] = ini.Get_Point(section, key, NOT_GIVEN);
        std::snprintf(key, sizeof(key), "RemoveOccupy%d", static_cast<int>(i));
        building.RemoveOccupy[i] = ini.Get_Point(section, key, NOT_GIVEN);
    }
}

// Reads "start,count,rate" into one control. Index picks the control; number 0 has no row because
// the buildup picture sets it.
template <int32_t Index>
void Read_Anim_Control(AbstractTypeClass& type, const GameINIClass& ini, const char* section, const char* key)
{
    BuildingAnimControl& control = static_cast<B&>(type).AnimControls[Index];
    char defvalue[64];
    std::snprintf(defvalue, sizeof(defvalue), "%d,%d,%d", static_cast<int>(control.Start),
                  static_cast<int>(control.Count), static_cast<int>(control.Rate));
    char text[64];
    if (ini.Get_String(section, key, defvalue, text, sizeof(text)) > 0) {
        int start = control.Start;
        int count = control.Count;
        int rate = control.Rate;
        // The three numbers start from the current control, and sscanf stops at the first one it
        // cannot read, so a short list keeps the rest. With {0,1,0} stored, the text "4,8" gives
        // {4,8,0}.
        std::sscanf(text, "%d,%d,%d", &start, &count, &rate);
        control = {start, count, rate};
    }
}

// The rules rows up to the muzzle points; then the rest of the rules rows.
constexpr int32_t MUZZLE_STEP = 29;

// The first MUZZLE_STEP rows, BuildCat to ProtectWithWall, are read before the muzzle and damage
// fire points. A row added or removed before "Wall" must change MUZZLE_STEP with it.
// MaxNumberOccupants has to stay in the first part, since the muzzle loop in Read_INI is bounded
// by it.
constexpr TypeKey BuildingKeys[] = {
    {"BuildCat", TypeKeyForm::CHOICE, RTTI_NONE, &Read_BuildCat},
    Plain_Key<&B::HasSpotlight>("HasSpotlight"),
    Plain_Key<&B::HalfDamageSmokeLocation1>("HalfDamageSmokeLocation1"),
    Plain_Key<&B::HalfDamageSmokeLocation2>("HalfDamageSmokeLocation2"),
    Plain_Key<&B::Radar>("Radar"),
    Plain_Key<&B::SpySat>("SpySat"),
    {"WaterBound", TypeKeyForm::TRUTH, RTTI_NONE, &Read_WaterBound},
    Plain_Key<&B::Adjacent>("Adjacent"),
    Plain_Key<&B::Capturable>("Capturable"),
    Plain_Key<&B::Powered>("Powered"),
    Plain_Key<&B::Overpowerable>("Overpowerable"),
    Plain_Key<&B::Spyable>("Spyable"),
    Plain_Key<&B::CanC4>("CanC4"),
    Plain_Key<&B::WantsExtraSpace>("WantsExtraSpace"),
    Plain_Key<&B::Bib>("Bib"),
    Plain_Key<&B::Unsellable>("Unsellable"),
    Plain_Key<&B::ClickRepairable>("ClickRepairable"),
    Plain_Key<&B::CanBeOccupied>("CanBeOccupied"),
    Plain_Key<&B::ShowOccupantPips>("ShowOccupantPips"),
    Plain_Key<&B::MaxNumberOccupants>("MaxNumberOccupants"),
    Plain_Key<&B::NumberImpassableRows>("NumberImpassableRows"),
    Plain_Key<&B::ProduceCashStartup>("ProduceCashStartup"),
    Plain_Key<&B::ProduceCashAmount>("ProduceCashAmount"),
    Plain_Key<&B::ProduceCashDelay>("ProduceCashDelay"),
    Plain_Key<&B::BaseNormal>("BaseNormal"),
    Plain_Key<&B::EligibileForAllyBuilding>("EligibileForAllyBuilding"),
    Plain_Key<&B::EligibleForDelayKill>("EligibleForDelayKill"),
    Plain_Key<&B::NeedsEngineer>("NeedsEngineer"),
    Plain_Key<&B::ProtectWithWall>("ProtectWithWall"),
    // MUZZLE_STEP: muzzle and damage fire points from the art.
    Plain_Key<&B::Wall>("Wall"),
    Plain_Key<&B::Weeder>("Weeder"),
    Plain_Key<&B::Helipad>("Helipad"),
    Plain_Key<&B::OrePurifier>("OrePurifier"),
    {"Factory", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Factory},
    Plain_Key<&B::FreeUnit>("FreeUnit", RTTI_UNITTYPE),
    Plain_Key<&B::HoverPad>("HoverPad"),
    Plain_Key<&B::IsTemple>("IsTemple"),
    Plain_Key<&B::IsPlug>("IsPlug"),
    Plain_Key<&B::TogglePower>("TogglePower"),
    Sound_Key<&B::BuildupSound>("BuildupSound"),
    Sound_Key<&B::PackupSound>("PackupSound"),
    Sound_Key<&B::CreateUnitSound>("CreateUnitSound"),
    Sound_Key<&B::UnitExitSound>("UnitExitSound"),
    Sound_Key<&B::UnitEnterSound>("UnitEnterSound"),
    Sound_Key<&B::WorkingSound>("WorkingSound"),
    Sound_Key<&B::NotWorkingSound>("NotWorkingSound"),
    Plain_Key<&B::UnitRepair>("UnitRepair"),
    Plain_Key<&B::UnitReload>("UnitReload"),
    Plain_Key<&B::Cloning>("Cloning"),
    Plain_Key<&B::DockUnload>("DockUnload"),
    Plain_Key<&B::Gate>("Gate"),
    Plain_Key<&B::SAM>("SAM"),
    Plain_Key<&B::ConstructionYard>("ConstructionYard"),
    Plain_Key<&B::NukeSilo>("NukeSilo"),
    Plain_Key<&B::Refinery>("Refinery"),
    Plain_Key<&B::WeaponsFactory>("WeaponsFactory"),
    Plain_Key<&B::LaserFencePost>("LaserFencePost"),
    Plain_Key<&B::LaserFence>("LaserFence"),
    Plain_Key<&B::FirestormWall>("FirestormWall"),
    Plain_Key<&B::Hospital>("Hospital"),
    Plain_Key<&B::Armory>("Armory"),
    Plain_Key<&B::ULABarracks>("ULABarracks"),
    Plain_Key<&B::VEXBarracks>("VEXBarracks"),
    Plain_Key<&B::EMPulseCannon>("EMPulseCannon"),
    Plain_Key<&B::TickTank>("TickTank"),
    Plain_Key<&B::ChargedAnimTime>("ChargedAnimTime"),
    {"SuperWeapon", TypeKeyForm::TYPE, RTTI_SUPERWEAPONTYPE, &Read_Super_Weapon<&B::SuperWeapon>},
    {"SuperWeapon2", TypeKeyForm::TYPE, RTTI_SUPERWEAPONTYPE, &Read_Super_Weapon<&B::SuperWeapon2>},
    Plain_Key<&B::CloakGenerator>("CloakGenerator"),
    Plain_Key<&B::SensorArray>("SensorArray"),
    Plain_Key<&B::CloakRadiusInCells>("CloakRadiusInCells"),
    Plain_Key<&B::PsychicDetectionRadius>("PsychicDetectionRadius"),
    {"BarrelStartPitch", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Barrel_Pitch},
    Plain_Key<&B::LightVisibility>("LightVisibility"),
    {"LightIntensity", TypeKeyForm::REAL, RTTI_NONE, &Read_Thousandths<&B::LightIntensity>},
    {"LightRedTint", TypeKeyForm::REAL, RTTI_NONE, &Read_Thousandths<&B::LightRedTint>},
    {"LightGreenTint", TypeKeyForm::REAL, RTTI_NONE, &Read_Thousandths<&B::LightGreenTint>},
    {"LightBlueTint", TypeKeyForm::REAL, RTTI_NONE, &Read_Thousandths<&B::LightBlueTint>},
    Plain_Key<&B::GateCloseDelay>("GateCloseDelay"),
    {"InvisibleInGame", TypeKeyForm::TRUTH, RTTI_NONE, &Read_Invisible},
    {"PowersUpBuilding", TypeKeyForm::NAME, RTTI_NONE, &Read_Word<&B::PowersUpBuilding>},
    Plain_Key<&B::PowersUpToLevel>("PowersUpToLevel"),
    Plain_Key<&B::BridgeRepairHut>("BridgeRepairHut"),
    Plain_Key<&B::HasStupidGuardMode>("HasStupidGuardMode"),
    Plain_Key<&B::CrateBeneath>("CrateBeneath"),
    Plain_Key<&B::CrateBeneathIsMoney>("CrateBeneathIsMoney"),
    Plain_Key<&B::LeaveRubble>("LeaveRubble"),
    Plain_Key<&B::PlaceAnywhere>("PlaceAnywhere"),
    Plain_Key<&B::ICBMLauncher>("ICBMLauncher"),
    Plain_Key<&B::Artillary>("Artillary"),
    Plain_Key<&B::TargetCoordOffset>("TargetCoordOffset"),
    Plain_Key<&B::ExitCoord>("ExitCoord"),
    Plain_Key<&B::AIBuildThis>("AIBuildThis"),
    Plain_Key<&B::IsBaseDefense>("IsBaseDefense"),
    Plain_Key<&B::IsThreatRatingNode>("IsThreatRatingNode"),
    Plain_Key<&B::ConcentricRadialIndicator>("ConcentricRadialIndicator"),
    {"Power", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Power<&B::PowerOutput, &B::PowerDrain>},
    {"ExtraPower", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Power<&B::ExtraPowerOutput, &B::ExtraPowerDrain>},
};

// Read from the section named by ImageName, after the rules rows. Foundation, Buildup and the
// demand load flags come from here, so the cell lists and theater pictures can be set up only once
// these rows are done.
constexpr TypeKey BuildingArtKeys[] = {
    {"Height", TypeKeyForm::INTEGER, RTTI_NONE, &Read_Height},
    Plain_Key<&B::Recoilless>("Recoilless"),
    Plain_Key<&B::Flat>("Flat"),
    Plain_Key<&B::SiloDamage>("SiloDamage"),
    Plain_Key<&B::ChargeAnim>("ChargeAnim"),
    Plain_Key<&B::IsAnimDelayedFire>("IsAnimDelayedFire"),
    Plain_Key<&B::DelayedFireDelay>("DelayedFireDelay"),
    Plain_Key<&B::ToOverlay>("ToOverlay", RTTI_OVERLAYTYPE),
    {"Foundation", TypeKeyForm::CHOICE, RTTI_NONE, &Read_Foundation},
    Plain_Key<&B::MidPoint>("MidPoint"),
    Plain_Key<&B::DoorStages>("DoorStages"),
    Plain_Key<&B::DamagedDoor>("DamagedDoor"),
    Plain_Key<&B::TerrainPalette>("TerrainPalette"),
    Plain_Key<&B::GateStages>("GateStages"),
    {"PrimaryFirePixelOffset", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Pair<&B::PrimaryFirePixelOffset>},
    {"SecondaryFirePixelOffset", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Pair<&B::SecondaryFirePixelOffset>},
    Plain_Key<&B::PrimaryFireDualOffset>("PrimaryFireDualOffset"),
    Plain_Key<&B::ExtraDamageStage>("ExtraDamageStage"),
    Plain_Key<&B::SpecialZOverlayZAdjust>("SpecialZOverlayZAdjust"),
    Plain_Key<&B::NormalZAdjust>("NormalZAdjust"),
    {"ZShapePointMove", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Pair<&B::ZShapePointMove>},
    Plain_Key<&B::ExtraLight>("ExtraLight"),
    Plain_Key<&B::DemandLoad>("DemandLoad"),
    Plain_Key<&B::DemandLoadBuildup>("DemandLoadBuildup"),
    Plain_Key<&B::FreeBuildup>("FreeBuildup"),
    Plain_Key<&B::CanHideThings>("CanHideThings"),
    Plain_Key<&B::CanBeHidden>("CanBeHidden"),
    {"AddOccupy%d", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Occupancy},
    {"QueueingCell", TypeKeyForm::INTEGER_PAIR, RTTI_NONE, &Read_Pair<&B::QueueingCell>},
    {"Buildup", TypeKeyForm::NAME, RTTI_NONE, &Read_Word<&B::Buildup>},
    {"AnimIdle", TypeKeyForm::INTEGER_LIST, RTTI_NONE, &Read_Anim_Control<1>},
    {"AnimActive", TypeKeyForm::INTEGER_LIST, RTTI_NONE, &Read_Anim_Control<2>},
    {"AnimAux1", TypeKeyForm::INTEGER_LIST, RTTI_NONE, &Read_Anim_Control<4>},
    {"AnimAux2", TypeKeyForm::INTEGER_LIST, RTTI_NONE, &Read_Anim_Control<5>},
};

// The named animations by record, in reading order; the last (the turret)
// is read from the rules.
struct NamedAnim {
    // Stem is the start of the key names: "ActiveAnim" leads to "ActiveAnimDamaged",
    // "ActiveAnimX", "ActiveAnimPowered" and so on. Record is the index into Anims, and PowerKeys
    // says whether the two power keys are looked up.
    const char* Stem;
    int32_t Record;
    bool PowerKeys;
};
// Records 0 to 2 are missing here because Read_INI fills them with the power-up levels. Record
// numbers do not follow reading order, so a new row needs a number that is not yet used.
constexpr NamedAnim NamedAnims[] = {
    {"ActiveAnim", 3, true},      {"ActiveAnimTwo", 4, true},     {"ActiveAnimThree", 5, true},
    {"ActiveAnimFour", 6, true},  {"SuperAnim", 13, true},        {"SuperAnimTwo", 14, true},
    {"SuperAnimThree", 15, true}, {"SuperAnimFour", 16, true},    {"SpecialAnim", 10, true},
    {"SpecialAnimTwo", 11, true}, {"SpecialAnimThree", 12, true}, {"ProductionAnim", 8, false},
    {"IdleAnim", 17, false},      {"PreProductionAnim", 7, false}, {"TurretAnim", 9, false},
};
constexpr int32_t TURRET_ANIM_RECORD = 9;

// Kept apart from BuildingKeys because Read_INI reads these rows from the rules later, after the
// named animations.
constexpr TypeKey VoxelBarrelKeys[] = {
    Plain_Key<&B::TurretAnimIsVoxel>("TurretAnimIsVoxel"),
    Plain_Key<&B::BarrelAnimIsVoxel>("BarrelAnimIsVoxel"),
    {"VoxelBarrelFile", TypeKeyForm::NAME, RTTI_NONE, &Read_Word<&B::VoxelBarrelFile>},
    Plain_Key<&B::VoxelBarrelOffsetToPitchPivotPoint>("VoxelBarrelOffsetToPitchPivotPoint"),
    Plain_Key<&B::VoxelBarrelOffsetToRotatePivotPoint>("VoxelBarrelOffsetToRotatePivotPoint"),
    Plain_Key<&B::VoxelBarrelOffsetToBuildingPivotPoint>("VoxelBarrelOffsetToBuildingPivotPoint"),
    Plain_Key<&B::VoxelBarrelOffsetToBarrelEnd>("VoxelBarrelOffsetToBarrelEnd"),
};

// A non-empty value replaces the name.
void Read_Name(const GameINIClass& ini, const char* section, const char* key,
               char (&name)[BuildingAnimRecord::NAME_SIZE])
{
    char text[BuildingAnimRecord::NAME_SIZE];
    if (ini.Get_String(section, key, "", text, sizeof(text)) > 0) {
        std::strncpy(name, text, sizeof(name));
    }
}

// Fills one record from two sources: the plain and damaged names and the numbers come from
// `names`, the garrisoned name from `garrisoned`. For art animations both are the same section;
// for the turret both are the rules, but the garrisoned name is looked up under the image name.
void Read_Anim_Record(BuildingAnimRecord& record, const NamedAnim& anim, const GameINIClass& names,
                      const char* names_section, const GameINIClass& garrisoned, const char* garrisoned_section)
{
    char key[64];
    Read_Name(names, names_section, anim.Stem, record.Anim);
    std::snprintf(key, sizeof(key), "%sDamaged", anim.Stem);
    Read_Name(names, names_section, key, record.Damaged);
    std::snprintf(key, sizeof(key), "%sGarrisoned", anim.Stem);
    Read_Name(garrisoned, garrisoned_section, key, record.Garrisoned);
    // A missing damaged or garrisoned name falls back to the plain one, so a record with a plain
    // name has all three filled. Only empty names are filled; a name kept from an earlier reading
    // stays.
    if (record.Damaged[0] == '\0') {
        std::memcpy(record.Damaged, record.Anim, sizeof(record.Damaged));
    }
    if (record.Garrisoned[0] == '\0') {
        std::memcpy(record.Garrisoned, record.Anim, sizeof(record.Garrisoned));
    }
    // With no name at all there is no animation to place, so the offsets and power flags are left
    // as they stand and the remaining keys are not looked up.
    if (record.Anim[0] == '\0' && record.Damaged[0] == '\0' && record.Garrisoned[0] == '\0') {
        return;
    }
    const struct {
        const char* Suffix;
        int32_t* Field;
    } numbers[] = {{"X", &record.X}, {"Y", &record.Y}, {"ZAdjust", &record.ZAdjust}, {"YSort", &record.YSort}};
    for (const auto& number : numbers) {
        std::snprintf(key, sizeof(key), "%s%s", anim.Stem, number.Suffix);
        *number.Field = names.Get_Int(names_section, key, *number.Field);
    }
    if (anim.PowerKeys) {
        std::snprintf(key, sizeof(key), "%sPowered", anim.Stem);
        record.Powered = names.Get_Bool(names_section, key, record.Powered);
        std::snprintf(key, sizeof(key), "%sPoweredLight", anim.Stem);
        record.PoweredLight = names.Get_Bool(names_section, key, record.PoweredLight);
    }
}

// ---- Saving, loading and the checksum ----

// Each own field, in declaration order, for saving, loading and the
// checksum alike; the docking offsets follow as a counted list.
template <class Type, class Visit>
void Visit_Fields(Type& t, Visit&& f)
{
    // Calls the visitor once per field, strictly from left to right, which the comma fold
    // guarantees. That order is the layout of the saved record and the order of the checksum, so
    // moving, adding or dropping a field changes both. Type is deduced, so the same list serves
    // the const object of Compute_CRC and the writable one of Load.
    const auto all = [&f](auto&... fields) { (f(fields), ...); };
    all(t.BuildCat, t.HasSpotlight, t.HalfDamageSmokeLocation1, t.HalfDamageSmokeLocation2, t.Radar, t.SpySat,
        t.Adjacent, t.Capturable, t.Powered, t.Overpowerable, t.Spyable, t.CanC4, t.WantsExtraSpace, t.Bib,
        t.Unsellable, t.ClickRepairable, t.CanBeOccupied, t.ShowOccupantPips, t.MaxNumberOccupants,
        t.NumberImpassableRows, t.ProduceCashStartup, t.ProduceCashAmount, t.ProduceCashDelay, t.BaseNormal,
        t.EligibileForAllyBuilding, t.EligibleForDelayKill, t.NeedsEngineer, t.ProtectWithWall);
    for (auto& point : t.MuzzleFlash) {
        f(point);
    }
    for (auto& point : t.DamageFireOffset) {
        f(point);
    }
    all(t.Wall, t.Weeder, t.Helipad, t.OrePurifier, t.Factory, t.FreeUnit, t.HoverPad, t.IsTemple, t.IsPlug,
        t.TogglePower, t.BuildupSound, t.PackupSound, t.CreateUnitSound, t.UnitExitSound, t.UnitEnterSound,
        t.WorkingSound, t.NotWorkingSound, t.UnitRepair, t.UnitReload, t.Cloning, t.DockUnload, t.Gate, t.SAM,
        t.ConstructionYard, t.NukeSilo, t.Refinery, t.WeaponsFactory, t.LaserFencePost, t.LaserFence,
        t.FirestormWall, t.Hospital, t.Armory, t.ULABarracks, t.VEXBarracks, t.EMPulseCannon, t.TickTank,
        t.ChargedAnimTime, t.SuperWeapon, t.SuperWeapon2, t.CloakGenerator, t.SensorArray, t.CloakRadiusInCells,
        t.PsychicDetectionRadius, t.BarrelStartPitch, t.LightVisibility, t.LightIntensity, t.LightRedTint,
        t.LightGreenTint, t.LightBlueTint, t.GateCloseDelay, t.InvisibleInGame, t.PowersUpBuilding,
        t.PowersUpToLevel, t.BridgeRepairHut, t.HasStupidGuardMode, t.CrateBeneath, t.CrateBeneathIsMoney,
        t.LeaveRubble, t.PlaceAnywhere, t.ICBMLauncher, t.Artillary, t.TargetCoordOffset, t.ExitCoord,
        t.AIBuildThis, t.IsBaseDefense, t.IsThreatRatingNode, t.ConcentricRadialIndicator, t.PowerOutput,
        t.PowerDrain, t.ExtraPowerOutput, t.ExtraPowerDrain, t.BuildingHeight, t.OccupyHeight, t.Recoilless, t.Flat,
        t.SiloDamage, t.ChargeAnim, t.IsAnimDelayedFire, t.DelayedFireDelay, t.ToOverlay, t.Foundation, t.MidPoint,
        t.DoorStages, t.DamagedDoor, t.TerrainPalette, t.GateStages, t.PrimaryFirePixelOffset,
        t.SecondaryFirePixelOffset, t.PrimaryFireDualOffset, t.ExtraDamageStage, t.SpecialZOverlayZAdjust,
        t.NormalZAdjust, t.ZShapePointMove, t.ExtraLight, t.DemandLoad, t.DemandLoadBuildup, t.FreeBuildup,
        t.CanHideThings, t.CanBeHidden);
    for (int32_t i = 0; i < B::OCCUPY_OFFSET_COUNT; ++i) {
        all(t.AddOccupy[i], t.RemoveOccupy[i]);
    }
    all(t.QueueingCell, t.Buildup);
    for (auto& control : t.AnimControls) {
        all(control.Start, control.Count, control.Rate);
    }
    for (auto& record : t.Anims) {
        all(record.Anim, record.Damaged, record.Garrisoned, record.X, record.Y, record.ZAdjust, record.YSort,
            record.Powered, record.PoweredLight);
    }
    all(t.TurretAnimIsVoxel, t.BarrelAnimIsVoxel, t.VoxelBarrelFile, t.VoxelBarrelOffsetToPitchPivotPoint,
        t.VoxelBarrelOffsetToRotatePivotPoint, t.VoxelBarrelOffsetToBuildingPivotPoint,
        t.VoxelBarrelOffsetToBarrelEnd, t.Upgrades, t.NumberOfDocks, t.AntiAirValue, t.AntiArmorValue,
        t.AntiInfantryValue);
}

// Points and coordinates field by field; the rest as the stream moves them.
template <class Stream>
struct Mover {
    // The overloads for Point2D and Coordinate win over the plain one because they are
    // constrained, so those types go component by component and other fields go to Transfer whole.
    Stream& S;
    void operator()(auto& value) { Transfer(S, value); }
    void operator()(std::same_as<Point2D> auto& p)
    {
        Transfer(S, p.X);
        Transfer(S, p.Y);
    }
    void operator()(std::same_as<Coordinate> auto& c)
    {
        Transfer(S, c.X);
        Transfer(S, c.Y);
        Transfer(S, c.Z);
    }
};

// Every field at its width; names up to their terminator, so nothing past
// it counts.
struct Folder {
    // Picks the checksum step by field type. A field of a new type needs a look at which overload
    // it would land on, because an implicit conversion, such as an enum to int, compiles without a
    // word.
    CRCAccumulator& Crc;
    void operator()(bool v) { Crc.Add_Bool(v); }
    void operator()(int8_t v) { Crc.Add_Char(static_cast<uint8_t>(v)); }
    void operator()(int16_t v) { Crc.Add_Short(static_cast<uint16_t>(v)); }
    void operator()(int32_t v) { Crc.Add_Long(v); }
    void operator()(RTTIType v) { Crc.Add_Long(static_cast<int32_t>(v)); }
    void operator()(float v) { Crc.Add_Float(v); }
    void operator()(double v) { Crc.Add_Double(v); }
    void operator()(const Point2D& p) { Crc.Add_Long(p.X), Crc.Add_Long(p.Y); }
    void operator()(const Coordinate& c) { Crc.Add_Long(c.X), Crc.Add_Long(c.Y), Crc.Add_Long(c.Z); }
    // A type pointer is folded as its ID, since addresses differ from run to run; null counts as
    // -1. The pointed-to classes must be complete here: with only a forward declaration the
    // pointer would convert to bool and fold as true or false, which is why their headers are
    // included above.
    void operator()(const AbstractClass* type) { Crc.Add_Long(type != nullptr ? type->ID : -1); }
    template <size_t N>
    void operator()(const char (&text)[N])
    {
        for (size_t i = 0; i < N && text[i] != '\0'; ++i) {
            Crc.Add_Char(static_cast<uint8_t>(text[i]));
        }
        // The closing zero keeps neighbouring names apart: without it "AB" followed by "C" would
        // fold the same as "A" followed by "BC".
        Crc.Add_Char(0);
    }
};

}  // namespace

// A number outside the table gives null here, while width and height give 0 and the two list
// functions below give an empty list.
const char* Foundation_Name(int32_t foundation)
{
    return Is_Foundation(foundation) ? Foundations[foundation].Name : nullptr;
}

int32_t Foundation_Width(int32_t foundation)
{
    return Is_Foundation(foundation) ? Foundations[foundation].Width : 0;
}

int32_t Foundation_Height(int32_t foundation)
{
    return Is_Foundation(foundation) ? Foundations[foundation].Height : 0;
}

const Cell* Foundation_Occupy_List(int32_t foundation)
{
    return Is_Foundation(foundation) ? OccupyLists[foundation].data() : EmptyList;
}

const Cell* Foundation_Overlap_List(int32_t foundation)
{
    return Is_Foundation(foundation) ? OverlapLists[foundation].data() : EmptyList;
}

// Sets the defaults that the key readers offer when a key is absent. HeapID stays -1 until the
// registry assigns the index. The cell lists start at row 0 to match Foundation(0), and one
// docking offset exists from the start to match NumberOfDocks(1).
BuildingTypeClass::BuildingTypeClass(const char* name)
    : TechnoTypeClass(name, SPEED_FOOT)
    , HeapID(-1)
    , BuildCat(BUILDCAT_DONTCARE)
    , HasSpotlight(false)
    , HalfDamageSmokeLocation1()
    , HalfDamageSmokeLocation2()
    , Radar(false)
    , SpySat(false)
    , Adjacent(3)
    , Capturable(false)
    , Powered(false)
    , Overpowerable(false)
    , Spyable(false)
    , CanC4(true)
    , WantsExtraSpace(false)
    , Bib(false)
    , Unsellable(false)
    , ClickRepairable(true)
    , CanBeOccupied(false)
    , ShowOccupantPips(true)
    , MaxNumberOccupants(0)
    , NumberImpassableRows(-1)
    , ProduceCashStartup(0)
    , ProduceCashAmount(0)
    , ProduceCashDelay(0)
    , BaseNormal(true)
    , EligibileForAllyBuilding(false)
    , EligibleForDelayKill(false)
    , NeedsEngineer(false)
    , ProtectWithWall(false)
    , MuzzleFlash()
    , DamageFireOffset()
    , Wall(false)
    , Weeder(false)
    , Helipad(false)
    , OrePurifier(false)
    , Factory(RTTI_NONE)
    , FreeUnit(nullptr)
    , HoverPad(false)
    , IsTemple(false)
    , IsPlug(false)
    , TogglePower(true)
    , BuildupSound(-1)
    , PackupSound(-1)
    , CreateUnitSound(-1)
    , UnitExitSound(-1)
    , UnitEnterSound(-1)
    , WorkingSound(-1)
    , NotWorkingSound(-1)
    , UnitRepair(false)
    , UnitReload(false)
    , Cloning(false)
    , DockUnload(false)
    , Gate(false)
    , SAM(false)
    , ConstructionYard(false)
    , NukeSilo(false)
    , Refinery(false)
    , WeaponsFactory(false)
    , LaserFencePost(false)
    , LaserFence(false)
    , FirestormWall(false)
    , Hospital(false)
    , Armory(false)
    , ULABarracks(false)
    , VEXBarracks(false)
    , EMPulseCannon(false)
    , TickTank(false)
    , ChargedAnimTime(999.0F)
    , SuperWeapon(-1)
    , SuperWeapon2(-1)
    , CloakGenerator(false)
    , SensorArray(false)
    , CloakRadiusInCells(20)
    , PsychicDetectionRadius(0)
    , BarrelStartPitch(64)
    , LightVisibility(5000)
    , LightIntensity(0)
    , LightRedTint(1000000)
    , LightGreenTint(1000000)
    , LightBlueTint(1000000)
    , GateCloseDelay(0.0)
    , InvisibleInGame(false)
    , PowersUpBuilding()
    , PowersUpToLevel(-1)
    , BridgeRepairHut(false)
    , HasStupidGuardMode(true)
    , CrateBeneath(false)
    , CrateBeneathIsMoney(false)
    , LeaveRubble(false)
    , PlaceAnywhere(false)
    , ICBMLauncher(false)
    , Artillary(false)
    , TargetCoordOffset()
    , ExitCoord()
    , AIBuildThis(false)
    , IsBaseDefense(false)
    , IsThreatRatingNode(false)
    , ConcentricRadialIndicator(false)
    , PowerOutput(0)
    , PowerDrain(0)
    , ExtraPowerOutput(0)
    , ExtraPowerDrain(0)
    , BuildingHeight(2)
    , OccupyHeight(2)
    , Recoilless(false)
    , Flat(false)
    , SiloDamage(false)
    , ChargeAnim(false)
    , IsAnimDelayedFire(false)
    , DelayedFireDelay(0)
    , ToOverlay(nullptr)
    , Foundation(0)
    , MidPoint(0)
    , DoorStages(0)
    , DamagedDoor(false)
    , TerrainPalette(false)
    , GateStages(9)
    , PrimaryFirePixelOffset(NOT_GIVEN)
    , SecondaryFirePixelOffset(NOT_GIVEN)
    , PrimaryFireDualOffset(false)
    , ExtraDamageStage(true)
    , SpecialZOverlayZAdjust(0)
    , NormalZAdjust(0)
    , ZShapePointMove()
    , ExtraLight(0)
    , DemandLoad(false)
    , DemandLoadBuildup(false)
    , FreeBuildup(false)
    , CanHideThings(true)
    , CanBeHidden(true)
    , Buildup()
    , AnimControls{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}}
    , Anims()
    , TurretAnimIsVoxel(false)
    , BarrelAnimIsVoxel(false)
    , VoxelBarrelFile()
    , VoxelBarrelOffsetToPitchPivotPoint()
    , VoxelBarrelOffsetToRotatePivotPoint()
    , VoxelBarrelOffsetToBuildingPivotPoint()
    , VoxelBarrelOffsetToBarrelEnd()
    , Upgrades(0)
    , NumberOfDocks(1)
    , DockingOffsets(1)
    , BuildupShape(nullptr)
    , ImageFileName()
    , ToTileName()
    , ToTile(nullptr)
    , OccupyList(OccupyLists[0].data())
    , OverlapList(OverlapLists[0].data())
    , AntiAirValue(0)
    , AntiArmorValue(0)
    , AntiInfantryValue(0)
{
    // A value-initialized point would be (0,0), which is a real offset, so these two arrays are
    // filled with the marker instead.
    for (Point2D& point : AddOccupy) {
        point = NOT_GIVEN;
    }
    for (Point2D& point : RemoveOccupy) {
        point = NOT_GIVEN;
    }
    for (BuildingAnimRecord& record : Anims) {
        record.Powered = true;
    }
    // These fields belong to base classes, whose constructors have already set them, so they can
    // only be replaced here in the body, not in the initializer list.
    Trainable = false;
    ImmuneToPsionics = true;
    Parasiteable = false;
    ConsideredAircraft = false;
    Organic = false;
    // The ID is made and the object is complete before it joins the registry, where other code can
    // find it.
    Create_ID();
    Registry::Enter(this);
}

BuildingTypeClass::~BuildingTypeClass()
{
    // Only the ShapeFile goes: a buildup picture is a view over archive bytes that the type does
    // not own. The theater pictures may own their bytes, so they go through Free_Picture. The cell
    // lists point into static tables and are left alone.
    delete BuildupShape;
    for (Picture& picture : TheaterArt) {
        Free_Picture(picture);
    }
    Registry::Leave(this);
}

BuildingTypeClass* BuildingTypeClass::Find_Or_Make(const char* name)
{
    return Registry::Find_Or_Make(name);
}

int32_t BuildingTypeClass::From_Name(const char* name)
{
    return Registry::From_Name(name);
}

std::span<const TypeKey> BuildingTypeClass::Keys()
{
    return BuildingKeys;
}

std::span<const TypeKey> BuildingTypeClass::Art_Keys()
{
    return BuildingArtKeys;
}

// A null or unknown name gives BUILDCAT_DONTCARE. Name_From_BuildCat mirrors this by answering
// with the first row's name for an unknown value, so the two can be chained without a null check.
int32_t BuildingTypeClass::BuildCat_From_Name(const char* name)
{
    for (const auto& row : BuildCatNames) {
        if (name != nullptr && text_ops::Equal(name, row.Name, true)) {
            return row.Value;
        }
    }
    return BUILDCAT_DONTCARE;
}

const char* BuildingTypeClass::Name_From_BuildCat(int32_t value)
{
    for (const auto& row : BuildCatNames) {
        if (row.Value == value) {
            return row.Name;
        }
    }
    return BuildCatNames[0].Name;
}

// False when the base class finds nothing to read; the building fields are then untouched. The
// steps below depend on one another: occupant count before muzzle points, all key rows before cell
// lists and pictures, and those before the animation records.
bool BuildingTypeClass::Read_INI(GameINIClass& ini)
{
    if (!TechnoTypeClass::Read_INI(ini)) {
        return false;
    }
    const GameINIClass& art = ArtINI;
    const std::span<const TypeKey> keys = Keys();
    Read_Type_Keys(*this, ini, IniName, keys.first(MUZZLE_STEP));

    for (int32_t i = 0; i < MaxNumberOccupants && i < MUZZLE_COUNT; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "MuzzleFlash%d", static_cast<int>(i));
        const Point2D point = art.Get_Point(ImageName, key, NOT_GIVEN);
        // An absent point becomes (0,0), so NOT_GIVEN does not reach the field. Slots from
        // MaxNumberOccupants upward are not read and keep their value.
        MuzzleFlash[i] = point == NOT_GIVEN ? Point2D() : point;
    }
    for (int32_t i = 0; i < DAMAGE_FIRE_COUNT; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "DamageFireOffset%d", static_cast<int>(i));
        const Point2D point = art.Get_Point(ImageName, key, NOT_GIVEN);
        // The points are a list without gaps: the first missing number ends it. With 0, 1 and 3 in
        // the art, slots 0 and 1 are set, slot 2 becomes (0,0), and number 3 is not looked at.
        if (point == NOT_GIVEN) {
            DamageFireOffset[i] = Point2D();
            break;
        }
        DamageFireOffset[i] = point;
    }

    Read_Type_Keys(*this, ini, IniName, keys.subspan(MUZZLE_STEP));
    Read_Type_Keys(*this, art, ImageName, Art_Keys());
    // The art rows may just have changed Foundation, so both pointers are looked up again;
    // otherwise they would go on describing the former shape.
    OccupyList = Foundation_Occupy_List(Foundation);
    OverlapList = Foundation_Overlap_List(Foundation);
    ini.Get_String(IniName, "ToTile", ToTileName, ToTileName, sizeof(ToTileName));
    // Has to follow both key tables: it uses Buildup, DemandLoad and DemandLoadBuildup from the
    // art, and Gate and GateStages for the timing of the buildup.
    Load_Theater_Art(Current_Theater());

    for (const NamedAnim& anim : NamedAnims) {
        // The turret's names and numbers stand in the rules under the type's ID; the other
        // animations come from the art.
        if (anim.Record == TURRET_ANIM_RECORD) {
            Read_Anim_Record(Anims[anim.Record], anim, ini, IniName, ini, ImageName);
        } else {
            Read_Anim_Record(Anims[anim.Record], anim, art, ImageName, art, ImageName);
        }
    }

    Read_Type_Keys(*this, ini, IniName, VoxelBarrelKeys);
    // The default is 0, not the current count, so a section without the key takes the upgrades
    // away. The number is kept as given even above MAX_UPGRADES; just the loop below is cut.
    Upgrades = ini.Get_Int(IniName, "Upgrades", 0);
    // Only three records hold power-up levels.
    for (int32_t level = 1; level <= Upgrades && level <= MAX_UPGRADES; ++level) {
        // Levels count from 1 and records from 0: level 2 reads "PowerUp2Anim",
        // "PowerUp2DamagedAnim", "PowerUp2LocXX" and so on into record 1.
        BuildingAnimRecord& record = Anims[level - 1];
        char key[64];
        std::snprintf(key, sizeof(key), "PowerUp%01dAnim", static_cast<int>(level));
        Read_Name(art, ImageName, key, record.Anim);
        std::snprintf(key, sizeof(key), "PowerUp%01dDamagedAnim", static_cast<int>(level));
        Read_Name(art, ImageName, key, record.Damaged);
        const struct {
            const char* Suffix;
            int32_t* Field;
        } numbers[] = {{"LocXX", &record.X}, {"LocYY", &record.Y}, {"LocZZ", &record.ZAdjust}, {"YSort", &record.YSort}};
        for (const auto& number : numbers) {
            std::snprintf(key, sizeof(key), "PowerUp%01d%s", static_cast<int>(level), number.Suffix);
            *number.Field = art.Get_Int(ImageName, key, *number.Field);
        }
    }

    const int32_t docks = ini.Get_Int(IniName, "NumberOfDocks", 1);
    // Held between 1 and MAX_DOCKS, so there is always a first dock: a value of 0 becomes 1 and is
    // reported.
    NumberOfDocks = docks < 1 ? 1 : (docks > MAX_DOCKS ? MAX_DOCKS : docks);
    if (NumberOfDocks != docks) {
        Mono_Printf("%s: NumberOfDocks %d cut to %d\n", IniName, static_cast<int>(docks),
                    static_cast<int>(NumberOfDocks));
    }
    // The vector grows but does not shrink here, so it may hold more entries than NumberOfDocks.
    // Load accepts exactly that, a count of offsets at least as large as the number of docks.
    // Offsets whose keys are absent keep their value, which is zero for new ones.
    if (static_cast<int32_t>(DockingOffsets.size()) < NumberOfDocks) {
        DockingOffsets.resize(NumberOfDocks);
    }
    for (int32_t i = 0; i < NumberOfDocks; ++i) {
        char key[32];
        std::snprintf(key, sizeof(key), "DockingOffset%d", static_cast<int>(i));
        DockingOffsets[i] = art.Get_Coordinate_Triple(ImageName, key, DockingOffsets[i]);
    }
    return true;
}

// Rates a base defense by its first weapon. It follows pointers to the weapon, its projectile and
// warhead and uses Rules, so it belongs after all of those have been read. With no such weapon, or
// a ROF of 0 or less that could not be divided by, the three values stay as they are.
void BuildingTypeClass::Finish_Defense_Value()
{
    const WeaponTypeClass* weapon = Weapons[0].Weapon;
    if (!IsBaseDefense || weapon == nullptr || weapon->ROF <= 0 || weapon->Projectile == nullptr
        || weapon->Warhead == nullptr) {
        return;
    }
    // Damage over scaled reload time: Damage 100 and ROF 80 give 100 / (80 * 0.025) = 50. An
    // armour share of 0.5 then makes 25, which is finally held to the cap from the rules.
    const int32_t value = static_cast<int32_t>(weapon->Damage / (weapon->ROF * 0.025));
    const int32_t cap = Rules->MaximumBaseDefenseValue;
    const double* verses = weapon->Warhead->Verses;
    auto capped = [&](ArmorType armor) {
        const int32_t v = static_cast<int32_t>(value * verses[armor]);
        return v < cap ? v : cap;
    };
    // The two tests are independent, so a projectile that can hit both air and ground fills all
    // three values. Light armour stands for air targets, medium for armoured ones and none for
    // infantry.
    if (weapon->Projectile->AA) {
        AntiAirValue = capped(ARMOR_LIGHT);
    }
    if (weapon->Projectile->AG) {
        AntiArmorValue = capped(ARMOR_MEDIUM);
        AntiInfantryValue = capped(ARMOR_NONE);
    }
}

int32_t BuildingTypeClass::Width() const
{
    return Foundation_Width(Foundation);
}

// The extra row counts only when the caller asks for it and the type has a bib: a 3x2 type with
// Bib gives 3 for true and 2 for false.
int32_t BuildingTypeClass::Height(bool bib) const
{
    return Foundation_Height(Foundation) + (bib && Bib ? 1 : 0);
}

// The flag has no influence: the same list is returned for both values. The result can be walked
// at once, as a null pointer is replaced by the empty list.
const Cell* BuildingTypeClass::Occupy_List(bool) const
{
    return OccupyList != nullptr ? OccupyList : EmptyList;
}

int32_t BuildingTypeClass::Max_Pips() const
{
    // The most pips that fit the width, in whole numbers: width 3 gives 180 / 8 = 22. Capacities
    // are held between 0 and this number, while a power building takes the full row.
    const int32_t most = Width() * 60 / 8;
    auto limited = [most](int32_t value) { return value < 0 ? 0 : (value > most ? most : value); };
    switch (PipScale) {
    case PIP_XELORITE:
        return limited(Weeder ? Rules->WeedCapacity : Storage);
    case PIP_POWER:
        return most;
    default:
        return TechnoTypeClass::Max_Pips();
    }
}

// Writes the base record, the fields of Visit_Fields, the number of docking offsets, the offsets
// and the tile name. Load must read in exactly this order. The cell lists and pictures are left
// out because they follow from the saved fields.
HRESULT BuildingTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    const HRESULT result = TechnoTypeClass::Save(stream, clear_dirty);
    if (FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Visit_Fields(*this, Mover<SaveStream>{out});
    Transfer(out, static_cast<int32_t>(DockingOffsets.size()));
    for (Coordinate& dock : DockingOffsets) {
        Mover<SaveStream>{out}(dock);
    }
    Transfer(out, ToTileName);
    return out.Result();
}

HRESULT BuildingTypeClass::Load(IStream* stream)
{
    // Taken before the base class loads, so that on failure the pointer requests of the base part
    // are withdrawn along with those of this one.
    const int32_t requests = SwizzleManager.Requests.Count();
    HRESULT result = TechnoTypeClass::Load(stream);
    if (FAILED(result)) {
        return result;
    }
    LoadStream in(stream);
    Visit_Fields(*this, Mover<LoadStream>{in});
    int32_t docks = 0;
    Transfer(in, docks);
    result = in.Result();
    // The counts index tables: a record outside them is refused.
    if (SUCCEEDED(result)
        && (docks < 1 || docks > MAX_DOCKS || NumberOfDocks < 1 || NumberOfDocks > docks
            || !Is_Foundation(Foundation) || Upgrades < 0)) {
        result = E_FAIL;
    }
    if (SUCCEEDED(result)) {
        // The count has passed the check above by now, so a damaged record cannot ask for a huge
        // vector.
        DockingOffsets.assign(static_cast<size_t>(docks), Coordinate());
        for (Coordinate& dock : DockingOffsets) {
            Mover<LoadStream>{in}(dock);
        }
        Transfer(in, ToTileName);
        // The characters come straight from the stream, so the last one is forced to be the
        // terminator before the name is used as text. The tile pointer is dropped because it is
        // not part of the record; Link_Tiles finds it again by name.
        ToTileName[sizeof(ToTileName) - 1] = '\0';
        ToTile = nullptr;
        result = in.Result();
    }
    if (FAILED(result)) {
        // Requests made for a refused record would later write pointers into its fields, so they
        // are removed from the newest back to the count at entry.
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        return result;
    }
    OccupyList = Foundation_Occupy_List(Foundation);
    OverlapList = Foundation_Overlap_List(Foundation);
    // Load_Theater_Art skips a slot whose art key is empty, without freeing it. Emptying the slots
    // first keeps pictures from before the load from surviving there.
    for (Picture& picture : TheaterArt) {
        Free_Picture(picture);
    }
    Load_Theater_Art(Current_Theater());
    return S_OK;
}

// Folds HeapID as well, which Visit_Fields does not list. The picture state and ToTileName do not
// count. The order of the calls is part of the result.
void BuildingTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    TechnoTypeClass::Compute_CRC(crc);
    crc.Add_Long(HeapID);
    Visit_Fields(*this, Folder{crc});
    crc.Add_Long(static_cast<int32_t>(DockingOffsets.size()));
    for (const Coordinate& dock : DockingOffsets) {
        Folder{crc}(dock);
    }
}

// A cell counts as 256 units, so a 3x2 foundation measures 768 by 512. The height is the building
// height in levels times LevelHeight.
void BuildingTypeClass::Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const
{
    x = Width() * 256;
    y = Height() * 256;
    z = BuildingHeight * LevelHeight;
}

Coordinate& BuildingTypeClass::Coord_Fixup(Coordinate& out, const Coordinate& coord) const
{
    // X and Y stay and Z becomes the ground height at that place. The new coordinate is complete
    // before it is assigned, so `out` and `coord` may be the same object.
    out = Coordinate(coord.X, coord.Y, TheMap.Get_Height_At(coord));
    return out;
}

namespace {

// The first two pad aircraft when this type is the first dock of the
// first, the rules keep aircraft with their pads and both exist.
bool Pad_Aircraft_Of(const BuildingTypeClass& type, const AircraftTypeClass*& first,
                     const AircraftTypeClass*& second)
{
    const TypeList<AircraftTypeClass*>& pads = Rules->PadAircraft;
    if (Rules->SeparateAircraft || pads.Count() < 2 || pads[0] == nullptr || pads[1] == nullptr
        || pads[0]->Dock.Count() < 1 || pads[0]->Dock[0] != &type) {
        return false;
    }
    first = pads[0];
    second = pads[1];
    return true;
}

}  // namespace

// Takes the price of what comes with the building off its own cost. Pad aircraft costing 1000 and
// 1200 take off 1100, half their sum; a free unit of 1400 turns a cost of 2000 into 600. The floor
// at 0 applies where a free unit was subtracted.
int32_t BuildingTypeClass::Raw_Cost() const
{
    int32_t cost = TechnoTypeClass::Raw_Cost();
    const AircraftTypeClass* first = nullptr;
    const AircraftTypeClass* second = nullptr;
    if (Pad_Aircraft_Of(*this, first, second)) {
        cost -= (first->Raw_Cost() + second->Raw_Cost()) / 2;
    }
    if (FreeUnit == nullptr) {
        return cost;
    }
    cost -= FreeUnit->Raw_Cost();
    return cost < 0 ? 0 : cost;
}

// Goes the opposite way from Raw_Cost: the same pad aircraft and free unit are added, priced for
// the house. A change to what counts as included has to be made in both methods; Pad_Aircraft_Of
// already keeps the aircraft condition in one place.
int32_t BuildingTypeClass::Cost_Of(HouseClass* house) const
{
    int32_t cost = TechnoTypeClass::Cost_Of(house);
    const AircraftTypeClass* first = nullptr;
    const AircraftTypeClass* second = nullptr;
    if (Pad_Aircraft_Of(*this, first, second)) {
        cost += (first->Cost_Of(house) + second->Cost_Of(house)) / 2;
    }
    if (FreeUnit == nullptr) {
        return cost;
    }
    cost += FreeUnit->Cost_Of(house);
    return cost < 0 ? 0 : cost;
}

bool BuildingTypeClass::Can_Occupy_Footprint(const Cell& cell, HouseClass* house) const
{
    return PlaceAnywhere || TechnoTypeClass::Can_Occupy_Footprint(cell, house);
}

// Answers 0 when the footprint is free, 1 when allied units still have to move off, and 2 when
// something blocks it. This is not a pure question: Make_Way is called on units as they are met,
// even if a later cell then gives 2.
int32_t BuildingTypeClass::Is_Foundation_Clear(Cell cell, HouseClass* house) const
{
    // The default cell means no place has been chosen, and it answers 0 without looking at the
    // map.
    if (cell == Cell()) {
        return 0;
    }
    // A wall tower stands on the wall overlay it replaces.
    constexpr int32_t WALL_TOWER_OVERLAY = 2;
    bool leaving = false;
    for (const Cell* offset = Occupy_List(true); offset->X != CELL_LIST_END || offset->Y != CELL_LIST_END;
         ++offset) {
        Cell at = cell;
        at += *offset;
        CellClass* here = TheMap.In_Map(at) ? TheMap[at] : nullptr;
        if (here == nullptr) {
            // A cell off the map is passed over, so it neither blocks nor counts as occupied here.
            continue;
        }
        if (here->OverlayTypeIndex != -1
            && !(Rules != nullptr && Rules->WallTower == this && here->OverlayTypeIndex == WALL_TOWER_OVERLAY)) {
            return 2;
        }
        // The first object of the cell decides; objects behind it are not examined. Terrain
        // blocks, and an object that is not a techno lets the cell pass.
        ObjectClass* object = here->FirstObject;
        if (object == nullptr) {
            continue;
        }
        if (object->Get_RTTI() == RTTI_TERRAIN) {
            return 2;
        }
        if (!object->IsTechno) {
            continue;
        }
        // A building of the house that takes this type as its power-up lets
        // the cell pass.
        if (object->Get_RTTI() == RTTI_BUILDING) {
            if (TechnoRows.Takes_Power_Up != nullptr && TechnoRows.Takes_Power_Up(*object, *this, house)) {
                continue;
            }
            return 2;
        }
        const HouseClass* owner = object->Owner_House();
        // The unit may be asked to leave only if both owners are known, they are allied and it can
        // move. Otherwise the cell is blocked.
        if (owner == nullptr || house == nullptr || !owner->Is_Ally(house) || !object->IsFoot) {
            return 2;
        }
        // An allied unit in the way leaves.
        leaving = true;
        if (TechnoRows.Make_Way != nullptr) {
            TechnoRows.Make_Way(*object, *here);
        }
    }
    return leaving ? 1 : 0;
}

namespace {

// `base` + ".SHP" with the theater's letter, else with the generic one; a
// view over the cached archive's bytes. Null for no bare name or no file.
ShapeFile* Fetch_Theater_Picture(const char* base, int32_t theater)
{
    char name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    if (!Theater_File_Name(name, sizeof(name), base, "SHP", theater)) {
        return nullptr;
    }
    const void* data = nullptr;
    int32_t size = 0;
    if (!Fetch_Cached_Shape(name, data, size)) {
        ObjectTypeClass::Generic_Fixup(name);
        if (!Fetch_Cached_Shape(name, data, size)) {
            return nullptr;
        }
    }
    // The caller owns the ShapeFile but not its bytes, so it deletes the object alone. The result
    // is also null when memory runs out.
    return new (std::nothrow) ShapeFile(data, size);
}

// `base` + "." + `extension` with the theater's letter put in.
bool Theater_File_Name(char* name, int32_t size, const char* base, const char* extension, int32_t theater)
{
    if (!Art_File_Name(name, size, base, "", extension)) {
        return false;
    }
    ObjectTypeClass::Theater_Fixup(name, theater);
    return true;
}

// The picture from the cached archives or, when `read` allows, from a file
// read into memory of its own; the generic name when the first is missing.
bool Load_One_Picture(const char* name, BuildingTypeClass::Picture& picture, bool read)
{
    const void* cached = nullptr;
    int32_t size = 0;
    // The cached archives come first because they cost no memory. The picture's Shape is
    // overwritten on success without a look at the old one, so the slot has to be empty or freed
    // before the call.
    if (Fetch_Cached_Shape(name, cached, size)) {
        picture.Shape = new (std::nothrow) ShapeFile(cached, size);
        picture.Allocated = false;
        return picture.Shape != nullptr;
    }
    if (!read) {
        return false;
    }
    GameFileClass file(name);
    if (!file.Is_Available()) {
        return false;
    }
    size = file.Size();
    if (size <= 0 || !file.Open()) {
        return false;
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    // A short read counts as failure, so a picture cut off in the middle is not used. The bytes
    // belong to this function until the ShapeFile exists, hence the delete on both failure paths;
    // deleting null is harmless.
    if (bytes == nullptr || file.Read(bytes, size) != size) {
        delete[] bytes;
        return false;
    }
    file.Close();
    picture.Shape = new (std::nothrow) ShapeFile(bytes, size);
    if (picture.Shape == nullptr) {
        delete[] bytes;
        return false;
    }
    picture.Allocated = true;
    return true;
}

bool Load_Picture(const char* name, BuildingTypeClass::Picture& picture, bool read)
{
    if (Load_One_Picture(name, picture, read)) {
        return true;
    }
    char generic[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    // The generic name is made in a buffer of fixed size, so a longer name is given up before the
    // copy instead of running over it.
    if (std::strlen(name) >= sizeof(generic)) {
        return false;
    }
    std::memcpy(generic, name, std::strlen(name) + 1);
    ObjectTypeClass::Generic_Fixup(generic);
    // When the name is already the generic one, the second attempt would repeat the first and is
    // skipped.
    return std::strcmp(generic, name) != 0 && Load_One_Picture(generic, picture, read);
}

void Free_Picture(BuildingTypeClass::Picture& picture)
{
    // The bytes are reached through the shape, so they go before it, and only when the picture
    // owns them. The slot is then reset, so a second call does nothing.
    if (picture.Shape != nullptr && picture.Allocated) {
        delete[] picture.Shape->Data;
    }
    delete picture.Shape;
    picture = {};
}

// The second half of the frames are shadows; a gate shows each stage and
// its closed frame. Rules and art values past int saturate.
void Set_Buildup_Control(BuildingTypeClass& type)
{
    // A gate with 9 stages gives 10 frames; for others half the frame count is taken, so
    // BuildupShape must not be null. With BuildupTime 0.5 and 25 frames the rate is 450 / 25 = 18.
    // No frames give rate 1, which avoids dividing by zero.
    const int32_t frames =
        type.Gate ? Saturate_32(int64_t(type.GateStages) + 1) : type.BuildupShape->Get_Frame_Count() / 2;
    const int32_t rate = frames > 0 ? Truncate_Saturated(Rules->BuildupTime * 900.0 / frames) : 1;
    type.AnimControls[0] = {0, frames, rate};
}

}  // namespace

// Fetches the buildup picture on first use, which is how a DemandLoadBuildup type gets it. If the
// fetch fails the pointer stays null, so the next call tries again.
const ShapeFile* BuildingTypeClass::Load_Building_Image()
{
    if (BuildupShape == nullptr && Buildup[0] != '\0') {
        BuildupShape = Fetch_Theater_Picture(Buildup, Current_Theater());
        if (BuildupShape != nullptr) {
            Set_Buildup_Control(*this);
        }
    }
    return BuildupShape;
}

// Fetches the buildup picture, the extra art pictures and the main picture for one theater. It may
// run again for another theater, so what a slot held before is released first. Types with
// DemandLoadBuildup or DemandLoad are left to Load_Building_Image and Get_Image for those
// pictures.
void BuildingTypeClass::Load_Theater_Art(int32_t theater)
{
    if (!DemandLoadBuildup && Buildup[0] != '\0') {
        delete BuildupShape;
        BuildupShape = Fetch_Theater_Picture(Buildup, theater);
        if (BuildupShape != nullptr) {
            Set_Buildup_Control(*this);
        }
    }

    // The position in this list is the slot in TheaterArt, and the loop tests ART_DOOR and
    // ART_SPECIAL_Z_OVERLAY against it, so the order must match those constants.
    static constexpr const char* ART_KEYS[THEATER_ART_COUNT] = {
        "DeployingAnim", "RoofDeployingAnim", "DoorAnim", "UnderDoorAnim", "UnderRoofDoorAnim", "SpecialZOverlay",
        "BibShape"};
    for (int32_t i = 0; i < THEATER_ART_COUNT; ++i) {
        char base[64];
        if (ArtINI.Get_String(ImageName, ART_KEYS[i], "", base, sizeof(base)) == 0) {
            continue;
        }
        char name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
        Free_Picture(TheaterArt[i]);
        if (Theater_File_Name(name, sizeof(name), base, "SHP", theater)) {
            // Door and Z overlay pictures are never read into memory of
            // their own: only the cached archives hold them.
            Load_Picture(name, TheaterArt[i], i != ART_DOOR && i != ART_SPECIAL_Z_OVERLAY);
        }
    }

    char base[64];
    ArtINI.Get_String(ImageName, "Image", ImageName, base, sizeof(base));
    const TheaterRecord* record = Theater && theater >= 0 ? Theater_Record(theater) : nullptr;
    char name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    // Emptied first, so a name that cannot be built or is too long leaves the empty text. The test
    // below and Get_Image take that as nothing to load.
    ImageFileName[0] = '\0';
    const bool named = record != nullptr ? Art_File_Name(name, sizeof(name), base, "", record->Suffix)
                                         : Theater_File_Name(name, sizeof(name), base, "SHP", theater);
    if (named && std::strlen(name) <= IMAGE_FILE_NAME_LENGTH) {
        std::memcpy(ImageFileName, name, std::strlen(name) + 1);
    }
    if (DemandLoad) {
        // Read on first use by Get_Image.
        Free_Image_Data();
    } else if (ImageFileName[0] != '\0') {
        Load_Main_Picture();
    }
}

// Set_Image receives the bytes together with the flag that says whether they are owned. Only the
// temporary ShapeFile is deleted; Free_Picture would also free the bytes now used by the type. If
// loading fails, the current image stays.
void BuildingTypeClass::Load_Main_Picture()
{
    Picture picture;
    if (Load_Picture(ImageFileName, picture, true)) {
        Set_Image(picture.Shape->Data, picture.Shape->Size, picture.Allocated);
        delete picture.Shape;
    }
}

// The picture can be null, either because loading failed or because the type is not demand loaded
// and has none. A failed demand load is tried again on the next call.
const ShapeFile* BuildingTypeClass::Get_Image()
{
    if (Image == nullptr && DemandLoad && ImageFileName[0] != '\0') {
        Load_Main_Picture();
    }
    return Image;
}

// The rectangle that encloses every frame of the picture, worked out once and kept. The call may
// load a demand loaded picture. Without a picture the kept rectangle stays invalid, so a later
// call tries again.
const TRect<int32_t>& BuildingTypeClass::Picture_Extent()
{
    if (PictureExtent.Is_Valid()) {
        return PictureExtent;
    }
    const ShapeFile* picture = Get_Image();
    if (picture == nullptr) {
        return PictureExtent;
    }
    for (int32_t frame = 0; frame < picture->Get_Frame_Count(); ++frame) {
        PictureExtent = Union_Rect(PictureExtent, Shape_Frame_Rect(picture, frame));
    }
    return PictureExtent;
}

// Prepares the depth shape shared by all building types. The old one is freed first, so the method
// can run again with each Init.
void BuildingTypeClass::One_Time()
{
    Free_Picture(DepthShape);
    const void* cached = nullptr;
    int32_t size = 0;
    if (!Fetch_Cached_Shape("BUILDNGZ.SHP", cached, size)) {
        return;
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[size];
    if (bytes == nullptr) {
        return;
    }
    // The pixels are changed below, and the cached bytes belong to the archive, so the work is
    // done on a copy that DepthShape owns.
    std::memcpy(bytes, cached, size);
    DepthShape.Shape = new (std::nothrow) ShapeFile(bytes, size);
    if (DepthShape.Shape == nullptr) {
        delete[] bytes;
        return;
    }
    DepthShape.Allocated = true;
    // Raw pixels of the first frame only: packed rows hold lengths too.
    const uint8_t* pixels = DepthShape.Shape->Get_Frame_Data(0);
    const ShapeFrameHeader* header = DepthShape.Shape->Get_Frame_Header(0);
    if (pixels != nullptr && !DepthShape.Shape->Is_Frame_Packed(0)) {
        // Get_Frame_Data gives a const pointer. Its distance from the start of the buffer leads to
        // the same place through the writable pointer.
        uint8_t* first = bytes + (pixels - bytes);
        const int32_t count = int32_t(header->Width) * header->Height;
        for (int32_t i = 0; i < count; ++i) {
            // Zero pixels stay zero. The others drop by 65 and wrap within a byte: 70 becomes 5,
            // and 10 becomes 201. Running this twice over the same bytes would shift them twice,
            // which the fresh copy on each call prevents.
            if (first[i] != 0) {
                first[i] = static_cast<uint8_t>(first[i] - 65);
            }
        }
    }
}

// Sets up the shared pictures and then each registered type for a theater. Types marked Theater
// take the theater's suffix as file extension, NewTheater types go through Load_Theater_Art, and
// the others keep their pictures.
void BuildingTypeClass::Init(int32_t theater)
{
    One_Time();
    const char* names[] = {"POWEROFF.SHP", "WRENCH.SHP"};
    Picture* shapes[] = {&PowerOffShape, &WrenchShape};
    for (int32_t i = 0; i < 2; ++i) {
        Free_Picture(*shapes[i]);
        Load_Picture(names[i], *shapes[i], false);
    }
    const TheaterRecord* record = Theater_Record(theater);
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeClass& type = *BuildingTypeRegistry[i];
        if (type.Theater) {
            char name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
            if (type.DemandLoad) {
                type.Free_Image_Data();
            } else if (record != nullptr && Art_File_Name(name, sizeof(name), type.ImageName, "", record->Suffix)) {
                const void* data = nullptr;
                int32_t size = 0;
                if (Fetch_Cached_Shape(name, data, size)) {
                    type.Set_Image(data, size, false);
                }
            }
            if (!type.DemandLoadBuildup && record != nullptr
                && Art_File_Name(name, sizeof(name), type.Buildup, "", record->Suffix)) {
                const void* data = nullptr;
                int32_t size = 0;
                if (Fetch_Cached_Shape(name, data, size)) {
                    // The old buildup picture is deleted only once the new bytes are found, so a
                    // missing file leaves the type with the one it had.
                    delete type.BuildupShape;
                    type.BuildupShape = new (std::nothrow) ShapeFile(data, size);
                }
            }
            if (type.BuildupShape != nullptr) {
                const int32_t frames = type.BuildupShape->Get_Frame_Count();
                // A Theater type counts every frame of its buildup, without the halving of
                // Set_Buildup_Control, and shares 75 among them: 25 frames give rate 3. An empty
                // picture gets rate 1.
                type.AnimControls[0] = {0, frames, frames > 0 ? 75 / frames : 1};
            }
        } else if (type.NewTheater) {
            if (type.DemandLoad) {
                type.Free_Image_Data();
            }
            type.Load_Theater_Art(theater);
        }
    }
    Size_Cloak_Surface();
}

// One square surface serves all types, sized by the largest cloak radius: 20 gives 36 by 36. If no
// type has a radius above 0, the present surface stays. It can be null when memory runs out.
void BuildingTypeClass::Size_Cloak_Surface()
{
    int32_t largest = 0;
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        largest = std::max<int32_t>(largest, BuildingTypeRegistry[i]->CloakRadiusInCells);
    }
    if (largest <= 0) {
        return;
    }
    delete CloakSurface;
    CloakSurface = new (std::nothrow) BSurface(largest + 16, largest + 16, 1);
}

// Turns the tile names read by Read_INI or Load into pointers, so it must run after the tile types
// exist. A name that finds no tile leaves ToTile unchanged.
void BuildingTypeClass::Link_Tiles()
{
    Size_Cloak_Surface();
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeClass& type = *BuildingTypeRegistry[i];
        if (type.ToTileName[0] == '\0') {
            continue;
        }
        const int32_t index = IsometricTileTypeClass::Find_By_Name(type.ToTileName);
        if (index >= 0 && index < IsoTileTypes.Count()) {
            type.ToTile = IsoTileTypes[index];
        }
    }
}

// One set shared by all building types, not one per type. Init releases and refills them, and a
// picture that cannot be found stays empty.
BuildingTypeClass::Picture BuildingTypeClass::DepthShape;
BuildingTypeClass::Picture BuildingTypeClass::PowerOffShape;
BuildingTypeClass::Picture BuildingTypeClass::WrenchShape;
BSurface* BuildingTypeClass::CloakSurface = nullptr;

HRESULT BuildingTypeClass::GetSizeMax(uint64_t* size)
{
    return Saved_Record_Size(*this, size);
}

// The actual work is reached through a function pointer in TechnoRows. While that entry is null
// the base class answers instead; Create_And_Place follows the same pattern.
ObjectClass* BuildingTypeClass::Create_One_Of(HouseClass* house)
{
    return TechnoRows.Create_Building != nullptr ? TechnoRows.Create_Building(*this, house)
                                              : TechnoTypeClass::Create_One_Of(house);
}

bool BuildingTypeClass::Create_And_Place(Cell cell, HouseClass* house)
{
    return TechnoRows.Place_Building != nullptr ? TechnoRows.Place_Building(*this, cell, house)
                                             : TechnoTypeClass::Create_And_Place(cell, house);
}

// False when no function is entered, and `frame` is then left untouched, so the caller should use
// it only after a true result. Rubble_Shadow_Frame works the same way.
bool BuildingTypeClass::Rubble_Frame(const ObjectClass& building, int32_t& frame) const
{
    return TechnoRows.Rubble_Frame != nullptr && TechnoRows.Rubble_Frame(*this, building, frame);
}

bool BuildingTypeClass::Rubble_Shadow_Frame(const ObjectClass& building, int32_t& frame) const
{
    return TechnoRows.Rubble_Shadow_Frame != nullptr && TechnoRows.Rubble_Shadow_Frame(*this, building, frame);
}
