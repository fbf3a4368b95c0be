/*
 * Tests DSurface, a surface backed by DirectDraw, on a simulated display: pixel format data,
 * creation, locking, loss and restoring, copies, fills and presenting. Start sets up the shared
 * Primary, and the static masks and shifts follow the format the display reports, so the format
 * test sets the Display masks first. To learn which path a copy or fill took, tests make Blt fail:
 * a call that still succeeds was done in software. WindowedMode and GameInFocus matter as well,
 * since a full-screen program without the focus is refused.
 */
#include <gtest/gtest.h>

#include <memory>

#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/video_helpers.h"

namespace {

using DSurfaceTest = VideoTest;

TEST_F(DSurfaceTest, PrimaryPublishesThePixelFormat)
{
    // Dropped bits are those lost from 8: a 5-bit channel drops 3, a 6-bit one 2. The intensity
    // masks clear the bits that a right shift pushes into the neighbouring channel: 0xFFFF >> 1 is
    // 0x7FFF, and masking with 0x7BEF leaves 15, 31 and 15 in the 5-6-5 channels. The 6-5-5 and
    // 4-4-4 layouts get the code -1.
    const struct {
        uint32_t Red, Green, Blue;
        int RedLow, GreenLow, BlueLow;
        int RedDropped, GreenDropped, BlueDropped;
        int Code;
        uint16_t Half, Quarter, Eighth;
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, 11, 5, 0, 3, 2, 3, 2, 0x7BEF, 0x39E7, 0x18E3},
        {0x7C00, 0x03E0, 0x001F, 10, 5, 0, 3, 3, 3, 0, 0x3DEF, 0x1CE7, 0x0C63},
        {0xF800, 0x07C0, 0x003F, 11, 6, 0, 3, 3, 2, 1, 0x7BDF, 0x39CF, 0x18C7},
        {0xFC00, 0x03E0, 0x001F, 10, 5, 0, 2, 3, 3, -1, 0x7DEF, 0x3CE7, 0x1C63},
        {0x0F00, 0x00F0, 0x000F, 8, 4, 0, 4, 4, 4, -1, 0x0777, 0x0333, 0x0111},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Red);
        Display.RedMask = c.Red;
        Display.GreenMask = c.Green;
        Display.BlueMask = c.Blue;
        Start();
        EXPECT_EQ(DSurface::Get_Red_Low_Bit(), c.RedLow);
        EXPECT_EQ(DSurface::Get_Green_Low_Bit(), c.GreenLow);
        EXPECT_EQ(DSurface::Get_Blue_Low_Bit(), c.BlueLow);
        EXPECT_EQ(DSurface::Get_Red_Dropped_Bits(), c.RedDropped);
        EXPECT_EQ(DSurface::Get_Green_Dropped_Bits(), c.GreenDropped);
        EXPECT_EQ(DSurface::Get_Blue_Dropped_Bits(), c.BlueDropped);
        EXPECT_EQ(DSurface::Get_Pixel_Format_Code(), c.Code);
        EXPECT_EQ(DSurface::Half_Intensity_Mask, c.Half);
        EXPECT_EQ(DSurface::Quarter_Intensity_Mask, c.Quarter);
        EXPECT_EQ(DSurface::Eighth_Intensity_Mask, c.Eighth);
        EXPECT_EQ(DSurface::PixelFormat.dwRBitMask, c.Red);
        // Start makes a new Primary on the next pass, so this one is freed and its pointer cleared
        // first.
        delete Primary;
        Primary = nullptr;
    }
    Start(640, 480, 8);
    EXPECT_EQ(DSurface::Get_Pixel_Format_Code(), -1);
    EXPECT_EQ(Primary->Get_Bytes_Per_Pixel(), 1);
}

TEST_F(DSurfaceTest, ShadeTablesRunFromBlackToDouble)
{
    Start();
    uint8_t palette[768] = {};
    // Bytes 3 to 5 are palette entry 1, which is why the checks read index 1 of each table.
    palette[3] = 100;
    palette[4] = 200;
    palette[5] = 40;
    uint16_t table[3 * 256];
    DSurface::Build_Shade_Tables(table, 3, palette);
    EXPECT_EQ(table[1], 0);
    EXPECT_EQ(table[256 + 1], DSurface::Pack_RGB(100, 200, 40));
    // The three tables scale by 0, 1 and 2. Doubling is clamped per channel, so 200 becomes 255
    // while 40 becomes 80.
    EXPECT_EQ(table[512 + 1], DSurface::Pack_RGB(200, 255, 80));
    uint16_t single[256];
    // A single table has no range to run through and holds the palette colours unscaled.
    DSurface::Build_Shade_Tables(single, 1, palette);
    EXPECT_EQ(single[1], DSurface::Pack_RGB(100, 200, 40));
}

