/*
 * Builds small archives with the writer, opens them as MixFileClass and checks what look-ups and
 * reads find in them. Opened archives join one shared list, searched in the order they were
 * opened, and GameFileClass reads members through it. An uncached archive reports a member by its
 * position in the file, a cached one by its address and its position in the data area. Other tests
 * damage the bytes by hand to see what is refused. The fixture owns the archives and resets the
 * global callback and disc swap after each test.
 */
#include "io/file/mix_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/byte_order.h"
#include "io/file/game_file.h"
#include "io/file/cd.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "io/test_keys.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<MixMember> Members(std::initializer_list<std::pair<const char*, const char*>> list)
{
    std::vector<MixMember> members;
    for (const auto& [name, text] : list) {
        members.push_back({name, Bytes(text)});
    }
    return members;
}

std::vector<uint8_t> Image(const std::vector<MixMember>& members, const MixWriteOptions& options = {})
{
    std::vector<uint8_t> image;
    // A failed build is reported but does not stop the test; the caller then gets an empty image.
    EXPECT_TRUE(Build_Mix_Image(members, options, image));
    return image;
}

// The member's whole content as the standard file reads it.
std::string Read_Member(const char* name)
{
    GameFileClass file(name);
    if (!file.Open(FILE_READ)) {
        // A text no member contains, so a member that cannot be opened is told apart from an empty
        // one.
        return "<not open>";
    }
    std::string text(static_cast<size_t>(file.Size()), '\0');
    text.resize(static_cast<size_t>(file.Read(text.data(), static_cast<int32_t>(text.size()))));
    return text;
}

// Records each disc number asked for and gives the answer set in Answer, so a test can see whether
// the disc was requested at all.
class CountingDisc : public CD {
public:
    bool Require_Disc(int32_t disc) override
    {
        Asked.push_back(disc);
        return Answer;
    }
    std::vector<int32_t> Asked;
    bool Answer = true;
};

class MixFileTest : public ::testing::Test {
protected:
    // The callback and the disc swap are globals. A test may have set the swap to an object local
    // to itself, which later tests must not reach.
    ~MixFileTest() override
    {
        Archives.clear();
        MixCacheCallBack = nullptr;
        Set_Disc_Swap(nullptr);
    }

    std::string Write(const std::string& name, const std::vector<uint8_t>& image)
    {
        const std::string path = Folder / name;
        Write_Bytes(path, image);
        return path;
    }

    // The archive is held by pointer, so the reference returned stays good when later calls make
    // the vector grow. It ends with the fixture or when a test clears Archives.
    MixFileClass& Open(const std::string& name, const PKey* key = nullptr)
    {
        Archives.push_back(std::make_unique<MixFileClass>(name.c_str(), key));
        return *Archives.back();
    }

    TempFolder Folder;
    std::vector<std::unique_ptr<MixFileClass>> Archives;
};

