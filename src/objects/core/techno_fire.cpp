// Firing: one shot from a weapon record, the rearm delay that follows it,
// the lead on a moving target, the predicted damage, the death weapon, and
// the detach notice.
#include <cmath>

#include "ai/house.h"
#include "ai/team.h"
#include "app/globals.h"
#include "audio/audio_handle.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/saturate.h"
#include "game/audio/voc.h"
#include "map/cell.h"
#include "map/map.h"
#include "objects/core/capture_manager.h"
#include "objects/core/foot.h"
#include "objects/core/game_flags.h"
#include "objects/core/mission_type.h"
#include "objects/core/techno.h"
#include "objects/core/techno_fire_rows.h"
#include "objects/core/techno_rows.h"
#include "objects/effects/anim.h"
#include "objects/effects/bullet.h"
#include "objects/effects/combat.h"
#include "objects/effects/temporal.h"
#include "objects/effects/wave.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

constexpr double PI = 3.141592653589793;
// The pitch of a level shot.
constexpr int32_t LEVEL_PITCH = 0x3FFF;

// Without a scenario there is no generator to draw from, so the low bound comes back: a burst gap
// of 3 to 5 is then 3.
int32_t Sync_Random(int32_t min, int32_t max)
{
    return Scen != nullptr ? Scen->RandomNumber(min, max) : min;
}

// The IsObject flag is what makes the static_cast valid; null and non-objects, such as a cell,
// both give null.
ObjectClass* As_Object(AbstractClass* object)
{
    return object != nullptr && object->IsObject ? static_cast<ObjectClass*>(object) : nullptr;
}

// A techno is aimed at where it is hit; anything else where it is drawn.
Coordinate Aim_Point(AbstractClass* target)
{
    return As_Techno(target) != nullptr ? target->Target_Coord() : target->Render_Coord();
}

// Callers turn one coordinate into a double before subtracting, so neither the difference nor its
// square can overflow 32 bits.
int32_t Length_3D(double x, double y, double z)
{
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(x * x + y * y + z * z)));
}

int32_t Length_2D(double x, double y)
{
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(x * x + y * y)));
}

// The gravity an arcing projectile of the type falls by.
double Projectile_Gravity(const BulletTypeClass& projectile)
{
    return projectile.Floater ? Combat_Rules_Half() : static_cast<double>(Rules->Gravity);
}

// The weapon's effect of the last shot (its particles or its wave) is still
// there: the weapon waits for it.
bool Effect_Pending(const TechnoClass& techno, const WeaponTypeClass& weapon)
{
    // The slots are fixed: 0 for fire, 1 for sparks, 4 for the railgun. After_Launch fills the
    // same slots and Detach empties them; a slot left pointing at a finished effect would block
    // the weapon.
    return (weapon.UseFireParticles && techno.EffectPointers[0] != nullptr) ||
           (weapon.IsRailgun && techno.EffectPointers[4] != nullptr) ||
           (weapon.UseSparkParticles && techno.EffectPointers[1] != nullptr) ||
           (weapon.IsSonic && techno.WaveEffect != nullptr);
}

// The muzzle flash: an eight-entry list by the firing facing's octant, any
// other list its first entry.
AnimTypeClass* Muzzle_Anim(const WeaponTypeClass& weapon, DirStruct facing)
{
    const int32_t count = weapon.Anim.Count();
    if (count <= 0) {
        return nullptr;
    }
    if (count != 8) {
        return weapon.Anim[0];
    }
    // Sixteenths of a turn are rounded to eighths, and the list starts one entry before octant 0.
    // Raw 0x4000 gives 4, then octant 2, so entry 3; raw 0xF000 rounds up to a full turn, wraps to
    // octant 0 and takes entry 1.
    const int32_t octant = (((facing.Get_Raw() >> 12) + 1) >> 1) % 8;
    return weapon.Anim[(octant + 1) % 8];
}

// Tilts (vx, vy, vz) to `pitch` radians up, keeping its length.
void Tilt(TPoint3D<double>& v, double pitch)
{
    // The length is taken before X and Y change, since Z is rebuilt from it at the end. Dividing X
    // and Y by the cosine of the present pitch stretches the flat part to the full length: (3, 0,
    // 4) has length 5 and cosine 0.6, so X becomes 5 before the new pitch is applied.
    const double total = Fast_Sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    const double flat = Fast_Sqrt(v.X * v.X + v.Y * v.Y);
    if (total != 0.0) {
        const double current = Fast_Cos(Fast_Atan2(v.Z, flat));
        // A vertical vector has no flat part to stretch, and dividing by its zero cosine would
        // fail.
        if (current != 0.0) {
            v.X /= current;
            v.Y /= current;
        }
    }
    const double c = Fast_Cos(pitch);
    v.X *= c;
    v.Y *= c;
    v.Z = Fast_Sin(pitch) * total;
}

