/*
 * Holds the strategic choices of a computer house: whom it may ally with and hates most, which
 * teams it can form, where its super weapons strike, how it shifts production when money is short,
 * and what its base plan needs. Adjust_Anger picks Enemy, and the super weapon code depends on
 * that choice: Fire_Ready_Supers hands a ready super to Fire_Super_By_Kind, which gets a cell from
 * one of the target choosers and passes it to Place_Special. Cell (0, 0) stands for "no target"
 * along that whole path. The base plan is the ordered list Base.Nodes, where position sets the
 * order, so additions go through Insert_Node.
 */
#include <algorithm>
#include <cstdint>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/quarry_type.h"
#include "ai/super.h"
#include "ai/super_fire_rows.h"
#include "ai/task_force.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "game/layer_type.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/side.h"
#include "rules/super_weapon_type.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

// The side whose houses are neutral.
constexpr const char* NEUTRAL_SIDE = "Civilian";

// The cloak state of a techno that cannot be seen: the target choosers
// score it at random. No building state of this system is scored so.
constexpr int32_t CLOAKED = 2;
// Values of objects the super weapon table has no row for.
constexpr int32_t PLAIN_FOOT_VALUE = 2;
constexpr int32_t PLAIN_BUILDING_VALUE = 4;
constexpr int32_t OTHER_VALUE = 1;
// The extra range of a random score over the best value so far.
constexpr int32_t RANDOM_SCORE_SPAN = 10;
// The free place a computer's chrono sphere looks for.
constexpr int32_t CHRONO_PLACE_SIZE = 5;
// Production modes of a multiplayer computer house.
constexpr int32_t AI_MODE_NORMAL = 0;
constexpr int32_t AI_MODE_SHORT = 1;
constexpr int32_t AI_MODE_SHORT_BUILDING = 2;
constexpr int32_t AI_MODE_WAIT = 3;

// The entry of a by-difficulty list; 0 past its end.
int32_t By_Difficulty(const TypeList<int32_t>& list, int32_t difficulty)
{
    // A negative difficulty also gives 0. Pick_Super_Target_By_Value starts its best value at 0,
    // so an object worth 0 still becomes a candidate as long as nothing scores higher.
    return difficulty >= 0 && difficulty < list.Count() ? list[difficulty] : 0;
}

bool Listed(const TypeList<BuildingTypeClass*>& list, const BuildingTypeClass* type)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        // A null type matches nothing, even if the list has a null entry. Super_Target_Value
        // relies on this for units that deploy into nothing.
        if (type != nullptr && list[i] == type) {
            return true;
        }
    }
    return false;
}

// The house has an active building of a type of the list.
bool Has_Active(const HouseClass& house, const TypeList<BuildingTypeClass*>& list)
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && house.BuildingsActive.Value(list[i]->Get_Heap_ID()) > 0) {
            return true;
        }
    }
    return false;
}

// Output above drain.
bool Makes_Power(const BuildingTypeClass& type) { return type.PowerOutput - type.PowerDrain > 0; }

// The object is being made by a running factory.
bool In_Running_Production(const TechnoClass* object)
{
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        const FactoryClass* const factory = Factories[i];
        if (factory != nullptr && factory->Object == object && factory->Rate != 0 && !factory->IsSuspended) {
            return true;
        }
    }
    return false;
}

// The cell of the enemy's building of the highest threat value, walked from
// the last building to the first; (0, 0) for none. No building state of
// this system calls for a random score.
Cell Most_Valued_Building(const HouseClass& house, const HouseClass* enemy)
{
    Cell best;
    int32_t best_value = 0;
    bool found = false;
    for (int32_t i = Buildings.Count() - 1; i >= 0; --i) {
        const BuildingClass* const building = Buildings[i];
        if (building == nullptr || building->Owner != enemy) {
            continue;
        }
        const int32_t value = MapClass::Region_Value(building->Get_Cell(), &house);
        // The found flag lets the first building win even with a value of 0 or less. The strict
        // comparison leaves ties with the building met first, which has the higher index: with
        // values 5, 9, 9 at indexes 0, 1, 2 the result is the cell of index 2.
        if (!found || value > best_value) {
            found = true;
            best_value = value;
            best = building->Get_Cell();
        }
    }
    return best;
}

}  // namespace

