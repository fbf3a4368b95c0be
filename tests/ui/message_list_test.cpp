// The message list: lines, their prefixes and expiry, the edit line, and
// the bounds that hold for names and texts from other machines.
#include "ui/message_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/drawing_surface.h"
#include "foundation/clock.h"
#include "display/screen_rows.h"
#include "game/chat_rows.h"
#include "game/main_loop.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "foundation/tick_timer.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "rules/rules.h"
#include "ai/house_rows.h"
#include "ui/gadgets/gadget_hooks.h"
#include "ui/gadgets/text_label.h"

namespace {

uint32_t Now = 0;
uint32_t Fake_Clock()
{
    return Now;
}
int Incoming = 0;
int Typed = 0;

class MessageListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Clock_Source(&Fake_Clock);
        // The clock is a plain number that the tests move by hand, so no check depends on real
        // time. It is set before TickCount starts, and a tick is 16 ms: moving Now by 160 is ten
        // ticks.
        Now = 1600;
        TickCount = TickTimer();
        TickCount.Start();
        SavedFont = GameFont;
        GameFont = &Font;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        font.LineHeight = 6;
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(font)));
        Advance = Font.Advance(u'a');
        ASSERT_GT(Advance, 0);
        SavedRules = Rules;
        // The two sounds get different numbers so that the hook below can tell them apart.
        TestRules.IncomingMessage = 1;
        TestRules.MessageCharTyped = 2;
        Rules = &TestRules;
        SavedSound = Gadget_Play_Sound;
        Incoming = Typed = 0;
        // A lambda without captures, since the hook is a plain function pointer; that is why the
        // counters stand at namespace scope. Sound 1 counts as Incoming and any other number as
        // Typed.
        Gadget_Play_Sound = [](int32_t sound) { ++(sound == 1 ? Incoming : Typed); };
        List.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    }
    void TearDown() override
    {
        // List refers to the global MessageList, which outlives the test, so it is set up anew
        // here to leave no lines or open edit for the next test.
        List.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
        Gadget_Play_Sound = SavedSound;
        Rules = SavedRules;
        GameFont = SavedFont;
        Set_Clock_Source(nullptr);
    }
    std::u16string Line(int index) const
    {
        const GadgetClass* line = List.MessageList;
        for (int i = 0; i < index && line != nullptr; ++i) {
            line = line->Get_Next();
        }
        return line != nullptr ? std::u16string(static_cast<const TextLabelClass*>(line)->Text) : u"<none>";
    }
    // Feeds the characters one at a time with no key code and returns the answer to the last one.
    // An empty text gives 0.
    int32_t Type(const std::u16string& text)
    {
        int32_t result = 0;
        for (char16_t c : text) {
            int32_t key = 0;
            result = List.Input(key, c);
        }
        return result;
    }

    MessageListClass& List = MessageList;
    BitFont Font;
    BitFont* SavedFont = nullptr;
    RulesClass TestRules;
    RulesClass* SavedRules = nullptr;
    void (*SavedSound)(int32_t) = nullptr;
    int Advance = 0;
};


TEST_F(MessageListTest, LinesArePushedOutAndExpire)
{
    struct Case {
        const char* Name;
        int32_t Timeout;
        uint32_t Later;
        bool Gone;
    } cases[] = {
        {"never", -1, 100000, false},
        {"zero, same tick", 0, 0, false},
        {"zero, next tick", 0, 16, true},
        {"ten ticks, at ten", 10, 160, false},
        {"ten ticks, past", 10, 176, true},
    };
    // Now runs on from case to case, so a timeout has to count from the moment its message was
    // added. With a timeout of ten, the line still stands at 160 ms, which is tick ten, and goes
    // at 176 ms, which is tick eleven.
    for (const Case& c : cases) {
        List.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
        List.Add_Message(nullptr, 1, u"hello", 0, 0, c.Timeout, true);
        Now += c.Later;
        EXPECT_EQ(List.Manage(), c.Gone) << c.Name;
        EXPECT_EQ(List.Num_Messages(), c.Gone ? 0 : 1) << c.Name;
    }

    List.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    for (char16_t c = u'1'; c <= u'7'; ++c) {
        List.Add_Message(nullptr, 0, std::u16string(1, c).c_str(), 0, 0, -1, true);
    }
    EXPECT_EQ(List.Num_Messages(), 6);
    EXPECT_EQ(Line(0), u"2") << "the seventh pushed out the oldest";
    // The six rows hold 2 to 7. The edit row takes one of them, so 2 has to go: five messages and
    // the edit make six again.
    List.Add_Edit(0, 0, u">", '_', 0);
    EXPECT_EQ(List.Num_Messages(), 6) << "the edit row counts";
    EXPECT_EQ(Line(0), u"3");
    EXPECT_EQ(List.MessageList->Y, 19) << "messages move one row down";
    // Added while the edit is open, so one more old line leaves and the count stays at six.
    List.Add_Message(nullptr, 0, u"8", 0, 0, -1, true);
    EXPECT_EQ(List.Num_Messages(), 6);
    // Closing the edit gives its row back: the limit is six again and the messages return to the
    // top.
    List.Remove_Edit();
    EXPECT_EQ(List.MaxMessages, 6);
    EXPECT_EQ(List.MessageList->Y, 0);
}

