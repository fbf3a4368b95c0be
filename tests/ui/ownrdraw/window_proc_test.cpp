/*
 * Builds small dialogs, sends them messages and checks what the owner-draw window procedure does
 * with each: whether it paints, forwards, answers or drops it. Make_Dialog creates and subclasses
 * a dialog, then UpdateWindow or SendMessageA enters the procedure, which passes what it lets
 * through to Painting_Control and Painting_Dialog. Those two log into vectors at namespace scope
 * and colour AlternateSurface, so a test can compare paint order, the number of screen copies and
 * the resulting pixels. SetUp clears the paint log and the counters; Slide_Steps and Tip_Steps are
 * cleared by the tests that use them.
 */
#include "ui/ownrdraw/window_proc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "platform/win32/user/message_trace.h"
#include "platform/win32/user/window_tree.h"
#include "ui/dialogs/appearance.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "ui/ownrdraw/subclass.h"

namespace {

// Who painted, in order ("D" a dialog, else the control's ID), and who
// heard ODM_FIRST_PAINT_DONE.
std::vector<std::string> Painted;
std::vector<int32_t> First_Paint_Done;
// Counts the ODM_RESTART_TEXT messages that reach Painting_Control.
int32_t Restarts = 0;

// Fills the window's rectangle of AlternateSurface with its ID.
void Fill_Own_Rect(HWND window, int32_t id)
{
    // Window and surface share screen coordinates here, so the rectangle is used without
    // conversion. The colour identifies the last painter of a pixel: control 3 leaves 0x1003, a
    // dialog, which passes 0, leaves 0x1000.
    RECT rect;
    GetWindowRect(window, &rect);
    if (AlternateSurface != nullptr) {
        AlternateSurface->Fill_Rect({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top},
                                    unsigned(0x1000 + id));
    }
}

// Stands in the rows as the class procedure of buttons and statics. It logs paints and notices,
// and has two messages that send themselves again to probe the re-entry guard; the rest goes to
// the procedure the control had before subclassing.
LRESULT Painting_Control(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    const int32_t id = GetDlgCtrlID(window);
    switch (message) {
    case WM_PAINT: {
        Painted.push_back(std::to_string(id));
        Fill_Own_Rect(window, id);
        PAINTSTRUCT paint;
        // BeginPaint validates the update region. Without the pair the control would stay dirty
        // and be asked to paint again.
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        return 0;
    }
    case ODM_FIRST_PAINT_DONE:
        First_Paint_Done.push_back(id);
        return 0;
    case ODM_RESTART_TEXT:
        ++Restarts;
        return 0;
    // The answer shows what the inner send returned: a guarded inner send gives 0, so the outer
    // one gives 1 + 0 = 1.
    case WM_USER + 7:
        // Sends itself the same message again: the guard answers the inner one.
        return 1 + SendMessageA(window, WM_USER + 7, 0, 0);
    case WM_COMMAND:
        // wParam 0 marks the outer call and 1 the inner, which ends the recursion. If the inner
        // call gets through it answers 1 and the outer one 2; if it were guarded the outer one
        // would answer 1.
        if (wparam == 0) {
            return 1 + SendMessageA(window, WM_COMMAND, 1, 0);
        }
        return 1;
    default:
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
}

INT_PTR Painting_Dialog(HWND dialog, uint32_t message, WPARAM, LPARAM lparam)
{
    if (message == WM_PAINT) {
        // The tag that Make_Dialog keeps in DWLP_USER tells dialogs apart, so the one with tag 2
        // is logged as "D2".
        Painted.push_back("D" + std::to_string(GetWindowLongPtrA(dialog, DWLP_USER)));
        Fill_Own_Rect(dialog, 0);
        PAINTSTRUCT paint;
        BeginPaint(dialog, &paint);
        EndPaint(dialog, &paint);
        return 1;
    }
    if (message == ODM_FILL_HELP) {
        auto* request = reinterpret_cast<HelpTextRequest*>(lparam);
        // Only control 1 has help. For the others the request is still answered with 1 but its
        // text is left as it came, which lets the tests reach the tooltip fallback.
        if (GetDlgCtrlID(request->Control) == 1) {
            request->Text = u"help of one";
        }
        return 1;
    }
    return 0;
}

DialogItem Item(const char* class_name, uint32_t style, uint32_t id, int16_t x, int16_t y)
{
    return Test_Dialog_Item(class_name, style, id, u"", x, y);
}

// Owner drawing for buttons and statics on a 640 × 480 screen, the dialog
// driver's row filled.
class WindowProcTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        OwnerDrawScreenTest::SetUp();
        Install_Owner_Draw_Hooks();
        // The recording procedures go in after the hooks are installed, so they are what the rows
        // hold when a test makes its dialogs.
        OwnerDrawRows.Owner_Drawn_Button_Proc = Painting_Control;
        OwnerDrawRows.Static_Proc = Painting_Control;
        Painted.clear();
        First_Paint_Done.clear();
        Restarts = 0;
        // The counter is a global that outlives a test, so it starts again from 0 for the exact
        // counts expected below.
        OwnerDraw_Screen_Copies = 0;
    }

