#pragma once
#include <cstddef>
#include <cstdint>

#include "foundation/wide_char.h"

// Text style of chat lines in the message list.
constexpr uint32_t CHAT_STYLE = 0x4046;

// How long a chat line stays: the rules' "MessageDelay" minutes in 16-ms
// ticks (0 without rules).
int32_t Chat_Message_Ticks();

// A wide name as 8-bit text: units above 0xFF become '?'; cut to the
// buffer and always terminated.
void Narrow_Name(char* out, std::size_t capacity, const WideChar* name);
