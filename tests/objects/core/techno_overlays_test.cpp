// What the tactical view draws over a techno, read back from a 16-bit page:
// every palette index becomes its own pixel and every pip frame of the
// generated art is one index, so a pixel names the frame drawn there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/clock.h"
#include "foundation/int_format.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "graphics/text/bit_text.h"
#include "io/temp_folder.h"
#include "io/text/string_file_writer.h"
#include "io/text/string_table.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_overlay_rows.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "ui/text_draw.h"
#include "world/test_techno.h"
#include "world/test_world.h"
#include "graphics/text/font_helpers.h"

namespace {

constexpr int32_t PIP_BASE = 64;
constexpr int32_t BUBBLE_BASE = 200;

// A vehicle type whose pip count the test chooses.
class PipsType : public UnitTypeClass {
public:
    using UnitTypeClass::UnitTypeClass;
    int32_t Max_Pips() const override { return Pips; }
    int32_t Pips = 5;
};

uint32_t Now = 0;
uint32_t Test_Clock()
{
    return Now;
}

class TechnoOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(World.Loaded()) << World.Error();
        Use_565();
        // Index i: red i & 31, green i >> 5 in the 5-6-5 pixel.
        for (int i = 0; i < 256; ++i) {
            Palette[i] = RGBClass(uint8_t((i & 31) << 3), uint8_t((i >> 5) << 2), 0);
        }
        Converter = std::make_unique<ConvertClass>(Palette, Palette, Page, 1, false);
        PaletteDrawer = Converter.get();
        DrawingSurface = &Page;
        ObjectTypeClass::Load_Shared_Shapes();
        ASSERT_NE(ObjectTypeClass::SharedShapes[ObjectTypeClass::SHARED_PIPS].Shape, nullptr);
        Tank = World.Type<UnitTypeClass>("TANK");
        Azure = World.House("Azure");
        Crimson = World.House("Crimson");
        ASSERT_TRUE(Tank && Azure && Crimson);
        Azure->HouseColor = RGBClass(0, 252, 248);
        Crimson->HouseColor = RGBClass(248, 252, 0);
        Rules->ConditionYellow = 0.5;
        Rules->ConditionRed = 0.25;
    }
    void TearDown() override
    {
        ObjectTypeClass::Free_Shared_Shapes();
        PaletteDrawer = KeptDrawer;
        DrawingSurface = KeptSurface;
        TechnoOverlayRows = KeptRows;
        TechnoClass::Set_Talk_Bubble(nullptr, 0);
    }

    // The palette index at a page pixel (0 where nothing was drawn).
    int32_t Index_At(int32_t x, int32_t y)
    {
        const unsigned pixel = Page.Get_Pixel(Point2D(x, y));
        return int32_t((pixel >> 11) | (((pixel >> 5) & 63) << 5));
    }
    // The pip frame drawn at a pixel, -1 for none.
    int32_t Frame_At(int32_t x, int32_t y)
    {
        const int32_t index = Index_At(x, y);
        return index == 0 ? -1 : index - PIP_BASE;
    }
    // Frames of a health bar's pips, 2 pixels apart from the left edge of
    // the first one (each later pip covers the right half of the one
    // before).
    std::vector<int32_t> Bar(int32_t x, int32_t y)
    {
        std::vector<int32_t> frames;
        for (int32_t frame = Frame_At(x - 2, y); frame >= 0; frame = Frame_At(x - 2, y)) {
            frames.push_back(frame);
            x += 2;
        }
        // The last read was the last pip's right half.
        if (!frames.empty()) {
            frames.pop_back();
        }
        return frames;
    }
    int32_t Lit()
    {
        int32_t count = 0;
        for (int32_t y = 0; y < Page.Get_Height(); ++y) {
            count += Page.Get_Width() - Run_Of(0, y);
        }
        return count;
    }
    // Pixels of one colour in a row.
    int32_t Run_Of(unsigned pixel, int32_t y)
    {
        int32_t count = 0;
        for (int32_t x = 0; x < Page.Get_Width(); ++x) {
            count += Page.Get_Pixel(Point2D(x, y)) == pixel ? 1 : 0;
        }
        return count;
    }

    TestWorld World{"tiny"};
    BSurface Page{160, 120, 2};
    PaletteClass Palette;
    std::unique_ptr<ConvertClass> Converter;
    ConvertClass* const KeptDrawer = PaletteDrawer;
    Surface* const KeptSurface = DrawingSurface;
    const TechnoOverlayStepRows KeptRows = TechnoOverlayRows;
    const TRect<int32_t> Clip{0, 0, 160, 120};
    const Point2D At{60, 60};
    UnitTypeClass* Tank = nullptr;
    HouseClass* Azure = nullptr;
    HouseClass* Crimson = nullptr;
};

