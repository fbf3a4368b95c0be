// Translated patterns filled with integers only: whatever else they hold
// is printed as it stands.
#include "foundation/int_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Keep size at or below 64, the length of out, because Format_Integers is told size and not the
// real extent of the array.
std::u16string Format(const char16_t* pattern, int32_t first = 100, int32_t second = -7, int32_t size = 64)
{
    // Only the first element becomes '#', the rest are zero. A call that wrote nothing would
    // therefore show up as "#" instead of passing for an empty result.
    char16_t out[64] = {u'#'};
    const int32_t length = Format_Integers(out, size, pattern, first, second);
    // The returned length counts the characters before the terminator, even when the text was cut.
    EXPECT_EQ(std::u16string(out).size(), size_t(length));
    return out;
}

TEST(IntFormat, FillsIntegerConversionsOnly)
{
    struct Case {
        const char16_t* Pattern;
        const char16_t* Text;
    };
    // The values are 100 and -7 in each case. Under %u the second prints as 4294967296 - 7 =
    // 4294967289.
    const Case cases[] = {
        {u"%d/%d", u"100/-7"},
        {u"%i %u", u"100 4294967289"},
        {u"%2$d<%1$05d", u"-7<00100"},
        {u"[%-5d][%+d][%1$ d]", u"[100  ][-7][ 100]"},
        {u"%#d", u"100"},
        {u"100%%", u"100%"},
        // Not integer conversions, or past the two values: as they stand.
        {u"%s and %n", u"%s and %n"},
        {u"%s%d", u"%s100"},
        {u"%d %d %d", u"100 -7 %d"},
        {u"%3$d %ld %.2d %x", u"%3$d %ld %.2d %x"},
        {u"%123d", u"%123d"},
        {u"%12d", u"         100"},
        {u"%", u"%"},
        {u"%-", u"%-"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.Pattern), std::u16string(c.Text)) << "case " << &c - cases;
    }
}

TEST(IntFormat, CutToTheBuffer)
{
    // The size includes the terminator, so of "12345678" four characters fit in 5.
    EXPECT_EQ(Format(u"%d%d", 12345, 678, 5), u"1234");
    EXPECT_EQ(Format(u"abc", 0, 0, 1), u"");
    EXPECT_EQ(Format_Integers(nullptr, 8, u"x", 0, 0), 0);
    char16_t out[4] = {u'x', 0};
    // With size 0 not even a terminator is written, so the old content stays.
    EXPECT_EQ(Format_Integers(out, 0, u"abc", 0, 0), 0);
    EXPECT_EQ(out[0], u'x');
    EXPECT_EQ(Format(nullptr), u"");
}

}  // namespace
