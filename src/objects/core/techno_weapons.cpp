/*
 * Decides which weapon a techno uses, whether it may fire at a target, and whom a rail beam harms.
 * Get_Weapon turns an index into a record, Get_Weapon_Index picks the index for a target, and
 * Can_Fire runs its checks in a fixed order, ending with the range. In_Range settles where the
 * shot starts and leaves distance, ballistics and obstructions to In_Range_Of. Steps owned by
 * other parts of the game go through TechnoWeaponRows, whose entries are tested for null before
 * they are called. Assign_Target and Stop change the target that the rest works with.
 */
#include <vector>

#include "ai/house.h"
#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "map/cell.h"
#include "map/cell_flags.h"
#include "map/land_type.h"
#include "map/map.h"
#include "objects/core/capture_manager.h"
#include "objects/core/mission_type.h"
#include "objects/core/radio_message_type.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_type.h"
#include "objects/core/techno_weapon_rows.h"
#include "objects/effects/combat.h"
#include "rules/building_type.h"
#include "rules/bullet_type.h"
#include "rules/rules.h"
#include "rules/speed_type.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "rules/weapon_type.h"
#include "scenario/scenario.h"

namespace {

// A weapon with this Range passes In_Range_Of at once, without minimum range, ballistic or
// obstruction tests.
constexpr int32_t UNLIMITED_RANGE = -512;
// Height of one cell level in leptons. A bridge deck lies four levels up, 4 * 104 = 416, which
// Trace_Rail_Beam writes as Level + 4.
constexpr int32_t LEVEL_HEIGHT = 104;
constexpr int32_t BRIDGE_HEIGHT = 416;

// Lepton distances squared in 64 bits: far coordinates overflow 32.
int32_t Distance_3D(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    const int64_t dz = int64_t(a.Z) - b.Z;
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy + dz * dz))));
}

int32_t Distance_2D(const Coordinate& a, const Coordinate& b)
{
    const int64_t dx = int64_t(a.X) - b.X;
    const int64_t dy = int64_t(a.Y) - b.Y;
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy))));
}

// A missing record and a record with an empty slot both give null, so callers need one test only.
const WeaponTypeClass* Weapon_Of(const WeaponStruct* record)
{
    return record != nullptr ? record->Weapon : nullptr;
}

// A cell stands for itself; anything else gives the cell under its centre.
CellClass* Cell_Of(const AbstractClass& target)
{
    if (target.Get_RTTI() == RTTI_CELL) {
        return const_cast<CellClass*>(static_cast<const CellClass*>(&target));
    }
    return TheMap.Cell_At_Coord(target.Center_Coord());
}

bool Is_Bridge_Cell(const CellClass& cell)
{
    return (cell.Flags2 & CELL2_BRIDGE_DECK) != 0;
}

bool Is_Naval_Land(const CellClass& cell)
{
    return cell.LandType == LAND_WATER || cell.LandType == LAND_BEACH;
}

ObjectClass* As_Object(AbstractClass* target)
{
    return target != nullptr && target->IsObject ? static_cast<ObjectClass*>(target) : nullptr;
}

// The share of the warhead against the target's armour; an armour past the
// table counts as none.
double Verses_Against(const WarheadTypeClass* warhead, const TechnoClass& target)
{
    // No warhead counts as full effect, so the tests for 0.0 in Get_Weapon_Index and Can_Fire do
    // not rule such a weapon out.
    if (warhead == nullptr) {
        return 1.0;
    }
    const TechnoTypeClass* type = target.Techno_Type_Class();
    ArmorType armor = type != nullptr ? type->Armor : ARMOR_NONE;
    if (armor < 0 || armor >= ARMOR_COUNT) {
        armor = ARMOR_NONE;
    }
    return warhead->Verses[armor];
}

// A naval target floats on water or a beach, neither flying nor on a bridge.
bool Is_Naval_Target(const TechnoClass& target)
{
    return !target.In_Air() && !target.OnBridge && Is_Naval_Land(*Cell_Of(target));
}

// The effect of the weapon's last shot is still in the game.
bool Effect_Running(const TechnoClass& techno, const WeaponTypeClass* weapon)
{
    if (weapon == nullptr) {
        return false;
    }
    // Each kind of effect has its own pointer, so a running effect holds up only a weapon that
    // uses the same kind.
    return (weapon->UseFireParticles && techno.EffectPointers[0] != nullptr) ||
           (weapon->IsRailgun && techno.EffectPointers[4] != nullptr) ||
           (weapon->UseSparkParticles && techno.EffectPointers[1] != nullptr) ||
           (weapon->IsSonic && techno.WaveEffect != nullptr);
}

