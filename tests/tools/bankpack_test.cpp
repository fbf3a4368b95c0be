/*
 * Runs the bank packing tool's main function with argument lists and checks its exit status, its
 * output and the bank files it writes. The fixture puts two small WAV files in a temporary folder;
 * tests create a bank from them, then list it to see what was stored. Later cases damage the index
 * by hand to check that listing rejects it.
 */
#include "../../tools/bankpack/bankpack_main.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/wave_writer.h"
#include "io/temp_folder.h"
#include "tool_run.h"

namespace {

ToolRun Bankpack(const std::vector<std::string>& arguments)
{
    return Run_Tool(bankpack::Bankpack_Main, "bankpack", arguments);
}

class BankpackTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 2000 bytes of 16-bit mono make 1000 samples, the number the ADPCM listing depends on.
        Write_Bytes(Folder / "Zap.wav", Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, std::vector<uint8_t>(2000, 1)));
        Write_Bytes(Folder / "boom.wav", Build_Wave_Image(WAVE_TAG_PCM, 2, 11025, 8, 2, std::vector<uint8_t>(600, 2)));
    }
    TempFolder Folder;
};

TEST_F(BankpackTest, BuildsABankTheGameReadsAndListsIt)
{
    const std::string bank = Folder / "audio";
    ToolRun run = Bankpack({"create", bank, Folder / "Zap.wav", Folder / "boom.wav"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    run = Bankpack({"list", bank});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The listing is sorted by name without regard to case, while the data keeps the argument
    // order: boom is listed first but starts at 2000, after Zap's bytes.
    EXPECT_EQ(run.Out,
              "boom                  2000        600  11025 2 8       0\n"
              "Zap                      0       2000  22050 1 16      0\n");

    // The same bank name is used again, and the new bank replaces the old one, so boom is gone. A
    // 256-byte block has a 4-byte header holding one sample and 252 bytes holding two each, which
    // makes 505.
    run = Bankpack({"create", bank, "--adpcm", "256", Folder / "Zap.wav"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    run = Bankpack({"list", bank});
    ASSERT_EQ(run.Status, 0) << run.Err;
    // 1,000 samples in blocks of 505: two blocks.
    EXPECT_EQ(run.Out, "Zap                      0        512  22050 1 ima   256\n");
}

TEST_F(BankpackTest, RefusesBadInputWithAReason)
{
    const std::string bank = Folder / "audio";
    Write_Bytes(Folder / "junk.wav", {1, 2, 3});
    // This name differs from Zap.wav only in case, so both files exist side by side but collide as
    // sample names.
    Write_Bytes(Folder / "zap.wav", Build_Wave_Image(WAVE_TAG_PCM, 1, 22050, 16, 2, std::vector<uint8_t>(20, 1)));
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* message;
    };
    // Status 1 means the inputs or options could not make a bank; status 2 means the command line
    // itself was incomplete or unknown.
    const Case cases[] = {
        {{"create", bank, Folder / "junk.wav"}, 1, "not a WAV file"},
        {{"create", bank, Folder / "Zap.wav", Folder / "zap.wav"}, 1, "two files give the sample name"},
        {{"create", bank, "--short", "--adpcm", Folder / "Zap.wav"}, 1, "cannot hold IMA ADPCM"},
        {{"create", bank, "--adpcm", "10", Folder / "Zap.wav"}, 1, "block size 10"},
        {{"create", bank, Folder / "missing.wav"}, 1, "cannot read"},
        {{"create", bank}, 2, "at least one WAV file"},
        {{"shuffle"}, 2, "unknown command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const ToolRun run = Bankpack(c.arguments);
        EXPECT_EQ(run.Status, c.status);
        EXPECT_NE(run.Err.find(c.message), std::string::npos) << run.Err;
    }
    EXPECT_FALSE(std::filesystem::exists(bank + ".idx")) << "no bank left behind";

    ASSERT_EQ(Bankpack({"create", bank, Folder / "Zap.wav"}).Status, 0);
    std::vector<uint8_t> index = Read_Bytes(bank + ".idx");
    index[8] = 9;
    Write_Bytes(bank + ".idx", index);
    ToolRun run = Bankpack({"list", bank});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("not a sample bank"), std::string::npos) << run.Err;
    // Setting this byte to 1 lets the index pass the first check, so the next failure comes from
    // the sample's size alone. The only sample starts at 0 and fills the data file, so any larger
    // size runs past its end.
    index[8] = 1;
    index[12 + 20] = 0xFF;  // the size now runs past the data file
    Write_Bytes(bank + ".idx", index);
    run = Bankpack({"list", bank});
    EXPECT_EQ(run.Status, 1);
    EXPECT_NE(run.Err.find("cannot play"), std::string::npos) << run.Err;
}

}  // namespace
