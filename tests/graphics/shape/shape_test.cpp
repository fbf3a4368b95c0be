/*
 * Builds shape files in memory with Build_Shape_Image, draws their frames onto an 8-bit screen and
 * looks at which pixels changed. Frame gives each pixel a value that follows from its position, so
 * a test can tell from one pixel whether the right part of a frame landed there. Many tests run
 * the same frame raw and packed, since both forms must clip, remap and meet a depth shape alike;
 * they differ on purpose only when drawn opaque. The screen starts at BACKGROUND, and a test that
 * draws several times refills it wherever old pixels would blur the result.
 */
#include "graphics/shape/shape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Not 0, so that a color 0 written by an opaque draw can be told from a pixel left alone.
constexpr uint8_t BACKGROUND = 77;

// Grey ramp: every index is its own nearest color, so an 8-bit converter
// draws the indices themselves.
PaletteClass Grey_Palette()
{
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGBClass(uint8_t(i), uint8_t(i), uint8_t(i));
    }
    return palette;
}

// A frame whose pixel (x, y) tells its place; holes (0) where `holes` says.
ShapeFrameImage Frame(int x, int y, int width, int height, bool packed, bool holes = false)
{
    ShapeFrameImage frame{x, y, width, height, {}, packed};
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // The first three of every seven columns give runs of holes, and the diagonal adds
            // single ones, so packed rows hold both.
            const bool hole = holes && (col % 7 < 3 || (row + col) % 5 == 0);
            // The values run from 1 to 250, so 0 appears only where there is a hole.
            frame.Pixels.push_back(hole ? 0 : uint8_t(1 + (row * 31 + col) % 250));
        }
    }
    return frame;
}

Bytes Image(int width, int height, const std::vector<ShapeFrameImage>& frames)
{
    Bytes image;
    EXPECT_TRUE(Build_Shape_Image(width, height, frames, image));
    return image;
}

class ShapeTest : public ::testing::Test {
protected:
    // Converter is built from Palette and Screen, so both must stay declared before it: members
    // are constructed in the order of declaration.
    ShapeTest() : Screen(200, 160, 1), Palette(Grey_Palette()), Converter(Palette, Palette, Screen, 1, false)
    {
        Screen.Fill(BACKGROUND);
    }

    // The point counts from the window's corner, not the screen's. With the defaults the window is
    // the whole screen, and neither a remap table nor a depth shape takes part.
    void Draw(const ShapeFile& shape, int frame, Point2D at, ShapeFlags flags = ShapeFlags(0),
              const TRect<int>& window = TRect<int>(0, 0, 200, 160), const uint8_t* remap = nullptr,
              const ShapeFile* z_shape = nullptr, int z_x = 0, int z_y = 0, int z_level = 0)
    {
        Draw_Shape_Frame(&Screen, &Converter, &shape, frame, &at, &window, flags, remap, z_level, 0, 1000, z_shape, 0,
                      z_x, z_y);
    }

    uint8_t At(int x, int y) { return uint8_t(Screen.Get_Pixel(Point2D(x, y))); }

    Bytes Pixels()
    {
        // Reads the buffer as 200 * 160 bytes in one run, which holds for a depth of 1 with rows
        // that follow each other directly.
        const auto* p = static_cast<const uint8_t*>(Screen.Buffer.Data);
        return Bytes(p, p + 200 * 160);
    }

    // The drawn rectangle: every pixel that is not the background.
    TRect<int> Drawn()
    {
        int left = 200, top = 160, right = -1, bottom = -1;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 200; ++x) {
                // A drawn pixel of value 77 counts as background too; Frame gives one at column 14
                // of row 2 (2 * 31 + 14 + 1). It does not move the box as long as other pixels
                // mark the same edges.
                if (At(x, y) != BACKGROUND) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        // right stays -1 when nothing was drawn, and the result is then the empty rectangle.
        return right < 0 ? TRect<int>() : TRect<int>(left, top, right - left + 1, bottom - top + 1);
    }

    BSurface Screen;
    PaletteClass Palette;
    ConvertClass Converter;
};

