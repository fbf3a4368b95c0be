/*
 * Exercises the repainting of the shell's screen on a 640 by 480, 16-bit display. Drawing goes to
 * the hidden page first and reaches the primary surface when the call shows it, so the tests fill
 * both with one old colour and then look at which of them changed. The background comes through a
 * hook in RepaintRows that counts its calls and records the surface it was given. The last test
 * checks that the same restore function is installed for the dialogs and the game loop.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/repaint.h"
#include "game/main_game.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "graphics/video_helpers.h"
#include "ui/dialogs/dialog_rows.h"

namespace {

constexpr unsigned BACKGROUND = 0x1234;
constexpr unsigned OLD = 0x7777;

int32_t Backgrounds = 0;
int32_t BackgroundWidth = 0;
int32_t BackgroundBytes = 0;

void Draw_Background(Surface& surface)
{
    // The size and depth are recorded so that a test can tell which surface the hook was handed,
    // not just that it ran.
    ++Backgrounds;
    BackgroundWidth = surface.Get_Width();
    BackgroundBytes = surface.Get_Bytes_Per_Pixel();
    surface.Fill(BACKGROUND);
}

class RepaintTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Backgrounds = 0;
        Start(640, 480, 16);
        PrimarySurface = Primary;
        Hidden = new DSurface(640, 480, true);
        HiddenSurface = Hidden;
        // Both pages start in a colour that neither the background nor black can produce, so a
        // pixel still holding it proves the page was left alone.
        Primary->Fill(OLD);
        Hidden->Fill(OLD);
        RepaintRows.Draw_Shell_Background = Draw_Background;
    }
    void TearDown() override
    {
        // These globals outlive the fixture: a hook, a flag or a pointer to the deleted page left
        // here would carry over into the next test.
        RepaintRows = RepaintRowTable{};
        FullRedraw = false;
        HiddenSurface = nullptr;
        PrimarySurface = nullptr;
        delete Hidden;
        VideoTest::TearDown();
    }

    unsigned Screen(int x = 320, int y = 240) { return Primary->Get_Pixel(Point2D(x, y)); }
    unsigned Page(int x = 320, int y = 240) { return Hidden->Get_Pixel(Point2D(x, y)); }

    DSurface* Hidden = nullptr;
};

// Only a pending full redraw or force repaints; the flag is used up.
TEST_F(RepaintTest, RestoreScreenOnRedrawOrForce)
{
    // The flag is clear and nothing forces the repaint, so the hook must not run at all.
    Restore_Screen(false);
    EXPECT_EQ(Backgrounds, 0);
    EXPECT_EQ(Screen(), OLD);

    FullRedraw = true;
    Restore_Screen(false);
    EXPECT_FALSE(FullRedraw);
    EXPECT_EQ(Backgrounds, 1);
    EXPECT_EQ(BackgroundWidth, 640);
    EXPECT_EQ(BackgroundBytes, 2);
    EXPECT_EQ(Page(), BACKGROUND);
    EXPECT_EQ(Screen(), BACKGROUND);
    EXPECT_EQ(Screen(639, 479), BACKGROUND);

    // Without the interface artwork the background is black.
    RepaintRows.Draw_Shell_Background = nullptr;
    // The flag was used up by the call before, so here it is the force argument that causes the
    // repaint.
    Restore_Screen(true);
    EXPECT_EQ(Page(), 0u);
    EXPECT_EQ(Screen(), 0u);
}

// A given surface gets the background and is shown only when asked.
TEST_F(RepaintTest, BackgroundOntoAGivenSurface)
{
    DSurface other(200, 100, true);
    other.Fill(OLD);
    // The recorded width of 200 shows that the hook drew straight onto the given surface; the
    // hidden page and the screen keep the old colour.
    Copy_Surface_To_BSurface(&other, false);
    EXPECT_EQ(other.Get_Pixel(Point2D(199, 99)), BACKGROUND);
    EXPECT_EQ(BackgroundWidth, 200);
    EXPECT_EQ(Page(), OLD);
    EXPECT_EQ(Screen(), OLD);

    // A null surface stands for the hidden page.
    Copy_Surface_To_BSurface(nullptr, false);
    EXPECT_EQ(Page(), BACKGROUND);
    EXPECT_EQ(Screen(), OLD);
}

TEST_F(RepaintTest, ClearScreenBlitsOnlyWhenAsked)
{
    Clear_Screen(false);
    EXPECT_EQ(Page(), 0u);
    EXPECT_EQ(Screen(), OLD);
    Clear_Screen(true);
    EXPECT_EQ(Screen(), 0u);
}

// A picture lands at the page's corner through the shell palette, which
// takes the picture's colours; a missing one leaves the page black.
TEST_F(RepaintTest, ShowPicture)
{
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("repaint_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The picture is asked for by its bare name, so the working folder has to be the one it is
    // written to.
    std::filesystem::current_path(folder);

    PCXPicture picture;
    picture.Width = 2;
    picture.Height = 1;
    // The pixels are palette indices: index 1 is red and index 2 is blue, giving one red and one
    // blue pixel side by side.
    picture.Pixels = {1, 2};
    picture.Palette[1] = RGBClass(255, 0, 0);
    picture.Palette[2] = RGBClass(0, 0, 255);
    const std::vector<uint8_t> bytes = Encode_PCX(picture);
    FILE* file = std::fopen("SHOW.PCX", "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    Show_Picture("SHOW.PCX", true);
    EXPECT_EQ(Screen(0, 0), DSurface::Pack_RGB(255, 0, 0));
    EXPECT_EQ(Screen(1, 0), DSurface::Pack_RGB(0, 0, 255));
    // One pixel past the picture's right edge: the old colour is gone, so the page was blackened
    // before the picture was drawn.
    EXPECT_EQ(Screen(2, 0), 0u);
    EXPECT_EQ(ShellPalette[2].Blue, 255);

    // The screen gets its old colour back first, so that an unasked copy of the page would show.
    Primary->Fill(OLD);
    Show_Picture("ABSENT.PCX", false);
    EXPECT_EQ(Page(0, 0), 0u);
    EXPECT_EQ(Screen(0, 0), OLD);

    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

// The dialogs' and the game loop's restores are these; the shell
// background waits for the interface artwork.
TEST_F(RepaintTest, RowsFilledAndMissing)
{
    // Emptied tables make sure that the pointers found below were put there by the install call.
    DialogRows = DialogRowTable{};
    MainGameRows = MainGameRowTable{};
    Install_Repaint_Rows();
    EXPECT_EQ(DialogRows.Restore_Screen, &Restore_Screen);
    // The game loop's row takes no argument, so the pending redraw is set to make it repaint
    // whatever it passes on as force.
    FullRedraw = true;
    MainGameRows.Restore_Screen();
    EXPECT_EQ(Screen(), BACKGROUND);
    for (const RowOwner& row : Dialog_Missing_Rows()) {
        EXPECT_NE(std::string(row.Row), "Restore_Screen");
    }
    for (const RowOwner& row : Main_Game_Missing_Rows()) {
        EXPECT_NE(std::string(row.Row), "Restore_Screen");
    }
    DialogRows = DialogRowTable{};
    MainGameRows = MainGameRowTable{};

    // With the table emptied again the background hook is the single row reported, together with
    // its owner.
    RepaintRows = RepaintRowTable{};
    const std::vector<RowOwner> missing = Repaint_Missing_Rows();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(std::string(missing[0].Row), "Draw_Shell_Background");
    EXPECT_EQ(std::string(missing[0].Owner), "Interface artwork, frames, map-selection engine; UI art pack");
}

}  // namespace
