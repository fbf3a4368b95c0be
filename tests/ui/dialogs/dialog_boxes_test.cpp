#include "ui/dialogs/dialog_boxes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/machine_profile.h"
#include "app/mono_page.h"
#include "app/version.h"
#include "game/keyboard.h"
#include "platform/win32/user/controls.h"
#include "platform/win32/user/message_trace.h"
#include "ui/dialogs/dialog_modal.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/dialogs/window_map.h"
#include "ui/ownrdraw/odm.h"

namespace {

constexpr int32_t MESSAGE_LINE = 1456;
constexpr int32_t CANCEL_BUTTON = 1472;
constexpr int32_t OK_BUTTON = 1473;

// A game frame behind the top dialog clicks one of its buttons, or ends the
// game.
int32_t ClickOnFrame = 0;
int32_t Frames = 0;
bool EndGameOnFrame = false;

bool Clicking_Frame()
{
    ++Frames;
    if (EndGameOnFrame) {
        return true;
    }
    SendDlgItemMessageA(Dialog_Top_Window(), ClickOnFrame, BM_CLICK, 0, 0);
    return false;
}

// WS_VISIBLE, whatever the box's own state.
bool Shown(HWND control)
{
    return (GetWindowLongA(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

class DialogBoxes : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Frames = 0;
        EndGameOnFrame = false;
        // Only a connected multiplayer game runs frames behind a dialog.
        Session.Type = GAME_IPX;
        DialogRows.Main_Loop = Clicking_Frame;
    }
    void TearDown() override
    {
        Keyboard = nullptr;
        OwnerDraw_Windows.Clear();
        DialogTest::TearDown();
    }
};

// Without a button text Cancel stays hidden and disabled, as the template
// has it; with one it shows, and a click queues Escape and sets the flag.
TEST_F(DialogBoxes, StatusBox)
{
    int32_t cancel = 0;
    MessageTrace trace;
    HWND plain = Status_Dialog_Create(u"working", nullptr, &cancel);
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(IsWindowVisible(plain));
    HWND hidden = GetDlgItem(plain, CANCEL_BUTTON);
    EXPECT_FALSE(Shown(hidden));
    EXPECT_FALSE(IsWindowEnabled(hidden));
    EXPECT_EQ(trace.Only({ODM_SET_TEXT_W}),
              (std::vector<TracedMessage>{{GetDlgItem(plain, MESSAGE_LINE), ODM_SET_TEXT_W}}));
    Dialog_Destroy(plain);

    KeyboardClass keyboard;
    Keyboard = &keyboard;
    trace.Clear();
    HWND box = Status_Dialog_Create(u"working", u"Stop", &cancel);
    HWND button = GetDlgItem(box, CANCEL_BUTTON);
    EXPECT_TRUE(Shown(button));
    EXPECT_TRUE(IsWindowEnabled(button));
    EXPECT_EQ(trace.Only({ODM_SET_TEXT_W}), (std::vector<TracedMessage>{{GetDlgItem(box, MESSAGE_LINE), ODM_SET_TEXT_W},
                                                                        {button, ODM_SET_TEXT_W}}));
    trace.Clear();
    Status_Dialog_Set_Text(box, u"still working");
    EXPECT_EQ(trace.Only({ODM_SET_TEXT_W}),
              (std::vector<TracedMessage>{{GetDlgItem(box, MESSAGE_LINE), ODM_SET_TEXT_W}}));
    EXPECT_EQ(cancel, 0);
    SendMessageA(button, BM_CLICK, 0, 0);
    EXPECT_EQ(cancel, 1);
    ASSERT_FALSE(keyboard.Is_Buffer_Empty());
    EXPECT_EQ(keyboard.Buffer[keyboard.Head], 27);
    Dialog_Destroy(box);
}

// Only OK answers yes; Cancel and a game that ends meanwhile answer no.
// The box is gone afterwards either way.
TEST_F(DialogBoxes, AskOKCancel)
{
    struct Case {
        int32_t Click;
        bool EndGame;
        bool Answer;
    };
    for (const Case& c : {Case{OK_BUTTON, false, true}, Case{CANCEL_BUTTON, false, false}, Case{0, true, false}}) {
        SCOPED_TRACE(c.Click);
        ClickOnFrame = c.Click;
        EndGameOnFrame = c.EndGame;
        Frames = 0;
        MessageTrace trace;
        EXPECT_EQ(Ask_OK_Cancel(u"sure?"), c.Answer);
        EXPECT_EQ(Frames, 1);
        EXPECT_EQ(trace.Only({ODM_SET_TEXT_W}).size(), 1u);
        EXPECT_EQ(Dialog_Stack.Count, 0);
        EXPECT_EQ(GetFocus(), Main);
    }
}

// A control object that clicks OK in the dialog at its third idle pass.
class ClickingControl : public OwnerDraw::SimpleDialogControl {
public:
    bool Idle() override
    {
        if (++Passes == 3) {
            SendDlgItemMessageA(Dialog_Top_Window(), IDOK, BM_CLICK, 0, 0);
        }
        return Passes == StopAt;
    }
    int32_t Passes = 0;
    int32_t StopAt = -1;
};

// Finds its control object in the init record and ends it with 5 on OK;
// gives its window a record as the owner-draw layer would.
INT_PTR Modal_Proc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_INITDIALOG) {
        const auto* init = reinterpret_cast<const DialogInitRecord*>(lparam);
        SetWindowLongPtrA(dialog, DWL_USER, init->Parameter);
        OwnerDraw_Windows.Insert(dialog, OwnerDraw::WindowData());
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
        reinterpret_cast<OwnerDraw::DialogControl*>(GetWindowLongPtrA(dialog, DWL_USER))->End(dialog, 5);
        return 1;
    }
    return 0;
}

