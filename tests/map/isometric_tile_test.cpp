#include "map/theater/isometric_tile.h"

#include <gtest/gtest.h>

#include <list>
#include <tuple>

#include "app/globals.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_type.h"
#include "map/theater/tile_sets.h"
#include "map/theater/tile_writer.h"
#include "objects/effects/anim.h"
#include "rules/anim_type.h"
#include "rules/overlay_type.h"
#include "rules/type_fixture.h"
#include "rules/type_registry.h"
#include "slot_check.h"

namespace {

// The tiles of a made-up theater: 0 the clear tile (its one cell of height
// 1); the slope pieces from 1 (so SLOPE_5 is piece 5, a 4 x 3 tile whose
// cells rise by 1 and slope by their number, and SLOPE_8 piece 8, 2 x 2);
// TWO_CELL a 2 x 1 tile of heights 1 and 2; NO_FILE a type without a file;
// the ramp base from RAMPS (two of its tiles made). The rest are flat
// one-cell tiles.
constexpr int32_t SLOPE_5 = 6;
constexpr int32_t SLOPE_8 = 9;
constexpr int32_t TWO_CELL = 10;
constexpr int32_t NO_FILE = 11;
constexpr int32_t RAMPS = 12;
constexpr int32_t TILES = 14;

class IsometricTileTest : public MapTest {
protected:
    IsometricTileTest()
    {
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
        Make_Map(20, 20);
        for (int32_t index = 0; index < TILES; ++index) {
            auto* const type = new IsometricTileTypeClass(index);
            if (index == SLOPE_5) {
                Give_File(*type, 4, 3, [](int32_t n) { return std::pair<int8_t, int8_t>(1, int8_t(n)); });
            } else if (index == SLOPE_8) {
                Give_File(*type, 2, 2, [](int32_t) { return std::pair<int8_t, int8_t>(0, 0); });
            } else if (index == TWO_CELL) {
                Give_File(*type, 2, 1, [](int32_t n) { return std::pair<int8_t, int8_t>(int8_t(n + 1), 0); });
            } else if (index != NO_FILE) {
                Give_File(*type, 1, 1, [index](int32_t) { return std::pair<int8_t, int8_t>(index == 0, 0); });
            }
        }
        ClearTile = 0;
        SlopeSetPieces = 1;
        RampBase = RAMPS;
        SlopeSetPieces2 = -1;
        MMRampBase = -1;
        Inside = Cell_With_Room(4);
    }
    ~IsometricTileTest() override
    {
        while (IsoTiles.Count() > 0) {
            delete IsoTiles[0];
        }
        IsometricTileTypeClass::Init_Theater(THEATER_NONE, true);
    }

    // A file of width x height cells; cell n gets (height, ramp) = of(n).
    template <class Of>
    void Give_File(IsometricTileTypeClass& type, int32_t width, int32_t height, Of of)
    {
        TileImage tile;
        tile.Width = width;
        tile.Height = height;
        for (int32_t n = 0; n < width * height; ++n) {
            TileSubTileImage sub;
            Default_SubTile_Box(n % width, n / width, height, sub.X, sub.Y);
            std::tie(sub.Height, sub.RampType) = of(n);
            sub.Pixels.assign(900, 1);
            tile.SubTiles.push_back(sub);
        }
        Bytes& bytes = Files.emplace_back();
        ASSERT_TRUE(Build_Tile_Image(tile, bytes));
        type.Take_Image(bytes.data(), int32_t(bytes.size()), false);
        ASSERT_EQ(type.Width, width);
    }

    Cell At(int32_t x, int32_t y) const { return Cell(Inside.X + x, Inside.Y + y); }
    static CellClass& At_Cell(const Cell& cell) { return *TheMap[cell]; }

    std::list<Bytes> Files;
    Cell Inside;
};

// Slope piece 5 shows the ramp base's second tile in its cells 0, 3, 6 and
// 9 and itself elsewhere; piece 8 the ramp base in all four cells. Every
// cell rises by its height and takes the slope of what it shows.
TEST_F(IsometricTileTest, SlopePiecesBecomeRampsInTheirCells)
{
    ASSERT_NE(Inside, Cell());
    ASSERT_TRUE(IsometricTileClass::Stamp(SLOPE_5, Inside));
    for (int32_t n = 0; n < 12; ++n) {
        const CellClass& cell = At_Cell(At(n % 4, n / 4));
        const bool ramp = n % 3 == 0 && n <= 9;
        EXPECT_EQ(cell.IsoTileTypeIndex, ramp ? RampBase + 1 : SLOPE_5) << n;
        EXPECT_EQ(cell.IsoTileSubIndex, ramp ? 0 : n) << n;
        EXPECT_EQ(cell.SlopeType, ramp ? 0 : n) << n;
        EXPECT_EQ(cell.Level, 1) << n;
    }
    ASSERT_TRUE(IsometricTileClass::Stamp(SLOPE_8, At(0, 3)));
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(At_Cell(At(n % 2, 3 + n / 2)).IsoTileTypeIndex, RampBase) << n;
        EXPECT_EQ(At_Cell(At(n % 2, 3 + n / 2)).IsoTileSubIndex, 0) << n;
    }
    EXPECT_EQ(IsoTiles.Count(), 0);
}

