/*
 * Keeps a house's owned counts as objects come and go, decides whether it may build a type, and
 * works out where its base lies and how well each side is defended. Can_Build takes a verdict from
 * Requirements and goes on to Build_Limit when that verdict is -1. Recalc_Center sets BaseCenter
 * and BaseRadius, which Which_Zone reads, so a zone means something only after the centre is
 * computed. The active building counters answer the prerequisite tests, while the owned counters
 * kept by Track answer the build limit and Find_Building. Selling walls and testing whether a
 * building may be placed work directly on map cells.
 */
#include <algorithm>
#include <cstdint>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/map_rows.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "display/screen_rows.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/unit_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "net/session/session.h"
#include "rules/movement_zone_type.h"
#include "rules/speed_type.h"
#include "objects/core/mission_type.h"

namespace {

// The owned totals a techno counts in: its kind's total (and, for a naval
// vehicle without room for passengers, the naval total), its per-type
// counter and its ever-owned tally. Null for kinds the house does not count.
struct TrackingSlots {
    // Null marks a kind that is not counted; Track tests this pointer before it touches the other
    // slots.
    int32_t* Total = nullptr;
    int32_t* Naval = nullptr;
    CounterClass* Owned = nullptr;
    // Grows with each object counted in and is left alone when one is counted out.
    TypeCountTable* EverOwned = nullptr;
};

// Hands out pointers into the house, so that Track can add and subtract through the same code. The
// choice rests on the object's kind and its type's fields, so counting out reaches the same
// counters that counting in did.
TrackingSlots Tracking_Slots(HouseClass& house, const TechnoClass& techno, const TechnoTypeClass& type)
{
    TrackingSlots slots;
    switch (techno.Get_RTTI()) {
    case RTTI_UNIT:
        slots = {&house.CurUnits, nullptr, &house.UnitsOwned, &house.UnitsEverOwned};
        // Such a vehicle is counted twice, in CurUnits and in CurNavalUnits; a naval transport
        // counts in CurUnits alone.
        if (type.Naval && type.Passengers == 0) {
            slots.Naval = &house.CurNavalUnits;
        }
        break;
    case RTTI_AIRCRAFT:
        slots = {&house.CurAircraft, nullptr, &house.AircraftOwned, &house.AircraftEverOwned};
        break;
    case RTTI_INFANTRY:
        slots = {&house.CurInfantry, nullptr, &house.InfantryOwned, &house.InfantryEverOwned};
        break;
    case RTTI_BUILDING: {
        // A building that packs up into a vehicle counts as one, except the
        // construction yard.
        const auto& building = static_cast<const BuildingTypeClass&>(type);
        const bool vehicle = type.UndeploysInto != nullptr && !building.ConstructionYard;
        // The per-type counters stay the building ones even when the total is CurUnits, because
        // they are indexed by the type's heap ID among buildings.
        slots = {vehicle ? &house.CurUnits : &house.CurBuildings, nullptr, &house.BuildingsOwned,
                 &house.BuildingsEverOwned};
        break;
    }
    default:
        break;
    }
    return slots;
}

// Counts the techno in (+1) or out (-1); the ever-owned tally only counts
// it in. The techno's tracked flag keeps the two in step: one counted in
// is not counted again, one never counted in is never counted out, so the
// totals are the live objects whenever they come and go.
void Track(HouseClass& house, TechnoClass* techno, int32_t step)
{
    const TechnoTypeClass* const type = techno != nullptr ? techno->Techno_Type_Class() : nullptr;
    // A null techno leaves the type null as well, so the flag is read from a real object only.
    if (type == nullptr || techno->FlagL == (step > 0)) {
        return;
    }
    // Set before the Insignificant test, so an insignificant object is marked too. Its removal
    // then clears the mark and changes no total either.
    techno->FlagL = step > 0;
    if (type->Insignificant) {
        return;
    }
    const TrackingSlots slots = Tracking_Slots(house, *techno, *type);
    if (slots.Total == nullptr) {
        return;
    }
    *slots.Total += step;
    if (slots.Naval != nullptr) {
        *slots.Naval += step;
    }
    if (step > 0) {
        slots.Owned->Increment(type->Get_Heap_ID());
        slots.EverOwned->Increment(type->Get_Heap_ID());
    } else {
        slots.Owned->Decrement(type->Get_Heap_ID());
    }
}

}  // namespace

