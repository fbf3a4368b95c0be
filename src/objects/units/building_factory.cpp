// A factory building's side of production: the step that lets a finished
// product of its house out, the exit of vehicles and infantry, a weapons
// factory's drive-out through its door, and what a factory building that
// goes takes with it.
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "foundation/com_error.h"
#include "foundation/debug.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "locomotion/tracks.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/techno_order_rows.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/building_slot_rows.h"
#include "platform/com/com_ptr.h"
#include "rules/building_type.h"
#include "rules/rules.h"

namespace {

constexpr double MINUTE_FRAMES = 900.0;
constexpr uint32_t LOCOMOTOR_CONTEXT = 7;
// The weapons factory's exit cell from its top-left cell.
constexpr int16_t EXIT_DX = 5;
constexpr int16_t EXIT_DY = 1;

const char* Name_Of(const ObjectClass& object)
{
    const ObjectTypeClass* const type = object.Get_Type();
    return type != nullptr ? type->IniName : "";
}

Coordinate Ground_Centre(const Cell& cell)
{
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre);
    return centre;
}

// The house's factory slots whose products the building may let out: a
// building factory serves the defences too.
std::vector<FactoryClass**> Served_Slots(BuildingClass& building)
{
    std::vector<FactoryClass**> slots;
    HouseClass& house = *building.Owner;
    const RTTIType kind = building.Type->Factory;
    if (FactoryClass** const slot = house.Factory_Of(HouseClass::Production_Slot(kind, building.Type->Naval, 0))) {
        slots.push_back(slot);
    }
    if (kind == RTTI_BUILDINGTYPE) {
        slots.push_back(house.Factory_Of(HouseClass::SLOT_DEFENSE));
    }
    return slots;
}

// The object leaving remembers where it came from and heads for the rally
// point after whatever it does first.
void Leave_Home(BuildingClass& building, TechnoClass& object)
{
    TechnoOrderRows.Set_Archive_Target(object, &building);
    if (auto* const foot = dynamic_cast<FootClass*>(&object); foot != nullptr) {
        foot->Queue_Navigation(building.ArchiveTarget);
    }
}

// Its first order once the building lets it go: on to the rally point, and
// a product that nobody gave a mission picks its own (a harvester goes
// harvesting), as it would on any later idle moment.
void First_Order(TechnoClass& object)
{
    auto* const foot = dynamic_cast<FootClass*>(&object);
    if (foot == nullptr) {
        return;
    }
    if (foot->Destination == nullptr) {
        foot->Next_Navigation(0, 1);
    }
    if (foot->Get_Mission() == MISSION_NONE) {
        foot->Enter_Idle_Mode(true, true);
    }
}

int32_t Exit_At_Door(BuildingClass& building, TechnoClass& object)
{
    Cell exit;
    if (!building.Find_Exit_Cell(exit, &object)) {
        return 1;
    }
    const Coordinate at = Ground_Centre(exit);
    DirStruct away;
    Coord_Direction(away, building.Center_Coord(), at);
    if (!object.Place_On_Map(at, away.Get_Facing())) {
        return 1;
    }
    Leave_Home(building, object);
    if (building.Transmit_To(RADIO_HELLO, &object) == RADIO_ROGER) {
        building.Transmit_To(RADIO_MOVE_AWAY, &object);
        First_Order(object);
    }
    return 2;
}

// Whether the vehicle could ever drive into the exit cell: a building on it
// or ground the vehicle cannot cross would hold it inside for good, where a
// unit in the way only makes it wait.
bool Exit_Cell_Passable(const BuildingClass& factory, const TechnoClass& vehicle)
{
    const Cell exit = factory.Weapons_Factory_Exit_Cell();
    if (!TheMap.In_Map(exit)) {
        return false;
    }
    const CellClass& cell = *TheMap[exit];
    const TechnoTypeClass* const type = vehicle.Techno_Type_Class();
    return (cell.OccupyFlags & OCCUPY_BUILDING) == 0 &&
           (type == nullptr || cell.Is_Clear_To_Move(type->SpeedType, true, true, -1, type->MovementZone, -1, false));
}

