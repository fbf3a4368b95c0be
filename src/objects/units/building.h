#pragma once
#include <cstdint>
#include <vector>

#include "audio/audio_handle.h"
#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "foundation/countdown.h"
#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "objects/core/com_identity.h"
#include "objects/core/techno.h"
#include "objects/units/infantry_building_rows.h"

class AnimClass;
class BuildingTypeClass;
class GameINIClass;
class InfantryClass;
class LightSourceClass;
class TagClass;

// A structure: built in place, powered, producing, sold and captured.
//
// A building made with a type is in Buildings, in its house's tracking and
// in TargetIndex under its ID from its construction to its destruction;
// placing it enters its foundation cells and its house's building lists
// (OwnedBuildings always; ConstructionYards, RepairFacilities,
// CloningBuildings and PsychicDetectors by its type), removing it leaves
// them. The class factory's building has no type and no house until it is
// loaded.
//
//   auto* yard = new BuildingClass(yard_type, house);
//   yard->Place_On_Map(Coordinate(x * 256 + 128, y * 256 + 128, 0), 0);
//
// The stored coordinate is the centre of the top-left foundation cell;
// Center_Coord is the middle of the foundation.
//
// Saved record after the techno's: the fields below in declared order, but
// not the audio handles (fresh after a load). Type, Upgrades, AnimSlots,
// FireAnims, LinkedObject, Light, LinkedInfantry, Occupants and C4Planter
// come back as typed fix-ups: an unknown key or an object of another class fails the
// load; a list count past the bytes left fails it too.
//
// Compute_CRC: the techno's, then 12 numbers (the type's heap index or -1,
// CurrentMode, QueuedMode, FoundingSide, SurvivorCount, LastStrength,
// Counter, ServiceProgress, ServiceStepDelay, ServiceStepSize, FenceState,
// SpiedBy),
// 17 flags (IsPowered, PowerFlag, IsFactoryFlag, IsUnitWaiting,
// ShowsDamage, ScenarioFlagA, ScenarioFlagB, ScenarioFlagC, AllowAISell,
// IsBusy, AnimsActive, IsWaiting, SurvivorsReleased, ReducedSurvivors,
// IsRepairing, IsDelayedDeath, IsUpgradeReady), the frames left on
// DelayTimer, UpgradeLevel, IsC4Attached and the frames left on C4Timer.
class BuildingClass : public TechnoClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0E272DC6-9C0F-11D1-B709-00A024DDAFD1");
    // The scenario section of buildings.
    static constexpr const char* SECTION = "Structures";
    static constexpr int32_t ANIM_SLOT_COUNT = 18;
    static constexpr int32_t FIRE_ANIM_COUNT = 8;
    static constexpr int32_t MAX_UPGRADES = 3;
    // LinkedInfantry and Occupants grow by this many entries.
    static constexpr int32_t INFANTRY_GROWTH = 10;
    // The occupation bit of a building in each of its foundation cells.
    static constexpr uint8_t OCCUPY_BUILDING = 0x80;
    // The two FenceState values of a section that lets everything pass.
    static constexpr int32_t FENCE_DOWN = 8;
    static constexpr int32_t FENCE_DOWN_ALT = 12;

    // The class factory's form: no type, no house.
    BuildingClass() : BuildingClass(nullptr, nullptr) {}
    // Joins Buildings, TargetIndex and (with a type and a house) the
    // house's tracking.
    BuildingClass(BuildingTypeClass* type, HouseClass* house);
    // Stops its sounds, deletes its animations, leaves the house's tracking
    // and the map, then Buildings and TargetIndex.
    ~BuildingClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    // The techno part, then the own fields; a failure leaves the building
    // out of TargetIndex and the fix-up manager as it was.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_BUILDING; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;
    void Detach(AbstractClass* target, bool all) override;
    ObjectTypeClass* Get_Type() const override;
    // The founding side, the house's tracking, strength, ammunition and
    // turn rate from the type; AllowAISell is cleared for an Unsellable
    // type.
    void Init() override;

    // Foundation geometry.
    // The middle of the foundation.
    Coordinate Center_Coord() const override;
    // A Helipad's or UnitRepair building's exit coordinate, else the centre.
    Coordinate Target_Coord(bool ignored = false) const override;
    // By type: a Weeder two cells along X (at the building's height), a
    // Refinery the centre of cell (X + 2, Y + 1) from its top-left cell, a
    // Helipad or UnitRepair building its centre, a docking type its
    // coordinate plus the dock's offset; a dock outside 0..NumberOfDocks - 1
    // is the centre.
    Coordinate Exit_Coord(int32_t dock) const override;
    // The corner of the top-left cell.
    Coordinate Docking_Coord() const override;
    // Plus the type's ExitCoord when it sets one, else the centre.
    Coordinate Fire_At_Coord(int32_t index) const override;
    // Plus 32 for a voxel turret, less 16 for a gate.
    int32_t Sort_Y() const override;
    // An undeployable building other than a construction yard.
    bool Is_Grounded() const override;
    // False when the cell's building is another; true for a type whose
    // NumberImpassableRows is -1; else whether the cell is within that many
    // rows from the top of the foundation.
    bool Is_Impassable_Cell(const Cell& cell) const;

    // Placement. The building enters every foundation cell and the house's
    // building lists; an upgrade type and a wall type with a ToOverlay go
    // their own ways (Place_As_Upgrade, Place_As_Wall).
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    // Leaves the cells and the house's building lists; the house's base
    // centre and zones are worked out again.
    bool Remove_From_Map() override;
    // The techno's marking, then the foundation cells' object lists;
    // marked down, a ToTile type lays its tile.
    bool Mark(MarkType kind) override;
    // The building bit in the ground byte of the cell under the coordinate.
    void Set_Occupy_Bit(const Coordinate& coord) override;
    void Clear_Occupy_Bit(const Coordinate& coord) override;

    // ---- Placement extras (building_place.cpp, building_extras.cpp) ----

    // The house may fit this building with the upgrade type: the building
    // is the house's and of the type the upgrade's PowersUpBuilding names
    // (any case). An upgrade of PowersUpToLevel -1 fits while fewer than
    // the building type's Upgrades are fitted; one of level n while fewer
    // than n (and than Upgrades) are; never a fourth.
    bool Can_Accept_Upgrade(const BuildingTypeClass& upgrade, const HouseClass* house) const;
    // An upgrade type's placement: the building in the cell that accepts
    // it takes it (appended to Upgrades, the house recounts power and
    // radar) and this object leaves the game; false, still in limbo, when
    // no building there accepts it.
    bool Place_As_Upgrade(const Coordinate& coord);
    // A wall type with a ToOverlay: that overlay in the cell, owned by the
    // building's house, and this object leaves the game; false, still in
    // limbo, when the cell refuses the overlay. The house never counts it
    // as a building.
    bool Place_As_Wall(const Coordinate& coord);
    // Marking down a ToTile type stamps the tile at each foundation cell.
    void Lay_To_Tile();
    // A laser fence section in one of its down states.
    bool Is_Fence_Down() const;

    // Small overrides.
    bool Ready_To_Commence() const override { return !IsBusy; }
    // The first installed upgrade that arms that slot, else the techno's.
    WeaponStruct* Get_Weapon(int32_t index) const override;
    // The type's or any installed upgrade's turret.
    bool Has_Turret() const override;
    // Ends a pending wait first.
    void Iron_Curtain(int32_t duration) override;

    // ---- Logic and missions (building_ai.cpp, building_missions.cpp) ----

    // Once a frame, in this order: the working sound on a change of the
    // operating state, the damage look, cash, the queued animation mode and
    // the stage, a change of strength (and death), linked infantry and
    // PowerFlag, garrison and factory steps, a pending wait, the firestorm
    // wall's idle flicker, occupants' fire, then the techno's work.
    //
    // The stage: each mode steps through the type's AnimControls[mode]
    // frames Start .. Start + Count - 1 at its Rate (0 holds the frame).
    // Modes 1 to 5 wrap to Start; the build-up (mode 0) stops on its last
    // frame and clears IsBusy there, which ends Mission_Construction's
    // wait. A mode whose record has no frames or no rate ends at once.
    void AI() override;
    // A building placed in play builds up (mode 0, Construction); one
    // placed while a scenario or a random map is set up stands (mode 1,
    // Guard). False.
    bool Enter_Idle_Mode(bool initial, bool follow_waypoints) override;
    // Asks for animation mode 0..5. In play a building that has a mode
    // takes any other than the build-up at its next frame (QueuedMode);
    // otherwise the mode starts now, and during set-up the idle and active
    // animations are made again in the variant for the building's state.
    void Begin_Mode(int32_t mode);
    // With one frame left on CashTimer: restarts it and pays the type's
    // ProduceCashAmount to an undefeated owner (a positive amount through
    // Add_Money, any other through Spend_Money).
    void Produce_Cash();
    // The mission is neither Construction nor Selling.
    bool Is_Operating_State() const;
    // A laser fence post lays its sections again; nothing says how, so it
    // lays none (and says so once).
    void Rebuild_Fence_Sections();
    // Build-up (0 begin, 1 wait while IsBusy), then the finished building.
    int32_t Mission_Construction() override;
    // The animations for the building's state, cloak and detection areas,
    // the owner's sight, a radar event, a rival's super weapon announced,
    // the free aircraft, and the cash period started.
    virtual void On_Construction_Complete();
    // Waits without a weapon; with one, a target in reach starts Attack.
    int32_t Mission_Guard() override;
    int32_t Mission_Area_Guard() override { return Mission_Guard(); }
    // Turns to the target and fires while operating; back to Guard when the
    // target is gone.
    int32_t Mission_Attack() override;
    // A NukeSilo's launch, Status 0 to 4 (see building_missions.cpp).
    int32_t Mission_Missile() override;
    // A Gate's door: Status 0 closed, 1 opening, 2 open (DelayTimer runs
    // GateCloseDelay minutes), 3 closing, 4 held open by something in its
    // cells.
    int32_t Mission_Open() override;

    // ---- Capture, garrison, survivors (building_capture.cpp) ----

    // A new owner keeps the same object: the garrison leaves first, the
    // captor's cash bonus and spied-by bit, both houses' radar spied-by
    // masks, the house lists, what the old house's factories can no longer
    // make, the light, the upgrades paid back in a multiplayer capture from
    // a human, and the construction completed again for the new owner.
    bool Change_Owner(HouseClass* house, bool announce) override;
    // A spy of the house got in: the first that fits of radar blackout,
    // power blackout, super weapon reset, side technology (a "BuildTech"
    // type), cash theft (a Storage type) and vehicle or infantry technology
    // (a factory of those); the house's bit is set and the building redrawn
    // in every case.
    void Infiltrated_By(HouseClass* house);
    // A Spyable building of a house that is not the spy's ally; for the
    // local player's spy, not under its shroud (the map keeps no other).
    bool Can_Spy(const HouseClass* house) const;
    // The electric assault of an infantry's shot: nothing says what it does
    // to the building, so it changes nothing.
    void Electric_Assault(TechnoClass& firer);
    // Between 1 and 5 crew out of the type's refund value; 0 once released,
    // for a type without crew or with no divisor.
    int32_t Survivor_Count() const;
    // A construction yard lets out an engineer one time in four.
    InfantryTypeClass* Crew_Type() const override;
    // An occupier of any house enters an empty building, only one of the
    // garrison's house a held one, and never past MaxNumberOccupants.
    bool Can_Be_Occupied_By(const InfantryClass& infantry) const;
    // An emptied building reverts to the civilian house, a civilian one
    // with occupants goes to its first occupant's house.
    void Garrison_Update();
    void Update_Occupied_Anims();
    // The house lists the building is in by its type (placement, capture);
    // the house's base centre and zones are worked out again.
    void Join_House_Lists();
    void Leave_House_Lists();

    // ---- Power, repair, selling (building_power.cpp) ----

    // The switch: nothing when already in that state. The house recounts
    // power, radar and its base; fence posts lay their sections again; the
    // light follows; the Powered animations run or stop; the local player
    // hears the line.
    void Power_On();
    void Power_Off();
    // The powered animations run while the building is switched on and,
    // for a Powered type, its house is not on low power.
    void Show_Power_State();
    // -1 toggles, 0 stops, 1 starts. Starting at full strength only scolds.
    void Repair(int32_t control) override;
    // -1 or 1 starts selling (when Can_Sell); a sale is never called off.
    void Sell_Back(int32_t control) override;
    // Not for an Unsellable type, a building being built or sold, or one
    // that is not on the map.
    bool Can_Sell() const;
    // Once a frame: the computer's repair and sale decision, then, while
    // repairing, one paid step every RepairRate minutes.
    void AI_Service();
    // Status 0 sets out; 1 turns to undeploy; 2 plays the build-up
    // backwards and then leaves the game.
    int32_t Mission_Selling() override;
    // The service of a construction yard, hospital, armory or repair bay.
    int32_t Mission_Repair() override;

    // ---- Products leaving (building_factory.cpp) ----

    // Vehicles and infantry stand at Find_Exit_Cell's cell facing away
    // from the building, remember it as their home, queue its rally point
    // and are told to move off when they answer the call (one that does
    // not answer stays at the exit). A weapons factory's vehicle starts
    // inside instead and drives out (Mission_Unload); while one is on its
    // way out the next waits (1). Aircraft and a computer house's
    // buildings go through BuildingAIRows; a player's building waits for
    // the player's placement (1). Any other kind: 0.
    int32_t Exit_Object(TechnoClass* object) override;
    // The type's FreeUnit for the owner, out through Exit_Object with
    // Harvest; deleted when it cannot get out.
    void Release_Free_Unit();
    // A weapons factory's drive-out: the door opens, the house's own
    // objects in the foundation and in the lane before the door are told
    // to make way, then the vehicle in contact takes a drive locomotor over
    // its own on the factory's exit track; when it stands outside, the
    // factory lets it go and closes the door. Other buildings keep the
    // techno's.
    int32_t Mission_Unload() override;
    // Tells the house's objects in the way out to move; whether any was
    // there.
    bool Clear_Bib();
    // A weapons factory's way out: a product leaves along the lane from
    // inside the foundation to this cell, five along and one down from the
    // top-left cell.
    Cell Weapons_Factory_Exit_Cell() const;

    // ---- Docking and clicks (building_dock.cpp, building_click.cpp) ----

    // Radio replies. Messages other than 3, 8, 11-16 and 21 are the
    // techno's. The docking states (building_dock.cpp has them in full):
    // a repair bay takes a unit that says HELLO and, needing repair, 14;
    // on 21 from its dock cell it takes Repair and the unit Sleep; it
    // sends 28 per step until the unit is whole or cannot pay, then 8,
    // on which the unit drives back. A refinery or weeder answers 14 with
    // 19 (and its dock cell) to a harvester far from the dock, gives one
    // on the dock Unload at 21 and lets it go at 16; a hospital or armory
    // serves infantry at 21 as the bay does; a weapons factory answers 13
    // ROGER; a yard returns to Guard at 12 and starts Repair at 11. 15 is
    // ROGER from an ally while a service building has a free slot.
    int32_t Receive_Message(RadioClass* from, int32_t message, int32_t& parameter) override;
    // The techno's damage; a death is reported with the killer
    // (Record_Kill). A building already at 0, waiting for its AI to take
    // it away, takes no more.
    DamageResultType Take_Damage(int32_t& damage, int32_t distance, WarheadTypeClass* warhead, TechnoClass* source,
                                 bool forced, bool flag) override;
    // A factory becomes the one primary building of its kind (same Factory
    // kind and Naval value) among its house's on the map, or stops being
    // it when it already was; the new state.
    bool Toggle_Primary();
    // Move on a cell in the local area for a building that takes a rally
    // point (Accepts_Move_Orders); any other building never moves
    // (NoMove); the rest the techno's.
    ActionType What_Action_Cell(Cell cell, bool hidden, bool ignore_keys) override;
    // Self on itself: a factory's primary toggle, or a building that can
    // undeploy packs up; the rest the techno's.
    ActionType What_Action_Object(ObjectClass* object, bool ignore_keys) override;
    // The player's clicks queued as events (nothing when the outgoing list
    // is full): Move on a cell sets the rally point (ARCHIVE), Self primary
    // (PRIMARY) or undeploys (Unload), Detonate sets off the carried bomb
    // (DETONATE), Attack is the attack mission; false for what the
    // building does not take.
    bool Active_Click_With_Cell(ActionType action, Cell cell, bool ignore_keys) override;
    bool Active_Click_With_Object(ActionType action, ObjectClass* object, int32_t x, int32_t y) override;

    // ---- Gates (building_extras.cpp) ----

    // A Gate whose door stands fully open.
    bool Is_Gate_Open() const;
    // An allied mover at the gate: a closed or closing gate takes Open;
    // whether it is open now.
    bool Gate_Lets_Ally_Pass();

    // Answers of the building's own (building_slots.cpp).
    // The targeting point: the centre plus the type's TargetCoordOffset.
    Coordinate Alternate_Coord() const override;
    // A live ClickRepairable building, then the techno's rule.
    bool Can_Repair() const override;
    // Never while EMP-locked; unit, infantry and aircraft factories and
    // cloning vats always; a construction yard only in a multiplayer game
    // that lets it repack, for a human owner; then any type that
    // undeploys into a vehicle.
    bool Can_Player_Move() const override;
    // A factory of vehicles, infantry or aircraft, or a cloning vat: it
    // takes a rally point.
    bool Accepts_Move_Orders() const override;
    // While flashing (bit 1 of FlashCount) up to 1500 gains 500, more
    // loses 500.
    int32_t Flash_Brightness(int32_t brightness) const override;
    // The type's name.
    const WideChar* Full_Name() const override;
    // The radar record of every foundation cell.
    void Radar_Add() override;
    void Radar_Remove() override;
    void Radar_Update() override;
    // 0 where the type may stand for the owner (a PlaceAnywhere type
    // anywhere), else 7; a building deployed from a vehicle that can
    // undeploy asks whether the foundation is clear of all but allied
    // units leaving.
    int32_t Can_Enter_Cell(CellClass* cell, int32_t facing, int32_t level, int32_t ignore_moving,
                           int32_t locomotor_check) override;
    // The global detach, then the house's factory record.
    void Detach_All(bool all) override;

    // Slots added by the building.
    // The cell by which the object leaves: a barracks' or weapons
    // factory's own door cell first, then the cells around the foundation
    // from its top-left corner clockwise; false when none may be entered.
    virtual bool Find_Exit_Cell(Cell& cell, ObjectClass* object) const;
    // Leptons from the centre to the coordinate.
    virtual int32_t Distance_To_Center(const Coordinate& coord) const;
    // The voxel turret and barrel of a TurretAnimIsVoxel or
    // BarrelAnimIsVoxel type, at the turret animation's offset from the
    // point, turned by the facing and pitched by the barrel's facing.
    virtual void Draw_Voxel_Parts(const Point2D& point, const TRect<int32_t>& clip);
    // The type's PrimaryFirePixelOffset, or the turret animation's X and Y
    // while both its words hold the unset 0xFDFF.
    virtual Point2D Fire_Pixel_Offset() const;
    // Deletes the fires; a damaged building takes its damage smoke again.
    virtual void Spawn_Fire_Anims();
    // A powered factory of the player's house offers on the sidebar every
    // type of its kind that the house may build.
    virtual void Update_Buildables();
    // The owner's cloak bit over every cell within CloakRadiusInCells of
    // the centre (dx² + dy² <= r²); the mobile technos there are told. A
    // cell keeps one bit per house, so taking an area away clears the bit
    // and then lets the house's other cloaking buildings on the map lay
    // theirs again.
    virtual void Cloak_Area_Add();
    virtual void Cloak_Area_Remove();
    // The owner's disguise-detection count over every cell within
    // DetectDisguiseRange cells of the centre, up or down by one (never
    // below 0).
    virtual void Detect_Area_Add();
    virtual void Detect_Area_Remove();
    virtual int32_t Building_Query_A() const { return 0; }

    // Animations (building_anim.cpp). A slot holds an animation of its
    // record's name variant: the damaged name at or below ConditionYellow,
    // else the garrisoned name while occupied, else the normal name.
    // Remakes the slot's animation of that name; an unknown or empty name
    // leaves the slot. A new damage state first remakes every held slot.
    // The new animation takes the old one's frame; a Powered record's
    // starts paused while AnimsActive is clear.
    void Play_Anim(const char* name, int32_t slot, bool damaged);
    // Deletes the slot's animation; -2 deletes all of them.
    void Remove_Anim(int32_t slot);
    // The slot's name variant for that damage state (empty for none).
    const char* Anim_Name(int32_t slot, bool damaged) const;
    // At or below ConditionYellow.
    bool Anim_Damaged() const;
    // Plays the slot with its name variant for the present state.
    void Play_Slot(int32_t slot);
    // Plays again the idle and active slots and every slot that holds an
    // animation (the other slots run only while their mission starts them).
    void Replay_Anims();
    // ShowsDamage follows the strength: becoming damaged makes the damage
    // smoke, recovering removes every fire.
    void Update_Damage_Look();
    // One of the rules' DamageFireTypes over each set DamageFireOffset of
    // the type whose fire entry is free.
    void Make_Damage_Smoke();
    // Fires over the foundation, then the survivors; see building_anim.cpp
    // for the placement.
    void Make_Fires(int32_t fires, bool survivors);
    // The build-up picture while CurrentMode is 0 (the type's picture when
    // it has none), else the type's.
    const ShapeFile* Get_Image() const override;
    // Whether a psychic detector of the local player shows where the
    // object is going, or sees its cell; never for a friend of the player.
    static bool Psychic_Detects(const ObjectClass& object);
    static bool Psychic_Detects_Cell(const ObjectClass& object);

    // The overlay pass (building_extras.cpp).
    // The garrison's places over the ground layer: a pip for each, filled
    // in the owner's colour for each occupant, while the type shows them.
    void Draw_Decorations(const Point2D& point, const TRect<int32_t>& window);
    // The range circle around a centre in a 16-bit pixel colour; a linked
    // circle is drawn twice over, one pixel apart, to show that it belongs
    // to the building being placed.
    void Draw_Range(const Coordinate& centre, uint32_t color, bool linked);
    // The range the circle shows, in leptons: the guard range of a type
    // that shows its range, else 0.
    int32_t Effect_Range() const;

    // Drawing (building_draw.cpp).
    // Nothing while a door is moving off the view or the building is
    // hidden; otherwise Draw_It.
    void Render(const Point2D& point, const TRect<int32_t>& clip) override;
    // The picture's frame, the door, the voxel parts.
    void Draw_It(const Point2D& point, const TRect<int32_t>& clip) override;
    // Frame 0 of the picture in client pixels, cut to the view.
    TRect<int32_t> Get_Screen_Rect() const override;
    // The picture's frame for the present state.
    int32_t Shape_Frame() const;
    // The door picture's frame: its stage, in the damaged row for a
    // DamagedDoor type.
    int32_t Door_Frame() const;

    int32_t Get_Occupant_Count() const { return Occupants.Count(); }
    // `visit` for every foundation cell that exists.
    void Scan_Foundation_Cells(void (*visit)(BuildingClass& building, CellClass& cell));
    // The foundation's first cell.
    Cell Top_Left_Cell() const;

    // [Structures]: "ID=house,type,strength,x,y,facing,tag,ai sell,flag a,
    // powered,upgrade level,linked value,upgrade 1..3,flag c,flag b" (before
    // [Basic] NewINIFormat 4, x and y are one cell n = x + 128 y). A line
    // without house, type, strength and cell, an unknown house or type, or
    // an off-map cell makes nothing; strength is held to 0..256 and the
    // upgrade level to 0..3 and the type's limit.
    static void Read_INI(GameINIClass& ini);
    // Replaces [Structures] by one line per building on the map, laser
    // fence sections left out.
    static void Write_INI(GameINIClass& ini);

