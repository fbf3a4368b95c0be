#include "ui/text_draw.h"

#include "graphics/color/rgb.h"
#include "graphics/surface/surface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"

namespace {

void Measure(const WideChar* text, int32_t wrap, int32_t& width, int32_t& height)
{
    width = 0;
    height = 0;
    if (GameFont != nullptr && text != nullptr) {
        GameFont->Text_Extent(text, &width, &height, wrap);
    }
}

int32_t Aligned_X(int32_t x, int32_t width, uint32_t flags)
{
    if ((flags & TPF_CENTER) != 0) {
        return x - width / 2;
    }
    if ((flags & TPF_RIGHT) != 0) {
        return x - width;
    }
    return x;
}

}  // namespace

TRect<int32_t>& Compute_Text_Rect(TRect<int32_t>& out, const WideChar* text, int32_t x, int32_t y, uint32_t flags,
                                  int32_t x_margin, int32_t y_margin)
{
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, 0, width, height);
    if (GameFont != nullptr) {
        height = GameFont->LineHeight;
    }
    out = TRect<int32_t>(Aligned_X(x, width, flags) - x_margin, y - y_margin, width + 2 * x_margin,
                         height + 2 * y_margin);
    return out;
}

Point2D& Text_Print_Core(Point2D& out, const WideChar* text, Surface* surface, const TRect<int32_t>& window,
                         const Point2D& point, uint32_t color, uint32_t, uint32_t flags, int32_t)
{
    int32_t width = 0;
    int32_t height = 0;
    Measure(text, window.Width, width, height);
    const int32_t x = Aligned_X(point.X + window.X, width, flags);
    const int32_t y = point.Y + window.Y;
    out = Point2D(x, y);
    if (surface == nullptr) {
        return out;
    }
    const TRect<int32_t> box(x - 1, y - 1, width + 2, height + 2);
    if ((flags & TPF_SHADOW_BOX) != 0) {
        surface->Fill_Rect_Trans(box, RGBClass(0, 0, 0), 60);
    } else if ((flags & TPF_FILL_BOX) != 0) {
        surface->Fill_Rect(box, 0);
    }
    if (GameFont == nullptr || GameText == nullptr || text == nullptr) {
        return out;
    }
    GameFont->Set_Clip_Rect(window.X, window.Y, window.X + window.Width - 1, window.Y + window.Height - 1);
    GameFont->Set_Color(static_cast<uint16_t>(color));
    GameText->Print(GameFont, surface, text, x, y);
    return out;
}
