#include "scenario/start_cells.h"

#include <algorithm>

#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/object.h"
#include "objects/core/rtti.h"
#include "rules/movement_zone_type.h"
#include "rules/speed_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t START_WAYPOINTS = 8;
constexpr int32_t LAST_RING = 31;
// The room a random start position must leave free around it.
constexpr int32_t START_ROOM = 8;
// How far a random start position keeps from the local area's sides.
constexpr int32_t START_MARGIN = 10;

// The cell at a position of the local area: `column` counts the map
// rectangle's columns, `row_pair` its pairs of rows.
Cell Local_Position_Cell(int32_t column, int32_t row_pair)
{
    return Cell(column + row_pair, TheMap.MapRect.Width - column + row_pair);
}

// One random cell inside the local area, kept off its sides; an area too
// small for the margin draws from what it has.
Cell Random_Local_Cell()
{
    const TRect<int32_t>& area = TheMap.LocalRect;
    const int32_t height = std::max(area.Height, 0);
    const int32_t width = std::max(area.Width, 0);
    const int32_t top = std::min(START_MARGIN, height / 2);
    const int32_t side = std::min(START_MARGIN, width / 2);
    const int32_t row_pair = area.Y + top + Scen->RandomNumber(0, height - top);
    const int32_t column = area.X + Scen->RandomNumber(side, std::max(side, width - side));
    return Local_Position_Cell(column, row_pair);
}

// Whether the object may go down at the cell: a cell of the map with nobody
// on it, or only infantry when infantry comes.
bool Room_At(const ObjectClass& object, const Cell& cell)
{
    if (!TheMap.In_Map(cell)) {
        return false;
    }
    const ObjectClass* const there = TheMap[cell]->Cell_Find_Object(Point2D(), false);
    return there == nullptr || (there->Get_RTTI() == RTTI_INFANTRY && object.Get_RTTI() == RTTI_INFANTRY);
}

bool Put_Down_At(ObjectClass& object, const Cell& cell)
{
    return Room_At(object, cell) && object.Place_On_Map(TheMap[cell]->Center_Coord(), 0);
}

// The start cell moved `radius` cells in direction 0 (north, lower Y) to 7
// clockwise.
Cell Ring_Cell(const Cell& start, int32_t direction, int32_t radius)
{
    static constexpr int32_t DX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    static constexpr int32_t DY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
    return Cell(start.X + DX[direction] * radius, start.Y + DY[direction] * radius);
}

// One step of up to a cell along one axis, toward either side.
int32_t Jitter(int32_t value)
{
    const int32_t step = Scen->RandomNumber(0, 1);
    return Scen->RandomNumber(0, 99) < 50 ? value + step : value - step;
}

}  // namespace

void Get_Start_Cells(bool official, DynamicVectorClass<Cell>& cells)
{
    cells.Clear();
    int32_t wanted = 0;
    while (wanted < START_WAYPOINTS && Scen->Is_Valid_Waypoint(wanted)) {
        ++wanted;
    }
    wanted = std::max(wanted, int32_t(Session.Players.Count() + Session.Options.AIPlayers));
    if (!official) {
        wanted = START_WAYPOINTS;
    }
    for (int32_t i = 0; i < wanted; ++i) {
        if (Scen->Is_Valid_Waypoint(i)) {
            Cell cell;
            Scen->Get_Waypoint_Location(cell, i);
            cells.Add(cell);
        }
    }
    for (int32_t attempt = 0; cells.Count() < wanted && attempt < START_CELL_ATTEMPTS; ++attempt) {
        const Cell near = Random_Local_Cell();
        const Cell place = TheMap.Find_Nearby_Cell(near, SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false, START_ROOM,
                                                   START_ROOM, false, false, false, false, near, false);
        if (!(place == Cell())) {
            cells.Add(place);
        }
    }
}

bool Place_Object_Near(ObjectClass* object, const Cell& cell, int32_t first_radius)
{
    if (object == nullptr) {
        return false;
    }
    if (Put_Down_At(*object, cell)) {
        return true;
    }
    for (int32_t radius = first_radius; radius <= LAST_RING; ++radius) {
        const int32_t first = Scen->RandomNumber(0, 7);
        for (int32_t pass = 0; pass < 2; ++pass) {
            for (int32_t turn = 0; turn < 8; ++turn) {
                Cell at = TheMap.Clamp_To_Local_Area(Ring_Cell(cell, (first + turn) % 8, radius));
                if (pass == 1) {
                    at.X = Jitter(at.X);
                    at.Y = Jitter(at.Y);
                    at = TheMap.Clamp_To_Local_Area(at);
                }
                if (!(at == cell) && Put_Down_At(*object, at)) {
                    return true;
                }
            }
        }
    }
    return false;
}
