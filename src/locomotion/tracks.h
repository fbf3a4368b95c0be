#pragma once
#include <cstdint>

#include "foundation/coordinate.h"

// The track tables of the drive and ship locomotors: constant data, one copy
// that both read, so every vehicle follows the same curves step for step on
// every machine.
//
// Directions are the eight compass directions 0 (north) to 7 (north-west),
// clockwise; step facings are 8-bit (256 to a turn, 0 north, 64 east).
// Offsets are leptons relative to the centre of the cell the vehicle heads
// for (its head-to point), x to the east and y to the south.

// One step of a raw track: offset from the head-to point and body facing.
struct TrackStep {
    int32_t X;
    int32_t Y;
    int32_t Facing;

    constexpr bool operator==(const TrackStep&) const = default;
};

// A hand-made curve that the control records mirror and transpose.
struct RawTrackRecord {
    // Count steps; the last one (0, 0) except on the factory exit track.
    const TrackStep* Steps;
    // The step at which a vehicle may leave for a follow-up track, or -1.
    int32_t JumpIndex;
    // The step at which a vehicle jumping onto this track continues; 0 when
    // it cannot be jumped onto.
    int32_t EntryIndex;
    // A step lying in the intermediate cell the track crosses, or -1.
    int32_t CellIndex;
    int32_t Count;
};

// Flags of a track control record.
enum TrackFlag : int32_t {
    TRACKF_TRANSPOSE = 1,  // exchange x and y
    TRACKF_NEGATE_X = 2,
    TRACKF_NEGATE_Y = 4,
    TRACKF_TWO_CELLS = 8,  // the track starts two path steps before its end
};

// One track: a raw track and how to lay it for an old and a new direction.
struct TrackControlRecord {
    int8_t Track;        // raw track, 0 for none (turn on the spot first)
    int8_t SecondTrack;  // never selected by the locomotors
    int32_t Facing;      // 8-bit facing at the end of the track
    int32_t Flags;       // TrackFlag bits
};

constexpr int TRACK_CONTROL_COUNT = 67;
constexpr int RAW_TRACK_COUNT = 14;
// Tracks only Set_Track picks: 64, 65 (backing) and 66 (leaving a factory).
constexpr int TRACK_FACTORY_EXIT = 66;

// Record d * 8 + n (0 to 63) is the track from old direction d to new
// direction n; 64 to 66 are the special tracks.
extern const TrackControlRecord TrackControl[TRACK_CONTROL_COUNT];
// Record 0 is a placeholder without steps, never a track.
extern const RawTrackRecord RawTracks[RAW_TRACK_COUNT];

// The regular track number from direction d to direction n.
constexpr int32_t Track_Number(int32_t old_dir, int32_t new_dir)
{
    return new_dir + 8 * old_dir;
}

// The eight-way direction of an 8-bit facing.
constexpr int32_t Track_Facing_Direction(int32_t facing)
{
    return (((facing >> 4) + 1) >> 1) & 7;
}

// True for a track number 0 to 66 whose control record names a raw track:
// the only numbers the tables may be indexed with.
bool Track_Exists(int32_t track);

// The raw track of an existing track.
const RawTrackRecord& Track_Raw(int32_t track);

// The step the follower reads at an index of the track's raw track: the
// table's step, or the end step (0, 0) once the index has passed the last.
TrackStep Track_Raw_Step(int32_t track, int32_t index);

// True when the step read at this index ends the track: (0, 0) at an index
// other than 0.
bool Track_Step_Is_End(int32_t track, int32_t index);

// The highest index a vehicle can stand at on the track: the index whose
// step ends it (the last step, or one past it when the last is not (0, 0)).
// A loaded track index above it is refused.
int32_t Track_End_Index(int32_t track);

// A step laid for a control record's flags: transposed, then x negated,
// then y negated, the facing turned alike.
TrackStep Track_Transform(int32_t flags, const TrackStep& step);

// The position of step `index` of the track relative to the head-to point
// (its z kept: the height comes from the ground), and its body facing.
Coordinate Track_Step_Coord(int32_t track, int32_t index, const Coordinate& head_to, int32_t* facing = nullptr);

// The follow-up track of a vehicle on `track` whose next path direction is
// `next_dir`: n + 8 * (direction of the track's end facing) when that track
// exists and its raw track can be jumped onto (entry index not 0); -1
// otherwise (also for a next direction equal to the end direction or
// outside 0..7).
int32_t Track_Follow_Up(int32_t track, int32_t next_dir);