// The Add only makes room at the end; the loop then moves everything from index on up by one.
// Inserting X at 1 into A, B, C goes through A, B, C, X to A, B, B, C, and then X overwrites the
// first B. The index must lie between 0 and the old count. The node must not refer into the same
// vector, because it is read again after the shift.
void HouseClass::Insert_Node(DynamicVectorClass<BaseNodeClass>& nodes, int32_t index, const BaseNodeClass& node)
{
    nodes.Add(node);
    for (int32_t i = nodes.Count() - 1; i > index; --i) {
        nodes[i] = nodes[i - 1];
    }
    nodes[index] = node;
}

// A house without an entry in Scouts is ignored; no entry is added for it.
void HouseClass::Mark_Scouted(const HouseClass* house)
{
    for (int32_t i = 0; i < Scouts.Count(); ++i) {
        if (Scouts[i].House == house) {
            Scouts[i].IsScouted = true;
            return;
        }
    }
}

// The order of the tests matters: while ScenarioInit is set, a house that is not yet an ally is
// accepted before defeat, the neutral side or the number of opponents is looked at.
bool HouseClass::Can_Ally(const HouseClass* house) const
{
    if (house == nullptr || Is_Ally(house)) {
        return false;
    }
    if (ScenarioInit != 0) {
        return true;
    }
    if (IsDefeated) {
        return false;
    }
    // Outside a campaign the neutral side cannot be allied with. Side -1 is ruled out first, so a
    // house without a side never counts as neutral through a failed name lookup.
    if (Session.Type != GAME_NORMAL && house->Type != nullptr && house->Type->Side != -1 &&
        house->Type->Side == SideClass::From_Name(NEUTRAL_SIDE)) {
        return false;
    }
    // The houses still in play that are not on this house's side yet; the
    // alliance must leave one of them besides the new ally.
    int32_t opponents = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        const HouseClass* const other = Houses[i];
        if (other->IsDefeated || (other->Type != nullptr && other->Type->MultiplayPassive)) {
            continue;
        }
        if (!Is_Ally(other)) {
            ++opponents;
        }
    }
    // The candidate itself is normally among those counted, hence more than one. With B and C as
    // the opponents, B can be accepted because C remains; once C alone is left the count is 1 and
    // C is refused.
    return opponents > 1;
}

// Works in two steps: the amount is added to the house's entry, then Enemy is chosen afresh from
// all entries. The second step runs even if the house has no entry or the amount is 0, which is
// what Forget_Anger uses.
void HouseClass::Adjust_Anger(int32_t amount, const HouseClass* house)
{
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        if (Angers[i].House == house) {
            // The sum is made in 64 bits and clamped, so anger stays at the limit instead of
            // wrapping round to the opposite sign.
            Angers[i].Anger =
                static_cast<int32_t>(std::clamp<int64_t>(int64_t(Angers[i].Anger) + amount, INT32_MIN, INT32_MAX));
            break;
        }
    }
    int32_t angriest = 0;
    Enemy = -1;
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        const HouseClass* const other = Angers[i].House;
        if (other == nullptr || other->IsDefeated || Is_Ally(other)) {
            continue;
        }
        // Starting from 0 with a strict comparison means only positive anger makes an enemy, and
        // the earlier entry wins a tie. If no entry qualifies, Enemy stays -1 and
        // Fire_Super_By_Kind refuses to fire.
        if (Angers[i].Anger > angriest) {
            angriest = Angers[i].Anger;
            Enemy = other->ID;
        }
    }
}

// Clearing the entry is not enough, since Enemy may still name this house; the call with an amount
// of 0 makes the choice again. A house without an entry leaves Enemy as it was.
void HouseClass::Forget_Anger(const HouseClass* house)
{
    for (int32_t i = 0; i < Angers.Count(); ++i) {
        if (Angers[i].House == house) {
            Angers[i].Anger = 0;
            Adjust_Anger(0, house);
            return;
        }
    }
}

