/*
 * Runs RawFileClass against real files in a temporary folder and checks results both through the
 * object and by reading the disk directly. The fixture creates files of known bytes; a spy
 * subclass records calls to the Error slot where the reporting of failures matters. Much of the
 * behaviour hangs on state the object carries between calls: its name, its cached size, the window
 * set by Bias and whether it is open. Read and Write open and close a closed file themselves,
 * whereas Seek and the date calls need an earlier Open. QuietFileReads lives outside the objects,
 * so a test that sets it must see it cleared before the next one.
 */
#include "io/file/raw_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "io/fifo_guard.h"
#include "io/temp_folder.h"

namespace {

struct ErrorCall {
    int32_t Code;
    bool CanRetry;
};

// Records what reaches the Error slot.
class SpyFile : public RawFileClass {
public:
    using RawFileClass::RawFileClass;
    // Called through the virtual slot in place of the base handler. The throw on the 101st call
    // turns an endless retry loop into a failed test instead of a hang.
    void Error(int32_t error, bool can_retry, const char*) override
    {
        Errors.push_back({error, can_retry});
        if (Errors.size() > 100) {
            throw std::runtime_error("Error called without end");
        }
    }
    std::vector<ErrorCall> Errors;
};

class RawFileTest : public ::testing::Test {
protected:
    // The byte at offset n holds the value n for small offsets, so a test can tell from the data
    // which part of the file was read.
    std::string Make(const std::string& name, size_t size)
    {
        const std::string path = Folder / name;
        Write_Bytes(path, Counting_Bytes(size));
        return path;
    }
    // GoogleTest builds a new fixture for each test, so files made by one test are not seen by
    // another.
    TempFolder Folder;
};

TEST_F(RawFileTest, OpenMapsRightsAndRejectsOthers)
{
    // The path needs a named string that outlives the file object: the constructor keeps the
    // caller's pointer, and c_str() of a temporary would dangle.
    const std::string path = Make("a.bin", 10);
    SpyFile file(path.c_str());
    for (int32_t rights : {0, 4, -1}) {
        EXPECT_EQ(file.Open(rights), 0) << rights;
        EXPECT_FALSE(file.Is_Open());
    }

    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);  // keeps the content
    EXPECT_EQ(file.Size(), 10);
    file.Close();
    EXPECT_EQ(Read_Bytes(path).size(), 10u);

    ASSERT_EQ(file.Open(FILE_WRITE), 1);  // truncates
    file.Close();
    EXPECT_TRUE(Read_Bytes(path).empty());

    const std::string none = Folder / "none.bin";
    SpyFile missing(none.c_str());
    EXPECT_EQ(missing.Open(FILE_READ), 0);
    EXPECT_TRUE(missing.Errors.empty());  // a failed open is only its result
    EXPECT_EQ(missing.Open(FILE_READ_WRITE), 1);  // created when missing
    missing.Close();
    EXPECT_TRUE(std::filesystem::exists(Folder / "none.bin"));

    SpyFile folder(Folder.Path.c_str());
    EXPECT_EQ(folder.Open(FILE_READ), 0);
    EXPECT_FALSE(folder.Is_Available(0));
}

TEST_F(RawFileTest, ReadAndWriteOpenAndCloseAroundThemselves)
{
    const std::string path = Make("ten.bin", 10);
    RawFileClass file(path.c_str());
    std::vector<uint8_t> buffer(100);
    EXPECT_EQ(file.Read(buffer.data(), 100), 10);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_EQ(buffer[9], 9);

    const std::string out_path = Folder / "out.bin";
    RawFileClass out(out_path.c_str());
    EXPECT_EQ(out.Write("abc", 3), 3);
    EXPECT_FALSE(out.Is_Open());
    EXPECT_EQ(Read_Bytes(Folder / "out.bin"), (std::vector<uint8_t>{'a', 'b', 'c'}));

    const std::string missing_path = Folder / "missing.bin";
    RawFileClass missing(missing_path.c_str());
    EXPECT_EQ(missing.Read(buffer.data(), 10), 0);
}

