/*
 * Measures and prints interface text in the shared GameFont, formats it, and draws bevelled boxes
 * in scheme shades. The scheme, formatted and tabbed printers turn a scheme index into a pixel or
 * a format into a bounded buffer, then end in Text_Print_Core, which aligns the text, fills its
 * box and sets the font's clip and colour before GameText prints. Those font settings are shared
 * state, so they are set anew before a print. Missing fonts, texts, surfaces and schemes lead to
 * zero sizes, zero colours or an early return rather than an error.
 */
#include "ui/text_draw.h"

#include <algorithm>
#include <cstdarg>
#include <iterator>

#include "display/drawing_surface.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/dsurface.h"
#include "ui/gadget.h"
#include "graphics/color/rgb.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"

namespace {

void Measure(const WideChar* text, int32_t wrap, int32_t& width, int32_t& height)
{
    // Cleared first, so a missing font or text leaves a size of 0 by 0 for the callers to align
    // and box with.
    width = 0;
    height = 0;
    if (GameFont != nullptr && text != nullptr) {
        GameFont->Text_Extent(text, &width, &height, wrap);
    }
}

// Centring wins when both alignment flags are set. The half is an integer division: a text 25 wide
// centred on 100 starts at 100 - 12 = 88.
int32_t Aligned_X(int32_t x, int32_t width, uint32_t flags)
{
    if ((flags & TPF_CENTER) != 0) {
        return x - width / 2;
    }
    if ((flags & TPF_RIGHT) != 0) {
        return x - width;
    }
    return x;
}

}  // namespace

TRect<int32_t>& Compute_Text_Rect(TRect<int32_t>& out, const WideChar* text, int32_t x, int32_t y, uint32_t flags,
                                  int32_t x_margin, int32_t y_margin)
{
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, 0, width, height);
    if (GameFont != nullptr) {
        // One line's height replaces the measured one. With x at 100, a centred width of 40 and an
        // x margin of 2, the box starts at 78 and is 44 wide.
        height = GameFont->LineHeight;
    }
    out = TRect<int32_t>(Aligned_X(x, width, flags) - x_margin, y - y_margin, width + 2 * x_margin,
                         height + 2 * y_margin);
    return out;
}

Point2D& Text_Print_Core(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                         const Point2D& point, uint32_t color, uint32_t, uint32_t flags, int32_t)
{
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, window.Width, width, height);
    const int32_t x = Aligned_X(point.X + window.X, width, flags);
    const int32_t y = point.Y + window.Y;
    // Set before the checks below, so a call without a surface still tells where the text would
    // start.
    out = Point2D(x, y);
    if (surface == nullptr) {
        return out;
    }
    const TRect<int32_t> box(x - 1, y - 1, width + 2, height + 2);
    if ((flags & TPF_SHADOW_BOX) != 0) {
        surface->Fill_Rect_Trans(box, RGBClass(0, 0, 0), 60);
    } else if ((flags & TPF_FILL_BOX) != 0) {
        surface->Fill_Rect(box, 0);
    }
    if (GameFont == nullptr || GameText == nullptr || text == nullptr) {
        return out;
    }
    // The clip takes its last column and row inclusively, hence the - 1: a window at 10 with width
    // 100 clips to 10 through 109.
    GameFont->Set_Clip_Rect(window.X, window.Y, window.X + window.Width - 1, window.Y + window.Height - 1);
    GameFont->Set_Color(static_cast<uint16_t>(color));
    GameText->Print(GameFont, surface, text, x, y);
    return out;
}