// A weapons factory's vehicle starts at the beginning of the exit track,
// inside the factory, in contact with it (which lets it stand there). False
// when it cannot: it then leaves by the door like any other.
bool Start_Inside(BuildingClass& factory, TechnoClass& vehicle)
{
    if (!Exit_Cell_Passable(factory, vehicle) || factory.Transmit_To(RADIO_HELLO, &vehicle) != RADIO_ROGER) {
        return false;
    }
    int32_t facing = 0;
    const Coordinate start =
        Track_Step_Coord(TRACK_FACTORY_EXIT, 0, Ground_Centre(factory.Weapons_Factory_Exit_Cell()), &facing);
    if (!vehicle.Place_On_Map(start, facing)) {
        factory.Transmit_To(RADIO_GOODBYE, &vehicle);
        return false;
    }
    Leave_Home(factory, vehicle);
    factory.IsUnitWaiting = true;
    factory.Assign_Mission(MISSION_UNLOAD, false);
    return true;
}

// The vehicle takes a drive locomotor over its own and drives the exit
// track to `head`. A locomotor that cannot carry leaves the vehicle on its
// own locomotor for the track; any other COM failure is raised.
void Kick_Out(FootClass& vehicle, const Coordinate& head)
{
    if (!vehicle.Locomotor) {
        Com_Issue_Error(E_POINTER);
    }
    ComPtr<ILocomotion> drive;
    drive.CreateInstance(DriveLocomotionClass::ClassID, nullptr, LOCOMOTOR_CONTEXT);
    ComPtr<IPiggyback> carrier;
    const HRESULT asked = carrier.Query_From(drive.Get());
    if (asked == E_NOINTERFACE) {
        vehicle.Set_Speed(1.0);
        vehicle.Locomotor->Set_Track(TRACK_FACTORY_EXIT, head);
        return;
    }
    Com_Issue_Error(asked);
    drive->Attach_To_Object(static_cast<IPersistStream*>(&vehicle));
    // The carrier drives under the power the vehicle had.
    const bool powered = vehicle.Locomotor->Is_Powered();
    Com_Issue_Error(carrier->Begin_Piggyback(vehicle.Locomotor.Get()));
    vehicle.Locomotor = drive;
    if (powered) {
        vehicle.Locomotor->Power_On();
    }
    // The exit track keeps the speed it starts with: full.
    vehicle.Set_Speed(1.0);
    vehicle.Locomotor->Set_Track(TRACK_FACTORY_EXIT, head);
}

bool Is_Foundation_Cell(const BuildingClass& building, const Cell& cell)
{
    return TheMap.Cell_Exists(cell) && TheMap[cell]->Cell_Building() == &building;
}

// How many of the factory's unload passes (some 15 frames each) a vehicle
// waits inside for its lane to clear.
constexpr int32_t LANE_WAITS = 30;

// Takes the vehicle out of the foundation and puts it down on the free
// cell nearest the exit that it can drive on from there. False, with the
// vehicle left where it stands, when no cell is free.
bool Leave_By_Door(BuildingClass& factory, FootClass& vehicle)
{
    const TechnoTypeClass* const type = vehicle.Techno_Type_Class();
    const Cell door = factory.Weapons_Factory_Exit_Cell();
    if (type == nullptr || !TheMap.In_Map(door)) {
        return false;
    }
    const int32_t zone = TheMap.Zone_At(door, type->MovementZone, false);
    const Cell exit = TheMap.Find_Nearby_Cell(door, type->SpeedType, zone, type->MovementZone, false, 1, 1, false,
                                              false, false, true, Cell(), false);
    if (exit == Cell() || !TheMap.In_Map(exit) ||
        TheMap[exit]->Cell_Building() != nullptr || vehicle.Can_Enter_Cell(TheMap[exit], -1, -1, 0, 0) != 0) {
        return false;
    }
    vehicle.End_Piggyback_If_Done();
    if (!vehicle.Remove_From_Map()) {
        return false;
    }
    const Coordinate at = Ground_Centre(exit);
    DirStruct away;
    Coord_Direction(away, factory.Center_Coord(), at);
    return vehicle.Place_On_Map(at, away.Get_Facing());
}

// Out once it has left the exit track outside the foundation.
bool Is_Out(const BuildingClass& factory, FootClass& vehicle)
{
    if (vehicle.InLimbo || !vehicle.Locomotor) {
        return true;
    }
    return vehicle.Locomotor->Get_Track_Number() != TRACK_FACTORY_EXIT &&
           !Is_Foundation_Cell(factory, vehicle.Get_Cell());
}