TEST_F(MixFileTest, FindsMembersIgnoringCaseAndReadsThemAsWindowsOfTheArchive)
{
    const std::string path =
        Write("MAIN.MIX", Image(Members({{"RULES.INI", "[General]"}, {"art.ini", "abc"}, {"EMPTY.BIN", ""}})));
    MixFileClass& mix = Open(path);
    ASSERT_TRUE(mix.Is_Valid());
    EXPECT_TRUE(mix.Is_Loaded());
    EXPECT_EQ(mix.FileCount, 3);
    EXPECT_FALSE(mix.HasDigest);
    // The data area follows 4 bytes of form and flags, 6 bytes of count and data size, and a
    // 12-byte record per member: 4 + 6 + 36 = 46.
    EXPECT_EQ(mix.DataStart, 4 + 6 + 3 * 12);
    EXPECT_EQ(mix.DataSize, 12);

    char name[] = "rules.ini";
    // Starts as a non-null pointer, so the null expected below shows that the call writes it even
    // when the archive is not cached.
    const void* data = &mix;
    MixFileClass* archive = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    ASSERT_TRUE(MixFileClass::Offset(name, &data, &archive, &offset, &size));
    EXPECT_STREQ(name, "rules.ini");  // the caller's text is not touched
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(archive, &mix);
    EXPECT_EQ(size, 9);
    const std::vector<uint8_t> file = Read_Bytes(path);
    EXPECT_EQ(std::string(file.begin() + offset, file.begin() + offset + size), "[General]");
    EXPECT_FALSE(MixFileClass::Offset("RULES.IN"));
    EXPECT_FALSE(MixFileClass::Offset(nullptr));

    GameFileClass member("Rules.Ini");
    EXPECT_TRUE(member.Is_Available());
    EXPECT_EQ(member.Size(), 9);
    ASSERT_EQ(member.Open(FILE_READ), 1);
    // The open member is the archive file itself with a window set on it, beginning at the
    // position Offset gave.
    EXPECT_EQ(member.BiasStart, offset);
    char text[16] = {};
    EXPECT_EQ(member.Seek(1, FILE_SEEK_START), 1);
    EXPECT_EQ(member.Read(text, 3), 3);
    EXPECT_STREQ(text, "Gen");
    // After the seek to 1 and the read of 3 the position is 4, and "[General]" has 9 bytes, so 5
    // are left. Without the window the read would run on into the next member.
    EXPECT_EQ(member.Read(text, 16), 5);  // the window ends with the member
    EXPECT_EQ(member.Seek(0, FILE_SEEK_END), 9);
    member.Close();

    EXPECT_EQ(Read_Member("ART.INI"), "abc");
    EXPECT_EQ(Read_Member("EMPTY.BIN"), "");

    // A name longer than the last-lookup slot is still found every time.
    const std::string long_name(300, 'A');
    EXPECT_FALSE(MixFileClass::Offset(long_name.c_str()));
    EXPECT_TRUE(MixFileClass::Offset("RULES.INI"));
    EXPECT_FALSE(MixFileClass::Offset(long_name.c_str()));
}

