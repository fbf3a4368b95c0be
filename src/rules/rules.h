#pragma once
#include <cstdint>

#include "foundation/type_list.h"
#include "graphics/color/rgb.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

struct NoInitClass;

// The game rules: everything the rules INI files set outside the types.
// Fields are named after their keys; the key tables of the sections give
// their kinds and defaults. Type fields point into the registries, which own
// the types; the object owns its lists and nothing else.
class RulesClass {
public:
    // The handicaps of one difficulty.
    struct DifficultyRecord {
        double FirePower;
        double Groundspeed;
        double Airspeed;
        double Armor;
        double ROF;
        double Cost;
        double BuildTime;
        double RepairDelay;
        double BuildDelay;
        bool BuildSlowdown;
        bool DestroyWalls;
        bool ContentScan;
    };
    static constexpr int32_t DIFFICULTY_COUNT = 3;
    // The largest share a powerup can have, so that the crate draw over the
    // sum of all of them stays in range.
    static constexpr int32_t MAX_POWERUP_SHARE = 1000000;
    // A difficulty as its reader leaves it without keys, and as the
    // constructor gives all three.
    static constexpr DifficultyRecord StandardDifficulty = {
        1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.02, 0.03, false, true, false,
    };

    RulesClass();
    // Load form: builds the lists, empty, and leaves every other field as it
    // is, for the loader to fill.
    explicit RulesClass(const NoInitClass& marker);
    RulesClass(const RulesClass&) = delete;
    RulesClass& operator=(const RulesClass&) = delete;
    // The lists go in the reverse order of their declaration, with the
    // icon's view (not its bytes).
    ~RulesClass();

    // The full reading of a scenario start: empties the colour schemes and
    // the registries (sides stay), reads [Maximums], processes the INI, then
    // the language rules when their digest holds, then the game mode's INI.
    // Fields keep their values wherever the INIs are silent.
    void Initialize(GameINIClass& ini);
    // Reads every section of the INI in the fixed order of the rules steps:
    // list sections first, so a type's place in its list is its index.
    void Process(GameINIClass& ini);
    // MaxPlayers from [Maximums] "Players"; true with or without the section.
    bool Maximums(GameINIClass& ini);
    // False, and nothing changed, without the section.
    bool General(GameINIClass& ini);
    // Every type reads its own sections, registry by registry; a walk takes
    // in the types its readers make in the registry being walked. True.
    bool Read_Type_Data(GameINIClass& ini);
    // False, and nothing changed, without the section. [CombatDamage] also
    // fetches TavoIcon again.
    bool Combat_Damage(GameINIClass& ini);
    bool Radiation(GameINIClass& ini);
    bool Elevation_Model(GameINIClass& ini);
    bool Wall_Model(GameINIClass& ini);
    // [Sides]: each entry names a side (made when new) and lists its
    // countries; each listed country takes that side. True when the section
    // has entries.
    bool Sides(GameINIClass& ini);
    // [Teams]: each value (up to 127 characters) names a team type, made
    // when new, which then reads its own section of the same INI. True when
    // the section has entries. Process does not run it.
    bool Teams(GameINIClass& ini);
    // [Colors]: each entry's name and HSV colour join the colour names, and
    // its schemes of 1 and 53 shades are made unless they exist; once the
    // colour names number MAX_COLOR_NAMES, the rest are refused with a debug
    // line. False without the section.
    bool Colors(GameINIClass& ini);
    // [JumpjetControls]; false, nothing changed, without the section.
    bool Jumpjet_Controls(GameINIClass& ini);
    // [AudioVisual]; false, nothing changed, without the section. Sets
    // ConditionGreen to 1.0 and empties IceCrackSounds before reading.
    // Start-up also runs it alone, outside Process.
    bool Audio_Visual(GameINIClass& ini);
    // [CrateRules]; false, nothing changed, without the section.
    bool Crate_Rules(GameINIClass& ini);
    // [Powerups] into PowerupTable; false, nothing changed, without the
    // section. Shares are kept to 0..MAX_POWERUP_SHARE.
    bool Powerups(GameINIClass& ini);
    // [AI] and [IQ]; false, nothing changed, without the section.
    bool AI(GameINIClass& ini);
    bool IQ(GameINIClass& ini);
    // Easy, Normal and Difficult into Difficulties 0 to 2. True.
    bool Difficulty(GameINIClass& ini);
    // Without the section the record stays; with it, every key absent takes
    // its StandardDifficulty value.
    void Read_Difficulty(GameINIClass& ini, DifficultyRecord& record, const char* section);
    // [MultiplayerDialogSettings] (start-up also runs it alone, before any
    // scenario) and [SpecialWeapons]; false, nothing changed, without the
    // section.
    bool Multiplayer_Dialog_Settings(GameINIClass& ini);
    bool Special_Weapons(GameINIClass& ini);
    // The land sections into LandCharacteristics: factors above 1 stored as
    // 1, Winged always 1; a land without its section keeps its record. True.
    bool Land_Characteristics(GameINIClass& ini);
    // The art INI's [Movies]: each value not yet in MovieNames is appended
    // as a copy that the rules keep ("<none>" and empty values are not).
    // Runs at start-up, outside Process. False without the section.
    bool Movies(GameINIClass& ini);
    // Empties MovieNames and frees the rules' copies of the names.
    void Clear_Movies();
    // The command bar's slots from "ButtonList" of [AdvancedCommandBar], or
    // [MultiplayerAdvancedCommandBar] with multiplayer: slot n takes the
    // n-th name's button (-1 for an unknown name); names past the last
    // slot are dropped. False, nothing changed, without the section.
    bool Advanced_Command_Bar(GameINIClass& ini, bool multiplayer);
    // Process's step: multiplayer unless the session is a campaign or a
    // skirmish.
    bool Command_Bar_Step(GameINIClass& ini);
    // Process's step: the "Xelorites" list and the resource types' sections.
    bool Xelorite_Types(GameINIClass& ini);
    // Drops every reference held to the object: type fields become null and
    // lists lose every occurrence.
    void Detach(AbstractClass* object, bool all);

