/*
 * Assembles a shape file in a local byte vector: a zero-filled header area for all frames comes
 * first, then pixel data is appended frame by frame and its offset patched back into the frame's
 * header. Packed rows go through Zero_Run_Encode_With_Length twice, once to measure and once to
 * write. The caller's vector gets the result only by the final swap, so a failure leaves it empty.
 */
#include "graphics/shape/shape_writer.h"

#include <cstddef>

#include "foundation/byte_order.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/zero_run.h"

namespace {

// Signed range: a negative X passes, and the later cast to uint16_t keeps its two's complement
// bits, so -3 is stored as FD FF.
bool Fits16(int value)
{
    return value >= INT16_MIN && value <= INT16_MAX;
}

}  // namespace

bool Build_Shape_Image(int width, int height, const std::vector<ShapeFrameImage>& frames, std::vector<uint8_t>& out)
{
    out.clear();
    if (!Fits16(width) || !Fits16(height) || frames.size() > size_t(INT16_MAX)) {
        return false;
    }
    // The vector starts zeroed, so header bytes not written below, and the data offset of an empty
    // frame, stay 0.
    std::vector<uint8_t> image(8 + ShapeFrameHeader::SIZE * frames.size());
    Write_LE16(&image[2], uint16_t(width));
    Write_LE16(&image[4], uint16_t(height));
    Write_LE16(&image[6], uint16_t(frames.size()));
    for (size_t i = 0; i < frames.size(); ++i) {
        const ShapeFrameImage& frame = frames[i];
        if (!Fits16(frame.X) || !Fits16(frame.Y) || !Fits16(frame.Width) || !Fits16(frame.Height)) {
            return false;
        }
        uint8_t* header = &image[8 + ShapeFrameHeader::SIZE * i];
        Write_LE16(header, uint16_t(frame.X));
        Write_LE16(header + 2, uint16_t(frame.Y));
        Write_LE16(header + 4, uint16_t(frame.Width));
        Write_LE16(header + 6, uint16_t(frame.Height));
        header[8] = frame.Packed ? ShapeFrameHeader::FLAG_PACKED : 0;
        header[12] = frame.RadarColor[0];
        header[13] = frame.RadarColor[1];
        header[14] = frame.RadarColor[2];
        if (frame.Pixels.empty()) {
            continue;
        }
        if (frame.Width <= 0 || frame.Height <= 0 || frame.Pixels.size() != size_t(frame.Width) * frame.Height) {
            return false;
        }
        const size_t offset = image.size();
        if (frame.Packed) {
            for (int row = 0; row < frame.Height; ++row) {
                const uint8_t* pixels = &frame.Pixels[size_t(row) * frame.Width];
                const int32_t total = Zero_Run_Encode_With_Length(pixels, nullptr, frame.Width);
                if (total == 0) {
                    return false;
                }
                // An index rather than a pointer, because the resize may move the storage.
                const size_t at = image.size();
                image.resize(at + size_t(total));
                Zero_Run_Encode_With_Length(pixels, &image[at], frame.Width);
            }
        } else {
            image.insert(image.end(), frame.Pixels.begin(), frame.Pixels.end());
        }
        if (image.size() > size_t(INT32_MAX)) {
            return false;
        }
        // Rewrite the pointer: the header array may have moved.
        Write_LE32(&image[8 + ShapeFrameHeader::SIZE * i + 20], uint32_t(offset));
    }
    out.swap(image);
    return true;
}
