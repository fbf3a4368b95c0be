#include "io/crypto/blow_straw.h"

#include "io/crypto/blowfish_engine.h"
#include "io/crypto/blowfish_filter.h"

#include <cstring>

BlowStraw::BlowStraw(int32_t control) : Control(control) {}

BlowStraw::~BlowStraw()
{
    Blowfish_Filter_Drop(BF);
    std::memset(Buffer, 0, sizeof(Buffer));
}

void BlowStraw::Key(const void* key, int32_t length)
{
    Blowfish_Filter_Key(BF, key, length);
}

int32_t BlowStraw::Get(void* destination, int32_t length)
{
    if (destination == nullptr || length < 1) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    // Hands out held bytes, from the tail of Buffer.
    auto deliver_held = [&]() {
        const int32_t n = Counter < length ? Counter : length;
        std::memcpy(out, Buffer + (8 - Counter), static_cast<size_t>(n));
        Counter -= n;
        out += n;
        length -= n;
        total += n;
    };
    deliver_held();  // held bytes first
    if (BF == nullptr || !BF->Has_Key()) {
        return length > 0 ? total + Straw::Get(out, length) : total;
    }
    while (length > 0) {
        if (length >= 8) {
            // Whole groups straight into the caller's buffer.
            const int32_t want = length & ~7;
            const int32_t got = Straw::Get(out, want);
            Blowfish_Filter_Crypt(*BF, Control == DECRYPT, out, got);
            total += got;
            if (got < want) {
                break;  // a short last group stays as it came
            }
            out += got;
            length -= got;
            continue;
        }
        const int32_t got = Straw::Get(Buffer, 8);
        if (got <= 0) {
            break;
        }
        if (got == 8) {
            Blowfish_Filter_Crypt(*BF, Control == DECRYPT, Buffer, 8);
        } else {
            // Short last group: keep it at the tail of the buffer.
            std::memmove(Buffer + (8 - got), Buffer, static_cast<size_t>(got));
        }
        Counter = got;
        deliver_held();
    }
    return total;
}