TEST_F(RawFileTest, WindowLimitsSizeSeekAndRead)
{
    const std::string path = Make("big.bin", 1000);
    RawFileClass file(path.c_str());
    // The window covers file offsets 100 to 149. Positions passed to and returned by Seek count
    // from its start, so they run from 0 to 50.
    file.Bias(100, 50);
    EXPECT_EQ(file.Size(), 50);
    ASSERT_EQ(file.Open(FILE_READ), 1);
    EXPECT_EQ(file.Seek(0, FILE_SEEK_CURRENT), 0);  // open starts at the window
    EXPECT_EQ(file.Seek(0, FILE_SEEK_END), 50);
    EXPECT_EQ(file.Seek(80, FILE_SEEK_START), 50);
    EXPECT_EQ(file.Seek(-5, FILE_SEEK_START), 0);
    EXPECT_EQ(file.Seek(5, FILE_SEEK_START), 5);
    EXPECT_EQ(file.Seek(-10, FILE_SEEK_CURRENT), 0);
    // 50 - 60 falls below the window and stops at 0. The read that follows relies on this position
    // to deliver the whole window.
    EXPECT_EQ(file.Seek(-60, FILE_SEEK_END), 0);

    std::vector<uint8_t> buffer(100, 0xEE);
    EXPECT_EQ(file.Read(buffer.data(), 100), 50);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(buffer[i], static_cast<uint8_t>(100 + i));
    }
    // The untouched filler shows that the read stored nothing past the 50 bytes it reported.
    EXPECT_EQ(buffer[50], 0xEE);
    EXPECT_EQ(file.Read(buffer.data(), 1), 0);

    // A window within the window, then none.
    file.Bias(10, 5);
    // Starts add up: 100 + 10 = 110. The file is still open and stood at the end of the old
    // window, yet the next read begins at 110, so Bias also moves the file position.
    EXPECT_EQ(file.BiasStart, 110);
    EXPECT_EQ(file.Size(), 5);
    EXPECT_EQ(file.Read(buffer.data(), 100), 5);
    EXPECT_EQ(buffer[0], 110);
    // A start of 0 removes the window even though a length is passed; -1 in BiasLength means there
    // is no limit.
    file.Bias(0, 5);
    EXPECT_EQ(file.BiasLength, -1);
    EXPECT_EQ(file.Size(), 1000);
}

// A window reaching past the end of the one it narrows would promise bytes
// the file does not have: it is cut to what is there.
TEST_F(RawFileTest, WindowStaysInsideTheFile)
{
    const std::string path = Make("big.bin", 1000);
    struct Case {
        int32_t Start, Length, Size;
    };
    // With 1000 bytes on disk, a start of 900 leaves 100 of the 500 asked for. Length -1 means up
    // to the end, giving 1000 - 100 = 900. A start at or past the end leaves an empty window, not
    // a negative size.
    for (const Case& c : {Case{900, 500, 100}, Case{100, -1, 900}, Case{1200, 10, 0}, Case{1000, -1, 0}}) {
        RawFileClass file(path.c_str());
        file.Bias(c.Start, c.Length);
        EXPECT_EQ(file.Size(), c.Size) << c.Start << "," << c.Length;
        std::vector<uint8_t> buffer(1000);
        EXPECT_EQ(file.Read(buffer.data(), 1000), c.Size);
    }
}

TEST_F(RawFileTest, WriteBeyondTheWindowGrowsIt)
{
    const std::string path = Make("big.bin", 200);
    RawFileClass file(path.c_str());
    file.Bias(100, 50);
    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);
    // Position 40 in the window is file offset 140, so twelve bytes fill offsets 140 to 151. The
    // window grows from 50 to 40 + 12 = 52, and the final 'B' sits at 151.
    file.Seek(40, FILE_SEEK_START);
    EXPECT_EQ(file.Write("0123456789AB", 12), 12);
    EXPECT_EQ(file.Size(), 52);
    EXPECT_EQ(Read_Bytes(path)[151], 'B');
}

