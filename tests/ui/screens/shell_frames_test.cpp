#include "ui/screens/shell_frames.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/globals.h"
#include "app/side_archives.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "graphics/video_helpers.h"
#include "io/file/game_file.h"
#include "ui/picture_check.h"
#include "ui/screens/ui_art.h"
#include "ui/ui_art_files.h"

namespace {

using Rect = TRect<int>;

// The pack in the archives, a headless screen of the size asked and its
// alternate page (the converters' format); every set freed afterwards.
class ShellFrames : public VideoTest {
protected:
    void Screen(int32_t width, int32_t height)
    {
        Free_All();
        delete Primary;
        Primary = nullptr;
        Start(width, height, 16);
        PrimarySurface = Primary;
        delete AlternateSurface;
        AlternateSurface = new DSurface(width, height, true);
        ScreenRect = {0, 0, width, height};
    }
    void TearDown() override
    {
        Free_All();
        Release_Side_Mixfiles();
        delete AlternateSurface;
        AlternateSurface = nullptr;
        PrimarySurface = nullptr;
        ScreenRect = {0, 0, 640, 480};
        VideoTest::TearDown();
    }
    static void Free_All()
    {
        Free_UI_Art();
        Free_Score_Art();
        Free_MP_Score_Art();
        Free_Campaign_Menu_Art();
        Free_Load_Screen_Palettes();
        Free_MP_Load_Palette();
    }

    UIArtFiles Files{{{"SHORT.PAL", std::vector<uint8_t>(500, 7)}}};
};

// The shell tiles 640 × 480 and 800 × 600; from 1024 pixels the 800 × 600
// frame is centred. Sizes are the pack's: main pictures 472 × 400 and
// 632 × 500, lower strips 80 and 100 high, the 168-pixel column of a 60-pixel
// top and 40-pixel button backgrounds.
TEST_F(ShellFrames, ShellLayoutBySize)
{
    struct Case {
        int32_t Width, Height;
        Rect Main, Top, Buttons, Bottom, Strip;
        int32_t Count;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 472, 400}, {472, 0, 168, 60}, {472, 60, 168, 40}, {472, 460, 168, 20}, {0, 400, 472, 80}, 10},
        {800, 600, {0, 0, 632, 500}, {632, 0, 168, 60}, {632, 60, 168, 40}, {632, 580, 168, 20}, {0, 500, 632, 100}, 13},
        {1024, 768, {112, 84, 632, 500}, {744, 84, 168, 60}, {744, 144, 168, 40}, {744, 664, 168, 20},
         {112, 584, 632, 100}, 13},
        {1280, 1024, {240, 212, 632, 500}, {872, 212, 168, 60}, {872, 272, 168, 40}, {872, 792, 168, 20},
         {240, 712, 632, 100}, 13},
        // 768 high but 800 wide: only centred vertically, the column's
        // buttons fill 600 − 60 and the bottom takes what is left.
        {800, 768, {0, 84, 632, 500}, {632, 84, 168, 60}, {632, 144, 168, 40}, {632, 664, 168, 20},
         {0, 584, 632, 100}, 13},
    };
    Screen(1024, 768);
    Load_Shell_Art();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        ScreenRect = {0, 0, c.Width, c.Height};
        Rebuild_Shell_Layout(c.Width, c.Height);
        ASSERT_NE(ShellFrame, nullptr);
        EXPECT_EQ(ShellFrame->MainScreen, c.Main);
        EXPECT_EQ(ShellFrame->SidebarTop, c.Top);
        EXPECT_EQ(ShellFrame->ButtonBackground, c.Buttons);
        EXPECT_EQ(ShellFrame->SidebarBottom, c.Bottom);
        EXPECT_EQ(ShellFrame->LowerStrip, c.Strip);
        EXPECT_EQ(ShellFrame->ButtonCount, c.Count);
        EXPECT_EQ(ShellFrame->AnimatedButtons, (Rect{c.Buttons.Right() - 160, c.Buttons.Y, 160, 40}));
        EXPECT_EQ(ShellFrame->MultiplayerButton, (Rect{c.Top.Right() - 160, c.Buttons.Bottom() - 20, 160, 20}));
        EXPECT_EQ(Tactical_Rect(), (TRect<int32_t>{0, 0, c.Width - 168, c.Height - 32}));
    }

    // Without button backgrounds the count is 0 and the bottom takes the
    // whole column below the top.
    Screen(640, 480);
    Load_Shell_Art();
    Free_UI_Shape(UIShapes[UI_SDBTNBKGD]);
    Rebuild_Shell_Layout(640, 480);
    EXPECT_EQ(ShellFrame->ButtonCount, 0);
    EXPECT_EQ(ShellFrame->SidebarBottom, (Rect{472, 60, 168, 420}));
}

