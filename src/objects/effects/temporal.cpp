/*
 * Warps technos out of existence: effects aimed at one target form a doubly linked chain, and its
 * head counts WarpRemaining down for them all. The target's TemporalTargetingMe names the head,
 * which has no predecessor, while a firer's TemporalImUsing names the effect it fires with. Fire
 * starts or joins a chain, AI on the head subtracts the members' rates, and Erase removes the
 * target once nothing remains. Let_Go takes out one member and hands the head's place on;
 * Stop_Chain clears the linked members together. The free functions at the end let other code
 * drive an effect through a reference to it or its techno.
 */
#include "objects/effects/temporal.h"

#include "ai/house.h"
#include "app/globals.h"
#include "objects/core/capture_manager.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "objects/units/unit.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

DynamicVectorClass<TemporalClass*> Temporals;

namespace {

// How far the chain walk goes past the head: the effect at depth d goes on
// to its successor only while d is at most this.
constexpr int32_t CHAIN_RATE_DEPTH = 50;

// Only a building's change concerns its house here; other technos leave the flag alone.
void Set_Recalc(TechnoClass& techno)
{
    if (techno.Get_RTTI() == RTTI_BUILDING && techno.Owner != nullptr) {
        techno.Owner->RecalcNeeded = true;
    }
}

}  // namespace

TemporalClass::TemporalClass(TechnoClass* owner)
    : Owner(owner)
{
    SpareTimer.Start(0);
    Temporals.Add(this);
}

// Delegates so that an effect made without an owner is listed in Temporals too.
TemporalClass::TemporalClass()
    : TemporalClass(nullptr)
{
}

TemporalClass::~TemporalClass()
{
    Temporals.Delete(this);
}

// Drops this effect's own pointers only. Neighbours and the target may still name it, so the
// caller has to relink or clear them itself. Owner and WarpPerStep stay, so the effect can fire
// again.
void TemporalClass::Clear()
{
    Target = nullptr;
    PrevTemporal = nullptr;
    NextTemporal = nullptr;
    Spare[0] = nullptr;
    Spare[1] = nullptr;
}

// The damage of the owner's weapon record 0. Without an owner, type or weapon the last known rate
// stays in force.
int32_t TemporalClass::Owner_Rate() const
{
    if (Owner != nullptr) {
        if (const TechnoTypeClass* type = Owner->Techno_Type_Class()) {
            if (const WeaponStruct* record = type->Weapon_Record(0); record != nullptr && record->Weapon != nullptr) {
                return record->Weapon->Damage;
            }
        }
    }
    return WarpPerStep;
}

void TemporalClass::Fire(TechnoClass* target)
{
    // Done before the checks below, so a target that is then refused has still lost what it
    // controlled.
    if (target != nullptr && target->CaptureManager != nullptr) {
        target->CaptureManager->Free_Controlled();
    }
    // The old target goes first, while Target and the links still describe the old chain. Firing
    // at nothing, or at a target refused below, therefore ends the current warp as well.
    if (Owner != nullptr && Owner->TemporalImUsing != nullptr && Owner->TemporalImUsing->Target != nullptr) {
        Owner->TemporalImUsing->Let_Go();
    }
    if (target == nullptr) {
        return;
    }
    const TechnoTypeClass* const type = target->Techno_Type_Class();
    // An owner that is itself being warped cannot fire, nor can a techno warp itself.
    if (type == nullptr || !type->Warpable || target->Is_Iron_Curtained() ||
        (Owner != nullptr && Owner->TemporalTargetingMe != nullptr) || target == Owner) {
        return;
    }

    Target = target;
    TemporalClass* const head = target->TemporalTargetingMe;
    if (head == nullptr) {
        target->TemporalTargetingMe = this;
        // Only the first effect sets the count: a Strength of 400 starts it at 4000. Later ones
        // join the count already running at the head.
        WarpRemaining = type->Strength * 10;
    } else {
        // A newcomer goes in right behind the head, so the head and its count stay in place: A, B
        // becomes A, new, B.
        PrevTemporal = head;
        NextTemporal = head->NextTemporal;
        head->NextTemporal = this;
        if (NextTemporal != nullptr) {
            NextTemporal->PrevTemporal = this;
        }
    }
    target->IsBeingWarped = true;
    Set_Recalc(*target);
    target->Mark(MARK_CHANGE);
    // A warped techno cannot warp others.
    if (target->TemporalImUsing != nullptr && target->TemporalImUsing->Target != nullptr) {
        target->TemporalImUsing->Let_Go();
    }
}

