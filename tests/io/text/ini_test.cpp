/*
 * Checks how INI text is parsed, stored, read as typed values and saved, first for INIClass and
 * then for GameINIClass with its digest and rules values. Text goes in through a BufferStraw and
 * comes out through a pipe that appends to a string, so a test can load, change, save and load
 * again without a file. A load adds to what the object already holds, which is why many tests read
 * saved text back into a second object. That second read also catches values that are stored well
 * but written in a form the parser does not take.
 */
#include "io/text/ini.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "foundation/kstring.h"
#include "io/stream/base64.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "io/stream/pipe.h"
#include "io/crypto/pkey.h"
#include "io/file/ram_file.h"
#include "io/crypto/random_straw.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"

namespace {

// Collects what is put into it.
class StringPipe : public Pipe {
public:
    // An end of the chain: the bytes are not passed on, and the full length is returned so that
    // the writer sees them all as taken.
    int32_t Put(const void* source, int32_t length) override
    {
        Text.append(static_cast<const char*>(source), static_cast<std::size_t>(length));
        return length;
    }
    std::string Text;
};

template <class INI>
int32_t Load_Text(INI& ini, const std::string& text)
{
    // The size is passed explicitly, so a NUL inside the text reaches the parser instead of ending
    // the input here.
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    return ini.Load(straw);
}

// The text exactly as Save writes it, line ends and blank lines included, so that two saves can be
// compared character by character.
std::string Save_Text(const INIClass& ini)
{
    StringPipe pipe;
    ini.Save(pipe);
    return pipe.Text;
}

// The default text tells a missing entry from an empty value, which reads as "". Values are cut at
// 255 characters by the buffer.
std::string Get(const INIClass& ini, const char* section, const char* entry, const char* def = "<absent>")
{
    char buffer[256];
    ini.Get_String(section, entry, def, buffer, sizeof(buffer));
    return buffer;
}

// Entry names in index order, which is the order they are saved in. An unknown section counts 0
// entries and gives an empty list.
std::vector<std::string> Entries(const INIClass& ini, const char* section)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < ini.Entry_Count(section); ++i) {
        names.push_back(ini.Get_Entry(section, i));
    }
    return names;
}

}  // namespace

// Only General and Last come out of this text. "orphan" stands before any header, and a bad header
// closes the current section, so Lost and AlsoLost are dropped and do not fall into General.
// "[general]" then opens General again, because names ignore case. The piece with the NUL is built
// with an explicit length of 4, as a plain literal would stop at the NUL.
TEST(INIText, LinesCommentsAndMalformedInput)
{
    // CR LF, LF and lone CR endings, no final newline, comments, an entry
    // before any section, a header without ']', a line without '=', a NUL.
    const std::string text = std::string(
        "orphan=1\r\n"
        "; a comment line\r\n"
        "[General]  ; trailing comment\r\n"
        "  Name =  Tank  ; comment\r\n"
        "Empty=\n"
        "=novalue\n"
        "no equals sign\n"
        "Cost=10\rSpeed=4\n"
        "[Broken\n"
        "Lost=1\n"
        "[]\n"
        "AlsoLost=1\n"
        "[general]\n"
        "cost=20\n"
        "Tail=ab") + std::string("\0cd\n", 4) + "[Last]\nx=y";
    INIClass ini;
    ASSERT_EQ(Load_Text(ini, text), 1);

    EXPECT_EQ(ini.Section_Count(), 2);
    // "cost=20" changed Cost in place and kept its first spelling, so there is no sixth entry.
    // Speed is an entry of its own because the lone CR ended the line before it. The lines without
    // a name or without '=' added nothing.
    EXPECT_EQ(Entries(ini, "GENERAL"), (std::vector<std::string>{"Name", "Empty", "Cost", "Speed", "Tail"}));
    EXPECT_EQ(Get(ini, "General", "name"), "Tank");
    EXPECT_EQ(Get(ini, "General", "Empty"), "");           // an empty value is present
    EXPECT_EQ(ini.Get_Int("General", "Cost", 0), 20);      // duplicate: later value, first place
    EXPECT_EQ(Get(ini, "General", "Tail"), "ab");          // NUL ends the line
    EXPECT_FALSE(ini.Is_Present("General", "Lost"));
    EXPECT_FALSE(ini.Is_Present("General", "AlsoLost"));
    EXPECT_EQ(ini.Find_Section("Broken"), nullptr);
    EXPECT_EQ(Get(ini, "Last", "x"), "y");                 // no final newline
    // Five entries have the indexes 0 to 4; one past the end and a negative index both give null.
    EXPECT_EQ(ini.Get_Entry("General", 5), nullptr);
    EXPECT_EQ(ini.Get_Entry("General", -1), nullptr);
    EXPECT_EQ(ini.Entry_Count("Missing"), 0);
}

TEST(INIText, TextWithoutSectionsLoadsNothing)
{
    INIClass ini;
    EXPECT_EQ(Load_Text(ini, ""), 0);
    // There are lines to read here, but none of them opens a section, and the result depends on
    // that.
    EXPECT_EQ(Load_Text(ini, "a=1\n; only comments\n[unclosed\n"), 0);
    EXPECT_EQ(ini.Section_Count(), 0);
}

TEST(INIText, NamesWithEqualCRCStayApart)
{
    // Both names have the CRC 0x3DDB8B3A.
    INIClass ini;
    // The pair is used both as section names and as entry names within one section, so a lookup
    // that trusted the CRC alone would return the wrong value at either level. Each name has its
    // own number to show which one was found.
    ASSERT_EQ(Load_Text(ini, "[UEJGTCUO]\nUEJGTCUO=1\nIIWUCOUP=2\n[IIWUCOUP]\nA=3\n"), 1);
    // The second name is in lower case: the identifier is taken without regard to case, as lookups
    // are.
    EXPECT_EQ(INI_Name_ID("UEJGTCUO"), INI_Name_ID("iiwucoup"));
    EXPECT_EQ(ini.Section_Count(), 2);
    EXPECT_EQ(ini.Get_Int("UEJGTCUO", "UEJGTCUO", 0), 1);
    EXPECT_EQ(ini.Get_Int("UEJGTCUO", "IIWUCOUP", 0), 2);
    EXPECT_EQ(ini.Get_Int("IIWUCOUP", "A", 0), 3);
    EXPECT_FALSE(ini.Is_Present("IIWUCOUP", "UEJGTCUO"));
}

