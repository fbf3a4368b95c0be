#pragma once

// Gives the screen chain, the side archives, the repaints, the game loop and
// the load of a saved game what they ask of the interface artwork. The
// shut-down's release lies with the program's entry, which calls
// Free_UI_Art through its own row.
void Install_UI_Art_Hooks();
