#include "net/transport/comm_buffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/mono_page.h"
#include "app/shell_test_support.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A packet of `length` bytes whose first byte tells it apart.
Bytes Packet(uint8_t mark, int32_t length = 12)
{
    Bytes bytes(size_t(length), 0);
    bytes[0] = mark;
    return bytes;
}

Bytes Held(const SendQueueType* slot)
{
    return slot != nullptr ? Bytes(slot->Buffer, slot->Buffer + slot->BufLen) : Bytes{};
}

// Both queues keep packets in the order they were queued, refuse what does
// not fit, and free a slot for reuse without moving the others.
TEST(CommBufferTest, QueuesKeepTheirOrderAndTheirLimits)
{
    CommBufferClass queue(3, 2, 16, 4);
    for (uint8_t mark = 1; mark <= 3; ++mark) {
        EXPECT_TRUE(queue.Queue_Send(Packet(mark).data(), 12));
    }
    EXPECT_FALSE(queue.Queue_Send(Packet(4).data(), 12));
    EXPECT_EQ(queue.SendCount, 3);
    EXPECT_EQ(queue.SendTotal, 3u);

    Bytes out(16, 0xEE);
    int32_t length = -1;
    ASSERT_TRUE(queue.UnQueue_Send(out.data(), 16, &length, 0));
    EXPECT_EQ(length, 12);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), Packet(1));
    EXPECT_EQ(Held(queue.Get_Send(0)), Packet(2));
    EXPECT_EQ(Held(queue.Get_Send(1)), Packet(3));
    EXPECT_EQ(queue.Get_Send(2), nullptr);

    // The freed slot takes the next packet, which still comes last.
    ASSERT_TRUE(queue.Queue_Send(Packet(5, 16).data(), 16));
    EXPECT_EQ(queue.SendIndex[2], 0);
    EXPECT_EQ(Held(queue.Get_Send(2)), Packet(5, 16));
    EXPECT_EQ(queue.SendTotal, 4u);

    // The receive side: the same rules on its own slots.
    EXPECT_TRUE(queue.Queue_Receive(Packet(6).data(), 12));
    EXPECT_TRUE(queue.Queue_Receive(Packet(7).data(), 12));
    EXPECT_FALSE(queue.Queue_Receive(Packet(8).data(), 12));
    EXPECT_EQ(queue.ReceiveTotal, 2u);
    ASSERT_TRUE(queue.UnQueue_Receive(out.data(), 16, &length, 1));
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(queue.Get_Receive(0)->Buffer[0], 6);
    EXPECT_EQ(queue.Get_Receive(1), nullptr);
}

TEST(CommBufferTest, RefusalsChangeNothing)
{
    CommBufferClass queue(4, 4, 16, 4);
    const Bytes big = Packet(1, 17);
    EXPECT_FALSE(queue.Queue_Send(big.data(), 17));
    EXPECT_FALSE(queue.Queue_Send(big.data(), -1));
    EXPECT_FALSE(queue.Queue_Receive(big.data(), 17));
    EXPECT_EQ(queue.SendCount + queue.ReceiveCount, 0);
    EXPECT_EQ(queue.SendTotal + queue.ReceiveTotal, 0u);

    // Extra data that does not fit is dropped and the packet kept; extra
    // data that fits travels with it.
    const uint8_t extra[5] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(queue.Queue_Send(Packet(2).data(), 12, extra, 5));
    EXPECT_EQ(queue.Get_Send(0)->ExtraLen, 0);
    ASSERT_TRUE(queue.Queue_Send(Packet(3).data(), 12, extra, 4));
    EXPECT_EQ(queue.Get_Send(1)->ExtraLen, 4);

    // Positions at or past the count, or negative, have no slot.
    for (int32_t index : {-1, 2, 4, 1000}) {
        EXPECT_EQ(queue.Get_Send(index), nullptr) << index;
        EXPECT_EQ(queue.Get_Receive(index), nullptr) << index;
        EXPECT_FALSE(queue.UnQueue_Send(nullptr, 0, nullptr, index)) << index;
    }

    // A buffer too small for the packet or its extra data refuses the
    // removal, and the packet stays where it was.
    Bytes out(16);
    uint8_t extra_out[4];
    int32_t length = -7;
    int32_t extra_length = -7;
    EXPECT_FALSE(queue.UnQueue_Send(out.data(), 11, &length, 0));
    EXPECT_FALSE(queue.UnQueue_Send(out.data(), 16, &length, 1, extra_out, 3, &extra_length));
    EXPECT_EQ(length, -7);
    EXPECT_EQ(queue.SendCount, 2);
    ASSERT_TRUE(queue.UnQueue_Send(out.data(), 16, &length, 1, extra_out, 4, &extra_length));
    EXPECT_EQ(extra_length, 4);
    EXPECT_EQ(Bytes(extra_out, extra_out + 4), Bytes(extra, extra + 4));

    // No buffer: the packet goes and no length is written.
    length = -7;
    EXPECT_TRUE(queue.UnQueue_Send(nullptr, 0, &length, 0));
    EXPECT_EQ(length, -7);
    EXPECT_EQ(queue.SendCount, 0);
}

