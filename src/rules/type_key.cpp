#include "rules/type_key.h"

#include "game/audio/voc.h"

TypeList<int32_t> type_key::Read_Sound_List(const GameINIClass& ini, const char* section, const char* key,
                                            const TypeList<int32_t>& defvalue)
{
    return Read_INI_List(ini, section, key, defvalue, [](const char* name) {
        return VocClass::Index_Of(VocClass::From_Name(name, VocClass::SOUND));
    });
}
