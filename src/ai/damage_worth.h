#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// A house is told what a hit by `source` was worth (a share of the victim's
// cost). No house keeps it yet: the call does nothing.
void Damage_Worth_Notice(TechnoClass* source, int32_t value);
