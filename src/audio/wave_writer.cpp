/*
 * Builds WAV files in memory. Wave_Format_Chunk makes the "fmt " chunk, and Build_Wave_Image puts
 * the chunks behind a RIFF header and fills in the total length at the end.
 */
#include "audio/wave_writer.h"

#include "audio/wave_header.h"
#include "foundation/byte_order.h"

namespace {

// Writes exactly four bytes: a shorter id is filled up with spaces, a longer one is cut.
void Append_Id(std::vector<uint8_t>& out, const std::string& id)
{
    for (size_t i = 0; i < 4; ++i) {
        out.push_back(i < id.size() ? uint8_t(id[i]) : uint8_t(' '));
    }
}

}  // namespace

WaveChunk Wave_Format_Chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t block_align)
{
    const bool ima = tag == WAVE_TAG_IMA_ADPCM;
    // IMA ADPCM stores two samples a byte after a 4-byte header per channel.
    const uint32_t samples_per_block =
        ima && channels != 0 ? (uint32_t(block_align) - 4u * channels) * 8u / (4u * channels) + 1u : 0u;
    // Mono blocks of 512 bytes hold 508 * 8 / 4 + 1 = 1017 samples, the extra one coming from the
    // block header. At 22050 Hz that averages 11100 bytes a second. The 64-bit product keeps rate
    // * block_align from overflowing.
    const uint32_t average = ima ? (samples_per_block != 0 ? uint32_t(uint64_t(rate) * block_align / samples_per_block) : 0)
                                 : rate * block_align;
    WaveChunk chunk{"fmt ", {}};
    std::vector<uint8_t>& out = chunk.Bytes;
    Append_LE16(out, tag);
    Append_LE16(out, channels);
    Append_LE32(out, rate);
    Append_LE32(out, average);
    Append_LE16(out, block_align);
    Append_LE16(out, bits);
    if (ima) {
        // The number of extra bytes that follow, here the 16-bit samples per block.
        Append_LE16(out, 2);
        Append_LE16(out, uint16_t(samples_per_block));
    }
    return chunk;
}

std::vector<uint8_t> Build_Wave_Image(const std::vector<WaveChunk>& chunks)
{
    std::vector<uint8_t> out;
    Append_Id(out, "RIFF");
    // Holds the place of the length, which is known only after the chunks.
    Append_LE32(out, 0);
    Append_Id(out, "WAVE");
    for (const WaveChunk& chunk : chunks) {
        Append_Id(out, chunk.Id);
        Append_LE32(out, uint32_t(chunk.Bytes.size()));
        out.insert(out.end(), chunk.Bytes.begin(), chunk.Bytes.end());
        // The padding byte is left out of the chunk's own length but counts in the RIFF length.
        if (chunk.Bytes.size() % 2 != 0) {
            out.push_back(0);
        }
    }
    // The RIFF length leaves out the "RIFF" id and the length field itself, 8 bytes.
    Write_LE32(out.data() + 4, uint32_t(out.size() - 8));
    return out;
}

std::vector<uint8_t> Build_Wave_Image(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                      uint16_t block_align, const std::vector<uint8_t>& data)
{
    return Build_Wave_Image({Wave_Format_Chunk(tag, channels, rate, bits, block_align), WaveChunk{"data", data}});
}
