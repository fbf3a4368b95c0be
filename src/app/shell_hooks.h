#pragma once

// Gives the lower layers and the game's frames their answers from the window
// layer, the keyboard queue and the machine: movie playback's message pump,
// keys, client origin, wait and log; the screen's next key; the scenario's
// input lock and game suspension (keyboard, sound, drag selection, cursor
// shape, redraw) and processor class; the dialogs and the game loop their
// screen restore.
void Install_Shell_Hooks();
