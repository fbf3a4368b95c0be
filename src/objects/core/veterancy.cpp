#include "objects/core/veterancy.h"

#include "foundation/float_to_long.h"
#include "rules/ini_getters.h"
#include "rules/rules.h"

namespace {

// By AbilityType.
constexpr const char* AbilityNames[ABILITY_COUNT] = {
    "FASTER", "STRONGER", "FIREPOWER", "SCATTER", "ROF", "SIGHT",
    "CLOAK", "XELORITE_PROOF", "VEIN_PROOF", "SELF_HEAL", "EXPLODES", "RADAR_INVISIBLE",
    "SENSORS", "FEARLESS", "C4", "XELORITE_HEAL", "GUARD_AREA", "CRUSHER",
};

}  // namespace

AbilityType Ability_From_Name(const char* name)
{
    return static_cast<AbilityType>(Name_Table_Index(name, AbilityNames, ABILITY_COUNT));
}

void VeterancyStruct::Gain_Experience(int32_t own_cost, int32_t value_gained)
{
    const double ratio = Rules->VeteranRatio;
    const double cap = Rules->VeteranCap;
    if (own_cost <= 0 || ratio <= 0.0) {
        // Nothing to measure the gain against: a real gain is worth the
        // most a kill can give, no gain is worth nothing.
        if (value_gained > 0) {
            Value = cap;
        }
        return;
    }
    Value += value_gained / (own_cost * ratio);
    if (!(Value < cap)) {
        Value = cap;
    }
}

int32_t VeterancyStruct::Get_Rank() const
{
    if (Is_Elite()) {
        return 0;
    }
    return Is_Veteran() ? 1 : 2;
}

int32_t VeterancyStruct::Get_Percent() const
{
    return static_cast<int32_t>(Float_To_Long(Value * 100.0));
}
