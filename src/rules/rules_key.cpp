/*
 * Applies defaults to the rules object, reads INI text into it and clears references from it, all
 * by walking tables of RulesKey rows. When reading, the row's kind selects the INI getter and its
 * variant field says where to store the result. Fields that hold types are reached through the
 * functions of a RulesTypeField, and the makers turn type names into objects. Read_Keys filters
 * out rows whose class has no maker before Read_Key sees them, and Read_Key relies on that.
 */
#include "rules/rules_key.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "foundation/float_to_long.h"
#include "game/audio/voc.h"
#include "io/text/game_ini.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/particle_system_type.h"
#include "rules/particle_type.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"
#include "rules/smudge_type.h"
#include "rules/super_weapon_type.h"
#include "rules/terrain_type.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

// Pairs a kind with the function that finds or makes a type of that class by name. A kind without
// a row gets a null maker, which makes its keys unreadable.
struct MakerRow {
    RTTIType Kind;
    TypeMaker Make;
};

// Each class fills its row once it can be made; until then the list section
// and the keys that name it are not read.
constexpr MakerRow Makers[] = {
    {RTTI_HOUSETYPE, &Make_Type<HouseTypeClass>},
    {RTTI_OVERLAYTYPE, &Make_Type<OverlayTypeClass>},
    {RTTI_SUPERWEAPONTYPE, &Make_Type<SuperWeaponTypeClass>},
    {RTTI_WARHEADTYPE, &Make_Type<WarheadTypeClass>},
    {RTTI_SMUDGETYPE, &Make_Type<SmudgeTypeClass>},
    {RTTI_TERRAINTYPE, &Make_Type<TerrainTypeClass>},
    {RTTI_BUILDINGTYPE, &Make_Type<BuildingTypeClass>},
    {RTTI_UNITTYPE, &Make_Type<UnitTypeClass>},
    {RTTI_AIRCRAFTTYPE, &Make_Type<AircraftTypeClass>},
    {RTTI_INFANTRYTYPE, &Make_Type<InfantryTypeClass>},
    {RTTI_ANIMTYPE, &Make_Type<AnimTypeClass>},
    {RTTI_VOXELANIMTYPE, &Make_Type<VoxelAnimTypeClass>},
    {RTTI_PARTICLETYPE, &Make_Type<ParticleTypeClass>},
    {RTTI_PARTICLESYSTEMTYPE, &Make_Type<ParticleSystemTypeClass>},
    {RTTI_WEAPONTYPE, &Make_Type<WeaponTypeClass>},
    {RTTI_BULLETTYPE, &Make_Type<BulletTypeClass>},
};

// Longest type ID a key value may give, and a list-section value.
constexpr int32_t TYPE_TEXT_SIZE = 128;
constexpr int32_t LIST_TEXT_SIZE = 32;

// The field type M must match what the row holds. A row whose kind and field disagree compiles,
// but std::get throws std::bad_variant_access when the row is read.
template <class M>
M& Field_Of(RulesClass& rules, const RulesKey& key)
{
    return rules.*std::get<M RulesClass::*>(key.Field);
}

// Has an answer only for the two scaling conversions, and whatever is not TIMES_100 counts as 60.
// The caller therefore deals with NONE before asking.
double Scale_Of(RulesConversion conversion)
{
    return conversion == RulesConversion::TIMES_100 ? 100.0 : 60.0;
}

// A real scaled into an integer field, truncated. Offering the integer
// scaled down as the default would lose one now and then to rounding
// (29 -> 28): without a value it stays.
void Read_Scaled(int32_t& field, const GameINIClass& ini, const char* section, const char* key, double scale)
{
    // NaN serves as the mark for "no value", because any ordinary number could also be a real
    // setting.
    const double value = ini.Get_Double(section, key, std::numeric_limits<double>::quiet_NaN());
    if (!std::isnan(value)) {
        // With a scale of 60 a text of 1.5 stores 90, and with 100 a text of 0.25 stores 25.
        field = static_cast<int32_t>(Float_To_Long(value * scale));
    }
}

