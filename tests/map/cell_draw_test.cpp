// A cell's drawing calls, recorded: the tile with its variant and smudge,
// the raised part, the overlay of each kind with its shadow, and the screen
// rectangles they cover.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/dirty_area.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "foundation/map_constants.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/objects/fogged_object.h"
#include "map/theater/tile_sets.h"
#include "objects/core/core_objects.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"
#include "tile_fixture.h"
#include "world/test_world.h"

namespace {

using tile_fixture::Bytes;

// Overlay numbers of the fixture.
constexpr int32_t WALL = 0;
constexpr int32_t BRIDGE = 24;
constexpr int32_t RESOURCE = 27;
constexpr int32_t PLAIN = 30;
constexpr int32_t FLAT = 40;
constexpr int32_t ROCK = 41;
constexpr int32_t RUBBLE = 42;
constexpr int32_t FIRST_IMAGE = 100;
constexpr int32_t VEINS = 126;
constexpr int32_t VEINHOLE = 167;
constexpr int32_t CRATE = 241;
constexpr int32_t OVERLAYS = 242;

// A 24 x 12 shape of four frames, frame f at (f, 1) inside the box, 10 x 4.
Bytes Frame_Shape()
{
    std::vector<ShapeFrameImage> images(4);
    for (size_t f = 0; f < images.size(); ++f) {
        images[f].X = int(f);
        images[f].Y = 1;
        images[f].Width = 10;
        images[f].Height = 4;
        images[f].Pixels.assign(40, uint8_t(f + 1));
    }
    Bytes out;
    EXPECT_TRUE(Build_Shape_Image(24, 12, images, out));
    return out;
}

// Stand-ins the drawing only passes on.
ConvertClass* const PALETTE = reinterpret_cast<ConvertClass*>(0x1000);

// Tile 0 the clear tile (two variants), 1 the hand-made 2 x 2 tile (its
// sub-tile 3 has an extra image 10 pixels above the diamond), 2 a tile with
// a damaged image and its variant, 3 a tile with no file; overlay types 0 to
// 241 over one picture of four frames (resource images 100 on); a smudge
// type; the view's top edge at 20, ramp depth shapes in place.
class CellDrawTest : public TileTypeTest {
protected:
    CellDrawTest()
    {
        SavedClearTile = ClearTile;
        ClearTile = 0;
        SavedView = TacticalRect;
        TacticalRect = TRect<int32_t>(0, 20, 800, 600);
        SavedPalette = PaletteDrawer;
        PaletteDrawer = PALETTE;

        Tile_Type(ClearFile, "clear01")->VariantCount = 2;
        Tiles[0]->NextVariant = Variant_Type(ClearFile, "clear01a");
        Tile_Type(HandMade, "tile01")->VariantCount = 1;
        Tile_Type(DamagedFile, "tile02")->VariantCount = 2;
        Tiles[2]->NextVariant = Variant_Type(DamagedFile, "tile02a");
        Tiles.push_back(std::make_unique<IsometricTileTypeClass>(3, -9, 0, "none01", false));

        while (OverlayTypeRegistry.Count() < OVERLAYS) {
            Overlays.push_back(std::make_unique<Concrete<OverlayTypeClass>>());
            Overlays.back()->Image = &Picture;
            Overlays.back()->DrawFlat = false;
        }
        OverlayTypeRegistry[WALL]->Wall = true;
        OverlayTypeRegistry[RESOURCE]->Xelorite = true;
        OverlayTypeRegistry[FLAT]->DrawFlat = true;
        OverlayTypeRegistry[ROCK]->IsARock = true;
        OverlayTypeRegistry[RUBBLE]->IsRubble = true;
        OverlayTypeRegistry[CRATE]->Crate = true;
        for (int32_t i = 0; i < 20; ++i) {
            OverlayTypeRegistry[FIRST_IMAGE + i]->Image = &Resource_Pictures[i];
        }
        CellDrawRows.Resource_First_Image = [](int32_t overlay) { return overlay == RESOURCE ? FIRST_IMAGE : -1; };
        for (int32_t r = 0; r < RAMP_DEPTH_SHAPES; ++r) {
            RampDepthShapes[r] = &Ramp_Shapes[r];
        }

        Smudge = std::make_unique<SmudgeTypeClass>("SC1");
        Cell.LightConvert = LIT;
        Cell.DrawIntensity = 900;
        Cell.Intensity = 800;
        Cell.DeckIntensity = 700;
    }
    ~CellDrawTest() override
    {
        CellDrawRows = CellDrawStepRows{};
        for (ShapeFile*& shape : RampDepthShapes) {
            shape = nullptr;
        }
        for (auto& overlay : Overlays) {
            overlay->Image = nullptr;
        }
        Overlays.clear();
        Tiles.clear();
        Smudge.reset();
        ClearTile = SavedClearTile;
        TacticalRect = SavedView;
        PaletteDrawer = SavedPalette;
        TacticalMap = nullptr;
        GameFrame = 0;
    }

