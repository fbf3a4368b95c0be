#pragma once
#include <cstdint>

#include "io/stream/straw.h"

class BlowfishEngine;

// Enciphers (control 0) or deciphers (control 1) the bytes pulled through it
// with Blowfish, pulling its source 8 bytes at a time. Until it has a key it
// passes bytes through unchanged. A short last group (the source ran dry
// inside it) is delivered unchanged.
class BlowStraw : public Straw {
public:
    static constexpr int32_t ENCRYPT = 0;
    static constexpr int32_t DECRYPT = 1;

    explicit BlowStraw(int32_t control);
    ~BlowStraw() override;

    int32_t Get(void* destination, int32_t length) override;

    // Makes the engine on first use and gives it the key (1 to 56 bytes). A
    // null key or a length below 1 changes nothing.
    void Key(const void* key, int32_t length);

    BlowfishEngine* BF = nullptr;
    uint8_t Buffer[8] = {};
    int32_t Counter = 0;  // bytes of Buffer not yet delivered (its tail)
    int32_t Control;
};