// Hexadecimal is written with a leading '$' or a trailing 'h' of either case, so $1F and 1Fh are
// both 31. A full 32-bit pattern such as $FFFFFFFF is taken as it is and gives -1, while decimal
// numbers out of range stop at the nearest limit. Digits before other text count, so 12abc is 12;
// a value without digits gives the default.
TEST(INIGetters, Integers)
{
    INIClass ini;
    Load_Text(ini,
              "[S]\nDec=42\nNeg=-17\nPlus=+5\nDollar=$1F\nSuffix=1Fh\nUpper=ffH\nAllOnes=$FFFFFFFF\n"
              "Big=99999999999\nSmall=-99999999999\nJunk=abc\nTrail=12abc\nEmpty=\nBare=$\n");
    const struct {
        const char* entry;
        int32_t expected;
    } cases[] = {
        {"Dec", 42},        {"Neg", -17},          {"Plus", 5},           {"Dollar", 31},
        {"Suffix", 31},     {"Upper", 255},        {"AllOnes", -1},       {"Big", INT32_MAX},
        {"Small", INT32_MIN}, {"Junk", 7},         {"Trail", 12},         {"Empty", 7},
        {"Bare", 7},        {"Absent", 7},
    };
    // None of the numbers in the text is 7, so a 7 shows that the default was returned.
    for (const auto& c : cases) {
        EXPECT_EQ(ini.Get_Int("S", c.entry, 7), c.expected) << c.entry;
    }
    EXPECT_EQ(ini.Get_Int(Kstring("s"), Kstring("dec"), 0), 42);
}

TEST(INIGetters, BoolsAndDoubles)
{
    INIClass ini;
    Load_Text(ini,
              "[S]\nY=yes\nT=true\nOne=1\nN=No\nF=false\nZero=0\nOther=maybe\nEmpty=\n"
              "Real=2.5\nPercent=50%\nPlus=+0.25\nExp=1e2\nInf=inf\nNaN=nan\nWord=fast\n");
    const struct {
        const char* entry;
        bool expected_if_default_false;
        bool expected_if_default_true;
    } bools[] = {
        {"Y", true, true},     {"T", true, true},     {"One", true, true},      {"N", false, false},
        {"F", false, false},   {"Zero", false, false}, {"Other", false, true},  {"Empty", false, true},
        {"Absent", false, true},
    };
    // Every entry is read with both defaults. A recognised word gives the same answer twice, while
    // "maybe", an empty value and a missing entry just hand the default back.
    for (const auto& c : bools) {
        EXPECT_EQ(ini.Get_Bool("S", c.entry, false), c.expected_if_default_false) << c.entry;
        EXPECT_EQ(ini.Get_Bool("S", c.entry, true), c.expected_if_default_true) << c.entry;
    }
    const struct {
        const char* entry;
        double expected;
    } reals[] = {
        {"Real", 2.5}, {"Percent", 0.5}, {"Plus", 0.25}, {"Exp", 100.0},
        {"Inf", -3.0}, {"NaN", -3.0},    {"Word", -3.0}, {"Absent", -3.0},
    };
    // No entry holds -3.0, so it marks the default. "inf" and "nan" are refused although the C
    // library would parse them as numbers. A percent sign divides by 100, so 50% is 0.5.
    for (const auto& c : reals) {
        EXPECT_DOUBLE_EQ(ini.Get_Double("S", c.entry, -3.0), c.expected) << c.entry;
    }
    // Read at single precision, then widened.
    Load_Text(ini, "[S]\nTenth=0.1\n");
    // 0.1 is not exact in binary, so the float widened to double differs from the double 0.1 and
    // an exact comparison tells them apart. The numbers above are the same in both precisions and
    // would not show this.
    EXPECT_EQ(ini.Get_Double("S", "Tenth", 0.0), double(0.1f));
}

