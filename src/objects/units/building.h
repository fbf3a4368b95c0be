#pragma once
#include <cstdint>
#include <vector>

#include "audio/audio_handle.h"
#include "foundation/coordinate.h"
#include "foundation/countdown.h"
#include "foundation/row_owner.h"
#include "foundation/type_list.h"
#include "objects/core/com_identity.h"
#include "objects/core/techno.h"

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
// FireAnims, LinkedObject, Light, LinkedInfantry and Occupants come back as
// typed fix-ups: an unknown key or an object of another class fails the
// load; a list count past the bytes left fails it too.
//
// Compute_CRC: the techno's, then 11 numbers (the type's heap index or -1,
// CurrentMode, QueuedMode, FoundingSide, SurvivorCount, LastStrength,
// Counter, ServiceProgress, ServiceStepDelay, ServiceStepSize, FenceState),
// 17 flags (IsPowered, PowerFlag, IsFactoryFlag, IsUnitWaiting,
// ShowsDamage, ScenarioFlagA, ScenarioFlagB, ScenarioFlagC, AllowAISell,
// IsBusy, AnimsActive, IsWaiting, SurvivorsReleased, ReducedSurvivors,
// IsRepairing, IsDelayedDeath, IsUpgradeReady), the frames left on
// DelayTimer and UpgradeLevel.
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
    // building lists.
    bool Place_On_Map(const Coordinate& coord, int32_t facing) override;
    // Leaves the cells and the house's building lists.
    bool Remove_From_Map() override;
    // The techno's marking, then the foundation cells' object lists.
    bool Mark(MarkType kind) override;
    // The building bit in every foundation cell.
    void Set_Occupy_Bit(const Coordinate& coord) override;
    void Clear_Occupy_Bit(const Coordinate& coord) override;

    // Small overrides.
    bool Ready_To_Commence() const override { return !IsBusy; }
    // The first installed upgrade that arms that slot, else the techno's.
    WeaponStruct* Get_Weapon(int32_t index) const override;
    // The type's or any installed upgrade's turret.
    bool Has_Turret() const override;
    // Ends a pending wait first.
    void Iron_Curtain(int32_t duration) override;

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

    int32_t Get_Occupant_Count() const { return Occupants.Count(); }
    // A gate that stands open.
    bool Is_Gate_Open() const;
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
    // The two effects laid over a harvester docked to unload.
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
