#pragma once
#include <cstdint>

#include "audio/audio_handle.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/type_list.h"
#include "foundation/vector.h"
#include "locomotion/locomotion_interface.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "platform/com/com_ptr.h"

struct PathRecord;

// A techno that moves through a locomotor: vehicles, infantry and aircraft.
// Never made on its own: the concrete classes answer Get_RTTI, Size_Of and
// GetClassID.
//
// Every foot object is in FootHeap and TeamTrackers (it holds its Team)
// from its construction to its destruction. It owns the storage of its two
// queues, its Parasite and one reference to its Locomotor; every other
// pointer field is someone else's and is cleared by the detach notice.
//
// Saved record after the techno's: the references Destination,
// SuspendedDestination, MegaDestination, MegaTarget, Team, NextTeamMember,
// PatrolCell, ParasiteAttacker, Parasite; the other fields in declaration
// order (not MoveSound, PendingDestination, Locomotor or PathState); each
// queue as its count (at most QUEUE_LIMIT) and its entries; then the
// locomotor as OleSaveToStream writes it, or a null class id for none.
class FootClass : public TechnoClass {
public:
    // More queued destinations than any order gives: a record with more
    // is damaged, and a save of more fails.
    static constexpr int32_t QUEUE_LIMIT = 1000;

    // Every field at its default, IsFoot set; joins FootHeap and
    // TeamTrackers.
    explicit FootClass(HouseClass* owner = nullptr);
    // Load form: the record is about to be read; no locomotor yet. Joins
    // the lists unless already there.
    explicit FootClass(const NoInitClass& marker);
    // Leaves its team (while a game runs) and the registries; frees the
    // parasite, the move sound and the locomotor.
    ~FootClass() override;

    // A failed load answers the first failure and takes back every fix-up
    // the record asked for; a loaded object has no pending destination and
    // no move sound playing.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Movement and navigation (foot_move.cpp).
    void AI() override;
    // Inside a tube the centre of its cell; else where the locomotor has
    // the object.
    Coordinate Target_Coord(bool ignored = false) const override;
    int32_t Get_Layer() const override;
    bool Bridge_Level(bool flag) const override;
    // With locomotor_check, the locomotor's verdict on the cell; else 0.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                           int32_t locomotor_check) override;
    // 7 for a step of two levels or more where the cells meet, else 0. On
    // entry `level` is the mover's level (-1: on the deck of a bridge start
    // cell, else its ground); `bridge` is set when the step stays on decks.
    int32_t Cell_Entry_Check(const Cell& from, int32_t facing, const Cell& to, int32_t* level,
                             bool* bridge) override;
    void Assign_Destination(AbstractClass* destination, bool flag) override;

    // Mission handlers (foot_missions.cpp); Unload keeps the base handler.
    int32_t Mission_Attack() override;
    int32_t Mission_Capture() override;
    int32_t Mission_Eaten() override;
    int32_t Mission_Guard() override;
    int32_t Mission_Area_Guard() override;
    int32_t Mission_Hunt() override;
    int32_t Mission_Move() override;
    int32_t Mission_Retreat() override;
    int32_t Mission_Enter() override;
    int32_t Mission_Rescue() override;
    int32_t Mission_Patrol() override;
    // The current mission's Rate at 900 frames a minute, truncated and
    // kept within 0..INT32_MAX.
    int32_t Mission_Rate_Frames() const;
    // Mission_Rate_Frames plus a synchronised 0 to 2, never past INT32_MAX.
    int32_t MissionDelay() const;
    // Placement, cells and waypoints (foot_cells.cpp).
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    bool Remove_From_Map() override;
    bool Mark(MarkType kind) override;
    void Set_Coord(const Coordinate& coord) override;
    // Kind 2: the object settled in the cell; every kind checks the
    // waypoint it heads for.
    void Per_Cell_Process(int32_t kind) override;
    // Path -1 ends the following.
    void Set_Waypoint_Path(int32_t path, int32_t waypoint) override;