    // The object's part of a saved game: every field of the key tables in
    // table order (type fields as save keys, lists left out), the fields
    // outside them, then the saved lists, each a 32-bit count and its
    // entries. TavoIcon and the movie copies come from the archives and the
    // art INI, never from a save. The first failure of the stream is
    // answered.
    HRESULT Save(IStream* stream) const;
    // Reads what Save wrote into this object, the type fields queued with
    // the swizzle manager. The whole record is read and checked before any
    // field changes: a short or failed read, or a list longer than
    // MAX_SAVED_LIST or than the data left, answers a failure and leaves the
    // object as it was.
    HRESULT Load(IStream* stream);
    // The longest list a save holds: an INI value gives at most 256 numbers.
    static constexpr int32_t MAX_SAVED_LIST = 256;

    // ---- [General] ----

    // Visceroids, resource healing and the buildings of the prerequisite
    // groups POWER, FACTORY, BARRACKS, RADAR, TECH and PROC (indices).
    UnitTypeClass* LargeVisceroid;
    UnitTypeClass* SmallVisceroid;
    double XeloriteHeal;
    TypeList<int32_t> PrerequisitePower;
    TypeList<int32_t> PrerequisiteFactory;
    TypeList<int32_t> PrerequisiteBarracks;
    TypeList<int32_t> PrerequisiteRadar;
    TypeList<int32_t> PrerequisiteTech;
    TypeList<int32_t> PrerequisiteProc;

    // View, fog and production under low power.
    double ZoomInFactor;
    bool RevealByHeight;
    bool AllowShroudedSubteranneanMoves;
    int32_t AircraftFogReveal;
    float MinLowPowerProductionSpeed;
    float MaxLowPowerProductionSpeed;
    float LowPowerPenaltyModifier;
    float MultipleFactory;
    int32_t MaximumCheerRate;

    // Trees, missiles, drop pods, crews, tunnels and hover movement.
    double TreeFlammability;
    double MissileROTVar;
    int32_t MissileSafetyAltitude;
    double MissileSpeedVar;
    WeaponTypeClass* DropPodWeapon;
    int32_t DropPodHeight;
    int32_t DropPodSpeed;
    double DropPodAngle;
    double CrewEscape;
    double TunnelSpeed;
    double HoverDampen;
    double HoverBob;
    int32_t HoverHeight;
    double HoverBoost;
    double HoverAcceleration;
    double HoverBrake;

    // Veterancy.
    double VeteranRatio;
    double VeteranCombat;
    double VeteranSpeed;
    double VeteranSight;
    double VeteranArmor;
    double VeteranROF;
    double VeteranCap;

    // Voxel debris, cloaking, ships and ice, placement and slopes.
    TypeList<VoxelAnimTypeClass*> ExplosiveVoxelDebris;
    int32_t BridgeVoxelMax;
    VoxelAnimTypeClass* TireVoxelDebris;
    VoxelAnimTypeClass* ScrapVoxelDebris;
    int32_t CloakingStages;
    double ShipSinkingWeight;
    double IceCrackingWeight;
    double IceBreakingWeight;
    int8_t CliffBackImpassability;
    double PlacementDelay;
    double TrackedUphill;
    double TrackedDownhill;
    double WheeledUphill;
    double WheeledDownhill;

    // Wind, camera, flight level and falling.
    int32_t WindDirection;
    int32_t CameraRange; // leptons
    int32_t FlightLevel;
    int32_t ParachuteMaxFallRate;
    int32_t NoParachuteMaxFallRate;

