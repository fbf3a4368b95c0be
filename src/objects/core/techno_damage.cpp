/*
 * Turns a hit on a techno into lost strength, sounds, a death and the credit for it. Take_Damage
 * first reduces or refuses the hit, passes it to ObjectClass::Take_Damage, then acts on the
 * result; a death runs through Die. Record_Death springs the tag's events, gives experience and
 * books the kill, and Die calls it for passengers that perish with their carrier. Work belonging
 * to other parts of the game goes through TechnoDamageRows, whose pointers are tested for null
 * before each call.
 */
#include "objects/core/techno_damage.h"

#include <algorithm>
#include <cmath>

#include "ai/damage_worth.h"
#include "ai/house.h"
#include "foundation/random.h"
#include "foundation/saturate.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "objects/core/foot.h"
#include "objects/core/object_rows.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/effects/protection_flash.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "scenario/t_event.h"

// Only Delay_Kill is set here; the other entries keep the defaults written in the struct, so one
// with a null default stays null until something assigns it.
TechnoDamageStepRows TechnoDamageRows{.Delay_Kill = Building_Delay_Kill};

void TechnoDamageStepRows::Play_Sound_At(int32_t sound, const Coordinate& where)
{
    AudioHandle handle;
    VocClass::Play_At(sound, where, handle);
}

