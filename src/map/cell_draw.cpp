// A cell's ground, raised part, overlay and overlay shadow on the screen,
// and the screen rectangles they cover.
#include "map/cell_draw.h"

#include <algorithm>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/tactical.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "foundation/map_constants.h"
#include "graphics/blit/convert.h"
#include "graphics/blit/light_convert.h"
#include "graphics/shape/color_scheme.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/tile_file.h"
#include "map/theater/tile_sets.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/smudge_type.h"

// The passes below call these entries without a null check, so a replacement has to be callable.
// The entries of CellDrawRows are tested before use and may stay null.
CellDrawCalls CellDraws;
CellDrawStepRows CellDrawRows;

// Wraps the member call in a plain function, with the tile type as first argument, so that
// CellDraws can hold its address and a test can replace it. The raised part and the smudge below
// are wrapped the same way.
void Cell_Draw_SubTile(IsometricTileTypeClass& type, LightConvertClass* converter, int32_t subtile, Surface* surface,
                       int32_t x, int32_t y, const TRect<int>& clip, int32_t level, int32_t brightness,
                       bool use_depth, int32_t variant, bool fill, bool depth_only, bool fog, uint16_t colour)
{
    type.Draw_SubTile(converter, subtile, surface, x, y, clip, level, brightness, use_depth, variant, fill,
                      depth_only, fog, colour);
}

void Cell_Draw_Raised_Part(IsometricTileTypeClass& type, int32_t subtile, Surface* surface, int32_t x, int32_t y,
                           const TRect<int>& clip, int32_t depth)
{
    type.Draw_Raised_Part(subtile, surface, x, y, clip, depth);
}

void Cell_Draw_Smudge(SmudgeTypeClass& type, const Point2D& point, const TRect<int>& window, int32_t piece,
                      int32_t height, const Cell& cell)
{
    type.Draw_It(point, window, piece, height, cell);
}

std::vector<RowOwner> Cell_Draw_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, CellDrawRows, Rubble_Image,
                     "Buildings: object, logic and missions, animations, Structures lines; house power and "
                     "buildability");
    return missing;
}

