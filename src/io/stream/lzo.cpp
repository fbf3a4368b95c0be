/*
 * Wraps the two liblzo2 calls behind plain byte counts. Both coding functions pass LZO_Ready and
 * an argument check first, then turn the library's result code into one failure value: 0 when
 * compressing, -1 when decoding.
 */
#include "io/stream/lzo.h"

#include <lzo/lzo1x.h>

namespace {

bool LZO_Ready()
{
    // A function-local static, so lzo_init runs once, on the first call, and its outcome is kept.
    static const bool ready = lzo_init() == LZO_E_OK;
    return ready;
}

}  // namespace

int32_t LZO_Work_Memory_Size()
{
    return static_cast<int32_t>(LZO1X_1_MEM_COMPRESS);
}

int32_t LZO_Compress(const void* in, int32_t n, void* out, void* work)
{
    if (!LZO_Ready() || in == nullptr || out == nullptr || work == nullptr || n < 0) {
        return 0;
    }
    lzo_uint out_length = 0;
    const int result = lzo1x_1_compress(static_cast<const unsigned char*>(in), static_cast<lzo_uint>(n),
                                        static_cast<unsigned char*>(out), &out_length, work);
    if (result != LZO_E_OK || out_length > static_cast<lzo_uint>(LZO_Worst_Case(n))) {
        return 0;
    }
    return static_cast<int32_t>(out_length);
}

int32_t LZO_Uncompress(const void* in, int32_t n, void* out, int32_t capacity)
{
    if (!LZO_Ready() || in == nullptr || out == nullptr || n < 1 || capacity < 0) {
        return -1;
    }
    // Goes in as the room available and comes back as the decoded length.
    lzo_uint out_length = static_cast<lzo_uint>(capacity);
    const int result = lzo1x_decompress_safe(static_cast<const unsigned char*>(in), static_cast<lzo_uint>(n),
                                             static_cast<unsigned char*>(out), &out_length, nullptr);
    if (result != LZO_E_OK) {
        return -1;
    }
    return static_cast<int32_t>(out_length);
}
