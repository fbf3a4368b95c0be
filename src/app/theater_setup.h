#pragma once
#include <cstdint>

#include "map/theater/theater_type.h"

class MixFileClass;

// The archives of the prepared theater, named from its record: the theater
// archive (root), its suffix archive, the isometric archive, the generic
// isometric archive "ISOGEN.MIX" and the generic archive "GENERIC.MIX".
// Each is null while its file could not be opened.
extern MixFileClass* TheaterMix;
extern MixFileClass* TheaterSuffixMix;
extern MixFileClass* IsoTheaterMix;
extern MixFileClass* IsoGenericMix;
extern MixFileClass* GenericMix;

// Switches to a theater: stores it in the scenario, opens its archives
// (not again for the theater LastMapTheater names; "GENERIC.MIX" again only
// when coming from snow or from none), loads the tile palette (a ramp when
// the root's palette is missing: colour i = (i, 255 - i, 4i mod 256)) into
// GamePalette and its twin, the unit palette when present, rebuilds every
// colour scheme against them and hands the theater to the colour-scheme
// registry. Loading progress runs 8, 6, 12 and on to 25.
void Init_Theater(TheaterType theater);

// Deletes the five theater archives (shut-down).
void Release_Theater_Mixfiles();
