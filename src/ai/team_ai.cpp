/*
 * Drives a team through one frame and ends it when it has nothing left to do. AI settles the hold
 * and the strength first, then starts or regroups the team, recruits, and only with a gathered
 * team under way runs the current script line. Update_Strength turns the member count into IsFull
 * and IsWeak, and Pick_Regroup_Cell uses a weak result to send the team back to form near a
 * building. LineDone is the link to the script: whoever finishes a line sets it, and the next AI
 * call that reaches the script moves on. AI and Update_Strength can both delete the team, so
 * nothing may touch it after such a return.
 */
#include "ai/team.h"

#include <cstdint>

#include "ai/house.h"
#include "ai/script.h"
#include "ai/task_force.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "map/cell.h"
#include "map/cell_toward.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"

namespace {

int32_t Task_Force_Total(const TeamTypeClass* type)
{
    // A type without a task force totals 0, so a team that has members never counts as full by it.
    return type != nullptr && type->TaskForce != nullptr ? type->TaskForce->Total_Count() : 0;
}

bool Has_Passenger_Room(const FootClass& member)
{
    const TechnoTypeClass* const type = member.Techno_Type_Class();
    return type != nullptr && type->Passengers > 0;
}

void Spring_Left_Map(TagClass& tag)
{
    tag.Spring(EVENT_TEAM_LEFT_MAP, nullptr, Cell{0, 0}, false, nullptr);
}

// A spring may take tags out of the list (its own among them): go on from
// where the sprung tag stands now, or from the same place when it left.
void Spring_Left_Map_Forward()
{
    int32_t i = 0;
    while (i < TagListB.Count()) {
        TagClass* const tag = TagListB[i];
        Spring_Left_Map(*tag);
        // The lookup compares the pointer only, so it works even for a tag that has left the list.
        // With the sprung tag at index 2, the walk goes on at 3 if it is still there, or at 2
        // again if it is gone.
        const int32_t now = TagListB.ID(tag);
        if (now >= 0) {
            i = now + 1;
        }
    }
}

void Spring_Left_Map_Backward()
{
    for (int32_t i = TagListB.Count() - 1; i >= 0; --i) {
        // A spring can shorten the list by more than one, so the index is pulled back to the new
        // last tag, and the walk ends if the list is empty.
        if (i >= TagListB.Count()) {
            i = TagListB.Count() - 1;
            if (i < 0) {
                break;
            }
        }
        Spring_Left_Map(*TagListB[i]);
    }
}

bool Dissolves_Unfilled(int32_t created)
{
    // Strictly greater: with a delay of 1000 the team still stands 1000 frames after its creation
    // and goes at 1001. In a GAME_NORMAL session an empty forming team waits without limit.
    return Session.Type != GAME_NORMAL && Rules != nullptr &&
           int64_t(GameFrame) - created > Rules->DissolveUnfilledTeamDelay;
}

// (region value + 1) x distance, halved for a repair bay; in 64 bits, so a
// score past the 32-bit start of the search never wins.
int64_t Regroup_Score(const BuildingClass& building, const Coordinate& gather, const HouseClass* house)
{
    const int64_t region = MapClass::Region_Value(building.Get_Cell(), house);
    // The + 1 keeps distance in play where the region value is 0. Region value 3 at distance 1000
    // gives 4000, and a repair bay there scores 2000.
    int64_t score = (region + 1) * Coord_Distance_3D(gather, building.Center_Coord());
    if (building.Type != nullptr && building.Type->UnitRepair) {
        score /= 2;
    }
    return score;
}

bool Is_Unarmed(const BuildingClass& building)
{
    const WeaponStruct* const weapon = building.Get_Weapon(0);
    return weapon == nullptr || weapon->Weapon == nullptr;
}

}  // namespace