// Bars of 17 (vehicles) and 8 (infantry) pips filled by the strength, in
// green, yellow up to ConditionYellow, red up to ConditionRed; never empty.
TEST_F(TechnoOverlaysTest, HealthBarFillsByStrength)
{
    auto* rifle = World.Type<InfantryTypeClass>("RIFLE");
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(Tank->Strength, 300);
    ASSERT_EQ(rifle->Strength, 125);
    struct Case {
        bool Infantry;
        int32_t Strength;
        size_t Pips;
        int32_t Frame;
    };
    const Case cases[] = {
        {false, 300, 17, 15}, {false, 150, 8, 16}, {false, 75, 4, 17},
        {false, 3, 1, 17},    {true, 100, 6, 15},  {true, 50, 3, 16},
    };
    for (const Case& c : cases) {
        TestTechno techno(c.Infantry ? static_cast<TechnoTypeClass*>(rifle) : Tank, Crimson,
                          c.Infantry ? RTTI_INFANTRY : RTTI_UNIT);
        techno.Strength = c.Strength;
        Page.Fill(0);
        techno.Draw_Health_Bar(At, Clip, false);
        const Point2D start = c.Infantry ? Point2D(At.X - 5, At.Y - 24) : Point2D(At.X - 15, At.Y - 25);
        EXPECT_EQ(Bar(start.X, start.Y), std::vector<int32_t>(c.Pips, c.Frame)) << c.Infantry << " " << c.Strength;
    }
}

// A building's bar runs along its box's front edge: 15 pips for a box two
// cells deep, one red pip at 1 %; a box with no depth has no bar.
TEST_F(TechnoOverlaysTest, BuildingBarAlongTheBox)
{
    auto* power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    TestBuilding building(power, Crimson);
    building.Set_Health_Ratio(0.01);
    building.Draw_Health_Bar(At, Clip, false);
    // Corners (256, 256, z) and (256, -256, z): 30 pixels apart in y.
    const int32_t height = Tactical::Z_To_Pixels(power->BuildingHeight * 104);
    const Point2D first(At.X + 0, At.Y + 30 - height);
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 15; ++i) {
        frames.push_back(Frame_At(first.X + 4 * 15 + 3 - 4 * i, first.Y + 4 - 2 * 15 + 2 * i));
    }
    std::vector<int32_t> expected(15, 0);
    expected[0] = 4;
    EXPECT_EQ(frames, expected);

    const int32_t kept = power->Foundation;
    power->Foundation = 0;
    for (int32_t f = 0; Foundation_Name(f) != nullptr; ++f) {
        if (Foundation_Height(f) == 0) {
            power->Foundation = f;
        }
    }
    ASSERT_EQ(power->Height(), 0);
    Page.Fill(0);
    building.Draw_Health_Bar(At, Clip, false);
    EXPECT_EQ(Lit(), 0);
    power->Foundation = kept;
}

