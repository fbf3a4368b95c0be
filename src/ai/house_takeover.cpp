// A house people played handed to the computer, and the start of a computer
// house's base plan.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <strings.h>

#include "ai/factory.h"
#include "ai/house.h"
#include "ai/house_takeover_rows.h"
#include "app/globals.h"
#include "foundation/wide_char.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/game_flags.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"

// Make_Computer_Player checks Track_Wall in this table and leaves the walls out of the plan step
// while it is null.
HouseTakeoverRowTable HouseTakeoverRows;

std::vector<RowOwner> House_Takeover_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, HouseTakeoverRows, Track_Wall,
                     "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over");
    return list;
}

void House_Begin_Computer_Base(HouseClass& house)
{
    house.Begin_Computer_Base();
}

namespace {

// The house's own building that the house can also have built again.
bool Rebuildable(HouseClass& house, const BuildingClass& building)
{
    return building.Type->Who_Can_Build_Me(true, false, true, &house) != nullptr;
}

bool Is_Single_Power_Plant(const BuildingTypeClass* type)
{
    return type != nullptr && Rules != nullptr &&
           (type == Rules->ULAPowerPlant || type == Rules->VexRegularPower || type == Rules->VexAdvancedPower);
}

// Computers band together against the people only when the rules make them
// paranoid; otherwise each is every other's enemy.
bool Paranoid_Computers()
{
    return Rules != nullptr && Rules->Paranoid;
}

BaseNodeClass Node(const BuildingTypeClass* type, const Cell& where)
{
    BaseNodeClass node;
    node.Type = type->Get_Heap_ID();
    node.Where = where;
    return node;
}

// Inserts power plants into the plan where the power planned so far falls
// short. The walk over the nodes goes on from plant to plant.
class PowerFitting {
public:
    explicit PowerFitting(HouseClass& house) : House(house) {}

    // Walks on from where the last call stopped and inserts the plant before the first node that
    // the planned power cannot carry. If no such node is left, nothing is inserted and later calls
    // do nothing either, because Next stays at the end.
    void Fit(const BuildingTypeClass* plant, const Cell& where)
    {
        DynamicVectorClass<BaseNodeClass>& nodes = House.Base.Nodes;
        for (; Next < nodes.Count(); ++Next) {
            const BuildingTypeClass* const type = Type_Of(nodes[Next]);
            if (type != nullptr) {
                Output += type->PowerOutput;
                Drain += type->PowerDrain;
            }
            // The node at Next is already in the sums, so the plant lands ahead of the node that
            // causes the shortage. Position 0 is never used, which keeps the first node first.
            if (Next >= 1 && Output < Drain + House.PowerReserve) {
                HouseClass::Insert_Node(nodes, Next, Node(plant, where));
                Output += plant->PowerOutput;
                if (type != nullptr) {
                    // The node pushed back is met again by the next call, so its drain is taken
                    // out here. With a yard without drain, a refinery draining 50, no reserve and
                    // a plant of 100, the plant goes in at 1 and Next becomes 2, the refinery,
                    // whose 50 is then added once.
                    Drain -= type->PowerDrain;
                }
                ++Next;
                return;
            }
        }
    }

private:
    static const BuildingTypeClass* Type_Of(const BaseNodeClass& node)
    {
        return node.Type >= 0 && node.Type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[node.Type] : nullptr;
    }

    HouseClass& House;
    int32_t Next = 0;
    int32_t Output = 0;
    int32_t Drain = 0;
};

}  // namespace

// Goes through ordered pairs, so two computers each declare the alliance from their own side.
// Towards a person's house only the computer's side makes the declaration. Defeated houses are
// left out on both sides.
void HouseClass::Ally_Computer_Houses()
{
    for (int32_t i = 0; i < Houses.Count(); ++i) {
        HouseClass* const house = Houses[i];
        if (house->IsDefeated || house->Is_Human_Control()) {
            continue;
        }
        house->IsComputerAllied = true;
        for (int32_t j = 0; j < Houses.Count(); ++j) {
            HouseClass* const other = Houses[j];
            if (other == house || other->IsDefeated) {
                continue;
            }
            if (other->Is_Human_Control()) {
                house->Make_Enemy(other, false);
            } else {
                house->Make_Ally(other, false);
            }
        }
    }
}

// Searches from the end of the owned list, so of several yards the one listed last is returned. A
// yard in limbo does not count, and the result is null if there is none or the rules are not
// loaded.
BuildingClass* HouseClass::Construction_Yard() const
{
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    for (int32_t i = owned.Count() - 1; i >= 0; --i) {
        BuildingClass* const building = owned[i];
        if (building != nullptr && !building->InLimbo && building->Type != nullptr && Rules != nullptr &&
            Rules->BuildConst.Index_Of(building->Type) >= 0) {
            return building;
        }
    }
    return nullptr;
}

