// How an infantry takes a hit and fights back: fear, lying down and
// running, the death effects, the fire logic and the choice of targets.
#include <algorithm>

#include "ai/house.h"
#include "locomotion/jumpjet_locomotion.h"
#include "platform/com/com_ptr.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_shared.h"
#include "objects/units/move_queries.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"

namespace {

// Fear at which a soldier lies down (and below which it gets up).
constexpr int32_t FEAR_PRONE = 50;
// A calm soldier hit by someone it can see.
constexpr int32_t FEAR_SCARED = 100;
// Fear_AI takes one off per call, so a soldier set to this value first drops below FEAR_PRONE
// after 251 calls (300 to 49). One set to FEAR_SCARED gets there after 51.
constexpr int32_t FEAR_MAXIMUM = 300;
// Up to this height a dying soldier lies in the water.
constexpr int32_t WATER_DEATH_HEIGHT = 10;
// Within this an engineer goes for its house's pick, a thief for its car.
constexpr int32_t PICK_RANGE = 3840;

// The animation flags of the death effects.
constexpr uint32_t ANIM_FLAGS = 0x600;

// The callers pass rule entries straight in, so an animation the rules leave unset simply shows
// nothing.
void Make_Anim(AnimTypeClass* type, const Coordinate& coord)
{
    if (type != nullptr) {
        new AnimClass(type, coord, 0, 1, ANIM_FLAGS, 0);
    }
}

// Tells a target that a weapon with negative damage may be used on. IsObject is tested before the
// cast because Health_Ratio belongs to ObjectClass; at a ratio of exactly 1.0 the answer is false.
bool Is_Hurt_Infantry(const AbstractClass* target)
{
    if (target == nullptr || target->Get_RTTI() != RTTI_INFANTRY || !target->IsObject) {
        return false;
    }
    return static_cast<const ObjectClass*>(target)->Health_Ratio() < 1.0;
}

} // namespace

// Lets fear fade by one, then brings the posture in line with what is left. Take_Damage and
// Fire_At raise Fear; lying down, getting up and running away are decided here.
void InfantryClass::Fear_AI()
{
    if (Type == nullptr) {
        return;
    }
    if (Fear > 0 && !Type->Fearless) {
        // Reaching zero also refills an armed soldier that has run dry. Together with Fire_At this
        // forms a cycle: the last shot of a Fraidycat sets Fear to 300, and the ammunition comes
        // back once that has counted down to 0.
        if (--Fear == 0 && Has_Weapon() && Ammo == 0) {
            Ammo = Type->Ammo;
        }
    }
    const bool deployed = In_Deploy_Set();
    // The two tests meet without overlap: at Fear 50 a prone soldier stays down, at 49 it gets up.
    // Deployed infantry keeps its own sequences and is left out of both.
    if (IsProne && Fear < FEAR_PRONE && !deployed) {
        Do_Action(SEQUENCE_UP, false);
    } else if (!IsProne && Fear >= FEAR_PRONE && !deployed && !Type->Fraidycat) {
        const bool human = Owner != nullptr && Owner->Is_Human_Control();
        // A human's soldier drops only while it stands still with nowhere to go, so fear does not
        // interrupt a move its player ordered. A computer's drops in either case.
        if (!human || (Destination == nullptr && !Is_Moving(*this))) {
            Do_Action(SEQUENCE_DOWN, false);
        }
    }
    // A Fraidycat never lies down here; it runs instead, and needs more than 50 where lying down
    // needs 50. The wait for a standstill without a destination keeps a new flight from replacing
    // one under way.
    if (Type->Fraidycat && Fear > FEAR_PRONE && !deployed && !IsFalling && !Is_Moving(*this) &&
        Destination == nullptr) {
        Scatter(Coordinate(), true, false);
    }
}

// ---- Damage ----

