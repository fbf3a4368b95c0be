#include "app/crash.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/shell_test_support.h"
#include "foundation/com_error.h"
#include "game/input_recorder.h"
#include "graphics/surface/ddraw_setup.h"
#include "platform/win32/message_box.h"
#include "platform/win32/user/controls.h"

// The faults these tests cause are the crash handler's to catch: under the
// address sanitizer its own fault handlers would take them first.
extern "C" const char* __asan_default_options()
{
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:handle_abort=0";
}

namespace {

volatile int Sink = 0;
int* volatile NullPointer = nullptr;
volatile int Zero = 0;
// Both volatile: 1 / x compiles to a compare.
volatile int Dividend = 1;
volatile int Depth_Limit = 1 << 30;

// The undefined-behaviour sanitizer would stop these before their fault.
#define REAL_FAULT __attribute__((no_sanitize("undefined")))

REAL_FAULT void Read_Null()
{
    Sink = *NullPointer;
}

REAL_FAULT void Write_Null()
{
    *NullPointer = 1;
}

REAL_FAULT void Divide_By_Zero()
{
    Sink = Dividend / Zero;
}

void Raise_Illegal()
{
    raise(SIGILL);
}

void Abort()
{
    std::abort();
}

REAL_FAULT void Call_Null()
{
    void (*volatile target)() = nullptr;
    target();
}

int Deeper(int depth)
{
    volatile char frame[4096];
    frame[0] = char(depth);
    return depth < Depth_Limit ? Deeper(depth + 1) + frame[0] : 0;
}

void Overflow_Stack()
{
    Sink = Deeper(0);
}

// Thrown through a noexcept frame: std::terminate, whatever catches above.
void Throw_Com_Error() noexcept
{
    Com_Issue_Error(int32_t(0x80004005));
}

std::string RecordingPath;

// Records one message, then faults; the recorder is never shut down.
void Record_Then_Fault()
{
    InputRecorder_Init(8, 0);
    InputRecorder_Start_Recording(RecordingPath.c_str());
    PostMessageA(MainWindow, WM_USER, 0, 0);
    InputRecorder_Count_Pass();
    MSG msg;
    InputRecorder_Peek_Message(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE);
    Write_Null();
}

// The handler called as the filter of a record: OK answers 1 and resets
// the counter and the pending flag; another thread gets no dialog (0).
void Handle_Record()
{
    EXCEPTION_RECORD record;
    record.ExceptionCode = EXCEPTION_BREAKPOINT;
    CONTEXT context;
    EXCEPTION_POINTERS pointers{&record, &context};
    const int32_t first = Exception_Handler(0, &pointers);
    const bool reset = ExceptionRecursion == -1 && !ExceptionDialogPending;
    int32_t other = -1;
    std::thread([&] { other = Exception_Handler(0, &pointers); }).join();
    _exit(first == EXCEPTION_EXECUTE_HANDLER && reset && other == EXCEPTION_CONTINUE_SEARCH ? 7 : 8);
}

void Fault_On_Other_Thread()
{
    std::thread worker(Write_Null);
    worker.join();
}

// What the child's main window does once the crash dialog runs (a posted
// message reaches it through the dialog's loop).
enum class Answer { CLICK_OK, CLOSE_BOX, FAULT_AGAIN };
Answer ChildAnswer = Answer::CLICK_OK;

LRESULT Child_Main_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_APP) {
        return DefWindowProcA(window, message, wparam, lparam);
    }
    HWND dialog = GetActiveWindow();
    char line[128] = {};
    GetDlgItemTextA(dialog, CRASH_LINE_2, line, sizeof(line));
    std::fprintf(stderr, "dialog: %s\n", line);
    std::fflush(stderr);
    SendMessageA(dialog, WM_COMMAND, CRASH_EMERGENCY_SAVE, 0);
    switch (ChildAnswer) {
    case Answer::CLICK_OK:
        SendDlgItemMessageA(dialog, CRASH_OK, BM_CLICK, 0, 0);
        break;
    case Answer::CLOSE_BOX:
        SendMessageA(dialog, WM_CLOSE, 0, 0);
        break;
    case Answer::FAULT_AGAIN:
        Read_Null();
        break;
    }
    return 0;
}

int32_t Record_Box(HWND, const char* text, const char* caption, uint32_t style)
{
    std::fprintf(stderr, "box %s %u: %s\n", caption, unsigned(style), text);
    std::fflush(stderr);
    return IDOK;
}

struct Outcome {
    int Status = 0;
    std::string Report;
    std::string Errors;
    // Of the report file; 0 when there is none.
    unsigned Mode = 0;
};

class CrashTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        State = std::filesystem::temp_directory_path() / ("crash_test_" + std::to_string(getpid()));
        std::filesystem::remove_all(State);
        std::filesystem::create_directories(State / "xengine");
    }
    void TearDown() override
    {
        std::filesystem::remove_all(State);
        HeadlessWindowTest::TearDown();
    }

    // Runs the body in a child inside the crash guard, the state folder
    // under the test's folder, stdin from /dev/null and stderr to a file.
    Outcome Crash(void (*body)(), Answer answer = Answer::CLICK_OK, unsigned time_limit = 20)
    {
        const std::filesystem::path errors = State / "stderr.txt";
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            freopen("/dev/null", "r", stdin);
            freopen(errors.c_str(), "w", stderr);
            setenv("XDG_STATE_HOME", State.c_str(), 1);
            ChildAnswer = answer;
            Set_Message_Box_Handler(Record_Box);
            MainWindow = Make_Window(Child_Main_Proc, 0, 0, 640, 480);
            PostMessageA(MainWindow, WM_APP, 0, 0);
            // A hung dialog or console wait ends the child.
            alarm(time_limit);
            Install_Crash_Handler();
            Crash_Guard(body);
            _exit(0);
        }
        Outcome outcome;
        EXPECT_EQ(waitpid(child, &outcome.Status, 0), child);
        const std::filesystem::path report = State / "xengine" / "except.txt";
        struct stat facts {};
        if (stat(report.c_str(), &facts) == 0) {
            outcome.Mode = facts.st_mode & 0777;
        }
        outcome.Report = Read(report);
        outcome.Errors = Read(errors);
        return outcome;
    }

    static std::string Read(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    std::filesystem::path State;
};

