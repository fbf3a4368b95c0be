// A foot object's movement: its per-frame update, destinations and idle
// mode, the path of directions it follows, the approach to a firing
// position, reachability and speed. The locomotor does the moving; this is
// where it is told where to go.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/house.h"
#include "foundation/com_error.h"
#include "foundation/coord_distance.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "foundation/random.h"
#include "game/audio/voc.h"
#include "locomotion/locomotion_interface.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/cell_step.h"
#include "map/map.h"
#include "map/path/astar.h"
#include "map/path/path_request.h"
#include "objects/core/foot.h"
#include "objects/core/foot_move_rows.h"
#include "objects/core/rtti.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_sight_rows.h"
#include "objects/core/techno_target_rows.h"
#include "objects/units/building.h"
#include "rules/building_type.h"
#include "rules/infantry_type.h"
#include "rules/rules.h"
#include "rules/weapon_type.h"

namespace {

// Frames between two sight rings of a flying object.
constexpr int32_t SIGHT_RING_FRAMES = 15;
// Frames a move sound runs on after the object stops.
constexpr int32_t MOVE_SOUND_LINGER = 3;
// The idle scatter test runs on the last frame of every 64.
constexpr int32_t IDLE_SCATTER_PERIOD = 64;
// Path searches give up past this cost.
constexpr int32_t PATH_COST_LIMIT = 2000;
// Frames in a minute of PathDelay.
constexpr double FRAMES_PER_MINUTE = 900.0;
// A free cell near the destination is taken only this many steps past the
// straight distance.
constexpr int32_t NEARBY_DETOUR = 6;
// A neighbour of an approach point is taken only this many steps past the
// straight distance.
constexpr int32_t APPROACH_DETOUR = 8;
// Long ranges are shortened so the object ends well inside them.
constexpr int32_t RANGE_SHORTEN_FROM = 512;
// Together with the threshold above, a range of 512 becomes 384 while 511 stays 511, so the
// shortened value is not steadily rising with the input.
constexpr int32_t RANGE_SHORTENING = 128;
// The approach search starts at least this far out, steps in by
// APPROACH_STEP and ends at APPROACH_FLOOR.
constexpr int32_t APPROACH_MINIMUM = 255;
// A search from 1000 tries the distances 1000, 605 and 210 and then ends. One from 255 tries that
// single distance.
constexpr int32_t APPROACH_STEP = 395;
constexpr double APPROACH_FLOOR = 204.8;
// Leptons a building target's range grows by per foundation cell.
constexpr int32_t FOUNDATION_REACH = 64;

// The facings tried around the line from the target to the object, in
// order.
constexpr int32_t ApproachAngles[] = {0,  1,  -1,  2,  -2,  3,  -3,  4,  -4,  5,  -5,  6,  -6,
                                      8,  -8, 16, -16, 24, -24, 32, -32, 48, -48, 64, -64};

// The zone each movement zone's searches use.
constexpr int32_t ZoneOfMovementZone[MapClass::MOVEMENT_ZONES] = {0, 0, 0, 5, 5, 5, 6, 7, 7, 9, 10, 11};

// Cell (2, 3) gives (640, 896). Z is left 0, so a caller that cares about height has to fill it
// in, as Approach_Cell does.
Coordinate Cell_Centre(const Cell& cell)
{
    return Coordinate(cell.X * 256 + 128, cell.Y * 256 + 128, 0);
}

// Tells the path searches below whether an end of the path lies on a bridge deck.
bool Is_Bridge_Cell(const Cell& cell)
{
    return (TheMap[cell]->Flags2 & CELL2_BRIDGE_DECK) != 0;
}

// The fewest steps between two cells when diagonal steps count as one: (0, 0) to (3, 5) gives 5.
// The detour limits are added to this figure and compared with the length of a real path.
int32_t Chebyshev(const Cell& a, const Cell& b)
{
    return std::max(std::abs(a.X - b.X), std::abs(a.Y - b.Y));
}

void Play(int32_t sound, const Coordinate& where, AudioHandle& handle)
{
    // -1 stands for no sound, and the handle is then left as it was.
    if (sound != -1) {
        VocClass::Play_At(sound, where, handle);
    }
}

void Play(int32_t sound, const Coordinate& where)
{
    // The handle ends with this call, so the caller cannot stop or follow the sound later. Sounds
    // that must be stopped go through the overload that takes a handle.
    AudioHandle handle;
    Play(sound, where, handle);
}

// The locomotor every foot object moves by; its absence is the program's
// COM failure.
ILocomotion& Locomotor_Of(const FootClass& foot)
{
    // The dereference below relies on the call not returning. Methods that can do without a
    // locomotor, such as Target_Coord, test the pointer themselves instead of coming here.
    if (!foot.Locomotor) {
        Com_Issue_Error(E_POINTER);
    }
    return *foot.Locomotor.Get();
}

}  // namespace

// ---- Per-frame update ----

