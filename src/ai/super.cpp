/*
 * Runs the charge of one house's super weapon: a countdown, a few flags and, for charge-drain
 * types, a drain state. Enable grants the super and starts or parks the countdown. AI, called once
 * per frame, turns a countdown that has run out into readiness or the next drain state and tells
 * the sidebar when to redraw. A stopped countdown keeps its time left, which is how both a hold
 * and manual control are expressed. The house's firestorm flag is derived from its supers, so
 * changes of presence or drain state end in Recompute_Firestorm.
 */
#include "ai/super.h"

#include <algorithm>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "display/mouse.h"
#include "foundation/crc.h"
#include "objects/core/fix_up_mark.h"
#include "objects/core/record_fields.h"
#include "io/text/string_table.h"
#include "objects/effects/anim.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"

namespace {

// The record after the common part and the type's key, in field order.
// The display name is the type's, so the record holds only whether the
// super has taken it; the flash time belongs to the running clock and is not
// kept.
template <class Stream, class Super>
void Super_Fields(Stream& s, Super& super, uint8_t& named)
{
    Transfer(s, super.House);
    auto countdown = [&s](auto& word) { Transfer(s, word); };
    record_fields::Countdown_Fields(super.RechargeTimer, countdown);
    // Not a member of the super: Save works it out from UIName, and Load uses it to decide whether
    // the name is to be fetched from the type again.
    Transfer(s, named);
    Transfer(s, super.IsFlashing);
    Transfer(s, super.IsBuildingBound);
    Transfer(s, super.ChronoMapCell.X);
    Transfer(s, super.ChronoMapCell.Y);
    Transfer(s, super.Anim);
    Transfer(s, super.IsAnimTracked);
    Transfer(s, super.IsPresent);
    Transfer(s, super.IsOneTime);
    Transfer(s, super.IsReady);
    Transfer(s, super.IsSuspended);
    Transfer(s, super.LastStage);
    Transfer(s, super.DrainState);
}

// The highest clock stage the sidebar shows.
constexpr int32_t LAST_STAGE = 54;

// The type's display name, as a fix-up of the name field takes it.
void* Type_Name(AbstractClass* object)
{
    // An object of another class gives null, so UIName can be null after a load. Save tests for
    // that.
    auto* const type = dynamic_cast<SuperWeaponTypeClass*>(object);
    return type != nullptr ? const_cast<WideChar*>(type->UIText) : nullptr;
}

void Join(DynamicVectorClass<AbstractClass*>& list, AbstractClass* object)
{
    // Keeps a single entry however often it is called, as when Load runs on a super that its
    // constructor has already listed.
    if (list.ID(object) < 0) {
        list.Add(object);
    }
}

bool Stopped(const FrameCountdown& timer)
{
    return timer.Started == -1;
}

// A stopped countdown goes on from the time it kept.
void Resume(FrameCountdown& timer)
{
    if (Stopped(timer)) {
        timer.Start(timer.Duration);
    }
}

void Halt(FrameCountdown& timer)
{
    // Halt and Resume leave a timer alone that is already in the wanted state, so callers need not
    // check first.
    if (!Stopped(timer)) {
        timer.Stop();
    }
}

void Speak(const char* name)
{
    if (name != nullptr && SuperRows.Speak != nullptr) {
        SuperRows.Speak(name);
    }
}

// The house shows its firestorm while one of its present charge-drain supers
// is draining.
void Recompute_Firestorm(HouseClass* house)
{
    if (house == nullptr) {
        return;
    }
    bool active = false;
    // The flag is worked out from all the house's supers instead of being set directly, so one
    // super stopping its drain does not clear it while another is still draining.
    for (int32_t i = 0; i < house->Supers.Count() && !active; ++i) {
        const SuperClass* const super = house->Supers[i];
        active = super != nullptr && super->IsPresent && super->Uses_Charge_Drain() &&
                 super->DrainState == SuperClass::DRAIN_ACTIVE;
    }
    house->IsFirestormActive = active;
}

// Whether the player is picking the destination of a chrono warp: the
// super weapon being aimed is of that kind.
bool Warp_Being_Aimed()
{
    // Place sets this to a position in the house's Supers, and here it indexes the type heap. The
    // two agree only because a house holds one super for each type in the types' order. A value of
    // -1 means nothing is being aimed.
    const int32_t index = GameMap.TargetingWeapon;
    return index >= 0 && index < SuperWeaponTypeHeap.Count() && SuperWeaponTypeHeap[index] != nullptr &&
           SuperWeaponTypeHeap[index]->Type == SUPER_CHRONO_WARP;
}

const WideChar* Text(const char* label)
{
    return StringTable_Fetch(label, __FILE__, __LINE__);
}

}  // namespace

