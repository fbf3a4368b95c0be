// The mouse over the map view: what lies under it, what a click would do,
// the cursor that shows it, the band and the orders a click gives.
#include <cmath>

#include "ai/house.h"
#include "ai/house_rows.h"
#include "ai/super.h"
#include "app/globals.h"
#include "display/action_type.h"
#include "display/map_mouse_rows.h"
#include "display/mouse.h"
#include "display/mouse_type.h"
#include "display/screen_rows.h"
#include "display/tactical.h"
#include "game/event.h"
#include "game/queue.h"
#include "game/keyboard.h"
#include "game/main_loop.h"
#include "game/selection.h"
#include "graphics/mouse/mouse_cursor.h"
#include "graphics/surface/ddraw_setup.h"
#include "io/text/string_table.h"
#include "map/cell.h"
#include "objects/core/game_flags.h"
#include "objects/core/object_type.h"
#include "objects/core/rtti.h"
#include "objects/core/target.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/units/building.h"
#include "platform/win32/input.h"
#include "rules/building_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/super_weapon_type.h"
#include "scenario/scenario.h"

// The entries are hooks that may be null; the code below tests each one before it calls it.
MapMouseRowTable MapMouseRows;
// The one gadget that covers the map view. Tactical_Click_Gadget hands out its address, so it is a
// static object and must not be deleted.
DisplayClass::TacticalClass DisplayClass::TacticalButton;

namespace {

constexpr const char* PLANS_BEACONS = "Running/input/drawing plans, player list, beacons";
// A band starts once the mouse moved this far from the press.
constexpr int32_t BAND_START_DISTANCE = 4;
// Frames during which a fresh selection ignores further answers.
constexpr int32_t SELECTION_PAUSE_FRAMES = 25;
constexpr int32_t OUT_LIST_SIZE = 128;
constexpr uint32_t CELL_FLAG_BRIDGE = 0x100;
constexpr uint16_t KEY_SHIFT = 0x10;
// Objects of this kind take no click while a game runs.
constexpr RTTIType IGNORED_KIND = RTTIType(5);

bool Is_Players_House(const HouseClass* house)
{
    return house != nullptr && house->Is_Player_Control();
}

// Accepts null, so callers can test ownership and then use the object in the same condition.
bool Owned_By_Player(const ObjectClass* object)
{
    return object != nullptr && Is_Players_House(object->Owner_House());
}

// The cast is valid only because the kind is tested first; null and other kinds give null.
BuildingClass* As_Building(ObjectClass* object)
{
    return object != nullptr && object->Get_RTTI() == RTTI_BUILDING ? static_cast<BuildingClass*>(object) : nullptr;
}

bool Shift_Held()
{
    return Keyboard != nullptr && Keyboard->Down(KEY_SHIFT);
}

// The player's sensors cover the cell.
bool Sensed_By_Player(const Cell& cell)
{
    // The house ID indexes the cell's sensor counters, so an ID outside 0 to HOUSE_COUNTERS - 1
    // counts as not sensed.
    if (PlayerPtr == nullptr || PlayerPtr->ID < 0 || PlayerPtr->ID >= CellClass::HOUSE_COUNTERS) {
        return false;
    }
    return TheMap[cell]->SensorCounts[PlayerPtr->ID] > 0;
}

// Cloaked or invisible objects and hidden buildings stay unseen by the mouse.
bool Hidden_From_Player(ObjectClass* object)
{
    TechnoClass* const techno = As_Techno(object);
    if (techno == nullptr) {
        return false;
    }
    const TechnoTypeClass* const type = techno->Techno_Type_Class();
    // Sensors uncover only a cloaked object. An object whose type is Invisible stays hidden even
    // in a sensed cell.
    if ((techno->CloakState == 2 && !Sensed_By_Player(object->Get_Cell())) || (type != nullptr && type->Invisible)) {
        return true;
    }
    BuildingClass* const building = As_Building(object);
    return building != nullptr && building->Type != nullptr && building->Type->InvisibleInGame;
}

// The objects the selection box walks offer themselves here.
void Band_Filter(ObjectClass& object)
{
    // A band takes only objects that are on the map, belong to the player and agree to be
    // selected.
    if (object.InLimbo || !Owned_By_Player(&object) || !object.Can_Player_Select()) {
        return;
    }
    if (BuildingClass* const building = As_Building(&object)) {
        const BuildingTypeClass* const type = building->Type;
        // Buildings stay out of a band unless their type can undeploy into something and is not in
        // the BuildConst list. ID answers -1 for a type that is not in the list.
        if (type == nullptr || type->UndeploysInto == nullptr ||
            (Rules != nullptr && Rules->BuildConst.ID(const_cast<BuildingTypeClass*>(type)) != -1)) {
            return;
        }
    }
    object.Select();
}

// False means the order was not queued, either because the list already holds OUT_LIST_SIZE events
// or because Add refused it. The placement code relies on this answer to keep the object in the
// player's hand.
bool Queue_Order(const EventClass& event)
{
    return OutList.Count < OUT_LIST_SIZE && OutList.Add(event);
}

}  // namespace

