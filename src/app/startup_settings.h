#pragma once
#include <cstdint>

#include "app/surfaces.h"

class GameINIClass;

// What start-up reads of the settings file "KVO.INI", and the screen size it
// settles on.

// "KVO.INI" as read at start-up; the intro's write-back and the session's
// settings writers save it.
extern GameINIClass SettingsINI;
inline constexpr const char* SETTINGS_FILE_NAME = "KVO.INI";

// The settings' mode-toggle flag (the first screen is 640×400); their
// back-buffer flag is the surfaces' VideoBackBuffer.
inline bool AllowModeToggle = false;

// The screen size the mode choice settles on before any mode is tried:
// the asked size, or 640 × (480 on NT below 5 or with more than 2 MB of
// video memory, else 400).
struct ScreenModeRequest {
    int32_t Width = 0;
    int32_t Height = 0;
};
ScreenModeRequest Choose_Screen_Size(int32_t width, int32_t height, bool nt_below_5, uint32_t free_video_memory);

// The settings start-up reads: "Video" and "Network" of the INI into the
// options, the flags, the IPX socket and the bridge.
void Read_Startup_Settings(const GameINIClass& ini);
