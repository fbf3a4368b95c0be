#pragma once
#include <cstdint>

#include "app/globals.h"
#include "objects/core/core_objects.h"
#include "rules/overlay_type.h"

// Overlay type `index` of the loaded world made a wall (or not); the types
// before it are made where the world has fewer. The world deletes them.
inline OverlayTypeClass& Wall_Type(int32_t index, bool wall = true)
{
    while (OverlayTypeRegistry.Count() <= index) {
        const int32_t before = OverlayTypeRegistry.Count();
        auto* type = new Concrete<OverlayTypeClass>();
        // A type joins the registry by itself where its class does so.
        if (OverlayTypeRegistry.Count() == before) {
            OverlayTypeRegistry.Add(type);
        }
    }
    OverlayTypeRegistry[index]->Wall = wall;
    return *OverlayTypeRegistry[index];
}
