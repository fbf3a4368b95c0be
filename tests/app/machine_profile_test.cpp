/*
 * Checks the machine rating against made-up hardware: the fixture supplies memory size, processor
 * speed, video memory and clock, and the tests read back the scores and the report texts.
 * Get_Machine_Profile fills those texts and keeps its result, so a test that changes an input must
 * call Reset_Machine_Profile before it can see a new rating. The processor type still comes from
 * the host, so expectations that involve it are computed, not fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "app/machine_profile.h"
#include "foundation/clock.h"
#include "graphics/blit/cpu_detect.h"
#include "graphics/surface/ddraw_setup.h"
#include "graphics/surface/dsurface.h"
#include "platform/ddraw/memory_video.h"
#include "platform/os/machine_facts.h"

namespace {

// 64 bits wide, since the largest memory case, 65536 megabytes, is 2^36 bytes.
constexpr uint64_t MB = 1024 * 1024;

// Never set back to zero, so a later timing starts from a higher value and only differences
// between reads count.
uint32_t Now = 0;
uint32_t Stepping_Clock()
{
    return Now += 100;
}

class MachineProfileTest : public ::testing::Test {
protected:
    void SetUp() override { Reset_Machine_Profile(); }
    void TearDown() override
    {
        // The surfaces were made while DirectDraw was open, so they go before it closes. Deleting
        // null is harmless for tests that made none.
        delete TileSurface;
        delete AlternateSurface;
        TileSurface = nullptr;
        AlternateSurface = nullptr;
        Close_Direct_Draw();
        // Screen is a member of the fixture and dies with it, so the backend pointer must be
        // dropped here.
        Set_Video_Backend(nullptr);
        Set_Clock_Source(nullptr);
        Set_Machine_Facts(nullptr);
        Reset_Machine_Profile();
        WindowedMode = false;
        GameInFocus = false;
    }

    // The memory counts as (bytes + 640 KB) / 1 MB whole megabytes.
    static void Memory(uint64_t megabytes)
    {
        MachineFacts facts;
        facts.CPUMegahertz = 1000;
        // Takes off the 640 KB that the count adds back: for 64, 66453504 + 655360 = 67108864,
        // exactly 64 megabytes.
        facts.PhysicalMemory = megabytes * MB - 655360;
        Set_Machine_Facts(&facts);
    }

    // The memory size and the backend are set before Prep_Direct_Draw opens the display. A failed
    // assertion returns from this helper only.
    void Display(uint32_t video_memory)
    {
        Screen.VideoMemoryBytes = video_memory;
        Set_Video_Backend(&Screen);
        WindowedMode = true;
        GameInFocus = true;
        Prep_Direct_Draw();
        ASSERT_NE(DirectDrawObject, nullptr);
    }

    MemoryVideoBackend Screen;
};

TEST_F(MachineProfileTest, MemoryScores)
{
    // The cases sit on both sides of each step: 63 scores 2 and 64 scores 5, while 256 scores 9
    // and 257 already 10.
    const struct {
        uint64_t megabytes;
        int32_t score;
    } cases[] = {{63, 2}, {64, 5}, {127, 5}, {128, 7}, {255, 7}, {256, 9}, {257, 10}, {4096, 10}, {65536, 10}};
    for (const auto& c : cases) {
        Reset_Machine_Profile();
        Memory(c.megabytes);
        const int32_t profile = Get_Machine_Profile();
        EXPECT_EQ(RAM_Score(Memory_Megabytes(c.megabytes * MB - 655360)), c.score) << c.megabytes;
        // The profile is the smallest of several scores, so a single score is only an upper bound.
        EXPECT_LE(profile, c.score);
        EXPECT_EQ(std::string(RAMText), "RAM reported: " + std::to_string(c.megabytes) + " Mb");
    }
}

TEST_F(MachineProfileTest, VideoMemoryScores)
{
    Memory(512);
    Get_Machine_Profile();
    EXPECT_STREQ(VRAMText, "VRAM reported: 0 Mb");
    // Without a display the score is 5, yet a display reporting 0 megabytes scores 3.
    EXPECT_EQ(VRAM_Score(false, 0), 5);

    const struct {
        uint32_t bytes;
        int32_t megabytes;
        int32_t score;
    } cases[] = {{0, 0, 3},         {2 * MB, 2, 3},    {2 * MB + 1, 3, 5}, {3 * MB, 3, 5},
                 {4 * MB, 4, 5},    {8 * MB, 8, 7},    {16 * MB, 16, 9},   {32 * MB, 32, 10}};
    for (const auto& c : cases) {
        Reset_Machine_Profile();
        Display(c.bytes);
        const int32_t profile = Get_Machine_Profile();
        EXPECT_EQ(std::string(VRAMText), "VRAM reported: " + std::to_string(c.megabytes) + " Mb") << c.bytes;
        EXPECT_EQ(VRAM_Score(true, c.megabytes), c.score);
        EXPECT_LE(profile, c.score);
        Close_Direct_Draw();
    }
}

// The blit test copies while the clock shows at most a second: with a clock
// that steps 100 ms a read, 11 passes. Pages that do not qualify skip it.
TEST_F(MachineProfileTest, BlitSpeedIsTimedOrSkipped)
{
    Memory(512);
    Display(8 * MB);
    TileSurface = new DSurface(64, 64, false);
    AlternateSurface = new DSurface(64, 64, true);
    ASSERT_TRUE(TileSurface->InVideoMemory);
    Set_Clock_Source(Stepping_Clock);
    EXPECT_EQ(Blit_Passes(), 11);
    Get_Machine_Profile();
    EXPECT_STREQ(BlitText, "22 blits per second\n");
    // The expected values fit a quarter of the passes, rounded down but at least 1: 11 gives 2, 3
    // gives 1 and 5001 gives 1250. Zero passes, a skipped test, score 5 instead.
    EXPECT_EQ(Blit_Score(11), 2);
    EXPECT_EQ(Blit_Score(3), 1);
    EXPECT_EQ(Blit_Score(5001), 1250);

    delete TileSurface;
    TileSurface = new DSurface(64, 64, true);
    EXPECT_EQ(Blit_Passes(), 0);
    Reset_Machine_Profile();
    Get_Machine_Profile();
    EXPECT_STREQ(BlitText, "0 blits per second\n");
    EXPECT_EQ(Blit_Score(0), 5);
}

// The rating is the smallest score, computed once.
TEST_F(MachineProfileTest, RatingIsTheSmallestScoreComputedOnce)
{
    Memory(32);
    const int32_t cpu = CPU_Score(Get_CPU_Type(), 1000);
    EXPECT_EQ(Get_Machine_Profile(), std::min(cpu, 2));
    // 1024 megabytes would score 10, but the kept rating stays until the reset. After it the limit
    // is 5, from the missing display and the skipped blits.
    Memory(1024);
    EXPECT_EQ(Get_Machine_Rating(), std::min(cpu, 2));
    Reset_Machine_Profile();
    EXPECT_EQ(Get_Machine_Rating(), std::min(cpu, 5));
    EXPECT_EQ(std::string(ProfileText), "Profile: " + std::to_string(std::min(cpu, 5)) + "\n");
    EXPECT_EQ(std::string(CPUText), std::string("CPU: 1000 Mhz ") + Get_CPU_Type_Name());
}

TEST_F(MachineProfileTest, ProcessorTablesAndProbe)
{
    // Type and speed both count: 450 MHz scores 5 as type 3 and 6 as type 4. Types -1 and 9 share
    // a name but not a score.
    const struct {
        int32_t type;
        int32_t megahertz;
        int32_t score;
        const char* name;
    } cases[] = {
        {-1, 900, 5, "Unknown"}, {0, 900, 1, "486"},          {1, 900, 1, "Pentium"},
        {2, 900, 1, "Pentium Pro"}, {3, 450, 5, "Pentium II"}, {4, 450, 6, "Pentium III"},
        {5, 450, 5, "Celeron"},  {6, 2400, 27, "Pentium 4"},  {7, 199, 3, "AMD"},
        {8, 900, 1, "Cyrix"},    {9, 900, 1, "Unknown"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPU_Score(c.type, c.megahertz), c.score) << c.type;
        EXPECT_STREQ(CPU_Type_Name(c.type), c.name);
    }

    int32_t family = -1;
    bool mmx = false;
    // Room for seven characters and the terminator, so AuthenticAMD comes back as Authent.
    char vendor[8];
    Get_CPU_Name(family, mmx, vendor, sizeof(vendor));
    EXPECT_EQ(family, CPU_Family);
    EXPECT_EQ(mmx, CPU_Has_MMX);
    EXPECT_EQ(std::string(vendor), std::string(CPU_Vendor).substr(0, 7));
    const int32_t type = Get_CPU_Type();
    // The vendor is tested before the family, because an AMD processor of family 15 must still be
    // type 7.
    if (std::strncmp(CPU_Vendor, "AuthenticAMD", 12) == 0) {
        EXPECT_EQ(type, 7);
    } else if (CPU_Family == 15) {
        EXPECT_EQ(type, 6);
    }
}

TEST_F(MachineProfileTest, VersionInformationLines)
{
    Memory(512);
    Get_Machine_Profile();
    const auto lines = Version_Info_Lines();
    ASSERT_EQ(lines.size(), 11u);
    // rfind from position 0 matches only at the start, so the rest of the line may vary.
    EXPECT_EQ(lines[1].rfind("Version ", 0), 0u);
    EXPECT_EQ(lines[2], "Internal Version 1.0");
    EXPECT_EQ(lines[3].rfind("Release Build: ", 0), 0u);
    EXPECT_EQ(lines[5], "RAM reported: 512 Mb");
    EXPECT_EQ(lines[9].rfind("MMX ", 0), 0u);
    EXPECT_EQ(lines[10], "");
}

}  // namespace
