/*
 * Holds a byte block that is either owned or borrowed, with copying and freeing decided by
 * OwnsData. Copy_From writes fields only on success, so it relies on starting from an empty block;
 * a failed allocation therefore leaves the copy empty.
 */
#include "foundation/buffer.h"

#include <cstring>
#include <new>

BufferClass::BufferClass(void* data, int32_t size)
    : Data(data)
    , Size(size > 0 ? size : 0)
{
    if (data == nullptr) {
        Size = 0;
        if (size > 0) {
            Data = new (std::nothrow) uint8_t[static_cast<std::size_t>(size)];
            if (Data != nullptr) {
                Size = size;
                OwnsData = true;
            }
        }
    }
}

BufferClass::BufferClass(const BufferClass& other)
{
    Copy_From(other);
}

BufferClass& BufferClass::operator=(const BufferClass& other)
{
    // Self-assignment would otherwise release the bytes before copying them.
    if (this != &other) {
        Release();
        Copy_From(other);
    }
    return *this;
}

BufferClass::~BufferClass()
{
    Release();
}

void BufferClass::Release()
{
    if (OwnsData) {
        delete[] static_cast<uint8_t*>(Data);
    }
    // Assignment calls Copy_From next, which may return without touching the fields, so no stale
    // pointer may remain.
    Data = nullptr;
    Size = 0;
    OwnsData = false;
}

void BufferClass::Copy_From(const BufferClass& other)
{
    if (other.Data == nullptr) {
        return;
    }
    if (!other.OwnsData) {
        Data = other.Data;
        Size = other.Size;
        return;
    }
    if (other.Size > 0) {
        auto* bytes = new (std::nothrow) uint8_t[static_cast<std::size_t>(other.Size)];
        if (bytes != nullptr) {
            std::memcpy(bytes, other.Data, static_cast<std::size_t>(other.Size));
            Data = bytes;
            Size = other.Size;
            OwnsData = true;
        }
    }
}
