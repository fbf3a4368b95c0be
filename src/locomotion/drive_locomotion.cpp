// The drive locomotor: its answers, per-frame step, destinations, matrices
// and record. The track machinery is drive_track.cpp.
#include "locomotion/drive_locomotion.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "graphics/voxel/slope_matrices.h"
#include "graphics/voxel/vox_lib.h"
#include "locomotion/drive_rows.h"
#include "locomotion/tracks.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/foot.h"
#include "objects/core/save_stream.h"
#include "objects/core/techno_type.h"
#include "objects/effects/anim.h"
#include "rules/rules.h"

namespace {

// Tilts below this leave the body level.
constexpr double LEVEL_TILT = 0.005;

}  // namespace

DriveLocomotionClass::DriveLocomotionClass()
{
    SlopeTimer.Start(0);
}

// ---------------------------------------------------------------------------
// Answers

bool DriveLocomotionClass::Is_Moving()
{
    // A destination alone counts as moving, even before a track starts. Without one the unit moves
    // until it stands at HeadTo, height left out of the comparison.
    if (Destination != Coordinate()) {
        return true;
    }
    if (HeadTo == Coordinate() || LinkedTo == nullptr) {
        return false;
    }
    return HeadTo.X != LinkedTo->Coord.X || HeadTo.Y != LinkedTo->Coord.Y;
}

Coordinate DriveLocomotionClass::Get_Next_Position()
{
    if (HeadTo != Coordinate()) {
        return HeadTo;
    }
    return LinkedTo != nullptr ? LinkedTo->Center_Coord() : Coordinate();
}

void DriveLocomotionClass::Turn_To(DirStruct dir)
{
    if (LinkedTo != nullptr) {
        LinkedTo->BodyFacing.Set_Target(dir);
    }
}

// Takes over the cell's slope at once, so that a unit put on the map does not blend from the slope
// it had before.
void DriveLocomotionClass::On_Unlimbo()
{
    if (LinkedTo != nullptr) {
        Set_Slope(LinkedTo->Get_Cell_Ptr()->SlopeType);
    }
}

void DriveLocomotionClass::Set_Slope(int32_t slope)
{
    CurrentSlope = slope;
    PreviousSlope = slope;
    SlopeTimer.Start(0);
    SlopeTransitionLength = 0;
}

// A turn on the spot counts. Otherwise this is stricter than Is_Moving: a destination without a
// HeadTo, or a speed below 1, gives false.
bool DriveLocomotionClass::Is_Moving_Now()
{
    if (LinkedTo == nullptr) {
        return false;
    }
    if (LinkedTo->BodyFacing.Is_Turning()) {
        return true;
    }
    return Is_Moving() && HeadTo != Coordinate() && LinkedTo->Get_Speed() >= 1;
}

void DriveLocomotionClass::Mark_Occupation(int32_t mark)
{
    if (HeadTo != Coordinate()) {
        Mark_Cells(HeadTo, mark);
    }
}

bool DriveLocomotionClass::Is_Moving_Into_Cell_Of(Coordinate coord)
{
    const Coordinate next = Get_Next_Position();
    if (next == Coordinate() || LinkedTo == nullptr) {
        return false;
    }
    const Cell target = Cell_Of(coord);
    // The intermediate cell lies on the track to HeadTo, as the cell marks
    // claim it; without a HeadTo no track is under way.
    if (HeadTo != Coordinate() && TrackNumber >= 0 && Track_Exists(TrackNumber)) {
        const int32_t cell_index = Track_Raw(TrackNumber).CellIndex;
        // Before this step the intermediate cell is still ahead; from it on only the end cell
        // counts. Mark_Cells uses the same test, and the two must agree.
        if (cell_index >= 0 && TrackIndex < cell_index &&
            Cell_Of(Track_Step_Coord(TrackNumber, cell_index, HeadTo)) == target &&
            std::abs(LinkedTo->Get_Z() - coord.Z) <= LevelHeight) {
            return true;
        }
    }
    return Cell_Of(next) == target && std::abs(next.Z - coord.Z) <= LevelHeight;
}

