#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "foundation/wide_string.h"
#include "platform/win32/hwnd.h"

// A team a player may join in the lobby: joining writes ID into the
// player's team number. Owned by the game mode that built it.
class MultiplayerTeam {
public:
    MultiplayerTeam(const WideString& name, int32_t id);
    virtual ~MultiplayerTeam();
    MultiplayerTeam(const MultiplayerTeam&) = delete;
    MultiplayerTeam& operator=(const MultiplayerTeam&) = delete;

    // True when the index names a player of Session.Players.
    virtual bool Can_Join(int32_t player);
    virtual bool Join(int32_t player);
    // The name into a combo box, with ID as the item's data.
    int32_t Add_To_Combo(HWND combo);

    WideString Name;
    int32_t ID;
};

class MultiplayerBattleTeam : public MultiplayerTeam {
public:
    using MultiplayerTeam::MultiplayerTeam;
    // Named with the decimal text of its number.
    static MultiplayerBattleTeam* Create(int32_t number);
};

// "MP:ObserverTeam", -1.
class MultiplayerObserverTeam : public MultiplayerTeam {
public:
    MultiplayerObserverTeam();
};

// "MP:DefenderTeam", 1: admits one player.
class MultiplayerSiegeDefenderTeam : public MultiplayerTeam {
public:
    MultiplayerSiegeDefenderTeam();
    bool Can_Join(int32_t player) override;
};

// "MP:AttackerTeam", 2.
class MultiplayerSiegeAttackerTeam : public MultiplayerTeam {
public:
    MultiplayerSiegeAttackerTeam();
};

// Appends a team the mode then owns; a team the list cannot take is deleted.
void Add_Team(DynamicVectorClass<MultiplayerTeam*>& teams, MultiplayerTeam* team);
