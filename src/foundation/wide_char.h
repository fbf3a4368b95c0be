#pragma once

#include <cstddef>

// One UTF-16 code unit; the single project type for wide text.
using WideChar = char16_t;

// Length of a NUL-terminated wide text; 0 for null.
inline std::size_t Wide_Length(const WideChar* text) noexcept
{
    if (text == nullptr) {
        return 0;
    }
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// Copies at most capacity-1 units and always terminates (capacity > 0).
// Returns the number of units copied.
inline std::size_t Wide_Copy(WideChar* destination, const WideChar* source, std::size_t capacity) noexcept
{
    if (destination == nullptr || capacity == 0) {
        return 0;
    }
    std::size_t count = 0;
    if (source != nullptr) {
        while (count + 1 < capacity && source[count] != 0) {
            destination[count] = source[count];
            ++count;
        }
    }
    destination[count] = 0;
    return count;
}

// Lexicographic comparison by code unit; null sorts as empty.
inline int Wide_Compare(const WideChar* a, const WideChar* b) noexcept
{
    static constexpr WideChar empty[1] = {0};
    if (a == nullptr) {
        a = empty;
    }
    if (b == nullptr) {
        b = empty;
    }
    while (*a != 0 && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<int>(*a) - static_cast<int>(*b);
}

// As Wide_Compare with the letters A to Z folded to lower case.
inline int Wide_Compare_No_Case(const WideChar* a, const WideChar* b) noexcept
{
    static constexpr WideChar empty[1] = {0};
    const auto fold = [](WideChar c) { return c >= u'A' && c <= u'Z' ? WideChar(c - u'A' + u'a') : c; };
    if (a == nullptr) {
        a = empty;
    }
    if (b == nullptr) {
        b = empty;
    }
    while (*a != 0 && fold(*a) == fold(*b)) {
        ++a;
        ++b;
    }
    return static_cast<int>(fold(*a)) - static_cast<int>(fold(*b));
}
