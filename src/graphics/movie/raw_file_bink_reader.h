#pragma once
#include <cstdint>

#include "io/file/raw_file.h"
#include "platform/movie/bink.h"

// Feeds the movie library from a file of the operating system, or from a
// stretch of one (an archive member) through the file's bias window, so
// that a member is read in place. Hand it to BinkOpen with BINKFILEHANDLE
// and keep it open until the movie is closed.
class RawFileBinkReader : public BinkReader {
public:
    // Opens name for reading; with a start other than 0 the movie is the
    // length bytes from there (-1: up to the end of the file). False when
    // the file cannot be opened.
    bool Open(const char* name, int32_t start = 0, int32_t length = -1);
    void Close();
    bool Is_Open() const { return File.Is_Open(); }

    int32_t Read(void* buffer, int32_t size) override;
    int64_t Seek(int64_t position) override;
    int64_t Size() override;

    RawFileClass File;
};
