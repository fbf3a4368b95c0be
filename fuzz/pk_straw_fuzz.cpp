// Any bytes as an enciphered stream, deciphered by a PKStraw and by a PKPipe
// with the same public key: both must deliver the same bytes. The first byte
// picks the straw's read size, the rest is the stream. The key is made once
// from a fixed seed, the same one tools/make_crypto_corpus uses for its seeds.
#include <cstdint>
#include <vector>

#include "io/stream/buffer_straw.h"
#include "io/crypto/pk_pipe.h"
#include "io/crypto/pk_straw.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"

namespace {

const PKey& Fuzz_Key()
{
    static const PKey key = [] {
        RandomStraw seed;
        for (uint32_t i = 0; i < 64; ++i) {
            seed.Seed_Long(0xC0DE0000u + i);
        }
        PKey fast, slow;
        PKey::Generate(seed, 64, fast, slow);
        return fast;
    }();
    return key;
}

class VectorPipe : public Pipe {
public:
    int32_t Put(const void* source, int32_t length) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        Data.insert(Data.end(), bytes, bytes + length);
        return length;
    }
    std::vector<uint8_t> Data;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const int32_t read = 1 + data[0] % 97;
    const uint8_t* stream = data + 1;
    const int32_t length = static_cast<int32_t>(size - 1);
    RandomStraw rnd;

    BufferStraw source(stream, length);
    PKStraw straw(1, rnd);
    straw.Get_From(&source);
    straw.Key(&Fuzz_Key());
    std::vector<uint8_t> pulled;
    uint8_t buffer[128];
    for (;;) {
        const int32_t got = straw.Get(buffer, read);
        if (got < 0 || got > read) {
            __builtin_trap();
        }
        if (got == 0) {
            break;
        }
        pulled.insert(pulled.end(), buffer, buffer + got);
    }

    VectorPipe sink;
    PKPipe pipe(1, rnd);
    pipe.Put_To(&sink);
    pipe.Key(&Fuzz_Key());
    pipe.Put(stream, length);
    pipe.End();
    if (pulled != sink.Data) {
        __builtin_trap();
    }
    return 0;
}
