// What a techno draws around itself (target, order and link lines, read back
// from a small 16-bit surface) and what the cells around it say about its
// draw depth, bridges and cliffs.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "techno_battle_fixture.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int WIDTH = 128;
constexpr int HEIGHT = 200;
// The tactical window: the lower half of the surface.
const TRect<int32_t> WINDOW(0, 100, WIDTH, 100);
constexpr unsigned ENTRY_0 = 0x0821;
constexpr unsigned ENTRY_8 = 0x7BEF;

uint32_t Clock_Now = 0;
uint32_t Test_Clock() { return Clock_Now; }

// The tiny world with a surface, the tactical view looking at it and the
// drawing palette's entries 0 and 8 set by hand; everything put back after.
class TechnoDrawTest : public TechnoBattleTest {
protected:
    TechnoDrawTest()
        : TechnoBattleTest("tiny")
    {
    }

    void SetUp() override
    {
        TechnoBattleTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Palette = std::make_unique<ConvertClass>(GamePalette, GamePalette, Page, 1, true);
        ASSERT_NE(Palette->MidShade, nullptr);
        static_cast<uint16_t*>(Palette->MidShade)[0] = ENTRY_0;
        static_cast<uint16_t*>(Palette->MidShade)[8] = ENTRY_8;
        KeptPalette = std::exchange(PaletteDrawer, Palette.get());
        KeptSurface = std::exchange(DrawingSurface, &Page);
        KeptWindow = std::exchange(TacticalRect, WINDOW);
        KeptView = std::exchange(TacticalMap, &View);
        KeptFrame = GameFrame;
        MapEditing = true;  // the view where it is put
        View.Set_View_Rect(TRect<int32_t>(0, 0, WINDOW.Width, WINDOW.Height));
        View.Set_Tactical_Centre(Point2D(WINDOW.Width / 2, WINDOW.Height / 2));
        Set_Clock_Source(Test_Clock);
    }
    void TearDown() override
    {
        TechnoBattleTest::TearDown();
        Set_Clock_Source(nullptr);
        MapEditing = false;
        GameFrame = KeptFrame;
        TacticalMap = KeptView;
        TacticalRect = KeptWindow;
        DrawingSurface = KeptSurface;
        PaletteDrawer = KeptPalette;
    }

    unsigned Pixel(int x, int y) { return Page.Get_Pixel(Point2D(x, y)); }
    // Columns x0..x1 of row y: C the colour, k entry 0, 8 entry 8, . empty,
    // ? anything else.
    std::string Row(int y, int x0, int x1, unsigned color)
    {
        std::string out;
        for (int x = x0; x <= x1; ++x) {
            const unsigned p = Pixel(x, y);
            out += p == 0 ? '.' : p == color ? 'C' : p == ENTRY_0 ? 'k' : p == ENTRY_8 ? '8' : '?';
        }
        return out;
    }
    std::set<std::pair<int, int>> Lit(unsigned color)
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (Pixel(x, y) == color) {
                    out.insert({x, y});
                }
            }
        }
        return out;
    }

    BSurface Page{WIDTH, HEIGHT, 2};
    Tactical View;
    std::unique_ptr<ConvertClass> Palette;
    ConvertClass* KeptPalette = nullptr;
    Surface* KeptSurface = nullptr;
    TRect<int32_t> KeptWindow;
    Tactical* KeptView = nullptr;
    int32_t KeptFrame = 0;
};

// Ground points 60 pixels apart on one screen row: pixels (30, 30) and
// (90, 30) of the view, rows 130 of the surface.
const Coordinate LEFT(384, 128, 0);
const Coordinate RIGHT(640, -128, 0);

