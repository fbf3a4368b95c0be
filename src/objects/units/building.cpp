/*
 * Takes a building from construction through placement, removal and destruction, and keeps the
 * global registries, map cells and house lists in step with it. The constructor enters the
 * registries and the house's tracking; Place_On_Map then goes through the techno's placement to
 * the house lists, and Remove_From_Map takes both back. Membership in OwnedBuildings doubles as
 * the mark that the building is in the house's factory count, so it has to be read before the
 * lists change. The geometry answers derive from the stored coordinate and the type, and most of
 * them cope with a missing type because Detach may clear it. The free functions at the end create
 * buildings for other code and choose rubble frames.
 */
#include "objects/units/building.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ai/house.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/fast_math.h"
#include "graphics/shape/shape.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/theater/light_source.h"
#include "objects/core/detach.h"
#include "objects/core/game_flags.h"
#include "objects/core/target.h"
#include "objects/effects/anim.h"
#include "objects/units/building_slot_rows.h"
#include "objects/units/infantry.h"
#include "rules/building_type.h"
#include "rules/house_type.h"
#include "rules/rules.h"
#include "scenario/scenario.h"

namespace {

// World units per cell side. Cell 3 spans 768 to 1023 and its centre is 3 * 256 + 128 = 896.
constexpr int32_t CELL_LEPTONS = 256;
constexpr int32_t HALF_CELL = 128;
// Sort_Y's shifts of voxel turrets and gates.
constexpr int32_t VOXEL_TURRET_SORT = 32;
constexpr int32_t GATE_SORT = 16;

// Both halves must match the end mark; an offset that matches in one half only is still a
// foundation cell.
bool Is_List_End(const Cell& offset)
{
    return offset.X == CELL_LIST_END && offset.Y == CELL_LIST_END;
}

// Keeps entries unique, so joining the house lists a second time adds nothing.
void Join_List(TypeList<BuildingClass*>& list, BuildingClass* building)
{
    if (list.ID(building) == -1) {
        list.Add(building);
    }
}

}  // namespace

// Adds the object to no registry. The destructor notices this by its absence from Buildings and
// then skips all the leaving steps.
BuildingClass::BuildingClass(HouseClass* house)
    : TechnoClass(house)
{
    // The destructor stops both handles even for a bare part, so they are set up here and not in
    // the typed constructor.
    AudioHandle_Init(SoundHandle);
    AudioHandle_Init(WorkingSoundHandle);
    LinkedInfantry.Set_Growth_Step(INFANTRY_GROWTH);
    Occupants.Set_Growth_Step(INFANTRY_GROWTH);
}

BuildingClass::BuildingClass(BuildingTypeClass* type, HouseClass* house)
    : BuildingClass(house)
{
    // Set before Init runs, because Init stops after the techno's part when there is no type.
    Type = type;
    Create_ID();
    if (type != nullptr) {
        BodyFacing.Set_Turn_Rate(type->ROT);
        // Only -1 falls back to the type's Ammo; an InitialAmmo of 0 really starts the building
        // empty.
        Ammo = type->InitialAmmo != -1 ? type->InitialAmmo : type->Ammo;
    }
    Buildings.Add(this);
    // Its slot and fire animations may end on their own: their removal
    // reaches it through the animation trackers.
    AnimTrackers.Add(static_cast<AbstractClass*>(this));
    BuildingClass::Init();
    // Indexed by ID, so this has to come after Create_ID.
    TargetIndex.Add_Index(ID, this);
}

BuildingClass::~BuildingClass()
{
    // The bare part of a stand-in joined nothing.
    const bool listed = Buildings.ID(this) != -1;
    AudioHandle_Stop_Now(SoundHandle);
    AudioHandle_Stop_Now(WorkingSoundHandle);
    // Deleting a null entry does nothing, so empty slots need no test. Each entry is cleared at
    // once, so that later steps of the destruction find no dead animation in it.
    for (AnimClass*& anim : AnimSlots) {
        delete anim;
        anim = nullptr;
    }
    for (AnimClass*& anim : FireAnims) {
        delete anim;
        anim = nullptr;
    }
    if (!listed) {
        return;
    }
    // Counted out in a game or not: its house counted it in at Init.
    if (Owner != nullptr) {
        Owner->Tracking_Remove(this);
    }
    // Its cells must not keep it, game or no game.
    BuildingClass::Remove_From_Map();
    // Runs after the map removal, which still needs Owner and Type to clear the house's lists and
    // counts.
    Detach_This_From_All(this, true);
    Buildings.Delete_Item(this);
    Leave_Target_Index(this);
    IsActive = false;
}

