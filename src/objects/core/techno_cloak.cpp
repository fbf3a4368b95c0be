// Cloaking: the transitions, how faded a techno looks, and the machine that
// starts and ends them once a frame.
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/map_rows.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_weapon_rows.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// Frames in a minute of the rules' CloakDelay.
constexpr double FRAMES_PER_MINUTE = 900.0;
// Chances in 100, per frame, that a badly hurt techno starts to cloak, and
// that it gives up half-way.
constexpr int32_t HURT_CLOAK_CHANCE = 4;
constexpr int32_t HURT_GIVE_UP_CHANCE = 10;

// The usual cycle runs through these in order and back to UNCLOAKED. Do_Cloak and Do_Uncloak start
// the two fades, and Update_Cloak finishes them; a fade may also be turned round half-way.
enum : int32_t { UNCLOAKED = 0, CLOAKING = 1, CLOAKED = 2, UNCLOAKING = 3 };

bool Hurt(const TechnoClass& techno)
{
    // A ratio exactly at ConditionRed counts as hurt. Without rules nobody is.
    return Rules != nullptr && techno.Health_Ratio() <= Rules->ConditionRed;
}

bool Chance(int32_t in_100)
{
    // Draws below the limit pass, so a chance of 4 accepts 0 to 3. With no scenario the answer is
    // false.
    return Scen != nullptr && Scen->RandomNumber(0, 99) < in_100;
}

void Play_Cloak_Sound(const TechnoClass& techno)
{
    if (Rules != nullptr) {
        AudioHandle handle;
        VocClass::Play_At(Rules->CloakSound, techno.Center_Coord(), handle);
    }
}

// The technos aiming at this one that may go on aiming once it is hidden:
// those of its own house and of houses whose sensors cover its cell.
std::vector<TechnoClass*> Keepers_Of_Aim(const TechnoClass& techno)
{
    std::vector<TechnoClass*> keepers;
    const CellClass* const cell = techno.Get_Cell_Ptr();
    // Matching depends on Target still pointing at this techno, so the list must be built before
    // Detach_All is called and handed to Aim_Again afterwards.
    for (int32_t i = Technos.Count() - 1; i >= 0; --i) {
        TechnoClass* const other = Technos[i];
        if (other == nullptr || other->Target != &techno || other->Owner == nullptr) {
            continue;
        }
        if (other->Owner == techno.Owner || (cell != nullptr && cell->Count_Is_Positive(other->Owner->ID))) {
            keepers.push_back(other);
        }
    }
    return keepers;
}

void Aim_Again(std::vector<TechnoClass*>& keepers, TechnoClass& techno)
{
    for (TechnoClass* keeper : keepers) {
        keeper->Assign_Target(&techno);
    }
}

}  // namespace

int32_t TechnoClass::Cloak_Stages()
{
    // Fewer than one stage would divide by zero and start uncloaking at
    // stage -1.
    const int32_t stages = Rules != nullptr ? Rules->CloakingStages : 1;
    return stages < 1 ? 1 : stages;
}

bool TechnoClass::Can_Cloak_Itself() const
{
    // This is the techno's own cloak only. A paralysed, fire-disabled or warping techno fails,
    // though the cloak ability or a field can still keep it hidden.
    return Is_Cloakable() && !Is_EMP_Locked() && !Is_Fire_Disabled() && !Is_Being_Warped() && !Is_Warping_In();
}

bool TechnoClass::In_Cloak_Field() const
{
    const CellClass* const cell = Get_Cell_Ptr();
    return Owner != nullptr && cell != nullptr && cell->Cloaked_By(Owner->ID);
}

void TechnoClass::Do_Cloak(bool quiet)
{
    // A fade-out already running may be reversed, but a techno that is cloaking or cloaked is left
    // as it is, so repeated calls do not restart the stages.
    if (CloakState != UNCLOAKED && CloakState != UNCLOAKING) {
        return;
    }
    Detach_All(false);
    const TechnoTypeClass* const type = Techno_Type_Class();
    const int32_t speed = type != nullptr ? type->CloakingSpeed : 0;
    CloakState = CLOAKING;
    // The stage restarts at 0 even when an uncloaking is interrupted; it does not carry on from
    // the current fade.
    CloakStage = 0;
    CloakRate = speed;
    CloakTimer.Start(speed);
    CloakStep = 1;
    if (!quiet) {
        Play_Cloak_Sound(*this);
    }
}

