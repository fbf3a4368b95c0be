#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

// Random generators.  Which one a caller draws from matters: every player of a
// game runs the same simulation, so game logic draws only from the scenario's
// synchronised R250RandomClass (owned by the scenario), in the same order on
// every machine.  A draw from the wrong generator makes players fall out of
// step.
//
//   the scenario's R250RandomClass  game state: every random choice of play.
//   GlobalRandom      an R250RandomClass reseeded with the game seed at game
//                     start; effects that only look (electric bolts, radiation
//                     beams, laser lines, report sounds).
//   NonSync_Random    an R250RandomClass seeded 0 and never synchronised:
//                     audio, voices, interface and dialog picks, the map
//                     generator's local settings.
//   PlainRandom       the linear congruential generator below, for values no
//                     two players need to agree on (the view shake).
//   RuntimeRandom     the runtime's shared generator: glints and spotlights,
//                     which stay out of every checksum and save.
//   HashRandomClass   counter-based: a draw depends only on (seed, index).

// Pseudo-DES hash: four rounds mixing the pair with fixed constants.  Returns
// the hashed right word.  Shared by the seeding of R250RandomClass and by
// HashRandomClass.
uint32_t Pseudo_DES_Hash(uint32_t left, uint32_t right);

// 250-entry shift-register generator: x[n] = x[n-103] XOR x[n-250].  The
// state is 253 32-bit words with no pointers: copying the object copies the
// whole generator, which is how one seeded instance is cloned into another.
class R250RandomClass {
public:
    explicit R250RandomClass(uint32_t seed = 0);

    // Next raw value; 0 without moving the state while Disabled.
    uint32_t operator()();

    // A value from min to max, both included; the bounds are exchanged when
    // min > max, and min is returned without drawing when they are equal.
    // Raw draws are masked to the next power of two above the range and
    // repeated until inside it.  While Disabled the raw draws are 0, so this
    // returns the lower bound.
    int32_t operator()(int32_t min, int32_t max);

    // First byte of the state: while set, draws return 0 and leave the state
    // as it is.
    bool Disabled = false;
    uint32_t Buffer[250];
    int32_t Index;    // slot of x[n-250], overwritten by x[n]
    int32_t Partner;  // slot of x[n-103]
};

static_assert(sizeof(R250RandomClass) == 253 * 4);
static_assert(offsetof(R250RandomClass, Disabled) == 0);
static_assert(std::is_trivially_copyable_v<R250RandomClass>);

// Counter-based generator: draw = Pseudo_DES_Hash(Seed, Index), then Index is
// raised.  Exactly two words and no virtual table: arrays of them are laid
// out back to back.
class HashRandomClass {
public:
    HashRandomClass(uint32_t seed = 0, int32_t index = 0) : Seed(seed), Index(index) {}

    uint32_t operator()()
    {
        uint32_t value = Pseudo_DES_Hash(Seed, uint32_t(Index));
        Index = int32_t(uint32_t(Index) + 1);
        return value;
    }

    uint32_t Seed;
    int32_t Index;
};

static_assert(sizeof(HashRandomClass) == 8);
static_assert(sizeof(HashRandomClass[32]) == 256);

// Linear congruential generator: Seed = Seed × 1103515245 + 12345 (mod 2^32);
// a draw is bits 10 to 24 of the new seed, 0..32767.
class PlainRandomClass {
public:
    explicit PlainRandomClass(uint32_t seed = 0) : Seed(seed) {}

    int32_t operator()()
    {
        Seed = Seed * 1103515245u + 12345u;
        return int32_t((Seed >> 10) & 0x7FFF);
    }

    uint32_t Seed;
};

// The runtime's shared generator: Seed = Seed × 214013 + 2531011 (mod 2^32);
// a draw is bits 16 to 30 of the new seed, 0..32767.
class RuntimeRandomClass {
public:
    explicit RuntimeRandomClass(uint32_t seed = 1) : Seed(seed) {}

    int32_t operator()()
    {
        Seed = Seed * 214013u + 2531011u;
        return int32_t((Seed >> 16) & 0x7FFF);
    }

    uint32_t Seed;
};

extern R250RandomClass GlobalRandom;
extern R250RandomClass NonSync_Random;
extern PlainRandomClass PlainRandom;
extern RuntimeRandomClass RuntimeRandom;

// The absolute value of one raw draw, taken in 64 bits so that 0x80000000
// gives 2,147,483,648 rather than overflowing, reduced modulo `bound`.
// A bound of 0 or less gives 0 after the draw.
inline int32_t Random_Abs(R250RandomClass& random, int32_t bound)
{
    int64_t value = int32_t(random());
    if (value < 0) value = -value;
    if (bound <= 0) return 0;
    return int32_t(value % bound);
}