std::vector<RowOwner> Map_Mouse_Missing_Rows()
{
    std::vector<RowOwner> missing;
// Each hook needs its own line below: a new one in the table is not reported until it is added
// here.
#define MAP_MOUSE_ROW(name) LIST_MISSING_ROW(missing, MapMouseRows, name, PLANS_BEACONS)
    MAP_MOUSE_ROW(Planning_Left_Press)
    MAP_MOUSE_ROW(Planning_Left_Release)
    MAP_MOUSE_ROW(Planning_Right_Press)
    MAP_MOUSE_ROW(Planning_Right_Release)
    MAP_MOUSE_ROW(Planning_Mouse_Track)
    MAP_MOUSE_ROW(Planning_Check_Selection)
    MAP_MOUSE_ROW(Planning_Check_Planner_Limit)
    MAP_MOUSE_ROW(Beacon_At)
    MAP_MOUSE_ROW(Select_Beacon)
    MAP_MOUSE_ROW(Place_Beacon)
#undef MAP_MOUSE_ROW
    return missing;
}

// With really false nothing moves and the answer tells whether the view can go that way. With
// really true the scroll is passed on and the answer is true, however far the view went. The
// distance is read but not changed.
bool DisplayClass::Scroll_Map(int32_t direction, int32_t& distance, bool really)
{
    if (distance == 0 || TacticalMap == nullptr) {
        return false;
    }
    if (!really) {
        return TacticalMap->Can_Scroll(direction) != -1;
    }
    TacticalMap->Scroll(direction, distance);
    return true;
}

bool DisplayClass::Map_Mouse_Input(const Point2D& pixel, Cell& cell, Coordinate& coord, ObjectClass*& object,
                                   bool& fogged, bool& shrouded)
{
    // The results are cleared before the first return, because callers may use them after a false
    // answer: the map gadget takes the cell without looking at the result.
    object = nullptr;
    cell = Cell();
    coord = Coordinate();
    fogged = false;
    shrouded = false;
    if (pixel.X < 0 || pixel.Y < 0 || TacticalMap == nullptr) {
        return false;
    }
    // The pixel counts from the corner of the map view, while Click_Cell wants screen coordinates.
    // With TacticalRect.X at 168, pixel 10 becomes 178.
    const Point2D screen(pixel.X + TacticalRect.X, pixel.Y + TacticalRect.Y);
    const Coordinate at = TacticalMap->Client_To_Coord(pixel);
    if (!In_Map_Coord(at)) {
        return false;
    }
    // The cell and the coordinate come from two separate queries, so do not derive one from the
    // other.
    cell = TacticalMap->Click_Cell(screen);
    coord = at;
    // A cell is 256 units wide and 128 reaches its middle: cell 10 has its centre at 2688.
    const Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
    // Without a main window no place counts as shrouded.
    shrouded = Is_Shrouded(centre) && MainWindow != nullptr;
    if (Scen != nullptr && Scen->Special.IsFogOfWar) {
        ObjectClass* const first = TheMap[cell]->FirstObject;
        BuildingClass* const building = As_Building(first);
        // If the first object in the cell is a building, its fogged image decides; otherwise the
        // fog at the cell's centre does, and the window test belongs to that second case alone.
        fogged = building != nullptr ? building->HasFoggedImage != 0 : Is_Fogged(centre) && MainWindow != nullptr;
    }
    // The position is valid, so the answer is true, but object stays null and the caller learns
    // nothing about what lies there.
    if (shrouded || fogged) {
        return true;
    }
    object = TacticalMap->Object_At_Client(pixel);
    if (object != nullptr && Hidden_From_Player(object)) {
        object = nullptr;
    }
    return true;
}

