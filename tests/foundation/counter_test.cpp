/*
 * Checks a tally per index that reads 0 where nothing was counted, can go below zero and ignores
 * negative indexes.
 */
#include "foundation/counter.h"

#include <gtest/gtest.h>

namespace {

TEST(CounterClass, CountsPerIndexAndGrowsOnDemand)
{
    CounterClass counter;
    EXPECT_EQ(counter.Value(0), 0);
    EXPECT_EQ(counter.Total(), 0);

    EXPECT_EQ(counter.Increment(3), 1);
    EXPECT_EQ(counter.Increment(3), 2);
    EXPECT_EQ(counter.Increment(250), 1);
    EXPECT_EQ(counter.Decrement(0), -1);
    EXPECT_EQ(counter.Value(3), 2);
    EXPECT_EQ(counter.Value(250), 1);
    EXPECT_EQ(counter.Value(249), 0);
    EXPECT_EQ(counter.Value(100000), 0);
    // Total adds the values, negative ones included: 2 + 1 - 1 = 2.
    EXPECT_EQ(counter.Total(), 2);

    EXPECT_EQ(counter.Increment(-1), 0);
    EXPECT_EQ(counter.Value(-1), 0);
    EXPECT_EQ(counter.Total(), 2);

    counter.Clear();
    // Clearing also restarts the count at index 3.
    EXPECT_EQ(counter.Value(3), 0);
    EXPECT_EQ(counter.Total(), 0);
    EXPECT_EQ(counter.Increment(3), 1);
}

} // namespace
