#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "audio/audio_format.h"
#include "audio/ds_decoder.h"
#include "audio/ima_adpcm_encoder.h"

namespace {

AudioFormat Ima(int32_t channels, int32_t block_size)
{
    return AudioFormat{AUDIO_FORMAT_KIND, AUDIO_IMA_ADPCM, 22050, channels, 2, 0, block_size, 0};
}

std::vector<int16_t> Samples_Of(const std::vector<uint8_t>& bytes)
{
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8));
    }
    return samples;
}

// Decodes the data handed over whole, then once more with no source (the
// end of the data); the bytes produced, or none after an error.
std::vector<uint8_t> Decode_Whole(const AudioFormat& format, const std::vector<uint8_t>& data, bool* ok = nullptr)
{
    DSDecoder decoder;
    DS_Reset_Decoder_For(&decoder, &format);
    std::vector<uint8_t> out(data.size() * 8 + 256);
    int32_t produced = 0;
    int32_t consumed = 0;
    bool good = decoder.Converter(&decoder, out.data(), int32_t(out.size()), &produced, data.data(),
                                  int32_t(data.size()), &consumed);
    int32_t total = produced;
    if (good) {
        good = decoder.Converter(&decoder, out.data() + total, int32_t(out.size()) - total, &produced, nullptr, 0,
                                 nullptr);
        total += produced;
    }
    if (ok != nullptr) {
        *ok = good;
    }
    out.resize(size_t(total));
    return out;
}

TEST(ImaDecoder, HandWorkedBlock)
{
    // Predictor 16 at step index 0, then codes 1, 7, 8, 0, 0, 0, 0, 0: the
    // step 7 gives +1 and +11 (index 0, then 8), step 16 gives -2, and the
    // falling steps 14, 13, 12, 11, 10 give +1 each.
    const std::vector<uint8_t> block = {0x10, 0x00, 0x00, 0x00, 0x71, 0x08, 0x00, 0x00};
    bool ok = false;
    EXPECT_EQ(Samples_Of(Decode_Whole(Ima(1, 8), block, &ok)),
              (std::vector<int16_t>{16, 17, 28, 26, 27, 28, 29, 30, 31}));
    EXPECT_TRUE(ok);
    // A predictor driven past the top clamps there.
    int32_t predictor = 32760;
    int32_t index = 88;
    EXPECT_EQ(IMA_Decode_Nibble(7, &predictor, &index), 32767);
    EXPECT_EQ(index, 88);
}

TEST(ImaDecoder, BlockSizesAndBadHeaders)
{
    std::vector<uint8_t> mono(512, 0x11);
    mono[2] = 10;
    mono[3] = 0;
    std::vector<uint8_t> stereo(1024, 0x93);
    for (int c = 0; c < 2; ++c) {
        stereo[4 * c + 2] = 20;
        stereo[4 * c + 3] = 0;
    }
    EXPECT_EQ(Decode_Whole(Ima(1, 512), mono).size(), 1017u * 2);
    EXPECT_EQ(Decode_Whole(Ima(2, 1024), stereo).size(), 1017u * 4);

    struct Case {
        const char* name;
        size_t at;
        uint8_t value;
    };
    for (const Case c : {Case{"step index 89", 2, 89}, Case{"fourth header byte", 3, 1}}) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = mono;
        bad[c.at] = c.value;
        bool ok = true;
        EXPECT_TRUE(Decode_Whole(Ima(1, 512), bad, &ok).empty());
        EXPECT_FALSE(ok);
    }
}

TEST(ImaDecoder, AnyPiecesDecodeAsTheWhole)
{
    std::vector<int16_t> wave(1017 * 2 * 5);
    for (size_t i = 0; i < wave.size(); ++i) {
        wave[i] = int16_t(int32_t(i * 311 % 20000) - 10000);
    }
    std::mt19937 random(7);
    for (const int32_t channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const int32_t block_size = 512 * channels;
        std::vector<uint8_t> data;
        ASSERT_TRUE(Encode_IMA_ADPCM(wave.data(), int32_t(wave.size()) / channels, channels, block_size, data));
        const std::vector<uint8_t> whole = Decode_Whole(Ima(channels, block_size), data);
        ASSERT_FALSE(whole.empty());

        DSDecoder decoder;
        const AudioFormat format = Ima(channels, block_size);
        DS_Reset_Decoder_For(&decoder, &format);
        std::vector<uint8_t> pieces;
        size_t at = 0;
        while (at < data.size() || decoder.Pending) {
            const int32_t source = std::min<int32_t>(int32_t(random() % 700 + 1), int32_t(data.size() - at));
            std::vector<uint8_t> out(random() % 900 + 1);
            int32_t produced = 0;
            int32_t consumed = 0;
            const bool ok = source > 0 ? decoder.Converter(&decoder, out.data(), int32_t(out.size()), &produced,
                                                           data.data() + at, source, &consumed)
                                       : decoder.Converter(&decoder, out.data(), int32_t(out.size()), &produced,
                                                           nullptr, 0, nullptr);
            ASSERT_TRUE(ok);
            at += size_t(consumed);
            pieces.insert(pieces.end(), out.begin(), out.begin() + produced);
        }
        EXPECT_EQ(pieces, whole);
    }
}

// A block that is not whole groups decodes its whole groups and fails; the
// bytes after the last whole group are not read.
TEST(ImaDecoder, IncompleteLastGroupIsNotRead)
{
    // 4 header bytes, one group and two bytes more: the buffer holds exactly
    // the block, so a read of the incomplete group would pass its end.
    const std::vector<uint8_t> block = {0x10, 0x00, 0x00, 0x00, 0x71, 0x08, 0x00, 0x00, 0x77, 0x77};
    DSDecoder decoder;
    const AudioFormat format = Ima(1, int32_t(block.size()));
    DS_Reset_Decoder_For(&decoder, &format);
    std::copy(block.begin(), block.end(), decoder.Block.get());
    decoder.BlockLength = int32_t(block.size());
    decoder.StillNeeded = 0;
    EXPECT_FALSE(IMA_Decode_Block(&decoder));
    EXPECT_EQ(decoder.DecodedBytes, 18);
}

// Data that end inside a block: the part gathered decodes whole groups and
// is no error.
TEST(ImaDecoder, ShortLastBlockDecodesWhatCame)
{
    std::vector<uint8_t> data(512 + 300, 0x22);
    data[2] = data[512 + 2] = 0;
    data[3] = data[512 + 3] = 0;
    bool ok = false;
    EXPECT_EQ(Decode_Whole(Ima(1, 512), data, &ok).size(), 1017u * 2 + 2 + (296 / 4) * 16);
    EXPECT_TRUE(ok);
    data.resize(512 + 2);
    EXPECT_EQ(Decode_Whole(Ima(1, 512), data, &ok).size(), 1017u * 2) << "a cut header gives nothing";
    EXPECT_TRUE(ok);
}

TEST(PcmConverter, CopiesWhatFits)
{
    DSDecoder decoder;
    const AudioFormat format{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 1, 1, 22050, 0, 0};
    DS_Reset_Decoder_For(&decoder, &format);
    ASSERT_EQ(decoder.Converter, DS_Copy_PCM);
    const uint8_t source[5] = {1, 2, 3, 4, 5};
    uint8_t out[3] = {};
    int32_t produced = 0;
    int32_t consumed = 0;
    EXPECT_TRUE(decoder.Converter(&decoder, out, 3, &produced, source, 5, &consumed));
    EXPECT_EQ(produced, 3);
    EXPECT_EQ(consumed, 3);
    EXPECT_EQ(out[2], 3);
}

}  // namespace