// The index in Vocs of a sound name; below 0 when unknown.
int32_t Sound_Index(const char* name)
{
    return VocClass::Index_Of(VocClass::From_Name(name, VocClass::SOUND));
}

// The rows a section reader can read now.
bool Is_Readable(const RulesKey& key, TypeMakerLookup makers)
{
    // Type rows depend on whether their class has a maker. The other kinds need no maker and can
    // always be read.
    switch (key.Kind) {
    case RulesValueKind::TYPE:
    case RulesValueKind::TYPE_LIST:
        return makers(std::get<const RulesTypeField*>(key.Field)->Class) != nullptr;
    default:
        return true;
    }
}

// Most cases pass the field's present value as the getter's default, so an absent key writes back
// what was already there. This lets several INIs be read one after another, each changing only the
// keys it gives.
void Read_Key(RulesClass& rules, const GameINIClass& ini, const char* section, const RulesKey& key,
              TypeMakerLookup makers)
{
    switch (key.Kind) {
    case RulesValueKind::INTEGER:
        if (key.Conversion == RulesConversion::LOW_BYTE) {
            int8_t& field = Field_Of<int8_t>(rules, key);
            // The mask keeps the low 8 bits and the cast makes them signed: 200 becomes -56 and
            // 300 becomes 44. A present value of -1 passes through as 255 and returns to -1, so an
            // absent key keeps it.
            field = static_cast<int8_t>(ini.Get_Int(section, key.Key, field) & 0xFF);
        } else {
            int32_t& field = Field_Of<int32_t>(rules, key);
            field = ini.Get_Int(section, key.Key, field);
        }
        break;
    case RulesValueKind::REAL:
        // The conversion also decides the field's type: without one the row must point to a
        // double, with one to an int32_t.
        if (key.Conversion == RulesConversion::NONE) {
            double& field = Field_Of<double>(rules, key);
            field = ini.Get_Double(section, key.Key, field);
        } else {
            Read_Scaled(Field_Of<int32_t>(rules, key), ini, section, key.Key, Scale_Of(key.Conversion));
        }
        break;
    case RulesValueKind::POWERUP: {
        int32_t& field = Field_Of<int32_t>(rules, key);
        field = Get_Powerup(ini, section, key.Key, PowerupType(field));
        break;
    }
    case RulesValueKind::THOUSANDTHS:
        // The factor is fixed by the kind and the row's conversion is not consulted. A text of
        // 0.25 stores 250.
        Read_Scaled(Field_Of<int32_t>(rules, key), ini, section, key.Key, 1000.0);
        break;
    case RulesValueKind::SOUND: {
        char name[TYPE_TEXT_SIZE];
        // The name is read with an empty default, so an absent key skips the lookup and leaves the
        // index alone.
        if (ini.Get_String(section, key.Key, "", name, sizeof(name)) > 0) {
            const int32_t index = VocClass::From_Name(name);
            if (index >= 0) {
                Field_Of<int32_t>(rules, key) = index;
            }
        }
        break;
    }
    case RulesValueKind::SOUND_LIST: {
        TypeList<int32_t>& field = Field_Of<TypeList<int32_t>>(rules, key);
        if (key.Conversion == RulesConversion::EMPTIED_FIRST) {
            // The list is also the default of the read below, so emptying it first is what makes
            // an absent key give an empty list and not the old one.
            field.Clear();
        }
        field = Read_INI_List<int32_t>(ini, section, key.Key, field, &Sound_Index);
        break;
    }
    case RulesValueKind::FLOAT: {
        float& field = Field_Of<float>(rules, key);
        // Widening a float to double is exact, so a default that comes back unchanged returns to
        // the same float.
        field = static_cast<float>(ini.Get_Double(section, key.Key, field));
        break;
    }
    case RulesValueKind::TRUTH: {
        bool& field = Field_Of<bool>(rules, key);
        field = ini.Get_Bool(section, key.Key, field);
        break;
    }
    case RulesValueKind::DISTANCE: {
        int32_t& field = Field_Of<int32_t>(rules, key);
        field = ini.Get_Lepton(section, key.Key, field);
        break;
    }
    case RulesValueKind::INTEGER_LIST: {
        TypeList<int32_t>& field = Field_Of<TypeList<int32_t>>(rules, key);
        field = ini.Get_Integer_List(section, key.Key, field);
        break;
    }
    case RulesValueKind::PREREQUISITE_LIST: {
        TypeList<int32_t>& field = Field_Of<TypeList<int32_t>>(rules, key);
        field = Get_Prerequisite_List(ini, section, key.Key, field);
        break;
    }
    case RulesValueKind::TYPE: {
        const RulesTypeField& field = *std::get<const RulesTypeField*>(key.Field);
        // Calls the maker without a null test of its own. For an absent key the present type comes
        // back and is assigned again, which changes nothing.
        AbstractTypeClass* const type = Read_Type(ini, section, key.Key, field.At(rules, 0), makers(field.Class));
        // The address of the single pointer serves as an array of one. A null answer is passed as
        // a count of 0, and the field becomes null.
        field.Assign(rules, &type, type != nullptr ? 1 : 0);
        break;
    }
    case RulesValueKind::TYPE_LIST: {
        const RulesTypeField& field = *std::get<const RulesTypeField*>(key.Field);
        DynamicVectorClass<AbstractTypeClass*> types;
        // The names are gathered in a separate list, so the field is replaced only once a value
        // was found. If no piece yields a type the answer is still true, and the field ends up
        // empty.
        if (Read_Type_Names(ini, section, key.Key, makers(field.Class), types)) {
            field.Assign(rules, types.Items, types.Count());
        }
        break;
    }
    case RulesValueKind::FIXED: {
        int32_t& field = Field_Of<int32_t>(rules, key);
        field = ini.Get_Fixed(section, key.Key, field);
        break;
    }
    case RulesValueKind::COLOR: {
        RGBClass& field = Field_Of<RGBClass>(rules, key);
        const GameINIClass::ByteTriple color = ini.Get_RGB(section, key.Key, {field.Red, field.Green, field.Blue});
        field = RGBClass(color[0], color[1], color[2]);
        break;
    }
    }
}

}  // namespace

