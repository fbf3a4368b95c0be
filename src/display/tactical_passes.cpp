/*
 * Redraws the ground picture of the map view piece by piece during pass 1 of Tactical::Render.
 * Prepare_Regions moves the dirty areas along with the scroll, then the pass methods visit the two
 * scroll strips, the dirty cells and the dirty areas, or the whole view when forced. The rectangle
 * drawers behind them find cells with Walk_Cells and objects in the ground layer. The passes share
 * DirtyAreas and DirtyCells without emptying them, so Prepare_Regions must come first and the
 * caller clears both lists after the last pass.
 */
#include <vector>

#include "app/globals.h"
#include "display/dirty_area.h"
#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "display/tactical_pass2.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "map/objects/terrain.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "rules/terrain_type.h"

namespace {

constexpr int32_t CELL_W = 60;
constexpr int32_t CELL_H = 30;
constexpr int32_t ROW_PIXELS = 15;
// How far in front of a dirty cell raised ground may cover it.
constexpr int32_t FRONT_STEPS = 12;

// Reports a region to the Region_Trace hook when one is set; drawing does not depend on it.
void Trace(const char* pass, const TRect<int32_t>& rect)
{
    if (Tactical::Region_Trace != nullptr) {
        Tactical::Region_Trace(pass, rect);
    }
}

TRect<int32_t> View()
{
    return TacticalRect;
}

// The flat diamond's box of a cell at height 0, in surface pixels.
TRect<int32_t> Cell_Box(const Tactical& view, const CellClass& cell)
{
    // Height 0 is passed on purpose, so a raised cell still gets its flat box. The point is the
    // middle of the box's top edge: client point (300, 100) in a view at (0, 16) gives the box
    // (270, 116, 60, 30).
    Point2D p;
    view.Coord_To_Client(Coordinate(cell.MapCoords.X * 256, cell.MapCoords.Y * 256, 0), p);
    const TRect<int32_t> t = View();
    return TRect<int32_t>(p.X - CELL_W / 2 + t.X, p.Y + t.Y, CELL_W, CELL_H);
}

// The drawing point the cell routines take: the box's corner, its Y in
// client pixels (the routines add the view's Y themselves).
Point2D Draw_Point(const TRect<int32_t>& box)
{
    return Point2D(box.X, box.Y - View().Y);
}

// A cell's tile rectangle in surface pixels.
TRect<int32_t> Tile_Box(const CellClass& cell)
{
    const TRect<int32_t> r = cell.Tile_Rect();
    // Only X is moved by the view's origin; the Y of Tile_Rect is taken as a surface Y already.
    // Adding the view's Y here would shift the overlap tests.
    return TRect<int32_t>(r.X + View().X, r.Y, r.Width, r.Height);
}

// The walk of a rectangle drawer: rows down the screen half a cell at a
// time, each row a cell-width step to the right. `visit` gets each cell of
// the map on the way.
struct Walk {
    // Rows and columns walked beyond what the rectangle's size asks for. The extra rows lie below
    // it, where raised cells can still stand up into it.
    int32_t RowMargin;
    int32_t ColumnMargin;
    // Cells added to the start cell, to begin a little outside the rectangle's corner.
    int32_t StartX;
    int32_t StartY;
    // True visits the same rows from the bottom of the screen to the top.
    bool Upward;
    // True lifts a negative start position to 0 before the start offset is added.
    bool ClampStart;
};

// Visits more cells than the rectangle shows, so the visitor has to test the overlap itself. With
// TILE_WALK a 60 by 30 rectangle gives 30 / 15 + 17 = 19 rows of 60 / 60 + 4 = 5 cells.
template <class Visit>
void Walk_Cells(const Tactical& view, const TRect<int32_t>& rect, const Walk& walk, Visit visit)
{
    const TRect<int32_t> t = View();
    Point2D world(rect.X + view.TopLeft.X - t.X, rect.Y + view.TopLeft.Y - t.Y);
    Point2D lepton = view.Pixel_To_Coord2D(world);
    if (walk.ClampStart) {
        lepton.X = std::max(lepton.X, 0);
        lepton.Y = std::max(lepton.Y, 0);
    }
    // A cell is 256 leptons wide. The shift rounds down, so -1 becomes cell -1, where a division
    // would give 0.
    const int32_t x0 = lepton.X >> 8;
    const int32_t y0 = lepton.Y >> 8;
    const int32_t rows = rect.Height / ROW_PIXELS + walk.RowMargin;
    const int32_t columns = rect.Width / CELL_W + walk.ColumnMargin;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t r = walk.Upward ? rows - 1 - i : i;
        // Going down, the rows step by turns in Y and in X: row 1 adds (0, 1), row 2 adds (1, 1),
        // row 3 adds (1, 2). Each step is 15 pixels down the screen, and the start zigzags half a
        // cell instead of drifting sideways.
        int32_t x = x0 + r / 2 + walk.StartX;
        int32_t y = y0 + (r + 1) / 2 + walk.StartY;
        for (int32_t c = 0; c < columns; ++c, ++x, --y) {
            const Cell cell(x, y);
            // The margins run past the map's edge, so cells outside it are dropped before the
            // lookup.
            if (TheMap.In_Map(cell)) {
                visit(*TheMap[cell]);
            }
        }
    }
}

