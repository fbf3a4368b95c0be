// A solid 32×32×32 voxel model (normals from the 245 set) rendered from each
// of the eight view corners, shaded and unshaded, against memcpy of the
// model's span body.  "voxels/s" is our drawing rate, "speed_vs_memcpy" our
// speed over memcpy's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "graphics/voxel/voxel_writer.h"
#include "io/file/ram_file.h"

namespace {

// Render builds a voxel model in memory, loads it back through the library's file reader, and
// draws it from eight fixed views in each iteration. Shading and depth mode are global switches
// set before the loop, and each view clears the shared buffers, lights the section and then draws
// it. Drawing and copying are clocked separately inside the one loop, and the counters come from
// those two sums.
constexpr int Side = 32;
constexpr int Voxels = Side * Side * Side;

using Clock = std::chrono::steady_clock;

void Render(benchmark::State& state, bool shaded)
{
    VoxelGrid grid(Side, Side, Side, 4);
    for (size_t i = 0; i < grid.Colors.size(); ++i) {
        // Colours run from 1 to 255 and wrap (i = 254 gives 255, i = 255 gives 1), so no voxel
        // gets colour 0.
        grid.Colors[i] = uint8_t(1 + i % 255);
    }
    std::vector<uint8_t> bytes;
    Build_Voxel_Model({{"BODY", {grid}}}, {}, bytes);
    RAMFileClass file(bytes.data(), int32_t(bytes.size()));
    VoxLibClass lib(file);
    if (lib.Failed) {
        state.SkipWithError("no model");
        return;
    }
    Build_Slope_Matrices();
    Matrix3D views[8];
    for (int v = 0; v < 8; ++v) {
        views[v] = Matrix3D_Identity_Copy();
        // 0.785 radians is about 45 degrees, so v = 0 to 7 goes once round the Z axis; the last
        // four views are also turned about X.
        views[v].Rotate_Z(0.785f * float(v));
        if (v >= 4) {
            views[v].Rotate_X(3.0f);
        }
    }
    VoxelShading = shaded;
    VoxelDepthMode = false;
    std::vector<uint8_t> reference(lib.BodySize);

    Clock::duration ours_time{}, reference_time{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (const Matrix3D& view : views) {
            Voxel_Buffers_Clear();
            Voxel_Light_Section(lib, 0, 0, view, Vector3(-0.7f, -0.7f, 0.1f));
            Voxel_Draw_Section(lib, 0, 0, view);
            benchmark::DoNotOptimize(Voxel_Render_Rect());
        }
        benchmark::ClobberMemory();
        const auto t1 = Clock::now();
        // Eight copies match the eight views, so both sides handle the model equally often.
        for (int v = 0; v < 8; ++v) {
            std::memcpy(reference.data(), lib.Body, lib.BodySize);
            benchmark::ClobberMemory();
        }
        const auto t2 = Clock::now();
        ours_time += t1 - t0;
        reference_time += t2 - t1;
    }
    const double seconds = std::chrono::duration<double>(ours_time).count();
    if (seconds > 0) {
        // Counts the model's voxels whether or not they end up visible: 8 * 32,768 = 262,144 an
        // iteration.
        state.counters["voxels/s"] = double(state.iterations()) * 8 * Voxels / seconds;
    }
    if (ours_time.count() > 0) {
        // The copy's time is on top, so 0.01 means drawing takes 100 times as long as copying.
        state.counters["speed_vs_memcpy"] = double(reference_time.count()) / double(ours_time.count());
    }
}

BENCHMARK_CAPTURE(Render, Unshaded, false);
BENCHMARK_CAPTURE(Render, Shaded, true);

}  // namespace
