/*
 * Applies hits and repairs to an object's strength, grades its health against the rules' bounds
 * and manages its tag. A hit is first scaled, then taken off Strength, then reported to the
 * attached tag by severity, and only after that does destruction run. Tag events can end the
 * object or change Strength midway, so the hit rechecks both as it goes. The ObjectRows hooks are
 * optional and tested for null before use.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "foundation/saturate.h"
#include "objects/core/object.h"
#include "objects/core/object_rows.h"
#include "objects/core/object_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/effects/combat.h"
#include "rules/rules.h"
#include "scenario/t_event.h"

namespace {

// Messages every object answers.
constexpr int32_t MESSAGE_REDRAW = 13;
constexpr int32_t MESSAGE_NEEDS_REPAIR = 34;

// The hook a repair calls.
constexpr int32_t HOOK_REPAIRED = 7;

// The type's full strength; 0 without a type.
int32_t Full_Strength(const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    return type != nullptr ? type->Strength : 0;
}

}  // namespace

// `damage` works both ways: positive harms, negative repairs, and the caller gets back the scaled
// amount, cut to the strength that was left when the hit kills. A repair reports RESULT_NONE, as
// does a hit without effect.
DamageResultType ObjectClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                          TechnoClass* source, bool forced, bool)
{
    const int32_t old = Strength;
    // Strength at zero ends it here, so a repair cannot revive the object.
    if (old <= 0 || damage == 0) {
        return RESULT_NONE;
    }
    const ObjectTypeClass* const type = Get_Type();
    if (type == nullptr) {
        return RESULT_NONE;
    }
    const int32_t full = type->Strength;

    // A forced hit skips immunity as well as the scaling by warhead, armor and distance.
    if (!forced) {
        if (type->Immune) {
            return RESULT_NONE;
        }
        damage = Combat_Modify_Damage(damage, warhead, type->Armor, distance);
    }
    if (damage == 0) {
        return RESULT_NONE;
    }

    // A repair never lowers the strength, also when the type's is below it.
    if (damage < 0) {
        // Widened to 64 bits because subtracting a large negative damage could overflow. With
        // strength 80 of 100, damage -30 gives min(110, 100) = 100.
        const int32_t repaired = Saturate_32(std::min<int64_t>(int64_t(old) - damage, full));
        if (repaired > Strength) {
            Strength = repaired;
            Flash(HOOK_REPAIRED);
        }
        return RESULT_NONE;
    }

    DamageResultType result = RESULT_LIGHT;
    // Half counts only when this hit crosses it: with full 100, going from 60 to 45 is
    // RESULT_HALF, from 45 to 40 stays RESULT_LIGHT.
    if (old > damage) {
        const int32_t half = full / 2;
        if (old >= half && old - damage < half) {
            result = RESULT_HALF;
        }
    } else {
        // Cutting the damage to what was left makes a killing hit end at exactly 0, which the
        // destruction test below relies on.
        damage = old;
    }
    const double red = double(full) * Rules->ConditionRed;
    // Replaces RESULT_HALF when one hit crosses both bounds, so the half-health events are then
    // not sprung. Both comparisons are strict: ending exactly on the bound is not a crossing.
    if (double(old) > red && double(old - damage) < red) {
        result = RESULT_MAJOR;
    }
    Strength = old - damage;

    if (Strength <= 0 && ObjectRows.Second_Life != nullptr && ObjectRows.Second_Life(*this, forced)) {
        result = RESULT_MAJOR;
    }
    // Taken after the second-life hook, which may have changed Strength, and before the events, so
    // that a later drop to zero can be told from this hit's own kill.
    const int32_t left = Strength;

    // Each event may end the object's life; nothing of it may be touched
    // after that.
    const auto spring = [this](int32_t event, TechnoClass* by) {
        if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*AttachedTag, event, *this, by);
            return IsActive;
        }
        return true;
    };
    if (result == RESULT_HALF) {
        if ((source != nullptr && !spring(EVENT_HALF_HEALTH_BY, nullptr)) || !spring(EVENT_HALF_HEALTH, nullptr)) {
            return RESULT_REMOVED;
        }
    }
    if (result == RESULT_MAJOR) {
        if ((source != nullptr && !spring(EVENT_MAJOR_DAMAGE_BY, nullptr)) || !spring(EVENT_MAJOR_DAMAGE, nullptr)) {
            return RESULT_REMOVED;
        }
    }
    if (Strength != old && old == full) {
        if ((source != nullptr && !spring(EVENT_FIRST_DAMAGE_BY, nullptr)) || !spring(EVENT_FIRST_DAMAGE, nullptr) ||
            (source != nullptr && !spring(EVENT_FIRST_DAMAGE, source))) {
            return RESULT_REMOVED;
        }
    }
    // A trigger's own damage finished the object: it was destroyed there.
    if (left > 0 && Strength <= 0) {
        return RESULT_REMOVED;
    }

    if (Strength == 0) {
        // Runs while the object's holders still refer to it; Detach_All makes them let go
        // afterwards.
        Destroyed_By(source);
        result = RESULT_DESTROYED;
        Detach_All(true);
    }
    if (!IsActive) {
        return result;
    }
    if (source != nullptr && AttachedTag != nullptr && result != RESULT_DESTROYED) {
        if (!spring(EVENT_ATTACKED, source) || !spring(EVENT_ATTACKED_BY_HOUSE, source)) {
            return result;
        }
    }
    if (result != RESULT_NONE && IsSelected) {
        Mark(MARK_CHANGE);
    }
    return result;
}

int32_t ObjectClass::Receive_Message(RadioClass*, int32_t message, int32_t&)
{
    switch (message) {
    case MESSAGE_REDRAW:
        Mark(MARK_CHANGE);
        return RADIO_ROGER;
    case MESSAGE_NEEDS_REPAIR:
        // A type without strength has ratio 1.0 and so answers RADIO_NEGATIVE.
        return Health_Ratio() < 1.0 ? RADIO_ROGER : RADIO_NEGATIVE;
    default:
        return RADIO_STATIC;
    }
}

// A type without strength counts as whole.
double ObjectClass::Health_Ratio() const
{
    const int32_t full = Full_Strength(*this);
    if (full <= 0) {
        return 1.0;
    }
    return double(Strength) / double(full);
}

void ObjectClass::Set_Health_Ratio(double ratio)
{
    // Written as a negation so that NaN also ends at zero.
    if (!(ratio > 0.0)) {
        Strength = 0;
        return;
    }
    const int32_t full = Full_Strength(*this);
    if (full <= 0) {
        Strength = 1;
        return;
    }
    Strength = Truncate_Saturated(double(full) * ratio);
    // A positive ratio never leaves the object dead: 0.004 of 100 truncates to 0 and becomes 1.
    if (Strength == 0) {
        Strength = 1;
    }
}

bool ObjectClass::Is_Red() const
{
    // The bound itself is red, but strength 0 is not.
    return Health_Ratio() <= Rules->ConditionRed && Strength > 0;
}

bool ObjectClass::Is_Yellow() const
{
    const double ratio = Health_Ratio();
    // Takes over just above red and includes its own upper bound, so no ratio is both red and
    // yellow.
    return ratio > Rules->ConditionRed && ratio <= Rules->ConditionYellow;
}

bool ObjectClass::Is_Green() const
{
    return Health_Ratio() > Rules->ConditionYellow;
}

int32_t ObjectClass::Health_Level() const
{
    if (Is_Red()) {
        return 0;
    }
    return Is_Yellow() ? 1 : 2;
}

// Null just detaches and returns false. Attaching the same tag again lowers its count and raises
// it back.
bool ObjectClass::Attach_Tag(TagClass* tag)
{
    if (AttachedTag != nullptr) {
        if (ObjectRows.Tag_Attach_Count != nullptr) {
            ObjectRows.Tag_Attach_Count(*AttachedTag, -1);
        }
        AttachedTag = nullptr;
    }
    if (tag == nullptr) {
        return false;
    }
    AttachedTag = tag;
    if (ObjectRows.Tag_Attach_Count != nullptr) {
        ObjectRows.Tag_Attach_Count(*tag, 1);
    }
    return true;
}
