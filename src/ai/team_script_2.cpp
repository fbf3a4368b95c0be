// Script actions 30..58 of a team, reached through TeamScriptRows.Later_Action:
// the house, weather, view and scenario effects, members' changes, buildings
// to attack or drive to, scouting, gathering away from a base and the super
// weapon lines. A handler sets LineDone when its line is over.
#include <cstdint>
#include <cstring>
#include <strings.h>
#include <vector>

#include "ai/house.h"
#include "ai/quarry_type.h"
#include "ai/script_action.h"
#include "ai/script_type.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/team.h"
#include "ai/team_script_rows.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/coord_distance.h"
#include "foundation/debug.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "objects/units/building.h"
#include "objects/units/unit.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

// Carries out a team's script line, one call at a time. Team_Script_Later_Action first offers the
// line to Later_Effect, whose effects finish within the call, and hands the rest to handlers that
// can stay on the same line over many calls. Progress between calls lives in the team: LineTarget
// holds the picked building or cell, ScoutHouse the house being scouted, and LineDone says the
// line is over. Several handlers pick their target while new_line is set and later just carry on
// with it. Find_Building and Find_Own_Building score candidates by a method packed into the
// argument beside the building type.
constexpr int32_t HOUSE_AI_STATE_ATTACK = 4;
// One eighth of the 65536 steps in a full turn, so a facing argument counts in eighths.
constexpr int32_t FACE_STEP = 8192;
constexpr int32_t LEPTONS_PER_CELL = 256;
// Subtracting a value from this turns "lowest wins" into "highest wins", so one comparison in
// BestBuilding serves both kinds of method.
constexpr int32_t MAX_SCORE = 2147483647;
constexpr const char* EMPTY_TRUCK = "TRUCKA";
constexpr const char* FULL_TRUCK = "TRUCKB";

// The building type and choice method packed in a line's argument; null
// type for an index outside the registry.
struct BuildingChoice {
    BuildingTypeClass* Type = nullptr;
    int32_t Method = 0;
};

// The low 16 bits are the registry index and the high 16 bits the method: 131077 is 2 * 65536 + 5,
// so type 5 with method 2. The unsigned cast keeps the shift from dragging in a sign bit. The
// method is not checked here; Building_Score rejects those it does not know.
BuildingChoice Building_Choice(int32_t argument)
{
    const auto packed = uint32_t(argument);
    const auto index = int32_t(packed & 0xFFFF);
    BuildingChoice choice;
    choice.Method = int32_t(packed >> 16);
    if (index < BuildingTypeRegistry.Count()) {
        choice.Type = BuildingTypeRegistry[index];
    }
    return choice;
}

// An Enemy of -1 means the house has none picked, which gives null just as a null house does.
HouseClass* Enemy_Of(const HouseClass* house)
{
    return house != nullptr && house->Enemy != -1 ? HouseClass::Find_By_ID(house->Enemy) : nullptr;
}

Cell Cell_Of_Object(const AbstractClass* object) { return Cell_Of(object->Center_Coord()); }

// The nearest cell near `around` that the member can reach from where it
// stands; null when there is none.
CellClass* Reachable_Cell_Near(const FootClass* member, const Cell& around)
{
    if (member == nullptr) {
        return nullptr;
    }
    // A default Cell is the search's "nothing found" answer and must not be looked up in the map.
    const Cell cell = member->Nearby_Free_Cell(around);
    return cell == Cell() ? nullptr : TheMap[cell];
}

// The score of a candidate building for the choice method; false for a
// method outside 0..3.
bool Building_Score(const BuildingClass* building, const FootClass* leader, int32_t method, int64_t& score)
{
    switch (method) {
    case 0:
    case 1: {
        // The region is valued for the leader's house, so the same building can score differently
        // for teams of different houses.
        const int64_t value = MapClass::Region_Value(building->Get_Cell(), leader->Owner);
        score = method == 0 ? MAX_SCORE - value : value;
        return true;
    }
    case 2:
    case 3: {
        const int64_t distance = Coord_Distance_3D(leader->Center_Coord(), building->Center_Coord());
        score = method == 2 ? MAX_SCORE - distance : distance;
        return true;
    }
    default: return false;
    }
}

