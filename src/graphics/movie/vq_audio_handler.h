#pragma once
#include <cstdint>

class VQAPlayer;

// The sound output of VQA movies. The player's sound blocks stream through
// a looping DirectSound buffer of two blocks, fed from a 16 ms multimedia
// timer, and the sound actually played serves as the player's clock (60
// ticks a second), so that pictures follow the sound. One stream at a time.
//
// The handler ops and the clock run on the player's thread, the timer
// procedure on the timer's; the stream's fields are shared under one
// re-entrant lock, since the player's get-block function, called with the
// lock held, hands its block back through the handler.

// The player's sound handler: VQA_SOUND_* ops; VQAERR_NONE on success,
// VQAERR_AUDIO_STREAM on failure.
// Besides the player's ops, 8 resumes a paused stream.
intptr_t Ahandle_Handler(VQAPlayer* player, int32_t op, intptr_t a1, intptr_t a2);

// The player's clock while the stream is open, from the sound played.
uint32_t Ahandle_Clock(VQAPlayer* player);
// The program's clock (1/60 s), for movies without sound.
uint32_t Ahandle_Plain_Clock(VQAPlayer* player);

// The timer's callback; user is the player.
void Ahandle_Timer_Proc(uint32_t id, uint32_t message, uintptr_t user, uintptr_t reserved1, uintptr_t reserved2);

// Stop or restart the open stream's buffer, without a player.
void Ahandle_Pause_Stream();
void Ahandle_Resume_Stream();

// The timer event of the open stream; 0 when none.
uint32_t Ahandle_Timer_Event();

constexpr int32_t AHANDLE_OP_RESUME = 8;
// Milliseconds between feeding decisions.
constexpr uint32_t AHANDLE_TIMER_PERIOD = 16;
