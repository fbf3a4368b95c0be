#pragma once
#include <cstdint>
#include <span>

#include "foundation/type_list.h"
#include "objects/core/object_type.h"
#include "objects/core/veterancy.h"
#include "rules/movement_zone_type.h"
#include "rules/speed_type.h"

// A weapon a combat type carries and where it fires from: the muzzle's offset
// from the object's centre (forward, lateral, height; leptons) and the barrel
// the drawing code recoils.
struct WeaponStruct {
    WeaponTypeClass* Weapon = nullptr;
    Coordinate FLH = Coordinate(0, 0, 0);
    int32_t BarrelLength = 0;
    int32_t BarrelThickness = 0;
    bool TurretLocked = false;
};

// How a turret or barrel recoils: how far it moves back and the frames of the
// three phases (each at least 1 once read).
struct RecoilData {
    int32_t Travel = 2;
    int32_t CompressFrames = 1;
    int32_t RecoverFrames = 1;
    int32_t HoldFrames = 1;
};

// The type data every combat object shares: vehicles, infantry, aircraft
// and buildings. Weapons and firing offsets, voices and sounds, prices and
// prerequisites, movement, cloaking, disguise, spawning, recoil, cameos and
// many flags. Each key keeps the field's value when a reading leaves it out,
// so later INI files change only what they name.
//
// Every techno type is listed in TechnoTypeRegistry in creation order (trigger
// actions name types by that index) and joins TypeTrackers, so that the types
// it points at can take their pointers back when they go.
class TechnoTypeClass : public ObjectTypeClass {
public:
    // Numbered weapons and their turrets.
    static constexpr int32_t MAX_WEAPONS = 15;
    static constexpr int32_t PALETTE_NAME_LENGTH = 31;
    // The most entries a saved list may have: the longest value a list key
    // holds (511 characters for integers) cannot name more.
    static constexpr int32_t MAX_SAVED_LIST = 256;

    // Values of PipScale.
    enum PipScaleType : int32_t {
        PIP_NONE = 0,
        PIP_AMMO = 1,
        PIP_XELORITE = 2,
        PIP_PASSENGERS = 3,
        PIP_POWER = 4,
    };

    // Every field at its default; the four flags the concrete types start
    // differently (ImmuneToPsionics, Parasiteable, ConsideredAircraft,
    // Organic) are theirs to set. Joins TypeTrackers and TechnoTypeRegistry
    // (a failed append leaves it out).
    TechnoTypeClass(const char* name, ::SpeedType speed);
    // Leaves TypeTrackers and TechnoTypeRegistry.
    ~TechnoTypeClass() override;

    // The rows read key by key from the rules section, then those of the art
    // section (named by ImageName), each in reading order. The weapons, the
    // firing offsets and the picture are read by steps of their own between
    // them.
    static std::span<const TypeKey> Keys();
    static std::span<const TypeKey> Art_Keys();
    // Category names: the number of the short or long name (case ignored);
    // -1 for any other text.
    static int32_t Category_From_Name(const char* name);
    // After a theater change every type whose picture depends on the theater
    // (Theater, NewTheater or AlternateArcticArt) fetches it again for the
    // scenario's theater.
    static void Reload_Theater_Art();

    // The object type's record, then the fields, then the eighteen lists, each
    // a count and its entries. Cameos, palette scheme and pictures are not
    // saved: loading fetches them again from the art and forgets the cameo
    // names. A count past the data or past MAX_SAVED_LIST fails the load.
    // The concrete types write and read their own part after this record.
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    HRESULT GetSizeMax(uint64_t* size) override;
    // Every type pointer and list entry that is the target lets go of it.
    void Detach(AbstractClass* target, bool all) override;
    // The type part, then the fields the game state depends on; lists count
    // only by their size.
    void Compute_CRC(CRCAccumulator& crc) const override;
    // False, reading nothing of its own, without the type's section. A second
    // named palette among all types ends the program (one extra palette is
    // all the drawing code keeps).
    bool Read_INI(GameINIClass& ini) override;

