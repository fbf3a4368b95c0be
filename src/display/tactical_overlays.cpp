// The map view's overlays: what its overlay pass draws over the terrain
// image every frame (objects, waypoint paths, rally lines, placement,
// ranges, glints) and the buildings' entry into the visible-object list.
#include "display/tactical_overlays.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/mouse_table.h"
#include "display/pixel_fx.h"
#include "display/tactical.h"
#include "display/tactical_pass2.h"
#include "foundation/clock.h"
#include "foundation/countdown.h"
#include "foundation/map_constants.h"
#include "game/game_loop.h"
#include "game/logic.h"
#include "graphics/blit/convert.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/clip_line.h"
#include "graphics/surface/dsurface.h"
#include "io/file/game_file.h"
#include "map/cell.h"
#include "map/land_type.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/game_flags.h"
#include "objects/core/object.h"
#include "objects/core/techno.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/move_queries.h"
#include "foundation/fast_math.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/terrain_type.h"
#include "scenario/scenario.h"
#include "scenario/waypoint_path.h"
#include "ui/options.h"
#include "ui/text_draw.h"

namespace {
uint8_t Glint_Channel(int32_t value)
{
    // Clamping comes before the narrowing cast, which would otherwise wrap: 300 becomes 255 here,
    // where the cast alone would give 44.
    return uint8_t(std::clamp(value, 0, 255));
}
}  // namespace

// The glint operations used by Draw_Resource_Sparkles, bound here to PixelFXClass. Make allocates
// with new and the pointer is then kept in the cell's PixelFX, so the glint outlives the frame.
// The sparkle pass draws nothing unless each of the six entries is set.
GlintRowTable GlintRows = {
    [](int32_t type) { return new PixelFXClass(type); },
    [](PixelFXClass& glint, int32_t type) { glint.Init(type); },
    [](const PixelFXClass& glint) { return glint.Is_Finished(); },
    [](PixelFXClass& glint, int32_t elapsed) { return glint.Count_Down(elapsed); },
    [](PixelFXClass& glint, int32_t elapsed) { glint.Update(elapsed); },
    [](const PixelFXClass& glint, Point2D& offset, RGBClass& color) {
        offset = Point2D(glint.OffsetX, glint.OffsetY);
        color = RGBClass(Glint_Channel(glint.Red), Glint_Channel(glint.Green), Glint_Channel(glint.Blue));
    },
};

// Two repeats of five drawn pixels and three skipped ones, handed to the patterned line drawing in
// Overlay_Line.
const uint8_t OverlayDashes[16] = {1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0};

int32_t Overlay_Dash_Phase()
{
    // Subtracting the frame makes the phase fall as the game advances, so the dashes move along
    // the line. Frame 0 gives 7, frame 7 gives 0 and frame 8 wraps to 14; for frames from 0 up the
    // result stays within 0 to 14.
    return (0x7FFFFFFF - GameFrame) % 15;
}

std::vector<RowOwner> Glint_Missing_Rows()
{
    constexpr const char* OWNER = "Tactical renderer, picking and band selection, overlays, pixel pulses, spotlights, spans";
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, GlintRows, Make, OWNER);
    LIST_MISSING_ROW(missing, GlintRows, Restart, OWNER);
    LIST_MISSING_ROW(missing, GlintRows, Finished, OWNER);
    LIST_MISSING_ROW(missing, GlintRows, Count_Down, OWNER);
    LIST_MISSING_ROW(missing, GlintRows, Update, OWNER);
    LIST_MISSING_ROW(missing, GlintRows, Pixel, OWNER);
    return missing;
}

