#include "net/transport/connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "foundation/clock.h"
#include "net/session/session.h"
#include "net/transport/comm_buffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t MAGIC = 0x1234;
constexpr uint32_t NO_LIMIT = ConnectionClass::NO_LIMIT;

// The virtual tick clock.
uint32_t Msec = 0;
uint32_t Test_Clock()
{
    return Msec;
}
void Set_Tick(uint32_t tick)
{
    Msec = tick * 16;
}
uint32_t Tick()
{
    return Msec / 16;
}

// A header laid out by hand: magic, code, router mask, ID, little-endian.
Bytes Header(uint8_t code, uint32_t id, uint16_t magic = MAGIC, uint8_t mask = 0)
{
    return {uint8_t(magic), uint8_t(magic >> 8), code, mask,
            uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24)};
}

Bytes Datagram(uint8_t code, uint32_t id, const Bytes& payload = {0xAB})
{
    Bytes bytes(8 + payload.size());
    const Bytes header = Header(code, id);
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(payload.begin(), payload.end(), bytes.begin() + 8);
    return bytes;
}

// A connection whose transport records what it is handed.
class RecordingConnection : public ConnectionClass {
public:
    explicit RecordingConnection(int32_t numreceive = 4, uint32_t retry_delta = 2, uint32_t max_retries = NO_LIMIT,
                                 uint32_t timeout = NO_LIMIT)
        : ConnectionClass(4, numreceive, 32, MAGIC, retry_delta, max_retries, timeout)
    {
        Init();
    }

    bool Send(const void* buf, int32_t buflen, const void* /*extrabuf*/, int32_t /*extralen*/,
              bool via_router_channel) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buf);
        Sent.emplace_back(bytes, bytes + buflen);
        ViaRouter.push_back(via_router_channel);
        return true;
    }

    bool Receive(const Bytes& datagram) { return Receive_Packet(datagram.data(), int32_t(datagram.size())); }

    // The payloads Get_Packet hands out now, in order.
    std::vector<Bytes> Drain()
    {
        std::vector<Bytes> out;
        uint8_t buffer[32];
        int32_t length = 0;
        while (Get_Packet(buffer, int32_t(sizeof(buffer)), &length)) {
            out.emplace_back(buffer, buffer + length);
        }
        return out;
    }

    std::vector<Bytes> Sent;
    std::vector<bool> ViaRouter;
};

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set_Clock_Source(Test_Clock);
        Set_Tick(1000);
    }
    void TearDown() override
    {
        Set_Clock_Source(nullptr);
        Session.Type = GAME_NORMAL;
        Session.ViaPacketRouter = false;
        ConnectionRows = ConnectionRowTable{};
    }
};

TEST_F(ConnectionTest, TheHeaderIsEightLittleEndianBytes)
{
    const CommHeaderType header{0xCDEF, PACKET_DATA_NOACK, 0x80, 0x01020304};
    uint8_t bytes[8];
    header.Write(bytes);
    EXPECT_EQ(Bytes(bytes, bytes + 8), (Bytes{0xEF, 0xCD, 0x01, 0x80, 0x04, 0x03, 0x02, 0x01}));
    const CommHeaderType back = CommHeaderType::Read(bytes);
    EXPECT_EQ(back.MagicNumber, 0xCDEF);
    EXPECT_EQ(back.Code, PACKET_DATA_NOACK);
    EXPECT_EQ(back.RouterMask, 0x80);
    EXPECT_EQ(back.PacketID, 0x01020304u);

    const std::vector<std::pair<int32_t, const char*>> names = {
        {0, "ADATA"}, {1, "NDATA"}, {2, "ACK"}, {3, nullptr}, {-1, nullptr}};
    for (const auto& [code, name] : names) {
        EXPECT_STREQ(Command_Name(code), name) << code;
    }
}

