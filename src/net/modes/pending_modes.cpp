// Placeholders until the modes are built; this file goes away then.
#include "net/modes/game_mode.h"
#include "net/modes/mp_team.h"
#include "net/session/session.h"

// Whatever descriptions the session holds stay as they are, because the body is empty.
void SessionClass::Read_Scenario_Descriptions() {}

// The parameters of these bodies are unnamed because nothing reads them.
void MultiplayerGameMode::Read_Modes() {}
void MultiplayerGameMode::Read_Mode_Section(const char*, const InitializerBase&) {}
void MultiplayerGameMode::Delete_Modes() {}
void MultiplayerGameMode::Fill_Mode_Combo(HWND, int32_t) {}
void MultiplayerGameMode::Fill_Mode_List(HWND, int32_t) {}
// No map passes, which agrees with the -1 from First_Allowed_Map below.
bool MultiplayerGameMode::Is_Map_Allowed(const MultiMission&) { return false; }
// A caller must be ready for null whatever team number it asks for.
MultiplayerTeam* MultiplayerGameMode::Find_Team(int32_t) { return nullptr; }
bool MultiplayerGameMode::Generate_Units() { return false; }
// Picking a mode succeeds, although steps such as Generate_Units and Assign_Start_Points report
// failure.
bool MultiplayerGameMode::Select() { return true; }
int32_t MultiplayerGameMode::First_Allowed_Map() { return -1; }
void MultiplayerGameMode::Fill_Map_Combo(HWND, DynamicVectorClass<MultiMission*>&, MultiMission*) {}
void MultiplayerGameMode::Fill_Map_List(HWND, DynamicVectorClass<MultiMission*>&, MultiMission*) {}
void MultiplayerGameMode::Fill_Team_Combo(HWND, int32_t) {}
int32_t MultiplayerGameMode::Choose_Player_House() { return -1; }
bool MultiplayerGameMode::Assign_Start_Points(bool) { return false; }
// The list stays as the caller passed it, with no team added.
void MultiplayerGameMode::Build_Teams(DynamicVectorClass<MultiplayerTeam*>&) {}
// The default cell is what Assign_Start_Points in start_forces.cpp takes to mean no start; the
// taken flags are not touched.
Cell MultiplayerGameMode::Pick_Start_Cell(int32_t, DynamicVectorClass<Cell>&, bool*) { return Cell{}; }
bool MultiplayerGameMode::Create_Base_Unit(HouseClass*, int32_t&) { return false; }
bool MultiplayerGameMode::Create_Starting_Units(HouseClass*, int32_t&) { return false; }
bool MultiplayerBattle::Skirmish_Allowed() { return true; }
bool MultiplayerSiege::Select() { return true; }
// The answer is false with nothing written to the message, so the caller's text stays as it was.
bool MultiplayerSiege::Validate_Teams(WideString&) { return false; }
bool MultiplayerSiege::Prepare_Teams() { return true; }
bool MultiplayerSiege::Random_Maps_Allowed() { return false; }
// Passes the base class's answer on, so a change there reaches siege as well.
bool MultiplayerSiege::Scenario_Read() { return MultiplayerGameMode::Scenario_Read(); }
bool MultiplayerSiege::Assign_Start_Points(bool) { return false; }
void MultiplayerSiege::Build_Teams(DynamicVectorClass<MultiplayerTeam*>&) {}
bool MultiplayerSiege::Create_Base_Unit(HouseClass*, int32_t&) { return false; }
bool UnholyAlliance::Select() { return true; }
bool UnholyAlliance::Validate_Teams(WideString&) { return false; }
bool UnholyAlliance::Prepare_Teams() { return true; }
bool UnholyAlliance::Create_Base_Unit(HouseClass*, int32_t&) { return false; }
bool FreeForAll::Select() { return true; }
bool FreeForAll::Validate_Teams(WideString&) { return false; }
bool FreeForAll::Prepare_Teams() { return true; }
void FreeForAll::Fill_Team_Combo(HWND, int32_t) {}
bool Megawealth::Game_Started() { return true; }
// This body does its full work, so Name and ID hold the given values even though joining is
// refused below.
MultiplayerTeam::MultiplayerTeam(const WideString& name, int32_t id) : Name(name), ID(id) {}
MultiplayerTeam::~MultiplayerTeam() = default;
// A virtual method needs a definition even if nobody calls it, since the class's vtable refers to
// it.
bool MultiplayerTeam::Can_Join(int32_t) { return false; }
bool MultiplayerTeam::Join(int32_t) { return false; }
