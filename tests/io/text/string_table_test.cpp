/*
 * Drives the process-wide string table through files in a temporary folder and checks what its
 * lookups return. The usual path is to build a compiled image or a text form, write it under the
 * name kvo, load it and fetch labels. A load that finds the table already loaded keeps the old
 * one, so a test that reads a second file must shut the table down in between. The fixture's
 * destructor does the same and resets the modes, so no table or mode leaks into the next test. The
 * remaining tests cover the narrow and wide text conversions and the INI lookup that goes through
 * the table.
 */
#include "io/text/string_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "foundation/wide_string.h"
#include "io/text/ini.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/text/string_file_writer.h"
#include "io/temp_folder.h"

namespace {

// Building a string from a null pointer is undefined, so null becomes a visible marker and a bad
// lookup shows up as a failed comparison.
std::u16string Text(const WideChar* text)
{
    return text != nullptr ? std::u16string(text) : std::u16string(u"<null>");
}

// Suits checks on the text alone. Tests that need the speech name or the identity of the returned
// pointer call StringTable_Fetch directly.
std::u16string Fetch(const char* label)
{
    return Text(StringTable_Fetch(label, __FILE__, __LINE__));
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class StringTableTest : public ::testing::Test {
protected:
    ~StringTableTest() override
    {
        // The shutdown comes before the mode changes because changing the word mode on a loaded
        // table reads its file again.
        StringTable_Shutdown();
        StringTable_Set_Reverse_Words(false);
        StringTable_Set_Text_Fallback(true);
    }

    // Loads "kvo.str" of the test folder: its compiled form when written.
    int32_t Load() { return StringTable_Load((Folder / "kvo.str").c_str()); }
    // The image goes to kvo.csf while Load still asks for kvo.str; the loader finds the compiled
    // file from that name. With a table already loaded this returns 1 and the new image is not
    // read.
    int32_t Load_Compiled(const std::vector<uint8_t>& image)
    {
        Write_Bytes(Folder / "kvo.csf", image);
        return Load();
    }
    // Takes effect only while the folder has no kvo.csf, since the compiled form wins. A test that
    // uses both forms must therefore load the text first.
    int32_t Load_Text(const std::string& text)
    {
        Write_Bytes(Folder / "kvo.str", Bytes(text));
        return Load();
    }

    TempFolder Folder;
};

// Each value is a text and its speech name. The set covers a label with two values, one with a
// speech name, and one with no value followed by a neighbour whose text must not be picked up by
// mistake.
const std::vector<StringFileLabel> Labels = {
    {"TXT_SHORT_TITLE", {{u"Iron Test", ""}, {u"second value", "NEVER"}}},
    {"GUI:LoadGame", {{u"Load", "LOAD01"}}},
    {"EMPTY", {}},
    {"NEXT", {{u"next text", ""}}},
};

TEST_F(StringTableTest, FetchesTheFirstTextOfALabelIgnoringCase)
{
    EXPECT_EQ(Fetch("TXT_SHORT_TITLE"), u"***FATAL*** String Manager failed to initilaized properly");
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(Labels)), 1);
    EXPECT_TRUE(StringTable_Is_Loaded());
    // Starts out non-null, so the null check below proves that the fetch cleared it.
    const char* extra = "set";
    const WideChar* title = StringTable_Fetch("TXT_SHORT_TITLE", __FILE__, __LINE__, &extra);
    EXPECT_EQ(Text(title), u"Iron Test");
    EXPECT_EQ(extra, nullptr);
    // Compares pointers, not contents: repeated lookups hand out the same stored text.
    EXPECT_EQ(StringTable_Fetch("txt_short_title", __FILE__, __LINE__), title);
    EXPECT_EQ(Text(StringTable_Fetch("gui:loadgame", __FILE__, __LINE__, &extra)), u"Load");
    EXPECT_STREQ(extra, "LOAD01");

