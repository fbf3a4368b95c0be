// Infantry abilities: deploying, vehicle theft, disguise, the display name,
// the team scripts' hooks and the notices it answers.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/coord_distance.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "io/text/string_table.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/effects/combat.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"
#include "objects/core/object_rows.h"
#include "objects/units/infantry_shared.h"
#include "objects/units/infantry_step_rows.h"
#include "objects/units/move_queries.h"
#include "scenario/t_event.h"
#include "scenario/tag.h"
#include "scenario/tag_type.h"

namespace {

// The default look of a disguise: the first side's, else the second's.
InfantryTypeClass* Default_Disguise(const HouseClass* house)
{
    if (Rules == nullptr) {
        return nullptr;
    }
    // A null house, like every side index other than 0, gets the second look. The result can
    // itself be null when the rules name no type, so callers have to test it.
    return house != nullptr && house->SideIndex == 0 ? Rules->AlliedDisguise : Rules->SovietDisguise;
}

// False while either house is null. Full_Name and the disguise getters then treat the player as an
// outsider and go on showing the disguise.
bool Allied_With_Player(const HouseClass* owner)
{
    return owner != nullptr && PlayerPtr != nullptr && owner->Is_Ally(PlayerPtr);
}

// The spots at the cell's corners (2, 3 and 4).
constexpr uint8_t CORNER_SPOT_BITS = 0x04 | 0x08 | 0x10;
// Game frames in a minute of the rules' C4Delay.
constexpr double MINUTE_FRAMES = 900.0;

// Does nothing for an object without a tag or while the event row is unset. The event can remove
// objects from play, so a caller that goes on using its infantry has to look at IsActive first, as
// Sabotage_On_Arrival does.
void Spring_Entered(ObjectClass& object, TechnoClass* by)
{
    if (object.AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*object.AttachedTag, EVENT_ENTERED_BY, object, by);
    }
}

// The engineer's repair: the building is whole again.
void Repair_Fully(BuildingClass& building)
{
    building.Strength = building.Type->Strength;
    building.Update_Damage_Look();
    building.Mark(MARK_CHANGE);
}

// The engineer's sabotage in a game that allows it: the building falls
// towards red, by at most half of what lies above half the red line.
int32_t Engineer_Damage(const BuildingClass& building)
{
    // With full strength 1000 and red at 0.25, a whole building could lose 1000 - 125 = 875, but
    // the cap is 500 * 0.875 = 437.5, so it takes 437. A second engineer finds 563 and takes 437
    // again, which leaves 126. That is below the red line of 250, so a third can capture it.
    // Arrive_At_Building calls this only above the red line, which keeps the result positive.
    const double full = building.Type->Strength;
    const double red = Rules->ConditionRed;
    const double damage = std::min(building.Strength - full * red * 0.5, full * 0.5 * (1.0 - red * 0.5));
    return static_cast<int32_t>(damage);
}

// Nobody heads for the hut any more.
void Forget_Hut(BuildingClass& hut)
{
    for (int32_t i = 0; i < Infantry.Count(); ++i) {
        InfantryClass* const man = Infantry[i];
        // Destination and target are tested apart because one man can hold the hut as both.
        if (man->Destination == &hut) {
            man->Clear_Destination_Fields();
        }
        if (man->Target == &hut) {
            man->Assign_Target(nullptr);
        }
    }
}

}  // namespace

// ---- Deploying ----

