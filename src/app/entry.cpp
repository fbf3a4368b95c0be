/*
 * Starts the program, hands over to Main_Game and takes everything down again. WinMain works in a
 * strict order: one running copy, program folder, command line, settings, COM, archives, string
 * table, window, surfaces. Shut_Down closes what the player sees and hears, while Release_Globals
 * frees the rest, either as an exit handler or straight from Quit_Application, so it must bear
 * running twice. Other subsystems join in through the function pointers of ShutdownRows, where an
 * empty row is skipped. Functions set in StartupProbe take the place of the matching system
 * queries.
 */
#include "app/entry.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <thread>

#include "ai/team_script_rows.h"
#include "app/application.h"
#include "app/class_factories.h"
#include "app/clear_lists.h"
#include "app/com_register.h"
#include "app/command_line.h"
#include "app/crash.h"
#include "app/exit_program.h"
#include "app/globals.h"
#include "app/input_session.h"
#include "app/machine_profile.h"
#include "app/main_window.h"
#include "app/message_pump.h"
#include "app/mono_page.h"
#include "app/os_record.h"
#include "app/shell_hooks.h"
#include "app/side_archives.h"
#include "app/surfaces.h"
#include "app/theater_setup.h"
#include "audio/audio_engine.h"
#include "audio/vox.h"
#include "display/gscreen.h"
#include "display/mouse.h"
#include "display/movie_display_glue.h"
#include "display/spotlight.h"
#include "display/tactical_pick.h"
#include "display/tactical_overlays.h"
#include "foundation/debug.h"
#include "foundation/wide_string.h"
#include "game/audio/movie_audio_glue.h"
#include "game/audio/theme.h"
#include "game/audio/voc.h"
#include "game/game_services.h"
#include "game/input_recorder.h"
#include "game/keyboard.h"
#include "game/main_game.h"
#include "graphics/mouse/mouse_cursor.h"
#include "objects/core/save_game.h"
#include "graphics/movie/movie_play.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "io/crypto/pkey.h"
#include "io/file/cd.h"
#include "io/file/mix_file.h"
#include "io/file/ram_file.h"
#include "io/file/raw_file.h"
#include "io/text/game_ini.h"
#include "io/text/string_table.h"
#include "map/map.h"
#include "net/modes/game_mode.h"
#include "net/session/session.h"
#include "net/transport/ipx_manager.h"
#include "net/transport/owner_talk.h"
#include "objects/core/object_type.h"
#include "platform/com/class_objects.h"
#include "platform/com/automation.h"
#include "platform/com/running_objects.h"
#include "platform/ddraw/video_backend.h"
#include "platform/win32/input.h"
#include "platform/win32/message.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "rules/rules.h"
#include "scenario/options_word.h"
#include "scenario/scenario_hooks.h"
#include "scenario/scenario_start.h"
#include "scenario/t_action.h"
#include "ui/dialogs/dialog_hooks.h"
#include "ui/gadgets/gadget_hooks.h"
#include "ui/ownrdraw/owner_draw_hooks.h"
#include "graphics/movie/movie_handle.h"
#include "ui/mapsel/ms_anim.h"
#include "ui/screens/ui_art.h"
#include "ui/screens/ui_art_hooks.h"
#include "net/transport/winsock_interface.h"
#include "ui/options.h"

HINSTANCE ProgramInstance = nullptr;
uint32_t MainThreadID = 0;
// Held from Another_Copy_Runs until Release_Globals; as long as it is open, a second start finds
// the name taken.
HANDLE AppMutex = nullptr;
HANDLE AutoplayMutex = nullptr;
// All bits set means that the map is not registered; Revoke_Map_And_Disconnect tests for this and
// puts it back.
uint32_t MapObjectCookie = uint32_t(-1);
MixFileClass* LanguageArchive = nullptr;
int32_t ArgumentCount = 0;
// Points into Words, whose characters Parse_Command_Line changes in place. Places beyond
// ArgumentCount are null after Split_Command_Line.
char* ArgumentVector[MAX_ARGUMENTS] = {};
StartupProbes StartupProbe;
ShutdownRowTable ShutdownRows = [] {
    ShutdownRowTable rows;
    rows.Delete_Multiplayer_Game_Modes = MultiplayerGameMode::Delete_Modes;
    rows.Release_Map_Mouse_Buffer = MouseClass::Free_Mouse_Shapes;
    // Reads the Release_Ion_Blasts row when it runs, not when the table is built, so a function
    // put in later is still called.
    rows.Release_Spotlights_And_Ion_Blasts = [] {
        SpotLightClass::Delete_All();
        SpotLightClass::Free_Art();
        if (ShutdownRows.Release_Ion_Blasts != nullptr) {
            ShutdownRows.Release_Ion_Blasts();
        }
    };
    return rows;
}();

// The public half of the archive key pair; the private half stays with the
// build of the game data and never enters the program.
const char BUILT_IN_KEY_TEXT[] =
    "[PublicKey]\n"
    "1=AihZKgVCb7fi/1lBMJqKWu7fIK+4bRsGqZ5HlBqL+1vVSi9JTbudsOnZ\n"
    "\n";

