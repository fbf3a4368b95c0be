// The particle systems that firing, damage and death make for technos.
#include <vector>

#include "map/cell.h"
#include "map/map.h"
#include "objects/core/techno.h"
#include "objects/core/techno_ai_rows.h"
#include "objects/core/techno_damage.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_type.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/particle_random.h"
#include "objects/effects/particle_system.h"
#include "objects/effects/voxel_anim.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_harvest_rows.h"
#include "objects/units/unit_reaction_rows.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"

namespace {

// Damage smoke and sparks stand this far at most below the ground.
constexpr int32_t LOWEST_SMOKE_HEIGHT = -10;

// Keeps the order of the type's list and any duplicates, so a system listed twice gets twice the
// weight in the callers' even draw. Null entries are skipped. The result may be empty, and callers
// must test for that before drawing an index.
std::vector<ParticleSystemTypeClass*> Systems_That(const TechnoTypeClass& type, int32_t behaviour)
{
    std::vector<ParticleSystemTypeClass*> found;
    for (int32_t i = 0; i < type.DamageParticleSystems.Count(); ++i) {
        ParticleSystemTypeClass* const system = type.DamageParticleSystems[i];
        if (system != nullptr && system->BehavesLike == behaviour) {
            found.push_back(system);
        }
    }
    return found;
}

// The offset is added along the map axes as it stands; the techno's facing does not turn it.
Coordinate Smoke_Point(const TechnoClass& techno, const TechnoTypeClass& type)
{
    Coordinate offset;
    type.Damage_Smoke_Offset(offset);
    return Coordinate(techno.Coord.X + offset.X, techno.Coord.Y + offset.Y, techno.Coord.Z + offset.Z);
}

}  // namespace

// The firer becomes the owner, so the system takes its Target from the firer's current one.
// `target` only fixes the aim point, and `end` counts only when `target` is null. Without a type
// the result is null.
ObjectClass* Techno_Make_Particle_System(TechnoClass& firer, ParticleSystemTypeClass* type, const Coordinate& at,
                                AbstractClass* target, const Coordinate& end)
{
    return type != nullptr ? new ParticleSystemClass(type, at, target, &firer, end) : nullptr;
}

void Particle_System_Leave(ObjectClass& system)
{
    // This only marks the system as done. It stays on the map until its last particle has ended
    // and its own AI retires it.
    system.Un_Init();
}

void Techno_Remove_Fire_System(TechnoClass& techno)
{
    if (techno.EffectPointers[0] != nullptr) {
        techno.EffectPointers[0]->Un_Init();
    }
}

// Slot 3 holds at most one smoke system. Health above yellow ends it whatever the result was; at
// or below yellow, only a half or major result can start one.
void Techno_Damage_Smoke(TechnoClass& techno, DamageResultType result)
{
    const TechnoTypeClass* const type = techno.Techno_Type_Class();
    if (type == nullptr || Rules == nullptr) {
        return;
    }
    // A reference to the slot itself, so the assignments below change the techno and not a local
    // copy.
    ObjectClass*& smoke = techno.EffectPointers[3];
    if (techno.Health_Ratio() > Rules->ConditionYellow) {
        if (smoke != nullptr) {
            smoke->Un_Init();
            smoke = nullptr;
        }
        return;
    }
    if (result != RESULT_HALF && result != RESULT_MAJOR) {
        return;
    }
    const std::vector<ParticleSystemTypeClass*> candidates = Systems_That(*type, PARTICLE_SYSTEM_BEHAVIOUR_SMOKE);
    // The empty test must come before the draw, whose upper bound would otherwise be -1.
    if (smoke != nullptr || candidates.empty() || techno.Get_Height() <= LOWEST_SMOKE_HEIGHT) {
        return;
    }
    // Both ends of the range count: three candidates draw 0, 1 or 2.
    ParticleSystemTypeClass* const chosen =
        candidates[size_t(Particle_Random()(0, int32_t(candidates.size()) - 1))];
    // With the techno as owner, the smoke keeps its offset from the techno's centre as it moves.
    smoke = new ParticleSystemClass(chosen, Smoke_Point(techno, *type), nullptr, &techno, Coordinate());
}