// A bridge over the cell or one of its four side neighbours.
bool Bridge_Nearby(CellClass& cell)
{
    if (Is_Bridge_Cell(cell)) {
        return true;
    }
    // Even directions are the four sides; the odd ones, the diagonals, are stepped over.
    for (int32_t direction = 0; direction < 8; direction += 2) {
        if (Is_Bridge_Cell(*cell.Adjacent_Cell(direction))) {
            return true;
        }
    }
    return false;
}

// The distance of `point` from the line through `start` along `direction`.
double Line_Distance(const Coordinate& start, const double direction[3], const Coordinate& point)
{
    // The length of the cross product divided by the length of the direction. For direction (10,
    // 0, 0) and a point at (5, 3, 0) from the start, the product is -30 along Z, and the root of
    // 900 / 100 gives 3. The line has no ends, so points behind the start are measured too.
    const double v[3] = {double(point.X) - start.X, double(point.Y) - start.Y, double(point.Z) - start.Z};
    const double length2 = direction[0] * direction[0] + direction[1] * direction[1] + direction[2] * direction[2];
    if (length2 == 0.0) {
        return Fast_Sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    }
    const double cx = v[1] * direction[2] - v[2] * direction[1];
    const double cy = v[2] * direction[0] - v[0] * direction[2];
    const double cz = v[0] * direction[1] - v[1] * direction[0];
    return Fast_Sqrt((cx * cx + cy * cy + cz * cz) / length2);
}

// Keeps the order of first entry. An object met in several cells, such as a large building, is
// thus harmed once by a beam.
void Add_Once(std::vector<ObjectClass*>& list, ObjectClass* object)
{
    for (ObjectClass* entry : list) {
        if (entry == object) {
            return;
        }
    }
    list.push_back(object);
}

}  // namespace

WeaponStruct* TechnoClass::Get_Weapon(int32_t index) const
{
    TechnoTypeClass* const type = Techno_Type_Class();
    if (type == nullptr || index == -1) {
        return nullptr;
    }
    if (Veterancy.Is_Elite()) {
        // An elite techno whose elite slot is empty falls back to the ordinary weapon of the same
        // index.
        if (WeaponStruct* const elite = type->Elite_Weapon_Record(index); elite != nullptr && elite->Weapon != nullptr) {
            return elite;
        }
    }
    return type->Weapon_Record(index);
}

bool TechnoClass::Has_Area_Fire_Weapon() const
{
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon_Record());
    return weapon != nullptr && weapon->AreaFire;
}

int32_t TechnoClass::Type_Speed() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr ? type->Speed : 0;
}

bool TechnoClass::Is_Multi_Weapon() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr && type->TurretCount > 0;
}

bool TechnoClass::Has_Turret_Tooltips() const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    return type != nullptr && type->HasTurretTooltips;
}

// Indices -1, 0 and 1 pass for every techno. Higher ones need a type with turrets and must lie
// below its WeaponCount: with a count of 4, indices 2 and 3 pass as well.
bool TechnoClass::Is_Valid_Weapon_Index(int32_t index) const
{
    if (index >= -1 && index <= 1) {
        return true;
    }
    return Is_Multi_Weapon() && index >= 0 && index < Techno_Type_Class()->WeaponCount;
}

// Reports a change once: the number is stored as seen, so a second call without a new selection
// returns false.
bool TechnoClass::Turret_Number_Changed()
{
    const bool changed = CurrentTurretNumber != PreviousTurretNumber;
    PreviousTurretNumber = CurrentTurretNumber;
    return changed;
}

// Sets weapon and turret number together, so that the turret always belongs to the weapon selected
// here. Types with a charge turret keep what they have, and an index out of range selects weapon
// 0.
void TechnoClass::Select_Weapon(int32_t index)
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type == nullptr || type->IsChargeTurret) {
        return;
    }
    if (index < 0 || index >= TechnoTypeClass::MAX_WEAPONS) {
        index = 0;
    }
    CurrentWeaponIndex = index;
    CurrentTurretNumber = type->Get_Weapon_Turret(index);
}

