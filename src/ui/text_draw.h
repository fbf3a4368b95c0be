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

class BitFont;

// The longest formatted text, in UTF-16 units with the terminator; longer
// output is cut.
constexpr int32_t TEXT_PRINT_ROOM = 512;
// The longest tabbed line; the rest is cut.
constexpr int32_t TABBED_TEXT_ROOM = 1024;
// The tab step when a tabbed print has no tab table.
constexpr int32_t DEFAULT_TAB_STEP = 50;

// The font interface texts print in (GameFont); the style is not used.
BitFont* Current_Font(uint32_t style = 0);

// The lines the text needs when wrapped at `chars` widths of "W", with its
// extent; 0 (and both 0) without a text or font.
int32_t Text_Line_Count(const WideChar* text, int32_t& width, int32_t& height, int32_t chars);

// A bevelled box in the interface scheme's shades on DrawingSurface:
// 0 sunken, 1 raised, 2 and 3 dim, 4 an outline, 5 an outline one pixel in.
// Styles 0 to 3 cover width + 1 by height + 1 pixels.
enum : int32_t { BOX_SUNKEN, BOX_RAISED, BOX_DIM, BOX_DISABLED, BOX_OUTLINE, BOX_OUTLINE_IN };
void Draw_Box(const TRect<int32_t>& rect, int32_t style, bool fill);

// The surface pixel of a scheme's base colour, and that colour as
// red + green × 256 + blue × 65536; 0 for a scheme index out of range.
uint32_t Scheme_Pixel(int32_t scheme);
uint32_t Scheme_Colour(int32_t scheme);
// The pixel of shade `index` of a scheme's table on the given pixel width;
// 0 without the scheme or its converter.
uint32_t Scheme_Shade(int32_t scheme, int32_t index);

// Text_Print_Core in a scheme's base colour.
Point2D& Scheme_Text_Print(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                           const Point2D& point, int32_t scheme, uint32_t background, uint32_t flags);
// The same, the scheme given by its index (-1: `colour` is the pixel).
Point2D& Index_Text_Print(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                          const Point2D& point, int32_t scheme, uint32_t colour, uint32_t background,
                          uint32_t flags);
// Prints the formatted text (%d %i %u %x %c, %s a wide text, %hs a narrow
// one; at most TEXT_PRINT_ROOM units) in a scheme's base colour, or in a
// pixel colour given directly.
Point2D& Text_Print(Point2D& out, const WideChar* format, Surface* surface, const TRect<int32_t>& window,
                    const Point2D& point, int32_t scheme, uint32_t background, uint32_t flags, ...);
Point2D& Text_Printf_Color(Point2D& out, const WideChar* format, Surface* surface, const TRect<int32_t>& window,
                           const Point2D& point, uint32_t colour, uint32_t background, uint32_t flags, ...);
// Bounded formatting into `out` (capacity units with the terminator): the
// count written.
int32_t Wide_Format(WideChar* out, int32_t capacity, const WideChar* format, ...);

// Prints segments split at tabs while they fit in max_width: a segment
// stops before the first character that does not fit, and nothing after it
// prints. A tab moves to the first stop of `tabs` (ascending, ending at the
// first stop not above the one before, at most 32) past the offset, or to
// the next multiple of DEFAULT_TAB_STEP without a table.
Point2D& Text_Print_Tabbed_Core(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                                const Point2D& point, uint32_t colour, uint32_t background, uint32_t flags,
                                int32_t max_width, const int32_t* tabs);
Point2D& Scheme_Text_Print_Tabbed(Point2D& out, const WideChar* text, Surface* surface,
                                  const TRect<int32_t>& window, const Point2D& point, int32_t scheme,
                                  uint32_t background, uint32_t flags, int32_t max_width, const int32_t* tabs);
