#pragma once
#include <cstdint>

// Compression kinds of AudioFormat.
enum : int32_t {
    AUDIO_PCM = 0,
    AUDIO_IMA_ADPCM = 1,
    // No reader produces it and nothing decodes it.
    AUDIO_COMPRESSION_RESERVED = 2,
};

// The kind of every format the engine builds.
constexpr int32_t AUDIO_FORMAT_KIND = 4;

// A sample or output format. Two formats are equal when all eight fields
// are.
struct AudioFormat {
    int32_t Kind;
    int32_t Compression;
    // Samples per second per channel.
    int32_t Rate;
    int32_t Channels;
    // 1 (unsigned 8-bit PCM) or 2 (signed 16-bit, also the decoded samples of
    // IMA ADPCM).
    int32_t BytesPerSample;
    // Of the stored data: a quarter of the decoded rate when compressed.
    int32_t BytesPerSecond;
    // Bytes per IMA ADPCM block; 0 for PCM.
    int32_t BlockSize;
    int32_t Spare;

    bool operator==(const AudioFormat&) const = default;
};

// The largest byte count AudioFormat_Bytes answers.
constexpr int64_t AUDIO_MAX_BYTES = 64 * 1024 * 1024;

void AudioFormat_Clear(AudioFormat* format);
// BytesPerSecond from the other fields.
void AudioFormat_Update_Rate(AudioFormat* format);
// Bytes that milliseconds of sound take; 0 for a negative time or a size
// above AUDIO_MAX_BYTES.
int32_t AudioFormat_Bytes(const AudioFormat* format, int32_t milliseconds);
// Milliseconds that bytes of sound last; 0 when the rate is 0.
int32_t AudioFormat_Milliseconds(const AudioFormat* format, int32_t bytes);
