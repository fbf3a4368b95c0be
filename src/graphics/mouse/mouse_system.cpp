/*
 * Keeps the window system the cursor asks in one atomic pointer, and answers from stored values
 * for pointer position and client area while that pointer is null.
 */
#include "graphics/mouse/mouse_system.h"

#include "graphics/surface/ddraw_setup.h"

namespace {

std::atomic<MouseSystem*> Installed{nullptr};

}  // namespace

Point2D HeadlessMouseSystem::Cursor_Position()
{
    return Point2D(X.load(), Y.load());
}

int32_t HeadlessMouseSystem::Show_Cursor(bool show)
{
    return show ? ++DisplayCount : --DisplayCount;
}

TRect<int> HeadlessMouseSystem::Client_Rect(HWND /*window*/)
{
    if (HaveClientRect) {
        return ClientRect;
    }
    return TRect<int>(0, 0, ScreenModeWidth, ScreenModeHeight);
}

void HeadlessMouseSystem::Set_Cursor_Position(int32_t x, int32_t y)
{
    X.store(x);
    Y.store(y);
}

void HeadlessMouseSystem::Set_Client_Rect(const TRect<int>& rect)
{
    ClientRect = rect;
    HaveClientRect = rect.Is_Valid();
}

HeadlessMouseSystem& Headless_Mouse_System()
{
    // Built on the first call, so it is ready even when other static objects ask for it during
    // start-up.
    static HeadlessMouseSystem system;
    return system;
}

void Set_Mouse_System(MouseSystem* system)
{
    Installed.store(system);
}

MouseSystem& Get_Mouse_System()
{
    // Loaded once, so the pointer tested is the pointer used even if another thread installs null
    // in between.
    MouseSystem* system = Installed.load();
    return system != nullptr ? *system : Headless_Mouse_System();
}