// Tells what a click would do. The first selected object answers when there is a selection; the
// modes, the super weapon and the placement below are consulted only when nothing is selected.
ActionType DisplayClass::Get_Click_Action(Cell cell, ObjectClass* object, bool press)
{
    static_cast<void>(press);
    if (CurrentObjects.Count() > 0) {
        // The leader answers for the selection.
        ObjectClass* const leader = CurrentObjects[0];
        return object != nullptr ? leader->What_Action_Object(object, false) : leader->What_Action_Cell(cell, false, false);
    }
    // From here each later test overwrites the answer of the earlier ones, so the order of the
    // blocks is their precedence. Moving a block changes which mode wins when two are on.
    ActionType action = ActionType::None;
    BuildingClass* const building = As_Building(object);
    // A building with a fogged image cannot be picked, even if it would let the player select it.
    if (object != nullptr && !Hidden_From_Player(object) && object->Can_Player_Select() &&
        (building == nullptr || building->HasFoggedImage == 0)) {
        action = ActionType::Select;
    }
    // One level is a quarter of a bridge's height, so level 2 gives half of BRIDGE_HEIGHT.
    // Multiplying before dividing keeps the remainder from being lost at each level.
    const Coordinate centre(cell.X * 256 + 128, cell.Y * 256 + 128,
                            TheMap[cell]->Level * ObjectClass::BRIDGE_HEIGHT / 4);
    if (MapMouseRows.Beacon_At != nullptr && MapMouseRows.Beacon_At(centre)) {
        action = ActionType::SelectBeacon;
    }
    if (RepairModeOn) {
        // Eaten stands for a possible repair here: Mouse_Left_Release turns it into a REPAIR order
        // for a building. The ownership test comes first because it also catches a null object.
        action = Owned_By_Player(object) && object->Can_Repair() ? ActionType::Eaten : ActionType::NoRepair;
    }
    if (PowerModeOn) {
        const BuildingTypeClass* const type = building != nullptr ? building->Type : nullptr;
        // Power can be switched only on the player's own selectable building whose type allows it
        // and which either drains power or is marked as Powered.
        const bool toggles = type != nullptr && Owned_By_Player(building) && building->Can_Player_Select() &&
                             type->TogglePower && (type->PowerDrain > 0 || type->Powered);
        action = toggles ? ActionType::TogglePower : ActionType::NoTogglePower;
    }
    // Looked up outside waypoint mode too, because the fallback near the end needs it.
    WaypointClass* const waypoint = PlayerPtr != nullptr ? PlayerPtr->Find_Path_Waypoint(cell) : nullptr;
    if (WaypointModeOn) {
        // A waypoint being dragged comes first, then one already in the cell, then adding a new
        // one. MarZolBug is the answer when none of these is possible.
        if (WaypointSaveTarget != nullptr) {
            action = ActionType::DragWaypoint;
        } else if (waypoint != nullptr) {
            action = ActionType::SelectWaypoint;
        } else if (PlayerPtr != nullptr && PlayerPtr->Can_Extend_Waypoint_Path() && In_Local_Area(cell, true)) {
            action = ActionType::PlaceWaypoint;
        } else {
            action = ActionType::MarZolBug;
        }
    }
    if (BeaconModeOn) {
        action = ActionType::PlaceBeacon;
    }
    if (SellModeOn) {
        // A building is tried first. If it cannot be sold, or there is none, the cell may still
        // hold a wall to sell.
        if (Owned_By_Player(object) && building != nullptr && building->Type != nullptr && !building->Type->Unsellable) {
            action = ActionType::Sell;
        } else {
            CellClass* const at = TheMap[cell];
            // An index outside the registry, such as a negative one, counts as no overlay.
            const OverlayTypeClass* const overlay =
                at->OverlayTypeIndex >= 0 && at->OverlayTypeIndex < OverlayTypeRegistry.Count()
                    ? OverlayTypeRegistry[at->OverlayTypeIndex]
                    : nullptr;
            const HouseClass* const owner = HouseClass::Find_By_ID(at->OverlayOwnerIndex);
            // A wall can be sold only where the player sees it, and only if its owner is a house
            // the player controls.
            const bool wall = overlay != nullptr && overlay->Wall && !at->Is_Shrouded() && !at->Is_Fogged() &&
                              Is_Players_House(owner);
            action = wall ? ActionType::Sell : ActionType::NoSell;
        }
    }
    if (TargetingWeapon >= 0 && TargetingWeapon < SuperWeaponTypeHeap.Count()) {
        // The weapon may answer None, in which case the action found so far stands.
        const ActionType special = SuperWeaponTypeHeap[TargetingWeapon]->What_Action(cell, object);
        if (special != ActionType::None) {
            action = special;
        }
    }
    // Outside the modes a click on a path's waypoint opens waypoint mode, but only if nothing else
    // claimed the cell.
    if (action == ActionType::None && waypoint != nullptr) {
        action = ActionType::EnterWaypointMode;
    }
    // While something is being placed there is no click action; Mouse_Left_Release handles the
    // placement before it looks at the action.
    if (PlaceType != nullptr) {
        action = ActionType::None;
    }
    return action;
}

