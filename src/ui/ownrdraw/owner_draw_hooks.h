#pragma once

// Empties every owner-draw table; safe with nothing held. The entry runs it
// at exit as ShutdownRows.Release_Owner_Draw.
void Release_Owner_Draw();
