#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/effects/bomb_answers.h"

struct Cell;
enum RTTIType : int32_t;

// The infantry's cheer, the house's Special_For_All
// (objects/units/infantry_rows.cpp).
void Infantry_All_Cheer(HouseClass& house);
// The animations' answer (objects/effects/anim.cpp).
void Event_Animation(AnimTypeClass* type, HouseClass* owner, int32_t x, int32_t y);
// The techno's answers (objects/core/techno_orders.cpp).
void Event_Mega_Mission(const EventClass& event, TechnoClass& object);
void Event_Mega_Mission_F(const EventClass& event, TechnoClass& object);
void Event_Archive(TechnoClass& object, TargetClass target);
// The foot objects' answer (game/group_spread.cpp).
void Event_Group_Spread(EventClass* run, int32_t count);
// The network save (objects/core/save_game.h).
void Save_Network_Game();
// The objects' answers to IDLE, SCATTER and DEPLOY
// (objects/core/foot_orders.cpp).
void Event_Idle(TechnoClass& object);
void Event_Scatter(TechnoClass& object);
void Event_Deploy(TechnoClass& object);
// The buildings' answers to POWERON, POWEROFF and PRIMARY
// (objects/units/building_events.cpp).
void Event_Power_On(BuildingClass& building);
void Event_Power_Off(BuildingClass& building);
void Event_Primary(BuildingClass& building);
// The house's answers to its production, placement, wall sale and
// surrender orders (ai/house_events.cpp).
void Event_Place(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag, Cell cell);
void Event_Produce(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag);
void Event_Suspend(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag);
void Event_Abandon(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag);
void Event_Sell_Cell(HouseClass& house, Cell cell);
// HouseClass::Place_Special (ai/super_fire.cpp).
void House_Place_Special(HouseClass& house, int32_t index, Cell cell);
void Event_Destruct(HouseClass& house);
// ABOUTTOEXIT and ADDRESSCHANGE (game/net_frame.cpp).
void Execute_About_To_Exit(const EventClass& event);
void Execute_Address_Change(const EventClass& event);
// REMOVEPLAYER (net/session/connection_loss.cpp).
void Execute_Remove_Player(const EventClass& event, HouseClass& house);

// A timed message over the game view in the house's colour; "%s" or "%ls"
// of the text gets the house's name.
void House_Message(const char* label, const HouseClass& house, int32_t ticks);
// The life of such a message: the rules' message delay, in ticks.
int32_t Message_Ticks();

// The steps of event execution that other parts of the game carry out.
// EventClass::Execute does the common work first: it resolves the object,
// refuses one that is gone, inactive or owned by another house than the
// event's, and checks every house, kind and index before a row sees it. A
// row gets only what passed. While a row is null its event does nothing,
// as its owner's off state would: no planning mode, no production, nobody
// to cheer.
struct EventRowTable {
    // The planning mode: drops the object's plan (a mission order passes
    // itself along, so that an order of the plan keeps it); takes a planned
    // MEGAMISSION and PLANCONNECT, PLANCOMMIT and PLANNODEDELETE whole.
    void (*Planning_Drop_Plan)(TechnoClass& object, const EventClass* event) = nullptr;
    void (*Planning_Execute)(const EventClass& event) = nullptr;

    // MEGAMISSION (and MEGAMISSION_F by its own form) for a live, owned
    // techno on the map; ARCHIVE: the techno remembers the second target.
    void (*Mega_Mission)(const EventClass& event, TechnoClass& object) = ::Event_Mega_Mission;
    void (*Mega_Mission_F)(const EventClass& event, TechnoClass& object) = ::Event_Mega_Mission_F;
    void (*Archive)(TechnoClass& object, TargetClass target) = ::Event_Archive;

    // IDLE and SCATTER of an owned mobile object out of limbo; DEPLOY of an
    // owned object out of limbo that is no aircraft. The busy (docked) flag,
    // the mission and the pending enter target are the row's to test.
    void (*Idle)(TechnoClass& object) = ::Event_Idle;
    void (*Scatter)(TechnoClass& object) = ::Event_Scatter;
    void (*Deploy)(TechnoClass& object) = ::Event_Deploy;
    // DEPLOY: the building type of the object's cell forbids deploying.
    bool (*No_Deploy_Cell)(const TechnoClass& object) = nullptr;
    // IDLE: the spawn manager of the object calls its spawns back.
    void (*Spawn_Recall)(SpawnManagerClass& manager) = nullptr;

    // ANIMATION: the type (null: the rules' default), its owner (null for
    // none) and the place in leptons.
    void (*Animation)(AnimTypeClass* type, HouseClass* owner, int32_t x, int32_t y) = ::Event_Animation;

    // The house's production: an owned building out of limbo powers on or
    // off (its type's flag is the row's to test) or toggles primary; a
    // techno type of a valid kind and index is placed, produced, suspended
    // or abandoned; a wall cell on the map is sold; the house resigns.
    void (*Power_On)(BuildingClass& building) = ::Event_Power_On;
    void (*Power_Off)(BuildingClass& building) = ::Event_Power_Off;
    void (*Primary)(BuildingClass& building) = ::Event_Primary;
    void (*Place)(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag, Cell cell) = ::Event_Place;
    void (*Produce)(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag) = ::Event_Produce;
    void (*Suspend)(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag) = ::Event_Suspend;
    void (*Abandon)(HouseClass& house, RTTIType kind, int32_t index, uint32_t flag) = ::Event_Abandon;
    void (*Sell_Cell)(HouseClass& house, Cell cell) = ::Event_Sell_Cell;
    void (*Destruct)(HouseClass& house) = ::Event_Destruct;

    // SPECIAL_PLACE: the house's super weapon of a valid index fires at a
    // cell on the map.
    void (*Special_Place)(HouseClass& house, int32_t index, Cell cell) = ::House_Place_Special;

    // DETONATE: the techno carries a bomb; the row sets it off when the
    // bomb belongs to the house and the rules allow its kind.
    void (*Detonate)(HouseClass& house, TechnoClass& object) = ::Bomb_Detonate_Order;

    // SAVEGAME.
    void (*Save_Game)() = ::Save_Network_Game;

    // The connection manager's events: REMOVEPLAYER of a valid house,
    // ABOUTTOEXIT, ADDRESSCHANGE (only for the sender's own index, which the
    // row knows).
    void (*Remove_Player)(const EventClass& event, HouseClass& house) = ::Execute_Remove_Player;
    void (*About_To_Exit)(const EventClass& event) = ::Execute_About_To_Exit;
    void (*Address_Change)(const EventClass& event) = ::Execute_Address_Change;

    // ALLCHEER: the house's infantry cheer.
    void (*All_Cheer)(HouseClass& house) = ::Infantry_All_Cheer;

    // The group spread of one run of MissionBatch (two or more records of
    // one mission, target and destination): may rewrite each record's
    // destination.
    void (*Group_Spread)(EventClass* run, int32_t count) = ::Event_Group_Spread;
};
extern EventRowTable EventRows;

// An entry still null and the work that fills it.
using EventRowOwner = RowOwner;
std::vector<EventRowOwner> Event_Missing_Rows();
