// The cell's darkness writers on shapes built by hand from the shape file's
// layout, and the edge frames a cell stores and draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "graphics/blit/convert.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map_fixture.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "rules/building_type.h"
#include "rules/type_art_fixture.h"
#include "scenario/scenario.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct HandFrame {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    Bytes Pixels;
    bool Packed = false;
};

// A shape file laid out byte by byte: the file header (int16 0, width,
// height, frame count), one 24-byte header per frame (int16 x, y, width,
// height; flags at byte 8, 2 for packed rows; uint32 data offset at byte 20,
// 0 for none), then the frames' bytes in order.
Bytes Hand_Shape(int16_t width, int16_t height, const std::vector<HandFrame>& frames)
{
    Bytes out;
    const auto put16 = [&out](int32_t value) {
        out.push_back(uint8_t(value));
        out.push_back(uint8_t(value >> 8));
    };
    put16(0);
    put16(width);
    put16(height);
    put16(int32_t(frames.size()));
    uint32_t offset = uint32_t(8 + 24 * frames.size());
    for (const HandFrame& frame : frames) {
        put16(frame.X);
        put16(frame.Y);
        put16(frame.Width);
        put16(frame.Height);
        out.push_back(frame.Packed ? 2 : 0);
        out.insert(out.end(), 11, 0);
        const uint32_t at = frame.Pixels.empty() ? 0 : offset;
        for (int32_t shift = 0; shift < 32; shift += 8) {
            out.push_back(uint8_t(at >> shift));
        }
        offset += uint32_t(frame.Pixels.size());
    }
    for (const HandFrame& frame : frames) {
        out.insert(out.end(), frame.Pixels.begin(), frame.Pixels.end());
    }
    return out;
}

// `count` frames of one pixel at (0, 0), frame f holding base + f.
Bytes Pixel_Frames(int32_t count, uint8_t base)
{
    std::vector<HandFrame> frames;
    for (int32_t f = 0; f < count; ++f) {
        frames.push_back({0, 0, 1, 1, {uint8_t(base + f)}});
    }
    return Hand_Shape(1, 1, frames);
}

// An alpha ring as the view's, the darkness shapes in an archive, and no
// scenario (fog of war off); each fetched afresh.
class DarknessTest : public MapTest {
protected:
    DarknessTest() { CellClass::Forget_Darkness_Shapes(); }
    ~DarknessTest() override
    {
        CellClass::Forget_Darkness_Shapes();
        ABuffer = SavedRing;
    }

    void Use_Shapes(const Bytes& shroud, const Bytes& fog)
    {
        Archive = std::make_unique<ArtArchive>(std::vector<MixMember>{{"SHROUD.SHP", shroud}, {"FOG.SHP", fog}});
        ASSERT_NE(Archive->Archive, nullptr);
        CellClass::Forget_Darkness_Shapes();
    }

    ABufferClass& Make_Ring(int x, int y, int width, int height)
    {
        Ring = std::make_unique<ABufferClass>(x, y, width, height);
        ABuffer = Ring.get();
        return *Ring;
    }

    ABufferClass* const SavedRing = ABuffer;
    std::unique_ptr<ABufferClass> Ring;
    std::unique_ptr<ArtArchive> Archive;
};

