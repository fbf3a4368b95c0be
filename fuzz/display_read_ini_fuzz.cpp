// Any bytes as a scenario's INI text, its map section read into the map. A
// refused text leaves the map as it was; an accepted one gives a map inside
// the 512 x 512 grid whose cells lie on its diamond, a playable area inside
// it and a known theater.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "display/mouse.h"
#include "fuzz_check.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/theater/theater_type.h"
#include "scenario/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static ScenarioClass scenario;
    // The map keeps its cells until shut-down frees them; do it at exit so
    // the leak check sees none.
    static const bool ready = (GameMap.Alloc_Cells(), std::atexit([] { GameMap.Free_Cells(); }), true);
    (void)ready;
    Scen = &scenario;

    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    const TRect<int32_t> before = GameMap.MapRect;
    if (!GameMap.Read_INI(ini)) {
        // Refused before anything changed, or a packed section was cut.
        Check(GameMap.MapRect == before || GameMap.MapRect.Width + GameMap.MapRect.Height < 512);
    } else {
        const TRect<int32_t>& map = GameMap.MapRect;
        Check(map.Width >= 1 && map.Height >= 1 && map.Width + map.Height < 512);
        Check(GameMap.LocalRect.Width >= 0 && GameMap.LocalRect.Height >= 0);
        Check(scenario.Theater >= THEATER_TEMPERATE && scenario.Theater < THEATER_COUNT);
    }
    for (int32_t slot = 0; slot < MapClass::GRID_SLOTS; ++slot) {
        if (const CellClass* cell = GameMap.Cells.Items[slot]) {
            Check(GameMap.In_Map(cell->MapCoords));
        }
    }
    return 0;
}
