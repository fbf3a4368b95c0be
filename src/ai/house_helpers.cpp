/*
 * Keeps a house's tallies in step with its objects and picks places and targets around its base.
 * Object_Added and Object_Removed mirror each other on the kind counters and the storage capacity,
 * and the two factory counts do the same, so each gain needs its matching loss. Restart_Base sets
 * BaseCenter, from which the unit recall and the side and guard positions are worked out. Random
 * places draw from the scenario's generator. Steps that belong to other parts go through row
 * tables, and a null row is skipped.
 */
#include <algorithm>
#include <cstdint>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_helper_rows.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/sight_rings.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

HouseHelperRowTable HouseHelperRows;

std::vector<RowOwner> House_Helper_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, HouseHelperRows, Base_Planning,
                     "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over");
    return list;
}

void House_Object_Added(HouseClass& owner, TechnoClass& techno, bool flag)
{
    owner.Object_Added(&techno, flag);
}

void House_Object_Removed(HouseClass& owner, TechnoClass& techno)
{
    // Passing false means that ore held by the object is not paid out on this path.
    owner.Object_Removed(&techno, false);
}

namespace {

// The house's counter of present objects of the techno's kind; null for a
// kind it does not count.
CounterClass* Present_Counter(HouseClass& house, const TechnoClass& techno)
{
    // The null answer doubles as a filter: Object_Added and Object_Removed leave every tally alone
    // for such a kind.
    switch (techno.Get_RTTI()) {
    case RTTI_BUILDING: return &house.BuildingsActive;
    case RTTI_UNIT: return &house.UnitsActive;
    case RTTI_INFANTRY: return &house.InfantryActive;
    case RTTI_AIRCRAFT: return &house.AircraftActive;
    default: return nullptr;
    }
}

// The base's angles of Base_Side_Cell, sides 1 to 4.
constexpr double SIDE_ANGLES[4] = {1.5707483884323126, -9.587672516830327e-05, 4.712436918747274,
                                   3.141592653589793};
// Radians per step of a 16-bit binary angle, turned the other way.
constexpr double BINARY_ANGLE_STEP = -9.587672516830327e-05;
// Bounds for the radius in Point_Around_Base, so a tiny base still spreads its points and a huge
// one does not send them too far. A BaseRadius of 500 is used as 768, one of 5000 as 2048.
constexpr int32_t MIN_AROUND_RADIUS = 768;
constexpr int32_t MAX_AROUND_RADIUS = 2048;
// A vehicle this far below the ground is out of reach.
constexpr int32_t DEEPEST_TARGET = -20;
// The cell mark word has one bit per house number.
constexpr int32_t MARKED_HOUSES = 32;

Coordinate Moved(const Coordinate& from, double angle, double distance)
{
    // Y is subtracted, so a positive angle turns towards smaller Y. From (1000, 1000), an angle of
    // a quarter turn and a distance of 100 lead to about (1000, 900). Z is carried over and not
    // fitted to the ground at the new place.
    return Coordinate(Float_To_Long(from.X + Fast_Cos(angle) * distance),
                      Float_To_Long(from.Y - Fast_Sin(angle) * distance), from.Z);
}

const BuildingTypeClass* Building_Type_Of(const TechnoClass& techno)
{
    const auto* const building = techno.Get_RTTI() == RTTI_BUILDING ? static_cast<const BuildingClass*>(&techno)
                                                                      : nullptr;
    return building != nullptr ? building->Type : nullptr;
}

}  // namespace

void HouseClass::Object_Added(TechnoClass* object, bool)
{
    // A null object or one without a type ends at the counter test below, before any tally has
    // changed.
    const TechnoTypeClass* const type = object != nullptr ? object->Techno_Type_Class() : nullptr;
    CounterClass* const counter = type != nullptr ? Present_Counter(*this, *object) : nullptr;
    if (counter == nullptr) {
        return;
    }
    counter->Increment(type->Get_Heap_ID());
    if (const BuildingTypeClass* const building = Building_Type_Of(*object)) {
        PowerRecalcNeeded = true;
        // The sum is made in double, so it cannot overflow an integer before it is cut back to the
        // field's range.
        Capacity = Truncate_Saturated(double(Capacity) + building->Storage);
    }
}

