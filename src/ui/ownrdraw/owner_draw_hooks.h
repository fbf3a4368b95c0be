#pragma once

// Empties every owner-draw table; safe with nothing held. The entry runs it
// at exit as ShutdownRows.Release_Owner_Draw.
void Release_Owner_Draw();
// Fills the dialog driver's owner-draw row (the entry, which owns the
// shut-down rows, gives them Release_Owner_Draw beside it).
void Install_Owner_Draw_Hooks();