ObjectTypeClass* BuildingClass::Get_Type() const
{
    return Type;
}

void BuildingClass::Init()
{
    TechnoClass::Init();
    if (Type == nullptr) {
        return;
    }
    if (Owner != nullptr) {
        // A house without a type yields 0, which cannot be told from a real heap index of 0.
        FoundingSide = Owner->Type != nullptr ? Owner->Type->Get_Heap_ID() : 0;
        Owner->Tracking_Add(this);
    }
    Strength = Type->Strength;
    EstimatedStrength = Strength;
    Ammo = Type->InitialAmmo != -1 ? Type->InitialAmmo : Type->Ammo;
    BodyFacing.Set_Turn_Rate(Type->ROT);
    // Only ever clears the flag; a sellable type leaves AllowAISell at whatever it was.
    if (Type->Unsellable) {
        AllowAISell = false;
    }
}

Cell BuildingClass::Top_Left_Cell() const
{
    return Cell_Of(Coord);
}

// Coord is already the middle of the first cell, so each further cell moves the centre by half a
// cell. A 3 by 2 building at cell (10, 20) has Coord (2688, 5248) and its centre at (2688 + 2 *
// 128, 5248 + 128) = (2944, 5376). A 1 by 1 building gets Coord back.
Coordinate BuildingClass::Center_Coord() const
{
    if (Type == nullptr) {
        return Coord;
    }
    return Coordinate(Coord.X + (Type->Width() - 1) * HALF_CELL, Coord.Y + (Type->Height() - 1) * HALF_CELL,
                      Coord.Z);
}

Coordinate BuildingClass::Target_Coord(bool) const
{
    // Exit_Coord answers the centre for these same types, so both paths agree unless a subclass
    // overrides Exit_Coord.
    if (Type != nullptr && (Type->Helipad || Type->UnitRepair)) {
        return Exit_Coord(0);
    }
    return Center_Coord();
}

Coordinate BuildingClass::Exit_Coord(int32_t dock) const
{
    // The order of the tests decides for a type with several flags: Helipad or UnitRepair wins
    // over Weeder, Weeder over Refinery, and docking offsets come last.
    if (Type == nullptr || Type->Helipad || Type->UnitRepair) {
        return Center_Coord();
    }
    const Cell cell = Top_Left_Cell();
    // With the top-left cell at (10, 20) a weeder gives (3200, 5248), the middle of cell (12, 20);
    // a refinery gives (3200, 5504), one cell further along Y.
    if (Type->Weeder) {
        return Coordinate((cell.X + 2) * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, Coord.Z);
    }
    if (Type->Refinery) {
        return Coordinate((cell.X + 2) * CELL_LEPTONS + HALF_CELL, (cell.Y + 1) * CELL_LEPTONS + HALF_CELL,
                          Coord.Z);
    }
    // The declared number of docks may exceed the offsets stored, so the smaller one bounds the
    // index. With NumberOfDocks 4 and two offsets, dock 2 gets the centre.
    const int32_t docks = std::min<int32_t>(Type->NumberOfDocks, static_cast<int32_t>(Type->DockingOffsets.size()));
    if (dock < 0 || dock >= docks) {
        return Center_Coord();
    }
    const Coordinate& offset = Type->DockingOffsets[static_cast<size_t>(dock)];
    return Coordinate(Coord.X + offset.X, Coord.Y + offset.Y, Coord.Z + offset.Z);
}

Coordinate BuildingClass::Docking_Coord() const
{
    // Takes back the half cell that the stored coordinate includes: (2688, 5248) becomes (2560,
    // 5120).
    return Coordinate(Coord.X - HALF_CELL, Coord.Y - HALF_CELL, Coord.Z);
}

Coordinate BuildingClass::Fire_At_Coord(int32_t) const
{
    // An ExitCoord equal to a default Coordinate counts as not set. The weapon index plays no
    // part.
    if (Type != nullptr && Type->ExitCoord != Coordinate()) {
        return Coordinate(Coord.X + Type->ExitCoord.X, Coord.Y + Type->ExitCoord.Y, Coord.Z + Type->ExitCoord.Z);
    }
    return Center_Coord();
}

