// The infantry that buildings let out, hold, serve and link to.
#include "objects/units/infantry_building_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/com_error.h"
#include "foundation/countdown.h"
#include "foundation/debug.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t SURVIVOR_CHANCE = 50;
constexpr int32_t LEAST_SURVIVOR_STRENGTH = 5;
// Occupants' muzzle fire comes every this many frames.
constexpr int32_t OCCUPANT_FIRE_PERIOD = 24;
// A firing point is given in screen pixels: a cell's diamond is 60 by 30
// pixels over 256 leptons a side.
constexpr int32_t CELL_LEPTONS = 256;
constexpr int32_t HALF_CELL = 128;
constexpr int32_t DIAMOND_HALF_WIDTH = 30;

Coordinate Ground_Centre(const Cell& cell)
{
    Coordinate centre(cell.X * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    return centre;
}

std::vector<Cell> Foundation_Cells(const BuildingClass& building)
{
    std::vector<Cell> cells;
    const Cell origin = building.Top_Left_Cell();
    // The list has no count and ends at an entry with both coordinates equal to CELL_LIST_END.
    // Cells that do not exist on the map are left out.
    for (const Cell* offset = building.Occupy_List(false);
         offset->X != CELL_LIST_END || offset->Y != CELL_LIST_END; ++offset) {
        Cell at = origin;
        at += *offset;
        if (TheMap.Cell_Exists(at)) {
            cells.push_back(at);
        }
    }
    return cells;
}

// The clear cell of the ring around the foundation nearest the survivor;
// null for none.
CellClass* Clear_Cell_Near(const BuildingClass& building, const InfantryClass& survivor)
{
    const InfantryTypeClass* const type = survivor.Type;
    const Cell origin = building.Top_Left_Cell();
    const int32_t width = building.Type->Width();
    const int32_t height = building.Type->Height();
    CellClass* best = nullptr;
    int32_t best_distance = 0;
    // The loops cover the foundation plus one cell on each side and skip the inside: a 2 by 3
    // foundation gives 4 * 5 - 6 = 14 cells. Both types must be set, which the caller sees to.
    for (int32_t y = -1; y <= height; ++y) {
        for (int32_t x = -1; x <= width; ++x) {
            if (x >= 0 && x < width && y >= 0 && y < height) {
                continue;
            }
            const Cell at(static_cast<int16_t>(origin.X + x), static_cast<int16_t>(origin.Y + y));
            if (!TheMap.In_Map(at)) {
                continue;
            }
            CellClass* const cell = TheMap[at];
            if (!cell->Is_Clear_To_Move(type->SpeedType, false, false, -1, type->MovementZone, -1, false)) {
                continue;
            }
            const int32_t distance = Coord_Distance_3D(Ground_Centre(at), survivor.Coord);
            // The strict comparison keeps the first cell found among equally near ones.
            if (best == nullptr || distance < best_distance) {
                best = cell;
                best_distance = distance;
            }
        }
    }
    return best;
}

bool Place_On_Foundation(const BuildingClass& building, InfantryClass& survivor)
{
    // At the ground's height placement takes a free spot of the cell.
    for (const Cell& at : Foundation_Cells(building)) {
        if (survivor.Place_On_Map(Ground_Centre(at), 0)) {
            return true;
        }
    }
    return false;
}

void First_Orders(const BuildingClass& building, InfantryClass& survivor)
{
    // A human player's survivor is sent off the foundation and, with no clear cell around it,
    // stays where it is without an order. Any other survivor picks its own idle behaviour.
    if (survivor.Owner != nullptr && survivor.Owner->Is_Human_Control()) {
        if (CellClass* const cell = Clear_Cell_Near(building, survivor)) {
            survivor.Assign_Mission(MISSION_MOVE, false);
            survivor.Assign_Destination(cell, true);
        }
        return;
    }
    survivor.Enter_Idle_Mode(false, true);
}

// The building's exit cell for the infantry, then the infantry on it.
bool Leave_By_Exit(BuildingClass& building, InfantryClass& infantry)
{
    Cell exit;
    // On false the infantry has not been put on the map and stays the caller's to keep. On success
    // it faces away from the building's centre.
    if (!building.Find_Exit_Cell(exit, &infantry)) {
        return false;
    }
    const Coordinate at = Ground_Centre(exit);
    DirStruct away;
    Coord_Direction(away, building.Center_Coord(), at);
    return infantry.Place_On_Map(at, away.Get_Facing());
}

// A firing point in pixels from the building's centre, on the ground.
Coordinate Firing_Point(const BuildingClass& building, const Point2D& pixels)
{
    const Coordinate centre = building.Center_Coord();
    // Going right on the screen raises X and lowers Y; going down raises both. The pixel offset
    // (30, 0) becomes (+128, -128) leptons and (0, 15) becomes (+128, +128). The factor 2 makes up
    // for the diamond being half as high as wide.
    const int32_t across = pixels.X * HALF_CELL / DIAMOND_HALF_WIDTH;
    const int32_t down = 2 * pixels.Y * HALF_CELL / DIAMOND_HALF_WIDTH;
    return Coordinate(centre.X + across + down, centre.Y + down - across, centre.Z);
}

void Make_Flames(const Coordinate& at)
{
    // Rules and its FlamingInfantry entry must be set; Infantry_Occupant_Fire tests both before it
    // calls this.
    new AnimClass(Rules->FlamingInfantry, at, 0, 1, AnimClass::DEFAULT_FLAGS, 0);
}

}  // namespace

