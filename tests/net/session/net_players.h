#pragma once
// The players of a local-network test game: each named house becomes human
// with a session player of the same name, the first the local one, at node
// `first_node` + its place.
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "ai/house.h"
#include "foundation/wide_char.h"
#include "net/session/session.h"
#include "world/test_world.h"

inline void Add_Net_Players(const TestWorld& world,
                            std::initializer_list<std::pair<const char*, const char16_t*>> players,
                            uint8_t first_node)
{
    uint8_t node = first_node;
    for (const auto& [country, name] : players) {
        HouseClass* house = world.House(country);
        house->IsHuman = true;
        Wide_Copy(house->WideUIName, name, HouseClass::WIDE_NAME_LENGTH + 1);
        NodeNameType* player = new NodeNameType;
        Wide_Copy(player->Name, name, 20);
        player->ID = house->ID;
        player->Address.NodeAddress[5] = node++;
        Session.Players.Add(player);
    }
    Session.NumPlayers = int32_t(players.size());
    Session.Type = GAME_IPX;
}
