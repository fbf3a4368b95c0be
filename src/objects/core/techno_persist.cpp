/*
 * Writes a techno's own part of the object record, reads it back, checksums it and lets go of
 * targets and cargo. The field templates fix the record's order in one place, and Save, Load and
 * TechnoSnapshot all walk them in the same sequence. Load runs the base part first, keeps a
 * snapshot, reads the fields, checks them, and on failure puts back both the bytes and the queued
 * pointer requests. Compute_CRC picks its fields by hand, so it does not follow the record. The
 * closing functions hand their aircraft and team steps to TechnoPersistRows.
 */
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/crc.h"
#include "net/session/session.h"
#include "objects/core/capture_manager.h"
#include "objects/core/field_bytes.h"
#include "objects/core/foot.h"
#include "objects/core/mission_type.h"
#include "objects/core/object_type.h"
#include "objects/core/record_fields.h"
#include "objects/core/save_stream.h"
#include "objects/core/spawn_manager.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno.h"
#include "objects/core/techno_persist_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/temporal.h"
#include "objects/effects/wave.h"

// Clear_Patrol_Flag starts null and the two team entries start filled, so until it is set an
// aircraft's patrol end only clears Status.
TechnoPersistStepRows TechnoPersistRows;

// An entry added to the struct needs its own line here, or it stays off the list while null.
std::vector<RowOwner> Techno_Persist_Missing_Rows()
{
    constexpr const char* AIRCRAFT = "Aircraft I and the fly locomotor";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, TechnoPersistRows, Clear_Patrol_Flag, AIRCRAFT);
    LIST_MISSING_ROW(list, TechnoPersistRows, Team_Forget_Target, TEAMS);
    LIST_MISSING_ROW(list, TechnoPersistRows, Leave_Team, TEAMS);
    return list;
}

