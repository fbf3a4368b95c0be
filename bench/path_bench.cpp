// Path finding on a 255 x 255 map painted in place (bench/path_map.h):
// - Find_Path across the open map (a route of about 220 cells), through a
//   128 x 128 maze, along a route of about 300 cells around a wall, and to
//   a walled-in goal, against a textbook grid A* (eight neighbours, straight
//   steps 1 and diagonal ones sqrt 2, a binary heap, the octile distance as
//   the estimate) over the same open cells;
// - Find_Path_Regular over 80 cells of the open map against a
//   breadth-first search of the finest subzone layer.
// "time_ratio" is our time over the reference's; "cells" the length of our
// path (or estimate), "reference_cells" the reference's; "records" and
// "reference_records" the search records each made for one answer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "map/cell_step.h"
#include "path_map.h"
#include "time_ratio.h"

namespace {

constexpr int32_t SIDE = 255;
// The middle of the map's diamond.
constexpr int32_t MID = 255;

Cell Mid(int32_t dx, int32_t dy)
{
    return Cell(MID + dx, MID + dy);
}

enum class Layout { OPEN, MAZE, WALL, WALLED_IN };

// A maze of 64 x 64 rooms on the square of side 128 at the middle: rooms on
// odd offsets, carved by a depth-first walk from a fixed seed; its border
// is rock.
std::vector<uint8_t> Maze()
{
    constexpr int32_t ROOMS = 64;
    constexpr int32_t SQUARE = 128;
    std::vector<uint8_t> open(SQUARE * SQUARE, 0);
    std::vector<uint8_t> seen(ROOMS * ROOMS, 0);
    std::mt19937 random(7123);
    std::vector<std::pair<int32_t, int32_t>> stack = {{0, 0}};
    seen[0] = 1;
    open[1 * SQUARE + 1] = 1;
    while (!stack.empty()) {
        const auto [rx, ry] = stack.back();
        std::pair<int32_t, int32_t> choices[4];
        int32_t count = 0;
        for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int32_t nx = rx + dx;
            const int32_t ny = ry + dy;
            if (nx >= 0 && ny >= 0 && nx < ROOMS && ny < ROOMS && seen[ny * ROOMS + nx] == 0) {
                choices[count++] = {nx, ny};
            }
        }
        if (count == 0) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = choices[random() % uint32_t(count)];
        seen[ny * ROOMS + nx] = 1;
        open[(2 * ny + 1) * SQUARE + 2 * nx + 1] = 1;
        open[(ry + ny + 1) * SQUARE + rx + nx + 1] = 1;
        stack.push_back({nx, ny});
    }
    return open;
}

PassabilityType Paint(Layout layout, const std::vector<uint8_t>& maze, const Cell& cell)
{
    const int32_t dx = cell.X - MID;
    const int32_t dy = cell.Y - MID;
    switch (layout) {
    case Layout::OPEN: break;
    case Layout::MAZE:
        if (dx >= -64 && dx < 64 && dy >= -64 && dy < 64) {
            return maze[(dy + 64) * 128 + dx + 64] != 0 ? PASSABILITY_OPEN : PASSABILITY_ROCK;
        }
        break;
    case Layout::WALL:
        if (dx == 0 && dy >= -55) {
            return PASSABILITY_ROCK;
        }
        break;
    case Layout::WALLED_IN:
        if (std::max(std::abs(dx - 100), std::abs(dy)) == 3) {
            return PASSABILITY_ROCK;
        }
        break;
    }
    return PASSABILITY_OPEN;
}

struct Route {
    Cell From;
    Cell To;
};

Route Route_Of(Layout layout)
{
    switch (layout) {
    case Layout::MAZE: return {Mid(-63, -63), Mid(63, 63)};
    case Layout::WALL: return {Mid(-3, 90), Mid(3, 90)};
    case Layout::WALLED_IN: return {Mid(-100, 0), Mid(100, 0)};
    case Layout::OPEN: break;
    }
    return {Mid(-110, -60), Mid(110, 60)};
}