    // A subclassed dialog at (x, y), 120 × 80 dialog units, with three
    // controls (IDs 1-3) and, when asked, a help line.
    HWND Make_Dialog(int16_t x, int16_t y, int32_t tag, bool help_line = false)
    {
        DialogTemplate dialog;
        // WS_CHILD puts the dialog among Main's children, which is why the tests read the stacking
        // order through GetWindow(Main, GW_CHILD).
        dialog.Style = WS_CHILD | WS_VISIBLE;
        dialog.X = x;
        dialog.Y = y;
        dialog.Width = 120;
        dialog.Height = 80;
        dialog.Items = {Item("Button", BS_OWNERDRAW, 1, 4, 4), Item("Static", 0, 2, 4, 20),
                        Item("Button", BS_OWNERDRAW, 3, 4, 36)};
        if (help_line) {
            dialog.Items.push_back(Item("Static", 0, 1685, 4, 60));
        }
        Images.push_back(Write_Dialog_Template(dialog));
        // The image just pushed is the one used. Later pushes may move the inner vectors, but each
        // keeps its own buffer, so earlier image addresses stay good.
        HWND window = CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main,
                                                 Painting_Dialog, 0);
        SetWindowLongPtrA(window, DWLP_USER, tag);
        // Comes after creation, when the template's controls exist and can be subclassed along
        // with the dialog.
        OwnerDraw_Subclass_Dialog(window, 0);
        return window;
    }

    // Dereferences the lookup without a check, so the window must be subclassed and still alive.
    // After a destroy, call OwnerDraw_Find_Record and compare with nullptr.
    static OwnerDraw::WindowData& Record(HWND window) { return *OwnerDraw_Find_Record(window); }

    // Owns the template bytes of every dialog a test makes, for as long as the fixture lives.
    std::vector<std::vector<uint8_t>> Images;
};

TEST_F(WindowProcTest, FirstPaintDrawsTheDialogThenItsChildrenThenOneCopy)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    // A control painted before its dialog is only validated.
    UpdateWindow(GetDlgItem(dialog, 2));
    EXPECT_TRUE(Painted.empty());
    RECT pending;
    // Nothing was drawn, yet no update region is left: the early paint was swallowed, not
    // postponed. The control gets its picture from the dialog's own first paint.
    EXPECT_FALSE(GetUpdateRect(GetDlgItem(dialog, 2), &pending, false));

    MessageTrace trace;
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    // Invalidating the dialog alone is enough to paint all three controls, in order of ID, after
    // the background they lie on. The reverse order would let the dialog's fill cover them.
    EXPECT_EQ(Painted, (std::vector<std::string>{"D1", "1", "2", "3"}));
    EXPECT_EQ(OwnerDraw_Screen_Copies, 1);
    EXPECT_EQ(First_Paint_Done, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Record(dialog).PaintStage, 2);
    // Depth, guard list and dirty rectangle must all be back at rest once the outermost paint
    // returns; a leftover would carry into the next paint.
    EXPECT_EQ(OwnerDraw_Paint_Depth, 0);
    EXPECT_EQ(OwnerDraw_Active_Messages.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_Dirty_Rect.right, 0);
    // ODM_FIRST_PAINT_DONE comes after every paint.
    const std::vector<TracedMessage> order = trace.Only({WM_PAINT, ODM_FIRST_PAINT_DONE});
    // Four paints (the dialog and three controls) and then three notices make 7, so index 3 is the
    // last paint and index 4 the first notice.
    ASSERT_EQ(order.size(), 7u);
    EXPECT_EQ(order[3].Message, uint32_t(WM_PAINT));
    EXPECT_EQ(order[4].Message, ODM_FIRST_PAINT_DONE);

    // The copy put AlternateSurface's dialog on the screen.
    RECT rect;
    GetWindowRect(GetDlgItem(dialog, 3), &rect);
    // 0x1003 rather than the dialog's 0x1000 proves that the copy ran after control 3 had painted
    // over the dialog. Pixel (0, 0) lies outside the dialog and keeps its 0.
    EXPECT_EQ(PrimarySurface->Get_Pixel({rect.left + 1, rect.top + 1}), 0x1003u);
    EXPECT_EQ(PrimarySurface->Get_Pixel({0, 0}), 0u);

    // A control alone: one copy of its own rectangle.
    Painted.clear();
    InvalidateRect(GetDlgItem(dialog, 1), nullptr, false);
    UpdateWindow(GetDlgItem(dialog, 1));
    EXPECT_EQ(Painted, (std::vector<std::string>{"1"}));
    EXPECT_EQ(OwnerDraw_Screen_Copies, 2);

    // Hidden, the dialog paints first again when shown.
    ShowWindow(dialog, SW_HIDE);
    // Stage 2 reached above falls back to 0 on hiding, which is the state in which a dialog counts
    // as not yet painted.
    EXPECT_EQ(Record(dialog).PaintStage, 0);
    DestroyWindow(dialog);
}