// The two shifts are independent: a type with both flags ends up 32 - 16 = 16 above the techno's
// value.
int32_t BuildingClass::Sort_Y() const
{
    int32_t sort = TechnoClass::Sort_Y();
    if (Type != nullptr && Type->TurretAnimIsVoxel) {
        sort += VOXEL_TURRET_SORT;
    }
    if (Type != nullptr && Type->Gate) {
        sort -= GATE_SORT;
    }
    return sort;
}

bool BuildingClass::Is_Grounded() const
{
    return Type != nullptr && Type->UndeploysInto != nullptr && !Type->ConstructionYard;
}

bool BuildingClass::Is_Impassable_Cell(const Cell& cell) const
{
    // Existence is asked before the cell is fetched, here and in the other cell lookups of the
    // map.
    CellClass* const here = TheMap.Cell_Exists(cell) ? TheMap[cell] : nullptr;
    if (here == nullptr || here->Cell_Building() != this || Type == nullptr) {
        return false;
    }
    if (Type->NumberImpassableRows == -1) {
        return true;
    }
    // With the top row at Y 20 and one impassable row, row 20 gives 0 < 1 and blocks, while row 21
    // gives 1 < 1 and does not. No lower bound is needed, since the cell is already known to hold
    // this building.
    return cell.Y - Top_Left_Cell().Y < Type->NumberImpassableRows;
}

bool BuildingClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    // Upgrades and overlay walls branch off before the techno's placement, so they never reach the
    // map or the house lists as buildings of their own.
    if (Type != nullptr && Type->PowersUpBuilding[0] != '\0') {
        return Place_As_Upgrade(coord);
    }
    // A wall type without a ToOverlay is placed like an ordinary building.
    if (Type != nullptr && Type->Wall && Type->ToOverlay != nullptr) {
        return Place_As_Wall(coord);
    }
    if (!TechnoClass::Place_On_Map(coord, facing)) {
        return false;
    }
    // The placement itself has succeeded by now, so the answer stays true even though no house
    // list can be joined.
    if (!IsActive || Owner == nullptr || Type == nullptr) {
        return true;
    }
    Join_House_Lists();
    return true;
}

// Reads Owner and Type without a test, so the caller must make sure of both, as Place_On_Map does.
void BuildingClass::Join_House_Lists()
{
    // The rules' BuildConst list decides what counts as a construction yard here, not the type's
    // ConstructionYard flag.
    if (Rules != nullptr && Rules->BuildConst.ID(Type) != -1) {
        Join_List(Owner->BuildingLists[HouseClass::ConstructionYards], this);
    }
    if (Type->UnitRepair) {
        Join_List(Owner->BuildingLists[HouseClass::RepairFacilities], this);
    }
    if (Type->Cloning) {
        Join_List(Owner->BuildingLists[HouseClass::CloningBuildings], this);
    }
    if (Type->PsychicDetectionRadius > 0) {
        Join_List(Owner->BuildingLists[HouseClass::PsychicDetectors], this);
    }
    // Counted once for as long as it stands in the house's list.
    if (Owner->BuildingLists[HouseClass::OwnedBuildings].ID(this) == -1) {
        // Must come before the join below: once the building is in OwnedBuildings this test fails
        // and it would never be counted.
        Owner->Factory_Count_Add(this);
    }
    Join_List(Owner->BuildingLists[HouseClass::OwnedBuildings], this);
    // The base has changed: its centre and zones follow.
    Owner->Recalc_Center();
}

// Needs an Owner. It touches only the lists, the factory count and the base centre, so the
// building stays in its cells; Remove_From_Map does the full departure.
void BuildingClass::Leave_House_Lists()
{
    // Asked before the loop empties the lists, since membership is the only sign that the building
    // was counted.
    if (Owner->BuildingLists[HouseClass::OwnedBuildings].ID(this) != -1) {
        Owner->Factory_Count_Remove(this);
    }
    for (TypeList<BuildingClass*>& list : Owner->BuildingLists) {
        list.Delete_Item(this);
    }
    Owner->Recalc_Center();
}

