#pragma once
#include <cstdint>

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and '=' padding, as the
// binary blocks of INI files store their bytes.

// Characters needed to encode length bytes (padding included); 0 for a
// length below 1 or one whose text would not fit in an int32.
int32_t Base64_Encoded_Length(int32_t length);

// Encodes length bytes into destination, which has room for size characters;
// writes no terminator. Only whole groups of four characters are written, so
// a short destination takes as many whole groups as fit. Returns the
// characters written.
int32_t Base64_Encode(const void* source, int32_t length, char* destination, int32_t size);

// Decodes length characters into destination, which has room for size bytes,
// and returns the bytes written. Characters outside the alphabet (blanks, line
// breaks, stray punctuation) are skipped; the first '=' ends the data. A final
// group of two or three characters gives one or two bytes; a lone last
// character gives nothing. Output beyond size is dropped.
int32_t Base64_Decode(const char* source, int32_t length, void* destination, int32_t size);
