#pragma once
#include "foundation/vector.h"
#include "objects/core/forward.h"

// An ordered list of game objects that can keep itself sorted by each
// object's sort key.
class LayerClass : public DynamicVectorClass<ObjectClass*> {
};
