/*
 * Keeps the cursor's footprint and a queued one flagged on the map, switches the five screen modes
 * and centres the view on objects. A footprint is copied into the class's own buffer, given an
 * offset from its size and flagged at cell plus offset; a change of shape or position first takes
 * the old flags away. Moving the cursor also renews the adjacency and shroud answers. The modes
 * share one switch routine that leaves at most one of them on.
 */
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "display/display.h"
#include "display/mouse_type.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/dsurface.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "scenario/scenario.h"

namespace {

Cell Cell_Sum(Cell a, Cell b)
{
    a += b;
    return a;
}

bool Is_Player_House(int32_t house)
{
    return PlayerPtr != nullptr && Houses.ID(PlayerPtr) == house;
}

// The placement tests pass at once for another house's placement, no
// footprint, no cell, or a type that is not a building's.
bool Placement_Passes(const ObjectTypeClass* type, int32_t house, const Cell* list, Cell cell)
{
    return !Is_Player_House(house) || list == nullptr || cell == Cell() || type == nullptr ||
           type->Get_RTTI() != RTTI_BUILDINGTYPE;
}

// The modes' switch-on conditions.
bool Player_Has_Building()
{
    return ScreenRows.Player_Building_Count != nullptr && ScreenRows.Player_Building_Count() > 0;
}

bool Beacon_Allowed()
{
    return ScreenRows.Beacon_Allowed != nullptr && ScreenRows.Beacon_Allowed();
}

bool Waypoint_Path_Ready()
{
    return ScreenRows.Take_Waypoint_Path != nullptr && ScreenRows.Take_Waypoint_Path();
}

// The selection's mean coordinate without the entry at `skip` (-1: none);
// each sum divided with truncation.
Coordinate Selection_Mean(int32_t skip)
{
    // The sums are 64-bit because adding many 32-bit coordinates could overflow. At least one
    // object must remain after the skip, since count is the divisor.
    int64_t x = 0;
    int64_t y = 0;
    int64_t z = 0;
    int64_t count = 0;
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        if (i == skip) {
            continue;
        }
        const Coordinate coord = CurrentObjects[i]->Center_Coord();
        x += coord.X;
        y += coord.Y;
        z += coord.Z;
        ++count;
    }
    return Coordinate(int32_t(x / count), int32_t(y / count), int32_t(z / count));
}

// Flags the cells of a footprint shown at cell; the cell none marks nothing.
void Mark_Footprint(Cell cell, Cell offset, const Cell* list, uint32_t flag, bool set)
{
    if (cell == Cell() || list == nullptr || ScreenRows.Mark_Footprint == nullptr) {
        return;
    }
    ScreenRows.Mark_Footprint(Cell_Sum(cell, offset), list, flag, set);
}

}  // namespace

const Cell* DisplayClass::Copy_Footprint(const Cell* list, Cell* buffer, int32_t places, Cell& offset)
{
    // The terminator needs a place too. With 3 places, two cells and LIST_END fit; a third cell
    // stops the loop at count 2 on a real cell and gives nullptr, with buffer and offset
    // untouched.
    int32_t count = 0;
    while (count < places - 1 && !(list[count] == LIST_END)) {
        ++count;
    }
    if (!(list[count] == LIST_END)) {
        return nullptr;
    }
    for (int32_t i = 0; i <= count; ++i) {
        buffer[i] = list[i];
    }
    const Cell size = Cursor_Size(buffer);
    // Shifts the footprint by about half its size, truncated: 3 by 2 gives (-1, 0) and 4 by 4
    // gives (-1, -1), so an even size reaches one cell further on the positive side.
    offset = Cell(-((size.X - 1) / 2), -((size.Y - 1) / 2));
    return buffer;
}

Cell DisplayClass::Cursor_Size(const Cell* list)
{
    if (list == nullptr || list[0] == LIST_END) {
        return Cell();
    }
    // The first entry seeds both ends, so negative offsets measure correctly: X from -1 to 1 gives
    // 1 - (-1) + 1 = 3.
    int32_t min_x = list[0].X;
    int32_t max_x = list[0].X;
    int32_t min_y = list[0].Y;
    int32_t max_y = list[0].Y;
    for (const Cell* at = list; !(*at == LIST_END); ++at) {
        min_x = std::min<int32_t>(min_x, at->X);
        max_x = std::max<int32_t>(max_x, at->X);
        min_y = std::min<int32_t>(min_y, at->Y);
        max_y = std::max<int32_t>(max_y, at->Y);
    }
    return Cell(max_x - min_x + 1, max_y - min_y + 1);
}

