// Radiation sites: how they lay radiation on the cells, take it away step by
// step, light the area, grow, survive a load and hurt foot soldiers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/class_factories.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "map/theater/theater_type.h"
#include "objects/effects/bullet.h"
#include "objects/effects/rad_site.h"
#include "objects/units/infantry.h"
#include "rules/bullet_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

class RadSiteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Set_Rules();
    }
    void TearDown() override
    {
        while (RadSites.Count() > 0) {
            delete RadSites[RadSites.Count() - 1];
        }
    }
    static void Set_Rules()
    {
        Rules->RadDurationMultiple = 10;
        Rules->RadLevelDelay = 90;
        Rules->RadLightDelay = 90;
        Rules->RadApplicationDelay = 16;
        Rules->RadLevelMax = 500;
        Rules->RadLevelFactor = 0.2;
        Rules->RadLightFactor = 0.5;
        Rules->RadTintFactor = 1.0;
        Rules->RadColor = RGBClass(0, 255, 0);
    }
    RadSiteClass* Site(int32_t col, int32_t row, int32_t level, int32_t spread)
    {
        BulletRows.Irradiate(World.At(col, row), level, spread);
        RadSiteClass* const site = World.Cell(col, row).Get_RadSite();
        EXPECT_NE(site, nullptr);
        return site;
    }
    // Runs the site's AI `frames` times, one game frame apart.
    static void Age(int32_t frames)
    {
        for (int32_t i = 0; i < frames; ++i) {
            for (int32_t s = RadSites.Count() - 1; s >= 0; --s) {
                RadSites[s]->AI();
            }
            ++GameFrame;
        }
    }

    TestWorld World{"battle"};
};

// Level 100 for 1,000 frames in steps of 90: 11 steps take each cell's share
// away by frame 990; the site itself goes at 1,000 and clears its cell.
TEST_F(RadSiteTest, DecaysInStepsAndGoesWhenItsTimeIsUp)
{
    RadSiteClass* const site = Site(10, 10, 100, 2);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->RadDuration, 1000);
    EXPECT_EQ(site->LevelSteps, 11);
    EXPECT_EQ(site->SpreadLeptons, 2 * 256 + 128);
    CellClass& base = World.Cell(10, 10);
    CellClass& near = World.Cell(11, 10);
    EXPECT_DOUBLE_EQ(base.Radiation, 100.0);
    const double near_share = site->Level_At(World.At(11, 10));
    EXPECT_GT(near_share, 0.0);
    EXPECT_LT(near_share, 100.0);
    EXPECT_DOUBLE_EQ(near.Radiation, near_share);
    // Two cells along both axes lie beyond 640 leptons.
    EXPECT_EQ(World.Cell(12, 12).Radiation, 0.0);
    EXPECT_EQ(World.Cell(13, 10).Radiation, 0.0);

    Age(91);
    EXPECT_NEAR(base.Radiation, 100.0 * 10 / 11, 1e-9);
    EXPECT_EQ(site->Get_Rad_Level(), 100 * 909 / 1000);
    Age(990 - 90);
    EXPECT_NEAR(base.Radiation, 0.0, 1e-9);
    EXPECT_NEAR(near.Radiation, 0.0, 1e-9);
    ASSERT_EQ(RadSites.Count(), 1);
    Age(8);
    EXPECT_EQ(RadSites.Count(), 1);
    Age(1);
    EXPECT_EQ(RadSites.Count(), 0);
    EXPECT_EQ(base.Get_RadSite(), nullptr);
}

// A weight of 0 exactly at SpreadLeptons: a spread of 0 reaches 128 leptons,
// so the base cell alone is hit.
TEST_F(RadSiteTest, TheEdgeOfTheSpreadGetsNothing)
{
    RadSiteClass* const site = Site(10, 10, 100, 0);
    ASSERT_NE(site, nullptr);
    EXPECT_DOUBLE_EQ(World.Cell(10, 10).Radiation, 100.0);
    EXPECT_EQ(World.Cell(11, 10).Radiation, 0.0);
    EXPECT_EQ(site->Level_At(World.At(11, 10)), 0.0);
}

// A second explosion at half time: half the old level plus the new one,
// with a fresh duration; what was left on the cells is taken back first.
TEST_F(RadSiteTest, ASecondExplosionRaisesTheDecayedLevel)
{
    RadSiteClass* const site = Site(10, 10, 100, 1);
    ASSERT_NE(site, nullptr);
    Age(500);
    EXPECT_EQ(site->Get_Rad_Level(), 50);
    BulletRows.Irradiate(World.At(10, 10), 30, 1);
    ASSERT_EQ(RadSites.Count(), 1);
    EXPECT_EQ(site->RadLevel, 80);
    EXPECT_EQ(site->RadDuration, 800);
    EXPECT_EQ(site->RadTimeLeft, 800);
    // Five steps were taken of 11 and 500 / 90 + 1 = 6 are withdrawn: the
    // new level alone rests on the base cell.
    EXPECT_NEAR(World.Cell(10, 10).Radiation, 80.0, 1e-9);
}

