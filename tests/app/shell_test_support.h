#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win32/win32.h"

// HID usages (SDL scan codes) of the keys the shell's tests press.
namespace usage {
constexpr uint16_t A = 0x04;
constexpr uint16_t Q = 0x14;
constexpr uint16_t S = 0x16;
constexpr uint16_t ENTER = 0x28;
constexpr uint16_t ESCAPE = 0x29;
constexpr uint16_t TAB = 0x2B;
constexpr uint16_t F4 = 0x3D;
constexpr uint16_t SCROLL_LOCK = 0x47;
constexpr uint16_t LEFT_CTRL = 0xE0;
constexpr uint16_t LEFT_SHIFT = 0xE1;
constexpr uint16_t LEFT_ALT = 0xE2;
}  // namespace usage

// A fresh headless window layer for each test, emptied again after it.
class HeadlessWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Reset_Window_Layer(); }
    void TearDown() override { Reset_Window_Layer(); }

    // A shown, focused top-level window of a class of its own.
    static HWND Make_Window(WNDPROC procedure, int32_t x = 0, int32_t y = 0, int32_t width = 320,
                            int32_t height = 200, uint32_t class_style = 0)
    {
        static int32_t serial = 0;
        static char name[32];
        std::snprintf(name, sizeof(name), "ShellTest%d", ++serial);
        WNDCLASSA window_class;
        window_class.style = class_style;
        window_class.lpfnWndProc = procedure;
        window_class.lpszClassName = name;
        EXPECT_NE(RegisterClassA(&window_class), 0);
        HWND window = CreateWindowExA(0, name, name, WS_POPUP, x, y, width, height, nullptr, nullptr, nullptr,
                                      nullptr);
        EXPECT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        SetFocus(window);
        return window;
    }

    // A child window in the parent's client area, with the procedure.
    static HWND Make_Child(HWND parent, WNDPROC procedure)
    {
        WNDCLASSA window_class;
        window_class.lpfnWndProc = procedure;
        window_class.lpszClassName = "ShellTestChild";
        RegisterClassA(&window_class);
        return CreateWindowExA(0, "ShellTestChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                               nullptr, nullptr);
    }

    // Takes every waiting message and dispatches it, as a bare loop would.
    static void Drain()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // A key goes down or up, and the queue is served so that the key states
    // follow.
    static void Key(uint16_t key_usage, bool down)
    {
        Inject_Input(Key_Record(key_usage, down));
        Drain();
    }
};

// Runs each test in a fresh folder of its own (the program's folder, where
// plain files are looked for), removed afterwards.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Previous = std::filesystem::current_path();
        Folder = std::filesystem::temp_directory_path() /
                 (std::string("shell_test_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                  "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(Folder);
        std::filesystem::current_path(Folder);
    }
    void TearDown() override
    {
        std::filesystem::current_path(Previous);
        std::filesystem::remove_all(Folder);
    }

    std::filesystem::path Previous;
    std::filesystem::path Folder;
};