    // Types the game needs by role.
    BuildingTypeClass* RepairBay;
    BuildingTypeClass* ULAGateOne;
    BuildingTypeClass* ULAGateTwo;
    BuildingTypeClass* VexGateOne;
    BuildingTypeClass* VexGateTwo;
    BuildingTypeClass* WallTower;
    TypeList<BuildingTypeClass*> Shipyard;
    BuildingTypeClass* ULAPowerPlant;
    BuildingTypeClass* ULAPowerTurbine;
    BuildingTypeClass* VexRegularPower;
    BuildingTypeClass* VexAdvancedPower;
    BuildingTypeClass* ULAFirestormGenerator;
    UnitTypeClass* ULAHunterSeeker;
    UnitTypeClass* VexHunterSeeker;
    TypeList<UnitTypeClass*> BaseUnit;
    TypeList<UnitTypeClass*> HarvesterUnit;
    TypeList<AircraftTypeClass*> PadAircraft;
    InfantryTypeClass* Paratrooper;

    // Chronosphere.
    int32_t ChronoDelay;
    int32_t ChronoReinfDelay;
    int32_t ChronoDistanceFactor;
    bool ChronoTrigger;
    int32_t ChronoMinimumDelay;
    int32_t ChronoRangeMinimum;

    // Disguises, spies, AI distances and delays, crews.
    InfantryTypeClass* AlliedDisguise;
    InfantryTypeClass* SovietDisguise;
    int32_t SpyPowerBlackout;
    float SpyMoneyStealPercent;
    bool AttackCursorOnDisguise;
    float AIMinorSuperReadyPercent;
    int32_t AISafeDistance;
    int32_t AINavalYardAdjacency;
    int32_t MaximumBuildingPlacementFailures;
    int32_t HarvesterTooFarDistance;
    int32_t ApproachTargetResetMultiplier;
    int32_t CampaignMoneyDeltaEasy;
    int32_t CampaignMoneyDeltaHard;
    int32_t GuardAreaTargetingDelay;
    int32_t NormalTargetingDelay;
    int32_t ChronoHarvTooFarDistance;
    int32_t AIRestrictReplaceTime;
    int32_t ThreatPerOccupant;
    float PurifierBonus;
    InfantryTypeClass* Engineer;
    InfantryTypeClass* Technician;
    InfantryTypeClass* Pilot;
    InfantryTypeClass* AlliedCrew;
    InfantryTypeClass* SovietCrew;

    // Flags and the AI's integer lists.
    bool CurleyShuffle;
    bool FineDiffControl;
    TypeList<int32_t> TeamDelays;
    TypeList<int32_t> AlliedBaseDefenseCounts;
    TypeList<int32_t> SovietBaseDefenseCounts;
    TypeList<int32_t> DisabledDisguiseDetectionPercent;
    TypeList<int32_t> AIAutoDeployFrameDelay;
    TypeList<int32_t> AIPickWallDefensePercent;
    TypeList<int32_t> AIHateDelays;
    int32_t AIAlternateProductionCreditCutoff;
    double AIUseTurbineUpgradeProbability;
    bool VexAIBuildsWalls;
    bool AIBuildsWalls;
    TypeList<int32_t> FillEarliestTeamProbability;
    TypeList<int32_t> MinimumAIDefensiveTeams;
    TypeList<int32_t> MaximumAIDefensiveTeams;
    TypeList<int32_t> TotalAITeamCap;
    bool UseMinDefenseRule;
    int32_t DissolveUnfilledTeamDelay;
    TypeList<int32_t> MultiplayerAICM;
    TypeList<int32_t> AIVirtualPurifiers;

    // Paradrops: the infantry of each kind and, in the parallel list, how
    // many of each.
    TypeList<InfantryTypeClass*> AmerParaDropInf;
    TypeList<int32_t> AmerParaDropNum;
    TypeList<InfantryTypeClass*> AllyParaDropInf;
    TypeList<int32_t> AllyParaDropNum;
    TypeList<InfantryTypeClass*> SovParaDropInf;
    TypeList<int32_t> SovParaDropNum;

    // The AI's ion cannon target values.
    TypeList<int32_t> AIIonCannonConYardValue;
    TypeList<int32_t> AIIonCannonWarFactoryValue;
    TypeList<int32_t> AIIonCannonPowerValue;
    TypeList<int32_t> AIIonCannonEngineerValue;
    TypeList<int32_t> AIIonCannonThiefValue;
    TypeList<int32_t> AIIonCannonHarvesterValue;
    TypeList<int32_t> AIIonCannonMCVValue;
    TypeList<int32_t> AIIonCannonAPCValue;
    TypeList<int32_t> AIIonCannonBaseDefenseValue;
    TypeList<int32_t> AIIonCannonPlugValue;
    TypeList<int32_t> AIIonCannonHelipadValue;
    TypeList<int32_t> AIIonCannonTempleValue;

