#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "objects/core/forward.h"

// The bombs in play and the technos that watch for them.
class BombListClass {
public:
    DynamicVectorClass<BombClass*> Planted;
    DynamicVectorClass<TechnoClass*> Sighters;
    // Frames until the next refresh of who sees the bombs.
    int32_t SightCountdown = 100;
};

extern BombListClass BombList;
