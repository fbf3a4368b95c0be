/*
 * Drives the mixpack tool through its list, extract, create and keygen commands and checks exit
 * status, printed text and the files left behind. Archives are built in memory by Archive, damaged
 * there where a test needs it, and written to a temporary folder that the tool then reads. Tests
 * that give relative names or leave out the output name enter a folder first, because the tool
 * resolves those against the current one. Status 1 stands for work that failed and 2 for arguments
 * that were refused.
 */
#include "../../tools/mixpack_main.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/byte_order.h"
#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Builds the bytes of an archive from pairs of name and text. EXPECT_TRUE does not stop the
// helper: a failed build marks the running test as failed and still returns whatever the image
// holds.
std::vector<uint8_t> Archive(const std::vector<std::pair<std::string, std::string>>& members,
                             const MixWriteOptions& options = {})
{
    std::vector<MixMember> list;
    for (const auto& [name, text] : members) {
        list.push_back({name, Bytes(text)});
    }
    std::vector<uint8_t> image;
    EXPECT_TRUE(Build_Mix_Image(list, options, image));
    return image;
}

// Gives a name's CRC as eight upper-case hex digits with leading zeros, the form looked for in the
// tool's output. The cast matters because the CRC is compared as a signed number elsewhere here,
// and PRIX32 needs an unsigned one.
std::string Hex_CRC(const char* name)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08" PRIX32, static_cast<uint32_t>(MixFileClass::Name_CRC(name)));
    return text;
}

ToolRun Mixpack(std::initializer_list<std::string> arguments)
{
    return Run_Tool(Mixpack_Main, "mixpack", arguments);
}

