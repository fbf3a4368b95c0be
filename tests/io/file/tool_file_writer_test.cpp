#include "io/file/tool_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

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
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_FALSE(ToolFile::Read(c.Path, bytes, error, c.Limit)) << c.Path;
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
        EXPECT_FALSE(ToolFile::Write(target, Counting_Bytes(10000), error));
    }
    EXPECT_EQ(error.rfind("cannot write " + target + ": ", 0), 0u) << error;
    EXPECT_EQ(Read_Bytes(target), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out.bin"});

    ASSERT_TRUE(ToolFile::Write(target, Counting_Bytes(10000), error)) << error;
    EXPECT_EQ(Read_Bytes(target), Counting_Bytes(10000));
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"out.bin"});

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
    EXPECT_EQ(facts.st_mode & 0777, 0600u);

    EXPECT_FALSE(ToolFile::Write(target, std::string_view("second"), error, secret));
    EXPECT_NE(error.find("File exists"), std::string::npos) << error;
    std::string text;
    ASSERT_TRUE(ToolFile::Read(target, text, error));
    EXPECT_EQ(text, "first");
    EXPECT_EQ(Folder_Names(folder.Path.string()), std::vector<std::string>{"key.ini"});
}

TEST(ToolFileOutput, AFullStandardOutputIsAFailure)
{
    std::fflush(stdout);
    const int saved = ::dup(1);
    ASSERT_GE(saved, 0);
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    ::dup2(::fileno(full), 1);
    std::fputs("lost\n", stdout);
    std::string error;
    const bool flushed = ToolFile::Flush_Standard_Output(error);
    ::dup2(saved, 1);
    ::close(saved);
    std::fclose(full);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(error.rfind("cannot write standard output: ", 0), 0u) << error;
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
        int64_t value = 0;
        EXPECT_EQ(ToolFile::Parse_Number(c.Text, -3, 65535, value), c.Valid) << c.Text;
        EXPECT_EQ(value, c.Value) << c.Text;
    }
}

}  // namespace
