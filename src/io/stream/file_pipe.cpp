/*
 * Writes the stream to a file, with HasOpened recording whether this pipe has to close it.
 */
#include "io/stream/file_pipe.h"

FilePipe::~FilePipe()
{
    if (File != nullptr && HasOpened) {
        HasOpened = false;
        File->Close();
    }
    File = nullptr;
}

int32_t FilePipe::End()
{
    // Flushing comes first, while the file is still open for anything it writes.
    const int32_t total = Flush();
    if (File != nullptr && HasOpened) {
        HasOpened = false;
        File->Close();
    }
    return total;
}

int32_t FilePipe::Put(const void* source, int32_t length)
{
    if (File == nullptr || source == nullptr || length < 1) {
        return 0;
    }
    if (!File->Is_Open()) {
        HasOpened = true;
        File->Open(FILE_WRITE);
    }
    return File->Write(source, length);
}