TEST_F(RawFileTest, SizeIsCachedUntilTheNameChanges)
{
    const std::string path = Folder / "late.bin";
    RawFileClass file(path.c_str());
    EXPECT_EQ(file.Size(), 0);  // cannot be opened
    Write_Bytes(path, Counting_Bytes(30));
    // The 0 from the failed attempt is cached like any other size, so the file that has since
    // appeared goes unnoticed.
    EXPECT_EQ(file.Size(), 0);
    // Setting a name drops the cached size even when the text is the same. The later growth to 40
    // bytes on disk is again not seen.
    file.Set_Name(path.c_str());
    EXPECT_EQ(file.Size(), 30);
    Write_Bytes(path, Counting_Bytes(40));
    EXPECT_EQ(file.Size(), 30);
}

// Opening for writing empties the file; the size cached before must not
// survive it.
TEST_F(RawFileTest, TruncatingWriteDropsTheCachedSize)
{
    const std::string path = Make("ten.bin", 10);
    RawFileClass file(path.c_str());
    // This call is needed to fill the cache; without it the test could not catch a stale 10.
    EXPECT_EQ(file.Size(), 10);
    EXPECT_EQ(file.Write("xyz", 3), 3);
    EXPECT_EQ(file.Size(), 3);
    std::vector<uint8_t> buffer(10);
    EXPECT_EQ(file.Read(buffer.data(), 10), 3);
}

TEST_F(RawFileTest, IsAvailableTestsWithoutLeavingTheFileOpen)
{
    const std::string present = Make("here.bin", 1);
    RawFileClass file(present.c_str());
    EXPECT_TRUE(file.Is_Available(0));
    EXPECT_FALSE(file.Is_Open());

    const std::string gone = Folder / "gone.bin";
    RawFileClass missing(gone.c_str());
    EXPECT_FALSE(missing.Is_Available(0));
    // With 1 the answer is yes although nothing exists on disk. A name is still required, as the
    // nameless object below shows.
    EXPECT_TRUE(missing.Is_Available(1));
    EXPECT_FALSE(missing.Is_Open());

    RawFileClass nameless;
    EXPECT_FALSE(nameless.Is_Available(1));
}

TEST_F(RawFileTest, NamesAreCopiedAndDropped)
{
    const std::string path = Make("n.bin", 1);
    SpyFile file(path.c_str());
    // EXPECT_EQ on two char pointers compares addresses, not text, which is what tells a borrowed
    // name from a copied one here.
    EXPECT_EQ(file.File_Name(), path.c_str());  // the caller's text, not a copy
    EXPECT_EQ(file.Set_Name(nullptr), nullptr);
    EXPECT_EQ(file.File_Name(), path.c_str());  // a constructor's name stays

    std::string temporary = path;
    const char* copy = file.Set_Name(temporary.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, temporary.c_str());
    // Overwriting the source in place would show through if Set_Name had kept the pointer.
    temporary.assign(temporary.size(), 'x');
    EXPECT_STREQ(file.File_Name(), path.c_str());

    // Now the name is a copy made by Set_Name, so null drops it and leaves the object nameless,
    // unlike the constructor's name above. Open then reports ENOENT through Error and rules out a
    // retry.
    EXPECT_EQ(file.Set_Name(nullptr), nullptr);
    EXPECT_EQ(file.File_Name(), nullptr);
    EXPECT_EQ(file.Open(FILE_READ), 0);
    ASSERT_EQ(file.Errors.size(), 1u);
    EXPECT_EQ(file.Errors[0].Code, ENOENT);
    EXPECT_FALSE(file.Errors[0].CanRetry);
}