TEST(Mixpack, ListingFailsAndNamesEntriesWhoseDataRunPastTheDataArea)
{
    TempFolder folder;
    // The two texts of four bytes make up the 8-byte data area.
    std::vector<uint8_t> image = Archive({{"A", "abcd"}, {"B", "wxyz"}});
    // B's record: its size now runs past the 8-byte data area.
    for (size_t record = 10; record < 10 + 2 * 12; record += 12) {
        // Records are 12 bytes long, with the CRC in the first four and the size in the last four.
        // B is found by its CRC, so the test does not depend on the order in which the records
        // were written.
        if (static_cast<int32_t>(Read_LE32(&image[record])) == MixFileClass::Name_CRC("B")) {
            Write_LE32(&image[record + 8], 100);
        }
    }
    const std::string path = folder / "HOLE.MIX";
    Write_Bytes(path, image);

    // One bad entry does not hide the good one: A is still listed and counted, while B goes to the
    // error output and turns the status to 1. Giving the name B lets the message show it beside
    // the CRC.
    const ToolRun run = Mixpack({"list", path, "B"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Out.find("1 members"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find(Hex_CRC("A")), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find(Hex_CRC("B")), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(" B runs past the data area"), std::string::npos) << run.Err;
}

TEST(Mixpack, ListAndExtractCheckTheDigest)
{
    TempFolder folder;
    MixWriteOptions digest;
    digest.Digest = true;
    std::vector<uint8_t> image = Archive({{"A", "alpha"}, {"B", "beta"}}, digest);
    const std::string good = folder / "GOOD.MIX";
    Write_Bytes(good, image);
    // The digest takes up the end of the image, so stepping back over it and one byte more lands
    // in the data. Flipping a bit there leaves the records and lengths intact, and only the digest
    // can tell the two archives apart.
    image[image.size() - MixFileClass::DIGEST_SIZE - 1] ^= 1;  // the last data byte
    const std::string bad = folder / "BAD.MIX";
    Write_Bytes(bad, image);
    InFolder in(folder.Path.string());

    const ToolRun listed = Mixpack({"list", good});
    EXPECT_EQ(listed.Status, 0) << listed.Err;
    EXPECT_NE(listed.Out.find("2 members"), std::string::npos) << listed.Out;
    const ToolRun extracted = Mixpack({"extract", good, "A"});
    EXPECT_EQ(extracted.Status, 0) << extracted.Err;
    EXPECT_EQ(Read_Bytes(folder / "A"), Bytes("alpha"));
    // Without this removal the file from the good archive would still be there, and the last check
    // could not show that the bad one wrote nothing.
    std::filesystem::remove(folder / "A");

    for (const char* command : {"list", "extract"}) {
        const ToolRun run = Mixpack({command, bad, "A"});
        EXPECT_EQ(run.Status, 1) << command;
        EXPECT_NE(run.Err.find("do not match the archive's digest"), std::string::npos) << run.Err;
        // Empty output means that the digest is checked before a listing starts, not after part of
        // it is printed.
        EXPECT_EQ(run.Out, "") << command;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "A"));
}

TEST(Mixpack, ExtractWritesToTheNamesLastPartInTheCurrentFolder)
{
    TempFolder folder;
    // Both folders exist beforehand, so a file written to the wrong place would succeed and be
    // caught by the checks below.
    std::filesystem::create_directories(folder.Path / "work");
    std::filesystem::create_directories(folder.Path / "elsewhere");
    const std::string absolute = folder / "elsewhere/ABS.TXT";
    const std::string path = folder / "PATHS.MIX";
    // The names cover a step upwards, a backslash as separator, an absolute path, and a name
    // ending in a slash, whose last part is empty.
    Write_Bytes(path, Archive({{"../UP.TXT", "up"}, {"SUB\\BACK.TXT", "back"}, {absolute, "abs"}, {"DIR/", "x"}}));
    InFolder in(folder / "work");

    const struct {
        std::string Name;
        std::string Written;
        std::string Text;
    } cases[] = {
        {"../UP.TXT", "UP.TXT", "up"},
        {"SUB\\BACK.TXT", "BACK.TXT", "back"},
        {absolute, "ABS.TXT", "abs"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Mixpack({"extract", path, c.Name});
        EXPECT_EQ(run.Status, 0) << c.Name << ": " << run.Err;
        EXPECT_EQ(Read_Bytes(folder / ("work/" + c.Written)), Bytes(c.Text)) << c.Name;
    }
    // From work, ../UP.TXT taken literally would land here.
    EXPECT_FALSE(std::filesystem::exists(folder / "UP.TXT"));
    EXPECT_FALSE(std::filesystem::exists(absolute));

    const ToolRun folder_only = Mixpack({"extract", path, "DIR/"});
    EXPECT_EQ(folder_only.Status, 1);
    EXPECT_NE(folder_only.Err.find("names no file"), std::string::npos) << folder_only.Err;
    // An output given is written as given.
    EXPECT_EQ(Mixpack({"extract", path, "../UP.TXT", "copy.txt"}).Status, 0);
    EXPECT_EQ(Read_Bytes(folder / "work/copy.txt"), Bytes("up"));
}

TEST(Mixpack, FailuresWriteNothingAndSayWhy)
{
    TempFolder folder;
    const std::string path = folder.Path.string();
    Write_Bytes(folder / "big", Counting_Bytes(2000));
    Write_Bytes(folder / "PACK.MIX", Archive({{"BIG", std::string(2000, 'b')}}));
    // 12 is the lowest value the range allows, so this also shows that the bound itself is
    // accepted.
    ASSERT_EQ(Mixpack({"keygen", folder / "key.ini", "--bits", "12"}).Status, 0);
    // The write limits lie below what has to be written: 512 against members of 2000 bytes, for
    // example. The value 4294967308 is 2^32 + 12, which would turn into the valid 12 if it were
    // cut to 32 bits, so it must be refused before any narrowing.
    Expect_Failures(Mixpack_Main, "mixpack", path,
                    {
                        {"create on a full disk", {"create", "NEW.MIX", "big"}, 1, "cannot write NEW.MIX: ", 512},
                        {"create over an archive on a full disk", {"create", "PACK.MIX", "big"}, 1,
                         "cannot write PACK.MIX: ", 512},
                        {"extract on a full disk", {"extract", "PACK.MIX", "BIG"}, 1, "cannot write BIG: ", 512},
                        {"keygen on a full disk", {"keygen", "new.ini", "--bits", "200"}, 1, "cannot write new.ini: ",
                         128},
                        {"an endless member", {"create", "NEW.MIX", "/dev/zero"}, 1, "cannot read /dev/zero: "},
                        {"a folder as member", {"create", "NEW.MIX", path}, 1, "cannot read " + path + ": "},
                        {"an endless key", {"create", "NEW.MIX", "big", "--key", "/dev/zero"}, 1,
                         "cannot read /dev/zero: "},
                        {"a folder as key", {"list", "PACK.MIX", "--key", path}, 1, "cannot read " + path + ": "},
                        {"a full output", {"list", "PACK.MIX"}, 1, "cannot write standard output: ", 0, true},
                        {"bits of letters", {"keygen", "new.ini", "--bits", "abc"}, 2,
                         "--bits takes a whole number from 12 to 1023, not 'abc'"},
                        {"bits past the range", {"keygen", "new.ini", "--bits", "4294967308"}, 2,
                         "--bits takes a whole number"},
                    });
    // What a failed create over it left is the archive as it was.
    InFolder in(path);
    EXPECT_EQ(Mixpack({"extract", "PACK.MIX", "BIG", "back"}).Status, 0);
    // The file big has other contents than the 'b' text, so this result can only come from the old
    // archive.
    EXPECT_EQ(Read_Bytes(folder / "back"), Bytes(std::string(2000, 'b')));
}

// The device reads without end and has no size to check a header against, so the tool must give up
// on it with an error and print no listing.
TEST(Mixpack, AFileWithoutASizeIsNoArchive)
{
    const ToolRun run = Mixpack({"list", "/dev/zero"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("/dev/zero is no readable archive"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
}

}  // namespace
