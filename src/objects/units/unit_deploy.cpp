// A transport letting its passengers out, a vehicle becoming the building
// it deploys into, the search for a spot where it fits, and the ground
// rows of a foundation in the way.
#include <cstdint>
#include <cstdlib>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/dir_struct.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/land_type.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_reaction_rows.h"
#include "objects/units/unit_shared.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/techno_type_rows.h"
#include "rules/unit_type.h"

namespace {

// Lets transports unload and turns vehicles into the buildings they deploy into. Mission_Unload
// and Mission_Hunt are called again and again; Status keeps the step between calls, and the
// returned number is the wait before the next one. Both end in Try_To_Deploy for a deploying
// vehicle, which either orders a turn and has to be called again, or sets up the building and
// removes the vehicle. Tests for room first lift the vehicle's own marks off the map, and they
// must be put back wherever the vehicle stays.
enum TransportState : int32_t {
    TRANSPORT_TURN = 0,
    TRANSPORT_TURNING = 1,
    TRANSPORT_UNLOAD = 3,
    TRANSPORT_DONE = 4,
};

// DEPLOY_HELLO runs straight on into DEPLOY_TRY in the same call. DEPLOY_TURNING repeats the
// attempt until the body has come round or IsDeploying is dropped.
enum DeployState : int32_t {
    DEPLOY_HELLO = 0,
    DEPLOY_TRY = 1,
    DEPLOY_TURNING = 2,
};

// HUNT_DEPLOYING only waits: once IsDeploying is dropped, the search starts over from HUNT_LOOK.
enum HuntState : int32_t {
    HUNT_LOOK = 0,
    HUNT_DEPLOYING = 1,
};

// The building's origin lies one step north-west of the vehicle.
constexpr int32_t DEPLOY_DIRECTION = 7;
// No type key gives the body facing a vehicle deploys at: the one a
// building undeploys at.
constexpr DirStruct DEPLOY_FACING{0x8000};
constexpr DirStruct QUARTER_TURN{16384};
// An eighth of the 65536 raw steps in a circle, so direction 3 is 24576.
constexpr int32_t EIGHTH = 8192;

// Where the vehicle may stand for its building to fit, tried in order.
constexpr Cell DEPLOY_OFFSETS[] = {
    {0, -1}, {0, -2}, {1, -2}, {-1, -2}, {0, -3}, {1, -3}, {-1, -3}, {2, -3}, {-2, -3},
    {0, -4}, {1, -4}, {-1, -4}, {2, -4}, {-2, -4}, {0, 1},  {0, 2},  {1, 2},  {-1, 2},
    {0, 3},  {1, 3},  {-1, 3},  {2, 3},  {-2, 3},  {0, 4},  {1, 4},  {-1, 4}, {2, 4},
    {-2, 4}, {-1, 0}, {-2, 0},  {-3, 0}, {-4, 0},  {1, 0},  {2, 0},  {3, 0},  {4, 0},
};

Coordinate Cell_Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// The vehicle and the cells its movement claims, off the map and back.
void Lift(UnitClass& unit)
{
    // Without this the vehicle's own marks could make the footprint test fail. Every path on which
    // the vehicle stays must call Put_Back; only a finished deployment leaves it lifted, as the
    // building then holds the ground.
    unit.Mark(MARK_UP);
    if (unit.Locomotor) {
        unit.Locomotor->Mark_Occupation(MARK_UP);
    }
}

void Put_Back(UnitClass& unit)
{
    unit.Mark(MARK_DOWN);
    if (unit.Locomotor) {
        unit.Locomotor->Mark_Occupation(MARK_DOWN);
    }
}

// These stand on the vehicle's own cell; every other building one step
// north-west of it.
Cell Deploy_Cell(const UnitClass& unit, const BuildingTypeClass& building)
{
    const Cell here = unit.Get_Cell();
    if (building.SensorArray || building.TickTank || building.ICBMLauncher || building.Artillary) {
        return here;
    }
    // A vehicle at (10, 10) gets its building's origin at (9, 9).
    return Adjacent_Cell(here, DEPLOY_DIRECTION);
}

bool Fits_At(const BuildingTypeClass& building, const Cell& cell, HouseClass* house)
{
    // The map test comes first, so the footprint is not asked about a cell off the map.
    return TheMap.In_Map(cell) && building.Can_Occupy_Footprint(cell, house);
}

bool Is_Moving(UnitClass& unit)
{
    return unit.Locomotor && unit.Locomotor->Is_Moving();
}

int8_t Signed_Facing(DirStruct dir)
{
    // Facings from 128 up turn negative: 192 becomes -64. Unload_Direction compares these signed
    // values.
    return static_cast<int8_t>(dir.Get_Facing());
}

// A cell an infantry could walk out to: land it walks on, no vehicle or
// building bit, a free infantry spot, and nobody hostile there.
bool Open_For_Infantry(const UnitClass& unit, const CellClass& cell)
{
    if (Land_Speed(cell.LandType, SPEED_FOOT) == 0.0f) {
        return false;
    }
    // One clear bit among the lower five is enough, so 0x0F passes and 0x1F does not. Any of the
    // upper three bits closes the cell.
    if ((cell.OccupyFlags & 0xE0) != 0 || (cell.OccupyFlags & 0x1F) == 0x1F) {
        return false;
    }
    // Only the first object in the cell is asked about, and a vehicle without an owner accepts
    // nothing but an empty cell.
    return cell.FirstObject == nullptr || (unit.Owner != nullptr && unit.Owner->Is_Ally(cell.FirstObject));
}

bool Enterable(FootClass& passenger, CellClass* cell)
{
    // Null means no, which lets callers pass a cell off the map as null.
    return cell != nullptr && passenger.Can_Enter_Cell(cell, -1, -1, 0, 0) == 0;
}

// Places the passenger beside the transport, preferring a side where it
// can walk two cells out; false when no side takes it.
bool Place_Passenger(UnitClass& unit, FootClass& passenger)
{
    const Cell here = unit.Get_Cell();
    // Half a circle is added to start behind the vehicle. A body at raw 16384, direction 2, starts
    // the round at direction 6.
    const int32_t start = DirStruct(unit.BodyFacing.Current().Raw + 32768).Get_Facing() >> 5;
    // The first round takes only sides where the cell beyond is open too; the second makes do with
    // the neighbouring cell alone.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t step = 0; step < 8; ++step) {
            const int32_t direction = (start + step) & 7;
            const Cell next = Adjacent_Cell(here, direction);
            CellClass* const near = TheMap.In_Map(next) ? TheMap[next] : nullptr;
            if (near == nullptr || Is_Bridge_Cell(*near) || !Enterable(passenger, near)) {
                continue;
            }
            const Cell beyond = Adjacent_Cell(next, direction);
            CellClass* const far = TheMap.In_Map(beyond) ? TheMap[beyond] : nullptr;
            const bool far_open = Enterable(passenger, far);
            if (pass == 0 && !far_open) {
                continue;
            }
            Coordinate at = Cell_Centre(next);
            at.Z = TheMap.Get_Height_At(at);
            // Raised for the placing alone and lowered before the result is looked at, so a
            // refusal leaves the counter balanced as well.
            ++LogicCounter;
            const bool placed = passenger.Place_On_Map(at, direction * 32);
            --LogicCounter;
            if (!placed) {
                continue;
            }
            passenger.Assign_Mission(MISSION_MOVE, false);
            // Where the cell beyond is open the passenger walks on to it and clears the side for
            // the next one. Otherwise its destination is the cell it was placed on.
            passenger.Assign_Destination(far_open ? far : near, true);
            if (unit.Team != nullptr && UnitReactionRows.Join_Team != nullptr) {
                UnitReactionRows.Join_Team(*unit.Team, passenger);
            }
            return true;
        }
    }
    return false;
}

