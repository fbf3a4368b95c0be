// Multi-precision arithmetic: words and bits, sums, products, division and
// modular exponentiation.
#include "io/crypto/mp_math.h"

#include <algorithm>
#include <cstring>

#include <string.h>

#include "io/crypto/mp_math_internal.h"

using namespace mp_math_internal;

namespace {

// Position of the highest set bit, counted from 1: for 5 it is 32 - 29 = 3. Zero is handled apart
// because __builtin_clz is undefined for it.
int Word_Bits(uint32_t w)
{
    return w == 0 ? 0 : 32 - __builtin_clz(w);
}

// Knuth's algorithm D on 32-bit digits. u has m words, v has n words with
// v[n - 1] != 0. q receives m − n + 1 words (when m >= n), r receives n words;
// either may be null. Neither output may overlap an input.
void Long_Divide(uint32_t* q, uint32_t* r, const uint32_t* u, int m, const uint32_t* v, int n)
{
    constexpr uint64_t B = uint64_t(1) << 32;
    // A dividend with fewer words than the divisor is smaller than it, so it is itself the
    // remainder. q is not written here, so a caller that wants the quotient must clear it
    // beforehand.
    if (m < n) {
        if (r != nullptr) {
            std::memcpy(r, u, sizeof(uint32_t) * size_t(m));
            std::memset(r + m, 0, sizeof(uint32_t) * size_t(n - m));
        }
        return;
    }
    // The general method below looks at the divisor's top two words, so a one-word divisor takes
    // plain long division. The running remainder k stays below v[0], which keeps each quotient
    // digit within 32 bits.
    if (n == 1) {
        uint64_t k = 0;
        for (int j = m - 1; j >= 0; --j) {
            uint64_t cur = (k << 32) | u[j];
            uint64_t digit = cur / v[0];
            if (q != nullptr) {
                q[j] = uint32_t(digit);
            }
            k = cur - digit * v[0];
        }
        if (r != nullptr) {
            r[0] = uint32_t(k);
        }
        return;
    }

    uint32_t un[2 * MAXP + 3];
    uint32_t vn[2 * MAXP + 2];
    // Both numbers are shifted left until the divisor's top bit is set, which keeps the digit
    // estimates below at most two too large. The quotient is unaffected and the remainder is
    // shifted back at the end. The tests for s == 0 avoid a shift by 32, which is undefined for a
    // 32-bit word.
    const int s = __builtin_clz(v[n - 1]);
    for (int i = n - 1; i > 0; --i) {
        vn[i] = s == 0 ? v[i] : (v[i] << s) | (v[i - 1] >> (32 - s));
    }
    vn[0] = v[0] << s;
    un[m] = s == 0 ? 0 : u[m - 1] >> (32 - s);
    for (int i = m - 1; i > 0; --i) {
        un[i] = s == 0 ? u[i] : (u[i] << s) | (u[i - 1] >> (32 - s));
    }
    un[0] = u[0] << s;

    for (int j = m - n; j >= 0; --j) {
        const uint64_t top = (uint64_t(un[j + n]) << 32) | un[j + n - 1];
        uint64_t qhat = top / vn[n - 1];
        uint64_t rhat = top - qhat * vn[n - 1];
        // The estimate from the top two words is corrected with the divisor's second word, after
        // which qhat is exact or one too large. Once rhat reaches B the test could no longer
        // succeed, and rhat << 32 would overflow, so the loop stops.
        while (qhat >= B || qhat * vn[n - 2] > ((rhat << 32) | un[j + n - 2])) {
            --qhat;
            rhat += vn[n - 1];
            if (rhat >= B) {
                break;
            }
        }
        // Multiply and subtract.
        int64_t borrow = 0;
        uint64_t carry = 0;
        for (int i = 0; i < n; ++i) {
            uint64_t p = qhat * vn[i] + carry;
            carry = p >> 32;
            int64_t t = int64_t(un[i + j]) - borrow - int64_t(p & 0xFFFFFFFFu);
            un[i + j] = uint32_t(t);
            borrow = t < 0 ? 1 : 0;
        }
        int64_t t = int64_t(un[j + n]) - borrow - int64_t(carry);
        un[j + n] = uint32_t(t);
        // A negative top word means that more was subtracted than was there. This is rare, but
        // without the repair both the digit and the later remainder would be wrong.
        if (t < 0) {
            // qhat was one too large: add the divisor back.
            --qhat;
            uint64_t c = 0;
            for (int i = 0; i < n; ++i) {
                uint64_t sum = uint64_t(un[i + j]) + vn[i] + c;
                un[i + j] = uint32_t(sum);
                c = sum >> 32;
            }
            // The carry out of this word cancels the earlier borrow, so it is dropped on purpose.
            un[j + n] = uint32_t(un[j + n] + c);
        }
        if (q != nullptr) {
            q[j] = uint32_t(qhat);
        }
    }
    if (r != nullptr) {
        for (int i = 0; i < n; ++i) {
            // The remainder is what is left in the low n words, still shifted by s. un has at
            // least n + 1 words, so reading un[i + 1] stays inside the values written.
            r[i] = s == 0 ? un[i] : (un[i] >> s) | (un[i + 1] << (32 - s));
        }
    }
}

// Schoolbook product of a (an words) and b (bn words) into r (an + bn words).
void Multiply_Words(uint32_t* r, const uint32_t* a, int an, const uint32_t* b, int bn)
{
    // r is cleared before the operands are read, so it must not overlap a or b.
    std::memset(r, 0, sizeof(uint32_t) * size_t(an + bn));
    for (int i = 0; i < bn; ++i) {
        if (b[i] == 0) {
            continue;
        }
        uint64_t carry = 0;
        for (int j = 0; j < an; ++j) {
            // The largest case, (2^32 - 1)^2 + 2 x (2^32 - 1), is exactly 2^64 - 1, so the sum
            // cannot overflow.
            uint64_t t = uint64_t(a[j]) * b[i] + r[i + j] + carry;
            r[i + j] = uint32_t(t);
            carry = t >> 32;
        }
        // No earlier row has reached this word, so the carry is stored and not added.
        r[i + an] = uint32_t(carry);
    }
}

// ---- Montgomery arithmetic on 64-bit limbs (odd moduli) ----

using u128 = unsigned __int128;
constexpr int MAXL = MAXP / 2;

// t = r - m when the (L + 1)-limb value (high, r) is not below m, else r;
// the value is below 2m, so one subtraction is enough.
void Reduce_Once(uint64_t* t, const uint64_t* r, uint64_t high, const uint64_t* m, int L)
{
    // A non-zero high limb puts the value above any L-limb modulus. Otherwise the limbs are
    // compared from the top, and equality counts as not below, so a value equal to m becomes 0.
    bool ge = high != 0;
    if (!ge) {
        ge = true;
        for (int j = L - 1; j >= 0; --j) {
            if (r[j] != m[j]) {
                ge = r[j] > m[j];
                break;
            }
        }
    }
    if (ge) {
        uint64_t borrow = 0;
        for (int j = 0; j < L; ++j) {
            u128 d = u128(r[j]) - m[j] - borrow;
            t[j] = uint64_t(d);
            // A negative difference wraps around in 128 bits and sets the whole upper half; its
            // lowest bit is the borrow.
            borrow = uint64_t(d >> 64) & 1;
        }
    } else {
        std::memcpy(t, r, sizeof(uint64_t) * size_t(L));
    }
}

// t = a × b × 2^(−64 L) mod m, for a, b below m. t must not be a or b.
void Mont_Multiply(uint64_t* t, const uint64_t* a, const uint64_t* b, const uint64_t* m, uint64_t minv, int L)
{
    uint64_t acc[MAXL + 2];
    std::memset(acc, 0, sizeof(uint64_t) * size_t(L + 2));
    // Each round adds a x b[i], then a multiple of m that turns the lowest limb into zero, and
    // moves everything down one limb. After L rounds the value has been divided by 2^(64 L)
    // without a real division.
    for (int i = 0; i < L; ++i) {
        const uint64_t bi = b[i];
        uint64_t c = 0;
        for (int j = 0; j < L; ++j) {
            u128 p = u128(a[j]) * bi + acc[j] + c;
            acc[j] = uint64_t(p);
            c = uint64_t(p >> 64);
        }
        u128 s = u128(acc[L]) + c;
        acc[L] = uint64_t(s);
        acc[L + 1] = uint64_t(s >> 64);

        // minv is minus the inverse of m, so acc[0] + k x m[0] ends in a zero limb. In single
        // decimal digits with m = 7, minv is 7: for acc = 3, k is 21 mod 10 = 1, and 3 + 7 = 10.
        // Only the carry of that limb is kept.
        const uint64_t k = acc[0] * minv;
        u128 p = u128(k) * m[0] + acc[0];
        c = uint64_t(p >> 64);
        for (int j = 1; j < L; ++j) {
            p = u128(k) * m[j] + acc[j] + c;
            acc[j - 1] = uint64_t(p);
            c = uint64_t(p >> 64);
        }
        s = u128(acc[L]) + c;
        acc[L - 1] = uint64_t(s);
        acc[L] = acc[L + 1] + uint64_t(s >> 64);
    }
    // acc < 2m: subtract m once when it is not below.
    Reduce_Once(t, acc, acc[L], m, L);
}

// t = a² × 2^(−64 L) mod m: the square with its symmetric half products
// counted once, then a separate reduction.
void Mont_Square(uint64_t* t, const uint64_t* a, const uint64_t* m, uint64_t minv, int L)
{
    uint64_t w[2 * MAXL + 1];
    std::memset(w, 0, sizeof(uint64_t) * size_t(2 * L + 1));
    for (int i = 0; i < L; ++i) {
        uint64_t c = 0;
        const uint64_t ai = a[i];
        for (int j = i + 1; j < L; ++j) {
            u128 p = u128(ai) * a[j] + w[i + j] + c;
            w[i + j] = uint64_t(p);
            c = uint64_t(p >> 64);
        }
        w[i + L] = c;
    }
    // Double the cross products and add the squares.
    uint64_t top = 0;
    // A product of two different limbs occurs twice in a square but was added once above. For
    // limbs 3 and 5, the cross product 15 becomes 30, and the squares 9 and 25 then fill the
    // places below and above it.
    for (int i = 0; i < 2 * L; ++i) {
        uint64_t v = w[i];
        w[i] = (v << 1) | top;
        top = v >> 63;
    }
    uint64_t c = 0;
    for (int i = 0; i < L; ++i) {
        u128 sq = u128(a[i]) * a[i];
        u128 lo = u128(w[2 * i]) + uint64_t(sq) + c;
        w[2 * i] = uint64_t(lo);
        u128 hi = u128(w[2 * i + 1]) + uint64_t(sq >> 64) + uint64_t(lo >> 64);
        w[2 * i + 1] = uint64_t(hi);
        c = uint64_t(hi >> 64);
    }
    w[2 * L] = c;
    // Reduce: clear one limb at a time from the bottom; the carry out of
    // each row lands in the limb just above it, with one bit kept aside.
    uint64_t high = 0;
    for (int i = 0; i < L; ++i) {
        const uint64_t k = w[i] * minv;
        uint64_t cc = 0;
        for (int j = 0; j < L; ++j) {
            u128 p = u128(k) * m[j] + w[i + j] + cc;
            w[i + j] = uint64_t(p);
            cc = uint64_t(p >> 64);
        }
        u128 s = u128(w[i + L]) + cc + high;
        w[i + L] = uint64_t(s);
        high = uint64_t(s >> 64);
    }
    w[2 * L] = high;
    // The rows above have cleared the low L limbs, so the upper half together with the kept bit is
    // the reduced value.
    Reduce_Once(t, w + L, w[2 * L], m, L);
}

void Words_To_Limbs(uint64_t* limbs, int L, const uint32_t* words, int count)
{
    for (int i = 0; i < L; ++i) {
        // Words past count read as zero, so an odd count leaves the top half of the last limb
        // empty: words 1, 2, 3 become the limbs 2 x 2^32 + 1 and 3.
        uint64_t lo = 2 * i < count ? words[2 * i] : 0;
        uint64_t hi = 2 * i + 1 < count ? words[2 * i + 1] : 0;
        limbs[i] = lo | (hi << 32);
    }
}

void Limbs_To_Words(uint32_t* words, int count, const uint64_t* limbs, int L)
{
    for (int i = 0; i < count; ++i) {
        words[i] = i / 2 < L ? uint32_t(limbs[i / 2] >> (32 * (i & 1))) : 0;
    }
}

// The prepared modulus of the exponentiation under way.
struct ModularContext {
    uint32_t Modulus[MAXP];
    // Zero means that no modulus is prepared; MPMath_Mod_Multiply then answers 0.
    int Words;   // significant words of the modulus
    int Bits;
    int Units;   // length in 16-bit units
    // Room for the double-length product of MPMath_Mod_Multiply, kept here so that it is wiped
    // together with the modulus.
    uint32_t Product[2 * MAXP + 1];
    // Montgomery form, for an odd modulus.
    bool Montgomery;
    int Limbs;
    uint64_t MontModulus[MAXL];
    uint64_t MontInverse;  // −modulus⁻¹ mod 2^64
    uint64_t MontR2[MAXL]; // 2^(128 Limbs) mod modulus
};

// One context per thread, so exponentiations on different threads do not disturb each other.
// Within a thread a new modulus replaces the previous one.
thread_local ModularContext Context;

// A wider window saves multiplications but needs 2^(w - 1) table entries, which pays off only for
// long exponents. The 17-bit exponent 65537 gets 1, plain square and multiply. The table in
// Montgomery_Power has 32 rows, so 6 is the widest window it can hold.
int Window_Bits(int exponent_bits)
{
    if (exponent_bits > 671) return 6;
    if (exponent_bits > 239) return 5;
    if (exponent_bits > 79) return 4;
    if (exponent_bits > 23) return 3;
    return 1;
}

// Sliding-window exponentiation in Montgomery form; base below the modulus.
void Montgomery_Power(uint32_t* r, const uint32_t* base, const uint32_t* exponent, int ebits, int precision)
{
    const ModularContext& c = Context;
    const int L = c.Limbs;
    const uint64_t* m = c.MontModulus;
    const int w = Window_Bits(ebits);

    uint64_t b[MAXL];
    Words_To_Limbs(b, L, base, c.Words);
    // Odd powers base^1, base^3, ... in Montgomery form.
    uint64_t table[32][MAXL];
    // Multiplying by 2^(128 L) while the Montgomery product divides by 2^(64 L) leaves base x
    // 2^(64 L) mod m, the form in which the products below stay.
    Mont_Multiply(table[0], b, c.MontR2, m, c.MontInverse, L);
    if (w > 1) {
        uint64_t sq[MAXL];
        Mont_Square(sq, table[0], m, c.MontInverse, L);
        // Row i holds base^(2i + 1), the row before it times the square. A window of 4 bits fills
        // 8 rows, up to base^15.
        for (int i = 1; i < (1 << (w - 1)); ++i) {
            Mont_Multiply(table[i], table[i - 1], sq, m, c.MontInverse, L);
        }
    }

    uint64_t acc[MAXL] = {};
    uint64_t tmp[MAXL];
    bool started = false;
    int i = ebits - 1;
    while (i >= 0) {
        // ebits must be the exact bit length of the exponent. The first bit seen is then set, so
        // acc has been loaded before this squaring is reached.
        if (!Bit_Of(exponent, i)) {
            Mont_Square(tmp, acc, m, c.MontInverse, L);
            std::memcpy(acc, tmp, sizeof(uint64_t) * size_t(L));
            --i;
            continue;
        }
        // A window covers at most w bits and is shortened until it ends in a set bit, so its value
        // is odd and value >> 1 is its table row. With w = 3 and exponent 110101, the windows are
        // 11 and 101 with one plain squaring between them: 3, then 6, then 6 x 8 + 5 = 53.
        int low = std::max(i - w + 1, 0);
        while (!Bit_Of(exponent, low)) {
            ++low;
        }
        uint32_t value = 0;
        for (int k = i; k >= low; --k) {
            value = (value << 1) | (Bit_Of(exponent, k) ? 1u : 0u);
        }
        // The first window is copied in directly, which spares squaring and multiplying a starting
        // value of one.
        if (!started) {
            std::memcpy(acc, table[value >> 1], sizeof(uint64_t) * size_t(L));
            started = true;
        } else {
            for (int k = i; k >= low; --k) {
                Mont_Square(tmp, acc, m, c.MontInverse, L);
                std::memcpy(acc, tmp, sizeof(uint64_t) * size_t(L));
            }
            Mont_Multiply(tmp, acc, table[value >> 1], m, c.MontInverse, L);
            std::memcpy(acc, tmp, sizeof(uint64_t) * size_t(L));
        }
        i = low - 1;
    }
    // Out of Montgomery form.
    uint64_t one[MAXL] = {1};
    // A Montgomery product with plain 1 only divides by 2^(64 L), which removes the factor carried
    // since the table was built.
    Mont_Multiply(tmp, acc, one, m, c.MontInverse, L);
    MPMath_Init(r, 0, precision);
    Limbs_To_Words(r, c.Words, tmp, L);
}

} // namespace