// Whether the shot is lobbed: a Lobber weapon, or a target higher above
// the techno than it is far away.
bool Is_Lobbed(const TechnoClass& self, const WeaponTypeClass& weapon)
{
    if (weapon.Lobber) {
        return true;
    }
    // The height test reads the techno's assigned Target, not the object passed to Fire_At. A
    // target 600 higher at a horizontal distance of 500 is lobbed at, one at 700 is not.
    const ObjectClass* target = As_Object(self.Target);
    if (target == nullptr) {
        return false;
    }
    return target->Center_Coord().Z - self.Center_Coord().Z > self.Horizontal_Distance_To(target);
}

// The firer shows itself to the house it shoots at, unless the player sees
// it already.
void Reveal_On_Fire(TechnoClass& self, AbstractClass* target, const WeaponTypeClass& weapon)
{
    const Coordinate center = self.Center_Coord();
    CellClass* cell = TheMap.Cell_At_Coord(center);
    if ((self.IsOwnedByPlayer || self.IsDiscoveredByPlayer) && cell != nullptr && !cell->Is_Shrouded() &&
        !cell->Is_Fogged()) {
        return;
    }
    // The player's own aircraft never uncover the map by firing, even from under shroud or fog.
    if (self.IsOwnedByPlayer && self.Get_RTTI() == RTTI_AIRCRAFT) {
        return;
    }
    // Only a victim under player control, hit by a RevealOnFire weapon, uncovers anything; the
    // area is opened for the victim's house, not the firer's.
    const TechnoClass* victim = As_Techno(target);
    if (victim == nullptr || victim->Owner == nullptr || !victim->Owner->Is_Player_Control() || !weapon.RevealOnFire) {
        return;
    }
    TheMap.Reveal_Area(center, 3, victim->Owner, false, 0, false, false, false);
    TheMap.Recalc_Shroud_Ring(center, 0, 4, false);
}

void Make_Effect(TechnoClass& self, int32_t slot, WeaponTypeClass& weapon, const Coordinate& at,
                 AbstractClass* target, const Coordinate& end)
{
    // With no particle system or no maker the slot keeps its value. Callers come here only when it
    // is null, so such a weapon is not held up by Effect_Pending.
    if (weapon.AttachedParticleSystem != nullptr && TechnoFireRows.Make_Particle_System != nullptr) {
        self.EffectPointers[slot] =
            TechnoFireRows.Make_Particle_System(self, weapon.AttachedParticleSystem, at, target, end);
    }
}

// What follows a launch: recoil, effects, burst and rearm, the muzzle
// flash and report, ammunition and the reveal.
void After_Launch(TechnoClass& self, BulletClass& bullet, AbstractClass* target, int32_t index,
                  WeaponTypeClass& weapon)
{
    const TechnoTypeClass* type = self.Techno_Type_Class();
    // This runs only after the bullet's launch was accepted, so a refused shot costs no ammunition
    // and starts no rearm delay. Effects start from the bullet's own position, not from the fire
    // point that was asked for.
    const Coordinate launch = bullet.Center_Coord();
    if (weapon.Projectile->Inviso) {
        if (const ObjectClass* object = As_Object(target); object != nullptr && object->OnBridge) {
            bullet.OnBridge = true;
        }
    }
    if (self.Has_Turret() && type != nullptr && type->TurretRecoil) {
        TechnoClass::Recoil_Fire(self.TurretRecoil);
        TechnoClass::Recoil_Fire(self.BarrelRecoil);
    }

    // The beam gets a traced end point and no target, while the fire and spark systems below get
    // the target and an empty end point.
    if (weapon.IsRailgun && self.EffectPointers[4] == nullptr) {
        Coordinate end;
        self.Trace_Rail_Beam(end, launch, target, &weapon);
        Make_Effect(self, 4, weapon, launch, nullptr, end);
    }
    if (weapon.UseFireParticles && self.EffectPointers[0] == nullptr) {
        Make_Effect(self, 0, weapon, launch, target, Coordinate{});
    }
    if (weapon.UseSparkParticles && self.EffectPointers[1] == nullptr) {
        Make_Effect(self, 1, weapon, launch, target, Coordinate{});
    }

    // The index is advanced first because Rearm_Delay expects it to count this shot. With Burst 2
    // the first shot makes it 1, giving the short gap; the second makes it 2, giving the full
    // delay, and the modulo then returns it to 0. Particle effects made above already count as
    // pending in that call, which then yields the plain ROF, unless the building rule applies
    // first.
    ++self.CurrentBurstIndex;
    self.LastRearmDelay = self.Rearm_Delay(index);
    self.RearmTimer.Start(self.LastRearmDelay);
    // A Burst of 0 would divide by zero in the modulo, so it resets the index instead.
    self.CurrentBurstIndex = weapon.Burst > 0 ? self.CurrentBurstIndex % weapon.Burst : 0;

    if (weapon.Report.Count() > 0) {
        AudioHandle handle;
        AudioHandle_Init(handle);
        // RandomPhase picks the sound: phase 7 with three reports plays entry 1.
        VocClass::Play_At(weapon.Report[self.RandomPhase % weapon.Report.Count()], launch, handle);
    }
    if (AnimTypeClass* muzzle = Muzzle_Anim(weapon, self.Firing_Facing()); muzzle != nullptr) {
        auto* anim = new AnimClass(muzzle, launch, 0, 1, 0x600, 0);
        if (self.Get_RTTI() == RTTI_BUILDING) {
            if (TechnoFireRows.Building_Muzzle != nullptr) {
                TechnoFireRows.Building_Muzzle(self, *anim, launch);
            }
        } else {
            anim->Attach_To(&self);
        }
    }
    // Fire_At has already turned back a sonic weapon whose wave still exists, so no pointer to an
    // earlier wave is overwritten here.
    if (weapon.IsSonic && TechnoFireRows.Make_Wave != nullptr) {
        self.WaveEffect = TechnoFireRows.Make_Wave(self, launch, target);
    }
    if (type != nullptr && type->TargetLaser && self.Owner != nullptr && self.Owner->Is_Player_Control()) {
        self.TargetLaserTimer.Start(15);
    }
    if ((weapon.IsLaser || weapon.IsElectricBolt || weapon.IsRadBeam || weapon.IsRadEruption) &&
        TechnoFireRows.Beam_Effect != nullptr) {
        TechnoFireRows.Beam_Effect(self, target, index, weapon);
    }
    // Ammunition drops after the rearm delay was set, so Rearm_Delay saw the count before this
    // shot: a building with 2 left waits 1, with 1 left the full delay.
    self.Decrease_Ammo();
    self.Mark(MARK_CHANGE);
    Reveal_On_Fire(self, target, weapon);
}

