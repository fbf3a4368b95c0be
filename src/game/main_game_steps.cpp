/*
 * Sets a game up, serves its menus between frames, acts on its outcome and takes it down again.
 * Dialogs and end routines are reached through MainGameRows, where an unset entry is passed over.
 * Control runs on shared globals: MenuRequest names the next dialog, SurrenderGate blocks further
 * menus once a surrender is queued, and the four Player flags carry the outcome to Check_Game_End.
 * Start_Game_Play has to come before the first frame, because it resets MenuRequest and the gate;
 * End_Game_Play undoes its session start and its playback cursor hiding.
 */
#include <algorithm>
#include <cstdio>
#include <string>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "game/event.h"
#include "game/game_loop.h"
#include "game/keyboard.h"
#include "game/main_game.h"
#include "game/main_loop.h"
#include "game/queue.h"
#include "game/queue_ai.h"
#include "graphics/color/palette.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/file/file.h"
#include "io/text/string_table.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "platform/os/user_folder.h"
#include "platform/win32/win_types.h"
#include "scenario/scenario.h"
#include "scenario/scenario_rows.h"
#include "ui/dialogs/dialog_boxes.h"
#include "ui/options.h"

// The surrender question is the landed OK/Cancel box.
// Declared here: the window layer's header and the queue's both name a
// MoveWindow.
bool UpdateWindow(HWND window);

// The lambda fills the table during static initialisation. Confirm_Box is the one entry set here,
// and the others keep their null defaults until an owner assigns them.
MainGameRowTable MainGameRows = [] {
    MainGameRowTable rows;
    rows.Confirm_Box = Ask_OK_Cancel;
    return rows;
}();

namespace {

// Fades are given in ticks of 1/60 s.
constexpr uint32_t GAME_FADE_MS = 15 * 1000 / 60;
// 30 ticks make 500 ms, twice the 250 ms of the fade into the game. Multiplying by 1000 before
// dividing matters, since 30 / 60 in whole numbers would be 0.
constexpr uint32_t BLACK_FADE_MS = 30 * 1000 / 60;
// Show_Mouse calls that bring a hidden cursor back, at most.
constexpr int32_t MAX_SHOWS = 256;

void Run(void (*step)())
{
    if (step != nullptr) {
        step();
    }
}

bool Any_End_Flag()
{
    return PlayerWins || PlayerLoses || PlayerRestarts || PlayerAborts;
}

void Clear_End_Flags()
{
    PlayerWins = PlayerLoses = PlayerRestarts = PlayerAborts = false;
}

// Covers a house that has lost already or is marked to lose. A pending win is not included, so
// callers test IsToWin themselves.
bool Out_Of_Game(const HouseClass* house)
{
    return house->IsDefeated || house->IsToDie || house->IsToLose;
}

// Gives -1 when there is no player house, so an event can still be built.
int32_t Local_House()
{
    return PlayerPtr != nullptr ? PlayerPtr->ID : -1;
}

// The menu's own events; a full list drops them without a word.
void Queue_Destruct()
{
    OutList.Add(EventClass(Local_House(), EventType::DESTRUCT));
    // From here on Process_Menu_Request drops menu requests in every game type but GAME_NORMAL,
    // until the player is marked to win or a new game starts.
    SurrenderGate = false;
}

// Uses the sums Wait_For_Next_Frame collects. The division drops the fraction, so 1799 over 60
// samples gives 29; without samples the answer is 0.
int32_t Average_Fps()
{
    return FramesPerSecondSamples != 0 ? int32_t(FramesPerSecondSum / FramesPerSecondSamples) : 0;
}

// One dialog of the menu loop; the request afterwards.
int32_t Run_Menu(int32_t request)
{
    MainGameRowTable& rows = MainGameRows;
    // A dialog that ends with the request unchanged moves to `after`.
    const auto dialog = [request](void (*row)(), int32_t after) {
        // Answering 0 for a missing dialog ends the menu loop; returning the unchanged request
        // would repeat it forever.
        if (row == nullptr) {
            return 0;
        }
        row();
        // A dialog opens another by storing a new value in MenuRequest, and that choice wins over
        // `after`.
        return MenuRequest == request ? after : MenuRequest;
    };
    switch (request) {
    case 1:
        return dialog(rows.Game_Menu_Dialog, 0);
    case 2:
        // The question stands last in the condition, so it appears only while the player is still
        // in the game and not about to win.
        if (rows.Confirm_Box != nullptr && PlayerPtr != nullptr && !PlayerPtr->IsToWin && !Out_Of_Game(PlayerPtr) &&
            rows.Confirm_Box(StringTable_Fetch("TXT_SURRENDER", __FILE__, __LINE__))) {
            Queue_Destruct();
        }
        return 0;
    case 3:
        if (rows.Abort_Dialog != nullptr) {
            switch (rows.Abort_Dialog()) {
            case 2:
                Queue_Exit_Event();
                break;
            case 3:
                // The surrender goes into the list ahead of the exit, so the two events keep that
                // order.
                Queue_Destruct();
                Queue_Exit_Event();
                break;
            case 4:
                Queue_Destruct();
                break;
            case 5:
                // A restart does not pass through the event list. The flag is picked up by
                // Check_Game_End.
                PlayerRestarts = true;
                break;
            default:
                break;
            }
        }
        return 0;
    case 4:
        // Keyboard and sound return to the game controls (5) whatever they leave in MenuRequest;
        // the controls in turn lead back to the game menu (1).
        return rows.Keyboard_Dialog != nullptr ? (rows.Keyboard_Dialog(), 5) : 0;
    case 5:
        return dialog(rows.Game_Controls_Dialog, 1);
    case 6:
        return rows.Sound_Dialog != nullptr ? (rows.Sound_Dialog(), 5) : 0;
    case 7:
        return rows.Show_Page_Dialog != nullptr ? (rows.Show_Page_Dialog(), 0) : 0;
    case 8:
        return dialog(rows.Diplomacy_Dialog, 0);
    case 9:
        return dialog(rows.Restate_Dialog, 0);
    default:
        return 0;
    }
}

void Set_Tool_Tips_By_Option()
{
    if (ScenarioRows.Set_Tool_Tips != nullptr) {
        ScenarioRows.Set_Tool_Tips(Options.ToolTips);
    }
}

}  // namespace

