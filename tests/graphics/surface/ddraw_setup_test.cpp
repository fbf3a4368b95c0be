/*
 * Exercises DirectDraw set-up against a simulated display: memory size, mode listing, mode
 * switching, error boxes, blitter queries and palette fades. Tests set fields of Display or make a
 * chosen call fail, run the code, and then compare return values, globals such as
 * DirectDrawObject, and the message boxes shown. Boxes add up within a test, so their counts are
 * running totals. The palette tests also swap in a clock that moves just when a fade calls Tick,
 * which makes the number of steps predictable.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/clock.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/video_helpers.h"

namespace {

using DirectDrawSetUp = VideoTest;

TEST_F(DirectDrawSetUp, VideoMemoryAddsTheDesktopAndRoundsToMegabytes)
{
    Display.VideoMemoryBytes = 8000000;
    Display.Desktop = VideoMode{1024, 768, 16};
    // Without a DirectDraw object a temporary one answers.
    EXPECT_EQ(Get_Video_Memory_Size(), 9437184u);
    EXPECT_EQ(DirectDrawObject, nullptr);
    // Once the desktop is added back this is 1966080 bytes, or 1.875 MB, so here the rounding goes
    // up to 2 MB.
    Display.VideoMemoryBytes = 2 * 1048576 - 131072 - 1572864;
    EXPECT_EQ(Get_Video_Memory_Size(), 2u * 1048576);
    Display.Set_Failing(VideoCall::GetCaps, true);
    EXPECT_EQ(Get_Video_Memory_Size(), 0u);
    Display.Set_Failing(VideoCall::Create, true);
    EXPECT_EQ(Get_Video_Memory_Size(), 0u);
    ASSERT_EQ(Shown_Boxes().size(), 1u) << "only the failed creation is reported";
}

TEST_F(DirectDrawSetUp, ListsTheModesWithinBoundsSorted)
{
    Display.Modes = {{800, 600, 16}, {640, 480, 16}, {640, 480, 8}, {1280, 1024, 16}, {640, 400, 16}};
    EXPECT_TRUE(List_Screen_Modes(640, 480, 1024, 768, 16).empty()) << "no DirectDraw yet";
    Prep_Direct_Draw();
    // The bounds are inclusive. 640 × 400 is too low, 1280 × 1024 too large, and the 8-bit 640 ×
    // 480 has the wrong depth.
    EXPECT_EQ(List_Screen_Modes(640, 480, 1024, 768, 16),
              (std::vector<ScreenModeSize>{{640, 480}, {800, 600}}));
    EXPECT_EQ(List_Screen_Modes(640, 400, 4096, 4096, 16),
              (std::vector<ScreenModeSize>{{640, 400}, {640, 480}, {800, 600}, {1280, 1024}}));
    EXPECT_TRUE(List_Screen_Modes(640, 480, 1024, 768, 32).empty());
}

TEST_F(DirectDrawSetUp, SetAndRestoreTheMode)
{
    WindowedMode = false;
    EXPECT_FALSE(Set_Video_Mode(nullptr, 720, 350, 16));
    EXPECT_TRUE(Shown_Boxes().empty()) << "a refused mode is not reported";
    ASSERT_TRUE(Set_Video_Mode(nullptr, 800, 600, 8));
    EXPECT_EQ(Display.Current, (VideoMode{800, 600, 8}));
    EXPECT_TRUE(Display.FullScreen);
    EXPECT_NE(DirectDrawPalette, nullptr);
    EXPECT_EQ(ScreenModeWidth, 800);
    ASSERT_TRUE(Set_Video_Mode(nullptr, 640, 480, 16));
    EXPECT_EQ(DirectDrawPalette, nullptr) << "only 8-bit modes have a palette object";

    Restore_Screen_Mode();
    EXPECT_EQ(DirectDrawObject, nullptr);
    EXPECT_EQ(ScreenModeWidth, 0);
    EXPECT_EQ(ScreenModeHeight, 0);
    EXPECT_EQ(ScreenModeBits, 0);
    EXPECT_EQ(Display.Current, VideoMode());
    // The restore dropped the DirectDraw object, so setting a mode has to create it again.
    ASSERT_TRUE(Set_Video_Mode(nullptr, 640, 480, 16));
    EXPECT_NE(DirectDrawObject, nullptr);
    EXPECT_TRUE(Shown_Boxes().empty());
}

TEST_F(DirectDrawSetUp, FailuresShowTheDirectXBox)
{
    Report_DirectDraw_Error(DD_OK, false);
    EXPECT_TRUE(Shown_Boxes().empty());
    // Success is silent unless the second argument asks for it to be shown.
    Report_DirectDraw_Error(DD_OK, true);
    ASSERT_EQ(Shown_Boxes().size(), 1u);
    EXPECT_EQ(Shown_Boxes()[0].Caption, "Note");
    EXPECT_EQ(Shown_Boxes()[0].Text, "Direct Draw operation processed without error");

    Display.Set_Failing(VideoCall::CreatePalette, true);
    EXPECT_FALSE(Set_Video_Mode(nullptr, 640, 480, 8));
    ASSERT_EQ(Shown_Boxes().size(), 2u);
    EXPECT_EQ(Shown_Boxes()[1].Caption, "Direct X");
    EXPECT_EQ(Shown_Boxes()[1].Text, "DDRAW.DLL Error code = 80004005");
    EXPECT_EQ(Shown_Boxes()[1].Style, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(DirectDrawSetUp, BlitterCapabilities)
{
    EXPECT_EQ(Get_Blitter_Capabilities(), 0u) << "no DirectDraw object";
    Prep_Direct_Draw();
    Display.CapabilityBits = DDCAPS_BLT | DDCAPS_BLTCOLORFILL | DDCAPS_BLTSTRETCH;
    EXPECT_EQ(Get_Blitter_Capabilities(), BLITTER_HARDWARE | BLITTER_COLOUR_FILL | BLITTER_STRETCH);
    Display.CapabilityBits = DDCAPS_NOHARDWARE | DDCAPS_BANKSWITCHED | DDCAPS_BLTQUEUE | DDCAPS_PALETTEVSYNC;
    EXPECT_EQ(Get_Blitter_Capabilities(),
              BLITTER_NO_HARDWARE | BLITTER_BANK_SWITCHED | BLITTER_QUEUED | BLITTER_PALETTE_VSYNC);
    // Unlike the memory size query, a failed GetCaps shows a box here; the first call, made
    // without an object, showed none.
    Display.Set_Failing(VideoCall::GetCaps, true);
    EXPECT_EQ(Get_Blitter_Capabilities(), 0u);
    EXPECT_EQ(Shown_Boxes().size(), 1u);
}

TEST_F(DirectDrawSetUp, ProbeDistrustsAFillThatDoesNotLand)
{
    Prep_Direct_Draw();
    Probe_Blitter();
    EXPECT_TRUE(DSurface::AllowHWFill);
    // The first probe allowed hardware fills, so this one has to withdraw that permission, not
    // just leave it unset.
    Display.Set_Failing(VideoCall::Blt, true);
    Probe_Blitter();
    EXPECT_FALSE(DSurface::AllowHWFill);
}

TEST_F(DirectDrawSetUp, WaitForBlitterEndsWithoutABlitter)
{
    Start();
    Display.CapabilityBits = 0;
    Wait_For_Blitter();
    // Reaching this line is the result: a wait that did not end would hang the test.
    SUCCEED();
}

uint32_t FakeNow = 0;
uint32_t Fake_Clock()
{
    return FakeNow;
}
int Steps = 0;
// Passed to the fade as its step callback. Without the added 30 ms the fade would see no time
// pass.
void Tick()
{
    ++Steps;
    FakeNow += 30;
}

class ScreenPalette : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Set_Clock_Source(Fake_Clock);
        Steps = 0;
        // Clears what an earlier test left behind, so that a zero entry later proves nothing was
        // set.
        std::memset(CurrentPalette, 0, sizeof(CurrentPalette));
    }
    void TearDown() override
    {
        // Takes the fake clock away again, since later tests would otherwise read a time that
        // stands still between Ticks.
        Set_Clock_Source(nullptr);
        VideoTest::TearDown();
    }

    // Index 5 of the shown picture.
    uint32_t Shown_Color()
    {
        Primary->Put_Pixel(Point2D(0, 0), 5);
        DirectDraw_Present(true);
        return Display.Frame_Color(0, 0);
    }
};

TEST_F(ScreenPalette, SetAttachesToThePrimaryAndShows)
{
    Start(640, 480, 8);
    PaletteClass palette;
    palette[5] = RGBClass(200, 100, 50);
    Set_Screen_Palette(reinterpret_cast<const uint8_t*>(&palette));
    EXPECT_TRUE(PaletteAttached);
    // An entry takes three bytes, so byte 5 × 3 = 15 is the red of entry 5.
    EXPECT_EQ(CurrentPalette[15], 200);
    EXPECT_EQ(Shown_Color(), 0xC86432u);
}

TEST_F(ScreenPalette, FadeStepsToTheExactTarget)
{
    Start(640, 480, 8);
    PaletteClass target;
    target[5] = RGBClass(255, 255, 255);
    Fade_Screen_Palette(target, 100, Tick);
    // 0, 30, 60, 90 ms and the last at 120 (no time left).
    EXPECT_EQ(Steps, 5);
    EXPECT_EQ(Shown_Color(), 0xFFFFFFu);
}

TEST_F(ScreenPalette, FadeOfNoDurationSetsTheTargetAtOnce)
{
    Start(640, 480, 8);
    PaletteClass target;
    target[5] = RGBClass(10, 20, 30);
    Fade_Screen_Palette(target, 0, Tick);
    EXPECT_EQ(Shown_Color(), 0x0A141Eu);
    EXPECT_EQ(Steps, 0) << "no fade steps";
}

TEST_F(ScreenPalette, FadeDoesNothingInSixteenBitModes)
{
    Start(640, 480, 16);
    PaletteClass target;
    target[5] = RGBClass(10, 20, 30);
    Fade_Screen_Palette(target, 100, Tick);
    EXPECT_EQ(Steps, 0);
    EXPECT_EQ(CurrentPalette[15], 0);
}

}  // namespace
