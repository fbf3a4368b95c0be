/*
 * Forms teams, keeps their membership and takes them apart again. Members are chained through the
 * objects' own NextTeamMember, with FirstMember as the head, so an object can be in one team at a
 * time. Add and Remove keep that chain, the per-entry counts, the member count and the total
 * threat in step, and both raise the flags that mark the membership as changed. Destruction and
 * suspension empty a team through Release_All, which goes through Remove for each head. Detach
 * clears pointers to objects that are going away, so Type, House, Script and Tag can turn null
 * during a team's life.
 */
#include "ai/team.h"

#include "ai/ai_trigger_type.h"
#include "ai/house.h"
#include "ai/script.h"
#include "ai/task_force.h"
#include "ai/team_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_type.h"
#include "rules/rules.h"
#include "scenario/tag.h"

TeamRowTable TeamRows;

std::vector<RowOwner> Team_Missing_Rows()
{
    // Every step is filled.
    return {};
}

namespace {

// The tracker lists a team holds references in.
DynamicVectorClass<AbstractClass*>* const TeamTrackerLists[] = {&ObjectTrackers, &TypeTrackers, &TagTrackers,
                                                                &NeuronTrackers};

// The first entry of the task force whose type is the object's; -1 for none.
int32_t Entry_Of(const TeamTypeClass* type, const FootClass& object)
{
    if (type == nullptr || type->TaskForce == nullptr) {
        return -1;
    }
    const TaskForceClass& force = *type->TaskForce;
    const ObjectTypeClass* const object_type = object.Get_Type();
    // The first match wins: if entries 0 and 2 name the same type, its objects are all counted
    // under entry 0. The second limit keeps the result a valid index into EntryCounts.
    for (int32_t i = 0; i < force.MemberCount && i < TeamClass::MAX_ENTRIES; ++i) {
        if (force.Members[i].Type != nullptr && static_cast<const ObjectTypeClass*>(force.Members[i].Type) == object_type) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TeamClass::TeamClass(TeamTypeClass* type, HouseClass* house)
    : Type(type)
    , House(house)
    , CreationFrame(FrameClock::Now())
    , WaitTimer(0)
    , SuspendTimer(0)
{
    Create_ID();
    // Listing comes before the test for a null type, so a team without a type is listed as well;
    // the destructor takes every team out again.
    Teams.Add(this);
    for (DynamicVectorClass<AbstractClass*>* const list : TeamTrackerLists) {
        list->Add(this);
    }
    if (type == nullptr) {
        return;
    }
    // House->TeamCount counts base defense teams only. The destructor must test the same flag, or
    // the count drifts.
    if (house != nullptr && type->IsBaseDefense) {
        ++house->TeamCount;
    }
    const Cell gather = type->Waypoint_Cell();
    // Cell (0, 0) stands for no waypoint. Add then works out a gather point when it finds none
    // set.
    if (gather.X != 0 || gather.Y != 0) {
        GatherPoint = TheMap[gather];
    }
    ++type->TeamCount;
    if (type->Tag != nullptr) {
        // A failed allocation leaves Tag null, which the rest of the code treats as a team without
        // a tag.
        Tag = new (std::nothrow) TagClass(type->Tag);
    }
    Script = new ScriptClass(type->Script);
}

TeamClass::~TeamClass()
{
    if (Type != nullptr) {
        // The outcome is credited to each AI trigger whose first team type is this team's type;
        // IsSuccess picks the direction. This needs Type, so it comes before anything that could
        // clear it.
        for (int32_t i = 0; i < AITriggerTypes.Count(); ++i) {
            AITriggerTypeClass& trigger = *AITriggerTypes[i];
            if (trigger.TeamType1 != Type) {
                continue;
            }
            void (*const change)(AITriggerTypeClass&) = IsSuccess ? TeamRows.Weight_Success : TeamRows.Weight_Failure;
            if (change != nullptr) {
                change(trigger);
            }
        }
    }
    if (House != nullptr && Type != nullptr && Type->IsBaseDefense && House->TeamCount > 0) {
        --House->TeamCount;
    }
    if (GameActive && Type != nullptr) {
        // Members go while Type is still set, since Remove finds an object's entry through the
        // type's task force.
        Release_All();
        --Type->TeamCount;
        if (Tag != nullptr) {
            TagClass* const tag = Tag;
            Tag = nullptr;
            // Remove leaves the tag on members whose owner is under human control, so the tag may
            // still be attached here; it is destroyed only at a count of 0.
            if (tag->AttachCount == 0) {
                tag->Destroy();
            }
        }
    }
    // The team owns its script: none is left behind in Scripts.
    ScriptClass* const script = Script;
    // The local copy keeps the script for the delete below, while the field is already null for
    // whatever the detach reaches.
    Script = nullptr;
    Detach_This_From_All(this, true);
    for (DynamicVectorClass<AbstractClass*>* const list : TeamTrackerLists) {
        list->Delete(this);
    }
    Teams.Delete(this);
    delete script;
    // Last of all, because the steps above still read Type. A type cleared by Detach is null here,
    // and deleting null does nothing.
    if (IsTypeOwned) {
        delete Type;
    }
}

bool TeamClass::Add(FootClass* object)
{
    int32_t entry = -1;
    // May_Join also fills in the entry to count the object under. A refusal returns before
    // anything has changed.
    if (object == nullptr || !May_Join(object, entry)) {
        return false;
    }
    // The old team must let go first: the object has a single link, and overwriting it below would
    // cut the old team's chain.
    if (object->Team != nullptr) {
        object->Team->Remove(object);
    }
    if (entry >= 0 && entry < MAX_ENTRIES) {
        ++EntryCounts[entry];
    }
    // Must be read before the object becomes the head. Only the first member of an empty team
    // counts as joined at once; later ones start with the flag off.
    object->HasJoined = FirstMember == nullptr;
    object->NextTeamMember = FirstMember;
    FirstMember = object;
    object->Team = this;
    object->Group = Type != nullptr ? Type->Group_Value() : object->Group;
    if (Tag != nullptr) {
        const TechnoTypeClass* const type = object->Techno_Type_Class();
        // With OnTransOnly set, only members whose type can carry passengers get the tag.
        if (Type == nullptr || !Type->OnTransOnly || (type != nullptr && type->Passengers > 0)) {
            object->Attach_Tag(Tag);
        }
    }
    ++MemberCount;
    TotalThreat += object->Threat_Posed();
    // A gather point is missing when the type had no waypoint or when Remove cleared it.
    if (GatherPoint == nullptr) {
        Update_Gather_Point(GatherPoint, FrontMember);
    }
    MembershipChanged = true;
    NeedsStrengthUpdate = true;
    if (Type != nullptr) {
        object->IsRecruitableB = Type->AreTeamMembersRecruitable;
    }
    return true;
}

// Answers true in every case. An object that is not in this team only gets HasLeftTeam set. An
// entry of -1 has the entry looked up from the object's type; keep_mission stops the switch to
// idle.
bool TeamClass::Remove(FootClass* object, int32_t entry, bool keep_mission)
{
    if (object == nullptr) {
        return true;
    }
    object->HasLeftTeam = true;
    if (object->Team != this) {
        return true;
    }
    if (Tag != nullptr && object->AttachedTag == Tag && object->Owner != nullptr &&
        !object->Owner->Is_Human_Control()) {
        object->Attach_Tag(nullptr);
    }
    if (entry == -1) {
        entry = Entry_Of(Type, *object);
    }
    if (entry >= 0 && entry < MAX_ENTRIES) {
        --EntryCounts[entry];
    }

    // The walk goes to the end even after the object is unlinked, because it also finds out
    // whether any remaining member has joined.
    bool joined_left = false;
    FootClass* previous = nullptr;
    for (FootClass* member = FirstMember; member != nullptr;) {
        FootClass* const next = member->NextTeamMember;
        if (member == object) {
            (previous == nullptr ? FirstMember : previous->NextTeamMember) = next;
        } else {
            joined_left = joined_left || member->HasJoined;
            previous = member;
        }
        member = next;
    }
    object->NextTeamMember = nullptr;
    object->Team = nullptr;
    object->CurrentWaypointPath = -1;
    object->WaypointCell = Cell();
    object->WaypointOffset = Cell();
    --MemberCount;
    TotalThreat -= object->Threat_Posed();

    // Comes after the object's team fields are cleared, so the idle logic sees an object without a
    // team.
    if (ScenarioInit == 0 && object->IsActive && !object->InLimbo && !keep_mission) {
        object->Enter_Idle_Mode(false, true);
    }
    // At least one member must count as joined. If A, B and C were added in that order and only A
    // has joined, removing A makes the head, C, the joined one, and the cleared gather point is
    // worked out anew by the next Add.
    if (!joined_left && FirstMember != nullptr) {
        FirstMember->HasJoined = true;
        GatherPoint = nullptr;
    }
    MembershipChanged = true;
    NeedsStrengthUpdate = true;
    return true;
}

void TeamClass::Release_All()
{
    while (FirstMember != nullptr) {
        FootClass* const head = FirstMember;
        // Remove returns without unlinking when the object's Team is not this one; without the
        // check below the loop would never end.
        Remove(head);
        // A head that names another team is no member: it only leaves the
        // list.
        if (FirstMember == head) {
            FirstMember = head->NextTeamMember;
            head->NextTeamMember = nullptr;
        }
    }
}

bool TeamClass::Has_Member(const FootClass* object) const
{
    for (const FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (member == object) {
            return true;
        }
    }
    return false;
}

void TeamClass::Detach(AbstractClass* target, bool all)
{
    if (target == nullptr) {
        return;
    }
    if (Tag != nullptr && static_cast<AbstractClass*>(Tag) == target) {
        Tag = nullptr;
    }
    // The head moves on to the next member instead of becoming null like the fields below, which
    // would lose the rest of the chain.
    if (all && FirstMember != nullptr && static_cast<AbstractClass*>(FirstMember) == target) {
        FirstMember = FirstMember->NextTeamMember;
    }
    // Both pointers are compared as AbstractClass, since a pointer to a derived class may hold a
    // different address from its base part.
    const auto drop = [target](auto*& field) {
        if (field != nullptr && static_cast<AbstractClass*>(field) == target) {
            field = nullptr;
        }
    };
    drop(House);
    // A script deleted elsewhere is forgotten here, so the destructor does not delete it a second
    // time.
    drop(Script);
    drop(EngageTarget);
    drop(LineTarget);
    drop(GatherPoint);
    drop(Type);
    drop(FrontMember);
    drop(ScoutHouse);
}

void TeamClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Long(Type != nullptr ? Type->Fetch_ID() : 0);
    crc.Add_Long(House != nullptr ? House->Fetch_ID() : 0);
    if (FrontMember != nullptr) {
        crc.Add_Long(FrontMember->Fetch_ID());
    }
    crc.Add_Long(MemberCount);
    crc.Add_Long(TotalThreat);
    if (FirstMember != nullptr) {
        crc.Add_Long(FirstMember->Fetch_ID());
    }
    crc.Add_Long(WaitTimer.Remaining());
    crc.Add_Long(SuspendTimer.Remaining());
    if (Tag != nullptr) {
        crc.Add_Long(Tag->Fetch_ID());
    }
    // The order of the flags is part of the checksum, and the constant false holds a place in it.
    for (const bool flag : {StartAtOnce, WasReady, IsFull, IsWeak, NeedsRegroup, false, NeedsStrengthUpdate,
                            MembershipChanged, IsUnderWay, LineDone, IsLeavingMap, IsOnHold}) {
        crc.Add_Bool(flag);
    }
    crc.Add_Buffer(EntryCounts, static_cast<int32_t>(sizeof(EntryCounts)));
}

namespace {

// The saved record after the common part, one list for both directions.
template <class Stream, class Team>
void Team_Fields(Stream& s, Team& t)
{
    Transfer(s, t.Type);
    Transfer(s, t.Script);
    Transfer(s, t.House);
    Transfer(s, t.ScoutHouse);
    Transfer(s, t.GatherPoint);
    Transfer(s, t.FrontMember);
    Transfer(s, t.LineTarget);
    Transfer(s, t.EngageTarget);
    Transfer(s, t.MemberCount);
    Transfer(s, t.TotalThreat);
    Transfer(s, t.CreationFrame);
    Transfer(s, t.FirstMember);
    for (auto* timer : {&t.WaitTimer, &t.SuspendTimer}) {
        Transfer(s, timer->Started);
        Transfer(s, timer->Reserved);
        Transfer(s, timer->Duration);
    }
    Transfer(s, t.Tag);
    Transfer(s, t.IsTypeOwned);
    Transfer(s, t.StartAtOnce);
    Transfer(s, t.WasReady);
    Transfer(s, t.IsFull);
    Transfer(s, t.IsWeak);
    Transfer(s, t.NeedsRegroup);
    Transfer(s, t.NeedsStrengthUpdate);
    Transfer(s, t.MembershipChanged);
    Transfer(s, t.IsUnderWay);
    Transfer(s, t.LineDone);
    Transfer(s, t.IsLeavingMap);
    Transfer(s, t.IsOnHold);
    Transfer(s, t.IsSuccess);
    for (auto& count : t.EntryCounts) {
        Transfer(s, count);
    }
}

}  // namespace

HRESULT TeamClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Team_Fields(out, *this);
    return out.Result();
}

HRESULT TeamClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixUpMark mark;
    Load_Common(in);
    Team_Fields(in, *this);
    // The cleanup drops every pointer and the ownership of the type, so the destructor finds
    // nothing to follow or delete.
    return mark.Finish(in, [this] {
        Type = nullptr;
        Script = nullptr;
        House = nullptr;
        ScoutHouse = nullptr;
        GatherPoint = nullptr;
        FrontMember = nullptr;
        LineTarget = nullptr;
        EngageTarget = nullptr;
        FirstMember = nullptr;
        Tag = nullptr;
        IsTypeOwned = false;
    });
}

void TeamClass::Suspend_Low_Priority_Teams(int32_t priority, HouseClass* house)
{
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        TeamClass& team = *Teams[i];
        // Only teams of strictly lower priority are hit: for a priority of 5, a team at 4 is
        // suspended and one at 5 goes on.
        if (team.House != house || team.Type == nullptr || team.Type->Priority >= priority) {
            continue;
        }
        team.Release_All();
        // Set here as well, because Release_All never reaches Remove for a team without members.
        team.MembershipChanged = true;
        team.NeedsStrengthUpdate = true;
        // The product is cut to whole frames: a delay of 0.5 gives 450. Without rules the timer
        // starts at 0, but the team is still put on hold.
        team.SuspendTimer.Start(Rules != nullptr ? static_cast<int32_t>(Rules->SuspendDelay * 900.0) : 0);
        team.IsOnHold = true;
    }
}
