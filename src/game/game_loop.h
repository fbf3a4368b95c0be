#pragma once

// The in-game screen (the map view with its interface) is up.
inline bool InGameScreen = false;