DamageResultType InfantryClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                            TechnoClass* source, bool forced, bool flag)
{
    // damage is a reference, so the caller sees the reduced figure too. The product is cut to a
    // whole number and then held to at least 1: with ProneDamage 0.5 a hit of 9 becomes 4, and a
    // hit of 1 becomes 0 and is raised to 1.
    if (IsProne && !forced && warhead != nullptr) {
        damage = std::max(1, int32_t(damage * warhead->ProneDamage));
    }
    const DamageResultType result = FootClass::Take_Damage(damage, distance, warhead, source, forced, flag);
    if (result == RESULT_NONE || result == RESULT_REMOVED || Type == nullptr) {
        return result;
    }
    if (result != RESULT_DESTROYED) {
        Coordinate threat;
        if (source != nullptr) {
            threat = source->Center_Coord();
        }
        // A computer's engineer that is hit while guarding goes hunting instead of waiting for the
        // next hit.
        if (Type->Engineer && Owner != nullptr && !Owner->Is_Human_Control() &&
            (Mission == MISSION_GUARD || Mission == MISSION_AREA_GUARD)) {
            Assign_Mission(MISSION_HUNT, false);
        }
        const bool fearless = Type->Fearless || Has_Ability(ABILITY_FEARLESS);
        if (source != nullptr) {
            Scatter(threat, false, false);
        }
        // The first hit from a known source jumps straight to a fixed fear, which is enough to
        // make it lie down. Later hits, and hits without a source, add to the fear it already has.
        if (source != nullptr && Fear < FEAR_SCARED) {
            if (!fearless) {
                Fear = Type->Fraidycat ? FEAR_MAXIMUM : FEAR_SCARED;
            }
        } else if (!fearless) {
            const double ratio = Health_Ratio();
            // Weaker soldiers frighten faster: 50 at or below ConditionRed, 25 up to
            // ConditionYellow, and 25 / 2 = 12 above it. A healthy soldier at Fear 100 goes to
            // 112, and the sum stops at 300.
            int32_t rise = ratio <= Rules->ConditionRed ? 50 : 25;
            if (ratio > Rules->ConditionYellow) {
                rise /= 2;
            }
            Fear = std::min(Fear + rise, FEAR_MAXIMUM);
        }
        return result;
    }

    // From here on the soldier is dead. It may still stay on the map while a death sequence plays,
    // so its movement is stopped and its mission set back to guard before an effect is chosen.
    Record_Kill(source);
    Stop_Driver();
    Assign_Mission(MISSION_NONE, false);
    Assign_Mission(MISSION_GUARD, false);
    Commence();

    const bool displayed = !InLimbo;
    const CellClass* const cell = Get_Cell_Ptr();
    const bool jumpjet = Type->JumpJet;
    // The cases below run from the most special to the general, and the first that fits ends the
    // death. A cyborg under forced damage comes before all others and leaves no body.
    if (Type->Cyborg && forced) {
        if (displayed) {
            Make_Anim(Rules->InfantryExplode, Coord);
        }
        return Finish_Death(false);
    }
    // This stands before the jumpjet case, so a jumpjet at height 10 or less over water sinks with
    // a wake, while a higher one goes on to explode.
    if (displayed && Get_Height() <= WATER_DEATH_HEIGHT && cell != nullptr && cell->LandType == LAND_WATER) {
        Make_Anim(Rules->Wake, Coord);
        if (Rules->SplashList.Count() > 0) {
            Make_Anim(Rules->SplashList[0], Coordinate(Coord.X, Coord.Y, Coord.Z + 3));
        }
        return Finish_Death(false);
    }
    if ((Type->Cyborg && IsProne) || jumpjet) {
        Make_Anim(Rules->InfantryExplode, Coord);
        return Finish_Death(false);
    }

    // InfDeath picks the effect, and the two tests below may override it. The laser fence comes
    // last, so it wins over the parachute: a soldier under a parachute killed by a fence gets 5,
    // not 3.
    int32_t death = warhead != nullptr ? warhead->InfDeath : 0;
    if (HasParachute) {
        death = 3;
    }
    if (const BuildingClass* const building = As_Building(source);
        building != nullptr && building->Type != nullptr && building->Type->LaserFence) {
        death = 5;
    }
    // A type with its own list uses that in place of the general effects. An index outside the
    // list, or an empty entry, falls back to entry 0: with three entries a death of 5 shows the
    // first.
    if (Type->DeathAnims.Count() > 0) {
        AnimTypeClass* anim = death >= 0 && death < Type->DeathAnims.Count() ? Type->DeathAnims[death] : nullptr;
        if (anim == nullptr) {
            anim = Type->DeathAnims[0];
        }
        Make_Anim(anim, Coord);
        return Finish_Death(false);
    }
    // A type that is not human has one death sequence for whatever killed it.
    if (Type->NotHuman) {
        return Finish_Death(Do_Action(SEQUENCE_DIE1, true));
    }
    // Deaths 1 and 2 are played by the soldier itself, and the result of Do_Action decides whether
    // the body stays for it. Deaths 3 to 7 put an animation in its place, and other values, such
    // as 0 without a warhead, show nothing.
    switch (death) {
    case 1:
        return Finish_Death(Do_Action(SEQUENCE_DIE1, true));
    case 2:
        return Finish_Death(Do_Action(SEQUENCE_DIE2, true));
    case 3:
        Make_Anim(Rules->InfantryExplode, Coord);
        break;
    case 4:
        Make_Anim(Rules->FlamingInfantry, Coord);
        break;
    case 5:
        // This animation is taken by its position in the registry, so the count is checked first.
        Make_Anim(AnimTypeRegistry.Count() > 1 ? AnimTypeRegistry[1] : nullptr, Coord);
        break;
    case 6:
        Make_Anim(Rules->InfantryHeadPop, Coord);
        break;
    case 7:
        Make_Anim(Rules->InfantryNuked, Coord);
        break;
    default:
        break;
    }
    return Finish_Death(false);
}

