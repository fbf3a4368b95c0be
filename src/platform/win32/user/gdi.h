#pragma once
#include <cstdint>

#include "platform/win32/win_types.h"

// Device contexts as records only: the game paints every pixel itself, so a
// DC holds what the code sets on it (font, text and background colour,
// background mode) and draws nothing. Every font measures as the dialogs'
// reference font (MS Sans Serif, 8 points: 13 pixels high, 6 wide on
// average), which gives the fixed dialog base units.

struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return COLORREF(red) | (COLORREF(green) << 8) | (COLORREF(blue) << 16);
}
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Background modes.
constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;

// GetStockObject's black brush.
constexpr int32_t BLACK_BRUSH = 4;
// GetStockObject's brush that paints nothing.
constexpr int32_t HOLLOW_BRUSH = 5;
constexpr int32_t NULL_BRUSH = HOLLOW_BRUSH;
// GetStockObject's fonts.
constexpr int32_t ANSI_VAR_FONT = 12;
constexpr int32_t SYSTEM_FONT = 13;
constexpr int32_t DEFAULT_GUI_FONT = 17;

constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr int32_t LF_FACESIZE = 32;

struct LOGFONTA {
    int32_t lfHeight = 0;
    int32_t lfWidth = 0;
    int32_t lfEscapement = 0;
    int32_t lfOrientation = 0;
    int32_t lfWeight = 0;
    uint8_t lfItalic = 0;
    uint8_t lfUnderline = 0;
    uint8_t lfStrikeOut = 0;
    uint8_t lfCharSet = 0;
    uint8_t lfOutPrecision = 0;
    uint8_t lfClipPrecision = 0;
    uint8_t lfQuality = 0;
    uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRICA {
    int32_t tmHeight = 0;
    int32_t tmAscent = 0;
    int32_t tmDescent = 0;
    int32_t tmInternalLeading = 0;
    int32_t tmExternalLeading = 0;
    int32_t tmAveCharWidth = 0;
    int32_t tmMaxCharWidth = 0;
    int32_t tmWeight = 0;
    int32_t tmOverhang = 0;
    int32_t tmDigitizedAspectX = 0;
    int32_t tmDigitizedAspectY = 0;
    uint8_t tmFirstChar = 0;
    uint8_t tmLastChar = 0;
    uint8_t tmDefaultChar = 0;
    uint8_t tmBreakChar = 0;
    uint8_t tmItalic = 0;
    uint8_t tmUnderlined = 0;
    uint8_t tmStruckOut = 0;
    uint8_t tmPitchAndFamily = 0;
    uint8_t tmCharSet = 0;
};

// A DC of the window's client area (null window: the screen), with the
// system font, black text on white, opaque. Null for a bad window.
HDC GetDC(HWND window);
// Ends a DC from GetDC; 1 when it was one, else 0.
int32_t ReleaseDC(HWND window, HDC dc);

HFONT CreateFontIndirectA(const LOGFONTA* font);
// The stock fonts above; null for any other index.
HGDIOBJ GetStockObject(int32_t index);
// Fonts only: the DC's font before, or null (bad DC or object).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Deletes a font made here; stock fonts stay. False for anything else.
bool DeleteObject(HGDIOBJ object);
// The font's description; the bytes copied (0 for a bad font).
int32_t GetObjectA(HGDIOBJ object, int32_t size, void* buffer);

// The colour or mode before; CLR_INVALID or 0 for a bad DC.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int32_t SetBkMode(HDC dc, int32_t mode);
int32_t GetBkMode(HDC dc);
// The reference font's metrics, whichever font the DC holds.
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
