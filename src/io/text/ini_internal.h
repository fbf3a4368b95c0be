#pragma once

// Character tests shared by the INI parser (ini.cpp) and its typed getters
// and setters (ini_values.cpp).
namespace ini_internal {

// Characters 0x20 and below are blanks: trimmed from names and values.
inline bool Is_Blank(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

inline char Upper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

}  // namespace ini_internal
