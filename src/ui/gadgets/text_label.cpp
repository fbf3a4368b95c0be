/*
 * Draws one line of text, cut to the surface's right edge, in a colour scheme. While IsTyping is
 * set, drawing itself moves the typing on: Draw_Me works out from the clock how many characters to
 * show and plays a sound until the text is complete, so the label has to be redrawn to advance.
 */
#include "ui/gadgets/text_label.h"

#include <algorithm>

#include "display/drawing_surface.h"
#include "foundation/clock.h"
#include "game/audio/voc.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "rules/rules.h"
#include "ui/ownrdraw/edit_painter.h"
#include "ui/text_draw.h"

namespace {

void Play_Interface_Sound(int32_t sound)
{
    VocClass::Play(sound);
}

}  // namespace

void (*Gadget_Play_Sound)(int32_t sound) = Play_Interface_Sound;

TextLabelClass::TextLabelClass(const WideChar* text, int32_t x, int32_t y, int32_t scheme, uint32_t style)
    : GadgetClass(x, y, 1, 1, 0, false), Style(style), Text(text), ColorScheme(scheme)
{
}

bool TextLabelClass::Draw_Me(bool forced)
{
    if (IsHidden != 0 || !GadgetClass::Draw_Me(forced) || ColorSchemes.Count() == 0) {
        return false;
    }
    Surface* surface = DrawingSurface;
    if (surface == nullptr || GameFont == nullptr) {
        return false;
    }
    const int32_t scheme = ColorScheme >= 0 && ColorScheme < ColorSchemes.Count() ? ColorScheme : 0;
    const int32_t right = surface->Get_Width();
    TRect<int> rect(X, Y, PixWidth == -1 ? right : PixWidth, GameFont->LineHeight);
    // On a surface 640 wide, a label at X 600 is cut to 40 pixels, whether PixWidth is -1 or 100.
    if (rect.X + rect.Width > right) {
        rect.Width = right - rect.X;
    }
    if (rect.Width <= 0 || rect.Height <= 0) {
        return false;
    }

    // Capped so that the text and its terminator fit in `line`.
    const int32_t length = int32_t(std::min<size_t>(Wide_Length(Text), EDIT_TEXT_ROOM));
    int32_t shown = length;
    if (IsTyping != 0) {
        const uint32_t now = Get_Msec_Count();
        // A count of 0 starts the typing with one character and ignores LastTime; a draw 48 ms
        // later adds 3, showing 4. Set_Text leaves the count alone, so zero it to type a new text
        // from the start.
        TypedChars = TypedChars == 0 ? 1 : TypedChars + int32_t((now - LastTime) / 16);
        LastTime = now;
        if (TypedChars <= length && Rules != nullptr) {
            Gadget_Play_Sound(Rules->MessageCharTyped);
        }
        shown = std::clamp(TypedChars, 0, length);
    }
    WideChar line[EDIT_TEXT_ROOM + 1];
    std::copy(Text != nullptr ? Text : u"", (Text != nullptr ? Text : u"") + shown, line);
    line[shown] = 0;
    Edit_Draw_Text(*surface, rect, line, shown, nullptr, Scheme_Colour(scheme), ScrollOffset, Has_Focus(), false,
                   true, Style);
    return true;
}