void HouseClass::Object_Removed(TechnoClass* object, bool sell)
{
    const TechnoTypeClass* const type = object != nullptr ? object->Techno_Type_Class() : nullptr;
    CounterClass* const counter = type != nullptr ? Present_Counter(*this, *object) : nullptr;
    if (counter == nullptr) {
        return;
    }
    // Uses the same heap index as Object_Added, so the counter comes back to its earlier value.
    counter->Decrement(type->Get_Heap_ID());
    const BuildingTypeClass* const building = Building_Type_Of(*object);
    if (building == nullptr) {
        return;
    }
    PowerRecalcNeeded = true;
    Capacity = Truncate_Saturated(double(Capacity) - building->Storage);
    // A reference to the building's own load, so the reset at the end empties the building itself,
    // whether its ore was paid out or not.
    StorageClass& held = object->ResourceLoad;
    if (sell) {
        // The building's ore is paid out and leaves the house's stores.
        for (int32_t ore = 0; ore < StorageClass::SLOTS; ++ore) {
            const float amount = held.Get_Amount(ore);
            if (amount <= 0) {
                continue;
            }
            // Worked example: 10 units of one ore add 50 to the tally, and 10 times that ore's
            // value times the income multiplier to the credits. Fractions are cut off per slot,
            // not once for the whole load.
            HarvestedTally = Truncate_Saturated(HarvestedTally + amount * 5.0);
            Credits = Truncate_Saturated(Credits + amount * Ore_Value(ore) * Income_Multiplier());
            OreStorage.Decrease_Amount(amount, ore);
        }
    }
    // Otherwise its ore stays in the house's stores.
    held = StorageClass();
}

void HouseClass::Release_Base_Node(BuildingClass* building)
{
    if (building == nullptr || building->Type == nullptr) {
        return;
    }
    const int32_t type = building->Type->Get_Heap_ID();
    const Cell where = building->Top_Left_Cell();
    // Outside the normal game type, a base defence gives up its node entirely, type and place,
    // instead of keeping the place for a rebuild.
    const bool placeholder = building->Type->IsBaseDefense && Session.Type != GAME_NORMAL;
    // There is no early exit, because several nodes may name the same cell and each has to be
    // settled.
    for (int32_t i = 0; i < Base.Nodes.Count(); ++i) {
        BaseNodeClass& node = Base.Nodes[i];
        if (node.Where != where) {
            continue;
        }
        // A node for another type at this cell only loses its place; its type stays in the plan.
        if (node.Type != type) {
            node.Where = Cell();
            continue;
        }
        // A node of the same type keeps its place, and the frame of the loss is noted on the
        // house.
        ReplaceFrame = GameFrame;
        if (placeholder) {
            node.Type = -1;
            node.Where = Cell();
        }
    }
}

void HouseClass::Factory_Count_Add(BuildingClass* building)
{
    if (building != nullptr && building->Type != nullptr) {
        // Production_Counter may give null, in which case the building adds nothing.
        // Factory_Count_Remove asks with the same three arguments, so both reach the same counter.
        if (int32_t* const count = Production_Counter(building->Type->Factory, building->Type->Naval, 0)) {
            ++*count;
        }
    }
}

void HouseClass::Factory_Count_Remove(BuildingClass* building)
{
    if (building != nullptr && building->Type != nullptr) {
        if (int32_t* const count = Production_Counter(building->Type->Factory, building->Type->Naval, 0)) {
            --*count;
        }
    }
}

