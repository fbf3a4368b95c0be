// What a cell shows on the radar and on the map preview: the contents that
// decide, and the colours from tiles and overlay frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "graphics/color/rgb.h"
#include "graphics/convert_helpers.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map_rows.h"
#include "map/theater/tile_sets.h"
#include "objects/core/core_objects.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "tile_fixture.h"

namespace {

using tile_fixture::Bytes;

// A one-cell tile whose sub-tile has the left radar colour given.
Bytes Coloured_Tile(uint8_t red, uint8_t green, uint8_t blue)
{
    TileImage tile;
    TileSubTileImage sub;
    Default_SubTile_Box(0, 0, 1, sub.X, sub.Y);
    sub.RadarLeft[0] = red;
    sub.RadarLeft[1] = green;
    sub.RadarLeft[2] = blue;
    sub.Pixels.assign(TileFileView::DIAMOND_PIXELS, 1);
    tile.SubTiles = {sub};
    Bytes out;
    EXPECT_TRUE(Build_Tile_Image(tile, out));
    return out;
}

// A shape whose frame n has the radar colour (n + 1) x (10, 20, 30).
Bytes Counting_Colours_Shape(int32_t frames)
{
    std::vector<ShapeFrameImage> images(static_cast<size_t>(frames));
    for (int32_t n = 0; n < frames; ++n) {
        images[size_t(n)].Width = 1;
        images[size_t(n)].Height = 1;
        images[size_t(n)].Pixels = {1};
        for (int c = 0; c < 3; ++c) {
            images[size_t(n)].RadarColor[c] = uint8_t((n + 1) * 10 * (c + 1));
        }
    }
    Bytes out;
    EXPECT_TRUE(Build_Shape_Image(1, 1, images, out));
    return out;
}

RGBClass Frame_Colour(int32_t n)
{
    return RGBClass(uint8_t((n + 1) * 10), uint8_t((n + 1) * 20), uint8_t((n + 1) * 30));
}

std::string Text(const RGBClass& colour)
{
    return std::to_string(colour.Red) + "," + std::to_string(colour.Green) + "," + std::to_string(colour.Blue);
}

// The overlay types used below.
constexpr int32_t BRIDGE = 24;
constexpr int32_t PLAIN = 30;
constexpr int32_t ANIMATED_RESOURCE = 31;
constexpr int32_t BARE_RESOURCE = 32;
constexpr int32_t FIXED_FRAME = 74;

// Tile 0 the theater's clear tile (radar (255, 100, 3), a variant (40, 40,
// 40) after it), tile 1 the hand-made 2 x 2 tile, tile 2 a tile with a
// damaged image (main black, variant (0, 100, 0)); overlay types 0 to 74,
// each with four frames, on a 5-6-5 display.
class CellColorsTest : public TileTypeTest {
protected:
    CellColorsTest()
    {
        Use_Format(0xF800, 0x07E0, 0x001F);
        Scenario.Theater = THEATER_TEMPERATE;
        Scen = &Scenario;
        SavedClearTile = ClearTile;
        ClearTile = 0;

        Clear = Tile_Type(ClearFile, "clear01");
        Clear->VariantCount = 2;
        Clear->NextVariant = Variant_Type(ClearVariantFile, "clear01a");
        Tile_Type(HandMade, "tile01")->VariantCount = 1;
        IsometricTileTypeClass* damageable = Tile_Type(DamagedFile, "tile02");
        damageable->VariantCount = 2;
        damageable->NextVariant = Variant_Type(SecondFile, "tile02a");
        EXPECT_EQ(IsoTileTypes.Count(), 3);

        while (OverlayTypeRegistry.Count() <= FIXED_FRAME) {
            Overlays.push_back(std::make_unique<Concrete<OverlayTypeClass>>());
            Overlays.back()->Image = &FrameShape;
        }
        Anim.Image = &AnimShape;
        OverlayTypeRegistry[ANIMATED_RESOURCE]->Xelorite = true;
        OverlayTypeRegistry[ANIMATED_RESOURCE]->CellAnim = &Anim;
        OverlayTypeRegistry[BARE_RESOURCE]->Xelorite = true;
    }
    ~CellColorsTest() override
    {
        MapRows.Overlay_Resource = Map_Overlay_Resource;
        for (auto& overlay : Overlays) {
            overlay->Image = nullptr;
        }
        Anim.Image = nullptr;
        Overlays.clear();
        Tiles.clear();
        ClearTile = SavedClearTile;
        Scen = nullptr;
    }

