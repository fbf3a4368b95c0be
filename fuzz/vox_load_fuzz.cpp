// The speech records of a save game over any bytes: VoxClass::Load ends with
// success or a failure, queues only lines of the list, and the queue then
// runs as any other.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "platform/com/memory_stream.h"
#include "vox_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) {
        return 0;
    }
    VoxEngine::Open();
    static const bool lines = [] {
        const char text[] = "[DialogList]\n1=One\n2=Two\n3=Three\n4=Four\n"
                            "[One]\nAllied=A\n[Two]\nAllied=B\nType=QUEUE\n[Three]\nAllied=C\nPriority=CRITICAL\n"
                            "[Four]\nAllied=NONE\nType=QUEUED_INTERRUPT\n";
        INIClass ini;
        BufferStraw straw(text, int32_t(sizeof(text) - 1));
        ini.Load(straw);
        VoxClass::Init(ini);
        return true;
    }();
    (void)lines;
    VoxClass::Speak(0);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    VoxClass::Load(stream);
    stream->Release();
    if (VoxClass::Current() != nullptr) {
        std::abort();
    }
    for (int step = 0; step < 30 && VoxClass::Is_Speaking(); ++step) {
        VoxEngine::Step();
    }
    VoxEngine::Reset();
    return 0;
}
