#pragma once
#include <cstdint>

#include "io/file/raw_file.h"

// An operating-system file read and written through a buffer, so that the
// many small reads and writes of the file formats cost no system call each.
// Positions, sizes and the bias window behave as in RawFileClass; Seek and
// Read see the position the caller reached, not how far the buffer read
// ahead. Written bytes reach the file when the buffer fills, and on Seek,
// Size, Bias, Set_Name, Close and destruction; a write error found then is
// reported through Error.
class BufferIOFileClass : public RawFileClass {
public:
    static constexpr int32_t BUFFER_SIZE = 8192;

    explicit BufferIOFileClass(const char* name = nullptr) : RawFileClass(name) {}
    ~BufferIOFileClass() override;

    const char* Set_Name(const char* name) override;
    int32_t Open(int32_t rights = FILE_READ) override;
    int32_t Read(void* buffer, int32_t size) override;
    int32_t Seek(int32_t position, int32_t direction = FILE_SEEK_CURRENT) override;
    int32_t Size() override;
    int32_t Write(const void* buffer, int32_t size) override;
    void Close() override;

    // RawFileClass::Bias on the position the caller reached.
    void Bias(int32_t start, int32_t length = -1);

protected:
    // Writes pending bytes out and drops read-ahead, so that the physical
    // position is the caller's again. False when pending bytes were lost.
    bool Sync();

private:
    bool Commit();
    bool Have_Buffer();

    uint8_t* Buffer = nullptr;
    int32_t ReadFill = 0;   // read-ahead bytes in Buffer
    int32_t ReadPos = 0;    // of which the caller has taken this many
    int32_t WriteFill = 0;  // bytes waiting to be written at the physical position
};
