/*
 * Provides GUID formatting, counted strings and minimal OLE entry points. The string functions
 * share one layout: SysAllocString puts a 32-bit byte count in front of the text and returns a
 * pointer just past it, and SysStringLen and SysFreeString step back over that count.
 */
#include "platform/com/automation.h"

#include <cstring>
#include <new>

HRESULT OleInitialize(void*)
{
    return S_OK;
}

void OleUninitialize() {}

int32_t StringFromGUID2(const GUID& id, char16_t* text, int32_t capacity)
{
    if (text == nullptr || capacity < GUID_TEXT_UNITS) {
        return 0;
    }
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    int32_t at = 0;
    const auto put_hex = [&](uint32_t value, int digits) {
        // Goes from the highest hex digit to the lowest and keeps leading zeros: 0x0A with two
        // digits shifts by 4, then 0, and writes 0A.
        for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
            text[at++] = static_cast<char16_t>(DIGITS[(value >> shift) & 0xF]);
        }
    };
    text[at++] = u'{';
    put_hex(id.Data1, 8);
    text[at++] = u'-';
    put_hex(id.Data2, 4);
    text[at++] = u'-';
    put_hex(id.Data3, 4);
    text[at++] = u'-';
    put_hex(id.Data4[0], 2);
    put_hex(id.Data4[1], 2);
    text[at++] = u'-';
    for (int i = 2; i < 8; ++i) {
        put_hex(id.Data4[i], 2);
    }
    text[at++] = u'}';
    text[at++] = 0;
    // The count includes the closing zero: 32 digits, 4 hyphens, 2 braces and the zero make 39.
    return at;
}

BSTR SysAllocString(const char16_t* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    uint32_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    // The byte count, the units and the zero, in 32-bit words so that the
    // count stays aligned.
    const size_t bytes = sizeof(uint32_t) + (size_t(length) + 1) * sizeof(char16_t);
    // Rounded up to whole words: two characters need 4 + 6 = 10 bytes, so 3 words.
    auto* block = new (std::nothrow) uint32_t[(bytes + sizeof(uint32_t) - 1) / sizeof(uint32_t)];
    if (block == nullptr) {
        return nullptr;
    }
    // The count is in bytes and leaves out the zero, so two characters store 4.
    block[0] = length * static_cast<uint32_t>(sizeof(char16_t));
    auto* units = reinterpret_cast<char16_t*>(block + 1);
    std::memcpy(units, text, (size_t(length) + 1) * sizeof(char16_t));
    return units;
}

void SysFreeString(BSTR text)
{
    if (text != nullptr) {
        // delete[] needs the start of the block, so text must be a pointer that SysAllocString
        // returned.
        delete[] (reinterpret_cast<uint32_t*>(text) - 1);
    }
}

uint32_t SysStringLen(BSTR text)
{
    return text == nullptr ? 0 : (reinterpret_cast<const uint32_t*>(text) - 1)[0] / sizeof(char16_t);
}

HRESULT LoadTypeLib(const char16_t*, ITypeLib** library)
{
    if (library == nullptr) {
        return E_INVALIDARG;
    }
    *library = nullptr;
    // Loading fails for every path, with the output already set to null.
    return TYPE_E_CANTLOADLIBRARY;
}
