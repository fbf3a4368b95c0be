#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/surface/ring_buffer.h"

// Publishes a 16-bit screen format by its three masks.
inline void Use_Format(uint32_t red, uint32_t green, uint32_t blue)
{
    DDPIXELFORMAT format;
    format.dwRGBBitCount = 16;
    format.dwRBitMask = red;
    format.dwGBitMask = green;
    format.dwBBitMask = blue;
    DSurface::Set_Pixel_Format(format);
}
inline void Use_565() { Use_Format(0xF800, 0x07E0, 0x001F); }
inline void Use_555() { Use_Format(0x7C00, 0x03E0, 0x001F); }

// A small deterministic generator for test data.
class TestRandom {
public:
    explicit TestRandom(uint32_t seed) : State(seed) {}
    uint32_t Next()
    {
        State = State * 1664525u + 1013904223u;
        return State >> 8;
    }
    int Below(int limit) { return int(Next() % uint32_t(limit)); }

private:
    uint32_t State;
};

inline PaletteClass Random_Palette(uint32_t seed)
{
    TestRandom random(seed);
    PaletteClass palette;
    for (RGBClass& color : palette.Entries) {
        color = RGBClass(uint8_t(random.Next()), uint8_t(random.Next()), uint8_t(random.Next()));
    }
    return palette;
}

// A side × side sprite of random colors with about a third of its pixels
// transparent (0), in runs of 1 to 6.
inline std::vector<uint8_t> Random_Sprite(int side, uint32_t seed)
{
    TestRandom random(seed);
    std::vector<uint8_t> pixels(size_t(side) * size_t(side));
    for (size_t i = 0; i < pixels.size();) {
        const int run = 1 + int(random.Next() % 6);
        const bool clear = random.Next() % 3 == 0;
        for (int k = 0; k < run && i < pixels.size(); ++k, ++i) {
            pixels[i] = clear ? 0 : uint8_t(1 + random.Next() % 255);
        }
    }
    return pixels;
}

// Small depth and alpha rings in place of the view's, put back afterwards.
class TestRings {
public:
    TestRings(int width, int height)
        : Depth(std::make_unique<ZBufferClass>(0, 0, width, height)),
          Alpha(std::make_unique<ABufferClass>(0, 0, width, height)),
          OldDepth(ZBuffer),
          OldAlpha(ABuffer)
    {
        ZBuffer = Depth.get();
        ABuffer = Alpha.get();
    }
    ~TestRings()
    {
        ZBuffer = OldDepth;
        ABuffer = OldAlpha;
    }
    int Size() const { return Depth->Width * Depth->Height; }

    std::unique_ptr<ZBufferClass> Depth;
    std::unique_ptr<ABufferClass> Alpha;

private:
    ZBufferClass* OldDepth;
    ABufferClass* OldAlpha;
};
