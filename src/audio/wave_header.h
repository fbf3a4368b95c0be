#pragma once
#include <cstdint>

class FileClass;
struct AudioFormat;

// Format tags of the "fmt " chunk that the engine plays.
constexpr uint16_t WAVE_TAG_PCM = 0x0001;
constexpr uint16_t WAVE_TAG_IMA_ADPCM = 0x0011;

// Limits of the formats a WAV file may give.
constexpr uint32_t WAVE_MIN_FMT_LENGTH = 16;
constexpr uint32_t WAVE_MAX_FMT_LENGTH = 1024;
constexpr uint32_t WAVE_MIN_RATE = 1000;
constexpr uint32_t WAVE_MAX_RATE = 96000;

// Reads a RIFF WAVE header from the start of an open file up to its "data"
// chunk: the format into format, the data chunk's length into data_size, and
// leaves the file at the first data byte. False (data_size 0) for anything
// but mono or stereo PCM of 8 or 16 bits or IMA ADPCM, at 1,000 to 96,000
// samples per second, in chunks that lie within the file.
bool AudioFormat_Read_Wave(FileClass* file, AudioFormat* format, int32_t* data_size);