namespace {

// Objects drawn in the current Draw_Objects, for its later walks.
std::vector<ObjectClass*> DrawnObjects;

// "MOUSE.SHP", read on first use and kept; asked again while the
// archives do not hold it.
const ShapeFile* Mouse_Shapes()
{
    // The buffer is static because the shape is built on its data, and it is declared before the
    // shape so that it is destroyed after it.
    static std::vector<uint8_t> bytes;
    static std::unique_ptr<ShapeFile> shape;
    if (shape == nullptr) {
        GameFileClass file("MOUSE.SHP");
        const int32_t size = file.Is_Available() ? file.Size() : 0;
        if (size > 0) {
            bytes.resize(size_t(size));
            // A short read leaves shape null, so the next call tries the whole load again.
            if (file.Read(bytes.data(), size) == size) {
                shape = std::make_unique<ShapeFile>(bytes.data(), size);
            }
        }
    }
    return shape.get();
}

bool Is_Foot(const ObjectClass& object)
{
    return object.IsFoot != 0;
}

Cell Cell_Plus(Cell a, const Cell& b)
{
    a += b;
    return a;
}

bool Hides_Under_Fog(const Coordinate& coord)
{
    // The fog is asked about only when the scenario has it switched on; without a scenario nothing
    // is hidden.
    return Scen != nullptr && Scen->Special.IsFogOfWar && TheMap.Is_Fogged(coord);
}

uint32_t House_Pixel(const HouseClass* house)
{
    if (house == nullptr) {
        return 0;
    }
    return DSurface::Pack_RGB(house->HouseColor.Red, house->HouseColor.Green, house->HouseColor.Blue);
}

// Entry `index` of a converter's 16-bit table; 0 without one.
uint32_t Converter_Pixel(const ConvertClass* converter, int32_t index)
{
    // Only 16-bit tables are read, since the entry is fetched as uint16_t. The index is not
    // checked, so the caller must keep it within the table.
    if (converter == nullptr || converter->BytesPerPixel != 2 || converter->MidShade == nullptr) {
        return 0;
    }
    return static_cast<const uint16_t*>(converter->MidShade)[index];
}

// A client-pixel line on the current surface, clipped to the tactical
// rectangle, drawn only over the shroud (shrouded) or only elsewhere;
// dashed from the frame's phase when asked.
void Overlay_Line(Point2D from, Point2D to, uint32_t color, bool dashed, bool shrouded)
{
    if (DrawingSurface == nullptr) {
        return;
    }
    // Callers pass client pixels, while the surface and TacticalRect count from the surface's
    // corner, so the origin is added before clipping. Clip_Line shortens both ends in place and
    // its false result means that there is nothing to draw.
    const Point2D origin(TacticalRect.X, TacticalRect.Y);
    from = from + origin;
    to = to + origin;
    if (!Clip_Line(from, to, TacticalRect)) {
        return;
    }
    if (dashed) {
        DrawingSurface->Draw_Line_Pattern_Masked(from, to, color, OverlayDashes, Overlay_Dash_Phase(), shrouded);
    } else {
        DrawingSurface->Draw_Line_Masked(from, to, color, shrouded);
    }
}

// The top-left of a cell's diamond box in client pixels, on its ground.
Point2D Cell_Box_Client(const Tactical& view, const Cell& cell, int32_t level)
{
    // A cell's box is 60 by 30 pixels, and the cell's pixel offset is taken as the middle of its
    // top edge, so 30 to the left gives the corner. Ground height then lifts the box up the
    // screen. The result leaves out the TacticalRect origin, which callers drawing straight on the
    // surface must add.
    Point2D at = Tactical::Cell_Offset_To_Pixel(cell.X, cell.Y) - view.TopLeft;
    at.X -= 30;
    at.Y -= Tactical::Z_To_Pixels(level * LevelHeight);
    return at;
}

ObjectClass* Cell_Building(const CellClass& cell)
{
    for (ObjectClass* object = cell.FirstObject; object != nullptr; object = object->Next) {
        if (object->Get_RTTI() == RTTI_BUILDING) {
            return object;
        }
    }
    return nullptr;
}

bool Cell_Has_Terrain(const CellClass& cell)
{
    for (ObjectClass* object = cell.FirstObject; object != nullptr; object = object->Next) {
        if (object->Get_RTTI() == RTTI_TERRAIN) {
            return true;
        }
    }
    return false;
}

// How a building type links up with its own kind; it selects the rules by which
// Draw_Connection_Previews walks the cells.
enum class Connecting { NONE, POSTS, FENCES, WALLS };

// The first match wins, so a fence post that is also a wall counts as POSTS. A wall without
// ToOverlay is NONE, which lets Draw_Connection_Previews use ToOverlay without a null check.
Connecting Connecting_Kind(const BuildingTypeClass& type)
{
    if (type.LaserFencePost) {
        return Connecting::POSTS;
    }
    if (type.FirestormWall) {
        return Connecting::FENCES;
    }
    if (type.Wall && type.ToOverlay != nullptr) {
        return Connecting::WALLS;
    }
    return Connecting::NONE;
}

bool Player_Owned(const ObjectClass& object)
{
    const HouseClass* const owner = object.Owner_House();
    return owner != nullptr && owner->Is_Player_Control();
}

// Frame 0 of the placement shape over each cell of the run.
void Draw_Preview_Cells(const Tactical& view, const std::vector<Cell>& cells)
{
    if (DisplayClass::PlaceShape == nullptr || DrawingSurface == nullptr) {
        return;
    }
    for (const Cell& cell : cells) {
        const int32_t level = TheMap[cell]->Level;
        Point2D at = Cell_Box_Client(view, cell, level);
        at.Y -= 1;
        // The depth argument falls by 15 for each ground level: level 0 gives -2 and level 2 gives
        // -32.
        Draw_Shape_Frame(DrawingSurface, PaletteDrawer, DisplayClass::PlaceShape, 0, &at, &TacticalRect, ShapeFlags(0),
                         nullptr, -(15 * level + 2), 0, 1000, nullptr, 0, 0, 0);
    }
}

// The free cells from the placement cell to the next piece of the same
// kind in each of the four straight directions, within the type's
// connection range.
void Draw_Connection_Previews(const Tactical& view, const BuildingTypeClass& type, const Cell& origin)
{
    const Connecting kind = Connecting_Kind(type);
    if (kind == Connecting::NONE) {
        return;
    }
    // GuardRange counts 256 to a cell and the division drops the remainder, so 1600 reaches 6
    // cells.
    const int32_t range = type.GuardRange / 256;
    for (const int32_t direction : {0, 2, 4, 6}) {
        std::vector<Cell> run;
        // Set only when the walk ends at a matching piece. A run that is blocked, leaves the map
        // or uses up the range stays unjoined and is thrown away.
        bool joined = false;
        Cell at = origin;
        for (int32_t step = 0; step < range; ++step) {
            at += AdjacentCellOffsets[direction];
            if (!TheMap.In_Map(at)) {
                break;
            }
            CellClass& cell = *TheMap[at];
            ObjectClass* const building = Cell_Building(cell);
            if (kind == Connecting::POSTS) {
                // For posts any building ends the walk, and only a post of the player's joins.
                // Objects of terrain, slopes and tube cells also end it, unjoined.
                if (building != nullptr) {
                    const auto& other = static_cast<const BuildingClass&>(*building);
                    joined = other.Type != nullptr && other.Type->LaserFencePost && Player_Owned(other);
                    break;
                }
                if (Cell_Has_Terrain(cell) || cell.SlopeType != 0 || cell.TubeIndex != -1) {
                    break;
                }
            } else if (kind == Connecting::FENCES) {
                // A building that is not the player's own firestorm wall does not end the walk by
                // itself here; the cell goes on to the placement test, which decides.
                if (building != nullptr && static_cast<const BuildingClass&>(*building).Type != nullptr &&
                    static_cast<const BuildingClass&>(*building).Type->FirestormWall && Player_Owned(*building)) {
                    joined = true;
                    break;
                }
                if (!cell.Can_Place_Building(type.SpeedType, &type, PlayerPtr)) {
                    break;
                }
            } else {
                // Finished walls are recognised by the cell's overlay and its owner index, not by
                // a building object in the cell.
                if (PlayerPtr != nullptr && cell.OverlayTypeIndex == type.ToOverlay->Get_Heap_ID() &&
                    cell.OverlayOwnerIndex == PlayerPtr->ID) {
                    joined = true;
                    break;
                }
                if (!cell.Can_Place_Building(type.SpeedType, &type, PlayerPtr)) {
                    break;
                }
            }
            // Reached only for free cells, so neither the origin nor the piece found is in the
            // run. A match 4 cells away gives 3 preview cells; a match right beside the origin
            // gives an empty run and draws nothing.
            run.push_back(at);
        }
        if (joined && !run.empty()) {
            Draw_Preview_Cells(view, run);
        }
    }
}

// The cells of a footprint draw their placement squares.
void Draw_Footprint(const Tactical& view, const Cell& base, const Cell* list, bool late)
{
    // The offsets end at LIST_END, so a list without that mark would be read past its end. A null
    // list draws nothing, and a cell off the map is skipped without ending the footprint.
    for (const Cell* offset = list; offset != nullptr && !(*offset == DisplayClass::LIST_END); ++offset) {
        const Cell cell = Cell_Plus(base, *offset);
        if (!TheMap.In_Map(cell)) {
            continue;
        }
        CellClass& object = *TheMap[cell];
        object.Draw_Placement_Mark(Cell_Box_Client(view, cell, object.Level), TacticalRect, late);
    }
}

bool Mouse_In_View()
{
    if (Mouse == nullptr) {
        return false;
    }
    const int32_t x = Mouse->Get_Mouse_X();
    const int32_t y = Mouse->Get_Mouse_Y();
    // The right and bottom edges are outside: with X 0 and width 640, the last column that counts
    // is 639.
    return x >= TacticalRect.X && x < TacticalRect.X + TacticalRect.Width && y >= TacticalRect.Y &&
           y < TacticalRect.Y + TacticalRect.Height;
}

const BuildingTypeClass* Pending_Building_Type()
{
    // The RTTI test must come before the cast, because PlaceType may be any kind of object type.
    const ObjectTypeClass* const type = GameMap.PlaceType;
    return type != nullptr && type->Get_RTTI() == RTTI_BUILDINGTYPE ? static_cast<const BuildingTypeClass*>(type)
                                                                    : nullptr;
}

// Milliseconds since the glints last ran, at most a second.
int32_t Glint_Elapsed()
{
    static uint32_t last = 0;
    static bool started = false;
    const uint32_t now = Get_Msec_Count();
    // The first call yields 0, as there is no earlier time to measure from. Unsigned subtraction
    // stays right when the counter wraps, and the cap keeps a long pause from jumping the glints
    // ahead: a gap of 4000 ms counts as 1000.
    const uint32_t elapsed = started ? now - last : 0;
    started = true;
    last = now;
    return int32_t(std::min<uint32_t>(elapsed, 1000));
}

bool Glint_Rows_Present()
{
    return GlintRows.Make != nullptr && GlintRows.Restart != nullptr && GlintRows.Finished != nullptr &&
           GlintRows.Count_Down != nullptr && GlintRows.Update != nullptr && GlintRows.Pixel != nullptr;
}

}  // namespace

