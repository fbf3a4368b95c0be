// Wall pieces on cells: how they join their neighbours and the gates and
// towers beside them, how they take damage and fall, who owns them, and
// the building test of one foundation cell.
#include <algorithm>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_geometry.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "map/theater/isometric_tile_type.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/effects/combat_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"

namespace {

// Breakable walls that gates join: overlays 0 and 2 the first side's, 26
// the second side's.
constexpr int32_t WALL_A = 0;
constexpr int32_t WALL_B = 2;
constexpr int32_t FENCE = 26;
// The veins, which a laser fence may stand on like resource.
constexpr int32_t VEINS = 126;
// A damage level raises the high nibble of the data byte; the level wraps
// past 15, so no more levels than that are counted.
constexpr uint8_t LEVEL_STEP = 0x10;
constexpr int32_t MAX_DAMAGE_LEVELS = 15;
constexpr int32_t CHAIN_DAMAGE = 200;
// Low nibble of the data byte: bit k stands for a join in direction 2k, so 0x0A means joined in
// directions 2 and 6.
constexpr uint8_t JOINS = 0x0F;
// The infantry spots and the vehicle bit of OccupyFlags.
constexpr uint8_t OCCUPIED = 0x3F;

const OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

const OverlayTypeClass* Wall_Of(const CellClass& cell)
{
    const OverlayTypeClass* const type = Overlay_Of(cell);
    return type != nullptr && type->Wall ? type : nullptr;
}

const BuildingTypeClass* Building_Type(const ObjectClass& building)
{
    return dynamic_cast<const BuildingTypeClass*>(building.Get_Type());
}

// The data values at which an unjoined or half-joined piece of the wall
// type goes away; none for other types.
bool Left_Standing_Alone(int32_t type, uint8_t data)
{
    switch (type) {
    case WALL_B:
    case FENCE:
        // The whole byte is compared, so the piece must have no join bits: 0x20 is level 2 without
        // joins and matches, while 0x21 has a join in direction 0 and stays.
        return data == 0x30 || data == 0x20;
    case WALL_A:
    case 22:
        return data == 0x10 || data == 0x20;
    case 1:
        return data == 0x20;
    case 3:
        return data == 0x10;
    default:
        return false;
    }
}

void Lower_Adjacent_Counts(CellClass& cell)
{
    for (int32_t direction = 0; direction < 8; ++direction) {
        CellClass* const next = cell.Adjacent_Cell(direction);
        // The null cell is skipped so that it is not written, and a count already at zero stays
        // there instead of going negative.
        if (next != &MapClass::NullCell && next->AdjacentCount > 0) {
            --next->AdjacentCount;
        }
    }
}

// The overlay leaves the cell, its data and owner with it.
void Clear_Overlay(CellClass& cell)
{
    cell.OverlayTypeIndex = -1;
    cell.OverlayData = 0;
    cell.OverlayOwnerIndex = -1;
}

bool Owned_By(const CellClass& cell, const HouseClass* house)
{
    // A null house stands for index -1, so it matches an overlay that nobody owns.
    return cell.OverlayOwnerIndex == (house != nullptr ? house->ID : -1);
}

bool Is_One_Of(const BuildingTypeClass* type, std::initializer_list<const BuildingTypeClass*> list)
{
    // The null test on the type comes first because the list holds pointers from the rules: a null
    // type would otherwise match an entry that is null too.
    return type != nullptr && std::find(list.begin(), list.end(), type) != list.end();
}

}  // namespace

// Asked of the neighbour, not of the piece being joined: `type` is the asking piece's overlay and
// `direction` leads from that piece to this cell. An equal overlay joins at once; otherwise a
// standing gate or tower on this cell may do so.
bool CellClass::Wall_Connects(int32_t type, int32_t direction) const
{
    if (type != -1 && OverlayTypeIndex == type) {
        return true;
    }
    // Type -1 asks whether a piece of overlay 2 or 26 lies here; overlay 0 does not count, and
    // buildings are not looked at.
    if (type == -1) {
        return OverlayTypeIndex == WALL_B || OverlayTypeIndex == FENCE;
    }
    if ((type != WALL_A && type != WALL_B && type != FENCE) || Rules == nullptr) {
        return false;
    }
    // A gate joins only at the two ends of its own line, so each gate type is tied to one pair of
    // opposite directions. The tower joins from any of the four sides.
    const bool across = direction == 2 || direction == 6;
    const bool along = direction == 0 || direction == 4;
    for (const ObjectClass* object = FirstObject; object != nullptr; object = object->Next) {
        if (object->Get_RTTI() != RTTI_BUILDING || object->Strength <= 0) {
            continue;
        }
        const BuildingTypeClass* const building = Building_Type(*object);
        if (building == nullptr) {
            continue;
        }
        if (type == FENCE) {
            if ((building == Rules->VexGateOne && across) || (building == Rules->VexGateTwo && along)) {
                return true;
            }
        } else if ((building == Rules->ULAGateOne && across) || (building == Rules->ULAGateTwo && along) ||
                   building == Rules->WallTower) {
            return true;
        }
    }
    return false;
}

