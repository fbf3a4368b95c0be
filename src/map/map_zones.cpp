/*
 * Splits the passability grid into numbered regions, records which regions touch, and derives for
 * each movement zone a table from region number to zone number. Build_Zones drives it: RegionFlood
 * stamps Region words into the grid and adds touching pairs to ZoneConnectionTable, active zone
 * connections add further pairs, and a search over those pairs labels the zones. Zone_At and
 * Is_Zone_Reachable then answer by two lookups, cell to region and region to zone. Patch_Zone
 * copies a neighbour's region into one changed cell and falls back to a full build when that is
 * not enough. Rebuild_Zone_Data refreshes the cells and bridge links before the build, and the
 * subzones after it.
 */
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/hash_table.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "rules/house_type.h"

// Rows are indexed by movement zone and columns by passability, so the row order must match the
// movement_zone numbers callers pass. Build_Zones only asks whether a value is 1, which means
// passable; 2 and 3 both count as blocked there.
const int32_t Movement_Zone_Table[12][8] = {
    {1, 2, 2, 2, 2, 2, 2, 3},  // Normal
    {1, 1, 2, 2, 2, 2, 2, 3},  // Crusher
    {1, 1, 1, 2, 2, 2, 2, 3},  // Destroyer
    {1, 1, 1, 1, 1, 1, 2, 3},  // AmphibiousDestroyer
    {1, 1, 2, 1, 1, 2, 2, 3},  // AmphibiousCrusher
    {1, 2, 2, 1, 1, 2, 2, 3},  // Amphibious
    {1, 1, 1, 2, 2, 2, 1, 3},  // Subterannean
    {1, 2, 2, 2, 2, 1, 2, 3},  // Infantry
    {1, 1, 1, 2, 2, 1, 2, 3},  // InfantryDestroyer
    {1, 1, 1, 1, 1, 1, 1, 3},  // Fly
    {2, 2, 2, 2, 1, 2, 2, 3},  // Water
    {2, 2, 2, 1, 1, 2, 2, 3},  // WaterBeach
};

namespace {

// The region most recently recorded as touching the region being flooded;
// it only saves table lookups. Zone builds never overlap.
int32_t LastLinkedRegion = 0;

int32_t Level_Step(const PassabilityEntry& a, int32_t level)
{
    return std::abs(int32_t(a.Level) - level);
}

// Returns null instead of throwing when memory runs out. A count of 0 still allocates one element,
// so null has that single meaning even for an empty neighbour list. Integer elements come back
// uninitialised and must be filled before they are read.
template <class T>
std::unique_ptr<T[]> Zone_Alloc(size_t count)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[count == 0 ? 1 : count]);
}

// Records that regions a and b touch, once.
void Add_Region_Pair(HashTableClass<uint32_t, uint32_t>& table, uint32_t a, uint32_t b)
{
    const uint32_t low = std::min(a, b);
    const uint32_t high = std::max(a, b);
    // The smaller number goes in the high half, so the pair is the same key whichever side reports
    // it: regions 7 and 3 give (3 << 16) | 7 = 196615. Both numbers must fit in 16 bits.
    const uint32_t key = (low << 16) | high;
    if (table.Find(key) == nullptr) {
        table.Add(key, key);
    }
}

// One call of the region flood: the seed's row run, then the rows above
// and below column by column. A neighbour run floods as a new frame; its
// caller then goes on where that run ended, as a recursion would.
struct FloodFrame {
    int32_t Seed = 0;
    int32_t LeftStop = 0;
    int32_t RightStop = 0;
    int32_t Count = 0;
    int32_t Right = 0;
    // The column being looked at, as an entry of the seed's row.
    int32_t Column = 0;
    // 0: the row above, 1: the row below.
    int32_t Side = 0;
};