void FootClass::AI()
{
    // The base update, radiation damage and the locomotor's own step can each end the object,
    // which is why IsActive is tested again after every one of them before any more fields are
    // used.
    TechnoClass::AI();
    if (!IsActive) {
        return;
    }
    // Enter_Idle_Mode refuses to run while this flag is set, so clearing it here lets idle
    // handling run once per frame.
    IsInIdleMode = false;
    TechnoTypeClass* const type = Techno_Type_Class();

    // Radiation; a delay of 0 never hurts.
    if (Rules != nullptr && Rules->RadApplicationDelay > 0 && GameFrame % Rules->RadApplicationDelay == 0 &&
        type != nullptr && !type->ImmuneToRadiation && !In_Air()) {
        const int32_t level = Get_Cell_Ptr()->Radiation_Level();
        if (level > 0) {
            // The product is cut to a whole number: level 5 with a factor of 0.5 deals 2.
            int32_t damage = int32_t(level * Rules->RadLevelFactor);
            Take_Damage(damage, 0, Rules->RadSiteWarhead, nullptr, false, false);
            if (!IsActive) {
                return;
            }
        }
    }

    // Marks the object once it first stands in the local area. Can_Leave_Map and Can_Exit_Map both
    // refuse until Was_Inside answers true.
    if (type != nullptr && type->BalloonHover && FootMoveRows.Was_Inside != nullptr &&
        FootMoveRows.Mark_Inside != nullptr && !FootMoveRows.Was_Inside(*this) && TheMap.In_Local_Area(Get_Cell(), true)) {
        FootMoveRows.Mark_Inside(*this);
    }

    ILocomotion& locomotor = Locomotor_Of(*this);
    // Only a flying, moving object allied with the player refreshes its sight here, and at most
    // once per SIGHT_RING_FRAMES.
    if (locomotor.Is_Moving_Now() && In_Air() && PlayerPtr != nullptr && PlayerPtr->Is_Ally(Owner) &&
        SightTimer.Expired()) {
        // The remembered area is taken back before the new one is revealed; in the other order the
        // second call could undo the first.
        Unreveal_Remembered(false, 0, false, nullptr);
        Reveal_Remembered(false, 0, false, nullptr);
        const int32_t sight = type != nullptr ? type->Sight : 0;
        Coordinate at = Coord;
        // The ring is worked out at the height stored by the previous pass, and the present height
        // is stored only afterwards. With a sight of 8 the ring runs from 5 to 11.
        if (Coord.Z != LastFlightHeight) {
            at.Z = LastFlightHeight;
        }
        TheMap.Recalc_Shroud_Ring(at, sight - 3, sight + 3, false);
        LastFlightHeight = Coord.Z;
        SightTimer.Start(SIGHT_RING_FRAMES);
    }

    // Read before the move and used for the rest of the frame, so the sound steps below all agree
    // on one answer.
    const bool crashing = FootMoveRows.Is_Crashing != nullptr && FootMoveRows.Is_Crashing(*this);
    bool advanced = false;
    // A sinking or falling object gets no locomotor step and its walk frames stand still.
    if (!IsSinking && !IsFalling) {
        locomotor.Process_Movement();
        if (!IsActive) {
            return;
        }
        if (type != nullptr) {
            const bool warping = Is_Being_Warped() || Is_Warping_In();
            // A carrier that handed its locomotor back during the move may
            // be gone: ask the one the object has now.
            const bool moving = Locomotor_Of(*this).Is_Moving_Now();
            // A moving object, or a hovering attacker with a target, steps its frames at WalkRate,
            // and a resting one at IdleRate. Both rates are tested for 0 before the modulo. Since
            // GameFrame is shared, objects with the same rate step on the same frames.
            if ((moving && !Is_Warping_In()) || (Target != nullptr && type->HoverAttack)) {
                advanced = type->WalkRate > 0 && GameFrame % type->WalkRate == 0 && !warping;
            } else if (type->IdleRate != 0 && !moving) {
                advanced = GameFrame % type->IdleRate == 0 && !warping;
            }
            if (advanced) {
                ++WalkFrameCounter;
            }
        }
    }

    // The move sound runs while the object moves and MOVE_SOUND_LINGER
    // frames after.
    if (advanced || Locomotor_Of(*this).Is_Moving_Now()) {
        if (!IsFalling && !crashing) {
            if (!IsMoveSoundPlaying && type != nullptr && type->MoveSound.Count() > 0) {
                // MoveSound is one handle shared by the move, sinking and crashing sounds, so
                // whatever it still plays is ended before it is set up again.
                AudioHandle_Stop_Now(MoveSound);
                AudioHandle_Init(MoveSound);
                // Both sides are made unsigned so that a negative random number cannot give a
                // negative index.
                const int32_t pick = int32_t(uint32_t(NonSync_Random()) % uint32_t(type->MoveSound.Count()));
                Play(type->MoveSound[pick], Coord, MoveSound);
                // Raised only when the handle carries the move sound. The sinking and crashing
                // steps below read it to learn whether the handle may be stopped.
                IsMoveSoundPlaying = true;
            } else if (IsMoveSoundPlaying) {
                // The running sound follows the object.
                VocClass::Play_Attached(Coord, MoveSound);
            }
            // Reloaded on each moving frame, so the countdown below starts only once the object
            // stands still.
            MoveSoundDelay = MOVE_SOUND_LINGER;
        }
    } else if (IsMoveSoundPlaying) {
        // From 3, the still frames count 2, 1, 0, and the sound stops on the third. Falling or
        // crashing skips the count and stops it at once.
        if (MoveSoundDelay > 0 && !IsFalling && !crashing) {
            --MoveSoundDelay;
        }
        if (MoveSoundDelay == 0 || IsFalling || crashing) {
            AudioHandle_Stop(MoveSound);
            IsMoveSoundPlaying = false;
            MoveSoundDelay = 0;
        }
    }

    // The Was fields hold the state of the previous frame. Comparing against them makes each of
    // the three blocks below act once per change instead of on each frame.
    if (IsFalling != WasFalling) {
        if (IsFalling && IsFatalFall && type != nullptr) {
            Play(type->VoiceFalling, Coord);
        }
        WasFalling = IsFalling;
    }
    if (IsSinking != WasSinking) {
        if (IsSinking) {
            if (type != nullptr) {
                Play(type->VoiceSinking, Coord);
            }
            // The type's own sound comes first, then the one from the rules. With neither, -1
            // reaches Play, which does nothing.
            const int32_t sound = type != nullptr && type->SinkingSound != -1 ? type->SinkingSound
                                  : Rules != nullptr                          ? Rules->SinkingSound
                                                                              : -1;
            Play(sound, Coord, MoveSound);
        } else if (!IsMoveSoundPlaying) {
            // An object that stops sinking silences the handle only if the move sound has not
            // taken it over in the meantime.
            AudioHandle_Stop(MoveSound);
        }
        WasSinking = IsSinking;
    }
    if (crashing != WasCrashing) {
        if (crashing) {
            AudioHandle_Stop(MoveSound);
            // The voice is heard only for the player's own objects, while the crashing sound plays
            // whoever the owner is.
            if (type != nullptr && Owner != nullptr && Owner == PlayerPtr) {
                Play(type->VoiceCrashing, Coord);
            }
            if (type != nullptr) {
                Play(type->CrashingSound, Coord, MoveSound);
            }
        } else if (!IsMoveSoundPlaying) {
            AudioHandle_Stop(MoveSound);
        }
        WasCrashing = crashing;
    }
    // The sounds on MoveSound stay where they started: an audio handle has
    // no position to move.

    if (GameFrame % IDLE_SCATTER_PERIOD == IDLE_SCATTER_PERIOD - 1 && Destination == nullptr && !OnBridge &&
        Get_Cell_Ptr()->SlopeType == 0 && FootMoveRows.Cell_Mismatch != nullptr && FootMoveRows.Cell_Mismatch(*this) &&
        Get_Height() == 0) {
        // Reached on frames 63, 127, 191 and so on, and only by an object without a destination
        // that rests at height 0 on flat ground, off any bridge, and for which Cell_Mismatch
        // answers true.
        Scatter(Coordinate(0, 0, 0), true, false);
    }

    // Runs after the move, since that step may be the one that lets a carrying locomotor finish.
    End_Piggyback_If_Done();

    DrawAdjust = 0;
    if (ParasiteAttacker != nullptr && FootMoveRows.Parasite_AI != nullptr) {
        FootMoveRows.Parasite_AI(*this);
    }
}

