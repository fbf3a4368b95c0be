/*
 * Carries a techno type through its binary save and load, measures its size in the stream, removes
 * its references to a departing object and folds its values into a checksum. One template walks
 * the plain fields and another walks the variable-length lists, and each serves both directions,
 * so writer and reader cannot drift apart. A load reads the fields, checks the values used as
 * indexes, reads the lists, and then rebuilds the pictures and palette scheme from the art
 * settings. The order of fields and lists is the stream layout itself, so moving, adding or
 * removing one changes the format for every value after it.
 */
#include <algorithm>

#include "app/globals.h"
#include "foundation/crc.h"
#include "graphics/shape/color_scheme.h"
#include "graphics/shape/shape.h"
#include "io/text/game_ini.h"
#include "objects/core/save_stream.h"
#include "objects/core/swizzle.h"
#include "objects/core/techno_type.h"
#include "rules/aircraft_type.h"
#include "rules/anim_type.h"
#include "rules/building_type.h"
#include "rules/ini_getters.h"
#include "rules/particle_system_type.h"
#include "rules/rules.h"
#include "rules/type_fields.h"
#include "rules/unit_type.h"
#include "rules/voxel_anim_type.h"
#include "rules/weapon_type.h"

namespace {

using T = TechnoTypeClass;

// The records as their fields in order; the same template saves and loads.
template <class Stream, class... Fields>
void Transfer_Each(Stream& stream, Fields&... fields);

// The constraint strips const before comparing, so one overload takes both a const and a mutable
// record. Other types fall through to whichever Transfer overload matches them.
template <class Stream, class C>
    requires std::is_same_v<std::remove_const_t<C>, Coordinate>
void Transfer(Stream& stream, C& coord)
{
    Transfer_Each(stream, coord.X, coord.Y, coord.Z);
}

template <class Stream, class C>
    requires std::is_same_v<std::remove_const_t<C>, CLSID>
void Transfer(Stream& stream, C& id)
{
    // Going member by member makes the layout depend on the members and not on how the struct sits
    // in memory: 4 + 2 + 2 bytes here, then the 8 single bytes of Data4, 16 in all.
    Transfer_Each(stream, id.Data1, id.Data2, id.Data3);
    for (auto& byte : id.Data4) {
        Transfer(stream, byte);
    }
}

template <class Stream, class W>
    requires std::is_same_v<std::remove_const_t<W>, WeaponStruct>
void Transfer(Stream& stream, W& weapon)
{
    // Each member goes back through overload resolution, so a member that is itself a record is
    // broken down in turn by its own overload.
    Transfer_Each(stream, weapon.Weapon, weapon.FLH, weapon.BarrelLength, weapon.BarrelThickness,
                  weapon.TurretLocked);
}

template <class Stream, class R>
    requires std::is_same_v<std::remove_const_t<R>, RecoilData>
void Transfer(Stream& stream, R& recoil)
{
    // These four members are the whole stored form of a recoil record, in this order; the turret
    // and the barrel each have one.
    Transfer_Each(stream, recoil.Travel, recoil.CompressFrames, recoil.RecoverFrames, recoil.HoldFrames);
}

// Defined after the overloads above, which it must see.
template <class Stream, class... Fields>
void Transfer_Each(Stream& stream, Fields&... fields)
{
    (Transfer(stream, fields), ...);
}

// Arrays entry by entry.
template <class Stream, class Value>
void Transfer_All(Stream& stream, Value& values)
{
    // No count is transferred, because both sides take the length from the array's type. Changing
    // the size of such an array therefore shifts everything that follows it in the stream.
    for (auto& value : values) {
        Transfer(stream, value);
    }
}

// The fields after the object type's part, in declaration order, for saving
// and loading alike. The lists follow in List_Order; pictures and the
// palette's scheme are fetched again, never saved.
template <class Stream, class Type>
void Transfer_Fields(Stream& stream, Type& t)
{
    // The transfer is split into several calls because arrays need Transfer_All while single
    // values go through Transfer_Each. The calls must stay in this sequence, since nothing between
    // the values marks which field comes next.
    Transfer_Each(stream, t.WalkRate, t.IdleRate);
    Transfer_All(stream, t.VeteranAbilities);
    Transfer_All(stream, t.EliteAbilities);
    Transfer_Each(stream, t.SpecialThreatValue, t.MyEffectivenessCoefficient, t.TargetEffectivenessCoefficient,
                  t.TargetSpecialThreatCoefficient, t.TargetStrengthCoefficient, t.TargetDistanceCoefficient,
                  t.ThreatAvoidanceCoefficient, t.SlowdownDistance, t.DeaccelerationFactor, t.AccelerationFactor,
                  t.CloakingSpeed, t.Locomotor, t.Weight, t.PhysicalSize, t.Size, t.SizeLimit, t.HoverAttack, t.VHPScan,
                  t.RollAngle, t.PitchSpeed, t.PitchAngle, t.BuildLimit, t.Category, t.DeployTime, t.FireAngle,
                  t.PipScale, t.PipWrap, t.DeploysInto, t.UndeploysInto, t.AuxSound1, t.AuxSound2, t.CreateSound,
                  t.DamageSound, t.ImpactWaterSound, t.ImpactLandSound, t.CrashingSound, t.SinkingSound, t.VoiceFalling,
                  t.VoiceCrashing, t.VoiceSinking, t.VoiceEnter, t.VoiceCapture, t.TurretRotateSound,
                  t.EnterTransportSound, t.LeaveTransportSound, t.DeploySound, t.UndeploySound, t.ChronoInSound,
                  t.ChronoOutSound, t.MovementZone, t.GuardRange, t.MaxDebris, t.MinDebris, t.Passengers, t.Sight,
                  t.RevealToAll, t.SensorsSight, t.DetectDisguiseRange, t.BombSight, t.LeadershipRating,
                  t.NavalTargeting, t.LandTargeting, t.Cost, t.Soylent, t.FlightLevel, t.TechLevel, t.ThreatPosed,
                  t.Points, t.Speed, t.SpeedType, t.InitialAmmo, t.Ammo, t.IFVMode, t.AirRangeBonus, t.Reload,
                  t.EmptyReload, t.ReloadIncrement, t.RadialFireSegments, t.DeployFireWeapon, t.DeployFire,
                  t.MobileFire, t.OpportunityFire, t.DistributedFire, t.DamageReducesReadiness,
                  t.ReadinessReductionMultiplier, t.UnloadingClass, t.AttackFriendlies, t.AttackCursorOnFriendlies,
                  t.UndeployDelay, t.PreventAttackMove, t.Owner, t.AIBasePlanningSide, t.StupidHunt,
                  t.AllowedToStartInMultiplayer, t.CameoName, t.AltCameoName, t.RotCount, t.ROT, t.TurretOffset,
                  t.NaturalParticleSystem, t.NaturalParticleLocation, t.DamageSmokeOffset, t.DamSmkOffScrnRel,
                  t.DestroySmokeOffset, t.RefnSmokeOffsetOne, t.RefnSmokeOffsetTwo, t.ShadowIndex, t.Storage,
                  t.TurretNotExportedOnGround, t.Gunner, t.HasTurretTooltips, t.TurretCount, t.WeaponCount,
                  t.IsChargeTurret);
    // ClearAllWeapons sits between the normal and the elite weapons in the stream, so the two
    // weapon arrays cannot be merged into one step.
    Transfer_All(stream, t.WeaponTurretIndex);
    Transfer_All(stream, t.Weapons);
    Transfer(stream, t.ClearAllWeapons);
    Transfer_All(stream, t.EliteWeapons);
    Transfer_Each(stream, t.TypeImmune, t.MoveToShroud, t.Trainable, t.TargetLaser, t.ImmuneToVeins, t.XeloriteHeal,
                  t.CloakStop, t.IsTrain, t.IsDropship, t.ToProtect, t.Disableable, t.DoubleOwned, t.Invisible,
                  t.RadarVisible, t.HasDamagingPrimary, t.Sensors, t.Nominal, t.Turret, t.TurretRecoil,
                  t.TurretRecoilData, t.BarrelRecoilData, t.Repairable, t.Crewed, t.Naval, t.Remapable, t.Cloakable,
                  t.GapGenerator, t.GapRadiusInCells, t.SuperGapRadiusInCells, t.Teleporter, t.SelfHealing, t.Explodes,
                  t.DeathWeapon, t.DeathWeaponDamageModifier, t.NoAutoFire, t.TurretSpins, t.Normalized, t.ManualReload,
                  t.VisibleLoad, t.LightningRod, t.HunterSeeker, t.Crusher, t.TiltsWhenCrushes, t.IsSubterranean,
                  t.AutoCrush, t.CanDisguise, t.PermaDisguise, t.DetectDisguise, t.DisguiseWhenStill,
                  t.CanApproachTarget, t.CanRecalcApproachTarget, t.ImmuneToPsionics, t.ImmuneToRadiation,
                  t.Parasiteable, t.DefaultToGuardArea, t.Warpable, t.ReselectIfLimboed, t.RejoinTeamIfLimboed,
                  t.Spawned, t.Spawns, t.SpawnsNumber, t.SpawnRegenRate, t.SpawnReloadRate, t.MissileSpawn,
                  t.Underwater, t.BalloonHover, t.SuppressionThreshold, t.JumpjetTurnRate, t.JumpjetSpeed,
                  t.JumpjetClimb, t.JumpjetCrash, t.JumpjetHeight, t.JumpjetAccel, t.JumpjetWobbles, t.JumpjetNoWobbles,
                  t.JumpjetDeviation, t.JumpJet, t.Crashable, t.ConsideredAircraft, t.Organic, t.NoShadow,
                  t.CanPassiveAquire, t.CanRetaliate, t.RequiresStolenSovietTech, t.RequiresStolenAlliedTech,
                  t.RequiredHouses, t.ForbiddenHouses, t.IsSelectableCombatant, t.Accelerates, t.DisableVoxelCache,
                  t.DisableShadowCache, t.ZFudgeCliff, t.ZFudgeColumn, t.ZFudgeTunnel, t.ZFudgeBridge, t.PaletteName);
}

// The eighteen lists in their saved order.
template <class Visit, class Type>
void List_Order(Visit&& visit, Type& t)
{
    // The visitor is called with lists of different element types, so callers pass a generic
    // lambda. Save, Load and GetSizeMax all use this sequence, so a list added here is written,
    // read and counted together.
    visit(t.Dock);
    visit(t.DebrisTypes);
    visit(t.DebrisAnims);
    visit(t.VoiceSelect);
    visit(t.VoiceMove);
    visit(t.VoiceAttack);
    visit(t.VoiceSpecialAttack);
    visit(t.VoiceDie);
    visit(t.VoiceFeedback);
    visit(t.MoveSound);
    visit(t.DieSound);
    visit(t.Explosion);
    visit(t.DestroyAnim);
    visit(t.DebrisMaximums);
    visit(t.Prerequisite);
    visit(t.PrerequisiteOverride);
    visit(t.DamageParticleSystems);
    visit(t.DestroyParticleSystems);
}

// What a list read next may hold: MAX_SAVED_LIST entries, and no more than
// the words left after its count when the stream tells its size.
int32_t List_Bound(IStream* stream)
{
    // One more than the entry limit is asked for because the list's own count takes a word too. If
    // 10 words are left, one is the count and at most 9 can be entries; with none left the bound
    // is 0 rather than -1.
    const int32_t words = Records_Left(stream, T::MAX_SAVED_LIST + 1, 4);
    return words > 0 ? words - 1 : 0;
}

// Values that index tables elsewhere.
bool Fields_In_Range(const T& t)
{
    // The two counts may equal MAX_WEAPONS, because they are amounts and not indexes. SpeedType
    // and MovementZone must stay below their COUNT values, while their NONE values are accepted.
    return t.TurretCount >= 0 && t.TurretCount <= T::MAX_WEAPONS && t.WeaponCount >= 0 &&
           t.WeaponCount <= T::MAX_WEAPONS && t.SpeedType >= SPEED_NONE && t.SpeedType < SPEED_COUNT &&
           t.MovementZone >= MZONE_NONE && t.MovementZone < MZONE_COUNT;
}

// Removes every occurrence of the target, duplicates included. Walking from the end means a
// removal disturbs only positions already checked: with A, X, X, B, index 2 goes first, then index
// 1, and no entry is skipped. Both sides are compared as AbstractClass pointers, so Element must
// be a complete type here for the cast to adjust the address properly.
template <class Element>
void Drop_All(TypeList<Element*>& list, const AbstractClass* target)
{
    for (int32_t i = list.Count() - 1; i >= 0; --i) {
        if (static_cast<const AbstractClass*>(list[i]) == target) {
            list.Delete(i);
        }
    }
}

// The slot owns its picture: the old one is freed before the new one is stored. The slot must
// therefore hold null or a live picture on entry, and the new picture must not be the one already
// in it. A null picture simply empties the slot.
void Replace_Picture(ShapeFile*& slot, ShapeFile* picture)
{
    delete slot;
    slot = picture;
}

}  // namespace

