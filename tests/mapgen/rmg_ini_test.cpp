/*
 * Feeds RMG_Read_Ini a made-up RMG.INI and checks what lands in the global RMG_Settings. The
 * fixture's Serve packs the text into an archive in memory, where the reader then finds the file
 * by name. Values planted in the settings before a read show which lists the read empties and
 * which it leaves alone. The settings and the building type registry are global, so TearDown
 * resets the one and deletes the types noted in Made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "mapgen/rmg_settings.h"
#include "rules/building_type.h"

namespace {

std::vector<int32_t> Values(const TypeList<int32_t>& list)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        out.push_back(list[i]);
    }
    return out;
}

std::vector<std::string> IDs(const TypeList<BuildingTypeClass*>& list)
{
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.Count(); ++i) {
        out.push_back(list[i]->IniName);
    }
    return out;
}

// RMG.INI served by an archive held in memory for the test's life.
class RMGIni : public ::testing::Test {
protected:
    // The lamp lists hold bare pointers to the types in Made, so the settings are reset before
    // those types are deleted.
    void TearDown() override
    {
        Archive.reset();
        RMG_Settings_Init();
        for (BuildingTypeClass* type : Made) {
            delete type;
        }
    }
    void Serve(const std::string& text)
    {
        // The old archive goes before the new one is built, so the fixture does not hold two of
        // the same name at once. A failed ASSERT in here leaves Serve, not the calling test.
        Archive.reset();
        std::vector<uint8_t> image;
        ASSERT_TRUE(Build_Mix_Image({{"RMG.INI", std::vector<uint8_t>(text.begin(), text.end())}}, {}, image));
        Archive = std::make_unique<MixFileClass>("RMGTEST.MIX", image, nullptr);
    }
    std::unique_ptr<MixFileClass> Archive;
    std::vector<BuildingTypeClass*> Made;
};

TEST_F(RMGIni, WithoutAFileTheDefaultsStandAndTheColoursStay)
{
    RMG_Settings_Init();
    // With no file to read, LevelLight has to lose this 5, while TemperateAmbientRed keeps its 77.
    RMG_Settings.LevelLight.Add(5);
    RMG_Settings.TemperateAmbientRed.Add(77);
    RMG_Read_Ini(RMG_Settings);
    EXPECT_EQ(RMG_Settings.MinimumXelorite, 2500);
    EXPECT_EQ(RMG_Settings.MaximumXelorite, 5500);
    EXPECT_EQ(RMG_Settings.MaxTrees, 500);
    EXPECT_EQ(RMG_Settings.LevelLight.Count(), 0);
    EXPECT_EQ(Values(RMG_Settings.TemperateAmbientRed), std::vector<int32_t>{77});
    EXPECT_EQ(RMG_Settings.TemperateOrePatchLamps.Count(), 0);
}

// The file as a designer writes it, byte by byte.
TEST_F(RMGIni, EveryKeyReachesItsField)
{
    // Other types may already be registered, so later counts are compared with this one and not
    // with a fixed number.
    const int32_t before = BuildingTypeRegistry.Count();
    Serve("[General]\r\n"
          "RMGMinimumXelorite=1000\r\nRMGMaximumXelorite=9000\r\n"
          "RMGLevelLightSettings=5,10,20,30\r\n"
          "RMGVegetationMinimums=1,2,3,4,5\r\nRMGVegetationMaximums=10,20,30,40,50\r\n"
          "TemperateAmbientLight=100,90,80,70\r\nSnowAmbientLight=60,50,40,30\r\n"
          "TemperateAmbientRed=1,2,3,4\r\nSnowAmbientBlue=9\r\n"
          "MaxTrees=321\r\n"
          "TemperateOrePatchLamps=,,RMGLAMPA,,RMGLAMPB\r\nSnowOrePatchLamps=none\r\n");
    RMG_Settings_Init();
    // The text has no SnowAmbientGreen key, so this 44 has to outlive the read.
    RMG_Settings.SnowAmbientGreen.Add(44);
    RMG_Read_Ini(RMG_Settings);
    EXPECT_EQ(RMG_Settings.MinimumXelorite, 1000);
    EXPECT_EQ(RMG_Settings.MaximumXelorite, 9000);
    EXPECT_EQ(RMG_Settings.MaxTrees, 321);
    EXPECT_EQ(Values(RMG_Settings.LevelLight), (std::vector<int32_t>{5, 10, 20, 30}));
    EXPECT_EQ(Values(RMG_Settings.VegetationMinimums), (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(RMG_Settings.VegetationMaximums), (std::vector<int32_t>{10, 20, 30, 40, 50}));
    EXPECT_EQ(Values(RMG_Settings.TemperateAmbientLight), (std::vector<int32_t>{100, 90, 80, 70}));
    EXPECT_EQ(Values(RMG_Settings.SnowAmbientLight), (std::vector<int32_t>{60, 50, 40, 30}));
    EXPECT_EQ(Values(RMG_Settings.TemperateAmbientRed), (std::vector<int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(Values(RMG_Settings.SnowAmbientBlue), std::vector<int32_t>{9});
    EXPECT_EQ(Values(RMG_Settings.SnowAmbientGreen), std::vector<int32_t>{44});
    // Unknown IDs make their types; runs of commas separate like one.
    EXPECT_EQ(IDs(RMG_Settings.TemperateOrePatchLamps), (std::vector<std::string>{"RMGLAMPA", "RMGLAMPB"}));
    // The word none gives an empty list and makes no type of that name, as the count of two new
    // types confirms.
    EXPECT_EQ(RMG_Settings.SnowOrePatchLamps.Count(), 0);
    EXPECT_EQ(BuildingTypeRegistry.Count(), before + 2);
    // TearDown deletes each entry of Made, so a pointer may go in just once.
    for (int32_t i = 0; i < RMG_Settings.TemperateOrePatchLamps.Count(); ++i) {
        Made.push_back(RMG_Settings.TemperateOrePatchLamps[i]);
    }

    // Read again: the made types are found, not made twice.
    RMG_Read_Ini(RMG_Settings);
    EXPECT_EQ(BuildingTypeRegistry.Count(), before + 2);
}

}  // namespace
