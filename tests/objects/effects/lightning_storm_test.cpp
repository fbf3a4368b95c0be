// The lightning storm: deferment and warnings, clouds and their strikes,
// stopping, the flash, the relit scene and the saved state.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super_fire_rows.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "game/logic.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/lightning_storm.h"
#include "objects/units/infantry_draw_rows.h"
#include "platform/com/memory_stream.h"
#include "rules/anim_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"
#include "world/test_world.h"

namespace {

// What the storm told the player: "say" for the announcer, else the style.
std::vector<std::string>& Told()
{
    static std::vector<std::string> told;
    return told;
}

class LightningStormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        World.Clear_Vehicles();
        World.Clear_Infantry();
        SavedLighting = StormLighting;
        LightningStorm::Install_Lighting_Answers();
        SavedRows = HouseRows;
        HouseRows.Add_Message = [](const char*, int32_t, const WideChar*, int32_t, uint32_t style, int32_t, bool) {
            Told().push_back(std::to_string(style));
        };
        HouseRows.Speak_Name = [](const char*, int32_t, int32_t) { Told().push_back("say"); };
        Told().clear();
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Azure && Crimson);
        World.Set_Player(Azure);
        // The world's own clouds and bolts, each with a picture.
        for (const auto* list : {&Rules->WeatherConClouds, &Rules->WeatherConBolts}) {
            ASSERT_GT(list->Count(), 0);
            for (int32_t i = 0; i < list->Count(); ++i) {
                ASSERT_NE((*list)[i]->Get_Image(), nullptr);
            }
        }
        Debris = AnimTypeClass::Find_Or_Make("TestDebris");
        Rules->MetallicDebris.Clear();
        Rules->MetallicDebris.Add(Debris);
        Rules->LightningSounds.Clear();
        Rules->LightningHitDelay = 10;
        Rules->LightningScatterDelay = 100000;
        Rules->LightningCellSpread = 10;
        Rules->LightningSeparation = 3;
        Rules->LightningPrintText = true;
        Rules->LightningDamage = 0;
        Centre = World.At(24, 28);
        Scen->Special.IsInert = false;
        GameFrame = 1000;
        LightningStorm::Clear();
        LightningStorm::StopRequested = false;
    }
    void TearDown() override
    {
        LightningStorm::Clear();
        LightningStorm::StopRequested = false;
        HouseRows = SavedRows;
        StormLighting = SavedLighting;
        while (AnimList.Count() > 0) {
            delete AnimList[AnimList.Count() - 1];
        }
    }
    // n logic frames of the storm alone.
    static void Run(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            LogicRows.Lightning_Storm_AI();
            ++GameFrame;
        }
    }
    // Every cloud to its last frame.
    static void Fade_Clouds()
    {
        for (int32_t i = 0; i < LightningStorm::Clouds.Count(); ++i) {
            AnimClass& cloud = *LightningStorm::Clouds[i];
            cloud.Stage = cloud.Type->Get_Image()->Get_Frame_Count() - 1;
        }
    }
    int32_t Count_Of(const AnimTypeClass* type) const
    {
        int32_t count = 0;
        for (int32_t i = 0; i < AnimList.Count(); ++i) {
            count += AnimList[i]->Type == type ? 1 : 0;
        }
        return count;
    }

    TestWorld World{"battle"};
    HouseRowTable SavedRows;
    StormLightingHooks SavedLighting;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
    AnimTypeClass* Debris = nullptr;
    Cell Centre;
};

