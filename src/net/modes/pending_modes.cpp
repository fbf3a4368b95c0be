// Placeholders until the modes are built; this file goes away then.
#include "net/modes/game_mode.h"
#include "net/modes/mp_team.h"

bool MultiplayerGameMode::Generate_Units() { return false; }
bool MultiplayerGameMode::Assign_Start_Points(bool) { return false; }
Cell MultiplayerGameMode::Pick_Start_Cell(int32_t, DynamicVectorClass<Cell>&, bool*) { return Cell{}; }
bool MultiplayerGameMode::Create_Base_Unit(HouseClass*, int32_t&) { return false; }
bool MultiplayerGameMode::Create_Starting_Units(HouseClass*, int32_t&) { return false; }
bool MultiplayerSiege::Assign_Start_Points(bool) { return false; }
bool MultiplayerSiege::Create_Base_Unit(HouseClass*, int32_t&) { return false; }
bool UnholyAlliance::Create_Base_Unit(HouseClass*, int32_t&) { return false; }

// The session's own draw takes this one's place.
#include "net/session/session.h"
int32_t Random_Multiplayer_Country() { return -1; }
