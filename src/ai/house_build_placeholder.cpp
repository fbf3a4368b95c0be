/*
 * Answers 0, not buildable, whatever type is passed.
 */
#include "ai/house.h"

int32_t HouseClass::Can_Build(TechnoTypeClass*, bool, bool)
{
    return 0;
}