// Swaps a carrying locomotor for the one it carries once the carrier says it can end. Returns
// false and changes nothing when there is no locomotor, when it does not support IPiggyback, or
// when it is not ready.
bool FootClass::End_Piggyback_If_Done()
{
    ComPtr<IPiggyback> carrier;
    if (!Locomotor || FAILED(Locomotor->QueryInterface(IID_IPiggyback, carrier.Put_Void())) || !carrier ||
        !carrier->Can_End_Piggyback()) {
        return false;
    }
    // The carrier pointer still holds a reference, so the object survives this release and can be
    // asked for its passenger below.
    Locomotor.Reset();
    ILocomotion* carried = nullptr;
    if (carrier->End_Piggyback(&carried) == S_OK) {
        // By the COM rule for out pointers the returned locomotor comes with a reference of its
        // own, which Attach takes over.
        Locomotor.Attach(carried);
    }
    return true;
}

// ---- Destinations and idle mode ----

void FootClass::Assign_Destination(AbstractClass* destination, bool)
{
    // A pending destination never outlives a new assignment, not even a null one.
    // Get_Head_To_Coord prefers the pending one, so a stale value would win there.
    PendingDestination = nullptr;
    Destination = destination;
    if (destination == nullptr) {
        // An aircraft attacking, or about to attack, a target keeps flying when its destination is
        // cleared. Other objects are halted through the locomotor.
        const bool attacking_aircraft = Get_RTTI() == RTTI_AIRCRAFT &&
                                        (Mission == MISSION_ATTACK || MissionQueue == MISSION_ATTACK) &&
                                        Target != nullptr;
        if (!attacking_aircraft && Locomotor) {
            Locomotor->Stop_Moving();
        }
    } else {
        if (FootMoveRows.Drop_Destination_Marker != nullptr) {
            FootMoveRows.Drop_Destination_Marker(*this);
        }
        // A one-time flag: the destination is recorded but the locomotor is not told, and the next
        // assignment moves as usual.
        if (IsToSkipMove) {
            IsToSkipMove = false;
        } else {
            Locomotor_Of(*this).Move_To(destination->Target_Coord());
        }
    }
    // Done for null destinations too. The path delay is set to 0 so that a wait left by a failed
    // search does not hold up the new order.
    IsPathBlocked = false;
    BlockageTimer.Start(Rules != nullptr ? Rules->BlockagePathDelay : 0);
    PathDelayTimer.Start(0);
}

// Decides what an object does when its order has run out. True means a queued destination was
// taken up or a locomotor was handed back; false covers the rest, including a second call in the
// same frame.
bool FootClass::Enter_Idle_Mode(bool initial, bool follow_waypoints)
{
    if (IsInIdleMode) {
        return false;
    }
    IsInIdleMode = true;
    TechnoClass::Enter_Idle_Mode(initial, follow_waypoints);
    if (IsToScatterOnIdle) {
        IsToScatterOnIdle = false;
        Scatter(Coordinate(0, 0, 0), true, false);
    }
    // Has to come before the queue is read: Assign_Destination sends the move to the current
    // locomotor, which would otherwise still be the carrier.
    const bool handed_back = End_Piggyback_If_Done();
    // Destinations are taken first in, first out, one per call, and a queued one goes ahead of
    // waypoints and the return home.
    if (DestinationQueue.Count() > 0) {
        AbstractClass* const next = DestinationQueue[0];
        DestinationQueue.Delete(0);
        Assign_Destination(next, true);
        return true;
    }
    // During a patrol the waypoint advances only while Status is 0. Other missions advance
    // whenever a waypoint path is set and the caller allows it.
    if ((Mission != MISSION_PATROL || Status == 0) && CurrentWaypointPath != -1 && follow_waypoints) {
        Advance_Waypoint();
    }
    if (handed_back) {
        return true;
    }
    // Infantry away from its archive target walks back to it. In area guard it keeps both the
    // mission and the archive target, so it can return again; in other missions it switches to a
    // move and the archive target is cleared.
    if (Get_RTTI() == RTTI_INFANTRY && FootMoveRows.Archive_Target != nullptr &&
        FootMoveRows.Clear_Archive_Target != nullptr) {
        AbstractClass* const home = FootMoveRows.Archive_Target(*this);
        if (home != nullptr && Cell_Of(home->Center_Coord()) != Get_Cell()) {
            if (Mission != MISSION_AREA_GUARD) {
                Assign_Mission(MISSION_MOVE, false);
                FootMoveRows.Clear_Archive_Target(*this);
            }
            Assign_Destination(home, true);
        }
    }
    Set_Speed(0.0);
    return false;
}

