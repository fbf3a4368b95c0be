#pragma once
#include <cstdint>

#include "io/file/file.h"
#include "io/stream/pipe.h"

// Ends a pipe chain by writing into a file (not owned). A closed file is
// opened for writing on the first Put and closed again by End or the
// destructor; a file that was already open is left to its owner.
class FilePipe : public Pipe {
public:
    explicit FilePipe(FileClass& file) : File(&file) {}
    ~FilePipe() override;

    int32_t End() override;
    int32_t Put(const void* source, int32_t length) override;

    FileClass* File;
    bool HasOpened = false;
};