// The column: credits 16, top 32, radar 110, the radar's frames 24, strips
// of 50, their end 20, the add-on 10; the bottom bar's caps 16 and buttons
// 40 wide.
TEST_F(ShellFrames, SidebarLayoutBySize)
{
    Screen(640, 480);
    ASSERT_TRUE(Prepare_Side_Mixfiles(0));
    Load_Sidebar_Art();
    ASSERT_NE(SidebarFrame, nullptr);
    const SidebarLayout& f = *SidebarFrame;
    EXPECT_EQ(f.Background, (Rect{0, 0, 640, 480}));
    EXPECT_EQ(f.Credits, (Rect{472, 0, 168, 16}));
    EXPECT_EQ(f.Top, (Rect{472, 16, 168, 32}));
    EXPECT_EQ(f.Radar, (Rect{472, 48, 168, 110}));
    EXPECT_EQ(f.TopAndRadar, (Rect{472, 16, 168, 142}));
    EXPECT_EQ(f.Side1, (Rect{472, 158, 168, 24}));
    EXPECT_EQ(f.Side2, (Rect{472, 182, 168, 50}));
    EXPECT_EQ(f.StripCount, 5);  // (480 − 20 − 24 − 110 − 32 − 16) / 50
    EXPECT_EQ(f.Side3, (Rect{472, 432, 168, 20}));
    EXPECT_EQ(f.Addon, (Rect{472, 452, 168, 10}));
    EXPECT_EQ(f.StripArea, (Rect{472, 158, 168, 24 + 250 + 20}));
    EXPECT_EQ(f.BottomBar, (Rect{0, 448, 472, 32}));
    EXPECT_EQ(f.BottomButtonCount, 11);  // (640 − 16 − 168 − 16) / 40
    EXPECT_EQ(f.RightEndCap, (Rect{456, 448, 16, 32}));
    EXPECT_EQ(f.ButtonBackground, (Rect{16, 448, 40, 32}));
    EXPECT_EQ(f.LeftEndCap, (Rect{0, 448, 16, 32}));
    EXPECT_EQ(f.SecondEndCap, (Rect{440, 448, 16, 32}));

    // A strip height that divides the free height ends the strip on the
    // screen's bottom edge.
    Rebuild_Sidebar_Layout(640, 602);
    EXPECT_EQ(SidebarFrame->StripCount, 8);
    EXPECT_EQ(SidebarFrame->Side3.Bottom(), 602);

    // Zero divisors give no strips and no bottom buttons.
    Free_UI_Shape(UIShapes[UI_SIDE2]);
    Free_UI_Shape(UIShapes[UI_BTTNBKGD]);
    Rebuild_Sidebar_Layout(640, 480);
    EXPECT_EQ(SidebarFrame->StripCount, 0);
    EXPECT_EQ(SidebarFrame->BottomButtonCount, 0);
    EXPECT_EQ(SidebarFrame->Side3.Y, 182);
}

