// Script actions 0..29 of a team: the handler of each line and the rules
// the handlers share. A handler sets LineDone when its line is over; the
// next frame's logic then moves the script on.
#include <new>

#include "ai/script_action.h"
#include "ai/house.h"
#include "ai/quarry_type.h"
#include "ai/script.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_script_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "foundation/coord_distance.h"
#include "foundation/float_to_long.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

// The pointers used from this table are tested for null before the call, so an empty entry skips
// the effect.
TeamScriptRowTable TeamScriptRows;

std::vector<RowOwner> Team_Script_Missing_Rows()
{
    std::vector<RowOwner> missing;
    LIST_MISSING_ROW(missing, TeamScriptRows, Queue_Song, "Speech, music themes, audio content")
    return missing;
}

namespace {


// Waypoint arguments beyond this are not patrol points to come back to.
constexpr int32_t PATROL_WAYPOINT_LIMIT = 101;
// Script_Guard multiplies its argument by this: an argument of 4 waits 60 frames.
constexpr int32_t GUARD_UNIT_FRAMES = 15;
constexpr int32_t FRAMES_PER_MINUTE = 900;
// The cell's centre as a pick offset of Cell_Find_Object (7 leptons a unit).
const Point2D CELL_CENTRE_PICK(128 / 7, 128 / 7);

bool Is_Aircraft(const FootClass* member) { return member->Get_RTTI() == RTTI_AIRCRAFT; }

// A member without a type has no room, so the load and unload lines treat it as a passenger and
// not as a transport.
int32_t Room_Of(const FootClass* member)
{
    const TechnoTypeClass* const type = member->Techno_Type_Class();
    return type != nullptr ? type->Passengers : 0;
}

// A missing place counts as distance 0, which reads as "already there"; a caller that needs to
// tell the two apart has to test the place first.
int32_t Distance_To(const FootClass* member, const AbstractClass* place)
{
    return place == nullptr ? 0 : Coord_Distance_3D(member->Center_Coord(), place->Center_Coord());
}

CellClass* Waypoint_Cell(int32_t waypoint)
{
    Cell cell;
    Scen->Get_Waypoint_Location(cell, waypoint);
    return TheMap[cell];
}

void Clear_Orders(FootClass* member)
{
    member->Assign_Target(nullptr);
    member->Assign_Destination(nullptr, true);
}

}  // namespace

// ---- Shared rules ----

bool TeamClass::Any_Can_Fire() const
{
    // One member able to fire is enough. A type with Ammo below 1 does not count its shots, so its
    // members can always fire, and a member without a type is treated the same. An empty team
    // returns false, which ends the attack lines that ask.
    for (const FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        const TechnoTypeClass* const type = member->Techno_Type_Class();
        if (type == nullptr || type->Ammo < 1 || member->Ammo > 0) {
            return true;
        }
    }
    return false;
}

// ---- Dispatch ----

void TeamClass::Execute_Script_Line(const ScriptLineStruct& line, bool new_line)
{
    // The cases here leave it to their handler to set LineDone, if the line is to end. What is not
    // listed goes to Script_Effect, whose effects are over at once, and then to the table's
    // handler for later actions.
    switch (line.Action) {
    case SCRIPT_ATTACK_QUARRY: Script_Attack_Quarry(line); return;
    case SCRIPT_ATTACK_WAYPOINT: Script_Attack_Waypoint(line, new_line); return;
    // LineDone stays untouched, so the team remains on this line.
    case SCRIPT_HOLD: return;
    case SCRIPT_MOVE_TO_WAYPOINT: Script_Move_To_Waypoint(line, new_line); return;
    case SCRIPT_MOVE_TO_CELL: Script_Move_To_Cell(line, new_line); return;
    case SCRIPT_GUARD: Script_Guard(line, new_line); return;
    case SCRIPT_JUMP_TO_LINE:
        if (Script != nullptr) {
            Script->Set_Line(line.Argument - 2);
        }
        LineDone = true;
        return;
    case SCRIPT_UNLOAD: Script_Unload(line); return;
    case SCRIPT_DEPLOY: Script_Deploy(); return;
    case SCRIPT_FOLLOW_FRIENDLY: Script_Follow_Friendly(); return;
    case SCRIPT_DO_MISSION: Script_Do_Mission(line); return;
    case SCRIPT_LOAD: Script_Load(); return;
    case SCRIPT_INFILTRATE_WAYPOINT: Script_Infiltrate(line, new_line); return;
    case SCRIPT_PATROL_TO_WAYPOINT: Script_Patrol(line, new_line); return;
    case SCRIPT_CHANGE_SCRIPT: Script_Change_Script(line); return;
    case SCRIPT_CHANGE_TEAM: Script_Change_Team(line); return;  // the team is gone
    case SCRIPT_CHANGE_HOUSE: Script_Change_House(line); return;
    case SCRIPT_GO_TO_SHROUD: Script_Go_To_Shroud(new_line); return;
    default: break;
    }
    if (Script_Effect(line)) {
        LineDone = true;
    } else if (line.Action > SCRIPT_START_HOUSE && line.Action <= SCRIPT_LAST_LATER_ACTION &&
               TeamScriptRows.Later_Action != nullptr) {
        TeamScriptRows.Later_Action(*this, line, new_line);
    }
}

