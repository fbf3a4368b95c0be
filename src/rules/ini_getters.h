#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The INI getters that name game types. The INI library knows no game code,
// so each is a free function over the INI, in the form
//   Value Get_Name(const GameINIClass& ini, const char* section, const char* entry, Value defvalue);
// and comes with the type it names.
