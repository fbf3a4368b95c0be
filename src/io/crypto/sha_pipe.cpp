/*
 * Hashes the bytes, then forwards the same buffer through Pipe::Put.
 */
#include "io/crypto/sha_pipe.h"

int32_t SHAPipe::Put(const void* source, int32_t length)
{
    SHA.Hash(source, length);
    return Pipe::Put(source, length);
}
