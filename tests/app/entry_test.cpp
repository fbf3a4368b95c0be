// The program's start-up, run in child processes on a generated program
// folder, and its settings, mode choice and release at exit in process.
#include "app/entry.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/globals.h"
#include "io/crypto/pkey.h"
#include "app/exit_program.h"
#include "app/init_game.h"
#include "audio/audio_engine.h"
#include "display/spotlight.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/fifo_guard.h"
#include "io/file/mix_writer.h"
#include "io/text/game_ini.h"
#include "io/file/ram_file.h"
#include "io/text/string_file_writer.h"
#include "net/transport/ipx_manager.h"
#include "net/session/session.h"
#include "platform/com/class_factory.h"
#include "platform/com/class_objects.h"
#include "platform/com/com_object.h"
#include "platform/ddraw/memory_video.h"
#include "platform/win32/message_box.h"
#include "scenario/options_word.h"
#include "ui/options.h"
#include "app/main_window.h"
#include "foundation/clock.h"

namespace {

namespace fs = std::filesystem;

// What the test's game initialisation does: fail as the program's off state
// does, or quit from inside the game.
enum class InitMode { Off, Quit };
// Assigned only inside a forked child, so the parent and the other children keep Off. Init_Game
// reads it when start-up reaches game initialisation.
InitMode Init = InitMode::Off;

}  // namespace

// Off returns -1, which start-up reports with TXT_INITGAME_FAILED while still ending with code 0;
// most tests use that pair as the sign that start-up got all the way here. Quit leaves through the
// two exit calls, and the return is not expected to be reached.
int32_t Init_Game()
{
    if (Init == InitMode::Quit) {
        Quit_Application();
        Exit_Program(0);
    }
    return -1;
}

// Init_Game above either fails or leaves the program, so no test expects control to come this far.
bool Select_Game(bool)
{
    ADD_FAILURE() << "game selection reached";
    return false;
}