// Writes the record first and then the lists, through a second SaveStream on the same underlying
// stream, so the lists land directly after the record. The record step is passed 0 for clearing,
// which leaves Dirty set if a list then fails to write.
HRESULT TechnoTypeClass::Save(IStream* stream, int32_t clear_dirty)
{
    // Dirty is cleared once the lists are written too.
    const HRESULT result = Save_Record(stream, 0, [](SaveStream& out, ObjectTypeClass& type) {
        // The record helper hands back the object as its base type. The downcast holds because the
        // helper was called on this very object.
        Transfer_Fields(out, static_cast<T&>(type));
    });
    if (FAILED(result)) {
        return result;
    }
    SaveStream out(stream);
    List_Order([&out](const auto& list) { out.Write(list); }, *this);
    if (SUCCEEDED(out.Result()) && clear_dirty != 0) {
        Dirty = false;
    }
    return out.Result();
}

// Mirrors Save: record first, then lists, with nothing rebuilt or registered until both have
// succeeded. On failure the object may be partly filled, and the caller gets the failing result.
HRESULT TechnoTypeClass::Load(IStream* stream)
{
    // A failed load takes back what it asked of the fix-up manager: the
    // fields it queued may not outlive the failed type.
    const int32_t requests = SwizzleManager.Requests.Count();
    HRESULT result = Load_Record(stream, [](LoadStream& in, ObjectTypeClass& type) {
        Transfer_Fields(in, static_cast<T&>(type));
    });
    // Checked before the lists are read, so a record with an out-of-range value ends the load here
    // with E_FAIL.
    if (SUCCEEDED(result) && !Fields_In_Range(*this)) {
        result = E_FAIL;
    }
    if (SUCCEEDED(result)) {
        LoadStream in(stream);
        // The bound is worked out afresh for each list, because every list read moves the stream
        // forward and leaves fewer words for the next.
        List_Order([&in, stream](auto& list) { in.Read(list, List_Bound(stream)); }, *this);
        result = in.Result();
    }
    if (FAILED(result)) {
        // Requests are taken off the end until the earlier count is reached. With 40 queued before
        // the load and 55 at the failure, the last 15 go and the first 40 stay. This relies on new
        // requests being appended.
        while (SwizzleManager.Requests.Count() > requests) {
            SwizzleManager.Requests.Delete(SwizzleManager.Requests.Count() - 1);
        }
        return result;
    }
    // Must follow the record read, since it uses the loaded Voxel, Turret and PaletteName values.
    Fetch_Art_After_Load();
    // The load form keeps the type listed once and forgets the cameo names.
    CameoName[0] = '\0';
    // Both names are still read from the stream, because they take up space in the field order;
    // only the values are discarded.
    AltCameoName[0] = '\0';
    // Reached only after a successful load, so a failed one never adds the type to the registry
    // here.
    if (TechnoTypeRegistry.Index_Of(this) < 0) {
        TechnoTypeRegistry.Add(this);
    }
    return S_OK;
}