TEST_F(DarknessTest, EachWriterCombinesASourceByteWithTheValueBelowByItsRule)
{
    struct Case {
        uint8_t Source;
        uint16_t Before;
        uint16_t Shroud;
        uint16_t Fog;
    };
    const std::vector<Case> cases = {
        {0xFE, 0x30, 0x30, 0x30},     // the shroud's see-through byte; above 0x7F for the fog
        {0x90, 0x40, 0x90, 0x40},     // the fog keeps the value under any byte above 0x7F
        {0xFF, 0x7F, 0xFF, 0x7F},     //
        {0x80, 0x12, 0x80, 0x12},     //
        {0x7F, 0x7F, 0x7F, 0x7F},     //
        {0x7F, 0x30, 0x7F, 0x30},     // 0x7F adds nothing to a darkened value
        {0x20, 0x7F, 0x20, 0x20},     // over no darkening the fog takes the byte
        {0x20, 0x40, 0x20, 0x00},     // 0x40 + 0x20 - 0x7F stops at 0
        {0x70, 0x60, 0x70, 0x51},     // 0x60 + 0x70 - 0x7F
        {0x00, 0x7F, 0x00, 0x00},     //
        {0x10, 0x200, 0x10, 0x191},   // a value past a byte darkens the same way
    };
    // The cases three times over: a row long enough to be written in
    // blocks and in single values.
    Bytes row;
    for (int copy = 0; copy < 3; ++copy) {
        for (const Case& c : cases) {
            row.push_back(c.Source);
        }
    }
    const int16_t width = int16_t(row.size());
    const Bytes shape = Hand_Shape(width, 1, {{0, 0, width, 1, row}});
    Use_Shapes(shape, shape);
    ABufferClass& ring = Make_Ring(0, 0, 40, 3);
    const TRect<int32_t> window(0, 0, 40, 3);

    for (const bool fog : {false, true}) {
        for (size_t i = 0; i < row.size(); ++i) {
            *ring.Get_Buffer(int(i), 1) = cases[i % cases.size()].Before;
        }
        if (fog) {
            CellClass::Fog_To_ABuffer(Point2D(0, 1), window, 0);
        } else {
            CellClass::Shroud_To_ABuffer(Point2D(0, 1), window, 0);
        }
        for (size_t i = 0; i < row.size(); ++i) {
            const Case& c = cases[i % cases.size()];
            EXPECT_EQ(*ring.Get_Buffer(int(i), 1), fog ? c.Fog : c.Shroud)
                << (fog ? "fog" : "shroud") << " byte " << int(c.Source) << " over " << c.Before << " at " << i;
        }
        EXPECT_EQ(*ring.Get_Buffer(0, 0), ABufferClass::NEUTRAL) << "rows above stay";
        EXPECT_EQ(*ring.Get_Buffer(0, 2), ABufferClass::NEUTRAL) << "rows below stay";
    }
}

// A 4 x 3 frame at (2, 1) of its shape, bytes 0 to 11 row by row, drawn
// into a 32 x 16 ring under windows that cut it or miss it.
TEST_F(DarknessTest, TheFrameIsClippedToTheWindowAndTheRing)
{
    Bytes pixels;
    for (uint8_t b = 0; b < 12; ++b) {
        pixels.push_back(b);
    }
    const Bytes shape = Hand_Shape(8, 8, {{2, 1, 4, 3, pixels}});
    Use_Shapes(shape, shape);
    ABufferClass& ring = Make_Ring(0, 0, 32, 16);

    struct Case {
        const char* Name;
        Point2D Point;
        TRect<int32_t> Window;
        int32_t Written;
    };
    // From point (5, 2) the box is x 7..10, y 3..5.
    const Case cases[] = {
        {"inside", {5, 2}, {0, 0, 32, 16}, 12},
        {"ends exactly at the window's top", {5, 2}, {0, 6, 32, 10}, 0},
        {"last row at the window's top", {5, 2}, {0, 5, 32, 11}, 4},
        {"starts exactly at the window's bottom", {5, 2}, {0, 0, 32, 3}, 0},
        {"ends exactly at the window's left", {5, 2}, {11, 0, 21, 16}, 0},
        {"starts exactly at the window's right", {5, 2}, {0, 0, 7, 16}, 0},
        {"cut on the left and the top", {5, 2}, {8, 4, 100, 100}, 6},
        {"an empty window", {5, 2}, {7, 3, 0, 0}, 0},
        {"partly left of the ring", {-4, 5}, {-10, -10, 100, 100}, 6},
        {"partly below the ring", {5, 13}, {-10, -10, 100, 100}, 8},
        {"wholly above the ring", {5, -10}, {-10, -20, 100, 100}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ring.Clear(ABufferClass::NEUTRAL);
        CellClass::Shroud_To_ABuffer(c.Point, c.Window, 0);
        int32_t written = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                const uint16_t value = *ring.Get_Buffer(x, y);
                if (value == ABufferClass::NEUTRAL) {
                    continue;
                }
                ++written;
                // Every byte lands where its place in the frame puts it.
                const int column = x - (c.Point.X + 2);
                const int row = y - (c.Point.Y + 1);
                EXPECT_EQ(value, row * 4 + column) << x << ", " << y;
            }
        }
        EXPECT_EQ(written, c.Written);
    }
}