TEST(INIGetters, StringsAreTrimmedAndCutToTheBuffer)
{
    INIClass ini;
    Load_Text(ini, "[S]\nName=  Medium Tank  \nGap=abc   def\n");
    // Outer blanks are accepted in a value, though not in a name, and come off when the value is
    // read.
    ASSERT_TRUE(ini.Put_String("S", "Padded", "  x  "));

    char buffer[8];
    // The fill marks bytes that must stay untouched: the calls below name a size of 5 although the
    // array has 8.
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(ini.Get_String("S", "Name", "", buffer, 5), 4);  // cut to size - 1
    EXPECT_STREQ(buffer, "Medi");
    EXPECT_EQ(buffer[5], '#');                                  // nothing past the buffer
    // Four characters fit, so the value is cut to "abc" and one blank. Trimming comes after the
    // cut and takes that blank off, which makes the length 3.
    EXPECT_EQ(ini.Get_String("S", "Gap", "", buffer, 5), 3);    // cut, then trimmed
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(ini.Get_String("S", "Padded", "", buffer, 8), 1);
    EXPECT_STREQ(buffer, "x");
    // The default is trimmed like a stored value, from 6 characters to 4.
    EXPECT_EQ(ini.Get_String("S", "Absent", " dflt ", buffer, 8), 4);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(ini.Get_String("S", "Absent", nullptr, buffer, 8), 0);
    EXPECT_STREQ(buffer, "");
    // With a size of 1 there is room only for the terminator, and it must still be written over
    // the 'z'.
    buffer[0] = 'z';
    EXPECT_EQ(ini.Get_String("S", "Name", "", buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(ini.Get_String("S", "Name", "", nullptr, 8), 0);

    // The current field as default and as buffer at once.
    char field[16] = "Keep me";
    // The default lies in the buffer being filled, so clearing or writing the buffer before the
    // default is used would lose the text.
    EXPECT_EQ(ini.Get_String("S", "Absent", field, field, sizeof(field)), 7);
    EXPECT_STREQ(field, "Keep me");
    EXPECT_EQ(ini.Get_String("S", "Name", field, field, sizeof(field)), 11);
    EXPECT_STREQ(field, "Medium Tank");

    Kstring result;
    // This form has no buffer size to cut to, so the whole value comes back along with its length.
    EXPECT_EQ(ini.Get_String(Kstring("S"), Kstring("Name"), Kstring("d"), result), 11);
    EXPECT_TRUE(result == "Medium Tank");
    EXPECT_EQ(ini.Get_String(Kstring("S"), Kstring("None"), Kstring("d"), result), 1);
    EXPECT_TRUE(result == "d");
}

TEST(INIGetters, CompoundValues)
{
    INIClass ini;
    Load_Text(ini,
              "[S]\nPoint=3,-4\nShortPoint=9\nCoord=256, 512 ,-10\nRect=1,2,30,40\nTime=01:02:03\n"
              "ShortTime=5:00\nGUID={4A582741-9839-11D1-B709-00A024DDAFD1}\nBare=4a582741-9839-11d1-b709-00a024ddafd1\n"
              "BadGUID={4A582741-9839-11D1-B709-00A024DDAFD}\nWide=48,49,3A9,1F600\n");
    EXPECT_EQ(ini.Get_Point("S", "Point", Point2D(7, 7)), Point2D(3, -4));
    // Missing parts are filled from the default one by one: x is the 9 from the text and y the 8
    // from the default.
    EXPECT_EQ(ini.Get_Point("S", "ShortPoint", Point2D(7, 8)), Point2D(9, 8));
    EXPECT_EQ(ini.Get_Point("S", "Absent", Point2D(7, 8)), Point2D(7, 8));
    // Blanks around the commas are allowed.
    EXPECT_EQ(ini.Get_Coordinate_Triple("S", "Coord", {}), Coordinate(256, 512, -10));
    TRect<int32_t> rect;
    EXPECT_EQ(ini.Get_Rect(rect, "S", "Rect", TRect<int32_t>()), TRect<int32_t>(1, 2, 30, 40));
    EXPECT_EQ(ini.Get_Rect(rect, "S", "Absent", TRect<int32_t>(1, 1, 50, 50)), TRect<int32_t>(1, 1, 50, 50));
    // 1 hour, 2 minutes and 3 seconds are 3600 + 120 + 3 = 3723 seconds. A time needs all three
    // parts; "5:00" is not read as minutes and seconds but gives the default.
    EXPECT_EQ(ini.Get_Time("S", "Time", -1), 3723);
    EXPECT_EQ(ini.Get_Time("S", "ShortTime", -1), -1);

    // Get_GUID takes its type from the default passed in, so a local struct with the usual layout
    // of 4, 2, 2 and 8 bytes serves and no platform header is needed.
    struct GUID {
        uint32_t Data1;
        uint16_t Data2;
        uint16_t Data3;
        uint8_t Data4[8];
    };
    const GUID none{};
    const GUID g = ini.Get_GUID("S", "GUID", none);
    EXPECT_EQ(g.Data1, 0x4A582741u);
    EXPECT_EQ(g.Data2, 0x9839);
    EXPECT_EQ(g.Data3, 0x11D1);
    // The first three groups are read as numbers, but the last two as single bytes in text order:
    // B709 becomes B7, 09.
    const uint8_t data4[8] = {0xB7, 0x09, 0x00, 0xA0, 0x24, 0xDD, 0xAF, 0xD1};
    EXPECT_EQ(std::memcmp(g.Data4, data4, 8), 0);
    EXPECT_EQ(ini.Get_GUID("S", "Bare", none).Data1, 0x4A582741u);
    // The last group is one digit short, so the whole value is refused and the all-zero default
    // comes back, not a partly filled one.
    EXPECT_EQ(ini.Get_GUID("S", "BadGUID", none).Data1, 0u);
    ASSERT_TRUE(ini.Put_GUID("T", "G", g));
    // Braces and capital letters are the written form, whichever form was read.
    EXPECT_EQ(Get(ini, "T", "G"), "{4A582741-9839-11D1-B709-00A024DDAFD1}");

    // A unit above 16 bits ends the text; the buffer is never overrun.
    WideChar wide[8];
    // Units are hexadecimal: 48 is 'H', 49 is 'I' and 3A9 is the Greek capital omega. 1F600 does
    // not fit in 16 bits, so three units are returned.
    EXPECT_EQ(ini.Get_Wide_String("S", "Wide", u"", wide, 8), 3);
    EXPECT_EQ(std::u16string(wide), u"HI\u03A9");
    // The size counts units and includes the terminator, so a size of 2 leaves room for one
    // character.
    EXPECT_EQ(ini.Get_Wide_String("S", "Wide", u"", wide, 2), 1);
    EXPECT_EQ(std::u16string(wide), u"H");
    // The default is cut by the same rule, to three units out of seven.
    EXPECT_EQ(ini.Get_Wide_String("S", "Absent", u"default", wide, 4), 3);
    EXPECT_EQ(std::u16string(wide), u"def");
}

TEST(INIGetters, SettersReadBack)
{
    INIClass ini;
    ASSERT_TRUE(ini.Put_Int("S", "Dec", -12));
    // The last argument picks the notation: 1 writes hexadecimal with a trailing 'h' and 2 writes
    // it with a leading '$'. Without it the number is decimal.
    ASSERT_TRUE(ini.Put_Int("S", "HexH", 0xABC, 1));
    ASSERT_TRUE(ini.Put_Int("S", "HexD", -1, 2));
    ASSERT_TRUE(ini.Put_Bool("S", "B", true));
    ASSERT_TRUE(ini.Put_Double("S", "D", 0.125));
    ASSERT_TRUE(ini.Put_Point("S", "P", Point2D(-1, 2)));
    ASSERT_TRUE(ini.Put_Coordinate_Triple("S", "C", Coordinate(1, 2, 3)));
    ASSERT_TRUE(ini.Put_Rect("S", "R", TRect<int32_t>(1, 2, 3, 4)));
    ASSERT_TRUE(ini.Put_Time("S", "T", 3723));
    ASSERT_TRUE(ini.Put_Wide_String("S", "W", u"Ab\u00E9"));
    ASSERT_TRUE(ini.Put_Int(Kstring("S"), Kstring("K"), 5));
    // Infinity is turned down when writing because the getter would not take it back.
    EXPECT_FALSE(ini.Put_Double("S", "Inf", 1.0 / 0.0));

    EXPECT_EQ(Get(ini, "S", "HexH"), "ABCh");
    EXPECT_EQ(Get(ini, "S", "HexD"), "$FFFFFFFF");
    EXPECT_EQ(Get(ini, "S", "B"), "yes");
    // Six decimals are written. 0.125 fits in them and is exact in single precision, which is why
    // the value read back below can be compared exactly.
    EXPECT_EQ(Get(ini, "S", "D"), "0.125000");
    EXPECT_EQ(Get(ini, "S", "T"), "01:02:03");
    // Each unit is written as a hexadecimal number, so a character beyond ASCII such as E9 goes
    // through the file as plain text.
    EXPECT_EQ(Get(ini, "S", "W"), "41,62,E9");

    // A fresh object sees only the saved text, so each value below has gone through both the
    // writer and the parser.
    INIClass back;
    ASSERT_EQ(Load_Text(back, Save_Text(ini)), 1);
    EXPECT_EQ(back.Get_Int("S", "Dec", 0), -12);
    EXPECT_EQ(back.Get_Int("S", "HexH", 0), 0xABC);
    EXPECT_EQ(back.Get_Int("S", "HexD", 0), -1);
    EXPECT_TRUE(back.Get_Bool("S", "B", false));
    EXPECT_EQ(back.Get_Double("S", "D", 0), 0.125);
    EXPECT_EQ(back.Get_Point("S", "P", {}), Point2D(-1, 2));
    EXPECT_EQ(back.Get_Coordinate_Triple("S", "C", {}), Coordinate(1, 2, 3));
    TRect<int32_t> rect;
    EXPECT_EQ(back.Get_Rect(rect, "S", "R", {}), TRect<int32_t>(1, 2, 3, 4));
    EXPECT_EQ(back.Get_Time("S", "T", 0), 3723);
    WideChar wide[8];
    back.Get_Wide_String("S", "W", u"", wide, 8);
    EXPECT_EQ(std::u16string(wide), u"Ab\u00E9");
    EXPECT_EQ(back.Get_Int("S", "K", 0), 5);
}

// Each refused case would be lost or changed by a save and load: a missing name, a name whose
// outer blanks would be trimmed, a ']' that closes the header early, a ';' that starts a comment,
// a '=' that splits the name, an entry starting with '[' that looks like a header, or a line break
// inside a value.
TEST(INIStore, SettersRefuseWhatWouldNotReadBack)
{
    INIClass ini;
    const struct {
        const char* section;
        const char* entry;
        const char* value;
    } refused[] = {
        {nullptr, "e", "v"}, {"", "e", "v"},   {"s", nullptr, "v"}, {"s", "", "v"},
        {" s", "e", "v"},    {"s", "e ", "v"}, {"a]b", "e", "v"},   {"a;b", "e", "v"},
        {"s", "a=b", "v"},   {"s", "[e", "v"}, {"s", "e", "a;b"},   {"s", "e", "line\nbreak"},
        {"s", "e", "cr\r"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ini.Put_String(c.section, c.entry, c.value))
            << (c.section ? c.section : "null") << "/" << (c.entry ? c.entry : "null");
    }
    // A refused call must not leave an empty section behind, even where the section name itself
    // was good.
    EXPECT_EQ(ini.Section_Count(), 0);
    // The same characters do no harm in these places: the header ends at the first ']', an entry
    // name may contain one further in, and a line is split at its first '='.
    EXPECT_TRUE(ini.Put_String("[odd", "a]b", "x=y"));
    INIClass back;
    Load_Text(back, Save_Text(ini));
    EXPECT_EQ(Get(back, "[odd", "a]b"), "x=y");
}

TEST(INIStore, FileOrderClearAndNullText)
{
    INIClass ini;
    Load_Text(ini, "[B]\nz=1\ny=2\n[A]\nq=1\n");
    ini.Put_String("B", "x", "3");
    ini.Put_String("B", "Z", "9");  // existing entry keeps its place
    ini.Put_String("C", "n", "1");
    EXPECT_EQ(Entries(ini, "B"), (std::vector<std::string>{"z", "y", "x"}));
    EXPECT_EQ(ini.Get_Int("B", "z", 0), 9);
    // Sections and entries keep the order in which they first appeared. Lines end in CR LF and a
    // blank line follows each section, the last one too.
    EXPECT_EQ(Save_Text(ini), "[B]\r\nz=9\r\ny=2\r\nx=3\r\n\r\n[A]\r\nq=1\r\n\r\n[C]\r\nn=1\r\n\r\n");

    // Removing y moves x down one place, so whatever the lookup uses to find x must be brought up
    // to date as well. Clearing section A further down asks the same of section C.
    EXPECT_TRUE(ini.Clear("b", "Y"));
    EXPECT_EQ(Entries(ini, "B"), (std::vector<std::string>{"z", "x"}));
    EXPECT_EQ(ini.Get_Int("B", "x", 0), 3);  // found after the shift
    // A null value removes the entry. It is not stored as an empty value, which would still count
    // as present.
    EXPECT_TRUE(ini.Put_String("B", "x", nullptr));
    EXPECT_EQ(Entries(ini, "B"), (std::vector<std::string>{"z"}));
    EXPECT_FALSE(ini.Clear("B", "missing"));
    EXPECT_FALSE(ini.Clear("missing"));
    // A null section together with an entry name matches nothing. It must not be taken for the
    // call without arguments, which empties the whole object.
    EXPECT_FALSE(ini.Clear(nullptr, "z"));
    EXPECT_TRUE(ini.Clear("A"));
    EXPECT_EQ(ini.Find_Section("A"), nullptr);
    EXPECT_EQ(ini.Get_Int("C", "n", 0), 1);  // found after the shift
    EXPECT_TRUE(ini.Clear());
    EXPECT_EQ(ini.Section_Count(), 0);
}

TEST(INIStore, RoundTripAndOverride)
{
    const std::string rules =
        "[General]\nSpeed=5\nName=Rules\n\n[Tank]\nCost=700 ; comment\nArmor=heavy\n[Empty]\n";
    INIClass ini;
    ASSERT_EQ(Load_Text(ini, rules), 1);
    // The saved text differs from the source, as comments and layout are not kept. What must hold
    // is that loading and saving it once more gives the same text.
    const std::string saved = Save_Text(ini);
    INIClass again;
    ASSERT_EQ(Load_Text(again, saved), 1);
    EXPECT_EQ(Save_Text(again), saved);
    // A header without entries is kept by both the load and the save.
    EXPECT_NE(again.Find_Section("Empty"), nullptr);

    // A second text overrides only what it names.
    ASSERT_EQ(Load_Text(ini, "[tank]\ncost=900\nSight=6\n[Map]\nSize=1,1,50,50\n"), 1);
    EXPECT_EQ(ini.Get_Int("Tank", "Cost", 0), 900);
    EXPECT_EQ(Get(ini, "Tank", "Armor"), "heavy");
    // Cost keeps its place and first spelling although the second text wrote it in lower case, and
    // the new Sight goes to the end.
    EXPECT_EQ(Entries(ini, "Tank"), (std::vector<std::string>{"Cost", "Armor", "Sight"}));
    EXPECT_EQ(ini.Get_Int("General", "Speed", 0), 5);
    // General, Tank and Empty from the first text, and Map from the second.
    EXPECT_EQ(ini.Section_Count(), 4);
}

TEST(INIStore, FilesInAndOut)
{
    TempFolder folder;
    const std::string path = folder / "test.ini";
    INIClass ini;
    ini.Put_String("A", "b", "c");
    RawFileClass out(path.c_str());
    // Save opens the closed file itself, closes it when done and returns the number of bytes
    // written.
    EXPECT_EQ(ini.Save(out), static_cast<int32_t>(Save_Text(ini).size()));
    EXPECT_FALSE(out.Is_Open());

    INIClass in;
    RawFileClass file(path.c_str());
    EXPECT_EQ(in.Load(file), 1);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(Get(in, "A", "b"), "c");

    const std::string missing_path = folder / "missing.ini";  // the file keeps the name pointer
    RawFileClass missing(missing_path.c_str());
    // A missing file gives 0, the same result as a text without sections, so a caller cannot tell
    // the two apart by it.
    EXPECT_EQ(in.Load(missing), 0);

    char text[] = "[K]\n1=2\n";
    RAMFileClass ram(text, static_cast<int32_t>(std::strlen(text)));
    EXPECT_EQ(in.Load(ram), 1);
    EXPECT_EQ(in.Get_Int("K", "1", 0), 2);
}

TEST(INIUUBlock, RoundTripAcrossLines)
{
    std::vector<uint8_t> data(1000);
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Seven times i alone repeats every 256 bytes. Adding i / 256 shifts each run, so byte 0
        // is 0 and byte 256 is 1, and data put back 256 bytes out of place is noticed.
        data[i] = static_cast<uint8_t>(i * 7 + i / 256);
    }
    INIClass ini;
    // A longer block before leaves no stale lines behind.
    std::vector<uint8_t> longer(2000, 0xEE);
    ASSERT_TRUE(ini.Put_UUBlock("Pack", longer.data(), static_cast<int32_t>(longer.size())));
    ASSERT_TRUE(ini.Put_UUBlock("Pack", data.data(), static_cast<int32_t>(data.size())));

    // 1000 bytes are 334 groups of 4 characters, 1336 in all. Adding 69 rounds the division up to
    // 20 lines: 19 of 70 characters and a last one of 6.
    const int32_t lines = (Base64_Encoded_Length(1000) + 69) / 70;
    EXPECT_EQ(ini.Entry_Count("Pack"), lines);
    for (int32_t i = 0; i < lines; ++i) {
        // Lines are named by number from 1, while Get_Entry counts from 0.
        EXPECT_STREQ(ini.Get_Entry("Pack", i), std::to_string(i + 1).c_str());
        char value[128];
        const int32_t length = ini.Get_String("Pack", std::to_string(i + 1).c_str(), "", value, sizeof(value));
        EXPECT_EQ(length, i + 1 < lines ? 70 : Base64_Encoded_Length(1000) - 70 * (lines - 1));
    }

    INIClass back;
    Load_Text(back, Save_Text(ini));
    // Larger than the data, so that the 1000 returned comes from the block and not from the size
    // of the buffer. The surplus is cut off before comparing.
    std::vector<uint8_t> decoded(1200);
    EXPECT_EQ(back.Get_UUBlock("Pack", decoded.data(), 1200), 1000);
    decoded.resize(1000);
    EXPECT_EQ(decoded, data);
    // A small buffer takes what fits.
    uint8_t small[10];
    EXPECT_EQ(back.Get_UUBlock("Pack", small, 10), 10);
    EXPECT_EQ(std::memcmp(small, data.data(), 10), 0);

    EXPECT_EQ(back.Get_UUBlock("Missing", small, 10), 0);
    // The call reports failure, but the block stored before is gone as well, so a caller cannot
    // count on the old data after a refused Put.
    EXPECT_FALSE(ini.Put_UUBlock("Pack", nullptr, 5));
    EXPECT_EQ(ini.Find_Section("Pack"), nullptr);
}

TEST(Base64, KnownTextsAndStrayInput)
{
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}};
    // Inputs of 1 to 5 bytes cover each possible remainder of a group of three: one byte over is
    // padded with "==", two with "=". The arrays start as zeros, so the comparisons as C strings
    // find an end whether or not the functions write one.
    for (const auto& c : cases) {
        const int32_t n = static_cast<int32_t>(std::strlen(c.plain));
        char text[16] = {};
        ASSERT_EQ(Base64_Encode(c.plain, n, text, Base64_Encoded_Length(n)), Base64_Encoded_Length(n));
        EXPECT_STREQ(text, c.encoded);
        char plain[16] = {};
        EXPECT_EQ(Base64_Decode(c.encoded, static_cast<int32_t>(std::strlen(c.encoded)), plain, 16), n);
        EXPECT_STREQ(plain, c.plain);
    }
    // Blanks and stray characters are skipped, '=' ends, a lone unit is dropped.
    char plain[16] = {};
    // "Zm9v" gives three bytes and "Yg" one more. The group behind the '=' signs is not read, so
    // the count is 4 and not 7.
    EXPECT_EQ(Base64_Decode("Zm 9v\r\n*Yg==Zm9v", 17, plain, 16), 4);
    // The last unit carries only 6 bits, too few for a byte.
    EXPECT_EQ(Base64_Decode("Zm9vY", 5, plain, 16), 3);
    // The output size cuts the result even in the middle of a group: two of its three bytes are
    // delivered.
    EXPECT_EQ(Base64_Decode("Zm9v", 4, plain, 2), 2);
    char room[5];
    // The full text needs 8 characters. Only the first group fits in 5, and the fifth place stays
    // unused.
    EXPECT_EQ(Base64_Encode("foobar", 6, room, 5), 4);  // whole groups only
    EXPECT_EQ(Base64_Encoded_Length(0), 0);
}

