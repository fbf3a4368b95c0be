/*
 * Fills a team with objects that already exist, following the entries of its task force.
 * Enlist_Member serves one entry: it walks the object list of that kind, weighs candidates by
 * distance and group, asks May_Join about one that would be the new best, and hands the winner to
 * Add. Missing_Types works the other way round and lists the types the present members do not
 * cover. EntryCounts is only read here, and a team without a type or task force yields no recruit
 * and no missing types.
 */
#include <cstdint>
#include <limits>

#include "ai/script.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/aircraft.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/aircraft_type.h"
#include "rules/unit_type.h"

namespace {

// Added to the cost of a candidate outside the team's group.
constexpr int64_t OTHER_GROUP_COST = 12800;

bool Is_Aircraft(const FootClass& object)
{
    return object.Get_RTTI() == RTTI_AIRCRAFT;
}

// The task force's entries, at most MAX_ENTRIES of them.
int32_t Entry_Count(const TaskForceClass& force)
{
    return force.MemberCount < TeamClass::MAX_ENTRIES ? force.MemberCount : TeamClass::MAX_ENTRIES;
}

}  // namespace

// Writes entry only when it returns true, so a caller must not read it after a refusal.
bool TeamClass::May_Join(FootClass* object, int32_t& entry)
{
    if (object == nullptr || object->Team == this || Type == nullptr) {
        return false;
    }
    // An object in limbo is refused unless ScenarioInit is nonzero.
    if (!object->IsActive || object->Strength <= 0 || (object->InLimbo && ScenarioInit == 0)) {
        return false;
    }
    if (object->Owner != House) {
        return false;
    }
    // Every rule must hold, so the plain flags go before the calls.
    if (!object->IsRecruitableA && !Type->Autocreate) {
        return false;
    }
    // A member of another team can be taken only by a team of strictly higher priority: priority 5
    // takes from 4, but not from another 5. Equal teams therefore cannot pull a member back and
    // forth.
    if (object->Team != nullptr) {
        const TeamTypeClass* const other = object->Team->Type;
        if (other == nullptr || other->Priority >= Type->Priority) {
            return false;
        }
    }
    // A contact holds it (docked, boarding, carried) unless it is an
    // aircraft that belongs to its pad anyway.
    if (object->In_Radio_Contact()) {
        const auto* const plane = dynamic_cast<const AircraftTypeClass*>(object->Techno_Type_Class());
        if (!Is_Aircraft(*object) || plane == nullptr || !plane->AirportBound) {
            return false;
        }
    }
    if (!Is_Mission_Recruitable(object->Get_Mission())) {
        return false;
    }
    if (Type->Autocreate && !object->IsRecruitableB && Current_Action() != 8 && !Is_Aircraft(*object)) {
        return false;
    }
    // Only an armed aircraft with exactly zero ammo is turned away; an unarmed one, such as a
    // carrier, passes.
    if (Is_Aircraft(*object) && TechnoClass::Is_Armed_Record(object->Get_Weapon(0)) && object->Ammo == 0) {
        return false;
    }
    if (Type->TaskForce == nullptr) {
        return false;
    }
    const TaskForceClass& force = *Type->TaskForce;
    const ObjectTypeClass* const kind = object->Get_Type();
    // The first entry of the object's type decides the answer, whether it still has room or is
    // full.
    for (int32_t i = 0; i < Entry_Count(force); ++i) {
        if (force.Members[i].Type != nullptr && static_cast<const ObjectTypeClass*>(force.Members[i].Type) == kind) {
            if (EntryCounts[i] >= force.Members[i].Count) {
                return false;
            }
            entry = i;
            return true;
        }
    }
    return false;
}