// Aims, scatters, pitches and launches the bullet; false when no arc
// reaches the target or the launch is refused.
bool Launch(TechnoClass& self, BulletClass& bullet, AbstractClass* target, int32_t index, WeaponTypeClass& weapon,
            Coordinate& fire_point, int32_t speed, TPoint3D<double>& velocity)
{
    // Projectile cannot be null here, because Fire_At only has a bullet when the weapon has a
    // projectile.
    const BulletTypeClass& projectile = *weapon.Projectile;
    const TechnoTypeClass* type = self.Techno_Type_Class();

    // A shot from a moving vehicle or an inaccurate one may miss, so only
    // the others count against the target's estimated strength.
    const RTTIType kind = self.Get_RTTI();
    const bool mobile = kind == RTTI_INFANTRY || kind == RTTI_UNIT || kind == RTTI_AIRCRAFT;
    // Without the Is_Moving row every firer counts as standing still. JumpJet types do so even in
    // flight.
    const bool on_the_move = mobile && type != nullptr && !type->JumpJet && TechnoFireRows.Is_Moving != nullptr &&
                             TechnoFireRows.Is_Moving(self);
    if (!on_the_move && !projectile.Inaccurate) {
        if (ObjectClass* victim = As_Object(self.Target); victim != nullptr) {
            // The subtraction is done in 64 bits and clamped, so heavy fire on one victim cannot
            // wrap the estimate. A weapon with negative Damage predicts a negative amount and
            // raises it.
            victim->EstimatedStrength =
                Saturate_32(int64_t(victim->EstimatedStrength) - self.Predicted_Damage(victim, &weapon));
        }
    }
    Coordinate aim;
    // The aim comes from the assigned Target, so it must be set before firing; without one
    // Lead_Coordinate gives (0, 0, 0).
    self.Lead_Coordinate(aim);
    double dx = double(aim.X) - fire_point.X;
    double dy = double(aim.Y) - fire_point.Y;
    const double dz = double(aim.Z) - fire_point.Z;

    if (projectile.Inaccurate && projectile.Arcing) {
        int32_t scatter = 0;
        if (projectile.FlakScatter && !projectile.Inviso) {
            // Flak scatter grows with distance: a draw of 200 at distance 1000 with range 2000
            // moves the aim by 100. The product is taken in 64 bits. Other inaccurate arcs scatter
            // by half to all of BallisticScatter at any distance.
            const int32_t draw = Sync_Random(0, Rules->BallisticScatter);
            const int32_t range = self.Weapon_Range(index);
            // Unlimited (-512) and zero ranges scatter nothing.
            if (range > 0) {
                scatter = static_cast<int32_t>(int64_t{draw} * Length_3D(dx, dy, dz) / range);
            }
        } else {
            scatter = Sync_Random(Rules->BallisticScatter / 2, Rules->BallisticScatter);
        }
        // The draw divided by 2^31 stays below 1, so the angle covers one turn from -PI/2. Passing
        // it through DirStruct snaps it to a representable direction, and Y is subtracted because
        // map Y runs opposite to the angle.
        const double turn = Sync_Random(0, 0x7FFFFFFE) / 2147483648.0 * (2.0 * PI) - PI / 2.0;
        const double a = DirStruct::From_Radians(turn).Radians();
        dy = double(Float_To_Long(dy - Fast_Sin(a) * scatter));
        dx = double(Float_To_Long(dx + Fast_Cos(a) * scatter));
    }

    double heading = 0.0;
    // An unguided shot heads straight for the aim point, scatter included. A turning or dropping
    // one leaves along the firer's facing instead.
    if (projectile.ROT == 0 && !projectile.Dropping) {
        heading = Fast_Atan2(-dy, dx);
    } else {
        heading = self.Firing_Facing().Radians();
        if (projectile.Dropping) {
            fire_point = self.Center_Coord();
        }
    }

    // A short shot is slowed to at most half the distance: at distance 100 a speed of 80 becomes
    // 50. The arc below is solved with this reduced speed.
    const int32_t half = Length_3D(dx, dy, dz) / 2;
    if (half < speed) {
        speed = half;
    }
    const int32_t segments = type != nullptr ? type->RadialFireSegments : 0;
    // Turning and vertical projectiles set off at speed 1 and carry the weapon's speed in the
    // bullet itself. Radial fire keeps the computed speed for its launch.
    if (projectile.ROT > 0 || projectile.Vertical) {
        if (segments == 0) {
            speed = 1;
        }
        bullet.Speed = weapon.Speed;
    }

    velocity = TPoint3D<double>(100.0 * speed / 100.0, 0.0, 0.0);
    double flat = Fast_Sqrt(velocity.X * velocity.X + velocity.Y * velocity.Y);
    // A speed of 0 would leave a zero vector with no direction to turn or tilt, so a length of 100
    // stands in.
    if (flat == 0.0) {
        flat = 100.0;
    }
    if (segments > 0) {
        // Radial fire ignores the target's bearing and steps through a half circle centred on the
        // turret facing. With 8 segments each shot is 22.5 degrees further on, from -90 to +67.5,
        // before the index wraps.
        heading = self.Turret_Facing().Radians() + (PI / segments) * self.RadialFireIndex - PI / 2.0;
        if (++self.RadialFireIndex >= segments) {
            self.RadialFireIndex = 0;
        }
    }
    velocity.X = Fast_Cos(heading) * flat;
    velocity.Y = -Fast_Sin(heading) * flat;

    // The distance is measured after scatter, so the arc is solved for the point the shot will
    // really fly to.
    const double distance = Length_2D(dx, dy);
    DirStruct pitch(LEVEL_PITCH);
    bool solved = true;
    if (projectile.Arcing) {
        solved = Combat_Ballistic_Facing(Is_Lobbed(self, weapon), distance, dz, speed,
                                         Projectile_Gravity(projectile), pitch);
    } else if (projectile.Voxel) {
        // 0x4000 is one raw step from LEVEL_PITCH, so a target level with or above the firer gets
        // a practically level shot; a lower one gets a pitch a quarter turn away.
        pitch = DirStruct(Aim_Point(target).Z < self.Center_Coord().Z ? 0x8000 : 0x4000);
    } else if (std::fabs(dz) > 200.0) {
        // Direct shots stay level until the height difference exceeds 200. Against a building the
        // height is then replaced by one taken from the building type's Height, so it can come out
        // small or change sign.
        double height = dz;
        double allowance = 20.0;
        if (self.Target != nullptr && self.Target->Get_RTTI() == RTTI_BUILDING) {
            const auto* building =
                dynamic_cast<const BuildingTypeClass*>(static_cast<ObjectClass*>(self.Target)->Get_Type());
            if (building != nullptr) {
                height = double(building->Height()) * 200.0 - self.Fire_Coord(index).Z;
            }
            // Taking 20 off a smaller height would turn the angle the wrong way, so the allowance
            // is dropped.
            if (std::fabs(height) < 20.0) {
                allowance = 0.0;
            }
        }
        // The angle is found from the size of the height and its sign restored afterwards, so the
        // allowance flattens shots up and down alike. Height 420 at distance 400 gives 400 / 400,
        // or 45 degrees; the 0.05 floor avoids dividing by zero straight above or below.
        double angle = Fast_Atan((std::fabs(height) - allowance) / std::max(distance, 0.05));
        if (height < 0) {
            angle = -angle;
        }
        pitch = DirStruct::From_Radians(angle);
    }
    Tilt(velocity, pitch.Radians());
    // Without a solved arc the bullet is never offered for launch. On false the bullet still
    // belongs to Fire_At, which deletes it.
    if (!solved || !bullet.Launch_At_Coord(fire_point, velocity)) {
        return false;
    }
    After_Launch(self, bullet, target, index, weapon);
    return true;
}