// ---- words, bits and bytes ----

void MPMath_Init(uint32_t* r, uint32_t value, int precision)
{
    if (precision < 1) {
        return;
    }
    std::memset(r, 0, sizeof(uint32_t) * size_t(precision));
    r[0] = value;
}

void MPMath_Copy(uint32_t* r, const uint32_t* source, int precision)
{
    if (precision > 0 && r != source) {
        std::memmove(r, source, sizeof(uint32_t) * size_t(precision));
    }
}

// Number of words up to the highest non-zero one; a negative precision is treated as 0.
int MPMath_Significance(const uint32_t* number, int precision)
{
    return Significant_Words(number, std::max(precision, 0));
}

int MPMath_Bit_Count(const uint32_t* number, int precision)
{
    int words = MPMath_Significance(number, precision);
    // For the words {0, 1}, least significant first, this gives 32 + 1 = 33.
    return words == 0 ? 0 : 32 * (words - 1) + Word_Bits(number[words - 1]);
}

// Counts the non-zero bytes from the least significant end up to the first zero byte. A single
// word 0x00123456 gives 3, and 0x12003456 gives 2.
int MPMath_Low_Byte_Run(const uint32_t* number, int precision)
{
    int run = 0;
    for (int i = 0; i < 4 * precision; ++i) {
        if (((number[i / 4] >> (8 * (i % 4))) & 0xFF) == 0) {
            break;
        }
        ++run;
    }
    return run;
}

