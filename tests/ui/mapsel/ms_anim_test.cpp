#include "ui/mapsel/ms_anim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "graphics/blit/convert.h"
#include "graphics/movie/movie_handle.h"
#include "graphics/movie/movie_test_files.h"
#include "graphics/color/palette.h"
#include "graphics/picture/pcx_encode.h"
#include "graphics/shape/shape_writer.h"
#include "ui/mapsel/mapsel_screen.h"
#include "ui/mapsel/ms_engine.h"
#include "ui/mapsel/ms_font.h"
#include "ui/ui_art_files.h"

namespace {

using Rect = TRect<int>;

// Three 4 × 4 frames of colours 1, 2, 3 stepping down the diagonal of an
// 8 × 8 box.
std::vector<uint8_t> Diagonal_Shape()
{
    std::vector<ShapeFrameImage> frames;
    for (int f = 0; f < 3; ++f) {
        ShapeFrameImage frame;
        frame.X = frame.Y = f * 2;
        frame.Width = frame.Height = 4;
        frame.Pixels.assign(16, uint8_t(1 + f));
        frames.push_back(frame);
    }
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(Build_Shape_Image(8, 8, frames, bytes));
    return bytes;
}

// A 6 × 4 picture of colour 7 (pure red in its palette).
std::vector<uint8_t> Red_Picture()
{
    PCXPicture picture;
    picture.Width = 6;
    picture.Height = 4;
    picture.Pixels.assign(24, 7);
    picture.Palette[7] = RGBClass(255, 0, 0);
    return Encode_PCX(picture);
}

class MSAnimTest : public MapselScreen {
protected:
    void SetUp() override
    {
        MapselScreen::SetUp();
        Files = std::make_unique<UIArtFiles>(
            std::vector<MixMember>{{"DIAG.SHP", Diagonal_Shape()}, {"RED.PCX", Red_Picture()}, {"MAP1.PCX", Red_Picture()},
                                   {"SHORT.PAL", std::vector<uint8_t>(500, 1)}});
        PaletteClass palette;
        for (int i = 1; i < 8; ++i) palette[i] = RGBClass(uint8_t(i * 30), uint8_t(i * 30), uint8_t(i * 30));
        Convert = std::make_unique<ConvertClass>(palette, palette, *Primary, 1, false);
        AlternateSurface->Fill(0x0841);
        HiddenSurface->Fill(0x0841);
    }
    void TearDown() override
    {
        Convert.reset();
        Files.reset();
        MapselScreen::TearDown();
    }
    unsigned Shown(int x, int y) { return HiddenSurface->Get_Pixel(Point2D(x, y)); }

    std::unique_ptr<UIArtFiles> Files;
    std::unique_ptr<ConvertClass> Convert;
};

// A non-looping shape: frame 0 at the full redraw, 1 and 2 on the next
// updates, then frame 2 erased and its rectangle reported as it finishes.
TEST_F(MSAnimTest, ShapeRunsItsFramesOnce)
{
    auto shape = std::make_unique<MSShapeAnim>("DIAG.SHP", 100, 100, Convert.get(), 2, false, 0);
    ASSERT_EQ(shape->Frame_Count(), 3);
    shape->Draw(*HiddenSurface, nullptr);
    EXPECT_NE(Shown(100, 100), 0x0841u);

    // The first update is due at once.
    Rect changed;
    EXPECT_FALSE(shape->Update(*HiddenSurface, changed));
    EXPECT_EQ(shape->Frame, 1u);
    EXPECT_EQ(changed, (Rect{100, 100, 6, 6}));
    EXPECT_EQ(Shown(100, 100), 0x0841u);  // frame 0 erased
    EXPECT_FALSE(shape->Update(*HiddenSurface, changed));
    EXPECT_TRUE(changed.Is_Empty());  // not due
    Advance_Ticks(2);
    EXPECT_FALSE(shape->Update(*HiddenSurface, changed));
    EXPECT_EQ(shape->Frame, 2u);
    Advance_Ticks(2);
    EXPECT_TRUE(shape->Update(*HiddenSurface, changed));
    EXPECT_EQ(changed, (Rect{104, 104, 4, 4}));
    EXPECT_EQ(Shown(105, 105), 0x0841u);
}

// A loop from FirstFrame 2, and a pause that keeps the rest of a frame.
TEST_F(MSAnimTest, LoopAndPause)
{
    MSShapeAnim shape("DIAG.SHP", 0, 0, Convert.get(), 10, true, 0);
    shape.Set_First_Frame(2);
    Rect changed;
    std::vector<uint32_t> frames;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(shape.Update(*HiddenSurface, changed));
        frames.push_back(shape.Frame);
        Advance_Ticks(10);
    }
    EXPECT_EQ(frames, (std::vector<uint32_t>{1, 2, 2, 2}));

