/*
 * Carries reported events to the triggers of live tags and governs how long each tag lives. A tag
 * made for a type builds its own triggers from the type's chain; Spring then offers them each
 * report, and the type's persistence decides whether they fire, the reporter loses the tag or the
 * tag goes. Spent tags are put in DeadObjects instead of being deleted on the spot, since a report
 * may still be running through them. Distribute_Tags fills the lists from which tags are reached
 * and raises WinBlockCount, which the destructor lowers again.
 */
#include "scenario/tag.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "foundation/vector.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "rules/house_type.h"
#include "scenario/t_event.h"
#include "scenario/tag_type.h"
#include "scenario/trigger.h"
#include "scenario/trigger_type.h"

DynamicVectorClass<TagClass*> Tags;

namespace {

// The action that holds the game's win back while its tag lives.
constexpr int32_t ACTION_WIN_BLOCK = 15;
constexpr int32_t WIN_BLOCK_DELAY = 60;

// Each trigger of the tag's list; a list damaged into a loop ends after
// every live trigger was met once.
template <class Visit>
bool Any_Trigger(TriggerClass* first, Visit visit)
{
    int32_t steps = 0;
    for (TriggerClass* trigger = first; trigger != nullptr && steps < Triggers.Count();
         trigger = trigger->Next, ++steps) {
        // The link to the next trigger is read after the visit, so a visitor must not delete the
        // trigger it is given.
        if (visit(*trigger)) {
            return true;
        }
    }
    return false;
}

// Cell (0, 0) means no cell, so Spring does not look for a holder there; (5, 0) still counts as a
// cell.
bool Is_No_Cell(const Cell& cell)
{
    return cell.X == 0 && cell.Y == 0;
}

}  // namespace

TagClass::TagClass(TagTypeClass* type)
    : Type(type)
{
    Create_ID();
    Tags.Add(this);
    TypeTrackers.Add(this);
    TriggerTrackers.Add(this);
    if (type == nullptr) {
        return;
    }
    TriggerTypeClass* link = type->FirstTriggerType;
    // Each new trigger goes to the front, so a chain A, B, C gives the list C, B, A.
    for (int32_t left = TriggerTypeClass::Chain_Length(link); left > 0; --left, link = link->Next) {
        Add_Trigger(new TriggerClass(link));
    }
}

TagClass::~TagClass()
{
    Detach_This_From_All(this, true);
    // The walks over TagListA and TagListB lost their place when the detach
    // took the tag out of them, so the indexes need nothing more here.
    if (GameActive && Type != nullptr && FirstTrigger != nullptr && FirstTrigger->Type != nullptr &&
        FirstTrigger->Type->House != nullptr && Type->Has_Action(ACTION_WIN_BLOCK)) {
        if (HouseClass* const house = HouseClass::As_Pointer(FirstTrigger->Type->House->CountryIndex)) {
            // The count rises once per tag type, but each tag of that type would lower it; the
            // test keeps it from going below zero. The timer below starts in either case.
            if (house->WinBlockCount > 0) {
                --house->WinBlockCount;
            }
            house->BorrowedTime.Start(WIN_BLOCK_DELAY);
        }
    }
    // The triggers are only queued here, which keeps each Next readable while the walk goes on.
    Any_Trigger(FirstTrigger, [](TriggerClass& trigger) {
        DeadObjects.Add(&trigger);
        return false;
    });
    // A tag deleted while it waits for deletion leaves no entry behind.
    while (DeadObjects.Delete(this) >= 0) {
    }
    TypeTrackers.Delete(this);
    TriggerTrackers.Delete(this);
    Tags.Delete(this);
    Detach_This_From_All(this, true);
}

void TagClass::Detach(AbstractClass* target, bool)
{
    if (target == nullptr) {
        return;
    }
    // The head moves on so that the rest of the list stays reachable. The target must still be
    // intact, because its Next is read.
    if (FirstTrigger != nullptr && static_cast<AbstractClass*>(FirstTrigger) == target) {
        FirstTrigger = FirstTrigger->Next;
    }
    // Only the loss of the type queues the tag: a tag made to be loaded
    // into has none yet and must live to take one.
    if (Type != nullptr && static_cast<AbstractClass*>(Type) == target) {
        Type = nullptr;
        IsDestroyed = true;
        DeadObjects.Add(this);
    }
}

