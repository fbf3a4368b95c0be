#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "platform/win32/win_types.h"

class BSurface;
class Surface;
namespace OwnerDraw {
class WindowData;
}

// What the owner-drawn controls share when they paint into AlternateSurface.

// The window's rectangle in main-window client coordinates; false without.
bool OwnerDraw_Control_Rect(HWND window, TRect<int>& rect);
// The record's Background made once: what AlternateSurface holds under
// the rectangle, one pixel wider and higher.
void OwnerDraw_Keep_Background(OwnerDraw::WindowData& record, const TRect<int>& rect);
// The Background back at the rectangle (nothing without one).
void OwnerDraw_Put_Background(const OwnerDraw::WindowData& record, const TRect<int>& rect);
// The picture at its own size with its top-left at (x, y); false without it.
bool OwnerDraw_Copy_Picture(Surface& surface, const BSurface* picture, int32_t x, int32_t y);
// The picture repeated over the rectangle, the last copies cut.
bool OwnerDraw_Tile_Picture(Surface& surface, const BSurface* picture, const TRect<int>& rect);
// The picture's pixels other than magenta (255, 0, 255) at (x, y), cut to
// the clip rectangle.
void OwnerDraw_Copy_Keyed(Surface& surface, const BSurface& picture, const TRect<int>& clip, int32_t x, int32_t y);

// A sound of the rules' interface sounds at full volume; -1 plays nothing.
void OwnerDraw_Play_Sound(int32_t index);
// Told of each sound the controls play (a test spy); null none.
inline void (*OwnerDraw_Sound_Spy)(int32_t index) = nullptr;

// The pressed button's state letter: the one of the push button or radio
// button drawn last ('u' up, 'd' down), shared by them all.
inline char OwnerDraw_Last_Button_Letter = 'u';
