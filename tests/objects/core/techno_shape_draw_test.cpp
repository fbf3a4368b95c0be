// How a techno draws a shape frame: the drawer's calls (recorded) for the
// cloak, flash, shadow, disguise and composing rules, and one frame drawn
// for real into a 16-bit page.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "objects/core/techno.h"
#include "objects/core/techno_draw_rows.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/unit_type.h"
#include "techno_battle_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

// Box 8 x 8; frames 0 and 1 the bodies, 2 and 3 their shadows, each a
// 2 x 2 block of one index at its own place.
constexpr int32_t BOX = 8;
constexpr int32_t FRAME_COUNT = 4;
constexpr int32_t DEPTH = 30;
constexpr uint32_t PLACED = 0x600;
constexpr uint32_t ALPHA = 0x800;
const Point2D AT(40, 50);
const TRect<int32_t> CLIP(0, 0, 96, 96);

// What the test decides of the techno's own answers: its cloak
// visibility, its disguise and whether it is warping.
class ShapeTechno : public TestTechno {
public:
    using TestTechno::TestTechno;
    int32_t Cloak_Visibility(bool, const HouseClass*) const override { return Visibility; }
    ObjectTypeClass* Get_Disguise(bool) const override { return DisguiseAs; }
    HouseClass* Get_Disguise_House(bool) const override { return ShownHouse; }
    bool Is_Being_Warped() const override { return IsBeingWarped; }

    int32_t Visibility = 0;
    ObjectTypeClass* DisguiseAs = nullptr;
    HouseClass* ShownHouse = nullptr;
};

struct ShapeCall {
    ConvertClass* Converter;
    const ShapeFile* Shape;
    int32_t Frame;
    Point2D At;
    uint32_t Flags;
    int32_t Depth;
    int32_t Mode;
    int32_t Brightness;
    const ShapeFile* ZShape;
    int32_t ZFrame;
    int32_t ZX;
    int32_t ZY;
    bool operator==(const ShapeCall&) const = default;
};
std::vector<ShapeCall> Calls;

void Record_Shape(Surface*, ConvertClass* converter, const ShapeFile* shape, int32_t frame, const Point2D* position,
                  const TRect<int>* window, ShapeFlags flags, const uint8_t* remap, int32_t z_level, int32_t mode,
                  int32_t intensity, const ShapeFile* z_shape, int32_t z_frame, int32_t z_x, int32_t z_y)
{
    EXPECT_EQ(remap, nullptr);
    EXPECT_EQ(*window, TRect<int>(CLIP.X, CLIP.Y, CLIP.Width, CLIP.Height));
    Calls.push_back({converter, shape, frame, *position, uint32_t(flags), z_level, mode, intensity, z_shape, z_frame,
                     z_x, z_y});
}

std::vector<uint8_t> Shape_Bytes()
{
    std::vector<ShapeFrameImage> frames;
    const int places[FRAME_COUNT][2] = {{1, 1}, {5, 1}, {1, 5}, {5, 5}};
    for (int i = 0; i < FRAME_COUNT; ++i) {
        ShapeFrameImage frame;
        frame.X = places[i][0];
        frame.Y = places[i][1];
        frame.Width = 2;
        frame.Height = 2;
        frame.Pixels.assign(4, uint8_t(20 + i));
        frames.push_back(frame);
    }
    std::vector<uint8_t> out;
    Build_Shape_Image(BOX, BOX, frames, out);
    return out;
}

ConvertClass* House_Converter(const HouseClass* house)
{
    return ColorSchemes[house->ColorSchemeIndex]->Converter;
}

class TechnoShapeDrawTest : public TechnoBattleTest {
protected:
    TechnoShapeDrawTest()
        : TechnoBattleTest("tiny")
    {
    }