bool DriveLocomotionClass::Can_End_Piggyback()
{
    return PiggybackEndAllowed && PiggybackLocomotionClass::Can_End_Piggyback();
}

// ---------------------------------------------------------------------------
// Orders

void DriveLocomotionClass::Move_To(Coordinate to)
{
    // In these states the order is dropped and the old Destination stays. Otherwise a zero
    // coordinate removes the destination and is not looked up on the map.
    if (LinkedTo != nullptr && (LinkedTo->Is_EMP_Locked() || LinkedTo->Foot_Query_B() ||
                                LinkedTo->Is_Being_Warped() || LinkedTo->Is_Warping_In())) {
        return;
    }
    Destination = to;
    if (to != Coordinate() && TheMap.Cell_At_Coord(to)->Has_Bridge_Deck() != 0) {
        Destination.Z += BridgeHeight;
    }
}

void DriveLocomotionClass::Stop_Moving()
{
    if (HeadTo != Coordinate() && Is_Locomotive()) {
        for (FootClass* wagon : Train_Followers(*LinkedTo)) {
            if (wagon->Locomotor) {
                wagon->Locomotor->Stop_Moving();
            }
        }
    }
    // HeadTo and the track stay, so Process_Movement goes on following the track already begun. A
    // TargetSpeed already below STOP_SPEED is kept.
    TargetSpeed = std::min(TargetSpeed, STOP_SPEED);
    Destination = Coordinate();
}

void DriveLocomotionClass::Set_Track(int32_t track, Coordinate start)
{
    // Only a track the tables hold may index them.
    if (!Track_Exists(track)) {
        return;
    }
    // Both must be set before Mark_Cells below, which reads them to find the intermediate cell.
    TrackNumber = track;
    TrackIndex = 0;
    // Without a start the track is only chosen: HeadTo, Destination and the speed stay as they
    // are.
    if (start == Coordinate() || LinkedTo == nullptr) {
        return;
    }
    Clear_Head_To();
    Set_Head_To(start);
    const TechnoTypeClass* const type = LinkedTo->Techno_Type_Class();
    const CellClass* const cell = TheMap.Cell_At_Coord(start);
    const bool clear = type == nullptr ||
                       cell->Is_Clear_To_Move(type->SpeedType, false, false, -1, type->MovementZone, -1, false);
    if (clear && !LinkedTo->InLimbo) {
        Mark_Cells(HeadTo, 1);
        Destination = start;
        SpeedAccum = 0;
        TargetSpeed = 1.0;
    } else if (LinkedTo->IsActive) {
        Clear_Head_To();
    }
}

// ---------------------------------------------------------------------------
// Per-frame step

