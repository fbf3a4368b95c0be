#pragma once
#include <cstdint>

class GameINIClass;
class MixFileClass;

// The neutral archive "NEUTRAL.MIX"; the side archive "SIDECnn.MIX" (cached)
// and its supplement "SIDENCnn.MIX" of the prepared side (nn: side + 1); and
// a third side archive that is only released here. Null while not open.
extern MixFileClass* NeutralMix;
extern MixFileClass* SideMix;
extern MixFileClass* SideSupplementMix;
extern MixFileClass* SideExtraMix;

// The interface settings "UI.INI" of the prepared side.
extern GameINIClass UIINI;

// Deletes the neutral archive; true.
bool Release_Neutral_Mixfile();
// Opens "NEUTRAL.MIX" afresh; false when it cannot be opened.
bool Prepare_Neutral_Mixfile();
// Opens the archives of a side (-1: the side, 0 or 1, of the game disc in
// the drive) and reads "UI.INI" from them into UIINI, with the rules' command
// bar. False, after releasing the former side's archives, when the side
// archive or "UI.INI" is missing or the disc is neither of the two; the
// supplement may be missing.
bool Prepare_Side_Mixfiles(int32_t side);
// Deletes the three side archives (shut-down).
void Release_Side_Mixfiles();