void HouseClass::Plan_Base_If_Empty()
{
    if (Base.Nodes.Count() != 0) {
        return;
    }
    // Planned as in play, whatever set-up is under way.
    const int32_t init = ScenarioInit;
    // The saved value is put back right after planning, because other code, such as Can_Ally,
    // behaves differently while ScenarioInit is set.
    ScenarioInit = 0;
    AI_Base_Planning();
    ScenarioInit = init;
}

// The plan has to exist before the yard is looked up in it, so planning comes first. An existing
// plan is kept.
void HouseClass::Begin_Computer_Base()
{
    if (Session.Type != GAME_NORMAL && !Is_Human_Control() && Paranoid_Computers()) {
        Ally_Computer_Houses();
    }
    Plan_Base_If_Empty();
    // The new yard stands on the plan's first node of its type and is the
    // base's centre, so that the plan counts it built and the spot search
    // has a centre.
    if (const BuildingClass* const yard = Construction_Yard()) {
        const Cell cell = yard->Top_Left_Cell();
        const int32_t node = Plan_Node_For(yard->Type);
        // Only a node without a place takes the yard's cell; one that already has a position keeps
        // it. The base centre follows the yard either way.
        if (node >= 0 && Base.Nodes[node].Where == Cell()) {
            Base.Nodes[node].Where = cell;
        }
        Base.CenterCell = cell;
    }
}

// Does nothing for a house that is already a computer's. Otherwise it clears the human flags,
// drops the running production, and then builds a plan around what the house already owns. Without
// a construction yard it stops halfway: the house has changed hands, but the plan and the AI flags
// are left untouched.
void HouseClass::Make_Computer_Player()
{
    if (!Is_Human_Control()) {
        return;
    }
    IsHuman = false;
    IsPlayerControl = false;
    if (Rules != nullptr) {
        CurrentIQ = Rules->MaxIQLevels;
    }
    std::snprintf(IniName, sizeof(IniName), "%s", "Computer");
    Wide_Copy(WideUIName, StringTable_Fetch("TXT_COMPUTER", __FILE__, __LINE__), std::size(WideUIName));
    // Walking backwards keeps the remaining indexes valid if deleting a factory takes it out of
    // Factories.
    for (int32_t i = Factories.Count() - 1; i >= 0; --i) {
        FactoryClass* const factory = Factories[i];
        if (factory->House == this) {
            factory->Abandon();
            delete factory;
        }
    }
    // Turns the difficulty scale round: 0 becomes 2, 1 stays 1 and 2 becomes 0.
    Assign_Handicap(2 - Difficulty);

    BuildingClass* const yard = Construction_Yard();
    if (yard == nullptr) {
        return;
    }
    const Cell yard_cell = yard->Top_Left_Cell();
    // Each cell is 256 units wide and 128 reaches its middle, so cell (10, 20) gives (2688, 5248).
    // This is the centre of the yard's top left cell, not of the whole building.
    BaseCenter = Coordinate(yard_cell.X * 256 + 128, yard_cell.Y * 256 + 128, 0);
    if (Session.Type != GAME_NORMAL && Paranoid_Computers()) {
        Ally_Computer_Houses();
    }
    Plan_Base_If_Empty();
    // A plan may be empty when nothing can be planned.
    if (Base.Nodes.Count() > 0) {
        Base.Nodes[0].Where = yard_cell;
    }
    Base.CenterCell = yard_cell;
    IsStarted = true;
    AITriggersActive = true;
    IsAIActive = true;

    // The order matters. Standing buildings give the nodes their places first, then defences
    // replace the placeholders, and the power plants come last, so that the fitting sees the final
    // drain and can recognise the plant already planned by its cell.
    Place_Nodes_On_Buildings();
    // Track_Owned_Walls calls the row without testing it, so the test has to be made here.
    if (HouseTakeoverRows.Track_Wall != nullptr) {
        Track_Owned_Walls();
    }
    Fill_Defence_Placeholders();
    Fit_Power_Plants();
}

void HouseClass::Place_Nodes_On_Buildings()
{
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    for (int32_t n = Base.Nodes.Count() - 1; n >= 0; --n) {
        BaseNodeClass& node = Base.Nodes[n];
        if (node.Type < 0 || BuildingsActive.Value(node.Type) <= 0) {
            continue;
        }
        // The walk runs backwards, so the earliest building ends up on the node.
        for (int32_t i = owned.Count() - 1; i >= 0; --i) {
            const BuildingClass* const building = owned[i];
            if (building == nullptr || building->InLimbo || building->Type == nullptr) {
                continue;
            }
            // An upgrade has no cell of its own, so a node for an upgrade type takes the place of
            // the building that carries it.
            bool match = building->Type->Get_Heap_ID() == node.Type;
            for (const BuildingTypeClass* upgrade : building->Upgrades) {
                match = match || (upgrade != nullptr && upgrade->Get_Heap_ID() == node.Type);
            }
            if (match) {
                node.Where = building->Top_Left_Cell();
            }
        }
    }
}

