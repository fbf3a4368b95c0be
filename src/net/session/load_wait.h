#pragma once
#include <cstdint>

// While a network game's scenario loads: every player's progress reaches
// the others, and the start waits until all have finished.

// Global message 15 (unacknowledged) to every other player when the percent
// differs from the last one sent: the player's name at 4, the percent (u32)
// at 47.
void Report_Peer_Progress(int32_t percent);
// Router games, while a frame wait waits: global message 39 with the local
// player's name and house ID to every other player, unacknowledged, so
// their reconnect bars see this machine is alive.
void Send_Still_Here();
// The next report goes out whatever it says.
void Reset_Peer_Progress();

// Polls until the players' mean progress reaches 0.9995 (true). After 3600
// ticks without change every other player below 0.999 is dropped (false).
// True at once while no progress screen is up.
bool Wait_Network_Players();
constexpr uint32_t LOAD_STALL_TICKS = 3600;

// Internet games: every other player's address becomes a UDP broadcast
// address of the transport.
void Add_Broadcast_Addresses();
