#pragma once

#include <cstdint>

#include "foundation/wide_char.h"

// Heap-held 8-bit text.  The one field is the text pointer; null is the empty
// text.  An empty text is always stored as null, so every empty Kstring looks
// the same and two Kstrings compare equal exactly when their texts match.
// The object is a single owning pointer and may be moved bitwise.
class Kstring {
public:
    Kstring() = default;
    Kstring(const char* text);
    Kstring(const Kstring& other);
    Kstring(Kstring&& other) noexcept : Text(other.Text) { other.Text = nullptr; }
    ~Kstring();

    // Assignment leaves the object alone when the texts are already equal;
    // assigning null or "" clears it.
    Kstring& operator=(const char* text);
    Kstring& operator=(const Kstring& other);
    Kstring& operator=(Kstring&& other) noexcept;

    // Exact, letter case counts.  A null argument reads as the empty text.
    bool operator==(const char* text) const;
    bool operator==(const Kstring& other) const { return *this == other.Text; }
    // Ignores the case of A-Z only.
    bool Equals_No_Case(const char* text) const;

    Kstring operator+(const char* text) const;
    Kstring operator+(const Kstring& other) const { return *this + other.Text; }
    Kstring& operator+=(const char* text);
    Kstring& operator+=(const Kstring& other) { return *this += other.Text; }

    int32_t Length() const;
    const char* Peek() const { return Text != nullptr ? Text : ""; }
    // 0 outside the text.
    char Char_At(int32_t index) const;
    bool Is_Empty() const { return Text == nullptr; }
    void Clear();

    // Lowers A-Z in place; other bytes are kept.
    void To_Lower();
    // Decimal like atoi: optional blanks and sign, leading digits; 0 without.
    int32_t To_Int() const;
    // Decimal text of value; a positive width pads with leading zeros.
    Kstring& From_Int(int32_t value, int32_t width = 0);
    // Narrow copy of a wide text (see Wide_To_Narrow_Char for the mapping).
    Kstring& From_Wide(const WideChar* text);

    // Tokenizer: from start, skips every character of separators, copies the
    // characters up to the next separator into token and returns the position
    // after the token.  Returns -1 with token unchanged for a negative start
    // or when only separators remain.
    int32_t Find(int32_t start, const char* separators, Kstring& token) const;
    // Cuts the field from position up to the next comma (empty fields count)
    // into field; returns the position after that comma, or Length() for the
    // last field.  Returns -1 with field unchanged when position is negative
    // or at or past the end.
    int32_t Next_Comma_Field(int32_t position, Kstring& field) const;
    // Removes every character of set from both ends.
    void Trim(const char* set);
    // Index of the first occurrence of character, or -1.
    int32_t Find_Char(char character) const;
    // Keeps the text before the first occurrence of character; false (and no
    // change) when it does not occur.
    bool Cut_At(char character);
    // Removes the run of character at the start of the text.
    void Remove_Leading(char character);
    // Replaces every occurrence of from by to (to must not be 0).
    void Replace_Char(char from, char to);

    char* Text = nullptr;

private:
    void Take(char* text);
};
