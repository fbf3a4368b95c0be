/*
 * Builds, stores and queries the ordered list of buildings a computer house means to put up.
 * AI_Base_Planning fills Base.Nodes with types alone, worked out from the rules' building lists,
 * prerequisites and random draws, and the layout code gives those nodes their cells; Read_INI
 * takes both from a house section instead. Next_Buildable_Node walks the nodes in order and asks
 * Is_Node_Built, and through it Node_Building, what already stands. Save and Load must agree field
 * by field, as must Write_INI and Read_INI. A negative node type is a placeholder, not a building.
 */
#include "ai/base.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <utility>
#include <vector>

#include "ai/base_rows.h"
#include "ai/house.h"
#include "ai/super.h"
#include "app/globals.h"
#include "foundation/crc.h"
#include "io/text/game_ini.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/save_stream.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"

// Free-function form of the member test, with the parameters Next_Buildable_Node passes when it
// calls through BasePlanRows.
bool House_Node_Worth_Building(const HouseClass& house, const BaseNodeClass& node)
{
    return house.Node_Worth_Building(node);
}

// A null entry is tolerated: Next_Buildable_Node then skips the worth test and accepts the first
// node that passes its other checks.
BasePlanRowTable BasePlanRows;

std::vector<RowOwner> Base_Plan_Missing_Rows()
{
    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, BasePlanRows, Node_Worth_Building,
                     "Computer player: base plan and layout, services, strategy, per-frame house AI, take-over");
    return list;
}

void Plan_House_Base(HouseClass& house)
{
    house.AI_Base_Planning();
}

BuildingTypeClass* House_First_Buildable_Type(const HouseClass& house, const TypeList<BuildingTypeClass*>& list)
{
    return house.First_Buildable_Type(list);
}

// The house's IniName serves as the section, so the plan keys share the house's own section.
// Write_House_Base must use the same name for a plan to read back.
void Read_House_Base(HouseClass& house, GameINIClass& ini)
{
    house.Base.Read_INI(ini, house.IniName);
}

void Write_House_Base(const HouseClass& house, GameINIClass& ini)
{
    house.Base.Write_INI(ini, house.IniName);
}

namespace {

// The count goes first because Read_Cells runs its loop by it, and X comes before Y there too.
void Write_Cells(SaveStream& out, const DynamicVectorClass<Cell>& cells)
{
    out.Write(cells.Count());
    for (int32_t i = 0; i < cells.Count(); ++i) {
        out.Write(cells[i].X);
        out.Write(cells[i].Y);
    }
}

// Entries are taken as they arrive, so a count past the data allocates no
// more than the data holds.
HRESULT Read_Cells(LoadStream& in, DynamicVectorClass<Cell>& cells)
{
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, BaseClass::MAX_CELLS))) {
        return in.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        Cell cell;
        in.Read(cell.X);
        in.Read(cell.Y);
        // Tested for each cell, so a stream that ends early stops the loop at once instead of
        // adding cells that were never read.
        if (FAILED(in.Result())) {
            return in.Result();
        }
        // The stream itself is still good here, so this failure travels in the return value alone;
        // Load allows for that when it picks its error code.
        if (!cells.Add(cell)) {
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

}  // namespace

// The record carries no field tags, so Load depends on this exact order and on these widths. A
// field added here needs its counterpart at the same place there.
HRESULT BaseClass::Save(SaveStream& out) const
{
    out.Write(PercentBuilt);
    Write_Cells(out, CandidateCells);
    Write_Cells(out, DefenceCells);
    out.Write(CenterCell.X);
    out.Write(CenterCell.Y);
    out.Write(Nodes.Count());
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        const BaseNodeClass& node = Nodes[i];
        out.Write(node.Type);
        out.Write(node.Where.X);
        out.Write(node.Where.Y);
        out.Write(node.Flag);
        // These three zero bytes fill a node up to 16: 4 for Type, 2 and 2 for the cell, 1 for
        // Flag, 3 here and 4 for Counter.
        out.Write(uint8_t(0));
        out.Write(uint16_t(0));
        out.Write(node.Counter);
    }
    out.Write_Pointer(House);
    return out.Result();
}

