#include "foundation/string_util.h"

#include "foundation/text_ops.h"

char* String_Trim(char* text)
{
    return text_ops::Trim_Blanks(text);
}

int32_t Hex_String_To_Int(const char* text)
{
    uint32_t value = 0;
    for (; text != nullptr; ++text) {
        const char c = *text;
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else {
            break;
        }
        value = (value << 4) | digit;
    }
    return static_cast<int32_t>(value);
}
