#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "display/drawing_surface.h"
#include "display/spotlight.h"
#include "display/tactical.h"
#include "game/game_loop.h"
#include "graphics/video_helpers.h"
#include "objects/effects/combat_rows.h"

namespace {

constexpr int32_t WIDTH = 400;
constexpr int32_t HEIGHT = 300;
// The view sits inside the surface, away from its corner.
const TRect<int32_t> VIEW(10, 20, 360, 240);
const Coordinate AT(5000, 3000, 0);

class SpotLightTest : public VideoTest {
protected:
    void SetUp() override
    {
        VideoTest::SetUp();
        Start(640, 480, 16);
        Page = std::make_unique<DSurface>(WIDTH, HEIGHT, true);
        KeptRect = TacticalRect;
        KeptView = TacticalMap;
        KeptSurface = DrawingSurface;
        KeptRate = LastFramesPerSecond;
        TacticalRect = VIEW;
        View = std::make_unique<Tactical>();
        View->Set_View_Rect(VIEW);
        TacticalMap = View.get();
        DrawingSurface = Page.get();
        LastFramesPerSecond = 60;
        SpotLightClass::Build_Art();
    }

    void TearDown() override
    {
        SpotLightClass::Delete_All();
        SpotLightClass::Free_Art();
        LastFramesPerSecond = KeptRate;
        DrawingSurface = KeptSurface;
        TacticalMap = KeptView;
        View.reset();
        TacticalRect = KeptRect;
        Page.reset();
        VideoTest::TearDown();
    }

    // Puts AT at a client point of the view.
    void Aim(const Point2D& client) { View->TopLeft = Tactical::Coord_To_Pixel(AT) - client; }

    uint16_t Pixel(int32_t x, int32_t y) { return uint16_t(Page->Get_Pixel(Point2D(x, y))); }

    // Pixels of the page that differ from `fill`.
    int32_t Changed(uint16_t fill)
    {
        int32_t count = 0;
        for (int32_t y = 0; y < HEIGHT; ++y) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                count += Pixel(x, y) != fill ? 1 : 0;
            }
        }
        return count;
    }

    std::unique_ptr<DSurface> Page;
    std::unique_ptr<Tactical> View;
    TRect<int32_t> KeptRect;
    Tactical* KeptView = nullptr;
    Surface* KeptSurface = nullptr;
    int32_t KeptRate = 0;
};

// Ages climb by 8 a frame through the age table; the tenth update deletes.
TEST_F(SpotLightTest, LightsWalkTheirMapsAndGoAfterTenFrames)
{
    struct Case {
        int32_t Size;
        std::vector<int32_t> Maps;
    };
    const Case cases[] = {
        {64, {5, 45, 63, 55, 47, 39, 31, 23, 15, 7}},
        {32, {2, 22, 31, 27, 23, 19, 15, 11, 7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Size);
        new SpotLightClass(AT, c.Size);
        for (int32_t map : c.Maps) {
            ASSERT_EQ(SpotLights.Count(), 1);
            EXPECT_EQ(SpotLightClass::Map_Index(SpotLights[0]->Size, SpotLights[0]->Age), map);
            SpotLightClass::Update_All();
        }
        EXPECT_EQ(SpotLights.Count(), 0);
    }
    // Several at once: each goes on its own tenth update, the others keep
    // their order.
    new SpotLightClass(AT, 10);
    SpotLightClass::Update_All();
    SpotLightClass* second = new SpotLightClass(AT, 20);
    SpotLightClass* third = new SpotLightClass(AT, 30);
    for (int32_t i = 0; i < 9; ++i) {
        SpotLightClass::Update_All();
    }
    ASSERT_EQ(SpotLights.Count(), 2);
    EXPECT_EQ(SpotLights[0], second);
    EXPECT_EQ(SpotLights[1], third);
}

// Map k is circles from radius 2k + 1 in, 12 and 4 brighter each, squashed
// to half their height.
TEST_F(SpotLightTest, GlowMapsAreSquashedCirclesBrighteningInward)
{
    const int32_t k = 10;
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128, 64), 12 + 4 * k);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128 + 21, 64), 12);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128 + 22, 64), 0);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128 - 21, 64), 12);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128, 64 - 10), 12);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128, 64 - 11), 0);
    EXPECT_EQ(SpotLightClass::Map_Pixel(k, 128 + 19, 64), 16);
    // The brightest core passes 255 and is held there.
    EXPECT_EQ(SpotLightClass::Map_Pixel(63, 128, 64), 255);
    // Column 255 is never filled.
    EXPECT_EQ(SpotLightClass::Map_Pixel(63, 255, 64), 0);
}

