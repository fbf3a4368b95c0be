#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

class BitFont;
class Surface;

// Print_Rect flags: how each line sits in the box (left without either).
enum : uint32_t {
    PRINT_CENTER = 0x01,
    PRINT_RIGHT = 0x02,
};

// The printer of texts in a bitmap font onto 16-bit surfaces, with the font's
// color, clip rectangle (when its clipping switch is on) and tab stops;
// pixels outside the surface are never written. A character without a glyph
// is drawn as the font's fallback glyph.
//
// shown above 0 prints only the first shown units of the text, laid out as
// the whole text is. With shown above 0, highlight above 0 brightens the last
// highlight of those units toward white, the newest most: the first of them
// by (9 − highlight) × 31 / 256, each next one by 31 / 256 more.
class BitText {
public:
    // Creates the game font from "GAME.FNT" in GameFont, in place of any
    // made before.
    BitText();
    BitText(const BitText&) = delete;
    BitText& operator=(const BitText&) = delete;
    // Deletes the game font and clears GameFont.
    virtual ~BitText();

    // Prints with the top-left corner at (x, y); LF starts the next line at x,
    // tab stops are counted from the font's tab origin. Returns the width of
    // the widest line; 0, drawing nothing, without font, surface or a 16-bit
    // surface.
    int Print(BitFont* font, Surface* surface, const WideChar* text, int x, int y, int shown = 0,
              int highlight = 0);
    // Prints inside the box (x, y, width, height): lines wrap at the box
    // width as BitFont::Text_Extent wraps them, stack from y at the line
    // height, sit by the flags, and draw only inside the box.
    int Print_Rect(BitFont* font, Surface* surface, const WideChar* text, int x, int y, int width, int height,
                   uint32_t flags = 0, int shown = 0, int highlight = 0);
};

// The game font and the printer made at start-up.
extern BitFont* GameFont;
extern BitText* GameText;
