/*
 * Feeds the generated map into a single CRC accumulator, field by field, and returns the
 * accumulated value. The feeding order is part of the result: cells, waypoints, terrain,
 * buildings, local rectangle, lighting. Adding, dropping or moving one call therefore changes the
 * hash of every map, and values taken before and after such a change cannot be compared.
 */
#include "mapgen/rmg_hash.h"

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/terrain.h"
#include "objects/core/object_type.h"
#include "objects/units/building.h"
#include "rules/house_type.h"
#include "scenario/scenario.h"

namespace {

void Add_Object(CRCAccumulator& crc, const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    crc.Add_String(type != nullptr ? type->IniName : "");
    const Cell cell = object.Get_Cell();
    crc.Add_Short(uint16_t(cell.X));
    crc.Add_Short(uint16_t(cell.Y));
    const HouseClass* const owner = object.Owner_House();
    // An object without an owner and one whose owner has no house type both count as country -1.
    crc.Add_Long(owner != nullptr && owner->Type != nullptr ? owner->Type->CountryIndex : -1);
}

}  // namespace

int32_t RMG_Map_Hash()
{
    CRCAccumulator crc;
    // The walk's position is kept in TheMap, so it has to be rewound first, and nothing inside the
    // loop may start another walk.
    TheMap.Reset_Cell_Iterator();
    while (const CellClass* const cell = TheMap.Next_Cell()) {
        crc.Add_Short(uint16_t(cell->MapCoords.X));
        crc.Add_Short(uint16_t(cell->MapCoords.Y));
        const int32_t tile = cell->IsoTileTypeIndex == CellClass::CLEAR_TILE ? 0 : cell->IsoTileTypeIndex;
        crc.Add_Long(tile);
        crc.Add_Char(cell->IsoTileSubIndex);
        crc.Add_Char(uint8_t(cell->Level));
        crc.Add_Char(cell->SlopeType);
        crc.Add_Long(cell->OverlayTypeIndex);
        crc.Add_Char(cell->OverlayData);
    }
    // Without a scenario the waypoints and lighting add nothing at all, rather than zeros.
    if (Scen != nullptr) {
        for (const Cell& waypoint : Scen->Waypoints) {
            crc.Add_Short(uint16_t(waypoint.X));
            crc.Add_Short(uint16_t(waypoint.Y));
        }
    }
    for (int32_t i = 0; i < Terrains.Count(); ++i) {
        Add_Object(crc, *Terrains[i]);
    }
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        Add_Object(crc, *Buildings[i]);
    }
    const TRect<int32_t>& local = TheMap.LocalRect;
    for (int32_t v : {local.X, local.Y, local.Width, local.Height}) {
        crc.Add_Long(v);
    }
    if (Scen != nullptr) {
        for (int32_t v : {Scen->Ambient, Scen->Red, Scen->Green, Scen->Blue, Scen->Ground, Scen->Level,
                          Scen->IonAmbient, Scen->IonRed, Scen->IonGreen, Scen->IonBlue, Scen->IonGround,
                          Scen->IonLevel}) {
            crc.Add_Long(v);
        }
    }
    return crc.Value();
}