namespace {

// Overlays that draw nothing of their own (a veinhole stands there).
constexpr int32_t HIDDEN_OVERLAYS[2] = {167, 178};
// The overlay that sits one higher where no bridge deck counts.
constexpr int32_t RAISED_OVERLAY = 239;
constexpr int32_t VEINS = 126;
constexpr uint32_t OVERLAY_FLAGS = 0x4E00;
constexpr uint32_t OVERLAY_SHADOW_FLAGS = 0x4601;
// The rubble picture's frame, and where its shadow frames start past half.
constexpr int32_t RUBBLE_FRAME = 3;
// A resource's flat and ramp images.
constexpr int32_t RESOURCE_FLAT_IMAGES = 12;
// The ramp images follow the flat ones in the registry, two for each slope: slope 1 has offsets 12
// and 13 from the first image, slope 2 has 14 and 15.
constexpr int32_t RESOURCE_RAMP_IMAGES_EACH = 2;
constexpr int32_t CELL_WIDTH = TileFileView::BLOCK_WIDTH;
constexpr int32_t CELL_HEIGHT = TileFileView::BLOCK_HEIGHT;
// One height level moves a picture up by this many pixels and brings its depth value down by the
// same amount.
constexpr int32_t LEVEL_PIXELS = 15;
// The depth the raised part lies at, above the cell's base.
constexpr int32_t RAISED_PART_DEPTH = 58;

// Covers both an index outside the registry and an empty slot inside it, so a caller may
// dereference IsoTileTypes[index] once this holds.
bool Is_Tile(int32_t index)
{
    return index >= 0 && index < IsoTileTypes.Count() && IsoTileTypes[index] != nullptr;
}

OverlayTypeClass* Overlay_Type(int32_t index)
{
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// Calls Set_Light for a cell that has no converter yet. The passes that hand LightConvert to a
// drawing call run this first; a cell that already has one keeps it.
void Light_If_Dark(CellClass& cell)
{
    if (cell.LightConvert == nullptr) {
        cell.Set_Light(nullptr, 0x10000, 0, 1000, 1000, 1000);
    }
}

// For a cell whose deck counts, these data values lift the overlay by a further 15 pixels and
// shift its shadow. The callers test Counts_Deck as well, since the same data range on another
// overlay means no deck.
bool In_Deck_Run(const CellClass& cell)
{
    return cell.OverlayData >= 9 && cell.OverlayData <= 17;
}

bool Counts_Deck(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_LEVEL) != 0;
}

// The low two bits of each coordinate pick the entry, so the pattern repeats every four cells and
// stays the same from frame to frame. Cell (5, 2) gives 2 * 4 + 1 = 9, and entry 9 is 3.
int32_t Variation_At(const Cell& cell)
{
    return SmallVariation[(cell.Y & 3) * 4 + (cell.X & 3)];
}

// The depth shape of the cell's ramp; null on flat ground and on the
// ramps that have none.
const ShapeFile* Ramp_Depth(const CellClass& cell)
{
    const int32_t ramp = cell.SlopeType;
    // Slopes count from 1 and the table from 0, hence the minus one. A null result makes the shape
    // call run without a depth shape.
    return ramp >= 1 && ramp <= RAMP_DEPTH_SHAPES ? RampDepthShapes[ramp - 1] : nullptr;
}

// The picture of one of the resource's image overlay types, by position
// and slope; null while no resource answers or above the fourth ramp.
const ShapeFile* Resource_Image(const CellClass& cell, const OverlayTypeClass& type)
{
    if (CellDrawRows.Resource_First_Image == nullptr) {
        return nullptr;
    }
    const int32_t first = CellDrawRows.Resource_First_Image(type.ArrayIndex);
    if (first < 0) {
        return nullptr;
    }
    // The product is taken in 64 bits so that large coordinates cannot overflow. It depends on
    // position alone, so a cell keeps its picture between redraws.
    const int64_t n = int64_t(cell.MapCoords.X) * int64_t(cell.MapCoords.Y);
    int64_t index = -1;
    if (cell.SlopeType == 0) {
        // Adding the divisor and taking the remainder again folds a negative remainder into 0..11.
        // Cell (5, 7) gives 35, so the flat image is first + 11.
        index = first + (n % RESOURCE_FLAT_IMAGES + RESOURCE_FLAT_IMAGES) % RESOURCE_FLAT_IMAGES;
    } else if (cell.SlopeType <= RAMP_DEPTH_SHAPES) {
        // For the same cell on slope 3 this is first + 12 + 2 * 2 + 35 % 2, or first + 17. A slope
        // above the last ramp leaves the index at -1, which the range check below turns into null.
        index = first + RESOURCE_FLAT_IMAGES + (cell.SlopeType - 1) * RESOURCE_RAMP_IMAGES_EACH +
                (n % RESOURCE_RAMP_IMAGES_EACH + RESOURCE_RAMP_IMAGES_EACH) % RESOURCE_RAMP_IMAGES_EACH;
    }
    OverlayTypeClass* const image_type =
        index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[int32_t(index)] : nullptr;
    return image_type != nullptr ? image_type->Get_Image() : nullptr;
}

const ShapeFile* Rubble_Image(const CellClass& cell)
{
    return cell.Rubble != nullptr && CellDrawRows.Rubble_Image != nullptr ? CellDrawRows.Rubble_Image(*cell.Rubble)
                                                                           : nullptr;
}

// What the overlay draws: the picture and its frame.
struct OverlayPicture {
    // A null image means nothing is drawn and Overlay_Rect is empty.
    const ShapeFile* Image = nullptr;
    int32_t Frame = 0;
};

// Shared by Draw_Overlay, outside its deck branch, and Overlay_Rect, so that the rectangle is
// measured on the frame that gets drawn. The tests run in order, so a resource type is settled
// before the crate and rubble flags are looked at. A crate shows frame 0 whatever its OverlayData
// holds.
OverlayPicture Overlay_Picture(const CellClass& cell, OverlayTypeClass& type)
{
    if (type.Xelorite) {
        return {Resource_Image(cell, type), cell.OverlayData};
    }
    if (type.Crate) {
        return {type.Get_Image(), 0};
    }
    if (type.IsRubble) {
        return {Rubble_Image(cell), RUBBLE_FRAME};
    }
    return {type.Get_Image(), cell.OverlayData};
}

void Draw(ConvertClass* converter, const ShapeFile* image, int32_t frame, const Point2D& at,
          const TRect<int32_t>& window, uint32_t flags, int32_t depth, int32_t argument8, int32_t brightness,
          const ShapeFile* depth_shape = nullptr, int32_t depth_x = 0, int32_t depth_y = 0)
{
    // Callers pass on whatever picture they found; a missing one ends here.
    if (image == nullptr) {
        return;
    }
    CellDraws.Shape(DrawingSurface, converter, image, frame, &at, &window, ShapeFlags(flags), nullptr, depth,
                    argument8, brightness, depth_shape, 0, depth_x, depth_y);
}

// The tactical view's client point of the cell's north corner at height 0;
// false without a view.
bool North_Corner(const CellClass& cell, Point2D& out)
{
    if (TacticalMap == nullptr) {
        return false;
    }
    // A cell is 256 coordinate units on a side. The height is passed as 0, so callers take off
    // LEVEL_PIXELS for each level themselves.
    TacticalMap->Coord_To_Client(Coordinate(cell.MapCoords.X * 256, cell.MapCoords.Y * 256, 0), out);
    return true;
}

// What frame `frame` of the shape covers when drawn centred at q.
TRect<int32_t> Frame_Cover(const ShapeFile* shape, int32_t frame, const Point2D& q)
{
    // The whole shape canvas is centred at q and the frame's own rectangle lies inside it. A 60 by
    // 30 shape at (100, 100) whose frame starts at (10, 5) covers from (100 - 30 + 10, 100 - 15 +
    // 5) = (80, 90). The shape must not be null.
    const TRect<int> rect = Shape_Frame_Rect(shape, frame);
    return TRect<int32_t>(q.X - shape->Get_Width() / 2 + rect.X, q.Y - shape->Get_Height() / 2 + rect.Y, rect.Width,
                          rect.Height);
}

// Q of the overlay rectangles: the north corner plus the overlay offset,
// back to the diamond box's left edge.
bool Overlay_Point(const CellClass& cell, Point2D& out)
{
    if (!North_Corner(cell, out)) {
        return false;
    }
    const Point2D offset = cell.Overlay_Offset();
    // Overlay_Offset counts from the left edge of the cell's box, while the north corner lies at
    // the middle of its top. Taking off half a width brings the two to the same origin.
    out.X += offset.X - CELL_WIDTH / 2;
    out.Y += offset.Y;
    return true;
}

}  // namespace

