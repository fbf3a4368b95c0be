/*
 * Gives callers a function to link against that ignores its coordinate.
 */
#include "objects/effects/protection_flash.h"

void Protection_Flash(const Coordinate&) {}