// The ring starts mid-row after a scroll: a row of the frame runs past the
// buffer's end and goes on at its start, and later rows wrap whole. Rows
// count from the view's top, 20.
TEST_F(DarknessTest, WritesWrapAtTheRingsEnd)
{
    constexpr int width = 20;
    constexpr int height = 4;
    Bytes pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(uint8_t(i + 1));
    }
    const Bytes shape = Hand_Shape(width, height, {{0, 0, width, height, pixels}});
    Use_Shapes(shape, shape);
    ABufferClass& ring = Make_Ring(0, 20, width, height);
    ring.Scroll(3, 1, ABufferClass::NEUTRAL);
    ASSERT_EQ(ring.Offset / 2, 23) << "row 2 crosses the end after 17 values, row 3 starts past it";

    CellClass::Shroud_To_ABuffer(Point2D(0, 20), TRect<int32_t>(0, 20, width, height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            EXPECT_EQ(*ring.Get_Buffer(x, y), y * width + x + 1) << x << ", " << y;
        }
    }
}

TEST_F(DarknessTest, MissingFramesShapesAndRingsWriteNothing)
{
    const HandFrame packed{0, 0, 1, 1, {3, 0, 0x10}, true};
    const HandFrame empty{0, 0, 1, 1, {}};
    const Bytes shape = Hand_Shape(1, 1, {{0, 0, 1, 1, {0x10}}, packed, empty});
    Use_Shapes(shape, shape);
    ABufferClass& ring = Make_Ring(0, 0, 4, 4);
    const TRect<int32_t> window(0, 0, 4, 4);
    for (const int32_t frame : {-1, 1, 2, 3, 4, 1000}) {
        CellClass::Shroud_To_ABuffer(Point2D(0, 0), window, frame);
        CellClass::Fog_To_ABuffer(Point2D(0, 0), window, frame);
        EXPECT_EQ(*ring.Get_Buffer(0, 0), ABufferClass::NEUTRAL) << frame;
    }
    ABuffer = nullptr;
    CellClass::Shroud_To_ABuffer(Point2D(0, 0), window, 0);
    ABuffer = &ring;
    EXPECT_EQ(*ring.Get_Buffer(0, 0), ABufferClass::NEUTRAL);

    // No shape in the archives.
    Archive.reset();
    CellClass::Forget_Darkness_Shapes();
    CellClass::Shroud_To_ABuffer(Point2D(0, 0), window, 0);
    CellClass::Fog_To_ABuffer(Point2D(0, 0), window, 0);
    EXPECT_EQ(*ring.Get_Buffer(0, 0), ABufferClass::NEUTRAL);
}

// Shroud frame f holds 0x10 + f, fog frame f 0x40 + f, one pixel each, over
// cell (12, 12) of a 16 x 16 map drawn at (0, 0).
class EdgeFrameTest : public DarknessTest {
protected:
    EdgeFrameTest()
    {
        Make_Map(16, 16);
        Use_Shapes(Pixel_Frames(47, 0x10), Pixel_Frames(47, 0x40));
        Make_Ring(0, 0, 4, 4);
    }
    ~EdgeFrameTest() override { Scen = nullptr; }

    // Draws the cell and answers the pixel it darkened.
    uint16_t Draw()
    {
        Ring->Clear(ABufferClass::NEUTRAL);
        Here().Draw_Shroud_Fog(Point2D(0, 0), TRect<int32_t>(0, 0, 4, 4));
        return *Ring->Get_Buffer(0, 0);
    }

    static CellClass& Here() { return *TheMap[Cell(12, 12)]; }

    // Every cell around opened for the shroud and the fog.
    static void Open_All()
    {
        for (int y = 11; y <= 13; ++y) {
            for (int x = 11; x <= 13; ++x) {
                ASSERT_TRUE(TheMap.Cell_Exists(Cell(x, y)));
                TheMap[Cell(x, y)]->Flags |= CELL_MAPPED | CELL_SEEN;
                TheMap[Cell(x, y)]->Flags2 |= CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;
            }
        }
    }
};

