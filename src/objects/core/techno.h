#pragma once
#include <cstdint>

#include "audio/audio_handle.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/dir_struct.h"
#include "foundation/facing.h"
#include "foundation/timed_transition.h"
#include "foundation/vector.h"
#include "objects/core/cargo.h"
#include "objects/core/fire_error.h"
#include "objects/core/radio.h"
#include "objects/core/stage.h"
#include "objects/core/storage.h"
#include "objects/core/techno_type.h"
#include "objects/core/veterancy.h"

enum class EventType : int32_t;
class Matrix3D;
struct VoxelRenderRect;

// The moving part of a turret's or barrel's recoil, driven while the
// techno draws; RecoilData is the type's, copied at Init.
struct RecoilStruct {
    ::RecoilData RecoilData;
    int32_t Offset = 0;
    int32_t Speed = 0;
    // 0 at rest, 1 compressing, 2 holding, 3 recovering.
    int32_t State = 0;
    int32_t FramesLeft = 0;
};

// Every vehicle, infantry soldier, aircraft and building: owned by a house,
// armed, able to see and be seen. Never made on its own: the concrete
// classes set the type, then call Init.
//
// Every techno is in Technos (creation order) and HouseTrackers from its
// construction to its destruction. It owns CaptureManager, SpawnManager,
// TemporalImUsing and PlanningToken; every other pointer field is someone
// else's and is cleared by the detach notice.
class TechnoClass : public RadioClass, public FlasherClass, public StageClass {
public:
    // Every field at its default; joins Technos and HouseTrackers. With a
    // house, OriginalSide takes its side.
    explicit TechnoClass(HouseClass* owner = nullptr);
    // Load form: only what a loaded record cannot carry is reset; joins
    // Technos unless already there.
    explicit TechnoClass(const NoInitClass& marker);
    // Frees the owned helpers and leaves the registries.
    ~TechnoClass() override;

    // After the concrete class has set the type: the player flag and the
    // helpers the type and its first weapon ask for.
    void Init() override;
    // Once a frame, from the concrete class's AI: the state shared by every
    // combat object moves on, and the mission handler runs.
    void AI() override;

    int32_t Owner_House_Index() const override;
    HouseClass* Owner_House() const override { return Owner; }
    TechnoTypeClass* Techno_Type_Class() const override;
    bool Is_Disguised() const override { return IsDisguised; }
    // Whoever looks: the techno itself does not ask who.
    bool Is_Disguised_To(HouseClass*) const override { return IsDisguised; }

    // The techno's own operations, in their fixed order. Those below are
    // answered here; the rest arrive with their owners.
    virtual bool Accepts_Move_Orders() const { return false; }
    virtual bool Keeps_Target_Out_Of_Range() const { return false; }
    // Vehicles answer whether they are out of a deploy transition.
    virtual bool Is_Undeployed() const { return true; }
    // The body's direction; turreted kinds answer their turret's.
    virtual DirStruct Turret_Facing() const { return BodyFacing.Current(); }
    // How full a vehicle's resource storage is; 0 for others.
    virtual double Fill_Ratio() const { return 0.0; }
    virtual bool Can_Keep_Target(AbstractClass*) const { return true; }
    // The pitch with which the current weapon would be lobbed at the
    // target; the type's FireAngle without one, 0xE000 when no arc reaches.
    virtual DirStruct& Fire_Elevation(DirStruct& out, AbstractClass* target) const;
    virtual void Building_Hook_A() {}
    // The cell TechnoTracker filed the object under; (0, 0) while it is not
    // filed. Only objects that move keep one: a techno answers (0, 0) and
    // ignores the set.
    virtual Cell Get_Tracked_Cell() const;
    virtual void Set_Tracked_Cell(const Cell& cell);
    // Aircraft answer a cell near them; a techno has none.
    virtual int32_t Aircraft_Query_A(int32_t, Cell& cell) const
    {
        cell = Cell{0, 0};
        return 0;
    }
    virtual DirStruct Firing_Facing() const { return Turret_Facing(); }
    // Frames until the next shot of the weapon: a few within a burst, the
    // weapon's ROF after it.
    virtual int32_t Rearm_Delay(int32_t index);
    // Mobile kinds answer whether they are held still.
    virtual bool Foot_Query_B() const { return false; }
    virtual bool Can_Target_Friendlies() const { return false; }
    virtual int32_t Techno_Query_A() const { return 0; }
    virtual bool Is_Fire_Disabled() const { return false; }
    virtual bool Is_Iron_Curtained() const { return IronCurtainTimer.Remaining() > 0; }
    virtual bool Infantry_Query_A() const { return false; }
    virtual void Infantry_Hook_A() {}
    virtual bool Foot_Query_C() const { return false; }
    virtual bool Has_Turret() const;
    virtual void Infantry_Hook_B() {}
    virtual bool Can_Follow_Plans() const { return true; }
    // Whether the tactical view may show a stranger's techno to the player.
    virtual bool Draw_Query_A() const { return true; }
    virtual void Clear_Disguised_Flag() { IsDisguised = false; }
    virtual bool Infantry_Query_B() const { return false; }
    // The report of a lost techno: its death is booked (Record_Death, where
    // the concrete classes add their own part); the answer is 0.
    virtual int32_t Record_Kill(TechnoClass* killer)
    {
        Record_Death(killer);
        return 0;
    }
    // Mobile kinds go where they are told; a techno stays.
    virtual void Assign_Destination(AbstractClass*, bool) {}

    // The ability through the rank: a veteran has its type's veteran
    // abilities, an elite its veteran and elite ones.
    bool Has_Ability(int32_t ability) const;
    // CountdownB has frames left; stopped, its whole duration is left.
    bool Countdown_Running() const { return CountdownB.Remaining() > 0; }

