// Any bytes as scenario INI text whose "OverlayPack" and "OverlayDataPack"
// are read, during set-up, onto a 30 x 30 map of 30 overlay types with a
// picture (a wall, a crate, a resource field, a bridge deck among them).
// No overlay object stays, every overlay names a type, and the packs
// written out and read into cleared cells give back the same cells.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "fuzz_check.h"
#include "grid_scan.h"
#include "graphics/shape/shape.h"
#include "graphics/shape/shape_writer.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/objects/xelorite.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "rules/overlay_type.h"
#include "rules/type_registry.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t TYPES = 30;

// Any picture: the reader places only types that have one.
std::vector<uint8_t> PictureBytes;
ShapeFile* Picture = nullptr;

void Set_Up()
{
    TheMap.Alloc_Cells();
    std::atexit([] {
        TheMap.Free_Cells();
        // The types share one picture, which is not theirs to free.
        for (int32_t i = 0; i < OverlayTypeRegistry.Count(); ++i) {
            OverlayTypeRegistry[i]->Image = nullptr;
        }
        Empty_Type_Registries();
        delete Picture;
    });
    TheMap.Resize_Map(TRect<int32_t>(0, 0, 30, 30), true, 0, false);
    TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, 30, 30));
    ShapeFrameImage frame;
    frame.Width = 2;
    frame.Height = 2;
    frame.Pixels.assign(4, 1);
    Check(Build_Shape_Image(2, 2, {frame}, PictureBytes));
    Picture = new ShapeFile(PictureBytes.data(), int32_t(PictureBytes.size()));
    for (int32_t i = 0; i < TYPES; ++i) {
        (new OverlayTypeClass(nullptr))->Image = Picture;
    }
    OverlayTypeRegistry[0]->Wall = true;
    OverlayTypeRegistry[3]->Crate = true;
    OverlayTypeRegistry[4]->Xelorite = true;
    OverlayTypeRegistry[4]->Land = LAND_XELORITE;
    auto* const resource = new XeloriteClass("FIELD");
    resource->Image = OverlayTypeRegistry[4];
    resource->NumImages = 1;
    NewINIFormat = 4;
}

using Overlay = std::pair<int32_t, uint8_t>;

// Every cell's overlay and data, in slot order; with `clear`, the cells are
// cleared.
std::vector<Overlay> Overlays_Of_Cells(bool clear)
{
    std::vector<Overlay> cells;
    For_Each_Grid_Cell(TheMap, [&cells, clear](int32_t, CellClass* cell) {
        Check(cell->OverlayTypeIndex >= -1 && cell->OverlayTypeIndex < TYPES);
        cells.emplace_back(cell->OverlayTypeIndex, cell->OverlayData);
        if (clear) {
            cell->OverlayTypeIndex = -1;
            cell->OverlayData = 0;
        }
    });
    return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool ready = (Set_Up(), true);
    (void)ready;
    const ScenarioInitScope setup;
    BufferStraw straw(data, static_cast<int32_t>(size));
    GameINIClass scenario;
    scenario.Load_Straw(straw, false, false);
    OverlayClass::Read_INI(scenario);
    Check(Overlays.Count() == 0 && DeadObjects.Count() == 0);

    // What was read, written and read into cleared cells.
    const std::vector<Overlay> read = Overlays_Of_Cells(false);
    GameINIClass written;
    Check(OverlayClass::Write_INI(written));
    Overlays_Of_Cells(true);
    Check(OverlayClass::Read_INI(written));
    Check(Overlays_Of_Cells(true) == read);
    return 0;
}