    // Loaded once: a second load keeps the table.
    Write_Bytes(Folder / "kvo.csf", Write_CSF_Image({{"TXT_SHORT_TITLE", {{u"other", ""}}}}));
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(Fetch("TXT_SHORT_TITLE"), u"Iron Test");
    StringTable_Shutdown();
    EXPECT_FALSE(StringTable_Is_Loaded());
    EXPECT_EQ(Load(), 1);
    EXPECT_EQ(Fetch("TXT_SHORT_TITLE"), u"other");
}

TEST_F(StringTableTest, UnknownLabelsAndLabelsWithoutTextGiveAPlaceholder)
{
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(Labels)), 1);
    const char* extra = "set";
    const WideChar* missing = StringTable_Fetch("NOPE", __FILE__, __LINE__, &extra);
    EXPECT_EQ(Text(missing), u"MISSING:'NOPE'");
    EXPECT_EQ(extra, nullptr);
    // Compared by address. The check after it shows that a later miss leaves the earlier
    // placeholder intact.
    EXPECT_NE(StringTable_Fetch("NOPE", __FILE__, __LINE__), missing);  // every miss makes its own
    EXPECT_EQ(Text(missing), u"MISSING:'NOPE'");

    EXPECT_EQ(Fetch("EMPTY"), u"MISSING:'EMPTY'");  // not its neighbour's text
    EXPECT_EQ(Fetch("NEXT"), u"next text");

    const std::string long_label(300, 'x');
    const std::u16string placeholder = Fetch(long_label.c_str());
    // The label is cut so that the closing quote still fits: 9 characters of MISSING:' plus 247 of
    // the label plus the quote make 257.
    ASSERT_EQ(placeholder.size(), 257u);
    EXPECT_EQ(placeholder.substr(0, 10), u"MISSING:'x");
    EXPECT_EQ(placeholder.back(), u'\'');
}

TEST_F(StringTableTest, TextsAreCleanedOfSurplusBlanks)
{
    // Runs of spaces shrink to one, and blanks at either end or beside a line break or tab go
    // away. A text of blanks alone becomes empty and does not count as missing.
    ASSERT_EQ(Load_Compiled(Write_CSF_Image({{"A", {{u"  Hello   world \n next", ""}}},
                                             {"B", {{u"one \t two  ", ""}}},
                                             {"C", {{u"   ", ""}}}})),
              1);
    EXPECT_EQ(Fetch("A"), u"Hello world\nnext");
    EXPECT_EQ(Fetch("B"), u"one\ttwo");
    EXPECT_EQ(Fetch("C"), u"");
}

TEST_F(StringTableTest, TheLanguageIsTakenFromVersionTwoOn)
{
    // Stored is what the image carries and Language what the table reports. Version 1 with a
    // stored 3 reports 0, while version 2 with the same 3 reports 3. A stored 10 has no name but
    // is still reported as 10.
    const struct {
        int32_t Version;
        int32_t Stored;
        int32_t Language;
        const char* Name;
        bool LetterE;
    } cases[] = {
        {1, 3, 0, "US", true},
        {2, 3, 3, "French", false},
        {3, 7, 7, "Jabberwockie", true},
        {3, 10, 10, "unknown", true},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Load_Compiled(Write_CSF_Image(Labels, c.Version, c.Stored)), 1);
        EXPECT_EQ(StringTable_Language(), c.Language) << c.Version;
        EXPECT_STREQ(Language_Name(StringTable_Language()), c.Name) << c.Version;
        EXPECT_EQ(Language_Letter_Is_E(), c.LetterE) << c.Version;
        // Without this the next pass would keep the present table and check the wrong language.
        StringTable_Shutdown();
    }
    EXPECT_STREQ(Language_Name(-1), "unknown");
}

