/*
 * Draws lines between map points on the tactical view and works out what the ground around a
 * techno means for its depth, range and surroundings. The line methods check Can_Draw_Lines first,
 * turn map points into surface pixels, draw the end squares, then clip and draw the line. The cell
 * queries step through Neighbour, which gives null off the map, so each of them settles what a
 * missing cell means. Recoil_Update stands apart and advances one recoil by one frame.
 */
#include <algorithm>
#include <cstdint>

#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "graphics/blit/convert.h"
#include "graphics/color/rgb.h"
#include "graphics/surface/clip_line.h"
#include "graphics/surface/dsurface.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_sets.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"

namespace {

// ---- Lines ----

// Entry `index` of the drawing palette's normal row: a byte on 8-bit
// targets, a 16-bit pixel otherwise. False before the palette converter is
// made.
bool Palette_Entry(int32_t index, unsigned& out)
{
    if (PaletteDrawer == nullptr || PaletteDrawer->MidShade == nullptr) {
        return false;
    }
    // The converter's pixel size decides how MidShade is read; the mask keeps the index within 256
    // entries.
    if (PaletteDrawer->BytesPerPixel == 1) {
        out = static_cast<const uint8_t*>(PaletteDrawer->MidShade)[index & 0xFF];
    } else {
        out = static_cast<const uint16_t*>(PaletteDrawer->MidShade)[index & 0xFF];
    }
    return true;
}

unsigned Pixel_Of(const RGBClass& color)
{
    return DSurface::Pack_RGB(color.Red, color.Green, color.Blue);
}

// The map point as a pixel of the drawing surface: client pixels moved down
// by the tactical window's top.
Point2D Surface_Point(const Coordinate& coord)
{
    Point2D point;
    TacticalMap->Coord_To_Client(coord, point);
    point.Y += TacticalRect.Y;
    return point;
}

// The helpers below use TacticalMap and DrawingSurface without testing them, so each public line
// method must pass this check first.
bool Can_Draw_Lines()
{
    return TacticalMap != nullptr && DrawingSurface != nullptr;
}

// The 3 by 3 square ends at the point instead of centring on it: X 100 covers 98 to 100. It is cut
// to the tactical window so that nothing is painted outside.
void End_Square(const Point2D& point, unsigned color)
{
    const TRect<int> square = Rect_Intersect(TRect<int>(TacticalRect.X, TacticalRect.Y, TacticalRect.Width,
                                                        TacticalRect.Height),
                                             TRect<int>(point.X - 2, point.Y - 2, 3, 3));
    if (square.Is_Valid()) {
        DrawingSurface->Fill_Rect(square, color);
    }
}

// The line cut to the tactical window; false when nothing of it is inside.
bool Clip_To_Tactical(Point2D& a, Point2D& b)
{
    return Clip_Line(a, b, TRect<int>(TacticalRect.X, TacticalRect.Y, TacticalRect.Width, TacticalRect.Height));
}

// Takes its points by value because clipping moves them; the caller's ends stay as they were.
void Plain_Line(Point2D a, Point2D b, unsigned color)
{
    if (Clip_To_Tactical(a, b)) {
        DrawingSurface->Draw_Line(a, b, color);
    }
}

// The one-pixel-lower copy of a line and its end squares, in entry 0.
void Line_Shadow(const Point2D& a, const Point2D& b, unsigned from_color, unsigned to_color)
{
    // Callers draw this before the coloured line so that the line lies on top. Without a palette
    // the whole shadow is skipped, squares included.
    unsigned shadow = 0;
    if (!Palette_Entry(0, shadow)) {
        return;
    }
    const Point2D low_a(a.X, a.Y + 1);
    const Point2D low_b(b.X, b.Y + 1);
    End_Square(low_a, from_color);
    End_Square(low_b, to_color);
    Plain_Line(low_a, low_b, shadow);
}

// Point i of n along the straight line, per axis, truncated toward zero.
Coordinate Along(const Coordinate& from, const Coordinate& to, int32_t i, int32_t n)
{
    const auto axis = [i, n](int32_t a, int32_t b) {
        // The products are formed in 64 bits so that large coordinates cannot overflow. From 0 to
        // 100, point 1 of 32 is 3; points 0 and n hit the two ends exactly.
        return int32_t((int64_t(a) * (n - i) + int64_t(b) * i) / n);
    };
    return Coordinate(axis(from.X, to.X), axis(from.Y, to.Y), axis(from.Z, to.Z));
}

// ---- Cells ----

// The neighbour in direction 0..7; null off the map.
CellClass* Neighbour(CellClass* cell, int32_t direction)
{
    if (cell == nullptr) {
        return nullptr;
    }
    // The mask wraps the direction, so callers may pass d - 1 or d + 3 freely: -1 becomes 7.
    // NullCell is turned into null here so that callers need only one test.
    CellClass* const next = cell->Adjacent_Cell(direction & 7);
    return next == &MapClass::NullCell ? nullptr : next;
}

bool Has_Flag(const CellClass* cell, uint32_t flag)
{
    return cell != nullptr && (cell->Flags2 & flag) != 0;
}

// The body on the cell or, lying along the neighbour's axis, beside it.
bool Near_Bridge_Body(CellClass* cell, uint32_t body)
{
    if (Has_Flag(cell, body)) {
        return true;
    }
    // A neighbour in direction 0 or 4 counts only with the axis flag set, and one in direction 2
    // or 6 only with it clear; a bridge running the other way does not count as beside the cell.
    for (const int32_t direction : {0, 4}) {
        CellClass* const side = Neighbour(cell, direction);
        if (Has_Flag(side, body) && Has_Flag(side, CELL2_BRIDGE_AXIS)) {
            return true;
        }
    }
    for (const int32_t direction : {2, 6}) {
        CellClass* const side = Neighbour(cell, direction);
        if (Has_Flag(side, body) && !Has_Flag(side, CELL2_BRIDGE_AXIS)) {
            return true;
        }
    }
    return false;
}

constexpr int32_t NO_TILE_WIDE = 0xFFFF;
constexpr int32_t NO_TILE_NARROW = 0xFF;

bool Has_No_Tile(const CellClass& cell)
{
    return cell.IsoTileTypeIndex == NO_TILE_WIDE || cell.IsoTileTypeIndex == NO_TILE_NARROW;
}

// Tiles 7 to 16 of the bridge set; a cell without a tile never is one.
bool Shows_Bridge_Tile(const CellClass* cell)
{
    if (cell == nullptr || Has_No_Tile(*cell)) {
        return false;
    }
    // The place counts from 1: with BridgeSet at 100, indices 106 to 115 are places 7 to 16.
    const int32_t place = cell->IsoTileTypeIndex - BridgeSet + 1;
    return place >= 7 && place <= 16;
}

// The pixel height of what the cell's tile draws: the clear tile's first
// sub-tile for a cell without a tile; 0 when there is no image.
int32_t Tile_Image_Height(const CellClass& cell)
{
    int32_t index = cell.IsoTileTypeIndex;
    int32_t subtile = cell.IsoTileSubIndex;
    if (Has_No_Tile(cell) || index < 0 || index >= IsoTileTypes.Count()) {
        index = ClearTile;
        subtile = 0;
    }
    // Tested again because ClearTile itself may be out of range or have no entry.
    if (index < 0 || index >= IsoTileTypes.Count() || IsoTileTypes[index] == nullptr) {
        return 0;
    }
    int32_t width = 0;
    int32_t height = 0;
    return IsoTileTypes[index]->SubTile_Extent(subtile, width, height) ? height : 0;
}

constexpr int32_t TALL_TILE_PIXELS = 36;

// Steps 3 to 5 of the depth: what the ground around says, from `base`.
int32_t Ground_Depth(CellClass* own, int32_t facing, int32_t base)
{
    // On a slope, the first of these three neighbours that has an overlay decides: a rock moves
    // the result to base + 2, anything else ends the search. If one of the three is off the map,
    // the rock test is skipped.
    if (own->SlopeType != 0) {
        CellClass* const around[3] = {Neighbour(own, 4), Neighbour(own, 2), Neighbour(own, 3)};
        if (around[0] != nullptr && around[1] != nullptr && around[2] != nullptr) {
            for (CellClass* cell : around) {
                const int32_t overlay = cell->OverlayTypeIndex;
                if (overlay == -1) {
                    continue;
                }
                if (overlay >= 0 && overlay < OverlayTypeRegistry.Count() && OverlayTypeRegistry[overlay] != nullptr &&
                    OverlayTypeRegistry[overlay]->IsARock) {
                    return base + 2;
                }
                break;
            }
        }
    }
    // Rounds a 16-bit facing to the nearest of eight directions: 0x0FFF gives 0, 0x1000 gives 1,
    // and 0xF000 gives 8, which the mask wraps to 0.
    const int32_t d = (((facing >> 12) + 1) >> 1) & 7;
    CellClass* const ahead[3] = {Neighbour(own, d + 1), Neighbour(own, d - 1), Neighbour(own, d)};
    CellClass* const behind[3] = {Neighbour(own, d - 4), Neighbour(own, d + 3), Neighbour(own, d - 3)};
    if (own->SlopeType != 0) {
        return base - 1;
    }
    // After this loop all six neighbours are known to exist and be flat; the height test below
    // relies on that when it dereferences them.
    for (CellClass* const* group : {ahead, behind}) {
        for (int32_t i = 0; i < 3; ++i) {
            if (group[i] == nullptr || group[i]->SlopeType != 0) {
                return base - 1;
            }
        }
    }
    if ((d & 1) != 0) {
        return base - 1;
    }
    // Only even directions get here, so 0 and 6 look at the cells behind, and 2 and 4 at the cells
    // ahead.
    CellClass* const* examined = (d == 0 || d == 6) ? behind : ahead;
    if (Has_Flag(own, CELL2_SHADOWED)) {
        return base - 1;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (Has_Flag(examined[i], CELL2_SHADOWED)) {
            return base - 1;
        }
    }
    for (int32_t i = 0; i < 3; ++i) {
        // A single tile image above 36 pixels is enough for the extra step back; exactly 36 is
        // not.
        if (Tile_Image_Height(*examined[i]) > TALL_TILE_PIXELS) {
            return base - 2;
        }
    }
    return base - 1;
}

}  // namespace