TEST_F(MessageListTest, LongTextsWrapWithThePrefixAndOneSound)
{
    // Room for about thirty characters a line. The prefix takes four of them, so 200 characters
    // need roughly eight of the fourteen rows and none is pushed out.
    List.Init(0, 0, 14, 98, 18, -1, -1, true, 20, 98, 8 + 8 + 30 * Advance);
    const std::u16string text(200, u'x');
    const TextLabelClass* first = List.Add_Message("Ann", 0, text.c_str(), 0, 0, -1, false);
    ASSERT_NE(first, nullptr);
    // One sound for the whole message, not one for each line it was wrapped into.
    EXPECT_EQ(Incoming, 1);
    ASSERT_GT(List.Num_Messages(), 1);
    size_t shown = 0;
    for (int i = 0; i < List.Num_Messages(); ++i) {
        EXPECT_EQ(Line(i).substr(0, 4), u"Ann:") << i;
        // Without the four characters of "Ann:" the pieces must add up to 200, so no character is
        // lost or doubled where a line breaks.
        shown += Line(i).size() - 4;
    }
    EXPECT_EQ(shown, text.size());
    EXPECT_EQ(std::u16string(first->Text), Line(0));
    EXPECT_EQ(first->Style & 0x8000u, 0x8000u);
}

// Names and texts from other machines: names cut to 20 characters, every
// line within its buffer, control characters dropped.
TEST_F(MessageListTest, HostileNamesAndTextsStayInTheirBuffers)
{
    // The huge width keeps pixels from ending a line, so the character limit of 111 does it.
    List.Init(0, 0, 14, 112, 18, -1, -1, true, 20, 111, 100000);
    const std::string name(300, 'N');
    std::u16string text(300, u'y');
    text[5] = 7;
    ASSERT_NE(List.Add_Message(name.c_str(), 3, text.c_str(), 0, 0, -1, true), nullptr);
    const std::u16string first = Line(0);
    // Twenty characters of the name, the colon and 111 of the text: 132 in all.
    EXPECT_EQ(first.size(), 21u + 111u);
    EXPECT_EQ(first.substr(0, 21), std::u16string(20, u'N') + u":");
    EXPECT_EQ(first.find(char16_t(7)), std::u16string::npos);

    // Appends to the message added above under the same name and number. The line was long
    // already, so the joined text has to be cut below the buffer size, with its prefix still
    // whole.
    ASSERT_TRUE(List.Concat_Message(name.c_str(), 3, text.c_str(), -1));
    EXPECT_LT(Line(0).size(), size_t(MessageListClass::BUFFER_SIZE));
    EXPECT_EQ(Line(0).substr(0, 21), std::u16string(20, u'N') + u":");

    const std::u16string prefix(300, u'>');
    ASSERT_NE(List.Add_Edit(0, 0, prefix.c_str(), 0, 0), nullptr);
    // The prefix is longer than the buffer and is cut to leave the last place for the terminating
    // zero. Typing then starts at the end, and the three characters below must not move past it.
    EXPECT_EQ(List.EditInitPos, MessageListClass::BUFFER_SIZE - 1);
    Type(u"abc");
    EXPECT_LE(List.EditCurPos, MessageListClass::BUFFER_SIZE - 1);
    EXPECT_EQ(List.EditBuf[MessageListClass::BUFFER_SIZE - 1], 0);
}

