/*
 * Builds and compares fixed-size text keys; the zero-filled array and the copy's stop before the
 * last element keep a key terminated.
 */
#include "foundation/hash_table.h"

#include <cstring>

HashString::HashString(const char* text)
{
    if (text == nullptr) {
        return;
    }
    for (int i = 0; i < Size - 1 && text[i] != 0; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        Text[i] = c;
    }
}

bool HashString::operator==(const HashString& other) const
{
    return std::strncmp(Text, other.Text, Size) == 0;
}