bool MPMath_Is_Equal_Word(const uint32_t* number, uint32_t value, int precision)
{
    if (precision < 1 || number[0] != value) {
        return false;
    }
    return Significant_Words(number + 1, precision - 1) == 0;
}

// Unsigned comparison from the most significant word down. A negative two's complement number
// therefore ranks above the positive ones.
int MPMath_Compare(const uint32_t* a, const uint32_t* b, int precision)
{
    for (int i = precision - 1; i >= 0; --i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

int MPMath_Compare_Unit(const void* a, const void* b)
{
    uint16_t x;
    uint16_t y;
    // Copying the units out lets the pointers have any alignment, as a comparison function taking
    // void pointers may need.
    std::memcpy(&x, a, sizeof(x));
    std::memcpy(&y, b, sizeof(y));
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool MPMath_Increment(uint32_t* number, int precision)
{
    for (int i = 0; i < precision; ++i) {
        // The carry goes on only while a word wraps to 0: {0xFFFFFFFF, 0} becomes {0, 1} and
        // returns false. True means that the whole number wrapped to zero.
        if (++number[i] != 0) {
            return false;
        }
    }
    return precision > 0;
}

bool MPMath_Decrement(uint32_t* number, int precision)
{
    for (int i = 0; i < precision; ++i) {
        // The test sees the value before the decrement. A zero word turns into 0xFFFFFFFF and
        // borrows from the next, so true means that the number was zero.
        if (number[i]-- != 0) {
            return false;
        }
    }
    return precision > 0;
}

void MPMath_Not(uint32_t* number, int precision)
{
    for (int i = 0; i < precision; ++i) {
        number[i] = ~number[i];
    }
}

void MPMath_Negate(uint32_t* number, int precision)
{
    MPMath_Not(number, precision);
    MPMath_Increment(number, precision);
}

void MPMath_Absolute(uint32_t* number, int precision)
{
    // The most negative number negates to itself, and its bits read as unsigned are still the
    // right magnitude. The signed operations rely on that reading.
    if (precision > 0 && Is_Negative(number, precision)) {
        MPMath_Negate(number, precision);
    }
}

void MPMath_Shift_Left(uint32_t* number, int bits, int precision)
{
    if (bits <= 0 || precision < 1) {
        return;
    }
    const int words = bits / 32;
    const int rest = bits % 32;
    if (words >= precision) {
        MPMath_Init(number, 0, precision);
        return;
    }
    // Going from the top down reads each source word before it is overwritten, since the shift is
    // in place. A shift by 40 moves whole words by 1 and bits by 8. When rest is 0, the second
    // part is skipped because a shift by 32 is undefined.
    for (int i = precision - 1; i >= words; --i) {
        uint32_t v = number[i - words] << rest;
        if (rest != 0 && i - words - 1 >= 0) {
            v |= number[i - words - 1] >> (32 - rest);
        }
        number[i] = v;
    }
    std::memset(number, 0, sizeof(uint32_t) * size_t(words));
}

void MPMath_Shift_Right(uint32_t* number, int bits, int precision)
{
    if (bits <= 0 || precision < 1) {
        return;
    }
    const int words = bits / 32;
    const int rest = bits % 32;
    if (words >= precision) {
        MPMath_Init(number, 0, precision);
        return;
    }
    // The shift goes towards the low end, so here the order is upwards. Zeros enter at the top
    // even for a negative number.
    for (int i = 0; i < precision - words; ++i) {
        uint32_t v = number[i + words] >> rest;
        if (rest != 0 && i + words + 1 < precision) {
            v |= number[i + words + 1] << (32 - rest);
        }
        number[i] = v;
    }
    std::memset(number + precision - words, 0, sizeof(uint32_t) * size_t(words));
}

bool MPMath_Rotate_Left(uint32_t* number, bool carry, int precision)
{
    // The carry enters at bit 0 and the bit pushed out of the top word is returned, so calls can
    // be chained over longer numbers.
    uint32_t in = carry ? 1 : 0;
    for (int i = 0; i < precision; ++i) {
        uint32_t out = number[i] >> 31;
        number[i] = (number[i] << 1) | in;
        in = out;
    }
    return in != 0;
}

bool MPMath_Add(uint32_t* r, const uint32_t* a, const uint32_t* b, bool carry, int precision)
{
    uint64_t c = carry ? 1 : 0;
    for (int i = 0; i < precision; ++i) {
        // Both operand words are read before r[i] is stored, so r may be a or b.
        uint64_t s = uint64_t(a[i]) + b[i] + c;
        r[i] = uint32_t(s);
        c = s >> 32;
    }
    return c != 0;
}

bool MPMath_Add_Word(uint32_t* r, const uint32_t* a, uint32_t value, bool carry, int precision)
{
    // Value and carry together may reach 2^32, which is why c is 64 bits wide. After the first
    // word it is only 0 or 1.
    uint64_t c = uint64_t(value) + (carry ? 1 : 0);
    for (int i = 0; i < precision; ++i) {
        uint64_t s = uint64_t(a[i]) + c;
        r[i] = uint32_t(s);
        c = s >> 32;
    }
    return c != 0;
}

// Word-wide borrows give the same difference and borrow as 16-bit units.
bool MPMath_Subtract(uint32_t* r, const uint32_t* a, const uint32_t* b, bool borrow, int precision)
{
    uint64_t br = borrow ? 1 : 0;
    for (int i = 0; i < precision; ++i) {
        // A negative difference wraps in 64 bits: 3 - 5 gives the low word 0xFFFFFFFE with bit 32
        // set, and that bit is the borrow.
        uint64_t d = uint64_t(a[i]) - b[i] - br;
        r[i] = uint32_t(d);
        br = (d >> 32) & 1;
    }
    return br != 0;
}

bool MPMath_Subtract_Unit(uint32_t* r, const uint32_t* a, uint16_t value, bool borrow, int precision)
{
    // For the lowest word br carries the value itself plus the borrow; from the second word on it
    // is just a borrow of 0 or 1.
    uint64_t br = uint64_t(value) + (borrow ? 1 : 0);
    for (int i = 0; i < precision; ++i) {
        uint64_t d = uint64_t(a[i]) - br;
        r[i] = uint32_t(d);
        br = (d >> 32) & 1;
    }
    return br != 0;
}

void MPMath_Reverse_Bytes(void* buffer, int length)
{
    if (buffer != nullptr && length > 1) {
        uint8_t* p = static_cast<uint8_t*>(buffer);
        std::reverse(p, p + length);
    }
}

// ---- multiplication, division and inverse ----

namespace {

// The signed operations work on magnitudes: number's goes into out; true when
// number was negative.
bool Magnitude(uint32_t* out, const uint32_t* number, int precision)
{
    const bool negative = Is_Negative(number, precision);
    MPMath_Copy(out, number, precision);
    MPMath_Absolute(out, precision);
    return negative;
}

} // namespace

int MPMath_Multiply(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    const int an = Significant_Words(a, precision);
    const int bn = Significant_Words(b, precision);
    uint32_t product[2 * MAXP];
    std::memset(product, 0, sizeof(product));
    if (an != 0 && bn != 0) {
        Multiply_Words(product, a, an, b, bn);
    }
    // Only the low precision words are returned; higher ones are dropped without a report. The
    // product is built in a local array, so r may be one of the operands.
    MPMath_Copy(r, product, precision);
    return 0;
}

int MPMath_Multiply_Signed(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    uint32_t x[MAXP];
    uint32_t y[MAXP];
    const bool negative_a = Magnitude(x, a, precision);
    const bool negative_b = Magnitude(y, b, precision);
    MPMath_Multiply(r, x, y, precision);
    if (negative_a != negative_b) {
        MPMath_Negate(r, precision);
    }
    return 0;
}

int MPMath_Multiply_Unit(uint32_t* r, const uint32_t* a, int16_t m, int precision)
{
    // m is read as 0 to 65535, so -1 multiplies by 65535. MPMath_Multiply_Unit_Signed relies on
    // this to pass a magnitude of 32768.
    const uint64_t factor = uint16_t(m);
    uint64_t carry = 0;
    for (int i = 0; i < precision; ++i) {
        uint64_t t = a[i] * factor + carry;
        r[i] = uint32_t(t);
        carry = t >> 32;
    }
    return 0;
}

int MPMath_Multiply_Unit_Signed(uint32_t* r, const uint32_t* a, int16_t m, int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    uint32_t x[MAXP];
    const bool negative_a = Magnitude(x, a, precision);
    const bool negative_m = m < 0;
    // Widening before the negation matters for -32768, whose magnitude 32768 does not fit in
    // int16_t.
    const uint16_t magnitude = uint16_t(negative_m ? -int32_t(m) : int32_t(m));
    MPMath_Multiply_Unit(r, x, int16_t(magnitude), precision);
    if (negative_a != negative_m) {
        MPMath_Negate(r, precision);
    }
    return 0;
}

// Adds a x m to acc, which must have n + 1 units. The 32-bit sum cannot overflow, as 65535^2 + 2 x
// 65535 is 2^32 - 1; a carry out of acc[n] is dropped.
void MPMath_Multiply_Accumulate(uint16_t* acc, const uint16_t* a, uint16_t m, int n)
{
    uint32_t carry = 0;
    for (int i = 0; i < n; ++i) {
        uint32_t t = uint32_t(a[i]) * m + acc[i] + carry;
        acc[i] = uint16_t(t);
        carry = t >> 16;
    }
    acc[n] = uint16_t(acc[n] + carry);
}

// Keeps the whole product, so r needs 2 x precision words and must not overlap the operands.
void MPMath_Multiply_Full(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision)
{
    if (precision < 1) {
        return;
    }
    Multiply_Words(r, a, precision, b, precision);
}

uint16_t MPMath_Divide_Unit(uint32_t* quotient, const uint32_t* dividend, uint16_t divisor, int precision)
{
    if (divisor == 0 || precision < 1) {
        return 0;
    }
    uint64_t rem = 0;
    for (int i = precision - 1; i >= 0; --i) {
        // rem is below the divisor, so the digit fits in 32 bits. The dividend word is read before
        // the quotient word is stored, which allows dividing in place. A zero divisor returns
        // earlier and leaves the quotient unwritten.
        uint64_t cur = (rem << 32) | dividend[i];
        uint64_t digit = cur / divisor;
        rem = cur - digit * divisor;
        quotient[i] = uint32_t(digit);
    }
    return uint16_t(rem);
}

int MPMath_Divide(uint32_t* remainder, uint32_t* quotient, const uint32_t* dividend, const uint32_t* divisor,
                  int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    const int n = Significant_Words(divisor, precision);
    if (n == 0) {
        return -1;
    }
    const int m = Significant_Words(dividend, precision);
    // Long_Divide writes only the words it produces, so both results are cleared over their full
    // length first. As this happens before the division reads its input, neither result may share
    // storage with an operand.
    MPMath_Init(remainder, 0, precision);
    MPMath_Init(quotient, 0, precision);
    if (m == 0) {
        return 0;
    }
    Long_Divide(quotient, remainder, dividend, m, divisor, n);
    return 0;
}

int MPMath_Divide_Signed(uint32_t* remainder, uint32_t* quotient, const uint32_t* dividend, const uint32_t* divisor,
                         int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    uint32_t a[MAXP];
    uint32_t b[MAXP];
    const bool negative_a = Magnitude(a, dividend, precision);
    const bool negative_b = Magnitude(b, divisor, precision);
    const int status = MPMath_Divide(remainder, quotient, a, b, precision);
    if (status != 0) {
        return status;
    }
    // Dividing -7 by 3 first gives 2 remainder 1 on the magnitudes. The quotient becomes -2 and
    // steps down to -3, and the remainder becomes 3 - 1 = 2, so that -3 x 3 + 2 = -7. An exact
    // division only has its quotient negated.
    if (negative_a != negative_b) {
        MPMath_Negate(quotient, precision);
        if (Significant_Words(remainder, precision) != 0) {
            MPMath_Decrement(quotient, precision);
            MPMath_Subtract(remainder, b, remainder, false, precision);
        }
    }
    return 0;
}

void MPMath_Inverse(uint32_t* r, const uint32_t* a, const uint32_t* modulus, int precision)
{
    if (Bad_Precision(precision)) {
        return;
    }
    // Extended Euclid with three rotating rows: s holds the remainders and w the factors for which
    // a x w equals s modulo the modulus. For a = 3 and modulus 7, the remainders run 7, 3, 1, 0
    // and the factor beside 1 is -2, returned as 5; 3 x 5 = 15 is 1 mod 7. The result is an
    // inverse only when a and the modulus have no common factor.
    uint32_t s[3][MAXP];
    uint32_t w[3][MAXP];
    uint32_t y[MAXP];
    uint32_t product[MAXP];
    MPMath_Copy(s[0], modulus, precision);
    MPMath_Copy(s[1], a, precision);
    MPMath_Init(w[0], 0, precision);
    MPMath_Init(w[1], 1, precision);
    int i = 1;
    while (Significant_Words(s[i], precision) != 0) {
        const int prev = (i + 2) % 3;
        const int next = (i + 1) % 3;
        MPMath_Divide(s[next], y, s[prev], s[i], precision);
        MPMath_Multiply(product, y, w[i], precision);
        MPMath_Subtract(w[next], w[prev], product, false, precision);
        i = next;
    }
    // The loop ends with row i at zero, so the row before it holds the greatest common divisor and
    // its factor.
    const int prev = (i + 2) % 3;
    if (Is_Negative(w[prev], precision)) {
        MPMath_Add(w[prev], w[prev], modulus, false, precision);
    }
    MPMath_Copy(r, w[prev], precision);
}

int MPMath_Reciprocal(uint32_t* r, const uint32_t* divisor, int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    const int n = MPMath_Bit_Count(divisor, precision);
    if (n == 0) {
        return -1;
    }
    // One spare word: the doubled remainder and quotient bit n may pass the
    // top of a full-width divisor.
    const int wide = precision + 1;
    uint32_t d[MAXP + 1];
    uint32_t rem[MAXP + 1];
    uint32_t q[MAXP + 1];
    MPMath_Copy(d, divisor, precision);
    d[precision] = 0;
    MPMath_Init(rem, 0, wide);
    rem[(n - 1) / 32] = uint32_t(1) << ((n - 1) % 32);
    MPMath_Init(q, 0, wide);
    // Binary long division that starts from 2^(n - 1) and sets quotient bits n down to 1. For
    // divisor 5, n is 3 and rem starts at 4: 8 - 5 = 3 sets bit 3, 6 - 5 = 1 sets bit 2, and 2
    // sets nothing, so the result is 12.
    for (int k = 0; k < n; ++k) {
        MPMath_Shift_Left(rem, 1, wide);
        if (MPMath_Compare(rem, d, wide) >= 0) {
            MPMath_Subtract(rem, rem, d, false, wide);
            const int bit = n - k;
            q[bit / 32] |= uint32_t(1) << (bit % 32);
        }
    }
    MPMath_Copy(r, q, precision);
    return 0;
}

// ---- modular exponentiation ----

int MPMath_Prepare_Modulus(const uint32_t* modulus, int precision)
{
    if (Bad_Precision(precision)) {
        return -1;
    }
    ModularContext& c = Context;
    // Clearing first removes the previous modulus, so a zero modulus leaves Words at 0 and the
    // context counts as unprepared.
    std::memset(&c, 0, sizeof(c));
    const int words = Significant_Words(modulus, precision);
    if (words == 0) {
        return -1;
    }
    MPMath_Copy(c.Modulus, modulus, words);
    c.Words = words;
    c.Bits = MPMath_Bit_Count(modulus, words);
    c.Units = (c.Bits + 15) / 16;
    if ((modulus[0] & 1) != 0) {
        c.Montgomery = true;
        c.Limbs = (words + 1) / 2;
        Words_To_Limbs(c.MontModulus, c.Limbs, modulus, words);
        // Newton's iteration doubles the correct low bits of the inverse.
        uint64_t inv = c.MontModulus[0];
        // An odd number is its own inverse modulo 8, so the start is right in 3 bits and the
        // rounds make that 6, 12, 24, 48 and then all 64. An even modulus has no such inverse,
        // hence the test above.
        for (int k = 0; k < 6; ++k) {
            inv *= 2 - c.MontModulus[0] * inv;
        }
        c.MontInverse = ~inv + 1;
        // 2^(128 Limbs) mod modulus by one long division.
        const int top = 4 * c.Limbs;
        uint32_t power[4 * MAXL + 1];
        std::memset(power, 0, sizeof(uint32_t) * size_t(top + 1));
        // Word number 4 x Limbs stands for 2^(128 Limbs), the value to be reduced.
        power[top] = 1;
        uint32_t rem[MAXP];
        Long_Divide(nullptr, rem, power, top + 1, c.Modulus, words);
        Words_To_Limbs(c.MontR2, c.Limbs, rem, words);
    }
    return 0;
}

void MPMath_Mod_Multiply(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision)
{
    ModularContext& c = Context;
    if (Bad_Precision(precision)) {
        return;
    }
    if (c.Words == 0) {
        MPMath_Init(r, 0, precision);
        return;
    }
    const int an = Significant_Words(a, precision);
    const int bn = Significant_Words(b, precision);
    uint32_t rem[MAXP];
    if (an == 0 || bn == 0) {
        MPMath_Init(r, 0, precision);
        return;
    }
    // The product goes into the context and the remainder into a local array, so r may be a or b.
    // The operands need not be below the modulus.
    Multiply_Words(c.Product, a, an, b, bn);
    c.Product[an + bn] = 0;
    Long_Divide(nullptr, rem, c.Product, an + bn, c.Modulus, c.Words);
    MPMath_Init(r, 0, precision);
    MPMath_Copy(r, rem, std::min(precision, c.Words));
}

void MPMath_Clear_Modulus(int /*precision*/)
{
    // A wipe the compiler may not drop: the context holds key material.
    explicit_bzero(&Context, sizeof(Context));
}

int MPMath_Power_Mod(uint32_t* r, const uint32_t* base, const uint32_t* exponent, const uint32_t* modulus,
                     int precision)
{
    if (Bad_Precision(precision)) {
        return -5;
    }
    // Private copies: r may be any of the operands.
    uint32_t b[MAXP];
    uint32_t e[MAXP];
    uint32_t n[MAXP];
    MPMath_Copy(b, base, precision);
    MPMath_Copy(e, exponent, precision);
    MPMath_Copy(n, modulus, precision);
    base = b;
    exponent = e;
    modulus = n;
    // r is written only after the operands are copied. It therefore holds 1 for a zero exponent,
    // and also when one of the checks below returns a negative status.
    MPMath_Init(r, 1, precision);
    const int ebits = MPMath_Bit_Count(exponent, precision);
    if (ebits == 0) {
        // Zero to the power zero is reported as -1; another base to the power zero is 1 whatever
        // the modulus.
        return Significant_Words(base, precision) == 0 ? -1 : 0;
    }
    if (Significant_Words(modulus, precision) == 0) {
        return -2;
    }
    // The Montgomery routines need operands below the modulus, and this also means that the base
    // fits in the modulus's significant words.
    if (MPMath_Compare(base, modulus, precision) >= 0) {
        return -3;
    }
    if (MPMath_Compare(exponent, modulus, precision) >= 0) {
        return -4;
    }
    const int words = Significant_Words(modulus, precision);
    if (MPMath_Prepare_Modulus(modulus, words) != 0) {
        return -5;
    }
    if (Context.Montgomery) {
        Montgomery_Power(r, base, exponent, ebits, precision);
    } else {
        // Left to right, one bit at a time.
        uint32_t acc[MAXP];
        uint32_t square[MAXP];
        MPMath_Copy(acc, base, words);
        // acc starts as the base, which accounts for the top exponent bit, so the loop begins one
        // bit lower. For exponent 5, binary 101, it goes from b to b^2, then to b^4 x b = b^5.
        for (int bit = ebits - 2; bit >= 0; --bit) {
            MPMath_Mod_Multiply(square, acc, acc, words);
            if (Bit_Of(exponent, bit)) {
                MPMath_Mod_Multiply(acc, square, base, words);
            } else {
                MPMath_Copy(acc, square, words);
            }
        }
        MPMath_Init(r, 0, precision);
        MPMath_Copy(r, acc, words);
    }
    // After this the thread has no modulus, so MPMath_Prepare_Modulus must run again before a
    // separate MPMath_Mod_Multiply.
    MPMath_Clear_Modulus(precision);
    return 0;
}
