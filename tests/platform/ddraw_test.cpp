#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/clock.h"
#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/memory_video.h"

namespace {

class DirectDrawStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to come first: without a backend DirectDrawCreate fails with DDERR_NODIRECTDRAWHW.
        Set_Video_Backend(&Display);
        ASSERT_EQ(DirectDrawCreate(nullptr, &Object, nullptr), DD_OK);
        ASSERT_EQ(Object->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(Object->SetDisplayMode(640, 480, 16), DD_OK);
    }

    void TearDown() override
    {
        // The surfaces go before the object that made them, and the backend is taken away last
        // because Display is destroyed with the fixture.
        for (IDirectDrawSurface* surface : Made) {
            surface->Release();
        }
        Object->Release();
        Set_Video_Backend(nullptr);
    }

    IDirectDrawSurface* Make(int width, int height, uint32_t caps = 0)
    {
        DDSURFACEDESC desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = uint32_t(width);
        desc.dwHeight = uint32_t(height);
        desc.ddsCaps.dwCaps = caps;
        IDirectDrawSurface* surface = nullptr;
        EXPECT_EQ(Object->CreateSurface(&desc, &surface, nullptr), DD_OK);
        if (surface != nullptr) {
            // TearDown releases whatever is in this list, so a test must not release a surface
            // from Make itself.
            Made.push_back(surface);
        }
        return surface;
    }

    static uint32_t Caps_Of(IDirectDrawSurface* surface)
    {
        DDSCAPS caps;
        surface->GetCaps(&caps);
        return caps.dwCaps;
    }

    static uint16_t Pixel(IDirectDrawSurface* surface, int x, int y)
    {
        DDSURFACEDESC desc;
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        uint16_t value;
        // Rows are lPitch bytes apart, which may be more than the width needs. The two bytes per
        // pixel hold for 16-bit surfaces only.
        std::memcpy(&value, static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, 2);
        surface->Unlock(nullptr);
        return value;
    }

    static void Paint(IDirectDrawSurface* surface, int width, int height)
    {
        DDSURFACEDESC desc;
        ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Numbers the pixels from 1, row by row, so a 4 by 2 surface holds 1 to 8. Each
                // value gives away its source position, and none is zero.
                const uint16_t value = uint16_t(1 + x + y * width);
                std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * 2, &value, 2);
            }
        }
        surface->Unlock(nullptr);
    }

    MemoryVideoBackend Display;
    IDirectDraw* Object = nullptr;
    std::vector<IDirectDrawSurface*> Made;
};

TEST(DirectDrawCreate, FailsWithoutABackend)
{
    Set_Video_Backend(nullptr);
    IDirectDraw* object = reinterpret_cast<IDirectDraw*>(1);
    EXPECT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DDERR_NODIRECTDRAWHW);
    EXPECT_EQ(object, nullptr);
}

TEST_F(DirectDrawStandIn, VideoMemoryLastsUntilItIsUsedUp)
{
    // Room for one surface of 100 by 100 at two bytes a pixel, with 10 bytes over. The first takes
    // 20000 bytes, the second falls back to system memory, and the one asked for in system memory
    // takes nothing.
    Display.VideoMemoryBytes = 100 * 100 * 2 + 10;
    IDirectDrawSurface* system = Make(100, 100, DDSCAPS_SYSTEMMEMORY);
    IDirectDrawSurface* first = Make(100, 100);
    IDirectDrawSurface* second = Make(100, 100);
    EXPECT_TRUE(Caps_Of(system) & DDSCAPS_SYSTEMMEMORY);
    EXPECT_TRUE(Caps_Of(first) & DDSCAPS_VIDEOMEMORY);
    EXPECT_TRUE(Caps_Of(second) & DDSCAPS_SYSTEMMEMORY);
    DDCAPS caps;
    ASSERT_EQ(Object->GetCaps(&caps, nullptr), DD_OK);
    EXPECT_EQ(caps.dwVidMemFree, 10u);
}