    // Fields, in their saved order.
    CargoClass Cargo;
    int32_t CurrentTurretNumber = -1;
    int32_t PreviousTurretNumber = -1;
    AnimClass* AttachedEffect = nullptr;
    int32_t CurrentWeaponIndex = 0;
    int32_t LastVeterancyRank = -1;
    // The side of the house it was made for; -1 until placed without one.
    int32_t OriginalSide = -1;
    VeterancyStruct Veterancy;
    double ArmorMultiplier = 1.0;
    double FirepowerMultiplier = 1.0;
    FrameCountdown CountdownB;
    FrameCountdown RadarFlashTimer;
    FrameCountdown TargetScanTimer;
    FrameCountdown IronCurtainTimer;
    FrameCountdown IronCurtainEffectTimer;
    int32_t IronCurtainState = 0;
    bool IsDisguised = false;
    int32_t DisguiseStartFrame = 0;
    FrameCountdown DisguiseBlockTimer;
    FrameCountdown DisguiseExposeTimer;
    bool IsUnlimboing = false;
    FrameCountdown ReloadTimer;
    int32_t RadarRecordX = 0;
    int32_t RadarRecordY = 0;
    // Bit (1 << country number): that country sees the pips as an ally.
    int32_t PipsVisibleTo = 0;
    int32_t Group = -1;
    TechnoClass* TransporterLink = nullptr;
    // Null only while the techno is being destroyed.
    HouseClass* Owner = nullptr;
    // 0 uncloaked, 1 cloaking, 2 cloaked, 3 uncloaking.
    int32_t CloakState = 0;
    int32_t CloakStage = 0;
    FrameCountdown CloakTimer;
    int32_t CloakRate = 0;
    int32_t CloakStep = 1;
    FrameCountdown CloakDelayTimer;
    float PhaseValue = 0.0f;
    bool SightPending = false;
    Coordinate SightCoord;
    int32_t LastSightRange = 0;
    // Words and flags kept for the concrete classes (aircraft keep their
    // landing cell in WordA and their arrival flag in FlagA; the chrono warp
    // keeps its pending flag in FlagB, its resume step, arrival delay and
    // destination in WordB, WordC and CoordB).
    int32_t WordA = 0;
    bool FlagA = false;
    bool IsGapActive = false;
    int32_t GapRadius = 0;
    bool IsBeingWarped = false;
    bool IsWarpingIn = false;
    bool FlagB = false;
    TemporalClass* TemporalImUsing = nullptr;
    TemporalClass* TemporalTargetingMe = nullptr;
    bool IsUntargetable = false;
    // A blocked walker is not stopped merely for being within "CloseEnough"
    // of its destination.
    bool IsCloseEnoughExempt = false;
    int32_t WordB = 0;
    int32_t WordC = 0;
    Coordinate CoordB;
    AbstractClass* Target = nullptr;
    AbstractClass* SuspendedTarget = nullptr;
    CaptureManagerClass* CaptureManager = nullptr;
    ObjectClass* MindControlledBy = nullptr;
    SpawnManagerClass* SpawnManager = nullptr;
    TechnoClass* SpawnOwner = nullptr;
    float WordI = 0.0f;
    FrameCountdown RearmTimer;
    int32_t LastRearmDelay = 0;
    // Rounds left; -1 unlimited, 0 cannot fire.
    int32_t Ammo = -1;
    int32_t WordK = 0;
    // [0] fire particles, [1] sparks, [3] damage smoke, [4] railgun.
    ObjectClass* EffectPointers[8] = {};
    WaveClass* WaveEffect = nullptr;
    float TiltPitch = 0.0f;
    float TiltRoll = 0.0f;
    float TiltPitchRate = 0.0f;
    float TiltRollRate = 0.0f;
    int32_t WordL = -1;
    StorageClass ResourceLoad;
    TimedTransitionClass TransitionA;
    FacingClass BarrelFacing{3};
    FacingClass BodyFacing{0};
    // The second facing of the concrete classes (an aircraft's flight).
    FacingClass FacingC{0};
    int32_t CurrentBurstIndex = 0;
    FrameCountdown TargetLaserTimer;
    uint16_t RandomPhase = 0;
    int16_t ZAdjust = 0;
    // FlagD: a crushing move is under way (the locomotors keep it).
    bool FlagC = false;
    bool IsSinking = false;
    bool FlagD = false;
    bool IsToProtect = false;
    bool FlagE = false;
    bool WasAttackedByEnemy = false;
    bool CanCloak = false;
    bool IsPrimaryFactory = false;
    bool NoPlayerSelection = false;
    // Set when placed in the local area; sight does nothing without it.
    bool IsSightEnabled = false;
    RecoilStruct TurretRecoil;
    RecoilStruct BarrelRecoil;
    bool IsDockedA = false;
    bool IsDockedB = false;
    bool IsOwnedByPlayer = false;
    bool IsDiscoveredByPlayer = false;
    bool IsDiscoveredByComputer = false;
    bool FlagF = false;
    uint8_t CountdownTicks = 0;
    bool FlagG = false;
    int8_t LastSightHeight = 0;
    bool IsRecruitableA = true;
    bool IsRecruitableB = true;
    bool IsRadarTracked = false;
    bool IsBeingCarried = false;
    bool IsRocking = false;
    // FlagK: the carried bomb shows to the local player.
    bool FlagK = false;
    // FlagL: counted in its owner's totals (HouseClass::Tracking_Add), so
    // counted out once when it goes.
    bool FlagL = false;
    bool HealthBarRequested = false;
    bool ReselectOnUnlimbo = false;
    TeamClass* TeamToRejoin = nullptr;
    bool WaypointPatrolMode = false;
    int32_t RadialFireIndex = 0;
    // The last distributed-fire scan: its candidates and their values, in
    // step; FiredAtTargets are those already fired at.
    DynamicVectorClass<int32_t> CandidateValues;
    DynamicVectorClass<AbstractClass*> CandidateTargets;
    DynamicVectorClass<AbstractClass*> FiredAtTargets;
    AudioHandle TurretSound;
    int32_t TurretSoundIdle = 1;
    int32_t IsTurretTurning = 0;
    int32_t LastTargetScanFrame = 0;
    ObjectClass* EnterTarget = nullptr;
    // Frames of paralysis left.
    int32_t EMPLockRemaining = 0;
    int32_t ThreatContribution = 0;
    bool AutoTargetFlag = false;
    PlanningTokenClass* PlanningToken = nullptr;
    ObjectTypeClass* DisguiseType = nullptr;
    HouseClass* DisguiseHouse = nullptr;
    // Saved after the fields above, never in the digest: the home
    // reference (the building the techno came from or docks at, a
    // factory's rally point), the marker shown at its destination, the
    // leaving flag that lets it drive off the map, and the flag that keeps
    // its resource searches out of the shroud.
    AbstractClass* ArchiveTarget = nullptr;
    ObjectClass* DestinationMarker = nullptr;
    bool IsLeaving = false;
    bool IsAvoidingShroud = false;