// ---------------------------------------------------------------------------
// GameINIClass

namespace {

// With digest set, the saved text also gets a "Digest" section computed from the contents.
std::string Save_Text(const GameINIClass& ini, bool digest)
{
    StringPipe pipe;
    ini.Save(pipe, digest);
    return pipe.Text;
}

// check asks for the digest to be compared, and record for its section to be kept in the object.
// The result is 0 when no section was read, 1 for a good load and 2 when a checked digest is
// missing or does not match.
int32_t Load_Game_INI(GameINIClass& ini, const std::string& text, bool check, bool record = false)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    return ini.Load_Straw(straw, check, record);
}

}  // namespace

TEST(GameINIDigest, CheckBothWays)
{
    GameINIClass rules;
    Load_Game_INI(rules, "[General]\nSpeed=5\n[Tank]\nCost=700\n", false);
    const std::string signed_text = Save_Text(rules, true);
    EXPECT_NE(signed_text.find("[Digest]\r\n1="), std::string::npos);

    GameINIClass good;
    EXPECT_EQ(Load_Game_INI(good, signed_text, true), 1);
    EXPECT_EQ(good.Find_Section("Digest"), nullptr);  // dropped without record
    EXPECT_EQ(good.Get_Int("Tank", "Cost", 0), 700);
    GameINIClass kept;
    EXPECT_EQ(Load_Game_INI(kept, signed_text, true, true), 1);
    EXPECT_NE(kept.Find_Section("Digest"), nullptr);

    // Layout and comments do not matter; contents do.
    std::string relaid = signed_text;
    // The added lines change the bytes of the file but not what is parsed, so the digest must be
    // taken over sections, names and values and not over the raw text.
    relaid.insert(0, "; signed\n\n");
    GameINIClass also_good;
    EXPECT_EQ(Load_Game_INI(also_good, relaid, true), 1);

    std::string tampered = signed_text;
    // The digest line stays as it was and no longer fits the changed cost. A result of 2 is
    // therefore a verdict on the text and does not mean that nothing was loaded.
    tampered.replace(tampered.find("700"), 3, "100");
    GameINIClass bad;
    EXPECT_EQ(Load_Game_INI(bad, tampered, true), 2);
    EXPECT_EQ(bad.Get_Int("Tank", "Cost", 0), 100);  // loaded all the same

    GameINIClass unsigned_ini;
    // With checking on, a text without a digest gets the same 2 as one with a wrong digest; with
    // checking off it is an ordinary load.
    EXPECT_EQ(Load_Game_INI(unsigned_ini, Save_Text(rules, false), true), 2);
    EXPECT_EQ(Load_Game_INI(unsigned_ini, Save_Text(rules, false), false), 1);
    GameINIClass empty;
    EXPECT_EQ(Load_Game_INI(empty, "", true), 0);

    // The check covers the new text only, not what the database held.
    GameINIClass merged;
    Load_Game_INI(merged, "[Other]\na=1\n", false);
    // If the digest were computed over the merged object, "[Other]" would be part of it and the
    // result would be 2.
    EXPECT_EQ(Load_Game_INI(merged, signed_text, true), 1);
}

