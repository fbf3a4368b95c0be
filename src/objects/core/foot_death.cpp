// A foot object's crash and loss, its transfer, its widened threat search,
// its passengers and how much it wants a target.
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "game/audio/voc.h"
#include "objects/core/cargo.h"
#include "objects/core/detach.h"
#include "objects/core/foot.h"
#include "objects/core/foot_click_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_rows.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/techno_target_rows.h"
#include "objects/core/techno_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "scenario/t_event.h"

namespace {

// The largest draw of the fall's spin, as a fraction's denominator.
constexpr int32_t SPIN_DRAWS = 2147483646;

// Divides a draw of at most 2147483646 by 2147483647. The quotient stays below 1 as a double, but
// the cast to float can round the highest draws up to 1.0. Scen is not tested here, so the caller
// must do it first.
float Spin_Fraction()
{
    return float(double(Scen->RandomNumber(0, SPIN_DRAWS)) / 2147483647.0);
}

void Play_At_Object(int32_t sound, const FootClass& foot)
{
    if (sound != -1) {
        AudioHandle handle;
        VocClass::Play_At(sound, foot.Coord, handle);
    }
}

}  // namespace

// ---- Crash and loss ----

bool FootClass::Crash(TechnoClass* killer)
{
    // Nothing has changed yet when this answers false. Strength is set to 0 further down, so a
    // second call for the same falling object also stops here.
    if (Get_Height() <= 0 || Strength <= 0) {
        return false;
    }
    // Each event may end the object's life.
    const auto spring = [this](int32_t event, TechnoClass* by) {
        // The tag is read afresh for each event, so one that an earlier event took away is not
        // dereferenced.
        if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*AttachedTag, event, *this, by);
        }
    };
    // With a killer the tag sees up to three events: damage by the killer, damage with no source,
    // then damage with the killer as source. Without one it sees only the middle one. IsActive is
    // tested between them because the later steps need a live object.
    if (AttachedTag != nullptr) {
        if (killer != nullptr) {
            spring(EVENT_FIRST_DAMAGE_BY, killer);
        }
        if (IsActive) {
            spring(EVENT_FIRST_DAMAGE, nullptr);
        }
        if (!IsActive) {
            return true;
        }
        if (killer != nullptr) {
            spring(EVENT_FIRST_DAMAGE, killer);
        }
    }
    // True here means the loss has been dealt with, although the object never went into its fall.
    if (!IsActive) {
        return true;
    }
    Destroyed_By(killer);
    if (!IsActive) {
        return true;
    }
    Strength = 0;
    IsCrashing = true;
    Transmit_To_Contact(RADIO_GOODBYE);
    Stop();
    Record_Death(killer);
    // Only the game's own logic draws from the synchronised generator.
    if (Get_RTTI() != RTTI_INFANTRY && LogicCounter == 0 && Scen != nullptr) {
        // The spin's size lies between 0.1 and 0.25: a fraction of 0.5 gives 0.1 + 0.075 = 0.175.
        // The next draw picks its sign, and a third sets a pitch from 0 to 0.1. Changing the
        // number or order of these draws would shift every later draw of the synchronised
        // generator.
        float spin = 0.1f + 0.15f * Spin_Fraction();
        if (Scen->RandomNumber(0, 1) == 0) {
            spin = -spin;
        }
        TiltRollRate = spin;
        TiltPitchRate = 0.1f * Spin_Fraction();
    }
    Detach_This_From_All(this, false);
    return true;
}

void FootClass::Announce_Lost()
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Only the local player's losses are announced, and spawned types stay silent. An object
    // without a type is still announced.
    if (Owner == nullptr || Owner != PlayerPtr || (type != nullptr && type->Spawned)) {
        return;
    }
    if (FootClickRows.Radar_Event_Cell != nullptr) {
        FootClickRows.Radar_Event_Cell(Cell_Of(Target_Coord()));
    }
    if (HouseRows.Speak_Name != nullptr) {
        HouseRows.Speak_Name("EVA_UnitLost", -1, -1);
    }
}

// ---- Transfer and threats ----

bool FootClass::Change_Owner(HouseClass* house, bool)
{
    // The caller's flag is ignored and true is passed on instead.
    const bool changed = TechnoClass::Change_Owner(house, true);
    // LastCell is refreshed only after a real change of owner, and not for an object in the air.
    if (changed && !In_Air()) {
        LastCell = Get_Cell();
    }
    return changed;
}

