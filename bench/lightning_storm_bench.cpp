// The storm's relighting: one tint into 100 light converters and every cell
// of the largest square map (255 x 255: the sides' sum stays within the
// grid) relit, against the relit cells alone. "cells" counts them.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/globals.h"
#include "display/mouse.h"
#include "graphics/blit/light_convert.h"
#include "graphics/color/palette.h"
#include "graphics/surface/bsurface.h"
#include "graphics/surface/dsurface.h"
#include "map/map.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/theater_rows.h"
#include "objects/effects/lightning_storm.h"
#include "scenario/scenario.h"
#include "time_ratio.h"
#include "ui/options.h"

namespace {

constexpr int32_t SIDE = 255;
constexpr int32_t CONVERTERS = 100;

struct StormScene {
    StormScene()
    {
        // TheMap is global and may already hold a large enough grid from earlier use, so the slots
        // are allocated only when they are too few.
        if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
            TheMap.Alloc_Cells();
        }
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        Scenario.Ambient = 80;
        Scenario.Red = Scenario.Green = Scenario.Blue = 100;
        Scenario.IonAmbient = 60;
        Scenario.IonRed = 80;
        Scenario.IonGreen = 90;
        Scenario.IonBlue = 140;
        // The global points into this object, so the scene must outlive all use of Scen. The
        // destructor sets it back to null.
        Scen = &Scenario;
        Options.DetailLevel = 2;
        TileSurface = new DSurface(8, 8, true);
        IsometricTileTypeClass::Recalc_Lighting();
        for (int32_t i = 0; i < 256; ++i) {
            // The three ramps differ so that a tint acts on varied colours. Blue wraps modulo 256:
            // entry 100 gives 700, stored as 188.
            Palette[i] = RGBClass(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
        }
        for (int32_t i = 0; i < CONVERTERS; ++i) {
            // The fifth and sixth arguments move apart with i, from 1000 and 1000 to 901 and 1099,
            // so no two converters are built alike.
            auto* convert = new LightConvertClass(Palette, Palette, Screen, 1000, 1000 - i, 1000 + i, false, nullptr, 27);
            LightConverters.Add(convert);
            Own.push_back(convert);
        }
    }
    ~StormScene()
    {
        // Palette and Screen, which the converters were built with, are still alive here, because
        // members are destroyed only after the destructor's body has run.
        for (LightConvertClass* convert : Own) {
            delete convert;
        }
        TheMap.Free_Cells();
        Drop_Tile_Light_Converts();
        delete TileSurface;
        TileSurface = nullptr;
        Scen = nullptr;
    }
    ScenarioClass Scenario;
    PaletteClass Palette;
    BSurface Screen{4, 4, 2};
    std::vector<LightConvertClass*> Own;
};

int32_t Cell_Count()
{
    int32_t count = 0;
    TheMap.Reset_Cell_Iterator();
    // The walk's position is kept in TheMap, so it has to be reset before the loop; a null cell
    // ends it.
    while (TheMap.Next_Cell() != nullptr) {
        ++count;
    }
    return count;
}

void BM_StormTintVsRelitCells(benchmark::State& state)
{
    StormScene scene;
    state.counters["cells"] = Cell_Count();
    bool storm = false;
    Time_Ratio(
        state,
        [&] {
            // The flag flips on each call, so the tint changes every time: the first call sets
            // 800, 900, 1400 with the storm on, the second passes -1 for each with it off.
            storm = !storm;
            if (storm) {
                LightningStorm::Set_Tint(800, 900, 1400, true);
            } else {
                LightningStorm::Set_Tint(-1, -1, -1, false);
            }
        },
        NoBetween(), [] { GameMap.Update_All_Cells(); });
}
BENCHMARK(BM_StormTintVsRelitCells)->Unit(benchmark::kMillisecond);

}  // namespace