bool BuildingClass::Remove_From_Map()
{
    // Asked first: leaving the map detaches it from the house's lists.
    const bool counted = Owner != nullptr && Owner->BuildingLists[HouseClass::OwnedBuildings].ID(this) != -1;
    // The building lives in the view's kept terrain image: the place it
    // leaves is drawn again.
    const TRect<int32_t> picture = InLimbo ? TRect<int32_t>() : Get_Image_Rect();
    // A refusal ends here before the redraw, the count and the lists are touched.
    if (!TechnoClass::Remove_From_Map()) {
        return false;
    }
    if (picture.Is_Valid()) {
        // The picture is relative to the view, so the view's own corner is added: X 40 in a view
        // that starts at 160 is registered as 200.
        Tactical::Register_Dirty_Area(
            TRect<int32_t>(picture.X + TacticalRect.X, picture.Y + TacticalRect.Y, picture.Width, picture.Height),
            false);
    }
    // Uses the answer taken before the techno's removal; asking the list now could miss a building
    // that was already detached from it.
    if (counted) {
        Owner->Factory_Count_Remove(this);
    }
    if (Owner != nullptr && Type != nullptr) {
        for (TypeList<BuildingClass*>& list : Owner->BuildingLists) {
            list.Delete_Item(this);
        }
        // Out of the lists now, so the house's factories see it gone.
        if (BuildingSlotRows.Factory_Detach != nullptr) {
            BuildingSlotRows.Factory_Detach(*Owner, *this);
        }
        // While the map is being edited the base node is kept.
        if (!MapEditing) {
            Owner->Release_Base_Node(this);
        }
        // Lost, sold or lifted: the base's centre and zones follow.
        Owner->Recalc_Center();
    }
    return true;
}

bool BuildingClass::Mark(MarkType kind)
{
    // The foundation's object lists change only after the techno has accepted the mark, so a
    // refused mark leaves them as they were.
    if (!TechnoClass::Mark(kind)) {
        return false;
    }
    if (kind == MARK_UP) {
        TheMap.Mark_Object_Cells_B(Top_Left_Cell(), this);
    } else if (kind == MARK_DOWN || kind == MARK_DOWN_ALT) {
        TheMap.Mark_Object_Cells_A(Top_Left_Cell(), this);
        Lay_To_Tile();
    }
    return true;
}

// The map marks a building cell by cell as it adds the building to each
// foundation cell, so each call marks only the cell under the coordinate.
void BuildingClass::Set_Occupy_Bit(const Coordinate& coord)
{
    const Cell at = Cell_Of(coord);
    if (TheMap.Cell_Exists(at)) {
        TheMap[at]->OccupyFlags |= OCCUPY_BUILDING;
    }
}

void BuildingClass::Clear_Occupy_Bit(const Coordinate& coord)
{
    const Cell at = Cell_Of(coord);
    if (TheMap.Cell_Exists(at)) {
        // Inverting 0x80 widens it to int; the cast brings it back to 0x7F, which clears the
        // building bit and keeps the other seven.
        TheMap[at]->OccupyFlags &= static_cast<uint8_t>(~OCCUPY_BUILDING);
    }
}

// Offsets count from the top-left cell, and those that fall off the map are skipped. The callback
// is a plain function pointer, so it can carry no captured state and has to work from its two
// arguments.
void BuildingClass::Scan_Foundation_Cells(void (*visit)(BuildingClass& building, CellClass& cell))
{
    const Cell origin = Top_Left_Cell();
    for (const Cell* offset = Occupy_List(false); !Is_List_End(*offset); ++offset) {
        Cell at = origin;
        at += *offset;
        if (TheMap.Cell_Exists(at)) {
            visit(*this, *TheMap[at]);
        }
    }
}

WeaponStruct* BuildingClass::Get_Weapon(int32_t index) const
{
    // The level is held to 0..3 so that a bad value cannot run past the array.
    for (int32_t i = 0; i < std::clamp<int32_t>(UpgradeLevel, 0, MAX_UPGRADES); ++i) {
        // Detach may leave a hole below UpgradeLevel, so a null entry is passed over and does not
        // end the search. A negative index goes straight to the techno.
        if (Upgrades[i] == nullptr || index < 0) {
            continue;
        }
        if (WeaponStruct* const weapon = Upgrades[i]->Weapon_Record(index);
            weapon != nullptr && weapon->Weapon != nullptr) {
            return weapon;
        }
    }
    return TechnoClass::Get_Weapon(index);
}