SuperRowTable SuperRows;

std::vector<RowOwner> Super_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, SuperRows, Speak, "Speech, music themes, audio content");
    return missing;
}

bool Super_Enable_Row(SuperClass& super, bool one_time, bool announce, bool hold)
{
    // Enable returns nothing, so presence before and after the call tells whether this call
    // granted the super.
    const bool was_present = super.IsPresent;
    super.Enable(one_time, announce, hold);
    return !was_present && super.IsPresent;
}

bool Super_Suspend_Row(SuperClass& super, bool hold)
{
    return super.Suspend(hold);
}

bool Super_Remove_Row(SuperClass& super)
{
    return super.Remove();
}

void Super_Reset_Charge_Row(SuperClass& super)
{
    super.Reset_Charge();
}

void Super_Cancel_Target_Row(int32_t super)
{
    // Targeting of another super is left alone.
    if (GameMap.TargetingWeapon == super) {
        GameMap.TargetingWeapon = -1;
    }
}

SuperClass::SuperClass(SuperWeaponTypeClass* type, HouseClass* house)
    : Type(type)
    , House(house)
    , RechargeTimer(0)
{
    Create_ID();
    SuperHeap.Add(this);
    HouseTrackers.Add(this);
    TypeTrackers.Add(this);
}

SuperClass::SuperClass()
    : RechargeTimer(0)
{
    // No ID is made here, and the house and type trackers are left out; Load joins those lists
    // once the record has been read.
    SuperHeap.Add(this);
}

SuperClass::~SuperClass()
{
    // Runs first so that a placement animation still playing is told to end and does not loop on
    // without its super.
    Release_Anim();
    AnimTrackers.Delete(this);
    EnabledSupers.Delete(this);
    SuperHeap.Delete(this);
    HouseTrackers.Delete(this);
    TypeTrackers.Delete(this);
}

HRESULT SuperClass::Load(IStream* stream)
{
    const FixUpMark mark;
    // Marks where this load's pointer requests begin. The loop at the end looks only at requests
    // from here on to learn whether the record held an animation.
    const int32_t first_request = SwizzleManager.Requests.Count();
    LoadStream in(stream);
    Load_Common(in);
    // Read as a bare key because two pointers are filled from it: Type and, when the super had
    // taken its name, UIName.
    int32_t type_key = 0;
    in.Read(type_key);
    uint8_t named = 0;
    Super_Fields(in, *this, named);
    // -1 is valid for both: no stage shown yet, and no drain state set. A stage of 54 or a drain
    // state of 2 still passes, while 55 or 3 fails the load.
    if (SUCCEEDED(in.Result()) && (named > 1 || LastStage < -1 || LastStage > LAST_STAGE || DrainState < -1 ||
                                   DrainState > DRAIN_ACTIVE)) {
        in.Fail(E_FAIL);
    }
    const auto clear = [this]() {
        Type = nullptr;
        House = nullptr;
        Anim = nullptr;
        UIName = u"";
    };
    if (FAILED(in.Result())) {
        return mark.Finish(in, clear);
    }
    SwizzleManager.Swizzle(type_key, reinterpret_cast<void**>(&Type),
                           [](AbstractClass* object) -> void* { return dynamic_cast<SuperWeaponTypeClass*>(object); });
    UIName = u"";
    if (named != 0 && type_key != 0) {
        SwizzleManager.Swizzle(type_key, reinterpret_cast<void**>(const_cast<WideChar**>(&UIName)), Type_Name);
    }
    FlashTime = 0;
    // A loaded super hears of its house, its type and its animation going,
    // as one made for a house does.
    Join(HouseTrackers, this);
    Join(TypeTrackers, this);
    for (int32_t i = first_request; i < SwizzleManager.Requests.Count(); ++i) {
        // The animation is recognised by its queued request, matched by the address of the field
        // to be filled, and not by the value of Anim.
        if (SwizzleManager.Requests[i].Pointer == &Anim) {
            Join(AnimTrackers, this);
        }
    }
    return S_OK;
}