TEST_F(StringTableTest, CompiledFilesAreReadOnlyAsFarAsTheyHoldTogether)
{
    // More labels than the header declares: the surplus is not read.
    std::vector<uint8_t> image = Write_CSF_Image(Labels);
    // Byte 8 is the low byte of the little-endian label count, so the count drops from 4 to 2 and
    // reading ends after GUI:LoadGame.
    image[8] = 2;
    ASSERT_EQ(Load_Compiled(image), 1);
    EXPECT_EQ(Fetch("GUI:LoadGame"), u"Load");
    EXPECT_EQ(Fetch("NEXT"), u"MISSING:'NEXT'");
    StringTable_Shutdown();

    // A name longer than the field is cut; the records after it still read.
    const std::string long_name(40, 'N');
    ASSERT_EQ(Load_Compiled(Write_CSF_Image({{long_name, {{u"long", ""}}}, {"AFTER", {{u"after", ""}}}})), 1);
    // The stored name keeps 31 characters, so the label is found under its first 31 and not under
    // the full 40.
    EXPECT_EQ(Fetch(long_name.substr(0, 31).c_str()), u"long");
    EXPECT_EQ(Fetch("AFTER"), u"after");
    StringTable_Shutdown();

    // An unknown tag after the labels the header counts is not read.
    image = Write_CSF_Image({{"FIRST", {{u"first", ""}}}, {"SECOND", {{u"second", ""}}}});
    image.insert(image.end(), {'J', 'U', 'N', 'K'});
    Append_LE32(image, 0);
    ASSERT_EQ(Load_Compiled(image), 1);
    EXPECT_EQ(Fetch("SECOND"), u"second");
    StringTable_Shutdown();

    // Counts that no file of this size can hold.
    image = Write_CSF_Image(Labels);
    // Bytes 8 to 15 hold the label count and the string count; both become 0xFFFFFFFF, which the
    // loader refuses.
    for (int i = 8; i < 16; ++i) {
        image[static_cast<size_t>(i)] = 0xFF;
    }
    EXPECT_EQ(Load_Compiled(image), 0);
    StringTable_Shutdown();
    // Both counts are now 0x7FFFFFFF, the largest positive 32-bit value. They are accepted as an
    // upper bound, and reading ends with the image, after NEXT.
    image[11] = 0x7F;
    image[15] = 0x7F;
    ASSERT_EQ(Load_Compiled(image), 1);
    EXPECT_EQ(Fetch("NEXT"), u"next text");
}

TEST_F(StringTableTest, SpeechNamesMustBeBareFileNames)
{
    // One character over the limit, so the name is dropped whole and not shortened.
    const std::string long_name(STRING_EXTRA_MAX + 1, 'v');
    ASSERT_EQ(Load_Compiled(Write_CSF_Image({{"OK", {{u"t", "VOICE_01"}}},
                                             {"UP", {{u"t", "../VOICE"}}},
                                             {"DIR", {{u"t", "a/b"}}},
                                             {"BACK", {{u"t", "a\\b"}}},
                                             {"DRIVE", {{u"t", "c:x"}}},
                                             {"LONG", {{u"t", long_name}}}})),
              1);
    for (const char* label : {"OK", "UP", "DIR", "BACK", "DRIVE", "LONG"}) {
        const char* extra = nullptr;
        EXPECT_EQ(Text(StringTable_Fetch(label, __FILE__, __LINE__, &extra)), u"t") << label;
        // A rejected speech name comes back as null, while the text of the same label is still
        // delivered.
        EXPECT_EQ(extra != nullptr, std::string(label) == "OK") << label;
    }
}

// Holds the cases the reader must cope with: a comment, a blank line, blanks around a label, a
// carriage return, an unquoted line inside a label, a quoted text running over two lines, a label
// with two texts, and END in three spellings.
const char* const TextFile =
    "// the text form\n"
    "\n"
    "  TXT_ONE  \r\n"
    "\"Hello \\\"world\\\"\\tx\\\\y\" ABC12\r\n"
    "END\n"
    "Multi\n"
    "ignored line\n"
    "  \"first line\n"
    "  second   line\" = VOICE_A rest\n"
    "\"second value\"\n"
    "end\n"
    "Escapes\n"
    "\"a\\nb\\qc\" ABC\n"
    "End\n";

