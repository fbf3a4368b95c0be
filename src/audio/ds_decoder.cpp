/*
 * Turns channel sample data into PCM through a converter chosen per format: a plain copy, or a
 * state machine that gathers an IMA ADPCM block, decodes it whole and hands the result out piece
 * by piece. DS_Reset_Decoder_For has to run before the first conversion, since it picks the
 * converter and sizes both buffers. Progress is kept in DSDecoder, so block conversion can stop at
 * any byte for lack of source or room and go on in the next call. A failed allocation shows up
 * later, as false from DS_Decode_Blocks.
 */
#include "audio/ds_decoder.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "audio/audio_buffer.h"
#include "audio/audio_channel.h"
#include "audio/audio_device.h"
#include "audio/audio_format.h"

namespace {

// Last index of the 89-entry IMA step table. Both the header check and the clamp after each code
// hold the step index to it.
constexpr int32_t MAX_STEP_INDEX = 88;
// Bytes of a channel's header and of one group of codes.
constexpr int32_t IMA_HEADER = 4;
constexpr int32_t IMA_GROUP = 4;

// Grows a buffer to the needed size; a failed allocation leaves it empty.
void Grow(std::unique_ptr<uint8_t[]>& buffer, int32_t& capacity, int32_t needed)
{
    if (capacity >= needed) {
        return;
    }
    // The old contents are not carried over, so this may run only when no block is in progress, as
    // in a reset.
    buffer.reset(new (std::nothrow) uint8_t[size_t(needed)]);
    capacity = buffer != nullptr ? needed : 0;
}

void Put_Sample(uint8_t* out, int16_t sample)
{
    // Written byte by byte, low byte first, so neither the alignment of out nor the host's byte
    // order matters. A sample of -2 is stored as FE FF.
    out[0] = uint8_t(uint16_t(sample));
    out[1] = uint8_t(uint16_t(sample) >> 8);
}

// Eight samples of one channel from a group of four bytes, low nibble
// first, every stride-th sample of out.
void Decode_Group(const uint8_t* group, int32_t* predictor, int32_t* step_index, uint8_t* out, int32_t stride)
{
    for (int32_t i = 0; i < IMA_GROUP; ++i) {
        Put_Sample(out, IMA_Decode_Nibble(group[i] & 0x0F, predictor, step_index));
        out += stride;
        Put_Sample(out, IMA_Decode_Nibble(group[i] >> 4, predictor, step_index));
        out += stride;
    }
}

}  // namespace

int16_t IMA_Decode_Nibble(int32_t nibble, int32_t* predictor, int32_t* step_index)
{
    // *step_index must already be 0 to 88; the header check in IMA_Decode_Block and the clamp
    // below see to that.
    const int32_t step = IMA_Step_Table[*step_index];
    // The low three bits of the code add fractions of the step to a base of one eighth, and bit 3
    // is the sign. With a step of 16, code 5 gives 2 + 4 + 16 = 22 and code 13 gives -22.
    int32_t difference = step >> 3;
    if ((nibble & 1) != 0) {
        difference += step >> 2;
    }
    if ((nibble & 2) != 0) {
        difference += step >> 1;
    }
    if ((nibble & 4) != 0) {
        difference += step;
    }
    if ((nibble & 8) != 0) {
        difference = -difference;
    }
    *predictor = std::clamp(*predictor + difference, -32768, 32767);
    *step_index = std::clamp(*step_index + IMA_Index_Table[nibble & 0x0F], 0, MAX_STEP_INDEX);
    return int16_t(*predictor);
}

void DS_Reset_Decoder(DSDecoder* state)
{
    AudioChannel* channel = state->Channel;
    // Without a buffer the decoder keeps its old converter, state and pending bytes.
    if (channel == nullptr || channel->Buffer == nullptr) {
        return;
    }
    const AudioFormat* format =
        channel->Buffer->Format != nullptr ? channel->Buffer->Format : &channel->Device->RequestedFormat;
    DS_Reset_Decoder_For(state, format);
}