    // Cloaking, speed and base biases, base defence, suspension, survivors,
    // reloading, harvesting, building and repair.
    double CloakDelay; // minutes
    double GameSpeedBias;
    double BaseBias;
    bool SeparateAircraft;
    double BaseDefenseDelay; // minutes
    int32_t SuspendPriority;
    double SuspendDelay; // minutes
    double SurvivorRate;
    int32_t AlliedSurvivorDivisor;
    int32_t SovietSurvivorDivisor;
    double ReloadRate;
    double BuildupTime;
    double HarvesterDumpRate; // minutes
    int32_t HarvesterLoadRate;
    double BuildSpeed; // minutes
    double DamageDelay; // minutes
    double GrowthRate;
    double RefundPercent;
    double RepairPercent;
    int32_t RepairStep;
    int32_t IRepairStep;
    double RepairRate; // minutes
    double URepairRate;
    double IRepairRate;

    // Stray distances (leptons).
    int32_t Stray;
    int32_t RelaxedStray;
    int32_t GuardModeStray;
    int32_t CloseEnough;

    // Fog, sight and resource change.
    bool BlendedFog;
    int32_t AttackingAircraftSightRange;
    int32_t LeptonsPerSightIncrease;
    int32_t XeloriteTransmogrify;

    // Lightning storm.
    int32_t LightningDeferment;
    int32_t LightningDamage;
    int32_t LightningStormDuration;
    int32_t LightningHitDelay;
    int32_t LightningScatterDelay;
    int32_t LightningCellSpread;
    int32_t LightningSeparation;
    WarheadTypeClass* LightningWarhead;
    bool LightningPrintText;

    // Prism towers.
    BuildingTypeClass* PrismType;
    int32_t PrismSupportModifier; // percent
    int32_t PrismSupportMax;
    int32_t PrismSupportDelay;
    int32_t PrismSupportDuration;
    int32_t PrismSupportHeight;

    // The two rocket kinds.
    int32_t V3RocketPauseFrames;
    int32_t V3RocketTiltFrames;
    float V3RocketPitchInitial;
    float V3RocketPitchFinal;
    float V3RocketTurnRate;
    float V3RocketAcceleration;
    int32_t V3RocketAltitude;
    int32_t V3RocketDamage;
    int32_t V3RocketEliteDamage;
    int32_t V3RocketBodyLength;
    bool V3RocketLazyCurve;
    AircraftTypeClass* V3RocketType;
    int32_t DMislPauseFrames;
    int32_t DMislTiltFrames;
    float DMislPitchInitial;
    float DMislPitchFinal;
    float DMislTurnRate;
    float DMislAcceleration;
    int32_t DMislAltitude;
    int32_t DMislDamage;
    int32_t DMislEliteDamage;
    int32_t DMislBodyLength;
    bool DMislLazyCurve;
    AircraftTypeClass* DMislType;

    // Paradrop radius, spotlights and trigger reveal.
    int32_t ParadropRadius;
    int32_t SpotlightMovementRadius;
    int32_t SpotlightLocationRadius;
    double SpotlightSpeed;
    double SpotlightAcceleration;
    double SpotlightAngle;
    int32_t SpotlightRadius;
    int32_t RevealTriggerRadius;

    // Power, walls, firestorm damage, damage sparks, AI trigger weights.
    double ChargeToDrainRatio;
    double DamageToFirestormDamageCoefficient;
    double WallBuildSpeedCoefficient;
    double ConditionYellowSparkingProbability;
    double ConditionRedSparkingProbability;
    double AITriggerSuccessWeightDelta;
    double AITriggerFailureWeightDelta;
    double AITriggerTrackRecordCoefficient;

    // Harvesting, flashes and radar events.
    int32_t WeedCapacity;
    int32_t HarvestersPerRefinery;
    int32_t FlashFrameTime;
    int32_t RadarCombatFlashTime;
    float RadarEventSpeed;
    float RadarEventRotationSpeed;
    TypeList<int32_t> RadarEventSuppressionDistances;
    TypeList<int32_t> RadarEventVisibilityDurations;
    TypeList<int32_t> RadarEventDurations;
    int32_t RadarEventMinRadius;
    float RadarEventColorSpeed;

    // Hunter seekers.
    int32_t HunterSeekerDetonateProximity;
    int32_t HunterSeekerDescendProximity;
    int32_t HunterSeekerDescentSpeed;
    int32_t HunterSeekerAscentSpeed;
    int32_t HunterSeekerEmergeSpeed;

    // AI targeting coefficients.
    double MyEffectivenessCoefficientDefault;
    double TargetEffectivenessCoefficientDefault;
    double TargetSpecialThreatCoefficientDefault;
    double TargetStrengthCoefficientDefault;
    double TargetDistanceCoefficientDefault;
    double DumbMyEffectivenessCoefficient;
    double DumbTargetEffectivenessCoefficient;
    double DumbTargetSpecialThreatCoefficient;
    double DumbTargetStrengthCoefficient;
    double DumbTargetDistanceCoefficient;
    double EnemyHouseThreatBonus;