// Selected, an enemy shows its bar only with EnemyHealth; an own techno
// always. A sinking one shows nothing.
TEST_F(TechnoOverlaysTest, EnemyBarsFollowEnemyHealth)
{
    ASSERT_EQ(PlayerPtr, Azure);
    const bool kept = Rules->EnemyHealth;
    struct Case {
        HouseClass* Owner;
        bool EnemyHealth;
        bool Sinking;
        bool Shown;
    };
    for (const Case& c : {Case{Crimson, false, false, false}, Case{Crimson, true, false, true},
                          Case{Azure, false, false, true}, Case{Azure, false, true, false}}) {
        TestTechno techno(Tank, c.Owner);
        techno.IsSelected = true;
        techno.IsSinking = c.Sinking;
        Rules->EnemyHealth = c.EnemyHealth;
        Page.Fill(0);
        techno.Draw_Overlays(At, Clip);
        EXPECT_EQ(Bar(At.X - 15, At.Y - 25).size(), c.Shown ? 17u : 0u) << c.EnemyHealth << " " << c.Sinking;
    }
    Rules->EnemyHealth = kept;
}

// One badge a rank, drawn from PIPS.SHP beside the point.
TEST_F(TechnoOverlaysTest, InsigniaByRank)
{
    TestTechno tank(Tank, Azure);
    // Badges are lit by the alpha buffer: the world's covers the page.
    World.Draw_Cells(TRect<int32_t>(0, 0, 1, 1), Page);
    for (const auto& [experience, frame] : {std::pair{-0.5, 18}, {0.0, -1}, {0.99, -1}, {1.0, 13}, {2.0, 14}}) {
        tank.Veterancy.Value = experience;
        Page.Fill(0);
        tank.Draw_Insignia(At, Clip);
        EXPECT_EQ(Frame_At(At.X + 10, At.Y + 6), frame) << experience;
    }
}

// Rounds and passengers against the type's pip count; a type that holds
// nothing gives no pips instead of a division by 0 or -1.
TEST_F(TechnoOverlaysTest, PipCountByScale)
{
    PipsType type("PIPTEST");
    struct Case {
        int32_t Scale;
        int32_t TypeAmmo;
        int32_t Passengers;
        int32_t Ammo;
        int32_t Cargo;
        int32_t Pips;
    };
    const Case cases[] = {
        {TechnoTypeClass::PIP_AMMO, 30, 0, 1, 0, 1},        // 5/30 + 0.5 rounds to 0: one shows
        {TechnoTypeClass::PIP_AMMO, 30, 0, 30, 0, 5},       //
        {TechnoTypeClass::PIP_AMMO, 30, 0, 0, 0, 0},        //
        {TechnoTypeClass::PIP_AMMO, 0, 0, 3, 0, 0},         // type holds none
        {TechnoTypeClass::PIP_AMMO, -1, 0, 3, 0, 0},        // unlimited type
        {TechnoTypeClass::PIP_PASSENGERS, 0, 0, 0, 2, 0},   // no seats
        {TechnoTypeClass::PIP_PASSENGERS, 0, 10, 0, 2, 1},  //
        {TechnoTypeClass::PIP_XELORITE, 30, 0, 30, 0, 0},   //
    };
    for (const Case& c : cases) {
        type.PipScale = c.Scale;
        type.Ammo = c.TypeAmmo;
        type.Passengers = c.Passengers;
        TestTechno techno(&type, Azure);
        techno.Ammo = c.Ammo;
        techno.Cargo.Count = c.Cargo;
        EXPECT_EQ(techno.Pip_Count(), c.Pips) << c.Scale << " " << c.TypeAmmo << " " << c.Ammo;
    }
}

