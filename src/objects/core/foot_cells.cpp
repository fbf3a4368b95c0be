// A foot object on the map: placement and removal, cell marking, what
// happens in each cell it settles in, waypoint following, the planned
// destinations and the resource searches.
#include <cstdint>

#include "display/display.h"
#include "ai/house.h"
#include "audio/audio_handle.h"
#include "display/action_type.h"
#include "foundation/map_constants.h"
#include "game/layer_type.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/land_type.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/foot.h"
#include "objects/core/foot_cells_rows.h"
#include "objects/core/game_flags.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_tracker.h"
#include "objects/core/veterancy.h"
#include "objects/effects/lightning_storm.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "scenario/waypoint_path.h"

// Keeps a foot object's place on the map in step with what depends on it: neighbour counters,
// sensor counters, region threat and waypoint orders. Placement raises the counters around the
// object's cell and stores that cell in LastCell. Per_Cell_Process moves both along when the
// region changes, and removal lowers the counters around LastCell, so these three must agree on
// it. Steps carried out elsewhere go through FootCellRows and are skipped while their entry is
// null. The waypoint and planning methods turn stored points into orders, and the resource
// searches pick a field cell that the object can be sent to.
FootCellStepRows FootCellRows{.Laser_Fence = Building_Laser_Fence, .Reveal_Building = Building_Sensed};

std::vector<RowOwner> Foot_Cells_Missing_Rows()
{
    return {};
}

namespace {

// Any cloak state but uncloaked (0) shows differently once sensed.
void Retest_Cloak(TechnoClass& techno)
{
    if (techno.CloakState != 0) {
        techno.Mark(MARK_CHANGE);
    }
}

}  // namespace

void Techno_Sensed(TechnoClass& sensed, FootClass&)
{
    Retest_Cloak(sensed);
}

void Foot_Sensed_By_Enemy(FootClass& foot, TechnoClass&)
{
    Retest_Cloak(foot);
}

bool Foot_Avoids_Shroud(const FootClass& foot)
{
    return foot.IsAvoidingShroud;
}

namespace {

// Per_Cell_Process: the object settled in the cell.
constexpr int32_t CELL_SETTLED = 2;
// Overlay value from which a weed cell may be harvested.
constexpr int32_t WEEDS_RIPE = 48;

// The neighbour counters of the eight cells around `centre` (the map's
// null cell stays untouched).
void Count_Neighbours(const Cell& centre, bool raise)
{
    for (int32_t direction = 0; direction < 8; ++direction) {
        CellClass* const cell = TheMap[Adjacent_Cell(centre, direction)];
        if (cell == nullptr || cell == &MapClass::NullCell) {
            continue;
        }
        // Lowering stops at zero, so a lowering without a matching raise cannot take the counter
        // below it.
        if (raise) {
            ++cell->AdjacentCount;
        } else if (cell->AdjacentCount > 0) {
            --cell->AdjacentCount;
        }
    }
}

bool Has_Sensors_Sight(const FootClass& foot)
{
    // Asked before the sensors are switched on or off; an object without a type counts as having
    // none.
    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    return type != nullptr && type->SensorsSight > 0;
}

// The cells within the type's SensorsSight of the centre (dx² + dy² < r²).
template <class Visit>
void For_Sensed_Cells(const FootClass& foot, const Cell& given, Visit visit)
{
    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    if (type == nullptr || type->SensorsSight <= 0) {
        return;
    }
    // The empty cell stands for "where the object is now", which is how placement, removal and
    // cell entry call it.
    const Cell centre = given == Cell() ? foot.Get_Cell() : given;
    const int32_t r = type->SensorsSight;
    // The strict test leaves out offsets of r itself, so the loops stop at r - 1. With r = 4 they
    // cover 7 by 7 cells; a corner gives 9 + 9 = 18, not below 16, and drops out, which leaves 45
    // cells. With r = 1 only the centre is visited.
    for (int32_t dy = -r + 1; dy < r; ++dy) {
        for (int32_t dx = -r + 1; dx < r; ++dx) {
            if (dx * dx + dy * dy >= r * r) {
                continue;
            }
            const Cell at(int16_t(centre.X + dx), int16_t(centre.Y + dy));
            if (TheMap.Cell_Exists(at)) {
                visit(*TheMap[at]);
            }
        }
    }
}

WaypointClass* Player_Waypoint(int32_t path, int32_t index)
{
    // No player's house: no waypoints to follow.
    if (PlayerPtr == nullptr || path < 0 || path >= HouseClass::WAYPOINT_PATH_COUNT) {
        return nullptr;
    }
    // The path is looked up in the player's house, not in the object's Owner. An empty slot gives
    // null just as a path number out of range does, so callers have one case to handle.
    WaypointPathClass* const waypoints = PlayerPtr->WaypointPaths[path];
    return waypoints != nullptr ? waypoints->Get_Waypoint(index) : nullptr;
}

Cell Waypoint_Cell(const WaypointClass& waypoint)
{
    return Cell_Of(Coordinate(waypoint.X, waypoint.Y, waypoint.Z));
}

}  // namespace

