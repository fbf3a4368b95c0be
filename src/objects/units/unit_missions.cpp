// The vehicle's own missions, when it lets a queued mission start, the
// action it offers on a cell, stepping aside and crushing.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "display/action_type.h"
#include "display/tactical.h"
#include "foundation/com_error.h"
#include "foundation/fast_math.h"
#include "foundation/map_constants.h"
#include "game/audio/voc.h"
#include "locomotion/teleport_locomotion.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/objects/fogged_object.h"
#include "objects/core/detach.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/veterancy.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "objects/units/unit_missions_rows.h"
#include "objects/units/unit_shared.h"
#include "platform/com/com_ptr.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

// Callers hand over the result of Cell_Building() or Contact_With() unchecked, so null is answered
// here. The RTTI test comes first because it is what makes the static_cast to ObjectClass valid.
const BuildingTypeClass* Building_Type_Of(const AbstractClass* object)
{
    if (object == nullptr || object->Get_RTTI() != RTTI_BUILDING) {
        return nullptr;
    }
    return dynamic_cast<const BuildingTypeClass*>(static_cast<const ObjectClass*>(object)->Get_Type());
}

// ---- Missions ----

int32_t UnitClass::Mission_Attack()
{
    return FootClass::Mission_Attack();
}

int32_t UnitClass::Mission_Area_Guard()
{
    return FootClass::Mission_Area_Guard();
}

// Sends gatherers back to work and a base-building vehicle to deploy, then falls back on the
// common guard. Returning 1 asks for the next mission step almost at once, so the newly assigned
// mission need not wait out a guard delay.
int32_t UnitClass::Mission_Guard()
{
    if (Type != nullptr && Owner != nullptr) {
        if (Type->Harvester || Type->Weeder) {
            if (!Owner->Is_Human_Control()) {
                // Only the first type in Dock that the house owns a building of counts: the break
                // ends the search even when the harvester stays. A house that owns none of them
                // leaves its harvester on guard.
                for (int32_t i = 0; i < Type->Dock.Count(); ++i) {
                    if (!Owns_Building_Of(*Owner, Type->Dock[i])) {
                        continue;
                    }
                    // A harvester that found nothing to gather waits here
                    // instead of going straight back, and looks again each
                    // time it guards: fields regrow.
                    if (Type->Weeder || !Owner->HarvesterBlock || Sees_Resource(*this)) {
                        Assign_Mission(MISSION_HARVEST, false);
                        return 1;
                    }
                    break;
                }
            } else if (Type->Teleporter) {
                const Cell here = Get_Cell();
                for (int32_t direction = 0; direction < 8; ++direction) {
                    CellClass* const cell = TheMap[Adjacent_Cell(here, direction)];
                    ObjectClass* const building = cell != nullptr ? cell->Cell_Building() : nullptr;
                    const BuildingTypeClass* const type = Building_Type_Of(building);
                    if (type != nullptr && type->Refinery && static_cast<TechnoClass*>(building)->Owner == Owner) {
                        Assign_Mission(MISSION_HARVEST, false);
                        return 1;
                    }
                }
                if (Fill_Ratio() == 1.0 && Locomotor_Of(*this).Is_Moving()) {
                    Assign_Mission(MISSION_HARVEST, false);
                    return 1;
                }
            }
        }
        const BuildingTypeClass* const deploys = Type->DeploysInto;
        // A computer house that still needs a base turns the vehicle into its construction yard;
        // deploying runs through the unload mission.
        if (Is_Build_Const(deploys) && Owner->IsBaseNeeded && !Owner->Is_Human_Control()) {
            Assign_Mission(MISSION_UNLOAD, false);
            return MissionDelay();
        }
        // The flag is cleared as it is used, so leaving a team sends the weeder harvesting once.
        // There is no return here: the common guard step below still runs in this call.
        if (Type->Weeder && HasLeftTeam) {
            HasLeftTeam = false;
            Assign_Mission(MISSION_HARVEST, false);
        }
    }
    return FootClass::Mission_Guard();
}

