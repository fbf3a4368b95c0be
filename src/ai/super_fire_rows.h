#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/lightning_storm.h"

// What a fired super weapon has other parts of the game do. While an entry
// is null its step is skipped: no storm rages (so none is ever in progress),
// the objects of a chrono warp's block stay where they are, no paradrop
// plane comes and no announcement leaves the announcer's queue. The super is
// spent and recharges all the same.
struct SuperFireRowTable {
    // A storm at the cell for `duration` frames, or after `deferment` frames,
    // owned by the house.
    void (*LightningStorm_Start)(int32_t duration, int32_t deferment, Cell cell, HouseClass* owner) =
        &LightningStorm::Start;
    // A storm rages now.
    bool (*LightningStorm_Is_Active)() = &LightningStorm::Is_Active;
    // A storm rages or waits to start: no second one is called.
    bool (*LightningStorm_In_Progress)() = &LightningStorm::In_Progress;
    // Asks a raging storm to end; true when one was active.
    bool (*LightningStorm_Request_Stop)() = &LightningStorm::Request_Stop;
    // "Msg:LightningStormActive" in the message list, in the player's colour.
    void (*LightningStorm_Print_Active)() = &LightningStorm::Print_Active;
    // The chrono warp's move of one object: a teleport locomotor piggybacks
    // its own, the object's warp flag and destination coordinate are set
    // and it heads for the destination cell.
    void (*Chrono_Teleport)(FootClass& object, const Coordinate& destination, Cell destination_cell) = nullptr;
    // One plane of the aircraft type carrying `number` of the infantry type
    // to the cell with the mission; the planes sent.
    int32_t (*Send_Paradrop_Plane)(HouseClass* house, int32_t plane_type, int32_t planes, int32_t mission,
                                   CellClass* target, CellClass* destination, int32_t infantry_type,
                                   int32_t number) = nullptr;
    // The announcement leaves the announcer's queue if it still waits there.
    void (*Speech_Remove)(const char* name) = nullptr;
};
extern SuperFireRowTable SuperFireRows;

// A step still null and the work that fills it, in declaration order.
std::vector<RowOwner> Super_Fire_Missing_Rows();