void TechnoClass::Do_Uncloak(bool quiet)
{
    if (CloakState != CLOAKED && CloakState != CLOAKING) {
        return;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    const int32_t speed = type != nullptr ? type->CloakingSpeed : 0;
    CloakState = UNCLOAKING;
    // Starts at the last stage and counts down: with 9 stages it runs from 8 to 0. An interrupted
    // cloaking starts from the top as well.
    CloakStage = Cloak_Stages() - 1;
    CloakRate = speed;
    CloakTimer.Start(speed);
    CloakStep = -1;
    if (!quiet) {
        Play_Cloak_Sound(*this);
    }
}

// Returns a level from 0, fully visible, to 5, hidden. With for_house set the answer is for the
// given house, where null means a house without sensors; otherwise it is for the local player, who
// sees his own technos more clearly.
int32_t TechnoClass::Cloak_Visibility(bool for_house, const HouseClass* house) const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type != nullptr && type->Invisible) {
        if (IsOwnedByPlayer) {
            return 0;
        }
        if (!ObjectPlacementActive) {
            return 5;
        }
    }
    if (CloakState == UNCLOAKED || ObjectPlacementActive || Get_RTTI() == RTTI_BUILDING) {
        return 0;
    }
    const CellClass* const cell = Get_Cell_Ptr();
    if (CloakState == CLOAKED) {
        if (for_house) {
            // A house whose sensors cover the cell gets 3 instead of 5, so Techno_Hidden_From does
            // not count the techno as hidden from it.
            return house != nullptr && cell != nullptr && cell->Count_Is_Positive(house->ID) ? 3 : 5;
        }
        if (IsOwnedByPlayer || (PlayerPtr != nullptr && cell != nullptr && cell->Count_Is_Positive(PlayerPtr->ID))) {
            return 3;
        }
        if (Session.Type == GAME_NORMAL || Owner == nullptr || PlayerPtr == nullptr) {
            return 5;
        }
        // The alliance must hold in both directions for the local player to see a cloaked ally.
        return Owner->Is_Ally(PlayerPtr) && PlayerPtr->Is_Ally(Owner) ? 3 : 5;
    }
    if (CloakStage <= 0) {
        return 0;
    }
    // Scales the stage to 256ths. With 9 stages, stage 2 gives 56 and level 1, stage 4 gives 113
    // and level 2, stage 5 gives 142 and level 3, and stage 7 gives 199 and level 4.
    const auto faded = static_cast<int32_t>(static_cast<double>(CloakStage) / Cloak_Stages() * 256.0);
    if (faded < 64) {
        return 1;
    }
    if (faded < 128) {
        return 2;
    }
    if (faded < 192) {
        return 3;
    }
    // The local player's own techno is held at 3 so that it does not vanish from his view.
    // Update_Cloak asks with for_house set, which bypasses this cap.
    if (!for_house && IsOwnedByPlayer) {
        return 3;
    }
    return faded > 254 ? 5 : 4;
}

bool TechnoClass::Is_Ready_To_Cloak() const
{
    // Any one of the four sources is enough: the techno's own cloak, the veteran ability, a field,
    // or the CanCloak flag.
    if (!Is_Cloakable() && !Has_Ability(ABILITY_CLOAK) && !In_Cloak_Field() && !CanCloak) {
        return false;
    }
    if (CloakState == CLOAKED || RearmTimer.Remaining() > 0) {
        return false;
    }
    // A target within range keeps the techno visible; one out of range does not hold the cloak
    // back.
    if (Target != nullptr && In_Range_Of_Target(Target)) {
        return false;
    }
    if (Get_RTTI() != RTTI_BUILDING && CloakStage != 0) {
        return false;
    }
    return CloakDelayTimer.Expired();
}

bool TechnoClass::Is_Ready_To_Uncloak() const
{
    if (Can_Cloak_Itself() || Has_Ability(ABILITY_CLOAK)) {
        // A cloak ends only when every support is gone. A paralysed techno therefore comes out,
        // unless it has the ability or stands in a field of its own house.
        return false;
    }
    return !In_Cloak_Field();
}