// ---- Placement ----

bool FootClass::Place_On_Map(const Coordinate& coord, int32_t facing)
{
    // The base class goes first: when it refuses, no counter, tracker or sensor has been touched
    // and there is nothing to undo.
    if (!TechnoClass::Place_On_Map(coord, facing)) {
        return false;
    }
    if (Locomotor) {
        Locomotor->On_Unlimbo();
        // An object placed during a lightning storm starts without power if its locomotor is
        // sensitive to it; in every other case the power is switched on explicitly.
        if (LightningStorm::IsActive && Locomotor->Is_Ion_Storm_Sensitive()) {
            Locomotor->Power_Off();
        } else {
            Locomotor->Power_On();
        }
    }
    Revealed(Owner);
    // Clears the first path step, so that no step from before the placement is followed from the
    // new cell.
    Path[0] = -1;
    const Cell cell = Get_Cell();
    Count_Neighbours(cell, true);
    // Removal counts down around LastCell: it must name the cell counted
    // here, in the air as well.
    LastCell = cell;
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Only an object already in the air whose type counts as an aircraft is tracked from placement
    // on.
    if (In_Air() && type != nullptr && type->ConsideredAircraft) {
        TechnoTracker.Add(this);
    }
    if (type != nullptr) {
        ThreatAvoidance = type->ThreatAvoidanceCoefficient;
    }
    // Runs after the base class has placed the object, because the empty cell makes Sensors_On
    // centre on the object's current position.
    if (Has_Sensors_Sight(*this)) {
        Sensors_On(Cell());
    }
    return true;
}

bool FootClass::Remove_From_Map()
{
    // An object already in limbo skips all of this, so one placement is not counted down twice.
    // The steps come before the base class removes the object, while its position still serves
    // Sensors_Off. The base class is called in either case.
    if (!InLimbo) {
        Count_Neighbours(LastCell, false);
        if (LogicCounter == 0) {
            Stop_Driver();
        }
        if (Locomotor) {
            Locomotor->Mark_Occupation(0);
        }
        AudioHandle_Stop(MoveSound);
        if (Has_Sensors_Sight(*this)) {
            Sensors_Off(Cell());
        }
        // Asks TrackedCell instead of repeating placement's height test, since the height may have
        // changed in between.
        if (TrackedCell != Cell()) {
            TechnoTracker.Remove(this);
        }
    }
    return TechnoClass::Remove_From_Map();
}

bool FootClass::Mark(MarkType kind)
{
    // A change mark neither lifts the object nor sets it down, so it is answered here and reaches
    // neither the base class nor the cells.
    if (kind == MARK_CHANGE) {
        return true;
    }
    if (!TechnoClass::Mark(kind)) {
        return false;
    }
    // Reached only after the base class accepted the mark, so a refused one leaves the cells
    // alone. Objects in other layers do not mark ground cells.
    if (Get_Layer() == LAYER_GROUND) {
        if (kind == MARK_UP) {
            TheMap.Mark_Object_Cells_B(Get_Cell(), this);
        } else {
            TheMap.Mark_Object_Cells_A(Get_Cell(), this);
        }
    }
    return true;
}

void FootClass::Set_Coord(const Coordinate& coord)
{
    // Mark works on the cell the object is in at that moment. It therefore has to be lifted at the
    // old coordinate and set down at the new one; changing Coord first would leave the old cells
    // marked.
    if (IsDown) {
        Mark(MARK_UP);
        Coord = coord;
        Sort_Key_Changed();
        Mark(MARK_DOWN);
    } else {
        Coord = coord;
        Sort_Key_Changed();
    }
}

