/*
 * Turns names in INI values into the numbers, pointers and bit masks the rules use, and writes
 * some of them back as names. Most getters read the text with an empty default and return the
 * caller's default when nothing is there. What an unknown name gives differs between them: some
 * keep the default, others return -1, none or the first entry. Name lists are split by a shared
 * reader that calls a function for each name, and plain name tables go through one search that
 * ignores case.
 */
#include "rules/ini_getters.h"

#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/type_list.h"
#include "game/audio/theme.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "foundation/text_ops.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/prerequisite_group.h"
#include "rules/rules_key.h"
#include "rules/rules_land.h"
#include "rules/side.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"

namespace {

// Longest name a getter reads.
constexpr int32_t NAME_SIZE = 128;
// 736 characters, as a list of houses can be far longer than the 128 allowed for a single name.
constexpr int32_t HOUSE_LIST_SIZE = 32 * 21 + 64;

struct GroupWord {
    const char* Word;
    PrerequisiteGroup Code;
};

// Matched before building IDs in Get_Prerequisite_List, so a building with one of these IDs cannot
// be named there.
constexpr GroupWord GroupWords[] = {
    {"POWER", PREREQ_POWER}, {"FACTORY", PREREQ_FACTORY}, {"BARRACKS", PREREQ_BARRACKS},
    {"RADAR", PREREQ_RADAR}, {"TECH", PREREQ_TECH},       {"PROC", PREREQ_PROC},
};

}  // namespace

int32_t Get_Side(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    // Only reached with a name present, so an absent entry never makes a side.
    return SideClass::Find_Or_Make_Index(name);
}