// Floods one region with its own heap stack of frames, so the depth of a large region is not bound
// by the call stack. Entries join when they share the seed's passability and the level steps
// between them are small enough.
class RegionFlood {
public:
    RegionFlood(PassabilityEntry* grid, int32_t side, HashTableClass<uint32_t, uint32_t>& table, uint16_t region)
        : Grid(grid)
        , Side(side)
        , Table(table)
        , Region(region)
    {
    }

    // False when the frame stack cannot grow.
    bool Run(int32_t seed, int32_t& count, int32_t& right)
    {
        // The seed's passability decides for the whole region; later frames compare against it and
        // do not set it again.
        Pass = Grid[seed].Passability;
        Six = Pass == PASSABILITY_ROCK;
        if (!Push(seed)) {
            return false;
        }
        for (;;) {
            // Push may replace the frame array, which leaves this reference dangling. After a Push
            // the loop therefore continues at once and fetches the top frame anew.
            FloodFrame& frame = Frames[Depth - 1];
            if (frame.Column > frame.RightStop) {
                if (frame.Side == 0) {
                    frame.Side = 1;
                    frame.Column = frame.LeftStop;
                    continue;
                }
                const FloodFrame done = frame;
                --Depth;
                if (Depth == 0) {
                    count = done.Count;
                    right = done.Right;
                    return true;
                }
                FloodFrame& caller = Frames[Depth - 1];
                caller.Count += done.Count;
                // Skips the columns the finished run already covered. If it was seeded below
                // column 20 and reached two entries further right, the caller resumes at 22; that
                // neighbour now carries this region's number, so the loop simply steps on to 23.
                caller.Column += done.Right;
                continue;
            }
            const int32_t x = frame.Column;
            PassabilityEntry& n = Grid[x + (frame.Side == 0 ? -Side : Side)];
            // The clamp keeps the level sample inside the run. For a run over entries 8 to 12,
            // column 7 reads entry 8 and column 13 reads entry 12.
            const PassabilityEntry& e = Grid[std::min(x + 1, frame.RightStop - 1)];
            if (n.Region == 0) {
                // An unnumbered neighbour that does not fit is left alone and not linked yet. It
                // gets its own number later, and that flood then meets this region and records the
                // pair, so each touch needs to be seen from one side only.
                if (n.Passability == Pass && Level_Step(n, e.Level) < 2) {
                    if (!Push(int32_t(&n - Grid))) {
                        return false;
                    }
                    continue;
                }
            } else if (n.Region != Region) {
                Link(n, e.Level);
            }
            ++frame.Column;
        }
    }

private:
    void Link(const PassabilityEntry& entry, int32_t level)
    {
        const int32_t w = entry.Region;
        // Outside entries keep region 0 and so never form a pair. A level step of 2 or more
        // separates two regions even when they lie side by side, except when the region being
        // flooded is rock, which links at any step.
        if (w != 0 && w != Region && w != LastLinkedRegion && (Six || Level_Step(entry, level) < 2)) {
            Add_Region_Pair(Table, uint32_t(w), Region);
            LastLinkedRegion = w;
        }
    }

