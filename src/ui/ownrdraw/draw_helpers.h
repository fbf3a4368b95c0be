#pragma once
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "platform/win32/user/gdi.h"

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