void Start_Game_Play()
{
    Fade_Screen_Palette(GamePalette, GAME_FADE_MS, Call_Back);
    if (Keyboard != nullptr) {
        Keyboard->Clear();
    }
    if ((Session.DebugFlags & SessionData::RECORD_PLAYBACK) != 0) {
        if (Mouse != nullptr) {
            // End_Game_Play balances this with one Show_Mouse when the playback flag is still set.
            Mouse->Hide_Mouse();
        }
        FrameBlockReserved[0] = FrameBlockReserved[1] = 0;
    }
    if (Session.Type == GAME_INTERNET) {
        Run(MainGameRows.Start_Results_Timer);
    }
    Set_Tool_Tips_By_Option();
    // Without a scenario the input counts as unlocked.
    InputLocked = Scen != nullptr && Scen->InputLocked;
    // A request left over from the previous game would otherwise open a dialog after the first
    // frame.
    MenuRequest = 0;
    SurrenderGate = true;
    Session.Begin_Play();
}

void End_Game_Play()
{
    Run(MainGameRows.Release_Interface_Artwork);
    Session.End_Play();
    ScenarioOnScreen = false;
    Mono_Printf("Game loop finished. Average FPS = %d\n", Average_Fps());
    // Has to run while Session.Type still names the finished game, since the end of a playback
    // resets it to GAME_NORMAL below.
    Write_Network_Statistics();
    // The fade works on the palette, so a 16-bit screen goes without it.
    if (!ScreenIs16Bit) {
        static const PaletteClass black;
        Fade_Screen_Palette(black, BLACK_FADE_MS, Call_Back);
    }
    Run(MainGameRows.Restore_Screen);
    const bool playback = (Session.DebugFlags & SessionData::RECORD_PLAYBACK) != 0;
    if ((Session.DebugFlags & (SessionData::RECORD_ON | SessionData::RECORD_PLAYBACK)) != 0 &&
        Session.RecordFile != nullptr) {
        // One close serves both cases, the file being written and the file being played back.
        Session.RecordFile->Close();
    }
    if (!playback) {
        if (Session.Type == GAME_MODEM || Session.Type == GAME_NULL_MODEM) {
            Run(MainGameRows.Serial_Sign_Off);
        } else if (Session.Type == GAME_IPX) {
            Run(MainGameRows.Shutdown_Network);
        }
        // The range test relies on the session types from GAME_MODEM to GAME_INTERNET being
        // consecutive in the enumeration.
        if (Session.Type >= GAME_MODEM && Session.Type <= GAME_INTERNET) {
            Run(SessionRows.Write_MultiPlayer_Settings);
        }
    } else {
        // Clearing the flag and the type lets the next game start as an ordinary one. A playback
        // also skips the sign-offs above, whatever type its recording had.
        Session.DebugFlags &= ~uint32_t(SessionData::RECORD_PLAYBACK);
        Session.Type = GAME_NORMAL;
        if (Mouse != nullptr) {
            Mouse->Show_Mouse();
        }
    }
}