TEST_F(EdgeFrameTest, WithoutFogOfWarTheShroudAloneIsDrawnFromTheShroudShape)
{
    // Covered: frame 15 of the shroud shape; the fog's frame is stored, not
    // drawn.
    EXPECT_EQ(Draw(), 0x10 + 15);
    EXPECT_EQ(Here().ShroudFrame, -2);
    EXPECT_EQ(Here().FogFrame, -2);

    // Unmapped but marked edgeless: -1 draws nothing.
    Here().Flags |= CELL_SEEN;
    EXPECT_EQ(Draw(), ABufferClass::NEUTRAL);
    EXPECT_EQ(Here().ShroudFrame, -1);

    // Open with its east neighbour covered: edge frame 2 as it comes.
    Open_All();
    TheMap[Cell(13, 12)]->Flags &= ~(CELL_MAPPED | CELL_SEEN);
    EXPECT_EQ(Draw(), 0x10 + 2);
    EXPECT_EQ(Here().ShroudFrame, 2);
    EXPECT_EQ(Here().FogFrame, -1);

    // Frames are stored even where nothing lands in the window.
    Here().ShroudFrame = 0;
    Here().Draw_Shroud_Fog(Point2D(100, 100), TRect<int32_t>(0, 0, 4, 4));
    EXPECT_EQ(Here().ShroudFrame, 2);
}

TEST_F(EdgeFrameTest, FogOfWarTakesTheFogShapeForBoth)
{
    ScenarioClass scenario;
    scenario.Special.IsFogOfWar = true;
    Scen = &scenario;

    // Shroud frame 15 from the fog shape (0x4F), then fog frame 15 over it.
    EXPECT_EQ(Draw(), 0x4F + 0x4F - 0x7F);

    // Shroud open, fog with its south neighbour covered: fog frame 4 alone.
    Open_All();
    TheMap[Cell(12, 13)]->Flags2 &= ~(CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS);
    EXPECT_EQ(Draw(), 0x40 + 4);
    EXPECT_EQ(Here().ShroudFrame, -1);
    EXPECT_EQ(Here().FogFrame, 4);

    // Fog cleared all round: -1 draws nothing.
    TheMap[Cell(12, 13)]->Flags2 |= CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;
    EXPECT_EQ(Draw(), ABufferClass::NEUTRAL);
    EXPECT_EQ(Here().FogFrame, -1);
}

// ---- Placement marks ----

// What a placement mark asked the shape routine to draw.
struct MarkDraw {
    Surface* Target = nullptr;
    ConvertClass* Converter = nullptr;
    const ShapeFile* Shape = nullptr;
    int32_t Frame = 0;
    Point2D At;
    const TRect<int>* Window = nullptr;
    uint32_t Flags = 0;
    const uint8_t* Remap = nullptr;
    int32_t Depth = 0;
    int32_t Mode = 0;
    int32_t Brightness = 0;
    const ShapeFile* DepthShape = nullptr;
    int32_t Rest = 0;
};

std::vector<MarkDraw>& Drawn()
{
    static std::vector<MarkDraw> drawn;
    return drawn;
}

void Record_Shape(Surface* surface, ConvertClass* converter, const ShapeFile* shape, int32_t frame,
                  const Point2D* position, const TRect<int>* window, ShapeFlags flags, const uint8_t* remap,
                  int32_t z_level, int32_t mode, int32_t intensity, const ShapeFile* z_shape, int32_t z_frame,
                  int32_t z_x, int32_t z_y)
{
    Drawn().push_back({surface, converter, shape, frame, *position, window, uint32_t(flags), remap, z_level, mode,
                       intensity, z_shape, z_frame | z_x | z_y});
}