void DS_Reset_Decoder_For(DSDecoder* state, const AudioFormat* format)
{
    // Predictor and StepIndex are not cleared here, because the headers of each block set them
    // before any code is decoded.
    state->DecodedBytes = 0;
    state->DecodedLeft = 0;
    state->StillNeeded = 0;
    state->BlockLength = 0;
    state->BlockNeeded = 0;
    state->DecodedNeeded = 0;
    state->Pending = false;
    state->State = DS_DECODE_START;
    state->Next = DS_DECODE_START;
    state->Channels = format->Channels;
    switch (format->Compression) {
    case AUDIO_PCM:
        state->Converter = DS_Copy_PCM;
        break;
    case AUDIO_IMA_ADPCM:
        state->Converter = DS_Decode_Blocks;
        state->Block_Decoder = IMA_Decode_Block;
        state->BlockSize = format->BlockSize;
        state->BlockNeeded = std::max(format->BlockSize, 0);
        // A code byte becomes two 16-bit samples, so four times the block is enough. A mono block
        // of 512 bytes gives 2 + 127 * 16 = 2034 bytes, and the buffer gets 2176.
        state->DecodedNeeded = state->BlockNeeded * 4 + 128;
        break;
    case AUDIO_COMPRESSION_RESERVED:
        state->Converter = DS_Decode_Blocks;
        state->Block_Decoder = nullptr;
        break;
    default:
        break;
    }
    Grow(state->Block, state->BlockCapacity, state->BlockNeeded);
    Grow(state->Decoded, state->DecodedCapacity, state->DecodedNeeded);
}

void DS_Free_Decoder(DSDecoder* state)
{
    state->Block.reset();
    // A capacity of 0 makes DS_Decode_Blocks refuse to run and the next reset allocate afresh.
    state->BlockCapacity = 0;
    state->Decoded.reset();
    state->DecodedCapacity = 0;
}

bool DS_Copy_PCM(DSDecoder* /*state*/, uint8_t* out, int32_t room, int32_t* produced, const uint8_t* source,
                 int32_t source_bytes, int32_t* consumed)
{
    // A missing source, or a negative size or room, copies nothing and still counts as success.
    const int32_t n = source != nullptr ? std::max(std::min(room, source_bytes), 0) : 0;
    if (n > 0) {
        std::memcpy(out, source, size_t(n));
    }
    *produced = n;
    if (consumed != nullptr) {
        *consumed = n;
    }
    return true;
}

bool DS_Decode_Blocks(DSDecoder* state, uint8_t* out, int32_t room, int32_t* produced, const uint8_t* source,
                      int32_t source_bytes, int32_t* consumed)
{
    *produced = 0;
    if (consumed != nullptr) {
        *consumed = 0;
    }
    if (state->BlockCapacity == 0 || state->DecodedCapacity == 0 || state->Block == nullptr ||
        state->Decoded == nullptr) {
        return false;
    }
    if (source == nullptr || source_bytes < 0) {
        source = nullptr;
        source_bytes = 0;
    }
    // Runs until source or room gives out. When a block is drained just as room reaches 0, the
    // next one is still gathered and decoded if there is source, so consumed can run ahead of
    // produced.
    for (;;) {
        switch (state->State) {
        case DS_DECODE_START:
            if (source == nullptr) {
                return true;
            }
            state->BlockLength = state->StillNeeded = std::min(state->BlockSize, state->BlockCapacity);
            state->State = DS_DECODE_GATHER;
            state->Next = DS_DECODE_DECODE;
            break;
        case DS_DECODE_GATHER: {
            if (state->StillNeeded == 0 || source == nullptr) {
                // The data ended inside the block: it is as long as what came.
                state->BlockLength -= state->StillNeeded;
                state->StillNeeded = 0;
                state->State = state->Next;
                break;
            }
            const int32_t n = std::min(state->StillNeeded, source_bytes);
            // Out of source in mid-block: the state stays at gathering, and the next call goes on
            // at the same place.
            if (n == 0) {
                return true;
            }
            // The offset is what has arrived so far. For a 512-byte block fed 300 bytes and then
            // 400, the second copy starts at 512 - 212 = 300 and takes 212.
            std::memcpy(state->Block.get() + (state->BlockLength - state->StillNeeded), source, size_t(n));
            source += n;
            source_bytes -= n;
            state->StillNeeded -= n;
            if (consumed != nullptr) {
                *consumed += n;
            }
            state->Pending = true;
            break;
        }
        case DS_DECODE_DECODE:
            // On failure the state stays here, so the decoder cannot slip past a bad block without
            // a reset.
            if (state->Block_Decoder == nullptr || !state->Block_Decoder(state)) {
                return false;
            }
            state->DecodedLeft = state->DecodedBytes;
            state->State = DS_DECODE_DRAIN;
            state->Next = DS_DECODE_START;
            break;
        case DS_DECODE_DRAIN: {
            if (state->DecodedLeft == 0) {
                // Cleared only once the whole block is handed out; the driver reads it to tell
                // whether sound is still held back after the source ends.
                state->Pending = false;
                state->State = state->Next;
                break;
            }
            const int32_t n = std::min(state->DecodedLeft, room);
            if (n == 0) {
                return true;
            }
            std::memcpy(out, state->Decoded.get() + (state->DecodedBytes - state->DecodedLeft), size_t(n));
            out += n;
            room -= n;
            state->DecodedLeft -= n;
            *produced += n;
            break;
        }
        default:
            return false;
        }
    }
}

