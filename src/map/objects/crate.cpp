// The map's crate records and the crate overlays they put on cells.
#include "map/objects/crate.h"

#include <cmath>

#include "app/globals.h"
#include "display/tactical.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "objects/core/game_flags.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// The largest draw of the scenario's generator that a crate's life scales.
constexpr int32_t LIFE_DRAW_MAX = 0x7FFFFFFE;

const OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// One of the three crate types the rules name.
bool Is_Rules_Crate(const OverlayTypeClass* type)
{
    return type != nullptr && Rules != nullptr &&
           (type == Rules->WoodCrateImg || type == Rules->WaterCrateImg || type == Rules->CrateImg);
}

// Every peer rounds the same double the same way.
int32_t Crate_Life()
{
    const double regen = Rules != nullptr ? Rules->CrateRegen : 0.0;
    const double low = regen * 450.0;
    const double high = regen * 1800.0;
    const int32_t draw = Scen != nullptr ? Scen->RandomNumber(0, LIFE_DRAW_MAX) : 0;
    return int32_t(std::lround(low + (high - low) * double(draw) / double(LIFE_DRAW_MAX)));
}

}  // namespace

bool CrateClass::Put_Crate_Overlay(const Cell& cell)
{
    // The overlay's placement checks are skipped while a scenario is set
    // up; a crate is always checked.
    const int32_t saved = ScenarioInit;
    ScenarioInit = 0;
    CellClass& target = *TheMap[cell];
    if (!TheMap.In_Local_Area(cell, true) || target.OverlayTypeIndex != -1 || Rules == nullptr) {
        ScenarioInit = saved;
        return false;
    }
    OverlayTypeClass* const type = target.LandType == LAND_WATER ? Rules->WaterCrateImg : Rules->WoodCrateImg;
    if (type != nullptr) {
        new OverlayClass(type, cell, -1);
    }
    target.Redraw_Cell();
    ScenarioInit = saved;
    // A refused placement leaves no crate to keep a record of.
    const OverlayTypeClass* const placed = Overlay_Of(target);
    return placed != nullptr && placed->Crate;
}

bool CrateClass::Remove_Crate_Overlay(const Cell& cell)
{
    if (!TheMap.In_Map(cell)) {
        return false;
    }
    CellClass& target = *TheMap[cell];
    if (!Is_Rules_Crate(Overlay_Of(target))) {
        return false;
    }
    target.Redraw_Cell();
    target.OverlayTypeIndex = -1;
    target.OverlayData = 0;
    return true;
}

bool CrateClass::Put_Crate(const Cell& cell)
{
    if (Location != Cell()) {
        Remove_Crate_Overlay(Location);
        Location = Cell();
        Timer.Stop();
    }
    if (!Put_Crate_Overlay(cell)) {
        return false;
    }
    if (TacticalMap != nullptr) {
        TacticalMap->Mark_Cell_Dirty(TheMap[cell]);
    }
    Location = cell;
    Timer.Start(Crate_Life());
    return true;
}

bool CrateClass::Remove_It()
{
    if (Location == Cell()) {
        return false;
    }
    Remove_Crate_Overlay(Location);
    Location = Cell();
    Timer.Stop();
    return true;
}