// 900 frames of deferment warn at 675, 450 and 225 left and start on the
// frame the count reaches 0; a later call with a longer deferment keeps the
// count but takes the duration, cell and owner. Without the print flag
// nothing is said or shown.
TEST_F(LightningStormTest, ADeferredStormWarnsThenStarts)
{
    for (const bool print : {true, false}) {
        Rules->LightningPrintText = print;
        Told().clear();
        SuperFireRows.LightningStorm_Start(600, 900, Centre, Crimson);
        SuperFireRows.LightningStorm_Start(700, 1200, Cell(Centre.X + 1, Centre.Y + 0), Azure);
        EXPECT_TRUE(SuperFireRows.LightningStorm_In_Progress());
        EXPECT_FALSE(SuperFireRows.LightningStorm_Is_Active());
        EXPECT_EQ(LightningStorm::Deferment, 900);
        EXPECT_EQ(LightningStorm::Duration, 700);
        EXPECT_EQ(LightningStorm::Owner, Azure);
        std::vector<int32_t> warned_at;
        for (int32_t frame = 0; frame < 900 && !LightningStorm::IsActive; ++frame) {
            const size_t before = Told().size();
            Run(1);
            if (Told().size() > before && !LightningStorm::IsActive) {
                warned_at.push_back(LightningStorm::Deferment);
            }
        }
        EXPECT_TRUE(LightningStorm::IsActive);
        EXPECT_EQ(LightningStorm::Deferment, 0);
        EXPECT_EQ(LightningStorm::StormCell, Cell(Centre.X + 1, Centre.Y + 0));
        if (print) {
            EXPECT_EQ(warned_at, (std::vector<int32_t>{675, 450, 225}));
            // Each warning spoken and shown, then the start's text.
            EXPECT_EQ(Told(), (std::vector<std::string>{"say", "70", "say", "70", "say", "70", "16454"}));
        } else {
            EXPECT_TRUE(Told().empty());
        }
        LightningStorm::Clear();
    }
}

// A storm of duration -1 makes clouds until asked to stop; a stopped or
// expired storm stays active, lit and striking until its last cloud fades.
TEST_F(LightningStormTest, RagesUntilStoppedAndEndsWithItsLastCloud)
{
    // The owner keeps its radar, the others go dark for the duration.
    Azure->RadarBlackoutTimer.Start(0);
    Crimson->RadarBlackoutTimer.Start(0);
    LightningStorm::Start(5000, 0, Centre, Azure);
    EXPECT_EQ(Azure->RadarBlackoutTimer.Remaining(), 0);
    EXPECT_EQ(Crimson->RadarBlackoutTimer.Remaining(), 5000);
    LightningStorm::Clear();
    LightningStorm::Start(-1, 0, Centre, Azure);
    EXPECT_TRUE(LightningStorm::IsActive);
    EXPECT_EQ(Scen->AmbientCurrent, Scen->IonAmbient);
    GameFrame = 2000;
    Run(100);
    EXPECT_EQ(LightningStorm::Clouds.Count(), 10);
    EXPECT_TRUE(LightningStorm::Request_Stop());
    Run(50);
    EXPECT_EQ(LightningStorm::Clouds.Count(), 10) << "no cloud is made once a stop is asked";
    EXPECT_TRUE(LightningStorm::IsActive);
    // Past its middle each cloud strikes once, then its bolt plays.
    for (int32_t i = 0; i < LightningStorm::Clouds.Count(); ++i) {
        AnimClass& cloud = *LightningStorm::Clouds[i];
        cloud.Stage = cloud.Type->Get_Image()->Get_Frame_Count() / 2 + 1;
    }
    Run(1);
    EXPECT_EQ(LightningStorm::PendingStrikes.Count(), 0);
    EXPECT_EQ(LightningStorm::Bolts.Count(), 10);
    Fade_Clouds();
    Run(1);
    EXPECT_TRUE(LightningStorm::IsActive) << "the fading pass empties the list";
    Run(1);
    EXPECT_FALSE(LightningStorm::IsActive);
    EXPECT_FALSE(LightningStorm::StopRequested);
    EXPECT_EQ(LightningStorm::StormCell, Cell(0, 0));
    EXPECT_EQ(Scen->AmbientCurrent, Scen->Ambient);

    // Expiry: frame StartFrame + Duration + 1 asks the stop.
    LightningStorm::Start(30, 0, Centre, Azure);
    const int32_t start = GameFrame;
    while (GameFrame <= start + 30) {
        Run(1);
    }
    EXPECT_FALSE(LightningStorm::StopRequested);
    Run(1);
    EXPECT_TRUE(LightningStorm::StopRequested);
    EXPECT_TRUE(LightningStorm::IsActive);
}

