#pragma once
#include <cstdint>

// Bit vectors as byte arrays: bit n is bit n mod 8 (lowest first) of byte
// n / 8. Bit numbers are not negative.
void Set_Bit(uint8_t* array, int32_t bit, bool value);
// 1 when the bit is set, else 0.
int32_t Get_Bit(const uint8_t* array, int32_t bit);
// The first set (clear) bit among the first `bits` bits of the array; -1
// when there is none.
int32_t First_True_Bit(const uint8_t* array, int32_t bits);
int32_t First_False_Bit(const uint8_t* array, int32_t bits);