TEST_F(TechnoDrawTest, OrderLineDashesShadowAndClip)
{
    const RGBClass red(255, 0, 0);
    const unsigned C = DSurface::Pack_RGB(255, 0, 0);
    // Frame 0: start step 0x7FFFFFFF % 15 = 7 of 11111000 11111000, so
    // columns 31..35 are on, 36..38 off, and so on; the 3 x 3 end squares
    // cover columns 28..30 and 88..90 of rows 128..130.
    GameFrame = 0;
    TechnoClass::Draw_Order_Line(LEFT, RIGHT, red, true, true);
    EXPECT_EQ(Row(130, 26, 94, C), "..CCCCCCCC...CCCCC...CCCCC...CCCCC...CCCCC...CCCCC...CCCCC...CCCC....");
    EXPECT_EQ(Row(128, 26, 94, C), "..CCC.........................................................CCC....");
    // The shadow: a plain line in entry 0 a row lower, with its squares.
    EXPECT_EQ(Row(131, 26, 94, C), ".." + std::string(63, 'k') + "....");
    EXPECT_EQ(Row(132, 26, 94, C), std::string(69, '.'));
    // Two frames on, the dashes have moved two pixels along the line.
    Page.Fill(0);
    GameFrame = 2;
    TechnoClass::Draw_Order_Line(LEFT, RIGHT, red, true, false);
    EXPECT_EQ(Row(130, 26, 94, C), "..CCC..CCCCC...CCCCC...CCCCC...CCCCC...CCCCC...CCCCC...CCCCC..CCC....");
    EXPECT_EQ(Row(131, 26, 94, C), std::string(69, '.'));

    // A plain line cut by a window 60 columns wide: neither the line nor
    // the far square passes its edge.
    Page.Fill(0);
    TacticalRect = TRect<int32_t>(0, 100, 60, 100);
    TechnoClass::Draw_Order_Line(LEFT, RIGHT, red, false, false);
    EXPECT_EQ(Row(130, 26, 94, C), ".." + std::string(32, 'C') + std::string(35, '.'));
    EXPECT_EQ(Row(128, 26, 94, C), "..CCC" + std::string(64, '.'));
    // Wholly outside: nothing.
    Page.Fill(0);
    TechnoClass::Draw_Order_Line(Coordinate(768, 128, 0), RIGHT, red, false, false);
    EXPECT_TRUE(Lit(C).empty());
}

TEST_F(TechnoDrawTest, TargetLineCrawlsWithTheFrame)
{
    auto tank = World.Make(Tank, Azure, 4, 6);
    auto enemy = World.Make(Tank, Crimson, 6, 6);
    View.Set_Tactical_Position(Coordinate((tank->Coord.X + enemy->Coord.X) / 2,
                                          (tank->Coord.Y + enemy->Coord.Y) / 2, 0));
    tank->Draw_Target_Line();
    EXPECT_TRUE(Lit(ENTRY_8).empty()) << "no target, no line";

    tank->Target = enemy.get();
    const auto drawn = [&](int32_t frame) {
        Page.Fill(0);
        GameFrame = frame;
        tank->Draw_Target_Line();
        return Lit(ENTRY_8);
    };
    // Both end squares, in entry 8.
    Point2D start;
    View.Coord_To_Client(tank->Fire_Coord(0), start);
    start.Y += WINDOW.Y;
    const auto first = drawn(0);
    for (int dy = -2; dy <= 0; ++dy) {
        for (int dx = -2; dx <= 0; ++dx) {
            EXPECT_TRUE(first.count({start.X + dx, start.Y + dy})) << dx << "," << dy;
        }
    }
    // Odd frames start the alternating pattern one step on: away from the
    // squares the dashes of frames 0 and 1 never meet; frame 16 repeats 0.
    const auto second = drawn(1);
    std::set<std::pair<int, int>> common;
    for (const auto& p : first) {
        if (second.count(p)) {
            common.insert(p);
        }
    }
    EXPECT_GT(first.size(), common.size() + 10);
    EXPECT_LE(common.size(), 18u) << "only the two squares";
    EXPECT_EQ(drawn(16), first);
}