    // Owner; every country in a multiplayer game for a DoubleOwned type.
    uint32_t Get_Ownable() const override;
    int32_t Max_Pips() const override;
    // Cost times the house's cost multiplier, truncated; Cost without a
    // house.
    int32_t Cost_Of(HouseClass* house) const override;
    // The build time: Cost × the rules' BuildSpeed × 0.9, truncated.
    int32_t Scaled_Cost() const override;
    // The alternate cameo for a trainable type whose kind the local player's
    // house makes veteran; else the cameo. Local display only.
    const ShapeFile* Get_Cameo() const override;

    virtual bool Is_Ground_Foot_Type() const;
    // A primary weapon and no PreventAttackMove.
    virtual bool Can_Attack_Move() const;
    // Whether the footprint fits with its origin at the cell: every cell
    // takes a building of this type (asking the house along) or is clear
    // for SpeedType. Never at the zero cell; an empty footprint fits.
    virtual bool Can_Occupy_Footprint(const Cell& cell, HouseClass* house) const;
    virtual int32_t Raw_Cost() const;
    // What one repair step costs, at least 1.
    virtual int32_t Repair_Step_Cost() const;
    virtual int32_t Repair_Step() const;
    // What selling gives back: a refund share of the price for a human
    // house (all of it when full), the whole price for a computer house;
    // Soylent, when set, replaces the price and the share.
    virtual int32_t Refund_Amount(HouseClass* house, bool full) const;
    // FlightLevel, the rules' when it is -1.
    virtual int32_t Get_Flight_Level() const;

    // The record of weapon `index` (0 to 14); null outside.
    WeaponStruct* Weapon_Record(int32_t index);
    const WeaponStruct* Weapon_Record(int32_t index) const;
    WeaponStruct* Elite_Weapon_Record(int32_t index);
    const WeaponStruct* Elite_Weapon_Record(int32_t index) const;
    bool Is_Multi_Weapon() const { return TurretCount > 0; }
    // Weapon numbers outside 0..14 are ignored, and answer -1.
    void Set_Weapon_Turret(int32_t turret, int32_t weapon);
    int32_t Get_Weapon_Turret(int32_t weapon) const;
    // A primary weapon that fires twice at once: the secondary is the same
    // weapon, or either bursts.
    bool Fires_Two_Shots() const;
    // DamageSmokeOffset; a screen-relative one turned into leptons through
    // the tactical view (as stored while there is no view).
    Coordinate& Damage_Smoke_Offset(Coordinate& out) const;

