// The block converter on any block size, channel count, bytes and split
// points: it must end, never read or write outside its buffers (the
// sanitizers watch), never hand out more than the room given nor take more
// than the source offered, and decode to the same bytes however the source
// and the room are cut.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/audio_format.h"
#include "audio/ds_decoder.h"
#include "fuzz_reader.h"

namespace {

// Decodes the data in pieces of the given sizes (0: the whole), then once
// with no source; false at a decoding error.
bool Decode(const AudioFormat& format, const std::vector<uint8_t>& data, FuzzReader* cuts, std::vector<uint8_t>& out)
{
    DSDecoder decoder;
    DS_Reset_Decoder_For(&decoder, &format);
    size_t at = 0;
    std::vector<uint8_t> room;
    for (int steps = 0; steps < 100000; ++steps) {
        const bool last = at == data.size();
        if (last && !decoder.Pending && steps > 0) {
            break;
        }
        int32_t source = int32_t(data.size() - at);
        int32_t space = 1 << 16;
        if (cuts != nullptr) {
            source = std::min<int32_t>(source, cuts->Take<uint8_t>() * 8 + 1);
            space = cuts->Take<uint8_t>() * 16 + 1;
        }
        room.assign(size_t(space), 0);
        int32_t produced = -1;
        int32_t consumed = -1;
        const bool ok = last ? decoder.Converter(&decoder, room.data(), space, &produced, nullptr, 0, nullptr)
                             : decoder.Converter(&decoder, room.data(), space, &produced, data.data() + at, source,
                                                 &consumed);
        if (!ok) {
            return false;
        }
        if (produced < 0 || produced > space || (!last && (consumed < 0 || consumed > source))) {
            std::abort();
        }
        if (!last) {
            at += size_t(consumed);
        }
        out.insert(out.end(), room.begin(), room.begin() + produced);
        if (last && produced == 0) {
            break;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzReader reader{data, size};
    const int32_t channels = reader.Flag() ? 2 : 1;
    const int32_t block_size = reader.Take<uint16_t>() % 4200;
    const std::size_t length = std::min<std::size_t>(reader.Take<uint16_t>(), reader.Size);
    const std::vector<uint8_t> bytes(reader.Data, reader.Data + length);
    reader.Data += length;
    reader.Size -= length;
    const AudioFormat format{AUDIO_FORMAT_KIND, AUDIO_IMA_ADPCM, 22050, channels, 2, 0, block_size, 0};
    std::vector<uint8_t> whole;
    std::vector<uint8_t> pieces;
    const bool whole_ok = Decode(format, bytes, nullptr, whole);
    const bool pieces_ok = Decode(format, bytes, &reader, pieces);
    if (whole_ok && pieces_ok && whole != pieces) {
        std::abort();
    }
    return 0;
}