LightConvertClass* Player_Scheme_Converter()
{
    if (PlayerPtr == nullptr) {
        return nullptr;
    }
    const int32_t scheme = PlayerPtr->ColorSchemeIndex;
    // A player whose scheme index lies outside the registry gets null, just as when there is no
    // player.
    return scheme >= 0 && scheme < ColorSchemes.Count() ? ColorSchemes[scheme]->Converter : nullptr;
}

int32_t Limit_SubTile(IsometricTileTypeClass& type, int32_t subtile)
{
    if (type.Get_Image() == nullptr) {
        return subtile;
    }
    // With 9 sub-tiles, 12 becomes 8 and -1 becomes 0. The lower bound is applied last, so a file
    // that counts none gives 0 and not -1.
    return std::max(0, std::min(subtile, type.File.Count() - 1));
}

CellTileChoice Cell_Tile_Choice(const CellClass& cell, bool variant)
{
    CellTileChoice choice;
    choice.Clear = !Is_Tile(cell.IsoTileTypeIndex);
    const int32_t index = choice.Clear ? ClearTile : cell.IsoTileTypeIndex;
    // Reached with a bad index when the clear tile itself is missing. Type stays null then, which
    // callers must test before they use the choice.
    if (!Is_Tile(index)) {
        return choice;
    }
    choice.Index = index;
    choice.Type = IsoTileTypes[index];
    const int32_t count = choice.Type->VariantCount;
    // A clear cell asks for a variant even when the type has just one; another tile needs at least
    // two.
    if (variant && count > 0 && (choice.Clear || count > 1)) {
        // On a damageable sub-tile the variant shows the cell's state, so the flag picks it: 0
        // without, 1 with. Elsewhere Tile_Variant chooses. The sub-index is limited first because
        // the cell's own may lie past the template's end.
        if (!choice.Clear && choice.Type->SubTile_Is_Damageable(Limit_SubTile(*choice.Type, cell.IsoTileSubIndex))) {
            choice.Variant = (cell.Flags2 & CELL2_SECOND_VARIANT) != 0 ? 1 : 0;
        } else {
            choice.Variant = cell.Tile_Variant(index, count);
        }
    }
    return choice;
}