TEST_F(StringTableTest, TheTextFileIsReadWhenTheCompiledOneIsMissing)
{
    ASSERT_EQ(Load_Text(TextFile), 1);
    const char* extra = nullptr;
    EXPECT_EQ(Text(StringTable_Fetch("txt_one", __FILE__, __LINE__, &extra)), u"Hello \"world\"\tx\\y");
    // The text reader appends an e to a speech name that ends in a digit: ABC12 becomes ABC12e,
    // while VOICE_A and ABC stay as they are. Names in a compiled file are taken unchanged, as
    // LOAD01 shows.
    EXPECT_STREQ(extra, "ABC12e");
    // The line break inside the quotes counts as a blank and merges with the spaces around it. The
    // label's second value is not returned.
    EXPECT_EQ(Text(StringTable_Fetch("MULTI", __FILE__, __LINE__, &extra)), u"first line second line");
    EXPECT_STREQ(extra, "VOICE_A");
    // An escape the reader does not know loses its backslash and keeps its letter, so \q gives q.
    EXPECT_EQ(Text(StringTable_Fetch("Escapes", __FILE__, __LINE__, &extra)), u"a\nbqc");
    EXPECT_STREQ(extra, "ABC");
    EXPECT_EQ(StringTable_Language(), 0);

    // Without the fallback there is nothing to load.
    StringTable_Shutdown();
    StringTable_Set_Text_Fallback(false);
    EXPECT_FALSE(StringTable_Is_Loaded());  // only the mode was recorded
    // The file kvo.str is still in the folder; the load fails because the text form may not be
    // used.
    EXPECT_EQ(Load(), 0);
    EXPECT_EQ(Fetch("TXT_ONE"), u"***FATAL*** String Manager failed to initilaized properly");
    StringTable_Shutdown();
    StringTable_Set_Text_Fallback(true);

    // A file that ends inside a label fails.
    EXPECT_EQ(Load_Text("LABEL\n\"text\"\n"), 0);
}

TEST_F(StringTableTest, CompilingTheTextFormKeepsEveryText)
{
    std::vector<StringFileLabel> labels;
    ASSERT_TRUE(Read_Text_String_File(TextFile, std::char_traits<char>::length(TextFile), false, labels));
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[1].Values.size(), 2u);
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(labels)), 1);
    const char* extra = nullptr;
    EXPECT_EQ(Text(StringTable_Fetch("TXT_ONE", __FILE__, __LINE__, &extra)), u"Hello \"world\"\tx\\y");
    // The e was added when the text was read and travels in the image, so loading the compiled
    // form does not add a second one.
    EXPECT_STREQ(extra, "ABC12e");
    EXPECT_EQ(Fetch("Multi"), u"first line second line");
}

// Reversal keeps format specifiers such as %d and %3s whole, since callers fill them in. Capitals
// stay at their position, so Hello becomes Olleh, and an apostrophe splits a word: It's becomes
// Ti's.
TEST_F(StringTableTest, TheReverseModeReloadsWithEveryWordReversed)
{
    ASSERT_EQ(Load_Text("L\n\"Hello %d units\\n\"\nEND\nX\n\"It's %3s ABC\"\nEND\n"), 1);
    EXPECT_EQ(Fetch("L"), u"Hello %d units\n");
    // Switching the mode on a loaded table reads the file again, so kvo.str must still exist here.
    StringTable_Set_Reverse_Words(true);
    EXPECT_TRUE(StringTable_Reverse_Words());
    EXPECT_EQ(Fetch("L"), u"Olleh %d stinu\n");
    EXPECT_EQ(Fetch("X"), u"Ti's %3s CBA");
    StringTable_Set_Reverse_Words(false);
    EXPECT_EQ(Fetch("L"), u"Hello %d units\n");
}

TEST_F(StringTableTest, TheCompiledFileIsLookedForInTheArchivesFirst)
{
    const std::vector<uint8_t> image = Write_CSF_Image({{"WHERE", {{u"archive", ""}}}});
    ASSERT_TRUE(Write_Mix_File((Folder / "LANG.MIX").c_str(), {{"KVO.CSF", image}}, {}));
    // Nothing refers to this object again, but it must stay alive during the load, because that is
    // what makes the archive's contents visible. The entry KVO.CSF is found from the lower-case
    // name.
    auto mix = std::make_unique<MixFileClass>((Folder / "LANG.MIX").c_str(), nullptr);
    ASSERT_EQ(StringTable_Load("kvo.str"), 1);
    EXPECT_EQ(Fetch("WHERE"), u"archive");
}