int32_t InfantryClass::Mission_Unload()
{
    // A deployer switches between standing and deployed on each call, then goes back to guard with
    // no destination. Other types keep the base behaviour.
    if (Type == nullptr || !Type->Deployer) {
        return FootClass::Mission_Unload();
    }
    // -1 means that no special delay was chosen, and the last line then asks the base class for
    // one.
    int32_t delay = -1;
    if (In_Deploy_Set()) {
        if (Type->UndeployDelay <= -1) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
        } else {
            // A type with an undeploy delay does not get up here. It stays down and the delay is
            // returned, so 30 means 30 frames until the next mission step. Guard_Deploy_AI plays
            // the undeploy sequence for such types.
            delay = Type->UndeployDelay;
        }
    } else {
        Do_Action(SEQUENCE_DEPLOY, true);
        const WeaponStruct* const slot = Get_Weapon(1);
        if (slot != nullptr && slot->Weapon != nullptr && slot->Weapon->AreaFire) {
            // This one type waits until its deploy sequence is over and one frame more, and takes
            // no target here. Its shots at its own cell come from Guard_Deploy_AI. Other types
            // with an area weapon in slot 1 target the cell they stand on at once.
            if (std::strcmp(Type->IniName, "DESO") == 0) {
                delay = Type->Sequence[SEQUENCE_DEPLOY].FrameCount + 1;
            } else {
                Assign_Target(Get_Cell_Ptr());
            }
        }
    }
    Assign_Mission(MISSION_GUARD, false);
    Clear_Destination_Fields();
    return delay != -1 ? delay : FootClass::Mission_Unload();
}

void InfantryClass::Approach_Target()
{
    // A deployed man must not walk after his target, so the base approach is skipped. What follows
    // concerns only computer-owned types that fire while deployed: they go down when the target
    // can be hit and get up when it cannot.
    if (!In_Deploy_Set()) {
        FootClass::Approach_Target();
    }
    if (Type == nullptr || Owner == nullptr || Owner->Is_Human_Control() || !Type->Deployer || !Type->DeployFire) {
        return;
    }
    // A negative weapon index, an empty slot and a slot without a weapon all end as null, and the
    // method then leaves the stance alone.
    const WeaponTypeClass* const deploy_weapon = Type->DeployFireWeapon >= 0
                                                     ? (Get_Weapon(Type->DeployFireWeapon) != nullptr
                                                            ? Get_Weapon(Type->DeployFireWeapon)->Weapon
                                                            : nullptr)
                                                     : nullptr;
    if (deploy_weapon == nullptr || deploy_weapon->AreaFire || Target == nullptr) {
        return;
    }
    const bool can_fire = Can_Fire(Target, Get_Weapon_Index(Target), true) == FIRE_OK;
    // The stance is read again because the base approach above has run since the first test.
    if (In_Deploy_Set()) {
        if (!can_fire) {
            // Getting up lets the next call run the base approach again and close in on the
            // target.
            Do_Action(SEQUENCE_UNDEPLOY, true);
        }
    } else if (can_fire) {
        if (Is_Moving(*this)) {
            // A walking man cannot go down in mid-step. He is told to stop, and IsDeployPending
            // records that the deploy sequence is still owed.
            Locomotor->Stop_Moving();
            IsDeployPending = true;
        } else {
            Do_Action(SEQUENCE_DEPLOY, true);
        }
    }
}