// Cell (12, 12) of a 16 x 16 map, mapped for the player, under the
// cursor of the pending building "HALL"; its own placement test and the
// upgrade test answer as the test sets them.
class PlacementMarkTest : public MapTest {
protected:
    PlacementMarkTest()
    {
        Make_Map(16, 16);
        Drawn().clear();
        CellDraws.Shape = Record_Shape;
        Placeable() = true;
        MapRows.Can_Place_Building = [](const CellClass&, ::SpeedType speed, const BuildingTypeClass*,
                                        HouseClass*) {
            Speeds().push_back(speed);
            return Placeable();
        };
        Hall.SpeedType = SPEED_FLOAT;
        GameMap.PlaceType = &Hall;
        GameMap.QueuedType = nullptr;
        GameMap.CursorAdjacent = true;
        DrawingSurface = &Screen;
        Here().Flags = CELL_MAPPED | CELL_PLACEMENT;
        GameActive = true;
    }
    ~PlacementMarkTest() override
    {
        Here().FirstObject = nullptr;
        CellDraws = CellDrawCalls{};
        GameMap.PlaceType = nullptr;
        GameMap.QueuedType = nullptr;
        GameMap.CursorAdjacent = false;
        DrawingSurface = nullptr;
        Speeds().clear();
        MapRows.Can_Place_Building = MapStepRows{}.Can_Place_Building;
    }

    static CellClass& Here() { return *TheMap[Cell(12, 12)]; }
    static bool& Placeable()
    {
        static bool placeable = true;
        return placeable;
    }
    static std::vector<::SpeedType>& Speeds()
    {
        static std::vector<::SpeedType> speeds;
        return speeds;
    }

    // The mark of the cell drawn at (100, 50); its answer, and the one
    // draw it made.
    bool Mark(MarkDraw& draw)
    {
        Drawn().clear();
        const bool result = Here().Draw_Placement_Mark(Point2D(100, 50), Window, 0);
        EXPECT_EQ(Drawn().size(), 1u);
        if (!Drawn().empty()) {
            draw = Drawn().back();
        }
        return result;
    }

    BuildingTypeClass Hall{"HALL"};
    BSurface Screen{8, 8, 2};
    const TRect<int32_t> Window{0, 0, 640, 400};
};

TEST_F(PlacementMarkTest, TheMarkShowsTheAnswerInItsFrameAndFlags)
{
    MarkDraw draw;
    EXPECT_TRUE(Mark(draw));
    EXPECT_EQ(Speeds(), std::vector<::SpeedType>{SPEED_FLOAT}) << "the type's own speed type";
    EXPECT_EQ(draw.Target, DrawingSurface);
    EXPECT_EQ(draw.Converter, PaletteDrawer);
    EXPECT_EQ(draw.Shape, DisplayClass::PlaceShape);
    EXPECT_EQ(draw.Frame, 0);
    EXPECT_EQ(draw.At, Point2D(130, 49));
    EXPECT_EQ(draw.Window, &Window);
    EXPECT_EQ(draw.Flags, 0x10600u);
    EXPECT_EQ(draw.Remap, nullptr);
    EXPECT_EQ(draw.Depth, -2);
    EXPECT_EQ(draw.Mode, 0);
    EXPECT_EQ(draw.Brightness, 1000);
    EXPECT_EQ(draw.DepthShape, nullptr);
    EXPECT_EQ(draw.Rest, 0);

    // Refused on a ramp of type 3, two levels up: frame 2 + 3, raised by
    // 30 pixels, 10 nearer for the slope.
    Placeable() = false;
    Here().SlopeType = 3;
    Here().Level = 2;
    EXPECT_FALSE(Mark(draw));
    EXPECT_EQ(draw.Frame, 5);
    EXPECT_EQ(draw.Flags, 0x20600u);
    EXPECT_EQ(draw.At, Point2D(130, 19));
    EXPECT_EQ(draw.Depth, -2 - 30 - 10);
}

