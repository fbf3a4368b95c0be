#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// The airborne foot objects filed by map region, so that searches of the air
// look at a few regions only.
//
// The map's cell extent (read at every call) is cut into 20 x 20 regions,
// region = column + 20 x row; a region is extent / 20 cells wide and high,
// at least one. Cells left of or above the extent fall into the first
// column or row, cells beyond it into the last.
//
// A filed object remembers its cell through TechnoClass::Set_Tracked_Cell;
// (0, 0) means not filed. Callers file only objects whose tracked cell is
// (0, 0), move them with Update_Position and withdraw them with Remove.
//
//   TechnoTracker.Scan(cell, 4);
//   while (TechnoClass* techno = TechnoTracker.Fetch_Next()) { ... }
//
// Saved record: for each region in order, a 32-bit count and that many
// save keys. The scan results are not saved.
class TechnoTrackerClass {
public:
    static constexpr int32_t SIDE = 20;
    static constexpr int32_t REGION_COUNT = SIDE * SIDE;
    // The most entries a load accepts in one region.
    static constexpr int32_t MAXIMUM_ENTRIES = 0x10000;

    TechnoTrackerClass() = default;
    ~TechnoTrackerClass() { Clear(); }
    TechnoTrackerClass(const TechnoTrackerClass&) = delete;
    TechnoTrackerClass& operator=(const TechnoTrackerClass&) = delete;

    // Files the object under the region of its present cell.
    void Add(TechnoClass* object);
    // Withdraws the object from the region of its tracked cell, which
    // becomes (0, 0) whether or not it was listed.
    void Remove(TechnoClass* object);
    // The object moved from `from` (its tracked cell) to `to`.
    void Update_Position(TechnoClass* object, const Cell& from, const Cell& to);
    // Queues the objects of the regions around the centre's cell within
    // `radius` cells: the row, the column and the diagonals through the
    // centre's region, and the knight's-move regions. Nothing is sorted and
    // nothing queued before is dropped.
    void Scan(const AbstractClass* centre, int32_t radius);
    void Scan(const Coordinate& centre, int32_t radius);
    // The next queued object, in queuing order; null when none is left.
    TechnoClass* Fetch_Next();
    // Whether another object holds the air over the object's cell.
    bool Is_Cell_Claimed_By_Other(const ObjectClass* object) const;
    // A dying object still filed is withdrawn, and leaves the queue.
    void Detach(AbstractClass* object);
    // Empties every list; each keeps its capacity.
    void Clear();

    HRESULT Save(IStream* stream);
    // Expects empty lists. The whole record is read before any list
    // changes: a short or damaged one changes nothing.
    HRESULT Load(IStream* stream);

    // The region of a cell, and of one given by 32-bit coordinates.
    static int32_t Region_Of(const Cell& cell);
    static int32_t Region_Of(int32_t x, int32_t y);
    // The region at a column and row offset, each clamped to the grid.
    static int32_t Neighbour(int32_t region, int32_t dx, int32_t dy);

    // The objects waiting in the queue.
    int32_t Pending() const { return Results.Count() - ReadIndex; }

    DynamicVectorClass<TechnoClass*> Regions[REGION_COUNT];
    DynamicVectorClass<TechnoClass*> Results;

private:
    void Queue_Region(int32_t region);

    // The next entry of Results that Fetch_Next answers; the consumed
    // entries before it are dropped when the queue runs empty.
    int32_t ReadIndex = 0;
};

extern TechnoTrackerClass TechnoTracker;