void TemporalClass::AI()
{
    if (Target == nullptr) {
        return;
    }
    if (Target->TemporalTargetingMe == this && PrevTemporal != nullptr) {
        // A head with a predecessor: the chain is broken.
        Target->TemporalTargetingMe = nullptr;
        Target->IsBeingWarped = false;
        Stop_Chain();
        return;
    }
    // Members behind the head do nothing on their own; the head adds their rates, so running them
    // too would count them twice.
    if (Target->TemporalTargetingMe != this) {
        return;
    }
    int32_t chain_rate = 0;
    int32_t depth = 1;
    // Stops at the chain's end or on coming back to the head. The depth limit ends a loop that
    // misses the head, and lets at most 51 successors count.
    for (TemporalClass* next = NextTemporal; next != nullptr && next != this; next = next->NextTemporal) {
        // Stored as well as added, because Owner_Rate falls back on it when the owner has no
        // weapon to ask.
        next->WarpPerStep = next->Owner_Rate();
        chain_rate += next->WarpPerStep;
        if (depth++ > CHAIN_RATE_DEPTH) {
            break;
        }
    }
    WarpPerStep = Owner_Rate();
    // With three effects of rate 8 a count of 4000 falls to 3976 in one step. Reaching exactly 0
    // is enough to erase the target.
    WarpRemaining -= WarpPerStep + chain_rate;
    if (WarpRemaining > 0) {
        return;
    }
    Erase();
}

void TemporalClass::Erase()
{
    // Copied because Stop_Chain clears Target, which is still needed after it.
    TechnoClass* const target = Target;
    TechnoClass* const owner = Owner;
    if (Rules != nullptr && Rules->WarpAway != nullptr) {
        new AnimClass(Rules->WarpAway, target->Center_Coord(), 0, 1, 0x600, 0);
    }
    if (owner != nullptr) {
        const TechnoTypeClass* const owner_type = owner->Techno_Type_Class();
        const TechnoTypeClass* const target_type = target->Techno_Type_Class();
        if (owner_type != nullptr && owner_type->Trainable && target_type != nullptr) {
            // Only the head's owner gains experience and, further down, the kill; the other
            // members' owners get neither.
            owner->Veterancy.Gain_Experience(owner_type->Cost_Of(owner->Owner), target_type->Cost_Of(target->Owner));
        }
    }
    // The chain lets go of the target before it leaves: its leaving would
    // otherwise reach effects already cleared.
    Stop_Chain();
    target->TemporalTargetingMe = nullptr;
    target->Record_Kill(owner);
    Set_Recalc(*target);
    target->Un_Init();
}

// A head hands its place to its successor, or frees the target if it was alone. A member further
// back is just cut out, which leaves the target and the count as they are.
void TemporalClass::Let_Go()
{
    TechnoClass* const target = Target;
    if (target != nullptr && target->TemporalTargetingMe == this) {
        if (NextTemporal != nullptr) {
            target->TemporalTargetingMe = NextTemporal;
            NextTemporal->PrevTemporal = nullptr;
            // Only the head's count is valid, so it moves along: a target worn down to 1500 goes
            // on from 1500, not from the start.
            NextTemporal->WarpRemaining = WarpRemaining;
        } else {
            // The last effect has gone, and the progress goes with it; the next Fire starts again
            // from ten times the Strength.
            target->TemporalTargetingMe = nullptr;
            target->IsBeingWarped = false;
            Set_Recalc(*target);
            target->Mark(MARK_CHANGE);
        }
    } else {
        if (NextTemporal != nullptr) {
            NextTemporal->PrevTemporal = PrevTemporal;
        }
        if (PrevTemporal != nullptr) {
            PrevTemporal->NextTemporal = NextTemporal;
        }
    }
    Clear();
}