int32_t HouseClass::Team_Count(const TeamTypeClass* type) const
{
    int32_t count = 0;
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        if (Teams[i]->Type == type && Teams[i]->House == this) {
            ++count;
        }
    }
    return count;
}

// Each member type of the task force must either have a building that can make it now or, in a
// campaign, match an object that the team may recruit. Empty member entries are passed over, so a
// force without member types succeeds.
bool HouseClass::Can_Form_Team(const TeamTypeClass* type)
{
    if (type == nullptr || type->TaskForce == nullptr) {
        return false;
    }
    const TaskForceClass& force = *type->TaskForce;
    const int32_t entries = std::min(force.MemberCount, TaskForceClass::MAX_MEMBERS);
    for (int32_t i = 0; i < entries; ++i) {
        const TechnoTypeClass* const member = force.Members[i].Type;
        if (member == nullptr || member->Who_Can_Build_Me(true, false, true, this) != nullptr) {
            continue;
        }
        // A campaign's house may take what it already has on the map.
        bool recruitable = false;
        // The session test sits in the loop condition, so outside a campaign the heap is not
        // searched and an unbuildable member fails at once. One recruitable object is enough to
        // pass the entry.
        for (int32_t f = 0; Session.Type == GAME_NORMAL && f < FootHeap.Count() && !recruitable; ++f) {
            const FootClass* const foot = FootHeap[f];
            recruitable = foot->Owner == this && foot->Techno_Type_Class() == member &&
                          type->Can_Recruit_Object(foot, this);
        }
        if (!recruitable) {
            return false;
        }
    }
    return true;
}

void HouseClass::Fire_Ready_Supers()
{
    if (Is_Human_Control()) {
        return;
    }
    for (int32_t i = 0; i < Supers.Count(); ++i) {
        const SuperClass* const super = Supers[i];
        if (super == nullptr || super->Type == nullptr || !super->IsPresent || !super->IsReady) {
            continue;
        }
        // These kinds are left out because this loop has no cell to offer. The iron curtain fires
        // only at a cell its caller supplies, and the chrono warp is refused by Fire_Super_By_Kind
        // in any case.
        switch (super->Type->Type) {
        case SUPER_IRON_CURTAIN:
        case SUPER_CHRONO_SPHERE:
        case SUPER_CHRONO_WARP:
            break;
        default:
            Fire_Super_By_Kind(i, Cell());
            break;
        }
    }
}

// Returns true once the super has been handed to Place_Special. The cell argument is used by the
// iron curtain alone; the other kinds find their own target. Readiness is not tested here, so that
// is up to the caller, as Fire_Ready_Supers does.
bool HouseClass::Fire_Super_By_Kind(int32_t index, Cell cell)
{
    if (index < 0 || index >= Supers.Count() || Supers[index] == nullptr || Supers[index]->Type == nullptr ||
        Enemy == -1) {
        return false;
    }
    const HouseClass* const enemy = Find_By_ID(Enemy);
    Cell target;
    switch (Supers[index]->Type->Type) {
    case SUPER_LIGHTNING_STORM:
        // While the row is null, no storm is taken to be active and the super may fire.
        if (SuperFireRows.LightningStorm_Is_Active != nullptr && SuperFireRows.LightningStorm_Is_Active()) {
            return false;
        }
        target = Super_Target();
        break;
    case SUPER_IRON_CURTAIN:
        target = cell;
        break;
    case SUPER_CHRONO_SPHERE:
        if (SuperTargetingMode != 1) {
            target = Super_Target();
        } else if (enemy != nullptr) {
            // In targeting mode 1 the sphere goes to a free place of 5 by 5 cells near the enemy's
            // base centre rather than onto a valued object. If the enemy cannot be found, target
            // stays (0, 0) and the test below refuses to fire.
            target = TheMap.Find_Nearby_Cell(Cell_Of(enemy->BaseCenter), SPEED_TRACK, 0xFFFF, MZONE_NORMAL, false,
                                             CHRONO_PLACE_SIZE, CHRONO_PLACE_SIZE, false, false, false, true, Cell(),
                                             false);
        }
        break;
    case SUPER_CHRONO_WARP:
        return false;
    case SUPER_PARA_DROP:
    case SUPER_AMER_PARA_DROP:
        target = Most_Valued_Building(*this, enemy);
        break;
    default:
        target = Super_Target();
        break;
    }
    if (target == Cell()) {
        return false;
    }
    Place_Special(index, target);
    return true;
}