TEST(CommBufferTest, ResponseTimesAverageOverTheLast256)
{
    CommBufferClass queue(1, 1, 8);
    for (int i = 0; i < 256; ++i) {
        queue.Add_Delay(10);
    }
    EXPECT_EQ(queue.DelaySum, 2560u);
    queue.Add_Delay(266);
    EXPECT_EQ(queue.NumDelay, 256u);
    EXPECT_EQ(queue.DelaySum, 2816u);
    EXPECT_EQ(queue.Avg_Response_Time(), 11u);
    EXPECT_EQ(queue.Max_Response_Time(), 266u);

    queue.Reset_Response_Time(false);
    EXPECT_EQ(queue.NumDelay, 1u);
    EXPECT_EQ(queue.DelaySum, 11u);
    EXPECT_EQ(queue.MeanDelay, 11u);
    EXPECT_EQ(queue.MaxDelay, 11u);
    queue.Reset_Response_Time(true);
    EXPECT_EQ(queue.NumDelay + queue.DelaySum + queue.MeanDelay + queue.MaxDelay, 0u);
    for (int i = 0; i < 256; ++i) {
        queue.Add_Delay(11);
    }
    // The moving mean rounds to the nearest tick: 127 above 11 × 256 rounds
    // down, 128 above it up.
    queue.Add_Delay(11 + 127);
    EXPECT_EQ(queue.DelaySum, 2816u + 127u);
    EXPECT_EQ(queue.MeanDelay, 11u);
    queue.Add_Delay(11 + 1);
    EXPECT_EQ(queue.DelaySum, 2816u + 128u);
    EXPECT_EQ(queue.MeanDelay, 12u);
}

TEST(CommBufferTest, EmptyingTheSendQueueKeepsTheRest)
{
    CommBufferClass queue(2, 2, 8);
    static const char* const names[] = {"A"};
    queue.Configure_Debug(8, 1, names, 5, 1);
    queue.Queue_Send(Packet(1, 8).data(), 8);
    queue.Queue_Receive(Packet(2, 8).data(), 8);
    queue.Add_Delay(4);
    queue.Init_Send_Queue();
    EXPECT_EQ(queue.SendCount, 0);
    EXPECT_EQ(queue.SendTotal, 1u);
    EXPECT_EQ(queue.ReceiveCount, 1);
    EXPECT_EQ(queue.MeanDelay, 4u);
    EXPECT_EQ(queue.SendQueue[0].IsActive, 0u);

    queue.Init();
    EXPECT_EQ(queue.ReceiveCount, 0);
    EXPECT_EQ(queue.SendTotal + queue.ReceiveTotal + queue.NumDelay + queue.MeanDelay, 0u);
    EXPECT_EQ(queue.DebugNames, nullptr);
    EXPECT_EQ(queue.DebugNameBase, 5);
}

