// Infantry abilities: deploying, vehicle theft, disguise, the display name,
// the team scripts' hooks and the notices it answers.
#include <cstdlib>
#include <cstring>

#include "ai/house.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/coord_distance.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "io/text/string_table.h"
#include "game/audio/voc.h"
#include "map/cell.h"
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
    return house != nullptr && house->SideIndex == 0 ? Rules->AlliedDisguise : Rules->SovietDisguise;
}

bool Allied_With_Player(const HouseClass* owner)
{
    return owner != nullptr && PlayerPtr != nullptr && owner->Is_Ally(PlayerPtr);
}

}  // namespace

// ---- Deploying ----

int32_t InfantryClass::Mission_Unload()
{
    if (Type == nullptr || !Type->Deployer) {
        return FootClass::Mission_Unload();
    }
    int32_t delay = -1;
    if (In_Deploy_Set()) {
        if (Type->UndeployDelay <= -1) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
        } else {
            delay = Type->UndeployDelay;
        }
    } else {
        Do_Action(SEQUENCE_DEPLOY, true);
        const WeaponStruct* const slot = Get_Weapon(1);
        if (slot != nullptr && slot->Weapon != nullptr && slot->Weapon->AreaFire) {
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
    if (!In_Deploy_Set()) {
        FootClass::Approach_Target();
    }
    if (Type == nullptr || Owner == nullptr || Owner->Is_Human_Control() || !Type->Deployer || !Type->DeployFire) {
        return;
    }
    const WeaponTypeClass* const deploy_weapon = Type->DeployFireWeapon >= 0
                                                     ? (Get_Weapon(Type->DeployFireWeapon) != nullptr
                                                            ? Get_Weapon(Type->DeployFireWeapon)->Weapon
                                                            : nullptr)
                                                     : nullptr;
    if (deploy_weapon == nullptr || deploy_weapon->AreaFire || Target == nullptr) {
        return;
    }
    const bool can_fire = Can_Fire(Target, Get_Weapon_Index(Target), true) == FIRE_OK;
    if (In_Deploy_Set()) {
        if (!can_fire) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
        }
    } else if (can_fire) {
        if (Is_Moving(*this)) {
            Locomotor->Stop_Moving();
            IsDeployPending = true;
        } else {
            Do_Action(SEQUENCE_DEPLOY, true);
        }
    }
}

int32_t InfantryClass::Guard_Deploy_AI()
{
    if (Type == nullptr) {
        return -1;
    }
    const double rate = Get_Mission_Control().Rate;
    if (In_Deploy_Set()) {
        if (Type->UndeployDelay > -1) {
            Do_Action(SEQUENCE_UNDEPLOY, true);
            return Type->Sequence[SEQUENCE_UNDEPLOY].FrameCount;
        }
        if (!Type->DeployFire) {
            return -1;
        }
        if (!Type->ImmuneToRadiation) {
            Infantry_Hook_B();
            return Mission_Delay(rate);
        }
        const WeaponStruct* const slot = Get_Weapon(1);
        const WeaponTypeClass* const weapon = slot != nullptr ? slot->Weapon : nullptr;
        CellClass* const cell = Get_Cell_Ptr();
        if (weapon == nullptr || cell == nullptr || cell->Radiation_Level() >= weapon->RadLevel / 3.0) {
            return Mission_Delay(rate);
        }
        Assign_Target(cell);
        if (Can_Fire(cell, 1, true) != FIRE_OK) {
            Assign_Target(nullptr);
            return Float_To_Long(rate * 900.0) + Scen->RandomNumber(10, 20);
        }
        Fire_At(cell, 1);
        Assign_Target(nullptr);
        Do_Action(SEQUENCE_DEPLOYED_FIRE, true);
        return Type->Sequence[SEQUENCE_DEPLOYED_FIRE].FrameCount;
    }
    if (Owner == nullptr || Owner->Is_Human_Control() || !Type->Deployer || !Type->DeployFire ||
        Type->UndeployDelay > -1 || Destination != nullptr || Type->ImmuneToRadiation || Rules == nullptr) {
        return -1;
    }
    const TypeList<int32_t>& delays = Rules->AIAutoDeployFrameDelay;
    const int32_t difficulty = Owner->Difficulty;
    const int32_t wait = difficulty >= 0 && difficulty < delays.Count() ? delays[difficulty] : 0;
    if (GameFrame - MissionStartFrame < wait) {
        return -1;
    }
    if (ArchiveTarget != nullptr && Cell_Of(ArchiveTarget->Center_Coord()) != Get_Cell()) {
        return -1;
    }
    if (!Is_Moving(*this)) {
        Do_Action(SEQUENCE_DEPLOY, true);
        return Type->Sequence[SEQUENCE_DEPLOY].FrameCount;
    }
    Locomotor->Stop_Moving();
    IsDeployPending = true;
    return Mission_Delay(rate);
}

// ---- Vehicle theft ----

bool InfantryClass::Thief_AI()
{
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
    if (std::abs(Center_Coord().Z - there.Z) < LevelHeight && distance < 128) {
        if (vehicle->AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
            ObjectRows.Spring_Event(*vehicle->AttachedTag, EVENT_ENTERED_BY, *vehicle, this);
        }
        vehicle->Transmit_To_Contact(RADIO_GOODBYE);
        vehicle->Detach_All(true);
        if (AttachedTag != nullptr && AttachedTag->Type != nullptr &&
            AttachedTag->Type->Persistence == TagTypeClass::PERSISTENT) {
            vehicle->Attach_Tag(AttachedTag);
        }
        vehicle->Change_Owner(Owner, true);
        // The thief leaves the vehicle again as this type.
        vehicle->WordL = Type->HeapID;
        Un_Init();
        return true;
    }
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
    if (AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*AttachedTag, EVENT_ENTERED_BY, *this, nullptr);
    }
    if (IsActive) {
        Un_Init();
    }
}

