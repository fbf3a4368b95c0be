#pragma once
#include <cstddef>
#include <string_view>

// Names that come from data (rules, scenarios, string tables, movie lists)
// and become file names. Only a bare name is accepted: not empty, at most
// max_length characters, no folder separator ('/', '\\'), no drive (':') and
// no "..". Such a name is then found in the open archives and the program's
// data folders like any file; anything else names no file at all.
bool Is_Bare_File_Name(std::string_view name, size_t max_length);
// A null name is no name.
bool Is_Bare_File_Name(const char* name, size_t max_length);
