/*
 * Gathers a team's members, moves them and sets them on a target, and answers questions about
 * where the team is going. Gather_Step marks a member as joined once it is near GatherPoint, and
 * Is_Acting uses that mark to decide who takes part in everything else. LineTarget is what the
 * script line named, while EngageTarget is what the team is going for now and may differ from it.
 * Move_To_Target and Engage_Target are called again frame after frame and report the end of a line
 * by setting LineDone. Orders are mostly given only where a member lacks them, so repeated calls
 * do not restart a movement.
 */
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "ai/script.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// Script actions these operations look at.
constexpr int32_t ACTION_MOVE_TO_WAYPOINT = 3;
constexpr int32_t ACTION_FOLLOW_FRIENDLY = 10;
constexpr int32_t ACTION_INFILTRATE_WAYPOINT = 15;
constexpr int32_t ACTION_RELAXED_A = 53;
constexpr int32_t ACTION_RELAXED_B = 54;

bool Is_Aircraft(const FootClass& member)
{
    return member.Get_RTTI() == RTTI_AIRCRAFT;
}

ObjectClass* As_Object(AbstractClass* target)
{
    // Cells and other targets that are not objects give null, which sends Distance_To to its
    // centre-to-centre measure.
    return target != nullptr && target->IsObject ? static_cast<ObjectClass*>(target) : nullptr;
}

// Lepton distance from the member to a cell or an object; 0 for none.
int32_t Distance_To(const FootClass& member, AbstractClass* target)
{
    if (target == nullptr) {
        // A missing gathering point therefore counts as reached, and members join on the spot.
        return 0;
    }
    if (const ObjectClass* const object = As_Object(target)) {
        return member.Distance_To(object);
    }
    return Coord_Distance_3D(member.Center_Coord(), target->Center_Coord());
}

// It carries a weapon: its first slot holds one.
bool Is_Armed(const FootClass& member)
{
    return TechnoClass::Is_Armed_Record(member.Get_Weapon(0));
}

bool Is_Balloon(const FootClass& member)
{
    const TechnoTypeClass* const type = member.Techno_Type_Class();
    return type != nullptr && type->BalloonHover;
}

// Its destination is the cell it is over: an aircraft that is there.
bool Is_Over_Destination(const FootClass& member)
{
    // Compares pointers, so it holds only when the destination is the cell itself, not an object
    // standing in it.
    return Is_Aircraft(member) && member.Destination != nullptr &&
           member.Destination == static_cast<AbstractClass*>(member.Get_Cell_Ptr());
}

// A vehicle that fires deployed keeps its unload when the team attacks.
bool Is_Deploy_Firing(const FootClass& member)
{
    // The RTTI test guards the cast, as only vehicles have Should_Deploy_To_Fire.
    return member.Get_RTTI() == RTTI_UNIT && static_cast<const UnitClass&>(member).Should_Deploy_To_Fire();
}

bool Is_Moving(FootClass& member)
{
    return member.Locomotor && member.Locomotor->Is_Moving();
}

}  // namespace

// ---- Shared member rules ----

bool TeamClass::Is_Present(const FootClass* member)
{
    return member != nullptr && member->IsActive && member->Strength > 0 && (!member->InLimbo || ScenarioInit != 0);
}

bool TeamClass::Is_Acting(const FootClass* member)
{
    // Aircraft act from the start, without having to reach the gathering point first.
    return Is_Present(member) && (member->HasJoined || Is_Aircraft(*member));
}

void TeamClass::Gather_Step(FootClass* member)
{
    if (!Is_Present(member) || member->HasJoined) {
        return;
    }
    // Strictly greater: with a stray distance of 512 a member at 512 joins, and one at 513 is
    // sent.
    if (Distance_To(*member, GatherPoint) > Stray_Distance()) {
        // A member already going somewhere is left alone, so the order is not given anew every
        // frame.
        if (member->Destination == nullptr) {
            member->Assign_Mission(MISSION_MOVE, false);
            member->Assign_Target(nullptr);
            member->Assign_Destination(GatherPoint, true);
        }
    } else {
        // Nothing here takes the mark back when the member strays later; Gather_At_Point brings
        // such members in.
        member->HasJoined = true;
    }
}

int32_t TeamClass::Current_Action() const
{
    return Script != nullptr ? Script->Get_Current_Line().Action : -1;
}