// Chooses the cursor for an action. Under the shroud many actions fall back to a neutral cursor,
// which is the second argument of pick. MOUSE_COUNT is no shape: it tells Mouse_Left_Press to
// leave the cursor as it is.
MouseType DisplayClass::Action_Mouse(ActionType action, bool shrouded)
{
    using A = ActionType;
    const auto pick = [shrouded](MouseType visible, MouseType hidden) { return shrouded ? hidden : visible; };
    switch (action) {
    case A::Move:
        return MOUSE_MOVE;
    case A::NoMove: {
        const ObjectClass* const first = CurrentObjects.Count() > 0 ? CurrentObjects[0] : nullptr;
        const TechnoTypeClass* const type = first != nullptr ? first->Techno_Type_Class() : nullptr;
        // A first selected object whose type may move into the shroud gets the move cursor there,
        // although the action says that it cannot move.
        const bool to_shroud = first != nullptr && first->IsActive && type != nullptr && type->MoveToShroud;
        return pick(MOUSE_NO_MOVE, to_shroud ? MOUSE_MOVE : MOUSE_NO_MOVE);
    }
    case A::Enter:
    case A::Capture:
    case A::Repair:
    case A::EnterTunnel:
        return pick(MOUSE_ENTER, MOUSE_NORMAL);
    case A::Self:
    case A::AreaAttack:
        return pick(MOUSE_SELF, MOUSE_NORMAL);
    case A::Attack: {
        // The plain move cursor hides that there is something to attack under the shroud.
        if (shrouded) {
            return MOUSE_MOVE;
        }
        // The range cursor needs exactly one selected object, as several could differ in range.
        ObjectClass* const first = CurrentObjects.Count() == 1 ? CurrentObjects[0] : nullptr;
        TechnoClass* const techno = As_Techno(first);
        // The action carries no target, so the object is looked up again under the mouse.
        // Object_At_Client counts from the corner of the view, hence the subtraction.
        ObjectClass* const target = TacticalMap != nullptr && Mouse != nullptr
                                        ? TacticalMap->Object_At_Client(Point2D(Mouse->Get_Mouse_X() - TacticalRect.X,
                                                                                Mouse->Get_Mouse_Y() - TacticalRect.Y))
                                        : nullptr;
        const bool in_range = techno != nullptr && techno->IsActive && target != nullptr &&
                              techno->In_Range(target, techno->Get_Weapon_Index(target));
        return in_range ? MOUSE_ATTACK_IN_RANGE : MOUSE_ATTACK;
    }
    case A::Harvest:
        return pick(MOUSE_ATTACK, MOUSE_NORMAL);
    case A::Select:
    case A::ToggleSelect:
        return pick(MOUSE_SELECT, MOUSE_NORMAL);
    case A::SelectBeacon:
        return MOUSE_SELECT;
    case A::Eaten:
        return pick(MOUSE_EATEN, MOUSE_NO_REPAIR);
    case A::Sell:
        return pick(MOUSE_SELL, MOUSE_NO_SELL);
    case A::SellUnit:
        return pick(MOUSE_SELL_UNIT, MOUSE_NO_SELL);
    case A::NoSell:
        return MOUSE_NO_SELL;
    case A::NoRepair:
    case A::NoGRepair:
        return MOUSE_NO_REPAIR;
    case A::Sabotage:
    case A::Detonate:
    case A::DetonateAll:
    case A::Demolish:
        return pick(MOUSE_SABOTAGE, MOUSE_NORMAL);
    case A::Tote:
    case A::Heal:
    case A::TogglePower:
    case A::NoTogglePower:
    case A::PlaceWaypoint:
    case A::MarZolBug:
    case A::EnterWaypointMode:
    case A::FollowWaypoint:
    case A::SelectWaypoint:
    case A::LoopWaypointPath:
    case A::AttackWaypoint:
    case A::PatrolWaypoint:
        return MOUSE_WAYPOINT;
    case A::EnterWaypoint:
        return pick(MOUSE_WAYPOINT, MOUSE_PLACE_BEACON);
    case A::Nuke:
        return MOUSE_NUKE;
    case A::GuardArea:
        return MOUSE_GUARD_AREA;
    case A::Damage:
        // Over visible ground the current cursor is kept; only the shrouded case sets one.
        return pick(MOUSE_COUNT, MOUSE_NORMAL);
    case A::GRepair:
        return pick(MOUSE_GREPAIR, MOUSE_NORMAL);
    case A::NoDeploy:
        return MOUSE_NO_DEPLOY;
    case A::NoEnter:
        return MOUSE_NO_ENTER;
    case A::NoEnterTunnel:
        return pick(MOUSE_NORMAL, MOUSE_NO_ENTER);
    case A::IronCurtain:
        return MOUSE_IRON_CURTAIN;
    case A::LightningStorm:
        return MOUSE_LIGHTNING_STORM;
    case A::ChronoSphere:
    case A::ChronoWarp:
        return MOUSE_CHRONO;
    case A::ParaDrop:
    case A::AmerParaDrop:
        return MOUSE_PARA_DROP;
    case A::TavoBomb:
        return pick(MOUSE_TAVO_BOMB, MOUSE_NORMAL);
    case A::NoTavoBomb:
        return pick(MOUSE_NO_MOVE, MOUSE_NORMAL);
    case A::DisarmBomb:
        return MOUSE_DISARM_BOMB;
    case A::PlaceBeacon:
        return MOUSE_PLACE_BEACON;
    case A::AttackMoveNav:
    case A::AttackMoveTar:
        return MOUSE_ATTACK_MOVE;
    // None and the actions without a case of their own end here.
    default:
        return MOUSE_NORMAL;
    }
}

void DisplayClass::Mouse_Right_Down(const Point2D&) {}

// Arms a band without showing it; Mouse_Left_Held starts it once the mouse has moved far enough.
// In the modes tested here a press belongs to the mode or the placement, so no band is armed.
// Start and end are equal until the drag begins.
void DisplayClass::Start_Drag_Band(const Point2D& pixel)
{
    if (RepairModeOn || SellModeOn || PowerModeOn || TargetingWeapon != -1 || PlaceType != nullptr) {
        return;
    }
    BandPending = true;
    BandStart = pixel;
    BandEnd = pixel;
}