    // Starts a frame: the seed's run, left then right, and its two ends.
    bool Push(int32_t seed)
    {
        if (Depth == Capacity) {
            const int32_t grown = Capacity == 0 ? 64 : Capacity * 2;
            auto frames = Zone_Alloc<FloodFrame>(size_t(grown));
            if (frames == nullptr) {
                return false;
            }
            // Only the live frames are copied. The capacity starts at 64 and doubles, and the old
            // array stays in place if the allocation fails.
            std::copy(Frames.get(), Frames.get() + Depth, frames.get());
            Frames = std::move(frames);
            Capacity = grown;
        }
        FloodFrame& frame = Frames[Depth++];
        frame = FloodFrame();
        frame.Seed = seed;

        int32_t ref = Grid[seed].Level;
        int32_t e = seed;
        for (;;) {
            // Each entry is compared with the one just accepted, not with the seed, so a gentle
            // slope stays in one run: levels 0, 1, 2, 3 pass as steps of 1.
            if (Level_Step(Grid[e], ref) >= 2) {
                break;
            }
            Grid[e].Region = Region;
            ref = Grid[e].Level;
            --e;
            if (Grid[e].Passability != Pass) {
                break;
            }
        }
        frame.LeftStop = e;
        Link(Grid[e], ref);

        e = seed;
        while (Grid[e].Passability == Pass && Level_Step(Grid[e], ref) < 4) {
            Grid[e].Region = Region;
            ref = Grid[e].Level;
            ++e;
        }
        frame.RightStop = e;
        Link(Grid[e], ref);

        // Both stops lie just outside the run. With seed 10 and a run over 8 to 12 the stops are 7
        // and 13, giving a Count of 5 and a Right of 2. Scanning from stop to stop also takes in
        // the diagonal neighbours.
        frame.Count = frame.RightStop - frame.LeftStop - 1;
        frame.Right = frame.RightStop - seed - 1;
        // From xL - 1 to xR + 1: the stops themselves.
        frame.Column = frame.LeftStop;
        frame.Side = 0;
        return true;
    }

    PassabilityEntry* Grid;
    int32_t Side;
    HashTableClass<uint32_t, uint32_t>& Table;
    uint16_t Region;
    PassabilityType Pass = PASSABILITY_OUTSIDE;
    bool Six = false;
    std::unique_ptr<FloodFrame[]> Frames;
    int32_t Depth = 0;
    int32_t Capacity = 0;
};

}  // namespace

// The grid is stored row by row with a stride of Width + Height + 1. For a 50 by 40 map the stride
// is 91, so cell (3, 2) gives 2 * 91 + 3 = 185. The result is not checked against the grid size.
int32_t MapClass::Zone_Grid_Index_Raw(const Cell& cell) const
{
    return (MapRect.Width + MapRect.Height + 1) * cell.Y + cell.X;
}

// Without a grid the answer is 0, the same value an unnumbered entry has.
uint16_t MapClass::Region_At(const Cell& cell) const
{
    if (PassabilityGrid == nullptr) {
        return 0;
    }
    return PassabilityGrid[Zone_Grid_Index(cell)].Region;
}

// Returns the number of entries flooded, 0 when there is nothing to flood with, or -1 when the
// frame stack could not grow. After -1 part of the region may already be stamped; Build_Zones
// undoes that by restoring the old region words.
int32_t MapClass::Flood_Region(PassabilityEntry* seed, uint16_t region, int32_t& right)
{
    right = -1;
    if (seed == nullptr || PassabilityGrid == nullptr || ZoneConnectionTable == nullptr) {
        return 0;
    }
    RegionFlood flood(PassabilityGrid, MapRect.Width + MapRect.Height + 1, *ZoneConnectionTable, region);
    int32_t count = 0;
    if (!flood.Run(int32_t(seed - PassabilityGrid), count, right)) {
        return -1;
    }
    return count;
}