// A limbo launch: the firer leaves the map, a parasite rides its bullet.
void Limbo_Launch(TechnoClass& self, AbstractClass* target, WeaponTypeClass& weapon, BulletClass* bullet,
                  const Coordinate& from, const TPoint3D<double>& velocity, int32_t damage)
{
    const TechnoTypeClass* type = self.Techno_Type_Class();
    const bool infantry = target != nullptr && target->Get_RTTI() == RTTI_INFANTRY;
    // Selection and team are noted before Remove_From_Map, so that leaving the map cannot affect
    // what is read.
    if (type != nullptr && type->ReselectIfLimboed && self.IsSelected && self.Owner != nullptr &&
        self.Owner->Is_Player_Control() && infantry) {
        self.ReselectOnUnlimbo = true;
    }
    if (type != nullptr && type->RejoinTeamIfLimboed && self.IsFoot && infantry && TechnoFireRows.Team_Of != nullptr) {
        if (TeamClass* team = TechnoFireRows.Team_Of(self); team != nullptr) {
            self.TeamToRejoin = team;
        }
    }
    self.Remove_From_Map();
    // The bullet is null when the launch was refused or the weapon has no projectile, and it is
    // passed on as it is; the row must cope with that.
    if (weapon.Warhead != nullptr && weapon.Warhead->Parasite && TechnoFireRows.Parasite_Launch != nullptr) {
        TechnoFireRows.Parasite_Launch(self, target, bullet, from, velocity, damage);
    }
}

}  // namespace

