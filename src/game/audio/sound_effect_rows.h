#pragma once

// The rows through which the audio engine, the houses, the debug screen,
// the session and the trigger actions reach the event system and the sound
// effects. Installed with the sound output's rows.
void Install_Sound_Effect_Rows();
