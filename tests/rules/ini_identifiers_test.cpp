#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "io/file/game_file.h"
#include "io/file/raw_file.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"
#include "net/modes/game_mode.h"
#include "rules/rules.h"
#include "rules/rules_types.h"
#include "scenario/coop_camp.h"

namespace {

// A folder of its own as the current one, where the files are looked for.
class IniIdentifiersTest : public ::testing::Test {
protected:
    IniIdentifiersTest()
    {
        Saved = std::filesystem::current_path();
        std::filesystem::current_path(Folder.Path);
    }
    ~IniIdentifiersTest() override
    {
        DynamicVectorClass<MultiplayerGameMode*>& modes = MultiplayerGameMode::Mode_List();
        for (int32_t i = 0; i < modes.Count(); ++i) {
            delete modes[i];
        }
        modes.Clear();
        RulesINI.Clear();
        ArtINI.Clear();
        std::filesystem::current_path(Saved);
    }

    // Through the file classes, so that later look-ups see the file.
    static void Write(const char* name, const std::string& text)
    {
        RawFileClass file(name);
        ASSERT_NE(file.Open(FILE_WRITE), 0) << name;
        EXPECT_EQ(file.Write(text.data(), int32_t(text.size())), int32_t(text.size()));
        file.Close();
    }

    // The identifier of the file as a fresh INI loads it.
    static uint32_t ID_Of(const char* name)
    {
        GameFileClass file(name);
        GameINIClass ini;
        EXPECT_GT(ini.Load(file, false, false), 0) << name;
        return ini.Get_Unique_ID();
    }

    TempFolder Folder;
    std::filesystem::path Saved;
};

// The only test of this program that asks for the CoopCamp identifier: its
// first request sees no file.
TEST_F(IniIdentifiersTest, ModeINIsAddTheRulesTheNumberedModesAndCoopCamp)
{
    Write("RULES.INI", "[General]\nName=one\n");
    Write("MODE1.INI", "[General]\nName=mode one\n");
    Write("MODE3.INI", "[General]\nName=mode three\n");
    {
        GameFileClass file("RULES.INI");
        ASSERT_GT(RulesINI.Load(file, false, false), 0);
    }
    EXPECT_EQ(Rule_INI_Unique_ID(), ID_Of("RULES.INI"));
    EXPECT_EQ(Mode_INIs_Unique_ID(), Rule_INI_Unique_ID());
    EXPECT_EQ(CoopCamp_INI_Unique_ID(), 0u);

    // Two modes, numbered 1 and 3: only numbers up to the count are walked.
    MultiplayerGameMode::Mode_List().Add(new MultiplayerGameMode(WideString(), WideString(), "MODE1.INI", "standard", true, 1));
    MultiplayerGameMode::Mode_List().Add(new MultiplayerGameMode(WideString(), WideString(), "MODE3.INI", "standard", true, 3));
    EXPECT_EQ(MultiplayerGameMode::Mode_Count(), 2);
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(3)->ININame, "MODE3.INI");
    EXPECT_EQ(MultiplayerGameMode::Find_Mode(2), nullptr);
    const uint32_t sum = ID_Of("RULES.INI") + ID_Of("MODE1.INI");
    EXPECT_EQ(Mode_INIs_Unique_ID(), sum);

    // A CoopCamp.ini made later in the run still counts as none.
    Write("CoopCamp.ini", "[Campaign]\nA=1\n");
    EXPECT_EQ(CoopCamp_INI_Unique_ID(), 0u);
    EXPECT_EQ(Mode_INIs_Unique_ID(), sum);
}

TEST_F(IniIdentifiersTest, ReloadingTheArtINI)
{
    Load_Text(ArtINI, "[Old]\nA=1\n");
    Reload_Art_INI();
    EXPECT_EQ(ArtINI.Find_Section("Old"), nullptr);
    EXPECT_EQ(ArtINI.Section_Count(), 0);

    Write("ART.INI", "[New]\nImage=X\n");
    Reload_Art_INI();
    EXPECT_NE(ArtINI.Find_Section("New"), nullptr);
    EXPECT_EQ(Art_INI_Unique_ID(), ID_Of("ART.INI"));

    // A changed file gives a new identifier once reloaded.
    const uint32_t before = Art_INI_Unique_ID();
    Write("ART.INI", "[New]\nImage=Y\n");
    Reload_Art_INI();
    EXPECT_NE(Art_INI_Unique_ID(), before);
}

}  // namespace
