/*
 * Drives the dialog edit controls through window messages and checks what comes back: their text,
 * the caret and blink state in their records, the pixels they paint, and what they tell their
 * dialog. The fixture writes a dialog template in memory, creates the dialog under Main and
 * subclasses it, which turns an Edit into a NewEdit unless the replacement row was emptied first.
 * Tests then send messages straight to the control, while Listening_Dialog collects its
 * notifications in Dialog_Heard. That list and the clock value Now are globals shared by the
 * tests, so SetUp resets both. Helpers clear the list again once a dialog is built, so that
 * expectations cover just what the test itself sent.
 */
#include "ui/ownrdraw/edit.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/window_system.h"
#include "ui/dialogs/window_data.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/control_paint.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/newedit.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// The time in milliseconds that Test_Clock reports. It stands still until a test adds to it, so a
// blink can be checked to the millisecond.
uint32_t Now = 1000;
uint32_t Test_Clock() { return Now; }

// What the dialog heard from its edits.
struct Heard {
    uint32_t Message;
    WPARAM WParam;
    bool operator==(const Heard&) const = default;
};
std::vector<Heard> Dialog_Heard;

// Keeps three kinds of message in arrival order and drops the LPARAM, so comparisons cover the
// message and its WPARAM but not the sending window. Returning 0 leaves the message to the default
// dialog handling.
INT_PTR Listening_Dialog(HWND, uint32_t message, WPARAM wparam, LPARAM)
{
    if (message == WM_COMMAND || message == ODM_EDIT_ENTER || message == ODM_EDIT_TAB) {
        Dialog_Heard.push_back({message, wparam});
    }
    return 0;
}

constexpr int32_t EDIT_ID = 100;
constexpr uint16_t KEY_LSHIFT = 225;

// MAKEWPARAM puts the control ID in the low word and the notification code in the high word, so a
// notification from a control with another ID does not compare equal.
Heard Command(uint32_t code) { return {WM_COMMAND, MAKEWPARAM(EDIT_ID, code)}; }

// The notifications expected for a number of text changes, EN_CHANGE before EN_UPDATE each time.
// Changes(2) holds four entries; Changes(0) is empty and so stands for a dialog that was told
// nothing.
std::vector<Heard> Changes(int32_t count)
{
    std::vector<Heard> heard;
    for (int32_t i = 0; i < count; ++i) {
        heard.push_back(Command(EN_CHANGE));
        heard.push_back(Command(EN_UPDATE));
    }
    return heard;
}

// Reads the text with ODM_GET_TEXT_W and trusts the returned length for the size of the result.
// The capacity counts the terminator, so a capacity of 2 reads "abcd" as "a". The '#' filling
// makes units that were counted but never written show up in a comparison.
std::u16string Wide_Text(HWND window, int32_t capacity = 256)
{
    std::u16string text(size_t(capacity), u'#');
    OwnerDraw::TextRequest request{text.data(), capacity};
    const auto length = SendMessageA(window, ODM_GET_TEXT_W, 0, LPARAM(&request));
    text.resize(size_t(length));
    return text;
}

