/*
 * Keeps each wide text in one heap array that its object owns, and hands searching, comparing and
 * copying to text_ops. Operations that change the length build a new array first and then pass it
 * to Take, which frees the old one; To_Lower and Replace_Char write into the array in place.
 * Pointers from Peek or Text therefore go stale once a call replaces the array. Empty text is kept
 * as null, because Is_Empty tests nothing but the pointer.
 */
#include "foundation/wide_string.h"

#include "foundation/text_ops.h"

namespace {

WideChar* Widen(const char* text)
{
    const int32_t length = text_ops::Length(text);
    // Null, not a one-unit array holding just the terminator, keeps Is_Empty true for empty input.
    if (length == 0) {
        return nullptr;
    }
    WideChar* wide = new WideChar[static_cast<size_t>(length) + 1];
    for (int32_t i = 0; i < length; ++i) {
        wide[i] = Narrow_To_Wide_Char(text[i]);
    }
    wide[length] = 0;
    return wide;
}

}  // namespace

WideString::WideString(const WideChar* text) : Text(text_ops::Duplicate(text, text_ops::Length(text))) {}

WideString::WideString(const char* text) : Text(Widen(text)) {}

WideString::WideString(const WideString& other) : WideString(other.Text) {}

WideString::~WideString()
{
    delete[] Text;
}

// Adopts an array made with new[], or null. Callers finish building it before the call, so their
// source may lie inside the text that is freed here.
void WideString::Take(WideChar* text)
{
    WideChar* old = Text;
    Text = text;
    delete[] old;
}

WideString& WideString::operator=(const WideChar* text)
{
    // Equal text keeps the present array, so assigning a string to itself costs no copy and leaves
    // earlier Peek pointers valid.
    if (!(*this == text)) {
        Take(text_ops::Duplicate(text, text_ops::Length(text)));
    }
    return *this;
}

WideString& WideString::operator=(const WideString& other)
{
    return *this = other.Text;
}

WideString& WideString::operator=(WideString&& other) noexcept
{
    // Without this test a self-move would free the text and end up empty.
    if (this != &other) {
        delete[] Text;
        Text = other.Text;
        other.Text = nullptr;
    }
    return *this;
}

bool WideString::operator==(const WideChar* text) const
{
    return text_ops::Equal<WideChar>(Text, text, false);
}

bool WideString::Equals_No_Case(const WideChar* text) const
{
    return text_ops::Equal<WideChar>(Text, text, true);
}

WideString WideString::operator+(const WideChar* text) const
{
    WideString joined;
    joined.Text = text_ops::Concatenate<WideChar>(Text, text);
    return joined;
}

WideString& WideString::operator+=(const WideChar* text)
{
    // Appending nothing keeps the array. Otherwise both halves are joined before Take frees the
    // left one, so s += s works.
    if (text != nullptr && *text != 0) {
        Take(text_ops::Concatenate<WideChar>(Text, text));
    }
    return *this;
}

int32_t WideString::Length() const
{
    return text_ops::Length(Text);
}

const WideChar* WideString::Peek() const
{
    // Callers get a readable terminator instead of null; this array is static and shared by all
    // empty strings.
    static constexpr WideChar empty[1] = {0};
    return Text != nullptr ? Text : empty;
}

WideChar WideString::Char_At(int32_t index) const
{
    return (index >= 0 && index < Length()) ? Text[index] : 0;
}

void WideString::Clear()
{
    Take(nullptr);
}

void WideString::Truncate(int32_t count)
{
    if (count < Length()) {
        Take(text_ops::Duplicate<WideChar>(Text, count));
    }
}

void WideString::Replace(const WideChar* set)
{
    // Only the tail is cut, nothing is substituted: "ab, " with the set ", " counts down from 4 to
    // 2 and leaves "ab".
    int32_t count = Length();
    while (count > 0 && text_ops::In_Set(Text[count - 1], set)) {
        --count;
    }
    Truncate(count);
}

