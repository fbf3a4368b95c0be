// The end-game record from any bytes: fewer than 68 fail and change nothing;
// otherwise the first 68 load and save back with the values normalised to 0
// and 1 and the padding zeroed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_check.h"
#include "platform/com/memory_stream.h"
#include "scenario/end_game.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    EndGameRecord record;
    MemoryStream* in = MemoryStream::Create(std::vector<uint8_t>(data, data + size));
    const HRESULT result = record.Load(in);
    in->Release();
    if (size < EndGameRecord::SAVED_SIZE) {
        Check(FAILED(result));
        Check(record.Money == 0 && record.Difficulty == 1 && record.Stage == 0);
        return 0;
    }
    Check(result == S_OK);

    MemoryStream* out = MemoryStream::Create();
    Check(record.Save(out) == S_OK);
    const std::vector<uint8_t>& bytes = out->Bytes();
    Check(bytes.size() == EndGameRecord::SAVED_SIZE);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i < 50) {
            Check(bytes[i] == (data[i] != 0 ? 1 : 0));
        } else if (i < 52 || i >= 66) {
            Check(bytes[i] == 0);
        } else {
            Check(bytes[i] == data[i]);
        }
    }
    out->Release();
    return 0;
}
