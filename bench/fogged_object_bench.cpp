// Draw_All over 500 fogged images scattered over a 1280 x 1024 view, a
// new image joining before every pass so that each pass sorts, against a
// std::stable_sort of the same entries and a plain clipping loop. The images
// are overlays whose drawing step only counts, so the two walk alike.
// "time_ratio" is our time over the plain loop's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "display/tactical.h"
#include "graphics/surface/ddraw_setup.h"
#include "map/objects/fogged_object.h"
#include "time_ratio.h"

namespace {

constexpr int IMAGES = 500;
int64_t Drawn = 0;

void Count_Overlay(FoggedObjectClass&, const Point2D&, const TRect<int32_t>&)
{
    ++Drawn;
}

void BM_Draw_All_vs_sorted_loop(benchmark::State& state)
{
    Tactical view;
    TacticalMap = &view;
    int window_handle = 0;
    MainWindow = reinterpret_cast<HWND>(&window_handle);
    FoggedRows.Draw_Overlay = Count_Overlay;

    std::mt19937 random(500);
    std::uniform_int_distribution<int32_t> cell(0, 200);
    std::uniform_int_distribution<int32_t> pixel(-200, 1400);
    std::bernoulli_distribution hidden(0.1);
    for (int i = 0; i < IMAGES; ++i) {
        auto* image = new FoggedObjectClass();
        image->Kind = RTTI_OVERLAY;
        image->Coord = Coordinate(cell(random) * 256, cell(random) * 256, 0);
        image->Bounds = TRect<int32_t>(pixel(random), pixel(random), 60, 30);
        image->Visible = !hidden(random);
        FoggedDrawList.Add(image);
    }
    const TRect<int32_t> window(0, 0, 1280, 1024);
    const Point2D at;
    FoggedObjectClass* moved = FoggedObjects[0];

    struct Entry {
        int32_t Key;
        FoggedObjectClass* Object;
    };
    std::vector<Entry> plain;
    for (int32_t i = 0; i < FoggedObjects.Count(); ++i) {
        plain.push_back({FoggedObjects[i]->Draw_Key(), FoggedObjects[i]});
    }

    Time_Ratio(
        state,
        [&] {
            FoggedDrawList.Remove(moved);
            FoggedDrawList.Add(moved);
            FoggedObjectClass::Draw_All(window);
        },
        [&] {
            std::rotate(plain.begin(), plain.begin() + 1, plain.end());
            std::stable_sort(plain.begin(), plain.end(), [](const Entry& a, const Entry& b) { return a.Key < b.Key; });
            for (const Entry& entry : plain) {
                FoggedObjectClass& image = *entry.Object;
                if (image.Visible && Rect_Intersect(window, image.Bounds).Is_Valid()) {
                    Count_Overlay(image, at, window);
                }
            }
        });
    benchmark::DoNotOptimize(Drawn);
    state.SetItemsProcessed(int64_t(state.iterations()) * IMAGES);

    while (FoggedObjects.Count() > 0) {
        delete FoggedObjects[0];
    }
    FoggedRows = FoggedObjectStepRows{};
    MainWindow = nullptr;
    TacticalMap = nullptr;
}

BENCHMARK(BM_Draw_All_vs_sorted_loop);

}  // namespace
