/*
 * Checks the subtitle code from the text of a file down to the pixels of a surface. The first
 * tests parse single entries, then whole UTF-16 files held in memory, and look at which entries
 * come back and with what values. Later tests hand a manager ready-made lines and move its time by
 * hand, watching the callback, the current line and the changed rectangles. The last test goes
 * through an archive, so looking up the file and the movie's name is covered too.
 */
#include "graphics/movie/subtitles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/byte_order.h"
#include "graphics/convert_helpers.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/font_helpers.h"
#include "io/stream/buffer_straw.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"

namespace {

// UTF-16 little-endian bytes of text, after the byte-order mark when asked.
std::vector<uint8_t> Utf16(const std::u16string& text, bool mark = true)
{
    std::vector<uint8_t> bytes;
    if (mark) {
        // U+FEFF stored low byte first gives FF FE; the text's units are stored in the same order.
        bytes = {0xFF, 0xFE};
    }
    for (const char16_t unit : text) {
        Append_LE16(bytes, unit);
    }
    return bytes;
}

std::u16string Text_Of(const SubTitle& line)
{
    return line.Text.Peek();
}

// Parses one entry with a parser over no data.
struct Parsed {
    bool Ok;
    SubTitle Line;
};
Parsed Parse(const std::u16string& entry)
{
    // The entry goes straight to Parse_Entry, so the straw is there only because the parser is
    // built on one.
    BufferStraw straw(nullptr, 0);
    SubTitleParser parser(straw);
    Parsed result;
    // The line is returned after a failure too, so the table can also check which fields were set
    // before the error.
    result.Ok = parser.Parse_Entry(entry, result.Line);
    return result;
}

// Times count sixtieths of a second and the fourth field is in hundredths: 0:0:1:50 is 60 + 50 *
// 60 / 100 = 90, and 0:1:0:0 is 3600. Fields that an entry does not name keep their defaults:
// duration 1200, white, row 15, alignment 2.
TEST(SubTitleEntry, KeysSetTheirFieldsAndBadEntriesFail)
{
    // Time to Text are the expected fields whether or not the entry is accepted. "Text=Hello
    // world" fails at its second word, yet Hello stays in the line.
    struct Case {
        std::u16string Entry;
        bool Ok;
        uint32_t Time;
        uint32_t Duration;
        uint32_t Color;
        int32_t Row;
        int32_t Alignment;
        std::u16string Text;
    };
    // Some odd values are accepted. Color parts keep their low byte, so 256:257:1 becomes
    // 0x000101; a duration of zero falls back to 1200; an unknown position word such as Top gives
    // alignment 2 even after Left; a row that is no number leaves row 15; an unknown key is passed
    // over.
    const Case cases[] = {
        {u"Time=0:0:1:50", true, 90, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Time=0:1:0:0", true, 3600, 1200, 0xFFFFFF, 15, 2, u""},
        {u"time = 1:0:0:0, TEXT=a", true, 216000, 1200, 0xFFFFFF, 15, 2, u"a"},
        {u"Text=Hello", true, 0, 1200, 0xFFFFFF, 15, 2, u"Hello"},
        {u"Text=\"Hi, you there\", Time=0:0:0:10", true, 6, 1200, 0xFFFFFF, 15, 2, u"Hi, you there"},
        {u"Text=\"x\" Time=0:0:0:100", true, 60, 1200, 0xFFFFFF, 15, 2, u"x"},
        {u"Text=\"\"", true, 0, 1200, 0xFFFFFF, 15, 2, u""},
        // The second word is left without "=".
        {u"Text=Hello world", false, 0, 1200, 0xFFFFFF, 15, 2, u"Hello"},
        {u"Position=3:Right", true, 0, 1200, 0xFFFFFF, 3, 1, u""},
        {u"Position=left", true, 0, 1200, 0xFFFFFF, 15, 0, u""},
        {u"Position=Left, Position=Top", true, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Position=\"2:Center\"", true, 0, 1200, 0xFFFFFF, 2, 2, u""},
        {u"Position=up:Left", true, 0, 1200, 0xFFFFFF, 15, 0, u""},
        {u"Color=255:128:0", true, 0, 1200, 0xFF8000, 15, 2, u""},
        {u"Color=256:257:1", true, 0, 1200, 0x000101, 15, 2, u""},
        {u"Duration=0:0:2:0", true, 0, 120, 0xFFFFFF, 15, 2, u""},
        {u"Duration=0:0:0:0", true, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Speed=9, Text=A", true, 0, 1200, 0xFFFFFF, 15, 2, u"A"},
        {u"=5", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Text", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Text=\"open", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Time=1:2", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Time=a:b:c:d", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        // Only 11 characters of a time are read: the fourth field is cut off.
        {u"Time=000000:0:1:50", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        {u"Color=1:2", false, 0, 1200, 0xFFFFFF, 15, 2, u""},
        // Far too large a time saturates instead of wrapping.
        {u"Time=99999:0:0:0", true, 0xFFFFFFFF, 1200, 0xFFFFFF, 15, 2, u""},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.Entry);
        // Narrowing each unit to char keeps the label readable because the entries in the table
        // are plain ASCII.
        const std::string label(c.Entry.begin(), c.Entry.end());
        EXPECT_EQ(parsed.Ok, c.Ok) << label;
        EXPECT_EQ(parsed.Line.Time, c.Time) << label;
        EXPECT_EQ(parsed.Line.Duration, c.Duration) << label;
        EXPECT_EQ(parsed.Line.Color, c.Color) << label;
        EXPECT_EQ(parsed.Line.Row, c.Row) << label;
        EXPECT_EQ(parsed.Line.Alignment, c.Alignment) << label;
        EXPECT_EQ(Text_Of(parsed.Line), c.Text) << label;
    }
}

// The straw reads from the caller's bytes, which must live until the list is built. The returned
// list is null when the section is absent or holds no valid entry.
std::unique_ptr<SubTitleList> Read(const std::vector<uint8_t>& bytes, const char* movie)
{
    BufferStraw straw(bytes.data(), int32_t(bytes.size()));
    SubTitleParser parser(straw);
    return parser.Read_Entries(movie);
}

std::vector<std::u16string> Texts(const SubTitleList* lines)
{
    std::vector<std::u16string> texts;
    // A null list gives an empty vector, so a failed read shows up as a mismatch instead of a
    // crash.
    for (int32_t i = 0; lines != nullptr && i < lines->Count(); ++i) {
        texts.push_back(Text_Of(*(*lines)[i]));
    }
    return texts;
}

// Mixes line ends, letter case, indentation, a comment, empty entries, an unclosed entry, a bare
// line and an entry that does not parse. The second INTRO section is there to show that reading
// ends with the first one.
const std::u16string File = u"; subtitles\r\n"
                            u"BeginMovie OTHER\n"
                            u"<Text=other>\n"
                            u"EndMovie\n"
                            u"\n"
                            u"  beginmovie   intro  \r\n"
                            u"<Time=0:0:1:0, Text=\"one\">\r\n"
                            u"; <Text=comment>\n"
                            u"<>\n"
                            u"< >\n"
                            u"<Text=unclosed\n"
                            u"Text=bare\n"
                            u"<Text=two words>\n"
                            u"\t< Text=two >\t\n"
                            u"endmovie\n"
                            u"<Text=after>\n"
                            u"BeginMovie INTRO\n"
                            u"<Text=second section>\n"
                            u"EndMovie\n";

TEST(SubTitleFile, TheFirstSectionOfTheMovieGivesItsValidEntriesInOrder)
{
    // "INTRO" matches "beginmovie   intro", so neither letter case nor the number of spaces
    // matters. Bad lines between the two good entries are dropped without ending the section.
    const std::unique_ptr<SubTitleList> lines = Read(Utf16(File), "INTRO");
    EXPECT_EQ(Texts(lines.get()), (std::vector<std::u16string>{u"one", u"two"}));
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ((*lines)[0]->Time, 60u);

    EXPECT_EQ(Texts(Read(Utf16(File), "other").get()), std::vector<std::u16string>{u"other"});
}

TEST(SubTitleFile, AMissingMarkIsReadAsText)
{
    // Without the mark the first two bytes are already the B of BeginMovie and must not be
    // skipped. The section also has no EndMovie: the end of the data closes it.
    EXPECT_EQ(Texts(Read(Utf16(u"BeginMovie A\n<Text=x>\n", false), "A").get()), std::vector<std::u16string>{u"x"});
}

TEST(SubTitleFile, NoSectionOrNoValidEntryGivesNothing)
{
    // The whole name has to match: neither a shorter name nor a longer one finds the INTRO
    // section.
    EXPECT_EQ(Read(Utf16(File), "INTR"), nullptr);
    EXPECT_EQ(Read(Utf16(File), "INTRO2"), nullptr);
    EXPECT_EQ(Read(Utf16(File), nullptr), nullptr);
    // The valid entry after EndMovie belongs to no section, and the two inside are refused, so no
    // empty list is returned.
    EXPECT_EQ(Read(Utf16(u"BeginMovie A\n<Text>\n<>\nEndMovie\n<Text=x>\n"), "A"), nullptr);
    EXPECT_EQ(Read(Utf16(u"BeginMovieA\n<Text=x>\n"), "A"), nullptr);
    EXPECT_EQ(Read({}, "A"), nullptr);
    // A lone byte after the mark is not a character.
    EXPECT_EQ(Read({0xFF, 0xFE, 'B'}, "A"), nullptr);
}

TEST(SubTitleFile, ALineIsSplitAfter1024Characters)
{
    // The x characters fill one line exactly, so "<Text=split>" begins the next one and counts as
    // an entry. Had the split come one character later, the line would not start with "<". The
    // last entry also shows that a line needs no line end.
    const std::u16string text =
        u"BeginMovie A\n" + std::u16string(SubTitleParser::LINE_LENGTH, u'x') + u"<Text=split>\n<Text=next>";
    EXPECT_EQ(Texts(Read(Utf16(text), "A").get()), (std::vector<std::u16string>{u"split", u"next"}));
}

TEST(SubTitleFile, ASectionKeepsAtMostTheLimitOfLines)
{
    std::u16string text = u"BeginMovie A\n";
    // The loop runs to the limit inclusive, which writes one entry more than a section may keep.
    for (int i = 0; i <= SubTitleParser::MAX_ENTRIES; ++i) {
        text += u"<Text=x>\n";
    }
    const std::unique_ptr<SubTitleList> lines = Read(Utf16(text), "A");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Count(), SubTitleParser::MAX_ENTRIES);
}

// Lines received by the callback.
std::vector<std::pair<uint32_t, std::u16string>> Received;
// A plain function has no object to store into, so the lines go to the shared vector, which a test
// has to clear first.
void Receive(const SubTitle* line)
{
    Received.emplace_back(line->Time, Text_Of(*line));
}

// Returns a raw pointer; in these tests it is always put into a list through List.
SubTitle* Line(uint32_t time, const char16_t* text, uint32_t duration = 1200)
{
    auto* line = new SubTitle;
    line->Time = time;
    line->Duration = duration;
    line->Set_Text(text);
    return line;
}

std::unique_ptr<SubTitleList> List(std::initializer_list<SubTitle*> lines)
{
    auto list = std::make_unique<SubTitleList>();
    for (SubTitle* line : lines) {
        list->Add(line);
    }
    return list;
}

TEST(SubTitleTiming, LinesOfOneTimeAllReachTheCallbackInFileOrder)
{
    Received.clear();
    SubTitleManager manager;
    EXPECT_FALSE(manager.Update(100));  // no lines
    // This test gives the manager no surface, so Update returns false even where the current line
    // changes.
    manager.Lines = List({Line(10, u"a"), Line(10, u"b"), Line(30, u"c", 5)});
    manager.Set_Callback(Receive);

    EXPECT_FALSE(manager.Update(9));
    EXPECT_TRUE(Received.empty());
    EXPECT_FALSE(manager.Update(10));
    EXPECT_EQ(Received, (decltype(Received){{10, u"a"}, {10, u"b"}}));
    // Both lines of time 10 are passed on by a single Update, and the later one stays current.
    ASSERT_NE(manager.Current, nullptr);
    EXPECT_EQ(Text_Of(*manager.Current), u"b");

    // The end of a line is exclusive: c starts at 30 and lasts 5, so it is current at 34 and gone
    // at 35.
    manager.Update(34);
    EXPECT_EQ(Text_Of(*manager.Current), u"c");
    manager.Update(35);
    EXPECT_EQ(manager.Current, nullptr);
    EXPECT_EQ(Received.size(), 3u);

    manager.Rewind();
    EXPECT_EQ(manager.NextIndex, 0);
    // After the rewind one jump past the end delivers the three lines again, 3 + 3 = 6, though the
    // last has already run out and none stays current.
    manager.Update(UINT32_MAX);
    EXPECT_EQ(Received.size(), 6u);
    EXPECT_EQ(manager.Current, nullptr);
}

// 'A' (width 3, advance 4): row 0 X.X, row 1 .X.; line height 3.
class SubTitleDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pixel values expected below are in 5-6-5 format, so the format is set before
        // anything is drawn.
        Use_565();
        GameText = new BitText;
        // The highest bit is the leftmost pixel: 0xA0 is 1010 0000, giving X.X, and 0x40 is 0100
        // 0000, giving .X.
        ASSERT_TRUE(Load_Font_Bytes(*GameFont, Build_Range_Font(Small_Font({Glyph(u'A', 3, {0xA0, 0x40})}))));
        Manager.Surface = std::make_unique<BSurface>(SubTitleManager::SURFACE_WIDTH, SubTitleManager::SURFACE_HEIGHT, 2);
    }
    void TearDown() override
    {
        delete GameText;
        // The text object is global, so the pointer is cleared to keep later tests from using a
        // deleted one.
        GameText = nullptr;
    }

    // One 'A' lights 3 pixels, so "AA" must give 6; a larger number means that old text was left
    // behind.
    int Lit_Count()
    {
        int count = 0;
        for (int y = 0; y < Manager.Surface->Get_Height(); ++y) {
            for (int x = 0; x < Manager.Surface->Get_Width(); ++x) {
                count += Manager.Surface->Get_Pixel(Point2D(x, y)) != 0;
            }
        }
        return count;
    }

    SubTitleManager Manager;
};

// Rows count from 1 and are one line height apart: row 3 begins at (3 - 1) * 3 = 6 and row 15 at
// 42. "AA" is 2 * 4 = 8 wide, so at the right it begins at 640 - 8 = 632; a single A is centred at
// (640 - 4) / 2 = 318.
TEST_F(SubTitleDrawing, TheLineIsPlacedByRowAndAlignmentInItsColorAndErasedAtItsEnd)
{
    SubTitle* left = Line(0, u"AA", 10);
    left->Row = 1;
    left->Alignment = SubTitle::ALIGN_LEFT;
    left->Set_Color(255, 128, 0);
    SubTitle* right = Line(5, u"AA", 10);
    right->Row = 3;
    right->Alignment = SubTitle::ALIGN_RIGHT;
    Manager.Lines = List({left, right, Line(20, u"A")});
    Surface& surface = *Manager.Surface;

    EXPECT_TRUE(Manager.Update(0));
    EXPECT_EQ(Manager.TextRect, TRect<int>(0, 0, 8, 3));
    // 255:128:0 in 5-6-5 is 31, 32 and 0, which packs to 0xF800 + 0x0400 = 0xFC00.
    EXPECT_EQ(surface.Get_Pixel(Point2D(0, 0)), 0xFC00u);
    // The second A starts at x 4, and the lit pixel of its row 1 is one further.
    EXPECT_EQ(surface.Get_Pixel(Point2D(5, 1)), 0xFC00u);
    EXPECT_EQ(Lit_Count(), 6);
    EXPECT_FALSE(Manager.Update(4));

    // The next line replaces the first: the old text is erased.
    EXPECT_TRUE(Manager.Update(5));
    EXPECT_EQ(Manager.PreviousRect, TRect<int>(0, 0, 8, 3));
    EXPECT_EQ(Manager.TextRect, TRect<int>(632, 6, 8, 3));
    EXPECT_EQ(surface.Get_Pixel(Point2D(632, 6)), 0xFFFFu);
    EXPECT_EQ(Lit_Count(), 6);

    // The second line starts at 5 and lasts 10, so it is still unchanged at 14 and ends at 15.
    EXPECT_FALSE(Manager.Update(14));
    // Erasing counts as a change as well: Update returns true, PreviousRect holds the area that
    // was cleared and TextRect is empty.
    EXPECT_TRUE(Manager.Update(15));
    EXPECT_EQ(Manager.Current, nullptr);
    EXPECT_EQ(Manager.PreviousRect, TRect<int>(632, 6, 8, 3));
    EXPECT_EQ(Manager.TextRect, TRect<int>());
    EXPECT_EQ(Lit_Count(), 0);
    EXPECT_FALSE(Manager.Update(16));

    // The default line: row 15, centred.
    EXPECT_TRUE(Manager.Update(20));
    EXPECT_EQ(Manager.TextRect, TRect<int>(318, 42, 4, 3));
    EXPECT_EQ(Lit_Count(), 3);
}

TEST_F(SubTitleDrawing, RowsFarOffTheSurfaceDrawNothing)
{
    // Row 0 would lie at y -3, just above the surface, and row 86 at 85 * 3 = 255, just below it.
    // The two extremes would overflow if the position were worked out in 32 bits.
    for (const int32_t row : {INT32_MIN, -5, 0, 86, INT32_MAX}) {
        SubTitle line;
        line.Row = row;
        line.Set_Text(u"A");
        Manager.Render(line);
        EXPECT_EQ(Lit_Count(), 0) << row;
    }
}

// "subtitle.txt" in an archive, found by name like any game file.
TEST(SubTitleManagerTest, CreateReadsTheMoviesSectionOfTheSubtitleFile)
{
    // Declared before the archive, so the folder is destroyed after it.
    TempFolder folder;
    const std::string path = folder / "MOVIES.MIX";
    ASSERT_TRUE(Write_Mix_File(path.c_str(), {{"SUBTITLE.TXT", Utf16(File)}}, MixWriteOptions()));
    MixFileClass archive(path.c_str(), nullptr);

    // The folder part may use either slash. With it and the extension gone, "intro" is the name
    // looked up.
    const std::unique_ptr<SubTitleManager> manager = SubTitleManager::Create("C:\\movies/intro.vqa");
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Texts(manager->Lines.get()), (std::vector<std::u16string>{u"one", u"two"}));
    ASSERT_NE(manager->Surface, nullptr);
    EXPECT_EQ(manager->Surface->Get_Width(), 640);
    EXPECT_EQ(manager->Surface->Get_Height(), 255);
    EXPECT_EQ(manager->Surface->Get_Bytes_Per_Pixel(), 2);

    EXPECT_NE(SubTitleManager::Create("OTHER"), nullptr);
    // Covers a null name, names that leave nothing once folder and extension are gone, and a movie
    // without a section.
    for (const char* name : {static_cast<const char*>(nullptr), "", "movies/", ".vqa", "MISSING.VQA"}) {
        EXPECT_EQ(SubTitleManager::Create(name), nullptr) << (name ? name : "null");
    }
    // Base names are cut to 32 characters.
    EXPECT_EQ(SubTitleManager::Create("INTRO_AND_A_VERY_LONG_TAIL_OF_32_CHARS.VQA"), nullptr);

    SubTitleManager loaded;
    EXPECT_TRUE(loaded.Load("intro"));
    // A failed load also drops the lines of the successful one before it, so no old subtitles
    // remain.
    EXPECT_FALSE(loaded.Load("none"));
    EXPECT_EQ(loaded.Lines, nullptr);
}

}  // namespace