// Packets go out stamped with their own sequence per code, on the first
// service call after they were queued.
TEST_F(ConnectionTest, SendingStampsAndQueues)
{
    RecordingConnection connection;
    EXPECT_TRUE(connection.Send_Packet(Bytes{1, 2}.data(), 2, true));
    EXPECT_TRUE(connection.Send_Packet(Bytes{3}.data(), 1, false));
    EXPECT_TRUE(connection.Send_Packet(Bytes{4}.data(), 1, true));
    EXPECT_TRUE(connection.Send_Packet(nullptr, 0, false));
    // Full queue, and a payload over the largest: refused, IDs unchanged.
    EXPECT_FALSE(connection.Send_Packet(Bytes{5}.data(), 1, true));
    RecordingConnection roomy;
    EXPECT_FALSE(roomy.Send_Packet(Bytes(33).data(), 33, true));
    EXPECT_FALSE(roomy.Send_Packet(Bytes{1}.data(), -1, true));
    EXPECT_EQ(roomy.NumSendAck, 0u);
    EXPECT_EQ(connection.NumSendAck, 2u);
    EXPECT_EQ(connection.NumSendNoAck, 2u);
    EXPECT_TRUE(connection.Sent.empty());

    EXPECT_TRUE(connection.Service());
    EXPECT_EQ(connection.Sent, (std::vector<Bytes>{Datagram(0, 0, {1, 2}), Datagram(1, 0, {3}),
                                                   Datagram(0, 1, {4}), Header(1, 1)}));
    // NDATA go once and are gone on the next call; ADATA wait for their ACK.
    Set_Tick(1003);
    connection.Sent.clear();
    EXPECT_TRUE(connection.Service());
    EXPECT_EQ(connection.Sent, (std::vector<Bytes>{Datagram(0, 0, {1, 2}), Datagram(0, 1, {4})}));
    EXPECT_EQ(connection.Queue->SendCount, 2);
    EXPECT_EQ(connection.NumResends, 2);

    // An ACK frees its packet on the next call and times its response.
    Set_Tick(1008);
    EXPECT_TRUE(connection.Receive(Header(PACKET_ACK, 1)));
    EXPECT_TRUE(connection.Receive(Header(PACKET_ACK, 77)));  // unknown: nothing
    connection.Sent.clear();
    connection.Service();
    EXPECT_EQ(connection.Queue->SendCount, 1);
    EXPECT_EQ(connection.Queue->Avg_Response_Time(), 8u);
    EXPECT_EQ(connection.Sent, (std::vector<Bytes>{Datagram(0, 0, {1, 2})}));
}

TEST_F(ConnectionTest, ResendsWaitForTheRetryDeltaAndFailAfterTheLimits)
{
    struct Case {
        const char* Name;
        uint32_t MaxRetries;
        uint32_t Timeout;
        // Ticks of the service calls, and whether each one transmits and
        // comes back good.
        std::vector<std::tuple<uint32_t, bool, bool>> Calls;
    };
    const Case cases[] = {
        {"no limits", NO_LIMIT, NO_LIMIT,
         {{1000, true, true}, {1002, false, true}, {1003, true, true}, {1005, false, true}, {1006, true, true}}},
        {"three transmissions", 3, NO_LIMIT,
         {{1000, true, true}, {1003, true, true}, {1006, true, true}, {1009, true, false}, {1010, false, true},
          {1012, true, false}}},
        {"time-out of 5", NO_LIMIT, 5,
         {{1000, true, true}, {1003, true, true}, {1006, true, false}}},
    };
    for (const Case& c : cases) {
        Set_Tick(1000);
        RecordingConnection connection(4, 2, c.MaxRetries, c.Timeout);
        connection.Send_Packet(Bytes{9}.data(), 1, true);
        for (const auto& [tick, transmits, good] : c.Calls) {
            Set_Tick(tick);
            const size_t before = connection.Sent.size();
            EXPECT_EQ(connection.Service(), good) << c.Name << " at " << tick;
            EXPECT_EQ(connection.Sent.size() > before, transmits) << c.Name << " at " << tick;
        }
        // A failed packet stays queued, marked.
        EXPECT_EQ(connection.Queue->Get_Send(0)->IsFailed, c.MaxRetries != NO_LIMIT || c.Timeout != NO_LIMIT)
            << c.Name;
        EXPECT_EQ(connection.Discard_Failed_Packets(), 0);
    }
}

