// The display's steps that the map carries out: dirty cells, slopes,
// footprint marks, letting go of placements, and the view and layers in a
// saved game with the map's cells.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/class_factories.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "game/layer.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/core_objects.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "platform/memory_stream_ref.h"
#include "scenario/tag.h"

namespace {

// A map object that saves one value after the common part.
class SavedObject : public Concrete<ObjectClass> {
public:
    explicit SavedObject(int32_t value = 0)
        : Value(value)
    {
        IsObject = true;
    }

    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    HRESULT Save(IStream* stream, int32_t clear_dirty) override
    {
        SaveStream out(stream);
        Save_Common(out, clear_dirty != 0);
        out.Write(Value);
        return out.Result();
    }
    HRESULT Load(IStream* stream) override
    {
        LoadStream in(stream);
        Load_Common(in);
        in.Read(Value);
        return in.Result();
    }

    int32_t Value;
};

class MapViewTest : public ::testing::Test {
protected:
    MapViewTest()
    {
        Clean();
        TheMap.Alloc_Cells();
        EXPECT_TRUE(TheMap.Resize_Map(TRect<int32_t>(0, 0, 40, 30), true, 0, false));
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 40, 30));
        TacticalRect = TRect<int32_t>(0, 0, 800, 600);
        View.Set_View_Rect(TacticalRect);
        GameMap.RedrawLevel = 0;
    }
    ~MapViewTest() override
    {
        TheMap.Free_Cells();
        Clean();
    }

    static void Clean()
    {
        TheMap.MapRect = TRect<int32_t>();
        TheMap.LocalRect = TRect<int32_t>();
        TheMap.TaggedCells.Clear();
        GameMap.Set_Cursor_Shape(nullptr);
        GameMap.Set_Queued_Shape(nullptr);
        GameMap.CursorCell = Cell();
        GameMap.QueuedCell = Cell();
        GameMap.PlaceObject = nullptr;
        GameMap.QueuedObject = nullptr;
        GameMap.RedrawLevel = 0;
        for (LayerClass& layer : DisplayClass::Layer) {
            layer.Clear();
        }
        TacticalMap = nullptr;
        TacticalRect = TRect<int32_t>();
        GameFrame = 0;
        SwizzleManager.Requests.Clear();
        SwizzleManager.Registrations.Clear();
        SwizzleManager.Start_Save();
    }

    // Moves the view so that the cell's centre lies at a client pixel.
    void Look_At(const Cell& cell, const Point2D& client)
    {
        MapEditing = true;
        const Point2D pixel =
            Tactical::Coord2D_To_Pixel(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0));
        View.Set_Tactical_Centre(pixel - client + Point2D(400, 300));
        MapEditing = false;
    }

    Tactical View;
};

// Once a game frame; a cell neither mapped nor flagged, one away from the
// view, or any cell while the whole view is to be redrawn stays off the
// queue; a full queue drops the cell but still clears its flag.
TEST_F(MapViewTest, DirtyCellsAreQueuedOncePerFrame)
{
    CellClass* cell = TheMap[Cell(30, 30)];
    Look_At(Cell(30, 30), Point2D(100, 100));
    cell->NeedsRedraw = 1;
    View.IsViewChanged = false;

    GameMap.RedrawLevel = 1;
    View.Mark_Cell_Dirty(cell);
    EXPECT_EQ(View.DirtyCellCount, 0);
    GameMap.RedrawLevel = 0;

    GameFrame = 7;
    View.Mark_Cell_Dirty(cell);
    ASSERT_EQ(View.DirtyCellCount, 1);
    EXPECT_EQ(View.DirtyCells[0], cell);
    EXPECT_EQ(cell->NeedsRedraw, 0);
    EXPECT_EQ(cell->DirtyFrame, 7);
    EXPECT_TRUE(View.IsViewChanged);
    cell->Flags |= CELL_MAPPED;
    View.Mark_Cell_Dirty(cell);
    EXPECT_EQ(View.DirtyCellCount, 1) << "queued this frame already";
    GameFrame = 8;
    View.Mark_Cell_Dirty(cell);
    EXPECT_EQ(View.DirtyCellCount, 2) << "a revealed cell needs no flag";

    CellClass* dark = TheMap[Cell(31, 30)];
    View.Mark_Cell_Dirty(dark);
    EXPECT_EQ(View.DirtyCellCount, 2);
    EXPECT_EQ(dark->DirtyFrame, -1);

    // 30 pixels beyond the view's sides, 30 above it and 15 below it still
    // count.
    const struct {
        Point2D Client;
        bool Queued;
    } places[] = {
        {{-30, 100}, true}, {{-31, 100}, false}, {{830, 100}, true}, {{831, 100}, false},
        {{100, -30}, true}, {{100, -31}, false}, {{100, 615}, true}, {{100, 616}, false},
    };
    for (const auto& p : places) {
        ++GameFrame;
        View.DirtyCellCount = 0;
        Look_At(Cell(30, 30), p.Client);
        View.Mark_Cell_Dirty(cell);
        EXPECT_EQ(View.DirtyCellCount, p.Queued ? 1 : 0) << p.Client.X << "," << p.Client.Y;
    }

    Look_At(Cell(30, 30), Point2D(100, 100));
    View.DirtyCellCount = Tactical::MAX_DIRTY_CELLS - 1;
    ++GameFrame;
    View.Mark_Cell_Dirty(cell);
    EXPECT_EQ(View.DirtyCellCount, Tactical::MAX_DIRTY_CELLS);
    CellClass* late = TheMap[Cell(30, 31)];
    late->NeedsRedraw = 1;
    View.Mark_Cell_Dirty(late);
    EXPECT_EQ(View.DirtyCellCount, Tactical::MAX_DIRTY_CELLS) << "the 800th is refused";
    EXPECT_EQ(late->NeedsRedraw, 0);
}

