// Start points and starting forces of the game modes.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/fast_math.h"
#include "game/game_services.h"
#include "net/modes/game_mode.h"
#include "net/modes/start_force_rows.h"
#include "net/session/session.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "scenario/scenario.h"
#include "scenario/start_cells.h"

// The entry starts out as House_First_Buildable_Type, so the defender's yard is looked up unless
// someone sets the entry to null.
StartForceRowTable StartForceRows;

std::vector<RowOwner> Start_Force_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, StartForceRows, First_Buildable_Type,
                     "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over");
    return list;
}

namespace {

// Failed placements a house's starting force may have.
constexpr int32_t PLACE_FAILURES = 20;
// Objects of one house's starting force at most: a force of free types
// would otherwise never use its budget up.
constexpr int32_t FORCE_LIMIT = 100;
constexpr int32_t BASE_SPREAD = 1;
constexpr int32_t FORCE_SPREAD = 4;
constexpr int32_t ALLIANCE_SPREAD = 3;
constexpr int32_t ALLIANCE_OFFSET = 3;
constexpr int32_t DEFENDER_TEAM = 1;

// Decides who takes part: a house that fails here gets no start cell and no forces, and its
// country does not count towards the common budget.
bool Plays(const HouseClass* house)
{
    return house != nullptr && house->Type != nullptr && !house->Type->MultiplayPassive;
}

uint32_t Country_Bit(const HouseClass& house)
{
    // Country 5 gives 0x20. An index outside 0 to 31 gives 0, a mask that matches no type in
    // May_Start, and the range check also keeps the shift defined.
    const int32_t country = house.Type != nullptr ? house.Type->CountryIndex : -1;
    return country >= 0 && country < 32 ? uint32_t(1) << country : 0;
}

Coordinate Cell_Centre(const Cell& cell)
{
    // A cell is 256 units wide, so cell (10, 20) has its centre at (2688, 5248). Start_Cell
    // divides by 256 and gets (10, 20) back.
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// A house's start coordinate is its base centre until its base stands.
bool Has_Start(const HouseClass& house)
{
    // The default coordinate stands for no start. Assign_Start_Points writes it for a house that
    // got no cell, and Generate_Units then passes that house over.
    return !(house.BaseCenter == Coordinate());
}

Cell Start_Cell(const HouseClass& house)
{
    return Cell(house.BaseCenter.X / 256, house.BaseCenter.Y / 256);
}

bool Is_Base_Unit(const TechnoTypeClass* type)
{
    // Base units are handed out by Create_Base_Unit, so Starting_Types uses this to keep them out
    // of the random force.
    for (int32_t i = 0; i < Rules->BaseUnit.Count(); ++i) {
        if (Rules->BaseUnit[i] == type) {
            return true;
        }
    }
    return false;
}

bool May_Start(const TechnoTypeClass& type, uint32_t countries, int32_t tech_level)
{
    // One shared country bit is enough: a type ownable by 0x21 may start for country 5, whose bit
    // is 0x20.
    return type.AllowedToStartInMultiplayer && (type.Get_Ownable() & countries) != 0 && type.TechLevel <= tech_level;
}

// Every vehicle type (no base unit) and every infantry type that may start
// for those countries at that tech level.
void Starting_Types(uint32_t countries, int32_t tech_level, DynamicVectorClass<TechnoTypeClass*>& vehicles,
                    DynamicVectorClass<TechnoTypeClass*>& infantry)
{
    for (int32_t i = 0; i < UnitTypeHeap.Count(); ++i) {
        UnitTypeClass* const type = UnitTypeHeap[i];
        if (type != nullptr && May_Start(*type, countries, tech_level) && !Is_Base_Unit(type)) {
            vehicles.Add(type);
        }
    }
    for (int32_t i = 0; i < InfantryTypeRegistry.Count(); ++i) {
        InfantryTypeClass* const type = InfantryTypeRegistry[i];
        if (type != nullptr && May_Start(*type, countries, tech_level)) {
            infantry.Add(type);
        }
    }
}

// The budget is the average cost of a starting type times UnitCount. It is worked out once over
// the countries of all playing houses, so that each house gets the same sum whatever its own types
// cost.
int32_t Common_Budget()
{
    if (Session.Options.UnitCount <= 0) {
        return 0;
    }
    uint32_t countries = 0;
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Plays(Houses[i])) {
            countries |= Country_Bit(*Houses[i]);
        }
    }
    DynamicVectorClass<TechnoTypeClass*> vehicles;
    DynamicVectorClass<TechnoTypeClass*> infantry;
    // The pool follows the global tech level here, while Create_Starting_Units later picks by the
    // house's own country and tech level, so the two lists may differ.
    Starting_Types(countries, TechLevel_Setting, vehicles, infantry);
    int64_t sum = 0;
    for (int32_t i = 0; i < vehicles.Count(); ++i) {
        sum += vehicles[i]->Raw_Cost();
    }
    for (int32_t i = 0; i < infantry.Count(); ++i) {
        sum += infantry[i]->Raw_Cost();
    }
    // At least 1, so that empty lists give a budget of 0 and not a division by zero.
    const int64_t count = std::max<int64_t>(vehicles.Count() + infantry.Count(), 1);
    // Adding half the count rounds the average to the nearest whole number. Costs 600, 700 and 250
    // give (1550 + 1) / 3 = 517, and with a UnitCount of 10 the budget is 5170.
    const int64_t budget = (sum + count / 2) / count * Session.Options.UnitCount;
    // The sum is kept in 64 bits and clamped, because a high UnitCount could carry the product
    // past what int32_t holds.
    return int32_t(std::clamp<int64_t>(budget, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Made for the house and put down at `exact`, else near `near`; a vehicle
// that cannot stand goes again.
bool Put_Object(ObjectTypeClass* type, HouseClass* house, const Coordinate* exact, const Cell& near, int32_t spread)
{
    // A null exact skips the first attempt and goes straight to the search near the cell. False
    // means that no object is left behind, as one that found no place is deleted.
    ObjectClass* const object = type->Create_One_Of(house);
    if (object == nullptr) {
        return false;
    }
    if (exact != nullptr && object->Place_On_Map(*exact, 0)) {
        return true;
    }
    if (Place_Object_Near(object, near, spread)) {
        return true;
    }
    delete object;
    return false;
}

int32_t House_Index(const HouseClass* house)
{
    // The result is compared with a player's ID, so player IDs must be indexes into Houses for the
    // siege rules to work.
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i] == house) {
            return i;
        }
    }
    return -1;
}