TEST_F(TechnoDrawTest, LinkArcRisesToItsApexAndItsBandRuns)
{
    const RGBClass green(0, 200, 0);
    const unsigned C = DSurface::Pack_RGB(0, 200, 0);
    // The whole surface is the window, the view 80 rows up: the chord runs
    // along row 110 from column 30 to 90, its middle at column 60.
    TacticalRect = TRect<int32_t>(0, 0, WIDTH, HEIGHT);
    View.Set_View_Rect(TRect<int32_t>(0, 0, WIDTH, HEIGHT));
    View.Set_Tactical_Centre(Point2D(WIDTH / 2, HEIGHT / 2 - 80));
    const int apex = 110 - Tactical::Z_To_Pixels(512);
    const auto highest_row = [&] {
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                if (Pixel(x, y) != 0) {
                    return y;
                }
            }
        }
        return -1;
    };
    // The apex pixel starts segment 17 (k = 136), drawn after 16: at time 0
    // it is 136/256 of the way to white, at 272 ms (phase 136) the band has
    // moved on and it is the colour itself.
    Clock_Now = 0;
    TechnoClass::Draw_Link_Arc(LEFT, RIGHT, green);
    EXPECT_EQ(highest_row(), apex);
    RGBClass bright = green;
    bright.Adjust(136, RGBClass(255, 255, 255));
    EXPECT_EQ(Pixel(60, apex), DSurface::Pack_RGB(bright.Red, bright.Green, bright.Blue));
    EXPECT_EQ(Pixel(30, 110), C) << "end square";
    EXPECT_EQ(Pixel(90, 110), C) << "end square";
    Page.Fill(0);
    Clock_Now = 272;
    TechnoClass::Draw_Link_Arc(LEFT, RIGHT, green);
    EXPECT_EQ(highest_row(), apex);
    EXPECT_EQ(Pixel(60, apex), C);

    // The fine link: straight, brightening from black toward its end.
    Page.Fill(0);
    TechnoClass::Draw_Link_Arc_Fine(LEFT, RIGHT, green, false);
    EXPECT_EQ(highest_row(), 108) << "only the end squares rise above the chord";
    int red = 0;
    int greens[3] = {};
    int blue = 0;
    for (int i = 0; i < 3; ++i) {
        DSurface::Unpack_RGB(Pixel(40 + 20 * i, 110), red, greens[i], blue);
    }
    EXPECT_LT(greens[0], greens[1]);
    EXPECT_LT(greens[1], greens[2]);
    EXPECT_EQ(Pixel(90, 110), C);
}

// A cell around the tank with its fields put back at the end of the test.
class CellEdit {
public:
    explicit CellEdit(CellClass& cell) : Target(cell), Kept(Fields(cell)) {}
    ~CellEdit()
    {
        Target.Flags2 = Kept.Flags2;
        Target.Level = Kept.Level;
        Target.SlopeType = Kept.SlopeType;
        Target.OverlayTypeIndex = Kept.OverlayTypeIndex;
        Target.IsoTileTypeIndex = Kept.IsoTileTypeIndex;
        Target.IsoTileSubIndex = Kept.IsoTileSubIndex;
    }
    CellClass* operator->() { return &Target; }

private:
    struct Saved {
        uint32_t Flags2;
        int8_t Level;
        uint8_t SlopeType;
        int32_t OverlayTypeIndex;
        int32_t IsoTileTypeIndex;
        uint8_t IsoTileSubIndex;
    };
    static Saved Fields(const CellClass& c)
    {
        return {c.Flags2, c.Level, c.SlopeType, c.OverlayTypeIndex, c.IsoTileTypeIndex, c.IsoTileSubIndex};
    }
    CellClass& Target;
    Saved Kept;
};

// A tile type of its own whose one sub-tile draws 50 pixels high: the
// diamond with a 60 x 30 extra image reaching 20 rows above it. It joins
// IsoTileTypes while it lives.
struct TallTile {
    TallTile()
    {
        TileSubTileImage sub;
        sub.Y = 20;
        sub.HasExtra = true;
        sub.ExtraWidth = 60;
        sub.ExtraHeight = 30;
        sub.ExtraPixels.assign(60 * 30, 1);
        TileImage image;
        image.SubTiles.push_back(sub);
        EXPECT_TRUE(Build_Tile_Image(image, Bytes));
        Type = std::make_unique<IsometricTileTypeClass>(IsoTileTypes.Count(), 0, 0, "TALLTILE");
        Type->Take_Image(Bytes.data(), int32_t(Bytes.size()), false);
        Index = IsoTileTypes.ID(Type.get());
    }
    std::vector<uint8_t> Bytes;
    std::unique_ptr<IsometricTileTypeClass> Type;
    int32_t Index = -1;
};