// The guard mission's share of deploying. It returns the frames to wait when it has acted or wants
// to be asked again, and -1 when it has no say and the caller should go on with its ordinary
// guarding.
int32_t InfantryClass::Guard_Deploy_AI()
{
    if (Type == nullptr) {
        return -1;
    }
    const double rate = Get_Mission_Control().Rate;
    if (In_Deploy_Set()) {
        if (Type->UndeployDelay > -1) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
            // The sequence length is the delay, so the next mission step comes when the animation
            // has run out.
            return Type->Sequence[SEQUENCE_UNDEPLOY].FrameCount;
        }
        if (!Type->DeployFire) {
            return -1;
        }
        // Among types that fire while deployed, those immune to radiation go on to renew the
        // radiation under them. The others take the ordinary path through Infantry_Hook_B.
        if (!Type->ImmuneToRadiation) {
            Infantry_Hook_B();
            return Mission_Delay(rate);
        }
        const WeaponStruct* const slot = Get_Weapon(1);
        const WeaponTypeClass* const weapon = slot != nullptr ? slot->Weapon : nullptr;
        CellClass* const cell = Get_Cell_Ptr();
        // The cell is left alone while it holds at least a third of the weapon's level. With
        // RadLevel 300 the limit is 100: at 100 he waits, at 99 he fires again. The division by
        // 3.0 keeps the fraction.
        if (weapon == nullptr || cell == nullptr || cell->Radiation_Level() >= weapon->RadLevel / 3.0) {
            return Mission_Delay(rate);
        }
        // His own cell is a target only for the length of this shot. Both ways out clear it again,
        // or he would go on guarding with the ground as his enemy.
        Assign_Target(cell);
        if (Can_Fire(cell, 1, true) != FIRE_OK) {
            Assign_Target(nullptr);
            // The wait is the guard rate in frames plus a random 10 to 20, so men who failed
            // together do not all retry on the same frame. A rate of 0.05 gives 45 frames, so 55
            // to 65 in all.
            return Float_To_Long(rate * 900.0) + Scen->RandomNumber(10, 20);
        }
        Fire_At(cell, 1);
        Assign_Target(nullptr);
        Do_Action(SEQUENCE_DEPLOYED_FIRE, true);
        return Type->Sequence[SEQUENCE_DEPLOYED_FIRE].FrameCount;
    }
    // From here on he is standing. Only a computer-owned deployer with nowhere to go deploys by
    // himself, and types with an undeploy delay are left out because the branch above would raise
    // them again at once.
    if (Owner == nullptr || Owner->Is_Human_Control() || !Type->Deployer || !Type->DeployFire ||
        Type->UndeployDelay > -1 || Destination != nullptr || Type->ImmuneToRadiation || Rules == nullptr) {
        return -1;
    }
    const TypeList<int32_t>& delays = Rules->AIAutoDeployFrameDelay;
    const int32_t difficulty = Owner->Difficulty;
    // A difficulty outside the list means no wait at all, not an error.
    const int32_t wait = difficulty >= 0 && difficulty < delays.Count() ? delays[difficulty] : 0;
    // The wait runs from the start of the mission. With a delay of 150 and a mission begun at
    // frame 1000, he may deploy from frame 1150 on.
    if (GameFrame - MissionStartFrame < wait) {
        return -1;
    }
    // A man with an archive target elsewhere holds off until he stands in that target's cell, so
    // he does not dig in halfway.
    if (ArchiveTarget != nullptr && Cell_Of(ArchiveTarget->Center_Coord()) != Get_Cell()) {
        return -1;
    }
    if (!Is_Moving(*this)) {
        Do_Action(SEQUENCE_DEPLOY, true);
        return Type->Sequence[SEQUENCE_DEPLOY].FrameCount;
    }
    Locomotor->Stop_Moving();
    // As in Approach_Target, a moving man is stopped first and the deploy is left pending.
    IsDeployPending = true;
    return Mission_Delay(rate);
}

// ---- Vehicle theft ----

