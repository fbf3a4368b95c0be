// Writes seed inputs for the pip target:
//   make_pips_corpus <corpus folder>
// fills <corpus folder>/techno_pips_fuzz/ with a loaded transport, wrapped
// ammunition, a type that holds no rounds, a harvester without storage and
// a building with occupant slots.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

struct Seed {
    uint8_t Kind = 0;  // 0 vehicle, 1 soldier, 2 building
    int8_t Scale = 0;
    int32_t Wrap = 0;
    int32_t TypeAmmo = 0;
    int32_t Passengers = 0;
    int32_t Storage = 0;
    bool Gunner = false;
    int32_t Occupants = 0;  // buildings only, with the slots shown
    int32_t Ammo = 0;
    int32_t Cargo = 0;
    int8_t Group = -1;
    float Load[4] = {};
    int16_t X = 60;
    int16_t Y = 60;
};

// The fields in the order the target reads them, native byte order.
Bytes Encode(const Seed& s)
{
    Bytes b;
    const auto put = [&b](const auto& value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        b.insert(b.end(), bytes, bytes + sizeof(value));
    };
    put(s.Kind);
    put(s.Scale);
    put(s.Wrap);
    put(s.TypeAmmo);
    put(s.Passengers);
    put(s.Storage);
    put(uint8_t(s.Gunner));
    if (s.Kind == 2) {
        put(s.Occupants);
        put(uint8_t(1));
        put(int8_t(2));  // two inside
    }
    put(s.Ammo);
    put(s.Cargo);
    put(s.Group);
    for (const float amount : s.Load) {
        put(amount);
    }
    put(s.X);
    put(s.Y);
    return b;
}

std::vector<Bytes> Seeds()
{
    Seed transport{.Scale = 3, .Passengers = 5, .Gunner = true, .Cargo = 3, .Group = 4};
    Seed wrapped{.Scale = 1, .Wrap = 2, .TypeAmmo = 6, .Ammo = 5};
    Seed empty_type{.Scale = 1, .TypeAmmo = 0, .Ammo = 3};
    Seed harvester{.Scale = 2, .Storage = 0, .Load = {10.0f, 5.0f, 0.0f, 0.0f}};
    Seed building{.Kind = 2, .Scale = 1, .TypeAmmo = 4, .Occupants = 5, .Ammo = 2};
    return {Encode(transport), Encode(wrapped), Encode(empty_type), Encode(harvester), Encode(building)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pips_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_pips_corpus");
    maker.Save_Seeds(argv[1], "techno_pips_fuzz", Seeds());
    return maker.Status();
}