// Walks from `start` to the target's centre, collecting technos on the way, and deals damage only
// once the walk has reached the end. `out` receives the last point reached: the target's centre,
// or the point where the ground rose above the beam.
Coordinate& TechnoClass::Trace_Rail_Beam(Coordinate& out, const Coordinate& start, AbstractClass* target,
                                        const WeaponTypeClass* weapon)
{
    out = start;
    if (target == nullptr) {
        return out;
    }
    const Coordinate end = target->Center_Coord();
    const double direction[3] = {double(end.X) - start.X, double(end.Y) - start.Y, double(end.Z) - start.Z};
    const double radius = Rules != nullptr ? Rules->RailgunDamageRadius : 0;
    std::vector<ObjectClass*> hit;
    const CellClass* previous = nullptr;

    for (int32_t i = 0; i < 50; ++i) {
        // Dividing by 49 makes the 50 points include both ends: point 0 is the start and point 49
        // the target.
        const Coordinate point = Lerp_Coords(start, end, float(i) / 49.0f);
        out = point;
        CellClass* const cell = TheMap.Cell_At_Coord(point);
        // Neighbouring points often share a cell, whose objects need looking through only once.
        if (cell != previous) {
            previous = cell;
            // At deck height or above, the beam meets what stands on the bridge instead of what is
            // under it. For a cell of level 2 the deck counts from (2 + 4) * 104 = 624.
            const bool deck = cell->Has_Bridge_Deck() != 0 && point.Z >= (cell->Level + 4) * LEVEL_HEIGHT;
            for (ObjectClass* object = deck ? cell->AltObject : cell->FirstObject; object != nullptr;
                 object = object->Next) {
                if (object == this || As_Techno(object) == nullptr) {
                    continue;
                }
                // A building is struck as soon as the beam enters one of its cells, since its
                // centre may lie far from the line. Others must have their centre within the
                // radius, except for the target itself.
                if (object->Get_RTTI() == RTTI_BUILDING || object == target ||
                    Line_Distance(start, direction, object->Center_Coord()) < radius) {
                    Add_Once(hit, object);
                }
            }
        }
        // Into the ground: the beam stops and harms nobody.
        if (TheMap.Get_Height_At(point) > point.Z) {
            // The random number is drawn last, so the scenario's sequence advances only when a
            // cliff could really collapse. A chance of 30 is met by 0 to 29, thus 30 times in 100.
            if (cell->Is_Destroyable_Cliff() && TechnoWeaponRows.Collapse_Cliff != nullptr && Rules != nullptr &&
                Scen != nullptr && Scen->RandomNumber(0, 99) < Rules->CollapseChance) {
                TechnoWeaponRows.Collapse_Cliff(*cell);
            }
            return out;
        }
    }

    // The walk passes over objects that are no technos; one that was aimed at is hit nevertheless.
    if (ObjectClass* const object = As_Object(target)) {
        Add_Once(hit, object);
    }
    for (ObjectClass* object : hit) {
        // Everything struck, the target included, takes the ambient damage and not the weapon's
        // Damage.
        int32_t damage = weapon != nullptr ? weapon->AmbientDamage : 0;
        object->Take_Damage(damage, 0, weapon != nullptr ? weapon->Warhead : nullptr, this, false, false);
    }
    // A cliff aimed at directly gets its roll here, as the walk rolls only where the beam runs
    // into the ground.
    if (target->Get_RTTI() == RTTI_CELL) {
        CellClass* const cell = static_cast<CellClass*>(target);
        if (cell->Is_Destroyable_Cliff() && TechnoWeaponRows.Collapse_Cliff != nullptr && Rules != nullptr &&
            Scen != nullptr && Scen->RandomNumber(0, 99) < Rules->CollapseChance) {
            TechnoWeaponRows.Collapse_Cliff(*cell);
        }
    }
    return out;
}