void TechnoClass::Draw_Target_Line() const
{
    if (Target == nullptr || !Can_Draw_Lines()) {
        return;
    }
    unsigned color = 0;
    if (!Palette_Entry(8, color)) {
        return;
    }
    Coordinate lead;
    Point2D start = Surface_Point(Fire_Coord(0));
    Point2D end = Surface_Point(Lead_Coordinate(lead));
    // The squares come before clipping, which may move the ends to the window's border.
    End_Square(start, color);
    End_Square(end, color);
    static constexpr uint8_t ALTERNATE[16] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0};
    if (Clip_To_Tactical(start, end)) {
        // The offset moves by 7 each frame, giving 0, 7, 14, 5 and so on. As the step is odd, the
        // lit and unlit pixels swap every frame.
        DrawingSurface->Draw_Line_Pattern(start, end, color, ALTERNATE, (GameFrame * 7) & 15);
    }
}

void TechnoClass::Draw_Order_Line(const Coordinate& from, const Coordinate& to, const RGBClass& color, bool dashed,
                                  bool shadow)
{
    if (!Can_Draw_Lines()) {
        return;
    }
    const Point2D a = Surface_Point(from);
    const Point2D b = Surface_Point(to);
    const unsigned pixel = Pixel_Of(color);
    if (shadow) {
        unsigned black = 0;
        if (Palette_Entry(0, black)) {
            Line_Shadow(a, b, black, black);
        }
    }
    End_Square(a, pixel);
    End_Square(b, pixel);
    Point2D start = a;
    Point2D end = b;
    if (!Clip_To_Tactical(start, end)) {
        return;
    }
    if (dashed) {
        static constexpr uint8_t DASHES[16] = {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};
        // The offset falls by one per frame, 7 at frame 0 and 6 at frame 1, which makes the dashes
        // travel along the line.
        DrawingSurface->Draw_Line_Pattern_B(start, end, pixel, DASHES, (0x7FFFFFFF - GameFrame) % 15, false);
    } else {
        DrawingSurface->Draw_Line(start, end, pixel);
    }
}