constexpr Walk TILE_WALK{17, 4, -2, 0, false, false};
// The overlay walk is the one that goes upward and clamps its start.
constexpr Walk OVERLAY_WALK{22, 4, -4, -2, true, true};
constexpr Walk EXTRA_WALK{20, 7, -2, 3, false, false};

// Where the regions of a pass come from, in its order.
enum class Order { STRIPS_FIRST, STRIPS_LAST };

// Runs one pass over its regions. `draw` gets the strips and dirty areas, `draw_cell` the flat box
// of a dirty cell, which is not clipped to the view. Regions may overlap, so a drawer must bear
// being run twice over the same pixels.
template <class Draw, class DrawCell>
void For_Regions(Tactical& view, const char* pass, const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced,
                 Order order, Draw draw, DrawCell draw_cell)
{
    const auto take = [&](const TRect<int32_t>& rect) {
        Trace(pass, rect);
        draw(rect);
    };
    // The whole view covers the strips, cells and areas, so a forced pass needs no other region.
    if (forced) {
        take(View());
        return;
    }
    const auto strips = [&] {
        // A strip is empty when the view did not scroll along that axis.
        if (!v.Is_Empty()) take(v);
        if (!h.Is_Empty()) take(h);
    };
    if (order == Order::STRIPS_FIRST) strips();
    for (int32_t i = 0; i < view.DirtyCellCount; ++i) {
        CellClass* const cell = view.DirtyCells[i];
        // The list may hold null entries, which are passed over.
        if (cell != nullptr) {
            const TRect<int32_t> box = Cell_Box(view, *cell);
            Trace(pass, box);
            draw_cell(*cell, box);
        }
    }
    for (int32_t i = DirtyAreas.Count() - 1; i >= 0; --i) {
        const TRect<int32_t> rect = Rect_Intersect(DirtyAreas[i].Rect, View());
        if (!rect.Is_Empty()) take(rect);
    }
    if (order == Order::STRIPS_LAST) strips();
}

// For passes without a special cell drawer: the box of a dirty cell is drawn like any other
// rectangle.
template <class Draw>
void For_Regions(Tactical& view, const char* pass, const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced,
                 Order order, Draw draw)
{
    For_Regions(view, pass, v, h, forced, order, draw, [&](CellClass&, const TRect<int32_t>& box) { draw(box); });
}

void Alpha_Shapes(const TRect<int32_t>& rect)
{
    if (TacticalPass2Rows.Draw_Alpha_Shapes != nullptr) {
        TacticalPass2Rows.Draw_Alpha_Shapes(rect);
    }
}

void Reset_Ring(RingBufferClass* ring, const TRect<int32_t>& rect)
{
    if (ring != nullptr) {
        // The ring counts from its own area's corner, so the surface position is made relative to
        // it first.
        ring->Reset_Area(rect.X - ring->Area.X, rect.Y - ring->Area.Y, rect.Width, rect.Height);
    }
}

// The sub-tile record of the cell's tile; null for none.
const uint8_t* Tile_Record(const CellClass& cell)
{
    const CellTileChoice tile = Cell_Tile_Choice(cell, false);
    if (tile.Type == nullptr || tile.Type->Get_Image() == nullptr) {
        return nullptr;
    }
    // A clear tile uses sub-tile 0 whatever index the cell holds; other indexes go through
    // Limit_SubTile for that tile type.
    return tile.Type->SubTile_Record(tile.Clear ? 0 : Limit_SubTile(*tile.Type, cell.IsoTileSubIndex));
}

}  // namespace