TEST_F(ShapeTest, FramesLandInTheirBoxCornerOrCentre)
{
    struct Case {
        int BoxWidth;
        bool Centre;
        Point2D Expected;
    };
    // Without centring the frame's offset is added to the point: 100 + 10 and 100 + 4. Centring
    // first takes off half the box: 100 - 30 + 10 = 80 and 100 - 24 + 4 = 80.
    const Case cases[] = {
        {60, false, {110, 104}},
        {60, true, {80, 80}},
        {61, true, {80, 80}},  // 61 / 2 is 30: X = 70, plus the frame's 10
    };
    for (const Case& c : cases) {
        for (bool packed : {false, true}) {
            const Bytes image = Image(c.BoxWidth, 48, {Frame(10, 4, 20, 30, packed)});
            const ShapeFile shape(image.data(), int32_t(image.size()));
            Screen.Fill(BACKGROUND);
            Draw(shape, 0, {100, 100}, c.Centre ? SHAPE_CENTER : ShapeFlags(0));
            EXPECT_EQ(Drawn(), TRect<int>(c.Expected.X, c.Expected.Y, 20, 30)) << c.BoxWidth << packed;
            EXPECT_EQ(At(c.Expected.X, c.Expected.Y), 1);
            // The far corner proves the rows did not slip: (29 * 31 + 19) % 250 = 168, so the
            // pixel is 169.
            EXPECT_EQ(At(c.Expected.X + 19, c.Expected.Y + 29), 1 + (29 * 31 + 19) % 250);
        }
    }
}

TEST_F(ShapeTest, FramesOutsideTheCountOrWithoutDataDrawNothing)
{
    // The second frame has a 3 × 4 rectangle but no pixels, the one kind of empty frame the writer
    // accepts.
    const Bytes image = Image(60, 48, {Frame(10, 4, 20, 30, false), ShapeFrameImage{1, 2, 3, 4, {}, false}});
    const ShapeFile shape(image.data(), int32_t(image.size()));
    EXPECT_EQ(shape.Get_Frame_Count(), 2);
    EXPECT_EQ(Shape_Frame_Rect(&shape, 0), TRect<int>(10, 4, 20, 30));
    EXPECT_EQ(Shape_Frame_Rect(&shape, 1), TRect<int>(1, 2, 3, 4));  // empty frames keep their rectangle
    // Frame 1 exists without data, 2 is one past the last, and -1 lies before the first.
    for (int frame : {1, 2, -1}) {
        Draw(shape, frame, {100, 100});
        EXPECT_EQ(Drawn(), TRect<int>()) << frame;
    }
    EXPECT_EQ(Shape_Frame_Rect(&shape, 2), TRect<int>());
    EXPECT_EQ(Shape_Frame_Rect(&shape, -1), TRect<int>());
}

TEST_F(ShapeTest, RemapSelectsTheRemapCopier)
{
    uint8_t remap[256];
    for (int i = 0; i < 256; ++i) {
        remap[i] = uint8_t(255 - i);
    }
    for (bool packed : {false, true}) {
        const Bytes image = Image(20, 30, {Frame(0, 0, 20, 30, packed)});
        const ShapeFile shape(image.data(), int32_t(image.size()));
        Draw(shape, 0, {0, 0}, ShapeFlags(0), TRect<int>(0, 0, 200, 160), remap);
        // The converter holds the caller's pointer, so the table has to stay alive while the
        // converter may still draw through it.
        EXPECT_EQ(Converter.RemapTable, remap);
        EXPECT_EQ(At(0, 0), 254) << packed;
        // Frame's value at (5, 1) is 37, which the reversed table turns into 218.
        EXPECT_EQ(At(5, 1), 255 - (1 + 31 + 5)) << packed;
    }
}

TEST_F(ShapeTest, PackedFramesStayTransparentEvenWhenOpaque)
{
    const ShapeFrameImage raw = Frame(0, 0, 20, 10, false, true);
    const ShapeFrameImage packed = Frame(0, 0, 20, 10, true, true);
    const Bytes image = Image(20, 10, {raw, packed});
    const ShapeFile shape(image.data(), int32_t(image.size()));

    // The packed frame has to be drawn first: the raw one writes 0 into its holes, and (0, 0)
    // would then no longer show the background.
    Draw(shape, 1, {0, 0}, SHAPE_OPAQUE);
    EXPECT_EQ(At(0, 0), BACKGROUND);
    EXPECT_EQ(At(3, 0), raw.Pixels[3]);
    Draw(shape, 0, {0, 0}, SHAPE_OPAQUE);
    EXPECT_EQ(At(0, 0), 0);  // a raw frame drawn opaque shows its color 0
}