    void SetUp() override
    {
        TechnoBattleTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Neutral = World.House("Neutral");
        Rifle = World.Type<InfantryTypeClass>("RIFLE");
        ASSERT_TRUE(Neutral && Rifle);
        ASSERT_EQ(Shape.Get_Frame_Count(), FRAME_COUNT);
        ASSERT_NE(House_Converter(Azure), nullptr);
        ASSERT_NE(House_Converter(Crimson), nullptr);
        ASSERT_NE(House_Converter(Azure), House_Converter(Crimson));
        // Neutral shows colours of its own.
        KeptScheme = Neutral->ColorSchemeIndex;
        for (int32_t i = 0; i < ColorSchemes.Count(); ++i) {
            ConvertClass* const converter = ColorSchemes[i]->Converter;
            if (converter != nullptr && converter != House_Converter(Azure) && converter != House_Converter(Crimson)) {
                Neutral->ColorSchemeIndex = i;
            }
        }
        ASSERT_NE(Neutral->ColorSchemeIndex, KeptScheme);
        TechnoDraws.Shape = Record_Shape;
        Calls.clear();
        GameFrame = 1000;
    }
    void TearDown() override
    {
        TechnoBattleTest::TearDown();
        if (Neutral != nullptr) {
            Neutral->ColorSchemeIndex = KeptScheme;
        }
        TechnoDraws = TechnoDrawCalls();
        TechnoDrawRows = TechnoDrawStepRows();
        TechnoClass::CompositionRect = TRect<int32_t>();
        GameFrame = 0;
    }

    std::unique_ptr<ShapeTechno> Make_Shape_Techno(TechnoTypeClass* type, HouseClass* house, RTTIType kind,
                                                   int32_t col = 4, int32_t row = 6)
    {
        auto techno = std::make_unique<ShapeTechno>(type, house, kind);
        techno->Init();
        EXPECT_TRUE(World.Place(*techno, col, row));
        return techno;
    }
    // Drawing a cell gives the theater the tile surface its lit converters
    // need.
    void Light_The_Theater()
    {
        BSurface scratch(64, 64, 2);
        World.Draw_Cells(TRect<int32_t>(0, 0, 1, 1), scratch);
    }
    void Draw(TechnoClass& techno, int32_t brightness = 1000, uint32_t suppress = 0)
    {
        Calls.clear();
        techno.Draw_Shape(&Shape, 1, AT, CLIP, DEPTH, -1, false, brightness, nullptr, 0, 0, 0, suppress);
    }
    // The body call of a draw of frame 1 at AT.
    ShapeCall Body(ConvertClass* converter, uint32_t flags, int32_t depth, int32_t brightness = 1000)
    {
        return {converter, &Shape, 1, AT, flags, depth - 2, -1, brightness, nullptr, 0, 0, 0};
    }
    ShapeCall Shadow(ConvertClass* converter, uint32_t flags, Point2D at = AT, int32_t z_pixels = 0)
    {
        return {converter, &Shape, 3, at, flags, -4 - z_pixels, 0, 1000, nullptr, 0, 0, 0};
    }

    std::vector<uint8_t> Bytes = Shape_Bytes();
    ShapeFile Shape{Bytes.data(), int32_t(Bytes.size())};
    HouseClass* Neutral = nullptr;
    int32_t KeptScheme = 0;
    InfantryTypeClass* Rifle = nullptr;
};

// Fading takes the light or heavy translucency, and only a techno drawn
// whole or at the first fade casts a shadow; at 5 nothing is drawn.
// Suppressed flags start from none and take away what is asked.
TEST_F(TechnoShapeDrawTest, CloakVisibilityFadesAndDropsTheShadow)
{
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    ConvertClass* const own = House_Converter(Azure);
    const int32_t depth = DEPTH + tank->Depth_Adjust();
    const struct Case {
        int32_t Visibility;
        int32_t CloakStage;
        uint32_t Suppress;
        std::vector<ShapeCall> Expected;
    } cases[] = {
        {0, 0, 0, {Body(own, 0xE00, depth), Shadow(own, 0xE01)}},
        {1, 0, 0, {Body(own, 0xE02, depth), Shadow(own, 0xE01)}},
        {2, 0, 0, {Body(own, 0xE04, depth)}},
        {3, 0, 0, {Body(own, 0xE04, depth)}},
        {4, 0, 0, {Body(own, 0xE02, depth)}},
        {4, 3, 0, {Body(own, 0xE04, depth)}},
        {5, 0, 0, {}},
        {1, 0, ALPHA, {Body(own, PLACED, depth), Shadow(own, PLACED | 1)}},
    };
    for (const Case& c : cases) {
        tank->Visibility = c.Visibility;
        tank->CloakStage = c.CloakStage;
        Draw(*tank, 1000, c.Suppress);
        EXPECT_EQ(Calls, c.Expected) << "visibility " << c.Visibility << ", stage " << c.CloakStage;
    }

    // Warping adds the heavy translucency even to a fully shown techno.
    tank->Visibility = 0;
    tank->IsBeingWarped = true;
    Draw(*tank);
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{Body(own, 0xE04, depth), Shadow(own, 0xE01)}));
}

