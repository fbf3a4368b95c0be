// The session's options record of a skirmish save, from any bytes: a load
// succeeds exactly when the length word is 236 and the record follows, and
// every loaded field is sound; a loaded record saves and loads back alike.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_check.h"
#include "net/session/session_data.h"
#include "platform/com/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    MemoryStream* stream = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    SessionOptions options;
    const bool loaded = options.Load(stream);
    stream->Release();
    const bool whole = size >= 240 && data[0] == 236 && data[1] == 0 && data[2] == 0 && data[3] == 0;
    Check(loaded == whole);
    Check(options.ScenarioIndex == -1);
    if (!loaded) {
        return 0;
    }
    for (const bool* flag : {&options.Bases, &options.BridgeDestruction, &options.Goodies, &options.ShortGame,
                             &options.SuperWeaponsAllowed, &options.BuildOffAlly, &options.MultiEngineer,
                             &options.Ghosts, &options.MCVRepacks}) {
        uint8_t byte;
        std::memcpy(&byte, flag, 1);
        Check(byte <= 1);
    }
    Check(options.GameSpeed >= 0 && options.GameSpeed <= 6);
    Check(options.AIDifficulty >= 0 && options.AIDifficulty <= 2);
    for (int32_t slot = 0; slot < SessionOptions::SLOTS; ++slot) {
        Check(options.AISlotKind[slot] >= -1 && options.AISlotKind[slot] <= 2);
        Check(options.AISlotColor[slot] >= -2 && options.AISlotColor[slot] < 8);
        // No countries are loaded here: a slot is unset or random.
        Check(options.AISlotCountry[slot] == -1 || options.AISlotCountry[slot] == -2);
    }
    Check(options.ScenarioDescription[SessionOptions::DESCRIPTION_LENGTH - 1] == 0);

    MemoryStream* again = MemoryStream::Create();
    Check(options.Save(again));
    SessionOptions reloaded;
    MemoryStream* back = MemoryStream::Create(again->Bytes());
    Check(reloaded.Load(back));
    back->Release();
    again->Release();
    Check(reloaded.GameSpeed == options.GameSpeed && reloaded.Credits == options.Credits &&
          std::memcmp(reloaded.AISlotColor, options.AISlotColor, sizeof(options.AISlotColor)) == 0);
    return 0;
}