protected:
    // A bare building part for stand-ins of other classes: no type, in no
    // list; its destruction leaves none.
    explicit BuildingClass(HouseClass* house);

public:
    // Fields, in their declared order.
    BuildingTypeClass* Type = nullptr;
    FrameCountdown DelayTimer{0};
    // The animation mode in force and the one last asked for; -1 none.
    int32_t CurrentMode = -1;
    int32_t QueuedMode = -1;
    int32_t FoundingSide = 0;
    int32_t SurvivorCount = 0;
    int32_t LastStrength = 0;
    FrameCountdown AuxTimer{0};
    AnimClass* AnimSlots[ANIM_SLOT_COUNT] = {};
    AnimClass* FireAnims[FIRE_ANIM_COUNT] = {};
    // At or below the yellow condition.
    bool ShowsDamage = false;
    // First installed first; entries past UpgradeLevel are null.
    BuildingTypeClass* Upgrades[MAX_UPGRADES] = {};
    ObjectClass* LinkedObject = nullptr;
    FrameCountdown RepairTimer{0};
    LightSourceClass* Light = nullptr;
    int32_t Counter = 0;
    int32_t ServiceProgress = 0;
    FrameCountdown StepTimer{0};
    int32_t ServiceStepDelay = 0;
    int32_t ServiceStepSize = 1;
    int32_t AreaA[4] = {};
    Coordinate PointA;
    bool IsPowered = true;
    bool PowerFlag = false;
    bool IsFactoryFlag = false;
    // Cleared when a factory has sent out its unit.
    bool IsUnitWaiting = false;
    TypeList<InfantryClass*> LinkedInfantry;
    TypeList<InfantryClass*> Occupants;
    AudioHandle SoundHandle;
    AudioHandle WorkingSoundHandle;
    bool RestartSound = false;
    bool ScenarioFlagB = false;
    bool ScenarioFlagA = false;
    bool ScenarioFlagC = false;
    FrameCountdown CashTimer{0};
    bool AllowAISell = true;
    bool IsBusy = false;
    // The twelve state flags.
    // A wait on DelayTimer is pending.
    bool IsWaiting = false;
    bool SurvivorsReleased = false;
    bool ReducedSurvivors = false;
    // The damage state the animations were last made for.
    bool AnimStateDamaged = false;
    bool IsRepairing = false;
    // Who_Can_Build_Me may require it of a factory.
    bool IsFactoryReady = false;
    // Always fires its secondary weapon.
    bool IsAlwaysSecondary = false;
    // Dies when DelayTimer runs out.
    bool IsDelayedDeath = false;
    bool IsComputerBuilt = false;
    bool IsUpgradeReady = false;
    // Counted in its house's power and radar tallies.
    bool IsPlayerCounted = false;
    // Deployed from a vehicle.
    bool IsFromVehicle = false;
    bool AnimsActive = true;
    int8_t UpgradeLevel = 0;
    // An effect has switched the building off.
    bool IsDisabled = false;
    // The fog keeps a copy of its picture.
    uint8_t HasFoggedImage = 0;
    // A laser fence's state; 8 and 12 are its down states.
    int32_t FenceState = 0;
    // Field 12 of its [Structures] line, written back as it was read.
    int32_t LinkedValue = 1;
    // The occupant whose muzzle flash comes next.
    int32_t NextOccupant = 0;
    // Bit n: a spy of house n has been inside.
    uint32_t SpiedBy = 0;
    // C4 planted on it: the countdown to the blast and who planted it.
    bool IsC4Attached = false;
    FrameCountdown C4Timer{0};
    InfantryClass* C4Planter = nullptr;
    // The refinery's two smoke systems while a load pours in.
    static constexpr int32_t DOCK_EFFECTS[2] = {5, 6};
    // The animation kind of a harvester's unloading.
    static constexpr int32_t UNLOAD_ANIM = 10;
};