// Draws in three steps that set what covers what: the bodies layer by layer, the building
// decorations straight after the ground layer, and the overlays of other techno objects after all
// layers. DrawnObjects carries what was drawn from the first step to the other two, so an object
// rejected early is missing from them as well.
void Tactical::Draw_Objects(bool force)
{
    const int32_t width = TacticalRect.Width;
    const int32_t height = TacticalRect.Height;
    const Point2D first = Pixel_To_Coord2D(Point2D(TopLeft.X + width / 2, TopLeft.Y - height));
    const Point2D second = Pixel_To_Coord2D(Point2D(TopLeft.X + 2 * width, TopLeft.Y + height / 2));
    const Point2D third = Pixel_To_Coord2D(Point2D(TopLeft.X - width, TopLeft.Y));
    // A box in world coordinates, aligned to the world axes and larger than the view. The first
    // point, above the view, is its origin; the other two mark half its width and half its height,
    // hence the doubling. It discards distant objects before the tests for each kind.
    const TRect<int32_t> box(first.X, first.Y, 2 * (second.X - first.X), 2 * (third.Y - first.Y));
    const auto in_box = [&box](const Coordinate& coord) {
        return coord.X >= box.X && coord.X < box.X + box.Width && coord.Y >= box.Y && coord.Y < box.Y + box.Height;
    };

    DrawnObjects.clear();
    for (int32_t layer = 0; layer < LAYER_COUNT; ++layer) {
        const LayerClass& objects = DisplayClass::Layer[layer];
        for (int32_t i = 0; i < objects.Count(); ++i) {
            ObjectClass* const object = objects[i];
            if (object == nullptr) {
                continue;
            }
            const Coordinate coord = object->Render_Coord();
            if (!in_box(coord)) {
                continue;
            }
            TRect<int32_t> clip = TacticalRect;
            Point2D client;
            const bool near = Coord_To_Client(coord, client);
            const RTTIType kind = object->Get_RTTI();
            if (Is_Foot(*object)) {
                // Units need their own point near the view. Buildings, anims and terrain do not
                // test it, so they can be drawn with that point further off, provided it lies in
                // the box.
                if (Hides_Under_Fog(coord) || !near) {
                    continue;
                }
                DrawnObjects.push_back(object);
                object->Draw_Selection_Box(client, TacticalRect);
                object->Draw_Clipped(clip, force, 0);
            } else if (kind == RTTI_BUILDING) {
                // Buildings get their selection box and overlays here, placed by the centre
                // instead of the render point. That is why the last walk leaves them out.
                DrawnObjects.push_back(object);
                Point2D centre;
                if (Coord_To_Client(object->Center_Coord(), centre)) {
                    object->Draw_Selection_Box(centre, TacticalRect);
                    object->Draw_Overlays(centre, TacticalRect);
                }
                object->Draw_Clipped(clip, force, 1);
            } else if (kind == RTTI_ANIM) {
                const auto& anim = static_cast<const AnimClass&>(*object);
                if (anim.Type != nullptr && anim.Type->ShouldFogRemove && Hides_Under_Fog(coord)) {
                    continue;
                }
                DrawnObjects.push_back(object);
                object->Draw_Clipped(clip, force, 0);
            } else if (kind == RTTI_TERRAIN) {
                const auto& terrain = static_cast<const TerrainClass&>(*object);
                // Only terrain that is animated, burning or crumbling is drawn in this pass; the
                // rest is passed over. Unlike Hides_Under_Fog, the fog test below does not look at
                // the scenario's setting.
                const bool per_frame = (terrain.Class != nullptr && terrain.Class->IsAnimated) || terrain.IsOnFire ||
                                       terrain.IsCrumbling;
                if (!per_frame || TheMap.Is_Fogged(coord)) {
                    continue;
                }
                DrawnObjects.push_back(object);
                object->Draw_Clipped(clip, force, 0);
            } else if (near) {
                DrawnObjects.push_back(object);
                object->Draw_Selection_Box(client, TacticalRect);
                object->Draw_Clipped(clip, force, 0);
            }
        }
        // At this point DrawnObjects holds the ground layer and those before it, so decorations
        // cover ground objects and are themselves covered by the higher layers. Moving this after
        // the loop would put them over everything.
        if (layer == LAYER_GROUND) {
            for (ObjectClass* const object : DrawnObjects) {
                Point2D client;
                if (object->Get_RTTI() == RTTI_BUILDING && object->IsVisible) {
                    Coord_To_Client(object->Render_Coord(), client);
                    static_cast<BuildingClass*>(object)->Draw_Decorations(client, TacticalRect);
                }
            }
        }
    }
    // Runs after the last layer so that no later body can cover a unit's overlays.
    for (ObjectClass* const object : DrawnObjects) {
        if (object->Get_RTTI() == RTTI_BUILDING || object->IsTechno == 0) {
            continue;
        }
        const Coordinate coord = object->Render_Coord();
        Point2D client;
        if (!Coord_To_Client(coord, client)) {
            continue;
        }
        if (Is_Foot(*object) && !MapEditing && Hides_Under_Fog(coord)) {
            continue;
        }
        object->Draw_Overlays(client, TacticalRect);
    }
}