    int32_t WalkRate;
    int32_t IdleRate;
    AbilityFlags VeteranAbilities;
    AbilityFlags EliteAbilities;
    double SpecialThreatValue;
    // 0.0 takes the rules' default at each reading.
    double MyEffectivenessCoefficient;
    double TargetEffectivenessCoefficient;
    double TargetSpecialThreatCoefficient;
    double TargetStrengthCoefficient;
    double TargetDistanceCoefficient;
    double ThreatAvoidanceCoefficient;
    int32_t SlowdownDistance;
    double DeaccelerationFactor;
    double AccelerationFactor;
    int32_t CloakingSpeed;
    TypeList<VoxelAnimTypeClass*> DebrisTypes;
    TypeList<int32_t> DebrisMaximums;
    CLSID Locomotor;
    double Weight;
    double PhysicalSize;
    double Size;
    double SizeLimit;
    bool HoverAttack;
    // 0 "None", 1 "Normal", 2 "Strong".
    int32_t VHPScan;
    double RollAngle;   // radians
    double PitchSpeed;
    double PitchAngle;  // radians
    int32_t BuildLimit;
    // Category_From_Name's number; -1 for none.
    int32_t Category;
    double DeployTime;
    int32_t FireAngle;
    int32_t PipScale;
    int32_t PipWrap;
    TypeList<BuildingTypeClass*> Dock;
    BuildingTypeClass* DeploysInto;
    UnitTypeClass* UndeploysInto;
    // Sound numbers (indices of Vocs); -1 for none.
    TypeList<int32_t> VoiceSelect;
    TypeList<int32_t> VoiceMove;
    TypeList<int32_t> VoiceAttack;
    TypeList<int32_t> VoiceSpecialAttack;
    TypeList<int32_t> VoiceDie;
    TypeList<int32_t> VoiceFeedback;
    TypeList<int32_t> MoveSound;
    TypeList<int32_t> DieSound;
    int32_t AuxSound1;
    int32_t AuxSound2;
    int32_t CreateSound;
    int32_t DamageSound;
    int32_t ImpactWaterSound;
    int32_t ImpactLandSound;
    int32_t CrashingSound;
    int32_t SinkingSound;
    int32_t VoiceFalling;
    int32_t VoiceCrashing;
    int32_t VoiceSinking;
    int32_t VoiceEnter;
    int32_t VoiceCapture;
    int32_t TurretRotateSound;
    int32_t EnterTransportSound;
    int32_t LeaveTransportSound;
    int32_t DeploySound;
    int32_t UndeploySound;
    int32_t ChronoInSound;
    int32_t ChronoOutSound;
    MovementZoneType MovementZone;
    int32_t GuardRange;  // leptons
    int32_t MaxDebris;
    int32_t MinDebris;
    TypeList<AnimTypeClass*> DebrisAnims;
    int32_t Passengers;
    int32_t Sight;
    bool RevealToAll;
    int32_t SensorsSight;
    int32_t DetectDisguiseRange;
    int32_t BombSight;
    int32_t LeadershipRating;
    int32_t NavalTargeting;
    int32_t LandTargeting;
    int32_t Cost;
    // The refund when sold; 0 derives it from Cost.
    int32_t Soylent;
    // -1 takes the rules' flight level.
    int32_t FlightLevel;
    int32_t TechLevel;
    // Building-type indices and the prerequisite group codes (below 0).
    TypeList<int32_t> Prerequisite;
    TypeList<int32_t> PrerequisiteOverride;
    int32_t ThreatPosed;
    int32_t Points;
    // 0..255, read as a percentage.
    int32_t Speed;
    ::SpeedType SpeedType;
    int32_t InitialAmmo;
    int32_t Ammo;
    int32_t IFVMode;
    int32_t AirRangeBonus;  // leptons
    int32_t Reload;
    int32_t EmptyReload;
    int32_t ReloadIncrement;
    int32_t RadialFireSegments;
    int32_t DeployFireWeapon;
    bool DeployFire;
    bool MobileFire;
    bool OpportunityFire;
    bool DistributedFire;
    bool DamageReducesReadiness;
    float ReadinessReductionMultiplier;
    UnitTypeClass* UnloadingClass;
    bool AttackFriendlies;
    bool AttackCursorOnFriendlies;
    int32_t UndeployDelay;
    bool PreventAttackMove;
    // One bit per country number that may own it.
    uint32_t Owner;
    int32_t AIBasePlanningSide;
    bool StupidHunt;
    bool AllowedToStartInMultiplayer;
    char CameoName[INI_NAME_LENGTH + 1];
    // In a cached archive's memory, not owned.
    ShapeFile* CameoImage;
    char AltCameoName[INI_NAME_LENGTH + 1];
    ShapeFile* AltCameoImage;
    int32_t RotCount;
    int32_t ROT;
    int32_t TurretOffset;
    TypeList<AnimTypeClass*> Explosion;
    TypeList<AnimTypeClass*> DestroyAnim;
    ParticleSystemTypeClass* NaturalParticleSystem;
    Coordinate NaturalParticleLocation;
    TypeList<ParticleSystemTypeClass*> DamageParticleSystems;
    TypeList<ParticleSystemTypeClass*> DestroyParticleSystems;
    Coordinate DamageSmokeOffset;
    // DamageSmokeOffset is in screen pixels (and height).
    bool DamSmkOffScrnRel;
    Coordinate DestroySmokeOffset;
    Coordinate RefnSmokeOffsetOne;
    Coordinate RefnSmokeOffsetTwo;
    int32_t ShadowIndex;
    int32_t Storage;
    bool TurretNotExportedOnGround;
    bool Gunner;
    bool HasTurretTooltips;
    // Above 0: a multi-weapon type with numbered weapons. Both counts are
    // kept within 0..15.
    int32_t TurretCount;
    int32_t WeaponCount;
    bool IsChargeTurret;
    // The turret each numbered weapon uses; -1 for none.
    int32_t WeaponTurretIndex[MAX_WEAPONS];
    WeaponStruct Weapons[MAX_WEAPONS];
    bool ClearAllWeapons;
    WeaponStruct EliteWeapons[MAX_WEAPONS];
    bool TypeImmune;
    bool MoveToShroud;
    bool Trainable;
    bool TargetLaser;
    bool ImmuneToVeins;
    bool XeloriteHeal;
    bool CloakStop;
    bool IsTrain;
    bool IsDropship;
    bool ToProtect;
    bool Disableable;
    bool DoubleOwned;
    bool Invisible;
    bool RadarVisible;
    // Set by each reading: the primary weapon does damage.
    bool HasDamagingPrimary;
    bool Sensors;
    bool Nominal;
    bool Turret;
    bool TurretRecoil;
    RecoilData TurretRecoilData;
    RecoilData BarrelRecoilData;
    bool Repairable;
    bool Crewed;
    bool Naval;
    bool Remapable;
    bool Cloakable;
    bool GapGenerator;
    int8_t GapRadiusInCells;
    int8_t SuperGapRadiusInCells;
    bool Teleporter;
    bool SelfHealing;
    bool Explodes;
    WeaponTypeClass* DeathWeapon;
    float DeathWeaponDamageModifier;
    bool NoAutoFire;
    bool TurretSpins;
    bool Normalized;
    bool ManualReload;
    bool VisibleLoad;
    bool LightningRod;
    bool HunterSeeker;
    bool Crusher;
    bool TiltsWhenCrushes;
    // MovementZone is MZONE_SUBTERRANEAN.
    bool IsSubterranean;
    bool AutoCrush;
    bool CanDisguise;
    bool PermaDisguise;
    bool DetectDisguise;
    bool DisguiseWhenStill;
    bool CanApproachTarget;
    bool CanRecalcApproachTarget;
    bool ImmuneToPsionics;
    bool ImmuneToRadiation;
    bool Parasiteable;
    bool DefaultToGuardArea;
    bool Warpable;
    bool ReselectIfLimboed;
    bool RejoinTeamIfLimboed;
    bool Spawned;
    AircraftTypeClass* Spawns;
    int32_t SpawnsNumber;
    int32_t SpawnRegenRate;
    int32_t SpawnReloadRate;
    bool MissileSpawn;
    bool Underwater;
    bool BalloonHover;
    int32_t SuppressionThreshold;
    int32_t JumpjetTurnRate;
    int32_t JumpjetSpeed;
    float JumpjetClimb;
    float JumpjetCrash;
    int32_t JumpjetHeight;
    float JumpjetAccel;
    float JumpjetWobbles;
    bool JumpjetNoWobbles;
    int32_t JumpjetDeviation;
    bool JumpJet;
    bool Crashable;
    bool ConsideredAircraft;
    bool Organic;
    bool NoShadow;
    bool CanPassiveAquire;
    bool CanRetaliate;
    bool RequiresStolenSovietTech;
    bool RequiresStolenAlliedTech;
    // Country bit sets, all bits by default.
    uint32_t RequiredHouses;
    uint32_t ForbiddenHouses;
    bool IsSelectableCombatant;
    bool Accelerates;
    bool DisableVoxelCache;
    bool DisableShadowCache;
    int32_t ZFudgeCliff;
    int32_t ZFudgeColumn;
    int32_t ZFudgeTunnel;
    int32_t ZFudgeBridge;
    char PaletteName[PALETTE_NAME_LENGTH + 1];
    // The scheme set of PaletteName, owned by the colour scheme registry.
    DynamicVectorClass<ColorScheme*>* PaletteScheme;

private:
    // Primary and secondary, or the numbered weapons of a multi-weapon type.
    void Read_Weapons(const GameINIClass& ini);
    void Read_Firing_Offsets();
    // The image of ImageName + ".SHP" from the cached archives; one it owned
    // goes first.
    void Reload_Image();
    // What loading fetches again: the image, the voxel models, the cameos and
    // the palette.
    void Fetch_Art_After_Load();
};

// The shape `base` + ".SHP" from the cached archives in a new view (the
// bytes stay the archive's); null when no cached archive holds it or the
// name is no bare file name.
ShapeFile* Fetch_Cached_Picture(const char* base);