void TechnoClass::Draw_Link_Arc(const Coordinate& from, const Coordinate& to, const RGBClass& color)
{
    if (!Can_Draw_Lines()) {
        return;
    }
    const unsigned pixel = Pixel_Of(color);
    End_Square(Surface_Point(from), pixel);
    End_Square(Surface_Point(to), pixel);
    constexpr int32_t SEGMENTS = 32;
    constexpr int32_t HEIGHT = 512;
    // (1 - t²) x 512 with t = (i - 16) / 16, exactly.
    const auto point = [&](int32_t i) {
        Coordinate at = Along(from, to, i, SEGMENTS);
        // Lifts each point onto a parabola: 0 at both ends, 384 at point 8 and 512 at the middle,
        // point 16.
        at.Z += HEIGHT - 2 * (i - SEGMENTS / 2) * (i - SEGMENTS / 2);
        return Surface_Point(at);
    };
    const int32_t phase = int32_t((Get_Msec_Count() >> 4) << 3);
    static const RGBClass WHITE(255, 255, 255);
    Point2D previous = point(0);
    for (int32_t i = 1; i <= SEGMENTS; ++i) {
        const Point2D next = point(i);
        RGBClass shade = color;
        // The phase grows by 8 every 16 milliseconds, one segment's worth, so the highlight runs
        // from the first end to the second. At phase 0, segments 1 to 31 give d from 8 to 248 and
        // are adjusted with white, while segment 32 gives 256 and keeps the plain colour.
        const int32_t d = (8 * i - phase) & 0x1F8;
        if (d >= 1 && d <= 248) {
            shade.Adjust(d, WHITE);
        }
        Plain_Line(previous, next, Pixel_Of(shade));
        previous = next;
    }
}

