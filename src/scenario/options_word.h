#pragma once
#include <cstdint>

#include "objects/core/forward.h"

// The game options word of a scenario: one 32-bit word of option bits, bit 0
// lowest, copied whole into saves and recordings. Bits 0, 1, 13 and 19 to 31
// carry no option; bit 4 (capture the flag) has no key of its own.
class SpecialClass {
public:
    SpecialClass() = default;

    // The defaults: bits 0 to 2 and 4 to 18 cleared, IsEscapeMovies from
    // the registry value "EscapeMovies" of the product's machine key (bit 0
    // of a 32-bit number; 0 when the key or the value is missing or of
    // another type), then IsXSpread and IsDestroyableBridges set. Bits 19 to
    // 31 are left as they are.
    void Init();
    // Bits 0 to 18 agree.
    bool operator==(const SpecialClass& other) const;
    // Called after the options changed; nothing follows from it.
    void Apply() {}
    // [SpecialFlags]: each key defaults to its bit's current value. The keys
    // that shape the map itself are read only in single-player games or
    // while the map generator runs; a network game keeps its own.
    void Read_INI(GameINIClass& ini);
    // All thirteen keyed bits to [SpecialFlags].
    void Write_INI(GameINIClass& ini) const;

    // The word as stored.
    uint32_t Word() const;
    void Set_Word(uint32_t word);

    uint32_t Spare0 : 2 = 0;
    uint32_t IsIntro : 1 = 0;
    uint32_t IsEscapeMovies : 1 = 0;
    uint32_t IsCaptureTheFlag : 1 = 0;
    uint32_t IsInert : 1 = 0;
    uint32_t IsXGrowth : 1 = 0;
    uint32_t IsXSpread : 1 = 0;
    uint32_t IsMCVDeploy : 1 = 0;
    uint32_t IsInitialVeteran : 1 = 0;
    uint32_t IsFixedAlliance : 1 = 0;
    uint32_t IsHarvesterImmune : 1 = 0;
    uint32_t IsFogOfWar : 1 = 0;
    uint32_t Spare13 : 1 = 0;
    uint32_t IsXExplosive : 1 = 0;
    uint32_t IsDestroyableBridges : 1 = 0;
    uint32_t IsMeteorites : 1 = 0;
    uint32_t IsIonStorms : 1 = 0;
    uint32_t IsVisceroids : 1 = 0;
    uint32_t Spare19 : 13 = 0;
};
static_assert(sizeof(SpecialClass) == 4);

// The options chosen for the next game: start-up sets its defaults, the set-up
// screens change it, and network and skirmish games copy it into the
// scenario's word once the scenario file is read.
extern SpecialClass GlobalSpecial;
