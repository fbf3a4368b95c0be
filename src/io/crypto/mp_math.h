#pragma once
#include <cstdint>

class Straw;

// Multi-precision integers of a fixed width.
//
// A number is an array of `precision` 32-bit words, least significant word
// first (in memory one little-endian byte string of 4 × precision bytes). The
// caller owns every array; nothing allocates. Signed operations read the
// array as two's complement over its full width. Sums and products are
// truncated to the precision without notice.
//
// Results may be the same array as an operand unless a function says
// otherwise. The public-key code works at MPMATH_MAX_PRECISION (2,048 bits);
// no function takes a wider number.
//
// The modular context (the prepared modulus of an exponentiation) is one
// instance per thread: MPMath_Power_Mod prepares it and clears it again
// before it returns.

constexpr int MPMATH_MAX_PRECISION = 64;

// Words, bits and bytes.
void MPMath_Init(uint32_t* r, uint32_t value, int precision);
void MPMath_Copy(uint32_t* r, const uint32_t* source, int precision);
int MPMath_Significance(const uint32_t* number, int precision);
int MPMath_Bit_Count(const uint32_t* number, int precision);
int MPMath_Low_Byte_Run(const uint32_t* number, int precision);
bool MPMath_Is_Equal_Word(const uint32_t* number, uint32_t value, int precision);
int MPMath_Compare(const uint32_t* a, const uint32_t* b, int precision);
// Sort comparator over single 16-bit units.
int MPMath_Compare_Unit(const void* a, const void* b);
bool MPMath_Increment(uint32_t* number, int precision);  // returns the carry out
bool MPMath_Decrement(uint32_t* number, int precision);  // returns the borrow out
void MPMath_Not(uint32_t* number, int precision);
void MPMath_Negate(uint32_t* number, int precision);
void MPMath_Absolute(uint32_t* number, int precision);
void MPMath_Shift_Left(uint32_t* number, int bits, int precision);
void MPMath_Shift_Right(uint32_t* number, int bits, int precision);
// Shifts left one bit taking carry into bit 0; returns the old top bit.
bool MPMath_Rotate_Left(uint32_t* number, bool carry, int precision);
bool MPMath_Add(uint32_t* r, const uint32_t* a, const uint32_t* b, bool carry, int precision);
bool MPMath_Add_Word(uint32_t* r, const uint32_t* a, uint32_t value, bool carry, int precision);
bool MPMath_Subtract(uint32_t* r, const uint32_t* a, const uint32_t* b, bool borrow, int precision);
bool MPMath_Subtract_Unit(uint32_t* r, const uint32_t* a, uint16_t value, bool borrow, int precision);
void MPMath_Reverse_Bytes(void* buffer, int length);

// Byte and DER forms. Byte strings are big-endian.
// Shortest two's complement form (at most 4 × precision + 1 bytes).
int MPMath_To_Bytes(void* out, const uint32_t* number, int precision);
// Exactly length bytes, sign-filled above the number's width; returns length.
int MPMath_To_Bytes_Fixed(void* out, int length, const uint32_t* number, int precision);
// Unsigned / sign-extended bytes into r. Bytes above the precision's width
// (a length over 4 × precision) are dropped from the top.
void MPMath_From_Bytes(uint32_t* r, const void* bytes, int length, int precision);
void MPMath_From_Bytes_Signed(uint32_t* r, const void* bytes, int length, int precision);
// DER length octets (1 to 5 of them); returns their count.
int MPMath_DER_Length(uint32_t length, void* out);
// A DER INTEGER: tag 02, length octets, shortest byte form. The output
// needs at most 4 × precision + 4 bytes. Returns the total length.
int MPMath_DER_Encode(const uint32_t* number, void* out, int precision);
// Reads a DER INTEGER of at most available bytes into r. r is left as it was
// for a wrong tag, a length form other than short or long with one or two
// octets, an empty or over-wide content, or content running past available.
void MPMath_DER_Decode(uint32_t* r, const void* der, int available, int precision);
// Decimal by default; a last character H, O or B (any case) selects base 16,
// 8 or 2; a leading '-' negates; ',' is skipped; the first other character
// ends the number.
void MPMath_From_Text(const char* text, uint32_t* r, int precision);

// Multiplication, division and inverse.
int MPMath_Multiply(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision);
int MPMath_Multiply_Signed(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision);
// m is taken as an unsigned 16-bit value.
int MPMath_Multiply_Unit(uint32_t* r, const uint32_t* a, int16_t m, int precision);
int MPMath_Multiply_Unit_Signed(uint32_t* r, const uint32_t* a, int16_t m, int precision);
// acc[0..n) += a[0..n) × m over 16-bit units; the last carry is added into
// acc[n] (acc holds n + 1 units).
void MPMath_Multiply_Accumulate(uint16_t* acc, const uint16_t* a, uint16_t m, int n);
// Double-width product: r holds 2 × precision words and must not be a or b.
void MPMath_Multiply_Full(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision);
// Returns the remainder; a zero divisor returns 0 and leaves quotient as it was.
uint16_t MPMath_Divide_Unit(uint32_t* quotient, const uint32_t* dividend, uint16_t divisor, int precision);
// Outputs must differ from the inputs. −1 for a zero divisor (outputs
// untouched), else 0.
int MPMath_Divide(uint32_t* remainder, uint32_t* quotient, const uint32_t* dividend, const uint32_t* divisor,
                  int precision);
// Floor division for a positive divisor: a remainder between 0 and the divisor.
int MPMath_Divide_Signed(uint32_t* remainder, uint32_t* quotient, const uint32_t* dividend, const uint32_t* divisor,
                         int precision);
// a⁻¹ mod modulus; meaningless when they share a factor.
void MPMath_Inverse(uint32_t* r, const uint32_t* a, const uint32_t* modulus, int precision);
// r = 2 × ⌊2^(2n−1) / divisor⌋ with n the divisor's bit count; −1 for zero.
int MPMath_Reciprocal(uint32_t* r, const uint32_t* divisor, int precision);

// Modular exponentiation. Prepare_Modulus loads the context (−1 for a zero
// modulus); an odd modulus also gets its Montgomery constants.
int MPMath_Prepare_Modulus(const uint32_t* modulus, int precision);
// r = a × b mod the prepared modulus (a, b below it); precision is the
// modulus's significance.
void MPMath_Mod_Multiply(uint32_t* r, const uint32_t* a, const uint32_t* b, int precision);
void MPMath_Clear_Modulus(int precision);
// r = base^exponent mod modulus. 0 on success; r = 1 and −1 for 0^0, −2 for a
// zero modulus, −3 for base ≥ modulus, −4 for exponent ≥ modulus.
int MPMath_Power_Mod(uint32_t* r, const uint32_t* base, const uint32_t* exponent, const uint32_t* modulus,
                     int precision);

// Primes and random numbers.
const uint16_t* MPMath_Prime_Table();
int MPMath_Prime_Count();
bool MPMath_Is_Small_Prime(const uint32_t* number, int precision);
bool MPMath_Small_Divisors_Test(const uint32_t* number, int precision);
bool MPMath_Fermat_Test(const uint32_t* number, int rounds, int precision);
bool MPMath_Miller_Rabin_Test(Straw& straw, const uint32_t* number, int rounds, int precision);
bool MPMath_Is_Prime(const uint32_t* number, int precision);
// A random number below 2^bits (bits clamped to the width).
void MPMath_Random(uint32_t* r, Straw& straw, int bits, int precision);
// A random number from min to max, both included.
void MPMath_Random_Range(uint32_t* r, Straw& straw, const uint32_t* min, const uint32_t* max, int precision);
