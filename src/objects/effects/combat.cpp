#include "objects/effects/combat.h"

#include <cmath>
#include <limits>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"

double Combat_Rules_Half()
{
    return Rules->Gravity * 0.5;
}

int32_t Combat_Sqrt_Scaled(int32_t range, double gravity)
{
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(range * gravity * 1.2)));
}

bool Combat_Ballistic_Reach(double distance, double height, double speed, double gravity)
{
    if (distance == 0.0) {
        distance = 0.001;
    }
    // The pitch equation has a real root exactly when its discriminant is
    // not negative; no root is taken, so no table is needed.
    const double v2 = speed * speed;
    return v2 * v2 - gravity * (gravity * distance * distance + 2.0 * height * v2) >= 0.0;
}

int32_t Combat_Modify_Damage(int32_t damage, WarheadTypeClass* warhead, ArmorType armor, int32_t distance)
{
    if (damage == 0 || warhead == nullptr || (Scen != nullptr && Scen->Special.IsInert)) {
        return 0;
    }
    // Repairs reach only what stands at the point itself.
    if (damage < 0) {
        return distance < 8 ? damage : 0;
    }

    const double at = double(damage) * double(warhead->PercentAtMax);
    // In whole leptons; kept in double so that no spread can overflow.
    const double spread = std::trunc(double(warhead->CellSpread) * 256.0);
    if (at != double(damage) && spread != 0.0) {
        damage = Truncate_Saturated((double(damage) - at) * (spread - double(distance)) / spread + at);
    }
    if (damage <= 0) {
        return 0;
    }

    if (armor < 0 || armor >= ARMOR_COUNT) {
        armor = ARMOR_NONE;
    }
    const int32_t result = Truncate_Saturated(double(damage) * warhead->Verses[armor]);
    return result >= Rules->MaxDamage ? Rules->MaxDamage : result;
}