    // Veinholes.
    int32_t VeinholeMonsterStrength;
    int32_t MaxVeinholeGrowth;
    int32_t VeinholeGrowthRate;
    int32_t VeinholeShrinkRate;
    int32_t VeinDamage;
    TerrainTypeClass* VeinholeTypeClass;

    // Mirage disguises, queues, waypoint paths, trees, engineers, talk
    // bubbles. Both capture levels take the one key when it is present.
    TypeList<TerrainTypeClass*> DefaultMirageDisguises;
    int32_t InfantryBlinkDisguiseTime;
    int32_t MaximumQueuedObjects;
    int32_t MaxWaypointPathLength;
    int32_t TreeStrength;
    float EngineerCaptureLevel;
    float EngineerCaptureLevelTwo;
    int32_t TalkBubbleTime; // frames

    // ---- [CombatDamage] ----

    // Damage values, scorch marks (smudges of any size, then sizes 1 to 4)
    // and water splashes.
    int32_t AmmoCrateDamage;
    int32_t IonCannonDamage;
    int32_t RailgunDamageRadius;
    int32_t XeloriteExplosionDamage;
    int32_t XeloriteStrength;
    TypeList<SmudgeTypeClass*> Scorches;
    TypeList<SmudgeTypeClass*> Scorches1;
    TypeList<SmudgeTypeClass*> Scorches2;
    TypeList<SmudgeTypeClass*> Scorches3;
    TypeList<SmudgeTypeClass*> Scorches4;
    TypeList<AnimTypeClass*> SplashList;

    // Warheads and weapons by role, and the time bomb.
    WarheadTypeClass* FlameDamage;
    WarheadTypeClass* FlameDamage2;
    WarheadTypeClass* C4Warhead;
    WarheadTypeClass* V3Warhead;
    WarheadTypeClass* DMislWarhead;
    WarheadTypeClass* V3EliteWarhead;
    WarheadTypeClass* DMislEliteWarhead;
    WarheadTypeClass* TavoWarhead;
    bool CanDetonateTimeBomb;
    bool CanDetonateDeathBomb;
    WeaponTypeClass* DeathWeapon;
    int32_t TavoDamage;
    int32_t TavoTimedDelay;
    // The time bomb's icon, "BOMBCURS.SHP" of the cached archives as each
    // reading of [CombatDamage] finds it: null when no cached archive holds
    // it. The view is the rules object's, the bytes the archive's.
    ShapeFile* TavoIcon;
    int32_t TavoIconFlickerRate;
    int32_t IronCurtainDuration;
    WarheadTypeClass* IonCannonWarhead;
    WarheadTypeClass* FirestormWarhead;
    WarheadTypeClass* VeinholeWarhead;

    // The particle systems the game makes by role.
    ParticleSystemTypeClass* DefaultFirestormExplosionSystem;
    ParticleSystemTypeClass* DefaultLargeGreySmokeSystem;
    ParticleSystemTypeClass* DefaultSmallGreySmokeSystem;
    ParticleSystemTypeClass* DefaultSparkSystem;
    ParticleSystemTypeClass* DefaultLargeRedSmokeSystem;
    ParticleSystemTypeClass* DefaultSmallRedSmokeSystem;
    ParticleSystemTypeClass* DefaultDebrisSmokeSystem;
    ParticleSystemTypeClass* DefaultFireStreamSystem;
    ParticleSystemTypeClass* DefaultTestParticleSystem;
    ParticleSystemTypeClass* DefaultRepairParticleSystem;

    // Damage limits, scatter and crush distances (leptons), the player's
    // automatic behaviour.
    bool BerzerkAllowed;
    double TurboBoost;
    int32_t AtomDamage;
    int32_t BallisticScatter;
    int32_t BridgeStrength;
    double C4Delay; // minutes
    int32_t Crush;
    double ExpSpread;
    int32_t FireSupress;
    int32_t HomingScatter;
    int32_t MaxDamage;
    int32_t MinDamage;
    bool XeloriteExplosive;
    bool PlayerAutoCrush;
    bool PlayerReturnFire;
    bool PlayerScatter;
    bool TreeTargeting;
    // A percentage as a fraction of 256 (0 to 255).
    int32_t Incoming;
    int32_t CollapseChance;

    // ---- [Radiation] ----

    int32_t RadDurationMultiple;
    int32_t RadApplicationDelay;
    int32_t RadLevelMax;
    int32_t RadLevelDelay;
    int32_t RadLightDelay;
    double RadLevelFactor;
    double RadLightFactor;
    double RadTintFactor;
    RGBClass RadColor;
    WarheadTypeClass* RadSiteWarhead;

    // ---- [ElevationModel] ----

    // Height levels per step of the range bonus a firer gets over a lower
    // target; a value of 0 or less means no bonus, and the users never
    // divide by it then.
    int32_t ElevationIncrement;
    // Cells of range per step, and the most all steps give.
    double ElevationIncrementBonus;
    double ElevationBonusCap;