void HouseClass::Tracking_Add(TechnoClass* techno) { Track(*this, techno, 1); }

void HouseClass::Tracking_Remove(TechnoClass* techno) { Track(*this, techno, -1); }

namespace {

// Two cells of 256 leptons: even a one-building base gets some room around its centre.
constexpr int32_t MIN_RADIUS = 512;
constexpr int32_t CELL_LEPTONS = 256;
constexpr int32_t HALF_CELL = 128;
constexpr double HALF_PI = 1.5707963267948966;
// Turns radians into a 16-bit angle whose full turn is about 65536 steps. The minus sign reverses
// the direction of rotation.
constexpr double BINARY_ANGLE_SCALE = -10430.06;

// Asks the counter of active buildings, not of owned ones, so owning a building is not enough by
// itself. A null type is not active.
bool Active(const HouseClass& house, const BuildingTypeClass* type)
{
    return type != nullptr && house.BuildingsActive.Value(type->Get_Heap_ID()) > 0;
}

// One active building out of the list is enough. An empty list gives false, which is why a type
// without a PrerequisiteOverride does not slip past the other requirements. Indices outside the
// registry are skipped.
bool Any_Active(const HouseClass& house, const TypeList<int32_t>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        const int32_t index = list[i];
        if (index >= 0 && index < BuildingTypeRegistry.Count() && Active(house, BuildingTypeRegistry[index])) {
            return true;
        }
    }
    return false;
}

// The rules list a group code (-1 POWER .. -6 PROC) stands for.
const TypeList<int32_t>* Group_List(int32_t code)
{
    if (Rules == nullptr) {
        return nullptr;
    }
    switch (code) {
    case -1: return &Rules->PrerequisitePower;
    case -2: return &Rules->PrerequisiteFactory;
    case -3: return &Rules->PrerequisiteBarracks;
    case -4: return &Rules->PrerequisiteRadar;
    case -5: return &Rules->PrerequisiteTech;
    case -6: return &Rules->PrerequisiteProc;
    default: return nullptr;
    }
}

// Looks at the queued mission too, so a building that has been told to sell stops counting before
// the sale has begun.
bool Is_Selling(const BuildingClass& building)
{
    return building.Get_Mission() == MISSION_SELLING || building.MissionQueue == MISSION_SELLING;
}

// An upgrade is met when any upgrade-ready building of list 1 that is out
// of limbo and not being sold holds it.
bool Upgrade_Met(const HouseClass& house, const BuildingTypeClass* upgrade)
{
    const TypeList<BuildingClass*>& list = house.BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        const BuildingClass* const building = list[i];
        if (building == nullptr || building->InLimbo || !building->IsUpgradeReady || Is_Selling(*building)) {
            continue;
        }
        for (const BuildingTypeClass* held : building->Upgrades) {
            if (held != nullptr && held == upgrade) {
                return true;
            }
        }
    }
    return false;
}

// A negative number is a group code and any other number is an index into the building types. For
// example, -1 is met by one active building from PrerequisitePower, while -7 has no list and is
// therefore not met.
bool Prerequisite_Met(const HouseClass& house, int32_t p)
{
    if (p < 0) {
        const TypeList<int32_t>* const group = Group_List(p);
        return group != nullptr && Any_Active(house, *group);
    }
    if (p >= BuildingTypeRegistry.Count()) {
        return false;
    }
    const BuildingTypeClass* const type = BuildingTypeRegistry[p];
    if (type == nullptr) {
        return false;
    }
    // A type that names a building to power up is an upgrade. It is held in the Upgrades of its
    // host, so it is looked up there instead of in the active counter.
    if (type->PowersUpBuilding[0] == '\0') {
        return Active(house, type);
    }
    return Upgrade_Met(house, type);
}

// 1 << country, or no bit for a country outside the mask.
uint32_t Country_Bit(const HouseClass& house)
{
    const int32_t country = house.Type != nullptr ? house.Type->CountryIndex : -1;
    return country >= 0 && country < 32 ? uint32_t(1) << country : 0;
}

// The house keeps one mask of extra owners for each kind of object. A single country shared
// between that mask and the required ones is enough.
bool Extra_Owner(const HouseClass& house, const TechnoTypeClass& type, uint32_t required)
{
    switch (type.Get_RTTI()) {
    case RTTI_INFANTRYTYPE: return (house.ExtraInfantryOwners & required) != 0;
    case RTTI_UNITTYPE: return (house.ExtraUnitOwners & required) != 0;
    case RTTI_AIRCRAFTTYPE: return (house.ExtraAircraftOwners & required) != 0;
    case RTTI_BUILDINGTYPE: return (house.ExtraBuildingOwners & required) != 0;
    default: return false;
    }
}