// Sets the cursor for the action under the mouse and moves a dragged waypoint along. It also
// disarms a waiting band, so Start_Drag_Band has to be called after it for a drag to begin. The
// action is changed only in this copy; the caller's value stays as it was.
void DisplayClass::Mouse_Left_Press(Cell cell, bool shrouded, ObjectClass* object, ActionType action, bool from_radar)
{
    BandPending = false;
    WaypointClass* const waypoint = PlayerPtr != nullptr ? PlayerPtr->Find_Path_Waypoint(cell) : nullptr;
    // The dragged waypoint follows only into cells of the local area that hold no waypoint of the
    // path; elsewhere it keeps its last position.
    if (WaypointModeOn && WaypointSaveTarget != nullptr && waypoint == nullptr && In_Local_Area(cell, true)) {
        // On a bridge the waypoint lies on the deck, one BRIDGE_HEIGHT above the ground: level 4
        // with a bridge gives twice BRIDGE_HEIGHT.
        const bool bridge = (TheMap[cell]->Flags & CELL_FLAG_BRIDGE) != 0;
        *WaypointSaveTarget = Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128,
                                         TheMap[cell]->Level * ObjectClass::BRIDGE_HEIGHT / 4 +
                                             (bridge ? ObjectClass::BRIDGE_HEIGHT : 0));
    }
    // Over a waypoint the ordinary orders take their waypoint form, so that the cursor shows what
    // the path would do.
    if (waypoint != nullptr) {
        switch (action) {
        case ActionType::Move:
        case ActionType::NoMove:
            action = ActionType::FollowWaypoint;
            break;
        case ActionType::Enter:
        case ActionType::Capture:
        case ActionType::Repair:
            action = ActionType::EnterWaypoint;
            break;
        case ActionType::Attack:
        case ActionType::Harvest:
            action = ActionType::AttackWaypoint;
            break;
        default:
            break;
        }
    }
    // This depends on the order of the enum: whatever stands between PlaceWaypoint and
    // PatrolWaypoint is treated as a path action.
    if (action >= ActionType::PlaceWaypoint && action <= ActionType::PatrolWaypoint && PlayerPtr != nullptr) {
        Set_Path_Colors(PlayerPtr->CurrentWaypointPath);
    }
    // This follows the waypoint step, so a Move that has become FollowWaypoint is no longer turned
    // into an attack move.
    if (Is_Attack_Move_Active()) {
        if (action == ActionType::Move) {
            action = ActionType::AttackMoveNav;
        } else if (action == ActionType::Attack) {
            action = ActionType::AttackMoveTar;
        }
    }
    const MouseType shape = Action_Mouse(action, shrouded);
    if (shape != MOUSE_COUNT) {
        Set_Default_Mouse(shape, from_radar);
    }
}

// Runs while the button is down. A running band follows the mouse, an armed one is started when
// the mouse is far enough from the press, and otherwise nothing happens.
void DisplayClass::Mouse_Left_Held(const Point2D& pixel)
{
    if (BandDragging && !WaypointModeOn && !BeaconModeOn) {
        // The end is kept inside the view, so a band can be drawn on while the mouse is beyond the
        // edge: in a view 800 wide, pixel 900 becomes 799.
        const Point2D end(std::clamp(pixel.X, 0, TacticalRect.Width - 1), std::clamp(pixel.Y, 0, TacticalRect.Height - 1));
        // A still mouse asks for no redraw.
        if (end != BandEnd) {
            BandEnd = end;
            if (TacticalMap != nullptr) {
                Flag_To_Redraw(0);
                TacticalMap->Band_Update(end);
            }
        }
        return;
    }
    if (!BandPending) {
        return;
    }
    const double dx = pixel.X - BandStart.X;
    const double dy = pixel.Y - BandStart.Y;
    // The distance is cut to a whole number before the comparison, so it has to reach 5: a move of
    // (3, 3) is about 4.24, becomes 4 and waits, while (3, 4) gives 5 and starts the band.
    if (int32_t(std::sqrt(dx * dx + dy * dy)) <= BAND_START_DISTANCE) {
        return;
    }
    // The drag state is set in waypoint and beacon mode too, but no band is shown there.
    BandDragging = true;
    BandPending = false;
    if (!WaypointModeOn && !BeaconModeOn) {
        if (TacticalMap != nullptr) {
            Flag_To_Redraw(0);
            TacticalMap->Band_Start(BandStart);
            // The end still equals the start here, so the band opens with no size and takes the
            // mouse position on the next call.
            TacticalMap->Band_Update(BandEnd);
        }
        Override_Mouse_Shape(MOUSE_NORMAL, false);
    }
}

