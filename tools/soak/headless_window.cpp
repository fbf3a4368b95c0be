/*
 * Registers a window class and creates the small popup kept in MainWindow, whose procedure offers
 * each message to the network transport before the default handling.
 */
#include "graphics/surface/ddraw_setup.h"
#include "net/transport/winsock_interface.h"
#include "platform/win32/win32.h"
#include "soak.h"

bool Open_Headless_Window()
{
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = [](HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        // Zero means the transport took the message, so default handling is skipped.
        if (Transport_Socket_Event(window, message, wparam, lparam) == 0) {
            return 0;
        }
        return DefWindowProcA(window, message, wparam, lparam);
    };
    window_class.lpszClassName = "SoakMain";
    if (RegisterClassA(&window_class) == 0) {
        return false;
    }
    MainWindow = CreateWindowExA(0, "SoakMain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return MainWindow != nullptr;
}
