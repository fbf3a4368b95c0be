/*
 * Gives Factory_Lost an empty body, so calling it changes nothing.
 */
#include "ai/house.h"

void HouseClass::Factory_Lost(RTTIType, bool, int32_t) {}
