#pragma once
// Pictures checked by checksum, and looked at by a person.
//
//   Check_Picture("ShellAt800", surface);   // a 16-bit surface
//   Check_Picture("Tiny", pixels, 2, 2);    // 0xAARRGGBB rows
//
// The CRCAccumulator of width, height and every pixel's red, green and
// blue must equal the name's line ("NAME XXXXXXXX") of tests/ui/pictures.golden.
// XE_UPDATE_GOLDEN=1 rewrites that line instead (run such tests one at a
// time: each process rewrites the file); XE_PICTURE_DIR=DIR also writes
// DIR/NAME.png. A name without a line fails.
//
// SdlScreen is the real road under SDL (SDL_VIDEODRIVER=dummy unless a
// driver is chosen): the window system, the main window, the video mode and
// the drawing pages at the size asked. A failure to start fails the test,
// it never skips. Read_Back presents the primary surface and reads the
// window's picture. A test file that uses it links the movie library (it
// is in XE_MOVIE_TESTS), which the drawing pages' set-up reaches.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/globals.h"
#include "app/main_window.h"
#include "app/surfaces.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/sdl_video.h"
#include "platform/win32/win32.h"
#include "platform/win32/window_system.h"

class Surface;

// The checksum of a picture as the golden file keeps it.
uint32_t Picture_CRC(const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
// A 16-bit (RGB565) surface's pixels widened to 0xFFRRGGBB.
std::vector<uint32_t> Surface_Pixels(Surface& surface);
void Check_Picture(const std::string& name, const std::vector<uint32_t>& pixels, int32_t width, int32_t height);
void Check_Picture(const std::string& name, Surface& surface);

class SdlScreen {
public:
    SdlScreen(int32_t width, int32_t height)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        Reset_Window_Layer();
        Started = Start_Sdl_Window_System();
        EXPECT_TRUE(Started) << "SDL video cannot start";
        if (!Started) return;
        WindowedMode = true;
        GameInFocus = true;
        Create_Main_Window(nullptr, SW_SHOWNORMAL, width, height);
        Backend = dynamic_cast<SdlVideoBackend*>(Main_Window_Video_Backend());
        EXPECT_NE(Backend, nullptr);
        Started = Backend != nullptr && Set_Video_Mode(MainWindow, width, height, 16);
        EXPECT_TRUE(Started) << "no " << width << " x " << height << " mode";
        if (!Started) return;
        PrimarySurface = DSurface::Create_Primary(nullptr);
        ScreenRect = {0, 0, width, height};
        Started = PrimarySurface != nullptr &&
                  Allocate_Surfaces(ScreenRect, {0, 0, width - 168, height}, {0, 0, width - 168, height},
                                    {0, 0, 168, height}, false);
        EXPECT_TRUE(Started) << "the drawing pages could not be made";
    }
    ~SdlScreen()
    {
        for (DSurface** page :
             {&AlternateSurface, &HiddenSurface, &CompositeSurface, &TileSurface, &SidebarSurface, &PrimarySurface}) {
            delete *page;
            *page = nullptr;
        }
        Restore_Screen_Mode();
        if (MainWindow != nullptr) DestroyWindow(MainWindow);
        Release_Main_Window_Display();
        Stop_Sdl_Window_System();
        Reset_Window_Layer();
        WindowedMode = false;
    }
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    // The window's picture after presenting the primary surface; empty when
    // it cannot be read.
    std::vector<uint32_t> Read_Back(int32_t& width, int32_t& height)
    {
        std::vector<uint32_t> pixels;
        width = height = 0;
        if (Started && DirectDraw_Present(true)) {
            EXPECT_TRUE(Backend->Read_Window_Pixels(pixels, width, height));
        }
        return pixels;
    }

    bool Started = false;
    SdlVideoBackend* Backend = nullptr;
};
