/*
 * Keeps the map view's position and turns map coordinates into screen pixels and back. Scroll and
 * Focus_On only record a wish; AI carries it out through Set_Tactical_Centre, which clamps the
 * centre and derives TopLeft from it. The client conversions, the visible-object list and the
 * dirty-cell queue all measure from that TopLeft, so a centre written directly would leave them
 * behind. Saving and loading share one field walk, after which Load rebuilds what depends on the
 * current screen.
 */
#include "display/tactical.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "display/dirty_area.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "foundation/float_to_long.h"
#include "foundation/wide_char.h"
#include "graphics/surface/surface.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/save_stream.h"
#include "rules/rules.h"

TRect<int32_t> TacticalRect;
// Has static storage, so the function pointer is null before any owner runs; AI tests it before
// calling.
TacticalViewRows TacticalRows;

// Sizes the half-view offset in Set_Tactical_Centre, while the centre clamp and the visible-object
// bounds read TacticalRect. A change of view size therefore has to reach both rectangles.
TRect<int32_t> Tactical::ViewRect;
Tactical::VisibleObjectStruct Tactical::VisibleObjects[Tactical::MAX_VISIBLE_OBJECTS];

namespace {

// One screen step per direction, north first, clockwise.
constexpr Point2D ScrollSteps[8] = {
    Point2D(0, -1), Point2D(1, -1), Point2D(1, 0), Point2D(1, 1),
    Point2D(0, 1),  Point2D(-1, 1), Point2D(-1, 0), Point2D(-1, -1),
};

// A count the renderer walks: a saved one past the slots fails the load.
void Transfer_Count(SaveStream& out, const int32_t& count, int32_t)
{
    // The limit is not needed when writing. The parameter exists so that Transfer_Fields can make
    // the same call for either stream type.
    out.Write(count);
}
void Transfer_Count(LoadStream& in, int32_t& count, int32_t maximum)
{
    in.Read_Count(count, maximum);
}

template <class Stream, class Point>
void Transfer_Point(Stream& stream, Point& point)
{
    Transfer(stream, point.X);
    Transfer(stream, point.Y);
}

// One template serves both directions, so the order of these statements is the saved layout.
// Moving, adding or dropping a line changes the record for saving and loading alike, and old
// records would then be read out of step.
template <class Stream, class View>
void Transfer_Fields(Stream& stream, View& view)
{
    for (auto& unit : view.CentreText) {
        Transfer(stream, unit);
    }
    Transfer(stream, view.CentreShapeFrame);
    Transfer(stream, view.LastAIFrame);
    Transfer_Point(stream, view.TopLeft);
    Transfer_Point(stream, view.LastTopLeft);
    Transfer_Point(stream, view.PanStart);
    Transfer_Point(stream, view.PanTarget);
    Transfer(stream, view.PanRate);
    Transfer(stream, view.PanProgress);
    // Limited to 799 on load because Mark_Cell_Dirty uses this count as an index into DirtyCells.
    // All 800 slots follow whatever the count is, which keeps the record's shape fixed.
    Transfer_Count(stream, view.DirtyCellCount, Tactical::MAX_DIRTY_CELLS);
    for (auto& cell : view.DirtyCells) {
        Transfer(stream, cell);
    }
    Transfer_Point(stream, view.Centre);
    Transfer_Point(stream, view.LastCentre);
    Transfer_Point(stream, view.RequestedCentre);
    Transfer(stream, view.IsViewReset);
    Transfer(stream, view.IsViewChanged);
    Transfer_Point(stream, view.BandStart);
    Transfer_Point(stream, view.BandEnd);
    Transfer(stream, view.AnimationFrame);
    Transfer(stream, view.AnimationTimer.Started);
    Transfer(stream, view.AnimationTimer.Reserved);
    Transfer(stream, view.AnimationTimer.Duration);
    // Read without a limit, which is harmless only because Load sets the count to 0 before
    // anything walks the list.
    Transfer(stream, view.VisibleObjectCount);
    for (auto& row : view.PixelToLepton.Row) {
        for (auto& term : row) {
            Transfer(stream, term);
        }
    }
}

}  // namespace

Tactical::Tactical()
    : CentreText{}
    , CentreShapeFrame(-1)
    , LastAIFrame(-1)
    , PanRate(0)
    , PanProgress(0)
    , DirtyCellCount(0)
    , DirtyCells{}
    , IsViewReset(true)
    , IsViewChanged(false)
    , AnimationFrame(0)
    , VisibleObjectCount(0)
    // Single-precision factors as written, not 128/30 and 128/15.
    , PixelToLepton(4.2667f, 8.5334f, 0, 0, -4.2667f, 8.5334f, 0, 0, 0, 0, 1, 0)
    , Zoom(1.0)
{
    AnimationTimer.Start(0);
}