// A super weapon that the shell may switch off, while it is switched off.
bool Super_Disabled(const HouseClass& house, const TechnoTypeClass& type)
{
    if (Rules == nullptr || Rules->SuperWeaponsAllowed || type.Get_RTTI() != RTTI_BUILDINGTYPE) {
        return false;
    }
    // The cast relies on the kind test just above; for another kind of type it would be invalid.
    const int32_t index = static_cast<const BuildingTypeClass&>(type).SuperWeapon;
    if (index < 0 || index >= house.Supers.Count()) {
        return false;
    }
    const SuperClass* const super = house.Supers[index];
    return super != nullptr && super->Type != nullptr && super->Type->DisableableFromShell;
}

// 1 when met, 0 when not, -1 to go on to the build limit.
int32_t Requirements(const HouseClass& house, const TechnoTypeClass& type)
{
    // The override comes first, so one active building from its list skips the tech level, stolen
    // tech, country and prerequisite tests. The build limit still applies.
    if (Any_Active(house, type.PrerequisiteOverride)) {
        return -1;
    }
    if (type.TechLevel == -1) {
        return 0;
    }
    if ((type.RequiresStolenAlliedTech && !house.HasStolenAlliedTech) ||
        (type.RequiresStolenSovietTech && !house.HasStolenSovietTech)) {
        return 0;
    }
    const uint32_t bit = Country_Bit(house);
    // A mask with all bits set stands for no restriction. It has to be tested by itself, because a
    // house without a usable country has bit 0 and would fail against any mask.
    if (type.RequiredHouses != 0xFFFFFFFFu && (type.RequiredHouses & bit) == 0 &&
        !Extra_Owner(house, type, type.RequiredHouses)) {
        return 0;
    }
    // Here too all bits set means no restriction, not that every country is forbidden.
    if (type.ForbiddenHouses != 0xFFFFFFFFu && (type.ForbiddenHouses & bit) != 0) {
        return 0;
    }
    if (Super_Disabled(house, type)) {
        return 0;
    }
    if (type.TechLevel > house.TechLevel) {
        return 0;
    }
    // A house not under human control is done here: the verdict 1 makes Can_Build return at once,
    // without the prerequisite list or the build limit.
    if (!house.Is_Human_Control()) {
        return 1;
    }
    for (int32_t i = 0; i < type.Prerequisite.Count(); ++i) {
        if (!Prerequisite_Met(house, type.Prerequisite[i])) {
            return 0;
        }
    }
    return -1;
}

// A positive limit caps what the house owns now, while zero or a negative one caps the built
// counter. The result is 1 when there is room, 0 when a built limit is used up and -1 when the
// owned limit is reached. With BuildLimit -3 and 3 built, 3 >= 3 gives 0; with BuildLimit 0 the
// answer is 0 from the start.
int32_t Build_Limit(const HouseClass& house, const TechnoTypeClass& type, bool allow_if_in_production)
{
    const CounterClass* built = nullptr;
    const CounterClass* owned = nullptr;
    switch (type.Get_RTTI()) {
    case RTTI_UNITTYPE: built = &house.UnitsBuilt, owned = &house.UnitsOwned; break;
    case RTTI_BUILDINGTYPE: built = &house.BuildingsBuilt, owned = &house.BuildingsOwned; break;
    case RTTI_AIRCRAFTTYPE: built = &house.AircraftBuilt, owned = &house.AircraftOwned; break;
    case RTTI_INFANTRYTYPE: built = &house.InfantryBuilt, owned = &house.InfantryOwned; break;
    default: return 1;
    }
    const int32_t index = type.Get_Heap_ID();
    // Held in 64 bits so that negating even the lowest 32-bit value cannot overflow.
    const int64_t limit = type.BuildLimit;
    if (limit <= 0) {
        return built->Value(index) >= -limit ? 0 : 1;
    }
    const int32_t count = owned->Value(index);
    if (count < limit) {
        return 1;
    }
    if (!allow_if_in_production) {
        return -1;
    }
    // Infantry must stand exactly at the limit to go on to the factory test; the other kinds may
    // also be above it.
    if (type.Get_RTTI() == RTTI_INFANTRYTYPE && count != limit) {
        return -1;
    }
    // At the limit, the answer is still 1 if a factory is already producing the type. Without the
    // hook the limit stands.
    return HouseRows.Factory_Producing != nullptr && HouseRows.Factory_Producing(house, type) ? 1 : -1;
}