    // 4 of 10 ticks gone, then 2 seconds paused: 6 left after resuming.
    shape.Update(*HiddenSurface, changed);
    Advance_Ticks(4);
    shape.Pause();
    EXPECT_EQ(shape.Remaining, 6);
    Now += 2000;
    shape.Resume();
    Advance_Ticks(5);
    shape.Update(*HiddenSurface, changed);
    EXPECT_TRUE(changed.Is_Empty());
    Advance_Ticks(1);
    shape.Update(*HiddenSurface, changed);
    EXPECT_FALSE(changed.Is_Empty());

    // Frame numbers past the count are clamped; a missing file has none.
    shape.Set_Last_Frame(9);
    EXPECT_EQ(shape.LastFrame, 2u);
    MSShapeAnim missing("NONE.SHP", 0, 0, Convert.get(), 1, false, 0);
    EXPECT_TRUE(missing.Get_Rect().Is_Empty());
    MSShapeAnim unsafe("../DIAG.SHP", 0, 0, Convert.get(), 1, false, 0);
    EXPECT_EQ(unsafe.Frame_Count(), 0);
}

// The fade: 0x406 at a full redraw, then 0x404, 0x402 and opaque.
TEST_F(MSAnimTest, FadeLevels)
{
    EXPECT_EQ(MSFadeAnim::Fade_Flags(0), 0x406u);
    EXPECT_EQ(MSFadeAnim::Fade_Flags(1), 0x404u);
    EXPECT_EQ(MSFadeAnim::Fade_Flags(2), 0x402u);
    EXPECT_EQ(MSFadeAnim::Fade_Flags(3), 0x400u);
    EXPECT_EQ(MSFadeAnim::Fade_Flags(7), 0x400u);
    MSFadeAnim fade("DIAG.SHP", 0, 0, Convert.get(), 1, 0, nullptr);
    Rect changed;
    std::vector<int32_t> steps;
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(fade.Update(*HiddenSurface, changed));
        steps.push_back(fade.FadeStep);
        Advance_Ticks(1);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{1, 2}));
    // Past its last frame it finishes, reporting the erased frame.
    EXPECT_TRUE(fade.Update(*HiddenSurface, changed));
    EXPECT_EQ(changed, (Rect{4, 4, 4, 4}));
}

// An overlay with Keep fades in over four updates into the background and
// then waits for Restart_Fade.
TEST_F(MSAnimTest, OverlayWithKeepWaitsForARestart)
{
    MSOverlayAnim overlay("DIAG.SHP", 50, 50, Convert.get(), 1, nullptr, true, 0, true);
    Rect changed;
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(overlay.Update(*HiddenSurface, changed));
        EXPECT_EQ(changed, (Rect{50, 50, 4, 4}));
        Advance_Ticks(1);
    }
    EXPECT_TRUE(overlay.Is_Done());
    EXPECT_NE(AlternateSurface->Get_Pixel(Point2D(51, 51)), 0x0841u);
    EXPECT_FALSE(overlay.Update(*HiddenSurface, changed));
    EXPECT_TRUE(changed.Is_Empty());
    overlay.Restart_Fade();
    EXPECT_FALSE(overlay.Is_Done());
    overlay.Update(*HiddenSurface, changed);
    EXPECT_FALSE(changed.Is_Empty());
}

// A picture without Keep is drawn once, leaves the list and stays in the
// background; an unsafe or missing name draws nothing and is done.
TEST_F(MSAnimTest, PictureBecomesBackground)
{
    MSEngine engine;
    engine.Add_Anim(new MSPCXAnim("RED.SHP", &engine.Anims, Point2D(20, 30), false));
    engine.Render(*HiddenSurface);
    EXPECT_EQ(engine.Anims.Count(), 0);
    EXPECT_EQ(Shown(20, 30), 0xF800u);
    EXPECT_EQ(AlternateSurface->Get_Pixel(Point2D(25, 33)), 0xF800u);
    EXPECT_EQ(Shown(26, 30), 0x0841u);

    for (const char* name : {"../RED.PCX", "NONE.PCX"}) {
        MSPCXAnim picture(name, nullptr, Point2D(0, 0), false);
        Rect changed;
        EXPECT_TRUE(picture.Update(*HiddenSurface, changed)) << name;
        EXPECT_TRUE(changed.Is_Empty()) << name;
        EXPECT_TRUE(picture.Is_Done()) << name;
    }
}

