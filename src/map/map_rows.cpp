/*
 * Connects the map to the rest of the game through MapRows, a table of function pointers that the
 * map calls for steps done elsewhere. The functions here serve as entries of that table: some
 * move, mark or delete objects when the map is resized, and others only forward to MapClass.
 * Map_Missing_Rows lists entries that have no function yet, with the work that is to fill them.
 */
#include "map/map_rows.h"

#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/effects/particle_system.h"
#include "objects/core/object.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "scenario/scenario.h"

// Only entries whose default is null are named; the others keep the functions given in the struct.
// Designated initializers must follow the order in which the members are declared.
MapStepRows MapRows{.Is_Open_Gate = Building_Is_Open_Gate,
                    .Building_Passability = Building_Passability_Class,
                    .Building_Blocks_Resource = Building_Blocks_Xelorite,
                    .Can_Accept_Upgrade = Building_Accepts_Upgrade,
                    .Building_Height = Building_Box_Height};

void Map_Shift_Waypoints(Cell offset)
{
    if (Scen != nullptr) {
        Scen->Shift_Waypoints(offset);
    }
}

namespace {

// The object's cell, or a cell of its occupation list, lies off the map.
bool Covers_Cell_Off_Map(const ObjectClass& object)
{
    const Cell origin = object.Get_Cell();
    if (!TheMap.In_Map(origin)) {
        return true;
    }
    const Cell* offset = object.Occupy_List(false);
    // The list ends at an offset with CELL_LIST_END in both X and Y. A null list leaves the origin
    // as the only cell tested.
    for (; offset != nullptr && (offset->X != CELL_LIST_END || offset->Y != CELL_LIST_END); ++offset) {
        Cell cell = origin;
        cell += *offset;
        if (!TheMap.In_Map(cell)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void Map_Occupy_Bit(ObjectClass& object, CellClass& cell, bool set)
{
    // A building marks each cell of its foundation on the ground.
    Coordinate coord = object.Center_Coord();
    if (object.Get_RTTI() == RTTI_BUILDING) {
        coord = cell.Center_Coord();
        coord.Z = 0;
    }
    if (set) {
        object.Set_Occupy_Bit(coord);
    } else {
        object.Clear_Occupy_Bit(coord);
    }
}

void Map_Mark_All_Objects(bool mark)
{
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        Objects[i]->Mark(mark ? MARK_DOWN : MARK_UP);
    }
}

void Map_Shift_Objects(const Coordinate& shift)
{
    // An object in limbo has no place of its own on the map.
    for (int32_t i = 0; i < Objects.Count(); ++i) {
        ObjectClass* object = Objects[i];
        // Animations are left to the Shift_Animations row; moving them here as well would shift
        // them twice.
        if (!object->InLimbo && object->Get_RTTI() != RTTI_ANIM) {
            object->Set_Coord(object->Coord + shift);
        }
    }
}

void Map_Remove_Objects_Off_Map()
{
    for (int32_t i = 0; i < Objects.Count();) {
        ObjectClass* object = Objects[i];
        // The scenario's gas cloud (a gas system) stays through a resize.
        const bool kept = object->Get_RTTI() == RTTI_PARTICLESYSTEM &&
                          Particle_System_Survives_Resize(*static_cast<ParticleSystemClass*>(object));
        // Objects in limbo are kept whatever their coordinates say, as they do not stand on the
        // map.
        if (object->InLimbo || kept || !Covers_Cell_Off_Map(*object)) {
            ++i;
            continue;
        }
        // Deleting it takes it out of Objects: the same index comes next.
        const int32_t count = Objects.Count();
        object->Remove_From_Map();
        delete object;
        // If the list did not get shorter, the index must move on, or the loop could come back to
        // the same slot without end.
        if (Objects.Count() >= count) {
            ++i;
        }
    }
}

void Map_Size_Subzone_Layers(MapClass& map)
{
    map.Size_Subzone_Layers();
}

void Map_Find_Bridge_Links(MapClass& map)
{
    map.Find_Bridge_Links();
}

void Map_Build_Zones(MapClass& map)
{
    map.Build_Zones();
}

void Map_Build_Subzone_Layers(MapClass& map)
{
    map.Build_Subzone_Layers();
}

int32_t Map_Zone_At(const Cell& cell, int32_t movement_zone, bool bridge)
{
    return TheMap.Zone_At(cell, movement_zone, bridge);
}

namespace {

constexpr const char* LIGHTING = "Cell lighting, light sources, cell drawing";
constexpr const char* RADAR = "radar";
constexpr const char* RADAR_VIEW = "Radar";
constexpr const char* BUILDINGS =
    "Buildings: object, logic and missions, animations, Structures lines; house power and buildability";

}  // namespace

std::vector<MapRowOwner> Map_Missing_Rows()
{
    std::vector<MapRowOwner> missing;
// Entries are tested by name, so a new one without a default needs its own line below to be
// reported while it is null.
#define MAP_ROW(name, owner) LIST_MISSING_ROW(missing, MapRows, name, owner)
    MAP_ROW(Release_Light, LIGHTING)
    MAP_ROW(Radar_Large_Map, RADAR)
    MAP_ROW(Radar_Mark_Cell, RADAR_VIEW)
    MAP_ROW(Radar_Plot_Cell, RADAR_VIEW)
    MAP_ROW(Radar_Refresh_Image, RADAR_VIEW)
#undef MAP_ROW
    return missing;
}
