/*
 * Checks the hash of wide text against values worked out by hand, then a set of wide strings built
 * on buckets that grow with the number of entries.
 */
#include "foundation/wide_string_set.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The hash starts from the length, then adds each unit and its index and rotates the sum left by
// 8. For "ABCD" the sum before the last rotation is 0x45434547, which turns into 0x43454745.
TEST(WideTextHash, HandWorkedValues)
{
    EXPECT_EQ(Wide_Text_Hash(nullptr), 0u);
    EXPECT_EQ(Wide_Text_Hash(u""), 0u);
    // "A": (1 + 65 + 0) rotated left by 8.
    EXPECT_EQ(Wide_Text_Hash(u"A"), 0x4200u);
    // "AB": 2 + 65 + 0 = 0x43 -> 0x4300; + 66 + 1 = 0x4343 -> 0x434300.
    EXPECT_EQ(Wide_Text_Hash(u"AB"), 0x434300u);
    // Units are read unsigned: 1 + 0xFFFF = 0x10000 -> 0x1000000.
    EXPECT_EQ(Wide_Text_Hash(u"\uFFFF"), 0x1000000u);
    // The top byte wraps round into the bottom.
    EXPECT_EQ(Wide_Text_Hash(u"ABCD"), 0x43454745u);
}

TEST(WideStringSet, InsertFindAndGrowth)
{
    WideStringSet set;
    EXPECT_FALSE(set.Find(u"a"));
    EXPECT_TRUE(set.Insert(u"a"));
    EXPECT_FALSE(set.Insert(WideString(u"a")));
    EXPECT_TRUE(set.Find(WideString(u"a")));
    EXPECT_FALSE(set.Find(u"A"));
    EXPECT_TRUE(set.Insert(u""));
    // Null text is looked up as the empty string, which was inserted just above.
    EXPECT_TRUE(set.Find(static_cast<const WideChar*>(nullptr)));

    const int32_t initial_buckets = set.Bucket_Count();
    for (int i = 0; i < 200; ++i) {
        set.Insert(WideString().From_Int(i));
    }
    EXPECT_EQ(set.Count(), 202);  // "a", "" and 0..199
    const int32_t buckets = set.Bucket_Count();
    EXPECT_GT(buckets, initial_buckets);
    EXPECT_EQ(buckets & (buckets - 1), 0);
    // At most three quarters full: 202 entries need at least 270 buckets, so with a power of two
    // at least 512.
    EXPECT_LE(set.Count() * 4, buckets * 3);
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(set.Find(WideString().From_Int(i))) << i;
    }
    EXPECT_FALSE(set.Find(u"200"));
}

}  // namespace