// The best of a walk: the first of the highest scores.
struct BestBuilding {
    BuildingClass* Building = nullptr;
    int64_t Score = 0;

    void Offer(BuildingClass* candidate, int64_t score)
    {
        // The null test lets the first candidate in whatever its score, even 0 or less. The strict
        // comparison keeps the earlier building on a tie, so the order of the Buildings list
        // decides.
        if (Building == nullptr || score > Score) {
            Building = candidate;
            Score = score;
        }
    }
};

// The place in the house's list of its last super of the kind; -1 for none.
int32_t Last_Of_Kind(const HouseClass* house, SuperWeaponKind kind)
{
    for (int32_t i = house->Supers.Count() - 1; i >= 0; --i) {
        const SuperClass* const super = house->Supers[i];
        if (super != nullptr && super->Type != nullptr && super->Type->Type == kind) {
            return i;
        }
    }
    return -1;
}

// The kind's super fires: the first of the kind, wherever it stands.
void Fire_Kind(HouseClass* house, SuperWeaponKind kind, Cell cell)
{
    // Super_Of_Kind gives the super itself, while Fire_Super_Weapon takes its place in the house's
    // list, hence the ID lookup.
    house->Fire_Super_Weapon(house->Supers.ID(house->Super_Of_Kind(kind)), cell);
}

// A super not ready yet is worth waiting for once it is within the rules'
// share of being charged. A recharge time of 0 or less is charged.
bool Worth_Waiting_For(const SuperClass& super)
{
    if (!super.IsPresent || Rules == nullptr) {
        return false;
    }
    const int32_t recharge = super.Type->RechargeTime;
    // Testing for a positive recharge first avoids a division by zero; the cast to double keeps
    // the fraction, which whole-number division would drop.
    const double left = recharge > 0 ? double(super.RechargeTimer.Remaining()) / recharge : 0.0;
    return left <= 1.0 - Rules->AIMinorSuperReadyPercent;
}

// The point `distance` leptons from `from` towards `toward`, in the binary
// angle's steps.
Coordinate Point_Toward(const Coordinate& from, DirStruct dir, int32_t distance)
{
    const double radians = dir.Binary_Radians();
    Coordinate point = from;
    point.X = int32_t(from.X + int64_t(Fast_Cos(radians) * distance));
    point.Y = int32_t(from.Y - int64_t(Fast_Sin(radians) * distance));
    return point;
}

DirStruct Direction_From(const Coordinate& from, const Coordinate& to)
{
    // Y is taken as from minus to, and X as to minus from, to match the flipped Y in Point_Toward.
    // Changing the sign in one of the two functions alone would send the point the wrong way.
    return DirStruct::From_Binary_Radians(Fast_Atan2(double(from.Y) - to.Y, double(to.X) - from.X));
}

// ---- Effects that end at once ----

void Self_Destruct(TeamClass& team)
{
    if (Rules == nullptr) {
        return;
    }
    // A member whose strength the blast cannot lower no longer counts: the
    // passes end once nothing lost strength.
    for (bool damaged = true; damaged;) {
        damaged = false;
        // Each pass works on a copy of the chain, since a blast can take members out of the team
        // and break a walk along NextTeamMember.
        std::vector<FootClass*> members;
        for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
            members.push_back(member);
        }
        for (FootClass* member : members) {
            // Membership is tested before the member's own fields are read, because an earlier
            // blast in this pass may have removed it from the team.
            if (!team.Has_Member(member) || member->Strength <= 0 || !member->IsActive || !member->IsDown ||
                member->InLimbo) {
                continue;
            }
            // The strength is kept apart from the damage variable so that the comparison after the
            // blast has an untouched starting value.
            const int32_t before = member->Strength;
            int32_t damage = before;
            member->Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
            damaged = damaged || member->Strength < before || !team.Has_Member(member);
        }
    }
}