TRect<int32_t> Map_Cell_Rect(CellClass& cell)
{
    return Union_Rect(Union_Rect(cell.Tile_Rect(), cell.Overlay_Rect()), cell.Overlay_Shadow_Rect());
}

void CellClass::Draw_Tile(const Point2D& point, const TRect<int32_t>& window)
{
    // Has to come before the tile call, which is handed LightConvert.
    Light_If_Dark(*this);
    const CellTileChoice tile = Cell_Tile_Choice(*this);
    // The level lifts the tile and TacticalRect.Y turns the view's y into the surface's. With
    // point.Y 100, level 2 and a view starting at 16, the top is 100 - 30 + 16 = 86.
    const int32_t top = point.Y - LEVEL_PIXELS * Level + TacticalRect.Y;
    if (tile.Type != nullptr && tile.Type->Get_Image() != nullptr) {
        // A clear cell draws sub-tile 0, as its sub-index does not belong to the clear tile's
        // template.
        const int32_t subtile = tile.Clear ? 0 : Limit_SubTile(*tile.Type, IsoTileSubIndex);
        CellDraws.SubTile(*tile.Type, LightConvert, subtile, DrawingSurface, point.X, top, window, Level,
                          DrawIntensity, true, tile.Variant, false, false, false, 0);
    }
    // Drawn after the tile so that it lies on top of the ground. Its point is the middle of the
    // box's top and is relative to the window, unlike the surface position given to the tile.
    if (SmudgeTypeIndex >= 0 && SmudgeTypeIndex < SmudgeTypeHeap.Count()) {
        CellDraws.Smudge(*SmudgeTypeHeap[SmudgeTypeIndex],
                         Point2D(point.X + CELL_WIDTH / 2 - window.X, top - window.Y), window, SmudgeData,
                         Level * LevelHeight, MapCoords);
    }
}

void CellClass::Draw_Plain_Tile(const Point2D& point, const TRect<int32_t>& window)
{
    if (IsoTileTypes.Count() == 0 || IsoTileTypes[0] == nullptr || LightConverters.Count() == 0) {
        return;
    }
    // Uses the registry's first tile and first converter, whatever the cell holds, and sets the
    // depth_only argument. The point is taken as it is: no level is subtracted here, so the
    // caller's y must already include it.
    CellDraws.SubTile(*IsoTileTypes[0], LightConverters[0], 0, DrawingSurface, point.X, point.Y, window, Level,
                      DrawIntensity, true, 0, false, true, false, 0);
}

void CellClass::Draw_Tile_Extra(const Point2D& point, const TRect<int32_t>& window)
{
    // The variant is not needed to find the sub-tile's record, so the choice skips it.
    const CellTileChoice tile = Cell_Tile_Choice(*this, false);
    if (tile.Type == nullptr || tile.Type->Get_Image() == nullptr) {
        return;
    }
    const int32_t subtile = tile.Clear ? 0 : Limit_SubTile(*tile.Type, IsoTileSubIndex);
    const uint8_t* const record = tile.Type->SubTile_Record(subtile);
    // Many sub-tiles may have no raised part; the flag in the record tells, and a sub-tile without
    // a record has none either.
    if (record == nullptr || (TileFileView::Flags(record) & TileFileView::FLAG_EXTRA) == 0) {
        return;
    }
    // The depth falls with the level just as the y does: at level 2 it is 58 - 30 = 28.
    CellDraws.Raised_Part(*tile.Type, subtile, DrawingSurface, point.X, point.Y - LEVEL_PIXELS * Level, window,
                          RAISED_PART_DEPTH - LEVEL_PIXELS * Level);
}

