/*
 * Serves a movie from one open file, with the bias window set at opening, and answers 0 or -1 when
 * closed.
 */
#include "graphics/movie/raw_file_bink_reader.h"

#include <climits>

bool RawFileBinkReader::Open(const char* name, int32_t start, int32_t length)
{
    // Also drops the window of the file before, which would otherwise shift the new one.
    Close();
    if (name == nullptr || start < 0 || File.Set_Name(name) == nullptr || !File.Open(FILE_READ)) {
        return false;
    }
    File.Bias(start, length);
    return true;
}

void RawFileBinkReader::Close()
{
    File.Close();
    File.Bias(0);
}

int32_t RawFileBinkReader::Read(void* buffer, int32_t size)
{
    // A closed file would be opened again by name, outside any window.
    if (!File.Is_Open() || size <= 0) {
        return 0;
    }
    return File.Read(buffer, size);
}

int64_t RawFileBinkReader::Seek(int64_t position)
{
    // Larger positions would not survive the cast to 32 bits.
    if (!File.Is_Open() || position < 0 || position > INT32_MAX) {
        return -1;
    }
    return File.Seek(int32_t(position), FILE_SEEK_START);
}

int64_t RawFileBinkReader::Size()
{
    return File.Is_Open() ? File.Size() : -1;
}