void Focus_Camera(const TeamClass& team, int32_t speed)
{
    if (TacticalMap == nullptr || team.GatherPoint == nullptr) {
        return;
    }
    Coordinate coord = team.GatherPoint->Center_Coord();
    // The ground height replaces the cell's own Z first; the bridge height is then added on top,
    // so the view centres on the deck and not on the ground below it.
    coord.Z = TheMap.Get_Height_At(coord);
    const CellClass* const cell = TheMap.Cell_At_Coord(coord);
    if (cell != nullptr && (cell->Flags2 & (CELL2_BRIDGE_DECK | CELL2_BRIDGE_GAP)) != 0) {
        coord.Z += ObjectClass::BRIDGE_HEIGHT;
    }
    TacticalMap->Focus_On(coord, speed);
}

void Delete_Members(TeamClass& team)
{
    // The members are collected before the first one is removed, as removal can alter the chain
    // being walked.
    std::vector<FootClass*> members;
    for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
        members.push_back(member);
    }
    for (FootClass* member : members) {
        member->Remove_From_Map();
        member->Un_Init();
    }
}

// Units whose type name matches `from`, ignoring case, have their Type pointer replaced in place;
// no new unit is made and the team's chain stays as it is. If `to` is not a known type, nothing
// changes.
void Swap_Trucks(TeamClass& team, const char* from, const char* to)
{
    const int32_t index = UnitTypeClass::From_Name(to);
    if (index < 0) {
        return;
    }
    for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
        auto* const unit = member->Get_RTTI() == RTTI_UNIT ? static_cast<UnitClass*>(member) : nullptr;
        if (unit != nullptr && unit->Type != nullptr && strcasecmp(unit->Type->IniName, from) == 0) {
            unit->Type = UnitTypeHeap[index];
        }
    }
}

void Play_Anim(TeamClass& team, int32_t argument)
{
    // Packed like a building choice, but with the loop count in the high half: 196613 is 3 * 65536
    // + 5, so animation 5 with 3 loops.
    const auto packed = uint32_t(argument);
    const auto index = int32_t(packed & 0xFFFF);
    const auto loops = int32_t(packed >> 16);
    if (index >= AnimTypeRegistry.Count()) {
        return;
    }
    for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
        auto* const anim =
            new AnimClass(AnimTypeRegistry[index], member->Center_Coord(), 0, loops, AnimClass::DEFAULT_FLAGS, 0);
        // Attached to its member after being created at the member's centre, one separate
        // animation per member.
        anim->Attach_To(member);
    }
}

// While the storm's row is null no storm rages.
bool Storm_Active()
{
    return SuperFireRows.LightningStorm_Is_Active != nullptr && SuperFireRows.LightningStorm_Is_Active();
}

