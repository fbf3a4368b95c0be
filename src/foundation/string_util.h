#pragma once

#include <cstdint>

// Removes characters of code 0x20 and below (read as unsigned bytes) at both
// ends in place, moving the rest to the start; returns text (null stays null).
char* String_Trim(char* text);

// Value of the leading hexadecimal digits (0-9, A-F, a-f), stopping at the
// first other character; 0 when there are none or text is null.  Digits past
// the eighth shift the earlier ones out (the value wraps in 32 bits).
int32_t Hex_String_To_Int(const char* text);
