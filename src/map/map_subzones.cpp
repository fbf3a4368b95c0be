/*
 * Divides the map into subzones, patches of connected cells inside square blocks, on several
 * layers of growing block size, and keeps the graph of which patches touch. A flood numbers the
 * cells of a patch and notes touching pairs in the layer's hash table; active bridge and tube
 * links add theirs, and the table is then turned into connection lists on the records. Layers are
 * handled from the coarsest down, because each record stores the number of the subzone above it. A
 * subzone's number is also its record's index, so numbering and adding records must stay in step.
 * After a local change only the blocks around the cell are renumbered.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/globals.h"
#include "foundation/debug.h"
#include "foundation/hash_table.h"
#include "locomotion/tube.h"
#include "map/bridge_links.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/map_rows.h"

namespace {

using SubzoneTable = HashTableClass<uint64_t, SubzoneConnectionStruct>;

// Gives 2, 4 and 8 cells for layers 0, 1 and 2, so each block lies wholly inside one block of the
// next layer.
constexpr int32_t Block_Side(int32_t layer)
{
    return 2 << layer;
}

// The callers join cells whose levels differ by less than 2, so a step of one level still
// connects.
int32_t Level_Step(const SubzoneGridStruct& a, const SubzoneGridStruct& b)
{
    return std::abs(int32_t(a.Level) - int32_t(b.Level));
}

// Records that two subzones touch; the first record of a pair keeps its flag.
void Record_Pair(SubzoneTable& table, uint32_t high, uint32_t low, bool cross_column)
{
    const uint64_t key = Subzone_Pair_Key(high, low);
    if (table.Find(key) == nullptr) {
        table.Add(key, {low, cross_column});
    }
}

// The older subzones the subzone being flooded has recorded so far. Its
// pairs all name it as the low number and all arise during its flood, so
// this short list answers for the table's long buckets.
std::vector<uint32_t> FloodPairs;

// During a full build, the local-area answers of the grid's entries
// (MapClass::Local_Area_Flags); empty otherwise. The floods ask it several
// times per cell, and each cell stands apart on the heap.
std::vector<uint8_t> LocalAreaFlags;

// `high` and `low` name the halves of the key, not the larger and smaller number: subzone 7
// touching the older 3 is stored with 3 as high and 7 as low. FloodPairs must be emptied before
// each new subzone, or a pair with the same older neighbour would be dropped.
void Record_Flood_Pair(SubzoneTable& table, uint32_t high, uint32_t low, bool cross_column)
{
    if (std::find(FloodPairs.begin(), FloodPairs.end(), high) == FloodPairs.end()) {
        FloodPairs.push_back(high);
        table.Add(Subzone_Pair_Key(high, low), {low, cross_column});
    }
}

void Empty_Table(SubzoneTable& table)
{
    for (int32_t bucket = 0; bucket < table.Bucket_Count(); ++bucket) {
        table.Bucket(bucket).Clear();
    }
}

// One number per 4 x 4 cells, 130 to a row. The added 131 is one row and one column, so cell (0,0)
// gets 131 and cell (22,13) gets 3 * 130 + 5 + 131 = 526.
int32_t Coarse_Index(const Cell& cell)
{
    return (cell.Y / 4) * 130 + cell.X / 4 + 131;
}

}  // namespace

void MapClass::Size_Subzone_Layers()
{
    const int32_t area = MapRect.Width * MapRect.Height;
    for (int32_t layer = 0; layer < SUBZONE_LAYERS; ++layer) {
        // The step shrinks with the block's area: a map of 100 x 80 gives 8000, 2000 and 500 for
        // layers 0, 1 and 2.
        const int32_t side = Block_Side(layer);
        // A map under one block's area still needs a list that grows.
        SubzoneLayers[layer].Set_Growth_Step(std::max(area * 4 / (side * side), 1));
    }
}

// The path cache is cleared last, after all layers have their new numbers; the hook may be unset.
void MapClass::Build_Subzones()
{
    Build_Subzone_Layers();
    if (MapRows.Path_Clear_Cache != nullptr) {
        MapRows.Path_Clear_Cache();
    }
}

void MapClass::Build_Subzone_Layers()
{
    Local_Area_Flags(LocalAreaFlags);
    // Coarsest first: a new record reads its parent's number from the layer above, which must be
    // finished by then.
    for (int32_t layer = SUBZONE_LAYERS - 1; layer >= 0; --layer) {
        SubzoneLayers[layer].Clear();
        Build_Subzone_Layer(layer);
    }
    // The flags hold only for this build. Left in place, they would answer for later local updates
    // with old levels and slopes.
    LocalAreaFlags.clear();
}

// Fills one answer per grid entry: 2 inside the local area, 1 outside it, 0 when there is no
// answer and the cell itself must be asked. Without a passability grid the list stays empty, which
// reads as 0 everywhere.
void MapClass::Local_Area_Flags(std::vector<uint8_t>& flags)
{
    flags.clear();
    if (PassabilityGrid == nullptr || PassabilityGridSize <= 0) {
        return;
    }
    flags.resize(size_t(PassabilityGridSize), 0);
    const int32_t side = MapRect.Width + MapRect.Height + 1;
    const int32_t entries = std::min(PassabilityGridSize, side * side);
    for (int32_t index = Next_Inside_Entry(0); index < entries; index = Next_Inside_Entry(index + 1)) {
        const int32_t x = index % side;
        const int32_t y = index / side;
        CellClass* const* const slot = Cell_Slot(Cell(x, y));
        if (slot != nullptr && *slot != nullptr) {
            const CellClass& cell = **slot;
            flags[size_t(index)] = Area_Test(LocalRect, x, y, true, cell.Level, cell.SlopeType) ? 2 : 1;
        }
    }
}

namespace {

// A new record for the subzone seeded at the cell.
void Add_Subzone_Record(MapClass& map, int32_t layer, int32_t index, const Cell& cell)
{
    SubzoneTrackingStruct record;
    // Needs the layer above already numbered at this cell; the coarsest layer has no parent and
    // stores 0.
    record.Parent = layer + 1 < MapClass::SUBZONE_LAYERS ? uint32_t(map.SubzoneGrid[index].Subzone[layer + 1]) : 0;
    record.Passability = map.PassabilityGrid[index].Passability;
    record.CoarseIndex = uint32_t(Coarse_Index(cell));
    // If the record cannot be added, its number exists in the grid without a record. That is why
    // users of the numbers compare them with Count() first.
    if (!map.SubzoneLayers[layer].Add(record)) {
        Mono_Printf("Subzones: layer %d cannot grow\n", layer);
    }
}

// Turns the layer's table of touching pairs into the records' lists.
void Fill_Connection_Lists(MapClass& map, int32_t layer)
{
    DynamicVectorClass<SubzoneTrackingStruct>& records = map.SubzoneLayers[layer];
    for (HashTableIterator<uint64_t, SubzoneConnectionStruct> it(*map.SubzoneTables[layer]); !it.Is_Done();
         it.Next()) {
        // The table's value holds only one number of the pair, so both are taken from the key.
        const uint64_t key = it.Current().Key;
        const uint32_t high = uint32_t(key >> 32);
        const uint32_t low = uint32_t(key);
        const bool flag = it.Current().Value.CrossColumn;
        if (int64_t(high) < records.Count() && int64_t(low) < records.Count()) {
            // Each pair is entered on both records, so the graph can be followed from either side.
            records[int32_t(low)].Connections.Add({high, flag});
            records[int32_t(high)].Connections.Add({low, flag});
        }
    }
}

}  // namespace

// Numbers one layer from scratch. The layer's record list must be empty on entry, as
// Build_Subzone_Layers leaves it, or numbers and record indices would not match.
void MapClass::Build_Subzone_Layer(int32_t layer)
{
    if (layer < 0 || layer >= SUBZONE_LAYERS || SubzoneGrid == nullptr || PassabilityGrid == nullptr ||
        !Make_Zone_Tables()) {
        return;
    }
    Empty_Table(*SubzoneTables[layer]);
    for (int32_t i = 0; i < PassabilityGridSize; ++i) {
        SubzoneGrid[i].Subzone[layer] = 0;
        SubzoneGrid[i].Region = PassabilityGrid[i].Region;
        SubzoneGrid[i].Level = PassabilityGrid[i].Level;
    }
    // A blank record takes index 0, because 0 in the grid means no subzone; the first real one is
    // number 1 at index 1.
    SubzoneLayers[layer].Add(SubzoneTrackingStruct());

    const int32_t side = MapRect.Width + MapRect.Height + 1;
    const int32_t s = Block_Side(layer);
    int32_t number = 1;
    // Row by row; a seed's run is passed, within its row.
    const int32_t entries = std::min(PassabilityGridSize, side * side);
    for (int32_t index = Next_Inside_Entry(0); index < entries; index = Next_Inside_Entry(index + 1)) {
        if (SubzoneGrid[index].Subzone[layer] != 0) {
            continue;
        }
        const int32_t x = index % side;
        const int32_t y = index / side;
        const Cell cell(x, y);
        const TRect<int32_t> block(x - x % s, y - y % s, s, s);
        FloodPairs.clear();
        const int32_t run = Flood_Subzone(&SubzoneGrid[index], layer, number, block, cell);
        Add_Subzone_Record(*this, layer, index, cell);
        ++number;
        // Skips the cells the seed's run has just numbered. With side 101, a seed at index 305 (x
        // 2, y 3) and a run of 1, the search resumes at 307; the cap is 403, the last entry of
        // that row.
        index = std::min(index + run, side * (y + 1) - 1);
    }
    // The count is the next free number and includes the blank 0: three subzones leave 4.
    // Update_Subzones goes on numbering from here.
    SubzoneCount[layer] = number;
    // Links must go into the table before the next call reads it into the lists.
    Connect_Bridge_Subzones(layer);
    Fill_Connection_Lists(*this, layer);
}

// Numbers the seed's horizontal run, then scans the rows above and below, calling itself for each
// unnumbered cell that fits. Neighbours that already have another number are recorded as touching;
// those still at 0 record the pair when their own flood comes. Returns how many cells of the run
// lie right of the seed.
int32_t MapClass::Flood_Subzone(SubzoneGridStruct* seed, int32_t layer, int32_t number, const TRect<int32_t>& block,
                                const Cell& seed_cell)
{
    SubzoneTable& table = *SubzoneTables[layer];
    const int32_t side = MapRect.Width + MapRect.Height + 1;
    const int32_t y = seed_cell.Y;
    const int32_t row = side * y;
    const uint16_t zone = seed->Region;
    const int32_t bx = block.X;
    const int32_t last_column = block.X + block.Width - 1;
    // No subzone number equals -1, so the first neighbour is not skipped.
    int64_t last = -1;
    // An unnumbered entry (too many regions) makes a subzone of its own.
    auto takes = [&](const SubzoneGridStruct& entry) { return zone != 0 && entry.Region == zone; };
    auto entry_at = [&](int32_t x, int32_t at_y) -> SubzoneGridStruct* {
        if (x < 0 || x >= side || at_y < 0 || at_y >= side) {
            return nullptr;
        }
        return &SubzoneGrid[side * at_y + x];
    };
    // In_Local_Area(Cell(x, at_y), true), from the full build's flags where
    // they answer.
    auto local = [&](int32_t x, int32_t at_y) {
        // Outside a full build the list is empty, so the cell is asked directly.
        const size_t index = size_t(side * at_y + x);
        const uint8_t flag = index < LocalAreaFlags.size() ? LocalAreaFlags[index] : 0;
        return flag != 0 ? flag == 2 : In_Local_Area(Cell(x, at_y), true);
    };
    // The end of a run: the neighbour beyond it, against the run's last entry.
    auto run_end = [&](int32_t beyond, int32_t inside) {
        const SubzoneGridStruct* next = entry_at(beyond, y);
        if (next == nullptr) {
            return;
        }
        const int32_t other = next->Subzone[layer];
        if (other > 0 && Level_Step(*next, SubzoneGrid[row + inside]) < 2 && other != last &&
            local(beyond, y) && local(inside, y)) {
            Record_Flood_Pair(table, uint32_t(other), uint32_t(number), false);
            last = other;
        }
    };

    seed->Subzone[layer] = number;
    int32_t xl = seed_cell.X;
    // Each cell is compared with the one beside it, not with the seed, so levels 0, 1, 2 in a row
    // form one run.
    while (xl - 1 >= bx && takes(SubzoneGrid[row + xl - 1]) &&
           Level_Step(SubzoneGrid[row + xl - 1], SubzoneGrid[row + xl]) < 2) {
        --xl;
        SubzoneGrid[row + xl].Subzone[layer] = number;
    }
    // From here xl, and below xr, stand one cell beyond the run, so the scan of the next rows also
    // covers the diagonal neighbours.
    --xl;
    run_end(xl, xl + 1);

    int32_t xr = seed_cell.X;
    while (xr + 1 <= last_column && takes(SubzoneGrid[row + xr + 1]) &&
           Level_Step(SubzoneGrid[row + xr + 1], SubzoneGrid[row + xr]) < 2) {
        ++xr;
        SubzoneGrid[row + xr].Subzone[layer] = number;
    }
    ++xr;
    run_end(xr, xr - 1);
    const int32_t result = xr - 1 - seed_cell.X;

    for (const int32_t step : {-1, 1}) {
        const int32_t ny = y + step;
        const bool row_in_block = step < 0 ? ny >= block.Y : ny <= block.Y + block.Height - 1;
        for (int32_t x = xl; x <= xr;) {
            SubzoneGridStruct* entry = entry_at(x, ny);
            if (entry == nullptr) {
                ++x;
                continue;
            }
            // The two outer columns are diagonal to the run, so they are compared with its nearest
            // end; the others with the cell straight above or below.
            const int32_t ref_x = x == xl ? x + 1 : (x == xr ? x - 1 : x);
            const SubzoneGridStruct& ref = SubzoneGrid[row + ref_x];
            const int32_t other = entry->Subzone[layer];
            // An unnumbered cell inside the block is either taken into this subzone or left for a
            // later seed.
            if (other == 0 && row_in_block && x >= bx && x <= last_column) {
                if (takes(*entry) && Level_Step(*entry, ref) < 2) {
                    Flood_Subzone(entry, layer, number, block, Cell(x, ny));
                    // x stays put: the flood has numbered this cell, so the next round finds its
                    // own number there and moves on.
                    continue;
                }
                ++x;
                continue;
            }
            if (other != 0 && other != number && other != last && Level_Step(*entry, ref) < 2 &&
                local(x, ny) && local(ref_x, y)) {
                // The flag is set when the neighbour's column lies outside the block, which on
                // these rows happens only at a diagonal.
                Record_Flood_Pair(table, uint32_t(other), uint32_t(number), x < bx || x > last_column);
                last = other;
            }
            ++x;
        }
    }
    return result;
}

// Only adds pairs to the layer's table; inactive links add nothing. The connection lists change
// when the table is read out.
void MapClass::Connect_Bridge_Subzones(int32_t layer)
{
    for (int32_t i = 0; i < ZoneConnections.Count(); ++i) {
        if (ZoneConnections[i].Active) {
            Connect_Link_Subzones(ZoneConnections[i], layer);
        }
    }
}

namespace {

// The pairs of cells a link joins: its ends, then the two side lanes'
// (bridges) or the two side tubes' (tubes). `count` 0 when a tube lacks
// its side tubes.
struct LinkPairs {
    Cell First[3];
    Cell Second[3];
    int32_t Count = 0;
};

// Link ends on a bridge piece give three pairs, one per lane. For a tube, `tube_sides` chooses
// between the ends alone and the ends with both side tubes, which must exist for any pair to
// count.
LinkPairs Link_Pairs(MapClass& map, const ZoneConnectionClass& link, bool tube_sides)
{
    LinkPairs pairs;
    pairs.First[0] = link.A;
    pairs.Second[0] = link.B;
    CellClass& a = *map[link.A];
    const int32_t piece = Bridge_Piece(a);
    if (piece >= 0) {
        const int32_t d = SideLaneFacing[piece];
        const int32_t back = (d + 4) & 7;
        pairs.First[1] = Adjacent_Cell(link.A, d);
        pairs.Second[1] = Adjacent_Cell(link.B, d);
        pairs.First[2] = Adjacent_Cell(link.A, back);
        pairs.Second[2] = Adjacent_Cell(link.B, back);
        pairs.Count = 3;
        return pairs;
    }
    if (!tube_sides) {
        pairs.Count = 1;
        return pairs;
    }
    const TubeClass* tube = a.Get_Tube();
    if (tube == nullptr) {
        // The count is still 0 here, so the ends already stored are not used either.
        return pairs;
    }
    const int32_t t = tube->EnterFace;
    // Two steps either way are the cells beside the entrance; the mask wraps around, so face 1
    // gives 3 and 7.
    const Cell a1 = Adjacent_Cell(link.A, (t + 2) & 7);
    const Cell a2 = Adjacent_Cell(link.A, (t - 2) & 7);
    const TubeClass* tube1 = map[a1]->Get_Tube();
    const TubeClass* tube2 = map[a2]->Get_Tube();
    if (tube1 == nullptr || tube2 == nullptr) {
        return pairs;
    }
    // A side tube's far cell is where it comes out.
    pairs.First[1] = a1;
    pairs.Second[1] = tube1->ExitCell;
    pairs.First[2] = a2;
    pairs.Second[2] = tube2->ExitCell;
    pairs.Count = 3;
    return pairs;
}

}  // namespace

void MapClass::Connect_Link_Subzones(const ZoneConnectionClass& link, int32_t layer)
{
    if (SubzoneGrid == nullptr || SubzoneTables[layer] == nullptr) {
        return;
    }
    const LinkPairs pairs = Link_Pairs(*this, link, true);
    for (int32_t i = 0; i < pairs.Count; ++i) {
        const int32_t high = SubzoneGrid[Zone_Grid_Index(pairs.First[i])].Subzone[layer];
        const int32_t low = SubzoneGrid[Zone_Grid_Index(pairs.Second[i])].Subzone[layer];
        // Goes through the table's own duplicate check, because FloodPairs knows only the subzone
        // flooded last.
        Record_Pair(*SubzoneTables[layer], uint32_t(high), uint32_t(low), false);
    }
}

namespace {

// Removes the first (or with `from_end` the last) connection to `other`.
void Remove_Connection(DynamicVectorClass<SubzoneTrackingStruct>& records, uint32_t from, uint32_t other,
                       bool from_end)
{
    if (int64_t(from) >= records.Count()) {
        return;
    }
    DynamicVectorClass<SubzoneConnectionStruct>& list = records[int32_t(from)].Connections;
    if (from_end) {
        // The same neighbour can be listed more than once; one call removes one entry, and the end
        // of the search decides which.
        for (int32_t i = list.Count() - 1; i >= 0; --i) {
            if (list[i].Subzone == other) {
                list.Delete(i);
                return;
            }
        }
        return;
    }
    list.Delete_Item({other, false});
}

}  // namespace

// Renumbers, on each layer, the block around the cell after its terrain changed. The block's old
// subzones are cut from their neighbours, its cells get new numbers by flooding, and the new pairs
// are added to the lists. Old numbers are not used again and their records stay, so the indices of
// other records do not move.
void MapClass::Update_Subzones(const Cell& cell)
{
    if (!In_Local_Area(cell, true) || SubzoneGrid == nullptr || PassabilityGrid == nullptr) {
        return;
    }
    for (int32_t layer = SUBZONE_LAYERS - 1; layer >= 0; --layer) {
        if (SubzoneTables[layer] == nullptr) {
            continue;
        }
        DynamicVectorClass<SubzoneTrackingStruct>& records = SubzoneLayers[layer];
        const int32_t s = Block_Side(layer);
        const int32_t bx = cell.X - cell.X % s;
        const int32_t by = cell.Y - cell.Y % s;
        // Pairs left from earlier work would otherwise be added to the lists a second time.
        Empty_Table(*SubzoneTables[layer]);

        DynamicVectorClass<uint32_t> old;
        for (int32_t y = by; y < by + s; ++y) {
            for (int32_t x = bx; x < bx + s; ++x) {
                const int32_t index = Zone_Grid_Index(Cell(x, y));
                SubzoneGridStruct& entry = SubzoneGrid[index];
                const uint32_t number = uint32_t(entry.Subzone[layer]);
                if (number != 0 && old.ID(number) == -1) {
                    old.Add(number);
                }
                // The zero makes the cell free for the flood below, after its old number has been
                // noted.
                entry.Subzone[layer] = 0;
                entry.Region = PassabilityGrid[index].Region;
            }
        }
        for (int32_t i = old.Count() - 1; i >= 0; --i) {
            if (int64_t(old[i]) >= records.Count()) {
                continue;
            }
            DynamicVectorClass<SubzoneConnectionStruct>& list = records[int32_t(old[i])].Connections;
            for (int32_t k = list.Count() - 1; k >= 0; --k) {
                // The neighbours drop their side of the connection first, since the old list that
                // names them is cleared right after.
                Remove_Connection(records, list[k].Subzone, old[i], true);
            }
            list.Clear();
        }

        // New numbers follow the last one given, and each new record is appended at the same
        // index.
        int32_t number = SubzoneCount[layer];
        const TRect<int32_t> block(bx, by, s, s);
        for (int32_t y = by; y < by + s; ++y) {
            for (int32_t x = bx; x < bx + s; ++x) {
                const Cell at(x, y);
                const int32_t index = Zone_Grid_Index(at);
                // Cells outside the local area or of outside passability stay 0, as do those with
                // no new seed; numbered cells were reached by an earlier flood.
                if (!In_Local_Area(at, true) || PassabilityGrid[index].Passability == PASSABILITY_OUTSIDE ||
                    SubzoneGrid[index].Subzone[layer] != 0) {
                    continue;
                }
                FloodPairs.clear();
                Flood_Subzone(&SubzoneGrid[index], layer, number, block, at);
                Add_Subzone_Record(*this, layer, index, at);
                ++number;
            }
        }
        SubzoneCount[layer] = number;

        auto inside = [&](const Cell& end) { return end.X >= bx && end.X < bx + s && end.Y >= by && end.Y < by + s; };
        for (int32_t i = ZoneConnections.Count() - 1; i >= 0; --i) {
            const ZoneConnectionClass& link = ZoneConnections[i];
            // One end in the block is enough, because that end's subzone has just been renumbered.
            if (link.Active && (inside(link.A) || inside(link.B))) {
                Connect_Link_Subzones(link, layer);
            }
        }
        Fill_Connection_Lists(*this, layer);
    }

    // A coarser subzone renumbered above leaves finer ones around it with a
    // stale parent.
    const int32_t ox = cell.X - cell.X % 8;
    // For cell (13,22) the layers renumber from (12,22), (12,20) and (8,16). A finer subzone at
    // (8,16) keeps its number while the one above it is new, so the whole 8 x 8 block is visited.
    const int32_t oy = cell.Y - cell.Y % 8;
    for (int32_t y = oy; y < oy + 8; ++y) {
        for (int32_t x = ox; x < ox + 8; ++x) {
            const Cell at(x, y);
            if (!In_Local_Area(at, true)) {
                continue;
            }
            const SubzoneGridStruct& entry = SubzoneGrid[Zone_Grid_Index(at)];
            for (int32_t layer = 0; layer < 2; ++layer) {
                const int32_t number = entry.Subzone[layer];
                if (number < SubzoneLayers[layer].Count()) {
                    // Finer numbers are read together with the number one layer up at the same
                    // cell, which is their parent.
                    SubzoneLayers[layer][number].Parent = uint32_t(entry.Subzone[layer + 1]);
                }
            }
        }
    }
    if (MapRows.Path_Clear_Cache != nullptr) {
        MapRows.Path_Clear_Cache();
    }
}

// Works in two passes, so that all listed cells have fresh attributes before the first flood
// compares them with their neighbours.
void MapClass::Recalc_Cells(const DynamicVectorClass<Cell>& cells)
{
    if (SubzoneGrid == nullptr) {
        return;
    }
    // Layer-0 number 0 marks a cell still waiting for its update.
    for (int32_t i = cells.Count() - 1; i >= 0; --i) {
        if (In_Local_Area(cells[i], true)) {
            SubzoneGrid[Zone_Grid_Index(cells[i])].Subzone[0] = 0;
            (*this)[cells[i]]->Recalc_Attributes(-1);
        }
    }
    for (int32_t i = cells.Count() - 1; i >= 0; --i) {
        // An update numbers a whole 2 x 2 block on layer 0, so other listed cells in that block
        // are no longer 0 and are skipped.
        if (In_Local_Area(cells[i], true) && SubzoneGrid[Zone_Grid_Index(cells[i])].Subzone[0] == 0) {
            Update_Subzones(cells[i]);
        }
    }
}

// The rectangle may reach beyond the local area, as Recalc_Cells passes over such cells; an empty
// one changes nothing.
void MapClass::Recalc_Rect(const TRect<int32_t>& rect)
{
    DynamicVectorClass<Cell> cells;
    for (int32_t x = rect.X; x < rect.X + rect.Width; ++x) {
        for (int32_t y = rect.Y; y < rect.Y + rect.Height; ++y) {
            cells.Add(Cell(x, y));
        }
    }
    Recalc_Cells(cells);
}

// Edits the finished lists directly and renumbers nothing, so the subzones at the link's ends must
// still carry the numbers they were connected with. On each layer one entry is removed in each
// direction.
void MapClass::Disconnect_Link_Subzones(const ZoneConnectionClass& link)
{
    if (SubzoneGrid == nullptr) {
        return;
    }
    const LinkPairs pairs = Link_Pairs(*this, link, false);
    for (int32_t layer = 0; layer < SUBZONE_LAYERS; ++layer) {
        for (int32_t i = 0; i < pairs.Count; ++i) {
            const uint32_t a = uint32_t(SubzoneGrid[Zone_Grid_Index(pairs.First[i])].Subzone[layer]);
            const uint32_t b = uint32_t(SubzoneGrid[Zone_Grid_Index(pairs.Second[i])].Subzone[layer]);
            Remove_Connection(SubzoneLayers[layer], a, b, false);
            Remove_Connection(SubzoneLayers[layer], b, a, false);
        }
    }
}

// The counterpart of Disconnect_Link_Subzones, using the same pairs of cells. Entries are added
// without looking for existing ones, so a second call in a row lists each connection twice.
void MapClass::Reconnect_Link_Subzones(const ZoneConnectionClass& link)
{
    if (SubzoneGrid == nullptr) {
        return;
    }
    const LinkPairs pairs = Link_Pairs(*this, link, false);
    for (int32_t layer = 0; layer < SUBZONE_LAYERS; ++layer) {
        DynamicVectorClass<SubzoneTrackingStruct>& records = SubzoneLayers[layer];
        for (int32_t i = 0; i < pairs.Count; ++i) {
            const uint32_t a = uint32_t(SubzoneGrid[Zone_Grid_Index(pairs.First[i])].Subzone[layer]);
            const uint32_t b = uint32_t(SubzoneGrid[Zone_Grid_Index(pairs.Second[i])].Subzone[layer]);
            // Both records must exist, or the connection would be entered on one side only.
            if (int64_t(a) < records.Count() && int64_t(b) < records.Count()) {
                records[int32_t(a)].Connections.Add({b, false});
                records[int32_t(b)].Connections.Add({a, false});
            }
        }
    }
}