void TeamClass::AI()
{
    if (IsOnHold) {
        // A held team skips everything, its strength check included. When the timer runs out the
        // rest of the frame runs in this same call.
        if (SuspendTimer.Remaining() > 0) {
            return;
        }
        IsOnHold = false;
    }

    // False means the team is already deleted, so return without reading another field.
    if (NeedsStrengthUpdate && !Update_Strength()) {
        return;
    }

    if (IsUnderWay && IsWeak) {
        // This clears IsUnderWay, so a team that is full or has StartAtOnce begins again in the
        // next step of this same call.
        Pick_Regroup_Cell();
    }

    if (!IsUnderWay && (IsFull || StartAtOnce)) {
        IsUnderWay = true;
        WasReady = true;
        IsWeak = false;
        if (NeedsRegroup || StartAtOnce) {
            for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
                // Marked as joined, the members count as acting at once and Gather_Step no longer
                // sends them to the gathering point.
                member->HasJoined = true;
            }
        }
        if (Script != nullptr) {
            Script->Reset();
        }
        // Makes the line step below call Next_Line before any action runs on the freshly reset
        // script.
        LineDone = true;
    }

    // A forming team recomputes its point every frame. One under way keeps it until it must
    // regroup or either pointer is lost.
    if (NeedsRegroup || !IsUnderWay || GatherPoint == nullptr || FrontMember == nullptr) {
        Update_Gather_Point(GatherPoint, FrontMember);
    }

    // Once under way, only a Reinforce type that is not full goes on recruiting. For a
    // human-controlled house recruiting stops for good once WasReady is set.
    const bool reinforces = !IsFull && Type != nullptr && Type->Reinforce;
    if ((!IsUnderWay || reinforces) && (House == nullptr || !House->Is_Human_Control() || !WasReady) &&
        Type != nullptr && Type->TaskForce != nullptr) {
        const TaskForceClass& force = *Type->TaskForce;
        for (int32_t entry = 0; entry < force.MemberCount && entry < MAX_ENTRIES; ++entry) {
            // One call takes at most one member, so an entry that lacks three needs at least three
            // frames to fill.
            if (EntryCounts[entry] < force.Members[entry].Count) {
                Enlist_Member(entry);
            }
        }
    }

    bool warping = false;
    if (FirstMember == nullptr) {
        // A team that was never ready survives being empty here until the dissolve delay passes.
        if (WasReady || Dissolves_Unfilled(CreationFrame)) {
            if (IsLeavingMap) {
                Spring_Left_Map_Forward();
            }
            delete this;
            return;
        }
    } else {
        warping = FirstMember->Is_Warping_In();
    }

    if (!IsUnderWay) {
        // IsUnderWay is false here, so Move_To_Target can gather the members but cannot finish a
        // script line.
        Move_To_Target();
        return;
    }

    if (NeedsRegroup || IsWeak || warping) {
        // The script stands still during this. When nobody had to be sent back the flag clears,
        // and the line resumes on a later frame.
        NeedsRegroup = !Gather_At_Point();
        return;
    }

    // Kept before LineDone is cleared, because the action needs to know that this is its first
    // frame.
    const bool new_line = LineDone;
    if (new_line) {
        LineDone = false;
        if (Script != nullptr) {
            Script->Next_Line();
        }
        const bool transports_return = Type != nullptr && Type->TransportsReturnOnUnload;
        for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
            // Members with room for passengers keep their ArchiveTarget under
            // TransportsReturnOnUnload; everyone else starts the line without one.
            if (transports_return && Has_Passenger_Room(*member)) {
                if (member->ArchiveTarget != nullptr) {
                    Mono_Printf("A Transport just recieved orders to go home after unloading\n");
                }
                continue;
            }
            member->ArchiveTarget = nullptr;
        }
        // A team without a script is one without lines.
        if (Script == nullptr || !Script->Has_Current_Line()) {
            delete this;
            return;
        }
        // Stops members still bound for the old line's target. EngageTarget is cleared separately
        // since it may point at something other than that target.
        Assign_Mission_Target(nullptr);
        EngageTarget = nullptr;
    } else if (EngageTarget == nullptr) {
        EngageTarget = LineTarget;
    }

    if (Script != nullptr) {
        // Last: a line may end the team.
        Execute_Script_Line(Script->Get_Current_Line(), new_line);
    }
}

bool TeamClass::Update_Strength()
{
    const int32_t total = Task_Force_Total(Type);
    const bool was_weak = IsWeak;

    if (MemberCount > 0) {
        IsFull = MemberCount == total;
        if (IsFull) {
            WasReady = true;
        }
        if (Type != nullptr && Type->Reinforce) {
            // With a total of 9 the team is weak at 3 members or fewer, and with a total of 2 it
            // is weak at 1.
            IsWeak = total > 2 ? MemberCount <= total / 3 : MemberCount < total;
        } else {
            // Without Reinforce, losses do not make a team weak once it has been ready.
            IsWeak = !WasReady;
        }
        MembershipChanged = false;
        NeedsStrengthUpdate = false;
        if (IsWeak != was_weak) {
            // Either change of IsWeak, to weak or back, makes the team gather before its script
            // goes on.
            NeedsRegroup = true;
        }
        return true;
    }

    IsWeak = true;
    IsFull = false;
    GatherPoint = nullptr;
    if (!WasReady) {
        // NeedsStrengthUpdate stays set: an empty forming team looks again
        // every frame.
        if (IsWeak != was_weak) {
            NeedsRegroup = true;
        }
        return true;
    }
    if (IsLeavingMap) {
        // The tags must hear of it before the delete below, while the team still exists.
        Spring_Left_Map_Backward();
    }
    delete this;
    return false;
}

void TeamClass::Pick_Regroup_Cell()
{
    IsUnderWay = false;
    if (Script != nullptr) {
        Script->Reset();
    }

    if (FirstMember == nullptr) {
        GatherPoint = nullptr;
        return;
    }

    Update_Gather_Point(GatherPoint, FrontMember);
    // The front member stands in when no gathering point could be worked out; with neither, the
    // team stays where it is.
    AbstractClass* const gather = GatherPoint != nullptr ? GatherPoint : FrontMember;
    if (gather == nullptr) {
        return;
    }
    const Coordinate gather_coord = gather->Center_Coord();
    const Cell gather_cell = Cell_Of(gather_coord);

    Cell candidate{0, 0};
    if (House != nullptr) {
        FootClass* const leader = Find_Leader();
        int64_t best = INT32_MAX;
        const auto& buildings = House->BuildingLists[HouseClass::OwnedBuildings];
        for (int32_t i = 0; i < buildings.Count(); ++i) {
            const BuildingClass* const building = buildings[i];
            if (building == nullptr || building->InLimbo || !Is_Unarmed(*building)) {
                continue;
            }
            const int64_t score = Regroup_Score(*building, gather_coord, House);
            if (score >= best) {
                continue;
            }
            // Only a building that beats the best so far gets a cell search. One that yields no
            // cell leaves the best score alone, so a farther building can still win.
            const Cell cell = Cell_Toward(leader, building->Get_Cell(), gather_cell, 2, 4);
            if (cell.X != 0 || cell.Y != 0) {
                candidate = cell;
                best = score;
            }
        }
    }

    // Without a usable building the team forms at the cell where it already gathers.
    EngageTarget = TheMap[candidate.X != 0 || candidate.Y != 0 ? candidate : gather_cell];
    Move_To_Target();
}
