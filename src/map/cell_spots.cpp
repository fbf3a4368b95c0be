/*
 * Treats a cell as five standing spots and picks a free one for a newcomer, scatters the objects
 * on a cell and reports threat to the houses. Spot_Index turns a coordinate into a starting spot,
 * and Free_Spot_Coord tries the others from there against one byte of occupancy bits. That byte
 * and the object chain that Scatter_Objects walks both exist twice, and `alt` picks the second
 * one.
 */
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/coordinate.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/object.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// Offsets of the spots inside a cell, in leptons.
constexpr Cell SpotOffsets[CellClass::SPOT_COUNT] = {{128, 128}, {64, 64}, {192, 64}, {64, 192}, {192, 192}};

// The other spots in the order they are tried from each starting spot; spot
// 0 takes one of its four rows at random.
constexpr int32_t CentreOrders[4][4] = {{1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}};
constexpr int32_t CornerOrders[CellClass::SPOT_COUNT][4] = {
    {}, {0, 2, 3, 4}, {0, 1, 4, 3}, {0, 1, 4, 2}, {0, 2, 3, 1},
};

// Within this distance of the centre a point is on spot 0.
constexpr int32_t CENTRE_RADIUS = 60;

constexpr uint8_t Spot_Bit(int32_t spot)
{
    return static_cast<uint8_t>(1u << spot);
}

// Spots 0 and 1 stand in the order tables but are passed over, so a search ends on 2, 3 or 4. From
// spot 2 the row 0, 1, 4, 3 thus tries 4 and then 3.
bool Spot_Handed_Out(int32_t spot)
{
    return spot >= 2 && spot < CellClass::SPOT_COUNT;
}

}  // namespace

int32_t CellClass::Spot_Index(const Coordinate& coord)
{
    const int32_t x = coord.X & 0xFF;
    const int32_t y = coord.Y & 0xFF;
    if (Coord_Length_2D(Coordinate(x - 128, y - 128, 0)) < CENTRE_RADIUS) {
        return 0;
    }
    // Point (200, 90) lies about 81 from the centre, so it gives quarter 1 and spot 2; (20, 20)
    // gives quarter 0, which folds into spot 0.
    const int32_t quarter = (x > 128 ? 1 : 0) + (y > 128 ? 2 : 0);
    return quarter == 0 ? 0 : quarter + 1;
}

Cell CellClass::Spot_Offset(int32_t spot)
{
    return SpotOffsets[spot];
}

bool CellClass::Is_Spot_Free(int32_t spot, bool alt) const
{
    if (!Spot_Handed_Out(spot)) {
        return false;
    }
    return ((alt ? AltOccupyFlags : OccupyFlags) & Spot_Bit(spot)) == 0;
}

Coordinate CellClass::Free_Spot_Coord(const Coordinate& coord, bool keep, bool alt)
{
    const int32_t start = Spot_Index(coord);
    const uint8_t occupied = alt ? AltOccupyFlags : OccupyFlags;
    const auto at_spot = [&coord, alt](int32_t spot) {
        // The height is read at the caller's point, not at the chosen spot.
        int32_t z = TheMap.Get_Height_At(coord);
        if (alt) {
            z += BridgeHeight;
        }
        return Coordinate((coord.X & ~0xFF) + SpotOffsets[spot].X, (coord.Y & ~0xFF) + SpotOffsets[spot].Y, z);
    };

    // Comes before the occupancy tests, so with `keep` even a taken spot is returned.
    if (keep) {
        return at_spot(start);
    }
    if ((occupied & OCCUPY_VEHICLE) != 0) {
        return Coordinate();
    }
    // Only a building that is an open gate lets a newcomer past this flag; a null Is_Open_Gate
    // counts as shut.
    if ((OccupyFlags & OCCUPY_OBJECT) != 0) {
        const ObjectClass* building = Find_Object(RTTI_BUILDING, false);
        if (building == nullptr || MapRows.Is_Open_Gate == nullptr || !MapRows.Is_Open_Gate(*building)) {
            return Coordinate();
        }
    }

    const int32_t* order;
    if (start == 0) {
        // Without a scenario nobody else draws, so any row keeps in step.
        const int32_t row = Scen != nullptr ? Scen->RandomNumber(0, 3) : 0;
        // Rows 0 and 1 both come to spot 2 first, since spot 1 is passed over.
        order = CentreOrders[row];
    } else {
        if ((occupied & Spot_Bit(start)) == 0) {
            return at_spot(start);
        }
        order = CornerOrders[start];
    }
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t spot = order[i];
        if (Spot_Handed_Out(spot) && (occupied & Spot_Bit(spot)) == 0) {
            return at_spot(spot);
        }
    }
    return Coordinate();
}

void CellClass::Scatter_Objects(const Coordinate& threat, bool forced, bool unconditional, bool alt)
{
    const auto elite = [](const ObjectClass& object) {
        return MapRows.Is_Elite != nullptr && MapRows.Is_Elite(object);
    };
    bool elite_here = false;
    std::vector<ObjectClass*> objects;
    for (ObjectClass* at = Chain(alt); at != nullptr; at = at->Next) {
        // Collected before any Scatter call, so a call that relinks `Next` cannot cut the walk
        // short.
        objects.push_back(at);
        if (!unconditional && at->IsTechno && elite(*at)) {
            elite_here = true;
        }
    }
    if (MapRows.Scatter == nullptr) {
        return;
    }
    const bool player_scatter = Rules != nullptr && Rules->PlayerScatter;
    for (ObjectClass* object : objects) {
        // One elite techno, `unconditional` or the player rule gets every object asked; failing
        // those, only technos can qualify, by ability or by their house's IQ.
        bool asked = elite_here || unconditional || player_scatter;
        if (!asked && object->IsTechno) {
            if (MapRows.Has_Scatter_Ability != nullptr && MapRows.Has_Scatter_Ability(*object)) {
                asked = true;
            } else if (MapRows.Techno_House != nullptr && Rules != nullptr) {
                const HouseClass* house = MapRows.Techno_House(*object);
                asked = house != nullptr && house->IQ >= Rules->Scatter;
            }
        }
        if (asked) {
            MapRows.Scatter(*object, threat, forced, unconditional);
        }
    }
}

void CellClass::Notify_Houses(int32_t house, int32_t threat)
{
    const int32_t region = MapClass::Region_Index(MapCoords);
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* other = Houses[i];
        if (other == nullptr || other->ID == house) {
            continue;
        }
        // A house that is not under human control hears of the threat even when allied; a human
        // one is passed over only if allied.
        if (!other->Is_Human_Control() || !other->Is_Ally(house)) {
            other->Adjust_Threat(region, threat);
        }
    }
}