// Returns true for an action it knows, even if there was nothing to act on, such as no player or
// no song handler; the caller then ends the line. False means the action belongs to someone else.
bool TeamClass::Script_Effect(const ScriptLineStruct& line)
{
    const int32_t argument = line.Argument;
    switch (line.Action) {
    case SCRIPT_PLAYER_WINS:
    case SCRIPT_PLAYER_LOSES:
        if (PlayerPtr != nullptr && line.Action == SCRIPT_PLAYER_WINS) {
            PlayerPtr->Flag_To_Win(false);
        } else if (PlayerPtr != nullptr) {
            PlayerPtr->Flag_To_Lose(false);
        }
        return true;
    case SCRIPT_SET_GLOBAL:
        if (Scen != nullptr) {
            Scen->Set_Global_Variable(argument, true);
        }
        return true;
    case SCRIPT_IDLE_ANIM:
    case SCRIPT_PANIC:
    case SCRIPT_SCATTER:
    case SCRIPT_REDUCE_XELORITE:
        for (FootClass* member = FirstMember; member != nullptr;) {
            // The link is read before the action, so the walk goes on even if the action takes the
            // member out of the team.
            FootClass* const next = member->NextTeamMember;
            if (line.Action == SCRIPT_IDLE_ANIM) {
                member->Team_Hook_D(argument);  // the infantry's Play_Idle
            } else if (line.Action == SCRIPT_PANIC) {
                member->Team_Hook_B();  // the infantry's Panic
            } else if (line.Action == SCRIPT_SCATTER) {
                member->Scatter(Coordinate(), true, false);
            } else {
                TheMap.Clear_Xelorite_Area(member->Get_Cell());
            }
            member = next;
        }
        return true;
    case SCRIPT_NO_OP: return true;
    case SCRIPT_PLAY_SOUND: VocClass::Play(argument); return true;
    case SCRIPT_PLAY_MOVIE:
        if (TeamScriptRows.Play_Movie != nullptr) {
            TeamScriptRows.Play_Movie(argument, -1, true, true, true);
        }
        return true;
    case SCRIPT_PLAY_MUSIC:
        if (TeamScriptRows.Queue_Song != nullptr) {
            TeamScriptRows.Queue_Song(argument);
        }
        return true;
    case SCRIPT_START_HOUSE:
        // Starts the house that owns the team type, which need not be the House of this team.
        if (Type != nullptr && Type->Owner != nullptr) {
            Type->Owner->IsStarted = true;
        }
        return true;
    default: return false;
    }
}

// ---- Targets and movement ----

void TeamClass::Script_Attack_Quarry(const ScriptLineStruct& line)
{
    // Runs on later frames too, not just on a new line: whenever LineTarget is null, the leader
    // looks for the next target. The line thus goes from target to target and ends when none is
    // found or nobody can fire.
    if (LineTarget == nullptr) {
        FootClass* const leader = Find_Leader();
        AbstractClass* const target =
            leader == nullptr ? nullptr
                              : leader->Greatest_Threat(Quarry_To_Threat(line.Argument), leader->Center_Coord(),
                                                        Type != nullptr && Type->OnlyTargetHouseEnemy);
        // No leader and no threat found end the line in the same way.
        if (target == nullptr) {
            LineDone = true;
            return;
        }
        Assign_Mission_Target(target);
    }
    if (!Any_Can_Fire()) {
        LineDone = true;
        return;
    }
    Engage_Target();
}

