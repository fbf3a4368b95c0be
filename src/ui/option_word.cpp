/*
 * Feeds a word's characters, upper-cased one at a time, to a CRC; a null word digests like an
 * empty one.
 */
#include "ui/option_word.h"

#include <cctype>

#include "foundation/crc.h"

uint32_t Option_Word_Digest(const char* word)
{
    CRCAccumulator crc;
    if (word != nullptr) {
        for (const char* p = word; *p != '\0'; ++p) {
            crc.Add_Char(static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(*p))));
        }
    }
    return static_cast<uint32_t>(crc.Value());
}
