/*
 * Drives a VQASoundRing by hand through both of its ends and checks what comes out. Sound goes in
 * through the pending buffer and Flush; Get_Block passes a block to the deliver callback, and
 * Block_Done gives it back so that its space can be written again. The fixture's callback records
 * the last delivery, which lets a test check the address, the bytes and the returned length
 * together. The earlier tests play loader and sound handler in turn on one thread, with small
 * numbers that can be followed by hand. The final test runs the two roles on real threads and
 * compares the whole stream.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "graphics/movie/vqa/vqa_result.h"
#include "graphics/movie/vqa/vqa_sound_ring.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A ring of Blocks blocks of BlockSize bytes and the fake sound handler that
// takes them.
struct RingFixture {
    static constexpr int32_t BlockSize = 8;

    // With the defaults the ring holds 4 * 8 = 32 bytes, and one Put can bring at most 20.
    explicit RingFixture(int32_t blocks = 4, int32_t pending = 20)
        : Data(static_cast<size_t>(blocks * BlockSize)),
          Extra(static_cast<size_t>(VQASoundRing::Extra_Bytes(blocks, BlockSize, pending)))
    {
        // The ring is given raw pointers into Data and Extra, so neither vector may be resized
        // afterwards. They are declared before Ring and therefore outlive it. The callback context
        // is this very object, so a copy of the fixture would still record into the original.
        Ring.Attach(Data.data(), blocks, BlockSize, Extra.data(), pending);
        Ring.Set_Deliver(Record, this);
    }

    // Keeps the address as well as a copy of the bytes. The address tells which block, or the
    // silence, was handed out; the copy stays valid when the block is written again.
    static void Record(void* context, const uint8_t* data, int32_t bytes)
    {
        auto* self = static_cast<RingFixture*>(context);
        self->Last = data;
        self->Received = Bytes(data, data + bytes);
    }

    // Decoded sound into the pending buffer, then into the ring.
    int32_t Put(const Bytes& sound)
    {
        // Nothing here checks the size: sound must not be longer than the pending length given to
        // the constructor.
        std::memcpy(Ring.Pending_Area(), sound.data(), sound.size());
        Ring.Set_Pending(static_cast<int32_t>(sound.size()));
        return Ring.Flush();
    }

    const uint8_t* Block(int32_t i) const { return Data.data() + i * BlockSize; }

    Bytes Data;
    Bytes Extra;
    VQASoundRing Ring;
    const uint8_t* Last = nullptr;
    Bytes Received;
};

// Each byte differs from its neighbours, so lost, repeated or shifted sound shows up in a
// comparison. Values wrap after 255.
Bytes Counting(uint8_t first, size_t n)
{
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = static_cast<uint8_t>(first + i);
    }
    return out;
}

}  // namespace

TEST(VQASoundRing, FullBlocksGoOutInOrderAndComeBackEmpty)
{
    RingFixture f;
    // 20 bytes fill blocks 0 and 1 and leave 20 - 16 = 4 in block 2.
    ASSERT_EQ(f.Put(Counting(1, 20)), VQAERR_NONE);
    EXPECT_TRUE(f.Ring.Block_Full(0));
    EXPECT_TRUE(f.Ring.Block_Full(1));
    EXPECT_FALSE(f.Ring.Block_Full(2));  // 4 bytes so far
    EXPECT_EQ(f.Ring.Write_Position(), 20);

    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Last, f.Block(0));
    EXPECT_EQ(f.Received, Counting(1, 8));
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Last, f.Block(1));

    // Only the oldest block handed out (or silence) may come back.
    EXPECT_EQ(f.Ring.Block_Done(f.Block(1)), VQAERR_BLOCK_MISMATCH);
    // The refused return must not have freed anything: block 0 is still the oldest one out.
    EXPECT_TRUE(f.Ring.Block_Full(0));
    EXPECT_EQ(f.Ring.Block_Done(f.Block(0)), VQAERR_NONE);
    EXPECT_FALSE(f.Ring.Block_Full(0));
    EXPECT_EQ(f.Ring.Block_Done(f.Block(1)), VQAERR_NONE);
    EXPECT_FALSE(f.Ring.Block_Full(1));
    // With nothing out any more, the two errors differ: a data block is a mismatch, while silence
    // reports that no block is out.
    EXPECT_EQ(f.Ring.Block_Done(f.Block(1)), VQAERR_BLOCK_MISMATCH);
    EXPECT_EQ(f.Ring.Block_Done(f.Ring.Silence_Block()), VQAERR_NO_BLOCK_OUT);
    EXPECT_EQ(f.Ring.Underruns(), 0u);
}

TEST(VQASoundRing, UnderrunPlaysCountedSilenceBehindTheLastBlock)
{
    RingFixture f;
    // Nothing yet: silence, counted, with no block to hold back.
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Last, f.Ring.Silence_Block());
    EXPECT_EQ(f.Received, Bytes(8, 0));
    EXPECT_EQ(f.Ring.Block_Done(f.Ring.Silence_Block()), VQAERR_NO_BLOCK_OUT);

    ASSERT_EQ(f.Put(Counting(1, 8)), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Last, f.Block(0));
    EXPECT_EQ(f.Ring.Get_Block(), 8);  // block 1 is not full
    EXPECT_EQ(f.Last, f.Ring.Silence_Block());
    // One underrun came from the empty ring at the start, the other from block 1 not being full.
    EXPECT_EQ(f.Ring.Underruns(), 2u);
    EXPECT_NE(f.Ring.Sound_Flags() & VQASND_UNDERRUN, 0u);

    // Block 0 stays full until the silence queued behind it has played.
    EXPECT_EQ(f.Ring.Block_Done(f.Block(0)), VQAERR_NONE);
    EXPECT_TRUE(f.Ring.Block_Full(0));
    EXPECT_EQ(f.Ring.Block_Done(f.Ring.Silence_Block()), VQAERR_NONE);
    EXPECT_FALSE(f.Ring.Block_Full(0));

    // The play position did not move: block 1 is next.
    ASSERT_EQ(f.Put(Counting(9, 8)), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Last, f.Block(1));
    EXPECT_EQ(f.Received, Counting(9, 8));
}

TEST(VQASoundRing, AFullRingWaitsAndTheEndHandsOutThePartialBlock)
{
    RingFixture f;
    ASSERT_EQ(f.Put(Counting(1, 20)), VQAERR_NONE);
    ASSERT_EQ(f.Put(Counting(21, 11)), VQAERR_NONE);
    // 20 + 11 = 31, one byte short of the end of the ring, so block 3 is not full yet.
    EXPECT_EQ(f.Ring.Write_Position(), 31);
    // The sound would end in block 0, which is still full: it waits in the
    // pending buffer.
    EXPECT_EQ(f.Put(Counting(32, 6)), VQAERR_SLEEPING);
    EXPECT_EQ(f.Ring.Pending_Length(), 6);
    EXPECT_EQ(f.Ring.Waits(), 1u);

    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Ring.Block_Done(f.Block(0)), VQAERR_NONE);
    // The waiting sound needs no second copy into the pending buffer. Its 6 bytes put value 32 at
    // position 31 and values 33 to 37 at positions 0 to 4, hence the write position of 5.
    EXPECT_EQ(f.Ring.Flush(), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Write_Position(), 5);
    f.Ring.End();

    // Block i starts with value 1 + 8 * i, so block 3 ends with value 32, the byte that had to
    // wait. Each block is returned before the next is fetched.
    for (int32_t i = 1; i < 4; ++i) {
        EXPECT_EQ(f.Ring.Get_Block(), 8);
        EXPECT_EQ(f.Received, Counting(static_cast<uint8_t>(1 + 8 * i), 8));
        EXPECT_EQ(f.Ring.Block_Done(f.Last), VQAERR_NONE);
    }
    // The rest after the last full block, then nothing.
    EXPECT_EQ(f.Ring.Get_Block(), 5);
    EXPECT_EQ(f.Received, Counting(33, 5));
    EXPECT_NE(f.Ring.Sound_Flags() & VQASND_FINISHED, 0u);
    EXPECT_EQ(f.Ring.Get_Block(), 0);
    EXPECT_EQ(f.Ring.Underruns(), 0u);
}

TEST(VQASoundRing, SoundThatCanNeverFitIsRefused)
{
    // The pending buffer is larger than the 32-byte ring here, so that the ring's own limit is
    // what refuses the sound.
    RingFixture f(4, 40);
    ASSERT_EQ(f.Put(Counting(1, 4)), VQAERR_NONE);
    // 29 bytes after 4 in a block would overwrite the block's start.
    EXPECT_EQ(f.Put(Counting(5, 29)), VQAERR_READ);
    // 4 + 28 = 32 is the largest sound that fits from this position. It ends exactly at the ring's
    // end, so the write position wraps to 0.
    EXPECT_EQ(f.Put(Counting(5, 28)), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Write_Position(), 0);
}

TEST(VQASoundRing, SkippedBytesCarryAcrossChunks)
{
    RingFixture f;
    f.Ring.Set_Skip(10);
    // All 6 bytes are skipped, which leaves 4 to skip in the next chunk. That one loses values 7
    // to 10, and its remaining 8 bytes, 11 to 18, fill block 0.
    ASSERT_EQ(f.Put(Counting(1, 6)), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Write_Position(), 0);
    ASSERT_EQ(f.Put(Counting(7, 12)), VQAERR_NONE);
    EXPECT_EQ(f.Ring.Write_Position(), 8);
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Received, Counting(11, 8));
}

TEST(VQASoundRing, LeadSilenceAndDirectPlacement)
{
    RingFixture f;
    // 12 bytes of silence fill block 0 and half of block 1. With the write position no longer at
    // the start, direct placement is refused until Clear.
    f.Ring.Lead_Silence(12);
    EXPECT_TRUE(f.Ring.Block_Full(0));
    EXPECT_FALSE(f.Ring.Block_Full(1));
    EXPECT_EQ(f.Ring.Write_Position(), 12);
    EXPECT_FALSE(f.Ring.Can_Place_Direct());

    f.Ring.Clear();
    EXPECT_TRUE(f.Ring.Can_Place_Direct());
    f.Ring.Set_Skip(3);
    const Bytes sound = Counting(1, 24);
    // Writes straight into the ring's storage, past the pending buffer. Commit_Direct then has to
    // account for the bytes, and the skip applies here too: 24 - 3 = 21 bytes remain, two full
    // blocks and 5 bytes, and the first block starts with value 4.
    std::memcpy(f.Data.data(), sound.data(), sound.size());
    f.Ring.Commit_Direct(24);
    EXPECT_EQ(f.Ring.Write_Position(), 21);
    EXPECT_TRUE(f.Ring.Block_Full(1));
    EXPECT_FALSE(f.Ring.Block_Full(2));
    EXPECT_EQ(f.Ring.Get_Block(), 8);
    EXPECT_EQ(f.Received, Counting(4, 8));
}

TEST(VQASoundRing, SyncReportsARingAboutToRunDry)
{
    RingFixture f;
    f.Ring.Set_Sync(true);
    ASSERT_EQ(f.Put(Counting(1, 16)), VQAERR_NONE);
    // Block 1 is still full behind the block just taken, so the ring is not dry yet.
    f.Ring.Get_Block();
    EXPECT_FALSE(f.Ring.Take_Dry());
    f.Ring.Get_Block();  // block 2 is empty
    EXPECT_TRUE(f.Ring.Take_Dry());
    // Take_Dry clears the report as it reads it, so one dry spell is seen once.
    EXPECT_FALSE(f.Ring.Take_Dry());
    f.Ring.End();
    // After End an empty ring is the expected finish and is not reported as dry.
    f.Ring.Get_Block();
    EXPECT_FALSE(f.Ring.Take_Dry());
}

// The loader and the sound handler's thread share the ring without a lock.
// Run under ThreadSanitizer too: a block's data must pass between the
// threads only through its full flag.
TEST(VQASoundRing, LoaderAndHandlerThreadsShareTheRing)
{
    struct Consumer {
        Bytes Heard;
        const uint8_t* Last = nullptr;
        const uint8_t* Silence = nullptr;
        static void Take(void* context, const uint8_t* data, int32_t bytes)
        {
            auto* self = static_cast<Consumer*>(context);
            self->Last = data;
            // How often the handler runs ahead of the loader depends on scheduling, so silence is
            // left out of the comparison.
            if (data != self->Silence) {
                self->Heard.insert(self->Heard.end(), data, data + bytes);
            }
        }
    };
    constexpr int32_t blocks = 6;
    constexpr int32_t block = 64;
    constexpr int32_t pending = 100;
    Bytes data(blocks * block);
    Bytes extra(static_cast<size_t>(VQASoundRing::Extra_Bytes(blocks, block, pending)));
    VQASoundRing ring;
    ring.Attach(data.data(), blocks, block, extra.data(), pending);
    Consumer consumer;
    // Set before the threads start, because Take compares against it from the handler's thread.
    consumer.Silence = ring.Silence_Block();
    ring.Set_Deliver(Consumer::Take, &consumer);

    Bytes sent;
    std::thread loader([&] {
        uint32_t value = 0;
        for (int32_t chunk = 0; chunk < 400; ++chunk) {
            // Sizes run from 1 to 100, the whole pending buffer. 37 and 100 share no factor, so
            // 400 chunks use each size four times: 20200 bytes, which is more than 52 times round
            // the 384-byte ring.
            const int32_t n = 1 + (chunk * 37) % pending;
            uint8_t* area = ring.Pending_Area();
            for (int32_t i = 0; i < n; ++i) {
                // The period of 251 does not divide the block or ring size, so a stale or swapped
                // block does not match by chance.
                area[i] = static_cast<uint8_t>(value++ % 251);
                sent.push_back(area[i]);
            }
            ring.Set_Pending(n);
            // Flush is repeated on the same pending sound. The area may be filled again only once
            // it stops reporting VQAERR_SLEEPING.
            while (ring.Flush() == VQAERR_SLEEPING) {
                std::this_thread::yield();
            }
        }
        ring.End();
    });
    std::thread handler([&] {
        for (;;) {
            const int32_t bytes = ring.Get_Block();
            // An underrun returns a full block of silence, so 0 means that End was called and the
            // sound is used up.
            if (bytes == 0) {
                break;
            }
            // The result is ignored because returning silence with no block out is an error by
            // design, and underruns are normal here.
            ring.Block_Done(consumer.Last);
            std::this_thread::yield();
        }
    });
    loader.join();
    handler.join();
    // Both vectors are read only after the joins, so they need no lock. The last 20200 - 315 * 64
    // = 40 bytes arrive as a partial block.
    EXPECT_EQ(consumer.Heard, sent);
}