void DisplayClass::Set_Cursor_Shape(const Cell* list)
{
    // The old flags must go first, while list and offset still describe them; the copy below
    // overwrites the same buffer.
    Mark_Footprint(CursorCell, CursorOffset, CursorList, CELL_PLACEMENT, false);
    CursorOffset = Cell();
    CursorList = list != nullptr ? Copy_Footprint(list, CursorBuffer, CURSOR_CELLS, CursorOffset) : nullptr;
    Mark_Footprint(CursorCell, CursorOffset, CursorList, CELL_PLACEMENT, true);
}

void DisplayClass::Set_Queued_Shape(const Cell* list)
{
    Mark_Footprint(QueuedCell, QueuedOffset, QueuedList, CELL_QUEUED, false);
    QueuedOffset = Cell();
    QueuedList = list != nullptr ? Copy_Footprint(list, QueuedBuffer, QUEUED_CELLS, QueuedOffset) : nullptr;
    Mark_Footprint(QueuedCell, QueuedOffset, QueuedList, CELL_QUEUED, true);
}

// The view's footprint adjustment keeps the cell as it is.
void DisplayClass::Set_Cursor_Pos(Cell& previous, Cell cell)
{
    // Cell() asks for the cell under the mouse. Inside the tactical rectangle Radar_Click is tried
    // first, and the view's own conversion steps in when no cell came of it.
    if (cell == Cell()) {
        const Point2D mouse = Mouse != nullptr ? Point2D(Mouse->Get_Mouse_X(), Mouse->Get_Mouse_Y()) : Point2D();
        const bool inside = mouse.X >= TacticalRect.X && mouse.X < TacticalRect.Right() && mouse.Y >= TacticalRect.Y &&
                            mouse.Y < TacticalRect.Bottom();
        if (inside && ScreenRows.Radar_Click != nullptr) {
            cell = ScreenRows.Radar_Click(mouse);
        }
        if (cell == Cell() && TacticalMap != nullptr) {
            const Coordinate coord =
                TacticalMap->Client_To_Coord(Point2D(mouse.X - TacticalRect.X, mouse.Y - TacticalRect.Y));
            cell = Cell(coord.X / 256, coord.Y / 256);
        }
    }
    // Without a shape there is nothing to flag or test, but the position is kept for
    // Set_Cursor_Shape to use later.
    if (CursorList == nullptr) {
        previous = CursorCell;
        CursorCell = cell;
        return;
    }
    if (cell == CursorCell) {
        previous = cell;
        return;
    }
    const Cell old = CursorCell;
    // Unmark before mark: the footprints can overlap, and the other order would wipe the flag from
    // the shared cells.
    Mark_Footprint(old, CursorOffset, CursorList, CELL_PLACEMENT, false);
    Mark_Footprint(cell, CursorOffset, CursorList, CELL_PLACEMENT, true);
    CursorCell = cell;

    const Cell top_left = Cell_Sum(cell, CursorOffset);
    // Placement_Passes is true for a null PlaceType, so the short circuit keeps *PlaceType from
    // being reached then. A missing hook fails this test, whereas the shroud test below passes
    // without its hook.
    CursorAdjacent = Placement_Passes(PlaceType, PlaceHouse, CursorList, top_left) ||
                     (ScreenRows.Adjacent_To_Base != nullptr &&
                      ScreenRows.Adjacent_To_Base(*PlaceType, PlaceHouse, CursorList, top_left));
    CursorUnshrouded = Placement_Passes(PlaceType, PlaceHouse, CursorList, top_left) ||
                       ScreenRows.Footprint_Unshrouded == nullptr ||
                       ScreenRows.Footprint_Unshrouded(*PlaceType, PlaceHouse, CursorList, top_left);
    previous = old;
}

void DisplayClass::Mode_Control(bool DisplayClass::*mode, int32_t control, bool (*allowed)())
{
    bool on = this->*mode;
    // -1 toggles, 0 and 1 set the state, and other values leave it unchanged. While PlaceType is
    // set, no mode changes in either direction.
    if (control == -1) {
        on = !on;
    } else if (control == 0 || control == 1) {
        on = control == 1;
    }
    if (on == this->*mode || PlaceType != nullptr) {
        return;
    }
    RepairModeOn = false;
    SellModeOn = false;
    PowerModeOn = false;
    WaypointModeOn = false;
    BeaconModeOn = false;
    Set_Default_Mouse(MOUSE_NORMAL, false);
    // The condition is asked for a switch-on, after the clearing above, so a refusal still leaves
    // the five modes off.
    if (on && allowed()) {
        this->*mode = true;
        if (ScreenRows.Unselect_All != nullptr) {
            ScreenRows.Unselect_All();
        }
    } else {
        Revert_Mouse_Shape();
    }
}