// Objects with static storage may look files up while the program ends,
// after the thread's own objects with destructors are gone.
TEST_F(MixFileTest, LookUpsWorkWhileTheProgramEnds)
{
    Open(Write("MAIN.MIX", Image(Members({{"RULES.INI", "[General]"}}))));
    // The first look-up sets up whatever the thread keeps. std::exit then destroys the thread's
    // own objects before it calls the atexit handler, where one name must be found and another
    // not. Exit code 7 means both were right, 1 a wrong answer, and 0 that the handler did not end
    // the program.
    EXPECT_EXIT(
        {
            MixFileClass::Offset("RULES.INI");
            std::atexit([] { std::_Exit(MixFileClass::Offset("RULES.INI") && !MixFileClass::Offset("ART.INI") ? 7 : 1); });
            std::exit(0);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(MixFileTest, TheArchiveOpenedFirstShadowsTheSameNameInLaterOnes)
{
    // Held outside the fixture so that it can be deleted while the second archive stays open.
    auto first = std::make_unique<MixFileClass>(
        Write("A.MIX", Image(Members({{"X.TXT", "first"}}))).c_str(), nullptr);
    Open(Write("B.MIX", Image(Members({{"X.TXT", "second"}, {"Y.TXT", "only b"}}))));
    EXPECT_EQ(Read_Member("X.TXT"), "first");
    EXPECT_EQ(Read_Member("Y.TXT"), "only b");
    first.reset();  // deleting an archive takes it out of the search
    EXPECT_EQ(Read_Member("X.TXT"), "second");
}

// A name looked up again after archives came and went is looked up anew,
// also when a new archive takes the place in memory of one deleted.
TEST_F(MixFileTest, LookUpsFollowTheArchivesOpenedAndClosed)
{
    const std::string a = Write("A.MIX", Image(Members({{"SAME.TXT", "aaa"}})));
    const std::string b = Write("B.MIX", Image(Members({{"OTHER.TXT", "b"}, {"SAME.TXT", "bbbbb"}})));
    int32_t size = 0;
    MixFileClass* archive = nullptr;
    EXPECT_FALSE(MixFileClass::Offset("SAME.TXT"));
    // The sizes 3, 5 and 3 tell which archive answered. The look-ups after each deletion leave a
    // "not found" behind, which the next archive opened must overrule.
    for (const auto& [path, expected] : {std::pair{a, 3}, std::pair{b, 5}, std::pair{a, 3}}) {
        auto mix = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        ASSERT_TRUE(MixFileClass::Offset("SAME.TXT", nullptr, &archive, nullptr, &size)) << path;
        EXPECT_EQ(archive, mix.get());
        EXPECT_EQ(size, expected) << path;
        mix.reset();
        EXPECT_FALSE(MixFileClass::Offset("SAME.TXT")) << path;
    }
}

TEST_F(MixFileTest, ReadsTheOldForm)
{
    MixWriteOptions old;
    old.OldForm = true;
    const std::vector<uint8_t> image = Image(Members({{"A", "alpha"}, {"B", "beta"}, {"C", "gamma"}}), old);
    // The old form has no leading zero word and flags, so the count comes first and the records
    // start at byte 6 instead of 10.
    ASSERT_EQ(image[0], 3);  // begins with the count
    MixFileClass& mix = Open(Write("OLD.MIX", image));
    ASSERT_TRUE(mix.Is_Valid());
    EXPECT_EQ(mix.FileCount, 3);
    EXPECT_EQ(mix.DataStart, 6 + 3 * 12);
    EXPECT_FALSE(mix.HasDigest);
    EXPECT_FALSE(mix.IndexEnciphered);
    EXPECT_EQ(Read_Member("B"), "beta");
    EXPECT_EQ(Read_Member("C"), "gamma");
}

TEST_F(MixFileTest, NestedArchivesGivePositionsInTheOuterPhysicalFile)
{
    const std::vector<uint8_t> inner = Image(Members({{"IN.A", "inner a"}, {"IN.B", "inner b"}}));
    std::vector<MixMember> outer = Members({{"PAD.BIN", "0123456789"}});
    outer.push_back({"INNER.MIX", inner});
    const std::string path = Write("OUTER.MIX", Image(outer));
    MixFileClass& outer_mix = Open(path);

    int32_t inner_at = 0;
    ASSERT_TRUE(MixFileClass::Offset("INNER.MIX", nullptr, nullptr, &inner_at));
    auto nested = std::make_unique<MixFileClass>("inner.mix", nullptr);
    ASSERT_TRUE(nested->Is_Valid());
    // The inner archive's data start counts from the beginning of the outer disk file: where the
    // member lies, plus the inner header of 10 bytes and two records of 12.
    EXPECT_EQ(nested->DataStart, inner_at + 4 + 6 + 2 * 12);
    EXPECT_STREQ(nested->Filename, "inner.mix");

    MixFileClass* archive = nullptr;
    int32_t offset = 0;
    int32_t size = 0;
    ASSERT_TRUE(MixFileClass::Offset("IN.B", nullptr, &archive, &offset, &size));
    EXPECT_EQ(archive, nested.get());
    const std::vector<uint8_t> file = Read_Bytes(path);
    EXPECT_EQ(std::string(file.begin() + offset, file.begin() + offset + size), "inner b");
    EXPECT_EQ(Read_Member("IN.A"), "inner a");
    // Kept to compare with the same archive opened again once the outer one is cached.
    const int32_t data_start = nested->DataStart;

    // An archive inside a cached one still knows where it lies on disk.
    nested.reset();
    // From now on the look-up of INNER.MIX gives a position inside the cached data area, so the
    // place on disk has to be worked out from the outer archive's own data start.
    ASSERT_TRUE(outer_mix.Cache());
    nested = std::make_unique<MixFileClass>("INNER.MIX", nullptr);
    ASSERT_TRUE(nested->Is_Valid());
    EXPECT_EQ(nested->DataStart, data_start);
    EXPECT_EQ(Read_Member("IN.A"), "inner a");
    ASSERT_TRUE(nested->Cache());
    EXPECT_EQ(std::string(static_cast<const char*>(MixFileClass::Retrieve("IN.B")), 7), "inner b");
}

TEST_F(MixFileTest, CachedArchivesServeMembersFromMemoryUntilFreed)
{
    int calls = 0;
    // The lambda captures nothing, so it reaches the local count through a static pointer.
    static int* counter = nullptr;
    counter = &calls;
    MixCacheCallBack = [] { ++*counter; };

    MixFileClass& mix = Open(Write("C.MIX", Image(Members({{"ONE", "1111"}, {"TWO", "22"}}))));
    int32_t physical = 0;
    ASSERT_TRUE(MixFileClass::Offset("TWO", nullptr, nullptr, &physical));
    EXPECT_EQ(MixFileClass::Retrieve("TWO"), nullptr);

    ASSERT_TRUE(mix.Cache());
    EXPECT_TRUE(mix.OwnsData);
    EXPECT_EQ(calls, 1);
    const void* data = nullptr;
    int32_t offset = -1;
    ASSERT_TRUE(MixFileClass::Offset("two", &data, nullptr, &offset));
    // With 10 header bytes and two records the data area starts at 34. TWO lies at 38 in the file
    // and, once cached, at 4 within the data area.
    EXPECT_EQ(offset, physical - mix.DataStart);
    EXPECT_EQ(data, mix.CachedData + offset);
    EXPECT_EQ(std::string(static_cast<const char*>(MixFileClass::Retrieve("TWO")), 2), "22");
    {
        GameFileClass file("ONE");
        ASSERT_EQ(file.Open(FILE_READ), 1);
        EXPECT_TRUE(file.Is_Resident());
        EXPECT_EQ(file.Seek(-1, FILE_SEEK_END), 3);
        EXPECT_EQ(file.Write("x", 1), 0);  // members are never written
    }
    EXPECT_EQ(Read_Member("ONE"), "1111");
    // Caching an archive that is already cached succeeds without a second load, so the callback
    // count stays at 1.
    EXPECT_TRUE(mix.Cache());
    EXPECT_EQ(calls, 1);

    mix.Free();
    EXPECT_EQ(MixFileClass::Retrieve("TWO"), nullptr);
    ASSERT_TRUE(MixFileClass::Offset("TWO", &data, nullptr, &offset));
    // After Free the same call counts from the start of the file again, so a caller must not keep
    // an offset across Cache or Free.
    EXPECT_EQ(offset, physical);
    EXPECT_EQ(data, nullptr);
}

TEST_F(MixFileTest, CacheUsesTheCallersBlockOnlyWhenItHoldsTheWholeDataArea)
{
    MixFileClass& mix = Open(Write("C.MIX", Image(Members({{"ONE", "1111"}, {"TWO", "22"}}))));
    ASSERT_EQ(mix.DataSize, 6);
    // The data area has 6 bytes. Sizes 0 and 5 are too small, so the archive allocates its own
    // memory; 6 and 64 are enough and the caller's block is used.
    for (const int32_t size : {0, 5, 6, 64}) {
        std::vector<uint8_t> block(64, 0xEE);
        const BufferClass buffer(block.data(), size);
        ASSERT_TRUE(mix.Cache(&buffer)) << size;
        const bool used = mix.CachedData == block.data();
        EXPECT_EQ(used, size >= 6) << size;
        EXPECT_EQ(mix.OwnsData, !used) << size;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(mix.CachedData), 6), "111122") << size;
        // Needed in each round: while the archive is cached, Cache would return at once and ignore
        // the next block.
        mix.Free();
        // The byte just past the data area must keep its fill, in the caller's block as well as in
        // one that was not used.
        EXPECT_EQ(block[6], 0xEE);
    }
}

TEST_F(MixFileTest, DataThatDoNotMatchTheirDigestAreNotCached)
{
    MixWriteOptions digest;
    digest.Digest = true;
    std::vector<uint8_t> image = Image(Members({{"ONE", "1111"}, {"TWO", "22"}}), digest);
    MixFileClass& good = Open(Write("GOOD.MIX", image));
    ASSERT_TRUE(good.Is_Valid());
    EXPECT_TRUE(good.HasDigest);
    EXPECT_TRUE(good.Cache());
    good.Free();

    // Flips one bit of the data only. The index stays intact, so the archive still opens, and the
    // damage shows when Cache compares the digest.
    image[good.DataStart + 1] ^= 0x01;
    MixFileClass& bad = Open(Write("BAD.MIX", image));
    ASSERT_TRUE(bad.Is_Valid());
    CountingDisc disc;
    Set_Disc_Swap(&disc);
    EXPECT_FALSE(bad.Cache());
    EXPECT_EQ(bad.CachedData, nullptr);
    EXPECT_FALSE(bad.OwnsData);
    EXPECT_TRUE(disc.Asked.empty());  // a mismatch is silent
}

TEST_F(MixFileTest, AShortReadWhileCachingAsksForTheDiscAndLeavesTheArchiveUncached)
{
    const std::string path = Write("CUT.MIX", Image(Members({{"ONE", "1111"}, {"TWO", "22"}})));
    MixFileClass& mix = Open(path);
    ASSERT_TRUE(mix.Is_Valid());
    // The cut comes after opening, because opening checks that the data area fits the file. 3 of
    // the 6 data bytes remain, so the read during Cache comes up short.
    std::filesystem::resize_file(path, static_cast<uintmax_t>(mix.DataStart + 3));
    CountingDisc disc;
    Set_Disc_Swap(&disc);
    // Names the disc that the failed read asks for. It is a global, so it goes back to -1 right
    // after the call.
    RequiredDisc = 1;
    EXPECT_FALSE(mix.Cache());
    RequiredDisc = -1;
    EXPECT_EQ(mix.CachedData, nullptr);
    EXPECT_EQ(disc.Asked, std::vector<int32_t>{1});
}

TEST_F(MixFileTest, EncipheredIndexesReadWithThePublicKey)
{
    const TestKeyPair& keys = Test_Key_Pair();
    MixWriteOptions options;
    // The archive is written with one key of the pair and read below with the other.
    options.Key = &keys.Slow;
    options.Digest = true;
    const std::vector<uint8_t> image = Image(Members({{"A", "alpha"}, {"B", "beta"}, {"C", "gamma"}}), options);
    const std::string path = Write("SECRET.MIX", image);

    MixFileClass& mix = Open(path, &keys.Fast);
    ASSERT_TRUE(mix.Is_Valid());
    EXPECT_TRUE(mix.IndexEnciphered);
    EXPECT_TRUE(mix.HasDigest);
    EXPECT_EQ(mix.FileCount, 3);
    // The key block (two 40-byte blocks), then the index padded to 48 bytes.
    EXPECT_EQ(mix.DataStart, 4 + 80 + 48);
    EXPECT_EQ(Read_Member("B"), "beta");
    EXPECT_TRUE(mix.Cache());
    EXPECT_EQ(Read_Member("C"), "gamma");

    // The same file without a key cannot give its index, so it opens as an archive with no
    // members.
    MixFileClass& keyless = Open(path, nullptr);
    EXPECT_FALSE(keyless.Is_Valid());
    EXPECT_EQ(keyless.FileCount, 0);
}

TEST_F(MixFileTest, DamagedIndexesAreRejected)
{
    // Builds a current-form image with the header fields as given, followed by records with zero
    // offset and size and then extra zero bytes. A negative count gets no records, so its header
    // stands alone before the extra bytes.
    auto current = [](int32_t count, int32_t data_size, int32_t flags, int32_t extra_bytes) {
        std::vector<uint8_t> image;
        Append_LE16(image, 0);
        Append_LE16(image, static_cast<uint16_t>(flags));
        Append_LE16(image, static_cast<uint16_t>(count));
        Append_LE32(image, static_cast<uint32_t>(data_size));
        for (int32_t i = 0; i < std::max(count, 0); ++i) {
            Append_LE32(image, static_cast<uint32_t>(i));
            Append_LE32(image, 0);
            Append_LE32(image, 0);
        }
        image.resize(image.size() + static_cast<size_t>(extra_bytes), 0);
        return image;
    };
    std::vector<uint8_t> old_negative;
    Append_LE16(old_negative, static_cast<uint16_t>(-5));
    Append_LE32(old_negative, 0);
    // Each case breaks one rule, several of them by the smallest step: the index promises 100
    // records and has 50, the data area 100 bytes and has 99, the digest 20 bytes and has 19. The
    // 64 extra bytes in the negative cases keep the file from being refused merely as too short.
    const struct {
        const char* What;
        std::vector<uint8_t> Image;
    } cases[] = {
        {"negative count", current(-1, 0, 0, 64)},
        {"negative data size", current(1, -1, 0, 64)},
        {"index past the end", [&] {
             std::vector<uint8_t> image = current(100, 0, 0, 0);
             image.resize(10 + 12 * 50);
             return image;
         }()},
        {"data area past the end", current(1, 100, 0, 99)},
        {"digest missing", current(1, 8, MixFileClass::FLAG_DIGEST, 8 + 19)},
        {"cut header", std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0}},
        {"old form, negative count", old_negative},
    };
    for (const auto& c : cases) {
        MixFileClass& mix = Open(Write("BAD.MIX", c.Image));
        EXPECT_FALSE(mix.Is_Valid()) << c.What;
        EXPECT_FALSE(mix.Is_Loaded()) << c.What;
        EXPECT_EQ(mix.FileCount, 0) << c.What;
        EXPECT_FALSE(MixFileClass::Offset("ANY")) << c.What;
    }
}