// Dialogs made from one-control templates, subclassed by the installed rows
// and painted once; the clock in hand.
class EditTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        OwnerDrawScreenTest::SetUp();
        Install_Owner_Draw_Hooks();
        Dialog_Heard.clear();
        Now = 1000;
        Set_Clock_Source(Test_Clock);
    }
    void TearDown() override
    {
        // The clock source outlives the fixture object, so it is taken out here; otherwise later
        // tests would go on reading Now.
        Set_Clock_Source(nullptr);
        OwnerDrawScreenTest::TearDown();
    }

    // Builds, subclasses and remembers one dialog. Dialog holds just the latest one, so a test
    // that makes several destroys each before asking for the next.
    HWND Make_Dialog(const std::vector<DialogItem>& items)
    {
        DialogTemplate dialog;
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.Width = 300;
        dialog.Height = 200;
        dialog.Items = items;
        // The image is kept as a member so its bytes outlive this call. When Images grows, the
        // inner vectors are moved and their bytes stay at the same address.
        Images.push_back(Write_Dialog_Template(dialog));
        Dialog = CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main,
                                            Listening_Dialog, 0);
        // Has to come before the subclassing, so that the subclassing meets an edit which already
        // holds the focus.
        if (Focus_Before) {
            SetFocus(GetDlgItem(Dialog, EDIT_ID));
        }
        OwnerDraw_Subclass_Dialog(Dialog, 0);
        return Dialog;
    }
    // UpdateWindow paints the dialog at once; the loop then handles the paints still pending for
    // other windows, such as the controls. The WM_PAINT filter leaves timers and input in the
    // queue.
    void Paint()
    {
        InvalidateRect(Dialog, nullptr, false);
        UpdateWindow(Dialog);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    // Delivers timer messages that are due by the test clock, so a test moves Now first and then
    // calls this.
    void Pump_Timers()
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            DispatchMessageA(&msg);
        }
    }
    // Positions and sizes are in dialog units. Each item lands at 10, 10, so several edits in one
    // dialog overlap, and the tests tell them apart by ID.
    static DialogItem Edit_Item(uint32_t style, uint32_t id = EDIT_ID)
    {
        DialogItem item = Test_Dialog_Item("Edit", style, id, u"", 10, 10);
        item.Width = 100;
        return item;
    }
    // A NewEdit replacing an Edit of the style.
    HWND New_Edit(uint32_t style = WS_TABSTOP)
    {
        Make_Dialog({Edit_Item(style)});
        // The handle is looked up after Make_Dialog because subclassing gives the ID to the new
        // window; one taken earlier would be the hidden Edit.
        HWND edit = GetDlgItem(Dialog, EDIT_ID);
        Dialog_Heard.clear();
        return edit;
    }
    // An Edit left an Edit (the replacement row emptied).
    HWND Plain_Edit(uint32_t style = WS_TABSTOP)
    {
        // The row is read while the dialog is subclassed, so it must be emptied first. Nothing in
        // the helpers fills it again, so a New_Edit after a Plain_Edit in the same test would get
        // a plain Edit.
        OwnerDrawRows.Replace_Edit = nullptr;
        Make_Dialog({Edit_Item(style)});
        HWND edit = GetDlgItem(Dialog, EDIT_ID);
        Dialog_Heard.clear();
        return edit;
    }

    std::vector<std::vector<uint8_t>> Images;
    HWND Dialog = nullptr;
    bool Focus_Before = false;
};

