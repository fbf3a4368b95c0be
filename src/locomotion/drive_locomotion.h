#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "locomotion/locomotion.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/com_identity.h"

class CellClass;

// The drive locomotor's saved fields, in their saved order.
struct DriveLocomotionFields {
    int32_t CurrentSlope = 0;
    int32_t PreviousSlope = 0;
    FrameCountdown SlopeTimer;
    // 3 while a slope change blends, 0 when the slope was set at once.
    int32_t SlopeTransitionLength = 0;
    Coordinate Destination;
    // The centre of the cell the current track ends in; (0, 0, 0) for none.
    Coordinate HeadTo;
    // Budget carried over to the next frame.
    int32_t SpeedAccum = 0;
    // The speed fraction an accelerating vehicle moves towards.
    double TargetSpeed = 0.0;
    int32_t TrackNumber = -1;
    int32_t TrackIndex = -1;
    bool IsOnSecondTrack = false;
    bool SpareFlag = false;
    bool WasTurning = false;
    // HeadTo holds a point the vehicle drives to.
    bool IsDriving = false;
    // The next cell holds an overlay the vehicle drives straight over.
    bool CrushAhead = false;
    bool PiggybackEndAllowed = true;
};

// Moves vehicles along tracks from cell to cell. For the next one or two
// directions of its object's path it picks a track (locomotion/tracks.h),
// claims the cells the track crosses, and advances the object along the
// track's steps by a budget of 7 units a step, the object's speed added
// every frame. It steers the speed fraction (land, slopes, damage,
// braking), lays the body on the slope, and reacts to the object's move
// verdict for the next cell: wait, re-plan, ask the blockers to move,
// attack, or give up.
//
// Saved fields after the carrier's word (offsets in the image, which starts
// with the two interface words): 28 CurrentSlope, 32 PreviousSlope, 36
// SlopeTimer (start, spare, duration), 48 SlopeTransitionLength, 52
// Destination, 64 HeadTo (x, y, z each), 76 SpeedAccum, 80 TargetSpeed (a
// double's bits), 88 TrackNumber, 92 TrackIndex, one byte each for the
// second-track flag, a spare flag, WasTurning, IsDriving, CrushAhead and
// PiggybackEndAllowed (0 or 1), two zero bytes, two zero words (the carried
// locomotor follows the image). 112 bytes in all. A load refuses slopes
// outside 0..20, a transition length other than 0 or 3, a track number that
// is neither -1 nor a track, a track index past the track's end, and a
// budget outside 0..SPEED_ACCUM_LIMIT.
class DriveLocomotionClass : public PiggybackLocomotionClass, public DriveLocomotionFields {
public:
    static constexpr CLSID ClassID = Make_GUID("4A582741-9839-11D1-B709-00A024DDAFD1");
    static constexpr int32_t IMAGE_SIZE = 112;
    // Budget units one track step costs.
    static constexpr int32_t STEP_COST = 7;
    // The most budget a frame can leave over: a step's refund on top of the
    // fastest speed (255 leptons) and a step.
    static constexpr int32_t SPEED_ACCUM_LIMIT = 255 + 2 * STEP_COST;
    // Frames a slope change is drawn over.
    static constexpr int32_t SLOPE_BLEND_FRAMES = 3;
    // The highest slope type of a cell.
    static constexpr int32_t SLOPE_MAX = 20;
    // Stop_Moving keeps at most this target speed (the float 0.3).
    static constexpr double STOP_SPEED = 0.30000001192092896;

    DriveLocomotionClass();

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    int32_t Size_Of() const override { return IMAGE_SIZE; }

