// The teams' answers to the rows that other parts of the game leave to
// them: membership, the team type's flags a member's own logic reads, and
// the team's target links.
#include "ai/team.h"
#include "ai/house.h"
#include "ai/house_end_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "objects/core/foot.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/infantry_step_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_ai_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "scenario/trigger_rows.h"

namespace {

// The team type of a foot object's team; null without either.
const TeamTypeClass* Team_Type_Of(const TechnoClass& techno)
{
    // Only foot objects have a Team field, so this test must come before the cast.
    if (!techno.IsFoot) {
        return nullptr;
    }
    const TeamClass* const team = static_cast<const FootClass&>(techno).Team;
    return team != nullptr ? team->Type : nullptr;
}

}  // namespace

void Team_Leave(TeamClass& team, FootClass& member)
{
    team.Remove(&member);
}

void Team_Join(TeamClass& team, FootClass& member)
{
    // The result is dropped: a member that the team refuses simply stays outside it.
    team.Add(&member);
}

void Team_Member_Leave(FootClass& member)
{
    if (member.Team != nullptr) {
        member.Team->Remove(&member);
    }
}

void Team_Member_Leave_Unless_Unloading(TechnoClass& techno, MissionType mission)
{
    // An unload order leaves the object in its team, while any other mission takes it out.
    if (techno.IsFoot && mission != MISSION_UNLOAD) {
        Team_Member_Leave(static_cast<FootClass&>(techno));
    }
}

void Team_Member_Leaving_Map(UnitClass& unit)
{
    // Must run while the unit still has its Team. The flag matters later, when the emptied team
    // springs the left-map tags before it is deleted.
    if (unit.Team != nullptr) {
        unit.Team->IsLeavingMap = true;
    }
}

void Team_Member_Needs_Strength(FootClass& member)
{
    if (member.Team != nullptr) {
        // Only a mark: the recount can delete the team, so it waits for the team's next AI call
        // instead of happening under the caller.
        member.Team->NeedsStrengthUpdate = true;
    }
}

void Team_Member_Damaged(FootClass& member, DamageResultType result, TechnoClass* source)
{
    if (member.Team != nullptr) {
        member.Team->Member_Damaged(&member, static_cast<int32_t>(result), source);
    }
}

void Team_Forget_Mission_Target(TeamClass& team)
{
    team.Clear_Targets();
}

TeamClass* Team_Of_Techno(const TechnoClass& techno)
{
    return techno.IsFoot ? static_cast<const FootClass&>(techno).Team : nullptr;
}

bool Team_Is_Loadable(const FootClass& foot)
{
    return foot.Team != nullptr && foot.Team->Type != nullptr && foot.Team->Type->Loadable;
}

bool Team_Avoids_Threats(const FootClass& foot)
{
    return foot.Team != nullptr && foot.Team->Type != nullptr && foot.Team->Type->AvoidThreats;
}

bool Team_Is_Aggressive(const TechnoClass& foot)
{
    const TeamTypeClass* const type = Team_Type_Of(foot);
    // LooseRecruit overrides Aggressive, so no object gets true from both this and
    // Team_Is_Loose_Recruit.
    return type != nullptr && type->Aggressive && !type->LooseRecruit;
}

bool Team_Is_Loose_Recruit(const TechnoClass& foot)
{
    const TeamTypeClass* const type = Team_Type_Of(foot);
    return type != nullptr && type->LooseRecruit;
}

void Team_Suspend_Below(HouseClass& house, int32_t priority)
{
    TeamClass::Suspend_Low_Priority_Teams(priority, &house);
}

// Returns 0 for no team, 1 for a base-defence team and 2 for any other team, one without a type
// included.
int32_t Team_Membership_State(const TechnoClass& foot)
{
    if (Team_Of_Techno(foot) == nullptr) {
        return 0;
    }
    const TeamTypeClass* const type = Team_Type_Of(foot);
    return type != nullptr && type->IsBaseDefense ? 1 : 2;
}

void Team_Forget_Object(TeamClass& team, AbstractClass* object)
{
    // Clears just the team's two links. Unlike Team_Forget_Mission_Target it gives the members no
    // orders and leaves their own targets alone.
    if (team.LineTarget == object) {
        team.LineTarget = nullptr;
    }
    if (team.EngageTarget == object) {
        team.EngageTarget = nullptr;
    }
}

bool Team_Type_Left_Map(const TeamTypeClass* type)
{
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        const TeamClass& team = *Teams[i];
        // An emptied team stays in Teams until it is deleted, and this finds it in that interval.
        // Once it is gone the answer is false again, so the result must be asked for in time.
        if (team.Type == type && team.MemberCount == 0 && team.IsLeavingMap) {
            return true;
        }
    }
    return false;
}
