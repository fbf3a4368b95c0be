/*
 * Converts between bytes and UTF-16 units one for one, so a result has as many units as its
 * source. The two Win32-style calls check their arguments, measure the text, answer a size query
 * and only then write. The string forms do the same mapping on whole views, and a separate table
 * lookup serves the OEM set.
 */
#include "platform/win32/user/code_page.h"

namespace {

bool Known(uint32_t code_page)
{
    return code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_LATIN1;
}

// The units of a counted text, or up to and with its zero for -1.
template <typename Unit>
int32_t Length_Of(const Unit* text, int32_t length)
{
    // A count is taken as given, embedded zeros included. Any negative length scans for the zero
    // and counts it: "Hi" with -1 gives 3.
    if (length >= 0) {
        return length;
    }
    int32_t n = 0;
    while (text[n] != 0) {
        ++n;
    }
    return n + 1;
}

}  // namespace

int32_t MultiByteToWideChar(uint32_t code_page, uint32_t /*flags*/, const char* text, int32_t length, char16_t* wide,
                            int32_t capacity)
{
    if (!Known(code_page) || text == nullptr || capacity < 0) {
        return 0;
    }
    const int32_t units = Length_Of(text, length);
    if (capacity == 0) {
        return units;
    }
    // A buffer that is too small gets nothing written, not a truncated text.
    if (wide == nullptr || capacity < units) {
        return 0;
    }
    for (int32_t i = 0; i < units; ++i) {
        // The cast through uint8_t prevents sign extension where char is signed: byte 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        wide[i] = char16_t(uint8_t(text[i]));
    }
    return units;
}

int32_t WideCharToMultiByte(uint32_t code_page, uint32_t /*flags*/, const char16_t* wide, int32_t length, char* text,
                            int32_t capacity, const char* default_char, bool* used_default)
{
    if (!Known(code_page) || wide == nullptr || capacity < 0) {
        return 0;
    }
    const int32_t units = Length_Of(wide, length);
    if (capacity == 0) {
        return units;
    }
    if (text == nullptr || capacity < units) {
        return 0;
    }
    // Only the first byte of default_char is used, so each unit that does not fit still yields
    // exactly one byte.
    const char fallback = default_char != nullptr ? default_char[0] : '?';
    bool defaulted = false;
    for (int32_t i = 0; i < units; ++i) {
        const bool fits = wide[i] <= 0xFF;
        defaulted = defaulted || !fits;
        text[i] = fits ? char(uint8_t(wide[i])) : fallback;
    }
    // Written only after a conversion; a size query or a failure returns earlier and leaves the
    // caller's flag untouched.
    if (used_default != nullptr) {
        *used_default = defaulted;
    }
    return units;
}

std::u16string Widen_Latin1(std::string_view text)
{
    std::u16string out(text.size(), u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = char16_t(uint8_t(text[i]));
    }
    return out;
}

std::string Narrow_Latin1(std::u16string_view text)
{
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = text[i] <= 0xFF ? char(uint8_t(text[i])) : '?';
    }
    return out;
}

uint8_t Char_To_Oem(uint8_t ch)
{
    static constexpr uint8_t OEM[128] = {
        0x3F, 0x3F, 0x3F, 0x9F, 0x3F, 0x2E, 0x3F, 0x3F, 0x3F, 0x3F, 0x53, 0x3F, 0x3F, 0x3F, 0x5A, 0x3F,
        0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x3F, 0x20, 0x54, 0x73, 0x3F, 0x3F, 0x3F, 0x7A, 0x59,
        0xFF, 0xAD, 0x9B, 0x9C, 0x3F, 0x9D, 0x3F, 0x3F, 0x20, 0x3F, 0xA6, 0xAE, 0xAA, 0x3F, 0x3F, 0x20,
        0xF8, 0xF1, 0xFD, 0x33, 0x20, 0xE6, 0x3F, 0xFA, 0x20, 0x31, 0xA7, 0xAF, 0xAC, 0xAB, 0x3F, 0xA8,
        0x41, 0x41, 0x41, 0x41, 0x8E, 0x8F, 0x92, 0x80, 0x45, 0x90, 0x45, 0x45, 0x49, 0x49, 0x49, 0x49,
        0x3F, 0xA5, 0x4F, 0x4F, 0x4F, 0x4F, 0x99, 0x3F, 0x3F, 0x55, 0x55, 0x55, 0x9A, 0x59, 0x3F, 0xE1,
        0x85, 0xA0, 0x83, 0x61, 0x84, 0x86, 0x91, 0x87, 0x8A, 0x82, 0x88, 0x89, 0x8D, 0xA1, 0x8C, 0x8B,
        0x3F, 0xA4, 0x95, 0xA2, 0x93, 0x6F, 0x94, 0xF6, 0x3F, 0x97, 0xA3, 0x96, 0x81, 0x79, 0x3F, 0x98,
    };
    // Bytes 0x80 to 0xFF index the table as 0 to 127, which is why it has 128 entries.
    return ch < 0x80 ? ch : OEM[ch - 0x80];
}