    // ILocomotion, in table order.
    bool Is_Moving() override;
    Coordinate Get_Destination() override { return Destination; }
    Coordinate Get_Next_Position() override;
    Matrix3D Get_Body_Matrix(int32_t* key) override;
    Matrix3D Get_Shadow_Matrix(int32_t* key) override;
    int32_t Get_Z_Adjust() override { return 0; }
    int32_t Get_Z_Gradient() override { return 2; }
    bool Process_Movement() override;
    // Ignored while the object's movement is frozen; a point over a bridge
    // is raised to the deck.
    void Move_To(Coordinate to) override;
    // Empties Destination and brakes to at most STOP_SPEED; the track under
    // way is finished. A locomotive stops its wagons too.
    void Stop_Moving() override;
    void Turn_To(DirStruct dir) override;
    void On_Unlimbo() override;
    // Takes only a track number 0..66 that names a track; anything else is
    // ignored.
    void Set_Track(int32_t track, Coordinate start) override;
    LayerType Get_Layer() override { return LAYER_GROUND; }
    // At once, without the three-frame blend.
    void Set_Slope(int32_t slope) override;
    bool Is_Moving_Now() override;
    void Mark_Occupation(int32_t mark) override;
    bool Is_Moving_Into_Cell_Of(Coordinate coord) override;
    bool Will_Jump_Track() override;
    void Forbid_Piggyback_End() override { PiggybackEndAllowed = false; }
    void Allow_Piggyback_End() override { PiggybackEndAllowed = true; }
    int32_t Get_Track_Number() override { return TrackNumber; }
    int32_t Get_Track_Index() override { return TrackIndex; }
    int32_t Get_Speed_Accum() override { return SpeedAccum; }

    // IPiggyback: also only while PiggybackEndAllowed.
    bool Can_End_Piggyback() override;


protected:
    // What the ship changes.
    // Wakes are made on frames that are a multiple of this.
    virtual int32_t Wake_Period() const { return 10; }
    virtual bool Type_Makes_Wake() const { return true; }
    // A vehicle chasing infantry re-aims at it while driving.
    virtual bool Reaims_At_Infantry() const { return true; }
    // Whether the spawn manager's pause is tested before the warp states.
    virtual bool Spawn_Pause_First() const { return false; }

    void Save_Fields(SaveStream& out) const override;
    void Load_Fields(LoadStream& in, bool commit) override;

    // The track machinery (drive_track.cpp).
    // True when the vehicle must wait this frame; `gone` is set when the
    // object has gone.
    bool Start_Next_Track(bool& gone, bool retry_allowed, bool retry_done);
    // True when the object has taken another course and the caller must
    // stop this frame.
    bool Follow_Track(bool no_new_distance);
    void Speed_Control();

    // Claims (kind 1 or 3) or releases (kind 0) HeadTo-like point `to` and
    // the intermediate cell of a two-cell track still ahead.
    void Mark_Cells(const Coordinate& to, int32_t kind);
    void Clear_Head_To();
    void Set_Head_To(const Coordinate& to);
    // The object's arrival: the next queued destination, or none. True when
    // the object's Next_Navigation asked the caller to stop.
    bool Arrival_Handling();

private:
    // Pieces of the track start (drive_track.cpp).
    int32_t Adjusted_Verdict(CellClass* cell, int32_t direction, int32_t level);
    bool Verdict_Reaction(int32_t verdict, CellClass* cell, int32_t level, bool& gone, bool retry_allowed,
                          bool two_cells);
    bool Look_Ahead(CellClass* cell, int32_t direction, int32_t level, bool& result);
    bool Standing_Friend_Gives_Up(CellClass* cell, int32_t level);
    bool Give_Up_Near_Destination(bool& result);
    void End_Rule_Scold();
    void Speed_For_Cell(CellClass* cell, int32_t level);
    // Pieces of the track follower.
    bool Enter_Tube();
    void Move_Object(const Coordinate& to, const Cell& left, bool step);
    // False when the object died.
    bool Take_Jump(int32_t next_dir, double speed_before);
    // Starts the next track and drives the budget left over; false when the
    // object has gone or died.
    bool Start_And_Follow();
    bool Is_Locomotive() const;
};
