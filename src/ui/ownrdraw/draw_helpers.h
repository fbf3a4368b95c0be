#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "platform/win32/user/gdi.h"
#include "platform/win32/win_types.h"

class BitFont;
class Surface;

// The owner-drawn controls' pixel work on 16-bit surfaces. Colours given as
// COLORREF (red in the low byte) become pixels through the screen format.

// The red, green and blue masks of the screen's 16-bit format.
struct OwnerDrawChannelMasks {
    uint16_t Red = 0;
    uint16_t Green = 0;
    uint16_t Blue = 0;
};
OwnerDrawChannelMasks OwnerDraw_Init_Channel_Masks();
uint16_t OwnerDraw_Colour_To_Pixel(COLORREF colour);
// (colour × alpha + pixel × (255 − alpha)) >> 8, channel by channel.
uint16_t OwnerDraw_Blend_Pixel(uint16_t pixel, uint16_t colour, int32_t alpha);

// The frame and highlight colour.
constexpr COLORREF OWNER_DRAW_FRAME_COLOUR = 0x0000FF;

// The colours the owner-drawn controls read, set at each subclassing.
struct OwnerDrawColourSet {
    // A drop-down's hot item; frames and highlights.
    COLORREF Hot_Item = OWNER_DRAW_FRAME_COLOUR;
    COLORREF Highlight = OWNER_DRAW_FRAME_COLOUR;
    // Tips' and items' text.
    COLORREF Text = 0x00FFFF;
    COLORREF Tip_Background = 0x221B0B;
    COLORREF Dark_Red = 0x00007F;
    // An edit's input-method composition.
    COLORREF Composition = 0x009F9F;
    // An edit's caret.
    COLORREF Caret = 0xFFFFFF;
    COLORREF Grey = 0x808080;
    COLORREF Deep_Red = 0x000060;
    // A tab that is not selected.
    COLORREF Inactive_Tab_Text = 0x00AAAA;
    COLORREF Panel = 0x443716;
    COLORREF Disabled_Text = 0x00009F;
    COLORREF Disabled_Item_Text = 0x00009F;
    // Pixels between a drop-down's items and its scroll-bar strip
    // (2 × spacing + 18 wide).
    int32_t Item_Spacing = 1;
    // How much a disabled check box is darkened.
    int32_t Disabled_Check_Alpha = 96;
};
extern OwnerDrawColourSet OwnerDraw_Colours;
// The masks of the screen's format, computed by the first
// OwnerDraw_Set_Dialog_Colours.
extern OwnerDrawChannelMasks OwnerDraw_Channel_Masks;
// Puts the colours back to the dialogs' own; the first call also takes
// the channel masks.
void OwnerDraw_Set_Dialog_Colours();

// Every pixel of the rectangle blended with the colour. False when the
// surface does not lock.
bool OwnerDraw_Blend_Rect(const TRect<int>& rect, Surface& surface, uint16_t colour, int32_t alpha);
// A blended line; an 8-bit surface gets the colour's low byte unblended.
bool OwnerDraw_Draw_Line(Surface& surface, Point2D from, Point2D to, uint16_t colour, int32_t alpha);
// `thickness` rings just outside the rectangle; colour −1 the frame colour.
void OwnerDraw_Draw_Frame(Surface& surface, const TRect<int>& rect, int32_t thickness, int64_t colour);
// The left fraction (of 65536) of the rectangle, at least one column; the
// top and bottom quarters fade in from the left. Nothing for an empty
// rectangle or a negative fraction.
bool OwnerDraw_Fill_Progress(const TRect<int>& rect, Surface& surface, int32_t fraction, uint16_t colour);

// Each ring i (from 0) of `rings` four blended lines inset by i: top and
// left white and bottom and right black when raised, the other way round
// when sunk; each side its own alpha.
struct OwnerDrawBevelAlphas {
    int32_t Top = 255;
    int32_t Left = 255;
    int32_t Bottom = 255;
    int32_t Right = 255;
};
bool OwnerDraw_Draw_Bevel(Surface& surface, const TRect<int>& rect, bool raised, int32_t rings,
                          const OwnerDrawBevelAlphas& alphas);
// "uparrow%c.pcx" or "dnarrow%c.pcx" ('p' pressed, 'r' not) at the
// rectangle's top-left at its own size; without the picture a one-pixel
// frame in the frame colour on the rectangle's edge. False then.
bool OwnerDraw_Draw_Arrow_Button(Surface& surface, const TRect<int>& rect, bool up, bool pressed);

// Print flags of the text helpers: PRINT_CENTER and PRINT_RIGHT place each
// line; this one centres the text block vertically.
constexpr uint32_t OWNER_DRAW_PRINT_VCENTER = 0x04;
// The text in the box (edges inclusive of left/top, exclusive of
// right/bottom) with the font (null: the game font) clipped to it.
void OwnerDraw_Draw_Text(Surface& surface, const WideChar* text, const RECT& box, BitFont* font, COLORREF colour,
                         uint32_t flags);
// As OwnerDraw_Draw_Text; shown above 0 prints that many units (the timed
// text), highlight brightens the newest of them. `line` and `spare` are
// kept for callers and not used.
void OwnerDraw_Draw_Text_Box(Surface& surface, const WideChar* text, const RECT& box, BitFont* font,
                             COLORREF colour, uint32_t flags, int32_t line, int32_t spare, int32_t shown,
                             int32_t highlight);
// The text placed by the rectangle: horizontal 1 centred in it, 2 centred
// on x, 3 ending one pixel left of x, 4 ending one pixel inside the right
// edge, else from x; vertical 1 centred, 2 centred on y, 3 ending one
// pixel above y, else from y. Clipped to the rectangle along an axis the
// text is placed inside of. Null font: the game font; null surface:
// AlternateSurface. The printed width; 0 and nothing drawn while the
// application is inactive.
int32_t OwnerDraw_Print_Aligned(COLORREF colour, BitFont* font, const TRect<int>& rect, const WideChar* text,
                                int32_t horizontal, int32_t vertical, Surface* surface = nullptr, int32_t shown = 0,
                                int32_t highlight = 0);

// A dialog's own background into AlternateSurface by its FrameKind: 1 the
// shell screen (or, with the scaled layout, the game screen's frame) drawn
// straight; 2 the small dialog frame over what lies behind; others the
// part of "dbak6440.pcx" (centred on the screen) under the window. Kinds
// other than 1 keep their picture in the record's Background, made at the
// first call and copied out at each. Nothing while the window's painting is
// suspended or without a record.
void OwnerDraw_Draw_Background(HWND window);
// The darkened backdrop of a control: made once (one pixel larger than the
// client area) from the parent dialog's Background, or without one from
// the screen, each channel × (255 − alpha) >> 8; then the part under `rect`
// (main-window client coordinates) copied to AlternateSurface.
void OwnerDraw_Draw_Shaded_Background(const TRect<int>& rect, HWND window, int32_t alpha);