// The first player of the defending team, or null.
const NodeNameType* Defender()
{
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (Session.Players[i] != nullptr && Session.Players[i]->Team == DEFENDER_TEAM) {
            return Session.Players[i];
        }
    }
    return nullptr;
}

bool Owned_By_Player(int32_t house_index)
{
    for (int32_t i = 0; i < Session.Players.Count(); ++i) {
        if (Session.Players[i] != nullptr && Session.Players[i]->ID == house_index) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool MultiplayerGameMode::Assign_Start_Points(bool official)
{
    DynamicVectorClass<Cell> candidates;
    Get_Start_Cells(official, candidates);
    // One flag per candidate, shared by all the picks below, so that two houses cannot get the
    // same candidate.
    bool taken[TAKEN_FLAGS] = {};
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Plays(Houses[i])) {
            const Cell cell = Pick_Start_Cell(i, candidates, taken);
            // The default cell means that no candidate was left; the start is then cleared, so
            // that none from before remains in force.
            Houses[i]->BaseCenter = cell == Cell() ? Coordinate() : Cell_Centre(cell);
        }
    }
    return true;
}

Cell MultiplayerGameMode::Pick_Start_Cell(int32_t, DynamicVectorClass<Cell>& candidates, bool* taken)
{
    // The caller's array has TAKEN_FLAGS entries, so candidates beyond that number are not
    // considered.
    const int32_t count = std::min<int32_t>(candidates.Count(), TAKEN_FLAGS);
    const bool any_taken = std::any_of(taken, taken + count, [](bool flag) { return flag; });
    int32_t chosen = -1;
    // The first pick is random and later ones go for distance. This draws from the scenario's
    // generator, so the order in which houses pick is part of the result.
    if (!any_taken) {
        if (count > 0) {
            chosen = Scen->RandomNumber(0, count - 1);
        }
    } else {
        int32_t best = 0;
        for (int32_t j = 0; j < count; ++j) {
            if (taken[j]) {
                continue;
            }
            // The score is the sum of the distances to the taken cells. With (0, 0) and (30, 40)
            // taken, (60, 80) scores 100 + 50 = 150 and (0, 40) scores 40 + 30 = 70, so (60, 80)
            // wins.
            int32_t score = 0;
            for (int32_t i = 0; i < count; ++i) {
                if (taken[i]) {
                    const int32_t dx = int16_t(candidates[j].X - candidates[i].X);
                    const int32_t dy = int16_t(candidates[j].Y - candidates[i].Y);
                    // Each distance is cut to a whole number before it is added, so a diagonal
                    // neighbour counts as 1.
                    score += int16_t(int32_t(Fast_Sqrt(float(dx * dx + dy * dy))));
                }
            }
            // The test on chosen accepts the first free candidate even at score 0. After that only
            // a higher score replaces it, so a tie goes to the earlier candidate.
            if (chosen < 0 || score > best) {
                chosen = j;
                best = score;
            }
        }
    }
    if (chosen < 0) {
        return Cell();
    }
    taken[chosen] = true;
    return candidates[chosen];
}