// Ammunition wrapped in columns shows each column's highest level; levels
// past the art's last frame show that frame. Unwrapped rounds are frame 12.
TEST_F(TechnoOverlaysTest, AmmunitionPips)
{
    PipsType type("PIPTEST");
    type.PipScale = TechnoTypeClass::PIP_AMMO;
    TestTechno techno(&type, Crimson);
    // Row of PIPS2.SHP from (x - 5, y), 4 apart, 3 up.
    const auto row = [&](int32_t count) {
        std::vector<int32_t> frames;
        for (int32_t i = 0; i < count; ++i) {
            frames.push_back(Frame_At(At.X - 5 + 4 * i, At.Y - 3));
        }
        return frames;
    };
    struct Case {
        int32_t Pips;
        int32_t Wrap;
        int32_t TypeAmmo;
        int32_t Ammo;
        std::vector<int32_t> Frames;
    };
    const Case cases[] = {
        {6, 2, 6, 5, {16, 15, -1}},
        {6, 2, 6, 0, {13, 13, -1}},
        {30, 1, 30, 30, {18, -1}},
        {6, 10, 6, 6, {13, 13, 13}},  // wider than the pips: no levels
        {5, 0, 30, 1, {12, -1}},
    };
    for (const Case& c : cases) {
        type.Pips = c.Pips;
        type.PipWrap = c.Wrap;
        type.Ammo = c.TypeAmmo;
        techno.Ammo = c.Ammo;
        Page.Fill(0);
        techno.Draw_Pips(At, At, Clip);
        EXPECT_EQ(row(int32_t(c.Frames.size())), c.Frames) << c.Pips << " " << c.Wrap << " " << c.Ammo;
    }
}

// Passengers fill the row from the last taken slot down: a vehicle of size
// 3 takes two body pips and an end pip, an infantry passenger its type's
// pip. A load with no storage to measure it by shows empty pips.
TEST_F(TechnoOverlaysTest, PassengerAndLoadPips)
{
    auto* apc = World.Type<UnitTypeClass>("APC");
    auto* engineer_type = World.Type<InfantryTypeClass>("ENGINEER");
    ASSERT_TRUE(apc && engineer_type);
    ASSERT_EQ(apc->Passengers, 5);
    TestTechno carrier(apc, Crimson);
    TestFoot engineer(engineer_type, Crimson, RTTI_INFANTRY);
    TestFoot jeep(Tank, Crimson);
    const double kept_size = Tank->Size;
    Tank->Size = 3;
    carrier.Cargo.Attach(&engineer);
    carrier.Cargo.Attach(&jeep);
    carrier.Draw_Pips(At, At, Clip);
    std::vector<int32_t> frames;
    for (int32_t i = 0; i < 5; ++i) {
        frames.push_back(Frame_At(At.X - 5 + 4 * i, At.Y));
    }
    EXPECT_EQ(frames, (std::vector<int32_t>{engineer_type->Pip, 5, 4, 4, 0}));
    carrier.Cargo.Detach_Object();
    carrier.Cargo.Detach_Object();
    Tank->Size = kept_size;

    auto* harvester_type = World.Type<UnitTypeClass>("HARV");
    ASSERT_NE(harvester_type, nullptr);
    const int32_t kept_storage = harvester_type->Storage;
    TestTechno harvester(harvester_type, Crimson);
    harvester.ResourceLoad.Increase_Amount(10.0f, 0);
    harvester.ResourceLoad.Increase_Amount(10.0f, 1);
    for (const auto& [storage, expected] : {std::pair{20, std::vector<int32_t>{5, 5, 5, 1, 1}},
                                            std::pair{0, std::vector<int32_t>{0, 0, 0, 0, 0}}}) {
        harvester_type->Storage = storage;
        Page.Fill(0);
        harvester.Draw_Pips(At, At, Clip);
        std::vector<int32_t> load;
        for (int32_t i = 0; i < 5; ++i) {
            load.push_back(Frame_At(At.X - 5 + 4 * i, At.Y));
        }
        EXPECT_EQ(load, expected) << storage;
    }
    harvester_type->Storage = kept_storage;
}

