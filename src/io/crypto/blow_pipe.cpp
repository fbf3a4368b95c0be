/*
 * Ciphers a byte stream in 8-byte groups on its way to the next pipe, leaving the engine's
 * creation, use and disposal to the Blowfish_Filter functions. Put first completes the group held
 * in Buffer, then sends whole groups through a local batch, and keeps the rest for the next call.
 * Flush ends the stream by sending a held part group as it is.
 */
#include "io/crypto/blow_pipe.h"

#include "io/crypto/blowfish_engine.h"
#include "io/crypto/blowfish_filter.h"

#include <cstring>

BlowPipe::BlowPipe(int32_t control) : Control(control) {}

BlowPipe::~BlowPipe()
{
    Blowfish_Filter_Drop(BF);
    std::memset(Buffer, 0, sizeof(Buffer));
}

void BlowPipe::Key(const void* key, int32_t length)
{
    Blowfish_Filter_Key(BF, key, length);
}

int32_t BlowPipe::Put(const void* source, int32_t length)
{
    if (source == nullptr || length < 1) {
        return Pipe::Put(source, length);
    }
    if (BF == nullptr || !BF->Has_Key()) {
        return Pipe::Put(source, length);
    }
    const uint8_t* in = static_cast<const uint8_t*>(source);
    int32_t total = 0;
    // Complete a held partial group first.
    if (Counter > 0) {
        // Counter is 1 to 7 here, so n is at least 1. With 6 held and 1 arriving, the group stays
        // open at 7 and nothing is passed on.
        int32_t n = 8 - Counter;
        if (n > length) {
            n = length;
        }
        std::memcpy(Buffer + Counter, in, static_cast<size_t>(n));
        Counter += n;
        in += n;
        length -= n;
        if (Counter == 8) {
            Blowfish_Filter_Crypt(*BF, Control == DECRYPT, Buffer, 8);
            total += Pipe::Put(Buffer, 8);
            Counter = 0;
        }
    }
    // Whole groups pass on in batches rather than 8 bytes per call.
    uint8_t batch[1024];
    while (length >= 8) {
        int32_t n = length & ~7;
        // A call with 2060 bytes sends 1024, 1024 and 8, and the last 4 wait in Buffer.
        if (n > static_cast<int32_t>(sizeof(batch))) {
            n = static_cast<int32_t>(sizeof(batch));
        }
        std::memcpy(batch, in, static_cast<size_t>(n));
        Blowfish_Filter_Crypt(*BF, Control == DECRYPT, batch, n);
        total += Pipe::Put(batch, n);
        in += n;
        length -= n;
    }
    if (length > 0) {
        std::memcpy(Buffer, in, static_cast<size_t>(length));
        Counter = length;
    }
    return total;
}

int32_t BlowPipe::Flush()
{
    int32_t total = 0;
    if (Counter > 0) {
        total += Pipe::Put(Buffer, Counter);
        Counter = 0;
    }
    return total + Pipe::Flush();
}
