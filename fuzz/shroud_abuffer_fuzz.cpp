// Random frames, points, windows and ring positions into the cells' two
// darkness writers. Each record of the input is 18 bytes, little-endian:
// frame, point x, point y, window x, y, width, height (int16 each), ring
// width and height (1 + byte % 96 and 1 + byte % 64), then the ring's
// scroll dx and dy (int8), and bit 0 of the last byte picks the fog writer.
// Only the values of the frame's box inside the window and the ring change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "../tests/map/darkness_shapes.h"
#include "foundation/byte_order.h"
#include "fuzz_check.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"

namespace {

constexpr size_t RECORD = 18;

// Frames of every kind the writers meet: a whole cell, boxes moved off the
// shape's corner, one pixel, a row wider than any ring, packed rows and no
// data.
darkness::Bytes Odd_Frames()
{
    const darkness::Bytes mixed = darkness::Mixed_Frames(18);
    const ShapeFile cell(mixed.data(), int32_t(mixed.size()));
    std::vector<ShapeFrameImage> frames;
    const auto add = [&frames, &cell](int x, int y, int width, int height, bool packed) {
        ShapeFrameImage frame;
        frame.X = x;
        frame.Y = y;
        frame.Width = width;
        frame.Height = height;
        frame.Packed = packed;
        const uint8_t* bytes = cell.Get_Frame_Data(int32_t(frames.size()));
        frame.Pixels.assign(bytes, bytes + width * height);
        frames.push_back(std::move(frame));
    };
    add(0, 0, 60, 30, false);
    add(-5, -3, 7, 4, false);
    add(50, 25, 20, 10, false);
    add(0, 0, 1, 1, false);
    add(0, 0, 300, 3, false);
    add(3, 2, 10, 5, true);
    ShapeFrameImage empty;
    empty.Width = 4;
    empty.Height = 4;
    frames.push_back(empty);
    darkness::Bytes out;
    Build_Shape_Image(60, 30, frames, out);
    return out;
}

struct Setup {
    darkness::Bytes Bytes = Odd_Frames();
    darkness::Installed Shapes{Bytes, Bytes};
    ShapeFile Shape{Bytes.data(), int32_t(Bytes.size())};
};

Setup& The_Setup()
{
    static Setup* setup = new Setup;
    return *setup;
}

int16_t Word(const uint8_t* at)
{
    return int16_t(Read_LE16(at));
}

bool Inside(int64_t value, int64_t first, int64_t length)
{
    return value >= first && value < first + length;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Setup& setup = The_Setup();
    Check(setup.Shapes.Ready());
    std::unique_ptr<ABufferClass> ring;
    for (size_t at = 0; at + RECORD <= size && at < 64 * RECORD; at += RECORD) {
        const uint8_t* record = data + at;
        const int32_t frame = Word(record);
        const Point2D point(Word(record + 2), Word(record + 4));
        const TRect<int32_t> window(Word(record + 6), Word(record + 8), Word(record + 10), Word(record + 12));
        const int width = 1 + record[14] % 96;
        const int height = 1 + record[15] % 64;
        if (ring == nullptr || ring->Width != width || ring->Height != height) {
            ring = std::make_unique<ABufferClass>(0, int8_t(record[16]), width, height);
        }
        ring->Scroll(int8_t(record[16]) % (width + 1), int8_t(record[17] >> 1) % (height + 1), 0x7F);
        ABuffer = ring.get();
        std::vector<uint16_t> before;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                *ring->Get_Buffer(x, y) = uint16_t(x * 7 + y);
                before.push_back(*ring->Get_Buffer(x, y));
            }
        }
        if ((record[17] & 1) != 0) {
            CellClass::Fog_To_ABuffer(point, window, frame);
        } else {
            CellClass::Shroud_To_ABuffer(point, window, frame);
        }
        const ShapeFrameHeader* header = setup.Shape.Get_Frame_Header(frame);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (*ring->Get_Buffer(x, y) == before[size_t(y * width + x)]) {
                    continue;
                }
                const int64_t screen_y = int64_t(ring->Area.Y) + y;
                Check(header != nullptr);
                Check(Inside(x, window.X, window.Width) && Inside(screen_y, window.Y, window.Height));
                Check(Inside(x, int64_t(point.X) + header->X, header->Width) &&
                      Inside(screen_y, int64_t(point.Y) + header->Y, header->Height));
            }
        }
        ABuffer = nullptr;
    }
    return 0;
}