// Ends a death in one of three ways: the body stays for its sequence, a Crashable type is handed
// over to Crash, or the object is taken down with Un_Init. Take_Damage returns its result at once
// and touches no member afterwards.
DamageResultType InfantryClass::Finish_Death(bool body)
{
    if (body) {
        // It stays until its death sequence ends.
        return RESULT_DESTROYED;
    }
    if (Type != nullptr && Type->Crashable && Crash(nullptr)) {
        return RESULT_DESTROYED;
    }
    Un_Init();
    return RESULT_DESTROYED;
}

// ---- Firing ----

int32_t InfantryClass::Get_Weapon_Index(AbstractClass* target) const
{
    // While deployed, the type's deploy weapon is used whatever the target is.
    if (Type != nullptr && Type->DeployFire && In_Deploy_Set()) {
        return Type->DeployFireWeapon;
    }
    return FootClass::Get_Weapon_Index(target);
}

// Fires in two phases. A verdict of FIRE_OK starts the firing sequence and sets VehicleFlagC; the
// shot itself leaves later, when Stage reaches the frame the type names. Ready_To_Commence holds
// back a queued mission while the flag is set.
void InfantryClass::Fire_AI()
{
    if (Target == nullptr) {
        VehicleFlagC = false;
        return;
    }
    const int32_t weapon = Get_Weapon_Index(Target);
    if (!VehicleFlagC) {
        const FireError verdict = Can_Fire(Target, weapon, true);
        if (verdict == FIRE_OK) {
            int32_t sequence = SEQUENCE_FIRE_UP;
            // The order matters: a flying jumpjet takes its flying sequence before posture is
            // asked about, and a deployed soldier its deployed one even if it is prone.
            if (Type != nullptr && Type->JumpJet && Is_Locomotor_Class(*this, JumpjetLocomotionClass::ClassID)) {
                sequence = SEQUENCE_FIRE_FLY;
            } else if (In_Deploy_Set()) {
                sequence = SEQUENCE_DEPLOYED_FIRE;
            } else if (IsProne) {
                sequence = SEQUENCE_FIRE_PRONE;
            }
            Do_Action(sequence, false);
            VehicleFlagC = true;
            if (Target->IsObject) {
                BodyFacing.Set_Immediate(Direction_To(static_cast<ObjectClass*>(Target)));
            }
            // The target was also the place it was walking to. Now that it can fire from here, the
            // walk ends, or it would go on right up to the target.
            if (Target == Destination) {
                Assign_Destination(nullptr, true);
                Stop_Driver();
            }
        } else if (verdict == FIRE_ILLEGAL) {
            // A healer lets go of a target that is no longer hurt. For weapons with ordinary
            // damage an illegal verdict leaves the target as it is.
            if (Combat_Damage(weapon) < 0 && !Is_Hurt_Infantry(Target)) {
                Assign_Target(nullptr);
            }
        } else if (verdict == FIRE_CLOAKED) {
            Do_Uncloak(false);
        }
    }

    // Target is tested again because the branch above may have cleared it. With FireUp at 2, a
    // standing soldier's shot leaves when Stage is 2.
    if (Target != nullptr && Type != nullptr) {
        const int32_t frame = IsProne ? Type->FireProne : Type->FireUp;
        if (VehicleFlagC && Stage == frame) {
            // The target may have moved or changed since the sequence began, so the verdict is
            // asked for again. If it fails, the flag is cleared and the soldier returns to its
            // stance, ready to start over.
            if (Can_Fire(Target, weapon, true) == FIRE_OK) {
                Fire_At(Target, weapon);
            } else {
                VehicleFlagC = false;
                Do_Action(Stance_Sequence(), false);
            }
        }
    }

    // A slow shot gives the target's cell time to step aside.
    if (Target != nullptr && Rules != nullptr) {
        // The speed of weapon slot 0 counts here, even when another weapon was chosen above. This
        // step runs for as long as a target is kept, not just on the frame of the shot.
        const WeaponStruct* const first = Get_Weapon(0);
        if (first != nullptr && first->Weapon != nullptr && first->Weapon->Speed < Rules->Incoming) {
            const Coordinate aim = Target->Center_Coord();
            if (CellClass* const cell = TheMap[Cell_Of(aim)]; Is_Map_Cell(cell)) {
                // Picks the level to scatter: the bridge deck for an object standing on it,
                // otherwise the ground below.
                const bool deck = Target->IsObject && static_cast<const ObjectClass*>(Target)->OnBridge &&
                                  Is_Bridge_Cell(*cell);
                cell->Scatter_Objects(Coord, false, false, deck);
            }
        }
    }
}

