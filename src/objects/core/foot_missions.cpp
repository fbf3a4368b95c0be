/*
 * Decides, one call at a time, what a foot object does under its current mission, from moving and
 * guarding to entering a dock or patrolling. A handler reads the target, destination, archive
 * target and queues, gives new orders through the Assign methods, and returns the frames to wait
 * before it runs again. Retreat, Rescue and Patrol keep their progress in Status between calls.
 * Steps that belong to other systems go through tables of function pointers, each tested for null
 * before use. Random delays come from the scenario's synchronised generator, so the number and
 * order of draws matter.
 */
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "display/mouse.h"
#include "foundation/coord_distance.h"
#include "foundation/coordinate.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_order_rows.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// Patrol answers: the return cell on a bridge could not be placed, and an
// engagement ended.
constexpr int32_t PATROL_NO_RETURN_CELL = 60;
// Both values are returned as the handler's delay in frames, in place of MissionDelay.
constexpr int32_t PATROL_ENGAGEMENT_OVER = 45;

bool Is_Human(const FootClass& foot)
{
    // An object without an owner counts as not human, so it takes the computer's branches below.
    return foot.Owner != nullptr && foot.Owner->Is_Human_Control();
}

AbstractClass* Archive_Of(const FootClass& foot)
{
    return FootMoveRows.Archive_Target != nullptr ? FootMoveRows.Archive_Target(foot) : nullptr;
}

void Set_Archive(FootClass& foot, AbstractClass* target)
{
    // Without a clearing entry, a null target falls through to the setter, which then receives the
    // null.
    if (target == nullptr && FootMoveRows.Clear_Archive_Target != nullptr) {
        FootMoveRows.Clear_Archive_Target(foot);
    } else if (TechnoOrderRows.Set_Archive_Target != nullptr) {
        TechnoOrderRows.Set_Archive_Target(foot, target);
    }
}

bool Guard_Idle(FootClass& foot)
{
    return FootMissionRows.Guard_Idle != nullptr && FootMissionRows.Guard_Idle(foot);
}

bool Is_Harvester(const FootClass& foot)
{
    if (foot.Get_RTTI() != RTTI_UNIT) {
        return false;
    }
    const auto* type = dynamic_cast<const UnitTypeClass*>(foot.Techno_Type_Class());
    return type != nullptr && type->Harvester;
}

bool Is_Building(const AbstractClass* object)
{
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING;
}

bool Is_Multiplayer()
{
    return Session.Type != GAME_NORMAL;
}

// A HoverAttack object on the ground heads for its hover cell.
void Hover_To_Position(FootClass& foot)
{
    const TechnoTypeClass* type = foot.Techno_Type_Class();
    // The height must be exactly 0, so an object already hovering is not sent off again.
    if (type == nullptr || !type->HoverAttack || foot.Get_Height() != 0 || FootMissionRows.Hover_Cell == nullptr) {
        return;
    }
    foot.Assign_Destination(TheMap[FootMissionRows.Hover_Cell(foot)], true);
}

// The first neighbour, in direction order, holding an Overpowerable
// building of the object's owner.
ObjectClass* Overpowerable_Neighbour(const FootClass& foot)
{
    const Cell here = foot.Get_Cell();
    for (int direction = 0; direction < 8; ++direction) {
        const Cell cell = Adjacent_Cell(here, direction);
        if (!TheMap.In_Map(cell)) {
            continue;
        }
        ObjectClass* const building = TheMap[cell]->Cell_Building();
        // Owners are compared by identity, so an ally's building does not count.
        if (building == nullptr || building->Owner_House() != foot.Owner) {
            continue;
        }
        const auto* type = dynamic_cast<const BuildingTypeClass*>(building->Get_Type());
        if (type != nullptr && type->Overpowerable) {
            return building;
        }
    }
    return nullptr;
}

