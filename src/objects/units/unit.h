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
// IsLinked, IsDumping, IsHarvesting, WanderFacing, DeathCounter, KeepAboard.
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
    // Not drawn inside a building that is unloading it (FlagF: inside a
    // building).
    bool Draw_Clipped(TRect<int32_t>& clip, bool force, int32_t extra) override;
    // Body, turret and barrel composed in the voxel buffer, then blitted.
    virtual void Draw_Voxel(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // The shape frame of Shape_Frame (a turret as a voxel part first); a
    // frame the shape lacks draws nothing.
    virtual void Draw_Shape(const Point2D& point, const TRect<int32_t>& clip, int32_t brightness);
    // The voxel buffer's picture to the screen through the owner's colours,
    // translucent as the cloak and warp ask, in two depths under a bridge.
    virtual void Draw_Voxel_Image(const VoxelRenderRect& rendered, const Point2D& point, const TRect<int32_t>& clip,
                                  int32_t brightness);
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
    // The turret (the current one of several) and its barrel after `body`.
    void Queue_Turret(const UnitTypeClass& type, const Matrix3D& body);

    // The house's capture-the-flag operations carry their flag with these.
    // Take_Flag is refused (false) for -1 or while a flag is carried.
    bool Take_Flag(int32_t house);
    bool Drop_Flag();

    // Missions, making way and crushing (unit_missions.cpp); destinations
    // and tunnel routes (unit_destination.cpp).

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

// Operations of the vehicle that later work supplies; while an entry is
// null the vehicle goes without: its house keeps its build lists, a carried
// flag is only let go, and a [Units] line neither attaches nor writes a tag.
struct UnitRowTable {
    // The house's answer whether it can still build the type; -1 no.
    int32_t (*Can_Build)(HouseClass& house, const UnitTypeClass& type) = nullptr;
    // The house's flag goes down at the cell.
    void (*Flag_Remove)(HouseClass& house, const Cell& cell) = nullptr;
    // The tag of the tag type of that name, made when there is none.
    TagClass* (*Tag_Of_Type)(const char* name) = nullptr;
    // The ID of the tag's type, written into [Units] ("None" without it).
    const char* (*Tag_Type_Name)(const TagClass& tag) = nullptr;
};
extern UnitRowTable UnitRows;
std::vector<RowOwner> Unit_Missing_Rows();

// TechnoRows' Create_One_Of and Create_And_Place of vehicle types. The
// placement's facing is drawn from the scenario's generator first, also
// when placing fails.
ObjectClass* Unit_Create_One_Of(UnitTypeClass& type, HouseClass* house);
bool Unit_Create_And_Place(UnitTypeClass& type, Cell cell, HouseClass* house);