// Rules stand in order of priority and the first that applies decides. A type with turrets ignores
// the target and keeps the weapon chosen by Select_Weapon, with -1 read as 0.
int32_t TechnoClass::Get_Weapon_Index(AbstractClass* target) const
{
    const TechnoTypeClass* type = Techno_Type_Class();
    if (type != nullptr && type->TurretCount > 0) {
        return CurrentWeaponIndex == -1 ? 0 : CurrentWeaponIndex;
    }
    const WeaponTypeClass* primary = Weapon_Of(Get_Weapon(0));
    const WeaponTypeClass* secondary = Weapon_Of(Get_Weapon(1));
    // There is no choice to make without two usable weapons. The answer is 0 even if the primary
    // is the missing one; Can_Fire then finds no weapon in that slot and refuses.
    if (primary == nullptr || secondary == nullptr || secondary->NeverUse) {
        return 0;
    }
    if (secondary->AreaFire && Get_Mission() == MISSION_UNLOAD) {
        return 1;
    }
    if (Get_RTTI() == RTTI_BUILDING) {
        if (TechnoWeaponRows.Building_Always_Secondary != nullptr && TechnoWeaponRows.Building_Always_Secondary(*this)) {
            return 1;
        }
        if (TechnoWeaponRows.Occupant_Weapon != nullptr) {
            if (const int32_t index = TechnoWeaponRows.Occupant_Weapon(*this); index != -1) {
                return index;
            }
        }
    }
    // The rules above need no target; those below do.
    if (target == nullptr) {
        return 0;
    }
    TechnoClass* const techno = As_Techno(target);
    // Lets an electric weapon charge up an overpowerable building of an ally. It stands before the
    // armour tests, so the effect on the building's armour plays no part.
    if (techno != nullptr && techno->Get_RTTI() == RTTI_BUILDING && Owner != nullptr && Owner->Is_Ally(techno) &&
        secondary->Warhead != nullptr && secondary->Warhead->ElectricAssault) {
        const auto* building = dynamic_cast<const BuildingTypeClass*>(techno->Techno_Type_Class());
        if (building != nullptr && building->Overpowerable) {
            return 1;
        }
    }
    if (Get_RTTI() == RTTI_AIRCRAFT && TechnoWeaponRows.Aircraft_Secondary != nullptr &&
        TechnoWeaponRows.Aircraft_Secondary(*this)) {
        return 1;
    }
    if (techno == nullptr) {
        return 0;
    }
    // The secondary is tested first, so when neither weapon can harm the target the answer is 0.
    if (Verses_Against(secondary->Warhead, *techno) == 0.0) {
        return 0;
    }
    if (Verses_Against(primary->Warhead, *techno) == 0.0) {
        return 1;
    }
    if (Is_Naval_Target(*techno)) {
        // A target that may not be fired at still gets an index here; Can_Fire asks
        // Naval_Weapon_Index again and turns its -1 into a refusal.
        const int32_t index = Naval_Weapon_Index(target);
        return index == -1 ? 0 : index;
    }
    if (secondary->Projectile != nullptr && secondary->Projectile->AA && techno->In_Air()) {
        return 1;
    }
    return 0;
}

// Chooses by the type's NavalTargeting: 0 is the primary, 1 the secondary, and -1 says that the
// target may not be fired at. It is also -1 when the target is no techno. Callers check first that
// the target is on water or a beach.
int32_t TechnoClass::Naval_Weapon_Index(AbstractClass* target) const
{
    const TechnoClass* techno = As_Techno(target);
    const TechnoTypeClass* type = Techno_Type_Class();
    if (techno == nullptr || type == nullptr) {
        return -1;
    }
    const TechnoTypeClass* other = techno->Techno_Type_Class();
    const bool underwater = other != nullptr && other->Underwater;
    const bool organic = other != nullptr && other->Organic;
    switch (type->NavalTargeting) {
    case 0:
        // An underwater target can be fired at only while it is fully uncloaked.
        return underwater && techno->CloakState != 0 ? -1 : 0;
    case 1:
        return underwater ? 1 : 0;
    case 2:
        return underwater ? 0 : -1;
    case 3:
        return organic ? 1 : 0;
    case 4:
        return other != nullptr && other->SpeedType != SPEED_HOVER && !organic ? 1 : 0;
    case 6:
        return -1;
    // Values without a case of their own, 5 among them, use the primary.
    default:
        return 0;
    }
}