void HouseClass::Factory_Lost(RTTIType kind, bool naval, int32_t build_category)
{
    // The address of the house's slot is kept, not only the factory, because the slot is read
    // again and may be cleared at the end.
    FactoryClass** const slot = Factory_Of(Production_Slot(kind, naval, build_category));
    FactoryClass* const factory = slot != nullptr ? *slot : nullptr;
    if (factory == nullptr) {
        return;
    }
    // Walks backwards because Delete moves the later entries down; going forwards would skip the
    // entry after each deleted one.
    for (int32_t i = factory->QueuedObjects.Count() - 1; i >= 0; --i) {
        const TechnoTypeClass* const type = factory->QueuedObjects[i];
        if (type == nullptr || type->Who_Can_Build_Me(true, false, true, this) == nullptr) {
            factory->QueuedObjects.Delete(i);
        }
    }
    // The product in progress has three outcomes. With no builder by the first query it is
    // abandoned and the queue moves on. If only the second, differently flagged query fails, it is
    // suspended. Otherwise a suspended product starts again, unless the player put it on hold by
    // hand.
    if (TechnoClass* const object = factory->Get_Object()) {
        const TechnoTypeClass* const type = object->Techno_Type_Class();
        if (type == nullptr || type->Who_Can_Build_Me(true, false, true, this) == nullptr) {
            factory->Abandon();
            factory->Resume_Queue();
        } else if (type->Who_Can_Build_Me(true, true, true, this) == nullptr) {
            factory->Suspend(false);
            // Only the local player has a sidebar to refresh, so other houses skip this.
            if (this == PlayerPtr && HouseRows.Sidebar_Flag_Strip != nullptr) {
                HouseRows.Sidebar_Flag_Strip(type->Get_RTTI(), type->Get_Heap_ID());
            }
        } else if (factory->IsSuspended && !factory->IsManualHold) {
            factory->Start(false);
        }
    }
    // Resume_Queue may have begun a new product through the house.
    if (*slot == factory && factory->Get_Object() == nullptr && factory->QueuedObjects.Count() == 0) {
        *slot = nullptr;
        // The slot is cleared before the delete, so the house holds no pointer to a freed factory.
        delete factory;
    }
}

namespace {

void Adjust_Balance(HouseClass& house, int32_t& field, int32_t amount)
{
    if (Scen == nullptr) {
        return;
    }
    // The sum is made in 64 bits: 2147483000 plus 1000 would overflow 32 bits, but here it stops
    // at the upper limit. The field must hold its new value before the row below is called, as
    // that row receives only the house.
    field = Saturate_32(int64_t(field) + amount);
    if (HouseRows.Buildings_Power_State != nullptr) {
        HouseRows.Buildings_Power_State(house);
    }
    // The house's event interface has no operations in this program: its
    // advised sinks have nothing to be called with when low power changes.
}

}  // namespace

void HouseClass::Adjust_Power(int32_t amount)
{
    Adjust_Balance(*this, Power, amount);
}

void HouseClass::Adjust_Drain(int32_t amount)
{
    Adjust_Balance(*this, Drain, amount);
}

void HouseClass::Restart_Base()
{
    // Without a construction yard nothing changes, and the old base centre stays.
    BuildingClass* const yard = Construction_Yard();
    if (yard == nullptr) {
        return;
    }
    const Cell cell = yard->Get_Cell();
    BaseCenter = TheMap[cell]->Center_Coord();
    if (Session.Type != GAME_NORMAL && !Is_Human_Control()) {
        Ally_Computer_Houses();
    }
    // A plan that already has nodes is kept; only its first node and its centre are moved to the
    // yard below.
    if (Base.Nodes.Count() == 0 && HouseHelperRows.Base_Planning != nullptr) {
        // Planning runs with ScenarioInit at 0, and the earlier value is put back afterwards. An
        // early exit added between these lines would leave the global changed.
        const int32_t init = ScenarioInit;
        ScenarioInit = 0;
        HouseHelperRows.Base_Planning(*this);
        ScenarioInit = init;
    }
    // Tested again, since planning may just have made the first nodes.
    if (Base.Nodes.Count() > 0) {
        Base.Nodes[0].Where = cell;
    }
    Base.CenterCell = cell;
}