HRESULT BaseClass::Load(LoadStream& in)
{
    // Reads go into locals first, so each early return below simply drops them and the members
    // keep their old values.
    int32_t percent = 0;
    DynamicVectorClass<Cell> candidates;
    DynamicVectorClass<Cell> defences;
    Cell centre;
    DynamicVectorClass<BaseNodeClass> nodes;

    in.Read(percent);
    if (FAILED(Read_Cells(in, candidates)) || FAILED(Read_Cells(in, defences))) {
        // Read_Cells can fail while the stream reports success, namely when a list refuses a cell.
        // Returning in.Result() alone would then pass the failure off as a good load.
        return FAILED(in.Result()) ? in.Result() : E_OUTOFMEMORY;
    }
    in.Read(centre.X);
    in.Read(centre.Y);
    int32_t count = 0;
    if (FAILED(in.Read_Count(count, MAX_NODES))) {
        return in.Result();
    }
    for (int32_t i = 0; i < count; ++i) {
        BaseNodeClass node;
        uint8_t pad = 0;
        uint16_t pad2 = 0;
        in.Read(node.Type);
        in.Read(node.Where.X);
        in.Read(node.Where.Y);
        in.Read(node.Flag);
        in.Read(pad);
        in.Read(pad2);
        in.Read(node.Counter);
        if (FAILED(in.Result())) {
            return in.Result();
        }
        if (!nodes.Add(node)) {
            return E_OUTOFMEMORY;
        }
    }
    // The owner comes last: a record cut short leaves even it untouched.
    if (FAILED(in.Read_Pointer(House))) {
        return in.Result();
    }
    // No error return lies beyond this point, so the members are replaced together.
    PercentBuilt = percent;
    CandidateCells = std::move(candidates);
    DefenceCells = std::move(defences);
    CenterCell = centre;
    Nodes = std::move(nodes);
    return S_OK;
}

// PercentBuilt, the cell lists, the centre and each node's Flag and Counter stay out of the sum;
// two plans that differ just there give the same CRC.
void BaseClass::Compute_CRC(CRCAccumulator& crc) const
{
    crc.Add_Long(Nodes.Count());
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        crc.Add_Long(Nodes[i].Type);
        crc.Add_Short(static_cast<uint16_t>(Nodes[i].Where.X));
        crc.Add_Short(static_cast<uint16_t>(Nodes[i].Where.Y));
    }
}

// ---- Base plan ----

namespace {

constexpr const char* PERCENT_BUILT = "PercentBuilt";
constexpr const char* NODE_COUNT = "NodeCount";
// Placeholders a plan holds: -1 a base defence, down to -4.
constexpr int32_t LOWEST_PLACEHOLDER = -4;
// One size for both directions: the buffer Read_INI fills and the one Write_INI formats into.
constexpr int32_t ENTRY_SIZE = 128;

void Node_Key(int32_t index, char (&key)[16])
{
    // Three digits at least, so 7 gives "007" while 1234 gives "1234". The 16 characters hold any
    // 32-bit number with its sign and terminator.
    std::snprintf(key, sizeof(key), "%03d", static_cast<int>(index));
}

// A missing token counts as 0, so an entry with a type and no cell yields (0, 0), the unplaced
// cell. Text that is no number also gives 0.
int16_t Coordinate_Of(const char* token)
{
    const long value = token != nullptr ? std::strtol(token, nullptr, 10) : 0;
    // Clamping keeps an oversized number from wrapping on the way to 16 bits: 40000 becomes 32767,
    // where a bare cast would give -25536.
    return static_cast<int16_t>(std::clamp<long>(value, INT16_MIN, INT16_MAX));
}

// "ID,X,Y" or "-n,X,Y" into the node; false for an entry naming no type or
// a number outside the placeholders.
bool Parse_Node(char* text, BaseNodeClass& node)
{
    // strsep cuts the text in place and sets rest to null after the last token, so x or y is null
    // when the entry is too short. The caller's buffer is changed by this.
    char* rest = text;
    const char* const first = strsep(&rest, ",");
    const char* const x = rest != nullptr ? strsep(&rest, ",") : nullptr;
    const char* const y = rest != nullptr ? strsep(&rest, ",") : nullptr;
    if (first == nullptr || first[0] == '\0') {
        return false;
    }
    // A leading minus marks a placeholder. "-2" is kept as type -2; "-5" is below the lowest, and
    // "-x" parses as 0, so both are refused.
    if (first[0] == '-') {
        const long number = std::strtol(first, nullptr, 10);
        if (number < LOWEST_PLACEHOLDER || number > -1) {
            return false;
        }
        node.Type = static_cast<int32_t>(number);
    } else {
        node.Type = BuildingTypeClass::From_Name(first);
        if (node.Type < 0) {
            return false;
        }
    }
    node.Where = Cell(Coordinate_Of(x), Coordinate_Of(y));
    return true;
}

}  // namespace

