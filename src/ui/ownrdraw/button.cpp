/*
 * Paints push buttons into AlternateSurface and handles their clicks and flashing.
 * OwnerDraw_Button_Proc looks up the window's record, and WM_PAINT goes to Paint_Button, which
 * draws either an artwork shape or picture pieces by FrameKind. The record carries the state
 * between messages: the timer flips BlinkPhase and invalidates the window, and the next paint
 * picks the frame from it. Messages that are not answered here go on to the old procedure, as do
 * all those of a window without a record.
 */
#include "ui/ownrdraw/button.h"

#include <cstdio>

#include "app/surfaces.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "net/session/session.h"
#include "platform/win32/win32.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/dialogs/window_data.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/screens/ui_art.h"

namespace {

constexpr uint32_t TEXT_COLOUR = 0x00FFFF;
constexpr uintptr_t FLASH_TIMER = 0;
constexpr uint32_t FLASH_PERIOD = 1000;

struct ShapeKind {
    int32_t Slot;
    ConvertClass* (*Convert)();
    int32_t Normal;
    int32_t Flashing;
    int32_t Pressed;
};
// Indexed by FrameKind - 1, so the order of the rows is fixed by the FrameKind values 1 to 3.
const ShapeKind SHAPE_KINDS[] = {
    {UI_SDBTNANM, Shell_Button_Convert, 2, 3, 4},
    {UI_SIDEBTTN, Sidebar_Convert, 0, 2, 1},
    {UI_MNBTTN, Main_Button_Convert, 0, 2, 1},
};

bool Is_Disabled(HWND window) { return (uint32_t(GetWindowLongA(window, GWL_STYLE)) & WS_DISABLED) != 0; }

// Taking the field as a member pointer lets the null check on Rules come before the read; -1
// stands in while there are no rules.
int32_t Rule_Sound(int32_t RulesClass::*field) { return Rules != nullptr ? Rules->*field : -1; }

// The caption colour of a disabled shape button.
uint32_t Disabled_Shape_Colour()
{
    // COLORREF: red in the low byte.
    if (Session.Is_Dialog_Layout_Scaled() && Get_Player_Side() != 0) {
        return 0x755200;
    }
    return 0x000048;
}

void Draw_Caption(const OwnerDraw::WindowData& record, const TRect<int>& box, bool down, uint32_t colour)
{
    if (record.Text.Is_Empty() || AlternateSurface == nullptr) {
        return;
    }
    // A pressed caption moves 2 right and 4 down: for a box at Y 10 the text area starts at 15
    // instead of 11.
    const int shift_x = down ? 2 : 0;
    const int shift_y = down ? 4 : 0;
    const RECT text_box{box.X + shift_x, box.Y + 1 + shift_y, box.X + box.Width - 2 + shift_x,
                        box.Y + box.Height + shift_y};
    OwnerDraw_Draw_Text_Box(*AlternateSurface, record.Text.Peek(), text_box, record.Font, colour,
                            PRINT_CENTER | OWNER_DRAW_PRINT_VCENTER, 12, 0, 0, 0);
}

void Paint_Shape_Button(HWND window, OwnerDraw::WindowData& record, const TRect<int>& rect, uint32_t colour)
{
    const ShapeKind& kind = SHAPE_KINDS[record.FrameKind - 1];
    // Pressed wins over flashing: with FrameKind 1 a held button shows frame 4 whatever BlinkPhase
    // says.
    const int32_t frame = (record.DrawState & 1) != 0 ? kind.Pressed
                          : record.BlinkPhase         ? kind.Flashing
                                                      : kind.Normal;
    const Point2D corner{rect.X, rect.Y};
    const TRect<int> clip{0, 0, AlternateSurface->Get_Width(), AlternateSurface->Get_Height()};
    Draw_Shape_Frame(AlternateSurface, kind.Convert(), UIShapes[kind.Slot].Shape, frame, &corner, &clip,
                     ShapeFlags(0), nullptr, 0, 0, 0, nullptr, 0, 0, 0);
    (void)window;
    Draw_Caption(record, {rect.X, rect.Y, rect.Width, rect.Height}, (record.DrawState & 1) != 0, colour);
}

LRESULT Paint_Button(HWND window, OwnerDraw::WindowData& record)
{
    TRect<int> rect;
    if (record.FadeMark || AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        // The window is validated even when nothing is drawn; otherwise Windows would keep sending
        // WM_PAINT.
        ValidateRect(window, nullptr);
        return 0;
    }
    const bool disabled = Is_Disabled(window);
    OwnerDraw_Keep_Background(record, rect);
    if (record.FrameKind >= 1 && record.FrameKind <= 3) {
        Paint_Shape_Button(window, record, rect, disabled ? Disabled_Shape_Colour() : TEXT_COLOUR);
    } else {
        OwnerDraw_Paint_Piece_Button(window, record, (record.DrawState & 1) != 0, TEXT_COLOUR, true);
    }
    ValidateRect(window, nullptr);
    return 0;
}

}  // namespace