// Zoom is set here because it is not part of the saved record, so Load would never give it a
// value.
Tactical::Tactical(const NoInitClass& marker)
    : AbstractClass(marker)
    , Zoom(1.0)
{
}

Tactical::~Tactical()
{
    // Another view may already have taken the pointer's place; only a pointer to this view is
    // cleared.
    if (TacticalMap == this) {
        TacticalMap = nullptr;
    }
}

HRESULT Tactical::Save(IStream* stream, int32_t clear_dirty)
{
    SaveStream out(stream);
    Save_Common(out, clear_dirty != 0);
    Transfer_Fields(out, *this);
    return out.Result();
}

HRESULT Tactical::Load(IStream* stream)
{
    LoadStream in(stream);
    const HRESULT result = Load_Common(in);
    if (FAILED(result)) {
        return result;
    }
    Transfer_Fields(in, *this);
    if (FAILED(in.Result())) {
        return in.Result();
    }
    // Forces a terminator into the last unit, so that a record with 64 non-zero units cannot make
    // readers run past the array.
    CentreText[CENTRE_TEXT_SIZE - 1] = 0;
    // The pan interpolates with these every frame.
    if (!std::isfinite(PanRate) || !std::isfinite(PanProgress)) {
        return E_FAIL;
    }
    AnimationTimer.Start(0);
    // The list itself is static and not saved, so a loaded count would refer to entries left from
    // before the load.
    VisibleObjectCount = 0;
    // Recomputes TopLeft for the present view size instead of keeping the saved one. It also sets
    // RequestedCentre to the centre, so a scroll pending at save time is dropped.
    Set_Tactical_Centre(Centre);
    return S_OK;
}

void Tactical::Detach(AbstractClass* target, bool)
{
    // Entries are nulled, not removed, so the indexes of the others stay valid. Callers of
    // Visible_Object must expect null even below the count.
    for (int32_t index = 0; index < VisibleObjectCount; ++index) {
        if (VisibleObjects[index].Object == target) {
            VisibleObjects[index].Object = nullptr;
        }
    }
    // The null test matters: without it a null target would equal an empty PlaceObject and reset
    // the cursor and placement fields.
    if (target != nullptr && GameMap.PlaceObject == target) {
        GameMap.Set_Cursor_Shape(nullptr);
        GameMap.PlaceObject = nullptr;
        GameMap.PlaceType = nullptr;
        GameMap.PlaceHouse = -1;
    }
}

void Tactical::AI()
{
    if (TacticalRows.Playback_Active != nullptr && TacticalRows.Playback_Active()) {
        return;
    }

    bool panned = false;
    // AI may run several times within one game frame. This check advances the pan and the
    // animation once per frame, while scroll requests below are still served on every call.
    if (LastAIFrame != GameFrame) {
        if (GameActive && PanTarget != Point2D() && PanRate != 0) {
            // Progress runs from 0 to 1 and is capped, so the last step lands on the target. At
            // speed 4 the rate is 0.06: 16 frames reach 0.96 and the 17th is cut to 1.
            PanProgress = std::min(PanProgress + PanRate, 1.0f);
            const Coordinate at = Lerp_Coords(Coordinate(PanStart.X, PanStart.Y, 0),
                                              Coordinate(PanTarget.X, PanTarget.Y, 0), PanProgress);
            // The position was computed above, so clearing the end points here does not disturb
            // the final step. A target of (0, 0) marks the pan as finished.
            if (PanProgress >= 1.0f) {
                PanTarget = PanStart = Point2D();
                PanRate = PanProgress = 0;
            }
            // This also overwrites RequestedCentre, so scrolling asked for during a pan is
            // discarded, not saved up for its end.
            Set_Tactical_Centre(Point2D(at.X, at.Y));
            panned = true;
        }
        if (AnimationTimer.Expired()) {
            // Ticks between waypoint-marker frames.
            AnimationTimer.Start(Rules->WaypointAnimationSpeed);
            ++AnimationFrame;
        }
    }
    LastAIFrame = GameFrame;

    // While a pan runs it overrides scroll requests.
    if (RequestedCentre != Centre && !panned) {
        Set_Tactical_Centre(RequestedCentre);
    }
}

bool Tactical::Draw_Coord_Line(const Coordinate& from, const Coordinate& to, unsigned color, bool style)
{
    Point2D start;
    Point2D end;
    // The results are ignored on purpose: both points are set even when they lie far outside the
    // view, and a line between them may still cross it.
    Coord_To_Client(from, start);
    Coord_To_Client(to, end);
    if (DrawingSurface != nullptr) {
        DrawingSurface->Draw_Line_Special_A(TacticalRect, start, end, color, 14 - Z_To_Pixels(from.Z),
                                            14 - Z_To_Pixels(to.Z), style);
    }
    return true;
}