void BaseClass::Read_INI(GameINIClass& ini, const char* section)
{
    // The current value is the default, so a section without the key leaves PercentBuilt as it
    // was.
    PercentBuilt = ini.Get_Int(section, PERCENT_BUILT, PercentBuilt);
    // No more entries than the section holds, so a huge count reads no
    // more than the file.
    const int32_t count =
        std::min({ini.Get_Int(section, NODE_COUNT, 0), ini.Entry_Count(section), MAX_NODES});
    // The old nodes go even when the section holds none. A negative NodeCount makes count
    // negative, and the loop then does not run.
    Nodes.Clear();
    for (int32_t i = 0; i < count; ++i) {
        char key[16];
        Node_Key(i, key);
        if (!ini.Is_Present(section, key)) {
            // Skipping closes the gap: with three entries and "001" missing, the one read from
            // "002" becomes node 1. Node indexes can therefore differ from key numbers.
            continue;
        }
        char text[ENTRY_SIZE];
        ini.Get_String(section, key, "", text, sizeof(text));
        BaseNodeClass node;
        if (Parse_Node(text, node)) {
            Nodes.Add(node);
        }
    }
}

void BaseClass::Write_INI(GameINIClass& ini, const char* section) const
{
    ini.Put_Int(section, PERCENT_BUILT, PercentBuilt);
    ini.Put_Int(section, NODE_COUNT, Nodes.Count());
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        const BaseNodeClass& node = Nodes[i];
        char key[16];
        Node_Key(i, key);
        char text[ENTRY_SIZE];
        // A type is written by name so that it does not depend on registry order. A placeholder
        // finds no type here and is written as its number, which Parse_Node accepts for -1 to -4.
        const BuildingTypeClass* const type =
            node.Type >= 0 && node.Type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[node.Type] : nullptr;
        if (type != nullptr) {
            std::snprintf(text, sizeof(text), "%s,%d,%d", type->IniName, node.Where.X, node.Where.Y);
        } else {
            std::snprintf(text, sizeof(text), "%d,%d,%d", static_cast<int>(node.Type), node.Where.X, node.Where.Y);
        }
        ini.Put_String(section, key, text);
    }
}

BuildingClass* BaseClass::Node_Building(const BaseNodeClass& node) const
{
    if (House == nullptr || node.Type < 0 || node.Where == Cell()) {
        return nullptr;
    }
    const TypeList<BuildingClass*>& owned = House->BuildingLists[HouseClass::OwnedBuildings];
    for (int32_t i = 0; i < owned.Count(); ++i) {
        BuildingClass* const building = owned[i];
        if (building != nullptr && !building->InLimbo && building->Type != nullptr &&
            building->Type->Get_Heap_ID() == node.Type && building->Top_Left_Cell() == node.Where) {
            return building;
        }
    }
    return nullptr;
}

// Two tests in turn: a standing building of the house, then, for a type with a ToOverlay, the
// overlay on the node's cell. The overlay test compares the kind of overlay and not its owner.
bool BaseClass::Is_Node_Built(int32_t index) const
{
    if (index < 0 || index >= Nodes.Count()) {
        return false;
    }
    const BaseNodeClass& node = Nodes[index];
    if (Node_Building(node) != nullptr) {
        return true;
    }
    // A wall, once put down, stands as the overlay its type turns into.
    const BuildingTypeClass* const type =
        node.Type >= 0 && node.Type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[node.Type] : nullptr;
    return type != nullptr && type->ToOverlay != nullptr && node.Where != Cell() && TheMap.In_Map(node.Where) &&
           TheMap[node.Where]->OverlayTypeIndex == type->ToOverlay->Get_Heap_ID();
}