void Tactical::Register_Visible_Buildings(const TRect<int32_t>& window)
{
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        if (building == nullptr || building->InLimbo || !building->IsVisible || building->Type == nullptr ||
            building->Type->InvisibleInGame) {
            continue;
        }
        const Point2D pixel = Coord_To_Pixel(building->Coord);
        const int32_t x = pixel.X - TopLeft.X;
        const int32_t y = pixel.Y - TopLeft.Y;
        // The window is in client pixels like x and y, and all four edges count as inside, so a
        // building exactly on the right or bottom edge is still registered.
        if (x >= window.X && x <= window.X + window.Width && y >= window.Y && y <= window.Y + window.Height) {
            Register_Visible_Object(building, x, y);
        }
    }
}

void Tactical::Draw_Waypoint_Paths(bool late)
{
    if (MapEditing || PlayerPtr == nullptr || DrawingSurface == nullptr) {
        return;
    }
    // At least 1, because the count is the divisor on the next line. With 4 frames, AnimationFrame
    // 10 picks the third frame after the start (10 % 4 = 2).
    const int32_t count = std::max(Get_Mouse_Count(MOUSE_WAYPOINT), 1);
    const int32_t flag = Get_Mouse_Start(MOUSE_WAYPOINT) + AnimationFrame % count;
    const ShapeFile* const shapes = Mouse_Shapes();
    const int32_t scheme = Get_Player_Side() != 1 ? 14 : 12;
    uint16_t kept[8] = {};
    const bool recolour = MouseDrawer != nullptr && MouseDrawer->BytesPerPixel == 2 && MouseDrawer->MidShade != nullptr;
    if (recolour) {
        // Set_Path_Colors is called for each path and its colours are then read from MouseDrawer,
        // so entries 1 to 8 of that table are kept here and put back after the loop. A return
        // added between the two copies would leave the cursor's table with a path's colours.
        std::copy_n(static_cast<const uint16_t*>(MouseDrawer->MidShade) + 1, 8, kept);
    }
    for (int32_t number = 0; number < WaypointPathClass::SLOTS_PER_HOUSE; ++number) {
        WaypointPathClass* const path = PlayerPtr->WaypointPaths[number];
        if (path == nullptr || path->Waypoints.Count() == 0) {
            continue;
        }
        GameMap.Set_Path_Colors(number);
        // Must follow Set_Path_Colors, since entry 3 holds this path's line colour only after that
        // call.
        const uint32_t color = Converter_Pixel(MouseDrawer, 3);
        const bool current = PlayerPtr->CurrentWaypointPath == number;
        for (int32_t i = 0; i < path->Waypoints.Count(); ++i) {
            const WaypointClass& point = path->Waypoints[i];
            const Coordinate coord(point.X, point.Y, point.Z);
            const Point2D client = Coord_To_Pixel(coord) - TopLeft;
            // The margin of 360 by 180 pixels lets a marker whose point lies just outside the view
            // still show its visible part. It applies to the marker and its number, not to the
            // connecting line.
            const bool near = client.X >= -360 && client.X <= TacticalRect.Width + 360 && client.Y >= -180 &&
                              client.Y <= TacticalRect.Height + 180;
            // The late pass takes the points under the shroud and the early pass the others, so a
            // marker is drawn in just one of the two. Overlay_Line splits the lines in the same
            // way through its shrouded argument.
            if (near && TheMap.Is_Shrouded(coord) == late) {
                const Point2D at(client.X, client.Y - 1);
                if (shapes != nullptr) {
                    Draw_Shape_Frame(DrawingSurface, MouseDrawer, shapes, flag, &at, &TacticalRect, SHAPE_CENTER,
                                     nullptr, 0, 0, 1000, nullptr, 0, 0, 0);
                }
                Point2D printed;
                // The number printed is the index in the path, so the first waypoint shows 0. It
                // stands 25 pixels above the point.
                Text_Print(printed, u"%d", DrawingSurface, TacticalRect, Point2D(client.X, client.Y - 25), scheme, 0,
                           0x109, i);
            }
            // The last waypoint has no successor, so the path is not closed. The line is drawn
            // even when both ends are far outside, because the leg between them may cross the
            // view; Overlay_Line clips it. Only the current path is dashed.
            if (i + 1 < path->Waypoints.Count()) {
                const WaypointClass& next = path->Waypoints[i + 1];
                const Point2D to = Coord_To_Pixel(Coordinate(next.X, next.Y, next.Z)) - TopLeft;
                Overlay_Line(client, to, color, current, late);
            }
        }
    }
    if (recolour) {
        std::copy_n(kept, 8, static_cast<uint16_t*>(MouseDrawer->MidShade) + 1);
    }
}