namespace {

// A stand-in cipher component: creatable, nothing more.
class FakeCipher : public IUnknown {
public:
    // Query_Face gets the list of interfaces this object answers to, here IUnknown alone.
    HRESULT QueryInterface(const IID& iid, void** object) override { return Query_Face(this, iid, object, {IID_IUnknown}); }
    // The counts are constant because the object is a member of a global factory: its lifetime is
    // that of the process, and Release must never delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};

// Hands out its one Cipher member instead of allocating, so every creation yields the same object
// and callers share it.
class FakeCipherFactory : public IClassFactory {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return Query_Face(this, iid, object, {IID_IUnknown, IID_IClassFactory});
    }
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    // The outer object is ignored, and the result is whatever the cipher's own QueryInterface says
    // about iid.
    HRESULT CreateInstance(IUnknown*, const IID& iid, void** object) override { return Cipher.QueryInterface(iid, object); }
    HRESULT LockServer(int32_t) override { return S_OK; }
    FakeCipher Cipher;
};
// Global, because the registration keeps using this address until start-up's own release revokes
// the class objects or the process ends.
FakeCipherFactory CipherFactory;

// Called in the child before WinMain. The "cipher missing" row leaves the call out and expects
// start-up to end with code 1. The cookie is dropped, as no test revokes the registration itself.
void Register_Fake_Cipher()
{
    uint32_t cookie = 0;
    CoRegisterClassObject(Make_GUID("1440AD10-6AA8-11D1-B6F9-00A024DDAFD1"), &CipherFactory, 1, 1, &cookie);
}

// Gives each label a text that names it, so TXT_VIDEO_ERROR becomes "text of TXT_VIDEO_ERROR" and
// the output tells which string was looked up. A label that a test wants to see shown must be in
// this list.
std::vector<uint8_t> String_Table()
{
    std::vector<StringFileLabel> labels;
    for (const char* label : {"TXT_SHORT_TITLE", "TXT_INITGAME_FAILED", "TXT_MOUSE_REQUIRED", "TXT_VIDEO_ERROR",
                              "TXT_INVALIDMODE", "TXT_DLL_INVALID"}) {
        std::u16string text;
        // Widening one char at a time is enough because the labels are plain ASCII.
        for (const char* c = label; *c != 0; ++c) {
            text += char16_t(*c);
        }
        labels.push_back({label, {{u"text of " + text, {}}}});
    }
    return Write_CSF_Image(labels);
}

// The program folder: "LANGUAGE.MIX", "kvo.csf" and a "KVO.INI".
struct ProgramFolder {
    explicit ProgramFolder(const std::string& settings, bool strings = true)
    {
        // mkdtemp writes the unique name over the six X's, so the pattern has to be a writable
        // array and not a literal.
        char pattern[] = "/tmp/entry_test_XXXXXX";
        Path = mkdtemp(pattern);
        Write_Mix_File((Path / "LANGUAGE.MIX").c_str(), {{"EMPTY.TXT", {'x'}}}, {});
        // Without strings the name "kvo.csf" stays free, which lets one failure row put a pipe in
        // its place.
        if (strings) {
            const std::vector<uint8_t> table = String_Table();
            std::ofstream(Path / "kvo.csf", std::ios::binary).write(reinterpret_cast<const char*>(table.data()),
                                                                   std::streamsize(table.size()));
        }
        std::ofstream(Path / "KVO.INI") << settings;
        // Run_Child and MutexHolder both point XDG_RUNTIME_DIR here. Sharing it lets two processes
        // of one test see the same named mutexes, while separate folders keep tests apart.
        fs::create_directory(Path / "run");
    }
    // Runs in the parent once the child has ended and its output has been read, since output.txt
    // lies inside the folder too.
    ~ProgramFolder() { fs::remove_all(Path); }
    fs::path Path;
};

struct ChildResult {
    int Code = -1;
    std::string Output;
};

// Full path the program is told it has. Run_Child sets it in the child; a test that wants another
// path sets it in the parent before the fork and passes false for program_in_folder.
std::string Program_File;

// snprintf cuts the path to the caller's buffer and ends it with a zero, so the long-path test
// depends on start-up offering a buffer large enough for the whole path.
bool Fixture_Program_Path(char* path, int32_t size)
{
    std::snprintf(path, size_t(size), "%s", Program_File.c_str());
    return true;
}

// Runs body in a child with its own mutex folder and headless display,
// collects its stdout and stderr and its exit code.
template <class Body>
ChildResult Run_Child(const ProgramFolder& folder, Body body, bool program_in_folder = true)
{
    const fs::path output = folder.Path / "output.txt";
    // Text still buffered at the fork would be copied into the child and could turn up a second
    // time, in the output a test compares.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        std::freopen(output.c_str(), "w", stderr);
        // Unbuffered, so that what was printed before an abrupt end is still in the file.
        std::setvbuf(stderr, nullptr, _IONBF, 0);
        // Both streams then share one open file and its write position, so neither overwrites the
        // other's text.
        dup2(fileno(stderr), fileno(stdout));
        // Set before body runs, because the folder is learnt once, at the first use of a named
        // mutex.
        setenv("XDG_RUNTIME_DIR", (folder.Path / "run").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (program_in_folder) {
            Program_File = (folder.Path / "xengine").string();
        }
        // Installed ahead of body, so a body may still replace it, as the unresolved path test
        // does.
        StartupProbe.Program_Path = Fixture_Program_Path;
        // _Exit skips exit handlers and static destructors, which here would be those of the
        // copied test runner. A body that leaves through the program's own exit never returns to
        // this line.
        std::_Exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    ChildResult result;
    // A child killed by a signal gives 128 plus its number, for example 139 for signal 11, which
    // cannot be mistaken for the codes 0 and 1 that the tests expect.
    result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream in(output);
    std::stringstream text;
    text << in.rdbuf();
    result.Output = text.str();
    return result;
}

// Masking leaves only the button set: MB_YESNO with MB_ICONQUESTION is 0x24, and 0x24 & 0xF is 4,
// which is MB_YESNO. Boxes with other buttons get OK.
int Answer_No(HWND, const char* text, const char* caption, uint32_t style)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text);
    return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
}

// One way for start-up to end early. Strings and Cipher say whether the string table and the
// cipher exist, Prepare is an optional last change made in the child, and Shown is a piece of text
// looked for anywhere in the output.
struct FailureRow {
    const char* Name;
    const char* CommandLine;
    bool Strings;
    bool Cipher;
    void (*Prepare)();
    int Code;
    const char* Shown;
};