// Returns the number of the region with the most entries, the lowest number winning a tie, or -1
// when the build failed or found no region. The new zone tables stay in local owners until nothing
// can fail any more, so a failed build leaves the previous ones in use.
int32_t MapClass::Build_Zones()
{
    ZonesOverflowed = false;
    // Set up front and cleared only at the very end, so every early return reports failure without
    // further work.
    ZoneBuildFailed = true;
    if (PassabilityGrid == nullptr || PassabilityGridSize <= 0) {
        return -1;
    }
    if (!Make_Zone_Tables()) {
        Mono_Printf("Build_Zones: out of memory\n");
        return -1;
    }
    const int32_t side = MapRect.Width + MapRect.Height + 1;
    const int32_t size = PassabilityGridSize;

    // A failed build puts the old region words back beside the old tables.
    auto old_regions = Zone_Alloc<uint16_t>(size_t(size));
    DynamicVectorClass<PassabilityType> classes;
    classes.Set_Growth_Step(300);
    // Takes slot 0 for region 0, so that classes[r] is the passability of region r. Each flood
    // below must add exactly one entry to keep the two in step.
    if (old_regions == nullptr || !classes.Add(PASSABILITY_OUTSIDE)) {
        Mono_Printf("Build_Zones: out of memory\n");
        return -1;
    }
    for (int32_t i = 0; i < size; ++i) {
        old_regions[size_t(i)] = PassabilityGrid[i].Region;
    }
    auto fail = [&]() {
        for (int32_t i = 0; i < size; ++i) {
            PassabilityGrid[i].Region = old_regions[size_t(i)];
        }
        Mono_Printf("Build_Zones: out of memory\n");
        return -1;
    };

    for (int32_t bucket = 0; bucket < ZoneConnectionTable->Bucket_Count(); ++bucket) {
        ZoneConnectionTable->Bucket(bucket).Clear();
    }
    // The flood relies on the frame of outside entries around the grid.
    for (int32_t i = 0; i < side; ++i) {
        PassabilityGrid[i].Passability = PASSABILITY_OUTSIDE;
        PassabilityGrid[size - 1 - i].Passability = PASSABILITY_OUTSIDE;
        PassabilityGrid[i * side].Passability = PASSABILITY_OUTSIDE;
        PassabilityGrid[i * side + side - 1].Passability = PASSABILITY_OUTSIDE;
    }
    for (int32_t i = 0; i < size; ++i) {
        PassabilityGrid[i].Region = 0;
    }

    int32_t n = 1;
    int32_t largest = -1;
    int32_t best = -1;
    for (int32_t i = Next_Inside_Entry(0); i < size; i = Next_Inside_Entry(i + 1)) {
        PassabilityEntry& entry = PassabilityGrid[i];
        if (entry.Region != 0) {
            continue;
        }
        if (n > MAX_REGIONS) {
            // Region words are 16 bits: the rest stay unnumbered, unreachable.
            ZonesOverflowed = true;
            Mono_Printf("Build_Zones: more than %d regions; the rest are left out\n", MAX_REGIONS);
            break;
        }
        // The shortcut holds for one region only. Left over from the previous flood, it would
        // suppress a pair that the new region still has to record.
        LastLinkedRegion = 0;
        int32_t right = -1;
        const int32_t count = Flood_Region(&entry, uint16_t(n), right);
        if (count < 0 || !classes.Add(entry.Passability)) {
            return fail();
        }
        if (count > best) {
            best = count;
            largest = n;
        }
        ++n;
        // Jumps to the end of the seed's run: from entry 10 with a right of 2, the search resumes
        // at 13.
        i += right;
    }
    const int32_t count = n & 0xFFFF;

    // Active connections join the regions at their two ends as if these touched, which is how
    // zones can extend across them. Inactive ones add nothing. This has to come before the
    // neighbour lists are counted.
    for (int32_t i = ZoneConnections.Count() - 1; i >= 0; --i) {
        const ZoneConnectionClass& link = ZoneConnections[i];
        if (!link.Active) {
            continue;
        }
        const uint16_t a = PassabilityGrid[Zone_Grid_Index(link.A)].Region;
        const uint16_t b = PassabilityGrid[Zone_Grid_Index(link.B)].Region;
        if (a != b) {
            Add_Region_Pair(*ZoneConnectionTable, a, b);
        }
    }

    // Each region's neighbours, in table order, as one packed array.
    auto starts = Zone_Alloc<int32_t>(size_t(count) + 1);
    auto fill = Zone_Alloc<int32_t>(size_t(count));
    if (starts == nullptr || fill == nullptr) {
        return fail();
    }
    // Counts go one slot high so that the running sum turns them into start offsets. With four
    // regions and the pairs 1-2 and 1-3, the counts 0, 0, 2, 1, 1 become 0, 0, 2, 3, 4: region 1
    // owns slots 0 and 1, region 2 slot 2, region 3 slot 3. The fill array holds each region's
    // next free slot, leaving the offsets intact.
    std::fill(starts.get(), starts.get() + count + 1, 0);
    for (HashTableIterator<uint32_t, uint32_t> it(*ZoneConnectionTable); !it.Is_Done(); it.Next()) {
        const uint32_t key = it.Current().Key;
        ++starts[(key >> 16) + 1];
        ++starts[(key & 0xFFFF) + 1];
    }
    for (int32_t r = 0; r < count; ++r) {
        starts[size_t(r) + 1] += starts[size_t(r)];
        fill[size_t(r)] = starts[size_t(r)];
    }
    auto neighbours = Zone_Alloc<uint16_t>(size_t(starts[size_t(count)]));
    auto pass = Zone_Alloc<uint8_t>(size_t(count));
    auto stack = Zone_Alloc<uint16_t>(size_t(count));
    std::unique_ptr<uint16_t[]> tables[MOVEMENT_ZONES];
    for (auto& table : tables) {
        table = Zone_Alloc<uint16_t>(size_t(count));
        if (table == nullptr) {
            return fail();
        }
    }
    if (neighbours == nullptr || pass == nullptr || stack == nullptr) {
        return fail();
    }
    for (HashTableIterator<uint32_t, uint32_t> it(*ZoneConnectionTable); !it.Is_Done(); it.Next()) {
        const uint32_t low = it.Current().Key >> 16;
        const uint32_t high = it.Current().Key & 0xFFFF;
        neighbours[size_t(fill[low]++)] = uint16_t(high);
        neighbours[size_t(fill[high]++)] = uint16_t(low);
    }
    for (int32_t r = 0; r < count; ++r) {
        pass[size_t(r)] = classes[r];
    }

    for (int32_t m = 0; m < MOVEMENT_ZONES; ++m) {
        uint16_t* zone = tables[m].get();
        const int32_t* row = Movement_Zone_Table[m];
        for (int32_t r = 0; r < count; ++r) {
            // 0 means passable but not yet labelled; 1 is shared by all blocked regions, whether
            // or not they touch.
            zone[r] = row[pass[size_t(r)]] != 1 ? 1 : 0;
        }
        // Labels for passable groups start at 2. Take regions 1, 2, 3 in a chain with passability
        // 0, 1, 0, and region 0 blocked: the first table row blocks the middle one and yields
        // zones 2, 1, 3, while the second row passes all three and yields 2, 2, 2.
        int32_t z = 2;
        for (int32_t s = 0; s < count; ++s) {
            if (zone[s] != 0) {
                continue;
            }
            const int32_t want = row[pass[size_t(s)]];
            int32_t top = 0;
            stack[size_t(top++)] = uint16_t(s);
            zone[s] = uint16_t(z);
            while (top > 0) {
                const int32_t r = stack[size_t(--top)];
                for (int32_t k = starts[size_t(r) + 1] - 1; k >= starts[size_t(r)]; --k) {
                    const uint16_t other = neighbours[size_t(k)];
                    if (zone[other] == 0 && row[pass[other]] == want) {
                        // Labelling before pushing means a region enters the stack at most once,
                        // so a stack of count entries cannot overflow.
                        zone[other] = uint16_t(z);
                        stack[size_t(top++)] = other;
                    }
                }
            }
            ++z;
        }
        // Done last because the loops above treat region 0 like any other and give it a label.
        zone[0] = NO_ZONE;
    }

    // From here nothing can fail: the old tables are freed and ownership of the new ones passes to
    // the map.
    for (int32_t m = 0; m < MOVEMENT_ZONES; ++m) {
        delete[] ZoneTables[m];
        ZoneTables[m] = tables[m].release();
    }
    RegionCount = count;
    ZoneBuildFailed = false;
    return largest;
}