HRESULT SuperClass::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    out.Write_Pointer(Type);
    uint8_t named = UIName != nullptr && UIName[0] != 0 ? 1 : 0;
    Super_Fields(out, *this, named);
    return out.Result();
}

void SuperClass::Detach(AbstractClass* target, bool all)
{
    AbstractClass::Detach(target, all);
    if (target == nullptr) {
        return;
    }
    if (target == House) {
        House = nullptr;
    }
    if (target == Type) {
        Type = nullptr;
    }
    if (target == Anim) {
        Anim = nullptr;
        // With Anim now null, Release_Anim skips its first branch. This flag is what still makes
        // it take the super out of AnimTrackers.
        IsAnimTracked = true;
    }
}

void SuperClass::Compute_CRC(CRCAccumulator& crc) const
{
    AbstractClass::Compute_CRC(crc);
    crc.Add_Bool(IsPresent);
    crc.Add_Bool(IsOneTime);
    crc.Add_Bool(IsReady);
    crc.Add_Long(LastStage);
    crc.Add_Long(DrainState);
    crc.Add_Bool(IsBuildingBound);
    crc.Add_Bool(IsAnimTracked);
    if (Anim != nullptr) {
        crc.Add_Char(Anim->Loops);
        crc.Add_Long(Anim->ID);
    }
}

// Index 0 is the centre. The warp uses one index for both the source and the target block, so each
// cell's contents keep their place in the 3 x 3 pattern.
const Cell SuperClass::ChronoOffsets[9] = {Cell(0, 0),   Cell(1, 0),  Cell(1, -1), Cell(0, -1), Cell(-1, -1),
                                           Cell(-1, 0), Cell(-1, 1), Cell(0, 1),  Cell(1, 1)};

int32_t SuperClass::Recharge_Time() const
{
    return Type != nullptr ? Type->RechargeTime : 0;
}

bool SuperClass::Uses_Charge_Drain() const
{
    return Type != nullptr && Type->UseChargeDrain;
}

const char* SuperClass::Ready_Speech(int32_t kind)
{
    // Indexed by kind, so the order is tied to the numbering of the super kinds. Speak passes over
    // the null entry.
    static constexpr const char* LINES[SUPER_KIND_COUNT] = {
        "EVA_NuclearMissileReady", "EVA_IronCurtainReady",    "EVA_LightningStormReady", "EVA_ChronosphereReady",
        nullptr,                   "EVA_ReinforcementsReady", "EVA_ReinforcementsReady",
    };
    return kind >= 0 && kind < SUPER_KIND_COUNT ? LINES[kind] : nullptr;
}

void SuperClass::Set_Drain_State(int32_t state)
{
    DrainState = state;
    Recompute_Firestorm(House);
}

