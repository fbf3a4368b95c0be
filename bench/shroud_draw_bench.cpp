// The cells' darkness writers over a whole 1280 x 900 view: every cell box
// that touches the view (rows 15 pixels apart, every other row shifted by
// half a cell) writes a frame picked at random from 47 frames that mix
// see-through and darkening bytes. The reference memcpy's the same source
// rows, clipped alike, into an 8-bit page of the view. "time_ratio" is ours
// over memcpy's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "../tests/map/darkness_shapes.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/ring_buffer.h"
#include "map/cell.h"
#include "time_ratio.h"

namespace {

constexpr int VIEW_WIDTH = 1280;
constexpr int VIEW_HEIGHT = 900;

struct CellDraw {
    Point2D At;
    int32_t Frame;
};

// The cells of the view, top row first.
std::vector<CellDraw> View_Cells()
{
    std::mt19937 random(900);
    std::vector<CellDraw> cells;
    for (int row = -1; row * 15 < VIEW_HEIGHT; ++row) {
        for (int x = -((row & 1) != 0 ? 30 : 60); x < VIEW_WIDTH; x += darkness::CELL_WIDTH) {
            cells.push_back({Point2D(x, row * 15), int32_t(random() % darkness::FRAMES)});
        }
    }
    return cells;
}

// The clipped rows of each draw, copied with memcpy.
struct CopyRun {
    const uint8_t* Source;
    int32_t Stride;
    int32_t Offset;
    int32_t Width;
    int32_t Rows;
};

std::vector<CopyRun> Copy_Runs(const ShapeFile& shape, const std::vector<CellDraw>& cells)
{
    std::vector<CopyRun> runs;
    for (const CellDraw& cell : cells) {
        const ShapeFrameHeader* header = shape.Get_Frame_Header(cell.Frame);
        const int left = cell.At.X + header->X;
        const int top = cell.At.Y + header->Y;
        const int x0 = std::max(0, left);
        const int x1 = std::min(VIEW_WIDTH, left + header->Width);
        const int y0 = std::max(0, top);
        const int y1 = std::min(VIEW_HEIGHT, top + header->Height);
        if (x0 < x1 && y0 < y1) {
            runs.push_back({shape.Get_Frame_Data(cell.Frame) + (y0 - top) * header->Width + (x0 - left),
                            header->Width, y0 * VIEW_WIDTH + x0, x1 - x0, y1 - y0});
        }
    }
    return runs;
}

template <void (*Writer)(const Point2D&, const TRect<int32_t>&, int32_t)>
void BM_Writer_vs_memcpy(benchmark::State& state)
{
    const darkness::Bytes bytes = darkness::Mixed_Frames(47);
    darkness::Installed installed(bytes, bytes);
    if (!installed.Ready()) {
        state.SkipWithError("the darkness shapes could not be installed");
        return;
    }
    ABufferClass ring(0, 0, VIEW_WIDTH, VIEW_HEIGHT);
    ABufferClass* const saved = ABuffer;
    ABuffer = &ring;
    const std::vector<CellDraw> cells = View_Cells();
    const ShapeFile shape(bytes.data(), int32_t(bytes.size()));
    const std::vector<CopyRun> runs = Copy_Runs(shape, cells);
    std::vector<uint8_t> page(size_t(VIEW_WIDTH * VIEW_HEIGHT));
    const TRect<int32_t> window(0, 0, VIEW_WIDTH, VIEW_HEIGHT);

    Time_Ratio(
        state,
        [&] {
            for (const CellDraw& cell : cells) {
                Writer(cell.At, window, cell.Frame);
            }
            benchmark::ClobberMemory();
        },
        [&] {
            for (const CopyRun& run : runs) {
                for (int32_t row = 0; row < run.Rows; ++row) {
                    std::memcpy(page.data() + run.Offset + row * VIEW_WIDTH, run.Source + row * run.Stride,
                                size_t(run.Width));
                }
            }
            benchmark::ClobberMemory();
        });
    benchmark::DoNotOptimize(page.data());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(cells.size()));
    ABuffer = saved;
}

void BM_Shroud_To_ABuffer_vs_memcpy(benchmark::State& state)
{
    BM_Writer_vs_memcpy<CellClass::Shroud_To_ABuffer>(state);
}
BENCHMARK(BM_Shroud_To_ABuffer_vs_memcpy);

void BM_Fog_To_ABuffer_vs_memcpy(benchmark::State& state)
{
    BM_Writer_vs_memcpy<CellClass::Fog_To_ABuffer>(state);
}
BENCHMARK(BM_Fog_To_ABuffer_vs_memcpy);

}  // namespace
