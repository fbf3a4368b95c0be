#include "display/dirty_area.h"

#include <cstdint>
#include <limits>

DynamicVectorClass<DirtyAreaStruct> DirtyAreas;

namespace {

// Areas of rectangles of the whole int32 range overflow 32 bits.
int64_t Area(const TRect<int32_t>& rect)
{
    return int64_t(rect.Width) * rect.Height;
}

}  // namespace

void Register_Dirty_Area(TRect<int32_t> rect, bool redraw_shroud)
{
    int32_t best = -1;
    int64_t best_area = std::numeric_limits<int64_t>::max();

    // The count is read afresh each step: covered entries are deleted and the
    // next one moves into their place.
    for (int32_t index = 0; index < DirtyAreas.Count();) {
        const DirtyAreaStruct& entry = DirtyAreas[index];
        const TRect<int32_t> overlap = Rect_Intersect(entry.Rect, rect);
        if (overlap.Is_Empty()) {
            ++index;
            continue;
        }
        if (overlap == rect) {
            // Inside an entry: done, unless only the new one redraws shroud.
            if (!redraw_shroud || entry.RedrawShroud) {
                return;
            }
        } else if (overlap == entry.Rect) {
            // Covers an entry: the entry goes, unless only it redraws shroud.
            if (redraw_shroud || !entry.RedrawShroud) {
                DirtyAreas.Delete(index);
                continue;
            }
        } else {
            const int64_t joined = Area(Union_Rect(entry.Rect, rect));
            if (joined < Area(rect) + Area(entry.Rect) && joined < best_area) {
                best = index;
                best_area = joined;
            }
        }
        ++index;
    }

    if (best != -1) {
        DirtyAreaStruct& entry = DirtyAreas[best];
        entry.Rect = Union_Rect(rect, entry.Rect);
        entry.RedrawShroud = redraw_shroud || entry.RedrawShroud;
        return;
    }
    DirtyAreas.Add(DirtyAreaStruct{rect, redraw_shroud});
}

void Clear_Dirty_Areas()
{
    DirtyAreas.Clear();
}