// Gives NO_ZONE for a movement zone out of range, for missing tables or grid, and for a region
// number the current tables do not cover. A bridge deck cell with no link found gives -1 instead.
int32_t MapClass::Zone_At(const Cell& cell, int32_t movement_zone, bool on_bridge)
{
    if (movement_zone < 0 || movement_zone >= MOVEMENT_ZONES || ZoneTables[movement_zone] == nullptr ||
        PassabilityGrid == nullptr) {
        return NO_ZONE;
    }
    Cell use = cell;
    // On a deck the cell's own region describes what lies under the bridge, so the lookup moves to
    // an end of the link. End A serves for an active link, whose ends were paired in the build.
    if (on_bridge && ((*this)[cell]->Flags2 & CELL2_BRIDGE_DECK) != 0) {
        const int32_t k = Find_Bridge_Link(cell, 1, 0);
        if (k == -1) {
            return -1;
        }
        const ZoneConnectionClass& link = ZoneConnections[k];
        use = link.A;
        if (!link.Active) {
            // With an inactive link the two ends may lie in different zones, so the walk along the
            // deck finds which one this cell belongs to. It stops at the first cell without a
            // deck, and the step limit ends it in any case. Stopping on a bridge tile that is not
            // rock selects end B; otherwise A stays.
            const int32_t direction = link.A.X != link.B.X ? 2 : 4;
            CellClass* walk = (*this)[cell];
            for (int32_t steps = 0; steps < GRID_SIDE && (walk->Flags2 & CELL2_BRIDGE_DECK) != 0; ++steps) {
                walk = walk->Adjacent_Cell(direction);
            }
            if ((walk->Is_Bridge_Tile() || walk->Is_Wood_Bridge_Tile()) && walk->LandType != LAND_ROCK) {
                use = link.B;
            }
        }
    }
    const uint16_t region = PassabilityGrid[Zone_Grid_Index(use)].Region;
    return region < RegionCount ? ZoneTables[movement_zone][region] : NO_ZONE;
}