int32_t BaseClass::Next_Buildable_Node(int32_t after) const
{
    // A building under way takes the first node of its type still to be
    // built, as its placement will: that node is not next, or the yard
    // would begin the same building again once it is free.
    std::vector<std::pair<int32_t, int32_t>> under_way;  // a type, the nodes it still takes
    // Holds a budget per type, fetched from House->Under_Way the first time the type is met and
    // reduced by one for each node it covers. Without an owner the budget is 0 and no node is
    // taken.
    const auto taken = [this, &under_way](int32_t type) {
        auto entry = std::find_if(under_way.begin(), under_way.end(),
                                  [type](const std::pair<int32_t, int32_t>& seen) { return seen.first == type; });
        if (entry == under_way.end()) {
            const BuildingTypeClass* const building =
                type >= 0 && type < BuildingTypeRegistry.Count() ? BuildingTypeRegistry[type] : nullptr;
            under_way.emplace_back(type, House != nullptr ? House->Under_Way(building) : 0);
            // The iterator is fetched again because emplace_back may have moved the vector's
            // storage.
            entry = under_way.end() - 1;
        }
        if (entry->second == 0) {
            return false;
        }
        --entry->second;
        return true;
    };
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        // The order of these tests matters. Built nodes must not use up the budget, and nodes up
        // to `after` must. With three unbuilt nodes of one type, one under way and after = 0, node
        // 0 uses the budget and node 1 is returned; testing i <= after first would charge node 1
        // and return node 2.
        if (Is_Node_Built(i) || taken(Nodes[i].Type) || i <= after) {
            continue;
        }
        if (BasePlanRows.Node_Worth_Building == nullptr || House == nullptr ||
            BasePlanRows.Node_Worth_Building(*House, Nodes[i])) {
            return i;
        }
    }
    return -1;
}

// With duplicate nodes the earliest wins. The result points into Nodes, so adding, deleting or
// reloading nodes can leave it dangling.
BaseNodeClass* BaseClass::Node_Of(const BuildingClass* building)
{
    if (building == nullptr || building->Type == nullptr) {
        return nullptr;
    }
    const int32_t type = building->Type->Get_Heap_ID();
    const Cell where = building->Top_Left_Cell();
    for (int32_t i = 0; i < Nodes.Count(); ++i) {
        if (Nodes[i].Type == type && Nodes[i].Where == where) {
            return &Nodes[i];
        }
    }
    return nullptr;
}

namespace {

// The rules list a prerequisite group (-1 .. -6) stands for in the plan.
const TypeList<BuildingTypeClass*>* Plan_Group(int32_t code)
{
    if (Rules == nullptr) {
        return nullptr;
    }
    switch (code) {
    case -1: return &Rules->BuildPower;
    case -2: return &Rules->BuildWeapons;
    case -3: return &Rules->BuildBarracks;
    case -4: return &Rules->BuildRadar;
    case -5: return &Rules->BuildTech;
    case -6: return &Rules->BuildRefinery;
    default: return nullptr;
    }
}

// Looks at the first count entries, which lets a caller test against a list as it stood earlier.
// The caller keeps count within the list, as Prerequisites_Met_By does by clamping.
bool Among_First(const DynamicVectorClass<BuildingTypeClass*>& list, int32_t count, const BuildingTypeClass* type)
{
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] != nullptr && list[i] == type) {
            return true;
        }
    }
    return false;
}

bool Index_Among_First(const DynamicVectorClass<BuildingTypeClass*>& list, int32_t count, int32_t index)
{
    for (int32_t i = 0; i < count; ++i) {
        if (list[i] != nullptr && list[i]->Get_Heap_ID() == index) {
            return true;
        }
    }
    return false;
}

uint32_t Bit_Of(int32_t country)
{
    // Shifting a 32-bit value by 32 or more, or by a negative amount, is undefined in C++. Such an
    // index gives 0, a mask that matches nothing; index 3 gives 8.
    return country >= 0 && country < 32 ? uint32_t(1) << country : 0;
}

bool Is_Plug(const BuildingTypeClass* type)
{
    return strcasecmp(type->IniName, "GAPLUG") == 0;
}

}  // namespace

uint32_t HouseClass::Parent_Country_Bit() const
{
    if (Type == nullptr) {
        return 0;
    }
    // An empty or unknown parent name leaves -1, and the house's own country index is used
    // instead.
    const int32_t parent = Type->ParentCountry[0] != '\0' ? HouseTypeClass::From_Name(Type->ParentCountry) : -1;
    return Bit_Of(parent >= 0 ? parent : Type->CountryIndex);
}

// All entries must be met. One of 0 or more names a building type by index; a negative one names a
// rules group, of which a single member is enough. With entries -1 and 12, the list needs some
// BuildPower type and also type 12. An unknown group such as -7 is never met, and an empty
// prerequisite list always is.
bool HouseClass::Prerequisites_Met_By(const BuildingTypeClass* type,
                                      const DynamicVectorClass<BuildingTypeClass*>& list, int32_t count) const
{
    if (type == nullptr) {
        return false;
    }
    count = std::clamp(count, 0, list.Count());
    for (int32_t i = 0; i < type->Prerequisite.Count(); ++i) {
        const int32_t wanted = type->Prerequisite[i];
        bool met = false;
        if (wanted >= 0) {
            met = Index_Among_First(list, count, wanted);
        } else if (const TypeList<BuildingTypeClass*>* const group = Plan_Group(wanted)) {
            for (int32_t m = 0; m < group->Count() && !met; ++m) {
                met = Among_First(list, count, (*group)[m]);
            }
        }
        if (!met) {
            return false;
        }
    }
    return true;
}