bool InfantryClass::Thief_AI()
{
    // Runs while a thief is heading for a vehicle. True means the theft is done and the thief has
    // been removed, so the caller must not use him again. False means he is still on his way or
    // has no vehicle to steal.
    if (Type == nullptr || !Type->Thief || Destination == nullptr || Destination->Get_RTTI() != RTTI_UNIT ||
        Owner == nullptr) {
        return false;
    }
    auto* const vehicle = static_cast<UnitClass*>(Destination);
    if (Owner->Is_Ally(vehicle)) {
        return false;
    }
    const Coordinate there = vehicle->Center_Coord();
    const int32_t distance = Distance_To(vehicle);
    // He must be within half a cell (a cell is 256 wide) and less than one level apart in height.
    // The height test keeps him from taking a vehicle on a bridge above him or on the ground
    // below.
    if (std::abs(Center_Coord().Z - there.Z) < LevelHeight && distance < 128) {
        if (vehicle->AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*vehicle->AttachedTag, EVENT_ENTERED_BY, *vehicle, this);
        }
        // The vehicle drops its radio contact and everything that refers to it before it changes
        // hands, so its old orders and pursuers do not carry over to the new owner.
        vehicle->Transmit_To_Contact(RADIO_GOODBYE);
        vehicle->Detach_All(true);
        // Only a persistent tag moves over to the vehicle, so its triggers go on living there
        // after the thief is gone.
        if (AttachedTag != nullptr && AttachedTag->Type != nullptr &&
            AttachedTag->Type->Persistence == TagTypeClass::PERSISTENT) {
            vehicle->Attach_Tag(AttachedTag);
        }
        vehicle->Change_Owner(Owner, true);
        // The thief leaves the vehicle again as this type.
        vehicle->WordL = Type->HeapID;
        // This comes last because the owner, the type and the tag are all read from the thief
        // above.
        Un_Init();
        return true;
    }
    // A vehicle moves, so the path is renewed when it has left the old goal behind. Within 512
    // (two cells) a drift of more than 128 is enough; farther off only a change of cell counts. A
    // drift of 200 inside one cell gives a new path at distance 400, but not at 1000. A zero
    // coordinate stands for no goal.
    const Coordinate goal = Locomotor ? Locomotor->Get_Destination() : Coordinate();
    const bool none = goal == Coordinate();
    if (distance < 512) {
        if (none || Coord_Distance_3D(goal, there) > 128) {
            Assign_Destination(vehicle, true);
        }
    } else if (none || Cell_Of(goal) != Cell_Of(there)) {
        Assign_Destination(vehicle, true);
    }
    return false;
}

// ---- Arrival in a cell ----

void InfantryClass::Use_Up()
{
    // The tag's event may already have removed him, and the IsActive test prevents a second
    // Un_Init. Callers have to return straight after this without using the infantry.
    if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*AttachedTag, EVENT_ENTERED_BY, *this, nullptr);
    }
    if (IsActive) {
        Un_Init();
    }
}

// Decides what an infantry does at the building it was sent to. True means the arrival is settled,
// often with the infantry gone, and Per_Cell_Process stops there. False lets the rest of the cell
// processing run. Type must not be null, which Per_Cell_Process has checked.
bool InfantryClass::Arrive_At_Building(BuildingClass& building)
{
    const BuildingTypeClass* const type = building.Type;
    if (type == nullptr || Owner == nullptr) {
        return false;
    }
    const auto step_away = [&] {
        // The destination goes first, since otherwise he would still be bound for the building he
        // is being moved away from.
        Clear_Destination_Fields();
        Scatter(building.Center_Coord(), true, true);
    };
    if ((Type->Occupier || Type->Assaulter) && Mission == MISSION_CAPTURE) {
        if (building.Can_Be_Occupied_By(*this)) {
            // An occupant leaves the map but is not destroyed. The building's Occupants list holds
            // him from now on.
            Remove_From_Map();
            building.Occupants.Add(this);
            building.Update_Occupied_Anims();
        } else {
            step_away();
        }
        return true;
    }
    if (Mission == MISSION_EATEN) {
        if (building.AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*building.AttachedTag, EVENT_ENTERED_BY, building, this);
        }
        if (building.Owner != nullptr) {
            // His value is paid to the building's owner, whoever sent him in, and has to be read
            // before Un_Init.
            building.Owner->Add_Money(Get_Value());
        }
        if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*AttachedTag, EVENT_DESTROYED_ALT, *this, nullptr);
        }
        if (IsActive) {
            Un_Init();
        }
        return true;
    }
    // An occupiable building of a passive house counts as allied, so an engineer repairs it
    // instead of capturing it and an agent does not infiltrate it.
    const bool allied = Owner->Is_Ally(&building) ||
                        (type->CanBeOccupied && building.Owner != nullptr && building.Owner->Type != nullptr &&
                         building.Owner->Type->MultiplayPassive);
    if (Type->Engineer) {
        // The hut is tested before alliance and strength, so an engineer can use it whoever owns
        // it and in whatever state it is.
        if (type->BridgeRepairHut) {
            if (InfantryStepRows.Repair_Bridge == nullptr) {
                return false;
            }
            if (Owner == PlayerPtr && HouseRows.Speak_Name != nullptr) {
                HouseRows.Speak_Name("EVA_BridgeRepaired", -1, -1);
            }
            InfantryStepRows.Repair_Bridge(*this, building);
            // Others on their way to the same hut are called off, as the bridge no longer needs
            // them.
            Forget_Hut(building);
            Use_Up();
            return true;
        }
        if (allied) {
            // An allied building at full strength does not cost the engineer: he steps aside and
            // lives.
            if (building.Strength >= type->Strength) {
                step_away();
                return true;
            }
            Repair_Fully(building);
            Use_Up();
            return true;
        }
        // With this option on, outside the normal game type, a building above the red line is
        // damaged and not taken. Each engineer is spent on one such hit until the building is weak
        // enough to capture.
        if (Session.Type != GAME_NORMAL && Session.Options.MultiEngineer && Rules != nullptr &&
            building.Health_Ratio() > Rules->ConditionRed) {
            int32_t damage = Engineer_Damage(building);
            building.Take_Damage(damage, 0, Rules->C4Warhead, this, true, false);
            Use_Up();
            return true;
        }
        // A building that is already being sold cannot be taken, and the engineer is kept.
        if (type->Capturable && building.Mission == MISSION_SELLING) {
            step_away();
            return true;
        }
        if (type->Capturable) {
            // The event comes before the change of owner, so triggers still see the building in
            // its old owner's hands.
            Spring_Entered(building, this);
            building.Change_Owner(Owner, true);
        }
        // Reached for a building that cannot be captured too, so the engineer is spent either way.
        Use_Up();
        return true;
    }
    if (Type->Agent && !allied) {
        building.Infiltrated_By(Owner);
        Use_Up();
        return true;
    }
    return false;
}