TEST_F(PlacementMarkTest, EachConditionOfTheAnswer)
{
    IsometricTileTypeClass* const tile = new IsometricTileTypeClass(1);
    struct Case {
        const char* Name;
        bool Mapped;
        bool Adjacent;
        bool Placeable;
        bool ToTile;
        ::LandType Land;
        bool Expected;
    };
    const Case cases[] = {
        {"placeable", true, true, true, false, LAND_CLEAR, true},
        {"not next to the base", true, false, true, false, LAND_CLEAR, false},
        {"the cell's test fails", true, true, false, false, LAND_CLEAR, false},
        {"a tile-laying type on road", true, true, true, true, LAND_ROAD, false},
        {"a tile-laying type off road", true, true, true, true, LAND_CLEAR, true},
        {"an ordinary type on road", true, true, true, false, LAND_ROAD, true},
        {"shrouded, a tile-laying type", false, true, false, true, LAND_CLEAR, true},
        {"shrouded, an ordinary type", false, true, true, false, LAND_CLEAR, false},
        {"shrouded, not next to the base", false, false, true, true, LAND_CLEAR, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Here().Flags = CELL_PLACEMENT | (c.Mapped ? CELL_MAPPED : 0);
        GameMap.CursorAdjacent = c.Adjacent;
        Placeable() = c.Placeable;
        Hall.ToTile = c.ToTile ? tile : nullptr;
        Here().LandType = c.Land;
        MarkDraw draw;
        EXPECT_EQ(Mark(draw), c.Expected);
        EXPECT_EQ(draw.Frame, c.Expected ? 0 : 2);
    }
    Hall.ToTile = nullptr;
    delete tile;

    // The cell's own test: while a scenario is set up any cell takes one.
    MapRows.Can_Place_Building = MapStepRows{}.Can_Place_Building;
    Here().Flags = CELL_MAPPED | CELL_PLACEMENT;
    GameMap.CursorAdjacent = true;
    ScenarioInit = 1;
    MarkDraw draw;
    EXPECT_TRUE(Mark(draw));
    ScenarioInit = 0;
}

TEST_F(PlacementMarkTest, AnUpgradeAsksTheBuildingStandingThere)
{
    std::strcpy(Hall.PowersUpBuilding, "HALL");
    MapRows.Can_Accept_Upgrade = [](const ObjectClass& building, const BuildingTypeClass& type, HouseClass*) {
        return building.Get_RTTI() == RTTI_BUILDING && std::strcmp(type.PowersUpBuilding, "HALL") == 0;
    };
    MarkDraw draw;
    EXPECT_FALSE(Mark(draw)) << "nothing stands there";

    MapObject building(RTTI_BUILDING, Here().Center_Coord());
    Here().FirstObject = &building;
    EXPECT_TRUE(Mark(draw));
    EXPECT_EQ(draw.Frame, 0);
    EXPECT_TRUE(Speeds().empty()) << "the placement test is not asked";

    MapObject tank(RTTI_UNIT, Here().Center_Coord());
    Here().FirstObject = &tank;
    EXPECT_FALSE(Mark(draw)) << "not a building";

    // Until the buildings' work answers, no building takes an upgrade.
    Here().FirstObject = &building;
    MapRows.Can_Accept_Upgrade = nullptr;
    EXPECT_FALSE(Mark(draw));
}

TEST_F(PlacementMarkTest, TheSecondCursorAndNoCursor)
{
    // Under the second cursor alone: frame 1, refused, whatever waits.
    Here().Flags = CELL_MAPPED | CELL_QUEUED_PLACEMENT;
    GameMap.QueuedType = &Hall;
    MarkDraw draw;
    EXPECT_FALSE(Mark(draw));
    EXPECT_EQ(draw.Frame, 1);
    EXPECT_EQ(draw.Flags, 0x20600u);
    EXPECT_TRUE(Speeds().empty());

    // Under both: the pending building decides, the mark is the second's.
    Here().Flags |= CELL_PLACEMENT;
    EXPECT_TRUE(Mark(draw));
    EXPECT_EQ(draw.Frame, 1);
    EXPECT_EQ(draw.Flags, 0x10600u);

    // A pending object that is no building is refused.
    Here().Flags = CELL_MAPPED | CELL_PLACEMENT;
    GameMap.PlaceType = nullptr;
    EXPECT_FALSE(Mark(draw));
    EXPECT_EQ(draw.Frame, 2);

    Here().Flags = CELL_MAPPED;
    Drawn().clear();
    EXPECT_FALSE(Here().Draw_Placement_Mark(Point2D(100, 50), Window, 0));
    EXPECT_TRUE(Drawn().empty());
}

TEST(PlacementMarkRows, TheMarksTestsAreAllFilled)
{
    MapRows = MapStepRows{};
    std::vector<std::string> rows;
    for (const MapRowOwner& row : Map_Missing_Rows()) {
        const std::string name = row.Row;
        if (name == "Can_Place_Building" || name == "Can_Accept_Upgrade") {
            rows.push_back(name + ": " + row.Owner);
        }
    }
    EXPECT_EQ(rows, std::vector<std::string>{});
}

}  // namespace