// Texts: a font whose every character is the 3-pixel fallback (4 pixels a
// character), so that a box's width counts its characters.
class TechnoLabelsTest : public TechnoOverlaysTest {
protected:
    void SetUp() override
    {
        TechnoOverlaysTest::SetUp();
        GameText = new BitText;
        FontDescription font = Small_Font({Glyph(u'?', 3, {0xE0, 0xE0})});
        font.LineHeight = 8;
        ASSERT_TRUE(Load_Font_Bytes(*GameFont, Build_Range_Font(font)));
        Write_Bytes(Folder / "game.csf",
                    Write_CSF_Image({{"TXT_POWER_DRAIN2", {{u"%s%n %d/%2$d", ""}}},
                                     {"TXT_PRI", {{u"P", ""}}},
                                     {"TXT_PRIMARY", {{u"PRIMARY", ""}}}}));
        ASSERT_EQ(StringTable_Load((Folder / "game.str").c_str()), 1);
    }
    void TearDown() override
    {
        StringTable_Shutdown();
        delete GameText;
        GameText = nullptr;
        TechnoOverlaysTest::TearDown();
    }
    static int32_t Text_Width(const WideChar* text)
    {
        int width = 0;
        GameFont->Text_Extent(text, &width, nullptr);
        return width;
    }
    // Width of the owner-coloured box in the page.
    int32_t Box_Width(const HouseClass& house, int32_t y)
    {
        return Run_Of(DSurface::Pack_RGB(house.HouseColor.Red, house.HouseColor.Green, house.HouseColor.Blue), y);
    }

    TempFolder Folder;
};

// Group 9 shows "0" (one character), 0 shows "1"; -1 and 10 none. The box
// is the text's, two pixels wider each side and one more on the left.
TEST_F(TechnoLabelsTest, GroupNumber)
{
    TestTechno tank(Tank, Azure);
    // The box's top row: the text's top less the negative margin.
    const int32_t top = At.Y - 36 + 2;
    const int32_t digit = Text_Width(u"0") + 4 + 1;
    for (const auto& [group, width] : {std::pair{9, digit}, {0, digit}, {-1, 0}, {10, 0}}) {
        tank.Group = group;
        Page.Fill(0);
        tank.Draw_Pips(At, At, Clip);
        EXPECT_EQ(Box_Width(*Azure, top), width) << group;
    }
}

// A power plant's label fills only the integers of the translated text and
// prints anything else as it stands; a primary factory shows the short
// label on one cell, the long one on more, and never the power label.
TEST_F(TechnoLabelsTest, BuildingLabels)
{
    auto* power = World.Type<BuildingTypeClass>("POWER");
    auto* turret = World.Type<BuildingTypeClass>("TURRET");
    ASSERT_TRUE(power && turret && power->PowerOutput > 0);
    Crimson->Power = 100;
    Crimson->Drain = 50;
    // Four pixels of margin each side; the box's top rows hold no text.
    const int32_t expected_power = Text_Width(u"%s%n 100/50") + 8;
    struct Case {
        BuildingTypeClass* Type;
        bool Primary;
        int32_t Width;
    };
    for (const Case& c : {Case{power, false, expected_power}, Case{power, true, Text_Width(u"PRIMARY") + 8},
                          Case{turret, true, Text_Width(u"P") + 8}, Case{turret, false, 0}}) {
        TestBuilding building(c.Type, Crimson);
        building.IsPrimaryFactory = c.Primary;
        Page.Fill(0);
        building.Draw_Labels(At, At, Clip);
        EXPECT_EQ(Box_Width(*Crimson, At.Y - 1), c.Width) << c.Type->IniName << " " << c.Primary;
    }
}