TEST_F(WindowProcTest, AnOverlappingDialogAboveIsPaintedAgain)
{
    // In template units the lower dialog spans 10 to 130 across and 10 to 90 down, so the one at
    // (60, 30) overlaps it and the one at (400, 300) does not.
    HWND lower = Make_Dialog(10, 10, 1);
    HWND upper = Make_Dialog(60, 30, 2);
    HWND apart = Make_Dialog(400, 300, 3);
    // Both stand above the lower dialog afterwards, from the top: apart, upper, lower. Since apart
    // is also above, its absence from the log shows that overlap decides and not order alone.
    SetWindowPos(apart, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(lower, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    Drain();
    ASSERT_EQ(GetWindow(lower, GW_HWNDPREV), upper);
    Painted.clear();
    InvalidateRect(lower, nullptr, false);
    UpdateWindow(lower);
    ASSERT_GE(Painted.size(), 2u);
    EXPECT_EQ(Painted.front(), "D1");
    EXPECT_NE(std::find(Painted.begin(), Painted.end(), "D2"), Painted.end());
    EXPECT_EQ(std::find(Painted.begin(), Painted.end(), "D3"), Painted.end());
    // The dialog above is drawn within the same paint: one copy.
    EXPECT_EQ(OwnerDraw_Screen_Copies, 1);
}

TEST_F(WindowProcTest, InactiveApplicationDrawsNothingAndReactivationRepaintsAll)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    Drain();
    Painted.clear();
    const int32_t copies = OwnerDraw_Screen_Copies;
    GameInFocus = false;
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    EXPECT_TRUE(Painted.empty());
    EXPECT_EQ(OwnerDraw_Screen_Copies, copies);
    RECT pending;
    // The paint is consumed although nothing was drawn; a region left behind would keep asking for
    // WM_PAINT while the application is inactive.
    EXPECT_FALSE(GetUpdateRect(dialog, &pending, false));
    // Empties Main's update region, so that the region found below can only come from the
    // reactivation.
    ValidateRect(Main, nullptr);

    GameInFocus = true;
    // Painting one small control is enough to notice that focus has returned. Main then becomes
    // dirty across its full 640 pixels, not just under that control.
    InvalidateRect(GetDlgItem(dialog, 1), nullptr, false);
    UpdateWindow(GetDlgItem(dialog, 1));
    EXPECT_TRUE(GetUpdateRect(Main, &pending, false));
    EXPECT_EQ(pending.right - pending.left, 640);
}

TEST_F(WindowProcTest, SuspendedPaintGoesToTheClassProcedureAsItsOwnMessage)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    Drain();
    HWND button = GetDlgItem(dialog, 1);
    HWND other = GetDlgItem(dialog, 3);
    Record(button).Partner = other;
    // The answer is the previous value: 0 here and 1 when the flag is cleared at the end. The
    // partner takes the new value too, although the message went to the button alone.
    EXPECT_EQ(SendMessageA(button, ODM_SET_SUSPENDED, 0, 1), 0);
    EXPECT_EQ(Record(other).Suspended, 1);
    EXPECT_EQ(SendMessageA(button, ODM_HAS_PARTNER, 0, 0), 1);
    MessageTrace trace;
    Painted.clear();
    const int32_t copies = OwnerDraw_Screen_Copies;
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    // Painting_Control logs each WM_PAINT it hears, so an empty log means that it did not get the
    // paint under that message. No screen copy is made either, and the depth still returns to 0.
    EXPECT_TRUE(Painted.empty());
    EXPECT_EQ(OwnerDraw_Screen_Copies, copies);
    EXPECT_EQ(OwnerDraw_Paint_Depth, 0);
    EXPECT_EQ(SendMessageA(button, ODM_SET_SUSPENDED, 0, 0), 1);
}

