#pragma once
#include <cstdint>

#include "foundation/vector.h"

// Turns a light row (0-254, 127 normal, from the drawn object's intensity) and
// an alpha-buffer value (127 normal) into the offset of one row of a shade
// table with ShadeCount rows, in one look-up. The table depends only on the
// shade count, so every converter with that count shares one.
class AlphaLightingRemapClass {
public:
    enum : int32_t { TABLE_SIZE = 65536, ROW_SIZE = 256 };

    // Entry (row << 8) | alpha = min(alpha × row × (N − 1) / 32258, N − 1) × 256,
    // where 32258 = 2 × 127 × 127; a count below 1 counts as 1.
    explicit AlphaLightingRemapClass(int32_t shade_count);
    AlphaLightingRemapClass(const AlphaLightingRemapClass&) = delete;
    AlphaLightingRemapClass& operator=(const AlphaLightingRemapClass&) = delete;

    // The listed table for this shade count, or a new one (listed when the
    // list can grow); either way with one more holder. Null only when the new
    // table cannot be allocated.
    static AlphaLightingRemapClass* Find_Or_Create(int32_t shade_count);
    // Drops one holder; the last one takes the table off the list and deletes
    // it. Null is ignored.
    static void Release(AlphaLightingRemapClass* table);

    // The 256 entries of one light row (0-255).
    const uint16_t* Row(int light_row) const { return Table + (light_row << 8); }

    uint16_t Table[TABLE_SIZE];
    int32_t ShadeCount = 1;
    int32_t UseCount = 0;
};

// The live tables, in order of creation.
extern DynamicVectorClass<AlphaLightingRemapClass*> AlphaLightingRemaps;

// An alpha-buffer value as a column of the table: values above 255 (which no
// writer of the alpha buffer produces) count as 255.
inline unsigned Alpha_Column(uint16_t alpha)
{
    return alpha < 255 ? alpha : 255u;
}
