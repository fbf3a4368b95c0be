/*
 * Decides whether a house may use an AI trigger now, and moves the trigger's weight once an
 * outcome is known. Condition_Met is a chain of refusals: first the cheap tests on flags,
 * difficulty, owner, side and tech level, then the trigger's one condition, then whether its one
 * or two team types can reach the enemy, be formed and stay under their limits. It changes nothing
 * in the trigger and takes its settings from the globals Rules, Scen, Session and TheMap.
 * Weight_Success and Weight_Failure work apart from it, sharing the success and outcome counts
 * that each of them reads before raising.
 */
#include <cstdint>

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/super.h"
#include "ai/team_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "rules/house_type.h"
#include "rules/movement_zone_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"

namespace {

// The side whose houses are neutral.
constexpr const char* NEUTRAL_SIDE = "Civilian";
// Power left over below this marks a weak enemy.
constexpr int32_t LOW_POWER = 100;

// The house's active objects of the type.
int32_t Count_Owned(const TechnoTypeClass* type, const HouseClass& house)
{
    // A missing type counts as none owned, so a comparison such as "fewer than 1" holds for it.
    if (type == nullptr) {
        return 0;
    }
    const int32_t index = type->Get_Heap_ID();
    switch (type->Get_RTTI()) {
    case RTTI_BUILDINGTYPE:
        return house.BuildingsActive.Value(index);
    case RTTI_UNITTYPE:
        return house.UnitsActive.Value(index);
    case RTTI_INFANTRYTYPE:
        return house.InfantryActive.Value(index);
    case RTTI_AIRCRAFTTYPE:
        return house.AircraftActive.Value(index);
    default:
        return 0;
    }
}

// The comparison code comes from the trigger's data; a code outside 0 to 5 makes the condition
// fail.
bool Compare(int32_t value, int32_t comparison, int32_t number)
{
    switch (comparison) {
    case 0:
        return value < number;
    case 1:
        return value <= number;
    case 2:
        return value == number;
    case 3:
        return value >= number;
    case 4:
        return value > number;
    case 5:
        return value != number;
    default:
        return false;
    }
}

// The last house of the neutral side; null when there is none.
HouseClass* Neutral_House()
{
    // From_Name may give -1 here, and the test in the loop then keeps houses whose own side is -1
    // from passing as neutral.
    const int32_t side = SideClass::From_Name(NEUTRAL_SIDE);
    HouseClass* neutral = nullptr;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (side != -1 && Houses[i]->Type != nullptr && Houses[i]->Type->Side == side) {
            neutral = Houses[i];
        }
    }
    if (neutral != nullptr) {
        Mono_Printf("Neutral house is %s\n", neutral->IniName);
    }
    return neutral;
}

// The house's first super of the kind is present and nearly charged: no
// more of its charge left than the rules' "AIMinorSuperReadyPercent" spares.
bool Super_Nearly_Ready(const HouseClass& house, SuperWeaponKind kind)
{
    // Only the first super of the kind decides: if it is not present, a later one of the same kind
    // is not looked at.
    for (int32_t i = 0; i < house.Supers.Count(); ++i) {
        const SuperClass* const super = house.Supers[i];
        if (super == nullptr || super->Type == nullptr || super->Type->Type != kind) {
            continue;
        }
        if (!super->IsPresent) {
            return false;
        }
        // Nothing to charge: ready at once.
        if (super->Type->RechargeTime <= 0) {
            return true;
        }
        // Both sides are made double, since whole-number division would drop the fraction. With a
        // ready percent of 0.75 and a recharge time of 1000, up to 250 left on the timer still
        // passes.
        const double left = double(super->RechargeTimer.Remaining()) / double(super->Type->RechargeTime);
        return left <= 1.0 - double(Rules->AIMinorSuperReadyPercent);
    }
    return false;
}

// Below the lower bound is the lower bound; past the upper, the upper.
double Bounded(double weight, double low, double high)
{
    // The upper bound is applied last, so it wins should the two bounds be crossed.
    if (weight < low) {
        weight = low;
    }
    return weight > high ? high : weight;
}

