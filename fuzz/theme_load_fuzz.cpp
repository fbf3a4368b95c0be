// The music player's saved record over any bytes: ThemeClass::Load succeeds
// exactly when the eight bytes are there, and whatever score and pending
// theme it finds, playing them and the service steps after stay safe.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/com/memory_stream.h"
#include "theme_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) {
        return 0;
    }
    ThemeFuzz::The_Engine();
    ThemeClass player;
    const char text[] = "[Themes]\n1=ALPHA\n2=BRAVO\n3=GONE\n"
                        "[ALPHA]\nSound=a\n[BRAVO]\nSound=b\nRepeat=yes\n[GONE]\nSound=gone\n";
    ThemeFuzz::Read(player, text, sizeof(text) - 1);
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = player.Load(stream);
    stream->Release();
    if (SUCCEEDED(result) != (size >= 8)) {
        std::abort();
    }
    for (int step = 0; step < 8; ++step) {
        ThemeFuzz::Step(player);
    }
    ThemeFuzz::Empty(player);
    return 0;
}