void HouseClass::Recall_Units()
{
    const Cell place = TheMap.Find_Nearby_Cell(Cell_Of(BaseCenter), SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false, 4, 4,
                                               false, false, false, true, Cell(0, 0), false);
    // Cell (0, 0) is the search's answer for no place found; the units then keep their orders.
    if (place == Cell(0, 0)) {
        return;
    }
    // The target lies one cell in from the found corner on both axes: a corner at (40, 50) sends
    // the units to (41, 51).
    CellClass* const destination = TheMap[Cell(place.X + 1, place.Y + 1)];
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const techno = Technos[i];
        const RTTIType kind = techno->Get_RTTI();
        if (techno->Owner != this || !techno->IsFoot || kind == RTTI_AIRCRAFT) {
            continue;
        }
        const TechnoTypeClass* const type = techno->Techno_Type_Class();
        // Vehicles that can deploy into a construction yard are left out, so a recall does not
        // interrupt them on their way to found a base.
        if (kind == RTTI_UNIT && type != nullptr && type->DeploysInto != nullptr &&
            type->DeploysInto->ConstructionYard) {
            continue;
        }
        techno->Assign_Destination(destination, true);
        // The archived target is dropped so that the unit does not turn back to it after the move.
        techno->ArchiveTarget = nullptr;
        techno->Assign_Mission(MISSION_MOVE, false);
    }
}

void HouseClass::Special_For_All()
{
    if (HouseHelperRows.Cheer != nullptr) {
        for (int32_t i = 0; i < Technos.Count(); ++i) {
            if (Technos[i]->Owner == this) {
                HouseHelperRows.Cheer(*Technos[i]);
            }
        }
    }
    // The sound is played once per call, however many technos cheered, and also when the cheer row
    // is null.
    if (Rules != nullptr && HouseRows.Play_Sound != nullptr) {
        HouseRows.Play_Sound(Rules->CheerSound, 1.0f, 0x2000);
    }
}

void HouseClass::Start_Power_Blackout(int32_t frames)
{
    PowerBlackoutTimer.Start(frames);
    PowerRecalcNeeded = true;
}

void HouseClass::Start_Radar_Blackout(int32_t frames)
{
    RadarBlackoutTimer.Start(frames);
    RadarRecalcNeeded = true;
}

bool HouseClass::Near_Own_Building(const BuildingTypeClass* type, const Cell& corner) const
{
    if (Session.Type == GAME_NORMAL) {
        return true;
    }
    // The ID limit protects the shift below: shifting a 32-bit value by 32 or more is undefined.
    if (type == nullptr || ID < 0 || ID >= MARKED_HOUSES || Rules == nullptr) {
        return false;
    }
    const uint32_t bit = uint32_t(1) << ID;
    const int32_t s = Rules->AIBaseSpacing;
    // Both ends are inclusive, and the reach is longer on the far side. With a spacing of 3, a
    // corner at X 50 and a width of 2, X runs from 46 to 58. One marked cell in the area is
    // enough.
    for (int32_t y = corner.Y - s - 1; y <= corner.Y + type->Height() + 2 * s; ++y) {
        for (int32_t x = corner.X - s - 1; x <= corner.X + type->Width() + 2 * s; ++x) {
            if ((TheMap[Cell(x, y)]->HouseMarks & bit) != 0) {
                return true;
            }
        }
    }
    return false;
}