TEST(GameINIDigest, UniqueIDFollowsContentsAndLoads)
{
    GameINIClass a;
    GameINIClass b;
    Load_Game_INI(a, "[S]\nx=1\n", false);
    Load_Game_INI(b, "; other layout\n[S]\n  x = 1 \n", false);
    // The comment and the blanks around the name and value are gone after parsing, so both objects
    // hold the same contents.
    EXPECT_EQ(a.Get_Unique_ID(), b.Get_Unique_ID());

    const uint32_t before = a.Get_Unique_ID();
    a.Put_String("S", "x", "2");
    // Setters do not renew the identifier, so it tells nothing about changes made since the last
    // load.
    EXPECT_EQ(a.Get_Unique_ID(), before);  // kept until the next load
    Load_Game_INI(a, "[T]\ny=1\n", false);
    EXPECT_NE(a.Get_Unique_ID(), before);

    // A signed copy has the same identifier as its contents.
    GameINIClass signed_copy;
    // The last argument keeps the "Digest" section in the object, so equal identifiers show that
    // this section is left out when they are computed.
    Load_Game_INI(signed_copy, Save_Text(b, true), false, true);
    EXPECT_EQ(signed_copy.Get_Unique_ID(), b.Get_Unique_ID());
}

TEST(GameINIGetters, RulesValues)
{
    GameINIClass ini;
    Load_Game_INI(ini,
            "[S]\nSpeed=50\nFull=100\nOver=150\nUnder=-5\nKeep=-1\nCells=5.5\nHalf=50%\nNoLepton=-1.0\n"
            "Color=255,128,0\nWide=256,-1,300\nShort=10\nTriple=1.5,-2,3e1\nLayer=air\nLayer2=Sky\n"
            "Colors=(1,2,3),(4,5,6),(7\nColors2=1,2,3,4,5,6\nInts=1, $10 ,x,-3,20h\nEmptyList=\n"
            "None=<none>\n",
            false);
    // A percentage is brought to the range 0 to 255: 50 gives 128, 100 or more stops at 255 and -5
    // at 0. Only -1 is special and gives the default, just as a missing entry does.
    EXPECT_EQ(ini.Get_Fixed("S", "Speed", 9), 128);
    EXPECT_EQ(ini.Get_Fixed("S", "Full", 9), 255);
    EXPECT_EQ(ini.Get_Fixed("S", "Over", 9), 255);
    EXPECT_EQ(ini.Get_Fixed("S", "Under", 9), 0);
    EXPECT_EQ(ini.Get_Fixed("S", "Keep", 9), 9);
    EXPECT_EQ(ini.Get_Fixed("S", "Absent", 9), 9);
    // The number is multiplied by 256: 5.5 gives 1408, and 50% is 0.5 and gives 128. Here too -1
    // returns the default.
    EXPECT_EQ(ini.Get_Lepton("S", "Cells", 0), 1408);
    EXPECT_EQ(ini.Get_Lepton("S", "Half", 0), 128);
    EXPECT_EQ(ini.Get_Lepton("S", "NoLepton", 77), 77);
    EXPECT_EQ(ini.Get_Lepton("S", "Absent", 77), 77);

    using Triple = GameINIClass::ByteTriple;
    EXPECT_EQ(ini.Get_RGB("S", "Color", {}), (Triple{255, 128, 0}));
    // Components are wrapped and not limited: 256 becomes 0, -1 becomes 255 and 300 becomes 300 -
    // 256 = 44.
    EXPECT_EQ(ini.Get_HSV("S", "Wide", {}), (Triple{0, 255, 44}));  // low 8 bits
    EXPECT_EQ(ini.Get_RGB("S", "Short", {1, 2, 3}), (Triple{10, 2, 3}));
    EXPECT_EQ(ini.Get_RGB("S", "Absent", {1, 2, 3}), (Triple{1, 2, 3}));
    int32_t a, b, c;
    ini.Get_Int_Triple("S", "Short", a, b, c, 7, 8, 9);
    EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{10, 8, 9}));
    EXPECT_EQ(ini.Get_Float_Triple("S", "Triple", {}), (GameINIClass::FloatTriple{1.5f, -2.0f, 30.0f}));
    // A known name gives its number, whatever its case. An unknown name gives -1 and only a
    // missing entry the default, so callers must be ready for -1.
    EXPECT_EQ(ini.Get_Layer("S", "Layer", 9), 3);
    EXPECT_EQ(ini.Get_Layer("S", "Layer2", 9), -1);
    EXPECT_EQ(ini.Get_Layer("S", "Absent", 9), 9);

    TypeList<Triple> def;
    def.Add(Triple{9, 9, 9});
    // The third group is incomplete and is dropped. Brackets are optional, as the next list shows:
    // six plain numbers also make two colours.
    const TypeList<Triple> colors = ini.Get_Color_List("S", "Colors", def);
    ASSERT_EQ(colors.Count(), 2);
    EXPECT_EQ(colors[1], (Triple{4, 5, 6}));
    EXPECT_EQ(ini.Get_Color_List("S", "Colors2", def).Count(), 2);
    EXPECT_EQ(ini.Get_Color_List("S", "Absent", def), def);
    EXPECT_EQ(ini.Get_Color_List("S", "None", def).Count(), 0);

    TypeList<int32_t> fallback;
    fallback.Add(42);
    // The "x" is skipped without ending the list, and each item may use its own notation: $10 is
    // 16 and 20h is 32.
    const TypeList<int32_t> ints = ini.Get_Integer_List("S", "Ints", fallback);
    ASSERT_EQ(ints.Count(), 4);
    EXPECT_EQ((std::array<int32_t, 4>{ints[0], ints[1], ints[2], ints[3]}), (std::array<int32_t, 4>{1, 16, -3, 32}));
    // An empty value counts as no list at all and gives the default.
    EXPECT_EQ(ini.Get_Integer_List("S", "EmptyList", fallback), fallback);
    EXPECT_EQ(ini.Get_Integer_List("S", "Absent", fallback), fallback);
}

