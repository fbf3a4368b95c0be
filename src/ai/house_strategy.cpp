#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "objects/core/foot.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "rules/house_type.h"
#include "rules/side.h"

namespace {

// The side whose houses are neutral.
constexpr const char* NEUTRAL_SIDE = "Civilian";

}  // namespace

void HouseClass::Mark_Scouted(const HouseClass* house)
{
    for (int32_t i = 0; i < Scouts.Count(); ++i) {
        if (Scouts[i].House == house) {
            Scouts[i].IsScouted = true;
            return;
        }
    }
}

bool HouseClass::Can_Ally(const HouseClass* house) const
{
    if (house == nullptr || Is_Ally(house)) {
        return false;
    }
    if (ScenarioInit != 0) {
        return true;
    }
    if (IsDefeated) {
        return false;
    }
    if (Session.Type != GAME_NORMAL && house->Type != nullptr && house->Type->Side != -1 &&
        house->Type->Side == SideClass::From_Name(NEUTRAL_SIDE)) {
        return false;
    }
    // The houses still in play that are not on this house's side yet; the
    // alliance must leave one of them besides the new ally.
    int32_t opponents = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* const other = Houses[i];
        if (other->IsDefeated || (other->Type != nullptr && other->Type->MultiplayPassive)) {
            continue;
        }
        if (!Is_Ally(other)) {
            ++opponents;
        }
    }
    return opponents > 1;
}

void HouseClass::Adjust_Anger(int32_t amount, const HouseClass* house)
{
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        if (Angers[i].House == house) {
            Angers[i].Anger =
                static_cast<int32_t>(std::clamp<int64_t>(int64_t(Angers[i].Anger) + amount, INT32_MIN, INT32_MAX));
            break;
        }
    }
    int32_t angriest = 0;
    Enemy = -1;
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        const HouseClass* const other = Angers[i].House;
        if (other == nullptr || other->IsDefeated || Is_Ally(other)) {
            continue;
        }
        if (Angers[i].Anger > angriest) {
            angriest = Angers[i].Anger;
            Enemy = other->ID;
        }
    }
}

void HouseClass::Forget_Anger(const HouseClass* house)
{
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        if (Angers[i].House == house) {
            Angers[i].Anger = 0;
            Adjust_Anger(0, house);
            return;
        }
    }
}

int32_t HouseClass::Team_Count(const TeamTypeClass* type) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        if (Teams[i]->Type == type && Teams[i]->House == this) {
            ++count;
        }
    }
    return count;
}

bool HouseClass::Can_Form_Team(const TeamTypeClass* type)
{
    if (type == nullptr || type->TaskForce == nullptr) {
        return false;
    }
    const TaskForceClass& force = *type->TaskForce;
    const int32_t entries = std::min(force.MemberCount, TaskForceClass::MAX_MEMBERS);
    for (int32_t i = 0; i < entries; ++i) {
        const TechnoTypeClass* const member = force.Members[i].Type;
        if (member == nullptr || member->Who_Can_Build_Me(true, false, true, this) != nullptr) {
            continue;
        }
        // A campaign's house may take what it already has on the map.
        bool recruitable = false;
        for (int32_t f = 0; Session.Type == GAME_NORMAL && f < FootHeap.Count() && !recruitable; ++f) {
            const FootClass* const foot = FootHeap[f];
            recruitable = foot->Owner == this && foot->Techno_Type_Class() == member &&
                          type->Can_Recruit_Object(foot, this);
        }
        if (!recruitable) {
            return false;
        }
    }
    return true;
}
