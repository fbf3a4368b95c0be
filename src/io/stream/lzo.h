#pragma once
#include <cstdint>

// LZO1X-1 block coding through liblzo2.

// Work memory that LZO_Compress needs (the library's LZO1X_1_MEM_COMPRESS).
int32_t LZO_Work_Memory_Size();

// The library's documented worst case for n input bytes.
constexpr int32_t LZO_Worst_Case(int32_t n)
{
    return n + n / 16 + 64 + 3;
}

// Compresses n bytes into out (room for LZO_Worst_Case(n)) using work
// (LZO_Work_Memory_Size bytes); the coded length, 0 on failure.
int32_t LZO_Compress(const void* in, int32_t n, void* out, void* work);

// Decodes n bytes with the bounds-checking decompressor into out (room for
// capacity bytes); the decoded length, -1 for data that are bad, do not fit
// or are not used up.
int32_t LZO_Uncompress(const void* in, int32_t n, void* out, int32_t capacity);