void Low_Disk_Answered_No()
{
    StartupProbe.Free_Kilobytes = [] { return 4000u; };
    Set_Message_Box_Handler(Answer_No);
}

// Answers 0 for every metric, so the query for a mouse finds none.
void No_Mouse()
{
    StartupProbe.System_Metric = [](int32_t) { return 0; };
}

// The modes can only be cleared once the window has made its video backend, hence the hook. The
// cast relies on the headless display being a MemoryVideoBackend.
void No_Display_Mode()
{
    StartupProbe.After_Main_Window = [] {
        static_cast<MemoryVideoBackend*>(Main_Window_Video_Backend())->Modes.clear();
    };
}

// A pipe no one writes: the start must not wait on it. Should it, a writer
// comes by to end the wait.
void Pipe_For_String_Table()
{
    // Static, so the guard outlives this function and is still in place while WinMain runs.
    // Program_File must already be set, which Run_Child does before the body.
    static FifoGuard pipe((fs::path(Program_File).parent_path() / "kvo.csf").string());
}

void Eight_Bit_Screen()
{
    ScreenIs16Bit = false;
}

// Every row gets a fresh folder and a fresh child, so probes, handlers and flags changed by one
// row cannot reach the next. Game set-up being off is the one row that ends with 0.
TEST(StartUp, EachFailureShowsItsTextAndEndsWithItsCode)
{
    const FailureRow rows[] = {
        {"bad option", "-XZ", true, true, nullptr, 1, ""},
        {"low disk answered No", "", true, true, Low_Disk_Answered_No, 1, "Only 4000 KB of disk space"},
        {"cipher missing", "", true, false, nullptr, 1, "The cipher component could not be prepared"},
        {"no string table", "", false, true, nullptr, 1, "Unable to initialize 'kvo.csf'"},
        {"a pipe for the string table", "", false, true, Pipe_For_String_Table, 1, "Unable to initialize 'kvo.csf'"},
        {"no mouse", "", true, true, No_Mouse, 1, "[text of TXT_SHORT_TITLE] text of TXT_MOUSE_REQUIRED"},
        {"no display mode", "", true, true, No_Display_Mode, 1, "text of TXT_VIDEO_ERROR"},
        {"not 16-bit", "", true, true, Eight_Bit_Screen, 1, "text of TXT_INVALIDMODE"},
        {"game set-up off", "", true, true, nullptr, 0, "text of TXT_INITGAME_FAILED"},
    };
    for (const FailureRow& row : rows) {
        SCOPED_TRACE(row.Name);
        ProgramFolder folder("", row.Strings);
        const ChildResult result = Run_Child(folder, [&] {
            if (row.Cipher) {
                Register_Fake_Cipher();
            }
            if (row.Prepare != nullptr) {
                row.Prepare();
            }
            return WinMain(nullptr, nullptr, row.CommandLine, 1);
        });
        EXPECT_EQ(result.Code, row.Code) << result.Output;
        EXPECT_NE(result.Output.find(row.Shown), std::string::npos) << result.Output;
    }
}

// The raise callback captures nothing, so the pipe's write end reaches it through this global, set
// in the holder process alone.
int EventPipe = -1;

