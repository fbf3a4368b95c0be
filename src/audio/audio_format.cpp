/*
 * Sets a format's derived byte rate and uses it to convert between play time and byte counts, so
 * AudioFormat_Update_Rate must follow any change to the fields it multiplies.
 */
#include "audio/audio_format.h"

#include <algorithm>

void AudioFormat_Clear(AudioFormat* format)
{
    *format = AudioFormat{};
}

void AudioFormat_Update_Rate(AudioFormat* format)
{
    int64_t rate = int64_t(format->BytesPerSample) * format->Channels * format->Rate;
    if (format->Compression == AUDIO_IMA_ADPCM || format->Compression == AUDIO_COMPRESSION_RESERVED) {
        // Compressed data is a quarter of the decoded size: 16-bit stereo at 44,100 Hz gives
        // 176,400 decoded and 44,100 stored.
        rate >>= 2;
    }
    format->BytesPerSecond = int32_t(rate);
}

int32_t AudioFormat_Bytes(const AudioFormat* format, int32_t milliseconds)
{
    // 44,100 Hz stereo over 20 s already passes 2^31 as a 32-bit product.
    const int64_t bytes = int64_t(format->BytesPerSecond) * milliseconds / 1000;
    return bytes < 0 || bytes > AUDIO_MAX_BYTES ? 0 : int32_t(bytes);
}

int32_t AudioFormat_Milliseconds(const AudioFormat* format, int32_t bytes)
{
    if (format->BytesPerSecond == 0) {
        return 0;
    }
    const int64_t ms = int64_t(bytes) * 1000 / format->BytesPerSecond;
    return int32_t(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
}