// The debug dump, on the current page of the debug screen.
class CommBufferDumpTest : public HeadlessWindowTest {
protected:
    void SetUp() override
    {
        HeadlessWindowTest::SetUp();
        Main = Make_Window(DefWindowProcA, 0, 0, 640, 480);
        Mono_Enable();
        Mono_Init(nullptr, Main, true);
        ASSERT_TRUE(Mono_Is_Visible());
    }
    void TearDown() override
    {
        Mono_Shutdown();
        HeadlessWindowTest::TearDown();
    }

    static std::string Row(int32_t row, int32_t from, int32_t to)
    {
        std::string text;
        for (int32_t column = from; column < to; ++column) {
            text += Mono_Current_Page()->Cell_Text(column, row);
        }
        return text;
    }

    // A connection packet: magic, code, mask, ID, then one payload byte.
    static Bytes Connection_Packet(uint8_t code, uint32_t id, uint8_t type)
    {
        return {0x34, 0x12, code, 0, uint8_t(id), uint8_t(id >> 8), uint8_t(id >> 16), uint8_t(id >> 24), type};
    }

    HWND Main = nullptr;
};

TEST_F(CommBufferDumpTest, SmallQueuesShowOneLinePerSlot)
{
    CommBufferClass queue(4, 8, 16);
    static const char* const names[] = {"ZERO", "ONE", "TWO"};
    queue.Configure_Debug(8, 1, names, 1, 3);
    queue.Queue_Send(Connection_Packet(0, 70000, 2).data(), 9);
    queue.SendQueue[0].SendCount = 3;
    queue.SendQueue[0].IsACK = 1;
    queue.Queue_Send(Connection_Packet(1, 5, 9).data(), 9);   // past the names
    queue.Queue_Send(Connection_Packet(7, 6, 0).data(), 9);   // below them, and no command
    queue.Queue_Receive(Connection_Packet(2, 4, 3).data(), 9);
    queue.ReceiveQueue[0].IsRead = 1;
    Mono_Current_Page()->Print_At("stale", 0, 10, 0);

    queue.Mono_Debug_Print(true);
    EXPECT_EQ(Row(0, 0, 10), "Send Queue");
    EXPECT_EQ(Row(0, 40, 53), "Receive Queue");
    // ID, count, command, value, name (10 wide), acknowledged.
    EXPECT_EQ(Row(2, 0, 39), "   70000   3 ADATA      2 ONE       " "  Y");
    EXPECT_EQ(Row(3, 0, 39), "       5   0 NDATA      9           " "  N");
    EXPECT_EQ(Row(4, 0, 39), "       6   0 ?          0           " "  N");
    EXPECT_EQ(Row(2, 40, 73), "       4   1 ACK        3 TWO    ");
    EXPECT_EQ(Row(10, 0, 5), "     ");

    // Without a refresh only the slot lines change.
    queue.UnQueue_Send(nullptr, 0, nullptr, 0);
    Mono_Current_Page()->Print_At("kept", 60, 24, 0);
    queue.Mono_Debug_Print(false);
    EXPECT_EQ(Row(2, 0, 39), std::string(39, ' '));
    EXPECT_EQ(Row(24, 60, 64), "kept");
}

TEST_F(CommBufferDumpTest, LargeQueuesShowThreeColumns)
{
    CommBufferClass queue(20, 4, 16);
    for (uint32_t id = 0; id < 5; ++id) {
        queue.Queue_Send(Connection_Packet(0, id + 100, 0).data(), 9);
    }
    queue.SendQueue[4].SendCount = 2;
    queue.Queue_Receive(Connection_Packet(1, 9, 0).data(), 9);
    queue.Mono_Debug_Print(true);
    EXPECT_EQ(Row(0, 0, 10), "Send Queue");
    EXPECT_EQ(Row(1, 0, 14), "     100   0 N");
    EXPECT_EQ(Row(1, 52, 66), "     102   0 N");
    EXPECT_EQ(Row(2, 26, 40), "     104   2 N");
    // 20 slots take 7 rows; the receive queue follows.
    EXPECT_EQ(Row(8, 0, 13), "Receive Queue");
    EXPECT_EQ(Row(9, 0, 14), "       9   0 N");
}

}  // namespace
