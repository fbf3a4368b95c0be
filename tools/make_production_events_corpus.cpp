// Writes seed inputs for the production-order target:
//   make_production_events_corpus <corpus folder>
// fills <corpus folder>/production_events_fuzz/ with a tank produced to the
// end, a power plant produced and placed, sales of walls of both houses and
// of bare ground, primary toggles of the factories, and orders of kinds,
// types, houses and cells that name nothing.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

enum : uint8_t { PRODUCE, PLACE, SELLCELL, PRIMARY };
// Kinds and type indexes of the battle rules.
constexpr uint8_t UNIT_TYPE = 40, BUILDING_TYPE = 7, INFANTRY_TYPE = 16, HOUSE = 13;
constexpr int16_t TANK = 0, POWER = 1, WALL = 6;
constexpr int8_t AZURE = 0, CRIMSON = 1;
// The factories among the world's buildings, in their order.
constexpr uint8_t AZURE_FACTORY = 5, CRIMSON_FACTORY = 29;

struct Order {
    uint8_t Kind = PRODUCE;
    int8_t House = AZURE;
    uint8_t Rtti = UNIT_TYPE;
    int16_t Index = TANK;
    uint8_t Flag = 0;
    int16_t Col = 0;
    int16_t Row = 0;
    uint8_t Building = 0;
    uint8_t Frames = 0;
};

// The fields in the order the target reads them, little-endian.
void Encode(Bytes& b, const Order& o)
{
    const auto put = [&b](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(o.Kind, 1);
    put(uint8_t(o.House), 1);
    put(o.Rtti, 1);
    put(uint16_t(o.Index), 2);
    put(o.Flag, 1);
    put(uint16_t(o.Col), 2);
    put(uint16_t(o.Row), 2);
    put(o.Building, 1);
    put(o.Frames, 1);
}

Bytes Joined(const std::vector<Order>& orders)
{
    Bytes bytes;
    for (const Order& order : orders) {
        Encode(bytes, order);
    }
    return bytes;
}

Order Produce(uint8_t rtti, int16_t index, uint8_t frames)
{
    Order o;
    o.Rtti = rtti;
    o.Index = index;
    o.Frames = frames;
    return o;
}

Order Place(uint8_t rtti, int16_t index, int16_t col, int16_t row)
{
    Order o = Produce(rtti, index, 1);
    o.Kind = PLACE;
    o.Col = col;
    o.Row = row;
    return o;
}

Order Sell(int8_t house, int16_t col, int16_t row)
{
    Order o;
    o.Kind = SELLCELL;
    o.House = house;
    o.Col = col;
    o.Row = row;
    return o;
}

Order Primary(int8_t house, uint8_t building)
{
    Order o;
    o.Kind = PRIMARY;
    o.House = house;
    o.Building = building;
    return o;
}

std::vector<Bytes> Seeds()
{
    Order strange_kind = Produce(HOUSE, 0, 0);
    Order strange_index = Produce(UNIT_TYPE, -1, 0);
    Order far_index = Produce(INFANTRY_TYPE, 0x7FFF, 0);
    Order no_house = Produce(UNIT_TYPE, TANK, 0);
    no_house.House = 100;
    Order naval = Produce(UNIT_TYPE, TANK, 10);
    naval.Flag = 1;
    return {
        Joined({Produce(UNIT_TYPE, TANK, 80)}),
        Joined({Produce(BUILDING_TYPE, POWER, 100), Place(BUILDING_TYPE, POWER, 6, 10)}),
        Joined({Produce(BUILDING_TYPE, WALL, 60), Place(BUILDING_TYPE, WALL, 5, 12)}),
        Joined({Sell(AZURE, 9, 20), Sell(CRIMSON, 9, 21), Sell(AZURE, 38, 20), Sell(AZURE, 6, 10)}),
        Joined({Sell(AZURE, -300, 20000), Place(BUILDING_TYPE, POWER, 32000, -32000)}),
        Joined({Primary(AZURE, AZURE_FACTORY), Primary(AZURE, AZURE_FACTORY), Primary(AZURE, CRIMSON_FACTORY),
                Primary(CRIMSON, CRIMSON_FACTORY), Primary(AZURE, 0), Primary(AZURE, 255)}),
        Joined({strange_kind, strange_index, far_index, no_house, naval}),
    };
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_production_events_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_production_events_corpus");
    maker.Save_Seeds(argv[1], "production_events_fuzz", Seeds());
    return maker.Status();
}