TEST_F(MixFileTest, MembersOutsideTheDataAreaAreDroppedAndTheRestFound)
{
    const int32_t crc[4] = {MixFileClass::Name_CRC("A"), MixFileClass::Name_CRC("B"), MixFileClass::Name_CRC("C"),
                            MixFileClass::Name_CRC("D")};
    std::vector<std::pair<int32_t, const char*>> sorted = {{crc[0], "A"}, {crc[1], "B"}, {crc[2], "C"}, {crc[3], "D"}};
    // The records are written in the order of their CRCs, so the order of the dropped entries can
    // be checked against this list below.
    std::sort(sorted.begin(), sorted.end());
    std::vector<uint8_t> image;
    Append_LE16(image, 0);
    Append_LE16(image, 0);
    Append_LE16(image, 4);
    Append_LE32(image, 8);
    for (const auto& [value, name] : sorted) {
        const char n = name[0];
        Append_LE32(image, static_cast<uint32_t>(value));
        // The data area has 8 bytes. A takes 4 to 7 and fits. B would end at 10. C would end at
        // 0x80000010, which no longer fits a signed 32-bit number, so a plain sum could turn
        // negative and slip through. D has the size -1.
        Append_LE32(image, n == 'B' ? 6 : (n == 'C' ? 0x7FFFFFF0 : (n == 'D' ? 0 : 4)));
        Append_LE32(image, static_cast<uint32_t>(n == 'B' ? 4 : (n == 'C' ? 0x20 : (n == 'D' ? -1 : 4))));
    }
    for (const char c : std::string("abcdwxyz")) {
        image.push_back(static_cast<uint8_t>(c));
    }
    MixFileClass& mix = Open(Write("HOLES.MIX", image));
    ASSERT_TRUE(mix.Is_Valid());
    EXPECT_EQ(mix.FileCount, 1);
    EXPECT_EQ(Read_Member("A"), "wxyz");
    // The dropped entries are counted and kept after the members, in index order.
    ASSERT_EQ(mix.DroppedCount, 3);
    std::vector<int32_t> dropped;
    for (int32_t i = 0; i < mix.DroppedCount; ++i) {
        // IndexEntries holds the members first and the dropped entries right behind them, so index
        // FileCount is the first one dropped.
        dropped.push_back(mix.IndexEntries[mix.FileCount + i].NameCRC);
    }
    std::vector<int32_t> expected;
    for (const auto& [value, name] : sorted) {
        if (name[0] != 'A') {
            expected.push_back(value);
        }
    }
    EXPECT_EQ(dropped, expected);
    EXPECT_FALSE(MixFileClass::Offset("B"));
    EXPECT_FALSE(MixFileClass::Offset("C"));
    EXPECT_FALSE(MixFileClass::Offset("D"));
}