// True when the action was one of them.
bool Later_Effect(TeamClass& team, const ScriptLineStruct& line, bool new_line)
{
    const int32_t argument = line.Argument;
    switch (line.Action) {
    case SCRIPT_HOUSE_AI_STATE:
        if (team.Type != nullptr && team.Type->Owner != nullptr) {
            team.Type->Owner->AIState = HOUSE_AI_STATE_ATTACK;
        }
        return true;
    case SCRIPT_SELF_DESTRUCT: Self_Destruct(team); return true;
    case SCRIPT_LIGHTNING_STORM:
        // A storm already raging is left alone, so a second such line neither restarts nor
        // prolongs it.
        if (!Storm_Active() && SuperFireRows.LightningStorm_Start != nullptr && Rules != nullptr) {
            SuperFireRows.LightningStorm_Start(argument, Rules->LightningDeferment, Cell(), nullptr);
        }
        return true;
    case SCRIPT_STOP_LIGHTNING_STORM:
        if (Storm_Active() && SuperFireRows.LightningStorm_Request_Stop != nullptr) {
            SuperFireRows.LightningStorm_Request_Stop();
        }
        return true;
    case SCRIPT_FOCUS_CAMERA: Focus_Camera(team, argument); return true;
    case SCRIPT_RESHROUD: TheMap.Reshroud_Map(); return true;
    case SCRIPT_REVEAL: TheMap.Reveal_Map(); return true;
    case SCRIPT_DELETE_MEMBERS: Delete_Members(team); return true;
    case SCRIPT_CLEAR_GLOBAL:
    case SCRIPT_SET_LOCAL:
    case SCRIPT_CLEAR_LOCAL:
        // Three actions share this case. The second branch is reached by the two local ones, or by
        // a global one without a scenario, which its own Scen test stops. The comparison passes
        // true for setting and false for clearing.
        if (Scen != nullptr && line.Action == SCRIPT_CLEAR_GLOBAL) {
            Scen->Set_Global_Variable(argument, false);
        } else if (Scen != nullptr) {
            Scen->Set_Local_Variable(argument, line.Action == SCRIPT_SET_LOCAL);
        }
        return true;
    case SCRIPT_CALM:
        for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
            member->Team_Hook_C();  // the infantry's Calm
        }
        return true;
    case SCRIPT_TRUCK_UNLOADED: Swap_Trucks(team, FULL_TRUCK, EMPTY_TRUCK); return true;
    case SCRIPT_TRUCK_LOADED: Swap_Trucks(team, EMPTY_TRUCK, FULL_TRUCK); return true;
    case SCRIPT_SUCCESS: team.IsSuccess = true; return true;
    case SCRIPT_SET_FLAGS:
        // Guarded by new_line so that a repeated call for the same line does not apply the flags
        // again; the animation and talk bubble below follow the same rule.
        if (new_line) {
            team.Set_Members_FlagWord(argument);
        }
        return true;
    case SCRIPT_PLAY_ANIM:
        if (new_line) {
            Play_Anim(team, argument);
        }
        return true;
    case SCRIPT_TALK_BUBBLE:
        if (new_line && team.FirstMember != nullptr) {
            TechnoClass::Set_Talk_Bubble(team.FirstMember, argument);
        }
        return true;
    default: return false;
    }
}

// ---- Lines that last ----

void Face(TeamClass& team, int32_t argument)
{
    // Argument 3 gives 24576, and 8 gives 65536, which the mask wraps to 0. Multiplying in 64 bits
    // keeps a large argument from overflowing before the mask.
    const DirStruct dir(int32_t((int64_t(argument) * FACE_STEP) & 0xFFFF));
    bool moving = false;
    for (FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
        if (!member->Locomotor) {
            continue;
        }
        // A turn is ordered just for a member that stands still and faces elsewhere, so one in
        // motion is not interrupted and one already facing the right way gets no order.
        if (!member->Locomotor->Is_Moving() && member->BodyFacing.Current().Raw != dir.Raw) {
            member->Locomotor->Turn_To(dir);
        }
        // Read again after the order, so that a movement it has just started holds the line.
        moving = moving || member->Locomotor->Is_Moving();
    }
    team.LineDone = !moving;
}

// Returns at the first member with room left, leaving LineDone alone: a transport for 5 with a
// load of size 3 keeps the team waiting. Members that carry nobody pass, and an empty team is done
// at once.
void Wait_Until_Loaded(TeamClass& team)
{
    for (const FootClass* member = team.FirstMember; member != nullptr; member = member->NextTeamMember) {
        const TechnoTypeClass* const type = member->Techno_Type_Class();
        if (type != nullptr && type->Passengers > member->Cargo.Total_Size()) {
            return;
        }
    }
    team.LineDone = true;
}

void Attack_Building(TeamClass& team, int32_t argument, bool new_line)
{
    const BuildingChoice choice = Building_Choice(argument);
    if (choice.Type == nullptr) {
        team.LineDone = true;
        return;
    }
    FootClass* const head = team.FirstMember;
    // The search runs on the line's first call and not again, so once the target is gone the test
    // below ends the line instead of choosing another building.
    if (new_line && team.LineTarget == nullptr && head != nullptr) {
        const bool only_enemy = team.Type != nullptr && team.Type->OnlyTargetHouseEnemy;
        team.Assign_Mission_Target(
            TeamClass::Find_Building(choice.Type, Enemy_Of(head->Owner), head, choice.Method, only_enemy));
    }
    if (team.LineTarget == nullptr || !team.Any_Can_Fire()) {
        // The target is cleared before the line ends because a following attack or move line
        // searches only when LineTarget is null.
        team.Assign_Mission_Target(nullptr);
        team.LineDone = true;
        return;
    }
    team.Engage_Target();
}

