/*
 * Checks a table of counters indexed by type number: which numbers it accepts, how a reset limits
 * them, and how the counters are turned into big-endian form for sending.
 */
#include "graphics/text/type_count_table.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeCountTableTest, CountsOnlyTypeNumbersInUse)
{
    TypeCountTable table;
    EXPECT_EQ(table.Size(), 512);
    // -1 and 512 lie just outside the range and change nothing. Type 0 goes up and down again, so
    // the total 3 comes from type 3 twice and type 511 once.
    for (const int32_t type : {-1, 0, 3, 3, 511, 512}) {
        table.Increment(type);
    }
    table.Decrement(0);
    table.Decrement(-1);
    EXPECT_EQ(table.Counts()[3], 2);
    EXPECT_EQ(table.Counts()[511], 1);
    EXPECT_EQ(table.Total(), 3);

    // A reset empties the counters and also narrows the accepted numbers, here to 0 through 9.
    table.Reset(10);
    EXPECT_EQ(table.Total(), 0);
    table.Increment(9);
    table.Increment(10);
    EXPECT_EQ(table.Counts()[10], 0);
    EXPECT_EQ(table.Total(), 1);
    table.Clear();
    EXPECT_EQ(table.Total(), 0);
}

TEST(TypeCountTableTest, ResetKeepsTheSizeWithinTheCounters)
{
    for (const auto& [asked, used] : {std::pair{-5, 0}, {0, 0}, {512, 512}, {513, 512}, {100000, 512}}) {
        TypeCountTable table;
        table.Reset(asked);
        EXPECT_EQ(table.Size(), used) << asked;
        // 511 is the last counter there is; with a smaller size in use it must be ignored.
        table.Increment(511);
        table.Clear();
        table.To_Network_Order();
        EXPECT_EQ(table.Total(), 0) << asked;
    }
}

TEST(TypeCountTableTest, ConvertsToNetworkOrderOnce)
{
    TypeCountTable table;
    table.Reset(2);
    table.Increment(0);
    table.Increment(1);
    table.Increment(1);
    table.To_Network_Order();
    EXPECT_TRUE(table.Is_Network_Order());
    // In network order the low byte of a 32-bit counter comes last, at offsets 3 and 7. The second
    // conversion must leave the bytes alone, since swapping again would undo the first.
    const auto* bytes = reinterpret_cast<const uint8_t*>(table.Counts());
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[7], 2);
    table.To_Network_Order();
    EXPECT_EQ(bytes[3], 1);
    EXPECT_EQ(bytes[7], 2);
}

}  // namespace
