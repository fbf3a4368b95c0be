#pragma once
#include <cstdint>

#include "app/globals.h"
#include "objects/core/core_objects.h"
#include "rules/overlay_type.h"

// Overlay type `index` of the loaded world made a wall (or not); the types
// before it are made where the world has fewer. The world deletes them.
inline OverlayTypeClass& Wall_Type(int32_t index, bool wall = true)
{
    // A new type lists itself.
    while (OverlayTypeRegistry.Count() <= index) {
        new Concrete<OverlayTypeClass>();
    }
    OverlayTypeRegistry[index]->Wall = wall;
    return *OverlayTypeRegistry[index];
}