namespace {

// Most stops a tab table is read for.
constexpr int32_t TAB_STOPS = 32;

ColorScheme* Scheme_At(int32_t scheme)
{
    if (scheme < 0 || scheme >= ColorSchemes.Count()) {
        return nullptr;
    }
    return ColorSchemes[scheme];
}

// Appends at most `room` units; the count appended.
int32_t Append(WideChar* out, int32_t& used, int32_t capacity, const WideChar* text, int32_t count)
{
    int32_t done = 0;
    while (done < count && used + 1 < capacity) {
        out[used++] = text[done++];
    }
    return done;
}

// Copies plain units and expands each conversion into field first, since its length must be known
// before it can be padded to the width. For 42, %05d gives 00042 and %-5d gives 42 followed by
// three spaces. There is no precision: a dot falls to the default case and ends the text.
int32_t Wide_VFormat(WideChar* out, int32_t capacity, const WideChar* format, va_list args)
{
    if (out == nullptr || capacity <= 0) {
        return 0;
    }
    int32_t used = 0;
    for (const WideChar* p = format != nullptr ? format : u""; *p != 0 && used + 1 < capacity; ++p) {
        if (*p != u'%') {
            out[used++] = *p;
            continue;
        }
        // A lone % at the end of the format steps onto the terminator, which reaches the default
        // case and returns before the loop could step past it.
        ++p;
        bool left = false;
        WideChar pad = u' ';
        for (; *p == u'-' || *p == u'0'; ++p) {
            if (*p == u'-') {
                left = true;
            } else {
                pad = u'0';
            }
        }
        int32_t width = 0;
        for (; *p >= u'0' && *p <= u'9'; ++p) {
            // The cap keeps a long run of digits from overflowing the integer: at most 1024 * 10 +
            // 9 is computed.
            width = std::min(width * 10 + (*p - u'0'), TABBED_TEXT_ROOM);
        }
        bool narrow = false;
        for (; *p == u'h' || *p == u'l'; ++p) {
            narrow = *p == u'h';
        }
        WideChar field[TEXT_PRINT_ROOM];
        int32_t length = 0;
        const auto number = [&](uint64_t value, bool negative, uint32_t base) {
            // Digits come out lowest first, so 42 is stored as 2, 4 and then copied backwards. The
            // do loop makes 0 print one digit, and 24 units exceed the 20 decimal digits of the
            // largest 64-bit value.
            WideChar digits[24];
            int32_t count = 0;
            do {
                digits[count++] = u"0123456789abcdef"[value % base];
                value /= base;
            } while (value != 0);
            if (negative) {
                field[length++] = u'-';
            }
            while (count > 0) {
                field[length++] = digits[--count];
            }
        };
        switch (*p) {
        case u'd':
        case u'i': {
            const int32_t value = va_arg(args, int32_t);
            // Widened before the negation, as the lowest 32-bit value, -2147483648, has no
            // positive counterpart in 32 bits.
            number(value < 0 ? uint64_t(-int64_t(value)) : uint64_t(value), value < 0, 10);
            break;
        }
        case u'u':
            number(va_arg(args, uint32_t), false, 10);
            break;
        case u'x':
            number(va_arg(args, uint32_t), false, 16);
            break;
        case u'c':
            field[length++] = WideChar(va_arg(args, int));
            break;
        case u's':
            if (narrow) {
                const char* text = va_arg(args, const char*);
                for (; text != nullptr && *text != 0 && length < TEXT_PRINT_ROOM; ++text) {
                    // Through uint8_t, so that a byte of 0xE9 becomes 0x00E9 and is not
                    // sign-extended where char is signed.
                    field[length++] = WideChar(uint8_t(*text));
                }
            } else {
                const WideChar* text = va_arg(args, const WideChar*);
                for (; text != nullptr && *text != 0 && length < TEXT_PRINT_ROOM; ++text) {
                    field[length++] = *text;
                }
            }
            break;
        case u'%':
            field[length++] = u'%';
            break;
        default:
            // An unknown conversion ends the text: its argument is unknown.
            out[used] = 0;
            return used;
        }
        const WideChar pads[1] = {pad};
        if (!left) {
            // Only padding on the left uses the chosen unit; a left-justified field is filled with
            // spaces even if the format also gave 0. A field as long as the width or longer gets
            // none.
            for (int32_t n = length; n < width; ++n) {
                Append(out, used, capacity, pads, 1);
            }
        }
        Append(out, used, capacity, field, length);
        if (left) {
            for (int32_t n = length; n < width; ++n) {
                Append(out, used, capacity, u" ", 1);
            }
        }
    }
    out[used] = 0;
    return used;
}

void Print_Formatted(Point2D& out, const WideChar* format, Surface* surface, const TRect<int32_t>& window,
                     const Point2D& point, uint32_t pixel, uint32_t background, uint32_t flags, va_list args)
{
    WideChar text[TEXT_PRINT_ROOM];
    Wide_VFormat(text, TEXT_PRINT_ROOM, format, args);
    Text_Print_Core(out, text, surface, window, point, pixel, background, flags, 1);
}

}  // namespace