// Picks a side and turns, waits for the turn, lets passengers out, then goes back to guard. A wait
// leaves Status as it is, so the next call takes up the same step.
int32_t Unload_Transport(UnitClass& unit)
{
    switch (unit.Status) {
    case TRANSPORT_TURN: {
        if (Is_Moving(unit)) {
            return 10;
        }
        const CellClass* const here = unit.Get_Cell_Ptr();
        // A transport standing on water does not unload there. It heads for a free cell nearby, or
        // if none is found asks again after the same wait.
        if (unit.Destination == nullptr && here != nullptr && here->LandType == LAND_WATER) {
            const Cell free = unit.Nearby_Free_Cell(unit.Get_Cell());
            if (free != Cell()) {
                unit.Assign_Destination(TheMap[free], true);
            }
            return 10;
        }
        Cell exit;
        // The direction returned is where the body should point, away from the exit. An exit still
        // equal to Cell() means that no side was usable, and the vehicle goes back to guard.
        const int32_t direction = unit.Unload_Direction(nullptr, &exit);
        if (unit.Cargo.Count > 0 && exit != Cell()) {
            if (unit.Type->TurretCount > 0) {
                // The gunner stays aboard unless it is the only one.
                unit.KeepAboard = unit.Cargo.Count == 1 ? 0 : 1;
            }
            unit.Locomotor->Turn_To(DirStruct(direction * EIGHTH));
            unit.Status = TRANSPORT_TURNING;
            return 1;
        }
        unit.Assign_Mission(MISSION_GUARD, false);
        break;
    }
    case TRANSPORT_TURNING:
        // The body turn shows in the facing; the flag in the turret.
        if (!unit.VehicleFlagA && !unit.BodyFacing.Is_Turning()) {
            unit.Status = TRANSPORT_UNLOAD;
            return 1;
        }
        break;
    case TRANSPORT_UNLOAD:
        // With four aboard and KeepAboard at 1, three leave and the loop ends.
        while (unit.Cargo.Count > unit.KeepAboard) {
            FootClass* const passenger = unit.Cargo.Attached_Object();
            if (passenger == nullptr) {
                break;
            }
            // Taken out of the cargo before placing, and put back if no side takes it. Status
            // stays at TRANSPORT_UNLOAD, so the next call carries on with those left.
            unit.Detach_Passenger(passenger);
            if (!Place_Passenger(unit, *passenger)) {
                // It waits aboard for a later call.
                unit.Attach_Passenger(passenger);
                return unit.MissionDelay();
            }
        }
        unit.Status = TRANSPORT_DONE;
        break;
    case TRANSPORT_DONE:
    default:
        unit.Assign_Mission(MISSION_GUARD, false);
        unit.CommenceAllowed = true;
        break;
    }
    return unit.MissionDelay();
}

