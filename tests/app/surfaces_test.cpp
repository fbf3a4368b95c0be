/*
 * Checks how Allocate_Surfaces makes the hidden, alternate, composition, tile and sidebar pages
 * and which of them land in video memory. The fixture catches the debug text in a log, because
 * moves and deletions can be followed there. The tests cover placement under different settings
 * and memory sizes, a second allocation over existing pages, and a failure without a display. They
 * also check that the movie player and the colour schemes are given the current pointers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/surfaces.h"
#include "foundation/debug.h"
#include "graphics/movie/movie_play_hooks.h"
#include "graphics/movie/vqa_glue.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/video_helpers.h"
#include "ui/options.h"

namespace {

std::vector<std::string> Log;

// 640 × 480 at 16 bits: the pages' sizes in bytes.
constexpr uint32_t SCREEN_PAGE = 640 * 480 * 2;
// 453120 bytes, against 614400 for a full screen page.
constexpr uint32_t MAP_PAGE = 472 * 480 * 2;
const TRect<int> SCREEN(0, 0, 640, 480);
const TRect<int> MAP(0, 0, 472, 480);
const TRect<int> SIDEBAR(0, 0, 168, 480);

class SurfacesTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Log.clear();
        Set_Mono_Sink([](const char* text) { Log.push_back(text); });
    }
    void TearDown() override
    {
        // The pages are owned by these globals, so they are deleted here and the pointers cleared
        // for the next test.
        for (DSurface** page : {&HiddenSurface, &AlternateSurface, &CompositeSurface, &TileSurface, &SidebarSurface}) {
            delete *page;
            *page = nullptr;
        }
        Set_Mono_Sink(nullptr);
        VideoBackBuffer = true;
        Options.AllowVRAMSidebar = false;
        PrimarySurface = nullptr;
        MovieShell = MovieShellHooks{};
        MoviePlay = MoviePlayHooks{};
        ColorScheme::TargetSurface = nullptr;
        VideoTest::TearDown();
    }

    static bool Logged(const std::string& line)
    {
        for (const std::string& entry : Log) {
            // The whole line has to match, including its line break.
            if (entry == line) {
                return true;
            }
        }
        return false;
    }
};

// Which page gets video memory, by the settings, the card's memory and the
// order; the composition and tile pages always end up together.
TEST_F(SurfacesTest, PlacementFollowsSettingsAndMemory)
{
    // Settings and memory come first, then the expected place of each page; Moved tells whether
    // the log must report the composition and tile pages being taken out again.
    const struct {
        const char* Name;
        bool BackBuffer, VramSidebar, HiddenFirst;
        uint32_t Memory;
        bool Hidden, Composite, Tile, Sidebar, Moved;
    } cases[] = {
        {"plenty", true, false, false, 8u << 20, true, true, true, false, false},
        {"no back buffer", false, false, false, 8u << 20, true, false, false, false, false},
        {"sidebar allowed", true, true, false, 8u << 20, true, true, true, true, false},
        // Room for the composition page but not the tile page: both move
        // out, and the hidden page made last then fits.
        {"one map page", true, false, false, SCREEN_PAGE + 1000, true, false, false, false, true},
        {"one map page, hidden first", true, false, true, SCREEN_PAGE + 1000, true, false, false, false, false},
        {"none", true, true, false, 0, false, false, false, false, false},
    };
    // The tight cases have 615400 bytes. The composition page leaves 162280, too little for the
    // tile page, so both move out and the hidden page fits. With the hidden page made first just
    // 1000 bytes remain, the composition page never gets in, and no move is logged.
    static_assert(SCREEN_PAGE + 1000 < 2 * MAP_PAGE && SCREEN_PAGE + 1000 > MAP_PAGE);
    for (const auto& c : cases) {
        // The card's memory is set before the display starts, so that the display comes up with
        // that amount.
        Display.VideoMemoryBytes = c.Memory;
        Start();
        VideoBackBuffer = c.BackBuffer;
        Options.AllowVRAMSidebar = c.VramSidebar;
        Log.clear();
        ASSERT_TRUE(Allocate_Surfaces(SCREEN, MAP, MAP, SIDEBAR, c.HiddenFirst)) << c.Name;
        EXPECT_EQ(HiddenSurface->InVideoMemory, c.Hidden) << c.Name;
        EXPECT_EQ(CompositeSurface->InVideoMemory, c.Composite) << c.Name;
        EXPECT_EQ(TileSurface->InVideoMemory, c.Tile) << c.Name;
        EXPECT_EQ(SidebarSurface->InVideoMemory, c.Sidebar) << c.Name;
        // The alternate page stays in system memory in every case, even with room to spare.
        EXPECT_FALSE(AlternateSurface->InVideoMemory) << c.Name;
        EXPECT_EQ(Logged("Moving TileSurface and CompositeSurface into system memory\n"), c.Moved) << c.Name;
        EXPECT_TRUE(Logged(std::string("HiddenSurface (640x480) ") + (c.Hidden ? "VRAM" : "SYSTEM MEMORY") + "\n"))
            << c.Name;
        EXPECT_EQ(SidebarSurface->Get_Width(), 168) << c.Name;
        // Running the fixture's own steps by hand gives each case a new display with nothing
        // allocated; ending on SetUp leaves the final TearDown something to match.
        TearDown();
        SetUp();
    }
}

// A second allocation replaces every page, an empty rectangle leaves its
// page out, and the movie player and colour schemes follow.
TEST_F(SurfacesTest, ReallocationReplacesPagesAndTellsTheirUsers)
{
    Start();
    PrimarySurface = Primary;
    ASSERT_TRUE(Allocate_Surfaces(SCREEN, MAP, MAP, SIDEBAR, false));
    // Marks the old page, so that the black pixel found later proves a new page was made and not
    // the old one kept.
    HiddenSurface->Fill(0x1234);
    Log.clear();
    // The rectangles are for the screen, composition, tile and sidebar pages in that order; the
    // second and fourth are empty, so those two pages must come out null.
    ASSERT_TRUE(Allocate_Surfaces(TRect<int>(0, 0, 320, 200), TRect<int>(), MAP, TRect<int>(), true));
    // All five old pages are deleted before any new one is made, which the first six log lines
    // show in order.
    EXPECT_EQ(std::vector<std::string>(Log.begin(), Log.begin() + 6),
              (std::vector<std::string>{"Allocating new surfaces\n", "Deleting AlternateSurface\n",
                                        "Deleting HiddenSurface\n", "Deleting CompositeSurface\n",
                                        "Deleting TileSurface\n", "Deleting SidebarSurface\n"}));
    ASSERT_NE(HiddenSurface, nullptr);
    EXPECT_EQ(HiddenSurface->Get_Width(), 320);
    EXPECT_EQ(HiddenSurface->Get_Pixel(Point2D(5, 5)), 0u);
    EXPECT_EQ(AlternateSurface->Get_Height(), 200);
    EXPECT_EQ(CompositeSurface, nullptr);
    EXPECT_NE(TileSurface, nullptr);
    EXPECT_EQ(SidebarSurface, nullptr);

    // The users keep copies of the pointers, so they must be told again after each allocation or
    // they would hold deleted pages.
    EXPECT_EQ(MovieShell.PrimarySurface, Primary);
    EXPECT_EQ(MovieShell.HiddenSurface, HiddenSurface);
    EXPECT_EQ(MovieShell.AlternateSurface, AlternateSurface);
    // A page left out is passed on as null too, replacing the pointer from the first allocation.
    EXPECT_EQ(MoviePlay.SidebarSurface, nullptr);
    EXPECT_EQ(ColorScheme::TargetSurface, Primary);
}

// Without a display no page can be made: that is reported, and no pointer
// is left to a page without pixels.
TEST_F(SurfacesTest, PagesThatCannotBeMadeStayNull)
{
    // Start is not called here, so there is no display to make the pages on.
    EXPECT_FALSE(Allocate_Surfaces(SCREEN, MAP, MAP, SIDEBAR, false));
    for (DSurface* page : {HiddenSurface, AlternateSurface, CompositeSurface, TileSurface, SidebarSurface}) {
        EXPECT_EQ(page, nullptr);
    }
    EXPECT_EQ(MovieShell.HiddenSurface, nullptr);
}

}  // namespace
