/*
 * Sets up the data shared by combat object types and answers questions about price, repair,
 * refund, cameo, footprint and weapon slots. The constructor gives the fields defaults and enters
 * the type in two global lists; the destructor takes it out again. In between, the fields are
 * filled by reading INI data or loading a save, and the queries here combine them with global
 * state such as Rules, Session, PlayerPtr and TacticalMap. The same type can therefore give
 * different answers as that state changes, and Rules must exist before prices or repairs are asked
 * for.
 */
#include "objects/core/techno_type.h"

#include <new>
#include <numbers>

#include "ai/house.h"
#include "app/globals.h"
#include "display/tactical.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "graphics/shape/shape.h"
#include "locomotion/teleport_locomotion.h"
#include "map/cell.h"
#include "map/map.h"
#include "net/session/session.h"
#include "objects/core/detach.h"
#include "rules/building_type.h"
#include "rules/rules.h"
#include "rules/weapon_type.h"

namespace {

// The owner set of a type every country may own.
constexpr uint32_t ALL_COUNTRIES = 0x7FFFFFFFu;

// The shared last step of the price, repair and smoke calculations: the fraction is dropped and
// the result narrowed to 32 bits, so 2.9 becomes 2.
int32_t Truncated(double value)
{
    return static_cast<int32_t>(Float_To_Long(value));
}

// Record is deduced with its constness, so one bounds check serves both the const and the
// non-const accessors of the normal and elite arrays. Index 14 is the last that gives a record; -1
// and 15 give null.
template <class Record>
Record* Record_Of(Record (&records)[TechnoTypeClass::MAX_WEAPONS], int32_t index)
{
    return index >= 0 && index < TechnoTypeClass::MAX_WEAPONS ? &records[index] : nullptr;
}

}  // namespace

