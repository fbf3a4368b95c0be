// A tank's voxel model drawn by a techno on a 640 x 400 page, 100 draws a
// pass. Cached: every draw copies the kept image, against memcpy of as many
// picture bytes. Missed: every draw of a pass has a new key, so it renders,
// draws and keeps the image, against the voxel renderer alone rendering the
// same model and its shadow. "time_ratio" is ours over the reference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "foundation/matrix3d.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/ring_buffer.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "graphics/voxel/voxel_render.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t DRAWS = 100;

// The tiny world's tank drawn through a plain palette on a 16-bit page.
struct VoxelScene {
    VoxelScene()
    {
        for (int i = 0; i < 256; ++i) {
            Palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
        }
        DrawingSurface = &Page;
        ZBuffer = &Depth;
        ABuffer = &Alpha;
        // What start-up sets: the view matrix, and plain colours without
        // shade tables.
        Build_Slope_Matrices();
        VoxelShading = false;
        Type = World.Type<UnitTypeClass>("TANK");
        HouseClass* azure = World.House("Azure");
        Scheme = ColorSchemes[azure->ColorSchemeIndex];
        Kept = Scheme->Converter;
        Scheme->Converter = &Converter;
        Tank = std::make_unique<TestTechno>(Type, azure);
        Matrix.Make_Identity();
    }
    ~VoxelScene()
    {
        Tank.reset();
        ObjectTypeClass::Clear_Voxel_Caches();
        Scheme->Converter = Kept;
        DrawingSurface = nullptr;
        ZBuffer = KeptDepth;
        ABuffer = KeptAlpha;
    }
    Point2D At(int32_t i) const { return Point2D(40 + (i % 10) * 60, 50 + (i / 10) * 30); }
    void Draw(int32_t i, int32_t key)
    {
        Tank->Draw_Voxel(Type->MainVoxel, 0, key, &Type->VoxelImageCaches[0], Clip, At(i), Matrix, 1000, 0);
    }

    TestWorld World{"tiny"};
    BSurface Page{640, 400, 2};
    ZBufferClass Depth{0, 0, 640, 400};
    ABufferClass Alpha{0, 0, 640, 400};
    ZBufferClass* const KeptDepth = ZBuffer;
    ABufferClass* const KeptAlpha = ABuffer;
    PaletteClass Palette;
    LightConvertClass Converter{Palette, Palette, Page, -1, 0, 0, false, nullptr, 1};
    UnitTypeClass* Type = nullptr;
    ColorScheme* Scheme = nullptr;
    LightConvertClass* Kept = nullptr;
    std::unique_ptr<TestTechno> Tank;
    Matrix3D Matrix;
    const TRect<int32_t> Clip{0, 0, 640, 400};
};

void Cached_Draw(benchmark::State& state)
{
    VoxelScene scene;
    scene.Draw(0, 1);
    // The picture's bytes, as the render laid them in the voxel buffer.
    const VoxelRenderRect image = Voxel_Render_Rect();
    const size_t bytes = size_t(image.Width) * size_t(image.Height);
    std::vector<uint8_t> from(bytes, 7);
    std::vector<uint8_t> to(bytes);
    const auto ours = [&] {
        for (int32_t i = 0; i < DRAWS; ++i) {
            scene.Draw(i, 1);
        }
    };
    const auto reference = [&] {
        for (int32_t i = 0; i < DRAWS; ++i) {
            std::memcpy(to.data(), from.data(), bytes);
            benchmark::DoNotOptimize(to.data());
        }
    };
    Time_Ratio(state, ours, reference);
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(Cached_Draw)->Unit(benchmark::kMicrosecond);

void Missed_Draw(benchmark::State& state)
{
    VoxelScene scene;
    const VoxLibClass& model = *scene.Type->MainVoxel.Voxel;
    const Matrix3D view = Matrix3D_Identity_Copy();
    const Matrix3D placed = Matrix3D::Multiply(view, scene.Matrix);
    // A pass starts from empty caches, as after a full arena.
    const auto ours = [&] {
        ObjectTypeClass::Clear_Voxel_Caches();
        for (int32_t i = 0; i < DRAWS; ++i) {
            scene.Draw(i, i);
        }
    };
    const auto reference = [&] {
        for (int32_t i = 0; i < DRAWS; ++i) {
            Voxel_Buffers_Clear();
            for (uint32_t section = 0; section < model.SectionCount; ++section) {
                Voxel_Draw_Section(model, int32_t(section), 0, placed);
                Voxel_Draw_Section_Shadow(model, int32_t(section), 0, view, scene.Matrix, Vector3(), nullptr, 0, 0);
            }
            benchmark::DoNotOptimize(Voxel_Render_Rect());
        }
    };
    Time_Ratio(state, ours, reference);
}
BENCHMARK(Missed_Draw)->Unit(benchmark::kMicrosecond);

}  // namespace