TEST(GameINIGetters, SettersReadBack)
{
    GameINIClass ini;
    // A percentage has fewer steps than the 256 values, so most cannot come back exactly. The
    // result may lie up to 2 above the value but never below it, and the default of -9 would fail
    // the first check if nothing could be read.
    for (int32_t v = 0; v <= 255; ++v) {
        ini.Put_Fixed("F", "v", v);
        const int32_t back = ini.Get_Fixed("F", "v", -9);
        EXPECT_GE(back, v);
        EXPECT_LE(back, v + 2);  // the nearest value a percentage can give
    }
    // Leptons must come back exactly. 1 is 1/256, or 0.00390625, so the written text needs enough
    // decimals to carry it. -512 is -2.0, which is not the -1 that reads as the default.
    for (int32_t leptons : {0, 1, 25, 1408, -512, 131072}) {
        ini.Put_Lepton("L", "v", leptons);
        EXPECT_EQ(ini.Get_Lepton("L", "v", -9), leptons) << leptons;
    }
    ini.Put_RGB("C", "rgb", {1, 2, 3});
    ini.Put_HSV("C", "hsv", {4, 5, 6});
    ini.Put_Int_Triple("C", "i", -1, 0, 1);
    ini.Put_Float_Triple("C", "f", {0.1f, -2.5f, 1e-3f});
    ini.Put_Layer("C", "layer", 4);
    // No layer has the number 7. What is written for it reads back as -1 and not as the default.
    ini.Put_Layer("C", "none", 7);
    ini.Put_String("Source", "colors", "1,2,3,250,251,252");
    const TypeList<GameINIClass::ByteTriple> colors = ini.Get_Color_List("Source", "colors", {});
    ASSERT_EQ(colors.Count(), 2);
    ini.Put_Color_List("C", "colors", colors);
    TypeList<int32_t> ints;
    ints.Add(-5);
    ints.Add(INT32_MAX);
    ini.Put_Integer_List("C", "ints", ints);
    ini.Put_Integer_List("C", "noints", TypeList<int32_t>());

    GameINIClass back;
    Load_Game_INI(back, Save_Text(ini, false), false);
    EXPECT_EQ(back.Get_RGB("C", "rgb", {}), (GameINIClass::ByteTriple{1, 2, 3}));
    EXPECT_EQ(back.Get_HSV("C", "hsv", {}), (GameINIClass::ByteTriple{4, 5, 6}));
    int32_t a, b, c;
    back.Get_Int_Triple("C", "i", a, b, c, 9, 9, 9);
    EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{-1, 0, 1}));
    // Compared for equality, so the text must carry enough digits to give the very same float for
    // 0.1 and 0.001, which binary cannot hold exactly.
    EXPECT_EQ(back.Get_Float_Triple("C", "f", {}), (GameINIClass::FloatTriple{0.1f, -2.5f, 1e-3f}));
    EXPECT_EQ(back.Get_Layer("C", "layer", 9), 4);
    EXPECT_EQ(back.Get_Layer("C", "none", 9), -1);
    EXPECT_EQ(back.Get_Color_List("C", "colors", {}), colors);
    EXPECT_EQ(back.Get_Integer_List("C", "ints", {}), ints);
    TypeList<int32_t> fallback;
    fallback.Add(1);
    // An empty list has to be written as something other than an empty value, which would bring
    // the fallback back instead.
    EXPECT_EQ(back.Get_Integer_List("C", "noints", fallback).Count(), 0);
}

