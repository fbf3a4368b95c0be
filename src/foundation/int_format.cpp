/*
 * Expands integer placeholders in a wide-character pattern. Ordinary units are copied; at a '%'
 * the loop reads ahead with q and rebuilds an accepted conversion as a narrow format for snprintf,
 * so the pattern itself is not passed on. p stays at the '%' until the conversion is accepted,
 * which lets a refused one fall back to text.
 */
#include "foundation/int_format.h"

#include <cstdio>
#include <cstring>

namespace {

bool Is_Flag(WideChar c)
{
    return c == u'-' || c == u'+' || c == u' ' || c == u'#' || c == u'0';
}

bool Is_Digit(WideChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

int32_t Format_Integers(WideChar* out, int32_t size, const WideChar* pattern, int32_t first, int32_t second)
{
    if (out == nullptr || size <= 0) {
        return 0;
    }
    int32_t at = 0;
    const auto put = [&](WideChar c) {
        // Keeps one unit free for the terminator; surplus units are dropped while the pattern is
        // still read to its end.
        if (at < size - 1) {
            out[at++] = c;
        }
    };
    const int32_t values[] = {first, second};
    int32_t next = 0;
    const WideChar* p = pattern;
    while (p != nullptr && *p != 0) {
        if (p[0] != u'%') {
            put(*p++);
            continue;
        }
        if (p[1] == u'%') {
            put(u'%');
            p += 2;
            continue;
        }
        // Parse "%[n$][flags][width]conversion"; any other shape is text.
        const WideChar* q = p + 1;
        int32_t position = -1;
        if ((q[0] == u'1' || q[0] == u'2') && q[1] == u'$') {
            position = q[0] - u'1';
            q += 2;
        }
        // At most '%', five flags, three digits, the conversion letter and the terminator go in,
        // 11 characters.
        char spec[16] = "%";
        size_t length = 1;
        // '#' means nothing for these conversions and is left out.
        for (int32_t flags = 0; Is_Flag(*q) && flags < 5; ++flags, ++q) {
            if (*q != u'#') {
                spec[length++] = static_cast<char>(*q);
            }
        }
        int32_t digits = 0;
        while (Is_Digit(*q) && digits < 3) {
            spec[length++] = static_cast<char>(*q++);
            ++digits;
        }
        const WideChar conversion = *q;
        const bool integer = conversion == u'd' || conversion == u'i' || conversion == u'u';
        const int32_t index = position >= 0 ? position : next;
        if (!integer || digits > 2 || index > 1) {
            // Copying just the '%' leaves the rest to be read as text, so "%123d" comes out
            // unchanged and uses up no value.
            put(*p++);
            continue;
        }
        // An explicit position leaves the running count alone: "%2$d %d" with 7 and 9 gives "9 7".
        if (position < 0) {
            ++next;
        }
        spec[length++] = conversion == u'u' ? 'u' : 'd';
        spec[length] = '\0';
        char number[128];
        if (conversion == u'u') {
            std::snprintf(number, sizeof(number), spec, static_cast<unsigned>(static_cast<uint32_t>(values[index])));
        } else {
            std::snprintf(number, sizeof(number), spec, static_cast<int>(values[index]));
        }
        for (const char* c = number; *c != '\0'; ++c) {
            put(static_cast<WideChar>(static_cast<unsigned char>(*c)));
        }
        p = q + 1;
    }
    out[at] = 0;
    return at;
}