HRESULT TechnoTypeClass::GetSizeMax(uint64_t* size)
{
    // The base call has to come first and succeed, since the lists are added onto the value it
    // leaves in size.
    const HRESULT result = ObjectTypeClass::GetSizeMax(size);
    if (FAILED(result)) {
        return result;
    }
    // Each list takes a 4-byte count plus 4 bytes per entry, so 3 entries need 16 bytes and an
    // empty list still needs 4. The count is widened before it is added, keeping the sum in 64
    // bits.
    List_Order([size](const auto& list) { *size += 4 + 4 * static_cast<uint64_t>(list.Count()); }, *this);
    return S_OK;
}

// Called with an object whose references must go: single pointers are passed to Drop one by one,
// and pointer lists lose every matching entry. A new pointer field that can refer to such an
// object needs a line here, or it would keep pointing at the target.
void TechnoTypeClass::Detach(AbstractClass* target, bool all)
{
    ObjectTypeClass::Detach(target, all);
    type_fields::Drop(DeploysInto, target);
    type_fields::Drop(UndeploysInto, target);
    type_fields::Drop(UnloadingClass, target);
    type_fields::Drop(NaturalParticleSystem, target);
    type_fields::Drop(DeathWeapon, target);
    type_fields::Drop(Spawns, target);
    // Covers all MAX_WEAPONS slots and not just the first WeaponCount, so a reference in a slot
    // beyond the count is handled too.
    for (int32_t i = 0; i < MAX_WEAPONS; ++i) {
        type_fields::Drop(Weapons[i].Weapon, target);
        type_fields::Drop(EliteWeapons[i].Weapon, target);
    }
    Drop_All(Dock, target);
    Drop_All(DebrisTypes, target);
    Drop_All(DebrisAnims, target);
    Drop_All(Explosion, target);
    Drop_All(DestroyAnim, target);
    Drop_All(DamageParticleSystems, target);
    Drop_All(DestroyParticleSystems, target);
}

