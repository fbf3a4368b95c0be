#pragma once

#include <cstdint>

#include "foundation/wide_char.h"

// Narrowing and widening used by every wide/narrow conversion of the
// foundation: a unit below 0x100 maps to the byte of the same value (Latin-1);
// any other unit becomes '?', so a narrowed text never gains an early
// terminator or an unrelated character.  Widening maps each byte to the unit
// of the same value.
inline char Wide_To_Narrow_Char(WideChar unit) noexcept
{
    return unit < 0x100 ? static_cast<char>(static_cast<unsigned char>(unit)) : '?';
}
inline WideChar Narrow_To_Wide_Char(char byte) noexcept
{
    return static_cast<WideChar>(static_cast<unsigned char>(byte));
}

// Heap-held UTF-16 text, the twin of Kstring.  The one field is the text
// pointer; null is the empty text and an empty text is always stored as null.
class WideString {
public:
    WideString() = default;
    WideString(const WideChar* text);
    // Widened copy of an 8-bit text.
    explicit WideString(const char* text);
    WideString(const WideString& other);
    WideString(WideString&& other) noexcept : Text(other.Text) { other.Text = nullptr; }
    ~WideString();

    // No change when the texts are already equal; null or "" clears.
    WideString& operator=(const WideChar* text);
    WideString& operator=(const WideString& other);
    WideString& operator=(WideString&& other) noexcept;

    // Exact comparison; a null argument reads as the empty text.
    bool operator==(const WideChar* text) const;
    bool operator==(const WideString& other) const { return *this == other.Text; }
    // Ignores the case of A-Z only.
    bool Equals_No_Case(const WideChar* text) const;

    WideString operator+(const WideChar* text) const;
    WideString operator+(const WideString& other) const { return *this + other.Text; }
    WideString& operator+=(const WideChar* text);
    WideString& operator+=(const WideString& other) { return *this += other.Text; }

    int32_t Length() const;
    const WideChar* Peek() const;
    // 0 outside the text.
    WideChar Char_At(int32_t index) const;
    bool Is_Empty() const { return Text == nullptr; }
    void Clear();
    // Keeps the first count units.
    void Truncate(int32_t count);
    // Removes from the end every unit that occurs in set.
    void Replace(const WideChar* set);
    // True when every unit is below U+0100 (also for the empty text).
    bool Is_Latin1() const;

    void To_Lower();
    int32_t To_Int() const;
    WideString& From_Int(int32_t value, int32_t width = 0);
    WideString& From_Narrow(const char* text);

    // The same tokenizer and editing helpers as Kstring, for wide text.
    int32_t Find(int32_t start, const WideChar* separators, WideString& token) const;
    int32_t Next_Comma_Field(int32_t position, WideString& field) const;
    void Trim(const WideChar* set);
    int32_t Find_Char(WideChar character) const;
    bool Cut_At(WideChar character);
    void Remove_Leading(WideChar character);
    void Replace_Char(WideChar from, WideChar to);

    WideChar* Text = nullptr;

private:
    void Take(WideChar* text);
};

// Removes units up to 0x20 at both ends in place, moving the rest to the
// start; returns text (null stays null).
WideChar* Wide_String_Trim(WideChar* text);

// Narrows text (see Wide_To_Narrow_Char) into the next of a ring of eight
// 1,024-byte buffers, at most 1,023 characters; null for null.  The ring is
// per thread; a result stays valid for seven further calls on that thread.
char* Wide_To_Narrow_Temp(const WideChar* text);