// Gives the way from the left end of the cell's box to the overlay's centre. The drawing and the
// rectangles both start from it, so a change here moves them together. A counted deck with data 10
// at level 4 has y = -16 - 15 - 60 + 15 = -76, before the type's own offset and TacticalRect.Y.
Point2D CellClass::Overlay_Offset() const
{
    const OverlayTypeClass* const type = Overlay_Type(OverlayTypeIndex);
    Point2D offset = type != nullptr ? Overlay_Draw_Offset(*type) : Point2D(0, 0);
    if (Counts_Deck(*this)) {
        offset.Y -= 16;
        if (In_Deck_Run(*this)) {
            offset.Y -= 15;
        }
    } else if (OverlayTypeIndex == RAISED_OVERLAY) {
        offset.Y -= 15;
    }
    return Point2D(offset.X + CELL_WIDTH / 2, offset.Y + TacticalRect.Y - LEVEL_PIXELS * Level + LEVEL_PIXELS);
}

void CellClass::Draw_Overlay(const Point2D& point, const TRect<int32_t>& window)
{
    if (std::find(std::begin(HIDDEN_OVERLAYS), std::end(HIDDEN_OVERLAYS), OverlayTypeIndex) !=
        std::end(HIDDEN_OVERLAYS)) {
        return;
    }
    OverlayTypeClass* const type = Overlay_Type(OverlayTypeIndex);
    if (type == nullptr) {
        return;
    }
    const Point2D offset = Overlay_Offset();
    const Point2D at(point.X + offset.X - window.X, point.Y + offset.Y - window.Y);
    // The depth follows Effective_Level, while the position in Overlay_Offset follows Level.
    const int32_t lift = LEVEL_PIXELS * Effective_Level();
    Light_If_Dark(*this);

    if (Counts_Deck(*this)) {
        // A deck cell already drawn in this game frame, under the same redraw stamp and for the
        // same window, is not drawn again.
        if (DrawFrame == GameFrame && DrawStamp == TheMap.RedrawStamp && DrawWindow == window) {
            return;
        }
        int32_t frame = OverlayData;
        // Data 0 and 9 each have four interchangeable frames, 0..3 and 9..12, picked by position.
        // Cell (5, 2) with data 9 shows 9 + 3 = 12. Other data values name their frame directly.
        if (OverlayData == 0 || OverlayData == 9) {
            frame += Variation_At(MapCoords);
        }
        Draw(LightConvert, type->Get_Image(), frame, at, window, OVERLAY_FLAGS, -2 - lift, 0, DeckIntensity);
        DrawFrame = GameFrame;
        DrawWindow = TacticalRect;
        DrawStamp = TheMap.RedrawStamp;
        return;
    }

    const OverlayPicture picture = Overlay_Picture(*this, *type);
    const ShapeFile* const ramp = Ramp_Depth(*this);
    // Resources go through the plain palette converter at a fixed brightness of 1000, so the
    // cell's light does not change them. The ramp's shape lets their depth follow the slope.
    if (type->Xelorite) {
        Draw(PaletteDrawer, picture.Image, picture.Frame, at, window, OVERLAY_FLAGS, -2 - lift, 0, 1000, ramp);
        return;
    }
    // A wall takes the player's colours in place of the cell's converter, and Intensity in place
    // of DrawIntensity.
    if (type->Wall) {
        Draw(Player_Scheme_Converter(), picture.Image, picture.Frame, at, window, OVERLAY_FLAGS, -2 - lift, 2,
             Intensity);
        return;
    }
    if (type->ArrayIndex == VEINS) {
        // The offset belongs to the ramp's depth shape, so it stays zero on flat ground.
        const bool on_ramp = SlopeType != 0;
        Draw(PaletteDrawer, picture.Image, picture.Frame, at, window, OVERLAY_FLAGS, -2 - lift, 0, DrawIntensity,
             ramp, on_ramp ? 30 : 0, on_ramp ? -2 : 0);
        return;
    }
    // An overlay that stands up gets a depth 15 lower than a flat one or a rock. At effective
    // level 1 a flat one has 0 - 15 - 2 = -17 and a standing one -32. A rock shares the flat base
    // but keeps 2 as argument8.
    const int32_t base = type->DrawFlat || type->IsARock ? 0 : -15;
    const int32_t argument8 = type->DrawFlat ? 0 : 2;
    Draw(LightConvert, picture.Image, picture.Frame, at, window, OVERLAY_FLAGS, base - lift - 2, argument8,
         DrawIntensity);
}

