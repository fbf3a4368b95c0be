#pragma once

#include <cstdint>

// Memory block {Data, Size, OwnsData}.  A block either owns its bytes (it
// allocated them and frees them) or refers to bytes kept by someone else.
class BufferClass {
public:
    // Keeps `data` without owning it; with a null `data` and a positive size
    // it allocates `size` bytes and owns them (an empty block when that
    // allocation fails).
    explicit BufferClass(void* data = nullptr, int32_t size = 0);

    // A copy of an owning block owns a copy of the bytes; a copy of a
    // referring block refers to the same bytes.
    BufferClass(const BufferClass& other);
    BufferClass& operator=(const BufferClass& other);

    // Frees the bytes only when owned; the fields are cleared.
    ~BufferClass();

    bool Is_Valid() const { return Data != nullptr; }
    void* Get_Buffer() const { return Data; }
    int32_t Get_Size() const { return Size; }

    void* Data = nullptr;
    int32_t Size = 0;
    bool OwnsData = false;

private:
    void Release();
    void Copy_From(const BufferClass& other);
};
