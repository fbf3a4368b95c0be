#pragma once
#include <cstdint>

// The digest of a command-line word, the same whatever the word's letter
// case: the CRC of the upper-cased word. One hidden option is recognised by
// its digest alone.
uint32_t Option_Word_Digest(const char* word);

// The word "-INTRO" (any case): its digest asks for the intro movie at this
// start.
inline constexpr uint32_t INTRO_OPTION_DIGEST = 0x34C19787u;
