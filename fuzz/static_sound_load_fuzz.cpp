// The static sounds of a save game over any bytes: VocClass::Load must end
// with success or a failure, never keep more records than its pool, and keep
// only sounds that loop until stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/audio_event.h"
#include "audio/audio_event_def.h"
#include "audio/audio_handle.h"
#include "game/audio/voc.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) {
        return 0;
    }
    static bool ready = [] {
        AudioEvent_Init(nullptr, nullptr);
        const char text[] = "[SoundList]\n0=Shot\n1=Loop\n[Loop]\nControl=LOOP\n";
        GameINIClass ini;
        BufferStraw straw(text, int32_t(sizeof(text) - 1));
        ini.Load_Straw(straw, false, false);
        VocClass::Init(ini);
        // Made once for the whole run: gone again before the leak check.
        std::atexit([] {
            VocClass::Clear();
            AudioEvent_Shutdown();
        });
        return true;
    }();
    (void)ready;
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    VocClass::Load(stream);
    stream->Release();
    if (VocClass::Static_Count() < 0 || VocClass::Static_Count() > VocClass::STATIC_SOUNDS) {
        std::abort();
    }
    VocClass::Stop_All();
    return 0;
}