void Tactical::Draw_Rally_Lines(bool late)
{
    // Walks backwards, so the lines of the first selected building are drawn last and lie on top.
    for (int32_t i = CurrentObjects.Count() - 1; i >= 0; --i) {
        ObjectClass* const object = CurrentObjects[i];
        if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
            continue;
        }
        const auto& factory = static_cast<const BuildingClass&>(*object);
        // Only a selected building of the local player that has an ArchiveTarget shows a line, and
        // only if it makes aircraft, infantry or units.
        if (factory.InLimbo || !factory.IsSelected || factory.Owner == nullptr || factory.Owner != PlayerPtr ||
            factory.Type == nullptr || factory.ArchiveTarget == nullptr) {
            continue;
        }
        const RTTIType makes = factory.Type->Factory;
        if (makes != RTTI_AIRCRAFTTYPE && makes != RTTI_INFANTRYTYPE && makes != RTTI_UNITTYPE) {
            continue;
        }
        Coordinate target = factory.ArchiveTarget->Center_Coord();
        // The target's own height is replaced by the ground height at its centre. On a bridge cell
        // the bridge height is added, so the line ends on the deck and not below it.
        target.Z = TheMap.Get_Height_At(target);
        if (Is_Bridge_Cell(*TheMap.Cell_At_Coord(target))) {
            target.Z += ObjectClass::BRIDGE_HEIGHT;
        }
        const Point2D from = Coord_To_Pixel(factory.Center_Coord()) - TopLeft;
        const Point2D to = Coord_To_Pixel(target) - TopLeft;
        const uint32_t color = House_Pixel(factory.Owner);
        // Three lines one pixel apart make one thick line: two rows in the house colour with a row
        // of colour 0 beneath. The lowest is drawn first so that the coloured rows win where they
        // overlap.
        Overlay_Line(Point2D(from.X, from.Y + 2), Point2D(to.X, to.Y + 2), 0, true, late);
        Overlay_Line(Point2D(from.X, from.Y + 1), Point2D(to.X, to.Y + 1), color, true, late);
        Overlay_Line(from, to, color, true, late);
    }
}

