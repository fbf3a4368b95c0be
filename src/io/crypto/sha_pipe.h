#pragma once
#include <cstdint>

#include "io/stream/pipe.h"
#include "io/crypto/sha.h"

// Digests every byte pushed through it and passes the bytes on unchanged.
class SHAPipe : public Pipe {
public:
    SHAPipe() = default;

    // Returns what the next pipe returns (length at the end of a chain).
    int32_t Put(const void* source, int32_t length) override;

    // The digest of the bytes put so far; returns 20.
    int32_t Result(void* digest) { return SHA.Result(digest); }

    SHAHasher SHA;
};
