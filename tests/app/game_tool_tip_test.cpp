// The game's tip manager: made with the window, its box kept inside the view
// and measured in the game font, its texts from the screen.
#include "app/game_tool_tip.h"

#include <gtest/gtest.h>

#include <string>

#include "app/globals.h"
#include "app/shell_rows.h"
#include "display/mouse.h"
#include "display/screen_rows.h"
#include "graphics/text/bit_font.h"
#include "graphics/text/bit_text.h"
#include "graphics/text/font_helpers.h"
#include "scenario/scenario_rows.h"

namespace {

class GameToolTipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KeptFont = GameFont;
        KeptView = ViewRect;
        KeptSidebar = SidebarRect;
        // Glyphs 4 pixels wide (3 and a gap), 3 rows to a line.
        FontDescription font = Small_Font({Glyph(u'a', 4, {0xE0, 0xE0}), Glyph(u'b', 4, {0xE0, 0xE0})});
        ASSERT_TRUE(Load_Font_Bytes(Font, Build_Range_Font(font)));
        GameFont = &Font;
        ViewRect = TRect<int32_t>(0, 0, 200, 100);
        SidebarRect = TRect<int32_t>();
        ShellRows.Tool_Tip_Create(nullptr);
        ASSERT_NE(TheToolTipManager, nullptr);
    }
    void TearDown() override
    {
        ShellRows.Tool_Tip_Delete();
        GameFont = KeptFont;
        ViewRect = KeptView;
        SidebarRect = KeptSidebar;
        ScreenRows.Help_Text_At = Tactical_Help_Text;
    }

    BitFont Font;
    BitFont* KeptFont = nullptr;
    TRect<int32_t> KeptView;
    TRect<int32_t> KeptSidebar;
};

TEST_F(GameToolTipTest, TheWindowMakesAndDeletesTheOneManager)
{
    EXPECT_EQ(TheToolTipManager->Setting, 7);
    EXPECT_FALSE(TheToolTipManager->Is_Active());
    // The scenario's switch answers whether tips were on.
    EXPECT_FALSE(ScenarioRows.Set_Tool_Tips(true));
    EXPECT_TRUE(TheToolTipManager->Is_Active());
    EXPECT_TRUE(ScenarioRows.Set_Tool_Tips(false));
    ShellRows.Tool_Tip_Delete();
    EXPECT_EQ(TheToolTipManager, nullptr);
    // Without a manager every step does nothing.
    EXPECT_FALSE(ScenarioRows.Set_Tool_Tips(true));
    EXPECT_FALSE(ScreenRows.Tool_Tip_Showing());
    ScreenRows.Tool_Tips_Draw();
    ScreenRows.Tool_Tip_View(TRect<int32_t>(0, 0, 5, 5));
    ShellRows.Tool_Tip_Relay(MSG{});
}

TEST_F(GameToolTipTest, TheViewsAreaFollowsItsRectangle)
{
    ScreenRows.Tool_Tip_View(TRect<int32_t>(0, 16, 640, 400));
    ScreenRows.Tool_Tip_View(TRect<int32_t>(0, 20, 800, 560));
    ToolTip tip;
    ASSERT_TRUE(TheToolTipManager->Get(GameToolTip::VIEW_TIP_ID, tip));
    EXPECT_EQ(TheToolTipManager->Tip_Count(), 1);
    EXPECT_EQ(TRect<int32_t>(tip.X, tip.Y, tip.Width, tip.Height), TRect<int32_t>(0, 20, 800, 560));
    EXPECT_EQ(tip.Text, nullptr);
}

TEST_F(GameToolTipTest, TheBoxFitsTheTextInsideTheView)
{
    const struct {
        const char16_t* Text;
        int32_t X;
        int32_t Y;
        bool Allowed;
        TRect<int32_t> Box;
    } cases[] = {
        // Two glyphs (10 pixels) of 3 rows, with the margins; below the cursor.
        {u"ab", 10, 10, true, {10, 30, 16, 9}},
        // Pushed back inside at the right and bottom edges.
        {u"ab", 195, 95, true, {184, 91, 16, 9}},
        {u"ab", -5, -40, true, {0, 0, 16, 9}},
        // Wider than the view: no tip.
        {u"abababababababababababababababababababababababababababab", 0, 0, false, {5, 6, 0, 0}},
    };
    for (const auto& c : cases) {
        Wide_Copy(TheToolTipManager->Text, c.Text, ToolTipManager::TEXT_UNITS);
        TRect<int32_t> rect(c.X, c.Y, 0, 0);
        if (!c.Allowed) {
            rect = TRect<int32_t>(5, 6, 0, 0);
        }
        EXPECT_EQ(TheToolTipManager->Allow_Tip(rect), c.Allowed) << c.X << ", " << c.Y;
        EXPECT_EQ(rect, c.Box) << c.X << ", " << c.Y;
        EXPECT_GE(rect.X, ViewRect.X);
        EXPECT_LE(rect.X + rect.Width, ViewRect.X + ViewRect.Width);
    }
    // Without the game font nothing is measured.
    GameFont = nullptr;
    TRect<int32_t> rect(10, 10, 0, 0);
    EXPECT_FALSE(TheToolTipManager->Allow_Tip(rect));
}

TEST_F(GameToolTipTest, TextsComeFromTheScreen)
{
    ScreenRows.Help_Text_At = [](int32_t id) -> const WideChar* { return id == 500 ? u"the view" : nullptr; };
    EXPECT_EQ(std::u16string(TheToolTipManager->Get_Text(500)), u"the view");
    EXPECT_EQ(TheToolTipManager->Get_Text(42), nullptr);
    EXPECT_EQ(TheToolTipManager->Get_Text(901), nullptr);
}

}  // namespace