TEST_F(MixFileTest, AnIndexOutOfOrderIsSortedWhenRead)
{
    std::vector<uint8_t> image = Image(Members({{"A", "alpha"}, {"B", "beta"}, {"C", "gamma"}, {"D", "delta"}}));
    // Reverse the four records.
    const size_t records = 10;
    // Swaps record 0 with 3 and record 1 with 2. Only the index is turned round; each record keeps
    // its offset, so the data need no change.
    for (size_t i = 0; i < 2; ++i) {
        std::swap_ranges(image.begin() + std::ptrdiff_t(records + 12 * i),
                         image.begin() + std::ptrdiff_t(records + 12 * i + 12),
                         image.begin() + std::ptrdiff_t(records + 12 * (3 - i)));
    }
    MixFileClass& mix = Open(Write("BACKWARDS.MIX", image));
    ASSERT_TRUE(mix.Is_Loaded());
    EXPECT_EQ(mix.FileCount, 4);
    EXPECT_EQ(mix.DroppedCount, 0);
    for (const auto& [name, text] : {std::pair{"A", "alpha"}, {"B", "beta"}, {"C", "gamma"}, {"D", "delta"}}) {
        EXPECT_EQ(Read_Member(name), text) << name;
    }
    EXPECT_TRUE(std::is_sorted(mix.IndexEntries, mix.IndexEntries + mix.FileCount,
                               [](const MixIndexEntry& a, const MixIndexEntry& b) { return a.NameCRC < b.NameCRC; }));
}