// A plain search is enough for this short table. Null is an expected answer, and callers must test
// it before calling the maker.
TypeMaker Type_Maker(RTTIType kind)
{
    for (const MakerRow& row : Makers) {
        if (row.Kind == kind) {
            return row.Make;
        }
    }
    return nullptr;
}

// Chooses by the type of the field and not by the row's kind. Defaults are given as stored, so no
// conversion is applied: a TIMES_60 field meant to start at 90 has 90 in its row, not 1.5.
void Set_Key_Defaults(RulesClass& rules, std::span<const RulesKey> keys)
{
    for (const RulesKey& key : keys) {
        const double value = key.Default;
        std::visit(
            [&rules, value](auto field) {
                using Field = decltype(field);
                if constexpr (std::is_same_v<Field, const RulesTypeField*>) {
                    // A count of 0 means the null array is never read. The field becomes null or
                    // an empty list, and the row's number is ignored.
                    field->Assign(rules, nullptr, 0);
                } else if constexpr (std::is_same_v<Field, TypeList<int32_t> RulesClass::*>) {
                    (rules.*field).Clear();
                } else if constexpr (std::is_same_v<Field, bool RulesClass::*>) {
                    rules.*field = value != 0.0;
                } else if constexpr (std::is_same_v<Field, double RulesClass::*>) {
                    rules.*field = value;
                } else if constexpr (std::is_same_v<Field, float RulesClass::*>) {
                    rules.*field = static_cast<float>(value);
                } else if constexpr (std::is_same_v<Field, RGBClass RulesClass::*>) {
                    // The colour is unpacked from the top byte down: 0xFF8000 gives red 255, green
                    // 128 and blue 0.
                    const auto packed = static_cast<uint32_t>(value);
                    rules.*field = RGBClass(uint8_t(packed >> 16), uint8_t(packed >> 8), uint8_t(packed));
                } else {
                    using Value = std::remove_reference_t<decltype(rules.*field)>;
                    // Only the int32_t and int8_t fields arrive here. The cast drops any fraction,
                    // and the default must fit the field's range.
                    rules.*field = static_cast<Value>(value);
                }
            },
            key.Field);
    }
}