// Without the movie row a movie is missing: the Bink kind is done at once,
// the VQA kind shows its last-frame picture and finishes.
TEST_F(MSAnimTest, MissingMovies)
{
    ASSERT_EQ(UIMovieRows.Create_Movie_Handle, nullptr);
    MSBinkAnim bink("MAP1", AlternateSurface, nullptr, {0, 0, 64, 64}, true);
    Rect changed;
    EXPECT_TRUE(bink.Is_Done());
    EXPECT_TRUE(bink.Update(*HiddenSurface, changed));

    MSVQAnim vqa("MAP1.VQA", AlternateSurface, nullptr, false);
    EXPECT_EQ(vqa.Get_Rect(), (Rect{0, 40, 640, 400}));
    EXPECT_TRUE(vqa.Update(*HiddenSurface, changed));
    EXPECT_EQ(changed, (Rect{0, 40, 640, 400}));
    EXPECT_TRUE(vqa.Is_Done());
    EXPECT_EQ(Shown(0, 40), 0xF800u);
    MSVQAnim unsafe("../MAP1", AlternateSurface, nullptr, false);
    EXPECT_TRUE(unsafe.Get_Rect().Is_Empty());
    EXPECT_FALSE(unsafe.Update(*HiddenSurface, changed));
}

// A palette converter from a whole file only.
TEST_F(MSAnimTest, LoadPalette)
{
    std::unique_ptr<ConvertClass> convert(MS_Load_Palette("SIDEFNT3.PAL"));
    EXPECT_NE(convert, nullptr);
    EXPECT_EQ(MSPalette[255 * 3], 252);
    for (const char* name : {"", "NONE.PAL", "../SIDEFNT3.PAL", "SHORT.PAL"}) {
        EXPECT_EQ(MS_Load_Palette(name), nullptr) << name;
    }
}

}  // namespace

namespace {

// A VQA made by the encoder plays through the movie row into the
// background and ends on its last-frame picture.
TEST_F(MSAnimTest, MoviePlaysToItsLastFramePicture)
{
    TempFolder folder;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path);
    Write_File("SHOW.VQA", Test_Movie(0, 32, 16, 3));
    Write_File("SHOW.PCX", Red_Picture());
    UIMovieRows.Create_Movie_Handle = Create_Movie_Handle;
    {
        MSVQAnim vqa("SHOW", AlternateSurface, nullptr, false);
        ASSERT_NE(vqa.Movie, nullptr);
        ASSERT_NE(vqa.LastFrame, nullptr);
        EXPECT_EQ(vqa.Get_Rect(), (Rect{0, 40, 640, 400}));
        int32_t frames = 0;
        bool finished = false;
        Rect changed;
        for (int round = 0; round < 400 && !finished; ++round) {
            finished = vqa.Update(*HiddenSurface, changed);
            frames += changed.Is_Valid() ? 1 : 0;
            Now += 40;
        }
        EXPECT_TRUE(finished);
        EXPECT_TRUE(vqa.Is_Done());
        EXPECT_GE(frames, 2);
        EXPECT_EQ(Shown(0, 40), 0xF800u);
        EXPECT_EQ(AlternateSurface->Get_Pixel(Point2D(5, 43)), 0xF800u);
    }
    UIMovieRows.Create_Movie_Handle = nullptr;
    std::filesystem::current_path(old);
}

}  // namespace

namespace {

// The typewriter text: wrapped to its box at spaces, one more character
// each step, done three steps after the last one.
TEST_F(MSAnimTest, PrintRevealsItsText)
{
    MSFont font(true);
    // "AB CD" in a box 12 pixels wide: "AB" (8) fits, "AB CD" (20) does not.
    MSPrintAnim print(u"AB CD", 10, 10, &font, {10, 10, 12, 40}, 0, 2, true, false);
    EXPECT_TRUE(print.Text == u"AB\nCD\n");
    Rect changed;
    EXPECT_FALSE(print.Update(*HiddenSurface, changed));
    EXPECT_TRUE(changed.Is_Empty());  // the first step waits its rate
    int32_t steps = 0;
    bool done = false;
    while (!done && steps < 40) {
        Advance_Ticks(2);
        done = print.Update(*HiddenSurface, changed);
        EXPECT_EQ(changed, (Rect{10, 10, 12, 40}));
        ++steps;
    }
    // Six characters, then three more steps.
    EXPECT_EQ(steps, 9);
    // The second line, one font height down.
    EXPECT_NE(Shown(11, 19), 0x0841u);

    // The bitmap text without the program's font prints nothing and, not
    // held, is done at once.
    MSBitPrintAnim bit(u"TEXT", {0, 0, 50, 10}, 0);
    EXPECT_TRUE(bit.Update(*HiddenSurface, changed));
    bit.Set_Mode_Flag(true);
    EXPECT_FALSE(bit.Update(*HiddenSurface, changed));
    EXPECT_TRUE(bit.Is_Done());
}

}  // namespace