// "ComboDropWin" takes the drop-down row's procedure once that is filled.
TEST_F(EditTest, ClassesRegisterOnceTheirProceduresExist)
{
    // Static because the window procedure below is a lambda without captures, as a plain function
    // pointer requires. It is zeroed separately since a static keeps its value if the test is
    // repeated in one process.
    static int32_t created = 0;
    created = 0;
    OwnerDrawRows.ComboDrop_Window_Proc = nullptr;
    OwnerDraw_Forget_Classes();
    OwnerDraw_Register_Classes();
    const auto make = [&](const char* name) {
        return CreateWindowExA(0, name, nullptr, WS_CHILD, 0, 0, 10, 10, Main, nullptr, nullptr, nullptr);
    };
    HWND edit = make("NewEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrA(edit, GWLP_WNDPROC)), NewEdit_Default_Proc);
    EXPECT_EQ(make("ComboDropWin"), nullptr);

    OwnerDrawRows.ComboDrop_Window_Proc = [](HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
        created += message == WM_CREATE ? 1 : 0;
        return DefWindowProcA(window, message, wparam, lparam);
    };
    // A second registration, with NewEdit already known, adds the class that was left out while
    // its procedure was null.
    OwnerDraw_Register_Classes();
    EXPECT_NE(make("ComboDropWin"), nullptr);
    // One WM_CREATE shows that the class really calls the row's procedure, not merely that a class
    // of that name exists.
    EXPECT_EQ(created, 1);
}

// Five controls cover the choice: 100 and 103 are replaced, while the disabled 101, the hidden 102
// and the edit inside combo box 104 are left alone.
TEST_F(EditTest, VisibleEnabledEditsBecomeNewEditsUnderTheirIds)
{
    DialogItem hidden = Edit_Item(0, 102);
    hidden.Style &= ~WS_VISIBLE;
    DialogItem combo = Test_Dialog_Item("ComboBox", CBS_DROPDOWN, 104, u"", 10, 100);
    Make_Dialog({Edit_Item(WS_TABSTOP | ES_PASSWORD), Edit_Item(WS_DISABLED, 101), hidden, Edit_Item(WS_TABSTOP, 103),
                 combo});
    HWND edit = GetDlgItem(Dialog, EDIT_ID);
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(Window_Class_Is(edit, "ListBox"));
    const uint32_t style = uint32_t(GetWindowLongA(edit, GWL_STYLE));
    EXPECT_NE(style & WS_VISIBLE, 0u);
    EXPECT_NE(style & WS_TABSTOP, 0u);
    EXPECT_EQ(style & WS_DISABLED, 0u);
    // The Edit's place, one pixel in on every side once subclassed.
    RECT list{};
    GetWindowRect(edit, &list);
    RECT dialog{};
    GetWindowRect(Dialog, &dialog);
    // The template's rectangle as left, top, right and bottom: 10 + 100 gives the right edge of
    // 110. MapDialogRect turns it into pixels in place. GetWindowRect answers in screen
    // coordinates, so the dialog's origin is subtracted, and one pixel less on each side makes
    // both width and height 2 smaller.
    RECT units{10, 10, 110, 22};
    MapDialogRect(Dialog, &units);
    EXPECT_EQ(list.left - dialog.left, units.left + 1);
    EXPECT_EQ(list.top - dialog.top, units.top + 1);
    EXPECT_EQ(list.right - list.left, units.right - units.left - 2);
    EXPECT_EQ(list.bottom - list.top, units.bottom - units.top - 2);

    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(edit);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Kind, ODK_EDIT);
    // The Edit's style is kept in the record because the window is now a list box, where the same
    // style bits have other meanings.
    EXPECT_EQ(record->EditStyle & ES_PASSWORD, uint32_t(ES_PASSWORD));
    EXPECT_TRUE(Edit_Is_Password(edit));
    EXPECT_FALSE(Edit_Is_Password(GetDlgItem(Dialog, 103)));

    // The Edit stays, hidden and disabled, under the list box's old ID.
    HWND old = GetDlgItem(Dialog, 0);
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(Window_Class_Is(old, "Edit"));
    EXPECT_FALSE(IsWindowVisible(old));
    EXPECT_FALSE(IsWindowEnabled(old));
    // A disabled or hidden Edit stays an Edit.
    EXPECT_TRUE(Window_Class_Is(GetDlgItem(Dialog, 101), "Edit"));
    EXPECT_TRUE(Window_Class_Is(GetDlgItem(Dialog, 102), "Edit"));
    // The combo box's edit is a child of the combo box, not of the dialog, so GetDlgItem on the
    // dialog cannot reach it.
    HWND combo_edit = GetWindow(GetDlgItem(Dialog, 104), GW_CHILD);
    ASSERT_NE(combo_edit, nullptr);
    EXPECT_TRUE(Window_Class_Is(combo_edit, "Edit"));
    EXPECT_TRUE(IsWindowVisible(combo_edit));

    DestroyWindow(Dialog);
    // The styles remembered for NewEdits must go when their windows are destroyed, or entries
    // would be left for handles that no longer exist.
    EXPECT_EQ(OwnerDraw_NewEdit_Styles.Get_Count(), 0);
}

