/*
 * Checks how the message pump serves the waiting messages and which helpers see them before the
 * window does. Messages are posted or keys injected, the pump runs once, and a log filled by the
 * test windows' procedure shows what was dispatched and in what order. The relay to the tool tips,
 * the accelerators and the listed dialogs are replaced through the shell rows where a test needs
 * to watch them. The last tests work on the lists of dialogs and accelerators directly, without
 * the pump.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/message_pump.h"
#include "app/shell_rows.h"
#include "app/shell_test_support.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/user/accelerator.h"

namespace {

struct Received {
    HWND Window;
    uint32_t Message;
};
// What the test windows received, in order. It is emptied at set-up but not between pumps within a
// test, unless the test does so itself.
std::vector<Received> Log;

LRESULT Logging_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Only these messages are logged, so that those the system sends for creating, showing or
    // focusing a window do not upset the counts. Each message still gets its default handling.
    if (message >= WM_USER || message == WM_QUIT || message == WM_KEYDOWN || message == WM_CHAR) {
        Log.push_back({window, message});
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

class MessagePumpTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Log.clear();
        Main = Make_Window(Logging_Proc);
        // The pump serves nothing while this is null, so most tests need it set before they pump.
        MainWindow = Main;
    }
    void TearDown() override
    {
        MainWindow = nullptr;
        // Both lists are global and would otherwise carry handles of destroyed windows into the
        // next test.
        ModelessDialogs.Clear();
        Accelerators.Clear();
        ShellRows = ShellRowTable{};
        HeadlessWindowTest::TearDown();
    }

    HWND Main = nullptr;
};

TEST_F(MessagePumpTest, IdleQueueCountsOnePassAndReturns)
{
    // The count runs on through the whole program, so the test compares it with its value before
    // the pump.
    const uint32_t passes = InputRecorder_Pass_Count();
    Message_Pump();
    EXPECT_EQ(InputRecorder_Pass_Count(), passes + 1);
    EXPECT_TRUE(Log.empty());
}

TEST_F(MessagePumpTest, NothingIsServedWithoutTheMainWindow)
{
    PostMessageA(Main, WM_USER, 0, 0);
    MainWindow = nullptr;
    Message_Pump();
    EXPECT_TRUE(Log.empty());
    MSG msg;
    // The message is only looked at, which proves that the pump left it in the queue.
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

// Everything waiting is served in order; the quit message ends the pump and
// reaches no window, and what follows it waits for the next pump.
TEST_F(MessagePumpTest, ServesTheQueueAndStopsAtQuit)
{
    PostMessageA(Main, WM_USER, 0, 0);
    PostMessageA(Main, WM_USER + 1, 0, 0);
    PostQuitMessage(0);
    Message_Pump();
    ASSERT_EQ(Log.size(), 2u);
    EXPECT_EQ(Log[0].Message, WM_USER);
    EXPECT_EQ(Log[1].Message, WM_USER + 1);
    MSG msg;
    // The pump took the quit message out itself, so the queue is empty and the next pump can work
    // normally.
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    // Keys are translated: Enter brings its WM_CHAR.
    Inject_Input(Key_Record(usage::ENTER, true));
    Message_Pump();
    // The log still holds the first two messages, so the key adds the third and fourth.
    ASSERT_EQ(Log.size(), 4u);
    EXPECT_EQ(Log[2].Message, WM_KEYDOWN);
    EXPECT_EQ(Log[3].Message, WM_CHAR);
}

// A listed dialog takes the messages of its own and of its children; the
// pump neither translates nor dispatches them again.
TEST_F(MessagePumpTest, ListedDialogsTakeTheirMessages)
{
    HWND dialog = Make_Window(Logging_Proc);
    HWND child = Make_Child(dialog, Logging_Proc);
    ASSERT_NE(child, nullptr);
    Add_Modeless_Dialog(dialog);
    PostMessageA(dialog, WM_USER, 0, 0);
    PostMessageA(child, WM_USER + 1, 0, 0);
    PostMessageA(Main, WM_USER + 2, 0, 0);
    Message_Pump();
    // Exactly three entries for three messages: a dialog message dispatched once more by the pump
    // would make a fourth.
    ASSERT_EQ(Log.size(), 3u);
    EXPECT_EQ(Log[0].Window, dialog);
    EXPECT_EQ(Log[1].Window, child);
    EXPECT_EQ(Log[2].Window, Main);

    // A dialog row that takes a message without dispatching it: nothing of
    // the pump's own reaches the window.
    static int32_t offered = 0;
    offered = 0;
    ShellRows.Is_Dialog_Message = [](HWND listed, MSG* msg) {
        ++offered;
        return msg->hwnd == listed;
    };
    Log.clear();
    // Keys go to the window with the focus, so this makes the key press a dialog message.
    SetFocus(dialog);
    Inject_Input(Key_Record(usage::ENTER, true));
    PostMessageA(Main, WM_USER, 0, 0);
    Message_Pump();
    // With one dialog listed, each of the two messages is offered once. The key is taken, so
    // neither WM_KEYDOWN nor WM_CHAR is logged; the message for the main window is refused and
    // dispatched as usual.
    EXPECT_EQ(offered, 2);
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].Window, Main);
}

TEST_F(MessagePumpTest, AcceleratorsAndToolTipsSeeTheMessages)
{
    static std::vector<uint32_t> relayed;
    static std::vector<HWND> translated;
    relayed.clear();
    translated.clear();
    ShellRows.Tool_Tip_Relay = [](const MSG& msg) { relayed.push_back(msg.message); };
    ShellRows.Translate_Accelerator = [](HWND window, HACCEL, MSG* msg) {
        translated.push_back(window);
        return msg->message == WM_USER + 1;
    };
    HWND target = Make_Window(Logging_Proc);
    // The table handle is only a marker: the replaced row ignores it, so no real table has to
    // exist.
    Add_Accelerator(target, reinterpret_cast<HACCEL>(intptr_t(1)));
    PostMessageA(Main, WM_USER, 0, 0);
    PostMessageA(Main, WM_USER + 1, 0, 0);
    Message_Pump();
    // The tips see both messages, even the one the accelerator then takes. The accelerator is
    // called with the window it was added for, not the one the message was sent to.
    EXPECT_EQ(relayed, (std::vector<uint32_t>{WM_USER, WM_USER + 1}));
    EXPECT_EQ(translated, (std::vector<HWND>{target, target}));
    ASSERT_EQ(Log.size(), 1u);
    EXPECT_EQ(Log[0].Message, WM_USER);
}

// The window layer's tables: Ctrl+S becomes command 1234 for the table's
// window, with 1 in the high word; S alone and Ctrl+Shift+S stay keys.
TEST_F(MessagePumpTest, AcceleratorTableTurnsItsKeyIntoACommand)
{
    static std::vector<WPARAM> commands;
    commands.clear();
    HWND target = Make_Window([](HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) -> LRESULT {
        if (message == WM_COMMAND) {
            commands.push_back(wparam);
        }
        return Logging_Proc(window, message, wparam, lparam);
    });
    SetFocus(Main);
    // The Alt entry is there to be passed over, since Alt is never pressed: the key alone must not
    // select an entry.
    const ACCEL entries[] = {{FVIRTKEY | FCONTROL, 'S', 1234}, {FVIRTKEY | FALT, 'S', 99}};
    HACCEL table = CreateAcceleratorTableA(entries, 2);
    ASSERT_NE(table, nullptr);
    ShellRows.Translate_Accelerator = TranslateAcceleratorA;
    Add_Accelerator(target, table);

    Inject_Input(Key_Record(usage::S, true));
    Inject_Input(Key_Record(usage::S, false));
    // Ctrl stays down from here to the end, so the next S is Ctrl+S and the last one, after Shift,
    // is Ctrl+Shift+S.
    Inject_Input(Key_Record(usage::LEFT_CTRL, true));
    Inject_Input(Key_Record(usage::S, true));
    Inject_Input(Key_Record(usage::S, false));
    Inject_Input(Key_Record(usage::LEFT_SHIFT, true));
    Inject_Input(Key_Record(usage::S, true));
    Message_Pump();
    // One command only, with the value 1 * 65536 + 1234 = 66770.
    EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(1234, 1)}));
    size_t keys = 0;
    for (const Received& received : Log) {
        keys += received.Window == Main && received.Message == WM_KEYDOWN ? 1 : 0;
    }
    // S, Ctrl, Shift and Ctrl+Shift+S reach the focus; Ctrl+S does not.
    EXPECT_EQ(keys, 4u);

    EXPECT_TRUE(DestroyAcceleratorTable(table));
    // Destroying a table a second time fails, translation with its old handle finds nothing, and a
    // table with no entries is not made at all.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    MSG msg{Main, WM_KEYDOWN, 'S', 0};
    EXPECT_FALSE(TranslateAcceleratorA(target, table, &msg));
    EXPECT_EQ(CreateAcceleratorTableA(entries, 0), nullptr);
}

TEST_F(MessagePumpTest, RemovalKeepsTheOrderOfTheOthers)
{
    // Small numbers serve as handles, since this test only needs values that can be told apart.
    const auto handle = [](intptr_t n) { return reinterpret_cast<HWND>(n); };
    for (intptr_t n = 1; n <= 4; ++n) {
        Add_Modeless_Dialog(handle(n));
    }
    // The list is now 1, 2, 3, 4, 2. Removing 2 takes out only the first of the pair, and removing
    // the unlisted 9 changes nothing, which leaves 1, 3, 4, 2.
    Add_Modeless_Dialog(handle(2));
    Remove_Modeless_Dialog(handle(2));
    Remove_Modeless_Dialog(handle(9));
    std::vector<HWND> listed;
    for (int32_t i = 0; i < ModelessDialogs.Count(); ++i) {
        listed.push_back(ModelessDialogs[i]);
    }
    EXPECT_EQ(listed, (std::vector<HWND>{handle(1), handle(3), handle(4), handle(2)}));

    const auto table = [](intptr_t n) { return reinterpret_cast<HACCEL>(n); };
    Add_Accelerator(handle(1), table(10));
    Add_Accelerator(handle(2), table(20));
    Add_Accelerator(handle(3), table(30));
    Remove_Accelerator(table(20));
    ASSERT_EQ(Accelerators.Count(), 2);
    // The tracker holds the table first and the window second, the reverse of the arguments to
    // Add_Accelerator.
    EXPECT_EQ(Accelerators[0], (AcceleratorTracker{table(10), handle(1)}));
    EXPECT_EQ(Accelerators[1], (AcceleratorTracker{table(30), handle(3)}));
}

// Titles are compared as read into 99 bytes: at most 98 characters, with
// letter case.
TEST_F(MessagePumpTest, FindComparesAtMost98Characters)
{
    const std::string long_title(120, 'T');
    HWND dialog = Make_Window(Logging_Proc);
    SetWindowTextA(dialog, long_title.c_str());
    HWND other = Make_Window(Logging_Proc);
    SetWindowTextA(other, "Chat");
    Add_Modeless_Dialog(dialog);
    Add_Modeless_Dialog(other);
    // Only the window's title is cut, not the text searched for: 120 letters do not equal the 98
    // that were read, 98 do, and 97 do not.
    EXPECT_EQ(Find_Modeless_Dialog(long_title.c_str()), nullptr);
    EXPECT_EQ(Find_Modeless_Dialog(long_title.substr(0, 98).c_str()), dialog);
    EXPECT_EQ(Find_Modeless_Dialog(long_title.substr(0, 97).c_str()), nullptr);
    EXPECT_EQ(Find_Modeless_Dialog("Chat"), other);
    EXPECT_EQ(Find_Modeless_Dialog("chat"), nullptr);
}

}  // namespace
