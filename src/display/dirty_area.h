#pragma once
#include "foundation/rect.h"
#include "foundation/vector.h"

// A rectangle of the view, in surface pixels, whose terrain image must be
// redrawn; RedrawShroud also asks for its shroud and fog darkness.
struct DirtyAreaStruct {
    TRect<int32_t> Rect;
    bool RedrawShroud = false;

    constexpr bool operator==(const DirtyAreaStruct&) const = default;
};

// The areas to redraw in the next render, in the order they came. Growth
// step 10.
extern DynamicVectorClass<DirtyAreaStruct> DirtyAreas;

// Adds a rectangle, or merges it into the overlapping entry whose union with
// it is smallest when that union is smaller than both areas together.
// Entries it covers go; a rectangle inside an entry that redraws at least as
// much changes nothing. Dropped when the list cannot grow.
void Register_Dirty_Area(TRect<int32_t> rect, bool redraw_shroud);

// Empties DirtyAreas.
void Clear_Dirty_Areas();
