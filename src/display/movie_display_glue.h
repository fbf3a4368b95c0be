#pragma once

// Gives movie playback its answers from the screen: the hidden page copied
// to the window, the redraw request and the in-game screen flag.
void Install_Movie_Display_Hooks();