bool FootClass::Check_Idle()
{
    // Either a destination or a target counts as being busy, so idle mode is not tried.
    if (Destination != nullptr || Target != nullptr) {
        return false;
    }
    bool follow = true;
    // A unit entering a building that repairs units must not be sent on to its next waypoint. With
    // no contact, or a contact that is not a building, it follows waypoints as usual.
    if (Mission == MISSION_ENTER) {
        const TechnoClass* const contact = Contact_With(0);
        if (contact != nullptr && contact->Get_RTTI() == RTTI_BUILDING) {
            const auto* const dock = dynamic_cast<const BuildingTypeClass*>(contact->Get_Type());
            follow = dock == nullptr || !dock->UnitRepair;
        }
    }
    return Enter_Idle_Mode(false, follow);
}

// Moves the locomotor without touching Destination, and reports whether it really took up the
// move.
bool FootClass::Start_Driver(const Coordinate& coord)
{
    ILocomotion& locomotor = Locomotor_Of(*this);
    locomotor.Move_To(coord);
    return locomotor.Is_Moving();
}

// Halts the locomotor but leaves Destination and Path alone. The result is always false, so it
// says nothing about success.
bool FootClass::Stop_Driver()
{
    Locomotor_Of(*this).Stop_Moving();
    return false;
}

void FootClass::Stop()
{
    Assign_Destination(nullptr, true);
    Path[0] = DIRECTION_END;
    // Needed even after the null assignment above, which lets an attacking aircraft fly on.
    Stop_Driver();
    TechnoClass::Stop();
}

// ---- Paths ----

bool FootClass::Find_Path(Cell destination, int32_t start, int32_t mode)
{
    // Past the last slot nothing can be written, and the copy below would
    // run backwards.
    if (start < 0 || start >= PATH_DIRECTIONS) {
        return false;
    }
    // Start 0 asks for a fresh path. A larger start keeps that many directions from the front of
    // Path and searches onward from there.
    if (start == 0) {
        Path[0] = DIRECTION_END;
    }
    // Spares a search that cannot succeed. The whole path is emptied here, including directions
    // the caller wanted to keep.
    if (!Is_Reachable(Cell_Centre(destination))) {
        Path[0] = DIRECTION_END;
        return false;
    }
    TechnoTypeClass* const type = Techno_Type_Class();
    // Measured to the cell asked for, before any substitute is chosen below.
    const int32_t distance = Coord_Distance_3D(Center_Coord(), Cell_Centre(destination));
    int32_t close_enough = Rules != nullptr ? Rules->CloseEnough : 0;
    if (Team != nullptr && FootMoveRows.Team_Close_Enough != nullptr) {
        const int32_t team_value = FootMoveRows.Team_Close_Enough(*this);
        // -1 means the team sets no value, and the one from the rules stays.
        if (team_value != -1) {
            close_enough = team_value;
        }
    }

    const bool train = type != nullptr && type->IsTrain;
    const int32_t verdict = Can_Enter_Cell(TheMap[destination], -1, -1, 1, 1);
    // A friend stands on the goal and the object is still far off, so a free cell nearby is used
    // instead. It must also be near on foot: a cell 2 away from the goal is taken with a path of
    // up to 8, while 9 keeps the old goal. That rules out cells behind a cliff or wall. Trains
    // keep their goal.
    if (!train && verdict == MOVE_STANDING_FRIEND && distance > close_enough) {
        const Cell free = Nearby_Free_Cell(destination);
        if (free != Cell() && PathFinder.Find_Path_Regular(&free, &destination, this, Is_Bridge_Cell(free),
                                                           Is_Bridge_Cell(destination), -1) <=
                                  Chebyshev(free, destination) + NEARBY_DETOUR) {
            destination = free;
            Assign_Destination(TheMap[destination], true);
        }
    } else if (!train && verdict == MOVE_NO && TheMap[destination]->Cell_Building() != nullptr) {
        const Cell free = Nearby_Free_Cell(destination);
        if (free != Cell()) {
            destination = free;
            Assign_Destination(TheMap[destination], true);
        }
    }

    // Lifts the object's own mark so it does not stand in the way of its search. There must be no
    // return between here and MARK_DOWN, or the object would stay unmarked.
    Mark(MARK_UP);
    if (start == 0) {
        Path[0] = DIRECTION_END;
    }
    // The search fills a buffer of its own; a kept path starts from the
    // directions already held, and the mode says how other movers weigh.
    int32_t moves[AStarPathFinderClass::PATH_BUFFER_SIZE];
    std::copy(Path, Path + PATH_DIRECTIONS, moves);
    // The end mark sits one past the copied directions, so the buffer has to be larger than
    // PATH_DIRECTIONS.
    moves[PATH_DIRECTIONS] = DIRECTION_END;
    bool found = false;
    int32_t last_step = DIRECTION_END;
    if (PathRecord* const path =
            Find_Path_From_Object(this, &destination, moves, PATH_COST_LIMIT, start, start > 0 ? 1 : 0, mode)) {
        // Length counts one more than the steps: 5 means four steps, and 1 means the object is
        // already there, which counts as not found.
        const int32_t steps = path->Length - 1;
        if (steps >= 1) {
            found = true;
            Path_Found(path);
            // With three slots left and five steps, three are copied and no end mark is written
            // because Path is full. Readers must therefore stop at PATH_DIRECTIONS as well as at
            // DIRECTION_END.
            const int32_t copied = std::min(steps, PATH_DIRECTIONS - start);
            std::copy(path->Moves, path->Moves + copied, Path + start);
            if (start + copied < PATH_DIRECTIONS) {
                Path[start + copied] = DIRECTION_END;
            }
            // Taken from the whole path, not from the part that fitted into Path.
            last_step = path->Moves[steps - 1];
        }
    }
    Mark(MARK_DOWN);
    PathDelayTimer.Start(0);

    if (found && FootMoveRows.Pass_To_Followers != nullptr) {
        // Followers get the destination as it now stands, which may be the substitute cell.
        FootMoveRows.Pass_To_Followers(*this, destination, last_step);
    }

    if (found) {
        LastPathCell = Get_Cell();
        return true;
    }

    // A PathDelay of 0.5 gives 450 frames. The wait lasts only if the method returns just below;
    // Give_Up_Order goes through Assign_Destination, which sets the timer back to 0.
    PathDelayTimer.Start(Rules != nullptr ? int32_t(Rules->PathDelay * FRAMES_PER_MINUTE) : 0);
    Stop_Driver();
    // Within one cell of the goal the order is kept and may be tried again. The exception is a
    // goal on a bridge while the object is not on one: being beside it does not mean being near
    // it.
    if (Chebyshev(Get_Cell(), destination) <= 1 && (OnBridge || !Is_Bridge_Cell(destination))) {
        return false;
    }
    Give_Up_Order();
    return false;
}