void TemporalClass::Detach_Object(AbstractClass* object)
{
    // A null would equal an unset Target and clear the effect for no reason.
    if (object == nullptr) {
        return;
    }
    // The firer is leaving but the target stays, so the rest of the chain has to carry on without
    // this effect.
    if (object == static_cast<AbstractClass*>(Owner) && Target != nullptr) {
        Let_Go();
        Target = nullptr;
    }
    // Here the target itself is leaving, so there is no head's place to hand on.
    if (object == static_cast<AbstractClass*>(Target)) {
        Clear();
    }
}

void TemporalClass::Detach(AbstractClass* target, bool all)
{
    AbstractClass::Detach(target, all);
    Detach_Object(target);
    if (target != nullptr) {
        // Without this and the next test AI and Stop_Chain would follow a link to an effect that
        // is gone.
        if (target == static_cast<AbstractClass*>(PrevTemporal)) {
            PrevTemporal = nullptr;
        }
        if (target == static_cast<AbstractClass*>(NextTemporal)) {
            NextTemporal = nullptr;
        }
    }
}

// Gathered first and ended after, walking at most CHAIN_LIMIT links each
// way: a chain read from a damaged save may loop.
void TemporalClass::Stop_Chain()
{
    // Room for this effect and CHAIN_LIMIT others each way, so the two bounded walks cannot
    // overrun it.
    TemporalClass* members[2 * CHAIN_LIMIT + 1];
    int32_t count = 0;
    members[count++] = this;
    // Ends a walk at the first effect already gathered, whichever direction found it.
    const auto known = [&](const TemporalClass* effect) {
        for (int32_t i = 0; i < count; ++i) {
            if (members[i] == effect) return true;
        }
        return false;
    };
    TemporalClass* walk = PrevTemporal;
    for (int32_t steps = 0; walk != nullptr && steps < CHAIN_LIMIT && !known(walk); ++steps) {
        members[count++] = walk;
        walk = walk->PrevTemporal;
    }
    walk = NextTemporal;
    for (int32_t steps = 0; walk != nullptr && steps < CHAIN_LIMIT && !known(walk); ++steps) {
        members[count++] = walk;
        walk = walk->NextTemporal;
    }
    // Clear wipes the very links the walks follow, so it has to wait until both are finished.
    for (int32_t i = 0; i < count; ++i) {
        members[i]->Clear();
    }
}

HRESULT TemporalClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    // Six keys, then two numbers; Load reads them back by position, so the order is part of the
    // save format.
    out.Write_Pointer(Owner);
    out.Write_Pointer(Target);
    out.Write_Pointer(Spare[0]);
    out.Write_Pointer(Spare[1]);
    out.Write_Pointer(PrevTemporal);
    out.Write_Pointer(NextTemporal);
    out.Write(WarpRemaining);
    out.Write(WarpPerStep);
    return out.Result();
}

HRESULT TemporalClass::Load(IStream* stream)
{
    LoadStream in(stream);
    const FixupMark mark;
    if (const HRESULT result = Load_Common(in); FAILED(result)) {
        mark.Undo();
        return result;
    }
    // In the order Save writes them: owner, target, the two Spare entries, predecessor, successor.
    int32_t keys[6] = {};
    for (int32_t& key : keys) {
        in.Read(key);
    }
    in.Read(WarpRemaining);
    in.Read(WarpPerStep);
    if (FAILED(in.Result())) {
        mark.Undo();
        return in.Result();
    }
    SpareTimer.Start(0);
    // Fix-ups for these keys are queued only after every read has succeeded.
    Queue_Techno_Fixup(keys[0], Owner);
    Queue_Techno_Fixup(keys[1], Target);
    SwizzleManager.Swizzle(keys[2], reinterpret_cast<void**>(&Spare[0]), nullptr);
    SwizzleManager.Swizzle(keys[3], reinterpret_cast<void**>(&Spare[1]), nullptr);
    // A key that leads to another kind of object gives null instead of a wrongly typed link.
    const SwizzleCast as_temporal = [](AbstractClass* object) -> void* { return dynamic_cast<TemporalClass*>(object); };
    SwizzleManager.Swizzle(keys[4], reinterpret_cast<void**>(&PrevTemporal), as_temporal);
    SwizzleManager.Swizzle(keys[5], reinterpret_cast<void**>(&NextTemporal), as_temporal);
    return S_OK;
}

