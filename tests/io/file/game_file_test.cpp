/*
 * Tests the file classes on real files in temporary folders: buffered reads and writes, the search
 * that goes from the current folder to the disc folder, and the archives that come before both.
 * Files of the same name get different contents in each place, so the text read tells which one
 * was found. Disk_Search asks the disk directly and serves as the reference for answers taken from
 * folder listings. The drive, the search paths and the current folder are shared by the whole
 * process, so the fixture sets and restores them around each test.
 */
#include "io/file/game_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "io/file/buffer_io_file.h"
#include "io/file/cd_file.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"

namespace {

std::string Text_Of(const std::string& path)
{
    const std::vector<uint8_t> bytes = Read_Bytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string Read_All(FileClass& file)
{
    // The callers pass files they have not opened, so Size and Read have to work on a closed file.
    // The second resize cuts the text to the bytes really read.
    std::string text(static_cast<size_t>(file.Size()), '\0');
    text.resize(static_cast<size_t>(file.Read(text.data(), static_cast<int32_t>(text.size()))));
    return text;
}

TEST(BufferIOFileTest, SmallReadsSeeTheCallersPositionNotTheReadAhead)
{
    TempFolder folder;
    const std::string path = folder / "DATA.BIN";
    const std::vector<uint8_t> bytes = Counting_Bytes(20000);
    Write_Bytes(path, bytes);

    BufferIOFileClass file(path.c_str());
    ASSERT_EQ(file.Open(FILE_READ), 1);
    uint8_t out[12000];
    int32_t at = 0;
    // The reads end at 1, 8, 308, 8308 and 19308, inside the 20,000 bytes. The sizes mix reads
    // that a buffer can serve with ones far larger, and after each the reported position must be
    // the caller's.
    for (const int32_t n : {1, 7, 300, 8000, 11000}) {
        ASSERT_EQ(file.Read(out, n), n);
        EXPECT_EQ(std::memcmp(out, bytes.data() + at, static_cast<size_t>(n)), 0) << n;
        at += n;
        EXPECT_EQ(file.Seek(0, FILE_SEEK_CURRENT), at);
    }
    // Stepping back from 19308 to 19303 has to count from the caller's position; counted from the
    // end of the read-ahead it would land elsewhere.
    EXPECT_EQ(file.Seek(-5, FILE_SEEK_CURRENT), at - 5);
    EXPECT_EQ(file.Read(out, 10), 10);
    EXPECT_EQ(out[0], bytes[static_cast<size_t>(at - 5)]);
    EXPECT_EQ(file.Seek(100, FILE_SEEK_START), 100);
    EXPECT_EQ(file.Read(out, 2), 2);
    EXPECT_EQ(out[1], bytes[101]);

    // A window set on a buffered file starts at the caller's position.
    file.Bias(50, 10);
    EXPECT_EQ(file.Seek(0, FILE_SEEK_CURRENT), 0);
    // The window is 10 bytes from file position 50, so a read of 100 stops after 10 and positions
    // count from 0 at byte 50.
    EXPECT_EQ(file.Read(out, 100), 10);
    EXPECT_EQ(out[0], bytes[50]);

    // The flag is a global that reading takes down again. It must not stay up when a read is
    // answered from the buffer without touching the disk.
    QuietFileReads = true;
    file.Seek(0, FILE_SEEK_START);
    EXPECT_EQ(file.Read(out, 1), 1);
    EXPECT_EQ(file.Read(out, 1), 1);  // served from the buffer
    EXPECT_FALSE(QuietFileReads);
}

TEST(BufferIOFileTest, WritesReachTheFileAtTheCallersPosition)
{
    TempFolder folder;
    const std::string path = folder / "OUT.BIN";
    {
        BufferIOFileClass file(path.c_str());
        ASSERT_EQ(file.Open(FILE_WRITE), 1);
        for (int i = 0; i < 3000; ++i) {
            ASSERT_EQ(file.Write("abc", 3), 3);
        }
        // Size has to count bytes that may still wait in the buffer: 3,000 writes of 3 make 9,000.
        EXPECT_EQ(file.Size(), 9000);
        ASSERT_EQ(file.Write(std::string(10000, 'z').data(), 10000), 10000);
    }  // the rest reaches the file when the object goes
    const std::string written = Text_Of(path);
    ASSERT_EQ(written.size(), 19000u);
    // The last "abc" takes bytes 8997 to 8999 and the first 'z' is byte 9000, so the large write
    // did not overtake the small ones.
    EXPECT_EQ(written.substr(8997, 4), "abcz");

    // After reads, a write lands where the caller stands, not where the
    // buffer read to.
    BufferIOFileClass file(path.c_str());
    ASSERT_EQ(file.Open(FILE_READ_WRITE), 1);
    char head[4] = {};
    ASSERT_EQ(file.Read(head, 3), 3);
    ASSERT_EQ(file.Write("XY", 2), 2);
    // The first read took bytes 0 to 2 and the write replaced 3 and 4, so this one starts at byte
    // 5. The old text repeats "abc", which makes bytes 5 to 7 "cab".
    ASSERT_EQ(file.Read(head, 3), 3);
    EXPECT_STREQ(head, "cab");
    file.Close();
    EXPECT_EQ(Text_Of(path).substr(0, 8), "abcXYcab");
    EXPECT_EQ(Text_Of(path).size(), 19000u);
}

// Runs a test in a folder of its own as the current folder.
class CurrentFolder {
public:
    // Old is taken in the initializer list, before the body changes the folder. The change holds
    // for the whole process until the destructor undoes it, so objects of this class have to end
    // in the reverse order of their creation.
    explicit CurrentFolder(const std::filesystem::path& folder) : Old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(Old); }

private:
    std::filesystem::path Old;
};

// Makes a "work" folder the current one and a "disc" folder drive 3. LOCAL.TXT lies in both and
// DISC.TXT only on the disc.
class FileSearchTest : public ::testing::Test {
protected:
    FileSearchTest()
    {
        std::filesystem::create_directory(Folder.Path / "work");
        std::filesystem::create_directory(Folder.Path / "disc");
        Write_Bytes(Folder / "work/LOCAL.TXT", {'w', 'o', 'r', 'k'});
        Write_Bytes(Folder / "disc/LOCAL.TXT", {'d', 'i', 's', 'c'});
        Write_Bytes(Folder / "disc/DISC.TXT", {'o', 'n', ' ', 'd', 'i', 's', 'c'});
        CDFileClass::Set_Drive_Folder(3, (Folder / "disc").c_str());
        CDFileClass::Set_CD_Drive(3);
        Here = std::make_unique<CurrentFolder>(Folder.Path / "work");
    }
    ~FileSearchTest() override
    {
        // The drive is static state of CDFileClass. Left set, it would point later tests at the
        // folder of this one.
        CDFileClass::Set_CD_Drive(-1);
        CDFileClass::Set_Drive_Folder(3, nullptr);
    }