// What an incoming datagram does: whether it is taken, queued, acknowledged
// and counted.
TEST_F(ConnectionTest, ReceivingTable)
{
    struct Case {
        const char* Name;
        std::vector<Bytes> Datagrams;
        bool LastResult;
        int32_t Queued;
        std::vector<Bytes> Acks;
        int32_t BadMagic;
    };
    const Case cases[] = {
        {"data twice: queued once, acknowledged twice", {Datagram(0, 0), Datagram(0, 0)}, true, 1,
         {Header(2, 0), Header(2, 0)}, 0},
        {"foreign magic: counted, not acknowledged", {Bytes{0x35, 0x12, 0, 0, 0, 0, 0, 0, 1}}, false, 0, {}, 1},
        {"unknown code", {Datagram(3, 0)}, false, 0, {}, 0},
        {"7 bytes: too short for a header", {Bytes{0x34, 0x12, 1, 0, 0, 0, 0}}, false, 0, {}, 1},
        {"empty datagram", {Bytes{}}, false, 0, {}, 1},
        {"header only", {Header(0, 0)}, true, 1, {Header(2, 0)}, 0},
        {"larger than a slot: refused, not acknowledged", {Datagram(0, 0, Bytes(33, 1))}, false, 0, {}, 0},
        // Four receive slots: ID 3 can still be bridged, ID 4 cannot.
        {"ID 3 before the first", {Datagram(0, 3)}, true, 1, {Header(2, 3)}, 0},
        {"ID 4 before the first: dropped, not acknowledged", {Datagram(0, 4)}, false, 0, {}, 0},
        {"far ahead of an ID received", {Datagram(0, 0), Datagram(0, 5)}, false, 1, {Header(2, 0)}, 0},
        {"an old ID is acknowledged again", {Datagram(0, 0), Datagram(0, 1), Datagram(0, 0)}, true, 2,
         {Header(2, 0), Header(2, 1), Header(2, 0)}, 0},
    };
    for (const Case& c : cases) {
        RecordingConnection connection;
        bool result = false;
        for (const Bytes& datagram : c.Datagrams) {
            result = connection.Receive(datagram);
        }
        EXPECT_EQ(result, c.LastResult) << c.Name;
        EXPECT_EQ(connection.Queue->ReceiveCount, c.Queued) << c.Name;
        EXPECT_EQ(connection.Sent, c.Acks) << c.Name;
        EXPECT_EQ(connection.NumBadMagic, c.BadMagic) << c.Name;
    }
}

TEST_F(ConnectionTest, AcknowledgedDataIsReadInOrder)
{
    RecordingConnection connection;
    connection.Receive(Datagram(0, 0, {10}));
    EXPECT_EQ(connection.LastSeqID, 0u);
    connection.Receive(Datagram(0, 2, {12}));
    EXPECT_EQ(connection.LastSeqID, 0u);
    connection.Receive(Datagram(1, 0, {20}));
    EXPECT_EQ(connection.Drain(), (std::vector<Bytes>{{10}, {20}}));
    connection.Receive(Datagram(0, 1, {11}));
    EXPECT_EQ(connection.LastSeqID, 2u);
    EXPECT_EQ(connection.NumRecAck, 3u);
    EXPECT_EQ(connection.Drain(), (std::vector<Bytes>{{11}, {12}}));
    EXPECT_EQ(connection.LastReadID, 2u);

    // Cleaning keeps the newest in-sequence packet, so a late copy of it is
    // still known; a copy of an older one is known by its ID.
    connection.Service_Receive_Queue();
    ASSERT_EQ(connection.Queue->ReceiveCount, 1);
    EXPECT_EQ(CommHeaderType::Read(connection.Queue->Get_Receive(0)->Buffer).PacketID, 2u);
    connection.Receive(Datagram(0, 2, {12}));
    connection.Receive(Datagram(0, 1, {11}));
    EXPECT_EQ(connection.Drain(), std::vector<Bytes>{});

    // A payload that does not fit the reader's buffer stays for a larger one.
    connection.Receive(Datagram(0, 3, Bytes(20, 7)));
    uint8_t small[19];
    int32_t length = -1;
    EXPECT_FALSE(connection.Get_Packet(small, 19, &length));
    EXPECT_EQ(length, -1);
    EXPECT_EQ(connection.Drain(), (std::vector<Bytes>{Bytes(20, 7)}));
}

