#include "ui/dialogs/dialog_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/shell_rows.h"
#include "platform/win32/user/message_trace.h"
#include "ui/dialogs/dialog_hooks.h"
#include "ui/dialogs/dialog_rows.h"
#include "ui/dialogs/dialog_test_support.h"
#include "ui/ownrdraw/odm.h"

namespace {

// Templates of the program that have no controls or only plain ones.
constexpr uint32_t A = 198;
constexpr uint32_t B = 212;
constexpr uint32_t C = 240;
constexpr uint32_t D = 248;

using DialogStack = DialogTest;

// What an operation leaves on the stack, which windows it destroys, who has
// the focus and who is told that it is the top dialog again.
TEST_F(DialogStack, DestroyAndCloseByPosition)
{
    struct Case {
        const char* Name;
        std::vector<uint32_t> Open;
        // Acts on the opened windows; the answer is checked when not -1.
        std::function<int32_t(const std::vector<HWND>&)> Act;
        int32_t Answer;
        std::vector<uint32_t> Left;
        // Index of the window that has the focus and was told it is the top
        // again (-1: the main window, and nobody was told).
        int32_t NewTop;
        int32_t LastResult;
    };
    const Case cases[] = {
        {"destroy in the middle keeps the order of the rest", {A, B, C, D},
         [](const std::vector<HWND>& w) { Dialog_Destroy(w[1]); return -1; }, -1, {A, C, D}, 3, 0},
        {"destroy the top", {A, B}, [](const std::vector<HWND>& w) { Dialog_Destroy(w[1]); return -1; }, -1, {A}, 0, 0},
        {"destroy the last one", {A}, [](const std::vector<HWND>& w) { Dialog_Destroy(w[0]); return -1; }, -1, {}, -1,
         0},
        {"close in the middle closes those above", {A, B, C, D},
         [](const std::vector<HWND>& w) { return int32_t(Dialog_Close(w[1], 7)); }, 1, {A}, 0, 7},
        {"close none closes the top", {A, B, C},
         [](const std::vector<HWND>&) { return int32_t(Dialog_Close(nullptr, 3)); }, 1, {A, B}, 1, 3},
        {"close the bottom closes all", {A, B, C},
         [](const std::vector<HWND>& w) { return int32_t(Dialog_Close(w[0], 4)); }, 1, {}, -1, 4},
        {"close with an empty stack", {}, [](const std::vector<HWND>&) { return int32_t(Dialog_Close(nullptr, 5)); }, 0,
         {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Clean();
        std::vector<HWND> windows;
        for (uint32_t id : c.Open) {
            windows.push_back(Dialog_Create(id, Dialog_Null_Proc, 0));
            ASSERT_NE(windows.back(), nullptr);
        }
        MessageTrace trace;
        const int32_t answer = c.Act(windows);
        if (c.Answer != -1) {
            EXPECT_EQ(answer, c.Answer);
        }
        EXPECT_EQ(Stack_IDs(), c.Left);
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(IsWindow(windows[i]), Dialog_Is_Open(windows[i])) << i;
        }
        EXPECT_EQ(ModelessDialogs.Count(), int32_t(c.Left.size()));
        HWND top = c.NewTop >= 0 ? windows[c.NewTop] : nullptr;
        EXPECT_EQ(Dialog_Top_Window(), top);
        EXPECT_EQ(Dialog_Top_ID(), c.Left.empty() ? 0 : c.Left.back());
        // A dialog hands the focus on to its first control.
        HWND focus = GetFocus();
        EXPECT_TRUE(top != nullptr ? focus == top || IsChild(top, focus) : focus == Main);
        const bool closed = std::string(c.Name).starts_with("close") && c.Answer == 1;
        std::vector<TracedMessage> told;
        if (closed && top != nullptr) {
            told.push_back({top, ODM_TOP_AGAIN});
        }
        EXPECT_EQ(trace.Only({ODM_TOP_AGAIN}), told);
        EXPECT_EQ(Dialog_Last_Result(), c.LastResult);
    }
}

// Off the stack: Dialog_Destroy only destroys, Dialog_Close does nothing.
TEST_F(DialogStack, WindowsOffTheStack)
{
    HWND a = Dialog_Create(A, Dialog_Null_Proc, 0);
    HWND stray = Make_Child(Main, Main_Proc);
    EXPECT_FALSE(Dialog_Close(stray, 9));
    EXPECT_TRUE(IsWindow(stray));
    EXPECT_EQ(Dialog_Last_Result(), 0);
    Dialog_Destroy(stray);
    EXPECT_FALSE(IsWindow(stray));
    EXPECT_EQ(Stack_IDs(), std::vector<uint32_t>{A});
    EXPECT_EQ(Dialog_Top_Window(), a);
    EXPECT_EQ(Dialog_Find_Parent(stray), nullptr);
    EXPECT_EQ(Dialog_Find_Child(stray), nullptr);
}

TEST_F(DialogStack, Queries)
{
    HWND bottom = Dialog_Create(D, Dialog_Null_Proc, 0);
    HWND middle = Dialog_Create(A, Dialog_Null_Proc, 0);
    HWND top = Dialog_Create(D | 0x10000, Dialog_Null_Proc, 0);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(Stack_IDs(), (std::vector<uint32_t>{D, A, D}));
    EXPECT_EQ(Dialog_Find_By_ID(D), top);
    EXPECT_EQ(Dialog_Find_By_ID(A), middle);
    EXPECT_EQ(Dialog_Find_By_ID(B), nullptr);
    EXPECT_EQ(Dialog_Find_Parent(bottom), nullptr);
    EXPECT_EQ(Dialog_Find_Parent(middle), bottom);
    EXPECT_EQ(Dialog_Find_Child(middle), top);
    EXPECT_EQ(Dialog_Find_Child(top), nullptr);
    EXPECT_TRUE(Dialog_Is_Open(middle));
    EXPECT_FALSE(Dialog_Is_Open(nullptr));
    // Created hidden, as children of the main window, in the pump's list.
    EXPECT_FALSE(IsWindowVisible(top));
    EXPECT_EQ(GetParent(top), Main);
    EXPECT_EQ(ModelessDialogs.Count(), 3);
    Dialog_Show(top);
    EXPECT_TRUE(IsWindowVisible(top));
}

// WM_INITDIALOG gets the init record while the dialog's slot is already
// taken; a missing template or a failed creation leaves the stack alone.
TEST_F(DialogStack, CreateAndItsFailures)
{
    static DialogInitRecord seen;
    static int32_t count_inside = 0;
    static int32_t created = 0;
    const DLGPROC recorder = [](HWND, uint32_t message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            seen = *reinterpret_cast<const DialogInitRecord*>(lparam);
            count_inside = Dialog_Stack.Count;
            ++created;
        }
        return 0;
    };
    HWND first = Dialog_Create(A, Dialog_Null_Proc, 0);
    HWND second = Dialog_Create(D, recorder, 1234);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(seen.ID, D);
    EXPECT_EQ(seen.Parameter, 1234);
    EXPECT_EQ(count_inside, 2);

    EXPECT_EQ(Dialog_Create(4321, recorder, 0), nullptr);
    EXPECT_EQ(Stack_IDs(), (std::vector<uint32_t>{A, D}));
    EXPECT_EQ(Dialog_Top_Window(), second);
    EXPECT_NE(first, second);

    // The 65th open dialog is refused before anything is made.
    while (Dialog_Stack.Count < DialogStackClass::CAPACITY) {
        ASSERT_NE(Dialog_Create(D, recorder, 0), nullptr);
    }
    HWND top = Dialog_Top_Window();
    const int32_t made = created;
    EXPECT_EQ(Dialog_Create(D, recorder, 0), nullptr);
    EXPECT_EQ(Dialog_Create_Ex(nullptr, D, Main, recorder, true), nullptr);
    EXPECT_EQ(created, made);
    EXPECT_EQ(Dialog_Stack.Count, DialogStackClass::CAPACITY);
    EXPECT_EQ(Dialog_Top_Window(), top);
    EXPECT_EQ(Dialog_Stack.Entries[DialogStackClass::CAPACITY - 1].Window, top);
    EXPECT_EQ(ModelessDialogs.Count(), DialogStackClass::CAPACITY);
}

// The window set: Dialogs_Open counts the dialogs, the show flag is obeyed,
// the new dialog takes the focus and is scaled; a loop runs until a close.
TEST_F(DialogStack, CreateExCloseAndRunLoop)
{
    static std::vector<HWND> scaled;
    scaled.clear();
    DialogRows.Scale_Children = [](HWND dialog) { scaled.push_back(dialog); };
    HWND shown = Dialog_Create_Ex(nullptr, A, Main, Dialog_Null_Proc, true);
    HWND hidden = Dialog_Create_Ex(nullptr, D, Main, Dialog_Null_Proc, false);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(Dialogs_Open, 2);
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_EQ(GetFocus(), hidden);
    EXPECT_EQ(scaled, (std::vector<HWND>{shown, hidden}));
    EXPECT_EQ(Dialog_Create_Ex(nullptr, 4321, Main, Dialog_Null_Proc, true), nullptr);
    EXPECT_EQ(Dialogs_Open, 2);

    // The poll closes the top dialog with code 2 at its third call.
    static int32_t polls = 0;
    polls = 0;
    MessageTrace trace;
    EXPECT_EQ(Dialog_Run_Loop(hidden, [] { return int32_t(++polls == 3); }, true, true), 2);
    EXPECT_EQ(polls, 3);
    EXPECT_EQ(trace.Only({ODM_SET_TOP_WINDOW, ODM_TOP_AGAIN}),
              (std::vector<TracedMessage>{{hidden, ODM_SET_TOP_WINDOW}, {shown, ODM_TOP_AGAIN}}));
    EXPECT_FALSE(IsWindow(hidden));
    EXPECT_EQ(Dialogs_Open, 1);
    // Not on the stack: the loop returns at once with the last result.
    EXPECT_EQ(Dialog_Run_Loop(hidden, nullptr, false, false), 2);

    Dialog_Move(shown, 30, -1);
    RECT before;
    GetWindowRect(shown, &before);
    Dialog_Move(shown, -1, 40);
    RECT after;
    GetWindowRect(shown, &after);
    EXPECT_EQ(after.left, 30);
    EXPECT_EQ(after.top, 40);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}

// A frame runs the game only in a connected multiplayer game whose frames
// are not held and whose game loop exists; otherwise the services run.
TEST_F(DialogStack, RunFrameByGameType)
{
    static int32_t frames = 0;
    static bool ends = false;
    static bool held = false;
    struct Case {
        GameType Type;
        bool Loop;
        bool Held;
        bool Ends;
        int32_t Frames;
        bool Answer;
    };
    const Case cases[] = {
        {GAME_NORMAL, true, false, true, 0, false},  {GAME_SKIRMISH, true, false, true, 0, false},
        {GAME_IPX, true, false, false, 1, false},    {GAME_INTERNET, true, false, true, 1, true},
        {GAME_MODEM, true, true, true, 0, false},    {GAME_NULL_MODEM, false, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int32_t(c.Type));
        frames = 0;
        ends = c.Ends;
        held = c.Held;
        Session.Type = c.Type;
        DialogRows.Main_Loop = c.Loop ? +[] {
            ++frames;
            return ends;
        }
                                      : nullptr;
        DialogRows.Game_Frames_Held = [] { return held; };
        EXPECT_EQ(Dialog_Run_Frame(), c.Answer);
        EXPECT_EQ(frames, c.Frames);
    }
}

// Until their owners arrive these steps are skipped.
TEST(DialogRows, MissingRowsAndTheirOwners)
{
    DialogRows = DialogRowTable{};
    std::vector<std::string> rows;
    for (const DialogRowOwner& row : Dialog_Missing_Rows()) {
        rows.push_back(row.Row);
        EXPECT_NE(std::string(row.Owner), "");
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Online_Busy"}));
}

// The shell gets the top dialog, keyboard navigation and the version box;
// the window layer gets the program's templates.
TEST_F(DialogStack, HooksFillTheShellRows)
{
    ShellRows = ShellRowTable{};
    Install_Dialog_Hooks();
    ASSERT_NE(ShellRows.Dialog_Top_Window, nullptr);
    EXPECT_NE(ShellRows.Version_Info_Dialog, nullptr);
    EXPECT_EQ(ShellRows.Is_Dialog_Message, &IsDialogMessageA);
    HWND dialog = Dialog_Create(A, Dialog_Null_Proc, 0);
    EXPECT_EQ(ShellRows.Dialog_Top_Window(), dialog);
    HWND by_id = CreateDialogParamA(nullptr, C, Main, Dialog_Null_Proc, 0);
    EXPECT_NE(by_id, nullptr);
    Set_Dialog_Template_Loader(nullptr);
    ShellRows = ShellRowTable{};
}

}  // namespace
