// What movers, tunnellers, builders and jump-jets may do in a cell.
#include "app/globals.h"
#include "foundation/coordinate.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_geometry.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/object.h"
#include "rules/overlay_type.h"
#include "rules/rules_land.h"

namespace {

// Movement zones that break walls, and those that crush the crushable ones.
bool Breaks_Walls(int32_t movement_zone)
{
    return movement_zone == 2 || movement_zone == 3 || movement_zone == 8;
}

bool Crushes_Walls(int32_t movement_zone)
{
    return movement_zone == 1 || movement_zone == 4;
}

// Keeps the top three bits and drops the low five, which ignore_infantry disregards.
constexpr uint8_t OCCUPY_NOT_INFANTRY = 0xE0;
// A jump-jet's allowance over a techno in the cell.
constexpr int32_t TECHNO_CLEARANCE = 85;
constexpr int32_t CLIFF_STEP = 2;

bool Is_Entrance(const CellClass& cell)
{
    return cell.Is_Tube_Entrance();
}

// The cell `count` steps from `from` in the direction.
CellClass& Step(const CellClass& from, int32_t direction)
{
    return *TheMap[Cell_In_Direction(from.MapCoords, direction)];
}

// Entrance then none in the three cells one way: (1 yes, 2 no) or (2 yes,
// 3 no).
bool Entrance_Ends_Toward(const CellClass& cell, int32_t direction)
{
    const CellClass& one = Step(cell, direction);
    const CellClass& two = Step(one, direction);
    if (Is_Entrance(one) && !Is_Entrance(two)) {
        return true;
    }
    const CellClass& three = Step(two, direction);
    return Is_Entrance(two) && !Is_Entrance(three);
}

}  // namespace

float CellClass::Land_Speed(int32_t land, int32_t speed)
{
    // An index outside the table yields speed 0, which Is_Clear_To_Move takes as impassable.
    if (land < 0 || land >= LAND_COUNT || speed < 0 || speed >= SPEED_COUNT) {
        return 0.0f;
    }
    return LandCharacteristics[land].Speeds[speed];
}

bool CellClass::Land_Buildable(int32_t land)
{
    return land >= 0 && land < LAND_COUNT && LandCharacteristics[land].Buildable;
}

// Checks in turn the speed type, the zone, the height, the occupants, walls and the land, and
// refuses at the first that fails. Winged movers pass before any of it. A zone or level of -1
// leaves that test out.
bool CellClass::Is_Clear_To_Move(::SpeedType speed, bool ignore_infantry, bool ignore_vehicles, int32_t zone,
                                 int32_t movement_zone, int32_t level, bool bridge_flag) const
{
    if (speed == SPEED_WINGED) {
        return true;
    }
    if (speed < 0 || speed >= SPEED_COUNT) {
        return false;
    }
    if (zone != -1 && MapRows.Zone_At != nullptr && MapRows.Zone_At(MapCoords, movement_zone, bridge_flag) != zone) {
        return false;
    }
    const bool deck = (Flags2 & CELL2_BRIDGE_DECK) != 0;
    if (level != -1) {
        // The deck lies four levels above the ground. With Level 2 and a deck, level 6 is accepted
        // as the deck, level 2 needs bridge_flag, and anything else is refused; without a deck
        // only 2 passes.
        if (level == Level) {
            if (deck && !bridge_flag) {
                return false;
            }
        } else if (!deck || level != Level + 4) {
            return false;
        }
    }
    // With no level given, a cell with a deck is judged by its deck, so the occupants below do not
    // block.
    const bool on_deck = deck && (level == -1 || level == Level + 4);
    uint8_t occupied = on_deck ? AltOccupyFlags : OccupyFlags;
    if (ignore_infantry) {
        occupied &= OCCUPY_NOT_INFANTRY;
    }
    if (ignore_vehicles) {
        occupied &= uint8_t(~(OCCUPY_VEHICLE | OCCUPY_BUILDING));
    }
    if (occupied != 0) {
        return false;
    }

    int32_t land = LandType;
    if (OverlayTypeIndex >= 0 && OverlayTypeIndex < OverlayTypeRegistry.Count()) {
        const OverlayTypeClass* overlay = OverlayTypeRegistry[OverlayTypeIndex];
        if (overlay != nullptr && overlay->Wall) {
            // A wall the mover can break or crush counts as clear ground, so the speed is looked
            // up for clear land and not for LandType.
            if (Breaks_Walls(movement_zone) || (Crushes_Walls(movement_zone) && overlay->Crushable)) {
                land = LAND_CLEAR;
            } else {
                return false;
            }
        }
    }
    // On the deck the land underneath does not matter; elsewhere a zero speed means the mover
    // cannot enter.
    return on_deck || Land_Speed(land, speed) != 0.0f;
}