bool DriveLocomotionClass::Process_Movement()
{
    // A frame notes a change of slope, then follows the current track or looks for a new one, and
    // ends in the tail with the wake and the final halt. An early false skips the tail, because
    // the unit has arrived or must not be processed further in this frame.
    FootClass* const foot = LinkedTo;
    if (foot == nullptr) {
        return false;
    }
    const int32_t slope = foot->Get_Cell_Ptr()->SlopeType;
    if (slope != CurrentSlope) {
        // A change during a blend starts a new one from the slope last aimed at: going from 0 to 2
        // and then to 5 blends from 2, not from the shape in between.
        PreviousSlope = CurrentSlope;
        CurrentSlope = slope;
        SlopeTimer.Start(SLOPE_BLEND_FRAMES);
        SlopeTransitionLength = SLOPE_BLEND_FRAMES;
    }

    if (TrackNumber != -1 && IsDriving) {
        if (Follow_Track(false) || !foot->IsActive) {
            return false;
        }
        // No new track is needed while the old one goes on, when there is neither a destination
        // nor a path, or while the unit unloads. Otherwise the next track starts in this same
        // frame, so the movement does not pause between two tracks.
        const bool tail = TrackNumber != -1 || (!Is_Moving() && foot->Path[0] == -1) ||
                          (DriveRows.Is_Unloading != nullptr && foot->Get_RTTI() == RTTI_UNIT &&
                           DriveRows.Is_Unloading(*foot));
        if (!tail) {
            if (Reaims_At_Infantry() && foot->Get_RTTI() == RTTI_UNIT && foot->Destination != nullptr &&
                foot->Destination->Get_RTTI() == RTTI_INFANTRY && DriveRows.Infantry_Aim != nullptr) {
                const Coordinate aim = DriveRows.Infantry_Aim(*foot, *foot->Destination);
                if (aim != Destination) {
                    Move_To(aim);
                }
            }
            if (!Start_And_Follow()) {
                return false;
            }
        }
    } else {
        AbstractClass* const nav = foot->Destination;
        if (nav != nullptr && nav->Get_RTTI() == RTTI_CELL && Cell_Of(nav->Center_Coord()) == foot->Get_Cell()) {
            Arrival_Handling();
            return false;
        }
        const MissionType mission = foot->Get_Mission();
        if (mission == MISSION_GUARD && !IsDriving && Destination != Coordinate() && foot->Coord == Destination) {
            Arrival_Handling();
            return false;
        }
        // No track starts while the body turns. WasTurning carries this over to the first frame
        // after the turn, where Per_Cell_Process runs once.
        if (foot->BodyFacing.Is_Turning()) {
            WasTurning = true;
        } else {
            bool to_tail = false;
            if (WasTurning) {
                WasTurning = false;
                foot->Per_Cell_Process(0);
                if (!foot->IsActive || foot->InLimbo || foot->IsFalling) {
                    return false;
                }
            }
            if ((mission == MISSION_GUARD && !Is_Moving()) || mission == MISSION_UNLOAD) {
                to_tail = true;
            } else if (!Is_Moving() && foot->Path[0] == -1) {
                if (foot->IsSinking) {
                    Clear_Head_To();
                    TargetSpeed = 0.0;
                } else if (foot->Destination != nullptr) {
                    // Only sets the destination; the search for a track waits for a later frame,
                    // when Is_Moving is true.
                    Move_To(foot->Destination->Target_Coord());
                }
                to_tail = true;
            } else if (foot->IsSightEnabled && mission != MISSION_ENTER && Is_Moving() &&
                       !foot->Is_Reachable(Destination)) {
                // A destination out of reach is given up as if the unit had arrived, which moves
                // on to the next queued one. When Arrival_Handling returns false, the frame still
                // runs through the tail.
                Clear_Head_To();
                if (Arrival_Handling()) {
                    return false;
                }
                to_tail = true;
            }
            if (!to_tail && !Start_And_Follow()) {
                return false;
            }
        }
    }

    // Tail.
    if (Type_Makes_Wake() && Rules != nullptr && Rules->Wake != nullptr && GameFrame % Wake_Period() == 0 &&
        !foot->OnBridge && foot->Get_Cell_Ptr()->LandType == LAND_WATER && Is_Moving_Now()) {
        // OnBridge keeps the wake away from a unit on a deck, whose cell may still be water.
        new AnimClass(Rules->Wake, foot->Coord, 0, 1, 0x600, 0);
    }
    // Nothing is left to drive to. The test on SpeedFraction keeps a unit already at rest from
    // being stopped again in each frame.
    if (Destination == Coordinate() && HeadTo == Coordinate() && foot->Path[0] == -1 && foot->SpeedFraction > 0.0) {
        foot->Set_Speed(0.0);
    }
    return Is_Moving();
}