int32_t UnitClass::Mission_Move()
{
    IsHarvesting = false;
    // A vehicle that is deployed, or part way there, has to fold up before it drives. The reverse
    // run lasts DeployTime times 900, so a DeployTime of 0.5 gives 450. Ready_To_Commence holds
    // back queued missions until the transition is idle again.
    if (!TransitionA.Is_Idle() && Type != nullptr) {
        TransitionA.Start_Reverse(Type->DeployTime * 900.0);
    }
    return FootClass::Mission_Move();
}

int32_t UnitClass::Mission_Patrol()
{
    IsHarvesting = false;
    if (!TransitionA.Is_Idle() && Type != nullptr) {
        TransitionA.Start_Reverse(Type->DeployTime * 900.0);
    }
    return FootClass::Mission_Patrol();
}

// Looks for a repair bay and greets it by radio; only a ROGER leads on to the enter mission. If
// the house owns a bay but none can be found for docking now, or the bay refuses, the mission
// stays and tries again after its normal delay. Only a house without any bay makes the vehicle
// give up and go idle.
int32_t UnitClass::Mission_Repair()
{
    BuildingTypeClass* const bay = Rules != nullptr ? Rules->RepairBay : nullptr;
    BuildingClass* const building = bay != nullptr ? Find_Dock_Of_Type(bay, 0, false, nullptr) : nullptr;
    IsHarvesting = false;
    if (building == nullptr) {
        if (bay != nullptr && Owner != nullptr && !Owns_Building_Of(*Owner, bay)) {
            Enter_Idle_Mode(false, true);
        }
    } else if (Transmit_To(RADIO_HELLO, building) == RADIO_ROGER) {
        Assign_Mission(MISSION_ENTER, false);
        return 1;
    }
    return Mission_Rate_Frames();
}

bool UnitClass::Ready_To_Commence() const
{
    if (Mission == MISSION_STICKY || Mission == MISSION_RESCUE || IsDumping) {
        return false;
    }
    // A queued enter mission may interrupt a drive. Any other must wait while the vehicle is
    // moving, unless it is on guard, is attacking with no target left, is below height zero or has
    // CommenceAllowed set.
    if (MissionQueue != MISSION_ENTER) {
        const bool attack_without_target = Mission == MISSION_ATTACK && Target == nullptr;
        if (Locomotor_Of(*this).Is_Moving_Now() && Get_Height() >= 0 && Mission != MISSION_GUARD &&
            !attack_without_target && !CommenceAllowed) {
            return false;
        }
    }
    if (!TransitionA.Is_Idle()) {
        return false;
    }
    // A radio contact settles the answer, and the cell test below is then not reached. While the
    // contact is a weapons factory only a move or enter mission may start, so that nothing else
    // takes hold of a vehicle still being let out.
    if (const TechnoClass* const contact = Contact_With(0)) {
        const BuildingTypeClass* const type = Building_Type_Of(contact);
        return !(type != nullptr && type->WeaponsFactory && MissionQueue != MISSION_MOVE &&
                 MissionQueue != MISSION_ENTER);
    }
    const Cell here = Get_Cell();
    CellClass* const cell = TheMap[here];
    ObjectClass* const building = cell != nullptr ? cell->Cell_Building() : nullptr;
    const BuildingTypeClass* const type = Building_Type_Of(building);
    if (type != nullptr && type->WeaponsFactory) {
        // Without a contact the vehicle may still stand in a factory. With the factory's own cell
        // at (50, 40), a vehicle on (50, 41) is refused; on the other cells of the building it is
        // not.
        const Cell location = Cell_Of(building->Coord);
        if (location.X == here.X && location.Y == here.Y - 1) {
            return false;
        }
    }
    return true;
}

