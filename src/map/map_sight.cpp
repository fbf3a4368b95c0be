#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/house.h"
#include "display/mouse.h"
#include "display/tactical.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "game/layer_type.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "map/sight_rings.h"
#include "objects/core/object.h"
#include "objects/core/object_type.h"
#include "rules/building_type.h"
#include "rules/rules.h"

namespace {

// Screen pixels of height per cell step of the sight centre.
constexpr int32_t PIXELS_PER_SIGHT_STEP = 30;
// The highest radius a sight pass walks: the disc of SightRingSteps.
constexpr int32_t MAX_SIGHT_RADIUS = 10;
// Ground this many levels above the viewer blocks its sight.
constexpr int32_t BLOCKING_LEVELS = 3;
constexpr Cell LIST_END{0x7FFF, 0x7FFF};
// An empty entry of a building type's AddOccupy and RemoveOccupy lists.
constexpr Point2D NO_OCCUPY{0xFFFF, 0xFFFF};

// The coordinate moved one cell toward lower X and Y per 30 pixels of height.
Coordinate Sight_Adjusted(const Coordinate& coord)
{
    const int32_t steps = Tactical::Z_To_Pixels(coord.Z) / PIXELS_PER_SIGHT_STEP;
    // A wild height (a damaged saved object, say) lands far off the map,
    // never wraps around onto it.
    const auto moved = [steps](int32_t value) {
        const int64_t result = int64_t(value) - int64_t(256) * steps;
        return int32_t(std::clamp<int64_t>(result, INT32_MIN, INT32_MAX));
    };
    return Coordinate(moved(coord.X), moved(coord.Y), coord.Z);
}

// The house a sight pass works for: the player's, when the house is it or
// its sight reaches it; null otherwise.
HouseClass* Sight_House(HouseClass* house)
{
    HouseClass* const player = PlayerPtr;
    if (player == nullptr || house == nullptr) {
        return nullptr;
    }
    if (house == player) {
        return player;
    }
    if (player->ID >= 0 && player->ID < 32 && (house->VisionShare & (1u << player->ID)) != 0) {
        return player;
    }
    if (house->Is_Ally(player) && Rules != nullptr && Rules->AllyReveal) {
        return player;
    }
    return nullptr;
}

bool Reveal_By_Height()
{
    return Rules != nullptr && Rules->RevealByHeight;
}

}  // namespace

Cell MapClass::Sight_Center(const Coordinate& coord)
{
    return Cell_Of(Sight_Adjusted(coord));
}

namespace {

// What a sight walk does with each cell it reaches.
enum class SightMode { SIGHT, AREA };

struct SightPass {
    SightMode Mode;
    bool RingOnly;
    bool NoReveal;
    bool FogOnly;
    bool ByHeight;
    // Sight: through the display's Sight_Cell instead of a quiet reveal.
    // Area: Sight_Cell raises the shroud count.
    bool Flag;
};

// The walk shared by Sight_From and Reveal_Area; false when it walked
// nothing for a centre off the map, a radius of 0 (or below) or a house
// that does not see for the player. `adjusted` gets the sight centre's coordinate and
// `radius` the clamped radius.
bool Walk_Sight(MapClass& map, const Coordinate& coord, int32_t& radius, HouseClass* house, const SightPass& pass,
                Coordinate& adjusted)
{
    const int32_t level = coord.Z / LevelHeight;
    adjusted = Sight_Adjusted(coord);
    const Cell centre = Cell_Of(adjusted);
    const Cell own = Cell_Of(coord);
    // The cell that may block a target t is t - shift plus t's inward step:
    // one cell nearer the viewer, moved back over the viewer's own cell.
    const Cell shift = centre - own - Cell(2, 2);
    if (!map.In_Map(centre) || radius <= 0) {
        return false;
    }
    radius = std::min(radius, MAX_SIGHT_RADIUS);
    int32_t first = 0;
    int32_t end = SightRingCounts[radius];
    if (!Reveal_By_Height() && pass.RingOnly && radius > 2) {
        first = SightRingCounts[radius - 3];
    }
    house = Sight_House(house);
    if (house == nullptr) {
        return false;
    }
    const bool by_height = pass.ByHeight && Reveal_By_Height();
    constexpr uint32_t ALL_SEEN = CELL_MAPPED | CELL_SEEN;
    constexpr uint32_t FOG_GONE = CELL2_FOG_CLEAR | CELL2_FOG_EDGELESS;
    for (int32_t i = first; i < end; ++i) {
        const Cell offset = SightRingOffsets[i];
        Cell target = centre;
        target += offset;
        if (!map.In_Map(target)) {
            continue;
        }
        if (std::abs(target.X - centre.X) > radius ||
            Float_To_Long(Fast_Sqrt(offset.X * offset.X + offset.Y * offset.Y)) > radius) {
            continue;
        }
        CellClass* cell = map[target];
        if (by_height) {
            Cell blocker = target - shift;
            blocker += SightRingSteps[i];
            if (map[blocker]->Level > level + BLOCKING_LEVELS) {
                continue;
            }
        }
        cell->Flags2 &= ~CELL2_FOG_RETURN;
        if (pass.FogOnly) {
            if ((cell->Flags2 & FOG_GONE) != FOG_GONE && (cell->Flags & CELL_MAPPED) != 0) {
                GameMap.Clear_Fog_Cell(target, house);
            }
            continue;
        }
        if (pass.Mode == SightMode::AREA) {
            GameMap.Sight_Cell(target, house, pass.Flag);
            continue;
        }
        if (((cell->Flags & ALL_SEEN) == ALL_SEEN && (cell->Flags2 & FOG_GONE) == FOG_GONE) || pass.NoReveal) {
            continue;
        }
        if (pass.Flag) {
            GameMap.Sight_Cell(target, house, false);
        } else {
            cell->Mark_Seen();
        }
    }
    return true;
}

}  // namespace