// Another process holding a named mutex in the folder's mutex folder (a
// process learns that folder once, so it is never this one): owned or not,
// optionally serving raise requests, each reported on Events.
struct MutexHolder {
    // Three pipes join the two processes: events carries the raise reports, ready tells that the
    // mutex is up, and release tells the holder to end.
    MutexHolder(const ProgramFolder& folder, const char* name, bool owned, bool serve)
    {
        int ready[2];
        int release[2];
        EXPECT_EQ(pipe(events) | pipe(ready) | pipe(release), 0);
        Pid = fork();
        if (Pid == 0) {
            // While the holder kept its own copy of this write end, its read below would never see
            // the end of the pipe, and the destructor would wait forever.
            close(release[1]);
            setenv("XDG_RUNTIME_DIR", (folder.Path / "run").c_str(), 1);
            EventPipe = events[1];
            HANDLE mutex = CreateMutexA(nullptr, owned, name);
            const bool up = mutex != nullptr &&
                            (!serve || Serve_Raise_Requests(mutex, [] { (void)!write(EventPipe, "R", 1); }));
            const char answer = up ? 'y' : 'n';
            (void)!write(ready[1], &answer, 1);
            // Blocks until the parent closes its end; nothing is ever written, so the read returns
            // 0 and the holder ends, giving up the mutex.
            char byte = 0;
            (void)!read(release[0], &byte, 1);
            std::_Exit(0);
        }
        // With the parent's copy closed, a holder that died makes a read of Events return 0
        // instead of blocking.
        close(events[1]);
        close(release[0]);
        close(ready[1]);
        char answer = 0;
        // The constructor returns only after this answer, so the mutex exists before the test
        // starts the program.
        EXPECT_EQ(read(ready[0], &answer, 1), 1);
        EXPECT_EQ(answer, 'y');
        close(ready[0]);
        Release = release[1];
    }
    // The close has to come before the wait, as it is what ends the holder. Children of Run_Child
    // inherit a copy of Release, but each has been waited for by then. The events pipe goes last,
    // so a late report still has a reader.
    ~MutexHolder()
    {
        close(Release);
        waitpid(Pid, nullptr, 0);
        close(events[0]);
    }
    int Events() const { return events[0]; }
    pid_t Pid = -1;
    int Release = -1;
    int events[2] = {-1, -1};
};

void Trace_To_Output(const char* step)
{
    std::fprintf(stderr, "step %s\n", step);
}

TEST(StartUp, ASecondCopyEndsAtOnceAndRaisesTheFirst)
{
    ProgramFolder folder("");
    MutexHolder first(folder, APP_MUTEX_NAME, false, true);
    // Asked for help too, it says why nothing else comes.
    for (const char* command_line : {"", "-h"}) {
        const ChildResult result = Run_Child(folder, [command_line] {
            // With the trace on, any traced step would add a line, so the exact comparison below
            // also proves that start-up stopped before the first of them.
            Set_Entry_Trace(Trace_To_Output);
            return WinMain(nullptr, nullptr, command_line, 1);
        });
        EXPECT_EQ(result.Code, 0);
        EXPECT_EQ(result.Output, "xengine: another copy is running; it was brought to the front\n");
        char byte = 0;
        // Blocks until the holder reports; each run of the program must produce its own byte.
        EXPECT_EQ(read(first.Events(), &byte, 1), 1);
        EXPECT_EQ(byte, 'R');
    }
}

// Advances by 1000 on each reading, so about thirty readings reach 30000 and the test needs no
// real wait.
std::atomic<uint32_t> FakeNow{0};

TEST(StartUp, AnOwnedAutoplayMutexIsWaitedForUntilItsTimeOut)
{
    ProgramFolder folder("");
    MutexHolder autoplay(folder, AUTOPLAY_MUTEX_NAME, true, false);
    const ChildResult result = Run_Child(folder, [] {
        Register_Fake_Cipher();
        Set_Clock_Source([] { return FakeNow += 1000; });
        // "command line" is the step after the wait: the reached time is printed there and the
        // real clock put back, so the rest of start-up runs on normal time.
        Set_Entry_Trace([](const char* step) {
            if (std::string(step) == "command line") {
                std::fprintf(stderr, "waited until %u\n", FakeNow.load());
                Set_Clock_Source(nullptr);
            }
            Trace_To_Output(step);
        });
        return WinMain(nullptr, nullptr, "", 1);
    });
    EXPECT_EQ(result.Code, 0) << result.Output;
    EXPECT_NE(result.Output.find("step autoplay wait"), std::string::npos) << result.Output;
    unsigned waited = 0;
    ASSERT_EQ(std::sscanf(result.Output.c_str() + result.Output.find("waited until"), "waited until %u", &waited), 1);
    EXPECT_GE(waited, 30000u);
    // The upper bound leaves room for some ten extra readings and fails a wait that goes on well
    // past its limit. The holder never gives the mutex up, so only the time-out can end the wait.
    EXPECT_LT(waited, 40000u);
    EXPECT_NE(result.Output.find("text of TXT_INITGAME_FAILED"), std::string::npos) << result.Output;
}