// Handles two independent footprints: the one under the cursor, which needs the mouse within the
// view, and the queued one, which does not. Both can be drawn in the same call.
void Tactical::Draw_Placement(bool late)
{
    if (GameMap.PlaceType != nullptr && GameMap.CursorList != nullptr && Mouse_In_View()) {
        const Cell base = Cell_Plus(GameMap.CursorCell, GameMap.CursorOffset);
        Draw_Footprint(*this, base, GameMap.CursorList, late);
        // While editing, the object itself stands at the cell's corner.
        if (MapEditing && GameMap.PlaceObject != nullptr && GameMap.PlaceType->Get_RTTI() != RTTI_ISOTILETYPE) {
            // Multiplying by 256 without adding 128 gives the cell's corner: cell (10, 12) becomes
            // (2560, 3072).
            const Cell cell = GameMap.CursorCell;
            Coordinate corner(cell.X * 256, cell.Y * 256, 0);
            corner.Z = TheMap.Get_Height_At(corner);
            Point2D client;
            Coord_To_Client(corner, client);
            GameMap.PlaceObject->Render(client, TacticalRect);
        }
        if (const BuildingTypeClass* const type = Pending_Building_Type()) {
            // The links are sought from the cursor cell itself, without the CursorOffset that
            // shifts the footprint.
            Draw_Connection_Previews(*this, *type, GameMap.CursorCell);
        }
    }
    if (!MapEditing && GameMap.QueuedList != nullptr) {
        Draw_Footprint(*this, Cell_Plus(GameMap.QueuedCell, GameMap.QueuedOffset), GameMap.QueuedList, late);
    }
}

