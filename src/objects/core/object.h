#pragma once
#include "objects/core/abstract.h"

// Everything that can be placed on the map, drawn and selected.
class ObjectClass : public AbstractClass {
public:
    // The next object of the chain the object is in: a cell's ground or
    // bridge chain, or the cargo it is carried in. Null at the end.
    ObjectClass* Next = nullptr;
};
