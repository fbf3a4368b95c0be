/*
 * Implements the hash that fills the shift register, the register's raw and ranged draws, and the
 * shared generator objects. The ranged draw is built on the raw one, so each repeat moves the same
 * state on.
 */
#include "foundation/random.h"

uint32_t Pseudo_DES_Hash(uint32_t left, uint32_t right)
{
    static constexpr uint32_t c1[4] = {0xBAA96887u, 0x1E17D32Cu, 0x03BCDC3Cu, 0x0F33D1B2u};
    static constexpr uint32_t c2[4] = {0x4B0F3B58u, 0xE874F0C3u, 0x6955C5A6u, 0x55A7CA46u};
    for (int i = 0; i < 4; ++i) {
        uint32_t swap = right;
        uint32_t a = right ^ c1[i];
        uint32_t lo = a & 0xFFFF;
        uint32_t hi = a >> 16;
        // Unsigned arithmetic wraps modulo 2^32, which the mixing relies on; the next line swaps
        // the 16-bit halves.
        uint32_t b = lo * lo + ~(hi * hi);
        a = (b >> 16) | (b << 16);
        right = left ^ ((a ^ c2[i]) + lo * hi);
        left = swap;
    }
    return right;
}

R250RandomClass::R250RandomClass(uint32_t seed)
{
    for (uint32_t i = 0; i < 250; ++i) Buffer[i] = Pseudo_DES_Hash(seed, i);
    // Force 32 words onto a diagonal (top bit set, lower bits kept, one bit
    // fewer each time) so the words are linearly independent and the register
    // can never sit in a short cycle.
    uint32_t msb = 0x80000000u;
    uint32_t mask = 0xFFFFFFFFu;
    for (int k = 0; k < 32; ++k) {
        // Touches slots 3, 10 and so on up to 220, inside the buffer.
        uint32_t& word = Buffer[7 * k + 3];
        word = (word & mask) | msb;
        mask >>= 1;
        msb >>= 1;
    }
    Index = 0;
    // 250 - 103 = 147; both indexes advance together, which keeps this distance.
    Partner = 147;
}

uint32_t R250RandomClass::operator()()
{
    if (Disabled) return 0;
    uint32_t value = Buffer[Index] ^ Buffer[Partner];
    Buffer[Index] = value;
    if (++Index == 250) Index = 0;
    if (++Partner == 250) Partner = 0;
    return value;
}

int32_t R250RandomClass::operator()(int32_t min, int32_t max)
{
    if (min == max) return min;
    if (min > max) {
        int32_t t = min;
        min = max;
        max = t;
    }
    // Unsigned, so even the full int32_t span fits, as 0xFFFFFFFF.
    uint32_t range = uint32_t(max) - uint32_t(min);
    uint32_t mask = range;
    // For 10 to 15 the range is 5 and the mask 7, so 6 and 7 are drawn again. This avoids the bias
    // of a modulo but makes the number of raw draws vary.
    for (int shift = 1; shift < 32; shift <<= 1) mask |= mask >> shift;
    uint32_t value;
    do {
        value = (*this)() & mask;
    } while (value > range);
    // Unsigned addition wraps correctly for a negative min: -3 plus 5 gives 2.
    return int32_t(uint32_t(min) + value);
}

R250RandomClass GlobalRandom{0};
R250RandomClass NonSync_Random{0};
PlainRandomClass PlainRandom{0};
RuntimeRandomClass RuntimeRandom{1};