namespace {

constexpr const char* EFFECTS = "Radiation sites, temporal effects, bombs, EMP, lightning storm";
constexpr const char* BUILDINGS =
    "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";
constexpr const char* PARTICLES = "Particles, particle systems, bouncing and voxel debris";
constexpr const char* TEAMS = "Teams and team script actions 0–29";
constexpr const char* PARASITES = "Ion blasts, alpha-light shapes, building lights, parasites and grapple";
constexpr const char* RADAR = "Radar";

constexpr int32_t MESSAGE_GOODBYE = 3;
// Debris rises from the body.
constexpr int32_t DEBRIS_LIFT = 20;
// A techno on a bridge this close over water sinks with its debris.
constexpr int32_t DECK_OVER_WATER = 11;

// A random entry of a sound list, drawn from `random`; -1 for an empty one.
int32_t Pick(const TypeList<int32_t>& list, R250RandomClass& random)
{
    // Both ends of the drawn range are included, hence Count() - 1. An empty list returns before
    // drawing and uses up no random number.
    return list.Count() == 0 ? -1 : list[random(0, list.Count() - 1)];
}

void Sound(int32_t sound, const Coordinate& where)
{
    if (sound != -1 && TechnoDamageRows.Sound_At != nullptr) {
        TechnoDamageRows.Sound_At(sound, where);
    }
}

bool Is_Building(const TechnoClass& techno)
{
    return techno.Get_RTTI() == RTTI_BUILDING;
}

// Debris of a death: voxel pieces by type in turn, or shape animations.
void Throw_Debris(TechnoClass& techno, const TechnoTypeClass& type)
{
    if (type.MaxDebris <= 0) {
        return;
    }
    R250RandomClass& random = Scen->RandomNumber;
    // With MinDebris 2 and MaxDebris 5 this gives 2 to 4 pieces. Debris draws from the scenario's
    // generator, while voices and sounds draw from NonSync_Random and so leave the scenario's
    // sequence untouched.
    int32_t left = random(type.MinDebris, type.MaxDebris - 1);
    const Coordinate centre = techno.Center_Coord();
    if (type.DebrisTypes.Count() > 0) {
        // Cycles through the types; types that may throw none at all end
        // the cycle.
        bool thrown = true;
        while (left > 0 && thrown) {
            thrown = false;
            for (int32_t i = 0; i < type.DebrisTypes.Count() && left > 0; ++i) {
                const int32_t most = i < type.DebrisMaximums.Count() ? type.DebrisMaximums[i] : 0;
                if (most <= 0) {
                    continue;
                }
                // The draw is made even when the row or the type is null, so the random sequence
                // does not depend on whether pieces appear. With 2 pieces left and a draw of 3,
                // two are thrown; a draw of 0 still keeps the cycle going.
                const int32_t count = std::min(random(0, most), left);
                left -= count;
                thrown = true;
                for (int32_t n = 0; n < count; ++n) {
                    if (TechnoDamageRows.Voxel_Debris != nullptr && type.DebrisTypes[i] != nullptr) {
                        TechnoDamageRows.Voxel_Debris(*type.DebrisTypes[i], centre, techno.Owner);
                    }
                }
            }
        }
        return;
    }
    const TypeList<AnimTypeClass*>& anims = type.DebrisAnims.Count() > 0 ? type.DebrisAnims : Rules->MetallicDebris;
    if (anims.Count() == 0) {
        return;
    }
    const Coordinate raised(centre.X, centre.Y, centre.Z + DEBRIS_LIFT);
    for (int32_t n = 0; n < left; ++n) {
        AnimTypeClass* const anim = anims[random(0, anims.Count() - 1)];
        if (anim != nullptr) {
            new AnimClass(anim, raised, 0, 1, 0x600, 0);
        }
    }
}

bool Over_Water_Deck(const TechnoClass& techno)
{
    const CellClass* const cell = techno.Get_Cell_Ptr();
    return techno.OnBridge && cell != nullptr && cell->LandType == LAND_WATER &&
           techno.Get_Height() < DECK_OVER_WATER;
}

// Everything a death does after the voices: contacts, target, fire
// system, debris, passengers and the death weapon, the bomb.
void Die(TechnoClass& techno, const TechnoTypeClass& type, TechnoClass* source)
{
    if (techno.Owner != nullptr && techno.Owner->Is_Player_Control()) {
        Sound(Pick(type.VoiceDie, NonSync_Random), techno.Center_Coord());
    }
    Sound(Pick(type.DieSound, NonSync_Random), techno.Coord);
    techno.Transmit_To_All(MESSAGE_GOODBYE);
    techno.Assign_Target(nullptr);
    if (techno.EffectPointers[0] != nullptr && TechnoDamageRows.Remove_Fire_System != nullptr) {
        TechnoDamageRows.Remove_Fire_System(techno);
    }
    techno.EffectPointers[0] = nullptr;

    if (!Over_Water_Deck(techno)) {
        Throw_Debris(techno, type);
    }

    const WeaponStruct* const weapon = techno.Get_Weapon_Slot();
    const bool suicide = weapon != nullptr && weapon->Weapon != nullptr && weapon->Weapon->Suicide;
    if (type.Explodes || techno.Has_Ability(ABILITY_EXPLODES) || suicide) {
        // Passengers die here only when the carrier explodes; otherwise the cargo is left alone.
        // Record_Death comes before Un_Init because it still reads the passenger's tag, type and
        // owner. The cargo is empty by the time the death weapon fires.
        while (FootClass* const passenger = techno.Cargo.Detach_Object()) {
            if (TechnoDamageRows.Leave_Team != nullptr) {
                TechnoDamageRows.Leave_Team(*passenger);
            }
            passenger->Record_Death(source);
            passenger->Un_Init();
        }
        techno.Fire_Death_Weapon(0);
    }
    if (techno.AttachedBomb != nullptr && TechnoDamageRows.Carrier_Died != nullptr) {
        TechnoDamageRows.Carrier_Died(*techno.AttachedBomb);
    }
}

}  // namespace

std::vector<RowOwner> Techno_Damage_Missing_Rows()
{
    std::vector<RowOwner> missing;
// A row that may stay null is reported only if it has a line in this list.
#define DAMAGE_ROW(name, owner) LIST_MISSING_ROW(missing, TechnoDamageRows, name, owner)
    DAMAGE_ROW(Remove_Fire_System, PARTICLES)
    DAMAGE_ROW(Leave_Team, TEAMS)
    DAMAGE_ROW(Damage_Smoke, PARTICLES)
    DAMAGE_ROW(Refresh_Radar_Statistics, RADAR)
    DAMAGE_ROW(Parasite_Hit, PARASITES)
    DAMAGE_ROW(Parasite_Let_Go, PARASITES)
    DAMAGE_ROW(Team_Damaged, TEAMS)
#undef DAMAGE_ROW
    return missing;
}

