/*
 * Trims text in place and reads hexadecimal numbers from it.
 */
#include "foundation/string_util.h"

#include "foundation/hex_digit.h"
#include "foundation/text_ops.h"

char* String_Trim(char* text)
{
    return text_ops::Trim_Blanks(text);
}

int32_t Hex_String_To_Int(const char* text)
{
    uint32_t value = 0;
    for (; text != nullptr && Hex_Digit(*text) >= 0; ++text) {
        // For "1F", value is 1, then 1 << 4 | 15 = 31.
        value = (value << 4) | static_cast<uint32_t>(Hex_Digit(*text));
    }
    return static_cast<int32_t>(value);
}
