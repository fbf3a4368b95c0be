// 200 selected vehicles' overlays (health bar with its board, passenger
// pips, group box, rank badge) on a 640 x 400 page, against the plain
// blitter copying as many pixels as the overlays lit. "time_ratio" is ours
// over the copy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "ai/house.h"
#include "display/drawing_surface.h"
#include "graphics/blit/convert.h"
#include "graphics/color/palette.h"
#include "graphics/shape/shape.h"
#include "graphics/surface/bsurface.h"
#include "objects/core/object_type.h"
#include "objects/core/techno.h"
#include "rules/unit_type.h"
#include "time_ratio.h"
#include "world/test_techno.h"
#include "world/test_world.h"

namespace {

constexpr int32_t UNITS = 200;

void Overlays(benchmark::State& state)
{
    TestWorld world("tiny");
    BSurface page(640, 400, 2);
    PaletteClass palette;
    for (int i = 0; i < 256; ++i) {
        palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i / 2));
    }
    ConvertClass converter(palette, palette, page, 1, false);
    PaletteDrawer = &converter;
    DrawingSurface = &page;
    ObjectTypeClass::Load_Shared_Shapes();
    UnitTypeClass* apc = world.Type<UnitTypeClass>("APC");
    HouseClass* azure = world.House("Azure");
    std::vector<std::unique_ptr<TestTechno>> units;
    for (int32_t i = 0; i < UNITS; ++i) {
        auto unit = std::make_unique<TestTechno>(apc, azure);
        unit->IsSelected = true;
        unit->Strength = unit->Strength * (i % 10 + 1) / 10;
        unit->Cargo.Count = i % 6;
        unit->Group = i % 12 - 1;
        unit->Veterancy.Value = double(i % 3);
        units.push_back(std::move(unit));
    }
    const TRect<int32_t> clip(0, 0, 640, 400);
    const auto point = [](int32_t i) { return Point2D(30 + (i % 20) * 30, 40 + (i / 20) * 36); };
    const auto ours = [&] {
        for (int32_t i = 0; i < UNITS; ++i) {
            units[size_t(i)]->Draw_Overlays(point(i), clip);
        }
    };

    // The pixels one pass lights, copied by the plain blitter from an 8-bit
    // picture of that many pixels.
    page.Fill(0);
    ours();
    int32_t lit = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            lit += page.Get_Pixel(Point2D(x, y)) != 0 ? 1 : 0;
        }
    }
    const int32_t rows = std::max(1, lit / 640);
    BSurface source(640, rows, 1);
    source.Fill(7);
    const TRect<int> source_rect(0, 0, 640, rows);
    const Point2D origin(0, 0);
    const TRect<int> window(0, 0, 640, 400);
    const auto reference = [&] {
        Draw_Shape_Frame_With_Blitter(&page, &converter, &source, &source_rect, &origin, &window, nullptr, nullptr, 0,
                                      0, 1000, 0);
    };
    Time_Ratio(state, ours, reference);
    state.counters["pixels"] = double(lit);
    units.clear();
    ObjectTypeClass::Free_Shared_Shapes();
    PaletteDrawer = nullptr;
    DrawingSurface = nullptr;
}
BENCHMARK(Overlays)->Unit(benchmark::kMicrosecond);

}  // namespace