// The path comes to 181 characters: 22 for the folder, 151 for the long name with its slash, 8 for
// "/xengine". The files exist only at the far end, so a shortened path would find no string table
// and end with code 1.
TEST(StartUp, AProgramFolderOfALongPathIsEnteredWhole)
{
    ProgramFolder folder("");
    const fs::path deep = folder.Path / std::string(150, 'd');
    fs::create_directory(deep);
    for (const char* name : {"LANGUAGE.MIX", "kvo.csf", "KVO.INI"}) {
        fs::rename(folder.Path / name, deep / name);
    }
    // Set before the fork so the child inherits it; the false argument below keeps Run_Child from
    // replacing it.
    Program_File = (deep / "xengine").string();
    const ChildResult result = Run_Child(folder, [] {
        Register_Fake_Cipher();
        return WinMain(nullptr, nullptr, "", 1);
    }, false);
    EXPECT_EQ(result.Code, 0) << result.Output;
    EXPECT_NE(result.Output.find("text of TXT_INITGAME_FAILED"), std::string::npos) << result.Output;
}

// No handler is installed, so the headless message box gives its own answer, and start-up must
// then reach game initialisation.
TEST(StartUp, LowDiskAnsweredYesGoesOn)
{
    ProgramFolder folder("");
    const ChildResult result = Run_Child(folder, [] {
        Register_Fake_Cipher();
        StartupProbe.Free_Kilobytes = [] { return 100u; };
        return WinMain(nullptr, nullptr, "", 1);
    });
    EXPECT_EQ(result.Code, 0);
    EXPECT_NE(result.Output.find("Only 100 KB"), std::string::npos) << result.Output;
    EXPECT_NE(result.Output.find("text of TXT_INITGAME_FAILED"), std::string::npos) << result.Output;
}

TEST(StartUp, AnUnresolvedProgramPathFailsLoudly)
{
    ProgramFolder folder("");
    const ChildResult result = Run_Child(folder, [] {
        StartupProbe.Program_Path = [](char*, int32_t) { return false; };
        return WinMain(nullptr, nullptr, "", 1);
    });
    EXPECT_EQ(result.Code, 1);
    EXPECT_NE(result.Output.find("cannot learn the program's own path"), std::string::npos) << result.Output;
}

