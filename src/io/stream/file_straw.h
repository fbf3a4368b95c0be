#pragma once
#include <cstdint>

#include "io/file/file.h"
#include "io/stream/straw.h"

// Starts a straw chain by reading from a file (not owned). A closed file is
// opened for reading on the first Get and closed again by the destructor; a
// file that was already open is read from its position and left open.
class FileStraw : public Straw {
public:
    explicit FileStraw(FileClass& file) : File(&file) {}
    ~FileStraw() override;

    int32_t Get(void* destination, int32_t length) override;

    FileClass* File;
    bool HasOpened = false;
};