TypeList<int32_t> Get_Country_List(const GameINIClass& ini, const char* section, const char* entry,
                                   const TypeList<int32_t>& defvalue)
{
    char text[NAME_SIZE];
    // Read once just to see whether there is a value. An empty one returns the default, while a
    // value whose names are all unknown gives an empty list.
    if (ini.Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    // A side stands for several countries, so the names add to the list
    // themselves.
    TypeList<int32_t> countries;
    // The list this builds is dropped; the function fills countries itself and the empty default
    // has no effect.
    Read_INI_List<int32_t>(ini, section, entry, TypeList<int32_t>(), [&countries](const char* name) {
        const int32_t country = HouseTypeClass::From_Name(name);
        if (country >= 0) {
            countries.Add(country);
        } else if (country == -1) {
            const int32_t side = SideClass::From_Name(name);
            if (side >= 0) {
                const TypeList<int32_t>& listed = SideHeap[side]->HouseTypes;
                for (int32_t i = 0; i < listed.Count(); ++i) {
                    // Adds the side's countries in the side's own order. Nothing here looks for
                    // entries already present, as when a country is named beside its own side.
                    countries.Add(listed[i]);
                }
            }
        }
        return -1;
    });
    return countries;
}

int32_t Get_ColorScheme(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    // A default outside the table, or a scheme without a name, is offered as empty text instead of
    // being used as an index.
    const char* const current =
        defvalue >= 0 && defvalue < ColorSchemes.Count() && ColorSchemes[defvalue]->Name != nullptr
            ? ColorSchemes[defvalue]->Name
            : "";
    char name[NAME_SIZE];
    ini.Get_String(section, entry, current, name, sizeof(name));
    const int32_t index = ColorScheme::Find_Index(name, 1);
    // An unknown colour name keeps the default and does not become -1.
    return index >= 0 ? index : defvalue;
}

ArmorType Get_Armor(const GameINIClass& ini, const char* section, const char* entry, ArmorType defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    // With a name present the default no longer counts: an unknown name gives whatever
    // Armor_From_Name answers.
    return Armor_From_Name(name);
}

WarheadTypeClass* Get_Warhead(const GameINIClass& ini, const char* section, const char* entry,
                              WarheadTypeClass* defvalue)
{
    return Read_Type(ini, section, entry, defvalue);
}

AnimTypeClass* Get_Anim(const GameINIClass& ini, const char* section, const char* entry, AnimTypeClass* defvalue)
{
    return Read_Type(ini, section, entry, defvalue);
}

TypeList<int32_t> Get_Prerequisite_List(const GameINIClass& ini, const char* section, const char* entry,
                                        const TypeList<int32_t>& defvalue)
{
    // Each name becomes a group code or a building's position, mixed in one list. An empty
    // optional means the name gives no number.
    return Read_INI_List<int32_t>(ini, section, entry, defvalue, [](const char* name) -> std::optional<int32_t> {
        for (const GroupWord& group : GroupWords) {
            if (text_ops::Equal(group.Word, name, true)) {
                return group.Code;
            }
        }
        // Makes the building type when it does not exist yet, so a prerequisite may name a
        // building whose own section is read later.
        BuildingTypeClass* const building = BuildingTypeClass::Find_Or_Make(name);
        // Asks for the present position in the registry; Find_Or_Make may also give null.
        const int32_t index = building != nullptr ? BuildingTypeRegistry.Index_Of(building) : -1;
        return index >= 0 ? std::optional<int32_t>(index) : std::nullopt;
    });
}

TypeList<BuildingTypeClass*> Get_BuildingType_List(const GameINIClass& ini, const char* section, const char* entry,
                                                   const TypeList<BuildingTypeClass*>& defvalue)
{
    // A copy, because Read_Type_List changes the list it is given and the caller's default must
    // stay as it was.
    TypeList<BuildingTypeClass*> list = defvalue;
    Read_Type_List(ini, section, entry, list);
    return list;
}

TechnoTypeClass* Techno_Type_From_Name(const char* name)
{
    // The kinds are tried in a fixed order, so an ID used by both an infantry and a building type
    // gives the infantry type. From_Name makes nothing, so an unknown name stays null.
    if (const int32_t index = InfantryTypeClass::From_Name(name); index >= 0) {
        return InfantryTypeRegistry[index];
    }
    if (const int32_t index = UnitTypeClass::From_Name(name); index >= 0) {
        return UnitTypeHeap[index];
    }
    if (const int32_t index = AircraftTypeClass::From_Name(name); index >= 0) {
        return AircraftTypeRegistry[index];
    }
    if (const int32_t index = BuildingTypeClass::From_Name(name); index >= 0) {
        return BuildingTypeRegistry[index];
    }
    return nullptr;
}

TechnoTypeClass* Get_Techno_Type(const GameINIClass& ini, const char* section, const char* entry)
{
    char name[NAME_SIZE];
    ini.Get_String(section, entry, "<none>", name, sizeof(name));
    return Techno_Type_From_Name(name);
}

int32_t Name_Table_Index(const char* text, const char* const* names, int32_t count)
{
    if (text == nullptr) {
        return -1;
    }
    // Folds only a to z, so the result does not depend on the locale.
    const auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    for (int32_t i = 0; i < count; ++i) {
        const char* a = names[i];
        const char* b = text;
        // Needs no test for the end of b: its terminator differs from any character of a that is
        // still left, which ends the loop.
        while (*a != '\0' && fold(*a) == fold(*b)) {
            ++a;
            ++b;
        }
        // Both must have ended, or a beginning would count as a match. "FloatBeach" against
        // "Float" stops with a at its end and b at "B", so it is refused.
        if (*a == '\0' && *b == '\0') {
            return i;
        }
    }
    return -1;
}

::SpeedType Get_SpeedType(const GameINIClass& ini, const char* section, const char* entry, ::SpeedType defvalue)
{
    char name[NAME_SIZE];
    // Only an absent value gives the default. An unknown name comes back from Speed_From_Name as
    // -1.
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return Speed_From_Name(name);
}

int32_t Get_LandType(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return Land_From_Name(name);
}

int32_t Get_Foundation(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[32];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    for (int32_t foundation = 0; foundation < FOUNDATION_COUNT; ++foundation) {
        if (text_ops::Equal(name, Foundation_Name(foundation), true)) {
            return foundation;
        }
    }
    // A name that fits no foundation gives the first one, 0, and not the default.
    return 0;
}

ActionType Get_Action(const GameINIClass& ini, const char* section, const char* entry, ActionType defvalue)
{
    constexpr int32_t count = int32_t(ActionType::Count);
    const int32_t current = int32_t(defvalue);
    char name[32];
    // The present action's name is the default, so an absent entry finds its own index again. A
    // default outside the table offers empty text.
    ini.Get_String(section, entry, current >= 0 && current < count ? ActionNames[current] : "", name, sizeof(name));
    const int32_t index = Name_Table_Index(name, ActionNames, count);
    // An unknown name gives None even when the default was a real action.
    return index < 0 ? ActionType::None : ActionType(index);
}

PowerupType Get_Powerup(const GameINIClass& ini, const char* section, const char* entry, PowerupType defvalue)
{
    char name[32];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return Powerup_From_Name(name);
}

AbilityFlags Get_Abilities(const GameINIClass& ini, const char* section, const char* entry,
                           const AbilityFlags& defvalue)
{
    char text[NAME_SIZE];
    if (ini.Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    // Starts with no flags set: a value that is present replaces the default's abilities and does
    // not add to them.
    AbilityFlags flags{};
    Read_INI_List<int32_t>(ini, section, entry, TypeList<int32_t>(), [&flags](const char* name) {
        const AbilityType ability = Ability_From_Name(name);
        if (ability != ABILITY_NONE) {
            flags[ability] = true;
        }
        // The numbers are not used; the names have already set their flags.
        return -1;
    });
    return flags;
}

int32_t Get_House(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    const int32_t country = HouseTypeClass::From_Name(name);
    // Compared with -1 and not with 0, so "<random>" comes back as RANDOM_COUNTRY (-2) and is not
    // made into a country.
    if (country != -1) {
        return country;
    }
    const HouseTypeClass* const made = HouseTypeClass::Find_Or_Make(name);
    return made != nullptr ? made->CountryIndex : -1;
}

bool Put_House(GameINIClass& ini, const char* section, const char* entry, int32_t country)
{
    if (country == HouseTypeClass::RANDOM_COUNTRY) {
        return ini.Put_String(section, entry, "<random>");
    }
    const HouseTypeClass* const type = HouseTypeClass::From_Index(country);
    // Writes the ID, which From_Name finds again; the display name is not used.
    return ini.Put_String(section, entry, type != nullptr ? type->IniName : "<none>");
}

namespace {

constexpr const char* EdgeNames[] = {"North", "East", "South", "West", "Air"};
constexpr int32_t EDGE_COUNT = static_cast<int32_t>(std::size(EdgeNames));
// The position is the SpeedType number, in both directions, so the order must follow the
// enumeration.
constexpr const char* SpeedNames[SPEED_COUNT] = {
    "Foot", "Track", "Wheel", "Hover", "Winged", "Float", "Amphibious", "FloatBeach",
};
constexpr const char* NO_NAME = "<none>";

// The name at an index taken unsigned; `none` past the table.
const char* Name_At(std::span<const char* const> names, uint32_t index, const char* none)
{
    // A negative number passed by a caller arrives as a huge one, -1 as 4294967295, so this one
    // comparison covers both ends.
    return index < names.size() ? names[index] : none;
}

}  // namespace

const char* Name_From_Land(uint32_t land)
{
    return Name_At(Land_Names(), land, NO_NAME);
}

::SpeedType Speed_From_Name(const char* name)
{
    // An unknown or null name gives a SpeedType of -1, so callers must check before using it as an
    // index.
    return static_cast<::SpeedType>(Name_Table_Index(name, SpeedNames, SPEED_COUNT));
}

const char* Name_From_Speed(uint32_t speed)
{
    return Name_At(SpeedNames, speed, NO_NAME);
}

int32_t Layer_From_Name(const char* name)
{
    const std::span<const char* const> names = Layer_Names();
    return Name_Table_Index(name, names.data(), static_cast<int32_t>(names.size()));
}

const char* Name_From_Layer(uint32_t layer)
{
    return Name_At(Layer_Names(), layer, NO_NAME);
}

int32_t Edge_From_Name(const char* name)
{
    return Name_Table_Index(name, EdgeNames, EDGE_COUNT);
}

const char* Name_From_Edge(uint32_t edge)
{
    // The text past the table is "None" here, without the brackets used for land, speed and layer.
    return Name_At(EdgeNames, edge, "None");
}

uint32_t Owner_From_Name(const char* name)
{
    // "<random>" is RANDOM_COUNTRY, below 0 like an unknown name: no bit.
    const int32_t country = HouseTypeClass::From_Name(name);
    // The remainder keeps the shift within 32 bits, where a longer one would be undefined. Country
    // 33 therefore shares bit 1 with country 1.
    return country < 0 ? 0 : 1u << (country % 32);
}

int32_t Get_Edge(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    const int32_t edge = Edge_From_Name(name);
    // Unlike the speed and land getters, an unknown name keeps the default here.
    return edge >= 0 ? edge : defvalue;
}

bool Put_Edge(GameINIClass& ini, const char* section, const char* entry, int32_t edge)
{
    // Writes nothing and reports false for a number without a name, so an entry already in the
    // file stays.
    if (edge < 0 || edge >= EDGE_COUNT) {
        return false;
    }
    return ini.Put_String(section, entry, EdgeNames[edge]);
}

uint32_t Get_Houses(const GameINIClass& ini, const char* section, const char* entry, uint32_t defvalue)
{
    // Room for 32 full house names and their commas.
    char text[HOUSE_LIST_SIZE];
    if (ini.Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    uint32_t mask = 0;
    std::string_view rest(text);
    // Takes one name per pass. For "A, B" the first pass leaves " B" in rest, and the second trims
    // it and leaves nothing.
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // Copied to a string because the lookup needs terminated text, which a piece of a longer
        // value is not. Without a comma, substr takes all that is left.
        const std::string name(INI_Trim(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Looks among the houses of the game and not the country types. Unknown names are passed
        // over, so a value with none known gives 0 and not the default.
        const int32_t id = HouseClass::Find_By_Name(name.c_str());
        // Masks have a bit for the first 32 houses only.
        if (id >= 0 && id < 32) {
            mask |= 1u << id;
        }
    }
    return mask;
}

bool Put_Houses(GameINIClass& ini, const char* section, const char* entry, uint32_t mask)
{
    std::string names;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* const house = Houses[i];
        // The bit belongs to the house's ID and not to its place in the list. IDs 0 and 3 make
        // mask 9. The range test comes first because shifting by a negative number or by 32 is
        // undefined.
        if (house->ID >= 0 && house->ID < 32 && (mask & (1u << house->ID)) != 0) {
            if (!names.empty()) {
                names += ',';
            }
            names += house->IniName;
        }
    }
    return ini.Put_String(section, entry, names.empty() ? "<none>" : names.c_str());
}

int32_t Get_Movie(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return Movie_From_Name(name);
}

bool Put_Movie(GameINIClass& ini, const char* section, const char* entry, int32_t movie)
{
    const char* const name = movie >= 0 && movie < MovieNames.Count() ? MovieNames[movie] : nullptr;
    return ini.Put_String(section, entry, name != nullptr ? name : "<none>");
}

int32_t Get_Theme(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return Theme.From_Name(name);
}

bool Put_Theme(GameINIClass& ini, const char* section, const char* entry, int32_t theme)
{
    return ini.Put_String(section, entry, Theme.Id_Or_None(theme));
}

bool Put_ColorScheme(GameINIClass& ini, const char* section, const char* entry, int32_t scheme)
{
    if (scheme < 0 || scheme >= ColorSchemes.Count() || ColorSchemes[scheme]->Name == nullptr) {
        return false;
    }
    return ini.Put_String(section, entry, ColorSchemes[scheme]->Name);
}

int32_t Land_From_Name(const char* name)
{
    // The names come from the land table itself, as in Name_From_Land, so both directions agree.
    // An unknown name gives -1.
    const std::span<const char* const> names = Land_Names();
    return Name_Table_Index(name, names.data(), static_cast<int32_t>(names.size()));
}
