#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "foundation/vector.h"
#include "net/modes/game_mode.h"

class MultiplayerTeam;

// The modes' work that the lobby dialogs carry out: filling their combo and
// list boxes. While an entry is null the box is left as it is. Cooperative
// makes the "Cooperative" section's modes; while it is null their entries
// are skipped.
struct GameModeRowTable {
    void (*Fill_Mode_Combo)(HWND combo, int32_t selected_id) = nullptr;
    void (*Fill_Mode_List)(HWND list, int32_t selected_id) = nullptr;
    void (*Fill_Map_Combo)(MultiplayerGameMode& mode, HWND combo, DynamicVectorClass<MultiMission*>& maps,
                           MultiMission* selected) = nullptr;
    void (*Fill_Map_List)(MultiplayerGameMode& mode, HWND list, DynamicVectorClass<MultiMission*>& maps,
                          MultiMission* selected) = nullptr;
    void (*Fill_Team_Combo)(MultiplayerGameMode& mode, HWND combo, int32_t player) = nullptr;
    // The free-for-all box: the player's own team and the observers.
    void (*Fill_Free_For_All_Team_Combo)(MultiplayerGameMode& mode, HWND combo, int32_t player) = nullptr;
    // The new item's index, or -1.
    int32_t (*Add_To_Combo)(MultiplayerTeam& team, HWND combo) = nullptr;
    const MultiplayerGameMode::InitializerBase* Cooperative = nullptr;
};
extern GameModeRowTable GameModeRows;
std::vector<RowOwner> Game_Mode_Missing_Rows();
