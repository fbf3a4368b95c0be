// A foot object's clicks as the player's orders, its cursor and image, its
// dock test, and the drawing of its body and target lines.
#include <cstdint>

#include "ai/house.h"
#include "app/globals.h"
#include "foundation/map_constants.h"
#include "game/event.h"
#include "game/queue.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/objects/veinhole_monster.h"
#include "objects/core/foot.h"
#include "objects/core/foot_click_rows.h"
#include "objects/core/target.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"

// Turns the player's clicks into missions for a foot object and answers for its cursor, image,
// docking, cloaking and drawing. A click on a cell works out its action anew, while a click on an
// object uses the action handed in; most orders end in Player_Assign_Mission, whose result is
// passed back. Move_Target_Cell decides where a move or patrol really goes, so the goal may differ
// from the clicked cell. Steps carried out elsewhere go through FootClickRows, and image and
// target lines depend on who is looking and on the current orders.
FootClickStepRows FootClickRows;

std::vector<RowOwner> Foot_Click_Missing_Rows()
{
    constexpr const char* TACTICAL =
        "Tactical renderer, picking and band selection, overlays, pixel pulses, spotlights, spans";
    constexpr const char* RADAR = "Radar";
    constexpr const char* TEAMS = "Teams and team script actions 0–29";

    std::vector<RowOwner> list;
    LIST_MISSING_ROW(list, FootClickRows, Move_Flash_Wanted, TACTICAL);
    LIST_MISSING_ROW(list, FootClickRows, Radar_Event_Cell, RADAR);
    LIST_MISSING_ROW(list, FootClickRows, Team_Target_Rating, TEAMS);
    return list;
}

namespace {

constexpr int32_t DOCKED_RANGE = 128;

// The living veinhole monster that stands on the cell, or null.
VeinholeMonsterClass* Veinhole_On(const Cell& cell)
{
    VeinholeMonsterClass* const monster = VeinholeMonsterClass::Fetch_At(cell);
    // A monster without strength or already dying counts as none, so an attack click then goes to
    // the cell itself.
    return monster != nullptr && monster->Strength > 0 && !monster->IsDying ? monster : nullptr;
}

}  // namespace

// ---- Orders from clicks ----

CellClass* FootClass::Move_Target_Cell(const Cell& cell)
{
    CellClass* const place = TheMap[cell];
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Null tells the caller that there is no goal and no move should be ordered.
    if (place == nullptr || type == nullptr || !TheMap.In_Local_Area(cell, false)) {
        return nullptr;
    }
    // A shrouded cell is taken as it is, without the entry test or a search for a free cell, if
    // the type may move into the shroud.
    if (place->Is_Shrouded() && type->MoveToShroud) {
        return place;
    }
    // A negative height means that the object is under ground, where what stands on the cell does
    // not block the order.
    if (type->IsSubterranean && Get_Height() < 0) {
        return place;
    }
    if (Can_Enter_Cell(place, -1, Cell_Level(), 0, 1) == MOVE_OK) {
        return place;
    }
    // The cell itself is refused, so the nearest substitute is tried; an empty cell means there is
    // none.
    const Cell free = Nearby_Free_Cell(cell);
    return free != Cell() ? TheMap[free] : nullptr;
}

