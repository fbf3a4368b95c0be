#pragma once
#include "objects/core/abstract.h"

// Everything that can be placed on the map, drawn and selected.
class ObjectClass : public AbstractClass {
};