// The further drawing value asks for a depth read, the bool for a depth
// write; both and the depth shape's arguments reach the body's drawer, and
// the shadow gets none of them.
TEST_F(TechnoShapeDrawTest, DepthArgumentsGoToTheBodyOnly)
{
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    ConvertClass* const own = House_Converter(Azure);
    tank->Draw_Shape(&Shape, 1, AT, CLIP, DEPTH, 3, true, 1000, &Shape, 2, 5, 6, 0);
    const ShapeCall body{own,  &Shape, 1, AT, 0x6E00, DEPTH + tank->Depth_Adjust() - 2, 3, 1000, &Shape, 2, 5,
                         6};
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{body, Shadow(own, 0x6E01)}));
}

// Bit 1 of FlashCount swaps a normal brightness for 2000 and a bright one
// for 500; the invulnerability glow comes after it. The shadow keeps 1000.
TEST_F(TechnoShapeDrawTest, FlashingAndInvulnerabilitySetTheBrightness)
{
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    const struct Case {
        int32_t FlashCount;
        bool Invulnerable;
        int32_t In;
        int32_t Out;
    } cases[] = {
        {2, false, 1000, 2000}, {2, false, 1800, 500}, {6, false, 1500, 2000}, {3, false, 1501, 500},
        {1, false, 1000, 1000}, {0, false, 1800, 1800}, {0, true, 1000, 2000}, {2, true, 1800, 1000},
    };
    for (const Case& c : cases) {
        tank->FlashCount = c.FlashCount;
        tank->IronCurtainTimer = FrameCountdown(c.Invulnerable ? 100 : 0);
        tank->IronCurtainState = 2;  // the glow doubles
        Draw(*tank, c.In);
        ASSERT_EQ(Calls.size(), 2u);
        EXPECT_EQ(Calls[0].Brightness, c.Out) << c.FlashCount << ", " << c.In << ", " << c.Invulnerable;
        EXPECT_EQ(Calls[1].Brightness, 1000);
    }
}

// An aircraft is raised by its height and keeps its shadow there; a
// vehicle or soldier above the ground only sorts lower and casts none, nor
// does a NoShadow or visceroid type. A carried techno's shadow lies 14
// pixels higher.
TEST_F(TechnoShapeDrawTest, ShadowRules)
{
    ConvertClass* const own = House_Converter(Azure);
    constexpr int32_t LIFT = 208;
    const int32_t z_pixels = Tactical::Z_To_Pixels(LIFT);
    ASSERT_GT(z_pixels, 0);

    auto plane = Make_Shape_Techno(Tank, Azure, RTTI_AIRCRAFT);
    plane->Coord.Z += LIFT;
    const Point2D raised(AT.X, AT.Y - z_pixels);
    Draw(*plane);
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{{own, &Shape, 1, raised, 0xE00, DEPTH - z_pixels - 2, -1, 1000, nullptr,
                                              0, 0, 0},
                                             Shadow(own, 0xE01, raised, z_pixels)}));

    auto soldier = Make_Shape_Techno(Rifle, Azure, RTTI_INFANTRY);
    soldier->Coord.Z += LIFT;
    Draw(*soldier);
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{Body(own, 0xE00, DEPTH - z_pixels)}));
    soldier->Coord.Z -= LIFT;
    Draw(*soldier);
    EXPECT_EQ(Calls.size(), 2u) << "on the ground";

    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    tank->IsBeingCarried = true;
    Draw(*tank);
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[1].At, Point2D(AT.X, AT.Y - 14));
    tank->IsBeingCarried = false;

    for (bool* flag : {&Tank->NoShadow, &Tank->SmallVisceroid, &Tank->LargeVisceroid}) {
        *flag = true;
        Draw(*tank);
        EXPECT_EQ(Calls.size(), 1u);
        *flag = false;
    }
}

