/*
 * Draws a bevelled box and a centred line of text on DrawingSurface, from the pressed, on and
 * enabled state it has as a toggle. Draw_Me paints the box first so that it does not cover the
 * text. The text pointer is kept, not copied, so the string has to outlive the button or be
 * replaced with Set_Text.
 */
#include "ui/gadgets/text_button.h"

#include "display/drawing_surface.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "ui/text_draw.h"

namespace {

int32_t Font_Height()
{
    return GameFont != nullptr ? GameFont->LineHeight : 0;
}

int32_t Text_Width(const WideChar* text)
{
    TRect<int32_t> box;
    Compute_Text_Rect(box, text, 0, 0, 0, 0, 0);
    return box.Width;
}

}  // namespace

TextButtonClass::TextButtonClass() : ToggleClass(0, 0, 0, 0, 0) {}

TextButtonClass::TextButtonClass(uint32_t id, const WideChar* text, uint32_t style, int32_t x, int32_t y,
                                 int32_t width, int32_t height, bool outlined, bool no_background)
    : ToggleClass(id, x, y, width, height), IsOutlined(outlined ? 1 : 0), NoBackground(no_background ? 1 : 0),
      Text(text), Style(style)
{
    // A text 50 pixels wide makes a button 58 wide; with no font loaded the default height comes
    // to 2.
    if (width == -1) {
        Width = Text_Width(text) + 8;
    }
    if (height == -1) {
        Height = Font_Height() + 2;
    }
}

bool TextButtonClass::Draw_Me(bool forced)
{
    if (!ControlClass::Draw_Me(forced)) {
        return false;
    }
    Draw_Background();
    Draw_Text(Text);
    return true;
}

void TextButtonClass::Set_Text(const WideChar* text, bool resize)
{
    Text = text;
    Flag_To_Redraw();
    if (resize && text != nullptr) {
        Width = Text_Width(text) + 8;
        Height = Font_Height() + 2;
    }
}

void TextButtonClass::Draw_Background()
{
    if (NoBackground != 0) {
        return;
    }
    // The outline lies one pixel outside the gadget on each side, so a 60 by 12 button covers 62
    // by 14. NoBackground leaves it out as well.
    if (IsOutlined != 0 && DrawingSurface != nullptr) {
        DrawingSurface->Draw_Rect(TRect<int32_t>(X - 1, Y - 1, Width + 2, Height + 2),
                                  Scheme_Shade(Gadget_Color_Scheme_Index(), 12));
    }
    // Disabled outranks pressed. A button that is on but not pressed stays raised; only its text
    // style shows the state.
    const int32_t style = !Is_Enabled() ? BOX_DISABLED : IsPressed != 0 ? BOX_SUNKEN : BOX_RAISED;
    Draw_Box(TRect<int32_t>(X, Y, Width, Height), style, true);
}

void TextButtonClass::Draw_Text(const WideChar* text)
{
    Surface* surface = DrawingSurface;
    if (text == nullptr || surface == nullptr || ColorSchemes.Count() == 0) {
        return;
    }
    uint32_t style = Style | TPF_CENTER;
    if (Is_Enabled()) {
        style |= IsPressed != 0 || IsOn != 0 ? 0x6000 : 0x5000;
    }
    int32_t scheme = Gadget_Color_Scheme_Index();
    // Entry 0 exists here, as an empty table has already returned.
    if (scheme >= ColorSchemes.Count()) {
        scheme = 0;
    }
    const TRect<int32_t> window(0, 0, surface->Get_Width(), surface->Get_Height());
    Point2D at;
    Text_Print(at, u"%s", surface, window, Point2D(X + Width / 2 - 1, Y + 1), scheme, 0, style, text);
}
