/*
 * One buffer holds either read-ahead or pending writes, never both: Read commits pending bytes
 * before filling it, and Write syncs read-ahead away before storing into it. During read-ahead the
 * physical position is ReadFill - ReadPos past the caller's; with writes pending it is WriteFill
 * behind. Operations that depend on the physical position or the file's length therefore go
 * through Commit or Sync first.
 */
#include "io/file/buffer_io_file.h"

#include <cstring>
#include <new>

BufferIOFileClass::~BufferIOFileClass()
{
    // Comes before the delete because closing may still write pending bytes out of Buffer.
    BufferIOFileClass::Close();
    delete[] Buffer;
    Buffer = nullptr;
}

bool BufferIOFileClass::Have_Buffer()
{
    if (Buffer == nullptr) {
        Buffer = new (std::nothrow) uint8_t[BUFFER_SIZE];
    }
    return Buffer != nullptr;
}

bool BufferIOFileClass::Commit()
{
    if (WriteFill == 0) {
        return true;
    }
    const int32_t pending = WriteFill;
    // Cleared before the write, so bytes that fail to go out are dropped and not tried again by a
    // later Commit.
    WriteFill = 0;
    return RawFileClass::Write(Buffer, pending) == pending;
}

bool BufferIOFileClass::Sync()
{
    const bool written = Commit();
    if (ReadFill > ReadPos && Is_Open()) {
        const int32_t ahead = ReadFill - ReadPos;
        ReadFill = ReadPos = 0;
        // With 8192 bytes read ahead and 100 taken, this steps back 8092.
        RawFileClass::Seek(-ahead, FILE_SEEK_CURRENT);
    }
    ReadFill = ReadPos = 0;
    return written;
}

const char* BufferIOFileClass::Set_Name(const char* name)
{
    Sync();
    return RawFileClass::Set_Name(name);
}

int32_t BufferIOFileClass::Open(int32_t rights)
{
    Close();
    return RawFileClass::Open(rights);
}

void BufferIOFileClass::Close()
{
    Sync();
    RawFileClass::Close();
}

void BufferIOFileClass::Bias(int32_t start, int32_t length)
{
    Sync();
    RawFileClass::Bias(start, length);
}

int32_t BufferIOFileClass::Size()
{
    // Pending bytes may lengthen the file, so they go out before it is measured; read-ahead can
    // stay.
    Commit();
    return RawFileClass::Size();
}

int32_t BufferIOFileClass::Seek(int32_t position, int32_t direction)
{
    Commit();
    if (ReadFill > 0) {
        if (direction == FILE_SEEK_CURRENT) {
            // A relative seek that lands within the buffer, both ends included, only moves
            // ReadPos. With ReadFill 8192 and ReadPos 100 at physical position 8192, a seek of -50
            // sets ReadPos to 50 and returns 8192 - 8142 = 50. The 64-bit sum cannot overflow.
            const int64_t at = int64_t{ReadPos} + position;
            if (at >= 0 && at <= ReadFill) {
                ReadPos = static_cast<int32_t>(at);
                return RawFileClass::Seek(0, FILE_SEEK_CURRENT) - (ReadFill - ReadPos);
            }
        }
        // Without this a relative seek would count from the end of the read-ahead.
        Sync();
    }
    return RawFileClass::Seek(position, direction);
}

int32_t BufferIOFileClass::Read(void* buffer, int32_t size)
{
    if (!Is_Open()) {
        if (!Open(FILE_READ)) {
            return 0;
        }
        const int32_t total = Read(buffer, size);
        Close();
        return total;
    }
    if (buffer == nullptr || size <= 0) {
        QuietFileReads = false;
        return 0;
    }
    if (!Commit() || !Have_Buffer()) {
        Sync();
        return RawFileClass::Read(buffer, size);
    }

    auto* out = static_cast<uint8_t*>(buffer);
    int32_t total = 0;
    while (size > 0) {
        if (ReadPos < ReadFill) {
            const int32_t n = size < ReadFill - ReadPos ? size : ReadFill - ReadPos;
            std::memcpy(out, Buffer + ReadPos, static_cast<size_t>(n));
            ReadPos += n;
            out += n;
            size -= n;
            total += n;
            continue;
        }
        // Everything buffered is taken: the physical position is the caller's.
        ReadFill = ReadPos = 0;
        // A remainder of a whole buffer or more skips the copy: asking for 10000 bytes with 100
        // buffered copies 100 and reads 9900 directly.
        if (size >= BUFFER_SIZE) {
            total += RawFileClass::Read(out, size);
            break;
        }
        const int32_t got = RawFileClass::Read(Buffer, BUFFER_SIZE);
        if (got <= 0) {
            break;
        }
        ReadFill = got;
    }
    QuietFileReads = false;
    return total;
}

int32_t BufferIOFileClass::Write(const void* buffer, int32_t size)
{
    if (!Is_Open()) {
        if (!Open(FILE_WRITE)) {
            return 0;
        }
        const int32_t total = Write(buffer, size);
        Close();
        return total;
    }
    if ((Rights & FILE_WRITE) == 0 || buffer == nullptr || size <= 0 || !Have_Buffer()) {
        Sync();
        return RawFileClass::Write(buffer, size);
    }
    if (ReadFill > 0) {
        Sync();
    }
    // With 8000 bytes pending, 300 more do not fit: the 8000 are committed and the 300 start the
    // buffer afresh.
    if (WriteFill + int64_t{size} > BUFFER_SIZE) {
        if (!Commit()) {
            return 0;
        }
        if (size >= BUFFER_SIZE) {
            return RawFileClass::Write(buffer, size);
        }
    }
    std::memcpy(Buffer + WriteFill, buffer, static_cast<size_t>(size));
    WriteFill += size;
    // Counts bytes stored, not yet written; a later failure shows up in Commit.
    return size;
}