std::string Settings_After(const ProgramFolder& folder)
{
    std::ifstream in(folder.Path / "KVO.INI");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// With a disc the intro is on and "Play=no" is written back, so the next start skips it. Without
// one it is off and the setting stays "yes", leaving the intro still due.
TEST(StartUp, TheIntroPlaysOnceFromADisc)
{
    for (bool disc : {false, true}) {
        SCOPED_TRACE(disc);
        ProgramFolder folder("[Intro]\nPlay=yes\n");
        // Static, because the callbacks are plain function pointers and cannot capture. It is
        // assigned before the fork, and the child works on its copy.
        static bool with_disc;
        with_disc = disc;
        const ChildResult result = Run_Child(folder, [] {
            Register_Fake_Cipher();
            if (with_disc) {
                StartupProbe.Current_Disc = [] { return 0; };
            }
            Set_Entry_Trace([](const char* step) {
                if (std::string(step) == "Main_Game") {
                    std::fprintf(stderr, "intro %d\n", int(GlobalSpecial.IsIntro));
                }
            });
            return WinMain(nullptr, nullptr, "", 1);
        });
        EXPECT_EQ(result.Code, 0) << result.Output;
        EXPECT_NE(result.Output.find(disc ? "intro 1" : "intro 0"), std::string::npos) << result.Output;
        EXPECT_NE(Settings_After(folder).find(disc ? "Play=no" : "Play=yes"), std::string::npos)
            << Settings_After(folder);
    }
}

// The sound service keeps the software cursor moving while no mouse thread
// runs: start-up hands it the mouse's update.
TEST(StartUp, TheSoundServiceUpdatesTheMouse)
{
    ProgramFolder folder("");
    const ChildResult result = Run_Child(folder, [] {
        Register_Fake_Cipher();
        Set_Entry_Trace([](const char* step) {
            if (std::string(step) == "Main_Game") {
                std::fprintf(stderr, "mouse service %d\n", int(AudioRows.Mouse_Service != nullptr));
            }
        });
        return WinMain(nullptr, nullptr, "", 1);
    });
    EXPECT_EQ(result.Code, 0) << result.Output;
    EXPECT_NE(result.Output.find("mouse service 1"), std::string::npos) << result.Output;
}

// Steps are kept in memory and printed at exit, which also covers those recorded after the game
// has quit.
std::vector<std::string> Trace;

void Record(const char* step)
{
    Trace.push_back(step);
}

TEST(StartUp, QuitThenExitReleasesTheGlobalsOnceOver)
{
    ProgramFolder folder("");
    const ChildResult result = Run_Child(folder, [] {
        Register_Fake_Cipher();
        Init = InitMode::Quit;
        Set_Entry_Trace(Record);
        // Exit handlers run in reverse order of registration. Being registered before WinMain,
        // this one runs after any that start-up adds, so a release done in such a handler is
        // already recorded when the list is printed.
        std::atexit([] {
            for (const std::string& step : Trace) {
                std::fprintf(stderr, "step %s\n", step.c_str());
            }
        });
        return WinMain(nullptr, nullptr, "", 1);
    });
    EXPECT_EQ(result.Code, 0) << result.Output;
    const std::string& out = result.Output;
    const size_t quit = out.find("step Quit_Application");
    const size_t first = out.find("step Release_Globals");
    const size_t second = out.find("step Release_Globals", first + 1);
    ASSERT_NE(quit, std::string::npos) << out;
    ASSERT_NE(second, std::string::npos) << out;
    EXPECT_LT(quit, first);
    // The first run deletes, in order; the second finds nothing left.
    const char* order[] = {"step revoke map",           "step release surfaces", "step delete depth buffers",
                           "step delete language archive", "step delete keyboard", "step revoke class objects",
                           "step close autoplay mutex", "step close app mutex",  "step stop mouse thread"};
    // Each search starts where the last step was found, which enforces the order. A missing step
    // leaves the position alone, so the later ones are still checked.
    size_t at = quit;
    for (const char* step : order) {
        const size_t found = out.find(step, at);
        EXPECT_NE(found, std::string::npos) << step << "\n" << out;
        EXPECT_LT(found, second) << step;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_EQ(out.substr(second).find("step delete"), std::string::npos) << out.substr(second);
    EXPECT_EQ(out.substr(second).find("step close"), std::string::npos);
}

// There is one static settings object, so the result is good only until the next call. The text is
// kept in a static as well, since the file reads from its buffer, and Clear stops entries of the
// previous text from staying on.
const GameINIClass& Settings_Of(const std::string& text)
{
    static std::string kept;
    static GameINIClass ini;
    kept = text;
    RAMFileClass file(kept.data(), int32_t(kept.size()));
    ini.Clear();
    ini.Load(file, false, false);
    return ini;
}

// A socket from 1 to 16383 is added to 0x4000, so 1 gives 0x4001; 0, 16384 and -5 leave the
// earlier 0x1234. A bridge address counts only with all four parts, so "1.2.3" sets nothing.
TEST(Settings, SocketAndBridgeOverridesFollowTheirRanges)
{
    struct Row {
        const char* Text;
        uint16_t Socket;
        bool Bridge;
    } rows[] = {
        {"[Network]\nSocket=0\n", 0x1234, false},
        {"[Network]\nSocket=1\n", 0x4001, false},
        {"[Network]\nSocket=16384\n", 0x1234, false},
        {"[Network]\nSocket=-5\nDestNet=1.2.3\n", 0x1234, false},
        {"[Network]\nDestNet=1.2.3.4\n", 0x1234, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        // A known start value for each row shows whether a setting was refused, and keeps the
        // previous row's result out.
        IPXManager.Set_Socket(0x1234);
        Session.DestNetSet = 0;
        Session.DestNetAddress = {};
        Session.RouterAllowed = true;
        Session.IsStealth = false;
        Session.IsMessages = true;
        Session.OptionBits = 0;
        Read_Startup_Settings(Settings_Of(row.Text));
        // The manager keeps the socket with its bytes swapped: a stored 0x0140 becomes 0x4000 |
        // 0x01, which is 0x4001.
        const uint16_t socket = uint16_t((IPXManager.Socket << 8) | (IPXManager.Socket >> 8));
        EXPECT_EQ(socket, row.Socket);
        EXPECT_EQ((Session.DestNetSet != 0), row.Bridge);
    }
}

TEST(Settings, TheFileWinsOverTheCommandLineSize)
{
    char program[] = "xengine";
    char size[] = "-800X600";
    char* words[] = {program, size};
    ASSERT_TRUE(Parse_Command_Line(2, words));
    // Only the width is in the file, so it replaces 800 while the height of 600 from the command
    // line stays.
    Read_Startup_Settings(Settings_Of("[Video]\nScreenWidth=1024\n"));
    EXPECT_EQ(Options.ScreenWidth, 1024);
    EXPECT_EQ(Options.ScreenHeight, 600);
    Read_Startup_Settings(Settings_Of("[Video]\nAllowModeToggle=yes\nVideoBackBuffer=no\n"));
    EXPECT_TRUE(AllowModeToggle);
    EXPECT_FALSE(VideoBackBuffer);
    // This test runs in the parent process, so the two globals are put back for the tests that
    // follow.
    AllowModeToggle = false;
    VideoBackBuffer = true;
}

// An unset width or height drops both values: -1 by 600 becomes 640x480. Memory must exceed
// 0x200000 bytes, exactly 2 MB, to get 480 lines, unless the system is NT below 5, which gets them
// even with 0. A full size passes unchanged.
TEST(ModeChoice, AnUnsetSizeDependsOnTheSystemAndTheVideoMemory)
{
    struct Row {
        int32_t Width, Height;
        bool NtBelow5;
        uint32_t Memory;
        int32_t ExpectWidth, ExpectHeight;
    } rows[] = {
        {-1, -1, false, 0x200001, 640, 480},
        {-1, -1, false, 0x200000, 640, 400},
        {-1, 600, true, 0, 640, 480},
        {800, 600, false, 0, 800, 600},
    };
    for (const Row& row : rows) {
        const ScreenModeRequest chosen = Choose_Screen_Size(row.Width, row.Height, row.NtBelow5, row.Memory);
        EXPECT_EQ(chosen.Width, row.ExpectWidth);
        EXPECT_EQ(chosen.Height, row.ExpectHeight);
    }
}

// The file asks for 1024x768, but with the toggle allowed that size is set aside in both runs.
TEST(ModeChoice, TheToggleStartsAt640x400AndFallsBackTo640x480)
{
    for (bool refuse_400 : {false, true}) {
        SCOPED_TRACE(refuse_400);
        ProgramFolder folder("[Video]\nAllowModeToggle=yes\nScreenWidth=1024\nScreenHeight=768\n");
        static bool refuse;
        refuse = refuse_400;
        const ChildResult result = Run_Child(folder, [] {
            Register_Fake_Cipher();
            StartupProbe.After_Main_Window = [] {
                auto* display = static_cast<MemoryVideoBackend*>(Main_Window_Video_Backend());
                display->Modes.push_back({640, 400, 16});
                if (refuse) {
                    // Replaces the whole list, leaving 640x480 as the only mode the display
                    // offers.
                    display->Modes = {{640, 480, 16}};
                }
            };
            Set_Entry_Trace([](const char* step) {
                if (std::string(step) == "Main_Game") {
                    std::fprintf(stderr, "screen %dx%d\n", ScreenRect.Width, ScreenRect.Height);
                    std::fprintf(stderr, "key of %d bits\n", int(FastKey.BitPrecision));
                }
            });
            return WinMain(nullptr, nullptr, "", 1);
        });
        EXPECT_NE(result.Output.find(refuse_400 ? "screen 640x480" : "screen 640x400"), std::string::npos)
            << result.Output;
        // The built-in key text gives the archive key: a 319-bit modulus.
        EXPECT_NE(result.Output.find("key of 318 bits"), std::string::npos) << result.Output;
    }
}

// The spotlights' release: every light, their art, then the ion blasts'.
TEST(ShutdownRows, SpotlightsGoBeforeTheIonBlasts)
{
    // Neither start value is the expected 0, so the checks fail if the ion blasts' row is never
    // called.
    static int32_t lights_at_ion_blasts = -1;
    static uint8_t art_at_ion_blasts = 1;
    const ShutdownRowTable kept = ShutdownRows;
    ShutdownRows.Release_Ion_Blasts = [] {
        lights_at_ion_blasts = SpotLights.Count();
        art_at_ion_blasts = SpotLightClass::Map_Pixel(63, 128, 64);
    };
    // The pixel must be non-zero beforehand, or a zero at the end would not show that the art was
    // freed.
    SpotLightClass::Build_Art();
    ASSERT_NE(SpotLightClass::Map_Pixel(63, 128, 64), 0);
    // No pointer is kept: the release has to find and delete the lights through SpotLights.
    new SpotLightClass(Coordinate(), 10);
    new SpotLightClass(Coordinate(), 20);
    ASSERT_NE(ShutdownRows.Release_Spotlights_And_Ion_Blasts, nullptr);
    ShutdownRows.Release_Spotlights_And_Ion_Blasts();
    EXPECT_EQ(lights_at_ion_blasts, 0);
    EXPECT_EQ(art_at_ion_blasts, 0);
    // Again with nothing left, and without the ion blasts' row.
    ShutdownRows.Release_Ion_Blasts = nullptr;
    ShutdownRows.Release_Spotlights_And_Ion_Blasts();
    EXPECT_EQ(SpotLights.Count(), 0);
    ShutdownRows = kept;
}

// The releases of shut-down and Release_Globals that later owners fill in;
// each leaves this list when its owner arrives.
TEST(ShutdownRows, RowsStillMissing)
{
    const ShutdownRowTable kept = ShutdownRows;
    // A default table is examined, so rows filled in elsewhere in the test program do not shorten
    // the list.
    ShutdownRows = ShutdownRowTable{};
    std::vector<std::string> names;
    for (const RowOwner& row : Shutdown_Missing_Rows()) {
        names.push_back(std::string(row.Row) + " <- " + row.Owner);
    }
    ShutdownRows = kept;
    const std::string init = "Game initialisation, campaign list, game settings; demo content v2";
    const std::string session = "Session, game modes, teams, start points and forces, map list, settings file";
    const std::string keys = "Keyboard commands and selection/team/view commands; PCX writer";
    const std::string plans = "Command bar, credits counter, planning model and building plans";
    const std::string audio = "Speech, music themes, audio content";
    // The whole list is compared, order included, so filling, adding, renaming or moving a row
    // means changing this list as well.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Free_Radar_Events <- radar",
                         "Release_Tab_Bar <- radar",
                         "Release_Owner_Draw <- Window records, window helpers, appearance tables, GUI pictures, "
                         "owner-draw core",
                         "Release_Planning_Mode <- " + plans,
                         "Release_Interface_Artwork <- Interface artwork, frames, map-selection engine; UI art pack",
                         "Release_Keyboard_Command_Object <- " + keys,
                         "Release_Loading_Screen <- " + session,
                         "Release_Lobby_Network_Manager <- " + session,
                         "Free_Music_Themes <- " + audio,
                         "Clear_Speech <- " + audio,
                         "Release_Graphic_Text <- " + init,
                         "Release_Session <- " + session,
                         "Delete_Keyboard_Commands <- " + keys,
                         "Release_Ion_Blasts <- Ion blasts, alpha-light shapes, building lights, parasites and "
                         "grapple",
                         "Release_Radar <- radar",
                         "Delete_Palette_Converters <- " + init,
                         "Delete_Game_Archives <- " + init,
                         "Delete_Tactical_Map <- " + init,
                         "Delete_Rules_And_Scenario <- " + init,
                         "Reset_Planning_Mode <- " + plans,
                         "Read_Online_Options <- Online service stand-in, API, containers, sinks, client core, "
                         "options, persona file",
                         "Free_Mouse_Shapes <- " + init,
                     }));
}

}  // namespace
