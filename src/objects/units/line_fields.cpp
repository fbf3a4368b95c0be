#include "objects/units/line_fields.h"

#include <cerrno>
#include <cstdlib>

std::vector<std::string> Split_Line_Fields(const char* text)
{
    std::vector<std::string> fields;
    std::string field;
    auto flush = [&] {
        const size_t first = field.find_first_not_of(" \t");
        const size_t last = field.find_last_not_of(" \t");
        fields.push_back(first == std::string::npos ? std::string() : field.substr(first, last - first + 1));
        field.clear();
    };
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            flush();
        } else {
            field += *p;
        }
    }
    flush();
    return fields;
}

bool Read_Line_Number(const std::string& text, int32_t& value)
{
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
        return false;
    }
    value = static_cast<int32_t>(number);
    return true;
}