int32_t Unload_Deployer(UnitClass& unit)
{
    switch (unit.Status) {
    case DEPLOY_HELLO:
        unit.Transmit_To_Contact(RADIO_GOODBYE);
        unit.Status = DEPLOY_TRY;
        [[fallthrough]];
    case DEPLOY_TRY:
        if (!Is_Moving(unit)) {
            unit.Try_To_Deploy();
            // A successful deployment has removed the vehicle, so it must be asked whether it is
            // still active before more orders are given.
            if (unit.IsActive) {
                if (unit.IsDeploying) {
                    unit.Status = DEPLOY_TURNING;
                } else if (unit.Owner != nullptr && !unit.Owner->Is_Human_Control() && Session.Type != GAME_NORMAL) {
                    // A computer vehicle outside the normal game type hunts, which for a deploying
                    // vehicle can mean looking for another spot; others fall back to guard.
                    unit.Assign_Mission(MISSION_HUNT, false);
                } else {
                    unit.Assign_Mission(MISSION_GUARD, false);
                }
            }
        } else if (unit.MissionQueue != MISSION_NONE && unit.MissionQueue != MISSION_UNLOAD) {
            // Still moving with other orders waiting: those win over the deployment.
            unit.Commence();
        }
        break;
    case DEPLOY_TURNING:
    default:
        // IsDeploying may have been dropped since the last call, by a footprint that no longer
        // fits for one. The vehicle then goes idle.
        if (!unit.IsDeploying) {
            unit.Enter_Idle_Mode(false, true);
            unit.Commence();
        } else if (!unit.Try_To_Deploy() && unit.Destination != nullptr) {
            // A refusal with a destination set means the vehicle was sent elsewhere during the
            // turn, so the deployment is called off.
            unit.IsDeploying = false;
        }
        break;
    }
    return unit.MissionDelay();
}

}  // namespace

