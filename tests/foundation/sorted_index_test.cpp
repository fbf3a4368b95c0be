/*
 * Exercises an index that appends key/value pairs in arrival order and sorts them by key only when
 * a lookup needs it. Lookup results alone show neither the late sort nor the remembered last hit,
 * so the tests read IsSorted, Archive and the table itself. A search can therefore reorder Items,
 * and an entry's position holds only until the next sort or removal.
 */
#include "foundation/sorted_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Keys(const SortedIndexClass<int32_t>& index)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < index.Count; ++i) {
        keys.push_back(index.Items[i].Key);
    }
    return keys;
}

TEST(SortedIndexClass, GrowsByItsOwnCapacityFromTen)
{
    SortedIndexClass<int32_t> index;
    EXPECT_EQ(index.Capacity, 0);
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 41; ++i) {
        ASSERT_TRUE(index.Add_Index(i, i * 2));
        if (capacities.empty() || capacities.back() != index.Capacity) {
            capacities.push_back(index.Capacity);
        }
    }
    // The first growth gives 10 and each later one adds the current capacity, so 41 adds pass
    // through 10, 20 and 40 and end at 80.
    EXPECT_EQ(capacities, (std::vector<int32_t>{10, 20, 40, 80}));
    for (int32_t i = 0; i < 41; ++i) {
        EXPECT_EQ(index.Fetch_Index(i), i * 2);
    }

    // Negative growth is refused and leaves the table as it was, while growth by 0 counts as
    // success.
    EXPECT_FALSE(index.Increase_Table_Size(-1));
    EXPECT_EQ(index.Capacity, 80);
    EXPECT_TRUE(index.Increase_Table_Size(0));
}

TEST(SortedIndexClass, SortsBySignedKeyOnlyWhenSearched)
{
    SortedIndexClass<int32_t> index;
    for (int32_t key : {30, -5, 7, INT32_MIN, 12}) {
        index.Add_Index(key, key + 1);
    }
    EXPECT_FALSE(index.IsSorted);
    EXPECT_EQ(Keys(index), (std::vector<int32_t>{30, -5, 7, INT32_MIN, 12}));

    // Even a miss sorts the table. INT32_MIN must come first, which holds only if keys are
    // compared as signed numbers.
    EXPECT_FALSE(index.Is_Present(8));
    EXPECT_TRUE(index.IsSorted);
    EXPECT_EQ(Keys(index), (std::vector<int32_t>{INT32_MIN, -5, 7, 12, 30}));
    EXPECT_EQ(index.Fetch_Index(-5), -4);
    EXPECT_EQ(index.Fetch_Index(INT32_MIN), INT32_MIN + 1);
    // A missing key gives 0, the same as a stored value of 0, so only Is_Present can tell the two
    // apart.
    EXPECT_EQ(index.Fetch_Index(99), 0);

    index.Add_Index(1, 2);
    EXPECT_FALSE(index.IsSorted);
}

TEST(SortedIndexClass, LastHitIsAnsweredFirst)
{
    SortedIndexClass<int32_t> index;
    index.Add_Index(5, 50);
    index.Add_Index(3, 30);
    ASSERT_TRUE(index.Is_Present(3));
    EXPECT_TRUE(index.Is_Archive_Same(3));
    EXPECT_EQ(index.Archive->Value, 30);

    // An add leaves the remembered entry in place; asking for it again needs
    // no sort, asking for anything else does.
    index.Add_Index(1, 10);
    EXPECT_TRUE(index.Is_Present(3));
    EXPECT_FALSE(index.IsSorted);
    EXPECT_TRUE(index.Is_Present(5));
    EXPECT_TRUE(index.IsSorted);
    EXPECT_TRUE(index.Is_Archive_Same(5));

    // Moving the table forgets the remembered entry.
    ASSERT_TRUE(index.Increase_Table_Size(5));
    EXPECT_EQ(index.Archive, nullptr);
    EXPECT_EQ(index.Fetch_Index(5), 50);
}

TEST(SortedIndexClass, RemoveKeepsTheOrderOfTheRest)
{
    SortedIndexClass<int32_t> index;
    for (int32_t key : {4, 1, 3, 2}) {
        index.Add_Index(key, key * 10);
    }
    // This search sorts the table to 1, 2, 3, 4 and makes 2 the remembered entry, so the removal
    // has to close the gap and also forget that entry.
    ASSERT_TRUE(index.Is_Present(2));
    EXPECT_TRUE(index.Remove_Index(2));
    EXPECT_EQ(Keys(index), (std::vector<int32_t>{1, 3, 4}));
    EXPECT_EQ(index.Items[3].Key, 0); // the freed entry is cleared
    EXPECT_EQ(index.Archive, nullptr);
    EXPECT_FALSE(index.Remove_Index(2));
    EXPECT_EQ(index.Count, 3);
    EXPECT_EQ(index.Fetch_Index(4), 40);

    index.Clear();
    EXPECT_EQ(index.Count, 0);
    EXPECT_EQ(index.Capacity, 0);
    EXPECT_FALSE(index.Is_Present(4));
    EXPECT_TRUE(index.Add_Index(4, 1));
}

} // namespace