void TechnoClass::Draw_Link_Arc_Fine(const Coordinate& from, const Coordinate& to, const RGBClass& color, bool shadow)
{
    if (!Can_Draw_Lines()) {
        return;
    }
    static const RGBClass BLACK(0, 0, 0);
    const Point2D a = Surface_Point(from);
    const Point2D b = Surface_Point(to);
    const unsigned pixel = Pixel_Of(color);
    const unsigned black = Pixel_Of(BLACK);
    if (shadow) {
        Line_Shadow(a, b, pixel, black);
    }
    End_Square(a, black);
    End_Square(b, pixel);
    constexpr int32_t SEGMENTS = 64;
    Point2D previous = a;
    for (int32_t i = 1; i <= SEGMENTS; ++i) {
        // The points stay on the straight map line; no height is added here. Splitting it into
        // segments serves the change of colour.
        const Point2D next = Surface_Point(Along(from, to, i, SEGMENTS));
        RGBClass shade = color;
        // The amount given with black falls from 252 on the first segment to 0 on the last, in
        // keeping with the black square at the start and the coloured one at the end.
        shade.Adjust(252 - 4 * (i - 1), BLACK);
        Plain_Line(previous, next, Pixel_Of(shade));
        previous = next;
    }
}

int32_t TechnoClass::Depth_Adjust() const
{
    // Height lowers the value, and the unit cases lower it further. The two add up: a harvester
    // docked at an unloading building, with a refinery on its cell, gets -17 before the ground is
    // considered.
    int32_t base = -Tactical::Z_To_Pixels(Get_Z());
    if (Get_RTTI() == RTTI_UNIT) {
        TechnoClass* const dock = Contact_With(0);
        if (IsDockedA && dock != nullptr && dock->Get_RTTI() == RTTI_BUILDING && dock->Get_Mission() == MISSION_UNLOAD) {
            base -= 3;
        }
        const auto* unit = dynamic_cast<const UnitTypeClass*>(Techno_Type_Class());
        CellClass* const cell = Get_Cell_Ptr();
        ObjectClass* const under = cell != nullptr ? cell->Cell_Building() : nullptr;
        const auto* building = under != nullptr ? dynamic_cast<const BuildingTypeClass*>(under->Get_Type()) : nullptr;
        if (unit != nullptr && unit->Harvester && building != nullptr && building->Refinery) {
            base -= 14;
        }
    }
    CellClass* const own = Get_Cell_Ptr();
    if (own == nullptr) {
        return base - 1;
    }
    return Ground_Depth(own, BodyFacing.Current().Get_Raw(), base);
}

bool TechnoClass::Near_Bridge_A() const
{
    CellClass* const cell = Get_Cell_Ptr();
    return !OnBridge && cell != nullptr && Near_Bridge_Body(cell, CELL2_BRIDGE_DECK);
}

bool TechnoClass::Near_Bridge_B() const
{
    CellClass* const cell = Get_Cell_Ptr();
    return !OnBridge && cell != nullptr && Near_Bridge_Body(cell, CELL2_BRIDGE_GAP);
}

int32_t TechnoClass::Bridge_Neighbour_Count() const
{
    if (!Near_Bridge_A() && !Near_Bridge_B()) {
        return 0;
    }
    CellClass* const cell = Get_Cell_Ptr();
    CellClass* const south = Neighbour(cell, 4);
    CellClass* const east = Neighbour(cell, 2);
    CellClass* const corner = Neighbour(cell, 3);
    if (south == nullptr || east == nullptr || corner == nullptr) {
        return 0;
    }
    // South and east together count once and the corner once more, so the result is 0 to 2.
    return int32_t(Shows_Bridge_Tile(south) || Shows_Bridge_Tile(east)) + int32_t(Shows_Bridge_Tile(corner));
}

