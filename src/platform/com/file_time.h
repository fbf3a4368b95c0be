#pragma once
#include <cstdint>

#include "platform/com/com.h"

// The wall clock as a FILETIME: 100-nanosecond units since 1601-01-01 UTC.
// Only save-game summaries read it; nothing compared between runs does.

// A source of FILETIME values.
using FileTimeSource = uint64_t (*)();

// Replaces the wall clock (tests); nullptr restores the real one.
void Set_File_Time_Source(FileTimeSource source);

// The current time; E_POINTER for a null argument.
HRESULT CoFileTimeNow(FILETIME* time);
