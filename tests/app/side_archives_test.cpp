/*
 * Checks how the side archives and the neutral archive are opened from inside another archive and
 * released again. Each test builds small archives in memory, packs them as members of an outer
 * archive on disk and caches that one, so that the names can be found through it. The prepare
 * calls then leave their results in the globals SideMix, SideSupplementMix, NeutralMix and UIINI,
 * which the fixture clears afterwards.
 */
#include "app/side_archives.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/setup_rows.h"
#include "io/file/mix_file.h"
#include "io/file/mix_writer.h"
#include "io/temp_folder.h"
#include "io/text/game_ini.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Archive_Of(const std::vector<MixMember>& members)
{
    std::vector<uint8_t> image;
    // The image stays in memory because it becomes the data of a member in the outer archive.
    EXPECT_TRUE(Build_Mix_Image(members, {}, image));
    return image;
}

// Sides handed to the speech hook, in order of call; global because the hook's lambda captures
// nothing.
std::vector<int32_t> SpeechSides;

// The side archives as members of one cached archive on disk.
class SideArchivesTest : public ::testing::Test {
protected:
    SideArchivesTest()
    {
        SpeechSides.clear();
        SetupRows.Speech_Side = [](int32_t side) { SpeechSides.push_back(side); };
    }
    ~SideArchivesTest() override
    {
        // The inner archives were found through the outer one, so they are released before it
        // goes.
        Release_Side_Mixfiles();
        Release_Neutral_Mixfile();
        Outer.reset();
        SetupRows.Speech_Side = nullptr;
        UIINI.Clear();
    }

    void Open(const std::vector<MixMember>& members)
    {
        Release_Side_Mixfiles();
        Outer.reset();
        // A new number for each call gives every outer archive its own file, even within one test.
        const std::string path = Folder / ("OUTER" + std::to_string(Serial++) + ".MIX");
        ASSERT_TRUE(Write_Mix_File(path.c_str(), members, {}));
        Outer = std::make_unique<MixFileClass>(path.c_str(), nullptr);
        ASSERT_TRUE(Outer->Cache());
    }

    TempFolder Folder;
    int32_t Serial = 0;
    std::unique_ptr<MixFileClass> Outer;
};

TEST_F(SideArchivesTest, NeedsTheSideArchiveAndItsInterfaceSettings)
{
    const MixMember ui{"UI.INI", Bytes("[AdvancedCommandBar]\nButtonList=Deploy\n")};
    const MixMember side_with_ui{"SIDEC01.MIX", Archive_Of({ui})};
    const MixMember side_without_ui{"SIDEC01.MIX", Archive_Of({{"OTHER.INI", Bytes("[A]\n")}})};
    const MixMember supplement{"SIDENC01.MIX", Archive_Of({{"EXTRA.INI", Bytes("[A]\n")}})};
    struct Case {
        const char* Name;
        std::vector<MixMember> Members;
        int32_t Side;
        bool Result;
        bool Supplement;
    };
    // Side 0 belongs to the archives numbered 01. In "no side archive" a UI.INI lies directly in
    // the outer archive, and the call must still fail. The Supplement column is compared just for
    // the cases that succeed.
    const Case cases[] = {
        {"both archives", {side_with_ui, supplement}, 0, true, true},
        {"no supplement", {side_with_ui}, 0, true, false},
        {"no side archive", {supplement, ui}, 0, false, true},
        {"no UI.INI", {side_without_ui, supplement}, 0, false, true},
        // No disc in a drive: neither side.
        {"side of the disc", {side_with_ui, supplement}, -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Open(c.Members);
        SpeechSides.clear();
        EXPECT_EQ(Prepare_Side_Mixfiles(c.Side), c.Result);
        // A side archive without UI.INI makes the call fail, but the archive itself stays open.
        EXPECT_EQ(SideMix != nullptr, c.Result || std::string(c.Name) == "no UI.INI");
        if (c.Result) {
            EXPECT_EQ(SideSupplementMix != nullptr, c.Supplement);
            EXPECT_NE(SideMix->CachedData, nullptr);
            EXPECT_TRUE(UIINI.Is_Present("AdvancedCommandBar", "ButtonList"));
        }
        // Speech is told the side even when the archives are incomplete; with -1 and no disc there
        // is no side to tell.
        EXPECT_EQ(SpeechSides, c.Side == -1 ? std::vector<int32_t>{} : std::vector<int32_t>{c.Side});
    }
}

TEST_F(SideArchivesTest, NeutralArchiveIsOpenedAfresh)
{
    Open({{"NEUTRAL.MIX", Archive_Of({{"N.INI", Bytes("[A]\n")}})}});
    ASSERT_TRUE(Prepare_Neutral_Mixfile());
    ASSERT_NE(NeutralMix, nullptr);
    EXPECT_TRUE(Release_Neutral_Mixfile());
    EXPECT_EQ(NeutralMix, nullptr);

    // The outer archive now lacks NEUTRAL.MIX, so success here would mean that the earlier archive
    // was still being found.
    Open({{"OTHER.MIX", Archive_Of({{"N.INI", Bytes("[A]\n")}})}});
    EXPECT_FALSE(Prepare_Neutral_Mixfile());
    EXPECT_EQ(NeutralMix, nullptr);
}

}  // namespace
