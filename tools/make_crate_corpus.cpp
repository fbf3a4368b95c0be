// Writes seed inputs for the crate pick-up target:
//   make_crate_corpus <corpus folder>
// fills <corpus folder>/crate_pickup_fuzz/ with: the standard table and a
// row of random crates in a multiplayer game; every share 0 with fixed
// kinds in single player; one kind at a huge share with NaN, infinite and
// huge numbers and animation indexes past the registry; a vehicle crate
// with bases on.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "corpus_writer.h"
#include "rules/powerup_type.h"

namespace {

using CorpusWriter::Bytes;

template <class T>
void Put(Bytes& b, T value)
{
    uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}

struct Kind {
    int32_t Weight;
    int16_t Anim;
    uint8_t Water;
    double Data;
};

// The target's reading order: seed, flags, radius, the 19 kinds, then
// (picture, content, cell) per pick-up.
Bytes Seed(uint32_t seed, uint8_t flags, int16_t radius, const std::vector<Kind>& kinds,
           const std::vector<uint8_t>& pickups)
{
    Bytes b;
    Put(b, seed);
    Put(b, flags);
    Put(b, radius);
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        const Kind kind = kinds[size_t(i) % kinds.size()];
        Put(b, kind.Weight);
        Put(b, kind.Anim);
        Put(b, kind.Water);
        Put(b, kind.Data);
    }
    b.insert(b.end(), pickups.begin(), pickups.end());
    return b;
}

std::vector<Bytes> Seeds()
{
    const PowerupTableRecord standard = Standard_Powerups();
    std::vector<Kind> table;
    for (int32_t i = 0; i < POWERUP_COUNT; ++i) {
        table.push_back({standard.Weight[i], int16_t(i % 4), uint8_t(i % 2), i == POWERUP_MONEY ? 500.0 : 1.5});
    }
    std::vector<uint8_t> random_row;
    for (uint8_t i = 0; i < 12; ++i) {
        random_row.insert(random_row.end(), {uint8_t(i % 3), 0xFF, uint8_t(i | (i % 3) << 4)});
    }
    std::vector<uint8_t> every_kind;
    for (uint8_t i = 0; i < 12; ++i) {
        every_kind.insert(every_kind.end(), {1, uint8_t(i + 7), uint8_t(i % 8 | (i / 8) << 4)});
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    return {
        Seed(1, 5, 640, table, random_row),
        Seed(2, 0, 640, {{0, -1, 0, 0.0}}, every_kind),
        Seed(3, 1, 32767, {{1000000, 32767, 1, nan}, {0, -5, 0, inf}, {7, 200, 1, 1e300}, {1, 0, 0, -1e300}},
             random_row),
        Seed(4, 3, 640, {{0, 0, 1, 0.0}, {1000, 1, 1, 1.0}}, {0, 0xFF, 0x11, 2, 1, 0x22, 1, 1, 0x33}),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_crate_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_crate_corpus");
    maker.Save_Seeds(argv[1], "crate_pickup_fuzz", Seeds());
    return maker.Status();
}