// Carries out a click or ends a drag. A placement is tried first and always returns; then a band
// is closed, which returns unless it was empty and Shift was up; only after that does the action
// count.
void DisplayClass::Mouse_Left_Release(const Coordinate&, Cell cell, ObjectClass* object, ActionType action,
                                      bool from_radar)
{
    // The click then falls through to the cell under the object.
    if (object != nullptr && object->Get_RTTI() == IGNORED_KIND && GameActive) {
        object = nullptr;
    }
    if (PlaceType != nullptr && PlaceObject != nullptr) {
        const bool is_building = PlaceType->Get_RTTI() == RTTI_BUILDINGTYPE;
        // For a building the adjacency is worked out again at the moment of the click. Other kinds
        // use the value CursorAdjacent already has.
        if (is_building) {
            const Cell corner(CursorCell.X + CursorOffset.X, CursorCell.Y + CursorOffset.Y);
            // A missing cursor shape or hook means not adjacent.
            CursorAdjacent = CursorList != nullptr && ScreenRows.Adjacent_To_Base != nullptr &&
                             ScreenRows.Adjacent_To_Base(*PlaceType, PlaceHouse, CursorList, corner);
            BuildingClass* const clicked = As_Building(object);
            // A building dropped on one that accepts it as an upgrade needs no free place next to
            // the base, so it counts as adjacent.
            if (!CursorAdjacent && clicked != nullptr &&
                Building_Accepts_Upgrade(*clicked, *static_cast<BuildingTypeClass*>(PlaceType), PlayerPtr)) {
                CursorAdjacent = true;
            }
        }
        // A refused place leaves the placement fields alone, and the player can try another cell.
        if (!CursorAdjacent || !CursorUnshrouded) {
            if (HouseRows.Speak_Name != nullptr) {
                HouseRows.Speak_Name("EVA_CannotDeployHere", -1, -1);
            }
            return;
        }
        TechnoTypeClass* const type = static_cast<TechnoTypeClass*>(PlaceObject->Techno_Type_Class());
        const Cell corner(CursorCell.X + CursorOffset.X, CursorCell.Y + CursorOffset.Y);
        const bool naval = type != nullptr && type->Naval;
        // The event carries the kind and the heap ID instead of a pointer; -1 stands for a missing
        // type. The corner is the cursor cell plus its offset, not the cell that was clicked.
        const EventClass place(PlaceHouse, EventType::PLACE, PlaceType->Get_RTTI(),
                               type != nullptr ? type->Get_Heap_ID() : -1, uint32_t(naval ? 1 : 0), corner);
        if (!Queue_Order(place)) {
            // The order was lost: the placement stays with the player.
            if (Rules != nullptr && HouseRows.Play_Sound != nullptr) {
                HouseRows.Play_Sound(Rules->ScoldSound, 1.0f, 0);
            }
            return;
        }
        // Only once the order is queued does the placement move to the Queued fields. They must be
        // filled before the Place fields are cleared, and the queued shape still needs PlaceType.
        QueuedType = PlaceType;
        QueuedObject = PlaceObject;
        QueuedCell = CursorCell;
        QueuedOffset = CursorOffset;
        QueuedHouse = PlaceHouse;
        Set_Queued_Shape(PlaceType->Occupy_List(true));
        Set_Cursor_Shape(nullptr);
        PlaceObject = nullptr;
        PlaceType = nullptr;
        PlaceHouse = -1;
        return;
    }

    if (BandDragging) {
        Flag_To_Redraw(0);
        const bool shift = Shift_Held();
        // Asked before the selection changes, because the answer decides both whether the old
        // selection goes and whether the click ends here.
        const bool holds = TacticalMap != nullptr && TacticalMap->Band_Has_Objects();
        // A band that holds objects replaces the selection; with Shift it adds to it, and an empty
        // band leaves it alone.
        if (!shift && holds && ScreenRows.Unselect_All != nullptr) {
            ScreenRows.Unselect_All();
        }
        if (TacticalMap != nullptr) {
            // Band_Filter is called for the objects in the band and selects those that pass.
            TacticalMap->Band_Select(Band_Filter);
        }
        TechnoClass::SelectionPause.Start(SELECTION_PAUSE_FRAMES);
        BandDragging = false;
        BandPending = false;
        Set_Default_Mouse(MOUSE_NORMAL, from_radar);
        if (ScreenRows.Radar_Ignore_Release != nullptr) {
            ScreenRows.Radar_Ignore_Release();
        }
        // An empty band without Shift goes on as an ordinary click at the place of release.
        if (shift || holds) {
            return;
        }
    }

    if (action == ActionType::ToggleSelect && object != nullptr && CurrentObjects.Count() > 0 &&
        Owned_By_Player(object)) {
        if (object->IsSelected) {
            object->Unselect();
        } else {
            object->Select();
        }
        action = ActionType::Select;
    }
    // An object that can be selected, but is not yet, is picked even when the action is None.
    const bool plain_select = action == ActionType::None && object != nullptr && object->Can_Player_Select() &&
                              !object->IsSelected;
    if (object != nullptr && (action == ActionType::Select || plain_select)) {
        if (ScreenRows.Unselect_All != nullptr) {
            ScreenRows.Unselect_All();
        }
        object->Select();
        Set_Default_Mouse(MOUSE_NORMAL, from_radar);
        TechnoClass::SelectionPause.Start(SELECTION_PAUSE_FRAMES);
    } else if (action == ActionType::SelectBeacon) {
        if (MapMouseRows.Select_Beacon != nullptr) {
            MapMouseRows.Select_Beacon(Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128,
                                                  TheMap[cell]->Level * ObjectClass::BRIDGE_HEIGHT / 4));
        }
    } else if (action != ActionType::None && action != ActionType::Select && action != ActionType::ToggleSelect) {
        using A = ActionType;
        // These actions belong to a mode, a super weapon or a beacon rather than to orders for
        // units, so they skip the planning checks.
        const bool mode_action = action == A::Eaten || action == A::Sell || action == A::SellUnit ||
                                 action == A::NoSell || action == A::NoRepair || action == A::TogglePower ||
                                 action == A::NoTogglePower || action == A::Nuke || action == A::IronCurtain ||
                                 action == A::LightningStorm || action == A::ChronoSphere ||
                                 action == A::ChronoWarp || action == A::ParaDrop || action == A::AmerParaDrop ||
                                 action == A::PlaceBeacon;
        // A missing planning hook counts as consent. The planner limit is asked only after the
        // selection check has agreed.
        const bool planning_passes =
            mode_action ||
            ((MapMouseRows.Planning_Check_Selection == nullptr || MapMouseRows.Planning_Check_Selection()) &&
             (MapMouseRows.Planning_Check_Planner_Limit == nullptr || MapMouseRows.Planning_Check_Planner_Limit()));
        if (planning_passes) {
            // The selected objects get the action first; the branches below then queue the orders
            // that the house itself gives. With an empty selection this call sends nothing.
            Do_Selection_Action(object, cell, action);
            TechnoClass::SelectionPause.Start(SELECTION_PAUSE_FRAMES);
            const int32_t house = PlayerPtr != nullptr ? PlayerPtr->ID : -1;
            BuildingClass* const building = As_Building(object);
            if (action == A::TogglePower && building != nullptr) {
                // The order is the opposite of the present state: a building with PowerFlag set is
                // sent POWEROFF.
                Queue_Order(EventClass(house, building->PowerFlag ? EventType::POWEROFF : EventType::POWERON,
                                       TargetClass(building)));
            } else if (action == A::PlaceBeacon) {
                if (MapMouseRows.Place_Beacon != nullptr) {
                    MapMouseRows.Place_Beacon(PlayerPtr, Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128,
                                                                    TheMap[cell]->Level * ObjectClass::BRIDGE_HEIGHT / 4));
                }
                // One click ends the beacon mode, whether or not there is a hook to place the
                // beacon.
                Beacon_Mode_Control(0);
                Set_Default_Mouse(MOUSE_NORMAL, from_radar);
            } else if (action == A::Eaten && building != nullptr) {
                Queue_Order(EventClass(house, EventType::REPAIR, TargetClass(building)));
            } else if (action == A::Sell && object != nullptr) {
                Queue_Order(EventClass(house, EventType::SELL, TargetClass(object)));
            } else if (action == A::Sell) {
                // With no object the sale is for the cell itself, which is how a wall is sold.
                Queue_Order(EventClass(house, EventType::SELLCELL, cell));
            } else if (action == A::SellUnit && object != nullptr &&
                       (object->Get_RTTI() == RTTI_UNIT || object->Get_RTTI() == RTTI_AIRCRAFT)) {
                Queue_Order(EventClass(house, EventType::SELL, TargetClass(object)));
            } else if (TargetingWeapon != -1 && PlayerPtr != nullptr &&
                       PlayerPtr->Super_Of_Kind(TargetingWeapon) != nullptr) {
                // Reached only when none of the branches above took the action and the player's
                // house has this weapon. The event carries the weapon's index and the target cell.
                Queue_Order(EventClass(house, EventType::SPECIAL_PLACE, uint32_t(TargetingWeapon), cell));
            }
        }
    }
    BandPending = false;
    Set_Selection_Group_State(0);
}