// The light: intensity and tint from the rules, capped at 2000; on snow
// red and blue turn negative; each light step fades the tint with the time.
TEST_F(RadSiteTest, LightsTheAreaWithATintThatFades)
{
    struct Case {
        int32_t Theater;
        int32_t Red, Green, Blue;
    };
    const Case cases[] = {
        {THEATER_TEMPERATE, 0, 1000, 0},
        {THEATER_SNOW, -501, 1000, -501},
    };
    const int32_t theater = Scen->Theater;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Theater);
        Scen->Theater = c.Theater;
        RadSiteClass* const site = Site(10, 10, 100, 1);
        ASSERT_NE(site, nullptr);
        ASSERT_NE(site->LightSource, nullptr);
        EXPECT_EQ(site->Intensity, 50);
        EXPECT_EQ(site->TintRed, c.Red);
        EXPECT_EQ(site->TintGreen, c.Green);
        EXPECT_EQ(site->TintBlue, c.Blue);
        EXPECT_TRUE(site->LightSource->IsActive);
        EXPECT_EQ(site->LightSource->DetailLevel, 0);
        Age(91);
        EXPECT_EQ(site->LightSource->Intensity, 50 - 50 / 11);
        EXPECT_EQ(site->LightSource->GreenTint, 1000 * 909 / 1000);
        delete site;
        EXPECT_EQ(World.Cell(10, 10).Get_RadSite(), nullptr);
        World.Cell(10, 10).Radiation = 0.0;
    }
    Scen->Theater = theater;
    Rules->RadLightFactor = 100.0;
    RadSiteClass* const bright = Site(10, 10, 100, 1);
    ASSERT_NE(bright, nullptr);
    EXPECT_EQ(bright->Intensity, 2000);
}

// A duration shorter than the delays still takes one step of everything.
TEST_F(RadSiteTest, AShortSiteTakesOneStep)
{
    Rules->RadDurationMultiple = 1;
    RadSiteClass* const site = Site(10, 10, 50, 1);
    ASSERT_NE(site, nullptr);
    EXPECT_EQ(site->LevelSteps, 1);
    EXPECT_EQ(site->LightSteps, 1);
    EXPECT_EQ(site->IntensityDecrement, site->Intensity);
    Age(50);
    EXPECT_EQ(RadSites.Count(), 0);
}

// A site in the map's corner lays radiation on the map's cells only: the
// cells off the map are all the one null cell.
TEST_F(RadSiteTest, ASiteAtTheEdgeLeavesTheNullCellAlone)
{
    for (const Cell corner : {Cell{0, 0}, Cell{511, 511}, Cell{-3, 600}}) {
        auto* const site = new RadSiteClass;
        site->Set_Base_Cell(corner);
        site->Set_Spread(5);
        site->Set_Rad_Level(100);
        site->Activate();
    }
    BulletRows.Irradiate(World.At(0, 0), 100, 5);
    CellClass& null_cell = World.Cell(-200, -200);
    EXPECT_FALSE(TheMap.Cell_Exists(World.At(-200, -200)));
    EXPECT_EQ(null_cell.Radiation, 0.0);
    Age(200);
    EXPECT_EQ(null_cell.Radiation, 0.0);
    // Outside the map no site starts at all.
    const int32_t sites = RadSites.Count();
    BulletRows.Irradiate(World.At(-200, -200), 100, 1);
    EXPECT_EQ(RadSites.Count(), sites);
}

// After a load both countdowns have run out: the first frame takes a
// radiation step and a light step at once.
TEST_F(RadSiteTest, TheFirstFrameAfterALoadStepsBoth)
{
    Register_Class_Factories();
    ASSERT_NE(Site(10, 10, 100, 1), nullptr);
    Age(10);
    ASSERT_TRUE(World.Save_Load());
    Set_Rules();
    ASSERT_EQ(RadSites.Count(), 1);
    RadSiteClass* const site = RadSites[0];
    EXPECT_EQ(site->RadTimeLeft, 990);
    EXPECT_EQ(World.Cell(10, 10).Get_RadSite(), site);
    ASSERT_NE(site->LightSource, nullptr);
    EXPECT_TRUE(site->LevelTimer.Expired());
    EXPECT_TRUE(site->LightTimer.Expired());
    const int32_t intensity = site->LightSource->Intensity;
    Age(1);
    EXPECT_NEAR(World.Cell(10, 10).Radiation, 100.0 * 10 / 11, 1e-9);
    EXPECT_EQ(site->LightSource->Intensity, intensity - site->IntensityDecrement);
}

// A radiation shell lands beside two soldiers: the one in the irradiated
// cell sickens over the following frames, the one far away does not.
TEST_F(RadSiteTest, ARadiationShellHurtsTheSoldiersInItsCells)
{
    InfantryTypeClass* const rifle = World.Type<InfantryTypeClass>("RIFLE");
    BulletTypeClass* const shell = World.Type<BulletTypeClass>("ProjInstant");
    WeaponTypeClass* const weapon = WeaponTypeClass::Find_Or_Make("RadTestGun");
    WarheadTypeClass* const sickness = WarheadTypeClass::Find_Or_Make("RadTestSickness");
    ASSERT_TRUE(rifle && shell && weapon && sickness);
    for (double& share : sickness->Verses) {
        share = 1.0;
    }
    Rules->RadSiteWarhead = sickness;
    Rules->MaxDamage = 1000;
    Scen->Special.IsInert = false;
    weapon->RadLevel = 100;
    weapon->Warhead = sickness;
    HouseClass* const azure = World.House("Azure");
    auto sick = std::make_unique<InfantryClass>(rifle, azure);
    auto well = std::make_unique<InfantryClass>(rifle, azure);
    ASSERT_TRUE(World.Place(*sick, 10, 10));
    ASSERT_TRUE(World.Place(*well, 20, 10));

    BulletClass* const bullet = shell->Create_Bullet(nullptr, nullptr, 0, sickness, 100, false);
    ASSERT_NE(bullet, nullptr);
    bullet->Set_Weapon(weapon);
    bullet->Detonate(World.Cell(10, 10).Center_Coord());
    delete bullet;
    ASSERT_EQ(RadSites.Count(), 1);

    const int32_t strength = sick->Strength;
    World.Logic_Step(40);
    EXPECT_LT(sick->Strength, strength);
    EXPECT_EQ(well->Strength, strength);
    sick->Remove_From_Map();
    well->Remove_From_Map();
}

}  // namespace
