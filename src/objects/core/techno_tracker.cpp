/*
 * Files airborne objects in per-region lists and answers radius searches by copying the lists of
 * nearby regions into one shared queue. Withdrawal recomputes the region from the object's tracked
 * cell, so cell and list have to change together. Scan appends to Results and Fetch_Next drains it
 * through ReadIndex, so entries left by an unfinished search come out before those of the next.
 * Save and Load carry the region lists alone.
 */
#include "objects/core/techno_tracker.h"

#include <algorithm>
#include <vector>

#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"

namespace {

// The region size along one side of the extent: never below one cell, so a
// small map keeps working regions.
int32_t Region_Size(int32_t extent)
{
    // Band divides by this, so it must not be zero: an extent of 130 gives 6, one of 12 is raised
    // to 1.
    return std::max(extent / TechnoTrackerClass::SIDE, 1);
}

int32_t Band(int32_t coordinate, int32_t size)
{
    // With size 6, coordinate 125 of a 130-cell extent gives 20 and is cut to 19, so the last band
    // also takes the remainder.
    return std::min(std::max(coordinate, 0) / size, TechnoTrackerClass::SIDE - 1);
}

void Empty_Keeping_Storage(DynamicVectorClass<TechnoClass*>& list)
{
    const int32_t capacity = list.Length();
    list.Clear();
    if (capacity > 0) {
        list.Resize(capacity);
    }
}

}  // namespace

int32_t TechnoTrackerClass::Region_Of(int32_t x, int32_t y)
{
    // The extent must stay the same while objects are filed, because Remove recomputes the region
    // from the cell.
    const TRect<int32_t>& extent = TheMap.CellBounds;
    return Band(x, Region_Size(extent.Width)) + SIDE * Band(y, Region_Size(extent.Height));
}

int32_t TechnoTrackerClass::Region_Of(const Cell& cell)
{
    return Region_Of(cell.X, cell.Y);
}

int32_t TechnoTrackerClass::Neighbour(int32_t region, int32_t dx, int32_t dy)
{
    // Region 45 is column 5, row 2; an offset of (-1, 1) leads to column 4, row 3, which is region
    // 64.
    const int32_t column = std::clamp(region % SIDE + dx, 0, SIDE - 1);
    const int32_t row = std::clamp(region / SIDE + dy, 0, SIDE - 1);
    return column + SIDE * row;
}

void TechnoTrackerClass::Add(TechnoClass* object)
{
    const Cell cell = object->Get_Cell();
    object->Set_Tracked_Cell(cell);
    Regions[Region_Of(cell)].Add(object);
}

void TechnoTrackerClass::Remove(TechnoClass* object)
{
    // Read before the reset below, as the region to search is derived from it.
    const Cell cell = object->Get_Tracked_Cell();
    object->Set_Tracked_Cell(Cell(0, 0));
    Regions[Region_Of(cell)].Delete_Item(object);
}

void TechnoTrackerClass::Update_Position(TechnoClass* object, const Cell& from, const Cell& to)
{
    object->Set_Tracked_Cell(to);
    const int32_t old_region = Region_Of(from);
    const int32_t new_region = Region_Of(to);
    // Within one region the list already holds the object; a `from` in the wrong region would
    // leave the old entry behind.
    if (old_region != new_region) {
        Regions[old_region].Delete_Item(object);
        Regions[new_region].Add(object);
    }
}

void TechnoTrackerClass::Queue_Region(int32_t region)
{
    const DynamicVectorClass<TechnoClass*>& list = Regions[region];
    for (int32_t i = 0; i < list.Count(); ++i) {
        Results.Add(list[i]);
    }
}

void TechnoTrackerClass::Scan(const AbstractClass* centre, int32_t radius)
{
    Scan(centre->Center_Coord(), radius);
}