// Recomputes the joins of the four straight neighbours and then of this cell, since a change here
// alters what the neighbours join to. A piece that its new data byte marks for removal goes away
// in the same step.
void CellClass::Wall_Update()
{
    CellClass* const cells[] = {Adjacent_Cell(0), Adjacent_Cell(2), Adjacent_Cell(4), Adjacent_Cell(6), this};
    for (CellClass* cell : cells) {
        if (cell == &MapClass::NullCell) {
            continue;
        }
        cell->Redraw_Cell();
        if (Wall_Of(*cell) == nullptr) {
            continue;
        }
        uint8_t joins = 0;
        for (int32_t k = 0; k < 4; ++k) {
            if (cell->Adjacent_Cell(2 * k)->Wall_Connects(cell->OverlayTypeIndex, 2 * k)) {
                joins |= uint8_t(1 << k);
            }
        }
        // Kept from before the change because Recalc_Attributes replaces it; the zone work below
        // is done only when the value really differs.
        const int32_t passability = cell->PassabilityClass;
        // Only the low nibble is replaced, so the damage level survives. With data 0x13 and joins
        // now in directions 2 and 6, the result is 0x1A.
        cell->OverlayData = uint8_t((cell->OverlayData & ~JOINS) | joins);
        const bool removed = Left_Standing_Alone(cell->OverlayTypeIndex, cell->OverlayData);
        if (removed) {
            Clear_Overlay(*cell);
            Detach_This_From_All(cell, true);
        }
        cell->Recalc_Attributes(-1);
        if (cell->PassabilityClass == passability) {
            continue;
        }
        if (removed) {
            TheMap.Patch_Zone_Passable(cell->MapCoords);
            TheMap.Update_Subzones(cell->MapCoords);
            Lower_Adjacent_Counts(*cell);
        } else {
            TheMap.Patch_Zone_Same(cell->MapCoords);
            TheMap.Update_Subzones(cell->MapCoords);
        }
    }
}

// Takes one damage level off the wall and answers true only when this very call brings the piece
// down. Damage of -1 skips the roll and fells it whatever its level.
bool CellClass::Reduce_Overlay(int32_t damage)
{
    const OverlayTypeClass* const wall = Wall_Of(*this);
    if (wall == nullptr) {
        return false;
    }
    if (damage != -1 && damage < wall->Strength && ScenarioInit == 0) {
        // Damage below the wall's strength works as a chance: at strength 100, damage 30 counts
        // only when the roll is under 30. Without a scenario there is no roll and the hit is lost.
        if (Scen == nullptr || Scen->RandomNumber(0, wall->Strength) >= damage) {
            return false;
        }
    }
    // Registered while the cell still holds its wall, before the data changes or the overlay is
    // cleared.
    Register_Overlay_Dirty_Area(*this);

    const int32_t levels = std::min(wall->DamageLevels, MAX_DAMAGE_LEVELS);
    OverlayData = uint8_t(OverlayData + LEVEL_STEP);
    const int32_t level = OverlayData >> 4;
    // Reaching the last level also hurts undamaged straight neighbours of the same type. This
    // cannot run on along the wall: they rise only to level 1, which is not the last level when
    // there are more than two.
    if (level == levels - 1 && levels > 2) {
        for (int32_t direction = 0; direction < 8; direction += 2) {
            CellClass* const next = Adjacent_Cell(direction);
            if (next->OverlayTypeIndex == OverlayTypeIndex && Wall_Of(*next) != nullptr &&
                next->OverlayData < LEVEL_STEP) {
                next->Reduce_Overlay(CHAIN_DAMAGE);
            }
        }
    }
    // With three levels, a joined piece at 0x05 goes to 0x15, then 0x25, and falls on the third
    // hit. An unjoined piece falls on the second, at 0x20, because the last level holds only while
    // something joins it.
    const bool falls =
        damage == -1 || level >= levels || (level == levels - 1 && (OverlayData & JOINS) == 0);
    if (!falls) {
        return false;
    }

    // The overlay must be gone before the attributes and zones are worked out, and before the
    // neighbours update, or they would still see a wall here and keep their joins to it.
    Clear_Overlay(*this);
    Recalc_Attributes(-1);
    TheMap.Patch_Zone_Passable(MapCoords);
    TheMap.Update_Subzones(MapCoords);
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(MapCoords);
    }
    for (const int32_t direction : {0, 6, 4, 2}) {
        CellClass* const next = Adjacent_Cell(direction);
        if (next != &MapClass::NullCell) {
            // Each neighbour drops its join to this cell and may itself be removed, if that leaves
            // it with one of the values in Left_Standing_Alone.
            next->Wall_Update();
        }
    }
    Detach_This_From_All(this, true);
    Lower_Adjacent_Counts(*this);
    return true;
}