void TeamClass::Enlist_Member(int32_t entry)
{
    if (Type == nullptr || Type->TaskForce == nullptr || entry < 0 || entry >= Entry_Count(*Type->TaskForce)) {
        return;
    }
    const TaskForceEntryStruct& wanted = Type->TaskForce->Members[entry];
    if (wanted.Type == nullptr || EntryCounts[entry] >= wanted.Count) {
        return;
    }

    Coordinate reference = GatherPoint != nullptr ? GatherPoint->Center_Coord() : Coordinate();
    // A waypoint replaces the gather point as the place to measure from. Cell 10 becomes 10 * 256
    // + 128 = 2688, the middle of the cell.
    if (Type->Waypoint != -1) {
        const Cell cell = Type->Waypoint_Cell();
        reference = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    }
    const int32_t group = Type->Group_Value();

    FootClass* best = nullptr;
    int64_t best_cost = std::numeric_limits<int64_t>::max();
    // The cost test comes first: May_Join is the dearer of the two.
    const auto consider = [&](FootClass* candidate) {
        if (candidate == nullptr) {
            return;
        }
        // Group -2 admits candidates of other groups, and so does a Recruiter type; the surcharge
        // below still applies to them.
        if (group != -2 && candidate->Group != group && !Type->Recruiter) {
            return;
        }
        // The surcharge is added to a squared distance. A member of the group 200 away costs
        // 40000, while an outsider 150 away costs 22500 + 12800 = 35300 and wins.
        int64_t cost = Distance_Squared_2D(candidate->Center_Coord(), reference);
        if (candidate->Group != group) {
            cost += OTHER_GROUP_COST;
        }
        int32_t filled = -1;
        // The strict comparison keeps the earlier candidate in the list on a tie.
        if (cost < best_cost && May_Join(candidate, filled)) {
            best = candidate;
            best_cost = cost;
        }
    };

    switch (wanted.Type->Get_RTTI()) {
    case RTTI_UNIT:
    case RTTI_UNITTYPE:
        for (int32_t i = 0; i < Units.Count(); ++i) {
            UnitClass* const unit = Units[i];
            if (unit->Owner == House && static_cast<const TechnoTypeClass*>(unit->Type) == wanted.Type) {
                consider(unit);
            }
        }
        break;
    case RTTI_AIRCRAFT:
    case RTTI_AIRCRAFTTYPE:
        for (int32_t i = 0; i < Aircraft.Count(); ++i) {
            consider(Aircraft[i]);
        }
        break;
    case RTTI_INFANTRY:
    case RTTI_INFANTRYTYPE:
        for (int32_t i = 0; i < Infantry.Count(); ++i) {
            consider(Infantry[i]);
        }
        break;
    default:
        break;
    }
    if (best == nullptr) {
        return;
    }

    best->Assign_Target(nullptr);
    Add(best);
    // Only a unit brings its cargo into the team. The passengers are added without asking
    // May_Join, and Add must leave their Next links intact for the walk to go on.
    if (best->Get_RTTI() != RTTI_UNIT) {
        return;
    }
    // The passengers come along as far as the chain holds mobile units.
    for (ObjectClass* passenger = best->Cargo.Attached_Object(); passenger != nullptr && passenger->IsFoot;
         passenger = passenger->Next) {
        Add(static_cast<FootClass*>(passenger));
    }
}

void TeamClass::Missing_Types(DynamicVectorClass<TechnoTypeClass*>& types) const
{
    if (Type == nullptr || Type->TaskForce == nullptr) {
        return;
    }
    const TaskForceClass& force = *Type->TaskForce;
    // What the caller held before stays untouched.
    const int32_t first = types.Count();
    for (int32_t i = 0; i < Entry_Count(force); ++i) {
        for (int32_t n = 0; n < force.Members[i].Count; ++n) {
            types.Add(force.Members[i].Type);
        }
    }
    // Strikes one listed type for each member. With three A and two B wanted, members A and C
    // leave two A and two B, as C matches nothing.
    for (const FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        const TechnoTypeClass* const kind = member->Techno_Type_Class();
        for (int32_t i = first; i < types.Count(); ++i) {
            if (types[i] == kind) {
                // Stops after one deletion, so a single member never covers two wanted places.
                types.Delete(i);
                break;
            }
        }
    }
}