// Step 5's replacement of the converter while the player is fooled: the
// house shown, the lit cell of a disguise as an overlay, else the player's.
// A disguise the player's house detects shows the owner's colours.
TEST_F(TechnoShapeDrawTest, DisguiseChoosesTheConverter)
{
    Light_The_Theater();
    auto spy = Make_Shape_Techno(Tank, Crimson, RTTI_UNIT);
    spy->IsDisguised = true;
    CellClass* const cell = spy->Get_Cell_Ptr();
    ASSERT_NE(cell, nullptr);
    LightConvertClass* const light = cell->Light_Convert();
    ASSERT_NE(light, nullptr);
    cell->Intensity = 700;
    OverlayTypeClass* const sandbag = World.Type<OverlayTypeClass>("SBAG");
    ASSERT_NE(sandbag, nullptr);

    spy->ShownHouse = Neutral;
    EXPECT_EQ(spy->Get_Draw_Converter(), House_Converter(Neutral));
    Draw(*spy);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Converter, House_Converter(Neutral));

    spy->DisguiseAs = sandbag;
    Draw(*spy);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Converter, light);
    EXPECT_EQ(Calls[0].Brightness, 700);

    spy->DisguiseAs = nullptr;
    spy->ShownHouse = nullptr;
    Draw(*spy);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Converter, House_Converter(Azure));

    spy->ShownHouse = Neutral;
    cell->Disguise_Detect_Add(Azure->ID);
    EXPECT_EQ(spy->Get_Draw_Converter(), House_Converter(Crimson));
    Draw(*spy);
    ASSERT_FALSE(Calls.empty());
    EXPECT_EQ(Calls[0].Converter, House_Converter(Crimson));
    cell->Disguise_Detect_Remove(Azure->ID);
}

// The player's own disguised techno shimmers (Disguise_Blink_Flags) and,
// outside the seen-through part of the period, shows its own colours.
TEST_F(TechnoShapeDrawTest, OwnDisguiseBlinks)
{
    auto spy = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    spy->IsDisguised = true;
    spy->ShownHouse = Crimson;
    spy->DisguiseStartFrame = GameFrame;  // phase 64: the light shimmer
    Draw(*spy);
    ConvertClass* const own = House_Converter(Azure);
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{Body(own, 0xE02, DEPTH + spy->Depth_Adjust()), Shadow(own, 0xE01)}));
}

// A type's own palette draws in the owner's scheme of that palette.
TEST_F(TechnoShapeDrawTest, TypePaletteTakesTheOwnersScheme)
{
    auto tank = Make_Shape_Techno(Tank, Crimson, RTTI_UNIT);
    PaletteClass palette;
    ColorScheme scheme("Mauve", HSVClass(200, 100, 200), palette, palette, 53, false);
    ASSERT_NE(scheme.Converter, nullptr);
    DynamicVectorClass<ColorScheme*> set;
    for (int32_t i = 0; i <= Crimson->ColorSchemeIndex; ++i) {
        set.Add(i == Crimson->ColorSchemeIndex ? &scheme : nullptr);
    }
    auto* const kept = std::exchange(Tank->PaletteScheme, &set);
    EXPECT_EQ(tank->Get_Draw_Converter(), scheme.Converter);
    Tank->PaletteScheme = kept;
}

// A building with TerrainPalette draws through its cell's light and level.
TEST_F(TechnoShapeDrawTest, TerrainPaletteBuildingTakesTheCellsLight)
{
    BuildingTypeClass* const power = World.Type<BuildingTypeClass>("POWER");
    ASSERT_NE(power, nullptr);
    Light_The_Theater();
    auto building = World.Make(power, Azure, 4, 6);
    CellClass* const cell = building->Get_Cell_Ptr();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->Light_Convert(), nullptr);
    cell->Intensity = 650;
    power->TerrainPalette = true;
    building->Draw_Shape(&Shape, 1, AT, CLIP, DEPTH, -1, false, 1000, nullptr, 0, 0, 0, 0);
    power->TerrainPalette = false;
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_EQ(Calls[0].Converter, cell->Light_Convert());
    EXPECT_EQ(Calls[0].Brightness, 650);
    EXPECT_EQ(Calls[0].Depth, DEPTH - 2) << "a building takes no depth adjustment";
}

