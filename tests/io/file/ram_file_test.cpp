/*
 * Exercises RAMFileClass, which gives a memory block the interface of a file. Two lengths matter
 * throughout: the size of the block, which caps what can be written, and the length of the current
 * content, which Size reports and a reader can reach. Read and Write on a closed file open it for
 * that one call and close it again, while Seek needs an explicit Open. The tests check return
 * values and the bytes that end up in the block.
 */
#include "io/file/ram_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/temp_folder.h"

namespace {

TEST(RAMFileTest, ReadsAGivenBlockWithoutAnExplicitOpen)
{
    std::vector<uint8_t> text = Counting_Bytes(100, 'A');
    RAMFileClass file(text.data(), 100);
    std::vector<uint8_t> out(150);
    EXPECT_EQ(file.Size(), 100);
    EXPECT_EQ(file.Read(out.data(), 150), 100);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(std::memcmp(out.data(), text.data(), 100), 0);
    EXPECT_STREQ(file.File_Name(), "UNKNOWN");
    EXPECT_STREQ(file.Set_Name("x"), "UNKNOWN");
}

TEST(RAMFileTest, WritingRightsDecideWhatContentSurvives)
{
    std::vector<uint8_t> block(100, 0x55);
    RAMFileClass file(block.data(), 100);
    EXPECT_EQ(file.Write("0123456789", 10), 10);  // implicit write-only open empties it
    EXPECT_EQ(file.Size(), 10);
    EXPECT_FALSE(file.Is_Open());

    // Wraps the same block as the object above and writes the same ten digits at offset 0, so the
    // final read through the first object finds them either way.
    RAMFileClass kept(block.data(), 100);
    ASSERT_EQ(kept.Open(FILE_READ_WRITE), 1);
    EXPECT_EQ(kept.Write("0123456789", 10), 10);
    EXPECT_EQ(kept.Size(), 100);
    kept.Close();

    // Written content survives Close and reads back.
    std::vector<uint8_t> out(10);
    EXPECT_EQ(file.Read(out.data(), 10), 10);
    EXPECT_EQ(std::memcmp(out.data(), "0123456789", 10), 0);
}

TEST(RAMFileTest, AccessRightsGateReadAndWrite)
{
    std::vector<uint8_t> block(16);
    RAMFileClass file(block.data(), 16);
    uint8_t byte = 1;
    ASSERT_EQ(file.Open(FILE_READ), 1);
    EXPECT_EQ(file.Open(FILE_READ), 0);  // already open
    EXPECT_TRUE(file.Is_Open());
    EXPECT_EQ(file.Write(&byte, 1), 0);
    file.Close();
    ASSERT_EQ(file.Open(FILE_WRITE), 1);
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Create(), 0);  // open
    file.Close();
    EXPECT_EQ(file.Create(), 1);
    EXPECT_EQ(file.Size(), 0);
}

TEST(RAMFileTest, SeekIsClampedToTheLimitOfItsRights)
{
    std::vector<uint8_t> block(100);
    struct Case {
        int32_t Rights, Position, Direction, Result;
    };
    for (const Case& c : {
             Case{FILE_READ_WRITE, 0, FILE_SEEK_END, 100},
             Case{FILE_READ, 0, FILE_SEEK_END, 40},
             Case{FILE_READ, -5, FILE_SEEK_START, 0},
             Case{FILE_READ, 500, FILE_SEEK_START, 40},
             Case{FILE_READ_WRITE, 500, FILE_SEEK_START, 100},
             Case{FILE_READ, 10, FILE_SEEK_CURRENT, 10},
             Case{FILE_READ, -2147483647, FILE_SEEK_CURRENT, 0},
             Case{FILE_READ, 7, 9, 0},
         }) {
        RAMFileClass file(block.data(), 100);
        // Content shorter than the block separates the two limits: 40 for a read-only open, 100
        // for a writable one. A seek to 500 therefore stops at 40 or 100, and direction 9, which
        // is none of the three, yields 0.
        file.Length = 40;
        ASSERT_EQ(file.Open(c.Rights), 1);
        EXPECT_EQ(file.Seek(c.Position, c.Direction), c.Result) << c.Rights << " " << c.Position;
    }

    RAMFileClass closed(block.data(), 100);
    EXPECT_EQ(closed.Seek(30, FILE_SEEK_START), 0);

    // Seeking past the content in a writable file extends it.
    RAMFileClass file(block.data(), 100);
    file.Length = 40;
    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);
    EXPECT_EQ(file.Seek(60, FILE_SEEK_START), 60);
    EXPECT_EQ(file.Size(), 60);
}

TEST(RAMFileTest, WriteStopsAtTheEndOfTheBlock)
{
    std::vector<uint8_t> block(8);
    RAMFileClass file(block.data(), 8);
    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);
    // From position 5 only offsets 5, 6 and 7 are left, so "abc" fits and 'c' lands in the last
    // byte. The next write finds no room and returns 0.
    file.Seek(5, FILE_SEEK_START);
    EXPECT_EQ(file.Write("abcdef", 6), 3);
    EXPECT_EQ(file.Write("g", 1), 0);
    EXPECT_EQ(block[7], 'c');
}

// An allocated block counts as content from the start; it must read as
// zeros, not as whatever the heap held.
TEST(RAMFileTest, AllocatedBlockIsZeroed)
{
    // Leave a dirty block of the same size for the allocator to hand back.
    auto* dirty = new uint8_t[512];
    std::memset(dirty, 0xCC, 512);
    delete[] dirty;

    RAMFileClass file(nullptr, 512);
    EXPECT_TRUE(file.IsAllocated);
    EXPECT_EQ(file.Size(), 512);
    // Prefilled with a non-zero value so that the zeros compared below can only come from the
    // read.
    std::vector<uint8_t> out(512, 0xEE);
    EXPECT_EQ(file.Read(out.data(), 512), 512);
    EXPECT_EQ(out, std::vector<uint8_t>(512, 0));
}

TEST(RAMFileTest, WithoutABlockNothingWorks)
{
    RAMFileClass file(nullptr, 0);
    uint8_t byte = 0;
    EXPECT_EQ(file.Open(FILE_READ), 0);
    EXPECT_EQ(file.Read(&byte, 1), 0);
    EXPECT_EQ(file.Write(&byte, 1), 0);
    EXPECT_EQ(file.Size(), 0);
    // A negative size counts as no content, even with a valid pointer.
    RAMFileClass negative(&byte, -4);
    EXPECT_EQ(negative.Size(), 0);
}

}  // namespace