// Must run before the drawing passes, with the same scroll that moved the picture. It brings the
// dirty areas to their new place, drops those that left the view and resets the depth under the
// rest.
void Tactical::Prepare_Regions(bool forced, int32_t dx, int32_t dy, const TRect<int32_t>&)
{
    Trace("prepare", forced ? View() : TRect<int32_t>());
    // A forced redraw covers the whole view, and Render's pass 0 clears the depth and alpha
    // buffers for it.
    if (forced) {
        return;
    }
    for (int32_t i = 0; i < DirtyAreas.Count();) {
        DirtyAreaStruct& area = DirtyAreas[i];
        // The areas were noted before the scroll. If the view moves 10 pixels right, dx is -10 and
        // an area at X 200 now lies at 190.
        area.Rect = Rect_Intersect(TRect<int32_t>(area.Rect.X + dx, area.Rect.Y + dy, area.Rect.Width,
                                                  area.Rect.Height),
                                   View());
        if (area.Rect.Is_Empty()) {
            // The index stays where it is after a deletion, so the entry that moves into this
            // place is looked at too.
            DirtyAreas.Delete(i);
            continue;
        }
        Reset_Ring(ZBuffer, area.Rect);
        ++i;
    }
    for (int32_t i = 0; i < DirtyCellCount; ++i) {
        if (CellClass* const cell = DirtyCells[i]) {
            const TRect<int32_t> box = Cell_Box(*this, *cell);
            Trace("prepare", box);
            cell->Draw_Plain_Tile(Draw_Point(box), Rect_Intersect(box, View()));
        }
    }
}

// Writes the darkness that the tile pass afterwards draws through, so it has to come before that
// pass. Unlike the others it takes the dirty cells first and only those areas that ask for their
// shroud again.
void Tactical::Draw_Shroud_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, const TRect<int32_t>& interior,
                                bool forced)
{
    const auto take = [this](const TRect<int32_t>& rect) {
        Trace("shroud", rect);
        Draw_Shroud_In_Rect(rect);
    };
    if (forced) {
        take(View());
        return;
    }
    for (int32_t i = 0; i < DirtyCellCount; ++i) {
        if (CellClass* const cell = DirtyCells[i]) {
            // An opened cell draws no darkness of its own: what covered it
            // goes first, and the cells meeting its box darken it again.
            const TRect<int32_t> box = Rect_Intersect(Cell_Box(*this, *cell), View());
            if (!box.Is_Empty()) {
                // Without the reset the new darkness would be laid over the old, and an opened
                // cell would stay dark.
                Reset_Ring(ABuffer, box);
                take(box);
            }
        }
    }
    // The strips get no reset here: pass 0 scrolled the alpha buffer with the neutral value as its
    // fill.
    if (!v.Is_Empty()) take(v);
    if (!h.Is_Empty()) take(h);
    for (int32_t i = DirtyAreas.Count() - 1; i >= 0; --i) {
        if (!DirtyAreas[i].RedrawShroud) {
            continue;
        }
        // Clipped to the interior, not the view, so the reset and redraw leave alone the strips
        // just drawn. With a view 800 wide scrolled by 10, an area's part in the 10-pixel strip is
        // dropped.
        const TRect<int32_t> rect = Rect_Intersect(DirtyAreas[i].Rect, interior);
        if (!rect.Is_Empty()) {
            Reset_Ring(ABuffer, rect);
            take(rect);
        }
    }
}

// The one pass with its own drawer for dirty cells, because raised ground in front may cover the
// cell and has to be drawn again after it.
void Tactical::Draw_Tile_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(
        *this, "tile", v, h, forced, Order::STRIPS_FIRST, [this](const TRect<int32_t>& r) { Draw_Tiles_In_Rect(r); },
        [this](CellClass& cell, const TRect<int32_t>& box) { Draw_Dirty_Cell_Tile(cell, box); });
}

void Tactical::Draw_Fogged_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(*this, "fogged", v, h, forced, Order::STRIPS_FIRST,
                [](const TRect<int32_t>& r) { FoggedObjectClass::Draw_All(r); });
}

void Tactical::Draw_Overlay_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(*this, "overlay", v, h, forced, Order::STRIPS_FIRST,
                [this](const TRect<int32_t>& r) { Draw_Overlays_In_Rect(r); });
}

// Here and in the building pass the strips come last, after the dirty cells and areas.
void Tactical::Draw_Terrain_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(*this, "terrain", v, h, forced, Order::STRIPS_LAST,
                [this](const TRect<int32_t>& r) { Draw_Static_Terrain(r); });
}

void Tactical::Draw_Tile_Extra_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(*this, "tile extra", v, h, forced, Order::STRIPS_FIRST,
                [this](const TRect<int32_t>& r) { Draw_Tile_Extras_In_Rect(r); });
}

void Tactical::Draw_Building_Pass(const TRect<int32_t>& v, const TRect<int32_t>& h, bool forced)
{
    For_Regions(*this, "building", v, h, forced, Order::STRIPS_LAST,
                [this](const TRect<int32_t>& r) { Draw_Buildings_In_Rect(r); });
}

