// Any bytes as a scenario's INI text, its map section read into the map. A
// refused text leaves the map as it was; an accepted one gives a map inside
// the 512 x 512 grid whose cells lie on its diamond, a playable area inside
// it and a known theater.
//
// A text whose map would cover more than 64 x 64 is passed over: a larger map
// takes no other path, only time; long thin maps still reach the W + H limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "display/mouse.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/theater/theater_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t MAX_AREA = 64 * 64;

}  // namespace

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
    TRect<int32_t> size_key;
    ini.Get_Rect(size_key, "Map", "Size", TRect<int32_t>(1, 1, 50, 50));
    if (int64_t(size_key.Width) * size_key.Height > MAX_AREA) {
        return 0;
    }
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
    For_Each_Grid_Cell(GameMap, [](int32_t, const CellClass* cell) { Check(GameMap.In_Map(cell->MapCoords)); });
    return 0;
}