// Starts from the common answer and refines it: a weapon with negative damage supports instead of
// attacking, a move onto a matching field becomes harvesting, and a move onto a tube entrance
// becomes entering the tunnel. Houses the player does not control get no action.
ActionType UnitClass::What_Action_Cell(Cell cell, bool check_remembered, bool ignore_keys)
{
    if (Owner == nullptr || !Owner->Is_Player_Control()) {
        return ActionType::None;
    }
    ActionType action = FootClass::What_Action_Cell(cell, check_remembered, ignore_keys);
    if (action == ActionType::Attack && Combat_Damage(-1) < 0) {
        action = ActionType::AttackSupport;
    }
    CellClass* const object = TheMap[cell];
    if (object == nullptr) {
        return action;
    }

    // What the fog keeps of the cell's overlay.
    const OverlayTypeClass* remembered = nullptr;
    int32_t remembered_index = -1;
    if (check_remembered && Scen != nullptr && Scen->Special.IsFogOfWar && object->FoggedObjects != nullptr) {
        // Searched from the back, so the last visible overlay in the list wins. The index is kept
        // beside the type because the weed test below compares the index itself, and it is checked
        // against the registry before use.
        for (int32_t i = object->FoggedObjects->Count() - 1; i >= 0; --i) {
            const FoggedObjectClass* const fogged = (*object->FoggedObjects)[i];
            if (fogged != nullptr && fogged->Visible && fogged->Kind == RTTI_OVERLAY) {
                remembered_index = fogged->OverlayType;
                break;
            }
        }
        if (remembered_index >= 0 && remembered_index < OverlayTypeRegistry.Count()) {
            remembered = OverlayTypeRegistry[remembered_index];
        }
    }

    // The middle of the cell, at 256 units a cell: cell (10, 20) gives (2688, 5248). The height
    // includes the bridge deck, so the shroud is tested where the vehicle would really stand.
    Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    centre.Z = TheMap.Get_Height_At(centre) + (object->Has_Bridge_Deck() ? BridgeHeight : 0);
    if (action == ActionType::Move && !TheMap.Is_Shrouded(centre) && Type != nullptr) {
        if (Type->Harvester && (object->LandType == LAND_XELORITE ||
                                (remembered != nullptr && remembered->Xelorite && check_remembered))) {
            action = ActionType::Harvest;
        } else if (Type->Weeder &&
                   (object->LandType == LAND_WEEDS ||
                    (remembered_index == 126 && object->OverlayData >= 48 && check_remembered))) {
            action = ActionType::Harvest;
        }
    }
    if (action == ActionType::Move) {
        return object->Is_Tube_Entrance() ? ActionType::EnterTunnel : ActionType::Move;
    }
    // A deployed vehicle offers no attack. AttackSupport was split off above and is not affected
    // by this test.
    if (action == ActionType::Attack && !Is_Undeployed()) {
        return ActionType::None;
    }
    return action;
}

// ---- Making way ----