namespace {

using record_fields::Countdown_Fields;
using record_fields::Kind;

// F is deduced as const or not, so one list serves both writing and reading. The timer and rate
// travel with the two directions, so a turn under way goes on after loading.
template <class F, class Visit>
void Facing_Fields(F& facing, Visit& visit)
{
    visit(facing.Target.Raw);
    visit(facing.Start.Raw);
    Countdown_Fields(facing.Timer, visit);
    visit(facing.Rate);
}

// The four settings come before the running state. Both the turret's and the barrel's recoil use
// this list, so a change here moves the record in two places.
template <class R, class Visit>
void Recoil_Fields(R& recoil, Visit& visit)
{
    visit(recoil.RecoilData.Travel);
    visit(recoil.RecoilData.CompressFrames);
    visit(recoil.RecoilData.RecoverFrames);
    visit(recoil.RecoilData.HoldFrames);
    visit(recoil.Offset);
    visit(recoil.Speed);
    visit(recoil.State);
    visit(recoil.FramesLeft);
}

// The references in record order, each with the class its object must be
// of. The effect slots hold particle systems; AttachedEffect comes last.
template <class Techno, class Visit>
void Reference_Fields(Techno& t, Visit&& visit)
{
    // The visitor gets the slot itself, not a copy of the pointer: Load compares its address with
    // two known slots, and the snapshot writes into it.
    visit(t.Owner, Kind<HouseClass>{});
    // Here the Kind is a class derived from the slot's declared one, the case Read_Reference
    // handles in its second branch.
    for (auto& effect : t.EffectPointers) {
        visit(effect, Kind<ParticleSystemClass>{});
    }
    visit(t.TransporterLink, Kind<TechnoClass>{});
    visit(t.EnterTarget, Kind<ObjectClass>{});
    visit(t.Target, Kind<AbstractClass>{});
    visit(t.SuspendedTarget, Kind<AbstractClass>{});
    visit(t.CaptureManager, Kind<CaptureManagerClass>{});
    visit(t.TeamToRejoin, Kind<TeamClass>{});
    visit(t.SpawnManager, Kind<SpawnManagerClass>{});
    visit(t.MindControlledBy, Kind<ObjectClass>{});
    visit(t.SpawnOwner, Kind<TechnoClass>{});
    visit(t.DisguiseType, Kind<ObjectTypeClass>{});
    visit(t.DisguiseHouse, Kind<HouseClass>{});
    visit(t.TemporalImUsing, Kind<TemporalClass>{});
    visit(t.TemporalTargetingMe, Kind<TemporalClass>{});
    // The head comes before Cargo.Count, which is a plain field, so Load has to remember whether a
    // head was requested until the count is known.
    visit(t.Cargo.First, Kind<FootClass>{});
    visit(t.WaveEffect, Kind<WaveClass>{});
    visit(t.AttachedEffect, Kind<AnimClass>{});
}

// The fields added after the record: references first, then flags.
template <class Techno, class Visit>
void Added_References(Techno& t, Visit&& visit)
{
    // These follow the plain fields in the stream. Moving them up into Reference_Fields would
    // shift everything after them in the record.
    visit(t.ArchiveTarget, Kind<AbstractClass>{});
    visit(t.DestinationMarker, Kind<ObjectClass>{});
}

template <class Techno, class Visit>
void Added_Flags(Techno& t, Visit&& visit)
{
    // These are the end of the techno part, so a new field appended after them leaves the place of
    // the earlier ones alone.
    visit(t.IsLeaving);
    visit(t.IsAvoidingShroud);
}

// The plain fields in record order.
template <class Techno, class Visit>
void Plain_Fields(Techno& t, Visit&& visit)
{
    // The order of these calls is the format. A field inserted or swapped here makes Load put
    // later bytes into the wrong fields, and only a few values are checked afterwards.
    visit(t.FlashCount);
    visit(t.FlashPhase);
    visit(t.Stage);
    Countdown_Fields(t.StageTimer, visit);
    visit(t.StageRate);
    visit(t.StageStep);
    // Must agree with the hold's head; Plausible refuses a record in which only one of them is
    // set.
    visit(t.Cargo.Count);
    visit(t.CurrentTurretNumber);
    visit(t.PreviousTurretNumber);
    visit(t.CurrentWeaponIndex);
    visit(t.LastVeterancyRank);
    visit(t.OriginalSide);
    visit(t.Veterancy.Value);
    visit(t.ArmorMultiplier);
    visit(t.FirepowerMultiplier);
    // The order inside the braces is record order too, here and in the flag lists below.
    for (auto* countdown : {&t.CountdownB, &t.RadarFlashTimer, &t.TargetScanTimer, &t.IronCurtainTimer,
                            &t.IronCurtainEffectTimer}) {
        Countdown_Fields(*countdown, visit);
    }
    visit(t.IronCurtainState);
    visit(t.IsDisguised);
    visit(t.DisguiseStartFrame);
    Countdown_Fields(t.DisguiseBlockTimer, visit);
    Countdown_Fields(t.DisguiseExposeTimer, visit);
    visit(t.IsUnlimboing);
    Countdown_Fields(t.ReloadTimer, visit);
    visit(t.RadarRecordX);
    visit(t.RadarRecordY);
    visit(t.PipsVisibleTo);
    visit(t.Group);
    // Plausible accepts only 0 to 3 here.
    visit(t.CloakState);
    visit(t.CloakStage);
    Countdown_Fields(t.CloakTimer, visit);
    visit(t.CloakRate);
    visit(t.CloakStep);
    Countdown_Fields(t.CloakDelayTimer, visit);
    visit(t.PhaseValue);
    visit(t.SightPending);
    visit(t.SightCoord.X);
    visit(t.SightCoord.Y);
    visit(t.SightCoord.Z);
    visit(t.LastSightRange);
    visit(t.WordA);
    visit(t.FlagA);
    visit(t.IsGapActive);
    visit(t.GapRadius);
    visit(t.IsBeingWarped);
    visit(t.IsWarpingIn);
    visit(t.FlagB);
    visit(t.IsUntargetable);
    visit(t.WordB);
    visit(t.WordC);
    visit(t.CoordB.X);
    visit(t.CoordB.Y);
    visit(t.CoordB.Z);
    visit(t.WordI);
    Countdown_Fields(t.RearmTimer, visit);
    visit(t.LastRearmDelay);
    visit(t.Ammo);
    visit(t.WordK);
    visit(t.TiltPitch);
    visit(t.TiltRoll);
    visit(t.TiltPitchRate);
    visit(t.TiltRollRate);
    visit(t.WordL);
    for (auto& amount : t.ResourceLoad.Amounts) {
        visit(amount);
    }
    // Plausible refuses a state outside IDLE to REVERSE.
    visit(t.TransitionA.State);
    visit(t.TransitionA.Duration);
    visit(t.TransitionA.Position);
    Facing_Fields(t.BarrelFacing, visit);
    Facing_Fields(t.BodyFacing, visit);
    Facing_Fields(t.FacingC, visit);
    visit(t.CurrentBurstIndex);
    Countdown_Fields(t.TargetLaserTimer, visit);
    visit(t.RandomPhase);
    visit(t.ZAdjust);
    for (auto* flag : {&t.FlagC, &t.IsSinking, &t.FlagD, &t.IsToProtect, &t.FlagE, &t.WasAttackedByEnemy,
                       &t.CanCloak, &t.IsPrimaryFactory, &t.NoPlayerSelection, &t.IsSightEnabled}) {
        visit(*flag);
    }
    Recoil_Fields(t.TurretRecoil, visit);
    Recoil_Fields(t.BarrelRecoil, visit);
    for (auto* flag : {&t.IsDockedA, &t.IsDockedB, &t.IsOwnedByPlayer, &t.IsDiscoveredByPlayer,
                       &t.IsDiscoveredByComputer, &t.FlagF}) {
        visit(*flag);
    }
    visit(t.CountdownTicks);
    visit(t.FlagG);
    visit(t.LastSightHeight);
    for (auto* flag : {&t.IsRecruitableA, &t.IsRecruitableB, &t.IsRadarTracked, &t.IsBeingCarried, &t.IsRocking,
                       &t.FlagK, &t.FlagL, &t.HealthBarRequested, &t.ReselectOnUnlimbo, &t.WaypointPatrolMode}) {
        visit(*flag);
    }
    visit(t.RadialFireIndex);
    visit(t.LastTargetScanFrame);
    visit(t.EMPLockRemaining);
    visit(t.ThreatContribution);
    visit(t.AutoTargetFlag);
}

// The techno part as bytes, so that a failed load can put it back.
class TechnoSnapshot {
public:
    // Copies the fields at construction, so it has to be made before the first techno field is
    // read. Pointers are kept as bare values: the snapshot neither owns nor follows the objects.
    explicit TechnoSnapshot(TechnoClass& techno)
        : Techno(techno)
    {
        Reference_Fields(Techno, [this](auto& field, auto) { Keep(field); });
        Plain_Fields(Techno, [this](auto& field) { Keep(field); });
        Added_References(Techno, [this](auto& field, auto) { Keep(field); });
        Added_Flags(Techno, [this](auto& field) { Keep(field); });
    }