// Drops the team, destination and target, then picks a resting mission. A computer house gets area
// guard and perhaps a cell to go to; a human's object, or one without an owner, gets guard.
void FootClass::Give_Up_Order()
{
    if (Team != nullptr && FootMoveRows.Team_Remove != nullptr) {
        FootMoveRows.Team_Remove(*this);
    }
    Assign_Destination(nullptr, true);
    Assign_Target(nullptr);
    if (Owner != nullptr && !Owner->Is_Human_Control()) {
        Assign_Mission(MISSION_AREA_GUARD, false);
        if (FootMoveRows.Give_Up_Cell != nullptr) {
            const Cell cell = FootMoveRows.Give_Up_Cell(*this);
            if (cell != Cell()) {
                // Assigned last, because the null assignment above would wipe it out.
                Assign_Destination(TheMap[cell], true);
            }
        }
    } else {
        Assign_Mission(MISSION_GUARD, false);
    }
}

// Looks for a free cell in the zone the object is in now, so that it can get there. Cell() is the
// answer for none, and callers test for it before using the result.
Cell FootClass::Nearby_Free_Cell(const Cell& around) const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr) {
        return Cell();
    }
    const int32_t mzone = type->MovementZone;
    // A movement zone outside the table falls back to zone table 0 instead of reading past its
    // end.
    const int32_t zone_table = mzone >= 0 && mzone < MapClass::MOVEMENT_ZONES ? ZoneOfMovementZone[mzone] : 0;
    const int32_t zone = TheMap.Zone_At(Get_Cell(), zone_table, OnBridge);
    const bool burrow = type->IsSubterranean && TheMap[around]->Can_Burrow();
    return TheMap.Find_Nearby_Cell(around, type->SpeedType, zone, zone_table, OnBridge, 1, 1, false, false, burrow,
                                   true, Cell(), false);
}

// ---- Approach to a firing position ----

void FootClass::Approach_Target()
{
    if (Target == nullptr) {
        return;
    }
    TechnoTypeClass* const type = Techno_Type_Class();
    // The weapon is picked for this target, and both the range check and the cell search below use
    // it.
    const int32_t weapon = Get_Weapon_Index(Target);
    // The shortened range is used only for choosing a cell. In_Range below goes by the weapon
    // itself, so an object sent to a cell ends up inside its range and not on the edge.
    int32_t range = Approach_Range(Weapon_Range(weapon));

    if (!In_Range(Target, weapon)) {
        const bool human = Owner != nullptr && Owner->Is_Human_Control();
        // An attack order, or area guard under a human, lets even a type that cannot approach go
        // after its target. Sticky gives up regardless.
        const bool keeps = Mission == MISSION_ATTACK || (Mission == MISSION_AREA_GUARD && human);
        if (Mission == MISSION_STICKY || (type != nullptr && !type->CanApproachTarget && !keeps)) {
            Assign_Target(nullptr);
            Assign_Destination(nullptr, true);
            return;
        }
    }

    // Drops a destination the target has moved away from. With a multiplier of 2 and a range of
    // 1000, that is more than 2000 leptons from the target. The product is taken in 64 bits so
    // that it cannot overflow.
    if (Destination != nullptr && type != nullptr && type->CanRecalcApproachTarget && Rules != nullptr &&
        Coord_Distance_3D(Destination->Center_Coord(), Target->Center_Coord()) >
            int64_t(Rules->ApproachTargetResetMultiplier) * range) {
        Clear_Destination_Fields();
    }
    // A ground object finishes the move it has. One in the air chooses a new cell on each call.
    if (Destination != nullptr && !In_Air()) {
        return;
    }

    if (DestinationQueue.Count() > 0) {
        AbstractClass* const next = DestinationQueue[0];
        DestinationQueue.Delete(0);
        Assign_Destination(next, true);
        return;
    }

    AbstractClass* target = Target;
    // A free cell beside the cliff stands in for it during the search. Target itself is not
    // changed.
    if (target->Get_RTTI() == RTTI_CELL && static_cast<CellClass*>(target)->Is_Destroyable_Cliff()) {
        const Cell near = Nearby_Free_Cell(Cell_Of(target->Center_Coord()));
        if (near != Cell()) {
            target = TheMap[near];
        }
    }
    if (target->Get_RTTI() == RTTI_BUILDING) {
        if (const auto* building = dynamic_cast<const BuildingTypeClass*>(static_cast<ObjectClass*>(target)->Get_Type())) {
            // A 3 by 2 building adds 320 leptons. This only moves the start of the search outward;
            // each cell must still pass the weapon's own range test.
            range += (building->Width() + building->Height()) * FOUNDATION_REACH;
        }
    }

    const Cell found = Approach_Cell(target, weapon, range);
    if (found != Cell()) {
        Assign_Destination(TheMap[found], true);
        return;
    }

    const auto* const infantry = dynamic_cast<const InfantryTypeClass*>(type);
    // These go straight for the target itself when no firing cell is found. Others lose the target
    // and move to a free cell near them, or stop if there is none.
    if ((type != nullptr && type->HunterSeeker) || (Get_RTTI() == RTTI_INFANTRY && infantry != nullptr && infantry->VehicleThief)) {
        Assign_Destination(Target, true);
        return;
    }
    Assign_Target(nullptr);
    const Cell free = Nearby_Free_Cell(Get_Cell());
    Assign_Destination(free != Cell() ? TheMap[free] : nullptr, true);
}