namespace {

// Conditions 1 to 5 of the planner, in the order it checks them.
bool Plannable(const HouseClass& house, const BuildingTypeClass& type)
{
    // Ownership goes by the parent country's bit, while the required and forbidden masks below go
    // by the house's own country.
    if ((type.Get_Ownable() & house.Parent_Country_Bit()) == 0) {
        return false;
    }
    const int32_t side = house.Type != nullptr ? house.Type->Side : -1;
    if (type.AIBasePlanningSide != -1 && type.AIBasePlanningSide != side) {
        return false;
    }
    const uint32_t own = Bit_Of(house.Type != nullptr ? house.Type->CountryIndex : -1);
    // All bits set means no restriction, here and for ForbiddenHouses. A house without a type has
    // own = 0, so it fails a real required mask and passes a forbidden one.
    if (type.RequiredHouses != 0xFFFFFFFFu && (type.RequiredHouses & own) == 0) {
        return false;
    }
    if (type.ForbiddenHouses != 0xFFFFFFFFu && (type.ForbiddenHouses & own) != 0) {
        return false;
    }
    // With super weapons switched off, a type is refused just when the house has a super of the
    // same kind whose type is DisableableFromShell; otherwise it stays plannable.
    if (!Session.Options.SuperWeaponsAllowed && type.SuperWeapon >= 0 &&
        type.SuperWeapon < SuperWeaponTypeHeap.Count() && SuperWeaponTypeHeap[type.SuperWeapon] != nullptr) {
        const SuperClass* const super = house.Super_Of_Kind(SuperWeaponTypeHeap[type.SuperWeapon]->Type);
        if (super != nullptr && super->Type != nullptr && super->Type->DisableableFromShell) {
            return false;
        }
    }
    return true;
}

}  // namespace

// List order decides. TechLevel and AIBuildThis are not looked at, so the result may be missing
// from the planner's candidates.
BuildingTypeClass* HouseClass::First_Buildable_Type(const TypeList<BuildingTypeClass*>& list) const
{
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && Plannable(*this, *list[i])) {
            return list[i];
        }
    }
    return nullptr;
}

BuildingTypeClass* HouseClass::First_Owned_Type(const TypeList<BuildingTypeClass*>& list) const
{
    const uint32_t bit = Parent_Country_Bit();
    for (int32_t i = 0; i < list.Count(); ++i) {
        if (list[i] != nullptr && (list[i]->Get_Ownable() & bit) != 0) {
            return list[i];
        }
    }
    return nullptr;
}

namespace {

// The difficulty's entry of the list; 0 past its end.
int32_t Entry_Of(const TypeList<int32_t>& list, int32_t index)
{
    return index >= 0 && index < list.Count() ? list[index] : 0;
}

}  // namespace

