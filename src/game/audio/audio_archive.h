#pragma once

// Fills the engine's rows that reach the program's sound output, its sample
// bank and its streams: the DirectSound driver (told where the main window
// is), "AUDIO.MIX" opened with the program's key and the bank "audio" in it,
// and the streamer thread.
void Install_Audio_Rows();