// An index of -1 asks for the techno as a whole: the current weapon of a type with turrets,
// otherwise the average of the filled slots. Weapons dealing 30 and 50 + 10 give 90 / 2 = 45. A
// healer comes out negative, which is how Can_Fire recognises one.
int32_t TechnoClass::Combat_Damage(int32_t index) const
{
    auto damage_of = [](const WeaponTypeClass* weapon) { return weapon->Damage + weapon->AmbientDamage; };
    if (index == -1 && Is_Multi_Weapon()) {
        index = CurrentWeaponIndex;
    }
    if (index != -1) {
        const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(index));
        return weapon != nullptr ? damage_of(weapon) : 0;
    }
    int32_t sum = 0;
    int32_t count = 0;
    for (int32_t slot = 0; slot < 2; ++slot) {
        if (const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(slot))) {
            sum += damage_of(weapon);
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

void TechnoClass::Stop()
{
    Assign_Target(nullptr);
    Assign_Destination(nullptr, true);
    Transmit_To_All(RADIO_GOODBYE);
    // Assign_Target returns early if there was no target to drop, so the spawn manager is told
    // here in any case.
    if (SpawnManager != nullptr) {
        if (TechnoWeaponRows.Spawn_Recall != nullptr) {
            TechnoWeaponRows.Spawn_Recall(*SpawnManager);
        }
        if (TechnoWeaponRows.Spawn_Drop_Target != nullptr) {
            TechnoWeaponRows.Spawn_Drop_Target(*SpawnManager);
        }
    }
    Detach_All(true);
    Unselect();
}

// Measures in cells, not leptons. A target 3 cells across and 4 down is 5 away, so a CellSpread of
// 6 with a CellInset of 1 just reaches it.
bool TechnoClass::Is_In_Area_Fire_Range(AbstractClass* target) const
{
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon_Record());
    if (target == nullptr || weapon == nullptr || !weapon->AreaFire || weapon->Warhead == nullptr) {
        return false;
    }
    const Cell own = Get_Cell();
    const Cell there = Cell_Of(*target)->MapCoords;
    const int64_t dx = int64_t(own.X) - there.X;
    const int64_t dy = int64_t(own.Y) - there.Y;
    const int64_t cells = Float_To_Long(Fast_Sqrt(double(dx * dx + dy * dy)));
    return double(cells) <= double(weapon->Warhead->CellSpread) - double(weapon->Warhead->CellInset);
}

bool TechnoClass::In_Range(AbstractClass* target, int32_t index) const
{
    // No target counts as in range here, while In_Range_Of answers false for one.
    if (target == nullptr) {
        return true;
    }
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(index));
    Coordinate from = Center_Coord();
    if (weapon != nullptr && weapon->CellRangefinding) {
        from = Get_Cell_Ptr()->Center_Coord();
    }
    // A flying techno takes the target's height as its own, so its altitude uses up none of the
    // range.
    if (In_Air()) {
        from.Z = target->Center_Coord().Z;
    }
    return In_Range_Of(from, target, weapon);
}

bool TechnoClass::In_Range_Of_Coord(const Coordinate& coord) const
{
    CellClass* const cell = TheMap.Cell_At_Coord(coord);
    return In_Range(cell, Get_Weapon_Index(cell));
}

bool TechnoClass::In_Range_Default(AbstractClass* target) const
{
    const int32_t slot = Default_Weapon_Slot();
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(slot));
    // Get_Weapon_Index passes over a secondary marked NeverUse, so a default slot with that mark
    // is measured by its own index.
    if (weapon != nullptr && weapon->NeverUse) {
        return In_Range(target, slot);
    }
    return In_Range_Of_Target(target);
}

bool TechnoClass::Can_Fire_At_Coord(const Coordinate& coord, int32_t index) const
{
    return In_Range(TheMap.Cell_At_Coord(coord), index);
}