// Start points must be assigned first, since both creation steps place their objects around
// BaseCenter.
bool MultiplayerGameMode::Generate_Units()
{
    const int32_t budget = Common_Budget();
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        if (!Plays(house) || !Has_Start(*house)) {
            continue;
        }
        int32_t left = budget;
        // The base unit comes before the force, so it has first claim on the start cell. A false
        // from either step ends the whole run, and houses served earlier keep what they got.
        if (!Create_Base_Unit(house, left) || !Create_Starting_Units(house, left)) {
            return false;
        }
        // What was not spent becomes money. The last purchase may overshoot, for instance 500 left
        // and a cost of 700 giving -200, and that debt is not charged.
        if (left > 0) {
            house->Add_Money(left);
        }
        // Clearing comes after placement, so that the starting objects leave no entries in the
        // built tallies.
        house->BuildingsBuilt.Clear();
        house->UnitsBuilt.Clear();
        house->InfantryBuilt.Clear();
        house->AircraftBuilt.Clear();
    }
    // The number is thrown away, but the draw moves the scenario's generator on; without it every
    // later draw would change.
    Scen->RandomNumber(0, 65535);
    return true;
}

bool MultiplayerGameMode::Create_Base_Unit(HouseClass* house, int32_t&)
{
    // With bases off there is nothing to place, and that counts as success. The unnamed budget
    // shows that a base unit is not charged to the house.
    if (!Session.Options.Bases) {
        return true;
    }
    UnitTypeClass* const type = house->First_Owned_Type(Rules->BaseUnit);
    if (type == nullptr) {
        return false;
    }
    return Put_Object(type, house, &house->BaseCenter, Start_Cell(*house), BASE_SPREAD);
}

bool MultiplayerGameMode::Create_Starting_Units(HouseClass* house, int32_t& budget)
{
    if (budget <= 0) {
        return true;
    }
    DynamicVectorClass<TechnoTypeClass*> vehicles;
    DynamicVectorClass<TechnoTypeClass*> infantry;
    Starting_Types(Country_Bit(*house), house->TechLevel, vehicles, infantry);
    // A budget with no type to spend it on is a failure, unlike the zero budget above.
    if (vehicles.Count() == 0 && infantry.Count() == 0) {
        return false;
    }
    // Kept because budget shrinks in the loop. When both lists have types, a start of 3000 buys
    // vehicles while more than 1000 is left and infantry after that.
    const int32_t start = budget;
    const Cell cell = Start_Cell(*house);
    // Counts failures over the whole force, not in a row, so a crowded start cell cannot keep the
    // loop running.
    int32_t failures = PLACE_FAILURES;
    for (int32_t placed = 0; budget > 0 && failures > 0 && placed < FORCE_LIMIT;) {
        // With no infantry a vehicle goes on being picked.
        const bool vehicle = vehicles.Count() > 0 && (budget > start / 3 || infantry.Count() == 0);
        DynamicVectorClass<TechnoTypeClass*>& list = vehicle ? vehicles : infantry;
        TechnoTypeClass* const type = list[Scen->RandomNumber(0, list.Count() - 1)];
        auto* const object = dynamic_cast<TechnoClass*>(type->Create_One_Of(house));
        // The cast also gives null when creation itself returned null, so both cases use up one
        // failure.
        if (object == nullptr) {
            --failures;
            continue;
        }
        if (!Place_Object_Near(object, cell, FORCE_SPREAD)) {
            delete object;
            --failures;
            continue;
        }
        ++placed;
        // A free type still uses the budget up.
        budget -= std::max(type->Raw_Cost(), 1);
        if (Scen->Special.IsInitialVeteran) {
            object->Veterancy.Set_Elite(true);
        }
        // Houses under human control hold their ground, while the others get the area guard
        // mission.
        object->Set_Mission(house->Is_Human_Control() ? MISSION_GUARD : MISSION_AREA_GUARD);
    }
    // Reached with a short force or even an empty one: failed placements do not make the step
    // fail.
    return true;
}

