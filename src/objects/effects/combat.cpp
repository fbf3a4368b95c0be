/*
 * Works out what a hit does: the pitch that brings a shot to its target, the damage left after
 * distance and armour, and the blast with its animation and flash. An explosion enters through the
 * functions that pair area damage with a picture; the area pass runs first and the land under the
 * point is read afterwards. The area pass first gathers its victims and then hurts them, because
 * whether the blast was absorbed is known only once the gathering is done. Rules and TheMap must
 * be set up before a blast, while Scen may be null on most paths. Side effects go through
 * CombatRows, whose entries are tested for null before use.
 */
#include "objects/effects/combat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/fast_math.h"
#include "foundation/float_to_long.h"
#include "foundation/map_constants.h"
#include "foundation/saturate.h"
#include "map/cell.h"
#include "map/map.h"
#include "map/sight_rings.h"
#include "objects/core/rtti.h"
#include "objects/core/techno.h"
#include "objects/core/techno_tracker.h"
#include "objects/effects/anim.h"
#include "objects/effects/combat_rows.h"
#include "rules/rules.h"
#include "rules/unit_type.h"
#include "rules/warhead_type.h"
#include "scenario/scenario.h"

double Combat_Rules_Half()
{
    return Rules->Gravity * 0.5;
}

int32_t Combat_Sqrt_Scaled(int32_t range, double gravity)
{
    // For a range of 1000 under gravity 6 the product is 7200, so the speed is about 84.
    return static_cast<int32_t>(Float_To_Long(Fast_Sqrt(range * gravity * 1.2)));
}

bool Combat_Ballistic_Reach(double distance, double height, double speed, double gravity)
{
    if (distance == 0.0) {
        distance = 0.001;
    }
    // The pitch equation has a real root exactly when its discriminant is
    // not negative; no root is taken, so no table is needed.
    const double v2 = speed * speed;
    // At speed 100, gravity 6 and level ground this is 10^8 - 36 × distance², so 1666 leptons can
    // be reached and 1667 cannot.
    return v2 * v2 - gravity * (gravity * distance * distance + 2.0 * height * v2) >= 0.0;
}

int32_t Combat_Modify_Damage(int32_t damage, WarheadTypeClass* warhead, ArmorType armor, int32_t distance)
{
    if (damage == 0 || warhead == nullptr || (Scen != nullptr && Scen->Special.IsInert)) {
        return 0;
    }
    // Repairs reach only what stands at the point itself.
    if (damage < 0) {
        return distance < 8 ? damage : 0;
    }

    // The damage left at the edge of the spread. When it equals the full damage, or the spread is
    // 0, the falloff is skipped and distance has no effect.
    const double at = double(damage) * double(warhead->PercentAtMax);
    // In whole leptons; kept in double so that no spread can overflow.
    const double spread = std::trunc(double(warhead->CellSpread) * 256.0);
    if (at != double(damage) && spread != 0.0) {
        // With damage 100, PercentAtMax 0.5 and a spread of 256, a hit at 128 leptons gives 50 ×
        // 128 / 256 + 50 = 75. The line goes on falling past the spread and reaches 0 at 512, so
        // the check below has to catch zero and negative results.
        damage = Truncate_Saturated((double(damage) - at) * (spread - double(distance)) / spread + at);
    }
    if (damage <= 0) {
        return 0;
    }

    // Keeps the index into Verses within its ARMOR_COUNT entries.
    if (armor < 0 || armor >= ARMOR_COUNT) {
        armor = ARMOR_NONE;
    }
    const int32_t result = Truncate_Saturated(double(damage) * warhead->Verses[armor]);
    // Only the upper end is limited here; a negative product passes through unchanged.
    return result >= Rules->MaxDamage ? Rules->MaxDamage : result;
}

