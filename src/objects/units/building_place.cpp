// Buildings that do not stay buildings once placed (upgrades, walls, tile
// layers), and what the map, movers and shots ask of fences, firestorm
// walls and a building's bulk.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "display/mouse.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/overlay.h"
#include "map/theater/isometric_tile.h"
#include "map/theater/isometric_tile_type.h"
#include "map/zone_records.h"
#include "objects/core/foot.h"
#include "objects/core/move_type.h"
#include "objects/effects/bullet.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"

namespace {

// The cast is static, so the kind is tested first; anything that is not a building gives null and
// callers need just one pointer test.
const BuildingClass* As_Building(const ObjectClass& object)
{
    return object.Get_RTTI() == RTTI_BUILDING ? static_cast<const BuildingClass*>(&object) : nullptr;
}

// Cell_Building may hand back null or another kind of object; both come out as null here.
BuildingClass* Cell_Building_Of(CellClass& cell)
{
    ObjectClass* const object = cell.Cell_Building();
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object) : nullptr;
}

// A fence section that is up.
bool Is_Live_Fence(const BuildingClass& building)
{
    return building.Type != nullptr && building.Type->LaserFence && !building.Is_Fence_Down();
}

// A firestorm wall whose house has raised the firestorm.
bool Is_Raised_Firestorm(const BuildingClass& building)
{
    return building.Type != nullptr && building.Type->FirestormWall && building.Owner != nullptr &&
           building.Owner->IsFirestormActive;
}

}  // namespace

bool BuildingClass::Is_Fence_Down() const
{
    return FenceState == FENCE_DOWN || FenceState == FENCE_DOWN_ALT;
}

// Every test comes before the first write, so a refusal leaves both the host and this object as
// they were. The caller sees success as true, with this object already finished.
bool BuildingClass::Place_As_Upgrade(const Coordinate& coord)
{
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    BuildingClass* const host = cell != nullptr ? Cell_Building_Of(*cell) : nullptr;
    if (!InLimbo || Type == nullptr || host == nullptr || host == this || !host->Can_Accept_Upgrade(*Type, Owner)) {
        return false;
    }
    // UpgradeLevel is both the count of upgrades and the index of the next free slot. At level 1
    // the type goes into Upgrades[1] and the level becomes 2; Mission_Selling undoes this by
    // lowering the level first and then clearing that slot.
    host->Upgrades[host->UpgradeLevel] = Type;
    ++host->UpgradeLevel;
    if (host->Owner != nullptr) {
        host->Owner->PowerRecalcNeeded = true;
        host->Owner->RadarRecalcNeeded = true;
    }
    // The upgrade lives on in its host; this object is done.
    Un_Init();
    return true;
}

bool BuildingClass::Place_As_Wall(const Coordinate& coord)
{
    if (!InLimbo || Type == nullptr || Type->ToOverlay == nullptr) {
        return false;
    }
    const Cell at = Cell_Of(coord);
    // The map test must precede the lookup below, which takes a reference to the cell.
    if (!TheMap.In_Map(at)) {
        return false;
    }
    // A cell that holds the piece already refuses another.
    CellClass& cell = *TheMap[at];
    if (cell.OverlayTypeIndex == Type->ToOverlay->ArrayIndex) {
        return false;
    }
    // A wall built in play belongs to the house that built it.
    const int32_t house = Owner != nullptr ? Owner->ID : -1;
    // PlaceHouse is shared map state. It names the builder just while the overlay is made, then
    // gets its earlier value back so later placements are not credited to this house.
    const int32_t placing = GameMap.PlaceHouse;
    GameMap.PlaceHouse = house;
    new OverlayClass(Type->ToOverlay, at, house);
    GameMap.PlaceHouse = placing;
    // The constructor returns no verdict, so the cell is asked whether the piece took. If it did
    // not, the building is kept, still in limbo.
    if (cell.OverlayTypeIndex != Type->ToOverlay->ArrayIndex) {
        return false;
    }
    Un_Init();
    return true;
}

// Stamps one tile type on each footprint cell that is on the map. The building itself is left
// alone.
void BuildingClass::Lay_To_Tile()
{
    if (Type == nullptr || Type->ToTile == nullptr) {
        return;
    }
    const int32_t tile = Type->ToTile->TileIndex;
    const Cell origin = Top_Left_Cell();
    // The list ends where X and Y both equal CELL_LIST_END; an offset with one of them equal is
    // still a cell.
    for (const Cell* offset = Occupy_List(false); !(offset->X == CELL_LIST_END && offset->Y == CELL_LIST_END);
         ++offset) {
        // Offsets count from the origin, so a new copy is taken each pass. From origin (10,20),
        // offsets (1,0) and (1,1) give (11,20) and (11,21); adding onto one running cell would
        // drift.
        Cell at = origin;
        at += *offset;
        if (TheMap.In_Map(at)) {
            IsometricTileClass::Stamp(tile, at);
        }
    }
}

