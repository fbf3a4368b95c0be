#pragma once
#include <string>
#include <vector>

class ParticleTypeClass;
class ParticleSystemTypeClass;

// The values of a particle or particle system type that the particles take
// a modulus or a divisor of, when they are below what the particles need:
// one line each ("MaxEC 0: taken as 1"). The game runs with them (a modulus
// below 1 counts as 1); the rules load reports them on the debug channel.
std::vector<std::string> Particle_Type_Problems(const ParticleTypeClass& type);
std::vector<std::string> Particle_System_Type_Problems(const ParticleSystemTypeClass& type);

// What the rules load mends in place: a life ("MaxEC") of at least 1 for
// every behaviour but the railgun's and at most 32767 for all, so that a
// life and its random part fit 16 bits; a "FinalDamageState" of 0 or more
// for "Normalized" types.
void Particle_Type_Mend(ParticleTypeClass& type);