// The last free receive slot is kept for the packet that closes the gap.
TEST_F(ConnectionTest, TheLastSlotWaitsForTheGap)
{
    RecordingConnection connection;  // four slots
    connection.Receive(Datagram(0, 0));
    connection.Receive(Datagram(0, 2));
    // Two free: an out-of-order packet is taken.
    EXPECT_TRUE(connection.Receive(Datagram(0, 3)));
    // One free: only the packet after LastSeqID.
    EXPECT_FALSE(connection.Receive(Datagram(0, 4)));
    EXPECT_FALSE(connection.Receive(Datagram(1, 0)));
    EXPECT_EQ(connection.NumOverflow, 1);
    EXPECT_EQ(connection.Sent.size(), 3u);  // 4 was not acknowledged
    EXPECT_TRUE(connection.Receive(Datagram(0, 1)));
    EXPECT_EQ(connection.LastSeqID, 3u);
    EXPECT_EQ(connection.Queue->ReceiveCount, 4);
}

TEST_F(ConnectionTest, UnacknowledgedLossCountsStayInRange)
{
    struct Case {
        const char* Name;
        std::vector<uint32_t> IDs;
        int32_t NumLost;
        int32_t PercentLost;
    };
    const Case cases[] = {
        {"first ID 9", {9}, 9, 90},
        {"in order", {0, 1, 2, 3}, 0, 0},
        {"reordered: 3 and 4 before 0", {3, 4, 0}, 0, 60},
        {"late ID 1 after three", {2, 3, 4, 1}, 0, 0},
        {"the highest ID", {0xFFFFFFFF}, INT32_MAX, 100},
    };
    for (const Case& c : cases) {
        RecordingConnection connection(8);
        for (uint32_t id : c.IDs) {
            ASSERT_TRUE(connection.Receive(Datagram(1, id))) << c.Name;
            connection.Drain();
            connection.Service_Receive_Queue();
        }
        EXPECT_EQ(connection.NumLost, c.NumLost) << c.Name;
        EXPECT_EQ(connection.PercentLost, c.PercentLost) << c.Name;
        EXPECT_TRUE(connection.Sent.empty()) << c.Name;
    }
}

TEST_F(ConnectionTest, RouterMaskAndRouterChannel)
{
    const struct {
        GameType Type;
        bool ViaRouter;
        uint8_t Mask;
    } cases[] = {
        {GAME_INTERNET, true, 0x04},
        {GAME_INTERNET, false, 0},
        {GAME_IPX, true, 0},
    };
    for (const auto& c : cases) {
        Session.Type = c.Type;
        Session.ViaPacketRouter = c.ViaRouter;
        RecordingConnection connection;
        connection.Send_Packet(Bytes{1}.data(), 1, false, 0x04);
        connection.Service();
        ASSERT_EQ(connection.Sent.size(), 1u);
        EXPECT_EQ(connection.Sent[0][3], c.Mask);
        EXPECT_FALSE(connection.ViaRouter[0]);
    }

    // The manager tells which connection is its router channel.
    static const ConnectionClass* router = nullptr;
    ConnectionRows.Is_Router_Channel = [](const ConnectionClass& connection) { return &connection == router; };
    RecordingConnection channel;
    RecordingConnection other;
    router = &channel;
    for (RecordingConnection* connection : {&channel, &other}) {
        connection->Send_Packet(Bytes{1}.data(), 1, true);
        connection->Service();
        connection->Receive(Datagram(0, 0));
        ASSERT_EQ(connection->ViaRouter.size(), 2u);
        EXPECT_EQ(connection->ViaRouter[0], connection == &channel);
        EXPECT_EQ(connection->ViaRouter[1], connection == &channel);
    }
}

