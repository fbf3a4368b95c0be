/*
 * Keeps a progress bar's range and position in its window record and paints the bar from them onto
 * AlternateSurface. Setting the position only asks for a repaint; the filled share is worked out
 * in WM_PAINT. A window with a record is answered here alone, without its old procedure.
 */
#include "app/surfaces.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/win32.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/value_controls.h"
#include "ui/ownrdraw/window_proc.h"

LRESULT OwnerDraw_Progress_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    switch (message) {
    case ODM_SUBCLASSED:
        record->RangeMax = 100;
        break;
    case PBM_SETRANGE:
        record->RangeMin = int16_t(LOWORD(lparam));
        record->RangeMax = int16_t(HIWORD(lparam));
        break;
    case PBM_SETPOS:
        record->Position = int32_t(wparam);
        // The minimum is checked last, so it wins if the range is reversed.
        if (record->Position > record->RangeMax) {
            record->Position = record->RangeMax;
        }
        if (record->Position < record->RangeMin) {
            record->Position = record->RangeMin;
        }
        InvalidateRect(window, nullptr, false);
        break;
    case WM_PAINT: {
        TRect<int> rect;
        if (AlternateSurface != nullptr && OwnerDraw_Control_Rect(window, rect)) {
            OwnerDraw_Keep_Background(*record, rect);
            OwnerDraw_Put_Background(*record, rect);
            // A range of no width shows an empty bar.
            const int64_t span = int64_t(record->RangeMax) - record->RangeMin;
            if (span > 0) {
                // The share is in 65536ths: position 50 in 0 to 100 gives 32768, half the bar. The
                // product is 64-bit because 32767 * 65536 is close to the 32-bit limit and a wider
                // span passes it.
                const int64_t fraction = (int64_t(record->Position) - record->RangeMin) * 65536 / span;
                OwnerDraw_Fill_Progress(rect, *AlternateSurface, int32_t(fraction),
                                        OwnerDraw_Colour_To_Pixel(0x0000FF));
            }
        }
        ValidateRect(window, nullptr);
        break;
    }
    default:
        break;
    }
    return 0;
}