// A secondary weapon that charges buildings and an overpowerable neighbour:
// the object attacks it on arrival.
bool Try_Overpower(FootClass& foot)
{
    const WeaponStruct* const secondary = foot.Get_Weapon(1);
    const WeaponTypeClass* const weapon = secondary != nullptr ? secondary->Weapon : nullptr;
    if (weapon == nullptr || weapon->Warhead == nullptr || !weapon->Warhead->ElectricAssault) {
        return false;
    }
    ObjectClass* const building = Overpowerable_Neighbour(foot);
    if (building == nullptr) {
        return false;
    }
    foot.Assign_Target(building);
    // Makes Mission_Attack look for a threat in range, which may replace the building as target.
    foot.IsAttackingOnArrival = true;
    foot.Assign_Mission(MISSION_ATTACK, false);
    return true;
}

int32_t Path_Cost(FootClass& foot, const Cell& from, const Cell& to)
{
    return PathFinder.Find_Path_Regular(&from, &to, &foot, foot.OnBridge, false, -1);
}

int32_t Patrol_Range(const FootClass& foot)
{
    // The division drops the remainder: a guard range of 2700 gives 10, plus 6 makes a path cost
    // limit of 16.
    return foot.Guard_Range(2) / 256 + 6;
}

// A threat the patrol takes up: one it can fire at, or one within the
// patrol range of `from` by path cost.
bool Patrol_Takes(FootClass& foot, AbstractClass* threat, const Cell& from)
{
    if (threat == nullptr) {
        return false;
    }
    // The fire test comes first, so the path search runs only for threats that cannot be shot at
    // from here.
    if (foot.Can_Fire(threat, foot.Get_Weapon_Index(threat), true) == FIRE_OK) {
        return true;
    }
    return Path_Cost(foot, Cell_Of(threat->Center_Coord()), from) < Patrol_Range(foot);
}

// A frame count plus a synchronised draw, never past INT32_MAX.
int32_t Plus_Random(int64_t frames, int32_t low, int32_t high)
{
    // The sum is made in 64 bits, so a count already at the limit is clamped instead of wrapping.
    // The draw is made in that case too, which keeps the generator in step.
    frames += Scen->RandomNumber(low, high);
    return static_cast<int32_t>(std::min<int64_t>(frames, std::numeric_limits<int32_t>::max()));
}

Coordinate Patrol_Coord(const FootClass& foot)
{
    return foot.PatrolCell != nullptr ? foot.PatrolCell->Center_Coord() : foot.Center_Coord();
}

// Idles, which heads for the next waypoint, and waits for it.
int32_t Patrol_Wait(FootClass& foot)
{
    // Status is 0 while the idle step runs and 3 afterwards, whatever that step left in it. State
    // 3 then holds until a destination appears.
    foot.Status = 0;
    foot.Enter_Idle_Mode(false, true);
    foot.Status = 3;
    return 1;
}

}  // namespace

// ---- Delays ----