void UnitClass::Scatter(const Coordinate& threat, bool forced, bool nokidding)
{
    if (Type == nullptr || Mission == MISSION_SLEEP || Mission == MISSION_STICKY || Mission == MISSION_UNLOAD ||
        Type->IsTrain) {
        return;
    }
    if (Is_Locomotor_Class(*this, TeleportLocomotionClass::ClassID)) {
        return;
    }
    const MissionControlClass& control = Get_Mission_Control();
    if ((!forced && !control.Scatter) || BodyFacing.Is_Turning() || (Destination != nullptr && !nokidding)) {
        return;
    }
    const Cell here = Get_Cell();

    // The zero coordinate stands for "no particular threat". This branch only sets a destination,
    // keeps the mission, and is not held up by the paralysis, dumping and target tests further
    // down.
    if (threat == Coordinate(0, 0, 0)) {
        const Cell free = TheMap.Find_Nearby_Cell(here, Type->SpeedType, 0xFFFF, MZONE_NORMAL, OnBridge, 1, 1,
                                                  false, true, false, true, Cell(0, 0), false);
        if (free != Cell(0, 0)) {
            Assign_Destination(TheMap[free], true);
        }
        return;
    }

    if (control.Paralyzed || IsDumping || (Destination != nullptr && IsTurretTurning != 0)) {
        return;
    }
    // A vehicle with a target usually stays to fight and yields on one draw in four. The draw is
    // made only when the tests before it pass, so reordering them would change the scenario's
    // random sequence.
    if (Target != nullptr && !forced && Scen->RandomNumber(1, 4) != 1) {
        return;
    }

    // The 16-bit direction from the threat to the vehicle, as the facings
    // count it.
    const double angle = Fast_Atan2(double(threat.Y - Coord.Y), double(Coord.X - threat.X));
    // Zero is north and values grow clockwise. A vehicle due east of the threat has angle 0,
    // giving about 16384 and then facing 2. Due west gives about -16384 and facing -2, which is
    // why the next step brings the value back into 0 to 7.
    const int32_t dir16 = int32_t((angle - FastPi / 2.0) * (-65536.0 / (2.0 * FastPi)));
    const int32_t facing8 = (((dir16 >> 12) + 1) >> 1);
    // One step to either side, or straight away from the threat, at random. Facing -2 with a draw
    // of 0 gives -3, which wraps to 5.
    const int32_t first = ((facing8 + Scen->RandomNumber(0, 2) - 1) % 8 + 8) % 8;

    CellClass* chosen = nullptr;
    CellClass* remembered = nullptr;
    CellClass* const own = TheMap[here];
    const bool raised = OnBridge || (own != nullptr && own->Level > 0);
    // Tries all eight directions in turn from the first. The first cell that can be entered is
    // remembered as a fallback; the search ends early only at one that Covering_Cell maps back to
    // itself and that carries no bridge deck.
    for (int32_t k = 0; k < 8 && chosen == nullptr; ++k) {
        const int32_t direction = (first + k) % 8;
        const Cell next = Adjacent_Cell(here, direction);
        CellClass* const cell = TheMap[next];
        if (cell == nullptr || !TheMap.In_Local_Area(next, true)) {
            continue;
        }
        const int32_t level = own != nullptr ? own->Level : 0;
        if (Can_Enter_Cell(cell, direction, level, 0, 0) != 0) {
            continue;
        }
        if (remembered == nullptr) {
            remembered = cell;
        }
        Coordinate centre = cell->Center_Coord();
        if (raised) {
            centre.Z += 4 * LevelHeight;
        }
        if (Tactical::Covering_Cell(centre) == next && cell->Has_Bridge_Deck() == 0) {
            chosen = cell;
        }
    }
    CellClass* const step = chosen != nullptr ? chosen : remembered;
    // Boxed in on all sides: the vehicle keeps its place and its mission.
    if (step == nullptr) {
        return;
    }
    Assign_Mission(MISSION_MOVE, false);
    Assign_Destination(step, true);
}

// ---- Crushing ----

bool UnitClass::Can_Crush() const
{
    return Type != nullptr && (Type->Crusher || Has_Ability(ABILITY_CRUSHER));
}

// Works in two passes chosen by the caller: with `threaten` the occupants are only told to
// scatter, without it whatever is still there and close enough is crushed.
void UnitClass::Crush_Cell(const Cell& where, bool threaten)
{
    if (!Can_Crush()) {
        return;
    }
    CellClass* const cell = TheMap[where];
    if (cell == nullptr) {
        return;
    }
    // On a bridge cell the objects on the deck and those below are in separate lists. The vehicle
    // counts as on the deck when OnBridge is set or its own cell lies exactly four levels higher,
    // as on the ramp's end: own level 4 against cell level 0.
    CellClass* const own = TheMap[Get_Cell()];
    const bool on_deck = cell->Has_Bridge_Deck() != 0 &&
                         (OnBridge || (own != nullptr && own->Level == cell->Level + 4));

    if (threaten) {
        const uint8_t occupation = on_deck ? cell->AltOccupyFlags : cell->OccupyFlags;
        if ((occupation & 0x1F) != 0) {
            cell->Scatter_Objects(Coordinate(0, 0, 0), true, false, on_deck);
        }
        return;
    }

    bool crushed = false;
    for (ObjectClass* object = on_deck ? cell->AltObject : cell->FirstObject; object != nullptr;) {
        // Taken before anything happens to the object, since crushing removes it from this list.
        ObjectClass* const next = object->Next;
        const ObjectTypeClass* const type = object->Get_Type();
        auto* const techno = dynamic_cast<TechnoClass*>(object);
        // Worked out anew for each object because a thief may change Owner during the loop. A
        // train runs over allies as well.
        const bool stranger = Owner == nullptr || !Owner->Is_Ally(object) || Type->IsTrain;
        const int32_t dx = object->Coord.X - Coord.X;
        const int32_t dy = object->Coord.Y - Coord.Y;
        // The squared distance must stay below 128 squared, half a cell. Offsets of 90 and 90 give
        // 16200 and are crushed; 91 and 91 give 16562 and are spared.
        if (object == this || type == nullptr || !type->Crushable || !stranger || dx * dx + dy * dy >= 16384 ||
            object->IsFalling) {
            object = next;
            continue;
        }
        const auto* const infantry = dynamic_cast<const InfantryTypeClass*>(type);
        auto* const thief = infantry != nullptr ? dynamic_cast<FootClass*>(object) : nullptr;
        // A thief on its way to this very vehicle takes it over instead of dying under it; trains
        // cannot be taken. Others drop their references before the owner changes, and the thief's
        // house is read before the thief is removed.
        if (thief != nullptr && infantry->VehicleThief && thief->Destination == this && !Type->IsTrain) {
            IsOwnedByPlayer = thief->IsOwnedByPlayer;
            Detach_This_From_All(this, true);
            Change_Owner(thief->Owner, true);
            thief->Un_Init();
            object = next;
            continue;
        }
        AudioHandle sound;
        if (type->CrushSound != -1) {
            VocClass::Play_At(type->CrushSound, Coord, sound);
        }
        // The kill is recorded while the victim is still on the map and has not been taken apart.
        if (techno != nullptr) {
            techno->Record_Kill(this);
        }
        object->Mark(MARK_UP);
        object->Remove_From_Map();
        object->Un_Init();
        crushed = true;
        object = next;
    }
    if (crushed && CloakState != 0) {
        Do_Uncloak(false);
    }
}

