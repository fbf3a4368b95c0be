#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "foundation/clock.h"
#include "platform/win32/user/dialog.h"
#include "platform/win32/user/message_trace.h"
#include "platform/win32/win32.h"

// A fresh window layer on a clock driven by hand, for the window-manager
// tests.
namespace user_test {

inline uint32_t Now = 1000;
inline uint32_t Test_Clock()
{
    return Now;
}

class UserLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        Now = 1000;
        Set_Clock_Source(Test_Clock);
        Reset_Window_Layer();
    }
    void TearDown() override
    {
        Reset_Window_Layer();
        Set_Clock_Source(nullptr);
    }
};

inline void Register(const char* name, WNDPROC procedure = DefWindowProcA, int32_t extra = 0, uint32_t style = 0)
{
    WNDCLASSA window_class;
    window_class.style = style;
    window_class.lpfnWndProc = procedure;
    window_class.cbWndExtra = extra;
    window_class.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&window_class), 0);
}

inline HWND Make(const char* class_name, uint32_t style, RECT rect, HWND parent = nullptr, int32_t id = 0)
{
    return CreateWindowExA(0, class_name, "", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(intptr_t(id)), nullptr, nullptr);
}

// Removes every waiting message, dispatching each (through the dialog's
// navigation when a dialog is given); the messages in order.
inline std::vector<MSG> Pump(HWND dialog = nullptr)
{
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(msg);
        if (dialog == nullptr || !IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    return taken;
}

}  // namespace user_test
