#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "ai/house.h"
#include "display/display.h"
#include "display/drawing_surface.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "graphics/blit/convert.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "map/cell_draw.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"

namespace {

// Edge frames as the view computes them, and what they draw.
constexpr int8_t FRAME_COVERED = -2;
constexpr int8_t FRAME_CLEAR = -1;
constexpr int32_t COVERED_SHAPE_FRAME = 15;
// Darkness values: no darkening, and the shroud's see-through byte.
constexpr uint8_t NO_DARKENING = 0x7F;
constexpr uint8_t SHROUD_TRANSPARENT = 0xFE;

// The placement grid: the mark's frames and drawing values.
constexpr int32_t PLACE_ALLOWED_FRAME = 0;
constexpr int32_t PLACE_QUEUED_FRAME = 1;
constexpr int32_t PLACE_REFUSED_FRAME = 2;  // plus the slope
constexpr uint32_t PLACE_ALLOWED_FLAGS = 0x10600;
constexpr uint32_t PLACE_REFUSED_FLAGS = 0x20600;
constexpr int32_t PLACE_BRIGHTNESS = 1000;
constexpr int32_t LEVEL_PIXELS = 15;
constexpr int32_t RAMP_DEPTH = 10;

// A shape read from the archives, its bytes its own.
struct DarknessShape {
    std::vector<uint8_t> Bytes;
    std::unique_ptr<ShapeFile> Shape;

    void Fetch(const char* name)
    {
        const void* data = nullptr;
        int32_t size = 0;
        if (!Fetch_Cached_Shape(name, data, size)) {
            return;
        }
        Bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        Shape.reset(new (std::nothrow) ShapeFile(Bytes.data(), size));
    }
};

struct DarknessShapes {
    bool Fetched = false;
    DarknessShape Shroud;
    DarknessShape Fog;
};

// Kept for the program's life: the drawing passes run every frame.
DarknessShapes& Darkness_Store()
{
    static DarknessShapes shapes;
    return shapes;
}

// Fetched at the first draw.
const DarknessShapes& Darkness()
{
    DarknessShapes& shapes = Darkness_Store();
    if (!shapes.Fetched) {
        shapes.Fetched = true;
        shapes.Shroud.Fetch("SHROUD.SHP");
        shapes.Fog.Fetch("FOG.SHP");
    }
    return shapes;
}

bool Fog_Of_War()
{
    return Scen != nullptr && Scen->Special.IsFogOfWar;
}

// A defeated player who watches on sees through the fog (as the map's fog
// test does).
bool Fog_Lifted_For_Player()
{
    return Session.Type != GAME_NORMAL && PlayerPtr != nullptr && PlayerPtr->IsDefeated && ObserverMode;
}

// The shape frame an edge frame draws; -1 for none.
int32_t Shape_Frame_Of(int8_t edge)
{
    if (edge == FRAME_COVERED) {
        return COVERED_SHAPE_FRAME;
    }
    return edge == FRAME_CLEAR ? -1 : edge;
}

// One stretch of a row. The frame's bytes never lie in the ring, and the
// blocks of a fixed size let the compiler work on many values at once.
template <class Pixel>
void Write_Run(const uint8_t* __restrict source, uint16_t* __restrict target, int32_t count, Pixel pixel)
{
    constexpr int32_t BLOCK = 16;
    int32_t i = 0;
    for (; i + BLOCK <= count; i += BLOCK) {
        for (int32_t k = 0; k < BLOCK; ++k) {
            target[i + k] = pixel(source[i + k], target[i + k]);
        }
    }
    for (; i < count; ++i) {
        target[i] = pixel(source[i], target[i]);
    }
}

// Writes the raw frame's bytes into the alpha ring, each value becoming
// pixel(source, value), clipped to the window and to the ring. Screen rows
// count from the ring's top (the view's); a row that runs past the ring's
// end goes on at its start.
template <class Pixel>
void Write_Frame(const ShapeFile* shape, const Point2D& point, const TRect<int32_t>& window, int32_t frame,
                 Pixel pixel)
{
    const ABufferClass* const ring = ABuffer;
    if (shape == nullptr || ring == nullptr || ring->BufferStart == nullptr) {
        return;
    }
    const ShapeFrameHeader* const header = shape->Get_Frame_Header(frame);
    const uint8_t* const data = shape->Get_Frame_Data(frame);
    if (header == nullptr || data == nullptr || shape->Is_Frame_Packed(frame)) {
        return;
    }
    const int64_t left = int64_t(point.X) + header->X;
    const int64_t top = int64_t(point.Y) + header->Y;
    const int64_t right = left + header->Width;
    const int64_t bottom = top + header->Height;
    const int64_t window_right = int64_t(window.X) + window.Width;
    const int64_t window_bottom = int64_t(window.Y) + window.Height;
    if (bottom <= window.Y || top >= window_bottom || right <= window.X || left >= window_right) {
        return;
    }
    const int64_t x0 = std::max<int64_t>({window.X, left, 0});
    const int64_t x1 = std::min<int64_t>({window_right, right, ring->Width});
    const int64_t y0 = std::max<int64_t>({window.Y, top, ring->Area.Y});
    const int64_t y1 = std::min<int64_t>({window_bottom, bottom, int64_t(ring->Area.Y) + ring->Height});
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const int32_t run = int32_t(x1 - x0);
    const int32_t total = ring->Width * ring->Height;
    const uint8_t* source = data + (y0 - top) * header->Width + (x0 - left);
    uint16_t* target = ring->Get_Buffer(int32_t(x0), int32_t(y0 - ring->Area.Y));
    for (int64_t y = y0; y < y1; ++y) {
        const int32_t before_end = int32_t(std::min<int64_t>(run, ring->BufferEnd - target));
        Write_Run(source, target, before_end, pixel);
        Write_Run(source + before_end, ring->BufferStart, run - before_end, pixel);
        source += header->Width;
        target += ring->Width;
        if (target >= ring->BufferEnd) {
            target -= total;
        }
    }
}

}  // namespace

