// The building's small answers: its targeting point, repair and move
// queries, its name, its radar records, where it may stand, its detach,
// its sidebar offers and the cloak and detection areas it lays.
#include <algorithm>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/move_type.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/units/building.h"
#include "objects/units/building_slot_rows.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"

// Steps filled in from elsewhere. A row may be null, so Detach_All and Update_Buildables test
// theirs before calling.
BuildingSlotStepRows BuildingSlotRows;

std::vector<RowOwner> Building_Slot_Missing_Rows()
{
    constexpr const char* SIDEBAR = "Power bar, sidebar, cameo clicks, sidebar drawing";
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, BuildingSlotRows, Offer_Buildable, SIDEBAR);
    return list;
}

namespace {

// A cell's cloak bits stop at this house index.
constexpr int32_t CLOAK_HOUSES = 32;
constexpr int32_t CELL_SIZE = 256;

// Flash_Brightness: the swing of a flashing building about its midpoint.
constexpr int32_t FLASH_MIDPOINT = 1500;
constexpr int32_t FLASH_SWING = 500;

// A Factory of RTTI_BUILDINGTYPE is left out, while Cloning counts whatever the Factory is.
// Can_Player_Move and Accepts_Move_Orders share this test, so a kind added here changes both.
bool Makes_Mobile_Units(const BuildingTypeClass& type)
{
    return type.Factory == RTTI_UNITTYPE || type.Factory == RTTI_INFANTRYTYPE || type.Factory == RTTI_AIRCRAFTTYPE ||
           type.Cloning;
}

// `visit` for every existing cell within `radius` cells of the building's
// centre cell: dx² + dy² <= radius². A radius from the rules past the grid
// covers the grid and no more.
template <class Visit>
void For_Area_Cells(const BuildingClass& building, int32_t radius, Visit visit)
{
    // A radius of 0 means no area at all, not even the centre cell. The radius helpers below
    // return 0 for a building without a type.
    if (radius <= 0) {
        return;
    }
    // Has to come before the loops: they try (2 * radius + 1)² offsets and square them in 32 bits,
    // which a huge rules value could overflow.
    radius = std::min(radius, MapClass::GRID_SIDE);
    const Cell centre = Cell_Of(building.Center_Coord());
    for (int32_t dy = -radius; dy <= radius; ++dy) {
        for (int32_t dx = -radius; dx <= radius; ++dx) {
            // With radius 2 the offset (2, 0) gives 4 and is in, (2, 1) gives 5 and is out, which
            // leaves 13 cells.
            if (dx * dx + dy * dy > radius * radius) {
                continue;
            }
            const Cell at(static_cast<int16_t>(centre.X + dx), static_cast<int16_t>(centre.Y + dy));
            if (TheMap.Cell_Exists(at)) {
                visit(*TheMap[at]);
            }
        }
    }
}

int32_t Cloak_Radius(const BuildingClass& building)
{
    return building.Type != nullptr ? building.Type->CloakRadiusInCells : 0;
}

int32_t Detect_Radius(const BuildingClass& building)
{
    return building.Type != nullptr ? building.Type->DetectDisguiseRange : 0;
}

// The house index a cell's bits take; -1 for none.
int32_t Cloak_House(const BuildingClass& building)
{
    // An ID of 31 is the last one accepted; with 32 the building lays no cloak.
    if (building.Owner == nullptr || building.Owner->ID < 0 || building.Owner->ID >= CLOAK_HOUSES) {
        return -1;
    }
    return building.Owner->ID;
}

// The same guard for the detection counters, which have a bound of their own, so a house may fit
// one store and not the other.
int32_t Counter_House(const BuildingClass& building)
{
    if (building.Owner == nullptr || building.Owner->ID < 0 || building.Owner->ID >= CellClass::HOUSE_COUNTERS) {
        return -1;
    }
    return building.Owner->ID;
}

// Sets the house's bit on each cell, then tells the mobile objects on that cell's list. No owner
// is compared, so objects of other houses get the call as well. `house` must be an index that
// Cloak_House accepted.
void Lay_Cloak(const BuildingClass& building, int32_t house)
{
    For_Area_Cells(building, Cloak_Radius(building), [house](CellClass& cell) {
        cell.Set_Cloaked_By(house);
        for (ObjectClass* object = cell.FirstObject; object != nullptr; object = object->Next) {
            const RTTIType kind = object->Get_RTTI();
            if (kind == RTTI_UNIT || kind == RTTI_INFANTRY || kind == RTTI_AIRCRAFT) {
                static_cast<TechnoClass*>(object)->Enter_Cloak_Field();
            }
        }
    });
}

// `visit` for every foundation cell's radar pixel, while the radar keeps
// pixels.
template <class Visit>
void For_Foundation_Pixels(const BuildingClass& building, Visit visit)
{
    if (TechnoSightRows.Radar_Pixel == nullptr) {
        return;
    }
    const Cell origin = building.Top_Left_Cell();
    // The list carries no count. It ends at an entry with both coordinates equal to CELL_LIST_END;
    // one alone is still an offset.
    for (const Cell* offset = building.Occupy_List(false); offset->X != CELL_LIST_END || offset->Y != CELL_LIST_END;
         ++offset) {
        Cell at = origin;
        at += *offset;
        if (!TheMap.Cell_Exists(at)) {
            continue;
        }
        // The middle of the cell: cell 10 gives 10 * 256 + 128 = 2688.
        const Coordinate centre(at.X * CELL_SIZE + CELL_SIZE / 2, at.Y * CELL_SIZE + CELL_SIZE / 2, 0);
        Point2D pixel;
        if (TechnoSightRows.Radar_Pixel(centre, false, pixel)) {
            visit(pixel);
        }
    }
}

}  // namespace

