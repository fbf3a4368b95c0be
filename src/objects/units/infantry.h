#pragma once
#include <cstdint>

#include "objects/core/com_identity.h"
#include "objects/core/foot.h"

class GameINIClass;
class InfantryTypeClass;

// The actions an infantry plays, by record number of its type's sequence
// table (InfantryTypeClass::Sequence_Names gives their names).
enum InfantrySequence : int32_t {
    SEQUENCE_NONE = -1,
    SEQUENCE_READY = 0,
    SEQUENCE_GUARD,
    SEQUENCE_PRONE,
    SEQUENCE_WALK,
    SEQUENCE_FIRE_UP,
    SEQUENCE_DOWN,
    SEQUENCE_CRAWL,
    SEQUENCE_UP,
    SEQUENCE_FIRE_PRONE,
    SEQUENCE_IDLE1,
    SEQUENCE_IDLE2,
    SEQUENCE_DIE1,
    SEQUENCE_DIE2,
    SEQUENCE_DIE3,
    SEQUENCE_DIE4,
    SEQUENCE_DIE5,
    SEQUENCE_TREAD,
    SEQUENCE_SWIM,
    SEQUENCE_WET_IDLE1,
    SEQUENCE_WET_IDLE2,
    SEQUENCE_WET_DIE1,
    SEQUENCE_WET_DIE2,
    SEQUENCE_WET_ATTACK,
    SEQUENCE_HOVER,
    SEQUENCE_FLY,
    SEQUENCE_TUMBLE,
    SEQUENCE_FIRE_FLY,
    SEQUENCE_DEPLOY,
    SEQUENCE_DEPLOYED,
    SEQUENCE_DEPLOYED_FIRE,
    SEQUENCE_DEPLOYED_IDLE,
    SEQUENCE_UNDEPLOY,
    SEQUENCE_CHEER,
    SEQUENCE_PARADROP,
    SEQUENCE_AIR_DEATH_START,
    SEQUENCE_AIR_DEATH_FALLING,
    SEQUENCE_AIR_DEATH_FINISH,
    SEQUENCE_PANIC,
};