void Infantry_Create_Survivors(BuildingClass& building, int32_t count)
{
    if (building.Type == nullptr || Scen == nullptr) {
        return;
    }
    // The survivors stand where the building stood: it is lifted off its
    // cells while they are placed.
    const bool lifted = building.Mark(MARK_UP);
    for (int32_t i = 0; i < count; ++i) {
        // Each possible survivor gets its own roll, 0 to 49 of 0 to 99 letting it live, so count
        // is the most that can appear and not a promise.
        if (Scen->RandomNumber(0, 99) >= SURVIVOR_CHANCE) {
            continue;
        }
        InfantryTypeClass* const type = building.Crew_Type();
        if (type == nullptr) {
            continue;
        }
        InfantryClass* survivor = nullptr;
        try {
            survivor = new InfantryClass(type, building.Owner);
        } catch (const ComErrorException&) {
            // A type without a usable locomotor lets nobody out.
            continue;
        }
        Mono_Printf("Creating survivor type '%s' from building type '%s'\n", type->IniName, building.Type->IniName);
        // A survivor that fits on no foundation cell was never placed, so it is deleted here and
        // the loop goes on with the next.
        if (!Place_On_Foundation(building, *survivor)) {
            delete survivor;
            continue;
        }
        Mono_Printf("Survivor unlimbo OK\n");
        const int32_t most = type->Strength;
        // The lower bound is capped by the type's own strength so that the range cannot turn
        // round: a type with 125 rolls 5 to 125, one with 3 gets exactly 3.
        survivor->Strength = Scen->RandomNumber(std::min(LEAST_SURVIVOR_STRENGTH, most), most);
        First_Orders(building, *survivor);
    }
    // The building is put back only if it was really lifted, so one that was not marked down
    // before does not become so here.
    if (lifted) {
        building.Mark(MARK_DOWN);
    }
}

void Infantry_Release_Survivors(BuildingClass& building)
{
    Infantry_Create_Survivors(building, building.SurvivorCount);
}

BuildingClass* Infantry_Linked_Building(const InfantryClass& infantry)
{
    // The link is simply the infantry's target, so it is gone as soon as the target changes, and a
    // target that is no building gives null.
    AbstractClass* const target = infantry.Target;
    return target != nullptr && target->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(target) : nullptr;
}

void Infantry_Occupant_Fire(BuildingClass& building)
{
    if (building.Type == nullptr || Rules == nullptr || Rules->FlamingInfantry == nullptr) {
        return;
    }
    const int32_t occupants = building.Occupants.Count();
    if (occupants == 0) {
        if (GameFrame % OCCUPANT_FIRE_PERIOD == 0) {
            Make_Flames(building.Center_Coord());
        }
        return;
    }
    for (int32_t i = 0; i < occupants; ++i) {
        // Adding the index staggers the flames: occupant 0 fires on frame 24, occupant 1 on frame
        // 23. Occupants beyond the number of firing points share them from the first one again.
        if ((GameFrame + i) % OCCUPANT_FIRE_PERIOD == 0) {
            const Point2D point = building.Type->MuzzleFlash[i % BuildingTypeClass::MUZZLE_COUNT];
            Make_Flames(Firing_Point(building, point));
        }
    }
}

void Infantry_Serve(BuildingClass& building)
{
    FootClass* const held = building.Cargo.Attached_Object();
    if (building.Type == nullptr || held == nullptr || held->Get_RTTI() != RTTI_INFANTRY) {
        return;
    }
    auto* const infantry = static_cast<InfantryClass*>(held);
    if (building.Type->Hospital && infantry->Type != nullptr) {
        infantry->Strength = infantry->Type->Strength;
    }
    if (building.Type->Armory) {
        // One call raises the rank by one step: a veteran becomes elite, an elite stays as it is
        // and anyone else becomes a veteran.
        if (infantry->Veterancy.Is_Veteran()) {
            infantry->Veterancy.Set_Elite(true);
        } else if (!infantry->Veterancy.Is_Elite()) {
            infantry->Veterancy.Set_Veteran(true);
        }
    }
    // The infantry leaves the cargo before it is placed on the map. If there is no way out it is
    // attached again, so the building still holds it for a later call.
    building.Cargo.Remove(infantry);
    if (!Leave_By_Exit(building, *infantry)) {
        building.Cargo.Attach(infantry);
        return;
    }
    infantry->Assign_Mission(MISSION_GUARD, false);
}

void Infantry_Cheer(TechnoClass& techno)
{
    techno.Infantry_Hook_A();
}

void Infantry_Release_Occupants(BuildingClass& building)
{
    // The index advances only past an occupant that stays. Deleting entry 0 of three moves the
    // next one to 0, so stepping on after a deletion would skip it.
    for (int32_t i = 0; i < building.Occupants.Count();) {
        InfantryClass* const occupant = building.Occupants[i];
        if (occupant == nullptr || !Leave_By_Exit(building, *occupant)) {
            ++i;
            continue;
        }
        building.Occupants.Delete(i);
        occupant->Assign_Mission(MISSION_GUARD, false);
    }
    // The animations are refreshed after the loop, when the list holds just those who could not
    // leave.
    building.Update_Occupied_Anims();
}
