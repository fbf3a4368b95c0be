/*
 * Compresses 16-bit PCM into IMA ADPCM blocks, each starting again from an exact sample.
 * Encode_IMA_ADPCM writes a block's headers, then packs two codes to a byte. Each Encode_Sample
 * call moves its channel's predictor and step index on, so a channel's samples must be coded in
 * playing order.
 */
#include "audio/ima_adpcm_encoder.h"

#include <algorithm>

#include "audio/ds_decoder.h"

namespace {

// The code whose decoding comes nearest the sample; the decoder's own step
// then moves predictor and index, so encoder and decoder stay together.
int32_t Encode_Sample(int32_t sample, int32_t* predictor, int32_t* step_index)
{
    int32_t step = IMA_Step_Table[*step_index];
    int32_t difference = sample - *predictor;
    int32_t nibble = 0;
    if (difference < 0) {
        nibble = 8;
        difference = -difference;
    }
    // Takes off step, step / 2 and step / 4 where they fit. With step 7 and difference 10: 7 fits
    // (3 left), 3 fits (0 left), 1 does not, so the code is 4 + 2 = 6.
    for (int32_t bit = 4; bit != 0; bit >>= 1) {
        if (difference >= step) {
            nibble |= bit;
            difference -= step;
        }
        step >>= 1;
    }
    IMA_Decode_Nibble(nibble, predictor, step_index);
    return nibble;
}

}  // namespace

int32_t IMA_Samples_Per_Block(int32_t block_size, int32_t channels)
{
    return (block_size - 4 * channels) * 2 / channels + 1;
}

bool Encode_IMA_ADPCM(const int16_t* samples, int32_t frames, int32_t channels, int32_t block_size,
                      std::vector<uint8_t>& out)
{
    out.clear();
    // Whole groups make the samples after the header a multiple of 8, so the rounds end exactly
    // with the block: 36 bytes mono hold 65 samples, 1 in the header and 64 in eight rounds.
    if (channels < 1 || channels > 2 || frames < 0 || block_size < 4 * channels ||
        (block_size - 4 * channels) % (4 * channels) != 0) {
        return false;
    }
    const int32_t per_block = IMA_Samples_Per_Block(block_size, channels);
    const auto sample_at = [&](int32_t frame, int32_t channel) -> int32_t {
        return frames == 0 ? 0 : samples[std::min(frame, frames - 1) * channels + channel];
    };
    // The step index carries over from block to block; the predictor is set anew at each header.
    int32_t predictor[2] = {};
    int32_t step_index[2] = {};
    for (int32_t first = 0; first < frames; first += per_block) {
        for (int32_t c = 0; c < channels; ++c) {
            predictor[c] = sample_at(first, c);
            const auto value = uint16_t(int16_t(predictor[c]));
            out.push_back(uint8_t(value));
            out.push_back(uint8_t(value >> 8));
            out.push_back(uint8_t(step_index[c]));
            out.push_back(0);
        }
        // After the header's sample, rounds of eight samples per channel.
        for (int32_t frame = first + 1; frame < first + per_block; frame += 8) {
            for (int32_t c = 0; c < channels; ++c) {
                for (int32_t i = 0; i < 8; i += 2) {
                    const int32_t low = Encode_Sample(sample_at(frame + i, c), &predictor[c], &step_index[c]);
                    const int32_t high = Encode_Sample(sample_at(frame + i + 1, c), &predictor[c], &step_index[c]);
                    out.push_back(uint8_t(low | high << 4));
                }
            }
        }
    }
    return true;
}
