/*
 * Exercises Kstring through small tables of inputs and expected results, covering its two ways of
 * splitting text, comparison, assignment, concatenation, number conversion and in-place editing. A
 * rule that runs through many of the tests is that empty text is held as a null Text pointer while
 * Peek still gives a readable "". The splitting calls return a position that the caller feeds into
 * the next call until it gets -1. Several tests compare raw Text pointers to see whether a buffer
 * was kept, copied or handed over.
 */
#include "foundation/kstring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Kstring, FindTokenizer)
{
    // The expected next is the index just past the token, not past the separator. In ",,ab,,c" the
    // two leading commas are skipped, "ab" covers 2 and 3, and 4 comes back. Null or empty
    // separators make the whole text one token.
    const struct {
        const char* text;
        int32_t start;
        const char* separators;
        int32_t next;
        const char* token;  // "<kept>": the token is left unchanged
    } cases[] = {
        {"a,b", 0, ",", 1, "a"},
        {"a,b", 1, ",", 3, "b"},
        {",,ab,,c", 0, ",", 4, "ab"},
        {"ab,,", 2, ",", -1, "<kept>"},
        {"", 0, ",", -1, "<kept>"},
        {"abc", -1, ",", -1, "<kept>"},
        {"abc", 3, ",", -1, "<kept>"},
        {"abc", 9, ",", -1, "<kept>"},
        {"x y;z", 1, " ;", 3, "y"},
        {"a,b", 0, nullptr, 3, "a,b"},
        {"a,b", 0, "", 3, "a,b"},
    };
    for (const auto& c : cases) {
        // The marker shows that a failed search leaves the token alone, whether the start is
        // negative, at the end, beyond it, or followed by separators only.
        Kstring token("<kept>");
        EXPECT_EQ(Kstring(c.text).Find(c.start, c.separators, token), c.next) << c.text << " @" << c.start;
        EXPECT_STREQ(token.Peek(), c.token) << c.text << " @" << c.start;
    }
}

TEST(Kstring, FindWalksEveryToken)
{
    const Kstring text(" one, two ,,three ");
    std::string joined;
    Kstring token;
    // Each call starts on the separator that ended the previous token and skips the whole run, so
    // " ,," between "two" and "three" gives no empty tokens. The final blank leaves nothing to
    // find, which ends the loop with -1.
    for (int32_t at = text.Find(0, " ,", token); at >= 0; at = text.Find(at, " ,", token)) {
        joined += std::string(token.Peek()) + "|";
    }
    EXPECT_EQ(joined, "one|two|three|");
}

TEST(Kstring, CommaFieldsKeepEmptyFields)
{
    const Kstring text("a,,b c,");
    Kstring field("<kept>");
    std::string seen;
    int32_t at = 0;
    // Unlike Find, adjacent commas give an empty field here and blanks are kept. The trailing
    // comma adds no fourth field, and the call that returns -1 leaves field at "b c".
    while ((at = text.Next_Comma_Field(at, field)) >= 0) {
        seen += std::string("[") + field.Peek() + "]";
    }
    EXPECT_EQ(seen, "[a][][b c]");
    EXPECT_STREQ(field.Peek(), "b c");
    EXPECT_EQ(text.Next_Comma_Field(-1, field), -1);
    EXPECT_EQ(Kstring().Next_Comma_Field(0, field), -1);
}

TEST(Kstring, EmptyTextIsNullAndComparesExactly)
{
    Kstring empty;
    const Kstring blank("");
    EXPECT_EQ(empty.Text, nullptr);
    EXPECT_EQ(blank.Text, nullptr);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_STREQ(empty.Peek(), "");
    EXPECT_EQ(empty.Char_At(0), 0);
    EXPECT_TRUE(empty == blank);
    EXPECT_TRUE(empty == nullptr);
    EXPECT_TRUE(empty == "");
    EXPECT_FALSE(empty == "a");
    EXPECT_FALSE(Kstring("a") == nullptr);

    const Kstring name("Name");
    EXPECT_TRUE(name == "Name");
    EXPECT_TRUE(name != "name");
    EXPECT_TRUE(name != "Nam");
    EXPECT_TRUE(name != "Names");
    EXPECT_TRUE(name.Equals_No_Case("nAME"));
    EXPECT_FALSE(name.Equals_No_Case("Nam"));
    EXPECT_EQ(name.Char_At(3), 'e');
    EXPECT_EQ(name.Char_At(4), 0);
    EXPECT_EQ(name.Char_At(-1), 0);
}