bool Combat_Ballistic_Angle(bool high, double distance, double height, double speed, double gravity, double& angle)
{
    // Must come before the root formula, which divides by gravity × distance.
    if (distance <= 0.0) {
        angle = Fast_Atan2(1.0, 1.0);
        return true;
    }
    // Without gravity the shot flies straight: no second root.
    if (gravity <= 0.0) {
        angle = Fast_Atan2(height, distance);
        return true;
    }
    const double v2 = speed * speed;
    const double discriminant = v2 * v2 - gravity * (gravity * distance * distance + 2.0 * height * v2);
    if (discriminant < 0.0) {
        return false;
    }
    const double root = Fast_Sqrt(discriminant);
    // The two roots are tangents. With speed 100, gravity 6, distance 1000 and height 0 the root
    // is 8000: the high arc has tangent 18000 / 6000 = 3, about 72 degrees, and the low one 2000 /
    // 6000, about 18 degrees.
    angle = Fast_Atan((high ? v2 + root : v2 - root) / (gravity * distance));
    return true;
}

bool Combat_Ballistic_Facing(bool high, double distance, double height, double speed, double gravity,
                             DirStruct& facing)
{
    double angle = 0.0;
    if (!Combat_Ballistic_Angle(high, distance, height, speed, gravity, angle)) {
        return false;
    }
    if (!high) {
        double steep = 0.0;
        // The result can go unchecked: the inputs are those of the call above, and success does
        // not depend on which root is asked for.
        Combat_Ballistic_Angle(true, distance, height, speed, gravity, steep);
        angle = std::min(angle, steep);
    }
    facing = DirStruct::From_Binary_Radians(angle);
    return true;
}

namespace {

// Two cell levels: the height that parts the ground from the air.
constexpr int32_t GROUND_BAND = 2 * LevelHeight;
// How near an invulnerable flyer must be to swallow a small explosion.
constexpr int32_t ABSORB_RANGE = 85;

int32_t Distance_3D(const Coordinate& a, const Coordinate& b)
{
    // Widened to double before subtracting, so coordinates far apart cannot overflow an integer.
    const double dx = double(a.X) - b.X;
    const double dy = double(a.Y) - b.Y;
    const double dz = double(a.Z) - b.Z;
    return Truncate_Saturated(Fast_Sqrt(dx * dx + dy * dy + dz * dz));
}

bool Is_Bridge_Cell(const CellClass& cell)
{
    return cell.Has_Bridge_Deck() != 0 || cell.Is_Bridge_Tile();
}

bool Is_Invulnerable(const ObjectClass& object)
{
    // The flag is tested before the cast, so objects that are not technos simply count as
    // vulnerable.
    const TechnoClass* const techno = object.IsTechno ? static_cast<const TechnoClass*>(&object) : nullptr;
    return techno != nullptr && techno->Is_Iron_Curtained();
}

bool Is_Harvester(const ObjectClass& object)
{
    if (object.Get_RTTI() != RTTI_UNIT) {
        return false;
    }
    const ObjectTypeClass* const type = object.Get_Type();
    for (int32_t i = 0; i < Rules->HarvesterUnit.Count(); ++i) {
        if (static_cast<const ObjectTypeClass*>(Rules->HarvesterUnit[i]) == type) {
            return true;
        }
    }
    return false;
}

// One victim of a blast with its distance in leptons, taken while gathering. The pointer does not
// own the object.
struct DamageGroup {
    ObjectClass* Object;
    int32_t Distance;
};

// A building spans several cells and meets the rings once per cell: it is
// hurt once, at its nearest meeting. Other objects stand in one chain.
bool Listed(const std::vector<DamageGroup>& groups, const ObjectClass* object)
{
    return std::any_of(groups.begin(), groups.end(), [object](const DamageGroup& g) { return g.Object == object; });
}

int32_t Ring_Radius(float cell_spread)
{
    // Rounds a part of a cell up to a whole ring: 0.5 gives 1, 1.0 gives 1 and 1.5 gives 2. The
    // clamp keeps the result a valid index into SightRingCounts.
    const int32_t radius = Truncate_Saturated(double(cell_spread) + 0.99);
    return std::clamp(radius, 0, SIGHT_MAX_RADIUS);
}

}  // namespace

