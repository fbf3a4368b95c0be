/*
 * Walks the chunks of a RIFF WAVE file until it reaches "data", and turns the "fmt " chunk met on
 * the way into an AudioFormat. Parse_Format picks out the fields, Is_Playable checks them and
 * To_Format converts them. The "fmt " chunk must come before the data.
 */
#include "audio/wave_header.h"

#include <cstring>

#include "audio/audio_format.h"
#include "foundation/byte_order.h"
#include "io/file/file.h"

namespace {

// The fields of a "fmt " chunk (a WAVEFORMATEX) that the engine reads.
struct WaveFormat {
    uint16_t Tag;
    uint16_t Channels;
    uint32_t Rate;
    uint16_t BlockAlign;
    uint16_t Bits;
};

// Needs at least 16 bytes, which WAVE_MIN_FMT_LENGTH ensures. Bytes 8 to 11, the average byte
// rate, are passed over.
WaveFormat Parse_Format(const uint8_t* bytes)
{
    return WaveFormat{Read_LE16(bytes), Read_LE16(bytes + 2), Read_LE32(bytes + 4), Read_LE16(bytes + 12),
                      Read_LE16(bytes + 14)};
}

bool Is_Playable(const WaveFormat& wave)
{
    if (wave.Channels != 1 && wave.Channels != 2) {
        return false;
    }
    if (wave.Rate < WAVE_MIN_RATE || wave.Rate > WAVE_MAX_RATE) {
        return false;
    }
    if (wave.Tag == WAVE_TAG_PCM) {
        return wave.Bits == 8 || wave.Bits == 16;
    }
    // The 16-bit block align keeps a block within 64 KB.
    return wave.Tag == WAVE_TAG_IMA_ADPCM && wave.BlockAlign >= 4u * wave.Channels + 1u;
}

AudioFormat To_Format(const WaveFormat& wave)
{
    AudioFormat format{};
    if (wave.Tag == WAVE_TAG_IMA_ADPCM) {
        format.Compression = AUDIO_IMA_ADPCM;
        format.BlockSize = wave.BlockAlign;
        // IMA ADPCM decodes to 16-bit samples, whatever the Bits field of the file says.
        format.BytesPerSample = 2;
    } else {
        format.Compression = AUDIO_PCM;
        format.BytesPerSample = wave.Bits / 8;
    }
    format.Channels = wave.Channels;
    format.Rate = int32_t(wave.Rate);
    format.Kind = AUDIO_FORMAT_KIND;
    AudioFormat_Update_Rate(&format);
    return format;
}

}  // namespace

bool AudioFormat_Read_Wave(FileClass* file, AudioFormat* format, int32_t* data_size)
{
    *data_size = 0;
    const int64_t file_size = file->Size();
    uint8_t riff[12];
    if (file->Seek(0, FILE_SEEK_START) != 0 || file->Read(riff, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return false;
    }
    // Counts the file offset alongside the reads for the bounds check. With a 16-byte "fmt " chunk
    // it goes 12, 20, 36, and 44 at the data.
    int64_t position = 12;
    bool have_format = false;
    WaveFormat wave{};
    for (;;) {
        uint8_t header[8];
        if (file->Read(header, 8) != 8) {
            return false;
        }
        position += 8;
        const uint32_t length = Read_LE32(header + 4);
        // Every chunk lies within the file, whatever its length claims.
        if (length > file_size - position) {
            return false;
        }
        if (std::memcmp(header, "data", 4) == 0) {
            // The chunk header has just been read, so on success the file already stands at the
            // first data byte.
            if (!have_format || !Is_Playable(wave)) {
                return false;
            }
            *format = To_Format(wave);
            *data_size = int32_t(length);
            return true;
        }
        if (std::memcmp(header, "fmt ", 4) == 0) {
            // The upper limit also keeps the read within the bytes buffer below.
            if (length < WAVE_MIN_FMT_LENGTH || length > WAVE_MAX_FMT_LENGTH) {
                return false;
            }
            uint8_t bytes[WAVE_MAX_FMT_LENGTH];
            if (file->Read(bytes, int32_t(length)) != int32_t(length)) {
                return false;
            }
            wave = Parse_Format(bytes);
            have_format = true;
            if ((length & 1) != 0) {
                file->Seek(1, FILE_SEEK_CURRENT);
            }
        } else {
            // RIFF pads a chunk of odd length with one byte.
            file->Seek(int32_t(length + (length & 1)), FILE_SEEK_CURRENT);
        }
        position += int64_t(length) + (length & 1);
    }
}