// The kind counts for more than the place in the cell's list, as the whole list is searched once
// for each kind. If a soldier stands before a building in the list, most types still meet the
// building, while a vehicle thief looks for a unit, then infantry, then a building.
ObjectClass* InfantryClass::Met_In(const CellClass& cell) const
{
    static constexpr RTTIType thief_order[] = {RTTI_UNIT, RTTI_INFANTRY, RTTI_BUILDING};
    static constexpr RTTIType usual_order[] = {RTTI_BUILDING, RTTI_INFANTRY, RTTI_UNIT};
    // Bridge deck and ground keep separate lists, and he meets only objects on his own level.
    const bool deck = OnBridge && Is_Bridge_Cell(cell);
    for (const RTTIType kind : Type != nullptr && Type->VehicleThief ? thief_order : usual_order) {
        // Itself is no object it meets.
        for (ObjectClass* object = deck ? cell.AltObject : cell.FirstObject; object != nullptr;
             object = object->Next) {
            if (object != this && object->Get_RTTI() == kind) {
                return object;
            }
        }
        // The cell is also asked for its building directly, in case the list just walked does not
        // hold it.
        if (kind == RTTI_BUILDING) {
            if (ObjectClass* const building = cell.Cell_Building()) {
                return building;
            }
        }
    }
    return nullptr;
}

// Handles the enter mission once he has settled in a cell. A building in the cell is dealt with
// first; failing that, he boards the object he was sent to.
void InfantryClass::Enter_On_Arrival(CellClass& cell)
{
    ObjectClass* met = Met_In(cell);
    // When the order was for a cell, whatever he would meet in that cell counts as what he was
    // after.
    ObjectClass* const far = Destination != nullptr && Destination->Get_RTTI() == RTTI_CELL
                                 ? Met_In(*static_cast<CellClass*>(Destination))
                                 : nullptr;
    // Objects he merely passes are dropped here, so their entered event is not raised.
    if (met != nullptr && met != Destination && met != Target && met != far) {
        met = nullptr;
    }
    if (met != nullptr && met->AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*met->AttachedTag, EVENT_ENTERED_BY, *met, this);
    }
    // The event above may have removed him.
    if (!IsActive) {
        return;
    }
    if (auto* const building = As_Building(cell.Cell_Building())) {
        if (Transmit_To_Contact(RADIO_ARRIVED) == RADIO_ROGER) {
            Remove_From_Map();
            // He leaves the map before he is attached, so that he is not in the cell and in the
            // cargo at once.
            Transmit_To(RADIO_HELLO, building);
            building->Cargo.Attach(this);
            Clear_Destination_Fields();
        }
        return;
    }
    if (met != nullptr && met == Destination && met->IsTechno) {
        auto* const host = static_cast<TechnoClass*>(met);
        if (Transmit_To(RADIO_ROOM_QUERY, host) == RADIO_ROGER) {
            ArchiveTarget = nullptr;
            OnBridge = false;
            Remove_From_Map();
            host->Cargo.Attach(this);
        } else {
            // Refused by the host, he gives up the order and moves off, so he does not stand there
            // asking again.
            Clear_Destination_Fields();
            Assign_Mission(MISSION_GUARD, false);
            Scatter(Coordinate(), true, true);
        }
    }
}