int32_t Delay_Kill_Frames(const WarheadTypeClass& warhead, int32_t distance)
{
    const double frames = warhead.DelayKillFrames;
    // CellSpread is cut to whole cells before scaling, so 1.9 counts as one cell. The early return
    // for zero also keeps the division below from dividing by zero.
    const double spread = double(Truncate_Saturated(warhead.CellSpread)) * 256.0;
    if (spread <= 0.0) {
        return warhead.DelayKillFrames;
    }
    // A straight line from centre to edge: DelayKillFrames 10, DelayKillAtMax 3 and CellSpread 2
    // make spread 512, so distance 256 gives 10 + (30 - 10) / 512 * 256 = 20.
    return Truncate_Saturated(frames + (frames * warhead.DelayKillAtMax - frames) / spread * distance);
}

int32_t Kill_Value(const TechnoClass& victim, const TechnoClass& killer)
{
    const TechnoTypeClass* const type = victim.Techno_Type_Class();
    // A killer without an owner cannot be an ally, so it still gets the value.
    if (type == nullptr || (killer.Owner != nullptr && killer.Owner->Is_Ally(&victim))) {
        return 0;
    }
    const int32_t cost = type->Cost_Of(victim.Owner);
    if (victim.Veterancy.Is_Veteran()) {
        // Formed in 64 bits and then clamped, so a very large cost cannot wrap to a negative
        // value. A cost of 1000 gives 2000 here and 3000 for an elite.
        return Saturate_32(int64_t(cost) * 2);
    }
    if (victim.Veterancy.Is_Elite()) {
        return Saturate_32(int64_t(cost) * 3);
    }
    return cost;
}