int64_t TeamClass::Distance_Squared_2D(const Coordinate& a, const Coordinate& b)
{
    const int64_t x = int64_t{a.X} - b.X;
    const int64_t y = int64_t{a.Y} - b.Y;
    return x * x + y * y;
}

int32_t TeamClass::Stray_Distance() const
{
    if (Rules == nullptr) {
        return 0;
    }
    const int32_t action = Current_Action();
    // Script actions 53 and 54 let the members spread as far as RelaxedStray; all others, and no
    // line at all, use Stray.
    return action == ACTION_RELAXED_A || action == ACTION_RELAXED_B ? Rules->RelaxedStray : Rules->Stray;
}

// ---- Leader and gathering point ----

FootClass* TeamClass::Find_Leader() const
{
    FootClass* leader = nullptr;
    int32_t best = std::numeric_limits<int32_t>::min();
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!Is_Acting(member)) {
            continue;
        }
        const TechnoTypeClass* const type = member->Techno_Type_Class();
        const int32_t rating = type != nullptr ? type->LeadershipRating : 0;
        // Strictly greater, so the first of equals leads: ratings 5, 8, 8 pick the second member.
        // The null test lets even the lowest possible rating win when it stands alone.
        if (leader == nullptr || rating > best) {
            leader = member;
            best = rating;
        }
    }
    // When nobody is acting yet the first member stands in, so null comes back only for an empty
    // team.
    return leader != nullptr ? leader : FirstMember;
}

void TeamClass::Update_Gather_Point(AbstractClass*& gather, FootClass*& front)
{
    // The references are usually the team's own GatherPoint and FrontMember, so the old values are
    // lost from here on, even when no new ones are found.
    gather = nullptr;
    front = nullptr;
    if (FirstMember == nullptr) {
        return;
    }

    if (Current_Action() == ACTION_FOLLOW_FRIENDLY) {
        // The nearest allied vehicle or soldier outside the team; a soldier
        // must be strictly nearer than the vehicle.
        FootClass* followed = nullptr;
        int32_t best = std::numeric_limits<int32_t>::max();
        const auto consider = [&](FootClass* other) {
            if (!Is_Present(other) || other->Team == this || House == nullptr || !House->Is_Ally(other->Owner)) {
                return;
            }
            // Measured from the first member, not from the leader or the middle of the team.
            const int32_t distance = FirstMember->Distance_To(other);
            if (followed == nullptr || distance < best) {
                followed = other;
                best = distance;
            }
        };
        for (int32_t i = 0; i < Units.Count(); ++i) {
            consider(Units[i]);
        }
        for (int32_t i = 0; i < Infantry.Count(); ++i) {
            consider(Infantry[i]);
        }
        if (followed == nullptr) {
            // With no one to follow, both results stay null and AI looks again on its next pass.
            return;
        }
        // Someone inside a tube is met at the tube's exit cell, since the team cannot gather
        // around them on the way. An index past the list leaves the gathering point null.
        const int32_t tube = followed->TubeIndex;
        if (tube < 0) {
            gather = followed;
        } else if (tube < Tubes.Count()) {
            gather = TheMap[Tubes[tube]->ExitCell];
        }
        front = FirstMember;
        return;
    }

    const bool weighted = Type != nullptr && Type->GuardSlower;
    const Coordinate aim = EngageTarget != nullptr ? EngageTarget->Center_Coord() : Coordinate();
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    int64_t count = 0;
    FootClass* nearest = nullptr;
    int64_t nearest_distance = std::numeric_limits<int64_t>::max();
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!Is_Acting(member) || !member->IsSightEnabled) {
            continue;
        }
        const Coordinate at = member->Center_Coord();
        // A guard-weighted member counts twice and pulls the middle towards itself. With such a
        // member at X 1000 and a plain one at 4000 the result is (2000 + 4000) / 3 = 2000, not
        // 2500.
        const int32_t times = weighted && member->Is_Guard_Weighted() ? 2 : 1;
        sum_x += int64_t{at.X} * times;
        sum_y += int64_t{at.Y} * times;
        count += times;
        const TechnoTypeClass* const type = member->Techno_Type_Class();
        // Naval transports count towards the middle but are never picked as the front member.
        if (type != nullptr && type->Passengers > 0 && type->Naval) {
            continue;
        }
        // Without a target every member stands as near as the first.
        const int64_t distance = EngageTarget != nullptr ? Distance_Squared_2D(at, aim) : 0;
        if (nearest == nullptr || distance < nearest_distance) {
            nearest = member;
            nearest_distance = distance;
        }
    }
    // A count of 0 means every member was skipped. The gathering point stays null then, and the
    // division below is not reached.
    if (count > 0) {
        CellClass* const cell = TheMap.Cell_At_Coord(
            Coordinate(static_cast<int32_t>(sum_x / count), static_cast<int32_t>(sum_y / count), 0));
        gather = cell;
        // The nearest member can be null here when all those counted are naval transports.
        FootClass* const tester = nearest != nullptr ? nearest : FirstMember;
        // Any result but 0 means the middle cell cannot simply be entered, as with water or a
        // cliff between two groups. The team then gathers on the member itself.
        if (tester->Can_Enter_Cell(cell, -1, -1, 0, 1) != 0) {
            gather = tester;
        }
    }
    front = nearest;
}