TechnoTypeClass::TechnoTypeClass(const char* name, ::SpeedType speed)
    : ObjectTypeClass(name)
    , WalkRate(1)
    , IdleRate(0)
    , VeteranAbilities()
    , EliteAbilities()
    , SpecialThreatValue(0.0)
    , MyEffectivenessCoefficient(0.0)
    , TargetEffectivenessCoefficient(0.0)
    , TargetSpecialThreatCoefficient(0.0)
    , TargetStrengthCoefficient(0.0)
    , TargetDistanceCoefficient(0.0)
    , ThreatAvoidanceCoefficient(0.0)
    , SlowdownDistance(500)
    , DeaccelerationFactor(0.002)
    , AccelerationFactor(0.03)
    , CloakingSpeed(7)
    , DebrisTypes()
    , DebrisMaximums()
    , Locomotor(TeleportLocomotionClass::ClassID)
    , Weight(1.0)
    , PhysicalSize(2.0)
    , Size(1.0)
    , SizeLimit(0.0)
    , HoverAttack(false)
    , VHPScan(0)
    , RollAngle(std::numbers::pi / 6.0)
    , PitchSpeed(0.25)
    , PitchAngle(std::numbers::pi / 9.0)
    , BuildLimit(INT32_MAX)
    , Category(-1)
    , DeployTime(0.0)
    , FireAngle(8)
    , PipScale(PIP_NONE)
    , PipWrap(0)
    , Dock()
    , DeploysInto(nullptr)
    , UndeploysInto(nullptr)
    , AuxSound1(-1)
    , AuxSound2(-1)
    , CreateSound(-1)
    , DamageSound(-1)
    , ImpactWaterSound(-1)
    , ImpactLandSound(-1)
    , CrashingSound(-1)
    , SinkingSound(-1)
    , VoiceFalling(-1)
    , VoiceCrashing(-1)
    , VoiceSinking(-1)
    , VoiceEnter(-1)
    , VoiceCapture(-1)
    , TurretRotateSound(-1)
    , EnterTransportSound(-1)
    , LeaveTransportSound(-1)
    , DeploySound(-1)
    , UndeploySound(-1)
    , ChronoInSound(-1)
    , ChronoOutSound(-1)
    , MovementZone(MZONE_NORMAL)
    , GuardRange(0)
    , MaxDebris(0)
    , MinDebris(0)
    , Passengers(0)
    , Sight(0)
    , RevealToAll(false)
    , SensorsSight(0)
    , DetectDisguiseRange(0)
    , BombSight(0)
    , LeadershipRating(5)
    , NavalTargeting(0)
    , LandTargeting(0)
    , Cost(0)
    , Soylent(0)
    , FlightLevel(-1)
    , TechLevel(255)
    , ThreatPosed(0)
    , Points(0)
    , Speed(0)
    , SpeedType(speed)
    , InitialAmmo(-1)
    , Ammo(-1)
    , IFVMode(0)
    , AirRangeBonus(0)
    , Reload(0)
    , EmptyReload(-1)
    , ReloadIncrement(0)
    , RadialFireSegments(0)
    , DeployFireWeapon(1)
    , DeployFire(false)
    , MobileFire(true)
    , OpportunityFire(false)
    , DistributedFire(false)
    , DamageReducesReadiness(false)
    , ReadinessReductionMultiplier(0.0f)
    , UnloadingClass(nullptr)
    , AttackFriendlies(false)
    , AttackCursorOnFriendlies(false)
    , UndeployDelay(-1)
    , PreventAttackMove(false)
    , Owner(0)
    , AIBasePlanningSide(-1)
    , StupidHunt(false)
    , AllowedToStartInMultiplayer(true)
    , CameoName()
    , CameoImage(nullptr)
    , AltCameoName()
    , AltCameoImage(nullptr)
    , RotCount(0)
    , ROT(0)
    , TurretOffset(0)
    , NaturalParticleSystem(nullptr)
    , NaturalParticleLocation(0, 0, 0)
    , DamageSmokeOffset(0, 0, 0)
    , DamSmkOffScrnRel(false)
    , DestroySmokeOffset(0, 0, 0)
    , RefnSmokeOffsetOne(0, 0, 0)
    , RefnSmokeOffsetTwo(0, 0, 0)
    , ShadowIndex(0)
    , Storage(0)
    , TurretNotExportedOnGround(false)
    , Gunner(false)
    , HasTurretTooltips(false)
    , TurretCount(0)
    , WeaponCount(0)
    , IsChargeTurret(false)
    , Weapons()
    , ClearAllWeapons(false)
    , EliteWeapons()
    , TypeImmune(false)
    , MoveToShroud(true)
    , Trainable(true)
    , TargetLaser(false)
    , ImmuneToVeins(false)
    , XeloriteHeal(false)
    , CloakStop(false)
    , IsTrain(false)
    , IsDropship(false)
    , ToProtect(false)
    , Disableable(true)
    , DoubleOwned(false)
    , Invisible(false)
    , RadarVisible(false)
    , HasDamagingPrimary(false)
    , Sensors(false)
    , Nominal(false)
    , Turret(false)
    , TurretRecoil(true)
    , TurretRecoilData()
    , BarrelRecoilData()
    , Repairable(true)
    , Crewed(false)
    , Naval(false)
    , Remapable(false)
    , Cloakable(false)
    , GapGenerator(false)
    , GapRadiusInCells(0)
    , SuperGapRadiusInCells(0)
    , Teleporter(false)
    , SelfHealing(false)
    , Explodes(false)
    , DeathWeapon(nullptr)
    , DeathWeaponDamageModifier(1.0f)
    , NoAutoFire(false)
    , TurretSpins(false)
    , Normalized(false)
    , ManualReload(false)
    , VisibleLoad(false)
    , LightningRod(false)
    , HunterSeeker(false)
    , Crusher(false)
    , TiltsWhenCrushes(true)
    , IsSubterranean(false)
    , AutoCrush(false)
    , CanDisguise(false)
    , PermaDisguise(false)
    , DetectDisguise(false)
    , DisguiseWhenStill(false)
    , CanApproachTarget(true)
    , CanRecalcApproachTarget(true)
    , ImmuneToPsionics(false)
    , ImmuneToRadiation(false)
    , Parasiteable(false)
    , DefaultToGuardArea(false)
    , Warpable(true)
    , ReselectIfLimboed(false)
    , RejoinTeamIfLimboed(false)
    , Spawned(false)
    , Spawns(nullptr)
    , SpawnsNumber(0)
    , SpawnRegenRate(0)
    , SpawnReloadRate(0)
    , MissileSpawn(false)
    , Underwater(false)
    , BalloonHover(false)
    , SuppressionThreshold(0)
    , JumpjetTurnRate(4)
    , JumpjetSpeed(14)
    , JumpjetClimb(5.0f)
    , JumpjetCrash(5.0f)
    , JumpjetHeight(500)
    , JumpjetAccel(2.0f)
    , JumpjetWobbles(0.15f)
    , JumpjetNoWobbles(false)
    , JumpjetDeviation(40)
    , JumpJet(false)
    , Crashable(false)
    , ConsideredAircraft(false)
    , Organic(false)
    , NoShadow(false)
    , CanPassiveAquire(true)
    , CanRetaliate(true)
    , RequiresStolenSovietTech(false)
    , RequiresStolenAlliedTech(false)
    , RequiredHouses(0xFFFFFFFFu)
    , ForbiddenHouses(0xFFFFFFFFu)
    , IsSelectableCombatant(false)
    , Accelerates(true)
    , DisableVoxelCache(false)
    , DisableShadowCache(false)
    , ZFudgeCliff(10)
    , ZFudgeColumn(5)
    , ZFudgeTunnel(10)
    , ZFudgeBridge(0)
    , PaletteName()
    , PaletteScheme(nullptr)
{
    // Value initialisation would leave 0 here, which is a real turret number; -1 has to be written
    // in to mean that no turret is assigned.
    for (int32_t& turret : WeaponTurretIndex) {
        turret = -1;
    }
    // Combat objects think every frame.
    IsLogicObject = true;
    // Joining comes last, when the fields already hold their defaults, so code walking either list
    // finds a filled-in type. The casts match the element type of each list.
    Add_Growing(TypeTrackers, static_cast<AbstractClass*>(this));
    Add_Growing(TechnoTypeRegistry, static_cast<TechnoTypeClass*>(this));
}

