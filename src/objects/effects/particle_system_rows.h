#pragma once
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/row_owner.h"

class ParticleSystemClass;

// Steps of the particle systems that other parts of the game carry out;
// while an entry is null its step is skipped.
struct ParticleSystemStepRows {
    // A "Laser" railgun system's line from its place to its target, drawn
    // along the helix's axis.
    void (*Rail_Laser)(ParticleSystemClass& system, const Coordinate& from, const Coordinate& to) = nullptr;
};
extern ParticleSystemStepRows ParticleSystemRows;

std::vector<RowOwner> Particle_System_Missing_Rows();
