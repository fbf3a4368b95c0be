#include "map/theater/bit_array.h"

#include <bit>

namespace {

// Skips whole bytes equal to `skip` among the first `bits` bits, then the
// lowest bit of the next byte that differs from it.
int32_t First_Bit_Not(const uint8_t* array, int32_t bits, uint8_t skip)
{
    if (array == nullptr) {
        return -1;
    }
    for (int32_t byte = 0; byte * 8 < bits; ++byte) {
        const uint8_t differs = uint8_t(array[byte] ^ skip);
        if (differs != 0) {
            const int32_t bit = byte * 8 + std::countr_zero(differs);
            return bit < bits ? bit : -1;
        }
    }
    return -1;
}

}  // namespace

void Set_Bit(uint8_t* array, int32_t bit, bool value)
{
    const uint8_t mask = uint8_t(1u << (bit % 8));
    if (value) {
        array[bit / 8] |= mask;
    } else {
        array[bit / 8] &= uint8_t(~mask);
    }
}

int32_t Get_Bit(const uint8_t* array, int32_t bit)
{
    return (array[bit / 8] >> (bit % 8)) & 1;
}

int32_t First_True_Bit(const uint8_t* array, int32_t bits)
{
    return First_Bit_Not(array, bits, 0x00);
}

int32_t First_False_Bit(const uint8_t* array, int32_t bits)
{
    return First_Bit_Not(array, bits, 0xFF);
}