// Read_INI_List gets the lookup as an argument and leaves out names it cannot find. The test
// covers three ways for a lookup to say so: a negative number, a null pointer and an empty
// optional.
TEST(GameINIGetters, ReadINIList)
{
    GameINIClass ini;
    const std::string long_list = "A," + std::string(120, 'x') + ",B,C";  // "C" lies past 127 characters
    Load_Game_INI(ini, "[S]\nList= A , Zed,,B \nPtr=B,A\nLong=" + long_list + "\nEmpty=\n", false);

    const auto index_of = [](const char* name) -> int32_t {
        return std::strcmp(name, "A") == 0 ? 0 : (std::strcmp(name, "B") == 0 ? 1 : -1);
    };
    TypeList<int32_t> def;
    def.Add(7);
    // The names are trimmed, the empty piece between the two commas is passed over and Zed is
    // unknown, so A and B remain as 0 and 1.
    const TypeList<int32_t> list = Read_INI_List(ini, "S", "List", def, index_of);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 1);
    EXPECT_EQ(Read_INI_List(ini, "S", "Empty", def, index_of), def);
    EXPECT_EQ(Read_INI_List(ini, "S", "Absent", def, index_of), def);
    EXPECT_EQ(Read_INI_List(ini, "S", "Long", def, index_of).Count(), 2);

    static const int things[2] = {10, 20};
    const auto find_pointer = [&](const char* name) -> const int* {
        const int32_t i = index_of(name);
        return i < 0 ? nullptr : &things[i];
    };
    const TypeList<const int*> pointers = Read_INI_List(ini, "S", "Ptr", TypeList<const int*>(), find_pointer);
    ASSERT_EQ(pointers.Count(), 2);
    // The order of the text is kept: B comes first and leads to the second element.
    EXPECT_EQ(*pointers[0], 20);

    const auto find_optional = [&](const char* name) -> std::optional<char> {
        return index_of(name) < 0 ? std::nullopt : std::optional<char>(name[0]);
    };
    // The list holds the char inside the optional, not the optional itself.
    EXPECT_EQ(Read_INI_List(ini, "S", "List", TypeList<char>(), find_optional).Count(), 2);
}

