#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/com_identity.h"
#include "objects/core/foot.h"

class EBolt;
class GameINIClass;
class TagClass;
class UnitTypeClass;
class Matrix3D;
struct VoxelRenderRect;

// A vehicle: every ground or naval combat object that is neither infantry,
// aircraft nor building.
//
// Every vehicle is in Units and in TargetIndex under its ID from its
// construction to its destruction. The locomotor is made before either
// listing, so a constructor that raises (an unknown locomotor class) leaves
// neither behind. A vehicle made without a type (the class factory's) has
// no locomotor, strength 0 and no house until it is loaded.
//
//   UnitClass* tank = new UnitClass(tank_type, house);
//   tank->Place_On_Map(coord, 64);   // the turret faces 64 too
//
// Inherited fields with a vehicle role: FacingC is the turret facing;
// TransitionA the deploy and ramp transition; DrawAdjust the draw-height
// offset; IsToSkipMove the flag the base destination assignment consumes;
// PlannedQueue the route cells of a tunnel trip (Next_Planned hands them
// out); IsToScatterOnIdle the scatter request.
//
// Saved record after the foot's: FiringFrame, Type, LinkedUnit, FlagHouse,
// IsLinked, IsDumping, IsHarvesting, WanderFacing, DeathCounter, KeepAboard,
// IsNoResourceFound.
// Type and LinkedUnit come back as typed fix-ups (a vehicle type, a
// vehicle): another kind or an unknown key fails the load. IsDrawing,
// ElectricBolt and FullNameBuffer are not saved.
class UnitClass : public FootClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DCA-9C0F-11D1-B709-00A024DDAFD1");
    // The scenario section of vehicles.
    static constexpr const char* SECTION = "Units";
    static constexpr int32_t FULL_NAME_LENGTH = 256;

    // The class factory's form: no type, no house.
    UnitClass() : UnitClass(nullptr, nullptr) {}
    // Raises the COM error when the type's locomotor cannot be made.
    UnitClass(UnitTypeClass* type, HouseClass* house);
    // While a game runs: leaves the house, its team and the map (dropping a
    // carried flag at its cell) and deletes its passengers unless removal
    // is deferred (LogicCounter); always: detached from every holder and
    // taken out of Units and TargetIndex.
    ~UnitClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The foot part, then the own fields; a failure leaves the vehicle out
    // of TargetIndex and the fix-up manager as it was.
    HRESULT Load(IStream* stream) override;
    // The electric bolt is let go first: it is not saved.
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_UNIT; }
    int32_t Size_Of() const override { return sizeof(*this); }
    // The foot part, the type's kind and ID, the linked vehicle's ID (only
    // when linked), FlagHouse and four flags.
    void Compute_CRC(CRCAccumulator& crc) const override;
    void Detach(AbstractClass* target, bool all) override;
    ObjectTypeClass* Get_Type() const override;

    // Firing, disguise and the small overrides (unit_fire.cpp).
    //
    // Inherited fields with a role here: FlagE is the tether flag (held
    // by the radio contact it is docked or carried with); WordL the
    // survivor infantry type index (-1 none); DisguiseExposeTimer the
    // disguise blink timer; IsTurretTurning whether the turret turns.

    // Spawns under control: 10; a DeployToFire vehicle on a cell it cannot
    // deploy on: 11; the techno's refusal; tethered to a building: 6; a
    // healer's target not a grounded, damaged techno: 5; on the move: 7;
    // the turret turning with a non-homing weapon: 4; more than 11.25
    // degrees off the target (22.5 homing): 2; then the locomotor's say.
    FireError Can_Fire(AbstractClass* target, int32_t index, bool check_range) const override;
    // Null when the check refuses. A shot starts the reload, the firing
    // animation (unless its burst waits for a sync frame), the bullet's
    // scaling and the disguise blink.
    BulletClass* Fire_At(AbstractClass* target, int32_t index) override;
    // None for a human-controlled DeployToFire vehicle; a mask without a
    // target kind takes its weapons' kinds.
    AbstractClass* Greatest_Threat(int32_t bits, const Coordinate& centre, bool only_enemy) override;
    // Disguised to a stranger whose disguise detection does not cover the
    // cell, as something of that house, of its allies or of nobody.
    bool Is_Disguised_To(HouseClass* house) const override;
    // The real type and owner to the player's allies unless
    // `ignore_alliance`; else the disguise's.
    ObjectTypeClass* Get_Disguise(bool ignore_alliance) const override;
    HouseClass* Get_Disguise_House(bool ignore_alliance) const override;
    // Takes the look of a terrain object, of a cell's overlay it may fire
    // at, or of another disguised vehicle; anything else changes nothing.
    void Take_Disguise(AbstractClass* object);
    // Also forgets the disguise's type and house.
    void Clear_Disguised_Flag() override;
    // Once a frame from the AI of a vehicle that may disguise itself.
    void Disguise_AI();
    // A multi-turret vehicle with turret tooltips names its gunner's
    // weapon before its own name; a disguise names what it shows.
    const WideChar* Full_Name() const override;
    // Resource pips for a resource scale; 0 without storage.
    int32_t Pip_Count() const override;
    // How full a harvester is; 1 without storage, 0 for other vehicles.
    double Fill_Ratio() const override;
    // The turret's direction for a turreted type, else the body's.
    DirStruct Turret_Facing() const override;
    DirStruct Firing_Facing() const override;
    // The vehicle it leads changes owner with it, and keeps being led.
    bool Change_Owner(HouseClass* house, bool announce) override;
    // Springs the tag's destroyed events first.
    void Record_Death(TechnoClass* killer) override;
    // 0x117B: a hovering or jumping vehicle leaves its dock; 0x117C: a
    // crashable one comes down and explodes.
    bool Receive_Notice(int32_t code, int32_t data) override;
    // A carried flag goes down where the vehicle was.
    bool Remove_From_Map() override;
    void Init() override;
    // The vehicle bit of the deck's or the ground's occupation byte.
    void Set_Occupy_Bit(const Coordinate& coord) override;
    void Clear_Occupy_Bit(const Coordinate& coord) override;
    // The first passenger of a Gunner type mans the weapon; the last one
    // leaving takes its temporal helper back.
    void Passenger_Entered(FootClass* passenger) override;
    void Passenger_Left(FootClass* passenger) override;
    // Dying also deactivates.
    bool Is_EMP_Locked() const override;
    bool Is_Grounded() const override;
    // The deploy transition is idle.
    bool Is_Undeployed() const override;
    InfantryTypeClass* Crew_Type() const override;
    bool Can_Attack_Move() const override;
    bool Is_Ground_Foot_Type() const override;

    // The turret faces the placement facing; a cloakable vehicle that is
    // not leaving the map starts cloaked; a visceroid's animation starts at
    // a random stage.
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;

    // Per-frame logic (unit_ai.cpp) and drawing (unit_draw.cpp).
    // The effects acting on it, tube travel, the foot logic, then firing,
    // rotation, leaving the map and the vehicle's small steps; a vehicle
    // that dies, sinks away or leaves the map is gone after it.
    void AI() override;
    // One frame inside a tube: toward the head point (AuxCoord) a step at a
    // time, out at the exit when its cell is free, else waiting there. A
    // step past the tube's count, or a tube without steps, is the exit.
    void Follow_Tube();
    // The fire check's answer acted on: fire, turn, drop the target,
    // uncloak.
    void Firing_AI();
    // The turret toward the target (or the destination, or ahead); a
    // turretless Track vehicle ends a body turn over the target's way.
    // VehicleFlagA is the turret-is-turning flag.
    void Rotation_AI();
    // A visceroid's stage cycle, merging with a neighbour and wandering.
    void Visceroid_AI();
    // The computer's damaged guard goes to a repair depot.
    void Auto_Repair();
    // Drawing. The draw-height offset and a carried vehicle's drop move the
    // point; a vehicle inside a tube shows only its flag and overlays; a
    // dumping harvester shows its UnloadingClass.
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;
    // Not drawn inside a building that is unloading it (IsDockedA: docked
    // inside a building).
    bool Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t extra) override;
    // Body, turret and barrel composed in the voxel buffer, then blitted.
    virtual void Draw_Voxel(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // The shape frame of Shape_Frame (a turret as a voxel part first); a
    // frame the shape lacks draws nothing.
    virtual void Draw_Shape(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // The composed picture (`rendered` on the composition surface) to the
    // screen through the owner's colours, translucent as the cloak and warp
    // ask, in two depths under a bridge.
    virtual void Draw_Voxel_Image(const VoxelRenderRect& rendered, const Point2D& point, const TRect<int32_t>& clip,
                                  int32_t brightness);
    // Draw_Voxel_Image's blit of a picture on any 8-bit surface.
    void Blit_Voxel_Picture(Surface& from, const VoxelRenderRect& rendered, const Point2D& point,
                            const TRect<int32_t>& clip, int32_t brightness);
    // Its flags: 0x2800 and what cloak, warp and disguise add.
    uint32_t Voxel_Image_Flags() const;
    // The type drawn: a disguise the local player does not see through,
    // else its own.
    const UnitTypeClass* Drawn_Type() const;
    // 0 unless an undisguised type has 8 facings: then the body's nearest
    // way + 1, modulo 8.
    int32_t Shape_Facing() const;
    // Firing, walking (or idling), dying, standing (VehicleFlagB), else the
    // facing itself. No walk frames walk at the first; a death rate of 0
    // counts as 1; the last death frame stays.
    int32_t Shape_Frame() const;
    // The cell's light (less on a dark cell, on the ground) plus the rules'
    // ExtraUnitLight.
    int32_t Drawn_Brightness_Of_Cell() const;
    // Parts are composed on the class-wide composition surface while
    // IsDrawing is set: Begin answers the surface to go back to; End blits
    // what was composed there and empties it.
    Surface* Begin_Composing();
    void End_Composing(Surface* screen, const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // The turret (the current one of several) and its barrel composed after
    // `body`, whose place in the caches' keys is `place` (-1: not kept).
    void Draw_Turret(const UnitTypeClass& type, const Matrix3D& body, int32_t place, int32_t brightness);
    // The ShadowIndex section of `model` flat on the ground through the
    // locomotor's shadow matrix, kept in the shadow cache under `key`.
    void Draw_Voxel_Shadow(const UnitTypeClass& type, const ObjectTypeClass::VoxelModel& model, int32_t key,
                           const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // A NoSpawnAlt type without a turret draws its turret model as the body
    // while its spawn manager has nothing aboard (none: nothing aboard).
    bool Has_Alternate_Body(const UnitTypeClass& type) const;

    // The house's capture-the-flag operations carry their flag with these.
    // Take_Flag is refused (false) for -1 or while a flag is carried.
    bool Take_Flag(int32_t house);
    bool Drop_Flag();

    // Harvesting (unit_harvest.cpp). The mission status is the state:
    // 0 look, 1 gather, 2 return, 3 enter the refinery, 4 give up.
    int32_t Mission_Harvest() override;
    // One gathering step at the vehicle's cell: true when it loaded, or
    // while it still drives. A weeder takes full veins, anything else the
    // cell's resource, a whole unit at most; a Storage of 0 or less is
    // always full.
    bool Load_Step();
    // Mission_Unload of a harvester or weeder docked at its refinery: turns
    // to the dock's facing, hands its load over type by type (with the
    // house's purifier bonus; a weeder's into the weed store) and goes back
    // to Harvest. Without a radio contact it goes idle.
    int32_t Dump_Load();
    // The last look for a field found none.
    bool IsNoResourceFound = false;

    // Unloading and deploying (unit_deploy.cpp). The mission status is the
    // state of each machine. A transport turns its rear to the exit and
    // lets its passengers out (status 0 turn, 1 turning, 3 unload, 4 done);
    // a harvester hands over its load; a DeploysInto vehicle becomes its
    // building (0 hello, 1 try, 2 turning); any other vehicle takes the
    // base handler, a simple deployer after commencing Guard.
    int32_t Mission_Unload() override;
    // A DeploysInto vehicle heads for a spot its building fits and
    // deploys there (0 look, 1 deploying); any other hunts.
    int32_t Mission_Hunt() override;
    // One attempt to become the DeploysInto building, for a stopped
    // vehicle without a destination: false when it may not stand there;
    // true while it turns to the deploy facing (IsDeploying set) and once
    // it has become the building (the vehicle has then left the game).
    bool Try_To_Deploy();
    // True when the building fits one step north-west of the vehicle;
    // else a destination from which it fits (the base of a computer house
    // that needs one, or the first of 36 offsets around it) and false.
    // True at once for a type without DeploysInto.
    bool Find_Deploy_Spot();
    // The 8-way direction a transport turns its body to so that its rear
    // faces the best exit (toward `object`, else behind it), and in `cell`
    // the exit cell; 4 and the invalid cell when no neighbour is usable.
    int32_t Unload_Direction(ObjectClass* object, Cell* cell);
    // Turning to deploy.
    bool IsDeploying = false;

    // Missions, making way and crushing (unit_missions.cpp); destinations
    // and tunnel routes (unit_destination.cpp).
    // The techno's FlagC is the re-assign flag: while set, assigning the
    // current destination again is not ignored; the guard reads the foot's
    // HasLeftTeam, which the team's removal sets. ReservedWord is the
    // path-step index of an entry, -1 outside the Enter mission.
    int32_t Mission_Attack() override;
    // A computer harvester goes back to gathering, a computer construction
    // vehicle of a house that needs a base deploys; then the foot's guard.
    int32_t Mission_Guard() override;
    int32_t Mission_Area_Guard() override;
    // Both undeploy first.
    int32_t Mission_Move() override;
    int32_t Mission_Patrol() override;
    // Asks a repair bay of the house to take it in; idles when the house
    // owns none.
    int32_t Mission_Repair() override;
    bool Ready_To_Commence() const override;
    ActionType What_Action_Cell(Cell cell, bool check_remembered, bool ignore_keys) override;
    // Steps aside: to a free cell near it without a threat (the mission
    // stays), else a move to a neighbour away from the threat.
    void Scatter(const Coordinate& threat, bool forced, bool nokidding) override;
    // Warns the infantry of the cell, or runs over what it may crush there.
    void Crush_Cell(const Cell& cell, bool threaten);
    void Approach_Target() override;
    // Whether a computer vehicle drives over the attacker that hurt it.
    bool Should_Crush(const ObjectClass* attacker) const;
    // A Crusher type, or a veteran with the crusher ability.
    bool Can_Crush() const;
    // Settles docking, contact and the tunnel trip, then the foot's
    // assignment.
    void Assign_Destination(AbstractClass* target, bool flag) override;
    // Whether a trip is worth tunnelling.
    bool Is_Long_Trip(const Cell& from, const Cell& to);
    // Fills PlannedQueue with the legs of a tunnel trip and answers the
    // first; null when there is no route.
    AbstractClass* Plan_Tunnel_Route(AbstractClass* target);

    // [Units]: "index=owner,type,strength,x,y,facing,mission,tag,veterancy,
    // group,on bridge,follows,recruitable,autocreate recruitable" (before
    // [Basic] NewINIFormat 4, x and y are one cell number n = x + 128 y).
    // A line with fewer than the first seven fields, an unknown house or
    // type, a cell off the map or an unknown mission makes nothing and is
    // logged; a vehicle that cannot be placed is deleted.
    static void Read_INI(GameINIClass& ini);
    // Replaces [Units] by one line per active vehicle on the map.
    static void Write_INI(GameINIClass& ini);

    // Reactions: damage, radio, cells, clicks and idling (unit_reactions.cpp).
    // AuxTimer is the help-response countdown: while it runs, a vehicle's
    // attacks call for no help.

    // A destroyed vehicle with death frames stays at strength 1 until its
    // death sequence ends, a heavy ship over water sinks first; any other
    // leaves the game at once. Its passengers get out where they can, and
    // its crew may escape. A dying or sinking vehicle takes no more damage.
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    // One of the type's Explosion animations (the last for a type that
    // explodes with ammunition left) and one of its DestroyAnim.
    void Destruction_Effects();
    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override;
    void Per_Cell_Process(int32_t kind) override;
    // The move verdict the locomotors and the path finder ask: 0 free, 7
    // never, 1..6 the obstacles a path may weigh.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                           int32_t locomotor_check) override;
    ActionType What_Action_Object(ObjectClass* object, bool ignore_keys) override;
    bool Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t x, int32_t y) override;
    bool Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys) override;
    // A vehicle that cannot fire on the move keeps its fire delay while it
    // drives.
    virtual void Fire_Delay_AI();
    virtual bool Should_Deploy_To_Fire() const;
    // Picks the mission of an idle vehicle: Move with a destination, else
    // Guard or Area Guard by its IQ (armed), else Guard.
    bool Enter_Idle_Mode(bool initial, bool delayed) override;

    // Fields, in their declared order.
    // Firing-animation countdown of shape-drawn vehicles; -1 idle.
    int32_t FiringFrame = -1;
    UnitTypeClass* Type = nullptr;
    // The vehicle this one leads ([Units] "follows"); an owner change passes
    // on to it.
    UnitClass* LinkedUnit = nullptr;
    // Index in Houses of the house whose flag it carries; -1 none.
    int32_t FlagHouse = -1;
    // Another vehicle's LinkedUnit is this one.
    bool IsLinked = false;
    bool IsDumping = false;
    bool IsHarvesting = false;
    bool IsDrawing = false;
    // A wandering visceroid's last 8-way direction; -1 none.
    int32_t WanderFacing = -1;
    // Frames since a vehicle with death frames began to die; -1 alive.
    int32_t DeathCounter = -1;
    EBolt* ElectricBolt = nullptr;
    // Passengers a transport keeps aboard when it unloads: 0 or 1.
    int32_t KeepAboard = 0;
    // Scratch text of the tooltip name.
    char16_t FullNameBuffer[FULL_NAME_LENGTH] = {};
};

// The house's Can_Build of the type with no flags (ai/house_build.cpp).
int32_t House_Can_Build_Unit(HouseClass& house, const UnitTypeClass& type);

// The house's flag goes down at the cell, or the nearest that takes it
// (ai/house_victory.cpp).
void House_Flag_Down(HouseClass& house, const Cell& cell);

// The tags' answers (scenario/tag_reports.cpp).
TagClass* Tag_Of_Type_Name(const char* name);
const char* Tag_Type_ID(const TagClass& tag);

// Operations of the vehicle that later work supplies; while an entry is
// null the vehicle goes without: its house keeps its build lists, a carried
// flag is only let go, and a [Units] or [Structures] line neither attaches
// nor writes a tag.
struct UnitRowTable {
    // The house's answer whether it can still build the type; -1 no.
    int32_t (*Can_Build)(HouseClass& house, const UnitTypeClass& type) = House_Can_Build_Unit;
    // The house's flag goes down at the cell.
    void (*Flag_Remove)(HouseClass& house, const Cell& cell) = House_Flag_Down;
    // The tag of the tag type of that name, made when there is none.
    TagClass* (*Tag_Of_Type)(const char* name) = Tag_Of_Type_Name;
    // The ID of the tag's type, written into [Units] and [Structures]
    // ("None" without it).
    const char* (*Tag_Type_Name)(const TagClass& tag) = Tag_Type_ID;
    // How many spawns are aboard; while null a vehicle with a spawn manager
    // keeps its main body.
    int32_t (*Spawns_Aboard)(const SpawnManagerClass& manager) = nullptr;
};
extern UnitRowTable UnitRows;
std::vector<RowOwner> Unit_Missing_Rows();

// The keys of a vehicle's voxel parts in its type's caches; -1 (not kept)
// whenever `place`, the locomotor's key of the body, is -1.
// Body: place << 5, the motion frame's low 5 bits, 0x10000 for the
// alternate body.
int32_t Unit_Body_Key(int32_t place, int32_t frame, bool alternate);
// Turret and barrel: place << 5, the turret's 32-step facing against the
// body in the low 5 bits, the selected turret from bit 16.
int32_t Unit_Turret_Key(int32_t place, int32_t facing, int32_t turret);
// Shadow: the body key for BalloonHover, Track and Wheel movers; -1 for the
// others, whose shadow the body key does not tell.
int32_t Unit_Shadow_Key(const UnitTypeClass& type, int32_t body_key);

// TechnoRows' Create_One_Of and Create_And_Place of vehicle types. The
// placement's facing is drawn from the scenario's generator first, also
// when placing fails.
ObjectClass* Unit_Create_One_Of(UnitTypeClass& type, HouseClass* house);
bool Unit_Create_And_Place(UnitTypeClass& type, Cell cell, HouseClass* house);