TEST_F(WindowProcTest, TopWindowStackPushesRemovesAndPins)
{
    HWND lower = Make_Dialog(10, 10, 1);
    HWND upper = Make_Dialog(300, 10, 2);
    SendMessageA(lower, ODM_SET_TOP_WINDOW, 0, 1);
    EXPECT_EQ(GetWindow(Main, GW_CHILD), lower);
    // A push moves the window to the top of the stack; wParam names
    // another window.
    SendMessageA(lower, ODM_SET_TOP_WINDOW, WPARAM(upper), 1);
    // The stack was already lower, upper. Pushing upper again moves its entry instead of adding
    // one, hence a count of 2 with upper at index 1.
    SendMessageA(upper, ODM_SET_TOP_WINDOW, 0, 1);
    ASSERT_EQ(OwnerDraw_Top_Windows.Get_Count(), 2);
    EXPECT_EQ(OwnerDraw_Top_Windows[1], upper);
    EXPECT_EQ(GetWindow(Main, GW_CHILD), upper);
    // In twice and removed once: both entries go.
    OwnerDraw_Top_Windows.Add(upper);
    // Adding directly bypasses the push and gives lower, upper, upper. Pushing lower moves it to
    // the end: upper, upper, lower, still 3 entries. Removing upper then takes both and leaves
    // only lower.
    SendMessageA(lower, ODM_SET_TOP_WINDOW, 0, 1);
    ASSERT_EQ(OwnerDraw_Top_Windows.Get_Count(), 3);
    SendMessageA(upper, ODM_SET_TOP_WINDOW, 0, 0);
    ASSERT_EQ(OwnerDraw_Top_Windows.Get_Count(), 1);
    EXPECT_EQ(OwnerDraw_Top_Windows[0], lower);

    // The top window stays on top: a move below another is pinned.
    SetWindowPos(lower, upper, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(Main, GW_CHILD), lower);
    // Any window of the stack other than the top keeps its place.
    OwnerDraw_Top_Windows.Add(upper);
    SetWindowPos(lower, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(Main, GW_CHILD), lower);
    // Destroyed, a window leaves the stack.
    DestroyWindow(upper);
    ASSERT_EQ(OwnerDraw_Top_Windows.Get_Count(), 1);
    EXPECT_EQ(OwnerDraw_Top_Windows[0], lower);
}

TEST_F(WindowProcTest, InputFilterByMessage)
{
    // Every message the class procedure hears answers 9.
    OwnerDrawRows.Owner_Drawn_Button_Proc = [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 9; };
    HWND lower = Make_Dialog(10, 10, 1);
    HWND upper = Make_Dialog(300, 10, 2);
    // Makes upper the top window, so input to the controls of lower is what the filter has to
    // stop.
    SendMessageA(upper, ODM_SET_TOP_WINDOW, 0, 1);
    HWND control = GetDlgItem(lower, 1);
    // A dropped message answers 0 without reaching the class procedure.
    const uint32_t dropped[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_TIMER, WM_KEYDOWN, WM_CHAR, 0xA1};
    for (uint32_t message : dropped) {
        SCOPED_TRACE(message);
        EXPECT_EQ(SendMessageA(control, message, 0, 0), 0);
        // The top window's control takes them.
        EXPECT_EQ(SendMessageA(GetDlgItem(upper, 3), message, 0, 0), 9);
    }
    // The system's keys and commands pass.
    EXPECT_EQ(SendMessageA(control, WM_SYSCOMMAND, 0, 0), 9);
    EXPECT_EQ(SendMessageA(control, WM_SYSKEYDOWN, 0, 0), 9);
    // Not input: the class procedure hears it.
    EXPECT_EQ(SendMessageA(control, WM_COMMAND, 5, 0), 9);
    // A window of ID 0 takes input.
    SetWindowLongPtrA(control, GWLP_ID, 0);
    EXPECT_EQ(SendMessageA(control, WM_LBUTTONDOWN, 0, 0), 9);
    EXPECT_EQ(OwnerDraw_Active_Messages.Get_Count(), 0);
}

TEST_F(WindowProcTest, GuardAnswersReentryButNotCommands)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    HWND button = GetDlgItem(dialog, 1);
    // The inner send of the same message to the same window is answered 0.
    EXPECT_EQ(SendMessageA(button, WM_USER + 7, 0, 0), 1);
    // WM_COMMAND goes on: the inner one answers 1 too.
    EXPECT_EQ(SendMessageA(button, WM_COMMAND, 0, 0), 2);
    EXPECT_EQ(OwnerDraw_Active_Messages.Get_Count(), 0);
}