// Tests a shot from any starting point, which need not be the techno's own. Arcing projectiles are
// limited by flat distance and ballistics, all others by straight distance in space; both must
// then find a free line to the target.
bool TechnoClass::In_Range_Of(const Coordinate& from, AbstractClass* target, const WeaponTypeClass* weapon) const
{
    if (target == nullptr || weapon == nullptr) {
        return false;
    }
    int32_t reach = weapon->Range;
    // Compared before any bonus is added, which would change the marker into an ordinary number.
    if (reach == UNLIMITED_RANGE) {
        return true;
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    if (target->In_Air() && type != nullptr) {
        reach += type->AirRangeBonus;
    }
    const BulletTypeClass* projectile = weapon->Projectile;
    const bool elevation = projectile != nullptr && projectile->SubjectToElevation;
    const Coordinate to = target->Center_Coord();
    if (weapon->MinimumRange > 0 && Distance_3D(from, to) < weapon->MinimumRange) {
        return false;
    }

    // The launch speed follows from the largest allowed distance, bonus included. A target within
    // that distance can therefore still be refused if it lies too high for such a shot.
    if (projectile != nullptr && projectile->Arcing) {
        const int32_t distance = Distance_2D(from, to);
        const int32_t limit = reach + (elevation ? Elevation_Range_Bonus_2D(target) : 0);
        if (distance > limit) {
            return false;
        }
        const double gravity = projectile->Floater ? Combat_Rules_Half() : double(Rules->Gravity);
        const int32_t speed = Combat_Sqrt_Scaled(limit, gravity);
        if (!Combat_Ballistic_Reach(distance, double(to.Z) - from.Z, speed, gravity)) {
            return false;
        }
        // Over a bridge cell, a target 312 leptons or more above the start is out of reach for an
        // arcing shot.
        if (Is_Bridge_Cell(*Cell_Of(*target)) && int64_t(to.Z) - from.Z >= 3 * LEVEL_HEIGHT) {
            return false;
        }
    } else {
        int64_t limit = int64_t(reach) + (elevation ? Elevation_Range_Bonus(target) : 0);
        // The distance runs to the building's centre, so larger foundations get extra reach: one
        // of 3 by 2 cells adds (3 + 2) * 64 = 320 leptons.
        if (const TechnoClass* techno = As_Techno(target); techno != nullptr && techno->Get_RTTI() == RTTI_BUILDING) {
            if (const auto* building = dynamic_cast<const BuildingTypeClass*>(techno->Techno_Type_Class())) {
                limit += int64_t(Foundation_Width(building->Foundation) + Foundation_Height(building->Foundation)) * 64;
            }
        }
        if (Distance_3D(from, to) > limit) {
            return false;
        }
        // A shot from under a bridge deck cannot reach the deck or above.
        CellClass* const from_cell = TheMap.Cell_At_Coord(from);
        if (Is_Bridge_Cell(*from_cell)) {
            // The deck is the one over the shooter's cell. With ground at 208 it lies at 624: from
            // 208, a target at 624 is refused and one at 600 is not.
            const int32_t deck = TheMap.Get_Height_At(from) + BRIDGE_HEIGHT;
            if (from.Z < deck && to.Z >= deck) {
                return false;
            }
        }
    }
    return TheMap.Weapon_Line_Obstruction(from, to, weapon, Owner) == nullptr;
}

// Extra reach in leptons for firing downhill, zero unless both sides are on the ground and the
// shooter's cell is higher. The bonus is counted in cells, capped, then turned into leptons: 4
// levels with an increment of 2 and a bonus of 0.5 give 1 cell, or 256.
int32_t TechnoClass::Elevation_Range_Bonus_2D(AbstractClass* target) const
{
    if (target == nullptr || !On_Ground() || !target->On_Ground() || Rules == nullptr ||
        Rules->ElevationIncrement <= 0) {
        return 0;
    }
    const int32_t levels = Get_Cell_Ptr()->Level - Cell_Of(*target)->Level;
    if (levels <= 0) {
        return 0;
    }
    double bonus = double(levels / Rules->ElevationIncrement) * Rules->ElevationIncrementBonus;
    if (bonus > Rules->ElevationBonusCap) {
        bonus = Rules->ElevationBonusCap;
    }
    return static_cast<int32_t>(Float_To_Long(bonus * 256.0));
}

// Joins the flat bonus and the height difference as the sides of a right triangle, because the
// caller compares it with a distance in space. A flat bonus of 256 over 4 levels, 416 leptons,
// gives about 488. Without a flat bonus the height adds nothing.
int32_t TechnoClass::Elevation_Range_Bonus(AbstractClass* target) const
{
    const int64_t flat = Elevation_Range_Bonus_2D(target);
    if (flat == 0) {
        return 0;
    }
    const int64_t height = int64_t(Get_Cell_Ptr()->Level - Cell_Of(*target)->Level) * LEVEL_HEIGHT;
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(double(flat * flat + height * height))));
}

