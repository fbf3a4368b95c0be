#pragma once
#include <cstdint>

#include "display/tab.h"
#include "foundation/countdown.h"
#include "foundation/point.h"
#include "platform/win32/win_types.h"

// The scrolling layer of the screen: mouse capture over the map, edge and
// drag scrolling (display/scroll.cpp).
//
// Pixels are tactical pixels, relative to TacticalRect's corner.
class ScrollClass : public TabClass {
public:
    // Directions 0 (north) to 7, clockwise.
    static constexpr int32_t DIRECTIONS = 8;
    // Edge-scroll distances by index 0..8, before the rules' ScrollMultiplier.
    static constexpr int32_t EDGE_DISTANCES[9] = {448, 384, 320, 256, 192, 128, 64, 32, 16};
    static constexpr int32_t MOST_SPEED = 8;
    // Highest scroll rate the tables allow: the rate is clamped to 0..7.
    static constexpr int32_t MOST_RATE = 7;
    // The drag cursor by blocked mask (1 north, 2 east, 4 south, 8 west).
    static const MouseType DragCursors[16];

    // The mouse messages the map acts on.
    static constexpr uint32_t MESSAGE_LEFT_DOWN = 0x201;
    static constexpr uint32_t MESSAGE_LEFT_UP = 0x202;
    static constexpr uint32_t MESSAGE_RIGHT_DOWN = 0x204;
    static constexpr uint32_t MESSAGE_RIGHT_UP = 0x205;
    static constexpr uint32_t MESSAGE_CAPTURE_CHANGED = 0x215;

    ScrollClass() = default;

    // Track_Mouse, then the layers below.
    void AI(int32_t& key, Point2D& point) override;
    // The map holds the capture, input is locked or the view runs a pan;
    // false without a view.
    bool Is_View_Panning() override;
    // The display's abort, then the map lets go of the capture.
    void Abort_Drag_Select() override;
    // Remembers where the right button went down and shows the mouse.
    void Mouse_Right_Down(const Point2D& pixel) override;
    // After a drag only the cursor comes back; else the display's right click.
    void Mouse_Right_Press(const Point2D& pixel) override;

    // The main window's mouse messages over the map: presses, releases and a
    // lost capture. The arguments are not changed.
    void Window_Message(uint32_t& message, WPARAM& wparam, LPARAM& lparam);
    // The frame's hover, held buttons and scrolling.
    void Track_Mouse();
    void Edge_Scroll(const Point2D& pixel);
    void Drag_Scroll(const Point2D& pixel);

    // The scroll rate and drag style as they are used: the rate clamped to
    // 0..7, styles other than 1 and 2 counted as 0.
    static int32_t Used_Scroll_Rate();
    static int32_t Used_Drag_Style();

    // Edge-scroll acceleration, 0 at rest.
    int32_t ScrollSpeed = 0;
    Point2D RightDownPoint;
    // The view was drag-scrolled since the right button went down.
    bool RightDragged = false;
    // 1 while the map holds the mouse capture.
    uint8_t MapCaptured = 0;

    // One tick between acceleration and run-out steps.
    static TickCountdown EdgeScrollTimer;
    // The edge scroll's last direction, as a 16-bit angle and its 256 form.
    static uint16_t ScrollAngle;
    static uint8_t ScrollAngle256;
    static int32_t ScrollDirection;

private:
    // The map gives up the mouse capture when the main window holds it.
    void Release_Map_Capture();
};