int32_t FootClass::Approach_Range(int32_t range)
{
    return range >= RANGE_SHORTEN_FROM ? range - RANGE_SHORTENING : range;
}

// Gives the first distance to try. 1 to 254 become 255, so a short range still gets one ring. 0
// and below give 0, which is under APPROACH_FLOOR, so no cell is tried.
int32_t FootClass::Approach_Search_Start(int32_t range)
{
    if (range < 0) {
        return 0;
    }
    if (range >= 1 && range < APPROACH_MINIMUM) {
        return APPROACH_MINIMUM;
    }
    return range;
}

// Tries points around the target from the outermost distance inward, and at each distance starts
// with the direction the object is already in. The first acceptable cell wins, so the result is
// far from the target and near the object's side, not the best of all cells.
Cell FootClass::Approach_Cell(AbstractClass* target, int32_t weapon, int32_t range)
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    const WeaponStruct* const record = Get_Weapon(weapon);
    const WeaponTypeClass* const weapon_type = record != nullptr ? record->Weapon : nullptr;
    const Coordinate centre = target->Center_Coord();
    DirStruct toward;
    Coord_Direction(toward, centre, Center_Coord());
    const int32_t facing = toward.Get_Facing();
    // Without a type the zone is -1, and the zone test below is skipped.
    const int32_t mzone = type != nullptr ? int32_t(type->MovementZone) : -1;
    const bool infantry = Get_RTTI() == RTTI_INFANTRY;
    const Cell own = Get_Cell();

    auto acceptable = [&](const Cell& cell) {
        CellClass* const at = TheMap[cell];
        Coordinate point = Cell_Centre(cell);
        // Range is measured from the height the object would have there, on the deck where there
        // is a bridge.
        point.Z = TheMap.Get_Height_At(point) + ((at->Flags2 & CELL2_BRIDGE_DECK) != 0 ? BridgeHeight : 0);
        if (!In_Range_Of(point, target, weapon_type) || !TheMap.In_Local_Area(cell, true)) {
            return false;
        }
        if (mzone >= 0 && !TheMap.Is_Zone_Reachable(Get_Cell(), cell, mzone, OnBridge, false, false)) {
            return false;
        }
        // The mover's own mark does not bar the cell it stands in: without
        // this a vehicle in range is sent to a neighbour on every pass and
        // never stands still long enough to turn and fire.
        return type == nullptr || cell == own ||
               at->Is_Clear_To_Move(type->SpeedType, false, false, -1, mzone, -1, false);
    };

    for (double distance = Approach_Search_Start(range); distance > APPROACH_FLOOR; distance -= APPROACH_STEP) {
        for (const int32_t offset : ApproachAngles) {
            DirStruct direction;
            direction.Set_Facing(facing + offset);
            const double angle = direction.Radians();
            // Angle 0 at distance 500 lies 500 leptons further along X. Y is subtracted because it
            // grows against the direction of the angle.
            const Coordinate point(centre.X + Float_To_Long(Fast_Cos(angle) * distance),
                                   centre.Y - Float_To_Long(Fast_Sin(angle) * distance), 0);
            const Cell cell = Cell_Of(point);
            if (acceptable(cell)) {
                return cell;
            }
            // Infantry takes only the exact cell. Others also try its eight neighbours.
            if (infantry) {
                continue;
            }
            for (int32_t d = 0; d < 8; ++d) {
                const Cell next = Adjacent_Cell(cell, d);
                if (!acceptable(next)) {
                    continue;
                }
                const Cell here = Get_Cell();
                // A neighbour 5 cells away is taken with a path of up to 13. The exact cell above
                // is accepted on its zone alone, without this search.
                if (PathFinder.Find_Path_Regular(&here, &next, this, OnBridge, Is_Bridge_Cell(next), -1) <=
                    Chebyshev(here, next) + APPROACH_DETOUR) {
                    return next;
                }
            }
        }
    }
    return Cell();
}

// ---- Reachability, speed and small answers ----