// Each case: a NewEdit with its filters and first text, then messages; the
// text, the caret and one EN_CHANGE, EN_UPDATE pair per change.
TEST_F(EditTest, NewEditTypingKeysAndFilters)
{
    struct Step {
        uint32_t Message;
        WPARAM Value;
    };
    const auto chr = [](char16_t c) { return Step{WM_CHAR, c}; };
    const auto key = [](int32_t k) { return Step{WM_KEYDOWN, WPARAM(k)}; };
    struct Case {
        const char* Name;
        int32_t Limit;
        bool NarrowOnly;
        const char16_t* Excluded;
        const char16_t* First;
        std::vector<Step> Steps;
        std::u16string Text;
        int32_t Caret;
        int32_t Changes;
    };
    // A limit of 0 means no limit, and narrow means up to 0xFF: 0x100 is refused and 0xE9 is
    // taken. In "editing keys" the caret starts at 4 in "abcd". Left and Backspace remove 'c',
    // Home and Delete remove 'a', and Backspace and Left at the start do nothing. After End, Right
    // and Delete do nothing, and the last Backspace removes 'd'. That leaves "b" with the caret at
    // 1 after three changes.
    const Case cases[] = {
        {"a full limit refuses silently", 8, false, nullptr, u"abcdefgh", {chr('i')}, u"abcdefgh", 8, 0},
        {"narrow only refuses wide input-method characters",
         0, true, nullptr, u"", {{WM_IME_CHAR, 0x4E2D}, {ODM_EDIT_CHAR, 0x100}, {WM_IME_CHAR, 'z'}, chr(0xE9)},
         u"z\u00E9", 2, 2},
        {"wide characters otherwise", 0, false, nullptr, u"", {{WM_IME_CHAR, 0x4E2D}, {ODM_EDIT_CHAR, 0x3B1}},
         u"\u4E2D\u03B1", 2, 2},
        {"excluded characters", 0, false, u"xy", u"", {chr('a'), chr('x'), chr('b'), chr('y')}, u"ab", 2, 2},
        {"control codes change nothing", 0, false, nullptr, u"ab", {chr(0x08), chr(0x1F), chr(0x0D)}, u"ab", 2, 0},
        {"insertion at the caret", 0, false, nullptr, u"ac", {key(VK_LEFT), chr('b')}, u"abc", 2, 1},
        {"editing keys",
         0,
         false,
         nullptr,
         u"abcd",
         {key(VK_LEFT), key(VK_BACK), key(VK_HOME), key(VK_DELETE), key(VK_BACK), key(VK_LEFT), key(VK_END),
          key(VK_RIGHT), key(VK_DELETE), key(VK_BACK)},
         u"b",
         1,
         3},
        {"a limit set later cuts", 0, false, nullptr, u"abcdef", {{EM_LIMITTEXT, 3}}, u"abc", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        HWND edit = New_Edit();
        // The limit and filters go in before the first text, and the list is cleared after it, so
        // just the steps are counted. Each case gets its own dialog, so no filter carries over to
        // the next.
        SendMessageA(edit, EM_LIMITTEXT, WPARAM(c.Limit), 0);
        SendMessageA(edit, ODM_SET_NARROW_ONLY, c.NarrowOnly ? 1 : 0, 0);
        SendMessageA(edit, ODM_SET_EXCLUDED_CHARS, 0, LPARAM(c.Excluded));
        SendMessageA(edit, ODM_SET_TEXT_W, 0, LPARAM(c.First));
        Dialog_Heard.clear();
        for (const Step& step : c.Steps) {
            SendMessageA(edit, step.Message, step.Value, 0);
        }
        EXPECT_EQ(Wide_Text(edit), c.Text);
        EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), LRESULT(c.Text.size()));
        EXPECT_EQ(OwnerDraw_Find_Record(edit)->CaretPos, c.Caret);
        EXPECT_EQ(Dialog_Heard, Changes(c.Changes));
        DestroyWindow(Dialog);
    }
}

