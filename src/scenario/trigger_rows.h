#pragma once
#include <cstdint>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"
#include "ai/team_type.h"
#include "objects/core/forward.h"

class GameINIClass;

// The trigger type's chain of actions, for the trigger rows: the "Actions"
// entry read ("count,fields...", each action appended in line order; a
// negative count reads none) and written, the chain deleted, run, and
// asked.
void TAction_Read_Chain(TriggerTypeClass& type, GameINIClass& ini);
void TAction_Write_Chain(const TriggerTypeClass& type, GameINIClass& ini);
void TAction_Delete_Chain(TriggerTypeClass& type);
// Each action once in chain order; true when one answered true. A trigger
// that is firing already (an action forcing its own type) answers false.
bool TAction_Fire_Chain(TriggerClass& trigger, HouseClass* house, ObjectClass* object, const Cell& cell);
int32_t TAction_Chain_Attaches_To(const TriggerTypeClass& type);
bool TAction_Chain_Has(const TriggerTypeClass& type, int32_t action);
// Whether the trigger is firing now, here or further up the stack.
bool TAction_Is_Firing(const TriggerClass* trigger);

// The teams' answers (ai/team_member_rows.cpp).
bool Team_Type_Left_Map(const TeamTypeClass* type);

// Steps of the trigger system that other parts of the game carry out. Each
// owner fills its entries as it arrives; while an entry is null its step is
// left out: a trigger type reads, writes, holds and fires no action (a fire
// answers false) and an event names no team type.
struct TriggerStepRows {
    // The "Actions" entry of the trigger type: read into its Actions list
    // (kept in the line's order), written back, and the actions deleted with
    // the type.
    void (*Read_Actions)(TriggerTypeClass& type, GameINIClass& ini) = TAction_Read_Chain;
    void (*Write_Actions)(const TriggerTypeClass& type, GameINIClass& ini) = TAction_Write_Chain;
    void (*Delete_Actions)(TriggerTypeClass& type) = TAction_Delete_Chain;
    // Every action of the type in list order; true when one answered true.
    bool (*Fire_Actions)(TriggerClass& trigger, HouseClass* house, ObjectClass* object,
                         const Cell& cell) = TAction_Fire_Chain;
    // The OR of the actions' attach bits, and whether an action has that
    // number.
    int32_t (*Action_Attaches_To)(const TriggerTypeClass& type) = TAction_Chain_Attaches_To;
    bool (*Has_Action)(const TriggerTypeClass& type, int32_t action) = TAction_Chain_Has;

    // The team type of an event's argument, by ID or Name; an event makes
    // none, so a name no team type has gives null.
    TeamTypeClass* (*Team_Type_From_Name)(const char* name) = TeamTypeClass::From_Name;
    // A live team of the type has no members and was leaving the map.
    bool (*Team_Left_Map)(const TeamTypeClass* type) = ::Team_Type_Left_Map;
};
extern TriggerStepRows TriggerRows;

// An entry still null and the work that fills it.
using TriggerRowOwner = RowOwner;
std::vector<TriggerRowOwner> Trigger_Missing_Rows();