// Kept at namespace scope because the hook captures nothing and is never removed by the test, so
// it may run after the test has ended.
int HookCalls = 0;

TEST_F(StringTableTest, LoadHooksRunAfterEverySuccessfulLoad)
{
    // Adding 100 when the table is not loaded makes a hook that runs too early stand out from one
    // that runs once at the right time.
    StringTable_Add_Load_Hook([] { HookCalls += StringTable_Is_Loaded() ? 1 : 100; });
    StringTable_Add_Load_Hook(nullptr);
    HookCalls = 0;
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(Labels)), 1);
    EXPECT_EQ(Load(), 1);
    // The second load returned 1 without reading anything, so the hook did not run again.
    EXPECT_EQ(HookCalls, 1);
    StringTable_Shutdown();
    EXPECT_EQ(StringTable_Load((Folder / "none.str").c_str()), 0);
    EXPECT_EQ(HookCalls, 1);
}

TEST_F(StringTableTest, ACompiledFileCutShortOrMalformedInsideItsLabelsFailsToLoad)
{
    const std::vector<uint8_t> image =
        Write_CSF_Image({{"FIRST", {{u"first", ""}}}, {"SECOND", {{u"second", "VOICE"}}}, {"LAST", {}}});
    // "SECOND" starts after the header and the 35 bytes of "FIRST"; "LAST"
    // is the image's last 16 bytes.
    const size_t second = CSF_HEADER_SIZE + 12 + 5 + 8 + 10;
    const struct {
        const char* What;
        size_t Keep;          // bytes kept of the image
        size_t At;            // a byte set to 0x7F, when inside what is kept
    } cases[] = {
        {"cut inside a label header", second + 6, SIZE_MAX},
        {"cut inside a name", second + 12 + 3, SIZE_MAX},
        {"cut inside a value header", second + 12 + 6 + 5, SIZE_MAX},
        {"cut inside a text", second + 12 + 6 + 8 + 7, SIZE_MAX},
        {"cut inside a speech name", image.size() - 16 - 2, SIZE_MAX},
        {"a text longer than the file", image.size(), second + 12 + 6 + 7},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(c.Keep));
        if (c.At < bytes.size()) {
            bytes[c.At] = 0x7F;
        }
        EXPECT_EQ(Load_Compiled(bytes), 0) << c.What;
        EXPECT_TRUE(StringTable_Is_Loaded()) << c.What;  // as after any failed try
        // FIRST is complete in each of these images, yet it is gone: a failed load discards the
        // labels it had already read. The table then answers with placeholders, not with the
        // message given before any load.
        EXPECT_EQ(Fetch("FIRST"), u"MISSING:'FIRST'") << c.What;
        // A failed try still counts as loaded, so the next case needs this to have its image read.
        StringTable_Shutdown();
    }
    // Ending between two records is no cut.
    const size_t last = image.size() - 12 - 4;
    ASSERT_EQ(Load_Compiled({image.begin(), image.begin() + static_cast<std::ptrdiff_t>(last)}), 1);
    EXPECT_EQ(Fetch("SECOND"), u"second");
}

// A compiled table spelled out from its layout: the 24-byte header, then
// label records (" LBL", value count, name length, name) each followed by its
// value records (" RTS", length in units, each unit bit-inverted).
std::vector<uint8_t> CSF_Header(uint32_t labels, uint32_t strings)
{
    std::vector<uint8_t> bytes = {0x20, 'F', 'S', 'C'};
    for (const uint32_t field : {3u, labels, strings, 0u, 0u}) {
        Append_LE32(bytes, field);
    }
    return bytes;
}

// The declared name length is separate from the name, so that a record can promise more bytes than
// it holds.
void Put_Label(std::vector<uint8_t>& bytes, const std::string& name, uint32_t values, uint32_t name_length)
{
    bytes.insert(bytes.end(), {0x20, 'L', 'B', 'L'});
    Append_LE32(bytes, values);
    Append_LE32(bytes, name_length);
    bytes.insert(bytes.end(), name.begin(), name.end());
}