// Plants a charge on a building or blows up the bridge at a cell he was sent to. True means the
// arrival is settled, which includes the case where he died on the way through.
bool InfantryClass::Sabotage_On_Arrival(CellClass& cell, BuildingClass* building)
{
    if (Rules == nullptr) {
        return false;
    }
    if (building != nullptr && building == Destination) {
        Spring_Entered(*building, this);
        if (!IsActive) {
            return true;
        }
        // A building that is being sold, counting down or already charged gets no second charge.
        // He still drops the order and moves away.
        if (building->Mission != MISSION_SELLING && !building->Countdown_Running() && !building->IsC4Attached) {
            // The delay is in minutes. A C4Delay of 0.05 gives 45 frames on the timer and a flash
            // value of 22, cut down from 22.5.
            const double frames = Rules->C4Delay * MINUTE_FRAMES;
            building->IsC4Attached = true;
            building->Flash(static_cast<int32_t>(frames * 0.5));
            building->C4Timer.Start(static_cast<int32_t>(frames));
            building->C4Planter = this;
            Clear_Destination_Fields();
            Uncloak();
        } else {
            Clear_Destination_Fields();
        }
        Scatter(building->Center_Coord(), true, true);
        return true;
    }
    if (Destination != &cell) {
        return false;
    }
    // The place is copied because he scatters below, while the later blasts must still hit the
    // same spot.
    const Coordinate at = Coord;
    Combat_Damage_Area(at, Rules->BridgeStrength, this, Rules->C4Warhead, false);
    // The first blast can kill him too.
    if (!IsActive) {
        return true;
    }
    Stop_Driver();
    // Turns the raw 16-bit facing into one of eight directions. Adding 0x1000, half a step, rounds
    // to the nearest: 0x2FFF gives 1 and 0x3000 gives 2. The mask turns the 8 that comes from
    // 0xF000 back into 0.
    const int32_t way = ((BodyFacing.Current().Get_Raw() + 0x1000) >> 13) & 7;
    const CellClass* const ahead = TheMap[Adjacent_Cell(cell.MapCoords, way)];
    // He runs on the way he faces, or from his own cell's centre when the cell ahead is off the
    // map.
    Scatter(Is_Map_Cell(ahead) ? ahead->Center_Coord() : cell.Center_Coord(), true, true);
    Assign_Mission(MISSION_MOVE, false);
    const CellClass* const goal = Destination != nullptr ? TheMap[Cell_Of(Destination->Center_Coord())] : nullptr;
    if (Destination == nullptr || (Is_Map_Cell(goal) && goal->LandType == LAND_WATER)) {
        Mark(MARK_CHANGE);
    }
    Combat_Damage_Area(at, Rules->BridgeStrength, nullptr, Rules->C4Warhead, false);
    Combat_Damage_Area(at, Rules->BridgeStrength, nullptr, Rules->C4Warhead, false);
    return true;
}

