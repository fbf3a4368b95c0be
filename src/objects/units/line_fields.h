#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The fields of a scenario object line: split at every ",", blanks around
// each taken off; an empty text is one empty field.
std::vector<std::string> Split_Line_Fields(const char* text);
// A whole decimal number within the 32-bit range; false (the value as it
// was) for anything else.
bool Read_Line_Number(const std::string& text, int32_t& value);