TEST_F(SpotLightTest, WhiteClampsDarkHalvesColouredKeepsItsChannels)
{
    const uint16_t grey = DSurface::Pack_RGB(200, 200, 200);
    struct Case {
        const char* Name;
        int32_t Size;
        uint32_t Flags;
        uint16_t Expected;
    };
    // Age 16: size 64 shows map 63 (255 at the point); size 66 shows map
    // 64, a disc of 128.
    const Case cases[] = {
        {"white", 64, 0, DSurface::Pack_RGB(255, 255, 255)},
        {"dark", 66, SpotLightClass::DARK, DSurface::Pack_RGB(100, 100, 100)},
        {"keeps red", 64, SpotLightClass::KEEP_RED, DSurface::Pack_RGB(200, 255, 255)},
        {"keeps green and blue", 64, SpotLightClass::KEEP_GREEN | SpotLightClass::KEEP_BLUE,
         DSurface::Pack_RGB(255, 200, 200)},
    };
    const Point2D point(150, 100);
    Aim(point);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Page->Fill(grey);
        SpotLightClass light(AT, c.Size);
        light.Age = 16;
        light.Flags = c.Flags;
        light.Draw();
        EXPECT_EQ(Pixel(VIEW.X + point.X, VIEW.Y + point.Y), c.Expected);
        // Where the map is dark nothing changes.
        EXPECT_EQ(Pixel(VIEW.X + point.X, VIEW.Y + point.Y + 70), grey);
    }
}

TEST_F(SpotLightTest, OnlyLightsWhosePointIsInTheViewDrawInsideIt)
{
    const uint16_t grey = DSurface::Pack_RGB(96, 96, 96);
    struct Case {
        Point2D Point;
        bool Drawn;
    };
    const Case cases[] = {
        {{0, 0}, true},
        {{-1, 100}, false},
        {{100, -1}, false},
        {{VIEW.Width - 1, VIEW.Height - 1}, true},
        {{VIEW.Width, 100}, false},
        {{100, VIEW.Height}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Point.X) + "," + std::to_string(c.Point.Y));
        Page->Fill(grey);
        Aim(c.Point);
        SpotLightClass light(AT, 64);
        light.Age = 16;
        light.Draw();
        EXPECT_EQ(Changed(grey) > 0, c.Drawn);
        // Nothing outside the view's rectangle.
        for (int32_t y = 0; y < HEIGHT; ++y) {
            for (int32_t x = 0; x < WIDTH; ++x) {
                if (x < VIEW.X || y < VIEW.Y || x >= VIEW.Right() || y >= VIEW.Bottom()) {
                    ASSERT_EQ(Pixel(x, y), grey) << x << "," << y;
                }
            }
        }
    }
}

// The index Size × v / 64 passes the last map for large sizes and goes below
// 0 for negative ones: those sizes become 0, those indices draw nothing.
TEST_F(SpotLightTest, SizesPastTheMapsDrawNothingAndNegativeSizesCountAsZero)
{
    EXPECT_EQ(SpotLightClass::Map_Index(74, 16), 72);
    EXPECT_EQ(SpotLightClass::Map_Index(75, 16), 73);
    EXPECT_EQ(SpotLightClass::Map_Index(76, 16), -1);
    EXPECT_EQ(SpotLightClass::Map_Index(100000, 16), -1);
    EXPECT_EQ(SpotLightClass::Map_Index(64, 80), -1);

    const uint16_t grey = DSurface::Pack_RGB(96, 96, 96);
    Aim(Point2D(150, 100));
    Page->Fill(grey);
    {
        SpotLightClass huge(AT, 100);
        huge.Age = 16;
        huge.Draw();
        EXPECT_EQ(Changed(grey), 0);
        // Young, it still has a map: 100 × 5 / 64 = 7.
        huge.Age = 0;
        huge.Draw();
        EXPECT_GT(Changed(grey), 0);
    }
    Page->Fill(grey);
    SpotLightClass negative(AT, -5);
    EXPECT_EQ(negative.Size, 0);
    negative.Age = 16;
    negative.Draw();
    // Map 0: three pixels of 12 in a row.
    EXPECT_EQ(Changed(grey), 3);
}

TEST_F(SpotLightTest, WhiteAndDarkLightsAreDetailColouredOnesAlwaysShow)
{
    const uint16_t grey = DSurface::Pack_RGB(96, 96, 96);
    Aim(Point2D(150, 100));
    LastFramesPerSecond = 1;
    for (uint32_t flags : {0u, SpotLightClass::DARK, SpotLightClass::KEEP_BLUE}) {
        SCOPED_TRACE(flags);
        Page->Fill(grey);
        SpotLightClass light(AT, 64);
        light.Age = 16;
        light.Flags = flags;
        light.Draw();
        EXPECT_EQ(Changed(grey) > 0, flags == SpotLightClass::KEEP_BLUE);
    }
}

// Combat's lights: disable flags red 1, green 2, blue 4 keep those channels;
// plain lights stop at the allowance.
TEST_F(SpotLightTest, CombatLightsCarryTheirDisableFlagsAndCountAgainstTheAllowance)
{
    CombatRows.Light_Spot(AT, 40, 5);
    ASSERT_EQ(SpotLights.Count(), 1);
    EXPECT_EQ(SpotLights[0]->Size, 40);
    EXPECT_EQ(SpotLights[0]->Flags, SpotLightClass::KEEP_RED | SpotLightClass::KEEP_BLUE);
    EXPECT_EQ(SpotLights[0]->Coord(), AT);
    while (SpotLights.Count() < SPOT_LIGHT_ALLOWANCE - 1) {
        EXPECT_FALSE(CombatRows.Light_Budget_Spent());
        CombatRows.Light_Spot(AT, 40, 0);
    }
    EXPECT_FALSE(CombatRows.Light_Budget_Spent());
    CombatRows.Light_Spot(AT, 40, 0);
    EXPECT_TRUE(CombatRows.Light_Budget_Spent());
}

}  // namespace