// A second start of a raging storm moves it and changes its owner only.
TEST_F(LightningStormTest, ARestartMovesTheStormOnly)
{
    LightningStorm::Start(500, 0, Centre, Azure);
    const int32_t start = LightningStorm::StartFrame;
    GameFrame += 100;
    LightningStorm::Start(900, 0, Cell(Centre.X + 3, Centre.Y + 3), Crimson);
    EXPECT_EQ(LightningStorm::StormCell, Cell(Centre.X + 3, Centre.Y + 3));
    EXPECT_EQ(LightningStorm::Owner, Crimson);
    EXPECT_EQ(LightningStorm::StartFrame, start);
    EXPECT_EQ(LightningStorm::Duration, 500);
}

// A scattered cloud keeps LightningSeparation (|dX| + |dY|) from every cloud
// in the sky; after three refused draws the turn is skipped.
TEST_F(LightningStormTest, ScatteredCloudsKeepTheirDistance)
{
    Rules->LightningHitDelay = 100000;
    Rules->LightningScatterDelay = 1;
    Rules->LightningCellSpread = 6;
    LightningStorm::Start(-1, 0, Centre, Azure);
    Rules->LightningSeparation = 3;
    Run(40);
    ASSERT_GT(LightningStorm::Clouds.Count(), 1);
    const auto cell_of = [](const AnimClass* cloud) {
        const Coordinate at = cloud->Center_Coord();
        return Cell(at.X / 256, at.Y / 256);
    };
    for (int32_t i = 0; i < LightningStorm::Clouds.Count(); ++i) {
        const Cell a = cell_of(LightningStorm::Clouds[i]);
        EXPECT_LE(std::abs(a.X - Centre.X), 3);
        EXPECT_LE(std::abs(a.Y - Centre.Y), 3);
        for (int32_t j = 0; j < i; ++j) {
            const Cell b = cell_of(LightningStorm::Clouds[j]);
            EXPECT_GE(std::abs(a.X - b.X) + std::abs(a.Y - b.Y), 3) << i << " and " << j;
        }
    }
    // No cell of the square is far enough: nothing more is made.
    Rules->LightningSeparation = 100;
    const int32_t clouds = LightningStorm::Clouds.Count();
    Run(20);
    EXPECT_EQ(LightningStorm::Clouds.Count(), clouds);
}

// Debris flies where the strike changed the cell: bare road always, bare
// clear ground never, a cell whose object lived through it never.
TEST_F(LightningStormTest, DebrisFliesWhereTheStrikeChangedTheCell)
{
    UnitTypeClass* const tank = World.Type<UnitTypeClass>("TANK");
    ASSERT_NE(tank, nullptr);
    CellClass& cell = *TheMap[Centre];
    const LandType land = cell.LandType;
    struct Case {
        const char* Name;
        LandType Land;
        bool Occupied;
        bool Debris;
    };
    const Case cases[] = {
        {"bare road", LAND_ROAD, false, true},
        {"bare weeds", LAND_WEEDS, false, true},
        {"bare clear ground", LAND_CLEAR, false, false},
        {"a survivor on the road", LAND_ROAD, true, false},
    };
    for (const Case& c : cases) {
        cell.LandType = c.Land;
        std::unique_ptr<TechnoClass> survivor;
        if (c.Occupied) {
            survivor = World.Make(tank, Azure, 24, 28);
            survivor->Coord = cell.Center_Coord();
            cell.Add_Object(survivor.get(), false);
        }
        const int32_t before = Count_Of(Debris);
        LightningStorm::Strike(cell.Center_Coord());
        const int32_t thrown = Count_Of(Debris) - before;
        if (c.Debris) {
            EXPECT_GE(thrown, 2) << c.Name;
            EXPECT_LE(thrown, 4) << c.Name;
        } else {
            EXPECT_EQ(thrown, 0) << c.Name;
        }
        EXPECT_EQ(LightningStorm::Bolts.Count(), 1) << c.Name;
        LightningStorm::Bolts.Clear();
        if (survivor != nullptr) {
            cell.Remove_Object(survivor.get(), false);
        }
    }
    cell.LandType = land;
}

