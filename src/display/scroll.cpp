/*
 * Turns the mouse into map input and view scrolling. Window_Message handles presses, releases and
 * lost capture as they arrive, while AI calls Track_Mouse to deal with what lasts: hover, a held
 * button and the pointer resting at a screen edge. The two halves meet in MapCaptured,
 * RightDownPoint and RightDragged: a press sets the capture, Track_Mouse then chooses between band
 * selection and drag scrolling, and the release reads RightDragged to tell a drag from a click.
 * Edge scrolling runs while the map holds no capture and keeps its speed and direction between
 * calls, so that the view can run out after the pointer leaves the edge.
 */
#include "display/scroll.h"

#include "app/globals.h"
#include "app/shell_rows.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "display/map_mouse_rows.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/tactical.h"
#include "foundation/debug.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "objects/core/game_flags.h"
#include "platform/win32/input.h"
#include "platform/win32/window.h"
#include "rules/rules.h"
#include "scenario/scenario.h"
#include "ui/options.h"

TickCountdown ScrollClass::EdgeScrollTimer{0};
uint16_t ScrollClass::ScrollAngle = 0;
uint8_t ScrollClass::ScrollAngle256 = 0;
int32_t ScrollClass::ScrollDirection = 0;

// Indexed by the mask Drag_Scroll builds. Mask 3, north and east blocked, gives MOUSE_DRAG_NE;
// masks that block opposite sides, such as 5, fall back to MOUSE_DRAG_FREE.
const MouseType ScrollClass::DragCursors[16] = {
    MOUSE_DRAG_FREE, MOUSE_DRAG_N,    MOUSE_DRAG_E,    MOUSE_DRAG_NE,   MOUSE_DRAG_S,    MOUSE_DRAG_FREE,
    MOUSE_DRAG_SE,   MOUSE_DRAG_FREE, MOUSE_DRAG_W,    MOUSE_DRAG_NW,   MOUSE_DRAG_FREE, MOUSE_DRAG_FREE,
    MOUSE_DRAG_SW,   MOUSE_DRAG_FREE, MOUSE_DRAG_FREE, MOUSE_DRAG_FREE,
};

namespace {

// The even steps of the eight directions, so direction / 2 numbers the four sides 0 to 3.
constexpr int32_t NORTH = 0;
constexpr int32_t EAST = 2;
constexpr int32_t SOUTH = 4;
constexpr int32_t WEST = 6;
// Drags that start this close to a side of the screen push harder.
constexpr int32_t NEAR_SIDE = 10;

int32_t Surface_Width(const Surface* surface)
{
    return surface != nullptr ? surface->Get_Width() : 0;
}
int32_t Surface_Height(const Surface* surface)
{
    return surface != nullptr ? surface->Get_Height() : 0;
}

// The display mode's size; the screen's while no mode was set.
int32_t Mode_Width()
{
    return ScreenModeWidth > 0 ? ScreenModeWidth : ScreenRect.Width;
}
int32_t Mode_Height()
{
    return ScreenModeHeight > 0 ? ScreenModeHeight : ScreenRect.Height;
}

bool Button_Down(uint16_t button)
{
    return Keyboard != nullptr && Keyboard->Down(button);
}

// The tactical pixel of a button message's position.
Point2D Message_Pixel(LPARAM lparam)
{
    // The signed macros matter: with the capture held, the pointer can be left of or above the
    // window, which gives negative positions.
    return Point2D(GET_X_LPARAM(lparam) - TacticalRect.X, GET_Y_LPARAM(lparam) - TacticalRect.Y);
}

// The mouse relative to TacticalRect.
Point2D Mouse_Pixel()
{
    Point2D point;
    if (Mouse != nullptr) {
        Mouse->Get_Mouse_XY(point);
    }
    return Point2D(point.X - TacticalRect.X, point.Y - TacticalRect.Y);
}

int32_t Scaled(double value)
{
    return int32_t(Float_To_Long(value));
}

}  // namespace

int32_t ScrollClass::Used_Scroll_Rate()
{
    return std::clamp(Options.ScrollRate, 0, MOST_RATE);
}

int32_t ScrollClass::Used_Drag_Style()
{
    // Every use of the style goes through here, so a stray option value acts as style 0.
    return Options.ScrollMethod == 1 || Options.ScrollMethod == 2 ? Options.ScrollMethod : 0;
}

void ScrollClass::AI(int32_t& key, Point2D& point)
{
    Track_Mouse();
    TabClass::AI(key, point);
}

bool ScrollClass::Is_View_Panning()
{
    if (TacticalMap == nullptr) {
        return false;
    }
    return MapCaptured != 0 || InputLocked || TacticalMap->PanRate != 0.0f;
}

