#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RIFF WAVE files for tests, tools and fuzz seeds.

struct WaveChunk {
    // Four characters.
    std::string Id;
    std::vector<uint8_t> Bytes;
};

// A "fmt " chunk: 16 bytes for PCM, 20 (with the samples per block) for IMA
// ADPCM.
WaveChunk Wave_Format_Chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t block_align);
// "RIFF", the length, "WAVE" and the chunks in order, each odd one padded.
std::vector<uint8_t> Build_Wave_Image(const std::vector<WaveChunk>& chunks);
// A plain file: its format, then its data.
std::vector<uint8_t> Build_Wave_Image(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                      uint16_t block_align, const std::vector<uint8_t>& data);
