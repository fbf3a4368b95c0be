/*
 * Class procedures that give check boxes, radio buttons and group boxes the game's look, drawing
 * on AlternateSurface in place of the system's painting. Each looks up the window's record; the
 * two button procedures keep the check state there in DrawState, seeded from the standard control
 * at ODM_SUBCLASSED, and answer BM_GETCHECK from it. The check box handles clicks and BM_SETCHECK
 * by itself, whereas the radio button passes them on so that the standard control can maintain the
 * group. Messages not handled go to the old procedure.
 */
#include <cstdio>

#include "app/surfaces.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/button.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "graphics/text/bit_font.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

constexpr int BOX = 18;

// Without CheckVariantA the picture follows the check state alone. With it, CheckVariantB takes
// part: checked gives cce_i.pcx with B and cce_il.pcx without, unchecked gives cce_ir.pcx with B
// and cue_i.pcx without. Only a DrawState of exactly 1 counts as checked, so a state of 2 is drawn
// as unchecked.
const char* Box_Picture(const OwnerDraw::WindowData& record)
{
    const bool checked = record.DrawState == 1;
    if (!record.CheckVariantA) {
        return checked ? "cce_i.pcx" : "cue_i.pcx";
    }
    if (checked) {
        return record.CheckVariantB ? "cce_i.pcx" : "cce_il.pcx";
    }
    return record.CheckVariantB ? "cce_ir.pcx" : "cue_i.pcx";
}

void Paint(HWND window, const OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    if (record.Suspended != 0 || AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        return;
    }
    const bool disabled = (uint32_t(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED) != 0;
    OwnerDraw_Copy_Picture(*AlternateSurface, OwnerDraw_Get_Picture(Box_Picture(record)), rect.X, rect.Y);
    // The shade covers the 18 by 18 box and not the caption, which shows the disabled state by its
    // own colour below.
    if (disabled) {
        OwnerDraw_Blend_Rect({rect.X, rect.Y, BOX, BOX}, *AlternateSurface, 0, 96);
    }
    if (!record.Text.Is_Empty()) {
        // The caption starts 26 pixels in: the 18 of the box and a gap of 8.
        const RECT box{rect.X + 26, rect.Y, rect.X + rect.Width, rect.Y + rect.Height};
        OwnerDraw_Draw_Text_Box(*AlternateSurface, record.Text.Peek(), box, record.Font,
                                disabled ? OwnerDraw_Colours.Disabled_Text : OwnerDraw_Colours.Text,
                                OWNER_DRAW_PRINT_VCENTER, 12, 0, 0, 0);
    }
}

// `variant` refers to a flag inside the window's record, so the assignment is the lasting change.
// Setting the value it already has causes no repaint, and a change repaints just the box, as the
// caption does not depend on it.
void Set_Variant(HWND window, bool& variant, LPARAM lparam)
{
    const bool flag = lparam != 0;
    if (variant != flag) {
        variant = flag;
        RECT box{0, 0, BOX, BOX};
        InvalidateRect(window, &box, false);
    }
}

}  // namespace

LRESULT OwnerDraw_Check_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_PAINT:
        Paint(window, *record);
        ValidateRect(window, nullptr);
        return 0;
    case ODM_SUBCLASSED:
        // The control may have been checked before it got this procedure, so its state is fetched
        // once here; afterwards BM_SETCHECK and clicks change the record without telling the
        // standard control.
        record->DrawState = int32_t(OwnerDraw_Call_Old_Proc(window, BM_GETCHECK, 0, 0));
        return 0;
    case BM_GETCHECK:
        return record->DrawState;
    case BM_SETCHECK:
        record->DrawState = int32_t(wparam);
        InvalidateRect(window, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // The halves of lParam are signed 16-bit coordinates; without the cast 0xFFFF would read
        // as 65535 and not as -1.
        const int x = int16_t(LOWORD(lparam));
        const int y = int16_t(HIWORD(lparam));
        // A press on the caption is swallowed: it neither toggles the box nor reaches the old
        // procedure.
        if (x < BOX && y < BOX) {
            record->DrawState = record->DrawState == 1 ? 0 : 1;
            const int32_t state = record->DrawState;
            InvalidateRect(window, nullptr, false);
            OwnerDraw_Play_Sound(Rules != nullptr ? Rules->GUICheckboxSound : -1);
            // The high word, where a notification code usually stands, carries the new state, 0 or
            // 1. The standard control would have sent its own notice, but it does not see this
            // click.
            SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(uint32_t(GetDlgCtrlID(window)), uint32_t(state)),
                         LPARAM(window));
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, false);
        break;
    case ODM_CHECK_SET_VARIANT_1:
        Set_Variant(window, record->CheckVariantA, lparam);
        return 0;
    case ODM_CHECK_SET_VARIANT_2:
        Set_Variant(window, record->CheckVariantB, lparam);
        return 0;
    case ODM_CHECK_VARIANT_2:
        return record->CheckVariantB ? 1 : 0;
    default:
        break;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