    // Folder is declared before Here and so is destroyed after it: the old current folder is back
    // before the temporary one goes.
    TempFolder Folder;
    std::unique_ptr<CurrentFolder> Here;
};

TEST_F(FileSearchTest, NamesNotInTheCurrentFolderAreTakenFromTheDisc)
{
    CDFileClass local("LOCAL.TXT");
    EXPECT_STREQ(local.File_Name(), "LOCAL.TXT");
    EXPECT_EQ(Read_All(local), "work");

    CDFileClass disc("disc.txt");
    // The found path keeps the spelling the caller gave, "disc.txt", although the file on the disc
    // is named DISC.TXT.
    EXPECT_EQ(std::string(disc.File_Name()), Folder / "disc" + "/disc.txt");
    EXPECT_EQ(Read_All(disc), "on disc");

    CDFileClass folder_given("./DISC.TXT");  // a name with a folder is never searched
    EXPECT_FALSE(folder_given.Is_Available());

    // Writing uses the name as given: new files go to the current folder.
    CDFileClass created;
    ASSERT_EQ(created.Open_Name("DISC.TXT", FILE_WRITE), 1);
    created.Write("new", 3);
    created.Close();
    EXPECT_EQ(Text_Of(Folder / "work/DISC.TXT"), "new");
    EXPECT_EQ(Text_Of(Folder / "disc/DISC.TXT"), "on disc");

    CDFileClass::Set_CD_Drive(-1);
    // Turning the drive off takes the disc out of the search, but the last drive used is still
    // remembered.
    EXPECT_EQ(CDFileClass::Get_Last_CD_Drive(), 3);
    // The copy written above would otherwise be found in the current folder and hide that the disc
    // is no longer searched.
    std::filesystem::remove(Folder / "work/DISC.TXT");
    CDFileClass gone("DISC.TXT");
    EXPECT_FALSE(gone.Is_Available());
    CDFileClass::Set_CD_Drive(3);
    CDFileClass::Clear_Search_Paths();  // built again when next needed
    CDFileClass back("DISC.TXT");
    EXPECT_TRUE(back.Is_Available());
}

TEST_F(FileSearchTest, TheStandardFileLooksInTheArchivesFirst)
{
    std::vector<MixMember> members{{"LOCAL.TXT", {'m', 'i', 'x'}}, {"ONLY.TXT", {'o'}}};
    ASSERT_TRUE(Write_Mix_File("DATA.MIX", members, {}));
    auto mix = std::make_unique<MixFileClass>("DATA.MIX", nullptr);
    ASSERT_TRUE(mix->Is_Valid());

    // LOCAL.TXT now exists in three places, and the archive wins over both folders.
    GameFileClass shadowed("local.txt");
    EXPECT_EQ(Read_All(shadowed), "mix");
    GameFileClass only("ONLY.TXT");
    EXPECT_TRUE(only.Is_Available());
    EXPECT_EQ(only.Size(), 1);
    GameFileClass disc("DISC.TXT");
    EXPECT_EQ(Read_All(disc), "on disc");
    GameFileClass missing("MISSING.TXT");
    EXPECT_FALSE(missing.Is_Available());
    EXPECT_EQ(missing.Open(FILE_READ), 0);

    // Writing a member's name writes a disk file.
    GameFileClass written("ONLY.TXT");
    EXPECT_EQ(written.Write("disk", 4), 4);
    EXPECT_EQ(Text_Of(Folder / "work/ONLY.TXT"), "disk");
    // The write made a disk file of 4 bytes, yet reading the same object gives the archive's
    // single byte again: the archives are asked first for reading only.
    EXPECT_EQ(Read_All(written), "o");
}

// The search as the disk answers it, name by name: the name as given when
// it has a folder or opens here, else the disc's when that opens.
struct DiskAnswer {
    std::string Path;
    bool Found;
};
DiskAnswer Disk_Search(const std::string& name, const std::string& disc)
{
    RawFileClass here(name.c_str());
    // The order of the tests is the order of the search: a name with a folder, or one that opens
    // here, is settled before the disc is tried. When nothing opens, the path stays the name as
    // given.
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos || here.Is_Available()) {
        return {name, here.Is_Available()};
    }
    const std::string on_disc = disc + "/" + name;
    RawFileClass there(on_disc.c_str());
    if (there.Is_Available()) {
        return {on_disc, true};
    }
    return {name, false};
}