// An archive held in memory reads its bytes as a disk file of them does,
// then cached: the same index, checks and data area, over every form.
TEST_F(MixFileTest, AnArchiveHeldInMemoryIsItsFileCached)
{
    const TestKeyPair& keys = Test_Key_Pair();
    MixWriteOptions digest;
    digest.Digest = true;
    MixWriteOptions old_form;
    old_form.OldForm = true;
    MixWriteOptions enciphered;
    enciphered.Key = &keys.Slow;
    const std::vector<MixMember> members = Members({{"A", "alpha"}, {"B", "beta"}, {"C", ""}, {"D", "delta"}});
    std::vector<uint8_t> backwards = Image(members);
    // Exchanges the first and the last of the four 12-byte records, which start at bytes 10 and
    // 46.
    std::swap_ranges(backwards.begin() + 10, backwards.begin() + 22, backwards.begin() + 46);
    std::vector<uint8_t> hole = Image(members);
    Write_LE32(hole.data() + 10 + 8, 1000);  // the first record's size runs past the data area
    std::vector<uint8_t> cut = Image(members);
    // One byte less than the header promises, so both ways of opening have to refuse it.
    cut.pop_back();
    const struct {
        const char* What;
        std::vector<uint8_t> Bytes;
        const PKey* Key;
    } cases[] = {
        {"plain", Image(members), nullptr},
        {"digest", Image(members, digest), nullptr},
        {"old form", Image(members, old_form), nullptr},
        {"enciphered", Image(members, enciphered), &keys.Fast},
        {"enciphered, no key", Image(members, enciphered), nullptr},
        {"index out of order", backwards, nullptr},
        {"a member past the data", hole, nullptr},
        {"cut data area", cut, nullptr},
        {"cut header", std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0}, nullptr},
        {"empty", {}, nullptr},
    };
    for (const auto& c : cases) {
        MixFileClass& file = Open(Write("FORM.MIX", c.Bytes), c.Key);
        const bool cached = file.Cache();
        MixFileClass held("FORM.MIX", c.Bytes, c.Key);
        EXPECT_EQ(held.Is_Loaded(), file.Is_Loaded()) << c.What;
        // An archive in memory has its data at once, so it is loaded exactly when the disk file
        // could be both opened and cached.
        EXPECT_EQ(held.Is_Loaded(), cached) << c.What;
        EXPECT_EQ(held.FileCount, file.FileCount) << c.What;
        EXPECT_EQ(held.DroppedCount, file.DroppedCount) << c.What;
        EXPECT_EQ(held.DataSize, file.DataSize) << c.What;
        EXPECT_EQ(held.DataStart, file.DataStart) << c.What;
        EXPECT_EQ(held.HasDigest, file.HasDigest) << c.What;
        EXPECT_EQ(held.IndexEnciphered, file.IndexEnciphered) << c.What;
        for (int32_t i = 0; i < file.FileCount + file.DroppedCount; ++i) {
            EXPECT_EQ(held.IndexEntries[i].NameCRC, file.IndexEntries[i].NameCRC) << c.What;
            EXPECT_EQ(held.IndexEntries[i].Offset, file.IndexEntries[i].Offset) << c.What;
            EXPECT_EQ(held.IndexEntries[i].Size, file.IndexEntries[i].Size) << c.What;
        }
        if (cached) {
            EXPECT_EQ(std::memcmp(held.CachedData, file.CachedData, size_t(file.DataSize)), 0) << c.What;
        }
        // The next round writes the same path again, so the archive reading it has to go first.
        Archives.clear();
    }
}

