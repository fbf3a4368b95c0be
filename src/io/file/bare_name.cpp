/*
 * Both overloads apply one test, the pointer form after measuring its text.
 */
#include "io/file/bare_name.h"

#include <cstring>

bool Is_Bare_File_Name(std::string_view name, size_t max_length)
{
    return !name.empty() && name.size() <= max_length && name.find_first_of("/\\:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// With max_length 8, a 12-character name is measured as 9 and so fails the size test.
bool Is_Bare_File_Name(const char* name, size_t max_length)
{
    // Only one character past the limit is looked at.
    return name != nullptr && Is_Bare_File_Name(std::string_view(name, strnlen(name, max_length + 1)), max_length);
}
