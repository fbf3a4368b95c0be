// PCX decoding of any bytes, into a surface of its own (with a palette) and
// into a small caller buffer. A picture that comes back must have the size
// its header gives (or the buffer's cut) and be readable to its last pixel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "foundation/byte_order.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx.h"
#include "io/file/ram_file.h"

namespace {

void Check(BSurface* surface, std::size_t most_bytes)
{
    if (surface == nullptr) {
        return;
    }
    const int64_t bytes = int64_t(surface->Width) * surface->Height * surface->BytesPerPixel;
    if (surface->Width < 1 || surface->Height < 1 || bytes != surface->Buffer.Size || size_t(bytes) > most_bytes) {
        std::abort();
    }
    const auto* pixels = static_cast<const uint8_t*>(surface->Buffer.Data);
    unsigned sum = 0;
    for (int64_t i = 0; i < bytes; ++i) {
        sum += pixels[i];
    }
    volatile unsigned sink = sum;
    (void)sink;
    delete surface;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Use_565(), true);
    (void)ready;
    if (size >= PCXFile::HEADER_SIZE) {
        // Keep runs quick: a header may ask for up to 64 million pixels,
        // which the reader allows but a fuzzer need not fill every time.
        const int width = Read_LE16(data + PCXFile::XMAX_AT) - Read_LE16(data + PCXFile::XMIN_AT) + 1;
        const int height = Read_LE16(data + PCXFile::YMAX_AT) - Read_LE16(data + PCXFile::YMIN_AT) + 1;
        if (int64_t(width) * height > (int64_t(1) << 20)) {
            return 0;
        }
    }
    std::vector<uint8_t> bytes(data, data + size);
    PaletteClass palette;
    {
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        Check(Read_PCX_File(file, &palette), std::size_t(2) << 20);
    }
    {
        static uint8_t buffer[4096];
        RAMFileClass file(bytes.data(), int32_t(bytes.size()));
        BSurface* surface = Read_PCX_File(file, nullptr, buffer, sizeof(buffer));
        if (surface != nullptr && surface->Buffer.Data != buffer) {
            std::abort();
        }
        Check(surface, sizeof(buffer));
    }
    return 0;
}
