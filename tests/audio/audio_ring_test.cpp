/*
 * Checks the ring buffer made of linked blocks, through which one writer and one reader pass
 * bytes. A test adds blocks, acquires both sides, moves bytes by copy, file or stdio transfer, and
 * compares counts, positions and contents. Written bytes become readable when the writer commits
 * them, which a plain copy does by itself unless manual commit is on. Log lines are caught in a
 * list, as failed acquires report there. The last test runs the two sides on two threads.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "audio/audio_engine.h"
#include "audio/audio_ring.h"
#include "io/file/ram_file.h"

namespace {

// Shared by the tests because the log handler is a plain function with no object to write to;
// SetUp empties it.
std::vector<std::string> LogLines;

void Record_Log(const char* line)
{
    LogLines.emplace_back(line);
}

class AudioRingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LogLines.clear();
        Set_Audio_Log_Handler(Record_Log);
        Ring = AudioRing_Create();
    }
    void TearDown() override
    {
        AudioRing_Destroy(Ring);
        Set_Audio_Log_Handler(nullptr);
    }
    // Both sides have to be taken before a transfer. Blocks are added first, since the accesses
    // work on the ring's blocks.
    void Acquire_Both()
    {
        Writer = AudioRing_Acquire(Ring, AUDIO_ACCESS_WRITE);
        Reader = AudioRing_Acquire(Ring, AUDIO_ACCESS_READ);
        ASSERT_NE(Writer, nullptr);
        ASSERT_NE(Reader, nullptr);
    }
    AudioRing* Ring = nullptr;
    AudioAccess* Writer = nullptr;
    AudioAccess* Reader = nullptr;
};

TEST_F(AudioRingTest, BlocksMakeTheRing)
{
    EXPECT_EQ(AudioRingBlock_Create(0, 0), nullptr);
    EXPECT_EQ(AudioRingBlock_Create(10, 17), nullptr);
    // The ring's size counts 100 bytes a block, 300 in all; the last argument of 4 adds nothing to
    // it.
    EXPECT_EQ(AudioRing_Add_Blocks(Ring, 3, 100, 4), 3);
    EXPECT_EQ(Ring->BlockCount, 3);
    EXPECT_EQ(AudioRing_Size(Ring), 300);
    AudioRing_Reset(Ring);
    std::vector<AudioRingBlock*> blocks;
    for (AudioNode* node = AudioList_First(&Ring->Blocks); node != nullptr; node = AudioList_Next(node)) {
        AudioRingBlock* block = Audio_Record<AudioRingBlock>(node);
        // After the reset the blocks are numbered from 0 in list order.
        EXPECT_EQ(block->Number, int32_t(blocks.size()));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block->Data) % 16, 0u);
        blocks.push_back(block);
    }
    ASSERT_EQ(blocks.size(), 3u);
    // Blocks follow one another in a circle, so the last leads back to the first. A block alone in
    // the ring has no next one, and gives null instead of itself.
    EXPECT_EQ(AudioRingBlock_Next(blocks[2]), blocks[0]);
    AudioRingBlock_Remove(blocks[1]);
    AudioRingBlock_Remove(blocks[2]);
    EXPECT_EQ(AudioRing_Size(Ring), 100);
    EXPECT_EQ(AudioRingBlock_Next(blocks[0]), nullptr) << "no other block";
    EXPECT_EQ(AudioRingBlock_Next(blocks[1]), nullptr) << "in no ring";
    // A removed block no longer belongs to the ring, so the test destroys both itself. The one
    // still linked is left to AudioRing_Clear.
    AudioRingBlock_Destroy(blocks[1]);
    AudioRingBlock_Destroy(blocks[2]);
    AudioRing_Clear(Ring);
    EXPECT_EQ(Ring->BlockCount, 0);
    EXPECT_EQ(AudioRing_Size(Ring), 0);
}

TEST_F(AudioRingTest, TenByteRing)
{
    ASSERT_EQ(AudioRing_Add_Blocks(Ring, 1, 10, 0), 1);
    Acquire_Both();
    EXPECT_EQ(AudioRing_Writable(Ring), 10);
    EXPECT_EQ(AudioRing_Readable(Ring), 0);
    uint8_t* data = Audio_Record<AudioRingBlock>(AudioList_First(&Ring->Blocks))->Data;

    // With manual commit on, a copy moves the writer on but leaves the reader's count alone until
    // Commit publishes the bytes.
    AudioAccess_Set_Manual_Commit(Writer, 1);
    EXPECT_EQ(AudioAccess_Copy(Writer, const_cast<char*>("ABCDEFGHIJ"), 7), 7);
    EXPECT_EQ(AudioRing_Readable(Ring), 0) << "nothing before the commit";
    EXPECT_EQ(AudioAccess_Commit(Writer), 7);
    EXPECT_EQ(AudioAccess_Bytes_Available(Reader), 7);
    EXPECT_EQ(AudioAccess_Span(Reader), 7);

    // Eight zeroed bytes: the seven that arrive leave the last as the string's end.
    char got[8] = {};
    EXPECT_EQ(AudioAccess_Copy(Reader, got, 10), 7);
    EXPECT_STREQ(got, "ABCDEFG");
    EXPECT_EQ(AudioAccess_Position(Reader), 7u);
    // Seven bytes written and seven read leave all 10 free, but a span cannot cross the end of the
    // block, so only bytes 7 to 9 come in one piece.
    EXPECT_EQ(AudioAccess_Bytes_Available(Writer), 10);
    EXPECT_EQ(AudioAccess_Span(Writer), 3) << "from byte 7 to the end";
    EXPECT_EQ(Writer->Pointer, data + 7);
    // The writer moves over bytes 7 to 9 and wraps. Seven free bytes remain, all in one piece from
    // the start. Nothing is committed yet, which is why the rewind can take these three back.
    EXPECT_EQ(AudioAccess_Advance(Writer, 3), 3);
    EXPECT_EQ(Writer->Pointer, data) << "wrapped to the start";
    EXPECT_EQ(Writer->Span, 7);

    // Forgotten bytes come back; skipped ones are gone.
    AudioAccess_Rewind(Writer);
    EXPECT_EQ(Writer->Pointer, data + 7);
    EXPECT_EQ(Writer->Span, 3);
    // The skip passes over the current span of 3 bytes whatever code it returns, and the commit
    // below publishes them.
    EXPECT_EQ(AudioAccess_Skip(Writer), AUDIO_ERROR_DRIVER);
    EXPECT_EQ(AudioAccess_Commit(Writer), 3);
    EXPECT_EQ(AudioRing_Readable(Ring), 3);
    EXPECT_EQ(AudioAccess_Other(Writer), Reader);
    EXPECT_EQ(AudioAccess_Kind(Reader), AUDIO_ACCESS_READ);
}

TEST_F(AudioRingTest, AcquiringTwiceFails)
{
    AudioRing_Add_Blocks(Ring, 1, 16, 0);
    Acquire_Both();
    EXPECT_EQ(AudioRing_Acquire(Ring, AUDIO_ACCESS_READ), nullptr);
    EXPECT_EQ(AudioRing_Acquire(Ring, AUDIO_ACCESS_WRITE), nullptr);
    EXPECT_EQ(LogLines, (std::vector<std::string>{"Read access to stream failed. Access already acquired.",
                                                  "Write access to stream failed. Access already acquired."}));
    // The ring is reset only when the first side is taken again.
    AudioAccess_Copy(Writer, const_cast<char*>("abcd"), 4);
    AudioAccess_Release(Reader);
    // The writer still holds the ring, so the returning reader finds the four bytes in place.
    EXPECT_EQ(AudioRing_Acquire(Ring, AUDIO_ACCESS_READ), Reader);
    EXPECT_EQ(AudioRing_Readable(Ring), 4);
    AudioAccess_Release(Reader);
    AudioAccess_Release(Writer);
    // A second release of the same side must not count again, or HeldCount would fall to −1.
    AudioAccess_Release(Writer);
    EXPECT_EQ(Ring->HeldCount, 0);
    // With neither side held, this acquire is the first again and empties the ring.
    EXPECT_EQ(AudioRing_Acquire(Ring, AUDIO_ACCESS_READ), Reader);
    EXPECT_EQ(AudioRing_Readable(Ring), 0);
}

// A memory file whose reads and writes fail.
class BrokenFile : public RAMFileClass {
public:
    // No bytes ever reach the buffer, since both overrides fail before any transfer.
    BrokenFile() : RAMFileClass(nullptr, 16) {}
    int32_t Read(void*, int32_t) override { return -1; }
    int32_t Write(const void*, int32_t) override { return -1; }
};

TEST_F(AudioRingTest, FileTransfers)
{
    AudioRing_Add_Blocks(Ring, 3, 7, 0);
    Acquire_Both();
    std::vector<uint8_t> source(30);
    for (size_t i = 0; i < source.size(); ++i) {
        // Values 1 to 30 differ from the zeroed sink, so a byte that never arrived shows up in the
        // comparison.
        source[i] = uint8_t(i + 1);
    }
    RAMFileClass in(source.data(), int32_t(source.size()));
    in.Open(FILE_READ);
    // Starts at −1 so that a count left unset cannot pass for a real one.
    int32_t moved = -1;
    // The result is 1 for a transfer that worked, 2 when the file ended and 0 on failure. A full
    // ring is no failure: it gives 1 with 0 bytes moved.
    EXPECT_EQ(AudioAccess_File_Transfer(Writer, &in, 100, &moved), 1);
    EXPECT_EQ(moved, 21) << "as much as the ring holds";
    EXPECT_TRUE(AudioRing_Is_Full(Ring));
    EXPECT_EQ(AudioAccess_File_Transfer(Writer, &in, 100, &moved), 1);
    EXPECT_EQ(moved, 0) << "a full ring";

    std::vector<uint8_t> sink(40);
    RAMFileClass out(sink.data(), int32_t(sink.size()));
    out.Open(FILE_WRITE);
    EXPECT_EQ(AudioAccess_File_Transfer(Reader, &out, 5, &moved), 1);
    EXPECT_EQ(moved, 5);
    // The five bytes just read make room for five more, 26 of the 30 so far. The next read empties
    // the ring, and the last write finds 4 bytes before the file's end.
    EXPECT_EQ(AudioAccess_File_Transfer(Writer, &in, 100, &moved), 1);
    EXPECT_EQ(moved, 5);
    EXPECT_EQ(AudioAccess_File_Transfer(Reader, &out, 100, &moved), 1);
    EXPECT_EQ(moved, 21);
    EXPECT_EQ(AudioAccess_File_Transfer(Writer, &in, 100, &moved), 2) << "the file's end";
    EXPECT_EQ(moved, 4);
    EXPECT_EQ(AudioAccess_File_Transfer(Reader, &out, 100, &moved), 1);
    EXPECT_EQ(std::vector<uint8_t>(sink.begin(), sink.begin() + 30), source);

    BrokenFile broken;
    broken.Open(FILE_READ);
    // The ring was emptied above, so there is room and the transfer does reach the failing Read.
    EXPECT_EQ(AudioAccess_File_Transfer(Writer, &broken, 10, &moved), 0);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(AudioAccess_Error(Writer), AUDIO_ERROR_DRIVER);
}

TEST_F(AudioRingTest, StdioTransfers)
{
    AudioRing_Add_Blocks(Ring, 2, 5, 0);
    Acquire_Both();
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("0123456789xyz", file);
    // The same stream was just written, and C asks for a repositioning before it may be read.
    std::rewind(file);
    int32_t moved = 0;
    EXPECT_EQ(AudioAccess_Stdio_Transfer(Writer, file, 100, &moved), 1);
    EXPECT_EQ(moved, 10);
    std::FILE* copy = std::tmpfile();
    EXPECT_EQ(AudioAccess_Stdio_Transfer(Reader, copy, 100, &moved), 1);
    EXPECT_EQ(moved, 10);
    // 13 bytes in the file less the 10 already moved leave 3, so this transfer meets the end.
    // These 3 stay in the ring for the failing write below.
    EXPECT_EQ(AudioAccess_Stdio_Transfer(Writer, file, 100, &moved), 2);
    EXPECT_EQ(moved, 3);
    std::rewind(copy);
    char text[16] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof(text), copy), 10u);
    EXPECT_STREQ(text, "0123456789");
    std::fclose(copy);
    std::fclose(file);

    // Writing to a stream opened for reading fails.
    std::FILE* read_only = std::fopen("/dev/null", "r");
    ASSERT_NE(read_only, nullptr);
    EXPECT_EQ(AudioAccess_Stdio_Transfer(Reader, read_only, 100, &moved), 0);
    EXPECT_EQ(AudioAccess_Error(Reader), AUDIO_ERROR_DRIVER);
    std::fclose(read_only);
}

// One thread writes 64 MB in chunks of random sizes while another reads them
// in chunks of other random sizes; every byte arrives, in order. Under
// ThreadSanitizer this shows that the two sides share nothing but their
// published counts.
TEST_F(AudioRingTest, TwoThreadsMoveEveryByteInOrder)
{
    // The ring holds 5 × 4093 = 20465 bytes, and chunks of up to 9000 and 7000 bytes often cross
    // block ends.
    AudioRing_Add_Blocks(Ring, 5, 4093, 3);
    Acquire_Both();
    constexpr uint64_t TOTAL = 64u << 20;
    // Each value depends only on its position, so the reader can work it out without sharing the
    // writer's data. The pattern repeats after 2^21 bytes, far more than the ring holds, so bytes
    // shifted by a whole lap do not go unnoticed.
    const auto pattern = [](uint64_t i) { return uint8_t((i * 2654435761u) >> 13); };

    std::thread writer([&] {
        // Fixed seeds give the same chunk sizes on each run; only the timing of the threads
        // differs.
        std::mt19937 random(1);
        std::vector<uint8_t> chunk(9000);
        uint64_t written = 0;
        while (written < TOTAL) {
            const uint64_t n = std::min<uint64_t>(TOTAL - written, 1 + random() % chunk.size());
            for (uint64_t i = 0; i < n; ++i) {
                chunk[i] = pattern(written + i);
            }
            uint64_t done = 0;
            while (done < n) {
                // A copy takes what fits, so a chunk may need several. A result of 0 means a full
                // ring, and the thread yields to let the reader make room.
                const int32_t copied = AudioAccess_Copy(Writer, chunk.data() + done, int32_t(n - done));
                if (copied == 0) {
                    std::this_thread::yield();
                }
                done += uint64_t(copied);
            }
            written += n;
        }
    });
    std::mt19937 random(2);
    std::vector<uint8_t> chunk(7000);
    uint64_t read = 0;
    uint64_t wrong = 0;
    while (read < TOTAL) {
        const int32_t want = int32_t(1 + random() % chunk.size());
        const int32_t copied = AudioAccess_Copy(Reader, chunk.data(), want);
        if (copied == 0) {
            std::this_thread::yield();
        }
        for (int32_t i = 0; i < copied; ++i) {
            // Counts the mismatches and reports them once at the end, not byte by byte.
            wrong += chunk[size_t(i)] != pattern(read + uint64_t(i)) ? 1 : 0;
        }
        read += uint64_t(copied);
    }
    writer.join();
    EXPECT_EQ(read, TOTAL);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(AudioRing_Readable(Ring), 0);
    EXPECT_EQ(AudioRing_Writable(Ring), AudioRing_Size(Ring));
}

}  // namespace