TEST_F(EditTest, NewEditSetTextIsCutToTheLimitAndReadsAreBounded)
{
    HWND edit = New_Edit();
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    SendMessageA(edit, ODM_SET_TEXT_A, 0, LPARAM("abcdef"));
    EXPECT_EQ(Wide_Text(edit), u"abcd");
    EXPECT_EQ(OwnerDraw_Find_Record(edit)->CaretPos, 4);
    // Text set by message is not reported as a change, even when it was cut; typed changes are.
    EXPECT_TRUE(Dialog_Heard.empty());

    // The 8-bit read stops at the caller's size, whatever the text.
    char narrow[8] = "#######";
    OwnerDraw::TextRequest request{narrow, 3};
    // The size in the request counts, not the 2000 in WPARAM. Three bytes hold "ab" and the
    // terminator, the result is 2, and the '#' at index 3 stays untouched.
    EXPECT_EQ(SendMessageA(edit, ODM_GET_TEXT_A, 2000, LPARAM(&request)), 2);
    EXPECT_STREQ(narrow, "ab");
    EXPECT_EQ(narrow[3], '#');
    EXPECT_EQ(Wide_Text(edit, 2), u"a");
}

TEST_F(EditTest, NewEditEnterAndTabTellTheDialog)
{
    HWND single = New_Edit();
    SendMessageA(single, ODM_SET_TEXT_W, 0, LPARAM(u"ab"));
    SendMessageA(single, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Dialog_Heard, (std::vector<Heard>{{ODM_EDIT_ENTER, 0}}));
    EXPECT_EQ(Wide_Text(single), u"ab");
    DestroyWindow(Dialog);

    HWND multi = New_Edit(ES_MULTILINE);
    SendMessageA(multi, ODM_SET_TEXT_W, 0, LPARAM(u"ab"));
    SendMessageA(multi, WM_KEYDOWN, VK_RETURN, 0);
    // A multi-line edit reports Enter first and then the new line. The added CR LF brings
    // EDIT_NEW_LINE in place of the EN_CHANGE, EN_UPDATE pair.
    EXPECT_EQ(Dialog_Heard, (std::vector<Heard>{{ODM_EDIT_ENTER, 0}, Command(EDIT_NEW_LINE)}));
    EXPECT_EQ(Wide_Text(multi), u"ab\r\n");

    Dialog_Heard.clear();
    SendMessageA(multi, WM_KEYDOWN, VK_TAB, 0);
    SendMessageA(multi, WM_KEYUP, VK_TAB, 0);
    // Win32 key state follows the messages taken from the queue, so the Shift key-down is removed
    // before Tab is sent. It is not dispatched, which keeps it away from the edit.
    Inject_Input(Key_Record(KEY_LSHIFT, true));
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
    }
    SendMessageA(multi, WM_KEYDOWN, VK_TAB, 0);
    // WPARAM is 0 for Tab and 1 for Shift+Tab, which lets the dialog pick a direction. The key-up
    // of Tab adds no entry.
    EXPECT_EQ(Dialog_Heard, (std::vector<Heard>{{ODM_EDIT_TAB, 0}, {ODM_EDIT_TAB, 1}}));
    // With this answer the dialog keyboard handling leaves Tab and Enter to the edit instead of
    // using them for navigation.
    EXPECT_EQ(SendMessageA(multi, WM_GETDLGCODE, 0, 0), DLGC_WANTALLKEYS);
}

TEST_F(EditTest, NewEditKeepsTheFocusAndBlinksEverySecond)
{
    HWND edit = New_Edit();
    Paint();
    SetFocus(edit);
    EXPECT_EQ(GetFocus(), edit);
    const OwnerDraw::WindowData* record = OwnerDraw_Find_Record(edit);
    EXPECT_EQ(record->CaretPhase, 0);
    // The focus arrived at 1000, so the phase is still 0 at 1999, turns 1 at 2000 and returns to 0
    // at 3000.
    Now += 999;
    Pump_Timers();
    EXPECT_EQ(record->CaretPhase, 0);
    Now += 1;
    Pump_Timers();
    EXPECT_EQ(record->CaretPhase, 1);
    Now += 1000;
    Pump_Timers();
    EXPECT_EQ(record->CaretPhase, 0);
    SetFocus(Main);
    // Three seconds is an odd number of periods, so a caret still blinking would end in phase 1,
    // whether the overdue ticks arrived as one or as three.
    Now += 3000;
    Pump_Timers();
    EXPECT_EQ(record->CaretPhase, 0);
}