TEST_F(WindowProcTest, OwnerDrawMessagesAnswer)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    HWND button = GetDlgItem(dialog, 1);
    OwnerDraw::WindowData& record = Record(button);
    // Narrow texts are refused.
    EXPECT_EQ(SendMessageA(button, WM_SETTEXT, 0, LPARAM("x")), 0);
    EXPECT_EQ(SendMessageA(button, WM_GETTEXT, 4, LPARAM(nullptr)), 0);
    EXPECT_EQ(SendMessageA(button, CB_ADDSTRING, 0, LPARAM("x")), -1);
    EXPECT_EQ(SendMessageA(button, LB_FINDSTRINGEXACT, 0, LPARAM("x")), -1);
    EXPECT_EQ(SendMessageA(button, WM_ERASEBKGND, 0, 0), 1);
    EXPECT_EQ(SendMessageA(button, WM_SETCURSOR, 0, 0), 1);

    // Each setter answers the value it replaces: 0 before the 5, then 5 before the 6.
    EXPECT_EQ(SendMessageA(button, ODM_SET_TRACKING, 0, 5), 0);
    EXPECT_EQ(SendMessageA(button, ODM_SET_TRACKING, 0, 6), 5);
    EXPECT_EQ(SendMessageA(button, ODM_SET_NARROW_ONLY, 1, 0), 0);
    EXPECT_EQ(record.NarrowOnly, 1);
    // No surface is built for this address. The test only needs a pointer value it can recognise
    // when the second call hands it back.
    auto* face = reinterpret_cast<BSurface*>(uintptr_t(0x40));
    EXPECT_EQ(SendMessageA(button, ODM_SET_PICTURE, 0, LPARAM(face)), 0);
    EXPECT_EQ(SendMessageA(button, ODM_SET_PICTURE, 0, 0), LPARAM(face));
    EXPECT_EQ(SendMessageA(button, ODM_HAS_PARTNER, 0, 0), 0);

    // Texts travel wide or 8-bit; a read is cut to the capacity.
    SendMessageA(button, ODM_SET_TEXT_A, 0, LPARAM("Agreed"));
    EXPECT_EQ(SendMessageA(button, ODM_TEXT_IS_WIDE, 0, 0), 0);
    WideChar wide[4] = {};
    // The capacity counts the terminator: of "Agreed" four units hold "Agr" and the closing zero.
    OwnerDraw::TextRequest request{wide, 4};
    SendMessageA(button, ODM_GET_TEXT_W, 0, LPARAM(&request));
    EXPECT_EQ(std::u16string(wide), u"Agr");
    SendMessageA(button, ODM_SET_TEXT_W, 0, LPARAM(u"\u00e9t\u00e9"));
    EXPECT_EQ(SendMessageA(button, ODM_TEXT_IS_WIDE, 0, 0), 1);
    char narrow[8] = {};
    OwnerDraw::TextRequest bytes{narrow, 8};
    SendMessageA(button, ODM_GET_TEXT_A, 0, LPARAM(&bytes));
    // Reading a wide text through the 8-bit message narrows it: U+00E9 comes out as the single
    // byte E9.
    EXPECT_EQ(std::string(narrow), "\xe9t\xe9");
    SendMessageA(button, ODM_SET_TEXT_W, 0, LPARAM(u""));
    EXPECT_TRUE(record.Text.Is_Empty());

    // The excluded characters are the record's own copy.
    WideChar excluded[] = u"<>";
    SendMessageA(button, ODM_SET_EXCLUDED_CHARS, 0, LPARAM(excluded));
    // Changes the caller's buffer after the call. A record that had kept the pointer would now
    // read "x>".
    excluded[0] = u'x';
    ASSERT_NE(record.ExcludedChars, nullptr);
    EXPECT_EQ(std::u16string(record.ExcludedChars->Peek()), u"<>");

    // Focus comes and goes.
    HWND stat = GetDlgItem(dialog, 2);
    SendMessageA(stat, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(Record(stat).HasFocus, 1);
    SendMessageA(stat, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(Record(stat).HasFocus, 0);
    // A push button hands the focus back.
    SetFocus(stat);
    SetFocus(button);
    // The focus was on the static before the button got it, so that is where it returns.
    EXPECT_EQ(GetFocus(), stat);

    // WM_INITDIALOG answers 0 whatever the procedure said.
    EXPECT_EQ(SendMessageA(dialog, WM_INITDIALOG, 0, 0), 0);
}

TEST_F(WindowProcTest, NewTextRestartsARunningTimedText)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    HWND label = GetDlgItem(dialog, 2);
    OwnerDraw::WindowData& record = Record(label);
    record.AnimationMode = 1;
    record.AnimationRunning = true;
    // A real timer with ID 0 is started so that KillTimer below can tell whether the new text
    // stopped it; its false means that the timer was already gone.
    SetTimer(label, 0, 50, nullptr);
    SendMessageA(label, ODM_SET_TEXT_W, 0, LPARAM(u"Mission one"));
    EXPECT_EQ(Restarts, 1);
    EXPECT_FALSE(record.AnimationRunning);
    EXPECT_FALSE(KillTimer(label, 0));
    // The same text again is no change.
    record.AnimationRunning = true;
    SendMessageA(label, ODM_SET_TEXT_W, 0, LPARAM(u"Mission one"));
    EXPECT_EQ(Restarts, 1);
    EXPECT_TRUE(record.AnimationRunning);
    // A text that is not timed is only replaced.
    record.AnimationMode = 2;
    SendMessageA(label, ODM_SET_TEXT_W, 0, LPARAM(u"Mission two"));
    // AnimationRunning is still true and the text did change, so the mode alone prevents the
    // restart.
    EXPECT_EQ(Restarts, 1);
}