    // ---- [WallModel] ----

    bool AlliedWallTransparency;
    double WallPenetratorThreshold;

    // ---- [JumpjetControls] ----

    int32_t JumpjetTurnRate;
    int32_t JumpjetSpeed;
    double JumpjetClimb;
    int32_t JumpjetCruiseHeight;
    double JumpjetAcceleration;
    double JumpjetWobblesPerSecond;
    int32_t JumpjetWobbleDeviation;

    // ---- [AudioVisual] ----

    // The detail control, the harvester unloading, waypoint markers.
    int32_t DetailMinFrameRateNormal;
    int32_t DetailMinFrameRateMovie;
    int32_t DetailBufferZoneWidth;
    UnitTypeClass* UnloadingHarvester;
    int32_t PoseDir;
    AnimTypeClass* DropPodPuff;
    int32_t WaypointAnimationSpeed;

    // Animations by role; "Smoke" fills both smoke fields, which only
    // keep the type alive.
    AnimTypeClass* BarrelExplode;
    TypeList<VoxelAnimTypeClass*> BarrelDebris;
    ParticleSystemTypeClass* BarrelParticle;
    AnimTypeClass* Wake;
    AnimTypeClass* FlamingInfantry;
    AnimTypeClass* NukeTakeOff;
    AnimTypeClass* InfantryHeadPop;
    AnimTypeClass* InfantryNuked;
    AnimTypeClass* Behind;
    AnimTypeClass* VeinAttack;
    TypeList<AnimTypeClass*> DropPod;

    // Sounds as indices in Vocs (-1: none).
    int32_t DigSound;
    int32_t GUIMainButtonSound;
    int32_t GUIBuildSound;
    int32_t GUITabSound;
    int32_t GUIOpenSound;
    int32_t GUICloseSound;
    int32_t GUIMoveOutSound;
    int32_t GUIMoveInSound;
    int32_t GUIComboOpenSound;
    int32_t GUIComboCloseSound;
    int32_t GUICheckboxSound;
    int32_t ScoreAnimSound;
    int32_t CheerSound;
    int32_t DefaultChronoSound;
    int32_t StartPlanningModeSound;
    int32_t EndPlanningModeSound;
    int32_t CrateMoneySound;
    int32_t CrateRevealSound;
    int32_t CrateFireSound;
    int32_t CrateArmourSound;
    int32_t CrateSpeedSound;
    int32_t CrateUnitSound;
    int32_t CratePromoteSound;
    int32_t ImpactWaterSound;
    int32_t ImpactLandSound;
    int32_t SinkingSound;
    int32_t ChronoInSound;
    int32_t ChronoOutSound;
    int32_t BombTickingSound;
    int32_t BombAttachSound;
    int32_t VaskMindControlSound;
    int32_t AddPlanningModeCommandSound;
    int32_t ExecutePlanSound;
    int32_t PlaceBeaconSound;
    int32_t BuildingGarrisonedSound;
    int32_t BuildingAbandonedSound;
    int32_t BuildingRepairedSound;
    int32_t BaseUnderAttackSound;
    int32_t UpgradeVeteranSound;
    int32_t UpgradeEliteSound;
    int32_t CreateUnitSound;
    int32_t CreateInfantrySound;
    int32_t CreateAircraftSound;
    int32_t IFVTransformSound;
    int32_t PsychicSensorDetectSound;
    int32_t SpySatActivationSound;
    int32_t SpySatDeactivationSound;

    // Animations of weapons, teleports and warps.
    AnimTypeClass* Dig;
    AnimTypeClass* IonBlast;
    AnimTypeClass* IonBeam;
    AnimTypeClass* ChronoBeam;
    AnimTypeClass* ChronoBlast;
    AnimTypeClass* ChronoBlastDest;
    AnimTypeClass* ChronoPlacement;
    AnimTypeClass* WarpIn;
    AnimTypeClass* WarpOut;
    AnimTypeClass* WarpAway;
    AnimTypeClass* ChronoSparkle1;
    AnimTypeClass* IronCurtainInvokeAnim;
    AnimTypeClass* WeaponNullifyAnim;
    AnimTypeClass* InfantryExplode;
    AnimTypeClass* AtmosphereEntry;

    // Gates, shroud regrowth, scrolling, the screen shake of a dying
    // vehicle above that strength, and the interface and lobby sounds.
    int32_t GateUp;
    int32_t GateDown;
    bool ShroudGrow;
    double ScrollMultiplier;
    int32_t ShakeScreen;
    int32_t CloakSound;
    int32_t SellSound;
    int32_t GameClosed;
    int32_t IncomingMessage;
    int32_t MessageCharTyped;
    int32_t SystemError;
    int32_t OptionsChanged;
    int32_t GameForming;
    int32_t PlayerLeft;
    int32_t PlayerJoined;
    int32_t Construction;
    TypeList<int32_t> CreditTicks;
    int32_t BuildingDieSound;
    int32_t BuildingSlam;
    int32_t RadarOn;
    int32_t RadarOff;
    int32_t MovieOn;
    int32_t MovieOff;
    int32_t ScoldSound;
    int32_t TeslaCharge;
    int32_t TeslaZap;
    int32_t BuildingDamageSound;
    int32_t ChuteSound;
    int32_t GenericClick;
    int32_t GenericBeep;
    int32_t BuildingDrop;
    int32_t StopSound;
    int32_t GuardSound;
    int32_t ScatterSound;
    int32_t StormSound;
    TypeList<int32_t> LightningSounds;
    int32_t ShellButtonSlideSound;