// Answers from the folders' listings are the disk's for every kind of
// entry and every spelling, asked the first time and again.
TEST_F(FileSearchTest, ListedFoldersAnswerAsTheDisk)
{
    namespace fs = std::filesystem;
    const fs::path work = Folder.Path / "work";
    const fs::path disc = Folder.Path / "disc";
    // The entries are chosen to make the two folders disagree: two names differing only in case, a
    // name that is a folder here but a file on the disc, a link to nothing and a link to a file.
    for (const char* name : {"Plain.TEM", "lower.tem", "Twice.tem", "TWICE.TEM"}) {
        Write_Bytes(work / name, {'w'});
    }
    fs::create_directory(work / "Folder.TEM");
    fs::create_symlink("nowhere", work / "Broken.TEM");
    fs::create_symlink("Plain.TEM", work / "Link.TEM");
    for (const char* name : {"DISC.TEM", "plain.tem", "Folder.tem"}) {
        Write_Bytes(disc / name, {'d'});
    }
    fs::create_directory(disc / "DiscDir.TEM");
    // These entries were made without the file classes, so any listing taken earlier has to be
    // dropped first.
    CDFileClass::Clear_Search_Paths();

    const char* const names[] = {
        "Plain.TEM", "plain.tem", "PLAIN.TEM", "lower.tem",   "LOWER.TEM",  "Twice.tem",         "twice.TEM",
        "Folder.TEM", "folder.tem", "Broken.TEM", "broken.tem", "Link.TEM", "LINK.tem",           "DISC.TEM",
        "disc.tem",  "DiscDir.TEM", "discdir.tem", "LOCAL.TXT", "MISSING.TEM", "",            ".",
        "..",        "./Plain.TEM", "../disc/DISC.TEM", "../work/Folder.TEM"};
    // The second pass asks for the same names once the listings exist, and must give the same
    // answers as the first.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* name : names) {
            const DiskAnswer disk = Disk_Search(name, (Folder / "disc"));
            CDFileClass file(name);
            EXPECT_EQ(file.File_Name(), disk.Path) << name;
            EXPECT_EQ(file.Is_Available(), disk.Found) << name;
            EXPECT_EQ(CDFileClass::Exists(name), disk.Found) << name;
            EXPECT_EQ(GameFileClass::Exists(name), disk.Found) << name;
            EXPECT_EQ(file.Open(FILE_READ), disk.Found ? 1 : 0) << name;
            file.Close();
        }
    }
}

