#pragma once
#include <cstdint>

// Decoders of the movie's compressed sound chunks. Both work in place: the
// packed bytes may lie in the tail of the output buffer, after the point
// the output has reached, as long as the buffer holds the whole output.

// Expands the 8-bit delta code into at most out_size unsigned 8-bit samples,
// starting from the sample value 128. Returns the packed bytes used.
int32_t VQA_Delta_Decode(const uint8_t* packed, int32_t packed_size, uint8_t* out, int32_t out_size);

// IMA ADPCM state of one channel: the predictor and the step index × 32.
struct VQAADPCMChannel {
    int32_t Predictor = 0;
    uint16_t StepIndex32 = 0;
};

struct VQAADPCMState {
    VQAADPCMChannel Channel[2];
};

// Expands IMA ADPCM nibbles into signed 16-bit little-endian samples.
// Mono: every byte gives two samples, low nibble first. Stereo: the first
// half of the bytes is the left channel, the second half the right, and the
// output interleaves them. Writes 4 bytes per packed byte (8 per byte pair in
// stereo) and returns the bytes written. The step index is kept within its
// table whatever the state held.
int32_t VQA_ADPCM_Decode(const uint8_t* packed, int32_t packed_size, bool stereo, VQAADPCMState& state,
                         uint8_t* out);
