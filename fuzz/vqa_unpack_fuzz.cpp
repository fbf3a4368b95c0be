// Any bytes as pointer data for each unpack routine, and as a movie LCW
// stream: byte 0 picks the routine (or the LCW decoder), bytes 1 and 2 the
// block grid, bytes 3 and 4 how many of the remaining bytes form the codebook.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_lcw.h"
#include "graphics/movie/vqa/vqa_unpack.h"

namespace {

struct Routine {
    VQAUnpacker Unpack;
    uint32_t BlockHeight;  // picture rows per block row
    uint32_t BlockBytes;   // picture bytes per block in a row
    uint32_t Pixel;
};

const Routine ROUTINES[] = {
    {UnVQ_4x2, 2, 4, 1},           {UnVQ_4x4, 4, 4, 1},           {UnVQ_4x4_Half, 2, 2, 1},
    {UnVQ_4x2_RLE, 2, 4, 1},       {UnVQ_4x2_RLE_Opaque, 2, 4, 1}, {UnVQ_4x4_RLE, 4, 4, 1},
    {UnVQ_4x4_RLE_Opaque, 4, 4, 1}, {UnVQ_4x4_RLE_Half, 2, 2, 1},  {UnVQ_4x4_16, 4, 8, 2},
    {UnVQ_4x4_16_RLE, 4, 8, 2},    {UnVQ_4x2_Mode4, 2, 8, 2},     {UnVQ_4x2_Mode4_RLE, 2, 8, 2},
    {UnVQ_4x4_Mode4, 4, 8, 2},     {UnVQ_4x4_Mode4_RLE, 4, 8, 2},
};
constexpr size_t COUNT = sizeof(ROUTINES) / sizeof(ROUTINES[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 5) {
        return 0;
    }
    const std::vector<uint8_t> rest(data + 5, data + size);
    if (data[0] % (COUNT + 1) == COUNT) {
        const int32_t capacity = Read_LE16(data + 1);
        std::vector<uint8_t> out(static_cast<size_t>(capacity) + 1);  // never a null destination
        if (!rest.empty()) {
            VQA_LCW_Uncompress(rest.data(), out.data(), capacity, static_cast<int32_t>(rest.size()));
        }
        return 0;
    }
    const Routine& r = ROUTINES[data[0] % (COUNT + 1)];
    const uint32_t per_row = data[1] % 32 + 1;
    const uint32_t rows = data[2] % 32 + 1;
    const size_t split = std::min<size_t>(rest.size(), Read_LE16(data + 3));
    // Exactly sized, so that ASan sees any access beyond them.
    const std::vector<uint8_t> codebook(rest.begin(), rest.begin() + static_cast<long>(split));
    const std::vector<uint8_t> pointers(rest.begin() + static_cast<long>(split), rest.end());
    const uint32_t width = per_row * r.BlockBytes / r.Pixel;
    std::vector<uint8_t> picture(size_t{width} * r.Pixel * rows * r.BlockHeight);
    r.Unpack(codebook.empty() ? nullptr : codebook.data(), static_cast<int32_t>(codebook.size()),
             pointers.empty() ? nullptr : pointers.data(), static_cast<int32_t>(pointers.size()), picture.data(),
             per_row, rows, width);
    return 0;
}
