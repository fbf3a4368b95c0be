#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/coordinate.h"
#include "foundation/point.h"
#include "foundation/rect.h"
#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"

// Foundation numbers ("1x1" ... "0x0").
constexpr int32_t FOUNDATION_COUNT = 22;
// The longest cell-offset list of a foundation, terminator included.
constexpr int32_t FOUNDATION_LIST_SIZE = 30;
// Ends every cell-offset list.
constexpr int16_t CELL_LIST_END = 0x7FFF;

// The foundation's name, width and height in cells; null/0 outside 0..21.
const char* Foundation_Name(int32_t foundation);
int32_t Foundation_Width(int32_t foundation);
int32_t Foundation_Height(int32_t foundation);
// The foundation's cells row by row, and the cells around it that its
// picture may cover; each ends with (CELL_LIST_END, CELL_LIST_END). Outside
// 0..21 the list holds only the terminator.
const Cell* Foundation_Occupy_List(int32_t foundation);
const Cell* Foundation_Overlap_List(int32_t foundation);

// Frames of one building animation.
struct BuildingAnimControl {
    int32_t Start;
    int32_t Count;
    int32_t Rate;
};

// A named animation of a building and where it is drawn.
struct BuildingAnimRecord {
    static constexpr int32_t NAME_SIZE = 16;
    char Anim[NAME_SIZE];
    char Damaged[NAME_SIZE];
    char Garrisoned[NAME_SIZE];
    int32_t X;
    int32_t Y;
    int32_t ZAdjust;
    int32_t YSort;
    bool Powered;
    bool PoweredLight;
};

// A kind of structure.
class BuildingTypeClass : public TechnoTypeClass {
public:
    static constexpr int32_t ANIM_CONTROL_COUNT = 6;
    static constexpr int32_t ANIM_COUNT = 18;
    // Records 0..2 are the power-up levels.
    static constexpr int32_t MAX_UPGRADES = 3;
    static constexpr int32_t MAX_DOCKS = 16;
    static constexpr int32_t MUZZLE_COUNT = 10;
    static constexpr int32_t DAMAGE_FIRE_COUNT = 8;
    static constexpr int32_t OCCUPY_OFFSET_COUNT = 8;
    // Values of BuildCat.
    enum BuildCatType : int32_t {
        BUILDCAT_DONTCARE = 0,
        BUILDCAT_TECH = 1,
        BUILDCAT_RESOURCE = 2,
        BUILDCAT_POWER = 3,
        BUILDCAT_INFRASTRUCTURE = 4,
        BUILDCAT_COMBAT = 5,
    };

    static constexpr CLSID ClassID = Make_GUID("AE8B33DB-061C-11D2-ACA4-006008055BB5");

    // Joins BuildingTypeRegistry after the techno types and keeps its index there
    // (HeapID, -1 when the append failed). A null name is a nameless type, as
    // the class factory makes it.
    explicit BuildingTypeClass(const char* name = nullptr);
    // Every holder lets go, then it leaves BuildingTypeRegistry; the types after it
    // move down and keep their HeapID.
    ~BuildingTypeClass() override;

