/*
 * Turns the sound names of an INI value into sound indices, keeping the caller's default when a
 * single name gives none.
 */
#include "rules/type_key.h"

#include "game/audio/voc.h"

TypeList<int32_t> type_key::Read_Sound_List(const GameINIClass& ini, const char* section, const char* key,
                                            const TypeList<int32_t>& defvalue)
{
    return Read_INI_List(ini, section, key, defvalue, [](const char* name) {
        return VocClass::Index_Of(VocClass::From_Name(name, VocClass::SOUND));
    });
}

int32_t type_key::Read_Sound(const GameINIClass& ini, const char* section, const char* key, int32_t defvalue)
{
    char name[128];
    if (ini.Get_String(section, key, "", name, sizeof(name)) > 0) {
        const int32_t sound = VocClass::From_Name(name);
        // Index 0 is accepted as a sound; only a negative result counts as unknown and falls
        // through to the default.
        if (sound >= 0) {
            return sound;
        }
    }
    return defvalue;
}