int32_t Combat_Damage_Area(const Coordinate& coord, int32_t damage, TechnoClass* source, WarheadTypeClass* warhead,
                           bool affect_resource)
{
    if (damage == 0 || warhead == nullptr || (Scen != nullptr && Scen->Special.IsInert)) {
        return 1;
    }
    const int32_t spread = Truncate_Saturated(std::trunc(double(warhead->CellSpread) * 256.0));
    // Only a warhead with a spread of up to half a cell can be absorbed by an invulnerable object.
    const bool small = warhead->CellSpread <= 0.5f;
    bool absorbed = false;

    const Cell centre = Cell_Of(coord);
    CellClass* const centre_cell = TheMap[centre];
    const int32_t ground = centre_cell->Center_Coord().Z;

    std::vector<DamageGroup> groups;
    groups.reserve(32);

    // Flyers are searched for only when the blast is above the ground of its cell. The extra cell
    // in the scan makes up for the division dropping the remainder; the exact distance test below
    // then decides.
    if (coord.Z > ground) {
        TechnoTracker.Scan(centre_cell, spread / 256 + 1);
        while (TechnoClass* const flyer = TechnoTracker.Fetch_Next()) {
            if (!flyer->IsActive || flyer->InLimbo || flyer->Strength <= 0 || Listed(groups, flyer)) {
                continue;
            }
            const int32_t distance = Distance_3D(coord, flyer->Center_Coord());
            if (distance > spread) {
                continue;
            }
            if (small && distance < ABSORB_RANGE && flyer->Is_Iron_Curtained()) {
                absorbed = true;
            }
            groups.push_back({flyer, distance});
        }
    }

    // Chosen once from the centre cell and used for all the rings: a blast more than half a
    // bridge's height above the ground meets the objects in the AltObject chains, and a lower one
    // those in the FirstObject chains.
    const bool bridge_level = centre_cell->Has_Bridge_Deck() != 0 && coord.Z > ground + BridgeHeight / 2;
    const int32_t cells = SightRingCounts[Ring_Radius(warhead->CellSpread)];
    for (int32_t i = 0; i < cells; ++i) {
        Cell at = centre;
        at += SightRingOffsets[i];
        CellClass** const slot = TheMap.Cell_Slot(at);
        if (slot == nullptr || *slot == nullptr) {
            continue;
        }
        CellClass& cell = **slot;
        // Overlays are hit during the gathering, with the full damage whatever their ring, so they
        // suffer even when the blast turns out to be absorbed.
        if (CombatRows.Overlay_Damage != nullptr && cell.OverlayTypeIndex != -1) {
            CombatRows.Overlay_Damage(cell, damage, *warhead, affect_resource);
        }
        const bool own_cell = i == 0;
        for (ObjectClass* object = (bridge_level ? cell.AltObject : cell.FirstObject); object != nullptr; object = object->Next) {
            if (object == source || !object->IsActive ||
                (object->Get_RTTI() == RTTI_BUILDING && Listed(groups, object))) {
                continue;
            }
            if (Scen != nullptr && Scen->Special.IsHarvesterImmune && Is_Harvester(*object)) {
                continue;
            }
            if (small && own_cell && Is_Invulnerable(*object)) {
                absorbed = true;
            }
            int32_t distance = 0;
            if (object->Get_RTTI() == RTTI_BUILDING) {
                const Coordinate middle = object->Center_Coord();
                // In the blast's own cell a building counts as hit directly unless the blast is
                // more than two levels above its middle. Above that the band is taken off: a blast
                // straight overhead at two levels plus 50 leptons counts as about 50 away.
                if (own_cell) {
                    distance = coord.Z - middle.Z <= GROUND_BAND ? 0
                                                                : Distance_3D(coord, middle) - GROUND_BAND;
                } else {
                    distance = Distance_3D(coord, middle);
                }
            } else {
                distance = Distance_3D(coord, object->Target_Coord());
            }
            groups.push_back({object, distance});
        }
    }

    bool hurt = false;
    for (const DamageGroup& group : groups) {
        ObjectClass& object = *group.Object;
        // State is read again here, as an earlier hit in this loop may have changed it. After
        // absorption only the invulnerable objects still receive the hit.
        if (!object.IsActive || (absorbed && !Is_Invulnerable(object))) {
            continue;
        }
        int32_t distance = group.Distance;
        if (object.Get_RTTI() == RTTI_AIRCRAFT && object.In_Air()) {
            // Halved before the spread test, so an aircraft in flight takes damage as if it were
            // nearer: 200 leptons count as 100.
            distance /= 2;
        }
        // With a spread of 0 only objects at distance 0 pass.
        if (object.Strength <= 0 || object.InLimbo || distance > spread) {
            continue;
        }
        // A fresh copy for each victim. It is the undiminished damage; the distance is passed
        // beside it for the falloff.
        int32_t dealt = damage;
        object.Take_Damage(dealt, distance, warhead, source, false, false);
        // Records that a hit was delivered, not that strength was lost.
        hurt = true;
    }
    // An absorbed blast ends here, without tilt, bridge damage, overlay explosion or particle.
    if (absorbed) {
        return 2;
    }

    if (warhead->Rocker && CombatRows.Apply_Blast_Tilt != nullptr) {
        // Damage 50 gives 0.5 and anything from 400 up gives 4; damage 20 gives 0.2, too weak to
        // rock anything.
        const double strength = std::min(double(damage) * 0.01, 4.0);
        if (strength > 0.3) {
            // A fixed square of seven by seven cells, whatever the warhead's spread. The push does
            // not weaken with distance.
            for (int32_t dy = -3; dy <= 3; ++dy) {
                for (int32_t dx = -3; dx <= 3; ++dx) {
                    const Cell at(centre.X + dx, centre.Y + dy);
                    if (!TheMap.Cell_Exists(at)) {
                        continue;
                    }
                    for (ObjectClass* object = (bridge_level ? TheMap[at]->AltObject : TheMap[at]->FirstObject); object != nullptr;
                         object = object->Next) {
                        if (!object->IsTechno) {
                            continue;
                        }
                        auto& techno = static_cast<TechnoClass&>(*object);
                        const Coordinate where = techno.Center_Coord();
                        // In the centre cell the push comes from the source, if there is one,
                        // since the blast point may lie too close to the object to give a useful
                        // direction.
                        const Coordinate from = (dx == 0 && dy == 0 && source != nullptr) ? source->Center_Coord()
                                                                                           : coord;
                        double ux = double(where.X) - from.X;
                        double uy = double(where.Y) - from.Y;
                        double uz = double(where.Z) - from.Z;
                        const double length = Fast_Sqrt(ux * ux + uy * uy + uz * uz);
                        // At length 0 the direction stays zero, which avoids a division by zero
                        // and puts the point passed on at the object's own centre.
                        if (length > 0.0) {
                            ux /= length;
                            uy /= length;
                            uz /= length;
                        }
                        // The blast seems to come from 512 leptons back along
                        // the push.
                        const Coordinate blast(Float_To_Long(where.X - ux * 512.0),
                                               Float_To_Long(where.Y - uy * 512.0),
                                               Float_To_Long(where.Z - uz * 512.0));
                        CombatRows.Apply_Blast_Tilt(techno, blast, float(strength));
                    }
                }
            }
        }
    }

    if (Scen != nullptr && Scen->Special.IsDestroyableBridges && warhead->Wall &&
        CombatRows.Bridge_Damage != nullptr && MapClass::Is_Bridge_Part(*centre_cell)) {
        CombatRows.Bridge_Damage(coord, damage, *warhead, bridge_level);
    }

    if (CombatRows.Explode_Overlay != nullptr && centre_cell->OverlayTypeIndex != -1 &&
        CombatRows.Explode_Overlay(*centre_cell)) {
        if (Rules->BarrelExplode != nullptr) {
            new AnimClass(Rules->BarrelExplode, coord, 0, 1, 0x600, 0);
        }
        // A second, complete blast within this call. It has no source, so the one who caused the
        // first is not spared, and its result does not alter the value returned below.
        Combat_Damage_Area(coord, Rules->AmmoCrateDamage, nullptr, Rules->C4Warhead, true);
        if (CombatRows.Barrel_Debris != nullptr) {
            CombatRows.Barrel_Debris(coord);
        }
    }

    if (warhead->Particle != nullptr && CombatRows.Warhead_Particle != nullptr) {
        CombatRows.Warhead_Particle(*warhead->Particle, coord);
    }
    return hurt ? 0 : 1;
}

