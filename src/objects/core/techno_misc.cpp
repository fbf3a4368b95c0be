/*
 * Carries out a techno's smaller operations: spoken answers, crew choice, reach, hull tilt,
 * self-healing and entering another object. The free functions at the top forward to the methods
 * so that function-pointer tables can hold them. Tilt runs in two stages: a blast sets the pitch
 * and roll rates, then Update_Tilt turns the rates into angles and swings them back to level.
 * Entering also has two methods sharing EnterTarget, one negotiating by radio with the host and
 * one moving close to it. Steps done elsewhere go through TechnoMiscRows, whose entries are tested
 * for null before each call.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "display/action_type.h"
#include "foundation/countdown.h"
#include "foundation/fast_math.h"
#include "foundation/random.h"
#include "game/audio/voc.h"
#include "game/selection.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_misc_rows.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/effects/combat_rows.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

TechnoMiscStepRows TechnoMiscRows;

std::vector<RowOwner> Techno_Misc_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, TechnoMiscRows, Next_Planned_Order,
                     "Command bar, credits counter, planning model and building plans");
    LIST_MISSING_ROW(list, TechnoMiscRows, Alternate_Mode_On,
                     "Command bar, credits counter, planning model and building plans");
    return list;
}

// ---- The rows other parts of the techno reach these operations by ----

void Techno_Voice_Select(TechnoClass& techno) { techno.Voice_Select(); }
void Techno_Voice_Move(TechnoClass& techno) { techno.Voice_Move(); }
void Techno_Voice_Attack(TechnoClass& techno) { techno.Voice_Attack(); }
void Techno_Update_Tilt(TechnoClass& techno) { techno.Update_Tilt(); }
bool Techno_Should_Self_Heal(const TechnoClass& techno) { return techno.Should_Self_Heal(); }
void Techno_Apply_Blast_Tilt(TechnoClass& techno, const Coordinate& blast, float strength)
{
    techno.Apply_Blast_Tilt(blast, strength);
}

namespace {

constexpr float QUARTER_PI = 0.78539819f;
constexpr float TENTH_PI = 0.31415927f;
// Facing units (signed, 0 north) to radians, with east at 0.
constexpr float FACING_TO_RADIANS = -9.587672516830327e-05f;
constexpr int32_t FACING_EAST = 16383;
// The blast tilt: how it fades with distance, the least hit felt, the most.
constexpr float BLAST_TILT_BASE = 0.04f;
// The fade uses up the base of 0.04 at a distance of 1600 (0.04 / 0.000025), so a blast farther
// away tilts nothing, however strong.
constexpr float BLAST_TILT_FADE = 2.5e-05f;
constexpr float BLAST_TILT_MIN = 0.01f;
constexpr float BLAST_TILT_MAX = 0.05f;
// Rate changes as a tilt swings back: pulled harder towards level.
constexpr float TILT_PULL = 0.005f;
// Used while the rate still carries the tilt away from level. Being smaller than TILT_PULL, it
// lets the hull swing out slowly and come back faster.
constexpr float TILT_EASE = 0.002f;
constexpr float SINK_ROLL_STEP = 0.01f;
// Frames per minute of RepairRate.
constexpr double FRAMES_PER_MINUTE = 900.0;
// Out of 100, compared with a draw from 0 to 99.
constexpr int32_t TECHNICIAN_CHANCE = 15;

void Play_Any(const TypeList<int32_t>& sounds)
{
    // The count test also keeps the modulo below from dividing by zero.
    if (!UnitResponse || sounds.Count() == 0) {
        return;
    }
    // The remainder is taken unsigned, so the index cannot be negative. Voices depend on a local
    // setting, so they draw from the non-synchronised generator and leave the shared sequence
    // alone.
    VocClass::Play(sounds[static_cast<int32_t>(NonSync_Random() % static_cast<uint32_t>(sounds.Count()))]);
}

// One axis of the tilt swinging back towards level; `before` is the angle
// of the previous frame.
void Settle_Axis(float& angle, float& rate, float limit)
{
    // A zero rate means the swing has ended, so a leftover angle snaps to level. A tilt with an
    // angle but no rate therefore lasts no longer than one call.
    if (rate == 0.0f) {
        angle = 0.0f;
        return;
    }
    const float before = angle;
    angle += rate;
    if (angle > limit) {
        angle = limit;
        rate = 0.0f;
    } else if (angle < -limit) {
        angle = -limit;
        rate = 0.0f;
    }
    // The rate is changed after the clamp, so a tilt stopped at its limit starts back at once:
    // from 0.78 with rate 0.02 the angle is held at 0.785, the rate becomes 0, then -0.005. The
    // side is judged by the angle before the move.
    if (before > TechnoClass::TILT_EPSILON) {
        rate -= rate <= 0.0f ? TILT_PULL : TILT_EASE;
    } else {
        rate += rate >= 0.0f ? TILT_PULL : TILT_EASE;
    }
    // Ends the swing when it reaches or crosses level. Without it the angle would carry on to the
    // other side and rock back and forth. It must follow the rate change, which would otherwise
    // make the rate non-zero again.
    if ((before > TechnoClass::TILT_EPSILON && angle < TechnoClass::TILT_EPSILON) ||
        (before < -TechnoClass::TILT_EPSILON && angle > -TechnoClass::TILT_EPSILON)) {
        angle = 0.0f;
        rate = 0.0f;
    }
}

}  // namespace

// ---- Voices ----

void TechnoClass::Voice_Select()
{
    if (const TechnoTypeClass* type = Techno_Type_Class()) {
        Play_Any(type->VoiceSelect);
    }
}

void TechnoClass::Voice_Move()
{
    if (const TechnoTypeClass* type = Techno_Type_Class()) {
        Play_Any(type->VoiceMove);
    }
}

void TechnoClass::Voice_Attack()
{
    if (const TechnoTypeClass* type = Techno_Type_Class()) {
        Play_Any(type->VoiceAttack);
    }
}

// ---- Crew, reach and small queries ----

InfantryTypeClass* TechnoClass::Crew_Type() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || !type->Crewed || Rules == nullptr) {
        return nullptr;
    }
    // Without an owner the side is -1, which, like any side other than 0 and 1, ends in the
    // technician.
    const int32_t side = Owner != nullptr ? Owner->SideIndex : -1;
    InfantryTypeClass* crew = side == 0 ? Rules->AlliedCrew : side == 1 ? Rules->SovietCrew : Rules->Technician;
    // A house type with no side overrides the crew picked from SideIndex. It returns before the
    // draw below, so no random number is used up.
    if (Owner != nullptr && Owner->Type != nullptr && Owner->Type->Side == -1) {
        return Rules->Technician;
    }
    // An armed techno has a 15 in 100 chance of a technician instead of its side's crew. The order
    // of the tests matters: an unarmed techno draws no number, and drawing one anyway would shift
    // the scenario's random sequence.
    if (Is_Armed_Record(Get_Weapon(0)) && Scen != nullptr && Scen->RandomNumber(0, 99) < TECHNICIAN_CHANCE) {
        return Rules->Technician;
    }
    return crew;
}

bool TechnoClass::Can_Reach_Coord(const Coordinate& coord) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // A zero coordinate stands for no place in particular, and a type without a movement zone has
    // no zone to compare, so both count as reachable without asking the map.
    if (coord == Coordinate{} || type == nullptr || type->MovementZone == MZONE_NONE) {
        return true;
    }
    return TheMap.Is_Zone_Reachable(Get_Cell(), Cell_Of(coord), type->MovementZone, OnBridge, false, false);
}

int32_t TechnoClass::Refund_Amount() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr ? type->Refund_Amount(Owner, false) : 0;
}

uint32_t TechnoClass::Get_Ownable() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr ? type->Get_Ownable() : ObjectClass::Get_Ownable();
}

bool TechnoClass::Is_Ground_Foot_Type() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr && type->Is_Ground_Foot_Type();
}

Cell TechnoClass::Exit_Cell(int32_t index) const { return Cell_Of(Exit_Coord(index)); }

Coordinate& TechnoClass::Focus_Coord(Coordinate& out) const
{
    // While attacking, the focus is the target's render coordinate; in any other case it is the
    // techno's own position. The result goes into the caller's object, which is also what is
    // returned.
    out = Mission == MISSION_ATTACK && Target != nullptr ? Target->Render_Coord() : Coord;
    return out;
}

void TechnoClass::Iron_Curtain(int32_t duration)
{
    IronCurtainTimer.Start(duration);
    IronCurtainState = 0;
}

bool TechnoClass::Has_Temporal_Target() const
{
    return TemporalImUsing != nullptr && TechnoMiscRows.Temporal_Has_Target != nullptr &&
           TechnoMiscRows.Temporal_Has_Target(*TemporalImUsing);
}

bool TechnoClass::Enter_Idle_Mode(bool initial, bool follow_waypoints)
{
    if (Can_Follow_Plans() && !Is_Excluded_From_Plans() && TechnoMiscRows.Next_Planned_Order != nullptr) {
        TechnoMiscRows.Next_Planned_Order(*this, initial, follow_waypoints);
    }
    // The answer is false even when a planned order has just been issued, so callers cannot tell
    // from it whether one was.
    return false;
}

// ---- Held attack-move orders: a techno holds none ----

void TechnoClass::Clear_Queued_Mission() {}
bool TechnoClass::Has_Queued_Mission() const { return false; }
bool TechnoClass::Queued_Mission_Flag() const { return false; }
MissionType TechnoClass::Get_Queued_Mission() const { return MISSION_NONE; }
Coordinate TechnoClass::Queued_Mission_Destination() const { return Coordinate{-1, -1, -1}; }
bool TechnoClass::Is_Queued_Attack_Move() const { return false; }
bool TechnoClass::Update_Queued_Mission() { return false; }
void TechnoClass::Queued_Attack_Move_Scan() {}

// ---- Tilt ----

void TechnoClass::Apply_Blast_Tilt(const Coordinate& blast, float strength)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    // A weightless type would divide by zero or tilt the wrong way.
    if (!Has_Voxel_Model() || type == nullptr || !(type->Weight > 0.0)) {
        return;
    }
    const float dx = float(Coord.X - blast.X);
    // Y is subtracted the other way round from X and Z because map Y grows southward, while the
    // angle below counts north as positive.
    const float dy = float(blast.Y - Coord.Y);
    const float dz = float(Coord.Z - blast.Z);
    // Facing east (16383) gives 0 and facing north (0) gives about +1.571, a quarter turn
    // counter-clockwise.
    const float facing = float(int32_t(int16_t(BodyFacing.Current().Get_Raw())) - FACING_EAST) * FACING_TO_RADIANS;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With strength 1 and weight 1, a blast at distance 400 gives 0.04 - 0.01 = 0.03. With weight
    // 4 it gives 0.0075, which is under the minimum and is ignored.
    float base = (BLAST_TILT_BASE - distance * BLAST_TILT_FADE) * strength / float(type->Weight);
    // A blast at the techno's own position has no direction to push in. The minimum also rejects
    // the negative values found beyond the fade distance.
    if (distance < TILT_EPSILON || base < BLAST_TILT_MIN) {
        return;
    }
    if (base > BLAST_TILT_MAX) {
        base = BLAST_TILT_MAX;
    }
    float ux = dx;
    float uy = dy;
    // A blast straight above or below leaves both components 0 instead of dividing by zero, and
    // both rates come out as 0.
    if (const float flat = std::sqrt(dx * dx + dy * dy); flat != 0.0f) {
        ux /= flat;
        uy /= flat;
    }
    const float cos_a = float(Fast_Cos(facing));
    const float sin_a = float(Fast_Sin(facing));
    // Splits the push, which points from the blast to the techno, into parts along and across the
    // hull. For a blast directly behind an east-facing hull, along is 1 and across is 0, so a base
    // of 0.04 gives a roll rate of 0.02 and no pitch rate.
    const float along = ux * cos_a + uy * sin_a;
    const float across = ux * sin_a - uy * cos_a;
    // The rates are replaced, not added to, so a later blast overrides the swing of an earlier
    // one.
    TiltRollRate = along * base * 0.5f;
    TiltPitchRate = -across * base;
}

void TechnoClass::Update_Tilt()
{
    if (IsSinking) {
        // The roll grows by 0.01 a call until it passes 0.785, which takes 79 calls from level.
        // Sinking ignores the rates and never settles back.
        if (std::fabs(TiltRoll) < QUARTER_PI) {
            // The top three bits of the facing pick one of eight sectors, and the sector decides
            // which way the hull rolls. A raw facing of 16384 gives 2, a positive roll.
            const int32_t octant = BodyFacing.Current().Get_Raw() >> 13;
            TiltRoll += octant >= 1 && octant <= 5 ? SINK_ROLL_STEP : -SINK_ROLL_STEP;
        }
        return;
    }
    // While rocking, the angles follow their rates with no limit and no pull towards level.
    if (IsRocking) {
        TiltPitch += TiltPitchRate;
        TiltRoll += TiltRollRate;
        return;
    }
    Settle_Axis(TiltPitch, TiltPitchRate, QUARTER_PI);
    // The gentle limit, 0.314 instead of 0.785, applies to the roll alone; the pitch above keeps
    // the full limit.
    const bool gentle = IsFoot && TechnoMiscRows.Roll_Limited != nullptr && TechnoMiscRows.Roll_Limited(*this);
    Settle_Axis(TiltRoll, TiltRollRate, gentle ? TENTH_PI : QUARTER_PI);
}

// ---- Self-healing ----

bool TechnoClass::Should_Self_Heal() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || Rules == nullptr || !(type->SelfHealing || Has_Ability(ABILITY_SELF_HEAL))) {
        return false;
    }
    // A period below one frame would divide by zero: such a rate never heals.
    const double frames = Rules->RepairRate * FRAMES_PER_MINUTE;
    // Written as a negated comparison so that a rate that is not a number is turned away too.
    if (!(frames >= 1.0)) {
        return false;
    }
    // The clamp comes before the conversion because converting a double too large for an int is
    // undefined. A RepairRate of 0.016 gives 14.4 frames, cut to a period of 14.
    const int32_t period =
        frames >= double(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max() : int32_t(frames);
    // True on one frame in each period, so it has to be asked every frame or a heal can be missed.
    // A techno with no strength left is not revived, and one at full strength is left alone.
    return GameFrame % period == 0 && Strength != 0 && Strength != type->Strength;
}

// ---- Entering another object ----

bool TechnoClass::Process_Enter_Target()
{
    if (EnterTarget == nullptr) {
        return false;
    }
    if (!EnterTarget->IsActive) {
        EnterTarget = nullptr;
        return false;
    }
    TechnoClass* const host = As_Techno(EnterTarget);
    if (host == nullptr) {
        return false;
    }
    // Two questions are asked: the hello opens contact, then the host is asked for room. If the
    // hello is refused, EnterTarget stays set and a later call asks again.
    if (Transmit_To(RADIO_HELLO, host) == RADIO_ROGER) {
        if (Transmit_To(RADIO_ROOM_QUERY, host) == RADIO_ROGER) {
            Assign_Mission(MISSION_ENTER, false);
            Assign_Destination(host, true);
            EnterTarget = nullptr;
        } else {
            // No room: the order is dropped and the goodbye closes the contact the hello opened.
            // The result is still true, because the request has been dealt with.
            Assign_Mission(MISSION_NONE, false);
            Assign_Destination(nullptr, true);
            EnterTarget = nullptr;
            Transmit_To(RADIO_GOODBYE, host);
        }
        return true;
    }
    // An aircraft may still ask a pad that only reloads to board.
    if (host->Get_RTTI() == RTTI_BUILDING && Get_RTTI() == RTTI_AIRCRAFT) {
        // The building RTTI tested above is what makes this cast valid.
        const auto* pad = static_cast<const BuildingTypeClass*>(host->Techno_Type_Class());
        if (pad != nullptr && pad->UnitReload && !pad->UnitRepair) {
            Transmit_To(RADIO_BOARDING_REQUEST, host);
        }
    }
    return false;
}

bool TechnoClass::Approach_Enter_Target()
{
    if (EnterTarget == nullptr) {
        return false;
    }
    if (EnterTarget->InLimbo || !EnterTarget->IsActive) {
        EnterTarget = nullptr;
        return false;
    }
    // Heads for a cell near the target, not the target itself. EnterTarget is kept, so
    // Process_Enter_Target can still negotiate afterwards.
    Cell near;
    Nearby_Location(near, EnterTarget);
    Assign_Destination(TheMap[near], true);
    Assign_Mission(MISSION_MOVE, false);
    return true;
}

Coordinate TechnoClass::Coord_Divide(const Coordinate& coord, int32_t divisor)
{
    if (divisor == 0) {
        return Coordinate{};
    }
    // In 64 bits: the lowest coordinate over -1 would overflow.
    auto axis = [divisor](int32_t value) { return int32_t(int64_t(value) / divisor); };
    // Division drops the fraction towards zero: (-7, 7, 8) over 2 gives (-3, 3, 4).
    return Coordinate{axis(coord.X), axis(coord.Y), axis(coord.Z)};
}

ActionType TechnoClass::Substitute_Action(ActionType action)
{
    if (TechnoMiscRows.Alternate_Mode_On == nullptr || !TechnoMiscRows.Alternate_Mode_On()) {
        return action;
    }
    switch (action) {
    case ActionType::Move:
        return ActionType::AttackMoveNav;
    case ActionType::Attack:
        return ActionType::AttackMoveTar;
    default:
        return action;
    }
}