// The flash relights the scene for 30 frames, then 15 of after-flash with
// the storm's lighting again; the nuclear payload calls it.
TEST_F(LightningStormTest, TheFlashOverridesTheStormForThirtyFrames)
{
    LightningStorm::Start(-1, 0, Centre, Azure);
    BulletRows.Nuke_Flash();
    EXPECT_TRUE(LightningStorm::Check_State());
    EXPECT_EQ(Scen->AmbientCurrent, Scen->StormLighting[0]);
    EXPECT_EQ(InfantryDrawRows.Storm_Ambient(), Scen->IonAmbient);
    int32_t frames = 0;
    EXPECT_TRUE(LogicRows.Storm_Ambient_Duration(frames));
    EXPECT_EQ(frames, Scen->NukeAmbientChangeRate);
    Run(31);
    EXPECT_TRUE(LightningStorm::Check_State());
    Run(1);
    EXPECT_TRUE(LightningStorm::Check_After_Flash());
    EXPECT_EQ(Scen->AmbientCurrent, Scen->IonAmbient);
    Run(16);
    EXPECT_FALSE(LightningStorm::Check_After_Flash());
    EXPECT_FALSE(LogicRows.Storm_Ambient_Duration(frames));
}

// A map with no cell inside refuses a storm asked for a random cell rather
// than drawing for ever.
TEST_F(LightningStormTest, NoCellInsideRefusesTheStart)
{
    const TRect<int32_t> rect = TheMap.MapRect;
    TheMap.MapRect.Width = 0;
    TheMap.MapRect.Height = 0;
    LightningStorm::Start(100, 0, Cell(0, 0), Azure);
    TheMap.MapRect = rect;
    EXPECT_FALSE(LightningStorm::IsActive);
    // On the real map the random cell lies inside.
    LightningStorm::Start(100, 0, Cell(0, 0), Azure);
    EXPECT_TRUE(LightningStorm::IsActive);
    EXPECT_TRUE(TheMap.In_Map(LightningStorm::StormCell));
}

// An animation deleted early leaves the storm's lists.
TEST_F(LightningStormTest, ADeletedCloudLeavesTheLists)
{
    LightningStorm::Create_Cloud(Centre);
    ASSERT_EQ(LightningStorm::Clouds.Count(), 1);
    delete LightningStorm::Clouds[0];
    EXPECT_EQ(LightningStorm::Clouds.Count(), 0);
    EXPECT_EQ(LightningStorm::PendingStrikes.Count(), 0);
    Run(1);
}

