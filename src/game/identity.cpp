/*
 * Folds lower-cased text into a check word and maps player colours to schemes through a fixed
 * table; nothing is kept between calls.
 */
#include "game/identity.h"

#include "game/game_crc.h"

namespace {

WideChar Lower(WideChar c)
{
    const bool ascii = c >= u'A' && c <= u'Z';
    // 0xD7 is the multiplication sign, not a letter; 0xC0 becomes 0xE0.
    const bool latin = c >= 0xC0 && c <= 0xDE && c != 0xD7;
    return (ascii || latin) ? WideChar(c + 0x20) : c;
}

}  // namespace

uint32_t Identity_Checksum(const WideChar* text)
{
    uint32_t checksum = 0;
    for (const WideChar* p = text; p != nullptr && *p != 0; ++p) {
        Add_CRC(checksum, Lower(*p));
    }
    return checksum;
}

int32_t Color_To_Scheme(int32_t color)
{
    static constexpr int32_t SCHEMES[9] = {3, 11, 21, 29, 13, 25, 17, 15, 5};
    if (color == -2) {
        return SCHEMES[8];
    }
    return color >= 0 && color < 9 ? SCHEMES[color] : color;
}
