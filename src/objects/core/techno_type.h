#pragma once
#include "objects/core/object_type.h"

// The type of everything that can be built, owned and fought with.
class TechnoTypeClass : public ObjectTypeClass {
};