// The first check that fails gives the answer, so the order decides which reason the caller sees.
// FIRE_REARM marks states that pass with waiting. Range comes last: apart from hunter seekers,
// FIRE_RANGE means that nothing but the distance stands in the way.
FireError TechnoClass::Can_Fire(AbstractClass* target, int32_t index, bool check_range) const
{
    if (target == nullptr) {
        return FIRE_ILLEGAL;
    }
    if (IsWarpingIn) {
        return FIRE_REARM;
    }
    if (IsBeingWarped || IsSinking) {
        return FIRE_ILLEGAL;
    }
    // The temporal weapon already holds this target, so it is not fired at a second time.
    if (TemporalImUsing != nullptr && TechnoWeaponRows.Temporal_Target != nullptr &&
        TechnoWeaponRows.Temporal_Target(*TemporalImUsing) == target) {
        return FIRE_REARM;
    }
    TechnoClass* const techno = As_Techno(target);
    if (techno != nullptr && techno->IsUntargetable) {
        return FIRE_ILLEGAL;
    }
    // A positive count for the owner in the target's cell cancels the hiding.
    if (techno != nullptr && TechnoWeaponRows.Hidden_From != nullptr && TechnoWeaponRows.Hidden_From(*techno, Owner) &&
        !(Owner != nullptr && Cell_Of(*techno)->Count_Is_Positive(Owner->ID_Number()))) {
        // A healer may still tend a hidden friend.
        if (Combat_Damage(-1) > 0 || Owner == nullptr || !Owner->Is_Ally(techno)) {
            return FIRE_CANT;
        }
    }
    if (IsFalling) {
        return FIRE_ILLEGAL;
    }
    if (Is_EMP_Locked()) {
        const auto* vehicle = Get_RTTI() == RTTI_UNIT ? dynamic_cast<const UnitTypeClass*>(Techno_Type_Class()) : nullptr;
        if (vehicle == nullptr || !(vehicle->SmallVisceroid || vehicle->LargeVisceroid)) {
            return FIRE_CANT;
        }
    }
    const WeaponTypeClass* weapon = Weapon_Of(Get_Weapon(index));
    if (weapon == nullptr) {
        return FIRE_CANT;
    }
    // No ion storm ever blinds IonSensitive weapons here.
    if (techno != nullptr && techno->IsBeingWarped && (weapon->Warhead == nullptr || !weapon->Warhead->Temporal)) {
        return FIRE_ILLEGAL;
    }
    if (weapon->Spawner) {
        // Nothing to launch without a spawn manager.
        if (SpawnManager == nullptr || Bridge_Nearby(*Get_Cell_Ptr()) || Is_Fire_Disabled()) {
            return FIRE_CANT;
        }
        if (TechnoWeaponRows.Spawn_Ready != nullptr && !TechnoWeaponRows.Spawn_Ready(*SpawnManager)) {
            return FIRE_REARM;
        }
    }
    // The other slot is looked at here: its running effect forbids firing, while an effect of this
    // weapon, tested further down, only delays it.
    if (Effect_Running(*this, Weapon_Of(Get_Weapon(index == 0 ? 1 : 0)))) {
        return FIRE_CANT;
    }
    const BulletTypeClass* projectile = weapon->Projectile;
    const bool in_air = target->In_Air();
    if (in_air && (projectile == nullptr || !projectile->AA)) {
        return FIRE_ILLEGAL;
    }
    const TechnoTypeClass* type = Techno_Type_Class();
    const bool land_only = type != nullptr && type->LandTargeting == 1;
    if (techno != nullptr) {
        const bool naval = Is_Naval_Target(*techno);
        // Here -1 is a refusal, unlike in Get_Weapon_Index.
        if (naval && Naval_Weapon_Index(target) == -1) {
            return FIRE_ILLEGAL;
        }
        if (!in_air && !naval && land_only) {
            return FIRE_ILLEGAL;
        }
    } else {
        if (!in_air && (projectile == nullptr || !projectile->AG)) {
            return FIRE_ILLEGAL;
        }
        if (target->Get_RTTI() == RTTI_CELL && !Is_Naval_Land(*static_cast<CellClass*>(target)) && land_only) {
            return FIRE_ILLEGAL;
        }
    }

    // A vehicle may fire the first two shots of a burst on its type's sync
    // frames, whatever the rearm countdown says.
    bool wait_for_rearm = true;
    if (Get_RTTI() == RTTI_UNIT && index == 0) {
        // A burst of 0 or less fires single shots.
        const int32_t shot = weapon->Burst > 0 ? CurrentBurstIndex % weapon->Burst : 0;
        const int32_t frame = TechnoWeaponRows.Vehicle_Frame != nullptr ? TechnoWeaponRows.Vehicle_Frame(*this) : -1;
        const auto* vehicle = frame != -1 ? dynamic_cast<const UnitTypeClass*>(type) : nullptr;
        if (vehicle != nullptr && (shot == 0 || shot == 1) && vehicle->FiringSyncFrame[shot] != -1) {
            if (vehicle->FiringSyncFrame[shot] != frame) {
                return FIRE_REARM;
            }
            wait_for_rearm = false;
        }
    }
    if (wait_for_rearm && RearmTimer.Remaining() > 0) {
        return FIRE_REARM;
    }
    if (Effect_Running(*this, weapon)) {
        return FIRE_REARM;
    }
    // Only exactly zero is empty; a negative count passes.
    if (Ammo == 0) {
        return FIRE_AMMO;
    }
    // Aircraft are held back in cloak state 2 alone, other technos in any state but 0.
    if (weapon->DecloakToFire && (Get_RTTI() == RTTI_AIRCRAFT ? CloakState == 2 : CloakState != 0)) {
        return FIRE_CLOAKED;
    }
    // Always answered as out of range, whatever the distance and even if `check_range` is false.
    if (type != nullptr && type->HunterSeeker) {
        return FIRE_RANGE;
    }
    const WarheadTypeClass* warhead = weapon->Warhead;
    if (warhead != nullptr && warhead->Parasite && TechnoWeaponRows.Parasite_Refuses != nullptr &&
        TechnoWeaponRows.Parasite_Refuses(*this, *target)) {
        return FIRE_ILLEGAL;
    }
    if (techno != nullptr) {
        if (warhead != nullptr && warhead->MindControl &&
            (CaptureManager == nullptr || !CaptureManager->Can_Capture(techno))) {
            return FIRE_ILLEGAL;
        }
        if (Verses_Against(warhead, *techno) == 0.0) {
            return FIRE_ILLEGAL;
        }
        // Disarming needs a bomb on the target, and planting one needs a target without.
        if (warhead != nullptr && ((warhead->BombDisarm && !techno->IsBombed) || (warhead->TavoBomb && techno->IsBombed))) {
            return FIRE_ILLEGAL;
        }
        if (techno->IsSinking) {
            return FIRE_ILLEGAL;
        }
        // When both stand on bridge cells, one on the deck and one below cannot fire at each
        // other.
        if (Is_Bridge_Cell(*Get_Cell_Ptr()) && !In_Air() && Is_Bridge_Cell(*Cell_Of(*techno)) &&
            OnBridge != techno->OnBridge) {
            return FIRE_ILLEGAL;
        }
        if (warhead != nullptr && warhead->Parasite) {
            // A parasite reaches at most two levels, 208 leptons, up or down.
            const int64_t rise = int64_t(techno->Center_Coord().Z) - Center_Coord().Z;
            if (rise > 2 * LEVEL_HEIGHT || rise < -2 * LEVEL_HEIGHT) {
                return FIRE_ILLEGAL;
            }
        }
    }
    if (type != nullptr && type->Organic && Is_Fire_Disabled()) {
        return FIRE_ILLEGAL;
    }
    if (check_range && !In_Range(target, index)) {
        return FIRE_RANGE;
    }
    return FIRE_OK;
}