// Sets load once, free only what is loaded, and leave null slots.
TEST_F(ShellFrames, SetLifecycle)
{
    Screen(800, 600);
    Load_Score_Art(0);
    EXPECT_TRUE(Score_Art_Loaded());
    const uint8_t* first = UIShapes[UI_SCORE_BACKGROUND].Data;
    ConvertClass* convert = Score_Convert();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(UIShapes[UI_SCORE_BACKGROUND].Width(), 632);  // "ASCRBKMD.SHP" by width
    Load_Score_Art(1);
    EXPECT_EQ(UIShapes[UI_SCORE_BACKGROUND].Data, first);
    EXPECT_EQ(Score_Convert(), convert);
    Free_Score_Art();
    EXPECT_FALSE(Score_Art_Loaded());
    EXPECT_EQ(UIShapes[UI_SCORE_BACKGROUND].Data, nullptr);
    EXPECT_EQ(Score_Convert(), nullptr);
    Free_Score_Art();

    // The shell set comes from the neutral archive, which is not cached:
    // its shapes are the cache's own. The sidebar set's lie in the cached
    // side archive and are never deleted by the cache.
    Init_UI_Art();
    EXPECT_TRUE(Shell_Art_Loaded());
    EXPECT_NE(NeutralMix, nullptr);
    EXPECT_NE(Dialog_Convert(), nullptr);
    EXPECT_TRUE(UIShapes[UI_SDTP].Owned);
    ASSERT_TRUE(Prepare_Side_Mixfiles(0));
    Load_Sidebar_Art();
    ASSERT_NE(UIShapes[UI_SIDE1].Shape, nullptr);
    EXPECT_FALSE(UIShapes[UI_SIDE1].Owned);
    EXPECT_EQ(UIShapes[UI_SIDE1].Shape->Get_Frame_Count(), 33);

    // A freed shell set is skipped; the sidebar set still goes.
    Free_Shell_Art();
    EXPECT_EQ(NeutralMix, nullptr);
    EXPECT_EQ(ShellFrame, nullptr);
    Free_UI_Art();
    EXPECT_FALSE(Sidebar_Art_Loaded());
    EXPECT_EQ(SidebarFrame, nullptr);
    EXPECT_EQ(UIShapes[UI_SIDE1].Data, nullptr);
    EXPECT_EQ(Sidebar_Convert(), nullptr);
    EXPECT_EQ(Dialog_Convert(), nullptr);

    // Loaded again after a free.
    Reload_Shell_Art();
    EXPECT_TRUE(Shell_Art_Loaded());
    EXPECT_NE(Shell_Convert(), nullptr);
}

// A missing or short palette leaves its slot unloaded; a whole one is
// widened to 8 bits.
TEST_F(ShellFrames, PaletteSlots)
{
    Screen(640, 480);
    struct Case {
        const char* Name;
        bool Loaded;
    };
    for (const Case& c : {Case{"SHORT.PAL", false}, Case{"NONE.PAL", false}, Case{"DIALOG.PAL", true}}) {
        uint8_t* palette = reinterpret_cast<uint8_t*>(1);
        ConvertClass* convert = reinterpret_cast<ConvertClass*>(1);
        Load_UI_Palette(c.Name, palette, convert);
        EXPECT_EQ(convert != nullptr, c.Loaded) << c.Name;
        EXPECT_EQ(palette != nullptr, c.Loaded) << c.Name;
        if (palette != nullptr) {
            EXPECT_EQ(palette[255 * 3], 63 << 2);
            EXPECT_EQ(palette[0], 0);
        }
        UIPaletteSlot slot{palette, convert};
        Free_UI_Palette(slot);
    }
    // Without the alternate page there is no pixel format to convert to.
    delete AlternateSurface;
    AlternateSurface = nullptr;
    uint8_t* palette = nullptr;
    ConvertClass* convert = nullptr;
    Load_UI_Palette("DIALOG.PAL", palette, convert);
    EXPECT_EQ(convert, nullptr);
    EXPECT_EQ(palette, nullptr);

    EXPECT_STREQ(Title_Bar_Shape_Name(640), "TTLBR640.SHP");
    EXPECT_STREQ(Title_Bar_Shape_Name(800), "TTLBR800.SHP");
    EXPECT_STREQ(Load_Bar_Shape_Name(640), "SPLDBRS.SHP");
    EXPECT_STREQ(Load_Bar_Shape_Name(1024), "SPLDBRL.SHP");
    Set_Side_Text_Color(1);
    EXPECT_EQ(UISideTextColor[0], 255);
    EXPECT_EQ(UISideTextColor[2], 0);
    Set_Side_Text_Color(0);
    EXPECT_EQ(UISideTextColor[1], 210);
}

