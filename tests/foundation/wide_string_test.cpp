/*
 * Checks WideString, which owns a buffer of UTF-16 units, along with the free functions that trim
 * wide text in place and narrow it into temporary buffers. An empty string is expected to hold no
 * buffer at all, so several tests look for a null Text. Peek still gives readable, terminated text
 * in that state, and Show relies on it.
 */
#include "foundation/wide_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

std::u16string Show(const WideString& text)
{
    return text.Peek();
}

TEST(WideString, ConstructionComparisonAndAccess)
{
    const WideString none;
    EXPECT_EQ(none.Text, nullptr);
    EXPECT_EQ(none.Length(), 0);
    EXPECT_EQ(none.Peek()[0], 0);
    EXPECT_TRUE(none == u"");
    EXPECT_TRUE(WideString(static_cast<const WideChar*>(nullptr)) == none);

    // Narrow bytes are widened one to one as Latin-1, so 0xE9 becomes U+00E9.
    const WideString narrow("Caf\xE9");
    EXPECT_EQ(Show(narrow), u"Caf\u00E9");
    EXPECT_TRUE(narrow == u"Caf\u00E9");
    EXPECT_FALSE(narrow == u"caf\u00E9");
    EXPECT_TRUE(narrow.Equals_No_Case(u"CAF\u00E9"));
    EXPECT_EQ(narrow.Char_At(3), u'\u00E9');
    EXPECT_EQ(narrow.Char_At(4), 0);
    EXPECT_EQ(narrow.Char_At(-1), 0);

    WideString copy(narrow);
    EXPECT_NE(copy.Text, narrow.Text);
    // The source points into copy's own buffer, so the new text must be taken before that buffer
    // is released or overwritten.
    copy = copy.Peek() + 1;
    EXPECT_EQ(Show(copy), u"af\u00E9");
    copy += u"!";
    EXPECT_EQ(Show(copy + copy), u"af\u00E9!af\u00E9!");
    // The width of 3 includes the sign, which leaves one zero for padding.
    EXPECT_EQ(Show(WideString().From_Int(-7, 3)), u"-07");
    EXPECT_EQ(WideString(u" 12a").To_Int(), 12);
}

TEST(WideString, TruncateReplaceAndLatin1)
{
    WideString line(u"chat\r\n\n");
    // The argument is a set of units to remove wherever they stand, not a substring. That is why
    // "tach" empties "chat" below.
    line.Replace(u"\r\n");
    EXPECT_EQ(Show(line), u"chat");
    line.Replace(u"tach");
    EXPECT_EQ(line.Text, nullptr);

    WideString text(u"abcdef");
    text.Truncate(10);
    EXPECT_EQ(Show(text), u"abcdef");
    text.Truncate(3);
    EXPECT_EQ(Show(text), u"abc");
    text.Truncate(-1);
    EXPECT_EQ(text.Text, nullptr);

    EXPECT_TRUE(WideString().Is_Latin1());
    EXPECT_TRUE(WideString(u"\u00FFx").Is_Latin1());
    EXPECT_FALSE(WideString(u"x\u0100").Is_Latin1());
}

TEST(WideString, TokenizerAndEditingMatchKstring)
{
    WideString token(u"<kept>");
    const WideString list(u",a,,\u4E00b,");
    // Find skips leading separators and returns the position of the one that ends the token. From
    // 2 it passes the commas at 2 and 3, takes units 4 and 5 and returns 6. When no token is left
    // it returns -1 and leaves the token alone.
    EXPECT_EQ(list.Find(0, u",", token), 2);
    EXPECT_EQ(Show(token), u"a");
    EXPECT_EQ(list.Find(2, u",", token), 6);
    EXPECT_EQ(Show(token), u"\u4E00b");
    EXPECT_EQ(list.Find(6, u",", token), -1);
    EXPECT_EQ(list.Find(-3, u",", token), -1);
    EXPECT_EQ(Show(token), u"\u4E00b");

    WideString field;
    // Next_Comma_Field returns the position after the comma and, unlike Find, keeps empty fields:
    // from 3 it meets a comma at once, gives an empty field and returns 4.
    EXPECT_EQ(list.Next_Comma_Field(1, field), 3);
    EXPECT_EQ(Show(field), u"a");
    EXPECT_EQ(list.Next_Comma_Field(3, field), 4);
    EXPECT_EQ(field.Text, nullptr);

    WideString name(u"  Bob's ");
    // The text goes from "Bob's" to "Bob", "B0b" and finally "b0b".
    name.Trim(u" ");
    name.Cut_At(u'\'');
    name.Replace_Char(u'o', u'0');
    name.To_Lower();
    EXPECT_EQ(Show(name), u"b0b");
}

TEST(WideStringTrim, RemovesControlAndBlankUnitsAtBothEnds)
{
    const struct {
        std::u16string in;
        std::u16string out;
    } cases[] = {
        {u"", u""},
        {u"   \t\r\n", u""},
        {u"  a b  ", u"a b"},
        {u"\x01x\x20", u"x"},
        {u"!x!", u"!x!"},
        {u"\u3000x", u"\u3000x"},
    };
    for (const auto& c : cases) {
        std::u16string buffer = c.in;
        WideChar* text = buffer.data();
        EXPECT_EQ(Wide_String_Trim(text), text);
        EXPECT_EQ(std::u16string(text), c.out);
    }
    EXPECT_EQ(Wide_String_Trim(nullptr), nullptr);
}

TEST(WideToNarrowTemp, RingOfEightBuffersAndTruncation)
{
    EXPECT_EQ(Wide_To_Narrow_Temp(nullptr), nullptr);

    std::set<char*> buffers;
    char* first = Wide_To_Narrow_Temp(u"first");
    buffers.insert(first);
    for (int i = 1; i < 8; ++i) {
        buffers.insert(Wide_To_Narrow_Temp(u"next"));
    }
    EXPECT_EQ(buffers.size(), 8u);
    EXPECT_STREQ(first, "first");  // still valid after seven further calls
    // The ninth call reuses the first buffer, so a result has to be used or copied before eight
    // more calls are made.
    EXPECT_EQ(Wide_To_Narrow_Temp(u"ninth"), first);

    const std::u16string wide(2000, u'w');
    const char* narrow = Wide_To_Narrow_Temp(wide.c_str());
    // Each buffer holds 1024 bytes, the last one for the terminator.
    EXPECT_EQ(std::strlen(narrow), 1023u);

    // Units above 0xFF become question marks. Keeping just the low byte of U+0100 would give 0 and
    // end the text early.
    EXPECT_STREQ(Wide_To_Narrow_Temp(u"\u00E9\u4E00\u0100"), "\xE9??");
}

}  // namespace
