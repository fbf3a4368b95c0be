#pragma once
#include <cstdint>
#include <vector>

// IMA ADPCM in the WAVE tag 0x0011 block layout, for tests, tools and fuzz
// seeds: each block starts with a 4-byte header per channel (the first
// sample, the step index, a zero byte), then groups of four bytes (eight
// samples, low nibble first) of each channel in turn.

// Samples one block of that size holds per channel.
int32_t IMA_Samples_Per_Block(int32_t block_size, int32_t channels);
// Encodes interleaved 16-bit samples (frames × channels) into whole blocks,
// the last one padded with its last sample. False (out empty) for a channel
// count other than 1 or 2, or a block size that is not the headers plus
// whole groups.
bool Encode_IMA_ADPCM(const int16_t* samples, int32_t frames, int32_t channels, int32_t block_size,
                      std::vector<uint8_t>& out);
