// The compressed stream's reader over any block stream: every read delivers
// all it was asked for or fails with nothing counted, and two readers taking
// the data in different pieces (one through the block buffer, one unpacking
// whole blocks straight into its memory) deliver the same bytes up to where
// the shorter stopped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "objects/core/cstream.h"
#include "platform/com/com_ptr.h"
#include "platform/com/memory_stream.h"

namespace {

// Reads until the first failure; the bytes delivered before it.
std::vector<uint8_t> Read_All(const uint8_t* data, size_t size, size_t piece)
{
    MemoryStream* source = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    std::vector<uint8_t> delivered;
    {
        ComPtr<CStreamClass> stream(new CStreamClass);
        if (stream->Link_Stream(source) != S_OK) {
            std::abort();
        }
        std::vector<uint8_t> chunk(piece);
        // Each block stands for at most 65,536 bytes and takes at least 9.
        const size_t most = (size / 9 + 1) * size_t(CStreamClass::BLOCK_SIZE);
        for (;;) {
            uint32_t done = 12345;
            const HRESULT result = stream->Read(chunk.data(), uint32_t(piece), &done);
            if (FAILED(result)) {
                if (done != 0) {
                    std::abort();
                }
                break;
            }
            if (result != S_OK || done != piece) {
                std::abort();
            }
            delivered.insert(delivered.end(), chunk.begin(), chunk.end());
            if (delivered.size() > most) {
                std::abort();
            }
        }
        stream->Unlink_Stream(nullptr);
    }
    source->Release();
    return delivered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> small = Read_All(data, size, 1 + (size > 0 ? data[0] % 97 : 0));
    const std::vector<uint8_t> large = Read_All(data, size, size_t(CStreamClass::BLOCK_SIZE) + 4000);
    const size_t common = std::min(small.size(), large.size());
    if (!std::equal(small.begin(), small.begin() + common, large.begin())) {
        std::abort();
    }
    return 0;
}
