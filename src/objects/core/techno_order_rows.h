#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"
#include "objects/core/mission_type.h"

// The spoken answers to orders (objects/core/techno_misc.cpp).
void Techno_Voice_Attack(TechnoClass& techno);
void Techno_Voice_Move(TechnoClass& techno);

// A mobile object's steps of a MEGAMISSION (objects/core/foot_orders.cpp).
bool Foot_Enter_Refused(TechnoClass& techno, AbstractClass* destination);
void Foot_Clear_Queued_Target(TechnoClass& techno);
bool Foot_Area_Guard(TechnoClass& techno, AbstractClass* target);
void Foot_Clear_Archive_And_Path(TechnoClass& techno);
// The techno keeps its archive target; a mobile object keeps the aux
// target, any other techno ignores it (objects/core/techno_order_rows.cpp).
void Techno_Set_Archive_Target(TechnoClass& techno, AbstractClass* target);
void Techno_Assign_Aux_Target(TechnoClass& techno, AbstractClass* aux);
// The vehicle's answer (objects/units/unit_missions_rows.cpp): it follows
// the vehicle of its LinkedUnit.
bool Unit_Follows_Leader(const TechnoClass& vehicle);

// The techno's first contact is a weapons factory
// (objects/units/building_combat.cpp).
bool Building_Leaving_Weapons_Factory(const TechnoClass& techno);

// The teams' answers (ai/team_member_rows.cpp).
void Team_Member_Leave_Unless_Unloading(TechnoClass& techno, MissionType mission);

// Steps of a techno's orders and cloaking that other parts of the game carry
// out. While an entry is null its step is skipped: planning mode is never
// on, the techno says nothing for an attack or a move, no techno is busy at
// a dock, nobody is in a team, no weapons factory holds a techno back from
// cloaking, and no vehicle follows a leader when its cloak closes.
struct TechnoOrderStepRows {
    // Send_Event, Player_Assign_Mission: planning mode takes the event;
    // false while it is off.
    bool (*Planning_Take)(const EventClass& event) = nullptr;
    // Player_Assign_Mission: the spoken answers to an attack and a move.
    void (*Voice_Attack)(TechnoClass& techno) = ::Techno_Voice_Attack;
    void (*Voice_Move)(TechnoClass& techno) = ::Techno_Voice_Move;

    // MEGAMISSION: an Enter order a mobile object is already carrying out
    // into the building it is in contact with; true drops the order.
    bool (*Enter_Refused)(TechnoClass& techno, AbstractClass* destination) = ::Foot_Enter_Refused;
    // MEGAMISSION: the techno is busy at a dock. A dock that lets it go is
    // told goodbye and the techno stops being busy (false); true while it
    // stays busy, so its contact is not told goodbye.
    bool (*Stays_Busy)(TechnoClass& techno) = nullptr;
    // MEGAMISSION: a mobile object in a team leaves it unless unloading.
    void (*Leave_Team)(TechnoClass& techno, MissionType mission) = ::Team_Member_Leave_Unless_Unloading;
    // MEGAMISSION: a mobile object drops its queued navigation target and
    // the techno the field after its target.
    void (*Clear_Queued_Target)(TechnoClass& techno) = ::Foot_Clear_Queued_Target;
    // MEGAMISSION: Area Guard of a mobile object guards `target` (its
    // destination and archive target, the target cleared); true when it
    // took the order.
    bool (*Area_Guard)(TechnoClass& techno, AbstractClass* target) = ::Foot_Area_Guard;
    // MEGAMISSION: a mobile object drops its archive target and its path.
    void (*Clear_Archive_And_Path)(TechnoClass& techno) = ::Foot_Clear_Archive_And_Path;
    // MEGAMISSION: a mobile object keeps the aux target.
    void (*Assign_Aux_Target)(TechnoClass& techno, AbstractClass* aux) = ::Techno_Assign_Aux_Target;
    // ARCHIVE: the techno's archive target (home building, rally point).
    void (*Set_Archive_Target)(TechnoClass& techno, AbstractClass* target) = ::Techno_Set_Archive_Target;

    // Update_Cloak: the techno's first contact is a weapons factory it is
    // leaving.
    bool (*Leaving_Weapons_Factory)(const TechnoClass& techno) = ::Building_Leaving_Weapons_Factory;
    // Update_Cloak: the vehicle follows a leader, so a closed cloak opens
    // again at once.
    bool (*Follows_Leader)(const TechnoClass& vehicle) = ::Unit_Follows_Leader;
};
extern TechnoOrderStepRows TechnoOrderRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Order_Missing_Rows();

