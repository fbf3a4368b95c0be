/*
 * Checks the ToolFile calls against real files, links, pipes and devices, mostly inside a
 * temporary folder made by each test. A failure is judged in two ways: by the error text, which
 * must start with the operation and the path and then hold the system's reason, and by what the
 * folder lists afterwards, since an extra name would be a temporary left behind. A success is
 * judged by reading the bytes back. The tests that run tables of cases print the path, text or
 * link of a failing case.
 */
#include "io/file/tool_file_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include "io/temp_folder.h"
#include "tools/tool_run.h"

namespace {

TEST(ToolFileRead, RefusesWhatIsNotAFileOrHasNoEnd)
{
    TempFolder folder;
    Write_Bytes(folder / "small", Counting_Bytes(100));
    struct Case {
        std::string Path;
        size_t Limit;
        const char* Reason;
    };
    const Case cases[] = {
        {folder / "absent", ToolFile::READ_LIMIT, "No such file"},
        {folder.Path.string(), ToolFile::READ_LIMIT, "Is a directory"},
        {folder / "small", 99, "longer than 99 bytes"},
        {"/dev/zero", ToolFile::READ_LIMIT, "longer than"},
    };
    // The limit is inclusive: the 100-byte file fails with 99 here and passes with 100 below.
    // /dev/zero never ends, so reading it must stop at the limit by itself; a size asked for
    // beforehand would not reveal it.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ToolFile::Read(c.Path, bytes, error, c.Limit)) << c.Path;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the message begins with this text.
        EXPECT_EQ(error.rfind("cannot read " + c.Path + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << error;
        EXPECT_TRUE(bytes.empty());
    }
    std::string text;
    std::string error;
    ASSERT_TRUE(ToolFile::Read(folder / "small", text, error, 100)) << error;
    EXPECT_EQ(text.size(), 100u);
    EXPECT_EQ(uint8_t(text[42]), 42);
}

TEST(ToolFileWrite, ReplacesWholeOrLeavesTheOldFile)
{
    TempFolder folder;
    const std::string target = folder / "out.bin";
    Write_Bytes(target, {1, 2, 3});
    std::string error;
    {
        // As on a full disk: the new contents do not fit.
        FileSizeLimit limit(4096);
        // 10,000 bytes do not fit under the 4,096 limit, so the write breaks off part way. The
        // braces keep the limit to this one call; the same write is repeated below without it and
        // must succeed.
        EXPECT_FALSE(ToolFile::Write(target, Counting_Bytes(10000), error));
    }
    EXPECT_EQ(error.rfind("cannot write " + target + ": ", 0), 0u) << error;
    EXPECT_EQ(Read_Bytes(target), (std::vector<uint8_t>{1, 2, 3}));
    // Looking at the target alone would miss a half-written temporary beside it, so the whole
    // folder is listed.
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out.bin"});

    ASSERT_TRUE(ToolFile::Write(target, Counting_Bytes(10000), error)) << error;
    EXPECT_EQ(Read_Bytes(target), Counting_Bytes(10000));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out.bin"});

    // Two targets that cannot be written: one whose parent folders do not exist, and one that is
    // itself a folder.
    EXPECT_FALSE(ToolFile::Write(folder / "no/such/folder", Counting_Bytes(3), error));
    EXPECT_FALSE(ToolFile::Write(folder.Path.string(), Counting_Bytes(3), error));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out.bin"});
}

TEST(ToolFileWrite, NewOnlyNeverReplacesAndOwnerOnlyIsPrivate)
{
    TempFolder folder;
    const std::string target = folder / "key.ini";
    const ToolFile::WriteOptions secret{.NewOnly = true, .OwnerOnly = true};
    std::string error;
    ASSERT_TRUE(ToolFile::Write(target, std::string_view("first"), error, secret)) << error;
    struct stat facts {};
    ASSERT_EQ(::stat(target.c_str(), &facts), 0);
    // The mask drops the file type bits from the mode and keeps the permissions: read and write
    // for the owner, nothing for others.
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    EXPECT_FALSE(ToolFile::Write(target, std::string_view("second"), error, secret));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(ToolFile::Read(target, text, error));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"key.ini"});
}

bool Is_Link(const std::string& path)
{
    struct stat facts {};
    // lstat describes the link itself, where stat would follow it and report the file at its end.
    // A path that does not exist counts as no link.
    return ::lstat(path.c_str(), &facts) == 0 && S_ISLNK(facts.st_mode);
}

// A link stays a link; the file it ends at gets the bytes, the temporary
// made beside that file and gone.
TEST(ToolFileWrite, ALinkIsFollowedToTheFileItNames)
{
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_directory(folder / "links");
    Write_Bytes(folder / "real/old.bin", {9, 9});
    struct Case {
        const char* Link;
        const char* To;
        const char* Target;
    };
    const Case cases[] = {
        {"links/old", "../real/old.bin", "real/old.bin"},
        {"links/new", "../real/new.bin", "real/new.bin"},  // dangling: the file is made
        {"links/absolute", "", "real/absolute.bin"},       // To: the target's whole path
        {"links/chain", "old", "real/old.bin"},            // a link to a link
    };
    // The order of the cases matters: links/chain names links/old, which the first case makes. A
    // relative link is resolved from the folder that holds it, hence the "../real" in the first
    // two.
    for (const Case& c : cases) {
        const std::string to = *c.To != 0 ? std::string(c.To) : folder / c.Target;
        std::filesystem::create_symlink(to, folder / c.Link);
        std::string error;
        ASSERT_TRUE(ToolFile::Write(folder / c.Link, Counting_Bytes(300), error)) << c.Link << ": " << error;
        EXPECT_TRUE(Is_Link(folder / c.Link)) << c.Link;
        EXPECT_EQ(Read_Bytes(folder / c.Target), Counting_Bytes(300)) << c.Link;
    }
    EXPECT_EQ(Folder_Names(folder / "real"), (std::vector<std::string>{"absolute.bin", "new.bin", "old.bin"}));
    EXPECT_EQ(Folder_Names(folder / "links").size(), 4u);

    // A link that leads round in a circle, and a new-only write over a link,
    // are refused and leave everything as it was.
    std::filesystem::create_symlink("loop", folder / "links/loop");
    std::string error;
    EXPECT_FALSE(ToolFile::Write(folder / "links/loop", Counting_Bytes(3), error));
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
    EXPECT_FALSE(ToolFile::Write(folder / "links/new", Counting_Bytes(3), error, {.NewOnly = true}));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    // Still the 300 bytes from the table above, not the 3 of the refused write.
    EXPECT_EQ(Read_Bytes(folder / "real/new.bin"), Counting_Bytes(300));
    EXPECT_EQ(Folder_Names(folder / "real").size(), 3u);
}