// Both kinds paint a frame in the frame colour where the Edit was, over
// the darkened backdrop.
TEST_F(EditTest, EditsPaintTheirFrameWhereTheEditWas)
{
    // The replaced kind has to come first, because Plain_Edit empties the replacement row for the
    // rest of the test.
    for (const bool replaced : {true, false}) {
        SCOPED_TRACE(replaced);
        // Filled anew each round, so that the frame left by the first edit cannot satisfy the
        // checks on the second.
        AlternateSurface->Fill(0x8410);
        HWND edit = replaced ? New_Edit() : Plain_Edit();
        SendMessageA(edit, ODM_SET_TEXT_W, 0, LPARAM(u"abc"));
        Paint();
        TRect<int> rect;
        ASSERT_TRUE(OwnerDraw_Control_Rect(edit, rect));
        const unsigned frame = OwnerDraw_Colour_To_Pixel(OWNER_DRAW_FRAME_COLOUR);
        // The frame lies just outside the control's rectangle: one pixel to the left, and the row
        // directly below. The third probe is inside, near the top right corner and beyond the
        // short text, where the frame colour must not appear.
        EXPECT_EQ(AlternateSurface->Get_Pixel({rect.X - 1, rect.Y + rect.Height / 2}), frame);
        EXPECT_EQ(AlternateSurface->Get_Pixel({rect.X + rect.Width / 2, rect.Y + rect.Height}), frame);
        EXPECT_NE(AlternateSurface->Get_Pixel({rect.X + rect.Width - 2, rect.Y + 2}), frame);
        DestroyWindow(Dialog);
    }
}

// A password leaves no copy in the record's text; its reads go to the
// caller's buffer only.
TEST_F(EditTest, PasswordTextLivesOnlyInTheEditBuffer)
{
    HWND password = New_Edit(ES_PASSWORD);
    SendMessageA(password, ODM_SET_TEXT_W, 0, LPARAM(u"secret"));
    EXPECT_TRUE(OwnerDraw_Find_Record(password)->Text.Is_Empty());
    EXPECT_EQ(Wide_Text(password), u"secret");
    DestroyWindow(Dialog);

    HWND plain = New_Edit();
    SendMessageA(plain, ODM_SET_TEXT_W, 0, LPARAM(u"name"));
    EXPECT_TRUE(OwnerDraw_Find_Record(plain)->Text == u"name");

    DestroyWindow(Dialog);

    // Every block the text leaves, as it grows and when the window goes, is
    // zero before it is freed.
    static int32_t freed = 0;
    static int32_t dirty = 0;
    freed = dirty = 0;
    // The spy is handed each block before it is freed, with its length in units, and counts the
    // units that are not zero. It has no captures, hence the static counters.
    OwnerDraw::EditBuffer_Free_Spy = [](const WideChar* block, int32_t units) {
        ++freed;
        for (int32_t i = 0; i < units; ++i) {
            dirty += block[i] != 0 ? 1 : 0;
        }
    };
    HWND typed = New_Edit(ES_PASSWORD);
    // Forty characters typed singly make the buffer grow step by step, and destroying the window
    // releases the last block. Expecting at least three frees keeps the zero count from passing
    // merely because the spy was hardly called.
    for (int32_t i = 0; i < 40; ++i) {
        SendMessageA(typed, WM_CHAR, 'p', 0);
    }
    EXPECT_EQ(Wide_Text(typed).size(), 40u);
    DestroyWindow(Dialog);
    // Taken out before the checks, since the hook is global and would otherwise go on counting
    // other edits' buffers.
    OwnerDraw::EditBuffer_Free_Spy = nullptr;
    EXPECT_GE(freed, 3);
    EXPECT_EQ(dirty, 0);
}

