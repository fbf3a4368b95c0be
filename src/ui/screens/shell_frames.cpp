/*
 * Works out where the pieces of the menu shell and of the in-game sidebar lie for a resolution,
 * and draws them from the shapes in UIShapes. The Compute functions measure the shapes and leave
 * the result in ShellFrame or SidebarFrame; the drawing functions only read those positions. A
 * layout therefore has to be computed before its pieces show, and again when the resolution
 * changes. Without a layout the drawing functions skip the pieces that depend on it. Full screens
 * are painted back to front, so the order of the draw calls decides what stays visible.
 */
#include "ui/screens/shell_frames.h"

#include <new>

#include "app/globals.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/surface.h"
#include "ui/screens/ui_art.h"

// Each pointer is null or owns one heap layout. Computing a layout deletes the previous one, so a
// reference into it must not be kept across a recompute.
ShellLayout* ShellFrame = nullptr;
SidebarLayout* SidebarFrame = nullptr;

namespace {

constexpr ShapeFlags FRAME_FLAGS = ShapeFlags(0x400);

const UIShapeSlot& Slot(UIShapeId id)
{
    return UIShapes[id];
}

// A / B, 0 for a divisor of 0 or less.
int32_t Count(int32_t a, int32_t b)
{
    return b > 0 ? a / b : 0;
}

void Draw(Surface& surface, const TRect<int>& window, ConvertClass* convert, const UIShapeSlot& slot, int32_t x,
          int32_t y, int32_t frame = 0)
{
    // A piece without its shape or its convert is left out, and the rest of the screen still
    // draws.
    if (slot.Shape == nullptr || convert == nullptr) {
        return;
    }
    const Point2D at(x, y);
    Draw_Shape_Frame(&surface, convert, slot.Shape, frame, &at, &window, FRAME_FLAGS, nullptr, 1000, 0, 1000,
                     nullptr, 0, 0, 0);
}

// The window with its width above 800 cut to 800 plus half the excess, and
// its height above 600 likewise.
TRect<int> Narrowed(TRect<int> window)
{
    // A window of 1024 by 768 becomes 912 by 684. Those are the right and bottom edges of an 800
    // by 600 picture centred on that screen, so half the excess is the margin on one side.
    if (window.Width > 800) {
        window.Width = 800 + (window.Width - 800) / 2;
    }
    if (window.Height > 600) {
        window.Height = 600 + (window.Height - 600) / 2;
    }
    return window;
}

}  // namespace