// The textbook search over the 512 x 512 positions, on the cells the mover
// may enter.
class GridAStar {
public:
    static constexpr int32_t SLOTS = MapClass::GRID_SLOTS;

    GridAStar()
        : Open(SLOTS, 0)
        , Cost(SLOTS, 0.0f)
        , Seen(SLOTS, 0)
        , Closed(SLOTS, 0)
    {
        GridFoot foot;
        for (int32_t slot = 0; slot < SLOTS; ++slot) {
            CellClass* const cell = TheMap.Cells[slot];
            Open[slot] = cell != nullptr && foot.Can_Enter_Cell(cell, -1, -1, 0, 1) == 0;
        }
        Heap.reserve(SLOTS);
    }

    // Cells of the path from `from` to `to`, the start counted; 0 for none.
    int32_t Find(const Cell& from, const Cell& to)
    {
        ++Stamp;
        Records = 0;
        Heap.clear();
        const int32_t start = Slot(from);
        const int32_t goal = Slot(to);
        Seen[start] = Stamp;
        Cost[start] = 0.0f;
        Steps[start] = 1;
        Push(start, Estimate(from, to));
        while (!Heap.empty()) {
            std::pop_heap(Heap.begin(), Heap.end(), Later);
            const int32_t slot = Heap.back().second;
            Heap.pop_back();
            if (Closed[slot] == Stamp) {
                continue;
            }
            Closed[slot] = Stamp;
            if (slot == goal) {
                return Steps[slot];
            }
            const Cell here(slot & 511, slot >> 9);
            for (int32_t d = 0; d < 8; ++d) {
                const Cell next = Cell_Plus(here, AdjacentCellOffsets[d]);
                if (next.X < 0 || next.Y < 0 || next.X > 511 || next.Y > 511) {
                    continue;
                }
                const int32_t n = Slot(next);
                if (Open[n] == 0 || Closed[n] == Stamp) {
                    continue;
                }
                const float cost = Cost[slot] + ((d & 1) != 0 ? DIAGONAL : 1.0f);
                if (Seen[n] == Stamp && Cost[n] <= cost) {
                    continue;
                }
                Seen[n] = Stamp;
                Cost[n] = cost;
                Steps[n] = Steps[slot] + 1;
                Push(n, cost + Estimate(next, to));
            }
        }
        return 0;
    }

    int32_t Records = 0;

private:
    static constexpr float DIAGONAL = 1.41421356f;
    using Entry = std::pair<float, int32_t>;

    static bool Later(const Entry& a, const Entry& b) { return a.first > b.first; }
    static int32_t Slot(const Cell& cell) { return (cell.Y << 9) + cell.X; }
    static float Estimate(const Cell& a, const Cell& b)
    {
        const int32_t dx = std::abs(a.X - b.X);
        const int32_t dy = std::abs(a.Y - b.Y);
        return float(std::max(dx, dy)) + (DIAGONAL - 1.0f) * float(std::min(dx, dy));
    }
    void Push(int32_t slot, float key)
    {
        Heap.emplace_back(key, slot);
        std::push_heap(Heap.begin(), Heap.end(), Later);
        ++Records;
    }

    std::vector<uint8_t> Open;
    std::vector<float> Cost;
    std::vector<uint32_t> Seen;
    std::vector<uint32_t> Closed;
    std::vector<int32_t> Steps = std::vector<int32_t>(SLOTS, 0);
    std::vector<Entry> Heap;
    uint32_t Stamp = 0;
};