// The caller may go on using the unit only when this returns true. Start_Next_Track reports
// through gone, which is therefore tested before LinkedTo is read.
bool DriveLocomotionClass::Start_And_Follow()
{
    bool gone = false;
    Start_Next_Track(gone, true, false);
    if (gone || !LinkedTo->IsActive) {
        return false;
    }
    Follow_Track(true);
    return LinkedTo->IsActive;
}

// With an empty queue the unit's target is removed and the result is false. Otherwise the old
// target's fields are cleared before the next entry is taken, and the result is that of
// Next_Navigation.
bool DriveLocomotionClass::Arrival_Handling()
{
    FootClass* const foot = LinkedTo;
    if (foot->DestinationQueue.Count() == 0) {
        foot->Assign_Destination(nullptr, true);
        return false;
    }
    foot->Clear_Destination_Fields();
    return foot->Next_Navigation(0, 1);
}

// ---------------------------------------------------------------------------
// Cell marks and the head-to point

void DriveLocomotionClass::Clear_Head_To()
{
    // HeadTo and IsDriving change together here and in Set_Head_To, since Process_Movement follows
    // a track only with IsDriving set. The cell marks are not touched.
    HeadTo = Coordinate();
    IsDriving = false;
}

void DriveLocomotionClass::Set_Head_To(const Coordinate& to)
{
    HeadTo = to;
    IsDriving = true;
}

void DriveLocomotionClass::Mark_Cells(const Coordinate& to, int32_t kind)
{
    // Kind 0 clears the marks, 1 and 3 both set them, and another kind such as 2 does nothing.
    if (to == Coordinate() || LinkedTo == nullptr || (kind != 0 && kind != 1 && kind != 3)) {
        return;
    }
    if (TrackNumber >= 0 && Track_Exists(TrackNumber)) {
        const int32_t cell_index = Track_Raw(TrackNumber).CellIndex;
        // An intermediate cell already passed is left alone: with a CellIndex of 12 and a
        // TrackIndex of 15 just the end cell is handled. The cell is worked out from the track and
        // its end point, so clearing a mark needs the same two as setting it.
        if (cell_index >= 0 && TrackIndex < cell_index) {
            Coordinate middle = Track_Step_Coord(TrackNumber, cell_index, to);
            middle.Z = LinkedTo->Get_Z();
            if (kind == 0) {
                LinkedTo->Clear_Occupy_Bit(middle);
            } else {
                LinkedTo->Set_Occupy_Bit(middle);
            }
        }
    }
    if (kind == 0) {
        LinkedTo->Clear_Occupy_Bit(to);
    } else {
        LinkedTo->Set_Occupy_Bit(to);
    }
}

// ---------------------------------------------------------------------------
// Trains

bool DriveLocomotionClass::Is_Locomotive() const
{
    const TechnoTypeClass* const type = LinkedTo != nullptr ? LinkedTo->Techno_Type_Class() : nullptr;
    // Without an Is_Follower row every unit of a train type counts as a locomotive.
    return type != nullptr && type->IsTrain &&
           !(DriveRows.Is_Follower != nullptr && DriveRows.Is_Follower(*LinkedTo));
}

// ---------------------------------------------------------------------------
// Matrices