int32_t InfantryClass::Stance_Sequence() const
{
    if (In_Deploy_Set()) {
        return SEQUENCE_DEPLOYED;
    }
    return IsProne ? SEQUENCE_PRONE : SEQUENCE_READY;
}

// The flag is cleared before the shot, which ends the firing phase Fire_AI began even if no bullet
// comes out.
BulletClass* InfantryClass::Fire_At(AbstractClass* target, int32_t index)
{
    VehicleFlagC = false;
    BulletClass* const bullet = FootClass::Fire_At(target, index);
    // A Fraidycat that has spent its last round panics and gives up attacking.
    if (bullet != nullptr && !InLimbo && Type != nullptr && Type->Fraidycat && Ammo == 0) {
        Fear = FEAR_MAXIMUM;
        if (Mission == MISSION_ATTACK || Mission == MISSION_HUNT) {
            Assign_Mission(MISSION_GUARD, false);
        }
    }
    return bullet;
}

// Puts the infantry's own conditions around the general verdict: death and healing are settled
// before it, movement and bombs after it.
FireError InfantryClass::Can_Fire(AbstractClass* target, int32_t index, bool check_range) const
{
    if (Is_Death_Sequence()) {
        return FIRE_CANT;
    }
    if (Combat_Damage(-1) < 0 && !Is_Hurt_Infantry(target)) {
        return FIRE_ILLEGAL;
    }
    const FireError verdict = FootClass::Can_Fire(target, index, check_range);
    if (verdict != FIRE_OK) {
        return verdict;
    }
    // Too fast is anything above a tenth of full speed. A slower soldier still counts as moving if
    // it has a destination and is in a sequence that may not be interrupted.
    if (SpeedFraction > 0.1 || (Destination != nullptr && !InfantryClass::Can_Interrupt(Sequence))) {
        return FIRE_MOVING;
    }
    if (const WeaponStruct* const record = Get_Weapon(index); record != nullptr && record->Weapon != nullptr) {
        if (record->Weapon->UseFireParticles && Destination != nullptr) {
            return FIRE_MOVING;
        }
        // One bomb to an object.
        const WarheadTypeClass* const warhead = record->Weapon->Warhead;
        if (warhead != nullptr && warhead->TavoBomb && target != nullptr && target->IsObject &&
            static_cast<const ObjectClass*>(target)->AttachedBomb != nullptr) {
            return FIRE_ILLEGAL;
        }
    }
    return FIRE_OK;
}