    // ---- Weapons, range and fire checks (techno_weapons.cpp) ----

    // The record of weapon `index`: the type's elite record for an elite
    // techno when that record holds a weapon, else the normal one; null for
    // an index outside 0..14.
    virtual WeaponStruct* Get_Weapon(int32_t index) const;
    // The current weapon of a multi-weapon type, else weapon 0.
    virtual WeaponStruct* Get_Weapon_Slot() const { return Get_Weapon(Current_Weapon_Index()); }
    // The weapon of Secondary_Slot.
    virtual WeaponStruct* Get_Weapon_Record() const { return Get_Weapon(Secondary_Slot()); }
    // Weapon slot queries; the concrete kinds may choose other slots.
    virtual int32_t Secondary_Slot() const { return 1; }
    virtual int32_t Default_Weapon_Slot() const { return 1; }
    virtual int32_t Alternate_Weapon_Slot() const { return 1; }
    virtual bool Has_Area_Fire_Weapon() const;
    virtual bool Is_EMP_Locked() const { return EMPLockRemaining > 0; }
    // The type's Speed; 0 without a type.
    virtual int32_t Type_Speed() const;
    // One round fewer; unlimited (-1) and empty stay as they are.
    virtual void Decrease_Ammo()
    {
        if (Ammo > 0) {
            --Ammo;
        }
    }
    bool Has_Current_Weapon() const { return Is_Armed_Record(Get_Weapon_Slot()); }
    static bool Is_Armed_Record(const WeaponStruct* record) { return record != nullptr && record->Weapon != nullptr; }
    // -1, 0 and 1; for a multi-weapon type every index below WeaponCount.
    bool Is_Valid_Weapon_Index(int32_t index) const;
    int32_t Current_Weapon_Index() const { return Is_Multi_Weapon() ? CurrentWeaponIndex : 0; }
    bool Is_Multi_Weapon() const;
    bool Has_Turret_Tooltips() const;
    bool Has_Turret_Number() const { return CurrentTurretNumber != -1; }
    int32_t Get_Turret_Number() const { return CurrentTurretNumber; }
    // Whether the turret shown changed since the last call.
    bool Turret_Number_Changed();
    // Weapon 0..14 and its turret; any other index picks weapon 0. A
    // charge turret keeps its own.
    void Select_Weapon(int32_t index);
    // A rail beam from `start` to the target's centre: every techno on its
    // line within the rules' RailgunDamageRadius, every building it crosses
    // and the target take the weapon's AmbientDamage once. A beam that
    // strikes the ground ends there and harms nobody. The end of the beam
    // is the answer; a null target traces nothing and ends at `start`.
    Coordinate& Trace_Rail_Beam(Coordinate& out, const Coordinate& start, AbstractClass* target,
                                const WeaponTypeClass* weapon);

    // The weapon that suits the target: 0 primary, 1 secondary, or the
    // current weapon of a multi-weapon type.
    virtual int32_t Get_Weapon_Index(AbstractClass* target) const;
    // The weapon against a naval target by the type's NavalTargeting; -1
    // for none or a target that is no techno.
    virtual int32_t Naval_Weapon_Index(AbstractClass* target) const;
    // Damage and ambient damage of the weapon; for -1 the current weapon of
    // a multi-weapon type, else the mean over primary and secondary.
    int32_t Combat_Damage(int32_t index) const;
    // Drops the target and the destination, lets go of every contact and
    // of what it holds, and leaves the selection.
    virtual void Stop();
    virtual bool Is_In_Area_Fire_Range(AbstractClass* target) const;
    // From the techno's centre (its cell's centre for CellRangefinding
    // weapons; at the target's height in the air); a null target is in
    // range.
    virtual bool In_Range(AbstractClass* target, int32_t index) const;
    virtual bool In_Range_Of_Target(AbstractClass* target) const { return In_Range(target, Get_Weapon_Index(target)); }
    virtual bool In_Range_Of_Coord(const Coordinate& coord) const;
    virtual bool In_Range_Default(AbstractClass* target) const;
    bool Can_Fire_At_Coord(const Coordinate& coord, int32_t index) const override;
    // The weapon's reach from `from`: unlimited at -512, the air bonus, the
    // elevation bonus, the minimum range, the arc of arcing shots, bridge
    // decks, then the map's line of fire.
    bool In_Range_Of(const Coordinate& from, AbstractClass* target, const WeaponTypeClass* weapon) const;
    // Leptons of reach gained over a lower target, both on the ground: the
    // flat bonus, and with the height of the drop.
    int32_t Elevation_Range_Bonus(AbstractClass* target) const;
    int32_t Elevation_Range_Bonus_2D(AbstractClass* target) const;
    virtual FireError Can_Fire_Without_Range(AbstractClass* target, int32_t index) const
    {
        return Can_Fire(target, index, false);
    }
    virtual FireError Can_Fire(AbstractClass* target, int32_t index, bool check_range) const;
    // Clears AutoTargetFlag; a dead target is none, the techno itself its
    // own cell.
    virtual void Assign_Target(AbstractClass* target);

    // ---- Firing (techno_fire.cpp) ----

