#include "game/audio/theme.h"

#include <strings.h>

int32_t ThemeClass::From_Name(const char* name) const
{
    if (name == nullptr || *name == '\0') {
        return -1;
    }
    for (int32_t i = 0; i < Ids.Count(); ++i) {
        if (Ids[i] != nullptr && strcasecmp(Ids[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

const char* ThemeClass::Id_Or_None(int32_t theme) const
{
    return theme >= 0 && theme < Ids.Count() && Ids[theme] != nullptr ? Ids[theme] : "none";
}
