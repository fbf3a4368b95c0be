#pragma once
#include <cstdint>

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

// The in-game menu asked for between frames; 0 for none (1 options, 7 the
// online page).
inline int32_t MenuRequest = 0;

// The frame rate: logic passes run since the last sample, and the last
// sample (passes in about a second).
inline int32_t FramesThisPeriod = 0;
inline int32_t LastFramesPerSecond = 0;

// The service routine that long work calls between its steps: network,
// music, sound. Network and audio are not running yet, so it has nothing to
// serve.
void Call_Back();
