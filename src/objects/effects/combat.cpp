#include "objects/effects/combat.h"

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "rules/rules.h"

double Combat_Rules_Half()
{
    return Rules->Gravity * 0.5;
}

int32_t Combat_Sqrt_Scaled(int32_t range, double gravity)
{
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(range * gravity * 1.2)));
}
