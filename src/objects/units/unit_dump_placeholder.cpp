/*
 * Answers Dump_Load with a constant 1 and touches no state.
 */
#include "objects/units/unit.h"

int32_t UnitClass::Dump_Load()
{
    return 1;
}