// The caller's damage is rewritten on the way: armour lowers it, and the refusals other than type
// immunity set it to 0. A forced hit skips armour, type immunity and the iron curtain, but not the
// erasing, radiation and psionic tests. Negative damage is healing and skips that same first
// block.
DamageResultType TechnoClass::Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead,
                                          TechnoClass* source, bool forced, bool flag)
{
    TechnoTypeClass* const type = Techno_Type_Class();
    if (!forced && damage >= 0) {
        if (damage > 0) {
            // The factor divides, so multipliers above 1 protect. Damage 100 with a house factor
            // of 1.25 gives 80, and a VeteranArmor of 1.5 then leaves 53. The floor of 1 keeps
            // armour from cancelling a hit altogether.
            const double factor = double(Owner != nullptr ? Owner->Armor_Multiplier(type) : 1.0f) * ArmorMultiplier;
            int32_t reduced = Truncate_Saturated(double(damage) / factor);
            if (Has_Ability(ABILITY_STRONGER)) {
                reduced = Truncate_Saturated(double(reduced) / Rules->VeteranArmor);
            }
            damage = std::max(reduced, 1);
        }
        if (source != nullptr && type != nullptr && type->TypeImmune && source->Get_Type() == Get_Type() &&
            source->Owner == Owner) {
            return RESULT_NONE;
        }
        if (Is_Iron_Curtained()) {
            Protection_Flash(Coord);
            damage = 0;
            return RESULT_NONE;
        }
    }
    if (TechnoDamageRows.Is_Erased != nullptr && TechnoDamageRows.Is_Erased(*this)) {
        damage = 0;
        return RESULT_NONE;
    }
    // Readiness: a share of the full strength costs that share of the
    // rounds. A type without strength has no share to take.
    if (type != nullptr && type->DamageReducesReadiness && type->Strength > 0) {
        const double lost = double(damage) / type->Strength * type->ReadinessReductionMultiplier * type->Ammo;
        // With Strength 200, 10 rounds and a multiplier of 1, a hit of 50 loses 2.5, so Ammo 10
        // becomes 7. The floor stops a heavy hit from making Ammo negative.
        Ammo = std::max(Truncate_Saturated(double(Ammo) - lost), 0);
        if (TechnoDamageRows.Reset_Reload != nullptr) {
            TechnoDamageRows.Reset_Reload(*this);
        }
    }
    if (warhead != nullptr && type != nullptr &&
        ((warhead->Radiation && type->ImmuneToRadiation) || (warhead->PsychicDamage && type->ImmuneToPsionics))) {
        damage = 0;
        return RESULT_NONE;
    }

    DamageResultType result = ObjectClass::Take_Damage(damage, distance, warhead, source, forced, flag);

    if (source != nullptr && type != nullptr && type->Strength > 0) {
        // The share of strength taken, priced at the cost for the source's owner: 50 of 200 on a
        // type costing 800 reports 200.
        Damage_Worth_Notice(source, Truncate_Saturated(double(damage) / type->Strength * type->Cost_Of(source->Owner)));
    }

    // A delayed death takes the kill back: the building stays active with one point of strength,
    // and RESULT_REMOVED is returned so that Die does not run now.
    if (result == RESULT_DESTROYED && warhead != nullptr && warhead->CausesDelayKill && Is_Building(*this) &&
        type != nullptr && type->Get_RTTI() == RTTI_BUILDINGTYPE && TechnoDamageRows.Delay_Kill != nullptr) {
        if (static_cast<const BuildingTypeClass*>(type)->EligibleForDelayKill) {
            TechnoDamageRows.Delay_Kill(*this, Delay_Kill_Frames(*warhead, distance));
            IsActive = true;
            Strength = 1;
            return RESULT_REMOVED;
        }
    }
    if (result == RESULT_REMOVED) {
        return result;
    }
    if (result != RESULT_NONE) {
        RadarFlashTimer.Start(Rules->RadarCombatFlashTime);
        // A survivable hit drops the disguise and starts the block timer at twice the damage, 80
        // for a hit of 40. The product is clamped instead of overflowing.
        if (result != RESULT_DESTROYED && type != nullptr && type->CanDisguise && !type->PermaDisguise) {
            if (IsDisguised) {
                Clear_Disguised_Flag();
            }
            DisguiseBlockTimer.Start(Saturate_32(int64_t(damage) * 2));
        }
    }

    // Zero strength counts as a death whatever the base class reported, so the switch cannot treat
    // such a techno as a survivor.
    if (Strength == 0) {
        result = RESULT_DESTROYED;
    }
    switch (result) {
    case RESULT_NONE:
    case RESULT_MAJOR:
        break;
    case RESULT_HALF:
        // Draws 0 to 29 out of 0 to 99 speak, a chance of three in ten.
        if (type != nullptr && type->VoiceFeedback.Count() > 0 && NonSync_Random(0, 99) < 30 &&
            Owner != nullptr && Owner->Is_Player_Control()) {
            Sound(Pick(type->VoiceFeedback, NonSync_Random), Center_Coord());
        }
        break;
    case RESULT_DESTROYED:
        if (type != nullptr) {
            Die(*this, *type, source);
        }
        return RESULT_DESTROYED;
    default:
        // One start of the damage sound is enough: a second at the same
        // place only doubles it.
        if (type != nullptr) {
            Sound(type->DamageSound, Coord);
        }
        if (((type != nullptr && type->ToProtect) || IsToProtect) && Owner != nullptr && !Owner->Is_Human_Control() &&
            TechnoDamageRows.Call_For_Help != nullptr) {
            TechnoDamageRows.Call_For_Help(*this, source);
        }
        break;
    }

    if (source != nullptr && Owner != nullptr && !Owner->Is_Ally(source)) {
        WasAttackedByEnemy = true;
    }
    if (TechnoDamageRows.Uncloak != nullptr) {
        TechnoDamageRows.Uncloak(*this);
    }
    if (TechnoDamageRows.Damage_Smoke != nullptr) {
        TechnoDamageRows.Damage_Smoke(*this, result);
    }
    // Healing ends here, while a hit reduced to zero damage still goes on to the reaction.
    if (damage < 0) {
        return result;
    }
    if (TechnoDamageRows.React_To_Hit != nullptr) {
        TechnoDamageRows.React_To_Hit(*this, source, warhead);
    }
    return result;
}

