/*
 * Walks a foot object from spot to spot along its path. Each Process_Movement call runs one
 * Walk_Step: with a spot in ImmediateDestination it moves toward it or arrives; otherwise it
 * searches for a path to Destination, or takes the next direction of the owner's Path. Begin_Step
 * picks the spot and moves the occupy bit to it, and Refused sorts out a cell that can't be
 * entered. A null coordinate means "none" in both destinations, and most stops come only between
 * steps, so code that ends a walk clears ImmediateDestination before calling Stop_Moving.
 */
#include "locomotion/walk_locomotion.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "ai/house.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/coord_distance.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "game/audio/voc.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/mission_type.h"
#include "objects/core/rtti.h"
#include "objects/core/save_stream.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"

namespace {

// A move order to a bridge cell is raised by this many screen pixels.
constexpr int32_t BRIDGE_ALLOWANCE_PIXELS = 60;
// Two levels: a walker this close in height to its destination's cell has
// arrived.
constexpr int32_t ARRIVAL_HEIGHT = 2 * LevelHeight;
// Above this over the ground a walker takes a spot on the bridge deck.
constexpr int32_t DECK_SPOT_HEIGHT = 3 * LevelHeight;
// The angle of a step's facing: 65534 steps to a turn (not 65536), the
// facing taken signed, east one short of 0x4000.
constexpr double RADIANS_PER_FACING = -2.0 * FastPi / 65534.0;
constexpr int32_t FACING_EAST = 0x3FFF;

// The default coordinate stands for "no destination", so that one point can't serve as a real one.
bool Is_Null(const Coordinate& coord)
{
    return coord == Coordinate();
}

bool Has_Bridge(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// Cell (10,20) gives (2688, 5248, 0): 256 units to a cell, plus half. Z is plain 0, not the height
// of the ground there.
Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// Drops the first direction of the path; the last slot becomes the end.
void Drop_First_Direction(FootClass& foot)
{
    for (int32_t i = 0; i + 1 < FootClass::PATH_DIRECTIONS; ++i) {
        foot.Path[i] = foot.Path[i + 1];
    }
    foot.Path[FootClass::PATH_DIRECTIONS - 1] = -1;
}

// Without rules the range is 0. The strict test in Within_Close_Enough then fails at any distance,
// while the "<=" in Give_Way_Or_Stop still passes at distance 0.
int32_t Close_Enough()
{
    return Rules != nullptr ? Rules->CloseEnough : 0;
}

bool Within_Close_Enough(const FootClass& foot, const Coordinate& destination)
{
    return Coord_Distance_3D(foot.Center_Coord(), destination) < Close_Enough();
}

}  // namespace

// ---------------------------------------------------------------------------
// ILocomotion

Coordinate WalkLocomotionClass::Get_Destination()
{
    return Is_Moving() ? Destination : Coordinate();
}

// The spot reserved for the step under way, else where the owner stands. This is also the place
// whose occupy bit the walker holds between calls, which is why Mark_Occupation clears the bit
// here.
Coordinate WalkLocomotionClass::Get_Next_Position()
{
    if (!Is_Null(ImmediateDestination)) {
        return ImmediateDestination;
    }
    return Owner != nullptr ? Owner->Coord : Coordinate();
}

bool WalkLocomotionClass::Process_Movement()
{
    // Held up during the step so that Can_End_Piggyback answers no to calls made from inside it.
    IsProcessing = true;
    if (Owner != nullptr) {
        // True allows one new path search within this call; Retry_Now passes false, which keeps
        // the recursion one level deep.
        Walk_Step(true);
    }
    IsProcessing = false;
    return Is_Moving();
}

void WalkLocomotionClass::Move_To(Coordinate to)
{
    // A refused order leaves the earlier destination as it was.
    if (Owner == nullptr || Owner->Is_EMP_Locked() || Owner->Is_Being_Warped() || Owner->Is_Warping_In()) {
        return;
    }
    Destination = to;
    if (!Is_Null(to)) {
        if (Has_Bridge(*TheMap.Cell_At_Coord(to))) {
            Destination.Z += Tactical::Pixels_To_Z(BRIDGE_ALLOWANCE_PIXELS);
        }
        IsMoving = true;
    } else if (Is_Null(ImmediateDestination)) {
        // A null order ends the walk at once only between steps. With a spot still reserved
        // IsMoving stays set, and Arrive completes the stop. The old value is kept so that the
        // owner is told only when a move really ended.
        const bool was_moving = IsMoving;
        IsMoving = false;
        if (was_moving) {
            Owner->Movement_Stopped();
        }
    }
}

void WalkLocomotionClass::Stop_Moving()
{
    Destination = Coordinate();
    // A step in progress is finished first.
    if (Is_Null(ImmediateDestination)) {
        IsMoving = false;
        IsStepping = false;
        if (Owner != nullptr) {
            // Told even when no move was under way, unlike in Move_To and
            // Set_Immediate_Destination.
            Owner->Movement_Stopped();
        }
    }
}

void WalkLocomotionClass::Turn_To(DirStruct facing)
{
    if (Owner != nullptr) {
        Owner->BodyFacing.Set_Immediate(facing);
    }
}

void WalkLocomotionClass::Set_Immediate_Destination(Coordinate to)
{
    // Only the field changes here; the occupy bits stay where they were.
    ImmediateDestination = to;
    if (Is_Null(to) && Is_Null(Destination)) {
        const bool was_moving = IsMoving;
        IsMoving = false;
        if (was_moving && Owner != nullptr) {
            Owner->Movement_Stopped();
        }
    }
}

bool WalkLocomotionClass::Is_Moving_Now()
{
    // A walker waiting for a path is moving, but not moving now: that takes speed and a reserved
    // spot.
    return Is_Moving() && Owner != nullptr && Owner->SpeedFraction > 0.0 && !Is_Null(ImmediateDestination);
}

void WalkLocomotionClass::Mark_Occupation(int32_t mark)
{
    if (mark == 0 && Owner != nullptr) {
        Owner->Clear_Occupy_Bit(Get_Next_Position());
    }
}

bool WalkLocomotionClass::Is_Moving_Into_Cell_Of(Coordinate coord)
{
    const Coordinate next = Get_Next_Position();
    // The height test keeps a bridge deck and the ground beneath it apart, though both share one
    // cell.
    return Cell_Of(next) == Cell_Of(coord) && std::abs(next.Z - coord.Z) <= LevelHeight;
}

bool WalkLocomotionClass::Can_End_Piggyback()
{
    return PiggybackLocomotionClass::Can_End_Piggyback() && !IsProcessing;
}

// ---------------------------------------------------------------------------
// The walk step

void WalkLocomotionClass::Walk_Step(bool retry)
{
    // Owner must be set; this and the helpers below use it unchecked.
    FootClass& foot = *Owner;
    if (!Is_Null(ImmediateDestination)) {
        IsStepping = true;
        // Height is left out, so a slope or a raised spot can't keep the walker from arriving.
        const int32_t distance = Coord_Length_2D(ImmediateDestination - foot.Center_Coord());
        if (distance < ARRIVAL_RADIUS) {
            Arrive();
        } else {
            Step_Toward_Spot();
        }
        return;
    }
    if (Is_Null(Destination)) {
        if (foot.SpeedFraction > 0.0) {
            foot.Set_Speed(0.0);
        }
        foot.LocomotorFlagB = false;
        return;
    }
    // -1 in the first slot marks an empty path.
    if (foot.Path[0] == -1) {
        Need_Path(retry);
    } else {
        Follow_Path(retry);
    }
}

void WalkLocomotionClass::Arrive()
{
    FootClass& foot = *Owner;
    // Taken off the map before the coordinate changes and put back at the end, so that both marks
    // match the position they are made at.
    foot.Mark(MARK_UP);
    if (foot.Path[0] == -1) {
        // The shift below copies slot 1 into slot 0. With an empty path such as -1, 3 an old
        // direction 3 would come alive again; this keeps the path empty.
        foot.Path[1] = -1;
    }
    Drop_First_Direction(foot);
    foot.Set_Coord(ImmediateDestination);
    foot.LastCell = Cell_Of(foot.Coord);
    foot.Set_Height(0);
    foot.LocomotorFlagA = false;
    // A null point gives up the reserved spot, clears ImmediateDestination and sets the occupy bit
    // at Coord, so it has to follow Set_Coord.
    Begin_Step(Coordinate());
    // Before the cell handling, which may look at the speed.
    if (foot.Path[0] == -1) {
        foot.Set_Speed(0.0);
    }
    foot.Per_Cell_Process(2);
    // The cell handling may have taken the walker out of play; it must not be marked down again
    // then.
    if (!foot.IsActive || foot.InLimbo || foot.IsFalling) {
        return;
    }
    const Coordinate at = foot.Target_Coord();
    // A null Destination here means the walk was called off during the step, which ends it just as
    // reaching the cell does.
    if (Is_Null(Destination) ||
        (Cell_Of(at) == Cell_Of(Destination) && std::abs(at.Z - Destination.Z) < ARRIVAL_HEIGHT)) {
        foot.Assign_Destination(nullptr, true);
        foot.Set_Speed(0.0);
        // Stop_Moving clears IsMoving only when no spot is left, so the spot goes first.
        ImmediateDestination = Coordinate();
        Stop_Moving();
        IsStepping = false;
    }
    foot.Mark(MARK_DOWN);
    foot.LocomotorFlagB = false;
}

void WalkLocomotionClass::Step_Toward_Spot()
{
    FootClass& foot = *Owner;
    if (foot.Is_EMP_Locked()) {
        // The reserved spot is kept, so the step resumes once the lock ends.
        IsStepping = false;
        foot.LocomotorFlagB = false;
        return;
    }
    foot.Set_Speed(1.0);
    const int32_t speed = foot.Get_Speed();
    foot.LocomotorFlagA = false;

    const DirStruct facing = Facing_To(ImmediateDestination);
    Turn_To(facing);
    // Turns a clockwise facing into a counterclockwise angle from east. North, raw 0, gives -16383
    // * -2 pi / 65534, about +pi/2, so Y falls; raw 0x4000 gives nearly 0, so X grows; raw 0xC000
    // is -16384 when signed and gives +pi, so X falls.
    const double angle = double(int32_t(int16_t(facing.Get_Raw())) - FACING_EAST) * RADIANS_PER_FACING;
    const Coordinate from = foot.Coord;
    const Coordinate to(int32_t(Float_To_Long(double(from.X) + Fast_Cos(angle) * speed)),
                        int32_t(Float_To_Long(double(from.Y) - Fast_Sin(angle) * speed)), from.Z);

    if (Cell_Of(to) == Cell_Of(from)) {
        // Inside one cell the move needs no Mark calls: IsDown is lowered around it and then
        // restored to what it was.
        const bool down = foot.IsDown;
        foot.IsDown = false;
        foot.Set_Coord(to);
        foot.Set_Height(0);
        foot.IsDown = down;
    } else {
        CellClass& old_cell = *TheMap.Cell_At_Coord(from);
        CellClass& new_cell = *TheMap.Cell_At_Coord(to);
        foot.Mark(MARK_UP);
        foot.Set_Coord(to);
        // Stepping from the bank onto the deck: from a cell at level 4 to a bridge cell whose
        // ground is level 0. A bridge cell entered at any other difference leaves OnBridge alone,
        // so a walker passing beneath stays on the ground.
        if (new_cell.Level == old_cell.Level - 4 && Has_Bridge(new_cell)) {
            foot.OnBridge = true;
        }
        // Leaving the deck. Both tests come before Set_Height and MARK_DOWN, so these see the new
        // OnBridge.
        if (!Has_Bridge(new_cell) && Has_Bridge(old_cell)) {
            foot.OnBridge = false;
        }
        foot.Set_Height(0);
        foot.Mark(MARK_DOWN);
        new_cell.Vein_Attack();
    }
    foot.LocomotorFlagB = false;
}

void WalkLocomotionClass::Need_Path(bool retry)
{
    FootClass& foot = *Owner;
    if (foot.PathDelayTimer.Remaining() > 0) {
        foot.Stop_Step_Animation();
        return;
    }
    // Started before the search, so a failed search also waits out the delay before the next one.
    foot.PathDelayTimer.Start(Path_Delay_Frames());
    if (foot.Find_Path(Cell_Of(Destination), 0, FootClass::PATH_PLAIN)) {
        foot.PathRetries = PATH_RETRIES;
        if (foot.Path_Found(nullptr)) {
            return;
        }
        Follow_Path(retry);
        return;
    }
    IsStepping = false;
    // An unreachable destination is given up at once, without using up retries.
    if (!foot.Is_Reachable(Destination)) {
        foot.Assign_Destination(nullptr, true);
        return;
    }
    foot.On_Path_Blocked();
    // The way is blocked but the walker is near enough, which counts as having arrived.
    if (Within_Close_Enough(foot, Destination) && !foot.IsCloseEnoughExempt) {
        foot.Assign_Destination(nullptr, true);
    } else if (foot.PathRetries > 0) {
        --foot.PathRetries;
    } else {
        // LocomotorFlagB is cleared just below, so further failures stay silent until it is set
        // again.
        if (foot.LocomotorFlagB && Rules != nullptr) {
            VocClass::Play(Rules->ScoldSound);
        }
        foot.LocomotorFlagB = false;
        if (foot.IsSightEnabled) {
            if (!foot.Is_Reachable(Destination)) {
                foot.Assign_Destination(nullptr, true);
            }
            if (foot.Target != nullptr && !foot.Is_Reachable(foot.Target->Target_Coord())) {
                foot.Assign_Target(nullptr);
            }
        }
    }
    Stand();
}

void WalkLocomotionClass::Follow_Path(bool retry)
{
    FootClass& foot = *Owner;
    const int32_t direction = foot.Path[0];
    // Direction 8 is no map direction: it sends the walker into the tube at its cell.
    if (direction == 8) {
        Enter_Tube();
        return;
    }
    if (direction < 0 || direction > 7) {
        Halt();
        return;
    }
    Coordinate point = foot.Coord;
    // The offset moves the point one cell over and keeps the walker's place within the cell.
    point += AdjacentLeptonOffsets[direction];
    CellClass& next = *TheMap.Cell_At_Coord(point);
    if (Has_Bridge(next) != foot.OnBridge) {
        foot.IsBridgeChange = true;
    }
    const int32_t verdict = foot.Can_Enter_Cell(&next, direction, foot.Cell_Level(), 0, 1);
    if (verdict == MOVE_OK) {
        // The direction stays in Path until Arrive drops it. When no spot is free the walker only
        // loses its speed, and the next call tries the same direction again.
        if (Begin_Step(point)) {
            IsStepping = true;
            // Begin_Step can run the crate handling, after which the walker may no longer be
            // active.
            if (foot.IsActive) {
                Turn_To(Facing_To(ImmediateDestination));
                foot.Set_Speed(1.0);
            }
        } else {
            foot.Set_Speed(0.0);
        }
        foot.LocomotorFlagB = false;
        return;
    }
    IsStepping = false;
    foot.Stop_Step_Animation();
    Refused(verdict, next, point, retry);
}

void WalkLocomotionClass::Enter_Tube()
{
    FootClass& foot = *Owner;
    const int32_t index = foot.Get_Cell_Ptr()->TubeIndex;
    // The traveller keeps the index in a signed byte: a tube past it
    // cannot be travelled.
    if (index < 0 || index >= Tubes.Count() || index > INT8_MAX) {
        foot.Path[0] = -1;
        ImmediateDestination = Coordinate();
        Stop_Moving();
        foot.Assign_Destination(nullptr, true);
        return;
    }
    const TubeClass& tube = *Tubes[index];
    foot.Mark(MARK_UP);
    foot.Clear_Occupy_Bit(foot.Coord);
    // Set directly, without Begin_Step, so no occupy bit is set at the exit; the one at the
    // entrance was cleared above.
    ImmediateDestination = Centre_Of(tube.ExitCell);
    Drop_First_Direction(foot);
    foot.TubeIndex = int8_t(index);
    foot.TubeStep = 0;

    // The first step of the passage from the entrance, the cell under the
    // walker; a tube without steps gives none.
    Coordinate step = foot.Coord;
    const int32_t ground = TheMap.Get_Height_At(foot.Coord);
    step.Z = ground;
    // Also guards the division below. The height difference is spread evenly over the steps: from
    // ground 0 to an exit at 300 in three steps, the first step lies at 100.
    if (tube.DirCount > 0) {
        const int32_t first = tube.Directions[0];
        if (first >= 0 && first < 8) {
            step += AdjacentLeptonOffsets[first];
        }
        const int32_t exit_ground = TheMap.Get_Height_At(ImmediateDestination);
        step.Z = ground + (exit_ground - ground) / tube.DirCount;
    }
    foot.AuxCoord = step;
}

void WalkLocomotionClass::Refused(int32_t verdict, CellClass& next, const Coordinate& point, bool retry)
{
    FootClass& foot = *Owner;
    switch (verdict) {
    case MOVE_STANDING_FRIEND:
        // In several cases the first refusal throws the path away and plans again in the same
        // call; only a second refusal gets the real answer.
        if (retry) {
            Retry_Now();
        } else {
            Give_Way_Or_Stop(next);
        }
        return;
    case MOVE_MOVING_FRIEND:
        Wait_For_Blocker();
        return;
    case MOVE_CLOSED_GATE:
        if (DriveRows.Can_Pass_Gates != nullptr) {
            DriveRows.Can_Pass_Gates(foot, next.MapCoords);
        }
        // Waiting for a gate doesn't count as a failed path, so the retries are refilled.
        foot.PathRetries = PATH_RETRIES;
        return;
    case MOVE_ALLIED_WALL:
    case MOVE_DESTROYABLE: {
        // The place within the cell, 0..255, scaled down to 0..36: X 2700 is 140 into its cell and
        // gives 20.
        const Point2D pick((point.X & 0xFF) / 7, (point.Y & 0xFF) / 7);
        ObjectClass* const blocker = next.Cell_Find_Object(pick, false);
        if (retry) {
            Retry_Now();
            return;
        }
        if (blocker != nullptr) {
            if (foot.Owner != nullptr && !foot.Owner->Is_Ally(blocker)) {
                // An object in the way is attacked only when it is no ally; with no object there,
                // a wall overlay makes the cell itself the target.
                foot.Override_Mission(MISSION_ATTACK, blocker, nullptr);
            }
        } else if (next.OverlayTypeIndex >= 0 && next.OverlayTypeIndex < OverlayTypeRegistry.Count() &&
                   OverlayTypeRegistry[next.OverlayTypeIndex]->Wall) {
            foot.Override_Mission(MISSION_ATTACK, &next, nullptr);
        }
        Halt();
        return;
    }
    case MOVE_CLOAKED_ENEMY:
        next.Uncloak_Objects();
        if (retry) {
            Retry_Now();
        }
        return;
    case MOVE_NO:
        // On the second pass nothing changes, so the next call tests the same cell again.
        if (retry) {
            Retry_Now();
        }
        return;
    default:
        Halt();
        return;
    }
}

void WalkLocomotionClass::Retry_Now()
{
    Owner->Path[0] = -1;
    ImmediateDestination = Coordinate();
    // A zero delay, since Need_Path would otherwise turn back at its timer and no new path would
    // be sought.
    Owner->PathDelayTimer.Start(0);
    Walk_Step(false);
}

void WalkLocomotionClass::Give_Way_Or_Stop(CellClass& next)
{
    FootClass& foot = *Owner;
    // Near enough to stop for good behind a standing friend, unless in radio contact, more than
    // two levels off in height, or in a tunnel cell.
    const bool near = Coord_Distance_3D(foot.Center_Coord(), Destination) <= Close_Enough() &&
                      !foot.In_Radio_Contact() && std::abs(foot.Coord.Z - Destination.Z) <= ARRIVAL_HEIGHT &&
                      foot.Get_Cell_Ptr()->LandType != LAND_TUNNEL;
    if (near) {
        ImmediateDestination = Coordinate();
        Stop_Moving();
        foot.Set_Speed(0.0);
        foot.Assign_Destination(nullptr, true);
        foot.Path[0] = -1;
        return;
    }
    // True when the walker and the cell's ground lie more than two levels apart: at level 4 over a
    // bridge cell of level 0 the difference is 4.
    const bool deck_apart = Has_Bridge(next) && std::abs(foot.Coord.Z / LevelHeight - next.Level) > 2;
    next.Scatter_Objects(Coordinate(), true, true, deck_apart);
}

void WalkLocomotionClass::Wait_For_Blocker()
{
    FootClass& foot = *Owner;
    // LocomotorFlagA marks a wait already running, so the blockage timer starts once per wait and
    // not on each call. Arriving or moving on clears the flag.
    if (!foot.LocomotorFlagA) {
        foot.LocomotorFlagA = true;
        foot.BlockageTimer.Start(Rules != nullptr ? Rules->BlockagePathDelay : 0);
    }
    if (foot.PathDelayTimer.Remaining() > 0) {
        return;
    }
    // Around the blocker at first; once the wait has run out, past it.
    const int32_t mode = foot.LocomotorFlagA && foot.BlockageTimer.Expired() ? FootClass::PATH_PAST_BLOCKER
                                                                             : FootClass::PATH_AROUND_BLOCKER;
    const bool found = foot.Find_Path(Cell_Of(Destination), 0, mode);
    foot.PathDelayTimer.Start(Path_Delay_Frames());
    // A path found here is not walked yet; a later call follows it.
    if (found) {
        foot.Path_Found(nullptr);
    } else if (foot.Is_Reachable(Destination)) {
        foot.On_Path_Blocked();
    } else {
        foot.Assign_Destination(nullptr, true);
    }
}

void WalkLocomotionClass::Halt()
{
    Owner->Path[0] = -1;
    Stand();
    Owner->LocomotorFlagB = false;
}

void WalkLocomotionClass::Stand()
{
    Owner->Set_Speed(0.0);
    Stop_Moving();
}

DirStruct WalkLocomotionClass::Facing_To(const Coordinate& spot) const
{
    DirStruct facing;
    return Coord_Direction(facing, Owner->Center_Coord(), spot);
}

// ---------------------------------------------------------------------------
// Spots

bool WalkLocomotionClass::Begin_Step(const Coordinate& point)
{
    FootClass& foot = *Owner;
    // Gives up the bit the walker holds, at the reserved spot or else under its feet, before a new
    // spot is sought. Except when the crate handling leaves it inactive, each way out sets one bit
    // again.
    foot.Clear_Occupy_Bit(Is_Null(ImmediateDestination) ? foot.Coord : ImmediateDestination);
    if (Is_Null(point)) {
        ImmediateDestination = Coordinate();
        foot.Set_Occupy_Bit(foot.Coord);
        return false;
    }
    CellClass& cell = *TheMap.Cell_At_Coord(point);

    // Heading into the object it is to meet: the spot is the contact one.
    bool contact = false;
    const MissionType mission = foot.Mission;
    if ((mission == MISSION_ENTER || mission == MISSION_CAPTURE || mission == MISSION_EATEN ||
         mission == MISSION_AREA_GUARD || mission == MISSION_PATROL) &&
        foot.Destination != nullptr) {
        const RTTIType kind = foot.Destination->Get_RTTI();
        if (kind == RTTI_UNIT || kind == RTTI_AIRCRAFT) {
            // For a unit or aircraft, contact means its centre lies in the cell being entered; for
            // a building, that it stands on that cell.
            contact = Cell_Of(foot.Destination->Center_Coord()) == cell.MapCoords;
        } else if (kind == RTTI_BUILDING) {
            contact = static_cast<AbstractClass*>(cell.Cell_Building()) == foot.Destination;
        }
    }
    // Measured from the ground at the target point: four levels above it takes the deck, exactly
    // three does not.
    const bool deck = Has_Bridge(cell) && foot.Coord.Z - TheMap.Get_Height_At(point) > DECK_SPOT_HEIGHT;
    ImmediateDestination = cell.Free_Spot_Coord(point, contact, deck);

    if (!Is_Null(ImmediateDestination)) {
        CellClass& spot_cell = *TheMap.Cell_At_Coord(ImmediateDestination);
        const bool go_on = DriveRows.Crate_Pickup == nullptr || DriveRows.Crate_Pickup(spot_cell, foot);
        if (!go_on && !foot.InLimbo) {
            ImmediateDestination = Coordinate();
            // A walker no longer active gets no occupy bit back.
            if (!foot.IsActive) {
                return false;
            }
        }
    }
    if (!Is_Null(ImmediateDestination)) {
        foot.Set_Occupy_Bit(ImmediateDestination);
        return true;
    }
    foot.Set_Occupy_Bit(foot.Coord);
    return false;
}

// ---------------------------------------------------------------------------
// Persistence

namespace {

// The walk's fields in record order, one list for both directions.
template <class Stream, class Walk>
void Transfer_Walk_Fields(Stream& stream, Walk& walk)
{
    // The order of these lines is the record's layout; changing it makes existing saves
    // unreadable.
    Transfer(stream, walk.Destination.X);
    Transfer(stream, walk.Destination.Y);
    Transfer(stream, walk.Destination.Z);
    Transfer(stream, walk.ImmediateDestination.X);
    Transfer(stream, walk.ImmediateDestination.Y);
    Transfer(stream, walk.ImmediateDestination.Z);
}

// Holds the values until they are checked. Its member names must match those of the walk, since
// the same template fills both.
struct WalkFields {
    Coordinate Destination;
    Coordinate ImmediateDestination;
};

}  // namespace

void WalkLocomotionClass::Save_Fields(SaveStream& out) const
{
    PiggybackLocomotionClass::Save_Fields(out);
    Transfer_Walk_Fields(out, *this);
    out.Write(uint8_t(IsMoving ? 1 : 0));
    out.Write(uint8_t(IsProcessing ? 1 : 0));
    out.Write(uint8_t(IsStepping ? 1 : 0));
    // Fills the three flag bytes up to four.
    out.Write(uint8_t(0));
    // Where the carried locomotor's pointer would lie.
    out.Write(uint32_t(0));
}

void WalkLocomotionClass::Load_Fields(LoadStream& in, bool commit)
{
    PiggybackLocomotionClass::Load_Fields(in, commit);
    WalkFields read;
    Transfer_Walk_Fields(in, read);
    uint8_t flags[3] = {};
    uint8_t reserved = 0;
    uint32_t carried = 0;
    for (uint8_t& flag : flags) {
        in.Read(flag);
    }
    // Read only to keep the stream in step with Save_Fields; the values are not used.
    in.Read(reserved);
    in.Read(carried);
    if (FAILED(in.Result())) {
        return;
    }
    for (const uint8_t flag : flags) {
        // Flags are written as 0 or 1, so any other value fails the record.
        if (flag > 1) {
            in.Fail(E_FAIL);
            return;
        }
    }
    // Without commit the record is read and checked in full, but these fields stay unchanged.
    if (commit) {
        Destination = read.Destination;
        ImmediateDestination = read.ImmediateDestination;
        IsMoving = flags[0] != 0;
        IsProcessing = flags[1] != 0;
        IsStepping = flags[2] != 0;
    }
}