// A computer vehicle with nowhere to go drives straight over a crushable target nearer than the
// Crush distance. A BalloonHover type heads for the target itself, and the rest use the common
// approach.
void UnitClass::Approach_Target()
{
    if (Owner != nullptr && !Owner->Is_Human_Control() && Target != nullptr && Destination == nullptr) {
        if (Can_Crush() && Rules != nullptr && Target->IsObject) {
            const auto* const object = static_cast<const ObjectClass*>(Target);
            const ObjectTypeClass* const type = object->Get_Type();
            if (Distance_To(object) < Rules->Crush && type != nullptr && type->Crushable) {
                Assign_Destination(Target, true);
                return;
            }
        }
    }
    if (Type != nullptr && Type->BalloonHover) {
        Assign_Destination(Target, true);
        return;
    }
    FootClass::Approach_Target();
}

// Decides whether to answer an attacker by running it over. The attacker's type must be crushable
// and within the Crush distance, here inclusive and measured in three dimensions.
bool UnitClass::Should_Crush(const ObjectClass* attacker) const
{
    if (!Can_Crush() || attacker == nullptr || Owner == nullptr || Rules == nullptr) {
        return false;
    }
    const auto* const techno = dynamic_cast<const TechnoClass*>(attacker);
    const TechnoTypeClass* const type = techno != nullptr ? techno->Techno_Type_Class() : nullptr;
    if (type == nullptr || !type->Crushable) {
        return false;
    }
    const Coordinate a = Center_Coord();
    const Coordinate b = attacker->Center_Coord();
    // Differences are widened to double because their squares could overflow 32 bits on a large
    // map.
    const double dx = double(a.X - b.X);
    const double dy = double(a.Y - b.Y);
    const double dz = double(a.Z - b.Z);
    if (int32_t(Fast_Sqrt(dx * dx + dy * dy + dz * dz)) > Rules->Crush) {
        return false;
    }
    const bool human = Owner->Is_Human_Control();
    // For a human house either the general rule or the type's own AutoCrush is enough; a computer
    // house is instead judged by its IQ below.
    if (human && !Rules->PlayerAutoCrush && !Type->AutoCrush) {
        return false;
    }
    if (Owner->AIMode == 2) {
        return false;
    }
    if (!human && Owner->IQ < Rules->AutoCrush) {
        return false;
    }
    // An attacker that appears disguised to this house is left alone, so the vehicle does not give
    // the disguise away.
    return !attacker->Is_Disguised_To(Owner);
}
