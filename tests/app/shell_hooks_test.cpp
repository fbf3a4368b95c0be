/*
 * Checks that Install_Shell_Hooks connects movie playback, the screen and the scenario to the
 * shell's window, keyboard queue, clock, sound and processor probe. The fixture installs the hooks
 * over a headless window layer, makes a main window at 100, 60 and lets the global Keyboard point
 * at a queue of its own. The tests then call through the hooks and look at the effect on that
 * shared state. A last test, outside the fixture, lists the shell rows that are empty by default.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/machine_profile.h"
#include "app/mono_page.h"
#include "app/shell_hooks.h"
#include "app/shell_rows.h"
#include "app/shell_test_support.h"
#include "audio/audio_engine.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "foundation/clock.h"
#include "game/main_game.h"
#include "game/keyboard.h"
#include "graphics/blit/cpu_detect.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/surface/ddraw_setup.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "ui/dialogs/dialog_rows.h"

namespace {

int32_t Dispatched = 0;

LRESULT Counting_Proc(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    // Creating, showing and focusing a window sends it messages as well, so just the tests' own
    // WM_USER is counted.
    if (message == WM_USER) {
        ++Dispatched;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

uint32_t Now = 0;
uint32_t Stepping_Clock()
{
    // Time moves 7 on with each reading and not by itself, so a wait that polls this clock ends at
    // once in real time and its readings can be counted.
    return Now += 7;
}

class ShellHooksTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Dispatched = 0;
        Install_Shell_Hooks();
        MainWindow = Make_Window(Counting_Proc, 100, 60);
        Keyboard = &Queue;
    }
    void TearDown() override
    {
        // The queue is a member of the fixture and dies with it, so the global pointer must not
        // outlast the test.
        Keyboard = nullptr;
        MainWindow = nullptr;
        GameInFocus = false;
        // The clock, the mono screen and the hook tables are global too and go back to their
        // defaults before the window layer is emptied.
        Set_Clock_Source(nullptr);
        Mono_Shutdown();
        MovieShell = MovieShellHooks{};
        MoviePlay = MoviePlayHooks{};
        ScreenRows = ScreenChainRows{};
        ScenarioRows = ScenarioRowTable{};
        HeadlessWindowTest::TearDown();
    }

    KeyboardClass Queue;
};

// Movie playback pumps one message at a time through the recorder and stops
// on the quit message.
TEST_F(ShellHooksTest, MoviesPumpOneMessageAtATime)
{
    // Two messages wait, and the count after each pump shows that one call takes one of them and
    // leaves the other.
    PostMessageA(MainWindow, WM_USER, 0, 0);
    PostMessageA(MainWindow, WM_USER, 0, 0);
    Movie_Pump_One_Message();
    EXPECT_EQ(Dispatched, 1);
    VQAClass movie("movie", 0, nullptr, nullptr, nullptr);
    EXPECT_TRUE(movie.Message_Pump());
    EXPECT_EQ(Dispatched, 2);
    // No WM_USER is left by now, yet the pump still returns true: a lack of messages does not stop
    // a movie, the quit message does.
    EXPECT_TRUE(movie.Message_Pump());
    PostQuitMessage(0);
    EXPECT_FALSE(movie.Message_Pump());
}

TEST_F(ShellHooksTest, MoviesReadAndClearTheKeyboardQueue)
{
    EXPECT_FALSE(Movie_Keyboard_Check());
    // The check must leave the queue as it is, the read takes the older key, and the clear has to
    // drop the 0x41 that remains.
    Queue.Put(MOVIE_KEY_ESCAPE_RELEASED);
    Queue.Put(0x41);
    EXPECT_TRUE(Movie_Keyboard_Check());
    EXPECT_EQ(Movie_Keyboard_Get(), MOVIE_KEY_ESCAPE_RELEASED);
    Movie_Keyboard_Clear();
    EXPECT_TRUE(Queue.Is_Buffer_Empty());
    // The origin is the position the main window was made at.
    EXPECT_EQ(Movie_Window_Origin(), Point2D(100, 60));
}

// The wait ends with the time, or as soon as the window is active.
TEST_F(ShellHooksTest, MovieWaitEndsWithTheTimeOrTheFocus)
{
    Set_Clock_Source(Stepping_Clock);
    GameInFocus = false;
    const uint32_t start = Now;
    Movie_Wait(70);
    // Unsigned subtraction keeps the elapsed time right even if the clock wraps past zero.
    EXPECT_GE(Now - start, 70u);
    GameInFocus = true;
    const uint32_t focused = Now;
    // Waiting the full time would take 10000 readings at 7 each; staying under 70 means that at
    // most nine were made before the focus ended the wait.
    Movie_Wait(70000);
    EXPECT_LT(Now - focused, 70u);
}

TEST_F(ShellHooksTest, MovieLogReachesTheMoviePage)
{
    Mono_Enable();
    Mono_Init(nullptr, MainWindow, true);
    Movie_Log("Movie is sleeping");
    // Page 6 is where the movie log writes; the 17 columns read below are exactly the length of
    // the message.
    const MonoPage* page = Mono_Get_Page(6);
    std::string row;
    for (int32_t column = 0; column < 17; ++column) {
        row += page->Cell_Text(column, 0);
    }
    EXPECT_EQ(row, "Movie is sleeping");
}

// The screen's next key and the scenario's steps come from the queue; the
// scenario's processor class from the processor probe.
TEST_F(ShellHooksTest, ScreenAndScenarioRows)
{
    // A row counts as installed when the missing list no longer names it.
    const auto screen_missing = Screen_Missing_Rows();
    EXPECT_TRUE(std::none_of(screen_missing.begin(), screen_missing.end(),
                             [](const ScreenRowOwner& row) { return std::strcmp(row.Row, "Keyboard_Key") == 0; }));
    const auto scenario_missing = Missing_Scenario_Rows();
    for (const char* row : {"Abort_Drag_Select", "Keyboard_Clear", "Sound_Suspend", "Sound_Resume",
                            "Set_Default_Mouse", "Revert_Mouse_Shape", "Full_Redraw", "Processor_Class"}) {
        EXPECT_TRUE(std::none_of(scenario_missing.begin(), scenario_missing.end(),
                                 [row](const char* missing) { return std::strcmp(missing, row) == 0; }))
            << row;
    }

    EXPECT_NE(DialogRows.Restore_Screen, nullptr);
    EXPECT_NE(MainGameRows.Restore_Screen, nullptr);

    // With an empty queue the row answers 0 and does not wait for a key.
    EXPECT_EQ(ScreenRows.Keyboard_Key(), 0);
    // The release of a mouse button travels through the key queue as the button's code with the
    // release bit added, and its position ends up in the queue's ButtonX.
    Queue.Put_Mouse_Message(KeyboardClass::MOUSE_LEFT, 5, 6, true);
    EXPECT_EQ(ScreenRows.Keyboard_Key(), KeyboardClass::MOUSE_LEFT | KeyboardClass::RELEASE_BIT);
    EXPECT_EQ(Queue.ButtonX, 5);

    Queue.Put(0x41);
    ScenarioClass scenario;
    // Locking the input throws away keys already queued, so the 0x41 cannot act later.
    scenario.Lock_Input();
    EXPECT_TRUE(Queue.Is_Buffer_Empty());
    scenario.Unlock_Input();

    // A suspended game holds the sound and asks for a complete redraw.
    GameMap.RedrawLevel = 0;
    // Suspending takes the sound's hold count from 0 to 1 and resuming brings it back to 0, so the
    // two calls must stay paired.
    Suspend_Game();
    EXPECT_EQ(Audio_Suspend_Count(), 1);
    EXPECT_EQ(GameMap.RedrawLevel, 2);
    Resume_Game();
    EXPECT_EQ(Audio_Suspend_Count(), 0);

    // The probe runs first so that CPU_Family holds its result before both ways of asking are
    // compared with it.
    Detect_CPU_Type();
    EXPECT_EQ(ScenarioRows.Processor_Class(), int32_t(CPU_Family));
    EXPECT_EQ(Processor_Class(), int32_t(CPU_Family));
}

// Until their owners arrive, these steps of the main window, the pump and the
// debug screen are skipped.
TEST(ShellRows, MissingRowsAndTheirOwners)
{
    // Starting from an empty table makes the list complete; its order is compared as well, so a
    // row that is added or moved has to be changed here too.
    ShellRows = ShellRowTable{};
    std::vector<std::string> rows;
    for (const ShellRowOwner& row : Missing_Shell_Rows()) {
        rows.push_back(row.Row);
        EXPECT_NE(std::string(row.Owner), "");
    }
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "Blit_Sidebar", "Sidebar_Full_Redraw",
                        "Dialog_Top_Window",
                        "Version_Info_Dialog", "Test_Speak", "Speech_Count", "Test_Sound_Effect",
                        "Test_Stream_Open", "Test_Stream_Close", "Test_Stream_Service"}));
}

}  // namespace
