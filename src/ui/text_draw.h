#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"

class Surface;

// Printing of interface texts in the current font (GameFont) through the
// game's printer (GameText). Print flags:
enum : uint32_t {
    // The text's x is the given x less half its width.
    TPF_CENTER = 0x100,
    // The text ends at the given x.
    TPF_RIGHT = 0x200,
    // A box of colour 0, one pixel larger than the text all round, first.
    TPF_FILL_BOX = 0x400,
    // A black box at level 60 of translucency instead; wins over 0x400.
    TPF_SHADOW_BOX = 0x8000,
};

// The text's box: its width in the current font (moved left by half of it
// with TPF_CENTER, by all of it with TPF_RIGHT) and the font's line height,
// grown by the margins on each side. Without a font the text measures 0.
TRect<int32_t>& Compute_Text_Rect(TRect<int32_t>& out, const WideChar* text, int32_t x, int32_t y, uint32_t flags,
                                  int32_t x_margin, int32_t y_margin);

// Prints the text at `point` relative to `window` (the text measured within
// the window's width, aligned by the flags, drawn only inside the window)
// in `color`, a pixel of the surface. `out` receives where it was printed.
// The background and the last argument are not used.
Point2D& Text_Print_Core(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                         const Point2D& point, uint32_t color, uint32_t background, uint32_t flags, int32_t);
