#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"

// The in-game screen (the map view with its interface) is up.
inline bool InGameScreen = false;

// Nonzero while a dialog of the game loop owns the screen: the main window
// then paints nothing.
inline int32_t InGameDialogState = 0;
// Set: regaining the focus leaves the mouse released.
inline bool SuppressMouseRecapture = false;
// "-MPDEBUG": the multiplayer debug display and the extra synchronisation
// information.
inline bool MultiplayerDebug = false;
inline bool ExtraSyncLogging = false;
// A scenario's map is on the screen: set when it is shown, cleared when the
// game ends.
inline bool ScenarioOnScreen = false;

// The end of a game, acted on between frames: the local player won or lost
// (the house code sets these), chose to restart the mission, or an EXIT event
// ran.
inline bool PlayerWins = false;
inline bool PlayerLoses = false;
inline bool PlayerRestarts = false;
inline bool PlayerAborts = false;

// What the game selection does as it starts the chosen game, once the
// session's game type is set: GameActive raised, and the four end flags,
// the processing-time sums and the dialog nesting count cleared, so nothing
// of the game before (one that ended with the player's loss) reaches it.
void Enter_Chosen_Game();

// The in-game menu asked for between frames; 0 for none (1 options, 7 the
// online page).
inline int32_t MenuRequest = 0;

// The frame rate: logic passes run since the last sample, and the last
// sample (passes in about a second).
inline int32_t FramesThisPeriod = 0;
inline int32_t LastFramesPerSecond = 0;

// The shell's two state words: the movie player treats the game as running
// normally while bit 1 of the first and the whole second are clear.
inline uint32_t GameModeWord = 0;
inline int32_t GameStateCode = 0;

// The service routine that every long wait calls between its steps: the
// sound engine, then by game type the global channel (local network and
// internet), the serial link and the online client (once per calendar
// second). Keeps no state but the last online pump time.
void Call_Back();
// The same, as a callback that answers whether to stop: always false.
bool Call_Back_Hook();

// Work of Call_Back that later owners carry out; a null entry is skipped.
struct CallBackRowTable {
    // The serial link's service and, on a generated map, its loading
    // progress messages; the link's status bit 0 (type 1 is serviced only
    // while it is set).
    void (*Serial_Service)() = nullptr;
    bool (*Serial_Link_Up)() = nullptr;
    // The online client's chat and network-utility pump; true while the
    // connection was lost during the game.
    void (*Online_Pump)() = nullptr;
    bool (*Online_Lost)() = nullptr;
};
extern CallBackRowTable CallBackRows;
std::vector<RowOwner> Call_Back_Missing_Rows();

// Gives the lower layers the game loop's answers: the sound engine's and the
// archive cache's idle callback, whether a recording is played back (the
// view), a dialog's game frame and whether frames are held. (Movies learn
// whether the game runs normally from Install_Movie_Display_Hooks.)
void Install_Game_Loop_Rows();
