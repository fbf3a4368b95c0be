#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "app/input_session.h"
#include "app/shell_test_support.h"
#include "foundation/byte_order.h"
#include "game/input_recorder.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/thread/named_thread.h"
#include "platform/win32/user/controls.h"

namespace {

using Bytes = std::vector<uint8_t>;

// What a message loop took, on which pass.
struct Seen {
    uint32_t Pass;
    HWND Window;
    uint32_t Message;
    WPARAM WParam;
    LPARAM LParam;

    bool operator==(const Seen&) const = default;
};
std::vector<Seen> Log;

LRESULT Plain_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    return DefWindowProcA(window, message, wparam, lparam);
}

int32_t Paints = 0;
// Never validates: a WM_PAINT of this window comes back until someone does.
LRESULT Unpainted_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_PAINT) {
        ++Paints;
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

Bytes Header(uint32_t frame, uint32_t pass, uint32_t kind)
{
    Bytes bytes;
    for (uint32_t v : {frame, pass, kind}) {
        Append_LE32(bytes, v);
    }
    return bytes;
}

Bytes Cursor_Record(uint32_t pass, int32_t x, int32_t y)
{
    Bytes bytes = Header(0, pass, INPUT_RECORD_CURSOR);
    Append_LE32(bytes, uint32_t(x));
    Append_LE32(bytes, uint32_t(y));
    return bytes;
}

Bytes Message_Record(uint32_t pass, uint32_t index, uint32_t message, uint32_t wparam = 0, uint32_t lparam = 0)
{
    Bytes bytes = Header(0, pass, INPUT_RECORD_MESSAGE);
    for (uint32_t v : {index, message, wparam, lparam, 0u, 0u, 0u}) {
        Append_LE32(bytes, v);
    }
    return bytes;
}

// The bytes less the last n.
Bytes Cut(Bytes bytes, size_t n)
{
    bytes.resize(bytes.size() - n);
    return bytes;
}

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A recorded message as the file holds it.
struct Stored {
    uint32_t Pass;
    uint32_t Kind;
    uint32_t Index;  // or x
    uint32_t Message;  // or y
    uint32_t WParam;
    uint32_t LParam;
};

class InputRecorderTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Log.clear();
        Paints = 0;
        Path = (std::filesystem::temp_directory_path() /
                ("input_recorder_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".ipb"))
                   .string();
        Main = Make_Window(Plain_Proc);
    }
    void TearDown() override
    {
        InputRecorder_Shutdown();
        MainWindow = nullptr;
        Mouse = nullptr;
        std::filesystem::remove(Path);
        HeadlessWindowTest::TearDown();
    }

    // One pass of a message loop: counted, then everything waiting is taken
    // (and logged).
    static void Pass()
    {
        InputRecorder_Count_Pass();
        MSG msg;
        while (InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_PAINT) {
                Log.push_back({InputRecorder_Pass_Count(), msg.hwnd, msg.message, msg.wParam, msg.lParam});
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    void Write_File(const Bytes& bytes) const
    {
        std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    std::streamsize(bytes.size()));
    }
    Bytes Read_File() const
    {
        std::ifstream in(Path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<Stored> Records() const
    {
        const Bytes bytes = Read_File();
        std::vector<Stored> records;
        for (size_t at = 0; at + 12 <= bytes.size();) {
            Stored s{Read_LE32(&bytes[at + 4]), Read_LE32(&bytes[at + 8]), 0, 0, 0, 0};
            const size_t size = s.Kind == INPUT_RECORD_CURSOR ? 20 : 40;
            EXPECT_LE(at + size, bytes.size());
            s.Index = Read_LE32(&bytes[at + 12]);
            s.Message = Read_LE32(&bytes[at + 16]);
            if (s.Kind == INPUT_RECORD_MESSAGE) {
                s.WParam = Read_LE32(&bytes[at + 20]);
                s.LParam = Read_LE32(&bytes[at + 24]);
            }
            records.push_back(s);
            at += size;
        }
        return records;
    }

    void Start_Playback_Of(const Bytes& bytes)
    {
        Write_File(bytes);
        ASSERT_TRUE(InputRecorder_Init(8, 0));
        InputRecorder_Add_Window(Main);
        ASSERT_TRUE(InputRecorder_Start_Playback(Path.c_str()));
    }

    std::string Path;
    HWND Main = nullptr;
};

// A session recorded with keys, a click and a posted message replays the
// same messages to the same windows on the same passes, whatever real input
// arrives meanwhile; and the held keys follow the recording.
TEST_F(InputRecorderTest, RecordedSessionReplaysOnTheSamePasses)
{
    const HWND second = Make_Window(Plain_Proc);
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    InputRecorder_Add_Window(second);
    ASSERT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_RECORDING);

    const auto script = [&](bool live) {
        for (int pass = 0; pass < 6; ++pass) {
            if (live && pass == 1) {
                Inject_Input(Key_Record(usage::A, true, false, 'a'));
                Inject_Input(Text_Record(u"a"));
            }
            if (live && pass == 3) {
                Inject_Input(Key_Record(usage::A, false, false, 'a'));
                PostMessageA(second, WM_USER + 1, 7, 9);
            }
            if (live && pass == 4) {
                Inject_Input(Button_Record(InputButton::Left, true, 10, 20));
            }
            if (!live && pass == 2) {
                Inject_Input(Key_Record(usage::Q, true));  // dropped
            }
            Pass();
        }
    };
    script(true);
    InputRecorder_Shutdown();
    const std::vector<Seen> recorded = Log;
    ASSERT_GE(recorded.size(), 4u);

    Log.clear();
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    InputRecorder_Add_Window(second);
    ASSERT_TRUE(InputRecorder_Start_Playback(Path.c_str()));
    InputRecorder_Record_Key('A', false);
    EXPECT_EQ(uint16_t(InputRecorder_Get_Key_State('A')), 0x8000);
    EXPECT_EQ(uint16_t(InputRecorder_Get_Async_Key_State('A')), 0x8000);
    script(false);
    EXPECT_EQ(Log, recorded);
    for (int i = 0; i < 2; ++i) {
        Pass();
    }
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
    EXPECT_EQ(InputRecorder_Get_Key_State('A'), GetKeyState('A'));
}

// Messages of windows not in the table never reach the game while
// recording; a WM_PAINT of such a window is painted and validated rather
// than coming back for ever.
TEST_F(InputRecorderTest, UnregisteredWindowsAreSwallowed)
{
    const HWND other = Make_Window(Unpainted_Proc);
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    ASSERT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    PostMessageA(other, WM_USER, 0, 0);
    PostMessageA(Main, WM_USER + 2, 0, 0);
    InvalidateRect(other, nullptr, false);

    MSG msg;
    ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, Main);
    ASSERT_TRUE(InputRecorder_Get_Message(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_FALSE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(Paints, 1);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));

    InputRecorder_Shutdown();
    const std::vector<Stored> records = Records();
    ASSERT_EQ(records.size(), 2u);  // peeked, then got
    for (const Stored& r : records) {
        EXPECT_EQ(r.Index, 0u);
        EXPECT_EQ(r.Message, WM_USER + 2u);
    }
}

// The cursor is recorded only when it moves, in surface coordinates, and
// play-back puts the software cursor where it was.
TEST_F(InputRecorderTest, CursorIsRecordedOnChangeAndReplayed)
{
    Headless_Mouse_System().Set_Client_Rect(TRect<int>(100, 50, 640, 480));
    KXMouseClass mouse(nullptr, nullptr);
    Mouse = &mouse;
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    ASSERT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    SetCursorPos(105, 57);
    for (int i = 0; i < 3; ++i) {
        Pass();
    }
    SetCursorPos(130, 90);
    Pass();
    Pass();
    InputRecorder_Shutdown();

    std::vector<Stored> cursors;
    for (const Stored& r : Records()) {
        if (r.Kind == INPUT_RECORD_CURSOR) {
            cursors.push_back(r);
        }
    }
    ASSERT_EQ(cursors.size(), 2u);
    EXPECT_EQ(cursors[0].Pass, 1u);
    EXPECT_EQ(int32_t(cursors[0].Index), 5);
    EXPECT_EQ(int32_t(cursors[0].Message), 7);
    EXPECT_EQ(cursors[1].Pass, 4u);
    EXPECT_EQ(int32_t(cursors[1].Index), 30);
    EXPECT_EQ(int32_t(cursors[1].Message), 40);

    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    ASSERT_TRUE(InputRecorder_Start_Playback(Path.c_str()));
    SetCursorPos(600, 400);  // real movement is not looked at
    Headless_Mouse_System().Set_Cursor_Position(600, 400);
    Pass();
    Mouse_Update();  // the cursor asks the recorder and keeps its position
    EXPECT_EQ(mouse.Get_Mouse_X(), 5);
    EXPECT_EQ(mouse.Get_Mouse_Y(), 7);
    for (int i = 0; i < 3; ++i) {
        Pass();
    }
    EXPECT_EQ(mouse.Get_Mouse_X(), 30);
    EXPECT_EQ(mouse.Get_Mouse_Y(), 40);
}

// A file made byte by byte: a cursor record on pass 1, a message record on
// pass 2 for window index 0, then a record for an index with no window.
TEST_F(InputRecorderTest, HandBuiltSessionFileIsPlayedBack)
{
    const Bytes file = {
        0x02, 0, 0, 0, 0x01, 0, 0, 0, 0x01, 0, 0, 0, 0x03, 0, 0, 0, 0x04, 0, 0, 0,  // cursor (3, 4)
        0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0, 0, 0,                                // message header
        0x00, 0, 0, 0, 0x05, 0x04, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0,              // index 0, WM_USER+5
        0x33, 0, 0, 0, 0x06, 0, 0, 0, 0x07, 0, 0, 0,                                // time, pt
        0x02, 0, 0, 0, 0x02, 0, 0, 0, 0x00, 0, 0, 0,                                // no such window
        0x07, 0, 0, 0, 0x05, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    };
    ASSERT_EQ(file.size(), 20u + 40u + 40u);
    Headless_Mouse_System().Set_Client_Rect(TRect<int>(0, 0, 640, 480));
    KXMouseClass mouse(nullptr, nullptr);
    Mouse = &mouse;
    Start_Playback_Of(file);

    MSG msg;
    InputRecorder_Count_Pass();
    EXPECT_FALSE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(mouse.Get_Mouse_X(), 3);
    EXPECT_EQ(mouse.Get_Mouse_Y(), 4);
    InputRecorder_Count_Pass();
    ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.hwnd, Main);
    EXPECT_EQ(msg.message, WM_USER + 5u);
    EXPECT_EQ(msg.wParam, 0x11u);
    EXPECT_EQ(msg.lParam, 0x22);
    EXPECT_EQ(msg.time, 0x33u);
    EXPECT_EQ(msg.pt, (POINT{6, 7}));
    EXPECT_FALSE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
}

// A file that ends inside a record, or holds a kind no recording makes,
// ends play-back in the call that reaches it, after what came whole.
TEST_F(InputRecorderTest, DamagedFileEndsPlayback)
{
    const Bytes whole = Message_Record(1, 0, WM_USER);
    struct Case {
        const char* Name;
        Bytes Tail;
    };
    const Case cases[] = {
        {"one byte", Bytes(1, 0x01)},
        {"eleven bytes", Bytes(11, 0x01)},
        {"cursor header alone", Header(0, 1, INPUT_RECORD_CURSOR)},
        {"cursor cut short", Cut(Cursor_Record(1, 3, 4), 2)},
        {"message cut short", Cut(Message_Record(1, 0, WM_USER + 1), 3)},
        {"unknown kind", Header(0, 1, 7) + Message_Record(1, 0, WM_USER + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Start_Playback_Of(whole + c.Tail);
        const auto start = std::chrono::steady_clock::now();
        InputRecorder_Count_Pass();
        MSG msg;
        ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_USER);
        EXPECT_FALSE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
        PostMessageA(Main, WM_USER + 9, 0, 0);
        ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, WM_USER + 9u);  // live input again
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        InputRecorder_Shutdown();
    }
}

// Escape ends play-back and the game goes on with live input; so does a
// get that finds no record due on its pass.
TEST_F(InputRecorderTest, EscapeOrAMissingGetEndsPlayback)
{
    const Bytes file = Message_Record(1, 0, WM_USER) + Message_Record(50, 0, WM_USER + 1);
    MSG msg;
    Start_Playback_Of(file);
    InputRecorder_Count_Pass();
    ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_PLAYING);
    PostMessageA(Main, WM_USER + 8, 0, 0);  // real input is dropped
    Inject_Input(Key_Record(usage::ESCAPE, true));
    Inject_Input(Key_Record(usage::ESCAPE, false));
    ASSERT_TRUE(InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
    EXPECT_EQ(msg.message, WM_KEYUP);  // what follows Escape is live
    InputRecorder_Shutdown();

    Start_Playback_Of(file);
    InputRecorder_Count_Pass();
    ASSERT_TRUE(InputRecorder_Get_Message(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, WM_USER);
    // The get waits for live input once play-back has ended.
    std::thread poster([this] {
        while (InputRecorder_Mode() != INPUT_RECORDER_IDLE) {
            std::this_thread::yield();
        }
        PostMessageA(Main, WM_USER + 9, 0, 0);
    });
    const bool got = InputRecorder_Get_Message(&msg, nullptr, 0, 0);
    poster.join();
    ASSERT_TRUE(got);
    EXPECT_EQ(msg.message, WM_USER + 9u);
}

// Keystrokes into a password edit are recorded as the placeholder; the edit
// itself gets the real text, and a plain edit is recorded as typed.
TEST_F(InputRecorderTest, PasswordKeystrokesAreRecordedAsPlaceholders)
{
    Register_Standard_Controls();
    const HWND password = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_PASSWORD, 0, 0, 100, 20, Main,
                                          nullptr, nullptr, nullptr);
    const HWND plain =
        CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 30, 100, 20, Main, nullptr, nullptr, nullptr);
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    InputRecorder_Add_Window(password);
    InputRecorder_Add_Window(plain);
    ASSERT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    for (HWND edit : {password, plain}) {
        SetFocus(edit);
        Inject_Input(Key_Record(usage::A, true, false, 'a'));
        Inject_Input(Text_Record(u"a"));
        Inject_Input(Key_Record(usage::A, false, false, 'a'));
        Inject_Input(Key_Record(usage::ENTER, true));
        Pass();
    }
    InputRecorder_Shutdown();
    char text[8] = {};
    SendMessageA(password, WM_GETTEXT, sizeof(text), LPARAM(text));
    EXPECT_STREQ(text, "a");

    struct Expect {
        uint32_t Index;
        uint32_t Message;
        uint32_t WParam;
    };
    std::vector<Expect> seen;
    for (const Stored& r : Records()) {
        if (r.Kind == INPUT_RECORD_MESSAGE && (r.Message == WM_KEYDOWN || r.Message == WM_KEYUP || r.Message == WM_CHAR)) {
            seen.push_back({r.Index, r.Message, r.WParam});
        }
    }
    const Expect expected[] = {
        {1, WM_KEYDOWN, INPUT_RECORDER_PASSWORD_KEY}, {1, WM_CHAR, '*'}, {1, WM_KEYUP, INPUT_RECORDER_PASSWORD_KEY},
        {1, WM_KEYDOWN, VK_RETURN},                   {1, WM_CHAR, 0x0D},
        {2, WM_KEYDOWN, 'A'},                         {2, WM_CHAR, 'a'},
        {2, WM_KEYUP, 'A'},                           {2, WM_KEYDOWN, VK_RETURN},
        {2, WM_CHAR, 0x0D},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].Index, expected[i].Index);
        EXPECT_EQ(seen[i].Message, expected[i].Message);
        EXPECT_EQ(seen[i].WParam, expected[i].WParam);
    }
}

