/*
 * Connects movie playback, the screen and the scenario to the window, keyboard, mouse and sound by
 * filling their tables of function pointers. Install_Shell_Hooks does all the wiring in one pass;
 * the functions it installs run later, when those layers call through their tables. They look at
 * the global Keyboard and CompositeSurface at the time of the call, so these may still be null
 * when the hooks are installed.
 */
#include "app/shell_hooks.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/machine_profile.h"
#include "app/message_pump.h"
#include "app/mono_page.h"
#include "app/repaint.h"
#include "audio/audio_engine.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/screen_rows.h"
#include "foundation/clock.h"
#include "game/input_recorder.h"
#include "game/keyboard.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/win32/win32.h"
#include "scenario/scenario_rows.h"

namespace {

// The movie player's page of the debug screen.
constexpr int32_t MOVIE_LOG_PAGE = 6;
// Longest single sleep, so that a long wait still serves the window between short pauses.
constexpr uint32_t WAIT_STEP_MS = 5;

// One waiting message, taken through the input recorder; false on WM_QUIT.
bool Movie_Message_Pump()
{
    InputRecorder_Count_Pass();
    MSG msg;
    // The peek leaves the message queued for the get below; with none waiting the pump answers
    // true at once and playback goes on.
    if (!InputRecorder_Peek_Message(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        return true;
    }
    if (!InputRecorder_Get_Message(&msg, nullptr, 0, 0)) {
        return false;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

// Waits the time, in short steps that serve the window, and no longer once
// the window is active again.
void Movie_Sleep(uint32_t milliseconds)
{
    const uint32_t start = Get_Msec_Count();
    for (;;) {
        Message_Pump();
        // Unsigned subtraction stays right when the counter wraps: a start of 0xFFFFFFFE and a
        // count of 3 give 5 ms passed.
        const uint32_t passed = Get_Msec_Count() - start;
        // Tested after the pump, so even a wait of 0 ms serves the window once, and a message that
        // brings the focus back ends the wait at once.
        if (GameInFocus || passed >= milliseconds) {
            return;
        }
        // The time passed is below the limit here, so the difference cannot wrap; a wait of 12 ms
        // sleeps about 5, 5 and 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(WAIT_STEP_MS, milliseconds - passed)));
    }
}

}  // namespace

void Install_Shell_Hooks()
{
    MovieShell.Message_Pump = Movie_Message_Pump;
    MovieShell.Key_Check = [] { return Keyboard != nullptr && Keyboard->Check() != 0; };
    MovieShell.Key_Get = [] { return Keyboard != nullptr ? int32_t(Keyboard->Get()) : 0; };
    MovieShell.Client_Origin = [](int32_t& x, int32_t& y) {
        POINT origin;
        ClientToScreen(MainWindow, &origin);
        x = origin.x;
        y = origin.y;
    };
    MovieShell.Sleep = Movie_Sleep;
    MovieShell.Log = [](const char* line) { Mono_Printf(MOVIE_LOG_PAGE, "%s\n", line); };
    MoviePlay.Keyboard_Clear = [] {
        if (Keyboard != nullptr) {
            Keyboard->Clear();
        }
    };
    ScreenRows.Keyboard_Key = [] {
        // A key is taken only when one is waiting; otherwise 0 stands for no key. The result keeps
        // just the low 16 bits of the key value.
        if (Keyboard == nullptr || Keyboard->Check() == 0) {
            return int32_t(0);
        }
        return int32_t(Keyboard->Get() & 0xFFFF);
    };
    // Copies the pointer assigned above, so this line must stay after the one that sets
    // MoviePlay.Keyboard_Clear.
    ScenarioRows.Keyboard_Clear = MoviePlay.Keyboard_Clear;
    ScenarioRows.Abort_Drag_Select = [] { GameMap.Abort_Drag_Select(); };
    ScenarioRows.Sound_Suspend = Audio_Suspend_Output;
    ScenarioRows.Sound_Resume = Audio_Resume_Output;
    ScenarioRows.Set_Default_Mouse = [] { GameMap.Set_Default_Mouse(MOUSE_NORMAL, false); };
    ScenarioRows.Revert_Mouse_Shape = [] { GameMap.Revert_Mouse_Shape(); };
    ScenarioRows.Full_Redraw = [] {
        GameMap.Flag_To_Redraw(2);
        // The redraw request is flagged either way, but drawing at once needs the composite
        // surface.
        if (CompositeSurface != nullptr) {
            GameMap.Render();
        }
    };
    ScenarioRows.Processor_Class = Processor_Class;
    Install_Repaint_Rows();
}