int32_t UnitClass::Mission_Unload()
{
    if (Type == nullptr) {
        return FootClass::Mission_Unload();
    }
    // The order of the tests decides for types with several roles: one with passengers lets them
    // out even if it also has a DeploysInto.
    if (Type->Passengers > 0) {
        return Unload_Transport(*this);
    }
    if (Type->Harvester || Type->Weeder) {
        return Dump_Load();
    }
    if (Type->DeploysInto != nullptr) {
        return Unload_Deployer(*this);
    }
    if (Type->IsSimpleDeployer) {
        Assign_Mission(MISSION_GUARD, false);
        Commence();
    }
    return FootClass::Mission_Unload();
}

// Scores the eight neighbouring cells and returns the way the body should turn, while the chosen
// cell goes out through the pointer. That cell stays Cell() when no side scores above 0.
int32_t UnitClass::Unload_Direction(ObjectClass* object, Cell* cell)
{
    const Cell here = Get_Cell();
    // Measures from the way to the given object, or from the vehicle's rear when there is none.
    const int32_t reference = object != nullptr
                                  ? Signed_Facing(Direction_To(object))
                                  : Signed_Facing(DirStruct(BodyFacing.Current().Raw + 32767));
    int32_t best = -1;
    int32_t best_score = 0;
    for (int32_t direction = 0; direction < 8; ++direction) {
        const Cell next = Adjacent_Cell(here, direction);
        CellClass* const near = TheMap.In_Map(next) ? TheMap[next] : nullptr;
        bool usable = false;
        if (near != nullptr) {
            if (object != nullptr) {
                // The cell the object already stands on counts as usable, though the object itself
                // would fill it.
                usable = object->Get_Cell() == next || object->Can_Enter_Cell(near, -1, -1, 0, 0) == 0;
            } else {
                usable = Open_For_Infantry(*this, *near);
            }
        }
        int32_t score = usable ? 128 : -128;
        // With a reference of 64, a usable direction 2 scores 128, direction 1 scores 96 and
        // direction 6 scores 0. An unusable side starts at -128 and so cannot rise above 0.
        score -= std::abs(Signed_Facing(DirStruct(direction * EIGHTH)) - reference);
        if (direction == 4) {
            // Makes direction 4 a poor choice even when it is usable: its score can be at most 28.
            score -= 100;
        }
        if (best == -1 || best_score == -1 || score > best_score) {
            best = direction;
            best_score = score;
        }
    }
    int32_t result = 4;
    Cell out;
    if (best_score > 0) {
        out = Adjacent_Cell(here, best);
        // Points the body away from the exit so that the rear faces it: exit 2 gives 6.
        result = (best + 4) % 8;
    }
    if (Type != nullptr && Type->IsTrain) {
        // A train keeps the direction it stands in; the exit cell chosen above still goes to the
        // caller.
        result = BodyFacing.Current().Get_Facing() >> 5;
    }
    if (cell != nullptr) {
        *cell = out;
    }
    return result;
}