void TagClass::Compute_CRC(CRCAccumulator& crc) const
{
    // IDs are summed instead of pointers, as addresses may differ between runs of the same game.
    AbstractClass::Compute_CRC(crc);
    if (Type != nullptr) {
        crc.Add_Long(Type->ID);
    }
    if (FirstTrigger != nullptr) {
        crc.Add_Long(FirstTrigger->ID);
    }
    crc.Add_Bool(IsDestroyed);
}

TagClass* TagClass::Find_Or_Make(TagTypeClass* type)
{
    if (type == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        if (Tags[i]->Type == type) {
            return Tags[i];
        }
    }
    // The constructor lists the tag in Tags, so the next call for this type finds it.
    return new TagClass(type);
}

void TagClass::Clear_All()
{
    // The destructor takes the tag out of Tags, which brings the next one to index 0 and lets the
    // loop end.
    while (Tags.Count() > 0) {
        delete Tags[0];
    }
}

bool TagClass::Spring(int32_t event, ObjectClass* object, ::Cell cell, bool forced, ObjectClass* source)
{
    // An action fired below may report to this same tag; the flag turns that report away, so the
    // walk is never entered twice.
    if (IsSpringing) {
        return false;
    }
    IsSpringing = true;
    // Read once, so that an action that costs the tag its type cannot change the rule halfway
    // through the walk. With no type, -1 matches no case and nothing fires.
    const int32_t persistence = Type != nullptr ? Type->Persistence : -1;
    bool result = false;
    bool release = false;
    bool destroy = false;
    Any_Trigger(FirstTrigger, [&](TriggerClass& trigger) {
        // False only sends the walk on to the next trigger. The visitor never answers true, so one
        // report can fire several triggers.
        if (!trigger.Spring(event, object, forced, persistence == TagTypeClass::PERSISTENT, source)) {
            return false;
        }
        switch (persistence) {
        case TagTypeClass::PERSISTENT:
            trigger.Fire(object, cell);
            result = true;
            break;
        case TagTypeClass::SEMI_PERSISTANT:
            // With three holders, the first two reports only let go of the tag and answer false;
            // the third finds a count of 1 and fires.
            if (AttachCount == 1) {
                trigger.Fire(object, cell);
                trigger.Destroy();
                destroy = true;
                result = true;
            } else {
                release = true;
            }
            break;
        case TagTypeClass::VOLATILE:
            trigger.Fire(object, cell);
            trigger.Destroy();
            destroy = true;
            release = true;
            result = true;
            break;
        default:
            break;
        }
        return false;
    });
    IsSpringing = false;

    // Letting go waits until the walk is over. With two holders and two triggers, doing it inside
    // the walk would drop the count to 1 after the first trigger, and the second would fire on the
    // same report.
    if (release) {
        // A fired action may have given the object another tag, which must stay.
        if (object != nullptr && object->AttachedTag == this) {
            object->Attach_Tag(nullptr);
        }
        if (!Is_No_Cell(cell)) {
            CellClass* const holder = TheMap[cell];
            if (holder != nullptr && holder->AttachedTag == this) {
                holder->Set_Tag(nullptr);
            }
        }
    }
    if (destroy) {
        Detach_This_From_All(this, true);
        // Queued, not deleted, because callers up the stack may still hold this tag.
        DeadObjects.Add(this);
    }
    return result;
}

bool TagClass::Has_Event(int32_t event) const
{
    // The type's chain answers, not the live triggers, so a tag that has lost its type has no
    // event.
    return Type != nullptr && Type->Has_Event(event);
}

bool TagClass::Has_Action(int32_t action) const
{
    return Type != nullptr && Type->Has_Action(action);
}

bool TagClass::Has_Trigger(const TriggerClass* trigger) const
{
    return Any_Trigger(FirstTrigger, [trigger](TriggerClass& live) { return &live == trigger; });
}

bool TagClass::Passes_To_Survivor() const
{
    return Any_Trigger(FirstTrigger,
                       [](TriggerClass& live) { return live.Type != nullptr && live.Type->PassesTagToSurvivor; });
}