// ---- Sensors ----

void FootClass::Sensors_On(const Cell& cell)
{
    if (Owner == nullptr) {
        return;
    }
    For_Sensed_Cells(*this, cell, [this](CellClass& at) {
        // The counter belongs to the house, so several sensing objects of one owner add up on a
        // cell. Each addition needs its own removal under the same owner.
        at.Sensor_Add(Owner->ID);
        for (ObjectClass* object = at.FirstObject; object != nullptr; object = object->Next) {
            auto* const techno = dynamic_cast<TechnoClass*>(object);
            if (techno == nullptr || techno == this) {
                continue;
            }
            const RTTIType kind = techno->Get_RTTI();
            // Mobile objects are reported whoever owns them, a building only when its owner is
            // another house. Alliance is not asked, so an ally's building is reported too.
            if (kind == RTTI_UNIT || kind == RTTI_INFANTRY || kind == RTTI_AIRCRAFT) {
                if (FootCellRows.Sensed != nullptr) {
                    FootCellRows.Sensed(*techno, *this);
                }
            } else if (kind == RTTI_BUILDING && techno->Owner != Owner && FootCellRows.Reveal_Building != nullptr) {
                FootCellRows.Reveal_Building(*techno, *this);
            }
        }
    });
}

void FootClass::Sensors_Off(const Cell& cell)
{
    if (Owner == nullptr) {
        return;
    }
    For_Sensed_Cells(*this, cell, [this](CellClass& at) {
        // A cell whose counter is already zero for this house is passed over, so an unmatched call
        // does not lower it further.
        if (at.Count_Is_Positive(Owner->ID)) {
            at.Sensor_Remove(Owner->ID);
        }
    });
}

// ---- Cell entry ----

void FootClass::Per_Cell_Process(int32_t kind)
{
    // Only the settled step does the cell work below. The waypoint check and the base class call
    // at the end run for other kinds as well.
    if (kind == CELL_SETTLED) {
        SettleFlag = false;
        VehicleFlagC = false;
        if (Has_Sensors_Sight(*this)) {
            Sensors_Off(Cell());
            Sensors_On(Cell());
        }
        const Cell here = Get_Cell();
        // Inside one region nothing moves: the counters stay around the cell where they were last
        // raised, and LastCell goes on naming it. On a change of region the old surroundings are
        // lowered before LastCell is overwritten, otherwise the cell to lower would be lost.
        if (LastCell != Cell() && MapClass::Region_Index(here) != MapClass::Region_Index(LastCell)) {
            Remove_Threat_From_Region(LastCell);
            Add_Threat_To_Region(here);
            Count_Neighbours(LastCell, false);
            Count_Neighbours(here, true);
            LastCell = here;
        }
        if (FootCellRows.Sensed_By_Enemy != nullptr) {
            // One sensing enemy is enough, so the search ends at the first. Neighbours outside the
            // local area are skipped before their cell is read.
            for (int32_t direction = 0; direction < 8; ++direction) {
                const Cell next = Adjacent_Cell(here, direction);
                if (!TheMap.In_Local_Area(next, true)) {
                    continue;
                }
                auto* const near = dynamic_cast<TechnoClass*>(TheMap[next]->Nearest_Object(Point2D(), false, this));
                if (near == nullptr || Owner == nullptr || Owner->Is_Ally(near)) {
                    continue;
                }
                const TechnoTypeClass* const type = near->Techno_Type_Class();
                // The sensing may come from the type or from an ability the object has gained;
                // either will do.
                if ((type != nullptr && type->Sensors) || near->Has_Ability(ABILITY_SENSORS)) {
                    FootCellRows.Sensed_By_Enemy(*this, *near);
                    break;
                }
            }
        }
        // A foot target that can be fired on from here ends the approach: destination and path are
        // dropped. Queued destinations or a mission outside these four keep the object moving.
        // Target is tested first because the later calls use it.
        if (Target != nullptr && Target->IsFoot && DestinationQueue.Count() == 0 &&
            (Mission == MISSION_RESCUE || Mission == MISSION_AREA_GUARD || Mission == MISSION_ATTACK ||
             Mission == MISSION_HUNT) &&
            Can_Fire(Target, Get_Weapon_Index(Target), true) == FIRE_OK) {
            Assign_Destination(nullptr, true);
            Path[0] = -1;
        }
        CellClass* const cell = Get_Cell_Ptr();
        if (cell != nullptr) {
            // A carried object springs no cell events, though the fence and bridge steps below
            // still apply to it.
            if (!IsBeingCarried && FootCellRows.Spring_Cell_Events != nullptr) {
                FootCellRows.Spring_Cell_Events(*this, *cell);
            }
            if (FootCellRows.Laser_Fence != nullptr) {
                FootCellRows.Laser_Fence(*this, *cell);
            }
            // An object still flagged as on a bridge in a cell without a deck has nothing under it
            // and falls.
            if (OnBridge && (cell->Flags2 & CELL2_BRIDGE_DECK) == 0) {
                Fall();
            }
        }
        // The steps above can end the object, as a laser fence does, so nothing further may be
        // done with it, the base class call included.
        if (!IsActive) {
            return;
        }
        // After Un_Init the object must not be used again, hence the immediate return.
        if (!TheMap.In_Local_Area(here, true) && Can_Leave_Map()) {
            Un_Init();
            return;
        }
        if (IsSelected && Owner != PlayerPtr && cell != nullptr && cell->Is_Shrouded()) {
            Unselect();
        }
    }
    if (CurrentWaypointPath != -1) {
        const WaypointClass* const waypoint = Player_Waypoint(CurrentWaypointPath, CurrentWaypoint);
        // The path or the waypoint no longer exists for the player, so all four fields are cleared
        // together and the object stops following.
        if (waypoint == nullptr) {
            CurrentWaypointPath = -1;
            CurrentWaypoint = 0;
            WaypointCell = Cell();
            WaypointOffset = Cell();
        } else if (Cell_Plus(Waypoint_Cell(*waypoint), WaypointOffset) != WaypointCell) {
            Head_For_Waypoint(CurrentWaypointPath, CurrentWaypoint);
        }
    }
    TechnoClass::Per_Cell_Process(kind);
}

