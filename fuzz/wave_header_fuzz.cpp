// WAV header reading on any bytes, through a memory file. It must end, and
// whatever it accepts must be a format the engine plays, with a data chunk
// that lies within the file and the file left at its first byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/audio_format.h"
#include "audio/wave_header.h"
#include "io/file/ram_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    std::vector<uint8_t> bytes(data, data + size);
    RAMFileClass file(bytes.empty() ? nullptr : bytes.data(), int32_t(bytes.size()));
    file.Open(FILE_READ);
    AudioFormat format{};
    int32_t data_size = -1;
    if (!AudioFormat_Read_Wave(&file, &format, &data_size)) {
        if (data_size != 0) {
            std::abort();
        }
        return 0;
    }
    const int64_t position = file.Seek(0, FILE_SEEK_CURRENT);
    const bool pcm = format.Compression == AUDIO_PCM && (format.BytesPerSample == 1 || format.BytesPerSample == 2) &&
                     format.BlockSize == 0;
    const bool ima = format.Compression == AUDIO_IMA_ADPCM && format.BytesPerSample == 2 &&
                     format.BlockSize >= 4 * format.Channels + 1 && format.BlockSize <= 65536;
    if (format.Kind != AUDIO_FORMAT_KIND || (format.Channels != 1 && format.Channels != 2) ||
        format.Rate < 1000 || format.Rate > 96000 || !(pcm || ima) || format.BytesPerSecond <= 0 ||
        data_size < 0 || position < 20 || position + data_size > int64_t(size)) {
        std::abort();
    }
    return 0;
}
