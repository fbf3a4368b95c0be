/*
 * Decides which maps a mode accepts: random maps by the mode's virtual switch, others by its
 * MapFilter.
 */
#include "net/modes/game_mode.h"
#include "net/session/map_list.h"
#include "net/session/session.h"

bool MultiplayerGameMode::Is_Map_Allowed(const MultiMission& map)
{
    if (map.Is_Random_Map()) {
        return Random_Maps_Allowed();
    }
    return map.Supports_Game_Mode(MapFilter.Peek());
}

int32_t MultiplayerGameMode::First_Allowed_Map()
{
    // Gives an index into Session.Scenarios, not an ID; null entries are skipped.
    for (int32_t i = 0; i < Session.Scenarios.Count(); ++i) {
        if (Session.Scenarios[i] != nullptr && Is_Map_Allowed(*Session.Scenarios[i])) {
            return i;
        }
    }
    return -1;
}