BitFont* Current_Font(uint32_t)
{
    return GameFont;
}

int32_t Text_Line_Count(const WideChar* text, int32_t& width, int32_t& height, int32_t chars)
{
    width = 0;
    height = 0;
    if (text == nullptr || GameFont == nullptr || GameFont->LineHeight <= 0) {
        return 0;
    }
    // With 20 chars and a W that advances 9, the text wraps at 180; an extent 48 high over a line
    // height of 16 then makes 3 lines.
    GameFont->Text_Extent(text, &width, &height, chars * GameFont->Advance(u'W'));
    return height / GameFont->LineHeight;
}

// Reads MidShade as bytes or as 16-bit pixels by the converter's pixel width; the index is held to
// 0 through 255 before either read.
uint32_t Scheme_Shade(int32_t scheme, int32_t index)
{
    const ColorScheme* found = Scheme_At(scheme);
    if (found == nullptr || found->Converter == nullptr || found->Converter->MidShade == nullptr || index < 0 ||
        index > 255) {
        return 0;
    }
    const ConvertClass& converter = *found->Converter;
    if (converter.BytesPerPixel == 1) {
        return static_cast<const uint8_t*>(converter.MidShade)[index];
    }
    return static_cast<const uint16_t*>(converter.MidShade)[index];
}

uint32_t Scheme_Colour(int32_t scheme)
{
    const ColorScheme* found = Scheme_At(scheme);
    if (found == nullptr) {
        return 0;
    }
    const RGBClass rgb = found->Color;
    return uint32_t(rgb.Red) | uint32_t(rgb.Green) << 8 | uint32_t(rgb.Blue) << 16;
}