    // Covers just the listed fields. The token, the target lists and the turret sound are not
    // among them, which is why Load leaves those alone until the record is accepted.
    void Restore()
    {
        // The bytes carry no names, so they must be put back from the start in the very order the
        // constructor kept them.
        Kept.Rewind();
        Reference_Fields(Techno, [this](auto& field, auto) { Put(field); });
        Plain_Fields(Techno, [this](auto& field) { Put(field); });
        Added_References(Techno, [this](auto& field, auto) { Put(field); });
        Added_Flags(Techno, [this](auto& field) { Put(field); });
    }

private:
    template <class T>
    void Keep(const T& field) { Kept.Keep(field); }
    template <class T>
    void Put(T& field) { Kept.Put(field); }

    // A reference, so the snapshot must not outlive the techno it was taken from.
    TechnoClass& Techno;
    FieldBytes Kept;
};

// Values other code switches on or walks by: a record outside them is
// damaged. The hold's head is still a pending request: a count needs one.
bool Plausible(const TechnoClass& t, bool has_head)
{
    // Any state between the two named ends passes, so this relies on IDLE being the lowest value
    // and REVERSE the highest.
    const bool transition = t.TransitionA.State >= TimedTransitionClass::IDLE &&
                            t.TransitionA.State <= TimedTransitionClass::REVERSE;
    // Both directions are checked: a count of 2 with no head fails, and so does a count of 0 with
    // one. A negative count fails whatever the head.
    const bool hold = t.Cargo.Count >= 0 && (t.Cargo.Count > 0) == has_head;
    return transition && hold && t.CloakState >= 0 && t.CloakState <= 3;
}

// The Kind argument carries no data; it only tells the compiler which class the stored key must
// lead to.
template <class F, class K>
void Read_Reference(LoadStream& in, F*& field, Kind<K>)
{
    if constexpr (std::is_same_v<F, K>) {
        in.Read_Pointer(field);
    } else {
        // An object field that takes only objects of a class derived from
        // its own (the effect slots' particle systems), which begin with it.
        static_assert(std::is_base_of_v<F, K>);
        // The slot itself has to be passed on, because the pointer is filled in later. A
        // static_cast would yield a temporary pointer, not the slot.
        in.Read_Pointer(reinterpret_cast<K*&>(field));
    }
}

}  // namespace