bool TagClass::Add_Trigger(TriggerClass* trigger)
{
    if (trigger == nullptr) {
        return false;
    }
    // This overwrites Next, so the trigger must not be in another tag's list.
    trigger->Next = FirstTrigger;
    FirstTrigger = trigger;
    return true;
}

bool TagClass::Remove_Trigger(TriggerClass* trigger)
{
    int32_t steps = 0;
    // The walk holds the address of the link, so the first trigger is taken out like any other.
    // The removed trigger is not deleted and keeps its old Next.
    for (TriggerClass** link = &FirstTrigger; *link != nullptr && steps < Triggers.Count();
         link = &(*link)->Next, ++steps) {
        if (*link == trigger) {
            *link = trigger->Next;
            return true;
        }
    }
    return false;
}

void TagClass::Destroy()
{
    IsDestroyed = true;
    // No check is made for an earlier entry; the destructor removes however many there are.
    DeadObjects.Add(this);
}

bool TagClass::Is_Unique() const
{
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        // Types are compared as pointers, so two tags without a type are not unique either.
        if (Tags[i] != this && Tags[i]->Type == Type) {
            return false;
        }
    }
    return true;
}

void TagClass::Global_Variable_Changed(int32_t number)
{
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        Tags[i]->Notify_Global_Variable(number);
    }
}

void TagClass::Local_Variable_Changed(int32_t number)
{
    for (int32_t i = 0; i < Tags.Count(); ++i) {
        Tags[i]->Notify_Local_Variable(number);
    }
}

void TagClass::Notify_Global_Variable(int32_t number)
{
    if (FirstTrigger != nullptr) {
        FirstTrigger->Notify_Global_Variable(number);
    }
}

void TagClass::Notify_Local_Variable(int32_t number)
{
    if (FirstTrigger != nullptr) {
        FirstTrigger->Notify_Local_Variable(number);
    }
}

void Distribute_Tags()
{
    for (int32_t i = 0; i < TagTypes.Count(); ++i) {
        TagTypeClass* const type = TagTypes[i];
        const int32_t bits = type->Attaches_To();
        const bool blocks = type->Has_Action(ACTION_WIN_BLOCK);
        // Other tag types get no live tag here; Find_Or_Make makes one when it is asked for.
        if ((bits & (ATTACH_LOGIC | ATTACH_CELL_ENTRY | ATTACH_HOUSE)) == 0 && !blocks) {
            continue;
        }
        TagClass* const tag = TagClass::Find_Or_Make(type);
        if ((bits & ATTACH_LOGIC) != 0 && TagListB.ID(tag) < 0) {
            TagListB.Add(tag);
        }
        if ((bits & ATTACH_CELL_ENTRY) != 0 && TagListA.ID(tag) < 0) {
            TagListA.Add(tag);
        }
        const TriggerTypeClass* const first = type->FirstTriggerType;
        HouseClass* const house = first != nullptr && first->House != nullptr
                                      ? HouseClass::As_Pointer(first->House->CountryIndex)
                                      : nullptr;
        // The logic and cell entry lists were joined above, so a tag without a house still gets
        // those reports.
        if (house == nullptr) {
            continue;
        }
        if ((bits & ATTACH_HOUSE) != 0 && house->Tags.ID(tag) < 0) {
            house->Tags.Add(tag);
        }
        if (blocks) {
            // Unlike the lists, the count has no check for duplicates: a second call would raise
            // it again for the same tag type.
            ++house->WinBlockCount;
        }
    }
}

void Forget_Cell_Tag(AbstractClass* tag)
{
    // Going from the end keeps a deletion from shifting entries not yet looked at.
    for (int32_t i = TagListA.Count() - 1; i >= 0; --i) {
        if (static_cast<AbstractClass*>(TagListA[i]) == tag) {
            TagListA.Delete(i);
            if (i <= CellTagIndex) {
                // With the walk at 2 and entry 2 deleted, the index drops to 1 and the loop's step
                // returns it to 2, where the next tag now stands.
                --CellTagIndex;
            }
        }
    }
}

void Count_Tag_Holder(TagClass& tag, int32_t change)
{
    // Spring takes a count of exactly 1 for the last holder, so each +1 needs its matching -1.
    tag.AttachCount += change;
}