bool FootClass::Is_Reachable(const Coordinate& coord) const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Without a type or a movement zone nothing bars the object, so each place counts as
    // reachable.
    if (type == nullptr || type->MovementZone == MZONE_NONE) {
        return true;
    }
    const Cell cell = Cell_Of(coord);
    // Cell() stands for no cell, so it is never reachable.
    if (cell == Cell()) {
        return false;
    }
    // Starts from where the object is about to be, not from the cell it is leaving, so the answer
    // holds in the middle of a move.
    const Cell from = Cell_Of(Target_Coord());
    if (TheMap.Is_Zone_Reachable(from, cell, type->MovementZone, Bridge_Level(false), false, false)) {
        return true;
    }
    // A building it walks into is reached from beside it.
    const BuildingClass* const entry = Entry_Building(*this, cell);
    // The zone test fails for the building's own cell, so it is enough that a cell beside it can
    // be reached.
    return entry != nullptr && Entry_Approach(*entry, from, type->MovementZone, Bridge_Level(false)) != Cell();
}

bool FootClass::Can_Reach_Object(AbstractClass* object) const
{
    if (object == nullptr) {
        return false;
    }
    return Is_Reachable(Cell_Centre(Cell_Of(object->Target_Coord())));
}

int32_t FootClass::Get_Speed() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr) {
        return 0;
    }
    const double house = Owner != nullptr ? Owner->Speed_Multiplier(type) : 1.0;
    int32_t speed = int32_t(type->Speed * house * SpeedFactor);
    if (Has_Ability(ABILITY_FASTER) && Rules != nullptr) {
        speed = int32_t(speed * Rules->VeteranSpeed);
    }
    speed = int32_t(speed * SpeedFraction);
    if (FootMoveRows.Is_Slowed != nullptr && FootMoveRows.Is_Slowed(*this)) {
        speed /= 2;
    }
    return speed;
}

Coordinate FootClass::Target_Coord(bool) const
{
    // In a tube the answer is the centre of the current cell, whatever the locomotor reports.
    if (TubeIndex != -1) {
        return Cell_Centre(Get_Cell());
    }
    if (Locomotor) {
        const Coordinate at = Locomotor->Get_Next_Position();
        // A zero coordinate from the locomotor means it has no next position, and the object's own
        // centre is used.
        if (at != Coordinate(0, 0, 0)) {
            return at;
        }
    }
    return Center_Coord();
}

int32_t FootClass::Get_Layer() const
{
    // Needs a locomotor, while the two methods below have an answer without one.
    return int32_t(Locomotor_Of(*this).Get_Layer());
}

int32_t FootClass::Get_Z_Gradient() const
{
    return Locomotor ? Locomotor->Get_Z_Gradient() : 2;
}

int32_t FootClass::Get_Z_Adjust() const
{
    const TechnoTypeClass* const type = Techno_Type_Class();
    int32_t fudge = 0;
    if (type != nullptr) {
        // The largest of the four counts, not their sum: 10 from bridge neighbours and 8 from
        // being on a bridge give 10. The object's and the locomotor's own adjustments are then
        // added on top.
        fudge = std::max({type->ZFudgeColumn * Bridge_Neighbour_Count(),
                          type->ZFudgeTunnel * (Near_Tube_Entrance() ? 1 : 0),
                          type->ZFudgeCliff * Cliff_Height_Test(), OnBridge ? type->ZFudgeBridge : 0});
    }
    return fudge + ZAdjust + (Locomotor ? Locomotor->Get_Z_Adjust() : 0);
}

int32_t FootClass::Voxel_Draw_Value() const
{
    return Get_Z_Gradient();
}

bool FootClass::Bridge_Level(bool flag) const
{
    // An object in a tube is never on the bridge level, even if a bridge crosses above.
    // Is_Reachable depends on this for choosing its zone.
    if (TubeIndex != -1) {
        return false;
    }
    return TechnoClass::Bridge_Level(flag);
}

int32_t FootClass::Can_Enter_Cell(CellClass* cell, int32_t, int32_t, int32_t, int32_t locomotor_check)
{
    // The locomotor decides only when the caller asks for its check. Otherwise, or without a cell
    // or locomotor, entry is allowed, and the unnamed parameters have no effect.
    if (locomotor_check != 0 && Locomotor && cell != nullptr) {
        return Locomotor->Can_Enter_Cell(cell->MapCoords);
    }
    return MOVE_OK;
}