    // Animation lists by role, and fires, flashes and parachutes.
    TypeList<AnimTypeClass*> TreeFire;
    TypeList<AnimTypeClass*> DeadBodies;
    TypeList<AnimTypeClass*> MetallicDebris;
    TypeList<AnimTypeClass*> BridgeExplosions;
    TypeList<AnimTypeClass*> DamageFireTypes;
    TypeList<AnimTypeClass*> WeatherConClouds;
    TypeList<AnimTypeClass*> WeatherConBolts;
    AnimTypeClass* WeatherConBoltExplosion;
    TypeList<AnimTypeClass*> OnFire;
    AnimTypeClass* Smoke;
    AnimTypeClass* Smoke2;
    AnimTypeClass* FirestormActiveAnim;
    AnimTypeClass* FirestormIdleAnim;
    AnimTypeClass* FirestormAirAnim;
    AnimTypeClass* FirestormGroundAnim;
    AnimTypeClass* MoveFlash;
    int32_t EliteFlashTimer;
    AnimTypeClass* Parachute;
    AnimTypeClass* BombParachute;
    AnimTypeClass* SmallFire;
    AnimTypeClass* LargeFire;

    // Allies' buildings see for the player; the health ratios of the red
    // and yellow conditions; the drop zone; health bars of enemies; what an
    // arcing projectile falls by per frame. Times are in minutes.
    bool AllyReveal;
    double ConditionRed;
    double ConditionYellow;
    int32_t DropZoneRadius;
    AnimTypeClass* DropZoneAnim;
    bool EnemyHealth;
    int32_t Gravity;
    double IdleActionFrequency;
    double MessageDelay;
    double MovieTime;
    bool NamedCivilians;
    double SavourDelay;
    double ShroudRate;
    double FogRate;
    double VeinGrowthRate;
    double IceGrowthRate;
    int32_t IceSolidifyFrameTime;
    TypeList<int32_t> IceCrackSounds;
    double AmbientChangeRate;
    double AmbientChangeStep;
    double SpeakDelay;
    double TimerWarning;

    // Extra light in thousandths, colours and the resource twinkle.
    int32_t ExtraUnitLight;
    int32_t ExtraInfantryLight;
    int32_t ExtraAircraftLight;
    AnimTypeClass* EMPulseSparkles;
    RGBClass LocalRadarColor;
    RGBClass LineTrailColorOverride;
    RGBClass ChronoBeamColor;
    int32_t OreTwinkleChance;
    AnimTypeClass* OreTwinkle;

    // ---- [AI] ----

    // The buildings the computer's base planner builds for each role.
    TypeList<BuildingTypeClass*> BuildConst;
    TypeList<BuildingTypeClass*> BuildPower;
    TypeList<BuildingTypeClass*> BuildRefinery;
    TypeList<BuildingTypeClass*> BuildBarracks;
    TypeList<BuildingTypeClass*> BuildTech;
    TypeList<BuildingTypeClass*> BuildWeapons;
    TypeList<BuildingTypeClass*> BuildDefense;
    TypeList<BuildingTypeClass*> BuildPDefense;
    TypeList<BuildingTypeClass*> BuildAA;
    TypeList<BuildingTypeClass*> BuildHelipad;
    TypeList<BuildingTypeClass*> BuildRadar;
    TypeList<BuildingTypeClass*> ConcreteWalls;
    TypeList<BuildingTypeClass*> NSGates;
    TypeList<BuildingTypeClass*> EWGates;
    TypeList<BuildingTypeClass*> BuildNavalYard;
    TypeList<BuildingTypeClass*> BuildDummy;
    TypeList<BuildingTypeClass*> NeutralTechBuildings;

