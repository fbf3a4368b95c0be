/*
 * Keeps device contexts and fonts as plain records and answers the GDI calls by reading or
 * changing them. The state sits in the one GdiTables behind Gdi(), and a DC or font handle counts
 * only if a live record there has that address, so an unknown pointer is compared but not
 * dereferenced. GetDC hands out a record holding the system font, the setters swap its fields, and
 * ReleaseDC marks it free for the next GetDC. Reset_Gdi replaces the tables and so ends the DC and
 * font handles given out before.
 */
#include "platform/win32/user/gdi.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/win32/window.h"
#include "platform/win32/window_layer.h"

// Handles are addresses of these records, which live until the layer is
// reset; a deleted font is not found again, a released DC's record may come
// back as a new DC.
struct HDC__ {
    bool Live = false;
    HWND Window = nullptr;
    HFONT Font = nullptr;
    COLORREF Text = RGB(0, 0, 0);
    COLORREF Background = RGB(255, 255, 255);
    int32_t Mode = OPAQUE;
};

struct HFONT__ {
    bool Live = false;
    bool Stock = false;
    LOGFONTA Description;
};

namespace {

struct GdiTables {
    // Deques, because push_back leaves existing elements where they are, and their addresses are
    // the handles. A vector would move them as it grows.
    std::deque<HDC__> Dcs;
    std::deque<HFONT__> Fonts;
    // The stock fonts, made on first use.
    HFONT System = nullptr;
    HFONT Gui = nullptr;
    HFONT AnsiVar = nullptr;
};

GdiTables& Gdi()
{
    static GdiTables tables;
    return tables;
}

HDC__* Live_Dc(HDC dc)
{
    for (HDC__& d : Gdi().Dcs) {
        if (&d == dc) {
            return d.Live ? &d : nullptr;
        }
    }
    return nullptr;
}

// The object may be any pointer, a brush handle included; one that matches no font record gives
// null.
HFONT__* Live_Font(HGDIOBJ object)
{
    for (HFONT__& f : Gdi().Fonts) {
        if (&f == object) {
            return f.Live ? &f : nullptr;
        }
    }
    return nullptr;
}

HFONT Make_Font(const LOGFONTA& description, bool stock)
{
    Gdi().Fonts.push_back(HFONT__{true, stock, description});
    return &Gdi().Fonts.back();
}

HFONT Stock_Font(HFONT& slot, const char* face)
{
    // The slot is a field of GdiTables, so the first call fills it and later ones return the same
    // handle.
    if (slot == nullptr) {
        LOGFONTA description;
        description.lfHeight = -11;
        description.lfWeight = FW_NORMAL;
        // Copies at most 31 characters; the array starts zeroed, so the last byte stays as the
        // terminator.
        std::strncpy(description.lfFaceName, face, LF_FACESIZE - 1);
        slot = Make_Font(description, true);
    }
    return slot;
}

// A DC's setting: the value before (Set) or now (Get), `bad` for a DC that
// is not live.
template <typename T>
T Set_Field(HDC dc, T HDC__::*field, T value, T bad)
{
    // The member pointer picks the field, so one lookup serves the colours and the mode alike.
    HDC__* record = Live_Dc(dc);
    return record == nullptr ? bad : std::exchange(record->*field, value);
}

template <typename T>
T Get_Field(HDC dc, T HDC__::*field, T bad)
{
    const HDC__* record = Live_Dc(dc);
    return record == nullptr ? bad : record->*field;
}

}  // namespace

namespace win32_layer {

void Reset_Gdi()
{
    // The stock font slots must go together with the deque they point into; being null again, they
    // are refilled on next use.
    Gdi() = GdiTables{};
}

}  // namespace win32_layer

HDC GetDC(HWND window)
{
    if (window != nullptr && !IsWindow(window)) {
        return nullptr;
    }
    // Built as a complete new record and copied whole over a reused one, so no font, colour or
    // mode of the earlier use remains.
    HDC__ dc;
    dc.Live = true;
    dc.Window = window;
    dc.Font = Stock_Font(Gdi().System, "System");
    // A released DC's record is used again, so painting every frame does
    // not pile them up.
    auto& dcs = Gdi().Dcs;
    const auto free = std::find_if(dcs.begin(), dcs.end(), [](const HDC__& d) { return !d.Live; });
    if (free != dcs.end()) {
        *free = dc;
        return &*free;
    }
    dcs.push_back(dc);
    return &dcs.back();
}

