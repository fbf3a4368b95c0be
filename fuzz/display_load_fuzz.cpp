// The display layer's saved record of any bytes: five layers, each a count
// and that many save keys. It loads exactly when all five layers are there,
// and then the layers hold exactly the counted entries.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "display/mouse.h"
#include "foundation/byte_order.h"
#include "objects/core/swizzle.h"
#include "platform/com/memory_stream.h"

namespace {

// The entries the record holds, or -1 when it is incomplete or a count is
// negative.
int64_t Counted_Entries(const uint8_t* data, std::size_t size)
{
    int64_t total = 0;
    std::size_t at = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) {
        if (size - at < 4) {
            return -1;
        }
        const int32_t count = int32_t(Read_LE32(data + at));
        at += 4;
        if (count < 0 || uint64_t(count) * 4 > size - at) {
            return -1;
        }
        at += std::size_t(count) * 4;
        total += count;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = GameMap.DisplayClass::Load(stream);
    stream->Release();
    const int64_t expected = Counted_Entries(data, size);
    if ((result == S_OK) != (expected >= 0) || (result != S_OK && !FAILED(result))) {
        std::abort();
    }
    if (result == S_OK) {
        int64_t loaded = 0;
        for (const LayerClass& layer : DisplayClass::Layer) {
            loaded += layer.Count();
        }
        if (loaded != expected) {
            std::abort();
        }
    }
    // The layers are alive: their queued slots may be patched.
    SwizzleManager.Reset();
    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    return 0;
}