LRESULT OwnerDraw_Radio_Button_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_PAINT:
        // While FadeMark is set the button is not drawn, yet the window must still be validated,
        // or Windows would go on sending WM_PAINT.
        if (record->FadeMark) {
            ValidateRect(window, nullptr);
            return 0;
        }
        OwnerDraw_Paint_Piece_Button(window, *record, record->DrawState != 0, OwnerDraw_Colours.Text, false);
        ValidateRect(window, nullptr);
        return 0;
    case ODM_SUBCLASSED:
        record->DrawState = int32_t(OwnerDraw_Call_Old_Proc(window, BM_GETCHECK, 0, 0));
        return 0;
    case BM_GETCHECK:
        return record->DrawState;
    case BM_SETCHECK:
        // Unlike the check box, this goes on to the old procedure as well, so the record and the
        // standard control agree.
        record->DrawState = int32_t(wparam);
        InvalidateRect(window, nullptr, true);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press on the chosen button ends here, without a sound or a repaint; a radio button is
        // not switched off by clicking it.
        if (record->DrawState != 0) {
            return 0;
        }
        record->DrawState = 1;
        InvalidateRect(window, nullptr, true);
        OwnerDraw_Play_Sound(Rules != nullptr ? Rules->GenericClick : -1);
        break;
    case WM_LBUTTONUP: {
        // The old procedure checks this one and unchecks the group: the
        // parent shows only the end of it.
        HWND parent = GetParent(window);
        LockWindowUpdate(parent);
        const LRESULT result = OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
        LockWindowUpdate(nullptr);
        return result;
    }
    default:
        break;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}

LRESULT OwnerDraw_Group_Box_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: {
        OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
        TRect<int> rect;
        if (record != nullptr && AlternateSurface != nullptr && OwnerDraw_Control_Rect(window, rect)) {
            const int left = rect.X;
            const int top = rect.Y;
            const int right = rect.X + rect.Width - 1;
            const int bottom = rect.Y + rect.Height - 1;
            BitFont* font = record->Font;
            // The top line runs through the middle of the caption: with a line height of 16 and
            // top at 100 it lies at 108. Without a font it lies at the top edge.
            const int yc = top + (font != nullptr ? font->LineHeight : 0) / 2;
            int32_t caption = 0;
            if (!record->Text.Is_Empty()) {
                caption = OwnerDraw_Print_Aligned(OwnerDraw_Colours.Text, font, {left + 10, top, rect.Width - 10,
                                                  rect.Height}, record->Text.Peek(), 0, 0, AlternateSurface);
            }
            // The 12 pixels are the caption's indent of 10 and 2 of space after it. With left at 0
            // and a caption 40 wide, the line runs from 0 to 8, the text starts at 10 and the line
            // resumes at 52.
            const int gap = record->Text.Is_Empty() ? 0 : 12;
            const uint16_t colour = OwnerDraw_Colour_To_Pixel(OWNER_DRAW_FRAME_COLOUR);
            Surface& surface = *AlternateSurface;
            if (gap == 0) {
                surface.Draw_Line({left, yc}, {right, yc}, colour);
            } else {
                surface.Draw_Line({left, yc}, {left + 8, yc}, colour);
                surface.Draw_Line({left + caption + gap, yc}, {right, yc}, colour);
            }
            surface.Draw_Line({left, yc}, {left, bottom}, colour);
            surface.Draw_Line({left, bottom}, {right, bottom}, colour);
            surface.Draw_Line({right, yc}, {right, bottom}, colour);
        }
        ValidateRect(window, nullptr);
        return 0;
    }
    // Answering 1 tells Windows that the background is done, so nothing is erased over the
    // controls inside the frame.
    case WM_ERASEBKGND:
        return 1;
    case WM_NCPAINT:
        return 0;
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}