bool WideString::Is_Latin1() const
{
    // True means that Wide_To_Narrow_Char turns no unit of this text into '?'.
    for (const WideChar* c = Text; c != nullptr && *c != 0; ++c) {
        if (*c >= 0x100) {
            return false;
        }
    }
    return true;
}

void WideString::To_Lower()
{
    for (WideChar* c = Text; c != nullptr && *c != 0; ++c) {
        *c = text_ops::Lower(*c);
    }
}

int32_t WideString::To_Int() const
{
    return text_ops::To_Int(Text);
}

WideString& WideString::From_Int(int32_t value, int32_t width)
{
    WideChar buffer[24];
    text_ops::Format_Int(buffer, value, width);
    return *this = buffer;
}

WideString& WideString::From_Narrow(const char* text)
{
    Take(Widen(text));
    return *this;
}

int32_t WideString::Find(int32_t start, const WideChar* separators, WideString& token) const
{
    text_ops::Span span;
    const int32_t next = text_ops::Find_Token<WideChar>(Text, start, separators, span);
    // A negative result leaves token as it was. The piece is copied before Take runs, so token may
    // even be this string.
    if (next >= 0) {
        token.Take(text_ops::Duplicate<WideChar>(Text + span.Begin, span.Count));
    }
    return next;
}

int32_t WideString::Next_Comma_Field(int32_t position, WideString& field) const
{
    text_ops::Span span;
    const int32_t next = text_ops::Comma_Field<WideChar>(Text, position, span);
    if (next >= 0) {
        field.Take(text_ops::Duplicate<WideChar>(Text + span.Begin, span.Count));
    }
    return next;
}

void WideString::Trim(const WideChar* set)
{
    const text_ops::Span span = text_ops::Trimmed<WideChar>(Text, set);
    // The span lies within the text, so an equal count means nothing was trimmed and the array can
    // stay.
    if (span.Count != Length()) {
        Take(text_ops::Duplicate<WideChar>(Text + span.Begin, span.Count));
    }
}

int32_t WideString::Find_Char(WideChar character) const
{
    return text_ops::Find_Char<WideChar>(Text, character);
}

bool WideString::Cut_At(WideChar character)
{
    const int32_t index = Find_Char(character);
    if (index < 0) {
        return false;
    }
    // The found character goes too: "a=b" cut at '=' has index 1 and leaves "a".
    Truncate(index);
    return true;
}

void WideString::Remove_Leading(WideChar character)
{
    int32_t count = 0;
    // A zero character would match the terminator and run the count past the end of the array,
    // hence the first test.
    while (character != 0 && Text != nullptr && Text[count] == character) {
        ++count;
    }
    if (count > 0) {
        Take(text_ops::Duplicate<WideChar>(Text + count, Length() - count));
    }
}

void WideString::Replace_Char(WideChar from, WideChar to)
{
    // Writing 0 would end the text early and could leave an empty text that is not null.
    if (from == 0 || to == 0) {
        return;
    }
    for (WideChar* c = Text; c != nullptr && *c != 0; ++c) {
        if (*c == from) {
            *c = to;
        }
    }
}

WideChar* Wide_String_Trim(WideChar* text)
{
    return text_ops::Trim_Blanks(text);
}

char* Wide_To_Narrow_Temp(const WideChar* text)
{
    constexpr int buffer_count = 8;
    constexpr int buffer_size = 1024;
    thread_local char ring[buffer_count][buffer_size];
    thread_local int next = 0;

    if (text == nullptr) {
        return nullptr;
    }
    char* buffer = ring[next];
    // Advances before the text is copied, 7 wrapping to 0, so the ninth call on a thread
    // overwrites the first result.
    next = (next + 1) % buffer_count;
    int length = 0;
    // Stops at 1,023 characters to leave room for the terminator; longer text is cut without
    // notice.
    while (length < buffer_size - 1 && text[length] != 0) {
        buffer[length] = Wide_To_Narrow_Char(text[length]);
        ++length;
    }
    buffer[length] = 0;
    return buffer;
}