// The saved state, by its layout; counts past the stream are refused.
TEST_F(LightningStormTest, LoadsItsStateByLayout)
{
    const std::vector<uint8_t> bytes = {
        1,                       // active
        0x10, 0x27, 0, 0,        // start frame 10000
        0xFF, 0xFF, 0xFF, 0xFF,  // duration -1
        0, 0, 0, 0,              // deferment
        1,                       // stop requested
        0x20, 0x27, 0, 0,        // flash start 10016
        15, 0, 0, 0,             // flash duration
        2, 0, 0, 0,              // flash state
        0x34, 0x01, 0x78, 0x00,  // cell 308, 120
        0, 0, 0, 0,              // owner: none
        0, 0, 0, 0,              // pending strikes
        0, 0, 0, 0,              // clouds
        0, 0, 0, 0,              // bolts
    };
    MemoryStream* const stream = MemoryStream::Create(bytes);
    ASSERT_EQ(LightningStorm::Load(stream), S_OK);
    stream->Release();
    EXPECT_TRUE(LightningStorm::IsActive);
    EXPECT_EQ(LightningStorm::StartFrame, 10000);
    EXPECT_EQ(LightningStorm::Duration, -1);
    EXPECT_TRUE(LightningStorm::StopRequested);
    EXPECT_EQ(LightningStorm::FlashStartFrame, 10016);
    EXPECT_EQ(LightningStorm::FlashDuration, 15);
    EXPECT_EQ(LightningStorm::FlashState, 2);
    EXPECT_EQ(LightningStorm::StormCell, Cell(308, 120));

    MemoryStream* const saved = MemoryStream::Create();
    ASSERT_EQ(LightningStorm::Save(saved), S_OK);
    EXPECT_EQ(saved->Bytes(), bytes);
    saved->Release();

    std::vector<uint8_t> huge = bytes;
    huge[37] = 0xFF;
    huge[38] = 0xFF;
    huge[39] = 0xFF;
    huge[40] = 0x0F;
    MemoryStream* const damaged = MemoryStream::Create(huge);
    EXPECT_TRUE(FAILED(LightningStorm::Load(damaged)));
    damaged->Release();
    MemoryStream* const cut = MemoryStream::Create(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 20));
    EXPECT_TRUE(FAILED(LightningStorm::Load(cut)));
    cut->Release();
    LightningStorm::StopRequested = false;
}

// A game saved mid-storm loads with the storm, its clouds and its lighting.
TEST_F(LightningStormTest, ASavedStormLoadsRaging)
{
    LightningStorm::Start(-1, 0, Centre, Crimson);
    Run(25);
    ASSERT_GT(LightningStorm::Clouds.Count(), 0);
    const int32_t clouds = LightningStorm::Clouds.Count();
    const uint32_t before = World.State_Digest(false);
    ASSERT_TRUE(World.Save_Load());
    EXPECT_EQ(World.State_Digest(false), before);
    EXPECT_TRUE(LightningStorm::IsActive);
    EXPECT_EQ(LightningStorm::StormCell, Centre);
    EXPECT_EQ(LightningStorm::Owner, World.House("Crimson"));
    ASSERT_EQ(LightningStorm::Clouds.Count(), clouds);
    for (int32_t i = 0; i < clouds; ++i) {
        EXPECT_NE(AnimList.ID(LightningStorm::Clouds[i]), -1);
    }
    EXPECT_EQ(Scen->AmbientCurrent, Scen->IonAmbient);
    for (int32_t i = 0; i < LightConverters.Count(); ++i) {
        EXPECT_TRUE(LightConverters[i]->StormLit) << i;
    }
}

// The battle world's ground under the storm's light (the world's own
// darker, bluer storm values), frozen as a checksum.
TEST_F(LightningStormTest, TheStormRelightsTheGround)
{
    ASSERT_EQ(Scen->IonAmbient, 60);
    ASSERT_EQ(Scen->IonRed, 80);
    ASSERT_EQ(Scen->IonGreen, 90);
    ASSERT_EQ(Scen->IonBlue, 140);
    const TRect<int32_t> area(20, 24, 8, 8);
    const auto screen_crc = [&] {
        BSurface screen(640, 400, 2);
        World.Draw_Cells(area, screen);
        CRCAccumulator crc;
        crc.Add_Buffer(screen.Lock(0, 0), 640 * 400 * 2);
        return crc.Value();
    };
    const int32_t plain = screen_crc();
    LightningStorm::Start(-1, 0, Centre, Azure);
    const int32_t stormy = screen_crc();
    EXPECT_NE(stormy, plain);
    LightningStorm::Stop();
    EXPECT_EQ(screen_crc(), plain);
    EXPECT_EQ(stormy, -1804190334) << "the storm's light";
}

}  // namespace
