#pragma once
#include <cstdint>

#include "io/crypto/sha.h"
#include "io/stream/straw.h"

// Digests every byte pulled through it (unless bypassed) and delivers the
// bytes unchanged.
class SHAStraw : public Straw {
public:
    SHAStraw() = default;

    // Pulls up to length bytes from the source and digests those that came;
    // 0 for a null buffer or a length below 1, without touching the source.
    int32_t Get(void* destination, int32_t length) override;

    // The digest of the bytes delivered so far; returns 20.
    int32_t Result(void* digest) { return SHA.Result(digest); }

    bool IsBypassed = false;  // while set, bytes pass undigested
    SHAHasher SHA;
};
