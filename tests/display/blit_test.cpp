/*
 * Checks what the screen blit leaves on the primary by comparing shown pixels with a prediction
 * built from rectangles. The fixture points the global surfaces, screen rectangle and clock at
 * test objects and puts them back afterwards, since the blit reads its surroundings from those
 * globals. Tests of shake, sidebar, zoom, command bar and mouse go through Blit_And_Check, which
 * paints the primary, blits Composite and walks the frame. The two render tests set
 * CompositeSurface themselves and sample a few pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "display/screen_helpers.h"
#include "foundation/clock.h"
#include "graphics/mouse/mouse_system.h"
#include "graphics/video_helpers.h"

namespace {

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
// Neither black nor a possible Pattern value, since those have the top bit set, so a pixel the
// blit skipped cannot pass for a picture or strip pixel.
constexpr uint16_t UNTOUCHED = 0x0001;

// Every pixel of the composite differs from its neighbours and from black.
uint16_t Pattern(int x, int y)
{
    // The top bit keeps the value from being 0. One step right adds 31 and one step down adds 17,
    // so (0,0), (1,0) and (0,1) give 0x8000, 0x801F and 0x8011, and a picture shifted by one pixel
    // is noticed.
    return uint16_t(0x8000 | ((x * 31 + y * 17) & 0x7FFF));
}

uint32_t Clock_Now;
// Each reading is 100 past the last, so code that polls the clock for time to pass gets on without
// a real delay.
uint32_t Stepping_Clock()
{
    return Clock_Now += 100;
}

// The picture the blit should leave on the primary: the destination shows
// the source rectangle (scaled to it), the strips are black, the rest is as
// it was.
struct Expected {
    TRect<int> Dest;
    TRect<int> Source;
    // Strips may overlap one another, but a pixel inside Dest is judged as picture even if a strip
    // covers it too.
    std::vector<TRect<int>> Strips;
};

// Right and bottom edges are outside: a rectangle at 0 that is 640 wide holds column 639 but not
// 640.
bool Inside(const TRect<int>& r, int x, int y)
{
    return x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom();
}

class BlitTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Screen_Trace().clear();
        Set_Clock_Source(Stepping_Clock);
        Start(WIDTH, HEIGHT, 16);
        KeptPrimary = PrimarySurface;
        KeptSidebar = SidebarSurface;
        PrimarySurface = Primary;
        // Without a sidebar the picture starts at column 0; a test that wants one sets its own.
        SidebarSurface = nullptr;
        KeptScreen = ScreenRect;
        ScreenRect = TRect<int32_t>(0, 0, WIDTH, HEIGHT);
        Make_Composite(WIDTH, HEIGHT);
    }

    void TearDown() override
    {
        PrimarySurface = KeptPrimary;
        SidebarSurface = KeptSidebar;
        ScreenRect = KeptScreen;
        // This mouse system is shared, so a client origin set by one test would move the picture
        // in the next.
        Headless_Mouse_System().Set_Client_Rect(TRect<int>());
        Set_Mouse_System(nullptr);
        Set_Clock_Source(nullptr);
        ScreenRows = ScreenChainRows{};
        InGameScreen = false;
        TacticalMap = nullptr;
        GScreenClass::BlitMouseWait = RealWait;
        VideoTest::TearDown();
    }

    void Make_Composite(int width, int height)
    {
        Composite = std::make_unique<DSurface>(width, height, true);
        auto* pixels = static_cast<uint8_t*>(Composite->Lock(0, 0));
        ASSERT_NE(pixels, nullptr);
        for (int y = 0; y < height; ++y) {
            // Rows are found by the surface's pitch in bytes, which may be more than width times
            // two.
            auto* row = reinterpret_cast<uint16_t*>(pixels + intptr_t(y) * Composite->Get_Pitch());
            for (int x = 0; x < width; ++x) {
                row[x] = Pattern(x, y);
            }
        }
        Composite->Unlock();
    }

    uint16_t Shown(int x, int y) const
    {
        // Reads the frame last presented, not the primary's own memory, so a blit that never
        // reached the display fails as well.
        const uint8_t* row = Display.LastPixels.data() + intptr_t(y) * Display.LastFrame.Pitch;
        return reinterpret_cast<const uint16_t*>(row)[x];
    }

    // Blits onto a primary painted UNTOUCHED; the first wrong pixel, or "".
    std::string Blit_And_Check(const Expected& e, bool with_mouse = false)
    {
        Primary->Fill(UNTOUCHED);
        Screen.Blit_Hidden_Page(with_mouse, Composite.get());
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                uint16_t want = UNTOUCHED;
                if (Inside(e.Dest, x, y)) {
                    // Multiplies before dividing, because 320 / 640 alone would be 0 in integers.
                    // At zoom 2 the pixel x = 3 comes from 160 + 3 * 320 / 640 = 161.
                    want = Pattern(e.Source.X + (x - e.Dest.X) * e.Source.Width / e.Dest.Width,
                                   e.Source.Y + (y - e.Dest.Y) * e.Source.Height / e.Dest.Height);
                } else {
                    for (const TRect<int>& strip : e.Strips) {
                        if (Inside(strip, x, y)) {
                            want = 0;
                        }
                    }
                }
                if (Shown(x, y) != want) {
                    return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(Shown(x, y)) +
                           " instead of " + std::to_string(want);
                }
            }
        }
        return "";
    }

    RecordingScreen Screen;
    std::unique_ptr<DSurface> Composite;
    DSurface* KeptPrimary = nullptr;
    DSurface* KeptSidebar = nullptr;
    TRect<int32_t> KeptScreen;
    // Taken when the fixture is constructed, before a test body can replace the hook, so TearDown
    // has the real function to put back.
    void (*const RealWait)(uint32_t) = GScreenClass::BlitMouseWait;
};

TEST_F(BlitTest, ShakeMovesThePictureAndBlacksTheStrip)
{
    struct Case {
        int32_t ShakeX;
        int32_t ShakeY;
        Expected Picture;
    };
    // A shake of 4 starts the picture at column 4, drops the source's last 4 columns and blacks
    // columns 0 to 3. A shake of -4 drops the first 4 source columns instead, and the strip lies
    // at 636.
    const Case cases[] = {
        {0, 0, {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
        {4, 0, {{4, 0, 636, 480}, {0, 0, 636, 480}, {{0, 0, 4, 480}}}},
        {-4, 0, {{0, 0, 636, 480}, {4, 0, 636, 480}, {{636, 0, 4, 480}}}},
        {0, 3, {{0, 3, 640, 477}, {0, 0, 640, 477}, {{0, 0, 640, 3}}}},
        {0, -3, {{0, 0, 640, 477}, {0, 3, 640, 477}, {{0, 477, 640, 3}}}},
        {-2, 5, {{0, 5, 638, 475}, {2, 0, 638, 475}, {{638, 0, 2, 480}, {0, 0, 640, 5}}}},
    };
    for (const Case& c : cases) {
        Screen.ShakeX = c.ShakeX;
        Screen.ShakeY = c.ShakeY;
        EXPECT_EQ(Blit_And_Check(c.Picture), "") << "shake " << c.ShakeX << "," << c.ShakeY;
    }
}

TEST_F(BlitTest, PictureSitsBesideTheSidebarAtTheClientOrigin)
{
    DSurface sidebar(80, HEIGHT, true);
    SidebarSurface = &sidebar;
    Make_Composite(560, HEIGHT);
    // The 80 columns of the sidebar and the 560 of the composite fill the 640 of the screen, so
    // the picture starts at 80.
    EXPECT_EQ(Blit_And_Check({{80, 0, 560, 480}, {0, 0, 560, 480}, {}}), "");

    // A composite as wide as the screen leaves no room for an offset.
    Make_Composite(WIDTH, HEIGHT);
    EXPECT_EQ(Blit_And_Check({{0, 0, 640, 480}, {0, 0, 640, 480}, {}}), "");

    SidebarSurface = nullptr;
    Headless_Mouse_System().Set_Client_Rect(TRect<int>(10, 20, WIDTH, HEIGHT));
    // The picture now runs past the right and bottom of the primary; the check stops at the
    // screen's edge and so compares 630 by 460 picture pixels.
    EXPECT_EQ(Blit_And_Check({{10, 20, 640, 480}, {0, 0, 640, 480}, {}}), "");
}

TEST_F(BlitTest, ZoomShowsTheCentredPart)
{
    Tactical view;
    TacticalMap = &view;
    struct Case {
        double Zoom;
        Expected Picture;
    };
    // The source shrinks by the zoom and stays centred: at 2.0 it is 640 / 2 = 320 wide and starts
    // at (640 - 320) / 2 = 160.
    const Case cases[] = {
        {1.0, {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
        {2.0, {{0, 0, 640, 480}, {160, 120, 320, 240}, {}}},
        {4.0, {{0, 0, 640, 480}, {240, 180, 160, 120}, {}}},
        // A zoom the blit cannot divide by counts as none.
        {0.0, {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
        {-2.0, {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
        {std::numeric_limits<double>::quiet_NaN(), {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
        {std::numeric_limits<double>::infinity(), {{0, 0, 640, 480}, {0, 0, 640, 480}, {}}},
    };
    for (const Case& c : cases) {
        view.Zoom = c.Zoom;
        EXPECT_EQ(Blit_And_Check(c.Picture), "") << "zoom " << c.Zoom;
    }
}

TEST_F(BlitTest, CommandBarRowsAreLeftWhenTheBarDidNotChange)
{
    // Static because the lambda below captures nothing; it outlives the test, hence the separate
    // reset.
    static bool bar_drawn;
    bar_drawn = false;
    ScreenRows.Command_Bar_Height = [] { return int32_t(32); };
    ScreenRows.Command_Bar_Drawn = [] { return bar_drawn; };
    const Expected whole{{0, 0, 640, 480}, {0, 0, 640, 480}, {}};
    // The bar takes the bottom 32 rows, which leaves 480 - 32 = 448 to copy.
    const Expected trimmed{{0, 0, 640, 448}, {0, 0, 640, 448}, {}};

    EXPECT_EQ(Blit_And_Check(whole), "") << "not in game";
    InGameScreen = true;
    EXPECT_EQ(Blit_And_Check(trimmed), "");
    bar_drawn = true;
    EXPECT_EQ(Blit_And_Check(whole), "") << "the bar changed";
    bar_drawn = false;
    ScreenRows.Tool_Tip_Showing = [] { return true; };
    EXPECT_EQ(Blit_And_Check(whole), "") << "a tip shows";
    ScreenRows.Tool_Tip_Showing = nullptr;

    // A vertical shake copies the bar; a horizontal one's strip stops above it.
    Screen.ShakeY = 2;
    EXPECT_EQ(Blit_And_Check({{0, 2, 640, 478}, {0, 0, 640, 478}, {{0, 0, 640, 2}}}), "");
    Screen.ShakeY = 0;
    Screen.ShakeX = 6;
    EXPECT_EQ(Blit_And_Check({{6, 0, 634, 448}, {0, 0, 634, 448}, {{0, 0, 6, 448}}}), "");
}

TEST_F(BlitTest, WithTheMouseTheBlitWaitsBeforeTakingItOff)
{
    static std::vector<uint32_t> waits;
    waits.clear();
    GScreenClass::BlitMouseWait = [](uint32_t ms) { waits.push_back(ms); };
    const Expected whole{{0, 0, 640, 480}, {0, 0, 640, 480}, {}};
    EXPECT_EQ(Blit_And_Check(whole, false), "");
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(Blit_And_Check(whole, true), "");
    // Exactly one wait of 50, and none when the mouse was not asked for.
    EXPECT_EQ(waits, std::vector<uint32_t>{50});
}

// A minimised window: its client area is empty.
class EmptyClient : public HeadlessMouseSystem {
public:
    TRect<int> Client_Rect(HWND) override { return TRect<int>(); }
};

TEST_F(BlitTest, AnEmptyClientAreaGetsNothing)
{
    EmptyClient minimised;
    Set_Mouse_System(&minimised);
    Primary->Fill(UNTOUCHED);
    // Puts the painted primary in the shown frame, so that Shown has something to read; the count
    // is taken after it to leave this present out.
    DirectDraw_Present(true);
    const int32_t presents = Display.Presents;
    Screen.Render();
    // Rendered first without a composite and now with one: neither may present while the client
    // area is empty.
    CompositeSurface = Composite.get();
    Screen.Render();
    CompositeSurface = nullptr;
    EXPECT_EQ(Display.Presents, presents);
    EXPECT_EQ(Shown(0, 0), UNTOUCHED);
    EXPECT_EQ(Primary->Get_Pixel(Point2D(320, 240)), UNTOUCHED);
}

TEST_F(BlitTest, RenderShowsTheComposite)
{
    CompositeSurface = Composite.get();
    Primary->Fill(UNTOUCHED);
    Screen.Render();
    CompositeSurface = nullptr;
    EXPECT_EQ(Shown(0, 0), Pattern(0, 0));
    EXPECT_EQ(Shown(639, 479), Pattern(639, 479));

    // Callers outside the chain reach GameMap's blit.
    Primary->Fill(UNTOUCHED);
    // GameMap is a different object from Screen and has its own shake, which must be zero for
    // pixel (100,100) to land in its place.
    GameMap.ShakeX = 0;
    GameMap.ShakeY = 0;
    Blit_Hidden_Page(false, Composite.get());
    EXPECT_EQ(Shown(100, 100), Pattern(100, 100));
}

}  // namespace
