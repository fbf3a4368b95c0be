// How an infantry moves: the move verdict for a cell, its sub-cell spot,
// placement on and removal from the map, the driver between spots and
// stepping aside.
#include <algorithm>
#include <cstdlib>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/game_flags.h"
#include "objects/core/move_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/infantry_shared.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules_land.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// The spots at the cell's corners a crowd fills.
constexpr uint8_t CORNER_SPOTS = 0x04 | 0x08 | 0x10;

OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// Whether the tube of the cell runs against the facing (3 to 5 eighths off).
bool Tube_Against(const CellClass* cell, int32_t facing)
{
    if (cell == nullptr || cell->TubeIndex == -1) {
        return false;
    }
    const TubeClass* const tube = cell->Get_Tube();
    if (tube == nullptr) {
        return false;
    }
    const int32_t off = (tube->EnterFace - facing) & 7;
    return off >= 3 && off <= 5;
}

float Land_Speed_Of(LandType land, SpeedType speed)
{
    if (land < 0 || land >= LAND_COUNT || speed < 0 || speed >= SPEED_COUNT) {
        return 0.0f;
    }
    return LandCharacteristics[land].Speeds[speed];
}

// The house of the first infantry standing on the level; -1 for none.
int32_t Infantry_House_Of(const CellClass& cell, bool alt)
{
    const ObjectClass* const man = cell.Cell_Infantry(alt);
    return man != nullptr ? man->Owner_House_Index() : -1;
}

bool Is_Navigation_Mission(const InfantryClass& infantry)
{
    switch (infantry.Mission) {
    case MISSION_ENTER:
    case MISSION_CAPTURE:
    case MISSION_EATEN:
    case MISSION_SABOTAGE:
        return true;
    case MISSION_GUARD:
    case MISSION_AREA_GUARD:
    case MISSION_PATROL:
        return infantry.Type != nullptr && infantry.Type->Engineer;
    default:
        return false;
    }
}

} // namespace

// ---- The move verdict ----