// ---- The shot ----

BulletClass* TechnoClass::Fire_At(AbstractClass* target, int32_t index)
{
    // Null does not mean that nothing happened: suicide and spawner weapons act and still return
    // null. A bullet comes back only when it was really launched.
    WeaponStruct* record = Get_Weapon(index);
    if (!Is_Armed_Record(record)) {
        return nullptr;
    }
    WeaponTypeClass& weapon = *record->Weapon;
    if (ObjectPlacementActive || target == nullptr) {
        return nullptr;
    }
    TechnoTypeClass* type = Techno_Type_Class();
    // The firer takes damage equal to its type's full Strength rather than its present one.
    // Nothing of the object is touched after Take_Damage, which may have destroyed it.
    if (weapon.Suicide) {
        int32_t damage = type != nullptr ? type->Strength : Strength;
        Take_Damage(damage, 0, Rules->C4Warhead, nullptr, true, false);
        return nullptr;
    }
    if (Effect_Pending(*this, weapon)) {
        return nullptr;
    }
    // The spawn manager only receives the target. This branch leaves before a bullet exists, so
    // neither ammunition nor the rearm timer changes here.
    if (weapon.Spawner) {
        if (SpawnManager != nullptr && TechnoFireRows.Spawn_Set_Target != nullptr) {
            TechnoFireRows.Spawn_Set_Target(*SpawnManager, target);
        }
        Reveal_On_Fire(*this, target, weapon);
        return nullptr;
    }

    BulletTypeClass* projectile = weapon.Projectile;
    const Coordinate target_point = Aim_Point(target);
    Coordinate fire_point = Fire_Coord(index);
    if (projectile != nullptr && projectile->Dropping) {
        fire_point = Center_Coord();
    }

    int32_t damage = weapon.Damage;
    // Sonic and fire-particle weapons launch a bullet with no damage of its own. Damage of zero or
    // less skips the bonuses.
    if (weapon.IsSonic || weapon.UseFireParticles) {
        damage = 0;
    } else if (damage > 0) {
        const double bias = Owner != nullptr ? Owner->FirepowerBias : 1.0;
        // Bonuses are rounded in two steps, as in Predicted_Damage, and the two must agree or the
        // victim's estimated strength drifts. Damage 60 with bias 1.5 and multiplier 1 gives 90,
        // and a VeteranCombat of 1.5 then makes it 135.
        damage = static_cast<int32_t>(Float_To_Long(bias * FirepowerMultiplier * weapon.Damage));
        if (Has_Ability(ABILITY_FIREPOWER)) {
            damage = static_cast<int32_t>(Float_To_Long(damage * Rules->VeteranCombat));
        }
    }
    int32_t speed = weapon.Arc_Speed(
        Length_2D(double(target_point.X) - fire_point.X, double(target_point.Y) - fire_point.Y));

    BulletClass* bullet = projectile != nullptr
                              ? projectile->Create_Bullet(target, this, damage, weapon.Warhead, speed, weapon.Bright)
                              : nullptr;
    TPoint3D<double> velocity{};
    if (bullet != nullptr) {
        bullet->Set_Weapon(&weapon);
        bullet->Remove_From_Map();
        // Launch can change fire_point and velocity through its references, and the limbo launch
        // below uses the values it leaves.
        if (!Launch(*this, *bullet, target, index, weapon, fire_point, speed, velocity)) {
            // Never placed, nobody holds it yet.
            delete bullet;
            bullet = nullptr;
        }
    }

    // This and the target handling below also run when there is no bullet, so a refused shot still
    // takes the firer off the map.
    if (weapon.LimboLaunch) {
        Limbo_Launch(*this, target, weapon, bullet, fire_point, velocity, damage);
    }
    // The target is remembered and let go after each shot so that another can be picked. A mobile
    // firer on an attack mission keeps it; a building lets go on any mission.
    if (type != nullptr && type->DistributedFire &&
        !(Get_Mission() == MISSION_ATTACK && Get_RTTI() != RTTI_BUILDING)) {
        FiredAtTargets.Add(target);
        Assign_Target(nullptr);
    }
    // The team is told before the target is cleared, and the target is cleared even for a techno
    // without a team.
    if (weapon.FireOnce) {
        TeamClass* team = TechnoFireRows.Team_Of != nullptr && IsFoot ? TechnoFireRows.Team_Of(*this) : nullptr;
        if (team != nullptr && TechnoFireRows.Team_Fired_Once != nullptr) {
            TechnoFireRows.Team_Fired_Once(*team);
        }
        Assign_Target(nullptr);
    }
    return bullet;
}

