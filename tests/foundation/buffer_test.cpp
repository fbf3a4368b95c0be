/*
 * Checks when a buffer owns its bytes: a null pointer with a positive size makes it allocate,
 * while a given pointer is only borrowed. Copying follows the same split, so an owning source is
 * duplicated and a borrowing one is shared.
 */
#include "foundation/buffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BufferClass, OwnsOnlyWhatItAllocates)
{
    char outside[8] = "bytes";
    BufferClass borrowed(outside, 8);
    EXPECT_EQ(borrowed.Data, outside);
    EXPECT_EQ(borrowed.Size, 8);
    EXPECT_FALSE(borrowed.OwnsData);

    BufferClass owned(nullptr, 16);
    ASSERT_NE(owned.Data, nullptr);
    EXPECT_EQ(owned.Size, 16);
    EXPECT_TRUE(owned.OwnsData);

    // Zero and negative sizes end in the same empty state; the -4 must not survive in Size.
    for (int size : {0, -4}) {
        BufferClass empty(nullptr, size);
        EXPECT_EQ(empty.Data, nullptr);
        EXPECT_EQ(empty.Size, 0);
        EXPECT_FALSE(empty.OwnsData);
    }

    // Destruction leaves borrowed bytes alone.
    { BufferClass block(outside, 8); }
    EXPECT_STREQ(outside, "bytes");
}

TEST(BufferClass, CopiesDuplicateOwnedBytesAndShareBorrowedOnes)
{
    BufferClass owned(nullptr, 4);
    std::memcpy(owned.Data, "abcd", 4);

    BufferClass copy(owned);
    ASSERT_TRUE(copy.OwnsData);
    EXPECT_NE(copy.Data, owned.Data);
    EXPECT_EQ(std::memcmp(copy.Data, "abcd", 4), 0);

    char outside[4] = {};
    BufferClass target(nullptr, 32);
    target = BufferClass(outside, 4);
    EXPECT_EQ(target.Data, outside);
    EXPECT_EQ(target.Size, 4);
    EXPECT_FALSE(target.OwnsData);

    target = owned;
    EXPECT_TRUE(target.OwnsData);
    EXPECT_EQ(target.Size, 4);
    static_cast<char*>(target.Data)[0] = 'z';
    EXPECT_EQ(static_cast<char*>(owned.Data)[0], 'a');

    // The reference makes this a self-assignment; the 'z' written above has to outlive it.
    const BufferClass& same = target;
    target = same;
    EXPECT_EQ(static_cast<char*>(target.Data)[0], 'z');
}

} // namespace