// Mode 1 scores the enemy's objects; any other mode number is itself the quarry that a team leader
// searches for.
Cell HouseClass::Super_Target() const
{
    return SuperTargetingMode == 1 ? Pick_Super_Target_By_Value() : Pick_Super_Target(SuperTargetingMode);
}

// The first matching test decides, so the order of the tests is a ranking. A building that both
// makes net power and is a base defence gets the power value. Net power means output above drain:
// 100 against 30 counts, 30 against 30 does not.
int32_t HouseClass::Super_Target_Value(const TechnoClass& object, int32_t difficulty)
{
    const TechnoTypeClass* const type = object.Techno_Type_Class();
    if (type == nullptr || Rules == nullptr) {
        return OTHER_VALUE;
    }
    const RulesClass& rules = *Rules;
    const int32_t d = difficulty;
    switch (object.Get_RTTI()) {
    case RTTI_INFANTRY: {
        const auto& infantry = static_cast<const InfantryTypeClass&>(*type);
        if (infantry.Engineer) {
            return By_Difficulty(rules.AIIonCannonEngineerValue, d);
        }
        if (infantry.VehicleThief) {
            return By_Difficulty(rules.AIIonCannonThiefValue, d);
        }
        return PLAIN_FOOT_VALUE;
    }
    case RTTI_BUILDING: {
        const auto& building = static_cast<const BuildingTypeClass&>(*type);
        if (building.Factory == RTTI_BUILDINGTYPE) {
            return By_Difficulty(rules.AIIonCannonConYardValue, d);
        }
        if (building.Factory == RTTI_UNITTYPE) {
            return By_Difficulty(rules.AIIonCannonWarFactoryValue, d);
        }
        if (Makes_Power(building)) {
            return By_Difficulty(rules.AIIonCannonPowerValue, d);
        }
        if (building.IsBaseDefense) {
            return By_Difficulty(rules.AIIonCannonBaseDefenseValue, d);
        }
        if (building.IsPlug) {
            return By_Difficulty(rules.AIIonCannonPlugValue, d);
        }
        if (building.IsTemple) {
            return By_Difficulty(rules.AIIonCannonTempleValue, d);
        }
        if (building.HoverPad) {
            return By_Difficulty(rules.AIIonCannonHelipadValue, d);
        }
        return PLAIN_BUILDING_VALUE;
    }
    case RTTI_UNIT: {
        const auto& unit = static_cast<const UnitTypeClass&>(*type);
        if (unit.Harvester) {
            return By_Difficulty(rules.AIIonCannonHarvesterValue, d);
        }
        if (Listed(rules.BuildConst, unit.DeploysInto)) {
            return By_Difficulty(rules.AIIonCannonMCVValue, d);
        }
        if (unit.Passengers > 0) {
            return By_Difficulty(rules.AIIonCannonAPCValue, d);
        }
        return PLAIN_FOOT_VALUE;
    }
    default:
        return OTHER_VALUE;
    }
}