// Packed rows clipped on any side must give exactly what the raw frame gives.
TEST_F(ShapeTest, PackedAndRawFramesClipAlike)
{
    const Bytes raw_image = Image(40, 30, {Frame(3, 2, 33, 21, false, true)});
    const Bytes packed_image = Image(40, 30, {Frame(3, 2, 33, 21, true, true)});
    const ShapeFile raw(raw_image.data(), int32_t(raw_image.size()));
    const ShapeFile packed(packed_image.data(), int32_t(packed_image.size()));
    // The second window lies inside the screen, the third starts outside its top left corner, and
    // the last reaches past its bottom right corner.
    const TRect<int> windows[] = {{0, 0, 200, 160}, {50, 40, 60, 50}, {-20, -10, 100, 100}, {150, 120, 100, 100}};
    // Two points put the frame just out of view: at x = -36 its columns run from -33 to -1, and at
    // y = -23 its rows run from -21 to -1. One pixel less of clipping would show there.
    const Point2D points[] = {{0, 0}, {-10, -7}, {45, 30}, {-36, 5}, {20, -23}, {-100, 0}};
    for (const TRect<int>& window : windows) {
        for (const Point2D& point : points) {
            Screen.Fill(BACKGROUND);
            Draw(raw, 0, point, ShapeFlags(0), window);
            const Bytes expected = Pixels();
            Screen.Fill(BACKGROUND);
            Draw(packed, 0, point, ShapeFlags(0), window);
            EXPECT_EQ(Pixels(), expected) << window.X << "," << window.Y << " " << point.X << "," << point.Y;
        }
    }
    // The window keeps the frame inside it.
    Screen.Fill(BACKGROUND);
    // The frame would start at (50 - 10 + 3, 40 - 7 + 2) = (43, 35), so the window cuts seven
    // columns and five rows although they lie on the screen.
    Draw(packed, 0, {-10, -7}, ShapeFlags(0), TRect<int>(50, 40, 60, 50));
    const TRect<int> drawn = Drawn();
    EXPECT_EQ(Rect_Intersect(drawn, TRect<int>(50, 40, 60, 50)), drawn);
}

TEST_F(ShapeTest, DepthShapeLimitsTheFrameToWhatItCovers)
{
    // Shape box 40 × 30 (centre 20, 15); the frame fills (10, 10, 20, 10).
    struct Case {
        int Width, Height, ZX, ZY;
        // Drawing at (0, 0) makes screen positions equal to positions in the shape's box, so this
        // can be read against the frame's own rectangle.
        TRect<int> Expected;
    };
    // A z frame at (0, 0) of its own, given (z_x, z_y), covers the frame's
    // pixels from (-(z_x - 20 + 10), -(z_y - 15 + 10)) on.
    const Case cases[] = {
        {20, 10, 10, 5, {10, 10, 20, 10}},    // exactly the frame
        {40, 30, 20, 15, {10, 10, 20, 10}},   // more than the frame
        {10, 10, 5, 5, {15, 10, 10, 10}},     // its middle half
        {20, 10, -10, 5, {}},                  // beside it
    };
    // In the third case the z frame starts at column -(5 - 20 + 10) = 5 and covers ten columns, so
    // x runs from 15 to 24. In the last it starts at column 20, just past the frame's twenty
    // columns.
    for (const Case& c : cases) {
        // The depth bytes are all 0, yet the frame is drawn: the z frame's rectangle sets the
        // limit, not its values.
        const Bytes z_image = Image(c.Width, c.Height, {ShapeFrameImage{0, 0, c.Width, c.Height,
                                                                         Bytes(size_t(c.Width) * c.Height, 0), false}});
        const ShapeFile z_shape(z_image.data(), int32_t(z_image.size()));
        for (bool packed : {false, true}) {
            const Bytes frame_image = Image(40, 30, {Frame(10, 10, 20, 10, packed)});
            const ShapeFile frame(frame_image.data(), int32_t(frame_image.size()));
            Screen.Fill(BACKGROUND);
            Draw(frame, 0, {0, 0}, ShapeFlags(0), TRect<int>(0, 0, 200, 160), nullptr, &z_shape, c.ZX, c.ZY);
            EXPECT_EQ(Drawn(), c.Expected) << c.Width << " " << c.ZX << " " << packed;
            // The empty rectangle of the last case has no corner pixel to look at.
            if (c.Expected.Is_Valid()) {
                // The part drawn is the frame's own part.
                EXPECT_EQ(At(c.Expected.X, c.Expected.Y), 1 + (c.Expected.X - 10) % 250);
            }
        }
    }
}