// The checksum depends on the order of folding as well as the values, so two sides agree only if
// they fold the same fields in the same sequence. Lists add only their lengths here: swapping one
// entry for another leaves this part unchanged.
void TechnoTypeClass::Compute_CRC(CRCAccumulator& crc) const
{
    using type_fields::Fold_Fields;
    AbstractTypeClass::Compute_CRC(crc);
    Fold_Fields(crc, ThreatAvoidanceCoefficient, SlowdownDistance, DeaccelerationFactor, AccelerationFactor,
                CloakingSpeed, DebrisTypes.Count(), DebrisAnims.Count(), Dock.Count(), DebrisMaximums.Count());
    // The identifier is folded by its parts at their own widths, 32, 16 and 16 bits and then eight
    // single bytes.
    crc.Add_Long(static_cast<int32_t>(Locomotor.Data1));
    crc.Add_Short(Locomotor.Data2);
    crc.Add_Short(Locomotor.Data3);
    for (const uint8_t byte : Locomotor.Data4) {
        crc.Add_Char(byte);
    }
    // The casts fix how wide some values are when folded. Owner goes in as 32 bits, while the gap
    // radii keep only their low byte, so a radius of 260 would fold the same as 4.
    Fold_Fields(crc, Weight, PhysicalSize, Size, SizeLimit, HoverAttack, ImmuneToVeins, XeloriteHeal, TargetLaser,
                RollAngle, PitchAngle, PitchSpeed, FlightLevel, BuildLimit, Category, DeployTime, FireAngle, PipScale,
                VoiceSelect.Count(), VoiceMove.Count(), VoiceAttack.Count(), VoiceSpecialAttack.Count(),
                VoiceDie.Count(), VoiceFeedback.Count(), MoveSound.Count(), DieSound.Count(),
                DamageParticleSystems.Count(), DestroyParticleSystems.Count(), MovementZone, GuardRange, MaxDebris,
                MinDebris, Passengers, Sight, Cost, Soylent, TechLevel, Prerequisite.Count(),
                PrerequisiteOverride.Count(), ThreatPosed, Points, Speed, SpeedType, Ammo, AirRangeBonus,
                static_cast<int32_t>(Owner), AIBasePlanningSide, RotCount, ROT, TurretOffset, Explosion.Count(),
                DestroyAnim.Count(), ShadowIndex, Storage, IsTrain, IsDropship, ToProtect, Disableable, DoubleOwned,
                Invisible, RadarVisible, HasDamagingPrimary, Sensors, Nominal, Turret, Repairable, Crewed, Remapable,
                Cloakable, GapGenerator, static_cast<uint8_t>(GapRadiusInCells),
                static_cast<uint8_t>(SuperGapRadiusInCells), Teleporter, SelfHealing, Explodes, NoAutoFire,
                TurretSpins, Normalized, ManualReload, VisibleLoad, LightningRod, DisableVoxelCache,
                DisableShadowCache, MobileFire, OpportunityFire, DistributedFire);
}