int32_t FootClass::Mission_Rate_Frames() const
{
    // A rate of 0.016 gives 14.4, cut to 14 frames. The bounds below are tested before the cast
    // because converting an out of range double to an integer is undefined.
    const double frames = Get_Mission_Control().Rate * 900.0;
    // NaN and negatives wait nothing; a rate set past the reader's bound
    // waits as long as a frame count can.
    if (!(frames > 0.0)) {
        return 0;
    }
    if (frames >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(frames);
}

int32_t FootClass::MissionDelay() const
{
    // A base of 14 frames becomes 14 to 16, which keeps objects with the same mission from all
    // acting on the same frame.
    return Plus_Random(Mission_Rate_Frames(), 0, 2);
}

// ---- Handlers ----

int32_t FootClass::Mission_Move()
{
    // Idling waits until there is no destination, no movement under way and no queued mission that
    // should start instead.
    if (Destination == nullptr && (!Locomotor || !Locomotor->Is_Moving()) &&
        MissionQueue == MISSION_NONE) {
        Enter_Idle_Mode(false, true);
        return 1;
    }
    return MissionDelay();
}

int32_t FootClass::Mission_Attack()
{
    Hover_To_Position(*this);
    // The first threat found in range replaces the present target and ends the special search. If
    // none is found the flag stays set, and the target given with the order is kept.
    if (IsAttackingOnArrival) {
        if (AbstractClass* const threat = Greatest_Threat(THREAT_RANGE, Center_Coord(), false); threat != nullptr) {
            Assign_Target(threat);
            IsAttackingOnArrival = false;
        }
    }
    if (Target == nullptr) {
        Enter_Idle_Mode(false, true);
    } else {
        Approach_Target();
    }
    return MissionDelay();
}

int32_t FootClass::Mission_Guard()
{
    if (Target != nullptr) {
        Hover_To_Position(*this);
    } else if (!Try_Overpower(*this)) {
        Guard_Idle(*this);
    }
    // Read before the sabotage step, so a change of mission made there cannot alter this delay.
    const int32_t frames = Mission_Rate_Frames();
    if (FootMissionRows.Infantry_Sabotage != nullptr && Get_RTTI() == RTTI_INFANTRY) {
        FootMissionRows.Infantry_Sabotage(*this);
    }
    // While the weapon rearms, the handler sleeps exactly until it is ready, without a random
    // draw.
    if (RearmTimer.Remaining() > 0) {
        return RearmTimer.Remaining();
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    // An unfinished burst asks for no wait, so the remaining shots are not held up by the guard
    // delay.
    if (type != nullptr && type->DistributedFire && CurrentBurstIndex > 0) {
        return 0;
    }
    return Plus_Random(frames, 0, 2);
}

int32_t FootClass::Mission_Area_Guard()
{
    const bool computer = !Is_Human(*this);
    AbstractClass* archive = Archive_Of(*this);

    // A computer object takes a planned step only when it has nowhere to go and the front entry is
    // its archive target. In a loop the entry returns to the end, so A, B, C becomes B, C, A;
    // otherwise it is dropped.
    if (computer && PlannedQueue.Count() > 0 && Destination == nullptr && PlannedQueue[0] == archive) {
        AbstractClass* const next = PlannedQueue[0];
        PlannedQueue.Delete(0);
        Assign_Destination(next, true);
        if (IsPlannedLoop) {
            PlannedQueue.Add(next);
        }
    }

    // A guard point under an allied building cannot be stood on, so it moves to a free cell
    // nearby. Both the stored archive and the local copy change, because the range test and the
    // scan below use the copy. If no free cell is found, the old point stays.
    if (archive != nullptr && archive->Get_RTTI() == RTTI_CELL && computer && !Is_Harvester(*this)) {
        const ObjectClass* const building = static_cast<CellClass*>(archive)->Cell_Building();
        if (building != nullptr && Owner != nullptr && Owner->Is_Ally(building)) {
            const Cell free = Nearby_Free_Cell(Cell_Of(archive->Center_Coord()));
            if (free != Cell()) {
                archive = TheMap[free];
                Set_Archive(*this, archive);
            }
        }
    }

    // Harvesters do not guard an area: they switch to harvesting at once and wait 2 to 11 frames.
    if (Is_Harvester(*this)) {
        Assign_Mission(MISSION_HARVEST, false);
        Commence();
        return Scen->RandomNumber(1, 10) + 1;
    }

    // The present cell becomes the point to guard. It is read back through the table, so it can
    // still be null and the code below has to allow for that.
    if (archive == nullptr && MissionQueue == MISSION_NONE) {
        Set_Archive(*this, Get_Cell_Ptr());
        archive = Archive_Of(*this);
    }

    if (Get_RTTI() == RTTI_INFANTRY && FootMissionRows.Infantry_Sabotage != nullptr &&
        FootMissionRows.Infantry_Sabotage(*this)) {
        return 1;
    }

    // When guarding something that moves, the permitted distance comes from the rules and not from
    // the object's own guard range.
    const int32_t range =
        archive != nullptr && archive->IsFoot ? Rules->GuardModeStray : Guard_Range(1);
    // The target is dropped before the object turns back, or the approach below would pull it away
    // again. With no target left, the same call can go on to scan.
    if (archive != nullptr && !IsNoAutoReturn && Destination == nullptr &&
        Coord_Distance_3D(Center_Coord(), archive->Center_Coord()) > range) {
        Assign_Target(nullptr);
        Assign_Destination(archive, true);
    }

    if (Target == nullptr) {
        if (Target_Scan_Due() && Can_Auto_Target()) {
            // The scan is centred on the guarded point and not on the object, so a chase does not
            // shift the area being watched.
            Scan_For_Target(archive != nullptr ? archive->Center_Coord() : Center_Coord(), THREAT_AREA);
            if (Target != nullptr) {
                return 1;
            }
        }
        Guard_Idle(*this);
        // Tested again because the idle step may have found a target, which the overpower order
        // would replace.
        if (Target == nullptr) {
            Try_Overpower(*this);
        }
    } else {
        Approach_Target();
    }

    int64_t frames = Mission_Rate_Frames();
    if (Get_RTTI() == RTTI_AIRCRAFT) {
        // Aircraft wait twice as long: 14 becomes 28, and the draw makes it 29 to 33. The 64-bit
        // count keeps the doubling from overflowing.
        frames *= 2;
    }
    return Plus_Random(frames, 1, 5);
}

int32_t FootClass::Mission_Hunt()
{
    const TechnoTypeClass* type = Techno_Type_Class();
    const bool stupid = type != nullptr && type->StupidHunt;
    // Types with StupidHunt skip the scan entirely and go straight to the fallback below.
    if (!stupid && Scan_For_Target(Center_Coord(), 0) && Target != nullptr) {
        if (Get_RTTI() != RTTI_INFANTRY) {
            Approach_Target();
        } else if (FootMissionRows.Infantry_Hunt != nullptr) {
            FootMissionRows.Infantry_Hunt(*this);
        }
        return MissionDelay();
    }
    if (Is_Human(*this) || Is_Multiplayer()) {
        Guard_Idle(*this);
    } else if (PlayerPtr == nullptr) {
        // No player house keeps a cell to hunt for.
        Guard_Idle(*this);
    } else {
        const Cell cell = FootMissionRows.Hunt_Cell != nullptr ? FootMissionRows.Hunt_Cell(*PlayerPtr) : Cell();
        // Only a computer object in a single-player game gets here. Cell (0, 0) means there is
        // none to hunt for, and the object just waits and scans again later.
        if (cell != Cell()) {
            Assign_Destination(TheMap[cell], true);
            Assign_Mission(MISSION_MOVE, true);
        }
    }
    return MissionDelay();
}

namespace {

// Capture and Eaten alike: infantry heads for the building it aims at;
// without a destination the object idles and leaves a building's cell;
// without a target a computer object hunts (capture) or guards.
int32_t Capture_Or_Eaten(FootClass& foot, bool capture)
{
    // This comes before the destination test below, so a destination given here keeps the object
    // from going idle in the same call.
    if (Is_Building(foot.Target) && foot.Destination == nullptr && foot.Get_RTTI() == RTTI_INFANTRY &&
        FootMissionRows.Infantry_Head_For_Building != nullptr) {
        FootMissionRows.Infantry_Head_For_Building(foot, capture);
    }
    if (foot.Destination == nullptr) {
        foot.Enter_Idle_Mode(false, true);
        const CellClass* const cell = foot.Get_Cell_Ptr();
        if (cell != nullptr && cell->Cell_Building() != nullptr) {
            foot.Scatter(Coordinate(), true, false);
        }
    }
    // Only capturing spares an occupier; under Eaten it falls back to guard like the rest.
    const bool occupier = capture && FootMissionRows.Is_Occupier != nullptr && FootMissionRows.Is_Occupier(foot);
    if (foot.Target == nullptr && !Is_Human(foot) && !occupier) {
        foot.Assign_Target(nullptr);
        foot.Assign_Destination(nullptr, true);
        foot.Assign_Mission(capture ? MISSION_HUNT : MISSION_GUARD, false);
    }
    return foot.MissionDelay();
}

}  // namespace

int32_t FootClass::Mission_Capture()
{
    return Capture_Or_Eaten(*this, true);
}

int32_t FootClass::Mission_Eaten()
{
    return Capture_Or_Eaten(*this, false);
}

int32_t FootClass::Mission_Retreat()
{
    // Status 0 picks an edge cell and 1 means under way. Once the destination is gone Status
    // returns to 0, so the next call picks again.
    if (Status == 0) {
        if (Destination == nullptr) {
            const TechnoTypeClass* type = Techno_Type_Class();
            const ::SpeedType speed = type != nullptr ? type->SpeedType : ::SpeedType{};
            const int32_t edge = Owner != nullptr ? Owner->Edge : 0;
            Cell cell;
            if (Team != nullptr && FootMissionRows.Team_Retreat_Cell != nullptr) {
                cell = GameMap.Find_Edge_Cell(edge, FootMissionRows.Team_Retreat_Cell(*this), Cell(), speed, false, 0);
            }
            // Used when there is no team cell to start from, or when the search from it found
            // nothing. If this fails too, the destination is null and the search is repeated two
            // calls later.
            if (cell == Cell()) {
                cell = GameMap.Find_Edge_Cell(edge, Cell(), Cell(), speed, false, 0);
            }
            Assign_Destination(cell != Cell() ? TheMap[cell] : nullptr, true);
        }
        Status = 1;
    } else if (Destination == nullptr) {
        Status = 0;
    }
    return MissionDelay();
}

int32_t FootClass::Mission_Enter()
{
    TechnoClass* const contact = Contact_With(0);
    AbstractClass* const archive = Archive_Of(*this);
    // With no contact and no techno in the archive there is nothing to enter. The object idles
    // unless it is busy at a dock or still heading for a unit or aircraft.
    if (contact == nullptr && (archive == nullptr || !archive->IsTechno)) {
        const bool busy = FootMissionRows.Is_Busy != nullptr && FootMissionRows.Is_Busy(*this);
        const bool to_mobile = Destination != nullptr &&
                               (Destination->Get_RTTI() == RTTI_UNIT || Destination->Get_RTTI() == RTTI_AIRCRAFT);
        if (!busy && !to_mobile) {
            Enter_Idle_Mode(false, true);
        }
        Commence();
        return MissionDelay();
    }
    // Without a contact the reply counts as static, which ends the mission below unless the
    // entering flag is set.
    const int32_t reply = contact != nullptr ? Transmit_To_Contact(RADIO_BOARDING_REQUEST) : RADIO_STATIC;
    const bool entering = FootMissionRows.Is_Entering_Flag != nullptr && FootMissionRows.Is_Entering_Flag(*this);
    // A dock that wants its caller nearer keeps the contact: the caller
    // heads for it and asks again when it gets there.
    if (reply == RADIO_NEED_TO_MOVE && contact != nullptr && !entering) {
        if (Destination == nullptr) {
            Assign_Destination(contact, true);
        }
        return MissionDelay();
    }
    // Any other reply is a refusal. The contact is released before idling, so the dock is not left
    // tied to a caller that gave up.
    if (reply != RADIO_ROGER && !entering) {
        if (contact != nullptr) {
            Transmit_To_Contact(RADIO_GOODBYE);
        }
        Enter_Idle_Mode(false, true);
        return MissionDelay();
    }
    if (Destination == nullptr && DestinationQueue.Count() == 0 && contact != nullptr &&
        FootMissionRows.Dock_Reached != nullptr && FootMissionRows.Dock_Reached(*this, *contact)) {
        return MissionDelay();
    }
    // The last leg is finished, so the next queued stop becomes the destination. The carrier is
    // released first, before the new order is given.
    if (Destination == nullptr && DestinationQueue.Count() > 0) {
        End_Piggyback_If_Done();
        AbstractClass* const next = DestinationQueue[0];
        DestinationQueue.Delete(0);
        Assign_Destination(next, true);
    } else if (Destination != nullptr) {
        const TechnoTypeClass* type = Techno_Type_Class();
        // A teleporter has its destination cleared and ordered afresh on each call. The pointer is
        // saved first because the clearing step would lose it.
        if (type != nullptr && type->Teleporter) {
            AbstractClass* const former = Destination;
            Clear_Destination_Fields();
            Assign_Destination(former, true);
        }
    }
    return MissionDelay();
}

int32_t FootClass::Mission_Rescue()
{
    if (Status == 0) {
        if (Target == nullptr) {
            if (Archive_Of(*this) == nullptr) {
                Set_Archive(*this, Get_Cell_Ptr());
            }
            AbstractClass* const archive = Archive_Of(*this);
            const Coordinate home = archive != nullptr ? archive->Center_Coord() : Center_Coord();
            // A forced search would turn the 0 passed below into a range search, so the flag is
            // cleared first.
            IsThreatSearchForced = false;
            AbstractClass* const threat = Greatest_Threat(0, home, false);
            // A threat counts only within one and a half guard ranges of home: a guard range of
            // 2000 admits anything nearer than 3000.
            if (threat != nullptr &&
                Coord_Distance_3D(threat->Center_Coord(), home) < 1.5 * static_cast<double>(Guard_Range(1))) {
                Assign_Target(threat);
            }
            if (Target != nullptr) {
                return 1;
            }
            // No threat is left near home, so the object heads for the cell its owner picks and
            // gives up the old anchor.
            Status = 1;
            const Cell cell = FootMissionRows.Rescue_Cell != nullptr ? FootMissionRows.Rescue_Cell(*this) : Cell();
            Assign_Destination(cell != Cell() ? TheMap[cell] : nullptr, true);
            Set_Archive(*this, nullptr);
        } else {
            Approach_Target();
        }
    } else if (Destination == nullptr) {
        // With the archive empty, Area Guard takes the cell where the object now stands as its new
        // anchor.
        Set_Archive(*this, nullptr);
        Assign_Mission(MISSION_AREA_GUARD, true);
    }
    return MissionDelay();
}

int32_t FootClass::Mission_Patrol()
{
    if (FootMissionRows.Set_Patrol_Flag != nullptr) {
        FootMissionRows.Set_Patrol_Flag(*this);
    }
    // State 0 travels and looks for threats, 1 engages, 2 returns after a fight, and 3 waits for a
    // new destination.
    switch (Status) {
    case 0: {
        AbstractClass* const threat = Greatest_Threat(THREAT_AREA, Center_Coord(), false);
        if (Patrol_Takes(*this, threat, Get_Cell())) {
            Cell here = Get_Cell();
            // On a bridge the return point must be a free cell nearby. Without one the threat is
            // left alone for now and Status stays 0.
            if (OnBridge && Get_Height() <= 0) {
                here = Nearby_Free_Cell(here);
                if (here == Cell()) {
                    PatrolCell = nullptr;
                    return PATROL_NO_RETURN_CELL;
                }
            }
            PatrolCell = TheMap[here];
            // The archive keeps where the patrol was going: the last queued stop, else the current
            // destination, else the cell it leaves. One already stored is kept, so a further fight
            // does not overwrite the goal.
            if (Archive_Of(*this) == nullptr) {
                AbstractClass* home = PatrolCell;
                if (DestinationQueue.Count() > 0) {
                    home = DestinationQueue[DestinationQueue.Count() - 1];
                } else if (Destination != nullptr) {
                    home = Destination;
                }
                Set_Archive(*this, home);
            }
            Assign_Destination(nullptr, true);
            Assign_Target(threat);
            Status = 1;
            return MissionDelay();
        }
        if (Locomotor && Locomotor->Is_Moving()) {
            return MissionDelay();
        }
        return Patrol_Wait(*this);
    }
    case 1: {
        // An allied building stays a target only while its health is at or below ConditionRed:
        // with a limit of 0.25, one at 0.3 is dropped.
        if (Is_Building(Target) && Owner != nullptr && Owner->Is_Ally(Target) &&
            static_cast<ObjectClass*>(Target)->Health_Ratio() > Rules->ConditionRed) {
            Assign_Target(nullptr);
        }
        const Cell patrol = PatrolCell != nullptr ? Cell_Of(PatrolCell->Center_Coord()) : Get_Cell();
        // Path cost is measured from the cell where the patrol broke off, not from the object, so
        // a long chase cannot stretch the limit.
        if (Target != nullptr && Patrol_Takes(*this, Target, patrol)) {
            Approach_Target();
            // The approach itself can drop the target. The patrol then resumes towards its stored
            // goal, and both stored points are cleared for the next fight.
            if (Target == nullptr) {
                Assign_Destination(Archive_Of(*this), true);
                Set_Archive(*this, nullptr);
                PatrolCell = nullptr;
                Status = 0;
                return PATROL_ENGAGEMENT_OVER;
            }
            return MissionDelay();
        }
        // Another threat is sought only when the target is gone. One that is merely out of reach
        // sends the object back without a new search.
        if (Target == nullptr) {
            AbstractClass* const threat = Greatest_Threat(THREAT_AREA, Patrol_Coord(*this), false);
            if (Patrol_Takes(*this, threat, patrol)) {
                Assign_Target(threat);
                Assign_Destination(nullptr, true);
                return 1;
            }
        }
        Status = 2;
        Assign_Target(nullptr);
        AbstractClass* const archive = Archive_Of(*this);
        if (archive == nullptr) {
            return Patrol_Wait(*this);
        }
        const Cell here = Get_Cell();
        // The cheaper way wins: a cost of 5 to the patrol cell against 9 to the archive picks the
        // patrol cell, and a tie goes to the archive.
        const bool to_patrol =
            Path_Cost(*this, here, patrol) < Path_Cost(*this, here, Cell_Of(archive->Center_Coord()));
        Assign_Destination(to_patrol && PatrolCell != nullptr ? static_cast<AbstractClass*>(PatrolCell) : archive,
                           true);
        return 1;
    }
    case 2: {
        const Cell patrol = PatrolCell != nullptr ? Cell_Of(PatrolCell->Center_Coord()) : Get_Cell();
        AbstractClass* const threat = Greatest_Threat(THREAT_AREA, Patrol_Coord(*this), false);
        // A threat met on the way back reopens the fight. PatrolCell is left alone, so the limit
        // still counts from the first break-off point.
        if (Patrol_Takes(*this, threat, patrol)) {
            Assign_Target(threat);
            Assign_Destination(nullptr, true);
            Status = 1;
        } else if (Destination == nullptr) {
            Assign_Target(nullptr);
            AbstractClass* const archive = Archive_Of(*this);
            if (archive == nullptr) {
                return Patrol_Wait(*this);
            }
            // The way back is done, so the object takes up its original goal and travels on in
            // state 0.
            Assign_Destination(archive, true);
            Set_Archive(*this, nullptr);
            PatrolCell = nullptr;
            Status = 0;
        }
        return MissionDelay();
    }
    case 3:
        // A destination has turned up, so patrolling starts again on the next frame.
        if (Destination != nullptr) {
            Status = 0;
            return 1;
        }
        return MissionDelay();
    default:
        return MissionDelay();
    }
}