void TeamClass::Script_Attack_Waypoint(const ScriptLineStruct& line, bool new_line)
{
    // The target is picked once, on the new line. An object standing at the cell's centre is
    // preferred, on the bridge deck if the cell has one; otherwise the cell itself is attacked.
    if (new_line) {
        CellClass* const cell = Waypoint_Cell(line.Argument);
        ObjectClass* const there = cell->Cell_Find_Object(CELL_CENTRE_PICK, cell->Has_Bridge_Deck() != 0);
        Assign_Mission_Target(there != nullptr ? static_cast<AbstractClass*>(there) : cell);
    }
    // A lost target is not replaced, unlike in Script_Attack_Quarry: the line ends. The target is
    // cleared first, so the next line does not inherit it.
    if (LineTarget == nullptr || !Any_Can_Fire()) {
        Assign_Mission_Target(nullptr);
        LineDone = true;
        return;
    }
    Engage_Target();
}

void TeamClass::Script_Move_To_Waypoint(const ScriptLineStruct& line, bool new_line)
{
    if (new_line) {
        Cell cell;
        Scen->Get_Waypoint_Location(cell, line.Argument);
        CellClass* target = TheMap[cell];
        FootClass* const leader = Find_Leader();
        // A team leaving the map heads for the cell beyond the edge as it is.
        const bool leaving = IsUnderWay && !TheMap.In_Local_Area(cell, true);
        // A nonzero answer means the leader cannot simply enter the cell, so a nearby one is
        // searched for with the leader's own speed type and movement zone. The other members are
        // not asked.
        if (!leaving && leader != nullptr && leader->Can_Enter_Cell(target, -1, -1, 0, 0) != 0) {
            const TechnoTypeClass* const type = leader->Techno_Type_Class();
            const Cell nearby =
                type == nullptr ? Cell()
                                : TheMap.Find_Nearby_Cell(cell, type->SpeedType, MapClass::NO_ZONE, type->MovementZone,
                                                          false, 1, 1, false, false, false, true, Cell(), false);
            // A default Cell stands for "nothing found", also when the leader has no type; the
            // team then gets a null target.
            target = nearby == Cell() ? nullptr : TheMap[nearby];
        }
        Assign_Mission_Target(target);
    }
    Move_To_Target();
}

void TeamClass::Script_Move_To_Cell(const ScriptLineStruct& line, bool new_line)
{
    if (new_line) {
        // The argument packs a cell as Y * 128 + X: 1285 gives X = 1285 % 128 = 5 and Y = 1285 /
        // 128 = 10.
        Assign_Mission_Target(TheMap[Cell(line.Argument % 128, line.Argument / 128)]);
    }
    Move_To_Target();
}

void TeamClass::Script_Go_To_Shroud(bool new_line)
{
    if (new_line) {
        // The search starts from the gather point or, without one, from the first member. A team
        // with neither gets a null target.
        const AbstractClass* const near = GatherPoint != nullptr ? GatherPoint : FirstMember;
        Assign_Mission_Target(near != nullptr ? TheMap.Random_Shrouded_Cell(near) : nullptr);
    }
    Move_To_Target();
}

void TeamClass::Script_Guard(const ScriptLineStruct& line, bool new_line)
{
    // The timer is started on the new line only; restarting it on later frames would keep it from
    // running out.
    if (new_line) {
        WaitTimer.Start(line.Argument * GUARD_UNIT_FRAMES);
    }
    Gather_At_Point();
    if (WaitTimer.Expired()) {
        LineDone = true;
    }
}

void TeamClass::Script_Infiltrate(const ScriptLineStruct& line, bool new_line)
{
    if (new_line) {
        Assign_Mission_Target(Waypoint_Cell(line.Argument));
    }
    // The line is over once the target is gone, whether it was lost or never set.
    if (LineTarget == nullptr) {
        Assign_Mission_Target(nullptr);
        LineDone = true;
        return;
    }
    // While the target is still a bare cell, look again for an object on it. Until one appears the
    // team waits here with the line open; once found, the object replaces the cell as target and
    // this step is skipped from then on.
    if (LineTarget->Get_RTTI() == RTTI_CELL) {
        ObjectClass* const there = static_cast<CellClass*>(LineTarget)->Cell_Find_Object(CELL_CENTRE_PICK, false);
        if (there == nullptr) {
            return;
        }
        Assign_Mission_Target(there);
    }
    Engage_Target();
}