// Events come first, then experience, then the houses' books, and the radar last so that it is
// refreshed after the kill is booked. Without a killer nobody gains experience and the value
// booked is 0.
void TechnoClass::Record_Death(TechnoClass* killer)
{
    if (IsActive && AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        // Each event may end the techno's life: nothing more after that.
        const auto spring = [this](int32_t event, TechnoClass* by) {
            if (IsActive && AttachedTag != nullptr) {
                ObjectRows.Spring_Event(*AttachedTag, event, *this, by);
            }
        };
        if (killer != nullptr) {
            spring(EVENT_ATTACKED, killer);
            spring(EVENT_DISCOVERED, killer);
        }
        // A vehicle reports its own destruction events (or leaves them to
        // the survivor that takes its tag).
        if (Get_RTTI() != RTTI_UNIT) {
            if (killer != nullptr) {
                spring(EVENT_DESTROYED_BY_ATTACK, killer);
            }
            spring(EVENT_DESTROYED_ALT, killer);
            spring(EVENT_DESTROYED, killer);
        }
    }
    if (killer == nullptr) {
        if (TechnoDamageRows.Book_Kill != nullptr) {
            TechnoDamageRows.Book_Kill(*this, nullptr, 0);
        }
        if (TechnoDamageRows.Refresh_Radar_Statistics != nullptr) {
            TechnoDamageRows.Refresh_Radar_Statistics();
        }
        return;
    }
    // Worked out once from the victim's rank and cost, so the killer, its spawner and the houses
    // all use the same figure.
    const int32_t value = Kill_Value(*this, *killer);
    const TechnoTypeClass* const killer_type = killer->Techno_Type_Class();
    if (killer_type != nullptr && killer_type->Trainable) {
        killer->Veterancy.Gain_Experience(killer_type->Cost_Of(killer->Owner), value);
    }
    // The owner of a spawned missile also learns from the kill, with the full value set against
    // its own cost, besides whatever the missile gains.
    if (killer_type != nullptr && killer_type->MissileSpawn && killer->SpawnOwner != nullptr) {
        TechnoClass* const spawner = killer->SpawnOwner;
        const TechnoTypeClass* const spawner_type = spawner->Techno_Type_Class();
        if (spawner_type != nullptr && spawner_type->Trainable) {
            spawner->Veterancy.Gain_Experience(spawner_type->Cost_Of(spawner->Owner), value);
        }
    }
    if (TechnoDamageRows.Book_Kill != nullptr) {
        TechnoDamageRows.Book_Kill(*this, killer, value);
    }
    if (TechnoDamageRows.Refresh_Radar_Statistics != nullptr) {
        TechnoDamageRows.Refresh_Radar_Statistics();
    }
}

void TechnoClass::Restore_Full_Strength()
{
    Mark(MARK_CHANGE);
    const TechnoTypeClass* const type = Techno_Type_Class();
    // A techno without a type keeps the strength it has. EstimatedStrength is set with it so that
    // the two agree after the repair.
    Strength = type != nullptr ? type->Strength : Strength;
    EstimatedStrength = Strength;
    if (Is_Building(*this) && TechnoDamageRows.Building_Repaired != nullptr) {
        TechnoDamageRows.Building_Repaired(*this);
    }
}
