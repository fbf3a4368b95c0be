/*
 * Pulls through the base straw first, then hashes only the bytes that actually arrived.
 */
#include "io/crypto/sha_straw.h"

int32_t SHAStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1) {
        return 0;
    }
    const int32_t got = Straw::Get(destination, length);
    if (!IsBypassed && got > 0) {
        SHA.Hash(destination, got);
    }
    return got;
}