TEST_F(TechnoDrawTest, DepthAdjustFromSlopesBridgesAndTiles)
{
    auto tank = World.Make(Tank, Azure, 4, 6);
    CellClass* own = tank->Get_Cell_Ptr();
    ASSERT_EQ(own->Level, 0);
    const auto facing = [&](int32_t octant) { tank->BodyFacing.Set_Immediate(DirStruct(octant * 0x2000)); };
    facing(0);
    EXPECT_EQ(tank->Depth_Adjust(), -1) << "flat ground, low tiles";
    const TallTile tile;
    const int32_t tall = tile.Index;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(tile.Type->SubTile_Extent(0, width, height));
    ASSERT_EQ(height, 50);

    // Facing north (octant 0) the cells behind count (south-east, south,
    // south-west); facing east (2) the cells ahead (south-east, north-east,
    // east); odd octants never look.
    struct Case {
        const char* Name;
        int32_t Octant;
        int32_t TallAt;    // direction of the tall tile
        int32_t MarkAt;    // direction of the bridge marker, -1 none, 8 own cell
        int32_t Expected;
    } const cases[] = {
        {"tall tile behind", 0, 4, -1, -2},
        {"tall tile ahead of a north-facer", 0, 0, -1, -1},
        {"tall tile ahead, facing east", 2, 1, -1, -2},
        {"odd octant", 1, 4, -1, -1},
        {"bridge marker beside the tall tile", 0, 4, 3, -1},
        {"bridge marker on the own cell", 0, 4, 8, -1},
    };
    for (const Case& c : cases) {
        CellEdit tile(*own->Adjacent_Cell(c.TallAt));
        tile->IsoTileTypeIndex = tall;
        tile->IsoTileSubIndex = 0;
        CellEdit mark(c.MarkAt == 8 ? *own : *own->Adjacent_Cell(c.MarkAt == -1 ? 0 : c.MarkAt));
        if (c.MarkAt != -1) {
            mark->Flags2 |= CELL2_SHADOWED;
        }
        facing(c.Octant);
        EXPECT_EQ(tank->Depth_Adjust(), c.Expected) << c.Name;
    }

    // A sloped own cell: -1, unless the first overlay among the south, east
    // and south-east neighbours is a rock (+2).
    facing(0);
    ASSERT_GT(OverlayTypeRegistry.Count(), 1);
    OverlayTypeClass* rock = OverlayTypeRegistry[0];
    const bool kept_rock = std::exchange(rock->IsARock, true);
    const bool kept_other = std::exchange(OverlayTypeRegistry[1]->IsARock, false);
    {
        CellEdit slope(*own);
        slope->SlopeType = 2;
        EXPECT_EQ(tank->Depth_Adjust(), -1) << "sloped, no overlay";
        CellEdit east(*own->Adjacent_Cell(2));
        east->OverlayTypeIndex = 0;
        EXPECT_EQ(tank->Depth_Adjust(), 2) << "a rock east";
        CellEdit south(*own->Adjacent_Cell(4));
        south->OverlayTypeIndex = 1;
        EXPECT_EQ(tank->Depth_Adjust(), -1) << "another overlay south comes first";
    }
    rock->IsARock = kept_rock;
    OverlayTypeRegistry[1]->IsARock = kept_other;
    {
        CellEdit tile(*own->Adjacent_Cell(4));
        tile->IsoTileTypeIndex = tall;
        CellEdit slope(*own->Adjacent_Cell(5));
        slope->SlopeType = 1;
        EXPECT_EQ(tank->Depth_Adjust(), -1) << "a sloped neighbour hides the tall tile";
    }

    // Height: two levels up sorts by their pixels.
    tank->Coord.Z += 2 * LevelHeight;
    EXPECT_EQ(tank->Depth_Adjust(), -Tactical::Z_To_Pixels(2 * LevelHeight) - 1);
}