TEST_F(DSurfaceTest, PrimaryWithBackBufferAndClipper)
{
    ASSERT_TRUE(Set_Video_Mode(nullptr, 800, 600, 16));
    // Set before the primary is created, because the Allow flags checked below follow these bits.
    Display.CapabilityBits = DDCAPS_BLT | DDCAPS_BLTSTRETCH;
    DSurface* back = nullptr;
    std::unique_ptr<DSurface> primary(DSurface::Create_Primary(&back));
    // The back buffer comes out through the pointer and is the caller's to delete, separately from
    // the primary.
    std::unique_ptr<DSurface> back_owner(back);
    ASSERT_NE(primary, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(primary->IsPrimary);
    EXPECT_FALSE(back->IsPrimary);
    EXPECT_EQ(back->Get_Width(), 800);
    EXPECT_EQ(primary->Get_Height(), 600);
    EXPECT_NE(DSurface::Clipper, nullptr);
    EXPECT_EQ(PaletteSurface, primary->DDSurface);
    EXPECT_TRUE(DSurface::AllowStretchBlits);
    EXPECT_FALSE(DSurface::AllowHWFill) << "no color fill in the blitter";
    // Deleting the primary also has to clear the shared clipper and PaletteSurface, or these
    // globals would point at released objects.
    primary.reset();
    EXPECT_EQ(DSurface::Clipper, nullptr);
    EXPECT_EQ(PaletteSurface, nullptr);
}

TEST_F(DSurfaceTest, FailedPrimaryIsReported)
{
    ASSERT_TRUE(Set_Video_Mode(nullptr, 640, 480, 16));
    Display.Set_Failing(VideoCall::CreateSurface, true);
    EXPECT_EQ(DSurface::Create_Primary(nullptr), nullptr);
    ASSERT_EQ(Shown_Boxes().size(), 1u);
    EXPECT_EQ(Shown_Boxes()[0].Caption, "Direct X");
    // The constructor does not throw when creation fails. It leaves an object without a DirectDraw
    // surface, whose Lock returns null.
    DSurface page(64, 64, false);
    EXPECT_EQ(page.DDSurface, nullptr);
    EXPECT_EQ(page.Get_Bytes_Per_Pixel(), 0);
    EXPECT_EQ(page.Lock(0, 0), nullptr);
}

TEST_F(DSurfaceTest, NestedLockSurvivesALoss)
{
    Start();
    DSurface page(16, 8, false);
    ASSERT_TRUE(page.InVideoMemory);
    auto* first = static_cast<uint8_t*>(page.Lock(0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(page.Lock(1, 0), nullptr);
    // The loss comes while two locks are held. The third Lock restores the surface and locks its
    // new memory but keeps the count running, so pointers taken earlier, such as first, are stale
    // from then on.
    Display.Lose_Surfaces();
    EXPECT_TRUE(page.Is_Surface_Lost());

    auto* third = static_cast<uint16_t*>(page.Lock(2, 1));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(page.LockCount, 3);
    EXPECT_NE(page.LockedPixels, first) << "the restored memory is new";
    *third = 0x1234;
    EXPECT_TRUE(page.Unlock());
    EXPECT_TRUE(page.Unlock());
    EXPECT_TRUE(page.Unlock());
    // Three locks were taken, so a fourth Unlock has nothing to give back and reports false.
    EXPECT_FALSE(page.Unlock());
    EXPECT_EQ(page.LockedPixels, nullptr);
    EXPECT_TRUE(page.Can_Lock(0, 0)) << "the DirectDraw lock was given back";
    EXPECT_EQ(page.Get_Pixel(Point2D(2, 1)), 0x1234u);
}

TEST_F(DSurfaceTest, LostSurfaceThatCannotBeRestored)
{
    Start();
    DSurface page(16, 8, false);
    Display.Lose_Surfaces();
    Display.Set_Failing(VideoCall::Restore, true);
    EXPECT_EQ(page.Lock(0, 0), nullptr);
    EXPECT_FALSE(page.Restore_If_Lost());
    EXPECT_FALSE(page.Fill(5));
    Display.Set_Failing(VideoCall::Restore, false);
    // Restoring would work again by now; the missing focus in full screen is what still prevents
    // it.
    WindowedMode = false;
    GameInFocus = false;
    EXPECT_FALSE(page.Restore_If_Lost()) << "full screen without the focus";
    GameInFocus = true;
    EXPECT_TRUE(page.Restore_If_Lost());
    EXPECT_FALSE(page.Is_Surface_Lost());
}

TEST_F(DSurfaceTest, LockEdgeCasesAndNoDeviceContext)
{
    Start();
    DSurface page(16, 8, true);
    // A refused position leaves the count alone, so the caller owes no Unlock for it.
    EXPECT_EQ(page.Lock(-1, 0), nullptr);
    EXPECT_EQ(page.LockCount, 0);
    auto* base = static_cast<uint8_t*>(page.Lock(0, 0));
    // Two rows down and three pixels of two bytes across: 2 × pitch + 6. The nested lock points
    // into the same memory as the first.
    EXPECT_EQ(page.Lock(3, 2), base + 2 * page.Get_Pitch() + 6);
    EXPECT_EQ(page.Get_DC(), nullptr) << "locked";
    page.Unlock();
    page.Unlock();
    EXPECT_EQ(page.Get_DC(), nullptr) << "no GDI";
    // A failed Get_DC must not leave a lock behind.
    EXPECT_EQ(page.LockCount, 0);
    EXPECT_TRUE(page.Is_DSurface());
}

// With the blitter failing every Blt, a copy that succeeds went to software.
TEST_F(DSurfaceTest, CopyGoesToSoftwareWhenHardwareIsUnsafeOrSlower)
{
    Start();
    Display.Set_Failing(VideoCall::Blt, true);
    DSurface video_a(16, 8, false);
    DSurface video_b(16, 8, false);
    DSurface system(16, 8, true);
    BSurface memory(16, 8, 2);
    const TRect<int> whole(0, 0, 16, 8);
    const TRect<int> half(0, 0, 8, 4);
    // Software is also the expected return value, because Blt fails throughout. In these cases the
    // shortcut picks software when system memory is involved, but not for a scaled copy or one to
    // the windowed primary.
    const struct {
        const char* Name;
        DSurface& Dest;
        Surface& Source;
        bool Transparent;
        bool Shortcut;
        bool LockSource;
        TRect<int> DestRect;
        bool Software;
    } cases[] = {
        {"not a DSurface", video_a, memory, false, false, false, whole, true},
        {"transparent", video_a, video_b, true, false, false, whole, true},
        {"locked source", video_a, video_b, false, false, true, whole, true},
        {"plain hardware", video_a, video_b, false, false, false, whole, false},
        {"shortcut, both in video memory", video_a, video_b, false, true, false, whole, false},
        {"shortcut, system memory", video_a, system, false, true, false, whole, true},
        {"shortcut, scaled", video_a, system, false, true, false, half, false},
        {"shortcut to the windowed primary", *Primary, system, false, true, false, whole, false},
    };
    for (const auto& c : cases) {
        // Locked for this one case and unlocked after it, so that the following cases start with
        // an unlocked source.
        if (c.LockSource) {
            c.Source.Lock(0, 0);
        }
        EXPECT_EQ(c.Dest.Copy_From_Rect(c.DestRect, c.Source, whole, c.Transparent, c.Shortcut), c.Software)
            << c.Name;
        if (c.LockSource) {
            c.Source.Unlock();
        }
    }
}

TEST_F(DSurfaceTest, HardwareCopyStretches)
{
    Start();
    DSurface source(2, 1, false);
    DSurface dest(4, 2, false);
    source.Put_Pixel(Point2D(0, 0), 0x1111);
    source.Put_Pixel(Point2D(1, 0), 0x2222);
    ASSERT_TRUE(dest.Copy_From(source, false, false));
    // Doubling both directions spreads a source pixel over a 2 × 2 block: columns 0 and 1 come
    // from the first pixel, 2 and 3 from the second.
    EXPECT_EQ(dest.Get_Pixel(Point2D(1, 1)), 0x1111u);
    EXPECT_EQ(dest.Get_Pixel(Point2D(2, 0)), 0x2222u);
}

TEST_F(DSurfaceTest, FillsUseTheBlitterOnlyWhenAllowed)
{
    Start();
    DSurface page(16, 8, false);
    ASSERT_TRUE(page.Fill_Rect(TRect<int>(2, 2, 3, 3), 0x7777));
    // The rectangle covers 2 to 4 in both directions, so (4, 4) is its last pixel and (5, 4) lies
    // just outside.
    EXPECT_EQ(page.Get_Pixel(Point2D(4, 4)), 0x7777u);
    EXPECT_EQ(page.Get_Pixel(Point2D(5, 4)), 0u);

    Display.Set_Failing(VideoCall::Blt, true);
    // A hardware fill that fails is not repeated in software; the call reports the failure.
    EXPECT_FALSE(page.Fill(1)) << "hardware fill";
    page.Lock(0, 0);
    EXPECT_TRUE(page.Fill(2)) << "locked: software";
    page.Unlock();
    DSurface::AllowHWFill = false;
    EXPECT_TRUE(page.Fill(3)) << "hardware fill not trusted";
    EXPECT_EQ(page.Get_Pixel(Point2D(15, 7)), 3u);
    DSurface::AllowHWFill = true;
    Display.Set_Failing(VideoCall::Blt, false);
    WindowedMode = false;
    GameInFocus = false;
    EXPECT_FALSE(page.Fill(4)) << "full screen without the focus";
    EXPECT_FALSE(page.Copy_From(page, false, false));
}

TEST_F(DSurfaceTest, PrimaryPictureIsPresented)
{
    Start(640, 480, 16);
    Primary->Fill(0);
    Primary->Fill_Rect(TRect<int>(10, 10, 5, 5), DSurface::Pack_RGB(255, 0, 0));
    ASSERT_TRUE(DirectDraw_Present(true));
    EXPECT_EQ(Display.LastFrame.Width, 640);
    // The square covers 10 to 14, so (12, 12) is inside it and (9, 12) is not. Full 5-bit red is
    // shown as 0xFF.
    EXPECT_EQ(Display.Frame_Color(12, 12), 0xFF0000u);
    EXPECT_EQ(Display.Frame_Color(9, 12), 0u);
}

}  // namespace