    IsometricTileTypeClass* Tile_Type(const Bytes& file, const char* name)
    {
        Tiles.push_back(std::make_unique<IsometricTileTypeClass>(int32_t(Tiles.size()), -9, 0, name, false));
        Tiles.back()->Take_Image(file.data(), int32_t(file.size()), false);
        return Tiles.back().get();
    }
    static IsometricTileTypeClass* Variant_Type(const Bytes& file, const char* name)
    {
        auto* type = new IsometricTileTypeClass(0, -9, 0, name, true);
        type->Take_Image(file.data(), int32_t(file.size()), false);
        return type;
    }

    // The cell with an overlay at the point and window of the tables.
    void Overlay(int32_t overlay, uint8_t data = 0)
    {
        Cell.OverlayTypeIndex = overlay;
        Cell.OverlayData = data;
    }

    // The cell's light converter, never drawn with.
    BSurface LitScreen{8, 8, 2};
    PaletteClass LitPalette;
    LightConvertClass Lit{LitPalette, LitPalette, LitScreen, 1000, 1000, 1000, false, nullptr, 1};
    LightConvertClass* const LIT = &Lit;

    const Bytes ClearFile = tile_fixture::Single_Tile(1);
    const Bytes HandMade = tile_fixture::Hand_Made_Tile();
    const Bytes DamagedFile = tile_fixture::Single_Tile(2, 0, true);
    const Bytes Frames = Frame_Shape();
    ShapeFile Picture{Frames.data(), int32_t(Frames.size())};
    std::vector<ShapeFile> Resource_Pictures =
        std::vector<ShapeFile>(20, ShapeFile(Frames.data(), int32_t(Frames.size())));
    std::vector<ShapeFile> Ramp_Shapes = std::vector<ShapeFile>(4, ShapeFile(Frames.data(), int32_t(Frames.size())));
    std::vector<std::unique_ptr<IsometricTileTypeClass>> Tiles;
    std::vector<std::unique_ptr<OverlayTypeClass>> Overlays;
    std::unique_ptr<SmudgeTypeClass> Smudge;
    CellClass Cell;
    DrawSpy Spy;
    int32_t SavedClearTile = -1;
    TRect<int32_t> SavedView;
    ConvertClass* SavedPalette = nullptr;