Coordinate BuildingClass::Alternate_Coord() const
{
    const Coordinate centre = Center_Coord();
    if (Type == nullptr) {
        return centre;
    }
    const Coordinate& offset = Type->TargetCoordOffset;
    return Coordinate(centre.X + offset.X, centre.Y + offset.Y, centre.Z + offset.Z);
}

// Can only narrow the techno's answer: an untyped, destroyed or not ClickRepairable building is
// refused before TechnoClass is asked.
bool BuildingClass::Can_Repair() const
{
    if (Type == nullptr || Strength <= 0 || !Type->ClickRepairable) {
        return false;
    }
    return TechnoClass::Can_Repair();
}

// The order of the tests matters: EMP refuses even a factory, a maker of mobile units is accepted
// without any UndeploysInto, and whatever is left must have something to undeploy into.
bool BuildingClass::Can_Player_Move() const
{
    if (Type == nullptr || Is_EMP_Locked()) {
        return false;
    }
    if (Makes_Mobile_Units(*Type)) {
        return true;
    }
    if (Type->ConstructionYard) {
        // A construction yard must pass these extra tests, and passing them is not yet a yes,
        // since UndeploysInto is still asked below.
        const bool repacks = Session.Type != GAME_NORMAL && Session.Options.MCVRepacks;
        if (!repacks || Owner == nullptr || !Owner->Is_Human_Control()) {
            return false;
        }
    }
    return Type->UndeploysInto != nullptr;
}

// Differs from Can_Player_Move: a building that can only undeploy is refused here, and EMP is not
// looked at.
bool BuildingClass::Accepts_Move_Orders() const
{
    return Type != nullptr && Makes_Mobile_Units(*Type);
}

int32_t BuildingClass::Flash_Brightness(int32_t brightness) const
{
    // This bit changes every two counts: 2, 3, 6 and 7 swing, while 0, 1, 4 and 5 leave the
    // brightness alone, so a count of 0 draws normally.
    if ((FlashCount & 2) == 0) {
        return brightness;
    }
    // Bright buildings flash darker and dark ones brighter: 1500 becomes 2000, 1501 becomes 1001.
    return brightness <= FLASH_MIDPOINT ? brightness + FLASH_SWING : brightness - FLASH_SWING;
}

const WideChar* BuildingClass::Full_Name() const
{
    if (Type == nullptr || Type->UIText == nullptr) {
        return TechnoClass::Full_Name();
    }
    return Type->UIText;
}

void BuildingClass::Radar_Add()
{
    if (TechnoSightRows.Radar_Add_Record != nullptr) {
        For_Foundation_Pixels(*this, [this](const Point2D& pixel) {
            TechnoSightRows.Radar_Add_Record(*this, pixel.X, pixel.Y);
        });
    }
    // Set even when no pixel was recorded, so the flag does not prove that the radar holds a
    // record.
    IsRadarTracked = true;
}

// The pixels given to Radar_Add are not remembered but worked out again, so the top left cell and
// the foundation must still be the same as then, or old records stay behind.
void BuildingClass::Radar_Remove()
{
    if (TechnoSightRows.Radar_Remove_Record != nullptr) {
        For_Foundation_Pixels(*this, [this](const Point2D& pixel) {
            TechnoSightRows.Radar_Remove_Record(*this, pixel.X, pixel.Y);
        });
    }
    IsRadarTracked = false;
}