void Tactical::Draw_Tiles_In_Rect(const TRect<int32_t>& rect)
{
    Walk_Cells(*this, rect, TILE_WALK, [&](CellClass& cell) {
        // The overlap is tested on the tile's real rectangle, while the drawing point comes from
        // the flat box. Testing the flat box would lose raised tiles whose image reaches into the
        // rectangle from below.
        if (!Rect_Intersect(Tile_Box(cell), rect).Is_Empty()) {
            cell.Draw_Tile(Draw_Point(Cell_Box(*this, cell)), rect);
        }
    });
}

void Tactical::Draw_Shroud_In_Rect(const TRect<int32_t>& rect)
{
    Walk_Cells(*this, rect, TILE_WALK, [&](CellClass& cell) {
        // The darkness lies on the flat box, whatever the cell's height.
        const TRect<int32_t> box = Cell_Box(*this, cell);
        if (!Rect_Intersect(box, rect).Is_Empty()) {
            cell.Draw_Shroud_Fog(Draw_Point(box), rect);
        }
    });
    // Called once for the rectangle after its cells, so the light shapes go over darkness that is
    // already in place.
    Alpha_Shapes(rect);
}

void Tactical::Draw_Overlays_In_Rect(const TRect<int32_t>& rect)
{
    const TRect<int32_t> t = View();
    const auto on_surface = [&t](const TRect<int32_t>& r) { return TRect<int32_t>(r.X + t.X, r.Y, r.Width, r.Height); };
    // Two full walks: the overlays of the whole rectangle go first, then the shadows. Index -1
    // means the cell has no overlay.
    Walk_Cells(*this, rect, OVERLAY_WALK, [&](CellClass& cell) {
        if (cell.OverlayTypeIndex != -1 && !Rect_Intersect(on_surface(cell.Overlay_Rect()), rect).Is_Empty()) {
            cell.Draw_Overlay(Draw_Point(Cell_Box(*this, cell)), rect);
        }
    });
    Walk_Cells(*this, rect, OVERLAY_WALK, [&](CellClass& cell) {
        if (cell.OverlayTypeIndex != -1 && !Rect_Intersect(on_surface(cell.Overlay_Shadow_Rect()), rect).Is_Empty()) {
            cell.Draw_Overlay_Shadow(Draw_Point(Cell_Box(*this, cell)), rect);
        }
    });
}

void Tactical::Draw_Tile_Extras_In_Rect(const TRect<int32_t>& rect)
{
    Walk_Cells(*this, rect, EXTRA_WALK, [&](CellClass& cell) {
        if (!Rect_Intersect(Tile_Box(cell), rect).Is_Empty()) {
            cell.Draw_Tile_Extra(Draw_Point(Cell_Box(*this, cell)), rect);
        }
    });
}

namespace {

// The object's picture overlaps the rectangle, both in surface pixels.
bool Picture_Overlaps(const ObjectClass& object, const TRect<int32_t>& rect)
{
    // The image rectangle is in client pixels, so both X and Y are moved by the view's origin,
    // unlike the tile and overlay rectangles.
    const TRect<int32_t> image = object.Get_Image_Rect();
    const TRect<int32_t> t = View();
    return !Rect_Intersect(TRect<int32_t>(image.X + t.X, image.Y + t.Y, image.Width, image.Height), rect).Is_Empty();
}

}  // namespace

// Draws the terrain objects that do not animate, walking the ground layer from its end. One that
// spans several regions is drawn in each, clipped to it.
void Tactical::Draw_Static_Terrain(const TRect<int32_t>& rect)
{
    LayerClass& layer = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = layer.Count() - 1; i >= 0; --i) {
        auto* const terrain = dynamic_cast<TerrainClass*>(layer[i]);
        if (terrain == nullptr || !terrain->IsActive || (terrain->Class != nullptr && terrain->Class->IsAnimated)) {
            continue;
        }
        if (Picture_Overlaps(*terrain, rect)) {
            TRect<int32_t> clip = rect;
            terrain->Draw_Clipped(clip, true, 0);
            // Marks the object as drawn, so it does not ask for another redraw.
            terrain->IsToDisplay = false;
        }
    }
}

// Takes the ground layer in forward order, the reverse of the terrain drawer, and draws the
// buildings whose picture meets the rectangle.
void Tactical::Draw_Buildings_In_Rect(const TRect<int32_t>& rect)
{
    LayerClass& layer = DisplayClass::Layer[LAYER_GROUND];
    for (int32_t i = 0; i < layer.Count(); ++i) {
        ObjectClass* const object = layer[i];
        if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
            continue;
        }
        if (Picture_Overlaps(*object, rect)) {
            TRect<int32_t> clip = rect;
            object->Draw_Clipped(clip, true, 0);
            object->IsToDisplay = false;
        }
    }
}

