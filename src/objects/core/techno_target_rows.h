#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// Steps of target scans, retaliation and calls for help that other parts of
// the game carry out. While an entry is null its step is skipped: no team
// makes a mover scan or forbids a target, a spawner on the move never scans,
// nobody escorts or attacks allies by order, no building takes occupants or
// is mended, no teams are suspended on a call for help, and a hit mover with
// no target never counts as on its way.
// The foot objects' answers (objects/core/foot_move.cpp).
bool Foot_At_Final_Destination(const TechnoClass& foot);
bool Foot_Has_Destination(const TechnoClass& foot);
// The help-response countdown of a foot object (its AuxTimer) and its
// evaluation of an attacker (foot_death.cpp).
bool Foot_Help_Response_Running(const TechnoClass& attacker);
void Foot_Start_Help_Response(TechnoClass& attacker, int32_t frames);
int32_t Foot_Response_Value(TechnoClass& candidate, TechnoClass& attacker);

// A Repairable, ClickRepairable building type
// (objects/units/building_combat.cpp).
bool Building_Repairable_By(const TechnoTypeClass& type, const HouseClass& house);
// The building takes the infantry in (objects/units/building_capture.cpp).
bool Building_Accepts_Occupant(const TechnoClass& building, const TechnoClass& occupant);

// The infantry's attack-allies flag (objects/units/infantry_rows.cpp).
bool Infantry_Attacks_Allies(const TechnoClass& infantry);

// The teams' answers (ai/team_member_rows.cpp).
bool Team_Is_Aggressive(const TechnoClass& foot);
bool Team_Is_Loose_Recruit(const TechnoClass& foot);
void Team_Suspend_Below(HouseClass& house, int32_t priority);
int32_t Team_Membership_State(const TechnoClass& foot);

struct TechnoTargetStepRows {
    // Should_Scan_For_Target: the foot object moves with a team whose type
    // is Aggressive and not LooseRecruit.
    bool (*In_Aggressive_Team)(const TechnoClass& foot) = ::Team_Is_Aggressive;
    // Should_Scan_For_Target: the spawner foot object stands on its
    // destination cell with no planning steps left.
    bool (*At_Final_Destination)(const TechnoClass& foot) = ::Foot_At_Final_Destination;
    // Can_Retaliate: the foot object is in a team whose type is
    // LooseRecruit.
    bool (*In_Loose_Recruit_Team)(const TechnoClass& foot) = ::Team_Is_Loose_Recruit;
    // Can_Retaliate: the foot object escorts the attacker. Nothing in the
    // game gives a foot object an escort yet, so nothing fills it.
    bool (*Is_Escorting)(const TechnoClass& foot, const TechnoClass& attacker) = nullptr;
    // Evaluate_Object, Evaluate_Cell_Objects: the infantry's attack-allies
    // flag.
    bool (*Attacks_Allies)(const TechnoClass& infantry) = ::Infantry_Attacks_Allies;
    // Evaluate_Object: the searcher's team forbids neutral buildings.
    bool (*Team_Forbids_Neutral)(const TechnoClass& foot) = nullptr;
    // Evaluate_Object: the building would take the techno in as an
    // occupant.
    bool (*Accepts_Occupant)(const TechnoClass& building, const TechnoClass& occupant) = ::Building_Accepts_Occupant;
    // Evaluate_Object, Evaluate_Cell_Objects: the house may repair
    // buildings of the type.
    bool (*Repairable_By)(const TechnoTypeClass& type, const HouseClass& house) = ::Building_Repairable_By;
    // Call_For_Help: the house's teams below the priority are suspended.
    void (*Suspend_Low_Priority_Teams)(HouseClass& house, int32_t priority) = ::Team_Suspend_Below;
    // Call_For_Help: 0 in no team, 1 in a base-defence team, 2 in another.
    int32_t (*Team_State)(const TechnoClass& foot) = ::Team_Membership_State;
    // Call_For_Help: the attacking foot object's help-response countdown
    // runs; starting it for `frames`.
    bool (*Help_Response_Running)(const TechnoClass& attacker) = ::Foot_Help_Response_Running;
    void (*Start_Help_Response)(TechnoClass& attacker, int32_t frames) = ::Foot_Start_Help_Response;
    // Call_For_Help: the candidate's evaluation of the attacker; 0 refuses.
    int32_t (*Response_Value)(TechnoClass& candidate, TechnoClass& attacker) = ::Foot_Response_Value;
    // The hit techno's navigation destination is set (it is on its way).
    bool (*Has_Destination)(const TechnoClass& foot) = ::Foot_Has_Destination;
};
extern TechnoTargetStepRows TechnoTargetRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Target_Missing_Rows();

