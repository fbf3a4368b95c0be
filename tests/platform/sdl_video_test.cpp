/*
 * Drives SdlVideoBackend on SDL's dummy video driver, so no screen is needed: it checks the listed
 * modes, then shows frames and reads them back through Present_And_Read_Back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ddraw/sdl_video.h"
#include "sdl_helpers.h"

namespace {

class SdlDummyDisplay : public ::testing::Test {
protected:
    // SDL reads this when video starts, so it has to be set before a test calls Open.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
};

TEST_F(SdlDummyDisplay, ListsEachSizeAtEightAndSixteenBits)
{
    SdlVideoBackend display;
    ASSERT_TRUE(display.Open());
    const std::vector<VideoMode> modes = display.Display_Modes();
    ASSERT_FALSE(modes.empty());
    const VideoMode first = modes.front();
    for (const int bits : {8, 16}) {
        EXPECT_NE(std::find(modes.begin(), modes.end(), VideoMode{first.Width, first.Height, bits}), modes.end());
    }
    // Neither 24 bits nor a width of 5000 is accepted, and Set_Mode says so with false.
    EXPECT_FALSE(display.Set_Mode(VideoMode{640, 480, 24}, false));
    EXPECT_FALSE(display.Set_Mode(VideoMode{5000, 480, 16}, false));
}

TEST_F(SdlDummyDisplay, PresentsSixteenAndEightBitFrames)
{
    for (const int bits : {16, 8}) {
        SCOPED_TRACE(bits);
        SdlVideoBackend display;
        ASSERT_TRUE(display.Open());
        Present_And_Read_Back(display, bits, false);
    }
}

TEST_F(SdlDummyDisplay, FullScreenScalesTheModeOntoTheDesktop)
{
    SdlVideoBackend display;
    ASSERT_TRUE(display.Open());
    Present_And_Read_Back(display, 16, true);
}

}  // namespace