// Redraws the tiles in the box, then looks up to 12 steps down the screen for ground high enough
// to cover it. Each step tries the cell straight in front and its two side neighbours.
void Tactical::Draw_Dirty_Cell_Tile(CellClass& cell, const TRect<int32_t>& box)
{
    const TRect<int32_t> t = View();
    // The shroud pass drew the darkness of the whole box again, so every
    // tile seen in it is drawn again through it, not the cell's own alone.
    Draw_Tiles_In_Rect(Rect_Intersect(box, t));
    const Cell at = cell.MapCoords;
    for (int32_t k = 0; k < FRONT_STEPS; ++k) {
        // One step along both axes lies 30 pixels lower, which two levels of 15 pixels make up
        // for.
        const int32_t threshold = 2 * k;
        static constexpr int32_t Offsets[3][2] = {{0, 1}, {1, 1}, {1, 0}};
        for (int32_t n = 0; n < 3; ++n) {
            const Cell front(at.X + k + Offsets[n][0], at.Y + k + Offsets[n][1]);
            if (!TheMap.In_Map(front)) {
                continue;
            }
            CellClass& other = *TheMap[front];
            // Levels above what the step calls for. At k = 2 the middle cell is 3 cells in front,
            // 90 pixels lower; at level 6 it is lifted 90 pixels and lies exactly on the box, with
            // d = 6 - 4 = 2.
            const int32_t d = other.Level - threshold;
            const int32_t rise = other.SlopeType != 0 ? 1 : 0;
            const bool middle = n == 1;
            // The middle cell covers the box from 15 pixels too low (d = 1) to 15 too high (d =
            // 3); a side cell counts only at d = 1. A slope one level short (d = -1) still counts,
            // for its raised part.
            bool redraw = (middle && d >= 1 && d <= 3) || (!middle && d == 1) || (d < 0 && d + rise >= 0);
            // At d = 0 the plain tile ends short of the box, so only a tile flagged as having an
            // extra image is drawn again.
            if (!redraw && d == 0) {
                const uint8_t* const record = Tile_Record(other);
                redraw = record != nullptr && (TileFileView::Flags(record) & TileFileView::FLAG_EXTRA) != 0;
            }
            if (redraw) {
                const Point2D p = Cell_Offset_To_Pixel(front.X, front.Y);
                const TRect<int32_t> own(p.X - TopLeft.X - CELL_W / 2 + t.X, p.Y - TopLeft.Y + t.Y, CELL_W, CELL_H);
                // The clip is the whole view, so the front tile is drawn complete, also outside
                // the dirty box.
                other.Draw_Tile(Draw_Point(own), t);
            }
        }
    }
}

bool Tactical::Any_Building_Needs_Redraw(const TRect<int32_t>& window) const
{
    // The window comes in client pixels and is moved to world pixels, as Coord_To_Pixel gives
    // them.
    const TRect<int32_t> world(window.X + TopLeft.X, window.Y + TopLeft.Y, window.Width, window.Height);
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        if (building == nullptr || building->InLimbo || !building->IsToDisplay || !building->IsVisible) {
            continue;
        }
        const Point2D p = Coord_To_Pixel(building->Docking_Coord());
        // Tests the docking point, not the picture, and counts both edges: in a window 800 wide a
        // point at 800 is still inside.
        if (p.X >= world.X && p.X <= world.Right() && p.Y >= world.Y && p.Y <= world.Bottom()) {
            return true;
        }
    }
    return false;
}

// Turns the redraw marks of buildings into dirty areas, which is why it runs before
// Prepare_Regions. The window is in surface pixels here, not client pixels.
void Tactical::Register_Redrawn_Buildings(const TRect<int32_t>& window)
{
    LayerClass& layer = DisplayClass::Layer[LAYER_GROUND];
    const TRect<int32_t> t = View();
    for (int32_t i = 0; i < layer.Count(); ++i) {
        ObjectClass* const object = layer[i];
        if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING || !object->IsToDisplay) {
            continue;
        }
        const TRect<int32_t> image = object->Get_Image_Rect();
        const TRect<int32_t> rect(image.X + t.X, image.Y + t.Y, image.Width, image.Height);
        if (!Rect_Intersect(rect, window).Is_Empty()) {
            Register_Dirty_Area(rect, false);
        }
        // Cleared for buildings outside the window too, so their mark does not last into the next
        // frame.
        object->IsToDisplay = false;
    }
}