int32_t ReleaseDC(HWND /*window*/, HDC dc)
{
    // The window is ignored, the DC handle alone finds the record. A second release finds it no
    // longer live and answers 0.
    HDC__* record = Live_Dc(dc);
    if (record == nullptr) {
        return 0;
    }
    record->Live = false;
    return 1;
}

HFONT CreateFontIndirectA(const LOGFONTA* font)
{
    return font == nullptr ? nullptr : Make_Font(*font, false);
}

HGDIOBJ GetStockObject(int32_t index)
{
    switch (index) {
    case SYSTEM_FONT:
        return Stock_Font(Gdi().System, "System");
    case DEFAULT_GUI_FONT:
        return Stock_Font(Gdi().Gui, "MS Sans Serif");
    case ANSI_VAR_FONT:
        return Stock_Font(Gdi().AnsiVar, "MS Sans Serif");
    case HOLLOW_BRUSH: {
        // Brushes are never drawn with here: the handle only names it.
        static int hollow = 0;
        return &hollow;
    }
    case BLACK_BRUSH: {
        // Its address differs from the hollow brush's. Neither is a font record, so SelectObject
        // gives null and DeleteObject false for both.
        static int black = 0;
        return &black;
    }
    default:
        return nullptr;
    }
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    HDC__* record = Live_Dc(dc);
    HFONT__* font = Live_Font(object);
    if (record == nullptr || font == nullptr) {
        return nullptr;
    }
    // This font may have been deleted while selected. Its handle is still returned, but selecting
    // it again gives null.
    const HFONT old = record->Font;
    record->Font = font;
    return old;
}

bool DeleteObject(HGDIOBJ object)
{
    HFONT__* font = Live_Font(object);
    if (font == nullptr) {
        return false;
    }
    // Deleting a stock font reports success yet changes nothing, since its slot keeps handing out
    // the same handle. Other fonts are only marked, so their addresses are not taken by later
    // fonts.
    if (!font->Stock) {
        font->Live = false;
    }
    return true;
}

int32_t GetObjectA(HGDIOBJ object, int32_t size, void* buffer)
{
    const HFONT__* font = Live_Font(object);
    if (font == nullptr || size <= 0) {
        return 0;
    }
    // A short buffer gets just the first bytes: size 4 copies lfHeight alone. With a null buffer
    // nothing is copied, but the count is still returned.
    const auto copied = std::min<size_t>(size_t(size), sizeof(LOGFONTA));
    if (buffer != nullptr) {
        std::memcpy(buffer, &font->Description, copied);
    }
    return int32_t(copied);
}

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    return Set_Field(dc, &HDC__::Text, color, CLR_INVALID);
}

COLORREF GetTextColor(HDC dc)
{
    return Get_Field(dc, &HDC__::Text, CLR_INVALID);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    return Set_Field(dc, &HDC__::Background, color, CLR_INVALID);
}

COLORREF GetBkColor(HDC dc)
{
    return Get_Field(dc, &HDC__::Background, CLR_INVALID);
}

int32_t SetBkMode(HDC dc, int32_t mode)
{
    // The valid modes are 1 and 2, so 0 always means failure; an unknown mode leaves the DC
    // unchanged.
    return mode == TRANSPARENT || mode == OPAQUE ? Set_Field(dc, &HDC__::Mode, mode, 0) : 0;
}

int32_t GetBkMode(HDC dc)
{
    return Get_Field(dc, &HDC__::Mode, 0);
}

bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics)
{
    if (Live_Dc(dc) == nullptr || metrics == nullptr) {
        return false;
    }
    TEXTMETRICA m;
    // The height is ascent plus descent, 11 + 2 = 13. With the average width of 6 it has to agree
    // with the 6 x 13 dialog base units. Fields not set here stay 0.
    m.tmHeight = 13;
    m.tmAscent = 11;
    m.tmDescent = 2;
    m.tmInternalLeading = 2;
    m.tmAveCharWidth = 6;
    m.tmMaxCharWidth = 13;
    m.tmWeight = FW_NORMAL;
    m.tmDigitizedAspectX = 96;
    m.tmDigitizedAspectY = 96;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFF;
    m.tmDefaultChar = 0x80;
    m.tmBreakChar = 0x20;
    m.tmPitchAndFamily = 0x22;
    *metrics = m;
    return true;
}