TEST_F(TechnoDrawTest, HarvesterOnARefinerySortsFurtherBack)
{
    auto* harvester_type = World.Type<UnitTypeClass>("HARV");
    auto* refinery_type = World.Type<BuildingTypeClass>("REFINERY");
    ASSERT_TRUE(harvester_type && refinery_type);
    auto refinery = World.Make(refinery_type, Azure, 1, 15);
    auto harvester = World.Make(harvester_type, Azure, 12, 16);
    auto tank = World.Make(Tank, Azure, 14, 16);
    // The building head does not enter its cells yet: the refinery's cell
    // takes it by hand. Buildings show on cells only while a game runs.
    const bool kept_active = std::exchange(GameActive, true);
    CellClass* cell = refinery->Get_Cell_Ptr();
    cell->Add_Object(refinery.get(), false);
    ASSERT_EQ(cell->Cell_Building(), refinery.get());
    harvester->Coord = cell->Cell_Center_Coord();
    tank->Coord = harvester->Coord;
    EXPECT_EQ(harvester->Depth_Adjust(), tank->Depth_Adjust() - 14);
    // Docked at a building that unloads: 3 further back.
    tank->Set_Contact_Capacity(1);
    tank->RadioContacts[0] = refinery.get();
    tank->IsDockedA = true;
    const int32_t docked = tank->Depth_Adjust();
    refinery->Set_Mission(MISSION_UNLOAD);
    EXPECT_EQ(tank->Depth_Adjust(), docked - 3);
    tank->RadioContacts[0] = nullptr;
    cell->Remove_Object(refinery.get(), false);
    GameActive = kept_active;
}

TEST_F(TechnoDrawTest, CellTestsAroundTheTechno)
{
    auto tank = World.Make(Tank, Azure, 4, 6);
    CellClass* own = tank->Get_Cell_Ptr();
    CellClass* next = own->Adjacent_Cell(3);
    CellClass* far = next->Adjacent_Cell(3);

    // Cliffs two cells and one cell south-east.
    {
        CellEdit a(*next);
        CellEdit b(*far);
        EXPECT_EQ(tank->Cliff_Height_Test(), 0);
        b->Level = 4;
        a->Level = 4;
        EXPECT_EQ(tank->Cliff_Height_Test(), 1) << "the far cliff wins";
        b->Level = 3;
        EXPECT_EQ(tank->Cliff_Height_Test(), 2);
        a->Level = 3;
        EXPECT_EQ(tank->Cliff_Height_Test(), 0);
        b->Level = 4;
        tank->OnBridge = true;
        EXPECT_EQ(tank->Cliff_Height_Test(), 0) << "on a bridge";
        tank->OnBridge = false;
    }

    // Bridge bodies: on the cell, or beside it along the axis.
    struct Case {
        const char* Name;
        int32_t At;  // 8: the own cell
        uint32_t Bits;
        bool A;
        bool B;
    } const cases[] = {
        {"deck here", 8, CELL2_BRIDGE_DECK, true, false},
        {"gap band here", 8, CELL2_BRIDGE_GAP, false, true},
        {"deck north along the axis", 0, CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS, true, false},
        {"deck north across the axis", 0, CELL2_BRIDGE_DECK, false, false},
        {"deck east across", 2, CELL2_BRIDGE_DECK, true, false},
        {"deck east along", 2, CELL2_BRIDGE_DECK | CELL2_BRIDGE_AXIS, false, false},
        {"gap west", 6, CELL2_BRIDGE_GAP, false, true},
        {"deck south-east", 3, CELL2_BRIDGE_DECK, false, false},
    };
    for (const Case& c : cases) {
        CellEdit cell(c.At == 8 ? *own : *own->Adjacent_Cell(c.At));
        cell->Flags2 |= c.Bits;
        EXPECT_EQ(tank->Near_Bridge_A(), c.A) << c.Name;
        EXPECT_EQ(tank->Near_Bridge_B(), c.B) << c.Name;
    }

    // Bridge tiles 7..16 of the set south, east (once for both) and
    // south-east, counted only near a bridge body.
    {
        CellEdit body(*own);
        CellEdit south(*own->Adjacent_Cell(4));
        CellEdit east(*own->Adjacent_Cell(2));
        CellEdit corner(*own->Adjacent_Cell(3));
        south->IsoTileTypeIndex = BridgeSet + 6;
        east->IsoTileTypeIndex = BridgeSet + 15;
        corner->IsoTileTypeIndex = BridgeSet + 8;
        EXPECT_EQ(tank->Bridge_Neighbour_Count(), 0) << "no bridge body";
        body->Flags2 |= CELL2_BRIDGE_DECK;
        EXPECT_EQ(tank->Bridge_Neighbour_Count(), 2);
        corner->IsoTileTypeIndex = BridgeSet + 16;
        south->IsoTileTypeIndex = BridgeSet + 5;
        EXPECT_EQ(tank->Bridge_Neighbour_Count(), 1) << "tile 17 and tile 6 do not count";
        east->IsoTileTypeIndex = 0xFFFF;
        EXPECT_EQ(tank->Bridge_Neighbour_Count(), 0);
    }
    EXPECT_FALSE(tank->Near_Tube_Entrance()) << "no tubes on this map";
}