void CellClass::Uncloak_Objects()
{
    if (MapRows.Uncloak == nullptr) {
        return;
    }
    for (ObjectClass* object = FirstObject; object != nullptr; object = object->Next) {
        MapRows.Uncloak(*object);
    }
}

int32_t CellClass::Direction_From_Coord(const Coordinate& coord) const
{
    // Indexed by row dy and column dx from -1 to 1: dx = 1 and dy = -1 give index 2 and direction
    // 1. The middle entry, -1, stands for the cell itself.
    constexpr int32_t Directions[9] = {7, 0, 1, 6, -1, 2, 5, 4, 3};
    const CellClass& from = *TheMap.Cell_At_Coord(coord);
    const int32_t dx = int16_t(MapCoords.X - from.MapCoords.X);
    const int32_t dy = int16_t(MapCoords.Y - from.MapCoords.Y);
    // Only a neighbour or the cell itself has a direction.
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) {
        return -1;
    }
    const int32_t direction = Directions[3 * (dy + 1) + dx + 1];
    if (dx == 0 || dy == 0) {
        return direction;
    }
    const Cell a = dx == dy ? Cell(from.MapCoords.X + dx, from.MapCoords.Y) : Cell(from.MapCoords.X + dy, from.MapCoords.Y);
    const Cell b = dx == dy ? Cell(from.MapCoords.X, from.MapCoords.Y + dy) : Cell(from.MapCoords.X, from.MapCoords.Y + dx);
    const bool cliff_a = TheMap[a]->Level >= from.Level + CLIFF_STEP;
    const bool cliff_b = TheMap[b]->Level >= from.Level + CLIFF_STEP;
    if (cliff_a && !cliff_b) {
        return (direction + 7) & 7;
    }
    if (cliff_b && !cliff_a) {
        return (direction + 1) & 7;
    }
    return direction;
}

bool CellClass::Is_Tube_Entrance() const
{
    // A tube index alone is not enough: the land must be tunnel as well.
    return Get_Tube() != nullptr && LandType == LAND_TUNNEL;
}

TubeClass* CellClass::Get_Tube() const
{
    return TubeIndex >= 0 && TubeIndex < Tubes.Count() ? Tubes[TubeIndex] : nullptr;
}

bool CellClass::Can_Enter_Tube(const ObjectClass* /*object*/) const
{
    return true;
}

// True on an entrance, or where a run of entrances ends within three cells in direction 0 or 6.
bool CellClass::Tube_Neighbour_Test() const
{
    return Is_Tube_Entrance() || Entrance_Ends_Toward(*this, 0) || Entrance_Ends_Toward(*this, 6);
}

bool CellClass::Tube_Block_Test() const
{
    if (Is_Tube_Entrance()) {
        return true;
    }
    // With direction 3 as (+1, +1), this and the tests below look at the offsets (1, 1), (2, 2),
    // (1, 2) and (2, 1), stopping at the first entrance.
    const CellClass& one = Step(*this, 3);
    if (Is_Entrance(one) || Is_Entrance(Step(one, 3))) {
        return true;
    }
    return Is_Entrance(Step(one, 4)) || Is_Entrance(Step(one, 2));
}

bool CellClass::Can_Burrow() const
{
    // Outside the local area the answer is yes before tile, slope, bridge or objects are looked
    // at.
    if (!TheMap.Cell_In_Local_Area(*this, true)) {
        return true;
    }
    // A cell without a valid tile index skips this test rather than failing it.
    if (IsoTileTypeIndex >= 0 && IsoTileTypeIndex < IsoTileTypes.Count() &&
        !IsoTileTypes[IsoTileTypeIndex]->AllowBurrowing) {
        return false;
    }
    if (SlopeType != 0 || (Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_GAP)) != 0) {
        return false;
    }
    return Cell_Building() == nullptr && Cell_Terrain(false) == nullptr;
}

bool CellClass::Is_Buildable_Land() const
{
    return SlopeType == 0 && Cell_Building() == nullptr && Land_Buildable(LandType);
}

int32_t CellClass::Jumpjet_Clearance_Height() const
{
    int32_t height = Height_At(Coordinate(MapCoords.X * 256 + 128, MapCoords.Y * 256 + 128, 0));
    // A building decides alone, its height counting as 0 when no handler is set. Otherwise any
    // techno adds 85: a ground height of 208 gives 293.
    if (const ObjectClass* building = Cell_Building(); building != nullptr) {
        return height + (MapRows.Building_Height != nullptr ? MapRows.Building_Height(*building) : 0);
    }
    const ObjectClass* techno = Nearest_Object(Point2D(0, 0), false, nullptr);
    return techno != nullptr ? height + TECHNO_CLEARANCE : height;
}