bool BuildingClass::Has_Turret() const
{
    if (TechnoClass::Has_Turret()) {
        return true;
    }
    // Looks through all the entries without regard to UpgradeLevel; null ones do not count.
    return std::any_of(std::begin(Upgrades), std::end(Upgrades),
                       [](const BuildingTypeClass* upgrade) { return upgrade != nullptr && upgrade->Turret; });
}

void BuildingClass::Iron_Curtain(int32_t duration)
{
    // Drops the pending wait along with its survivor number, then starts the timer again over its
    // own Duration. This happens before the techno's part, which therefore sees a building that is
    // no longer waiting.
    if (IsWaiting) {
        IsWaiting = false;
        SurvivorCount = 0;
        DelayTimer.Start(DelayTimer.Duration);
    }
    TechnoClass::Iron_Curtain(duration);
}

// Writes the cell only on success; on false the caller's value is untouched.
bool BuildingClass::Find_Exit_Cell(Cell& cell, ObjectClass* object) const
{
    if (Type == nullptr || object == nullptr) {
        return false;
    }
    // Only the answer 0 counts as free; any other verdict, even a passing obstruction, rules the
    // cell out. In_Map comes first so that no cell off the map is fetched.
    auto enterable = [&](const Cell& at) {
        return TheMap.In_Map(at) && object->Can_Enter_Cell(TheMap[at], -1, -1, 0, 0) == 0;
    };
    const Cell origin = Top_Left_Cell();
    bool has_door = false;
    Cell door = origin;
    // For a building at (10, 20) the door is cell (11, 22) here and (12, 22) for the next type.
    if (Type->ULABarracks) {
        door = Cell(static_cast<int16_t>(origin.X + 1), static_cast<int16_t>(origin.Y + 2));
        has_door = true;
    } else if (Type->VEXBarracks) {
        door = Cell(static_cast<int16_t>(origin.X + 2), static_cast<int16_t>(origin.Y + 2));
        has_door = true;
    } else if (Type->WeaponsFactory) {
        // A weapons factory with no dock offset gets the cell of its centre from Exit_Coord, and
        // that is tested like any other door.
        door = Cell_Of(Exit_Coord(0));
        has_door = true;
    }
    // A blocked door is no failure; the search goes on around the foundation.
    if (has_door && enterable(door)) {
        cell = door;
        return true;
    }
    // The ring around the foundation: the top row left to right, then down
    // the right side, the bottom row back and up the left side.
    const int32_t width = Type->Width();
    const int32_t height = Type->Height();
    // Each cell enters once, because the loops share no corner. A 3 by 2 foundation at (10, 20)
    // gives 5 cells from (9, 19) to (13, 19), 3 down to (13, 22), 4 back to (9, 22) and 2 up to
    // (9, 20), 14 in all.
    std::vector<Cell> ring;
    for (int32_t x = -1; x <= width; ++x) {
        ring.emplace_back(static_cast<int16_t>(origin.X + x), static_cast<int16_t>(origin.Y - 1));
    }
    for (int32_t y = 0; y <= height; ++y) {
        ring.emplace_back(static_cast<int16_t>(origin.X + width), static_cast<int16_t>(origin.Y + y));
    }
    for (int32_t x = width - 1; x >= -1; --x) {
        ring.emplace_back(static_cast<int16_t>(origin.X + x), static_cast<int16_t>(origin.Y + height));
    }
    for (int32_t y = height - 1; y >= 0; --y) {
        ring.emplace_back(static_cast<int16_t>(origin.X - 1), static_cast<int16_t>(origin.Y + y));
    }
    // The first free cell wins, so the order of the ring is the order of preference.
    for (const Cell& at : ring) {
        if (enterable(at)) {
            cell = at;
            return true;
        }
    }
    return false;
}