// The table root of the three-dimensional distance, truncated; squares and
// result in 64 bits, so a far coordinate stays far.
int64_t Distance_Between(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    return static_cast<int64_t>(Fast_Sqrt(static_cast<double>(dx * dx + dy * dy + dz * dz)));
}

// Cell 3 gives 3 * 256 + 128 = 896 on its axis. The height is left at 0.
Coordinate Cell_Centre(const Cell& cell)
{
    return Coordinate(cell.X * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, 0);
}

// Shared by all three passes of Recalc_Center, so the weights, the distances and the zone sums
// cover the same buildings.
bool Counts_For_Center(const BuildingClass* building)
{
    return building != nullptr && !building->InLimbo && building->Strength > 0 && building->Type != nullptr;
}

}  // namespace

// The list's order is the order of preference. A house whose country does not fit the mask has bit
// 0 and gets null.
UnitTypeClass* HouseClass::First_Owned_Type(const TypeList<UnitTypeClass*>& list) const
{
    const uint32_t bit = Country_Bit(*this);
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && (list[i]->Get_Ownable() & bit) != 0) {
            return list[i];
        }
    }
    return nullptr;
}

// 1 means the type may be built, 0 that it may not, and -1 that its owned limit is reached. As -1
// is nonzero, callers have to compare with 1 and not test for truth. The -1 of Requirements does
// not leave this method; one that does comes from Build_Limit.
int32_t HouseClass::Can_Build(const TechnoTypeClass* type, bool skip_requirements, bool allow_if_in_production) const
{
    if (type == nullptr) {
        return 0;
    }
    if (!skip_requirements) {
        const int32_t verdict = Requirements(*this, *type);
        if (verdict != -1) {
            return verdict;
        }
    }
    return Build_Limit(*this, *type, allow_if_in_production);
}

// Takes the cost-weighted mean of the buildings as the centre, moves it to a nearby cell fit for a
// base, derives the radius from the distances and then sums the defence ratings by zone. Each step
// needs the result of the one before.
void HouseClass::Recalc_Center()
{
    // Everything is cleared first, so an early return leaves no values from an earlier layout
    // behind.
    BaseCenter = Coordinate();
    BaseRadius = 0;
    for (ZoneTallyStruct& tally : ZoneTallies) {
        tally = ZoneTallyStruct();
    }
    // CurBuildings leaves out buildings that pack up into vehicles, apart from construction yards,
    // so a house with nothing but such buildings keeps a zero centre.
    if (CurBuildings == 0) {
        return;
    }
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    int64_t weight = 0;
    int64_t sum_x = 0;
    int64_t sum_y = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        const BuildingClass* const building = list[i];
        if (!Counts_For_Center(building)) {
            continue;
        }
        // A building costing 800 weighs 1 and one costing 2500 weighs 3. The added 1 keeps cheap
        // buildings in the mean.
        const int64_t w = building->Type->Cost_Of(const_cast<HouseClass*>(this)) / 1000 + 1;
        const Coordinate centre = building->Center_Coord();
        weight += w;
        sum_x += w * centre.X;
        sum_y += w * centre.Y;
    }
    // No listed building counted; leaving here avoids a division by zero below.
    if (weight == 0) {
        BaseRadius = MIN_RADIUS;
        return;
    }
    const Cell mean(static_cast<int16_t>(sum_x / weight / CELL_LEPTONS),
                    static_cast<int16_t>(sum_y / weight / CELL_LEPTONS));
    Cell free = TheMap.Find_Nearby_Cell(mean, SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false, 1, 1, false, false, false,
                                        true, Cell(0, 0), false);
    // A zero cell is taken as nothing found, and the mean itself serves instead.
    if (free == Cell(0, 0)) {
        free = mean;
    }
    BaseCenter = Cell_Centre(free);
    if (weight <= 1) {
        BaseRadius = MIN_RADIUS;
        return;
    }
    int64_t distances = 0;
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (Counts_For_Center(list[i])) {
            distances += Distance_Between(BaseCenter, list[i]->Center_Coord());
        }
    }
    // The sum of the distances over the total weight, but at least MIN_RADIUS. Two buildings 2000
    // leptons away with weights 1 and 3 give 4000 / 4 = 1000.
    BaseRadius = static_cast<int32_t>(std::max<int64_t>(distances / weight, MIN_RADIUS));
    for (int32_t i = 0; i < list.Count(); ++i) {
        const BuildingClass* const building = list[i];
        if (!Counts_For_Center(building)) {
            continue;
        }
        // Must come after BaseCenter and BaseRadius are set, since Which_Zone measures against
        // both.
        const int32_t zone = Which_Zone(building->Center_Coord());
        if (zone == -1) {
            continue;
        }
        int32_t* const sums = ZoneTallies[zone].Sums;
        sums[0] += building->Anti_Air_Rating();
        sums[1] += building->Anti_Armor_Rating();
        sums[2] += building->Anti_Infantry_Rating();
    }
}

