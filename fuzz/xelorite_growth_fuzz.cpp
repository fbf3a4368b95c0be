// Resource growth over any rules text: the "Xelorites" list and its keys
// ("Growth", "Spread", their percentages, "Image") are read over a full
// overlay list, every type seeds fields on a small map, and the growth and
// spread timers run for a few hundred frames.
//
// Throughout, every queue stays within its pool: the count never passes the
// pool's size, the heap holds fewer records than its capacity and each of
// them lies in the pool, and no stage passes the top.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "app/globals.h"
#include "foundation/countdown.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/xelorite.h"
#include "rules/overlay_type.h"
#include "scenario/scenario.h"
#include "type_fuzz.h"

namespace {

constexpr int32_t OVERLAYS = 167;
constexpr int32_t SIDE = 24;
constexpr int32_t FRAMES = 300;

void Check_Queue(int32_t count, const BinaryHeapClass<CellQueueRecord>* heap, const CellQueueRecord* pool)
{
    if (heap == nullptr) {
        return;
    }
    if (count < 0 || count > heap->Capacity || heap->Count >= heap->Capacity) {
        std::abort();
    }
    for (int32_t i = 1; i <= heap->Count; ++i) {
        if (heap->Heap[i] < pool || heap->Heap[i] >= pool + heap->Capacity) {
            std::abort();
        }
    }
}

// The map's cells in walk order: the frames change none of them.
std::vector<const CellClass*> Map_Cells()
{
    std::vector<const CellClass*> cells;
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* cell = TheMap.Next_Cell()) {
        cells.push_back(cell);
    }
    return cells;
}

void Check_Map(const std::vector<const CellClass*>& cells)
{
    for (int32_t i = 0; i < Xelorites.Count(); ++i) {
        const XeloriteClass& type = *Xelorites[i];
        Check_Queue(type.GrowthCount, type.GrowthHeap, type.GrowthPool);
        Check_Queue(type.SpreadCount, type.SpreadHeap, type.SpreadPool);
    }
    for (const CellClass* cell : cells) {
        // The stage first: the type's look-up is the dearer half.
        if (cell->OverlayData >= XeloriteClass::STAGES && cell->Get_Xelorite_Type() != -1) {
            std::abort();
        }
    }
}

// Fields of each type with a run, in stripes across the map.
void Seed_Fields()
{
    int32_t i = 0;
    TheMap.Reset_Cell_Iterator();
    while (CellClass* cell = TheMap.Next_Cell()) {
        const XeloriteClass* const type = Xelorites[i % Xelorites.Count()];
        if (++i % 3 == 0 && type->Image != nullptr && type->NumFrames > 0) {
            cell->OverlayTypeIndex = type->Image->ArrayIndex + i % type->NumFrames;
            cell->OverlayData = uint8_t(i % XeloriteClass::STAGES);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (TheMap.Cells.Capacity < MapClass::GRID_SLOTS) {
        TheMap.Alloc_Cells();
    }
    while (OverlayTypeRegistry.Count() < OVERLAYS) {
        OverlayTypeClass* const type = new OverlayTypeClass();
        type->Xelorite = true;
    }
    GameINIClass ini;
    type_fuzz::Load(ini, std::string_view(reinterpret_cast<const char*>(data), size));
    XeloriteClass::Read_Types(ini);

    if (Xelorites.Count() > 0) {
        auto scenario = std::make_unique<ScenarioClass>();
        Scen = scenario.get();
        Scen->XeloriteGrowthEnabled = true;
        Scen->Special.IsXSpread = true;
        Scen->Special.IsXGrowth = (size & 1) != 0;
        static const bool freed_at_exit = (std::atexit([] { TheMap.Free_Cells(); }), true);
        (void)freed_at_exit;
        TheMap.Resize_Map(TRect<int32_t>(0, 0, SIDE, SIDE), true, 0, false);
        TheMap.Set_Map_Dimensions(TRect<int32_t>(0, 0, SIDE, SIDE));
        Seed_Fields();
        XeloriteClass::Init_Growth_All();
        XeloriteClass::Init_Spread_All();
        const std::vector<const CellClass*> cells = Map_Cells();
        for (GameFrame = 0; GameFrame < FRAMES; ++GameFrame) {
            XeloriteClass::Growth_AI();
            XeloriteClass::Spread_AI();
            Check_Map(cells);
        }
        XeloriteClass::Clear_Spread_All();
        XeloriteClass::Clear_Growth_All();
        TheMap.Reset_Cell_Iterator();
        while (CellClass* cell = TheMap.Next_Cell()) {
            cell->OverlayTypeIndex = -1;
            cell->OverlayData = 0;
        }
        Scen = nullptr;
    }
    type_fuzz::Forget_Types();
    return 0;
}
