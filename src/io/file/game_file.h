#pragma once
#include <cstdint>

#include "foundation/buffer.h"
#include "io/file/cd_file.h"

// The standard file: a name is looked up in the open archives first, then on
// disk and the game disc. A member of an archive reads as a window of the
// archive's own file, or straight from memory when the archive is cached.
// Writing always goes to disk.
class GameFileClass : public CDFileClass {
public:
    explicit GameFileClass(const char* name = nullptr);
    ~GameFileClass() override;

    // A name found in an archive is kept as given; others are resolved as
    // CDFileClass does.
    const char* Set_Name(const char* name) override;
    bool Is_Available(int32_t forced = 0) override;
    // GameFileClass(name).Is_Available(), without a file object: the
    // archives' indexes and the searched folders' listings answer.
    static bool Exists(const char* name);
    bool Is_Open() const override;
    int32_t Open(int32_t rights = FILE_READ) override;
    int32_t Read(void* buffer, int32_t size) override;
    int32_t Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT) override;
    int32_t Size() override;
    int32_t Write(const void* buffer, int32_t size) override;
    void Close() override;
    // Asks the disc-swap service for the required disc.
    void Error(int32_t error, bool can_retry = false, const char* name = nullptr) override;

    // Opens a disk file by its resolved name for reading, with neither the
    // archive look-up nor the disc search.
    int32_t Open_Disk_File(const char* path);

    bool Is_Resident() const { return Data.Is_Valid(); }

    BufferClass Data;  // the member's bytes in a cached archive (not owned)
    int32_t Position = 0;
};

// A whole file's bytes: the in-memory copy of a cached archive that holds it
// (allocated false), else a new block read through GameFileClass (allocated
// true; free it with delete[] static_cast<uint8_t*>(data)). Null when the file
// is missing or can't be read whole.
void* Load_File_Data(const char* name, bool& allocated);