TEST_F(MessageListTest, TheEditLine)
{
    List.Init(0, 0, 6, 10, 18, -1, -1, true, 3, 9, 640);
    ASSERT_NE(List.Add_Edit(0, 0, u"To all:", '_', 0), nullptr);
    EXPECT_EQ(List.Add_Edit(0, 0, u"again", '_', 0), nullptr) << "already open";
    // 8 is Backspace, 13 is Enter.
    int32_t key = 8;
    EXPECT_EQ(List.Input(key, 8), MessageListClass::INPUT_NONE) << "the prefix stays";
    EXPECT_EQ(std::u16string(List.EditBuf), u"To all:");
    EXPECT_EQ(Type(u"ab"), MessageListClass::INPUT_CHAR);
    EXPECT_EQ(List.Input(key, 8), MessageListClass::INPUT_CHANGED);
    // Get_Edit_Buf leaves out the prefix, while EditBuf above shows it.
    EXPECT_EQ(std::u16string(List.Get_Edit_Buf()), u"a");
    EXPECT_EQ(List.Input(key, 13), MessageListClass::INPUT_COMPLETE);
    EXPECT_FALSE(List.IsEdit);
    // Enter adds a blank to the text, and the text can still be read after the edit has closed.
    EXPECT_EQ(std::u16string(List.Get_Edit_Buf()), u"a ");

    List.Add_Edit(0, 0, u"", '_', 0);
    EXPECT_EQ(List.Input(key, 13), MessageListClass::INPUT_CHANGED) << "Enter on nothing closes";
    List.Add_Edit(0, 0, u"", '_', 0);
    key = 2;
    EXPECT_EQ(List.Input(key), MessageListClass::INPUT_CHANGED) << "a right click closes";
    EXPECT_FALSE(List.IsEdit);

    // A full line splits at its last blank in 3..9, else at 3.
    struct Case {
        const char16_t* Typed;
        const char16_t* Split;
        const char16_t* Kept;
    } cases[] = {{u"ab cdefgh", u"ab ", u"cdefghj"}, {u"abcdefghi", u"abc", u"defghij"}};
    // Nine characters fill the line and the tenth, j, splits it. "ab cdefgh" breaks after its
    // blank, leaving "cdefgh" and j; "abcdefghi" has no blank and breaks after three, leaving
    // "defghi" and j.
    for (const Case& c : cases) {
        List.Add_Edit(0, 0, u"", '_', 0);
        Type(c.Typed);
        // The first three characters are narrowed to char so that a failure can name its case.
        EXPECT_EQ(Type(u"j"), MessageListClass::INPUT_OVERFLOW) << std::string(c.Typed, c.Typed + 3);
        EXPECT_EQ(std::u16string(List.OverflowBuf), c.Split);
        EXPECT_EQ(std::u16string(List.Get_Edit_Buf()), c.Kept);
        // An overflow leaves the edit open, and Add_Edit would return null for the next case.
        List.Remove_Edit();
    }
}

// The rows: chat entry's edit line and a house's chat line.
TEST_F(MessageListTest, RowsReachTheList)
{
    // Install_Gadget_Hooks writes to these global tables, so they are copied first and put back at
    // the end. The checks in between are EXPECTs, because a failing ASSERT would return before the
    // tables are restored.
    const ScreenChainRows screen = ScreenRows;
    const HouseRowTable houses = HouseRows;
    const ChatRowTable chat = ChatRows;
    const MainLoopRowTable loop = MainLoopRows;
    const ScenarioStartRowTable start = ScenarioStartRows;
    const TActionStepRows actions = TActionRows;
    Install_Gadget_Hooks();
    ChatRows.Add_Edit(0, 0, u"Beacon:", 5, true);
    EXPECT_TRUE(List.IsEdit);
    EXPECT_EQ(List.EditKind, 0);
    for (char16_t c : std::u16string(u"abcde")) {
        ChatRows.Input_Char(c);
    }
    EXPECT_EQ(std::u16string(ChatRows.Get_Edit_Text()), u"abcde");
    EXPECT_EQ(ChatRows.Input_Char(u'f'), MessageListClass::INPUT_OVERFLOW) << "at most max_chars";
    EXPECT_EQ(std::u16string(ChatRows.Pending_Text()), u"abcde");
    int32_t key = 27;
    EXPECT_EQ(ChatRows.Input(key), MessageListClass::INPUT_CHANGED);
    // 27 is Escape. The key is set to 0 to show that the edit line has used it.
    EXPECT_EQ(key, 0);
    HouseRows.Add_Message("Bo", 0, u"hi", 0, 0, 60, true);
    EXPECT_EQ(Line(0), u"Bo:hi");
    ScreenRows = screen;
    HouseRows = houses;
    ChatRows = chat;
    MainLoopRows = loop;
    ScenarioStartRows = start;
    TActionRows = actions;
}

// A label types itself out one character per 16 ms, asking for the typing
// sound until it is done.
TEST_F(MessageListTest, LabelsTypeOnAtTheClock)
{
    // TargetSurface points to the page just while the scheme is being built; the label then draws
    // through DrawingSurface.
    BSurface page(200, 20, 2);
    ColorScheme::TargetSurface = &page;
    PaletteClass palette;
    auto* grey = new ColorScheme("Grey", HSVClass(0, 0, 255), palette, palette, 1, true);
    ColorScheme::TargetSurface = nullptr;
    Surface* const saved = DrawingSurface;
    DrawingSurface = &page;
    TextLabelClass label(u"abc", 0, 0, 0, 0);
    label.IsTyping = 1;
    label.LastTime = Now;
    std::vector<int32_t> shown;
    for (int i = 0; i < 5; ++i) {
        label.Draw_Me(true);
        shown.push_back(label.TypedChars);
        Now += 16;
    }
    // The first draw shows a character before any time has passed. The count runs on to 5, past
    // the three characters of the text, but the sound is asked for three times.
    EXPECT_EQ(shown, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Typed, 3);
    DrawingSurface = saved;
    delete grey;
}

}  // namespace