void SuperClass::Enable(bool one_time, bool announce, bool hold)
{
    if (IsPresent) {
        return;
    }
    const bool manual = Type != nullptr && Type->ManualControl;
    IsPresent = true;
    IsOneTime = one_time;
    // Points at the type's own text and makes no copy, so it is usable only as long as the type
    // is.
    UIName = Type != nullptr ? Type->UIText : u"";
    // Remove does not clear IsSuspended, so a super granted again may still carry an old hold. It
    // has to be lifted before Recharge below, which does nothing for a suspended super.
    if (!one_time && IsSuspended && IsBuildingBound) {
        if (manual) {
            Halt(RechargeTimer);
        } else {
            Resume(RechargeTimer);
        }
        IsSuspended = false;
    }
    const bool passive = House != nullptr && House->Type != nullptr && House->Type->MultiplayPassive;
    if (Type != nullptr && Type->ShowTimer && !passive && EnabledSupers.ID(this) < 0) {
        EnabledSupers.Add(this);
    }
    if (manual) {
        // Waits with its full time until something starts the countdown.
        LastStage = -1;
        RechargeTimer.Start(Recharge_Time());
        RechargeTimer.Stop();
    } else {
        Recharge();
    }
    // The hold comes after Recharge, so the timer is parked with its full time: a super that needs
    // 1000 frames is held with 1000 left.
    if (hold && !IsOneTime && !IsSuspended && IsBuildingBound) {
        Halt(RechargeTimer);
        IsSuspended = true;
    }
    // Comes after the normal start of the charge, whose countdown and drain state it replaces.
    // Force_Charged needs IsPresent, which is set above.
    if (one_time) {
        Force_Charged(announce);
    }
    Recompute_Firestorm(House);
}

bool SuperClass::Remove()
{
    if (!IsPresent) {
        return false;
    }
    IsReady = false;
    IsPresent = false;
    EnabledSupers.Delete(this);
    // Must follow the clearing of IsPresent, since only present supers count. The countdown,
    // DrainState and IsSuspended keep their values.
    Recompute_Firestorm(House);
    return true;
}

bool SuperClass::Suspend(bool on)
{
    if (!IsPresent || IsOneTime || !IsBuildingBound || IsSuspended == on) {
        return false;
    }
    // Releasing a manually controlled super does not start its clock: the hold flag goes, but the
    // countdown stays stopped.
    if (!on && !(Type != nullptr && Type->ManualControl)) {
        Resume(RechargeTimer);
    } else {
        Halt(RechargeTimer);
    }
    IsSuspended = on;
    return true;
}

void SuperClass::Recharge()
{
    Release_Anim();
    // A super still marked ready is not recharged, so a caller that has just fired it must clear
    // IsReady first, as Activate does. The animation is released even when this returns early.
    if (!IsPresent || IsReady || IsSuspended) {
        return;
    }
    LastStage = -1;
    RechargeTimer.Start(Recharge_Time());
    if (Uses_Charge_Drain()) {
        Set_Drain_State(DRAIN_CHARGING);
    }
}

void SuperClass::Reset_Charge()
{
    Release_Anim();
    IsReady = false;
    LastStage = -1;
    // Read before Start, which sets the countdown running and so loses the answer.
    const bool was_stopped = Stopped(RechargeTimer);
    RechargeTimer.Start(Recharge_Time());
    if (was_stopped) {
        // A held super stays held, now with its full time left.
        RechargeTimer.Stop();
    }
}

void SuperClass::Force_Charged(bool announce)
{
    if (!IsPresent) {
        return;
    }
    IsReady = true;
    // A countdown of zero, not a stopped one: Activate treats a stopped timer as not charged.
    RechargeTimer.Start(0);
    if (announce && Type != nullptr) {
        Speak(Ready_Speech(Type->Type));
    }
    if (Uses_Charge_Drain()) {
        Set_Drain_State(DRAIN_READY);
    }
}

bool SuperClass::AI(bool is_player)
{
    if (Anim != nullptr && !Warp_Being_Aimed()) {
        Anim->Pause();
        AudioHandle_Stop(Anim->KeptSound);
    }
    const bool drain = Uses_Charge_Drain();
    // A ready super normally has nothing left to do, but a charge-drain one goes on, since its
    // drain is also timed here.
    if (!IsPresent || IsSuspended || (IsReady && !drain)) {
        return false;
    }
    if (Stopped(RechargeTimer)) {
        // Asks for one redraw when the clock stops, then stays quiet, because LastStage is -1 from
        // then on.
        if (LastStage == -1) {
            return false;
        }
        LastStage = -1;
        return true;
    }
    if (RechargeTimer.Remaining() == 0) {
        if (!drain) {
            IsReady = true;
            if (is_player && Type != nullptr) {
                Speak(Ready_Speech(Type->Type));
            }
        } else if (DrainState == DRAIN_ACTIVE) {
            // The drain has run out.
            Set_Drain_State(DRAIN_CHARGING);
            RechargeTimer.Start(Recharge_Time());
        } else {
            Set_Drain_State(DRAIN_READY);
            IsReady = true;
        }
        return true;
    }
    const int32_t stage = Anim_Stage();
    if (stage == LastStage) {
        return false;
    }
    LastStage = stage;
    return true;
}