TEST_F(MapViewTest, SlopeUnderAPoint)
{
    TheMap[Cell(25, 25)]->SlopeType = 7;
    EXPECT_EQ(View.Cell_Slope_At(Coordinate(25 * 256 + 1, 25 * 256 + 255, 500)), 7);
    EXPECT_EQ(View.Cell_Slope_At(Coordinate(26 * 256, 25 * 256, 0)), 0);
    EXPECT_EQ(View.Cell_Slope_At(Coordinate(-1000, 0, 0)), 0);
}

// Both footprints flag the map's cells under them, and only cells of the
// diamond: the null cell is never marked.
TEST_F(MapViewTest, FootprintsMarkTheirCells)
{
    const Cell square[] = {Cell(0, 0), Cell(1, 0), Cell(0, 1), Cell(1, 1), DisplayClass::LIST_END};
    Cell previous;
    GameMap.Set_Cursor_Pos(previous, Cell(30, 30));
    GameMap.Set_Cursor_Shape(square);
    // A 2 x 2 footprint has its top-left cell on the cursor.
    for (const Cell& at : {Cell(30, 30), Cell(31, 30), Cell(30, 31), Cell(31, 31)}) {
        EXPECT_EQ(TheMap[at]->Flags & CELL_PLACEMENT, CELL_PLACEMENT) << at.X << "," << at.Y;
    }
    GameMap.Set_Cursor_Pos(previous, Cell(31, 31));
    EXPECT_EQ(TheMap[Cell(30, 30)]->Flags & CELL_PLACEMENT, 0u);
    EXPECT_EQ(TheMap[Cell(32, 32)]->Flags & CELL_PLACEMENT, CELL_PLACEMENT);

    // At the diamond's first cell part of the footprint lies off the map.
    GameMap.Set_Cursor_Pos(previous, Cell(1, 40));
    EXPECT_EQ(TheMap[Cell(1, 40)]->Flags & CELL_PLACEMENT, CELL_PLACEMENT);
    EXPECT_EQ(MapClass::NullCell.Flags, 0u);
    GameMap.Set_Cursor_Shape(nullptr);
    EXPECT_EQ(TheMap[Cell(1, 40)]->Flags, 0u);

    GameMap.QueuedCell = Cell(30, 25);
    GameMap.Set_Queued_Shape(square);
    EXPECT_EQ(TheMap[Cell(31, 26)]->Flags, CELL_QUEUED_PLACEMENT);
    GameMap.Set_Queued_Shape(nullptr);
    EXPECT_EQ(TheMap[Cell(31, 26)]->Flags, 0u);
}