Cell HouseClass::Base_Side_Cell(int32_t side) const
{
    // Side 1 lies towards smaller Y, 2 towards larger X, 3 towards larger Y and 4 towards smaller
    // X, each three base radii from the centre. Any other number gives the centre's own cell.
    if (side < 1 || side > 4) {
        return Cell_Of(BaseCenter);
    }
    return Cell_Of(Moved(BaseCenter, SIDE_ANGLES[side - 1], 3.0 * BaseRadius));
}

Cell HouseClass::Point_Around_Base(int32_t mode) const
{
    if (Scen == nullptr) {
        return Cell_Of(BaseCenter);
    }
    R250RandomClass& random = Scen->RandomNumber;
    const int32_t radius = std::clamp(BaseRadius, MIN_AROUND_RADIUS, MAX_AROUND_RADIUS);
    // Modes 1 to 4 pick the quarter around the matching side of Base_Side_Cell; anything else
    // becomes 0, a scatter around the centre.
    if (mode < 1 || mode > 4) {
        mode = 0;
    }
    Coordinate point;
    if (mode == 0) {
        const int32_t distance = random(0, radius);
        Coord_Scatter(point, BaseCenter, distance, false, random);
    } else {
        // The distance is drawn before the angle. Both come from the scenario's shared generator,
        // so changing the order or the number of draws changes every later result from it. A
        // radius of 768 gives distances from 768 to 1536.
        const int32_t distance = random(radius, 2 * radius);
        const int32_t angle = random((mode - 1) * 0x4000, mode * 0x4000 - 1);
        // Half a quarter is taken off to centre the range on its side. Mode 1 draws 0 to 0x3FFF,
        // which becomes -0x2000 to 0x1FFF and then about 135 down to 45 degrees. In mode 3 the
        // cast wraps values past 0x7FFF, which is harmless as it amounts to a full turn.
        const int32_t turned = static_cast<int16_t>(angle - 0x2000);
        point = Moved(BaseCenter, (turned - 0x3FFF) * BINARY_ANGLE_STEP, distance);
    }
    // A default coordinate counts as no point. A side mode falls back to mode 0 once, and mode 0
    // falls back to the centre, so the recursion ends after one step.
    if (point == Coordinate()) {
        return mode == 0 ? Cell_Of(BaseCenter) : Point_Around_Base(0);
    }
    const Cell cell = Cell_Of(point);
    // A point outside the local area is pulled back into it instead of being drawn again.
    return TheMap.In_Local_Area(cell, true) ? cell : TheMap.Clamp_To_Local_Area(cell);
}

Cell HouseClass::Guard_Position(TechnoClass* techno) const
{
    if (techno == nullptr || Scen == nullptr) {
        return Cell(0, 0);
    }
    // The three ratings are only tested for a zero sum: an armed techno gets a random side in the
    // outer ring, an unarmed one a place nearer the centre.
    const int32_t combat = techno->Anti_Air_Rating() + techno->Anti_Armor_Rating() + techno->Anti_Infantry_Rating();
    const int32_t mode = combat != 0 ? Scen->RandomNumber(1, 4) : 0;
    const Cell around = Point_Around_Base(mode);
    const TechnoTypeClass* const type = techno->Techno_Type_Class();
    if (type == nullptr) {
        return around;
    }
    // Winged types search as tracked ones, so that they are given a place on the ground.
    const ::SpeedType speed = type->SpeedType == SPEED_WINGED ? SPEED_TRACK : type->SpeedType;
    const int32_t movement_zone = type->MovementZone;
    // The zone is taken where the techno stands now, which ties the search to ground it can reach.
    // A type with a negative movement zone passes -1.
    const int32_t zone = movement_zone >= 0 ? TheMap.Zone_At(techno->Get_Cell(), movement_zone, techno->OnBridge) : -1;
    return TheMap.Find_Nearby_Cell(around, speed, zone, movement_zone, false, 1, 1, false, false, false, true,
                                   Cell(0, 0), false);
}