Matrix3D DriveLocomotionClass::Get_Body_Matrix(int32_t* key)
{
    bool blending = false;
    Matrix3D slope;
    slope.Make_Identity();
    if (SlopeTransitionLength != 0) {
        const double left = double(SlopeTimer.Remaining());
        // The part of the blend already done: with a quarter of the frames left it is 0.75. At 1
        // the blend is over and CurrentSlope serves alone, although SlopeTransitionLength is not
        // reset here.
        const double q = std::max(double(SlopeTransitionLength) - left, 0.0) / SlopeTransitionLength;
        if (q < 1.0) {
            blending = true;
            slope = Facing_Matrix_Between(PreviousSlope, CurrentSlope, static_cast<float>(q));
        }
    }
    if (!blending && CurrentSlope != 0) {
        slope = Facing_Matrix(CurrentSlope);
    }
    const float side = LinkedTo != nullptr ? LinkedTo->TiltRoll : 0.0f;
    const float forward = LinkedTo != nullptr ? LinkedTo->TiltPitch : 0.0f;
    if (!blending && std::fabs(side) < LEVEL_TILT && std::fabs(forward) < LEVEL_TILT) {
        // Packs the slope below the value passed in: key 3 on slope 5 becomes 3 * 64 + 5 = 197,
        // which stays unambiguous only for slopes below 64. A key of -1 means none and is left
        // alone.
        if (key != nullptr && *key != -1) {
            *key = *key * 64 + CurrentSlope;
        }
        return Matrix3D::Multiply(slope, LocomotionClass::Get_Body_Matrix(key));
    }

    // A blend or a tilt has values in between that the key cannot hold, so the matrix gets none.
    if (key != nullptr) {
        *key = -1;
    }
    // Without a voxel both halves stay 0, so the lift and the shifts vanish and only the rotations
    // act.
    float half_width = 0.0f;
    float half_length = 0.0f;
    const TechnoTypeClass* const type = LinkedTo != nullptr ? LinkedTo->Techno_Type_Class() : nullptr;
    if (type != nullptr && type->MainVoxel.Voxel != nullptr) {
        if (const VoxelSectionRecord* section = type->MainVoxel.Voxel->Section_Record(0)) {
            half_width = section->YSize / 2.0f + 0.5f;
            half_length = section->XSize / 2.0f;
        }
    }
    const double a = side;
    const double b = forward;
    // Every conversion truncates through the synchronised one.
    const auto truncate = [](double value) { return int32_t(Float_To_Long(value)); };
    // Raises the body by what its edges would sink in the tilt. With a half_length of 10, side 0
    // and forward 0.5 the sum is about 4.79, so the lift is 4.
    const int32_t lift = truncate(std::fabs(Fast_Sin(a)) * half_width + std::fabs(Fast_Sin(b)) * half_length);
    // The inner cut matters: for the same tilt the cosine term is about 8.78, cut to 8, which
    // gives a shift of 2, while a single cut at the end would give 1.
    int32_t shift_x = truncate(half_length - truncate(Fast_Cos(b) * half_length));
    if (b < 0) {
        shift_x = -shift_x;
    }
    int32_t shift_y = truncate(half_width - truncate(Fast_Cos(a) * half_width));
    if (a > 0) {
        shift_y = -shift_y;
    }
    Matrix3D lift_matrix;
    lift_matrix.Make_Identity();
    lift_matrix.Translate_Z(float(lift));
    Matrix3D tilt;
    tilt.Make_Identity();
    tilt.Translate_X(float(shift_x));
    tilt.Translate_Y(float(shift_y));
    tilt.Rotate_X(side);
    tilt.Rotate_Y(forward);
    const Matrix3D body = LocomotionClass::Get_Body_Matrix(key);
    // The order of the factors matters: the slope stands left of the body as in the level case
    // above, and the tilt on the body's right.
    return lift_matrix * slope * body * tilt;
}

Matrix3D DriveLocomotionClass::Get_Shadow_Matrix(int32_t* key)
{
    // The conditions under which Get_Body_Matrix gives up its key apply here too; only the key
    // changes, the matrix is the base class's.
    const bool blending = SlopeTransitionLength != 0 && SlopeTimer.Remaining() > 0;
    const bool tilted = LinkedTo != nullptr &&
                        (std::fabs(LinkedTo->TiltRoll) >= LEVEL_TILT || std::fabs(LinkedTo->TiltPitch) >= LEVEL_TILT);
    if ((blending || tilted) && key != nullptr) {
        *key = -1;
    }
    return LocomotionClass::Get_Shadow_Matrix(key);
}

// ---------------------------------------------------------------------------
// Record