// The stance sequence is set first, which breaks off a firing sequence meant for the old target.
// An Agent given a building also sets out towards it.
void InfantryClass::Assign_Target(AbstractClass* target)
{
    Do_Action(Stance_Sequence(), false);
    FootClass::Assign_Target(target);
    if (Type != nullptr && Type->Agent && target != nullptr && target->Get_RTTI() == RTTI_BUILDING) {
        Assign_Destination(target, true);
    }
}

// Adjusts the threat bits to what this soldier can do, then leaves the search to the base class.
// The steps build on each other, so their order is part of the result.
AbstractClass* InfantryClass::Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy)
{
    if (Type == nullptr) {
        return FootClass::Greatest_Threat(bits, centre, only_enemy);
    }
    const bool computer = Owner != nullptr && !Owner->Is_Human_Control();
    if (Type->Engineer && computer) {
        bits |= 0x28B;
    }
    if (Type->VehicleThief && Destination != nullptr && Destination->IsTechno) {
        ObjectClass* const car = static_cast<ObjectClass*>(Destination);
        // A thief already on its way to a vehicle sticks with it while it is near, so it does not
        // change its mind at each search. The limit of 3840 is 15 cells of 256.
        if (car->Is_Grounded() && !Is_Train(*car) && Distance_To(car) < PICK_RANGE) {
            return car;
        }
    }
    // Without a weapon there is nothing to search for, except for a thief, whose bits are changed,
    // and an infiltrator, whose bits stay.
    if (!Has_Weapon()) {
        if (Type->VehicleThief) {
            bits = (bits & ~0xA4) | 0x10;
        } else if (!Type->Infiltrate) {
            return nullptr;
        }
    }
    // If the bits name none of these kinds, the weapons in both slots supply them. Infantry_Hook_B
    // passes 0 and normally gets here; a computer's engineer does not, since 0x28B & 0x1B978
    // leaves 0x8.
    if ((bits & 0x1B978) == 0) {
        for (int32_t slot = 0; slot < 2; ++slot) {
            const WeaponStruct* const record = Get_Weapon(slot);
            if (record != nullptr && record->Weapon != nullptr) {
                bits |= record->Weapon->Allowed_Threats();
            }
        }
    }
    if (Has_Weapon()) {
        const WarheadTypeClass* const warhead = First_Warhead(*this);
        if (warhead != nullptr && warhead->SparesMediumAndWood) {
            bits &= ~0xB4;
        }
    }
    // This must follow the step above: 0xB4 contains 0x20, so clearing it later would take the C4
    // targets away again.
    if ((Type->C4 || Has_Ability(ABILITY_C4)) && computer) {
        bits |= 0x20;
    }
    if (Type->Thief) {
        bits |= 0x240;
    }
    return FootClass::Greatest_Threat(bits, centre, only_enemy);
}

// Looks for a new target without moving. One it can fire at now is kept; otherwise the archived
// target comes before a fresh search. A search that finds nothing still clears the old target.
void InfantryClass::Infantry_Hook_B()
{
    if (Target != nullptr && Can_Fire(Target, Get_Weapon_Index(Target), true) == FIRE_OK) {
        return;
    }
    AbstractClass* target = ArchiveTarget;
    if (target == nullptr) {
        target = Greatest_Threat(0, Center_Coord(), false);
    }
    Assign_Target(target);
    if (Target == nullptr && Mission != MISSION_GUARD && Type != nullptr && !Type->JumpJet) {
        Enter_Idle_Mode(false, true);
    }
}

// A soldier fires from where any techno does.
Coordinate InfantryClass::Fire_Coord(int32_t weapon) const { return FootClass::Fire_Coord(weapon); }
