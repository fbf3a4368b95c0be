#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

// Fills a translated pattern with up to two integers, trusting nothing in
// it: only "%d", "%i" and "%u" are conversions, with the flags "-+ #0", a
// width of at most two digits and an optional position "1$" or "2$"; "%%"
// is one '%'. Everything else, and a conversion past the second integer,
// is copied as it stands, so a pattern with "%s" or "%n" prints them.
//
//   Format_Integers(out, 64, u"%d of %d", 30, 40)    -> "30 of 40"
//   Format_Integers(out, 64, u"%2$d<%1$03u", 7, 9)   -> "9<007"
//   Format_Integers(out, 64, u"%s: %d", 1, 2)        -> "%s: 1"
//
// The result is cut to size - 1 units and always ended; its length is the
// answer. Nothing is written when size is 0 or less.
int32_t Format_Integers(WideChar* out, int32_t size, const WideChar* pattern, int32_t first, int32_t second);
