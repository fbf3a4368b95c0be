#pragma once
#include <cstdint>

#include "rules/powerup_type.h"

class R250RandomClass;

// The kind a random crate holds: R drawn in 1..the sum of the shares, the
// first kind whose running sum reaches R. With no share at all there is
// nothing to reach, and the crate holds money.
PowerupType Crate_Kind_For_Draw(const PowerupTableRecord& table, int32_t draw);
PowerupType Crate_Random_Kind(const PowerupTableRecord& table, R250RandomClass& random);

// Draws a vehicle type for a "Unit" crate: a random index of the vehicle
// types until `accept` takes one, at most CRATE_UNIT_DRAWS times so that a
// registry without a fitting type cannot hang every peer; -1 when none was
// taken.
inline constexpr int32_t CRATE_UNIT_DRAWS = 64;
template <class Accept>
int32_t Crate_Unit_Draw(int32_t type_count, R250RandomClass& random, Accept accept);

// One promotion of a crate: elite stays, veteran becomes elite, rookie
// becomes veteran, untrained becomes rookie. `data` promotions for each
// whole number below it, at most two (the third changes nothing).
double Crate_Promote(double veterancy, double data);

#include "foundation/random.h"

template <class Accept>
int32_t Crate_Unit_Draw(int32_t type_count, R250RandomClass& random, Accept accept)
{
    if (type_count <= 0) {
        return -1;
    }
    for (int32_t tries = 0; tries < CRATE_UNIT_DRAWS; ++tries) {
        const int32_t index = random(0, type_count - 1);
        if (accept(index)) {
            return index;
        }
    }
    return -1;
}