// Works in stages: gather candidates, order them by prerequisites, slip in extra refineries, then
// defence placeholders, and last copy the types into nodes. The clearing comes before the null
// checks, so without rules or scenario the plan ends up empty.
void HouseClass::AI_Base_Planning()
{
    const bool second_side = SideIndex == 1;
    Base.Nodes.Clear();
    if (Rules == nullptr || Scen == nullptr) {
        return;
    }

    std::vector<BuildingTypeClass*> candidates;
    for (int32_t i = 0; i < BuildingTypeRegistry.Count(); ++i) {
        BuildingTypeClass* const type = BuildingTypeRegistry[i];
        if (type != nullptr && Plannable(*this, *type) && type->AIBuildThis && type->TechLevel <= TechLevel) {
            candidates.push_back(type);
        }
    }
    // Runs parallel to candidates; whatever swaps one must keep the other in step.
    std::vector<bool> used(candidates.size(), false);
    const auto position_of = [&candidates](const BuildingTypeClass* type) {
        const auto found = std::find(candidates.begin(), candidates.end(), type);
        return found == candidates.end() ? -1 : static_cast<int32_t>(found - candidates.begin());
    };

    DynamicVectorClass<BuildingTypeClass*> order;
    if (BuildingTypeClass* const yard = First_Buildable_Type(Rules->BuildConst)) {
        if (const int32_t at = position_of(yard); at >= 0) {
            used[at] = true;
            order.Add(yard);
        }
    }
    // The first power plant goes in whether planned or not; its candidate
    // stays free for a second one.
    if (BuildingTypeClass* const power = First_Buildable_Type(Rules->BuildPower)) {
        order.Add(power);
    }
    // Swaps the list's buildable type into the target slot. The displaced candidate takes its used
    // flag along, and the moved one becomes free. A type that is no candidate, or a target past
    // the end, changes nothing.
    const auto move_to = [&](const TypeList<BuildingTypeClass*>& list, int32_t target) {
        const int32_t at = position_of(First_Buildable_Type(list));
        if (at < 0 || target >= static_cast<int32_t>(candidates.size())) {
            return;
        }
        std::swap(candidates[at], candidates[target]);
        used[at] = used[target];
        used[target] = false;
    };
    // Slots 0 and 1 are visited first in each pass, so barracks and then weapons go ahead of other
    // candidates whose prerequisites are met in the same pass.
    move_to(Rules->BuildBarracks, 0);
    move_to(Rules->BuildWeapons, 1);

    // Each pass takes what the plan so far allows; the plug only when
    // nothing else can follow.
    int32_t remaining = static_cast<int32_t>(candidates.size()) - 1;
    while (remaining > 0) {
        // Fixed for the whole pass: what joins now counts as a prerequisite from the next pass on.
        // If A needs power and B needs A, A joins in this pass and B in the next, even when B
        // comes later in the list.
        const int32_t known = order.Count();
        bool progress = false;
        int32_t fallback = -1;
        for (size_t i = 0; i < candidates.size(); ++i) {
            if (used[i]) {
                continue;
            }
            if (Is_Plug(candidates[i])) {
                fallback = static_cast<int32_t>(i);
                continue;
            }
            if (Prerequisites_Met_By(candidates[i], order, known)) {
                used[i] = true;
                order.Add(candidates[i]);
                --remaining;
                progress = true;
            }
        }
        // Each round either lowers remaining or leaves the loop, so candidates whose prerequisites
        // can't be met end the planning instead of repeating it forever.
        if (!progress) {
            if (fallback < 0) {
                break;
            }
            used[fallback] = true;
            order.Add(candidates[fallback]);
            --remaining;
        }
    }

    std::vector<int32_t> plan;
    for (int32_t i = 0; i < order.Count(); ++i) {
        plan.push_back(order[i]->Get_Heap_ID());
    }
    if (const BuildingTypeClass* const refinery = First_Buildable_Type(Rules->BuildRefinery)) {
        const auto last = plan.end() - (plan.empty() ? 0 : 1);
        const auto found = std::find(plan.begin(), last, refinery->Get_Heap_ID());
        if (found != last) {
            // Kept as an index because the insertions below invalidate the iterators.
            const int32_t first = static_cast<int32_t>(found - plan.begin());
            // Difficulty 0 adds two refineries, 1 adds one, 2 and above none. Each goes in behind
            // a drawn position at or after the first refinery, so that one keeps its place.
            for (int32_t n = 0; n < 2 - Difficulty; ++n) {
                const int32_t after = Scen->RandomNumber(first, static_cast<int32_t>(plan.size()) - 1);
                plan.insert(plan.begin() + after + 1, refinery->Get_Heap_ID());
            }
        }
    }

    // Defences never go among the first four; a plan that short gets none.
    const int32_t defences = Entry_Of(second_side ? Rules->SovietBaseDefenseCounts : Rules->AlliedBaseDefenseCounts,
                                      Difficulty);
    constexpr int32_t FIRST_DEFENCE_AFTER = 3;
    if (static_cast<int32_t>(plan.size()) > FIRST_DEFENCE_AFTER) {
        for (int32_t n = 0; n < defences; ++n) {
            // The smallest draw, 3, inserts at index 4 and so leaves entries 0 to 3 in place. The
            // upper bound is taken afresh because the plan grows with each insertion.
            const int32_t after = Scen->RandomNumber(FIRST_DEFENCE_AFTER, static_cast<int32_t>(plan.size()) - 1);
            plan.insert(plan.begin() + after + 1, -1);
        }
    }

    // Only Type is set, so each node starts unplaced.
    for (const int32_t type : plan) {
        BaseNodeClass node;
        node.Type = type;
        Base.Nodes.Add(node);
    }
}