TEST_F(WindowProcTest, HelpLineFollowsTheMouse)
{
    HWND dialog = Make_Dialog(10, 10, 1, true);
    HWND line = GetDlgItem(dialog, 1685);
    // The help text is asked of the dialog, where Painting_Dialog answers for control 1, and the
    // result is written into the line with ID 1685.
    SendMessageA(GetDlgItem(dialog, 1), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(std::u16string(Record(line).Text.Peek()), u"help of one");
    // A control without help and without a tip owner empties the line.
    SendMessageA(GetDlgItem(dialog, 3), WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(Record(line).Text.Is_Empty());
    // Asked when the dialog gives no text: control 3 gets its tip in the help line, where the same
    // mouse move emptied it before.
    OwnerDrawRows.Control_Tooltip = [](HWND, HWND control) {
        return WideString(GetDlgCtrlID(control) == 3 ? u"tip of three" : u"");
    };
    SendMessageA(GetDlgItem(dialog, 3), WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(std::u16string(Record(line).Text.Peek()), u"tip of three");
}

TEST_F(WindowProcTest, DestroyedWindowsLeaveEveryTable)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    HWND button = GetDlgItem(dialog, 1);
    Record(button).Set_Background(new BSurface(4, 4, 2));
    // Read after the background was set, so the count includes it. The record owns the surface:
    // the test never deletes it, and destroying the window must bring the count down by one.
    const int32_t backgrounds = OwnerDraw_Saved_Backgrounds;
    SendMessageA(dialog, ODM_SET_TOP_WINDOW, 0, 1);
    DestroyWindow(dialog);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, backgrounds - 1);
    // Only the dialog was destroyed by name; its child's record has to go with it.
    EXPECT_EQ(OwnerDraw_Find_Record(button), nullptr);
    EXPECT_EQ(OwnerDraw_Top_Windows.Get_Count(), 0);
    EXPECT_EQ(OwnerDraw_Active_Messages.Get_Count(), 0);
}

TEST_F(WindowProcTest, OtherProcColoursEdits)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    HDC dc = GetDC(dialog);
    EXPECT_EQ(SendMessageA(dialog, WM_CTLCOLOREDIT, WPARAM(dc), 0), LRESULT(GetStockObject(HOLLOW_BRUSH)));
    // COLORREF holds blue, green and red from the high byte down, so 0x00FFFF is full red and
    // green: yellow text on a transparent background.
    EXPECT_EQ(GetTextColor(dc), COLORREF(0x00FFFF));
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    ReleaseDC(dialog, dc);
}

TEST_F(WindowProcTest, HooksFillTheDialogRow)
{
    // Starts from an empty table, so a filled row can only come from the installation that
    // follows.
    DialogRows = DialogRowTable{};
    Install_Owner_Draw_Hooks();
    EXPECT_EQ(DialogRows.Owner_Draw_Window_Proc, OwnerDraw_Window_Proc);
    for (const RowOwner& row : Dialog_Missing_Rows()) {
        EXPECT_NE(std::string(row.Row), "Owner_Draw_Window_Proc");
    }
}

}  // namespace

// The opening slide's steps, in order.
std::vector<std::string> Slide_Steps;