void TeamClass::Script_Patrol(const ScriptLineStruct& line, bool new_line)
{
    CellClass* const waypoint = Waypoint_Cell(line.Argument);
    // A patrol that has lost its target turns back to its waypoint, but only for arguments below
    // the limit: 100 returns, 101 does not.
    if (new_line || (EngageTarget == nullptr && line.Argument < PATROL_WAYPOINT_LIMIT)) {
        Assign_Mission_Target(waypoint);
    }
    // PatrolScan is in minutes: 0.5 gives 0.5 * 900 = 450 frames between scans. A period of 0
    // would make the modulo below divide by zero, hence the test. The frame counter is global, so
    // patrolling teams scan on the same frames.
    const int32_t period = int32_t(Float_To_Long(Rules->PatrolScan * FRAMES_PER_MINUTE));
    if (period > 0 && GameFrame % period == 0) {
        if (FootClass* const leader = Find_Leader()) {
            // A threat in range becomes the target. With none in range, a target other than the
            // waypoint is dropped, and the next call can send the team back to its waypoint.
            if (AbstractClass* const target =
                    leader->Greatest_Threat(TechnoClass::THREAT_RANGE, leader->Center_Coord(), false)) {
                Assign_Mission_Target(target);
            } else if (EngageTarget != waypoint) {
                Assign_Mission_Target(nullptr);
            }
        }
    }
    // Anything but a cell is fought; a cell, normally the waypoint, or no target at all goes
    // through the movement code.
    if (EngageTarget != nullptr && EngageTarget->Get_RTTI() != RTTI_CELL) {
        Engage_Target();
    } else {
        Move_To_Target();
    }
}

void TeamClass::Script_Follow_Friendly()
{
    FootClass* closest = nullptr;
    // The second argument is required by the call, but its result is not used here.
    Update_Gather_Point(GatherPoint, closest);
    // Written directly and not through Assign_Mission_Target, because the place to follow can
    // change on each call; LineTarget is not set by this step.
    EngageTarget = GatherPoint;
    Move_To_Target();
    TechnoClass* const followed = As_Techno(GatherPoint);
    if (followed == nullptr) {
        return;
    }
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!Is_Acting(member)) {
            continue;
        }
        // Members share the target of the one they follow. If it has no target, this takes theirs
        // away as well.
        if (member->Target != nullptr && member->Target != followed->Target) {
            member->Assign_Target(nullptr);
        }
        // A member without a locomotor counts as standing still.
        const bool standing = !member->Locomotor || !member->Locomotor->Is_Moving();
        // Only a standing, armed member on guard gets the attack order. Once its mission is attack
        // the test fails, so the order is not repeated every frame.
        if (followed->Target != nullptr && standing && member->Has_Weapon() && member->Mission == MISSION_GUARD) {
            member->Assign_Mission(MISSION_ATTACK, false);
            member->Assign_Target(followed->Target);
        }
    }
}

void TeamClass::Script_Do_Mission(const ScriptLineStruct& line)
{
    const auto mission = static_cast<MissionType>(line.Argument);
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        Gather_Step(member);
        // Only idle members are given the mission; one with a target or a destination finishes
        // that first. LineDone is not set in this handler.
        if (!Is_Acting(member) || member->Target != nullptr || member->Destination != nullptr) {
            continue;
        }
        // A member more than twice the stray distance from the gather point is called back before
        // it gets the mission: with a stray distance of 512 that is beyond 1024. Area guard is
        // exempt and starts where the member stands.
        if (GatherPoint != nullptr && Distance_To(member, GatherPoint) > 2 * Stray_Distance() &&
            mission != MISSION_AREA_GUARD) {
            member->Assign_Mission(MISSION_MOVE, false);
            member->Assign_Destination(GatherPoint, true);
            // Replaces the destination just given by a free cell near the gather point.
            member->Assign_Destination(TheMap[member->Nearby_Free_Cell(Cell_Of(GatherPoint->Center_Coord()))], true);
        } else if (member->Mission != mission && !(member->Mission == MISSION_UNLOAD && mission == MISSION_GUARD)) {
            // Reached only if the mission really changes, so a running one is not restarted. A
            // member still unloading is not switched to guard, which would cut the unloading
            // short.
            member->ArchiveTarget = nullptr;
            member->Assign_Mission(mission, false);
            Clear_Orders(member);
        }
    }
}