void Move_To_Building(TeamClass& team, int32_t argument, bool new_line, bool own)
{
    const BuildingChoice choice = Building_Choice(argument);
    if (choice.Type == nullptr) {
        team.LineDone = true;
        return;
    }
    // A line for the team's own building picks once, on its first call. The other kind also picks
    // again on a later call if its target has become null.
    if (team.LineTarget == nullptr && team.FirstMember != nullptr && (new_line || !own)) {
        FootClass* const mover = own ? team.Find_Leader() : team.FirstMember;
        const bool only_enemy = team.Type != nullptr && team.Type->OnlyTargetHouseEnemy;
        const BuildingClass* const building =
            own ? TeamClass::Find_Own_Building(choice.Type, mover, choice.Method)
                : TeamClass::Find_Building(choice.Type, Enemy_Of(mover->Owner), mover, choice.Method, only_enemy);
        // The team drives to a free cell near the building, not to the building itself. A null
        // leader or an unreachable spot leaves the target null, which ends the line just below.
        team.Assign_Mission_Target(building != nullptr ? Reachable_Cell_Near(mover, building->Get_Cell()) : nullptr);
    }
    if (team.LineTarget == nullptr) {
        team.LineDone = true;
        return;
    }
    team.Move_To_Target();
}

// Works in two stages joined by ScoutHouse. While it is null, a random unscouted house is drawn
// and one of its buildings becomes the destination; while it is set, the leader is watched until
// its move is over, and the house is then marked as scouted.
void Scout(TeamClass& team)
{
    bool chose = false;
    HouseClass* const house = team.House;
    if (team.ScoutHouse == nullptr && house != nullptr && Scen != nullptr) {
        std::vector<HouseClass*> candidates;
        for (int32_t i = 0; i < house->Scouts.Count(); ++i) {
            if (!house->Scouts[i].IsScouted && house->Scouts[i].House != nullptr) {
                candidates.push_back(house->Scouts[i].House);
            }
        }
        if (!candidates.empty()) {
            // Both bounds can be drawn, so three candidates use 0 to 2. The empty test above keeps
            // the upper bound from becoming -1.
            team.ScoutHouse = candidates[Scen->RandomNumber(0, int32_t(candidates.size()) - 1)];
            std::vector<BuildingClass*> buildings;
            for (int32_t i = 0; i < Buildings.Count(); ++i) {
                if (Buildings[i]->Owner == team.ScoutHouse) {
                    buildings.push_back(Buildings[i]);
                }
            }
            // A house without buildings gives nowhere to drive, so it is marked as scouted at once
            // and released, leaving the next call free to draw another.
            if (buildings.empty()) {
                house->Mark_Scouted(team.ScoutHouse);
                team.ScoutHouse = nullptr;
            } else {
                const BuildingClass* const building =
                    buildings[Scen->RandomNumber(0, int32_t(buildings.size()) - 1)];
                team.Assign_Mission_Target(Reachable_Cell_Near(team.Find_Leader(), building->Get_Cell()));
                chose = true;
            }
        }
    } else if (team.ScoutHouse != nullptr) {
        const FootClass* const leader = team.Find_Leader();
        // The queued mission is checked too: a move order that is still waiting to start does not
        // count as an arrival.
        if (leader != nullptr && leader->Mission != MISSION_MOVE && leader->MissionQueue != MISSION_MOVE) {
            if (house != nullptr) {
                house->Mark_Scouted(team.ScoutHouse);
            }
            team.ScoutHouse = nullptr;
        }
    }
    team.Move_To_Target();
    if (!chose) {
        team.LineDone = true;
    }
}

