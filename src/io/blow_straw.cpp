/*
 * Pulls bytes from a source straw and runs them through Blowfish in 8-byte groups, whatever length
 * the caller asks for. Get fills large requests directly in the caller's buffer and serves the
 * last few bytes from a group pulled into Buffer, whose undelivered part waits for the next call.
 * Counter tells how many bytes wait, and they sit at the end of Buffer. Without a key the source's
 * bytes go through unchanged.
 */
#include "io/blow_straw.h"

#include "io/blowfish_engine.h"

#include <cstring>
#include <new>

BlowStraw::BlowStraw(int32_t control) : Control(control) {}

BlowStraw::~BlowStraw()
{
    if (BF != nullptr) {
        Blowfish_COM_Release(BF);
        delete BF;
        BF = nullptr;
    }
    std::memset(Buffer, 0, sizeof(Buffer));
}

void BlowStraw::Key(const void* key, int32_t length)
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

void BlowStraw::Crypt(uint8_t* group) const
{
    if (Control == DECRYPT) {
        BF->Decrypt(group);
    } else {
        BF->Encrypt(group);
    }
}

int32_t BlowStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    // Held bytes first.
    if (Counter > 0) {
        const int32_t n = Counter < length ? Counter : length;
        // With Counter at 3 the waiting bytes are Buffer[5] to Buffer[7], so the copy starts at 8
        // - 3 = 5. Lowering Counter is all it takes to move the start forward.
        std::memcpy(out, Buffer + (8 - Counter), static_cast<size_t>(n));
        Counter -= n;
        out += n;
        length -= n;
        total += n;
    }
    // Held bytes were dealt with when they were pulled, so they go out before this test and are
    // not ciphered again.
    if (BF == nullptr || !BF->Has_Key()) {
        return length > 0 ? total + Straw::Get(out, length) : total;
    }
    while (length > 0) {
        if (length >= 8) {
            // Whole groups straight into the caller's buffer.
            const int32_t want = length & ~7;
            const int32_t got = Straw::Get(out, want);
            const int32_t whole = got & ~7;
            for (int32_t i = 0; i < whole; i += 8) {
                Crypt(out + i);
            }
            total += got;
            if (got < want) {
                break;  // a short last group stays as it came
            }
            out += got;
            length -= got;
            continue;
        }
        // Fewer than 8 bytes are wanted, but the cipher needs a full group. A request for 3 pulls
        // 8, delivers 3 and leaves Counter at 5.
        const int32_t got = Straw::Get(Buffer, 8);
        if (got <= 0) {
            break;
        }
        if (got == 8) {
            Crypt(Buffer);
        } else {
            // Short last group: keep it at the tail of the buffer.
            std::memmove(Buffer + (8 - got), Buffer, static_cast<size_t>(got));
        }
        Counter = got;
        const int32_t n = Counter < length ? Counter : length;
        std::memcpy(out, Buffer + (8 - Counter), static_cast<size_t>(n));
        Counter -= n;
        out += n;
        length -= n;
        total += n;
    }
    return total;
}