void Compute_Shell_Layout(int32_t width, int32_t height)
{
    // Freed before the allocation, so when that fails ShellFrame is null and not a layout for the
    // old resolution.
    Free_Shell_Layout();
    auto* frame = new (std::nothrow) ShellLayout;
    if (frame == nullptr) {
        return;
    }
    // From 1024 wide and from 768 high the shell is centred as an 800 by 600 block, each axis on
    // its own. At 1024 by 768 ox is 112, right 912, oy 84, bottom 684 and usable 600. Smaller
    // screens have no margin and use the full size.
    const int32_t ox = width >= 1024 ? (width - 800) / 2 : 0;
    const int32_t right = width - ox;
    const int32_t oy = height >= 768 ? (height - 600) / 2 : 0;
    const int32_t bottom = height - oy;
    const int32_t usable = height - 2 * oy;
    const bool narrow = width == 640;
    const bool low = height == 480;

    // The width follows the screen's width and the height follows its height, so 800 by 480
    // combines the large picture's width with the small one's height.
    frame->MainScreen = {ox, oy, (narrow ? Slot(UI_MNSCRNS) : Slot(UI_MNSCRNL)).Width(),
                         (low ? Slot(UI_MNSCRNS) : Slot(UI_MNSCRNL)).Height()};
    const int32_t top_width = Slot(UI_SDTP).Width();
    const int32_t top_height = Slot(UI_SDTP).Height();
    frame->SidebarTop = {right - top_width, oy, top_width, top_height};
    frame->WarningPanel = {right - top_width, oy, top_width, Slot(UI_SDWRNTMP).Height()};
    const int32_t background_height = Slot(UI_SDBTNBKGD).Height();
    // This is the first cell of the button column only; drawing repeats it downwards ButtonCount
    // times.
    frame->ButtonBackground = {right - top_width, oy + top_height, top_width, background_height};
    const TRect<int>& back = frame->ButtonBackground;
    const int32_t anim_width = Slot(UI_SDBTNANM).Width();
    // Aligned to the right edge of the background cell, since the button shape may have a
    // different width.
    frame->AnimatedButtons = {back.Right() - anim_width, back.Y, anim_width, Slot(UI_SDBTNANM).Height()};
    const int32_t mp_width = Slot(UI_SDMPBTN).Width();
    const int32_t mp_height = Slot(UI_SDMPBTN).Height();
    frame->MultiplayerButton = {right - mp_width, back.Bottom() - mp_height, mp_width, mp_height};
    // Only whole cells count. With 600 usable, a top of 100 and cells of 42 there are 11 cells,
    // 462 high, and SidebarBottom takes the remaining 38, so the column ends exactly at the bottom
    // edge.
    frame->ButtonCount = Count(usable - top_height, background_height);
    const int32_t buttons_height = frame->ButtonCount * background_height;
    const int32_t bottom_width = Slot(UI_SDBTM).Width();
    frame->SidebarBottom = {right - bottom_width, back.Y + buttons_height, bottom_width,
                            usable - top_height - buttons_height};
    const int32_t strip_height = (low ? Slot(UI_LWSCRNS) : Slot(UI_LWSCRNL)).Height();
    frame->LowerStrip = {ox, bottom - strip_height, (narrow ? Slot(UI_LWSCRNS) : Slot(UI_LWSCRNL)).Width(),
                         strip_height};
    // Published last, once every rectangle is filled in.
    ShellFrame = frame;
}

void Rebuild_Shell_Layout(int32_t width, int32_t height)
{
    Free_Shell_Layout();
    Compute_Shell_Layout(width, height);
}

void Free_Shell_Layout()
{
    delete ShellFrame;
    ShellFrame = nullptr;
}

