#include "foundation/map_constants.h"
#include "map/bridges/bridge_internal.h"
#include "objects/effects/combat_rows.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_action_rows.h"
#include "objects/units/infantry_step_rows.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

using namespace bridge;

namespace {

// An explosion on the bridge level hits again while it keeps breaking.
constexpr int32_t EXTRA_HITS = 3;
// Above the deck by this much an explosion misses the bridge.
constexpr int32_t ABOVE_DECK = 2 * LevelHeight;

}  // namespace

void Combat_Bridge_Damage(const Coordinate& coord, int32_t damage, WarheadTypeClass& warhead, bool bridge_level)
{
    if (Rules == nullptr || Scen == nullptr) {
        return;
    }
    // Between the ground under the point and a little above a high deck.
    const int32_t ground = TheMap.Get_Height_At(coord);
    if (coord.Z < ground || coord.Z > ground + BridgeHeight + ABOVE_DECK) {
        return;
    }
    if (&warhead != Rules->IonCannonWarhead && Scen->RandomNumber(1, std::max(1, Rules->BridgeStrength)) >= damage) {
        return;
    }
    const Cell cell = Cell_Of(coord);
    bool broke = TheMap.Damage_Bridge_At(cell);
    for (int32_t i = 0; i < EXTRA_HITS && bridge_level && broke; ++i) {
        broke = TheMap.Damage_Bridge_At(cell);
    }
    Redraw_Whole_View();
}

bool Map_Bridge_Down_Near(Cell cell)
{
    return TheMap.Bridge_Needs_Repair(cell);
}

void Engineer_Repair_Bridge(InfantryClass& engineer, BuildingClass& /*hut*/)
{
    const Cell at = engineer.Get_Cell();
    TheMap.Repair_Bridge_At(MapClass::Bridge_Family_Near(at), at);
}

void Hut_Repair_Bridge(BuildingClass& hut)
{
    const Cell at = hut.Get_Cell();
    TheMap.Repair_Bridge_At(MapClass::Bridge_Family_Near(at), at);
}