// Every stamp takes the smudge and the overlay away; the clear tile writes
// no tile but still adds its height, a level that wraps as a signed byte.
TEST_F(IsometricTileTest, StampsClearSmudgeAndOverlayAndAddHeight)
{
    struct Row {
        int32_t Tile;
        int8_t Before;
        int32_t Overlay;
        int32_t ExpectedTile;
        int8_t After;
    };
    for (const Row& row : {Row{0, 2, 5, CellClass::CLEAR_TILE, 3}, Row{0, 127, 30, CellClass::CLEAR_TILE, -128},
                           Row{2, -3, 30, 2, -3}}) {
        SCOPED_TRACE(row.Tile);
        CellClass& cell = At_Cell(Inside);
        cell.IsoTileTypeIndex = 12;
        cell.IsoTileSubIndex = 4;
        cell.Level = row.Before;
        cell.SmudgeTypeIndex = 2;
        cell.SmudgeData = 3;
        cell.OverlayTypeIndex = row.Overlay;
        cell.OverlayData = 9;
        cell.Flags2 = CELL2_ANIMATED;
        ASSERT_TRUE(IsometricTileClass::Stamp(row.Tile, Inside));
        EXPECT_EQ(cell.IsoTileTypeIndex, row.ExpectedTile);
        EXPECT_EQ(cell.IsoTileSubIndex, 0);
        EXPECT_EQ(cell.Level, row.After);
        EXPECT_EQ(cell.SmudgeTypeIndex, -1);
        EXPECT_EQ(cell.SmudgeData, 0);
        EXPECT_EQ(cell.OverlayTypeIndex, -1);
        EXPECT_EQ(cell.OverlayData, 0);
        // Resource overlays (27-37) take their cell animation with them.
        EXPECT_EQ(cell.Flags2 & CELL2_ANIMATED, row.Overlay == 30 ? 0u : CELL2_ANIMATED);
    }
}

// The animation a resource overlay keeps on its cell (its type's CellAnim,
// standing 384 leptons off the cell's centre on both axes) goes with the
// overlay; others stay.
TEST_F(IsometricTileTest, AResourceOverlayTakesItsCellAnimation)
{
    for (int32_t i = 0; i <= 30; ++i) {
        OverlayTypeClass::Find_Or_Make(("OVL" + std::to_string(i)).c_str());
    }
    AnimTypeClass* const sparkle = AnimTypeClass::Find_Or_Make("SPARKLE");
    OverlayTypeRegistry[30]->CellAnim = sparkle;
    const Coordinate centre = At_Cell(Inside).Center_Coord();
    auto* const elsewhere = new AnimClass();
    elsewhere->Type = sparkle;
    elsewhere->Coord = centre;
    auto* const kept = new AnimClass();
    kept->Type = sparkle;
    kept->Coord = centre + Coordinate(384, 384, 0);
    AnimClass* const first = kept;
    auto* const second = new AnimClass();
    second->Type = sparkle;
    second->Coord = kept->Coord;
    At_Cell(Inside).OverlayTypeIndex = 30;
    At_Cell(Inside).Flags2 = CELL2_ANIMATED;

    ASSERT_TRUE(IsometricTileClass::Stamp(2, Inside));
    EXPECT_EQ(AnimList.Count(), 2);
    EXPECT_EQ(AnimList.ID(first), -1);
    EXPECT_EQ(AnimList[0], elsewhere);
    EXPECT_EQ(AnimList[1], second);
    delete elsewhere;
    delete second;
    Empty_Type_Registries();
}

// A tile index past the list (a failed name look-up gives 65535) or a tile
// without its file stamps nothing, and no object is left behind.
TEST_F(IsometricTileTest, NoTileStampsNothing)
{
    CellClass& cell = At_Cell(Inside);
    cell.SmudgeTypeIndex = 1;
    for (const int32_t index : {IsometricTileTypeClass::NO_TILE, -1, TILES, NO_FILE}) {
        EXPECT_FALSE(IsometricTileClass::Stamp(index, Inside)) << index;
        EXPECT_EQ(IsoTiles.Count(), 0) << index;
        EXPECT_EQ(cell.IsoTileTypeIndex, CellClass::CLEAR_TILE) << index;
        EXPECT_EQ(cell.SmudgeTypeIndex, 1) << index;
    }
    IsometricTileClass missing(IsometricTileTypeClass::NO_TILE);
    EXPECT_EQ(missing.Type, nullptr);
    EXPECT_FALSE(missing.Place_On_Map(Coordinate(Inside.X * 256 + 128, Inside.Y * 256 + 128, 0), 0));
}

