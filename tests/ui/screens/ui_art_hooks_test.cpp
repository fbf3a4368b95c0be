#include "ui/screens/ui_art_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/repaint.h"
#include "app/setup_rows.h"
#include "app/side_archives.h"
#include "display/screen_rows.h"
#include "game/main_game.h"
#include "objects/core/save_game.h"
#include "ui/picture_check.h"
#include "ui/screens/shell_frames.h"
#include "ui/screens/ui_art.h"
#include "ui/ui_art_files.h"

namespace {

template <typename List>
bool Lists(const List& missing, const char* row)
{
    return std::any_of(missing.begin(), missing.end(),
                       [&](const RowOwner& entry) { return std::strcmp(entry.Row, row) == 0; });
}

class UIArtHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        Install_UI_Art_Hooks();
    }
    void TearDown() override
    {
        Free_UI_Art();
        Release_Side_Mixfiles();
        ScreenRows.Tactical_Rect = nullptr;
        SetupRows.Side_Artwork = nullptr;
        RepaintRows = RepaintRowTable{};
        MainGameRows.Release_Interface_Artwork = nullptr;
        SaveGameRows.UI_Art_Refresh = nullptr;
        ScreenRect = {0, 0, 640, 480};
    }

    UIArtFiles Files;
};

// The installer fills every row the artwork serves; they leave the missing
// lists.
TEST_F(UIArtHooks, FillsTheRows)
{
    EXPECT_FALSE(Lists(Screen_Missing_Rows(), "Tactical_Rect"));
    EXPECT_FALSE(Lists(Missing_Setup_Rows(), "Side_Artwork"));
    EXPECT_FALSE(Lists(Repaint_Missing_Rows(), "Draw_Shell_Background"));
    EXPECT_FALSE(Lists(Main_Game_Missing_Rows(), "Release_Interface_Artwork"));
    const auto save = Save_Game_Missing_Rows();
    for (const char* row : {"UI_Art_Refresh", "Get_All: tactical rectangle", "Load_Game: interface artwork"}) {
        EXPECT_FALSE(Lists(save, row)) << row;
    }
    ScreenRect = {0, 0, 1024, 768};
    EXPECT_EQ(ScreenRows.Tactical_Rect(), (TRect<int32_t>{0, 0, 856, 736}));
}

// Preparing a side's archives loads its sidebar set and text colour; the
// end of a game loads the shell set again and a load frees it.
TEST_F(UIArtHooks, SideArtworkAndShellReloads)
{
    SdlScreen screen(640, 480);
    ASSERT_TRUE(screen.Started);
    ASSERT_TRUE(Prepare_Side_Mixfiles(1));
    EXPECT_TRUE(Sidebar_Art_Loaded());
    EXPECT_EQ(UISideTextColor[0], 255);
    ASSERT_NE(Sidebar_Palette(), nullptr);
    // The second side's palette is red.
    EXPECT_GT(Sidebar_Palette()[100 * 3], Sidebar_Palette()[100 * 3 + 2]);
    ASSERT_TRUE(Prepare_Side_Mixfiles(0));
    EXPECT_EQ(UISideTextColor[0], 164);

    MainGameRows.Release_Interface_Artwork();
    EXPECT_TRUE(Shell_Art_Loaded());
    SaveGameRows.UI_Art_Refresh();
    EXPECT_FALSE(Shell_Art_Loaded());
    EXPECT_TRUE(Sidebar_Art_Loaded());
}

// The shell behind every dialog: the full redraw paints it on the hidden
// page and shows it in the window.
TEST_F(UIArtHooks, RestoreScreenShowsTheShell)
{
    SdlScreen screen(1024, 768);
    ASSERT_TRUE(screen.Started);
    Restore_Screen(true);
    int32_t width = 0, height = 0;
    const std::vector<uint32_t> pixels = screen.Read_Back(width, height);
    ASSERT_EQ(width, 1024);
    ASSERT_EQ(height, 768);
    EXPECT_EQ(pixels[0] & 0xFFFFFFu, 0u);  // a margin
    EXPECT_NE(pixels[size_t(300 * 1024 + 304)] & 0xFFFFFFu, 0u);  // a grid line of the main picture
    Check_Picture("RestoreScreenAt1024x768", pixels, width, height);
}

}  // namespace