// The finest subzones between two cells' subzones, breadth first, for the
// normal movement zone; the start counted, 0 for none.
class SubzoneBfs {
public:
    int32_t Find(const Cell& from, const Cell& to)
    {
        const auto& layer = TheMap.SubzoneLayers[0];
        Depth.assign(size_t(layer.Count()), 0);
        Queue.clear();
        const uint32_t start = uint32_t(TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(from)].Subzone[0]);
        const uint32_t goal = uint32_t(TheMap.SubzoneGrid[TheMap.Zone_Grid_Index(to)].Subzone[0]);
        Depth[start] = 1;
        Queue.push_back(start);
        for (size_t at = 0; at < Queue.size(); ++at) {
            const uint32_t here = Queue[at];
            if (here == goal) {
                return Depth[here];
            }
            const auto& connections = layer[int32_t(here)].Connections;
            for (int32_t i = 0; i < connections.Count(); ++i) {
                const uint32_t next = connections[i].Subzone;
                if (next < Depth.size() && Depth[next] == 0 &&
                    Movement_Zone_Table[MZONE_NORMAL][layer[int32_t(next)].Passability & 7] == 1) {
                    Depth[next] = Depth[here] + 1;
                    Queue.push_back(next);
                }
            }
        }
        return 0;
    }

private:
    std::vector<int32_t> Depth;
    std::vector<uint32_t> Queue;
};

void Build(Layout layout)
{
    const std::vector<uint8_t> maze = layout == Layout::MAZE ? Maze() : std::vector<uint8_t>();
    Make_Grid_Map(SIDE, SIDE);
    Paint_Grid_Map([&](CellClass& cell) { Set_Grid_Cell(cell, Paint(layout, maze, cell.MapCoords), 0); });
}

void Find_Path_vs_grid_astar(benchmark::State& state, Layout layout)
{
    Build(layout);
    const Route route = Route_Of(layout);
    if (!TheMap.In_Local_Area(route.From, true) || !TheMap.In_Local_Area(route.To, true)) {
        state.SkipWithError("the route leaves the local area");
        return;
    }
    GridFoot foot;
    foot.Coord = Coordinate(route.From.X * 256 + 128, route.From.Y * 256 + 128, 0);
    GridAStar reference;
    static int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE];
    int32_t ours = 0;
    int32_t theirs = 0;
    Time_Ratio(
        state,
        [&] {
            const PathRecord* path =
                PathFinder.Find_Path(&route.From, &route.To, &foot, moves, MZONE_NORMAL, MZONE_NORMAL, 0);
            ours = path != nullptr ? path->Length : 0;
            benchmark::DoNotOptimize(ours);
        },
        [&] {
            theirs = reference.Find(route.From, route.To);
            benchmark::DoNotOptimize(theirs);
        });
    state.counters["cells"] = ours;
    state.counters["reference_cells"] = theirs;
    state.counters["records"] = PathFinder.OpenNodeCount;
    state.counters["reference_records"] = reference.Records;
}

void Regular_vs_subzone_bfs(benchmark::State& state)
{
    Build(Layout::OPEN);
    const Route route = {Mid(-40, 0), Mid(40, 0)};
    SubzoneBfs reference;
    int32_t ours = 0;
    int32_t theirs = 0;
    Time_Ratio(
        state,
        [&] {
            ours = PathFinder.Find_Path_Regular(&route.From, &route.To, nullptr, false, false, MZONE_NORMAL);
            benchmark::DoNotOptimize(ours);
        },
        [&] {
            theirs = reference.Find(route.From, route.To);
            benchmark::DoNotOptimize(theirs);
        });
    state.counters["cells"] = ours;
    state.counters["reference_subzones"] = theirs;
}

BENCHMARK_CAPTURE(Find_Path_vs_grid_astar, open_field, Layout::OPEN)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find_Path_vs_grid_astar, maze_128, Layout::MAZE)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find_Path_vs_grid_astar, route_300, Layout::WALL)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Find_Path_vs_grid_astar, unreachable, Layout::WALLED_IN)->Unit(benchmark::kMicrosecond);
BENCHMARK(Regular_vs_subzone_bfs)->Unit(benchmark::kMicrosecond);

}  // namespace