    // The type with that ID, made when there is none; null for "none" and
    // "<none>" (any case).
    static BuildingTypeClass* Find_Or_Make(const char* name);
    // The index of the type with that ID, -1 when none or the name is null;
    // makes nothing.
    static int32_t From_Name(const char* name);

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_BUILDINGTYPE; }
    int32_t Size_Of() const override { return sizeof(*this); }
    int32_t Get_Heap_ID() const override { return HeapID; }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    // The bytes Save writes.
    HRESULT GetSizeMax(uint64_t* size) override;
    void Compute_CRC(CRCAccumulator& crc) const override;
    bool Read_INI(GameINIClass& ini) override;
    int32_t Max_Pips() const override;
    // Less (Raw_Cost) or plus (Cost_Of) the pad aircraft this type docks
    // first and its free unit.
    int32_t Raw_Cost() const override;
    int32_t Cost_Of(HouseClass* house) const override;
    // Anywhere for a PlaceAnywhere type.
    bool Can_Occupy_Footprint(const Cell& cell, HouseClass* house) const override;
    // The object comes with its class; null (not placed) until then.
    ObjectClass* Create_One_Of(HouseClass* house) override;
    bool Create_And_Place(Cell cell, HouseClass* house) override;

    // The building keys as data, in reading order (given INI, then art).
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();
    // BuildCat by name (any case; 0 when unknown) and back ("DontCare" when
    // in no row).
    static int32_t BuildCat_From_Name(const char* name);
    static const char* Name_From_BuildCat(int32_t value);

    // The base-defence figures from the primary weapon, capped at the
    // rules' MaximumBaseDefenseValue. A weapon without projectile or
    // warhead, or with ROF 0 or less, changes nothing.
    void Finish_Defense_Value();

    // Whether a vehicle may deploy into this type at the cell for the
    // house: 0 clear, 1 allied units are leaving, 2 blocked. The zero cell
    // is clear.
    int32_t Is_Foundation_Clear(Cell cell, HouseClass* house) const;
    // The rubble frame (and its shadow frame) of the building object's
    // picture; false when it leaves none.
    bool Rubble_Frame(const ObjectClass& building, int32_t& frame) const;
    bool Rubble_Shadow_Frame(const ObjectClass& building, int32_t& frame) const;

    // The build-up picture, fetched on first use.
    const ShapeFile* Load_Building_Image();
    // The main picture; a demand-loaded type reads ImageFileName on first
    // use.
    const ShapeFile* Get_Image() override;
    // The rectangle covering every frame of the main picture, found on the
    // first call with a picture and kept.
    const TRect<int32_t>& Picture_Extent();
    // The class-wide depth picture: a private copy of BUILDNGZ.SHP whose
    // first frame's non-zero bytes are lowered by 65.
    static void One_Time();
    // The class-wide pictures, then every type's art for the theater.
    static void Init(int32_t theater);
    // The cloak work surface afresh, then every type's ToTile: its
    // ToTileName among the loaded tile types.
    static void Link_Tiles();
    // The class-wide cloak work surface, a side of the largest
    // CloakRadiusInCells + 16; kept as it is while no type has a radius
    // above 0.
    static void Size_Cloak_Surface();
    // The picture in ImageFileName as the main picture.
    void Load_Main_Picture();
    // The build-up picture for the theater, unless it is loaded on demand;
    // its frames set animation control 0.
    void Load_Theater_Art(int32_t theater);

    int32_t Width() const;
    // Plus the bib row when asked and the type has one.
    int32_t Height(bool bib = false) const;
    // OccupyList, or the empty list.
    const Cell* Occupy_List(bool placement = false) const override;
    // Foundation width and height by 256, Height levels.
    void Get_Box_Size(int32_t& x, int32_t& y, int32_t& z) const override;
    // The same x and y on the ground, higher or lower.
    Coordinate& Coord_Fixup(Coordinate& out, const Coordinate& coord) const override;


    // The index in BuildingTypeRegistry given when the type was made; it does not
    // follow later removals.
    int32_t HeapID;

    // Keys, in reading order.
    int32_t BuildCat;
    bool HasSpotlight;
    Coordinate HalfDamageSmokeLocation1;
    Coordinate HalfDamageSmokeLocation2;
    bool Radar;
    bool SpySat;
    int32_t Adjacent;
    bool Capturable;
    bool Powered;
    bool Overpowerable;
    bool Spyable;
    bool CanC4;
    bool WantsExtraSpace;
    bool Bib;
    bool Unsellable;
    bool ClickRepairable;
    bool CanBeOccupied;
    bool ShowOccupantPips;
    int32_t MaxNumberOccupants;
    int32_t NumberImpassableRows;
    int32_t ProduceCashStartup;
    int32_t ProduceCashAmount;
    int32_t ProduceCashDelay;
    bool BaseNormal;
    bool EligibileForAllyBuilding;
    bool EligibleForDelayKill;
    bool NeedsEngineer;
    bool ProtectWithWall;
    Point2D MuzzleFlash[MUZZLE_COUNT];
    Point2D DamageFireOffset[DAMAGE_FIRE_COUNT];
    bool Wall;
    bool Weeder;
    bool Helipad;
    bool OrePurifier;
    RTTIType Factory;
    UnitTypeClass* FreeUnit;
    bool HoverPad;
    bool IsTemple;
    bool IsPlug;
    bool TogglePower;
    int32_t BuildupSound;
    int32_t PackupSound;
    int32_t CreateUnitSound;
    int32_t UnitExitSound;
    int32_t UnitEnterSound;
    int32_t WorkingSound;
    int32_t NotWorkingSound;
    bool UnitRepair;
    bool UnitReload;
    bool Cloning;
    bool DockUnload;
    bool Gate;
    bool SAM;
    bool ConstructionYard;
    bool NukeSilo;
    bool Refinery;
    bool WeaponsFactory;
    bool LaserFencePost;
    bool LaserFence;
    bool FirestormWall;
    bool Hospital;
    bool Armory;
    bool ULABarracks;
    bool VEXBarracks;
    bool EMPulseCannon;
    bool TickTank;
    float ChargedAnimTime;
    int32_t SuperWeapon;
    int32_t SuperWeapon2;
    bool CloakGenerator;
    bool SensorArray;
    int8_t CloakRadiusInCells;
    int32_t PsychicDetectionRadius;
    // Times 32.
    int32_t BarrelStartPitch;
    int32_t LightVisibility;
    // Thousandths.
    int32_t LightIntensity;
    int32_t LightRedTint;
    int32_t LightGreenTint;
    int32_t LightBlueTint;
    double GateCloseDelay;
    bool InvisibleInGame;
    char PowersUpBuilding[24];
    int32_t PowersUpToLevel;
    bool BridgeRepairHut;
    bool HasStupidGuardMode;
    bool CrateBeneath;
    bool CrateBeneathIsMoney;
    bool LeaveRubble;
    bool PlaceAnywhere;
    bool ICBMLauncher;
    bool Artillary;
    Coordinate TargetCoordOffset;
    Coordinate ExitCoord;
    bool AIBuildThis;
    bool IsBaseDefense;
    bool IsThreatRatingNode;
    bool ConcentricRadialIndicator;
    int32_t PowerOutput;
    int32_t PowerDrain;
    int32_t ExtraPowerOutput;
    int32_t ExtraPowerDrain;
    int32_t BuildingHeight;
    int32_t OccupyHeight;
    // Entering the map also counts the cells it towers over (OccupyHeight).
    // No key sets it.
    bool HeightOccupy = true;
    bool Recoilless;
    bool Flat;
    bool SiloDamage;
    bool ChargeAnim;
    bool IsAnimDelayedFire;
    int32_t DelayedFireDelay;
    OverlayTypeClass* ToOverlay;
    int32_t Foundation;
    int32_t MidPoint;
    int32_t DoorStages;
    bool DamagedDoor;
    bool TerrainPalette;
    int32_t GateStages;
    Point2D PrimaryFirePixelOffset;
    Point2D SecondaryFirePixelOffset;
    bool PrimaryFireDualOffset;
    bool ExtraDamageStage;
    int32_t SpecialZOverlayZAdjust;
    int32_t NormalZAdjust;
    Point2D ZShapePointMove;
    int16_t ExtraLight;
    bool DemandLoad;
    bool DemandLoadBuildup;
    bool FreeBuildup;
    bool CanHideThings;
    bool CanBeHidden;
    Point2D AddOccupy[OCCUPY_OFFSET_COUNT];
    Point2D RemoveOccupy[OCCUPY_OFFSET_COUNT];
    Point2D QueueingCell;
    char Buildup[16];
    BuildingAnimControl AnimControls[ANIM_CONTROL_COUNT];
    BuildingAnimRecord Anims[ANIM_COUNT];
    bool TurretAnimIsVoxel;
    bool BarrelAnimIsVoxel;
    char VoxelBarrelFile[16];
    Coordinate VoxelBarrelOffsetToPitchPivotPoint;
    Coordinate VoxelBarrelOffsetToRotatePivotPoint;
    Coordinate VoxelBarrelOffsetToBuildingPivotPoint;
    Coordinate VoxelBarrelOffsetToBarrelEnd;
    int32_t Upgrades;
    int32_t NumberOfDocks;
    // One entry per dock.
    std::vector<Coordinate> DockingOffsets;

    // A view over the archive's bytes, deleted with the type.
    ShapeFile* BuildupShape;

    // A picture over a cached archive's bytes or over bytes read for it
    // (Allocated: freed with the picture).
    struct Picture {
        ShapeFile* Shape = nullptr;
        bool Allocated = false;
    };
    // The theater art named in the art section, in reading order.
    enum TheaterArtType : int32_t {
        ART_DEPLOYING,
        ART_ROOF_DEPLOYING,
        ART_DOOR,
        ART_UNDER_DOOR,
        ART_UNDER_ROOF_DOOR,
        ART_SPECIAL_Z_OVERLAY,
        ART_BIB,
        THEATER_ART_COUNT,
    };
    static constexpr int32_t IMAGE_FILE_NAME_LENGTH = 19;
    Picture TheaterArt[THEATER_ART_COUNT];
    // The main picture's file, for loading on first use.
    char ImageFileName[IMAGE_FILE_NAME_LENGTH + 1];
    // The rules' "ToTile", saved after the docks; ToTile is found from it
    // again by Link_Tiles after every load.
    char ToTileName[60];
    IsometricTileTypeClass* ToTile;
    // What Picture_Extent found; empty until then.
    TRect<int32_t> PictureExtent;

    static Picture DepthShape;
    static Picture PowerOffShape;
    static Picture WrenchShape;
    static BSurface* CloakSurface;
    // Set from Foundation.
    const Cell* OccupyList;
    const Cell* OverlapList;
    int32_t AntiAirValue;
    int32_t AntiArmorValue;
    int32_t AntiInfantryValue;
};