// As with labels, the length is given apart from the text. Another tag letter makes a value record
// the reader does not know.
void Put_Text(std::vector<uint8_t>& bytes, const std::string& text, uint32_t length, char tag_letter = 'R')
{
    bytes.insert(bytes.end(), {0x20, uint8_t(tag_letter), 'T', 'S'});
    Append_LE32(bytes, length);
    for (const char c : text) {
        // The cast to uint8_t keeps a negative char from spreading its sign into the high byte.
        // For example o, 0x6F, is stored as 0xFF90.
        Append_LE16(bytes, uint16_t(~uint8_t(c)));
    }
}

TEST_F(StringTableTest, ReadingStopsAtAnUnknownTagAndFailsOnARecordCutShort)
{
    // "ONE" and "TWO" with a text each: 24 + 29 + 29 bytes, the third record
    // starts at 82 and its first value at 99.
    std::vector<uint8_t> start = CSF_Header(3, 3);
    Put_Label(start, "ONE", 1, 3);
    Put_Text(start, "one", 3);
    Put_Label(start, "TWO", 1, 3);
    Put_Text(start, "two", 3);
    ASSERT_EQ(start.size(), 82u);

    std::vector<uint8_t> junk_label = {'J', 'U', 'N', 'K'};
    Put_Label(junk_label, "THREE", 1, 5);
    Put_Text(junk_label, "three", 5);
    std::vector<uint8_t> junk_value;
    Put_Label(junk_value, "THREE", 1, 5);
    Put_Text(junk_value, "three", 5, 'X');
    std::vector<uint8_t> cut_text;
    Put_Label(cut_text, "THREE", 1, 5);
    Put_Text(cut_text, "th", 5);
    std::vector<uint8_t> cut_name;
    Put_Label(cut_name, "THR", 1, 5);
    const struct {
        const char* What;
        std::vector<uint8_t> Tail;
        int32_t Loaded;
        CSFStop Stop;
        int64_t Offset;
        // THREE counts once its name has been read in full, so a bad or cut value gives 3 and a
        // cut name gives 2. The offset is the start of the record where reading stopped: 82 for
        // the label, 99 for its value.
        int32_t Labels;  // read, THREE included when its record began
    } cases[] = {
        {"an unknown label tag", junk_label, 1, CSFStop::UnknownTag, 82, 2},
        {"an unknown value tag", junk_value, 1, CSFStop::UnknownTag, 99, 3},
        {"a tag cut short is no record", {0x20, 'L', 'B'}, 1, CSFStop::End, 82, 2},
        {"a text cut short", cut_text, 0, CSFStop::Cut, 99, 3},
        {"a name cut short", cut_name, 0, CSFStop::Cut, 82, 2},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> bytes = start;
        bytes.insert(bytes.end(), c.Tail.begin(), c.Tail.end());
        EXPECT_EQ(Load_Compiled(bytes), c.Loaded) << c.What;
        const StringTableLoadResult& result = StringTable_Load_Result();
        // Holds for the failed loads too: the result tells that a compiled file was found and
        // read, apart from whether it was accepted.
        EXPECT_TRUE(result.Read && result.Compiled) << c.What;
        EXPECT_EQ(result.End.Stop, c.Stop) << c.What;
        EXPECT_EQ(result.End.Offset, c.Offset) << c.What;
        EXPECT_EQ(result.Labels, c.Labels) << c.What;
        // What was read before a stop stays usable; a cut record keeps nothing.
        EXPECT_EQ(Fetch("TWO"), c.Loaded == 1 ? u"two" : u"MISSING:'TWO'") << c.What;
        EXPECT_EQ(Fetch("THREE"), u"MISSING:'THREE'") << c.What;
        StringTable_Shutdown();
    }
}