    // Launches one shot of the weapon at the target and starts the rearm
    // countdown; the caller has run the fire checks. The bullet in flight,
    // or null when none came of it (no weapon or target, a spawner or
    // suicide weapon, a refused launch, no arc to the target).
    virtual BulletClass* Fire_At(AbstractClass* target, int32_t index);
    // The weapon's Range in leptons; 0 without a weapon type.
    int32_t Weapon_Range(int32_t index) const override;
    // The damage one shot would do to the target after every multiplier,
    // at least 1 before the warhead's modifier; 0 without a target.
    int32_t Predicted_Damage(AbstractClass* target, const WeaponTypeClass* weapon) const;
    // Where to aim at the target: its render coordinate, led along its
    // heading when it is a moving vehicle; the zero coordinate without one.
    Coordinate& Lead_Coordinate(Coordinate& out) const;
    // Starts the record's compress stroke; a record without travel stays.
    static void Recoil_Fire(RecoilStruct& recoil);
    // One frame of the record's stroke: compress, hold, recover, rest.
    static void Recoil_Update(RecoilStruct& recoil);
    // Marks a techno that stands hidden behind something at screen point
    // `point`; the clip is not used.
    void Show_Behind_Marker(const Point2D& point, const TRect<int32_t>& clip);
    // Every reference to the object goes.
    void Detach(AbstractClass* target, bool all) override;
    // The death weapon bursts at the centre with `extra` damage added; the
    // damage it dealt, 0 without a weapon.
    int32_t Fire_Death_Weapon(int32_t extra);

    // ---- Damage, destruction and kill records (techno_damage.cpp) ----

    // The object's damage through the owner's armour, veterancy and the
    // immunities; on death the voices, debris, lost passengers and death
    // weapon. A negative damage heals, unreduced. `damage` becomes what
    // was applied (0 for an immunity).
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    // Books the death: tag events, the killer's experience, the houses'
    // records. The killer may be null.
    virtual void Record_Death(TechnoClass* killer);
    // Back to the type's full strength.
    virtual void Restore_Full_Strength();

    // ---- Change of owner (techno_owner.cpp) ----

    // Booked as a loss for the old owner and a kill for the new one; the
    // techno drops its orders, its aimers let go, its regional threat and
    // radar record move to the new owner. False for the current owner.
    virtual bool Change_Owner(HouseClass* house, bool announce);
    // Owner and IsOwnedByPlayer only.
    void Set_Owner(HouseClass* house);

    // ---- Player orders and mission override (techno_orders.cpp) ----

    // An event of the type about this techno for the local player's house,
    // into OutList. False when planning mode took it or the queue was full.
    virtual bool Send_Event(EventType type);
    // The local player's order: attack-move turns a move or an attack into
    // MISSION_ATTACK_MOVE, the techno answers, and a MEGAMISSION is queued.
    // False only when planning mode took it.
    virtual bool Player_Assign_Mission(MissionType mission, AbstractClass* target,
                                       AbstractClass* destination = nullptr, AbstractClass* aux = nullptr);
    // The mission layer's override and restore, with the target kept
    // aside; the target is set even when the mission layer refuses.
    void Override_Mission(MissionType mission, AbstractClass* target, AbstractClass* destination) override;
    bool Restore_Mission() override;
    // The type's answer; false without a type.
    virtual bool Can_Attack_Move() const;
    // The mission a MEGAMISSION record asks of this techno: its mission
    // byte, or MISSION_NONE for a byte outside -1..29.
    virtual int32_t Queued_Mission_Byte(const EventClass& record) const;
    // The held attack-move order of a foot object; a techno holds none
    // (techno_misc.cpp).
    virtual void Clear_Queued_Mission();
    virtual bool Has_Queued_Mission() const;
    virtual bool Queued_Mission_Flag() const;
    virtual MissionType Get_Queued_Mission() const;
    virtual Coordinate Queued_Mission_Destination() const;
    virtual bool Is_Queued_Attack_Move() const;
    virtual bool Update_Queued_Mission();
    virtual void Queued_Attack_Move_Scan();

    // ---- Voices, tilt, self-healing and small operations (techno_misc.cpp) ----

    // One of the type's select, move or attack sounds, while the player
    // hears units answer; the pick is not synchronised.
    virtual void Voice_Select();
    virtual void Voice_Move();
    virtual void Voice_Attack();
    // The infantry that climbs out: null unless Crewed; by the owner's side
    // the allied or soviet crew, else (and for 15 in 100 armed ones) a
    // technician.
    virtual InfantryTypeClass* Crew_Type() const;
    // The zero coordinate and a type without movement zone are always
    // reachable.
    virtual bool Can_Reach_Coord(const Coordinate& coord) const;
    // A voxel techno rocks away from a blast at `blast`.
    virtual void Apply_Blast_Tilt(const Coordinate& blast, float strength);
    // Once a frame: the tilt swings back to level, or a sinking techno
    // leans over.
    virtual void Update_Tilt();
    // A damaged self-healing techno heals on the frames of the repair
    // period.
    virtual bool Should_Self_Heal() const;
    virtual int32_t Refund_Amount() const;
    virtual Cell Exit_Cell(int32_t index) const;
    // Lets `object` out of this techno: 0 cannot, 1 not now (try again
    // later), 2 released. A techno that holds nothing lets nothing out.
    virtual int32_t Exit_Object(TechnoClass* /*object*/) { return 0; }
    // The target's render coordinate while attacking one, else its own.
    virtual Coordinate& Focus_Coord(Coordinate& out) const;
    virtual bool Is_Countdown_B_Expired() const { return !Countdown_Running(); }
    virtual void Foot_Setter_B(bool) {}
    // Idle: planning mode's next order; always false.
    virtual bool Enter_Idle_Mode(bool initial, bool follow_waypoints);
    virtual bool Is_Ground_Foot_Type() const;
    virtual bool Is_Excluded_From_Plans() const { return false; }
    virtual int32_t Object_Query_A() const { return 0; }
    uint32_t Get_Ownable() const override;
    // Invulnerable for `duration` frames from the next one.
    void Iron_Curtain(int32_t duration) override;
    bool Is_Being_Warped() const override { return IsBeingWarped; }
    bool Is_Warping_In() const override { return IsWarpingIn; }
    bool Has_Temporal_Target() const override;
    bool Is_Not_Warping() const override { return !IsBeingWarped && !IsWarpingIn; }