int32_t InfantryClass::Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                                      int32_t locomotor_check)
{
    if (cell == nullptr || Type == nullptr) {
        return FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    }
    if (facing == 8) {
        const TubeClass* const tube = cell->TubeIndex != -1 ? cell->Get_Tube() : nullptr;
        return tube != nullptr && tube->ExitCell != tube->EnterCell ? MOVE_OK : MOVE_NO;
    }
    if (facing >= 0 && facing < 8 &&
        (Tube_Against(cell, facing) || Tube_Against(cell->Adjacent_Cell((facing + 4) & 7), (facing + 4) & 7))) {
        return MOVE_NO;
    }
    if (level > cell->Level + 4) {
        // High above the cell: nothing in it is in the way.
        return MOVE_OK;
    }

    int32_t result = FootClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    if (result == MOVE_NO) {
        return MOVE_NO;
    }
    const auto at_least = [&result](int32_t value) { result = std::max(result, value); };
    const bool upper = level != -1 && Is_Bridge(*cell) && std::abs(level - cell->Level) > 1;
    const bool deck = level == cell->Level + 4;
    const uint8_t occupied = deck ? cell->AltOccupyFlags : cell->OccupyFlags;
    const int32_t infantry_house = Infantry_House_Of(*cell, deck);

    if (PlacementCounter == 0 && IsLeaving && !TheMap.Cell_In_Local_Area(*cell, true) && !Can_Exit_Map()) {
        return MOVE_NO;
    }

    const bool armed = Has_Weapon();
    if (const OverlayTypeClass* const overlay = Overlay_Of(*cell); overlay != nullptr && overlay->Wall) {
        const bool intact = (cell->OverlayData >> 4) != overlay->DamageLevels - 1;
        if (intact) {
            const WarheadTypeClass* const warhead = First_Warhead(*this);
            if (!armed || warhead == nullptr || !warhead->Wall) {
                return MOVE_NO;
            }
            const bool allied = Owner != nullptr && Owner->Is_Ally(cell->OverlayOwnerIndex);
            at_least(allied ? MOVE_ALLIED_WALL : MOVE_DESTROYABLE);
        }
    }

    const bool navigating = Is_Navigation_Mission(*this);
    const bool hurts = Combat_Damage(-1) > 0;
    int32_t standing_allies = 0;
    for (ObjectClass* object = upper ? cell->AltObject : cell->FirstObject; object != nullptr; object = object->Next) {
        if (object == this) {
            continue;
        }
        AbstractClass* const abstract = object;
        TechnoClass* const techno = object->IsTechno ? static_cast<TechnoClass*>(object) : nullptr;
        const RTTIType kind = object->Get_RTTI();
        if (navigating) {
            if (abstract == Destination || Destination == cell || abstract == Target) {
                if (!upper && !FlagE && Land_Speed_Of(cell->LandType, Type->SpeedType) == 0.0f) {
                    return MOVE_NO;
                }
                return MOVE_OK;
            }
        }
        if (Mission == MISSION_AREA_GUARD && abstract == ArchiveTarget && kind == RTTI_UNIT) {
            return MOVE_NO;
        }
        if (Type->VehicleThief && abstract == Destination && object->Is_Grounded() && !Is_Train(*object)) {
            return MOVE_OK;
        }
        if (kind == RTTI_BUILDING) {
            const BuildingClass* const building = As_Building(object);
            const BuildingTypeClass* const type = building != nullptr ? building->Type : nullptr;
            if (type != nullptr) {
                if (type->InvisibleInGame || (type->LaserFence && building->Is_Fence_Down())) {
                    continue;
                }
                if (type->FirestormWall) {
                    if (building->Owner != nullptr && building->Owner->IsFirestormActive) {
                        return MOVE_NO;
                    }
                    continue;
                }
                if (type->Gate) {
                    if (building->Is_Gate_Open()) {
                        continue;
                    }
                    if (Owner != nullptr && Owner->Is_Ally(building->Owner)) {
                        at_least(MOVE_CLOSED_GATE);
                    } else if (!armed) {
                        return MOVE_NO;
                    } else {
                        at_least(MOVE_DESTROYABLE);
                    }
                    continue;
                }
            }
        }
        if (Mission == MISSION_ENTER && abstract == Destination && FlagE) {
            return MOVE_OK;
        }

        const bool allied = PlacementCounter != 0 || Owner == nullptr || Owner->Is_Ally(object);
        if (!allied) {
            if (techno != nullptr && techno->CloakState == 2) {
                at_least(MOVE_CLOAKED_ENEMY);
                continue;
            }
            if (!hurts && kind != RTTI_TERRAIN) {
                return MOVE_NO;
            }
            if (kind == RTTI_BUILDING) {
                const BuildingClass* const building = As_Building(object);
                if (building != nullptr && building->Type != nullptr && building->Type->BridgeRepairHut) {
                    return MOVE_NO;
                }
                at_least(MOVE_DESTROYABLE);
            } else if (kind == RTTI_INFANTRY) {
                if (static_cast<InfantryClass*>(object)->Is_Disguised_To(Owner)) {
                    at_least(MOVE_STANDING_FRIEND);
                }
            } else if (kind != RTTI_TERRAIN) {
                at_least(MOVE_DESTROYABLE);
            }
            continue;
        }
        if (kind == RTTI_AIRCRAFT || kind == RTTI_BUILDING) {
            return MOVE_NO;
        }
        if (kind == RTTI_UNIT) {
            const FootClass& foot = *static_cast<FootClass*>(object);
            const bool moving = Is_Moving(foot);
            if (!moving && foot.Destination == nullptr) {
                at_least(MOVE_STANDING_FRIEND);
            } else if (foot.VehicleFlagA || (foot.Locomotor && foot.Locomotor->Will_Jump_Track())) {
                at_least(MOVE_MOVING_FRIEND);
            }
        } else if (kind == RTTI_INFANTRY && !Is_Moving(*static_cast<FootClass*>(object))) {
            ++standing_allies;
        }
    }

    if (!FlagE && !upper && Land_Speed_Of(cell->LandType, Type->SpeedType) == 0.0f) {
        return MOVE_NO;
    }
    if (result == MOVE_OK && (occupied & OCCUPY_VEHICLE) != 0) {
        result = MOVE_MOVING_FRIEND;
    }
    const bool crowded = (occupied & CORNER_SPOTS) == CORNER_SPOTS;
    if (infantry_house != -1) {
        if (Owner != nullptr && Owner->Is_Ally(infantry_house)) {
            if (crowded && result < MOVE_MOVING_FRIEND) {
                return standing_allies == 3 ? MOVE_STANDING_FRIEND : MOVE_MOVING_FRIEND;
            }
        } else if (!hurts) {
            result = MOVE_NO;
        } else {
            at_least(MOVE_DESTROYABLE);
        }
    }
    if (result == MOVE_OK && crowded) {
        return MOVE_NO;
    }
    return result;
}

// ---- Spots ----

void InfantryClass::Set_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap[Cell_Of(coord)];
    if (cell == nullptr) {
        return;
    }
    const uint8_t bit = uint8_t(1u << CellClass::Spot_Index(coord));
    const bool deck = coord.Z > TheMap.Get_Height_At(coord) + BridgeHeight && Is_Bridge(*cell);
    (deck ? cell->AltOccupyFlags : cell->OccupyFlags) |= bit;
}

void InfantryClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    CellClass* const cell = TheMap[Cell_Of(coord)];
    if (cell == nullptr) {
        return;
    }
    const uint8_t bit = uint8_t(1u << CellClass::Spot_Index(coord));
    const bool deck = coord.Z > TheMap.Get_Height_At(coord) + BridgeHeight && Is_Bridge(*cell);
    (deck ? cell->AltOccupyFlags : cell->OccupyFlags) &= uint8_t(~bit);
}
