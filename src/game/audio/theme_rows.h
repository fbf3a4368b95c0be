#pragma once

// The rows through which the audio engine's service pass, the game loop's
// music step, the scenario start, the trigger actions and the team scripts
// reach the music player. Installed with the sound output's rows.
void Install_Theme_Rows();

// The game loop's music step: with the music switch on and neither a theme
// playing nor one queued, the next is chosen; with it off, the music fades
// and silence is queued.
void Theme_Music_Step();