bool IMA_Decode_Block(DSDecoder* state)
{
    state->DecodedBytes = 0;
    const int32_t channels = state->Channels;
    const int32_t length = state->BlockLength - state->StillNeeded;
    // Only a call without a source can shorten a block, so a short length means the data ended
    // there.
    const bool cut_short = length < state->BlockSize;
    if (channels < 1 || channels > 2) {
        return false;
    }
    if (length < IMA_HEADER * channels) {
        // A last block that ended inside its headers holds no sample.
        return cut_short && state->BlockSize >= IMA_HEADER * channels;
    }
    const uint8_t* block = state->Block.get();
    uint8_t* out = state->Decoded.get();
    for (int32_t c = 0; c < channels; ++c) {
        const uint8_t* header = block + IMA_HEADER * c;
        // The index is used on the step table unchecked later, so a bad one has to be stopped
        // here.
        if (header[2] > MAX_STEP_INDEX || header[3] != 0) {
            return false;
        }
        state->Predictor[c] = int16_t(uint16_t(header[0] | header[1] << 8));
        state->StepIndex[c] = header[2];
        // The predictor in the header is itself the channel's first sample.
        Put_Sample(out + 2 * c, int16_t(state->Predictor[c]));
    }
    out += 2 * channels;
    state->DecodedBytes = 2 * channels;
    const uint8_t* codes = block + IMA_HEADER * channels;
    const int32_t rest = length - IMA_HEADER * channels;
    // A round is one group of each channel; only whole rounds inside what
    // was gathered are read.
    const int32_t round = IMA_GROUP * channels;
    const int32_t rounds = rest / round;
    // Each group gives eight 16-bit samples of its channel.
    if (state->DecodedBytes + rounds * 16 * channels > state->DecodedCapacity) {
        return false;
    }
    for (int32_t r = 0; r < rounds; ++r) {
        for (int32_t c = 0; c < channels; ++c) {
            // Channels alternate by group in the block but by sample in the output. In stereo,
            // channel 0 writes at bytes 0, 4, 8 and channel 1 at bytes 2, 6, 10.
            Decode_Group(codes, &state->Predictor[c], &state->StepIndex[c], out + 2 * c, 2 * channels);
            codes += IMA_GROUP;
        }
        out += 16 * channels;
        state->DecodedBytes += 16 * channels;
    }
    // A stereo block of 20 bytes has 12 after its headers: one round of 8 and 4 left over. The
    // leftover is ignored in a block cut short and is an error in a whole one.
    return cut_short || rest % round == 0;
}