// A foot soldier: every soldier, civilian, dog, engineer and other unit on
// foot.
//
// Every infantry is in Infantry and in TargetIndex under its ID from its
// construction to its destruction. The locomotor is made before either
// listing, so a constructor that raises (a locomotor that cannot be made)
// leaves neither behind; the destructor goes without a missing locomotor.
// An infantry made without a type (the class factory's) has no locomotor,
// strength 0 and no veteran start until it is loaded.
//
//   InfantryClass* soldier = new InfantryClass(rifle_type, house);
//   soldier->Place_On_Map(coord, 64);
//
// Saved record after the foot's: Type, Sequence, Countdown, Fear,
// ScriptFlag, IsTechnician, CountdownFlag, IsProne, IsBlocked,
// IsDeployPending, WaterState, IsSecondLifeUsed, IsAttackingAllies. Type, the disguise's type
// and its house come back as typed fix-ups (an infantry type, any techno or
// terrain type, a house); the locomotor only from a locomotor class id. An
// unknown key or another kind, or a sequence outside the type's table,
// fails the load.
class InfantryClass : public FootClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC4-9C0F-11D1-B709-00A024DDAFD1");
    // The scenario section of infantry.
    static constexpr const char* SECTION = "Infantry";
    // Body turn rate of every infantry.
    static constexpr int32_t TURN_RATE = 127;
    // WaterState before the first look at the cell.
    static constexpr int32_t WATER_UNKNOWN = 2;
    static constexpr int32_t ON_LAND = 1;
    static constexpr int32_t IN_WATER = 0;

    // The class factory's form: no type, no house.
    InfantryClass() : InfantryClass(nullptr, nullptr) {}
    // Raises the COM error when the type's locomotor cannot be made.
    InfantryClass(InfantryTypeClass* type, HouseClass* house);
    // While a game runs and the type is known: leaves its house's build
    // lists (when it can no longer build the type), its team, the house's
    // tracking and the map; always: detached from every holder and taken out
    // of Infantry and TargetIndex.
    ~InfantryClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The foot part, then the own fields; a failure leaves the infantry out
    // of TargetIndex and the fix-up manager as it was.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_INFANTRY; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The foot part, Sequence, the countdown's remaining frames, Fear, then
    // IsTechnician, CountdownFlag, IsProne, IsBlocked and IsSecondLifeUsed.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // The techno's set-up, the house's tracking, the veteran start, strength,
    // ammunition and the cloakable flag.
    void Init() override;
    void Detach(AbstractClass* target, bool all) override;
    ObjectTypeClass* Get_Type() const override;

    // The type's flags.
    bool Is_Deployer() const;
    bool Has_Undeploy_Delay() const;
    bool Has_Deploy_Fire() const;
    // Sequence is Deploy, Deployed, DeployedFire or DeployedIdle.
    bool In_Deploy_Set() const;
    // Idle1, Idle2, WetIdle1, WetIdle2, Hover and Cheer.
    static bool Is_Idle_Sequence(int32_t sequence);
    // The dying sequences: Die1..Die5, WetDie1, WetDie2 and the three air
    // deaths.
    static bool Is_Death_Sequence(int32_t sequence);
    bool Is_Death_Sequence() const { return Is_Death_Sequence(Sequence); }

    // Sequences, animation and drawing (infantry_seq.cpp).
    // Starts the sequence, at a random stage with random_start; false when
    // refused: a sequence the type has no frames for, an unforced request
    // over one that may not be interrupted, the one already playing, or any
    // while still falling by parachute.
    virtual bool Do_Action(int32_t sequence, bool forced = false, bool random_start = false);
    // The shape frame to draw now: the sequence's frame at the body's facing
    // group (an enemy of the owner sees the disguise's records).
    int32_t Shape_Number() const;
    // What follows a sequence that has run its course (a death ends the
    // infantry); nothing while one still plays.
    void Doing_AI();
    // Walking or crawling while the locomotor steps, standing when it stops.
    void Movement_Animation();
    // Check_Idle_Animation: an idle sequence, a turn or a scatter now and
    // then; false while not idle ready.
    bool Check_Idle_Animation();
    // The sequence played in place of one while in water.
    static int32_t Water_Sequence(int32_t sequence);
    // Whether another sequence may replace this one at once, and its frames
    // per stage step.
    static bool Can_Interrupt(int32_t sequence);
    static int32_t Sequence_Rate(int32_t sequence);
    // The facing group 0..7 whose frames a body direction shows.
    static int32_t Facing_Group(DirStruct direction);
    // The light it is drawn in: its cell's, shaded under a bridge deck,
    // lit by the ambient light as it rises.
    int32_t Light_Level() const;
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;
    // Can_Cheer and Cheer.
    bool Infantry_Query_A() const override;
    void Infantry_Hook_A() override;
    // Is_Idle_Ready: the idle countdown ran out and the infantry stands
    // still in a ready, guard or tread sequence.
    bool Is_Countdown_B_Expired() const override;
    // Check_Idle_Animation, from the foot's guard and hunt missions.
    bool Infantry_Query_B() const override;
    // Stop_Walk_Sequence and Deploy_If_Pending, from the walk locomotor.
    void Stop_Step_Animation() override;
    void Movement_Stopped() override;

    // Per-frame logic and movement (infantry_ai.cpp).
    void AI() override;
    bool Remove_From_Map() override;
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    bool Drop_Into_Cell(const Coordinate& coord) override;
    void Set_Occupy_Bit(const Coordinate& coord) override;
    void Clear_Occupy_Bit(const Coordinate& coord) override;
    void Scatter(const Coordinate& threat, bool forced, bool urgent) override;
    // The move verdict the walk and the path finder ask: 0 free, 7 never,
    // 1..6 the obstacles a path may weigh, 8 a tube entry.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                           int32_t locomotor_check) override;
    bool Start_Driver(const Coordinate& coord) override;
    bool Stop_Driver() override;
    // Movement_Speed: the foot's, changed while prone.
    int32_t Get_Speed() const override;

    // Special abilities, arrival actions and disguise (infantry_abilities.cpp).
    const WideChar* Full_Name() const override;
    // Is_Cloaked_To, Get_Disguise and Get_Disguise_House.
    bool Is_Disguised_To(HouseClass* house) const override;
    ObjectTypeClass* Get_Disguise(bool ignore_alliance) const override;
    HouseClass* Get_Disguise_House(bool ignore_alliance) const override;
    void Iron_Curtain(int32_t duration) override;
    // At rest in a cell: the building it was sent to, the water or rock
    // that drowns it, then the foot's handling.
    void Per_Cell_Process(int32_t kind) override;
    // An occupier, engineer or agent acting on the building it reached;
    // false when nothing of it applies.
    bool Arrive_At_Building(BuildingClass& building);
    // Under Enter: the building or the techno it came to board takes it
    // in, or it steps aside under Guard.
    void Enter_On_Arrival(CellClass& cell);
    // The object of the cell it meets: a vehicle thief's first a vehicle,
    // anyone else's first the building.
    ObjectClass* Met_In(const CellClass& cell) const;
    // Under Sabotage: C4 on the building it was sent to, or blasts on the
    // cell it was sent to; false when neither is here.
    bool Sabotage_On_Arrival(CellClass& cell, BuildingClass* building);
    // The tag is sprung and the infantry leaves the game.
    void Use_Up();
    int32_t Mission_Unload() override;
    // The deploy handling of the guard missions: the frames to wait, or -1
    // to let the foot's guard run.
    int32_t Guard_Deploy_AI();
    // Is_Engineer: the type's Engineer flag.
    bool Can_Target_Friendlies() const override;
    // Set_Cloaked: the look of another infantry (its own disguise when it
    // has one); anything else is ignored.
    void Take_Disguise(AbstractClass* object);
    void Set_Disguised_Flag(int32_t on) override;
    // Clear_Cloaked: a type that is always disguised takes its side's
    // default look again at once.
    void Clear_Disguised_Flag() override;
    // The team scripts' hooks: Script_Mark, Panic, Calm and Play_Idle.
    void Team_Hook_A() override;
    void Team_Hook_B() override;
    void Team_Hook_C() override;
    void Team_Hook_D(int32_t variant) override;
    // A computer's deploy-firing deployer deploys when it can fire at its
    // target and undeploys when it cannot.
    void Approach_Target() override;
    // A thief's take-over of the enemy vehicle it walks to; true when the
    // thief was used up.
    bool Thief_AI();
    bool Receive_Notice(int32_t code, int32_t data) override;
    // A deployer in Deploy, Deployed, DeployedFire or DeployedIdle.
    virtual bool Is_Deployed() const;
    // From now on its choice of targets takes allies as well, as a type
    // with AttackFriendlies does; nothing turns it off.
    void Allow_Friendly_Targets() { IsAttackingAllies = true; }

    // Fear, damage and firing (infantry_combat.cpp).
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    int32_t Get_Weapon_Index(AbstractClass* target) const override;
    // Get_Fire_Coord.
    Coordinate Fire_Coord(int32_t weapon) const override;
    FireError Can_Fire(AbstractClass* target, int32_t index, bool check_range) const override;
    AbstractClass* Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy) override;
    void Assign_Target(AbstractClass* target) override;
    BulletClass* Fire_At(AbstractClass* target, int32_t index) override;
    // Seek_Target.
    void Infantry_Hook_B() override;

    // Steps of the per-frame logic (infantry_ai.cpp, infantry_combat.cpp).
    // Fear falls, and the infantry lies down, gets up or runs by it.
    void Fear_AI();
    // Starts and ends the firing sequence and fires on its fire frame; the
    // firing flag is VehicleFlagC.
    void Fire_AI();
    // One step through the tube it is in.
    void Tube_AI();
    // The movement step after the sequences.
    void Movement_AI();
    // Deployed, Prone or Ready, by how it stands.
    int32_t Stance_Sequence() const;
    // The end of a death: the body sequence keeps it (true), else it falls
    // as a Crashable type or leaves the game. RESULT_DESTROYED.
    DamageResultType Finish_Death(bool body);

    // Mission handlers (infantry_missions.cpp).
    bool Ready_To_Commence() const override;
    int32_t Mission_Attack() override;
    int32_t Mission_Guard() override;
    int32_t Mission_Area_Guard() override;
    int32_t Mission_Hunt() override;
    int32_t Mission_Move() override;
    void Assign_Destination(AbstractClass* target, bool flag) override;
    bool Enter_Idle_Mode(bool initial, bool follow_waypoints) override;

    // Cursor actions and click orders (infantry_actions.cpp).
    ActionType What_Action_Cell(Cell cell, bool check_remembered, bool ignore_keys) override;
    ActionType What_Action_Object(ObjectClass* object, bool ignore_keys) override;
    bool Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys) override;
    bool Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t x, int32_t y) override;

    // The lines of the scenario file (infantry_ini.cpp).
    static void Read_INI(GameINIClass& ini);
    static void Write_INI(GameINIClass& ini);

    // Fields, in their declared order.
    InfantryTypeClass* Type = nullptr;
    int32_t Sequence = SEQUENCE_NONE;
    // Started at creation with no frames; when it has run out the AI
    // clears CountdownFlag.
    FrameCountdown Countdown;
    // 0 calm; raised by damage and panic, one less each frame.
    int32_t Fear = 0;
    // Set by the team scripts' mark; nothing reads it.
    bool ScriptFlag = false;
    // Full_Name names a technician.
    bool IsTechnician = false;
    bool CountdownFlag = false;
    // Lying on the ground: set by Down, cleared by Up, Deploy and leaving
    // the map.
    bool IsProne = false;
    // Its own cell refused it at its facing when it last stopped.
    bool IsBlocked = false;
    // A deploy ordered while still moving; the walk's stop starts it.
    bool IsDeployPending = false;
    // IN_WATER, ON_LAND or WATER_UNKNOWN; drives the water sounds.
    int32_t WaterState = WATER_UNKNOWN;
    // A cyborg that went down once gets up; the second time it dies.
    bool IsSecondLifeUsed = false;
    // Allow_Friendly_Targets was called; saved, not in the digest.
    bool IsAttackingAllies = false;
};

// TechnoRows' Create_One_Of and Create_And_Place of infantry types.
ObjectClass* Infantry_Create_One_Of(InfantryTypeClass& type, HouseClass* house);
bool Infantry_Create_And_Place(InfantryTypeClass& type, Cell cell, HouseClass* house);