void ScrollClass::Release_Map_Capture()
{
    // Another window's capture is left alone. ReleaseCapture sends a capture-changed message back
    // to the window, so callers clear MapCaptured first; otherwise Window_Message would take it
    // for a lost capture and abort.
    if (MainWindow != nullptr && GetCapture() == MainWindow) {
        ReleaseCapture();
    }
}

void ScrollClass::Abort_Drag_Select()
{
    TabClass::Abort_Drag_Select();
    MapCaptured = 0;
    Release_Map_Capture();
    Mono_Printf("Scroll: Abort_Drag_Select()\n");
}

void ScrollClass::Mouse_Right_Down(const Point2D& pixel)
{
    // RightDownPoint is the origin of all later drag distances, and clearing RightDragged makes
    // the new press count as a click until Drag_Scroll sees enough movement.
    RightDownPoint = pixel;
    RightDragged = false;
    if (Mouse != nullptr) {
        Mouse->Show_Mouse();
    }
}

void ScrollClass::Mouse_Right_Press(const Point2D& pixel)
{
    if (RightDragged) {
        Set_Default_Mouse(MOUSE_NORMAL, false);
        RightDragged = false;
        return;
    }
    TabClass::Mouse_Right_Press(pixel);
}

void ScrollClass::Window_Message(uint32_t& message, WPARAM&, LPARAM& lparam)
{
    if (!InGameScreen || !GameActive || !ScenarioOnScreen || TacticalMap == nullptr || Mouse == nullptr) {
        return;
    }
    // A lost capture gets through even while input is locked; if it were dropped, MapCaptured
    // would stay 1 with no capture behind it.
    if (InputLocked && message != MESSAGE_CAPTURE_CHANGED) {
        return;
    }
    const Point2D pixel = Message_Pixel(lparam);
    Cell cell;
    Coordinate coord;
    ObjectClass* object = nullptr;
    bool fogged = false;
    bool shrouded = false;
    switch (message) {
    case MESSAGE_LEFT_DOWN:
        if (!Map_Mouse_Input(pixel, cell, coord, object, fogged, shrouded)) {
            return;
        }
        if (MapMouseRows.Planning_Left_Press != nullptr && MapMouseRows.Planning_Left_Press(pixel.X, pixel.Y)) {
            return;
        }
        if (MapCaptured != 0) {
            return;
        }
        // Track_Mouse makes this same call for plain hover. What sets a real press apart is the
        // drag band and the capture taken after it.
        Mouse_Left_Press(cell, shrouded, object, Get_Click_Action(cell, object, true), false);
        Start_Drag_Band(pixel);
        SetCapture(MainWindow);
        MapCaptured = 1;
        return;
    case MESSAGE_LEFT_UP:
        if (MapMouseRows.Planning_Left_Release != nullptr && MapMouseRows.Planning_Left_Release(pixel.X, pixel.Y)) {
            return;
        }
        if (MapCaptured == 0) {
            return;
        }
        // The result is ignored on purpose of the capture: a release off the map must still end
        // the press and free the mouse.
        Map_Mouse_Input(pixel, cell, coord, object, fogged, shrouded);
        Mouse_Left_Release(coord, cell, object, Get_Click_Action(cell, object, false), false);
        MapCaptured = 0;
        Release_Map_Capture();
        return;
    case MESSAGE_RIGHT_DOWN:
        if (MapMouseRows.Planning_Right_Press != nullptr) {
            MapMouseRows.Planning_Right_Press(pixel.X, pixel.Y);
        }
        if (MapCaptured != 0 || !Map_Mouse_Input(pixel, cell, coord, object, fogged, shrouded)) {
            return;
        }
        Mouse_Right_Down(pixel);
        SetCapture(MainWindow);
        MapCaptured = 1;
        return;
    case MESSAGE_RIGHT_UP:
        if (MapMouseRows.Planning_Right_Release != nullptr) {
            MapMouseRows.Planning_Right_Release(pixel.X, pixel.Y);
        }
        if (MapCaptured == 0) {
            return;
        }
        // Tested here before the call, so Mouse_Right_Press runs with RightDragged clear and goes
        // on to the click in TabClass.
        if (RightDragged) {
            Set_Default_Mouse(MOUSE_NORMAL, false);
            RightDragged = false;
        } else {
            Mouse_Right_Press(pixel);
        }
        // The qualified call bypasses the override in this class; the capture is given up by the
        // two lines that follow.
        DisplayClass::Abort_Drag_Select();
        MapCaptured = 0;
        Release_Map_Capture();
        return;
    case MESSAGE_CAPTURE_CHANGED:
        // For this message lparam names the window gaining the capture. The abort is for a capture
        // that went elsewhere while the map still counted on it.
        if (reinterpret_cast<HWND>(lparam) != MainWindow && MapCaptured == 1) {
            Abort_Drag_Select();
        }
        return;
    default:
        return;
    }
}