bool TeamClass::Gather_At_Point()
{
    // Turns false only when an order is given in this call. Members already on their way do not
    // hold the team back, so AI may resume the script while some still travel.
    bool settled = true;
    const int32_t stray = Stray_Distance();
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!member->IsActive) {
            continue;
        }
        // Runs before the Is_Acting test, so a member that joins right now is handled in the same
        // pass.
        Gather_Step(member);
        if (Is_Acting(member)) {
            const bool guarding = member->Get_Mission() == MISSION_AREA_GUARD;
            // A member on area guard with a target is left to its fight, however far away it is.
            if (Distance_To(*member, GatherPoint) > stray && !(guarding && member->Target != nullptr)) {
                if (member->Destination == nullptr) {
                    settled = false;
                    member->Assign_Mission(MISSION_MOVE, false);
                    const Cell around =
                        GatherPoint != nullptr ? Cell_Of(GatherPoint->Center_Coord()) : member->Get_Cell();
                    // With no free cell around it the point itself is the goal.
                    const Cell free = member->Nearby_Free_Cell(around);
                    member->Assign_Destination(free != Cell() ? TheMap[free] : GatherPoint, true);
                }
            } else if (!guarding) {
                // A member close enough stops and guards. One on area guard keeps that mission.
                member->Assign_Mission(MISSION_GUARD, false);
                member->Assign_Destination(nullptr, true);
            }
        }
    }
    return settled;
}

// ---- Moving and fighting ----

void TeamClass::Move_To_Target()
{
    if (EngageTarget == nullptr) {
        EngageTarget = LineTarget;
    }
    if (FirstMember == nullptr || EngageTarget == nullptr) {
        return;
    }
    const int32_t stray = Stray_Distance();
    const int32_t close_enough = Rules != nullptr ? Rules->CloseEnough : 0;
    // Looks one line ahead: when another move follows, a member at the wrong height does not have
    // to settle here first.
    const bool next_is_move = Script != nullptr && Script->Get_Next_Line().Action == ACTION_MOVE_TO_WAYPOINT;
    const CellClass* const target_cell = TheMap.Cell_At_Coord(EngageTarget->Center_Coord());
    bool all_arrived = true;
    bool seen = false;

    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        Gather_Step(member);
        // A member still on its way to the team keeps the line open, although it takes no orders
        // below.
        if (!member->HasJoined && Distance_To(*member, GatherPoint) > stray) {
            all_arrived = false;
        }
        // An unload, running or queued, is never interrupted, and the line waits until it is over.
        if (member->Mission == MISSION_UNLOAD || member->MissionQueue == MISSION_UNLOAD) {
            all_arrived = false;
            continue;
        }
        if (!Is_Acting(member)) {
            continue;
        }
        seen = true;
        const bool aircraft = Is_Aircraft(*member);
        const bool balloon = Is_Balloon(*member);
        // Flyers get twice the room: with a stray distance of 500 they have arrived at 1000.
        const int32_t limit = member->In_Air() ? stray * 2 : stray;
        const int32_t distance = Distance_To(*member, EngageTarget);
        // Below ground, or an aircraft still up, counts as not there until the member is over the
        // target's own cell.
        const bool off_level = (member->Get_Height() < 0 || (aircraft && member->Get_Z() > 0)) &&
                               member->Get_Cell_Ptr() != target_cell;

        if (distance > limit || (off_level && !next_is_move)) {
            // In an Aggressive team a member that has a target goes on fighting instead of being
            // called back to the march.
            if (!(Type != nullptr && Type->Aggressive && member->Target != nullptr)) {
                if (member->Get_Mission() != MISSION_MOVE) {
                    member->Assign_Mission(MISSION_MOVE, false);
                    // Starts the move at once when the member is ready, instead of leaving it
                    // queued.
                    if (member->Ready_To_Commence()) {
                        member->Commence();
                    }
                }
                if (member->Destination == nullptr) {
                    member->Assign_Destination(EngageTarget, true);
                } else if (member->Destination != EngageTarget && (balloon || Is_Over_Destination(*member))) {
                    member->Assign_Destination(EngageTarget, true);
                }
                all_arrived = false;
            }
        } else if (member->Get_Mission() == MISSION_MOVE && member->Target == nullptr) {
            // A member within range goes idle only when it has no goal left, or is within
            // CloseEnough of it and has stopped. Until then it walks on.
            if (member->Destination == nullptr ||
                (Distance_To(*member, member->Destination) <= close_enough && !Is_Moving(*member))) {
                member->Assign_Destination(nullptr, true);
                member->Enter_Idle_Mode(false, true);
            }
        }
        // Read after the idle step above, which may just have cleared the destination. Hovering
        // aircraft and balloons within their limit count as arrived although they keep theirs.
        if (member->Destination != nullptr && !Is_Over_Destination(*member) && !(balloon && distance < limit)) {
            all_arrived = false;
        }
    }
    // At least one acting member must have been seen, or a team whose members are all still
    // joining would finish the line at once.
    if (seen && all_arrived && IsUnderWay) {
        LineDone = true;
    }
}