// A composing vehicle draws opaque through the composition converter,
// without shadow, and its frame joins the composition rectangle; other
// kinds never compose.
TEST_F(TechnoShapeDrawTest, ComposingVehicle)
{
    static BSurface composition(128, 128, 2);
    static ConvertClass* converter = nullptr;
    PaletteClass palette;
    ConvertClass own_converter(palette, palette, composition, 1, false);
    converter = &own_converter;
    TechnoDrawRows.Is_Composing = [](const TechnoClass&) { return true; };
    TechnoDrawRows.Composition_Converter = [] { return converter; };
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    Draw(*tank);
    EXPECT_EQ(Calls, (std::vector<ShapeCall>{Body(converter, 0xE20, DEPTH + tank->Depth_Adjust())}));
    // Frame 1 lies at (5, 1) of the 8 x 8 box centred on AT.
    EXPECT_EQ(TechnoClass::CompositionRect, TRect<int32_t>(AT.X - 4 + 5, AT.Y - 4 + 1, 2, 2));

    auto soldier = Make_Shape_Techno(Rifle, Azure, RTTI_INFANTRY);
    EXPECT_FALSE(soldier->Is_Composing());
    EXPECT_EQ(soldier->Body_Converter(), House_Converter(Azure));
}

TEST(TechnoShapeDraw, CompositionRectMerge)
{
    using R = TRect<int32_t>;
    const struct Case {
        const char* Name;
        R Into;
        R Merged;
        R Result;
    } cases[] = {
        {"empty into empty", R(), R(), R()},
        {"an empty one adds nothing", R(10, 10, 4, 4), R(0, 0, 0, 5), R(10, 10, 4, 4)},
        {"into an empty one replaces", R(3, 3, 0, 0), R(5, 6, 7, 8), R(5, 6, 7, 8)},
        {"inside", R(10, 10, 4, 4), R(11, 11, 2, 2), R(10, 10, 4, 4)},
        {"right and down, a pixel more", R(10, 10, 4, 4), R(12, 12, 4, 4), R(10, 10, 7, 7)},
        {"right only", R(10, 10, 4, 4), R(12, 10, 4, 2), R(10, 10, 7, 4)},
        {"left and up, exact", R(10, 10, 4, 4), R(8, 7, 4, 4), R(8, 7, 6, 7)},
    };
    for (const Case& c : cases) {
        TechnoClass::CompositionRect = c.Into;
        TechnoClass::Merge_Composition_Rect(c.Merged);
        EXPECT_EQ(TechnoClass::CompositionRect, c.Result) << c.Name;
    }
    TechnoClass::CompositionRect = R();
}

// The octant of the body's direction ((direction >> 12) + 1) >> 1: north
// (0) and west (6) sort 8 back, north-west (7) 12.
TEST_F(TechnoShapeDrawTest, SetZAdjustByOctant)
{
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    const TRect<int32_t> kept = std::exchange(TacticalRect, TRect<int32_t>(0, 40, 200, 100));
    const struct Case {
        int32_t Direction;
        int32_t Correction;
    } cases[] = {
        {0x0000, -8},  {0x0FFF, -8}, {0x1000, 0},   {0x4000, 0},   {0x8000, 0},   {0xAFFF, 0},
        {0xB000, -8},  {0xC000, -8}, {0xD000, -12}, {0xE000, -12}, {0xEFFF, -12}, {0xF000, -8},
    };
    for (const Case& c : cases) {
        tank->BodyFacing.Set_Immediate(DirStruct(c.Direction));
        tank->Set_ZAdjust(7, 20);
        EXPECT_EQ(tank->ZAdjust, 40 + 20 - 10 + 7 + c.Correction) << std::hex << c.Direction;
    }
    TacticalRect = kept;
}