// An answer of -1 means the building makes no claim and the cell keeps its own zone. Walls and
// fences answer by their present state, so an answer kept from before a change no longer holds.
int32_t Building_Passability_Class(const ObjectClass& object)
{
    const BuildingClass* const building = As_Building(object);
    if (building == nullptr || building->Type == nullptr) {
        return PASSABILITY_ROCK;
    }
    if (building->Type->FirestormWall) {
        return Is_Raised_Firestorm(*building) ? PASSABILITY_ROCK : -1;
    }
    if (building->Type->LaserFence) {
        return building->Is_Fence_Down() ? -1 : PASSABILITY_ROCK;
    }
    // A repair depot's pad is driven onto: its cells keep their zone, and
    // a vehicle's own cell test keeps all but the docking one off.
    if (building->Type->UnitRepair) {
        return -1;
    }
    return PASSABILITY_ROCK;
}

// A building with no strength left does not block. One without a type does, since nothing marks it
// invisible.
bool Building_Blocks_Xelorite(const ObjectClass& object)
{
    const BuildingClass* const building = As_Building(object);
    if (building == nullptr || building->Strength <= 0) {
        return false;
    }
    return building->Type == nullptr || !(building->Type->Invisible || building->Type->InvisibleInGame);
}

int32_t Building_Box_Height(const ObjectClass& object)
{
    const BuildingClass* const building = As_Building(object);
    if (building == nullptr || building->Type == nullptr) {
        return 0;
    }
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    building->Type->Get_Box_Size(x, y, z);
    return z;
}

// The foot is dealt exactly the strength it has left, so one with 40 takes 40, and the fence is
// named as the source. A fence that is down does nothing.
void Building_Laser_Fence(FootClass& foot, CellClass& cell)
{
    BuildingClass* const fence = Cell_Building_Of(cell);
    if (fence == nullptr || !Is_Live_Fence(*fence) || foot.Strength <= 0) {
        return;
    }
    const RTTIType kind = foot.Get_RTTI();
    if (kind != RTTI_UNIT && kind != RTTI_AIRCRAFT && kind != RTTI_INFANTRY) {
        return;
    }
    int32_t damage = foot.Strength;
    foot.Take_Damage(damage, 0, Rules != nullptr ? Rules->C4Warhead : nullptr, fence, true, false);
}

void Building_Sensed(TechnoClass& building, FootClass& sensor)
{
    building.Revealed(sensor.Owner);
}

bool Building_Absorb_Bullet(BulletClass& bullet, CellClass& cell)
{
    const BuildingClass* const wall = Cell_Building_Of(cell);
    if (wall == nullptr || !Is_Raised_Firestorm(*wall)) {
        return false;
    }
    const HouseClass* const firer = bullet.Owner != nullptr ? bullet.Owner->Owner : nullptr;
    // A raised wall has an owner, so a shot with no firer counts as foreign and is absorbed. The
    // wall's own house shoots through, and a bullet without a type cannot claim to ignore the
    // wall.
    return wall->Owner != firer && (bullet.Type == nullptr || !bullet.Type->IgnoresFirestorm);
}

// Here -1 means no opinion. A standing laser fence gives -1 rather than MOVE_NO, leaving the
// decision to the caller.
int32_t Building_Fence_Entry(const UnitClass&, TechnoClass& object)
{
    const BuildingClass* const building = As_Building(object);
    if (building == nullptr || building->Type == nullptr) {
        return -1;
    }
    if (building->Type->LaserFence && building->Is_Fence_Down()) {
        return MOVE_OK;
    }
    if (building->Type->FirestormWall) {
        return Is_Raised_Firestorm(*building) ? MOVE_NO : MOVE_OK;
    }
    return -1;
}

int32_t Building_Unit_Entry(const UnitClass& unit, TechnoClass& building)
{
    // Gate answers of 0 or more are final; a negative one passes the question on to the fences.
    if (const int32_t gate = Building_Gate_Entry(unit, building); gate >= 0) {
        return gate;
    }
    return Building_Fence_Entry(unit, building);
}
