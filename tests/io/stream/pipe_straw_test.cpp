/*
 * Builds chains of pipes and straws, with memory and file ends, and checks byte counts, neighbour
 * links and flushes. Put pushes bytes along ChainTo, while Get pulls bytes from the link that
 * ChainTo names, so in a straw chain the data runs against the pointer. The tests read both link
 * pointers after each relinking or destruction, since the two sides must agree.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "io/stream/buffer_pipe.h"
#include "io/stream/buffer_straw.h"
#include "io/stream/file_pipe.h"
#include "io/stream/file_straw.h"
#include "io/file/ram_file.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"

namespace {

// Counts what passes through on its way down the chain.
class CountingPipe : public Pipe {
public:
    int32_t Flush() override
    {
        ++Flushes;
        return Pipe::Flush();
    }
    int32_t Put(const void* source, int32_t length) override
    {
        // Counts the bytes offered, not those accepted: the link may count 10 while the end of the
        // chain takes only 8.
        Bytes += length;
        return Pipe::Put(source, length);
    }
    int Flushes = 0;
    int32_t Bytes = 0;
};

TEST(PipeTest, UnchainedEndsAcceptOrDeliverNothing)
{
    Pipe pipe;
    EXPECT_EQ(pipe.Put("0123456789", 10), 10);
    EXPECT_EQ(pipe.Flush(), 0);
    EXPECT_EQ(pipe.End(), 0);
    Straw straw;
    char out[4];
    EXPECT_EQ(straw.Get(out, 4), 0);
}

TEST(PipeTest, ChainPassesBytesToItsEnd)
{
    CountingPipe first, second;
    uint8_t store[8] = {};
    BufferPipe end(store, 8);
    first.Put_To(&second);
    second.Put_To(&end);
    // The 8-byte block takes 8 of the 10 bytes, and that number comes back through both links. The
    // block is then full, so the next Put gets 0.
    EXPECT_EQ(first.Put("0123456789", 10), 8);  // the end's count
    EXPECT_EQ(second.Bytes, 10);
    EXPECT_EQ(first.Put("x", 1), 0);
    EXPECT_EQ(std::memcmp(store, "01234567", 8), 0);
    EXPECT_EQ(first.End(), 0);
    EXPECT_EQ(second.Flushes, 1);
}

TEST(PipeTest, RelinkingDetachesAndFlushesTheOldNeighbours)
{
    CountingPipe a, b, c;
    a.Put_To(&c);
    b.Put_To(&c);  // c leaves a, and is flushed as a lets go of it
    EXPECT_EQ(a.ChainTo, nullptr);
    EXPECT_EQ(b.ChainTo, &c);
    EXPECT_EQ(c.ChainFrom, &b);
    EXPECT_EQ(c.Flushes, 1);

    b.Put_To(&c);  // no change
    EXPECT_EQ(c.Flushes, 1);

    // Letting go with null flushes the pipe that is dropped, just as moving it to another
    // neighbour does.
    b.Put_To(nullptr);
    EXPECT_EQ(c.ChainFrom, nullptr);
    EXPECT_EQ(c.Flushes, 2);
}

TEST(PipeTest, DestroyingTheMiddleSplicesAndFlushesOnce)
{
    CountingPipe first, last;
    auto middle = std::make_unique<CountingPipe>();
    first.Put_To(middle.get());
    middle->Put_To(&last);
    // The destructor joins the two neighbours to each other; the pipe downstream must see one
    // flush, not one for each link changed.
    middle.reset();
    EXPECT_EQ(first.ChainTo, &last);
    EXPECT_EQ(last.ChainFrom, &first);
    EXPECT_EQ(last.Flushes, 1);

    // Ends of a chain: the neighbour is let go without a flush downstream.
    auto tail = std::make_unique<CountingPipe>();
    last.Put_To(tail.get());
    tail.reset();
    EXPECT_EQ(last.ChainTo, nullptr);
    auto head = std::make_unique<CountingPipe>();
    head->Put_To(&first);
    // Taken after head is linked, so a flush caused by the linking itself is not counted.
    const int before = first.Flushes;
    head.reset();
    EXPECT_EQ(first.ChainFrom, nullptr);
    EXPECT_EQ(first.Flushes, before);
}

TEST(StrawTest, RelinkingAndDestroyingSplice)
{
    const char text[] = "abcde";
    BufferStraw source(text, 5);
    Straw a, b;
    a.Get_From(&source);
    b.Get_From(&source);  // source leaves a
    EXPECT_EQ(a.ChainTo, nullptr);
    EXPECT_EQ(source.ChainFrom, &b);

    auto middle = std::make_unique<Straw>();
    // Takes the source away from b, whose ChainTo must then be null.
    middle->Get_From(&source);
    a.Get_From(middle.get());
    EXPECT_EQ(b.ChainTo, nullptr);
    middle.reset();
    EXPECT_EQ(a.ChainTo, &source);
    EXPECT_EQ(source.ChainFrom, &a);
    char out[8];
    // Relinking read nothing from the source, so all 5 bytes are still there.
    EXPECT_EQ(a.Get(out, 8), 5);
}

TEST(BufferEndsTest, CopyUpToTheBlockSize)
{
    const char text[] = "abcde";
    BufferStraw straw(text, 5);
    char out[8];
    EXPECT_EQ(straw.Get(out, 3), 3);
    EXPECT_EQ(straw.Get(out + 3, 3), 2);
    EXPECT_EQ(straw.Get(out, 3), 0);
    EXPECT_EQ(std::memcmp(out, "abcde", 5), 0);
    EXPECT_EQ(straw.Get(nullptr, 3), 0);

    BufferPipe pipe(nullptr, 4);  // allocates its own block
    EXPECT_TRUE(pipe.Buffer.OwnsData);
    EXPECT_EQ(pipe.Put("wxyz!", 5), 4);
    EXPECT_EQ(std::memcmp(pipe.Buffer.Data, "wxyz", 4), 0);
    EXPECT_EQ(pipe.Put(nullptr, 1), 0);
}

// A block of size 0 would take or hand out any amount: refused.
TEST(BufferEndsTest, BlockOfSizeZeroIsRefused)
{
    char block[4] = {'a', 'b', 'c', 'd'};
    BufferPipe pipe(block, 0);
    EXPECT_EQ(pipe.Put("0123456789", 10), 0);
    BufferStraw straw(block, 0);
    char out[10];
    EXPECT_EQ(straw.Get(out, 10), 0);
}

TEST(FileEndsTest, PipeOpensOnceAndEndCloses)
{
    TempFolder folder;
    const std::string path = folder / "out.bin";
    RawFileClass file(path.c_str());
    {
        FilePipe pipe(file);
        EXPECT_EQ(pipe.Put("abc", 3), 3);
        EXPECT_TRUE(file.Is_Open());
        // The file stays open between the two calls, so this text lands behind "abc" instead of
        // starting the file again.
        EXPECT_EQ(pipe.Put("def", 3), 3);
        pipe.End();
        EXPECT_FALSE(file.Is_Open());
    }
    EXPECT_EQ(Read_Bytes(path), (std::vector<uint8_t>{'a', 'b', 'c', 'd', 'e', 'f'}));

    // An open file is its owner's: written into and left open.
    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);
    // The pipe writes at the current position of an open file; from the end, "g" becomes the
    // seventh byte.
    file.Seek(0, FILE_SEEK_END);
    {
        FilePipe pipe(file);
        EXPECT_EQ(pipe.Put("g", 1), 1);
        pipe.End();
    }
    EXPECT_TRUE(file.Is_Open());
    file.Close();
    EXPECT_EQ(Read_Bytes(path).size(), 7u);
}

TEST(FileEndsTest, StrawReadsFromWhereAnOpenFileIs)
{
    std::vector<uint8_t> data = Counting_Bytes(10);
    RAMFileClass file(data.data(), 10);
    uint8_t out[10];
    {
        FileStraw straw(file);
        EXPECT_EQ(straw.Get(out, 4), 4);
        EXPECT_TRUE(file.Is_Open());
    }
    EXPECT_FALSE(file.Is_Open());  // opened by the straw, closed by it

    ASSERT_EQ(file.Open(FILE_READ), 1);
    // Bytes 6 to 9 remain after the seek, hence a count of 4 and a first byte of 6.
    file.Seek(6, FILE_SEEK_START);
    {
        FileStraw straw(file);
        EXPECT_EQ(straw.Get(out, 10), 4);
        EXPECT_EQ(out[0], 6);
    }
    EXPECT_TRUE(file.Is_Open());

    TempFolder folder;
    const std::string missing = folder / "missing.bin";
    RawFileClass absent(missing.c_str());
    // A file that cannot be opened acts as an empty source.
    FileStraw straw(absent);
    EXPECT_EQ(straw.Get(out, 4), 0);
}

}  // namespace
