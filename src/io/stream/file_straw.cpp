/*
 * Reads the stream from a file, with HasOpened recording whether this straw closes it.
 */
#include "io/stream/file_straw.h"

FileStraw::~FileStraw()
{
    if (File != nullptr && HasOpened) {
        HasOpened = false;
        File->Close();
    }
    File = nullptr;
}

int32_t FileStraw::Get(void* destination, int32_t length)
{
    if (File == nullptr || destination == nullptr || length < 1) {
        return 0;
    }
    if (!File->Is_Open()) {
        HasOpened = true;
        // A file that is unavailable or fails to open reads as an empty source.
        if (!File->Is_Available(0) || !File->Open(FILE_READ)) {
            return 0;
        }
    }
    return File->Read(destination, length);
}