TEST_F(RawFileTest, SeekNeedsAnOpenFile)
{
    const std::string path = Make("s.bin", 10);
    SpyFile file(path.c_str());
    // Unlike Read and Write, Seek does not open the file for itself; it reports EBADF and returns
    // 0.
    EXPECT_EQ(file.Seek(5, FILE_SEEK_START), 0);
    ASSERT_EQ(file.Errors.size(), 1u);
    EXPECT_EQ(file.Errors[0].Code, EBADF);

    ASSERT_EQ(file.Open(FILE_READ), 1);
    EXPECT_EQ(file.Seek(4, FILE_SEEK_START), 4);
    EXPECT_EQ(file.Seek(2, FILE_SEEK_CURRENT), 6);
    EXPECT_EQ(file.Seek(-1, FILE_SEEK_END), 9);
    EXPECT_EQ(file.Seek(0, 3), 0);  // no such direction
    EXPECT_EQ(file.Errors.back().Code, EINVAL);
}

TEST_F(RawFileTest, DateAndTimeInDosPacking)
{
    const std::string path = Make("d.bin", 1);
    RawFileClass file(path.c_str());
    // 2001-06-15 13:45:30
    const uint32_t packed = (21u << 9 | 6u << 5 | 15u) << 16 | (13u << 11 | 45u << 5 | 15u);
    // In the packed value the year counts from 1980, so 21 is 2001, and seconds are stored halved,
    // so 15 is 30. The date fills the upper 16 bits and the time the lower. Both calls need an
    // open file, hence 0 and false here.
    EXPECT_EQ(file.Get_Date_Time(), 0u);
    EXPECT_FALSE(file.Set_Date_Time(packed));

    ASSERT_EQ(file.Open(FILE_READ), 1);
    EXPECT_NE(file.Get_Date_Time(), 0u);
    EXPECT_TRUE(file.Set_Date_Time(packed));
    EXPECT_EQ(file.Get_Date_Time(), packed);
    // Month 13, and 30 February.
    EXPECT_FALSE(file.Set_Date_Time((21u << 9 | 13u << 5 | 1u) << 16));
    EXPECT_FALSE(file.Set_Date_Time((21u << 9 | 2u << 5 | 30u) << 16));
    // Rejected values must leave the earlier stamp in place. Day 30 fits its bit field, so
    // refusing it for February takes a calendar check, not just a range check.
    EXPECT_EQ(file.Get_Date_Time(), packed);
}

TEST_F(RawFileTest, CreateEmptiesAndDeleteRemoves)
{
    const std::string path = Make("c.bin", 10);
    SpyFile file(path.c_str());
    EXPECT_EQ(file.Create(), 1);
    EXPECT_FALSE(file.Is_Open());
    EXPECT_TRUE(Read_Bytes(path).empty());

    EXPECT_EQ(file.Delete(), 1);
    EXPECT_FALSE(std::filesystem::exists(path));
    // A file that is already gone gives only a 0 result, with no Error call; a missing name,
    // tested below, is reported as ENOENT.
    EXPECT_EQ(file.Delete(), 0);
    EXPECT_TRUE(file.Errors.empty());

    SpyFile nameless;
    EXPECT_EQ(nameless.Delete(), 0);
    ASSERT_EQ(nameless.Errors.size(), 1u);
    EXPECT_EQ(nameless.Errors[0].Code, ENOENT);
}