// Written or deleted through the file classes, a file is seen at once; made
// by other means, at the next change of the search paths or of the current
// folder.
TEST_F(FileSearchTest, TheListingsFollowTheFileClassesAndPathChanges)
{
    EXPECT_FALSE(CDFileClass::Exists("NEW.TEM"));  // the listings are taken
    {
        RawFileClass made("NEW.TEM");
        ASSERT_EQ(made.Write("n", 1), 1);
    }
    // The question before the write had been answered with false. The write has to correct that
    // answer, and another spelling must find the new file.
    EXPECT_TRUE(CDFileClass::Exists("new.tem"));
    const std::string on_disc = Folder / "disc/NEWDISC.TEM";
    {
        BufferIOFileClass made(on_disc.c_str());
        ASSERT_EQ(made.Write("d", 1), 1);
    }
    CDFileClass found("newdisc.tem");
    EXPECT_EQ(std::string(found.File_Name()), Folder / "disc" + "/newdisc.tem");
    EXPECT_TRUE(found.Is_Available());
    CDFileClass gone("NEW.TEM");
    EXPECT_EQ(gone.Delete(), 1);
    EXPECT_FALSE(CDFileClass::Exists("NEW.TEM"));
    {
        // A run of look-ups still sees what the file classes write.
        FileSearchScope scope;
        EXPECT_FALSE(CDFileClass::Exists("SCOPED.TEM"));
        CDFileClass made;
        ASSERT_EQ(made.Open_Name("SCOPED.TEM", FILE_WRITE), 1);
        made.Close();
        EXPECT_TRUE(CDFileClass::Exists("SCOPED.TEM"));
    }

    EXPECT_FALSE(CDFileClass::Exists("BEHIND.TEM"));
    EXPECT_FALSE(CDFileClass::Exists("LATE.TEM"));
    Write_Bytes(Folder / "work/BEHIND.TEM", {1});
    Write_Bytes(Folder / "disc/LATE.TEM", {2});
    std::filesystem::remove(Folder / "work/SCOPED.TEM");
    // Still false, since these files were written past the file classes and the listings do not
    // know of them yet.
    EXPECT_FALSE(CDFileClass::Exists("BEHIND.TEM"));
    EXPECT_FALSE(CDFileClass::Exists("LATE.TEM"));
    // Setting the drive it already has still counts as a change of the search paths: the listings
    // are renewed, so the added file appears and the removed one goes.
    CDFileClass::Set_CD_Drive(3);
    EXPECT_TRUE(CDFileClass::Exists("BEHIND.TEM"));
    EXPECT_FALSE(CDFileClass::Exists("SCOPED.TEM"));

    Write_Bytes(Folder / "disc/LATER.TEM", {3});
    EXPECT_FALSE(CDFileClass::Exists("LATER.TEM"));
    // From here the disc folder is also the current one, so LATER.TEM is found under its bare name
    // and not under a disc path.
    CurrentFolder in_disc(Folder.Path / "disc");
    CDFileClass here("LATER.TEM");
    EXPECT_STREQ(here.File_Name(), "LATER.TEM");
    EXPECT_TRUE(here.Is_Available());
}

}  // namespace

namespace {

TEST(LoadFileData, CachedArchiveCopyFirstThenANewBlockFromDisk)
{
    TempFolder folder;
    const std::string archive = folder / "data.mix";
    ASSERT_TRUE(Write_Mix_File(archive.c_str(), {{"INSIDE.SHP", {1, 2, 3}}}, {}));
    Write_Bytes(folder / "loose.shp", {9, 8, 7, 6});

    auto mix = std::make_unique<MixFileClass>(archive.c_str(), nullptr);
    ASSERT_TRUE(mix->Cache());

    // Starts as true so that the false below must come from the call.
    bool allocated = true;
    // The pointer leads into the cached archive, which still owns the bytes. The caller must not
    // delete it, and it is good only while the archive stays cached.
    const auto* inside = static_cast<const uint8_t*>(Load_File_Data("inside.shp", allocated));
    ASSERT_NE(inside, nullptr);
    EXPECT_FALSE(allocated);
    EXPECT_EQ(std::vector<uint8_t>(inside, inside + 3), (std::vector<uint8_t>{1, 2, 3}));

    const std::string loose = folder / "loose.shp";
    auto* block = static_cast<uint8_t*>(Load_File_Data(loose.c_str(), allocated));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(allocated);
    EXPECT_EQ(std::vector<uint8_t>(block, block + 4), (std::vector<uint8_t>{9, 8, 7, 6}));
    // A block read from disk belongs to the caller, who frees it with delete[]; allocated tells
    // the two cases apart.
    delete[] block;

    const std::string missing = folder / "missing.shp";
    EXPECT_EQ(Load_File_Data(missing.c_str(), allocated), nullptr);
    EXPECT_FALSE(allocated);
}

}  // namespace
