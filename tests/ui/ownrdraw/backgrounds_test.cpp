/*
 * Checks the owner-drawn backgrounds, shaded backdrops and arrow buttons by reading pixels back.
 * The fixture tests draw straight into AlternateSurface and follow OwnerDraw_Saved_Backgrounds,
 * which rises when a window keeps a picture and falls when that window is destroyed. The last test
 * runs without the fixture: it starts an SDL screen, lets real paint messages travel through a
 * dialog and its controls, and compares what reached the screen with stored pictures. In both, the
 * windows go first, then the owner-draw state, then the art.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/side_archives.h"
#include "graphics/surface/bsurface.h"
#include "platform/win32/user/dialog_template_writer.h"
#include "ui/dialogs/window_helpers.h"
#include "ui/ownrdraw/window_proc.h"
#include "ui/ownrdraw/draw_helpers.h"
#include "ui/ownrdraw/owner_draw_screen.h"
#include "ui/ownrdraw/pictures.h"
#include "ui/ownrdraw/subclass.h"
#include "ui/picture_check.h"
#include "ui/screens/ui_art.h"
#include "ui/ui_art_files.h"

namespace {

// The art pack in the archives, its dialog and shell sets and the GUI
// pictures loaded; AlternateSurface holds a grey screen with a blue band
// (what lies behind a dialog).
class BackgroundsTest : public OwnerDrawScreenTest {
protected:
    // The base class comes first because it provides the surface that Fill_Behind paints and the
    // Main window used as the parent.
    void SetUp() override
    {
        OwnerDrawScreenTest::SetUp();
        Init_UI_Art();
        OwnerDraw_Load_Images();
        Fill_Behind();
    }
    // Takes things down in the reverse order, with the base class last.
    void TearDown() override
    {
        Release_Owner_Draw();
        Free_UI_Art();
        Release_Side_Mixfiles();
        OwnerDrawScreenTest::TearDown();
    }

    static void Fill_Behind()
    {
        AlternateSurface->Fill(0x8410);
        // The band covers rows 200 to 259, so a check for untouched grey has to look at other
        // rows, such as 140 or 150.
        AlternateSurface->Fill_Rect({0, 200, 640, 60}, 0x001F);
    }

    // A window at (x, y) with a record of the frame kind.
    HWND Make_Framed(int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind, HWND parent = nullptr)
    {
        HWND window = CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, x, y, width, height,
                                      parent != nullptr ? parent : Main, nullptr, nullptr, nullptr);
        OwnerDraw_Subclass_Window(window, 0);
        // The record comes into being with the subclassing, so it can be fetched and filled only
        // after that, and it has to be filled before the first draw.
        OwnerDraw::WindowData& record = *OwnerDraw_Find_Record(window);
        record.FrameKind = kind;
        record.Convert = Shell_Convert();
        record.DialogPicture = UIShapes[UI_MNSCRNS].Shape;
        record.DialogPictureLarge = UIShapes[UI_MNSCRNL].Shape;
        return window;
    }

    // A member, so it is built before SetUp runs and lives until after TearDown.
    UIArtFiles Files;
};

TEST_F(BackgroundsTest, DialogBackgroundsByFrameKind)
{
    struct Case {
        const char* Name;
        int32_t Kind;
        int32_t X, Y, Width, Height;
        bool Saved;
    };
    const Case cases[] = {
        {"OwnerDrawBackgroundPlain", 0, 170, 140, 300, 200, true},
        {"OwnerDrawBackgroundSmallFrame", 2, 170, 140, 300, 200, true},
        {"OwnerDrawBackgroundShell", 1, 0, 0, 640, 480, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The case before has painted over the surface, so what lies behind is laid down again.
        Fill_Behind();
        HWND window = Make_Framed(c.X, c.Y, c.Width, c.Height, c.Kind);
        // The counter is compared with its value at the start of the case. Frame kinds 0 and 2 add
        // one saved picture; kind 1 is drawn without saving any.
        const int32_t saved = OwnerDraw_Saved_Backgrounds;
        OwnerDraw_Draw_Background(window);
        EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved + (c.Saved ? 1 : 0));
        // Outside the window nothing changes.
        if (c.X > 0) {
            // Skipped for the window at x 0, where the pixel to its left would lie off the
            // surface.
            EXPECT_EQ(AlternateSurface->Get_Pixel({c.X - 1, c.Y}), 0x8410u);
        }
        EXPECT_NE(AlternateSurface->Get_Pixel({c.X + c.Width / 2, c.Y + c.Height / 2}), 0x8410u);
        Check_Picture(c.Name, *AlternateSurface);
        // The saved picture is made once: a second paint draws the same.
        const unsigned middle = AlternateSurface->Get_Pixel({c.X + c.Width / 2, c.Y + 70});
        OwnerDraw_Draw_Background(window);
        EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved + (c.Saved ? 1 : 0));
        EXPECT_EQ(AlternateSurface->Get_Pixel({c.X + c.Width / 2, c.Y + 70}), middle);
        DestroyWindow(window);
        // Destroying the window gives up its saved picture, so the count returns to where it
        // began.
        EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved);
    }
}

TEST_F(BackgroundsTest, PlainBackgroundIsTheBackdropUnderTheWindow)
{
    HWND window = Make_Framed(170, 140, 300, 200, 0);
    BSurface* backdrop = OwnerDraw_Get_Picture("dbak6440.pcx");
    ASSERT_NE(backdrop, nullptr);
    OwnerDraw_Draw_Background(window);
    // Both pictures are read at the same screen coordinates: the backdrop is laid out from the
    // screen's corner, not from the window's. The first two points are the window's opposite
    // corners, 170 + 300 - 1 = 469 and 140 + 200 - 1 = 339.
    for (const Point2D at : {Point2D{170, 140}, Point2D{469, 339}, Point2D{300, 250}}) {
        EXPECT_EQ(AlternateSurface->Get_Pixel(at), backdrop->Get_Pixel(at)) << at.X << "," << at.Y;
    }
    // A suspended window draws nothing.
    Fill_Behind();
    OwnerDraw_Find_Record(window)->Suspended = 1;
    OwnerDraw_Draw_Background(window);
    EXPECT_EQ(AlternateSurface->Get_Pixel({300, 150}), 0x8410u);
    DestroyWindow(window);
}

TEST_F(BackgroundsTest, ShadedBackdropIsMadeOnceFromTheDialog)
{
    HWND dialog = Make_Framed(100, 100, 300, 200, 0);
    OwnerDraw_Draw_Background(dialog);
    // At (20, 30) in a dialog at (100, 100), so its place on the surface is (120, 130), the
    // rectangle passed below.
    HWND edit = Make_Framed(20, 30, 80, 20, 0, dialog);
    const int32_t saved = OwnerDraw_Saved_Backgrounds;
    const unsigned behind = AlternateSurface->Get_Pixel({130, 140});
    // Wiped so that the shade can come only from the picture saved with the dialog. The pixel to
    // compare with was read just before.
    AlternateSurface->Fill(0);
    OwnerDraw_Draw_Shaded_Background({120, 130, 80, 20}, edit, 128);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved + 1);
    const BSurface* shade = OwnerDraw_Find_Record(edit)->Background;
    ASSERT_NE(shade, nullptr);
    // The saved shade is one pixel larger each way than the 80 by 20 control.
    EXPECT_EQ(shade->Width, 81);
    EXPECT_EQ(shade->Height, 21);
    // Each channel × (255 − alpha) >> 8.
    const uint16_t darkened = OwnerDraw_Blend_Pixel(uint16_t(behind), 0, 128);
    EXPECT_EQ(AlternateSurface->Get_Pixel({130, 140}), darkened);
    EXPECT_EQ(AlternateSurface->Get_Pixel({119, 140}), 0u);
    // Again, only a part: copied from the same picture.
    AlternateSurface->Fill(0);
    OwnerDraw_Draw_Shaded_Background({130, 140, 10, 5}, edit, 128);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved + 1);
    // This rectangle starts ten pixels into the control both ways, yet the pixel at (130, 140) is
    // the same as before: the part is taken from its own place in the saved picture, not from the
    // corner.
    EXPECT_EQ(AlternateSurface->Get_Pixel({130, 140}), darkened);
    EXPECT_EQ(AlternateSurface->Get_Pixel({129, 140}), 0u);
    DestroyWindow(edit);
    EXPECT_EQ(OwnerDraw_Saved_Backgrounds, saved);
    DestroyWindow(dialog);
}

TEST_F(BackgroundsTest, ArrowButtonsByState)
{
    AlternateSurface->Fill(0);
    // The first flag chooses the up or the down arrow, the second the pressed picture. The buttons
    // start at (10, 10) and (30, 10), so (15, 15) and (35, 15) both show pixel (5, 5) of their
    // picture.
    EXPECT_TRUE(OwnerDraw_Draw_Arrow_Button(*AlternateSurface, {10, 10, 16, 16}, true, false));
    EXPECT_TRUE(OwnerDraw_Draw_Arrow_Button(*AlternateSurface, {30, 10, 16, 16}, false, true));
    EXPECT_EQ(AlternateSurface->Get_Pixel({15, 15}), OwnerDraw_Get_Picture("uparrowr.pcx")->Get_Pixel({5, 5}));
    EXPECT_EQ(AlternateSurface->Get_Pixel({35, 15}), OwnerDraw_Get_Picture("dnarrowp.pcx")->Get_Pixel({5, 5}));
    // Without its picture a button is a one-pixel frame on its edge.
    Release_Owner_Draw();
    AlternateSurface->Fill(0);
    EXPECT_FALSE(OwnerDraw_Draw_Arrow_Button(*AlternateSurface, {10, 10, 16, 16}, true, true));
    const unsigned red = OwnerDraw_Colour_To_Pixel(OWNER_DRAW_FRAME_COLOUR);
    EXPECT_EQ(AlternateSurface->Get_Pixel({10, 10}), red);
    // The frame's last pixel lies inside the rectangle: 10 + 16 - 1 = 25.
    EXPECT_EQ(AlternateSurface->Get_Pixel({25, 25}), red);
    EXPECT_EQ(AlternateSurface->Get_Pixel({15, 15}), 0u);
}

// Drawn for real: a dialog whose procedure paints its background and
// controls that paint bevels and arrows, through the window procedure's
// paint protocol onto an SDL window (the dummy driver), read back.
int32_t Sdl_Copies = 0;

// Paints controls 1 to 3 by their id: 3 is an arrow, the others are shaded and bevelled, with the
// flag set for 1. Other messages go on to the control's old procedure.
LRESULT Bevelled_Control(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_PAINT) {
        return OwnerDraw_Call_Old_Proc(window, message, wparam, lparam);
    }
    RECT rect;
    Window_Rect_In_Parent(window, &rect);
    const TRect<int> box{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    if (GetDlgCtrlID(window) == 3) {
        OwnerDraw_Draw_Arrow_Button(*AlternateSurface, box, true, false);
    } else {
        OwnerDraw_Blend_Rect(box, *AlternateSurface, 0, 96);
        OwnerDraw_Draw_Bevel(*AlternateSurface, box, GetDlgCtrlID(window) == 1, 2, {});
    }
    PAINTSTRUCT paint;
    // The drawing is already in AlternateSurface. This pair marks the window as painted; without
    // it WM_PAINT would keep coming.
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    return 0;
}

INT_PTR Background_Dialog(HWND dialog, uint32_t message, WPARAM, LPARAM)
{
    if (message != WM_PAINT) {
        return 0;
    }
    OwnerDraw_Draw_Background(dialog);
    PAINTSTRUCT paint;
    BeginPaint(dialog, &paint);
    EndPaint(dialog, &paint);
    // Nonzero tells the dialog manager that the message has been handled.
    return 1;
}


TEST(OwnerDrawWindowProc, DialogsPaintedOntoTheScreen)
{
    struct Case {
        const char* Name;
        int32_t Width, Height, Kind;
        RECT Dialog;
    };
    const Case cases[] = {
        {"OwnerDrawBoxAt640x480", 640, 480, 0, {170, 140, 470, 340}},
        {"OwnerDrawFullScreenAt800x600", 800, 600, 1, {0, 0, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SdlScreen screen(c.Width, c.Height);
        ASSERT_TRUE(screen.Started);
        {
            UIArtFiles files;
            Init_UI_Art();
            // Put in place before the dialog is subclassed, and set back to a default table at the
            // end of each case.
            OwnerDrawRows.Owner_Drawn_Button_Proc = Bevelled_Control;
            OwnerDrawRows.Static_Proc = Bevelled_Control;
            AlternateSurface->Fill(0);

            DialogTemplate layout;
            layout.Style = WS_CHILD | WS_VISIBLE;
            layout.Width = 100;
            layout.Height = 100;
            layout.Items = {Test_Dialog_Item("Button", BS_OWNERDRAW, 1), Test_Dialog_Item("Static", 0, 2),
                            Test_Dialog_Item("Static", 0, 3)};
            const std::vector<uint8_t> image = Write_Dialog_Template(layout);
            HWND dialog =
                CreateDialogIndirectParamA(nullptr, image.data(), image.size(), MainWindow, Background_Dialog, 0);
            ASSERT_NE(dialog, nullptr);
            const int32_t width = c.Dialog.right - c.Dialog.left;
            const int32_t height = c.Dialog.bottom - c.Dialog.top;
            // A dialog template is measured in dialog units, so the windows are moved to exact
            // pixels here for the stored pictures to match.
            MoveWindow(dialog, c.Dialog.left, c.Dialog.top, width, height, false);
            MoveWindow(GetDlgItem(dialog, 1), 20, 20, 120, 30, false);
            MoveWindow(GetDlgItem(dialog, 2), 20, 70, 120, 30, false);
            MoveWindow(GetDlgItem(dialog, 3), width - 40, 20, 16, 16, false);
            OwnerDraw_Subclass_Dialog(dialog, 0);
            OwnerDraw::WindowData& record = *OwnerDraw_Find_Record(dialog);
            record.FrameKind = c.Kind;
            OwnerDraw_Select_Convert(dialog);

            const int32_t copies = OwnerDraw_Screen_Copies;
            InvalidateRect(dialog, nullptr, false);
            UpdateWindow(dialog);
            // Painting the dialog and its three controls must end in a single copy to the screen,
            // not one for each window.
            EXPECT_EQ(OwnerDraw_Screen_Copies, copies + 1);
            int32_t shown_width = 0;
            int32_t shown_height = 0;
            const std::vector<uint32_t> pixels = screen.Read_Back(shown_width, shown_height);
            ASSERT_EQ(shown_width, c.Width);
            ASSERT_EQ(shown_height, c.Height);
            Check_Picture(c.Name, pixels, shown_width, shown_height);

            DestroyWindow(dialog);
            Release_Owner_Draw();
            OwnerDrawRows = OwnerDrawRowTable{};
            Free_UI_Art();
            Release_Side_Mixfiles();
        }
    }
}

}  // namespace