// ---- What a shot asks ----

int32_t TechnoClass::Rearm_Delay(int32_t index)
{
    const bool building = Get_RTTI() == RTTI_BUILDING;
    // A building with more than one round left fires again after 1, before weapon, burst or
    // bonuses are looked at.
    if (building && Ammo > 1) {
        return 1;
    }
    const WeaponStruct* record = Get_Weapon(index);
    if (!Is_Armed_Record(record)) {
        return 1;
    }
    const WeaponTypeClass& weapon = *record->Weapon;
    if (Effect_Pending(*this, weapon)) {
        return weapon.ROF;
    }
    // After_Launch calls this with the shot just fired already counted, so index 1 reads
    // BurstDelay[0], the gap after the first shot. The 1 to 4 check keeps the lookup within
    // bounds; -1 means no set gap, and the random 3 to 5 applies.
    if (CurrentBurstIndex < weapon.Burst) {
        if (Get_RTTI() == RTTI_UNIT && CurrentBurstIndex >= 1 && CurrentBurstIndex <= 4) {
            const auto* unit = dynamic_cast<const UnitTypeClass*>(Techno_Type_Class());
            if (unit != nullptr && unit->BurstDelay[CurrentBurstIndex - 1] != -1) {
                return unit->BurstDelay[CurrentBurstIndex - 1];
            }
        }
        return Sync_Random(3, 5);
    }
    const double bias = Owner != nullptr ? Owner->ROFBias : 1.0;
    // ROF 100 with bias 0.5 and a draw of 2 gives 52; a VeteranROF of 0.5 makes it 26, and two
    // occupants cut it to 13. An empty building skips the division.
    int32_t delay = static_cast<int32_t>(Float_To_Long(weapon.ROF * bias + Sync_Random(0, 2)));
    if (Has_Ability(ABILITY_ROF)) {
        delay = static_cast<int32_t>(Float_To_Long(delay * Rules->VeteranROF));
    }
    if (building && TechnoFireRows.Occupant_Count != nullptr) {
        if (const int32_t occupants = TechnoFireRows.Occupant_Count(*this); occupants > 0) {
            delay /= occupants;
        }
    }
    return delay;
}

// The target argument only tells whether there is one; the aim itself comes from Lead_Coordinate
// and so from the assigned Target. With none, the barrel rests at the type's FireAngle: 32 becomes
// raw 0x2000.
DirStruct& TechnoClass::Fire_Elevation(DirStruct& out, AbstractClass* target) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (target == nullptr) {
        out = DirStruct(type != nullptr ? type->FireAngle * 256 : 0);
        return out;
    }
    const int32_t index = Current_Weapon_Index();
    const WeaponStruct* record = Get_Weapon(index);
    if (!Is_Armed_Record(record) || record->Weapon->Projectile == nullptr) {
        out = DirStruct(0xE000);
        return out;
    }
    const WeaponTypeClass& weapon = *record->Weapon;
    Coordinate aim;
    Lead_Coordinate(aim);
    const Coordinate from = Fire_Coord(index);
    const int32_t distance = Length_2D(double(aim.X) - from.X, double(aim.Y) - from.Y);
    const int32_t speed = weapon.Arc_Speed(distance);
    // Uses the same solver, lob test and gravity as Launch, so the barrel follows the shot's arc
    // apart from scatter and the speed cap. When no arc reaches, whatever the solver left in out
    // is replaced by the same 0xE000 as for an unusable weapon.
    if (!Combat_Ballistic_Facing(Is_Lobbed(*this, weapon), distance, double(aim.Z) - from.Z, speed,
                                 Projectile_Gravity(*weapon.Projectile), out)) {
        out = DirStruct(0xE000);
    }
    return out;
}

// An unarmed slot has range 0, which Launch treats as a range without scatter.
int32_t TechnoClass::Weapon_Range(int32_t index) const
{
    const WeaponStruct* record = Get_Weapon(index);
    return Is_Armed_Record(record) ? record->Weapon->Range : 0;
}

