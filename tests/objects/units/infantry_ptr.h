#pragma once
// A test's own infantry: it leaves the map before it goes.
#include <memory>

#include "objects/units/infantry.h"

struct InfantryDeleter {
    void operator()(InfantryClass* infantry) const
    {
        if (!infantry->InLimbo) {
            infantry->Remove_From_Map();
        }
        delete infantry;
    }
};
using InfantryPtr = std::unique_ptr<InfantryClass, InfantryDeleter>;