// Only the settled step is handled here; other kinds, and a position off the map, go straight to
// the base class. The order matters: arrival at a building, entering and sabotage may each end the
// call, because he can be gone afterwards.
void InfantryClass::Per_Cell_Process(int32_t kind)
{
    if (kind != FootClass::CELL_SETTLED || Type == nullptr) {
        FootClass::Per_Cell_Process(kind);
        return;
    }
    CellClass* const cell = Get_Cell_Ptr();
    if (!Is_Map_Cell(cell)) {
        FootClass::Per_Cell_Process(kind);
        return;
    }
    BuildingClass* const building = As_Building(cell->Cell_Building());
    if (building != nullptr && (building == Destination || building == Target) && Arrive_At_Building(*building)) {
        return;
    }
    if (Destination == nullptr) {
        if (Mission != MISSION_AREA_GUARD) {
            Enter_Idle_Mode(false, true);
        }
        // With no destination left he must not stay standing in a building's cell.
        if (building != nullptr) {
            Scatter(Coordinate(), true, false);
        }
    }
    if (Mission == MISSION_ENTER) {
        Enter_On_Arrival(*cell);
        return;
    }
    if (Mission == MISSION_SABOTAGE && Sabotage_On_Arrival(*cell, building)) {
        return;
    }
    if (FlagE) {
        // Tethered: it lets go of what held it.
        Transmit_To_Contact(RADIO_UNDOCK);
        if (Type->VoiceComment.Count() > 1) {
            AudioHandle handle;
            VocClass::Play_At(Type->VoiceComment[1], Coord, handle);
        }
    }
    const bool deck = Is_Bridge_Cell(*cell) && OnBridge;
    // All three corner bits have to be set: flags 0x1C make the others scatter, 0x0C does not.
    // Deck and ground have their own flags.
    if (((deck ? cell->AltOccupyFlags : cell->OccupyFlags) & CORNER_SPOT_BITS) == CORNER_SPOT_BITS) {
        // The corners are full: the others make room.
        cell->Scatter_Objects(Coordinate(), true, false, deck);
    }
    // He idles only when no order, goal, enemy or radio contact would be lost by it.
    if (MissionQueue == MISSION_NONE && Destination == nullptr && Target == nullptr && !In_Radio_Contact()) {
        Enter_Idle_Mode(false, true);
    }
    Commence();
    Unreveal_Remembered(false, 0, false, nullptr);
    Reveal_Remembered(false, 0, false, nullptr);
    TheMap.Recalc_Shroud_Ring(Coord, 0, Type->Sight + 3, false);
    // A man who comes to rest on water or rock dies from damage equal to his whole strength. Those
    // with C4, by type or by ability, are spared, and so is anyone on a bridge deck above such a
    // cell.
    if (!Is_Moving(*this) && !Type->C4 && !Has_Ability(ABILITY_C4) &&
        (cell->LandType == LAND_WATER || cell->LandType == LAND_ROCK) && !deck && Rules != nullptr) {
        int32_t damage = Strength;
        Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        return;
    }
    // The steps above can remove him, and the base class must not run for an infantry that is
    // gone.
    if (IsActive) {
        FootClass::Per_Cell_Process(kind);
    }
}

// ---- Disguise ----

void InfantryClass::Take_Disguise(AbstractClass* object)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_INFANTRY) {
        return;
    }
    Set_Disguised_Flag(1);
    const auto* const other = static_cast<InfantryClass*>(object);
    // Copying a man who is himself disguised takes the look he shows, not what he is. The true
    // argument skips the alliance test, which would otherwise give the real type of a man allied
    // with the player.
    if (other->IsDisguised) {
        DisguiseType = other->Get_Disguise(true);
        DisguiseHouse = other->Get_Disguise_House(true);
    } else {
        DisguiseType = other->Type;
        DisguiseHouse = other->Owner;
    }
}

void InfantryClass::Set_Disguised_Flag(int32_t on) { TechnoClass::Set_Disguised_Flag(on); }