AnimTypeClass* Combat_Anim_For_Damage(int32_t damage, WarheadTypeClass* warhead, LandType land_type,
                                      const Coordinate& coord)
{
    if (damage == 0 || warhead == nullptr) {
        return nullptr;
    }
    // A healing hit would index before the list.
    const int32_t amount = std::max(damage, 0);
    const auto entry = [amount](const TypeList<AnimTypeClass*>& list, int32_t step) -> AnimTypeClass* {
        const int32_t count = list.Count();
        if (count == 0) {
            return nullptr;
        }
        // The last damage value that still falls in the list, in 64 bits so the product cannot
        // overflow. With four entries and a step of 25 it is 99: damage 60 picks entry 2, and
        // damage 500 is cut to 99 and picks entry 3.
        const int64_t last = int64_t(step) * count - 1;
        return list[int32_t(std::min<int64_t>(amount, last) / step)];
    };

    if (land_type == LAND_WATER && warhead->Conventional) {
        CellClass* const cell = TheMap[Cell_Of(coord)];
        // A bridge cell, or a blast two levels or more above the surface, gets no splash and falls
        // through to the choices below.
        if (!Is_Bridge_Cell(*cell) && coord.Z < cell->Center_Coord().Z + GROUND_BAND) {
            return entry(Rules->SplashList, 35);
        }
    }
    if (warhead == Rules->LightningWarhead) {
        return Rules->WeatherConBoltExplosion;
    }
    if (warhead->EMEffect) {
        const int32_t count = warhead->AnimList.Count();
        // Both bounds can be drawn, hence count - 1; the empty list is ruled out first.
        return count == 0 ? nullptr : warhead->AnimList[Scen->RandomNumber(0, count - 1)];
    }
    return entry(warhead->AnimList, 25);
}

