#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "graphics/blit/light_convert.h"
#include "graphics/surface/dsurface.h"
#include "map/map_fixture.h"
#include "map/theater/isometric_tile_type.h"
#include "map/theater/light_source.h"
#include "map/theater/theater_rows.h"
#include "scenario/scenario.h"
#include "ui/options.h"

// A 20 x 20 map under neutral scenario light (ambient 1.0, no level term),
// detail level 2, a tile surface and the neutral tile light converter; no
// light sources. Everything is taken down again.
class LightTest : public MapTest {
protected:
    LightTest()
    {
        Make_Map(20, 20);
        Scenario = std::make_unique<ScenarioClass>();
        Scenario->Ambient = 100;
        Scenario->Red = Scenario->Green = Scenario->Blue = 100;
        Scenario->Ground = 0;
        Scenario->Level = 0;
        Scen = Scenario.get();
        Options.DetailLevel = 2;
        OldTileSurface = TileSurface;
        TileSurface = new DSurface(8, 8, true);
        IsometricTileTypeClass::Recalc_Lighting();
    }
    ~LightTest() override
    {
        LightSourceClass::Delete_All();
        GameActive = false;
        TheMap.Free_Cells();
        Drop_Tile_Light_Converts();
        delete TileSurface;
        TileSurface = OldTileSurface;
        Options.DetailLevel = 2;
        Scen = nullptr;
    }

    // A cell of the map with every cell of its 5 x 5 square.
    static Cell Middle()
    {
        for (int32_t y = 2; y < 60; ++y) {
            for (int32_t x = 2; x < 60; ++x) {
                bool whole = true;
                for (int32_t dy = -2; dy <= 2 && whole; ++dy) {
                    for (int32_t dx = -2; dx <= 2 && whole; ++dx) {
                        whole = TheMap.Cell_Exists(Cell(x + dx, y + dy));
                    }
                }
                if (whole) {
                    return Cell(x, y);
                }
            }
        }
        ADD_FAILURE() << "no whole 5 x 5 square";
        return Cell(0, 0);
    }

    // The light source at a cell's centre, on; deleted with the fixture.
    static LightSourceClass* Light_At(const Cell& cell, int32_t radius, int32_t intensity, int32_t red = 0,
                                      int32_t green = 0, int32_t blue = 0)
    {
        auto* light = new LightSourceClass(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), radius,
                                           intensity, red, green, blue);
        light->IsActive = true;
        return light;
    }

    std::unique_ptr<ScenarioClass> Scenario;
    DSurface* OldTileSurface = nullptr;
};