bool TechnoClass::Near_Tube_Entrance() const
{
    CellClass* const cell = Get_Cell_Ptr();
    if (OnBridge || cell == nullptr) {
        return false;
    }
    CellClass* const north = Neighbour(cell, 0);
    CellClass* const west = Neighbour(cell, 6);
    if (north == nullptr || west == nullptr) {
        return false;
    }
    CellClass* entrance = nullptr;
    // The first entrance among the own, north and west cells is used. It counts only if a second
    // entrance lies exactly two cells north or west of it.
    for (CellClass* candidate : {cell, north, west}) {
        if (candidate->Is_Tube_Entrance()) {
            entrance = candidate;
            break;
        }
    }
    if (entrance == nullptr) {
        return false;
    }
    for (const int32_t direction : {0, 6}) {
        CellClass* const far = Neighbour(Neighbour(entrance, direction), direction);
        if (far != nullptr && far->Is_Tube_Entrance()) {
            return true;
        }
    }
    return false;
}

int32_t TechnoClass::Cliff_Height_Test() const
{
    constexpr int32_t CLIFF_LEVELS = 4;
    CellClass* const cell = Get_Cell_Ptr();
    if (OnBridge || cell == nullptr) {
        return 0;
    }
    CellClass* const next = Neighbour(cell, 3);
    if (next == nullptr) {
        return 0;
    }
    CellClass* const far = Neighbour(next, 3);
    // The farther cell is tested first, so it wins when both are high enough. From level 0, a next
    // cell at 4 gives 1 with the far cell at 4, but 2 with the far cell at 2.
    if (far != nullptr && far->Level - cell->Level >= CLIFF_LEVELS) {
        return 1;
    }
    return next->Level - cell->Level >= CLIFF_LEVELS ? 2 : 0;
}

int32_t TechnoClass::Map_Elevation_Range_Bonus() const
{
    CellClass* const cell = Get_Cell_Ptr();
    // Rejecting an increment of zero or less also protects the division below.
    if (In_Air() || Rules == nullptr || Rules->ElevationIncrement <= 0 || cell == nullptr) {
        return 0;
    }
    // Whole steps only: level 7 over a lowest level of 0 with an increment of 2 is 3 steps.
    const int32_t steps = (cell->Level - TheMap.Get_Lowest_Level()) / Rules->ElevationIncrement;
    double bonus = steps * Rules->ElevationIncrementBonus;
    if (bonus > Rules->ElevationBonusCap) {
        bonus = Rules->ElevationBonusCap;
    }
    const int64_t flat = int64_t(Float_To_Long(bonus)) * 256;
    const int64_t rise = int64_t(cell->Level) * LevelHeight;
    // The capped bonus in cells and the height of the level are joined as the sides of a right
    // triangle: 2 cells make flat 512, and with a rise of 384 the result is 640.
    return int32_t(Float_To_Long(Fast_Sqrt(double(flat * flat + rise * rise))));
}

void TechnoClass::Recoil_Update(RecoilStruct& recoil)
{
    enum { REST, COMPRESSING, HOLDING, RECOVERING };
    if (recoil.State == REST) {
        return;
    }
    // The offset moves before the state is examined, so the last frame of a phase still counts.
    --recoil.FramesLeft;
    recoil.Offset += recoil.Speed;
    if (recoil.FramesLeft > 0) {
        return;
    }
    const RecoilData& data = recoil.RecoilData;
    if (recoil.State == COMPRESSING) {
        recoil.State = HOLDING;
        recoil.FramesLeft = data.HoldFrames;
        recoil.Speed = 0;
        // A hold of 0 or 1 frames falls through and starts the recovery in this same call.
        if (data.HoldFrames > 1) {
            return;
        }
    }
    if (recoil.State == HOLDING) {
        recoil.State = RECOVERING;
        // At least one frame, so the division below cannot be by zero. A Travel of 12 over 4
        // frames gives a speed of -3.
        recoil.FramesLeft = std::max(data.RecoverFrames, 1);
        recoil.Speed = -(data.Travel / recoil.FramesLeft);
        return;
    }
    recoil.State = REST;
    // Set to exactly zero so that no remainder of the division builds up from one recoil to the
    // next.
    recoil.Offset = 0;
    recoil.Speed = 0;
}