// Hands the action to each selected object, aimed at the object if there is one and at the cell
// otherwise. SelectionVoice is true only during the first object's turn, so that a group can
// answer once, and is set back to true at the end for later callers.
void DisplayClass::Do_Selection_Action(ObjectClass* object, Cell cell, ActionType action)
{
    SelectionVoice = true;
    // The count is read again on each turn, so a selection that shrinks during the orders does not
    // send the index past its end.
    for (int32_t i = 0; i < CurrentObjects.Count(); ++i) {
        ObjectClass* const selected = CurrentObjects[i];
        if (object != nullptr) {
            selected->Active_Click_With_Object(action, object, 0, 0);
        } else if (action != ActionType::NoMove || i == 0) {
            // A NoMove goes to the first object alone; the others are not told of a move they
            // cannot make.
            selected->Active_Click_With_Cell(action, cell, false);
        }
        SelectionVoice = false;
    }
    SelectionVoice = true;
}

// Each press cancels one thing, the first that applies in this order: placement, repair, sell,
// power, super weapon, waypoint mode, beacon mode. Only when none of them is active does it drop
// the selection. The cursor returns to normal in all cases.
void DisplayClass::Mouse_Right_Press(const Point2D&)
{
    if (PlaceType != nullptr || PlaceObject != nullptr) {
        // The house is reset together with both pointers, and the null shape takes away the
        // cursor's footprint.
        PlaceObject = nullptr;
        PlaceType = nullptr;
        PlaceHouse = -1;
        Set_Cursor_Shape(nullptr);
    } else if (RepairModeOn) {
        RepairModeOn = false;
    } else if (SellModeOn) {
        SellModeOn = false;
    } else if (PowerModeOn) {
        PowerModeOn = false;
    } else if (TargetingWeapon != -1) {
        TargetingWeapon = -1;
    } else if (WaypointModeOn) {
        // The mode's own switch writes the dragged waypoint back; it would
        // take the beacon mode with it.
        const bool beacon = BeaconModeOn;
        Waypoint_Mode_Control(0, 0);
        BeaconModeOn = beacon;
    } else if (BeaconModeOn) {
        BeaconModeOn = false;
    } else if (ScreenRows.Unselect_All != nullptr) {
        ScreenRows.Unselect_All();
    }
    Set_Default_Mouse(MOUSE_NORMAL, false);
}