void Tactical::Draw_Range_Indicators()
{
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        ObjectClass* const object = CurrentObjects[i];
        if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
            continue;
        }
        auto& building = static_cast<BuildingClass&>(*object);
        // Selected buildings show their range whatever the placement option says; that option
        // rules only the part after this loop.
        if (building.Type != nullptr && building.Type->HasRadialIndicator) {
            building.Draw_Range(building.Center_Coord(), House_Pixel(building.Owner), true);
        }
    }
    if (!Options.ShowPlacementRange || GameMap.PlaceObject == nullptr ||
        GameMap.PlaceObject->Get_RTTI() != RTTI_BUILDING) {
        return;
    }
    auto& pending = static_cast<BuildingClass&>(*GameMap.PlaceObject);
    const int32_t range = pending.Effect_Range();
    // Returning before the pulse is advanced leaves it at rest while there is no range to show.
    if (range <= 0) {
        return;
    }
    // The pulse moves one step per call, not by time, and turns round on reaching 100 or 0, so the
    // ring's colour swings between two shades. Both values are kept between calls.
    RangePulse += RangePulseRising ? RANGE_PULSE_STEP : -RANGE_PULSE_STEP;
    if (RangePulse >= 100) {
        RangePulseRising = false;
    } else if (RangePulse <= 0) {
        RangePulseRising = true;
    }
    // An object that has no owner yet takes the player's colour; with no player either, a default
    // colour is used.
    HouseClass* const owner = pending.Owner != nullptr ? pending.Owner : PlayerPtr;
    RGBClass color = owner != nullptr ? owner->HouseColor : RGBClass();
    color.Adjust(RangePulse, RGBClass(0, 0, 0));
    const Cell cell = GameMap.CursorCell;
    // Adding 128 aims at the middle of the cell: cell 10 gives 2688. The height is read
    // afterwards, since it depends on that position.
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    pending.Draw_Range(centre, DSurface::Pack_RGB(color.Red, color.Green, color.Blue), false);

    if (PlayerPtr == nullptr) {
        return;
    }
    // The player's buildings of the type nearest the placement, within
    // twice its range, show they are linked with it.
    std::vector<BuildingClass*> nearest;
    // The range counts 256 to a cell while distances below are in cells, so a range of 1280 starts
    // the search at 10.0. A building at exactly that distance is still accepted.
    double best = 2.0 * range / 256.0;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const other = Buildings[i];
        if (other == nullptr || other == &pending || other->InLimbo || other->Owner != PlayerPtr ||
            other->Type != pending.Type) {
            continue;
        }
        const Cell at = other->Get_Cell();
        const double dx = at.X - cell.X;
        const double dy = at.Y - cell.Y;
        const double distance = Fast_Sqrt(dx * dx + dy * dy);
        // A closer building clears the list and becomes the new best, which makes the equality
        // test below add it as well; buildings at the same distance join it. Distances 8, 5 and 5
        // leave the last two. Comparing doubles for equality works because best is a copy of a
        // computed distance.
        if (distance < best) {
            best = distance;
            nearest.clear();
        }
        if (distance == best) {
            nearest.push_back(other);
        }
    }
    for (BuildingClass* const other : nearest) {
        other->Draw_Range(other->Center_Coord(), House_Pixel(other->Owner), true);
    }
}

