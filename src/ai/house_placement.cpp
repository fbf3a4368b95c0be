// Where a computer house puts what its construction yard finished: the
// plan's cell for it, else the free spot nearest the base centre. Also the
// house's map marks and the candidate cells the spot search starts from,
// and the cells the house sends its vehicles and infantry to.
#include <algorithm>
#include <cstdint>

#include "ai/base.h"
#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/foot_mission_rows.h"
#include "objects/core/foot_move_rows.h"
#include "objects/units/building.h"
#include "objects/units/building_ai_rows.h"
#include "objects/units/unit.h"
#include "objects/units/unit_shared.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"

namespace {

// The house numbers a cell's mark word has bits for.
constexpr int32_t MARKED_HOUSES = 32;

bool Is_List_End(const Cell& offset)
{
    return offset.X == CELL_LIST_END && offset.Y == CELL_LIST_END;
}

Cell Plus(const Cell& a, const Cell& b)
{
    return Cell(static_cast<int16_t>(a.X + b.X), static_cast<int16_t>(a.Y + b.Y));
}

}  // namespace

int32_t House_Place_Computer_Building(BuildingClass& yard, TechnoClass& building)
{
    auto* const product = dynamic_cast<BuildingClass*>(&building);
    if (yard.Owner == nullptr || product == nullptr) {
        return 0;
    }
    return yard.Owner->Place_Computer_Building(*product);
}

bool House_Wants_Base_Deploy(const UnitClass& unit)
{
    const HouseClass* const house = unit.Owner;
    return house != nullptr && unit.Type != nullptr && Is_Build_Const(unit.Type->DeploysInto) &&
           house->IsBaseNeeded && !house->Is_Human_Control() && Session.Type != GAME_NORMAL;
}

bool House_New_Unit_Cells(HouseClass& house, UnitClass& unit, Cell& destination, Cell& home)
{
    const Cell cell = house.Guard_Position(&unit);
    if (cell == Cell()) {
        return false;
    }
    // It guards the place it was sent to.
    destination = cell;
    home = cell;
    return true;
}

Cell House_Guard_Position(FootClass& foot)
{
    return foot.Owner != nullptr ? foot.Owner->Guard_Position(&foot) : Cell();
}

Cell House_Give_Up_Cell(FootClass& foot)
{
    if (Session.Type == GAME_NORMAL || foot.Owner == nullptr || foot.Owner->Is_Human_Control()) {
        return Cell();
    }
    return House_Guard_Position(foot);
}

int32_t HouseClass::Place_Computer_Building(BuildingClass& building)
{
    BuildingTypeClass* const type = building.Type;
    if (type == nullptr) {
        return 0;
    }
    Refresh_Base_Cells();
    const int32_t node = Plan_Node_For(type);
    Cell cell = node >= 0 ? Base.Nodes[node].Where : Cell();
    // A planned cell that a tree, an overlay or a building holds may stay
    // blocked for good: the building goes to the best spot of the base
    // instead, or the yard would wait on it for ever. Units leaving are
    // waited for.
    constexpr int32_t BLOCKED = 2;
    if (cell == Cell() || type->Is_Foundation_Clear(cell, this) == BLOCKED) {
        cell = Find_Build_Location(type, Score_Cell_By_Distance, 0);
    }
    // Nothing fits now, or something stands in the way: the yard tries again.
    if (cell == Cell() || type->Is_Foundation_Clear(cell, this) != 0 ||
        !building.Place_On_Map(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0), 0)) {
        return 1;
    }
    if (node >= 0 && node < Base.Nodes.Count()) {
        Base.Nodes[node].Where = cell;
    }
    Refresh_Base_Cells();
    return 2;
}

int32_t HouseClass::Plan_Node_For(const BuildingTypeClass* type) const
{
    if (type == nullptr) {
        return -1;
    }
    const int32_t index = type->Get_Heap_ID();
    for (int32_t i = 0; i < Base.Nodes.Count(); ++i) {
        if (Base.Nodes[i].Type == index && !Base.Is_Node_Built(i)) {
            return i;
        }
    }
    return -1;
}

void HouseClass::Refresh_Base_Cells()
{
    Base.CandidateCells.Clear();
    if (ID < 0 || ID >= MARKED_HOUSES) {
        return;
    }
    const uint32_t bit = uint32_t(1) << ID;
    for (int32_t slot = TheMap.Next_Held_Slot(0); slot < MapClass::GRID_SLOTS; slot = TheMap.Next_Held_Slot(slot + 1)) {
        TheMap.Cells.Items[slot]->HouseMarks &= ~bit;
    }
    const TypeList<BuildingClass*>& owned = BuildingLists[OwnedBuildings];
    const auto each_foundation_cell = [&owned](auto&& visit) {
        for (int32_t i = 0; i < owned.Count(); ++i) {
            const BuildingClass* const building = owned[i];
            if (building == nullptr || building->InLimbo || building->Type == nullptr) {
                continue;
            }
            const Cell origin = building->Top_Left_Cell();
            for (const Cell* offset = building->Occupy_List(false); !Is_List_End(*offset); ++offset) {
                const Cell at = Plus(origin, *offset);
                if (TheMap.Cell_Exists(at)) {
                    visit(at);
                }
            }
        }
    };
    // The base rectangle bounds the foundations; the defence choice weighs
    // threats over it and the wall plan runs around it.
    int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    each_foundation_cell([&](const Cell& at) {
        TheMap[at]->HouseMarks |= bit;
        left = std::min<int32_t>(left, at.X);
        top = std::min<int32_t>(top, at.Y);
        right = std::max<int32_t>(right, at.X);
        bottom = std::max<int32_t>(bottom, at.Y);
    });
    BaseRect = left <= right ? TRect<int32_t>(left, top, right - left + 1, bottom - top + 1) : TRect<int32_t>();
    // The unmarked cells around the foundations, in building order.
    each_foundation_cell([this, bit](const Cell& at) {
        for (const Cell& step : AdjacentCellOffsets) {
            const Cell next = Plus(at, step);
            if (TheMap.Cell_Exists(next) && (TheMap[next]->HouseMarks & bit) == 0 &&
                Base.CandidateCells.ID(next) == -1) {
                Base.CandidateCells.Add(next);
            }
        }
    });
}
