#include "rules/ini_getters.h"

#include "app/globals.h"
#include "foundation/type_list.h"
#include "graphics/shape/color_scheme.h"
#include "io/text/game_ini.h"
#include "rules/anim_type.h"
#include "rules/house_type.h"
#include "rules/rules_key.h"
#include "rules/side.h"
#include "rules/warhead_type.h"

namespace {

// Longest name a getter reads.
constexpr int32_t NAME_SIZE = 128;

}  // namespace

int32_t Get_Side(const GameINIClass& ini, const char* section, const char* entry, int32_t defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
    return SideClass::Find_Or_Make_Index(name);
}

TypeList<int32_t> Get_Country_List(const GameINIClass& ini, const char* section, const char* entry,
                                   const TypeList<int32_t>& defvalue)
{
    char text[NAME_SIZE];
    if (ini.Get_String(section, entry, "", text, sizeof(text)) == 0) {
        return defvalue;
    }
    // A side stands for several countries, so the names add to the list
    // themselves.
    TypeList<int32_t> countries;
    Read_INI_List<int32_t>(ini, section, entry, TypeList<int32_t>(), [&countries](const char* name) {
        const int32_t country = HouseTypeClass::From_Name(name);
        if (country >= 0) {
            countries.Add(country);
        } else if (country == -1) {
            const int32_t side = SideClass::From_Name(name);
            if (side >= 0) {
                const TypeList<int32_t>& listed = SideHeap[side]->HouseTypes;
                for (int32_t i = 0; i < listed.Count(); ++i) {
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
    const char* const current =
        defvalue >= 0 && defvalue < ColorSchemes.Count() && ColorSchemes[defvalue]->Name != nullptr
            ? ColorSchemes[defvalue]->Name
            : "";
    char name[NAME_SIZE];
    ini.Get_String(section, entry, current, name, sizeof(name));
    const int32_t index = ColorScheme::Find_Index(name, 1);
    return index >= 0 ? index : defvalue;
}

ArmorType Get_Armor(const GameINIClass& ini, const char* section, const char* entry, ArmorType defvalue)
{
    char name[NAME_SIZE];
    if (ini.Get_String(section, entry, "", name, sizeof(name)) == 0) {
        return defvalue;
    }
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
