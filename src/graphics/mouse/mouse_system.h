#pragma once
#include <atomic>
#include <cstdint>

#include "foundation/point.h"
#include "foundation/rect.h"
#include "platform/win32/hwnd.h"

// What the software cursor asks of the window system: where the system
// cursor is, showing and hiding it, and where a window's client area lies
// on the screen. Cursor_Position is called from the mouse thread, the rest
// from the main thread.
class MouseSystem {
public:
    virtual ~MouseSystem() = default;
    // Screen coordinates.
    virtual Point2D Cursor_Position() = 0;
    // Raises (show) or lowers the system cursor's display count and returns
    // it; the cursor shows while the count is not negative.
    virtual int32_t Show_Cursor(bool show) = 0;
    // The window's client area in screen coordinates.
    virtual TRect<int> Client_Rect(HWND window) = 0;
};

// A window system with no real pointer: the position and the client area
// are whatever was last set; by default the client area is the screen mode
// last set.
class HeadlessMouseSystem : public MouseSystem {
public:
    Point2D Cursor_Position() override;
    int32_t Show_Cursor(bool show) override;
    TRect<int> Client_Rect(HWND window) override;

    void Set_Cursor_Position(int32_t x, int32_t y);
    // An empty rectangle goes back to the screen mode.
    void Set_Client_Rect(const TRect<int>& rect);
    int32_t Display_Count() const { return DisplayCount.load(); }

private:
    std::atomic<int32_t> X{0};
    std::atomic<int32_t> Y{0};
    std::atomic<int32_t> DisplayCount{0};
    bool HaveClientRect = false;
    TRect<int> ClientRect;
};

// The window system the cursor uses; the headless one until another is set.
// Null puts the headless one back. Not owned.
void Set_Mouse_System(MouseSystem* system);
MouseSystem& Get_Mouse_System();
HeadlessMouseSystem& Headless_Mouse_System();