void Combat_Light(int32_t damage, WarheadTypeClass* warhead, const Coordinate& coord, bool forced,
                  int32_t disable_flags)
{
    if (warhead == nullptr || !(forced || warhead->Bright) || CombatRows.Light_Spot == nullptr) {
        return;
    }
    int32_t size = 0;
    if (warhead->CombatLightSize > 0.0f) {
        // A CombatLightSize of 0.5 gives 31, and 1 or more gives 63.
        size = Float_To_Long(std::min(double(warhead->CombatLightSize), 1.0) * 63.0);
    } else {
        // Damage 100 gives 25; damage below 88 stays at 21, and from 252 up it stays at 63.
        size = std::clamp(damage / 4, 21, 63);
    }
    // The budget is asked only for lights without disable flags, so a light with a flag is made
    // even when it is spent.
    if (disable_flags == 0 && CombatRows.Light_Budget_Spent != nullptr && CombatRows.Light_Budget_Spent()) {
        return;
    }
    CombatRows.Light_Spot(coord, size, disable_flags);
}

void Combat_Explode_At(const Coordinate& coord, int32_t damage, TechnoClass* source, WarheadTypeClass* warhead,
                       bool affect_resource)
{
    Combat_Damage_Area(coord, damage, source, warhead, affect_resource);
    // Read after the damage, so the animation suits the land as the blast left it. The blast's
    // result is ignored: an absorbed explosion still shows its picture.
    const LandType land = TheMap[Cell_Of(coord)]->LandType;
    if (AnimTypeClass* const type = Combat_Anim_For_Damage(damage, warhead, land, coord)) {
        new AnimClass(type, coord, 0, 1, 0x2600, Combat_Anim_Z_Adjust());
    }
}

void Combat_Warhead_Explosion(int32_t damage, WarheadTypeClass* warhead, const Coordinate& coord)
{
    Combat_Explode_At(coord, damage, nullptr, warhead, false);
}
