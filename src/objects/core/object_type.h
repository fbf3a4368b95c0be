#pragma once
#include "objects/core/abstract_type.h"

// The type of everything that can be placed on the map; every object type is
// also listed among all object types.
class ObjectTypeClass : public AbstractTypeClass {
};