// ---- Transports ----

void TeamClass::Script_Unload(const ScriptLineStruct& line)
{
    // Works in two stages over several frames: loaded members are told to unload, and only when no
    // member carries anything are the members sorted into those that stay and those that leave.
    bool carrying = false;
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        Gather_Step(member);
        // Counted before the test below, so a loaded member that is not acting yet still keeps the
        // line open.
        carrying = carrying || member->Cargo.Count > 0;
        if (!Is_Acting(member) || member->Cargo.Count <= 0) {
            continue;
        }
        const CellClass* const cell = TheMap[member->Get_Cell()];
        // No order is given while the member stands on a building's cell, nor is a running unload
        // started again.
        if (cell->Cell_Building() == nullptr && member->Mission != MISSION_UNLOAD) {
            Clear_Orders(member);
            member->Assign_Mission(MISSION_UNLOAD, false);
        }
    }
    if (carrying) {
        return;
    }
    const bool airlift = Has_Airlift();
    // Argument 1 releases the passengers, 2 the transports, 3 both; other values keep the team
    // together. Transports that return on unload leave whatever the argument says.
    const int32_t who = line.Argument;
    const bool returns = Type != nullptr && Type->TransportsReturnOnUnload;
    for (FootClass* member = FirstMember; member != nullptr;) {
        // Remove takes the member off the list, so its link has to be read beforehand.
        FootClass* const next = member->NextTeamMember;
        // In a team with an airlift only the aircraft are transports; a ground vehicle with room
        // of its own is then handled as a passenger.
        const bool transport = Room_Of(member) > 0 && (!airlift || Is_Aircraft(member));
        if (!transport) {
            if (who == 1 || who == 3) {
                Remove(member);
                Clear_Orders(member);
            }
        } else if (returns) {
            Remove(member);
            member->Assign_Target(nullptr);
            // Sends the transport back to the cell that Script_Load stored in ArchiveTarget. The
            // field is cleared only after it has been used here.
            member->Assign_Destination(member->ArchiveTarget, true);
            member->Assign_Mission(MISSION_MOVE, true);
            member->ArchiveTarget = nullptr;
        } else if (who == 2 || who == 3) {
            Remove(member);
            Clear_Orders(member);
        }
        member = next;
    }
    LineDone = true;
}

void TeamClass::Script_Load()
{
    const bool airlift = Has_Airlift();
    FootClass* transport = nullptr;
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        const int32_t room = Room_Of(member);
        const bool kind = airlift ? Is_Aircraft(member) : member->Get_RTTI() == RTTI_UNIT;
        // The first member of the right kind with space left is filled first; a full one is passed
        // over, so several transports are loaded one after the other. Without an airlift only
        // units qualify.
        if (room > 0 && member->Cargo.Total_Size() < room && kind) {
            transport = member;
            break;
        }
    }
    // Nothing left to fill, either because the transports are full or because there are none.
    if (transport == nullptr) {
        LineDone = true;
        return;
    }
    // A contact means someone is already boarding; wait for it to end before sending the next.
    if (transport->In_Radio_Contact()) {
        return;
    }
    bool outside = false;
    for (FootClass* member = FirstMember; member != nullptr && MemberCount > 1; member = member->NextTeamMember) {
        Gather_Step(member);
        if (member == transport || !Is_Acting(member)) {
            continue;
        }
        outside = true;
        if (member->Mission != MISSION_ENTER) {
            member->Assign_Mission(MISSION_ENTER, false);
            member->Assign_Target(nullptr);
            member->Assign_Destination(transport, true);
            // One boarding order per call: the others have their turn on later frames, once the
            // transport is free of contact.
            return;
        }
    }
    // Members told to enter are still on their way, so the line stays open.
    if (outside) {
        return;
    }
    // Remembers where the loading took place, as the destination Script_Unload uses for the way
    // back.
    if (Type != nullptr && Type->TransportsReturnOnUnload) {
        transport->ArchiveTarget = TheMap[transport->Get_Cell()];
    }
    LineDone = true;
}