void TeamClass::Engage_Target()
{
    if (EngageTarget == nullptr) {
        EngageTarget = LineTarget;
    }
    if (EngageTarget != nullptr && EngageTarget->Get_RTTI() == RTTI_CELL && FirstMember != nullptr) {
        const FootClass* const leader = Find_Leader();
        if (leader != nullptr && !Is_Aircraft(*leader)) {
            // A ground team aims at what stands in the cell. LineTarget keeps the cell, so the two
            // targets differ from here on.
            if (ObjectClass* const object =
                    static_cast<CellClass*>(EngageTarget)->Cell_Find_Object(Point2D(0, 0), false)) {
                EngageTarget = object;
            }
        }
    }
    if (EngageTarget == nullptr) {
        // Nothing to attack ends the line instead of leaving the team waiting.
        LineDone = true;
        return;
    }

    const bool infiltrating = Current_Action() == ACTION_INFILTRATE_WAYPOINT;
    bool engaged = false;
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!member->IsActive) {
            continue;
        }
        Gather_Step(member);
        if (!Is_Acting(member)) {
            continue;
        }
        const bool infiltrator = infiltrating && member->Get_RTTI() == RTTI_INFANTRY &&
                                 static_cast<const InfantryClass*>(member)->Type != nullptr &&
                                 static_cast<const InfantryClass*>(member)->Type->Infiltrate;
        if (infiltrator) {
            // Infiltrators get the capture order on every call, whatever they were doing.
            member->Assign_Mission(MISSION_CAPTURE, false);
            member->Assign_Target(EngageTarget);
        } else {
            const MissionType mission = member->Get_Mission();
            // Members already attacking, entering, capturing or sabotaging are not disturbed, and
            // neither is a vehicle that unloads in order to fire.
            const bool busy = mission == MISSION_ATTACK || mission == MISSION_ENTER || mission == MISSION_CAPTURE ||
                              mission == MISSION_SABOTAGE ||
                              (mission == MISSION_UNLOAD && Is_Deploy_Firing(*member));
            if (!busy) {
                member->Transmit_To_Contact(RADIO_GOODBYE);
                member->Assign_Mission(MISSION_ATTACK, false);
                // Drops the old target so that the check below hands out the team's. A busy member
                // that has a target of its own keeps it.
                member->Assign_Target(nullptr);
                member->Assign_Destination(nullptr, true);
            }
        }
        if (member->Target == nullptr) {
            member->Assign_Target(EngageTarget);
        }
        // Armed aircraft without ammunition do not keep the line going. If they are all that is
        // left, or nobody is acting, the line ends.
        const bool spent = Is_Aircraft(*member) && Is_Armed(*member) && member->Ammo == 0;
        if (!spent) {
            engaged = true;
        }
    }
    if (!engaged) {
        LineDone = true;
    }
}