// ---- row answers ----

TemporalClass* Temporal_Make(TechnoClass& owner, int32_t damage)
{
    auto* const temporal = new TemporalClass(&owner);
    // Holds until Owner_Rate finds a weapon in record 0 and its damage replaces this.
    temporal->WarpPerStep = damage;
    return temporal;
}

void Temporal_Fire(TechnoClass& firer, ObjectClass& target)
{
    if (firer.TemporalImUsing != nullptr) {
        // A target that is no techno becomes null in the cast, and Fire then only lets go of the
        // current target.
        firer.TemporalImUsing->Fire(dynamic_cast<TechnoClass*>(&target));
    }
}

AbstractClass* Temporal_Target_Of(const TemporalClass& temporal)
{
    return temporal.Target;
}

bool Temporal_Holds_Target(const TemporalClass& temporal)
{
    return temporal.Target != nullptr;
}

void Temporal_Let_Go(TemporalClass& temporal)
{
    if (temporal.Target != nullptr) {
        temporal.Let_Go();
    }
}

void Temporal_Detach(TemporalClass& temporal, AbstractClass* object)
{
    temporal.Detach_Object(object);
}

void Temporal_Run(TemporalClass& temporal)
{
    temporal.AI();
}

void Temporal_Set_Owner(TemporalClass& temporal, TechnoClass& owner)
{
    temporal.Owner = &owner;
}

// True as soon as a chain holds the techno, not just once it has been removed.
bool Temporal_Is_Erased(const TechnoClass& techno)
{
    return techno.TemporalTargetingMe != nullptr;
}

// Answers true when the unit has gone inactive, is being warped, or is warping in with a temporal
// weapon.
bool Temporal_Unit_Steps(UnitClass& unit)
{
    // The warp sparkles come every this many frames.
    constexpr int32_t SPARKLE_PERIOD = 24;
    if (unit.TemporalTargetingMe != nullptr) {
        // The target drives its chain's head from here. This step can erase the unit itself, so
        // IsActive is tested before the unit is used again.
        unit.TemporalTargetingMe->AI();
        if (!unit.IsActive) {
            return true;
        }
    }
    // Read once before the movement below, so a unit that finishes warping in during this call
    // still counts as warping in until the next.
    const bool warped = unit.Is_Being_Warped();
    const bool warping_in = unit.Is_Warping_In();
    // Tied to the game frame, not to when the warp began, so affected units sparkle together on
    // frames 0, 24, 48 and so on.
    if ((warped || warping_in) && GameFrame % SPARKLE_PERIOD == 0 && Rules != nullptr &&
        Rules->ChronoSparkle1 != nullptr) {
        const Coordinate at = unit.Center_Coord();
        new AnimClass(Rules->ChronoSparkle1, Coordinate(at.X + 120, at.Y + 120, at.Z), 0, 1, 0x600, 0);
    }
    // The movement is run here for a unit warping in; it too may leave the unit inactive.
    if (warping_in && unit.Locomotor) {
        unit.Locomotor->Process_Movement();
        if (!unit.IsActive) {
            return true;
        }
    }
    // A held unit loses its target and destination, so it does not resume old orders once
    // released. A unit warping in without a temporal weapon keeps both.
    if ((warping_in && unit.TemporalImUsing != nullptr) || warped) {
        if (unit.Target != nullptr) {
            unit.Assign_Target(nullptr);
        }
        if (unit.Destination != nullptr) {
            unit.Assign_Destination(nullptr, true);
        }
        return true;
    }
    return false;
}