// Without the software mouse there is no position to follow.
void ScrollClass::Track_Mouse()
{
    if (InputLocked || Mouse == nullptr) {
        return;
    }
    const Point2D pixel = Mouse_Pixel();
    if (MapMouseRows.Planning_Mouse_Track != nullptr && MapMouseRows.Planning_Mouse_Track(pixel.X, pixel.Y)) {
        return;
    }
    // MapCaptured does not record which button took the capture, so the keyboard state decides,
    // left before right. Hover and edge scrolling wait until the capture ends.
    if (MapCaptured == 1) {
        if (Button_Down(KeyboardClass::MOUSE_LEFT)) {
            Mouse_Left_Held(pixel);
        } else if (Button_Down(KeyboardClass::MOUSE_RIGHT)) {
            Drag_Scroll(pixel);
        }
        return;
    }
    Cell cell;
    Coordinate coord;
    ObjectClass* object = nullptr;
    bool fogged = false;
    bool shrouded = false;
    if (Map_Mouse_Input(pixel, cell, coord, object, fogged, shrouded)) {
        Mouse_Left_Press(cell, shrouded, object, Get_Click_Action(cell, object, true), false);
    }
    if (!MapEditing) {
        Edge_Scroll(pixel);
    }
}

void ScrollClass::Edge_Scroll(const Point2D& pixel)
{
    if (MapCaptured == 1) {
        return;
    }
    // Back to whole-screen pixels, because the edges tested are those of the map and sidebar
    // together, not of the tactical view.
    const Point2D p(pixel.X + TacticalRect.X, pixel.Y + TacticalRect.Y);
    const bool at_edge = p.Y < 1 || p.X < 1 ||
                         p.X >= Surface_Width(CompositeSurface) - 1 + Surface_Width(SidebarSurface) ||
                         p.Y >= Surface_Height(CompositeSurface) - 1;
    if (ScrollSpeed != 0 || at_edge) {
        if (at_edge) {
            const int32_t w = Mode_Width();
            const int32_t h = Mode_Height();
            // Snaps the pointer to a corner, a side's middle or the centre, which makes diagonals
            // easy to hit. In an 800 by 600 mode, x below 128 becomes 0, above 672 becomes 799,
            // and anything between becomes 400.
            const int32_t tx = p.X < 0.16 * w ? 0 : p.X > 0.84 * w ? w - 1 : w / 2;
            const int32_t ty = p.Y < 0.21 * h ? 0 : p.Y > 0.79 * h ? h - 1 : h / 2;
            const int32_t cx = ScreenRect.Width / 2;
            const int32_t cy = ScreenRect.Height / 2;
            const double angle = Fast_Atan2(double(cy - ty), double(tx - cx));
            // Turns a counter-clockwise angle from east into a clockwise one from north, with
            // 65536 to the circle. The next two lines round it to 256 steps and then 8: east is
            // about 16384, then 64, then direction 2. The modulo folds a rounded 8 back to north.
            ScrollAngle = uint16_t(Float_To_Long((angle - M_PI / 2) * -10430.06));
            ScrollAngle256 = uint8_t(((ScrollAngle >> 7) + 1) >> 1);
            ScrollDirection = (((ScrollAngle256 >> 4) + 1) >> 1) % DIRECTIONS;
        }
        const int32_t rate = Used_Scroll_Rate();
        // A higher ScrollSpeed means a lower index and a longer step. The rate sets the lowest
        // index: at rate 3 it is 4, so steps grow from 16 to at most 192 before the multiplier,
        // and ScrollSpeed is held at 4. Without that write-back the speed would keep climbing and
        // lengthen the run-out.
        int32_t index = MOST_SPEED - ScrollSpeed;
        if (index < rate + 1) {
            index = rate + 1;
            ScrollSpeed = MOST_SPEED - index;
        }
        if (Button_Down(KeyboardClass::MOUSE_RIGHT)) {
            // The right button slows the scroll by one entry and keeps the index at 4 or above, so
            // the step is at most 192.
            index = std::clamp(index + 1, 4, MOST_SPEED);
        }
        int32_t one = 1;
        if (!Scroll_Map(ScrollDirection, one, false)) {
            // Relies on both cursor families listing their eight directions in a row, clockwise
            // from north.
            Override_Mouse_Shape(MouseType(MOUSE_NO_N + ScrollDirection), false);
        } else {
            Override_Mouse_Shape(MouseType(MOUSE_N + ScrollDirection), false);
            const double multiplier = Rules != nullptr ? Rules->ScrollMultiplier : 1.0;
            int32_t distance = Scaled(EDGE_DISTANCES[index] * multiplier);
            Scroll_Map(ScrollDirection, distance, true);
            // Speed grows by one per timer tick, however often this runs, and not while the way is
            // blocked.
            if (EdgeScrollTimer.Expired() && at_edge) {
                EdgeScrollTimer.Start(1);
                ++ScrollSpeed;
            }
        }
        if (at_edge) {
            return;
        }
    }
    if (!EdgeScrollTimer.Expired()) {
        return;
    }
    // Run-out away from the edge: speed 3 still scrolls by 128, then 64, then 32 along the last
    // ScrollDirection, and stops at 0.
    ScrollSpeed = std::max(ScrollSpeed - 1, 0);
    EdgeScrollTimer.Start(1);
}

