#pragma once
#include <cstdint>

#include "foundation/vector.h"

// The music player: the themes, the one playing and the one to come.
class ThemeClass {
public:
    // The index of the first theme whose identifier is the name (case
    // ignored); -1 for a null or empty name or none.
    int32_t From_Name(const char* name) const;
    // The theme's identifier; "none" for an index outside the list.
    const char* Id_Or_None(int32_t theme) const;

    // The identifiers of THEME.INI's themes in file order; empty until it is
    // read. Not owned.
    DynamicVectorClass<const char*> Ids;
};

extern ThemeClass Theme;