UnitClass* HouseClass::Find_Nearest_Target(const Coordinate& coord) const
{
    const Cell centre = Cell_Of(coord);
    UnitClass* best = nullptr;
    int64_t best_distance = 0;
    for (const Cell& offset : SightRingOffsets) {
        Cell at = centre;
        at += offset;
        if (!TheMap.Cell_Exists(at)) {
            continue;
        }
        // The cell's unit may be absent or of another kind, so its kind is checked before the
        // cast.
        ObjectClass* const object = TheMap[at]->Cell_Unit(false);
        if (object == nullptr || object->Get_RTTI() != RTTI_UNIT) {
            continue;
        }
        auto* const vehicle = static_cast<UnitClass*>(object);
        const HouseClass* const owner = vehicle->Owner;
        if (vehicle->InLimbo || owner == nullptr || Is_Ally(owner) || owner->Which_Zone(vehicle->Center_Coord()) != -1 ||
            vehicle->Get_Height() < DEEPEST_TARGET || vehicle->CloakState == 2) {
            continue;
        }
        // Measured in 64 bits from the exact coordinate, not from the centre cell, which leaves
        // room for the doubling below.
        int64_t distance = Coord_Distance_3D(coord, vehicle->Center_Coord());
        // Vehicles that can shoot at aircraft count as twice as far. One at 600 is weighed as 1200
        // and loses to a harmless one at 1000, but still wins when nothing nearer is found.
        if (vehicle->Anti_Air_Rating() > 0) {
            distance *= 2;
        }
        // The strict comparison keeps the earlier one in ring order when two weigh the same.
        if (best == nullptr || distance < best_distance) {
            best = vehicle;
            best_distance = distance;
        }
    }
    return best;
}

void HouseClass::Reveal_Objects_To(HouseClass* house)
{
    if (house == nullptr) {
        return;
    }
    const int32_t country = house->Type != nullptr ? house->Type->CountryIndex : -1;
    // The mask goes by country, not by house number, so houses of the same country share a bit:
    // country 5 sets 0x20. A country outside 0 to 31 sets none.
    if (country >= 0 && country < 32) {
        RevealMask |= uint32_t(1) << country;
    }
    // The mask is set for any house, but the map is opened only when the receiver is the local
    // player.
    if (house != PlayerPtr) {
        return;
    }
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const techno = Technos[i];
        const TechnoTypeClass* const type = techno->Techno_Type_Class();
        if (techno->Owner == this && !techno->InLimbo && type != nullptr) {
            TheMap.Reveal_Area(techno->Center_Coord(), type->Sight, house, false, 0, false, false, true);
        }
    }
}

Cell HouseClass::Find_Upgradable_Building(const BuildingTypeClass* upgrade) const
{
    const int32_t index = upgrade != nullptr ? BuildingTypeClass::From_Name(upgrade->PowersUpBuilding) : -1;
    const BuildingTypeClass* const base = index >= 0 ? BuildingTypeRegistry[index] : nullptr;
    if (base == nullptr) {
        return Cell(0, 0);
    }
    const BuildingClass* found = nullptr;
    // Starts above the base type's own upgrade count, 12 for a type with 2, so that a building
    // with any level up to that count can be chosen.
    int32_t fewest = base->Upgrades + 10;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        const BuildingClass* const building = Buildings[i];
        if (building->Owner != this || building->Type != base || !building->Can_Accept_Upgrade(*upgrade, this)) {
            continue;
        }
        // With -1 the building with the fewest upgrades wins, the first one on a tie. Otherwise
        // only buildings at level 0 qualify, and the last of them in the list is taken.
        if (upgrade->PowersUpToLevel == -1) {
            if (building->UpgradeLevel < fewest) {
                fewest = building->UpgradeLevel;
                found = building;
            }
        } else if (building->UpgradeLevel == 0) {
            found = building;
        }
    }
    return found != nullptr ? Cell_Of(found->Center_Coord()) : Cell(0, 0);
}