Point2D Tactical::Coord_To_Pixel(const Coordinate& coord)
{
    Point2D pixel = Coord2D_To_Pixel(coord);
    pixel.Y -= Z_To_Pixels(coord.Z);
    return pixel;
}

Point2D Tactical::Coord2D_To_Pixel(const Coordinate& coord)
{
    // One cell is 256 leptons, and a step of one cell along X moves 30 pixels right and 15 down.
    // For (256, 0) this gives (30, 15); for (0, 256) it gives (-30, 15).
    return Point2D((30 * coord.X - 30 * coord.Y) / 256, (15 * coord.X + 15 * coord.Y) / 256);
}

Point2D Tactical::Cell_Offset_To_Pixel(int32_t a, int32_t b)
{
    return Point2D(30 * a - 30 * b, 15 * a + 15 * b);
}

Point2D Tactical::Lepton_To_Pixel_Wide(int32_t a, int32_t b)
{
    return Point2D((30 * a - 30 * b) / 256 + 15360, (15 * a + 15 * b) / 256);
}

int32_t Tactical::Z_To_Pixels(int32_t z)
{
    // From seven levels up the projection falls a pixel short.
    return int32_t(Float_To_Long(z * HeightPixelsPerLepton + (z >= 728 ? 1 : 0) + 0.5));
}

int32_t Tactical::Pixels_To_Z(int32_t pixels)
{
    // Takes off the half pixel that Z_To_Pixels adds. The extra pixel added there from 728 leptons
    // up is not taken back, so the two are not exact inverses at such heights.
    return int32_t(Float_To_Long((pixels - 0.5) * HeightLeptonsPerPixel));
}

Point2D Tactical::Pixel_To_Coord2D(const Point2D& pixel) const
{
    // Inverse of Coord2D_To_Pixel for ground at height 0. Pixel (30, 15) gives X = 4.2667 * 30 +
    // 8.5334 * 15, about 256, and Y = 0, which is one cell along X.
    const Vector3 leptons =
        PixelToLepton.Transform_Point(Vector3(static_cast<float>(pixel.X), static_cast<float>(pixel.Y), 0));
    return Point2D(int32_t(Float_To_Long(leptons.X)), int32_t(Float_To_Long(leptons.Y)));
}

bool Tactical::Coord_To_Client(const Coordinate& coord, Point2D& out) const
{
    out = Coord_To_Pixel(coord) - TopLeft;
    return out.X >= -360 && out.X <= ViewRect.Width + 360 && out.Y >= -180 && out.Y <= ViewRect.Height + 180;
}

Coordinate Tactical::Client_To_Coord(const Point2D& client) const
{
    if (client.X < ViewRect.Width && client.Y < ViewRect.Y + ViewRect.Height) {
        const Point2D leptons = Pixel_To_Coord2D(client + TopLeft);
        return Coordinate(leptons.X, leptons.Y, 0);
    }
    return Coordinate();
}

Coordinate Tactical::World_Pixel_To_Coord(const Point2D& pixel) const
{
    if (pixel.X < ViewRect.Width && pixel.Y < ViewRect.Height) {
        const Point2D leptons = Pixel_To_Coord2D(pixel);
        return Coordinate(leptons.X, leptons.Y, 0);
    }
    return Coordinate();
}

bool Tactical::Clamp_Centre(Point2D& centre) const
{
    const int32_t width = TacticalRect.Width;
    const int32_t height = TacticalRect.Height;
    const int32_t size_width = GameMap.MapRect.Width;
    const TRect<int32_t>& local = GameMap.LocalRect;

    // The limits apply to the centre, hence the half view added to each minimum and the full view
    // taken off each maximum. With a view 640 wide, a map width of 50 and a local area at X 2 with
    // width 46, min_x is 320 + 30 * (4 - 50) = -1060 and max_x is -1060 + 2760 - 640 = 1060.
    const int32_t min_x = width / 2 + 30 * (2 * local.X - size_width);
    const int32_t max_x = min_x + 60 * local.Width - width;
    const int32_t min_y = height / 2 + 15 * (size_width + 2 * local.Y - 5);
    const int32_t max_y = min_y + 30 * local.Height + 135 - height;

    // Maximum first, so that the minimum wins when the view is larger than
    // the local area.
    const Point2D before = centre;
    centre.Y = std::max(std::min(centre.Y, max_y), min_y);
    centre.X = std::max(std::min(centre.X, max_x), min_x);
    return centre != before;
}

void Tactical::Set_Tactical_Centre(const Point2D& centre)
{
    Point2D clamped = centre;
    const bool moved = Clamp_Centre(clamped);
    Centre = (moved && !MapEditing) ? clamped : centre;
    RequestedCentre = Centre;
    TopLeft = Centre - Point2D(ViewRect.Width / 2, ViewRect.Height / 2);
    IsViewChanged = true;
}

