/*
 * Feeds PCX images from memory to Read_PCX_File and checks the surface and palette that come back.
 * Images come from two sources: Header builds a bare header with hand-written run data, for exact
 * control over odd and broken input, while Noise with Encode_PCX makes full pictures for round
 * trips. Read wraps the bytes in a memory file and takes ownership of the surface, with null
 * meaning refusal. The tests cover the header marks, runs and line padding, three-plane pictures,
 * missing palettes and a buffer given by the caller.
 */
#include "graphics/picture/pcx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "io/file/game_file.h"
#include "io/file/ram_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The bytes are taken by value because the memory file needs data it may write to; the copy ends
// with this call.
std::unique_ptr<BSurface> Read(Bytes bytes, PaletteClass* palette = nullptr, void* buffer = nullptr, int size = 0)
{
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    return std::unique_ptr<BSurface>(Read_PCX_File(file, palette, buffer, size));
}

// A header of width × height, one plane unless told, with the data after it.
Bytes Header(int width, int height, int per_line, int planes = 1, Bytes data = {})
{
    Bytes bytes(PCXFile::HEADER_SIZE + data.size(), 0);
    std::copy(data.begin(), data.end(), bytes.begin() + PCXFile::HEADER_SIZE);
    bytes[0] = 0x0A;
    bytes[1] = 5;
    bytes[3] = 8;
    // The edges are inclusive, so the header stores width - 1. With the minimum edges left at 0, a
    // width of 65536 still fits as 0xFFFF.
    Write_LE16(&bytes[PCXFile::XMAX_AT], uint16_t(width - 1));
    Write_LE16(&bytes[PCXFile::YMAX_AT], uint16_t(height - 1));
    bytes[PCXFile::PLANES_AT] = uint8_t(planes);
    Write_LE16(&bytes[PCXFile::BYTES_PER_LINE_AT], uint16_t(per_line));
    return bytes;
}

Bytes Pixels_Of(BSurface& surface)
{
    const auto* data = static_cast<const uint8_t*>(surface.Buffer.Data);
    return Bytes(data, data + surface.Buffer.Size);
}

PCXPicture Noise(int width, int height, int planes)
{
    PCXPicture picture;
    picture.Width = width;
    picture.Height = height;
    picture.Planes = planes;
    // The fixed seed makes the same picture on each run, so a failure can be repeated.
    uint32_t seed = 7;
    for (int i = 0; i < width * height * planes; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Runs of equal bytes now and then, and values above 0xC0.
        picture.Pixels.push_back(i % 7 < 3 ? uint8_t(0xC5) : uint8_t(seed >> 24));
    }
    for (int i = 0; i < 256; ++i) {
        // Green is 63 throughout, the top of the 6-bit range, so a reader that scaled palette
        // values up would be noticed.
        picture.Palette[i] = RGBClass(uint8_t(i), 63, uint8_t(255 - i));
    }
    return picture;
}

TEST(ReadPCX, EightBitsAPlaneAndEitherOtherMarkAreAccepted)
{
    struct Case {
        uint8_t Manufacturer;
        uint8_t Version;
        uint8_t Bits;
        bool Accepted;
    };
    // Eight bits per plane are a must; beyond that, either the mark 0x0A or version 5 is enough.
    // {0, 5, 8} passes by its version and {0x0A, 0, 8} by its mark, while {0, 0, 8} has neither.
    for (const Case& c : {Case{0x0A, 5, 8, true}, Case{0x0A, 0, 8, true}, Case{0, 5, 8, true},
                          Case{0, 0, 8, false}, Case{0x0A, 5, 1, false}, Case{0x0A, 5, 4, false},
                          Case{0x0A, 5, 0, false}, Case{0x0B, 4, 7, false}}) {
        Bytes bytes = Header(2, 1, 2, 1, {1, 2});
        bytes[0] = c.Manufacturer;
        bytes[1] = c.Version;
        bytes[3] = c.Bits;
        EXPECT_EQ(Read(bytes) != nullptr, c.Accepted)
            << int(c.Manufacturer) << " " << int(c.Version) << " " << int(c.Bits);
    }
}

TEST(ReadPCX, WrittenPicturesComeBackWithTheirPalette)
{
    // Lines of 642 bytes for 640 pixels carry two bytes of padding, which must not show up in the
    // surface.
    for (const int per_line : {0, 642}) {
        PCXPicture picture = Noise(640, 4, 1);
        picture.BytesPerLine = per_line;
        PaletteClass palette;
        std::unique_ptr<BSurface> surface = Read(Encode_PCX(picture), &palette);
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->Get_Width(), 640);
        EXPECT_EQ(surface->Get_Height(), 4);
        EXPECT_EQ(surface->BytesPerPixel, 1);
        EXPECT_EQ(Pixels_Of(*surface), picture.Pixels) << per_line;
        EXPECT_EQ(palette[10].Green, 63);  // 8-bit values, not scaled
        EXPECT_EQ(palette[10].Blue, 245);
    }
}

