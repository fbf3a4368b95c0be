#include <gtest/gtest.h>

#include <vector>

#include "foundation/byte_order.h"
#include "graphics/movie/vqa/vqa_audio.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Delta(const Bytes& packed, int32_t samples, int32_t* used = nullptr)
{
    Bytes out(static_cast<size_t>(samples) + 4, 0xEE);  // sentinels after the samples
    const int32_t n = VQA_Delta_Decode(packed.data(), static_cast<int32_t>(packed.size()), out.data(), samples);
    if (used != nullptr) {
        *used = n;
    }
    EXPECT_EQ(Bytes(out.end() - 4, out.end()), Bytes(4, 0xEE)) << "wrote past the samples";
    out.resize(static_cast<size_t>(samples));
    return out;
}

std::vector<int16_t> Samples(const Bytes& bytes)
{
    std::vector<int16_t> out;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<int16_t>(Read_LE16(&bytes[i])));
    }
    return out;
}

std::vector<int16_t> ADPCM(const Bytes& packed, bool stereo, VQAADPCMState& state)
{
    Bytes out(packed.size() * 4);
    const int32_t n = VQA_ADPCM_Decode(packed.data(), static_cast<int32_t>(packed.size()), stereo, state, out.data());
    out.resize(static_cast<size_t>(n));
    return Samples(out);
}

}  // namespace

TEST(VQADelta, CommandsFromTheCurrentSample)
{
    const struct {
        const char* Name;
        Bytes Packed;
        Bytes Samples;
    } cases[] = {
        {"0xC3 repeats the current sample 4 times", {0xC3}, {128, 128, 128, 128}},
        {"0xB0 adds -16, 0xA0 adds 0, 0xBF adds -1", {0xB0, 0xA0, 0xBF}, {112, 112, 111}},
        {"five-bit steps wrap at 8 bits", {0x81, 2, 250, 0x80, 2, 0xB0, 0x80, 250, 0xAF}, {2, 250, 2, 242, 250, 9}},
        {"a copy sets the current sample", {0x81, 10, 20, 0xC1}, {10, 20, 20, 20}},
        {"nibbles, low first", {0x40, 0xF0, 0x40, 0x3A}, {119, 127, 129, 124}},
        {"pairs from bit 0", {0x00, 0xE4}, {126, 125, 125, 126}},
        {"nibble steps clamp at 0", {0x80, 3, 0x40, 0x00}, {3, 0, 0}},
        {"nibble steps clamp at 255", {0x80, 250, 0x40, 0xFF}, {250, 255, 255}},
        {"pair steps clamp too", {0x80, 1, 0x00, 0x00}, {1, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Delta(c.Packed, static_cast<int32_t>(c.Samples.size())), c.Samples) << c.Name;
    }
}

TEST(VQADelta, StopsAtEitherEnd)
{
    int32_t used = 0;
    // Sixty-four samples asked of a run, but room for two.
    EXPECT_EQ(Delta({0xFF, 0x81, 1, 2}, 2, &used), (Bytes{128, 128}));
    EXPECT_EQ(used, 1);
    // A copy that runs off the packed bytes.
    Bytes out = Delta({0x83, 7}, 1, &used);
    EXPECT_EQ(out, Bytes{7});
    EXPECT_EQ(used, 2);
    EXPECT_EQ(Delta({}, 3, &used), (Bytes{0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(used, 0);
}

TEST(VQADelta, DecodesInPlaceFromTheTail)
{
    // Packed bytes at the end of the output buffer, as the player reads them.
    const Bytes packed = {0x81, 10, 20, 0xC7, 0x40, 0x98};
    const Bytes expected = Delta(packed, 12);
    Bytes buffer(12);
    std::copy(packed.begin(), packed.end(), buffer.end() - static_cast<long>(packed.size()));
    VQA_Delta_Decode(buffer.data() + 6, 6, buffer.data(), 12);
    EXPECT_EQ(buffer, expected);
}

TEST(VQAADPCM, FollowsTheStepTable)
{
    // From predictor 0 and step index 0 (step 7):
    //   7: 7/8 + 7 + 7/2 + 7/4 = 0 + 7 + 3 + 1 = 11 -> 11, index 8 (step 16)
    //   7: 2 + 16 + 8 + 4 = 30 -> 41, index 16 (step 34)
    //   B: -(4 + 17 + 8) = -29 -> 12, index 15 (step 31)
    //   0: 31/8 = 3 -> 15, index 14
    VQAADPCMState state;
    EXPECT_EQ(ADPCM({0x77, 0x0B}, false, state), (std::vector<int16_t>{11, 41, 12, 15}));
    EXPECT_EQ(state.Channel[0].Predictor, 15);
    EXPECT_EQ(state.Channel[0].StepIndex32, 14 * 32);
}

TEST(VQAADPCM, ClampsPredictorAndIndex)
{
    VQAADPCMState state;
    state.Channel[0] = {32700, 88 * 32};
    // Step 32767: 4095 + 32767 + 16383 + 8191 = 61436 either way.
    EXPECT_EQ(ADPCM({0xF7}, false, state), (std::vector<int16_t>{32767, 32767 - 61436}));
    EXPECT_EQ(state.Channel[0].StepIndex32, 88 * 32);
    state.Channel[0] = {-32000, 88 * 32};
    EXPECT_EQ(ADPCM({0x0F}, false, state)[0], -32768);
    // An index beyond the table (from a file) counts as the last one.
    state.Channel[0] = {0, 0xFFFF};
    EXPECT_EQ(ADPCM({0x07}, false, state)[0], 32767);
    // Index adjustments never go below 0.
    state.Channel[0] = {0, 0};
    ADPCM({0x00}, false, state);
    EXPECT_EQ(state.Channel[0].StepIndex32, 0);
}

TEST(VQAADPCM, StereoHalvesInterleave)
{
    // Left 0x77 as above; right 0x0B from (0, 0): B gives -(0 + 3 + 1) = -4
    // and index 0, then 0 gives 0 more.
    VQAADPCMState state;
    EXPECT_EQ(ADPCM({0x77, 0x0B}, true, state), (std::vector<int16_t>{11, -4, 41, -4}));
    EXPECT_EQ(state.Channel[0].Predictor, 41);
    EXPECT_EQ(state.Channel[1].Predictor, -4);

    // In place, with the packed bytes in the tail of a buffer holding the
    // output and half the packed size more.
    Bytes packed(64);
    for (size_t i = 0; i < packed.size(); ++i) {
        packed[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    VQAADPCMState a;
    VQAADPCMState b;
    const std::vector<int16_t> expected = ADPCM(packed, true, a);
    Bytes buffer(packed.size() * 4 + packed.size() / 2);
    std::copy(packed.begin(), packed.end(), buffer.end() - static_cast<long>(packed.size()));
    VQA_ADPCM_Decode(buffer.data() + buffer.size() - packed.size(), 64, true, b, buffer.data());
    buffer.resize(packed.size() * 4);
    EXPECT_EQ(Samples(buffer), expected);
}