TechnoTypeClass::~TechnoTypeClass()
{
    // Undoes the two appends of the constructor, before the cameo views go, so neither list still
    // leads to this type while its pictures are being deleted.
    Unlist_Type(TypeTrackers, this);
    Unlist_Type(TechnoTypeRegistry, this);
    // The views only: the bytes are the archives'.
    delete CameoImage;
    // Often null, since only types with an alternate cameo get one; deleting null does nothing.
    delete AltCameoImage;
}

uint32_t TechnoTypeClass::Get_Ownable() const
{
    // The override is worked out at each call and Owner itself is left as read, so the same type
    // answers with its own set again in a GAME_NORMAL session.
    if (DoubleOwned && Session.Type != GAME_NORMAL) {
        return ALL_COUNTRIES;
    }
    return Owner;
}

int32_t TechnoTypeClass::Max_Pips() const
{
    // Ammo and Passengers are handed back as stored, so a type left at the default Ammo of -1
    // answers -1 under PIP_AMMO. The other two scales have fixed lengths.
    switch (PipScale) {
    case PIP_AMMO:
        return Ammo;
    case PIP_XELORITE:
        return 5;
    case PIP_PASSENGERS:
        return Passengers;
    case PIP_POWER:
        return 10;
    default:
        return 0;
    }
}

int32_t TechnoTypeClass::Cost_Of(HouseClass* house) const
{
    if (house == nullptr) {
        return Raw_Cost();
    }
    // The product is formed in float and then cut: a cost of 999 with a multiplier of 0.5 gives
    // 499.5, so 499.
    return Truncated(static_cast<float>(Raw_Cost()) * house->Cost_Multiplier(this));
}

int32_t TechnoTypeClass::Scaled_Cost() const
{
    // Uses the Cost field directly instead of the virtual Raw_Cost, so an override of Raw_Cost
    // does not alter the build time. Cost 1000 with a BuildSpeed of 0.5 gives 450.
    return Truncated(Cost * Rules->BuildSpeed * 0.9);
}