// An object leaving the game leaves the display's placements and the view;
// a tag leaves the map's cells.
TEST_F(MapViewTest, DetachedObjectsLeaveThePlacementsAndTheView)
{
    const Cell square[] = {Cell(0, 0), Cell(1, 0), DisplayClass::LIST_END};
    SavedObject placed;
    SavedObject queued;
    SavedObject other;
    Cell previous;
    GameMap.Set_Cursor_Pos(previous, Cell(30, 30));
    GameMap.PlaceObject = &placed;
    GameMap.Set_Cursor_Shape(square);
    GameMap.QueuedObject = &queued;
    TacticalMap = &View;
    ASSERT_TRUE(View.Register_Visible_Object(&queued, 10, 10));

    Detach_This_From_All(&other, false);
    EXPECT_EQ(GameMap.PlaceObject, &placed);
    EXPECT_EQ(GameMap.QueuedObject, &queued);

    Detach_This_From_All(&queued, false);
    EXPECT_EQ(GameMap.QueuedObject, nullptr);
    EXPECT_EQ(View.Visible_Object(0), nullptr);
    EXPECT_NE(GameMap.CursorList, nullptr);

    Detach_This_From_All(&placed, false);
    EXPECT_EQ(GameMap.PlaceObject, nullptr);
    EXPECT_EQ(GameMap.CursorList, nullptr);
    EXPECT_EQ(TheMap[Cell(31, 30)]->Flags & CELL_PLACEMENT, 0u);

    Concrete<TagClass> tag;
    TheMap[Cell(30, 30)]->Set_Tag(&tag);
    Detach_This_From_All(&tag, false);
    EXPECT_EQ(TheMap[Cell(30, 30)]->AttachedTag, nullptr);
    EXPECT_EQ(TheMap.TaggedCells.Count(), 0);
}

// Objects, the screen with its layers and cells, and the view saved one
// after another and loaded back: every pointer of the layers and of the
// dirty cells lands on the loaded objects and cells.
TEST_F(MapViewTest, SavedGameResolvesLayersAndDirtyCells)
{
    const Cell dirty[] = {Cell(30, 30), Cell(35, 32)};
    SavedObject ground(1);
    SavedObject air(2);
    DisplayClass::Layer[LAYER_GROUND].Add(&ground);
    DisplayClass::Layer[LAYER_AIR].Add(&air);
    DisplayClass::Layer[LAYER_AIR].Add(&ground);
    View.DirtyCellCount = 2;
    View.DirtyCells[0] = TheMap[dirty[0]];
    View.DirtyCells[1] = TheMap[dirty[1]];
    TheMap[dirty[1]]->OverlayTypeIndex = 12;

    SwizzleManager.Start_Save();
    StreamRef game;
    ASSERT_EQ(ground.Save(game, 1), S_OK);
    ASSERT_EQ(air.Save(game, 1), S_OK);
    ASSERT_EQ(GameMap.Save(game), S_OK);
    ASSERT_EQ(View.Save(game, 1), S_OK);

    for (LayerClass& layer : DisplayClass::Layer) {
        layer.Clear();
    }
    Register_Class_Factories();
    StreamRef loading(game->Bytes());
    SavedObject ground_loaded;
    SavedObject air_loaded;
    ASSERT_EQ(ground_loaded.Load(loading), S_OK);
    ASSERT_EQ(air_loaded.Load(loading), S_OK);
    ASSERT_EQ(GameMap.Load(loading), S_OK);
    Revoke_Class_Factories();
    Tactical view{NoInitClass()};
    ASSERT_EQ(view.Load(loading), S_OK);
    EXPECT_EQ(SwizzleManager.Resolve().Total(), 0);

    EXPECT_EQ(TheMap[dirty[1]]->OverlayTypeIndex, 12);
    ASSERT_EQ(view.DirtyCellCount, 2);
    EXPECT_EQ(view.DirtyCells[0], TheMap[dirty[0]]);
    EXPECT_EQ(view.DirtyCells[1], TheMap[dirty[1]]);
    ASSERT_EQ(DisplayClass::Layer[LAYER_GROUND].Count(), 1);
    EXPECT_EQ(DisplayClass::Layer[LAYER_GROUND][0], &ground_loaded);
    ASSERT_EQ(DisplayClass::Layer[LAYER_AIR].Count(), 2);
    EXPECT_EQ(DisplayClass::Layer[LAYER_AIR][0], &air_loaded);
    EXPECT_EQ(DisplayClass::Layer[LAYER_AIR][1], &ground_loaded);
    EXPECT_EQ(air_loaded.Value, 2);
}

}  // namespace