// Set-up: a capacity of 0 fails at once (no thread to wait for), a small
// ring is raised, a refused priority leaves the recorder working, and the
// window table keeps each window once in its first free slot.
TEST_F(InputRecorderTest, SetUpAndWindowTable)
{
    MainWindow = Main;
    EXPECT_FALSE(InputRecorder_Init(0, 0x19000));
    EXPECT_EQ(InputRecorder_Window(0), nullptr);
    EXPECT_FALSE(InputRecorder_Start_Recording(Path.c_str()));
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);

    static std::vector<std::string> lines;
    lines.clear();
    Set_Thread_Log_Handler([](const char* line) { lines.emplace_back(line); });
    Set_Thread_Priority_Request([](ThreadPriority) { return EPERM; });
    ASSERT_TRUE(InputRecorder_Init(3, 4096));
    EXPECT_EQ(InputRecorder_Ring_Size(), INPUT_RECORDER_MIN_RING);
    EXPECT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    EXPECT_FALSE(InputRecorder_Start_Playback(Path.c_str()));  // a file is open
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_RECORDING);
    InputRecorder_Shutdown();
    Set_Thread_Priority_Request(nullptr);
    Set_Thread_Log_Handler(nullptr);
    EXPECT_EQ(lines.size(), 1u);

    ASSERT_TRUE(InputRecorder_Init(3, 0x19000));
    EXPECT_EQ(InputRecorder_Ring_Size(), 0x19000);
    const HWND a = Make_Window(Plain_Proc);
    const HWND b = Make_Window(Plain_Proc);
    const HWND c = Make_Window(Plain_Proc);
    EXPECT_EQ(InputRecorder_Window(0), Main);  // the main window is registered at set-up
    InputRecorder_Add_Window(a);
    InputRecorder_Add_Window(a);
    InputRecorder_Add_Window(nullptr);
    InputRecorder_Add_Window(b);
    InputRecorder_Add_Window(c);  // no room
    EXPECT_EQ(InputRecorder_Window(1), a);
    EXPECT_EQ(InputRecorder_Window(2), b);
    InputRecorder_Remove_Window(a);
    InputRecorder_Add_Window(c);
    EXPECT_EQ(InputRecorder_Window(1), c);
    EXPECT_EQ(InputRecorder_Window(3), nullptr);
    EXPECT_EQ(InputRecorder_Window(-1), nullptr);
}

