/*
 * Expands two unrelated sound codings into plain PCM. The delta decoder holds its running sample
 * only for the length of one call, so each chunk stands alone. The ADPCM decoder keeps predictor
 * and step index in the caller's state, so the chunks of a stream must be decoded in order with
 * the same state. Its per-nibble work goes through Next_Sample, which reads tables built at
 * compile time.
 */
#include "graphics/movie/vqa/vqa_audio.h"

#include <array>
#include <cstddef>

#include "foundation/byte_order.h"
#include "foundation/ima_adpcm_tables.h"

namespace {

constexpr int8_t NIBBLE_STEPS[16] = {-9, -8, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 8};
constexpr int8_t PAIR_STEPS[4] = {-2, -1, 0, 1};

uint8_t Clamp_Sample(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

constexpr int32_t STEP_COUNT = 89;


// Per (step index, nibble): the signed difference, and the next step index
// × 32, so that a sample costs two lookups.
struct ADPCMTables {
    std::array<int32_t, STEP_COUNT * 16> Difference{};
    std::array<uint16_t, STEP_COUNT * 16> NextIndex32{};
};

constexpr ADPCMTables Make_Tables()
{
    ADPCMTables t;
    for (int32_t index = 0; index < STEP_COUNT; ++index) {
        const int32_t step = IMA_Step_Table[index];
        for (int32_t nibble = 0; nibble < 16; ++nibble) {
            // The eighth of a step is added even for nibble 0, and bit 3 only flips the sign. With
            // step 7 at index 0, nibble 7 gives 0 + 7 + 3 + 1 = 11 and nibble 15 gives -11; both
            // move to index 8, stored as 256.
            int32_t diff = step >> 3;
            if ((nibble & 4) != 0) {
                diff += step;
            }
            if ((nibble & 2) != 0) {
                diff += step >> 1;
            }
            if ((nibble & 1) != 0) {
                diff += step >> 2;
            }
            int32_t next = index + IMA_Index_Table[nibble & 7];
            next = next < 0 ? 0 : next > STEP_COUNT - 1 ? STEP_COUNT - 1 : next;
            t.Difference[static_cast<size_t>(index * 16 + nibble)] = (nibble & 8) != 0 ? -diff : diff;
            t.NextIndex32[static_cast<size_t>(index * 16 + nibble)] = static_cast<uint16_t>(next * 32);
        }
    }
    return t;
}

constexpr ADPCMTables TABLES = Make_Tables();

int16_t Next_Sample(VQAADPCMChannel& channel, uint32_t nibble)
{
    uint32_t index = channel.StepIndex32 / 32u;
    // The caller's state may hold an index past the table, so it is limited before either lookup;
    // later indices come from NextIndex32 and are already in range.
    if (index >= STEP_COUNT) {
        index = STEP_COUNT - 1;
    }
    const size_t at = index * 16 + nibble;
    int32_t predictor = channel.Predictor + TABLES.Difference[at];
    // Saturates instead of wrapping, and the limited value is what the next difference builds on.
    predictor = predictor < -32768 ? -32768 : predictor > 32767 ? 32767 : predictor;
    channel.Predictor = predictor;
    channel.StepIndex32 = TABLES.NextIndex32[at];
    return static_cast<int16_t>(predictor);
}

}  // namespace

int32_t VQA_Delta_Decode(const uint8_t* packed, int32_t packed_size, uint8_t* out, int32_t out_size)
{
    int32_t in = 0;
    int32_t at = 0;
    int32_t sample = 128;
    // Up to count + 1 bytes of steps of bits bits each, lowest first, looked
    // up in table.
    auto steps = [&](int32_t count, int32_t bits, const int8_t* table) {
        const uint32_t mask = (1u << bits) - 1;
        for (int32_t i = 0; i <= count && in < packed_size; ++i) {
            const uint8_t code = packed[in++];
            // A byte yields two samples at 4 bits or four at 2 bits; codes left over once the
            // output is full are dropped.
            for (int32_t shift = 0; shift < 8 && at < out_size; shift += bits) {
                sample = Clamp_Sample(sample + table[(code >> shift) & mask]);
                out[at++] = static_cast<uint8_t>(sample);
            }
        }
    };
    while (at < out_size && in < packed_size) {
        const uint8_t command = packed[in++];
        const int32_t count = command & 0x3F;
        switch (command >> 6) {
        case 2:
            // Bit 5 picks a single step held in the command itself: 0xBF is -1, turning sample 0
            // into 255. Otherwise count + 1 raw samples follow, and the last becomes the base for
            // later steps.
            if ((count & 0x20) != 0) {
                // A signed 5-bit step, wrapping at 8 bits.
                const int32_t delta = (count & 0x10) != 0 ? (count & 0x1F) - 32 : count & 0x1F;
                sample = (sample + delta) & 0xFF;
                out[at++] = static_cast<uint8_t>(sample);
            } else {
                for (int32_t i = 0; i <= count && in < packed_size && at < out_size; ++i) {
                    sample = packed[in++];
                    out[at++] = static_cast<uint8_t>(sample);
                }
            }
            break;
        case 1:
            steps(count, 4, NIBBLE_STEPS);
            break;
        case 0:
            steps(count, 2, PAIR_STEPS);
            break;
        default:
            // Repeats the current sample without taking packed bytes: 0xC0 writes one, 0xFF writes
            // 64.
            for (int32_t i = 0; i <= count && at < out_size; ++i) {
                out[at++] = static_cast<uint8_t>(sample);
            }
            break;
        }
    }
    return in;
}

int32_t VQA_ADPCM_Decode(const uint8_t* packed, int32_t packed_size, bool stereo, VQAADPCMState& state,
                         uint8_t* out)
{
    if (packed_size <= 0) {
        return 0;
    }
    if (!stereo) {
        for (int32_t i = 0; i < packed_size; ++i) {
            const uint8_t code = packed[i];
            Write_LE16(out + 4 * i, static_cast<uint16_t>(Next_Sample(state.Channel[0], code & 0x0F)));
            Write_LE16(out + 4 * i + 2, static_cast<uint16_t>(Next_Sample(state.Channel[0], code >> 4)));
        }
        return packed_size * 4;
    }
    // An odd last byte is ignored: 7 bytes give half = 3, the right channel starts at byte 3, and
    // 24 bytes are written.
    const int32_t half = packed_size / 2;
    for (int32_t i = 0; i < half; ++i) {
        // Both bytes are fetched before the eight output bytes are written, since the output may
        // overlap the packed data.
        const uint8_t left = packed[i];
        const uint8_t right = packed[half + i];
        uint8_t* to = out + 8 * i;
        Write_LE16(to, static_cast<uint16_t>(Next_Sample(state.Channel[0], left & 0x0F)));
        Write_LE16(to + 2, static_cast<uint16_t>(Next_Sample(state.Channel[1], right & 0x0F)));
        Write_LE16(to + 4, static_cast<uint16_t>(Next_Sample(state.Channel[0], left >> 4)));
        Write_LE16(to + 6, static_cast<uint16_t>(Next_Sample(state.Channel[1], right >> 4)));
    }
    return half * 8;
}