// The cells Clear_Bib looks at, gathered by Scan_Foundation_Cells.
std::vector<CellClass*>* Gathered = nullptr;

void Gather_Cell(BuildingClass&, CellClass& cell)
{
    Gathered->push_back(&cell);
}

// The house's objects in the cell, other than the factory and the vehicle
// leaving it, are told to make way; whether there were any.
bool Warn_Cell(BuildingClass& factory, CellClass& cell, const char* format)
{
    const TechnoClass* const leaving = factory.Contact_With(0);
    bool found = false;
    for (ObjectClass* at = cell.FirstObject; at != nullptr; at = at->Next) {
        if (at == &factory || at == leaving || !at->IsTechno || at->Owner_House() != factory.Owner) {
            continue;
        }
        Mono_Printf(format, Name_Of(*at));
        found = true;
    }
    if (found) {
        cell.Scatter_Objects(factory.Center_Coord(), true, true, false);
    }
    return found;
}

}  // namespace

namespace {

// A computer house's factory building asks its house to begin what the
// computer player chose for the building's kind, when the house has no
// production of that kind under way and this is the building that makes it.
// The choice is taken once the house accepts, so that the next is chosen.
void Begin_Computer_Choice(BuildingClass& building)
{
    HouseClass& house = *building.Owner;
    const RTTIType kind = building.Type->Factory;
    const bool naval = building.Type->Naval;
    TechnoTypeClass* const type = house.Suggest_New_Object(kind, naval);
    if (type == nullptr || type->Who_Can_Build_Me(false, true, true, &house) != &building) {
        return;
    }
    const int32_t index = type->Get_Heap_ID();
    const int32_t category = kind == RTTI_BUILDINGTYPE ? HouseClass::Get_Build_Category(kind, index) : 0;
    FactoryClass** const slot = house.Factory_Of(HouseClass::Production_Slot(kind, naval, category));
    if (slot == nullptr || *slot != nullptr ||
        house.Begin_Production(kind, index, naval, false) != HouseClass::PRODUCTION_ACCEPTED) {
        return;
    }
    switch (kind) {
    case RTTI_BUILDINGTYPE: house.BuildStructure = -1; break;
    case RTTI_UNITTYPE: house.BuildUnit = -1; break;
    case RTTI_INFANTRYTYPE: house.BuildInfantry = -1; break;
    case RTTI_AIRCRAFTTYPE: house.BuildAircraft = -1; break;
    default: break;
    }
}

}  // namespace

void Building_Factory_AI(BuildingClass& building)
{
    HouseClass* const house = building.Owner;
    if (house == nullptr || building.Type == nullptr || !building.AuxTimer.Expired()) {
        return;
    }
    for (FactoryClass** const slot : Served_Slots(building)) {
        FactoryClass* const factory = *slot;
        if (factory == nullptr || !factory->Has_Completed()) {
            continue;
        }
        TechnoClass* const product = factory->Get_Object();
        // The house's primary factory of the kind lets it out; a player's
        // building waits for the player to place it.
        if (product->Find_Factory(true, false) != &building ||
            (product->Get_RTTI() == RTTI_BUILDING && house->Is_Human_Control())) {
            continue;
        }
        const int32_t result = building.Exit_Object(product);
        if (result == 2) {
            house->Product_Released(product);
            continue;
        }
        const auto* const type = dynamic_cast<const BuildingTypeClass*>(product->Get_Type());
        if (result == 1 || (type != nullptr && type->Naval)) {
            // A naval building stays with the house for its placement.
            building.AuxTimer.Start(int32_t((Rules != nullptr ? Rules->PlacementDelay : 0.0) * MINUTE_FRAMES));
            return;
        }
        house->Product_Refused(product);
    }
    if (!house->Is_Human_Control()) {
        Begin_Computer_Choice(building);
    }
}

void Building_Factory_Detach(HouseClass& house, BuildingClass& building)
{
    if (building.Type == nullptr || building.Type->Factory == RTTI_NONE) {
        return;
    }
    house.Factory_Lost(building.Type->Factory, building.Type->Naval, 0);
    if (building.Type->Factory == RTTI_BUILDINGTYPE) {
        house.Factory_Lost(building.Type->Factory, building.Type->Naval, HouseClass::DEFENSE_BUILD_CATEGORY);
    }
}