// A program that ends through exit without shutting the recorder down
// still has its whole recording in the file.
TEST_F(InputRecorderTest, ExitKeepsTheRecording)
{
    EXPECT_EXIT(
        {
            InputRecorder_Init(8, 0);
            InputRecorder_Add_Window(Main);
            InputRecorder_Start_Recording(Path.c_str());
            PostMessageA(Main, WM_USER, 0, 0);
            Pass();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(Read_File().size(), size_t(INPUT_RECORD_MESSAGE_SIZE));
}

// More than the ring holds goes through the worker thread both ways: a long
// recording keeps every record, and its play-back delivers them all.
TEST_F(InputRecorderTest, LongSessionsGoThroughTheThread)
{
    constexpr int32_t COUNT = 1000;  // 40,000 bytes
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    ASSERT_TRUE(InputRecorder_Start_Recording(Path.c_str()));
    for (int32_t i = 0; i < COUNT; ++i) {
        PostMessageA(Main, WM_USER, WPARAM(i), 0);
        if (i % 100 == 0) {
            Pass();
        }
    }
    Pass();
    InputRecorder_Flush();
    EXPECT_EQ(Read_File().size(), size_t(COUNT) * INPUT_RECORD_MESSAGE_SIZE);
    InputRecorder_Shutdown();
    const std::vector<Seen> recorded = Log;
    ASSERT_EQ(recorded.size(), size_t(COUNT));

    Log.clear();
    ASSERT_TRUE(InputRecorder_Init(8, 0));
    InputRecorder_Add_Window(Main);
    ASSERT_TRUE(InputRecorder_Start_Playback(Path.c_str()));
    for (int32_t i = 0; i < 12; ++i) {
        Pass();
    }
    EXPECT_EQ(Log, recorded);
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
}

// Start-up's session: "-record" records into session.ipb in the program's
// folder until the end.
class InputSessionTest : public FolderTest {
protected:
    void TearDown() override
    {
        End_Input_Session();
        InputSessionMode = 0;
        FolderTest::TearDown();
    }
};

TEST_F(InputSessionTest, CommandLineModeStartsTheSession)
{
    EXPECT_FALSE(Start_Input_Session());
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
    InputSessionMode = 1;
    ASSERT_TRUE(Start_Input_Session());
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_RECORDING);
    EXPECT_TRUE(std::filesystem::exists("session.ipb"));
    End_Input_Session();
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_IDLE);
    InputSessionMode = 2;
    ASSERT_TRUE(Start_Input_Session());
    EXPECT_EQ(InputRecorder_Mode(), INPUT_RECORDER_PLAYING);
}

}  // namespace