TEST_F(ShapeTest, DepthShapeCorrectsEachPackedPixelsDepth)
{
    TestRings rings(200, 160);
    // Without a correction, level 105 lies behind the buffer's 100. The left half comes to 105 -
    // 10 = 95 and passes the test, the right half stays at 105 and is hidden.
    rings.Depth->Clear(100);
    // Left half of the z frame brings pixels nearer by 10, the right half not.
    Bytes depths;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 20; ++x) {
            depths.push_back(x < 10 ? 10 : 0);
        }
    }
    const Bytes z_image = Image(20, 10, {ShapeFrameImage{0, 0, 20, 10, depths, false}});
    const ShapeFile z_shape(z_image.data(), int32_t(z_image.size()));
    const Bytes image = Image(20, 10, {Frame(0, 0, 20, 10, true)});
    const ShapeFile shape(image.data(), int32_t(image.size()));

    // z frame offset (z_x − 10, z_y − 5) = (0, 0): it lies on the frame.
    Draw(shape, 0, {30, 30}, SHAPE_ZREAD, TRect<int>(0, 0, 200, 160), nullptr, &z_shape, 10, 5, 105);
    EXPECT_EQ(Drawn(), TRect<int>(30, 30, 10, 10));
    // Clipped on the left by the window, the corrections stay with their pixels.
    Screen.Fill(BACKGROUND);
    Draw(shape, 0, {-4, 30}, SHAPE_ZREAD, TRect<int>(0, 0, 200, 160), nullptr, &z_shape, 10, 5, 105);
    // Columns 0 to 3 are cut, which leaves 4 to 9 of the near half, six in all. Corrections read
    // from the start of the z row again would let ten columns through.
    EXPECT_EQ(Drawn(), TRect<int>(0, 30, 6, 10));
    EXPECT_EQ(At(0, 30), 1 + 4);
}

// Frames whose bytes do not fit the file count as missing, so that nothing
// reads past the shape.
TEST_F(ShapeTest, FramesThatDoNotFitTheFileAreMissing)
{
    const Bytes raw_image = Image(20, 10, {Frame(0, 0, 20, 10, false)});
    const ShapeFrameImage holes = Frame(0, 0, 20, 10, true, true);
    const Bytes packed_image = Image(20, 10, {holes});
    // The file header takes 8 bytes and the one frame header 24, so the first packed row starts at
    // byte 32.
    const uint32_t data = 8 + 24;
    // Writes the value lowest byte first, as the file stores it.
    auto set32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            b[at + i] = uint8_t(v >> (8 * i));
        }
    };
    struct Case {
        const char* What;
        Bytes Image;
    };
    std::vector<Case> cases;
    cases.push_back({"raw data cut short", Bytes(raw_image.begin(), raw_image.end() - 1)});
    Bytes offset_past = raw_image;
    // The frame's data offset sits at byte 20 of its header.
    set32(offset_past, 8 + 20, uint32_t(raw_image.size()));
    cases.push_back({"offset at the end", offset_past});
    Bytes huge_offset = raw_image;
    // An offset this close to the top of 32 bits wraps when a size is added: with the frame's 200
    // bytes it becomes 184, which would look like a place inside the file.
    set32(huge_offset, 8 + 20, 0xFFFFFFF0u);
    cases.push_back({"offset far past the end", huge_offset});
    Bytes too_tall = raw_image;
    // Byte 6 of the frame header is the low byte of the height. Eleven rows need 220 bytes, and
    // the frame has 200.
    too_tall[8 + 6] = 11;
    cases.push_back({"rectangle larger than the data", too_tall});
    cases.push_back({"packed rows cut short", Bytes(packed_image.begin(), packed_image.end() - 3)});
    Bytes long_row = packed_image;
    // A packed row begins with its length in two bytes, low byte first, so these make 0x7FF0, or
    // 32,752.
    long_row[data] = 0xF0;
    long_row[data + 1] = 0x7F;
    cases.push_back({"row length past the end", long_row});
    Bytes short_row = packed_image;
    // The length counts its own two bytes, so a length of 2 leaves nothing for pixels.
    short_row[data] = 2;
    cases.push_back({"row holding no pixels", short_row});
    Bytes cut_item = packed_image;
    cut_item[data] = uint8_t(cut_item[data] - 1);  // the row ends between a 0 and its count, or short of pixels
    cases.push_back({"row shorter than the frame", cut_item});
    Bytes wide = packed_image;
    // The packed rows still describe 20 pixels each, one short of the new width.
    wide[8 + 4] = 21;
    cases.push_back({"rows narrower than the frame", wide});
    Bytes headers = raw_image;
    // This is the high byte of the frame count; with the low byte 1 it makes 0x1001.
    headers[7] = 0x10;  // 4,097 frames in a file that holds one
    cases.push_back({"frame headers past the end", headers});

    for (const Case& c : cases) {
        const ShapeFile shape(c.Image.data(), int32_t(c.Image.size()));
        // The index follows the shape's own count: a count of 1 gives frame 0.
        const int last = shape.Get_Frame_Count() - 1;
        EXPECT_EQ(shape.Get_Frame_Data(last), nullptr) << c.What;
        EXPECT_EQ(Shape_Frame_Rect(&shape, last), TRect<int>()) << c.What;
        // The screen is not refilled between the cases, since none of them may draw; pixels left
        // by one case would also fail those after it.
        Draw(shape, last, {0, 0});
        EXPECT_EQ(Drawn(), TRect<int>()) << c.What;
    }
    // Seven bytes are one short of the file header, so there is no frame count to read.
    const ShapeFile tiny(raw_image.data(), 7);
    EXPECT_EQ(tiny.Get_Frame_Count(), 0);
}

