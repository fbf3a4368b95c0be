/*
 * Feeds WAV images held in memory to the header reader and checks both what it accepts and what it
 * refuses, then checks the byte-rate arithmetic of a format by itself. Read puts the bytes behind
 * a RAM file and returns the result, format, data size and final file position together, so the
 * two table tests can judge a whole outcome per row. The builders of the wave writer supply the
 * well-formed images, and some refusal rows bend them by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_format.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "foundation/byte_order.h"
#include "io/file/ram_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Eight bytes make two whole 16-bit stereo frames and an even chunk without a pad byte, so the
// samples are the last eight bytes of an image that ends with them.
const Bytes Samples = {1, 2, 3, 4, 5, 6, 7, 8};

WaveChunk Pcm16_Stereo()
{
    return Wave_Format_Chunk(WAVE_TAG_PCM, 2, 22050, 16, 4);
}

// A chunk whose length field claims more than it holds.
Bytes Chunk_Header(const char* id, uint32_t length)
{
    Bytes bytes(id, id + 4);
    Append_LE32(bytes, length);
    return bytes;
}

struct Reading {
    bool ok;
    AudioFormat format;
    int32_t size;
    int32_t position;
};

// Takes a copy, which gives the RAM file writable bytes that outlive it and leaves the table row
// untouched.
Reading Read(Bytes bytes)
{
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    file.Open(FILE_READ);
    Reading reading{};
    // Starts at -1 so that the 0 expected after a refusal must have been written by the reader.
    reading.size = -1;
    reading.ok = AudioFormat_Read_Wave(&file, &reading.format, &reading.size);
    reading.position = file.Seek(0, FILE_SEEK_CURRENT);
    return reading;
}

TEST(WaveHeaderTest, ReadsPlayableFormats)
{
    struct Row {
        const char* name;
        Bytes file;
        AudioFormat format;
    };
    Bytes odd_list = Build_Wave_Image({WaveChunk{"LIST", {'a', 'b', 'c'}}, Pcm16_Stereo(), WaveChunk{"data", Samples}});
    // An odd "fmt " chunk (17 bytes) is padded like any other.
    WaveChunk odd_format = Wave_Format_Chunk(WAVE_TAG_PCM, 1, 8000, 8, 1);
    odd_format.Bytes.push_back(0);
    // Bytes per second are rate × channels × sample bytes, 22050 × 2 × 2 = 88200, and a quarter of
    // that for IMA, which packs 16 bits into 4: 22050 × 1 × 2 / 4 = 11025. The limits row pairs
    // with the refusals below: 96000 Hz against 96001, and a stereo block of 9 bytes against 8.
    const Row rows[] = {
        {"pcm16 stereo", Build_Wave_Image(WAVE_TAG_PCM, 2, 22050, 16, 4, Samples),
         AudioFormat{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 2, 2, 88200, 0, 0}},
        {"ima mono", Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 1, 22050, 4, 512, Samples),
         AudioFormat{AUDIO_FORMAT_KIND, AUDIO_IMA_ADPCM, 22050, 1, 2, 11025, 512, 0}},
        {"odd LIST first", odd_list, AudioFormat{AUDIO_FORMAT_KIND, AUDIO_PCM, 22050, 2, 2, 88200, 0, 0}},
        {"odd fmt", Build_Wave_Image({odd_format, WaveChunk{"data", Samples}}),
         AudioFormat{AUDIO_FORMAT_KIND, AUDIO_PCM, 8000, 1, 1, 8000, 0, 0}},
        {"limits", Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 2, 96000, 4, 9, Samples),
         AudioFormat{AUDIO_FORMAT_KIND, AUDIO_IMA_ADPCM, 96000, 2, 2, 96000, 9, 0}},
    };
    for (const Row& row : rows) {
        const Reading reading = Read(row.file);
        ASSERT_TRUE(reading.ok) << row.name;
        EXPECT_EQ(reading.format, row.format) << row.name;
        EXPECT_EQ(reading.size, int32_t(Samples.size())) << row.name;
        EXPECT_EQ(reading.position, int32_t(row.file.size() - Samples.size())) << row.name << ": at the first sample";
    }
}

TEST(WaveHeaderTest, RefusesWhatItCannotPlayOrTrust)
{
    auto with = [](std::vector<WaveChunk> chunks) { return Build_Wave_Image(chunks); };
    auto format = [](uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align) {
        return Build_Wave_Image(tag, channels, rate, bits, align, Samples);
    };
    Bytes huge = Build_Wave_Image({Pcm16_Stereo()});
    // As a signed 32-bit number this length is -16, so a skip without a bound would step
    // backwards.
    const Bytes huge_header = Chunk_Header("junk", 0xFFFFFFF0u);
    huge.insert(huge.end(), huge_header.begin(), huge_header.end());
    huge.insert(huge.end(), Samples.begin(), Samples.end());
    Bytes past_end = Build_Wave_Image({Pcm16_Stereo()});
    const Bytes data_header = Chunk_Header("data", 9);
    past_end.insert(past_end.end(), data_header.begin(), data_header.end());
    past_end.insert(past_end.end(), Samples.begin(), Samples.end());
    Bytes not_wave = format(WAVE_TAG_PCM, 1, 22050, 8, 1);
    // Byte 8 begins the form type after "RIFF" and its length, so "WAVE" becomes "AAVE".
    not_wave[8] = 'A';
    WaveChunk short_format = Pcm16_Stereo();
    // The bits-per-sample field starts at offset 14, so a chunk cut here lacks it.
    short_format.Bytes.resize(14);
    WaveChunk long_format = Pcm16_Stereo();
    long_format.Bytes.resize(1026);

    const std::pair<const char*, Bytes> rows[] = {
        {"fmt after data", with({WaveChunk{"data", Samples}, Pcm16_Stereo()})},
        {"no fmt", with({WaveChunk{"data", Samples}})},
        {"no data", with({Pcm16_Stereo()})},
        {"ms adpcm", format(2, 1, 22050, 4, 256)},
        {"3 channels", format(WAVE_TAG_PCM, 3, 22050, 16, 6)},
        {"0 channels", format(WAVE_TAG_PCM, 0, 22050, 16, 2)},
        {"12 bits", format(WAVE_TAG_PCM, 1, 22050, 12, 2)},
        {"999 Hz", format(WAVE_TAG_PCM, 1, 999, 8, 1)},
        {"96001 Hz", format(WAVE_TAG_PCM, 1, 96001, 8, 1)},
        {"ima block too small", format(WAVE_TAG_IMA_ADPCM, 2, 22050, 4, 8)},
        {"fmt of 14 bytes", with({short_format, WaveChunk{"data", Samples}})},
        {"fmt of 1026 bytes", with({long_format, WaveChunk{"data", Samples}})},
        {"huge chunk", huge},
        {"data past the end", past_end},
        {"not WAVE", not_wave},
        {"short", Bytes{'R', 'I', 'F', 'F', 0, 0}},
        {"empty", Bytes{}},
    };
    for (const auto& [name, bytes] : rows) {
        const Reading reading = Read(bytes);
        EXPECT_FALSE(reading.ok) << name;
        EXPECT_EQ(reading.size, 0) << name;
    }
}

TEST(AudioFormatTest, RatesBytesAndMilliseconds)
{
    AudioFormat format{AUDIO_FORMAT_KIND, AUDIO_PCM, 44100, 2, 2, 0, 0, 0};
    AudioFormat_Update_Rate(&format);
    EXPECT_EQ(format.BytesPerSecond, 176400);
    // 176,400 × 20,000 passes 2^31.
    EXPECT_EQ(AudioFormat_Bytes(&format, 20000), 3528000);
    // 176,400 × 380 is 67,032,000, just under 64 MB (67,108,864); one second more gives 67,208,400
    // and the answer 0.
    EXPECT_EQ(AudioFormat_Bytes(&format, 380000), 67032000);
    EXPECT_EQ(AudioFormat_Bytes(&format, 381000), 0) << "over 64 MB";
    EXPECT_EQ(AudioFormat_Bytes(&format, -5), 0);
    EXPECT_EQ(AudioFormat_Milliseconds(&format, 3528000), 20000);
    format.Compression = AUDIO_IMA_ADPCM;
    AudioFormat_Update_Rate(&format);
    EXPECT_EQ(format.BytesPerSecond, 44100);
    AudioFormat_Clear(&format);
    EXPECT_EQ(format, AudioFormat{});
    // A cleared format has no byte rate to divide by, and the answer is 0.
    EXPECT_EQ(AudioFormat_Milliseconds(&format, 1000), 0);
}

}  // namespace
