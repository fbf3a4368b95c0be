#include "objects/core/veterancy.h"

#include "rules/ini_getters.h"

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
