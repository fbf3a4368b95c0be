/*
 * Implements a narrow string that owns one heap array, with null standing for no text. Scanning,
 * comparing and copying are left to text_ops; most changes build a new array first and hand it to
 * Take, which swaps it in and frees the old one. Case folding and character replacement edit the
 * array in place, as they keep its length.
 */
#include "foundation/kstring.h"

#include "foundation/text_ops.h"
#include "foundation/wide_string.h"

Kstring::Kstring(const char* text) : Text(text_ops::Duplicate(text, text_ops::Length(text))) {}

Kstring::Kstring(const Kstring& other) : Kstring(other.Text) {}

Kstring::~Kstring()
{
    delete[] Text;
}

// Frees the old text after the new one is in place, so a source that points
// into the old text stays readable until it has been copied.
void Kstring::Take(char* text)
{
    char* old = Text;
    Text = text;
    delete[] old;
}

Kstring& Kstring::operator=(const char* text)
{
    // Equal text keeps the present array, which also turns self-assignment into a no-op.
    if (!(*this == text)) {
        Take(text_ops::Duplicate(text, text_ops::Length(text)));
    }
    return *this;
}

Kstring& Kstring::operator=(const Kstring& other)
{
    return *this = other.Text;
}

Kstring& Kstring::operator=(Kstring&& other) noexcept
{
    // Without this test a self-move would free the text and leave the string null.
    if (this != &other) {
        delete[] Text;
        Text = other.Text;
        other.Text = nullptr;
    }
    return *this;
}

bool Kstring::operator==(const char* text) const
{
    return text_ops::Equal<char>(Text, text, false);
}

bool Kstring::Equals_No_Case(const char* text) const
{
    return text_ops::Equal<char>(Text, text, true);
}

Kstring Kstring::operator+(const char* text) const
{
    Kstring joined;
    joined.Text = text_ops::Concatenate<char>(Text, text);
    return joined;
}

Kstring& Kstring::operator+=(const char* text)
{
    // Appending nothing skips the reallocation, so pointers into the present text stay valid.
    if (text != nullptr && *text != 0) {
        Take(text_ops::Concatenate<char>(Text, text));
    }
    return *this;
}

int32_t Kstring::Length() const
{
    return text_ops::Length(Text);
}

char Kstring::Char_At(int32_t index) const
{
    // An index equal to the length gives 0 as well, and so does a negative one.
    return (index >= 0 && index < Length()) ? Text[index] : 0;
}

void Kstring::Clear()
{
    Take(nullptr);
}

void Kstring::To_Lower()
{
    for (char* c = Text; c != nullptr && *c != 0; ++c) {
        *c = text_ops::Lower(*c);
    }
}

int32_t Kstring::To_Int() const
{
    return text_ops::To_Int(Text);
}

Kstring& Kstring::From_Int(int32_t value, int32_t width)
{
    char buffer[24];
    text_ops::Format_Int(buffer, value, width);
    return *this = buffer;
}

Kstring& Kstring::From_Wide(const WideChar* text)
{
    const int32_t length = text_ops::Length(text);
    char* narrow = nullptr;
    // An empty source leaves narrow null, so the string ends up without an array.
    if (length > 0) {
        narrow = new char[static_cast<size_t>(length) + 1];
        for (int32_t i = 0; i < length; ++i) {
            narrow[i] = Wide_To_Narrow_Char(text[i]);
        }
        narrow[length] = 0;
    }
    Take(narrow);
    return *this;
}

int32_t Kstring::Find(int32_t start, const char* separators, Kstring& token) const
{
    text_ops::Span span;
    const int32_t next = text_ops::Find_Token<char>(Text, start, separators, span);
    // A negative result leaves token as it was. Otherwise the piece is duplicated before Take
    // frees anything, so token may be this very string.
    if (next >= 0) {
        token.Take(text_ops::Duplicate<char>(Text + span.Begin, span.Count));
    }
    return next;
}

int32_t Kstring::Next_Comma_Field(int32_t position, Kstring& field) const
{
    text_ops::Span span;
    const int32_t next = text_ops::Comma_Field<char>(Text, position, span);
    if (next >= 0) {
        field.Take(text_ops::Duplicate<char>(Text + span.Begin, span.Count));
    }
    return next;
}

void Kstring::Trim(const char* set)
{
    const text_ops::Span span = text_ops::Trimmed<char>(Text, set);
    // The trimmed span lies within the text, so an equal count means nothing was removed and no
    // new array is needed.
    if (span.Count != Length()) {
        Take(text_ops::Duplicate<char>(Text + span.Begin, span.Count));
    }
}

int32_t Kstring::Find_Char(char character) const
{
    return text_ops::Find_Char<char>(Text, character);
}

bool Kstring::Cut_At(char character)
{
    const int32_t index = Find_Char(character);
    if (index < 0) {
        return false;
    }
    // The index doubles as the number of characters kept: cutting "ab=c" at '=' finds index 2 and
    // leaves "ab".
    Take(text_ops::Duplicate<char>(Text, index));
    return true;
}

void Kstring::Remove_Leading(char character)
{
    int32_t count = 0;
    // A zero character would match the terminator and carry the count past the end of the array,
    // so it is excluded first.
    while (character != 0 && Text != nullptr && Text[count] == character) {
        ++count;
    }
    if (count > 0) {
        Take(text_ops::Duplicate<char>(Text + count, Length() - count));
    }
}

void Kstring::Replace_Char(char from, char to)
{
    // Writing a zero would cut the text short at the first match, and a zero to look for is not
    // reached by the loop.
    if (from == 0 || to == 0) {
        return;
    }
    for (char* c = Text; c != nullptr && *c != 0; ++c) {
        if (*c == from) {
            *c = to;
        }
    }
}
