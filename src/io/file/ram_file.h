#pragma once
#include <cstdint>

#include "io/file/file.h"

// The file interface over a block of memory: no name, no date, no errors.
// Content survives Close; opening for writing alone discards it.
class RAMFileClass : public FileClass {
public:
    // A given block counts as full of content. A null buffer with a positive
    // length allocates a zeroed block of that length, owned by the file.
    RAMFileClass(void* buffer, int32_t length);
    ~RAMFileClass() override;

    const char* File_Name() const override { return "UNKNOWN"; }
    const char* Set_Name(const char*) override { return File_Name(); }
    int32_t Create() override;
    int32_t Delete() override;
    bool Is_Available(int32_t = 0) override { return true; }
    bool Is_Open() const override { return IsOpen; }
    int32_t Open(int32_t rights = FILE_READ) override;
    int32_t Open_Name(const char*, int32_t rights = FILE_READ) override { return Open(rights); }
    int32_t Read(void* buffer, int32_t size) override;
    int32_t Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT) override;
    int32_t Size() override { return Length; }
    int32_t Write(const void* buffer, int32_t size) override;
    void Close() override { IsOpen = false; }
    uint32_t Get_Date_Time() override { return 0; }
    bool Set_Date_Time(uint32_t) override { return true; }
    void Error(int32_t, bool = false, const char* = nullptr) override {}

    unsigned char* Buffer = nullptr;
    int32_t MaxLength = 0;
    int32_t Length = 0;
    int32_t Offset = 0;
    int32_t Access = FILE_READ;
    bool IsOpen = false;
    bool IsAllocated = false;
};