// Checks the slide's order: the children are marked with 1, the fade runs while the dialog is
// disabled, then the marks go back to 0. The notices and the single screen copy are the same as
// for a first paint without a slide.
TEST_F(WindowProcTest, OpeningSlideRunsOnceAtTheFirstPaint)
{
    Slide_Steps.clear();
    OwnerDrawRows.Fade = [](HWND dialog) {
        // Logs the enabled state at the moment of the fade. The expected plain "slide" means that
        // the dialog takes no input while it runs.
        Slide_Steps.push_back(IsWindowEnabled(dialog) ? "slide enabled" : "slide");
    };
    OwnerDrawRows.Mark_Fade_Child = [](HWND child, LPARAM mark) {
        Slide_Steps.push_back("mark " + std::to_string(GetDlgCtrlID(child)) + "=" + std::to_string(mark));
        return true;
    };
    HWND dialog = Make_Dialog(10, 10, 1);
    Record(dialog).FadeEnabled = true;
    Record(dialog).FrameKind = 1;
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    EXPECT_EQ(Slide_Steps, (std::vector<std::string>{"mark 1=1", "mark 2=1", "mark 3=1", "slide", "mark 1=0",
                                                     "mark 2=0", "mark 3=0"}));
    EXPECT_TRUE(IsWindowEnabled(dialog));
    // A dialog that has slid ends at stage 3; one painted without a slide ends at 2, as the last
    // part of this test shows.
    EXPECT_EQ(Record(dialog).PaintStage, 3);
    EXPECT_EQ(First_Paint_Done, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(OwnerDraw_Screen_Copies, 1);

    // Painted again: no slide. With the scaled layout, none either.
    Slide_Steps.clear();
    Drain();
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    EXPECT_TRUE(Slide_Steps.empty());
    // Hiding resets the paint stage, so the next paint is a first paint again and only the scaled
    // layout can be what holds the slide back.
    ShowWindow(dialog, SW_HIDE);
    Session.DialogLayoutScaled = true;
    ShowWindow(dialog, SW_SHOW);
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    EXPECT_TRUE(Slide_Steps.empty());
    EXPECT_EQ(Record(dialog).PaintStage, 2);
    // Session is global and would carry the scaled layout into later tests.
    Session.DialogLayoutScaled = false;
}

// Random messages on two dialogs never leave a paint or a guard entry
// behind, and a destroyed window leaves no record.
TEST_F(WindowProcTest, RandomMessagesLeaveNothingBehind)
{
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        // Adds the seed to a failure's output; the checks inside the loop add the step, so the
        // failing run can be found again.
        SCOPED_TRACE(seed);
        uint32_t state = seed * 2654435761u;
        auto next = [&](uint32_t range) {
            state = state * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after short cycles, so they are shifted out
            // before the remainder is taken.
            return (state >> 8) % range;
        };
        HWND dialogs[2] = {Make_Dialog(10, 10, 1, true), Make_Dialog(200, 60, 2)};
        std::vector<HWND> windows;
        for (HWND dialog : dialogs) {
            windows.push_back(dialog);
            // Only the first dialog was made with a help line, so 1685 gives null for the second.
            // The list ends up with 5 + 4 = 9 windows.
            for (int32_t id : {1, 2, 3, 1685}) {
                if (HWND child = GetDlgItem(dialog, id); child != nullptr) {
                    windows.push_back(child);
                }
            }
        }
        std::vector<HWND> destroyed;
        for (int step = 0; step < 400; ++step) {
            HWND window = windows[next(uint32_t(windows.size()))];
            // Destroyed controls stay in the list for the final check, so a draw may pick one;
            // that step is skipped.
            if (!IsWindow(window)) {
                continue;
            }
            // Packed as mouse messages expect: x in the low word, y in the high word, each from 0
            // to 199.
            const LPARAM position = LPARAM(next(200) | (next(200) << 16));
            switch (next(14)) {
            case 0: SendMessageA(window, WM_MOUSEMOVE, 0, position); break;
            case 1: SendMessageA(window, next(2) ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0, position); break;
            case 2: SendMessageA(window, next(2) ? WM_KEYDOWN : WM_CHAR, WPARAM('A' + next(26)), 0); break;
            case 3: SendMessageA(window, WM_TIMER, 0, 0); break;
            case 4: SendMessageA(window, ODM_SET_TEXT_W, 0, LPARAM(next(2) ? u"one" : u"")); break;
            case 5: SendMessageA(window, ODM_SET_SUSPENDED, 0, LPARAM(next(2))); break;
            case 6: SendMessageA(window, ODM_SET_TOP_WINDOW, 0, LPARAM(next(2))); break;
            case 7: {
                WideChar text[4];
                OwnerDraw::TextRequest request{text, 4};
                SendMessageA(window, ODM_GET_TEXT_W, 0, LPARAM(&request));
                break;
            }
            case 8: ShowWindow(window, next(2) ? SW_HIDE : SW_SHOW); break;
            case 9:
                InvalidateRect(window, nullptr, false);
                UpdateWindow(window);
                break;
            case 10: SendMessageA(window, WM_USER + 7, 0, 0); break;
            case 11: Drain(); break;
            case 12: SetFocus(window); break;
            default:
                // Reached by 13 alone, and then one time in eight. Windows whose parent is Main,
                // the two dialogs, are spared so that both last through all 400 steps.
                if (next(8) == 0 && GetParent(window) != Main) {
                    DestroyWindow(window);
                    destroyed.push_back(window);
                }
                break;
            }
            // Every message sent above has returned by now, so any depth or guard entry still
            // present was leaked by this step.
            ASSERT_EQ(OwnerDraw_Paint_Depth, 0) << step;
            ASSERT_EQ(OwnerDraw_Active_Messages.Get_Count(), 0) << step;
            for (HWND gone : destroyed) {
                ASSERT_EQ(OwnerDraw_Find_Record(gone), nullptr);
            }
        }
        for (HWND dialog : dialogs) {
            DestroyWindow(dialog);
        }
        for (HWND window : windows) {
            EXPECT_EQ(OwnerDraw_Find_Record(window), nullptr);
        }
        // Case 6 may have pushed any of the windows; destroying them has to clear the stack
        // without a matching removal.
        EXPECT_EQ(OwnerDraw_Top_Windows.Get_Count(), 0);
    }
}