void TeamClass::Assign_Mission_Target(AbstractClass* target)
{
    AbstractClass* const old = LineTarget;
    // Naming the same target again leaves the members' orders as they are.
    if (target != old && old != nullptr) {
        for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
            // Both are noted before the guard order, so that each link is cleared only if it
            // pointed at the old target.
            const bool heading = member->Destination == old;
            const bool aiming = member->Target == old;
            if (!heading && !aiming) {
                continue;
            }
            member->Assign_Mission(MISSION_GUARD, false);
            if (heading) {
                member->Assign_Destination(nullptr, true);
            }
            if (aiming) {
                member->Assign_Target(nullptr);
            }
        }
    }
    // The engagement follows the new target unless the team had turned to something else, in which
    // case it carries on with that.
    if (EngageTarget == nullptr || EngageTarget == old) {
        EngageTarget = target;
    }
    LineTarget = target;
    if (target != nullptr && target->Get_RTTI() == RTTI_CELL) {
        // Only a cell target changes the flag. Null or an object leaves it as it was, so it
        // outlasts the null that AI assigns at each new line.
        IsLeavingMap = !TheMap.Cell_In_Local_Area(*static_cast<CellClass*>(target), true);
        if (IsLeavingMap) {
            for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
                // Old destinations go, so that the next move order sends every member towards the
                // cell off the map.
                member->Assign_Destination(nullptr, true);
            }
        }
    }
}

void TeamClass::Member_Damaged(FootClass*, int32_t damage_result, TechnoClass* source)
{
    if (source == nullptr || damage_result == 0 || Type == nullptr || Type->Suicide) {
        return;
    }
    if (!IsUnderWay) {
        // Dropping the point makes AI work out a new one from where the members are now.
        GatherPoint = nullptr;
        NeedsRegroup = true;
        return;
    }
    if (source->IsFoot && static_cast<FootClass*>(source)->Team == this) {
        return;
    }
    // The first member speaks for the whole team: if it is an aircraft or unarmed, the hit is
    // ignored.
    if (FirstMember != nullptr && (Is_Aircraft(*FirstMember) || !Is_Armed(*FirstMember))) {
        return;
    }
    if (static_cast<AbstractClass*>(source) == EngageTarget) {
        return;
    }
    if (Type->Annoyance) {
        // The team pauses its script to gather again. The attacker itself is not made a target
        // here.
        GatherPoint = nullptr;
        NeedsRegroup = true;
    }
}

void TeamClass::Clear_Targets()
{
    // EngageTarget survives this when it was neither null nor equal to the old LineTarget.
    Assign_Mission_Target(nullptr);
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        member->Assign_Target(nullptr);
        member->HasGivenUpTarget = true;
    }
}

// ---- Questions of the aircraft, the units and the team types ----

bool TeamClass::Is_Leaving_Map() const
{
    if (!IsUnderWay || Script == nullptr || !Script->Has_Current_Line() || Scen == nullptr) {
        return false;
    }
    // Worked out from the current line's waypoint, not from the IsLeavingMap flag, so it can
    // already be true before that flag is set.
    const ScriptLineStruct line = Script->Get_Current_Line();
    if (line.Action != ACTION_MOVE_TO_WAYPOINT) {
        return false;
    }
    Cell cell;
    Scen->Get_Waypoint_Location(cell, line.Argument);
    return !TheMap.In_Local_Area(cell, true);
}

bool TeamClass::All_Members_Entered() const
{
    // One member without sight is enough for false; an empty team gives true.
    for (const FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!member->IsSightEnabled) {
            return false;
        }
    }
    return true;
}

bool TeamClass::Has_Airlift() const
{
    if (Type == nullptr || Type->TaskForce == nullptr) {
        return false;
    }
    const TaskForceClass& force = *Type->TaskForce;
    // Looks at what the task force asks for, not at who has joined. The answer is the same before
    // the aircraft is recruited and after it is lost.
    for (int32_t i = 0; i < force.MemberCount && i < MAX_ENTRIES; ++i) {
        const TechnoTypeClass* const type = force.Members[i].Type;
        if (type != nullptr && type->Get_RTTI() == RTTI_AIRCRAFTTYPE && type->Passengers > 0) {
            return true;
        }
    }
    return false;
}

void TeamClass::Set_Members_FlagWord(int32_t value)
{
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        member->FlashCount = value;
    }
}