void BuildingClass::Radar_Update()
{
    if (TechnoSightRows.Radar_Redraw_Record != nullptr) {
        For_Foundation_Pixels(*this,
                              [](const Point2D& pixel) { TechnoSightRows.Radar_Redraw_Record(pixel.X, pixel.Y); });
    }
}

int32_t BuildingClass::Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                                      int32_t locomotor_check)
{
    // Without a type there is no foundation to ask about.
    if (Type == nullptr) {
        return TechnoClass::Can_Enter_Cell(cell, facing, level, ignore_moving, locomotor_check);
    }
    if (cell == nullptr) {
        return MOVE_NO;
    }
    // A building that came from a vehicle and can turn back into one is refused only by the answer
    // 2; any other building needs Can_Occupy_Footprint to agree. Facing, level and the last two
    // arguments play no part in either case.
    if (Type->UndeploysInto != nullptr && IsFromVehicle) {
        return Type->Is_Foundation_Clear(cell->MapCoords, Owner) == 2 ? MOVE_NO : MOVE_OK;
    }
    return Type->Can_Occupy_Footprint(cell->MapCoords, Owner) ? MOVE_OK : MOVE_NO;
}

void BuildingClass::Detach_All(bool all)
{
    TechnoClass::Detach_All(all);
    if (Owner != nullptr && BuildingSlotRows.Factory_Detach != nullptr) {
        BuildingSlotRows.Factory_Detach(*Owner, *this);
    }
}

void BuildingClass::Update_Buildables()
{
    if (Type == nullptr || !IsPowered || Owner == nullptr || Owner != PlayerPtr ||
        BuildingSlotRows.Offer_Buildable == nullptr) {
        return;
    }
    // Generic because the four registries hold different types. The offer carries the registry
    // position, not a pointer. Only an answer of exactly 1 counts: Can_Build can also return -1,
    // which a plain truth test would take for yes.
    auto offer = [this](auto& types) {
        for (int32_t i = 0; i < types.Count(); ++i) {
            if (types[i] != nullptr && Owner->Can_Build(types[i], false, false) == 1) {
                BuildingSlotRows.Offer_Buildable(Type->Factory, i);
            }
        }
    };
    switch (Type->Factory) {
    case RTTI_AIRCRAFTTYPE:
        offer(AircraftTypeRegistry);
        break;
    case RTTI_BUILDINGTYPE:
        offer(BuildingTypeRegistry);
        break;
    case RTTI_INFANTRYTYPE:
        offer(InfantryTypeRegistry);
        break;
    case RTTI_UNITTYPE:
        offer(UnitTypeHeap);
        break;
    default:
        break;
    }
}

void BuildingClass::Cloak_Area_Add()
{
    if (const int32_t house = Cloak_House(*this); house != -1) {
        Lay_Cloak(*this, house);
    }
}

// Clearing must come before the other fields are laid again, or it would wipe the bits just
// restored where they overlap.
void BuildingClass::Cloak_Area_Remove()
{
    const int32_t house = Cloak_House(*this);
    if (house == -1) {
        return;
    }
    For_Area_Cells(*this, Cloak_Radius(*this), [house](CellClass& cell) { cell.Clear_Cloaked_By(house); });
    // The bit is shared: the house's other fields on the map lay theirs
    // again over the cells this one cleared.
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* other = Buildings[i];
        // Owners are compared by pointer, so `house` is right for the other building too.
        // Buildings in limbo or inactive are passed over and get no field laid.
        if (other != this && other->Owner == Owner && !other->InLimbo && other->IsActive && Cloak_Radius(*other) > 0) {
            Lay_Cloak(*other, house);
        }
    }
}

void BuildingClass::Detect_Area_Add()
{
    if (const int32_t house = Counter_House(*this); house != -1) {
        For_Area_Cells(*this, Detect_Radius(*this), [house](CellClass& cell) { cell.Disguise_Detect_Add(house); });
    }
}

// Must see the same centre, radius and owner as Detect_Area_Add did. The cells keep a count per
// house, so overlapping areas come apart without laying the others again, unlike the cloak bit.
void BuildingClass::Detect_Area_Remove()
{
    if (const int32_t house = Counter_House(*this); house != -1) {
        For_Area_Cells(*this, Detect_Radius(*this), [house](CellClass& cell) {
            // Where the count is already at nothing the removal is skipped, so it cannot be taken
            // below that.
            if (cell.Cell_Counter_B(house)) {
                cell.Disguise_Detect_Remove(house);
            }
        });
    }
}