void TechnoTypeClass::Fetch_Art_After_Load()
{
    // Runs before the model loading and the cameo lookups below.
    Reload_Image();
    // The models are not saved: they come again from the art files, as the
    // rules reading loads them.
    if (Voxel) {
        Load_Voxel();
    } else if (Turret) {
        Load_Turret_Barrel();
    }

    // Kept as a named pointer so that its address can also serve as a one-entry name table in the
    // comparison below.
    static constexpr const char* FALLBACK = "XXICON";
    char cameo[INI_NAME_LENGTH + 1];
    ArtINI.Get_String(ImageName, "Cameo", FALLBACK, cameo, sizeof(cameo));
    // Index 0 means the lookup gave the fallback name, either because the image's section has no
    // cameo or because it names the fallback itself. The type's own section is then tried, with
    // the same fallback if that has none either.
    if (Name_Table_Index(cameo, &FALLBACK, 1) == 0) {
        ArtINI.Get_String(IniName, "Cameo", FALLBACK, cameo, sizeof(cameo));
    }
    ShapeFile* picture = Fetch_Cached_Picture(cameo);
    // A cameo that is named but cannot be fetched is replaced by the fallback picture, so the slot
    // ends up null only if that fetch fails as well.
    Replace_Picture(CameoImage, picture != nullptr ? picture : Fetch_Cached_Picture(FALLBACK));

    char alternate[INI_NAME_LENGTH + 1];
    ArtINI.Get_String(ImageName, "AltCameo", "", alternate, sizeof(alternate));
    // The alternate cameo has no substitute picture: whatever the fetch returns is stored, null
    // included.
    Replace_Picture(AltCameoImage, Fetch_Cached_Picture(alternate));

    // The loaded name is passed as its own default, so the saved palette stays in force when the
    // art settings give none. The scheme is then looked up from the final name, and an empty name
    // leaves it null.
    ArtINI.Get_String(ImageName, "Palette", PaletteName, PaletteName, sizeof(PaletteName));
    PaletteScheme = PaletteName[0] != '\0' ? ColorScheme::Find_Or_Make(PaletteName) : nullptr;
}