// The rectangle starts empty, so the gadget covers nothing until Tactical_Click_Gadget_Place gives
// it a position and size.
DisplayClass::TacticalClass::TacticalClass()
    : GadgetClass(0, 0, 0, 0, LEFTPRESS | LEFTHELD | LEFTRELEASE | LEFTUP | RIGHTPRESS | RIGHTHELD | RIGHTRELEASE | RIGHTUP)
{
}

// Keeps the map's cursor cell under the mouse, which is what a placement later reads.
bool DisplayClass::TacticalClass::Action(uint32_t flags, int32_t& key)
{
    constexpr uint32_t BUTTON_EVENTS = LEFTPRESS | LEFTRELEASE | RIGHTPRESS | RIGHTRELEASE;
    Point2D at;
    // A press or release uses the position stored with the button event, since the mouse may have
    // moved on before it is handled. The other events use the present position.
    if ((flags & BUTTON_EVENTS) != 0 && Keyboard != nullptr) {
        at = Point2D(Keyboard->ButtonX, Keyboard->ButtonY);
    } else if (Mouse != nullptr) {
        Mouse->Get_Mouse_XY(at);
    }
    Cell cell;
    Coordinate coord;
    ObjectClass* object = nullptr;
    bool fogged = false;
    bool shrouded = false;
    // The result is not needed: when the mouse is off the map, the cell comes back in its default
    // state and the cursor goes there.
    GameMap.Map_Mouse_Input(Point2D(at.X - TacticalRect.X, at.Y - TacticalRect.Y), cell, coord, object, fogged,
                            shrouded);
    // The cursor is moved only when the cell changes, not on each event within the same cell.
    if (cell != GameMap.CursorCell) {
        Cell previous;
        GameMap.Set_Cursor_Pos(previous, cell);
    }
    return GadgetClass::Action(0, key);
}

GadgetClass* Tactical_Click_Gadget()
{
    return &DisplayClass::TacticalButton;
}

void Tactical_Click_Gadget_Place(const TRect<int32_t>& rect)
{
    // The rectangle is in screen coordinates, as Action subtracts the corner of TacticalRect from
    // the mouse position itself.
    DisplayClass::TacticalButton.Set_Position(rect.X, rect.Y);
    DisplayClass::TacticalButton.Set_Size(rect.Width, rect.Height);
}

// Finds the tip for whatever is under the mouse at the time of the call; the id plays no part.
// Null means that there is no tip.
const WideChar* Tactical_Help_Text(int32_t id)
{
    static_cast<void>(id);
    // While the view is panning the map slides under the mouse, so no tip is given.
    if (Mouse == nullptr || GameMap.Is_View_Panning()) {
        return nullptr;
    }
    Point2D at;
    Mouse->Get_Mouse_XY(at);
    Cell cell;
    Coordinate coord;
    ObjectClass* object = nullptr;
    bool fogged = false;
    bool shrouded = false;
    if (!GameMap.Map_Mouse_Input(Point2D(at.X - TacticalRect.X, at.Y - TacticalRect.Y), cell, coord, object, fogged,
                                 shrouded)) {
        return nullptr;
    }
    // The shroud has a text of its own, while a fogged place ends with a null object and so
    // without a tip.
    if (shrouded) {
        return StringTable_Fetch("TXT_SHADOW", __FILE__, __LINE__);
    }
    // Map_Mouse_Input already leaves out what the player must not see. The
    // cell itself has no tip to give for an object that is not active.
    return object != nullptr && object->IsActive ? object->Full_Name() : nullptr;
}