// Line breaks inside the text are dropped, and a single CR LF is put at the end if there was one.
// For "ab\r\ncd" and a size of 5, the CR LF and the terminator take 3 units, so "ab" is kept and
// the caret is cut to 2. With a size of 2 even the ending does not fit and the result is empty.
// Text without a break gives up just the terminator's unit.
TEST_F(EditTest, EditGetWideTextFoldsLinesIntoOneEndingWithinTheSize)
{
    HWND edit = Plain_Edit();
    ASSERT_TRUE(Window_Class_Is(edit, "Edit"));
    struct Case {
        const char* Text;
        int32_t Size;
        std::u16string Wide;
        int32_t Caret;
    };
    const Case cases[] = {
        {"ab\r\ncd", 64, u"abcd\r\n", 4},
        {"a\nb\rc", 64, u"abc\r\n", 3},
        {"plain", 64, u"plain", 5},
        {"abcdef", 4, u"abc", 3},
        // The CR LF and the terminator keep their room in a full buffer.
        {"ab\r\ncd", 5, u"ab\r\n", 2},
        {"ab\r\ncd", 2, u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        SendMessageA(edit, ODM_SET_TEXT_A, 0, LPARAM(c.Text));
        // Selecting everything puts the caret at the end of the text, the position the cases
        // expect back. The message goes to the Edit's own procedure, past the subclass.
        OwnerDraw_Call_Old_Proc(edit, EM_SETSEL, 0, -1);
        // One unit longer than the size passed on, so the '#' at index Size reveals a write past
        // the end.
        std::u16string buffer(size_t(c.Size) + 1, u'#');
        int32_t caret = -1;
        const int32_t length = Edit_Get_Wide_Text(edit, buffer.data(), c.Size, &caret);
        EXPECT_EQ(length, int32_t(c.Wide.size()));
        EXPECT_EQ(buffer.substr(0, size_t(length)), c.Wide);
        EXPECT_EQ(buffer[size_t(length)], u'\0');
        EXPECT_EQ(buffer[size_t(c.Size)], u'#');
        EXPECT_EQ(caret, c.Caret);
    }
    SendMessageA(edit, ODM_SET_TEXT_A, 0, LPARAM("abc"));
    EXPECT_EQ(Wide_Text(edit, 3), u"ab");
    // The length is that of the whole text, even though the bounded read above returned two
    // characters.
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(EditTest, EditGetsItsFocusAndTabStopBackAfterTheFirstPaint)
{
    // Make_Dialog reads this flag, so it must be set before Plain_Edit.
    Focus_Before = true;
    HWND edit = Plain_Edit();
    // Subclassing has moved the focus to the main window and taken the tab stop away; both come
    // back with the first paint.
    EXPECT_EQ(GetFocus(), Main);
    EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP, 0);
    // Asking for the focus before the paint only remembers it.
    SetFocus(edit);
    EXPECT_NE(GetFocus(), edit);
    Paint();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_NE(GetWindowLongA(edit, GWL_STYLE) & WS_TABSTOP, 0);
    EXPECT_TRUE(OwnerDraw_Find_Record(edit)->FirstPaintDone);
}

TEST_F(EditTest, EditEnterAddsALineOnlyWhenMultiLine)
{
    HWND multi = Plain_Edit(ES_MULTILINE);
    SendMessageA(multi, ODM_SET_TEXT_A, 0, LPARAM("ab"));
    EXPECT_EQ(SendMessageA(multi, WM_CHAR, VK_RETURN, 0), 0);
    char raw[16] = {};
    // Read through the Edit's own procedure to see the CR LF where it is stored, since the wide
    // read would fold the lines.
    OwnerDraw_Call_Old_Proc(multi, WM_GETTEXT, sizeof(raw), LPARAM(raw));
    EXPECT_STREQ(raw, "ab\r\n");
    EXPECT_EQ(Dialog_Heard, (std::vector<Heard>{Command(EDIT_NEW_LINE)}));
    DestroyWindow(Dialog);

    HWND single = Plain_Edit();
    SendMessageA(single, ODM_SET_TEXT_A, 0, LPARAM("ab"));
    SendMessageA(single, WM_CHAR, VK_RETURN, 0);
    OwnerDraw_Call_Old_Proc(single, WM_GETTEXT, sizeof(raw), LPARAM(raw));
    EXPECT_STREQ(raw, "ab");
    // A single-line edit may send other notifications here, so just the new-line code is ruled out
    // instead of expecting an empty list.
    for (const Heard& heard : Dialog_Heard) {
        EXPECT_NE(HIWORD(heard.WParam), EDIT_NEW_LINE);
    }
}

// Random keys, characters and input-method characters under random limits
// and filters: the text keeps within them, and every change, and only a
// change, is told once.
TEST_F(EditTest, RandomTypingKeepsTheFiltersAndTellsEachChange)
{
    // A fixed seed gives the same sequence on each run, so the round named in a failure can be
    // repeated.
    std::mt19937 random(104);
    // Mixes plain letters, the excluded 'x', a non-ASCII character below 0x100 and two above it,
    // so that both filters have something to refuse.
    const char16_t alphabet[] = u"abxyz\u00E9\u4E2D\u03B1 ";
    const int32_t keys[] = {VK_BACK, VK_DELETE, VK_HOME, VK_END, VK_LEFT, VK_RIGHT, VK_RETURN};
    for (int32_t round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        HWND edit = New_Edit();
        // Gives 0 to 5, where 0 means no limit; the length check below is skipped for it.
        const int32_t limit = int32_t(random() % 6);
        const bool narrow = random() % 2 == 0;
        SendMessageA(edit, EM_LIMITTEXT, WPARAM(limit), 0);
        SendMessageA(edit, ODM_SET_NARROW_ONLY, narrow ? 1 : 0, 0);
        SendMessageA(edit, ODM_SET_EXCLUDED_CHARS, 0, LPARAM(u"x"));
        for (int32_t i = 0; i < 60; ++i) {
            const std::u16string before = Wide_Text(edit);
            Dialog_Heard.clear();
            // The array's size includes the string's terminating null, and the minus one keeps
            // that from being typed.
            const char16_t unit = alphabet[random() % (std::size(alphabet) - 1)];
            switch (random() % 4) {
            case 0:
                SendMessageA(edit, WM_CHAR, unit, 0);
                break;
            case 1:
                SendMessageA(edit, WM_IME_CHAR, unit, 0);
                break;
            case 2:
                SendMessageA(edit, ODM_EDIT_CHAR, unit, 0);
                break;
            default:
                SendMessageA(edit, WM_KEYDOWN, WPARAM(keys[random() % std::size(keys)]), 0);
                break;
            }
            const std::u16string after = Wide_Text(edit);
            if (limit > 0) {
                EXPECT_LE(after.size(), size_t(limit));
            }
            for (char16_t c : after) {
                EXPECT_NE(c, u'x');
                EXPECT_TRUE(!narrow || c < 0x100);
            }
            // Enter also sends ODM_EDIT_ENTER without changing a single-line text, so just the
            // WM_COMMAND entries are compared.
            std::vector<Heard> told;
            for (const Heard& heard : Dialog_Heard) {
                if (heard.Message == WM_COMMAND) {
                    told.push_back(heard);
                }
            }
            // An insertion lengthens the text and a deletion shortens it, so equal text before and
            // after means that nothing changed and nothing may be told.
            EXPECT_EQ(told, Changes(after != before ? 1 : 0));
            const int32_t caret = OwnerDraw_Find_Record(edit)->CaretPos;
            EXPECT_GE(caret, 0);
            // The caret stands between characters, so a position equal to the length, after the
            // last one, is valid.
            EXPECT_LE(caret, int32_t(after.size()));
        }
        DestroyWindow(Dialog);
    }
}

}  // namespace
