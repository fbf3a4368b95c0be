/*
 * Checks how the common dialog procedure prepares, frames, scales and closes a dialog, and how it
 * answers colour and mouse queries. Dialogs come either from the program's templates through
 * Dialog_Create and Dialog_Create_Ex, or from templates built in memory by the fixture's Make,
 * whose procedure passes each message to the common one. The tests then read the outcome from the
 * owner-draw record of the dialog or control and from window rectangles. Global state is shared
 * between tests: the open-dialog count, the hook table, the template loader and the measured
 * reference size, so the fixture installs the hooks and forgets the reference before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/user/controls.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "io/resources.h"
#include "platform/win32/user/gdi.h"
#include "ui/dialogs/dialog_proc.h"
#include "ui/ownrdraw/odm.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/ownrdraw/virtual_clock.h"
#include "ui/ownrdraw/window_proc.h"

namespace {

// A screen's procedure that leaves everything to the common one.
INT_PTR Menu_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return OwnerDraw_Dialog_Proc(dialog, message, wparam, lparam);
}

class DialogProcTest : public OwnerDrawScreenTest {
protected:
    void SetUp() override
    {
        OwnerDrawScreenTest::SetUp();
        Install_Owner_Draw_Hooks();
        // A reference size measured by an earlier test would otherwise change how this test's
        // dialogs are scaled.
        Dialog_Forget_Reference();
        Session.DialogLayoutScaled = false;
    }
    void TearDown() override
    {
        Dialog_Forget_Reference();
        OwnerDrawScreenTest::TearDown();
    }

    // A hand-made template created as Dialog_Create does, with an init
    // record of the given ID.
    HWND Make(uint32_t id, std::vector<DialogItem> items, int16_t width = 426, int16_t height = 295)
    {
        // Sizes here are dialog units, not pixels: a width of 200 comes out as 300 pixels (× 1.5)
        // and a height of 100 as 163 (× 1.625, rounded).
        DialogTemplate dialog;
        dialog.Style = WS_CHILD;
        dialog.Width = width;
        dialog.Height = height;
        dialog.Items = std::move(items);
        Images.push_back(Write_Dialog_Template(dialog));
        // A local is enough for the init record, because WM_INITDIALOG is sent before the create
        // call returns.
        DialogInitRecord init{id, 0};
        return CreateDialogIndirectParamA(nullptr, Images.back().data(), Images.back().size(), Main, Menu_Proc,
                                          LPARAM(&init));
    }

    // Only for windows that already have a record: the lookup's result is dereferenced without a
    // check.
    static OwnerDraw::WindowData& Record(HWND window) { return *OwnerDraw_Find_Record(window); }

    // Left, top, width and height in screen coordinates, so the last two can be compared with a
    // size directly.
    static std::vector<int32_t> Rect_Of(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    // Keeps each template's bytes alive until the fixture goes; growing the outer vector moves the
    // inner ones without moving their bytes.
    std::vector<std::vector<uint8_t>> Images;
};

// The preparation's order, seen from its steps: counted first, painting
// suspended while edits are replaced and the windows subclassed, the ID
// stored after; then the strip frame, the full-screen layout, the button
// frames and animations.
TEST_F(DialogProcTest, InitialisationInItsOrder)
{
    struct Seen {
        int32_t Open, ChildSuspended, DialogSuspended, DialogId;
    };
    // Static because the hooks below are lambdas without captures, which can reach static locals
    // but not automatic ones.
    static std::vector<Seen> seen;
    static int32_t registered;
    seen.clear();
    // -1 cannot be a count of open dialogs, so it would show that the registration hook never ran.
    registered = -1;
    OwnerDrawRows.Register_Classes = [] { registered = Dialogs_Open; };
    OwnerDrawRows.Replace_Edit = [](HWND child, LPARAM) {
        HWND dialog = GetParent(child);
        // Takes the state in the middle of the preparation. Once creation returns, the suspension
        // is back to 0 and the ID is set, so the order could no longer be seen.
        seen.push_back({Dialogs_Open, Record(child).Suspended, Record(dialog).Suspended, Record(dialog).DialogId});
        return true;
    };

    HWND dialog = Dialog_Create(226, Menu_Proc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(registered, 1);
    // The replacement hook runs 11 times for dialog 226. Without this check the loop below would
    // pass on an empty list.
    ASSERT_EQ(seen.size(), 11u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.Open, 1);
        EXPECT_EQ(s.ChildSuspended, 1);
        EXPECT_EQ(s.DialogSuspended, 1);
        EXPECT_EQ(s.DialogId, 0);
    }
    const OwnerDraw::WindowData& record = Record(dialog);
    EXPECT_EQ(record.DialogId, 226);
    EXPECT_EQ(record.Suspended, 0);
    EXPECT_EQ(record.FrameKind, 1);
    EXPECT_TRUE(record.FadeEnabled);
    EXPECT_FALSE(record.ChatFlag);
    EXPECT_EQ(Rect_Of(dialog), (std::vector<int32_t>{0, 0, 640, 480}));
    EXPECT_EQ(Record(GetDlgItem(dialog, 1667)).FrameKind, 1);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1006)).FrameKind, 1);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1684)).AnimationMode, 1);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1820)).AnimationMode, 4);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1820)).StripInset, 37);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1667)).Suspended, 0);
    ASSERT_GT(OwnerDraw_Top_Windows.Get_Count(), 0);
    // The newest dialog stands last in the list of top windows.
    EXPECT_EQ(OwnerDraw_Top_Windows[OwnerDraw_Top_Windows.Get_Count() - 1], dialog);

    Dialog_Destroy(dialog);
    EXPECT_EQ(Dialogs_Open, 0);
}

TEST_F(DialogProcTest, FlagsAndFramesById)
{
    struct Case {
        uint32_t Id;
        bool Chat, Lobby, Score, MPScore;
        int32_t Frame;
    };
    // Each row gives an ID, its chat, lobby, score and multiplayer score flags, and its frame
    // kind. 188 and 189 set both chat and lobby, 107 and 261 chat alone; 250 gets no flag and no
    // frame, which is why the scaling and colour tests use it.
    const Case cases[] = {
        {188, true, true, false, false, 1}, {189, true, true, false, false, 1}, {107, true, false, false, false, 1},
        {261, true, false, false, false, 1}, {259, false, false, true, false, 1}, {3014, false, false, false, true, 1},
        {269, false, false, false, false, 2}, {283, false, false, false, false, 2}, {250, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        HWND dialog = Make(c.Id, {Test_Dialog_Item("Static", 0, 1684)}, 300, 200);
        ASSERT_NE(dialog, nullptr);
        const OwnerDraw::WindowData& record = Record(dialog);
        EXPECT_EQ(record.DialogId, int32_t(c.Id));
        EXPECT_EQ(record.ChatFlag, c.Chat);
        EXPECT_EQ(record.LobbyFlag, c.Lobby);
        EXPECT_EQ(record.ScoreFlag, c.Score);
        EXPECT_EQ(record.MPScoreFlag, c.MPScore);
        EXPECT_EQ(record.FrameKind, c.Frame);
        // A small box stays its size, centred on the main window.
        if (c.Frame == 2) {
            const std::vector<int32_t> rect = Rect_Of(dialog);
            EXPECT_EQ(rect[2], 450);
            // 300 units make 450 pixels, so the left edge is (640 - 450 + 1) / 2 = 95 in whole
            // numbers; the added 1 rounds an odd remainder up.
            EXPECT_EQ(rect[0], (640 - 450 + 1) / 2);
            EXPECT_EQ(rect[1], (480 - rect[3] + 1) / 2);
        }
        DestroyWindow(dialog);
    }
    // The dialogs above were ended with plain DestroyWindow, and the count must still be back at
    // 0.
    EXPECT_EQ(Dialogs_Open, 0);
}

// A dialog of Dialog_Create_Ex is prepared with ID 0, counted once by its
// creator, and framed when Dialog_Layout gives it its ID.
TEST_F(DialogProcTest, CreatedWithoutRecordUntilLaidOut)
{
    HWND dialog = Dialog_Create_Ex(nullptr, 226, Main, Menu_Proc, false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Record(dialog).DialogId, 0);
    EXPECT_EQ(Record(dialog).FrameKind, 0);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1667)).FrameKind, 0);
    EXPECT_EQ(Dialogs_Open, 1);
    // Layout stores the ID and does the framing that depends on it, but must not count the dialog
    // again: the total stays 1 below.
    Dialog_Layout(dialog, 226);
    EXPECT_EQ(Record(dialog).DialogId, 226);
    EXPECT_EQ(Record(dialog).FrameKind, 1);
    EXPECT_EQ(Record(GetDlgItem(dialog, 1667)).FrameKind, 1);
    EXPECT_EQ(Rect_Of(dialog), (std::vector<int32_t>{0, 0, 640, 480}));
    EXPECT_EQ(Dialogs_Open, 1);
    Dialog_Destroy(dialog);
    EXPECT_EQ(Dialogs_Open, 0);
}

TEST_F(DialogProcTest, ScaledToTheReferenceMetrics)
{
    // Without the templates the reference cannot be measured: identity.
    Set_Dialog_Template_Loader(nullptr);
    DialogSize reference;
    // The answer is 1 even when the template is missing, so only the width of 0 tells that nothing
    // was measured.
    EXPECT_EQ(Dialog_Measure(198, Dialog_Null_Proc, reference), 1);
    EXPECT_EQ(reference.Width, 0);
    HWND unmeasured = Make(250, {}, 200, 100);
    Dialog_Scale_Children(unmeasured);
    EXPECT_EQ(Rect_Of(unmeasured)[2], 300);
    EXPECT_EQ(Rect_Of(unmeasured)[3], 163);
    DestroyWindow(unmeasured);
    // Drops what the pass without templates left behind, so that the next dialog is scaled against
    // a fresh measurement.
    Dialog_Forget_Reference();

    Set_Dialog_Template_Loader(Load_Resource_Data);
    EXPECT_EQ(Dialog_Measure(198, Dialog_Null_Proc, reference), 1);
    EXPECT_EQ(reference.Width, 300);
    EXPECT_EQ(reference.Height, 163);

    DialogItem combo = Test_Dialog_Item("ComboBox", CBS_DROPDOWNLIST, 1000, u"", 10, 10);
    // For a drop-down combo box the template height is that of the opened list, hence the query
    // for the dropped rectangle below: 60 units × 1.625 = 97.5, rounded to 98.
    combo.Height = 60;
    HWND dialog = Make(250, {combo}, 200, 100);
    ASSERT_NE(dialog, nullptr);
    // Scaled once at its creation and once more here: still 300 × 163.
    Dialog_Scale_Children(dialog);
    EXPECT_EQ(Rect_Of(dialog)[2], 300);
    EXPECT_EQ(Rect_Of(dialog)[3], 163);
    HWND box = GetDlgItem(dialog, 1000);
    RECT dropped;
    SendMessageA(box, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&dropped));
    EXPECT_EQ(dropped.bottom - dropped.top, 98);
    EXPECT_EQ(dropped.right - dropped.left, 60);
    // The offset scales like the size: 10 units across give 15 pixels, 10 down give 16.25, cut to
    // 16. A second scaling that was not the identity would shift both.
    EXPECT_EQ(Rect_Of(box)[0] - Rect_Of(dialog)[0], 15);
    EXPECT_EQ(Rect_Of(box)[1] - Rect_Of(dialog)[1], 16);
    DestroyWindow(dialog);
    Set_Dialog_Template_Loader(nullptr);
}

TEST_F(DialogProcTest, AnswersTheColourQueriesWithTheBlackBrush)
{
    HWND dialog = Make(250, {}, 300, 200);
    // The range runs one message past each end of the colour queries (0x132 to 0x138), so both
    // neighbours must answer 0.
    for (uint32_t message = 0x131; message <= 0x139; ++message) {
        const intptr_t answer = OwnerDraw_Dialog_Proc(dialog, message, 0, 0);
        const bool colour = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
        EXPECT_EQ(answer, colour ? intptr_t(GetStockObject(BLACK_BRUSH)) : 0) << std::hex << message;
    }
    // Rules out a null brush, with which the comparison above would hold even for unanswered
    // queries.
    EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
    DestroyWindow(dialog);
}

// What the picture area (1818) is told.
std::vector<uint32_t> PictureHeard;
LRESULT Picture_Spy(HWND window, uint32_t message, WPARAM, LPARAM)
{
    PictureHeard.push_back(message);
    if (message == WM_PAINT) {
        // A paint message keeps coming back until the window is validated, so a spy that only
        // noted it would keep the message pump busy.
        ValidateRect(window, nullptr);
    }
    return 0;
}

// The closing slide runs at the dialog's next paint, so Dialog_Destroy is
// back after the slide's steps, not the 5 s wait; the picture area is told
// first. The slide's end restarts the typed texts.
TEST_F(DialogProcTest, ClosingSlideAtThePaint)
{
    VirtualClock clock;
    HWND dialog = Dialog_Create(226, Menu_Proc, 0);
    ASSERT_NE(dialog, nullptr);
    HWND title = GetDlgItem(dialog, 1684);
    EXPECT_FALSE(Record(title).AnimationRunning);
    // Sends by hand the message that reports the opening slide as finished; the title's typed text
    // starts only then, with its first step counted.
    SendMessageA(dialog, ODM_SLID_IN, 0, 0);
    EXPECT_TRUE(Record(title).AnimationRunning);
    EXPECT_EQ(Record(title).TimedCount, 1);

    Dialog_Show(dialog);
    // Handles the messages of the first showing now, so the time measured below belongs to the
    // closing alone.
    Message_Pump();
    WNDPROC* procedure = nullptr;
    // Find hands back a pointer to the stored procedure, so writing through it redirects the
    // picture area's messages to the spy.
    ASSERT_TRUE(OwnerDraw_Class_Procs.Find(GetDlgItem(dialog, 1818), procedure));
    *procedure = Picture_Spy;
    PictureHeard.clear();
    const uint32_t start = clock.Now;
    Dialog_Destroy(dialog);
    // No shell art: 9 steps of 30 ms, and a pass or two of the wait.
    EXPECT_GE(clock.Now - start, 270u);
    EXPECT_LT(clock.Now - start, 400u);
    EXPECT_EQ(std::count(PictureHeard.begin(), PictureHeard.end(), ODM_STOP_MOVIE), 1);
    EXPECT_EQ(Dialogs_Open, 0);
}

TEST_F(DialogProcTest, HelpLineFollowsTheMouse)
{
    VirtualClock clock;
    HWND dialog = Dialog_Create(226, Menu_Proc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOWNORMAL);
    HWND line = GetDlgItem(dialog, 1685);
    HWND button = GetDlgItem(dialog, 1667);
    // Without the shell art the strip buttons have no size.
    MoveWindow(button, 484, 60, 156, 40, false);
    RECT place;
    GetWindowRect(button, &place);
    // The hit test carries screen coordinates, hence the window rectangle; 2 pixels inside the
    // corner is clearly over the button.
    OwnerDraw_Dialog_Proc(dialog, WM_NCHITTEST, 0, MAKELPARAM(place.left + 2, place.top + 2));
    const WideString tip = OwnerDrawRows.Control_Tooltip(dialog, button);
    // Peek may give null for an empty text, and a std::u16string must not be built from null, so
    // an empty literal stands in.
    EXPECT_EQ(std::u16string(Record(line).Text.Peek() != nullptr ? Record(line).Text.Peek() : u""),
              std::u16string(tip.Peek() != nullptr ? tip.Peek() : u""));
    // Without this, an empty tip and an untouched help line would compare equal.
    EXPECT_FALSE(tip.Is_Empty());
    // Over no control the line empties.
    GetWindowRect(dialog, &place);
    // x = 500 is within the button's columns (484 to 640), but y = 1 is above its top at 60, so
    // the point misses it.
    OwnerDraw_Dialog_Proc(dialog, WM_NCHITTEST, 0, MAKELPARAM(place.left + 500, place.top + 1));
    EXPECT_TRUE(Record(line).Text.Is_Empty());
    Dialog_Destroy(dialog);
}

}  // namespace
