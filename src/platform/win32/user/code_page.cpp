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
    if (wide == nullptr || capacity < units) {
        return 0;
    }
    for (int32_t i = 0; i < units; ++i) {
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
    const char fallback = default_char != nullptr ? default_char[0] : '?';
    bool defaulted = false;
    for (int32_t i = 0; i < units; ++i) {
        const bool fits = wide[i] <= 0xFF;
        defaulted = defaulted || !fits;
        text[i] = fits ? char(uint8_t(wide[i])) : fallback;
    }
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