void DisplayClass::Sell_Mode_Control(int32_t control)
{
    Mode_Control(&DisplayClass::SellModeOn, control, Player_Has_Building);
}

void DisplayClass::Repair_Mode_Control(int32_t control)
{
    Mode_Control(&DisplayClass::RepairModeOn, control, Player_Has_Building);
}

void DisplayClass::Power_Mode_Control(int32_t control)
{
    Mode_Control(&DisplayClass::PowerModeOn, control, Player_Has_Building);
}

void DisplayClass::Beacon_Mode_Control(int32_t control)
{
    Mode_Control(&DisplayClass::BeaconModeOn, control, Beacon_Allowed);
}

void DisplayClass::Waypoint_Mode_Control(int32_t control, int32_t)
{
    // Mode_Control returns nothing, so comparing before and after shows whether the mode really
    // went off; a blocked call leaves the saved coordinate alone.
    const bool was_on = WaypointModeOn;
    Mode_Control(&DisplayClass::WaypointModeOn, control, Waypoint_Path_Ready);
    if (was_on && !WaypointModeOn && WaypointSaveTarget != nullptr) {
        *WaypointSaveTarget = WaypointSaveCoord;
        WaypointSaveTarget = nullptr;
        if (Mouse != nullptr) {
            Mouse->Show_Mouse();
        }
    }
}

void DisplayClass::Center_On_Selection()
{
    const int32_t count = CurrentObjects.Count();
    if (count <= 0) {
        return;
    }
    Coordinate mean = Selection_Mean(-1);
    // From three objects on, the farthest from the first mean is dropped. With X at 0, 300 and
    // 3000 and equal Y and Z, the mean is 1100, the distances are 1100, 800 and 1900, and the view
    // centres on X 150.
    if (count >= 3) {
        int32_t farthest = 0;
        int32_t distance = -1;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t d = (CurrentObjects[i]->Center_Coord() - mean).Length();
            if (d > distance) {
                distance = d;
                farthest = i;
            }
        }
        mean = Selection_Mean(farthest);
    }
    if (TacticalMap != nullptr) {
        TacticalMap->Set_Tactical_Position(mean);
    }
}

void DisplayClass::Center_On_Owned()
{
    int64_t x = 0;
    int64_t y = 0;
    int32_t count = 0;
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        const TechnoClass* techno = Technos[i];
        if (!techno->InLimbo && techno->IsOwnedByPlayer) {
            x += techno->Coord.X;
            y += techno->Coord.Y;
            ++count;
        }
    }
    // With no owned techno out of limbo the origin stands, and the bookmarks and the view take it
    // all the same.
    Coordinate mean(0, 0, 0);
    if (count > 0) {
        mean = Coordinate(int32_t(x / count), int32_t(y / count), 0);
    }
    if (Scen != nullptr) {
        for (Cell& bookmark : Scen->ViewBookmarks) {
            bookmark = Cell(int16_t(mean.X / 256), int16_t(mean.Y / 256));
        }
    }
    if (TacticalMap != nullptr) {
        TacticalMap->Set_Tactical_Position(mean);
    }
}

void DisplayClass::Set_Path_Colors(int32_t path)
{
    if (MouseDrawer == nullptr || MouseDrawer->BytesPerPixel != 2 || MouseDrawer->MidShade == nullptr) {
        return;
    }
    // Colours repeat after 12 paths, eight palette entries each: path 14 gives 2 * 8 = 16, so
    // palette entries 16 to 23 fill slots 1 to 8. Path -1 shares the block of path 0, and slot 0
    // is not written.
    const int32_t base = path == -1 ? 0 : (path % 12) * 8;
    auto* entries = static_cast<uint16_t*>(MouseDrawer->MidShade);
    for (int32_t i = 0; i < 8; ++i) {
        const RGBClass& color = GamePalette[(base + i) & 0xFF];
        entries[1 + i] = DSurface::Pack_RGB(color.Red, color.Green, color.Blue);
    }
}