bool FootClass::Active_Click_With_Cell(ActionType, Cell cell, bool ignore_keys)
{
    // The action handed in is ignored and worked out for this cell, so the caller cannot force an
    // order here.
    const ActionType action = What_Action_Cell(cell, false, ignore_keys);
    CellClass* const place = TheMap[cell];
    if (place == nullptr) {
        return false;
    }
    // A refused move is let through even outside the local area. Move_Target_Cell then gives null,
    // and the click is taken without an order.
    if (action != ActionType::NoMove && !TheMap.In_Local_Area(cell, false)) {
        return false;
    }
    switch (action) {
    case ActionType::Move:
    case ActionType::AttackMoveNav:
        // The flash marks the clicked cell, even when the object is sent to a free cell beside it.
        // Head_For_Waypoint clears the flag this asks for around its own call.
        if (FootClickRows.Move_Flash_Wanted != nullptr && FootClickRows.Move_Flash_Wanted() && Rules != nullptr &&
            Rules->MoveFlash != nullptr) {
            new AnimClass(Rules->MoveFlash, place->Center_Coord(), 0, 1, AnimClass::DEFAULT_FLAGS, 0);
        }
        [[fallthrough]];
    case ActionType::NoMove: {
        CellClass* const goal = Move_Target_Cell(cell);
        // A missing goal still counts as a handled click: the result is true, with no mission
        // given.
        if (goal != nullptr) {
            Player_Assign_Mission(MISSION_MOVE, nullptr, goal);
        }
        return true;
    }
    case ActionType::Enter:
        return Can_Player_Move() && Player_Assign_Mission(MISSION_ENTER, nullptr, place);
    case ActionType::Attack:
    case ActionType::AttackMoveTar: {
        // A living monster on the cell becomes the target in place of the cell. The casts give
        // both choices the common base type that the conditional needs.
        VeinholeMonsterClass* const monster = Veinhole_On(cell);
        return Player_Assign_Mission(MISSION_ATTACK, monster != nullptr ? static_cast<AbstractClass*>(monster)
                                                                        : static_cast<AbstractClass*>(place));
    }
    case ActionType::Harvest:
        return Player_Assign_Mission(MISSION_HARVEST, nullptr, place);
    case ActionType::Capture:
        return Can_Player_Move() && Player_Assign_Mission(MISSION_CAPTURE, nullptr, place);
    case ActionType::Sabotage:
        return Player_Assign_Mission(MISSION_SABOTAGE, nullptr, place);
    case ActionType::GuardArea:
        // The cell is passed as the target, not as the destination as in the other cell orders.
        return (Can_Player_Fire() || Can_Target_Friendlies()) && Can_Player_Move() &&
               Player_Assign_Mission(MISSION_AREA_GUARD, place);
    case ActionType::EnterTunnel: {
        const TubeClass* const tube = place->Get_Tube();
        if (tube == nullptr) {
            return true;
        }
        // The cell in front of the entrance, where the way in starts.
        Cell front = tube->EnterCell;
        // Adding 4 turns the facing half round, and the mask keeps it within the eight directions:
        // facing 6 gives 10, and 10 & 7 is 2.
        front += AdjacentCellOffsets[(tube->EnterFace + 4) & 7];
        CellClass* const start = TheMap[front];
        return start != nullptr && Player_Assign_Mission(MISSION_MOVE, nullptr, start);
    }
    case ActionType::PatrolWaypoint: {
        if (!Can_Player_Move()) {
            return false;
        }
        CellClass* const goal = Move_Target_Cell(cell);
        // Unlike a plain move, a patrol without a goal reports failure.
        return goal != nullptr && Player_Assign_Mission(MISSION_PATROL, nullptr, goal);
    }
    default:
        return true;
    }
}

