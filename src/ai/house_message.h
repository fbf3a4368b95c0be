#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

inline constexpr int32_t HOUSE_MESSAGE_LENGTH = 256;

// The pattern with each "%s" (or "%ls") replaced by the next name, "%%" by
// "%"; cut to HOUSE_MESSAGE_LENGTH characters with the terminator.
void Format_House_Names(WideChar* out, const WideChar* pattern, const WideChar* first, const WideChar* second);
// The labelled text, filled with the names, over the game view in the
// colour for the rules' "MessageDelay".
void House_Message(const char* label, int32_t color, const WideChar* first, const WideChar* second);
