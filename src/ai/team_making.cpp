/*
 * Creates, finds and destroys the teams of a type, decides whom a type may recruit, and chooses
 * which types a computer house should form next. The choice is a weighted draw among the trigger
 * types whose condition holds, made only after the house's team caps have been checked.
 * Suggested_New_Teams builds no team itself: it returns the types and sets their Autocreate, which
 * changes the recruitable flag that Can_Recruit_Object asks for. It can also delete a standing
 * defence team to make room, so a caller must not hold on to team pointers across the call.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/vector.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/rtti.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// A weight of this value outbids every other: only such types are drawn.
constexpr int32_t INFINITE_WEIGHT = 5000;

// The rules' per-difficulty list entry; 0 past its end.
int32_t By_Difficulty(const TypeList<int32_t>& list, int32_t difficulty)
{
    return difficulty >= 0 && difficulty < list.Count() ? list[difficulty] : 0;
}

// A weight as the draw takes it: cut to a whole number within 0..5000 (a
// weight set past the range would otherwise wrap when cut to 32 bits).
int32_t Drawn_Weight(double weight)
{
    // Written as a negated test so that a NaN weight also ends up as 0.
    if (!(weight > 0.0)) {
        return 0;
    }
    if (weight >= INFINITE_WEIGHT) {
        return INFINITE_WEIGHT;
    }
    // The fraction is dropped: 70.9 draws as 70 and 0.6 as 0.
    return static_cast<int32_t>(weight);
}

struct WeightedTrigger {
    AITriggerTypeClass* Trigger;
    int32_t Weight;
};

// The trigger types that hold for the house, with the weights they are
// drawn by; `sum` their total.
void Weigh_Triggers(HouseClass* house, HouseClass* enemy, bool defence_full,
                    DynamicVectorClass<WeightedTrigger>& list, int64_t& sum)
{
    bool infinite = false;
    for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
        AITriggerTypeClass* const trigger = AITriggerTypes[i];
        if (!trigger->Condition_Met(house, enemy, defence_full)) {
            continue;
        }
        const int32_t weight = Drawn_Weight(trigger->Weight);
        if (weight == INFINITE_WEIGHT) {
            if (!infinite) {
                Mono_Printf("Infinite weight AIT hit; clearing distribution.\n");
                // The first infinite weight throws out all that was gathered before it, and later
                // finite ones are skipped. Two infinite triggers then share a sum of 10000 and are
                // drawn evenly.
                list.Clear();
                sum = 0;
                infinite = true;
            }
        } else if (infinite) {
            continue;
        }
        list.Add({trigger, weight});
        sum += weight;
    }
}

}  // namespace

TeamClass* TeamTypeClass::Create_One_Of(HouseClass* house)
{
    if (house == nullptr) {
        house = Owner;
    }
    // A negative Max means no limit, and a Max of 0 lets no team through. While ScenarioInit is
    // set the limit is not applied at all.
    if (ScenarioInit == 0 && Max >= 0) {
        // A GAME_NORMAL session counts the type's teams over all houses; any other session counts
        // only those of this house.
        const int32_t count = Session.Type == GAME_NORMAL ? TeamCount
                              : house != nullptr           ? house->Team_Count(this)
                                                           : 0;
        if (count >= Max) {
            return nullptr;
        }
    }
    Mono_Printf("Create_One_Of...\n");
    Mono_Printf("Creating a new team named '%s'.\n", Name);
    // Null when memory runs out, so callers must expect null here as well as at the limit.
    return new (std::nothrow) TeamClass(this, house);
}

void TeamTypeClass::Destroy_All_Of()
{
    for (int32_t i = 0; i < Teams.Count();) {
        TeamClass* const team = Teams[i];
        if (team->Type != this) {
            ++i;
            continue;
        }
        // A team that owns its type takes this type with it.
        const bool owned = team->IsTypeOwned;
        // The destructor takes the team out of Teams and the next one moves into its place, which
        // is why the index does not advance.
        delete team;
        if (owned) {
            // This type went with the team, so even the comparison with Type at the top of the
            // loop would read freed memory.
            return;
        }
    }
}

void TeamTypeClass::Set_For_All_Teams(int32_t value)
{
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        if (Teams[i]->Type == this) {
            Teams[i]->Set_Members_FlagWord(value);
        }
    }
}

TeamClass* TeamTypeClass::First_Team() const
{
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        if (Teams[i]->Type == this) {
            return Teams[i];
        }
    }
    return nullptr;
}

bool TeamTypeClass::Can_Recruit_Object(const FootClass* object, const HouseClass* house) const
{
    if (object == nullptr) {
        return false;
    }
    const TeamClass* const team = object->Team;
    // A member of one team of this type is not moved to another team of the same type.
    if (team != nullptr && team->Type == this) {
        return false;
    }
    if (object->Strength <= 0 || !object->IsActive || object->InLimbo || object->In_Radio_Contact()) {
        return false;
    }
    if (object->Owner != house) {
        return false;
    }
    if (!Is_Mission_Recruitable(object->Get_Mission())) {
        return false;
    }
    // Autocreate selects the flag that counts: IsRecruitableB when it is set, IsRecruitableA when
    // it is not.
    if ((!object->IsRecruitableA && !Autocreate) || (!object->IsRecruitableB && Autocreate)) {
        return false;
    }
    // Only a team of strictly lower priority gives up a member: a type of priority 7 may take from
    // one of 5, but not from one of 7. A team without a type keeps its members.
    if (team != nullptr && (team->Type == nullptr || team->Type->Priority >= Priority)) {
        return false;
    }
    // An armed aircraft with no ammunition left is refused; an unarmed one is accepted whatever
    // its Ammo says.
    return !(object->Get_RTTI() == RTTI_AIRCRAFT && TechnoClass::Is_Armed_Record(object->Get_Weapon(0)) &&
             object->Ammo == 0);
}

TypeList<const TeamTypeClass*> TeamTypeClass::Suggested_New_Teams(HouseClass* house)
{
    TypeList<const TeamTypeClass*> result;
    if (house == nullptr || Scen == nullptr || Rules == nullptr) {
        return result;
    }
    HouseClass* const enemy = house->Enemy != -1 ? HouseClass::Find_By_ID(house->Enemy) : nullptr;
    // With a ratio of 70, rolls of 71 to 100 end the call. The roll comes first, so a number is
    // drawn even when the triggers are inactive; swapping the tests would shift later random
    // draws.
    if (Scen->RandomNumber(1, 100) > house->RatioAITriggerTeam || !house->AITriggersActive) {
        return result;
    }

    int32_t teams = 0;
    int32_t defence_teams = 0;
    TeamClass* oldest_defence = nullptr;
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        TeamClass* const team = Teams[i];
        if (team->House != house) {
            continue;
        }
        ++teams;
        if (team->Type != nullptr && team->Type->IsBaseDefense) {
            ++defence_teams;
            if (oldest_defence == nullptr || team->CreationFrame < oldest_defence->CreationFrame) {
                oldest_defence = team;
            }
        }
    }
    const int32_t cap = By_Difficulty(Rules->TotalAITeamCap, house->Difficulty);
    bool defence_full = false;
    // With a cap of 8 and 8 teams, 4 of them for defence, the oldest of those goes and the house
    // may choose again at 7. With only 3 for defence nothing is deleted and the cap check below
    // ends the call.
    if (teams >= cap && defence_teams >= teams / 2) {
        // At the cap with half its teams guarding: the oldest guard makes
        // room, and no new guard is chosen in its place.
        if (oldest_defence != nullptr) {
            // Deleted only after the counting loop, since the delete shortens Teams.
            delete oldest_defence;
            --teams;
            defence_full = true;
        }
    } else if (defence_teams > By_Difficulty(Rules->MaximumAIDefensiveTeams, house->Difficulty)) {
        defence_full = true;
    }
    if (teams >= cap) {
        return result;
    }

    DynamicVectorClass<WeightedTrigger> weighted;
    int64_t sum = 0;
    Weigh_Triggers(house, enemy, defence_full, weighted, sum);
    if (sum >= 1 && weighted.Count() > 0) {
        // The random range takes 32 bits, so a larger sum is cut to fit.
        const int32_t draw = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
        const int64_t pick = Scen->RandomNumber(1, draw);
        int64_t total = 0;
        for (int32_t i = 0; i < weighted.Count(); ++i) {
            total += weighted[i].Weight;
            // Weights 50 and 30 with a pick of 60 give running totals of 50 and 80, so the second
            // is chosen. A weight of 0 never wins, as the pick is at least 1.
            if (total >= pick) {
                for (TeamTypeClass* const type : {weighted[i].Trigger->TeamType1, weighted[i].Trigger->TeamType2}) {
                    if (type != nullptr) {
                        result.Add(type);
                    }
                }
                break;
            }
        }
    }

    // A team of a chosen type still forming: wait for it.
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        const TeamClass* const team = Teams[i];
        if (team->House == house && result.ID(team->Type) != -1 && (team->NeedsRegroup || !team->IsUnderWay)) {
            // One forming or regrouping team drops the whole suggestion, even when the trigger's
            // other type has no team.
            return TypeList<const TeamTypeClass*>();
        }
    }
    for (int32_t i = 0; i < result.Count(); ++i) {
        // The flag is set on the shared type, so it also affects recruiting for teams of that type
        // that already exist.
        const_cast<TeamTypeClass*>(result[i])->Autocreate = true;
    }
    return result;
}