TEST(INIPKey, RoundTripAndFastForm)
{
    RandomStraw random;
    // Fixed seeds give the same keys in every run, so a failure can be repeated.
    for (int i = 0; i < 64; ++i) {
        random.Seed_Long(0x9E3779B9u * static_cast<uint32_t>(i + 1));
    }
    PKey fast;
    PKey slow;
    ASSERT_TRUE(PKey::Generate(random, 80, fast, slow));

    INIClass ini;
    ASSERT_TRUE(ini.Put_PKey(slow));
    EXPECT_GT(ini.Entry_Count("PublicKey"), 0);
    INIClass back;
    Load_Text(back, Save_Text(ini));
    const PKey read = back.Get_PKey(false);
    // The whole arrays are compared, so the words above the number's own length must match as well
    // as those that hold it.
    EXPECT_EQ(std::memcmp(read.Modulus, slow.Modulus, sizeof(read.Modulus)), 0);
    EXPECT_EQ(std::memcmp(read.Exponent, slow.Exponent, sizeof(read.Exponent)), 0);
    EXPECT_EQ(read.BitPrecision, slow.BitPrecision);

    // The fast form ignores "PrivateKey" and takes 65537: it undoes the slow key.
    const PKey public_key = back.Get_PKey(true);
    EXPECT_EQ(std::memcmp(public_key.Exponent, fast.Exponent, sizeof(fast.Exponent)), 0);
    std::vector<uint8_t> plain(static_cast<std::size_t>(slow.Plain_Block_Size()), 0x5A);
    // A cipher block is one byte longer than a plain block.
    std::vector<uint8_t> cipher(plain.size() + 1);
    std::vector<uint8_t> again(plain.size());
    // The key read back in full encrypts and the fast key decrypts, so the round trip works only
    // if both share the modulus and their exponents belong together.
    ASSERT_GT(read.Encrypt(plain.data(), static_cast<int32_t>(plain.size()), cipher.data()), 0);
    public_key.Decrypt(cipher.data(), static_cast<int32_t>(cipher.size()), again.data());
    EXPECT_EQ(again, plain);

    // Missing blocks leave zero numbers.
    INIClass empty;
    // No error is reported for a missing key; a BitPrecision of 0 is what tells the caller that
    // there is none.
    const PKey none = empty.Get_PKey(false);
    EXPECT_EQ(none.BitPrecision, 0);
    EXPECT_EQ(none.Modulus[0], 0u);
    EXPECT_EQ(none.Exponent[0], 0u);
}
