// Writes seed inputs for the public-key fuzz targets:
//   make_crypto_corpus <corpus folder>
// fills <corpus folder>/der_decode_fuzz/ and <corpus folder>/pk_straw_fuzz/.
// The enciphered streams use the key that pk_straw_fuzz makes from the same
// fixed seed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "io/crypto/mp_math.h"
#include "io/crypto/pk_pipe.h"
#include "io/crypto/pkey.h"
#include "io/crypto/random_straw.h"

namespace {

using CorpusWriter::Bytes;
using CorpusWriter::VectorPipe;
namespace fs = std::filesystem;

Bytes Der_Seed(uint8_t precision_byte, const uint32_t* number, int precision)
{
    Bytes out(4 * MPMATH_MAX_PRECISION + 5);
    out[0] = precision_byte;
    // The encoder returns the length it wrote, so the buffer, made for the largest number, is cut
    // to that plus the precision byte.
    out.resize(1 + size_t(MPMath_DER_Encode(number, out.data() + 1, precision)));
    return out;
}

Bytes Enciphered(const PKey& slow, size_t length, uint8_t read_byte)
{
    Bytes plain(length);
    for (size_t i = 0; i < length; ++i) {
        // The ramp wraps at a byte: index 36 gives 253, index 37 gives 4.
        plain[i] = uint8_t(i * 7 + 1);
    }
    RandomStraw rnd;
    VectorPipe sink;
    // Pushed before the pipe runs, so it stands ahead of the enciphered bytes.
    sink.Data.push_back(read_byte);
    PKPipe pipe(0, rnd);
    pipe.Put_To(&sink);
    // The sink and key must be set before Put, and End must come before sink.Data is read, or a
    // block still held in the pipe would be lost.
    pipe.Key(&slow);
    pipe.Put(plain.data(), int32_t(plain.size()));
    pipe.End();
    return sink.Data;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_crypto_corpus <corpus folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    CorpusWriter::Maker maker("make_crypto_corpus");

    // The pk_straw_fuzz key: same seed, same bits.
    RandomStraw seed;
    for (uint32_t i = 0; i < 64; ++i) {
        // The words run from 0xC0DE0000 to 0xC0DE003F. Another value, count or order here would
        // give a key that no longer matches the target's.
        seed.Seed_Long(0xC0DE0000u + i);
    }
    PKey fast, slow;
    if (!PKey::Generate(seed, 64, fast, slow)) {
        maker.Fail("key generation failed");
        return maker.Status();
    }

    int i = 0;
    uint32_t n[MPMATH_MAX_PRECISION] = {};
    maker.Save_Seed(folder, "der_decode_fuzz", i++, Der_Seed(1, n, 2));
    MPMath_Init(n, 65537, 2);
    maker.Save_Seed(folder, "der_decode_fuzz", i++, Der_Seed(1, n, 2));
    // Init set two words and the next two are still zero from the initialiser, so this negates
    // 65537 across four words. The precision byte is one less than the count: 3 for 4 words.
    MPMath_Negate(n, 4);
    maker.Save_Seed(folder, "der_decode_fuzz", i++, Der_Seed(3, n, 4));
    maker.Save_Seed(folder, "der_decode_fuzz", i++, Der_Seed(63, fast.Modulus, PKey::PRECISION));
    for (int w = 0; w < MPMATH_MAX_PRECISION; ++w) {
        // The multiplier is odd, so the products, wrapped to 32 bits, are all nonzero and
        // different.
        n[w] = 0x9E3779B9u * uint32_t(w + 1);
    }
    maker.Save_Seed(folder, "der_decode_fuzz", i++, Der_Seed(63, n, MPMATH_MAX_PRECISION));

    i = 0;
    for (size_t length : {0, 5, 64, 301}) {
        // The read byte follows from the length: 0, 5 and 64 stay as they are, 301 gives 10.
        maker.Save_Seed(folder, "pk_straw_fuzz", i++, Enciphered(slow, length, uint8_t(length % 97)));
    }
    return maker.Status();
}