// Replaces a target that cannot be kept by null, so that it is handled exactly like an order to
// drop the target. The automatic-target mark is cleared even if the target stays the same.
void TechnoClass::Assign_Target(AbstractClass* target)
{
    AutoTargetFlag = false;
    if (target == Target) {
        return;
    }
    // An order to fire at itself becomes one at the cell it stands in.
    if (target == this) {
        target = Get_Cell_Ptr();
    }
    if (ObjectClass* const object = As_Object(target)) {
        if (!object->IsActive || object->Strength == 0 ||
            (object->IsFoot && TechnoWeaponRows.Fire_Blocked != nullptr && TechnoWeaponRows.Fire_Blocked(*object)) ||
            (object->Get_RTTI() == RTTI_INFANTRY && TechnoWeaponRows.Infantry_Dying != nullptr &&
             TechnoWeaponRows.Infantry_Dying(*object))) {
            target = nullptr;
        }
    }
    Target = target;
    if (Target == nullptr) {
        if (SpawnManager != nullptr && TechnoWeaponRows.Spawn_Drop_Target != nullptr) {
            TechnoWeaponRows.Spawn_Drop_Target(*SpawnManager);
        }
        // The burst starts over only when the target is dropped; changing from one target to
        // another continues it.
        CurrentBurstIndex = 0;
    }
    if (EffectPointers[0] != nullptr && TechnoWeaponRows.Particle_System_Leave != nullptr &&
        !In_Range_Of_Target(Target)) {
        TechnoWeaponRows.Particle_System_Leave(*EffectPointers[0]);
        // Cleared at once, so Effect_Running no longer holds up the weapon for a system that is
        // leaving.
        EffectPointers[0] = nullptr;
    }
}
