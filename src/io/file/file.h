#pragma once
#include <cstdint>

// Access rights of Open.
enum : int32_t {
    FILE_READ = 1,
    FILE_WRITE = 2,
    FILE_READ_WRITE = 3,
};

// Seek directions.
enum : int32_t {
    FILE_SEEK_START = 0,
    FILE_SEEK_CURRENT = 1,
    FILE_SEEK_END = 2,
};

// The one file abstraction: operating-system files, memory files and the
// archive-aware files all answer these operations. Counts are bytes; failure
// is reported by 0, false or null, and operating-system errors go to Error.
class FileClass {
public:
    FileClass() = default;
    FileClass(const FileClass&) = delete;
    FileClass& operator=(const FileClass&) = delete;
    virtual ~FileClass() = default;

    virtual const char* File_Name() const = 0;
    virtual const char* Set_Name(const char* name) = 0;
    virtual int32_t Create() = 0;
    virtual int32_t Delete() = 0;
    virtual bool Is_Available(int32_t forced = 0) = 0;
    virtual bool Is_Open() const = 0;
    virtual int32_t Open(int32_t rights = FILE_READ) = 0;
    virtual int32_t Open_Name(const char* name, int32_t rights = FILE_READ) = 0;
    virtual int32_t Read(void* buffer, int32_t size) = 0;
    virtual int32_t Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT) = 0;
    virtual int32_t Size() = 0;
    virtual int32_t Write(const void* buffer, int32_t size) = 0;
    virtual void Close() = 0;
    // DOS date in the high 16 bits, DOS time in the low 16 bits.
    virtual uint32_t Get_Date_Time() { return 0; }
    virtual bool Set_Date_Time(uint32_t /*date_time*/) { return false; }
    // error is an errno value (ENOENT: no name, EBADF: not open, ENOMEM: no
    // memory for the name, EIO: a short read of an archive member).
    virtual void Error(int32_t error, bool can_retry = false, const char* name = nullptr) = 0;
};