void Process_Menu_Request()
{
    if (MenuRequest == 0) {
        return;
    }
    if (Session.Type != GAME_NORMAL && PlayerPtr != nullptr) {
        // These early returns come before the timer is stopped and the mouse released, so nothing
        // has to be undone.
        if (Out_Of_Game(PlayerPtr)) {
            MenuRequest = 0;
            return;
        }
        if (!SurrenderGate) {
            if (!PlayerPtr->IsToWin) {
                MenuRequest = 0;
                return;
            }
            // A player marked to win gets the menus back even after a queued surrender.
            SurrenderGate = true;
        }
    }
    if (Scen != nullptr) {
        // Time spent in dialogs does not count as play time; the timer runs again at the end.
        Scen->ElapsedTimer.Stop();
    }
    if (Mouse != nullptr) {
        Mouse->Release_Mouse();
        // A negative level means hidden. The bound ends the loop even if the level never climbs to
        // 0.
        for (int32_t i = 0; i < MAX_SHOWS && Mouse->Get_Hide_Level() < 0; ++i) {
            Mouse->Show_Mouse();
        }
    }
    // A value outside 1..9 has no dialog and is cleared.
    while (MenuRequest != 0) {
        // Each pass returns the next dialog. Request 4 typically runs 4, 5, 1, 0: keyboard, game
        // controls, game menu, done.
        MenuRequest = Run_Menu(MenuRequest);
    }
    if (MainWindow != nullptr) {
        UpdateWindow(MainWindow);
    }
    if (Mouse != nullptr) {
        // The loop above has undone every hide, so a scenario with locked input needs its cursor
        // hidden again before the capture.
        if (Scen != nullptr && Scen->InputLocked) {
            Mouse->Hide_Mouse();
        }
        Mouse->Capture_Mouse();
    }
    Session.Begin_Play();
    if (Scen != nullptr) {
        Scen->ElapsedTimer.Start();
    }
}

bool Check_Game_End()
{
    if (!Any_End_Flag()) {
        return !GameActive;
    }
    // Raised for the whole of the end sequence and lowered before the return; an early return
    // added in between would leave it too high.
    ++Session.DialogNesting;
    if (Scen != nullptr) {
        Scen->Lock_Input();
    }
    void (*routine)() = nullptr;
    const bool decided = PlayerWins || PlayerLoses;
    if (decided) {
        const bool won = PlayerWins;
        if (ScenarioRows.Set_Tool_Tips != nullptr) {
            ScenarioRows.Set_Tool_Tips(false);
        }
        if ((Session.Type == GAME_IPX || Session.Type == GAME_INTERNET) && SessionRows.Game_Mode_Notice != nullptr) {
            SessionRows.Game_Mode_Notice(won);
        }
        // An unset Result_Reported counts as not yet reported, so the report is still sent.
        if (Session.Type == GAME_INTERNET &&
            (MainGameRows.Result_Reported == nullptr || !MainGameRows.Result_Reported())) {
            Run(MainGameRows.Report_Game_Result);
        }
        routine = won ? MainGameRows.Do_Win : MainGameRows.Do_Lose;
    } else {
        routine = PlayerRestarts ? MainGameRows.Do_Restart : MainGameRows.Do_Abort;
    }
    // A restart keeps the interface's artwork.
    const bool release = !PlayerRestarts || PlayerWins || PlayerLoses;
    // Cleared before the end routine runs, so that a flag the routine raises itself survives until
    // the next check. Everything that depends on the old flags is held in locals by now.
    Clear_End_Flags();
    if (release) {
        Run(MainGameRows.Release_Interface_Artwork);
    }
    Session.End_Play();
    Run(routine);
    Session.Begin_Play();
    // Needed in case the end routine has set the mark again, since Main_Loop cleared it on its own
    // way out.
    Clear_Main_Loop_Active();
    // Only a win or a loss switched the tool tips off, so only those bring them back.
    if (decided) {
        Set_Tool_Tips_By_Option();
    }
    --Session.DialogNesting;
    // Read after the routine: one that leaves GameActive set, for instance to go on playing,
    // yields false and the loop continues.
    return !GameActive;
}