Cell BuildingClass::Weapons_Factory_Exit_Cell() const
{
    const Cell origin = Top_Left_Cell();
    return Cell(static_cast<int16_t>(origin.X + EXIT_DX), static_cast<int16_t>(origin.Y + EXIT_DY));
}

int32_t BuildingClass::Exit_Object(TechnoClass* object)
{
    if (object == nullptr || Type == nullptr) {
        return 0;
    }
    switch (object->Get_RTTI()) {
    case RTTI_UNIT:
        if (Type->WeaponsFactory) {
            if (IsUnitWaiting) {
                return 1;
            }
            if (Start_Inside(*this, *object)) {
                return 2;
            }
        }
        return Exit_At_Door(*this, *object);
    case RTTI_INFANTRY:
        return Exit_At_Door(*this, *object);
    case RTTI_AIRCRAFT:
        return BuildingAIRows.Exit_Aircraft != nullptr ? BuildingAIRows.Exit_Aircraft(*this, *object) : 1;
    case RTTI_BUILDING:
        if (Owner == nullptr || Owner->Is_Human_Control() || BuildingAIRows.Place_Computer_Building == nullptr) {
            return 1;
        }
        return BuildingAIRows.Place_Computer_Building(*this, *object);
    default:
        return 0;
    }
}

bool BuildingClass::Clear_Bib()
{
    std::vector<CellClass*> cells;
    Gathered = &cells;
    Scan_Foundation_Cells(Gather_Cell);
    Gathered = nullptr;
    bool found = false;
    for (CellClass* const cell : cells) {
        found = Warn_Cell(*this, *cell, "Weapons factory clearing %s from bib area\n") || found;
    }
    // The lane from the foundation's edge to the exit cell.
    const Cell origin = Top_Left_Cell();
    const Cell exit = Weapons_Factory_Exit_Cell();
    for (int16_t x = static_cast<int16_t>(origin.X + (Type != nullptr ? Type->Width() : 1)); x <= exit.X; ++x) {
        const Cell lane(x, exit.Y);
        if (TheMap.Cell_Exists(lane)) {
            found = Warn_Cell(*this, *TheMap[lane], "Weapons factory clearing %s from bib\n") || found;
        }
    }
    return found;
}

int32_t BuildingClass::Mission_Unload()
{
    if (Type == nullptr || !Type->WeaponsFactory) {
        return TechnoClass::Mission_Unload();
    }
    const int32_t delay = Mission_Delay(Get_Mission_Control().Rate);
    auto* const vehicle = dynamic_cast<FootClass*>(Contact_With(0));
    const double door = Type->DoorStages > 0 ? Type->DoorStages : 1;
    // Friends that hold their ground in the lane (a team gathered there)
    // would keep the vehicle, and every one after it, inside: after a while
    // it leaves by the door instead. Status counts the waits: down from 0
    // before the first kick, up from 1 after it.
    if (vehicle != nullptr) {
        if (Status <= 0) {
            TransitionA.Start(door);
            if (Clear_Bib()) {
                if (--Status >= -LANE_WAITS || !Leave_By_Door(*this, *vehicle)) {
                    return delay;
                }
            } else {
                Mono_Printf("Weapons factory bib clear - kicking out unit\n");
                Kick_Out(*vehicle, Ground_Centre(Weapons_Factory_Exit_Cell()));
                Status = 1;
                return delay;
            }
        } else if (!Is_Out(*this, *vehicle)) {
            // A track whose first cell was taken never starts, and one cut
            // short leaves the vehicle inside: it stands still in the
            // foundation and the factory kicks it out again.
            if (vehicle->Locomotor->Is_Moving() || !Is_Foundation_Cell(*this, vehicle->Get_Cell())) {
                return delay;
            }
            if (!Clear_Bib()) {
                vehicle->End_Piggyback_If_Done();
                Kick_Out(*vehicle, Ground_Centre(Weapons_Factory_Exit_Cell()));
                Status = 1;
                return delay;
            }
            if (++Status <= 1 + LANE_WAITS || !Leave_By_Door(*this, *vehicle)) {
                return delay;
            }
        }
        // Outside: the factory lets it go.
        if (Contact_With(0) == vehicle) {
            Transmit_To(RADIO_GOODBYE, vehicle);
        }
        First_Order(*vehicle);
    }
    IsUnitWaiting = false;
    TransitionA.Start_Reverse(door);
    Assign_Mission(MISSION_GUARD, false);
    Commence();
    return delay;
}
