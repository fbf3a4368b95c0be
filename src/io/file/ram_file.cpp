/*
 * Serves file calls from one memory block of MaxLength bytes, of which the first Length are
 * content. Read and Write open and close the file themselves when it is closed, so such a call
 * starts at offset 0. Nothing grows the block: a transfer past its end is cut short and the count
 * really moved is returned.
 */
#include "io/file/ram_file.h"

#include <algorithm>
#include <cstring>
#include <new>

RAMFileClass::RAMFileClass(void* buffer, int32_t length)
    : Buffer(static_cast<unsigned char*>(buffer))
{
    length = std::max(length, 0);
    if (Buffer == nullptr && length > 0) {
        // Zeroed: the new block counts as content and is read as such.
        Buffer = new (std::nothrow) unsigned char[static_cast<size_t>(length)]();
        IsAllocated = Buffer != nullptr;
    }
    if (Buffer != nullptr) {
        MaxLength = length;
        Length = length;
    }
}

RAMFileClass::~RAMFileClass()
{
    Close();
    // A block handed in by the caller is left for the caller to free.
    if (IsAllocated) {
        delete[] Buffer;
    }
    Buffer = nullptr;
    IsAllocated = false;
}

int32_t RAMFileClass::Create()
{
    if (IsOpen) {
        return 0;
    }
    Length = 0;
    return 1;
}

int32_t RAMFileClass::Delete()
{
    return Create();
}

int32_t RAMFileClass::Open(int32_t rights)
{
    if (Buffer == nullptr || IsOpen) {
        return 0;
    }
    Offset = 0;
    Access = rights;
    IsOpen = true;
    if (rights == FILE_WRITE) {
        Length = 0;
    }
    return 1;
}

int32_t RAMFileClass::Read(void* buffer, int32_t size)
{
    if (Buffer == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    bool opened = false;
    if (!IsOpen) {
        Open(FILE_READ);
        opened = true;
    } else if ((Access & FILE_READ) == 0) {
        return 0;
    }
    // With Length 10 and Offset 8, a request for 5 bytes copies 2.
    const int32_t count = std::clamp(Length - Offset, 0, size);
    std::memcpy(buffer, Buffer + Offset, static_cast<size_t>(count));
    Offset += count;
    if (opened) {
        Close();
    }
    return count;
}

int32_t RAMFileClass::Write(const void* buffer, int32_t size)
{
    if (Buffer == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    bool opened = false;
    // Opening with FILE_WRITE empties the content, so of two writes to a closed file only the
    // second remains.
    if (!IsOpen) {
        Open(FILE_WRITE);
        opened = true;
    } else if ((Access & FILE_WRITE) == 0) {
        return 0;
    }
    const int32_t count = std::clamp(MaxLength - Offset, 0, size);
    std::memcpy(Buffer + Offset, buffer, static_cast<size_t>(count));
    Offset += count;
    Length = std::max(Length, Offset);
    if (opened) {
        Close();
    }
    return count;
}

int32_t RAMFileClass::Seek(int32_t position, int32_t direction)
{
    if (Buffer == nullptr || !IsOpen) {
        return Offset;
    }
    // A writer may move over the whole block, a reader over the content alone.
    const int32_t limit = (Access & FILE_WRITE) != 0 ? MaxLength : Length;
    int64_t at = Offset;
    switch (direction) {
    case FILE_SEEK_START:
        at = position;
        break;
    case FILE_SEEK_CURRENT:
        at += position;
        break;
    case FILE_SEEK_END:
        at = int64_t{limit} + position;
        break;
    default:
        break;
    }
    Offset = static_cast<int32_t>(std::clamp<int64_t>(at, 0, limit));
    // A writer's seek past the content extends it: from Length 10, a seek to 40 makes Length 40,
    // and the bytes between keep what the block held.
    Length = std::max(Length, Offset);
    return Offset;
}