// A pipe or a device takes the bytes where it stands, every write checked;
// nothing is put in its place.
TEST(ToolFileWrite, APipeOrADeviceIsWrittenInPlace)
{
    TempFolder folder;
    const std::string pipe = folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::vector<uint8_t> got;
    // Opening a pipe for writing waits until someone opens it for reading, and 200,000 bytes are
    // more than a pipe holds by default, so the reader must run at the same time as the write.
    std::thread reader([&] {
        const int fd = ::open(pipe.c_str(), O_RDONLY | O_CLOEXEC);
        uint8_t chunk[4096];
        // A read gives 0 once the writer has closed its end, which ends the loop; a failed open
        // skips it.
        for (ssize_t n; fd >= 0 && (n = ::read(fd, chunk, sizeof(chunk))) > 0;) {
            got.insert(got.end(), chunk, chunk + n);
        }
        ::close(fd);
    });
    std::string error;
    EXPECT_TRUE(ToolFile::Write(pipe, Counting_Bytes(200000), error)) << error;
    // The thread fills got, so it may be looked at only after the join.
    reader.join();
    EXPECT_EQ(got, Counting_Bytes(200000));
    struct stat facts {};
    ASSERT_EQ(::lstat(pipe.c_str(), &facts), 0);
    EXPECT_TRUE(S_ISFIFO(facts.st_mode));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"pipe"});

    // The devices only where a fault could not replace one: there it showed
    // as "Permission denied".
    if (::access("/dev", W_OK) != 0) {
        EXPECT_TRUE(ToolFile::Write("/dev/null", Counting_Bytes(10), error)) << error;
        EXPECT_FALSE(ToolFile::Write("/dev/full", Counting_Bytes(10), error));
        // /dev/full can be opened but refuses each write, so this message can come only from
        // checking the write itself.
        EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
        for (const char* device : {"/dev/null", "/dev/full"}) {
            ASSERT_EQ(::lstat(device, &facts), 0);
            EXPECT_TRUE(S_ISCHR(facts.st_mode)) << device;
        }
    }
}

TEST(ToolFileRead, ARegularFileIsToldFromAPipeOrADevice)
{
    TempFolder folder;
    Write_Bytes(folder / "plain", {1});
    std::filesystem::create_symlink("plain", folder / "link");
    // Nobody writes to this pipe. A plain blocking open for reading would wait here forever, so
    // the check has to tell what the path is without one.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string Path;
        const char* Reason;  // null: a regular file
    };
    const Case cases[] = {
        {folder / "plain", nullptr},
        {folder / "link", nullptr},
        {folder / "pipe", "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {folder.Path.string(), "Is a directory"},
        {folder / "absent", "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(ToolFile::Regular_File(c.Path, error), c.Reason == nullptr) << c.Path;
        EXPECT_EQ(error, c.Reason == nullptr ? "" : "cannot read " + c.Path + ": " + c.Reason);
    }
}

TEST(ToolFileOutput, AFullStandardOutputIsAFailure)
{
    // Sends out what is already buffered, so that it reaches the real output and not the full
    // device.
    std::fflush(stdout);
    const int saved = ::dup(1);
    ASSERT_GE(saved, 0);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    ::dup2(::fileno(full), 1);
    // With a fully buffered stdout the text just sits in memory here, and the failure first shows
    // at the flush.
    std::fputs("lost\n", stdout);
    std::string error;
    // The result is kept and checked only after descriptor 1 is restored; a failure message
    // printed before that would go to the full device too.
    const bool flushed = ToolFile::Flush_Standard_Output(error);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(full);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(error.rfind("cannot write standard output: ", 0), 0u) << error;
    // The earlier failure must not stick once the output works again.
    EXPECT_TRUE(ToolFile::Flush_Standard_Output(error)) << error;
}

TEST(ToolFileNumber, WholeNumbersInRangeOnly)
{
    struct Case {
        const char* Text;
        bool Valid;
        int64_t Value;
    };
    const Case cases[] = {
        {"0", true, 0},         {"65535", true, 65535}, {"+7", true, 7},      {"-3", true, -3},
        {"65536", false, 0},    {"-4", false, 0},       {"abc", false, 0},    {"12abc", false, 0},
        {"", false, 0},         {" 5", false, 0},       {"+-5", false, 0},    {"99999999999999999999", false, 0},
    };
    for (const Case& c : cases) {
        // Both ends of the range are allowed. The value starts at 0 and must still be 0 after a
        // refusal, so "12abc" may not leave 12 behind. The last text is too large even for 64
        // bits.
        int64_t value = 0;
        EXPECT_EQ(ToolFile::Parse_Number(c.Text, -3, 65535, value), c.Valid) << c.Text;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
}

}  // namespace
