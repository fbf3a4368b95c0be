/*
 * Checks how movie playback reaches the game's screen state, message list and display pages. The
 * one test fills the hook tables MovieShell and MoviePlay, then works through them and through
 * direct calls, and reads the results from globals. The hooks must be installed before the first
 * call through a table, and the fixture empties the tables afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "display/movie_display_glue.h"
#include "display/screen_helpers.h"
#include "foundation/clock.h"
#include "game/game_loop.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/video_helpers.h"
#include "ui/gadgets/text_label.h"
#include "ui/message_list.h"

namespace {

class MovieDisplayGlueTest : public VideoTest {
protected:
    void TearDown() override
    {
        // The test's hidden page was a local and is gone by now, so the pointers to it are dropped
        // without being read.
        MovieShell = MovieShellHooks{};
        MoviePlay = MoviePlayHooks{};
        PrimarySurface = nullptr;
        HiddenSurface = nullptr;
        InGameScreen = false;
        GameMap.RedrawLevel = 2;
        VideoTest::TearDown();
    }
};

TEST_F(MovieDisplayGlueTest, MoviesReachTheScreen)
{
    Install_Movie_Display_Hooks();

    InGameScreen = true;
    EXPECT_TRUE(Movie_Game_Screen_Active());
    Movie_Set_Game_Screen_Active(false);
    EXPECT_FALSE(InGameScreen);

    // A paused movie resumes only while the game runs normally.
    const struct {
        uint32_t Mode;
        int32_t State;
        bool Normal;
    } states[] = {{0, 0, true}, {~2u, 0, true}, {2, 0, false}, {0, 1, false}};
    // ~2u sets all bits but bit 1 and still counts as normal, while 2 alone does not: that bit
    // decides, together with a state code of 0.
    for (const auto& s : states) {
        GameModeWord = s.Mode;
        GameStateCode = s.State;
        EXPECT_EQ(MovieShell.Game_Running_Normally(), s.Normal) << s.Mode << " " << s.State;
    }
    GameModeWord = 0;
    GameStateCode = 0;

    // Subtitles go on the message list without a sender.
    BitFont font;
    BitFont* const saved_font = GameFont;
    GameFont = &font;
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    MoviePlay.Add_Message(u"Subtitle", 0, 0x4046, 60);
    const TextLabelClass* line = MessageList.Get_Label(0);
    // The list adds 0x8000 to the given style, so 0x4046 becomes 0xC046.
    EXPECT_TRUE(line != nullptr && std::u16string(line->Text) == u"Subtitle" && line->Style == (0x4046u | 0x8000u));
    MessageList.Init(0, 0, 6, 98, 18, -1, -1, true, 20, 98, 640);
    // The font is a local, so GameFont must not keep pointing at it after the test.
    GameFont = saved_font;

    GameMap.RedrawLevel = 0;
    Movie_Flag_To_Redraw(1);
    EXPECT_EQ(GameMap.RedrawLevel, 1);

    // Clearing the screen fills the hidden page and copies it to the window.
    Start(640, 480, 16);
    DSurface hidden(640, 480, true);
    hidden.Fill(0x1234);
    PrimarySurface = Primary;
    HiddenSurface = &hidden;
    MovieShell.HiddenSurface = &hidden;
    // The two pages start with different non-zero colours, so a 0 in the window's first and last
    // pixels must come from the clear.
    Primary->Fill(0xFFFF);
    Movie_Clear_Screen();
    EXPECT_EQ(Primary->Get_Pixel(Point2D(0, 0)), 0u);
    EXPECT_EQ(Primary->Get_Pixel(Point2D(639, 479)), 0u);
}

}  // namespace