// True means either that the building stands or that the vehicle is turning for it. IsDeploying
// tells the two apart, being set only for the turn. The vehicle must have an owner, stand still
// and have no destination.
bool UnitClass::Try_To_Deploy()
{
    BuildingTypeClass* const type = Type != nullptr ? Type->DeploysInto : nullptr;
    if (type == nullptr || Destination != nullptr || Is_Moving(*this) || Owner == nullptr) {
        return false;
    }
    Lift(*this);
    const Cell at = Deploy_Cell(*this, *type);
    if (!Fits_At(*type, at, Owner)) {
        // Only the local player hears the refusal.
        if (Owner == PlayerPtr && HouseRows.Speak_Name != nullptr) {
            HouseRows.Speak_Name("EVA_CannotDeployHere", -1, -1);
        }
        Put_Back(*this);
        IsDeploying = false;
        return false;
    }
    // The turn takes several frames, so the vehicle goes back on the map meanwhile. Each later
    // call starts from the top and tests the ground again, as something may have moved in.
    if (BodyFacing.Current().Get_Facing() != DEPLOY_FACING.Get_Facing()) {
        Put_Back(*this);
        // A turn already under way is not ordered again by repeated calls.
        if (!BodyFacing.Is_Turning()) {
            Locomotor->Turn_To(DEPLOY_FACING);
        }
        Transmit_To_Contact(RADIO_GOODBYE);
        IsDeploying = true;
        return true;
    }

    auto* const building = new BuildingClass(type, Owner);
    building->Assign_Mission(MISSION_CONSTRUCTION, false);
    // Placing can still fail after the footprint test. The new building is then deleted and the
    // vehicle goes back on the map.
    if (!building->Place_On_Map(Cell_Centre(at), 0)) {
        delete building;
        Put_Back(*this);
        IsDeploying = false;
        return false;
    }

    Transmit_To_Contact(RADIO_GOODBYE);
    // Whoever was aiming at the vehicle now aims at the building. This has to happen before
    // Un_Init, while the old target is still there to compare with.
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        TechnoClass* const other = Technos[i];
        if (other != this && other != building && other->IsActive && other->Target == this) {
            other->Assign_Target(building);
        }
    }
    building->Veterancy = Veterancy;
    if (Owner == PlayerPtr) {
        AudioHandle none;
        VocClass::Play_At(Rules->BuildingDrop, Coord, none);
    } else {
        building->IsComputerBuilt = true;
    }
    if (type->TickTank || type->Artillary) {
        building->BodyFacing.Set_Immediate(QUARTER_TURN);
    }
    building->Assign_Target(Target);
    building->Revealed(Owner);
    building->IsFromVehicle = true;
    // A computer's new yard becomes the centre of its base, and from there the house starts to
    // build.
    if (type->ConstructionYard && !Owner->Is_Human_Control() && Session.Type != GAME_NORMAL) {
        Owner->BaseCenter = Cell_Centre(building->Get_Cell());
        if (UnitReactionRows.Begin_Computer_Base != nullptr) {
            UnitReactionRows.Begin_Computer_Base(*Owner);
        }
    }
    // Carries over the share of health, not the points: half health on a building of 1000 gives
    // 500. The cut to a whole number could give 0, so at least 1 is kept.
    const int32_t strength = int32_t(Health_Ratio() * type->Strength);
    building->Strength = strength < 1 ? 1 : strength;
    // Read before Stop and Un_Init, so the selection can pass to the building whatever those calls
    // do to it.
    const bool selected = IsSelected;
    Stop();
    if (selected) {
        building->Select();
    }
    if (TagClass* const tag = AttachedTag) {
        building->Attach_Tag(tag);
        // The tag is taken off the vehicle once the building has it, so Un_Init works on a vehicle
        // without one.
        Attach_Tag(nullptr);
    }
    IsDeploying = false;
    // There is no Put_Back here, since the building occupies the ground. Callers must not go on
    // using the vehicle without asking whether it is active.
    Un_Init();
    return true;
}

// True means the vehicle may try to deploy where it stands. False means it was sent somewhere, is
// still on its way or found nothing, and the caller should ask again later.
bool UnitClass::Find_Deploy_Spot()
{
    BuildingTypeClass* const type = Type != nullptr ? Type->DeploysInto : nullptr;
    if (type == nullptr || Owner == nullptr) {
        return true;
    }
    Lift(*this);
    const Cell here = Get_Cell();
    if (Is_Build_Const(type) && Owner->IsBaseNeeded && Destination == nullptr) {
        // A spot by the base with a free cell on every side.
        const BuildingTypeClass* const yard = Rules->BuildConst[0];
        const Cell base = Cell_Of(Owner->BaseCenter);
        // The zone under the vehicle limits the search to ground it can reach by its own way of
        // moving.
        const int32_t zone = TheMap.Zone_At(here, Type->MovementZone, false);
        // Two cells are added to each side for the free border: a yard of 4 by 3 looks for 6 by 5.
        const Cell spot = TheMap.Find_Nearby_Cell(base, Type->SpeedType, zone, Type->MovementZone, false,
                                                  yard->Width() + 2, yard->Height() + 2, true, false, false, false,
                                                  base, false);
        // A spot at (20, 30) sends the vehicle to (22, 32), and the building's origin then falls
        // on (21, 31), inside the border.
        if (spot != Cell()) {
            // The building's origin one cell in; the vehicle one further.
            Assign_Destination(TheMap[Cell(spot.X + 2, spot.Y + 2)], true);
        }
        // Cleared even when no spot was found, so the next call turns to the search around the
        // vehicle.
        Owner->IsBaseNeeded = false;
        Put_Back(*this);
        return false;
    }
    if (Destination == nullptr) {
        if (Fits_At(*type, Adjacent_Cell(here, DEPLOY_DIRECTION), Owner)) {
            Put_Back(*this);
            return true;
        }
        for (const Cell& offset : DEPLOY_OFFSETS) {
            const Cell stand(here.X + offset.X, here.Y + offset.Y);
            // Tests the building as if the vehicle already stood on the offset cell, and the first
            // fit wins.
            if (TheMap.In_Map(stand) && Fits_At(*type, Adjacent_Cell(stand, DEPLOY_DIRECTION), Owner)) {
                Assign_Destination(TheMap[stand], true);
                break;
            }
        }
    }
    Put_Back(*this);
    // A computer vehicle that found nothing moves off, so the next search starts from another
    // place. A player's vehicle stays put.
    if (Destination == nullptr && !Owner->Is_Human_Control()) {
        Scatter(Coordinate(), true, false);
    }
    return false;
}

