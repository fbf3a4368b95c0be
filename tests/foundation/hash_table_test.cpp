#include "foundation/hash_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A name hash whose result is negative for bytes above 127.
int32_t Name_Hash(const HashString& key)
{
    int32_t h = 0;
    for (const char* c = key.Peek(); *c != 0; ++c) {
        h = (static_cast<signed char>(*c) + h * 26) % 31;
    }
    return h % 31;
}

TEST(HashString, FoldsToUpperCaseAndComparesBytes)
{
    EXPECT_STREQ(HashString("temperat.pal").Peek(), "TEMPERAT.PAL");
    EXPECT_TRUE(HashString("Snow") == HashString("SNOW"));
    EXPECT_FALSE(HashString("Snow") == HashString("Snowy"));
    EXPECT_TRUE(HashString().Is_Empty());
    EXPECT_TRUE(HashString(nullptr).Is_Empty());
    EXPECT_TRUE(HashString("").Is_Empty());
    EXPECT_STREQ(HashString("\xE9t\xE9").Peek(), "\xE9T\xE9"); // only a-z fold

    const std::string longer(300, 'q');
    HashString cut(longer.c_str());
    EXPECT_EQ(std::string(cut.Peek()), std::string(255, 'Q'));
}

TEST(HashTableClass, TextKeysFindTheNewestEntryLastToFirst)
{
    HashTableClass<HashString, int> table(10, 31, Name_Hash);
    EXPECT_EQ(table.Bucket_Count(), 31);
    EXPECT_EQ(table.Bucket(0).GrowthStep, 10);

    ASSERT_TRUE(table.Add(HashString("desert"), 1));
    ASSERT_TRUE(table.Add(HashString("snow"), 2));
    ASSERT_TRUE(table.Add(HashString("DESERT"), 3)); // same key again

    ASSERT_NE(table.Find(HashString("Desert")), nullptr);
    EXPECT_EQ(*table.Find(HashString("Desert")), 3);
    EXPECT_EQ(*table.Find(HashString("SNOW")), 2);
    EXPECT_EQ(table.Find(HashString("urban")), nullptr);
    EXPECT_EQ(table.Bucket(table.Bucket_Of(HashString("desert"))).Count(), 2);

    // A negative hash still lands inside the table.
    HashString high("\xF0\xF1\xF2");
    ASSERT_LT(Name_Hash(high), 0);
    const int32_t bucket = table.Bucket_Of(high);
    EXPECT_GE(bucket, 0);
    EXPECT_LT(bucket, 31);
    ASSERT_TRUE(table.Add(high, 4));
    EXPECT_EQ(*table.Find(high), 4);
}

TEST(HashTableClass, CallersCanPlaceEntriesInBucketsThemselves)
{
    // Integer keys, 256 buckets of growth step 20, bucket chosen by the caller
    // from the low nibbles of the two halves of the key.
    HashTableClass<unsigned int, unsigned int> table(20, 256, nullptr);
    auto bucket_of = [](unsigned int key) { return int32_t(((key >> 12) & 0xF0) | (key & 0x0F)); };

    std::vector<unsigned int> keys;
    for (unsigned int low = 1; low <= 4; ++low) {
        for (unsigned int high = 17; high <= 33; high += 16) {
            keys.push_back((low << 16) | high);
        }
    }
    for (unsigned int key : keys) {
        ASSERT_TRUE(table.Bucket(bucket_of(key)).Add(HashObject<unsigned int, unsigned int>(key, key + 1)));
    }
    EXPECT_EQ(table.Bucket(0).GrowthStep, 20);
    // 17 and 33 share their low nibble, so each low value fills one bucket twice.
    EXPECT_EQ(table.Bucket(bucket_of(keys[0])).Count(), 2);
    EXPECT_EQ(table.Bucket(bucket_of(keys[0])).Capacity, 20);

    // The walk goes through the buckets in order, each bucket's entries in order.
    std::vector<std::pair<int32_t, unsigned int>> walked;
    for (HashTableIterator<unsigned int, unsigned int> it(table); !it.Is_Done(); it.Next()) {
        walked.emplace_back(bucket_of(it.Current().Key), it.Current().Key);
        EXPECT_EQ(it.Current().Value, it.Current().Key + 1);
    }
    ASSERT_EQ(walked.size(), keys.size());
    for (size_t i = 1; i < walked.size(); ++i) {
        EXPECT_LE(walked[i - 1].first, walked[i].first);
        if (walked[i - 1].first == walked[i].first) {
            EXPECT_LT(walked[i - 1].second, walked[i].second) << "insertion order within a bucket";
        }
    }

    table.Bucket(bucket_of(keys[0])).Clear();
    EXPECT_EQ(table.Find(keys[0]), nullptr); // no hash function: bucket 0 only
    int count = 0;
    for (HashTableIterator<unsigned int, unsigned int> it(table); !it.Is_Done(); it.Next()) {
        ++count;
    }
    EXPECT_EQ(count, int(keys.size()) - 2);

    HashTableClass<unsigned int, unsigned int> empty(20, 256, nullptr);
    HashTableIterator<unsigned int, unsigned int> none(empty);
    EXPECT_TRUE(none.Is_Done());
}

} // namespace