TEST_F(DirectDrawStandIn, LossTakesVideoMemoryUntilRestored)
{
    IDirectDrawSurface* video = Make(8, 4);
    IDirectDrawSurface* system = Make(8, 4, DDSCAPS_SYSTEMMEMORY);
    DDSURFACEDESC desc;
    ASSERT_EQ(video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    auto* before = static_cast<uint8_t*>(desc.lpSurface);
    // Fills the first row, 8 pixels of two bytes. The surface is still locked when the loss comes.
    std::memset(before, 0x55, 16);

    Display.Lose_Surfaces();
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(system->IsLost(), DD_OK);
    EXPECT_EQ(video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    // The source is intact in system memory, but a lost destination is enough to refuse the blit.
    EXPECT_EQ(video->Blt(nullptr, system, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    // A pointer from before the loss stays writable.
    before[0] = 1;

    ASSERT_EQ(video->Restore(), DD_OK);
    ASSERT_EQ(video->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Restoring brings new memory, so a write through the old pointer cannot reach the new
    // picture.
    EXPECT_NE(desc.lpSurface, before);
    EXPECT_EQ(static_cast<uint8_t*>(desc.lpSurface)[1], 0) << "the picture does not come back";
    video->Unlock(nullptr);
}

TEST_F(DirectDrawStandIn, FullScreenWithoutFocusCannotRestore)
{
    ASSERT_EQ(Object->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    ASSERT_EQ(Object->SetDisplayMode(640, 480, 16), DD_OK);
    IDirectDrawSurface* video = Make(8, 4);
    Display.Set_Focus(false);
    EXPECT_EQ(video->IsLost(), DDERR_SURFACELOST);
    // Restoring fails as long as the focus is away, so a caller has to try again once it is back.
    EXPECT_EQ(video->Restore(), DDERR_WRONGMODE);
    Display.Set_Focus(true);
    EXPECT_EQ(video->Restore(), DD_OK);
}

TEST_F(DirectDrawStandIn, BltCopiesStretchesFillsAndClips)
{
    IDirectDrawSurface* source = Make(4, 2);
    IDirectDrawSurface* dest = Make(8, 4);
    Paint(source, 4, 2);

    const DDRECT whole{0, 0, 8, 4};
    ASSERT_EQ(dest->Blt(&whole, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Each source pixel covers two by two: (5, 3) reads source (2, 1), which is 1 + 2 + 4
            // = 7.
            EXPECT_EQ(Pixel(dest, x, y), 1 + x / 2 + (y / 2) * 4) << x << "," << y;
        }
    }

    DDBLTFX fx;
    fx.dwFillColor = 0xABCD;
    const DDRECT corner{6, 2, 8, 4};
    ASSERT_EQ(dest->Blt(&corner, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Pixel(dest, 7, 3), 0xABCD);
    // One column left of the filled corner, which starts at 6, so it keeps the 7 from the stretch.
    EXPECT_EQ(Pixel(dest, 5, 3), 7);

    // Reaches to column 10 on a surface 8 wide, which is refused until a clipper is set.
    const DDRECT past{6, 0, 10, 2};
    EXPECT_EQ(dest->Blt(&past, source, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(Object->CreateClipper(0, &clipper, nullptr), DD_OK);
    dest->SetClipper(clipper);
    // Gives up the reference from CreateClipper; the clipping below must still work without it.
    clipper->Release();
    ASSERT_EQ(dest->Blt(&past, source, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixel(dest, 6, 0), 1);
    // Clipping cuts columns off and does not squeeze them: (7, 1) reads source (1, 1), 1 + 1 + 4 =
    // 6. Four columns squeezed into two would give 7.
    EXPECT_EQ(Pixel(dest, 7, 1), 6);
}

TEST_F(DirectDrawStandIn, BltWithinOneSurfaceReadsBeforeWriting)
{
    IDirectDrawSurface* surface = Make(4, 3);
    Paint(surface, 4, 3);
    const DDRECT from{0, 0, 4, 2};
    // Overlaps the source in row 1, so the order of reading and writing matters.
    const DDRECT to{0, 1, 4, 3};
    ASSERT_EQ(surface->Blt(&to, surface, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Pixel(surface, 2, 1), 3);
    // The old row 1 has 1 + 2 + 4 = 7 here. A copy from the top down that read row 1 after
    // overwriting it would leave 3.
    EXPECT_EQ(Pixel(surface, 2, 2), 7);
}

TEST_F(DirectDrawStandIn, BltRefusals)
{
    IDirectDrawSurface* source = Make(4, 2);
    IDirectDrawSurface* dest = Make(8, 4);
    DDSURFACEDESC desc;
    ASSERT_EQ(source->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    source->Unlock(nullptr);
    // Going from 4 by 2 to 8 by 4 needs stretching, so taking away this one bit is enough for a
    // refusal.
    Display.CapabilityBits &= ~DDCAPS_BLTSTRETCH;
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DDERR_NOSTRETCHHW);
    // With no capability left, the missing blitter is reported in place of the missing stretch.
    Display.CapabilityBits = 0;
    EXPECT_EQ(dest->Blt(nullptr, source, nullptr, DDBLT_WAIT, nullptr), DDERR_NOBLTHW);
    EXPECT_EQ(dest->GetBltStatus(DDGBS_CANBLT), DDERR_NOBLTHW);
}

// Time stands still until a test moves it, which makes the 16 millisecond limit exact.
uint32_t FakeNow = 1000;
uint32_t Fake_Clock()
{
    return FakeNow;
}

int GuardCalls = 0;
void Count_Guard(bool)
{
    ++GuardCalls;
}

TEST_F(DirectDrawStandIn, PresentShowsChangedPrimaryAtMostEverySixteenMilliseconds)
{
    Set_Clock_Source(Fake_Clock);
    Set_Present_Guard(Count_Guard);
    // With 8 bits a pixel is one byte, an index into the palette set below.
    ASSERT_EQ(Object->SetDisplayMode(640, 480, 8), DD_OK);
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(Object->CreateSurface(&desc, &primary, nullptr), DD_OK);
    Made.push_back(primary);
    PALETTEENTRY entries[256];
    entries[7] = PALETTEENTRY{10, 20, 30, 0};
    IDirectDrawPalette* palette = nullptr;
    ASSERT_EQ(Object->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
    primary->SetPalette(palette);
    palette->Release();

    ASSERT_EQ(primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Row 2, column 3: with one byte per pixel the column is added as it is.
    static_cast<uint8_t*>(desc.lpSurface)[desc.lPitch * 2 + 3] = 7;
    primary->Unlock(nullptr);

    EXPECT_TRUE(DirectDraw_Present());
    // Entry 7 is 10, 20, 30, which is 0A, 14, 1E in hex, with red in the highest byte.
    EXPECT_EQ(Display.Frame_Color(3, 2), 0x0A141Eu);
    EXPECT_EQ(Display.Frame_Color(0, 0), 0u);
    // One present calls the guard twice.
    EXPECT_EQ(GuardCalls, 2);
    EXPECT_FALSE(DirectDraw_Present()) << "nothing changed";

    ASSERT_EQ(primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // A lock and unlock count as a change even when no pixel was written.
    primary->Unlock(nullptr);
    FakeNow += 15;
    // The change is there, but 15 milliseconds are one too few; it stays pending and goes out at
    // 16.
    EXPECT_FALSE(DirectDraw_Present());
    FakeNow += 1;
    EXPECT_TRUE(DirectDraw_Present());
    // Forced, it presents although nothing changed and no time passed. With the first one and the
    // one at 16 milliseconds that makes 3.
    EXPECT_TRUE(DirectDraw_Present(true));
    EXPECT_EQ(Display.Presents, 3);

    // Later tests would otherwise run with the halted clock and the counting guard.
    Set_Present_Guard(nullptr);
    Set_Clock_Source(nullptr);
}

TEST(MemoryVideoBackend, FrameColorsWidenEachLayout)
{
    MemoryVideoBackend display;
    const struct {
        uint32_t Red;
        uint32_t Green;
        uint32_t Blue;
        uint16_t Pixel;
        uint32_t Color;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xFFFFFF},
        {0xF800, 0x07E0, 0x001F, 0x8410, 0x848284},
        {0x7C00, 0x03E0, 0x001F, 0x7C00, 0xFF0000},
        {0x7C00, 0x03E0, 0x001F, 0x0210, 0x008484},
    };
    for (const auto& c : cases) {
        VideoFrame frame;
        // Points at the case's own pixel, so the frame is of use only within this pass of the
        // loop.
        frame.Pixels = reinterpret_cast<const uint8_t*>(&c.Pixel);
        frame.Width = 1;
        frame.Height = 1;
        frame.Pitch = 2;
        frame.Bits = 16;
        frame.RedMask = c.Red;
        frame.GreenMask = c.Green;
        frame.BlueMask = c.Blue;
        display.Present(frame);
        // 0x8410 with 5, 6 and 5 bits has red 16 of 31, green 32 of 63 and blue 16 of 31, which
        // widen to 84, 82 and 84 in hex. With 5 bits for green, 0x0210 has green 16 of 31 and so
        // 84.
        EXPECT_EQ(display.Frame_Color(0, 0), c.Color) << std::hex << c.Pixel;
    }
}

}  // namespace
