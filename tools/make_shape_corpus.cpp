// Writes sample shapes and packed data:
//   make_shape_corpus <corpus folder>
// fills <corpus folder>/shape_draw_fuzz/ with shape files of raw, packed and
// empty frames, and <corpus folder>/zero_run_fuzz/ with packed streams.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/shape/zero_run.h"

namespace {

using CorpusWriter::Bytes;
namespace fs = std::filesystem;

// A frame with transparent stripes and a ring of colors.
ShapeFrameImage Frame(int x, int y, int width, int height, bool packed, uint32_t seed)
{
    // Pixels start empty and are appended row by row, left to right, giving exactly width times
    // height bytes.
    ShapeFrameImage frame{x, y, width, height, {}, packed};
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            // Two of every five pixels along a row are clear, and each row shifts the pattern by
            // one. With seed 1, row 0 is clear at columns 0, 4 and 5 and colored at 1 to 3, so a
            // packed frame gets short runs of zeros between colors.
            const bool clear = (col + row + int(seed)) % 5 < 2;
            // The remainder is 0 to 254 and the added 1 makes it 1 to 255, so a colored pixel
            // can't become 0, the transparent value. Column 1 of row 0 with seed 1 gives 1 + 8 =
            // 9.
            frame.Pixels.push_back(clear ? 0 : uint8_t(1 + (col * 7 + row * 3 + seed) % 255));
        }
    }
    return frame;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_shape_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path shapes = fs::path(argv[1]) / "shape_draw_fuzz";
    const fs::path packed = fs::path(argv[1]) / "zero_run_fuzz";
    CorpusWriter::Maker maker("make_shape_corpus");

    struct Sample {
        const char* Name;
        int Width, Height;
        std::vector<ShapeFrameImage> Frames;
    };
    // Besides raw and packed frames, mixed.shp holds an 8 by 8 frame without pixels and a
    // single-pixel frame, wide.shp has rows longer than 255, and empty.shp has no frames at all.
    const Sample samples[] = {
        {"raw.shp", 20, 16, {Frame(2, 1, 16, 12, false, 1), Frame(0, 0, 20, 16, false, 2)}},
        {"packed.shp", 20, 16, {Frame(2, 1, 16, 12, true, 3), Frame(0, 0, 20, 16, true, 4)}},
        {"mixed.shp", 33, 21,
         {Frame(0, 0, 33, 21, false, 5), ShapeFrameImage{4, 4, 8, 8, {}, false}, Frame(1, 2, 31, 3, true, 6),
          Frame(10, 10, 1, 1, false, 7)}},
        {"wide.shp", 300, 4, {Frame(0, 0, 300, 4, true, 8)}},
        {"empty.shp", 10, 10, {}},
    };
    for (const Sample& sample : samples) {
        Bytes image;
        if (!Build_Shape_Image(sample.Width, sample.Height, sample.Frames, image)) {
            maker.Fail(std::string("cannot build ") + sample.Name);
        }
        maker.Save(shapes / sample.Name, image);
    }

    // The sources cover a short run between two values, 300 zeros, which is more than one byte can
    // count, a zero at the very end, and data without zeros.
    const Bytes sources[] = {
        {0x41, 0, 0, 0, 0x42},
        Bytes(300, 0),
        {1, 2, 3, 0, 0, 4, 0},
        Bytes(1000, 7),
    };
    int index = 0;
    for (const Bytes& source : sources) {
        // The first call has no destination and only measures the packed size; the 2 extra bytes
        // make room for the capacity. The later call must get the same source and length, or the
        // block would not fit its contents.
        Bytes block(size_t(Zero_Run_Encode_With_Length(source.data(), nullptr, int32_t(source.size()))) + 2);
        // The first two bytes are the capacity the target unpacks into.
        Write_LE16(block.data(), uint16_t(source.size()));
        // Packs after the two capacity bytes, so they are not overwritten. The capacity is 16 bits
        // wide, so a source must stay below 65536 bytes; the largest here is 1000.
        Zero_Run_Encode_With_Length(source.data(), block.data() + 2, int32_t(source.size()));
        maker.Save(packed / ("run" + std::to_string(index++) + ".bin"), block);
    }
    return maker.Status();
}