TEST(Kstring, AssignmentCopiesAndSurvivesAliasing)
{
    Kstring a("hello");
    Kstring b(a);
    EXPECT_NE(a.Text, b.Text);
    char* const kept = a.Text;
    a = b;  // equal texts: no change
    // Assigning an equal text must keep the same buffer, so pointers taken from Peek stay valid in
    // that case.
    EXPECT_EQ(a.Text, kept);
    a = a;
    EXPECT_STREQ(a.Peek(), "hello");
    // The new text has to be copied before the old buffer is released, or the source would be gone
    // while it is being read.
    a = a.Peek() + 2;  // source lies inside the old text
    EXPECT_STREQ(a.Peek(), "llo");
    a = nullptr;
    EXPECT_EQ(a.Text, nullptr);
    Kstring moved(std::move(b));
    EXPECT_STREQ(moved.Peek(), "hello");
    // The source ends with a null Text, so the two strings never share one buffer.
    EXPECT_EQ(b.Text, nullptr);
}

TEST(Kstring, Concatenation)
{
    Kstring a("ab");
    EXPECT_STREQ((a + "cd").Peek(), "abcd");
    EXPECT_STREQ((Kstring() + "").Peek(), "");
    // The right-hand side is the string being grown, so its characters must still be readable
    // while the result is built.
    a += a;
    EXPECT_STREQ(a.Peek(), "abab");
    a += nullptr;
    EXPECT_STREQ(a.Peek(), "abab");
    EXPECT_STREQ((Kstring() + Kstring("x")).Peek(), "x");
}

TEST(Kstring, NumbersAndCase)
{
    const struct {
        const char* text;
        int32_t value;
    } ints[] = {{"42", 42}, {"  -17x", -17}, {"+5", 5}, {"abc", 0}, {"", 0}, {"2147483647", 2147483647}};
    for (const auto& c : ints) {
        EXPECT_EQ(Kstring(c.text).To_Int(), c.value) << c.text;
    }

    // The width is a minimum that counts the minus sign: -5 at width 3 becomes "-05", while 123 at
    // width 2 stays whole. INT32_MIN has no positive counterpart in 32 bits, so simply negating it
    // would overflow.
    const struct {
        int32_t value;
        int32_t width;
        const char* text;
    } texts[] = {{5, 0, "5"}, {5, 2, "05"}, {7, 1, "7"}, {123, 2, "123"}, {-5, 3, "-05"}, {INT32_MIN, 0, "-2147483648"}};
    for (const auto& c : texts) {
        Kstring k;
        EXPECT_STREQ(k.From_Int(c.value, c.width).Peek(), c.text) << c.value;
    }

    // '[' comes right after 'Z' and '@' right before 'A', so they catch a range that is one too
    // wide. The byte 0xC4 must stay as it is.
    Kstring mixed("AbZ[@\xC4z");
    mixed.To_Lower();
    EXPECT_STREQ(mixed.Peek(), "abz[@\xC4z");
}

TEST(Kstring, FromWideNarrowsLatin1AndMarksTheRest)
{
    Kstring k("old");
    // U+00E9 fits in one byte and stays 0xE9; U+0100 is the first code that does not, and becomes
    // '?'.
    k.From_Wide(u"A\u00E9\u4E00\u0100z");
    EXPECT_STREQ(k.Peek(), "A\xE9??z");
    k.From_Wide(nullptr);
    EXPECT_EQ(k.Text, nullptr);
}

TEST(Kstring, Editing)
{
    Kstring k("  name, ");
    k.Trim(" ,");
    EXPECT_STREQ(k.Peek(), "name");
    // The argument is a set of characters, not a word, so each letter of "name" is stripped and
    // nothing remains.
    k.Trim("name");
    EXPECT_EQ(k.Text, nullptr);

    Kstring host("Bob's game'");
    EXPECT_EQ(host.Find_Char('\''), 3);
    EXPECT_EQ(host.Find_Char('x'), -1);
    // The cut falls at the first match, index 3, and drops the later quote with the rest.
    EXPECT_TRUE(host.Cut_At('\''));
    EXPECT_STREQ(host.Peek(), "Bob");
    EXPECT_FALSE(host.Cut_At('\''));
    // A match at index 0 still counts as a cut, although it leaves no text.
    EXPECT_TRUE(Kstring("'x").Cut_At('\''));

    Kstring spaced("   a b ");
    spaced.Remove_Leading(' ');
    EXPECT_STREQ(spaced.Peek(), "a b ");
    spaced.Replace_Char(' ', '_');
    EXPECT_STREQ(spaced.Peek(), "a_b_");
    Kstring only("   ");
    only.Remove_Leading(' ');
    EXPECT_EQ(only.Text, nullptr);

    spaced.Clear();
    EXPECT_EQ(spaced.Text, nullptr);
}

}  // namespace