void Write_Network_Statistics()
{
    if (Session.Type != GAME_INTERNET) {
        return;
    }
    const std::string path = User_Data_Folder() + "/mpstats.txt";
    FILE* const file = std::fopen(path.c_str(), "wt");
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "Frames: %d\n", GameFrame);
    std::fprintf(file, "Average FPS: %d\n", Average_Fps());
    std::fprintf(file, "Max MaxAhead: %d\n", Session.MaxMaxAhead);
    std::fprintf(file, "Latency setting: %d\n", Session.LatencyFudge);
    std::fprintf(file, "Game speed setting: %d\n", Options.GameSpeed);
    if (MainGameRows.Local_Addresses != nullptr) {
        uint8_t addresses[16][4] = {};
        // The clamp keeps the loop inside the 16 entries, whatever count the row returns.
        const int32_t count = std::clamp(MainGameRows.Local_Addresses(addresses, 16), 0, 16);
        for (int32_t i = 0; i < count; ++i) {
            std::fprintf(file, "Local address: %d.%d.%d.%d\n", addresses[i][0], addresses[i][1], addresses[i][2],
                         addresses[i][3]);
        }
    }
    for (const SessionData::PlayerStats& stats : Session.Stats) {
        // An empty name marks an unused slot.
        if (stats.Name[0] == '\0') {
            continue;
        }
        // The precision stops the print at the size of the field, so a name that fills it needs no
        // terminator.
        std::fprintf(file, "\nName: %.*s\n", int(sizeof(stats.Name)), stats.Name);
        std::fprintf(file, "Address: %d.%d.%d.%d\n", stats.Address[0], stats.Address[1], stats.Address[2],
                     stats.Address[3]);
        std::fprintf(file, "Max avg round trip: %d\n", stats.MaxAvgRoundTrip);
        std::fprintf(file, "Max round trip: %d\n", stats.MaxRoundTrip);
        std::fprintf(file, "Resends: %d\n", stats.Resends);
        std::fprintf(file, "Frame sync stalls: %d\n", stats.FrameSyncStalls);
        std::fprintf(file, "Command cound stalls: %d\n", stats.CommandCountStalls);
        std::fprintf(file, "Lost: %d\n", stats.Lost);
        std::fprintf(file, "Percent lost: %d\n", stats.PercentLost);
    }
    std::fclose(file);
}

std::vector<RowOwner> Main_Game_Missing_Rows()
{
    constexpr const char* OPTIONS = "Keyboard, sound, options and video dialogs, in-game menu, end credits, drop-ship";
    constexpr const char* SELECTION =
        "Message box, side/colour controls, map previews, skirmish, load/save, objectives, game selection";
    constexpr const char* BEACONS = "Running/input/drawing plans, player list, beacons";
    constexpr const char* LOGIN = "Log-in road, server and channel/player lists, entry flow, new account, patch dialogs";
    constexpr const char* ENDING = "Reinforcements, remaining trigger actions, mission end, carry-over, neurons";
    constexpr const char* RESULTS = "Tournament state, campaign, conflicts, results report, net-utility events";
    constexpr const char* ART = "Interface artwork, frames, map-selection engine; UI art pack";
    constexpr const char* SERIAL = "Serial port, modem settings, phone book, null-modem link";
    std::vector<RowOwner> missing;
// Fixes the list and the table, so that each line below names just a row and the group of work it
// waits for.
#define GAME_ROW(name, owner) LIST_MISSING_ROW(missing, MainGameRows, name, owner)
    GAME_ROW(Game_Menu_Dialog, OPTIONS)
    GAME_ROW(Abort_Dialog, OPTIONS)
    GAME_ROW(Keyboard_Dialog, OPTIONS)
    GAME_ROW(Game_Controls_Dialog, OPTIONS)
    GAME_ROW(Sound_Dialog, OPTIONS)
    GAME_ROW(Show_Page_Dialog, LOGIN)
    GAME_ROW(Diplomacy_Dialog, BEACONS)
    GAME_ROW(Restate_Dialog, SELECTION)
    GAME_ROW(Do_Win, ENDING)
    GAME_ROW(Do_Lose, ENDING)
    GAME_ROW(Do_Restart, ENDING)
    GAME_ROW(Do_Abort, ENDING)
    GAME_ROW(Start_Results_Timer, RESULTS)
    GAME_ROW(Report_Game_Result, RESULTS)
    GAME_ROW(Result_Reported, RESULTS)
    GAME_ROW(Release_Interface_Artwork, ART)
    GAME_ROW(Serial_Sign_Off, SERIAL)
#undef GAME_ROW
    return missing;
}