namespace {

constexpr CLSID CIPHER_CLASS_ID = Make_GUID("1440AD10-6AA8-11D1-B6F9-00A024DDAFD1");
// Includes bit 4 (7 = 4 + 2 + 1), so Cipher_Component_Usable takes its OleRun path after a
// successful creation.
constexpr uint32_t CIPHER_CONTEXTS = 7;
constexpr uint32_t CLSCTX_LOCAL_SERVER_BIT = 4;
constexpr uint32_t LOW_DISK_KILOBYTES = 8192;
// Major version 4 in the high half and minor 70 (0x46) in the low half, the same 4 and 70 that
// WinMain puts into its message.
constexpr uint32_t COMMON_CONTROLS_NEEDED = 0x40046;
constexpr int32_t SIDEBAR_WIDTH = 168;
constexpr uint32_t AUTOPLAY_WAIT_MS = 30000;
constexpr uint32_t AUTOPLAY_RETRY_MS = 2500;

// Built in because it is shown exactly when the string table could not be loaded.
const char* STRING_TABLE_FAILURE =
    "Unable to initialize 'kvo.csf', please reinstall Iron Gale.\n"
    "Keine Initialisierung von 'kvo.csf' m\xC3\xB6glich. Bitte installieren Sie Iron Gale erneut.\n"
    "Initialisation de 'kvo.csf' impossible. Veuillez r\xC3\xA9installer Iron Gale.";

void (*Trace)(const char* step) = nullptr;
// Owns the characters behind ArgumentVector. The array has a fixed size, so the pointers stay good
// until a word is assigned again.
std::string Words[MAX_ARGUMENTS];
// Created in WinMain and kept through the start, so that Play_Intro_Once can save to it; that
// function then deletes it.
RawFileClass* SettingsFile = nullptr;
// Keeps Release_Globals from being registered twice should WinMain be entered again.
bool ExitHandlerSet = false;
// Set by the first Release_Surfaces, so a second Release_Globals does not restore the screen mode
// again.
bool SurfacesReleased = false;

void Step(const char* step)
{
    if (Trace != nullptr) {
        Trace(step);
    }
}

// An empty row counts as nothing to do, so a subsystem that has not filled its row does not stop
// the start or the shut-down.
void Run(void (*row)())
{
    if (row != nullptr) {
        row();
    }
}

uint32_t Current_Thread_Id()
{
    return static_cast<uint32_t>(syscall(SYS_gettid));
}

void Sleep_For(uint32_t milliseconds)
{
    if (StartupProbe.Sleep_Msec != nullptr) {
        StartupProbe.Sleep_Msec(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

int32_t Metric(int32_t index)
{
    return StartupProbe.System_Metric != nullptr ? StartupProbe.System_Metric(index) : GetSystemMetrics(index);
}

// The returned string is a copy of its own, so several calls can stand in one argument list.
std::string Text(const char* label)
{
    return Wide_To_Narrow_Temp(StringTable_Fetch(label, __FILE__, __LINE__));
}

// A string-table text used as a format: it is outside data, so it is
// formatted only when its conversions are exactly those the caller brings
// (s for texts, d for numbers, in order), else shown as it stands.
struct FormatArgument {
    // Null marks the argument as a number; otherwise Number is ignored.
    const char* Text = nullptr;
    int64_t Number = 0;
};

// With 512 as its one number, "%d KB, 100%%" becomes "512 KB, 100%". With "%s KB" the kinds
// differ, and the format itself is returned unchanged.
std::string Format_Checked(const std::string& format, std::initializer_list<FormatArgument> arguments)
{
    std::string out;
    auto next = arguments.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // A percent sign at the very end gives 0, which matches no conversion and so returns the
        // format as it stands.
        const char conversion = i + 1 < format.size() ? format[i + 1] : 0;
        ++i;
        if (conversion == '%') {
            out += '%';
        } else if (next != arguments.end() && conversion == 's' && next->Text != nullptr) {
            out += next->Text;
            ++next;
        } else if (next != arguments.end() && (conversion == 'd' || conversion == 'u') && next->Text == nullptr) {
            out += std::to_string(next->Number);
            ++next;
        } else {
            return format;
        }
    }
    // Arguments left over also count as a mismatch.
    return next == arguments.end() ? out : format;
}

int32_t Show(HWND owner, const std::string& text, const std::string& caption, uint32_t style)
{
    return MessageBoxA(owner, text.c_str(), caption.c_str(), style);
}

// A string-table text captioned "TXT_SHORT_TITLE".
void Show_Text(HWND owner, const char* label, uint32_t style)
{
    Message_Box_Wide(owner, StringTable_Fetch(label, __FILE__, __LINE__),
                     StringTable_Fetch("TXT_SHORT_TITLE", __FILE__, __LINE__), style);
}

// On success the path holds at least one slash, which WinMain needs to cut off the folder.
bool Find_Program_Path(std::string& path)
{
    char buffer[PATH_MAX + 1] = {};
    if (StartupProbe.Program_Path != nullptr) {
        if (!StartupProbe.Program_Path(buffer, PATH_MAX)) {
            return false;
        }
    } else {
        const ssize_t length = readlink("/proc/self/exe", buffer, PATH_MAX);
        // readlink adds no terminator and cuts a long path silently, so a result that fills the
        // whole length is refused as possibly cut.
        if (length <= 0 || length >= PATH_MAX) {
            return false;
        }
        buffer[length] = 0;
    }
    path = buffer;
    return path.find('/') != std::string::npos;
}

// Splits at spaces only; quotes have no special meaning. "-WIN  -800X600" gives three arguments
// with the program first, since the empty stretch between the two spaces adds none.
void Split_Command_Line(const std::string& program, const char* command_line)
{
    ArgumentCount = 0;
    Words[0] = program;
    ArgumentVector[ArgumentCount++] = Words[0].data();
    const std::string text = command_line != nullptr ? command_line : "";
    size_t at = 0;
    // Words that no longer fit into MAX_ARGUMENTS are dropped.
    while (at < text.size() && ArgumentCount < MAX_ARGUMENTS) {
        const size_t blank = text.find(' ', at);
        const size_t end = blank == std::string::npos ? text.size() : blank;
        if (end > at) {
            Words[ArgumentCount] = text.substr(at, end - at);
            ArgumentVector[ArgumentCount] = Words[ArgumentCount].data();
            ++ArgumentCount;
        }
        // After the last word this lies one past the size, which ends the loop.
        at = end + 1;
    }
    for (int32_t i = ArgumentCount; i < MAX_ARGUMENTS; ++i) {
        ArgumentVector[i] = nullptr;
    }
}

// Given to Serve_Raise_Requests as its callback. It posts the restore, leaving the work to the
// window's own message loop, and does nothing before the window exists.
void Raise_Main_Window()
{
    if (MainWindow != nullptr) {
        PostMessageA(MainWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

bool Another_Copy_Runs()
{
    AppMutex = CreateMutexA(nullptr, false, APP_MUTEX_NAME);
    // Creating a mutex that exists already still succeeds; only the last error tells, so it has to
    // be read before another call changes it. With no mutex at all the start goes on as if this
    // copy were alone.
    if (AppMutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
        // The mutex name serves as the window class name too. If no such window is found, the
        // request goes to the copy that serves the name.
        if (HWND earlier = FindWindowA(APP_MUTEX_NAME, nullptr); earlier != nullptr) {
            SetForegroundWindow(earlier);
            ShowWindow(earlier, SW_RESTORE);
        } else {
            Send_Raise_Request(APP_MUTEX_NAME);
        }
        // Closed at once, so that this ending process does not hold on to the name.
        CloseHandle(AppMutex);
        AppMutex = nullptr;
        Mono_Printf("MarZol is already running...Bail!\n");
        return true;
    }
    if (AppMutex != nullptr) {
        Serve_Raise_Requests(AppMutex, Raise_Main_Window);
    }
    Mono_Printf("Create AppMutex okay.\n");
    return false;
}

void Wait_For_Autoplay()
{
    // Leaves the loop with a handle in AutoplayMutex, or by the return below when none can be had.
    while (AutoplayMutex == nullptr) {
        AutoplayMutex = OpenMutexA(MUTEX_ALL_ACCESS, false, AUTOPLAY_MUTEX_NAME);
        if (AutoplayMutex != nullptr) {
            Mono_Printf("Waiting for Autoplay to quit!\n");
            Step("autoplay wait");
            // Only a failed wait gives the handle up and tries again. A wait that runs out after
            // 30 seconds keeps it, and the start goes on.
            if (WaitForSingleObject(AutoplayMutex, AUTOPLAY_WAIT_MS) == WAIT_FAILED) {
                Mono_Printf("Failed waiting for AutoPlayMutex\n");
                CloseHandle(AutoplayMutex);
                AutoplayMutex = nullptr;
            }
        }
        if (AutoplayMutex == nullptr) {
            AutoplayMutex = CreateMutexA(nullptr, false, AUTOPLAY_MUTEX_NAME);
            if (AutoplayMutex == nullptr) {
                // No mutex can be had at all (no private folder): waiting
                // would never end.
                Mono_Printf("No AutoPlayMutex\n");
                return;
            }
            // Someone else made the mutex between the open and the create above. The handle is
            // dropped, and after 2.5 seconds the loop tries to open it and wait on it.
            if (GetLastError() == ERROR_ALREADY_EXISTS) {
                CloseHandle(AutoplayMutex);
                AutoplayMutex = nullptr;
                Sleep_For(AUTOPLAY_RETRY_MS);
            } else {
                Mono_Printf("Create AutoPlayMutex.\n");
            }
        }
    }
    Mono_Printf("Got AutoPlayMutex okay.\n");
}

// Creating with the local-server bit goes through IUnknown and OleRun.
bool Cipher_Component_Usable()
{
    IUnknown* made = nullptr;
    HRESULT result = CoCreateInstance(CIPHER_CLASS_ID, nullptr, CIPHER_CONTEXTS, IID_IUnknown,
                                      reinterpret_cast<void**>(&made));
    if (SUCCEEDED(result) && (CIPHER_CONTEXTS & CLSCTX_LOCAL_SERVER_BIT) != 0) {
        IUnknown* again = nullptr;
        result = OleRun(made);
        if (SUCCEEDED(result)) {
            result = made->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&again));
        }
        // Only the answer matters, not the object: both references are given back before the
        // function returns.
        if (again != nullptr) {
            again->Release();
        }
    }
    if (made != nullptr) {
        made->Release();
    }
    // The library's own registration would be the next try; no library is
    // loaded by name here, so a component not registered in process stays
    // missing.
    return SUCCEEDED(result);
}

void Build_Fast_Key()
{
    Mono_Printf("Init Encryption Keys.\n");
    Mono_Printf("Init_Keys - declarations\n");
    // Reads the key text from memory as if it were a settings file. The cast is needed because the
    // text is constant.
    RAMFileClass file(const_cast<char*>(BUILT_IN_KEY_TEXT), int32_t(std::strlen(BUILT_IN_KEY_TEXT)));
    INIClass ini;
    Mono_Printf("Init_Keys - Load\n");
    ini.Load(file);
    Mono_Printf("Init_Keys - Init fast key\n");
    // Must be done before WinMain opens the language archive, which is handed the address of this
    // key.
    FastKey = ini.Get_PKey(true);
}

// True when a mode is set (or the window needs none).
bool Set_Mode_Or_640x480(int32_t width, int32_t height, int32_t bits)
{
    // Set before the attempt and again before the fallback, so it names the mode tried last.
    ScreenRect = {0, 0, width, height};
    if (Set_Video_Mode(MainWindow, width, height, bits)) {
        return true;
    }
    // The fallback is this very mode, so trying it again would gain nothing.
    if (width == 640 && height == 480) {
        return false;
    }
    // With AllowModeToggle on, the start uses a fixed 640x400 instead of the stored size, so the
    // options are left alone.
    if (!AllowModeToggle) {
        Options.ScreenWidth = 640;
        Options.ScreenHeight = 480;
    }
    ScreenRect = {0, 0, 640, 480};
    return Set_Video_Mode(MainWindow, 640, 480, bits);
}

// Without a display backend the answer is 0, and Choose_Screen_Size gets that as its figure.
uint32_t Free_Video_Memory()
{
    if (StartupProbe.Free_Video_Memory != nullptr) {
        return StartupProbe.Free_Video_Memory();
    }
    VideoBackend* display = Get_Video_Backend();
    return display != nullptr ? display->Video_Memory() : 0;
}

void Resize_Window(int32_t width, int32_t height)
{
    RECT rect{0, 0, width, height};
    // Widens the wanted inner size by the borders the window style brings. Left and top may become
    // negative, so the outer size is taken as the difference of the edges.
    AdjustWindowRectEx(&rect, uint32_t(GetWindowLongA(MainWindow, GWL_STYLE)), false,
                       uint32_t(GetWindowLongA(MainWindow, GWL_EXSTYLE)));
    MoveWindow(MainWindow, 0, 0, rect.right - rect.left, rect.bottom - rect.top, true);
}

void Choose_Screen_Mode(int32_t show_command)
{
    const int32_t bits = ScreenIs16Bit ? 16 : 8;
    // One missing side is enough: both are then replaced, starting from 640x480.
    const bool unset = Options.ScreenWidth == -1 || Options.ScreenHeight == -1;
    int32_t width = AllowModeToggle ? 640 : Options.ScreenWidth;
    int32_t height = AllowModeToggle ? 400 : Options.ScreenHeight;
    if (!AllowModeToggle && unset) {
        width = 640;
        height = 480;
    }
    Create_Main_Window(ProgramInstance, show_command, width, height);
    Run(StartupProbe.After_Main_Window);
    if (!AllowModeToggle && unset) {
        // The video memory is the display's, known once the window put it up.
        const ScreenModeRequest chosen =
            Choose_Screen_Size(-1, -1, OSVersion.IsWinNT && OSVersion.Major < 5, Free_Video_Memory());
        // Only the height is taken from the choice; the width remains 640.
        height = chosen.Height;
        Options.ScreenWidth = width;
        Options.ScreenHeight = height;
        // The window was made 480 high, so it is resized only when another height was chosen.
        // Outside windowed mode the video mode settles the size.
        if (WindowedMode && MainWindow != nullptr && height != 480) {
            Resize_Window(width, height);
        }
    }
    Prep_Direct_Draw();
    // A window needs no video mode; its inner size becomes the screen rectangle.
    if (WindowedMode) {
        ScreenRect = {0, 0, width, height};
        return;
    }
    // False means that the wanted mode and the 640x480 fallback both failed, and the program ends
    // with code 1.
    if (!Set_Mode_Or_640x480(width, height, bits)) {
        Close_Direct_Draw();
        Show_Text(MainWindow, "TXT_VIDEO_ERROR", MB_ICONEXCLAMATION);
        Exit_Program(1);
    }
}

void Play_Intro_Once()
{
    // The answer -1 stands for no disc.
    const bool disc = (StartupProbe.Current_Disc != nullptr ? StartupProbe.Current_Disc() : Get_Current_Disc()) != -1;
    // An intro asked for on the command line skips this look. Without an entry in the settings the
    // intro plays.
    if (!GlobalSpecial.IsIntro && disc) {
        GlobalSpecial.IsIntro = SettingsINI.Get_Bool("Intro", "Play", true) ? 1 : 0;
    }
    Run(ShutdownRows.Read_Online_Options);
    if (GlobalSpecial.IsIntro) {
        if (disc) {
            // Stores that the intro has been shown, so the next start reads false here. Without a
            // disc the entry is left as it is.
            GlobalSpecial.IsIntro = SettingsINI.Put_Bool("Intro", "Play", false) ? 1 : 0;
        }
        if (SettingsFile != nullptr) {
            // Closed first, so that the save does not begin on a file still open from an earlier
            // use.
            SettingsFile->Close();
            SettingsINI.Save(*SettingsFile, false);
        }
    }
    // The file object has served its purpose whether or not the intro plays; the loaded settings
    // remain in SettingsINI.
    if (SettingsFile != nullptr) {
        SettingsFile->Close();
        delete SettingsFile;
        SettingsFile = nullptr;
    }
}

// The module data of other subsystems; each release may run with nothing
// allocated, so the shut-down and Release_Globals both run it.
void Release_Module_Data()
{
    Run(ShutdownRows.Free_Radar_Events);
    Run(ShutdownRows.Release_Tab_Bar);
    Mono_Shutdown();
    ObjectTypeClass::Free_Shared_Shapes();
    Run(ShutdownRows.Release_Owner_Draw);
    Run(ShutdownRows.Release_Planning_Mode);
    Run(ShutdownRows.Release_Interface_Artwork);
    Run(ShutdownRows.Release_Keyboard_Command_Object);
    Run(ShutdownRows.Release_Loading_Screen);
    Run(ShutdownRows.Release_Map_Mouse_Buffer);
    Run(ShutdownRows.Release_Lobby_Network_Manager);
}

void Revoke_Map_And_Disconnect()
{
    // The cookie is cleared after use, so a later call does not revoke the same registration
    // twice.
    if (MapObjectCookie != uint32_t(-1)) {
        Step("revoke map");
        RevokeActiveObject(MapObjectCookie, nullptr);
        MapObjectCookie = uint32_t(-1);
    }
    CoDisconnectObject(&Application, 0);
    // Comes last, since the two calls above it still need COM.
    OleUninitialize();
}

void Pump_Until_Closed()
{
    // A play-back drops the real messages, the close posted for the
    // shut-down among them, until its recording runs out: it ends first.
    if (InputRecorder_Mode() == INPUT_RECORDER_PLAYING) {
        End_Input_Session();
    }
    // Callers set QuitState to 1 and post WM_DESTROY beforehand. The loop ends when the window is
    // gone or the state has changed.
    while (QuitState == 1 && MainWindow != nullptr && IsWindow(MainWindow)) {
        Message_Pump();
    }
}

// The shut-down; after a false command line there is no screen, sound or
// window to close yet.
void Shut_Down(bool whole)
{
    if (whole) {
        Step("shut-down");
        if (Mouse != nullptr) {
            Mouse->Hide_Mouse();
        }
        // Puts a black picture on the screen before the slower releases begin.
        if (HiddenSurface != nullptr) {
            HiddenSurface->Fill(0);
            Blit_Hidden_Page(false, HiddenSurface);
        }
        QuitState = 1;
        Run(ShutdownRows.Free_Music_Themes);
        // Sound stops before the window is asked to close.
        Audio_Shutdown();
        if (MainWindow != nullptr) {
            PostMessageA(MainWindow, WM_DESTROY, 0, 0);
        }
        Pump_Until_Closed();
    }
    // From here on both kinds of shut-down do the same. After a false command line Release_Globals
    // has not been registered yet, so it does not follow at exit.
    Step("shut-down releases");
    Run(ShutdownRows.Delete_Multiplayer_Game_Modes);
    Release_Module_Data();
    Revoke_Map_And_Disconnect();
}

// Moves the mouse from the audio service only when no mouse thread is doing so already.
void Mouse_Service()
{
    if (!Mouse_Thread_Running()) {
        Mouse_Update();
    }
}

}  // namespace

// Null turns the tracing off again.
void Set_Entry_Trace(void (*trace)(const char* step))
{
    Trace = trace;
}

// Connects the subsystems through their function tables. It has to run before the window, the
// movies and Main_Game make use of those rows.
void Install_Program_Hooks()
{
    Install_Shell_Hooks();
    Install_Movie_Display_Hooks();
    Install_Movie_Audio_Hooks();
    Install_Scenario_Hooks();
    Install_Dialog_Hooks();
    Install_Gadget_Hooks();
    Install_Owner_Draw_Hooks();
    Install_Transport_Hooks();
    Install_Network_Manager_Rows();
    // Runs from Quit_Application and again from Release_Globals, which that function calls.
    ShutdownRows.Delete_Connection_Manager = [] {
        OwnerTalk.Clear();
        IPXManager.Shutdown();
    };
    ShutdownRows.Release_Owner_Draw = Release_Owner_Draw;
    Install_UI_Art_Hooks();
    Install_Tactical_Pick_Rows();
    Install_Tactical_Overlay_Rows();
    ShutdownRows.Release_Interface_Artwork = Free_UI_Art;
    ShutdownRows.Clear_Speech = VoxClass::Clear;
    ShutdownRows.Free_Music_Themes = [] { Theme.Free_All(); };
    AudioRows.Mouse_Service = Mouse_Service;
    // The sidebar gets the width the view leaves over: a screen 800 wide with a view of 632 leaves
    // 168. Its rectangle starts at 0 because it describes a surface of its own.
    SaveGameRows.Allocate_Surfaces = [](const TRect<int32_t>& view) {
        return Allocate_Surfaces(ScreenRect, view, view, {0, 0, ScreenRect.Width - view.Width, ScreenRect.Height},
                                 false);
    };
    TActionRows.Play_Movie = Play_Movie_By_Number;
    UIMovieRows.Create_Movie_Handle = Create_Movie_Handle;
    TeamScriptRows.Play_Movie = Play_Movie_By_Number;
    ScenarioStartRows.Play_Movie = Play_Movie_By_Number;
    SessionRows.Close_All_Movies = Close_All_Movies;
}

// Returns 0 after a full run or when another copy is already up, and 1 when the start fails or the
// command line stops it.
int WinMain(HINSTANCE instance, HINSTANCE, const char* command_line, int32_t show_command)
{
    ProgramInstance = instance;
    MainThreadID = Current_Thread_Id();
    if (Another_Copy_Runs()) {
        // Nothing went wrong, but nothing else will be seen of this start.
        std::fprintf(stderr, "xengine: another copy is running; it was brought to the front\n");
        return 0;
    }
    Wait_For_Autoplay();

    // Floating point stays as the compiler sets it: Float_To_Long truncates
    // on its own, and game logic needs round-to-nearest everywhere else.
    std::string program;
    if (!Find_Program_Path(program)) {
        std::fprintf(stderr, "xengine: cannot learn the program's own path; start it by its file\n");
        return 1;
    }
    // Keeps the last slash: "/games/gale/run" gives "/games/gale/".
    const std::string folder = program.substr(0, program.rfind('/') + 1);
    // Files opened by bare name further down, such as "LANGUAGE.MIX" and "kvo.str", are looked for
    // from this folder.
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "xengine: cannot enter the program folder %s\n", folder.c_str());
        return 1;
    }
    Split_Command_Line(program, command_line);
    Step("command line");
    if (!Parse_Command_Line(ArgumentCount, ArgumentVector)) {
        Shut_Down(false);
        return 1;
    }

    // Loaded after the command line has been read, so a value in the settings can replace one
    // given there.
    SettingsFile = new RawFileClass(SETTINGS_FILE_NAME);
    SettingsINI.Load(*SettingsFile, false, false);
    Read_Startup_Settings(SettingsINI);

    Keyboard = new (std::nothrow) KeyboardClass;
    if (Keyboard != nullptr) {
        Keyboard->IsReady = 1;
    }

    // The string table is not loaded yet: the boxes before it use the
    // built-in English texts.
    const uint32_t free_kilobytes =
        StartupProbe.Free_Kilobytes != nullptr ? StartupProbe.Free_Kilobytes() : Check_Disk_Space();
    // Below 8192 kilobytes, that is 8 megabytes, the player is asked whether to go on; only a
    // clear no ends the start.
    if (free_kilobytes < LOW_DISK_KILOBYTES) {
        const std::string text =
            Format_Checked(Built_In_Message_Text("TXT_CRITICALLY_LOW"), {{nullptr, int64_t(free_kilobytes)}});
        if (Show(nullptr, text, Built_In_Message_Text("TXT_SHORT_TITLE"), MB_YESNO | MB_ICONQUESTION) == IDNO) {
            return 1;
        }
    }

    // Must come before the cipher test and the registrations, which use COM.
    OleInitialize(nullptr);
    // The result is kept, and a failure is reported only after the registrations have been made.
    const bool com_failed = !Cipher_Component_Usable();
    Register_Server();
    Register_Class_Factories();
    Register_Application_Object();
    if (com_failed) {
        Show(nullptr, Built_In_Message_Text("TXT_PREPARECOM_FAILED"), Built_In_Message_Text("TXT_SHORT_TITLE"),
             MB_ICONEXCLAMATION);
        Exit_Program(1);
    }

    Build_Fast_Key();
    // Remembered so that the disc requirement can be put back once the language archive has been
    // opened.
    const int32_t disc = RequiredDisc;
    Request_Disc(-2);
    LanguageArchive = new (std::nothrow) MixFileClass("LANGUAGE.MIX", &FastKey);
    Request_Disc(disc);

    if (!ExitHandlerSet) {
        // Exit handlers and the destructors of function statics run in the
        // reverse order of their registration: what Release_Globals touches
        // must exist before it registers, or it is gone when it runs.
        StringTable_Is_Loaded();
        std::atexit(Release_Globals);
        ExitHandlerSet = true;
    }
    Install_Program_Hooks();
    Mouse_Thread_Start();

    Step("string table");
    // A result of 0 means failure. Later messages take their texts from this table, so the start
    // cannot go on without it.
    if (StringTable_Load("kvo.str") == 0) {
        MessageBoxA(nullptr, STRING_TABLE_FAILURE, "Iron Gale 2", MB_ICONHAND);
        return 1;
    }
    // A system without a mouse, or one reporting no buttons, ends the start.
    if (Metric(SM_MOUSEPRESENT) == 0 || Metric(SM_CMOUSEBUTTONS) == 0) {
        Show_Text(nullptr, "TXT_MOUSE_REQUIRED", MB_ICONHAND);
        Exit_Program(1);
    }
    if (Get_DLL_Version("comctl32.dll") < COMMON_CONTROLS_NEEDED) {
        Show(nullptr,
             Format_Checked(Text("TXT_DLL_INVALID"), {{"comctl32.dll", 0}, {nullptr, 4}, {nullptr, 70}, {"comctl32.dll", 0}}),
             Text("TXT_SHORT_TITLE"), MB_ICONHAND);
        Exit_Program(1);
    }
    // A weak registration does not keep the map alive, so it must be revoked while the map still
    // exists; the cookie is what allows that.
    RegisterActiveObject(static_cast<IGameMap*>(&TheMap), ApplicationClass::ClassID, ACTIVEOBJECT_WEAK,
                         &MapObjectCookie);

    Step("screen mode");
    Choose_Screen_Mode(show_command);
    Start_Input_Session();

    PrimarySurface = DSurface::Create_Primary(nullptr);
    // Until here the flag was a wish that set the bits of the mode. Now it tells what the primary
    // surface really has: two bytes per pixel make 16 bits.
    ScreenIs16Bit = PrimarySurface != nullptr && PrimarySurface->Get_Bytes_Per_Pixel() == 2;
    // This holds for a window as well, so a desktop with another colour depth ends the start here.
    if (!ScreenIs16Bit) {
        Show_Text(MainWindow, "TXT_INVALIDMODE", MB_ICONEXCLAMATION);
        Quit_Application();
        Exit_Program(1);
    }
    // Waits for the focus before anything is drawn; a window closed in the meantime also ends the
    // wait.
    while (!GameInFocus && MainWindow != nullptr && IsWindow(MainWindow)) {
        Message_Pump();
    }
    FullRedraw = false;
    if (!WindowedMode) {
        PrimarySurface->Fill(0);
    }
    Mono_Init(ProgramInstance, MainWindow, WindowedMode);
    Run(ShutdownRows.Reset_Planning_Mode);

    Step("surfaces");
    const int32_t width = ScreenRect.Width;
    const int32_t height = ScreenRect.Height;
    // The view and the sidebar share the width: on a screen 800 wide, 632 for the view and 168 for
    // the sidebar. The sidebar rectangle counts from its own corner.
    Allocate_Surfaces(ScreenRect, {0, 0, width - SIDEBAR_WIDTH, height}, {0, 0, width - SIDEBAR_WIDTH, height},
                      {0, 0, SIDEBAR_WIDTH, height}, false);
    if (HiddenSurface != nullptr) {
        Blit_Hidden_Page(false, HiddenSurface);
    }
    ZBuffer = new (std::nothrow) ZBufferClass(ViewRect.X, ViewRect.Y, 480, 480 - ViewRect.Y);
    ABuffer = new (std::nothrow) ABufferClass(ViewRect.X, ViewRect.Y, 480, 480 - ViewRect.Y);
    // Built on the primary surface and the window, so both must exist first, and Release_Globals
    // deletes it before the surfaces.
    Mouse = new KXMouseClass(PrimarySurface, MainWindow);
    Mouse->Hide_Mouse();

    Get_Machine_Profile();
    Play_Intro_Once();

    ObjectTypeClass::Load_Shared_Shapes();
    Install_Crash_Handler();
    Mono_Printf("Main_Game\n");
    Step("Main_Game");
    // Main_Game runs for the whole session and returns when the player leaves.
    Crash_Guard(Main_Game);
    Shut_Down(true);
    return 0;
}

// Ends the program from within: it closes the window, lets go of COM and runs Release_Globals
// directly. The exit handler may then run that function again, which is why pointers are set to
// null after deletion.
void Quit_Application()
{
    Step("Quit_Application");
    QuitState = 1;
    if (MainWindow != nullptr) {
        PostMessageA(MainWindow, WM_DESTROY, 0, 0);
    }
    // Handles the WM_DESTROY posted above; without it the window would still stand while its data
    // is freed.
    Pump_Until_Closed();
    Revoke_Map_And_Disconnect();
    if (Mouse != nullptr) {
        Mouse->Release_Mouse();
        delete Mouse;
        Mouse = nullptr;
    }
    Run(ShutdownRows.Free_Mouse_Shapes);
    PostQuitMessage(0);
    Run(ShutdownRows.Delete_Connection_Manager);
    Release_Globals();
}

void Release_Surfaces()
{
    if (SurfacesReleased) {
        return;
    }
    SurfacesReleased = true;
    Step("release surfaces");
    // The primary surface goes last, and all of them go before DirectDraw is closed.
    for (DSurface** surface :
         {&HiddenSurface, &AlternateSurface, &TileSurface, &SidebarSurface, &CompositeSurface, &PrimarySurface}) {
        delete *surface;
        *surface = nullptr;
    }
    Restore_Screen_Mode();
    Close_Direct_Draw();
}

// The order follows the dependencies: the mouse before the surfaces it draws on, the surfaces
// before the display is closed. Every step must tolerate finding its data already released.
void Release_Globals()
{
    Step("Release_Globals");
    Run(ShutdownRows.Release_Graphic_Text);
    Run(ShutdownRows.Release_Session);
    ColorSchemeRegistry::Destroy();
    Clear_Object_Lists();
    Run(ShutdownRows.Delete_Keyboard_Commands);
    RulesINI.Clear();
    ArtINI.Clear();
    AIINI.Clear();
    SettingsINI.Clear();
    Run(ShutdownRows.Release_Spotlights_And_Ion_Blasts);
    if (Mouse != nullptr) {
        Step("delete mouse");
        delete Mouse;
        Mouse = nullptr;
    }
    TheMap.Free_Cells();
    TheMap.Free_Zones();
    Run(ShutdownRows.Release_Radar);
    Release_Surfaces();
    // The test only guards the trace; deleting a null pointer does nothing.
    if (ZBuffer != nullptr) {
        Step("delete depth buffers");
    }
    delete ZBuffer;
    ZBuffer = nullptr;
    delete ABuffer;
    ABuffer = nullptr;
    Run(ShutdownRows.Delete_Palette_Converters);
    Run(ShutdownRows.Delete_Game_Archives);
    Release_Neutral_Mixfile();
    Release_Side_Mixfiles();
    Release_Theater_Mixfiles();
    if (LanguageArchive != nullptr) {
        Step("delete language archive");
        delete LanguageArchive;
        LanguageArchive = nullptr;
    }
    Run(ShutdownRows.Delete_Tactical_Map);
    // Shut_Down has usually run this before, but a direct Quit_Application has not.
    Release_Module_Data();
    VocClass::Clear();
    Run(ShutdownRows.Clear_Speech);
    if (Keyboard != nullptr) {
        Step("delete keyboard");
        delete Keyboard;
        Keyboard = nullptr;
    }
    Run(ShutdownRows.Delete_Connection_Manager);
    Run(ShutdownRows.Delete_Rules_And_Scenario);
    // The count only decides whether a trace step is reported; the call below is made either way.
    if (ClassObjectCookies.Count() > 0) {
        Step("revoke class objects");
    }
    Revoke_Class_Factories();
    if (ApplicationCookie != 0) {
        Step("revoke application");
        Revoke_Application_Object();
    }
    // The two mutexes are given up late, so a copy started during the clean-up still finds this
    // one running.
    if (AutoplayMutex != nullptr) {
        Step("close autoplay mutex");
        CloseHandle(AutoplayMutex);
        AutoplayMutex = nullptr;
    }
    if (AppMutex != nullptr) {
        Step("close app mutex");
        CloseHandle(AppMutex);
        AppMutex = nullptr;
    }
    End_Input_Session();
    Run(ShutdownRows.Free_Music_Themes);
    Audio_Shutdown();
    // Follows the releases above, so texts stay available while they run.
    StringTable_Shutdown();
    if (Mouse_Thread_Running()) {
        Step("stop mouse thread");
        Mouse_Thread_Stop();
    }
}

// Lists the rows that other subsystems are expected to fill, each with the name of the subsystem
// that owes it. The three rows set in the initialiser of ShutdownRows are not asked about.
std::vector<RowOwner> Shutdown_Missing_Rows()
{
    constexpr const char* RADAR = "radar";
    constexpr const char* INIT_GAME = "Game initialisation, campaign list, game settings; demo content v2";
    constexpr const char* SESSION = "Session, game modes, teams, start points and forces, map list, settings file";
    constexpr const char* KEYS = "Keyboard commands and selection/team/view commands; PCX writer";
    constexpr const char* PLANS = "Command bar, credits counter, planning model and building plans";
    constexpr const char* AUDIO = "Speech, music themes, audio content";
    std::vector<RowOwner> missing;
// Saves repeating the list and the table on each line. A new row that another subsystem has to
// fill needs an entry below.
#define SHUTDOWN_ROW(name, owner) LIST_MISSING_ROW(missing, ShutdownRows, name, owner)
    SHUTDOWN_ROW(Free_Radar_Events, RADAR)
    SHUTDOWN_ROW(Release_Tab_Bar, RADAR)
    SHUTDOWN_ROW(Release_Owner_Draw, "Window records, window helpers, appearance tables, GUI pictures, owner-draw core")
    SHUTDOWN_ROW(Release_Planning_Mode, PLANS)
    SHUTDOWN_ROW(Release_Interface_Artwork, "Interface artwork, frames, map-selection engine; UI art pack")
    SHUTDOWN_ROW(Release_Keyboard_Command_Object, KEYS)
    SHUTDOWN_ROW(Release_Loading_Screen, SESSION)
    SHUTDOWN_ROW(Release_Lobby_Network_Manager, SESSION)
    SHUTDOWN_ROW(Free_Music_Themes, AUDIO)
    SHUTDOWN_ROW(Clear_Speech, AUDIO)
    SHUTDOWN_ROW(Release_Graphic_Text, INIT_GAME)
    SHUTDOWN_ROW(Release_Session, SESSION)
    SHUTDOWN_ROW(Delete_Keyboard_Commands, KEYS)
    SHUTDOWN_ROW(Release_Ion_Blasts, "Ion blasts, alpha-light shapes, building lights, parasites and grapple")
    SHUTDOWN_ROW(Release_Radar, RADAR)
    SHUTDOWN_ROW(Delete_Palette_Converters, INIT_GAME)
    SHUTDOWN_ROW(Delete_Game_Archives, INIT_GAME)
    SHUTDOWN_ROW(Delete_Tactical_Map, INIT_GAME)
    SHUTDOWN_ROW(Delete_Rules_And_Scenario, INIT_GAME)
    SHUTDOWN_ROW(Reset_Planning_Mode, PLANS)
    SHUTDOWN_ROW(Read_Online_Options, "Online service stand-in, API, containers, sinks, client core, options, persona file")
    SHUTDOWN_ROW(Free_Mouse_Shapes, INIT_GAME)
#undef SHUTDOWN_ROW
    return missing;
}
