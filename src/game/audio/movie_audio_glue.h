#pragma once

// Gives movie playback its answers from the audio engine: whether the engine
// has a device, its DirectSound object and attenuations, the fades of the
// game's sounds and of speech, pausing and resuming every sound, holding,
// pausing and fading the streams, and the primary buffer's format around a
// movie; and installs the engine's output, bank and stream rows
// (Install_Audio_Rows). The voice-volume answer stays unset.
void Install_Movie_Audio_Hooks();