namespace {

// The saved fields in record order, one list for both directions.
template <class Stream, class Drive>
void Transfer_Fields(Stream& stream, Drive& d)
{
    // Saving and loading both run through this list, so its order is the record layout: a line
    // added or moved shifts all that follows in existing records.
    Transfer(stream, d.CurrentSlope);
    Transfer(stream, d.PreviousSlope);
    Transfer(stream, d.SlopeTimer.Started);
    Transfer(stream, d.SlopeTimer.Reserved);
    Transfer(stream, d.SlopeTimer.Duration);
    Transfer(stream, d.SlopeTransitionLength);
    Transfer(stream, d.Destination.X);
    Transfer(stream, d.Destination.Y);
    Transfer(stream, d.Destination.Z);
    Transfer(stream, d.HeadTo.X);
    Transfer(stream, d.HeadTo.Y);
    Transfer(stream, d.HeadTo.Z);
    Transfer(stream, d.SpeedAccum);
    Transfer(stream, d.TargetSpeed);
    Transfer(stream, d.TrackNumber);
    Transfer(stream, d.TrackIndex);
}

// The six flag bytes in record order.
template <class Drive>
auto Flag_Fields(Drive& d)
{
    return std::array{&d.IsOnSecondTrack, &d.SpareFlag, &d.WasTurning, &d.IsDriving, &d.CrushAhead,
                      &d.PiggybackEndAllowed};
}

}  // namespace

void DriveLocomotionClass::Save_Fields(SaveStream& out) const
{
    PiggybackLocomotionClass::Save_Fields(out);
    Transfer_Fields(out, *this);
    for (const bool* flag : Flag_Fields(*this)) {
        out.Write(uint8_t(*flag ? 1 : 0));
    }
    // Fills the six flag bytes up to eight. Load_Fields must read the same 2 + 4 + 4 bytes to stay
    // in step with the stream.
    out.Write(uint16_t(0));
    // Where the carried locomotor's reference and a spare word lie; the
    // carried one follows the image.
    out.Write(uint32_t(0));
    out.Write(uint32_t(0));
}

void DriveLocomotionClass::Load_Fields(LoadStream& in, bool commit)
{
    PiggybackLocomotionClass::Load_Fields(in, commit);
    // Read into a separate copy, so that a bad record leaves this object's own drive fields
    // unchanged.
    DriveLocomotionFields read;
    Transfer_Fields(in, read);
    for (bool* flag : Flag_Fields(read)) {
        uint8_t byte = 0;
        in.Read(byte);
        if (byte > 1) {
            in.Fail(E_FAIL);
        }
        *flag = byte != 0;
    }
    uint16_t alignment = 0;
    uint32_t ignored = 0;
    in.Read(alignment);
    in.Read(ignored);
    in.Read(ignored);
    if (FAILED(in.Result())) {
        return;
    }
    // The slopes index the slope matrices, the track fields the tables.
    const bool slopes_ok = read.CurrentSlope >= 0 && read.CurrentSlope <= SLOPE_MAX && read.PreviousSlope >= 0 &&
                           read.PreviousSlope <= SLOPE_MAX &&
                           (read.SlopeTransitionLength == 0 || read.SlopeTransitionLength == SLOPE_BLEND_FRAMES);
    // With -1 there is no track and TrackIndex is not checked; otherwise it may reach the end
    // index itself.
    const bool track_ok = read.TrackNumber == -1 ||
                          (Track_Exists(read.TrackNumber) && read.TrackIndex >= 0 &&
                           read.TrackIndex <= Track_End_Index(read.TrackNumber));
    if (!slopes_ok || !track_ok || read.SpeedAccum < 0 || read.SpeedAccum > SPEED_ACCUM_LIMIT) {
        in.Fail(E_FAIL);
        return;
    }
    // Without commit the record is only read and checked.
    if (!commit) {
        return;
    }
    // Assigns just the DriveLocomotionFields part; what the base class loaded stays as it is.
    static_cast<DriveLocomotionFields&>(*this) = read;
}