void CellClass::Draw_Overlay_Shadow(const Point2D& point, const TRect<int32_t>& window)
{
    OverlayTypeClass* const type = Overlay_Type(OverlayTypeIndex);
    if (type == nullptr) {
        return;
    }
    const Point2D offset = Overlay_Offset();
    Point2D at(point.X + offset.X - window.X, point.Y + offset.Y - window.Y);
    // The shadow of the raised deck pieces falls to the left and below. Overlay_Shadow_Rect
    // applies the same shift, so the two have to change together.
    if (Counts_Deck(*this) && In_Deck_Run(*this)) {
        at.X -= 15;
        at.Y += 7;
    }
    Light_If_Dark(*this);
    const ShapeFile* image = type->Get_Image();
    int32_t frame = 0;
    if (type->IsRubble) {
        image = Rubble_Image(*this);
        // Shadow frames fill the second half of a shape, in the order of the pictures. With 20
        // frames, the shadow of frame 3 is 10 + 3 = 13.
        frame = image != nullptr ? image->Get_Frame_Count() / 2 + RUBBLE_FRAME : 0;
    } else if (image != nullptr) {
        frame = image->Get_Frame_Count() / 2 + (type->Crate ? 0 : OverlayData);
    }
    Draw(LightConvert, image, frame, at, window, OVERLAY_SHADOW_FLAGS, -2 - LEVEL_PIXELS * Level, 0, 1000);
}

TRect<int32_t> CellClass::Overlay_Rect() const
{
    OverlayTypeClass* const type = Overlay_Type(OverlayTypeIndex);
    Point2D q;
    // The order matters: q is set by Overlay_Point, and its value means nothing when that fails
    // for want of a view.
    if (type == nullptr || !Overlay_Point(*this, q)) {
        return TRect<int32_t>();
    }
    const OverlayPicture picture = Overlay_Picture(*this, *type);
    return picture.Image != nullptr ? Frame_Cover(picture.Image, picture.Frame, q) : TRect<int32_t>();
}

TRect<int32_t> CellClass::Overlay_Shadow_Rect() const
{
    OverlayTypeClass* const type = Overlay_Type(OverlayTypeIndex);
    const ShapeFile* const image = type != nullptr ? type->Get_Image() : nullptr;
    Point2D q;
    if (image == nullptr || !Overlay_Point(*this, q)) {
        return TRect<int32_t>();
    }
    if (Counts_Deck(*this) && In_Deck_Run(*this)) {
        q.X -= 15;
        q.Y += 7;
    }
    return Frame_Cover(image, image->Get_Frame_Count() / 2 + (type->Crate ? 0 : OverlayData), q);
}

TRect<int32_t> CellClass::Tile_Rect() const
{
    Point2D p;
    if (!North_Corner(*this, p)) {
        return TRect<int32_t>();
    }
    // The box starts as the flat diamond's bounds, with the north corner at the middle of its top
    // edge.
    TRect<int32_t> box(p.X - CELL_WIDTH / 2, p.Y + TacticalRect.Y - LEVEL_PIXELS * Level, CELL_WIDTH, CELL_HEIGHT);
    if (IsoTileTypeIndex == CLEAR_TILE) {
        return box;
    }
    if (!Is_Tile(IsoTileTypeIndex)) {
        Mono_Printf("Invalid tile at (%d, %d)\n", int(MapCoords.X), int(MapCoords.Y));
        // Cell_Tile_Choice shows the clear tile for such an index, so the plain box is still what
        // gets covered.
        return box;
    }
    IsometricTileTypeClass& type = *IsoTileTypes[IsoTileTypeIndex];
    if (type.Get_Image() == nullptr) {
        return TRect<int32_t>();
    }
    const uint8_t* const record = type.SubTile_Record(Limit_SubTile(type, IsoTileSubIndex));
    if (record != nullptr && (TileFileView::Flags(record) & TileFileView::FLAG_EXTRA) != 0) {
        // A raised part that starts above the tile makes the box taller upward while its bottom
        // edge stays. With Y 40 and EXTRA_Y 10 the rise is 30: the top moves up 30 and the height
        // grows by 30.
        const int32_t rise =
            TileFileView::Field(record, TileFileView::Y) - TileFileView::Field(record, TileFileView::EXTRA_Y);
        if (rise > 0) {
            box.Y -= rise;
            box.Height = CELL_HEIGHT + rise;
        }
    }
    return box;
}
