// Writes seed inputs for the firing target:
//   make_fire_corpus <corpus folder>
// fills <corpus folder>/techno_fire_fuzz/ with a plain straight shot, a
// burst of three, an inaccurate flak shell, a lobbed shell at a raised
// target and a homing fan of four.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

struct Shot {
    int8_t Burst = 1;
    int8_t Rof = 50;
    int16_t Range = 1472;
    int8_t Speed = 40;
    int8_t Damage = 60;
    bool Lobber = false;
    int8_t Rot = 0;
    // Arcing, Floater, Inaccurate, FlakScatter, Inviso, Vertical, Dropping,
    // Voxel.
    std::array<uint8_t, 8> Flags{};
    int8_t Segments = 0;
    int8_t FireAngle = 0;
    int8_t Spread = 2;  // quarter cells
    int16_t Scatter = 256;
    int8_t Gravity = 6;
    int16_t Height = 0;
    uint16_t Facing = 0x4000;
    uint32_t Seed = 51;
    uint8_t Shots = 1;
};

// The fields in the order the target reads them, little-endian.
Bytes Encode(const Shot& s)
{
    Bytes b;
    const auto put = [&b](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(uint8_t(s.Burst), 1);
    put(uint8_t(s.Rof), 1);
    put(uint16_t(s.Range), 2);
    put(uint8_t(s.Speed), 1);
    put(uint8_t(s.Damage), 1);
    put(s.Lobber, 1);
    put(uint8_t(s.Rot), 1);
    for (const uint8_t flag : s.Flags) {
        put(flag, 1);
    }
    put(uint8_t(s.Segments), 1);
    put(uint8_t(s.FireAngle), 1);
    put(uint8_t(s.Spread), 1);
    put(uint16_t(s.Scatter), 2);
    put(uint8_t(s.Gravity), 1);
    put(uint16_t(s.Height), 2);
    put(s.Facing, 2);
    put(1, 1);  // the victim is the target
    put(s.Seed, 4);
    put(s.Shots, 1);
    return b;
}

std::vector<Bytes> Shots()
{
    Shot plain;
    Shot burst;
    burst.Burst = 3;
    burst.Shots = 3;
    Shot flak;
    flak.Flags = {1, 0, 1, 1, 0, 0, 0, 0};
    flak.Range = 0;
    Shot lobbed;
    lobbed.Lobber = true;
    lobbed.Flags = {1, 1, 0, 0, 0, 0, 0, 0};
    lobbed.Height = 600;
    Shot fan;
    fan.Rot = 10;
    fan.Segments = 4;
    fan.Shots = 4;
    return {Encode(plain), Encode(burst), Encode(flak), Encode(lobbed), Encode(fan)};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fire_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_fire_corpus");
    maker.Save_Seeds(argv[1], "techno_fire_fuzz", Shots());
    return maker.Status();
}