// A type listing damage particle systems sparks while hurt.
void Techno_Damage_Sparks(TechnoClass& techno)
{
    const TechnoTypeClass* const type = techno.Techno_Type_Class();
    if (type == nullptr || Rules == nullptr || type->DamageParticleSystems.Count() == 0) {
        return;
    }
    const double ratio = techno.Health_Ratio();
    // Unlike smoke, sparks need health strictly below yellow: at exactly yellow smoke may start
    // but sparks do not.
    if (ratio >= Rules->ConditionYellow || techno.Get_Height() <= LOWEST_SMOKE_HEIGHT) {
        return;
    }
    const std::vector<ParticleSystemTypeClass*> sparks = Systems_That(*type, PARTICLE_SYSTEM_BEHAVIOUR_SPARK);
    if (techno.EffectPointers[1] != nullptr || sparks.empty()) {
        return;
    }
    R250RandomClass& random = Particle_Random();
    // Below red the red chance replaces the yellow one; the two are not added.
    const double chance = ratio < Rules->ConditionRed ? Rules->ConditionRedSparkingProbability
                                                      : Rules->ConditionYellowSparkingProbability;
    // The draw lies in [0, 1), so a chance of 0 lets nothing through and a chance of 1 lets
    // everything through.
    if (Particle_Unit(random) >= chance) {
        return;
    }
    ParticleSystemTypeClass* const chosen = sparks[size_t(random(0, int32_t(sparks.size()) - 1))];
    techno.EffectPointers[1] = new ParticleSystemClass(chosen, Smoke_Point(techno, *type), nullptr, &techno,
                                                       Coordinate());
}

void Unit_Firestorm_Death(UnitClass& unit)
{
    if (Rules == nullptr || Rules->DefaultFirestormExplosionSystem == nullptr) {
        return;
    }
    // The draw adds 0, 1 or 2, which gives 7 to 9 systems, all starting at the unit's centre.
    const int32_t count = 7 + Random_Abs(Particle_Random(), 3);
    for (int32_t i = 0; i < count; ++i) {
        auto* const system = new ParticleSystemClass(Rules->DefaultFirestormExplosionSystem, unit.Center_Coord(),
                                                     nullptr, &unit, Coordinate());
        system->IsRandomDirection = true;
    }
}

ParticleSystemClass* Voxel_Anim_Attach_System(ParticleSystemTypeClass& type, const Coordinate& coord,
                                              VoxelAnimClass& owner)
{
    // The cell under the coordinate goes in as the target, so the aim point is that cell's centre,
    // raised when the cell carries a bridge deck.
    return new ParticleSystemClass(&type, coord, TheMap.Cell_At_Coord(coord), &owner, Coordinate());
}

void Refinery_Pour_Smoke(BuildingClass& refinery, bool start)
{
    const TechnoTypeClass* const type = refinery.Techno_Type_Class();
    // A missing type takes the stopping path too, so smoke already running is still ended.
    if (!start || type == nullptr) {
        for (const int32_t slot : BuildingClass::DOCK_EFFECTS) {
            if (ObjectClass* const smoke = refinery.EffectPointers[slot]; smoke != nullptr) {
                // The slot is emptied first, so it no longer shows the system while that is being
                // ended.
                refinery.EffectPointers[slot] = nullptr;
                smoke->Un_Init();
            }
        }
        return;
    }
    const std::vector<ParticleSystemTypeClass*> candidates = Systems_That(*type, PARTICLE_SYSTEM_BEHAVIOUR_SMOKE);
    if (candidates.empty()) {
        return;
    }
    const Coordinate* const offsets[2] = {&type->RefnSmokeOffsetOne, &type->RefnSmokeOffsetTwo};
    for (size_t i = 0; i < 2; ++i) {
        ObjectClass*& smoke = refinery.EffectPointers[BuildingClass::DOCK_EFFECTS[i]];
        // A slot in use keeps its system, so a repeated start adds no second one and uses up no
        // draw for it.
        if (smoke != nullptr) {
            continue;
        }
        // Each slot draws for itself, so the two offsets may get different smoke.
        ParticleSystemTypeClass* const chosen =
            candidates[size_t(Particle_Random()(0, int32_t(candidates.size()) - 1))];
        const Coordinate at(refinery.Coord.X + offsets[i]->X, refinery.Coord.Y + offsets[i]->Y,
                            refinery.Coord.Z + offsets[i]->Z);
        smoke = new ParticleSystemClass(chosen, at, nullptr, &refinery, Coordinate());
    }
}