Cell HouseClass::Pick_Super_Target_By_Value() const
{
    const HouseClass* const enemy = Find_By_ID(Enemy);
    if (enemy == nullptr) {
        return Cell();
    }
    int32_t best_value = 0;
    DynamicVectorClass<const TechnoClass*> best;
    for (int32_t i = 0; i < Technos.Count(); ++i) {
        const TechnoClass* const object = Technos[i];
        if (object == nullptr || object->Owner != enemy) {
            continue;
        }
        const bool on_ground = object->Get_Layer() == LAYER_GROUND && object->IsActive && !object->InLimbo;
        // Objects normally have to be active, out of limbo and on the ground layer. At difficulty
        // 0 an object still being made by a running factory may be chosen as well.
        if (!on_ground && !(Difficulty == 0 && In_Running_Production(object))) {
            continue;
        }
        // A cloaked object's real value is not used. With a best value of 4 it draws from 0 to 14,
        // so it can replace the best, tie with it or drop out.
        const int32_t value = object->CloakState == CLOAKED ? Scen->RandomNumber(0, best_value + RANDOM_SCORE_SPAN)
                                                            : Super_Target_Value(*object, Difficulty);
        // A higher value empties the list and an equal one joins it. Values 4, 6, 6, 2 leave the
        // two sixes, and one of them is drawn at random below.
        if (value > best_value) {
            best.Clear();
            best_value = value;
            best.Add(object);
        } else if (value == best_value) {
            best.Add(object);
        }
    }
    if (best.Count() == 0) {
        return Cell();
    }
    return Cell_Of(best[Scen->RandomNumber(0, best.Count() - 1)]->Center_Coord());
}

// Only the first team of this house in Teams is asked. If it has no leader, or the leader finds no
// threat, the answer is (0, 0) without trying a later team.
Cell HouseClass::Pick_Super_Target(int32_t quarry) const
{
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        const TeamClass* const team = Teams[i];
        if (team == nullptr || team->House != this) {
            continue;
        }
        FootClass* const leader = team->Find_Leader();
        if (leader == nullptr) {
            return Cell();
        }
        const AbstractClass* const target =
            leader->Greatest_Threat(Quarry_To_Threat(quarry), leader->Center_Coord(), true);
        return target != nullptr ? Cell_Of(target->Center_Coord()) : Cell();
    }
    return Cell();
}

// Moves AIMode between normal and the two short-of-money modes for multiplayer computer houses;
// the kind says whether a building is being considered. With a cutoff of 1000, 999 is short and
// 1000 is not. Nothing here enters the wait mode, and leaving it takes more than the cutoff: 1000
// stays, 1001 returns to normal.
void HouseClass::Update_AI_Mode(RTTIType kind)
{
    if (Is_Human_Control() || Session.Type == GAME_NORMAL) {
        return;
    }
    const int32_t cutoff = Rules != nullptr ? Rules->AIAlternateProductionCreditCutoff : 1000;
    const int32_t money = Available_Money();
    const bool is_short = money < cutoff;
    const bool building = kind == RTTI_BUILDING;
    switch (AIMode) {
    case AI_MODE_NORMAL:
        if (is_short) {
            AIMode = building ? AI_MODE_SHORT_BUILDING : AI_MODE_SHORT;
        }
        break;
    case AI_MODE_SHORT:
        if (!is_short) {
            AIMode = AI_MODE_NORMAL;
        } else if (building) {
            AIMode = AI_MODE_SHORT_BUILDING;
        }
        break;
    case AI_MODE_SHORT_BUILDING:
        if (!is_short) {
            // The empty branch is deliberate: it stops the switch to the other short mode below,
            // even when the kind is not a building. The coin is drawn only after every other
            // condition holds.
            AIMode = AI_MODE_NORMAL;
        } else if (Rules != nullptr && Has_Active(*this, Rules->BuildBarracks) &&
                   Has_Active(*this, Rules->BuildWeapons) && Drain <= Power && Scen->RandomNumber(0, 1) == 1) {
            // Both factories stand and power suffices: a coin keeps the mode.
        } else if (!building) {
            AIMode = AI_MODE_SHORT;
        }
        break;
    case AI_MODE_WAIT:
        if (money > cutoff) {
            AIMode = AI_MODE_NORMAL;
        }
        break;
    default:
        break;
    }
}

