#pragma once
#include <cstdint>

#include "display/mouse_type.h"
#include "display/scroll.h"
#include "foundation/countdown.h"
#include "foundation/point.h"

class ShapeFile;

// The top layer of the screen: the mouse cursor shapes and their animation.
// Every cursor is a row of the mouse control table (display/mouse_table.h);
// the software mouse draws the row's frame of "MOUSE.SHP". A row outside
// the table counts as row 0, and nothing is handed to the mouse while the
// shapes are not loaded.
//
// Its saved record is the whole screen with the map (display/
// screen_persist.cpp): the layers below first, the scenario's theater, the
// screen's fields one by one, the map's zone data, the cells, the tagged
// cells and the cells whose bridge deck collapsed. A load stops at the first
// failure and answers it; it refuses a field out of its range, a count past
// what the map can hold or the bytes left, a record of another class than a
// cell and a cell read twice. What it asked of the fix-up manager is then
// taken back and the map is left empty.
class MouseClass : public ScrollClass {
public:
    // The layers below, then the cursor shapes.
    void One_Time() override;
    // Row 0 becomes the default; the row shown stays until the next request.
    void Init_Clear() override;
    // Steps the current row's animation when its timer ran out.
    void AI(int32_t& key, Point2D& point) override;
    // The row becomes the default and is shown.
    void Set_Default_Mouse(MouseType shape, bool small) override;
    // Shows the row (its small form when asked and it has one); false when
    // nothing changed: the same row and form again, or no shapes loaded
    // (the very first request always goes through).
    bool Override_Mouse_Shape(MouseType shape, bool small) override;
    void Revert_Mouse_Shape() override;
    // Switches the current row between its forms, keeping its frame.
    void Mouse_Small(bool small) override;
    MouseType Get_Mouse_Shape() override;

    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream) override;

    // The row's first frame in the form asked (the normal form when it has
    // no small one); the frame shown now within that row.
    static int32_t Get_Mouse_Start_Frame(int32_t row, bool small);
    int32_t Get_Mouse_Frame(int32_t row, bool small) const;
    // The row's hotspot in pixels of a frame of "MOUSE.SHP" (0, 0 without
    // the shapes).
    static void Get_Mouse_Hotspot(Point2D& hotspot, int32_t row);
    static int32_t Get_Mouse_Start(int32_t row);
    static int32_t Get_Mouse_Count(int32_t row);
    // Reads "MOUSE.SHP" from the archives (again, when loaded before); the
    // shapes stay null when it is missing.
    static void Load_Mouse_Shapes();
    // Releases "MOUSE.SHP"; the program's exit calls it.
    static void Free_Mouse_Shapes();

    // The cursor shows its small frames (over the radar).
    bool IsSmall = false;
    MouseType CurrentMouseShape = MOUSE_NORMAL;
    // The row Revert_Mouse_Shape goes back to.
    MouseType NormalMouseShape = MOUSE_NORMAL;
    // The animation frame within the row, 0 to its count - 1.
    int32_t Frame = 0;

    static const ShapeFile* MouseShapes;
    // The animation's timer, in ticks of the row's rate.
    static TickCountdown MouseTimer;
    // Set by the first Override_Mouse_Shape.
    static bool MouseRequested;

private:
    // Gives the software mouse the frame of the current row and form.
    void Show_Frame() const;
};

// The whole in-game screen; built before the entry point runs.
extern MouseClass GameMap;