void OwnerDraw_Paint_Piece_Button(HWND window, OwnerDraw::WindowData& record, bool down, uint32_t colour,
                                  bool click)
{
    TRect<int> rect;
    if (AlternateSurface == nullptr || !OwnerDraw_Control_Rect(window, rect)) {
        return;
    }
    const bool disabled = Is_Disabled(window);
    OwnerDraw_Keep_Background(record, rect);
    const int32_t height = OwnerDraw_Button_Piece_Height(rect.Height);
    // The pieces are centred in the control: a height of 24 in a rectangle of 30 starts 3 below
    // its top, or 5 when down.
    const int y = rect.Y + (rect.Height - height) / 2 + (down ? 2 : 0);
    // A button with its own picture gets no caption and no click sound here, and shows the normal
    // picture when it has no pressed one.
    if (record.Picture != nullptr) {
        const BSurface* face = down && record.PressedPicture != nullptr ? record.PressedPicture : record.Picture;
        OwnerDraw_Copy_Picture(*AlternateSurface, face, rect.X, rect.Y);
    } else {
        const char letter = down && !disabled ? 'd' : 'u';
        // The click belongs to the change from up to down, so painting again while the last letter
        // is 'd' stays silent.
        if (click && letter == 'd' && OwnerDraw_Last_Button_Letter == 'u') {
            OwnerDraw_Play_Sound(Rule_Sound(&RulesClass::GenericClick));
        }
        OwnerDraw_Last_Button_Letter = letter;
        OwnerDraw_Put_Background(record, rect);
        char name[20];
        // A pressed button with pieces 24 high asks for "bde_li24.pcx", then for the "mi" and "ri"
        // pieces.
        std::snprintf(name, sizeof(name), "b%ce_li%d.pcx", letter, height);
        OwnerDraw_Copy_Picture(*AlternateSurface, OwnerDraw_Get_Picture(name), rect.X, y);
        std::snprintf(name, sizeof(name), "b%ce_mi%d.pcx", letter, height);
        OwnerDraw_Tile_Picture(*AlternateSurface, OwnerDraw_Get_Picture(name),
                               {rect.X + 7, y, rect.Width - 10, height});
        // The right end must follow the middle, because they overlap: at X 0 and width 100 the
        // middle covers 7 to 97 and the right end starts at 90.
        std::snprintf(name, sizeof(name), "b%ce_ri%d.pcx", letter, height);
        OwnerDraw_Copy_Picture(*AlternateSurface, OwnerDraw_Get_Picture(name), rect.X + rect.Width - 10, y);
        // The 2 pixels added to y for a pressed face are taken off again, as Draw_Caption applies
        // its own shift.
        Draw_Caption(record, {rect.X, y - (down ? 2 : 0), rect.Width, height}, down && !disabled, colour);
    }
    // Done last, so that the face and the caption are dimmed together.
    if (disabled) {
        OwnerDraw_Blend_Rect(rect, *AlternateSurface, 0, 128);
    }
}

LRESULT OwnerDraw_Button_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    OwnerDraw::WindowData* record = OwnerDraw_Find_Record(window);
    if (record == nullptr) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    switch (message) {
    case WM_PAINT:
        return Paint_Button(window, *record);
    case WM_ACTIVATE:
    case WM_KILLFOCUS:
    case WM_MOUSEACTIVATE:
        return 0;
    case WM_TIMER:
        // Each phase lasts one FLASH_PERIOD, so a full flash cycle takes two seconds.
        record->BlinkPhase = !record->BlinkPhase;
        InvalidateRect(window, nullptr, true);
        break;
    case WM_LBUTTONDOWN:
    // For window classes that take double clicks, Windows sends this in place of the second
    // button-down, so fast clicking still sounds each time.
    case WM_LBUTTONDBLCLK:
        if (record->FadeMark) {
            return 0;
        }
        OwnerDraw_Play_Sound(Rule_Sound(&RulesClass::GUIMainButtonSound));
        break;
    case ODM_FLASH:
        if (lparam == 1) {
            // A repeated start is ignored, since setting the same timer again would restart its
            // period.
            if (!record->Blinking) {
                record->Blinking = true;
                SetTimer(window, FLASH_TIMER, FLASH_PERIOD, nullptr);
            }
        } else if (record->Blinking) {
            record->Blinking = false;
            // Clearing the phase keeps the button from staying on its flashing frame once the
            // timer is gone.
            record->BlinkPhase = false;
            KillTimer(window, FLASH_TIMER);
            InvalidateRect(window, nullptr, true);
        }
        break;
    default:
        break;
    }
    return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
}