Cell Base_Cell(const HouseClass& house)
{
    // A cell is 256 coordinate units wide: a centre at X 2600 lies in cell 10.
    return Cell(house.BaseCenter.X / 256, house.BaseCenter.Y / 256);
}

// The team type's members can reach the enemy's base from the house's.
bool Can_Reach(const TeamTypeClass& type, const HouseClass& house, const HouseClass* enemy)
{
    // Without an enemy there is no base to reach, so the test passes; this also guards the
    // dereference below.
    if (!type.CheckZones || enemy == nullptr) {
        return true;
    }
    const Cell here = Base_Cell(house);
    const Cell there = Base_Cell(*enemy);
    const bool same = TheMap.Zone_At(here, type.MovementZone, false) == TheMap.Zone_At(there, type.MovementZone, false);
    if (!type.HasNavalTransport) {
        return same;
    }
    // A transport is needed only where land does not join the bases, and
    // then land and water together must.
    return !same &&
           TheMap.Zone_At(here, MZONE_AMPHIBIOUS, false) == TheMap.Zone_At(there, MZONE_AMPHIBIOUS, false);
}

}  // namespace

bool AITriggerTypeClass::Condition_Met(HouseClass* house, HouseClass* enemy, bool defence_full) const
{
    if (TeamType1 == nullptr || house == nullptr || Rules == nullptr || Scen == nullptr) {
        return false;
    }
    // The trigger counts as defence only if every team type it has is for base defence; the second
    // may be absent.
    const bool defence = TeamType1->IsBaseDefense && (TeamType2 == nullptr || TeamType2->IsBaseDefense);
    // The difficulty indexes the list of minimums, so it is checked against the list's range;
    // outside it the minimum is 0.
    const bool guards_short =
        Rules->UseMinDefenseRule &&
        house->TeamCount < (house->Difficulty >= 0 && house->Difficulty < Rules->MinimumAIDefensiveTeams.Count()
                                ? Rules->MinimumAIDefensiveTeams[house->Difficulty]
                                : 0);
    // A house with no enemy, or still short of its minimum teams, may use defence triggers only.
    if ((enemy == nullptr || guards_short) && !defence) {
        return false;
    }
    if (defence && defence_full) {
        return false;
    }
    if (IsGlobal == 1 && Scen->IgnoreGlobalAITriggers) {
        return false;
    }
    if (!IsEnabled) {
        return false;
    }

    // A skirmish house's difficulty runs the other way round.
    const bool campaign = Session.Type == GAME_NORMAL;
    if (!campaign && !IsForSkirmish) {
        return false;
    }
    // In a skirmish a house difficulty of 0 becomes 2 and so is tested against IsForDifficult. A
    // result outside 0 to 2 skips the test.
    const int32_t difficulty = campaign ? Scen->Difficulty : 2 - house->Difficulty;
    const bool difficulty_ok[] = {IsForEasy, IsForNormal, IsForDifficult};
    if (difficulty >= 0 && difficulty <= 2 && !difficulty_ok[difficulty]) {
        return false;
    }

    // Owner kind 0 refuses every house, kind 1 asks for the matching country, and other kinds let
    // any house through.
    if (OwnerKind == 0 || (OwnerKind == 1 && (house->Type == nullptr || house->Type->CountryIndex != OwnerCountry))) {
        return false;
    }
    // Side 1 asks for side index 0 and side 2 for index 1; other values set no limit.
    if ((Side == 1 && house->SideIndex != 0) || (Side == 2 && house->SideIndex != 1)) {
        return false;
    }
    if (TechLevel > house->TechLevel) {
        return false;
    }

    bool holds = false;
    // Without an enemy only two conditions can hold: none at all (-1), or a count of the house's
    // own objects. The switch below may therefore use the enemy freely.
    if (enemy == nullptr) {
        holds = ConditionType == -1 ||
                (ConditionType == 1 && Compare(Count_Owned(ConditionObject, *house), ConditionOperator(), ConditionNumber()));
    } else {
        switch (ConditionType) {
        case -1:
            holds = true;
            break;
        case 0:
            holds = Compare(Count_Owned(ConditionObject, *enemy), ConditionOperator(), ConditionNumber());
            break;
        case 1:
            holds = Compare(Count_Owned(ConditionObject, *house), ConditionOperator(), ConditionNumber());
            break;
        case 2:
            // An output of 250 against a drain of 175 leaves 75, so this holds.
            holds = enemy->Power_Output() - enemy->Power_Drain() < LOW_POWER;
            break;
        case 3:
            // Strictly below zero: output that just equals the drain does not count as a shortage.
            holds = enemy->Power_Output() - enemy->Power_Drain() < 0;
            break;
        case 4:
            holds = Compare(enemy->Available_Money(), ConditionOperator(), ConditionNumber());
            break;
        case 5:
            holds = Super_Nearly_Ready(*house, SUPER_IRON_CURTAIN);
            break;
        case 6:
            holds = Super_Nearly_Ready(*house, SUPER_CHRONO_SPHERE);
            break;
        case 7: {
            const HouseClass* const neutral = Neutral_House();
            holds = neutral != nullptr &&
                    Compare(Count_Owned(ConditionObject, *neutral), ConditionOperator(), ConditionNumber());
            break;
        }
        default:
            break;
        }
    }
    if (!holds) {
        return false;
    }

    for (const TeamTypeClass* const type : {TeamType1, TeamType2}) {
        if (type != nullptr && !Can_Reach(*type, *house, enemy)) {
            return false;
        }
    }
    for (const TeamTypeClass* const type : {TeamType1, TeamType2}) {
        if (type != nullptr && !house->Can_Form_Team(type)) {
            return false;
        }
    }
    for (const TeamTypeClass* const type : {TeamType1, TeamType2}) {
        // A negative Max means no limit; with a Max of 2, a house that already has two such teams
        // is refused.
        if (type != nullptr && type->Max >= 0 && house->Team_Count(type) >= type->Max) {
            return false;
        }
    }
    return true;
}

