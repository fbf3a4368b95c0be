#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

// The check word that marks the chat lines and taunts of one game: every
// character of the text lower-cased (ASCII and Latin-1 capitals only, so
// that every machine agrees) and folded in order with Add_CRC from 0.
// Null or empty text gives 0.
uint32_t Identity_Checksum(const WideChar* text);

// A player's colour (0..8, -2 random) to its colour scheme: 3, 11, 21, 29,
// 13, 25, 17, 15, 5; -2 gives 5; any other value is returned unchanged.
int32_t Color_To_Scheme(int32_t color);
