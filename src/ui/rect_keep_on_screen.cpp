#include "ui/rect_keep_on_screen.h"

#include "platform/win32/win32.h"

namespace {

// The shift that keeps [low, high) within [0, limit), the low edge winning
// when the span is wider than the limit.
int32_t Shift_Into(int32_t low, int32_t high, int32_t limit)
{
    if (high > limit) {
        const int32_t shift = limit - high;
        return low + shift < 0 ? -low : shift;
    }
    return low < 0 ? -low : 0;
}

}  // namespace

bool Rect_Keep_On_Screen(HWND /*window*/, WPARAM /*wparam*/, RECT* rect)
{
    if (rect == nullptr) {
        return false;
    }
    const int32_t dx = Shift_Into(rect->left, rect->right, GetSystemMetrics(SM_CXFULLSCREEN));
    const int32_t dy = Shift_Into(rect->top, rect->bottom, GetSystemMetrics(SM_CYFULLSCREEN));
    if (dx == 0 && dy == 0) {
        return false;
    }
    OffsetRect(rect, dx, dy);
    return true;
}
