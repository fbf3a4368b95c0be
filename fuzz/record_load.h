#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/core/abstract.h"
#include "platform/com/memory_stream.h"

// Loads the object from a fuzz input's bytes after its first (the byte that
// picked the class).
inline HRESULT Load_After_Kind(AbstractClass& object, const uint8_t* data, std::size_t size)
{
    MemoryStream* const stream = MemoryStream::Create(std::vector<uint8_t>(data + 1, data + size));
    const HRESULT result = object.Load(stream);
    stream->Release();
    return result;
}