void Tactical::Draw_Resource_Sparkles(const TRect<int32_t>& rect)
{
    Surface* const surface = DrawingSurface;
    // Put_Pixel below gets a packed 16-bit colour, so other depths are refused. Low detail, a low
    // frame rate or an incomplete glint table also skip the pass.
    if (surface == nullptr || surface->Get_Bytes_Per_Pixel() != 2 || Options.DetailLevel <= 0 ||
        LastFramesPerSecond < Detail_Rate_Threshold() || !Glint_Rows_Present()) {
        return;
    }
    // Called once per pass, after the early return: asking again for each cell would give later
    // cells almost no elapsed time, since each call restarts the measurement.
    const int32_t elapsed = Glint_Elapsed();
    const Point2D origin(TacticalRect.X, TacticalRect.Y);
    // The rectangle is in surface pixels, so the view's origin is taken off and the scroll
    // position added before converting to world coordinates.
    const Point2D corner = Pixel_To_Coord2D(Point2D(rect.X - origin.X, rect.Y - origin.Y) + TopLeft);
    const Cell start(int16_t(corner.X / 256), int16_t(corner.Y / 256));
    // Rows are 15 pixels apart and cells in a row 60, with spare ones to cover the borders and
    // raised ground. A rectangle of 600 by 480 scans 49 rows of 14 cells.
    const int32_t rows = rect.Height / 15 + 17;
    const int32_t columns = rect.Width / 60 + 4;
    for (int32_t row = 0; row < rows; ++row) {
        // Going down the screen steps Y and X in turn: rows 0 to 3 start at offsets (-2, 0), (-2,
        // 1), (-1, 1) and (-1, 2). Within a row, X + 1 with Y - 1 moves one cell straight to the
        // right.
        Cell cell(int16_t(start.X + row / 2 - 2), int16_t(start.Y + (row + 1) / 2));
        for (int32_t column = 0; column < columns; ++column, cell.X += 1, cell.Y -= 1) {
            if (!TheMap.In_Map(cell)) {
                continue;
            }
            CellClass& object = *TheMap[cell];
            const Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, object.Level * LevelHeight);
            const bool resource = object.Get_Xelorite_Value() > 0;
            // Only empty, unshrouded cells glint, and they need either a resource or water. A
            // resource takes precedence, giving type 1 where plain water gives 0.
            if (object.FirstObject != nullptr || TheMap.Is_Shrouded(centre) ||
                (!resource && object.LandType != LAND_WATER)) {
                continue;
            }
            const int32_t type = resource ? 1 : 0;
            // A cell gets its glint on first need and keeps it for later frames. A finished one is
            // restarted in place instead of being allocated again, with the type worked out afresh
            // because the cell's resource may have gone.
            if (object.PixelFX == nullptr) {
                object.PixelFX = GlintRows.Make(type);
                if (object.PixelFX == nullptr) {
                    continue;
                }
            } else if (GlintRows.Finished(*object.PixelFX)) {
                GlintRows.Restart(*object.PixelFX, type);
            }
            // The countdown runs for glints outside the rectangle too, while Update further down
            // runs only for those inside. That is how a glint out of sight waits without losing
            // its animation.
            if (!GlintRows.Count_Down(*object.PixelFX, elapsed)) {
                continue;
            }
            // The pixel by the cell's centre: a glint off the rectangle waits.
            Point2D offset;
            RGBClass color;
            // Read once before Update to place the pixel and again afterwards for its colour; the
            // position is not worked out again, so this frame uses the offset from before the
            // update.
            GlintRows.Pixel(*object.PixelFX, offset, color);
            const Point2D box = Cell_Box_Client(*this, cell, object.Level) + origin;
            // Adding 30 and 15 goes from the corner of the cell's box to its centre. With the
            // origin included, the point is in surface pixels and can be compared with rect.
            const Point2D at(box.X + 30 + offset.X, box.Y + 15 + offset.Y);
            if (at.X < rect.X || at.X >= rect.X + rect.Width || at.Y < rect.Y || at.Y >= rect.Y + rect.Height) {
                continue;
            }
            GlintRows.Update(*object.PixelFX, elapsed);
            GlintRows.Pixel(*object.PixelFX, offset, color);
            surface->Put_Pixel(at, DSurface::Pack_RGB(color.Red, color.Green, color.Blue));
        }
    }
}

// Connects the overlay methods to the second pass's table. The entries hold no map pointer but
// test TacticalMap on each call, so they do nothing while there is no map view and follow it if it
// is replaced.
void Install_Tactical_Overlay_Rows()
{
    TacticalPass2Rows.Register_Visible_Buildings = [](const TRect<int32_t>& view) {
        if (TacticalMap != nullptr) {
            TacticalMap->Register_Visible_Buildings(view);
        }
    };
    TacticalPass2Rows.Draw_Waypoint_Paths = [](bool late) {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Waypoint_Paths(late);
        }
    };
    TacticalPass2Rows.Draw_Rally_Lines = [](bool late) {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Rally_Lines(late);
        }
    };
    TacticalPass2Rows.Draw_Placement = [](bool late) {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Placement(late);
        }
    };
    TacticalPass2Rows.Draw_Objects = [] {
        if (TacticalMap != nullptr) {
            // Through this entry force is always true.
            TacticalMap->Draw_Objects(true);
        }
    };
    TacticalPass2Rows.Draw_Range_Indicators = [] {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Range_Indicators();
        }
    };
    TacticalPass2Rows.Draw_Resource_Sparkles = [](const TRect<int32_t>& view) {
        if (TacticalMap != nullptr) {
            TacticalMap->Draw_Resource_Sparkles(view);
        }
    };
}
