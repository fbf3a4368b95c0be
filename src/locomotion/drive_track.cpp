// The drive locomotor's track machinery: choosing and claiming the next
// track, the reactions to the move verdict, following the track by the
// movement budget, jumps to follow-up tracks and the speed control.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/house.h"
#include "foundation/coord_distance.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "game/audio/voc.h"
#include "locomotion/drive_locomotion.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tracks.h"
#include "locomotion/tube.h"
#include "map/cell.h"
#include "map/cell_step.h"
#include "objects/core/veterancy.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/techno_type.h"
#include "rules/overlay_type.h"
#include "rules/rules.h"
#include "rules/rules_land.h"
#include "rules/unit_type.h"
#include "app/globals.h"

namespace {

// A chase plans anew once it is this many cells along its path.
constexpr int32_t PATH_CUT_LIMIT = 24;
// Leptons of the last step a finished track gives back budget for.
constexpr double REFUND_STEP = 11.0;
// A path ending this far from the destination is planned anew.
constexpr int32_t LONG_PATH_DISTANCE = 512;
// What a train deals to what it runs over, and takes.
constexpr int32_t TRAIN_DAMAGE = 10000;
// Passed to the train's own Take_Damage once for each object it runs over, so a long row of
// victims can destroy it.
constexpr int32_t TRAIN_RECOIL = 20;
constexpr float CRUSH_TILT_RATE = -0.02f;
// A crushing vehicle drives at most this fast.
constexpr double CRUSH_SPEED = 0.2;
// Braking and sinking floors, and the sinking slow-down, as floats.
constexpr double BRAKE_FLOOR = double(0.3f);
// Widened from float, so the double comparisons use the float's rounded value: 0.1f becomes
// slightly more than 0.1.
constexpr double SINK_FLOOR = double(0.1f);
constexpr double SINK_RATE = double(0.0015f);
// The share of a step one budget unit draws, as a float.
constexpr float DRAW_STEP = float(0.14285714285714285);

// Cell (2, 3) gives (640, 896, 0). The height is left at zero, so a caller that needs one sets Z
// itself, as Enter_Tube does.
Coordinate Centre_Of(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// Takes `count` directions off the front of the path.
void Shift_Path(FootClass& foot, int32_t count)
{
    // Runs upwards so that each entry is read before it is overwritten. With a count of 2, the
    // path 4, 5, 6, -1 starts 6, -1 afterwards, and the freed tail is filled with -1.
    for (int32_t i = 0; i < FootClass::PATH_DIRECTIONS; ++i) {
        foot.Path[i] = i + count < FootClass::PATH_DIRECTIONS ? foot.Path[i + count] : -1;
    }
}

// A -1 at the front is enough to mark the path as empty. The later entries keep their old values,
// so Path[1] means something only while Path[0] holds a direction.
void Empty_Path(FootClass& foot)
{
    foot.Path[0] = -1;
}

bool Is_Passive_Vehicle(const FootClass& foot)
{
    if (foot.Get_RTTI() != RTTI_UNIT) {
        return false;
    }
    const auto* const type = dynamic_cast<const UnitTypeClass*>(foot.Techno_Type_Class());
    return type != nullptr && type->Passive;
}

// Gives null for a cell without an overlay and for an index past the registry, so callers test the
// pointer and not the index.
const OverlayTypeClass* Overlay_Of(const CellClass& cell)
{
    const int32_t index = cell.OverlayTypeIndex;
    return index >= 0 && index < OverlayTypeRegistry.Count() ? OverlayTypeRegistry[index] : nullptr;
}

// True means that the object may go on, not that a crate was taken. An unset row counts as true.
// The pickup can put the object in limbo or end it, so callers check InLimbo and IsActive
// afterwards.
bool Crate_Pickup(CellClass& cell, FootClass& foot)
{
    return DriveRows.Crate_Pickup == nullptr || DriveRows.Crate_Pickup(cell, foot);
}

// The answer is dropped because the callers are already reacting to a blocked cell; the call is
// made for its side effect of asking the gate to open.
void Gate_Request(FootClass& foot, const Cell& cell)
{
    if (DriveRows.Can_Pass_Gates != nullptr) {
        DriveRows.Can_Pass_Gates(foot, cell);
    }
}

bool Is_Train(const FootClass& foot)
{
    const TechnoTypeClass* const type = foot.Techno_Type_Class();
    return type != nullptr && type->IsTrain;
}

// The deck counts for a vehicle within three levels of it.
bool Bridge_Level_Flag(const CellClass& cell, int32_t level)
{
    // With the ground at level 2 the deck is at 6, so levels 4 to 8 count as on the deck. The
    // result picks between a cell's upper and lower object lists.
    return cell.Has_Bridge_Deck() != 0 && std::abs(level - (cell.Level + 4)) < 3;
}

// A friend that has somewhere to go but neither drives nor turns: two such
// vehicles bound for each other's cells would wait for each other for ever.
bool Friends_Stand_Still(const CellClass& cell, const FootClass& self, bool upper)
{
    // Stays false for a cell that holds no other foot object, so an empty cell is not taken for a
    // standoff. One driving or turning occupant also makes the answer false, as the cell may soon
    // clear by itself.
    bool any = false;
    for (ObjectClass* object = upper ? cell.AltObject : cell.FirstObject; object != nullptr; object = object->Next) {
        if (object == &self || !object->IsFoot) {
            continue;
        }
        const FootClass& foot = *static_cast<const FootClass*>(object);
        if ((foot.Locomotor.Get() != nullptr && foot.Locomotor->Is_Moving_Now()) || foot.BodyFacing.Is_Turning()) {
            return false;
        }
        any = true;
    }
    return any;
}

}  // namespace

// ---------------------------------------------------------------------------
// Starting the next track

int32_t DriveLocomotionClass::Adjusted_Verdict(CellClass* cell, int32_t direction, int32_t level)
{
    // Softens the plain verdict for two kinds of vehicle. A train treats every verdict below
    // MOVE_NO as a free cell, and a crusher drives through a wall when the cell's overlay index is
    // 0. Start_Next_Track asks this for both cells of a two-cell track, while Look_Ahead and
    // Take_Jump use the unsoftened verdict.
    FootClass* const foot = LinkedTo;
    int32_t verdict = foot->Can_Enter_Cell(cell, direction, level, 0, 1);
    const TechnoTypeClass* const type = foot->Techno_Type_Class();
    if (type != nullptr && type->IsTrain && verdict < MOVE_NO) {
        verdict = MOVE_OK;
    }
    if (type != nullptr && type->Crusher && (verdict == MOVE_ALLIED_WALL || verdict == MOVE_DESTROYABLE) &&
        cell->OverlayTypeIndex == 0) {
        verdict = MOVE_OK;
    }
    return verdict;
}

// The return value is a constant true so that Look_Ahead can pass it on as "gave up". The answer
// for the caller's own caller travels in `result`, taken from Arrival_Handling.
bool DriveLocomotionClass::Give_Up_Near_Destination(bool& result)
{
    Clear_Head_To();
    result = Arrival_Handling();
    return true;
}

// The cell ahead while no path holds: gates open, blockers scatter, or the
// vehicle gives up close to its goal. True when it gave up (`result` the
// answer for the caller).
bool DriveLocomotionClass::Look_Ahead(CellClass* cell, int32_t direction, int32_t level, bool& result)
{
    FootClass* const foot = LinkedTo;
    // A cell outside the local area gets no request and no scatter, and the caller carries on as
    // if nothing stood there.
    if (!TheMap.In_Local_Area(cell->MapCoords, true)) {
        return false;
    }
    const int32_t verdict = foot->Can_Enter_Cell(cell, direction, level, 0, 1);
    if (verdict == MOVE_CLOSED_GATE) {
        Gate_Request(*foot, cell->MapCoords);
    } else if (verdict == MOVE_STANDING_FRIEND) {
        if (Standing_Friend_Gives_Up(cell, level)) {
            return Give_Up_Near_Destination(result);
        }
        // Reached when the vehicle does not give up: the friends are asked to clear the cell, and
        // false lets the caller continue with its own plan.
        cell->Scatter_Objects(Coordinate(), true, true, Bridge_Level_Flag(*cell, level));
    }
    return false;
}

// Decides whether being near the goal is good enough when a friend stands in the way. The nearest
// object must be allied, the vehicle must be no train and have no radio contact, and it must be
// within CloseEnough, less than two levels off the goal's height and not in a tunnel cell.
bool DriveLocomotionClass::Standing_Friend_Gives_Up(CellClass* cell, int32_t level)
{
    FootClass* const foot = LinkedTo;
    const ObjectClass* const nearest = cell->Cell_Find_Object(Point2D(), Bridge_Level_Flag(*cell, level));
    if (nearest == nullptr || Is_Train(*foot) || foot->Owner_House() == nullptr ||
        !foot->Owner_House()->Is_Ally(nearest)) {
        return false;
    }
    // Without rules the limit is 0, and no distance is below that, so the vehicle does not give
    // up.
    const int32_t close_enough = Rules != nullptr ? Rules->CloseEnough : 0;
    return Coord_Distance_3D(foot->Coord, Destination) < close_enough && !foot->In_Radio_Contact() &&
           std::abs(foot->Coord.Z - Destination.Z) < 2 * LevelHeight &&
           foot->Get_Cell_Ptr()->LandType != LAND_TUNNEL;
}

void DriveLocomotionClass::End_Rule_Scold()
{
    // Reads LocomotorFlagB without clearing it. The callers clear it afterwards, so that one set
    // flag does not sound again on a later frame.
    if (LinkedTo->LocomotorFlagB && Rules != nullptr) {
        VocClass::Play(Rules->ScoldSound);
    }
}

// Turns a blocked verdict into an action and returns Start_Next_Track's answer: true to wait this
// frame. While `retry_allowed` holds, several cases empty the path and call Start_Next_Track again
// with the retry turned off, so the second pass goes on to the real reaction instead of planning
// without end. Cases that break out share the end rule below; the others return directly.
bool DriveLocomotionClass::Verdict_Reaction(int32_t verdict, CellClass* cell, int32_t level, bool& gone,
                                            bool retry_allowed, bool two_cells)
{
    FootClass* const foot = LinkedTo;
    switch (verdict) {
    case MOVE_CLOSED_GATE:
        Gate_Request(*foot, cell->MapCoords);
        Clear_Head_To();
        break;
    case MOVE_MOVING_FRIEND: {
        // The flag makes the wait start once per blockage. Without it every blocked frame would
        // restart the timer and it would not run out. Follow_Track clears the flag when the
        // vehicle takes a step or finishes a track.
        if (!foot->LocomotorFlagA) {
            foot->BlockageTimer.Start(Rules != nullptr ? Rules->BlockagePathDelay : 0);
            foot->LocomotorFlagA = true;
        }
        // While the path delay runs nothing is planned; the end rule then drops the track number
        // and makes the vehicle wait.
        if (foot->PathDelayTimer.Remaining() > 0) {
            break;
        }
        // A blocker that has stood still for the whole wait is asked to make
        // way, as a standing friend is.
        if (foot->BlockageTimer.Expired() && Friends_Stand_Still(*cell, *foot, Bridge_Level_Flag(*cell, level))) {
            if (Standing_Friend_Gives_Up(cell, level)) {
                bool result = false;
                Give_Up_Near_Destination(result);
                return result;
            }
            cell->Scatter_Objects(Coordinate(), true, true, Bridge_Level_Flag(*cell, level));
        }
        // Around the blocker at first; once the wait has run out, past it.
        const int32_t mode =
            foot->BlockageTimer.Expired() ? FootClass::PATH_PAST_BLOCKER : FootClass::PATH_AROUND_BLOCKER;
        // The mode follows the same timer: a detour around the blocker during the wait, then a
        // path that leads past it.
        const bool found = foot->Find_Path(Cell_Of(Destination), 0, mode);
        // The search can detach this locomotor from its object. LinkedTo must therefore be tested
        // before `foot` is used again.
        if (LinkedTo == nullptr) {
            gone = true;
            return false;
        }
        // A failed search still waits as long as the goal is reachable, with the delay spacing the
        // next try. An unreachable goal is dropped.
        if (found || foot->Is_Reachable(Destination)) {
            foot->PathDelayTimer.Start(Path_Delay_Frames());
            return true;
        }
        foot->Assign_Destination(nullptr, true);
        return false;
    }
    case MOVE_ALLIED_WALL:
    case MOVE_DESTROYABLE:
        if (two_cells) {
            // Passing `retry_done` as true makes the second direction equal to the first, so the
            // new choice is the straight track into the next cell and no longer needs the blocked
            // cell beyond it.
            return Start_Next_Track(gone, retry_allowed, true);
        }
        if (retry_allowed) {
            Empty_Path(*foot);
            // A zero delay lets the nested call get past its path-delay check and search in this
            // same frame.
            foot->PathDelayTimer.Start(0);
            return Start_Next_Track(gone, false, false);
        }
        if (ObjectClass* const blocker = cell->Cell_Find_Object(Point2D(), Bridge_Level_Flag(*cell, level))) {
            // An ally standing in the cell is not attacked. With no object there, the cell itself
            // becomes the target if its overlay is a wall.
            if (foot->Owner_House() == nullptr || !foot->Owner_House()->Is_Ally(blocker)) {
                foot->Override_Mission(MISSION_ATTACK, blocker, nullptr);
            }
        } else if (const OverlayTypeClass* overlay = Overlay_Of(*cell); overlay != nullptr && overlay->Wall) {
            foot->Override_Mission(MISSION_ATTACK, cell, nullptr);
        }
        break;
    case MOVE_STANDING_FRIEND:
        if (Is_Train(*foot)) {
            break;
        }
        if (retry_allowed) {
            Empty_Path(*foot);
            foot->PathDelayTimer.Start(0);
            return Start_Next_Track(gone, false, false);
        }
        if (Standing_Friend_Gives_Up(cell, level)) {
            bool result = false;
            Give_Up_Near_Destination(result);
            return result;
        }
        cell->Scatter_Objects(Coordinate(), true, true, Bridge_Level_Flag(*cell, level));
        break;
    case MOVE_CLOAKED_ENEMY:
        // Uncovered before the retry, so that the new search and the next verdict can take the
        // revealed objects into account.
        cell->Uncloak_Objects();
        if (retry_allowed) {
            Empty_Path(*foot);
            return Start_Next_Track(gone, false, false);
        }
        Clear_Head_To();
        Arrival_Handling();
        break;
    default:
        // No way in: planned anew once the path delay has run.
        if (retry_allowed) {
            Empty_Path(*foot);
            foot->PathDelayTimer.Start(Path_Delay_Frames());
            return Start_Next_Track(gone, false, false);
        }
        Clear_Head_To();
        Arrival_Handling();
        // Arrival handling can end the object, in which case the end rule must not touch it.
        if (!foot->IsActive) {
            return false;
        }
        break;
    }
    // The end rule.
    End_Rule_Scold();
    if (two_cells) {
        Empty_Path(*foot);
    }
    // MOVE_NO returns false before the flag and track number are reset; every other verdict that
    // gets here clears both and waits.
    if (verdict == MOVE_NO) {
        return false;
    }
    foot->LocomotorFlagB = false;
    TrackNumber = -1;
    return true;
}

// Works out the speed fraction for the cell about to be entered. The land's share, capped at 1, is
// multiplied by the uphill or downhill factor and then by 0.75 at or below yellow health. On level
// ground a land share of 0.8 gives a damaged vehicle 0.6.
void DriveLocomotionClass::Speed_For_Cell(CellClass* cell, int32_t level)
{
    FootClass* const foot = LinkedTo;
    const TechnoTypeClass* const type = foot->Techno_Type_Class();
    // A cell two or more levels away from the vehicle's level is not the surface it drives on, as
    // with water under a bridge, so road speed is used.
    const LandType land = std::abs(cell->Level - level) < 2 ? cell->LandType : LAND_ROAD;
    double m = 0.0;
    if (type != nullptr && land >= 0 && land < LAND_COUNT && type->SpeedType >= 0 && type->SpeedType < SPEED_COUNT) {
        m = std::min(double(LandCharacteristics[land].Speeds[type->SpeedType]), 1.0);
    }
    if (foot->Get_RTTI() == RTTI_UNIT && Rules != nullptr) {
        const int32_t there = TheMap.Get_Height_At(Centre_Of(cell->MapCoords));
        const int32_t here = TheMap.Get_Height_At(foot->Coord);
        const bool tracked = type != nullptr && type->SpeedType == SPEED_TRACK;
        if (there > here) {
            m *= tracked ? Rules->TrackedUphill : Rules->WheeledUphill;
        } else if (there < here) {
            m *= tracked ? Rules->TrackedDownhill : Rules->WheeledDownhill;
        }
    }
    // Land that allows no speed would leave the vehicle stuck on its track, so zero becomes half
    // speed. This comes before the damage factor, so a damaged vehicle gets 0.375.
    if (m == 0.0) {
        m = 0.5;
    }
    if (Rules != nullptr && foot->Health_Ratio() <= Rules->ConditionYellow) {
        m *= 0.75;
    }
    // Below 64 the value is a goal that Speed_Control moves towards. From 64 up the ramp in
    // Speed_Control is skipped, so the speed is set here at once. TrackNumber is still the value
    // from before the new track is chosen.
    if (TrackNumber < 64) {
        TargetSpeed = m;
    } else if (m != foot->SpeedFraction) {
        foot->Set_Speed(m);
    }
    foot->Set_Next_Cell(cell->MapCoords, true);
}

// Runs from guards through planning, turning and the cell verdict to choosing and claiming a
// track. True makes the caller wait. False covers both a claimed track and nothing to do, so the
// result alone does not show that a track began. `retry_allowed` permits one fresh plan on a
// blocked cell, and `retry_done` forces a straight track.
bool DriveLocomotionClass::Start_Next_Track(bool& gone, bool retry_allowed, bool retry_done)
{
    FootClass* const foot = LinkedTo;
    // Nothing under way and no path left: a vehicle on a move mission goes on to its next queued
    // destination, and `gone` takes the answer.
    if (!Is_Moving() && foot->Path[0] == -1) {
        Clear_Head_To();
        if (foot->Get_Mission() == MISSION_MOVE) {
            gone = foot->Next_Navigation(0, 1);
        }
        return false;
    }
    if (Destination == Coordinate()) {
        return false;
    }

    // Frozen movement.
    const auto spawn_paused = [foot] {
        return DriveRows.Spawn_Controls != nullptr && DriveRows.Spawn_Controls(*foot) != 0;
    };
    // The pause answers true and warping answers false, so the order decides the result when both
    // hold. Spawn_Pause_First lets a derived class choose which one wins.
    if (Spawn_Pause_First() && spawn_paused()) {
        return true;
    }
    if (foot->Is_Being_Warped() || foot->Is_Warping_In()) {
        return false;
    }
    if (!Spawn_Pause_First() && spawn_paused()) {
        return true;
    }
    if (foot->Is_EMP_Locked() || foot->Foot_Query_B()) {
        return true;
    }

    // A chase plans anew after a few cells.
    if (foot->Path[0] != -1 && foot->Destination != nullptr &&
        (foot->Destination->Get_RTTI() == RTTI_UNIT || foot->Destination->Get_RTTI() == RTTI_INFANTRY)) {
        // The distance in whole cells becomes the path's new length. A target 1300 leptons away
        // gives 1300 / 256 = 5, so five directions are kept and the sixth is cut. A target closer
        // than one cell gives 0, which empties the path and forces a new plan.
        const int32_t cut = Coord_Distance_3D(foot->Coord, Destination) / 256;
        if (cut < PATH_CUT_LIMIT) {
            foot->Path[cut] = -1;
        }
    }

    const int32_t level = foot->Cell_Level();
    if (foot->Path[0] == -1) {
        if (foot->PathDelayTimer.Remaining() > 0) {
            return false;
        }
        // Restarted before the search, so that failed searches are spaced out as well as
        // successful ones.
        foot->PathDelayTimer.Start(Path_Delay_Frames());
        const bool found = foot->Find_Path(Cell_Of(Destination), 0, FootClass::PATH_PLAIN);
        if (LinkedTo == nullptr) {
            gone = true;
            return false;
        }
        bool result = false;
        if (!found) {
            if (!foot->Is_Reachable(Destination)) {
                foot->Assign_Destination(nullptr, true);
                return false;
            }
            // The destination was set on entry, so an empty one here was cleared during the search
            // and there is nothing left to drive to.
            if (Destination == Coordinate()) {
                return false;
            }
            const MissionType mission = foot->Get_Mission();
            if (mission != MISSION_ENTER) {
                const int32_t close_enough = Rules != nullptr ? Rules->CloseEnough : 0;
                // Close to the goal, a failed search counts as arrival for move and area guard
                // missions. A vehicle with the enter mission skips this whole block, since being
                // near is not being inside.
                if (Coord_Distance_3D(foot->Coord, Destination) < close_enough &&
                    (mission == MISSION_MOVE || mission == MISSION_AREA_GUARD)) {
                    Give_Up_Near_Destination(result);
                    return result;
                }
                // No path gives a direction here, so the cell in front of the body is examined.
                // The shift turns the 16-bit facing into the 8-bit form, for example 0x4000 into
                // 64.
                const int32_t facing = Track_Facing_Direction(foot->BodyFacing.Current().Get_Raw() >> 8);
                CellClass* const ahead = TheMap[Adjacent_Cell(foot->Get_Cell(), facing)];
                if (Look_Ahead(ahead, facing, level, result)) {
                    return result;
                }
            }
            // Each failed plan uses up one retry, and a successful one sets the count back to 10.
            // At zero the vehicle gives up the current goal through Arrival_Handling; the counter
            // does not go below zero.
            if (foot->PathRetries > 0) {
                --foot->PathRetries;
            }
            if (foot->PathRetries == 0) {
                Clear_Head_To();
                if (Arrival_Handling()) {
                    return true;
                }
                if (!foot->IsActive) {
                    return false;
                }
                if (foot->LocomotorFlagB) {
                    End_Rule_Scold();
                    foot->LocomotorFlagB = false;
                }
            }
            // A vehicle that cannot move closer drops a target it cannot reach from where it
            // stands.
            if (!Is_Moving() && foot->Target != nullptr && !foot->In_Range_Of_Target(foot->Target)) {
                foot->Assign_Target(nullptr);
            }
            Clear_Head_To();
            TrackNumber = -1;
            return false;
        }
        // Tubes have no track. The direction stays at the front of the path, where Follow_Track
        // finds it and calls Enter_Tube.
        if (foot->Path[0] == DIRECTION_TUBE) {
            return false;
        }
        // Even with a fresh path the first cell is examined at once, so a gate starts opening and
        // friends start to scatter before the vehicle has turned towards them.
        if (foot->Path[0] >= 0 && foot->Path[0] < 8) {
            CellClass* const ahead = TheMap[Adjacent_Cell(foot->Get_Cell(), foot->Path[0])];
            if (Look_Ahead(ahead, foot->Path[0], level, result)) {
                return result;
            }
        }
        foot->PathRetries = 10;
    }

    const int32_t d = foot->Path[0];
    if (d == DIRECTION_TUBE) {
        return false;
    }
    if (d < 0 || d > 7) {
        // Only compass steps index the neighbours; the follower ends the path.
        return false;
    }
    const Cell next = Adjacent_Cell(foot->Get_Cell(), d);
    CellClass* const next_cell = TheMap[next];
    // Asked before the turn, so a vehicle held by a gate keeps its facing and asks the gate again
    // on each try.
    if (!foot->Ready_To_Move() || (DriveRows.Can_Pass_Gates != nullptr && !DriveRows.Can_Pass_Gates(*foot, next))) {
        return true;
    }
    // Eight directions of 0x2000 fill the 16-bit circle, so direction 3 is 0x6000. The facing must
    // match exactly before a track starts; until then the vehicle turns and waits.
    const DirStruct heading(d * 0x2000);
    if (foot->BodyFacing.Current() != heading) {
        Turn_To(heading);
        return true;
    }

    // Lifted off the map while the verdict is asked, so that its own marks do not count against
    // it, and put down again before any reaction runs.
    foot->Mark(MARK_UP);
    const int32_t verdict = Adjusted_Verdict(next_cell, d, level);
    foot->Mark(MARK_DOWN);
    if (verdict != MOVE_OK) {
        return Verdict_Reaction(verdict, next_cell, level, gone, retry_allowed, false);
    }
    Speed_For_Cell(next_cell, level);

    // With one direction left and the goal over two cells away, the path is extended now, so that
    // Path[1] can offer a curve below instead of a forced straight track.
    if (foot->Path[1] == -1 && Coord_Distance_3D(foot->Coord, Destination) > LONG_PATH_DISTANCE) {
        const int32_t mode = Is_Train(*foot) ? FootClass::PATH_AROUND_BLOCKER : FootClass::PATH_PLAIN;
        if (!foot->Find_Path(Cell_Of(Destination), 0, mode)) {
            if (LinkedTo == nullptr) {
                gone = true;
            } else if (!foot->Is_Reachable(Destination)) {
                foot->Assign_Destination(nullptr, true);
            }
        }
    }

    // The track.
    int32_t n = foot->Path[1];
    // Without a usable second compass direction the vehicle goes straight on: the pair becomes (d,
    // d).
    if (n == DIRECTION_TUBE || n == -1 || retry_done || n < 0 || n > 7) {
        n = d;
    }
    const auto crushable = [](const CellClass* cell) {
        const OverlayTypeClass* const overlay = Overlay_Of(*cell);
        return overlay != nullptr && overlay->Crushable;
    };
    // Looks at the next cell and the one after it. A crushable overlay in either forces the
    // straight track, so the vehicle drives over it instead of curving past. Move_Object later
    // reads the flag to start the crushing.
    CrushAhead = crushable(TheMap[Adjacent_Cell(next, n)]) || crushable(next_cell);
    if (CrushAhead) {
        n = d;
    }
    TrackNumber = Track_Number(d, n);
    IsOnSecondTrack = false;
    // Not every pair of directions has a track. The straight one is used then, and the turn is
    // made as a separate step after the next cell.
    if (!Track_Exists(TrackNumber)) {
        TrackNumber = Track_Number(d, d);
    }

    Coordinate head_to;
    // A one-cell track uses up one direction and ends in the next cell. A two-cell track uses up
    // two and ends in the cell beyond, so both cells must be free, and the crate in the cell
    // between is handled here.
    if ((TrackControl[TrackNumber].Flags & TRACKF_TWO_CELLS) == 0) {
        Shift_Path(*foot, 1);
        head_to = Centre_Of(next);
    } else {
        const Cell beyond = Adjacent_Cell(next, n);
        head_to = Centre_Of(beyond);
        int32_t second = MOVE_OK;
        if (!Crate_Pickup(*next_cell, *foot) && !foot->InLimbo) {
            if (!foot->IsActive) {
                return false;
            }
            second = MOVE_NO;
        } else {
            second = Adjusted_Verdict(TheMap[beyond], n, level);
        }
        if (second != MOVE_OK) {
            // No reaction drives the two-cell record: a retry chooses
            // again, and a vehicle that gives up (7) keeps no record
            // without a HeadTo. Its path is emptied for every verdict.
            TrackNumber = -1;
            return Verdict_Reaction(second, TheMap[beyond], level, gone, retry_allowed, true);
        }
        Shift_Path(*foot, 2);
    }

    // Commit.
    foot->Path[FootClass::PATH_DIRECTIONS - 1] = -1;
    foot->NextCell = Cell_Of(head_to);
    // A track was found, so the next blockage starts without a pending scold.
    foot->LocomotorFlagB = false;
    TrackIndex = 0;
    Clear_Head_To();
    if (head_to != Coordinate()) {
        Set_Head_To(head_to);
        // The cells are claimed after the crate has let the vehicle go on. A refused vehicle falls
        // through to the lines below, which leave it with no track, no path and no speed.
        if (Crate_Pickup(*TheMap.Cell_At_Coord(head_to), *foot) && !foot->InLimbo) {
            Mark_Cells(HeadTo, 1);
            return false;
        }
        if (foot->IsActive) {
            Clear_Head_To();
        }
    }
    TrackNumber = -1;
    Empty_Path(*foot);
    foot->Set_Speed(0.0);
    return false;
}

// ---------------------------------------------------------------------------
// Following the track

bool DriveLocomotionClass::Enter_Tube()
{
    // Replaces track driving with tube travel. HeadTo becomes the exit, TubeIndex and TubeStep
    // record where the traveller is, and AuxCoord is the first point to reach. The tube direction
    // is taken off the path so that it does not enter again on the far side.
    FootClass* const foot = LinkedTo;
    foot->Mark(MARK_UP);
    Clear_Head_To();
    CellClass* const here = foot->Get_Cell_Ptr();
    TubeClass* const tube = here->Get_Tube();
    // The object's tube field holds small indexes only.
    if (tube == nullptr || here->TubeIndex > INT8_MAX) {
        Empty_Path(*foot);
        TrackNumber = -1;
        return false;
    }
    const Coordinate exit = Centre_Of(tube->ExitCell);
    Set_Head_To(exit);
    Shift_Path(*foot, 1);
    foot->TubeIndex = static_cast<int8_t>(here->TubeIndex);
    foot->TubeStep = 0;
    const int32_t first = tube->Directions[0];
    const int32_t low = TheMap.Get_Height_At(foot->Coord);
    const int32_t high = TheMap.Get_Height_At(exit);
    // A tube without steps gives no height step; its traveller leaves at
    // once.
    if (tube->DirCount > 0 && first >= 0 && first < 8) {
        foot->AuxCoord = Centre_Of(Adjacent_Cell(here->MapCoords, first));
        // The height difference is shared evenly among the steps: from 0 up to 208 over 4 steps,
        // the first point lies at 52. The DirCount test above also guards this division.
        foot->AuxCoord.Z = low + (high - low) / tube->DirCount;
    } else {
        foot->AuxCoord = exit;
        foot->AuxCoord.Z = low;
    }
    TrackNumber = -1;
    return false;
}

// Moves the object to `to` (its height kept), marking it up and down when
// it changes cell; `left` is the cell it leaves. With `step` a locomotive
// runs over what stands there and a crusher starts to crush.
void DriveLocomotionClass::Move_Object(const Coordinate& to, const Cell& left, bool step)
{
    // Within one cell the marks do not change, so IsDown is switched off just for the coordinate
    // change and then gets its earlier value back. Across a cell border the object is marked up at
    // the old place and down at the new one, and everything that depends on the cell happens
    // between the two.
    FootClass* const foot = LinkedTo;
    if (Cell_Of(to) == foot->Get_Cell()) {
        const bool down = foot->IsDown;
        foot->IsDown = false;
        foot->Set_Coord(to);
        foot->IsDown = down;
        return;
    }
    CellClass* const old_cell = TheMap[left];
    foot->Mark(MARK_UP);
    foot->Set_Coord(to);
    CellClass* const new_cell = foot->Get_Cell_Ptr();
    // The ground under a deck lies four levels below it. Driving from a bank at level 4 into a
    // cell at level 0 with a deck therefore means going onto the bridge.
    if (new_cell->Level == old_cell->Level - 4 && new_cell->Has_Bridge_Deck() != 0) {
        foot->OnBridge = true;
    }
    if (old_cell->Has_Bridge_Deck() != 0 && new_cell->Has_Bridge_Deck() == 0) {
        foot->OnBridge = false;
    }
    if (step && Is_Locomotive() && Rules != nullptr) {
        const bool deck = foot->OnBridge || foot->Get_Z() >= TheMap.Get_Height_At(to) + BridgeHeight;
        // Collected first and damaged afterwards, because damage can remove an object from the
        // cell's list while it is being walked.
        std::vector<ObjectClass*> victims;
        for (ObjectClass* object = deck ? new_cell->AltObject : new_cell->FirstObject; object != nullptr; object = object->Next) {
            const ObjectTypeClass* const type = object->Get_Type();
            if (object != foot && (type == nullptr || !type->Crushable)) {
                victims.push_back(object);
            }
        }
        for (ObjectClass* victim : victims) {
            int32_t damage = TRAIN_DAMAGE;
            victim->Take_Damage(damage, 0, Rules->C4Warhead, foot, true, false);
            int32_t recoil = TRAIN_RECOIL;
            foot->Take_Damage(recoil, 0, Rules->C4Warhead, foot, true, false);
            // The recoil can destroy the train itself, and a dead object must not be marked down
            // again.
            if (!foot->IsActive) {
                return;
            }
        }
    }
    foot->Mark(MARK_DOWN);
    // Overlay index 0 is the same one that Adjusted_Verdict lets a crusher enter. FlagD, set here,
    // makes Speed_Control hold the vehicle to CRUSH_SPEED.
    if (step && new_cell->OverlayTypeIndex == 0 && CrushAhead) {
        const TechnoTypeClass* const type = foot->Techno_Type_Class();
        if ((type != nullptr && type->Crusher) || foot->Has_Ability(ABILITY_CRUSHER)) {
            foot->FlagD = true;
            if (type != nullptr && type->TiltsWhenCrushes) {
                foot->TiltPitchRate = CRUSH_TILT_RATE;
            }
        }
    }
}

// Switches to the follow-up track at the jump point without stopping at the cell's centre. Without
// a follow-up, or when the cell beyond is blocked, it returns true with TrackNumber unchanged, and
// the current track is simply driven to its end.
bool DriveLocomotionClass::Take_Jump(int32_t next_dir, double speed_before)
{
    FootClass* const foot = LinkedTo;
    const int32_t follow_up = Track_Follow_Up(TrackNumber, next_dir);
    if (follow_up < 0) {
        return true;
    }
    const Cell beyond = Adjacent_Cell(Cell_Of(HeadTo), next_dir);
    CellClass* const beyond_cell = TheMap[beyond];
    const int32_t verdict = foot->Can_Enter_Cell(beyond_cell, next_dir, foot->Cell_Level(), 0, 1);
    switch (verdict) {
    case MOVE_OK:
    case MOVE_MOVING_FRIEND: {
        // Of the vehicles, just the passive ones jump; others finish their track and let
        // Start_Next_Track choose the next.
        if (foot->Get_RTTI() == RTTI_UNIT && !Is_Passive_Vehicle(*foot)) {
            return true;
        }
        IsOnSecondTrack = false;
        TrackNumber = follow_up;
        // Follow_Track adds one to the index right after this returns, so an entry index of 5 is
        // stored as 4 and the next step driven is 5.
        TrackIndex = Track_Raw(follow_up).EntryIndex - 1;
        Clear_Head_To();
        IsDriving = true;
        foot->Per_Cell_Process(2);
        IsDriving = false;
        // Per-cell processing can end the object, put it in limbo or make it fall; there is then
        // no track to continue.
        if (!foot->IsActive || foot->InLimbo || foot->IsFalling) {
            return false;
        }
        Clear_Head_To();
        Set_Head_To(Centre_Of(beyond));
        if (!Crate_Pickup(*beyond_cell, *foot) || foot->InLimbo) {
            if (foot->IsActive) {
                Clear_Head_To();
            }
        } else {
            // Claimed after the crate has let the object pass. The path then loses the direction
            // that the jump has used up.
            Mark_Cells(HeadTo, 1);
            foot->Set_Speed(speed_before);
            Shift_Path(*foot, 1);
        }
        break;
    }
    // These cases prepare the cell for a later try, by uncovering, opening or scattering, and
    // leave the current track as it is.
    case MOVE_CLOAKED_ENEMY:
        beyond_cell->Uncloak_Objects();
        break;
    case MOVE_CLOSED_GATE:
        Gate_Request(*foot, beyond);
        break;
    case MOVE_STANDING_FRIEND:
        beyond_cell->Scatter_Objects(Coordinate(), true, true, Bridge_Level_Flag(*beyond_cell, foot->Cell_Level()));
        break;
    default:
        break;
    }
    return true;
}

// Spends the frame's movement budget on track steps, then places the object part of the way along
// the next step. Start_Next_Track must have set the track, its index and HeadTo. With
// `no_new_distance` just the budget carried over is spent, so a second call in one frame does not
// add the speed twice.
bool DriveLocomotionClass::Follow_Track(bool no_new_distance)
{
    FootClass* const foot = LinkedTo;
    if ((!IsDriving || TrackNumber == -1) && foot->Path[0] != DIRECTION_TUBE) {
        SpeedAccum = 0;
        return false;
    }
    const TechnoTypeClass* const type = foot->Techno_Type_Class();
    // A vehicle without a turret stands still while its body turns, and loses the budget it had
    // carried over.
    if (WasTurning && (type == nullptr || !type->Turret)) {
        SpeedAccum = 0;
        return false;
    }
    Speed_Control();
    // A step needs more than 7 units, so exactly 7 is carried over. With 3 left from the last
    // frame and a speed of 20, the budget runs 23, 16, 9, 2: three steps, and 2 are kept.
    int32_t budget = SpeedAccum + (no_new_distance ? 0 : foot->Get_Speed());

    if (foot->Path[0] == DIRECTION_TUBE && TrackNumber == -1) {
        return Enter_Tube();
    }
    if (!Track_Exists(TrackNumber)) {
        SpeedAccum = 0;
        return false;
    }

    if (budget > STEP_COST) {
        const int32_t next_dir = foot->Path[0];
        if (next_dir < -1 || next_dir > 8) {
            foot->Path[0] = -1;
            return false;
        }
        // The track's end facing already points along the path when the directions match; a jump
        // is wanted where the path turns away from it.
        bool jump_wanted = next_dir != DIRECTION_TUBE && next_dir != -1 &&
                           Track_Facing_Direction(TrackControl[TrackNumber].Facing) != next_dir;
        const double speed_before = foot->SpeedFraction;
        while (budget > STEP_COST) {
            budget -= STEP_COST;
            if (Track_Step_Is_End(TrackNumber, TrackIndex)) {
                // The last step to the centre is often shorter than a full one, so part of its
                // cost is returned. A gap of 0 gives back all 7 units, and a gap of 11 gives back
                // none.
                const int32_t gap = std::abs(HeadTo.X - foot->Coord.X) + std::abs(HeadTo.Y - foot->Coord.Y);
                // A diagonal last step is longer than the refund's measure:
                // never take budget back.
                budget += std::max(int32_t(Float_To_Long((1.0 - gap / REFUND_STEP) * STEP_COST)), 0);
                // Remembers that the vehicle has come to rest on a cell's centre. The first step
                // of the next track sees the flag and clears the occupy bit there.
                foot->LocomotorFlagC = true;
                foot->LocomotorFlagA = false;
                const Coordinate arrive = HeadTo;
                if (Cell_Of(arrive) == foot->Get_Cell()) {
                    const bool down = foot->IsDown;
                    foot->IsDown = false;
                    foot->Set_Coord(arrive);
                    foot->Set_Height(0);
                    foot->IsDown = down;
                } else {
                    foot->Mark(MARK_UP);
                    foot->Set_Coord(arrive);
                    foot->Set_Height(0);
                    foot->Mark(MARK_DOWN);
                }
                Clear_Head_To();
                // Reset before the per-cell processing, which must see a finished track and may
                // give the object a new course.
                TrackNumber = -1;
                TrackIndex = 0;
                bool arrived = false;
                if (AbstractClass* const nav = foot->Destination) {
                    const Coordinate at = nav->Target_Coord();
                    // The height test keeps a target on a bridge deck apart from a destination on
                    // the ground below it, which share the same cell.
                    arrived = Cell_Of(at) == foot->Get_Cell() && std::abs(at.Z - Destination.Z) < 2 * LevelHeight;
                }
                if (arrived) {
                    Destination = Coordinate();
                    Clear_Head_To();
                }
                foot->Per_Cell_Process(2);
                if (!foot->IsActive || foot->InLimbo || foot->IsFalling) {
                    return true;
                }
                if (arrived) {
                    foot->Clear_Destination_Fields();
                    Empty_Path(*foot);
                    // The next queued destination is taken up at once; true tells the caller that
                    // the object has a new course.
                    if (foot->Get_Mission() == MISSION_MOVE && foot->Next_Navigation(0, 1)) {
                        return true;
                    }
                }
                if (foot->Track_Finished()) {
                    return true;
                }
                if (!foot->IsActive) {
                    return false;
                }
                // The rest of the budget is not lost: it goes into SpeedAccum below and can be
                // spent on the next track.
                break;
            }

            if (foot->LocomotorFlagC) {
                foot->Clear_Occupy_Bit(foot->Coord);
                foot->LocomotorFlagC = false;
                foot->LocomotorFlagA = false;
            }
            // Taken from the previous track step and not from the object, whose position may lie
            // between two steps because of the drawing move at the end of the last frame.
            const Cell left = TrackIndex == 0 ? foot->Get_Cell()
                                              : Cell_Of(Track_Step_Coord(TrackNumber, TrackIndex - 1, HeadTo));
            int32_t facing = 0;
            Coordinate step = Track_Step_Coord(TrackNumber, TrackIndex, HeadTo, &facing);
            // The object's own height is kept during the move; Set_Height(0) below then settles it
            // on the surface at the new point.
            step.Z = foot->Coord.Z;
            Move_Object(step, left, true);
            if (!foot->IsActive) {
                return false;
            }
            const bool down = foot->IsDown;
            foot->IsDown = false;
            foot->Set_Height(0);
            foot->IsDown = down;
            // Track facings have 8 bits and DirStruct 16, so 64 becomes 0x4000.
            foot->BodyFacing.Set_Immediate(DirStruct(facing * 256));

            const RawTrackRecord& raw = Track_Raw(TrackNumber);
            // At this step the vehicle gives up the bit at its current position. Index 0 is
            // excluded, so a record with 0 here has no such step.
            if (TrackIndex != 0 && TrackIndex == raw.CellIndex) {
                foot->Clear_Occupy_Bit(foot->Coord);
            }
            if (jump_wanted && TrackIndex != 0 && TrackIndex == raw.JumpIndex) {
                const int32_t before = TrackNumber;
                if (!Take_Jump(next_dir, speed_before)) {
                    return false;
                }
                // Take_Jump also returns true when it did not jump, so the track number is
                // compared. After a real jump no second one is tried in this call, as `next_dir`
                // has been used up.
                if (TrackNumber != before) {
                    jump_wanted = false;
                }
            }
            ++TrackIndex;
        }
    }
    SpeedAccum = budget;

    // Drawn between two steps.
    if (budget >= 1 && TrackNumber >= 0 && !Track_Step_Is_End(TrackNumber, TrackIndex)) {
        const Coordinate from = foot->Coord;
        Coordinate step = Track_Step_Coord(TrackNumber, TrackIndex, HeadTo);
        step.Z = from.Z;
        Coordinate drawn = Lerp_Coords(from, step, float(budget) * DRAW_STEP);
        drawn.Z = from.Z;
        // A straight line between two steps can cut the corner of a third cell, which the vehicle
        // has not claimed. It is then put on the nearer end: budgets of 1 to 3 stay, and larger
        // ones go to the step.
        if (Cell_Of(drawn) != Cell_Of(step) && Cell_Of(drawn) != Cell_Of(from)) {
            drawn = budget > 3 ? step : from;
        }
        Move_Object(drawn, foot->Get_Cell(), false);
    }
    return false;
}

// ---------------------------------------------------------------------------
// Speed control

void DriveLocomotionClass::Speed_Control()
{
    // Moves the object's speed fraction towards TargetSpeed and copies it to the wagons. A type
    // that does not accelerate gets the target at once and returns before the wagon loop.
    FootClass* const foot = LinkedTo;
    const TechnoTypeClass* const type = foot->Techno_Type_Class();
    if (type == nullptr) {
        return;
    }
    if (!type->Accelerates) {
        foot->Set_Speed(TargetSpeed);
        return;
    }
    if (TrackNumber < 64 && !Is_Passive_Vehicle(*foot)) {
        Coordinate goal = Destination;
        CellClass* const goal_cell = TheMap.Cell_At_Coord(Destination);
        // Raised to the deck, if the goal cell has one, so that the 3D distance is measured to the
        // surface the vehicle will stop on.
        goal.Z = TheMap.Get_Height_At(Destination) + (goal_cell->Has_Bridge_Deck() != 0 ? BridgeHeight : 0);
        const int32_t distance = Coord_Distance_3D(foot->Coord, goal);
        double speed = foot->SpeedFraction;
        bool braked = false;
        if (distance < type->SlowdownDistance) {
            // The floor works both ways. A fast vehicle does not brake below about 0.3, and one
            // that starts from rest near its goal is lifted to 0.3, so it still gets there.
            speed = std::max(speed - type->Speed * type->DeaccelerationFactor, BRAKE_FLOOR);
            braked = true;
        } else if (foot->IsSinking) {
            speed = std::max(speed - type->Speed * SINK_RATE, SINK_FLOOR);
        }
        // Crushing comes first and overrides braking. TargetSpeed itself is lowered, so the limit
        // lasts until something sets a new target, as Speed_For_Cell does for the next cell.
        if (foot->FlagD) {
            TargetSpeed = std::min(TargetSpeed, CRUSH_SPEED);
            foot->Set_Speed(TargetSpeed);
        } else if (braked) {
            foot->Set_Speed(speed);
        } else if (speed < TargetSpeed) {
            // Both directions stop exactly at the target, so the speed does not swing around it.
            // At 0.48 with an acceleration of 0.03 and a target of 0.5 the result is 0.5, not
            // 0.51.
            foot->Set_Speed(std::min(speed + type->AccelerationFactor, TargetSpeed));
        } else if (speed > TargetSpeed) {
            foot->Set_Speed(std::max(speed - type->Speed * type->DeaccelerationFactor, TargetSpeed));
        }
    }
    for (FootClass* wagon : Train_Followers(*foot)) {
        wagon->Set_Speed(foot->SpeedFraction);
    }
}

// Repeats the conditions under which Follow_Track tries a jump, without changing anything. It does
// not ask about the cell beyond or the kind of vehicle, so Take_Jump can still decline after this
// has said true.
bool DriveLocomotionClass::Will_Jump_Track()
{
    if (LinkedTo == nullptr || !Track_Exists(TrackNumber)) {
        return false;
    }
    const int32_t next_dir = LinkedTo->Path[0];
    // The range test rules out an empty path and the tube direction, neither of which has a
    // follow-up track.
    if (next_dir < 0 || next_dir > 7 || Track_Facing_Direction(TrackControl[TrackNumber].Facing) == next_dir) {
        return false;
    }
    return TrackIndex != 0 && TrackIndex == Track_Raw(TrackNumber).JumpIndex &&
           Track_Follow_Up(TrackNumber, next_dir) >= 0;
}