// The first frame of 53 and 54: the gathering cell AISafeDistance cells from
// one base, towards the other.
void Gather_Away(TeamClass& team, bool at_enemy)
{
    FootClass* const leader = team.Find_Leader();
    if (leader == nullptr || team.House == nullptr || Rules == nullptr || Scen == nullptr) {
        team.LineDone = true;
        return;
    }
    const HouseClass* const enemy = Enemy_Of(leader->Owner);
    const Coordinate own = team.House->BaseCenter;
    // The rule is in cells and coordinates are in leptons: 10 cells become 2560.
    const int32_t distance = Rules->AISafeDistance * LEPTONS_PER_CELL;
    Coordinate point;
    if (at_enemy) {
        if (enemy == nullptr || enemy->BaseCenter == Coordinate()) {
            team.LineDone = true;
            return;
        }
        // A default Coordinate stands for a base centre that is not set, in which case the
        // leader's own position gives the direction.
        const Coordinate toward = own != Coordinate() ? own : leader->Center_Coord();
        point = Point_Toward(enemy->BaseCenter, Direction_From(enemy->BaseCenter, toward), distance);
    } else {
        if (own == Coordinate()) {
            team.LineDone = true;
            return;
        }
        DirStruct dir;
        if (enemy == nullptr) {
            // With no enemy there is no side to face, so a direction is drawn from the full 16-bit
            // circle.
            dir = DirStruct(Scen->RandomNumber(0, 0xFFFF));
        } else {
            const Coordinate toward = enemy->BaseCenter != Coordinate() ? enemy->BaseCenter : leader->Center_Coord();
            dir = Direction_From(own, toward);
        }
        point = Point_Toward(own, dir, distance);
    }
    // The computed point may be blocked or out of reach, so the team goes to a free cell near it
    // that the leader can get to.
    CellClass* const cell = Reachable_Cell_Near(leader, Cell_Of(point));
    team.Assign_Mission_Target(cell);
    if (cell == nullptr) {
        // Nowhere to gather: nothing would ever arrive.
        team.LineDone = true;
        return;
    }
    if (at_enemy) {
        const Cell where = cell->MapCoords;
        Mono_Printf("A %s Team has chosen ( %d, %d) for its GatherAtEnemy cell.\n",
                    team.Type != nullptr ? team.Type->IniName : "", where.X, where.Y);
    }
}

void Super_Line(TeamClass& team, const ScriptLineStruct& line)
{
    // Set first so that each early return below ends the line; the one exception is a super close
    // to ready, which sets it back to false to be asked again on the next call.
    team.LineDone = true;
    FootClass* const leader = team.Find_Leader();
    HouseClass* const house = leader != nullptr ? leader->Owner : nullptr;
    if (house == nullptr) {
        return;
    }
    const bool curtain = line.Action == SCRIPT_IRON_CURTAIN;
    const int32_t needed = curtain ? house->Supers.ID(house->Super_Of_Kind(SUPER_IRON_CURTAIN))
                                   : Last_Of_Kind(house, SUPER_CHRONO_SPHERE);
    // A chrono move needs both halves, the sphere to pick the team up and the warp to set it down.
    // A house lacking either skips the line.
    if (needed < 0 || (!curtain && Last_Of_Kind(house, SUPER_CHRONO_WARP) < 0)) {
        return;
    }
    BuildingChoice choice;
    if (line.Action == SCRIPT_CHRONO_TO_BUILDING) {
        choice = Building_Choice(line.Argument);
        // Checked before the readiness test, so that a bad building index ends the line without
        // waiting for the super to charge.
        if (choice.Type == nullptr) {
            return;
        }
    }
    const SuperClass& super = *house->Supers[needed];
    if (!super.IsReady) {
        team.LineDone = !Worth_Waiting_For(super);
        return;
    }
    // The kinds fire through the first super of each.
    const Cell gather = team.GatherPoint != nullptr ? Cell_Of_Object(team.GatherPoint) : leader->Get_Cell();
    if (curtain) {
        Fire_Kind(house, SUPER_IRON_CURTAIN, gather);
        return;
    }
    const bool only_enemy = team.Type != nullptr && team.Type->OnlyTargetHouseEnemy;
    AbstractClass* const target =
        line.Action == SCRIPT_CHRONO_TO_BUILDING
            ? static_cast<AbstractClass*>(
                  TeamClass::Find_Building(choice.Type, Enemy_Of(house), leader, choice.Method, only_enemy))
            : leader->Greatest_Threat(Quarry_To_Threat(line.Argument), leader->Center_Coord(), only_enemy);
    // The target is settled before either super fires; with none found, both keep their charge.
    if (target == nullptr) {
        return;
    }
    // The sphere goes first because it marks the place to leave from, and the warp then names the
    // destination.
    Fire_Kind(house, SUPER_CHRONO_SPHERE, gather);
    Fire_Kind(house, SUPER_CHRONO_WARP, Cell_Of_Object(target));
    team.Assign_Mission_Target(target);
}

}  // namespace