uint32_t Scheme_Pixel(int32_t scheme)
{
    const uint32_t colour = Scheme_Colour(scheme);
    return DSurface::Pack_RGB(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

void Draw_Box(const TRect<int32_t>& rect, int32_t style, bool fill)
{
    struct Shades {
        int32_t Fill;
        int32_t BottomRight;
        int32_t TopLeft;
        int32_t Corner;
    };
    // Rows follow the order of the BOX_ values, which index them. Sunken and raised differ only by
    // swapping 16 and 25 between the edges; the outline styles draw with BottomRight alone, apart
    // from the fill.
    static constexpr Shades STYLES[] = {
        {24, 16, 25, 22}, {24, 25, 16, 22}, {13, 15, 12, 13}, {13, 12, 14, 13}, {24, 19, 19, 19}, {24, 19, 19, 19},
    };
    Surface* surface = DrawingSurface;
    if (surface == nullptr || style < 0 || style >= int32_t(std::size(STYLES))) {
        return;
    }
    const int32_t scheme = Gadget_Color_Scheme_Index();
    const Shades& shades = STYLES[style];
    const int32_t x = rect.X;
    const int32_t y = rect.Y;
    const int32_t w = rect.Width;
    const int32_t h = rect.Height;
    if (fill) {
        surface->Fill_Rect(rect, Scheme_Shade(scheme, shades.Fill));
    }
    if (style == BOX_OUTLINE) {
        surface->Draw_Rect(rect, Scheme_Shade(scheme, shades.BottomRight));
        return;
    }
    if (style == BOX_OUTLINE_IN) {
        surface->Draw_Rect(TRect<int32_t>(x + 1, y + 1, w - 1, h - 1), Scheme_Shade(scheme, shades.BottomRight));
        return;
    }
    const uint32_t bottom_right = Scheme_Shade(scheme, shades.BottomRight);
    const uint32_t top_left = Scheme_Shade(scheme, shades.TopLeft);
    const uint32_t corner = Scheme_Shade(scheme, shades.Corner);
    // The order matters: the top and left lines come second and the corner pixels last, because
    // those two corners lie on a line of each shade and would otherwise keep the top-left one.
    surface->Draw_Line(Point2D(x, y + h), Point2D(x + w, y + h), bottom_right);
    surface->Draw_Line(Point2D(x + w, y), Point2D(x + w, y + h), bottom_right);
    surface->Draw_Line(Point2D(x, y), Point2D(x + w, y), top_left);
    surface->Draw_Line(Point2D(x, y), Point2D(x, y + h), top_left);
    surface->Put_Pixel(Point2D(x, y + h), corner);
    surface->Put_Pixel(Point2D(x + w, y), corner);
}

Point2D& Scheme_Text_Print(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                           const Point2D& point, int32_t scheme, uint32_t background, uint32_t flags)
{
    return Text_Print_Core(out, text, surface, window, point, Scheme_Pixel(scheme), background, flags, 1);
}

Point2D& Index_Text_Print(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                          const Point2D& point, int32_t scheme, uint32_t colour, uint32_t background,
                          uint32_t flags)
{
    const uint32_t pixel = scheme == -1 ? colour : Scheme_Pixel(scheme);
    return Text_Print_Core(out, text, surface, window, point, pixel, background, flags, 1);
}

int32_t Wide_Format(WideChar* out, int32_t capacity, const WideChar* format, ...)
{
    va_list args;
    va_start(args, format);
    const int32_t count = Wide_VFormat(out, capacity, format, args);
    va_end(args);
    return count;
}

Point2D& Text_Print(Point2D& out, const WideChar* format, Surface* surface, const TRect<int32_t>& window,
                    const Point2D& point, int32_t scheme, uint32_t background, uint32_t flags, ...)
{
    va_list args;
    va_start(args, flags);
    Print_Formatted(out, format, surface, window, point, Scheme_Pixel(scheme), background, flags, args);
    va_end(args);
    return out;
}

Point2D& Text_Printf_Color(Point2D& out, const WideChar* format, Surface* surface, const TRect<int32_t>& window,
                           const Point2D& point, uint32_t colour, uint32_t background, uint32_t flags, ...)
{
    va_list args;
    va_start(args, flags);
    Print_Formatted(out, format, surface, window, point, colour, background, flags, args);
    va_end(args);
    return out;
}

Point2D& Text_Print_Tabbed_Core(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                                const Point2D& point, uint32_t colour, uint32_t background, uint32_t flags,
                                int32_t max_width, const int32_t* tabs)
{
    // The result until a segment prints; each print then overwrites it, so the caller gets the
    // last segment's place.
    out = point;
    WideChar line[TABBED_TEXT_ROOM];
    // Copied because segments are terminated in place and the caller's text is const.
    Wide_Copy(line, text, TABBED_TEXT_ROOM);
    if (GameFont == nullptr) {
        return out;
    }
    int32_t offset = 0;
    WideChar* segment = line;
    while (offset < max_width) {
        WideChar* end = segment;
        int32_t width = 0;
        bool cut = false;
        while (*end != 0 && *end != u'\t') {
            const int32_t advance = GameFont->Advance(*end);
            // A unit that would end exactly at the limit counts as not fitting: at 90 with an
            // advance of 10 and a limit of 100 it is cut.
            if (offset + width + advance >= max_width) {
                cut = true;
                break;
            }
            width += advance;
            ++end;
        }
        const WideChar stop = *end;
        *end = 0;
        Text_Print_Core(out, segment, surface, window, Point2D(point.X + offset, point.Y), colour, background, flags,
                        1);
        offset += width;
        if (cut || stop == 0) {
            break;
        }
        // From 30 this gives 50, and from 50 it gives 100, so a tab moves on even from an exact
        // stop.
        int32_t next = (offset / DEFAULT_TAB_STEP + 1) * DEFAULT_TAB_STEP;
        // With stops 60, 120, 0 an offset of 70 goes to 120; at 130 the 0 ends the table and the
        // default step's 150 stays.
        for (int32_t i = 0; tabs != nullptr && i < TAB_STOPS && (i == 0 || tabs[i] > tabs[i - 1]); ++i) {
            if (tabs[i] > offset) {
                next = tabs[i];
                break;
            }
        }
        offset = next;
        // Reached only when the separator was a tab, so the unit after it is still inside line.
        segment = end + 1;
    }
    return out;
}

Point2D& Scheme_Text_Print_Tabbed(Point2D& out, const WideChar* text, Surface* surface,
                                  const TRect<int32_t>& window, const Point2D& point, int32_t scheme,
                                  uint32_t background, uint32_t flags, int32_t max_width, const int32_t* tabs)
{
    return Text_Print_Tabbed_Core(out, text, surface, window, point, Scheme_Pixel(scheme), background, flags,
                                  max_width, tabs);
}
