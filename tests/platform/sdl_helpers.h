#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/sdl_video.h"

// Shows a picture through the DirectDraw stand-in on an SDL display and reads
// the window back: the left half in one color, the right half in another.
// 8-bit modes go through a palette (index 1 and 2), 16-bit ones are 5-6-5.
inline void Present_And_Read_Back(SdlVideoBackend& display, int bits, bool full_screen)
{
    constexpr int WIDTH = 64;
    constexpr int HEIGHT = 48;
    Set_Video_Backend(&display);
    IDirectDraw* object = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &object, nullptr), DD_OK);
    const uint32_t level = full_screen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL;
    ASSERT_EQ(object->SetCooperativeLevel(nullptr, level), DD_OK);
    ASSERT_EQ(object->SetDisplayMode(WIDTH, HEIGHT, uint32_t(bits)), DD_OK);
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    ASSERT_EQ(object->CreateSurface(&desc, &primary, nullptr), DD_OK);
    IDirectDrawPalette* palette = nullptr;
    if (bits == 8) {
        PALETTEENTRY entries[256];
        entries[1] = PALETTEENTRY{255, 0, 0, 0};
        entries[2] = PALETTEENTRY{0, 0, 255, 0};
        ASSERT_EQ(object->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries, &palette, nullptr), DD_OK);
        primary->SetPalette(palette);
    }
    ASSERT_EQ(primary->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    for (int y = 0; y < HEIGHT; ++y) {
        auto* row = static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch;
        for (int x = 0; x < WIDTH; ++x) {
            const bool left = x < WIDTH / 2;
            if (bits == 8) {
                row[x] = left ? 1 : 2;
            } else {
                const uint16_t pixel = left ? 0xF800 : 0x001F;
                std::memcpy(row + x * 2, &pixel, 2);
            }
        }
    }
    primary->Unlock(nullptr);
    ASSERT_TRUE(DirectDraw_Present(true));

    std::vector<uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(display.Read_Window_Pixels(pixels, width, height));
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    // Sample away from the seam and edges, where scaling might blur.
    EXPECT_EQ(pixels[size_t(height / 2) * width + width / 8] & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(pixels[size_t(height / 2) * width + width * 7 / 8] & 0xFFFFFF, 0x0000FFu);

    if (palette != nullptr) {
        palette->Release();
    }
    primary->Release();
    object->Release();
    Set_Video_Backend(nullptr);
}
