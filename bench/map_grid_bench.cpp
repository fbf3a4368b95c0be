// The map's hot paths against the plainest code that does the same job:
// - 4096 lookups and diamond tests of a random cell stream (a tenth of it
//   off the grid) against indexing a raw vector of the same 512 x 512
//   pointers with the same 0..511 test and the diamond test inline;
// - the whole-map walk of a 255 x 255 map against a scan of every slot;
// - a fresh 255 x 255 Resize_Map against allocating as many cells.
// "time_ratio" is our time over the reference's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "map/cell.h"
#include "map/map.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int32_t SIDE = 255;

void Set_Ratio(benchmark::State& state, Clock::duration ours, Clock::duration theirs)
{
    // With nothing measured for the reference, the counter is left out instead of dividing by
    // zero.
    if (theirs.count() > 0) {
        state.counters["time_ratio"] = double(ours.count()) / double(theirs.count());
    }
}

void Make_Map()
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    // Cells left by an earlier benchmark are freed first, so the resize fills an empty grid.
    TheMap.Free_Cells();
    TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
}

std::vector<Cell> Cell_Stream()
{
    std::mt19937 random(7201);
    std::uniform_int_distribution<int32_t> on_grid(0, 511);
    // This range also covers 0..511, so about 8 in 100 of these draws still land on the grid.
    // Roughly 9 cells in 100, not quite a tenth, are really off it.
    std::uniform_int_distribution<int32_t> off_grid(-600, 1200);
    std::bernoulli_distribution off(0.1);
    std::vector<Cell> cells;
    for (int i = 0; i < 4096; ++i) {
        cells.push_back(off(random) ? Cell(off_grid(random), off_grid(random)) : Cell(on_grid(random), on_grid(random)));
    }
    return cells;
}

void BM_Lookup_vs_raw_index(benchmark::State& state)
{
    Make_Map();
    const std::vector<Cell> cells = Cell_Stream();
    // This copies the pointers, not the cells, which stay TheMap's. The map must not be resized or
    // freed while raw is in use.
    const std::vector<CellClass*> raw(TheMap.Cells.Items, TheMap.Cells.Items + MapClass::GRID_SLOTS);
    CellClass* const none = &MapClass::NullCell;
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int64_t level = 0;
        for (const Cell& cell : cells) {
            // The result is used without a null test, so the lookup must give a usable cell even
            // for coordinates off the grid. The reference matches this by falling back to
            // NullCell.
            level += TheMap[cell]->Level + (TheMap.In_Map(cell) ? 1 : 0);
        }
        benchmark::DoNotOptimize(level);
        const auto t1 = Clock::now();
        int64_t reference = 0;
        for (const Cell& cell : cells) {
            // The unsigned cast lets one comparison check both ends: -1 becomes 4294967295 and
            // fails the test against 512.
            const bool on = uint32_t(cell.X) < 512 && uint32_t(cell.Y) < 512;
            // Rows are 512 slots long, so X 5, Y 3 is slot 3 * 512 + 5 = 1541. The on test comes
            // first, so no index is formed from coordinates off the grid.
            CellClass* found = on ? raw[size_t((cell.Y << 9) + cell.X)] : nullptr;
            const int32_t sum = cell.X + cell.Y;
            // The diamond holds cells whose X + Y is 256 to 765 and whose X and Y differ by less
            // than 255. Cell (255, 255) has sum 510 and is inside; (10, 10) has sum 20 and is not.
            const bool inside = sum > SIDE && sum <= 3 * SIDE && cell.X - cell.Y < SIDE && cell.Y - cell.X < SIDE;
            reference += (found != nullptr ? found : none)->Level + (inside ? 1 : 0);
        }
        benchmark::DoNotOptimize(reference);
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cells.size()));
    Set_Ratio(state, ours, theirs);
    TheMap.Free_Cells();
}
BENCHMARK(BM_Lookup_vs_raw_index);

void BM_Whole_Map_Walk_vs_slot_scan(benchmark::State& state)
{
    Make_Map();
    Clock::duration ours{};
    Clock::duration theirs{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        int64_t walked = 0;
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            // Adding one makes a cell at level 0 count too, so the sum depends on every cell
            // visited and not only on the raised ones.
            walked += cell->Level + 1;
        }
        benchmark::DoNotOptimize(walked);
        const auto t1 = Clock::now();
        int64_t scanned = 0;
        for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
            // The scan goes over every slot of the grid, and those outside the diamond hold no
            // cell, hence the null test.
            if (const CellClass* cell = TheMap.Cells.Items[slot]) {
                scanned += cell->Level + 1;
            }
        }
        benchmark::DoNotOptimize(scanned);
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Set_Ratio(state, ours, theirs);
    TheMap.Free_Cells();
}
BENCHMARK(BM_Whole_Map_Walk_vs_slot_scan);

void BM_Fresh_Resize_vs_new_cells(benchmark::State& state)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    Clock::duration ours{};
    Clock::duration theirs{};
    // This is the number of cells in the diamond: 2 * 255 * 255 - 255 = 129,795.
    const size_t count = size_t(2 * SIDE * SIDE - SIDE);
    for (auto _ : state) {
        // The old cells are freed before the clock starts, so each timed resize begins with an
        // empty grid and pays only for building.
        TheMap.Free_Cells();
        const auto t0 = Clock::now();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        const auto t1 = Clock::now();
        std::vector<std::unique_ptr<CellClass>> cells;
        // Reserving up front keeps the vector's regrowth out of the reference. Its cells are
        // destroyed at the end of the iteration, after the last clock reading, so their release is
        // not timed either.
        cells.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            cells.push_back(std::make_unique<CellClass>());
        }
        benchmark::DoNotOptimize(cells.data());
        const auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    Set_Ratio(state, ours, theirs);
    TheMap.Free_Cells();
}
BENCHMARK(BM_Fresh_Resize_vs_new_cells)->Unit(benchmark::kMillisecond);

}  // namespace