    // The computer player's planning: times in minutes, resource scans in
    // leptons, shares and limits of each kind of building, coefficients.
    double AttackInterval;
    double AttackDelay;
    double PatrolScan;
    int32_t CreditReserve;
    double PathDelay;
    int32_t BlockagePathDelay;
    int32_t XeloriteNearScan;
    int32_t XeloriteFarScan;
    double AutocreateTime;
    int32_t InfantryReserve;
    int32_t InfantryBaseMult;
    int32_t PowerSurplus;
    int32_t BaseSizeAdd;
    double RefineryRatio;
    int32_t RefineryLimit;
    double BarracksRatio;
    int32_t BarracksLimit;
    double WarRatio;
    int32_t WarLimit;
    double DefenseRatio;
    int32_t DefenseLimit;
    double AARatio;
    int32_t AALimit;
    double TeslaRatio;
    int32_t TeslaLimit;
    double HelipadRatio;
    int32_t HelipadLimit;
    double AirstripRatio;
    int32_t AirstripLimit;
    bool CompEasyBonus;
    bool Paranoid;
    double PowerEmergency;
    int32_t AIBaseSpacing;
    double ULAWallDefense;
    double ULAWallDefenseCoefficient;
    double VexBaseDefenseCoefficient;
    double ULABaseDefenseCoefficient;
    int32_t MaximumBaseDefenseValue;
    int32_t ComputerBaseDefenseResponse;

    // ---- [IQ] ----

    // The least IQ at which a house's objects do each thing by themselves;
    // MaxIQLevels is the IQ of a computer house and the highest a scenario
    // may give.
    int32_t MaxIQLevels;
    int32_t SuperWeapons;
    int32_t Production;
    int32_t GuardArea;
    int32_t RepairSell;
    int32_t AutoCrush;
    int32_t Scatter;
    int32_t ContentScan;
    int32_t Aircraft;
    int32_t Harvester;
    int32_t SellBack;

    // ---- [MultiplayerDialogSettings] ----

    // Limits and first choices of the multiplayer set-up.
    int32_t MinMoney;
    int32_t Money;
    int32_t MaxMoney;
    int32_t MoneyIncrement;
    int32_t MinUnitCount;
    int32_t UnitCount;
    int32_t MaxUnitCount;
    int32_t TechLevel;
    int32_t GameSpeed;
    int32_t AIDifficulty;
    int32_t AIPlayers;
    // The game option switches, one byte each in this order.
    bool BridgeDestruction;
    bool ShadowGrow;
    bool Shroud;
    bool Bases;
    bool XeloriteGrows;
    bool Crates;
    bool CaptureTheFlag;
    bool HarvesterTruce;
    bool MultiEngineer;
    bool AlliesAllowed;
    bool ShortGame;
    bool FogOfWar;
    bool MCVRedeploys;
    bool SuperWeaponsAllowed;
    bool BuildOffAlly;

    // ---- [SpecialWeapons] ----

    TypeList<BuildingTypeClass*> HSBuilding;
    WarheadTypeClass* NukeWarhead;
    BulletTypeClass* NukeProjectile;
    BulletTypeClass* NukeDown;
    WarheadTypeClass* EMPulseWarhead;
    BulletTypeClass* EMPulseProjectile;

    // ---- [CrateRules] ----

    // Free construction vehicles; the overlays of silver, wooden and water
    // crates; the healing crate's sound; how many crates, the radius of
    // their effects, minutes until one comes back; the unit crate's vehicle
    // and the money crate's sum alone; the powerups of the three crates.
    bool FreeMCV;
    OverlayTypeClass* WoodCrateImg;
    OverlayTypeClass* CrateImg;
    OverlayTypeClass* WaterCrateImg;
    int32_t HealCrateSound;
    int32_t CrateMinimum;
    int32_t CrateMaximum;
    int32_t CrateRadius;
    double CrateRegen;
    UnitTypeClass* UnitCrateType;
    int32_t SoloCrateMoney;
    int32_t SilverCrate;
    int32_t WoodCrate;
    int32_t WaterCrate;

    // ---- Outside the key tables ----

    // The movie names Movies appended to MovieNames; owned.
    TypeList<char*> MovieCopies;

    // Easy, Normal and Difficult.
    DifficultyRecord Difficulties[DIFFICULTY_COUNT];
    // From [Maximums].
    int32_t MaxPlayers;
    // What no key sets: the sound of the order to let occupants out (-1:
    // none), the radius an aircraft searches around its target, and the
    // health ratio of the green condition (1.0, set again by each reading
    // of [AudioVisual]).
    int32_t OccupantsExitSound;
    int32_t AircraftSearchRadius;
    double ConditionGreen;
};

// Null until start-up creates the rules.
extern RulesClass* Rules;
// The art INI and the AI INI.
extern GameINIClass ArtINI;
extern GameINIClass AIINI;
// The rules INI chosen at start-up.
extern GameINIClass RulesINI;

// The identifiers that tell whether two players run with the same game
// data: each INI's GameINIClass::Get_Unique_ID. Mode_INIs_Unique_ID adds,
// wrapping in 32 bits, RulesINI's, that of the INI of every game mode
// numbered 1 to the mode count, and CoopCamp_INI_Unique_ID.
uint32_t Rule_INI_Unique_ID();
uint32_t Art_INI_Unique_ID();
uint32_t Mode_INIs_Unique_ID();
// Empties ArtINI and loads "ART.INI" into it again; without the file it
// stays empty.
void Reload_Art_INI();
