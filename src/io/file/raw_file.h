#pragma once
#include <cstdint>

#include "io/file/file.h"

// Set by a thread around its own reads so that a failing read neither
// reports through Error nor retries; every Read clears it on its thread.
inline thread_local bool QuietFileReads = false;

// How many times a file was made or deleted through the file classes (an
// open for writing counts as making one): what was learnt of a folder's
// names before is out of date when this has moved on.
uint64_t Disk_Changes();

// A file of the operating system, optionally narrowed to a window (the bias
// window) so that a stretch of a larger file reads as a file of its own.
// Positions and sizes are those of the window when one is set.
class RawFileClass : public FileClass {
public:
    // Consecutive failed reads after which Read gives up, even when Error
    // returns as if the failure could go away.
    static constexpr int READ_RETRY_LIMIT = 5;

    // The name is kept as given, not copied: the caller keeps it alive.
    explicit RawFileClass(const char* name = nullptr);
    ~RawFileClass() override;

    const char* File_Name() const override { return Filename; }
    const char* Set_Name(const char* name) override;
    int32_t Create() override;
    int32_t Delete() override;
    bool Is_Available(int32_t forced = 0) override;
    bool Is_Open() const override { return Handle != -1; }
    int32_t Open(int32_t rights = FILE_READ) override;
    int32_t Open_Name(const char* name, int32_t rights = FILE_READ) override;
    int32_t Read(void* buffer, int32_t size) override;
    int32_t Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT) override;
    int32_t Size() override;
    int32_t Write(const void* buffer, int32_t size) override;
    void Close() override;
    uint32_t Get_Date_Time() override;
    bool Set_Date_Time(uint32_t date_time) override;
    void Error(int32_t error, bool can_retry = false, const char* name = nullptr) override;

    // Narrows the file to at most length bytes (-1: all that follow) from
    // start within the current window; start 0 removes every window.
    void Bias(int32_t start, int32_t length = -1);
    // Seeks the physical file; reports EBADF when closed. Returns the
    // physical position, 0 after a failure.
    int32_t Raw_Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT);

    int32_t Rights = 0;
    int32_t BiasStart = 0;
    // -1: no window, the file runs to its physical end. Otherwise the size
    // seen through this object (Size caches the physical size here).
    int32_t BiasLength = -1;
    int Handle = -1;  // file descriptor, -1 while closed
    char* Filename = nullptr;
    uint16_t Date = 0;
    uint16_t Time = 0;
    bool Allocated = false;  // Filename is a private copy freed here

protected:
    bool Is_Biased() const { return BiasStart != 0 || BiasLength != -1; }
};