TEST_F(ShapeTest, SurfaceRectanglesDrawThroughTheChosenCopier)
{
    BSurface picture(10, 10, 1);
    picture.Fill(0);
    picture.Fill_Rect(TRect<int>(2, 2, 4, 4), 9);
    // The part starts at the block of 9s and takes in two more columns and rows of 0, so
    // transparent and opaque copying give different sizes.
    const TRect<int> part(2, 2, 6, 6);
    const Point2D at(20, 10);
    const TRect<int> window(10, 10, 100, 100);
    Draw_Shape_Frame_With_Blitter(&Screen, &Converter, &picture, &part, &at, &window, nullptr, nullptr, 0, 0, 1000, 0);
    // The point is added to the window's corner: (10 + 20, 10 + 10) = (30, 20).
    EXPECT_EQ(Drawn(), TRect<int>(30, 20, 4, 4));
    EXPECT_EQ(At(30, 20), 9);

    uint8_t remap[256] = {};
    remap[9] = 44;
    Draw_Shape_Frame_With_Blitter(&Screen, &Converter, &picture, &part, &at, &window, remap, nullptr, 0, 0, 1000, 0);
    EXPECT_EQ(At(30, 20), 44);
    // A blitter passed in replaces the default choice. The opaque one writes the zeros as well, so
    // all 6 × 6 pixels change.
    Draw_Shape_Frame_With_Blitter(&Screen, &Converter, &picture, &part, &at, &window, nullptr,
                               Converter.Select_Blitter(SHAPE_OPAQUE), 0, 0, 1000, 0);
    EXPECT_EQ(Drawn(), TRect<int>(30, 20, 6, 6));
}

TEST(ShapeWriterTest, RefusesFramesItCannotDescribe)
{
    // Starts with a byte in it to show that a refusal empties the output rather than leaving old
    // data behind.
    Bytes out = {1};
    // A 2 × 2 frame needs four pixels and gets three.
    EXPECT_FALSE(Build_Shape_Image(10, 10, {ShapeFrameImage{0, 0, 2, 2, Bytes(3, 1), false}}, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(Build_Shape_Image(40000, 10, {}, out));
    // The mismatch counts the other way too: a frame without width may not bring a pixel.
    EXPECT_FALSE(Build_Shape_Image(10, 10, {ShapeFrameImage{0, 0, 0, 2, Bytes(1, 1), false}}, out));
    EXPECT_TRUE(Build_Shape_Image(10, 10, {ShapeFrameImage{0, 0, 5, 5, {}, true}}, out));
    // A frame without pixels is written as its header alone, after the file header, and keeps its
    // packed flag.
    EXPECT_EQ(out.size(), 8u + 24u);
    EXPECT_EQ(out[8 + 8], ShapeFrameHeader::FLAG_PACKED);
}

}  // namespace