// Movement zone -1 is never restricted. A start on the map but outside the local area also passes
// without a lookup, and lenient_b extends this to the target when the start is local. Otherwise
// the two zone numbers must be equal.
bool MapClass::Is_Zone_Reachable(const Cell& a, const Cell& b, int32_t movement_zone, bool a_on_bridge,
                                 bool b_on_bridge, bool lenient_b)
{
    if (movement_zone == -1) {
        return true;
    }
    const bool a_local = In_Local_Area(a, true);
    if (!a_local && In_Map(a)) {
        return true;
    }
    if (lenient_b && a_local && !In_Local_Area(b, true) && In_Map(b)) {
        return true;
    }
    return Zone_At(a, movement_zone, a_on_bridge) == Zone_At(b, movement_zone, b_on_bridge);
}

namespace {

enum class PatchKind { PASSABLE, SAME };

// Changes only the cell's Region word; the zone tables and region pairs stay as they are. That
// suffices while the cell can join a neighbouring region without joining or splitting others, and
// the checks below send doubtful cases to Build_Zones. Outside entries are left untouched.
void Patch_Zone(MapClass& map, const Cell& cell, PatchKind kind)
{
    if (map.PassabilityGrid == nullptr) {
        return;
    }
    const int32_t side = map.MapRect.Width + map.MapRect.Height + 1;
    const int32_t index = map.Zone_Grid_Index(cell);
    PassabilityEntry& p = map.PassabilityGrid[index];
    if (p.Passability == PASSABILITY_OUTSIDE) {
        return;
    }
    // The eight neighbours in circular order, starting with the row above. The order matters,
    // since the count of zone changes below compares each neighbour with the one before it.
    const int32_t offsets[8] = {-side, 1 - side, 1, side + 1, side, side - 1, -1, -side - 1};
    const PassabilityEntry outside;
    const PassabilityEntry* around[8];
    for (int32_t d = 0; d < 8; ++d) {
        const int32_t at = index + offsets[d];
        around[d] = at >= 0 && at < map.PassabilityGridSize ? &map.PassabilityGrid[at] : &outside;
    }
    const PassabilityEntry* q = nullptr;
    for (const PassabilityEntry* n : around) {
        const bool fits = kind == PatchKind::PASSABLE ? n->Passability == PASSABILITY_OPEN
                                                      : n->Passability == p.Passability;
        if (fits) {
            q = n;
            break;
        }
    }
    const uint16_t* zones = map.ZoneTables[0];
    if (q == nullptr || zones == nullptr) {
        map.Build_Zones();
        return;
    }
    auto zone_of = [&](uint16_t region) { return region < map.RegionCount ? zones[region] : MapClass::NO_ZONE; };
    // Counts zone changes around the cell, using the table of movement zone 0. The first numbered
    // neighbour usually counts as one, since prev starts at region 0. Zones 5, 5, 1, 1, 5, 5, 5, 5
    // give 3 and allow the patch; 5, 5, 1, 1, 5, 5, 1, 1 give 4, a sign that the cell may connect
    // or separate areas, and force a rebuild.
    int32_t changes = 0;
    uint16_t prev = 0;
    for (const PassabilityEntry* n : around) {
        if (n->Passability != PASSABILITY_OUTSIDE && zone_of(n->Region) != zone_of(prev)) {
            ++changes;
            prev = n->Region;
        }
    }
    if (changes > 3 || (kind == PatchKind::PASSABLE && p.Passability != PASSABILITY_OPEN)) {
        map.Build_Zones();
        return;
    }
    p.Region = q->Region;
}

}  // namespace