void InfantryClass::Clear_Disguised_Flag()
{
    // A permanent disguise cannot be dropped. Clearing it falls back to the default look under his
    // own house, which also wipes out a look copied earlier.
    if (Type != nullptr && Type->PermaDisguise) {
        Set_Disguised_Flag(1);
        DisguiseHouse = Owner;
        DisguiseType = Default_Disguise(Owner);
        return;
    }
    TechnoClass::Clear_Disguised_Flag();
}

ObjectTypeClass* InfantryClass::Get_Disguise(bool ignore_alliance) const
{
    // The player sees allied infantry as they are. Pass true to get the stored look whoever is
    // watching.
    if (!ignore_alliance && Allied_With_Player(Owner)) {
        return Type;
    }
    // With no stored look, the default follows the side of the player who is watching, not the
    // owner's.
    return DisguiseType != nullptr ? DisguiseType : Default_Disguise(PlayerPtr);
}

HouseClass* InfantryClass::Get_Disguise_House(bool ignore_alliance) const
{
    if (!ignore_alliance && Allied_With_Player(Owner)) {
        return Owner;
    }
    return DisguiseHouse != nullptr ? DisguiseHouse : PlayerPtr;
}

bool InfantryClass::Is_Disguised_To(HouseClass* house) const
{
    // Allies of the owner are not fooled, and a null house counts as not fooled either.
    if (!IsDisguised || house == nullptr || (Owner != nullptr && Owner->Is_Ally(house))) {
        return false;
    }
    const CellClass* const cell = Get_Cell_Ptr();
    // A counter above zero for that house in his cell reveals him to it.
    if (Is_Map_Cell(cell) && cell->Cell_Counter_B(house->ID_Number())) {
        return false;
    }
    // The disguise works on the house it imitates and on houses allied with that one. Without a
    // stored house it works on everyone who got this far.
    return DisguiseHouse == nullptr || DisguiseHouse == house || DisguiseHouse->Is_Ally(house);
}

const WideChar* InfantryClass::Full_Name() const
{
    if (IsTechnician) {
        return StringTable_Fetch("TXT_TECHNICIAN", __FILE__, __LINE__);
    }
    // The name follows the disguise, since the real one would give him away. The player still
    // reads the true name of allied infantry.
    if (IsDisguised && !Allied_With_Player(Owner)) {
        if (const ObjectTypeClass* const look = Get_Disguise(false)) {
            return look->UIText;
        }
    }
    return Type != nullptr ? Type->UIText : FootClass::Full_Name();
}

// ---- Small abilities ----

void InfantryClass::Iron_Curtain(int32_t)
{
    if (Type == nullptr || Rules == nullptr) {
        return;
    }
    // The curtain kills infantry: the damage is the type's full strength, however much the man has
    // left.
    int32_t damage = Type->Strength;
    Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
}

bool InfantryClass::Can_Target_Friendlies() const { return Type != nullptr && Type->Engineer; }

void InfantryClass::Team_Hook_A() { ScriptFlag = true; }

void InfantryClass::Team_Hook_B()
{
    if (Type != nullptr && !Type->Fearless && !Has_Ability(ABILITY_FEARLESS)) {
        Fear = 300;
    }
}

void InfantryClass::Team_Hook_C()
{
    if (Type != nullptr && !Type->Fearless) {
        Fear = 0;
    }
}

void InfantryClass::Team_Hook_D(int32_t variant) { Do_Action(variant == 1 ? SEQUENCE_IDLE2 : SEQUENCE_IDLE1); }

bool InfantryClass::Receive_Notice(int32_t code, int32_t)
{
    // True means the notice was acted on. A dock notice that Leave_Dock_On_Notice turns down ends
    // as false, like an unknown code.
    if (Type == nullptr) {
        return false;
    }
    if (code == NOTICE_LEAVE_DOCK && (Type->BalloonHover || Type->JumpJet) && Leave_Dock_On_Notice()) {
        return true;
    }
    if (code == NOTICE_CRASHED && Type->Crashable) {
        // He is put on the ground first, so the final death sequence plays there and not in the
        // air.
        Set_Height(0);
        Do_Action(SEQUENCE_AIR_DEATH_FINISH, true);
        return true;
    }
    return false;
}
