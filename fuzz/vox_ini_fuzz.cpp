// VAZ.INI text through VoxClass::Init on the null sound device, then lines
// asked for with every type and priority, cancelled, paused and stopped,
// and the queue run: no file name outside the bare names, no line in a
// state it cannot have.
#include <cstddef>
#include <cstdint>

#include "io/stream/buffer_straw.h"
#include "io/text/ini.h"
#include "vox_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) {
        return 0;
    }
    VoxEngine::Open();
    INIClass ini;
    BufferStraw straw(data, int32_t(size));
    ini.Load(straw);
    VoxClass::Clear();
    VoxClass::Init(ini);
    VoxEngine::Check();
    const int32_t count = Voxs.Count();
    for (int32_t k = 0; count > 0 && k < 40; ++k) {
        const int32_t line = (k * 7) % (count + 1) - (k % 9 == 0 ? 1 : 0);
        VoxClass::Speak(line, k % 6 - 1, (k / 6) % 6 - 1);
        switch (k % 11) {
        case 3:
            VoxClass::Cancel(line);
            break;
        case 5:
            VoxClass::Pause_Speech();
            break;
        case 8:
            VoxClass::Resume_Speech();
            break;
        case 10:
            VoxClass::Stop_Speaking(k % 2 == 0);
            break;
        default:
            break;
        }
        VoxEngine::Step();
        VoxClass::Is_Speaking();
    }
    for (int step = 0; step < 20; ++step) {
        VoxEngine::Step();
    }
    VoxEngine::Reset();
    VoxClass::Clear();
    return 0;
}
