// Any bytes as a shape file: every frame (up to a limit) is drawn through
// Draw_Shape_Frame into 8-bit and 16-bit pages, plainly, centred, clipped,
// translucent and depth-tested, with the same file as its own z-shape.
#include <cstddef>
#include <cstdint>

#include "../tests/graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/shape/shape.h"

namespace {

// Sends each input through a fixed table of draw calls and compares no result, so only a crash or
// a sanitizer report fails it. The_Pages builds the pages, converters, depth and alpha buffers
// once, and nothing clears them, so what one input draws is still there for the next. Each frame
// goes through the whole table, into the 8-bit page and then the 16-bit one.
constexpr int Side = 48;

struct Pages {
    Pages()
    {
        Use_565();
        for (int i = 0; i < 256; ++i) {
            Palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
        }
        Convert8 = new ConvertClass(Palette, Palette, Page8, 1, false);
        Convert16 = new ConvertClass(Palette, Palette, Page16, 53, false);
        // These globals point at members, so the object must not move or go away while they are in
        // use.
        ZBuffer = &Depth;
        ABuffer = &Alpha;
        for (int i = 0; i < 256; ++i) {
            Remap[i] = uint8_t(255 - i);
        }
    }

    BSurface Page8{Side, Side, 1};
    BSurface Page16{Side, Side, 2};
    PaletteClass Palette;
    ConvertClass* Convert8 = nullptr;
    ConvertClass* Convert16 = nullptr;
    ZBufferClass Depth{0, 0, Side, Side};
    ABufferClass Alpha{0, 0, Side, Side};
    uint8_t Remap[256];
};

Pages& The_Pages()
{
    // Never deleted, so the global buffer pointers stay valid until the process ends.
    static Pages* pages = new Pages;
    return *pages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Pages& pages = The_Pages();
    // A larger size would not fit the int32_t, so it is capped first.
    const ShapeFile shape(data, int32_t(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
    const int32_t frames = shape.Get_Frame_Count() < 16 ? shape.Get_Frame_Count() : 16;
    const TRect<int> whole(0, 0, Side, Side);
    const TRect<int> inner(5, 7, 30, 20);
    struct Way {
        uint32_t Flags;
        Point2D At;
        const TRect<int>* Window;
        bool Remap;
        bool Depth;
    };
    const Way ways[] = {
        {0, {0, 0}, &whole, false, false},
        {SHAPE_CENTER, {Side / 2, Side / 2}, &inner, true, false},
        {SHAPE_OPAQUE, {-9, -13}, &inner, false, false},
        {SHAPE_LUCENT50 | SHAPE_ZREAD, {3, -2}, &whole, false, true},
        {SHAPE_ZREADWRITE | SHAPE_ALPHA, {-20, 10}, &whole, true, true},
    };
    // Both ends are included: a file of 3 frames is asked for -1 to 3, and -1 and 3 do not exist.
    // With more than 16 frames the last index, 16, is a real one.
    for (int32_t frame = -1; frame <= frames; ++frame) {
        for (const Way& way : ways) {
            const uint8_t* remap = way.Remap ? pages.Remap : nullptr;
            const ShapeFile* z_shape = way.Depth ? &shape : nullptr;
            Draw_Shape_Frame(&pages.Page8, pages.Convert8, &shape, frame, &way.At, way.Window, ShapeFlags(way.Flags),
                          remap, 10, 0, 1000, z_shape, frame + 1, 3, -4);
            Draw_Shape_Frame(&pages.Page16, pages.Convert16, &shape, frame, &way.At, way.Window, ShapeFlags(way.Flags),
                          remap, 10, 2, 700, z_shape, frame + 1, 3, -4);
        }
    }
    return 0;
}