void TechnoTrackerClass::Scan(const Coordinate& centre, int32_t radius)
{
    const Cell cell = Cell_Of(centre);
    const int32_t x = cell.X;
    const int32_t y = cell.Y;
    const int32_t middle = Region_Of(x, y);
    // Radii come from rules data: a negative one would send the arms away
    // from the centre for ever, and past the grid every arm ends alike.
    radius = std::clamp(radius, 0, MapClass::GRID_SIDE);
    Queue_Region(middle);

    // Each arm walks from the region `radius` cells out back to the centre
    // region; the start is taken in 32 bits, so a far arm stays on its side.
    const auto arm = [&](int32_t start, int32_t dx, int32_t dy) {
        int32_t count = 0;
        for (int32_t region = start; region != middle; region = Neighbour(region, dx, dy)) {
            Queue_Region(region);
            ++count;
        }
        return count;
    };
    // Region_Of clamps the starts, so each arm counts the regions really present on its side. With
    // 10-cell regions, x = 55 and radius 25, plus_x starts in column 8 and gives 3, minus_x starts
    // in column 3 and gives 2.
    const int32_t plus_x = arm(Region_Of(x + radius, y), -1, 0);
    const int32_t minus_y = arm(Region_Of(x, y - radius), 0, 1);
    const int32_t plus_y = arm(Region_Of(x, y + radius), 0, -1);
    const int32_t minus_x = arm(Region_Of(x - radius, y), 1, 0);

    const struct {
        int32_t Sx, Sy, A, B;
    } quadrants[] = {
        {-1, -1, minus_x, minus_y},
        {-1, 1, minus_x, plus_y},
        {1, -1, plus_x, minus_y},
        {1, 1, plus_x, plus_y},
    };
    for (const auto& q : quadrants) {
        if (q.A <= 0 || q.B <= 0) {
            continue;
        }
        int32_t region = middle;
        // The shorter arm keeps the diagonal inside the grid, where clamping cannot repeat a
        // region: arms of 3 and 2 give two steps.
        for (int32_t step = std::min(q.A, q.B); step > 0; --step) {
            region = Neighbour(region, q.Sx, q.Sy);
            Queue_Region(region);
        }
        // Both arms reach two regions out, so this pair exists and lies on neither an arm nor the
        // diagonal.
        if (q.A >= 2 && q.B >= 2) {
            Queue_Region(Neighbour(middle, 2 * q.Sx, q.Sy));
            Queue_Region(Neighbour(middle, q.Sx, 2 * q.Sy));
        }
    }
}

TechnoClass* TechnoTrackerClass::Fetch_Next()
{
    if (ReadIndex >= Results.Count()) {
        return nullptr;
    }
    TechnoClass* const next = Results[ReadIndex++];
    // The last entry is already copied to `next`, so the queue can restart from index 0 at once.
    if (ReadIndex == Results.Count()) {
        Results.ActiveCount = 0;
        ReadIndex = 0;
    }
    return next;
}

bool TechnoTrackerClass::Is_Cell_Claimed_By_Other(const ObjectClass* object) const
{
    const CellClass* const cell = object->Get_Cell_Ptr();
    return cell != nullptr && cell->Jumpjet != nullptr && static_cast<const ObjectClass*>(cell->Jumpjet) != object;
}

void TechnoTrackerClass::Detach(AbstractClass* object)
{
    TechnoClass* const techno = dynamic_cast<TechnoClass*>(object);
    if (techno == nullptr) {
        return;
    }
    if (!(techno->Get_Tracked_Cell() == Cell(0, 0))) {
        Remove(techno);
    }
    // Runs backwards so that a deletion moves no unchecked entry, and goes on after a match
    // because several scans may have queued the object more than once.
    for (int32_t i = Results.Count() - 1; i >= ReadIndex; --i) {
        if (Results[i] == techno) {
            Results.Delete(i);
        }
    }
    if (ReadIndex >= Results.Count()) {
        Results.ActiveCount = 0;
        ReadIndex = 0;
    }
}

void TechnoTrackerClass::Clear()
{
    for (DynamicVectorClass<TechnoClass*>& region : Regions) {
        Empty_Keeping_Storage(region);
    }
    Empty_Keeping_Storage(Results);
    ReadIndex = 0;
}

HRESULT TechnoTrackerClass::Save(IStream* stream)
{
    SaveStream out(stream);
    for (const DynamicVectorClass<TechnoClass*>& region : Regions) {
        out.Write(region.Count());
        for (int32_t i = 0; i < region.Count(); ++i) {
            out.Write_Pointer(region[i]);
        }
    }
    return out.Result();
}

HRESULT TechnoTrackerClass::Load(IStream* stream)
{
    LoadStream in(stream);
    // Keys grow with the bytes actually read, never with a count alone.
    std::vector<int32_t> keys;
    int32_t counts[REGION_COUNT] = {};
    for (int32_t& count : counts) {
        in.Read_Count(count, MAXIMUM_ENTRIES);
        for (int32_t i = 0; i < count && SUCCEEDED(in.Result()); ++i) {
            int32_t key = 0;
            in.Read(key);
            keys.push_back(key);
        }
        if (FAILED(in.Result())) {
            return in.Result();
        }
    }
    // Runs on across the regions: counts of 2, 0 and 3 give keys 0 and 1 to region 0, keys 2 to 4
    // to region 2.
    size_t next = 0;
    for (int32_t r = 0; r < REGION_COUNT; ++r) {
        DynamicVectorClass<TechnoClass*>& region = Regions[r];
        const int32_t first = region.Count();
        // Room for every entry is made before the first Add, so the slots handed to the fixups
        // stay where they are.
        if (counts[r] > 0 && !region.Resize(first + counts[r])) {
            return E_OUTOFMEMORY;
        }
        for (int32_t i = 0; i < counts[r]; ++i) {
            region.Add(nullptr);
        }
        // Queued once the list has its final storage.
        for (int32_t i = 0; i < counts[r]; ++i) {
            Queue_Techno_Fixup(keys[next++], region[first + i]);
        }
    }
    return S_OK;
}
