// Any bytes as scenario INI text whose [Terrain] section is read, in the
// format its [Basic] "NewINIFormat" names, onto a 30 x 30 map that knows a
// tree TREE and a resource tree XTREE, as the scenario reader does. No type
// is made, every object has a type and stands in the map or waits at (0, 0),
// the section written out and read again stands the same objects on the
// same cells, and deleting them leaves the cells as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "rules/terrain_type.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"

namespace {

void Set_Up()
{
    TheMap.Alloc_Cells();
    std::atexit([] {
        TheMap.Free_Cells();
        Empty_Type_Registries();
    });
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 30, 30), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 30, 30));
    TerrainTypeClass::Find_Or_Make("TREE");
    TerrainTypeClass* const resource = TerrainTypeClass::Find_Or_Make("XTREE");
    resource->SpawnsXelorite = true;
    resource->TemperateOccupationBits = 3;
}

// (cell, type) of every object, in Terrains order; the placed ones only
// when asked.
std::vector<std::pair<Cell, const TerrainTypeClass*>> Objects_Of(bool placed_only)
{
    std::vector<std::pair<Cell, const TerrainTypeClass*>> out;
    for (int32_t i = 0; i < Terrains.Count(); ++i) {
        const TerrainClass& terrain = *Terrains[i];
        Check(terrain.Class != nullptr);
        if (terrain.InLimbo) {
            Check(terrain.Coord == Coordinate());
        } else {
            Check(TheMap.In_Map(terrain.Get_Cell()));
        }
        if (!placed_only || !terrain.InLimbo) {
            out.emplace_back(terrain.Get_Cell(), terrain.Class);
        }
    }
    return out;
}

void Delete_All()
{
    GameActive = true;
    while (Terrains.Count() > 0) {
        delete Terrains[Terrains.Count() - 1];
    }
    GameActive = false;
    Delete_Dead_Objects();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Set_Up(), true);
    (void)ready;
    GameINIClass ini;
    BufferStraw straw(data, static_cast<int32_t>(size));
    ini.Load_Straw(straw, false, false);
    NewINIFormat = ini.Get_Int("Basic", "NewINIFormat", 0);
    const int32_t types = TerrainTypeHeap.Count();

    ScenarioInit = 1;
    TerrainClass::Read_INI(ini);
    Check(TerrainTypeHeap.Count() == types);
    const auto placed = Objects_Of(true);
    Objects_Of(false);

    GameINIClass written;
    TerrainClass::Write_INI(written);
    Delete_All();
    NewINIFormat = 4;
    TerrainClass::Read_INI(written);
    ScenarioInit = 0;
    // Two objects on one cell write one entry.
    const auto again = Objects_Of(true);
    for (const auto& object : again) {
        bool found = false;
        for (const auto& before : placed) {
            found = found || before == object;
        }
        Check(found);
    }
    Check(again.size() <= placed.size() && (placed.empty() == again.empty()));
    Delete_All();
    For_Each_Grid_Cell(TheMap, [](int32_t, CellClass* cell) {
        Check(cell->AdjacentCount == 0 && cell->OccupyFlags == 0 && cell->Cell_Terrain(false) == nullptr);
    });
    return 0;
}