bool FootClass::Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t, int32_t)
{
    if (object == nullptr) {
        return false;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    switch (action) {
    case ActionType::Move:
    case ActionType::AttackMoveNav:
    case ActionType::NoMove: {
        CellClass* const place = object->Get_Cell_Ptr();
        // Under ground or in the air a mover takes a hidden place at once.
        const bool over_shroud = (type != nullptr && type->IsSubterranean) || Get_RTTI() == RTTI_AIRCRAFT;
        // With no type known, a shrouded place is refused unless the object is an aircraft.
        if (place != nullptr && place->Is_Shrouded() && !over_shroud && (type == nullptr || !type->MoveToShroud)) {
            return false;
        }
        // The object itself is the destination, not the cell it stands in now.
        return Can_Player_Move() && Player_Assign_Mission(MISSION_MOVE, nullptr, object);
    }
    case ActionType::Enter:
        return Can_Player_Move() && object->IsTechno && Player_Assign_Mission(MISSION_ENTER, nullptr, object);
    case ActionType::Self:
    case ActionType::AreaAttack:
    case ActionType::DetonateAll:
        // Needs no target and asks neither whether the object can move nor whether it can fire.
        return Player_Assign_Mission(MISSION_UNLOAD, nullptr);
    case ActionType::Attack:
    case ActionType::TavoBomb:
    case ActionType::AttackMoveTar:
    case ActionType::Demolish:
        return Can_Player_Fire() && Player_Assign_Mission(MISSION_ATTACK, object);
    case ActionType::Capture:
        return Can_Player_Move() && Player_Assign_Mission(MISSION_CAPTURE, nullptr, object);
    case ActionType::Repair:
        // The order to be repaired goes out as MISSION_EATEN, with the clicked object as the
        // destination.
        return Can_Player_Move() && Player_Assign_Mission(MISSION_EATEN, nullptr, object);
    case ActionType::Sabotage:
        return Can_Player_Move() && Player_Assign_Mission(MISSION_SABOTAGE, nullptr, object);
    case ActionType::GuardArea: {
        if (!Can_Player_Fire() || !Can_Player_Move()) {
            return false;
        }
        // The kind is tested before the cast, so other objects get null and can qualify only
        // through the ability below.
        const auto* const infantry =
            Get_RTTI() == RTTI_INFANTRY ? static_cast<const InfantryTypeClass*>(type) : nullptr;
        const bool c4 = (infantry != nullptr && infantry->C4) || Has_Ability(ABILITY_C4);
        const bool stranger = Owner == nullptr || !Owner->Is_Ally(object);
        // Only a C4 carrier on a building outside its alliances gets an order here. Any other
        // object click with this action is taken without one.
        if (c4 && object->Get_RTTI() == RTTI_BUILDING && stranger) {
            return Player_Assign_Mission(MISSION_SABOTAGE, nullptr, object);
        }
        return true;
    }
    case ActionType::PatrolWaypoint:
    case ActionType::NoTavoBomb:
        return false;
    case ActionType::Detonate:
        // Straight out, past planning mode.
        if (OutList.Count < decltype(OutList)::SIZE) {
            // Goes into the event list, and only while that has room; without a player the house
            // is given as -1.
            OutList.Add(EventClass(PlayerPtr != nullptr ? PlayerPtr->ID : -1, EventType::DETONATE, TargetClass(this)));
        }
        return true;
    default:
        return true;
    }
}

// ---- Cursor, image and dock ----

int32_t FootClass::Mouse_Action(int32_t x, int32_t y)
{
    if (Locomotor) {
        const int32_t action = Locomotor->Get_Action_Override();
        // Zero means that the locomotor has no wish of its own and the base class decides.
        if (action != 0) {
            return action;
        }
    }
    return TechnoClass::Mouse_Action(x, y);
}

const ShapeFile* FootClass::Get_Image() const
{
    if (PlayerPtr != nullptr && !PlayerPtr->Is_Ally(Owner)) {
        const CellClass* const cell = Get_Cell_Ptr();
        const int32_t id = PlayerPtr->ID;
        // The viewer's own sensor counter on this cell, raised by Sensors_On, uncovers the
        // disguise. The id is checked against the array size before it is used as an index.
        const bool sensed =
            cell != nullptr && id >= 0 && id < CellClass::HOUSE_COUNTERS && cell->SensorCounts[id] > 0;
        // A viewer outside the alliance is shown the disguise unless the cell is sensed. A
        // disguise that cannot be fetched gives a null image, not the true one.
        if (Is_Disguised() && !sensed) {
            ObjectTypeClass* const disguise = Get_Disguise(false);
            return disguise != nullptr ? disguise->Get_Image() : nullptr;
        }
    }
    // Covers viewers the first test let pass, allies included; without a player the object's own
    // image is used.
    if (PlayerPtr != nullptr && !Sees_True_Self(PlayerPtr)) {
        ObjectTypeClass* const disguise = Get_Disguise(true);
        return disguise != nullptr ? disguise->Get_Image() : nullptr;
    }
    return ObjectClass::Get_Image();
}

bool FootClass::Is_Docked_Close() const
{
    const RTTIType kind = Get_RTTI();
    if (kind == RTTI_UNIT || kind == RTTI_AIRCRAFT) {
        const TechnoClass* const contact = Contact_With(0);
        if (contact != nullptr && contact->Get_RTTI() == RTTI_BUILDING) {
            // The cast rests on the contact having just been tested to be a building.
            const auto* const type = static_cast<const BuildingTypeClass*>(contact->Techno_Type_Class());
            if (type != nullptr && type->UnitRepair) {
                const Coordinate here = Center_Coord();
                const Coordinate there = contact->Center_Coord();
                // Squares are compared in 64 bits, which avoids a root and overflow of the
                // products. The limit is 128 * 128 = 16384: offsets of 100 and 70 give 14900 and
                // count as close, 100 and 80 give 16400 and do not.
                const int64_t dx = here.X - there.X;
                const int64_t dy = here.Y - there.Y;
                const int64_t dz = here.Z - there.Z;
                return dx * dx + dy * dy + dz * dz <= int64_t(DOCKED_RANGE) * DOCKED_RANGE;
            }
        }
    }
    return ObjectClass::Is_Docked_Close();
}

bool FootClass::Is_Cloakable() const
{
    if (!TechnoClass::Is_Cloakable()) {
        return false;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    // CloakStop types may cloak only while standing still; without a locomotor the object counts
    // as standing.
    return type == nullptr || !type->CloakStop || !Locomotor || !Locomotor->Is_Moving();
}

// ---- Drawing ----

void FootClass::Draw_Body(const ShapeFile* shape, int32_t frame, const Point2D& point, const TRect<int32_t>& clip,
                          int32_t depth, int32_t mode, bool zwrite, int32_t brightness, const ShapeFile* z_shape,
                          int32_t z_frame, int32_t z_x, int32_t z_y, uint32_t suppress)
{
    // The locomotor's offset is added to a copy of the point; clip, depth and the z shape pass on
    // unchanged.
    Point2D moved = point;
    if (Locomotor) {
        const Point2D offset = Locomotor->Get_Body_Offset();
        moved.X += offset.X;
        moved.Y += offset.Y;
    }
    Draw_Shape(shape, frame, moved, clip, depth, mode, zwrite, brightness, z_shape, z_frame, z_x, z_y, suppress);
}

void FootClass::Draw_Target_Lines() const
{
    AbstractClass* to = Target;
    // A target comes first, then the last queued destination, then the current one. With A, B and
    // C queued the line runs straight to C and shows where the orders end.
    if (to == nullptr && DestinationQueue.Count() > 0) {
        to = DestinationQueue[DestinationQueue.Count() - 1];
    }
    if (to == nullptr) {
        to = Destination;
    }
    if (to == nullptr || Owner == nullptr) {
        return;
    }
    Draw_Order_Line(Center_Coord(), to->Center_Coord(), Owner->HouseColor, false, false);
}