int32_t TechnoClass::Predicted_Damage(AbstractClass* target, const WeaponTypeClass* weapon) const
{
    if (target == nullptr || weapon == nullptr || weapon->IsSonic || weapon->UseFireParticles) {
        return 0;
    }
    // Zero or negative damage is returned untouched: no bonuses, no armor and no minimum.
    if (weapon->Damage <= 0) {
        return weapon->Damage;
    }
    const double bias = Owner != nullptr ? Owner->FirepowerBias : 1.0;
    int32_t damage = static_cast<int32_t>(Float_To_Long(bias * FirepowerMultiplier * weapon->Damage));
    if (Has_Ability(ABILITY_FIREPOWER)) {
        damage = static_cast<int32_t>(Float_To_Long(damage * Rules->VeteranCombat));
    }
    // A target without an object type, such as a cell, is reckoned with armor 0.
    ArmorType armor = ArmorType(0);
    if (const ObjectClass* object = As_Object(target); object != nullptr && object->Get_Type() != nullptr) {
        armor = object->Get_Type()->Armor;
    }
    if (const TechnoClass* victim = As_Techno(target); victim != nullptr) {
        const double factor = (victim->Owner != nullptr ? victim->Owner->Armor_Multiplier(victim->Techno_Type_Class())
                                                        : 1.0) *
                              victim->ArmorMultiplier;
        // Armor divides, so a larger factor means less damage: 90 against a factor of 1.5 leaves
        // 60, and a VeteranArmor of 1.5 then leaves 40. Factors of zero or less are skipped to
        // avoid a bad division.
        if (factor > 0.0) {
            damage = static_cast<int32_t>(Float_To_Long(damage / factor));
        }
        if (victim->Has_Ability(ABILITY_STRONGER) && Rules->VeteranArmor > 0.0) {
            damage = static_cast<int32_t>(Float_To_Long(damage / Rules->VeteranArmor));
        }
    }
    // The minimum of 1 applies before the warhead and armor adjustment, not to the final result.
    if (damage < 1) {
        damage = 1;
    }
    return Combat_Modify_Damage(damage, weapon->Warhead, armor, 0);
}

Coordinate& TechnoClass::Lead_Coordinate(Coordinate& out) const
{
    if (Target == nullptr) {
        out = Coordinate{};
        return out;
    }
    out = Target->Render_Coord();
    // Only a moving unit is led; other targets, or a missing movement row, give the plain render
    // position. Has_Current_Weapon is checked here because the weapon is dereferenced below.
    const TechnoClass* vehicle = Target->Get_RTTI() == RTTI_UNIT ? As_Techno(Target) : nullptr;
    if (vehicle == nullptr || !Has_Current_Weapon() || TechnoFireRows.Is_Moving == nullptr ||
        TechnoFireRows.Current_Speed == nullptr || !TechnoFireRows.Is_Moving(*vehicle)) {
        return out;
    }
    const int32_t distance = Distance_To(vehicle);
    const int32_t arc_speed = Get_Weapon_Slot()->Weapon->Arc_Speed(distance);
    // A weapon of no speed would lead without end: it aims where the
    // target is.
    if (arc_speed <= 0) {
        return out;
    }
    // Distance over nine tenths of the arc speed estimates the flight time, and the vehicle's
    // speed turns that into a lead. Distance 900 at arc speed 100 gives 10, so a vehicle moving at
    // 20 is led by 200.
    const double lead = double(
        Float_To_Long(distance / (arc_speed * 0.9) * TechnoFireRows.Current_Speed(*vehicle)));
    // The raw facing is read as signed before conversion. Raw 0x3FFF gives angle 0 and leads along
    // +X; raw 0 gives about 1.571 and leads toward -Y.
    const double a =
        (static_cast<int16_t>(vehicle->BodyFacing.Current().Get_Raw()) - 16383) * -9.587672516830327e-05;
    out.X = static_cast<int32_t>(Float_To_Long(out.X + Fast_Cos(a) * lead));
    out.Y = static_cast<int32_t>(Float_To_Long(out.Y - Fast_Sin(a) * lead));
    return out;
}

void TechnoClass::Recoil_Fire(RecoilStruct& recoil)
{
    if (recoil.RecoilData.Travel == 0) {
        return;
    }
    recoil.State = 1;
    // At least one frame is used so that the division holds when CompressFrames is 0. Travel 12
    // over 4 frames moves 3 a frame; firing again restarts the recoil from here.
    recoil.FramesLeft = std::max(recoil.RecoilData.CompressFrames, 1);
    recoil.Speed = recoil.RecoilData.Travel / recoil.FramesLeft;
}

int32_t TechnoClass::Fire_Death_Weapon(int32_t extra)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    WeaponTypeClass* weapon = nullptr;
    int32_t base = 0;
    const double modifier = type != nullptr ? type->DeathWeaponDamageModifier : 1.0;
    // The type's own death weapon comes first, then the current weapon, then the one from the
    // rules. The damage modifier applies to the first two; the last uses half the type's Strength,
    // so 300 gives 150.
    if (type != nullptr && type->DeathWeapon != nullptr) {
        weapon = type->DeathWeapon;
        base = static_cast<int32_t>(Float_To_Long(weapon->Damage * modifier));
    } else if (Has_Current_Weapon()) {
        weapon = Get_Weapon_Slot()->Weapon;
        base = static_cast<int32_t>(Float_To_Long(weapon->Damage * modifier));
    } else if (Rules->DeathWeapon != nullptr) {
        weapon = Rules->DeathWeapon;
        base = static_cast<int32_t>(Float_To_Long((type != nullptr ? type->Strength : 0) * 0.5));
    }
    // Without a weapon the extra damage is lost too, and the result is 0.
    if (weapon == nullptr) {
        return 0;
    }
    const int32_t damage = base + extra;
    if (weapon->Projectile != nullptr) {
        // The dying techno is both target and source. The bullet never flies: it is detonated at
        // the centre and deleted here, so no one else may keep it. The damage is returned even if
        // no bullet was made.
        BulletClass* bullet = weapon->Projectile->Create_Bullet(this, this, damage, weapon->Warhead, 0, weapon->Bright);
        if (bullet != nullptr) {
            bullet->Set_Weapon(weapon);
            bullet->Remove_From_Map();
            bullet->Detonate(Center_Coord());
            delete bullet;
        }
    }
    return damage;
}