void Compute_Sidebar_Layout(int32_t width, int32_t height)
{
    Free_Sidebar_Layout();
    auto* frame = new (std::nothrow) SidebarLayout;
    if (frame == nullptr) {
        return;
    }
    // Only the exact widths 640 and 800 have their own background; any other width takes the large
    // one. Draw_Sidebar_Art repeats this choice with ScreenRect and has to stay in step with it.
    const UIShapeSlot& background = Slot(width == 640 ? UI_BKGDSM : width == 800 ? UI_BKGDMD : UI_BKGDLG);
    frame->Background = {0, 0, background.Width(), background.Height()};

    const int32_t column_width = Slot(UI_CREDITS).Width();
    const int32_t x = width - column_width;
    int32_t y = 0;
    // Puts a piece at the running y and moves y below it, so the order of the calls is the order
    // on screen from top to bottom. Each piece gets the column width measured from UI_CREDITS, not
    // its own.
    const auto stack = [&](TRect<int>& rect, UIShapeId id) {
        rect = {x, y, column_width, Slot(id).Height()};
        y += rect.Height;
    };
    stack(frame->Credits, UI_CREDITS);
    stack(frame->Top, UI_TOP);
    stack(frame->Radar, UI_RADAR);
    stack(frame->Side1, UI_SIDE1);
    // Remembers the top of the first strip, because stacking Side2 moves y on by one strip while
    // Side3 belongs below all of them.
    const int32_t strips_y = y;
    stack(frame->Side2, UI_SIDE2);
    const int32_t strip_height = frame->Side2.Height;
    // If the fixed pieces take 330 of a height of 600, 270 is left; strips of 50 then fit 5 times.
    // Addon is not part of the sum: it starts below Side3, where the spare 20 pixels are.
    frame->StripCount = Count(height - Slot(UI_SIDE3).Height() - frame->Side1.Height - frame->Radar.Height -
                                  frame->Top.Height - frame->Credits.Height,
                              strip_height);
    frame->Side3 = {x, strips_y + frame->StripCount * strip_height, column_width, Slot(UI_SIDE3).Height()};
    frame->Addon = {x, frame->Side3.Bottom(), column_width, Slot(UI_ADDON).Height()};

    const int32_t bar_y = height - 32;
    // The width comes from ScreenRect and not from the parameter, so ScreenRect must already hold
    // the same resolution.
    frame->BottomBar = {0, bar_y, ScreenRect.Width - 168, 32};
    // Pieces start at x 0. Spacer stays there; the caps and the button background get their real X
    // below.
    const auto piece = [&](UIShapeId id) { return TRect<int>(0, bar_y, Slot(id).Width(), Slot(id).Height()); };
    frame->Spacer = piece(UI_LSPACER);
    frame->LeftEndCap = piece(UI_LENDCAP);
    frame->SecondEndCap = piece(UI_LENDCAP);
    frame->ButtonBackground = piece(UI_BTTNBKGD);
    frame->RightEndCap = piece(UI_RENDCAP);
    const int32_t cap_width = Slot(UI_LENDCAP).Width();
    const int32_t button_width = Slot(UI_BTTNBKGD).Width();
    // With a width of 800, a column of 160, caps of 20 and buttons of 70, 600 is free and 8
    // buttons fit.
    frame->BottomButtonCount =
        Count(width - cap_width - column_width - Slot(UI_RENDCAP).Width(), button_width);
    // Placed from right to left, each X resting on the one before, so the order matters. In the
    // same example the right cap lands at 620, the buttons at 60 and the left cap at 40.
    // SecondEndCap, at 600, touches the right cap for the bar without buttons.
    frame->RightEndCap.X = x - frame->RightEndCap.Width;
    frame->ButtonBackground.X = frame->RightEndCap.X - frame->BottomButtonCount * button_width;
    frame->LeftEndCap.X = frame->ButtonBackground.X - cap_width;
    frame->SecondEndCap.X = frame->RightEndCap.X - cap_width;

    frame->TopAndRadar = {frame->Top.X, frame->Top.Y, column_width, frame->Top.Height + frame->Radar.Height};
    // Spans Side1, all strips and Side3 as one rectangle, which works because they are stacked
    // without gaps.
    frame->StripArea = {x, frame->Side1.Y, column_width,
                        frame->Side1.Height + frame->StripCount * strip_height + frame->Side3.Height};
    SidebarFrame = frame;
}

void Rebuild_Sidebar_Layout(int32_t width, int32_t height)
{
    Free_Sidebar_Layout();
    Compute_Sidebar_Layout(width, height);
}

void Free_Sidebar_Layout()
{
    delete SidebarFrame;
    SidebarFrame = nullptr;
}

void Fill_Shell_Margins(Surface& surface, const TRect<int>& window)
{
    // The same width limit as for the side margin in Compute_Shell_Layout; below it nothing is
    // filled, whatever the height.
    if (ScreenRect.Width < 1024 || ShellFrame == nullptr) {
        return;
    }
    const int32_t width = ScreenRect.Width;
    const int32_t height = ScreenRect.Height;
    const int32_t left = ShellFrame->MainScreen.X;
    const int32_t top = ShellFrame->MainScreen.Y;
    const int32_t right = ShellFrame->SidebarTop.Right();
    const int32_t bottom = ShellFrame->LowerStrip.Bottom();
    // The grid lines: at 1024 by 768 these are 0, 112, 912, 1024 across and 0, 84, 684, 768 down.
    // A margin of 0 gives cells without extent, hence the check before the fill.
    const int32_t xs[] = {0, left, right, width};
    const int32_t ys[] = {0, top, bottom, height};
    // Four corners and four edges: every cell of the 3 × 3 grid but the
    // picture's own.
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column) {
            if (row == 1 && column == 1) {
                continue;
            }
            const TRect<int> area(xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            if (area.Is_Valid()) {
                surface.Fill_Rect_Clipped(window, area, 0);
            }
        }
    }
}