void ScrollClass::Drag_Scroll(const Point2D& pixel)
{
    if (!GameActive || (!InGameScreen && !MapEditing)) {
        return;
    }
    if (!RightDragged) {
        // Twice the system's drag distance on either axis turns the press into a drag.
        // RightDragged then stays set, so coming back near the start does not make it a click
        // again.
        const int32_t reach_x = 2 * GetSystemMetrics(SM_CXDRAG);
        const int32_t reach_y = 2 * GetSystemMetrics(SM_CYDRAG);
        if (std::abs(pixel.X - RightDownPoint.X) > reach_x || std::abs(pixel.Y - RightDownPoint.Y) > reach_y) {
            RightDragged = true;
        }
        if (!RightDragged) {
            return;
        }
    }
    const int32_t w = Mode_Width();
    const int32_t h = Mode_Height();
    int32_t dx = pixel.X - RightDownPoint.X;
    int32_t dy = pixel.Y - RightDownPoint.Y;
    if (dx == 0) {
        // At the screen's border the pointer cannot move further out, so a drag begun there gets a
        // one-pixel push outwards, which the side boost below enlarges.
        dx = RightDownPoint.X == 0 ? -1 : RightDownPoint.X >= w - 1 ? 1 : 0;
    }
    // The bottom row pushes south as the right side pushes east.
    if (dy == 0) {
        dy = RightDownPoint.Y == 0 ? -1 : RightDownPoint.Y >= h - 1 ? 1 : 0;
    }
    if (RightDownPoint.X < NEAR_SIDE && dx < 0) {
        // For a press at x 0 with no movement, dx goes from -1 to -5 and then to -20.
        dx = std::min(dx, -5) * 4;
    } else if (RightDownPoint.X > w - NEAR_SIDE && dx > 0) {
        dx = std::max(dx, 5) * 4;
    }
    if (RightDownPoint.Y < NEAR_SIDE && dy < 0) {
        dy = std::min(dy, -5) * 4;
    } else if (RightDownPoint.Y > h - NEAR_SIDE && dy > 0) {
        dy = std::max(dy, 5) * 4;
    }
    const int32_t style = Used_Drag_Style();
    const int32_t rate = Used_Scroll_Rate();
    // Reversed after the side boost, which has to judge the mouse's real movement.
    if (style == 2) {
        dx = -dx;
        dy = -dy;
    }
    // A lower rate is faster here too: at rate 3, style 0 multiplies by 0.25 and the other styles
    // by 3.
    const double f = (style == 0 ? 1.0 : 12.0) / double(rate + 1);
    int32_t sx = std::abs(Scaled(dx * f));
    int32_t sy = std::abs(Scaled(dy * f));
    // Styles 1 and 2 put the pointer back on the press point, so each pass measures fresh
    // movement. Style 0 leaves it, and the distance from the press point acts as a speed.
    // SetCursorPos wants desktop pixels, hence ClientToScreen.
    if (style != 0 && sx + sy > 0 && MainWindow != nullptr) {
        POINT origin{0, 0};
        ClientToScreen(MainWindow, &origin);
        SetCursorPos(origin.x + TacticalRect.X + RightDownPoint.X, origin.y + TacticalRect.Y + RightDownPoint.Y);
    }
    int32_t mask = 0;
    for (const int32_t direction : {NORTH, EAST, SOUTH, WEST}) {
        int32_t one = 1;
        if (!Scroll_Map(direction, one, false)) {
            // Taken before this pass scrolls, so the cursor shows the sides blocked at the view's
            // starting position.
            mask |= 1 << (direction / 2);
        }
    }
    if (dx > 0) {
        Scroll_Map(EAST, sx, true);
    } else if (dx < 0) {
        Scroll_Map(WEST, sx, true);
    }
    if (dy > 0) {
        Scroll_Map(SOUTH, sy, true);
    } else if (dy < 0) {
        Scroll_Map(NORTH, sy, true);
    }
    Set_Default_Mouse(DragCursors[mask], true);
}

void Scroll_Window_Message(uint32_t& message, WPARAM& wparam, LPARAM& lparam)
{
    GameMap.Window_Message(message, wparam, lparam);
}

void Scroll_Drag_Off()
{
    // The capture stays. Unless the mouse is still beyond the drag distance on a later pass, the
    // coming release counts as a click.
    GameMap.RightDragged = false;
}
