/*
 * Passes bytes down a pipe chain and runs complete 8-byte groups through Blowfish on the way. Put
 * regroups its input whatever the sizes of the calls, carrying a remainder of up to 7 bytes in
 * Buffer from one call to the next, and Flush sends that remainder on as it came. Key has to
 * succeed before the data arrives, since Put forwards bytes untouched until the engine reports a
 * key.
 */
#include "io/blow_pipe.h"

#include "io/blowfish_engine.h"

#include <cstring>
#include <new>

BlowPipe::BlowPipe(int32_t control) : Control(control) {}

BlowPipe::~BlowPipe()
{
    if (BF != nullptr) {
        Blowfish_COM_Release(BF);
        delete BF;
        BF = nullptr;
    }
    std::memset(Buffer, 0, sizeof(Buffer));
}

void BlowPipe::Key(const void* key, int32_t length)
{
    if (key == nullptr || length < 1) {
        return;
    }
    if (BF == nullptr) {
        BF = new (std::nothrow) BlowfishEngine;
        if (BF == nullptr) {
            return;
        }
    }
    BF->Key(key, length);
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
        // With 5 bytes held and 10 arriving, n is 3: the group is completed and sent, and 7 bytes
        // go on to the code below. With 2 arriving, Counter becomes 7 and nothing is sent yet.
        int32_t n = 8 - Counter;
        if (n > length) {
            n = length;
        }
        std::memcpy(Buffer + Counter, in, static_cast<size_t>(n));
        Counter += n;
        in += n;
        length -= n;
        if (Counter == 8) {
            if (Control == DECRYPT) {
                BF->Decrypt(Buffer);
            } else {
                BF->Encrypt(Buffer);
            }
            total += Pipe::Put(Buffer, 8);
            Counter = 0;
        }
    }
    // Whole groups pass on in batches rather than 8 bytes per call.
    uint8_t batch[1024];
    while (length >= 8) {
        int32_t n = length & ~7;
        if (n > static_cast<int32_t>(sizeof(batch))) {
            n = static_cast<int32_t>(sizeof(batch));
        }
        // The source is const, so the cipher, which works in place, runs on a copy.
        std::memcpy(batch, in, static_cast<size_t>(n));
        for (int32_t i = 0; i < n; i += 8) {
            if (Control == DECRYPT) {
                BF->Decrypt(batch + i);
            } else {
                BF->Encrypt(batch + i);
            }
        }
        total += Pipe::Put(batch, n);
        in += n;
        length -= n;
    }
    if (length > 0) {
        // Counter is 0 whenever bytes are left here, because an unfinished held group has already
        // taken the whole input.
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
