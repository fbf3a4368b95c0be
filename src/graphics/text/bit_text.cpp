/*
 * Prints wide text in a bitmap font onto a 16-bit surface, either from a free point or wrapped and
 * aligned in a box. Both print methods fill a Layout and a clip region and pass them to one
 * routine, which locks the surface, takes lines from BitFont::Next_Line and draws each glyph
 * through a column mask. The locked address and pitch sit in the font meanwhile, so one font can
 * serve only one text at a time.
 */
#include "graphics/text/bit_text.h"

#include <algorithm>
#include <bit>

#include "graphics/text/bit_font.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/rgb.h"
#include "graphics/surface/surface.h"

BitFont* GameFont = nullptr;
BitText* GameText = nullptr;

namespace {

// Inclusive edges.
struct Region {
    int Left;
    int Top;
    int Right;
    int Bottom;

    void Cut(int left, int top, int right, int bottom)
    {
        Left = std::max(Left, left);
        Top = std::max(Top, top);
        Right = std::min(Right, right);
        Bottom = std::min(Bottom, bottom);
    }
    bool Is_Empty() const { return Left > Right || Top > Bottom; }
};

uint16_t Brightened(uint16_t color, int ratio)
{
    int red = 0;
    int green = 0;
    int blue = 0;
    DSurface::Unpack_RGB(color, red, green, blue);
    RGBClass rgb(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
    rgb.Adjust(ratio, RGB_White);
    return DSurface::Pack_RGB(rgb.Red, rgb.Green, rgb.Blue);
}

void Draw_Glyph(const BitFont& font, const uint8_t* glyph, int x, int y, uint16_t color, const Region& clip)
{
    const int per_row = font.BytesPerRow;
    const int rows = font.Data->Rows;
    // The width byte may claim more pixels than a row holds.
    const int width = std::min<int>(glyph[0], per_row * 8);
    // Past this test the glyph and the clip overlap, so first <= last below. That needs a clip
    // that is not empty; Draw_Text draws no glyph with an empty one.
    if (width == 0 || x > clip.Right || x + width - 1 < clip.Left || y > clip.Bottom || y + rows - 1 < clip.Top) {
        return;
    }
    // Per byte of a row, the bits of the columns that may be drawn.
    const int first = std::max(0, clip.Left - x);
    const int last = std::min(width - 1, clip.Right - x);
    uint8_t allowed[FontFile::MAX_BYTES_PER_ROW] = {};
    for (int column = first; column <= last; ++column) {
        // Column 10 is byte 1, mask 0x80 >> 2 = 0x20; the drawing loop turns that bit, number 5,
        // back into 8 + 7 - 5 = 10.
        allowed[column >> 3] |= uint8_t(0x80 >> (column & 7));
    }
    const int bytes = (last >> 3) + 1;
    const int first_row = std::max(0, clip.Top - y);
    const int last_row = std::min(rows - 1, clip.Bottom - y);
    for (int row = first_row; row <= last_row; ++row) {
        const uint8_t* bits = glyph + 1 + row * per_row;
        uint16_t* line = reinterpret_cast<uint16_t*>(font.LockedPixels + intptr_t(y + row) * font.LockedPitch);
        for (int byte = first >> 3; byte < bytes; ++byte) {
            // Only the set bits are visited; a zero byte costs one test.
            for (unsigned value = bits[byte] & allowed[byte]; value != 0; value &= value - 1) {
                line[x + byte * 8 + 7 - std::countr_zero(value)] = color;
            }
        }
    }
}

struct Layout {
    const int* Box = nullptr;  // box width when printing into a box
    int Wrap = 0;
    uint32_t Flags = 0;
    int Shown = 0;
    int Highlight = 0;
};

int Draw_Text(BitFont* font, Surface* surface, const WideChar* text, int x, int y, Region clip,
              const Layout& layout)
{
    if (font == nullptr || !font->Is_Loaded() || surface == nullptr || surface->Get_Bytes_Per_Pixel() != 2) {
        return 0;
    }
    if (text == nullptr) {
        text = u"";
    }
    clip.Cut(0, 0, surface->Get_Width() - 1, surface->Get_Height() - 1);
    if (font->IsClipping) {
        clip.Cut(font->ClipLeft, font->ClipTop, font->ClipRight, font->ClipBottom);
    }
    // With an empty clip or a failed lock pixels is null: nothing is drawn, but the lines are
    // still measured for the return value.
    void* pixels = clip.Is_Empty() ? nullptr : surface->Lock(0, 0);
    font->LockedPixels = static_cast<uint8_t*>(pixels);
    font->LockedPitch = surface->Get_Pitch();

    const int tab = font->TabWidth;
    int widest = 0;
    int line_y = y;
    const WideChar* line = text;
    do {
        int width = 0;
        const WideChar* next = nullptr;
        const int length = font->Next_Line(line, layout.Wrap, width, next);
        widest = std::max(widest, width);
        int pen = x;
        if (layout.Box != nullptr && (layout.Flags & PRINT_CENTER) != 0) {
            // In a box 100 wide a line of 60 starts at x + 20 when centered and at x + 40 on the
            // right; centering wins when both flags are set.
            pen = x + (*layout.Box - width) / 2;
        } else if (layout.Box != nullptr && (layout.Flags & PRINT_RIGHT) != 0) {
            pen = x + *layout.Box - width;
        }
        for (int i = 0; i < length && pixels != nullptr; ++i) {
            const WideChar ch = line[i];
            const int index = int(line - text) + i;
            // The index counts from the start of the whole text, CR, LF and tabs included. The
            // break leaves only this line: later ones are still measured, so the returned width
            // stays that of the full text.
            if (layout.Shown > 0 && index >= layout.Shown) {
                break;
            }
            if (ch == u'\r') {
                continue;
            }
            if (ch == u'\t') {
                if (tab > 0) {
                    // A pen already on a stop moves to the next one: with tab 64 and origin 0, 70
                    // goes to 134 - 6 = 128, and 64 also to 128. The double modulo keeps the
                    // remainder positive left of the origin.
                    pen = pen + tab - ((pen + tab - font->TabOrigin) % tab + tab) % tab;
                }
                continue;
            }
            const uint8_t* glyph = font->Drawn_Glyph(ch);
            if (glyph == nullptr) {
                continue;
            }
            uint16_t color = font->Color;
            const int glow_from = layout.Shown - layout.Highlight;
            if (layout.Shown > 0 && layout.Highlight > 0 && index >= glow_from) {
                // With shown 10 and highlight 3, units 7, 8 and 9 get 186, 217 and 248. A
                // highlight above 9 makes the first factors negative, hence the floor of 0.
                color = Brightened(color, std::max(0, (9 - layout.Highlight + index - glow_from) * 31));
            }
            Draw_Glyph(*font, glyph, pen, line_y, color, clip);
            pen += glyph[0] + font->Spacing;
        }
        line = next;
        line_y += font->LineHeight;
    } while (line != nullptr);

    if (pixels != nullptr) {
        surface->Unlock();
    }
    font->LockedPixels = nullptr;
    font->LockedPitch = 0;
    return widest;
}

constexpr int Far = 0x3FFFFFFF;

}  // namespace

BitText::BitText()
{
    delete GameFont;
    GameFont = new BitFont("GAME.FNT");
}

BitText::~BitText()
{
    delete GameFont;
    GameFont = nullptr;
}

int BitText::Print(BitFont* font, Surface* surface, const WideChar* text, int x, int y, int shown, int highlight)
{
    Layout layout;
    layout.Shown = shown;
    layout.Highlight = highlight;
    return Draw_Text(font, surface, text, x, y, Region{-Far, -Far, Far, Far}, layout);
}

int BitText::Print_Rect(BitFont* font, Surface* surface, const WideChar* text, int x, int y, int width, int height,
                        uint32_t flags, int shown, int highlight)
{
    // Returns before any measuring, so the result is 0 here even for a text that has a width.
    if (width <= 0 || height <= 0) {
        return 0;
    }
    Layout layout;
    layout.Box = &width;
    layout.Wrap = width;
    layout.Flags = flags;
    layout.Shown = shown;
    layout.Highlight = highlight;
    return Draw_Text(font, surface, text, x, y, Region{x, y, x + width - 1, y + height - 1}, layout);
}
