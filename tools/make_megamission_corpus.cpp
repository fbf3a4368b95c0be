// Writes seed inputs for the mission-order target:
//   make_megamission_corpus <corpus folder>
// fills <corpus folder>/megamission_fuzz/ with an attack on the enemy tank,
// a move to a cell, orders with a target kind that names nothing, an
// unknown mission byte, a target off the map, the form with speeds, and
// attack-move orders of the mobile tank at a tank, a cell, nothing and
// kinds that name nothing.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "corpus_writer.h"

namespace {

using CorpusWriter::Bytes;

// Objects of the target's world by index: Azure's tank, Azure's tank off
// the map, Crimson's tank, Azure's power plant, Azure's mobile tank.
constexpr uint8_t AZURE_TANK = 0, AZURE_LIMBO = 1, CRIMSON_TANK = 2, AZURE_MOBILE = 4;
constexpr uint8_t ATTACK_MOVE = 29;
constexpr uint8_t NONE = 0, CELL = 11, OBJECT = 52;

struct Order {
    uint8_t Form = 0;
    int8_t House = 0;
    uint8_t Whom = AZURE_TANK;
    uint8_t Mission = 1;
    uint8_t TargetKind = OBJECT;
    uint32_t Target = CRIMSON_TANK;
    uint8_t DestKind = NONE;
    uint32_t Dest = 0;
    uint8_t AuxKind = NONE;
    uint32_t Aux = 0;
};

// The fields in the order the target reads them, little-endian.
void Encode(Bytes& b, const Order& o)
{
    const auto put = [&b](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            b.push_back(uint8_t(value >> (8 * i)));
        }
    };
    put(o.Form, 1);
    put(uint8_t(o.House), 1);
    put(o.Whom, 1);
    put(o.Mission, 1);
    put(o.TargetKind, 1);
    put(o.Target, 4);
    put(o.DestKind, 1);
    put(o.Dest, 4);
    put(o.AuxKind, 1);
    put(o.Aux, 4);
}

Bytes Joined(const std::vector<Order>& orders)
{
    Bytes bytes;
    for (const Order& order : orders) {
        Encode(bytes, order);
    }
    return bytes;
}

std::vector<Bytes> Seeds()
{
    Order attack;
    Order move;
    move.Mission = 2;
    move.TargetKind = NONE;
    move.Target = 0;
    move.DestKind = CELL;
    move.Dest = 20 * 48 + 20;
    Order strange_kind = attack;
    strange_kind.TargetKind = 7;
    Order strange_mission = attack;
    strange_mission.Mission = 200;
    Order at_limbo = attack;
    at_limbo.Target = AZURE_LIMBO;
    Order with_speeds = move;
    with_speeds.Form = 1;
    Order theirs = attack;
    theirs.Whom = CRIMSON_TANK;
    Order sweep_at = attack;
    sweep_at.Whom = AZURE_MOBILE;
    sweep_at.Mission = ATTACK_MOVE;
    Order sweep_to = move;
    sweep_to.Whom = AZURE_MOBILE;
    sweep_to.Mission = ATTACK_MOVE;
    Order sweep_nowhere = sweep_at;
    sweep_nowhere.TargetKind = NONE;
    Order sweep_strange = sweep_at;
    sweep_strange.TargetKind = 7;
    sweep_strange.DestKind = OBJECT;
    sweep_strange.Dest = 0xFFFFFFFF;
    return {Joined({attack}),         Joined({move, attack}),        Joined({strange_kind, strange_mission}),
            Joined({at_limbo, theirs}), Joined({with_speeds}),         Joined({sweep_at, sweep_to}),
            Joined({sweep_nowhere, sweep_strange, sweep_at})};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_megamission_corpus <corpus folder>\n");
        return 2;
    }
    CorpusWriter::Maker maker("make_megamission_corpus");
    maker.Save_Seeds(argv[1], "megamission_fuzz", Seeds());
    return maker.Status();
}
