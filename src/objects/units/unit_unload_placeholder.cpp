/*
 * Sends harvesters and weeders to Dump_Load, and other units, including those without a type, to
 * the FootClass mission.
 */
#include <cstdint>

#include "objects/units/unit.h"
#include "rules/unit_type.h"

int32_t UnitClass::Mission_Unload()
{
    if (Type != nullptr && (Type->Harvester || Type->Weeder)) {
        return Dump_Load();
    }
    return FootClass::Mission_Unload();
}
