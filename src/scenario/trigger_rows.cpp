#include "scenario/trigger_rows.h"

TriggerStepRows TriggerRows;

namespace {

constexpr const char* ACTIONS = "Trigger actions (mission flow) and AI templates";
constexpr const char* TEAM_TYPES = "Team types, AI trigger types, the scenario file, start and clear, multiplayer set-up";
constexpr const char* TEAMS = "Teams and team script actions 0–29";

}  // namespace

std::vector<TriggerRowOwner> Trigger_Missing_Rows()
{
    std::vector<TriggerRowOwner> missing;
#define TRIGGER_ROW(name, owner) LIST_MISSING_ROW(missing, TriggerRows, name, owner)
    TRIGGER_ROW(Read_Actions, ACTIONS)
    TRIGGER_ROW(Write_Actions, ACTIONS)
    TRIGGER_ROW(Delete_Actions, ACTIONS)
    TRIGGER_ROW(Fire_Actions, ACTIONS)
    TRIGGER_ROW(Action_Attaches_To, ACTIONS)
    TRIGGER_ROW(Has_Action, ACTIONS)
    TRIGGER_ROW(Team_Type_From_Name, TEAM_TYPES)
    TRIGGER_ROW(Team_Left_Map, TEAMS)
#undef TRIGGER_ROW
    return missing;
}