// It joins the list as a file does and serves its members from memory; Free
// and Cache only let go of its bytes and take them back. Data that do not
// match their digest make no archive.
TEST_F(MixFileTest, AnArchiveHeldInMemoryServesItsMembers)
{
    MixWriteOptions digest;
    digest.Digest = true;
    std::vector<uint8_t> image = Image(Members({{"ONE", "1111"}, {"TWO", "22"}}), digest);
    auto held = std::make_unique<MixFileClass>("HELD.MIX", image, nullptr);
    ASSERT_TRUE(held->Is_Valid());
    EXPECT_EQ(MixFileClass::Finder("held.mix"), held.get());
    EXPECT_EQ(Read_Member("TWO"), "22");
    const void* data = nullptr;
    ASSERT_TRUE(MixFileClass::Offset("ONE", &data));
    EXPECT_EQ(std::memcmp(data, "1111", 4), 0);
    uint8_t* const bytes = held->CachedData;
    held->Free();
    EXPECT_EQ(MixFileClass::Retrieve("ONE"), nullptr);
    // Free gives up only the cached state and the object keeps the bytes, so Cache brings back the
    // same address without reading a file.
    EXPECT_TRUE(held->Cache());
    EXPECT_EQ(held->CachedData, bytes);
    held.reset();
    EXPECT_FALSE(MixFileClass::Offset("ONE"));

    // The digest takes the last 20 bytes, so this changes the last data byte, just before it.
    image[image.size() - MixFileClass::DIGEST_SIZE - 1] ^= 0x01;
    MixFileClass bad("BAD.MIX", image, nullptr);
    // A disk archive with a wrong digest is still valid and fails only in Cache. One in memory
    // checks its digest on construction, so it has no members at all.
    EXPECT_FALSE(bad.Is_Valid());
    EXPECT_EQ(bad.FileCount, 0);
    EXPECT_FALSE(bad.Cache());
    EXPECT_FALSE(MixFileClass::Offset("ONE"));
}