bool InfantryClass::Arrive_At_Building(BuildingClass& building)
{
    const BuildingTypeClass* const type = building.Type;
    if (type == nullptr || Owner == nullptr) {
        return false;
    }
    const auto step_away = [&] {
        Clear_Destination_Fields();
        Scatter(building.Center_Coord(), true, true);
    };
    if ((Type->Occupier || Type->Assaulter) && Mission == MISSION_CAPTURE) {
        if (building.Can_Be_Occupied_By(*this)) {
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
    const bool allied = Owner->Is_Ally(&building) ||
                        (type->CanBeOccupied && building.Owner != nullptr && building.Owner->Type != nullptr &&
                         building.Owner->Type->MultiplayPassive);
    if (Type->Engineer) {
        if (type->BridgeRepairHut) {
            // Bridge repair waits for the bridges' own code.
            return false;
        }
        if (allied) {
            if (building.Strength >= type->Strength) {
                step_away();
                return true;
            }
            // The building's full repair waits for its own operation.
            return false;
        }
        if (type->Capturable && building.Mission == MISSION_SELLING) {
            step_away();
            return true;
        }
        if (type->Capturable) {
            if (building.AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
                ObjectRows.Spring_Event(*building.AttachedTag, EVENT_ENTERED_BY, building, this);
            }
            building.Change_Owner(Owner, true);
        }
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

ObjectClass* InfantryClass::Met_In(const CellClass& cell) const
{
    static constexpr RTTIType thief_order[] = {RTTI_UNIT, RTTI_INFANTRY, RTTI_BUILDING};
    static constexpr RTTIType usual_order[] = {RTTI_BUILDING, RTTI_INFANTRY, RTTI_UNIT};
    const bool deck = OnBridge && Is_Bridge_Cell(cell);
    for (const RTTIType kind : Type != nullptr && Type->VehicleThief ? thief_order : usual_order) {
        // Itself is no object it meets.
        for (ObjectClass* object = deck ? cell.AltObject : cell.FirstObject; object != nullptr;
             object = object->Next) {
            if (object != this && object->Get_RTTI() == kind) {
                return object;
            }
        }
        if (kind == RTTI_BUILDING) {
            if (ObjectClass* const building = cell.Cell_Building()) {
                return building;
            }
        }
    }
    return nullptr;
}

void InfantryClass::Enter_On_Arrival(CellClass& cell)
{
    ObjectClass* met = Met_In(cell);
    ObjectClass* const far = Destination != nullptr && Destination->Get_RTTI() == RTTI_CELL
                                 ? Met_In(*static_cast<CellClass*>(Destination))
                                 : nullptr;
    if (met != nullptr && met != Destination && met != Target && met != far) {
        met = nullptr;
    }
    if (met != nullptr && met->AttachedTag != nullptr && ObjectRows.Spring_Event != nullptr) {
        ObjectRows.Spring_Event(*met->AttachedTag, EVENT_ENTERED_BY, *met, this);
    }
    if (!IsActive) {
        return;
    }
    if (auto* const building = As_Building(cell.Cell_Building())) {
        if (Transmit_To_Contact(RADIO_ARRIVED) == RADIO_ROGER) {
            Remove_From_Map();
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
            Clear_Destination_Fields();
            Assign_Mission(MISSION_GUARD, false);
            Scatter(Coordinate(), true, true);
        }
    }
}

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
        if (building != nullptr) {
            Scatter(Coordinate(), true, false);
        }
    }
    if (Mission == MISSION_ENTER) {
        Enter_On_Arrival(*cell);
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
    if (MissionQueue == MISSION_NONE && Destination == nullptr && Target == nullptr && !In_Radio_Contact()) {
        Enter_Idle_Mode(false, true);
    }
    Commence();
    const bool deck = Is_Bridge_Cell(*cell) && OnBridge;
    if (!Is_Moving(*this) && !Type->C4 && !Has_Ability(ABILITY_C4) &&
        (cell->LandType == LAND_WATER || cell->LandType == LAND_ROCK) && !deck && Rules != nullptr) {
        int32_t damage = Strength;
        Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        return;
    }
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
    if (!ignore_alliance && Allied_With_Player(Owner)) {
        return Type;
    }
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
    if (!IsDisguised || house == nullptr || (Owner != nullptr && Owner->Is_Ally(house))) {
        return false;
    }
    const CellClass* const cell = Get_Cell_Ptr();
    if (Is_Map_Cell(cell) && cell->Cell_Counter_B(house->ID_Number())) {
        return false;
    }
    return DisguiseHouse == nullptr || DisguiseHouse == house || DisguiseHouse->Is_Ally(house);
}

const WideChar* InfantryClass::Full_Name() const
{
    if (IsTechnician) {
        return StringTable_Fetch("TXT_TECHNICIAN", __FILE__, __LINE__);
    }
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
    if (Type == nullptr) {
        return false;
    }
    if (code == NOTICE_LEAVE_DOCK && (Type->BalloonHover || Type->JumpJet) && Leave_Dock_On_Notice()) {
        return true;
    }
    if (code == NOTICE_CRASHED && Type->Crashable) {
        Set_Height(0);
        Do_Action(SEQUENCE_AIR_DEATH_FINISH, true);
        return true;
    }
    return false;
}