    IsometricTileTypeClass* Tile_Type(const Bytes& file, const char* name)
    {
        Tiles.push_back(std::make_unique<IsometricTileTypeClass>(int32_t(Tiles.size()), -9, 0, name, false));
        Tiles.back()->Take_Image(file.data(), int32_t(file.size()), false);
        return Tiles.back().get();
    }
    // Owned by the main type it follows.
    static IsometricTileTypeClass* Variant_Type(const Bytes& file, const char* name)
    {
        auto* type = new IsometricTileTypeClass(0, -9, 0, name, true);
        type->Take_Image(file.data(), int32_t(file.size()), false);
        type->VariantCount = 1;
        return type;
    }

    RGBClass Radar()
    {
        RGBClass left(1, 1, 1);
        RGBClass right(2, 2, 2);
        Cell.Radar_Colors(left, right);
        EXPECT_EQ(Text(left), Text(right));
        return left;
    }

    const Bytes ClearFile = Coloured_Tile(255, 100, 3);
    const Bytes ClearVariantFile = Coloured_Tile(40, 40, 40);
    const Bytes HandMade = tile_fixture::Hand_Made_Tile();
    const Bytes DamagedFile = tile_fixture::Single_Tile(1, 0, true);
    const Bytes SecondFile = Coloured_Tile(0, 100, 0);
    const Bytes Frames = Counting_Colours_Shape(4);
    const Bytes AnimFrames = Counting_Colours_Shape(2);
    ShapeFile FrameShape{Frames.data(), int32_t(Frames.size())};
    ShapeFile AnimShape{AnimFrames.data(), int32_t(AnimFrames.size())};
    std::vector<std::unique_ptr<IsometricTileTypeClass>> Tiles;
    std::vector<std::unique_ptr<OverlayTypeClass>> Overlays;
    Concrete<AnimTypeClass> Anim;
    IsometricTileTypeClass* Clear = nullptr;
    ScenarioClass Scenario;
    int32_t SavedClearTile = -1;
    CellClass Cell;
};

// The tile colour: the sub-tile's first radar colour at the theater's
// brightness, halved; indices no tile has are the clear tile, sub-tiles
// past the template its last one.
TEST_F(CellColorsTest, TileColours)
{
    const struct Row {
        const char* Name;
        int32_t Tile;
        uint8_t SubTile;
        ::Cell At;
        int32_t Theater;
        RGBClass Expected;
    } rows[] = {
        {"clear, temperate", CellClass::CLEAR_TILE, 0, {0, 0}, THEATER_TEMPERATE, {127, 50, 1}},
        {"clear, snow", CellClass::CLEAR_TILE, 0, {0, 0}, THEATER_SNOW, {102, 40, 1}},
        {"clear, urban", CellClass::CLEAR_TILE, 0, {0, 0}, THEATER_URBAN, {127, 50, 1}},
        {"clear, its second variant", CellClass::CLEAR_TILE, 0, {1, 0}, THEATER_TEMPERATE, {20, 20, 20}},
        {"negative index", -5, 0, {0, 0}, THEATER_TEMPERATE, {127, 50, 1}},
        {"index past the tiles", 3, 0, {0, 0}, THEATER_TEMPERATE, {127, 50, 1}},
        {"hand-made sub-tile 0", 1, 0, {0, 0}, THEATER_TEMPERATE, {100, 50, 0}},
        {"hand-made sub-tile 2", 1, 2, {0, 0}, THEATER_TEMPERATE, {0, 1, 1}},
        {"a hole", 1, 1, {0, 0}, THEATER_TEMPERATE, {60, 60, 60}},
        {"sub-tile past the template", 1, 200, {0, 0}, THEATER_TEMPERATE, {3, 4, 4}},
    };
    for (const Row& row : rows) {
        Scenario.Theater = row.Theater;
        Cell.IsoTileTypeIndex = row.Tile;
        Cell.IsoTileSubIndex = row.SubTile;
        Cell.MapCoords = row.At;
        EXPECT_EQ(Text(Radar()), Text(row.Expected)) << row.Name;
    }
}

// Which variant shows: the damage bit where the sub-tile has a damaged
// image, the cell's variant for the clear tile; a count of 0 is one
// variant.
TEST_F(CellColorsTest, TileVariants)
{
    Cell.IsoTileTypeIndex = 2;
    EXPECT_EQ(Text(Radar()), "0,0,0");
    Cell.Flags2 |= CELL2_SECOND_VARIANT;
    EXPECT_EQ(Text(Radar()), "0,50,0");

    // At (1, 0) the clear tile picks variant 1 of its chain.
    Cell.Flags2 = 0;
    Cell.IsoTileTypeIndex = CellClass::CLEAR_TILE;
    Cell.MapCoords = ::Cell(1, 0);
    ASSERT_EQ(Cell.Tile_Variant(0, 2), 1);
    EXPECT_EQ(Text(Radar()), "20,20,20");
    Clear->VariantCount = 0;
    EXPECT_EQ(Text(Radar()), "127,50,1");
    Clear->VariantCount = -3;
    EXPECT_EQ(Text(Radar()), "127,50,1");
}

// Bridge decks and overlays before the tile, in the order that decides.
TEST_F(CellColorsTest, OverlaysAndBridges)
{
    const auto lookup = [](int32_t) { return 0; };
    const struct Row {
        const char* Name;
        uint32_t Flags2;
        int32_t Overlay;
        uint8_t Data;
        bool Lookup;
        RGBClass Expected;
    } rows[] = {
        {"bridge deck over an overlay", CELL2_BRIDGE_DECK, PLAIN, 2, false, Frame_Colour(0)},
        {"overlay frame of its data", 0, PLAIN, 2, false, Frame_Colour(2)},
        {"overlay frame past its image", 0, PLAIN, 9, false, {0, 0, 0}},
        {"overlay run showing frame 1", 0, FIXED_FRAME, 3, false, Frame_Colour(1)},
        {"resource with a cell animation", 0, ANIMATED_RESOURCE, 1, false, Frame_Colour(1)},
        {"cell animation frame past its image", 0, ANIMATED_RESOURCE, 2, false, {0, 0, 0}},
        {"resource overlay of a resource", 0, BARE_RESOURCE, 0, true, {170, 170, 130}},
        {"resource overlay of no resource", 0, BARE_RESOURCE, 0, false, {127, 50, 1}},
        {"overlay index past the types", 0, 500, 0, false, {127, 50, 1}},
    };
    for (const Row& row : rows) {
        Cell.Flags2 = row.Flags2;
        Cell.OverlayTypeIndex = row.Overlay;
        Cell.OverlayData = row.Data;
        MapRows.Overlay_Resource = row.Lookup ? +lookup : nullptr;
        EXPECT_EQ(Text(Radar()), Text(row.Expected)) << row.Name;
    }
    // The lookup's -1 leaves the tile colour too.
    MapRows.Overlay_Resource = [](int32_t) { return -1; };
    EXPECT_EQ(Text(Radar()), "127,50,1");
}

// The preview packs two display pixels: the tile's radar shades at the
// cell's height, or the bridge colour twice. Overlays do not count.
TEST_F(CellColorsTest, PreviewColours)
{
    const struct Row {
        const char* Name;
        int32_t Tile;
        int8_t Level;
        uint32_t Flags2;
        uint32_t Expected;
    } rows[] = {
        // (200, 100, 0) and (10, 20, 30) in 5-6-5.
        {"height 0", 1, 0, 0, 0xCB2008A3},
        // The same 1.4 times as bright, clamped: (255, 140, 0), (14, 28, 42).
        {"height 12", 1, 12, 0, 0xFC6008E5},
        {"height past the shades", 1, 13, 0, 0},
        // Clear tile (255, 100, 3) and right black.
        {"negative index", -1, 0, 0, 0xFB200000},
        // Frame 0 of the bridge overlay: (10, 20, 30).
        {"bridge deck", 1, 0, CELL2_BRIDGE_DECK, 0x08A308A3},
    };
    Cell.OverlayTypeIndex = PLAIN;
    Cell.OverlayData = 3;
    for (const Row& row : rows) {
        Cell.IsoTileTypeIndex = row.Tile;
        Cell.Level = row.Level;
        Cell.Flags2 = row.Flags2;
        EXPECT_EQ(Cell.Preview_Color(), row.Expected) << row.Name;
    }
}

}  // namespace