// The tip's steps around paints, in order.
std::vector<std::string> Tip_Steps;
// What the Tooltip_Owner row reports. It lives at namespace scope, so the captureless lambdas
// below can read and clear it.
HWND Tip_Owner = nullptr;

TEST_F(WindowProcTest, TipErasedAroundAnOutermostPaintAndForgottenWithItsOwner)
{
    Tip_Steps.clear();
    OwnerDrawRows.Tooltip_Erase = [](const RECT& rect) {
        Tip_Steps.push_back("erase " + std::to_string(rect.right - rect.left));
        return true;
    };
    OwnerDrawRows.Tooltip_Draw = [] { Tip_Steps.push_back("draw"); };
    OwnerDrawRows.Tooltip_Owner = [] { return Tip_Owner; };
    OwnerDrawRows.Tooltip_Forget = [] {
        Tip_Steps.push_back("forget");
        Tip_Owner = nullptr;
    };
    HWND dialog = Make_Dialog(10, 10, 1);
    HWND button = GetDlgItem(dialog, 1);
    RECT rect;
    Window_Rect_In_Parent(button, &rect);
    // The erased rectangle is expected one pixel wider than the button.
    const int32_t wider = rect.right - rect.left + 1;
    // The dialog's first paint repaints the controls within it: the tip is
    // erased once, before it all, and drawn once after.
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    ASSERT_EQ(Tip_Steps.size(), 2u);
    EXPECT_EQ(Tip_Steps.back(), "draw");
    Tip_Steps.clear();
    InvalidateRect(button, nullptr, false);
    UpdateWindow(button);
    EXPECT_EQ(Tip_Steps, (std::vector<std::string>{"erase " + std::to_string(wider), "draw"}));

    // The owner losing the focus takes its tip away.
    Tip_Steps.clear();
    Tip_Owner = button;
    // Control 2 does not own the tip, so its loss of focus must leave the tip alone; only the
    // button's own loss forgets it.
    SendMessageA(GetDlgItem(dialog, 2), WM_KILLFOCUS, 0, 0);
    EXPECT_TRUE(Tip_Steps.empty());
    SendMessageA(button, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(Tip_Steps, (std::vector<std::string>{"forget"}));
}

TEST_F(WindowProcTest, DropDownWindowsPaintAfterTheOtherControls)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    // Control 2 stands for a drop-down window: its old procedure is the
    // drop-downs' own.
    WNDPROC* old = nullptr;
    ASSERT_TRUE(OwnerDraw_Old_Procs.Find(GetDlgItem(dialog, 2), old));
    // The window is recognised by its old procedure, not by its class or ID. Putting control 2's
    // procedure in the row moves it from second place to last.
    OwnerDrawRows.ComboDrop_Window_Proc = *old;
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    EXPECT_EQ(Painted, (std::vector<std::string>{"D1", "1", "3", "2"}));
}

TEST_F(WindowProcTest, RedrawKeepsTheButtonStateAndRepaintsIt)
{
    HWND dialog = Make_Dialog(10, 10, 1);
    InvalidateRect(dialog, nullptr, false);
    UpdateWindow(dialog);
    Painted.clear();
    HWND button = GetDlgItem(dialog, 1);
    DRAWITEMSTRUCT item;
    item.CtlType = ODT_BUTTON;
    item.hwndItem = button;
    // ODS_CHECKED is included to show that it is not kept: the record holds only the selected and
    // focus bits.
    item.itemState = ODS_SELECTED | ODS_CHECKED | ODS_FOCUS;
    GetClientRect(button, &item.rcItem);
    OwnerDraw_Redraw(&item);
    EXPECT_EQ(Record(button).DrawState, int32_t(ODS_SELECTED | ODS_FOCUS));
    EXPECT_EQ(Painted, (std::vector<std::string>{"1"}));
    // Without the surfaces nothing happens.
    DSurface* alternate = AlternateSurface;
    AlternateSurface = nullptr;
    // A state of 0 would overwrite DrawState if the call went through, so the unchanged value
    // below proves that it returned early.
    item.itemState = 0;
    OwnerDraw_Redraw(&item);
    AlternateSurface = alternate;
    EXPECT_EQ(Record(button).DrawState, int32_t(ODS_SELECTED | ODS_FOCUS));
}

TEST(OwnerDrawMouse, ReleasesNestAndNeverCountBelowZero)
{
    // This test has no fixture, so it resets the procedure's state itself to count from 0.
    OwnerDraw_Reset_Window_Proc();
    OwnerDraw_Release_Mouse();
    OwnerDraw_Release_Mouse();
    // The answer is the number of releases still open: two releases give 1, then 0. The third call
    // finds none and stays at 0.
    EXPECT_EQ(OwnerDraw_Recapture_Mouse(), 1);
    EXPECT_EQ(OwnerDraw_Recapture_Mouse(), 0);
    EXPECT_EQ(OwnerDraw_Recapture_Mouse(), 0);
}