// The type's makers: one object waits in limbo at (0, 0) until placing
// stamps the tile and deletes it; the other stamps at once.
TEST_F(IsometricTileTest, TypeMakersPlaceThroughTheObject)
{
    ObjectClass* waiting = IsoTileTypes[TWO_CELL]->Create_One_Of(nullptr);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->InLimbo);
    EXPECT_EQ(waiting->Get_Type(), IsoTileTypes[TWO_CELL]);
    EXPECT_EQ(waiting->Get_Cell(), Cell());
    ASSERT_EQ(IsoTiles.Count(), 1);
    EXPECT_TRUE(waiting->Place_On_Map(Coordinate(Inside.X * 256 + 128, Inside.Y * 256 + 128, 0), 0));
    EXPECT_EQ(IsoTiles.Count(), 0);
    EXPECT_EQ(At_Cell(Inside).IsoTileTypeIndex, TWO_CELL);
    EXPECT_EQ(At_Cell(At(1, 0)).IsoTileSubIndex, 1);
    EXPECT_EQ(At_Cell(At(1, 0)).Level, 2);

    // In a game the object leaves the map as it goes, lifting nothing.
    GameActive = true;
    EXPECT_TRUE(IsoTileTypes[2]->Create_And_Place(At(3, 3), nullptr));
    GameActive = false;
    EXPECT_EQ(At_Cell(At(3, 3)).IsoTileTypeIndex, 2);
    EXPECT_FALSE(IsoTileTypes[NO_FILE]->Create_And_Place(At(3, 3), nullptr));
    EXPECT_EQ(IsoTiles.Count(), 0);
}

// Lifting a tile that is marked down clears only the cells that still show
// it at the same sub-tile, taking its height off; only while a game is on.
TEST_F(IsometricTileTest, LiftingClearsOnlyCellsStillShowingTheTile)
{
    ASSERT_TRUE(IsometricTileClass::Stamp(TWO_CELL, Inside));
    At_Cell(At(1, 0)).IsoTileSubIndex = 0;
    auto* tile = static_cast<IsometricTileClass*>(IsoTileTypes[TWO_CELL]->Create_One_Of(nullptr));
    tile->Set_Coord(Coordinate(Inside.X * 256 + 128, Inside.Y * 256 + 128, 0));
    tile->InLimbo = false;
    tile->IsDown = true;
    EXPECT_FALSE(tile->Remove_From_Map());
    GameActive = true;
    EXPECT_TRUE(tile->Remove_From_Map());
    EXPECT_TRUE(tile->InLimbo);
    EXPECT_FALSE(tile->IsDown);
    EXPECT_EQ(At_Cell(Inside).IsoTileTypeIndex, CellClass::CLEAR_TILE);
    EXPECT_EQ(At_Cell(Inside).Level, 0);
    EXPECT_EQ(At_Cell(At(1, 0)).IsoTileTypeIndex, TWO_CELL);
    EXPECT_EQ(At_Cell(At(1, 0)).Level, 2);
    EXPECT_FALSE(tile->Remove_From_Map());
    delete tile;
    GameActive = false;
}

// The object part, then the type as a save key that the fix-up resolves;
// a cut record fails and leaves no fix-up behind.
TEST_F(IsometricTileTest, SaveAndLoadKeepTheType)
{
    IsometricTileClass tile(TWO_CELL);
    const Bytes bytes = Saved(tile);
    ASSERT_GE(bytes.size(), 4u);
    Bytes key;
    Append_LE32(key, uint32_t(SwizzleManager.Save_Key(IsoTileTypes[TWO_CELL])));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), key);

    IsometricTileClass loaded(IsometricTileTypeClass::NO_TILE);
    ASSERT_EQ(Load_Bytes(loaded, bytes), S_OK);
    Announce(IsoTileTypes[TWO_CELL], IsoTileTypes[TWO_CELL]);
    SwizzleManager.Resolve();
    EXPECT_EQ(loaded.Type, IsoTileTypes[TWO_CELL]);
    IsometricTileClass cut(IsometricTileTypeClass::NO_TILE);
    EXPECT_TRUE(FAILED(Load_Bytes(cut, Bytes(bytes.begin(), bytes.end() - 1))));
    EXPECT_EQ(SwizzleManager.Requests.Count(), 0);
    EXPECT_EQ(cut.Type, nullptr);
}

TEST(IsometricTileSlots, TheTileAndItsTypeAnswerTheirOwnOperations)
{
    const slot_check::Slot slots[] = {
        BUILT(IsometricTileClass, GetClassID),
        BUILT(IsometricTileClass, Load),
        BUILT(IsometricTileClass, Save),
        BUILT(IsometricTileClass, Get_RTTI),
        BUILT(IsometricTileClass, Size_Of),
        BUILT(IsometricTileClass, Get_Type),
        BUILT(IsometricTileClass, Remove_From_Map),
        BUILT(IsometricTileClass, Place_On_Map),
        BUILT(IsometricTileClass, Draw_It),
        BUILT(IsometricTileClass, Mark),
        BUILT(IsometricTileTypeClass, Create_And_Place),
        BUILT(IsometricTileTypeClass, Create_One_Of),
    };
    slot_check::Expect_Slots(slots);
}

}  // namespace