    // Asks EnterTarget to take it in: on ROGER to both HELLO and the
    // follow-up the mission becomes Enter. Whether it was settled.
    bool Process_Enter_Target();
    // Heads for the free cell nearest EnterTarget; false without one (one
    // that left the map or the game is dropped).
    bool Approach_Enter_Target();
    void Set_TransporterLink(TechnoClass* link) { TransporterLink = link; }
    // In the command bar's alternate mode a move becomes an attack-move to
    // the cell and an attack an attack-move on the target.
    static ActionType Substitute_Action(ActionType action);
    // Each axis divided by `divisor`; the zero coordinate for 0.
    static Coordinate Coord_Divide(const Coordinate& coord, int32_t divisor);
    // A blast nearer than this tilts nothing; a swing that comes back
    // within it of level settles there.
    static constexpr float TILT_EPSILON = 2e-05f;

    // ---- Cursor actions and command readiness (techno_actions.cpp) ----

    // What pointing at the object or cell would do, with the key roles
    // held now unless `ignore_keys`.
    ActionType What_Action_Object(ObjectClass* target, bool ignore_keys) override;
    ActionType What_Action_Cell(Cell cell, bool hidden, bool ignore_keys) override;
    // A damaged building of a Repairable type.
    bool Can_Repair() const override;
    // Player-controlled, armed and not EMP-locked.
    bool Can_Player_Fire() const override;
    // Player-controlled, not EMP-locked, spawned, fire-disabled or warped.
    bool Can_Player_Move() const override;
    // False for a unit in the middle of deploying or EMP-locked.
    virtual bool Is_Ready_To_Deploy() const;
    virtual bool Can_Deploy_Here() const;
    // The nearest free cell for this techno around its own cell, or around
    // `near`'s; (0, 0) when there is none.
    Cell& Nearby_Location(Cell& out, const ObjectClass* near) const;

    // ---- Cloaking (techno_cloak.cpp) ----

    virtual bool Is_Cloakable() const { return CanCloak; }
    // Cloaking starts at stage 0 (only from uncloaked or uncloaking),
    // uncloaking at the last stage (only from cloaked or cloaking); the
    // cloak sound plays unless quiet.
    virtual void Do_Cloak(bool quiet);
    virtual void Do_Uncloak(bool quiet);
    virtual void Uncloak() { Do_Uncloak(false); }
    // How far the techno has faded: 0 drawn normally, 1..3 fading (3 also
    // a cloaked techno seen by those allowed), 4 nearly gone, 5 not drawn.
    // With `for_house`, as `house` sees it (none: as nobody does).
    virtual int32_t Cloak_Visibility(bool for_house, const HouseClass* house) const;
    virtual bool Is_Ready_To_Cloak() const;
    virtual bool Is_Ready_To_Uncloak() const;
    // Once a frame: starts and ends the cloak transitions.
    virtual void Update_Cloak(bool);
    // Cloaks in its owner's cloak field; enemies that sense the cell keep
    // their aim.
    virtual void Enter_Cloak_Field();
    // CloakingStages, at least 1.
    static int32_t Cloak_Stages();
    // Cloakable by itself now: not paralysed, able to fire, not warping.
    bool Can_Cloak_Itself() const;
    bool In_Cloak_Field() const;

    // ---- Visibility, sight and radar presence (techno_sight.cpp) ----

    // Drawing flags of the two translucency levels of a shimmer.
    static constexpr int32_t BLINK_LIGHT = 2;
    static constexpr int32_t BLINK_HEAVY = 4;

    // Non-zero sets the disguise from now; either way the radar record is
    // redrawn.
    virtual void Set_Disguised_Flag(int32_t on);
    // The drawing flags with the disguise's shimmer added: twice in the
    // first 64 frames, again every 256 frames.
    virtual int32_t Disguise_Blink_Flags(int32_t flags) const;
    // Brightness (1000 normal) through the invulnerability glow; at most
    // 2000.
    int32_t Invulnerable_Light(int32_t brightness) const;
    // One frame of the glow's states while the invulnerability runs.
    void Update_Invulnerable_Effect();
    // The sight pass: reveals the sight disc for the owner; `incremental`
    // walks only the outer rings.
    void Reveal_Around(int32_t incremental, int32_t second) override;
    // A reveal kept until undone, for `house` with use_house (else the
    // owner); a second reveal while one is kept only serves such a house.
    virtual void Reveal_Remembered(bool first, int32_t second, bool use_house, HouseClass* house);
    virtual void Unreveal_Remembered(bool first, int32_t second, bool use_house, HouseClass* house);
    // Whether the techno shows on the player's radar; `kind` becomes 1 (or
    // 2 underground) for a stranger seen only by the player's sensors.
    virtual bool Is_Radar_Visible(int32_t* kind) const;
    // The player's (or the house's) sensors cover the techno's cell.
    virtual bool Is_Cell_Revealed() const;
    virtual bool Is_Cell_Revealed_To(const HouseClass* house) const;
    virtual void Radar_Add();
    virtual void Radar_Remove();
    virtual void Radar_Update();
    // Keeps the radar record where the techno shows; a building keeps its
    // place unless told to reposition.
    virtual void Update_Radar(bool reposition);
    // (z / LeptonsPerSightIncrease) x 10.
    static int32_t Sight_Height_Step(const Coordinate& coord);
    // The sight radius at the present height, stepping LastSightHeight; a
    // climb clears `incremental`.
    int32_t Sight_Radius(bool& incremental);

    // ---- Placement, radio replies and small operations (techno_place.cpp) ----