TEST_F(DialogBoxes, RunModal)
{
    static int32_t restores = 0;
    restores = 0;
    DialogRows.Restore_Screen = [](bool complete) { restores += complete ? 100 : 1; };
    // A skirmish runs no game frame; the dialog ends through its control.
    Session.Type = GAME_SKIRMISH;
    ClickingControl control;
    HWND dialog = nullptr;
    EXPECT_EQ(Dialog_Run_Modal(198, Modal_Proc, control), 5);
    EXPECT_TRUE(control.Is_Done());
    EXPECT_EQ(control.Passes, 3);
    EXPECT_EQ(Frames, 0);
    EXPECT_EQ(restores, 3);
    EXPECT_EQ(Dialog_Stack.Count, 0);
    // End marked the dialog's record.
    int32_t marked = 0;
    OwnerDraw_Windows.For_Each([&](HWND key, const OwnerDraw::WindowData& record) {
        dialog = key;
        marked += record.OptionFlag;
    });
    EXPECT_EQ(marked, 1);
    EXPECT_FALSE(IsWindow(dialog));

    // An internet game runs frames and ends the dialog when the game ends.
    Session.Type = GAME_INTERNET;
    EndGameOnFrame = true;
    ClickingControl ending;
    EXPECT_EQ(Dialog_Run_Modal(198, Modal_Proc, ending), 0);
    EXPECT_FALSE(ending.Is_Done());
    EXPECT_EQ(Frames, 1);
    EXPECT_EQ(Dialog_Stack.Count, 0);

    // Idle may end the loop; a missing template ends the control at once.
    Session.Type = GAME_NORMAL;
    ClickingControl idle;
    idle.StopAt = 1;
    EXPECT_EQ(Dialog_Run_Modal(198, Modal_Proc, idle), 0);
    EXPECT_EQ(idle.Passes, 1);
    OwnerDraw::SimpleDialogControl missing;
    EXPECT_EQ(Dialog_Run_Modal(4321, Modal_Proc, missing), 0);
    EXPECT_TRUE(missing.Is_Done());
    EXPECT_EQ(missing.Get_Result(), 0);
}

// The version box lists the version lines and ends with OK (1).
TEST_F(DialogBoxes, VersionDialog)
{
    static std::vector<std::string> listed;
    listed.clear();
    DialogRows.Main_Loop = [] {
        HWND dialog = Dialog_Top_Window();
        const auto count = int32_t(SendDlgItemMessageA(dialog, 1461, LB_GETCOUNT, 0, 0));
        for (int32_t i = 0; i < count; ++i) {
            char line[256] = {};
            SendDlgItemMessageA(dialog, 1461, LB_GETTEXT, WPARAM(i), LPARAM(line));
            listed.emplace_back(line);
        }
        SendDlgItemMessageA(dialog, IDOK, BM_CLICK, 0, 0);
        return false;
    };
    Version_Info_Dialog();
    EXPECT_EQ(listed, Version_Info_Lines());
    EXPECT_GE(listed.size(), 11u);
    EXPECT_EQ(Dialog_Stack.Count, 0);
}

// The debug window is the modeless dialog 248 owned by the main window; its
// close command hides it.
TEST_F(DialogBoxes, DebugWindowIsDialog248)
{
    Mono_Enable();
    Mono_Init(nullptr, Main, true);
    HWND window = Mono_Window();
    ASSERT_NE(window, nullptr);
    char caption[32] = {};
    GetWindowTextA(window, caption, int32_t(sizeof(caption)));
    EXPECT_STREQ(caption, "Debug Output");
    EXPECT_EQ(GetWindow(window, GW_CHILD), nullptr);
    EXPECT_EQ(GetWindow(window, GW_OWNER), Main);
    EXPECT_TRUE(IsWindowVisible(window));
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(Mono_Is_Visible());
    Mono_Shutdown();
}

}  // namespace
