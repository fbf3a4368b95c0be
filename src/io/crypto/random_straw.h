#pragma once
#include <cstdint>

#include "foundation/random.h"
#include "io/stream/straw.h"

// A straw that serves random bytes instead of reading a source.
//
// Seed bits are XORed into a 256-byte pool, which is also the state of 32
// counter-based generators (pool byte k is byte k mod 8 of generator k / 8:
// its Seed in bytes 0..3, its Index in bytes 4..7, least significant first).
// The 2,048th seed bit scrambles the pool with SHA-1; bytes are then served
// round-robin from the generators. An unseeded or partly seeded straw works
// and gives predictable bytes: whatever makes keys must seed it from the
// system first (Seed_From_System).
class RandomStraw : public Straw {
public:
    static constexpr int32_t POOL_BYTES = 256;
    static constexpr int32_t POOL_BITS = POOL_BYTES * 8;
    static constexpr int32_t GENERATORS = 32;

    RandomStraw();
    ~RandomStraw() override;

    // Fills the buffer and returns length; a null buffer or a length below 1
    // goes to the base straw.
    int32_t Get(void* destination, int32_t length) override;

    void Reset();
    int32_t Seed_Bits_Needed() const;
    void Seed_Bit(int32_t value);
    void Seed_Byte(uint8_t value);
    void Seed_Short(uint16_t value);
    void Seed_Long(uint32_t value);
    void Scramble_Seed();

    // Resets the straw and feeds it 2,048 bits from the system's random
    // source, which scrambles the pool. False (straw untouched) when the
    // system cannot deliver them.
    bool Seed_From_System();

    uint8_t Pool_Byte(int32_t index) const;

    int32_t SeedBits;
    int32_t Current;
    HashRandomClass Random[GENERATORS];

private:
    void Set_Pool_Byte(int32_t index, uint8_t value);
    void Save_Pool(uint8_t* pool) const;
    void Load_Pool(const uint8_t* pool);
};