AbstractClass* FootClass::Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy)
{
    // A forced search looks within range and never over an area, whatever the caller asked for.
    // The flag survives each search that finds something; the first empty one clears it, so the
    // next call uses its own bits again.
    if (IsThreatSearchForced) {
        bits = (bits | THREAT_RANGE) & ~THREAT_AREA;
    }
    AbstractClass* const found = TechnoClass::Greatest_Threat(bits, centre, only_enemy);
    if (found == nullptr) {
        IsThreatSearchForced = false;
    }
    return found;
}

int32_t FootClass::Target_Rating(TechnoClass* target) const
{
    if (target == nullptr) {
        return 0;
    }
    const int32_t rating = target->Threat_Posed();
    // The current target gets its rating negated, 30 becoming -30, so it ranks below any candidate
    // rated zero or more.
    if (static_cast<AbstractClass*>(target) == Target) {
        return -rating;
    }
    if (target->Has_Weapon() && FootClickRows.Team_Target_Rating != nullptr) {
        return FootClickRows.Team_Target_Rating(*this, *target);
    }
    if (target->Mission == MISSION_HARVEST) {
        return 0;
    }
    const int32_t weapon = Get_Weapon_Index(target);
    // The distance still to cover before the weapon reaches, zero when already in range.
    int64_t gap = std::max<int64_t>(0, int64_t(Distance_To(target)) - Weapon_Range(weapon));
    const int32_t speed = Type_Speed();
    // Turns the gap into travel time. Dividing by 1 would change nothing and by 0 would fail, so
    // lower speeds leave it alone.
    if (speed >= 2) {
        gap /= speed;
    }
    const WeaponStruct* const record = Get_Weapon(weapon);
    const int32_t reload = record != nullptr && record->Weapon != nullptr ? record->Weapon->ROF : 0;
    if (reload > 0) {
        gap /= reload;
    }
    // The floor of 1 prevents a division by zero and gives targets in reach the full value. Rating
    // 10, gap 2560, speed 8 and reload 40 give 320, then 8 periods, so 10 * 1024 / 8 = 1280; in
    // range it would be 10240.
    const int64_t periods = std::max<int64_t>(1, gap);
    return int32_t(int64_t(rating) * 1024 / periods);
}

bool Foot_Help_Response_Running(const TechnoClass& attacker)
{
    // IsFoot has to be tested before the cast, since only foot objects have this timer.
    return attacker.IsFoot && static_cast<const FootClass&>(attacker).AuxTimer.Remaining() > 0;
}

void Foot_Start_Help_Response(TechnoClass& attacker, int32_t frames)
{
    if (attacker.IsFoot) {
        static_cast<FootClass&>(attacker).AuxTimer.Start(frames);
    }
}

int32_t Foot_Response_Value(TechnoClass& candidate, TechnoClass& attacker)
{
    return candidate.IsFoot ? static_cast<FootClass&>(candidate).Target_Rating(&attacker) : 0;
}

// ---- Passengers ----

void FootClass::Attach_Passenger(FootClass* passenger)
{
    if (passenger == nullptr) {
        return;
    }
    // The count before and after shows whether the cargo really took the passenger; if not, there
    // is no sound and no gunner notice.
    const int32_t before = Cargo.Count;
    Cargo.Attach(passenger);
    if (Cargo.Count == before) {
        return;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    Play_At_Object(type->EnterTransportSound, *this);
    // The first passenger of a gunner type mans its weapon.
    if (type->Gunner && Cargo.Count == 1) {
        Passenger_Entered(passenger);
    }
}

void FootClass::Detach_Passenger(FootClass* passenger)
{
    if (passenger == nullptr) {
        return;
    }
    const int32_t before = Cargo.Count;
    Cargo.Remove(passenger);
    if (Cargo.Count == before) {
        return;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    Play_At_Object(type->LeaveTransportSound, *this);
    // The mirror of boarding: the gunner notice goes out only when the last passenger has left.
    if (type->Gunner && Cargo.Count == 0) {
        Passenger_Left(passenger);
    }
}

FootClass* FootClass::Detach_First_Passenger()
{
    FootClass* const passenger = Cargo.Detach_Object();
    const TechnoTypeClass* const type = Techno_Type_Class();
    // The passenger is already out of the cargo here, so it is handed back even without a type,
    // just without sound or notice.
    if (passenger == nullptr || type == nullptr) {
        return passenger;
    }
    Play_At_Object(type->LeaveTransportSound, *this);
    if (type->Gunner && Cargo.Count == 0) {
        Passenger_Left(passenger);
    }
    return passenger;
}