void AITriggerTypeClass::Weight_Success()
{
    const double successes = SuccessCount;
    const double outcomes = OutcomeCount;
    double bonus = 0.0;
    if (outcomes != 0.0) {
        // This comes to successes less half the outcomes: 3 of 4 gives 4 * (0.75 - 0.5) = 1. A
        // record below one half adds nothing.
        bonus = outcomes * (successes / outcomes - 0.5);
        if (bonus < 0.0) {
            bonus = 0.0;
        }
    }
    Weight += (Rules != nullptr ? Rules->AITriggerSuccessWeightDelta : 0.0) + bonus;
    Weight = Bounded(Weight, MinWeight, MaxWeight);
    // Raised only after the weight is set, so the bonus rests on earlier outcomes alone.
    ++SuccessCount;
    ++OutcomeCount;
}

void AITriggerTypeClass::Weight_Failure()
{
    const double successes = SuccessCount;
    const double outcomes = OutcomeCount;
    double penalty = 0.0;
    if (outcomes != 0.0) {
        // Negative only for a record below one half: 1 of 4 with a coefficient of 2 gives 4 *
        // (-0.25 * 2) = -2. A better record is cut to 0, so it never softens the failure.
        penalty = outcomes * ((successes / outcomes - 0.5) * (Rules != nullptr ? Rules->AITriggerTrackRecordCoefficient : 0.0));
        if (penalty > 0.0) {
            penalty = 0.0;
        }
    }
    Weight += (Rules != nullptr ? Rules->AITriggerFailureWeightDelta : 0.0) + penalty;
    Weight = Bounded(Weight, MinWeight, MaxWeight);
    // Only the outcome count rises, which lowers the success ratio the next call sees.
    ++OutcomeCount;
}

void AI_Trigger_Weight_Success(AITriggerTypeClass& trigger)
{
    trigger.Weight_Success();
}

void AI_Trigger_Weight_Failure(AITriggerTypeClass& trigger)
{
    trigger.Weight_Failure();
}
