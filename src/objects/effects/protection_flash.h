#pragma once
#include "foundation/coordinate.h"

// The flash of a hit that the invulnerability effect turned away. Nothing
// is shown yet: the call makes nothing.
void Protection_Flash(const Coordinate& coord);