const ShapeFile* TechnoTypeClass::Get_Cameo() const
{
    // The answer depends on the local player's house, so it may differ between machines in one
    // game and must not steer game logic. Without a player, an alternate picture or the Trainable
    // flag, the normal cameo is used, which may itself be null.
    if (PlayerPtr != nullptr && AltCameoImage != nullptr && Trainable) {
        const RTTIType kind = Get_RTTI();
        if ((PlayerPtr->InfantryStartVeteran && kind == RTTI_INFANTRYTYPE) ||
            (PlayerPtr->VehiclesStartVeteran && kind == RTTI_UNITTYPE)) {
            return AltCameoImage;
        }
    }
    return CameoImage;
}

bool TechnoTypeClass::Is_Ground_Foot_Type() const
{
    return true;
}

bool TechnoTypeClass::Can_Attack_Move() const
{
    // Looks at the normal primary slot alone; a type armed only in its secondary or elite slots
    // answers false.
    return Weapons[0].Weapon != nullptr && !PreventAttackMove;
}

bool TechnoTypeClass::Can_Occupy_Footprint(const Cell& cell, HouseClass* house) const
{
    if (cell == Cell()) {
        return false;
    }
    // The kind decides which test each cell gets, and it is also what makes the casts to
    // BuildingTypeClass below valid.
    const bool building = Get_RTTI() == RTTI_BUILDINGTYPE;
    bool passed = false;
    bool failed = false;
    // The list holds offsets from the origin and ends at an entry whose X and Y are both
    // CELL_LIST_END. One matching coordinate is not the end, hence the "or" in the condition.
    for (const Cell* offset = Occupy_List(true); offset->X != CELL_LIST_END || offset->Y != CELL_LIST_END;
         ++offset) {
        Cell at = cell;
        at += *offset;
        const CellClass* here = TheMap[at];
        // Both outcomes are recorded instead of stopping at the first blocked cell, because the
        // two kinds of answer below need different ones: with three clear cells and one blocked,
        // both flags end up true.
        const bool clear = building
                               ? here->Can_Place_Building(SpeedType, static_cast<const BuildingTypeClass*>(this), house)
                               : here->Is_Clear_To_Move(SpeedType, false, false, -1, 0, -1, true);
        (clear ? passed : failed) = true;
    }
    // A building that turns into a tile needs only one cell it may stand on.
    if (building && static_cast<const BuildingTypeClass*>(this)->ToTile != nullptr) {
        return passed;
    }
    // With no cells in the list nothing has failed, so a type that reaches this line fits.
    return !failed;
}

int32_t TechnoTypeClass::Raw_Cost() const
{
    return Cost;
}

int32_t TechnoTypeClass::Repair_Step_Cost() const
{
    const int32_t step = Rules->RepairStep;
    // No step, or a step larger than the whole strength, leaves nothing to
    // divide by: the cheapest step.
    const int32_t steps = step != 0 ? Strength / step : 0;
    if (steps == 0) {
        return 1;
    }
    // The price is divided by the number of steps in integers before the percentage applies.
    // Strength 400 with a step of 8 makes 50 steps; a price of 700 gives 14 per step, and a
    // RepairPercent of 0.25 makes that 3.5, so 3. A price of 30 gives 0 per step, which the next
    // line lifts to 1.
    const int32_t cost = Truncated((Raw_Cost() / steps) * Rules->RepairPercent);
    return cost < 1 ? 1 : cost;
}

int32_t TechnoTypeClass::Repair_Step() const
{
    return Rules->RepairStep;
}

int32_t TechnoTypeClass::Refund_Amount(HouseClass* house, bool full) const
{
    const float share = full ? 1.0f : static_cast<float>(Rules->RefundPercent);
    // Without a house there is no multiplier and no owner to ask, so only the price and the share
    // count; Soylent is not looked at on this path.
    if (house == nullptr) {
        return Truncated(static_cast<float>(Raw_Cost()) * share);
    }
    const float multiplier = house->Cost_Multiplier(this);
    // Soylent still goes through the house's multiplier, but neither the refund share nor `full`
    // touches it.
    if (Soylent != 0) {
        return Truncated(static_cast<float>(Soylent) * multiplier);
    }
    // Truncated once after the multiplier and again after the share. Price 1001, multiplier 0.75
    // and share 0.5 give 750, then 375; a house not under human control stops at 750.
    int32_t value = Truncated(static_cast<float>(Raw_Cost()) * multiplier);
    if (house->Is_Human_Control()) {
        value = Truncated(static_cast<float>(value) * share);
    }
    return value;
}

