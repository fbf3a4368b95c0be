/*
 * Shows frames in a real SDL window in 16 and 8 bits, reads them back, and then checks that the
 * window exists and has the focus.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/ddraw/sdl_video.h"
#include "sdl_helpers.h"

namespace {

// Needs a real display (CTest runs it under xvfb-run); skipped without one.
TEST(SdlWindow, PresentedFrameReachesTheWindow)
{
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // A set DISPLAY isn't enough: the dummy and offscreen drivers put no window on it.
    if (std::getenv("DISPLAY") == nullptr ||
        (driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))) {
        GTEST_SKIP() << "no display";
    }
    SdlVideoBackend display;
    if (!display.Open()) {
        GTEST_SKIP() << "SDL video unavailable: " << SDL_GetError();
    }
    for (const int bits : {16, 8}) {
        SCOPED_TRACE(bits);
        Present_And_Read_Back(display, bits, false);
    }
    EXPECT_NE(display.Window(), nullptr);
    EXPECT_TRUE(display.Has_Focus());
}

}  // namespace