// Zone 0 is the core, within the radius; 1 to 4 are the sides around it and -1 is outside the
// base. A zero coordinate is taken as no position.
int32_t HouseClass::Which_Zone(const Coordinate& coord) const
{
    if (coord == Coordinate()) {
        return -1;
    }
    const int64_t distance = Distance_Between(BaseCenter, coord);
    if (distance <= BaseRadius) {
        return 0;
    }
    // With a radius of 512, a distance of 512 is still the core, 2048 is on a side and 2049 is
    // outside. The product is taken in 64 bits so that it cannot overflow.
    if (distance > int64_t(BaseRadius) * 4) {
        return -1;
    }
    // Y is subtracted the other way round from X, which flips that axis for the angle. A point
    // straight towards greater X ends up as direction 0x40, zone 1; one towards greater Y as 0x80,
    // zone 2.
    const double angle = Fast_Atan2(double(BaseCenter.Y) - coord.Y, double(coord.X) - BaseCenter.X);
    const auto binary = static_cast<uint16_t>(static_cast<int32_t>((angle - HALF_PI) * BINARY_ANGLE_SCALE));
    // Rounds the 16-bit angle to the nearest of 256 directions. 65535 gives 511, then 256, which
    // wraps to 0 in eight bits and so joins the directions at the start of the circle.
    const auto dir = static_cast<uint8_t>(((binary / 128) + 1) / 2);
    if (dir >= 0x20 && dir < 0x60) {
        return 1;
    }
    if (dir >= 0x60 && dir < 0xA0) {
        return 2;
    }
    if (dir >= 0xA0 && dir < 0xE0) {
        return 3;
    }
    // What remains is 0xE0 to 0xFF and 0x00 to 0x1F, a quarter that spans the wrap and so cannot
    // be written as one range.
    return 4;
}

int32_t HouseClass::Which_Zone(const ObjectClass* object) const
{
    return object != nullptr ? Which_Zone(object->Center_Coord()) : -1;
}

// Goes through the cell's centre, so cell (0, 0) becomes (128, 128) and is measured like any other
// cell, not taken as no position.
int32_t HouseClass::Which_Zone(const Cell& cell) const
{
    return Which_Zone(Cell_Centre(cell));
}

// The owned counter spares the walk when the house has none of the type. Zone -1 accepts a
// building wherever it stands; otherwise the first in list order within the zone is returned, or
// null.
BuildingClass* HouseClass::Find_Building(int32_t type, int32_t zone) const
{
    if (BuildingsOwned.Value(type) == 0) {
        return nullptr;
    }
    const TypeList<BuildingClass*>& list = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < list.Count(); ++i) {
        BuildingClass* const building = list[i];
        if (building == nullptr || building->InLimbo || building->Type == nullptr ||
            building->Type->Get_Heap_ID() != type) {
            continue;
        }
        if (zone == -1 || Which_Zone(building) == zone) {
            return building;
        }
    }
    return nullptr;
}