// The four walks must match Load's in order. Pointers go out through Write_Pointer, the rest
// through Transfer, and the stream is asked for its result once, after the last field.
HRESULT TechnoClass::Save(IStream* stream, int32_t clear_dirty)
{
    if (const HRESULT result = RadioClass::Save(stream, clear_dirty); FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    Reference_Fields(*this, [&out](auto* const& field, auto) { out.Write_Pointer(field); });
    Plain_Fields(*this, [&out](const auto& field) { Transfer(out, field); });
    Added_References(*this, [&out](auto* const& field, auto) { out.Write_Pointer(field); });
    Added_Flags(*this, [&out](const auto& field) { Transfer(out, field); });
    return out.Result();
}

HRESULT TechnoClass::Load(IStream* stream)
{
    // A failure of the techno part also takes back what the base parts
    // announced and asked for.
    const FixupMark mark;
    // If the base part fails, no techno field has been touched yet, so there is nothing to
    // restore.
    if (const HRESULT result = RadioClass::Load(stream); FAILED(result)) {
        return result;
    }
    // Taken after the base part and before the first techno read, so it holds the values from
    // before this record.
    TechnoSnapshot before(*this);
    LoadStream in(stream);
    // A non-null key queues a request.
    bool has_head = false;
    // Remembered for the end of Load, where an attached effect puts the techno on the AnimTrackers
    // list.
    bool has_effect = false;
    Reference_Fields(*this, [&](auto*& field, auto kind) {
        // The slot does not yet hold its object after the read, so the growth of the request list
        // tells whether the key was non-null: 40 requests before and 41 after mean that one was
        // queued.
        const int32_t requests = SwizzleManager.Requests.Count();
        Read_Reference(in, field, kind);
        const bool queued = SwizzleManager.Requests.Count() > requests;
        // The slots have different pointer types, so their addresses are compared as plain void
        // pointers.
        if (static_cast<void*>(&field) == static_cast<void*>(&Cargo.First)) {
            has_head = queued;
        } else if (static_cast<void*>(&field) == static_cast<void*>(&AttachedEffect)) {
            has_effect = queued;
        }
    });
    Plain_Fields(*this, [&in](auto& field) { Transfer(in, field); });
    Added_References(*this, [&in](auto*& field, auto kind) { Read_Reference(in, field, kind); });
    Added_Flags(*this, [&in](auto& field) { Transfer(in, field); });
    HRESULT result = in.Result();
    // The values are only judged when the stream read well; otherwise the fields may hold
    // incomplete data.
    if (SUCCEEDED(result) && !Plausible(*this, has_head)) {
        result = E_FAIL;
    }
    if (FAILED(result)) {
        // Restoring the fields is not enough: requests still queued for these slots would later
        // write into them, so the mark takes those back as well.
        before.Restore();
        mark.Undo();
        // As a refused radio record does: no contact slot whose fix-up was
        // just taken back.
        RadioContacts = VectorClass<TechnoClass*>();
        return result;
    }
    // From here on the record is accepted. What follows is state the record does not carry, so it
    // is set to a fresh start.
    PlanningToken = nullptr;
    if (has_effect) {
        // Removes every earlier entry for this techno before adding one, so that it is listed
        // exactly once even if it was already tracked.
        while (AnimTrackers.Delete_Item(static_cast<AbstractClass*>(this))) {
        }
        AnimTrackers.Add(static_cast<AbstractClass*>(this));
    }
    // The three lists are not in the record, and Compute_CRC reads them, so they must begin empty
    // rather than keep entries from before the load.
    CandidateTargets.Clear();
    CandidateValues.Clear();
    FiredAtTargets.Clear();
    AudioHandle_Init(TurretSound);
    TurretSoundIdle = 1;
    IsTurretTurning = 0;
    return S_OK;
}

// The sequence of additions is part of the result: machines that compare checksums must add the
// same values in the same order.
void TechnoClass::Compute_CRC(CRCAccumulator& crc) const
{
    RadioClass::Compute_CRC(crc);
    crc.Add_Long(Group);
    crc.Add_Long(OriginalSide);
    crc.Add_Double(ArmorMultiplier);
    crc.Add_Double(FirepowerMultiplier);
    // Countdowns by their time left: how they were started does not matter.
    crc.Add_Long(CountdownB.Remaining());
    crc.Add_Long(PipsVisibleTo);
    crc.Add_Long(CloakState);
    crc.Add_Long(CloakDelayTimer.Remaining());
    crc.Add_Float(PhaseValue);
    crc.Add_Bool(SightPending);
    crc.Add_Long(LastSightRange);
    crc.Add_Float(WordI);
    crc.Add_Long(RearmTimer.Remaining());
    crc.Add_Long(Ammo);
    crc.Add_Long(ReloadTimer.Remaining());
    crc.Add_Long(WordK);
    // The list's order is also the order in which the four values enter the checksum.
    for (const float tilt : {TiltPitch, TiltRoll, TiltPitchRate, TiltRollRate}) {
        crc.Add_Float(tilt);
    }
    for (const bool flag : {IsSinking, IsToProtect, FlagE, WasAttackedByEnemy, CanCloak, IsPrimaryFactory,
                            NoPlayerSelection, IsSightEnabled, IsDockedA, IsDockedB}) {
        crc.Add_Bool(flag);
    }
    // Discovery is the local player's: other machines differ.
    if (Session.Type == GAME_NORMAL || Session.Type == GAME_SKIRMISH) {
        crc.Add_Bool(IsOwnedByPlayer);
        crc.Add_Bool(IsDiscoveredByPlayer);
        crc.Add_Bool(IsDiscoveredByComputer);
    }
    crc.Add_Bool(FlagF);
    crc.Add_Long(EMPLockRemaining);
    // Brace initialisation allows only conversions that cannot lose a value, so this stops
    // compiling if the field becomes signed or wider than 32 bits.
    crc.Add_Long(static_cast<int32_t>(uint32_t{CountdownTicks}));
    crc.Add_Long(static_cast<int32_t>(uint32_t{FlagG}));
    // The signed height goes in as its unsigned byte: -1 is added as 255.
    crc.Add_Char(static_cast<uint8_t>(LastSightHeight));
    // The count goes in first, so lists of different length differ even before their entries are
    // added.
    crc.Add_Long(CandidateTargets.Count());
    for (int32_t i = 0; i < CandidateTargets.Count(); ++i) {
        // Objects enter by ID, since their addresses would differ from one machine to another.
        crc.Add_Long(CandidateTargets[i]->Fetch_ID());
        // The values list may be shorter than the targets list; a missing value counts as 0.
        crc.Add_Long(i < CandidateValues.Count() ? CandidateValues[i] : 0);
    }
    crc.Add_Long(FiredAtTargets.Count());
    for (int32_t i = 0; i < FiredAtTargets.Count(); ++i) {
        crc.Add_Long(FiredAtTargets[i]->Fetch_ID());
    }
}

// Looks at the mission in force at the call, so Forget_Target_Globally calls it after
// Restore_Mission. For anything but an aircraft on patrol it does nothing.
void TechnoClass::End_Aircraft_Patrol()
{
    if (Get_RTTI() != RTTI_AIRCRAFT || Mission != MISSION_PATROL) {
        return;
    }
    Status = 0;
    if (TechnoPersistRows.Clear_Patrol_Flag != nullptr) {
        TechnoPersistRows.Clear_Patrol_Flag(*this);
    }
}

void TechnoClass::Destroy_Cargo(TechnoClass* source)
{
    // The head is looked at first and leaves its team while still in the hold; only then is it
    // detached. The loop ends when the hold is empty.
    while (FootClass* const head = Cargo.Attached_Object()) {
        if (TechnoPersistRows.Leave_Team != nullptr) {
            TechnoPersistRows.Leave_Team(*head);
        }
        FootClass* const passenger = Cargo.Detach_Object();
        // Without this exit, a head that cannot be detached would keep the loop running for ever.
        if (passenger == nullptr) {
            break;
        }
        // The death is recorded while the passenger still exists; the delete must come last.
        passenger->Record_Death(source);
        delete passenger;
    }
}

void TechnoClass::Forget_Target_Globally(AbstractClass* object)
{
    // Runs from the end, so that an entry removed at the current place during the calls does not
    // make the loop skip another.
    for (int32_t i = Technos.Count() - 1; i >= 0; --i) {
        TechnoClass* const techno = Technos[i];
        if (techno->Target != object) {
            continue;
        }
        techno->Restore_Mission();
        techno->End_Aircraft_Patrol();
        // Asked again because the calls above may have changed the target: a techno that now aims
        // at something else keeps its new target.
        if (techno->Target == object) {
            techno->Assign_Target(nullptr);
        }
    }
    if (TechnoPersistRows.Team_Forget_Target == nullptr) {
        return;
    }
    // Goes backwards for the same reason as the loop over the technos.
    for (int32_t i = Teams.Count() - 1; i >= 0; --i) {
        TechnoPersistRows.Team_Forget_Target(*Teams[i], object);
    }
}