void Draw_Shell(Surface& surface, const TRect<int>& window, bool no_buttons)
{
    Load_Shell_Art();
    // Gets the full window, because the margins lie outside the narrowed clip used for the pieces.
    Fill_Shell_Margins(surface, window);
    if (ShellFrame == nullptr) {
        return;
    }
    const ShellLayout& frame = *ShellFrame;
    const TRect<int> clip = Narrowed(window);
    Draw(surface, clip, Shell_Convert(), Slot(UI_SDTP), frame.SidebarTop.X, frame.SidebarTop.Y);
    for (int32_t i = 0; i < frame.ButtonCount; ++i) {
        // The backgrounds go down first so that the buttons cover them. Each loop steps by its own
        // shape's height, so the rows line up only while both shapes are equally high.
        Draw(surface, clip, Shell2_Convert(), Slot(UI_SDBTNBKGD), frame.ButtonBackground.X,
             frame.ButtonBackground.Y + i * frame.ButtonBackground.Height);
    }
    if (!no_buttons) {
        for (int32_t i = 0; i < frame.ButtonCount; ++i) {
            Draw(surface, clip, Shell_Button_Convert(), Slot(UI_SDBTNANM), frame.AnimatedButtons.X,
                 frame.AnimatedButtons.Y + i * frame.AnimatedButtons.Height, 10);
        }
    }
    Draw(surface, clip, Shell_Convert(), Slot(UI_SDBTM), frame.SidebarBottom.X, frame.SidebarBottom.Y);
    Draw(surface, clip, Shell_Convert(), Slot(ScreenRect.Width == 640 ? UI_LWSCRNS : UI_LWSCRNL),
         frame.LowerStrip.X, frame.LowerStrip.Y);
}

void Draw_Main_Screen_Picture(Surface& surface, const TRect<int>& window, ConvertClass* convert,
                              const UIShapeSlot& small, const UIShapeSlot& large)
{
    if (ShellFrame == nullptr) {
        return;
    }
    // The caller hands in both sizes and the screen width picks one, so the same code serves
    // pictures with other converts.
    Draw(surface, Narrowed(window), convert, ScreenRect.Width == 640 ? small : large, ShellFrame->MainScreen.X,
         ShellFrame->MainScreen.Y);
}

void Draw_Shell_With_Main_Screen(Surface& surface, const TRect<int>& window, bool no_buttons)
{
    Draw_Shell(surface, window, no_buttons);
    Draw_Main_Screen_Picture(surface, window, Shell_Convert(), Slot(UI_MNSCRNS), Slot(UI_MNSCRNL));
}

void Draw_Multiplayer_Button(Surface& surface, const TRect<int>& window)
{
    if (ShellFrame != nullptr) {
        Draw(surface, window, Shell_Convert(), Slot(UI_SDMPBTN), ShellFrame->MultiplayerButton.X,
             ShellFrame->MultiplayerButton.Y);
    }
}

void Draw_Sidebar_Top_Lit(Surface& surface, const TRect<int>& window)
{
    // Draws frame 1 of the shape over the spot where Draw_Shell puts frame 0.
    if (ShellFrame != nullptr) {
        Draw(surface, window, Shell_Convert(), Slot(UI_SDTP), ShellFrame->SidebarTop.X, ShellFrame->SidebarTop.Y,
             1);
    }
}

void Draw_Score_Title(Surface& surface, const TRect<int>& window)
{
    if (ShellFrame != nullptr) {
        const int32_t shift = ScreenRect.Width >= 800 ? 80 : 0;
        Draw(surface, window, Score_Convert(), Slot(UI_SCORE_TITLE), ShellFrame->MainScreen.X + shift,
             ShellFrame->MainScreen.Y);
    }
}