int32_t SuperClass::Anim_Stage() const
{
    if (!IsPresent) {
        return 0;
    }
    const int32_t full = Recharge_Time();
    const bool drain = Uses_Charge_Drain();
    if ((IsReady && !drain) || full <= 0) {
        // No charge to wait for is a full one.
        return LAST_STAGE;
    }
    const int64_t left = RechargeTimer.Remaining();
    int64_t stage = 0;
    if (drain && DrainState == DRAIN_ACTIVE) {
        double ratio = Rules != nullptr ? Rules->ChargeToDrainRatio : 1.0;
        // Written as a negation so that a ratio that is not a number also falls back to 1, as zero
        // and negative ones do.
        if (!(ratio > 0.0)) {
            ratio = 1.0;
        }
        // The clock runs down while the charge drains.
        const double scaled = double(left) / (double(full) * ratio) * LAST_STAGE;
        stage = scaled >= LAST_STAGE ? LAST_STAGE : int64_t(scaled);
    } else {
        // 250 of 1000 frames left give 750 * 54 / 1000, which is stage 40. The product is taken in
        // 64 bits because a very long charge would overflow 32.
        stage = (int64_t(full) - left) * LAST_STAGE / full;
    }
    // Stops at 53, so that stage 54 is shown only through the early return above. A countdown
    // longer than the full charge gives a negative value, which becomes 0.
    return int32_t(std::clamp<int64_t>(stage, 0, LAST_STAGE - 1));
}

const WideChar* SuperClass::Status_Text() const
{
    if (IsSuspended) {
        return Text("TXT_HOLD");
    }
    if (Uses_Charge_Drain()) {
        switch (DrainState) {
        case DRAIN_CHARGING:
            return Text("TXT_CHARGING");
        case DRAIN_READY:
            return Text("TXT_READY");
        case DRAIN_ACTIVE:
            return Text("TXT_FIRESTORM_ON");
        default:
            return nullptr;
        }
    }
    return IsReady ? Text("TXT_READY") : nullptr;
}

bool SuperClass::Can_Fire() const
{
    if (IsSuspended) {
        return false;
    }
    // An active drain counts as fireable because firing it again is how the player switches it
    // off.
    return Uses_Charge_Drain() ? DrainState != DRAIN_CHARGING : IsReady;
}

bool SuperClass::Shows_Progress() const
{
    return Uses_Charge_Drain() || !IsReady;
}

bool SuperClass::Is_Powered() const
{
    return Type != nullptr && Type->IsPowered;
}

void SuperClass::Create_Placement_Anim(const Coordinate& where)
{
    Release_Anim();
    AnimTrackers.Delete(this);
    AnimTypeClass* const type = Rules != nullptr ? Rules->ChronoPlacement : nullptr;
    if (type == nullptr) {
        return;
    }
    Coordinate raised = where;
    raised.Z += 5;
    auto* const anim = new AnimClass(type, raised, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
    Anim = anim;
    // Listed so that Detach hears of the animation's end and clears Anim, which would otherwise
    // point at a deleted object.
    Join(AnimTrackers, this);
}

void SuperClass::Release_Anim()
{
    if (Anim != nullptr) {
        // It ends after its current loop.
        Anim->Loops = 0;
        Anim = nullptr;
        AnimTrackers.Delete(this);
    }
    if (IsAnimTracked) {
        AnimTrackers.Delete(this);
        IsAnimTracked = false;
    }
}