// TechnoRows' Create_One_Of and Create_And_Place of building types, and the
// rubble frames of a building's picture.
ObjectClass* Building_Create_One_Of(BuildingTypeClass& type, HouseClass* house);
bool Building_Create_And_Place(BuildingTypeClass& type, Cell cell, HouseClass* house);
// A LeaveRubble type whose building's picture holds more than three frames
// besides its shadows: frame 3, or its shadow at half the count + 3.
bool Building_Rubble_Frame(const BuildingTypeClass& type, const ObjectClass& building, int32_t& frame);
bool Building_Rubble_Shadow_Frame(const BuildingTypeClass& type, const ObjectClass& building, int32_t& frame);

// Work of other parts of the game in a building's fires. While an entry is
// null its step is skipped: no survivors.
struct BuildingAnimStepRows {
    // Make_Fires: SurvivorCount survivors leave the building.
    void (*Create_Survivors)(BuildingClass& building) = ::Infantry_Release_Survivors;
};
extern BuildingAnimStepRows BuildingAnimRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Building_Anim_Missing_Rows();

// The building's answers to rows of the map, of foot objects, of shots and
// of vehicles.
// MapRows: Can_Accept_Upgrade; the passability class (6, or -1 for a
// lowered fence section, a firestorm wall whose firestorm is down or a
// repair depot); a
// living visible building keeps resource off its cell; the height of the
// type's box.
bool Building_Accepts_Upgrade(const ObjectClass& building, const BuildingTypeClass& type, HouseClass* house);
int32_t Building_Passability_Class(const ObjectClass& building);
bool Building_Blocks_Xelorite(const ObjectClass& building);
int32_t Building_Box_Height(const ObjectClass& building);
// FootCellRows: a fence section that is up kills a vehicle, aircraft or
// infantry settling in its cell (its whole strength, C4Warhead, forced);
// a stranger's sensed building is revealed to the sensor's house.
void Building_Laser_Fence(FootClass& foot, CellClass& cell);
void Building_Sensed(TechnoClass& building, FootClass& sensor);
// BulletRows: a firestorm wall of a raised firestorm takes the shot of
// another house, unless the projectile IgnoresFirestorm.
bool Building_Absorb_Bullet(BulletClass& bullet, CellClass& cell);
// UnitClass::Can_Enter_Cell of a building: a lowered fence section and a
// firestorm wall whose firestorm is down are passed (0), a raised
// firestorm wall gives 7; -1 for any other building.
int32_t Building_Fence_Entry(const UnitClass& unit, TechnoClass& building);
// UnitReactionRows' Building_Entry: the gate's verdict, else the fence's.
int32_t Building_Unit_Entry(const UnitClass& unit, TechnoClass& building);

// TechnoDamageRows' Delay_Kill of a building: it dies `delay` frames from
// now, or sooner when its countdown already ends sooner.
void Building_Delay_Kill(TechnoClass& building, int32_t delay);
// DriveRows' and MapClass's gate test of `mover` entering `cell`.
bool Building_Can_Pass_Gates(FootClass& mover, const Cell& cell);
// MapRows' Is_Open_Gate.
bool Building_Is_Open_Gate(const ObjectClass& building);
// UnitClass::Can_Enter_Cell of a gate in the cell: an open one is passed
// (0), a closed allied one gives 3, another 5 to an armed vehicle and 7 to
// an unarmed one; -1 for a building that is no gate.
int32_t Building_Gate_Entry(const UnitClass& unit, TechnoClass& building);