int32_t BuildingClass::Distance_To_Center(const Coordinate& coord) const
{
    const Coordinate centre = Center_Coord();
    // Worked in double because the squares outgrow 32 bits: a difference of 50000 squares to
    // 2500000000. Height counts too, and the result is cut to whole leptons.
    const double dx = static_cast<double>(centre.X) - coord.X;
    const double dy = static_cast<double>(centre.Y) - coord.Y;
    const double dz = static_cast<double>(centre.Z) - coord.Z;
    return static_cast<int32_t>(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
}

void BuildingClass::Detach(AbstractClass* target, bool all)
{
    TechnoClass::Detach(target, all);
    // Without this test a null target would match every empty pointer below.
    if (target == nullptr) {
        return;
    }
    if (target == static_cast<AbstractClass*>(Type)) {
        Type = nullptr;
        // Sort_Y depends on the type's flags, so the sort key is out of date once the type is
        // gone.
        Sort_Key_Changed();
    }
    // The entry is emptied in place: later upgrades do not move up and UpgradeLevel is unchanged.
    for (BuildingTypeClass*& upgrade : Upgrades) {
        if (target == static_cast<AbstractClass*>(upgrade)) {
            upgrade = nullptr;
        }
    }
    for (AnimClass*& anim : AnimSlots) {
        if (target == static_cast<AbstractClass*>(anim)) {
            anim = nullptr;
        }
    }
    for (AnimClass*& anim : FireAnims) {
        if (target == static_cast<AbstractClass*>(anim)) {
            anim = nullptr;
        }
    }
    if (target == static_cast<AbstractClass*>(LinkedObject)) {
        LinkedObject = nullptr;
    }
    // Only the planter is forgotten; IsC4Attached and C4Timer keep their values.
    if (target == static_cast<AbstractClass*>(C4Planter)) {
        C4Planter = nullptr;
    }
    if (target == static_cast<AbstractClass*>(Light)) {
        Light = nullptr;
    }
    for (TypeList<InfantryClass*>* list : {&LinkedInfantry, &Occupants}) {
        // Walked from the end so that a deletion does not shift entries still to be checked. The
        // walk goes on after a match, so repeated entries go as well.
        for (int32_t i = list->Count() - 1; i >= 0; --i) {
            if (target == static_cast<AbstractClass*>((*list)[i])) {
                list->Delete(i);
            }
        }
    }
}

ObjectClass* Building_Create_One_Of(BuildingTypeClass& type, HouseClass* house)
{
    // The new building is already registered with the game and its house, but it is not on the map
    // until someone places it.
    return new BuildingClass(&type, house);
}

bool Building_Create_And_Place(BuildingTypeClass& type, Cell cell, HouseClass* house)
{
    // The pointer is not handed back, and must not be used after a successful placement: an
    // upgrade or overlay wall leaves the game in the course of it.
    auto* const building = new BuildingClass(&type, house);
    if (!building->Place_On_Map(Coordinate(cell.X * CELL_LEPTONS + HALF_CELL, cell.Y * CELL_LEPTONS + HALF_CELL, 0),
                                0)) {
        // The constructor has already registered the building, so a failed placement has to delete
        // it; the destructor takes it out again.
        delete building;
        return false;
    }
    return true;
}

namespace {

// A rubble picture has more than three frames besides its shadow frames.
constexpr int32_t RUBBLE_FRAME = 3;

// Shadow frames fill the second half of a picture, so half the count is the number of visible
// frames. A type that leaves no rubble and a building without a picture both give 0, which the
// callers treat as no rubble.
int32_t Rubble_Half(const BuildingTypeClass& type, const ObjectClass& building)
{
    const ShapeFile* const image = type.LeaveRubble ? building.Get_Image() : nullptr;
    return image != nullptr ? image->Get_Frame_Count() / 2 : 0;
}

}  // namespace

bool Building_Rubble_Frame(const BuildingTypeClass& type, const ObjectClass& building, int32_t& frame)
{
    // Frames count from 0, so frame 3 needs at least four visible ones: a picture of 8 frames has
    // half 4 and passes, one of 6 has half 3 and fails. On false the caller's frame is left alone.
    if (Rubble_Half(type, building) <= RUBBLE_FRAME) {
        return false;
    }
    frame = RUBBLE_FRAME;
    return true;
}

bool Building_Rubble_Shadow_Frame(const BuildingTypeClass& type, const ObjectClass& building, int32_t& frame)
{
    const int32_t half = Rubble_Half(type, building);
    if (half <= RUBBLE_FRAME) {
        return false;
    }
    // Shadows follow the order of the visible frames, so with 8 frames rubble frame 3 has its
    // shadow at 4 + 3 = 7, the last one.
    frame = half + RUBBLE_FRAME;
    return true;
}