    const Point2D At{100, 200};
    const TRect<int32_t> Window{10, 20, 640, 400};
};

// The tile: the clear tile for 0xFFFF and any index naming no tile, the
// damage bit's variant where the sub-tile has one, sub-tiles held inside
// the template; the smudge relative to the window.
TEST_F(CellDrawTest, DrawTileArguments)
{
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t SubTile;
        uint32_t Flags2;
        ::Cell Where;
        int8_t Level;
        int32_t Type;
        int32_t ShownSubTile;
        int32_t Variant;
    } rows[] = {
        {"clear", CellClass::CLEAR_TILE, 0, 0, {1, 0}, 0, 0, 0, 1},
        {"clear at (0, 0)", CellClass::CLEAR_TILE, 0, 0, {0, 0}, 2, 0, 0, 0},
        {"negative index", -5, 0, 0, {1, 0}, 0, 0, 0, 1},
        {"index past the tiles", 9, 0, 0, {2, 0}, 0, 0, 0, 2},
        {"sub-tile 2 of the hand-made tile", 1, 2, 0, {5, 5}, 1, 1, 2, 0},
        {"sub-tile past the template", 1, 200, 0, {5, 5}, 1, 1, 3, 0},
        {"damaged image, bit clear", 2, 0, 0, {1, 0}, 0, 2, 0, 0},
        {"damaged image, second variant", 2, 0, CELL2_SECOND_VARIANT, {1, 0}, 0, 2, 0, 1},
    };
    for (const Row& row : rows) {
        Spy.Clear();
        Cell.IsoTileTypeIndex = row.Tile;
        Cell.IsoTileSubIndex = row.SubTile;
        Cell.Flags2 = row.Flags2;
        Cell.MapCoords = row.Where;
        Cell.Level = row.Level;
        Cell.Draw_Tile(At, Window);
        ASSERT_EQ(Spy.SubTiles.size(), 1u) << row.Name;
        const DrawSpy::SubTileCall expected{
            Tiles[size_t(row.Type)].get(), LIT, row.ShownSubTile, Point2D(100, 200 - 15 * row.Level + 20), Window,
            row.Level, 900, true, row.Variant, false, false, false};
        EXPECT_EQ(Spy.SubTiles[0], expected) << row.Name;
        EXPECT_TRUE(Spy.Smudges.empty()) << row.Name;
    }

    // A tile without a file draws nothing; the smudge still comes.
    Spy.Clear();
    Cell.IsoTileTypeIndex = 3;
    Cell.Level = 2;
    for (int32_t i = 0; i < SmudgeTypeHeap.Count(); ++i) {
        if (SmudgeTypeHeap[i] == Smudge.get()) {
            Cell.SmudgeTypeIndex = i;
        }
    }
    Cell.SmudgeData = 3;
    Cell.MapCoords = ::Cell(7, 9);
    Cell.Draw_Tile(At, Window);
    EXPECT_TRUE(Spy.SubTiles.empty());
    ASSERT_EQ(Spy.Smudges.size(), 1u);
    const DrawSpy::SmudgeCall smudge{Smudge.get(), Point2D(100 + 30 - 10, 200 - 30 + 20 - 20), Window, 3,
                                     2 * LevelHeight, ::Cell(7, 9)};
    EXPECT_EQ(Spy.Smudges[0], smudge);
}

// A dark cell lights itself first: without a tile surface there is no
// converter to pass, and the values are the neutral ones.
TEST_F(CellDrawTest, DarkCellLightsItselfFirst)
{
    Cell.LightConvert = nullptr;
    Cell.DrawIntensity = 0;
    Cell.Draw_Tile(At, Window);
    ASSERT_EQ(Spy.SubTiles.size(), 1u);
    EXPECT_EQ(Spy.SubTiles[0].Converter, nullptr);
    EXPECT_EQ(Spy.SubTiles[0].Brightness, 1000);
}

// The plain tile: sub-tile 0 of the theater's first tile, depth only,
// through the first lit converter; nothing without one.
TEST_F(CellDrawTest, PlainTile)
{
    Cell.Level = 2;
    Cell.Draw_Plain_Tile(At, Window);
    EXPECT_EQ(Spy.Count(), 0u);
    LightConverters.Add(LIT);
    Cell.Draw_Plain_Tile(At, Window);
    LightConverters.Delete_Item(LIT);
    ASSERT_EQ(Spy.SubTiles.size(), 1u);
    const DrawSpy::SubTileCall expected{Tiles[0].get(), LIT, 0, At, Window, 2, 900, true, 0, false, true, false};
    EXPECT_EQ(Spy.SubTiles[0], expected);
}