void TechnoClass::Update_Cloak(bool)
{
    auto step = [this] {
        // A rate of 0 freezes the stage even though the timer has expired; this is how the
        // finished states stand still.
        if (CloakTimer.Expired() && CloakRate != 0) {
            CloakStage += CloakStep;
            CloakTimer.Start(CloakRate);
        }
    };

    if (CloakState == UNCLOAKED) {
        if (!Can_Cloak_Itself() && !Has_Ability(ABILITY_CLOAK)) {
            return;
        }
        if (TechnoOrderRows.Leaving_Weapons_Factory != nullptr && TechnoOrderRows.Leaving_Weapons_Factory(*this)) {
            return;
        }
        step();
        // The random draw is made only for a techno that is both ready and badly hurt; a healthy
        // one cloaks at once.
        if (Is_Ready_To_Cloak() && (!Hurt(*this) || Chance(HURT_CLOAK_CHANCE))) {
            Do_Cloak(false);
        }
        return;
    }

    step();
    if (CloakStage < 0) {
        CloakStage = 0;
    }
    switch (CloakState) {
    case CLOAKING: {
        Mark(MARK_CHANGE);
        // A type with zero cloaking speed would never leave stage 0, so the fade is forced to
        // advance one stage per frame.
        if (CloakRate == 0) {
            CloakRate = 1;
            CloakTimer.Start(1);
        }
        const int32_t level = Cloak_Visibility(true, nullptr);
        // The roll is repeated on every frame spent at level 2, so a slower fade gives a hurt
        // techno more chances to give up.
        if (level == 2 && Hurt(*this) && Chance(HURT_GIVE_UP_CHANCE)) {
            Do_Uncloak(true);
        } else if (level == 3 || level == 5) {
            // Cloaking is complete at level 3, before the last stage: with 9 stages that is stage
            // 5. The rate and stage are then cleared so that step leaves them alone while the
            // techno is hidden.
            CloakState = CLOAKED;
            CloakRate = 0;
            CloakTimer.Start(0);
            CloakStage = 0;
            Mark(MARK_CHANGE);
            const bool vehicle = Get_RTTI() == RTTI_UNIT;
            if (vehicle && TechnoOrderRows.Follows_Leader != nullptr && TechnoOrderRows.Follows_Leader(*this)) {
                Uncloak();
            } else {
                // The order matters: collect the aimers, break all links, then give the target
                // back to those allowed to keep it.
                std::vector<TechnoClass*> keepers = Keepers_Of_Aim(*this);
                Detach_All(false);
                Aim_Again(keepers, *this);
            }
            if (vehicle && Owner != nullptr && !Owner->Is_Human_Control()) {
                Scatter(Coordinate(), true, false);
            }
        }
        break;
    }
    case CLOAKED:
        if (Is_Ready_To_Uncloak()) {
            Do_Uncloak(false);
        }
        break;
    case UNCLOAKING: {
        Mark(MARK_CHANGE);
        const int32_t level = Cloak_Visibility(true, nullptr);
        if (level == 0) {
            CloakRate = 0;
            CloakTimer.Start(0);
            CloakStage = 0;
            CloakState = UNCLOAKED;
            // The delay is in minutes, so 0.5 gives 450 frames before Is_Ready_To_Cloak can
            // succeed again. Without rules it is zero.
            CloakDelayTimer.Start(static_cast<int32_t>((Rules != nullptr ? Rules->CloakDelay : 0.0) * FRAMES_PER_MINUTE));
            Mark(MARK_CHANGE);
        } else if (level == 1 && Is_Ready_To_Cloak()) {
            Do_Cloak(true);
        }
        break;
    }
    default:
        break;
    }
}

void TechnoClass::Enter_Cloak_Field()
{
    if (!In_Cloak_Field() || !Is_Ready_To_Cloak()) {
        return;
    }
    // Do_Cloak detaches everyone aiming here, so the keepers are saved first and restored after
    // it. Unlike Update_Cloak, this path makes no roll for a hurt techno.
    std::vector<TechnoClass*> keepers = Keepers_Of_Aim(*this);
    Do_Cloak(false);
    Aim_Again(keepers, *this);
}

void Object_Uncloak(ObjectClass& object)
{
    // Objects that are not technos are passed over.
    if (TechnoClass* const techno = As_Techno(&object)) {
        techno->Uncloak();
    }
}

bool Object_Hidden_From_Pick(const ObjectClass& object)
{
    const TechnoClass* const techno = As_Techno(const_cast<ObjectClass*>(&object));
    // Only the finished cloak hides a techno from picking; during either fade it can still be
    // picked, and the local player can always pick his own.
    return techno != nullptr && techno->CloakState == CLOAKED && !techno->IsOwnedByPlayer;
}

void Techno_Uncloak(TechnoClass& techno)
{
    techno.Uncloak();
}

bool Techno_Hidden_From(const TechnoClass& target, const HouseClass* house)
{
    // Level 4, almost faded, still counts as seen.
    return target.Cloak_Visibility(true, house) == 5;
}