// ---- Waypoints ----

void FootClass::Set_Waypoint_Path(int32_t path, int32_t waypoint)
{
    // Only records the path and gives no order; Head_For_Waypoint does that. If the waypoint
    // cannot be found, WaypointCell stays empty and the next Per_Cell_Process ends the following.
    if (path == -1) {
        CurrentWaypointPath = -1;
        CurrentWaypoint = 0;
        WaypointCell = Cell();
    } else {
        CurrentWaypointPath = path;
        // The index is narrowed to eight signed bits, so it has to stay within 127.
        CurrentWaypoint = int8_t(waypoint);
        const WaypointClass* const point = Player_Waypoint(path, waypoint);
        WaypointCell = point != nullptr ? Waypoint_Cell(*point) : Cell();
    }
    WaypointOffset = Cell();
}

void FootClass::Advance_Waypoint()
{
    if (CurrentWaypointPath == -1 || PlayerPtr == nullptr || CurrentWaypointPath < 0 ||
        CurrentWaypointPath >= HouseClass::WAYPOINT_PATH_COUNT) {
        return;
    }
    WaypointPathClass* const path = PlayerPtr->WaypointPaths[CurrentWaypointPath];
    if (path == nullptr) {
        return;
    }
    // The path hands out waypoints by pointer, so the result is turned back into an index with ID.
    // Without a next waypoint the object keeps the one it has.
    const WaypointClass* const next = path->Get_Next_Waypoint(path->Get_Waypoint(CurrentWaypoint));
    if (next != nullptr) {
        Head_For_Waypoint(CurrentWaypointPath, path->Waypoints.ID(*next));
    }
}