    // Takes back the sight, the gap and the posted threat; leaves the
    // radar and its radio contacts.
    bool Remove_From_Map() override;
    // Sight (inside the local area only), facings, threat posted to the
    // cell, the radar position and the original side.
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    // Kind 2: settled in a new cell.
    void Per_Cell_Process(int32_t kind) override;
    // Docking, repair (28), attack (30) and reload (31) replies.
    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override;
    // First discovery by the house; false when it was discovered before.
    bool Revealed(HouseClass* house) override;
    bool Select() override;
    bool Mark(MarkType kind) override;
    bool Is_Selectable() const override;
    void Clear_Discovery_If_Not_Player() override;
    void Flash(int32_t count) override;
    // Where the weapon fires from: the turret's point moved by the
    // weapon's offset, the side alternating with the burst.
    Coordinate Fire_Coord(int32_t weapon) const override;
    virtual Coordinate Turret_Coord() const;
    virtual bool Mission_Is_Busy() const;
    virtual bool Has_Voxel_Model() const;
    virtual bool Is_Crewed() const;
    // Only buildings operate (powered); a techno answers false.
    virtual bool Is_Operating() const { return false; }
    // The shroud gap of a gap generator over the local player's map.
    virtual void Create_Gap();
    virtual void Remove_Gap();
    // One round back when the reload countdown ran out.
    virtual void Reload();
    // Nothing; a foot object marks where it stands and where it goes.
    virtual void Draw_Destination_Marks() {}
    // Frames to build the techno for its owner (factories, power, walls).
    int32_t Production_Time() const;
    // The wait for the next round: EmptyReload for an empty techno, else
    // Reload growing with the rounds held.
    void Start_Reload_Countdown();
    // One repair step paid by the owner: 10 at full strength, 32 when the
    // owner cannot pay, 33 when the step completed the repair, else 1.
    int32_t Repair_Step_Reply();
    // The damage smoke goes once the techno is above ConditionYellow or
    // sunk more than 10 leptons below the ground.
    void Drop_Recovered_Smoke();

    // ---- Target acquisition, threat scan and threat values (techno_target.cpp) ----

    // Threat bits of Greatest_Threat and Evaluate_Object.
    static constexpr int32_t THREAT_RANGE = 0x1;
    static constexpr int32_t THREAT_AREA = 0x2;
    static constexpr int32_t THREAT_AIR = 0x4;
    static constexpr int32_t THREAT_INFANTRY = 0x8;
    static constexpr int32_t THREAT_VEHICLES = 0x10;
    static constexpr int32_t THREAT_BUILDINGS = 0x20;
    static constexpr int32_t THREAT_GROUND = 0x40;
    static constexpr int32_t THREAT_ALL_GROUND = 0x100;
    static constexpr int32_t THREAT_CAPTURE = 0x200;
    static constexpr int32_t THREAT_POWER = 0x800;
    static constexpr int32_t THREAT_FACTORIES = 0x1000;
    static constexpr int32_t THREAT_OCCUPIED = 0x2000;
    static constexpr int32_t THREAT_FRIENDLY = 0x4000;
    static constexpr int32_t THREAT_OCCUPIABLE = 0x8000;
    static constexpr int32_t THREAT_ENGINEER = 0x10000;
    // Greatest_Threat calls since the start; statistics only.
    static inline int32_t ThreatScans = 0;

