// The bridge searches and floods on a bare 256 x 255 map. The repair search
// around a cell far from every bridge (a square grown ring by ring, each
// ring scanned whole) against one whole-map repair pass over the same 20
// bridges; the tile replacement flood over a 100 x 100 block against a
// plain loop that changes the same cells. Each reports "time_ratio" (ours
// over the reference).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "map/bridges/bridge_vocab.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/tile_sets.h"
#include "time_ratio.h"

namespace {

constexpr int32_t WIDTH = 256;
constexpr int32_t HEIGHT = 255;
constexpr int32_t BRIDGES = 20;
constexpr int32_t BLOCK = 100;
constexpr int32_t FLOOD_TILE = 40;

struct BareMap {
    BareMap()
    {
        TheMap.Alloc_Cells();
        TheMap.Resize_Map(TRect<int32_t>(0, 0, WIDTH, HEIGHT), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, WIDTH, HEIGHT));
        BridgeSet = 1;
        BridgeTopLeft1 = 1;
        BridgeTopLeft2 = 2;
        BridgeBottomRight1 = BridgeBottomRight2 = 3;
        BridgeTopRight1 = 4;
        BridgeTopRight2 = 5;
        BridgeBottomLeft1 = BridgeBottomLeft2 = 6;
        BridgeMiddle1 = 7;
        BridgeMiddle2 = 12;
    }
    ~BareMap() { TheMap.Free_Cells(); }

    static void Tile(const Cell& cell, int32_t tile, int32_t sub)
    {
        if (CellClass** slot = TheMap.Cell_Slot(cell); slot != nullptr && *slot != nullptr) {
            (*slot)->IsoTileTypeIndex = tile;
            (*slot)->IsoTileSubIndex = uint8_t(sub);
        }
    }
    // Bridges along X near the map's far corner: a head, one middle piece,
    // a far end.
    static void Lay_Bridges()
    {
        for (int32_t i = 0; i < BRIDGES; ++i) {
            const Cell head(300 + i % 4 * 8, 250 - i / 4 * 6);
            Tile(head, BridgeSet + BridgeTopLeft1 - 1, bridge::HEAD_SUB_X);
            Tile(Cell(head.X + 1, head.Y), BridgeSet + BridgeMiddle1 - 1, bridge::ANCHOR_SUB_X);
            Tile(Cell(head.X + 2, head.Y), BridgeSet + BridgeMiddle1 - 1, bridge::MIDDLE_SUB_X);
            Tile(Cell(head.X + 3, head.Y), BridgeSet + BridgeBottomRight1 - 1, bridge::ANCHOR_SUB_X);
        }
    }
    // The block's cells, by (X, Y) from a corner inside the diamond.
    template <typename Visit>
    static void For_Block(Visit visit)
    {
        for (int32_t y = 0; y < BLOCK; ++y) {
            for (int32_t x = 0; x < BLOCK; ++x) {
                if (CellClass** slot = TheMap.Cell_Slot(Cell(200 + x, 150 + y)); slot != nullptr && *slot != nullptr) {
                    visit(**slot);
                }
            }
        }
    }
};

void BM_Repair_Near_Against_Whole_Map(benchmark::State& state)
{
    BareMap map;
    BareMap::Lay_Bridges();
    const Cell far_corner(40, 230);
    Time_Ratio(
        state, [&] { TheMap.Repair_Bridge_Near(bridge::CONCRETE, far_corner); },
        [] { TheMap.Repair_All_Bridges(); });
}
BENCHMARK(BM_Repair_Near_Against_Whole_Map)->Unit(benchmark::kMillisecond);

void BM_Tile_Flood_Against_Loop(benchmark::State& state)
{
    BareMap map;
    // Both sides start from the block laid afresh.
    const auto reset = [] { BareMap::For_Block([](CellClass& cell) { cell.IsoTileTypeIndex = FLOOD_TILE; }); };
    Time_Ratio(
        state,
        [&] {
            reset();
            TheMap.Replace_Tile_Region(Cell(250, 200), FLOOD_TILE + 1, -1);
        },
        [&] {
            reset();
            BareMap::For_Block([](CellClass& cell) {
                cell.IsoTileTypeIndex = FLOOD_TILE + 1;
                cell.Recalc_Attributes(-1);
            });
        });
}
BENCHMARK(BM_Tile_Flood_Against_Loop)->Unit(benchmark::kMillisecond);

}  // namespace
