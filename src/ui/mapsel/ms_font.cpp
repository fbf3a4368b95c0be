/*
 * Measures and draws text with a glyph shape that the fonts alive share. The first MSFont loads
 * shape, palette and converter into Shared, later ones copy the pointers from it, and the last
 * destructor frees them, so a copied pointer is good only while some font lives. Text_Width and
 * Print both advance by Char_Width, which keeps measured and drawn text in step.
 */
#include "ui/mapsel/ms_font.h"

#include <new>

#include "foundation/debug.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/dsurface.h"
#include "io/file/game_file.h"
#include "io/file/mix_file.h"
#include "platform/win32/user/code_page.h"
#include "ui/mapsel/ms_anim.h"
#include "ui/screens/ui_art.h"

int32_t MSFont::LiveCount = 0;

namespace {

// The state every font shares.
struct SharedFont {
    UIShapeSlot Image;
    ConvertClass* Convert = nullptr;
    uint8_t Color[3] = {};
    int32_t PixelColor = 0;
};
SharedFont Shared;

uint8_t Oem(WideChar ch)
{
    return Char_To_Oem(uint8_t(ch & 0xFF));
}

// The glyph index of a code above 0x20.
int32_t Glyph(uint8_t code)
{
    // Code 0x41 gives 65 - 33 = 32, so its frames are 96 to 98. Codes from 0xF9 up share the last
    // glyph, 216.
    const int32_t index = int32_t(code) - 0x21;
    return index < 0 ? 0 : index > 216 ? 216 : index;
}

}  // namespace

bool MSFont::Load(bool side_palette)
{
    Release();
    Load_UI_Shape("FULLFNT3.SHP", Shared.Image);
    if (Shared.Image.Shape == nullptr) {
        return false;
    }
    if (Shared.Image.Owned) {
        Mono_Printf("MSFont: AllocLoaded FULLFNT3.SHP\n");
    }
    GameFileClass palette_file(side_palette ? "SIDEFNT3.PAL" : "FULLFNT3.PAL");
    uint8_t bytes[768];
    if (PrimarySurface == nullptr || !palette_file.Is_Available() || palette_file.Read(bytes, 768) != 768) {
        Release();
        return false;
    }
    for (int i = 0; i < 768; ++i) {
        // The shift scales components of 0..63 to 0..252; a larger one would lose its top bits.
        // MSPalette itself is overwritten, not a copy private to the font.
        MSPalette[i] = uint8_t(bytes[i] << 2);
    }
    for (int i = 0; i < 3; ++i) {
        Shared.Color[i] = MSPalette[68 * 3 + i];
    }
    Shared.PixelColor = DSurface::Pack_RGB(Shared.Color[0], Shared.Color[1], Shared.Color[2]);
    const PaletteClass palette(MSPalette);
    Shared.Convert = new (std::nothrow) ConvertClass(palette, palette, *PrimarySurface, 1, false);
    if (Shared.Convert == nullptr) {
        Release();
        return false;
    }
    return true;
}

void MSFont::Release()
{
    delete Shared.Convert;
    Free_UI_Shape(Shared.Image);
    // Without this reset a second Release would delete the converter twice; Load begins with one.
    Shared = SharedFont{};
}

MSFont::MSFont(bool side_palette)
{
    // The count goes up even after a failed load, so further fonts do not try again until it is
    // back at 0.
    if (LiveCount == 0) {
        Load(side_palette);
    }
    ++LiveCount;
    Shape = Shared.Image.Shape;
    Convert = Shared.Convert;
    OwnsShape = Shared.Image.Owned;
    for (int i = 0; i < 3; ++i) {
        Color[i] = Shared.Color[i];
    }
    PixelColor = Shared.PixelColor;
    if (Shape != nullptr && Convert != nullptr) {
        Width = Shape->Get_Width();
        Height = Shape->Get_Height();
    } else {
        // Both pointers go null together and Width and Height stay 0, so a font is either complete
        // or empty.
        Shape = nullptr;
        Convert = nullptr;
    }
}

MSFont::~MSFont()
{
    if (--LiveCount == 0) {
        Release();
    }
}

int32_t MSFont::Char_Width(WideChar ch)
{
    if (Shape == nullptr) {
        return 0;
    }
    const uint8_t code = Oem(ch);
    if (code == 0x20) {
        return 8;
    }
    if (code < 0x20) {
        return 0;
    }
    // The width comes from the glyph's third frame whichever variant is printed, so the variants
    // space alike.
    const ShapeFrameHeader* frame = Shape->Get_Frame_Header(Glyph(code) * 3 + 2);
    return frame != nullptr ? frame->Width + 1 : 1;
}

int32_t MSFont::Text_Width(const WideChar* text)
{
    if (text == nullptr) {
        return 0;
    }
    int32_t widest = 0;
    int32_t line = 0;
    for (; *text != 0; ++text) {
        if (*text == 10) {
            line = 0;
            continue;
        }
        line += Char_Width(*text);
        widest = line > widest ? line : widest;
    }
    return widest;
}

void MSFont::Text_Size(const WideChar* text, int32_t rect[4])
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (text == nullptr || *text == 0) {
        return;
    }
    int32_t lines = 1;
    for (const WideChar* at = text; *at != 0; ++at) {
        lines += *at == 10 ? 1 : 0;
    }
    // One extra Width is added to the widest line. Lines are the line feeds plus one, so with
    // Height 12 a text with one line feed is 24 high, even if nothing follows it.
    rect[2] = Width + Text_Width(text);
    rect[3] = Height * lines;
}

void MSFont::Print_Char(Surface& surface, WideChar ch, int32_t x, int32_t y, int32_t variant, int32_t)
{
    const uint8_t code = Oem(ch);
    if (Shape == nullptr || Convert == nullptr || code <= 0x20) {
        return;
    }
    const int32_t glyph = Glyph(code);
    const ShapeFrameHeader* box = Shape->Get_Frame_Header(glyph * 3 + 2);
    // Taking off the third frame's X makes the glyph itself start at x: with x 100 and an offset
    // of 3 the frame goes to 97. variant is not checked here; 3 would reach the next glyph's first
    // frame.
    const Point2D at(x - (box != nullptr ? box->X : 0), y);
    TRect<int> window;
    surface.Get_Rect(window);
    Draw_Shape_Frame(&surface, Convert, Shape, glyph * 3 + variant, &at, &window, ShapeFlags(0x400), nullptr, 0, 0,
                     1000, nullptr, 0, 0, 0);
}

void MSFont::Print(Surface& surface, const WideChar* text, int32_t x, int32_t y, int32_t variant)
{
    if (text == nullptr) {
        return;
    }
    const int32_t start = x;
    for (; *text != 0; ++text) {
        if (*text == 10) {
            x = start;
            y += Height;
            continue;
        }
        Print_Char(surface, *text, x, y, variant, 0);
        x += Char_Width(*text);
    }
}
