#pragma once
#include <cstdint>

#include "foundation/rect.h"

// Where the pages may go: the composition and tile pages are kept in system
// memory unless VideoBackBuffer is set (the settings file's "VideoBackBuffer",
// on by default); the sidebar page too unless Options.AllowVRAMSidebar.
inline bool VideoBackBuffer = true;

// Replaces the five drawing pages of graphics/surface/dsurface.h by new ones
// of the rectangles' sizes, each cleared to colour 0 (an empty rectangle
// leaves its page null). The hidden page may take video memory, the
// alternate page never does; the composition and tile pages end up together,
// both in video memory or both in system memory. With hidden first the
// hidden page is made before the others, so that it is the first to get
// video memory. Afterwards the movie player and the colour schemes see the
// new pages and the primary surface. False when a page could not be made
// (that pointer stays null).
bool Allocate_Surfaces(TRect<int32_t> hidden, TRect<int32_t> composite, TRect<int32_t> tile, TRect<int32_t> sidebar,
                       bool hidden_first);