    // The primary slot or the default slot holds a weapon: a type with only
    // a primary weapon is armed too.
    virtual bool Has_Weapon() const
    {
        return Is_Armed_Record(Get_Weapon(0)) || Is_Armed_Record(Get_Weapon(Default_Weapon_Slot()));
    }
    // -1 for mode -1; mode 0 the type's GuardRange; other modes GuardRange
    // or twice the longer weapon reach, clamped (1792..4096 for mode 2).
    virtual int32_t Guard_Range(int32_t mode) const;
    // The threat posted to the houses' threat maps: the type's ThreatPosed,
    // or ThreatPerOccupant for each occupant of a building.
    virtual int32_t Threat_Posed() const;
    // Points, threat and (when the owner scans contents) the passengers'.
    int32_t Get_Value() const override;
    // Terrain, targetable overlays and disguised technos showing no house
    // need a weapon that may fire at them.
    virtual bool Can_Attack_Object(AbstractClass* target) const;
    // Restarts the scan timer, checks an automatic target, and without a
    // target takes the best one around `around`. Whether a target is held.
    virtual bool Scan_For_Target(const Coordinate& around, int32_t flags);
    // The best object (or enemy wall cell) for the threat bits around
    // `centre`; null when none is acceptable.
    virtual AbstractClass* Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy);

    bool Can_Auto_Target() const;
    bool Should_Scan_For_Target() const;
    // A scan when Should_Scan_For_Target; whether it ran.
    bool Try_Target_Scan();
    // Among CandidateTargets the best one not fired at yet.
    void Pick_Distributed_Target();
    void Set_Target_Scan_Delay(int32_t frames);
    // Brings a far scan nearer (4..8 frames), not while objects are made.
    void Hasten_Target_Scan();
    bool Target_Scan_Due() const { return TargetScanTimer.Remaining() <= 0; }
    bool Can_Retaliate(TechnoClass* attacker, WarheadTypeClass* warhead) const;
    // A computer techno under attack sends its house's idle forces.
    void Call_For_Help(TechnoClass* attacker);
    // How much the target is worth shooting from `from` (the zero
    // coordinate: from here); 100000 and more.
    double Threat_Value(ObjectClass* target, const Coordinate& from) const;
    int32_t Anti_Air_Rating() const;
    int32_t Anti_Armor_Rating() const;
    int32_t Anti_Infantry_Rating() const;
    void Add_Threat_To_Region(const Cell& cell);
    void Remove_Threat_From_Region(const Cell& cell);
    void Move_Threat_To_Region(const Cell& cell);
    bool Is_Lobbed_Shot(int32_t index) const;
    static bool Is_Not_Attack_Mission(MissionType mission);
    static bool Is_Not_Guard_Mission(MissionType mission);
    bool Is_Moving_Mission(MissionType mission) const;
    bool Is_Idle_Mission(MissionType mission) const;
    // Whether the candidate may be taken; `value` becomes its worth (at
    // least 1). A zone of -1 takes any zone.
    bool Evaluate_Object(int32_t bits, int32_t mask, int32_t reach, TechnoClass* candidate, int32_t& value,
                         int32_t zone, const Coordinate& from);
    // The cell's candidate techno, evaluated with no reach limit.
    bool Evaluate_Cell_Objects(int32_t bits, int32_t mask, int32_t reach, CellClass* cell, TechnoClass*& object,
                               int32_t& value, int32_t zone);
    // What breaking an enemy wall in the cell is worth to a computer
    // house; 0 for no wall target.
    int32_t Evaluate_Wall_Cell(CellClass& cell) const;
    // Halved for every allied building near the cell, for Supress weapons.
    double Suppression_Factor(const Cell& cell) const;

    // ---- Persistence, digest and letting go (techno_persist.cpp) ----

    // Saved after the radio part: the 25 reference keys (Owner, the eight
    // EffectPointers, TransporterLink, EnterTarget, Target, SuspendedTarget,
    // CaptureManager, TeamToRejoin, SpawnManager, MindControlledBy,
    // SpawnOwner, DisguiseType, DisguiseHouse, TemporalImUsing,
    // TemporalTargetingMe, the first passenger, WaveEffect, AttachedEffect),
    // then the plain fields in their order. The scan lists, the turret sound
    // and the planning token are not saved.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Compute_CRC(CRCAccumulator& crc) const override;
    // Every passenger leaves its team, is booked dead by `source` and goes.
    void Destroy_Cargo(TechnoClass* source);
    // Every techno aiming at the object takes up its suspended mission and
    // lets go of it; every team forgets it.
    static void Forget_Target_Globally(AbstractClass* object);
    // Restore_Mission's aftermath for an aircraft on patrol: its status and
    // patrol flag clear.
    void End_Aircraft_Patrol();

    // ---- Drawing support: lines, depth and cell tests (techno_draw.cpp) ----

    // Pixels added to the draw depth (smaller: drawn further back): the
    // height, a dock or refinery under it, slopes, bridges and tall tiles
    // around it.
    virtual int32_t Depth_Adjust() const;
    // The crawling dashed line to Target on the drawing surface; nothing
    // without a target.
    void Draw_Target_Line() const;
    // Lines between two map points on the drawing surface, with 3 x 3 end
    // squares, clipped to TacticalRect. They use nothing of a techno.
    static void Draw_Order_Line(const Coordinate& from, const Coordinate& to, const RGBClass& color, bool dashed,
                                bool shadow);
    // A 512-lepton high arc with a bright band that runs along it with the
    // millisecond clock.
    static void Draw_Link_Arc(const Coordinate& from, const Coordinate& to, const RGBClass& color);
    // A straight line shading from black at `from` to the colour at `to`.
    static void Draw_Link_Arc_Fine(const Coordinate& from, const Coordinate& to, const RGBClass& color,
                                   bool shadow);
    // Near the first (deck, CELL2_BRIDGE_DECK) or second (gap band,
    // CELL2_BRIDGE_GAP) kind of bridge body, along its axis; false on a
    // bridge or without a cell.
    bool Near_Bridge_A() const;
    bool Near_Bridge_B() const;
    // How many of the south-east, east and south neighbours show tiles 7
    // to 16 of the bridge set (the first two count once together).
    int32_t Bridge_Neighbour_Count() const;
    // A tube entrance here or north or west of here, with another two cells
    // north or west of it.
    bool Near_Tube_Entrance() const;
    // 1: ground 4 levels up two cells south-east; 2: the adjacent cell
    // there is; 0 otherwise and on a bridge.
    int32_t Cliff_Height_Test() const;
    // Leptons of reach from the elevation model for the techno's level over
    // the map's lowest; 0 in the air.
    int32_t Map_Elevation_Range_Bonus() const;

    // ---- Shape drawing, converters and the composition rectangle (techno_shape_draw.cpp) ----

    // The converter the techno shows its colours through: the type's own
    // palette in the owner's scheme; else, while the player is fooled by a
    // disguise that names a house, that house's scheme; else the owner's.
    // Null when none of them has a converter.
    virtual ConvertClass* Get_Draw_Converter() const;
    // Whether `house` sees the techno as it really is (its disguise fails
    // against it).
    virtual bool Sees_True_Self(const HouseClass* house) const;
    // While bit 1 of FlashCount is set: 2000 up to 1500, 500 above; else
    // the brightness unchanged.
    virtual int32_t Flash_Brightness(int32_t brightness) const;
    // One frame of a shape file at the screen point: translucent while
    // cloaking or warping, its shadow frame (frame + half the count)
    // beneath it while fully shown. `mode` other than -1 adds a depth read,
    // `zwrite` a depth write; the depth shape and its frame and offset go to
    // the drawer unchanged. Flags in `suppress` are taken away.
    void Draw_Shape(const ShapeFile* shape, int32_t frame, const Point2D& point, const TRect<int32_t>& clip,
                    int32_t depth, int32_t mode, bool zwrite, int32_t brightness, const ShapeFile* z_shape,
                    int32_t z_frame, int32_t z_x, int32_t z_y, uint32_t suppress);
    // The shimmer phase: (ID + PhaseValue) modulo 400.
    int32_t Phase_Frame() const;
    // ZAdjust from the screen offsets, less 8 facing north or west and 12
    // facing north-west.
    void Set_ZAdjust(int32_t x, int32_t y);
    // A vehicle whose own drawing is composing it on the composition
    // surface right now.
    bool Is_Composing() const;
    // The composition surface's converter for a composing vehicle, else
    // Get_Draw_Converter.
    ConvertClass* Body_Converter() const;
    // Flash_Brightness, then the invulnerability glow while it lasts.
    int32_t Drawn_Brightness(int32_t brightness) const;
    // The screen row ZAdjust counts from: the tactical view's top.
    static int32_t Tactical_Depth_Base();
    // Grows CompositionRect over `rect`: an empty one adds nothing, an
    // empty CompositionRect takes it whole, and a side that moves right or
    // down moves one pixel further.
    static void Merge_Composition_Rect(const TRect<int32_t>& rect);

    // What a composing vehicle's frames and every vehicle voxel image
    // covered; the vehicle drawing empties it.
    static inline TRect<int32_t> CompositionRect;

    // ---- Voxel models and their image caches (techno_voxel_draw.cpp) ----

    // Handed to the blitter with every voxel image; foot objects take it
    // from their locomotor, a techno answers 0.
    virtual int32_t Voxel_Draw_Value() const;
    // The model drawn at `point` through `matrix` (its orientation; the
    // view is added here), faded while cloaking, shimmering while warping
    // or disguised. With a key other than -1 the drawn image is kept in
    // `cache`, which must be one of a type's VoxelImageCaches (emptying
    // them all is how a full ImageArena is made room in), and the next draw
    // of the same key copies it instead of rendering; a DisableVoxelCache
    // type never caches. Flags in `suppress` are taken away.
    virtual void Draw_Voxel(const ObjectTypeClass::VoxelModel& model, int32_t frame, int32_t key,
                            ObjectTypeClass::VoxelImageCache* cache, const TRect<int32_t>& clip,
                            const Point2D& point, const Matrix3D& matrix, int32_t brightness, uint32_t suppress);
    // Keeps the voxel buffer's `rendered` picture in `cache` under `key`: a
    // full arena or a cache that cannot grow empties every cache first. A
    // picture cut off by the buffer's edge is not kept.
    static void Keep_Voxel_Image(ObjectTypeClass::VoxelImageCache& cache, int32_t key,
                                 const VoxelRenderRect& rendered);
    // An image record of ImageArena drawn at `point` plus its stored offset.
    void Draw_Cached_Voxel(const uint8_t* image, const Point2D& point, const TRect<int32_t>& clip, uint32_t flags,
                           int32_t brightness);
    // Renders every section (motion frame `frame`, through `matrix` and the
    // view) with its ground shadow and draws the buffer; `out` becomes what
    // was rendered, placed relative to `point`. A composing vehicle's part
    // is rendered whole: no shadow, warp translucency or blink. Off the
    // composition
    // surface a positive ZAdjust cuts the picture below its row, and a
    // sinking techno without one takes the image's top as that row for the
    // draws after.
    VoxelRenderRect& Render_Voxel(VoxelRenderRect& out, const ObjectTypeClass::VoxelModel& model,
                                  const Matrix3D& matrix, const Point2D& point, const TRect<int32_t>& clip,
                                  int32_t frame, uint32_t flags, int32_t brightness);
    // One section (a turret or a barrel) without shadow through the
    // standard palette converter, at half size for a ConsideredAircraft
    // type; `measure_only` renders and measures without drawing.
    VoxelRenderRect& Render_Voxel_Plain(VoxelRenderRect& out, const ObjectTypeClass::VoxelModel& model,
                                        const Matrix3D& matrix, const Point2D& point, int32_t section,
                                        bool measure_only, uint32_t flags, const TRect<int32_t>& clip);

    // ---- Status overlays, selection marks and health bar (techno_overlays.cpp) ----

    // The two overlay passes at the techno's client point, clipped to
    // `clip`. A selected building draws its box's edges as bracket lines.
    void Draw_Selection_Box(const Point2D& point, const TRect<int32_t>& clip) override;
    // Selection and underground marks, bomb, repair indicator, insignia,
    // health bar and talk bubble; nothing while sinking.
    void Draw_Overlays(const Point2D& point, const TRect<int32_t>& clip) override;
    // The cell under the point the techno is drawn at (its height taken off
    // along the screen's vertical) is not its own.
    virtual bool Is_Drawn_Off_Cell() const;
    // Pips that ammunition or passengers fill of the type's Max_Pips; at
    // least 1 while anything is loaded, 0 when the type holds none.
    virtual int32_t Pip_Count() const;
    // A building's bar along its box's front edge, other kinds' above them,
    // then the pips where the viewer may see them. The flag is the
    // concrete classes'.
    virtual void Draw_Health_Bar(const Point2D& point, const TRect<int32_t>& clip, bool flag);
    // The pip rows at `point`, then the labels and the group number.
    virtual void Draw_Pips(const Point2D& point, const Point2D& unused, const TRect<int32_t>& clip);
    // The rank's badge: veteran, elite or untrained; none for a rookie.
    virtual void Draw_Insignia(const Point2D& point, const TRect<int32_t>& clip);
    // A building's power or primary label at `point`.
    virtual void Draw_Labels(const Point2D& unused, const Point2D& point, const TRect<int32_t>& clip);
    // Shows bubble `kind` (frame kind - 1) over the techno for the rules'
    // TalkBubbleTime and reveals the cells around it to the player; a null
    // techno or kind 0 takes the bubble away.
    static void Set_Talk_Bubble(TechnoClass* techno, int32_t kind);
    // Band selection pauses the foot objects for 25 frames.
    static void Start_Selection_Pause();
    static void Set_Tactical_Flag(uint8_t flag) { TacticalFlag = flag; }

    // The techno whose bubble shows (only compared, never followed), the
    // bubble and its time left.
    static inline TechnoClass* TalkingTechno = nullptr;
    static inline int32_t TalkBubbleKind = 0;
    static inline MsecCountdown TalkBubbleTimer;
    static inline FrameCountdown SelectionPause;
    // Tested by the tactical view before Draw_Query_A.
    static inline uint8_t TacticalFlag = 0;
};

// Queues a saved key for a techno field with the swizzle manager: the field
// becomes null and takes the loaded techno of that key; an object of another
// class is a fault of the load.
void Queue_Techno_Fixup(int32_t key, TechnoClass*& field);