bool MultiplayerSiege::Assign_Start_Points(bool official)
{
    DynamicVectorClass<Cell> candidates;
    Get_Start_Cells(official, candidates);
    bool taken[TAKEN_FLAGS] = {};
    const NodeNameType* const defender = Defender();
    // The defender's ID is used as an index into Houses, so its range is checked before the house
    // is looked at.
    if (defender == nullptr || defender->ID < 0 || defender->ID >= Houses.Count() || !Plays(Houses[defender->ID])) {
        return false;
    }
    HouseClass* const defending = Houses[defender->ID];
    if (candidates.Count() > 0) {
        // The defender gets the first candidate without a draw. Marking it before the loop means
        // that Pick_Start_Cell skips its random branch and sends the first attacker to the cell
        // farthest from the defender.
        taken[0] = true;
        defending->BaseCenter = Cell_Centre(candidates[0]);
    } else {
        defending->BaseCenter = Coordinate();
    }
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        if (Houses[i] != defending && Plays(Houses[i])) {
            const Cell cell = Pick_Start_Cell(i, candidates, taken);
            Houses[i]->BaseCenter = cell == Cell() ? Coordinate() : Cell_Centre(cell);
        }
    }
    return true;
}

bool MultiplayerSiege::Create_Base_Unit(HouseClass* house, int32_t& budget)
{
    const int32_t index = House_Index(house);
    const NodeNameType* const defender = Defender();
    // The defender gets a building from BuildConst in place of a base unit, and this branch does
    // not ask whether the Bases option is on.
    if (defender != nullptr && defender->ID == index) {
        BuildingTypeClass* const yard = StartForceRows.First_Buildable_Type != nullptr
                                            ? StartForceRows.First_Buildable_Type(*house, Rules->BuildConst)
                                            : nullptr;
        return yard != nullptr && Put_Object(yard, house, &house->BaseCenter, Start_Cell(*house), BASE_SPREAD);
    }
    const bool placed = MultiplayerGameMode::Create_Base_Unit(house, budget);
    return placed && Owned_By_Player(index);
}

bool UnholyAlliance::Create_Base_Unit(HouseClass* house, int32_t&)
{
    const Cell start = Start_Cell(*house);
    UnitTypeClass* const first = Rules->BaseUnit.Count() > 0 ? Rules->BaseUnit[0] : nullptr;
    UnitTypeClass* const second = Rules->BaseUnit.Count() > 1 ? Rules->BaseUnit[1] : nullptr;
    // Three cells off on both axes, so a start at (40, 50) puts the first unit at (43, 53) and
    // leaves the start cell to the second.
    const Coordinate beside = Cell_Centre(Cell(start.X + ALLIANCE_OFFSET, start.Y + ALLIANCE_OFFSET));
    // The results are held apart so that the second unit is tried even when the first fails. Fewer
    // than two BaseUnit entries make the step fail.
    const bool first_placed = first != nullptr && Put_Object(first, house, &beside, start, ALLIANCE_SPREAD);
    const bool second_placed = second != nullptr && Put_Object(second, house, nullptr, start, ALLIANCE_SPREAD);
    return first_placed && second_placed;
}