bool Exited_With(int status, int code)
{
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// Each fault writes its report and shows the dialog, whose OK ends the
// program with code 1; the emergency save only says why it cannot.
TEST_F(CrashTest, FaultsWriteReportAndShowDialog)
{
    const struct {
        const char* Name;
        void (*Body)();
        const char* Description;
        const char* Access;
        bool Located;
    } cases[] = {
        {"null read", Read_Null, "EXCEPTION_ACCESS_VIOLATION", "Access address:0000000000000000 was read from.\r\n",
         true},
        {"null write", Write_Null, "EXCEPTION_ACCESS_VIOLATION",
         "Access address:0000000000000000 was written to.\r\n", true},
        {"divide", Divide_By_Zero, "EXCEPTION_INT_DIVIDE_BY_ZERO", nullptr, true},
        {"SIGILL", Raise_Illegal, "EXCEPTION_ILLEGAL_INSTRUCTION", nullptr, true},
        {"abort", Abort, "EXCEPTION_NONCONTINUABLE_EXCEPTION", nullptr, true},
        {"COM error", Throw_Com_Error, "Error code: ?????\r\r\nDescription: Unknown exception.\r\n", nullptr, true},
        // No code at the instruction pointer: no location line.
        {"call null", Call_Null, "EXCEPTION_ACCESS_VIOLATION", "Access address:0000000000000000 was read from.",
         false},
        {"stack overflow", Overflow_Stack, "EXCEPTION_STACK_OVERFLOW", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // An older report of a wider mode is replaced and made private.
        const std::filesystem::path old = State / "xengine" / "except.txt";
        std::ofstream(old) << "old";
        chmod(old.c_str(), 0644);

        const Outcome outcome = Crash(c.Body);
        EXPECT_TRUE(Exited_With(outcome.Status, 1)) << outcome.Status << outcome.Errors;
        EXPECT_EQ(outcome.Mode, 0600u);
        const std::string& r = outcome.Report;
        EXPECT_EQ(r.rfind("Error code: ", 0), 0u) << r.substr(0, 200);
        EXPECT_NE(r.find(c.Description), std::string::npos);
        if (c.Access != nullptr) {
            EXPECT_NE(r.find(c.Access), std::string::npos);
        } else {
            EXPECT_EQ(r.find("Access address:"), std::string::npos);
        }
        EXPECT_EQ(r.find("Exception occurred at ") != std::string::npos, c.Located);
        // The blocks in order.
        size_t at = 0;
        for (const char* block : {"\r\nVersion ", "\r\nInternal Version ", "\r\nRelease Build: ", "\r\nCPU ",
                                  "\r\n\r\nDetails:\r\nRip:", "\tRsp:", "\r\nRax:", "\r\nRdx:", "\r\nR8:",
                                  "\r\nR11:", "\r\nR14:", "\r\nEFlags:", "\r\nCS:", "  GS:",
                                  "\r\n\r\nBytes at CS:RIP (",
                                  "\r\n\r\nStack dump (* indicates possible code address) :\r\n"}) {
            const size_t found = r.find(block, at);
            ASSERT_NE(found, std::string::npos) << block;
            at = found;
        }
        EXPECT_EQ(r.substr(r.size() - 4), "\r\n\r\n");
        // Release builds keep data words out of the report. The overflowed
        // stack pointer lies in the guard gap.
        const bool overflow = c.Body == Overflow_Stack;
        const size_t first = r.find(" :\r\n", at) + 4;
        const std::string first_word = r.substr(first, r.find("\r\n", first) - first);
        EXPECT_EQ(first_word.ends_with(": ????????????????"), overflow) << first_word;
        EXPECT_EQ(r.find(": DATA_PTR\r\n") != std::string::npos, !overflow);
        EXPECT_EQ(c.Located, r.find("Bytes at CS:RIP (0000000000000000)  : ?? ?? ") == std::string::npos);

        const std::string& e = outcome.Errors;
        EXPECT_NE(e.find("Crash report written to " + old.string() + "\n"), std::string::npos) << e;
        EXPECT_NE(e.find("dialog: and is unable to continue normally.\n"), std::string::npos) << e;
        EXPECT_NE(e.find("box Bummer 48: Sorry, you can only attempt an emergency save"), std::string::npos);
    }
}

// The close box ends the dialog as OK does.
TEST_F(CrashTest, CloseBoxIsOK)
{
    const Outcome outcome = Crash(Read_Null, Answer::CLOSE_BOX);
    EXPECT_TRUE(Exited_With(outcome.Status, 1)) << outcome.Errors;
    EXPECT_NE(outcome.Errors.find("dialog: "), std::string::npos);
}

TEST_F(CrashTest, HandlerAnswersByDialog)
{
    const Outcome outcome = Crash(Handle_Record);
    EXPECT_TRUE(Exited_With(outcome.Status, 7)) << outcome.Status << outcome.Errors;
    EXPECT_NE(outcome.Report.find("Error code: EXCEPTION_BREAKPOINT\r\r\n"), std::string::npos);
    EXPECT_NE(outcome.Errors.find("dialog: "), std::string::npos);
}

// The recording made up to the fault is complete on disk.
TEST_F(CrashTest, FaultKeepsRecording)
{
    RecordingPath = (State / "session.ipb").string();
    const Outcome outcome = Crash(Record_Then_Fault);
    EXPECT_TRUE(Exited_With(outcome.Status, 1)) << outcome.Errors;
    const std::string recording = Read(RecordingPath);
    EXPECT_GE(recording.size(), size_t(INPUT_RECORD_MESSAGE_SIZE));
    EXPECT_EQ(recording.size() % INPUT_RECORD_MESSAGE_SIZE, 0u);
}

// Another thread's fault is reported and goes on to the system: no dialog,
// the process ends by the signal.
TEST_F(CrashTest, OtherThreadGetsNoDialog)
{
    const Outcome outcome = Crash(Fault_On_Other_Thread);
    EXPECT_TRUE(WIFSIGNALED(outcome.Status) && WTERMSIG(outcome.Status) == SIGSEGV) << outcome.Status;
    EXPECT_NE(outcome.Report.find("was written to."), std::string::npos);
    EXPECT_EQ(outcome.Errors.find("dialog: "), std::string::npos);
}

// A fault while the dialog runs writes no report of its own: the console
// message, and without a terminal no wait (the console's pause is 4 s).
TEST_F(CrashTest, FaultInDialogIsRecursive)
{
    const Outcome outcome = Crash(Write_Null, Answer::FAULT_AGAIN, 3);
    EXPECT_TRUE(Exited_With(outcome.Status, 1)) << outcome.Status << outcome.Errors;
    EXPECT_NE(outcome.Report.find("was written to."), std::string::npos);
    EXPECT_EQ(outcome.Report.find("was read from."), std::string::npos);
    EXPECT_NE(outcome.Errors.find("Error - Recursive exception detected. Program halted.\r\n See EXCEPT.TXT file "
                                  "for details\r\r\n"),
              std::string::npos);
}

// Deeper nesting: 2 answers OK at once, 3 ends the process.
TEST_F(CrashTest, DialogByRecursionLevel)
{
    ExceptionRecursion = 2;
    EXPECT_EQ(Exception_Dialog(), CRASH_OK);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        ExceptionRecursion = 3;
        Exception_Dialog();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(Exited_With(status, 1));
    ExceptionRecursion = -1;
}

// The report of a record built by hand: an unreadable stack word reads as
// question marks and the dump goes on to the 1,024th word.
TEST_F(CrashTest, DumpOfHandMadeRecord)
{
    EXCEPTION_RECORD record;
    record.ExceptionCode = 0x12345678;
    CONTEXT context;
    // The last page of the low guard region: unreadable, and so is the code.
    context.Rsp = 0x1000 - 16;
    context.Rip = 0x10;
    EXCEPTION_POINTERS pointers{&record, &context};
    Dump_Exception_Info(&pointers);
    const std::string report(Exception_Report(), Exception_Report_Length());
    EXPECT_EQ(report.rfind("Error code: ?????\r\r\nDescription: Unknown exception.\r\n\r\nVersion ", 0), 0u);
    EXPECT_NE(report.find("\r\n0000000000000FF0: ????????????????\r\n0000000000000FF8: ????????????????\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("\r\n0000000000002FE8: "), std::string::npos);
    EXPECT_EQ(report.find("\r\n0000000000002FF0: "), std::string::npos);
    EXPECT_EQ(std::strlen(Exception_Report()), report.size());
}

}  // namespace