void FootClass::Head_For_Waypoint(int32_t path, int32_t index)
{
    // Tries three things in turn: a click on a hostile object in the cell, a click on an allied
    // building that can repair or reload this object, and last a move to a free cell nearby. An
    // unknown waypoint changes nothing.
    const WaypointClass* const waypoint = Player_Waypoint(path, index);
    if (waypoint == nullptr) {
        return;
    }
    CurrentWaypointPath = path;
    CurrentWaypoint = int8_t(index);
    WaypointCell = Waypoint_Cell(*waypoint);

    CellClass* const cell = TheMap[WaypointCell];
    TechnoClass* standing = nullptr;
    // Takes the first techno in the cell other than the object itself; whatever follows it in the
    // list is not considered.
    for (ObjectClass* object = cell->FirstObject; object != nullptr && standing == nullptr; object = object->Next) {
        if (object != this) {
            standing = dynamic_cast<TechnoClass*>(object);
        }
    }
    if (standing != nullptr) {
        const ActionType action = What_Action_Object(standing, true);
        // These actions would change the selection instead of giving an order, so they never lead
        // to an object click here.
        const bool selects = action == ActionType::Select || action == ActionType::ToggleSelect;
        if (Owner != nullptr && !Owner->Is_Ally(standing)) {
            // When the action is only a move or a refused move, the object in the cell is
            // disregarded and the cell order below applies.
            if (!selects && action != ActionType::Move && action != ActionType::NoMove) {
                Active_Click_With_Object(action, standing, 0, 0);
                WaypointOffset = Cell();
                return;
            }
        } else if (auto* const building = dynamic_cast<BuildingClass*>(standing)) {
            const auto* const type = dynamic_cast<const BuildingTypeClass*>(building->Techno_Type_Class());
            const TechnoTypeClass* const own = Techno_Type_Class();
            // Repair needs damage and is not for infantry; reloading needs less ammunition than
            // the type holds. An object in full health with 2 of 5 rounds thus still stops at a
            // building with UnitReload.
            const bool repairs = type != nullptr && type->UnitRepair && Health_Ratio() < 1.0 &&
                                 Get_RTTI() != RTTI_INFANTRY;
            const bool reloads = type != nullptr && type->UnitReload && own != nullptr && Ammo < own->Ammo;
            if ((repairs || reloads) && PlayerPtr != nullptr && PlayerPtr->Is_Ally(building) && !selects) {
                Active_Click_With_Object(action, standing, 0, 0);
                WaypointOffset = Cell();
                return;
            }
        }
    }
    const Cell free = Nearby_Free_Cell(WaypointCell);
    if (free != Cell()) {
        // The offset is kept apart from the waypoint's own cell. With the waypoint at (10, 10) and
        // the free cell at (11, 10) it is (1, 0), and the goal below becomes (11, 10).
        WaypointOffset = Cell(int16_t(free.X - WaypointCell.X), int16_t(free.Y - WaypointCell.Y));
    }
    const Cell goal = Cell_Plus(WaypointCell, WaypointOffset);
    // A waypoint reached is no click of the player's: no flash.
    DisplayClass::MoveFlash = false;
    // Keys are ignored, both here and in the click itself, so a modifier the player happens to
    // hold does not turn the move into another order.
    Active_Click_With_Cell(What_Action_Cell(goal, false, true), goal, true);
    DisplayClass::MoveFlash = true;
}

// ---- Planned destinations ----

void FootClass::Queue_Planned(AbstractClass* target)
{
    // Planning the object itself as target closes the plan into a loop and is not queued. On an
    // empty queue there is nothing to loop, so it is added like any other target.
    if (target == this && PlannedQueue.Count() > 0) {
        IsPlannedLoop = true;
    } else {
        if (PlannedQueue.Count() == 0) {
            IsPlannedLoop = false;
        }
        PlannedQueue.Add(target);
    }
    // Only an object on guard without a destination is set going at once; otherwise the new target
    // waits in the queue.
    if (Destination != nullptr || Mission != MISSION_GUARD) {
        return;
    }
    const auto* const dock = dynamic_cast<const BuildingClass*>(Contact_With(0));
    const auto* const dock_type =
        dock != nullptr ? dynamic_cast<const BuildingTypeClass*>(dock->Techno_Type_Class()) : nullptr;
    // An object in contact with a weapons factory is left alone, so that planning does not disturb
    // it there.
    if (dock_type == nullptr || !dock_type->WeaponsFactory) {
        Enter_Idle_Mode(false, true);
    }
}

void FootClass::Next_Planned()
{
    if (Destination != nullptr || PlannedQueue.Count() == 0) {
        return;
    }
    // Held in a local because the entry is deleted before a loop adds it again at the end: A, B, C
    // becomes B, C, A.
    AbstractClass* const next = PlannedQueue[0];
    Assign_Destination(next, true);
    PlannedQueue.Delete(0);
    if (IsPlannedLoop) {
        PlannedQueue.Add(next);
    }
}