TEST_F(ConnectionTest, RowsLeftForLaterOwners)
{
    std::vector<std::string> rows;
    for (const ConnectionRowOwner& row : Missing_Connection_Rows()) {
        rows.push_back(row.Row);
        EXPECT_NE(std::string(row.Owner), "");
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"NullModemConnClass::Send (serial frames)"}));
}

// A datagram path with seeded loss, duplication and delay; datagrams due on
// the same tick come out in a random order.
class LossyLink {
public:
    LossyLink(uint32_t seed, int32_t loss, int32_t duplicate, uint32_t max_delay)
        : Random(seed), Loss(loss), Duplicate(duplicate), MaxDelay(max_delay)
    {
    }

    void Put(const Bytes& datagram)
    {
        if (Percent() < Loss) {
            return;
        }
        const int32_t copies = Percent() < Duplicate ? 2 : 1;
        for (int32_t i = 0; i < copies; ++i) {
            InFlight.push_back({Tick() + uint32_t(Random() % (MaxDelay + 1)), uint32_t(Random()), datagram});
        }
    }

    std::vector<Bytes> Take_Due()
    {
        std::vector<Flight> due;
        auto late = std::stable_partition(InFlight.begin(), InFlight.end(),
                                          [](const Flight& f) { return f.Due <= Tick(); });
        due.assign(InFlight.begin(), late);
        InFlight.erase(InFlight.begin(), late);
        std::sort(due.begin(), due.end(), [](const Flight& a, const Flight& b) { return a.Shuffle < b.Shuffle; });
        std::vector<Bytes> out;
        for (Flight& f : due) {
            out.push_back(std::move(f.Data));
        }
        return out;
    }

    bool Empty() const { return InFlight.empty(); }

private:
    struct Flight {
        uint32_t Due;
        uint32_t Shuffle;
        Bytes Data;
    };
    int32_t Percent() { return int32_t(Random() % 100); }

    std::mt19937 Random;
    int32_t Loss;
    int32_t Duplicate;
    uint32_t MaxDelay;
    std::vector<Flight> InFlight;
};

class LinkConnection : public ConnectionClass {
public:
    explicit LinkConnection(LossyLink& out)
        : ConnectionClass(12, 5, 24, MAGIC, 2, NO_LIMIT, NO_LIMIT), Out(out)
    {
        Init();
    }

    bool Send(const void* buf, int32_t buflen, const void*, int32_t, bool) override
    {
        const auto* bytes = static_cast<const uint8_t*>(buf);
        const Bytes datagram(bytes, bytes + buflen);
        const CommHeaderType header = CommHeaderType::Read(bytes);
        if (header.Code == PACKET_DATA_NOACK) {
            ++NoAckTransmissions[header.PacketID];
        }
        Out.Put(datagram);
        return true;
    }

    LossyLink& Out;
    std::map<uint32_t, int32_t> NoAckTransmissions;
};

// One end of the exchange: what it has sent and what reached it.
struct Peer {
    static constexpr uint32_t ACK_COUNT = 40;
    static constexpr uint32_t NOACK_COUNT = 40;

    explicit Peer(LinkConnection* connection) : Connection(connection) {}

    LinkConnection* Connection;
    uint32_t NextAck = 0;
    uint32_t NextNoAck = 0;
    std::vector<uint32_t> AckDelivered;
    std::map<uint32_t, int32_t> NoAckDelivered;
    std::map<uint32_t, int32_t> NoAckArrived;

