// Writes seed inputs for the connection, tagged-field and game packet fuzz
// targets:
//   make_net_corpus <corpus folder>
// fills <corpus folder>/connection_fuzz/ with lists of datagrams (a length
// byte, then the datagram), <corpus folder>/tagged_packet_fuzz/ with
// tagged-field messages, frame_packet_fuzz/ and receive_packet_fuzz/ with
// game packets made by the encoder (the latter behind a byte choosing
// protocol, router flag and connection), and transport_receive_fuzz/ with
// lists of datagrams as the transport receives them (manager_service_fuzz/
// behind a set-up byte).
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/byte_order.h"
#include "foundation/field.h"
#include "game/event.h"
#include "game/frame_sync.h"
#include "game/queue.h"
#include "net/transport/connection.h"
#include "online/tournament/packet.h"

namespace {

using CorpusWriter::Bytes;

void Add_Datagram(Bytes& list, uint16_t magic, uint8_t code, uint32_t id, size_t payload)
{
    uint8_t header[CommHeaderType::SIZE];
    CommHeaderType{magic, code, 0, id}.Write(header);
    list.push_back(uint8_t(CommHeaderType::SIZE + payload));
    list.insert(list.end(), header, header + CommHeaderType::SIZE);
    for (size_t i = 0; i < payload; ++i) {
        list.push_back(uint8_t(id + i));
    }
}

// A compressed packet of house 1 for frame 45 holding these events.
Bytes Game_Packet(const std::vector<EventClass>& events)
{
    OutList.Clear();
    for (const EventClass& e : events) {
        OutList.Add(e);
    }
    Bytes packet(564);
    const uint8_t head[FRAME_RECORD_SIZE] = {uint8_t(EventType::FRAMEINFO), 0, 1, 45, 0, 0, 0, 1, 2, 3, 4, 0, 0, 15};
    std::copy(head, head + FRAME_RECORD_SIZE, packet.begin());
    int32_t taken = 0;
    const int32_t used = Build_Send_Packet(15, packet.data(), int32_t(packet.size()), FRAME_RECORD_SIZE, 1000, taken);
    packet.resize(size_t(used));
    OutList.Clear();
    return packet;
}

EventClass Order(uint8_t unit, uint8_t mission)
{
    uint8_t r[EventClass::SIZE] = {};
    r[0] = uint8_t(EventType::MEGAMISSION);
    r[EventClass::HEADER] = unit;
    r[EventClass::HEADER + 4] = 2;
    r[EventClass::HEADER + 5] = mission;
    return EventClass::From_Bytes(r);
}

EventClass Plain(EventType type, uint8_t first)
{
    uint8_t r[EventClass::SIZE] = {};
    r[0] = uint8_t(type);
    r[EventClass::HEADER] = first;
    return EventClass::From_Bytes(r);
}

Bytes Flatten(PacketClass& packet)
{
    int32_t length = 0;
    const auto buffer = packet.Build_Buffer(length);
    return Bytes(buffer.get(), buffer.get() + length);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_net_corpus <corpus folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    CorpusWriter::Maker maker("make_net_corpus");

    // In order, out of order with duplicates, acknowledgements, foreign
    // magic and short datagrams.
    Bytes in_order;
    for (uint32_t id = 0; id < 6; ++id) {
        Add_Datagram(in_order, 0x1234, PACKET_DATA_ACK, id, 4 + id);
    }
    Bytes mixed;
    for (uint32_t id : {2u, 0u, 2u, 1u, 5u, 3u, 4u}) {
        Add_Datagram(mixed, 0x1234, PACKET_DATA_ACK, id, 10);
        Add_Datagram(mixed, 0x1234, PACKET_DATA_NOACK, id, 2);
    }
    Bytes odd;
    Add_Datagram(odd, 0x1234, PACKET_ACK, 0, 0);
    Add_Datagram(odd, 0x4321, PACKET_DATA_ACK, 0, 3);
    Add_Datagram(odd, 0x1234, 7, 0, 3);
    Add_Datagram(odd, 0x1234, PACKET_DATA_NOACK, 0xFFFFFFFF, 1);
    Add_Datagram(odd, 0x1234, PACKET_DATA_ACK, 100, 40);
    odd.insert(odd.end(), {3, 0x34, 0x12, 0});
    int index = 0;
    for (const Bytes& seed : {in_order, mixed, odd}) {
        maker.Save_Seed(folder, "connection_fuzz", index++, seed);
    }

    PacketClass empty;
    empty.ID = 3;
    PacketClass fields;
    fields.ID = 0x21;
    fields.Add_Field(new FieldClass("NAME", "player"));
    fields.Add_Field(new FieldClass("C", int8_t(-1)));
    fields.Add_Field(new FieldClass("UC", uint8_t(200)));
    fields.Add_Field(new FieldClass("S", int16_t(-300)));
    fields.Add_Field(new FieldClass("US", uint16_t(60000)));
    fields.Add_Field(new FieldClass("I", int32_t(-70000)));
    fields.Add_Field(new FieldClass("UI", uint32_t(4000000000u)));
    const Bytes block = {1, 2, 3, 4, 5, 6, 7};
    fields.Add_Field(new FieldClass("BLK", block.data(), int32_t(block.size())));
    fields.Add_Field(new FieldClass("UI", uint32_t(1)));
    index = 0;
    for (PacketClass* packet : {&empty, &fields}) {
        maker.Save_Seed(folder, "tagged_packet_fuzz", index++, Flatten(*packet));
    }

    // Game packets: runs, a run repeated by its unit list, plain events,
    // attached data; a frame-sync record and a router timing table.
    Clear_Unit_Lists();
    const uint32_t handle = AttachedData.Add({5, 6, 7});
    std::vector<Bytes> games;
    games.push_back(Game_Packet({Order(1, 3), Order(2, 3), Order(3, 3), Order(1, 3), Order(2, 3), Order(3, 3)}));
    games.push_back(Game_Packet({Plain(EventType::SELL, 9), Plain(EventType::RESPONSE_TIME, 0),
                                 EventClass(1, EventType::ADDPLAYER, handle, 3u), Plain(EventType::EXIT, 0)}));
    Clear_Unit_Lists();
    AttachedData.Clear();
    games.push_back({uint8_t(EventType::FRAMESYNC), 0, 1, 45, 0, 0, 0, 1, 2, 3, 4, 0, 0, 15});
    Bytes timing = {uint8_t(EventType::PACKETTIMING), 0, 2, 0, 0, 0, 0};
    timing.insert(timing.end(), {1, 1, 9, 0, 0, 0, 2, 0, 12, 0, 0, 0});
    games.push_back(timing);
    index = 0;
    for (const Bytes& g : games) {
        maker.Save_Seed(folder, "frame_packet_fuzz", index, g);
        Bytes routed = {uint8_t(g[0] == uint8_t(EventType::PACKETTIMING) ? 0x06 : 0x04)};
        routed.insert(routed.end(), g.begin(), g.end());
        maker.Save_Seed(folder, "receive_packet_fuzz", index++, routed);
    }

    // Datagrams as the UDP transport receives them: a flags byte (bit 0 a
    // correct check word, bits 1..3 the sender), a length byte, the check
    // word and a connection or global-channel packet.
    Bytes datagrams;
    auto add = [&](uint8_t flags, const Bytes& packet) {
        datagrams.push_back(flags);
        datagrams.push_back(uint8_t(4 + packet.size()));
        datagrams.insert(datagrams.end(), 4, 0);
        datagrams.insert(datagrams.end(), packet.begin(), packet.end());
    };
    auto header = [](uint16_t magic, uint8_t code, uint32_t id, size_t extra) {
        Bytes p(8 + extra, uint8_t(id));
        CommHeaderType{magic, code, 0, id}.Write(p.data());
        return p;
    };
    add(0x03, header(0x1111, PACKET_DATA_ACK, 0, 4));
    add(0x03, header(0x1111, PACKET_DATA_ACK, 0, 4));
    add(0x05, header(0x2222, PACKET_DATA_ACK, 7, 6));
    add(0x01, header(0x2222, PACKET_DATA_NOACK, 8, 2));
    add(0x02, header(0x1111, PACKET_DATA_NOACK, 1, 3));
    maker.Save_Seed(folder, "transport_receive_fuzz", 0, datagrams);

    // The manager's receive loop: a set-up byte, then datagrams as above
    // from the local router (0), the router host (1) and the players.
    auto manager_seed = [&](uint8_t setup, const std::vector<std::pair<uint8_t, Bytes>>& list) {
        datagrams = {setup};
        for (const auto& [flags, packet] : list) {
            add(flags, packet);
        }
        return datagrams;
    };
    Bytes frame_sync = header(0xAA03, PACKET_DATA_NOACK, 0, FRAME_RECORD_SIZE + 8);
    frame_sync[8] = uint8_t(EventType::FRAMESYNC);
    frame_sync[10] = 3;
    Bytes global = header(0x1236, PACKET_DATA_ACK, 1, 2 + 4);
    Bytes routed = header(0xAA03, PACKET_DATA_NOACK, 2, 3);
    routed[3] = 1 << 3;
    Bytes address_change = header(0xCDEF, PACKET_DATA_ACK, 0, 2 + 6);
    std::fill(address_change.begin() + 8, address_change.end(), 0);
    address_change[10] = 5;  // TALK_ADDRESS_CHANGE
    address_change[11] = 3;
    maker.Save_Seed(folder, "manager_service_fuzz", 0,
                    manager_seed(0x0A, {{0x05, header(0xAA03, PACKET_DATA_ACK, 0, 4)}, {0x0D, frame_sync},
                                        {0x07, global}}));
    maker.Save_Seed(folder, "manager_service_fuzz", 1,
                    manager_seed(0x0B, {{0x03, routed}, {0x01, address_change}, {0x03, address_change}}));
    return maker.Status();
}