// ---- Letting go ----

void TechnoClass::Detach(AbstractClass* target, bool all)
{
    RadioClass::Detach(target, all);
    // With all set, target is dereferenced at once, so it must be a live, non-null object.
    if (all && target->IsFoot) {
        Cargo.Remove(static_cast<FootClass*>(target));
    }
    bool drop = true;
    if (SpawnOwner == target) {
        SpawnOwner = nullptr;
    }
    if (TemporalTargetingMe == target) {
        TemporalTargetingMe = nullptr;
    }
    const TechnoClass* techno = As_Techno(target);
    // A partial detach keeps the target while its cell still has a positive count for the owner's
    // house. With all set, this test is skipped and the pointer always goes.
    if (!all && techno != nullptr && Owner != nullptr) {
        // A target the owner still senses stays.
        const CellClass* cell = TheMap.Cell_At_Coord(techno->Center_Coord());
        if (cell != nullptr && cell->Count_Is_Positive(Owner->ID)) {
            drop = false;
        }
    }
    // A partial detach also leaves a target of the techno's own house in place.
    if (Target == target && drop && (all || techno == nullptr || techno->Owner != Owner)) {
        // A long wait for the next scan is cut to 4 to 8 so that a new target is sought soon; a
        // wait of 10 or less is left alone, as is any wait during scenario setup.
        if (TargetScanTimer.Remaining() > 10 && ScenarioInit == 0) {
            TargetScanTimer.Start(Sync_Random(4, 8));
        }
        Assign_Target(nullptr);
        if (TechnoFireRows.Restore_Mission != nullptr) {
            TechnoFireRows.Restore_Mission(*this);
        }
        End_Aircraft_Patrol();
    }
    if (SuspendedTarget == target && drop) {
        SuspendedTarget = nullptr;
    }
    // The owner is cleared only after the tests above have used its ID and compared houses. The
    // player flag goes with it, since it would otherwise outlive the owner.
    if (Owner == target) {
        Owner = nullptr;
        IsOwnedByPlayer = false;
    }
    if (DisguiseHouse == target) {
        // The disguise flag is cleared while DisguiseHouse is still set, and only then is the
        // pointer dropped.
        if (IsDisguised) {
            Clear_Disguised_Flag();
        }
        DisguiseHouse = nullptr;
    }
    // Emptying the slot also frees a weapon that Effect_Pending was holding back; the wave pointer
    // below works the same way.
    for (ObjectClass*& effect : EffectPointers) {
        if (effect == target) {
            effect = nullptr;
        }
    }
    if (WaveEffect == target) {
        WaveEffect = nullptr;
    }
    if (ArchiveTarget == target) {
        ArchiveTarget = nullptr;
    }
    if (DestinationMarker == target) {
        DestinationMarker = nullptr;
    }
    // These links survive a partial detach, when the target is only lost from view.
    if (all) {
        if (EnterTarget == target) {
            EnterTarget = nullptr;
        }
        if (TransporterLink == target) {
            TransporterLink = nullptr;
        }
        if (CaptureManager != nullptr) {
            CaptureManager->Detach(target);
        }
    }
    if (SpawnManager != nullptr && TechnoFireRows.Spawn_Detach != nullptr) {
        TechnoFireRows.Spawn_Detach(*SpawnManager, target);
    }
    if (TemporalImUsing != nullptr && TechnoFireRows.Temporal_Detach != nullptr) {
        TechnoFireRows.Temporal_Detach(*TemporalImUsing, target);
    }
    if (TeamToRejoin == target) {
        TeamToRejoin = nullptr;
    }
    if (AttachedEffect == target) {
        AttachedEffect = nullptr;
    }
    // Candidates and their values are parallel lists, so both lose the same index or later values
    // would belong to the wrong target. The value list may be shorter, hence the count check.
    if (const int32_t at = CandidateTargets.ID(target); at >= 0) {
        if (at < CandidateValues.Count()) {
            CandidateValues.Delete(at);
        }
        CandidateTargets.Delete(at);
    }
    FiredAtTargets.Delete_Item(target);
}

// Only the effect is shut down here; the owner's AttachedEffect pointer is cleared by Detach when
// it is called with that effect.
void Techno_Remove_Attached_Effect(AnimClass& effect)
{
    effect.Un_Init();
}