bool Read_Keys(RulesClass& rules, const GameINIClass& ini, const char* section, std::span<const RulesKey> keys,
               TypeMakerLookup makers)
{
    // Checked before any row, so that a false result also means no field was changed.
    if (ini.Find_Section(section) == nullptr) {
        return false;
    }
    // Types are made when first mentioned, so the order of the rows also affects the order in
    // which new types come into being.
    for (const RulesKey& key : keys) {
        if (Is_Readable(key, makers)) {
            Read_Key(rules, ini, section, key, makers);
        }
    }
    return true;
}

// Uses the same test as Read_Keys, so the two cannot disagree about which rows are skipped.
std::vector<const RulesKey*> Keys_Not_Read(std::span<const RulesKey> keys, TypeMakerLookup makers)
{
    std::vector<const RulesKey*> rows;
    for (const RulesKey& key : keys) {
        if (!Is_Readable(key, makers)) {
            // Stores the address of the row in the caller's table, not a copy, so the result is
            // valid only as long as that table lives.
            rows.push_back(&key);
        }
    }
    return rows;
}

void Drop_From_Keys(RulesClass& rules, std::span<const RulesKey> keys, const AbstractClass* object)
{
    for (const RulesKey& key : keys) {
        // The get_if call returns null for rows that hold plain values, which are passed over. For
        // the others it points at the variant's own pointer, hence the double dereference.
        if (const auto* field = std::get_if<const RulesTypeField*>(&key.Field)) {
            (*field)->Drop(rules, object);
        }
    }
}

AbstractTypeClass* Read_Type(const GameINIClass& ini, const char* section, const char* key,
                             AbstractTypeClass* current, TypeMaker make)
{
    char name[TYPE_TEXT_SIZE];
    if (ini.Get_String(section, key, "", name, sizeof(name)) == 0) {
        return current;
    }
    // The maker's answer replaces the present type even when it is null, which is how a key can
    // clear a reference.
    return make(name);
}

bool Read_Type_Names(const GameINIClass& ini, const char* section, const char* key, TypeMaker make,
                     DynamicVectorClass<AbstractTypeClass*>& types)
{
    char text[TYPE_TEXT_SIZE];
    if (ini.Get_String(section, key, "", text, sizeof(text)) == 0) {
        return false;
    }
    // Splits the text in place. "A,,B" yields "A", an empty piece that is skipped, and "B".
    char* piece = text;
    for (;;) {
        char* end = piece;
        while (*end != '\0' && *end != ',') {
            ++end;
        }
        // Must be noted before the next line writes the zero, since afterwards every piece would
        // look like the last one.
        const bool last = *end == '\0';
        *end = '\0';
        if (piece[0] != '\0') {
            // The name passed to the maker lies in the local buffer, so it is valid only until
            // this function returns.
            if (AbstractTypeClass* const type = make(piece)) {
                types.Add(type);
            }
        }
        // Tested after the piece is handled, so the last name is not lost. In "A," the last piece
        // is empty and adds nothing.
        if (last) {
            return true;
        }
        piece = end + 1;
    }
}

bool Read_List_Section(const GameINIClass& ini, const char* section, TypeMaker make)
{
    const int32_t count = ini.Entry_Count(section);
    char name[LIST_TEXT_SIZE];
    for (int32_t i = 0; i < count; ++i) {
        if (ini.Get_String(section, ini.Get_Entry(section, i), "", name, sizeof(name)) > 0) {
            // The result is dropped on purpose: the call is made for its effect, so that the type
            // exists when later keys name it.
            make(name);
        }
    }
    // Reports whether there were entries, not whether types were made; a section with only empty
    // values still gives true.
    return count > 0;
}