int32_t TechnoTypeClass::Get_Flight_Level() const
{
    // Only -1 means "not set"; a FlightLevel of 0 is a real level and is returned as it is.
    return FlightLevel == -1 ? Rules->FlightLevel : FlightLevel;
}

WeaponStruct* TechnoTypeClass::Weapon_Record(int32_t index)
{
    return Record_Of(Weapons, index);
}

const WeaponStruct* TechnoTypeClass::Weapon_Record(int32_t index) const
{
    return Record_Of(Weapons, index);
}

WeaponStruct* TechnoTypeClass::Elite_Weapon_Record(int32_t index)
{
    return Record_Of(EliteWeapons, index);
}

const WeaponStruct* TechnoTypeClass::Elite_Weapon_Record(int32_t index) const
{
    return Record_Of(EliteWeapons, index);
}

void TechnoTypeClass::Set_Weapon_Turret(int32_t turret, int32_t weapon)
{
    if (weapon >= 0 && weapon < MAX_WEAPONS) {
        WeaponTurretIndex[weapon] = turret;
    }
}

int32_t TechnoTypeClass::Get_Weapon_Turret(int32_t weapon) const
{
    return weapon >= 0 && weapon < MAX_WEAPONS ? WeaponTurretIndex[weapon] : -1;
}

bool TechnoTypeClass::Fires_Two_Shots() const
{
    const WeaponTypeClass* primary = Weapons[0].Weapon;
    const WeaponTypeClass* secondary = Weapons[1].Weapon;
    // Has to come before the comparison below: with both slots empty the two null pointers would
    // be equal and an unarmed type would count as firing twice.
    if (primary == nullptr) {
        return false;
    }
    return secondary == primary || primary->Burst > 1 || (secondary != nullptr && secondary->Burst > 1);
}

Coordinate& TechnoTypeClass::Damage_Smoke_Offset(Coordinate& out) const
{
    // The stored value is written first, so that the early return already leaves a complete answer
    // in `out`.
    out = DamageSmokeOffset;
    if (!DamSmkOffScrnRel || TacticalMap == nullptr) {
        return out;
    }
    const Point2D leptons = TacticalMap->Pixel_To_Coord2D(Point2D(DamageSmokeOffset.X, DamageSmokeOffset.Y));
    // Height is spread over all three axes. With Z at 10 the rise is 100: X and Y each drop by
    // 100, and Z becomes about -82, from the square root of 20000 (141.4) times 0.58. The 64-bit
    // type matters because the square outgrows 32 bits early: a Z of 5000 already gives
    // 5,000,000,000.
    const int64_t rise = int64_t(10) * DamageSmokeOffset.Z;
    const int32_t height = Truncated(Fast_Sqrt(static_cast<double>(2 * rise * rise)) * 0.58);
    out.X = leptons.X - static_cast<int32_t>(rise);
    out.Y = leptons.Y - static_cast<int32_t>(rise);
    out.Z = DamageSmokeOffset.Z >= 0 ? -height : height;
    return out;
}

ShapeFile* Fetch_Cached_Picture(const char* base)
{
    char name[ObjectTypeClass::IMAGE_NAME_LENGTH + 16];
    const void* data = nullptr;
    int32_t size = 0;
    if (!Art_File_Name(name, sizeof(name), base, "", "SHP") || !Fetch_Cached_Shape(name, data, size)) {
        return nullptr;
    }
    // The caller owns the returned view and must delete it, as the type's destructor does with its
    // cameos. A failed allocation gives null, the same answer as a missing picture.
    return new (std::nothrow) ShapeFile(data, size);
}