TEST_F(MixFileTest, AFileWithoutASizeIsNoArchive)
{
    // A device reads as zeros for ever: an empty index whose data area
    // would lie before the file's start.
    MixFileClass& mix = Open("/dev/zero");
    EXPECT_FALSE(mix.Is_Loaded());
    EXPECT_EQ(mix.FileCount, 0);
    EXPECT_EQ(mix.DataStart, 0);
}

TEST_F(MixFileTest, ArchivesAreFoundByTheirFileNameWithoutFolder)
{
    MixFileClass& mix = Open(Write("LOCAL.MIX", Image(Members({{"ONE", "1"}}))));
    // The archive was opened with its full path, but it is found by the last part alone, ignoring
    // case and with the extension required.
    EXPECT_EQ(MixFileClass::Finder("local.mix"), &mix);
    EXPECT_EQ(MixFileClass::Finder("LOCAL"), nullptr);
    EXPECT_TRUE(MixFileClass::Cache_By_Name("Local.Mix"));
    EXPECT_NE(mix.CachedData, nullptr);
    EXPECT_TRUE(MixFileClass::Free_By_Name("LOCAL.MIX"));
    EXPECT_EQ(mix.CachedData, nullptr);
    EXPECT_FALSE(MixFileClass::Cache_By_Name("OTHER.MIX"));
    EXPECT_FALSE(MixFileClass::Free_By_Name("OTHER.MIX"));
}

TEST_F(MixFileTest, AMissingArchiveStaysEmptyAndUnlinked)
{
    MixFileClass& mix = Open(Folder / "NONE.MIX");
    EXPECT_FALSE(mix.Is_Valid());
    EXPECT_EQ(mix.FileCount, 0);
    // Cache on an archive that never opened fails and leaves it empty.
    EXPECT_FALSE(mix.Cache());
}

TEST(MixFileDeathTest, ARefusedDiscEndsTheProgram)
{
    // The body runs in a process of its own, so the disc swap set there does not reach the other
    // tests. The refusal ends the program with code 1 while the archive is being constructed.
    EXPECT_EXIT(
        {
            CountingDisc disc;
            disc.Answer = false;
            Set_Disc_Swap(&disc);
            MixFileClass mix("ANY.MIX", nullptr);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(MixWriterTest, RefusesWhatTheLayoutCannotHold)
{
    std::vector<uint8_t> image;
    MixWriteOptions old;
    old.OldForm = true;
    // An old-form archive with no members would begin with a zero word, just as the current form
    // does, and could not be told from it.
    EXPECT_FALSE(Build_Mix_Image({}, old, image));
    old.Digest = true;
    // The old form has no flags word in which a digest could be announced.
    EXPECT_FALSE(Build_Mix_Image(Members({{"A", "a"}}), old, image));
    EXPECT_FALSE(Build_Mix_Image(Members({{"A", "a"}, {"a", "b"}}), {}, image));  // one CRC
    // A key with nothing in it cannot encipher an index, so the writer has to refuse it.
    const PKey empty;
    MixWriteOptions keyed;
    keyed.Key = &empty;
    EXPECT_FALSE(Build_Mix_Image(Members({{"A", "a"}}), keyed, image));
    // None of the refused builds may leave a partial image behind.
    EXPECT_TRUE(image.empty());
}

}  // namespace
