#pragma once
#include <cstdint>
#include <memory>

#include "foundation/ima_adpcm_tables.h"

struct AudioChannel;
struct AudioFormat;
struct DSDecoder;

// Turns a channel's sample data into the PCM its output buffer plays:
// produced receives the bytes written to out (at most room); with a source,
// consumed receives the bytes taken from it. False on a decoding error.
using DSConverter = bool (*)(DSDecoder* state, uint8_t* out, int32_t room, int32_t* produced, const uint8_t* source,
                             int32_t source_bytes, int32_t* consumed);
using DSBlockDecoder = bool (*)(DSDecoder* state);

// Steps of the block converter.
enum : int32_t {
    DS_DECODE_GATHER = 0,
    DS_DECODE_DRAIN = 1,
    DS_DECODE_DECODE = 2,
    DS_DECODE_START = 3,
};

// One channel's converter. IMA ADPCM blocks are gathered from however many
// pieces of source they span, decoded whole into 16-bit PCM, and handed out
// over however many destinations take them. The buffers only grow, so that
// a pass allocates nothing once the largest format has been seen.
struct DSDecoder {
    AudioChannel* Channel = nullptr;
    DSConverter Converter = nullptr;
    int32_t State = DS_DECODE_START;
    int32_t Next = DS_DECODE_START;
    std::unique_ptr<uint8_t[]> Block;
    // Of the block being gathered: its length and the bytes it still needs.
    int32_t BlockLength = 0;
    int32_t StillNeeded = 0;
    int32_t BlockCapacity = 0;
    int32_t BlockNeeded = 0;
    std::unique_ptr<uint8_t[]> Decoded;
    int32_t DecodedBytes = 0;
    int32_t DecodedLeft = 0;
    int32_t DecodedCapacity = 0;
    int32_t DecodedNeeded = 0;
    int32_t Channels = 0;
    // Gathered or decoded bytes not yet handed out.
    bool Pending = false;
    int32_t BlockSize = 0;
    DSBlockDecoder Block_Decoder = nullptr;
    int32_t Predictor[2] = {};
    int32_t StepIndex[2] = {};
};

// For the format of the channel's buffer (or its device's requested format
// when the buffer has none); nothing when the channel has no buffer.
void DS_Reset_Decoder(DSDecoder* state);
// For a format: compression 0 copies, 1 decodes IMA ADPCM blocks of the
// format's block size, 2 gets the block converter without a block decoder
// (it fails), others leave the converter as it was.
void DS_Reset_Decoder_For(DSDecoder* state, const AudioFormat* format);
void DS_Free_Decoder(DSDecoder* state);
bool DS_Copy_PCM(DSDecoder* state, uint8_t* out, int32_t room, int32_t* produced, const uint8_t* source,
                 int32_t source_bytes, int32_t* consumed);
// Without a source a block still being gathered ends where its data did.
bool DS_Decode_Blocks(DSDecoder* state, uint8_t* out, int32_t room, int32_t* produced, const uint8_t* source,
                      int32_t source_bytes, int32_t* consumed);
// Decodes the gathered block into the decode buffer. A whole block must be
// whole groups of four bytes per channel after its 4-byte channel headers;
// a last block cut short by the end of the data decodes its whole groups
// and is no error.
bool IMA_Decode_Block(DSDecoder* state);
// One 4-bit code of a channel: its new predictor, which is the sample.
int16_t IMA_Decode_Nibble(int32_t nibble, int32_t* predictor, int32_t* step_index);