void CellClass::Forget_Darkness_Shapes()
{
    Darkness_Store() = DarknessShapes();
}

void CellClass::Shroud_To_ABuffer(const Point2D& point, const TRect<int32_t>& window, int32_t frame)
{
    const DarknessShapes& shapes = Darkness();
    const ShapeFile* const shape = Fog_Of_War() ? shapes.Fog.Shape.get() : shapes.Shroud.Shape.get();
    Write_Frame(shape, point, window, frame,
                [](uint16_t s, uint16_t d) { return s != SHROUD_TRANSPARENT ? s : d; });
}

void CellClass::Fog_To_ABuffer(const Point2D& point, const TRect<int32_t>& window, int32_t frame)
{
    Write_Frame(Darkness().Fog.Shape.get(), point, window, frame, [](uint16_t s, uint16_t d) {
        // d + s - 0x7F, not below 0: over no darkening (d = 0x7F) that is s.
        const uint16_t lift = uint16_t(NO_DARKENING - s);
        const uint16_t darker = d > lift ? uint16_t(d - lift) : uint16_t(0);
        return s > NO_DARKENING ? d : darker;
    });
}

void CellClass::Draw_Shroud_Fog(const Point2D& point, const TRect<int32_t>& window)
{
    ShroudFrame = Tactical::Cell_Shroud_Frame(MapCoords, false);
    if (const int32_t frame = Shape_Frame_Of(ShroudFrame); frame >= 0) {
        Shroud_To_ABuffer(point, window, frame);
    }
    FogFrame = Tactical::Cell_Shroud_Frame(MapCoords, true);
    if (Fog_Of_War() && !Fog_Lifted_For_Player()) {
        if (const int32_t frame = Shape_Frame_Of(FogFrame); frame >= 0) {
            Fog_To_ABuffer(point, window, frame);
        }
    }
}

bool CellClass::Draw_Placement_Mark(const Point2D& point, const TRect<int32_t>& window, int32_t /*unused*/)
{
    if ((Flags & (CELL_PLACEMENT | CELL_QUEUED_PLACEMENT)) == 0) {
        return false;
    }
    bool result = false;
    const ObjectTypeClass* const cursor_type = (Flags & CELL_PLACEMENT) != 0 ? GameMap.PlaceType : GameMap.QueuedType;
    ::SpeedType speed = SPEED_NONE;
    if (cursor_type != nullptr && cursor_type->Get_RTTI() == RTTI_BUILDINGTYPE) {
        speed = static_cast<const BuildingTypeClass*>(cursor_type)->SpeedType;
    }

    if ((Flags & CELL_PLACEMENT) != 0 && GameMap.PlaceType != nullptr &&
        GameMap.PlaceType->Get_RTTI() == RTTI_BUILDINGTYPE) {
        const auto* const type = static_cast<const BuildingTypeClass*>(GameMap.PlaceType);
        Coordinate centre(MapCoords.X * 256 + 128, MapCoords.Y * 256 + 128, 0);
        centre.Z = TheMap.Get_Height_At(centre);
        if (TheMap.Is_Shrouded(centre)) {
            result = GameMap.CursorAdjacent && type->ToTile != nullptr;
        } else if (type->PowersUpBuilding[0] != '\0') {
            const ObjectClass* const object = Cell_Find_Object(Point2D(0, 0), false);
            result = object != nullptr && object->Get_RTTI() == RTTI_BUILDING &&
                     MapRows.Can_Accept_Upgrade != nullptr && MapRows.Can_Accept_Upgrade(*object, *type, PlayerPtr);
        } else if (GameMap.CursorAdjacent && Can_Place_Building(speed, type, PlayerPtr)) {
            result = type->ToTile == nullptr || LandType != LAND_ROAD;
        }
    }

    int32_t frame = result ? PLACE_ALLOWED_FRAME : PLACE_REFUSED_FRAME + SlopeType;
    if ((Flags & CELL_QUEUED_PLACEMENT) != 0) {
        frame = PLACE_QUEUED_FRAME;
    }
    const Point2D at(point.X + 30, point.Y - 1 - LEVEL_PIXELS * Level);
    int32_t depth = -2 - LEVEL_PIXELS * Level;
    if (SlopeType != 0) {
        depth -= RAMP_DEPTH;
    }
    CellDraws.Shape(DrawingSurface, PaletteDrawer, DisplayClass::PlaceShape, frame, &at, &window,
                    ShapeFlags(result ? PLACE_ALLOWED_FLAGS : PLACE_REFUSED_FLAGS), nullptr, depth, 0,
                    PLACE_BRIGHTNESS, nullptr, 0, 0, 0);
    return result;
}