ObjectClass* CellClass::Cell_Gate() const
{
    ObjectClass* const building = Cell_Building();
    if (building == nullptr) {
        return nullptr;
    }
    const BuildingTypeClass* const type = Building_Type(*building);
    return type != nullptr && type->Gate ? building : nullptr;
}

// Gives the wall to the house of the nearest active building whose house type may own walls, or to
// nobody (-1) if there is none. Cells without a wall are left as they are.
void CellClass::Assign_Wall_Owner()
{
    if (Wall_Of(*this) == nullptr) {
        return;
    }
    const Coordinate centre = Center_Coord();
    const ObjectClass* nearest = nullptr;
    int64_t best = 0;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const ObjectClass* const building = Buildings[i];
        if (building == nullptr || !building->IsActive || !building->IsDown) {
            continue;
        }
        const HouseClass* const house = building->Owner_House();
        if (house == nullptr || house->Type == nullptr || !house->Type->WallOwner) {
            continue;
        }
        const Coordinate at = building->Center_Coord();
        // Taken in double, so squaring large coordinate differences cannot overflow an integer.
        const double dx = double(at.X) - centre.X;
        const double dy = double(at.Y) - centre.Y;
        const double dz = double(at.Z) - centre.Z;
        const int64_t distance = int64_t(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
        // Distances are cut to whole units and compared strictly, so on a tie the building earlier
        // in the list wins.
        if (nearest == nullptr || distance < best) {
            nearest = building;
            best = distance;
        }
    }
    OverlayOwnerIndex = nearest != nullptr ? nearest->Owner_House_Index() : -1;
}