void MapClass::Sight_From(const Coordinate& coord, int32_t radius, HouseClass* house, bool ring_only, bool no_reveal,
                          bool fog_only, bool by_height, bool through_radar)
{
    const SightPass pass{SightMode::SIGHT, ring_only, no_reveal, fog_only, by_height, through_radar};
    Coordinate adjusted;
    if (Walk_Sight(*this, coord, radius, house, pass, adjusted)) {
        // The ring refresh adjusts the centre once more by the same height.
        Recalc_Shroud_Ring(adjusted, 0, radius + 3, false);
    }
}

void MapClass::Reveal_Area(const Coordinate& coord, int32_t radius, HouseClass* house, bool ring_only, int32_t,
                           bool fog_only, bool by_height, bool raise_count)
{
    const SightPass pass{SightMode::AREA, ring_only, false, fog_only, by_height, raise_count};
    Coordinate adjusted;
    Walk_Sight(*this, coord, radius, house, pass, adjusted);
}

void MapClass::Recalc_Shroud_Ring(const Coordinate& coord, int32_t inner, int32_t outer, bool skip)
{
    outer = std::clamp(outer, 3, SIGHT_MAX_RADIUS);
    inner = std::clamp(inner, 0, 8);
    const int32_t first = inner == 0 ? 0 : SightRingCounts[inner - 1];
    const int32_t end = SightRingCounts[outer];
    if (skip) {
        return;
    }
    const Cell centre = Sight_Center(coord);
    for (int32_t i = first; i < end; ++i) {
        Cell target = centre;
        target += SightRingOffsets[i];
        CellClass* cell = (*this)[target];
        const int8_t frame = Tactical::Cell_Shroud_Frame(target, false);
        if (frame != cell->ShroudFrame) {
            cell->ShroudFrame = frame;
            cell->NeedsRedraw = 1;
            if (TacticalMap != nullptr) {
                TacticalMap->Mark_Cell_Dirty(cell);
            }
        }
    }
}

namespace {

// A building's count on the cell, up on entering, down (not below 0) on
// leaving.
void Count_Occupier(CellClass& cell, bool enter)
{
    if (enter) {
        ++cell.AdjacentCount;
    } else if (cell.AdjacentCount > 0) {
        --cell.AdjacentCount;
    }
}

// The cells of a building that stand tall: from each foundation cell,
// `levels` cells toward lower X and Y, each counted once.
void Mark_Height(MapClass& map, const Cell& origin, const Cell* list, int32_t levels, bool enter)
{
    DynamicVectorClass<Cell> counted;
    for (const Cell* offset = list; *offset != LIST_END; ++offset) {
        Cell position = origin;
        position += *offset;
        for (int32_t k = 0; k < levels; ++k, position += Cell(-1, -1)) {
            if (position.X < 0 || position.Y < 0 || counted.ID(position) >= 0) {
                continue;
            }
            counted.Add(position);
            if (map.Cell_Exists(position)) {
                Count_Occupier(*map[position], enter);
            }
        }
    }
}

// A building type's extra cells (AddOccupy or RemoveOccupy) counted up or
// down.
void Mark_Extra_Cells(MapClass& map, const Cell& origin,
                      const Point2D (&offsets)[BuildingTypeClass::OCCUPY_OFFSET_COUNT], bool up)
{
    for (const Point2D& offset : offsets) {
        if (offset == NO_OCCUPY) {
            continue;
        }
        Cell position = origin;
        position += Cell(offset.X, offset.Y);
        if (map.Cell_Exists(position)) {
            Count_Occupier(*map[position], up);
        }
    }
}

void Mark_Object_Cells(MapClass& map, const Cell& origin, ObjectClass* object, bool enter)
{
    if (object == nullptr) {
        return;
    }
    const ObjectTypeClass* type = object->Get_Type();
    if (type == nullptr || !type->CellMarkingFlag || object->Get_Layer() != LAYER_GROUND) {
        return;
    }
    // Walked in place up to its end mark: a foundation may be of any size.
    const Cell* list = object->Occupy_List(false);
    if (list == nullptr) {
        return;
    }
    for (const Cell* offset = list; *offset != LIST_END; ++offset) {
        Cell position = origin;
        position += *offset;
        if (!map.Cell_Exists(position)) {
            continue;
        }
        CellClass* cell = map[position];
        if (enter) {
            cell->Add_Object(object, object->OnBridge);
        } else {
            cell->Remove_Object(object, object->OnBridge);
        }
        cell->Recalc_Attributes(-1);
    }
    const auto* building = dynamic_cast<const BuildingTypeClass*>(type);
    if (object->Get_RTTI() != RTTI_BUILDING || building == nullptr) {
        return;
    }
    if (building->HeightOccupy) {
        Mark_Height(map, origin, list, std::max(building->OccupyHeight - 1, 1), enter);
    }
    Mark_Extra_Cells(map, origin, building->AddOccupy, enter);
    // Leaving gives back nothing for the cells that entering cleared.
    if (enter) {
        Mark_Extra_Cells(map, origin, building->RemoveOccupy, false);
    }
}

}  // namespace

void MapClass::Mark_Object_Cells_A(const Cell& origin, ObjectClass* object)
{
    Mark_Object_Cells(*this, origin, object, true);
}

void MapClass::Mark_Object_Cells_B(const Cell& origin, ObjectClass* object)
{
    Mark_Object_Cells(*this, origin, object, false);
}
