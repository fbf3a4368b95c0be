#pragma once
#include <cstdint>

#include "io/stream/pipe.h"

class BlowfishEngine;

// Enciphers (control 0) or deciphers (control 1) the bytes put through it
// with Blowfish, in groups of 8 bytes. Until it has a key it passes bytes on
// unchanged. A last group of fewer than 8 bytes leaves unchanged at Flush.
class BlowPipe : public Pipe {
public:
    static constexpr int32_t ENCRYPT = 0;
    static constexpr int32_t DECRYPT = 1;

    explicit BlowPipe(int32_t control);
    ~BlowPipe() override;

    int32_t Flush() override;
    int32_t Put(const void* source, int32_t length) override;

    // Makes the engine on first use and gives it the key (1 to 56 bytes). A
    // null key or a length below 1 changes nothing.
    void Key(const void* key, int32_t length);

    BlowfishEngine* BF = nullptr;
    uint8_t Buffer[8] = {};
    int32_t Counter = 0;  // bytes held in Buffer
    int32_t Control;
};