// ---- Resource searches ----

namespace {

// Whether the object may go for the cell: inside the local area, in a zone
// it reaches, not refused, and not shrouded for an object that avoids the
// shroud in a campaign.
bool Is_Reachable_Field(FootClass& foot, const Cell& at, LandType land, int32_t least_overlay)
{
    // The land type first: most cells of a ring fail it.
    CellClass* const cell = TheMap[at];
    if (cell->LandType != land || cell->OverlayData < least_overlay || cell == &MapClass::NullCell ||
        !TheMap.In_Local_Area(at, true)) {
        return false;
    }
    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    // Reachability is judged from the object's present cell and from whether it stands on a
    // bridge, so the answer can change as it moves.
    if (type != nullptr &&
        !TheMap.Is_Zone_Reachable(foot.Get_Cell(), at, type->MovementZone, foot.OnBridge, false, false)) {
        return false;
    }
    // Zero means the cell can be entered; every other answer rules it out.
    if (foot.Can_Enter_Cell(cell, -1, -1, 0, 1) != 0) {
        return false;
    }
    return !(Session.Type == GAME_NORMAL && FootCellRows.Avoids_Shroud != nullptr && FootCellRows.Avoids_Shroud(foot) &&
             cell->Is_Shrouded());
}

// Rings r = 1 .. radius - 1 around the object; the first ring holding a
// candidate gives its richest cell (the first found of equals).
Cell Ring_Search(FootClass& foot, int32_t radius, LandType land, int32_t least_overlay)
{
    const Cell centre = foot.Get_Cell();
    // The object's own cell is not looked at, and the radius itself is left out: a radius of 3
    // searches rings 1 and 2, a radius of 1 none.
    for (int32_t r = 1; r < radius; ++r) {
        Cell best;
        // Starting below zero lets a cell of value 0 count as found.
        int32_t best_value = -1;
        auto consider = [&](int32_t x, int32_t y) {
            const Cell at{int16_t(x), int16_t(y)};
            if (!Is_Reachable_Field(foot, at, land, least_overlay)) {
                return;
            }
            const int32_t value = TheMap[at]->Get_Xelorite_Value();
            if (value > best_value) {
                best_value = value;
                best = at;
            }
        };
        // Walks the four sides at once, so corners come up twice: ring 1 makes 12 calls for 8
        // cells. That does no harm, as only a strictly greater value replaces the best.
        for (int32_t i = -r; i <= r; ++i) {
            consider(centre.X + i, centre.Y - r);
            consider(centre.X + i, centre.Y + r);
            consider(centre.X - r, centre.Y + i);
            consider(centre.X + r, centre.Y + i);
        }
        // Distance goes before richness: a richer cell in a farther ring is not seen once this
        // ring has a candidate.
        if (best_value >= 0) {
            return best;
        }
    }
    return Cell();
}

// Sends the object to the found cell; true when it already stands there.
bool Go_To(FootClass& foot, const Cell& found)
{
    // The empty cell is the searches' way of saying that nothing was found. False therefore means
    // either no field or one the object has just been sent to.
    if (found == Cell()) {
        return false;
    }
    if (found == foot.Get_Cell()) {
        return true;
    }
    foot.Assign_Destination(TheMap[found], true);
    return false;
}

}  // namespace

Cell FootClass::Search_For_Xelorite(int32_t radius, bool)
{
    CellClass* const own = Get_Cell_Ptr();
    // The own cell is tested here because the ring search leaves it out; it is accepted without
    // the reachability tests.
    if (own != nullptr && own->LandType == LAND_XELORITE) {
        return Get_Cell();
    }
    return Ring_Search(*this, radius, LAND_XELORITE, 0);
}

Cell FootClass::Search_For_Weeds(int32_t radius)
{
    return Ring_Search(*this, radius, LAND_WEEDS, WEEDS_RIPE);
}

bool FootClass::Go_To_Xelorite(int32_t radius, bool flag)
{
    // An object with a destination is not searched for, and the result is then false. True means
    // that it already stands on the field.
    return Destination == nullptr && Go_To(*this, Search_For_Xelorite(radius, flag));
}

bool FootClass::Go_To_Weeds(int32_t radius)
{
    return Destination == nullptr && Go_To(*this, Search_For_Weeds(radius));
}