TEST_F(StringTableTest, ACharacter0EndsATextInBothForms)
{
    const char raw[] = "ZERO\n\"one two \0three\" VOICE\nEND\n";
    // The explicit length keeps the embedded zero, which a plain conversion from the literal would
    // stop at; the 1 drops the literal's own terminator.
    const std::string text(raw, sizeof(raw) - 1);
    std::vector<StringFileLabel> labels;
    ASSERT_TRUE(Read_Text_String_File(text.data(), text.size(), false, labels));
    ASSERT_EQ(labels.size(), 1u);
    ASSERT_EQ(labels[0].Values.size(), 1u);
    // The text ends at the zero and then loses its trailing blank. The scan still runs on to the
    // closing quote, which is why VOICE is found.
    EXPECT_EQ(labels[0].Values[0].Text, u"one two");
    EXPECT_EQ(labels[0].Values[0].Extra, "VOICE");

    // The text form has to go first: once kvo.csf is written below, it would be loaded in its
    // place.
    ASSERT_EQ(Load_Text(text), 1);
    EXPECT_EQ(Fetch("ZERO"), u"one two");
    StringTable_Shutdown();
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(labels)), 1);
    EXPECT_EQ(Fetch("ZERO"), u"one two");
}

TEST(TextConversionTest, CopiesAreBoundedAndAlwaysTerminated)
{
    WideChar wide[8];
    Narrow_To_Wide(wide, "abcdef", 3);
    EXPECT_EQ(std::u16string(wide), u"abc");
    // A count of -1 copies up to the terminator. Bytes above 0x7F map to the same code point, so
    // 0xE9 becomes U+00E9 and is not sign-extended.
    Narrow_To_Wide(wide, "\xE9t\xE9", -1);
    EXPECT_EQ(std::u16string(wide), u"\u00E9t\u00E9");
    char narrow[8];
    // U+0100 is the first character that does not fit in one byte, so it turns into a question
    // mark.
    Wide_To_Narrow(narrow, u"x\u0100y", -1);
    EXPECT_STREQ(narrow, "x?y");
    Wide_To_Narrow(narrow, u"abcdef", 2);
    EXPECT_STREQ(narrow, "ab");
    EXPECT_TRUE(Is_Narrow_Text(u"\u00FF plain"));
    EXPECT_FALSE(Is_Narrow_Text(u"\u0100"));
    EXPECT_TRUE(Is_Narrow_Text(nullptr));

    const std::u16string long_wide(2000, u'w');
    // The temporary buffers hold 1023 characters and a terminator; longer text is cut, not
    // refused.
    EXPECT_EQ(std::string(Wide_To_Narrow_Temp(long_wide.c_str())), std::string(1023, 'w'));
    const std::string long_narrow(2000, 'n');
    EXPECT_EQ(std::u16string(Convert_To_Wide_Temp(long_narrow.c_str())), std::u16string(1023, u'n'));
    EXPECT_EQ(Convert_To_Wide_Temp(nullptr), nullptr);

    // The results rotate through eight buffers: this call and the seven in the loop use them up,
    // and the ninth call gets the first one back. A caller must copy a result it needs for longer.
    WideChar* first = Convert_To_Wide_Temp("0");
    for (int i = 1; i < 8; ++i) {
        EXPECT_NE(Convert_To_Wide_Temp("i"), first);
    }
    EXPECT_EQ(std::u16string(first), u"0");  // valid for seven more calls
    EXPECT_EQ(Convert_To_Wide_Temp("9"), first);
}

}  // namespace

namespace {

TEST_F(StringTableTest, INIGetTextFetchesTheLabelsText)
{
    ASSERT_EQ(Load_Compiled(Write_CSF_Image(Labels)), 1);
    INIClass ini;
    ASSERT_TRUE(ini.Put_String("Map", "Description", "gui:loadgame"));
    WideChar buffer[4] = {u'x'};
    // The INI entry holds a label, not the text itself. Of Load, three characters fit beside the
    // terminator, and the return value counts what was copied.
    EXPECT_EQ(ini.Get_Text("Map", "Description", buffer, 4), 3);
    EXPECT_EQ(std::u16string(buffer), u"Loa");
    // A missing entry also empties the buffer, so the Loa from the call before does not linger.
    EXPECT_EQ(ini.Get_Text("Map", "Absent", buffer, 4), 0);
    EXPECT_EQ(std::u16string(buffer), u"");
}

}  // namespace
