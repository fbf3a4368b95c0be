#pragma once

#include <cstdint>
#include <cstring>

// Character-type generic helpers shared by Kstring and WideString.  Texts are
// heap blocks made with new[]; an empty text is always null.
namespace text_ops {

template <class C>
int32_t Length(const C* text)
{
    if (text == nullptr) {
        return 0;
    }
    int32_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

// A new block holding count units of text and a terminator; null when count
// is 0 or less.
template <class C>
C* Duplicate(const C* text, int32_t count)
{
    if (text == nullptr || count <= 0) {
        return nullptr;
    }
    C* copy = new C[static_cast<size_t>(count) + 1];
    std::memcpy(copy, text, static_cast<size_t>(count) * sizeof(C));
    copy[count] = 0;
    return copy;
}

template <class C>
C* Concatenate(const C* a, const C* b)
{
    const int32_t la = Length(a);
    const int32_t lb = Length(b);
    if (la + lb == 0) {
        return nullptr;
    }
    C* joined = new C[static_cast<size_t>(la) + static_cast<size_t>(lb) + 1];
    if (la > 0) {
        std::memcpy(joined, a, static_cast<size_t>(la) * sizeof(C));
    }
    if (lb > 0) {
        std::memcpy(joined + la, b, static_cast<size_t>(lb) * sizeof(C));
    }
    joined[la + lb] = 0;
    return joined;
}

template <class C>
constexpr unsigned Unit(C c)
{
    if constexpr (sizeof(C) == 1) {
        return static_cast<unsigned char>(c);
    } else {
        return static_cast<unsigned>(c);
    }
}

template <class C>
constexpr C Lower(C c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<C>(c - 'A' + 'a') : c;
}

// Null reads as the empty text.
template <class C>
bool Equal(const C* a, const C* b, bool ignore_case)
{
    static constexpr C empty[1] = {0};
    if (a == nullptr) {
        a = empty;
    }
    if (b == nullptr) {
        b = empty;
    }
    for (;; ++a, ++b) {
        const C ca = ignore_case ? Lower(*a) : *a;
        const C cb = ignore_case ? Lower(*b) : *b;
        if (ca != cb) {
            return false;
        }
        if (ca == 0) {
            return true;
        }
    }
}

template <class C>
bool In_Set(C c, const C* set)
{
    if (set == nullptr || c == 0) {
        return false;
    }
    for (; *set != 0; ++set) {
        if (*set == c) {
            return true;
        }
    }
    return false;
}

template <class C>
int32_t Find_Char(const C* text, C character)
{
    if (text == nullptr || character == 0) {
        return -1;
    }
    for (int32_t i = 0; text[i] != 0; ++i) {
        if (text[i] == character) {
            return i;
        }
    }
    return -1;
}

// atoi: leading blanks, an optional sign, then decimal digits; wraps in 32
// bits instead of overflowing.
template <class C>
int32_t To_Int(const C* text)
{
    if (text == nullptr) {
        return 0;
    }
    while (*text == ' ' || (*text >= '\t' && *text <= '\r')) {
        ++text;
    }
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    uint32_t value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10u + static_cast<uint32_t>(*text - '0');
        ++text;
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

// Writes the decimal form of value, zero-padded to width digits and sign, into
// out (at least 24 units); returns the count written.
template <class C>
int32_t Format_Int(C* out, int32_t value, int32_t width)
{
    char digits[12];
    int32_t count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10u);
        magnitude /= 10u;
    } while (magnitude != 0);
    if (width > 22) {
        width = 22;
    }
    int32_t length = 0;
    if (value < 0) {
        out[length++] = '-';
    }
    for (int32_t pad = (value < 0 ? 1 : 0) + count; pad < width; ++pad) {
        out[length++] = '0';
    }
    while (count > 0) {
        out[length++] = static_cast<C>(digits[--count]);
    }
    out[length] = 0;
    return length;
}

// Span [begin, begin + count) of a text.
struct Span {
    int32_t Begin = 0;
    int32_t Count = 0;
};

// The tokenizer of Kstring::Find; returns the position after the token, or -1.
template <class C>
int32_t Find_Token(const C* text, int32_t start, const C* separators, Span& token)
{
    const int32_t length = Length(text);
    if (start < 0 || start >= length) {
        return -1;
    }
    int32_t position = start;
    while (position < length && In_Set(text[position], separators)) {
        ++position;
    }
    if (position >= length) {
        return -1;
    }
    token.Begin = position;
    while (position < length && !In_Set(text[position], separators)) {
        ++position;
    }
    token.Count = position - token.Begin;
    return position;
}

template <class C>
int32_t Comma_Field(const C* text, int32_t position, Span& field)
{
    const int32_t length = Length(text);
    if (position < 0 || position >= length) {
        return -1;
    }
    field.Begin = position;
    while (position < length && text[position] != ',') {
        ++position;
    }
    field.Count = position - field.Begin;
    return position < length ? position + 1 : length;
}

// The part of text left after removing set characters from both ends.
template <class C>
Span Trimmed(const C* text, const C* set)
{
    Span span;
    int32_t end = Length(text);
    int32_t begin = 0;
    while (begin < end && In_Set(text[begin], set)) {
        ++begin;
    }
    while (end > begin && In_Set(text[end - 1], set)) {
        --end;
    }
    span.Begin = begin;
    span.Count = end - begin;
    return span;
}

// Removes units up to 0x20 at both ends in place, moving the rest to the
// start.
template <class C>
C* Trim_Blanks(C* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    C* first = text;
    while (*first != 0 && Unit(*first) <= 0x20) {
        ++first;
    }
    int32_t count = Length(first);
    while (count > 0 && Unit(first[count - 1]) <= 0x20) {
        --count;
    }
    if (first != text) {
        std::memmove(text, first, static_cast<size_t>(count) * sizeof(C));
    }
    text[count] = 0;
    return text;
}

}  // namespace text_ops