// Tests in turn what stands on the cell, the map bounds, the overlay and finally the land. A null
// type skips the object test, and some overlay cases answer at once without reaching the land
// test.
bool Map_Can_Place_Building(const CellClass& cell, ::SpeedType speed, const BuildingTypeClass* type,
                            HouseClass* house)
{
    if (ScenarioInit != 0) {
        return true;
    }

    if (type != nullptr) {
        if (type->LaserFence) {
            // A laser fence is stopped only by a building or terrain object, and only while the
            // game is active; units on the cell do not block it.
            if (GameActive && (cell.Cell_Building() != nullptr || cell.Cell_Terrain(false) != nullptr)) {
                return false;
            }
        } else if (type->LaserFencePost || type->Gate) {
            const ObjectClass* const there = cell.Cell_Find_Object(Point2D(0, 0), false);
            if (there != nullptr) {
                const BuildingTypeClass* const fence =
                    there->Get_RTTI() == RTTI_BUILDING ? Building_Type(*there) : nullptr;
                // Posts and gates may replace a laser fence of the same house; any other object
                // found blocks them. The occupation bits are still tested afterwards.
                if (fence == nullptr || !fence->LaserFence || there->Owner_House() != house) {
                    return false;
                }
            }
            if ((cell.OccupyFlags & OCCUPIED) != 0) {
                return false;
            }
        } else if (type->ToTile != nullptr) {
            const int32_t tile = cell.IsoTileTypeIndex;
            // A tile index outside the list passes this test; only a known tile that is not
            // morphable refuses.
            if (tile >= 0 && tile < IsoTileTypes.Count() && !IsoTileTypes[tile]->Morphable) {
                return false;
            }
            if (cell.Cell_Building() != nullptr) {
                return false;
            }
        } else if (cell.Cell_Find_Object(Point2D(0, 0), false) != nullptr || (cell.OccupyFlags & OCCUPIED) != 0) {
            return false;
        }
    }

    if (MapEditing ? !TheMap.In_Map(cell.MapCoords) : !TheMap.Cell_In_Local_Area(cell, true)) {
        return false;
    }

    const int32_t overlay = cell.OverlayTypeIndex;
    if (overlay != -1) {
        // The building would lay the very overlay that is already here, which is allowed only on a
        // damaged piece: data 0x05 is level 0 and refuses, 0x15 is level 1 and passes if the house
        // owns it.
        const bool raises_wall = type != nullptr && type->ToOverlay != nullptr &&
                                 type->ToOverlay->ArrayIndex == overlay && cell.OverlayData >= LEVEL_STEP;
        if ((overlay == WALL_A || overlay == WALL_B) && type != nullptr && Rules != nullptr &&
            (raises_wall || Is_One_Of(type, {Rules->WallTower, Rules->ULAGateOne, Rules->ULAGateTwo})) &&
            Owned_By(cell, house)) {
            return true;
        }
        if (overlay == FENCE && type != nullptr && Rules != nullptr &&
            (raises_wall || Is_One_Of(type, {Rules->VexGateOne, Rules->VexGateTwo})) && Owned_By(cell, house)) {
            return true;
        }
        if (type != nullptr && type->LaserFence &&
            (overlay == VEINS || cell.Get_Xelorite_Type() != -1)) {
            // The answer is final here, so the land's Buildable flag is not asked for a fence on
            // veins or resource; slope and bridge still count.
            return cell.SlopeType == 0 && (cell.Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_GAP)) == 0;
        }
        // In play any overlay not accepted above blocks the cell; in the map editor only walls do.
        if (!MapEditing || Wall_Of(cell) != nullptr) {
            return false;
        }
    }

    const int32_t land = cell.LandType;
    // Without a speed type the land must be buildable, flat and clear of bridges. With one, it is
    // enough that this speed is not zero on the land, and slope and bridge are not tested.
    if (speed == SPEED_NONE) {
        if ((cell.Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_GAP)) != 0 || cell.SlopeType != 0) {
            return false;
        }
        if (type != nullptr && type->Naval) {
            return cell.Is_Water_Set_Tile();
        }
        return land >= 0 && land < LAND_COUNT && LandCharacteristics[land].Buildable;
    }
    return land >= 0 && land < LAND_COUNT && speed >= 0 && speed < SPEED_COUNT &&
           LandCharacteristics[land].Speeds[speed] != 0.0f;
}

// Applies one hit to whatever overlay lies here. Resource and wall damage are separate tests, so
// an overlay type with both flags takes both.
void Combat_Overlay_Damage(CellClass& cell, int32_t damage, WarheadTypeClass& warhead, bool affect_resource)
{
    const OverlayTypeClass* const type = Overlay_Of(cell);
    if (type == nullptr) {
        return;
    }
    if (type->ChainReaction && affect_resource && (!type->Xelorite || warhead.Xelorite)) {
        // Whole-number division: damage 45 passes on 4, and damage below 10 passes on 0.
        cell.Reduce_Xelorite(damage / 10);
    }
    if (type->Wall) {
        if (warhead.WallAbsoluteDestroyer) {
            // -1 makes Reduce_Overlay skip its strength roll and fell the piece outright.
            cell.Reduce_Overlay(-1);
        } else if (warhead.Wall || (warhead.Wood && type->Armor == ARMOR_WOOD)) {
            cell.Reduce_Overlay(damage);
        }
    }
}

// Removes an explosive overlay and answers whether it did. The order is that of a fallen wall,
// clearing first and zones after, but the neighbours get no join update, only lower counts.
bool Combat_Explode_Overlay(CellClass& cell)
{
    const OverlayTypeClass* const type = Overlay_Of(cell);
    if (type == nullptr || !type->Explodes) {
        return false;
    }
    Clear_Overlay(cell);
    cell.Recalc_Attributes(-1);
    TheMap.Patch_Zone_Passable(cell.MapCoords);
    TheMap.Update_Subzones(cell.MapCoords);
    Lower_Adjacent_Counts(cell);
    return true;
}
