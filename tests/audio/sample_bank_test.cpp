/*
 * Checks the sample bank from three sides: opening an index with its data, caching samples in a
 * pool of fixed size, and writing a bank. The opening tests lay out index bytes by hand, so they
 * can hold entries that are damaged or out of range. The cache tests take their banks from the
 * writer instead, then load, lock and evict records by index. A MemoryBank keeps the bytes alive
 * for as long as its bank is open, and a cache is destroyed before the bank it reads from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_format.h"
#include "audio/sample_bank.h"
#include "audio/sample_bank_writer.h"
#include "audio/wave_header.h"
#include "audio/wave_writer.h"
#include "io/file/ram_file.h"
#include "io/temp_folder.h"

namespace {

// Appends the word with its lowest byte first, so 0x12345678 becomes 78 56 34 12.
void Put(std::vector<uint8_t>& out, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(uint8_t(word >> shift));
    }
}

// The field is 16 bytes, padded with zeros. A name of 16 letters fills it and leaves no
// terminator, which one test relies on. The length must not exceed 16, the size of the buffer
// copied into.
void Put_Name(std::vector<uint8_t>& out, const char* name, size_t length = 16)
{
    std::vector<uint8_t> bytes(16, 0);
    std::memcpy(bytes.data(), name, std::min(std::strlen(name), length));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// The values go into the index unchecked, so an entry can describe a sample that could not exist,
// such as one with a negative offset.
struct RawEntry {
    const char* Name;
    uint32_t Offset, Size, Rate, Flags, BlockSize;
};

// An index laid out by hand: the header, then each entry's fields at their
// offsets (32-byte entries stop before the block size).
std::vector<uint8_t> Index_Of(uint32_t layout, int32_t count, const std::vector<RawEntry>& entries)
{
    std::vector<uint8_t> index;
    Put(index, 0x12345678);
    Put(index, layout);
    // The count is written as given and need not match the entries, which lets a test claim too
    // many or a negative number.
    Put(index, uint32_t(count));
    for (const RawEntry& e : entries) {
        Put_Name(index, e.Name);
        Put(index, e.Offset);
        Put(index, e.Size);
        Put(index, e.Rate);
        Put(index, e.Flags);
        // Layout 1 gives 16 + 4 * 4 = 32 bytes an entry; the extra word makes 36. The header is 12
        // bytes in both.
        if (layout != 1) {
            Put(index, e.BlockSize);
        }
    }
    return index;
}

// A bank over memory files; the data stay with the test.
struct MemoryBank {
    MemoryBank(std::vector<uint8_t> index, std::vector<uint8_t> data, const char* folder = nullptr)
        : Index(std::move(index)), Data(std::move(data))
    {
        // The files are given pointers into the member vectors, so those must not be resized or
        // moved while the bank is open. The members are filled before this body runs.
        Bank = SampleBank_Open_Files(new RAMFileClass(Index.data(), int32_t(Index.size())),
                                     new RAMFileClass(Data.data(), int32_t(Data.size())), folder);
    }
    // The bank is closed before the vectors go, as members are destroyed after this body. Bank is
    // null here when the index was refused.
    ~MemoryBank() { SampleBank_Close(Bank); }
    // A copy would close the same bank a second time.
    MemoryBank(const MemoryBank&) = delete;
    MemoryBank& operator=(const MemoryBank&) = delete;

    std::vector<uint8_t> Index;
    std::vector<uint8_t> Data;
    SampleBank* Bank = nullptr;
};

// Listed out of alphabetical order on purpose: "zap" is first in the file but gets index 1 once
// the table is sorted. Its data are bytes 0 to 3, those of "Boom" bytes 4 and 5.
const std::vector<RawEntry> TWO = {{"zap", 0, 4, 22050, SAMPLE_16BIT, 0}, {"Boom", 4, 2, 11025, 0, 0}};

TEST(SampleBank, BothLayoutsGiveOneSortedTable)
{
    MemoryBank short_form(Index_Of(1, 2, TWO), {1, 2, 3, 4, 5, 6});
    std::vector<RawEntry> with_blocks = TWO;
    with_blocks[0].BlockSize = 77;
    MemoryBank long_form(Index_Of(0, 2, with_blocks), {1, 2, 3, 4, 5, 6});
    ASSERT_NE(short_form.Bank, nullptr);
    ASSERT_NE(long_form.Bank, nullptr);
    for (SampleBank* bank : {short_form.Bank, long_form.Bank}) {
        ASSERT_EQ(SampleBank_Count(bank), 2);
        EXPECT_STREQ(SampleBank_Name(bank, 0), "Boom");
        EXPECT_STREQ(SampleBank_Name(bank, 1), "zap");
        EXPECT_EQ(SampleBank_Find(bank, "ZAP"), 1);
        EXPECT_EQ(SampleBank_Find(bank, "boom"), 0);
        EXPECT_EQ(SampleBank_Find(bank, "zip"), -1);
        EXPECT_STREQ(SampleBank_Name(bank, -1), "Invalid");
        EXPECT_STREQ(SampleBank_Name(bank, 2), "Invalid");
        EXPECT_EQ(SampleBank_Size(bank, 1), 4);
        AudioFormat format{};
        SampleBank_Get_Format(bank, 1, &format);
        EXPECT_EQ(format.Rate, 22050);
        EXPECT_EQ(format.BytesPerSample, 2);
        EXPECT_EQ(format.Channels, 1);
        EXPECT_EQ(format.Compression, AUDIO_PCM);
    }
    EXPECT_EQ(SampleBank_Entry(short_form.Bank, 1)->BlockSize, 0);
    EXPECT_EQ(SampleBank_Entry(long_form.Bank, 1)->BlockSize, 77);

    ASSERT_TRUE(SampleBank_Open_Sample(long_form.Bank, 1));
    uint8_t bytes[8] = {};
    // Eight bytes are asked for and four come back: the read stops at the end of "zap" and does
    // not run on into "Boom". The next read gives 0.
    EXPECT_EQ(SampleBank_Read(long_form.Bank, bytes, 8), 4);
    EXPECT_EQ(bytes[3], 4);
    EXPECT_EQ(SampleBank_Read(long_form.Bank, bytes, 8), 0);
    SampleBank_Close_Sample(long_form.Bank);
}

TEST(SampleBank, DamagedIndexesDoNotOpen)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> index;
    };
    std::vector<uint8_t> cut = Index_Of(0, 2, TWO);
    cut.resize(cut.size() - 1);
    // The last two counts are chosen to wrap in 32 bits. 0x7FFFFFFF * 36 becomes -36, and
    // 0x08000001 * 32 becomes 32, which would seem to fit the 64 bytes of entries that are there.
    // The size check must not be fooled by either.
    const Case cases[] = {
        {"short header", {0, 0, 0, 0, 1, 0, 0}},
        {"short entry", cut},
        {"count beyond the file", Index_Of(0, 3, TWO)},
        {"count whose size overflows", Index_Of(0, 0x7FFFFFFF, TWO)},
        {"count beyond 32-byte entries", Index_Of(1, 0x08000001, TWO)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryBank bank(c.index, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(bank.Bank, nullptr);
    }
    // A negative count is no damage: the bank opens and is empty.
    MemoryBank empty(Index_Of(0, -4, {}), {});
    ASSERT_NE(empty.Bank, nullptr);
    EXPECT_EQ(SampleBank_Count(empty.Bank), 0);
}

TEST(SampleBank, EntriesThatCannotPlayHaveNoSize)
{
    // The data are 6 bytes, so "past" would end at 10. An IMA ADPCM block starts with 4 header
    // bytes per channel: 4 bytes in mono leave no sound, while the 9 of the stereo "good" leave
    // one byte after its 8.
    const std::vector<RawEntry> entries = {
        {"ABCDEFGHIJKLMNOP", 0, 4, 22050, 0, 0},          // no terminator
        {"past", 2, 8, 22050, 0, 0},                      // beyond the data
        {"silent", 0, 4, 0, SAMPLE_16BIT, 0},             // rate 0
        {"fast", 0, 4, 200000, 0, 0},                     // rate too high
        {"tiny", 0, 4, 22050, SAMPLE_IMA_ADPCM, 4},       // block holds only a header
        {"huge", 0, 4, 22050, SAMPLE_IMA_ADPCM, 65537},   // block too large
        {"negative", uint32_t(-8), 4, 22050, 0, 0},       // offset before the start
        {"good", 0, 4, 22050, SAMPLE_IMA_ADPCM | SAMPLE_STEREO, 9},
    };
    MemoryBank memory(Index_Of(0, int32_t(entries.size()), entries), {1, 2, 3, 4, 5, 6});
    SampleBank* bank = memory.Bank;
    ASSERT_NE(bank, nullptr);
    for (const char* name : {"past", "silent", "fast", "tiny", "huge", "negative"}) {
        SCOPED_TRACE(name);
        // A bad entry keeps its place and name in the table. It is marked by a size of 0, and
        // opening it fails.
        const int32_t index = SampleBank_Find(bank, name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(SampleBank_Size(bank, index), 0);
        EXPECT_FALSE(SampleBank_Open_Sample(bank, index));
    }
    EXPECT_EQ(SampleBank_Size(bank, SampleBank_Find(bank, "good")), 4);
    // The name without a terminator is not found in full, nor cut to the 15 letters that would
    // leave room for one.
    EXPECT_EQ(SampleBank_Find(bank, "ABCDEFGHIJKLMNOP"), -1);
    EXPECT_EQ(SampleBank_Find(bank, "ABCDEFGHIJKLMNO"), -1);
    // The invalid entry sorts last and is named so.
    const int32_t last = SampleBank_Count(bank) - 1;
    EXPECT_STREQ(SampleBank_Name(bank, last), "Invalid");
    EXPECT_EQ(SampleBank_Size(bank, last), 0);
}

TEST(SampleBank, LooseFilesOverrideOnlyInsideTheirFolder)
{
    TempFolder folder;
    std::filesystem::create_directory(folder.Path / "loose");
    const std::vector<uint8_t> pcm = {9, 9, 9, 9, 9, 9, 9, 9};
    Write_Bytes(folder / "loose/zap.wav", Build_Wave_Image(WAVE_TAG_PCM, 2, 11025, 16, 4, pcm));
    Write_Bytes(folder / "loose/boom.wav", Build_Wave_Image(WAVE_TAG_IMA_ADPCM, 1, 22050, 4, 512, pcm));
    Write_Bytes(folder / "out.wav", Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 8, 1, pcm));
    const std::vector<RawEntry> entries = {
        {"zap", 0, 4, 22050, 0, 0}, {"boom", 0, 2, 22050, 0, 0}, {"..\\out", 0, 4, 22050, 0, 0}};
    const std::vector<uint8_t> data = {1, 2, 3, 4};

    // The folder may be given with or without a closing backslash; the bank stores it with exactly
    // one.
    for (const std::string& path : {folder / "loose", folder / "loose\\"}) {
        SCOPED_TRACE(path);
        MemoryBank memory(Index_Of(0, 3, entries), data, path.c_str());
        SampleBank* bank = memory.Bank;
        ASSERT_NE(bank, nullptr);
        EXPECT_EQ(std::string(bank->Folder), (folder / "loose") + "\\");
        EXPECT_TRUE(bank->HasFolder);
        uint8_t bytes[8] = {};
        const int32_t zap = SampleBank_Find(bank, "zap");
        ASSERT_TRUE(SampleBank_Open_Sample(bank, zap));
        // The loose file has 8 bytes against 4 in the bank, so the length tells which was read.
        // The format asked for below is the file's as well: 11,025 Hz stereo, where the entry says
        // 22,050 Hz mono.
        EXPECT_EQ(SampleBank_Read(bank, bytes, 8), 8) << "the loose file's data";
        AudioFormat format{};
        SampleBank_Get_Format(bank, zap, &format);
        EXPECT_EQ(format.Rate, 11025);
        EXPECT_EQ(format.Channels, 2);
        EXPECT_EQ(format.BytesPerSample, 2);
        // The ADPCM file does not replace "boom", and "..\out" does not reach out.wav above the
        // folder, though that file exists. Each open here follows another without a close between
        // them.
        for (const char* name : {"boom", "..\\out"}) {
            ASSERT_TRUE(SampleBank_Open_Sample(bank, SampleBank_Find(bank, name))) << name;
            EXPECT_EQ(SampleBank_Read(bank, bytes, 8), SampleBank_Size(bank, SampleBank_Find(bank, name)))
                << name << ": the bank's own data";
        }
        SampleBank_Close_Sample(bank);
    }
    // A folder that does not exist is no error: the bank opens and plays its own data.
    MemoryBank missing(Index_Of(0, 3, entries), data, (folder / "nowhere").c_str());
    ASSERT_NE(missing.Bank, nullptr);
    EXPECT_FALSE(missing.Bank->HasFolder);
}

// A bank of n samples of the given size, made by the writer.
MemoryBank* Bank_Of(int32_t n, size_t size)
{
    std::vector<SampleBankSample> samples;
    for (int32_t i = 0; i < n; ++i) {
        SampleBankSample sample;
        // The bank sorts by name, so sample i has index i only up to ten samples; "s10" would sort
        // before "s2".
        sample.Name = "s" + std::to_string(i);
        sample.Flags = SAMPLE_16BIT;
        // The fill value tells the samples apart: sample 0 is all ones, sample 1 all twos.
        sample.Data.assign(size, uint8_t(i + 1));
        samples.push_back(sample);
    }
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    EXPECT_TRUE(Write_Sample_Bank(samples, 0, index, data));
    // The caller owns the result and must delete it.
    return new MemoryBank(index, data);
}

constexpr int32_t BLOCK = 1024;
// Room for exactly four blocks.
int32_t Four_Blocks()
{
    // A block takes its header as well as its BLOCK bytes of sound out of the pool, so both count.
    return 4 * int32_t(sizeof(AudioBufferBlock) + BLOCK);
}

TEST(SampleCache, HitsMoveToTheHeadAndEvictionSparesLockedRecords)
{
    std::unique_ptr<MemoryBank> memory(Bank_Of(4, 1500));
    // 1500 bytes take two blocks, 1024 + 476. Two samples therefore use up the four blocks and the
    // two records together.
    SampleCache* cache = SampleCache_Create(memory->Bank, Four_Blocks(), 2, BLOCK);
    ASSERT_NE(cache, nullptr);
    CachedSample* first = SampleCache_Load(cache, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CachedSample_Buffer(first)->ByteCount, 1500);
    AudioBufferBlock* block = AudioBuffer_First_Block(CachedSample_Buffer(first));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Length, BLOCK);
    EXPECT_EQ(block->Data[0], 1);
    CachedSample* second = SampleCache_Load(cache, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(AudioList_First(&cache->List), &second->Node);
    EXPECT_EQ(SampleCache_Load(cache, 0), first);
    EXPECT_EQ(AudioList_First(&cache->List), &first->Node) << "the hit is the most recent";

    // Both records locked and both pools full: nothing is freed.
    CachedSample_Lock(first);
    CachedSample_Lock(second);
    EXPECT_EQ(SampleCache_Load(cache, 2), nullptr);
    EXPECT_EQ(SampleCache_Find(cache, 0), first);
    EXPECT_EQ(SampleCache_Find(cache, 1), second);
    // Unlocked, the least recent goes.
    CachedSample_Unlock(first);
    CachedSample_Unlock(second);
    CachedSample* third = SampleCache_Load(cache, 2);
    ASSERT_NE(third, nullptr);
    // Sample 1 goes although SampleCache_Find looked it up last: a find does not count as use, a
    // load does.
    EXPECT_EQ(SampleCache_Find(cache, 1), nullptr);
    EXPECT_EQ(SampleCache_Find(cache, 0), first);
    SampleCache_Destroy(cache);
}

TEST(SampleCache, SampleLargerThanThePoolFailsAfterEvictingAll)
{
    std::vector<SampleBankSample> samples(2);
    samples[0].Name = "little";
    samples[0].Data.assign(1000, 1);
    samples[1].Name = "giant";
    samples[1].Data.assign(5 * BLOCK, 2);
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    ASSERT_TRUE(Write_Sample_Bank(samples, 0, index, data));
    MemoryBank memory(index, data);
    // With room for ten records, the blocks are the limit. The giant needs five and the pool has
    // four, so even an empty cache cannot hold it.
    SampleCache* cache = SampleCache_Create(memory.Bank, Four_Blocks(), 10, BLOCK);
    ASSERT_NE(cache, nullptr);
    // Indexes are looked up because sorting puts "giant" ahead of "little".
    const int32_t little = SampleBank_Find(memory.Bank, "little");
    ASSERT_NE(SampleCache_Load(cache, little), nullptr);
    EXPECT_EQ(SampleCache_Load(cache, SampleBank_Find(memory.Bank, "giant")), nullptr);
    EXPECT_EQ(SampleCache_Find(cache, little), nullptr) << "evicted on the way";
    EXPECT_NE(SampleCache_Load(cache, little), nullptr) << "the pools are whole again";
    SampleCache_Destroy(cache);
}

TEST(SampleBankWriter, RefusesWhatTheIndexCannotHold)
{
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    SampleBankSample sample;
    sample.Name = "sixteen_letters_";
    // The name field has 16 bytes and needs one for the terminator, so 15 letters are the most.
    EXPECT_FALSE(Write_Sample_Bank({sample}, 0, index, data));
    sample.Name = "adpcm";
    sample.Flags = SAMPLE_IMA_ADPCM;
    // Layout 1 has no field for the block size, which ADPCM needs. The same sample passes with
    // layout 0 below.
    EXPECT_FALSE(Write_Sample_Bank({sample}, 1, index, data));
    // A refused bank leaves the output vectors untouched.
    EXPECT_TRUE(index.empty());
    EXPECT_TRUE(Write_Sample_Bank({sample}, 0, index, data));
    EXPECT_EQ(index.size(), 12u + 36u);
}

}  // namespace
