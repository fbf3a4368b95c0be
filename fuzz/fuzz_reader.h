#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads a fuzz input a value at a time (native byte order); zeros once it
// runs out.
struct FuzzReader {
    const uint8_t* Data;
    std::size_t Size;
    template <class T>
    T Take()
    {
        T value{};
        const std::size_t n = Size < sizeof(T) ? Size : sizeof(T);
        std::memcpy(&value, Data, n);
        Data += n;
        Size -= n;
        return value;
    }
    bool Flag() { return (Take<uint8_t>() & 1) != 0; }
};