// Tiles with up to four variants read the fixed 4 x 4 table at the
// template's origin divided by its size; more read the grid, in which no
// entry equals a neighbour; counts of 0 or less, or a template without
// size, give variant 0.
TEST_F(CellDrawTest, TileVariants)
{
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t SubTile;
        ::Cell Where;
        int32_t Count;
        int32_t Expected;
    } rows[] = {
        {"(1, 0)", 0, 0, {1, 0}, 4, 1},
        {"(3, 1)", 0, 0, {3, 1}, 2, 0},
        {"(6, 7): (2, 3) of the table", 0, 0, {6, 7}, 3, 3},
        {"sub-tile 3 at (5, 7): origin (4, 6) / 2", 1, 3, {5, 7}, 4, 3},
        {"no variants", 0, 0, {1, 0}, 0, 0},
        {"a negative count", 0, 0, {1, 0}, -3, 0},
        {"a tile without a file", 3, 1, {1, 0}, 4, 0},
    };
    for (const Row& row : rows) {
        Cell.IsoTileSubIndex = row.SubTile;
        Cell.MapCoords = row.Where;
        EXPECT_EQ(Cell.Tile_Variant(row.Tile, row.Count), row.Expected) << row.Name;
    }

    int32_t grid[64];
    for (int32_t i = 0; i < 64; ++i) {
        Cell.IsoTileSubIndex = 0;
        Cell.MapCoords = ::Cell(int16_t(i % 8), int16_t(i / 8));
        grid[i] = Cell.Tile_Variant(0, 8);
        ASSERT_GE(grid[i], 0);
        ASSERT_LE(grid[i], 7);
    }
    constexpr int32_t steps[8] = {-9, -8, -7, -1, 1, 7, 8, 9};
    for (int32_t i = 0; i < 64; ++i) {
        for (const int32_t step : steps) {
            EXPECT_NE(grid[i], grid[(i + step + 64) % 64]) << i << " and " << (i + step + 64) % 64;
        }
    }
    // The grid stays as it was drawn.
    Cell.MapCoords = ::Cell(8 + 3, 8 + 2);
    EXPECT_EQ(Cell.Tile_Variant(0, 8), grid[2 * 8 + 3]);
}

// The raised part: the extra image of the sub-tile again, at depth
// 58 - 15 x level; nothing for a sub-tile without one.
TEST_F(CellDrawTest, RaisedPart)
{
    Cell.IsoTileTypeIndex = 1;
    Cell.IsoTileSubIndex = 3;
    Cell.Level = 2;
    Cell.Draw_Tile_Extra(At, Window);
    ASSERT_EQ(Spy.RaisedParts.size(), 1u);
    const DrawSpy::RaisedPartCall expected{Tiles[1].get(), 3, Point2D(100, 170), Window, 58 - 30};
    EXPECT_EQ(Spy.RaisedParts[0], expected);

    Spy.Clear();
    for (const uint8_t subtile : {0, 2}) {
        Cell.IsoTileSubIndex = subtile;
        Cell.Draw_Tile_Extra(At, Window);
    }
    Cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    Cell.Draw_Tile_Extra(At, Window);
    EXPECT_EQ(Spy.Count(), 0u);
}

