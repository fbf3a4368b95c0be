#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/com/memory_stream.h"

// Holds one count of a new memory stream for the length of a test.
struct StreamRef {
    explicit StreamRef(std::vector<uint8_t> bytes = {})
        : Stream(MemoryStream::Create(std::move(bytes)))
    {
    }
    ~StreamRef() { Stream->Release(); }
    StreamRef(const StreamRef&) = delete;
    StreamRef& operator=(const StreamRef&) = delete;

    MemoryStream* operator->() const { return Stream; }
    operator MemoryStream*() const { return Stream; }

    MemoryStream* Stream;
};
