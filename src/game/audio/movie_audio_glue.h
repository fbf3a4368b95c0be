#pragma once

// Gives movie playback its answers from the audio engine: whether the engine
// has a device, the fades of the game's sounds and of speech, and pausing
// and resuming every sound. The sound object, attenuation, primary format,
// stream and voice-volume answers stay unset.
void Install_Movie_Audio_Hooks();