// One row per kind of overlay, at level 1 on flat ground unless said: the
// point is the drawing point plus the overlay offset less the window's
// corner.
TEST_F(CellDrawTest, OverlayArguments)
{
    BSurface screen(8, 8, 2);
    Surface* const saved_screen = ColorScheme::TargetSurface;
    ColorScheme::TargetSurface = &screen;
    Use_565();
    PaletteClass palette;
    ColorScheme scheme("Gold", HSVClass(40, 200, 200), palette, palette, 53, true);
    HouseClass player(nullptr);
    player.ColorSchemeIndex = ColorSchemes.Count() - 1;
    PlayerPtr = &player;
    ASSERT_NE(scheme.Converter, nullptr);

    Cell.Level = 1;
    Cell.MapCoords = ::Cell(5, 7);
    const ShapeFile* const image = &Picture;
    // Offsets at level 1: (30, dy + 20 - 15 + 15) from the point, less the
    // window's corner (10, 20).
    const auto at = [](int32_t dy) { return Point2D(100 + 30 - 10, 200 + dy + 20 - 20); };
    const struct Row {
        const char* Name;
        int32_t Overlay;
        uint8_t Data;
        uint8_t Slope;
        DrawSpy::ShapeCall Expected;
    } rows[] = {
        {"resource at (5, 7): image first + 35 mod 12", RESOURCE, 2, 0,
         {DrawingSurface, PALETTE, &Resource_Pictures[11], 2, at(-12), Window, 0x4E00, -17, 0, 1000, nullptr, 0, 0,
          0}},
        {"resource on ramp 2: image first + 12 + 2 + 35 mod 2", RESOURCE, 2, 2,
         {DrawingSurface, PALETTE, &Resource_Pictures[15], 2, at(-12), Window, 0x4E00, -17, 0, 1000, &Ramp_Shapes[1],
          0, 0, 0}},
        {"wall", WALL, 3, 0,
         {DrawingSurface, scheme.Converter, image, 3, at(-12), Window, 0x4E00, -17, 2, 800, nullptr, 0, 0, 0}},
        {"veins on ramp 3", VEINS, 1, 3,
         {DrawingSurface, PALETTE, image, 1, at(-13), Window, 0x4E00, -17, 0, 900, &Ramp_Shapes[2], 0, 30, -2}},
        {"veins on flat ground", VEINS, 1, 0,
         {DrawingSurface, PALETTE, image, 1, at(-13), Window, 0x4E00, -17, 0, 900, nullptr, 0, 0, 0}},
        {"crate: frame 0", CRATE, 3, 0,
         {DrawingSurface, LIT, image, 0, at(-12), Window, 0x4E00, -15 - 15 - 2, 2, 900, nullptr, 0, 0, 0}},
        {"flat", FLAT, 1, 0, {DrawingSurface, LIT, image, 1, at(0), Window, 0x4E00, -17, 0, 900, nullptr, 0, 0, 0}},
        {"rock", ROCK, 1, 0, {DrawingSurface, LIT, image, 1, at(0), Window, 0x4E00, -17, 2, 900, nullptr, 0, 0, 0}},
        {"plain", PLAIN, 2, 0,
         {DrawingSurface, LIT, image, 2, at(0), Window, 0x4E00, -15 - 15 - 2, 2, 900, nullptr, 0, 0, 0}},
        {"overlay 239 stands 15 higher", 239, 0, 0,
         {DrawingSurface, LIT, image, 0, at(-15), Window, 0x4E00, -32, 2, 900, nullptr, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        Spy.Clear();
        Overlay(row.Overlay, row.Data);
        Cell.SlopeType = row.Slope;
        Cell.Draw_Overlay(At, Window);
        ASSERT_EQ(Spy.Shapes.size(), 1u) << row.Name;
        EXPECT_EQ(Spy.Shapes[0], row.Expected) << row.Name;
    }

    // The veinhole's overlays, and rubble while no building type gives its
    // picture, draw nothing.
    Spy.Clear();
    Cell.SlopeType = 0;
    for (const int32_t overlay : {VEINHOLE, 178, RUBBLE}) {
        Overlay(overlay, 1);
        Cell.Draw_Overlay(At, Window);
    }
    EXPECT_EQ(Spy.Count(), 0u);
    PlayerPtr = nullptr;
    ColorScheme::TargetSurface = saved_screen;
}

// A bridge deck is drawn once per game frame, redraw stamp and window, at
// the deck's level, with the piece variation added to frames 0 and 9.
TEST_F(CellDrawTest, BridgeDeckOncePerFrame)
{
    TacticalRect = Window;
    Cell.Flags2 = CELL2_BRIDGE_LEVEL;
    Cell.MapCoords = ::Cell(1, 0);
    Cell.Level = 1;
    Overlay(BRIDGE, 9);
    GameFrame = 40;
    Cell.Draw_Overlay(At, Window);
    ASSERT_EQ(Spy.Shapes.size(), 1u);
    // (30, -16 - 15 + 20 - 15 + 15) from the point, less (10, 20).
    const DrawSpy::ShapeCall expected{DrawingSurface, LIT,     &Picture, 10,      Point2D(120, 169),
                                      Window,         0x4E00, -2 - 75, 0,  700, nullptr, 0, 0, 0};
    EXPECT_EQ(Spy.Shapes[0], expected);
    EXPECT_EQ(Cell.DrawFrame, 40);
    EXPECT_EQ(Cell.DrawStamp, TheMap.RedrawStamp);
    EXPECT_EQ(Cell.DrawWindow, TacticalRect);

    Cell.Draw_Overlay(At, Window);
    EXPECT_EQ(Spy.Shapes.size(), 1u);
    GameFrame = 41;
    Cell.Draw_Overlay(At, Window);
    EXPECT_EQ(Spy.Shapes.size(), 2u);
    TheMap.Bump_Redraw_Stamp();
    Cell.Draw_Overlay(At, Window);
    EXPECT_EQ(Spy.Shapes.size(), 3u);
    Cell.Draw_Overlay(At, TRect<int32_t>(0, 0, 100, 100));
    EXPECT_EQ(Spy.Shapes.size(), 4u);

    // Frames other than 0 and 9 take no variation.
    Overlay(BRIDGE, 3);
    GameFrame = 42;
    Cell.Draw_Overlay(At, Window);
    ASSERT_EQ(Spy.Shapes.size(), 5u);
    EXPECT_EQ(Spy.Shapes[4].Frame, 3);
}

// Shadows: frame m / 2 plus the data (a crate's m / 2 alone), moved by
// (-15, +7) for a deck piece of the run 9 to 17, at the cell's own level.
TEST_F(CellDrawTest, OverlayShadows)
{
    Cell.Level = 1;
    const auto shadow = [&](int32_t frame, Point2D at) {
        return DrawSpy::ShapeCall{DrawingSurface, LIT, &Picture, frame, at, Window, 0x4601, -17, 0, 1000,
                                  nullptr,        0,   0,        0};
    };
    const struct Row {
        const char* Name;
        int32_t Overlay;
        uint8_t Data;
        uint32_t Flags2;
        DrawSpy::ShapeCall Expected;
    } rows[] = {
        {"plain", PLAIN, 1, 0, shadow(2 + 1, Point2D(120, 200))},
        {"crate", CRATE, 1, 0, shadow(2, Point2D(120, 188))},
        {"bridge piece 10", BRIDGE, 10, CELL2_BRIDGE_LEVEL, shadow(2 + 10, Point2D(120 - 15, 200 - 31 + 7))},
        {"bridge piece 3", BRIDGE, 3, CELL2_BRIDGE_LEVEL, shadow(2 + 3, Point2D(120, 200 - 16))},
    };
    for (const Row& row : rows) {
        Spy.Clear();
        Overlay(row.Overlay, row.Data);
        Cell.Flags2 = row.Flags2;
        Cell.Draw_Overlay_Shadow(At, Window);
        ASSERT_EQ(Spy.Shapes.size(), 1u) << row.Name;
        EXPECT_EQ(Spy.Shapes[0], row.Expected) << row.Name;
    }
}

std::string Logged;

// The rectangles from the view's point P of the cell's north corner: the
// diamond box, grown by an extra image above it; the overlay and its
// shadow where their frames lie; Redraw_Cell registers the union.
TEST_F(CellDrawTest, Rectangles)
{
    Tactical view;
    TacticalMap = &view;
    Cell.MapCoords = ::Cell(6, 4);
    Cell.Level = 1;
    Point2D p;
    view.Coord_To_Client(Coordinate(6 * 256, 4 * 256, 0), p);
    const TRect<int32_t> box(p.X - 30, p.Y + 20 - 15, 60, 30);

    Logged.clear();
    Set_Mono_Sink([](const char* text) { Logged += text; });
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t SubTile;
        TRect<int32_t> Expected;
    } rows[] = {
        {"clear", CellClass::CLEAR_TILE, 0, box},
        {"an index past the tiles", 9, 0, box},
        {"a tile without a file", 3, 0, TRect<int32_t>()},
        {"no extra image", 1, 0, box},
        {"an extra image 10 above", 1, 3, TRect<int32_t>(box.X, box.Y - 10, 60, 40)},
        {"past the template: the extra image of the last", 1, 9, TRect<int32_t>(box.X, box.Y - 10, 60, 40)},
    };
    for (const Row& row : rows) {
        Cell.IsoTileTypeIndex = row.Tile;
        Cell.IsoTileSubIndex = row.SubTile;
        EXPECT_EQ(Cell.Tile_Rect(), row.Expected) << row.Name;
    }
    Set_Mono_Sink(nullptr);
    EXPECT_EQ(Logged, "Invalid tile at (6, 4)\n");

    // Q = P + offset - (30, 0); frame f covers (Q - (12, 6) + (f, 1), 10 x 4).
    EXPECT_EQ(Cell.Overlay_Rect(), TRect<int32_t>());
    Overlay(PLAIN, 1);
    const Point2D q(p.X, p.Y + 20 - 15 + 15);
    EXPECT_EQ(Cell.Overlay_Rect(), TRect<int32_t>(q.X - 12 + 1, q.Y - 6 + 1, 10, 4));
    EXPECT_EQ(Cell.Overlay_Shadow_Rect(), TRect<int32_t>(q.X - 12 + 3, q.Y - 6 + 1, 10, 4));
    // A frame past the count covers nothing.
    Overlay(PLAIN, 3);
    EXPECT_FALSE(Cell.Overlay_Shadow_Rect().Is_Valid());
    Overlay(CRATE, 3);
    EXPECT_EQ(Cell.Overlay_Rect(), TRect<int32_t>(q.X - 12, q.Y - 12 - 6 + 1, 10, 4));
    EXPECT_EQ(Cell.Overlay_Shadow_Rect(), TRect<int32_t>(q.X - 12 + 2, q.Y - 12 - 6 + 1, 10, 4));
    // The veinhole draws nothing but still covers its frame.
    Overlay(VEINHOLE, 0);
    EXPECT_EQ(Cell.Overlay_Rect(), TRect<int32_t>(q.X - 12, q.Y - 6 + 1, 10, 4));
    // A deck piece stands 16 higher.
    Overlay(BRIDGE, 1);
    Cell.Flags2 = CELL2_BRIDGE_LEVEL;
    EXPECT_EQ(Cell.Overlay_Shadow_Rect(), TRect<int32_t>(q.X - 12 + 3, q.Y - 16 - 6 + 1, 10, 4));
    Cell.Flags2 = 0;

    // Redraw_Cell: the union of the three, less the view's corner.
    Cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    Overlay(PLAIN, 1);
    Clear_Dirty_Areas();
    Cell.Redraw_Cell();
    ASSERT_EQ(DirtyAreas.Count(), 1);
    TRect<int32_t> expected = Union_Rect(Union_Rect(Cell.Tile_Rect(), Cell.Overlay_Rect()), Cell.Overlay_Shadow_Rect());
    expected.Y -= 20;
    EXPECT_EQ(DirtyAreas[0].Rect, expected);
    Clear_Dirty_Areas();

    // Without a view there is nothing on the screen.
    TacticalMap = nullptr;
    EXPECT_EQ(Cell.Tile_Rect(), TRect<int32_t>());
    EXPECT_EQ(Cell.Overlay_Rect(), TRect<int32_t>());
}

// A fogged overlay image takes its bounds from the overlay's two
// rectangles on its cell and is drawn by that cell, whose own overlay
// stays.
TEST_F(CellDrawTest, FoggedOverlayImage)
{
    Tactical view;
    TacticalMap = &view;
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    ASSERT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 20, 20), true, 0, false));
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 20, 20));
    ::Cell home(0, 0);
    while (!TheMap.Cell_Exists(home) && home.X < 40) {
        ++home.X;
        ++home.Y;
    }
    ASSERT_TRUE(TheMap.Cell_Exists(home));
    CellClass& cell = *TheMap[home];
    cell.LightConvert = LIT;
    cell.Level = 1;
    cell.OverlayTypeIndex = FLAT;
    cell.OverlayData = 0;
    const Coordinate where(home.X * 256 + 128, home.Y * 256 + 128, 0);

    auto* image = new FoggedObjectClass(where, *OverlayTypeRegistry[PLAIN], 1);
    EXPECT_EQ(image->Kind, RTTI_OVERLAY);
    EXPECT_EQ(image->OverlayType, PLAIN);
    EXPECT_EQ(image->OverlayFrame, 1);
    EXPECT_EQ(image->Level, 1);
    cell.OverlayTypeIndex = PLAIN;
    cell.OverlayData = 1;
    const TRect<int32_t> overlay = cell.Overlay_Rect();
    const TRect<int32_t> shadow = cell.Overlay_Shadow_Rect();
    ASSERT_TRUE(overlay.Is_Valid() && shadow.Is_Valid());
    cell.OverlayTypeIndex = FLAT;
    cell.OverlayData = 0;
    const int32_t left = std::min(overlay.X, shadow.X);
    const int32_t top = std::min(overlay.Y, shadow.Y);
    EXPECT_EQ(image->Bounds,
              TRect<int32_t>(left + view.TopLeft.X - TacticalRect.X, top + view.TopLeft.Y - TacticalRect.Y,
                             std::max(overlay.X + overlay.Width, shadow.X + shadow.Width) - left,
                             std::max(overlay.Y + overlay.Height, shadow.Y + shadow.Height) - top));

    int dummy_window = 0;
    MainWindow = reinterpret_cast<HWND>(&dummy_window);
    FoggedObjectClass::Draw_All(TRect<int32_t>(-5000, -5000, 10000, 10000));
    MainWindow = nullptr;
    ASSERT_EQ(Spy.Shapes.size(), 1u);
    // Drawn from the cell's drawing point: its diamond box's corner.
    Point2D p;
    view.Coord_To_Client(Coordinate(home.X * 256, home.Y * 256, 0), p);
    const Point2D offset = cell.Overlay_Offset();
    EXPECT_EQ(Spy.Shapes[0].At, Point2D(p.X - 30 + offset.X + 5000, p.Y + offset.Y + 5000));
    EXPECT_EQ(Spy.Shapes[0].Frame, 1);
    EXPECT_EQ(Spy.Shapes[0].Argument8, 2);  // not the flat overlay's 0
    EXPECT_EQ(cell.OverlayTypeIndex, FLAT);
    EXPECT_EQ(cell.OverlayData, 0);
    delete image;
    TacticalMap = nullptr;
    TheMap.Free_Cells();
    TheMap.MapRect = TRect<int32_t>();
    TheMap.LocalRect = TRect<int32_t>();
}

// The pictures that later work gives.
TEST(CellDrawRows, LeftForTheirOwners)
{
    std::vector<std::string> missing;
    for (const RowOwner& row : Cell_Draw_Missing_Rows()) {
        missing.push_back(std::string(row.Row) + ": " + row.Owner);
    }
    EXPECT_EQ(missing, (std::vector<std::string>{
                           "Rubble_Image: Buildings: object, logic and missions, animations, Structures lines; "
                           "house power and buildability",
                       }));
}

}  // namespace