TEST_F(TechnoDrawTest, ElevationBonusOverTheLowestLevel)
{
    auto tank = World.Make(Tank, Azure, 4, 6);
    CellEdit cell(*tank->Get_Cell_Ptr());
    ASSERT_EQ(TheMap.Get_Lowest_Level(), 0);
    cell->Level = 4;
    const int32_t kept_increment = Rules->ElevationIncrement;
    const double kept_bonus = Rules->ElevationIncrementBonus;
    const double kept_cap = Rules->ElevationBonusCap;
    struct Case {
        int32_t Increment;
        double Bonus;
        double Cap;
        int32_t Expected;
    } const cases[] = {
        {0, 1.0, 10.0, 0},       // no elevation model
        {2, 1.0, 10.0, 659},     // 2 steps of a cell: sqrt(512² + 416²)
        {2, 0.75, 10.0, 488},    // 1.5 cells count as 1: sqrt(256² + 416²)
        {2, 1.0, 1.0, 488},      // capped at one cell
        {5, 1.0, 10.0, 416},     // no whole step: the height alone
    };
    for (const Case& c : cases) {
        Rules->ElevationIncrement = c.Increment;
        Rules->ElevationIncrementBonus = c.Bonus;
        Rules->ElevationBonusCap = c.Cap;
        EXPECT_EQ(tank->Map_Elevation_Range_Bonus(), c.Expected) << c.Increment << " " << c.Bonus << " " << c.Cap;
    }
    Rules->ElevationIncrement = kept_increment;
    Rules->ElevationIncrementBonus = kept_bonus;
    Rules->ElevationBonusCap = kept_cap;
}

// A stroke of travel 6 over 2 compressing frames and 3 recovering ones:
// (state, offset) after each frame. A hold of 1 goes from compressing
// straight to recovering; a longer one holds still first.
TEST(TechnoRecoil, CompressHoldRecover)
{
    struct Step {
        int32_t State;
        int32_t Offset;
    };
    struct Case {
        int32_t Hold;
        std::vector<Step> Steps;
    } const cases[] = {
        {1, {{1, 3}, {3, 6}, {3, 4}, {3, 2}, {0, 0}}},
        {3, {{1, 3}, {2, 6}, {2, 6}, {2, 6}, {3, 6}, {3, 4}, {3, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        RecoilStruct recoil;
        recoil.RecoilData = RecoilData{6, 2, 3, c.Hold};
        TechnoClass::Recoil_Fire(recoil);
        for (size_t i = 0; i < c.Steps.size(); ++i) {
            TechnoClass::Recoil_Update(recoil);
            EXPECT_EQ(recoil.State, c.Steps[i].State) << "hold " << c.Hold << ", frame " << i + 1;
            EXPECT_EQ(recoil.Offset, c.Steps[i].Offset) << "hold " << c.Hold << ", frame " << i + 1;
        }
        TechnoClass::Recoil_Update(recoil);
        EXPECT_EQ(recoil.State, 0) << "at rest it stays";
        EXPECT_EQ(recoil.Offset, 0);
    }
}

}  // namespace
