/*
 * Holds the engine handling shared by the Blowfish filters, working on the caller's own pointer:
 * Key fills it, Crypt uses the engine and Drop resets it to null.
 */
#include "io/crypto/blowfish_filter.h"

#include "io/crypto/blowfish_engine.h"

#include <new>

void Blowfish_Filter_Key(BlowfishEngine*& engine, const void* key, int32_t length)
{
    if (key == nullptr || length < 1) {
        return;
    }
    if (engine == nullptr) {
        engine = new (std::nothrow) BlowfishEngine;
        if (engine == nullptr) {
            return;
        }
    }
    engine->Key(key, length);
}

void Blowfish_Filter_Crypt(const BlowfishEngine& engine, bool decrypt, uint8_t* data, int32_t length)
{
    // Clearing the low three bits rounds down to whole groups: 21 becomes 16, and the last 5 bytes
    // are not touched.
    const int32_t whole = length & ~(BlowfishEngine::GROUP_SIZE - 1);
    for (int32_t i = 0; i < whole; i += BlowfishEngine::GROUP_SIZE) {
        if (decrypt) {
            engine.Decrypt(data + i);
        } else {
            engine.Encrypt(data + i);
        }
    }
}

void Blowfish_Filter_Drop(BlowfishEngine*& engine)
{
    if (engine != nullptr) {
        Blowfish_COM_Release(engine);
        delete engine;
        engine = nullptr;
    }
}
