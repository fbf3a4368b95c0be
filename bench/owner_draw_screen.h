/*
 * Sets up the display through globals in the constructor and takes it down in the destructor, so
 * only one Screen may live at a time. The backend comes first, since the video mode and the
 * surfaces depend on it, and is unset only after they are gone. Windows that a benchmark creates
 * should be destroyed before its Screen.
 */
#pragma once
// A headless 640 × 480 screen for the owner-draw benchmarks: a main window,
// the primary surface and AlternateSurface; owner drawing released after.
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/ddraw/video_backend.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/owner_draw_rows.h"

class Screen {
public:
    Screen()
    {
        Reset_Window_Layer();
        Set_Video_Backend(&Display);
        Set_Video_Mode(nullptr, 640, 480, 16);
        PrimarySurface = DSurface::Create_Primary(nullptr);
        AlternateSurface = new DSurface(640, 480, true);
        WNDCLASSA window_class;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.lpszClassName = "OwnerDrawBench";
        RegisterClassA(&window_class);
        MainWindow = CreateWindowExA(0, "OwnerDrawBench", "", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                     nullptr, nullptr, nullptr);
        GameInFocus = true;
    }
    ~Screen()
    {
        // Comes before the windows and surfaces that owner drawing works with are destroyed.
        Release_Owner_Draw();
        OwnerDrawRows = OwnerDrawRowTable{};
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
        delete AlternateSurface;
        delete PrimarySurface;
        AlternateSurface = PrimarySurface = nullptr;
        Restore_Screen_Mode();
        Set_Video_Backend(nullptr);
        Reset_Window_Layer();
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Registered by address, so the object must not be copied or moved.
    MemoryVideoBackend Display;
};