// Two winners are tracked in one walk: the best overall and the best among the preferred house's
// buildings; preferred_only chooses which is returned. Without it, the preferred house gets no
// bonus in score. Null means no match, or a method Building_Score rejects.
BuildingClass* TeamClass::Find_Building(const BuildingTypeClass* type, const HouseClass* preferred,
                                        const FootClass* leader, int32_t method, bool preferred_only)
{
    if (type == nullptr || leader == nullptr) {
        return nullptr;
    }
    BestBuilding best;
    BestBuilding best_preferred;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        if (building->Type != type) {
            continue;
        }
        const HouseClass* const owner = building->Owner;
        const bool passive = owner != nullptr && owner->Type != nullptr && owner->Type->MultiplayPassive;
        const bool ally = leader->Owner != nullptr && leader->Owner->Is_Ally(owner);
        // Allied buildings are skipped unless their owner is the preferred house or a passive one,
        // such as a neutral side, whose buildings stay eligible even when allied.
        if (owner != preferred && ally && !passive) {
            continue;
        }
        int64_t score = 0;
        if (!Building_Score(building, leader, method, score)) {
            return nullptr;
        }
        best.Offer(building, score);
        if (owner == preferred) {
            best_preferred.Offer(building, score);
        }
    }
    return preferred_only ? best_preferred.Building : best.Building;
}

// Same scoring as Find_Building, but the owner must be exactly the leader's house, so an ally's
// building of the type does not count.
BuildingClass* TeamClass::Find_Own_Building(const BuildingTypeClass* type, const FootClass* leader, int32_t method)
{
    if (type == nullptr || leader == nullptr) {
        return nullptr;
    }
    BestBuilding best;
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        if (building->Type != type || building->Owner != leader->Owner) {
            continue;
        }
        int64_t score = 0;
        if (!Building_Score(building, leader, method, score)) {
            return nullptr;
        }
        best.Offer(building, score);
    }
    return best.Building;
}

void Team_Script_Later_Action(TeamClass& team, const ScriptLineStruct& line, bool new_line)
{
    // Runs first, so the switch below deals just with lines that may need more than one call. An
    // action neither of them knows leaves LineDone untouched.
    if (Later_Effect(team, line, new_line)) {
        team.LineDone = true;
        return;
    }
    switch (line.Action) {
    case SCRIPT_FACE: Face(team, line.Argument); return;
    case SCRIPT_WAIT_UNTIL_LOADED: Wait_Until_Loaded(team); return;
    case SCRIPT_ATTACK_BUILDING: Attack_Building(team, line.Argument, new_line); return;
    case SCRIPT_MOVE_TO_BUILDING: Move_To_Building(team, line.Argument, new_line, false); return;
    case SCRIPT_MOVE_TO_OWN_BUILDING: Move_To_Building(team, line.Argument, new_line, true); return;
    case SCRIPT_SCOUT: Scout(team); return;
    case SCRIPT_GATHER_AT_ENEMY:
    case SCRIPT_GATHER_AT_BASE:
        // The gathering cell is chosen once, and later calls keep driving to it. If the choice
        // failed, the line is already done and the return skips the move order, which would have
        // no destination.
        if (new_line) {
            Gather_Away(team, line.Action == SCRIPT_GATHER_AT_ENEMY);
            if (team.LineDone) {
                return;
            }
        }
        team.Move_To_Target();
        return;
    case SCRIPT_IRON_CURTAIN:
    case SCRIPT_CHRONO_TO_BUILDING:
    case SCRIPT_CHRONO_TO_QUARRY: Super_Line(team, line); return;
    default: return;
    }
}