TEST_F(RawFileTest, WindowsNamesFindTheFile)
{
    std::filesystem::create_directory(Folder.Path / "Data");
    Write_Bytes(Folder / "Data/Rules.ini", {'[', ']'});
    // Differs from the path on disk in both separator and letter case, so on a case-sensitive
    // system a plain open would not find it.
    const std::string windows_name = Folder.Path.string() + "\\DATA\\rules.INI";
    RawFileClass file(windows_name.c_str());
    EXPECT_TRUE(file.Is_Available(0));
    EXPECT_EQ(file.Size(), 2);

    // A new file lands in the existing folder, under the name as written.
    const std::string new_name = Folder.Path.string() + "\\data\\New.TXT";
    RawFileClass created(new_name.c_str());
    EXPECT_EQ(created.Write("z", 1), 1);
    EXPECT_TRUE(std::filesystem::exists(Folder.Path / "Data/New.TXT"));
}

// What is only read must be a regular file: a pipe held the open until a
// writer came, a device read without end. Either is refused at once, as a
// folder is; written to, they open as before.
TEST_F(RawFileTest, OnlyARegularFileOpensForReading)
{
    FifoGuard pipe(Folder / "PIPE.INI");
    ASSERT_TRUE(pipe.Made);
    // Nothing writes to the pipe, so an open that waited for a writer would hang the test here.
    for (const std::string& path : {pipe.Path, std::string("/dev/zero"), Folder.Path.string()}) {
        RawFileClass file(path.c_str());
        EXPECT_EQ(file.Open(FILE_READ), 0) << path;
        EXPECT_FALSE(file.Is_Open()) << path;
        EXPECT_FALSE(file.Is_Available()) << path;
        char byte = 0;
        EXPECT_EQ(file.Read(&byte, 1), 0) << path;
    }
    RawFileClass null("/dev/null");
    EXPECT_EQ(null.Open(FILE_WRITE), 1);
    const std::string plain = Make("plain.ini", 3);
    RawFileClass file(plain.c_str());
    ASSERT_EQ(file.Open(FILE_READ), 1);
    uint8_t bytes[4] = {};
    EXPECT_EQ(file.Read(bytes, 4), 3);
}

// A read failure that Error cannot cure must end the read, not loop.
TEST_F(RawFileTest, ReadGivesUpAfterRepeatedFailures)
{
    // Reading address 0 of the process's own memory fails with EIO.
    if (!std::filesystem::exists("/proc/self/mem")) {
        GTEST_SKIP() << "no /proc";
    }
    // This entry presents itself as a regular file, so it passes the check made on opening and the
    // failure comes only at the read.
    SpyFile file("/proc/self/mem");
    ASSERT_EQ(file.Open(FILE_READ), 1);
    uint8_t buffer[16];
    EXPECT_EQ(file.Read(buffer, 16), 0);
    // Each failed attempt makes one Error call. The first still allows a retry and the last does
    // not, which is how the handler learns that the read is being given up.
    ASSERT_EQ(file.Errors.size(), static_cast<size_t>(RawFileClass::READ_RETRY_LIMIT));
    EXPECT_TRUE(file.Errors.front().CanRetry);
    EXPECT_FALSE(file.Errors.back().CanRetry);

    file.Errors.clear();
    // The flag silences Error for one read and is cleared by it, so a caller must set it again
    // before each read that should stay quiet.
    QuietFileReads = true;
    EXPECT_EQ(file.Read(buffer, 16), 0);
    EXPECT_TRUE(file.Errors.empty());
    EXPECT_FALSE(QuietFileReads);  // cleared by the read
}

// One thread's reads must not clear the flag that another thread has set
// around its own reads.
TEST_F(RawFileTest, QuietReadsIsPerThread)
{
    const std::string path = Make("q.bin", 4);
    QuietFileReads = true;
    std::thread other([&] {
        RawFileClass file(path.c_str());
        uint8_t buffer[4];
        file.Read(buffer, 4);
    });
    // Waiting for the thread guarantees its read has finished before the flag is checked on this
    // one.
    other.join();
    EXPECT_TRUE(QuietFileReads);
    // No read on this thread has cleared the flag, so it is reset by hand; otherwise it would
    // carry over into later tests run on the same thread.
    QuietFileReads = false;
}

}  // namespace