void HouseClass::Sell_Wall(const Cell& cell, bool quiet)
{
    if (cell == Cell() || !TheMap.Cell_Exists(cell)) {
        return;
    }
    CellClass& here = *TheMap[cell];
    const int32_t overlay = here.OverlayTypeIndex;
    if (overlay < 0 || overlay >= OverlayTypeRegistry.Count() || here.OverlayOwnerIndex == -1) {
        return;
    }
    const HouseClass* const owner = Find_By_ID(here.OverlayOwnerIndex);
    const OverlayTypeClass* const wall = OverlayTypeRegistry[overlay];
    if (owner == nullptr || !owner->Is_Human_Control() || wall == nullptr || !wall->Wall) {
        return;
    }
    const BuildingTypeClass* source = nullptr;
    // The search runs from the overlay back to a building type that turns into it. The first match
    // decides whether the wall may be sold.
    for (int32_t i = 0; i < BuildingTypeRegistry.Count() && source == nullptr; ++i) {
        if (BuildingTypeRegistry[i] != nullptr && BuildingTypeRegistry[i]->ToOverlay == wall) {
            source = BuildingTypeRegistry[i];
        }
    }
    if (source == nullptr || source->Unsellable) {
        return;
    }
    if (this == PlayerPtr && !quiet && HouseRows.Play_Sound != nullptr && Rules != nullptr) {
        HouseRows.Play_Sound(Rules->SellSound, 1.0f, 0x2000);
    }
    // The three overlay fields are cleared before the calls below, so that attributes, neighbours,
    // radar and passability are worked out for a cell without its wall.
    here.OverlayTypeIndex = -1;
    here.OverlayData = 0;
    here.OverlayOwnerIndex = -1;
    here.Recalc_Attributes(-1);
    // Every second direction, so four neighbours are updated. NullCell stands for a missing
    // neighbour and is left alone.
    for (const int32_t direction : {0, 2, 4, 6}) {
        CellClass* const next = here.Adjacent_Cell(direction);
        if (next != &MapClass::NullCell) {
            next->Wall_Update();
        }
    }
    if (MapRows.Radar_Mark_Cell != nullptr) {
        MapRows.Radar_Mark_Cell(cell);
    }
    TheMap.Patch_Zone_Passable(cell);
    TheMap.Update_Subzones(cell);
}

int32_t House_Base_Sector(HouseClass& house, const Cell& cell)
{
    return house.Base_Sector(cell);
}

// Applies the full requirements and makes no allowance for a unit already in production.
int32_t House_Can_Build_Unit(HouseClass& house, const UnitTypeClass& type)
{
    return house.Can_Build(&type, false, false);
}

// Restricts the local player's own placement of buildings. For another house, another kind of
// type, a null list or a zero cell the answer is true without looking at the map.
bool Building_Adjacent_To_Base(ObjectTypeClass& type, int32_t house, const Cell* list, Cell cell)
{
    if (PlayerPtr == nullptr || house != PlayerPtr->ID || list == nullptr || cell == Cell() ||
        type.Get_RTTI() != RTTI_BUILDINGTYPE) {
        return true;
    }
    const auto& building_type = static_cast<const BuildingTypeClass&>(type);
    const HouseClass* const owner = HouseClass::Find_By_ID(house);
    const bool off_ally = Rules != nullptr && Rules->BuildOffAlly;
    const int32_t width = building_type.Width();
    const int32_t height = building_type.Height();
    // With Adjacent 2, a width of 3 and cell.X 10, the reach is 3 and the scan covers X from 7 to
    // 15, skipping the building's own cells 10 to 12.
    const int32_t reach = building_type.Adjacent + 1;
    for (int32_t y = cell.Y - reach; y <= cell.Y + height + reach - 1; ++y) {
        for (int32_t x = cell.X - reach; x <= cell.X + width + reach - 1; ++x) {
            if (x >= cell.X && x < cell.X + width && y >= cell.Y && y < cell.Y + height) {
                continue;
            }
            const Cell at(static_cast<int16_t>(x), static_cast<int16_t>(y));
            if (!TheMap.Cell_Exists(at)) {
                continue;
            }
            // The cast gives null both for a cell without a building and for an object of another
            // class.
            const auto* const building = dynamic_cast<const BuildingClass*>(TheMap[at]->Cell_Building());
            if (building == nullptr || building->Type == nullptr || building->Owner == nullptr) {
                continue;
            }
            if (building->Owner->ID == house && building->Type->BaseNormal) {
                return true;
            }
            // An ally's building helps when the rules allow it and its type is marked for it; the
            // house's own needs BaseNormal instead.
            if (off_ally && owner != nullptr && owner->Is_Ally(building->Owner) &&
                building->Type->EligibileForAllyBuilding) {
                return true;
            }
        }
    }
    return false;
}