// The frames as drawn, by checksum.
TEST_F(ShellFrames, Pictures)
{
    struct Case {
        const char* Name;
        int32_t Width, Height;
        int Kind;  // 0 the shell with its main picture, 1 the sidebar with buttons, 2 without
    };
    const Case cases[] = {
        {"ShellAt800x600", 800, 600, 0},
        {"ShellAt1024x768", 1024, 768, 0},
        {"SidebarAt1024x768WithButtons", 1024, 768, 1},
        {"SidebarAt1024x768", 1024, 768, 2},
    };
    for (const Case& c : cases) {
        Screen(c.Width, c.Height);
        ASSERT_TRUE(Prepare_Side_Mixfiles(0));
        BSurface surface(c.Width, c.Height, 2);
        surface.Fill(0xFFFF);
        const Rect window(0, 0, c.Width, c.Height);
        if (c.Kind == 0) {
            Draw_Shell_With_Main_Screen(surface, window, false);
            EXPECT_TRUE(Shell_Art_Loaded());
        } else {
            Draw_Sidebar_Art(surface, window, c.Kind == 1);
            EXPECT_TRUE(Sidebar_Art_Loaded());
        }
        // Nothing left unpainted: the frame tiles the screen, the margins
        // are black.
        EXPECT_EQ(surface.Get_Pixel(Point2D(0, 0)) == 0, c.Width >= 1024 && c.Kind == 0) << c.Name;
        EXPECT_NE(surface.Get_Pixel(Point2D(c.Width - 1, c.Height - 1)), 0xFFFFu) << c.Name;
        Check_Picture(c.Name, surface);
    }
}

// A missing piece is skipped by the drawing, not drawn from a null shape.
TEST_F(ShellFrames, MissingPiecesAreSkipped)
{
    Screen(800, 600);
    Load_Shell_Art();
    for (UIShapeId id : {UI_SDTP, UI_SDBTNANM, UI_MNSCRNL}) Free_UI_Shape(UIShapes[id]);
    Free_UI_Palette(UIPalettes[UI_PAL_SHELL2]);
    Rebuild_Shell_Layout(800, 600);
    BSurface surface(800, 600, 2);
    surface.Fill(0x1234);
    Draw_Shell_With_Main_Screen(surface, Rect(0, 0, 800, 600), false);
    // The main picture and the button backgrounds are missing: untouched.
    EXPECT_EQ(surface.Get_Pixel(Point2D(300, 200)), 0x1234u);
    EXPECT_EQ(surface.Get_Pixel(Point2D(700, 100)), 0x1234u);
    // The lower strip is there (a grid line of its picture).
    EXPECT_NE(surface.Get_Pixel(Point2D(320, 550)), 0x1234u);
}

}  // namespace

namespace {

// Every name of the cache's table is in the pack, with the frame counts the
// frames draw (the animated buttons' resting frame 10, the lit top, the end
// caps' frame 2, the radar's 33 opening frames).
TEST_F(ShellFrames, ThePackHoldsEveryPiece)
{
    Screen(640, 480);
    ASSERT_TRUE(Prepare_Neutral_Mixfile());
    ASSERT_TRUE(Prepare_Side_Mixfiles(0));
    for (const char* name : UIArtNames) {
        EXPECT_TRUE(GameFileClass(name).Is_Available()) << name;
    }
    for (const char* name : {"FULLFNT3.SHP", "SIDEFNT3.PAL", "FULLFNT3.PAL", "MAPSEL.INI", "BTN-PLUS.SHP",
                             "BTN-MINS.SHP", "DBAK6440.PCX", "TAB_TLU.PCX", "BUD_RI24.PCX", "KXNRESLK.PCX"}) {
        EXPECT_TRUE(GameFileClass(name).Is_Available()) << name;
    }
    struct Frames {
        const char* Name;
        int32_t AtLeast;
    };
    for (const Frames& f : {Frames{"SDBTNANM.SHP", 17}, Frames{"SDTP.SHP", 2}, Frames{"SIDE1.SHP", 33},
                            Frames{"LENDCAP.SHP", 3}}) {
        UIShapeSlot slot;
        Load_UI_Shape(f.Name, slot);
        ASSERT_NE(slot.Shape, nullptr) << f.Name;
        EXPECT_GE(slot.Shape->Get_Frame_Count(), f.AtLeast) << f.Name;
        Free_UI_Shape(slot);
    }
    Release_Neutral_Mixfile();
}

}  // namespace