TEST(ReadPCX, RunsSpanRowsOnlyWhenTheLinesAreNotPadded)
{
    // Width 3: C5 07 gives five 7s, 0x3F is a literal, C0 writes nothing.
    std::unique_ptr<BSurface> stream = Read(Header(3, 2, 3, 1, {0xC5, 7, 0xC0, 9, 0x3F}));
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(Pixels_Of(*stream), (Bytes{7, 7, 7, 7, 7, 0x3F}));

    // Lines of 4 for width 3: the run of 6 ends at the line; the padding
    // byte of each line is dropped.
    std::unique_ptr<BSurface> padded = Read(Header(3, 2, 4, 1, {0xC6, 9, 1, 2, 3, 4}));
    ASSERT_NE(padded, nullptr);
    EXPECT_EQ(Pixels_Of(*padded), (Bytes{9, 9, 9, 1, 2, 3}));

    // Data ending early leave the rest 0.
    std::unique_ptr<BSurface> cut = Read(Header(3, 2, 4, 1, {0xC2, 5}));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(Pixels_Of(*cut), (Bytes{5, 5, 0, 0, 0, 0}));
}

TEST(ReadPCX, ThreePlanesBecomeDisplayPixelsAndLeaveThePaletteAlone)
{
    Use_565();
    PCXPicture picture;
    picture.Width = 3;
    picture.Height = 1;
    picture.Planes = 3;
    // Each plane's line has one byte of padding, so the reader must step by 4 and not by the
    // width.
    picture.BytesPerLine = 4;
    picture.Pixels = {255, 255, 255, 255, 0, 0, 0, 8, 4};
    PaletteClass palette(RGB_Grey);
    std::unique_ptr<BSurface> surface = Read(Encode_PCX(picture), &palette);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->BytesPerPixel, 2);
    const auto* pixels = static_cast<const uint16_t*>(surface->Buffer.Data);
    EXPECT_EQ(pixels[0], 0xFFFF);
    EXPECT_EQ(pixels[1], 0xF800);
    // The third pixel is (0, 8, 4): green keeps 8 >> 2 = 2, placed at bit 5, and blue 4 >> 3 = 0.
    EXPECT_EQ(pixels[2], (2 << 5) | 0);
    EXPECT_EQ(palette[0].Red, RGB_Grey.Red);
}

TEST(ReadPCX, UnsafeHeadersAreRefused)
{
    // Three planes with lines shorter than the picture.
    EXPECT_EQ(Read(Header(8, 1, 4, 3, Bytes(12, 1))), nullptr);
    // 65,536 × 65,536 pixels: more than 32 bits can count.
    EXPECT_EQ(Read(Header(65536, 65536, 0, 1, {0xC1, 1})), nullptr);
    // Planes other than 1 and 3, and inverted edges.
    EXPECT_EQ(Read(Header(2, 1, 2, 2, {1, 2})), nullptr);
    Bytes inverted = Header(2, 1, 2, 1, {1, 2});
    // The left edge 5 now lies past the right edge 1.
    inverted[PCXFile::XMIN_AT] = 5;
    EXPECT_EQ(Read(inverted), nullptr);
    // The first byte is a valid mark, but 100 bytes are fewer than a header takes.
    EXPECT_EQ(Read(Bytes(100, 0x0A)), nullptr);
    GameFileClass missing("NO_SUCH_PICTURE.PCX");
    EXPECT_EQ(Read_PCX_File(missing), nullptr);
}

TEST(ReadPCX, AFileTooShortForAPaletteLeavesThePaletteAlone)
{
    PaletteClass palette(RGB_Grey);
    // A PCX palette block is 769 bytes counted back from the end of the file. With 700 bytes of
    // data it would begin inside the header, so no palette is taken, yet the picture itself is
    // read.
    std::unique_ptr<BSurface> surface = Read(Header(2, 1, 2, 1, Bytes(700, 0x33)), &palette);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(Pixels_Of(*surface), (Bytes{0x33, 0x33}));
    EXPECT_EQ(palette[255].Blue, RGB_Grey.Blue);
}

TEST(ReadPCX, ACallersBufferCutsTheHeight)
{
    PCXPicture picture = Noise(4, 10, 1);
    uint8_t buffer[4 * 6];
    std::unique_ptr<BSurface> surface = Read(Encode_PCX(picture), nullptr, buffer, sizeof(buffer));
    ASSERT_NE(surface, nullptr);
    // The 24 bytes would hold six rows of 4, but the height becomes 5, one less. In the same way 7
    // bytes hold one whole row and give no surface at all.
    EXPECT_EQ(surface->Get_Height(), 5);
    // The surface works directly in the caller's buffer, so the buffer has to live at least as
    // long.
    EXPECT_EQ(surface->Buffer.Data, buffer);
    EXPECT_EQ(Pixels_Of(*surface), Bytes(picture.Pixels.begin(), picture.Pixels.begin() + 20));
    EXPECT_EQ(Read(Encode_PCX(picture), nullptr, buffer, 7), nullptr);
}

}  // namespace