bool FootClass::Can_Leave_Map() const
{
    // An object that has not yet been inside is still arriving, so it cannot leave.
    if (FootMoveRows.Was_Inside == nullptr || !FootMoveRows.Was_Inside(*this)) {
        return false;
    }
    // A team member needs its team's consent; if the row is not set, the answer is no.
    if (Team != nullptr && (FootMoveRows.Team_Allows_Leaving == nullptr || !FootMoveRows.Team_Allows_Leaving(*this))) {
        return false;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    // A train whose destination lies inside the local area still has somewhere to go on the map.
    if (type != nullptr && type->IsTrain && Destination != nullptr &&
        TheMap.In_Local_Area(Cell_Of(Destination->Center_Coord()), false)) {
        return false;
    }
    return true;
}

bool FootClass::Can_Exit_Map() const
{
    if (FootMoveRows.Was_Inside == nullptr || !FootMoveRows.Was_Inside(*this)) {
        return false;
    }
    const TechnoTypeClass* const type = Techno_Type_Class();
    // Where Can_Leave_Map looks for reasons against, this wants one in favour: being a train,
    // already leaving, retreating, or a team that allows it.
    return (type != nullptr && type->IsTrain) ||
           (FootMoveRows.Is_Leaving != nullptr && FootMoveRows.Is_Leaving(*this)) || Mission == MISSION_RETREAT ||
           (Team != nullptr && FootMoveRows.Team_Allows_Leaving != nullptr && FootMoveRows.Team_Allows_Leaving(*this));
}

Coordinate FootClass::Get_Head_To_Coord() const
{
    // While attacking, the object counts as heading for its own position, even if it has a
    // destination.
    if (Mission != MISSION_ATTACK) {
        AbstractClass* const to = PendingDestination != nullptr ? PendingDestination : Destination;
        if (to != nullptr) {
            if (const auto* object = dynamic_cast<const ObjectClass*>(to)) {
                // Objects are met at their docking point, which need not be their centre. Cells
                // and other targets give their centre.
                return object->Docking_Coord();
            }
            return to->Center_Coord();
        }
    }
    return Center_Coord();
}

double FootClass::Get_Threat_Avoidance() const
{
    // A team that avoids threats overrides the object's own value with 1.0.
    if (Team != nullptr && FootMoveRows.Team_Avoids_Threat != nullptr && FootMoveRows.Team_Avoids_Threat(*this)) {
        return 1.0;
    }
    return ThreatAvoidance;
}

namespace {

// The point just inside the cell on its side toward the step (each axis -1,
// 0 or 1): a side's middle, or a corner for a diagonal step.
Coordinate Edge_Point(const Cell& cell, const Cell& toward)
{
    // For X 2, a step of 1 gives 767, -1 gives 512 and 0 gives 640. 255 is used instead of 256
    // because 256 would already be in the next cell.
    const auto axis = [](int32_t at, int32_t d) { return at * 256 + (d > 0 ? 255 : d < 0 ? 0 : 128); };
    return Coordinate(axis(cell.X, toward.X), axis(cell.Y, toward.Y), 0);
}

}  // namespace

// Answers 0 if a step between two neighbouring cells is possible and 7 if not. A level of -1 means
// the caller does not know its height; when the start has a deck, the deck's level is then assumed
// and written back. The bridge flag is set only for a step from deck to deck.
int32_t FootClass::Cell_Entry_Check(const Cell& from, int32_t facing, const Cell& to, int32_t* level, bool* bridge)
{
    // As the map's zones link neighbours: less than two levels apart, here
    // measured where the two cells meet, so that a ramp climbs.
    constexpr int32_t IMPASSABLE = 7;
    constexpr int32_t DECK_LEVELS = BridgeHeight / LevelHeight;
    if (bridge != nullptr) {
        *bridge = false;
    }
    // The facing and the target cell must agree, otherwise the edges compared below would not be
    // the ones that meet.
    if (facing < 0 || facing > 7 || Adjacent_Cell(from, facing) != to) {
        return IMPASSABLE;
    }
    const Cell step = AdjacentCellOffsets[facing];
    // Cells off the map share one stand-in cell: read each before the next.
    const CellClass& start = *TheMap[from];
    const bool start_deck = start.Has_Bridge_Deck() != 0;
    int32_t at = level != nullptr ? *level : -1;
    if (at == -1 && start_deck) {
        at = start.Level + DECK_LEVELS;
        if (level != nullptr) {
            *level = at;
        }
    }
    // A level other than the deck's means the mover is underneath, and it is then treated as being
    // on the ground.
    const bool on_deck = start_deck && at == start.Level + DECK_LEVELS;
    const int32_t height = on_deck ? at * LevelHeight : start.Height_At(Edge_Point(from, step));
    const CellClass& next = *TheMap[to];
    // Decks join when their levels differ by less than two. If they do not, the step is still
    // tried against the ground below.
    if (on_deck && next.Has_Bridge_Deck() != 0 && std::abs(next.Level + DECK_LEVELS - at) < 2) {
        if (bridge != nullptr) {
            *bridge = true;
        }
        return 0;
    }
    // The step is turned around to get the edge facing the start. This also lets a mover walk off
    // the end of a deck onto ground of about the same height.
    const int32_t other = next.Height_At(Edge_Point(to, Cell(-step.X, -step.Y)));
    return std::abs(height - other) >= 2 * LevelHeight ? IMPASSABLE : 0;
}

// ---- The techno's questions about its mobile kinds ----

namespace {

// The IsFoot flag vouches for the static cast. Other technos give null, which each question below
// turns into its own neutral answer.
const FootClass* As_Foot(const TechnoClass& techno)
{
    return techno.IsFoot ? static_cast<const FootClass*>(&techno) : nullptr;
}

}  // namespace

bool Foot_Is_Moving(const TechnoClass& techno)
{
    const FootClass* const foot = As_Foot(techno);
    return foot != nullptr && foot->Locomotor && foot->Locomotor->Is_Moving();
}

int32_t Foot_Current_Speed(const TechnoClass& vehicle)
{
    const FootClass* const foot = As_Foot(vehicle);
    return foot != nullptr ? foot->Get_Speed() : 0;
}

bool Foot_At_Final_Destination(const TechnoClass& techno)
{
    // A planning token's steps come with planning mode: while it holds one
    // the object is still on its way.
    const FootClass* const foot = As_Foot(techno);
    // Compares cells, not exact positions. An object without a destination answers false, so false
    // does not mean it is still travelling.
    return foot != nullptr && foot->Destination != nullptr && foot->PlanningToken == nullptr &&
           Cell_Of(foot->Destination->Center_Coord()) == foot->Get_Cell();
}

bool Foot_Has_Destination(const TechnoClass& techno)
{
    const FootClass* const foot = As_Foot(techno);
    return foot != nullptr && foot->Destination != nullptr;
}

int32_t Foot_Locomotion_Byte(const TechnoClass& techno)
{
    const FootClass* const foot = As_Foot(techno);
    // -1 is the answer both for an object that is not in a tube and for a techno that cannot move.
    return foot != nullptr ? foot->TubeIndex : -1;
}

bool Foot_Locomotor_Matrix(const TechnoClass& techno, Matrix3D& matrix)
{
    const FootClass* const foot = As_Foot(techno);
    // On false the caller's matrix is left untouched.
    if (foot == nullptr || !foot->Locomotor) {
        return false;
    }
    int32_t key = -1;
    matrix = foot->Locomotor->Get_Body_Matrix(&key);
    return true;
}