int32_t UnitClass::Mission_Hunt()
{
    // Only a vehicle that deploys has a spot to look for: any other hunts.
    const BuildingTypeClass* const type = Type != nullptr ? Type->DeploysInto : nullptr;
    // A deploying vehicle looks for a spot if it becomes a construction yard, has a target or is
    // under human control; otherwise it hunts as any foot object does.
    if (type == nullptr ||
        !(Is_Build_Const(type) || Target != nullptr || (Owner != nullptr && Owner->Is_Human_Control()))) {
        return FootClass::Mission_Hunt();
    }
    switch (Status) {
    case HUNT_LOOK:
        // The attempt is made only after the search has approved the present place.
        if (Find_Deploy_Spot() && Try_To_Deploy()) {
            Status = HUNT_DEPLOYING;
        }
        break;
    case HUNT_DEPLOYING:
    default:
        // Reached when the turn ended in a refusal, for instance; the search then begins again.
        if (!IsDeploying) {
            Status = HUNT_LOOK;
        }
        break;
    }
    return MissionDelay();
}

// ---- Rows ----

void Unit_Deploy_Again(UnitClass& unit)
{
    // Carries on a deployment that was waiting for its turn, and does nothing for a vehicle that
    // is not deploying.
    if (unit.IsDeploying) {
        unit.Try_To_Deploy();
    }
}

bool Unit_Deploy_Fits(const UnitClass& unit)
{
    const BuildingTypeClass* const type = unit.Type != nullptr ? unit.Type->DeploysInto : nullptr;
    if (type == nullptr) {
        return false;
    }
    // The vehicle must not stand in its own building's way.
    UnitClass& lifted = const_cast<UnitClass&>(unit);
    // The lift changes the vehicle in spite of the const, and Put_Back undoes it before the
    // return, so the caller finds the marks as they were.
    Lift(lifted);
    const Cell here = unit.Get_Cell();
    const Cell at = Is_Build_Const(type) ? Adjacent_Cell(here, DEPLOY_DIRECTION) : here;
    const bool fits = Fits_At(*type, at, unit.Owner);
    Put_Back(lifted);
    return fits;
}

bool Building_Takes_Power_Up(const ObjectClass& building, const BuildingTypeClass& type, const HouseClass* house)
{
    // Whether it has room for one more upgrade is the placement's business.
    const auto* const structure = dynamic_cast<const BuildingClass*>(&building);
    // The upgrade must belong to the same house as the building, and its PowersUpBuilding must
    // name the building's type.
    return structure != nullptr && structure->Type != nullptr && structure->Owner != nullptr &&
           structure->Owner == house && type.PowersUpBuilding[0] != '\0' &&
           structure->Type->Is_Named(type.PowersUpBuilding);
}

void Foot_Make_Way(ObjectClass& unit, CellClass& cell)
{
    // The cast below holds only for foot objects, so others leave here.
    if (!unit.IsFoot) {
        return;
    }
    const auto& foot = static_cast<const FootClass&>(unit);
    // Already leaving for somewhere else.
    if (foot.Destination != nullptr && foot.Destination != TheMap.Cell_At_Coord(foot.Coord)) {
        return;
    }
    // Asks the whole cell to clear, not just this object. A destination in the cell it stands on
    // does not count as leaving.
    cell.Scatter_Objects(Coordinate(), true, true, false);
}