void HouseClass::Track_Owned_Walls()
{
    for (int32_t slot = TheMap.Next_Held_Slot(0); slot < MapClass::GRID_SLOTS; slot = TheMap.Next_Held_Slot(slot + 1)) {
        const CellClass* const cell = TheMap.Cells.Items[slot];
        if (cell->OverlayOwnerIndex != ID || cell->OverlayTypeIndex < 0 ||
            cell->OverlayTypeIndex >= OverlayTypeRegistry.Count()) {
            continue;
        }
        const OverlayTypeClass* const overlay = OverlayTypeRegistry[cell->OverlayTypeIndex];
        if (overlay != nullptr && overlay->Wall) {
            // Slots run row by row, so the remainder is X and the quotient is Y: slot GRID_SIDE +
            // 3 is cell (3, 1).
            HouseTakeoverRows.Track_Wall(*this, Cell(slot % MapClass::GRID_SIDE, slot / MapClass::GRID_SIDE));
        }
    }
}

// Nodes of type -1 are placeholders, and the defences the house owns and could build again take
// them in list order. Once the placeholders run out, the remaining defences are not added to the
// plan.
void HouseClass::Fill_Defence_Placeholders()
{
    DynamicVectorClass<BaseNodeClass>& nodes = Base.Nodes;
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    int32_t from = 0;
    for (int32_t i = 0; i < owned.Count(); ++i) {
        BuildingClass* const building = owned[i];
        if (building == nullptr || building->InLimbo || building->Type == nullptr) {
            continue;
        }
        // A wall tower counts only with an upgrade on it. UpgradeLevel is a count, so level 1
        // means the entry at index 0.
        const bool tower = Rules != nullptr && building->Type == Rules->WallTower && building->UpgradeLevel > 0 &&
                           building->Upgrades[building->UpgradeLevel - 1] != nullptr;
        if ((!building->Type->IsBaseDefense && !tower) || !Rebuildable(*this, *building)) {
            continue;
        }
        int32_t slot = from;
        while (slot < nodes.Count() && nodes[slot].Type != -1) {
            ++slot;
        }
        if (slot >= nodes.Count()) {
            continue;
        }
        const Cell where = building->Top_Left_Cell();
        if (tower) {
            // The upgrade goes directly behind the tower so that the tower is planned first. From
            // yard, -1, -1 the list becomes yard, tower, upgrade, -1, and the next defence passes
            // over the upgrade and fills the last place.
            Insert_Node(nodes, slot + 1, Node(building->Upgrades[building->UpgradeLevel - 1], where));
        }
        nodes[slot] = Node(building->Type, where);
        from = slot + 1;
    }
}

void HouseClass::Fit_Power_Plants()
{
    // Without a second node there is no planned plant to tell apart.
    if (Base.Nodes.Count() < 2) {
        return;
    }
    PowerFitting fitting(*this);
    // Copied before any insertion, because fitting may put a new plant at index 1. A plant
    // standing on this cell is already in the plan and must not be added again.
    const Cell second = Base.Nodes[1].Where;
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    for (int32_t i = 0; i < owned.Count(); ++i) {
        BuildingClass* const building = owned[i];
        if (building == nullptr || building->InLimbo || !Is_Single_Power_Plant(building->Type) ||
            building->Top_Left_Cell() == second || !Rebuildable(*this, *building)) {
            continue;
        }
        fitting.Fit(building->Type, building->Top_Left_Cell());
    }
    if (Type == nullptr || strcasecmp(Type->IniName, "ULA") != 0) {
        return;
    }
    for (int32_t i = 0; i < Buildings.Count(); ++i) {
        BuildingClass* const building = Buildings[i];
        if (building != nullptr && building->Owner == this && !building->InLimbo && building->Type != nullptr &&
            building->Type == Rules->ULAPowerPlant && building->UpgradeLevel > 0 &&
            building->Upgrades[building->UpgradeLevel - 1] != nullptr) {
            // The same fitting object is used, so the upgrades continue behind the plants fitted
            // above and build on the power already counted. Only the topmost upgrade of each plant
            // is passed on, with the cell of the plant.
            fitting.Fit(building->Upgrades[building->UpgradeLevel - 1], building->Top_Left_Cell());
        }
    }
}