// The bubble shows for TalkBubbleTime sixtieths of a second on the
// millisecond clock, over the talker only, in the frame of its kind.
TEST_F(TechnoOverlaysTest, TalkBubbleLastsItsTime)
{
    Set_Clock_Source(Test_Clock);
    Now = 1000;
    const int32_t kept = Rules->TalkBubbleTime;
    Rules->TalkBubbleTime = 300;
    TestTechno talker(Tank, Azure);
    TestTechno other(Tank, Azure);
    TechnoClass::Set_Talk_Bubble(&talker, 3);
    const auto shown = [&](TechnoClass& techno) {
        Page.Fill(0);
        techno.Draw_Overlays(At, Clip);
        return Index_At(At.X, At.Y);
    };
    Now = 1000 + 4999;
    EXPECT_EQ(shown(talker), BUBBLE_BASE + 2);
    EXPECT_EQ(shown(other), 0);
    Now = 1000 + 5000;
    EXPECT_EQ(shown(talker), 0);
    TechnoClass::Set_Talk_Bubble(&talker, 1);
    TechnoClass::Set_Talk_Bubble(&talker, 0);
    EXPECT_EQ(TechnoClass::TalkingTechno, nullptr);
    EXPECT_EQ(shown(talker), 0);
    Rules->TalkBubbleTime = kept;
    Set_Clock_Source(nullptr);
}

// Without a "Behind" animation the marker is drawn: corner brackets and a
// cross in colour 12, again a pixel lower right in the player's colour.
// With one, the animation is attached and the techno is in AnimTrackers
// once; a techno that is not fully visible gets nothing.
TEST_F(TechnoOverlaysTest, BehindMarker)
{
    AnimTypeClass* const kept = Rules->Behind;
    Rules->Behind = nullptr;
    TestTechno drawn(Tank, Azure);
    GameFrame = 0;
    drawn.Show_Behind_Marker(At, Clip);
    EXPECT_EQ(Index_At(At.X - 10, At.Y - 10), 12);
    EXPECT_EQ(Index_At(At.X - 6, At.Y - 10), 12);
    EXPECT_EQ(Index_At(At.X - 8, At.Y - 8), 0);
    EXPECT_EQ(Index_At(At.X - 4, At.Y), 12);
    EXPECT_EQ(Page.Get_Pixel(Point2D(At.X + 11, At.Y + 11)), DSurface::Pack_RGB(0, 252, 248));

    Rules->Behind = World.Type<AnimTypeClass>("SMOKE");
    ASSERT_NE(Rules->Behind, nullptr);
    auto placed = World.Make(Tank, Azure, 4, 6);
    TechnoClass& tank = *placed;
    AnimTrackers.Add(&tank);
    tank.CloakState = 2;
    tank.Show_Behind_Marker(At, Clip);
    EXPECT_EQ(tank.AttachedEffect, nullptr);
    tank.CloakState = 0;
    tank.Show_Behind_Marker(At, Clip);
    ASSERT_NE(tank.AttachedEffect, nullptr);
    EXPECT_EQ(tank.AttachedEffect->AttachedTo, &tank);
    int32_t entries = 0;
    for (int32_t i = 0; i < AnimTrackers.Count(); ++i) {
        entries += AnimTrackers[i] == &tank ? 1 : 0;
    }
    EXPECT_EQ(entries, 1);
    delete tank.AttachedEffect;
    tank.AttachedEffect = nullptr;
    AnimTrackers.Delete_Item(&tank);
    Rules->Behind = kept;
}

// Drawn higher than its cell, a techno's picture stands over cells nearer
// the top of the screen.
TEST_F(TechnoOverlaysTest, DrawnOffCellWhenRaised)
{
    TestTechno tank(Tank, Azure);
    tank.Coord = Coordinate(10 * 256 + 128, 10 * 256 + 128, 0);
    EXPECT_FALSE(tank.Is_Drawn_Off_Cell());
    tank.Coord.Z = 4 * 104;
    EXPECT_TRUE(tank.Is_Drawn_Off_Cell());
}

TEST(TechnoOverlayRows, StepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Overlay_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Spawns_At_Home: Aircraft II, rocket locomotor, kamikaze tracker, spawn manager",
                       }));
}

}  // namespace
