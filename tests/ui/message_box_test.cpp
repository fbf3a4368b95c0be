// The least message box: the system box underneath, answers by button.
#include <gtest/gtest.h>

#include "platform/win32/message_box.h"
#include "ui/message_box.h"

namespace {

// Shared with Record_Box through globals because the handler is a plain function: a test sets
// Reply before the call and reads Style and Calls after it. Style starts at a value that differs
// from MB_OK, which is 0.
int32_t Reply = IDOK;
uint32_t Style = 0xFFFF;
int32_t Calls = 0;
int32_t Record_Box(HWND, const char*, const char*, uint32_t style)
{
    Style = style;
    ++Calls;
    return Reply;
}

TEST(MessageBox, AnswersTheIndexOfTheButtonPressed)
{
    Set_Message_Box_Handler(Record_Box);
    const WideChar* a = u"A";
    const WideChar* b = u"B";
    const WideChar* c = u"C";
    // The number of labels picks the style and the reply maps back to a button index. With two
    // labels, IDNO answers 1; an empty third label counts as absent, so the style stays MB_YESNO.
    const struct {
        const WideChar* Buttons[3];
        int32_t Reply;
        uint32_t Style;
        int32_t Answer;
    } cases[] = {
        {{a, nullptr, nullptr}, IDOK, MB_OK, 0},
        {{a, b, nullptr}, IDYES, MB_YESNO, 0},
        {{a, b, nullptr}, IDNO, MB_YESNO, 1},
        {{a, b, u""}, IDNO, MB_YESNO, 1},
        {{a, b, c}, IDYES, MB_YESNOCANCEL, 0},
        {{a, b, c}, IDNO, MB_YESNOCANCEL, 1},
        {{a, b, c}, IDCANCEL, MB_YESNOCANCEL, 2},
    };
    for (const auto& t : cases) {
        Reply = t.Reply;
        EXPECT_EQ(Message_Box(u"text", t.Buttons[0], t.Buttons[1], t.Buttons[2]), t.Answer);
        EXPECT_EQ(Style, t.Style);
    }
    // No button: no box, answer 0.
    Calls = 0;
    EXPECT_EQ(Message_Box(u"text", nullptr, u""), 0);
    EXPECT_EQ(Calls, 0);

    // Headless, the first button.
    Set_Message_Box_Handler(nullptr);
    // The dummy driver has no display, so 0 comes back without anyone pressing a button.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    EXPECT_EQ(Message_Box(u"TXT_OUT_OF_SYNC", u"Continue", u"Stop"), 0);
}

}  // namespace