void TeamClass::Script_Deploy()
{
    bool deploying = false;
    for (FootClass* member = FirstMember; member != nullptr; member = member->NextTeamMember) {
        Gather_Step(member);
        if (!Is_Acting(member)) {
            continue;
        }
        if (auto* const unit = dynamic_cast<UnitClass*>(member); unit != nullptr && unit->Type != nullptr) {
            BuildingTypeClass* const building = unit->Type->DeploysInto;
            if (building != nullptr) {
                // A vehicle that turns into a building holds the line for as long as it is in the
                // team, even if it cannot deploy at present; it is tried again on the next call.
                deploying = true;
                if (unit->Mission == MISSION_UNLOAD) {
                    continue;
                }
                const Cell at = unit->Get_Cell();
                // The vehicle is lifted off the map first, or its own presence could block the
                // footprint. Both branches put it down again, so no path may leave between the two
                // marks.
                unit->Mark(MARK_UP);
                if (TheMap.In_Map(at) && building->Can_Occupy_Footprint(at, unit->Owner)) {
                    unit->Mark(MARK_DOWN);
                    Clear_Orders(unit);
                    unit->Assign_Mission(MISSION_UNLOAD, false);
                } else {
                    // Asked while the vehicle is lifted, as the deploy order
                    // asks; the answer changes nothing here.
                    (void)building->Is_Foundation_Clear(at, unit->Owner);
                    unit->Mark(MARK_DOWN);
                }
                continue;
            }
            // Simple deployers and infantry get the order but do not set deploying: a team with
            // only these ends the line in the same call.
            if (unit->Type->IsSimpleDeployer && unit->Mission != MISSION_UNLOAD) {
                unit->Assign_Mission(MISSION_UNLOAD, false);
            }
        } else if (auto* const infantry = dynamic_cast<InfantryClass*>(member);
                   infantry != nullptr && infantry->Is_Deployer() && infantry->Mission != MISSION_UNLOAD) {
            infantry->Assign_Mission(MISSION_UNLOAD, false);
        }
    }
    if (!deploying) {
        LineDone = true;
    }
}

// ---- Script, team and house changes ----

void TeamClass::Script_Change_Script(const ScriptLineStruct& line)
{
    // Set before the range check, so a bad index ends the line too and the current script carries
    // on.
    LineDone = true;
    if (line.Argument < 0 || line.Argument >= ScriptTypes.Count()) {
        return;
    }
    delete Script;
    // Before its first line: the next frame's advance starts it.
    Script = new (std::nothrow) ScriptClass(ScriptTypes[line.Argument]);
}

void TeamClass::Script_Change_Team(const ScriptLineStruct& line)
{
    // A bad index leaves the team as it is and just moves on to the next line.
    if (line.Argument < 0 || line.Argument >= TeamTypes.Count()) {
        LineDone = true;
        return;
    }
    // Created before the members leave, for the same House. If the allocation fails they are still
    // removed and end up without a team.
    TeamClass* const team = new (std::nothrow) TeamClass(TeamTypes[line.Argument], House);
    for (FootClass* member = FirstMember; member != nullptr;) {
        FootClass* const next = member->NextTeamMember;
        // Remove has to come before Add, because a member has one NextTeamMember link and can be
        // in one team's list only.
        Remove(member);
        if (team != nullptr) {
            team->Add(member);
        }
        member = next;
    }
    // The object ends here, so neither this handler nor its callers may touch a field afterwards,
    // LineDone included.
    delete this;
}

void TeamClass::Script_Change_House(const ScriptLineStruct& line)
{
    // Set first, so an argument that names no house ends the line as well.
    LineDone = true;
    HouseClass* const house = HouseClass::As_Pointer(line.Argument);
    if (house == nullptr) {
        return;
    }
    for (FootClass* member = FirstMember; member != nullptr;) {
        // Read before the change of owner, so the walk does not depend on the member still being
        // in this team.
        FootClass* const next = member->NextTeamMember;
        member->Change_Owner(house, false);
        member = next;
    }
}