// Campaign plans and placeholder nodes with a negative type always pass. In other games armed
// buildings and net power makers pass at once, walls depend on their neighbours, and the rest wait
// for the replacement delay.
bool HouseClass::Node_Worth_Building(const BaseNodeClass& node) const
{
    if (Session.Type == GAME_NORMAL || node.Type < 0) {
        return true;
    }
    if (node.Type >= BuildingTypeRegistry.Count() || BuildingTypeRegistry[node.Type] == nullptr) {
        return false;
    }
    const BuildingTypeClass& type = *BuildingTypeRegistry[node.Type];
    if (type.Weapons[0].Weapon != nullptr) {
        return true;
    }
    if (type.Wall) {
        for (int32_t dy = -1; dy <= 1; ++dy) {
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) {
                    continue;
                }
                // A wall is worth having only while one of the eight surrounding cells holds a
                // building of this house, so a ring is not renewed around a place that stands
                // empty.
                CellClass* const cell = TheMap[Cell(node.Where.X + dx, node.Where.Y + dy)];
                const ObjectClass* const occupant = cell != nullptr ? cell->Cell_Building() : nullptr;
                if (occupant != nullptr && occupant->Owner_House() == this) {
                    return true;
                }
            }
        }
        return false;
    }
    if (Makes_Power(type)) {
        return true;
    }
    const int64_t wait = Rules != nullptr ? Rules->AIRestrictReplaceTime : 500;
    // With a ReplaceFrame of 1000 and a wait of 500 the node passes from frame 1500 on. The 64-bit
    // sum cannot overflow with a long wait.
    return int64_t(ReplaceFrame) + wait <= int64_t(GameFrame);
}

// Looks backwards from the node before index for the nearest standing building that wants a wall
// and has no ring planned yet, and puts the ring straight behind its node. At most one ring is
// added per call. On true, every node after that building has moved up by the size of the ring, so
// indexes the caller holds may be stale.
bool HouseClass::Plan_Wall_Ring(int32_t index)
{
    if (Rules == nullptr) {
        return false;
    }
    const BuildingTypeClass* wall = nullptr;
    for (int32_t i = 0; i < Rules->ConcreteWalls.Count() && wall == nullptr; ++i) {
        const BuildingTypeClass* const type = Rules->ConcreteWalls[i];
        if (type != nullptr && (type->AIBasePlanningSide == SideIndex || type->AIBasePlanningSide == -1)) {
            wall = type;
        }
    }
    if (wall == nullptr) {
        return false;
    }
    const int32_t wall_index = wall->Get_Heap_ID();
    DynamicVectorClass<BaseNodeClass>& nodes = Base.Nodes;
    for (int32_t k = std::min(index, nodes.Count()) - 1; k >= 0; --k) {
        const BaseNodeClass& node = nodes[k];
        if (node.Type < 0 || node.Type >= BuildingTypeRegistry.Count() || BuildingTypeRegistry[node.Type] == nullptr ||
            !BuildingTypeRegistry[node.Type]->ProtectWithWall) {
            continue;
        }
        // A ring already planned follows its building.
        if (k + 1 < nodes.Count() && nodes[k + 1].Type == wall_index) {
            continue;
        }
        const BuildingClass* const building = Base.Node_Building(node);
        if (building == nullptr) {
            continue;
        }
        const Cell corner = building->Top_Left_Cell();
        const int32_t width = building->Type->Width();
        const int32_t height = building->Type->Height();
        // The loops cover the footprint plus one cell on each side, and the edge test keeps the
        // border. A building of 2 by 3 at (10, 20) gives x 9 to 12 and y 19 to 23, which is 14
        // wall nodes.
        for (int32_t y = corner.Y - 1; y <= corner.Y + height; ++y) {
            for (int32_t x = corner.X - 1; x <= corner.X + width; ++x) {
                const bool edge = y == corner.Y - 1 || y == corner.Y + height || x == corner.X - 1 ||
                                  x == corner.X + width;
                if (edge) {
                    BaseNodeClass ring;
                    ring.Type = wall_index;
                    ring.Where = Cell(x, y);
                    // Each wall goes in at the same place, so the cells end up in reverse order,
                    // the last one directly behind the building. Growing the vector may move its
                    // storage, so the node reference above must not be read from here on.
                    Insert_Node(nodes, k + 1, ring);
                }
            }
        }
        return true;
    }
    return false;
}

void HouseClass::Reset_Target_Shares()
{
    // The reference is needed; a copy would leave TargetShares unchanged.
    for (float& share : TargetShares) {
        share = 0.33f;
    }
}
