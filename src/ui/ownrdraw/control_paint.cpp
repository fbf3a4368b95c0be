/*
 * Gives owner-drawn controls their common painting steps: finding their place, saving and
 * restoring what lies behind them, and copying pictures whole, tiled or with a transparent colour.
 * A control saves its background once, before its own first drawing, and puts it back at the start
 * of later paints so that old content does not show through. The window's record carries the saved
 * picture between the two.
 */
#include "ui/ownrdraw/control_paint.h"

#include <algorithm>

#include "app/surfaces.h"
#include "game/audio/voc.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "ui/dialogs/window_data.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/draw_helpers.h"

bool OwnerDraw_Control_Rect(HWND window, TRect<int>& rect)
{
    RECT r{};
    if (!Window_Rect_In_Parent(window, &r)) {
        return false;
    }
    rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    return true;
}

// Must run before the control draws on AlternateSurface, or its own drawing becomes part of the
// saved picture.
void OwnerDraw_Keep_Background(OwnerDraw::WindowData& record, const TRect<int>& rect)
{
    if (record.Background != nullptr || AlternateSurface == nullptr) {
        return;
    }
    auto* background = new BSurface(rect.Width + 1, rect.Height + 1, 2);
    background->Fill(0);
    background->Copy_From_Rect({0, 0, rect.Width + 1, rect.Height + 1}, *AlternateSurface,
                               {rect.X, rect.Y, rect.Width + 1, rect.Height + 1}, false, true);
    record.Set_Background(background);
}

void OwnerDraw_Put_Background(const OwnerDraw::WindowData& record, const TRect<int>& rect)
{
    if (record.Background == nullptr || AlternateSurface == nullptr) {
        return;
    }
    AlternateSurface->Copy_From_Rect(rect, *record.Background, {0, 0, rect.Width, rect.Height}, false, true);
}

bool OwnerDraw_Copy_Picture(Surface& surface, const BSurface* picture, int32_t x, int32_t y)
{
    if (picture == nullptr) {
        return false;
    }
    auto& source = const_cast<BSurface&>(*picture);
    const TRect<int> whole{0, 0, source.Get_Width(), source.Get_Height()};
    return surface.Copy_From_Rect({x, y, whole.Width, whole.Height}, source, whole, false, true);
}

bool OwnerDraw_Tile_Picture(Surface& surface, const BSurface* picture, const TRect<int>& rect)
{
    // An empty picture is refused because its size is the loop step: a step of 0 would never end.
    if (picture == nullptr || picture->Get_Width() <= 0 || picture->Get_Height() <= 0) {
        return false;
    }
    auto& source = const_cast<BSurface&>(*picture);
    for (int y = rect.Y; y < rect.Y + rect.Height; y += source.Get_Height()) {
        const int h = std::min(source.Get_Height(), rect.Y + rect.Height - y);
        for (int x = rect.X; x < rect.X + rect.Width; x += source.Get_Width()) {
            // A picture 32 wide over a rectangle 70 wide gives pieces of 32, 32 and 6.
            const int w = std::min(source.Get_Width(), rect.X + rect.Width - x);
            surface.Copy_From_Rect({x, y, w, h}, source, {0, 0, w, h}, false, true);
        }
    }
    return true;
}

void OwnerDraw_Copy_Keyed(Surface& surface, const BSurface& picture, const TRect<int>& clip, int32_t x, int32_t y)
{
    auto& source = const_cast<BSurface&>(picture);
    // The comparison is made on packed pixels, so a colour that packs to the same value is left
    // out too, such as 250, 0, 250 at five bits a channel.
    const uint16_t key = OwnerDraw_Colour_To_Pixel(0xFF00FF);
    // Cut to the clip, the picture and the surface at once. With x = -5 the loop starts at column
    // 0 and reads picture column 5.
    const int left = std::max({clip.X, x, 0});
    const int top = std::max({clip.Y, y, 0});
    const int right = std::min({clip.X + clip.Width, x + source.Get_Width(), surface.Get_Width()});
    const int bottom = std::min({clip.Y + clip.Height, y + source.Get_Height(), surface.Get_Height()});
    for (int row = top; row < bottom; ++row) {
        for (int column = left; column < right; ++column) {
            const unsigned pixel = source.Get_Pixel({column - x, row - y});
            if (uint16_t(pixel) != key) {
                surface.Put_Pixel({column, row}, pixel);
            }
        }
    }
}

void OwnerDraw_Play_Sound(int32_t index)
{
    if (index < 0) {
        return;
    }
    VocClass::Play(index, VocClass::Pan(), VocClass::Volume(1.0f));
    if (OwnerDraw_Sound_Spy != nullptr) {
        OwnerDraw_Sound_Spy(index);
    }
}