void Draw_Score_Background(Surface& surface, const TRect<int>& window)
{
    if (ShellFrame != nullptr) {
        Draw(surface, window, Score_Convert(), Slot(UI_SCORE_BACKGROUND), ShellFrame->MainScreen.X,
             ShellFrame->MainScreen.Y);
    }
}

void Draw_Score_Screen(Surface& surface, const TRect<int>& window)
{
    Fill_Shell_Margins(surface, window);
    Draw_Shell(surface, window, false);
    // Comes after the shell so that the score picture lies on top of it.
    Draw_Score_Background(surface, window);
}

void Draw_MP_Score_Background(Surface& surface, const TRect<int>& window)
{
    if (ShellFrame != nullptr) {
        Draw(surface, window, MP_Score_Convert(), Slot(UI_MP_SCORE), ShellFrame->MainScreen.X,
             ShellFrame->MainScreen.Y);
    }
}

void Draw_MP_Score_Screen(Surface& surface, const TRect<int>& window)
{
    Fill_Shell_Margins(surface, window);
    Draw_Shell(surface, window, false);
    Draw_MP_Score_Background(surface, window);
}

void Draw_Sidebar_Art(Surface& surface, const TRect<int>& window, bool with_buttons)
{
    Load_Sidebar_Art();
    // Clears the whole surface, not just the window, and does so even when there is no layout to
    // draw.
    surface.Fill(0);
    if (SidebarFrame == nullptr) {
        return;
    }
    const SidebarLayout& frame = *SidebarFrame;
    ConvertClass* convert = Sidebar_Convert();
    const UIShapeSlot& background =
        Slot(ScreenRect.Width == 640 ? UI_BKGDSM : ScreenRect.Width == 800 ? UI_BKGDMD : UI_BKGDLG);
    Draw(surface, window, UI_Background_Convert(), background, frame.Background.X, frame.Background.Y);
    Draw(surface, window, convert, Slot(UI_CREDITS), frame.Credits.X, frame.Credits.Y);
    Draw(surface, window, convert, Slot(UI_TOP), frame.Top.X, frame.Top.Y);
    Draw(surface, window, convert, Slot(UI_RADAR), frame.Radar.X, frame.Radar.Y);
    Draw(surface, window, convert, Slot(UI_SIDE1), frame.Side1.X, frame.Side1.Y);
    for (int32_t i = 0; i < frame.StripCount; ++i) {
        // The spacing was measured from UI_SIDE2 while the shape drawn is UI_SIDE2B; the strips
        // join without gaps only if both have the same height.
        Draw(surface, window, convert, Slot(UI_SIDE2B), frame.Side2.X, frame.Side2.Y + i * frame.Side2.Height);
    }
    Draw(surface, window, convert, Slot(UI_SIDE3), frame.Side3.X, frame.Side3.Y);
    Draw(surface, window, convert, Slot(UI_ADDON), frame.Addon.X, frame.Addon.Y);
    // Cuts the spacer off on the right. It is drawn before the caps and buttons, which cover part
    // of it.
    const TRect<int> spacer_window(window.X, window.Y, ScreenRect.Width - 168, window.Height);
    Draw(surface, spacer_window, convert, Slot(UI_LSPACER), frame.Spacer.X, frame.Spacer.Y);
    // With buttons the left cap closes the row on its far side; without them it moves up against
    // the right cap, and the spacer shows where the buttons would be.
    if (with_buttons) {
        Draw(surface, window, convert, Slot(UI_LENDCAP), frame.LeftEndCap.X, frame.LeftEndCap.Y, 2);
        for (int32_t i = 0; i < frame.BottomButtonCount; ++i) {
            Draw(surface, window, convert, Slot(UI_BTTNBKGD), frame.ButtonBackground.X + i * frame.ButtonBackground.Width,
                 frame.ButtonBackground.Y);
        }
    } else {
        Draw(surface, window, convert, Slot(UI_LENDCAP), frame.SecondEndCap.X, frame.SecondEndCap.Y, 2);
    }
    Draw(surface, window, convert, Slot(UI_RENDCAP), frame.RightEndCap.X, frame.RightEndCap.Y);
}