// The three ways a house sees through a disguise: the exposure of a
// stranger's techno, the owner's shimmer at phases 72 to 119, the house's
// disguise detection over the cell.
TEST_F(TechnoShapeDrawTest, SeesTrueSelf)
{
    auto mine = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    mine->IsDisguised = true;
    const struct Phase {
        int32_t Phase;
        bool Sees;
    } phases[] = {{64, true}, {71, true}, {72, false}, {119, false}, {120, true}, {255, true}};
    for (const Phase& p : phases) {
        mine->DisguiseStartFrame = GameFrame + 64 - p.Phase;
        EXPECT_EQ(mine->Sees_True_Self(Crimson), p.Sees) << p.Phase;
    }
    mine->DisguiseExposeTimer.Start(50);  // no help to its own owner
    mine->DisguiseStartFrame = GameFrame - 20;
    EXPECT_FALSE(mine->Sees_True_Self(Crimson));

    auto spy = Make_Shape_Techno(Tank, Crimson, RTTI_UNIT, 5, 6);
    CellClass* const cell = spy->Get_Cell_Ptr();
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(spy->Sees_True_Self(Azure)) << "not disguised";
    spy->IsDisguised = true;
    EXPECT_FALSE(spy->Sees_True_Self(Azure));
    EXPECT_FALSE(spy->Sees_True_Self(nullptr));
    spy->DisguiseExposeTimer.Start(50);
    EXPECT_TRUE(spy->Sees_True_Self(Azure)) << "exposed";
    spy->DisguiseExposeTimer = FrameCountdown();
    cell->Disguise_Detect_Add(Azure->ID);
    EXPECT_TRUE(spy->Sees_True_Self(Azure));
    EXPECT_FALSE(spy->Sees_True_Self(Neutral));
    cell->Disguise_Detect_Remove(Azure->ID);
}

TEST_F(TechnoShapeDrawTest, PhaseFrame)
{
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    tank->ID = 395;
    tank->PhaseValue = 9.9f;  // truncated
    EXPECT_EQ(tank->Phase_Frame(), 4);
    tank->PhaseValue = 2.5f;
    EXPECT_EQ(tank->Phase_Frame(), 397);
}

// One frame drawn for real: the body's pixels centred on the point in the
// owner's colours, the shadow frame darkening the page under it; a techno
// at cloak visibility 5 leaves the page as it was.
TEST_F(TechnoShapeDrawTest, FrameDrawnIntoAPage)
{
    TechnoDraws = TechnoDrawCalls();
    BSurface page(96, 96, 2);
    Surface* const kept = std::exchange(DrawingSurface, &page);
    // The body is lit by the alpha ring, neutral here.
    ABufferClass alpha(0, 0, 96, 96);
    alpha.Clear(ABufferClass::NEUTRAL);
    ABufferClass* const kept_alpha = std::exchange(ABuffer, &alpha);
    auto tank = Make_Shape_Techno(Tank, Azure, RTTI_UNIT);
    constexpr unsigned WHITE = 0xFFFF;
    const auto fill = [&page] {
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                page.Put_Pixel(Point2D(x, y), WHITE);
            }
        }
    };
    // What changed, as the page's rows 44..53, columns 34..45.
    const auto picture = [&page] {
        std::string out;
        for (int y = AT.Y - 6; y < AT.Y + 4; ++y) {
            for (int x = AT.X - 6; x < AT.X + 6; ++x) {
                out += page.Get_Pixel(Point2D(x, y)) == WHITE ? '.' : '#';
            }
            out += '\n';
        }
        return out;
    };
    fill();
    tank->Draw_Shape(&Shape, 0, AT, CLIP, DEPTH, -1, false, 1000, nullptr, 0, 0, 0, 0);
    // Frame 0 at (1, 1) and its shadow (frame 2) at (1, 5) of the box whose
    // corner is AT - (4, 4).
    EXPECT_EQ(picture(), "............\n"
                         "............\n"
                         "............\n"
                         "...##.......\n"
                         "...##.......\n"
                         "............\n"
                         "............\n"
                         "...##.......\n"
                         "...##.......\n"
                         "............\n");
    // Index 20 in the owner's scheme at normal light; the shadow darkens.
    const auto* owner_row = static_cast<const uint16_t*>(House_Converter(Azure)->MidShade);
    EXPECT_EQ(page.Get_Pixel(Point2D(AT.X - 3, AT.Y - 3)), owner_row[20]);
    EXPECT_LT(page.Get_Pixel(Point2D(AT.X - 3, AT.Y + 1)), WHITE);
    fill();
    tank->Visibility = 5;
    tank->Draw_Shape(&Shape, 0, AT, CLIP, DEPTH, -1, false, 1000, nullptr, 0, 0, 0, 0);
    EXPECT_EQ(picture().find('#'), std::string::npos);
    DrawingSurface = kept;
    ABuffer = kept_alpha;
}

TEST(TechnoDrawRows, VehicleStepsStillMissing)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Techno_Draw_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
