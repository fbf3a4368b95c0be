/*
 * Builds alpha-lighting tables and shares them by shade count through one global list.
 * Find_Or_Create scans that list and counts holders, so each successful call needs one matching
 * Release.
 */
#include "graphics/blit/alpha_light.h"

#include <new>

DynamicVectorClass<AlphaLightingRemapClass*> AlphaLightingRemaps;

AlphaLightingRemapClass::AlphaLightingRemapClass(int32_t shade_count)
    : ShadeCount(shade_count < 1 ? 1 : shade_count)
{
    const int64_t top = ShadeCount - 1;
    for (int32_t i = 0; i < TABLE_SIZE; ++i) {
        const int64_t alpha = i & 0xFF;
        const int64_t row = i >> 8;
        // With 64 shades, 127 × 127 gives 31, about the middle; 254 × 254 gives 126, cut to 63
        // below.
        int64_t level = alpha * row * top / 32258;
        if (level > top) {
            level = top;
        }
        Table[i] = uint16_t(level * ROW_SIZE);
    }
}

AlphaLightingRemapClass* AlphaLightingRemapClass::Find_Or_Create(int32_t shade_count)
{
    // Clamped as in the constructor: a raw 0 would never match a stored 1.
    const int32_t wanted = shade_count < 1 ? 1 : shade_count;
    for (int32_t i = 0; i < AlphaLightingRemaps.Count(); ++i) {
        AlphaLightingRemapClass* table = AlphaLightingRemaps[i];
        if (table->ShadeCount == wanted) {
            ++table->UseCount;
            return table;
        }
    }
    auto* table = new (std::nothrow) AlphaLightingRemapClass(wanted);
    if (table == nullptr) {
        return nullptr;
    }
    AlphaLightingRemaps.Add(table);
    ++table->UseCount;
    return table;
}

void AlphaLightingRemapClass::Release(AlphaLightingRemapClass* table)
{
    if (table == nullptr) {
        return;
    }
    if (--table->UseCount > 0) {
        return;
    }
    // Unlisted first, so no later search returns a freed table.
    AlphaLightingRemaps.Delete(table);
    delete table;
}
