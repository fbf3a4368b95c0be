#pragma once
#include <cstdint>
#include <cstring>

#include "graphics/blit/blitter.h"

// Surface-to-surface run copiers: the source run holds pixels of the same
// width T as the destination.

// Copies the run as it is.
template <typename T>
class BlitPlain : public Blitter {
public:
    int Blit(void* dest, const uint8_t* source, int32_t count, int32_t, uint16_t*, uint16_t*, int32_t,
             int32_t) override
    {
        if (count > 0) {
            std::memcpy(dest, source, size_t(count) * sizeof(T));
        }
        return 0;
    }
    int Blit_Overlapped(void* dest, const uint8_t* source, int32_t count, int32_t, uint16_t*, uint16_t*,
                        int32_t) override
    {
        if (count > 0) {
            std::memmove(dest, source, size_t(count) * sizeof(T));
        }
        return 0;
    }
};

// Copies every source pixel that is not 0; a 0 leaves the destination pixel.
template <typename T>
class BlitTrans : public Blitter {
public:
    int Blit(void* dest, const uint8_t* source, int32_t count, int32_t, uint16_t*, uint16_t*, int32_t,
             int32_t) override
    {
        auto* to = static_cast<uint8_t*>(dest);
        // Sixteen bytes at a time through local blocks, which the compiler
        // turns into vector compares and blends.
        constexpr int32_t block = int32_t(16 / sizeof(T));
        int32_t i = 0;
        for (; i + block <= count; i += block) {
            T in[block];
            T out[block];
            std::memcpy(in, source + i * sizeof(T), sizeof(in));
            std::memcpy(out, to + i * sizeof(T), sizeof(out));
            for (int32_t j = 0; j < block; ++j) {
                out[j] = in[j] != 0 ? in[j] : out[j];
            }
            std::memcpy(to + i * sizeof(T), out, sizeof(out));
        }
        T* rest = reinterpret_cast<T*>(to);
        const T* from = reinterpret_cast<const T*>(source);
        for (; i < count; ++i) {
            if (from[i] != 0) {
                rest[i] = from[i];
            }
        }
        return 0;
    }
    // A run shifted right within its own row is walked from its end, so that
    // no source pixel is overwritten before it is read.
    int Blit_Overlapped(void* dest, const uint8_t* source, int32_t count, int32_t, uint16_t*, uint16_t*,
                        int32_t) override
    {
        T* to = static_cast<T*>(dest);
        const T* from = reinterpret_cast<const T*>(source);
        if (reinterpret_cast<uintptr_t>(to) <= reinterpret_cast<uintptr_t>(from)) {
            for (int32_t i = 0; i < count; ++i) {
                if (from[i] != 0) {
                    to[i] = from[i];
                }
            }
        } else {
            for (int32_t i = count - 1; i >= 0; --i) {
                if (from[i] != 0) {
                    to[i] = from[i];
                }
            }
        }
        return 0;
    }
};