void Tactical::Set_Tactical_Position(const Coordinate& coord)
{
    Set_Tactical_Centre(Coord_To_Pixel(coord));
}

void Tactical::Set_View_Rect(const TRect<int32_t>& rect)
{
    ViewRect = rect;
    Set_Tactical_Centre(RequestedCentre);
}

void Tactical::Scroll(int32_t direction, int32_t distance)
{
    if (direction < 0 || direction > 7) {
        return;
    }
    const Point2D step = ScrollSteps[direction];
    // Requests add up until the next AI call and are not clamped here. A diagonal moves the full
    // distance on both axes: direction 1 with distance 10 adds (10, -10).
    RequestedCentre += Point2D(step.X * distance, step.Y * distance);
}

int32_t Tactical::Can_Scroll(int32_t direction) const
{
    if (direction < 0 || direction > 7) {
        return -1;
    }
    const Point2D moved = Centre + ScrollSteps[direction];
    Point2D clamped = moved;
    // Mirrors the clamp rule of Set_Tactical_Centre without moving the view. Along an edge a
    // diagonal can still count as possible: at the lowest centre, direction 3 has its Y clamped
    // back but its X still moves, so the result is 1.
    const Point2D result = (Clamp_Centre(clamped) && !MapEditing) ? clamped : moved;
    return result == Centre ? -1 : 1;
}

void Tactical::Focus_On(const Coordinate& coord, int32_t speed)
{
    // Scenario and AI data pick the speed.
    speed = std::clamp(speed, 0, 4);
    PanProgress = 0;
    PanRate = PanRates[speed];
    PanTarget = Coord_To_Pixel(coord);
    // Starting from the present centre lets a new call replace a running pan without a jump.
    PanStart = Centre;
}

bool Tactical::Register_Visible_Object(ObjectClass* object, int32_t x, int32_t y)
{
    if (VisibleObjectCount >= MAX_VISIBLE_OBJECTS) {
        return false;
    }
    if (x < -32 || x > TacticalRect.Width + 32 || y < -32 || y > TacticalRect.Height + 32) {
        return false;
    }
    // Stored with TopLeft added, so an entry keeps its place in the world if the view moves
    // afterwards.
    VisibleObjects[VisibleObjectCount++] = {object, x + TopLeft.X, y + TopLeft.Y};
    return true;
}

ObjectClass* Tactical::Visible_Object(int32_t index) const
{
    if (index < 0 || index >= VisibleObjectCount) {
        return nullptr;
    }
    return VisibleObjects[index].Object;
}

void Tactical::Set_Centre_Message(const char16_t* text, int32_t frame)
{
    Wide_Copy(CentreText, text, CENTRE_TEXT_SIZE);
    CentreShapeFrame = frame;
}

int32_t Tactical::Cell_Slope_At(const Coordinate& coord) const
{
    return TheMap.Cell_At_Coord(coord)->SlopeType;
}

void Tactical::Mark_Cell_Dirty(CellClass* cell)
{
    if (GameMap.RedrawLevel != 0 || cell->DirtyFrame == GameFrame ||
        ((cell->Flags & CELL_MAPPED) == 0 && cell->NeedsRedraw == 0)) {
        return;
    }
    // Stamped before the position test, so a cell outside the view is tested only once a frame.
    // Its NeedsRedraw flag survives the early return below, which leaves the request standing for
    // a later frame.
    cell->DirtyFrame = GameFrame;
    // The centre at height 0: the cell's own height is not looked at.
    const Coordinate centre(cell->MapCoords.X * 256 + 128, cell->MapCoords.Y * 256 + 128, 0);
    // For cell (10, 4) the centre is (2688, 1152) leptons, which projects to world pixel (180,
    // 225) before TopLeft is taken off.
    const Point2D pixel = Coord2D_To_Pixel(centre) - TopLeft;
    const TRect<int32_t>& view = TacticalRect;
    if (pixel.X < view.X - 30 || pixel.X > view.X + view.Width + 30 || pixel.Y < -30 ||
        pixel.Y > view.Y + view.Height + 15) {
        return;
    }
    if (DirtyCellCount < MAX_DIRTY_CELLS) {
        DirtyCells[DirtyCellCount++] = cell;
    }
    cell->NeedsRedraw = 0;
    IsViewChanged = true;
}

void Tactical::Register_Dirty_Area(TRect<int32_t> rect, bool redraw_shroud)
{
    ::Register_Dirty_Area(rect, redraw_shroud);
}

void Tactical::Clear_Dirty_Areas()
{
    ::Clear_Dirty_Areas();
}