void MapClass::Patch_Zone_Passable(const Cell& cell)
{
    Patch_Zone(*this, cell, PatchKind::PASSABLE);
}

void MapClass::Patch_Zone_Same(const Cell& cell)
{
    Patch_Zone(*this, cell, PatchKind::SAME);
}

// Pointers are nulled after deletion, so a second call does no harm and Zone_At answers NO_ZONE
// afterwards. The passability grid itself is not freed here.
void MapClass::Free_Zones()
{
    for (uint16_t*& table : ZoneTables) {
        delete[] table;
        table = nullptr;
    }
    delete ZoneConnectionTable;
    ZoneConnectionTable = nullptr;
    for (int32_t layer = 0; layer < SUBZONE_LAYERS; ++layer) {
        SubzoneLayers[layer].Clear();
        delete SubzoneTables[layer];
        SubzoneTables[layer] = nullptr;
    }
    if (MapRows.Clear_Work_Lists != nullptr) {
        MapRows.Clear_Work_Lists();
    }
}

// The first house in list order that yields a sector wins; defeated houses and those without a
// base center are passed over. On false house_value is unchanged, but sector may have been
// overwritten with -1.
bool MapClass::Cell_Base_Sector(const Cell& cell, int32_t& house_value, int32_t& sector)
{
    if ((cell.X == 0 && cell.Y == 0) || !In_Map(cell) || MapRows.Base_Sector == nullptr) {
        return false;
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* house = Houses[i];
        if (house == nullptr || house->IsDefeated || house->BaseCenter == Coordinate()) {
            continue;
        }
        sector = MapRows.Base_Sector(*house, cell);
        if (sector != -1) {
            house_value = house->Type != nullptr ? house->Type->CountryIndex : -1;
            return true;
        }
    }
    return false;
}

bool MapClass::Rebuild_Zone_Data()
{
    // The order matters: the zone build works from passability and connection data, so cells and
    // bridge links are brought up to date first.
    Reset_Cell_Iterator();
    for (CellClass* cell = Next_Cell(); cell != nullptr; cell = Next_Cell()) {
        cell->Recalc_Attributes(-1);
    }
    Find_Bridge_Links();
    Build_Zones();
    // Region overflow counts as failure here, although Build_Zones still installs its tables in
    // that case. The subzones are built either way and do not affect the result.
    const bool built = !ZonesOverflowed && !ZoneBuildFailed;
    Build_Subzones();
    return built;
}
