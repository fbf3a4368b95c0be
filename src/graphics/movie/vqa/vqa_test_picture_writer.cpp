/*
 * Computes each pixel from its position and the picture number alone, so equal arguments give
 * equal pictures.
 */
#include "graphics/movie/vqa/vqa_test_picture_writer.h"

#include "foundation/byte_order.h"

std::vector<uint8_t> VQA_Test_Picture(uint32_t width, uint32_t height, uint32_t pixel_bytes, uint32_t f)
{
    std::vector<uint8_t> picture;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Squares of 8x8 pixels cycle through three patterns: pixel (8, 0) of picture 2 gives
            // (1 + 0 + 2) % 3 = 0, the single color.
            const uint32_t area = (x / 8 + y / 8 + f) % 3;
            const uint32_t v = area == 0 ? 10 + f : area == 1 ? (x / 2 + f) % 4 + 40 : (x * 7 + y * 13 + f * 5) % 251;
            if (pixel_bytes == 2) {
                Append_LE16(picture, static_cast<uint16_t>(v * 97 % 0x7FFF));
            } else {
                picture.push_back(static_cast<uint8_t>(v));
            }
        }
    }
    return picture;
}
