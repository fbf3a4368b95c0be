// Writes seed inputs for the connection and tagged-field fuzz targets:
//   make_net_corpus <corpus folder>
// fills <corpus folder>/connection_fuzz/ with lists of datagrams (a length
// byte, then the datagram) and <corpus folder>/tagged_packet_fuzz/ with
// tagged-field messages.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corpus_writer.h"
#include "foundation/field.h"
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
    return maker.Status();
}
