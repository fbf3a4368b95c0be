#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

class ConvertClass;
class ShapeFile;
class Surface;

// The menu-system screens' font: "FULLFNT3.SHP", three frames per character
// from code 0x21 on (index i = code − 0x21, clamped to 0..216; frames 3i,
// 3i + 1, 3i + 2 are the colour variants 0 to 2, the third giving the
// character's x offset and width), coloured through "SIDEFNT3.PAL" (the
// side palette) or "FULLFNT3.PAL". Codes are the low byte of a wide
// character turned from Windows-1252 into code page 437 (Char_To_Oem).
//
// The shape, converter and colour are shared by all fonts alive: the first
// one made loads them (its palette choice wins), the last one destroyed
// frees them. A failed load leaves no shape: measuring gives 0 and
// printing draws nothing.
class MSFont {
public:
    explicit MSFont(bool side_palette);
    MSFont(const MSFont&) = delete;
    MSFont& operator=(const MSFont&) = delete;
    virtual ~MSFont();
    // A space is 8 pixels, a control code 0, any other its glyph's width + 1.
    virtual int32_t Char_Width(WideChar ch);
    // The widest line (lines split at line feeds); 0 for no text.
    virtual int32_t Text_Width(const WideChar* text);
    // Each character above 0x20 at (x − its offset, y); a line feed returns
    // to the first x one Height lower.
    virtual void Print(Surface& surface, const WideChar* text, int32_t x, int32_t y, int32_t variant);
    virtual void Print_Char(Surface& surface, WideChar ch, int32_t x, int32_t y, int32_t variant, int32_t unused);
    // {0, 0, Width + the widest line, Height × lines}; all 0 for no text.
    void Text_Size(const WideChar* text, int32_t rect[4]);

    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t Color[3] = {};
    int32_t PixelColor = 0;
    const ShapeFile* Shape = nullptr;
    ConvertClass* Convert = nullptr;
    bool OwnsShape = false;

    // The fonts alive.
    static int32_t Count() { return LiveCount; }

private:
    static bool Load(bool side_palette);
    static void Release();

    static int32_t LiveCount;
};
