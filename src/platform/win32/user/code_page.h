#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// Narrow texts are Latin-1: each byte is the code point of the same value,
// 0x80-0x9F included, whether a text is widened by MultiByteToWideChar or
// byte by byte. Narrowing gives '?' for a unit above 0xFF.

constexpr uint32_t CP_ACP = 0;
constexpr uint32_t CP_OEMCP = 1;
constexpr uint32_t CP_LATIN1 = 28591;
// Accepted and ignored: Latin-1 has no composed forms to choose between.
constexpr uint32_t MB_PRECOMPOSED = 1;

// Converts `length` bytes (-1: up to and with the zero) into at most
// `capacity` units; capacity 0 asks for the units needed. Returns the units
// written (or needed), 0 for an unknown code page, a null text, or too small
// a buffer. Every code page here is Latin-1.
int32_t MultiByteToWideChar(uint32_t code_page, uint32_t flags, const char* text, int32_t length, char16_t* wide,
                            int32_t capacity);
// The other way; units above 0xFF become the default character ('?', or the
// first byte of default_char) and set *used_default.
int32_t WideCharToMultiByte(uint32_t code_page, uint32_t flags, const char16_t* wide, int32_t length, char* text,
                            int32_t capacity, const char* default_char, bool* used_default);

// The byte-wise forms.
std::u16string Widen_Latin1(std::string_view text);
std::string Narrow_Latin1(std::u16string_view text);

// One Windows-1252 byte in code page 437 (the OEM set, as CharToOemBuffA
// turns it): bytes below 0x80 stay; the others become their code page 437
// letter, else the letter without its accent, else '?'.
uint8_t Char_To_Oem(uint8_t ch);