    // Payload: the kind, a 4-byte number, and filler up to 24 bytes.
    void Offer(std::mt19937& random)
    {
        const bool ack = NextNoAck == NOACK_COUNT || (NextAck < ACK_COUNT && random() % 2 == 0);
        if (ack ? NextAck == ACK_COUNT : NextNoAck == NOACK_COUNT) {
            return;
        }
        const uint32_t number = ack ? NextAck : NextNoAck;
        Bytes payload(4 + 1 + random() % 20, uint8_t(number));
        payload[0] = ack ? 'A' : 'N';
        payload[1] = uint8_t(number);
        payload[2] = uint8_t(number >> 8);
        if (Connection->Send_Packet(payload.data(), int32_t(payload.size()), ack)) {
            ++(ack ? NextAck : NextNoAck);
        }
    }

    void Arrive(const Bytes& datagram)
    {
        if (datagram.size() >= 8 && datagram[2] == PACKET_DATA_NOACK) {
            ++NoAckArrived[CommHeaderType::Read(datagram.data()).PacketID];
        }
        Connection->Receive_Packet(datagram.data(), int32_t(datagram.size()));
    }

    void Read()
    {
        uint8_t buffer[24];
        int32_t length = 0;
        while (Connection->Get_Packet(buffer, int32_t(sizeof(buffer)), &length)) {
            const uint32_t number = buffer[1] | (uint32_t(buffer[2]) << 8);
            if (buffer[0] == 'A') {
                AckDelivered.push_back(number);
            } else {
                ++NoAckDelivered[number];
            }
        }
    }

    bool Done() const { return NextAck == ACK_COUNT && NextNoAck == NOACK_COUNT && Connection->Queue->SendCount == 0; }
};

// Over 20 % loss, duplicates and reordering, every acknowledged packet
// arrives once and in order, and no unacknowledged one is sent twice or
// delivered more often than the link carried it.
TEST_F(ConnectionTest, LossyLinkDeliversExactlyOnceInOrder)
{
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Set_Tick(500 + seed);
        const int32_t duplicate = seed % 2 == 0 ? 15 : 0;
        LossyLink a_to_b(seed * 2, 20, duplicate, 4);
        LossyLink b_to_a(seed * 2 + 1, 20, duplicate, 4);
        LinkConnection a_end(a_to_b);
        LinkConnection b_end(b_to_a);
        Peer a(&a_end);
        Peer b(&b_end);
        std::mt19937 random(seed);

        int32_t ticks = 0;
        for (; ticks < 20000 && !(a.Done() && b.Done() && a_to_b.Empty() && b_to_a.Empty()); ++ticks) {
            a.Offer(random);
            b.Offer(random);
            a_end.Service();
            b_end.Service();
            for (const Bytes& datagram : a_to_b.Take_Due()) {
                b.Arrive(datagram);
            }
            for (const Bytes& datagram : b_to_a.Take_Due()) {
                a.Arrive(datagram);
            }
            a.Read();
            b.Read();
            Set_Tick(Tick() + 1);
        }
        ASSERT_LT(ticks, 20000) << "seed " << seed << " did not finish";

        std::vector<uint32_t> in_order(Peer::ACK_COUNT);
        for (uint32_t i = 0; i < Peer::ACK_COUNT; ++i) {
            in_order[i] = i;
        }
        for (const auto& [to, from] : {std::pair{&b, &a_end}, std::pair{&a, &b_end}}) {
            ASSERT_EQ(to->AckDelivered, in_order) << "seed " << seed;
            EXPECT_EQ(from->NoAckTransmissions.size(), size_t(Peer::NOACK_COUNT)) << "seed " << seed;
            for (const auto& [id, count] : from->NoAckTransmissions) {
                EXPECT_EQ(count, 1) << "seed " << seed << " NDATA " << id;
            }
            for (const auto& [id, count] : to->NoAckDelivered) {
                EXPECT_LE(count, to->NoAckArrived[id]) << "seed " << seed << " NDATA " << id;
                if (duplicate == 0) {
                    EXPECT_EQ(count, 1) << "seed " << seed << " NDATA " << id;
                }
            }
        }
    }
}

}  // namespace
