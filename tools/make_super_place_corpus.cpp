// Writes seed inputs for the SPECIAL_PLACE target:
//   make_super_place_corpus <corpus folder>
// fills <corpus folder>/super_place_fuzz/ with each kind of super charged
// and fired by its house, a one-time missile, the chrono warp's two halves,
// orders of supers not granted or still charging, of another house's index,
// and indexes, houses and cells that name nothing.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

enum : uint8_t { NONE, GRANTED, CHARGED, ONE_TIME };
// The battle rules' supers, in kind order.
enum : uint32_t { STRIKE, CURTAIN, STORM, SPHERE, WARP, PARADROP, AMERDROP };
constexpr int8_t AZURE = 0, CRIMSON = 1;

struct Order {
    int8_t House = AZURE;
    uint8_t Prepare = CHARGED;
    uint32_t Index = STRIKE;
    int16_t Col = 30;
    int16_t Row = 20;
    uint8_t Frames = 1;
};

// The fields in the order the target reads them, little-endian.
void Encode(Bytes& b, const Order& o)
{
    const auto put = [&b](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(uint8_t(o.House), 1);
    put(o.Prepare, 1);
    put(o.Index, 4);
    put(uint16_t(o.Col), 2);
    put(uint16_t(o.Row), 2);
    put(o.Frames, 1);
    put(0, 1);
}

Bytes Joined(const std::vector<Order>& orders)
{
    Bytes bytes;
    for (const Order& order : orders) {
        Encode(bytes, order);
    }
    return bytes;
}

Order Fire(int8_t house, uint8_t prepare, uint32_t index, int16_t col, int16_t row, uint8_t frames = 1)
{
    return Order{house, prepare, index, col, row, frames};
}

std::vector<Bytes> Seeds()
{
    std::vector<Bytes> seeds;
    for (const uint32_t kind : {STRIKE, CURTAIN, STORM, PARADROP, AMERDROP}) {
        seeds.push_back(Joined({Fire(AZURE, CHARGED, kind, 19, 12, 20)}));
    }
    seeds.push_back(Joined({Fire(CRIMSON, ONE_TIME, STRIKE, 19, 12, 40)}));
    seeds.push_back(Joined({Fire(AZURE, CHARGED, SPHERE, 19, 12), Fire(AZURE, GRANTED, WARP, 30, 30, 10)}));
    seeds.push_back(Joined({Fire(AZURE, NONE, CURTAIN, 19, 12), Fire(AZURE, GRANTED, CURTAIN, 19, 12),
                            Fire(CRIMSON, CHARGED, CURTAIN, 19, 12), Fire(AZURE, NONE, CURTAIN, 19, 12)}));
    seeds.push_back(Joined({Fire(AZURE, CHARGED, 7, 19, 12), Fire(AZURE, CHARGED, 0xFFFFFFFFu, 19, 12),
                            Fire(AZURE, CHARGED, 0x80000000u, 19, 12), Fire(100, CHARGED, STRIKE, 19, 12),
                            Fire(-1, CHARGED, STRIKE, 19, 12), Fire(AZURE, CHARGED, CURTAIN, -300, 20000),
                            Fire(AZURE, CHARGED, SPHERE, 32000, -32000), Fire(AZURE, GRANTED, WARP, 0, 0)}));
    return seeds;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_super_place_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_super_place_corpus");
    maker.Save_Seeds(argv[1], "super_place_fuzz", Seeds());
    return maker.Status();
}