    // Orders, radio, damage and death (foot_orders.cpp).
    // The techno's answer, turned into a move (or none) over shroud.
    ActionType What_Action_Object(ObjectClass* target, bool ignore_keys) override;
    ActionType What_Action_Cell(Cell cell, bool hidden, bool ignore_keys) override;
    void Detach(AbstractClass* target, bool all) override;
    void Detach_All(bool all) override;
    // A controller gives back what it holds before it leaves the game.
    void Un_Init() override;
    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override;
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    void Sell_Back(int32_t control) override;
    void Iron_Curtain(int32_t duration) override;
    void Override_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination) override;
    bool Restore_Mission() override;
    // A MISSION_ATTACK_MOVE record: 1 with a target, 2 with a destination
    // (or when attack-moves are refused), MISSION_ATTACK_MOVE with neither.
    int32_t Queued_Mission_Byte(const EventClass& record) const override;
    void Clear_Queued_Mission() override;
    bool Has_Queued_Mission() const override { return MegaMission != MISSION_NONE; }
    bool Queued_Mission_Flag() const override { return IsMegaMissionHeld; }
    MissionType Get_Queued_Mission() const override { return MegaMission; }
    // The order's destination, else its target; (-1, -1, -1) for none.
    Coordinate Queued_Mission_Destination() const override;
    bool Is_Queued_Attack_Move() const override { return MegaMission == MISSION_ATTACK_MOVE; }
    // A held order resumes; one under Guard resumes; any other is dropped.
    bool Update_Queued_Mission() override;
    // Fights what it meets on the way, holding the order meanwhile.
    void Queued_Attack_Move_Scan() override;
    // Takes up the held order again: a move to its destination or an
    // attack on its target; false (order dropped) with neither.
    bool Resume_Mega_Mission();
    // While HoldTimer runs the object cannot act.
    virtual bool Is_Held() const { return !HoldTimer.Expired(); }

    // Clicks as the player's orders, cursor, image and drawing
    // (foot_clicks.cpp). The cell's action is the object's own answer for
    // it: `action` is not read. Outside the local area only NoMove is
    // taken. False when a permission refuses the order.
    bool Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys) override;
    bool Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t, int32_t) override;
    // Where a move order to `cell` goes: the cell, or a free cell near it
    // when the object cannot enter it; null outside the local area or when
    // no cell near it is free.
    CellClass* Move_Target_Cell(const Cell& cell);
    // The locomotor's replacement action when it has one.
    int32_t Mouse_Action(int32_t x, int32_t y) override;
    // A disguised stranger shows its disguise to the player.
    const ShapeFile* Get_Image() const override;
    // Within 128 leptons of the unit-repair building it talks to.
    bool Is_Docked_Close() const override;
    // A CloakStop type cannot cloak while it moves.
    bool Is_Cloakable() const override;
    // The techno's drawing, moved by the locomotor's body offset.
    virtual void Draw_Body(const ShapeFile* shape, int32_t frame, const Point2D& point, const TRect<int32_t>& clip,
                           int32_t depth, int32_t mode, bool zwrite, int32_t brightness, const ShapeFile* z_shape,
                           int32_t z_frame, int32_t z_x, int32_t z_y, uint32_t suppress);
    // A line in the owner's colour to the target, else to the last queued
    // destination, else to the destination.
    virtual void Draw_Target_Lines() const;
    // Death, transfer, threats and cargo (foot_death.cpp).
    // The fall of an object hit in the air: false (nothing done) on the
    // ground or without strength; true once it is crashing or gone.
    virtual bool Crash(TechnoClass* killer);
    virtual void Announce_Lost();
    // LastCell follows a transferred object on the ground.
    bool Change_Owner(HouseClass* house, bool announce) override;
    // A forced search widens to range and leaves the area out; a search
    // that finds nothing ends the forcing.
    AbstractClass* Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy) override;
    // The hold's attach and detach with the type's sounds and the gunner's
    // hooks.
    virtual void Attach_Passenger(FootClass* passenger);
    virtual void Detach_Passenger(FootClass* passenger);
    virtual FootClass* Detach_First_Passenger();
    // How much the object wants `target`: the threat it poses against the
    // reload periods it takes to come in range.
    virtual int32_t Target_Rating(TechnoClass* target) const;

    bool In_Air() const override;
    bool Is_Allowed_To_Select() const override { return IsAllowedToSelect; }
    // Foot objects are drawn by their concrete classes.
    void Draw_It(const Point2D&, const TRect<int32_t>&) override {}
    // While the object has a destination: small squares in its owner's
    // colour on CompositeSurface at its place and at the destination's
    // (raised by a bridge deck on a bridge cell).
    void Draw_Destination_Marks() override;
    Cell Get_Tracked_Cell() const override { return TrackedCell; }
    void Set_Tracked_Cell(const Cell& cell) override { TrackedCell = cell; }

    // Operations a foot object answers over its bases' slots.
    virtual bool In_Team() const { return Team != nullptr; }
    virtual void Set_Pending_Destination(AbstractClass* destination) { PendingDestination = destination; }
    // Movement and navigation (foot_move.cpp).
    virtual bool Is_Reachable(const Coordinate& coord) const;
    virtual bool Can_Reach_Object(AbstractClass* object) const;
    virtual int32_t Get_Z_Adjust() const;
    virtual int32_t Get_Z_Gradient() const;
    virtual bool Can_Exit_Map() const;
    void Stop() override;
    virtual Coordinate Get_Head_To_Coord() const;
    // Heads for the next waypoint of the path it follows (foot_cells.cpp).
    virtual void Advance_Waypoint();
    // At most once a frame; false when already idle this frame.
    bool Enter_Idle_Mode(bool initial, bool follow_waypoints) override;

    // The foot's own operations, in their fixed order.
    virtual void Passenger_Entered(FootClass*) {}
    virtual void Passenger_Left(FootClass*) {}
    virtual bool Can_Leave_Map() const;
    // No primary weapon, TechLevel -1, a DeploysInto building, or a Speed
    // of 13 or less: the house and team code leave it out of fights.
    virtual bool Is_Unfit_For_Combat() const;
    // TechLevel -1, a DeploysInto building or a Speed of 13 or less: a
    // GuardSlower team counts it twice in its centre.
    bool Is_Guard_Weighted() const;
    virtual bool Vehicle_Query() const { return false; }
    // The sensor counts of the owner over the type's SensorsSight radius
    // around the cell; (0, 0) is the object's own cell (foot_cells.cpp).
    virtual void Sensors_On(const Cell& cell);
    virtual void Sensors_Off(const Cell& cell);
    virtual Coordinate Get_Exit_Coord() const { return Exit_Coord(0); }
    // A hunter drops its target and stands.
    virtual void Stop_Hunting();
    virtual bool Walk_Query() const { return false; }
    virtual bool Start_Driver(const Coordinate& coord);
    virtual bool Stop_Driver();
    virtual bool Check_Idle();
    // The concrete classes' drawing hands these through to Draw_Shape.
    virtual void Draw_Forwarded(const ShapeFile* shape, int32_t frame, const Point2D& point,
                                const TRect<int32_t>& clip, int32_t depth, int32_t mode, bool zwrite,
                                int32_t brightness, const ShapeFile* z_shape, int32_t z_frame, int32_t z_x,
                                int32_t z_y, uint32_t suppress)
    {
        Draw_Shape(shape, frame, point, clip, depth, mode, zwrite, brightness, z_shape, z_frame, z_x, z_y,
                   suppress);
    }
    // The arrival kind of Per_Cell_Process: it came to rest in the cell.
    static constexpr int32_t CELL_SETTLED = 2;
    // Notices of the hovering and crashing locomotors.
    static constexpr int32_t NOTICE_LEAVE_DOCK = 0x117B;
    static constexpr int32_t NOTICE_CRASHED = 0x117C;
    // A hovering or jumping mover told to leave its dock undocks and heads
    // back to its remembered target, or scatters; false when it is not
    // in contact.
    bool Leave_Dock_On_Notice();
    virtual void Team_Hook_A() {}
    virtual void Team_Hook_B() {}
    virtual void Team_Hook_C() {}
    virtual void Team_Hook_D(int32_t) {}
    virtual bool Spare_Query() const { return false; }
    // The best dock of any of the types, by the rule of Find_Dock_Of_Type.
    virtual BuildingClass* Find_Dock(const TypeList<BuildingTypeClass*>& types, int32_t n, bool ignore_capacity);
    // The nearest of the owner's buildings of the type that takes the
    // object in; `distance` holds the squared distance of the one taken
    // (-1: none yet).
    virtual BuildingClass* Find_Dock_Of_Type(BuildingTypeClass* type, int32_t n, bool ignore_capacity,
                                             int32_t* distance);
    virtual BuildingClass* Find_Nearest_Dock(BuildingTypeClass* type, int32_t n, bool ignore_capacity);
    virtual void Locomotor_Hook(int32_t, int32_t) {}
    // Leptons a frame at the current speed fraction (foot_move.cpp).
    virtual int32_t Get_Speed() const;
    virtual void Approach_Target();
    // A path was found (null: by the locomotor's own search); true ends
    // the caller's frame.
    virtual bool Path_Found(PathRecord*) { return false; }
    // Clamped into 0.0 .. 1.0.
    virtual void Set_Speed(double fraction);
    virtual void Walk_Hook_A(int32_t) {}
    virtual void Walk_Hook_B(int32_t) {}
    // Whether the dock is free for this object to land or park on.
    virtual bool Can_Use_Dock(BuildingClass* dock) const;
    // The locomotor found its way blocked.
    virtual void On_Path_Blocked() { IsPathBlocked = true; }
    // Call-backs of the locomotors (foot_extras.cpp).
    // The locomotors pass (0, 1): takes the next queued destination, then
    // hands control back from a carrier locomotor that may let go; true
    // when the caller must stop this frame (it may no longer be the
    // object's locomotor).
    virtual bool Next_Navigation(int32_t, int32_t);
    // A track ended: with neither destination nor target, Next_Navigation;
    // true when the caller must stop this frame.
    virtual bool Track_Finished();
    // False while the object may not start moving this frame.
    virtual bool Ready_To_Move() const;
    // The cell the object is about to enter.
    virtual void Set_Next_Cell(const Cell& cell, bool entering);
    // The locomotor ended the move (infantry: a pending deploy starts).
    virtual void Movement_Stopped();
    // The locomotor stands (infantry: the walking sequence ends).
    virtual void Stop_Step_Animation();

    // Clears PendingDestination and Destination and nothing else.
    void Clear_Destination_Fields()
    {
        PendingDestination = nullptr;
        Destination = nullptr;
    }
    bool Is_Entering() const { return Mission == MISSION_ENTER; }
    // Whether a team of `house` (any house when null) may take it in.
    bool Is_Recruitable(const HouseClass* house) const;
    // How Find_Path weighs other movers: not at all; their cells and next
    // steps cost more (to go around a blocker); and, once the wait for a
    // blocker ran out, a moving friend's cell costs nearly as much as a
    // wall.
    static constexpr int32_t PATH_PLAIN = 0;
    static constexpr int32_t PATH_AROUND_BLOCKER = 1;
    static constexpr int32_t PATH_PAST_BLOCKER = 2;
    // Writes the steps to `destination` into Path from `start` (0..23),
    // searched in `mode` (PATH_PLAIN ...) (foot_move.cpp).
    bool Find_Path(Cell destination, int32_t start, int32_t mode);
    double Get_Threat_Avoidance() const;
    // The locomotor's depth gradient, handed to the voxel drawing.
    int32_t Voxel_Draw_Value() const override;
    // A carrier locomotor that may let go hands the carried one back into
    // Locomotor; whether it did.
    bool End_Piggyback_If_Done();
    // A weapon range as the approach uses it: 512 and more shortened by 128.
    static int32_t Approach_Range(int32_t range);
    // Where the approach search starts: negative 0, 1..254 raised to 255.
    static int32_t Approach_Search_Start(int32_t range);
    // A free cell near `around` in the zone of the object's own cell;
    // (0, 0) for none.
    Cell Nearby_Free_Cell(const Cell& around) const;
    // Waypoints, planned destinations and resource searches
    // (foot_cells.cpp). Head_For_Waypoint acts on the waypoint `index` of
    // the player's path `path`.
    void Head_For_Waypoint(int32_t path, int32_t index);
    // The object itself while the queue holds entries makes the queue loop.
    void Queue_Planned(AbstractClass* target);
    void Next_Planned();
    void Clear_Planned() { PlannedQueue.Clear(); }
    // A destination for after the present one: the end of DestinationQueue.
    void Queue_Navigation(AbstractClass* target)
    {
        if (target != nullptr) {
            DestinationQueue.Add(target);
        }
    }
    // The best resource cell of the nearest ring below `radius`; (0, 0)
    // for none. The flag is not used.
    Cell Search_For_Xelorite(int32_t radius, bool flag);
    bool Go_To_Xelorite(int32_t radius, bool flag);
    Cell Search_For_Weeds(int32_t radius);
    bool Go_To_Weeds(int32_t radius);

    // Fields, in their saved order.
    int32_t CurrentWaypointPath = -1;
    Cell WaypointOffset;
    Cell WaypointCell;
    double ThreatAvoidance = 0.0;
    int32_t WalkFrameCounter = 0;
    bool IsMoveSoundPlaying = false;
    int32_t MoveSoundDelay = 0;
    // Not saved: idle again after a load.
    AudioHandle MoveSound;
    Cell LastPathCell;
    Cell LastCell;
    Cell TrackedCell;
    Coordinate HeadTo;
    double SpeedFraction = 0.0;
    // Weighs the subzone costs of the mover's path searches; at most
    // 0.00001 its moves are not smoothed.
    double SpeedFactor = 1.0;
    DynamicVectorClass<AbstractClass*> DestinationQueue;
    AbstractClass* PendingDestination = nullptr;
    AbstractClass* Destination = nullptr;
    AbstractClass* SuspendedDestination = nullptr;
    DynamicVectorClass<AbstractClass*> PlannedQueue;
    MissionType MegaMission = MISSION_NONE;
    AbstractClass* MegaDestination = nullptr;
    AbstractClass* MegaTarget = nullptr;
    bool IsMegaMissionHeld = false;
    TeamClass* Team = nullptr;
    FootClass* NextTeamMember = nullptr;
    CellClass* PatrolCell = nullptr;
    static constexpr int32_t PATH_DIRECTIONS = 24;
    // The directions the foot is following, ended by -1 (8: through the
    // tube of the cell).
    int32_t Path[PATH_DIRECTIONS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    FrameCountdown PathDelayTimer;
    int32_t PathRetries = 10;
    FrameCountdown AuxTimer;
    FrameCountdown SightTimer;
    FrameCountdown BlockageTimer;
    // Not in the record: the locomotor saves itself after it.
    ComPtr<ILocomotion> Locomotor;
    Coordinate AuxCoord;
    int8_t TubeIndex = -1;
    int8_t TubeStep = 0;
    int8_t CurrentWaypoint = 0;
    bool IsToScatterOnIdle = false;
    bool IsThreatSearchForced = false;
    bool ReservedFlag = false;
    // IsWaitingForBlockage: the locomotors alone set and clear it.
    bool LocomotorFlagA = false;
    // ShouldScold: set by the unit classes, read by the locomotors.
    bool LocomotorFlagB = false;
    bool VehicleFlagA = false;
    bool IsNoAutoReturn = false;
    bool IsAttackingOnArrival = false;
    FootClass* ParasiteAttacker = nullptr;
    int32_t ReservedWord = 0;
    ParasiteClass* Parasite = nullptr;
    FrameCountdown HoldTimer;
    bool IsToSkipMove = false;
    bool VehicleFlagB = false;
    bool VehicleFlagC = false;
    bool IsPlannedLoop = false;
    bool SettleFlag = false;
    bool IsInIdleMode = false;
    int8_t DrawAdjust = 0;
    // IsJustArrived: written by the locomotors, cleared by the vehicle
    // class.
    bool LocomotorFlagC = false;
    bool IsAllowedToSelect = true;
    bool IsPathBlocked = false;
    bool VehicleFlagD = false;
    // The move crosses between a bridge deck and the ground below; saved,
    // never in the digest.
    bool IsBridgeChange = false;
    // Saved after the record, never in the digest: the crashing flag that
    // Crash sets, and the aux target of the last order.
    bool IsCrashing = false;
    AbstractClass* AuxTarget = nullptr;
    // Team membership, saved after the record, never in the digest: the
    // member reached its team's gathering point; it left a team (the
    // vehicle guard reads it); its team gave up its target.
    bool HasJoined = false;
    bool HasLeftTeam = false;
    bool HasGivenUpTarget = false;

    // Not saved: the cell Set_Next_Cell recorded last.
    Cell NextCell;
    // Not saved: the directions of its current path that a path request
    // keeps (Path_Start_Cell); -1 while it asks without a destination.
    int32_t PathState = 0;
    // Not saved: last frame's falling, sinking and crashing, whose changes
    // play their sounds, and the height the last sight ring was drawn at.
    bool WasFalling = false;
    bool WasSinking = false;
    bool WasCrashing = false;
    int32_t LastFlightHeight = 0;

private:
    // A failed search far from the destination: the order is dropped.
    void Give_Up_Order();
    // The first acceptable cell of the approach search, (0, 0) for none.
    Cell Approach_Cell(AbstractClass* target, int32_t weapon, int32_t range);
};
