// In-memory BMPs of any bytes handed to the dialog-art cache, as the online
// service does: a picture that is taken must fit the limits and be readable
// to its last pixel; one that is refused leaves the cache empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "../tests/graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/picture/pcx_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Use_565(), true);
    (void)ready;
    // An exact copy, so that reads past the end are caught.
    std::vector<uint8_t> bytes(data, data + size);
    PCXCacheClass cache;
    const bool taken = cache.Add_BMP("online.bmp", bytes.data(), int(bytes.size()), 2);
    BSurface* picture = cache.Get_Image("online.bmp");
    if (taken != (picture != nullptr) || (!taken && cache.Count != 0)) {
        std::abort();
    }
    if (picture != nullptr) {
        if (picture->Width < 1 || picture->Width > PCXCacheClass::MAX_BMP_SIDE || picture->Height < 1 ||
            picture->Height > PCXCacheClass::MAX_BMP_SIDE || picture->BytesPerPixel != 2) {
            std::abort();
        }
        const auto* pixels = static_cast<const uint16_t*>(picture->Buffer.Data);
        unsigned sum = 0;
        for (int64_t i = 0; i < int64_t(picture->Width) * picture->Height; ++i) {
            sum += pixels[i];
        }
        volatile unsigned sink = sum;
        (void)sink;
    }
    return 0;
}
