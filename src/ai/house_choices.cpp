/*
 * Makes a house's recurring decisions: its state, its enemy, how it raises money and what it
 * builds next. Strategy_AI first measures the urgencies and then acts on them, by selling out or
 * through Act_On_Money_Urgency. The four choosers fill BuildStructure, BuildUnit, BuildInfantry
 * and BuildAircraft, where -1 means free, and leave a filled slot alone. AI_Building and the money
 * plan share the list in Base.Nodes, whose indices shift with every insertion and deletion, so an
 * index has to be fetched again or adjusted after a change. Strategy_AI and the choosers return
 * the delay until their next turn.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/team.h"
#include "ai/team_type.h"
#include "app/globals.h"
#include "game/game_services.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/aircraft.h"
#include "objects/units/building.h"
#include "objects/units/infantry.h"
#include "objects/units/unit.h"
#include "rules/aircraft_type.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"

namespace {

constexpr int32_t AI_STATE_NORMAL = 0;
constexpr int32_t AI_STATE_BROKE = 1;
constexpr int32_t AI_STATE_UNDER_ATTACK = 3;
// Strategy_AI tests this state before its transitions, so it does not move a house out of it.
constexpr int32_t AI_STATE_FINAL = 4;
// Money below this leaves the house short.
constexpr int32_t BROKE_MONEY = 25;
// How long an attack keeps the house alert.
constexpr int32_t ATTACK_ALERT_FRAMES = 900;
// The highest of the urgency levels 1 to 4 that Strategy_AI walks through.
constexpr int32_t FIRE_SALE = 4;
// Frames between reviews: this plus 1..7.
constexpr int32_t STRATEGY_DELAY = 105;
// Returned by all four choosers, whether or not they chose something.
constexpr int32_t CHOOSER_DELAY = 15;
// Production modes after a money urgency.
constexpr int32_t AI_MODE_SHORT = 1;
constexpr int32_t AI_MODE_SHORT_BUILDING = 2;
// Plan placeholders: a defence to choose, a wait, the base walls.
constexpr int32_t NODE_DEFENCE = -1;
// The placeholders are negative so that they cannot collide with a type index; Building_Type turns
// each of them into null.
constexpr int32_t NODE_WAIT = -2;
constexpr int32_t NODE_WALLS = -3;
// Only the first two entries of the economy lists count.
constexpr int32_t ECONOMY_ENTRIES = 2;
// One less than the divisor used in Team_Choice, so the fraction stays below 1 and a probability
// of 100 percent takes the oldest team's type on each draw.
constexpr int32_t RANDOM_TOP = 2147483646;

bool Multiplayer() { return Session.Type != GAME_NORMAL; }

// A difficulty without an entry yields 0, which switches off a choice that depends on the
// percentage.
int32_t By_Difficulty(const TypeList<int32_t>& list, int32_t difficulty)
{
    return difficulty >= 0 && difficulty < list.Count() ? list[difficulty] : 0;
}

BuildingTypeClass* Building_Type(int32_t index)
{
    return index >= 0 && index < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[index] : nullptr;
}

template <typename T>
bool In_First_Two(const TypeList<T*>& list, const T* type)
{
    for (int32_t i = 0; i < list.Count() && i < ECONOMY_ENTRIES; ++i) {
        if (type != nullptr && list[i] == type) {
            return true;
        }
    }
    return false;
}

// Adds up the active counters of the first two types, skipping null entries. Like the helpers
// below, it reads Rules without a test, so the rules must be loaded.
int32_t Active_Refineries(const HouseClass& house)
{
    int32_t count = 0;
    for (int32_t i = 0; i < Rules->BuildRefinery.Count() && i < ECONOMY_ENTRIES; ++i) {
        if (const BuildingTypeClass* const type = Rules->BuildRefinery[i]) {
            count += house.BuildingsActive.Value(type->Get_Heap_ID());
        }
    }
    return count;
}

bool Has_Active_Harvester(const HouseClass& house)
{
    for (int32_t i = 0; i < Rules->HarvesterUnit.Count() && i < ECONOMY_ENTRIES; ++i) {
        if (const UnitTypeClass* const type = Rules->HarvesterUnit[i];
            type != nullptr && house.UnitsActive.Value(type->Get_Heap_ID()) > 0) {
            return true;
        }
    }
    return false;
}

// The caller sets how much of the list counts: Can_Afford_Economy passes the whole length,
// Act_On_Money_Urgency the first two.
bool Has_Active_Weapons_Factory(const HouseClass& house, int32_t entries)
{
    for (int32_t i = 0; i < Rules->BuildWeapons.Count() && i < entries; ++i) {
        if (const BuildingTypeClass* const type = Rules->BuildWeapons[i];
            type != nullptr && house.BuildingsActive.Value(type->Get_Heap_ID()) > 0) {
            return true;
        }
    }
    return false;
}

// Searches the whole list, unlike the counting helpers, and takes the first type whose owners
// include the house's parent country. Callers must be ready for null.
UnitTypeClass* Harvester_Type(const HouseClass& house)
{
    const uint32_t bit = house.Parent_Country_Bit();
    for (int32_t i = 0; i < Rules->HarvesterUnit.Count(); ++i) {
        UnitTypeClass* const type = Rules->HarvesterUnit[i];
        if (type != nullptr && (type->Owner & bit) != 0) {
            return type;
        }
    }
    return nullptr;
}

// The economy lists' types for the urgency test: the first two of
// "BuildRefinery" or of "HarvesterUnit".
std::vector<TechnoTypeClass*> Economy_Types(bool refineries)
{
    // Null entries of the rules lists are copied as they are; Listed and the cost loop in
    // Money_Urgency skip them.
    std::vector<TechnoTypeClass*> types;
    for (int32_t i = 0; i < ECONOMY_ENTRIES; ++i) {
        if (refineries && i < Rules->BuildRefinery.Count()) {
            types.push_back(Rules->BuildRefinery[i]);
        } else if (!refineries && i < Rules->HarvesterUnit.Count()) {
            types.push_back(Rules->HarvesterUnit[i]);
        }
    }
    return types;
}

// A null type does not match, even when the list itself holds a null.
bool Listed(const std::vector<TechnoTypeClass*>& types, const TechnoTypeClass* type)
{
    for (const TechnoTypeClass* t : types) {
        if (t != nullptr && t == type) {
            return true;
        }
    }
    return false;
}

// One of the house's factories makes an object of one of the types.
bool In_Production(const HouseClass& house, const std::vector<TechnoTypeClass*>& types)
{
    for (int32_t i = 0; i < Factories.Count(); ++i) {
        const FactoryClass* const factory = Factories[i];
        if (factory != nullptr && factory->House == &house && factory->Object != nullptr &&
            Listed(types, factory->Object->Techno_Type_Class())) {
            return true;
        }
    }
    return false;
}

// Puts the node into the plan at the index; nothing when the plan cannot
// grow.
void Insert_Node(DynamicVectorClass<BaseNodeClass>& nodes, int32_t index, const BaseNodeClass& node)
{
    if (!nodes.Add(node)) {
        return;
    }
    // Add made room at the end; now the tail moves up by one, from the back so that nothing is
    // overwritten too early. Putting X at index 1 of A B C goes A B C X, A B C C, A B B C, A X B
    // C. The node passed in must not be an element of the list itself, as the shift would change
    // it.
    for (int32_t i = nodes.Count() - 1; i > index; --i) {
        nodes[i] = nodes[i - 1];
    }
    nodes[index] = node;
}

BaseNodeClass Unplaced_Node(int32_t type)
{
    BaseNodeClass node;
    node.Type = type;
    return node;
}

// The choice among the types a kind of object the house's recruiting teams
// still lack, less what it has free: the oldest team's with the difficulty's
// probability, else one drawn among the most needed. -1 for none.
template <typename Type, typename Object>
int32_t Team_Choice(HouseClass& house, const DynamicVectorClass<Type*>& types, const DynamicVectorClass<Object*>& objects,
                    RTTIType kind)
{
    const int32_t count = types.Count();
    // Need and earliest are both indexed by heap ID, the same number that indexes the types.
    std::vector<int32_t> need(count, 0);
    // The highest value stands for no team yet, so the first team's creation frame replaces it.
    std::vector<int32_t> earliest(count, std::numeric_limits<int32_t>::max());
    DynamicVectorClass<TechnoTypeClass*> missing;
    for (int32_t i = 0; i < Teams.Count(); ++i) {
        const TeamClass* const team = Teams[i];
        if (team == nullptr || team->House != &house || team->Type == nullptr) {
            continue;
        }
        // A team whose type reinforces wants members until it is full. Any other recruits while it
        // neither starts at once nor was ready before.
        const bool recruiting = team->Type->Reinforce ? !team->IsFull : !team->StartAtOnce && !team->WasReady;
        if (!recruiting) {
            continue;
        }
        // One list serves all teams, so it is emptied before each one fills it.
        missing.Clear();
        team->Missing_Types(missing);
        for (int32_t m = 0; m < missing.Count(); ++m) {
            const TechnoTypeClass* const type = missing[m];
            if (type == nullptr || type->Get_RTTI() != kind) {
                continue;
            }
            const int32_t t = type->Get_Heap_ID();
            if (t >= 0 && t < count) {
                // Each entry counts by itself, so a type that is listed twice adds 2 to the need.
                ++need[t];
                earliest[t] = std::min(earliest[t], team->CreationFrame);
            }
        }
    }
    // Each recruitable object covers one missing member, but the need does not fall below 0. With
    // 3 missing and 2 free, 1 is left to build.
    for (int32_t i = 0; i < objects.Count(); ++i) {
        const Object* const object = objects[i];
        if (object == nullptr || !object->Is_Recruitable(&house)) {
            continue;
        }
        const TechnoTypeClass* const type = object->Techno_Type_Class();
        const int32_t t = type != nullptr ? type->Get_Heap_ID() : -1;
        if (t >= 0 && t < count && need[t] > 0) {
            --need[t];
        }
    }

    const int32_t money = house.Available_Money();
    std::vector<int32_t> best;
    int32_t best_need = -1;
    int32_t oldest = -1;
    for (int32_t t = 0; t < count; ++t) {
        Type* const type = types[t];
        // Can_Build may also answer -1, so the test is for exactly 1. A type the house cannot pay
        // for now is left out as well.
        if (need[t] <= 0 || type == nullptr || house.Can_Build(type, false, false) != 1 ||
            type->Cost_Of(&house) > money) {
            continue;
        }
        if (best_need == -1 || best_need < need[t]) {
            best_need = need[t];
            best.clear();
        }
        best.push_back(t);
        // The comparison is strict, so of two teams created in the same frame the type with the
        // lower index stays.
        if (oldest == -1 || earliest[t] < earliest[oldest]) {
            oldest = t;
        }
    }

    // Drawn even when there is no candidate, so each call advances the scenario's random sequence
    // at least once.
    const int32_t x = Scen->RandomNumber(0, RANDOM_TOP);
    const double fill = By_Difficulty(Rules->FillEarliestTeamProbability, house.Difficulty) / 100.0;
    // With no candidate, oldest is still -1, so this branch also gives the answer for none.
    if (x / 2147483647.0 < fill) {
        return oldest;
    }
    if (!best.empty()) {
        return best[Scen->RandomNumber(0, static_cast<int32_t>(best.size()) - 1)];
    }
    return -1;
}

}  // namespace

int32_t HouseClass::Strategy_AI()
{
    // Looks for an enemy when the house has none, its timer has run out and its base centre is
    // known; a zero centre means there is no base to measure from.
    if (EnemyTimer.Expired() && Enemy == -1 && Multiplayer() && Type != nullptr && !Type->MultiplayPassive &&
        BaseCenter != Coordinate()) {
        HouseClass* nearest = nullptr;
        int64_t nearest_distance = 0;
        for (int32_t i = 0; i < Houses.Count(); ++i) {
            HouseClass* const other = Houses[i];
            if (other == nullptr || other == this || other->IsDefeated ||
                (other->Type != nullptr && other->Type->MultiplayPassive)) {
                continue;
            }
            // Squares of map distances overflow 32 bits.
            const int64_t dx = int64_t(other->BaseCenter.X) - BaseCenter.X;
            const int64_t dy = int64_t(other->BaseCenter.Y) - BaseCenter.Y;
            const int64_t dz = int64_t(other->BaseCenter.Z) - BaseCenter.Z;
            const int64_t distance = static_cast<int64_t>(std::sqrt(double(dx * dx + dy * dy + dz * dz)));
            if (nearest == nullptr || distance < nearest_distance) {
                nearest = other;
                nearest_distance = distance;
            }
        }
        // The enemy is not set here: the nearest house gets one point of anger instead.
        if (nearest != nullptr) {
            Adjust_Anger(1, nearest);
        }
    }

    // A defeated enemy's anger is dropped along with the enemy itself, and -1 lets a later review
    // search again.
    if (HouseClass* const enemy = Find_By_ID(Enemy); enemy != nullptr && enemy->IsDefeated) {
        Forget_Anger(enemy);
        Enemy = -1;
    }

    // In a normal game, the house needs the IQ that the rules ask for; in other sessions any IQ
    // will do.
    if (Multiplayer() || CurrentIQ >= Rules->SuperWeapons) {
        Fire_Ready_Supers();
    }

    if (AIState == AI_STATE_FINAL) {
        Sell_All_Buildings();
        All_To_Hunt();
    } else {
        const int32_t money = Available_Money();
        // With 24 the house is broke and with 25 it is back to normal. Both tests use the same
        // bound, so no amount falls between them.
        if (AIState == AI_STATE_NORMAL && money < BROKE_MONEY) {
            AIState = AI_STATE_BROKE;
        }
        if (AIState == AI_STATE_BROKE && money >= BROKE_MONEY) {
            AIState = AI_STATE_NORMAL;
        }
        // Added in 64 bits, as a late attack frame plus the alert could overflow. After an attack
        // in frame 1000 the house is under attack up to 1899, keeps its state in 1900 and returns
        // to normal from 1901.
        const int64_t alert_end = int64_t(LastAttackFrame) + ATTACK_ALERT_FRAMES;
        if (AIState == AI_STATE_UNDER_ATTACK && alert_end < GameFrame) {
            AIState = AI_STATE_NORMAL;
        }
        // Comes last, so an attack overrides being broke. When the alert ends the state is first
        // normal, and the next review finds out whether money is short.
        if (AIState != AI_STATE_UNDER_ATTACK && alert_end > GameFrame) {
            AIState = AI_STATE_UNDER_ATTACK;
        }

        if (Multiplayer()) {
            // Both urgencies are measured before anything is done, so a sale cannot change the
            // other one in the same review.
            const int32_t fire_sale = Fire_Sale_Urgency();
            const int32_t money_urgency = Money_Urgency();
            // From the highest level down, so a fire sale comes before the money measures. Each
            // urgency equals at most one level and acts at most once; 0 matches none.
            for (int32_t level = FIRE_SALE; level >= 1; --level) {
                if (fire_sale == level && level == FIRE_SALE && CurBuildings > 0) {
                    Sell_All_Buildings();
                    All_To_Hunt();
                }
                if (money_urgency == level) {
                    Act_On_Money_Urgency(level);
                }
            }
        }
    }
    // Gives 106 to 112 frames; the random part keeps reviews from falling at a fixed interval.
    return STRATEGY_DELAY + Scen->RandomNumber(1, 7);
}

// Answers 4 when no active building outside limbo is a factory. One such building is enough for 0,
// and so is being under attack or having nothing to sell.
int32_t HouseClass::Fire_Sale_Urgency() const
{
    if (AIState == AI_STATE_UNDER_ATTACK || CurBuildings == 0) {
        return 0;
    }
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < owned.Count(); ++i) {
        const BuildingClass* const building = owned[i];
        if (building != nullptr && building->IsActive && !building->InLimbo && building->Type != nullptr &&
            building->Type->Factory != RTTI_NONE) {
            return 0;
        }
    }
    return FIRE_SALE;
}

// Carries out a fire sale when the urgency is the top level and there are buildings, and tells
// whether it did.
bool HouseClass::AI_Fire_Sale(int32_t urgency)
{
    if (CurBuildings > 0 && urgency == FIRE_SALE) {
        Sell_All_Buildings();
        All_To_Hunt();
        return true;
    }
    return false;
}

// Goes from what the house has to what it could buy: an active harvester suffices, then the price
// of a harvester if a weapons factory stands, then that of a harvester and a factory, and last
// that of a refinery. Without a type for either role the answer is false.
bool HouseClass::Can_Afford_Economy()
{
    BuildingTypeClass* const refinery = First_Buildable_Type(Rules->BuildRefinery);
    const UnitTypeClass* const harvester = Harvester_Type(*this);
    if (refinery == nullptr || harvester == nullptr) {
        return false;
    }
    const int32_t money = Available_Money();
    const int64_t r = refinery->Cost_Of(this);
    const int64_t h = harvester->Cost_Of(this);
    // Without a refinery only its price matters, and the money must exceed it: exactly 2000 for a
    // refinery of 2000 is not enough here, though it passes the last test below.
    if (Active_Refineries(*this) <= 0) {
        return money > r;
    }
    if (Has_Active_Harvester(*this)) {
        return true;
    }
    if (Has_Active_Weapons_Factory(*this, Rules->BuildWeapons.Count()) && money >= h) {
        return true;
    }
    const BuildingTypeClass* const weapons = Rules->BuildWeapons.Count() > 0 ? Rules->BuildWeapons[0] : nullptr;
    // For a harvester of 1400 and a factory of 2000 this asks for 3400. The sum is taken in 64
    // bits.
    if (weapons != nullptr && money >= h + weapons->Cost_Of(this)) {
        return true;
    }
    return money >= r;
}

// Gives 0 or 1. A human-controlled house and one that can afford its economy are not urgent.
int32_t HouseClass::Money_Urgency()
{
    if (Is_Human_Control() || Can_Afford_Economy()) {
        return 0;
    }
    const std::vector<TechnoTypeClass*> refineries = Economy_Types(true);
    const bool has_refinery = Active_Refineries(*this) > 0;
    if (has_refinery) {
        const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
        for (int32_t i = 0; i < owned.Count(); ++i) {
            const BuildingClass* const building = owned[i];
            // A refinery still under construction is worth waiting for, so nothing is sold
            // meanwhile.
            if (building != nullptr && Listed(refineries, building->Type) &&
                building->Get_Mission() == MISSION_CONSTRUCTION) {
                return 0;
            }
        }
    }
    // With a refinery the harvesters are wanted, else the refineries.
    const std::vector<TechnoTypeClass*> wanted = has_refinery ? Economy_Types(false) : refineries;
    const RTTIType kind = has_refinery ? RTTI_UNITTYPE : RTTI_BUILDINGTYPE;
    const int32_t choice = has_refinery ? BuildUnit : BuildStructure;
    const TechnoTypeClass* const chosen = Fetch_Techno_Type(kind, choice);
    // The slot holds something else, or nothing. If one of the wanted types can be paid for, it
    // just has to be chosen, and no sale is needed.
    if (!Listed(wanted, chosen)) {
        const int32_t money = Available_Money();
        for (TechnoTypeClass* type : wanted) {
            if (type != nullptr && money >= type->Cost_Of(this)) {
                return 0;
            }
        }
        return 1;
    }
    // The right type is already chosen, so what counts is whether a factory is making it.
    return In_Production(*this, wanted) ? 0 : 1;
}

// Sells the planned base from the end of the plan towards its start until the refinery or
// harvester can be paid for, then clears production and sets it to that target. If the plan runs
// out first, everything goes to hunt. The level is not used, and the result is false on each path.
bool HouseClass::Act_On_Money_Urgency(int32_t)
{
    BuildingTypeClass* const refinery = First_Buildable_Type(Rules->BuildRefinery);
    UnitTypeClass* const harvester = Harvester_Type(*this);
    if (refinery == nullptr || harvester == nullptr) {
        return false;
    }
    // A harvester helps when there is a refinery to serve and a factory to build it; otherwise the
    // refinery comes first.
    const bool harvester_mode =
        Active_Refineries(*this) > 0 && Has_Active_Weapons_Factory(*this, ECONOMY_ENTRIES);
    TechnoTypeClass* const target = harvester_mode ? static_cast<TechnoTypeClass*>(harvester) : refinery;
    const int64_t need = target->Cost_Of(this);
    // Refunds of buildings sent to be sold, added here because this loop does not put them into
    // Credits itself. Refunds for upgrades do go straight into Credits.
    int64_t expected = 0;

    DynamicVectorClass<BaseNodeClass>& nodes = Base.Nodes;
    int32_t stopped = -1;
    for (int32_t i = nodes.Count() - 1; i >= 0; --i) {
        // Checked against the current count, in case a call in the body shortened the plan by more
        // than the node at hand.
        if (i >= nodes.Count()) {
            continue;
        }
        // A copy, so it stays valid when the node is deleted from the plan below.
        const BaseNodeClass node = nodes[i];
        if (BuildingClass* const building = Base.Node_Building(node)) {
            // A building with upgrades gives up just the top one in this pass and stays standing.
            // At level 2, Upgrades[1] is refunded and cleared and the level becomes 1.
            if (building->UpgradeLevel > 0) {
                BuildingTypeClass* const upgrade = building->Upgrades[building->UpgradeLevel - 1];
                if (upgrade != nullptr) {
                    Credits += upgrade->Refund_Amount(this, true);
                }
                --building->UpgradeLevel;
                building->Upgrades[building->UpgradeLevel] = nullptr;
                PowerRecalcNeeded = true;
                RadarRecalcNeeded = true;
                const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
                for (int32_t b = 0; b < owned.Count(); ++b) {
                    if (owned[b] != nullptr && !owned[b]->InLimbo && owned[b]->Type != nullptr &&
                        owned[b]->Type->LaserFencePost) {
                        owned[b]->Rebuild_Fence_Sections();
                    }
                }
            } else {
                // Read before the sale, so the building is not touched after Sell_Back.
                const bool gate = building->Type != nullptr && building->Type->Gate;
                expected += building->Refund_Amount();
                building->Sell_Back(1);
                if (gate) {
                    nodes.Delete(i);
                }
            }
        } else if (const BuildingTypeClass* const type = Building_Type(node.Type);
                   type != nullptr && type->Wall && type->ToOverlay != nullptr) {
            const CellClass* const cell = TheMap[node.Where];
            if (cell != nullptr && cell->OverlayTypeIndex == type->ToOverlay->Get_Heap_ID()) {
                Sell_Wall(node.Where, false);
                nodes.Delete(i);
            }
        }
        // Tested after each node, so at least one is dealt with. Credits of 500 and 1600 expected
        // pass a need of 2000; a sum of exactly 2000 goes on selling.
        if (Credits + expected > need) {
            stopped = i;
            break;
        }
    }

    if (stopped >= 0) {
        // Walks backwards and checks the index again, because deleting a factory can shorten the
        // list during the loop. Work is suspended and abandoned before the factory is deleted.
        for (int32_t i = Factories.Count() - 1; i >= 0; --i) {
            FactoryClass* const factory = i < Factories.Count() ? Factories[i] : nullptr;
            if (factory != nullptr && factory->House == this) {
                factory->Suspend(true);
                factory->Abandon();
                delete factory;
            }
        }
        // Every slot is freed, so no earlier choice competes for the money. AI_Building below also
        // needs BuildStructure at -1, or it would return at once.
        BuildUnit = -1;
        BuildInfantry = -1;
        BuildAircraft = -1;
        BuildStructure = -1;
        if (harvester_mode) {
            BuildUnit = harvester->Get_Heap_ID();
            AIMode = AI_MODE_SHORT_BUILDING;
        } else {
            const int32_t k = Base.Next_Buildable_Node(-1);
            if (k == 0) {
                All_To_Hunt();
                return false;
            }
            if (k > 0) {
                const int32_t type = refinery->Get_Heap_ID();
                // Put in front of the next buildable node, the refinery becomes the next thing to
                // build. Later refinery nodes are then removed from the back, which leaves the
                // lower indices valid.
                Insert_Node(nodes, k, Unplaced_Node(type));
                for (int32_t i = nodes.Count() - 1; i > k; --i) {
                    if (nodes[i].Type == type) {
                        nodes.Delete(i);
                    }
                }
            }
            AIMode = AI_MODE_SHORT;
            // Called right away, so the choice does not have to wait for the chooser's next turn.
            AI_Building();
        }
    }
    // -1 means the sales never reached the need, 0 that even the plan's first node was used up.
    // Either way no planned base is left to hold.
    if (stopped <= 0) {
        All_To_Hunt();
    }
    return false;
}

// Turns the next buildable node of the plan into BuildStructure. Placeholders, a forbidden naval
// building or a lack of power can change the plan first; in most of these cases the method returns
// and leaves the choice to a later call. Without a construction yard nothing is chosen.
int32_t HouseClass::AI_Building()
{
    if (BuildStructure != -1 || BuildingLists[ConstructionYards].Count() == 0) {
        return CHOOSER_DELAY;
    }
    int32_t n = Base.Next_Buildable_Node(-1);
    if (n < 0) {
        return CHOOSER_DELAY;
    }
    if (const BuildingTypeClass* const type = Building_Type(Base.Nodes[n].Type);
        type != nullptr && type->Naval && !IsNavalAllowed) {
        Base.Nodes.Delete(n);
        // The deletion shifted the nodes, so the index is asked for again.
        n = Base.Next_Buildable_Node(-1);
        if (n < 0) {
            return CHOOSER_DELAY;
        }
    }
    DynamicVectorClass<BaseNodeClass>& nodes = Base.Nodes;
    if (nodes[n].Type == NODE_WALLS) {
        nodes.Delete(n);
        Plan_Base_Walls();
        return CHOOSER_DELAY;
    }
    // -1 when the rules name no tower. The test for tower >= 0 below keeps that value from being
    // matched against a node's type.
    const int32_t tower = Rules->WallTower != nullptr ? Rules->WallTower->Get_Heap_ID() : -1;
    if (nodes[n].Type == NODE_DEFENCE || (tower >= 0 && nodes[n].Type == tower && nodes[n].Where == Cell())) {
        const int32_t draw = Scen->RandomNumber(0, 99);
        // The draw runs from 0 to 99, so 30 percent takes the draws 0 to 29, 0 takes none and 100
        // takes all. The wall ring is planned only after a successful draw.
        if (draw < By_Difficulty(Rules->AIPickWallDefensePercent, Difficulty) && Plan_Wall_Ring(n)) {
            nodes.Delete(n);
            return CHOOSER_DELAY;
        }
        if (!Choose_Base_Defense(n, Base.DefenceCells.Count() > 0 ? &Base.DefenceCells : nullptr)) {
            // The node alone goes, a tower's included: the next node is
            // another building.
            nodes.Delete(n);
            return CHOOSER_DELAY;
        }
    }
    if (nodes[n].Type == NODE_WAIT) {
        return CHOOSER_DELAY;
    }

    // The node is read again here, since choosing a defence may have changed its type.
    BuildingTypeClass* const type = Building_Type(nodes[n].Type);
    if (type == nullptr) {
        return CHOOSER_DELAY;
    }
    const int32_t drain = type->PowerDrain;
    bool is_yard = false;
    for (int32_t i = 0; i < Rules->BuildConst.Count(); ++i) {
        is_yard = is_yard || Rules->BuildConst[i] == type;
    }
    // A drain of 180 plus 50 against a power of 200 calls for a plant first. Construction yards
    // are exempt, and so is a type that drains nothing, so a plant without drain does not ask for
    // another plant.
    if (int64_t(Drain) + drain > Power && !is_yard && drain > 0) {
        BuildingTypeClass* plant = nullptr;
        if (SideIndex == 0) {
            plant = Rules->ULAPowerPlant;
        } else {
            DynamicVectorClass<BuildingTypeClass*> owned;
            const TypeList<BuildingClass*>& buildings = BuildingLists[OwnedBuildings];
            for (int32_t i = 0; i < buildings.Count(); ++i) {
                if (buildings[i] != nullptr && buildings[i]->Type != nullptr) {
                    owned.Add(buildings[i]->Type);
                }
            }
            // The advanced plant is taken when the types the house owns meet its prerequisites,
            // otherwise the regular one.
            plant = Prerequisites_Met_By(Rules->VexAdvancedPower, owned, owned.Count()) ? Rules->VexAdvancedPower
                                                                                           : Rules->VexRegularPower;
        }
        if (plant != nullptr) {
            // Inserted at n, the plant goes ahead of the building that lacked power, which moves
            // to n + 1 and waits.
            Insert_Node(nodes, n, Unplaced_Node(plant->Get_Heap_ID()));
        }
        return CHOOSER_DELAY;
    }

    // The reference is taken after the last insertion or deletion, since both move the nodes.
    BaseNodeClass& node = nodes[n];
    if (type->PowersUpToLevel == -1 && node.Where != Cell() && type->PowersUpBuilding[0] != '\0') {
        const CellClass* const cell = TheMap[node.Where];
        const ObjectClass* const occupant = cell != nullptr ? cell->Cell_Building() : nullptr;
        const BuildingClass* const host = occupant != nullptr && occupant->Get_RTTI() == RTTI_BUILDING
                                              ? static_cast<const BuildingClass*>(occupant)
                                              : nullptr;
        const BuildingTypeClass* const wanted = Building_Type(BuildingTypeClass::From_Name(type->PowersUpBuilding));
        // The planned host has to be there, be of the right type and have room: with Upgrades 2
        // and UpgradeLevel 2 it is full. Otherwise the position is cleared and the node counts as
        // unplaced.
        if (host == nullptr || wanted == nullptr || host->Type != wanted ||
            (wanted->PowersUpToLevel == -1 && host->UpgradeLevel >= wanted->Upgrades) ||
            (wanted->PowersUpToLevel > 0 && host->UpgradeLevel > 0)) {
            node.Where = Cell();
        }
    }
    BuildStructure = node.Type;
    return CHOOSER_DELAY;
}

// Harvesters come before the wishes of the teams, as long as the slot is free.
int32_t HouseClass::AI_Unit()
{
    if (BuildUnit != -1) {
        return CHOOSER_DELAY;
    }
    if (UnitTypeClass* const harvester = Harvester_Type(*this)) {
        const int64_t active = UnitsActive.Value(harvester->Get_Heap_ID());
        const int64_t refineries = Active_Refineries(*this);
        // With 2 harvesters per refinery and 2 refineries, 3 active ones leave 4 > 3, so another
        // is chosen. The product is taken in 64 bits.
        if (CurrentIQ >= Rules->Harvester && !HarvesterBlock && !Is_Human_Control() &&
            int64_t(Rules->HarvestersPerRefinery) * refineries > active && harvester->TechLevel <= TechLevel) {
            BuildUnit = harvester->Get_Heap_ID();
            return CHOOSER_DELAY;
        }
    }
    BuildUnit = Team_Choice(*this, UnitTypeHeap, Units, RTTI_UNITTYPE);
    return CHOOSER_DELAY;
}

// Has no economy rule of its own: the teams' needs alone decide, and -1 leaves the slot free for
// the next turn.
int32_t HouseClass::AI_Infantry()
{
    if (BuildInfantry == -1) {
        BuildInfantry = Team_Choice(*this, InfantryTypeRegistry, Infantry, RTTI_INFANTRYTYPE);
    }
    return CHOOSER_DELAY;
}

// Works like AI_Infantry, with the aircraft lists.
int32_t HouseClass::AI_Aircraft()
{
    if (BuildAircraft == -1) {
        BuildAircraft = Team_Choice(*this, AircraftTypeRegistry, Aircraft, RTTI_AIRCRAFTTYPE);
    }
    return CHOOSER_DELAY;
}

// Null while nothing is chosen, because Building_Type rejects -1.
BuildingTypeClass* HouseClass::Suggested_Building() const { return Building_Type(BuildStructure); }
