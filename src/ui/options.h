#pragma once
#include <cstdint>

// The player's settings: game speed, volumes, scrolling, keys.
class OptionsClass {
public:
    // The screen size asked for by the command line or the settings file;
    // -1 while neither set it.
    int32_t ScreenWidth = -1;
    int32_t ScreenHeight = -1;
    // 0, 1 or 2: how finely the map's light tints are told apart, and which
    // light sources count.
    int32_t DetailLevel = 2;
    // 0 (fastest) to 6.
    int32_t GameSpeed = 3;
    // Edge scrolling: its method and its rate.
    int32_t ScrollMethod = 0;
    int32_t ScrollRate = 3;
    bool ToolTips = true;
    // The sidebar page may take video memory.
    bool AllowVRAMSidebar = false;
    // The music switch: off, the game loop silences the music and a loaded
    // game starts none.
    bool InGameMusic = true;
    // The pending building's range circle; not kept in the settings file.
    bool ShowPlacementRange = true;

    // A rate of frames per step, slowed or sped for the game speed.
    int32_t Scaled_Rate(int32_t rate) const;
};

extern OptionsClass Options;
