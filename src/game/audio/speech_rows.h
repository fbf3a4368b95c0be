#pragma once

struct MoviePlayHooks;

// The rows through which the audio engine, the houses, the supers, the debug
// screen, the chat, the side set-up, the session and the trigger actions reach
// the announcer and the taunts. Movie playback's speech pause and resume go
// into `movie` when it is given (the movie player links apart).
void Install_Speech_Rows(MoviePlayHooks* movie = nullptr);
